// Result writing of the hidden-line engine: straight-line clean-up, the capacity of the
// output and the pair entry of contouring with its extents record.
#include <gtest/gtest.h>

#include <vector>

#include "hidden_line.h"
#include "hidden_line_engine.h"
#include "hidden_line_shapes.h"

using namespace corvex_hl;

TEST(HiddenLineWrite, DropCollinearPoints) {
  struct C { float off; bool removed; };
  for (C c : {C{0.1f, true}, C{0.3f, false}}) {
    // start, corner 0.1 / 0.3 off the line between its neighbours, corners, closing
    std::vector<std::int16_t> k = {12, 13, 13, 13, 13, 13};
    std::vector<float> x = {0, 50, 100, 100, 0, 0}, y = {0, c.off, 0, 100, 100, 0};
    int n = 6;
    drop_collinear_points_(n, k.data(), x.data(), y.data());
    EXPECT_EQ(n, c.removed ? 5 : 6) << c.off;
  }
  // A corner whose projection falls outside the segment stays.
  std::vector<std::int16_t> k = {12, 13, 13, 13, 13};
  std::vector<float> x = {0, 100, 50, 0, 0}, y = {0, 0, 0.05f, 100, 0};
  int n = 5;
  drop_collinear_points_(n, k.data(), x.data(), y.data());
  EXPECT_EQ(n, 5);
}

TEST(HiddenLineWrite, CapacityOfTheOutput) {
  QkPoints a = qk_rect(0, 0, 100, 100), b = qk_rect(50, 50, 150, 150);
  QkPoints q = a;
  q.append(b);
  std::vector<std::int16_t> k(q.kind);
  std::vector<float> x(q.x), y(q.y), t(64);
  float ext[6] = {0, 100, 0, 100, 0, 0};
  int n = q.size(), st = -1;
  // A room of 4 points for a result of 9: the compute step fails.
  hidden_line_pair_(3, 1, 4, n, ext, k.data(), x.data(), y.data(), t.data(), t.data() + 10,
                    t.data() + 20, t.data() + 30, t.data() + 40, t.data() + 50, a.size() + 1, st);
  EXPECT_EQ(st, 22);
}

TEST(HiddenLineWrite, PairEntryExtents) {
  QkPoints a = qk_rect(0, 0, 100, 100), b = qk_rect(200, 0, 300, 100);
  auto run = [&](int mode, float ext[6], int& n) {
    QkPoints q = a;
    q.append(b);
    std::vector<std::int16_t> k(q.kind);
    k.resize(64);
    std::vector<float> x(q.x), y(q.y), t(64 * 6);
    x.resize(64);
    y.resize(64);
    n = q.size();
    int st = -1;
    hidden_line_pair_(mode, 1, 64, n, ext, k.data(), x.data(), y.data(), t.data(), t.data() + 64,
                      t.data() + 128, t.data() + 192, t.data() + 256, t.data() + 320,
                      a.size() + 1, st);
    return st;
  };
  float e0[6] = {0, 100, -10, 110, 5, 6};
  int n = 0;
  ASSERT_EQ(run(0, e0, n), 0);  // disjoint: empty intersection
  EXPECT_EQ(n, 0);
  EXPECT_EQ(e0[0], 1e20f);
  EXPECT_EQ(e0[1], -1e20f);
  float e3[6] = {0, 100, -10, 110, 5, 6};
  ASSERT_EQ(run(3, e3, n), 0);
  EXPECT_EQ(n, 10);
  EXPECT_EQ(e3[0], 0);
  EXPECT_EQ(e3[1], 300);
  EXPECT_EQ(e3[2], -10);
  EXPECT_EQ(e3[3], 110);
  EXPECT_EQ(e3[4], 5);
}
