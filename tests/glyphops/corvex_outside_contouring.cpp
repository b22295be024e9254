// Contouring every glyph of DejaVu Sans by +20 and -20 units (mode 11): the result is a
// set of closed contours with the senses the nesting asks for (outer counter-clockwise,
// holes clockwise) whose point polygons cross neither themselves nor each other (also
// for the glyphs whose own point polygon crosses itself). Only a glyph of thin lines that
// an inward offset wipes out may be left as it was. Liberation Serif's "8" at its own 2048
// units thinned past its strokes and grown far past its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "char_geometry.h"
#include "corvex_contouring.h"
#include "glyph_header.h"
#include "heptal.h"
#include "real_glyphs.h"

namespace {

struct Result {
  std::vector<short> k;
  std::vector<float> x, y;
};

Result points_of(QKCharData& g) {
  Result r;
  const int n = g.PointCount();
  if (n <= 0) return r;
  HandleClass hk(g.m_hKinds, 1), hx(g.m_hX, 1), hy(g.m_hY, 1);
  const short* k = static_cast<short*>(hk.Lock());
  const float* x = static_cast<float*>(hx.Lock());
  const float* y = static_cast<float*>(hy.Lock());
  r.k.assign(k, k + n);
  r.x.assign(x, x + n);
  r.y.assign(y, y + n);
  return r;
}

// 0 clean, 1 a contour crosses itself, 2 two contours cross each other.
int crosses(const Result& p) {
  const int n = int(p.k.size());
  std::vector<int> contour(static_cast<std::size_t>(n), 0);
  for (int i = 0, c = 0; i < n; ++i) {
    if (p.k[i] == 12) ++c;
    contour[i] = c;
  }
  auto o = [&](int a, int b, int c) {
    const double v = double(p.x[b] - p.x[a]) * (p.y[c] - p.y[a]) -
                     double(p.y[b] - p.y[a]) * (p.x[c] - p.x[a]);
    return v > 1e-6 ? 1 : v < -1e-6 ? -1 : 0;
  };
  std::vector<int> s;
  for (int i = 0; i + 1 < n; ++i)
    if (p.k[i + 1] != 12) s.push_back(i);
  for (std::size_t i = 0; i < s.size(); ++i)
    for (std::size_t j = i + 1; j < s.size(); ++j) {
      const int a = s[i], b = a + 1, c = s[j], d = c + 1;
      if (b == c || a == d) continue;
      if (o(a, b, c) * o(a, b, d) < 0 && o(c, d, a) * o(c, d, b) < 0)
        return contour[a] == contour[c] ? 1 : 2;
    }
  return 0;
}

void contour_font(float distance) {
  const auto& font = real_glyphs::dejavu_sans();
  ASSERT_GT(font.size(), 1000u);
  int done = 0, crossing = 0, bad_sense = 0, open = 0, own_crossing = 0, unchanged = 0;
  for (const auto& src : font) {
    if (src.n() < 4) continue;
    Result in{src.kinds, src.x, src.y};
    if (crosses(in)) ++own_crossing;
    QKCharData g;
    real_glyphs::to_char_data(src, g);
    std::vector<float> params(20, 0.f);
    params[0] = distance / 100.f;
    params[6] = distance < 0 ? -distance / 100.f : distance / 100.f;
    params[12] = params[13] = 1.f;
    Corvex_Contouring(&g, params.data(), 0, 11);
    const Result r = points_of(g);
    ++done;
    if (r.x == in.x && r.y == in.y) {
      // A run that leaves nothing (every piece below the clean-up's least area) keeps
      // the glyph as it was.
      ++unchanged;
      if (unchanged <= 10) std::printf("  unchanged %s\n", src.name.c_str());
      g.FreeArrays();
      continue;
    }
    // Closed contours with the senses of their nesting.
    std::vector<std::int16_t> area(35000, 0);
    int st = 0;
    fkhqk_(r.k.data(), r.x.data(), r.y.data(), int(r.k.size()), area.data(), 35000, st);
    ASSERT_EQ(st, 0) << src.name;
    const int nc = (char_geometry::get_pair(area.data()) - 2) / 6;
    for (int c = 1; c <= nc; ++c) {
      int sense, level, first, last, s2;
      qk4poi_(area.data(), c, sense, level, first, last, s2);
      if (sense == 0) { ++open; continue; }
      if (sense * (level % 2 == 0 ? 1 : -1) != 1) {
        ++bad_sense;
        if (bad_sense <= 10)
          std::printf("  %s: contour %d sense %d level %d\n", src.name.c_str(), c, sense, level);
      }
    }
    if (const int kind = crosses(r)) {
      ++crossing;
      if (crossing <= 10) std::printf("  %s: %s\n", src.name.c_str(), kind == 1 ? "self" : "pair");
    }
    g.FreeArrays();
  }
  std::printf("contouring by %g: %d glyphs (%d crossing themselves), %d with crossing "
              "polygons, %d wrong senses, %d open contours, %d unchanged\n",
              distance, done, own_crossing, crossing, bad_sense, open, unchanged);
  EXPECT_EQ(open, 0);
  EXPECT_EQ(bad_sense, 0);
  EXPECT_EQ(crossing, 0);
  EXPECT_LE(unchanged, 3);
}

}  // namespace

TEST(ContouringDejaVu, OutwardBy20) { contour_font(20); }
TEST(ContouringDejaVu, InwardBy20) { contour_font(-20); }

// The "8" of Liberation Serif (strokes 80 to 180 units wide, counters inside an outer
// contour with a waist) thinned: whatever the distance, no counter stays behind on its
// own; past half the widest stroke nothing is left, an empty glyph with status 3. Grown
// by 3000 units (1.5 em) it is one contour whose box is the glyph's box grown by the
// distance.
TEST(ContouringLiberationSerif, EightThinnedAndGrown) {
  std::string error;
  const auto& font =
      real_glyphs::of_font("/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", &error);
  const real_glyphs::Glyph* eight = real_glyphs::find(font, "eight");
  ASSERT_NE(eight, nullptr) << error;
  const auto [x0, x1] = std::minmax_element(eight->x.begin(), eight->x.end());
  const auto [y0, y1] = std::minmax_element(eight->y.begin(), eight->y.end());
  struct Case {
    float distance;  // in coordinate units, negative inward
    int status;      // 0 or 3
    int contours;    // of the result (-1: any number above 0)
  };
  const Case cases[] = {{-30, 0, 3}, {-80, 0, -1}, {-91, 3, 0}, {-100, 3, 0}, {-150, 3, 0},
                        {3000, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    QKCharData g;
    real_glyphs::to_char_data(*eight, g);
    std::vector<float> params(20, 0.f);
    params[0] = c.distance / 100.f;
    params[6] = std::fabs(c.distance) / 100.f;
    params[12] = params[13] = 1.f;
    params[16] = 2048;
    Corvex_Contouring(&g, params.data(), 0, 11);
    EXPECT_EQ(int(params[19]), c.status);
    const Result r = points_of(g);
    if (c.contours == 0) {
      EXPECT_EQ(r.k.size(), 0u);
      EXPECT_EQ(g.PointCount(), 0);
    } else {
      ASSERT_FALSE(r.k.empty());
      const int nc = int(std::count(r.k.begin(), r.k.end(), short(12)));
      if (c.contours > 0) EXPECT_EQ(nc, c.contours);
      EXPECT_EQ(crosses(r), 0);
      // Inside the input's box shrunk (or grown) by the distance, reaching it within 2 %
      // of the distance where the outline is grown.
      const auto [rx0, rx1] = std::minmax_element(r.x.begin(), r.x.end());
      const auto [ry0, ry1] = std::minmax_element(r.y.begin(), r.y.end());
      const float d = c.distance, slack = 0.02f * std::fabs(d) + 1;
      EXPECT_GE(*rx0, *x0 - d - 1);
      EXPECT_LE(*rx1, *x1 + d + 1);
      EXPECT_GE(*ry0, *y0 - d - 1);
      EXPECT_LE(*ry1, *y1 + d + 1);
      if (d > 0) {
        EXPECT_LE(*rx0, *x0 - d + slack);
        EXPECT_GE(*rx1, *x1 + d - slack);
        EXPECT_LE(*ry0, *y0 - d + slack);
        EXPECT_GE(*ry1, *y1 + d - slack);
      }
    }
    g.FreeArrays();
  }
}

// Outward offsets whose loops are no counters, and counters that are. DejaVu Sans Mono's
// snowflake (one contour, six arms with deep inner corners) grown by 60 and 120 per
// 1000 em runs over itself in loops across the arms and the middle, all covered by the
// grown outline: one contour. DejaVu Serif's E grown by 120 with mitred corners: the
// serifs' mitres cover its counters (one contour); with round corners the lower counter
// keeps a small hole, farther than the distance from the ink, as Shapely's round buffer
// does (its other one, 7 units across, is below the clean-up's least area). Each
// result is clean, its contours turned by their nesting, its box the glyph's box grown by
// the distance (up and down; sideways too with round corners).
TEST(ContouringGrownFar, LoopsOverTheInkAreNoCounters) {
  struct Case {
    const char* font;
    const char* glyph;
    float per_mille;  // of the 2048-unit em
    int mode;         // 11 mitre corners, 10 round corners
    int contours;
  };
  const char* mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  const char* serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
  const Case cases[] = {{mono, "uni2744", 60, 11, 1},  {mono, "uni2744", 60, 10, 1},
                        {mono, "uni2744", 120, 11, 1}, {mono, "uni2744", 120, 10, 1},
                        {serif, "E", 120, 11, 1},      {serif, "E", 120, 10, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.glyph << " " << c.per_mille << " mode " << c.mode);
    std::string error;
    const auto& font = real_glyphs::of_font(c.font, &error);
    const real_glyphs::Glyph* src = real_glyphs::find(font, c.glyph);
    ASSERT_NE(src, nullptr) << error;
    const auto [x0, x1] = std::minmax_element(src->x.begin(), src->x.end());
    const auto [y0, y1] = std::minmax_element(src->y.begin(), src->y.end());
    const float d = c.per_mille * 2048 / 1000;
    QKCharData g;
    real_glyphs::to_char_data(*src, g);
    std::vector<float> params(20, 0.f);
    params[0] = d / 100.f;
    params[6] = d / 100.f;
    params[12] = params[13] = 1.f;
    params[16] = 2048;
    Corvex_Contouring(&g, params.data(), 0, c.mode);
    EXPECT_EQ(int(params[19]), 0);
    const Result r = points_of(g);
    ASSERT_FALSE(r.k.empty());
    EXPECT_EQ(std::count(r.k.begin(), r.k.end(), short(12)), c.contours);
    EXPECT_EQ(crosses(r), 0);
    std::vector<std::int16_t> area(35000, 0);
    int st = 0;
    fkhqk_(r.k.data(), r.x.data(), r.y.data(), int(r.k.size()), area.data(), 35000, st);
    ASSERT_EQ(st, 0);
    for (int k = 1; k <= (char_geometry::get_pair(area.data()) - 2) / 6; ++k) {
      int sense, level, first, last, s2;
      qk4poi_(area.data(), k, sense, level, first, last, s2);
      EXPECT_EQ(sense * (level % 2 == 0 ? 1 : -1), 1) << "contour " << k;
    }
    const auto [rx0, rx1] = std::minmax_element(r.x.begin(), r.x.end());
    const auto [ry0, ry1] = std::minmax_element(r.y.begin(), r.y.end());
    const float slack = 0.02f * d + 1;
    if (c.mode == 10) {
      // Mitres of slanted ends reach farther out sideways.
      EXPECT_NEAR(*rx0, *x0 - d, slack);
      EXPECT_NEAR(*rx1, *x1 + d, slack);
    }
    EXPECT_NEAR(*ry0, *y0 - d, slack);
    EXPECT_NEAR(*ry1, *y1 + d, slack);
    g.FreeArrays();
  }
}

namespace {

// The glyph scaled to the 15000 body, coordinates in whole units.
real_glyphs::Glyph at_body(const real_glyphs::Glyph& g, int units_per_em) {
  real_glyphs::Glyph s = g;
  const float f = 15000.f / float(units_per_em);
  for (float& v : s.x) v = std::round(v * f);
  for (float& v : s.y) v = std::round(v * f);
  return s;
}

// Contours the glyph by per_mille of the 15000 body in mode; the status goes to status.
Result contoured(const real_glyphs::Glyph& g, float per_mille, int mode, int& status) {
  QKCharData c;
  real_glyphs::to_char_data(g, c);
  std::vector<float> params(20, 0.f);
  const float d = per_mille * 15.f;
  params[0] = d / 100.f;
  params[6] = std::fabs(d) / 100.f;
  params[12] = params[13] = 1.f;
  Corvex_Contouring(&c, params.data(), 0, mode);
  status = int(params[19]);
  Result r = points_of(c);
  c.FreeArrays();
  return r;
}

// Whether a point of a contour lies within half a unit of a segment of its own contour
// that it does not end (the contour touches or runs along itself), or two contours run
// along one line (a point of one on a segment of the other, with a neighbour on that
// segment's line too).
bool runs_along_itself(const Result& p) {
  const int n = int(p.k.size());
  std::vector<int> first, last;
  for (int i = 0; i < n; ++i) {
    if (p.k[i] != 12) continue;
    int e = i + 1;
    while (e < n && p.k[e] != 12) ++e;
    first.push_back(i);
    last.push_back(e - 1);  // the closing point
  }
  auto near = [&](int v, int a, int b, double tolerance) {
    const double ux = p.x[b] - p.x[a], uy = p.y[b] - p.y[a], l2 = ux * ux + uy * uy;
    if (l2 <= 0) return false;
    const double t = std::clamp(((p.x[v] - p.x[a]) * ux + (p.y[v] - p.y[a]) * uy) / l2, 0.0, 1.0);
    return std::hypot(p.x[a] + t * ux - p.x[v], p.y[a] + t * uy - p.y[v]) < tolerance;
  };
  for (std::size_t c = 0; c < first.size(); ++c)
    for (int v = first[c]; v < last[c]; ++v)
      for (std::size_t q = 0; q < first.size(); ++q)
        for (int a = first[q]; a < last[q]; ++a) {
          const int b = a + 1;
          const int prev = v == first[c] ? last[c] - 1 : v - 1;
          if (q == c && (a == v || b == v || (v == first[c] && b == last[c]))) continue;
          if (!near(v, a, b, 0.5)) continue;
          if (q == c) return true;
          const int next = v + 1;
          auto on_line = [&](int w) {
            const double ux = p.x[b] - p.x[a], uy = p.y[b] - p.y[a], l = std::hypot(ux, uy);
            return l > 0 && std::fabs(ux * (p.y[w] - p.y[a]) - uy * (p.x[w] - p.x[a])) / l < 0.5;
          };
          if (on_line(prev) || on_line(next)) return true;
        }
  return false;
}

}  // namespace

// Grown serifs of one height whose tops meet on one line (DejaVu Serif's Cyrillic zhe and
// its forms at +40/1000 em), the walls of dark shade's notches grown into each other
// (Liberation Sans and Serif at +40 and +120): the outline does not walk round the
// counters between them down a channel that is ink on both sides (it ran twice along the
// line there). Each result is clean (no crossing, no point on a stretch of its own
// contour, no two contours along one line), its contours turned by their nesting, with
// the counters of Shapely's mitre buffer (zhe: 4, dark shade: none).
TEST(ContouringAlongItself, StrandsOnOneLineGiveACleanOutline) {
  struct Case {
    const char* font;
    const char* glyph;
    float per_mille;
    int contours;
  };
  const char* serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
  const char* sans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
  const char* lserif = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
  const Case cases[] = {{serif, "uni0436", 40, 5},  {serif, "uni0497", 40, 5},
                        {serif, "uni04C2", 40, 6},  {sans, "dkshade", 40, 1},
                        {sans, "dkshade", 120, 1},  {lserif, "dkshade", 40, 1},
                        {lserif, "dkshade", 120, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.font << " " << c.glyph << " +" << c.per_mille);
    std::string error;
    const auto& font = real_glyphs::of_font(c.font, &error);
    const real_glyphs::Glyph* src = real_glyphs::find(font, c.glyph);
    ASSERT_NE(src, nullptr) << error;
    int status = -1;
    const Result r = contoured(at_body(*src, 2048), c.per_mille, 11, status);
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(r.k.empty());
    EXPECT_EQ(std::count(r.k.begin(), r.k.end(), short(12)), c.contours);
    EXPECT_EQ(crosses(r), 0);
    EXPECT_FALSE(runs_along_itself(r));
    std::vector<std::int16_t> area(35000, 0);
    int st = 0;
    fkhqk_(r.k.data(), r.x.data(), r.y.data(), int(r.k.size()), area.data(), 35000, st);
    ASSERT_EQ(st, 0);
    for (int k = 1; k <= (char_geometry::get_pair(area.data()) - 2) / 6; ++k) {
      int sense, level, first, last, s2;
      qk4poi_(area.data(), k, sense, level, first, last, s2);
      EXPECT_EQ(sense * (level % 2 == 0 ? 1 : -1), 1) << "contour " << k;
    }
  }
}

// TeX Gyre Termes' open box (uni2423) thinned by 15/1000 em with round corners: its
// strokes are narrower than twice the distance, and only a small piece is left in each
// outer corner, bounded by the offsets of the two outer sides and by the round corner's
// arc about the inner corner. The loop cut there fell within a unit of the arc's curve
// points, whose merge into the corners left the arc to be drawn as its chord (20 % of the
// piece's area more than Shapely's round buffer). Each piece keeps a curve point on the
// arc (within 5 units of the circle of the distance about an input corner).
TEST(ContouringRoundCorners, AnArcCutShortStaysACurve) {
  std::string error;
  const auto& font = real_glyphs::of_font(
      "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf", &error);
  const real_glyphs::Glyph* src = real_glyphs::find(font, "uni2423");
  ASSERT_NE(src, nullptr) << error;
  const real_glyphs::Glyph body = at_body(*src, 1000);
  int status = -1;
  const Result r = contoured(body, -15, 10, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(std::count(r.k.begin(), r.k.end(), short(12)), 2);
  EXPECT_EQ(crosses(r), 0);
  const float d = 225;
  int contour = 0;
  std::vector<int> on_arc(2, 0);
  for (std::size_t i = 0; i < r.k.size(); ++i) {
    if (i > 0 && r.k[i] == 12) ++contour;
    if (r.k[i] != 14) continue;
    float off = 1e9f;
    for (std::size_t j = 0; j < body.x.size(); ++j)
      off = std::min(off, std::fabs(std::hypot(r.x[i] - body.x[j], r.y[i] - body.y[j]) - d));
    if (off <= 5) ++on_arc[std::size_t(contour)];
  }
  EXPECT_GE(on_arc[0], 1);
  EXPECT_GE(on_arc[1], 1);
}
