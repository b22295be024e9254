// Fuzz target: QK character records. The first byte chooses the way in and the coding:
//   bit 0 clear: the rest is a QK font file; every character is walked with "NEXT"
//                through rwbqk_ and decoded (small point capacity on every other byte),
//                and each decoded glyph is coded again;
//   bit 0 set:   the rest is a record as the record routine hands it over (17 header
//                words, then the contour area and the point area, each with its own
//                length pair), decoded and, when that succeeds, coded again.
// Bits 1 and 2 choose the coding: QK, RO or SB.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "char_geometry.h"
#include "exact_contours.h"
#include "qk_records.h"
#include "record_file.h"

namespace {

using qk_records::Coding;

const std::string& input_path() {
  static const std::string path = [] {
    char tmpl[] = "/tmp/korrin-fuzz-qk-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    return std::string(dir ? dir : "/tmp") + "/input.qk";
  }();
  return path;
}

constexpr int kPoints = 4000;
constexpr int kAreaWords = 6 * 1000 + 2;
constexpr int kPointWords = 2 * kPoints + 2;

void recode(Coding coding, float* h, short* k, float* x, float* y) {
  std::vector<std::int16_t> area(kAreaWords), words(kPointWords);
  int status = 0;
  qk_records::code_points(coding, true, words.data(), kPointWords, h, area.data(), kAreaWords, k,
                          x, y, kPoints, status);
  const int n = std::clamp(static_cast<int>(h[7]), 0, kPoints);
  int cap = kAreaWords;
  fkhqkgenau_(k, x, y, n, area.data(), cap, status);
}

void decode_record(Coding coding, const std::uint8_t* data, std::size_t size) {
  std::vector<std::int16_t> words(size / 2);
  if (!words.empty()) std::memcpy(words.data(), data, words.size() * 2);
  if (words.size() < 17 + 2 + 2) return;
  float h[17];
  for (int i = 0; i < 17; ++i) h[i] = words[i];
  std::size_t at = 17;
  std::vector<std::int16_t> area(kAreaWords, 0), points(kPointWords, 0);
  const int c = char_geometry::get_pair(&words[at]);
  if (c < 2 || at + static_cast<std::size_t>(c) > words.size() || c > kAreaWords) return;
  std::copy(words.begin() + at, words.begin() + at + c, area.begin());
  at += c;
  if (at + 2 > words.size()) return;
  const int p = char_geometry::get_pair(&words[at]);
  if (p < 2 || at + static_cast<std::size_t>(p) > words.size() || p > kPointWords) return;
  std::copy(words.begin() + at, words.begin() + at + p, points.begin());
  std::vector<short> k(kPoints);
  std::vector<float> x(kPoints), y(kPoints);
  int status = 0;
  qk_records::code_points(coding, false, points.data(), kPointWords, h, area.data(), kAreaWords,
                          k.data(), x.data(), y.data(), kPoints, status);
  if (status == 0) recode(coding, h, k.data(), x.data(), y.data());
}

void walk_file(Coding coding, bool small, const std::uint8_t* data, std::size_t size) {
  const std::string& path = input_path();
  if (std::FILE* fp = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, fp);
    std::fclose(fp);
  } else {
    return;
  }
  const char* kinds[] = {"QK", "RO", "SB"};
  const char* kind = kinds[static_cast<int>(coding)];
  std::vector<std::int16_t> buffer(200000);
  int unit = 17, command = record_file::kOpenReadOnly, length = static_cast<int>(buffer.size());
  int status = 0;
  char mode = ' ';
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status,
       static_cast<int>(path.size()));
  if (status == 0) {
    std::vector<std::int16_t> area(kAreaWords), words(kPointWords);
    std::vector<short> k(kPoints);
    std::vector<float> x(kPoints), y(kPoints);
    float h[17];
    int number = -1;
    for (int i = 0; i < 300; ++i) {
      int area_cap = kAreaWords, word_cap = kPointWords, point_cap = small ? 8 : kPoints;
      rwbqk_("NEXT", unit, number, &mode, kind, buffer.data(), length, h, area.data(), area_cap,
             words.data(), word_cap, k.data(), x.data(), y.data(), point_cap, status, 4, 1, 2);
      if (status == 18) break;
      if (status == 0) recode(coding, h, k.data(), x.data(), y.data());
      if (status != 0 && status != 17 && status != 3) break;
    }
  }
  command = record_file::kClose;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status,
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
