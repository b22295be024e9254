// The steps of the per-contour walk of a contouring pass and the point-run routines it
// uses: deleting runs of points over parallel arrays, finding contour ranges, dropping
// contours that an inward offset makes vanish.
#include <gtest/gtest.h>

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
