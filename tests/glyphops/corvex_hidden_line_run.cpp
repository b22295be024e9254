// Whole hidden-line runs: boolean operations on squares, rings, islands and circles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "hidden_line.h"
#include "hidden_line_shapes.h"

namespace {

struct Result {
  int status = -1;
  QkPoints pts;
};

// Stepwise run: operand 1, operand 2, compute with the code.
Result combine(const QkPoints& a, const QkPoints& b, int mode) {
  std::vector<std::int16_t> k(10000);
  std::vector<float> x(10000), y(10000), w(10000);
  float header[17] = {};
  Result r;
  for (int step = 1; step <= 3; ++step) {
    const QkPoints& q = step == 1 ? a : b;
    if (step < 3) {
      for (int i = 0; i < q.size(); ++i) { k[i] = q.kind[i]; x[i] = q.x[i]; y[i] = q.y[i]; }
      header[7] = float(q.size());
    }
    lghl_(2, step, mode, k.data(), x.data(), y.data(), w.data(), w.data(), w.data(), header, r.status);
    if (r.status != 0) return r;
  }
  int n = int(header[7]);
  for (int i = 0; i < n; ++i) r.pts.add(k[i], x[i], y[i]);
  return r;
}

void dump(const QkPoints& q) {
  for (int i = 0; i < q.size(); ++i) std::printf("  %d %g %g\n", q.kind[i], q.x[i], q.y[i]);
}

int contours(const QkPoints& q) {
  int n = 0;
  for (auto k : q.kind) n += k == 12;
  return n;
}

}  // namespace

TEST(HiddenLineRun, FourOperationsOnTwoSquares) {
  QkPoints a = qk_rect(0, 0, 100, 100), b = qk_rect(50, 50, 150, 150);
  struct C { int mode; double area2; int contours; };
  const C cases[] = {{3, 2 * 17500.0, 1}, {0, 2 * 2500.0, 1}, {1, 2 * 7500.0, 1}, {2, 2 * 7500.0, 1}};
  for (const C& c : cases) {
    Result r = combine(a, b, c.mode);
    ASSERT_EQ(r.status, 0) << c.mode;
    EXPECT_EQ(contours(r.pts), c.contours) << c.mode;
    EXPECT_NEAR(std::fabs(qk_polygon_area2(r.pts)), c.area2, 1.0) << c.mode;
    if (HasFailure()) dump(r.pts);
  }
}
