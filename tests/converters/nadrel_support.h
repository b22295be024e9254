// BE fonts and customer glyph files for the Nadrel tests.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "be_records.h"
#include "char_geometry.h"
#include "glyph_header.h"
#include "nadrel.h"
#include "qkbe_test.h"
#include "record_file.h"

namespace nadrel_test {

// A BE character: points, the header written with it, and its contour area (fkhqk_
// unless a sense is forced).
struct BEChar {
  int number = 0;
  std::vector<short> k;
  std::vector<float> x, y;
  float lsb = 0, total = 0;  // left side bearing and total width (0: 15000)
  int forced_sense = 2;      // 2: the sense fkhqk_ finds
  int n() const { return static_cast<int>(k.size()); }
  // A closed polygon of corner anchors.
  BEChar& polygon(const std::vector<std::pair<float, float>>& p) {
    for (std::size_t i = 0; i <= p.size(); ++i) {
      k.push_back(i == 0 ? 12 : 13);
      x.push_back(p[i % p.size()].first);
      y.push_back(p[i % p.size()].second);
    }
    return *this;
  }
  BEChar& square(float x0, float y0, float side) {
    return polygon({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}});
  }
};

// Writes a BE font of the characters; 0 on success.
inline int write_be_font(const std::string& path, const std::vector<BEChar>& chars, int unit = 43) {
  std::vector<std::int16_t> buffer(record_file::kStandardBufferWords, 0);
  char mode = ' ';
  int command = record_file::kCreate, length = static_cast<int>(buffer.size()), st = 0;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, st, static_cast<int>(path.size()));
  if (st != 0) return st;
  new_file_header_(buffer.data(), path.c_str(), "BE", static_cast<int>(path.size()), 2);
  for (const BEChar& c : chars) {
    BEChar w = c;
    int n = w.n();
    std::vector<std::int16_t> area(30002, 0), words(2 * n + 10, 0);
    fkhqk_(w.k.data(), w.x.data(), w.y.data(), n, area.data(), 30002, st);
    if (st != 0) return st;
    if (w.forced_sense != 2)
      for (int i = 0; i < (char_geometry::get_pair(area.data()) - 2) / 6; ++i)
        area[static_cast<std::size_t>(4 + 6 * i)] = static_cast<std::int16_t>(w.forced_sense);
    float h[17] = {};
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    coord_extent_(w.k.data(), w.x.data(), n, xmin, xmax);
    coord_extent_(w.k.data(), w.y.data(), n, ymin, ymax);
    const float total = w.total != 0 ? w.total : 15000;
    h[2] = 3;
    h[3] = static_cast<float>(w.number);
    h[5] = 12;
    h[7] = static_cast<float>(n);
    h[8] = total;
    h[9] = w.lsb;
    h[10] = xmax - xmin;
    h[11] = total - w.lsb - (xmax - xmin);
    h[12] = xmin;
    h[13] = xmax;
    h[14] = ymin;
    h[15] = ymax;
    h[16] = 1;
    int spare = 0, area_cap = 30002, word_cap = static_cast<int>(words.size()), cap = n;
    int number = w.number;
    length = static_cast<int>(buffer.size());
    rwbbe_("write", unit, number, &mode, "BE", spare, buffer.data(), length, h, area.data(),
           area_cap, words.data(), word_cap, w.k.data(), w.x.data(), w.y.data(), cap, st, 5, 1, 2);
    if (st != 0) return st;
  }
  command = record_file::kFlush;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, st, static_cast<int>(path.size()));
  const int flushed = st;
  command = record_file::kClose;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, st, static_cast<int>(path.size()));
  return flushed != 0 ? flushed : st;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A customer file built word by word: the header numbers and names, an index and the
// path data appended character by character.
struct CustomerFile {
  std::vector<std::uint32_t> index = std::vector<std::uint32_t>(nadrel::kIndexEntries, 0);
  std::vector<std::uint32_t> data;
  // Appends a character's words and enters its offset under the number.
  CustomerFile& add(int number, const std::vector<std::uint32_t>& words) {
    index[static_cast<std::size_t>(nadrel::IndexEntryOf(number))] =
        static_cast<std::uint32_t>(nadrel::kDataOffset + 4 * data.size());
    data.insert(data.end(), words.begin(), words.end());
    return *this;
  }
  std::string bytes() const {
    std::string out;
    auto put = [&](std::uint32_t v) {
      for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
    };
    for (std::uint32_t v : {8192u, 8192u, 1u, 1u, 100u, 3u}) put(v);
    std::string names(512, '\0');
    names.replace(0, 8, "Typeface");
    names.replace(256, 3, "VRQ");
    out += names;
    for (std::uint32_t v : index) put(v);
    for (std::uint32_t v : data) put(v);
    return out;
  }
};

// Point word of the file.
constexpr std::uint32_t P(std::uint32_t X, std::uint32_t Y) { return (X << 16) | Y; }
constexpr std::uint32_t kCmd = 0x80000000u;

}  // namespace nadrel_test
