// Fuzz target: QK character records. The first byte chooses the way in and the coding:
//   bit 0 clear: the rest is a QK font file; every character is walked with "NEXT"
//                through rwbqk_ and decoded (small point capacity on every other byte),
//                and each decoded glyph is coded again;
//   bit 0 set:   the rest is a record as the record routine hands it over (17 header
//                words, then the contour area and the point area, each with its own
//                length pair), decoded and, when that succeeds, coded again.
// Bits 1 and 2 choose the coding: QK, RO or SB.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "char_geometry.h"
#include "exact_contours.h"
#include "qk_records.h"
#include "fuzz_support.h"
#include "record_file.h"

namespace {

using qk_records::Coding;

constexpr int kPoints = 4000;
constexpr int kAreaWords = 6 * 1000 + 2;
constexpr int kPointWords = 2 * kPoints + 2;

using fuzz_support::Area;

void recode(Coding coding, float* h, short* k, float* x, float* y) {
  static Area<std::int16_t> area_block(kAreaWords), word_block(kPointWords);
  std::int16_t* area = area_block.zeroed();
  std::int16_t* words = word_block.zeroed();
  int status = 0;
  qk_records::code_points(coding, true, words, kPointWords, h, area, kAreaWords, k, x, y,
                          kPoints, status);
  const int n = std::clamp(static_cast<int>(h[7]), 0, kPoints);
  int cap = kAreaWords;
  fkhqkgenau_(k, x, y, n, area, cap, status);
}

void decode_record(Coding coding, const std::uint8_t* data, std::size_t size) {
  std::vector<std::int16_t> words(size / 2);
  if (!words.empty()) std::memcpy(words.data(), data, words.size() * 2);
  if (words.size() < 17 + 2 + 2) return;
  float h[17];
  for (int i = 0; i < 17; ++i) h[i] = words[i];
  std::size_t at = 17;
  static Area<std::int16_t> area_block(kAreaWords), point_block(kPointWords);
  std::int16_t* area = area_block.zeroed();
  std::int16_t* points = point_block.zeroed();
  const int c = char_geometry::get_pair(&words[at]);
  if (c < 2 || at + static_cast<std::size_t>(c) > words.size() || c > kAreaWords) return;
  std::copy(words.begin() + at, words.begin() + at + c, area);
  at += c;
  if (at + 2 > words.size()) return;
  const int p = char_geometry::get_pair(&words[at]);
  if (p < 2 || at + static_cast<std::size_t>(p) > words.size() || p > kPointWords) return;
  std::copy(words.begin() + at, words.begin() + at + p, points);
  static Area<short> k(kPoints);
  static Area<float> x(kPoints), y(kPoints);
  int status = 0;
  qk_records::code_points(coding, false, points, kPointWords, h, area, kAreaWords, k.zeroed(),
                          x.zeroed(), y.zeroed(), kPoints, status);
  if (status == 0) recode(coding, h, k.data(), x.data(), y.data());
}

void walk_file(Coding coding, bool small, const std::uint8_t* data, std::size_t size) {
  static const std::string path = "fuzz-input.qk";  // held in memory (see record_file.h)
  record_file::put_memory_file(path, data, size);
  const char* kinds[] = {"QK", "RO", "SB"};
  const char* kind = kinds[static_cast<int>(coding)];
  static Area<std::int16_t> buffer_block(200000);
  std::int16_t* buffer = buffer_block.zeroed();
  int unit = 17, command = record_file::kOpenReadOnly, length = buffer_block.isize();
  int status = 0;
  char mode = ' ';
  rws_(command, unit, path.c_str(), buffer, length, &mode, status,
       static_cast<int>(path.size()));
  if (status == 0) {
    static Area<std::int16_t> area(kAreaWords), words(kPointWords);
    static Area<short> k(kPoints);
    static Area<float> x(kPoints), y(kPoints);
    area.zeroed(), words.zeroed(), k.zeroed(), x.zeroed(), y.zeroed();
    float h[17];
    int number = -1;
    for (int i = 0; i < 300; ++i) {
      int area_cap = kAreaWords, word_cap = kPointWords, point_cap = small ? 8 : kPoints;
      rwbqk_("NEXT", unit, number, &mode, kind, buffer, length, h, area.data(), area_cap,
             words.data(), word_cap, k.data(), x.data(), y.data(), point_cap, status, 4, 1, 2);
      if (status == 18) break;
      if (status == 0) recode(coding, h, k.data(), x.data(), y.data());
      if (status != 0 && status != 17 && status != 3) break;
    }
  }
  command = record_file::kClose;
  rws_(command, unit, path.c_str(), buffer, length, &mode, status,
       static_cast<int>(path.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const int selector = data[0];
  const Coding coding = static_cast<Coding>(((selector >> 1) & 3) % 3);
  if (selector & 1)
    decode_record(coding, data + 1, size - 1);
  else
    walk_file(coding, (selector & 8) != 0, data + 1, size - 1);
  return 0;
}
