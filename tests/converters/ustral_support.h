// Glyphs, fonts and file helpers of the EPS export tests.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "char_geometry.h"
#include "qk_record_file.h"
#include "scoped_temp_dir.h"
#include "ustral.h"

namespace ustral_test {

// A glyph with its own contour area (colour words and levels as given).
struct Glyph {
  std::vector<short> k;
  std::vector<float> x, y;
  std::vector<std::int16_t> area{0, 2};
  float h[17] = {};
  int n() const { return static_cast<int>(k.size()); }
  // A closed rectangle; counter-clockwise for even levels, clockwise for odd ones.
  Glyph& rect(float x0, float y0, float x1, float y1, int level = 0, int color = 0) {
    const int start = n();
    std::vector<std::pair<float, float>> p = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    if (level % 2 != 0) p = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    for (std::size_t i = 0; i < p.size(); ++i) {
      k.push_back(i == 0 ? 12 : 13);
      x.push_back(p[i].first);
      y.push_back(p[i].second);
    }
    contour(start, static_cast<int>(p.size()), level, color, level % 2 ? -1 : 1);
    return *this;
  }
  // Points of given kinds as one contour.
  Glyph& points(const std::vector<short>& kinds, const std::vector<float>& px,
                const std::vector<float>& py, int level = 0, int color = 0) {
    const int start = n();
    k.insert(k.end(), kinds.begin(), kinds.end());
    x.insert(x.end(), px.begin(), px.end());
    y.insert(y.end(), py.begin(), py.end());
    contour(start, static_cast<int>(kinds.size()), level, color, 1);
    return *this;
  }
  // A point list split into contours at its start points; each contour's level is the
  // number of other contours around its first point; colour words counted up from 1
  // when `colors` is above 0.
  Glyph& outline(const std::vector<short>& kinds, const std::vector<float>& px,
                 const std::vector<float>& py, int colors = 0) {
    const int n = static_cast<int>(kinds.size());
    std::vector<std::pair<int, int>> spans;
    int start = 0;
    for (int i = 1; i <= n; ++i)
      if (i == n || kinds[static_cast<std::size_t>(i)] == 12) {
        spans.push_back({start, i});
        start = i;
      }
    auto inside = [&](const std::pair<int, int>& s, float x, float y) {
      bool in = false;
      for (int a = s.first, b = s.second - 1; a < s.second; b = a++) {
        const float xa = px[static_cast<std::size_t>(a)], ya = py[static_cast<std::size_t>(a)];
        const float xb = px[static_cast<std::size_t>(b)], yb = py[static_cast<std::size_t>(b)];
        if ((ya > y) != (yb > y) && x < (xb - xa) * (y - ya) / (yb - ya) + xa) in = !in;
      }
      return in;
    };
    int index = 0;
    for (std::size_t c = 0; c < spans.size(); ++c) {
      const auto [a, b] = spans[c];
      int level = 0;
      for (std::size_t o = 0; o < spans.size(); ++o)
        if (o != c && inside(spans[o], px[static_cast<std::size_t>(a)], py[static_cast<std::size_t>(a)])) ++level;
      std::vector<short> k(kinds.begin() + a, kinds.begin() + b);
      std::vector<float> x(px.begin() + a, px.begin() + b), y(py.begin() + a, py.begin() + b);
      points(k, x, y, level, colors > 0 ? (1 + index++ % colors) << 8 : 0);
    }
    return *this;
  }
  void contour(int start, int count, int level, int color, int sense) {
    std::int16_t w[6];
    char_geometry::put_pair(w, 2 * (start + 1) + 1);
    w[2] = static_cast<std::int16_t>(sense);
    w[3] = static_cast<std::int16_t>(level);
    w[4] = static_cast<std::int16_t>(color);
    w[5] = static_cast<std::int16_t>(count);
    area.insert(area.end(), w, w + 6);
    char_geometry::put_pair(area.data(), static_cast<int>(area.size()));
  }
  // Header floats: number, point count, widths and extents, scale 1.
  Glyph& header(int number, float lsb = 100, float rsb = 100) {
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < n(); ++i) {
      if (i == 0 || x[i] < x0) x0 = x[i];
      if (i == 0 || x[i] > x1) x1 = x[i];
      if (i == 0 || y[i] < y0) y0 = y[i];
      if (i == 0 || y[i] > y1) y1 = y[i];
    }
    std::fill(h, h + 17, 0.0f);
    h[2] = 3;   // block lengths of a character entry
    h[5] = 12;
    h[3] = static_cast<float>(number);
    h[7] = static_cast<float>(n());
    h[8] = lsb + (x1 - x0) + rsb;
    h[9] = lsb;
    h[10] = x1 - x0;
    h[11] = rsb;
    h[12] = x0;
    h[13] = x1;
    h[14] = y0;
    h[15] = y1;
    h[16] = 1;
    return *this;
  }
};

// The parameter block: own size, no preview, opaque unless asked.
struct Params {
  float p[7] = {0, 0, 300, 0, 0, 0, 0};
  Params& transparent(bool t = true) { p[6] = t ? 1.0f : 0.0f; return *this; }
  Params& preview(float dpi, bool packbits = false) {
    p[2] = dpi;
    p[4] = 1;
    p[5] = packbits ? 1.0f : 0.0f;
    return *this;
  }
  Params& fit(float w, float h) { p[0] = w; p[1] = h; p[3] = 1; return *this; }
};

// The buffers the callers own.
struct Buffers {
  std::vector<std::int16_t> io = std::vector<std::int16_t>(1000000), points = std::vector<std::int16_t>(1000000);
  std::vector<float> x = std::vector<float>(30000), y = std::vector<float>(30000);
  std::vector<short> k = std::vector<short>(30000);
  std::vector<std::vector<char>> work = std::vector<std::vector<char>>(9, std::vector<char>(120000));
  std::vector<char> w60 = std::vector<char>(60000);
  void* w(int i) { return work[static_cast<std::size_t>(i)].data(); }
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file with its writing date and its title masked.
inline std::string masked(std::string text) {
  text = std::regex_replace(text, std::regex("%%CreationDate: [^\r]*"), "%%CreationDate: <date>");
  text = std::regex_replace(text, std::regex("%%Title: [^\r]*"), "%%Title: <title>");
  return text;
}

// One character through Ustral_Convert.
inline void convert(Glyph& g, const Params& params, const std::string& path,
                    const std::string& raster = "", const std::string& colors = "",
                    int point_model = 1) {
  Buffers b;
  Ustral_Convert(g.x.data(), g.y.data(), g.k.data(), b.w(0), b.w(1), b.w(2), b.w(3), b.w(4),
                 b.w(5), b.w(6), b.w(7), b.w(8), b.w60.data(), params.p, g.area.data(), g.h,
                 path.c_str(), raster.c_str(), colors.c_str(), point_model);
}

// A QK font with the glyphs under their numbers.
inline void write_font(const std::string& path, std::vector<std::pair<int, Glyph>> glyphs) {
  qk_file_test::QKFile f(41, 1000000);
  f.create(path);
  for (auto& [number, g] : glyphs) {
    qk_file_test::QKGlyph q;
    q.k = g.k;
    q.x = g.x;
    q.y = g.y;
    std::copy(g.h, g.h + 17, q.h);
    q.h[3] = static_cast<float>(number);
    if (f.write(q, number) != 0) std::abort();
  }
  f.flush();
  f.close();
}

// The driver with every buffer.
inline int export_font(const std::string& font, int selection, int one_file, int first, int last,
                       int overwrite, const std::string& out, const Params& params,
                       int point_model = 0) {
  Buffers b;
  int status = -1;
  qktoeps_interface(font.c_str(), selection, one_file, first, last, overwrite, out.c_str(),
                    params.p, b.io.data(), b.points.data(), b.x.data(), b.y.data(), b.k.data(),
                    b.w(0), b.w(1), b.w(2), b.w(3), b.w(4), b.w(5), b.w(6), b.w(7), b.w(8),
                    b.w60.data(), point_model, &status);
  return status;
}

// Colour table file: count, then 0x00BBGGRR words.
inline std::string color_table(const ScopedTempDir& dir, const std::vector<std::uint32_t>& colors) {
  std::string bytes;
  auto put = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(v >> (8 * i)));
  };
  put(static_cast<std::uint32_t>(colors.size()));
  for (auto c : colors) put(c);
  return dir.Write("RasterColor.Tab", bytes);
}
// Raster table file: densities of raster indexes (word 3 of a 12-byte entry).
inline std::string raster_table(const ScopedTempDir& dir, const std::vector<std::pair<int, int>>& densities) {
  std::string bytes(2 + 256 * 12, '\0');
  for (auto [r, d] : densities) {
    bytes[static_cast<std::size_t>(2 + 12 * r + 6)] = static_cast<char>(d & 0xFF);
    bytes[static_cast<std::size_t>(2 + 12 * r + 7)] = static_cast<char>(d >> 8);
  }
  return dir.Write("Raster.Tab", bytes);
}

}  // namespace ustral_test
