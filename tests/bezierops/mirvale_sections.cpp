// Nearest-section search, point insertion and line/curve switching on BE outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "be_sections.h"
#include "mirvale_glyph.h"

using mtest::P;

namespace {

// Arrays of a point list with room for more points.
struct Lists {
  // Kinds and coordinates run in parallel. Only the first n entries are points; the rest up to
  // room is zero-filled space that insertions can grow into.
  std::vector<short> k;
  std::vector<float> x, y;
  // Passed by address to the insert and toggle routines, which update it, so after a call it is
  // the new point count and not the vectors' size.
  int n;
  // room must be at least pts.size(), because the loop writes by plain index without growing the
  // vectors.
  explicit Lists(const std::vector<P>& pts, int room = 64) : k(room), x(room), y(room) {
    n = static_cast<int>(pts.size());
    for (int i = 0; i < n; ++i) {
      k[i] = pts[i].k;
      x[i] = pts[i].x;
      y[i] = pts[i].y;
    }
  }
  // Copies only the first n entries, so the spare room does not reach a comparison.
  std::vector<P> points() const {
    std::vector<P> out;
    for (int i = 0; i < n; ++i) out.push_back({k[i], x[i], y[i]});
    return out;
  }
};

// Kinds must match exactly, coordinates within tol. The size check must come first: it leaves this
// function on a mismatch, before got is indexed past its end. The calling test still runs on after
// that.
void expect_points(const std::vector<P>& got, const std::vector<P>& want, float tol = 1e-3f) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].k, want[i].k) << "point " << i;
    EXPECT_NEAR(got[i].x, want[i].x, tol) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, tol) << "point " << i;
  }
}

// One Bezier arch from (0, 0) over (50, 75) to (100, 0), closed by a straight line.
const std::vector<P> kArch = {{12, 0, 0}, {14, 0, 100}, {14, 100, 100}, {13, 100, 0},
                              {13, 0, 0}};
// A section is named by the index of its start anchor: here 0 is the bottom, 1 the right side, 2
// the top and 3 the left side, travelled counter-clockwise.
const std::vector<P> kSquare = {{12, 0, 0}, {13, 100, 0}, {13, 100, 100}, {13, 0, 100},
                                {13, 0, 0}};

// Takes the point by value so that tests can pass literals, while the routine wants addresses.
// Returns the section, or -1 if none is found; in that case t has no meaning.
int nearest(Lists& l, float px, float py, float* t = nullptr) {
  float tt = -1;
  int section = -7, status = -7;
  be_nearest_section_all_(&l.n, l.k.data(), l.x.data(), l.y.data(), &px, &py, &tt, &section,
                          &status);
  // Ties the two outputs together on every search: status 0 goes with a section index, status 1
  // with a negative one.
  EXPECT_EQ(status, section >= 0 ? 0 : 1);
  if (t) *t = tt;
  return section;
}

}  // namespace

TEST(MirvaleSectionOffsets, NormalIsPositiveLeftOfTravel) {
  float x0 = 0, x1 = 0, x2 = 100, x3 = 100, y0 = 0, y1 = 100, y2 = 100, y3 = 0;
  struct Case {
    float px, py, normal, tangential;
  };
  // At t = 0.5 the curve passes (50, 75) heading +x; left of travel is +y.
  for (const Case& c : {Case{50, 80, 5, 0}, Case{50, 70, -5, 0}, Case{53, 75, 0, 3}}) {
    // Offsets are measured from the curve point at the given t, with no search for a foot: (53,
    // 75) less (50, 75) is 3 along the +x tangent and 0 across it.
    float t = 0.5f, normal = 0, tangential = 0, px = c.px, py = c.py;
    bezier_point_offsets_(&x0, &x1, &x2, &x3, &y0, &y1, &y2, &y3, &px, &py, &t, &normal,
                          &tangential);
    EXPECT_NEAR(normal, c.normal, 1e-4f);
    EXPECT_NEAR(tangential, c.tangential, 1e-4f);
  }
}

TEST(MirvaleSectionOffsets, SectionWithoutTangentGivesFiniteOffsets) {
  // All four points equal: no tangent at any parameter.
  float a = 10, b = 20, px = 13, py = 24, t = 0.3f, normal = -1, tangential = -1;
  bezier_point_offsets_(&a, &a, &a, &a, &b, &b, &b, &b, &px, &py, &t, &normal, &tangential);
  EXPECT_TRUE(std::isfinite(normal));
  EXPECT_TRUE(std::isfinite(tangential));
  // The point lies (3, 4) from the collapsed section, so any unit direction used in place of the
  // tangent must give offsets of combined length 5. The split between the two is left open.
  EXPECT_NEAR(std::hypot(normal, tangential), 5.0f, 1e-4f);
  float nt = -1;
  float x0 = 10, y0 = 20;
  // This routine takes the control points as x, y pairs, unlike bezier_point_offsets_, which takes
  // the four x values and then the four y values.
  nearest_bezier_param_(&px, &py, &x0, &y0, &a, &b, &a, &b, &a, &b, &nt, &normal, &tangential);
  EXPECT_TRUE(std::isfinite(nt));
}

TEST(MirvaleSectionOffsets, SegmentOffsetAndOutside) {
  struct Case {
    float px, py, distance;
    int outside;
  };
  // The distance is the signed one to the endless line, even outside: (101, 3) gives 3, not the
  // longer way to the end (100, 0). A foot exactly on an end, as for (100, 0), still counts as
  // inside.
  for (const Case& c : {Case{50, 10, 10, 0}, Case{50, -4, -4, 0}, Case{-1, 3, 3, 1},
                        Case{101, 3, 3, 1}, Case{100, 0, 0, 0}}) {
    float x1 = 0, y1 = 0, x2 = 100, y2 = 0, d = 0, ux = 0, uy = 0, px = c.px, py = c.py;
    int outside = -1;
    segment_offset_(&px, &py, &x1, &y1, &x2, &y2, &d, &ux, &uy, &outside);
    EXPECT_FLOAT_EQ(d, c.distance);
    EXPECT_EQ(outside, c.outside) << c.px;
    EXPECT_FLOAT_EQ(ux, 1);
    EXPECT_FLOAT_EQ(uy, 0);
  }
}

TEST(MirvaleSectionSearch, FindsSectionsAndTheirParameter) {
  Lists l(kArch);
  float t = -1;
  EXPECT_EQ(nearest(l, 50, 75, &t), 0);
  EXPECT_NEAR(t, 0.5f, 1e-4f);
  EXPECT_EQ(nearest(l, 50, -10), 3);  // the closing line; the arch cannot reach its foot
  EXPECT_EQ(nearest(l, 40, 3), 3);
  // Beyond the line's ends and away from the arch: nothing.
  EXPECT_EQ(nearest(l, 150, -40), -1);
  EXPECT_EQ(nearest(l, -60, -60), -1);
}

TEST(MirvaleSectionSearch, TiesKeepTheSectionFoundFirst) {
  Lists l(kSquare);
  // The centre is 50 from all four sides, so the lowest section index wins. The next two points
  // are 40 from one side and at least 50 from the others, so there the order of search does not
  // matter.
  EXPECT_EQ(nearest(l, 50, 50), 0);
  EXPECT_EQ(nearest(l, 50, 60), 2);
  EXPECT_EQ(nearest(l, 60, 50), 1);
}

TEST(MirvaleSectionSearch, SearchesEveryContourAndOneContour) {
  // The second square takes points 5 to 9, so its sections are 5 to 8. Section indices count
  // through the whole glyph and do not restart at each contour.
  std::vector<P> two = kSquare;
  for (const P& p : kSquare) two.push_back({p.k, p.x + 300, p.y});
  Lists l(two);
  EXPECT_EQ(nearest(l, 395, 50), 6);  // the right side of the second square
  int contour = 0, section = -1, status = -1;
  float px = 395, py = 50, t = -1, distance = -1;
  be_nearest_section_(&contour, &l.n, l.k.data(), l.x.data(), l.y.data(), &px, &py, &t,
                      &section, &distance, &status);
  EXPECT_EQ(status, 0);  // within the first square only: its right side, 295 away
  EXPECT_EQ(section, 1);
  EXPECT_FLOAT_EQ(distance, 295);
  px = 90;
  be_nearest_section_(&contour, &l.n, l.k.data(), l.x.data(), l.y.data(), &px, &py, &t,
                      &section, &distance, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(section, 1);
  EXPECT_FLOAT_EQ(distance, 10);
  // Contours count from 0. The point is still (90, 50), and the left side of the second square
  // stands at x = 300, hence 300 - 90 = 210.
  contour = 1;
  be_nearest_section_(&contour, &l.n, l.k.data(), l.x.data(), l.y.data(), &px, &py, &t,
                      &section, &distance, &status);
  EXPECT_EQ(section, 8);  // the left side of the second square, 210 away
  EXPECT_FLOAT_EQ(distance, 210);
  // With two contours, index 2 does not exist: the search reports status 1, section -1 and the
  // huge starting distance.
  contour = 2;
  be_nearest_section_(&contour, &l.n, l.k.data(), l.x.data(), l.y.data(), &px, &py, &t,
                      &section, &distance, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(section, -1);
  EXPECT_FLOAT_EQ(distance, 1.0e10f);
}

TEST(MirvaleSectionSearch, ContourBounds) {
  Lists l(kSquare);
  int first = 0, last = 0;
  be_contour_bounds_(l.n, l.k.data(), 0, &first, &last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 4);
  // A contour index past the last one is reported by first = -1, which is the value to test before
  // using the bounds.
  be_contour_bounds_(l.n, l.k.data(), 1, &first, &last);
  EXPECT_EQ(first, -1);
}

TEST(MirvaleInsertPoint, SplitsTheBezierSectionAtTheFoot) {
  Lists l(kArch);
  float px = 50, py = 75;
  insert_be_point_(&l.n, l.k.data(), l.x.data(), l.y.data(), &px, &py);
  // Halving at t = 0.5 gives (0, 50), (50, 100), (100, 50), then (25, 75), (75, 75), then the new
  // anchor (50, 75). Two controls become five points, so the count grows by three, and the new
  // anchor is of the smooth kind 15.
  expect_points(l.points(), {{12, 0, 0},
                             {14, 0, 50},
                             {14, 25, 75},
                             {15, 50, 75},
                             {14, 75, 75},
                             {14, 100, 50},
                             {13, 100, 0},
                             {13, 0, 0}});
}

TEST(MirvaleInsertPoint, StraightSectionGetsTheFootPointOnly) {
  Lists l(kArch);
  float px = 30, py = -12;
  insert_be_point_(&l.n, l.k.data(), l.x.data(), l.y.data(), &px, &py);
  std::vector<P> want = kArch;
  // The closing line is section 3, so the foot (30, 0) goes in before point 4, the closing point,
  // which must stay last.
  want.insert(want.begin() + 4, P{13, 30, 0});
  expect_points(l.points(), want);
  // A click whose foot lies beyond the line's ends inserts nothing.
  Lists m(kArch);
  px = 130;
  py = -40;
  insert_be_point_(&m.n, m.k.data(), m.x.data(), m.y.data(), &px, &py);
  expect_points(m.points(), kArch);
}

TEST(MirvaleInsertPoint, NothingIsWrittenBeyondTheCapacity) {
  Lists l(kArch, 7);
  float px = 50, py = 75;
  insert_be_point_(&l.n, l.k.data(), l.x.data(), l.y.data(), &px, &py, 7);
  expect_points(l.points(), kArch);  // 5 + 3 points would not fit into 7
  px = 30;
  py = -12;
  // A straight section needs one more point, and 5 + 1 fills a capacity of 6 exactly, which is
  // still allowed.
  insert_be_point_(&l.n, l.k.data(), l.x.data(), l.y.data(), &px, &py, 6);
  EXPECT_EQ(l.n, 6);
  Lists m(kSquare, 6);
  px = 20;
  py = 2;
  // Turning a side into a curve adds two controls; 5 + 2 exceeds 6, so the outline must stay whole
  // and unchanged, not half converted.
  toggle_be_section_(&m.n, m.k.data(), m.x.data(), m.y.data(), &px, &py, 6);
  expect_points(m.points(), kSquare);
}

TEST(MirvaleToggleSection, StraightSectionGetsControlsAtThirds) {
  Lists l({{12, 0, 0}, {13, 90, 30}, {13, 0, 60}, {13, 0, 0}});
  float px = 45, py = 14;
  toggle_be_section_(&l.n, l.k.data(), l.x.data(), l.y.data(), &px, &py);
  // The controls lie at one and two thirds of (0, 0) to (90, 30), which keeps the curve on the old
  // line. Both anchors keep their kinds.
  expect_points(l.points(), {{12, 0, 0}, {14, 30, 10}, {14, 60, 20}, {13, 90, 30},
                             {13, 0, 60}, {13, 0, 0}});
}

TEST(MirvaleToggleSection, BezierSectionBecomesStraightAndItsSmoothEndsCorners) {
  // Starts at the start point (whose real kind, 15, is the closing point's) and ends at a
  // smooth anchor.
  Lists l({{12, 0, 0}, {14, 0, 100}, {14, 100, 100}, {15, 100, 0}, {14, 100, -50},
           {14, 0, -50}, {15, 0, 0}});
  float px = 50, py = 75;
  toggle_be_section_(&l.n, l.k.data(), l.x.data(), l.y.data(), &px, &py);
  expect_points(l.points(), {{12, 0, 0}, {13, 100, 0}, {14, 100, -50}, {14, 0, -50},
                             {13, 0, 0}});
  // A smooth anchor at the start of a section in the middle becomes a corner as well.
  Lists m({{12, 0, 0}, {15, 100, 0}, {14, 100, -50}, {14, 0, -50}, {15, 0, 0}});
  px = 50;
  py = -40;
  toggle_be_section_(&m.n, m.k.data(), m.x.data(), m.y.data(), &px, &py);
  expect_points(m.points(), {{12, 0, 0}, {13, 100, 0}, {13, 0, 0}});
}

TEST(MirvaleGlyphSections, FindIndexReportsSectionAndParameter) {
  QKCharData g;
  mtest::make(g, kArch);
  // The block is both input and output: it goes in as the point x, y and comes back as section
  // index and parameter, the index stored as a float.
  float block[2] = {50, 75};
  Mirvale_FindIndex(&g, block);
  EXPECT_FLOAT_EQ(block[0], 0);
  EXPECT_NEAR(block[1], 0.5f, 1e-4f);
  float none[2] = {150, -40};
  Mirvale_FindIndex(&g, none);
  EXPECT_FLOAT_EQ(none[0], -1);
}

TEST(MirvaleGlyphSections, InsertPointsKeepsHeadersAndMovesTheSelection) {
  QKCharData g;
  std::vector<P> two = kArch;
  for (const P& p : kSquare) two.push_back({p.k, p.x + 300, p.y});
  mtest::make(g, two);
  mtest::select_points(g, {2, 3, 7});
  float px = 50, py = 75;
  Mirvale_InsertPoints(&g, &px, &py);
  ASSERT_EQ(g.PointCount(), 13);
  EXPECT_EQ(g.m_nContours, 2);
  const auto pts = mtest::points(g);
  EXPECT_EQ(pts[3].k, 15);
  EXPECT_FLOAT_EQ(pts[3].x, 50);
  const auto sel = mtest::selection(g);
  // Old Q2 (2) is now R2 (5), old end anchor 3 is 6, old point 7 is 10.
  EXPECT_EQ(sel, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0}));
  // Contour headers: 8 and 5 points.
  HandleClass h(g.m_hContours, 1);
  // Each contour header takes six words and the sixth holds the point count, so the second
  // contour's count is at 6 + 5. The insertion must change only the first contour's count, from 5
  // to 8.
  auto* w = static_cast<std::int16_t*>(h.Lock());
  EXPECT_EQ(w[5], 8);
  EXPECT_EQ(w[6 + 5], 5);
}

TEST(MirvaleGlyphSections, ToggolPointAndNoSectionNearby) {
  QKCharData g;
  mtest::make(g, kArch);
  float px = 50, py = 75;
  Mirvale_ToggolPoint(&g, &px, &py);
  ASSERT_EQ(g.PointCount(), 3);
  expect_points(mtest::points(g), {{12, 0, 0}, {13, 100, 0}, {13, 0, 0}});
  // The outline is now two straight sections between x = 0 and x = 100, and the foot of (500, 500)
  // falls outside both. Toggling and inserting must then leave the glyph alone.
  px = 500;
  py = 500;
  Mirvale_ToggolPoint(&g, &px, &py);
  EXPECT_EQ(g.PointCount(), 3);
  Mirvale_InsertPoints(&g, &px, &py);
  EXPECT_EQ(g.PointCount(), 3);
  Mirvale_ImproveBEPoints2(&g, 0);
  expect_points(mtest::points(g), {{12, 0, 0}, {13, 100, 0}, {13, 0, 0}});
  EXPECT_EQ(g.m_nContours, 1);
}

TEST(BezierSection, PointAtParameterCountsFromTheGivenAnchor) {
  // Two points before the section: the section is (0,0) (0,1) (1,1) (1,0).
  float x[6] = {9, 9, 0, 0, 1, 1}, y[6] = {9, 9, 0, 1, 1, 0};
  struct Case {
    float t, px, py;
  };
  // At t = 0.25, x is 3 · 0.75 · 0.0625 + 0.015625 = 0.15625 and y is 3 · 0.5625 · 0.25 + 3 · 0.75
  // · 0.0625 = 0.5625.
  const Case cases[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.75f}, {0.25f, 0.15625f, 0.5625f}};
  for (const Case& c : cases) {
    int i = 2;
    float t = c.t, px = -1, py = -1;
    bezfun_(x, y, &i, &t, &px, &py);
    EXPECT_FLOAT_EQ(px, c.px) << c.t;
    EXPECT_FLOAT_EQ(py, c.py) << c.t;
  }
}
