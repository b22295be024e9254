// Biarcs, section points and the circle, line, segment and section crossings.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "char_geometry.h"
#include "corvex_points.h"
#include "offset_settings.h"
#include "section_geometry.h"

using corvex_test::Points;

namespace {

class SectionGeometry : public testing::Test {
 protected:
  void SetUp() override { reset_offset_settings(11); }
};

// Tangent data of a point list, one contour.
struct Tangents {
  std::vector<float> tx, ty, g, cx, cy, cl;
  explicit Tangents(const Points& p, int first = 1, int last = 0)
      : tx(p.n() + 2), ty(p.n() + 2), g(p.n() + 2), cx(p.n() + 2), cy(p.n() + 2), cl(p.n() + 2) {
    if (last == 0) last = p.n();
    curve_tangents_(first, last, p.k.data(), p.x.data(), p.y.data(), tx.data(), ty.data(),
                    g.data(), cx.data(), cy.data(), cl.data());
  }
};

TEST_F(SectionGeometry, QuarterCircleBiarc) {
  float jx, jy, r1, c1x, c1y, r2, c2x, c2y;
  int status = -1;
  tangent_pair_intersection_(0.0f, 1000.0f, 1.0f, 0.0f, 1000.0f, 0.0f, 0.0f, -1.0f, jx, jy, r1,
                             c1x, c1y, r2, c2x, c2y, status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(std::fabs(r1), 1000, 0.05);
  EXPECT_NEAR(std::fabs(r2), 1000, 0.05);
  EXPECT_LT(r1, 0);  // clockwise bend
  EXPECT_NEAR(c1x, 0, 0.05);
  EXPECT_NEAR(c1y, 0, 0.05);
  EXPECT_NEAR(c2x, 0, 0.05);
  EXPECT_NEAR(c2y, 0, 0.05);
  EXPECT_NEAR(jx, 707.1, 0.1);
  EXPECT_NEAR(jy, 707.1, 0.1);
}

TEST_F(SectionGeometry, AsymmetricBiarcMeetsItsConditions) {
  // Tangents at 30 and -60 degrees to the chord: both arcs pass through their end
  // points and the junction, with r1 s1 + r2 s2 = L.
  const float a1 = 0.5235988f, a2 = -1.0471976f;
  float jx, jy, r1, c1x, c1y, r2, c2x, c2y;
  int status = -1;
  tangent_pair_intersection_(0.0f, 0.0f, std::cos(a1), std::sin(a1), 500.0f, 0.0f,
                             std::cos(a2), std::sin(a2), jx, jy, r1, c1x, c1y, r2, c2x, c2y,
                             status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(std::hypot(0 - c1x, 0 - c1y), std::fabs(r1), 0.01);
  EXPECT_NEAR(std::hypot(jx - c1x, jy - c1y), std::fabs(r1), 0.01);
  EXPECT_NEAR(std::hypot(500 - c2x, 0 - c2y), std::fabs(r2), 0.01);
  EXPECT_NEAR(std::hypot(jx - c2x, jy - c2y), std::fabs(r2), 0.01);
  EXPECT_NEAR(std::fabs(r1) * 0.5f + std::fabs(r2) * std::sin(-a2), 500, 0.05);
}

TEST_F(SectionGeometry, StraightSectionHasNoBiarcAndInterpolates) {
  float jx, jy, r1, c1x, c1y, r2, c2x, c2y;
  int status = -1;
  tangent_pair_intersection_(0.0f, 0.0f, 1.0f, 0.0f, 100.0f, 0.0f, 1.0f, 0.0f, jx, jy, r1, c1x,
                             c1y, r2, c2x, c2y, status);
  EXPECT_EQ(status, 1);

  Points p;
  p.add(12, 0, 0);
  p.add(14, 100, 0);
  p.add(14, 200, 0);
  p.add(13, 300, 0);
  p.add(13, 150, 100);
  p.add(13, 0, 0);
  Tangents t(p);
  float px, py, dy, dx;
  point_tangent_directions_(1, 1, 6, 0.25f, p.k.data(), p.x.data(), p.y.data(),
                            t.tx.data(), t.ty.data(), t.g.data(), t.cx.data(),
                            t.cy.data(), t.cl.data(), px, py, dy, dx);
  EXPECT_NEAR(px, 25, 1e-3);
  EXPECT_NEAR(py, 0, 1e-3);
  EXPECT_NEAR(dx, 1, 1e-6);
  point_tangent_directions_(1, 1, 6, -1.0f, p.k.data(), p.x.data(), p.y.data(),
                            t.tx.data(), t.ty.data(), t.g.data(), t.cx.data(),
                            t.cy.data(), t.cl.data(), px, py, dy, dx);
  EXPECT_NEAR(px, 0, 1e-3);  // below 0 counts as 0
}

TEST_F(SectionGeometry, SectionPointFollowsTheArc) {
  // A curve section from (0, 1000) to (1000, 0) whose tangents are those of the circle.
  std::vector<short> k{12, 14, 13};
  std::vector<float> x{0, 1000, 1000}, y{1000, 0, 0};
  std::vector<float> tx{1, 0, 0}, ty{0, -1, 0}, g{0, 0, 0}, cx(3), cy(3), cl(3);
  const float s2 = std::sqrt(0.5f);
  cx[0] = s2;
  cy[0] = -s2;
  cl[0] = 1000 * std::sqrt(2.0f);
  struct Case {
    float s, x, y;
  } cases[] = {{0, 0, 1000}, {0.5f, 707.107f, 707.107f}, {1, 1000, 0}, {1.0f / 6, 258.82f, 965.93f}};
  for (const auto& c : cases) {
    float px, py, dy, dx;
    point_tangent_directions_(1, 1, 3, c.s, k.data(), x.data(), y.data(), tx.data(),
                              ty.data(), g.data(), cx.data(), cy.data(), cl.data(), px, py,
                              dy, dx);
    EXPECT_NEAR(px, c.x, 0.1) << c.s;
    EXPECT_NEAR(py, c.y, 0.1) << c.s;
    EXPECT_NEAR(std::hypot(dx, dy), 1, 1e-5);
    EXPECT_NEAR(dx * px + dy * py, 0, 1.0);  // tangent perpendicular to the radius
  }
}

TEST_F(SectionGeometry, DisplayFormBendsAsTheDisplayDraws) {
  // A curve section from (0, 0) to (1000, 0) whose end tangents stand the given angle off
  // the chord on either side (one circular arc): the midpoint of the engine's curve and of
  // the display's. The display sees a bend up to about 89 degrees, the engine up to about
  // 84; a bend whose arc rises less than a unit off its tangents the display draws straight.
  struct Case {
    float degrees, engine_y, display_y;
  } cases[] = {{60, 288.68f, 288.68f}, {86, 0, 466.26f}, {0.2f, 0.873f, 0}, {89.8f, 0, 0}};
  for (const auto& c : cases) {
    const float a = c.degrees * static_cast<float>(M_PI) / 180;
    std::vector<short> k{12, 14, 13};
    std::vector<float> x{0, 1000, 1000}, y{0, 0, 0};
    std::vector<float> tx{std::cos(a), std::cos(a), 0}, ty{std::sin(a), -std::sin(a), 0};
    std::vector<float> g{0, 0, 0}, cx{1, 0, 0}, cy{0, 0, 0}, cl{1000, 0, 0};
    float px, py, dy, dx;
    point_tangent_directions_(1, 1, 3, 0.5f, k.data(), x.data(), y.data(), tx.data(), ty.data(),
                              g.data(), cx.data(), cy.data(), cl.data(), px, py, dy, dx);
    EXPECT_NEAR(px, 500, 0.1) << c.degrees;
    EXPECT_NEAR(py, c.engine_y, 0.05 + 1e-3 * c.engine_y) << c.degrees;
    display_point_tangent_directions_(1, 1, 3, 0.5f, k.data(), x.data(), y.data(), tx.data(),
                                      ty.data(), g.data(), cx.data(), cy.data(), cl.data(), px,
                                      py, dy, dx);
    EXPECT_NEAR(px, 500, 0.1) << c.degrees;
    EXPECT_NEAR(py, c.display_y, 0.05 + 1e-3 * c.display_y) << c.degrees;
    EXPECT_NEAR(std::hypot(dx, dy), 1, 1e-5);
  }
}

TEST_F(SectionGeometry, PreparedDisplaySectionGivesTheSamePoints) {
  // A contour with a curve run into a corner, a straight edge, a gentle and a sharp bend,
  // a nearly flat section and a run closing on the start: every section's points made
  // ready once are those of display_point_tangent_directions_, bit for bit.
  std::vector<short> k{12, 14, 14, 13, 13, 14, 14, 14, 13, 14, 14};
  std::vector<float> x{0, 300, 900, 1200, 1200, 1000, 1003, 400, 200, 80, 0};
  std::vector<float> y{0, -150, -100, 200, 700, 900, 1300, 1250, 1000, 500, 0};
  const int n = static_cast<int>(k.size());
  std::vector<float> tx(n + 2), ty(n + 2), g(n + 2), cx(n + 2), cy(n + 2), cl(n + 2);
  display_curve_tangents_(1, n, k.data(), x.data(), y.data(), tx.data(), ty.data(), g.data(),
                          cx.data(), cy.data(), cl.data());
  int arcs = 0;
  for (int i = 1; i < n; ++i) {
    DisplaySection section;
    display_section_prepare_(i, 1, n, k.data(), x.data(), y.data(), tx.data(), ty.data(),
                             g.data(), cx.data(), cy.data(), cl.data(), section);
    arcs += section.arc;
    for (float s : {-0.25f, 0.0f, 0.1f, 0.3f, 0.5f, 0.77f, 0.999f, 1.0f}) {
      float px, py, dy, dx, qx, qy, ey, ex;
      display_point_tangent_directions_(i, 1, n, s, k.data(), x.data(), y.data(), tx.data(),
                                        ty.data(), g.data(), cx.data(), cy.data(), cl.data(),
                                        px, py, dy, dx);
      display_section_point_(section, s, qx, qy, ey, ex);
      EXPECT_EQ(px, qx) << i << " " << s;
      EXPECT_EQ(py, qy) << i << " " << s;
      EXPECT_EQ(dx, ex) << i << " " << s;
      EXPECT_EQ(dy, ey) << i << " " << s;
    }
  }
  EXPECT_GE(arcs, 4);  // the case covers arcs as well as chords
}

TEST_F(SectionGeometry, LineAndCircle) {
  struct Case {
    float r, offset;
    int status;
  } cases[] = {{100, 100.5f, 2}, {100, 102, 0}, {100, 50, 1}, {0.5f, 0, -1}, {-100, 100.5f, 2}};
  for (const auto& c : cases) {
    float ax = 0, ay = 0, bx = 0, by = 0;
    int status = -9;
    line_intersection_(10.0f, 20.0f, c.r, -500.0f, 20 + c.offset, 500.0f, 20 + c.offset, ax, ay,
                       bx, by, status);
    EXPECT_EQ(status, c.status) << c.r << " " << c.offset;
    if (status == 2) {
      EXPECT_NEAR(ax, 10, 1e-3);
      EXPECT_NEAR(ay, 20 + c.offset, 1e-3);
    }
    if (status == 1) {
      const float w = std::sqrt(c.r * c.r - c.offset * c.offset);
      EXPECT_NEAR(ax, 10 + w, 1e-3);
      EXPECT_NEAR(bx, 10 - w, 1e-3);
      EXPECT_NEAR(ay, 20 + c.offset, 1e-3);
    }
  }
  // A steep line through the centre; a line shorter than one unit.
  float ax, ay, bx, by;
  int status;
  line_intersection_(0.0f, 0.0f, 50.0f, 0.0f, -10.0f, 0.0f, 10.0f, ax, ay, bx, by, status);
  EXPECT_EQ(status, 1);
  EXPECT_NEAR(ay, 50, 1e-4);
  EXPECT_NEAR(by, -50, 1e-4);
  line_intersection_(0.0f, 0.0f, 50.0f, 0.0f, 0.0f, 0.5f, 0.5f, ax, ay, bx, by, status);
  EXPECT_EQ(status, -1);
}

TEST_F(SectionGeometry, LineLine) {
  struct Case {
    float x1, y1, x2, y2, x3, y3, x4, y4;
    int status;
    float xi, yi;
  } cases[] = {
      {0, 0, 10, 5, 0, 0.05f, 10, 5.05f, 3, 0, 0},   // slope 0.5, one line
      {0, 0, 10, 5, 0, 1, 10, 6, 1, 0, 0},           // parallel
      {0, 0, 10, 10, 0, 10, 10, 0, 0, 5, 5},         // crossing
      {0, 0, 0, 10, 0.05f, 0, 0.05f, 20, 2, 0, 0},   // one steep line
      {0, 0, 0, 10, 5, 0, 5, 10, 1, 0, 0},           // steep parallels
      {3, 3, 3, 3, 0, 0, 1, 1, -1, 0, 0},
      {0, 0, 1, 1, 2, 2, 2, 2, -2, 0, 0},
      {0, 0, 10, 1, 4, -10, 5, 10, 0, 4.522613f, 0.4522613f},  // flat with steep
      {4, -10, 5, 10, 0, 0, 10, 1, 0, 4.522613f, 0.4522613f},  // steep with flat
  };
  for (const auto& c : cases) {
    float xi = -99, yi = -99;
    int status = -9;
    segment_intersection_(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, xi, yi, status);
    EXPECT_EQ(status, c.status) << c.x1 << "," << c.y1 << " " << c.x3 << "," << c.y3;
    if (c.status == 0) {
      EXPECT_NEAR(xi, c.xi, 1e-4);
      EXPECT_NEAR(yi, c.yi, 1e-4);
    }
  }
}

TEST_F(SectionGeometry, SegmentCrossingCodes) {
  struct Case {
    float x1, y1, x2, y2, x3, y3, x4, y4;
    int code;
    float xi, yi;
  } cases[] = {
      {0, 0, 10, 10, 0, 10, 10, 0, 2, 5, 5},        // both interiors
      {0, 0, 10, 0, 0, -5, 0, 5, 3, 0, 0},          // at A's first end
      {0, 0, 10, 0, 10, -5, 10, 5, 4, 10, 0},       // at A's second end
      {0, 0, 10, 0, 5, 0, 5, 5, 5, 5, 0},           // at B's first end
      {0, 0, 10, 0, 5, 5, 5, 0, 7, 5, 0},           // at B's second end
      {0, 0, 10, 0, 10, 0, 20, 10, 9, 10, 0},       // consecutive sections
      {0, 0, 10, 0, 0, 0, 0, 10, 8, 0, 0},          // common first ends
      {0, 0, 10, 0, 20, 10, 10, 0, 11, 10, 0},      // common second ends
      {0, 0, 10, 0, 5, 0, 20, 0, 6, 10, 0},         // overlap 5..10, A's end in B's direction
      {0, 0, 10, 0, 2, 0, 8, 0, 6, 8, 0},           // B within A: B's second end
      {0, 0, 10, 0, 0, 5, 10, 5, 0, 0, 0},          // apart (box test)
      {0, 0, 10, 0, 0, 0.05f, 10, 0.05f, 6, 10, 0.05f},  // one line within the tolerance
      {0, 0, 10, 10, 20, 0, 15, 5, 0, 0, 0},        // lines cross beyond the segments
      {0, 0, 10, 10, 1, 0, 11, 10, 1, 0, 0},        // parallel
  };
  for (const auto& c : cases) {
    float xi = -99, yi = -99;
    int code = -9;
    segment_crossing_(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, xi, yi, code);
    EXPECT_EQ(code, c.code) << c.x3 << "," << c.y3 << " " << c.x4 << "," << c.y4;
    if (c.code >= 2) {
      EXPECT_NEAR(xi, c.xi, 1e-4) << c.x3 << "," << c.y3;
      EXPECT_NEAR(yi, c.yi, 1e-4) << c.x3 << "," << c.y3;
    }
  }
}

TEST_F(SectionGeometry, CircleCircle) {
  struct Case {
    float c2x, r1, r2;
    int status;
  } cases[] = {{20, 10, 10, 3}, {15, 10, 10, 2}, {1, 10, 10, -1}, {1, 10, 20, 5},
               {50, 10, 10, 0}, {3, 10, 30, 1}, {20, 10, 30, 4}, {20, 30, 10, 4}};
  for (const auto& c : cases) {
    float ax = -99, ay = -99, bx = -99, by = -99;
    int status = -9;
    circle_circle_intersection_(0.0f, 0.0f, c.r1, 0, c.c2x, 0.0f, c.r2, ax, ay, bx, by, status);
    EXPECT_EQ(status, c.status) << c.c2x << " " << c.r1 << " " << c.r2;
    if (status == 3) {
      EXPECT_NEAR(ax, 10, 1e-4);
      EXPECT_NEAR(ay, 0, 1e-4);
    }
    if (status == 4) {
      EXPECT_NEAR(ax, c.r1 <= c.r2 ? -10 : 30, 1e-4);
    }
    if (status == 2) {
      for (auto [px, py] : {std::pair{ax, ay}, std::pair{bx, by}}) {
        EXPECT_NEAR(std::hypot(px, py), c.r1, 1e-3);
        EXPECT_NEAR(std::hypot(px - c.c2x, py), c.r2, 1e-3);
      }
      EXPECT_NEAR(ay, -by, 1e-3);
    }
  }
  // The order argument decides which crossing comes first.
  float a[4], b[4];
  int s1, s2;
  circle_circle_intersection_(0.0f, 0.0f, 10.0f, 1, 15.0f, 0.0f, 10.0f, a[0], a[1], a[2], a[3], s1);
  circle_circle_intersection_(0.0f, 0.0f, 10.0f, -1, 15.0f, 0.0f, 10.0f, b[0], b[1], b[2], b[3], s2);
  EXPECT_EQ(a[1], b[3]);
  EXPECT_EQ(a[3], b[1]);
  circle_circle_intersection_(0.0f, 0.0f, -10.0f, 0, 15.0f, 0.0f, 10.0f, b[0], b[1], b[2], b[3], s2);
  EXPECT_EQ(a[1], b[3]);  // order 0 with a negative radius acts as -1
}

TEST_F(SectionGeometry, PickCandidate) {
  float x, y;
  int status;
  // First candidate far from the pieces, second one on them.
  pick_intersection_candidate_(0.0f, 0.0f, 10.0f, 0.0f, 5.0f, -5.0f, 5.0f, 5.0f, 100.0f, 0.0f,
                               5.0f, 0.0f, x, y, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(x, 5);
  pick_intersection_candidate_(0.0f, 0.0f, 10.0f, 0.0f, 5.0f, -5.0f, 5.0f, 5.0f, 100.0f, 0.0f,
                               -50.0f, 0.0f, x, y, status);
  EXPECT_EQ(status, 1);
}

TEST_F(SectionGeometry, SectionCrossingStraightAndCurved) {
  // Two consecutive straight sections report their common point.
  Points p;
  p.add(12, 0, 0);
  p.add(13, 100, 0);
  p.add(13, 100, 100);
  p.add(13, 0, 0);
  Tangents t(p);
  float xc, yc;
  int status = -1;
  section_crossing_(p.k.data(), p.x.data(), p.y.data(), t.tx.data(), t.ty.data(), t.g.data(), 1,
                    2, 2, 3, xc, yc, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(xc, 100);
  EXPECT_EQ(yc, 0);

  // A curve section (a bulge over the x axis) crossed by a vertical straight section.
  Points q;
  q.add(12, 0, 0);
  q.add(14, 500, 300);
  q.add(13, 1000, 0);
  q.add(13, 500, 1000);
  q.add(13, 500, -100);
  q.add(13, 0, 0);
  Tangents u(q);
  section_crossing_(q.k.data(), q.x.data(), q.y.data(), u.tx.data(), u.ty.data(), u.g.data(), 1,
                    2, 4, 5, xc, yc, status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(xc, 500, 1.0);
  EXPECT_GT(yc, 250);  // on the arc, not on the chord
  EXPECT_LT(yc, 350);
  // The same pair the other way round.
  section_crossing_(q.k.data(), q.x.data(), q.y.data(), u.tx.data(), u.ty.data(), u.g.data(), 4,
                    5, 1, 2, xc, yc, status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(xc, 500, 1.0);
  // A straight section far away misses.
  section_crossing_(q.k.data(), q.x.data(), q.y.data(), u.tx.data(), u.ty.data(), u.g.data(), 1,
                    2, 3, 4, xc, yc, status);
  EXPECT_EQ(status, 1);
}

TEST_F(SectionGeometry, SectionCrossingTwoArcs) {
  // Two bulging curve sections crossing each other.
  Points p;
  p.add(12, 0, 0);
  p.add(14, 500, 300);
  p.add(13, 1000, 0);
  p.add(12, 0, 250);
  p.add(14, 500, -50);
  p.add(13, 1000, 250);
  std::vector<float> tx(6), ty(6), g(6), cx(6), cy(6), cl(6);
  curve_tangents_(1, 3, p.k.data(), p.x.data(), p.y.data(), tx.data(), ty.data(), g.data(),
                  cx.data(), cy.data(), cl.data());
  curve_tangents_(4, 6, p.k.data(), p.x.data(), p.y.data(), tx.data(), ty.data(), g.data(),
                  cx.data(), cy.data(), cl.data());
  float xc, yc;
  int status = -1;
  section_crossing_(p.k.data(), p.x.data(), p.y.data(), tx.data(), ty.data(), g.data(), 1, 2, 4,
                    5, xc, yc, status);
  ASSERT_EQ(status, 0);
  EXPECT_GT(xc, 0);
  EXPECT_LT(xc, 500);
  EXPECT_GT(yc, 100);
  EXPECT_LT(yc, 250);
}

TEST_F(SectionGeometry, SectionCrossingBoxHoldsEveryCrossing) {
  // A self-crossing Lissajous contour of curve runs, corners and straight sections: every
  // crossing that section_crossing_ reports lies in the boxes of both sections, so a pair
  // whose boxes lie apart can be passed over.
  Points p;
  const int m = 72;
  for (int i = 0; i < m; ++i) {
    const double t = 2 * M_PI * i / m;
    const short kind = i == 0 ? 12 : (i % 9 == 0 || i % 9 == 4 || i % 9 == 5) ? 13 : 14;
    p.add(kind, float(std::lround(2000 * std::sin(3 * t))), float(std::lround(1500 * std::sin(2 * t))));
  }
  p.add(13, p.X(1), p.Y(1));
  Tangents t(p);
  int found = 0, apart = 0;
  for (int i = 1; i < p.n(); ++i) {
    double a0, b0, a1, b1;
    section_crossing_box_(p.k.data(), p.x.data(), p.y.data(), t.tx.data(), t.ty.data(),
                          t.g.data(), i, i + 1, a0, b0, a1, b1);
    for (int j = 1; j < p.n(); ++j) {
      if (j == i) continue;
      double c0, d0, c1, d1;
      section_crossing_box_(p.k.data(), p.x.data(), p.y.data(), t.tx.data(), t.ty.data(),
                            t.g.data(), j, j + 1, c0, d0, c1, d1);
      if (a1 < c0 || c1 < a0 || b1 < d0 || d1 < b0) ++apart;
      float xc = 0, yc = 0;
      int status = -1;
      section_crossing_(p.k.data(), p.x.data(), p.y.data(), t.tx.data(), t.ty.data(),
                        t.g.data(), i, i + 1, j, j + 1, xc, yc, status);
      if (status != 0) continue;
      ++found;
      EXPECT_TRUE(xc >= a0 && xc <= a1 && yc >= b0 && yc <= b1) << i << " " << j;
      EXPECT_TRUE(xc >= c0 && xc <= c1 && yc >= d0 && yc <= d1) << i << " " << j;
    }
  }
  EXPECT_GT(found, m / 2);       // neighbours that meet, and the self-crossings
  EXPECT_GT(apart, m * m / 2);    // the boxes do pass most pairs over

  // A section with a coordinate that is not finite gets a box of NaN, which no test
  // with < finds apart from anything.
  for (int section : {4, 5}) {  // a straight and a curve section ending at point 5
    Points q = p;
    q.x[4] = std::nanf("");
    double a0, b0, a1, b1;
    section_crossing_box_(q.k.data(), q.x.data(), q.y.data(), t.tx.data(), t.ty.data(),
                          t.g.data(), section, section + 1, a0, b0, a1, b1);
    EXPECT_TRUE(std::isnan(a0) && std::isnan(b0) && std::isnan(a1) && std::isnan(b1))
        << section;
  }
}

TEST(OffsetSettings, DefaultsAndRawWords) {
  reset_offset_settings(23);
  EXPECT_EQ(offset_settings.corner_mode, 3);
  EXPECT_EQ(offset_settings.overlap_mode, 2);
  EXPECT_EQ(offset_settings.min_contour_area, 2000.0f);
  EXPECT_EQ(offset_settings.parallel_slope, 0.00001f);
  EXPECT_EQ(offset_settings.box_margin, 0.1f);
  std::int32_t w[15];
  for (int i = 0; i < 15; ++i) w[i] = 100 + i;
  const float w16 = 0.25f;
  float rest[44];
  for (int i = 0; i < 44; ++i) rest[i] = static_cast<float>(i);
  conv_cnpar_for_c(&w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8], &w[9],
                   &w[10], &w[11], &w[12], &w[13], &w[14], &w16, rest);
  EXPECT_EQ(*offset_settings_word(1), 100);
  EXPECT_EQ(offset_settings.corner_mode, 103);
  EXPECT_EQ(*offset_settings_word(15), 114);
  EXPECT_EQ(offset_settings.box_margin, 0.25f);
  EXPECT_EQ(offset_settings.pass_table[43], 43.0f);
  reset_offset_settings(11);
}

}  // namespace

namespace {

TEST_F(SectionGeometry, SectionIntoACornerEndsOnItsArrivalTangent) {
  Points q;
  q.add(12, 0, 0);
  q.add(14, 500, 300);
  q.add(13, 1000, 0);
  q.add(13, 500, -100);
  q.add(13, 0, 0);
  Tangents u(q);
  float px, py, dy, dx;
  point_tangent_directions_(2, 1, 5, 1.0f, q.k.data(), q.x.data(), q.y.data(),
                            u.tx.data(), u.ty.data(), u.g.data(), u.cx.data(),
                            u.cy.data(), u.cl.data(), px, py, dy, dx);
  EXPECT_NEAR(px, 1000, 0.5);
  EXPECT_NEAR(py, 0, 0.5);
  EXPECT_NEAR(dx, u.g[0], 1e-3);  // the arrival tangent kept for the corner
  EXPECT_NEAR(dy, u.g[1], 1e-3);
  EXPECT_LT(dy, 0);  // coming down into the corner
  // Halfway along, the point lies on the bulge above the chord.
  point_tangent_directions_(2, 1, 5, 0.5f, q.k.data(), q.x.data(), q.y.data(),
                            u.tx.data(), u.ty.data(), u.g.data(), u.cx.data(),
                            u.cy.data(), u.cl.data(), px, py, dy, dx);
  EXPECT_GT(py, 100);
  EXPECT_GT(px, 500);
  EXPECT_LT(px, 1000);
}

}  // namespace
