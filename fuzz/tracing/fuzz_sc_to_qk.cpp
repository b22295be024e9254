// Fuzz target: an SC font traced into a QK font. The input is the SC font file; every run
// must end with a status, and the QK font it leaves must read back character by
// character. Both fonts are held in memory (see record_file.h): the record engine's
// roads are the same as for files on the disk.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "brannoc.h"
#include "qk_records.h"
#include "record_file.h"
#include "sc_records.h"
#include "fuzz_support.h"

namespace {

struct Buffers {
  std::vector<std::int16_t> sc = std::vector<std::int16_t>(brannoc::kScBufferWords);
  std::vector<std::int16_t> record = std::vector<std::int16_t>(brannoc::kRecordBufferWords);
  std::vector<std::int16_t> qk = std::vector<std::int16_t>(brannoc::kQkBufferWords);
  std::vector<float> x = std::vector<float>(brannoc::kPointCapacity);
  std::vector<float> y = std::vector<float>(brannoc::kPointCapacity);
  std::vector<std::int16_t> kinds = std::vector<std::int16_t>(brannoc::kPointCapacity);
  std::vector<std::int16_t> runs = std::vector<std::int16_t>(brannoc::kRunWordCapacity);
  std::vector<std::int32_t> lines = std::vector<std::int32_t>(sc_records::kLineTableEntries);
};

Buffers& buffers() {
  static Buffers b;
  return b;
}

// The amount of tracing work the font asks for (black pixels of its characters); the
// target skips fonts of more than kMostPixels.
long black_pixels(const std::string& path, Buffers& b) {
  // A buffer of 64 K words is enough to count (a larger font is read in the header-only
  // mode): the open clears the buffer behind the font, and the converter's own open clears
  // all of its million words again.
  int command = record_file::kOpenReadOnly, unit = 41, length = 65536, status = 0;
  char mode[2] = " ";
  rws_(command, unit, path.c_str(), b.sc.data(), length, mode, status, static_cast<int>(path.size()));
  if (status) return 0;
  long total = 0;
  int number = -1;
  for (int i = 0; i < 200; ++i) {
    char next[6] = "next ";
    float header[100] = {};
    std::int16_t extension[10] = {};
    rwbsc_(next, unit, number, mode, b.sc.data(), length, header, extension, 10, b.record.data(),
           brannoc::kRecordBufferWords, b.runs.data(), brannoc::kRunWordCapacity, b.lines.data(),
           status, 5, 1);
    if (status) break;
    for (int w = 0; w + 1 < b.lines[0]; ++w) {
      const int a = b.runs[w], c = b.runs[w + 1];
      if (a != sc_records::kTerminator && c != sc_records::kTerminator && c > a) {
        total += c - a;
        ++w;
      }
    }
  }
  command = record_file::kClose;
  rws_(command, unit, path.c_str(), b.sc.data(), length, mode, status, static_cast<int>(path.size()));
  return total;
}

// At most 10,000 black pixels a font (a square of 100 pixels a side). The tracing time
// grows with the pixels: in a run from the seeds one input in a hundred had more, and
// those took 60% of the run. Smaller fonts reach every road of the tracer (holes, many
// contours, long thin shapes whose outline outgrows the vector store).
constexpr long kMostPixels = 10000;

void read_back(const std::string& path, Buffers& b) {
  int command = record_file::kOpenReadOnly, unit = 42, length = brannoc::kQkBufferWords, status = 0;
  char mode[2] = " ";
  rws_(command, unit, path.c_str(), b.qk.data(), length, mode, status, static_cast<int>(path.size()));
  if (status) return;
  // The number list and the contour area are made once (their 400 KB, made and cleared
  // element by element for every input, took a third of the target's time) and cleared
  // for each run.
  static fuzz_support::Area<int> number_list(70000);
  static fuzz_support::Area<std::int16_t> area_words(60000);
  int* numbers = number_list.zeroed();
  std::int16_t* area = area_words.zeroed();
  int maximum = number_list.isize(), count = 0, s = 0;
  get_char_numbers_(b.qk.data(), maximum, count, numbers, s);
  for (int i = 0; i < count; ++i) {
    int number = numbers[i], area_capacity = area_words.isize(), record_capacity = brannoc::kRecordBufferWords;
    int point_capacity = brannoc::kPointCapacity;
    float header[17] = {};
    char kind[3] = "qk";
    rwbqk_("read ", unit, number, mode, kind, b.qk.data(), length, header, area, area_capacity,
           b.record.data(), record_capacity, b.kinds.data(), b.x.data(), b.y.data(), point_capacity,
           status, 5, 1, 2);
    if (status != 0) std::abort();  // a traced font that does not read back
  }
  command = record_file::kClose;
  rws_(command, unit, path.c_str(), b.qk.data(), length, mode, status, static_cast<int>(path.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The tracer's progress lines are of no use here.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string sc = "fuzz-input.sc", qk = "fuzz-output.qk";
  record_file::put_memory_file(sc, data, size);
  record_file::hold_memory_name(qk);  // no font yet: the converter creates it
  Buffers& b = buffers();
  if (black_pixels(sc, b) > kMostPixels) return 0;
  TraceParams params;
  params.dust_limit = 2;
  params.tolerance_mode = 2;
  int status = -1;
  convert_sc_to_qk(sc.c_str(), qk.c_str(), "Tracer", 0, 1, 0, 0, &params, b.sc.data(), b.record.data(),
                   b.qk.data(), b.x.data(), b.y.data(), b.kinds.data(), b.runs.data(), &status);
  if (status < 0 || status > 11) std::abort();
  read_back(qk, b);
  return 0;
}
