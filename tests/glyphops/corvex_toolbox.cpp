// The point-list toolbox, measures, Bezier primitives and the coverage table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "char_geometry.h"
#include "corvex_points.h"
#include "outline_toolbox.h"

using corvex_test::Points;

namespace {

// The coordinates of the range are reversed in full, but the kinds at both ends stay in place and
// just the inner ones swap: 13, 14, 14 becomes 14, 14, 13. A start kind moved to the end would
// break the contour.
TEST(PointLists, ReverseKeepsStartKindAndClosingKind) {
  Points p;
  p.add(12, 0, 0);
  p.add(13, 10, 0);
  p.add(14, 10, 10);
  p.add(14, 0, 10);
  p.add(13, 0, 0);
  Points q = p;
  // Positions count from 1 and both ends belong to the range, so 1 .. 5 is the whole contour.
  int i = 1, j = 5;
  reverse_point_range_(i, j, q.k.data(), q.x.data(), q.y.data());
  EXPECT_EQ(q.k, (std::vector<short>{12, 14, 14, 13, 13}));
  EXPECT_EQ(q.x, (std::vector<float>{0, 0, 10, 10, 0}));
  EXPECT_EQ(q.y, (std::vector<float>{0, 10, 10, 0, 0}));
  reverse_point_range_(i, j, q.k.data(), q.x.data(), q.y.data());
  EXPECT_EQ(q.k, p.k);
  EXPECT_EQ(q.x, p.x);
  EXPECT_EQ(q.y, p.y);
  // A range of one point has nothing to swap and must leave the lists alone.
  int same = 3;
  reverse_point_range_(same, same, q.k.data(), q.x.data(), q.y.data());
  EXPECT_EQ(q.k, p.k);
}

// Four points make two pairs with no middle one. The end points differ in place here, so it shows
// that x swaps at the ends (1 and 4) while the kinds 12 and 13 do not.
TEST(PointLists, ReverseOfEvenRangeSwapsEveryPair) {
  std::vector<short> k{12, 13, 15, 13};
  std::vector<float> x{1, 2, 3, 4}, y{5, 6, 7, 8};
  reverse_point_range_(1, 4, k.data(), x.data(), y.data());
  EXPECT_EQ(x, (std::vector<float>{4, 3, 2, 1}));
  EXPECT_EQ(k, (std::vector<short>{12, 15, 13, 13}));
}

// The item at position mid moves to position first, and the items before it follow behind: for 1,
// 5, 3 the range 1 2 3 4 5 becomes 3 4 5 1 2 and item 6 stays. With mid equal to first, or outside
// the range as in 2, 4, 5, nothing moves.
TEST(PointLists, RotateRanges) {
  struct Case {
    int first, last, mid;
    std::vector<float> want;
  } cases[] = {
      {1, 5, 3, {3, 4, 5, 1, 2, 6}}, {2, 6, 6, {1, 6, 2, 3, 4, 5}}, {1, 6, 1, {1, 2, 3, 4, 5, 6}},
      {2, 4, 5, {1, 2, 3, 4, 5, 6}}, {1, 6, 5, {5, 6, 1, 2, 3, 4}}, {1, 4, 3, {3, 4, 1, 2, 5, 6}},
  };
  for (const auto& c : cases) {
    std::vector<float> w{1, 2, 3, 4, 5, 6};
    // Both lists hold the same numbers, so one expected row checks the float and the short
    // version, which must move points and kinds alike.
    std::vector<short> k{1, 2, 3, 4, 5, 6};
    rotate_words_range_(c.first, c.last, c.mid, w.data());
    rotate_kinds_range_(c.first, c.last, c.mid, k.data());
    EXPECT_EQ(w, c.want) << c.first << " " << c.last << " " << c.mid;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(k[i], static_cast<short>(c.want[i]));
  }
}

TEST(PointLists, CopyArraysBothDirections) {
  std::vector<std::int32_t> a{1, 2, 3, 4, 5, 0, 0};
  // A negative count copies that many items from the last to the first. The ranges overlap, and a
  // forward copy would read words already overwritten, giving 1 2 1 2 1 2 1.
  copy_int_array_(a.data(), -5, a.data() + 2);  // move up within one array
  EXPECT_EQ(a, (std::vector<std::int32_t>{1, 2, 1, 2, 3, 4, 5}));
  std::vector<std::int32_t> b{1, 2, 3, 4, 5};
  // Moving down needs the forward order of a positive count; the last item, 5, is not overwritten
  // and so appears twice.
  copy_int_array_(b.data() + 1, 4, b.data());  // move down
  EXPECT_EQ(b, (std::vector<std::int32_t>{2, 3, 4, 5, 5}));
  copy_int_array_(b.data(), 0, b.data() + 1);
  EXPECT_EQ(b, (std::vector<std::int32_t>{2, 3, 4, 5, 5}));
  // Floats are moved as raw words: a NaN payload survives.
  std::uint32_t bits = 0x7fc01234u;
  float f[3];
  std::memcpy(&f[0], &bits, 4);
  f[1] = f[2] = 0;
  move_float_array_(f, -1, f + 2);
  std::uint32_t got;
  // The bits are compared as an integer, because a NaN never compares equal to itself as a float.
  std::memcpy(&got, &f[2], 4);
  EXPECT_EQ(got, bits);
}

TEST(PointLists, InsertSlotsAndRefuseWhenFull) {
  std::vector<float> x{1, 2, 3, 0, 0, 0}, y{10, 20, 30, 0, 0, 0};
  std::vector<short> k{12, 13, 13, 0, 0, 0};
  float nx[2] = {7, 8}, ny[2] = {70, 80};
  short nk[2] = {14, 15};
  int n = 3, status = -1;
  // The new points go in behind position 1, and the points from position 2 on move up by two to
  // make room.
  insert_point_slots_(1, 2, n, 6, nx, ny, nk, x.data(), y.data(), k.data(), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(x, (std::vector<float>{1, 7, 8, 2, 3, 0}));
  EXPECT_EQ(k, (std::vector<short>{12, 14, 15, 13, 13, 0}));
  // The capacity is 6 and 5 + 1 = 6 is already refused, so one slot stays free. A refused call
  // changes neither the count nor the lists.
  insert_point_slots_(1, 1, n, 6, nx, ny, nk, x.data(), y.data(), k.data(), status);
  EXPECT_EQ(status, 1);  // n + m reaches the capacity
  EXPECT_EQ(n, 5);
  EXPECT_EQ(x[1], 7);
}

TEST(PointLists, CompactAndAppendScaled) {
  // Kind 0 marks a point for removal: positions 2 and 4 go, and the rest close up in their old
  // order.
  std::vector<short> k{12, 0, 13, 0, 13};
  std::vector<float> x{1, 2, 3, 4, 5}, y{1, 2, 3, 4, 5};
  int n = 5;
  compact_points_(n, k.data(), x.data(), y.data());
  EXPECT_EQ(n, 3);
  EXPECT_EQ(x[1], 3);
  EXPECT_EQ(x[2], 5);

  std::vector<short> ok(2);
  std::vector<float> ox(2), oy(2);
  int count = 0, status = -1;
  for (int i = 0; i < 2; ++i) {
    append_scaled_point_(2, 2.0f, 13, 3.0f, 4.0f, count, ok.data(), ox.data(), oy.data(), status);
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(ox[1], 6);
  EXPECT_EQ(oy[1], 8);
  // The count goes up even when the point is refused, so after status 17 it must not be used as
  // the length of the lists. The arrays have two elements, and a store would run past their end.
  append_scaled_point_(2, 2.0f, 13, 9.0f, 9.0f, count, ok.data(), ox.data(), oy.data(), status);
  EXPECT_EQ(status, 17);
  EXPECT_EQ(count, 3);  // one too high, nothing stored
}

TEST(PointLists, AppendContourRebuildsArea) {
  Points p;
  p.square(0, 0, 100);
  Points add;
  add.square(200, 0, 50, true);
  std::vector<short> k = p.k;
  std::vector<float> x = p.x, y = p.y;
  k.resize(20);
  x.resize(20);
  y.resize(20);
  // The area has two leading words and then six words for each contour, here with room for four
  // contours. Word 1 holds the length in use, so two contours give 2 + 2 * 6 = 14.
  std::vector<std::int16_t> area(2 + 6 * 4, 0);
  int n = p.n(), status = -1;
  append_contour_(n, k.data(), x.data(), y.data(), 20, add.n(), add.k.data(), add.x.data(),
                  add.y.data(), area.data(), static_cast<int>(area.size()), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(n, 10);
  EXPECT_EQ(area[1], 14);
  EXPECT_EQ(area[2 + 6 + 2], -1);  // second contour clockwise
  EXPECT_EQ(area[2 + 6 + 5], 5);
  // With a capacity of 12 the sum 10 + 5 does not fit, and the count must stay at 10.
  append_contour_(n, k.data(), x.data(), y.data(), 12, add.n(), add.k.data(), add.x.data(),
                  add.y.data(), area.data(), static_cast<int>(area.size()), status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(n, 10);
}

TEST(PointLists, ListStartPoints) {
  std::vector<short> k{12, 13, 13, 12, 13, 12, 13};
  std::vector<int> list(2, -1);
  int count = -1, status = -1;
  // The starts are at positions 1, 4 and 6, but the list has room for two: the first two are kept
  // and status 1 tells that one was left out.
  list_start_points_(k.data(), 7, 2, count, list.data(), status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(list, (std::vector<int>{1, 4}));
  std::vector<short> none{13, 13};
  list_start_points_(none.data(), 2, 2, count, list.data(), status);
  EXPECT_EQ(status, 2);
  // Without a start the list is cleared, so the 1 and 4 of the call before do not linger.
  EXPECT_EQ(list, (std::vector<int>{0, 0}));
  list_start_points_(none.data(), 0, 2, count, list.data(), status);
  EXPECT_EQ(status, 2);
}

TEST(PointLists, BuildContourHeadersFromKinds) {
  std::vector<short> k{13, 12, 13, 13, 12, 13, 13, 13};
  // The filler 7 shows which words the call writes and which it leaves to others.
  std::vector<std::int16_t> area(2 + 12, 7);
  build_contour_headers_(k.data(), 8, area.data());
  EXPECT_EQ(area[0], 0);
  EXPECT_EQ(area[1], 14);
  EXPECT_EQ(area[2], 0);
  // The first start is the second point, so the point before it belongs to no contour. The second
  // header follows the same rule with its start at position 5: 2 * 5 + 1 = 11.
  EXPECT_EQ(area[3], 5);  // 2 * 2 + 1
  EXPECT_EQ(area[4], 7);  // sense word untouched
  EXPECT_EQ(area[7], 3);
  EXPECT_EQ(area[9], 11);
  EXPECT_EQ(area[13], 4);
  std::vector<short> none{13, 13};
  // With no start there are no headers, and the length is that of the two leading words.
  build_contour_headers_(none.data(), 2, area.data());
  EXPECT_EQ(area[1], 2);
}

TEST(PointLists, DropContourRow) {
  int counter = 3, count = 0;
  std::vector<int> order(3, 0);
  std::vector<std::int16_t> m(9, 1);
  // Row 2 counts from 1 and takes words 3 to 5 of the table. The row number is also appended to
  // order, which raises count to 1.
  drop_contour_row_(counter, order.data(), count, 2, 3, m.data());
  EXPECT_EQ(counter, -5);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(order[0], 2);
  EXPECT_EQ(m, (std::vector<std::int16_t>{1, 1, 1, 0, 0, 0, 1, 1, 1}));
}

TEST(PointLists, NearestPointTieAndEmpty) {
  std::vector<float> x{0, 10, -10}, y{0, 0, 0};
  float d;
  int idx;
  // Points 2 and 3 are both 10 away and the lower position wins. Point 1 lies exactly on the
  // target but outside the range, so it must not be found.
  nearest_point_in_range_(2, 3, x.data(), y.data(), 0.0f, 0.0f, d, idx);
  EXPECT_EQ(idx, 2);
  EXPECT_FLOAT_EQ(d, 10);
  // An empty range gives position 0, which is no point, with the start value 100000 as distance;
  // callers have to test the position.
  nearest_point_in_range_(3, 2, x.data(), y.data(), 0.0f, 0.0f, d, idx);
  EXPECT_EQ(idx, 0);
  EXPECT_FLOAT_EQ(d, 100000);
}

// --- start points and collinear points ---

Points curve_ring() {
  // A closed contour of curve points only, starting between two extrema.
  Points p;
  p.add(12, 70, 70);
  p.add(14, 0, 100);
  p.add(14, -70, 70);
  p.add(14, -100, 0);
  p.add(14, -70, -70);
  p.add(14, 0, -100);
  p.add(14, 70, -70);
  p.add(14, 100, 0);
  p.add(14, 70, 70);
  return p;
}

// Moving the start turns the ring by one place. The point repeated at the end must then be the new
// start, and the old start, stored twice before, is kept once.
TEST(StartPoint, CurveContourMovesToFirstExtremum) {
  Points p = curve_ring();
  move_start_point_(1, p.n(), p.k.data(), p.x.data(), p.y.data());
  // (70, 70) -> (0, 100) rises, (0, 100) -> (-70, 70) falls: the top is the new start.
  EXPECT_EQ(p.K(1), 12);
  EXPECT_EQ(p.X(1), 0);
  EXPECT_EQ(p.Y(1), 100);
  EXPECT_EQ(p.X(9), 0);
  EXPECT_EQ(p.Y(9), 100);
  EXPECT_EQ(p.K(9), 14);
  EXPECT_EQ(p.X(8), 70);  // the old start now in the run, with its real kind
  EXPECT_EQ(p.K(8), 14);
}

TEST(StartPoint, PrefersCornerAndLeavesCornerOrOpenContours) {
  Points p;
  p.add(12, 50, 0);
  p.add(14, 100, 50);
  // This corner is chosen although the curve point before it, at (100, 50), is an extremum in x
  // and comes earlier. Its own kind 13 moves to the closing point, because the start must carry
  // 12.
  p.add(13, 50, 100);
  p.add(14, 0, 50);
  p.add(14, 50, 0);
  move_start_point_(1, 5, p.k.data(), p.x.data(), p.y.data());
  EXPECT_EQ(p.X(1), 50);
  EXPECT_EQ(p.Y(1), 100);
  EXPECT_EQ(p.K(1), 12);
  EXPECT_EQ(p.K(5), 13);

  Points corner;
  corner.square(0, 0, 10);
  Points before = corner;
  move_start_point_(1, 5, corner.k.data(), corner.x.data(), corner.y.data());
  EXPECT_EQ(corner.x, before.x);

  Points open = curve_ring();
  // One unit of difference between first and last point makes the contour open, and an open
  // contour cannot be turned without changing its shape.
  open.x.back() = 71;
  Points open_before = open;
  move_start_point_(1, open.n(), open.k.data(), open.x.data(), open.y.data());
  EXPECT_EQ(open.x, open_before.x);
  EXPECT_EQ(open.y, open_before.y);
}

TEST(StartPoint, TangentPair) {
  Points p;
  p.add(12, 0, 0);
  p.add(14, 50, -20);
  // The first of two neighbouring points of kind 15 becomes the start, ahead of the earlier
  // extremum at (50, -20); the closing point then carries the kind 15.
  p.add(15, 100, 0);
  p.add(15, 100, 100);
  p.add(14, 50, 120);
  p.add(14, 0, 0);
  move_start_point_(1, 6, p.k.data(), p.x.data(), p.y.data());
  EXPECT_EQ(p.X(1), 100);
  EXPECT_EQ(p.Y(1), 0);
  EXPECT_EQ(p.K(6), 15);
}

TEST(Collinear, KeepsRealTurnsAndCurveNeighbours) {
  // The middle point of the bottom edge turns by a sine of about s.
  auto contour = [](float s) {
    Points p;
    p.add(12, 0, 0);
    p.add(13, 100, 0);
    p.add(13, 200, 100 * s);  // |sin| of the turn at point 2 is about s
    p.add(13, 200, 200);
    p.add(13, 0, 200);
    p.add(13, 0, 0);
    return p;
  };
  struct Case {
    float s;
    int points;
  } cases[] = {{0.02f, 6}, {0.005f, 5}};
  // The limit lies between the two slopes: a sine of 0.02 is a real turn and stays, one of 0.005
  // counts as straight. Both n and last must drop by one, or the positions of following contours
  // would be off.
  for (const auto& c : cases) {
    Points p = contour(c.s);
    int n = p.n(), last = p.n();
    remove_collinear_in_contour_(n, 1, last, p.k.data(), p.x.data(), p.y.data());
    EXPECT_EQ(n, c.points) << c.s;
    EXPECT_EQ(last, c.points);
  }
  Points q = contour(0);
  q.k[2] = 14;  // point 3 is a curve point: its neighbours 2 and 4 stay
  int n = q.n(), last = q.n();
  remove_collinear_in_contour_(n, 1, last, q.k.data(), q.x.data(), q.y.data());
  EXPECT_EQ(n, 6);
}

TEST(Collinear, StraightStartIsDroppedThroughItsClosingPoint) {
  Points p;
  // The start lies in the middle of the bottom edge between (0, 0) and (100, 0). Dropping it also
  // drops its copy at the end, so (0, 0) becomes the new start and closing point.
  p.add(12, 50, 0);
  p.add(13, 100, 0);
  p.add(13, 100, 100);
  p.add(13, 0, 100);
  p.add(13, 0, 0);
  p.add(13, 50, 0);
  int n = p.n(), last = p.n();
  remove_collinear_in_contour_(n, 1, last, p.k.data(), p.x.data(), p.y.data());
  EXPECT_EQ(n, 5);
  EXPECT_EQ(p.X(1), 0);
  EXPECT_EQ(p.Y(1), 0);
  EXPECT_EQ(p.X(5), 0);
  EXPECT_EQ(p.Y(5), 0);
}

// --- measures ---

TEST(Measures, AreaDistanceAngle) {
  Points p;
  p.square(0, 0, 100, true);
  float area;
  int open;
  contour_area_(p.x.data(), p.y.data(), 1, 5, area, open);
  EXPECT_FLOAT_EQ(area, 10000);
  EXPECT_EQ(open, 0);
  // Without point 5 the range ends at a place other than its start, which sets the open flag.
  contour_area_(p.x.data(), p.y.data(), 1, 4, area, open);
  EXPECT_EQ(open, 1);

  float d, ux, uy;
  int outside;
  point_line_distance_(5.0f, 3.0f, 0.0f, 0.0f, 10.0f, 0.0f, d, ux, uy, outside);
  EXPECT_FLOAT_EQ(d, 3);
  EXPECT_FLOAT_EQ(ux, 1);
  EXPECT_EQ(outside, 0);
  // The foot of the perpendicular is at x = 12, beyond the end at 10. The distance is still
  // measured to the endless line, with a negative sign on this side, and not to the nearer end.
  point_line_distance_(12.0f, -3.0f, 0.0f, 0.0f, 10.0f, 0.0f, d, ux, uy, outside);
  EXPECT_FLOAT_EQ(d, -3);
  EXPECT_EQ(outside, 1);

  // The angle lies between the two arms at the origin, so opposite arms give pi. In the last case
  // both arms point the same way, but one is just 0.05 long; it has no usable direction and the
  // result is pi, not 0.
  struct Case {
    float x0, y0, x2, y2, want;
  } cases[] = {{-10, 0, 10, 0, 3.1415927f}, {10, 0, 20, 0, 0}, {-10, 0, 0, 10, 1.5707964f},
               {0.05f, 0, 10, 0, 3.1415927f}};
  for (const auto& c : cases) {
    float a;
    angle_at_point_(c.x0, c.y0, 0.0f, 0.0f, c.x2, c.y2, a);
    EXPECT_NEAR(a, c.want, 1e-5) << c.x0 << "," << c.y0;
  }
}

// --- Bezier primitives ---

TEST(Bezier, PointTangentLength) {
  float x[4] = {0, 0, 100, 100}, y[4] = {0, 100, 100, 0};
  float px, py;
  // At t = 0.5 the weights are 1, 3, 3, 1 over 8: x = (300 + 100) / 8 = 50 and y = (300 + 300) / 8
  // = 75.
  bezier_point_(x, y, 1, 0.5f, px, py);
  EXPECT_FLOAT_EQ(px, 50);
  EXPECT_FLOAT_EQ(py, 75);
  float a;
  bezier_tangent_angle_(x, y, 1, 0.0f, a);
  EXPECT_NEAR(a, 1.5707964f, 1e-6);
  bezier_tangent_angle_(x, y, 1, 0.5f, a);
  EXPECT_NEAR(a, 0, 1e-6);
  float xs[4] = {0, 0, 100, 100}, ys[4] = {0, 0, 0, 0};  // P1 = P0: direction to P2
  bezier_tangent_angle_(xs, ys, 1, 0.0f, a);
  EXPECT_NEAR(a, 0, 1e-6);
  // Evenly spaced controls on a line give a constant speed, so the length must equal the chord.
  float lx[4] = {0, 10, 20, 30}, ly[4] = {0, 0, 0, 0};
  float len;
  bezier_length_(lx, ly, 1, len);
  EXPECT_NEAR(len, 30, 1e-4);
}

TEST(Bezier, SplitStraightSectionEvenly) {
  float x[4] = {0, 10, 20, 30}, y[4] = {0, 20, 40, 60};
  float ox[5], oy[5];
  // The five results are the new points between the old ends, which are not repeated: the two
  // controls of the first half, the split point 15, and the two controls of the second half.
  bezier_split_(x, y, 0.5f, ox, oy);
  const float want[5] = {5, 10, 15, 20, 25};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(ox[i], want[i]);
    EXPECT_FLOAT_EQ(oy[i], 2 * want[i]);
  }
}

TEST(Bezier, Inflections) {
  // When nothing is found t is 0, so found has to be tested first. In the third case the second
  // derivative of y is -36 (1 - t) + 36 t, which is zero at t = 0.5; a straight section bends
  // nowhere and reports none.
  struct Case {
    float x[4], y[4];
    int found;
    float t;
  } cases[] = {
      {{0, 0, 100, 100}, {0, 100, 100, 0}, 0, 0},           // C-shaped
      {{0, 1, 3, 3}, {0, 3, -3, 0}, 1, 0.5426f},             // S-shaped
      {{0, 1, 2, 3}, {0, 2, -2, 0}, 1, 0.5f},                 // b x c = 0, x linear in t
      {{0, 10, 20, 30}, {0, 0, 0, 0}, 0, 0},                  // straight
  };
  for (const auto& c : cases) {
    int found = -1;
    float t = -1;
    bezier_inflection_(c.x, c.y, 1, found, t);
    EXPECT_EQ(found, c.found) << c.x[1] << "," << c.y[1];
    EXPECT_NEAR(t, c.t, 1e-4);
  }
}

TEST(Bezier, InflectionIsWhereCurvatureChangesSign) {
  // A spread of S-curves, including ones with b x c = 0: at the reported t the cross
  // product of first and second derivative changes sign.
  std::srand(7);
  int checked = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
      x[i] = static_cast<float>(std::rand() % 200 - 100);
      y[i] = static_cast<float>(std::rand() % 200 - 100);
    }
    if (trial % 3 == 0) {  // x linear in t: b x c = 0
      x[1] = x[0] + 10;
      x[2] = x[0] + 20;
      x[3] = x[0] + 30;
    }
    int found;
    float t;
    bezier_inflection_(x, y, 1, found, t);
    // The cross product is worked out here in double from the definition, so it checks the solver
    // without sharing its formula.
    auto cross = [&](double s) {
      const double u = 1 - s;
      const double dx = 3 * u * u * (x[1] - x[0]) + 6 * u * s * (x[2] - x[1]) + 3 * s * s * (x[3] - x[2]);
      const double dy = 3 * u * u * (y[1] - y[0]) + 6 * u * s * (y[2] - y[1]) + 3 * s * s * (y[3] - y[2]);
      const double ex = 6 * u * (x[2] - 2 * x[1] + x[0]) + 6 * s * (x[3] - 2 * x[2] + x[1]);
      const double ey = 6 * u * (y[2] - 2 * y[1] + y[0]) + 6 * s * (y[3] - 2 * y[2] + y[1]);
      return dx * ey - dy * ex;
    };
    if (found) {
      // Inflections close to an end are not reported: t must lie in 0.1 .. 0.9.
      ASSERT_GE(t, 0.1f);
      ASSERT_LE(t, 0.9f);
      EXPECT_LE(cross(t - 1e-3) * cross(t + 1e-3), 0) << trial;
      ++checked;
    } else {
      // No sign change of the curvature in 0.1 .. 0.9 before any earlier root.
      bool change = false;
      double prev = cross(0.001);
      double first_change = 2;
      // The scan goes in thousandths and stops at the first sign change, so a second change behind
      // an early one is not examined.
      for (int s = 2; s <= 999 && !change; ++s) {
        const double c = cross(s / 1000.0);
        if (prev * c < 0) {
          change = true;
          first_change = s / 1000.0;
        }
        prev = c;
      }
      if (change) {
        EXPECT_TRUE(first_change < 0.1 + 2e-3 || first_change > 0.9 - 2e-3) << trial;
      }
    }
  }
  // Enough curves must have had an inflection, or the sign check above would pass without testing
  // much.
  EXPECT_GT(checked, 100);
}

TEST(Bezier, MergeCoincidentControls) {
  // Straight section with P1 beyond P2: controls to the thirds.
  float x0 = 0, y0 = 0, x1 = 80, y1 = 0, x2 = 20, y2 = 0, x3 = 90, y3 = 0;
  merge_coincident_controls_(1, x0, y0, x1, y1, x2, y2, x3, y3);
  EXPECT_FLOAT_EQ(x1, 30);
  EXPECT_FLOAT_EQ(x2, 60);
  // Controls in order along a straight chord stay.
  x1 = 20;
  x2 = 60;
  merge_coincident_controls_(1, x0, y0, x1, y1, x2, y2, x3, y3);
  EXPECT_FLOAT_EQ(x1, 20);
  EXPECT_FLOAT_EQ(x2, 60);
  // A control half a unit from its anchor on a curved section merges with it.
  float a0 = 0, b0 = 0, a1 = 0.5f, b1 = 0.5f, a2 = 100, b2 = 100, a3 = 100, b3 = 0;
  merge_coincident_controls_(1, a0, b0, a1, b1, a2, b2, a3, b3);
  EXPECT_EQ(a1, 0);
  EXPECT_EQ(b1, 0);
  EXPECT_EQ(a2, 100);
  EXPECT_EQ(b2, 100);
}

TEST(Coverage, TableEntriesAndMissingTable) {
  // The table is a global pointer, so the old one is put aside and restored at the end for other
  // users.
  std::uint32_t* saved = adrtab;
  adrtab = static_cast<std::uint32_t*>(std::malloc(65536 * 4));
  int status = -1;
  inifg_(status);
  EXPECT_EQ(status, 0);
  auto byte = [](unsigned w, int b) { return reinterpret_cast<unsigned char*>(adrtab)[4 * w + b]; };
  EXPECT_EQ(byte(0x000F, 0), 0);
  // In the entries checked here each byte counts the set bits of one group of four. The low byte
  // 0F gives 0 and 4; for 0x8102 the low byte 02 gives 0 and 1, the high byte 81 gives 1 and 1.
  EXPECT_EQ(byte(0x000F, 1), 4);
  EXPECT_EQ(byte(0x000F, 2), 0);
  EXPECT_EQ(byte(0x000F, 3), 0);
  EXPECT_EQ(byte(0x00F0, 0), 4);
  EXPECT_EQ(byte(0x8102, 0), 0);
  EXPECT_EQ(byte(0x8102, 1), 1);
  EXPECT_EQ(byte(0x8102, 2), 1);
  EXPECT_EQ(byte(0x8102, 3), 1);
  freefg_();
  EXPECT_EQ(adrtab, nullptr);
  freefg_();  // no table: nothing
  testing::internal::CaptureStdout();
  // The pointer is null after freefg_, and inifg_ does not allocate a table itself: it reports
  // status 1 and prints the message.
  inifg_(status);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "Malloc failed for adrtab!\n");
  adrtab = saved;
}

}  // namespace

namespace {

TEST(PointLists, CurveRunsGetTheTangentsOfTheirContour) {
  // One contour with a run of curve points between two corners and one between a corner
  // and a tangent point: the runs' tangents are those of the contour's tangent pass.
  Points p;
  p.add(12, 0, 0);
  p.add(13, 400, 0);
  p.add(14, 500, 100);
  p.add(14, 480, 250);
  p.add(13, 400, 400);
  p.add(14, 250, 450);
  p.add(15, 100, 400);
  p.add(13, 0, 300);
  p.add(13, 0, 0);
  const int n = p.n();
  std::vector<float> a[6], b[6];
  for (auto& v : a) v.assign(n, 0);
  for (auto& v : b) v.assign(n, 0);
  process_curve_runs_(n, p.k.data(), p.x.data(), p.y.data(), a[0].data(), a[1].data(),
                      a[2].data(), a[3].data(), a[4].data(), a[5].data());
  curve_tangents_(1, n, p.k.data(), p.x.data(), p.y.data(), b[0].data(), b[1].data(), b[2].data(),
                  b[3].data(), b[4].data(), b[5].data());
  // Two separate routines must agree here, one going run by run and the other over the whole
  // contour. The first two arrays, x and y of the direction, are compared; the other four are not.
  for (int i = 1; i <= 6; ++i) {  // points 2 .. 7 carry the runs
    EXPECT_FLOAT_EQ(a[0][i], b[0][i]) << i;
    EXPECT_FLOAT_EQ(a[1][i], b[1][i]) << i;
  }
  // Two zero vectors would also be equal, so this makes sure that a direction of about unit length
  // was stored.
  EXPECT_GT(std::hypot(a[0][2], a[1][2]), 0.99);
}

}  // namespace
