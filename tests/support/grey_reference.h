// Grey bitmaps of real-font glyphs beside FreeType's rendering of the same outlines.
//
// A QK glyph of real_glyphs.h (font units) is scaled to the bitmap's em of 14999 units
// and rendered by OutlineToGreyBitmap at w pixels per em; FreeType renders the font's
// own outline of that glyph at w pixels per em, without hinting, placed on the same
// pixel grid and by the same even-odd rule: our pixel row r covers y from (r - k) to (r - k + 1) pixels (baseline offset
// 4k - 1), our pixel column p starts at the glyph's left extent (truncated).
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "grey_bitmap.h"
#include "real_glyphs.h"

namespace grey_reference {

constexpr float kEm = 14999.0f;

// The work buffers of OutlineToGreyBitmap for glyphs of up to `points` points.
struct Work {
  std::vector<float> header = std::vector<float>(17, 0.0f);
  std::vector<std::int16_t> area;
  std::vector<short> kinds;
  std::vector<float> x, y, pc, ps, pg, pc0, ps0, pds, sx, sy;
  std::vector<std::uint8_t> pixels, bits;
  std::vector<std::int16_t> crossings = std::vector<std::int16_t>(100000);
  std::vector<std::int16_t> parity = std::vector<std::int16_t>(15002);
  std::vector<std::int32_t> index = std::vector<std::int32_t>(15002);
  std::uint8_t r[16], g[16], b[16];
  int n = 0, width = 0, height = 0;
};

// Our bitmap of a glyph (coordinates already in the 14999-unit em).
struct Ours {
  int width = 0, height = 0, k = 0;  // k: pixel rows below the base line
  float x0 = 0;                      // left edge of pixel column 0, em units
  std::vector<std::uint8_t> levels;  // row after row from the bottom
};

inline void Prepare(Work& w, const std::vector<short>& kinds, const std::vector<float>& x,
                    const std::vector<float>& y) {
  w.n = static_cast<int>(kinds.size());
  w.kinds = kinds;
  w.x = x;
  w.y = y;
  const std::size_t room = static_cast<std::size_t>(w.n) + 4;
  for (auto* v : {&w.pc, &w.ps, &w.pg, &w.pc0, &w.ps0, &w.pds, &w.sx, &w.sy})
    if (v->size() < room) v->resize(room);
  if (w.area.size() < 2 + 6 * room) w.area.resize(2 + 6 * room);
  std::fill(w.header.begin(), w.header.end(), 0.0f);
  w.header[7] = float(w.n);
}

// Runs the bitmap; pixel and bit buffers sized for the request.
inline void Render(Work& w, int perEm, int height, int baseline) {
  w.width = perEm;
  w.height = height;
  const std::size_t cells = static_cast<std::size_t>(15008) * 4 * height / 8 + 16;
  if (w.bits.size() < cells) w.bits.resize(cells);
  const std::size_t px = static_cast<std::size_t>(15008 / 4) * height + 16;
  if (w.pixels.size() < px) w.pixels.resize(px);
  OutlineToGreyBitmap(w.header.data(), w.area.data(), w.n, w.kinds.data(), w.x.data(), w.y.data(), nullptr,
                      w.width, w.height, w.pixels.data(), w.pc.data(), w.ps.data(), w.pg.data(), w.pc0.data(),
                      w.ps0.data(), w.pds.data(), w.bits.data(), w.crossings.data(), w.parity.data(),
                      w.index.data(), w.sx.data(), w.sy.data(), w.r, w.g, w.b, baseline, nullptr);
}

// The glyph scaled to the 14999-unit em of a font with the given units per em.
inline void Scaled(const real_glyphs::Glyph& g, int upem, std::vector<float>& x, std::vector<float>& y) {
  const float s = kEm / float(upem);
  x.resize(g.x.size());
  y.resize(g.y.size());
  for (std::size_t i = 0; i < g.x.size(); ++i) {
    x[i] = g.x[i] * s;
    y[i] = g.y[i] * s;
  }
}

// Our grey bitmap of the glyph at perEm pixels per em with room for its descent.
inline Ours OurBitmap(Work& w, const real_glyphs::Glyph& g, int upem, int perEm) {
  Ours o;
  std::vector<float> x, y;
  Scaled(g, upem, x, y);
  if (x.empty()) return o;
  const float px = kEm / float(perEm);
  const float ymin = *std::min_element(y.begin(), y.end());
  const float ymax = *std::max_element(y.begin(), y.end());
  o.k = ymin < 0 ? static_cast<int>(std::ceil(-ymin / px)) + 1 : 1;
  const int height = static_cast<int>(std::ceil(ymax / px)) + o.k + 2;
  o.x0 = std::trunc(*std::min_element(x.begin(), x.end()));
  Prepare(w, g.kinds, x, y);
  Render(w, perEm, height, 4 * o.k - 1);
  o.width = w.width;
  o.height = w.height;
  o.levels.assign(w.pixels.begin(), w.pixels.begin() + static_cast<std::ptrdiff_t>(o.width) * o.height);
  return o;
}

// FreeType's coverage (0 .. 255) of the same glyph on the same grid, shifted by dx
// pixels: row after row from the bottom, width x height.
struct FreeTypeGlyphs {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  explicit FreeTypeGlyphs(const char* path) {
    if (FT_Init_FreeType(&lib)) lib = nullptr;
    else if (FT_New_Face(lib, path, 0, &face)) face = nullptr;
  }
  ~FreeTypeGlyphs() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
  FreeTypeGlyphs(const FreeTypeGlyphs&) = delete;
  FreeTypeGlyphs& operator=(const FreeTypeGlyphs&) = delete;
  bool ok() const { return face != nullptr; }
  int upem() const { return face ? face->units_per_EM : 0; }

  // Loads the glyph's outline in font units and moves it onto the pixel grid of a
  // bitmap at perEm pixels per em: x0 (em units) to 0, the base line k pixels up,
  // shifted by dx pixels. The caller frees the outline with FT_Outline_Done.
  bool Outline(int glyph, int perEm, float x0, int k, int dx, FT_Outline& out) {
    if (!face || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
      return false;
    const FT_Outline& src = face->glyph->outline;
    if (FT_Outline_New(lib, src.n_points, src.n_contours, &out)) return false;
    FT_Outline_Copy(&src, &out);
    // The bitmap fills by the even-odd rule (overlapping contours cancel): so must FreeType.
    out.flags |= FT_OUTLINE_EVEN_ODD_FILL;
    const double scale = 64.0 * perEm / double(upem());  // 26.6 pixels a font unit
    FT_Matrix m;
    m.xx = static_cast<FT_Fixed>(std::lround(scale * 65536.0));
    m.yy = m.xx;
    m.xy = m.yx = 0;
    FT_Outline_Transform(&out, &m);
    const double x0px = x0 * perEm / kEm;
    FT_Outline_Translate(&out, static_cast<FT_Pos>(std::lround((dx - x0px) * 64.0)), k * 64);
    return true;
  }

  std::vector<std::uint8_t> Coverage(FT_Outline& outline, int width, int height) {
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(width) * height, 0);
    FT_Bitmap bm;
    std::memset(&bm, 0, sizeof bm);
    bm.rows = static_cast<unsigned>(height);
    bm.width = static_cast<unsigned>(width);
    bm.pitch = width;
    bm.buffer = buf.data();
    bm.pixel_mode = FT_PIXEL_MODE_GRAY;
    bm.num_grays = 256;
    FT_Outline_Get_Bitmap(lib, &outline, &bm);
    // FreeType's rows run from the top: turn them to run from the bottom.
    std::vector<std::uint8_t> up(buf.size());
    for (int r = 0; r < height; ++r)
      std::memcpy(&up[static_cast<std::size_t>(r) * width], &buf[static_cast<std::size_t>(height - 1 - r) * width],
                  static_cast<std::size_t>(width));
    return up;
  }
};

// Agreement of our levels with FreeType's coverage.
struct Agreement {
  long inner = 0;        // pixels whose 3 x 3 neighbourhood FreeType sees wholly in or out
  long innerBad = 0;     // of those, differing by more than one level
  long edge = 0;         // the other pixels
  double edgeDiff = 0;   // sum of their level differences
};

inline Agreement Compare(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& ft, int width,
                         int height) {
  Agreement a;
  auto at = [&](int x, int y) { return ft[static_cast<std::size_t>(y) * width + x]; };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool uniform = true;
      const int v = at(x, y);
      if (v != 0 && v != 255) uniform = false;
      for (int dy = -1; dy <= 1 && uniform; ++dy)
        for (int dx = -1; dx <= 1 && uniform; ++dx) {
          const int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= width || yy >= height) continue;
          if (at(xx, yy) != v) uniform = false;
        }
      const double level = v * 15.0 / 255.0;
      const double diff = std::fabs(ours[static_cast<std::size_t>(y) * width + x] - level);
      if (uniform) {
        ++a.inner;
        if (diff > 1.0) ++a.innerBad;
      } else {
        ++a.edge;
        a.edgeDiff += diff;
      }
    }
  }
  return a;
}

}  // namespace grey_reference
