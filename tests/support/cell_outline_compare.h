// A font view's cell against FreeType: the outline pixels a cell painted (dark grey,
// the red number left out) against the edge of FreeType's unhinted rendering of the
// same glyph at the same size and place.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "raster_dc.h"

namespace cell_compare {

struct Face {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  explicit Face(const std::string& path) {
    if (FT_Init_FreeType(&lib) == 0 && FT_New_Face(lib, path.c_str(), 0, &face) != 0) face = nullptr;
  }
  ~Face() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
};

// Where a cell is in the painted picture, in device pixels: its client area (left, top,
// w, h), the separator's rows (left out), the glyph's origin (x 0 of the em as drawn,
// the base line) and FreeType's size for the em.
struct CellPlace {
  int left = 0, top = 0, w = 0, h = 0, sepTop = 0, sepBottom = 0;
  double devX = 0, devY = 0;
  int ppem = 0;
  int near = 3;  // the distance in device pixels that counts as on the edge
  bool iou = false;  // also the intersection over union (slower)
};

struct Agreement {
  bool rendered = false;  // FreeType rendered the glyph
  int ink = 0, inkOnEdge = 0, edge = 0, edgeCovered = 0;
  // Intersection over union of our outline and FreeType's edge, each widened by the
  // near distance.
  double iou = 0;
  // Centres of our outline and of the edge (for a trace).
  double ourX = 0, ourY = 0, edgeX = 0, edgeY = 0;
};

inline Agreement Compare(const CRasterDC& dc, const CellPlace& p, FT_Face face, FT_UInt index) {
  Agreement a;
  const int w = p.w, h = p.h, left = p.left, top = p.top;
  if (w <= 0 || h <= 0) return a;
  auto skipped = [&](int y) { return top + y >= p.sepTop && top + y <= p.sepBottom; };
  // Our outline: the dark grey pixels (the red number left out).
  std::vector<char> ours(static_cast<size_t>(w * h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (skipped(y)) continue;
      const COLORREF c = dc.GetPixel(left + x, top + y);
      const int R = GetRValue(c), G = GetGValue(c), B = GetBValue(c);
      if (G < 128 && std::abs(R - G) < 40 && std::abs(B - G) < 40) ours[static_cast<size_t>(y * w + x)] = 1;
    }
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(p.ppem)) != 0) return a;
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return a;
  const double fx = p.devX - std::floor(p.devX), fy = p.devY - std::floor(p.devY);
  FT_Outline_Translate(&face->glyph->outline, static_cast<FT_Pos>(std::lround(fx * 64)),
                       -static_cast<FT_Pos>(std::lround(fy * 64)));
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return a;
  a.rendered = true;
  const FT_Bitmap& bm = face->glyph->bitmap;
  std::vector<float> cov(static_cast<size_t>(w * h), 0.0f);
  const int bx = static_cast<int>(std::floor(p.devX)) + face->glyph->bitmap_left - left;
  const int byTop = static_cast<int>(std::floor(p.devY)) - face->glyph->bitmap_top - top;
  for (unsigned j = 0; j < bm.rows; ++j)
    for (unsigned i = 0; i < bm.width; ++i) {
      const int x = bx + static_cast<int>(i), y = byTop + static_cast<int>(j);
      if (x >= 0 && y >= 0 && x < w && y < h)
        cov[static_cast<size_t>(y * w + x)] = bm.buffer[j * static_cast<unsigned>(bm.pitch) + i] / 255.0f;
    }
  // FreeType's edge: pixels that are partly covered or border on the other side.
  auto cv = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : cov[static_cast<size_t>(y * w + x)]; };
  std::vector<char> edge(static_cast<size_t>(w * h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float c = cv(x, y);
      const bool in = c >= 0.5f;
      bool e = c > 0.05f && c < 0.95f;
      for (int dy = -1; dy <= 1 && !e; ++dy)
        for (int dx = -1; dx <= 1 && !e; ++dx) e = (cv(x + dx, y + dy) >= 0.5f) != in;
      edge[static_cast<size_t>(y * w + x)] = e;
    }
  auto near = [&](const std::vector<char>& m, int x, int y, int d) {
    for (int dy = -d; dy <= d; ++dy)
      for (int dx = -d; dx <= d; ++dx) {
        const int X = x + dx, Y = y + dy;
        if (X >= 0 && Y >= 0 && X < w && Y < h && m[static_cast<size_t>(Y * w + X)]) return true;
      }
    return false;
  };
  const int d = p.near;
  int both = 0, either = 0;
  double an = 0, en = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (skipped(y)) continue;
      const bool mine = ours[static_cast<size_t>(y * w + x)];
      const bool theirs = edge[static_cast<size_t>(y * w + x)] && cv(x, y) > 0.05f;
      if (mine) {
        ++a.ink;
        if (near(edge, x, y, d)) ++a.inkOnEdge;
        a.ourX += x, a.ourY += y, ++an;
      }
      if (theirs) {
        ++a.edge;
        if (near(ours, x, y, d)) ++a.edgeCovered;
        a.edgeX += x, a.edgeY += y, ++en;
      }
      if (p.iou) {
        const bool wideMine = near(ours, x, y, d), wideTheirs = near(edge, x, y, d);
        both += wideMine && wideTheirs;
        either += wideMine || wideTheirs;
      }
    }
  a.iou = either > 0 ? static_cast<double>(both) / either : 0;
  if (an > 0) a.ourX /= an, a.ourY /= an;
  if (en > 0) a.edgeX /= en, a.edgeY /= en;
  return a;
}

}  // namespace cell_compare
