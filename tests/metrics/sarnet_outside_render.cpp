// The glyph scaler against FreeType: the glyphs of DejaVu Sans, Liberation Sans, lmr10 and
// lmss10 rendered unfitted with dropout control at 12, 40 and 100 px (every glyph) and at
// the kerning request (1000 by 100 px, every seventh glyph) give FreeType's unhinted
// monochrome bitmap up to the pixels on its edges: ink boxes within one pixel, and every
// pixel that differs touches a pixel of the other colour in FreeType's image. TrueType
// glyphs are compared sampled from their x min, as our loader places them. Some glyphs
// still differ by more: the tips of strokes thinner than a pixel, which our dropout
// control lights and FreeType's leaves out (lmr10 at 12 px), and at the wide kerning
// request the long shallow edges, along which an eighth of a pixel in y (our finest
// sub-pixel; FreeType works in 64ths) moves a crossing by one to three pixels. The test
// holds the share that may differ; at the kerning request it is measured over every glyph
// and over the sample the test command takes (full runs: DejaVu Sans 4.8 %, Liberation
// Sans 3.0 %, lmr10 8.2 %, lmss10 2.9 %; samples: 3.0, 3.2, 12.7 and 3.4 %).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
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

// FreeType's unhinted monochrome bitmap of a glyph. A TrueType glyph (our loader moves its
// x min to 0, so its pixels are sampled from there) is rendered moved by its x min too, so
// that both sample the same places; its x min in font units is returned.
bool FreeTypeGlyph(FT_Face face, FT_UInt gid, bool from_x_min, Pixels* out, long* x_min) {
  *x_min = 0;
  if (from_x_min) {
    if (FT_Load_Glyph(face, gid, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return false;
    if (face->glyph->outline.n_points) {
      FT_BBox box;
      FT_Outline_Get_CBox(&face->glyph->outline, &box);
      *x_min = box.xMin;
    }
  }
  if (FT_Load_Glyph(face, gid, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return false;
  if (*x_min && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
    FT_Outline_Translate(&face->glyph->outline, -FT_MulFix(*x_min, face->size->metrics.x_scale), 0);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) return false;
  *out = Theirs(face->glyph);
  // Back in the glyph's own pixel grid, by whole pixels.
  if (*x_min) {
    const long scaled = *x_min * face->size->metrics.x_ppem;
    const int upem = face->units_per_EM;
    const int shift = static_cast<int>(scaled >= 0 ? (scaled + upem / 2) / upem : -((-scaled + upem / 2) / upem));
    Pixels moved;
    for (auto q : *out) moved.emplace(q.first + shift, q.second);
    moved.finish();
    out->swap(moved);
  }
  return true;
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
      long x_min = 0;
      if (!FreeTypeGlyph(face, static_cast<FT_UInt>(gid), true, &ft, &x_min)) continue;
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
  int failures = 0, rendered = 0;
  std::string first_failure;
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
    Pixels ft;
    long x_min = 0;
    if (!FreeTypeGlyph(face, gid, s.kind == kSourceTrueType, &ft, &x_min)) continue;
    GlyphRequest r;
    r.x_size = static_cast<std::int16_t>(c.x);
    r.y_size = static_cast<std::int16_t>(c.y);
    r.flags = c.flags;
    r.dropout = 1;
    std::uint32_t needed = 0;
    GlyphImage* im = nullptr;
    int st = render_glyph(&s, glyph, &r, buffer.data(), buffer.size(), &needed, nullptr, 0, &im);
    if (st == 5000) {
      std::vector<unsigned char> bigger(needed);
      st = render_glyph(&s, glyph, &r, bigger.data(), bigger.size(), &needed, nullptr, 0, &im);
      ASSERT_EQ(st, 0) << "glyph " << gid << ": the needed size " << needed << " did not do";
      buffer.swap(bigger);
      st = render_glyph(&s, glyph, &r, buffer.data(), buffer.size(), &needed, nullptr, 0, &im);
    }
    ASSERT_EQ(st, 0) << "glyph " << gid;
    ++rendered;
    const long origin = s.kind == kSourceTrueType ? x_min : im->fu[1];
    const Pixels ours = Ours(*im, c.x, origin);
    const std::string why = Compare(ours, ft);
    if (!why.empty()) {
      // KORRIN_RENDER_DEBUG=1 names every differing glyph and prints both pixel sets of the
      // first three (of the glyph KORRIN_RENDER_GID names, if set).
      const bool debug = std::getenv("KORRIN_RENDER_DEBUG") != nullptr;
      const char* only = std::getenv("KORRIN_RENDER_GID");
      if (debug) std::printf("differs: glyph %u: %s\n", gid, why.c_str());
      if (debug && (only ? std::atoi(only) == static_cast<int>(gid) : failures < 3)) {
        std::printf("glyph %u: %s first %d last %d top %d bottom %d rows %d width %d\n", gid, why.c_str(), im->first_column,
                    im->last_column, im->top_row, im->bottom_row, im->row_count, im->width);
        for (const Pixels* set : {&ours, static_cast<const Pixels*>(&ft)}) {
          for (auto q : *set) std::printf("(%d,%d) ", q.first, q.second);
          std::printf("\n");
        }
      }
      if (!failures) first_failure = "glyph " + std::to_string(gid) + ": " + why;
      ++failures;
    }
  }
  if (std::getenv("KORRIN_RENDER_DEBUG")) std::printf("%d of %d differ\n", failures, rendered);
  EXPECT_LE(failures * 100, rendered * c.percent) << first_failure << " (" << failures << " of " << rendered << ")";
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
