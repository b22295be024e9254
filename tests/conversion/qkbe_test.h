// Fonts for the QK/BE font converter tests: QK fonts written from point lists, and every
// character of a QK or BE font read back.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "be_records.h"
#include "qk_record_file.h"
#include "record_file.h"

namespace qkbe_test {

using qk_file_test::QKGlyph;

// A character read back: its number, header and points.
struct Char {
  int number = 0;
  float h[17] = {};
  std::vector<short> k;
  std::vector<float> x, y;
  std::vector<std::int16_t> area;
  int n() const { return static_cast<int>(k.size()); }
};

// A glyph of closed contours given as point lists (first point = start point; the closing
// point is added with the kind given last).
struct Contour {
  std::vector<short> kinds;  // kinds of the points after the start; the last closes
  std::vector<float> x, y;   // coordinates of every point but the closing one
};

inline QKGlyph glyph_of(const std::vector<std::vector<float>>& contours, int number,
                        const std::vector<std::vector<short>>& kinds, float lsb = 100,
                        float rsb = 100) {
  QKGlyph g;
  for (size_t c = 0; c < contours.size(); ++c) {
    const auto& p = contours[c];
    const size_t m = p.size() / 2;
    for (size_t i = 0; i < m; ++i) {
      g.k.push_back(i == 0 ? 12 : kinds[c][i - 1]);
      g.x.push_back(p[2 * i]);
      g.y.push_back(p[2 * i + 1]);
    }
    g.k.push_back(kinds[c].back());
    g.x.push_back(p[0]);
    g.y.push_back(p[1]);
  }
  qk_file_test::make_header(g, number, lsb, rsb);
  return g;
}

// A circle of m curve points (counter-clockwise), starting at the right.
inline std::vector<float> circle(float cx, float cy, float r, int m, bool clockwise = false) {
  std::vector<float> p;
  for (int i = 0; i < m; ++i) {
    const double a = (clockwise ? -1 : 1) * 2 * M_PI * i / m;
    p.push_back(static_cast<float>(std::round(cx + r * std::cos(a))));
    p.push_back(static_cast<float>(std::round(cy + r * std::sin(a))));
  }
  return p;
}

// Writes a QK font of the given body with the glyphs (their numbers in h[3]); 0 on success.
inline int write_qk_font(const std::string& path, int body, const std::vector<QKGlyph>& glyphs,
                         int unit = 41) {
  qk_file_test::QKFile f(unit);
  int st = f.create(path);
  if (st != 0) return st;
  f.buffer()[60] = static_cast<std::int16_t>(body);
  f.buffer()[59] = static_cast<std::int16_t>(body * 7 / 10);
  f.buffer()[61] = static_cast<std::int16_t>(body / 2);
  f.buffer()[62] = static_cast<std::int16_t>(body / 4);
  f.buffer()[64] = static_cast<std::int16_t>(body / 10);
  f.buffer()[67] = static_cast<std::int16_t>(body / 2);
  for (const auto& g : glyphs) {
    st = f.write(g, static_cast<int>(g.h[3]));
    if (st != 0) return st;
  }
  st = f.flush();
  f.close();
  return st;
}

struct Font {
  int status = -1;
  std::vector<std::int16_t> header;  // the first 72 words of the header record
  std::vector<Char> chars;
};

// Every character in file order, read with rwbqk_ (qk) or rwbbe_ (be).
inline Font read_font(const std::string& path, bool qk, int unit = 42) {
  Font font;
  std::vector<std::int16_t> buffer(record_file::kStandardBufferWords, 0);
  char mode = ' ';
  int command = record_file::kOpenReadOnly, length = static_cast<int>(buffer.size()), st = 0;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, st,
       static_cast<int>(path.size()));
  font.status = st;
  if (st != 0) return font;
  font.header.assign(buffer.begin(), buffer.begin() + 72);
  int number = -1;
  constexpr int kCap = 30000, kAreaCap = 10000;
  // Work storage made once for the whole font; what a call used is zeroed again after it,
  // so each character is read into zeroed storage as before.
  std::vector<std::int16_t> area(kAreaCap, 0), words(2 * kCap + 2, 0);
  std::vector<short> k(kCap, 0);
  std::vector<float> x(kCap, 0), y(kCap, 0);
  std::size_t dirty_points = 0, dirty_area = kAreaCap;
  while (true) {
    std::fill(area.begin(), area.begin() + dirty_area, 0);
    std::fill(k.begin(), k.begin() + dirty_points, 0);
    std::fill(x.begin(), x.begin() + dirty_points, 0.0f);
    std::fill(y.begin(), y.begin() + dirty_points, 0.0f);
    std::fill(words.begin(), words.begin() + std::min(words.size(), 2 * dirty_points + 10), 0);
    Char c;
    int area_cap = kAreaCap, word_cap = 2 * kCap + 2, cap = kCap, spare = 0;
    length = static_cast<int>(buffer.size());
    if (qk)
      rwbqk_("next ", unit, number, &mode, "qk", buffer.data(), length, c.h, area.data(),
             area_cap, words.data(), word_cap, k.data(), x.data(), y.data(), cap, st, 5, 1,
             2);
    else
      rwbbe_("next ", unit, number, &mode, "be", spare, buffer.data(), length, c.h,
             area.data(), area_cap, words.data(), word_cap, k.data(), x.data(), y.data(),
             cap, st, 5, 1, 2);
    const int used_area = 2048 * area[0] + area[1];
    dirty_area = used_area >= 2 && used_area <= kAreaCap ? static_cast<std::size_t>(used_area)
                                                         : static_cast<std::size_t>(kAreaCap);
    dirty_points = kCap;
    if (st != 0) break;
    c.number = number;
    const int n = static_cast<int>(c.h[7]);
    dirty_points = static_cast<std::size_t>(std::clamp(n, 0, kCap));
    c.k.assign(k.begin(), k.begin() + dirty_points);
    c.x.assign(x.begin(), x.begin() + dirty_points);
    c.y.assign(y.begin(), y.begin() + dirty_points);
    c.area.assign(area.begin(), area.begin() + dirty_area);
    font.chars.push_back(std::move(c));
  }
  font.status = st == record_file::kNotFound ? 0 : st;
  command = record_file::kClose;
  rws_(command, unit, "", buffer.data(), length, &mode, st, 0);
  return font;
}

// Messages of a converter run.
struct Log {
  static std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
  }
  static int proc(int level, const char* text) {
    lines().push_back(std::to_string(level) + ":" + text);
    return 0;
  }
};

// Samples a BE contour (kinds 12 start, 13/15 anchors, 14 control points) into a polygon.
inline std::vector<std::vector<std::pair<double, double>>> be_polygons(const Char& c,
                                                                       int steps = 16) {
  std::vector<std::vector<std::pair<double, double>>> out;
  for (int i = 0; i < c.n();) {
    if (c.k[i] != 12) {
      ++i;
      continue;
    }
    int e = i + 1;
    while (e < c.n() && c.k[e] != 12) ++e;
    std::vector<std::pair<double, double>> poly;
    poly.emplace_back(c.x[i], c.y[i]);
    int j = i + 1;
    while (j < e) {
      if (c.k[j] == 14 && j + 2 < e && c.k[j + 1] == 14) {
        const double x0 = poly.back().first, y0 = poly.back().second;
        const double x1 = c.x[j], y1 = c.y[j], x2 = c.x[j + 1], y2 = c.y[j + 1];
        const double x3 = c.x[j + 2], y3 = c.y[j + 2];
        for (int s = 1; s <= steps; ++s) {
          const double t = double(s) / steps, u = 1 - t;
          poly.emplace_back(u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
                            u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3);
        }
        j += 3;
      } else {
        poly.emplace_back(c.x[j], c.y[j]);
        ++j;
      }
    }
    out.push_back(std::move(poly));
    i = e;
  }
  return out;
}

}  // namespace qkbe_test
