// The steps of the per-contour walk of a contouring pass and the point-run routines it
// uses: deleting runs of points over parallel arrays, finding contour ranges, dropping
// contours that an inward offset makes vanish.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "contouring.h"
#include "corvex_points.h"
#include "offset_settings.h"

using corvex_test::Points;

// Points 1 .. 6 carry their number (plus 10, 20, ... per array) so that every array can
// be checked for the same shift; nothing changes when the run does not lie within the
// points.
TEST(ContouringPointRuns, WideDeleteMovesEveryArrayInStep) {
  struct Case {
    const char* name;
    int after, count;
    std::vector<int> left;  // numbers of the points that stay, in order
  };
  const Case cases[] = {
      {"run in the middle", 1, 2, {1, 4, 5, 6}},
      {"run at the front", 0, 1, {2, 3, 4, 5, 6}},
      {"run at the end", 4, 2, {1, 2, 3, 4}},
      {"every point", 0, 6, {}},
      {"run past the end", 4, 3, {1, 2, 3, 4, 5, 6}},
      {"negative start", -1, 2, {1, 2, 3, 4, 5, 6}},
      {"empty run", 2, 0, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    std::vector<float> x, y, a, b, d;
    std::vector<short> k;
    for (int i = 1; i <= 6; ++i) {
      x.push_back(float(i));
      y.push_back(float(10 + i));
      a.push_back(float(20 + i));
      b.push_back(float(30 + i));
      d.push_back(float(40 + i));
      k.push_back(short(50 + i));
    }
    int n = 6;
    delete_point_run_wide_(c.after, c.count, x.data(), y.data(), a.data(), b.data(), d.data(),
                           k.data(), n);
    ASSERT_EQ(n, int(c.left.size())) << c.name;
    for (int i = 0; i < n; ++i) {
      const int p = c.left[std::size_t(i)];
      EXPECT_EQ(x[std::size_t(i)], float(p)) << c.name << " " << i;
      EXPECT_EQ(y[std::size_t(i)], float(10 + p)) << c.name << " " << i;
      EXPECT_EQ(a[std::size_t(i)], float(20 + p)) << c.name << " " << i;
      EXPECT_EQ(b[std::size_t(i)], float(30 + p)) << c.name << " " << i;
      EXPECT_EQ(d[std::size_t(i)], float(40 + p)) << c.name << " " << i;
      EXPECT_EQ(k[std::size_t(i)], short(50 + p)) << c.name << " " << i;
    }
  }
}

// A bar of the given width and height (corner at the origin) followed by a square that
// must move down, whole, when the bar goes; the tangent arrays hold the point numbers.
TEST(ContouringWalk, InwardOffsetDropsContoursThatWouldVanish) {
  struct Case {
    const char* name;
    float distance, width, height;
    bool dropped;
  };
  const Case cases[] = {
      {"60 on a bar 100 wide", 60, 100, 1000, true},
      {"60 on a bar 130 wide", 60, 130, 1000, false},
      {"60 on a bar exactly 120 wide", 60, 120, 1000, true},
      {"60 on a bar 100 high", 60, 1000, 100, true},
      {"60 on a bar exactly 120 high", 60, 1000, 120, true},
      {"60 on a bar 130 high", 60, 1000, 130, false},
  };
  for (const Case& c : cases) {
    offset_settings.offset_dx = c.distance;
    offset_settings.offset_dy = c.distance;
    Points p;
    p.polygon({{0, 0}, {c.width, 0}, {c.width, c.height}, {0, c.height}});
    p.square(2000, 0, 500);
    const Points before = p;
    std::vector<float> a, b, d;
    for (int i = 1; i <= p.n(); ++i) {
      a.push_back(float(i));
      b.push_back(float(100 + i));
      d.push_back(float(200 + i));
    }
    int n = p.n(), last = 5;
    drop_vanishing_contour_(n, p.k.data(), p.x.data(), p.y.data(), a.data(), b.data(),
                            d.data(), 1, last, 1);
    if (!c.dropped) {
      EXPECT_EQ(n, 10) << c.name;
      EXPECT_EQ(last, 5) << c.name;
      EXPECT_EQ(p.x, before.x) << c.name;
      continue;
    }
    EXPECT_EQ(n, 5) << c.name;
    EXPECT_EQ(last, 0) << c.name;
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(p.k[std::size_t(i)], before.k[std::size_t(i + 5)]) << c.name;
      EXPECT_EQ(p.x[std::size_t(i)], before.x[std::size_t(i + 5)]) << c.name;
      EXPECT_EQ(p.y[std::size_t(i)], before.y[std::size_t(i + 5)]) << c.name;
      EXPECT_EQ(a[std::size_t(i)], float(i + 6)) << c.name;
      EXPECT_EQ(b[std::size_t(i)], float(106 + i)) << c.name;
      EXPECT_EQ(d[std::size_t(i)], float(206 + i)) << c.name;
    }
  }
}

// A square of 1000 offset inward by 50 with mitres: every corner is split into a loop
// (8 points and the closing point). Overlap mode 0 leaves the moved points alone, mode 2
// marks the kinks and merges but cuts nothing, mode 1 cuts the four loops.
TEST(ContouringWalk, PostProcessingOfOneContourFollowsTheOverlapMode) {
  struct Case {
    int overlap_mode, points;
  };
  for (const Case c : {Case{0, 9}, Case{2, 9}, Case{1, 5}}) {
    reset_offset_settings(10 * c.overlap_mode + 1);
    offset_settings.offset_dx = 50;
    offset_settings.offset_dy = 50;
    offset_settings.offset_side = -1;
    const int cap = 100;
    Points p;
    p.square(0, 0, 1000);
    p.k.resize(cap, 0);
    p.x.resize(cap, 0);
    p.y.resize(cap, 0);
    std::vector<float> w(6 * cap, 0.f);
    float* ws[6];
    for (int i = 0; i < 6; ++i) ws[i] = &w[std::size_t(i * cap)];
    int n = 5, last = 5, st = -1;
    offset_points_qk_(cap, n, p.k.data(), p.x.data(), p.y.data(), ws[0], ws[1], ws[2], ws[3],
                      ws[4], ws[5], 1, last, 1, 1, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(last, 9);
    const std::vector<float> moved(p.x.begin(), p.x.begin() + n);
    offset_contour_(cap, n, p.k.data(), p.x.data(), p.y.data(), ws[0], ws[1], ws[2], ws[3],
                    ws[4], ws[5], 1, 0, 1, last, st);
    EXPECT_EQ(st, 0) << c.overlap_mode;
    EXPECT_EQ(last, c.points) << c.overlap_mode;
    EXPECT_EQ(n, c.points) << c.overlap_mode;
    if (c.overlap_mode == 0) {
      EXPECT_EQ(std::vector<float>(p.x.begin(), p.x.begin() + n), moved);
    }
    if (c.overlap_mode == 1) {
      for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(p.x[std::size_t(i)] == 50 || p.x[std::size_t(i)] == 950) << i;
        EXPECT_TRUE(p.y[std::size_t(i)] == 50 || p.y[std::size_t(i)] == 950) << i;
      }
    }
  }
}

// Contour ranges behind an index: QK contours start at kind 12, GK contours (of the
// line-and-arc lists) at kind 28; a point of kind 12 starts nothing in a GK list.
TEST(ContouringPointRuns, NextRangeFindsTheContourBehindAnIndex) {
  const std::vector<short> qk = {12, 13, 14, 13, 12, 13, 13, 12, 13, 13};
  const std::vector<short> gk = {28, 45, 61, 28, 34, 12, 45, 28, 34, 34};
  struct Case {
    const char* name;
    bool marker;
    int after, last, first, end;
  };
  const Case cases[] = {
      {"first contour", false, 0, 10, 1, 4},
      {"from inside the first", false, 2, 10, 5, 7},
      {"last contour ends at last", false, 5, 10, 8, 10},
      {"nothing behind", false, 8, 10, 11, 10},
      {"last cuts the range", false, 0, 3, 1, 3},
      {"negative after", false, -3, 10, 1, 4},
      {"GK first contour", true, 0, 10, 1, 3},
      {"GK kind 12 is no start", true, 3, 10, 4, 7},
      {"GK last contour", true, 4, 10, 8, 10},
      {"GK nothing behind", true, 8, 10, 11, 10},
  };
  for (const Case& c : cases) {
    int first = -1, end = -1;
    if (c.marker) {
      next_marker_range_(c.after, c.last, gk.data(), first, end);
    } else {
      next_contour_range_(c.after, c.last, qk.data(), first, end);
    }
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(end, c.end) << c.name;
  }
}

namespace {
// A work area of offset contours for the overlap removal: points, nesting levels and first
// points (an empty polygon is a contour that vanished: it starts where the next one does).
struct WorkArea {
  static constexpr int kCapacity = 400;
  Points p;
  std::vector<int> levels, firsts;
  void add(int level, const std::vector<std::pair<float, float>>& corners) {
    levels.push_back(level);
    firsts.push_back(p.n() + 1);
    if (!corners.empty()) p.polygon(corners);
  }
  // Runs the removal; n, the number of contours and the points are left in p.
  int run(bool through_choice, float side) {
    offset_settings.offset_side = side;
    int n = p.n(), st = -1;
    p.k.resize(kCapacity, 0);
    p.x.resize(kCapacity, 0);
    p.y.resize(kCapacity, 0);
    std::vector<float> w(6 * kCapacity, 0.f);
    float* ws[6];
    for (int i = 0; i < 6; ++i) ws[i] = &w[std::size_t(i * kCapacity)];
    float ext[6] = {0, 0, 0, 0, 0, 0};
    const int nc = int(levels.size());
    if (through_choice) {
      remove_offset_overlaps_(ext, kCapacity, n, p.k.data(), p.x.data(), p.y.data(), ws[0],
                              ws[1], ws[2], ws[3], ws[4], ws[5], nc, levels.data(),
                              firsts.data(), st);
    } else if (side > 0) {
      unite_outer_offsets_(kCapacity, n, p.k.data(), p.x.data(), p.y.data(), ws[0], ws[1],
                           ws[2], ws[3], ws[4], ws[5], nc, levels.data(), firsts.data(), st);
    } else {
      merge_holes_into_outer_(ext, kCapacity, n, p.k.data(), p.x.data(), p.y.data(), ws[0],
                              ws[1], ws[2], ws[3], ws[4], ws[5], nc, levels.data(),
                              firsts.data(), st);
    }
    p.k.resize(std::size_t(std::max(n, 0)));
    p.x.resize(std::size_t(std::max(n, 0)));
    p.y.resize(std::size_t(std::max(n, 0)));
    return st;
  }
};
int count_contours(const Points& p) {
  return int(std::count(p.k.begin(), p.k.end(), short(12)));
}
// Counter-clockwise outer squares, clockwise holes as rectangles.
std::vector<std::pair<float, float>> ccw(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}
std::vector<std::pair<float, float>> cw(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}
}  // namespace

// Outward the outer offsets are united; inward the holes of an outer contour are united
// and cut from it (two holes grown into each other leave one). Corners that lay inside
// the other operand are gone. Vanished contours are skipped; an outer contour
// without holes is left as it is. Each case runs through the side's own routine and
// through the choice by offset_side.
TEST(ContouringOverlapRemoval, EachSideCombinesItsContours) {
  struct Case {
    const char* name;
    float side;
    std::vector<std::pair<int, std::vector<std::pair<float, float>>>> contours;
    int left;        // contours after the removal
    bool unchanged;  // the points stay as they were
    float gone_x;    // no point is left at this x (corners inside the other operand)
  };
  const std::vector<std::pair<float, float>> gone;
  const Case cases[] = {
      {"outward: two overlapping outlines become one", 1,
       {{0, ccw(0, 0, 1000, 1000)}, {0, ccw(800, 100, 1800, 900)}}, 1, false, 800},
      {"outward: a vanished contour between them is skipped", 1,
       {{0, ccw(0, 0, 1000, 1000)}, {0, gone}, {0, ccw(800, 100, 1800, 900)}}, 1, false, 800},
      {"inward: two holes grown into each other leave one", -1,
       {{0, ccw(0, 0, 1000, 1000)}, {1, cw(200, 200, 520, 800)}, {1, cw(480, 300, 800, 700)}},
       2, false, 480},
      {"inward: a vanished hole is skipped", -1,
       {{0, ccw(0, 0, 1000, 1000)}, {1, gone}, {1, cw(200, 200, 520, 800)},
        {1, cw(480, 300, 800, 700)}},
       2, false, 480},
      {"inward: outer contours without holes stay", -1,
       {{0, ccw(0, 0, 1000, 1000)}, {0, ccw(800, 100, 1800, 900)}}, 2, true, 0},
  };
  for (const Case& c : cases) {
    for (bool through_choice : {false, true}) {
      WorkArea a;
      for (const auto& [level, corners] : c.contours) a.add(level, corners);
      const Points before = a.p;
      EXPECT_EQ(a.run(through_choice, c.side), 0) << c.name;
      EXPECT_EQ(count_contours(a.p), c.left) << c.name << " " << through_choice;
      if (c.unchanged) {
        EXPECT_EQ(a.p.x, before.x) << c.name;
        EXPECT_EQ(a.p.y, before.y) << c.name;
        continue;
      }
      for (int i = 0; i < a.p.n(); ++i)
        EXPECT_NE(a.p.x[std::size_t(i)], c.gone_x) << c.name << " " << through_choice;
    }
  }
}
