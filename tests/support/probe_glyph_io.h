// Reading and writing for the probe programs of the outside-tool checks
// (tests/*/tools/*probe*.cpp): BE glyph files in, "<kind> <x> <y>" point lines out.
//
//   std::vector<be_glyphs::Glyph> glyphs;
//   if (!probe_glyph_io::load(argv[1], glyphs)) return 1;
//   ...
//   probe_glyph_io::write_points(stdout, g);   // every point of a QKCharData
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "be_glyphs.h"
#include "heptal.h"
#include "qk_char_data.h"

namespace probe_glyph_io {

// Loads a BE glyph file (tests/support/make_be_glyphs.py). False, with the reason on
// standard error, when the file cannot be read or holds no glyph.
inline bool load(const char* path, std::vector<be_glyphs::Glyph>& glyphs) {
  std::string error;
  glyphs = be_glyphs::load(path, &error);
  if (glyphs.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  return true;
}

// Number of contours of a BE glyph (its start points).
inline int contour_count(const be_glyphs::Glyph& g) {
  int contours = 0;
  for (short v : g.kinds) contours += v == 12;
  return contours;
}

// A BE glyph of the given (kind, x, y) points, no turning angles, advance 1000.
template <class Points>
be_glyphs::Glyph glyph_of(const Points& points) {
  be_glyphs::Glyph src;
  for (const auto& p : points) {
    src.kinds.push_back(p.k);
    src.x.push_back(p.x);
    src.y.push_back(p.y);
    src.degrees.push_back(-1);
  }
  src.advance = 1000;
  return src;
}

// Everything of a glyph that an edit may change (header words, kinds, x, y, contour
// headers), as bytes: equal snapshots mean an unchanged glyph.
inline std::string snapshot(QKCharData& g) {
  std::string s(reinterpret_cast<const char*>(g.m_header), sizeof g.m_header);
  const int n = g.PointCount();
  auto add = [&](HGLOBAL h, std::size_t bytes) {
    if (!h || bytes == 0) return;
    HandleClass v(h, 1);
    s.append(static_cast<const char*>(v.Lock()), bytes);
  };
  add(g.m_hKinds, static_cast<std::size_t>(n) * 2);
  add(g.m_hX, static_cast<std::size_t>(n) * 4);
  add(g.m_hY, static_cast<std::size_t>(n) * 4);
  if (g.AreaLength() > 2) add(g.m_hContours, static_cast<std::size_t>(g.AreaLength() - 2) * 2);
  return s;
}

// How a point line is written: exact ("%.9g", reads back to the same float) or short ("%g").
enum class Digits { exact, short_form };

// Writes the points [first, end) of the arrays, one line "[<tag> ]<kind> <x> <y>" each.
inline void write_points(std::FILE* out, const short* k, const float* x, const float* y,
                         int first, int end, Digits digits = Digits::exact,
                         const char* tag = nullptr) {
  for (int i = first; i < end; ++i) {
    if (tag) std::fprintf(out, "%s ", tag);
    if (digits == Digits::exact)
      std::fprintf(out, "%d %.9g %.9g\n", k[i], x[i], y[i]);
    else
      std::fprintf(out, "%d %g %g\n", k[i], x[i], y[i]);
  }
}

// The point arrays of a glyph, locked for reading while the view lives.
class PointView {
 public:
  explicit PointView(QKCharData& g)
      : n_(g.PointCount()), hk_(g.m_hKinds, 1), hx_(g.m_hX, 1), hy_(g.m_hY, 1),
        k_(static_cast<const short*>(hk_.Lock())),
        x_(static_cast<const float*>(hx_.Lock())),
        y_(static_cast<const float*>(hy_.Lock())) {}
  int n() const { return n_; }
  const short* k() const { return k_; }
  const float* x() const { return x_; }
  const float* y() const { return y_; }

 private:
  int n_;
  HandleClass hk_, hx_, hy_;
  const short* k_;
  const float* x_;
  const float* y_;
};

// Writes the points [first, end) of a glyph (end < 0: to its last point).
inline void write_points(std::FILE* out, QKCharData& g, int first = 0, int end = -1,
                         Digits digits = Digits::exact, const char* tag = nullptr) {
  const int n = g.PointCount();
  if (n <= 0) return;
  PointView v(g);
  write_points(out, v.k(), v.x(), v.y(), first, end < 0 ? n : end, digits, tag);
}

}  // namespace probe_glyph_io
