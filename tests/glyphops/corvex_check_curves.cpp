// The checks that reshape curves (extreme points, curve point distribution) and the
// extreme-point step of Corvex_ImproveQKPoints: a glyph, a check and the tolerances in;
// the messages and the corrected points out. Report only says nothing and changes nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "corvex_checks.h"

using namespace checks_test;

namespace {

// Curve points on a circle around the origin at the given angles (degrees), rounded;
// the first is the start point, the closing point repeats it as a curve point.
std::vector<P> ring(const std::vector<float>& degrees, float radius) {
  std::vector<P> c;
  for (std::size_t i = 0; i < degrees.size(); ++i) {
    const float a = degrees[i] * 3.14159265f / 180.0f;
    c.push_back({std::round(radius * std::cos(a)), std::round(radius * std::sin(a)),
                 static_cast<short>(i == 0 ? 12 : 14)});
  }
  c.push_back({c[0].x, c[0].y, 14});
  return c;
}

struct CurveCase {
  const char* name;
  std::vector<std::vector<P>> glyph;
  int flag;
  std::vector<float> tolerances;
  std::vector<std::string> corrected;  // messages when correcting
  std::vector<P> after;                // the points after correcting
};

bool same_points(const std::vector<P>& a, const std::vector<P>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].kind != b[i].kind) return false;
  return true;
}

std::string text(const std::vector<P>& pts) {
  std::string s;
  for (const P& p : pts)
    s += "{" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) +
         ", " + std::to_string(p.kind) + "} ";
  return s;
}

const std::vector<P> kArch = {{-100, -100, 12}, {100, -100, 13}, {100, 0, 13}, {77, 64, 14},
                              {-34, 94, 14},    {-100, 0, 13},   {-100, -100, 13}};
const std::vector<P> kSquare = polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
const std::vector<P> kShallow = {{0, 0, 12},     {400, 0, 13},   {400, 100, 13}, {300, 110, 14},
                                 {200, 115, 14}, {0, 100, 13},   {0, 0, 13}};
const char* const kDistributed = "redistributed curve points if any";

std::vector<float> every(float first, float step, int count) {
  std::vector<float> v;
  for (int i = 0; i < count; ++i) v.push_back(first + step * static_cast<float>(i));
  return v;
}

// Corner points under a half circle of 17 curve points, 10 degrees apart.
std::vector<P> arch() {
  std::vector<P> c = {{-300, -300, 12}, {300, -300, 13}, {300, 0, 13}};
  for (int a = 10; a < 180; a += 10) {
    const float r = static_cast<float>(a) * 3.14159265f / 180.0f;
    c.push_back({std::round(300 * std::cos(r)), std::round(300 * std::sin(r)), 14});
  }
  c.push_back({-300, 0, 13});
  c.push_back({-300, -300, 13});
  return c;
}

std::vector<CurveCase> curve_cases() {
  const std::vector<float> tol30 = {0, 30, 3, 1, 10, 1}, tol10 = {0, 10, 3, 1, 10, 1};
  const char* kExtreme = "improved extreme points if possible";
  return {
      // Every extreme lies half-way along its chord: a curve point is inserted there.
      {"extremes half-way", {ring({45, 135, 225, 315}, 100)}, 12, tol30, {kExtreme},
       {{71, 71, 12}, {0, 100, 14}, {-71, 71, 14}, {-100, -1, 14}, {-71, -71, 14},
        {0, -99, 14}, {71, -71, 14}, {100, 0, 14}, {71, 71, 14}}},
      // An extreme at about 20 percent of a chord moves the curve point next to it with
      // tolerance 30; the whole-contour section still inserts at its two ends.
      {"extremes near a point, tolerance 30", {ring({70, 160, 250, 340}, 100)}, 12, tol30,
       {kExtreme},
       {{34, 94, 12}, {4, 100, 14}, {-100, -1, 14}, {-3, -99, 14}, {94, -34, 14},
        {100, 0, 14}, {34, 94, 14}}},
      // With tolerance 10 the same extremes are inserted.
      {"extremes near a point, tolerance 10", {ring({70, 160, 250, 340}, 100)}, 12, tol10,
       {kExtreme},
       {{34, 94, 12}, {0, 100, 14}, {-94, 34, 14}, {-100, -1, 14}, {-34, -94, 14},
        {-2, -99, 14}, {94, -34, 14}, {100, 0, 14}, {34, 94, 14}}},
      // A curve between corner points: the top of the arch is inserted.
      {"arch between corners", {kArch}, 12, tol30, {kExtreme},
       {{-100, -100, 12}, {100, -100, 13}, {100, 0, 13}, {77, 64, 14}, {5, 105, 14},
        {-34, 94, 14}, {-100, 0, 13}, {-100, -100, 13}}},
      // Straight lines only: nothing to do, the message still comes.
      {"no curves", {kSquare}, 12, tol30, {kExtreme}, kSquare},
      // 24 curve points 15 degrees apart become 12 points 30 degrees apart, with the
      // horizontal and vertical directions among them.
      {"circle of 24 points", {ring(every(10, 15, 24), 300)}, 9, tol30, {kDistributed},
       {{295, 52, 12},    {239, 181, 14},   {135, 268, 14},  {-1, 300, 14},  {-151, 260, 14},
        {-260, 150, 14},  {-300, -1, 14},   {-260, -151, 14}, {-150, -260, 14}, {1, -300, 14},
        {151, -260, 14},  {260, -151, 14},  {300, -2, 14},   {295, 52, 14}}},
      // The corner points at both ends of the arch stay; the new points lie between.
      {"arch of 17 points", {arch()}, 9, tol30, {kDistributed},
       {{-300, -300, 12}, {300, -300, 13}, {300, 0, 13},  {295, 52, 14},  {242, 177, 14},
        {135, 268, 14},   {0, 300, 14},    {-137, 267, 14}, {-242, 177, 14}, {-295, 52, 14},
        {-300, 0, 13},    {-300, -300, 13}}},
      // Two curve points between corners that hardly turn: left alone.
      {"shallow curve", {kShallow}, 9, tol30, {kDistributed}, kShallow},
      // A run of more than 100 points is left alone.
      {"run of 121 points", {ring(every(0, 3, 120), 3000)}, 9, tol30, {kDistributed},
       ring(every(0, 3, 120), 3000)},
  };
}

void run_case(const CurveCase& c) {
  SCOPED_TRACE(c.name);
  QKCharData g;
  real_glyphs::to_char_data(make(c.glyph), g);
  const std::string before = snapshot(g);
  Marks m;
  run(g, c.flag, 0, m, c.tolerances);
  EXPECT_TRUE(messages().empty()) << "report only spoke";
  EXPECT_EQ(m.count, 0);
  EXPECT_EQ(snapshot(g), before) << "report only changed the glyph";

  Marks m2;
  run(g, c.flag, 1, m2, c.tolerances);
  EXPECT_EQ(messages(), c.corrected);
  EXPECT_EQ(m2.count, 0);
  EXPECT_TRUE(same_points(points(g), c.after)) << text(points(g));
  const std::string once = snapshot(g);
  Marks m3;
  run(g, c.flag, 1, m3, c.tolerances);
  EXPECT_EQ(snapshot(g), once) << "second correction changed the glyph";
}

}  // namespace

TEST(QKCurveChecks, CaseTable) {
  for (const CurveCase& c : curve_cases()) run_case(c);
}

TEST(QKCurveChecks, ExtremePointsStopAtTheRoomOfTheArrays) {
  // Insertions are refused once the arrays are full: the dispatcher is given exactly the
  // points the glyph has, so nothing can be inserted and nothing is written past them.
  std::vector<P> c = ring({45, 135, 225, 315}, 100);
  std::vector<short> k;
  std::vector<float> x, y;
  for (const P& p : c) {
    k.push_back(p.kind);
    x.push_back(p.x);
    y.push_back(p.y);
  }
  int n = static_cast<int>(k.size()), status = 0;
  std::vector<std::int16_t> area(8), labels(n);
  for (int i = 0; i < n; ++i) labels[i] = static_cast<std::int16_t>(i + 1);
  fkhqk_(k.data(), x.data(), y.data(), n, area.data(), 8, status);
  ASSERT_EQ(status, 0);
  Marks m;
  imqk1xx_(101, n, k.data(), x.data(), y.data(), n, area.data(), 8, labels.data(), 30, 0, 3, 1,
           m.x, m.y, m.code, 1000, m.count, 1, 14, 0);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(m.count, 0);
}

TEST(QKCurveChecks, ImproveQKPointsPlacesExtremePoints) {
  // A one-point contour is removed and the extremes are placed with tolerance 30; the
  // start point then moves on to the first extreme, as a second call would have it, and
  // a second call changes nothing.
  std::vector<P> c = ring({45, 135, 225, 315}, 100);
  QKCharData g;
  real_glyphs::to_char_data(make({c, {{500, 500, 12}}}), g);
  Corvex_ImproveQKPoints(&g);
  EXPECT_EQ(g.m_nContours, 1);
  const std::vector<P> want = {{0, 100, 12},  {-71, 71, 14}, {-100, -1, 14},
                               {-71, -71, 14}, {0, -99, 14},  {71, -71, 14},
                               {100, 0, 14},  {71, 71, 14},  {0, 100, 14}};
  EXPECT_TRUE(same_points(points(g), want)) << text(points(g));
  Corvex_ImproveQKPoints(&g);
  EXPECT_TRUE(same_points(points(g), want)) << text(points(g));
}

TEST(QKCurveChecks, TargetAngles) {
  constexpr float kDeg = 3.14159265f / 180.0f;
  struct Case {
    float start, end;
    int direction;
    std::vector<float> want;  // degrees
  };
  const std::vector<Case> cases = {
      {0, 90, 1, {0, 30, 60, 90}},
      {0, 100, 1, {0, 30, 60, 90, 100}},
      {90, 0, -1, {90, 60, 30, 0}},
      {-20, 20, 1, {-20, 0, 20}},            // through the horizontal direction
      {170, -170, 1, {170, 180, -170}},      // across the fold at 180 degrees
      {10, 10.5f, 1, {10, 10.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.end));
    float list[100];
    int count = 0;
    target_angles_(c.start * kDeg, c.end * kDeg, c.direction, list, count, 100);
    ASSERT_EQ(count, static_cast<int>(c.want.size()));
    for (int i = 0; i < count; ++i) {
      float d;
      angle_difference_(list[i], c.want[i] * kDeg, d);
      EXPECT_NEAR(d, 0.0f, 1e-4f) << i;
    }
  }
  // The list never grows past its room.
  float small[3];
  int count = 0;
  target_angles_(0, 3.0f, 1, small, count, 3);
  EXPECT_EQ(count, 3);
}

TEST(QKCurveChecks, AngleDifference) {
  float d;
  angle_difference_(3.0f, -3.0f, d);
  EXPECT_NEAR(d, 6.0f - 6.28318f, 1e-5f);
  angle_difference_(-3.0f, 3.0f, d);
  EXPECT_NEAR(d, 6.28318f - 6.0f, 1e-5f);
  angle_difference_(1.0f, 0.25f, d);
  EXPECT_FLOAT_EQ(d, 0.75f);
}

TEST(QKCurveChecks, EveryCheckOnOddOutlines) {
  // Random contours of every kind, points on top of each other, tiny and huge
  // coordinates: every check corrects without a fault the sanitizers see, and the
  // glyph's header stays consistent with its points.
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) & 0x7fff);
  };
  float tol[6] = {0, 30, 3, 1, 10, 1};
  int all[20];
  for (int& f : all) f = 1;
  for (int glyph = 0; glyph < 300; ++glyph) {
    std::vector<std::vector<P>> contours;
    const int count = 1 + next() % 4;
    const float scale = glyph % 3 == 0 ? 2.0f : (glyph % 3 == 1 ? 200.0f : 20000.0f);
    for (int c = 0; c < count; ++c) {
      std::vector<P> pts;
      const int n = 1 + next() % 30;
      for (int i = 0; i < n; ++i) {
        const short kind = i == 0 ? 12 : static_cast<short>(13 + next() % 3);
        pts.push_back({std::round(scale * static_cast<float>(next() % 200 - 100) / 100.0f),
                       std::round(scale * static_cast<float>(next() % 200 - 100) / 100.0f), kind});
        if (next() % 5 == 0 && i > 0) pts.push_back({pts.back().x, pts.back().y, 14});
      }
      if (next() % 4 != 0) pts.push_back({pts[0].x, pts[0].y, static_cast<short>(13 + next() % 2)});
      contours.push_back(pts);
    }
    QKCharData g;
    real_glyphs::to_char_data(make(contours), g);
    Marks m;
    messages().clear();
    Corvex_ImproveBEPoints1(&g, tol, all, m.x, m.y, m.code, &m.count, 1, record);
    EXPECT_LE(m.count, 1000);
    const auto pts = points(g);
    int starts = 0;
    for (const P& p : pts) starts += p.kind == 12;
    EXPECT_EQ(g.m_nContours, starts) << "glyph " << glyph;
  }
}

namespace {
std::vector<P> corrected(const std::vector<std::vector<P>>& glyph, const std::vector<std::vector<int>>& runs) {
  QKCharData g;
  real_glyphs::to_char_data(make(glyph), g);
  float tol[6] = {0, 30, 3, 1, 10, 1};
  for (const auto& run_flags : runs) {
    int flags[20] = {};
    for (int f : run_flags) flags[f] = 1;
    Marks m;
    Corvex_ImproveBEPoints1(&g, tol, flags, m.x, m.y, m.code, &m.count, 1, nullptr);
  }
  return points(g);
}
}  // namespace

TEST(QKCurveChecks, CorrectionsDoNotDependOnTheOrderOfChecks) {
  // A clockwise outline: redistributing and then turning it gives the points that
  // turning and then redistributing gives; the same for the start point.
  std::vector<float> down;
  for (int i = 0; i < 24; ++i) down.push_back(100.0f - 15.0f * static_cast<float>(i));
  const std::vector<std::vector<P>> clockwise = {ring(down, 300)};
  struct Case {
    const char* name;
    std::vector<std::vector<int>> together, one_by_one;
  };
  const std::vector<Case> cases = {
      {"distribution and sense", {{9, 19}}, {{19}, {9}}},
      {"start point and sense", {{17, 19}}, {{19}, {17}}},
      {"extreme points and sense", {{12, 19}}, {{19}, {12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto a = corrected(clockwise, c.together), b = corrected(clockwise, c.one_by_one);
    EXPECT_TRUE(same_points(a, b)) << text(a) << "\n" << text(b);
    EXPECT_TRUE(same_points(corrected({a}, c.together), a)) << "second correction changed it";
  }
}

TEST(QKCurveChecks, AllChecksAtOnceSettle) {
  // DejaVu Sans "uni023A" (A with stroke): the narrow-point merge of (18, 0) and
  // (16, 0), which runs after the aligned-line check, leaves (100, -70), (17, 1), (-3, 18)
  // on one line, work for the aligned-line check that one run of the checks does not
  // do. After one correction with every check a second one changes nothing, and the
  // messages of the first run come once.
  const float pts[] = {586, 1493, 815, 1493, 949, 1142, 1302, 1559, 1404, 1470, 1004, 997,
                       1384, 0, 1174, 0, 1038, 383, 484, 383, 279, 142, 229, 0, 159, 0,
                       100, -70, 18, 0, 16, 0, 17, 1, -3, 18, 44, 74, 586, 1493};
  std::vector<P> outline;
  for (std::size_t i = 0; i + 1 < std::size(pts); i += 2)
    outline.push_back({pts[i], pts[i + 1], static_cast<short>(i == 0 ? 12 : 13)});
  const std::vector<P> hole = polygon({{700, 1294}, {426, 551}, {448, 551}, {815, 984}});
  const std::vector<P> bar = polygon({{626, 551}, {975, 551}, {869, 838}});
  QKCharData g;
  real_glyphs::to_char_data(make({outline, hole, bar}), g);
  float tol[6] = {0, 30, 3, 1, 10, 1};
  int all[20];
  for (int& f : all) f = 1;
  Marks m;
  messages().clear();
  Corvex_ImproveBEPoints1(&g, tol, all, m.x, m.y, m.code, &m.count, 1, record);
  int extreme = 0;
  for (const auto& s : messages()) extreme += s == "improved extreme points if possible";
  EXPECT_EQ(extreme, 1);
  const std::string once = snapshot(g);
  Marks m2;
  Corvex_ImproveBEPoints1(&g, tol, all, m2.x, m2.y, m2.code, &m2.count, 1, record);
  EXPECT_EQ(snapshot(g), once) << "second correction changed the glyph";
}
