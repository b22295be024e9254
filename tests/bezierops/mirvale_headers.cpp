// Contour headers of BE glyphs: nesting levels along the curves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "char_geometry.h"
#include "exact_contours.h"
#include "mirvale_glyph.h"
#include "mirvale_headers.h"
#include "outline_toolbox.h"
#include "section_measures.h"
#include "be_records.h"

using mtest::P;

namespace {

// A square whose right side is a Bezier section with the given control x (above 1000 it
// bulges out, below 1000 it bulges in), and a small square contour at (sx .. sx + 60,
// 470 .. 530).
std::vector<P> bulge_glyph(float control_x, float sx) {
  return {{12, 0, 0},        {13, 1000, 0},     {14, control_x, 0}, {14, control_x, 1000},
          {13, 1000, 1000},  {13, 0, 1000},     {13, 0, 0},         {12, sx, 470},
          {13, sx + 60, 470}, {13, sx + 60, 530}, {13, sx, 530},      {13, sx, 470}};
}

struct Lists {
  std::vector<short> k;
  std::vector<float> x, y;
  explicit Lists(const std::vector<P>& pts) {
    for (const P& p : pts) {
      k.push_back(p.k);
      x.push_back(p.x);
      y.push_back(p.y);
    }
  }
};

std::vector<short> headers(std::vector<P> pts, int* status, std::string* out = nullptr,
                           bool standard = false) {
  Lists l(pts);
  std::vector<short> area(200, -1);
  int n = static_cast<int>(pts.size()), cap = 200;
  testing::internal::CaptureStdout();
  if (standard)
    fkhqk_exact_(l.k.data(), l.x.data(), l.y.data(), n, area.data(), cap, *status);
  else
    fkhbegenau_(l.k.data(), l.x.data(), l.y.data(), &n, area.data(), &cap, status);
  const std::string text = testing::internal::GetCapturedStdout();
  if (out) *out = text;
  area.resize(static_cast<std::size_t>(char_geometry::get_pair(area.data())));
  return area;
}

TEST(MirvaleFkhbegenau, LevelsFollowTheCurve) {
  struct Case {
    const char* what;
    float control_x, sx;
    int standard_level, curve_level;
  } cases[] = {
      {"inside the control polygon, outside the curve", 1600, 1470, 1, 0},
      {"outside the control polygon, inside the curve", 400, 460, 0, 1},
      {"plainly inside", 1600, 500, 1, 1},
  };
  for (const Case& c : cases) {
    int status = -1;
    const auto std_area = headers(bulge_glyph(c.control_x, c.sx), &status, nullptr, true);
    ASSERT_EQ(status, 0);
    std::string text;
    const auto area = headers(bulge_glyph(c.control_x, c.sx), &status, &text);
    EXPECT_EQ(status, 0) << c.what;
    EXPECT_EQ(text, "") << c.what;
    ASSERT_EQ(area.size(), 14u);
    EXPECT_EQ(std_area[2 + 6 + 3], c.standard_level) << c.what;
    EXPECT_EQ(area[2 + 6 + 3], c.curve_level) << c.what;
    EXPECT_EQ(area[2 + 3], 0) << c.what;
    // Only the levels differ from the standard result.
    for (std::size_t w = 0; w < area.size(); ++w) {
      if ((w - 2) % 6 != 3 || w < 2) {
        EXPECT_EQ(area[w], std_area[w]) << c.what << " word " << w;
      }
    }
  }
}

TEST(MirvaleFkhbegenau, StandardResultWhenThePolygonCannotBeMade) {
  int status = -1;
  std::string text;
  // One control point in a section: strange data, the standard result stands.
  auto strange = bulge_glyph(1600, 1470);
  strange.erase(strange.begin() + 3);
  auto area = headers(strange, &status, &text);
  EXPECT_EQ(text, "fkkbegenau: strange data\n");
  EXPECT_EQ(status, 0);
  const auto std_strange = headers(strange, &status, nullptr, true);
  EXPECT_EQ(area, std_strange);

  // A glyph smaller than 10 units: the standard result, no message.
  std::vector<P> tiny = {{12, 0, 0}, {13, 8, 0}, {14, 9, 2}, {14, 9, 6}, {13, 8, 8},
                         {13, 0, 0}, {12, 9, 3}, {13, 9.5f, 3}, {13, 9.5f, 4}, {13, 9, 3}};
  area = headers(tiny, &status, &text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(area, headers(tiny, &status, nullptr, true));

  // 0 and 1 points.
  area = headers({}, &status, &text);
  EXPECT_EQ(area, (std::vector<short>{0, 2}));
  area = headers({{12, 5, 5}}, &status, &text);
  EXPECT_EQ(area, (std::vector<short>{0, 8, 0, 3, 0, 0, 0, 1}));

  // An area too small for the contours: the standard run's status 17.
  Lists l(bulge_glyph(1600, 1470));
  std::vector<short> small(8, 0);
  int n = 12, cap = 8;
  fkhbegenau_(l.k.data(), l.x.data(), l.y.data(), &n, small.data(), &cap, &status);
  EXPECT_EQ(status, 17);
}

TEST(MirvaleFkhbegenau, LoopSectionAndNegativeKinds) {
  // A section whose anchors coincide contributes only its end anchor; nothing breaks.
  std::vector<P> loop = {{12, 0, 0},    {13, 1000, 0}, {14, 1500, 500}, {14, 500, 500},
                         {13, 1000, 0}, {13, 1000, 1000}, {13, 0, 0}};
  int status = -1;
  std::string text;
  headers(loop, &status, &text);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text, "");
  // Points of negative kind far away are walked but left out of the extents: the polygon
  // is bounded and the standard result stands when it fills up.
  std::vector<P> far = bulge_glyph(1600, 1470);
  far.insert(far.begin() + 6, P{-13, 30000, 30000});
  far.insert(far.begin() + 7, P{-13, -30000, -30000});
  const auto area = headers(far, &status, &text);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text, "info: fkhbegenau polygon full, using standard result \n");
  EXPECT_EQ(area, headers(far, &status, nullptr, true));
}

TEST(MirvaleFillContourHeader, GlyphGetsTheCurveLevels) {
  for (float cx : {1600.f, 400.f}) {
    QKCharData g;
    mtest::make(g, bulge_glyph(cx, cx > 1000 ? 1470 : 460));
    Mirvale_Fill_Contour_Header(&g);
    EXPECT_EQ(mtest::levels(g), (std::vector<int>{0, cx > 1000 ? 0 : 1})) << cx;
    EXPECT_EQ(g.PointCount(), 12);
    EXPECT_EQ(g.m_nContours, 2);
  }
  // A stale contour count (the points form more contours than the glyph says) still
  // gets complete headers.
  QKCharData g;
  mtest::make(g, bulge_glyph(400, 460));
  g.m_nContours = 1;
  g.m_wAreaLenLow = 8;
  Mirvale_Fill_Contour_Header(&g);
  EXPECT_EQ(g.m_nContours, 2);
  EXPECT_EQ(mtest::levels(g), (std::vector<int>{0, 1}));
  QKCharData empty;
  Mirvale_Fill_Contour_Header(&empty);
  EXPECT_EQ(empty.m_nContours, 0);
}

// --- section measures ------------------------------------------------------------------

TEST(MirvaleSectionMeasures, SignedLineDistance) {
  struct Case {
    float px, py, x2, y2, distance, ux, uy;
  } cases[] = {{5, 3, 10, 0, 3, 1, 0}, {5, -2, 10, 0, -2, 1, 0}, {4, 7, 0.05f, 0.05f, 7, 1, 0},
               {3, 0, 0, 10, -3, 0, 1}};
  for (const Case& c : cases) {
    float d, ux, uy;
    signed_line_distance_(c.px, c.py, 0.f, 0.f, c.x2, c.y2, d, ux, uy);
    EXPECT_FLOAT_EQ(d, c.distance);
    EXPECT_FLOAT_EQ(ux, c.ux);
    EXPECT_FLOAT_EQ(uy, c.uy);
  }
}

TEST(MirvaleSectionMeasures, BezierTurningAngle) {
  struct Case {
    const char* what;
    float x[4], y[4];
    float angle;
  } cases[] = {
      {"four points coincide", {5, 5, 5, 5}, {5, 5, 5, 5}, 0},
      {"straight", {0, 10, 20, 30}, {0, 0, 0, 0}, 0},
      {"quarter turn left", {0, 55.23f, 100, 100}, {0, 0, 44.77f, 100}, 1.5707963f},
      {"quarter turn right", {0, 55.23f, 100, 100}, {0, 0, -44.77f, -100}, -1.5707963f},
      {"first control on the anchor", {0, 0, 100, 100}, {0, 0, 0, 100}, 1.5707963f},
  };
  for (const Case& c : cases) {
    float angle = 9;
    const int r = 1;
    bezier_turning_angle_(c.x, c.y, r, angle);
    EXPECT_NEAR(angle, c.angle, 1e-3) << c.what;
  }
  // The section is found at r in a longer list.
  float x[6] = {-50, 0, 55.23f, 100, 100, 70}, y[6] = {0, 0, 0, 44.77f, 100, 100};
  float angle = 0;
  const int r = 2;
  bezier_turning_angle_(x, y, r, angle);
  EXPECT_NEAR(angle, 1.5707963f, 1e-3);
}

// The turning is the sum of the folded tangent-angle differences over 100 equal parameter
// steps, summed step by step here: sections across the fold of the angles at a half turn,
// S-curves, a loop, a cusp and a hairpin.
TEST(MirvaleSectionMeasures, BezierTurningAngleIsTheSumOfItsSteps) {
  struct Case {
    const char* what;
    float x[4], y[4];
  } cases[] = {
      {"leftwards through the fold", {100, 0, 0, 100}, {0, 10, 90, 100}},
      {"leftwards through the fold, turning right", {100, 0, 0, 100}, {100, 90, 10, 0}},
      {"S-curve", {0, 100, -100, 0}, {0, 30, 70, 100}},
      {"loop", {0, 200, -100, 100}, {0, 100, 100, 0}},
      {"cusp", {0, 100, 0, 100}, {0, 100, 100, 0}},
      {"hairpin", {0, 1000, 1000, 0}, {0, 0, 1, 1}},
      {"three turns of the fold", {-10, -100, -100, -10}, {-1, -50, 50, 1}},
      {"last control on the anchor", {0, 50, 100, 100}, {0, 50, 0, 0}},
  };
  for (const Case& c : cases) {
    float before = 0, sum = 0;
    const int r = 1;
    bezier_tangent_angle_(c.x, c.y, r, 0.0f, before);
    for (int k = 1; k <= 100; ++k) {
      float now = 0;
      bezier_tangent_angle_(c.x, c.y, r, static_cast<float>(k) / 100.0f, now);
      sum += angle_diff_(now, before);
      before = now;
    }
    float angle = 99;
    bezier_turning_angle_(c.x, c.y, r, angle);
    EXPECT_NEAR(angle, sum, 2e-5f) << c.what;
  }
}

TEST(MirvaleSectionMeasures, PolylineWithin) {
  // an L of two segments, and points near its corner, its far end and away from it
  const double line[] = {0, 0, 100, 0, 100, 100};
  const struct {
    std::vector<double> points;
    double limit;
    bool within;
    const char* what;
  } cases[] = {
      {{50, 3, 97, 50, 100, 104}, 5, true, "along both legs and past the end"},
      {{100, 50, 0, 2}, 5, true, "the search goes back to the first leg"},
      {{50, 6}, 5, false, "too far from the first leg"},
      {{50, 3, 150, 150}, 5, false, "one point away"},
      {{}, 1, true, "no points"},
  };
  for (const auto& c : cases) {
    const int n = static_cast<int>(c.points.size() / 2), m = 3;
    EXPECT_EQ(polyline_within_(c.points.data(), n, line, m, c.limit), c.within) << c.what;
  }
  const double one[] = {10, 10}, near[] = {12, 10}, far[] = {20, 10};
  const int single = 1, count = 1, none = 0;
  EXPECT_TRUE(polyline_within_(near, count, one, single, 3.0));
  EXPECT_FALSE(polyline_within_(far, count, one, single, 3.0));
  EXPECT_FALSE(polyline_within_(near, count, one, none, 3.0));
}

}  // namespace
