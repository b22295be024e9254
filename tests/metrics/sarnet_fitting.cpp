// Grid fitting: the hint step's primitive scalings, and lmr10 and lmss10 rendered fitted at
// 9 to 30 px, where the stems and the baseline and x-height of the hinted letters fall on
// whole pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "font_source.h"
#include "glyph_scaler.h"
#include "type1_font.h"

namespace hinting {
std::int32_t scale_distance(std::int64_t d, std::int32_t s);
std::int32_t scale_edge_distance(const AxisScale& a, std::int32_t d, std::int32_t P, int cls, unsigned flags);
std::int32_t round_to_whole_pixel(const AxisScale& a, std::int32_t v, std::int32_t offset);
std::int32_t snap_width(const AxisScale& a, std::int32_t m, int cls, std::int32_t delta, int sign);
}  // namespace hinting

namespace {
const char* kLmr = "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb";
const char* kLmss = "/usr/share/texmf/fonts/type1/public/lm/lmss10.pfb";

AxisScale Axis(int size, int upem = 1000) {
  AxisScale a;
  a.scale = (size * 32768 + upem / 2) / upem;
  a.half_scale = a.scale / 2;
  a.subpixel_scale = (upem / 2 + ((size << 3) << 15)) / upem;
  if (a.subpixel_scale > upem) ++a.subpixel_scale;
  return a;
}

TEST(SarnetFitting, ScaleDistanceRoundsAwayFromTheMiddleOfAPixel) {
  // q = d * s; r = q >> 15: one more when bit 14 of q is set, or when r mod 8 is 4.
  struct Case {
    std::int64_t d;
    std::int32_t s, want;
  } cases[] = {{0, 32768, 0},         {1, 32768, 1},          {4, 32768, 5},  {12, 32768, 13},
               {3, 32768, 3},         {1, 16384, 1},          {1, 16383, 0},  {5, 32768, 5},
               {1, 4 * 32768 + 16384, 5}, {1, 4 * 32768 + 100, 5}, {1, 5 * 32768, 5}};
  for (const Case& c : cases) EXPECT_EQ(hinting::scale_distance(c.d, c.s), c.want) << c.d << " * " << c.s;
  // Without bit 14, no result lies on the middle of a pixel.
  for (std::int64_t d = 1; d < 3000; d += 7) {
    const std::int64_t q = d * 12345;
    const std::int32_t r = hinting::scale_distance(d, 12345);
    if (!(q & (1 << 14))) { EXPECT_NE(r % 8, 4) << d; }
  }
}

TEST(SarnetFitting, EdgeDistancesAreWholePixelsWithAMinimum) {
  AxisScale a = Axis(10);  // 0.01 px a unit, 8 sub-pixels a pixel
  struct Case {
    std::int32_t d;
    unsigned flags;
    std::int32_t want;
  } cases[] = {
      {30, 0, 8},                                      // 0.3 px keeps the minimum of one pixel
      {30, kEdgePosition, 0},                          // a position has no minimum
      {-30, 0, -8},                                    // the sign stays
      {160, 0, 16},                                    // 1.6 px rounds to 2
      {140, 0, 8},                                     // 1.4 px rounds to 1
      {0, 0, 0},                                       // no distance
      {30, kEdgeZoneEdge | kEdgeOvershootSuppressed, 0},  // a suppressed overshoot is 0 at every size
      {130, kEdgeZoneEdge | kEdgeOvershootSuppressed, 0},
      {30, kEdgeZoneEdge | kEdgeOvershootKept, 8},     // a kept one keeps the minimum
      {30, kEdgeZoneEdge, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(hinting::scale_edge_distance(a, c.d, 0, -1, c.flags), c.want) << c.d << " " << c.flags;
  // A hint parameter widens both sides: 30 + 2 * 50 units.
  EXPECT_EQ(hinting::scale_edge_distance(a, 30, 50, -1, 0), 8);
  EXPECT_EQ(hinting::scale_edge_distance(a, 30, -20, -1, kEdgePosition), 0);  // sign changed: 0
}

TEST(SarnetFitting, StemWidthsSnapWithinTheThreshold) {
  AxisScale a = Axis(20);
  std::int16_t widths[2] = {70, 120};
  a.snapped_widths = widths;
  a.snap_threshold = 25;
  EXPECT_EQ(hinting::snap_width(a, 90, 0, 0, 1), 70);
  EXPECT_EQ(hinting::snap_width(a, 94, 0, 0, 1), 70);
  EXPECT_EQ(hinting::snap_width(a, 95, 0, 0, 1), 95);  // 25 away: kept
  EXPECT_EQ(hinting::snap_width(a, 100, 1, 0, 1), 120);
  EXPECT_EQ(hinting::snap_width(a, 100, -1, 0, 1), 100);  // no class
  EXPECT_EQ(hinting::snap_width(a, 50, 0, -10, 1), 60);  // the delta moves the snapped width
  // A 90-unit stem (1.8 px) snaps to 70 units (1.4 px) and renders one pixel wide, not two.
  EXPECT_EQ(hinting::scale_edge_distance(a, 90, 0, 0, 0), 8);
  EXPECT_EQ(hinting::scale_edge_distance(a, 90, 0, -1, 0), 16);
}

TEST(SarnetFitting, WholePixelRoundingGoesTowardTheCentreAtHalves) {
  AxisScale a = Axis(10);
  a.shift = 3, a.one = 8, a.half = 4;
  a.scaled_centre = 40;
  struct Case {
    std::int32_t v, want;
  } cases[] = {{44, 40}, {36, 40}, {45, 48}, {35, 32}, {40, 40}, {-4, 0}, {52, 48}};
  for (const Case& c : cases) EXPECT_EQ(hinting::round_to_whole_pixel(a, c.v, 0), c.want) << c.v;
}

// Type 1 stems 511 px snap, 512 px do not.
TEST(SarnetFitting, StemSnappingStopsAt512Pixels) {
  FontSource s;
  ASSERT_EQ(open_font_source(kLmr, 1, &s), 0);
  for (auto [size, snaps] : {std::pair{511, true}, {512, false}}) {
    ScaleState st;
    st.x_size = st.y_size = static_cast<std::int16_t>(size);
    build_matrix(&st);
    PrecisionBlock p;
    decompose_matrix(&st, &p);
    ASSERT_EQ(setup_precision(&st, 128, &s, st.matrix, &p), 0);
    EXPECT_EQ(p.x.snap_threshold > 0, snaps) << size;
    EXPECT_EQ(p.y.snap_threshold > 0, snaps) << size;
  }
  close_font_source(&s);
}

// The snapped widths and classes of one axis at 111 px (a threshold of 5 units).
TEST(SarnetFitting, StemSnapTablesMergeCloseWidths) {
  struct Case {
    std::vector<std::int32_t> list;
    std::int32_t standard;
    std::vector<std::int16_t> snapped;
  } cases[] = {
      {{80, 81}, 0, {80, 80}},             // 1 unit apart: the upper takes the lower
      {{100, 103, 104}, 0, {100, 103, 103}},  // the pair that held a pass's minimum is not merged again
      {{80, 88, 120}, 85, {85, 85, 120}},  // near the standard width: it
      {{120, 80}, 0, {80, 120}},           // ascending
      {{}, 70, {70}},                      // no list: the standard width alone
      {{90, 96}, 0, {90, 96}},             // 6 apart: kept
  };
  for (const Case& c : cases) {
    Type1Font f;
    FontSource s;
    s.type1 = &f;
    f.stem_snap_v_count = static_cast<std::int32_t>(c.list.size());
    for (std::size_t i = 0; i < c.list.size(); ++i) f.StemSnapV[i] = c.list[i];
    f.StdVW = c.standard;
    PrecisionBlock p;
    p.x = p.y = Axis(111);
    prepare_stem_snap(&s, &p, 111, 112);
    ASSERT_EQ(p.x.snap_threshold, 5);
    ASSERT_EQ(f.class_count_v, static_cast<std::int32_t>(c.snapped.size()));
    for (std::size_t i = 0; i < c.snapped.size(); ++i) {
      EXPECT_EQ(p.x.snapped_widths[i], c.snapped[i]) << i;
      // Each class takes the distances within the threshold of its listed width.
      const std::int32_t listed = c.list.empty() ? c.standard : f.class_lo_v[i] + 5;
      EXPECT_EQ(f.class_hi_v[i] - f.class_lo_v[i], 10);
      if (!c.list.empty()) { EXPECT_NE(std::find(c.list.begin(), c.list.end(), listed), c.list.end()); }
    }
    EXPECT_EQ(f.class_count_h, 0);  // no y list and no standard width: no snapping
    EXPECT_EQ(p.y.snap_threshold, 0);
  }
  // With equal sizes, a y width close to an x width takes its value (both at most 7
  // thresholds); with other sizes, or wider, not.
  for (auto [y_size, x_width, y_width, want] : {std::tuple{111, 30, 33, 30}, {112, 30, 33, 33}, {111, 60, 63, 63}}) {
    Type1Font f;
    FontSource s;
    s.type1 = &f;
    f.StdVW = x_width;
    f.stem_snap_h_count = 1;
    f.StemSnapH[0] = y_width;
    PrecisionBlock p;
    p.x = p.y = Axis(111);
    prepare_stem_snap(&s, &p, 111, y_size);
    EXPECT_EQ(p.y.snapped_widths[0], want) << y_size << " " << x_width;
  }
}

// The stems of one edge group of a loaded Type 1 outline: edge positions, the two edges of
// each stem.
struct Stems {
  std::set<int> at[2];                           // stem edge positions, x and y
  std::vector<std::pair<int, int>> pairs[2];     // the two edges of each stem
};

Stems StemsOf(const GlyphOutline& o, int g) {
  Stems st;
  for (int axis = 0; axis < 2; ++axis) {
    const EdgeGroup& eg = (axis ? o.y : o.x).groups[g];
    std::vector<int> pos(static_cast<std::size_t>(eg.count));
    for (int i = 0; i < eg.count; ++i) {
      const Edge& e = eg.edges[i];
      pos[i] = (e.flags & kEdgeAbsolute) || e.reference >= i ? e.value : pos[e.reference] + e.value;
      if (e.flags & (kEdgeAbsolute | kEdgeAnchor | kEdgeZoneEdge)) continue;  // origin, zones, overshoots
      st.at[axis].insert(pos[i]);
      if (!(e.flags & kEdgePosition) && e.reference < i) {
        st.at[axis].insert(pos[e.reference]);
        st.pairs[axis].emplace_back(pos[e.reference], pos[i]);
      }
    }
  }
  return st;
}

// Half a pixel in units of a 1000-unit em, the stem snapping threshold at a size.
int Threshold(int size) {
  const AxisScale a = Axis(size);
  return (a.half_scale + 16384) / a.scale;
}

struct FittedCase {
  const char* font;
  const char* glyphs;
  std::int16_t hint_param = 0;  // widens every stem by twice this many units, on both axes
  const char* name = "";
};

class FittedStems : public testing::TestWithParam<FittedCase> {};

TEST_P(FittedStems, StemsAndZonesLieOnWholePixels) {
  const FittedCase c = GetParam();
  FontSource s;
  ASSERT_EQ(open_font_source(c.font, 1, &s), 0);
  s.by_charstring_index = 1;
  const Type1Font& font = *s.type1;
  // The baseline zone and the x-height zone.
  const Type1Zone* zones[2] = {nullptr, nullptr};
  for (int i = 0; i < font.zone_count; ++i) {
    const Type1Zone& z = font.first_blue[i];
    if (z.flat == 0) zones[0] = &z;
    if (z.flat > 300 && z.flat < 500) zones[1] = &z;
  }
  ASSERT_TRUE(zones[0] && zones[1]);
  std::vector<unsigned char> load(256000), buffer(256000);
  // Per axis and size: the fitted widths of the stems near the font's standard width.
  std::map<int, std::set<int>> near_standard[2];
  for (const char* name = c.glyphs; *name; ++name) {
    const char glyph_name[2] = {*name, 0};
    int glyph = -1;
    ASSERT_EQ(find_type1_charstring(s.type1, -1, glyph_name, &glyph), 0) << glyph_name;
    ScaleState ls;
    ls.y_size = 20;
    auto* lo = reinterpret_cast<GlyphOutline*>(load.data());
    std::size_t header_end = 0, total = 0;
    lo->format = 0;
    ASSERT_EQ(load_glyph_outline(&s, glyph, lo, &ls, load.size(), &header_end, &total), 0);
    // The edge group of each point: a group record starts the next group at its point; the
    // two control points after a record on an off-curve point lie between the groups.
    std::vector<int> group_of(static_cast<std::size_t>(lo->point_count), 0);
    std::vector<bool> between(static_cast<std::size_t>(lo->point_count), false);
    for (int r = 0, g = 0; r < lo->hint_total; ++r) {
      const HintRecord& h = lo->hints[r];
      if (h.flags != kRecordNextGroup || h.point < 0) continue;
      ++g;
      for (int i = h.point; i < lo->point_count; ++i) group_of[i] = g;
      if (lo->kinds[h.point] == kOffCurve && h.point + 1 < lo->point_count) between[h.point] = between[h.point + 1] = true;
    }
    std::vector<Stems> stems;
    int stem_count = 0;
    for (int g = 0; g < lo->group_count; ++g) stems.push_back(StemsOf(*lo, g)), stem_count += static_cast<int>(stems.back().pairs[0].size());
    if (*name != 'x') { ASSERT_GT(stem_count, 0) << glyph_name << " has no vertical stem"; }
    const bool zones_checked = *name == 'n' || *name == 'x';
    for (int size = 9; size <= 30; ++size) {
      SCOPED_TRACE(std::string(glyph_name) + " at " + std::to_string(size) + " px");
      GlyphRequest r;
      r.x_size = r.y_size = static_cast<std::int16_t>(size);
      r.flags = kFitX | kFitY;
      r.dropout = 1;
      r.hint_param_x = r.hint_param_y = c.hint_param;
      std::uint32_t needed = 0;
      GlyphImage* im = nullptr;
      ASSERT_EQ(render_glyph(&s, glyph, &r, buffer.data(), buffer.size(), &needed, nullptr, 0, &im), 0);
      ASSERT_EQ(r.out_points, lo->point_count);
      const int one = r.out_one_x;
      ASSERT_EQ(one, 8);
      auto whole = [&](int v) { return ((v % one) + one) % one == 0; };
      int zone_points[2] = {0, 0};
      for (int g = 0; g < lo->group_count; ++g) {
        // Unscaled position: the fitted value of the group's points there.
        std::map<int, int> fitted[2];
        for (int i = 0; i < r.out_points; ++i) {
          if (group_of[i] != g || between[i]) continue;
          for (int axis = 0; axis < 2; ++axis) {
            const int u = axis ? lo->y.coord[i] : lo->x.coord[i], f = axis ? r.out_y[i] : r.out_x[i];
            if (stems[g].at[axis].count(u)) {
              EXPECT_TRUE(whole(f)) << "point " << i << (axis ? " y " : " x ") << u << " -> " << f;
              auto [it, fresh] = fitted[axis].emplace(u, f);
              if (!fresh) { EXPECT_EQ(it->second, f) << "two points at " << u << " part"; }
            }
          }
          if (!zones_checked) continue;
          const int y = lo->y.coord[i];
          for (int k = 0; k < 2; ++k)
            if (y >= zones[k]->lower && y <= zones[k]->upper) {
              ++zone_points[k];
              EXPECT_TRUE(whole(r.out_y[i])) << "point " << i << " in the zone at " << zones[k]->flat << ": y " << y << " -> "
                                             << r.out_y[i];
            }
        }
        for (int axis = 0; axis < 2; ++axis)
          for (auto [a, b] : stems[g].pairs[axis])
            if (fitted[axis].count(a) && fitted[axis].count(b)) {
              const int w = std::abs(fitted[axis][b] - fitted[axis][a]);
              EXPECT_GE(w, one) << (axis ? "y" : "x") << " stem " << a << ".." << b;
              const int standard = axis ? font.StdHW : font.StdVW;
              if (std::abs(std::abs(b - a) - standard) < Threshold(size)) near_standard[axis][size].insert(w);
            }
      }
      if (zones_checked) { EXPECT_TRUE(zone_points[0] > 0 && zone_points[1] > 0); }
    }
  }
  // Stems near the standard width snap to it: one fitted width at each size.
  for (int axis = 0; axis < 2; ++axis)
    for (const auto& [size, widths] : near_standard[axis])
      EXPECT_EQ(widths.size(), 1u) << (axis ? "y" : "x") << " stems at " << size << " px fit to " << widths.size() << " widths";
  close_font_source(&s);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FittedStems,
                         testing::Values(FittedCase{kLmr, "HIlnx", 0, "lmr10"}, FittedCase{kLmss, "HIlnx", 0, "lmss10"},
                                         FittedCase{kLmr, "HIlnx", 12, "lmr10_widened"},
                                         FittedCase{kLmss, "HIlnx", -8, "lmss10_narrowed"}),
                         [](const testing::TestParamInfo<FittedCase>& i) { return std::string(i.param.name); });
}  // namespace
