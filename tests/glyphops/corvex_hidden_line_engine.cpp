// Hidden-line engine steps: operand loading, boxes, areas, nesting, the point test and the
// segment intersection search.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "hidden_line_engine.h"
#include "hidden_line_shapes.h"

using namespace corvex_hl;

namespace {

struct Loaded {
  std::unique_ptr<HiddenLineEngine> e = std::make_unique<HiddenLineEngine>();
  std::vector<float> t1, t2, t3, s1, s2, s3;
  int status = -1;

  int load(int op, QkPoints q) {
    int n = q.size();
    for (auto* v : {&t1, &t2, &t3, &s1, &s2, &s3}) v->assign(std::size_t(n) + 2, 0.f);
    float ext[6] = {0, 0, 0, 0, 0, 0};
    e->load_operand_(op, n, ext, q.kind.data(), q.x.data(), q.y.data(), t1.data(), t2.data(),
                     t3.data(), s1.data(), s2.data(), s3.data(), status);
    return status;
  }
  // Boxes, areas and nesting of what is loaded.
  void prepare() {
    e->op_empty = (e->op_last[1] == 0 ? 1 : 0) + (e->op_last[2] == e->op_last[1] ? 2 : 0);
    e->contour_boxes_();
    e->contour_areas_();
    int st = 0;
    e->contour_nesting_(st);
    ASSERT_EQ(st, 0);
  }
};

}  // namespace

TEST(HiddenLineLoad, StraightContourAndDroppedStub) {
  Loaded L;
  QkPoints q = qk_polygon({{0, 0}, {10, 0}});  // start, one corner, closing point
  q.append(qk_rect(0, 0, 100, 100));
  ASSERT_EQ(L.load(1, q), 0);
  EXPECT_EQ(L.e->op_last[1], 1);
  EXPECT_EQ(L.e->cont_end[1], 4);
  EXPECT_EQ(L.e->seg_qkind[1], 13);  // the closing point's kind, not 12
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(L.e->seg_kind[i], 0);
  EXPECT_FLOAT_EQ(L.e->seg_x[2], 100);
  // An empty operand 2 leaves op_last(2) = op_last(1).
  QkPoints none;
  ASSERT_EQ(L.load(2, none), 0);
  EXPECT_EQ(L.e->op_last[2], 1);
}

TEST(HiddenLineLoad, CircleBecomesBiarcs) {
  Loaded L;
  ASSERT_EQ(L.load(1, qk_circle(0, 0, 300, 12)), 0);
  ASSERT_EQ(L.e->op_last[1], 1);
  int n = L.e->cont_end[1];
  EXPECT_EQ(n, 24);  // two arcs a section
  for (int i = 1; i <= n; ++i) {
    EXPECT_EQ(L.e->seg_kind[i], 1) << i;
    EXPECT_NEAR(std::fabs(L.e->arc_r[i]), 300, 15) << i;
    EXPECT_NEAR(std::hypot(L.e->seg_x[i], L.e->seg_y[i]), 300, 1) << i;
  }
  EXPECT_EQ(L.e->seg_qkind[2], 0);  // junction of the first biarc
  L.prepare();
  EXPECT_NEAR(L.e->cont_area[1], 2 * M_PI * 300 * 300, 0.002 * 2 * M_PI * 300 * 300);
  EXPECT_NEAR(L.e->cont_xmax[1], 300, 1);
  EXPECT_NEAR(L.e->cont_ymin[1], -300, 1);
}

// 16 contours of 1000 corners (16000 stored points) grow the store past the 15000 points
// it starts with; the arcs and points written before the growth are kept. Under a limit
// of the store's size, the first point beyond it fails the load.
TEST(HiddenLineLoad, SegmentStoreGrowsUpToItsLimit) {
  QkPoints big;
  for (int c = 0; c < 16; ++c) {
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < 1000; ++i) {
      double a = 2 * M_PI * i / 1000;
      pts.push_back({float(c * 300 + 100 * std::cos(a)), float(100 * std::sin(a))});
    }
    big.append(qk_polygon(pts));
  }
  big.append(qk_circle(0, 1000, 300, 12));
  {
    Loaded L;
    ASSERT_EQ(L.load(1, big), 0);
    ASSERT_EQ(L.e->op_last[1], 17);
    EXPECT_EQ(L.e->cont_end[16], 16000);
    EXPECT_EQ(L.e->cont_end[17], 16024);  // two arcs a section
    EXPECT_FLOAT_EQ(L.e->seg_x[1001], 400);
    EXPECT_NEAR(std::fabs(L.e->arc_r[16001]), 300, 15);
    L.prepare();
    EXPECT_NEAR(L.e->cont_area[17], 2 * M_PI * 300 * 300, 0.002 * 2 * M_PI * 300 * 300);
  }
  for (int limit : {15000, 15999}) {
    Loaded L;
    L.e->seg_limit = limit;
    EXPECT_EQ(L.load(1, big), 1) << limit;
    EXPECT_LE(L.e->seg_room(), std::max(limit, kSegCap)) << limit;
  }
}

TEST(HiddenLineGeometry, AreasBoxesAndMarks) {
  Loaded L;
  ASSERT_EQ(L.load(1, qk_rect(0, 0, 100, 100)), 0);
  QkPoints q2 = qk_rect(200, 0, 300, 100, true);
  q2.append(qk_rect(50, 50, 150, 150));
  ASSERT_EQ(L.load(2, q2), 0);
  L.prepare();
  EXPECT_FLOAT_EQ(L.e->cont_area[1], 20000);
  EXPECT_FLOAT_EQ(L.e->cont_area[2], -20000);
  EXPECT_FLOAT_EQ(L.e->op_xmax[1], 101);
  // Segments of operand 2 that meet operand 1's widened box are marked.
  int f2 = L.e->first_point(2), f3 = L.e->first_point(3);
  EXPECT_EQ(L.e->seg_kind[f2], 0);
  EXPECT_EQ(L.e->seg_kind[f3], 10);
}

TEST(HiddenLineGeometry, PointAgainstContour) {
  Loaded L;
  ASSERT_EQ(L.load(1, qk_rect(0, 0, 100, 100)), 0);
  QkPoints c = qk_circle(500, 0, 100, 8);
  ASSERT_EQ(L.load(2, c), 0);
  L.prepare();
  struct P { float x, y; int k, expect; };
  const P cases[] = {
      {50, 50, 1, -1},   {50, 0, 1, 0},      {50, 0.04f, 1, 0},  {50, 0.06f, 1, -1},
      {50, -0.06f, 1, 1}, {100.04f, 30, 1, 0}, {100.06f, 30, 1, 1}, {150, 50, 1, 1},
      {0, 0, 1, 0},      {500, 0, 2, -1},    {560, 30, 2, -1},   {650, 0, 2, 1},
      {500, 130, 2, 1},
  };
  for (const P& p : cases) {
    int r = 9;
    L.e->point_against_contour_(p.x, p.y, p.k, r);
    EXPECT_EQ(r, p.expect) << p.x << "," << p.y;
  }
  // Points on the circle (the biarc's own points) lie on the boundary.
  for (int i = L.e->first_point(2); i <= L.e->last_point(2); ++i) {
    int r = 9;
    L.e->point_against_contour_(L.e->seg_x[i], L.e->seg_y[i] + 0.01f, 2, r);
    EXPECT_EQ(r, 0) << i;
  }
}

TEST(HiddenLineGeometry, NestingDepthSenseParent) {
  Loaded L;
  QkPoints q = qk_rect(0, 0, 300, 300);
  q.append(qk_rect(50, 50, 250, 250, true));
  q.append(qk_rect(100, 100, 200, 200));
  ASSERT_EQ(L.load(1, q), 0);
  L.prepare();
  EXPECT_EQ(L.e->cont_depth[1], 0);
  EXPECT_EQ(L.e->cont_depth[2], 1);
  EXPECT_EQ(L.e->cont_depth[3], 2);
  EXPECT_EQ(L.e->cont_sense[1], 1);
  EXPECT_EQ(L.e->cont_sense[2], -1);
  EXPECT_EQ(L.e->cont_sense[3], 1);
  EXPECT_EQ(L.e->cont_parent[1], 0);
  EXPECT_EQ(L.e->cont_parent[2], 1);
  EXPECT_EQ(L.e->cont_parent[3], 2);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(L.e->cont_class[k], 1);
}

TEST(HiddenLineGeometry, NestingDivisorTwo) {
  Loaded L;
  QkPoints q;
  for (int d = 0; d < 4; ++d) q.append(qk_rect(50.f * d, 50.f * d, 1000.f - 50 * d, 1000.f - 50 * d, d % 2 == 1));
  ASSERT_EQ(L.load(1, q), 0);
  L.e->cont_sense[0] = 2;
  L.prepare();
  const int sense[4] = {1, 1, -1, -1}, cls[4] = {1, 2, 1, 2};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(L.e->cont_depth[k], k - 1);
    EXPECT_EQ(L.e->cont_sense[k], sense[k - 1]);
    EXPECT_EQ(L.e->cont_class[k], cls[k - 1]);
  }
}

TEST(HiddenLineGeometry, MoreThanThirtyEnclosersFail) {
  Loaded L;
  QkPoints q;
  for (int d = 0; d < 32; ++d) q.append(qk_rect(10.f * d, 10.f * d, 1000.f - 10 * d, 1000.f - 10 * d));
  ASSERT_EQ(L.load(1, q), 0);
  L.e->op_empty = 2;
  L.e->contour_boxes_();
  int st = 0;
  L.e->contour_nesting_(st);
  EXPECT_EQ(st, 1);
  for (int k = 1; k <= 32; ++k) EXPECT_LE(L.e->cont_depth[k], kEnclCap);
}

TEST(HiddenLineGeometry, SegmentAndArcPoints) {
  float xm, ym;
  segment_mid_point_(0, 0, 10, 0, 0, 0, xm, ym);
  EXPECT_FLOAT_EQ(xm, 5);
  EXPECT_FLOAT_EQ(ym, 0);
  // Counter-clockwise half circle of radius 5 from (0,0) to (10,0) about (5,0) bulges down.
  segment_mid_point_(0, 0, 10, 0, 5, 1, xm, ym);
  EXPECT_NEAR(xm, 5, 1e-4);
  EXPECT_NEAR(ym, -5, 1e-4);
  float xo, yo;
  arc_point_at_chord_(10, 0, 10, 0, 0, 10, xo, yo);  // 60 degrees on a circle of radius 10
  EXPECT_NEAR(xo, 5, 1e-4);
  EXPECT_NEAR(yo, std::sqrt(75.f), 1e-4);
}

TEST(HiddenLineSearch, TwoOverlappingSquares) {
  Loaded L;
  ASSERT_EQ(L.load(1, qk_rect(0, 0, 100, 100)), 0);
  ASSERT_EQ(L.load(2, qk_rect(50, 50, 150, 150)), 0);
  L.prepare();
  int st = 9;
  L.e->collect_intersections_(st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(L.e->int_count, 6);
  const int types[6] = {10, 1, 11, 10, 1, 11}, groups[6] = {1, 2, 1, 3, 4, 3};
  for (int e = 1; e <= 6; ++e) {
    EXPECT_EQ(L.e->it[e].type[1], types[e - 1]);
    EXPECT_EQ(L.e->it[e].group[1], groups[e - 1]);
    EXPECT_EQ(L.e->it[e].group[2], groups[e - 1]);
    EXPECT_EQ(L.e->it[e].cont[1], 1);
    EXPECT_EQ(L.e->it[e].cont[2], 2);
  }
  EXPECT_EQ(L.e->int_maxgroup, 4);
  // Crossing points (100, 50) and (50, 100) on both sides.
  EXPECT_FLOAT_EQ(L.e->it[2].x[1], 100);
  EXPECT_FLOAT_EQ(L.e->it[2].y[2], 50);
  EXPECT_FLOAT_EQ(L.e->it[5].x[1], 50);
  EXPECT_FLOAT_EQ(L.e->it[5].y[1], 100);
  int found = 0;
  L.e->contours_intersect_(1, 2, found);
  EXPECT_EQ(found, 1);
}

TEST(HiddenLineSearch, ArcOperandKeepsSideOneValues) {
  // Operand 1 a square, operand 2 a circle: the line-arc routine gets the square's
  // segment first; entries with the circle first must still hold operand 1 on side 1.
  Loaded L;
  ASSERT_EQ(L.load(1, qk_circle(0, 0, 100, 8)), 0);
  ASSERT_EQ(L.load(2, qk_rect(50, -20, 200, 20)), 0);
  L.prepare();
  int st = 9;
  L.e->collect_intersections_(st);
  ASSERT_EQ(st, 0);
  ASSERT_GT(L.e->int_count, 0);
  for (int e = 1; e <= L.e->int_count; ++e) {
    const IntEntry& en = L.e->it[e];
    EXPECT_EQ(en.cont[1], 1);
    EXPECT_EQ(L.e->seg_kind[en.seg[1]], 1);
    EXPECT_NEAR(std::hypot(en.x[1], en.y[1]), 100, 0.5);
    if (en.type[1] == 1) {
      EXPECT_NEAR(en.x[2], std::sqrt(100.f * 100 - en.y[2] * en.y[2]), 0.5);
    }
  }
}

TEST(HiddenLineSearch, EmptyOperandAndApartBoxes) {
  Loaded L;
  ASSERT_EQ(L.load(1, qk_rect(0, 0, 100, 100)), 0);
  QkPoints none;
  ASSERT_EQ(L.load(2, none), 0);
  L.prepare();
  int st = 9;
  L.e->collect_intersections_(st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(L.e->int_count, 0);
  // Boxes 0.9 apart reach the pair routines but nothing meets.
  Loaded M;
  ASSERT_EQ(M.load(1, qk_rect(0, 0, 100, 100)), 0);
  ASSERT_EQ(M.load(2, qk_rect(100.9f, 0, 200, 100)), 0);
  M.prepare();
  M.e->collect_intersections_(st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(M.e->int_count, 0);
}

TEST(HiddenLineSearch, TableGrowsAndStopsAtItsLimit) {
  // Two combs whose teeth cross: far more than the 2000 entries the table starts with.
  std::vector<std::pair<float, float>> a, b;
  for (int i = 0; i < 400; ++i) {
    a.push_back({float(i * 4), 0});
    a.push_back({float(i * 4), 1000});
    a.push_back({float(i * 4 + 2), 1000});
    a.push_back({float(i * 4 + 2), 0});
    b.push_back({-10, float(i * 4)});
    b.push_back({2000, float(i * 4)});
    b.push_back({2000, float(i * 4 + 2)});
    b.push_back({-10, float(i * 4 + 2)});
  }
  // Under a limit of the table's first size or beyond it, the search fills the table to
  // the limit and stops.
  for (int limit : {kIntCap, 5000}) {
    Loaded L;
    L.e->int_limit = limit;
    ASSERT_EQ(L.load(1, qk_polygon(a)), 0);
    ASSERT_EQ(L.load(2, qk_polygon(b)), 0);
    L.prepare();
    int st = 0;
    L.e->collect_intersections_(st);
    EXPECT_EQ(st, 1) << limit;
    EXPECT_EQ(L.e->int_count, limit);
    EXPECT_GE(L.e->int_cap(), limit);
  }
}
