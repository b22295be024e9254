// Fuzz target: BE character records. The first byte chooses the way in:
//   even: the rest is a BE font file, opened with the Kerbol functions; every character of
//         its index is read (and with "next " walked), one read glyph written back, one
//         deleted, the font flushed and closed;
//   odd:  the rest is a record as the record routine hands it over (17 header words, the
//         contour area, the point area), decoded by rwbbe_pack_, the smooth anchors of
//         the decoded points restored and the glyph encoded again.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "be_records.h"
#include "file_access.h"
#include "fuzz_support.h"
#include "heptal.h"
#include "kerbol.h"
#include "qk_char_data.h"
#include "record_file.h"

namespace {

// Characters read by number (first ones of the index) and steps of the "next " walk: a
// read of a missing character builds the placeholder, so a damaged index of many
// entries would spend the run on placeholders. Every character call makes and clears
// its own work buffers (about 1.4 MB), far more than the read itself: a few reads reach
// every road of the reader (the mutations put any record first), and more only slow
// the runs down.
constexpr std::size_t kReads = 4;
constexpr int kSteps = 4;

void font_file(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "fuzz-input.be";  // held in memory (see record_file.h)
  record_file::put_memory_file(path, data, size);

  KorrinFileAccessParam access;
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
  access.m_nCommandCode = 1;
  access.m_nUnit = 21;
  access.m_nBufferLength = fuzz_support::kIOBufferWords;
  access.AllocIOBuffer();
  QKFontHeader header{};
  Kerbol_OpenExistingFont(&access, &header);
  if (access.m_nStatus != 0) {
    Kerbol_CloseFont(&access);
    return;
  }
  HGLOBAL index = nullptr;
  Kerbol_GetRecIndex(&access, &header, &index);
  std::vector<int> numbers;
  if (index) {
    HandleClass view(index, 1);
    const auto* entries = static_cast<const std::int16_t*>(view.Lock());
    const std::size_t count = GlobalSize(index) / 6;
    for (std::size_t i = 0; i < count && i < kReads; ++i)
      numbers.push_back(static_cast<std::uint16_t>(entries[3 * i]));
  }
  FreeHandle(&index);
  QKCharData glyph;
  for (int n : numbers) Kerbol_GetCharKXY(&access, n, &glyph);
  std::memcpy(access.m_szCommand, "next ", 5);
  for (int step = 0, n = -1; step < kSteps; ++step) {
    Kerbol_GetCharKXY(&access, n, &glyph);
    const int next = static_cast<std::uint16_t>(glyph.m_header[3]);
    if (next == n) break;  // the walk stands still (end of the font or a failed read)
    n = next;
  }
  std::memcpy(access.m_szCommand, "read ", 5);
  if (!numbers.empty()) {
    Kerbol_GetCharKXY(&access, numbers.front(), &glyph);
    int write_status = 0, flush_status = 0;
    Kerbol_SaveCharKXY_New(0, &access, numbers.front() + 1, &glyph, &write_status,
                           &flush_status);
    Kerbol_DeleteChar(&access, numbers.back(), &glyph);
  }
  Kerbol_CloseFont(&access);
}

void record(const std::uint8_t* data, std::size_t size) {
  std::vector<std::int16_t> words((size + 1) / 2, 0);
  if (size) std::memcpy(words.data(), data, size);
  float header[100] = {};
  for (std::size_t i = 0; i < 17 && i < words.size(); ++i) header[i] = words[i];
  const std::size_t rest = words.size() > 17 ? words.size() - 17 : 0;
  // The contour area runs as far as its length words say (within the data); the point
  // area is the remainder.
  std::vector<std::int16_t> contours(2, 0), points(2, 0);
  if (rest >= 2) {
    const long long l1 = 2048LL * words[17] + words[18];
    const std::size_t take = l1 >= 2 && static_cast<std::size_t>(l1) <= rest
                                 ? static_cast<std::size_t>(l1) : 2;
    contours.assign(words.begin() + 17, words.begin() + 17 + static_cast<long>(take));
    if (rest > take) points.assign(words.begin() + 17 + static_cast<long>(take), words.end());
  }
  int ccap = static_cast<int>(contours.size()), pcap = static_cast<int>(points.size());
  const int capacity = 4096;
  static fuzz_support::Area<short> kind_area(capacity);
  static fuzz_support::Area<float> x_area(capacity), y_area(capacity);
  static fuzz_support::Area<std::int16_t> out_area(2 + 2 * capacity + 2);
  short* kinds = kind_area.zeroed();
  float* x = x_area.zeroed();
  float* y = y_area.zeroed();
  int status = -1;
  rwbbe_pack_("read ", points.data(), pcap, header, contours.data(), ccap, kinds, x, y,
              capacity, status, 5);
  if (status != 0) return;
  autofindsa_(kinds, x, y, contours.data());
  int ocap = out_area.isize();
  rwbbe_pack_("write", out_area.zeroed(), ocap, header, contours.data(), ccap, kinds, x, y,
              capacity, status, 5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0)
    font_file(data + 1, size - 1);
  else
    record(data + 1, size - 1);
  return 0;
}
