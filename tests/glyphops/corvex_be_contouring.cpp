// Contouring of BE glyphs: the preparation and ordering steps, the tangents of QK curve
// runs, the conversion back to Bezier sections, the BE core and Mirvale_Contouring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <cstdint>
#include <vector>

#include "be_checks.h"
#include "be_contouring.h"
#include "be_glyphs.h"
#include "char_geometry.h"
#include "contour_to_bezier.h"
#include "corvex_contouring.h"
#include "glyph_fill.h"
#include "glyph_header.h"
#include "heptal.h"
#include "mirvale_contouring.h"
#include "offset_settings.h"
#include "qk_char_data.h"

namespace {

// A glyph given as BE points (closing points included).
struct BeShape {
  std::vector<short> kinds;
  std::vector<float> x, y;
  int advance = 1000;
  int n() const { return int(kinds.size()); }
  void add(short k, float px, float py) {
    kinds.push_back(k);
    x.push_back(px);
    y.push_back(py);
  }
};

// A circle of four smooth anchors at the extremes, counter-clockwise when ccw.
void add_circle(BeShape& s, float cx, float cy, float r, bool ccw) {
  const float k = 0.5523f * r;
  struct P { float x, y; };
  std::vector<P> pts;
  // Anchor, control, control, anchor ... counter-clockwise from the right extreme.
  const P a[4] = {{cx + r, cy}, {cx, cy + r}, {cx - r, cy}, {cx, cy - r}};
  const P t[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    const P& p = a[i];
    const P& q = a[(i + 1) % 4];
    pts.push_back(p);
    pts.push_back({p.x + k * t[i].x, p.y + k * t[i].y});
    pts.push_back({q.x - k * t[(i + 1) % 4].x, q.y - k * t[(i + 1) % 4].y});
  }
  pts.push_back(a[0]);
  if (!ccw) std::reverse(pts.begin(), pts.end());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    short kind = i % 3 == 0 ? 15 : 14;
    if (i == 0) kind = 12;
    s.add(kind, pts[i].x, pts[i].y);
  }
}

// A rectangle of corner anchors.
void add_rect(BeShape& s, float x0, float y0, float x1, float y1, bool ccw) {
  std::vector<std::pair<float, float>> p = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  if (!ccw) std::reverse(p.begin(), p.end());
  for (std::size_t i = 0; i < p.size(); ++i) s.add(i == 0 ? 12 : 13, p[i].first, p[i].second);
}

struct Points {
  std::vector<short> k;
  std::vector<float> x, y;
  float header[17] = {};
  std::vector<std::int16_t> area;
};

Points read_glyph(QKCharData& g) {
  Points p;
  const int n = g.PointCount();
  HandleClass hx(g.m_hX, 1), hy(g.m_hY, 1), hk(g.m_hKinds, 1);
  const float* x = static_cast<const float*>(hx.Lock());
  const float* y = static_cast<const float*>(hy.Lock());
  const short* k = static_cast<const short*>(hk.Lock());
  p.k.assign(k, k + n);
  p.x.assign(x, x + n);
  p.y.assign(y, y + n);
  return p;
}


// Runs Mirvale_Contouring on the shape with one distance pair (glyph units) and body
// size 1500.
struct BeRun {
  Points out;
  float params[20] = {};
  float header[17] = {};
  QKCharData g;
  void go(const BeShape& s, float dx, float dy, int mode = 11, int keep = 0) {
    params[0] = dx;
    params[6] = dy;
    go_with(s, mode, keep);
  }
  void go_with(const BeShape& s, int mode = 11, int keep = 0) {
    if (params[12] == 0) params[12] = 1;
    if (params[13] == 0) params[13] = 1;
    test_glyphs::fill_char_data(s, g);
    Mirvale_Contouring(&g, params, keep, mode);
    out = read_glyph(g);
  }
  int status() const { return int(params[19]); }
};

// Contours of a BE point list as (first, last), counted from 0.
std::vector<std::pair<int, int>> ranges(const std::vector<short>& k) {
  std::vector<std::pair<int, int>> r;
  for (int i = 0; i < int(k.size()); ++i) {
    if (k[std::size_t(i)] == 12 || r.empty()) r.push_back({i, i});
    r.back().second = i;
  }
  return r;
}

double signed_area(const Points& p, int first, int last) {
  double a = 0;
  for (int i = first; i < last; ++i)
    a += double(p.x[std::size_t(i)]) * p.y[std::size_t(i) + 1] -
         double(p.x[std::size_t(i) + 1]) * p.y[std::size_t(i)];
  return a / 2;
}

// --- the run ----------------------------------------------------------------------

TEST(BeContouringRun, CircleKeepsAnchorsAtTheExtremesWithTwoControlsAQuarter) {
  BeShape s;
  add_circle(s, 500, 500, 300, true);
  BeRun r;
  r.go(s, 50, 50);
  ASSERT_EQ(r.status(), 0);
  const Points& p = r.out;
  ASSERT_EQ(p.k.size(), 13u);
  EXPECT_EQ(p.k[0], 12);
  for (int i = 0; i < 13; ++i) {
    const float dx = p.x[std::size_t(i)] - 500, dy = p.y[std::size_t(i)] - 500;
    if (i % 3 == 0) {
      if (i > 0) {
        EXPECT_EQ(p.k[std::size_t(i)], 15) << i;
      }
      // Anchors at the four extremes of a circle of radius 350.
      EXPECT_NEAR(std::hypot(dx, dy), 350, 2) << i;
      EXPECT_TRUE(std::fabs(dx) <= 1 || std::fabs(dy) <= 1) << i;
    } else {
      EXPECT_EQ(p.k[std::size_t(i)], 14) << i;
      // Controls on the tangent at their anchor, about 0.552 r along it.
      const int a = i % 3 == 1 ? i - 1 : i + 1;
      const float along = std::hypot(p.x[std::size_t(i)] - p.x[std::size_t(a)],
                                     p.y[std::size_t(i)] - p.y[std::size_t(a)]);
      EXPECT_NEAR(along / 350.0f, 0.5523f, 0.03f) << i;
    }
  }
}

// Cut Corners (units digit 2) bevels a convex turn of more than 135 degrees and leaves
// the mitres of blunter turns: a triangle with a 36-degree tip loses the tip beyond one
// pen width (about 224 units of a 324-unit mitre at distance 100), a rectangle is the
// same in both modes; with and without overlap removal.
TEST(BeContouringRun, CutCornersBevelOnlyTurnsOfMoreThan135Degrees) {
  BeShape triangle, rect;
  for (auto [x, y] : {std::pair{1000, 200}, {5000, 1500}, {1000, 2800}, {1000, 200}})
    triangle.add(triangle.n() == 0 ? 12 : 13, float(x), float(y));
  add_rect(rect, 1000, 1000, 3000, 2500, true);
  auto area = [](const Points& p) {
    double a = 0;
    for (auto [first, last] : ranges(p.k)) a += signed_area(p, first, last);
    return a;
  };
  struct Case {
    const char* name;
    const BeShape* shape;
    double cutAway;  // area the bevel takes off the mitred outline, at least
  };
  const Case cases[] = {{"triangle", &triangle, 8000}, {"rectangle", &rect, 0}};
  for (const Case& c : cases) {
    for (int overlaps : {10, 30}) {
      BeRun mitred, cut;
      mitred.go(*c.shape, 100, 100, overlaps + 1);
      cut.go(*c.shape, 100, 100, overlaps + 2);
      ASSERT_EQ(mitred.status(), 0) << c.name << " " << overlaps;
      ASSERT_EQ(cut.status(), 0) << c.name << " " << overlaps;
      const double am = area(mitred.out), ac = area(cut.out);
      Points in;
      in.k = c.shape->kinds, in.x = c.shape->x, in.y = c.shape->y;
      EXPECT_GT(am, area(in)) << c.name << ": outward";
      if (c.cutAway > 0) EXPECT_LT(ac, am - c.cutAway) << c.name << " " << overlaps << ": " << am << " " << ac;
      else EXPECT_NEAR(ac, am, 1.0) << c.name << " " << overlaps;
    }
  }
}

TEST(BeContouringRun, AdvanceWidthIsKeptAndBearingsFollowTheOutline) {
  BeShape s;
  s.advance = 900;
  add_rect(s, 100, 0, 700, 600, true);
  BeRun r;
  r.go(s, 40, 40);
  ASSERT_EQ(r.status(), 0);
  float h[17];
  Jorrel_CopyCharHeader(&r.g, h);
  EXPECT_EQ(r.g.m_lRightEdge - r.g.m_lLeftEdge, 900);
  EXPECT_EQ(h[8], 900);
  EXPECT_NEAR(h[12], 60, 1);
  EXPECT_NEAR(h[13], 740, 1);
  EXPECT_NEAR(h[9], 60, 1);   // left side bearing: the outline grew by 40 to the left
  EXPECT_NEAR(h[11], 160, 1);
}

TEST(BeContouringRun, CornerAnchorsStayCorners) {
  BeShape s;
  add_rect(s, 100, 100, 700, 600, true);
  BeRun r;
  r.go(s, 30, 30);
  ASSERT_EQ(r.status(), 0);
  const Points& p = r.out;
  ASSERT_EQ(p.k.size(), 5u);
  EXPECT_EQ(p.k[0], 12);
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(p.k[i], 13) << i;
  float xmin = 1e9, xmax = -1e9;
  for (float v : p.x) { xmin = std::min(xmin, v); xmax = std::max(xmax, v); }
  EXPECT_EQ(xmin, 70);
  EXPECT_EQ(xmax, 730);
}

TEST(BeContouringRun, SmoothAnchorsBetweenLineAndCurveStaySmooth) {
  // A stadium: two straight sides joined by half circles (smooth junctions).
  BeShape s;
  const float k = 0.5523f * 200;
  s.add(12, 300, 100);
  s.add(13, 700, 100);  // start's real kind comes from the closing point
  s.kinds.back() = 15;
  s.add(14, 700 + k, 100); s.add(14, 900, 300 - k); s.add(15, 900, 300);
  s.add(14, 900, 300 + k); s.add(14, 700 + k, 500); s.add(15, 700, 500);
  s.add(15, 300, 500);
  s.add(14, 300 - k, 500); s.add(14, 100, 300 + k); s.add(15, 100, 300);
  s.add(14, 100, 300 - k); s.add(14, 300 - k, 100); s.add(15, 300, 100);
  BeRun r;
  r.go(s, 20, 20);
  ASSERT_EQ(r.status(), 0);
  int anchors = 0;
  for (std::size_t i = 1; i < r.out.k.size(); ++i) {
    if (r.out.k[i] == 14) continue;
    ++anchors;
    EXPECT_EQ(r.out.k[i], 15) << i;
  }
  EXPECT_GE(anchors, 6);
}

TEST(BeContouringRun, SenseOfRotationOuterCounterClockwiseHoleClockwise) {
  // Input given the wrong way round on purpose: outer clockwise, hole counter-clockwise.
  BeShape s;
  add_circle(s, 500, 500, 400, false);
  add_circle(s, 500, 500, 200, true);
  BeRun r;
  r.go(s, 20, 20);
  ASSERT_EQ(r.status(), 0);
  const auto rr = ranges(r.out.k);
  ASSERT_EQ(rr.size(), 2u);
  double outer = 0, hole = 0;
  for (const auto& [f, l] : rr) {
    const double a = signed_area(r.out, f, l);
    if (std::fabs(a) > std::fabs(outer)) {
      hole = outer;
      outer = a;
    } else {
      hole = a;
    }
  }
  EXPECT_GT(outer, 0);
  EXPECT_LT(hole, 0);
  // The contour headers agree.
  HandleClass h(r.g.m_hContours, 1);
  const std::int16_t* w = static_cast<const std::int16_t*>(h.Lock());
  for (int c = 0; c < 2; ++c) EXPECT_EQ(w[6 * c + 2] * (w[6 * c + 3] % 2 == 0 ? 1 : -1), 1);
}

TEST(BeContouringRun, InwardOffsetShrinksAndKeepFlagAppendsTheInput) {
  BeShape s;
  add_rect(s, 100, 100, 700, 600, true);
  BeRun r;
  r.go(s, -30, 30, 11, 1);
  ASSERT_EQ(r.status(), 0);
  const auto rr = ranges(r.out.k);
  ASSERT_EQ(rr.size(), 2u);
  // Offset first (inside by 30), then the input.
  EXPECT_EQ(r.out.x[std::size_t(rr[0].first)], 130);
  EXPECT_EQ(r.out.y[std::size_t(rr[0].first)], 130);
  EXPECT_EQ(r.out.x[std::size_t(rr[1].first)], 100);
  EXPECT_EQ(r.out.y[std::size_t(rr[1].first)], 100);
}

TEST(BeContouringRun, XDistanceZeroWithAYDistanceOffsetsInward) {
  BeShape s;
  add_rect(s, 100, 100, 700, 600, true);
  BeRun r;
  r.go(s, 0, 30);
  ASSERT_EQ(r.status(), 0);
  float ymin = 1e9, ymax = -1e9;
  for (float v : r.out.y) { ymin = std::min(ymin, v); ymax = std::max(ymax, v); }
  EXPECT_EQ(ymin, 130);
  EXPECT_EQ(ymax, 570);
}

TEST(BeContouringRun, ZeroPairBeforeAnActivePairDoesNotSkipIt) {
  BeShape s;
  add_rect(s, 100, 100, 700, 600, true);
  BeRun r;
  r.params[1] = 25;  // pass 1 empty, pass 2 outward by 25
  r.params[7] = 25;
  r.go_with(s);
  ASSERT_EQ(r.status(), 0);
  ASSERT_EQ(ranges(r.out.k).size(), 1u);  // the input is not kept
  float xmin = 1e9;
  for (float v : r.out.x) xmin = std::min(xmin, v);
  EXPECT_EQ(xmin, 75);
}

TEST(BeContouringRun, TwoPassesFollowEachOtherFromTheSameSource) {
  BeShape s;
  add_rect(s, 100, 100, 700, 600, true);
  BeRun r;
  r.params[0] = 20; r.params[6] = 20;
  r.params[1] = -20; r.params[7] = 20;
  r.go_with(s);
  ASSERT_EQ(r.status(), 0);
  const auto rr = ranges(r.out.k);
  ASSERT_EQ(rr.size(), 2u);
  EXPECT_EQ(r.out.x[std::size_t(rr[0].first)], 80);
  EXPECT_EQ(r.out.x[std::size_t(rr[1].first)], 120);
}

// The status table of the run.
struct StatusCase {
  const char* name;
  int contours;      // rectangles side by side
  bool single_point;
  float dx;
  int want;
};

class BeContouringStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(BeContouringStatus, GlyphAndElement19) {
  const StatusCase& c = GetParam();
  BeShape s;
  s.advance = 800;
  if (c.single_point) {
    s.add(12, 100, 100);
  } else {
    for (int i = 0; i < c.contours; ++i) {
      const float x0 = float(100 + 30 * (i % 20)), y0 = float(100 + 30 * (i / 20));
      add_rect(s, x0, y0, x0 + 20, y0 + 20, true);
    }
  }
  BeRun r;
  r.params[12] = 2;  // x factor
  r.params[16] = 1500;
  r.go(s, c.dx, c.dx);
  EXPECT_EQ(r.status(), c.want);
  // Elements 12 to 16 are cleared.
  for (int i = 12; i <= 16; ++i) EXPECT_EQ(r.params[i], 0) << i;
  if (c.want == 3 || (c.want == 0 && c.single_point)) {
    // Nothing left (every offset vanished, or a glyph of no contour): an empty glyph
    // with its widths times the x factor.
    EXPECT_EQ(r.g.PointCount(), 0);
    EXPECT_EQ(r.g.m_lRightEdge - r.g.m_lLeftEdge, 1600);
  } else if (c.want != 0) {
    // The glyph as before the call.
    ASSERT_EQ(r.out.k.size(), s.kinds.size());
    for (std::size_t i = 0; i < s.kinds.size(); ++i) {
      EXPECT_EQ(r.out.k[i], s.kinds[i]);
      EXPECT_EQ(r.out.x[i], s.x[i]);
      EXPECT_EQ(r.out.y[i], s.y[i]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BeContouringStatus,
    ::testing::Values(StatusCase{"all_pairs_zero", 1, false, 0, 11},
                      StatusCase{"contours_301", 301, false, 5, 1},
                      StatusCase{"contours_300", 300, false, 2, 0},
                      StatusCase{"single_point", 0, true, 5, 0},
                      StatusCase{"inward_pass_leaves_nothing", 1, false, -15, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BeContouringRun, ApproximationOverflowIsReportedAndLeavesTheGlyph) {
  // 2000 bumps of half a turn each: far more than 10000 QK points.
  BeShape s;
  s.add(12, 0, 0);
  for (int i = 0; i < 2000; ++i) {
    const float x0 = float(10 * i), h = i % 2 == 0 ? 8.0f : -8.0f;
    s.add(14, x0, h);
    s.add(14, x0 + 10, h);
    s.add(13, x0 + 10, 0);
  }
  s.add(13, 20000, 500);
  s.add(13, 0, 500);
  s.add(13, 0, 0);
  BeRun r;
  r.go(s, 5, 5);
  EXPECT_EQ(r.status(), 17);
  ASSERT_EQ(r.out.k.size(), s.kinds.size());
  EXPECT_EQ(r.out.x, s.x);
  EXPECT_EQ(r.out.y, s.y);
}

TEST(BeContouringRun, BodySizeZeroCountsAs15000) {
  BeShape s;
  add_circle(s, 5000, 5000, 3000, true);
  BeRun a, b;
  a.params[16] = 0;
  a.go(s, 100, 100);
  b.params[16] = 15000;
  b.go(s, 100, 100);
  ASSERT_EQ(a.status(), 0);
  ASSERT_EQ(a.out.x, b.out.x);
  ASSERT_EQ(a.out.y, b.out.y);
  EXPECT_NEAR(a.out.x[0], 8100, 1);
}

TEST(BeContouringRun, RaiseByTheLargestYDistance) {
  BeShape s;
  add_rect(s, 100, 100, 700, 600, true);
  BeRun a, b;
  a.params[16] = b.params[16] = 1500;
  a.go(s, 5, 5);
  b.params[17] = 1.0f;
  b.go(s, 5, 5);
  ASSERT_EQ(b.status(), 0);
  ASSERT_EQ(a.out.y.size(), b.out.y.size());
  for (std::size_t i = 0; i < a.out.y.size(); ++i) EXPECT_EQ(b.out.y[i], a.out.y[i] + 5);
}

// The points of the Bezier sections of a BE point list, 32 steps a section.
std::vector<std::pair<double, double>> flattened(const Points& p, int first, int last) {
  std::vector<std::pair<double, double>> out{{p.x[std::size_t(first)], p.y[std::size_t(first)]}};
  for (int i = first + 1; i <= last; ++i) {
    const std::size_t a = std::size_t(i);
    if (p.k[a] != 14 || i + 2 > last) {
      out.emplace_back(p.x[a], p.y[a]);
      continue;
    }
    const double x0 = out.back().first, y0 = out.back().second;
    for (int s = 1; s <= 32; ++s) {
      const double t = s / 32.0, u = 1 - t;
      out.emplace_back(u * u * u * x0 + 3 * u * u * t * p.x[a] + 3 * u * t * t * p.x[a + 1] +
                           t * t * t * p.x[a + 2],
                       u * u * u * y0 + 3 * u * u * t * p.y[a] + 3 * u * t * t * p.y[a + 1] +
                           t * t * t * p.y[a + 2]);
    }
    i += 2;
  }
  return out;
}

double distance_to_polyline(double px, double py, const std::vector<std::pair<double, double>>& l) {
  double best = 1e30;
  for (std::size_t i = 1; i < l.size(); ++i) {
    const double ax = l[i - 1].first, ay = l[i - 1].second;
    const double dx = l[i].first - ax, dy = l[i].second - ay;
    const double len = dx * dx + dy * dy;
    const double t = len > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(px - ax - t * dx, py - ay - t * dy));
  }
  return best;
}

// The stem of DejaVu Sans Mono's warning sign (U+26A0) on the 15000 body: each side one
// long, nearly straight section that turns sharply into the round bottom. Grown by
// 10/1000 em, the long sides keep their distance within the back fit's tolerance (a QK
// approximation with one curve along each side strayed 50 units from it, and the grown
// side with it).
TEST(BeContouringRun, ALongNearlyStraightSideKeepsItsDistance) {
  BeShape s;
  const float pts[][3] = {{12, 4563, 5654}, {14, 4834, 5654}, {14, 4966, 5537}, {13, 4966, 5303},
                          {14, 4783, 3171}, {14, 4651, 2109}, {15, 4563, 2109}, {14, 4482, 2109},
                          {14, 4351, 3186}, {13, 4160, 5347}, {14, 4248, 5552}, {14, 4380, 5654},
                          {15, 4563, 5654}};
  for (const auto& p : pts) s.add(short(p[0]), p[1], p[2]);
  s.advance = 9031;
  Points in;
  in.k = s.kinds;
  in.x = s.x;
  in.y = s.y;
  const auto source = flattened(in, 0, s.n() - 1);
  for (int mode : {11, 10}) {
    BeRun r;
    r.params[16] = 15000;
    r.go(s, 150, 150, mode);
    ASSERT_EQ(r.status(), 0) << mode;
    const auto rr = ranges(r.out.k);
    ASSERT_EQ(rr.size(), 1u) << mode;
    double nearest = 1e30, farthest = 0;
    for (const auto& [px, py] : flattened(r.out, rr[0].first, rr[0].second)) {
      if (py < 2600 || py > 4900) continue;  // the sides, away from the turns
      const double d = distance_to_polyline(px, py, source);
      nearest = std::min(nearest, d);
      farthest = std::max(farthest, d);
    }
    EXPECT_GT(nearest, 150 - 25) << mode;
    EXPECT_LT(farthest, 150 + 25) << mode;
  }
}

// --- agreement with the BE checks -----------------------------------------------------

// Problems that the BE checks' sense-of-rotation check (report only) finds in the glyph.
int improper_senses(QKCharData& g) {
  float tol[6] = {5, 5, 1, 5, 30, 5};
  int flags[20] = {};
  flags[10] = 1;
  std::vector<float> px(1000), py(1000);
  std::vector<int> code(1000);
  int count = 0;
  Mirvale_ImproveBEPoints1(&g, tol, flags, px.data(), py.data(), code.data(), &count, 0,
                           nullptr);
  int bad = 0;
  for (int i = 0; i < count; ++i) bad += code[std::size_t(i)] == 21;
  return bad;
}

// Rings of a BE result flattened (16 pieces a Bezier section) and whether two segments of
// them, other than neighbours of one ring, cross or touch away from a point of both.
bool rings_cross(const Points& p) {
  struct Pt { double x, y; };
  std::vector<std::vector<Pt>> rings;
  for (const auto& [first, last] : ranges(p.k)) {
    std::vector<Pt> r{{p.x[std::size_t(first)], p.y[std::size_t(first)]}};
    for (int i = first + 1; i <= last; ++i) {
      const std::size_t u = std::size_t(i);
      if (p.k[u] == 14 && i + 2 <= last) {
        const Pt a = r.back(), b{p.x[u], p.y[u]}, c{p.x[u + 1], p.y[u + 1]},
                 d{p.x[u + 2], p.y[u + 2]};
        for (int s = 1; s <= 16; ++s) {
          const double t = s / 16.0, m = 1 - t;
          r.push_back({m * m * m * a.x + 3 * m * m * t * b.x + 3 * m * t * t * c.x + t * t * t * d.x,
                       m * m * m * a.y + 3 * m * m * t * b.y + 3 * m * t * t * c.y + t * t * t * d.y});
        }
        i += 2;
      } else {
        r.push_back({p.x[u], p.y[u]});
      }
    }
    rings.push_back(r);
  }
  auto orient = [](Pt a, Pt b, Pt c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  auto eq = [](Pt a, Pt b) { return a.x == b.x && a.y == b.y; };
  for (std::size_t ra = 0; ra < rings.size(); ++ra)
    for (std::size_t rb = ra; rb < rings.size(); ++rb)
      for (std::size_t i = 0; i + 1 < rings[ra].size(); ++i)
        for (std::size_t j = ra == rb ? i + 2 : 0; j + 1 < rings[rb].size(); ++j) {
          const Pt a = rings[ra][i], b = rings[ra][i + 1], c = rings[rb][j], d = rings[rb][j + 1];
          if (eq(a, c) || eq(a, d) || eq(b, c) || eq(b, d)) continue;
          const double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a),
                       o4 = orient(c, d, b);
          if (o1 * o2 <= 0 && o3 * o4 <= 0 && (o1 != 0 || o2 != 0)) return true;
        }
  return false;
}

// Glyphs whose curves, fitted back within the tolerance, crossed another stroke of the
// result, in 1000 units an em contoured on the 15000 body: the small capital c of TeX Gyre
// Termes thinned by 15/1000 em (its bowl and the ball of its terminal closer than twice
// the tolerance: closer fits of the crossing pieces mend it) and the arrow of Latin Modern
// Mono grown by 40/1000 em (a flat speck of its offset once made the rebuild of the
// outline cut the tip from the shaft with two chords, a slit between them, and the curve
// fitted to the shaft's chord bowed across the tip's: the grown arrow is one contour, as
// Shapely's buffer of it is).
TEST(BeContouringChecks, CurvesFittedBackCrossNoOtherStroke) {
  struct Case {
    const char* name;
    float distance;  // per 1000 em
    int advance;
    const char* points;  // kind,x,y ...
    std::size_t contours;
  };
  const Case cases[] = {
      {"Termes c.sc", -15, 502,
       "12,478,78 13,462,92 14,408,44 14,359,24 15,298,24 14,256,24 14,218,36 13,188,58 "
       "14,145,91 14,121,151 15,121,228 14,121,347 14,186,425 15,291,425 14,333,425 14,370,411 "
       "13,399,385 14,422,363 14,433,345 13,447,301 13,468,301 13,461,456 13,442,456 "
       "14,438,442 14,427,434 15,414,434 14,406,434 14,396,436 13,385,440 14,348,450 "
       "14,312,456 15,276,456 14,218,456 14,158,436 15,112,402 14,56,360 14,26,296 15,26,219 "
       "14,26,81 14,126,-9 15,275,-9 14,359,-9 14,433,22 13,478,78", 1},
      {"Latin Modern Mono uni2192", 40, 525,
       "12,495,306 14,495,328 14,461,348 13,446,371 14,433,390 14,424,411 13,419,433 "
       "14,413,453 14,415,481 15,381,481 14,363,481 14,346,474 13,345,454 14,345,416 "
       "14,363,374 13,382,341 15,79,341 14,58,341 14,29,339 15,29,306 14,29,275 14,57,271 "
       "15,79,271 13,382,271 14,363,238 14,345,196 13,345,158 14,346,138 14,363,131 "
       "15,381,131 14,415,131 14,413,159 13,419,179 14,427,216 14,447,247 13,474,274 "
       "14,484,283 14,495,291 15,495,306", 1},
  };
  for (const Case& c : cases) {
    BeShape s;
    s.advance = c.advance * 15;
    std::istringstream in(c.points);
    std::string item;
    while (in >> item) {
      int k = 0, px = 0, py = 0;
      ASSERT_EQ(std::sscanf(item.c_str(), "%d,%d,%d", &k, &px, &py), 3) << item;
      s.add(short(k), px * 15.0f, py * 15.0f);
    }
    BeRun r;
    r.params[16] = 15000;
    r.go(s, c.distance * 15, std::fabs(c.distance) * 15);
    ASSERT_EQ(r.status(), 0) << c.name;
    ASSERT_GT(r.out.k.size(), 8u) << c.name;
    EXPECT_FALSE(rings_cross(r.out)) << c.name;
    EXPECT_EQ(ranges(r.out.k).size(), c.contours) << c.name;
  }
}

// Whether two contours of a BE result meet: a point of both (rings_cross leaves such
// points out, as a ring's neighbouring segments share them) or a crossing.
bool rings_meet(const Points& p) {
  const auto r = ranges(p.k);
  for (std::size_t a = 0; a < r.size(); ++a)
    for (std::size_t b = a + 1; b < r.size(); ++b)
      for (int i = r[a].first; i <= r[a].second; ++i)
        for (int j = r[b].first; j <= r[b].second; ++j)
          if (p.x[std::size_t(i)] == p.x[std::size_t(j)] &&
              p.y[std::size_t(i)] == p.y[std::size_t(j)])
            return true;
  return rings_cross(p);
}

// Glyphs whose offset, taken of the polygon that approximates their curves, made two
// contours meet where the exact offset keeps them apart, on the 15000 body (points in its
// units): Liberation Sans's uni20A2 thinned by 225 units, whose inner stroke and bowl the
// exact offset keeps 2.8 units apart (curve points every 30 degrees of the bowl's turn
// stray more than that from it; closer points along such sections mend it).
TEST(BeContouringChecks, PolygonOfTheCurvesKeepsContoursApart) {
  struct Case {
    const char* name;
    float distance;  // body units
    int advance;
    const char* points;  // kind,x,y ...
  };
  const Case cases[] = {
      {"Liberation Sans uni20A2", -225, 10833,
       "12,5801,9331 14,4658,9331 14,3772,8965 15,3135,8232 14,2498,7493 14,2183,6489 "
       "15,2183,5208 14,2183,4175 14,2410,3303 15,2864,2585 14,3318,1860 14,3955,1384 "
       "13,4775,1150 15,4775,4314 14,4775,4871 14,4761,5486 13,4731,6160 13,5977,6160 "
       "14,6013,5259 14,6035,4724 13,6035,4541 13,6064,4541 14,6277,5222 14,6519,5684 "
       "15,6790,5933 14,7061,6182 14,7449,6306 15,7947,6306 14,8123,6306 14,8298,6284 "
       "13,8481,6233 13,8481,5024 14,8306,5076 14,8071,5098 15,7778,5098 14,7229,5098 "
       "14,6812,4863 15,6526,4395 14,6240,3918 14,6094,3245 15,6094,2366 13,6094,1011 "
       "14,7412,1077 14,8423,1794 13,9119,3149 13,10261,2578 14,9836,1692 14,9243,1011 "
       "15,8474,549 14,7705,88 14,6812,-146 15,5793,-146 14,4753,-146 14,3853,73 "
       "15,3098,505 14,2336,938 14,1758,1553 15,1362,2358 14,959,3157 14,762,4109 "
       "15,762,5208 14,762,6855 14,1208,8145 15,2095,9075 14,2981,10005 14,4211,10474 "
       "15,5786,10474 14,6885,10474 14,7800,10261 15,8540,9829 14,9280,9397 14,9822,8760 "
       "13,10166,7917 13,8840,7478 14,8599,8079 14,8218,8540 15,7690,8855 14,7156,9170 "
       "14,6526,9331 15,5801,9331"},
  };
  for (const Case& c : cases) {
    BeShape s;
    s.advance = c.advance;
    std::istringstream in(c.points);
    std::string item;
    while (in >> item) {
      int k = 0, px = 0, py = 0;
      ASSERT_EQ(std::sscanf(item.c_str(), "%d,%d,%d", &k, &px, &py), 3) << item;
      s.add(short(k), float(px), float(py));
    }
    BeRun r;
    r.params[16] = 15000;
    r.go(s, c.distance, std::fabs(c.distance));
    ASSERT_EQ(r.status(), 0) << c.name;
    ASSERT_EQ(ranges(r.out.k).size(), 2u) << c.name;
    EXPECT_FALSE(rings_meet(r.out)) << c.name;
  }
}

TEST(BeContouringChecks, ResultSensesPassTheBeChecks) {
  BeShape s;
  add_circle(s, 500, 500, 400, false);
  add_circle(s, 500, 500, 200, true);
  add_rect(s, 1000, 100, 1300, 900, false);
  BeRun r;
  r.go(s, 20, 20);
  ASSERT_EQ(r.status(), 0);
  EXPECT_EQ(improper_senses(r.g), 0);
}

TEST(BeContouringChecks, ContouredTexGyreGlyphsPassTheBeChecks) {
  std::string error;
  const auto& glyphs = be_glyphs::heros(&error);
  if (glyphs.empty()) GTEST_SKIP() << error;
  int tried = 0;
  for (const auto& src : glyphs) {
    if (src.name != "B" && src.name != "O" && src.name != "a" && src.name != "e" &&
        src.name != "eight" && src.name != "percent" && src.name != "g")
      continue;
    for (float d : {20.0f, -10.0f}) {
      QKCharData g;
      be_glyphs::to_char_data(src, g);
      float params[20] = {};
      params[0] = d;
      params[6] = std::fabs(d);
      params[12] = params[13] = 1;
      params[16] = 1000;
      Mirvale_Contouring(&g, params, 0, 11);
      ASSERT_EQ(params[19], 0.0f) << src.name << " " << d;
      EXPECT_EQ(improper_senses(g), 0) << src.name << " " << d;
      ++tried;
    }
  }
  EXPECT_EQ(tried, 14);
}

}  // namespace
