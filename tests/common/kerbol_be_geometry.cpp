// Angles of the BE point model, smooth anchors restored after a read, and the
// placeholder character.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "be_records.h"
#include "char_geometry.h"

namespace {

constexpr float kPi = 3.1415925f;

struct Points {
  std::vector<short> kinds;
  std::vector<float> x, y;
};

float angle_at(const Points& g, int p, int q) {
  float angle = -1;
  bewink_(g.kinds.data(), g.x.data(), g.y.data(), p, q, angle);
  return angle;
}

TEST(BeAngles, TurningAngleOfTwoDirections) {
  const Points g{{12, 13, 13, 13, 13}, {0, 10, 20, 20, 10}, {0, 0, 0, 10, 20}};
  EXPECT_FLOAT_EQ(angle_at(g, 2, 2), 0);               // straight on
  EXPECT_FLOAT_EQ(angle_at(g, 3, 3), kPi / 2);         // a right angle, either way round
  EXPECT_NEAR(angle_at(g, 4, 4), kPi / 4, 1e-6);
  // The closing point's incoming direction with the start point's outgoing direction.
  EXPECT_NEAR(angle_at(g, 5, 1), 3 * kPi / 4, 1e-6);
}

TEST(BeAngles, ControlPointOnItsAnchorFallsBackToTheNextControlPoint) {
  // Point 3 lies on its control point 2: the incoming direction comes from point 1.
  const Points in{{14, 14, 13, 13}, {0, 10, 10, 20}, {0, 0, 0, 0}};
  EXPECT_FLOAT_EQ(angle_at(in, 3, 3), 0);
  // The outgoing side: point 2 lies on its control point 3; point 4 gives the direction.
  const Points out{{13, 13, 14, 14}, {0, 10, 10, 10}, {0, 0, 0, 10}};
  EXPECT_FLOAT_EQ(angle_at(out, 2, 2), kPi / 2);
  // Without a second control point no direction is left: pi.
  const Points none{{13, 14, 13, 13}, {0, 10, 10, 20}, {0, 0, 0, 0}};
  EXPECT_EQ(angle_at(none, 3, 3), kPi);
}

TEST(BeAngles, AngleDifferenceFoldsIntoMinusPiToPi) {
  struct Case {
    float a, b, expected;
  };
  const std::vector<Case> cases = {
      {1.0f, 0.5f, 0.5f},
      {0.5f, 1.0f, -0.5f},
      {3.0f, -3.0f, 6.0f - 6.283185f},    // across the negative axis: b taken as b + 2pi
      {-3.0f, 3.0f, -6.0f + 6.283185f},
      {0.1f, -0.1f, 0.2f},
      {6.0f, 0.0f, 6.0f - 6.28318f},      // folded by the wrap
  };
  for (const Case& c : cases) EXPECT_NEAR(angle_diff_(c.a, c.b), c.expected, 1e-5) << c.a << " " << c.b;
}

// A contour area from the point list, as the glyph model holds it.
std::vector<std::int16_t> area_of(const Points& g) {
  std::vector<std::int16_t> area(512, 0);
  int status = -1;
  fkhqk_(g.kinds.data(), g.x.data(), g.y.data(), static_cast<int>(g.kinds.size()), area.data(),
         512, status);
  EXPECT_EQ(status, 0);
  return area;
}

std::vector<short> smoothed(Points g) {
  const std::vector<std::int16_t> area = area_of(g);
  autofindsa_(g.kinds.data(), g.x.data(), g.y.data(), area.data());
  return g.kinds;
}

TEST(BeSmoothAnchors, ClosingCornerBetweenCollinearControlPointsBecomesSmooth) {
  const Points g{{12, 14, 14, 13, 14, 14, 13},
                 {0, 100, 200, 200, -100, -100, 0},
                 {0, 0, 100, 200, 200, 0, 0}};
  // The closing point (7) becomes smooth, the start point keeps 12; point 4 turns by 90
  // degrees and stays a corner.
  EXPECT_EQ(smoothed(g), (std::vector<short>{12, 14, 14, 13, 14, 14, 15}));
}

TEST(BeSmoothAnchors, FiveDegreesDecide) {
  // Corner 3 between control point 2 and point 4: the outgoing direction turns by d degrees.
  auto turned = [](double degrees) {
    const double r = degrees * 3.14159265358979 / 180;
    return Points{{12, 14, 13, 13, 13},
                  {0, 100, 200, static_cast<float>(200 + 1000 * std::cos(r)), 0},
                  {0, 0, 0, static_cast<float>(1000 * std::sin(r)), 0}};
  };
  EXPECT_EQ(smoothed(turned(4.0))[2], 15);
  EXPECT_EQ(smoothed(turned(6.0))[2], 13);
  EXPECT_EQ(smoothed(turned(0.0))[2], 15);
}

TEST(BeSmoothAnchors, OnlyCornersNextToControlPointsChange) {
  // Point 3 continues straight on but has anchors on both sides: it stays a corner.
  const Points g{{12, 13, 13, 13, 13}, {0, 100, 200, 200, 0}, {0, 0, 0, 100, 0}};
  EXPECT_EQ(smoothed(g), g.kinds);
  // A smooth anchor stored as a corner after a corner comes back only with a control
  // point after it.
  const Points after{{12, 13, 13, 14, 14, 13}, {0, 100, 200, 300, 300, 0},
                     {0, 0, 0, 0, 100, 0}};
  EXPECT_EQ(smoothed(after)[2], 15);
}

TEST(BeSmoothAnchors, EveryContourIsVisited) {
  const Points g{{12, 14, 14, 13, 14, 14, 13, 12, 14, 14, 13, 14, 14, 13},
                 {0, 100, 200, 200, -100, -100, 0, 1000, 1100, 1200, 1200, 900, 900, 1000},
                 {0, 0, 100, 200, 200, 0, 0, 0, 0, 100, 200, 200, 0, 0}};
  const std::vector<short> kinds = smoothed(g);
  EXPECT_EQ(kinds[6], 15);
  EXPECT_EQ(kinds[13], 15);
  EXPECT_EQ(kinds[7], 12);
}

// A fresh outline's curve ends (15) stay smooth only where their tangents agree: a cusp
// (a curve turning back into the next) and a curve ending in a corner become corners.
TEST(BeSmoothAnchors, PartedTangentsMakeASmoothAnchorACorner) {
  auto demoted = [](Points g) {
    const std::vector<std::int16_t> area = area_of(g);
    demote_parted_smooth_anchors(g.kinds.data(), g.x.data(), g.y.data(), area.data());
    return g.kinds;
  };
  // Point 4 joins two curves running on in one direction; point 7 (the closing point)
  // joins the last curve to a line at a right angle.
  const Points smooth{{12, 14, 14, 15, 14, 14, 15, 13},
                      {0, 100, 200, 300, 400, 500, 500, 0},
                      {0, 50, 100, 100, 100, 50, -100, 0}};
  EXPECT_EQ(demoted(smooth), (std::vector<short>{12, 14, 14, 15, 14, 14, 13, 13}));
  // A cusp: the second curve leaves point 4 back the way the first came (155 degrees).
  const double r = 155 * 3.14159265358979 / 180;
  const Points cusp{{12, 14, 14, 15, 14, 14, 15, 13},
                    {0, 100, 200, 300, static_cast<float>(300 + 100 * std::cos(r)), 100, 0, 0},
                    {0, 0, 0, 0, static_cast<float>(100 * std::sin(r)), 300, 300, 0}};
  EXPECT_EQ(demoted(cusp)[3], 13);
}

TEST(BePlaceholder, FaceInASquareOfTheBodySize) {
  struct Case {
    int body;
    float f;
  };
  for (const Case c : {Case{15000, 1.0f}, Case{0, 1.0f}, Case{30000, 2.0f}}) {
    std::vector<short> kinds(200, 0);
    std::vector<float> x(200, 0), y(200, 0), h(100, 0);
    std::vector<std::int16_t> area(1000, 0);
    default_be_char_(kinds.data(), x.data(), y.data(), area.data(), 1000, h.data(), c.body);
    EXPECT_EQ(h[7], 142);
    EXPECT_EQ(h[8], 15000 * c.f);
    EXPECT_EQ(h[9], 6750 * c.f);
    EXPECT_EQ(h[10], 1500 * c.f);
    EXPECT_EQ(h[11], 6750 * c.f);
    EXPECT_EQ(h[16], 1);
    EXPECT_FLOAT_EQ(h[12], 0);
    EXPECT_NEAR(h[13], 1500 * c.f, 0.01);
    EXPECT_NEAR(h[14], 3000 * c.f, 0.01);
    EXPECT_NEAR(h[15], 4500 * c.f, 0.01);
    // Ten contours, each starting with a start point and closing on it.
    EXPECT_EQ(char_geometry::get_pair(area.data()), 2 + 6 * 10);
    const std::vector<int> counts = {13, 15, 18, 18, 13, 13, 13, 13, 13, 13};
    int first = 1;
    for (int j = 1; j <= 10; ++j) {
      int sense = 0, level = 0, f = 0, l = 0, status = -1;
      qk4poi_(area.data(), j, sense, level, f, l, status);
      EXPECT_EQ(status, 0);
      EXPECT_EQ(f, first);
      EXPECT_EQ(l - f + 1, counts[j - 1]);
      EXPECT_EQ(kinds[f - 1], 12);
      EXPECT_EQ(x[l - 1], x[f - 1]);
      EXPECT_EQ(y[l - 1], y[f - 1]);
      first = l + 1;
    }
    // The outer circle runs clockwise, the inner one the other way round.
    EXPECT_EQ(area[2 + 2], -1);
    EXPECT_EQ(area[2 + 6 * 4 + 2], 1);
    // The first point: (5000, 9999) on the drawing's grid.
    EXPECT_NEAR(x[0], 5000.0 * 1500 / 9999 * c.f, 0.01);
    EXPECT_NEAR(y[0], 4500 * c.f, 0.01);
  }
}

}  // namespace
