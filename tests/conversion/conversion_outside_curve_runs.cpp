// The curve measurement on every glyph of DejaVu Sans and Liberation Serif (at body size
// 15000): afterwards every turn of x or y inside a curve run lies on a point, and the
// contours stay closed.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis_steps.h"
#include "real_glyphs.h"

namespace {

constexpr double kScale = 15000.0 / 2048.0;

// The glyph as the analysis outline that the run builds from a QK character.
AnalysisOutline outline_of(const real_glyphs::Glyph& g) {
  AnalysisOutline o;
  for (int i = 0; i < g.n(); ++i) {
    const short k = g.kinds[static_cast<std::size_t>(i)];
    if (k == 12 && i > 0) o.last_point.push_back(i - 1);
    o.info.push_back(k == 12 ? 0x80 : k == 13 ? 0x100 : k == 14 ? 0x200 : 0x400);
    o.x.push_back(std::round(g.x[static_cast<std::size_t>(i)] * kScale));
    o.y.push_back(std::round(g.y[static_cast<std::size_t>(i)] * kScale));
    o.link.push_back(0);
    o.counter_partner.push_back(0);
  }
  o.last_point.push_back(g.n() - 1);
  o.contour_count = static_cast<int>(o.last_point.size());
  o.contour_flags.assign(o.last_point.size(), 2 | 4);
  o.nesting.assign(o.last_point.size(), 0);
  o.colour.assign(o.last_point.size(), 0);
  o.group_last.assign(o.last_point.size(), 0);
  o.point_count = o.point_capacity = o.header_points = g.n();
  return o;
}

struct Stats {
  int glyphs = 0, turns = 0, off = 0;
  double worst = 0;
};

void check_font(const char* font, Stats& s) {
  std::string error;
  const auto& glyphs = real_glyphs::of_font(font, &error);
  ASSERT_FALSE(glyphs.empty()) << error;
  AnalysisParameters a;
  OutlineWorkArrays w;
  ASSERT_EQ(new_point_buffers(w, 64), 0);
  for (const auto& g : glyphs) {
    if (g.n() < 3) continue;
    AnalysisOutline o = outline_of(g);
    resolve_tangent_points(o);
    ASSERT_EQ(grow_double_array(w, o.point_count), 0);
    ASSERT_EQ(measure_curve_segments(o, w, a, 25.0), 0) << g.name;
    ++s.glyphs;
    for (int c = 0; c < o.contour_count; ++c) {
      const int first = contour_first(o, c), last = contour_last(o, c);
      ASSERT_EQ(o.x[static_cast<std::size_t>(first)], o.x[static_cast<std::size_t>(last)]) << g.name << " " << c;
      ASSERT_EQ(o.y[static_cast<std::size_t>(first)], o.y[static_cast<std::size_t>(last)]) << g.name << " " << c;
      // Refit each run on the measured points: an extremum left inside a chord must lie at
      // one of its ends (within a unit of the rounding, or the few percent of the chord
      // next to a corner that the placing leaves to the corner).
      for_each_curve_run(o, c, [&](int ra, int& rb) {
        fit_curve_segment(o, ra, rb, first, last, w);
        for (int i = ra; i < rb; ++i) {
          double ex = 0, ey = 0;
          if (curve_extremum_between(o, w, i, ex, ey) != 0) continue;
          ++s.turns;
          const bool xturn = w.arrays[kTangentX][static_cast<std::size_t>(i)] *
                                 w.arrays[kTangentX][static_cast<std::size_t>(i + 1)] < 0;
          const auto& v = xturn ? o.x : o.y;
          const double e = xturn ? ex : ey;
          const double chord = std::hypot(o.x[static_cast<std::size_t>(i + 1)] - o.x[static_cast<std::size_t>(i)],
                                          o.y[static_cast<std::size_t>(i + 1)] - o.y[static_cast<std::size_t>(i)]);
          const double d = std::min(std::fabs(e - v[static_cast<std::size_t>(i)]),
                                    std::fabs(e - v[static_cast<std::size_t>(i + 1)]));
          s.worst = std::max(s.worst, d);
          if (d > 2.0 + 0.05 * chord) {
            ++s.off;
            ADD_FAILURE() << g.name << " contour " << c << " chord " << i << " extremum " << e << " off by " << d;
          }
        }
        return true;
      });
    }
  }
}

class CurveRunsOfFonts : public ::testing::TestWithParam<const char*> {};

TEST_P(CurveRunsOfFonts, TurnsOfEveryCurveRunLieOnPoints) {
  Stats s;
  check_font(GetParam(), s);
  EXPECT_GT(s.glyphs, 600);
  RecordProperty("glyphs", s.glyphs);
  std::printf("%d glyphs, %d turns left in chords, %d off, worst %.2f\n", s.glyphs, s.turns, s.off, s.worst);
}

INSTANTIATE_TEST_SUITE_P(Fonts, CurveRunsOfFonts,
                         ::testing::Values("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                           "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"));

}  // namespace
