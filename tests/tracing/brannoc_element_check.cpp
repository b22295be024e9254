// Element correction, element check and the chain after each step of calcqk.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "element_trace.h"
#include "scan_block.h"
#include "tracer.h"

namespace {
constexpr double kPi = 3.14159265358979;

struct Parameters {
  Parameters(double tolerance, double corner_size, double min_line = 24, double angle_deg = 45) {
    element_stage().tolerance = tolerance;
    element_stage().corner_size = corner_size;
    element_stage().min_line = min_line;
    element_stage().corner_angle = angle_deg * 0.017453293 - 1e-5;
  }
};

std::vector<std::pair<int, int>> circle_vectors(int r, int n) {
  std::vector<std::pair<int, int>> v;
  int px = r, py = 0;
  for (int i = 1; i <= n; ++i) {
    const int x = static_cast<int>(std::lround(r * std::cos(i * 2 * kPi / n)));
    const int y = static_cast<int>(std::lround(r * std::sin(i * 2 * kPi / n)));
    v.push_back({x - px, y - py});
    px = x;
    py = y;
  }
  return v;
}

// A chain laid over the loaded contour: (last vertex, kind) of each element.
void set_chain(const std::vector<std::pair<int, int>>& elements) {
  int capacity = 0;
  inelmem(capacity);
  ElementStageView st = element_stage();
  Element* previous = nullptr;
  int first = 1;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    Element& e = st.elements[i];
    e = Element();
    e.last = elements[i].first;
    e.kind = static_cast<std::int16_t>(elements[i].second);
    e.arc = Elen(first, e.last);
    e.previous = previous;
    if (previous) previous->next = &e;
    previous = &e;
    first = e.last + 1;
  }
  st.head = &st.elements[0];
  st.tail = previous;
}

// The chain after each step of calcqk, recorded by the step hook.
struct StepRecord {
  std::string step;
  int vertices;
  bool closed;
  std::vector<ElementDump> chain;
};
void record_step(const char* step, void* user) {
  auto* steps = static_cast<std::vector<StepRecord>*>(user);
  steps->push_back({step, element_stage().last, element_stage().closed, element_chain_dump()});
}

std::vector<StepRecord> trace_with_hook(const sc_scans::Bitmap& b, const TraceParams& p) {
  std::vector<StepRecord> steps;
  set_element_step_hook(record_step, &steps);
  TracedOutline out;
  testing::internal::CaptureStdout();
  EXPECT_EQ(trace_bitmap(b, p, out), 0);
  testing::internal::GetCapturedStdout();
  set_element_step_hook(nullptr, nullptr);
  return steps;
}

sc_scans::Bitmap disc(int size, double r) {
  sc_scans::Bitmap b(size, size);
  const double c = size / 2.0 + 0.13;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if ((x + 0.5 - c) * (x + 0.5 - c) + (y + 0.5 - c) * (y + 0.5 - c) < r * r) b.set(x, y);
  return b;
}

// After elfind the elements cover the vertices 1 to n in order without gaps and none
// ends beyond the last vertex; after every later step too. Scans of real glyphs and
// shapes, with the three parameter sets of the callers.
TEST(ElementChain, StepsCoverTheContourOnceWithEveryParameterSet) {
  std::vector<sc_scans::Bitmap> scans;
  for (const auto& g : sc_scans::render("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 600, "DOR4&", 4))
    scans.push_back(g.bitmap);
  scans.push_back(disc(200, 80));
  for (const TraceParams& p : {editor_params(), range_params(), fixed_params()}) {
    for (const auto& b : scans) {
      const auto steps = trace_with_hook(b, p);
      ASSERT_FALSE(steps.empty());
      for (const auto& s : steps) {
        ASSERT_FALSE(s.chain.empty()) << s.step;
        EXPECT_EQ(s.chain.front().first, 1) << s.step;
        EXPECT_EQ(s.chain.back().last, s.vertices) << s.step;
        for (std::size_t i = 0; i < s.chain.size(); ++i) {
          EXPECT_LE(s.chain[i].first, s.chain[i].last) << s.step;
          EXPECT_LE(s.chain[i].last, s.vertices) << s.step;
          if (i > 0) { EXPECT_EQ(s.chain[i].first, s.chain[i - 1].last + 1) << s.step; }
        }
        if (s.step == "elcheck" || s.step == "elshift") {
          for (const auto& e : s.chain) {
            EXPECT_TRUE(e.end_kind == 13 || e.end_kind == 14 || e.end_kind == 15) << s.step;
            EXPECT_TRUE(e.kind == 3 || e.kind == 4) << s.step << " kind " << e.kind;
          }
        }
      }
    }
  }
}

// A closed contour without corners ends as one curve element (the pieces that the line
// search left are joined by the check); its end gets the kind of a closed smooth curve
// (14) and it starts at vertex 0. Its QK contour starts with a start point and closes
// with a curve point on it, the points between are curve points, a few for a disc.
TEST(ElementChain, ClosedContourWithoutCornersIsOneSmoothCurve) {
  const auto steps = trace_with_hook(disc(200, 80), editor_params());
  ASSERT_EQ(steps.size(), 6u);
  const auto& checked = steps[3];
  EXPECT_EQ(checked.step, "elcheck");
  ASSERT_EQ(checked.chain.size(), 1u);
  EXPECT_EQ(checked.chain[0].end_kind, 14);
  EXPECT_EQ(checked.chain[0].start.vertex, 0);
  EXPECT_EQ(checked.chain[0].start.back, 0);
  EXPECT_EQ(checked.chain[0].end.vertex, checked.vertices);
  TracedOutline out;
  testing::internal::CaptureStdout();
  ASSERT_EQ(trace_bitmap(disc(200, 80), editor_params(), out), 0);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(out.size(), 1u);
  ASSERT_GE(out[0].size(), 5u);
  EXPECT_LE(out[0].size(), 20u);
  EXPECT_EQ(out[0][0].kind, 12);
  EXPECT_EQ(out[0].back().kind, 14);
  EXPECT_EQ(out[0].back().x, out[0][0].x);
  EXPECT_EQ(out[0].back().y, out[0][0].y);
  for (std::size_t i = 1; i < out[0].size(); ++i) EXPECT_EQ(out[0][i].kind, 14) << i;
}

// A closed contour of a long curve and a short element between its end and its start:
// the short element continues the start better, so it joins the head across the closing
// point; the contour then starts behind the old head, and the one element left is a
// curve ending at the last vertex.
TEST(ElementCorrection, TwoElementChainIsJoinedAcrossTheClosingPoint) {
  Parameters p(4, 60);
  auto v = circle_vectors(200, 64);
  {
    int x = 200, y = 0;
    std::vector<std::pair<int, int>> pts{{x, y}};
    for (const auto& d : circle_vectors(200, 64)) {
      x += d.first;
      y += d.second;
      pts.push_back({x, y});
    }
    pts[63] = {pts[0].first - (pts[1].first - pts[0].first), pts[0].second - (pts[1].second - pts[0].second)};
    for (int i = 1; i <= 64; ++i) v[i - 1] = {pts[i].first - pts[i - 1].first, pts[i].second - pts[i - 1].second};
  }
  LoadedContour c(200, 0, v);
  set_chain({{63, 3}, {64, 2}});
  const int k = element_stage().head->last;
  const int old_x = element_stage().vertices[k].x, old_y = element_stage().vertices[k].y;
  ASSERT_EQ(elcorr(), 0);
  ElementStageView st = element_stage();
  ASSERT_EQ(st.head, st.tail);
  EXPECT_EQ(st.head->kind, 3);
  EXPECT_EQ(st.head->last, 64);
  EXPECT_EQ(st.vertices[0].x, old_x);
  EXPECT_EQ(st.vertices[0].y, old_y);
  clelmem();
}

// Thirty short pieces of a circle: however many passes it takes (at most twenty joins
// each), no element shorter than the corner size is left and the chain still covers the
// contour once.
TEST(ElementCorrection, ManyShortElementsAreJoinedOverSeveralPasses) {
  Parameters p(10, 100);
  auto v = circle_vectors(400, 120);
  LoadedContour c(400, 0, v);
  std::vector<std::pair<int, int>> chain;
  for (int i = 1; i <= 30; ++i) chain.push_back({4 * i, 2});
  set_chain(chain);
  ASSERT_EQ(elcorr(), 0);
  int first = 1, count = 0;
  for (Element* e = element_stage().head; e; e = e->next, ++count) {
    EXPECT_GE(e->arc, 100 - 1e-9);
    EXPECT_EQ(std::fabs(e->arc - Elen(first, e->last)) < 1e-6, true);
    first = e->last + 1;
  }
  EXPECT_EQ(first, 121);
  EXPECT_LT(count, 30);
  clelmem();
}

// A straight piece between two corners is a line, however poorly a line fits it; the
// same piece next to a smooth junction is left to the fit.
TEST(ElementCheck, StraightElementBetweenCornersIsALine) {
  Parameters p(4, 16);
  // A zigzag run between two bends of a closed triangle-like contour.
  std::vector<std::pair<int, int>> v = {{200, 0}, {-100, 173}};
  for (int i = 0; i < 10; ++i) v.push_back({-10, i % 2 ? -13 : -21});
  int sx = 0, sy = 0;
  for (auto [a, b] : v) {
    sx += a;
    sy += b;
  }
  v.push_back({-sx, -sy});
  LoadedContour c(0, 0, v);
  set_chain({{1, 2}, {2, 2}, {static_cast<int>(v.size()), 2}});
  for (Element* e = element_stage().head; e; e = e->next) e->end_kind = 13;
  ASSERT_EQ(elcheck3(), 0);
  for (Element* e = element_stage().head; e; e = e->next) EXPECT_EQ(e->kind, 4);
  clelmem();
}

// Two lines turning by more than 90 degrees whose intersection lies far from the vertex:
// the corner point is the midpoint of the vertex's feet on the two lines; at a right
// angle it is the intersection.
TEST(ElementCheck, CornerBeyondNinetyDegreesIsTheMidpointOfTheFeet) {
  Parameters p(4, 16);
  struct Case {
    double turn_deg;
    bool midpoint;
  };
  for (const Case& k : {Case{150, true}, Case{90, false}}) {
    const double t = k.turn_deg * kPi / 180;
    // E runs along y = 0 to V = (100, 0); N leaves V turned by t, its line shifted by 20
    // sideways.
    const int nx = static_cast<int>(std::lround(60 * std::cos(t))), ny = static_cast<int>(std::lround(60 * std::sin(t)));
    LoadedContour c(0, 0, {{100, 0}, {nx, ny}});
    LineForm le{0, 0, 1};
    const double ux = std::cos(t), uy = std::sin(t);
    const double ox = 100 - 20 * uy, oy = 0 + 20 * ux;  // a point of N's shifted line
    LineForm ln;
    short cn;
    if (std::fabs(ux) < 1e-9) {
      ln = LineForm{ox, 0, static_cast<std::int16_t>(uy > 0 ? 2 : -2)};
    } else {
      ln.m = uy / ux;
      ln.b = oy - ln.m * ox;
      ln.code = static_cast<std::int16_t>(ux < 0 ? -1 : 1);
    }
    cn = ln.code;
    ContourPos e_end, n_start;
    double x, y, angle;
    elecut(1, 1, 2, 2, le, ln, 1, cn, e_end, n_start, x, y, angle);
    double mx, my;
    footmid(le, ln, 1, cn, 100, 0, mx, my);
    double sx = 0, sy = 0, a;
    short c1 = 1, c2 = cn;
    Schnit(sx, sy, c1, c2, le, ln, a);
    if (k.midpoint) {
      EXPECT_NEAR(x, mx, 1e-9) << k.turn_deg;
      EXPECT_NEAR(y, my, 1e-9) << k.turn_deg;
      EXPECT_GT(std::hypot(sx - x, sy - y), 10) << k.turn_deg;
    } else {
      EXPECT_NEAR(x, sx, 1e-9) << k.turn_deg;
      EXPECT_NEAR(y, sy, 1e-9) << k.turn_deg;
    }
    EXPECT_NEAR(angle, t, 1e-9);
  }
}

// The tangent of a run whose samples never give a clean parabola (no tolerance at all):
// the window is halved until it holds fewer than four distinct samples, and then the end
// segment's own line is taken.
TEST(ElementCheck, TangentFitStopsWhenTheWindowRunsOutOfSamples) {
  Parameters p(0, 40);
  std::vector<std::pair<int, int>> v;
  for (int i = 0; i < 12; ++i) v.push_back({6, i % 2 ? 3 : -3});
  LoadedContour c(0, 0, v);
  for (short mode : {1, 2}) {
    short code;
    LineForm line;
    double variance = -1;
    ASSERT_EQ(tanfit(1, 12, Elen(1, 12), mode, code, line, variance), 0);
    const int end = mode == 1 ? 12 : 1;
    short ecode;
    LineForm eline;
    double mse;
    gerfit(end, end, ecode, eline, mse);
    EXPECT_EQ(code, ecode) << mode;
    EXPECT_NEAR(line.m, eline.m, 1e-12) << mode;
    EXPECT_NEAR(line.b, eline.b, 1e-12) << mode;
    EXPECT_GE(variance, 0) << mode;
  }
  // With a tolerance the same run gets a fitted tangent in the contour's direction.
  element_stage().tolerance = 8;
  short code;
  LineForm line;
  double variance;
  tanfit(1, 12, Elen(1, 12), 1, code, line, variance);
  EXPECT_EQ(code, 1);
  EXPECT_LT(std::fabs(line.m), 0.6);
}

// The tangent point sits on the line a fifth of its length from the curve at most:
// 1.5 corner sizes in when that is shorter.
TEST(ElementCheck, TangentPointPlacement) {
  Parameters p(4, 10);
  LoadedContour c(0, 0, {{200, 0}});
  LineForm l{0, 0, 1};
  struct Case {
    short mode;
    double turn;
    double x;
  };
  for (const Case& k : {Case{1, 0.1, 15}, Case{2, 0.1, 185}, Case{1, 0.5, 5}}) {
    double x, y;
    tanpos(1, 1, k.mode, k.turn, 1, l, x, y);
    EXPECT_NEAR(x, k.x, 1e-9) << k.mode << " " << k.turn;
    EXPECT_NEAR(y, 0, 1e-9);
  }
  element_stage().corner_size = 100;
  double x, y;
  tanpos(1, 1, 1, 0.1, 1, l, x, y);
  EXPECT_NEAR(x, 40, 1e-9);  // a fifth of 200
}
}  // namespace

namespace {
// The points of the list after eltoqk: (kind, x, y).
std::vector<std::array<double, 3>> listed_points() {
  short* kinds = nullptr;
  double* points = nullptr;
  int count = 0;
  que_coknot(kinds, points, count);
  std::vector<std::array<double, 3>> out;
  for (int i = 0; i < count; ++i) out.push_back({static_cast<double>(kinds[i]), points[2 * i], points[2 * i + 1]});
  return out;
}

// A closed square of four line elements: the start point on the last corner, one point
// an element, the outline closed on its start.
TEST(ElementToQK, LinesGiveOnePointAnElementAndCloseOnTheStart) {
  Parameters p(4, 16);
  LoadedContour c(0, 0, {{400, 0}, {0, 400}, {-400, 0}, {0, -400}});
  set_chain({{1, 4}, {2, 4}, {3, 4}, {4, 4}});
  const double corners[4][2] = {{400, 0}, {400, 400}, {0, 400}, {0, 0}};
  int i = 0;
  for (Element* e = element_stage().head; e; e = e->next, ++i) {
    e->end_kind = 13;
    e->end_x = corners[i][0];
    e->end_y = corners[i][1];
    e->start = ContourPos{i, 0};
    e->end = ContourPos{i + 1, 0};
  }
  ASSERT_EQ(ini_coknot(), 0);
  ASSERT_EQ(eltoqk(1.0), 0);
  const auto pts = listed_points();
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_EQ(pts[0][0], 12);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(pts[k][0], 13);
    EXPECT_EQ(pts[k][1], corners[k - 1][0]);
    EXPECT_EQ(pts[k][2], corners[k - 1][1]);
  }
  EXPECT_EQ(pts[0][1], pts[4][1]);
  EXPECT_EQ(pts[0][2], pts[4][2]);
  fin_coknot();
  clelmem();
}

// Two elements ending on the same corner point: the second is skipped with the German
// line and the assembly goes on; no other point is lost.
TEST(ElementToQK, RepeatedCornerPointIsSkippedAndTheAssemblyGoesOn) {
  Parameters p(4, 16);
  LoadedContour c(0, 0, {{400, 0}, {0, 400}, {0, 2}, {-400, -2}, {0, -400}});
  set_chain({{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}});
  const double ends[5][2] = {{400, 0}, {400, 400}, {400, 400}, {0, 400}, {0, 0}};
  int i = 0;
  for (Element* e = element_stage().head; e; e = e->next, ++i) {
    e->end_kind = 13;
    e->end_x = ends[i][0];
    e->end_y = ends[i][1];
    e->start = ContourPos{i, 0};
    e->end = ContourPos{i + 1, 0};
  }
  ASSERT_EQ(ini_coknot(), 0);
  testing::internal::CaptureStdout();
  ASSERT_EQ(eltoqk(1.0), 0);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("doppelter Eckpunkt !! \n"), std::string::npos);
  const auto pts = listed_points();
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_EQ(pts[1][1], 400);
  EXPECT_EQ(pts[1][2], 0);
  EXPECT_EQ(pts[2][1], 400);
  EXPECT_EQ(pts[2][2], 400);
  EXPECT_EQ(pts[3][1], 0);
  EXPECT_EQ(pts[3][2], 400);
  fin_coknot();
  clelmem();
}

// A tangent end on the last element of a closed contour moves the first element's
// contour positions on by the index of the last element's last vertex.
TEST(ElementToQK, TangentEndOfTheTailMovesTheHeadsPositions) {
  Parameters p(4, 16);
  LoadedContour c(0, 0, {{400, 0}, {0, 400}, {-400, 0}, {0, -400}});
  set_chain({{2, 4}, {4, 3}});
  Element* head = element_stage().head;
  Element* tail = element_stage().tail;
  head->end_kind = 15;
  head->end_x = 400;
  head->end_y = 300;
  head->start = ContourPos{0, 100};
  head->end = ContourPos{2, 100};
  tail->end_kind = 15;
  tail->end_x = 100;
  tail->end_y = 0;
  tail->start = ContourPos{2, 100};
  tail->end = ContourPos{4, 0};
  ASSERT_EQ(ini_coknot(), 0);
  ASSERT_EQ(eltoqk(1.0), 0);
  EXPECT_EQ(head->start.vertex, 4);
  EXPECT_EQ(head->end.vertex, 6);
  // The start point, the tangent point ending the line, the curve points of the tail and
  // its tangent point closing the contour.
  const auto pts = listed_points();
  ASSERT_GE(pts.size(), 4u);
  EXPECT_EQ(pts[0][0], 12);
  EXPECT_EQ(pts[1][0], 15);
  for (std::size_t i = 2; i + 1 < pts.size(); ++i) EXPECT_EQ(pts[i][0], 14) << i;
  EXPECT_EQ(pts.back()[0], 15);
  fin_coknot();
  clelmem();
  fin_cusetp();
}
}  // namespace
