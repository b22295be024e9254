// BE outlines to QK special points: anchor labels, curve points, the preparation of the
// full conversion and the sense of rotation of the result.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "be_special_points.h"
#include "char_geometry.h"
#include "outline_toolbox.h"

namespace {

constexpr float kDeg = 0.0174532925f;

struct Pt {
  short k;
  float x, y;
};

struct Outline {
  std::vector<short> k;
  std::vector<float> x, y;
  std::vector<std::int16_t> area;
  int n = 0;
  Outline(const std::vector<Pt>& pts, int room = 200) : k(room), x(room), y(room), area(64, 0) {
    n = static_cast<int>(pts.size());
    for (int i = 0; i < n; ++i) {
      k[i] = pts[i].k;
      x[i] = pts[i].x;
      y[i] = pts[i].y;
    }
    headers();
  }
  void headers() {
    int status = 0;
    const int cap = static_cast<int>(area.size());
    fkhqk_(k.data(), x.data(), y.data(), n, area.data(), cap, status);
    EXPECT_EQ(status, 0);
  }
};

struct Qk {
  std::vector<short> k;
  std::vector<float> x, y;
  int count = 0, status = -1;
  explicit Qk(int room = 200) : k(room), x(room), y(room) {}
  std::vector<short> kinds() const { return {k.begin(), k.begin() + count}; }
};

// Signed area of points first .. last (1-based) of a list.
float signed_area(const float* x, const float* y, int first, int last) {
  double a = 0;
  for (int i = first; i < last; ++i)
    a += static_cast<double>(x[i - 1]) * y[i] - static_cast<double>(x[i]) * y[i - 1];
  return static_cast<float>(a / 2);
}

// Two Bezier sections joined at A = (100, 0) turning by `turn` radians, then a run end B
// where a straight segment begins, then straight sides back to the start.
std::vector<Pt> joined(float turn) {
  return {{12, 0, 0},
          {14, 50, -20},
          {14, 90, 0},
          {15, 100, 0},
          {14, 100 + 10 * std::cos(turn), 10 * std::sin(turn)},
          {14, 150, 50},
          {15, 200, 50},
          {13, 300, 50},
          {13, 300, 200},
          {13, 0, 200},
          {13, 0, 0}};
}

std::vector<float> header(int n, float advance, float lsb) {
  std::vector<float> h(17, 0);
  h[2] = 3;  // k
  h[7] = static_cast<float>(n);
  h[8] = advance;
  h[9] = lsb;
  return h;
}

}  // namespace

TEST(CorvexBeSpecialPoints, StraightContourIsAllCorners) {
  Outline be({{12, 0, 0}, {13, 100, 0}, {13, 100, 100}, {13, 0, 100}, {13, 0, 0}});
  Qk qk;
  const float scale = 2;
  special_points_(be.area.data(), scale, be.k.data(), be.x.data(), be.y.data(), qk.k.data(),
                  qk.x.data(), qk.y.data(), 200, qk.count, qk.status);
  EXPECT_EQ(qk.status, 0);
  EXPECT_EQ(qk.kinds(), (std::vector<short>{12, 13, 13, 13, 13}));
  EXPECT_FLOAT_EQ(qk.x[1], 200);  // scaled
}

TEST(CorvexBeSpecialPoints, AnchorKindsByTheTurningAngle) {
  struct Case {
    float turn;
    short a;
  };
  for (const Case& c : {Case{5 * kDeg, 14}, Case{20 * kDeg, 13}}) {
    Outline be(joined(c.turn));
    Qk qk;
    const float scale = 1;
    special_points_(be.area.data(), scale, be.k.data(), be.x.data(), be.y.data(), qk.k.data(),
                    qk.x.data(), qk.y.data(), 200, qk.count, qk.status);
    ASSERT_EQ(qk.count, 11);
    // The anchor between two sections: curve point or corner; B between a section and a
    // straight segment: a tangent point.
    EXPECT_EQ(qk.kinds(), (std::vector<short>{12, 14, 14, c.a, 14, 14, 15, 13, 13, 13, 13}))
        << c.turn;
    // Curve points at a third and two thirds of each section.
    float px = 0, py = 0;
    bezier_point_(be.x.data(), be.y.data(), 1, 1.0f / 3, px, py);
    EXPECT_NEAR(qk.x[1], px, 1e-3f);
    EXPECT_NEAR(qk.y[1], py, 1e-3f);
  }
}

TEST(CorvexBeSpecialPoints, OutputFullStopsAtTheCapacity) {
  Outline be(joined(5 * kDeg));
  Qk qk;
  const float scale = 1;
  special_points_(be.area.data(), scale, be.k.data(), be.x.data(), be.y.data(), qk.k.data(),
                  qk.x.data(), qk.y.data(), 10, qk.count, qk.status);
  EXPECT_EQ(qk.status, 17);
  EXPECT_EQ(qk.count, 10);
  EXPECT_EQ(qk.k[10], 0);  // nothing written beyond the capacity
}

TEST(CorvexBeSpecialPoints, InflectionSplitsAndStraightening) {
  {
    // Controls 30 units off the chord: split at the inflection (t near 0.543).
    Outline be({{12, 0, 0}, {14, 10, 30}, {14, 30, -30}, {13, 30, 0}});
    int status = 0;
    split_at_inflections_(be.n, be.k.data(), be.x.data(), be.y.data(), 200, 3.0f, status);
    ASSERT_EQ(be.n, 7);
    EXPECT_EQ(be.k[3], 13);
    const float xs[4] = {0, 10, 30, 30}, ys[4] = {0, 30, -30, 0};
    float px = 0, py = 0;
    bezier_point_(xs, ys, 1, 0.543f, px, py);
    EXPECT_NEAR(be.x[3], px, 0.5f);
    EXPECT_NEAR(be.y[3], py, 0.5f);
    EXPECT_FLOAT_EQ(be.x[6], 30);
    // No room for the split: status 1 and the section stays.
    Outline full({{12, 0, 0}, {14, 10, 30}, {14, 30, -30}, {13, 30, 0}});
    split_at_inflections_(full.n, full.k.data(), full.x.data(), full.y.data(), 6, 3.0f, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(full.n, 4);
  }
  {
    // The same shape 1.5 units off the chord: a straight line.
    Outline be({{12, 0, 0}, {14, 0.5f, 1.5f}, {14, 1.5f, -1.5f}, {13, 1.5f, 0}});
    int status = 0;
    split_at_inflections_(be.n, be.k.data(), be.x.data(), be.y.data(), 200, 3.0f, status);
    EXPECT_EQ(be.n, 2);
    EXPECT_EQ(be.k[1], 13);
  }
  {
    // A C-shaped section 2 units off its chord has no inflection and stays.
    Outline be({{12, 0, 0}, {14, 10, 2}, {14, 20, 2}, {13, 30, 0}});
    int status = 0;
    split_at_inflections_(be.n, be.k.data(), be.x.data(), be.y.data(), 200, 3.0f, status);
    EXPECT_EQ(be.n, 4);
  }
}

TEST(CorvexBeSpecialPoints, CurvePointsByLength) {
  // A section of length 1000 with evenly spaced controls (x = 1000 t).
  Outline be({{12, 0, 0},
              {14, 1000.0f / 3, 0},
              {14, 2000.0f / 3, 0},
              {13, 1000, 0},
              {13, 1000, 100},
              {13, 0, 0}});
  Qk qk;
  std::vector<float> h = header(be.n, 1000, 0);
  float scale = 5;
  const std::vector<short> kinds_before(be.k.begin(), be.k.begin() + be.n);
  specbeqk2_(h.data(), be.area.data(), 64, scale, be.k.data(), be.x.data(), be.y.data(),
             qk.k.data(), qk.x.data(), qk.y.data(), 200, qk.status);
  EXPECT_EQ(qk.status, 0);
  EXPECT_FLOAT_EQ(scale, 1.0f);  // set in the caller's variable
  ASSERT_FLOAT_EQ(h[7], 8);
  qk.count = 8;
  EXPECT_EQ(qk.kinds(), (std::vector<short>{12, 14, 14, 14, 14, 13, 13, 13}));
  const float want[4] = {20, 340, 660, 980};
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(qk.x[1 + j], want[j], 0.05f);
  // The area now describes the QK points; the BE input is unchanged.
  int sense, level, first, last, st;
  qk4poi_(be.area.data(), 1, sense, level, first, last, st);
  EXPECT_EQ(last, 8);
  EXPECT_EQ(std::vector<short>(be.k.begin(), be.k.begin() + be.n), kinds_before);
}

TEST(CorvexBeSpecialPoints, ResultRunsCounterClockwiseOutsideAndClockwiseInside) {
  // Outer square and counter both clockwise in the input.
  const std::vector<Pt> pts = {{12, 50, 0},  {13, 50, 300},  {13, 350, 300}, {13, 350, 0},
                               {13, 50, 0},  {12, 100, 100}, {13, 100, 200}, {13, 200, 200},
                               {13, 200, 100}, {13, 100, 100}};
  for (int variant = 0; variant < 2; ++variant) {
    Outline be(pts);
    Qk qk;
    std::vector<float> h = header(be.n, 500, 20);
    float scale = 1;
    if (variant == 0)
      specbeqk_(h.data(), be.area.data(), 64, scale, be.k.data(), be.x.data(), be.y.data(),
                qk.k.data(), qk.x.data(), qk.y.data(), 200, qk.status);
    else
      specbeqk2_(h.data(), be.area.data(), 64, scale, be.k.data(), be.x.data(), be.y.data(),
                 qk.k.data(), qk.x.data(), qk.y.data(), 200, qk.status);
    ASSERT_EQ(qk.status, 0);
    EXPECT_GT(signed_area(qk.x.data(), qk.y.data(), 1, 5), 0) << variant;
    EXPECT_LT(signed_area(qk.x.data(), qk.y.data(), 6, 10), 0) << variant;
    EXPECT_EQ(qk.k[0], 12);
    EXPECT_EQ(qk.k[5], 12);
    // The sense words of the area agree.
    int sense, level, first, last, st;
    qk4poi_(be.area.data(), 1, sense, level, first, last, st);
    EXPECT_EQ(sense, 1);
    EXPECT_EQ(level, 0);
    qk4poi_(be.area.data(), 2, sense, level, first, last, st);
    EXPECT_EQ(sense, -1);
    EXPECT_EQ(level, 1);
    if (variant == 0) {
      // Smallest x moved to 0, left side bearing grown by the former smallest x.
      float lo = 1e9f;
      for (int i = 0; i < 10; ++i) lo = std::fmin(lo, qk.x[i]);
      EXPECT_FLOAT_EQ(lo, 0);
      EXPECT_FLOAT_EQ(h[9], 70);
      EXPECT_FLOAT_EQ(h[10], 300);          // width
      EXPECT_FLOAT_EQ(h[11], 500 - 70 - 300);  // right side bearing
      EXPECT_FLOAT_EQ(h[7], 10);
    }
  }
}

TEST(CorvexBeSpecialPoints, FullConversionInsertsExtremaAndSplitsInflections) {
  // One S-section (split at its inflection) closed by a line, and a bulge whose x extreme
  // lies inside it (a new anchor there).
  Outline be({{12, 0, 0}, {14, 10, 30}, {14, 30, -30}, {13, 30, 0}, {14, 60, 0},
              {14, 60, 100}, {13, 30, 100}, {13, 0, 0}});
  Qk qk;
  std::vector<float> h = header(be.n, 100, 0);
  const float scale = 1;
  specbeqk_(h.data(), be.area.data(), 64, scale, be.k.data(), be.x.data(), be.y.data(),
            qk.k.data(), qk.x.data(), qk.y.data(), 200, qk.status);
  ASSERT_EQ(qk.status, 0);
  const int n = static_cast<int>(h[7]);  // the prepared BE points and the QK points
  EXPECT_GT(n, 8 + 3);  // the inflection split and at least one extreme point
  // The bulge's x extreme (52.5, 50) at t = 0.5 is a new anchor (13) of the BE outline and
  // a point of the result; no point of the prepared outline lies further right.
  float bxmax = -1e9f;
  int at = -1;
  for (int i = 0; i < n; ++i) {
    bxmax = std::fmax(bxmax, be.x[i]);
    if (be.k[i] == 13 && std::fabs(be.x[i] - 52.5f) < 0.01f && std::fabs(be.y[i] - 50) < 0.01f)
      at = i;
  }
  EXPECT_NEAR(bxmax, 52.5f, 0.01f);
  ASSERT_GE(at, 0);
  EXPECT_FLOAT_EQ(qk.x[at], be.x[at]);
  EXPECT_FLOAT_EQ(qk.y[at], be.y[at]);
  EXPECT_EQ(qk.k[at], 14);  // smooth between two sections: a curve point
}
