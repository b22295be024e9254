// The decoding of a QK character record shared by the glyph fuzz targets.
//
// The bytes are a record as the record routine hands it over: 17 header words, then the
// contour area and the point area, each with its own length pair, decoded with the QK
// coding. The work areas of the decoding are made once and cleared for each run
// (fuzz_support::Area).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "char_geometry.h"
#include "fuzz_support.h"
#include "qk_records.h"

namespace qk_record_decode {

constexpr int kPoints = 4000;                // points the decoding takes
constexpr int kAreaWords = 6 * 1000 + 2;     // words of the contour area
constexpr int kPointWords = 2 * kPoints + 2; // words of the point area

// Decodes the record into kinds and coordinates; false when it is no record, it does not
// decode, or it holds no point or more than point_cap points.
inline bool decode(const std::uint8_t* data, std::size_t size, int point_cap, std::vector<short>& k,
                   std::vector<float>& x, std::vector<float>& y) {
  std::vector<std::int16_t> words(size / 2);
  if (!words.empty()) std::memcpy(words.data(), data, words.size() * 2);
  if (words.size() < 17 + 2 + 2) return false;
  float h[17];
  for (int i = 0; i < 17; ++i) h[i] = words[std::size_t(i)];
  std::size_t at = 17;
  const int c = char_geometry::get_pair(&words[at]);
  if (c < 2 || at + std::size_t(c) > words.size() || c > kAreaWords) return false;
  const std::size_t area_at = at;
  at += std::size_t(c);
  if (at + 2 > words.size()) return false;
  const int p = char_geometry::get_pair(&words[at]);
  if (p < 2 || at + std::size_t(p) > words.size() || p > kPointWords) return false;
  static fuzz_support::Area<std::int16_t> area_words(kAreaWords), point_words(kPointWords);
  static fuzz_support::Area<short> kinds(kPoints);
  static fuzz_support::Area<float> xs(kPoints), ys(kPoints);
  std::int16_t* area = area_words.zeroed();
  std::int16_t* points = point_words.zeroed();
  std::copy(words.begin() + std::ptrdiff_t(area_at), words.begin() + std::ptrdiff_t(area_at + std::size_t(c)),
            area);
  std::copy(words.begin() + std::ptrdiff_t(at), words.begin() + std::ptrdiff_t(at + std::size_t(p)), points);
  int status = 0;
  qk_records::code_points(qk_records::Coding::kQK, false, points, kPointWords, h, area, kAreaWords,
                          kinds.zeroed(), xs.zeroed(), ys.zeroed(), kPoints, status);
  if (status != 0) return false;
  const int n = int(h[7]);
  if (n < 1 || n > point_cap) return false;
  k.assign(kinds.data(), kinds.data() + n);
  x.assign(xs.data(), xs.data() + n);
  y.assign(ys.data(), ys.data() + n);
  return true;
}

}  // namespace qk_record_decode
