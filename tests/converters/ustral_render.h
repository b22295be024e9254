// Rendering helpers of the outside EPS tests: Ghostscript runs, grey images and their
// comparison, and DejaVu Sans as a QK font.
#pragma once
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "real_glyphs.h"
#include "scoped_temp_dir.h"
#include "ustral_support.h"

namespace ustral_render {
using namespace ustral_test;

inline std::string run(const std::string& command, int* rc = nullptr) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int s = ::pclose(p);
    if (rc) *rc = s;
  } else if (rc) {
    *rc = -1;
  }
  return out;
}

// A grey image (0 black .. 255 white), row after row from the top.
struct Grey {
  int w = 0, h = 0;
  std::vector<unsigned char> v;
  bool ink(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && v[static_cast<std::size_t>(y * w + x)] < 128; }
};
inline Grey read_pgm(const std::string& path) {
  Grey g;
  const std::string s = read_file(path);
  std::istringstream in(s);
  std::string magic;
  int maxval = 0;
  // Header fields, skipping comment lines.
  auto field = [&](auto& v) {
    for (;;) {
      in >> std::ws;
      if (in.peek() != '#') break;
      std::string comment;
      std::getline(in, comment);
    }
    in >> v;
  };
  field(magic);
  field(g.w);
  field(g.h);
  field(maxval);
  in.get();
  if (magic != "P5" || g.w <= 0 || g.h <= 0) return Grey();
  const auto at = static_cast<std::size_t>(in.tellg());
  g.v.assign(s.begin() + static_cast<std::ptrdiff_t>(at), s.end());
  if (g.v.size() < static_cast<std::size_t>(g.w * g.h)) return Grey();
  return g;
}
inline Grey gs_render(const std::string& eps, int dpi, const std::string& out) {
  run("gs -q -dSAFER -dNOPAUSE -dBATCH -dEPSCrop -sDEVICE=pgmraw -r" + std::to_string(dpi) +
      " -sOutputFile=" + out + " " + eps + " 2>&1");
  return read_pgm(out);
}

// Ink extents of an image: first and last column and row.
inline bool extents(const Grey& g, int& x0, int& y0, int& x1, int& y1) {
  x0 = g.w, y0 = g.h, x1 = -1, y1 = -1;
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x)
      if (g.ink(x, y)) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  return x1 >= 0;
}

// Pixels where the two images differ, aligned at their ink extents, that lie more than
// `reach` pixels away from the outline of the reference.
inline int far_differences(const Grey& ref, const Grey& got, int reach) {
  int rx0, ry0, rx1, ry1, gx0, gy0, gx1, gy1;
  const bool r = extents(ref, rx0, ry0, rx1, ry1), g = extents(got, gx0, gy0, gx1, gy1);
  if (!r || !g) return r == g ? 0 : 1 << 20;
  auto near_edge = [&](int x, int y) {
    const bool v = ref.ink(x, y);
    for (int j = -reach; j <= reach; ++j)
      for (int i = -reach; i <= reach; ++i)
        if (ref.ink(x + i, y + j) != v) return true;
    return false;
  };
  // The best of the placements around the one that aligns the ink extents (the two
  // images are cropped differently).
  int best = 1 << 20;
  for (int oy = -1; oy <= 1; ++oy)
    for (int ox = -1; ox <= 1; ++ox) {
      const int dx = gx0 - rx0 + ox, dy = gy0 - ry0 + oy;
      int far = 0;
      for (int y = ry0 - 3; y <= ry1 + 3; ++y)
        for (int x = rx0 - 3; x <= rx1 + 3; ++x)
          if (ref.ink(x, y) != got.ink(x + dx, y + dy) && !near_edge(x, y)) ++far;
      best = std::min(best, far);
    }
  return best;
}

// DejaVu Sans as a QK font (glyph index = character number), in font units.
inline const std::string& dejavu_font(const ScopedTempDir& dir) {
  static std::string path;
  static std::unique_ptr<ScopedTempDir> keep;
  if (!path.empty()) return path;
  keep = std::make_unique<ScopedTempDir>();
  path = *keep / "dejavu.qk";
  std::vector<std::pair<int, Glyph>> glyphs;
  for (const auto& r : real_glyphs::dejavu_sans()) {
    if (r.n() == 0) continue;
    Glyph g;
    g.k = r.kinds;
    g.x = r.x;
    g.y = r.y;
    g.header(r.index, static_cast<float>(r.lsb), 0);
    g.h[8] = static_cast<float>(r.advance);
    glyphs.push_back({r.index, g});
  }
  write_font(path, glyphs);
  (void)dir;
  return path;
}

inline std::vector<int> glyph_numbers() {
  std::vector<int> out;
  for (const auto& r : real_glyphs::dejavu_sans())
    if (r.n() > 0) out.push_back(r.index);
  return out;
}
inline int glyph_of(const std::string& name) {
  for (const auto& r : real_glyphs::dejavu_sans())
    if (r.name == name) return r.index;
  return -1;
}

}  // namespace ustral_render
