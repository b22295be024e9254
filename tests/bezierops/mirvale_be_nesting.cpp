// Contour headers of BE point lists with levels sampled on the Bezier outline, and the
// ordering of BE contours by nesting.
#include <gtest/gtest.h>

#include <vector>

#include "be_nesting.h"
#include "be_shapes.h"
#include "char_geometry.h"

namespace {

using be_shapes::List;

// Splits a point list into the parallel kind, x and y arrays that the tested routines take as raw
// pointers. The values are copies, so a routine that reorders them in place leaves the source list
// as it was.
struct Arrays {
  std::vector<short> k;
  std::vector<float> x, y;
  explicit Arrays(const List& l) {
    for (const auto& p : l) { k.push_back(p.k); x.push_back(p.x); y.push_back(p.y); }
  }
  int n() const { return int(k.size()); }
};

// Reads the nesting level of each contour back out of a header area, in contour order.
std::vector<int> levels_of(const std::vector<std::int16_t>& area) {
  std::vector<int> out;
  // The first two words hold the used length in words, high part times 2048, and each contour
  // takes six words after them. Words 0 and 14 give (14 - 2) / 6 = 2 contours; 5 and 1768 give
  // 12008 words, hence 2001. An all-zero area gives none, since -2 / 6 truncates to 0.
  const int c = (area[0] * 2048 + area[1] - 2) / 6;
  // Contour numbers passed to qk4poi_ start at 1.
  for (int j = 1; j <= c; ++j) {
    int sense, level, first, last, st;
    qk4poi_(area.data(), j, sense, level, first, last, st);
    out.push_back(level);
  }
  return out;
}

// The default capacity of 602 words is 2 + 6 * 100, room for 100 contours.
std::vector<std::int16_t> headers(Arrays& a, int& status, int capacity = 602) {
  std::vector<std::int16_t> area(std::size_t(capacity), 0);
  build_be_contour_headers_(a.k.data(), a.x.data(), a.y.data(), a.n(), area.data(), capacity,
                            status);
  return area;
}

// First x of each contour, in list order (names the contours of a test).
std::vector<float> starts(const Arrays& a) {
  std::vector<float> out;
  for (int i = 0; i < a.n(); ++i)
    if (a.k[i] == 12) out.push_back(a.x[i]);
  return out;
}

}  // namespace

TEST(BeContourHeaders, LevelsFollowTheCurves) {
  struct Case {
    const char* name;
    List pts;
    std::vector<int> levels;
  };
  List square_in_circle = be_shapes::circle(500, 500, 400);
  // The corners lie 260 * sqrt(2), about 368, from the centre, so the square is wholly inside the
  // radius of 400.
  be_shapes::append(square_in_circle, be_shapes::rect(240, 240, 760, 760, true));
  // The square's corners poke out of the circle while staying inside its control
  // polygon: the points' polygon would count the square as enclosed.
  List poking = be_shapes::circle(500, 500, 400);
  // Here the corners are about 424 from the centre, beyond the radius of 400.
  be_shapes::append(poking, be_shapes::rect(200, 200, 800, 800, true));
  List crossing = be_shapes::circle(300, 300, 200);
  // The centres are 200 apart with radii of 200, so the circles overlap and neither encloses the
  // other.
  be_shapes::append(crossing, be_shapes::circle(500, 300, 200));
  List open = be_shapes::rect(0, 0, 1000, 1000);
  List inner = be_shapes::rect(400, 400, 600, 600, true);
  inner.back().x = 401;  // does not close
  be_shapes::append(open, inner);
  List open_outer = be_shapes::rect(0, 0, 1000, 1000);
  // An outer contour that does not close encloses nothing, so the square within it stays at level
  // 0.
  open_outer.back().y = 5;
  be_shapes::append(open_outer, be_shapes::rect(400, 400, 600, 600, true));
  const Case cases[] = {
      {"one contour", be_shapes::circle(0, 0, 100), {0}},
      {"square in circle", square_in_circle, {0, 1}},
      {"square through the curve", poking, {0, 0}},
      {"crossing circles", crossing, {0, 0}},
      {"open contour inside", open, {0, 0}},
      {"open contour outside", open_outer, {0, 0}},
  };
  for (const Case& c : cases) {
    Arrays a(c.pts);
    // Starting from -1 makes the check fail if the routine never sets the status.
    int st = -1;
    auto area = headers(a, st);
    ASSERT_EQ(st, 0) << c.name;
    EXPECT_EQ(levels_of(area), c.levels) << c.name;
  }
}

TEST(BeContourHeaders, AreaTooSmallGivesStatus17) {
  List l = be_shapes::rect(0, 0, 10, 10);
  be_shapes::append(l, be_shapes::rect(20, 0, 30, 10));
  Arrays a(l);
  int st = 0;
  // Two contours need 2 + 2 * 6 = 14 words; 8 hold just one.
  headers(a, st, 8);
  EXPECT_EQ(st, 17);
}

TEST(BeContourHeaders, ThreeControlPointsAreNotFlattened) {
  // A run of three control points: only the point reached is taken.
  const short k[] = {12, 14, 14, 14, 13, 13, 13};
  const float x[] = {0, 10, 20, 30, 40, 40, 0}, y[] = {0, 50, 50, 50, 0, -10, 0};
  int ends[2] = {}, st = 0;
  float fx[100], fy[100];
  flatten_bezier_contours_(7, k, x, y, ends, fx, fy, 100, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(ends[0], 4);  // 0, the anchor the run reaches, 40 (twice), 0
  EXPECT_EQ(fx[1], 40.f);
  int small = 0;
  // The result has four points, so a capacity of 3 is one short and must give status 1.
  flatten_bezier_contours_(7, k, x, y, ends, fx, fy, 3, small);
  EXPECT_EQ(small, 1);
}

// An encloser comes before the contours inside it, and contours sharing an encloser keep their
// input order, as the holes at 100 and 500 do. Each contour is identified by its first x, so these
// must differ within a case.
TEST(BeContourOrder, ContoursFollowTheirEnclosers) {
  struct Case {
    const char* name;
    std::vector<List> contours;
    std::vector<float> order;  // first x of the contours, in the order expected
  };
  const Case cases[] = {
      {"hole, outer, hole",
       {be_shapes::rect(100, 100, 200, 200, true), be_shapes::rect(0, 0, 1000, 1000),
        be_shapes::rect(500, 100, 600, 200, true)},
       {0, 100, 500}},
      {"two outers with holes",
       {be_shapes::rect(0, 0, 400, 400), be_shapes::rect(1000, 0, 1400, 400),
        be_shapes::rect(100, 100, 300, 300, true), be_shapes::rect(1100, 100, 1300, 300, true)},
       {0, 100, 1000, 1100}},
      {"island, hole, outer",
       {be_shapes::rect(300, 300, 700, 700), be_shapes::rect(200, 200, 800, 800, true),
        be_shapes::rect(0, 0, 1000, 1000)},
       {0, 200, 300}},
  };
  for (const Case& c : cases) {
    List l;
    for (const auto& p : c.contours) be_shapes::append(l, p);
    Arrays a(l);
    int st = -1;
    auto area = headers(a, st);
    ASSERT_EQ(st, 0);
    // Reorders the point arrays and updates the area in place, using the headers just built from
    // the same points.
    order_contours_by_nesting_(area.data(), int(area.size()), a.k.data(), a.x.data(), a.y.data(),
                               st);
    ASSERT_EQ(st, 0) << c.name;
    EXPECT_EQ(starts(a), c.order) << c.name;
    // The area describes the new order.
    std::vector<int> want_levels;
    // Headers built afresh from a copy of the reordered points must give the same levels as the
    // updated area.
    Arrays fresh = a;
    int st2 = 0;
    EXPECT_EQ(levels_of(area), levels_of(headers(fresh, st2))) << c.name;
  }
}

TEST(BeContourOrder, MoreThanTenThousandPointsAreRefused) {
  List l;
  // At five points a rectangle, 2001 of them make 10005 points, just over the limit. The gaps of 5
  // between them keep the contours apart.
  for (int i = 0; i < 2001; ++i) be_shapes::append(l, be_shapes::rect(10.f * i, 0, 10.f * i + 5, 5));
  Arrays a(l);
  std::vector<std::int16_t> area(20000);
  int st = -1;
  build_be_contour_headers_(a.k.data(), a.x.data(), a.y.data(), a.n(), area.data(), 20000, st);
  // Building the headers accepts this many points; the limit belongs to the ordering step alone.
  ASSERT_EQ(st, 0);
  const std::vector<float> x0 = a.x;
  order_contours_by_nesting_(area.data(), 20000, a.k.data(), a.x.data(), a.y.data(), st);
  EXPECT_EQ(st, 1);
  // A refused call must leave the points in their old order.
  EXPECT_EQ(a.x, x0);
}
