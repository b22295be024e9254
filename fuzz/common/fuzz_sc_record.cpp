// Fuzz target: SC characters. The first byte chooses the way in:
//   even: the rest is an SC font file, opened with the Gorsel functions; every character
//         of its index is read into an SCCharData holder, then the font is closed;
//   odd:  the rest is packed run data (length pair, byte stream) unpacked by
//         code_runs_sc_; what unpacks must pack again and unpack to the same scan lines.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "file_access.h"
#include "gorsel.h"
#include "heptal.h"
#include "sc_char_data.h"
#include "fuzz_support.h"
#include "record_file.h"
#include "sc_records.h"

namespace {

// Characters read by number (the first ones of the index). Every character call makes and
// clears its own work buffers, far more than the read itself: a few reads reach every road
// of the reader (the mutations put any record first), and more only slow the runs down.
constexpr std::size_t kReads = 4;

void font_file(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "fuzz-input.sc";  // held in memory (see record_file.h)
  record_file::put_memory_file(path, data, size);

  KorrinFileAccessParam access;
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
  access.m_nCommandCode = 4;
  access.m_nUnit = 18;
  access.m_nBufferLength = fuzz_support::kIOBufferWords;
  access.AllocIOBuffer();
  SCFontHeader header = {};
  Gorsel_OpenFont(&access, header);
  if (access.m_nStatus == 0) {
    HGLOBAL index = nullptr;
    Gorsel_GetRecIndex(&access, header, &index);
    std::vector<int> numbers;
    if (index) {
      HandleClass view(index, 1);
      const auto* entries = static_cast<const std::int16_t*>(view.Lock());
      const std::size_t count = GlobalSize(index) / 6;
      for (std::size_t i = 0; i < count && i < kReads; ++i)
        numbers.push_back(static_cast<std::uint16_t>(entries[3 * i]));
    }
    FreeHandle(&index);
    SCCharData holder;
    for (int n : numbers) Gorsel_GetChar(&access, n, &holder);
  }
  Gorsel_CloseFont(&access);
}

// The run areas of a decode, made once and cleared for each run.
struct Runs {
  fuzz_support::Area<std::int16_t> words{200000};
  fuzz_support::Area<std::int32_t> table{sc_records::kLineTableEntries};
  Runs& cleared() {
    words.zeroed();
    table.zeroed();
    return *this;
  }
};

// Whether the two decodes hold the same scan lines (compared in place: the lines of a
// large decode gathered into lists took a quarter of the runs).
bool same_lines(Runs& a, Runs& b) {
  if (a.table[1] != b.table[1]) return false;
  for (int i = 1; i <= a.table[1]; ++i) {
    int u = a.table[i + 1], v = b.table[i + 1];
    for (;; ++u, ++v) {
      const std::int16_t x = a.words[u - 1], y = b.words[v - 1];
      if (x != y) return false;
      if (x == sc_records::kTerminator) break;
    }
  }
  return true;
}

void packed(const std::uint8_t* data, std::size_t size) {
  std::vector<std::int16_t> words((size + 1) / 2 + 2, 0);
  if (size) std::memcpy(words.data(), data, size);
  float h[100] = {};
  h[2] = 3;
  h[5] = 12;
  h[16] = 1;
  std::int16_t area[8] = {0, 2};
  static Runs first_runs, second_runs;
  Runs& first = first_runs.cleared();
  const int pcap = static_cast<int>(words.size());
  const int rcap = first.words.isize();
  int status = -1;
  code_runs_sc_("read ", words.data(), pcap, h, area, 8, first.words.data(), rcap,
                first.table.data(), status, 5);
  if (status != 0) return;
  std::vector<std::int16_t> again(2 * pcap + 16);
  const int acap = static_cast<int>(again.size());
  code_runs_sc_("write", again.data(), acap, h, area, 8, first.words.data(), rcap,
                first.table.data(), status, 5);
  if (status != 0) std::abort();  // what a reader took, the writer must take
  Runs& second = second_runs.cleared();
  code_runs_sc_("read ", again.data(), acap, h, area, 8, second.words.data(), rcap,
                second.table.data(), status, 5);
  if (status != 0 || !same_lines(first, second)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0)
    font_file(data + 1, size - 1);
  else
    packed(data + 1, size - 1);
  return 0;
}
