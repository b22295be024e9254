// Fuzz target: a 1-bit bitmap in memory converted into an SC character. The input gives
// the width and height (two bytes each) and the pixel bits; the bits buffer holds exactly
// the rows the size asks for. Every run must end with a status and leave a readable SC
// font when it wrote one. The SC font is held in memory (see record_file.h): the record
// engine's roads are those of a file on the disk.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ambrix.h"
#include "record_file.h"

namespace {
struct Areas {
  std::vector<short> header = std::vector<short>(ambrix::kBitmapBufferWords);
  std::vector<short> work = std::vector<short>(ambrix::kBitmapBufferWords);
  std::vector<int> index = std::vector<int>(ambrix::kIndexEntries);
  std::vector<short> transitions = std::vector<short>(ambrix::kTransitionEntries);
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  static Areas areas;
  // Sizes up to 16383 columns or rows (beyond the limits too), rows as the caller passes
  // them: the bitmap's height + 1.
  int width = (data[0] | data[1] << 8) & 0x3FFF;
  int height = (data[2] | data[3] << 8) & 0x3FFF;
  int ppm = 1000 * (data[4] % 32) + 31;
  const unsigned short number = data[5];
  const std::size_t stride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  const std::size_t rows = height > 1 ? static_cast<std::size_t>(height - 1) : 0;
  // At most 64 KiB of bits (half a million pixels): either side still reaches its limit
  // and beyond (16383 columns of 32 rows), and a run stays short enough for the fuzzer to
  // try many; larger bitmaps only repeat the same rows.
  if (stride * rows > (1u << 16)) return 0;
  std::vector<unsigned char> bits(stride * rows, 0xFF);
  if (!bits.empty()) std::memcpy(bits.data(), data + 6, std::min(bits.size(), size - 6));
  static const std::string sc = "fuzz-output.sc";
  record_file::hold_memory_name(sc);  // no font yet
  int status = -1;
  bmptosc(sc.c_str(), number, bits.empty() ? nullptr : bits.data(), &width, &height, &ppm, &ppm,
          &status, areas.header.data(), areas.work.data(), areas.index.data(),
          areas.transitions.data());
  const bool written = record_file::memory_file(sc) != nullptr;
  if (status == 0 || written) {
    const std::string why = written ? record_file::diagnose_file(sc.c_str(), "SC") : "no font";
    if (!why.empty()) {
      std::fprintf(stderr, "SC font unreadable after status %d: %s\n", status, why.c_str());
      std::abort();
    }
  }
  return 0;
}
