// Randomized parity of the hidden-line engine with Clipper on polygons and circles: result
// areas within the perimeter times 0.5 units, a valid nesting order, disjoint input back
// unchanged, and a failure that leaves the caller's arrays alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "clipper_reference.h"
#include "hidden_line.h"
#include "hidden_line_shapes.h"

#ifdef KORRIN_HAVE_CLIPPER
namespace {

// Random polygon of 5 to 16 corners, each at 0.55 to 1 times r from the centre. The angle moves
// one way round, so the edges do not cross; cw negates it. Every draw advances the shared
// generator, so one draw more or less here or in operand() changes all later trials.
QkPoints star(std::mt19937& rnd, float cx, float cy, float r, bool cw) {
  std::uniform_real_distribution<float> u(0.55f, 1.0f);
  int n = 5 + int(rnd() % 12);
  std::vector<std::pair<float, float>> pts;
  for (int i = 0; i < n; ++i) {
    double a = 2 * M_PI * i / n * (cw ? -1 : 1);
    float rr = r * u(rnd);
    pts.push_back({std::round(float(cx + rr * std::cos(a))), std::round(float(cy + rr * std::sin(a)))});
  }
  return qk_polygon(pts);
}

QkPoints operand(std::mt19937& rnd, bool circles) {
  std::uniform_real_distribution<float> pos(0, 600), rad(120, 300);
  QkPoints q;
  int n = 1 + int(rnd() % 2);
  for (int i = 0; i < n; ++i) {
    float cx = std::round(pos(rnd)), cy = std::round(pos(rnd)), r = std::round(rad(rnd));
    // The first contour reaches at most x = 600 + 300 = 900, the second starts no lower than 1300
    // - 300 = 1000.
    if (i > 0) { cx += 1300; }  // contours of one operand lie apart
    QkPoints c = circles ? qk_circle(cx, cy, r, 48) : star(rnd, cx, cy, r, false);
    q.append(c);
    if (rnd() % 2 == 0) {  // a hole
      // A factor of 0.3 keeps the hole inside: with five corners all at 0.55 r, the edges still
      // stay 0.55 * cos(36 degrees), about 0.44 r, from the centre.
      QkPoints h = circles ? qk_circle(cx, cy, r * 0.3f, 24, true) : star(rnd, cx, cy, r * 0.3f, true);
      q.append(h);
    }
  }
  return q;
}

// Sums the steps between neighbouring points, except the jump to a kind 12 point, which starts a
// new contour. A closing edge counts only where the list repeats its first point; curves count by
// their chords.
double perimeter(const QkPoints& q) {
  double p = 0;
  for (int i = 0; i + 1 < q.size(); ++i)
    if (q.kind[i + 1] != 12) p += std::hypot(q.x[i + 1] - q.x[i], q.y[i + 1] - q.y[i]);
  return p;
}

// Loads a in step 1 and b in step 2, then computes with the mode in step 3, which writes the
// result over the arrays that still hold b. header[7] carries the point count in both directions.
// On failure the status is returned and out stays as it was.
int combine(const QkPoints& a, const QkPoints& b, int mode, QkPoints& out) {
  std::vector<std::int16_t> k(10000, 99);
  std::vector<float> x(10000, -7), y(10000, -7), w(10000);
  float header[17] = {};
  int status = 0;
  for (int step = 1; step <= 3; ++step) {
    const QkPoints& q = step == 1 ? a : b;
    if (step < 3) {
      for (int i = 0; i < q.size(); ++i) { k[i] = q.kind[i]; x[i] = q.x[i]; y[i] = q.y[i]; }
      header[7] = float(q.size());
    }
    lghl_(2, step, mode, k.data(), x.data(), y.data(), w.data(), w.data(), w.data(), header, status);
    if (status != 0) {
      // The arrays still hold operand 2 as given.
      EXPECT_EQ(header[7], float(b.size()));
      for (int i = 0; i < b.size(); ++i) EXPECT_EQ(x[i], b.x[i]);
      return status;
    }
  }
  out = QkPoints{};
  for (int i = 0; i < int(header[7]); ++i) out.add(k[i], x[i], y[i]);
  return 0;
}

// Every contour of odd nesting depth (a hole) follows the contour that directly encloses it.
bool valid_nesting_order(const QkPoints& q) {
  auto cs = qk_contours(q);
  for (std::size_t c = 0; c < cs.size(); ++c) {
    // Contours of fewer than three points enclose nothing and are skipped, here and as possible
    // parents.
    if (cs[c].size() < 3) continue;
    double tx = cs[c][0].first, ty = cs[c][0].second;
    // nudge towards the contour's centre of gravity of its points
    double mx = 0, my = 0;
    for (auto& p : cs[c]) { mx += p.first; my += p.second; }
    mx /= cs[c].size(); my /= cs[c].size();
    tx += (mx - tx) * 0.001; ty += (my - ty) * 0.001;
    int depth = 0;
    // The index past the end stands for no parent; it is not read then, because the depth is 0.
    std::size_t parent = cs.size();
    double parea = 1e300;
    for (std::size_t o = 0; o < cs.size(); ++o) {
      if (o == c || cs[o].size() < 3 || !polygon_contains(cs[o], tx, ty)) continue;
      ++depth;
      double a = std::fabs(polygon_area2(cs[o]));
      if (a < parea) { parea = a; parent = o; }
    }
    // The parent is the smallest contour around the probe point. A hole at index 0 with its
    // outline at index 1 has depth 1 and parent 1, so the order is rejected. Islands at even depth
    // may precede their parents.
    if (depth % 2 == 1 && parent > c) return false;
  }
  return true;
}

}  // namespace

TEST(HiddenLineParity, RandomPolygonsAndCirclesAgainstClipper) {
  std::mt19937 rnd(20261215);
  int runs = 0, failures = 0, off = 0, disorder = 0;
  for (int trial = 0; trial < 240; ++trial) {
    // Every third trial uses circles, 80 of the 240.
    bool circles = trial % 3 == 2;
    QkPoints a = operand(rnd, circles), b = operand(rnd, circles);
    for (int mode = 0; mode < 4; ++mode) {
      QkPoints r;
      ++runs;
      // A reported failure is counted and left out of the area and order checks.
      if (combine(a, b, mode, r) != 0) { ++failures; continue; }
      double ref = std::fabs(clipper_ref::area(a, b, mode));
      double got = qk_region_area2(r) / 2;
      double tol = (perimeter(a) + perimeter(b)) * 0.5;
      if (std::fabs(ref - got) > tol) {
        ++off;
        std::printf("trial %d mode %d: area %.1f, Clipper %.1f\n", trial, mode, got, ref);
      }
      if (!valid_nesting_order(r)) {
        ++disorder;
        std::printf("trial %d mode %d: a hole is written before its outer contour\n", trial, mode);
      }
    }
  }
  std::printf("%d runs, %d reported failures, %d off, %d out of nesting order\n", runs, failures,
              off, disorder);
  // With 240 trials in four modes there are 960 runs, so at most 18 may report failure; a wrong
  // area or order is not tolerated even once.
  EXPECT_LT(failures, runs / 50);
  EXPECT_EQ(off, 0);
  EXPECT_EQ(disorder, 0);
}

TEST(HiddenLineParity, DisjointInputComesBackUnchanged) {
  std::mt19937 rnd(7);
  for (int trial = 0; trial < 20; ++trial) {
    QkPoints q;
    // Centres 700 apart with radii up to 300 leave at least 100 units between neighbours.
    for (int i = 0; i < 4; ++i) q.append(star(rnd, 700.f * i, 0, 300, false));
    std::vector<std::int16_t> k(10001);
    std::vector<float> x(10001), y(10001), w(10001);
    for (int i = 0; i < q.size(); ++i) { k[i] = q.kind[i]; x[i] = q.x[i]; y[i] = q.y[i]; }
    float header[17] = {};
    header[7] = float(q.size());
    int st = 0;
    // One call on a single list, unlike the three steps in combine().
    lghl_(1, 0, 3, k.data(), x.data(), y.data(), w.data(), w.data(), w.data(), header, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(header[7], float(q.size()));
    for (int i = 0; i < q.size(); ++i) {
      // Exact equality is intended: the contours must keep their order, start points and
      // coordinates.
      EXPECT_EQ(k[i], q.kind[i]);
      EXPECT_EQ(x[i], q.x[i]);
      EXPECT_EQ(y[i], q.y[i]);
    }
  }
}
#endif
