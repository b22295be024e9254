// The glyph scaler against FreeType: the glyphs of DejaVu Sans, Liberation Sans, lmr10 and
// lmss10 rendered unfitted with dropout control at 12, 40 and 100 px and at the kerning
// request (1000 by 100 px), beside FreeType's unhinted monochrome bitmap. Our outline runs
// from a point of the glyph (a TrueType glyph's x min, a Type 1 glyph's side bearing
// point), so FreeType's outline is moved by as much and both sample the same places. Most
// glyphs match up to the pixels on FreeType's edges (ink boxes within one pixel, every
// differing pixel next to one of the other colour in FreeType's image). Each glyph that
// differs by more is sorted out by having FreeType scan-convert the very polygon that ours
// did, and none may be left unexplained:
// - its outline's sub-pixels: FreeType's image of our polygon is ours, and our polygon and
//   FreeType's outline lie within three of our sub-pixels of each other (a scaled point
//   within one, a chord point of the flattening, truncated, within one more, the chords
//   within half of one off the curve), and half a font unit more (the outline record
//   keeps whole font units). At 12 to 100 px a sub-pixel is an eighth of a
//   pixel, at the kerning request a quarter (the larger size, 1000, sets it), and along the
//   long shallow edges of the stretched glyphs such a move shifts a crossing by pixels;
// - the tie rule and dropout pixels: where FreeType's image of our polygon differs from
//   ours by more than edge pixels, the pixel's sample lies on an edge (our rule gives an
//   intersection on a column boundary to the column on the left of a downward edge and on
//   the right of an upward one, so with the fonts' contour direction such a sample is
//   outside; FreeType's is inside), or the pixel is a dropout pixel: ours (its sample
//   outside the polygon, an edge within a pixel of it; our rule lights the tips of strokes
//   thinner than a pixel and tiny dots, which FreeType's leaves out as stubs) or
//   FreeType's.
// The test also holds the share of glyphs that differ by more than edge pixels. The test
// command samples the larger fonts; KORRIN_FULL_FONTS=1 takes every glyph, and
// KORRIN_RENDER_DEBUG=1 names every differing glyph with its cause.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "font_source.h"
#include "qi_file.h"
#include "qi_glyphs.h"
#include "real_glyphs.h"
#include "glyph_scaler.h"
#include "type1_font.h"

namespace {
const char* kDejaVuPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Case {
  const char* font;
  int x, y;
  std::uint16_t flags;
  int percent = 3;  // the share of glyphs that may still differ by more than edge pixels
};

std::string Name(const testing::TestParamInfo<Case>& i) {
  std::string f = i.param.font;
  f = f.substr(f.rfind('/') + 1);
  f = f.substr(0, f.find('.'));
  for (char& c : f)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return f + "_" + std::to_string(i.param.x) + "x" + std::to_string(i.param.y);
}

// A set of (x, y) pixel indices, y up: the list in the order added (each pixel once) and a
// dense grid over its box for the lookups; the glyphs at the kerning request hold tens of
// thousands of pixels each.
class Pixels {
 public:
  void emplace(int x, int y) {
    list_.emplace_back(x, y);
    grid_.clear();
  }
  bool empty() const { return list_.empty(); }
  std::size_t size() const { return list_.size(); }
  auto begin() const { return list_.begin(); }
  auto end() const { return list_.end(); }
  void swap(Pixels& o) {
    list_.swap(o.list_);
    grid_.swap(o.grid_);
    std::swap(x0_, o.x0_), std::swap(y0_, o.y0_), std::swap(w_, o.w_), std::swap(h_, o.h_);
  }
  // Drops repeated pixels and builds the grid; call once all pixels are in.
  void finish() {
    if (list_.empty()) return;
    int x1 = list_[0].first, y1 = list_[0].second;
    x0_ = x1, y0_ = y1;
    for (auto q : list_) x0_ = std::min(x0_, q.first), y0_ = std::min(y0_, q.second), x1 = std::max(x1, q.first), y1 = std::max(y1, q.second);
    w_ = x1 - x0_ + 1, h_ = y1 - y0_ + 1;
    grid_.assign(static_cast<std::size_t>(w_) * h_, 0);
    std::vector<std::pair<int, int>> unique;
    unique.reserve(list_.size());
    for (auto q : list_) {
      unsigned char& cell = grid_[static_cast<std::size_t>(q.second - y0_) * w_ + (q.first - x0_)];
      if (!cell) cell = 1, unique.push_back(q);
    }
    list_.swap(unique);
  }
  int count(std::pair<int, int> q) const {
    if (list_.empty()) return 0;
    const int x = q.first - x0_, y = q.second - y0_;
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return grid_[static_cast<std::size_t>(y) * w_ + x];
  }

 private:
  std::vector<std::pair<int, int>> list_;
  std::vector<unsigned char> grid_;
  int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
};

// Our outline's x runs from x min (TrueType glyphs are moved to x min 0) or from the side
// bearing point (Type 1): columns are moved by that many font units, scaled.
Pixels Ours(const GlyphImage& im, int x_size, long origin_units) {
  Pixels p;
  const long scaled = origin_units * x_size;
  const int bearing = static_cast<int>(scaled >= 0 ? (scaled + im.units_per_em[0] / 2) / im.units_per_em[0]
                                                   : -((-scaled + im.units_per_em[0] / 2) / im.units_per_em[0]));
  for (int r = 1; r <= im.row_count; ++r) {
    const std::int16_t* v = im.runs + im.row_offsets[r - 1];
    for (int i = 0; v[i] != 32000 && v[i + 1] != 32000; i += 2)
      for (int c = v[i]; c < v[i + 1]; ++c) p.emplace(c + im.first_column - 2 + bearing, im.bottom_row - r);
  }
  p.finish();
  return p;
}

Pixels Theirs(FT_GlyphSlot g) {
  Pixels p;
  const FT_Bitmap& b = g->bitmap;
  for (unsigned v = 0; v < b.rows; ++v)
    for (unsigned u = 0; u < b.width; ++u)
      if (b.buffer[v * b.pitch + (u >> 3)] & (0x80 >> (u & 7))) p.emplace(g->bitmap_left + static_cast<int>(u), g->bitmap_top - 1 - static_cast<int>(v));
  p.finish();
  return p;
}

// The x min of a TrueType glyph in font units, as our loader takes it to move the glyph to
// x min 0: a simple glyph's from its header ('glyf' read through FreeType), a composite's
// from its points. The header's box need not hold every control point: Liberation Sans
// uni25D5 has a curve out to an off-curve point at (0, 0) and back, left of its header's
// x min 178, and the box of the points would put its image 3.5 pixels off.
long XMin(FT_Face face, FT_UInt gid) {
  auto read = [&](FT_ULong tag, FT_Long at, FT_ULong n, unsigned char* out) {
    FT_ULong length = n;
    return FT_Load_Sfnt_Table(face, tag, at, out, &length) == 0;
  };
  unsigned char head[2], loca[8], glyf[4];
  if (read(FT_MAKE_TAG('h', 'e', 'a', 'd'), 50, 2, head)) {
    const bool wide = (head[0] << 8 | head[1]) != 0;
    if (read(FT_MAKE_TAG('l', 'o', 'c', 'a'), static_cast<FT_Long>(gid) * (wide ? 4 : 2), wide ? 8 : 4, loca)) {
      const unsigned long at = wide ? (static_cast<unsigned long>(loca[0]) << 24 | loca[1] << 16 | loca[2] << 8 | loca[3])
                                    : 2ul * (loca[0] << 8 | loca[1]);
      const unsigned long to = wide ? (static_cast<unsigned long>(loca[4]) << 24 | loca[5] << 16 | loca[6] << 8 | loca[7])
                                    : 2ul * (loca[2] << 8 | loca[3]);
      if (to == at) return 0;
      if (to > at + 10 && read(FT_MAKE_TAG('g', 'l', 'y', 'f'), static_cast<FT_Long>(at), 4, glyf) &&
          static_cast<std::int16_t>(glyf[0] << 8 | glyf[1]) >= 0)
        return static_cast<std::int16_t>(glyf[2] << 8 | glyf[3]);
    }
  }
  if (FT_Load_Glyph(face, gid, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0 || !face->glyph->outline.n_points) return 0;
  FT_BBox box;
  FT_Outline_Get_CBox(&face->glyph->outline, &box);
  return box.xMin;
}

// FreeType's unhinted monochrome bitmap of a glyph. Our outline's x runs from a point of
// the glyph (a TrueType glyph's x min, a Type 1 glyph's side bearing point), so FreeType's
// outline is moved by that many font units too, and both sample the same places; the
// pixels are then moved back into the glyph's own pixel grid by whole pixels.
bool FreeTypeGlyph(FT_Face face, FT_UInt gid, long origin_units, Pixels* out) {
  if (FT_Load_Glyph(face, gid, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return false;
  if (origin_units && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
    FT_Outline_Translate(&face->glyph->outline, -FT_MulFix(origin_units, face->size->metrics.x_scale), 0);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) return false;
  *out = Theirs(face->glyph);
  if (origin_units) {
    const long scaled = origin_units * face->size->metrics.x_ppem;
    const int upem = face->units_per_EM;
    const int shift = static_cast<int>(scaled >= 0 ? (scaled + upem / 2) / upem : -((-scaled + upem / 2) / upem));
    Pixels moved;
    for (auto q : *out) moved.emplace(q.first + shift, q.second);
    moved.finish();
    out->swap(moved);
  }
  return true;
}

// Our image in the raster's own pixels: column c of row r is (c, -r).
Pixels OursRaw(const GlyphImage& im) {
  Pixels p;
  for (int r = 1; r <= im.row_count; ++r) {
    const std::int16_t* v = im.runs + im.row_offsets[r - 1];
    for (int i = 0; v[i] != 32000 && v[i + 1] != 32000; i += 2)
      for (int c = v[i]; c < v[i + 1]; ++c) p.emplace(c, -r);
  }
  p.finish();
  return p;
}

// FreeType's monochrome bitmap of the polygon that our scan converted (returned flattened,
// in placement coordinates: y down, out_one sub-pixels a pixel). Our scan samples column c
// of row r at x = (c + 1) pixels, y = r pixels, so the polygon is moved by half a pixel to
// put those samples on FreeType's pixel centres: our pixel (c, r) is FreeType's (c, -r).
// flags are FreeType's outline flags (its dropout modes).
Pixels FreeTypeOfPolygon(FT_Library lib, const GlyphRequest& r, int flags) {
  Pixels p;
  const int n = r.out_points, contours = r.out_contours;
  if (n < 2 || contours < 1 || !r.out_one_x || !r.out_one_y) return p;
  const int fx = 64 / r.out_one_x, fy = 64 / r.out_one_y;
  std::vector<FT_Vector> points(static_cast<std::size_t>(n));
  std::vector<char> tags(static_cast<std::size_t>(n), FT_CURVE_TAG_ON);
  std::vector<short> ends(r.out_contour_ends, r.out_contour_ends + contours);
  for (int i = 0; i < n; ++i) points[i].x = r.out_x[i] * fx - 32, points[i].y = 32 - r.out_y[i] * fy;
  FT_Outline o{};
  o.n_points = static_cast<short>(n), o.n_contours = static_cast<short>(contours);
  o.points = points.data(), o.tags = tags.data(), o.contours = ends.data();
  // High precision: in FreeType's usual 64ths of a pixel its crossings on edges of slope
  // 1:50 and flatter move by whole pixels.
  o.flags = flags | FT_OUTLINE_HIGH_PRECISION;
  FT_BBox box;
  FT_Outline_Get_CBox(&o, &box);
  const long x0 = (box.xMin >> 6) - 1, y0 = (box.yMin >> 6) - 1, x1 = (box.xMax >> 6) + 2, y1 = (box.yMax >> 6) + 2;
  FT_Outline_Translate(&o, -x0 * 64, -y0 * 64);
  FT_Bitmap b{};
  b.rows = static_cast<unsigned>(y1 - y0), b.width = static_cast<unsigned>(x1 - x0);
  b.pitch = static_cast<int>((b.width + 7) / 8);
  std::vector<unsigned char> bits(static_cast<std::size_t>(b.pitch) * b.rows, 0);
  b.buffer = bits.data();
  b.pixel_mode = FT_PIXEL_MODE_MONO;
  b.num_grays = 2;
  if (FT_Outline_Get_Bitmap(lib, &o, &b) != 0) return p;
  for (unsigned v = 0; v < b.rows; ++v)
    for (unsigned u = 0; u < b.width; ++u)
      if (bits[v * b.pitch + (u >> 3)] & (0x80 >> (u & 7)))
        p.emplace(static_cast<int>(x0 + u), static_cast<int>(y1 - 1 - static_cast<long>(v)));
  p.finish();
  return p;
}

bool Touches(const Pixels& ft, std::pair<int, int> q, bool want_set) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if ((dx || dy) && (ft.count({q.first + dx, q.second + dy}) != 0) == want_set) return true;
  return false;
}

// Why ours differs from FreeType's more than on edge pixels (empty when it does not).
std::string Compare(const Pixels& ours, const Pixels& ft) {
  if (ft.empty() && ours.empty()) return "";
  auto box = [](const Pixels& p, int k) {
    int lo = 1 << 30, hi = -(1 << 30);
    for (auto q : p) lo = std::min(lo, k ? q.second : q.first), hi = std::max(hi, k ? q.second : q.first);
    return std::make_pair(lo, hi);
  };
  if (ft.empty() != ours.empty()) return (ft.empty() ? ours : ft).size() > 4 ? "one image is empty" : "";
  for (int k = 0; k < 2; ++k) {
    const auto a = box(ours, k), b = box(ft, k);
    if (std::abs(a.first - b.first) > 1 || std::abs(a.second - b.second) > 1)
      return std::string("ink box ") + (k ? "y " : "x ") + std::to_string(a.first) + ".." + std::to_string(a.second) +
             " against " + std::to_string(b.first) + ".." + std::to_string(b.second);
  }
  for (auto q : ours)
    if (!ft.count(q) && !Touches(ft, q, true)) return "extra pixel " + std::to_string(q.first) + "," + std::to_string(q.second);
  for (auto q : ft)
    if (!ours.count(q) && !Touches(ft, q, false)) return "missing pixel " + std::to_string(q.first) + "," + std::to_string(q.second);
  return "";
}

// QI typefaces that the QI library writes from the DejaVu Sans QK glyphs render like the
// TTF: their QK curves become arcs before flattening (at most 2 % of the glyphs differ by
// more than edge pixels; 1.5 % at 12 px, where the arcs part most from the quadratics).
// Writes every step-th DejaVu Sans QK glyph (of three points or more) into a QI typeface
// at path; returns the (character number, glyph index) pairs written.
std::vector<std::pair<long, int>> WriteDejaVuQi(const std::string& path, std::size_t step) {
  std::vector<std::pair<long, int>> written;
  std::string error;
  const auto& glyphs = real_glyphs::dejavu_sans(&error);
  EXPECT_FALSE(glyphs.empty()) << error;
  QI_FILE* file = nullptr;
  int st = -1;
  qifile_command(qi::kCreate, file, path.c_str(), 0, st);
  EXPECT_EQ(st, 0);
  if (st) return written;
  file->metrics.em_size = 2048;
  for (std::size_t i = 0; i < glyphs.size(); i += step) {
    const auto& g = glyphs[i];
    if (g.n() < 3) continue;
    qitest::Glyph q;
    for (int k = 0; k < g.n(); ++k) q.Add(g.kinds[k], g.x[k], g.y[k]);
    q.Finish(static_cast<float>(g.advance), static_cast<float>(g.lsb));
    long number = static_cast<long>(written.size()) + 32;
    qifile_char_op(qi::kWrite, file, number, q.h, q.area.data(), static_cast<int>(q.area.size()), q.kinds.data(), q.x.data(),
                   q.y.data(), q.Points(), st);
    if (st == 0) written.emplace_back(number, g.index);
  }
  qifile_command(qi::kSave, file, nullptr, 0, st);
  EXPECT_EQ(st, 0);
  qifile_command(qi::kClose, file, nullptr, 0, st);
  return written;
}

// The QI typeface of every step-th DejaVu Sans glyph in a temporary folder, opened.
struct DejaVuQi {
  qitest::TempDir dir;
  std::vector<std::pair<long, int>> written;
  FontSource s;
  bool opened = false;
  explicit DejaVuQi(std::size_t step) {
    const std::string path = dir / "dejavu.qi";
    written = WriteDejaVuQi(path, step);
    opened = !written.empty() && open_font_source(path.c_str(), 1, &s) == 0;
  }
  ~DejaVuQi() {
    if (opened) close_font_source(&s);
  }
};

// With a hint parameter, the y edge groups of a fitted QI glyph get edges at the first
// three zones where they lack them; without one, the groups stay as loaded.
TEST(RenderQi, AHintParameterGivesTheZonesEdges) {
  DejaVuQi q(50);
  ASSERT_TRUE(q.opened);
  FontSource& s = q.s;
  const auto& written = q.written;
  std::vector<unsigned char> buffer(256000);
  int grown = 0;
  for (auto [number, gid] : written) {
    int counts[2] = {0, 0};
    for (int param : {0, 10}) {
      GlyphRequest r;
      r.x_size = r.y_size = 20;
      r.flags = kFitX | kFitY;
      r.hint_param_y = static_cast<std::int16_t>(param);
      std::uint32_t needed = 0;
      GlyphImage* im = nullptr;
      ASSERT_EQ(render_glyph(&s, static_cast<int>(number), &r, buffer.data(), buffer.size(), &needed, nullptr, 0, &im), 0)
          << number;
      const auto* o = reinterpret_cast<const GlyphOutline*>(buffer.data());
      for (int g = 0; g < o->group_count; ++g) counts[param ? 1 : 0] += o->y.groups[g].count;
    }
    EXPECT_GE(counts[1], counts[0]) << number;
    grown += counts[1] > counts[0];
  }
  EXPECT_GT(grown, 0);
  close_font_source(&s);
}

TEST(RenderQi, DejaVuQkGlyphsAgainstTheTtf) {
  DejaVuQi q(5);
  ASSERT_TRUE(q.opened);
  FontSource& s = q.s;
  const auto& written = q.written;
  ASSERT_EQ(s.metric[0], 2048);
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(lib, kDejaVuPath, 0, &face), 0);
  std::vector<unsigned char> buffer(256000);
  for (int size : {12, 40, 100}) {
    SCOPED_TRACE(size);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(size), static_cast<FT_UInt>(size)), 0);
    int failures = 0, rendered = 0;
    std::string first;
    for (auto [number, gid] : written) {
      Pixels ft;
      const long x_min = XMin(face, static_cast<FT_UInt>(gid));
      if (!FreeTypeGlyph(face, static_cast<FT_UInt>(gid), x_min, &ft)) continue;
      GlyphRequest r;
      r.x_size = r.y_size = static_cast<std::int16_t>(size);
      r.dropout = 1;
      std::uint32_t needed = 0;
      GlyphImage* im = nullptr;
      ASSERT_EQ(render_glyph(&s, static_cast<int>(number), &r, buffer.data(), buffer.size(), &needed, nullptr, 0, &im), 0)
          << number;
      ++rendered;
      const std::string why = Compare(Ours(*im, size, x_min), ft);
      if (!why.empty() && !failures++) first = "glyph " + std::to_string(gid) + ": " + why;
    }
    if (std::getenv("KORRIN_RENDER_DEBUG")) std::printf("%d px: %d of %d differ\n", size, failures, rendered);
    EXPECT_LE(failures * 100, rendered * 2) << first << " (" << failures << " of " << rendered << ")";
    EXPECT_GT(rendered, 500);
  }
  close_font_source(&s);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

// Renders a glyph into the buffer, growing it to the needed size when it is too small.
int Render(FontSource* s, int glyph, GlyphRequest* r, std::vector<unsigned char>* buffer, GlyphImage** im) {
  std::uint32_t needed = 0;
  int st = render_glyph(s, glyph, r, buffer->data(), buffer->size(), &needed, nullptr, 0, im);
  if (st == 5000) {
    std::vector<unsigned char> bigger(needed);
    st = render_glyph(s, glyph, r, bigger.data(), bigger.size(), &needed, nullptr, 0, im);
    EXPECT_EQ(st, 0) << "glyph " << glyph << ": the needed size " << needed << " did not do";
    buffer->swap(bigger);
  }
  return st;
}

// Why a glyph's image differs from FreeType's by more than edge pixels.
enum class Cause { kNone, kPrecision, kTieOrDropout, kFault };
const char* kCauseNames[] = {"none", "precision", "tie or dropout", "fault"};

// Whether the sample of our pixel (c, -r), at x = (c + 1) pixels and y = r pixels, lies
// exactly on an edge of the returned polygon: there our rule (an intersection on a column
// boundary goes left for downward edges, right for upward ones) and FreeType's (a centre
// on an edge is inside) part.
// The differing pixels of a and b that are not edge pixels of b.
std::vector<std::pair<int, int>> Inner(const Pixels& a, const Pixels& b) {
  std::vector<std::pair<int, int>> out;
  for (auto q : a)
    if (!b.count(q) && !Touches(b, q, true)) out.push_back(q);
  for (auto q : b)
    if (!a.count(q) && !Touches(b, q, false)) out.push_back(q);
  return out;
}

// Whether an edge of the returned polygon meets the rectangle of the given half sizes in
// sub-pixels around the sample of our pixel (c, -r), at x = (c + 1) pixels and y = r
// pixels.
bool EdgeNear(const GlyphRequest& r, std::pair<int, int> q, double half_x, double half_y) {
  const double X = static_cast<double>(q.first + 1) * r.out_one_x, Y = static_cast<double>(-q.second) * r.out_one_y;
  int start = 0;
  for (int k = 0; k < r.out_contours; ++k) {
    const int end = r.out_contour_ends[k];
    for (int i = start; i <= end && end < r.out_points; ++i) {
      const int j = i < end ? i + 1 : start;
      const double x0 = r.out_x[i] - X, y0 = r.out_y[i] - Y, dx = r.out_x[j] - r.out_x[i], dy = r.out_y[j] - r.out_y[i];
      // Liang-Barsky clipping of the segment to the square.
      double lo = 0, hi = 1;
      bool out = false;
      const double p[4] = {-dx, dx, -dy, dy}, d[4] = {x0 + half_x, half_x - x0, y0 + half_y, half_y - y0};
      for (int e = 0; e < 4 && !out; ++e) {
        if (p[e] == 0) {
          out = d[e] < 0;
        } else {
          const double t = d[e] / p[e];
          if (p[e] < 0) lo = std::max(lo, t);
          else hi = std::min(hi, t);
          out = lo > hi;
        }
      }
      if (!out) return true;
    }
    start = end + 1;
  }
  return false;
}

// A polyline of an outline in 26.6 units, curves cut into 32 chords each.
struct Polyline {
  std::vector<std::vector<std::pair<double, double>>> contours;
  void move(double x, double y) { contours.push_back({{x, y}}); }
  void line(double x, double y) {
    if (contours.empty()) move(x, y);
    else contours.back().push_back({x, y});
  }
};

Polyline FreeTypePolyline(const FT_Outline& o) {
  Polyline p;
  FT_Outline_Funcs f{};
  f.move_to = [](const FT_Vector* to, void* u) {
    static_cast<Polyline*>(u)->move(to->x, to->y);
    return 0;
  };
  f.line_to = [](const FT_Vector* to, void* u) {
    static_cast<Polyline*>(u)->line(to->x, to->y);
    return 0;
  };
  f.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* u) {
    auto* p = static_cast<Polyline*>(u);
    const auto [x0, y0] = p->contours.back().back();
    for (int i = 1; i <= 32; ++i) {
      const double t = i / 32.0, a = (1 - t) * (1 - t), b = 2 * t * (1 - t), d = t * t;
      p->line(a * x0 + b * c->x + d * to->x, a * y0 + b * c->y + d * to->y);
    }
    return 0;
  };
  f.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* u) {
    auto* p = static_cast<Polyline*>(u);
    const auto [x0, y0] = p->contours.back().back();
    for (int i = 1; i <= 32; ++i) {
      const double t = i / 32.0, a = (1 - t) * (1 - t) * (1 - t), b = 3 * t * (1 - t) * (1 - t), c = 3 * t * t * (1 - t),
                   d = t * t * t;
      p->line(a * x0 + b * c1->x + c * c2->x + d * to->x, a * y0 + b * c1->y + c * c2->y + d * to->y);
    }
    return 0;
  };
  FT_Outline_Decompose(const_cast<FT_Outline*>(&o), &f, &p);
  return p;
}

// The largest distance, in 26.6 units, from a point of one polyline to the other (closed)
// polyline, both ways.
double Apart(const Polyline& a, const Polyline& b) {
  auto to = [](const Polyline& p, double x, double y) {
    double best = 1e18;
    for (const auto& c : p.contours)
      for (std::size_t i = 0; i < c.size(); ++i) {
        const auto [x0, y0] = c[i];
        const auto [x1, y1] = c[(i + 1) % c.size()];
        const double dx = x1 - x0, dy = y1 - y0, l = dx * dx + dy * dy;
        const double t = l > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / l, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(x0 + t * dx - x, y0 + t * dy - y));
      }
    return best;
  };
  double worst = 0;
  for (const auto* p : {&a, &b})
    for (const auto& c : p->contours)
      for (auto [x, y] : c) worst = std::max(worst, to(p == &a ? b : a, x, y));
  return worst;
}

// Our returned polygon (placement coordinates) in FreeType's frame of the glyph moved by
// its origin, as Ours() lines up the pixels: our sample x = (c + 1) pixels is FreeType's
// centre of column c + first column - 2, our scan line r its centre of row bottom row - r.
Polyline OurPolyline(const GlyphRequest& r, const GlyphImage& im) {
  Polyline p;
  int start = 0;
  for (int k = 0; k < r.out_contours; ++k) {
    const int end = r.out_contour_ends[k];
    for (int i = start; i <= end && end < r.out_points; ++i) {
      const double x = (static_cast<double>(r.out_x[i]) / r.out_one_x + im.first_column - 2.5) * 64;
      const double y = (im.bottom_row - static_cast<double>(r.out_y[i]) / r.out_one_y + 0.5) * 64;
      if (i == start) p.move(x, y);
      else p.line(x, y);
    }
    start = end + 1;
  }
  return p;
}

// Sorts out a glyph whose image differs from FreeType's: FreeType scan-converts the very
// polygon that ours did. When its image of our polygon matches ours up to its edges, the
// scan conversion agrees and the difference lies in the outline: its points rounded to
// our sub-pixels. Otherwise the two must agree without dropout control, and the pixels
// where they differ with it must be dropout pixels, ours or FreeType's.
Cause WhyItDiffers(FT_Library lib, FT_Face face, FT_UInt gid, long origin, FontSource* s, int glyph, GlyphRequest r,
                   std::vector<unsigned char>* buffer) {
  r.flags = static_cast<std::uint16_t>(r.flags | kReturnFlattened | kPlacementCoordinates);
  GlyphImage* im = nullptr;
  if (Render(s, glyph, &r, buffer, &im) != 0) return Cause::kFault;
  const Pixels on = OursRaw(*im);
  const Pixels ft_on = FreeTypeOfPolygon(lib, r, 0);
  const bool debug = std::getenv("KORRIN_RENDER_DEBUG") != nullptr;
  const std::string raster = Compare(on, ft_on);
  if (const char* gid = std::getenv("KORRIN_RENDER_GRID"); gid && std::atoi(gid) == glyph) {
    // o: both, #: ours only, +: FreeType's only
    int x0 = 1 << 20, x1 = -x0, y0 = x0, y1 = -x0;
    for (const Pixels* p : {&on, &ft_on})
      for (auto q : *p) x0 = std::min(x0, q.first), x1 = std::max(x1, q.first), y0 = std::min(y0, q.second), y1 = std::max(y1, q.second);
    for (int y = y1; y >= y0; --y, std::printf("\n"))
      for (int x = x0; x <= x1; ++x) std::printf("%c", on.count({x, y}) ? (ft_on.count({x, y}) ? 'o' : '#') : ft_on.count({x, y}) ? '+' : '.');
    for (int i = 0; i < r.out_points; ++i) std::printf("%d,%d ", r.out_x[i], r.out_y[i]);
    std::printf("\n");
  }
  if (raster.empty()) {
    // The outline then differs: our polygon lies within a sub-pixel and a half of
    // FreeType's outline (its curves cut finely) everywhere, and FreeType's within as much
    // of ours.
    if (FT_Load_Glyph(face, gid, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return Cause::kFault;
    FT_Outline_Translate(&face->glyph->outline, -FT_MulFix(origin, face->size->metrics.x_scale), 0);
    const double apart = Apart(OurPolyline(r, *im), FreeTypePolyline(face->glyph->outline)) * r.out_one_x / 64.0;
    // The outline record keeps whole font units (a Type 1 fraction is rounded): half a
    // unit more, a sub-pixel at the kerning request (1000 px across 1000 or 2048 units).
    const double half_unit = 0.5 * r.x_size * r.out_one_x / face->units_per_EM;
    if (debug) std::printf("  outlines %.2f sub-pixels apart\n", apart);
    return apart <= 3 + half_unit ? Cause::kPrecision : Cause::kFault;
  }
  const Pixels ft_off = FreeTypeOfPolygon(lib, r, FT_OUTLINE_IGNORE_DROPOUTS);
  if (debug) {
    const Pixels ft_stubs = FreeTypeOfPolygon(lib, r, FT_OUTLINE_INCLUDE_STUBS);
    std::printf("  raster: %s; with stubs: %s\n", raster.c_str(), Compare(on, ft_stubs).c_str());
  }
  // A sample on an edge, or as near to it as FreeType's 64ths of a pixel tell: there our
  // rule (an intersection on a column boundary goes left for downward edges, right for
  // upward ones, so that with the fonts' contour direction a sample on an edge is outside)
  // and FreeType's (a centre on an edge is inside) part.
  auto tie = [&](std::pair<int, int> q) { return EdgeNear(r, q, r.out_one_x / 64.0, r.out_one_y / 64.0); };
  // Every sample inside our polygon is set, unless it is a tie.
  for (auto q : ft_off)
    if (!on.count(q) && !tie(q)) return Cause::kFault;
  // Where the two scan conversions differ by more than edge pixels, the pixel's sample lies
  // on an edge, or it is a dropout pixel: one of ours (its sample outside the polygon, an
  // edge within a pixel of it) or one of FreeType's.
  for (auto q : Inner(on, ft_on)) {
    if (tie(q)) continue;
    const bool ours = on.count(q) && !ft_off.count(q) && EdgeNear(r, q, r.out_one_x, r.out_one_y);
    const bool theirs = ft_on.count(q) && !ft_off.count(q);
    if (!ours && !theirs) return Cause::kFault;
  }
  return Cause::kTieOrDropout;
}

class RenderAgainstFreeType : public testing::TestWithParam<Case> {};

TEST_P(RenderAgainstFreeType, EveryGlyphMatchesUpToItsEdges) {
  const Case c = GetParam();
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(lib, c.font, 0, &face), 0);
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(c.x), static_cast<FT_UInt>(c.y)), 0);
  FontSource s;
  ASSERT_EQ(open_font_source(c.font, 1, &s), 0);
  s.by_charstring_index = 1;
  std::vector<unsigned char> buffer(256000);
  int failures = 0, rendered = 0, causes[4] = {0, 0, 0, 0};
  std::string first_failure, first_fault;
  // Of the large fonts (2000 glyphs and more) the test command's run takes every 21st glyph
  // at the kerning request and every third at 100 px (of the others every 7th at the kerning
  // request); KORRIN_FULL_FONTS=1 takes every glyph.
  const bool large = face->num_glyphs >= 2000;
  const FT_UInt usual = c.x >= 1000 ? (large ? 21 : 7) : c.x >= 100 && large ? 3 : 1;
  const FT_UInt step = static_cast<FT_UInt>(real_glyphs::sample_step(usual));
  for (FT_UInt gid = 0; gid < static_cast<FT_UInt>(face->num_glyphs); gid += step) {
    int glyph = static_cast<int>(gid);
    if (s.kind == kSourceType1) {
      char name[128] = "";
      FT_Get_Glyph_Name(face, gid, name, sizeof name);
      if (find_type1_charstring(s.type1, -1, name, &glyph) != 0) continue;
    }
    GlyphRequest r;
    r.x_size = static_cast<std::int16_t>(c.x);
    r.y_size = static_cast<std::int16_t>(c.y);
    r.flags = c.flags;
    r.dropout = 1;
    GlyphImage* im = nullptr;
    const int st = Render(&s, glyph, &r, &buffer, &im);
    ASSERT_EQ(st, 0) << "glyph " << gid;
    const long origin = s.kind == kSourceTrueType ? XMin(face, gid) : im->fu[1];
    const Pixels ours = Ours(*im, c.x, origin);
    Pixels ft;
    if (!FreeTypeGlyph(face, gid, origin, &ft)) continue;
    ++rendered;
    const std::string why = Compare(ours, ft);
    if (why.empty()) continue;
    const Cause cause = WhyItDiffers(lib, face, gid, origin, &s, glyph, r, &buffer);
    ++causes[static_cast<int>(cause)];
    // KORRIN_RENDER_DEBUG=1 names every differing glyph and prints both pixel sets of the
    // first three (of the glyph KORRIN_RENDER_GID names, if set).
    const bool debug = std::getenv("KORRIN_RENDER_DEBUG") != nullptr;
    const char* only = std::getenv("KORRIN_RENDER_GID");
    if (debug) std::printf("differs: glyph %u (%s): %s\n", gid, kCauseNames[static_cast<int>(cause)], why.c_str());
    if (debug && (only ? std::atoi(only) == static_cast<int>(gid) : failures < 3)) {
      Render(&s, glyph, &r, &buffer, &im);
      std::printf("glyph %u: %s first %d last %d top %d bottom %d rows %d width %d\n", gid, why.c_str(), im->first_column,
                  im->last_column, im->top_row, im->bottom_row, im->row_count, im->width);
      for (const Pixels* set : {&ours, static_cast<const Pixels*>(&ft)}) {
        for (auto q : *set) std::printf("(%d,%d) ", q.first, q.second);
        std::printf("\n");
      }
    }
    if (cause == Cause::kFault && first_fault.empty()) first_fault = "glyph " + std::to_string(gid) + ": " + why;
    if (!failures) first_failure = "glyph " + std::to_string(gid) + ": " + why;
    ++failures;
  }
  if (std::getenv("KORRIN_RENDER_DEBUG"))
    std::printf("%d of %d differ: precision %d, tie or dropout %d, fault %d\n", failures, rendered, causes[1], causes[2], causes[3]);
  EXPECT_LE(failures * 100, rendered * c.percent) << first_failure << " (" << failures << " of " << rendered << ")";
  // None differs for another reason than its outline's sub-pixels, the tie rule or a
  // dropout pixel.
  EXPECT_EQ(causes[static_cast<int>(Cause::kFault)], 0) << first_fault;
  EXPECT_GT(rendered, 100);
  close_font_source(&s);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kLiberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const char* kLmr = "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb";
const char* kLmss = "/usr/share/texmf/fonts/type1/public/lm/lmss10.pfb";

INSTANTIATE_TEST_SUITE_P(Fonts, RenderAgainstFreeType,
                         testing::Values(Case{kDejaVu, 12, 12, 0}, Case{kDejaVu, 40, 40, 0}, Case{kDejaVu, 100, 100, 0},
                                         Case{kDejaVu, 1000, 100, 128, 5}, Case{kLiberation, 12, 12, 0},
                                         Case{kLiberation, 40, 40, 0}, Case{kLiberation, 100, 100, 0},
                                         Case{kLiberation, 1000, 100, 128, 4}, Case{kLmr, 12, 12, 0, 5}, Case{kLmr, 40, 40, 0},
                                         Case{kLmr, 100, 100, 0}, Case{kLmr, 1000, 100, 128, 13}, Case{kLmss, 12, 12, 0},
                                         Case{kLmss, 40, 40, 0}, Case{kLmss, 100, 100, 0}, Case{kLmss, 1000, 100, 128, 4}),
                         Name);
}  // namespace
