// Line-and-arc refinement of offset contours: the GK point list, the split of contours
// at their self-crossings and the choice of the pieces, the last guard of a run, and
// the shapes that need them (a C shape that closes, a dumbbell that pinches).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "char_geometry.h"
#include "contouring.h"
#include "corvex_contouring.h"
#include "corvex_glyphs.h"
#include "offset_settings.h"

using corvex_test::Points;
using corvex_test::TestGlyph;

namespace {

struct Contour {
  int first, last;  // 1-based, last repeats first
  double area;      // signed
};

std::vector<Contour> contours(const Points& p) {
  std::vector<Contour> out;
  for (int i = 1; i <= p.n(); ++i) {
    if (p.K(i) != 12) continue;
    int e = i + 1;
    while (e <= p.n() && p.K(e) != 12) ++e;
    double a = 0;
    for (int j = i; j < e - 1; ++j) a += double(p.X(j)) * p.Y(j + 1) - double(p.X(j + 1)) * p.Y(j);
    out.push_back({i, e - 1, 0.5 * a});
  }
  return out;
}

bool any_crossing(const Points& p) {
  auto o = [&](int a, int b, int c) {
    const double v = double(p.x[b] - p.x[a]) * (p.y[c] - p.y[a]) -
                     double(p.y[b] - p.y[a]) * (p.x[c] - p.x[a]);
    return v > 1e-6 ? 1 : v < -1e-6 ? -1 : 0;
  };
  for (int a = 0; a + 1 < p.n(); ++a) {
    if (p.k[a + 1] == 12) continue;
    for (int c = a + 2; c + 1 < p.n(); ++c) {
      if (p.k[c + 1] == 12 || c + 1 == a) continue;
      const int b = a + 1, d = c + 1;
      if (o(a, b, c) * o(a, b, d) < 0 && o(c, d, a) * o(c, d, b) < 0) return true;
    }
  }
  return false;
}

Points run(const Points& in, float dx, float dy, int mode) {
  std::vector<float> params(20, 0.f);
  params[0] = dx / 100.f;
  params[6] = dy / 100.f;
  params[12] = params[13] = 1;
  TestGlyph g(in);
  Corvex_Contouring(&g.g, params.data(), 0, mode);
  EXPECT_TRUE(corvex_test::HeadersMatchPoints(g));
  return g.points();
}

Points circle(float cx, float cy, float r, int count) {
  Points p;
  for (int i = 0; i <= count; ++i) {
    const double a = 2 * M_PI * (i % count) / count;
    p.add(i == 0 ? 12 : 14, float(cx + r * std::cos(a)), float(cy + r * std::sin(a)));
  }
  return p;
}

struct Gk {
  std::vector<short> k;
  std::vector<float> x, y, cx, cy, r;
  int count = 0;
  int status = -1;
};

Gk to_gk(const Points& p) {
  Gk g;
  const int cap = 4 * p.n() + 4;
  g.k.assign(std::size_t(cap), 0);
  for (auto* v : {&g.x, &g.y, &g.cx, &g.cy, &g.r}) v->assign(std::size_t(cap), 0.f);
  std::vector<std::vector<float>> work(6, std::vector<float>(std::size_t(p.n()), 0.f));
  float ext[6] = {1, 2, 3, 4, 5, 6}, ext2[6] = {};
  qkgk_(p.n(), ext, p.x.data(), p.y.data(), p.k.data(), cap, g.count, ext2, g.x.data(),
        g.y.data(), g.k.data(), work[0].data(), work[1].data(), work[2].data(), work[3].data(),
        work[4].data(), work[5].data(), g.cx.data(), g.cy.data(), g.r.data(), 100, g.status);
  EXPECT_EQ(ext2[5], 6.f);
  return g;
}

}  // namespace

TEST(GkList, RoundTripGivesTheSamePointsAndKinds) {
  Points p = circle(2000, 2000, 1000, 12);
  Points q;
  q.polygon({{0, 0}, {500, 0}, {500, 400}, {0, 400}});
  for (int i = 0; i < q.n(); ++i) p.add(q.k[i], q.x[i], q.y[i]);
  const Gk g = to_gk(p);
  ASSERT_EQ(g.status, 0);
  // Twelve curve sections become biarcs (a junction each); the rectangle stays straight.
  EXPECT_EQ(g.count, p.n() + 12);
  int ext[6] = {1, 2, 3, 4, 5, 6}, ext2[6] = {};
  Points back;
  back.k.resize(std::size_t(g.count));
  back.x.resize(std::size_t(g.count));
  back.y.resize(std::size_t(g.count));
  int n = 0;
  gkqk_(g.count, ext, g.x.data(), g.y.data(), g.k.data(), n, ext2, back.x.data(), back.y.data(),
        back.k.data());
  ASSERT_EQ(n, p.n());
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(back.k[i], p.k[i]) << i;
    EXPECT_EQ(back.x[i], p.x[i]) << i;
    EXPECT_EQ(back.y[i], p.y[i]) << i;
  }
  EXPECT_EQ(ext2[2], 3);
}

TEST(GkList, KindsOfStraightContoursAndArcsOfACircle) {
  Points sq;
  sq.polygon({{0, 0}, {500, 0}, {500, 400}, {0, 400}});
  const Gk s = to_gk(sq);
  ASSERT_EQ(s.count, 5);
  EXPECT_EQ(s.k[0], 28);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(s.k[i], 13 + 32);
  // A counter-clockwise circle: arcs turning counter-clockwise (element type 4) of the
  // circle's radius, centres at the circle's centre.
  const Gk c = to_gk(circle(2000, 2000, 1000, 12));
  ASSERT_EQ(c.status, 0);
  for (int i = 1; i < c.count; ++i) {
    EXPECT_EQ(c.k[i] / 16, 4) << i;
    EXPECT_NEAR(c.r[i], 1000, 5) << i;
    const float cx = c.x[i - 1] - c.cx[i], cy = c.y[i - 1] - c.cy[i];
    EXPECT_NEAR(cx, 2000, 5) << i;
    EXPECT_NEAR(cy, 2000, 5) << i;
    EXPECT_NEAR(std::hypot(c.x[i] - 2000, c.y[i] - 2000), 1000, 5) << i;
  }
  // No start point: status 2.
  Points bad;
  bad.add(13, 0, 0);
  bad.add(13, 10, 0);
  EXPECT_EQ(to_gk(bad).status, 2);
}

TEST(SplitCrossings, BowTieKeepsThePiecesOfTheOffsetSide) {
  // A bow tie: the left triangle runs clockwise, the right one counter-clockwise.
  struct Case {
    int orientation, shrinks;
    std::size_t pieces;
  };
  for (const Case& c : {Case{1, 1, 1}, Case{-1, 1, 1}, Case{1, 0, 2}}) {
    Points p;
    p.polygon({{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}});
    int n = p.n(), last = n, made = 0, st = -1;
    p.k.resize(40);
    p.x.resize(40);
    p.y.resize(40);
    split_polygon_crossings_(40, n, p.k.data(), p.x.data(), p.y.data(), 1, last, c.orientation,
                             c.shrinks, made, st);
    EXPECT_EQ(st, 0);
    p.k.resize(std::size_t(n));
    p.x.resize(std::size_t(n));
    p.y.resize(std::size_t(n));
    const auto cs = contours(p);
    ASSERT_EQ(cs.size(), c.pieces) << c.orientation << c.shrinks;
    EXPECT_EQ(made, int(c.pieces));
    EXPECT_EQ(last, n);
    for (const Contour& k : cs) {
      EXPECT_NEAR(std::fabs(k.area), 250000, 1);
      if (c.shrinks) {
        EXPECT_GT(k.area * c.orientation, 0);
      }
    }
    EXPECT_FALSE(any_crossing(p));
  }
}

TEST(SplitCrossings, LastGuardUnitesByWindingAndRoundsFirst) {
  // Two overlapping counter-clockwise squares and a clockwise hole across the second's
  // edge: the positive ground is one contour with one notch.
  Points p;
  p.polygon({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  p.polygon({{500, 500}, {1500, 500}, {1500, 1500}, {500, 1500}});
  p.polygon({{1400, 600}, {1400, 800}, {1600, 800}, {1600, 600}});
  int n = p.n(), st = -1;
  p.k.resize(100);
  p.x.resize(100);
  p.y.resize(100);
  remove_polygon_crossings_(100, n, p.k.data(), p.x.data(), p.y.data(), 1, st);
  EXPECT_EQ(st, 0);
  p.k.resize(std::size_t(n));
  p.x.resize(std::size_t(n));
  p.y.resize(std::size_t(n));
  const auto cs = contours(p);
  ASSERT_EQ(cs.size(), 1u);
  EXPECT_NEAR(cs[0].area, 1750000 - 100 * 200, 1);
  EXPECT_FALSE(any_crossing(p));
  // Without crossings nothing changes, except that rounding may flatten a contour.
  Points q;
  q.polygon({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  q.polygon({{2000, 0}, {2000.4f, 0}, {2000.4f, 0.3f}, {2000, 0.3f}});
  n = q.n();
  remove_polygon_crossings_(q.n(), n, q.k.data(), q.x.data(), q.y.data(), 1, st);
  EXPECT_EQ(n, 5);
}

TEST(SplitCrossings, LastGuardKeepsAContourHeldTwiceOnce) {
  // A contour held twice (a composite that places one dot twice) crosses nothing: of
  // copies of one sense one stays where that keeps the ground, copies of opposite senses
  // cancel; the copies are not set apart as touching strands by the rounding.
  struct Case {
    const char* what;
    Points in;
    std::vector<double> areas;  // of the contours that come back, in turn
    bool as_before;             // the points come back as they were (without rounding)
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, std::vector<double> areas, bool as_before, auto build) {
    Points p;
    build(p);
    cases.push_back({what, p, std::move(areas), as_before});
  };
  add("twice from one start", {1e6, 250000}, false, [](Points& p) {
    p.square(0, 0, 1000);
    p.square(0, 0, 1000);
    p.square(2000, 0, 500);
  });
  add("twice from another start", {1e6, 250000}, false, [](Points& p) {
    p.square(0, 0, 1000);
    p.polygon({{1000, 1000}, {0, 1000}, {0, 0}, {1000, 0}});
    p.square(2000, 0, 500);
  });
  add("three times", {1e6}, false, [](Points& p) {
    for (int i = 0; i < 3; ++i) p.square(0, 0, 1000);
  });
  add("opposite senses cancel", {250000}, false, [](Points& p) {
    p.square(0, 0, 1000);
    p.square(2000, 0, 500);
    p.square(0, 0, 1000, true);
  });
  add("an outer contour and its hole twice", {1e6, -360000}, false, [](Points& p) {
    for (int i = 0; i < 2; ++i) {
      p.square(0, 0, 1000);
      p.square(200, 200, 600, true);
    }
  });
  // Twice, the hole would wind -1 (ink by the non-zero rule).
  add("a hole twice", {1e6, -360000}, false, [](Points& p) {
    p.square(0, 0, 1000);
    p.square(200, 200, 600, true);
    p.square(200, 200, 600, true);
  });
  // Over a hole that nothing covers, only the two copies make ink.
  add("twice over an uncovered hole", {-9e6, 1e6, 1e6}, true, [](Points& p) {
    p.square(-1000, -1000, 3000, true);
    p.square(0, 0, 1000);
    p.square(0, 0, 1000);
  });
  // A curve point where the other has a corner: another contour.
  add("kinds differ", {1e6, 1e6}, true, [](Points& p) {
    p.square(0, 0, 1000);
    p.contour(13, {0, 0}, {{13, 1000, 0}, {14, 1000, 1000}, {13, 0, 1000}});
  });
  add("twice across another contour", {1.75e6}, false, [](Points& p) {
    p.square(0, 0, 1000);
    p.square(0, 0, 1000);
    p.square(500, 500, 1000);
  });
  for (const Case& c : cases)
    for (int round : {0, 1}) {
      if (c.as_before && round == 1) continue;
      SCOPED_TRACE(std::string(c.what) + (round ? ", rounded" : ""));
      Points p = c.in;
      int n = p.n(), st = -1;
      p.k.resize(200);
      p.x.resize(200);
      p.y.resize(200);
      remove_polygon_crossings_(200, n, p.k.data(), p.x.data(), p.y.data(), round, st);
      EXPECT_EQ(st, 0);
      p.k.resize(std::size_t(n));
      p.x.resize(std::size_t(n));
      p.y.resize(std::size_t(n));
      if (c.as_before) {
        EXPECT_EQ(p.k, c.in.k);
        EXPECT_EQ(p.x, c.in.x);
        EXPECT_EQ(p.y, c.in.y);
      }
      std::vector<double> areas;
      for (const Contour& k : contours(p)) areas.push_back(k.area);
      ASSERT_EQ(areas.size(), c.areas.size());
      for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(areas[i], c.areas[i], 1);
      EXPECT_FALSE(any_crossing(p));
    }
  // The first copy stays as it was (the rounding does not draw the contour in by a unit
  // a round, as it would set two strands that touch apart).
  Points p, once;
  p.square(0, 0, 1000);
  p.square(0, 0, 1000);
  once.square(0, 0, 1000);
  int n = p.n(), st = -1;
  remove_polygon_crossings_(p.n(), n, p.k.data(), p.x.data(), p.y.data(), 1, st);
  ASSERT_EQ(n, once.n());
  EXPECT_TRUE(std::equal(once.x.begin(), once.x.end(), p.x.begin()));
  EXPECT_TRUE(std::equal(once.y.begin(), once.y.end(), p.y.begin()));
  // The union by winding numbers keeps one copy too.
  Points u;
  u.square(0, 0, 1000);
  u.square(0, 0, 1000);
  u.square(500, 500, 1000);
  u.square(3000, 0, 500);
  u.square(3000, 0, 500);
  n = u.n();
  u.k.resize(200);
  u.x.resize(200);
  u.y.resize(200);
  unite_by_winding_(200, n, u.k.data(), u.x.data(), u.y.data(), st);
  EXPECT_EQ(st, 0);
  u.k.resize(std::size_t(n));
  u.x.resize(std::size_t(n));
  u.y.resize(std::size_t(n));
  const auto cs = contours(u);
  ASSERT_EQ(cs.size(), 2u);
  EXPECT_NEAR(cs[0].area + cs[1].area, 1.75e6 + 250000, 1);
}

TEST(ContouringRefine, CShapeGrowingShutClosesAHole) {
  // A C whose mouth is 100 units high (its arms end at different places, so that the
  // grown edges cross instead of lying on one line): grown by 60 the mouth closes.
  Points p;
  p.polygon({{0, 0}, {950, 0}, {950, 450}, {800, 450}, {800, 200}, {200, 200}, {200, 800},
             {780, 800}, {780, 550}, {1000, 550}, {1000, 1000}, {0, 1000}});
  const Points out = run(p, 60, 60, 11);
  EXPECT_FALSE(any_crossing(out));
  const auto cs = contours(out);
  ASSERT_EQ(cs.size(), 2u);
  const Contour& outer = std::fabs(cs[0].area) > std::fabs(cs[1].area) ? cs[0] : cs[1];
  const Contour& hole = &outer == &cs[0] ? cs[1] : cs[0];
  EXPECT_GT(outer.area, 1100.0 * 1100);
  EXPECT_LT(outer.area, 1120.0 * 1120);
  EXPECT_LT(hole.area, 0);  // clockwise
  // The hollow shrunk by 60 on every side, with a little of the mouth.
  EXPECT_GT(-hole.area, 460.0 * 480);
  EXPECT_LT(-hole.area, 480.0 * 480 + 20 * 300);
}

TEST(ContouringRefine, DumbbellShrunkKeepsBothHalves) {
  // Two squares of about 400 units joined by a waist about 58 units high: shrunk by 40
  // the waist turns inside out and goes; the two halves stay.
  Points p;
  p.polygon({{0, 0}, {400, 0}, {430, 170}, {570, 172}, {600, 0}, {1000, 0}, {1000, 400},
             {600, 400}, {575, 228}, {425, 231}, {400, 400}, {0, 400}});
  const Points out = run(p, -40, 40, 11);
  EXPECT_FALSE(any_crossing(out));
  const auto cs = contours(out);
  ASSERT_EQ(cs.size(), 2u);
  for (const Contour& c : cs) EXPECT_NEAR(c.area, 320.0 * 320, 8000);
}

TEST(ContouringRefine, CircleGrownOverItsOwnGapIsOneOutline) {
  // A ring of curve points cut open by a narrow slit (two nearly touching ends): grown,
  // the ends run into each other; the result is a clean outline with a hole.
  Points p;
  const int count = 24;
  p.add(12, 1000 + 800, 1000 + 20);
  for (int i = 1; i < count; ++i) {
    const double a = 0.025 + (2 * M_PI - 0.05) * i / count;
    p.add(14, float(1000 + 800 * std::cos(a)), float(1000 + 800 * std::sin(a)));
  }
  p.add(13, 1000 + 800, 1000 - 20);
  for (int i = count - 1; i >= 1; --i) {
    const double a = 0.03 + (2 * M_PI - 0.06) * i / count;
    p.add(14, float(1000 + 600 * std::cos(a)), float(1000 + 600 * std::sin(a)));
  }
  p.add(13, 1000 + 800, 1000 + 20);
  const Points out = run(p, 40, 40, 11);
  EXPECT_FALSE(any_crossing(out));
  const auto cs = contours(out);
  ASSERT_EQ(cs.size(), 2u);
}

// A flat speck that the offset leaves on its outline (three points within 1.3 units, one
// of them on the outline's edge a fiftieth of a unit before the outline's corner, as the
// arrow of Latin Modern Mono grown by 40/1000 em on the 15000 body leaves one) touches
// itself, so the outline is rebuilt from its ground. The rebuild turned the piece of edge
// between that point and the corner the wrong way, and its loops closed with chords
// straight across the ground: the arrow's tip was cut from its shaft. The outline stays
// as it is (the clean-up drops the speck).
TEST(ContouringRefine, FlatSpeckOnTheOutlineLeavesItWhole) {
  Points p;
  p.polygon({{6900, 6500}, {6885.037f, 6567.133f}, {6868.603f, 6634.31f},
             {6853.088f, 6692.349f}, {6840, 6750}, {5000, 6750}, {5000, 6500}});
  p.contour(13, {6868.603f, 6634.31f}, {{13, 6868.293f, 6635.604f}, {13, 6868.608f, 6634.288f}});
  const double area = contours(p)[0].area;
  ASSERT_GT(area, 0);
  int n = p.n(), st = 0;
  p.k.resize(std::size_t(4 * n));
  p.x.resize(std::size_t(4 * n));
  p.y.resize(std::size_t(4 * n));
  resolve_outline_overlaps_(4 * n, n, p.k.data(), p.x.data(), p.y.data(), st);
  ASSERT_EQ(st, 0);
  p.k.resize(std::size_t(n));
  p.x.resize(std::size_t(n));
  p.y.resize(std::size_t(n));
  // The ground the contours enclose is the outline's (the speck, which the clean-up drops,
  // adds nothing to it), and one contour holds it all.
  double ground = 0, largest = 0;
  for (const Contour& c : contours(p)) {
    ground += c.area;
    largest = std::max(largest, c.area);
  }
  EXPECT_NEAR(ground, area, 1.0);
  EXPECT_NEAR(largest, area, 1.0);
}

TEST(ContouringKinks, ZigzagWithManySplitCornersKeepsItsBody) {
  // A zigzag stroke (the shape of an archaic koppa): shrunk by 20, the window of the loop
  // search spans nearly the whole contour; only small inverted loops may be cut.
  Points p;
  p.contour(13, {566, 1159},
            {{13, 456, 738},   {13, 1236, 1120}, {13, 1002, 396}, {14, 980, 314},
             {14, 990, 258},   {14, 1072, 186},  {13, 1187, 185}, {13, 1187, -4},
             {14, 994, 14},    {14, 876, 66},    {14, 810, 173},  {13, 800, 330},
             {13, 954, 804},   {13, 192, 437},   {13, 364, 1093}, {14, 387, 1176},
             {14, 376, 1231},  {14, 294, 1303},  {13, 179, 1304}, {13, 179, 1493},
             {14, 372, 1476},  {14, 490, 1423},  {14, 557, 1316}});
  const double before = std::fabs(contours(p)[0].area);
  const Points out = run(p, -20, 20, 11);
  EXPECT_FALSE(any_crossing(out));
  double after = 0;
  for (const Contour& c : contours(out)) after += std::fabs(c.area);
  EXPECT_GT(after, 0.6 * before);
  EXPECT_LT(after, before);
}

TEST(ContouringOverlap, HoleBeforeItsOuterContourStaysAHole) {
  // A frame whose hole comes first in point order, an island in the hole: grown, the
  // island and the frame stay apart and the hole remains.
  Points p;
  p.square(300, 300, 400, true);     // hole (clockwise)
  p.square(0, 0, 1000);              // frame
  p.square(450, 450, 100);           // island
  const Points out = run(p, 20, 20, 11);
  EXPECT_FALSE(any_crossing(out));
  const auto cs = contours(out);
  ASSERT_EQ(cs.size(), 3u);
  double total = 0;
  for (const Contour& c : cs) total += c.area;
  EXPECT_NEAR(total, 1040.0 * 1040 - 360.0 * 360 + 140.0 * 140, 100);
}

TEST(ContouringCleanup, PointAfterTheStartIsMeasuredAgainstTheStart) {
  // The point after the start lies on the line from the end's last point to its next
  // point, but its neighbour before it is the start itself: it stays.
  reset_offset_settings(11);
  Points p;
  p.polygon({{700, 1236}, {1160, -20}, {1413, -20}, {829, 1513}, {572, 1513}, {-13, -20},
             {243, -20}});
  int n = p.n(), st = -1;
  std::vector<int> list(10);
  drop_near_straight_points_(n, p.x.data(), p.y.data(), p.k.data(), list.data(), 10, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(n, 8);
}

TEST(ContouringRun, FailingPassReportsItsStatus) {
  // A capacity too small for the pass's work area: the core stops with the pass's status.
  Points p;
  p.square(0, 0, 1000);
  std::vector<short> k(12);
  std::vector<float> x(12), y(12);
  std::vector<std::vector<float>> w(6, std::vector<float>(12));
  std::vector<std::int16_t> area(200, 0), scratch(200, 0);
  int st = 0;
  fkhqk_(p.k.data(), p.x.data(), p.y.data(), p.n(), area.data(), 200, st);
  float header[17] = {};
  std::vector<float> params(20, 0.f);
  params[0] = 0.2f;
  params[6] = 0.2f;
  params[12] = params[13] = 1;
  const int sel = 1;
  contour_qk_core_(p.k.data(), p.x.data(), p.y.data(), k.data(), x.data(), y.data(),
                   w[0].data(), w[1].data(), w[2].data(), w[3].data(), w[4].data(), w[5].data(),
                   8, header, area.data(), scratch.data(), 200, params.data(), 0, 11, st, &sel);
  EXPECT_NE(st, 0);
}

TEST(ContouringRefine, MitreSpikeOfAReversingCornerDoesNotReplaceTheBody) {
  // A glyph with a corner that nearly reverses (419 1260 -> 544 1312 -> 778 1251): its
  // mitre runs thousands of units away. The piece kept is the body, not the spike.
  const float pts[][3] = {
      {13, 1172, 0},   {14, 1465, 348},  {15, 1563, 683}, {15, 1563, 823}, {14, 1498, 1072},
      {14, 1302, 1156}, {14, 1102, 1082}, {15, 1034, 859}, {13, 1034, 509}, {13, 842, 509},
      {15, 842, 859},  {14, 772, 1081},  {14, 560, 1155}, {14, 365, 1072}, {15, 300, 823},
      {15, 300, 674},  {14, 401, 346},   {13, 704, 0},    {13, 469, 0},    {14, 200, 299},
      {15, 110, 674},  {15, 110, 793},   {14, 179, 1170}, {14, 386, 1464}, {14, 772, 1652},
      {13, 1377, 1715}, {13, 1377, 1555}, {14, 747, 1482}, {13, 419, 1260}, {13, 544, 1312},
      {14, 778, 1251}, {13, 948, 1068},  {14, 1091, 1251}, {14, 1284, 1312}, {14, 1641, 1184},
      {15, 1761, 798}, {15, 1761, 674},  {14, 1674, 299}};
  Points p;
  p.add(12, 1411, 0);
  for (const auto& q : pts) p.add(short(q[0]), q[1], q[2]);
  p.add(13, 1411, 0);
  const double before = std::fabs(contours(p)[0].area);
  const Points out = run(p, 20, 20, 11);
  EXPECT_FALSE(any_crossing(out));
  double after = 0;
  for (const Contour& c : contours(out)) after += c.area;
  EXPECT_GT(after, before);
  EXPECT_LT(after, 1.5 * before);
}

TEST(ContouringRefine, ContourStartsMoveToACornerWhenTheStartListHoldsThem) {
  // Contour A starts on a curve and has a corner: its start moves there. Contour B (a
  // square) keeps its start.
  Points a;
  a.contour(14, {0, 0}, {{14, 500, 0}, {13, 500, 500}, {14, 0, 500}});
  Points moved;
  moved.contour(13, {500, 500}, {{14, 0, 500}, {14, 0, 0}, {14, 500, 0}});
  Points b;
  b.square(1000, 0, 300);
  auto join = [](const Points& u, const Points& v) {
    Points w = u;
    for (int i = 0; i < v.n(); ++i) w.add(v.k[i], v.x[i], v.y[i]);
    return w;
  };
  const Points before = join(a, b), after = join(moved, b);
  struct Case {
    const char* name;
    int first, last, capacity, status;
    bool a_moved;
  };
  for (const Case& c : {Case{"both contours", 1, 10, 4, 0, true},
                        Case{"start list just full", 1, 10, 2, 0, true},
                        Case{"start list too short", 1, 10, 1, 2, false},
                        Case{"contour A alone", 1, 5, 1, 0, true},
                        Case{"contour B alone", 6, 10, 1, 0, false},
                        Case{"empty range", 1, 0, 4, 0, false},
                        Case{"no start point", 2, 4, 4, 2, false}}) {
    Points p = before;
    int st = -1;
    move_contour_starts_(c.first, c.last, p.k.data(), p.x.data(), p.y.data(), c.capacity, st);
    EXPECT_EQ(st, c.status) << c.name;
    const Points& want = c.a_moved ? after : before;
    EXPECT_TRUE(p.k == want.k && p.x == want.x && p.y == want.y) << c.name;
  }
}

TEST(ContouringRefine, CloseContourPointsMergeOnlyInContoursOfMoreThanFourPoints) {
  Points pair;  // a square with a second corner half a unit from one corner
  pair.polygon({{0, 0}, {500, 0}, {500.5f, 0.3f}, {500, 500}, {0, 500}});
  Points triangle;  // four points, two of them close: too short to be merged
  triangle.polygon({{2000, 0}, {2000.5f, 0.5f}, {2100, 0}});
  Points tiny;  // every point within a unit of the others: merged away
  tiny.polygon({{3000, 0}, {3000.2f, 0}, {3000.4f, 0.2f}, {3000.2f, 0.4f}});
  Points tail;  // behind the range
  tail.square(5000, 0, 300);
  struct Case {
    const char* name;
    std::vector<const Points*> range;
    int removed;
  };
  for (const Case& c : {Case{"close corners", {&pair}, 1},
                        Case{"four points", {&triangle}, 0},
                        Case{"square, then triangle", {&pair, &triangle}, 1},
                        Case{"triangle, then square", {&triangle, &pair}, 1},
                        Case{"contour merged to nothing", {&tiny, &pair}, 5 + 1}}) {
    Points p;
    for (const Points* q : c.range)
      for (int i = 0; i < q->n(); ++i) p.add(q->k[i], q->x[i], q->y[i]);
    const int range = p.n();
    for (int i = 0; i < tail.n(); ++i) p.add(tail.k[i], tail.x[i], tail.y[i]);
    int n = p.n(), last = range;
    merge_contours_close_points_(1, last, n, p.x.data(), p.y.data(), p.k.data(), 2.0f, 2.0f);
    EXPECT_EQ(last, range - c.removed) << c.name;
    ASSERT_EQ(n, p.n() - c.removed) << c.name;
    p.k.resize(std::size_t(n));
    p.x.resize(std::size_t(n));
    p.y.resize(std::size_t(n));
    EXPECT_EQ(p.K(1), 12) << c.name;
    for (int i = 1; i <= tail.n(); ++i) {
      EXPECT_EQ(p.K(last + i), tail.K(i)) << c.name;
      EXPECT_EQ(p.X(last + i), tail.X(i)) << c.name;
      EXPECT_EQ(p.Y(last + i), tail.Y(i)) << c.name;
    }
    for (const Contour& k : contours(p)) {
      if (k.first > last || k.last - k.first <= 3) continue;
      for (int i = k.first; i < k.last; ++i)
        EXPECT_FALSE(std::fabs(p.X(i) - p.X(i + 1)) < 1 && std::fabs(p.Y(i) - p.Y(i + 1)) < 1)
            << c.name << " " << i;
    }
  }
}

TEST(ContouringRefine, ACrossingWithinTheMarginOfAnElementEndClosesTheGap) {
  // A C whose lower arm ends in a tip just below the upper arm's lower edge (y = 600):
  // the tip's way up crosses that edge just past its end. Within the margin the gap
  // counts as closed and the hollow becomes a hole; a wider gap leaves the C whole. The
  // way up is straight (box_margin counts) or a curve section (its arc's circle meets
  // the edge within join_margin of the arc's end).
  struct Case {
    const char* name;
    bool curved;
    float gap, box_margin, join_margin;
    std::size_t contours;
  };
  const OffsetSettings saved = offset_settings;
  for (const Case& c : {Case{"straight, gap within the margin", false, 0.05f, 0.1f, 0.1f, 2},
                        Case{"straight, gap beyond the margin", false, 0.2f, 0.1f, 0.1f, 1},
                        Case{"straight, wider box_margin", false, 0.2f, 0.3f, 0.1f, 2},
                        Case{"arc, gap within join_margin", true, 0.05f, 0.0f, 0.1f, 2},
                        Case{"arc, gap beyond join_margin", true, 0.3f, 0.0f, 0.1f, 1},
                        Case{"arc, no join_margin", true, 0.05f, 0.0f, 0.0f, 1}}) {
    offset_settings.box_margin = c.box_margin;
    offset_settings.join_margin = c.join_margin;
    offset_settings.offset_side = 1;  // the contour grows: the hole that closes is kept
    Points p;
    p.add(12, 0, 0);
    p.add(13, 1000, 0);
    if (c.curved) p.add(14, 1040, 300);
    p.add(13, 1000, 600 - c.gap);
    for (const auto& q : std::vector<std::array<float, 2>>{
             {900, 400}, {300, 400}, {300, 600}, {1100, 600}, {1100, 1000}, {0, 1000}}) {
      p.add(13, q[0], q[1]);
    }
    p.add(13, 0, 0);
    const int capacity = 4 * p.n();
    int n = p.n(), last = n, made = 0, st = -1;
    p.k.resize(std::size_t(capacity));
    p.x.resize(std::size_t(capacity));
    p.y.resize(std::size_t(capacity));
    std::vector<std::vector<float>> w(6, std::vector<float>(std::size_t(capacity), 0.f));
    refine_offset_contour_(capacity, n, p.k.data(), p.x.data(), p.y.data(), w[0].data(),
                           w[1].data(), w[2].data(), w[3].data(), w[4].data(), w[5].data(), 1,
                           last, 1, 0, made, st);
    EXPECT_EQ(st, 0) << c.name;
    p.k.resize(std::size_t(n));
    p.x.resize(std::size_t(n));
    p.y.resize(std::size_t(n));
    const auto cs = contours(p);
    ASSERT_EQ(cs.size(), c.contours) << c.name;
    EXPECT_EQ(made, int(c.contours)) << c.name;
    if (c.contours == 2) {
      const Contour& outer = std::fabs(cs[0].area) > std::fabs(cs[1].area) ? cs[0] : cs[1];
      const Contour& hole = &outer == &cs[0] ? cs[1] : cs[0];
      EXPECT_GT(outer.area, 0) << c.name;
      EXPECT_LT(hole.area, 0) << c.name;  // the closed-off hollow, clockwise
      EXPECT_NEAR(-hole.area, 130000, 12000) << c.name;
    }
  }
  offset_settings = saved;
}

// Tips of no width go, whatever their length, also where the contour starts on one (a
// thinned Hebrew lamed kept one of 11 units at its start); a real spike stays.
TEST(ContouringCleanup, SpursOfNoWidthGoAlsoThroughTheStart) {
  struct Case {
    const char* what;
    std::vector<std::pair<float, float>> corners;
    int points;  // left, with the closing point
    std::pair<float, float> start;
  };
  const Case cases[] = {
      {"spur inside", {{0, 0}, {100, 0}, {100, 50}, {140, 60}, {100, 50}, {100, 100}, {0, 100}},
       6, {0, 0}},
      {"spur at the start", {{140, 60}, {100, 50}, {100, 100}, {0, 100}, {0, 0}, {100, 0},
       {100, 50}}, 6, {100, 50}},
      {"thin spike with width", {{0, 0}, {100, 0}, {100, 50}, {140, 60}, {100, 52},
       {100, 100}, {0, 100}}, 8, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Points p;
    p.polygon(c.corners);
    int n = p.n();
    drop_hair_reversals_(p.k.data(), p.x.data(), p.y.data(), n, 5.0f);
    ASSERT_EQ(n, c.points);
    EXPECT_EQ(p.k[0], 12);
    EXPECT_EQ(p.x[0], c.start.first);
    EXPECT_EQ(p.y[0], c.start.second);
    EXPECT_EQ(p.x[std::size_t(n - 1)], p.x[0]);
    EXPECT_EQ(p.y[std::size_t(n - 1)], p.y[0]);
    for (int i = 1; i < n; ++i) EXPECT_NE(p.k[std::size_t(i)], 12);
  }
}
