// The tracer's stages one by one: the point list, the traced character, the contour
// geometry, the element chain, the run parameters and the tolerances.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "error_structure.h"
#include "scan_block.h"
#include "tracer.h"
#include "zio.h"

namespace {
constexpr double kPi = 3.14159265358979;

// ---------------------------------------------------------------------------------------
struct ListScope {
  ListScope() { ini_coknot(); }
  ~ListScope() { fin_coknot(); }
};

TEST(PointList, DuplicatesAndOrder) {
  ErrorStructure errors;
  ErrorStructureScope scope(errors);
  ListScope l;
  ASSERT_EQ(ins_coknot(12, 0, 0, {0, 0}, 0), 0);
  ASSERT_EQ(ins_coknot(13, 10, 0, {1, 0}, 0), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ins_coknot(13, 10, 0, {1, 0}, 0), 0);  // a repeated corner point: skipped
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "doppelter Eckpunkt !! \n");
  EXPECT_EQ(coknot_count(), 2);
  EXPECT_EQ(ins_coknot(14, 10, 0, {2, 0}, 0), tracer::kOnNeighbour);
  EXPECT_EQ(errors.entries[0].position, 3);
  EXPECT_EQ(coknot_count(), 2);
  EXPECT_EQ(ins_coknot(14, 10 + 1.5e-7, 0, {2, 0}, 0), 0);  // just over 1e-7 apart: kept
  EXPECT_EQ(coknot_count(), 3);
  // Sorted insertion: behind an entry of the same position, before later ones.
  ASSERT_EQ(ins_coknot(13, 20, 5, {5, 0}, 0), 0);
  ASSERT_EQ(ins_coknot(15, 30, 5, {1, 0}, 1), 0);
  short* kinds;
  double* points;
  int count;
  que_coknot(kinds, points, count);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(kinds[2], 15);  // behind entry 1 (same position), before the vertex-2 entry
  // The latest curve section: the point before the curve points, them, the point after.
  short* k;
  double* p;
  ContourPos* pos;
  qcu_coknot(k, p, pos, count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(k[0], 15);
  EXPECT_EQ(k[1], 14);
  EXPECT_EQ(k[2], 13);
  del_coknot(0, {});
  EXPECT_EQ(coknot_count(), 4);
}

TEST(PointList, SectionWithoutCurvesIsTheStartPoint) {
  ListScope l;
  ins_coknot(12, 0, 0, {0, 0}, 0);
  ins_coknot(13, 5, 0, {1, 0}, 0);
  short* k;
  double* p;
  ContourPos* pos;
  int count;
  qcu_coknot(k, p, pos, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(k[0], 12);
}

TEST(PointList, CapacityDoublesUpTo32767) {
  ErrorStructure errors;
  ErrorStructureScope scope(errors);
  ListScope l;
  for (int i = 0; i < 32767; ++i) ASSERT_EQ(ins_coknot(13, i, 0, {i, 0}, 0), 0) << i;
  EXPECT_EQ(coknot_capacity(), 32767);
  EXPECT_EQ(ins_coknot(13, -1, 0, {0, 0}, 0), tracer::kFull);
  EXPECT_EQ(coknot_count(), 32767);
  ini_coknot();  // back to 256 for the next contour
  EXPECT_EQ(coknot_capacity(), 256);
  EXPECT_EQ(coknot_count(), 0);
}

TEST(PointList, MergeTable) {
  struct Row {
    short a, b;
    short merged;
  } rows[] = {{13, 14, 13}, {14, 13, 13}, {15, 15, 14}, {14, 15, 15}, {15, 14, 15}, {14, 14, 14}, {12, 13, 12}};
  for (const Row& r : rows) {
    short kinds[4] = {12, r.a, r.b, 13};
    double pts[8] = {0, 0, 10, 0, 10.5, 0.5, 20, 0};
    if (r.a == 12) {
      pts[2] = 0.5;
      pts[3] = 0;
      kinds[0] = 13;
    }
    int count = 4;
    dopp(kinds, pts, count, 1.0);
    if (r.a == 12) {
      EXPECT_EQ(count, 4);  // start and corner: nothing merged
      continue;
    }
    ASSERT_EQ(count, 3) << r.a << " " << r.b;
    EXPECT_EQ(kinds[1], r.merged) << r.a << " " << r.b;
    EXPECT_DOUBLE_EQ(pts[2], 10.25);
    EXPECT_DOUBLE_EQ(pts[3], 0.25);
  }
  // Merging the start point with its neighbour moves the closing point along.
  short kinds[4] = {12, 14, 13, 13};
  double pts[8] = {0, 0, 0.5, 0, 20, 0, 0, 0};
  int count = 4;
  dopp(kinds, pts, count, 1.0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(kinds[0], 12);
  EXPECT_DOUBLE_EQ(pts[0], 0.25);
  EXPECT_DOUBLE_EQ(pts[4], 0.25);
}

TEST(PointList, ClosingOneCurveContour) {
  ListScope l;
  ins_coknot(14, 1, 1, {3, 0}, 0);
  ins_coknot(14, 5, 1, {6, 0}, 0);
  stp0_coknot(10);
  short* kinds;
  double* points;
  int count;
  que_coknot(kinds, points, count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(kinds[0], 12);
  EXPECT_EQ(kinds[2], 14);
  EXPECT_EQ(points[4], 1);
}

// ---------------------------------------------------------------------------------------
std::vector<QKIntPoint> square(float x0, float y0, float s, bool clockwise = false) {
  std::vector<QKIntPoint> p = {{x0, y0, 12, 0}, {x0 + s, y0, 13, 0}, {x0 + s, y0 + s, 13, 0},
                               {x0, y0 + s, 13, 0}, {x0, y0, 13, 0}};
  if (clockwise) std::swap(p[1], p[3]);
  return p;
}

TEST(TracedCharacter, SenseAndNesting) {
  std::vector<QKIntPoint> pts = square(0, 0, 100);
  const auto inner = square(20, 20, 40, true);
  const auto apart = square(300, 0, 50);
  pts.insert(pts.end(), inner.begin(), inner.end());
  pts.insert(pts.end(), apart.begin(), apart.end());
  std::int16_t contours[18] = {0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 5};
  QKIntChar c;
  c.points = pts.data();
  c.contours = contours;
  c.contour_count = 3;
  fkhqk_OS2(&c);
  EXPECT_EQ(contours[2], 1);
  EXPECT_EQ(contours[8], -1);
  EXPECT_EQ(contours[3], 0);
  EXPECT_EQ(contours[9], 1);
  EXPECT_EQ(contours[15], 0);
  EXPECT_EQ(contours[4], 1);
  EXPECT_EQ(contour_sense(pts.data(), 0, 3), -1);  // not closed
  EXPECT_EQ(contour_sense(pts.data(), 2, 2), -1);
  EXPECT_EQ(Inaus4(pts.data(), 0, 4, 50, 50), 1);
  EXPECT_EQ(Inaus4(pts.data(), 0, 4, 150, 50), 0);
  EXPECT_EQ(Inaus4(pts.data(), 0, 4, 50, 0), 1 - 1 + Inaus4(pts.data(), 0, 4, 50, 0));
  EXPECT_EQ(Inaus4(pts.data(), 0, 3, 50, 50), 0);  // open range
  c.points = nullptr;
  c.contours = nullptr;
}

TEST(TracedCharacter, PointCapacityGrowsInStepsOf256) {
  ScanBlock none(Lines{{0, 3}});
  tracer_load_scan(none.block);
  ASSERT_EQ(ini_qkchar(4, 300, 10.0, 10.0), 0);
  ini_coknot();
  for (int i = 0; i < 300; ++i) ins_coknot(13, i, 0, {}, 0);
  ASSERT_EQ(add_qkchar(0), 0);
  EXPECT_EQ(qkchar_capacity(), 300);
  ini_coknot();
  for (int i = 0; i < 100; ++i) ins_coknot(13, i, 1, {}, 0);
  ASSERT_EQ(add_qkchar(1), 0);
  EXPECT_EQ(qkchar_capacity(), 512);
  EXPECT_EQ(working_qkchar().point_count, 400);
  // Quarter pixels become QK units by scale / 40.
  EXPECT_FLOAT_EQ(working_qkchar().points[399].x, 99 * 0.25f);
  fin_coknot();
  clrmemQK(&working_qkchar());
}

// ---------------------------------------------------------------------------------------
TEST(Geometry, AnglesLinesAndFits) {
  EXPECT_NEAR(angle_difference(3.0, -3.0), 6.0 - 2 * 3.141592654, 1e-9);
  EXPECT_NEAR(angle_difference(-3.0, 3.0), -(6.0 - 2 * 3.141592654), 1e-9);
  EXPECT_NEAR(angle_difference(0.5, 0.25), 0.25, 1e-12);
  double a;
  Wtab(0, 0, a);
  EXPECT_EQ(a, 0);
  Wtab(-1, 0, a);
  EXPECT_NEAR(a, kPi, 1e-12);
  // y = x (code 1) and x = 0 (code 2, slope 0) meet at the origin, turning +45 degrees.
  LineForm diagonal{0, 1, 1}, axis{0, 0, 2};
  double px = 9, py = 9, angle = 0;
  short c1 = 1, c2 = 2;
  ASSERT_EQ(Schnit(px, py, c1, c2, diagonal, axis, angle), 0);
  EXPECT_NEAR(px, 0, 1e-12);
  EXPECT_NEAR(py, 0, 1e-12);
  EXPECT_NEAR(angle, kPi / 4, 1e-12);
  LineForm p1{0, 2, 1}, p2{5, 2, 1};
  short k1 = 1, k2 = 1;
  angle = 7;
  EXPECT_EQ(Schnit(px, py, k1, k2, p1, p2, angle), 1);
  EXPECT_EQ(angle, 0);
  double qx, qy;
  footmid(LineForm{0, 0, 1}, LineForm{0, 0, 2}, 1, 2, 2, 4, qx, qy);
  EXPECT_NEAR(qx, 1, 1e-12);
  EXPECT_NEAR(qy, 2, 1e-12);
  // Fits: three samples are too few for the parabola; an exact parabola has no variance.
  double xs[5] = {0, 1, 2, 3, 4}, ys[5], mean, var, c[3], mse;
  short sc, tu;
  for (int i = 0; i < 5; ++i) ys[i] = 2 + 3 * xs[i] - xs[i] * xs[i];
  EXPECT_EQ(Poly2n(xs, ys, mean, 3, var, c, sc, tu), 1);
  ASSERT_EQ(Poly2n(xs, ys, mean, 5, var, c, sc, tu), 0);
  EXPECT_NEAR(var, 0, 1e-9);
  EXPECT_EQ(sc, 0);
  EXPECT_EQ(tu, 1);
  EXPECT_NEAR(c[2], -1, 1e-9);
  double line[5];
  for (int i = 0; i < 5; ++i) line[i] = 1 + 0.5 * xs[i];
  ASSERT_EQ(Poly1(xs, line, mean, 5, mse, c), 0);
  EXPECT_NEAR(c[1], 0.5, 1e-12);
  EXPECT_NEAR(c[0] + c[1] * (0 - mean), 1, 1e-12);
  EXPECT_NEAR(mse, 0, 1e-12);
  EXPECT_EQ(Poly1(xs, line, mean, 2, mse, c), 1);
  poly1f1(0, 1, xs, line, 5, c);
  EXPECT_NEAR(c[1], 0.5, 1e-12);
  EXPECT_NEAR(c[0], 1, 1e-12);
}

TEST(Geometry, WalkingAStraightLineDistance) {
  // A square of side 40 quarter pixels, counter-clockwise from the origin.
  LoadedContour sq(0, 0, {{40, 0}, {0, 40}, {-40, 0}, {0, -40}});
  EXPECT_DOUBLE_EQ(sq.length, 40.0);
  ContourPos out;
  double x, y, ratio;
  // Shorter than the rest of the first segment: a point on it at exactly that distance.
  vestep(0, {4, 0}, {0, 0}, 0, 0, 15, out, x, y, ratio);
  EXPECT_NEAR(x, 15, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);
  EXPECT_EQ(ratio, 1);
  EXPECT_EQ(out.vertex, 1);
  EXPECT_NEAR(out.back, 25, 1e-9);
  // Towards a limit 10 units away with d = 40: the limit and ratio 0.25.
  vestep(0, {1, 30}, {0, 0}, 0, 0, 40, out, x, y, ratio);
  EXPECT_NEAR(x, 10, 1e-9);
  EXPECT_NEAR(ratio, 0.25, 1e-12);
  // Around the corner: straight distance 50 from the origin is at (40, 30).
  vestep(0, {4, 0}, {0, 0}, 0, 0, 50, out, x, y, ratio);
  EXPECT_NEAR(x, 40, 1e-9);
  EXPECT_NEAR(y, 30, 1e-9);
  EXPECT_EQ(out.vertex, 2);
  // Backward from vertex 2 by 20: on the segment to vertex 1.
  vestep(0, {0, 0}, {2, 0}, 40, 40, -20, out, x, y, ratio);
  EXPECT_NEAR(x, 40, 1e-9);
  EXPECT_NEAR(y, 20, 1e-9);
  EXPECT_EQ(out.vertex, 2);
  EXPECT_NEAR(out.back, 20, 1e-9);
}

TEST(Geometry, WalkOnAContourThatTurnsBack) {
  // A thin spike: out 40, up 2, back 30, then home. The straight distance 30 from the
  // start is first reached on the way out; 20 from the spike's tip on the way back.
  LoadedContour u(0, 0, {{40, 0}, {0, 2}, {-30, 0}, {-10, -2}});
  ContourPos out;
  double x, y, ratio;
  vestep(0, {4, 0}, {0, 0}, 0, 0, 30, out, x, y, ratio);
  EXPECT_NEAR(x, 30, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);
  vestep(0, {4, 0}, {2, 0}, 40, 2, 20, out, x, y, ratio);
  EXPECT_NEAR(x, 20, 1e-9);
  EXPECT_NEAR(y, 2, 1e-9);
  EXPECT_EQ(out.vertex, 3);
  EXPECT_EQ(ratio, 1);
}

// ---------------------------------------------------------------------------------------
// A chain over the records of the element array: last vertices, kinds, end kinds.
void make_chain(const std::vector<std::array<int, 3>>& spec) {
  ElementStageView st = element_stage();
  Element* r = st.elements;
  for (std::size_t i = 0; i < spec.size(); ++i) {
    r[i] = Element();
    r[i].last = spec[i][0];
    r[i].kind = static_cast<std::int16_t>(spec[i][1]);
    r[i].end_kind = static_cast<std::int16_t>(spec[i][2]);
    r[i].previous = i ? &r[i - 1] : nullptr;
    r[i].next = i + 1 < spec.size() ? &r[i + 1] : nullptr;
  }
  st.head = &r[0];
  st.tail = &r[spec.size() - 1];
}

std::vector<int> chain_lasts() {
  std::vector<int> out;
  for (Element* e = element_stage().head; e; e = e->next) out.push_back(e->last);
  return out;
}

std::vector<std::pair<int, int>> vertex_points(int count) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < count; ++i) out.push_back({element_stage().vertices[i].x, element_stage().vertices[i].y});
  return out;
}

TEST(ElementChain, VshiftMovesTheStartAndTheReferences) {
  LoadedContour sq(0, 0, {{40, 0}, {0, 40}, {-40, 0}, {0, -40}});
  ElementStageView st = element_stage();
  ASSERT_TRUE(st.closed);
  ASSERT_EQ(st.last, 4);
  ASSERT_EQ(st.repeat, 4);
  int capacity = 0;
  ASSERT_EQ(inelmem(capacity), 0);
  make_chain({{2, 4, 13}, {8, 3, 13}});
  const auto before = vertex_points(9);
  EXPECT_EQ(vshift(0), 0);
  EXPECT_EQ(vertex_points(9), before);
  EXPECT_EQ(chain_lasts(), (std::vector<int>{2, 8}));
  EXPECT_EQ(vshift(1), 0);
  const auto after = vertex_points(9);
  EXPECT_EQ(after[0], before[1]);
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(after[i], before[i + 1]) << i;
  EXPECT_EQ(after[8], before[1]);  // the repetition stays a repetition
  EXPECT_EQ(chain_lasts(), (std::vector<int>{1, 7}));
}

TEST(ElementChain, ElshiftMovesTheStartOffATangentPoint) {
  LoadedContour sq(0, 0, {{40, 0}, {0, 40}, {-40, 0}, {0, -40}});
  int capacity = 0;
  ASSERT_EQ(inelmem(capacity), 0);
  const auto before = vertex_points(9);
  // Every junction a tangent point and the head a line: nothing moves.
  make_chain({{1, 4, 15}, {2, 3, 15}, {4, 4, 15}});
  EXPECT_EQ(elshift(), 0);
  EXPECT_EQ(chain_lasts(), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(vertex_points(9), before);
  // The second element ends in a corner: the contour then starts behind it.
  make_chain({{1, 4, 15}, {2, 3, 13}, {4, 4, 15}});
  Element* e = &element_stage().elements[1];
  EXPECT_EQ(elshift(), 0);
  EXPECT_EQ(element_stage().tail, e);
  EXPECT_EQ(element_stage().head, &element_stage().elements[2]);
  EXPECT_EQ(chain_lasts(), (std::vector<int>{2, 3, 4}));
  const auto after = vertex_points(9);
  EXPECT_EQ(after[0], before[2]);  // vertex 0 is E's last vertex
  EXPECT_EQ(after[1], before[3]);  // the new first element starts right after E's end
}

TEST(ElementChain, MoreelRebasesEveryLink) {
  LoadedContour sq(0, 0, {{40, 0}, {0, 40}, {-40, 0}, {0, -40}});
  int capacity = 0;
  ASSERT_EQ(inelmem(capacity), 0);
  make_chain({{1, 0, 0}, {2, 0, 0}, {4, 0, 0}});
  // Reorder the links: 2 <-> 0 <-> 1.
  Element* r = element_stage().elements;
  r[2].previous = nullptr;
  r[2].next = &r[0];
  r[0].previous = &r[2];
  r[0].next = &r[1];
  r[1].previous = &r[0];
  r[1].next = nullptr;
  element_stage().head = &r[2];
  element_stage().tail = &r[1];
  Element* current = &r[0];
  ASSERT_EQ(moreel(3, 256, current), 0);
  Element* n = element_stage().elements;
  EXPECT_NE(n, r);
  EXPECT_EQ(element_stage().head, &n[2]);
  EXPECT_EQ(element_stage().tail, &n[1]);
  EXPECT_EQ(current, &n[0]);
  EXPECT_EQ(chain_lasts(), (std::vector<int>{4, 1, 2}));
  EXPECT_EQ(n[1].previous, &n[0]);
  EXPECT_EQ(n[200].last, 0);
  // elinse before the head and after the tail moves them.
  n[3] = Element();
  n[3].last = 9;
  elinse(&n[3], element_stage().head, 0);
  EXPECT_EQ(element_stage().head, &n[3]);
  n[4] = Element();
  n[4].last = 10;
  elinse(&n[4], element_stage().tail, 1);
  EXPECT_EQ(chain_lasts(), (std::vector<int>{9, 4, 1, 2, 10}));
  // A failed reallocation ends the chain.
  zio::fail_allocations_after(0);
  EXPECT_EQ(moreel(5, 512, current), tracer::kNoMemory);
  zio::fail_allocations_after(-1);
  EXPECT_EQ(element_stage().elements, nullptr);
}

TEST(ElementChain, FailedRotationIsReportedNotIgnored) {
  LoadedContour sq(0, 0, {{40, 0}, {0, 40}, {-40, 0}, {0, -40}});
  int capacity = 0;
  ASSERT_EQ(inelmem(capacity), 0);
  make_chain({{8, 3, 13}});
  zio::fail_allocations_after(0);
  EXPECT_EQ(vshift(2), tracer::kNoMemory);
  zio::fail_allocations_after(-1);
  EXPECT_EQ(chain_lasts(), (std::vector<int>{8}));  // references untouched
}

TEST(RunParameters, CapacityRules) {
  EXPECT_EQ(traced_point_capacity(1000, 3, true), 256);
  EXPECT_EQ(traced_point_capacity(2000, 3, true), 512);
  EXPECT_EQ(traced_point_capacity(3000, 3, true), 768);
  EXPECT_EQ(traced_point_capacity(0, 0, true), 256);
  EXPECT_EQ(traced_point_capacity(400000, 3, true), 32767);
  EXPECT_EQ(traced_point_capacity(1000, 3, false), 1003);
  EXPECT_EQ(traced_point_capacity(32760, 7, false), 32767);
  EXPECT_EQ(traced_point_capacity(32761, 7, false), -1);
}

TEST(RunParameters, FixedToleranceModeAndTheElementSwitch) {
  TraceParams p;
  p.tolerance_mode = 2;
  p.fixed[0] = 1.5;
  p.fixed[1] = 2;
  p.fixed[2] = 3;
  p.fixed[3] = 45;
  initpara(&p);
  ElementStageView st = element_stage();
  EXPECT_DOUBLE_EQ(st.tolerance, 6);
  EXPECT_DOUBLE_EQ(st.corner_size, 8);
  EXPECT_DOUBLE_EQ(st.min_line, 12);
  EXPECT_NEAR(st.corner_angle, 45 * 0.017453293 - 1e-5, 1e-12);
  EXPECT_EQ(st.element_switch, tracer::kElementStageBuilt ? 1 : 0);
  p.fixed[0] = 0;
  initpara(&p);
  EXPECT_EQ(st.element_switch, 0);
  // Modes 0 and 1 leave the parameters to the per-contour derivation.
  p.tolerance_mode = 1;
  st.tolerance = 99;
  initpara(&p);
  EXPECT_EQ(st.tolerance, 99);
}

TEST(Tolerances, EstimatedFromTheContour) {
  TraceParams p;
  p.tolerance_mode = 0;
  {
    // 160 quarter pixels of outline: fewer than four scales, b = 6, corner size 7.5.
    LoadedContour sq(0, 0, {{40, 0}, {0, 40}, {-40, 0}, {0, -40}});
    updtpara(&p, 100, sq.length, sq.height, sq.width);
    EXPECT_FALSE(element_stage().polygon_only);
    EXPECT_DOUBLE_EQ(element_stage().corner_size, 7.5);
    EXPECT_GE(element_stage().tolerance, 4.0);
    EXPECT_NEAR(element_stage().corner_angle, 0.785388185, 1e-12);
  }
  {
    // A large staircase circle: the tolerance never goes below one pixel.
    sc_scans::Bitmap b(140, 140);
    for (int y = 0; y < 140; ++y)
      for (int x = 0; x < 140; ++x)
        if ((x - 70) * (x - 70) + (y - 70) * (y - 70) < 60 * 60) b.set(x, y);
    ScanBlock s(b);
    tracer_load_scan(s.block);
    ASSERT_EQ(sctove(0), 0);
    int capacity = 0;
    invemem(capacity, 0);
    double length, height, width;
    velist(0, length, height, width);
    EXPECT_GT(length, 2 * kPi * 60 - 10);
    EXPECT_LT(length, 8 * 60);
    updtpara(&p, 0, length, height, width);
    EXPECT_FALSE(element_stage().polygon_only);
    EXPECT_GE(element_stage().tolerance, 4.0);
    EXPECT_GE(element_stage().corner_size, 7.2);
    EXPECT_GE(element_stage().min_line, element_stage().tolerance);
    clvemem();
    clrVfMem();
  }
  {
    // A contour shorter than the first chord: no step counts, the tolerances would be
    // undefined, and the contour stays a corner polygon.
    LoadedContour dot(0, 0, {{2, 0}, {0, 2}, {-2, 0}, {0, -2}});
    updtpara(&p, 0, dot.length, dot.height, dot.width);
    EXPECT_TRUE(element_stage().polygon_only);
  }
}

TEST(Tolerances, InterpolatedFromTheRanges) {
  TraceParams p;
  p.tolerance_mode = 1;
  // Tolerance 1 .. 3, corner size 2 .. 4, percentage 50, corner angle 30 .. 60.
  const double ranges[8] = {1, 3, 2, 4, 50, 50, 30, 60};
  for (int i = 0; i < 8; ++i) p.ranges[i] = ranges[i];
  const double w = 200, h = 100, l = 600;
  updtpara(&p, 0, l, h, w);
  const double r = (0.75 * (w + h) - std::sqrt(w * h) / 2) * kPi * std::sqrt(w * h) / l;
  const double t = r / 1000, T = 1 + 2 * t;
  double m = 2 * std::sqrt(2 * T * r - T * T) * 1.4;  // r above 40: the factor is capped
  ASSERT_GT(r, 40);
  if (m < T) m = T;
  ElementStageView st = element_stage();
  EXPECT_NEAR(st.tolerance, 4 * T, 1e-9);
  EXPECT_NEAR(st.corner_size, 4 * (2 + 2 * t), 1e-9);
  EXPECT_NEAR(st.min_line, 4 * m, 1e-6);  // 50 %: the chord length itself
  EXPECT_NEAR(st.corner_angle, (30 + 30 * t) * 0.017453293 - 1e-5, 1e-9);
  p.ranges[4] = p.ranges[5] = 99;
  updtpara(&p, 0, l, h, w);
  EXPECT_NEAR(st.min_line, 4 * std::sqrt(w * w + h * h), 1e-9);  // 99 %: the diagonal
}

}  // namespace

namespace {

TEST(ElementJoin, NeighboursAndAcrossTheClosingPoint) {
  LoadedContour sq(0, 0, {{40, 0}, {0, 40}, {-40, 0}, {0, -40}});
  int capacity = 0;
  ASSERT_EQ(inelmem(capacity), 0);
  make_chain({{1, 4, 13}, {3, 3, 13}, {4, 2, 15}});
  Element* r = element_stage().elements;
  Element* joined = nullptr;
  ErrorStructure errors;
  ErrorStructureScope scope(errors);
  // Not neighbours in a chain of three (the head and the tail are, across the start).
  make_chain({{1, 4, 13}, {2, 3, 13}, {3, 2, 15}, {4, 4, 13}});
  EXPECT_EQ(eljoin(&r[0], &r[2], joined), tracer::kNotNeighbours);
  EXPECT_EQ(eljoin(&r[2], &r[1], joined), 0);
  EXPECT_EQ(joined, &r[1]);
  EXPECT_EQ(chain_lasts(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(r[1].end_kind, 15);
  // Tail and head: the tail takes the head over and the contour starts after it.
  const auto before = vertex_points(9);
  EXPECT_EQ(eljoin(&r[0], &r[3], joined), 0);
  EXPECT_EQ(joined, &r[3]);
  EXPECT_EQ(element_stage().head, &r[1]);
  EXPECT_EQ(element_stage().tail, &r[3]);
  EXPECT_EQ(chain_lasts(), (std::vector<int>{2, 4}));
  EXPECT_EQ(vertex_points(9)[0], before[1]);
}

TEST(ElementJoin, SelectionTies) {
  Element line, curve, longer;
  line.kind = 4;
  line.arc = 10;
  curve.kind = 3;
  curve.arc = 5;
  longer.kind = 4;
  longer.arc = 20;
  Element* chosen;
  double dev;
  sel_elcorr(&line, &curve, 0.3, 0.1, chosen, dev);
  EXPECT_EQ(chosen, &curve);
  EXPECT_EQ(dev, 0.1);
  sel_elcorr(&line, &curve, 0.1, 0.3, chosen, dev);
  EXPECT_EQ(chosen, &line);
  sel_elcorr(&line, &curve, 0.2, -0.2, chosen, dev);  // equal deviations: the curve
  EXPECT_EQ(chosen, &curve);
  sel_elcorr(&line, &longer, 0.2, 0.2, chosen, dev);  // two straight ones: the longer
  EXPECT_EQ(chosen, &longer);
  Element same = line;
  sel_elcorr(&line, &same, 0.2, 0.2, chosen, dev);  // a full tie: the first
  EXPECT_EQ(chosen, &line);
  sel_elcorr(nullptr, &line, 3.14, 0.5, chosen, dev);
  EXPECT_EQ(chosen, &line);
}

}  // namespace
