// The distance check of a fitted piece against the curve model between two samples: its
// verdict (within the limit or not) beside a plain measure of both distances over dense
// points of the piece and every model point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "section_fits.h"

namespace {

constexpr double kPi = 3.14159265358979;

double cubic_coordinate(const float* p, int c, double t) {
  const double s = 1 - t;
  return s * s * s * p[c] + 3 * s * s * t * p[2 + c] + 3 * s * t * t * p[4 + c] + t * t * t * p[6 + c];
}

double segment_distance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(ax + t * dx - px, ay + t * dy - py);
}

// Largest distance both ways between the piece (as 4000 points a cubic) and the model's
// polyline from a to b.
double plain_distance(const CurveModel& m, int a, int b, const std::vector<float>& piece) {
  const int cubics = int(piece.size() / 8);
  std::vector<double> px, py;
  for (int i = 0; i < cubics; ++i)
    for (int s = 0; s <= 4000; ++s) {
      px.push_back(cubic_coordinate(piece.data() + 8 * i, 0, s / 4000.0));
      py.push_back(cubic_coordinate(piece.data() + 8 * i, 1, s / 4000.0));
    }
  double worst = 0;
  for (int k = a; k <= b; ++k) {
    double best = 1e300;
    for (std::size_t i = 0; i < px.size(); ++i) best = std::min(best, std::hypot(px[i] - m.x[k], py[i] - m.y[k]));
    worst = std::max(worst, best);
  }
  for (std::size_t i = 0; i < px.size(); ++i) {
    double best = std::hypot(px[i] - m.x[b], py[i] - m.y[b]);
    for (int k = a; k < b; ++k) best = std::min(best, segment_distance(px[i], py[i], m.x[k], m.y[k], m.x[k + 1], m.y[k + 1]));
    worst = std::max(worst, best);
  }
  return worst;
}

CurveModel model_of(int n, const std::function<void(double, float&, float&)>& at) {
  CurveModel m;
  for (int i = 0; i < n; ++i) {
    float x, y;
    at(double(i) / (n - 1), x, y);
    m.x.push_back(x);
    m.y.push_back(y);
    m.tx.push_back(0);
    m.ty.push_back(0);
  }
  return m;
}

// A quarter circle of radius r about the origin, from (r, 0) to (0, r), as one cubic moved
// by (dx, dy).
std::vector<float> quarter(double r, double dx, double dy) {
  const double h = 0.5522847498 * r;
  return {float(r + dx), float(dy), float(r + dx), float(h + dy), float(h + dx), float(r + dy), float(dx), float(r + dy)};
}

std::vector<float> line(double x0, double y0, double x1, double y1) {
  return {float(x0), float(y0), float(x0 + (x1 - x0) / 3), float(y0 + (y1 - y0) / 3),
          float(x0 + 2 * (x1 - x0) / 3), float(y0 + 2 * (y1 - y0) / 3), float(x1), float(y1)};
}

TEST(PieceModelError, VerdictsAgreeWithThePlainMeasure) {
  const CurveModel arc = model_of(160, [](double t, float& x, float& y) {
    x = float(100 * std::cos(t * kPi / 2));
    y = float(100 * std::sin(t * kPi / 2));
  });
  const CurveModel straight = model_of(60, [](double t, float& x, float& y) {
    x = float(50 * t);
    y = 0;
  });
  // There and back along the same line: the piece's points lie near the far half first.
  const CurveModel back = model_of(101, [](double t, float& x, float& y) {
    x = float(t < 0.5 ? 200 * t : 200 * (1 - t));
    y = 0;
  });
  auto two = [](std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* what;
    const CurveModel* model;
    int a, b;
    std::vector<float> piece;
    float limit;
    bool within;
  };
  const Case cases[] = {
      {"the arc's own cubic", &arc, 0, 159, quarter(100, 0, 0), 0.7f, true},
      {"moved by half the limit", &arc, 0, 159, quarter(100, 0.25, 0.25), 0.7f, true},
      {"moved past the limit", &arc, 0, 159, quarter(100, 0.6, 0.6), 0.7f, false},
      {"part of the model against the whole piece", &arc, 20, 120, quarter(100, 0, 0), 0.7f, false},
      {"a line on a straight model", &straight, 0, 59, line(0, 0, 50, 0), 0.7f, true},
      {"a line running on past the model's end", &straight, 0, 59, line(0, 0, 52, 0), 0.7f, false},
      {"a line ending short of the model's end", &straight, 0, 59, line(0, 0, 48, 0), 0.7f, false},
      {"a bump in the middle", &straight, 0, 59, {0, 0, 15, 1.5f, 35, 1.5f, 50, 0}, 0.7f, false},
      {"a low bump within the limit", &straight, 0, 59, {0, 0, 15, 0.6f, 35, 0.6f, 50, 0}, 0.7f, true},
      {"two lines, the second straying", &straight, 0, 59, two(line(0, 0, 25, 0), line(25, 0, 50, 2)), 0.7f, false},
      {"two lines along the model", &straight, 0, 59, two(line(0, 0, 25, 0.3), line(25, 0.3, 50, 0)), 0.7f, true},
      {"there and back, the piece along the far half only", &back, 0, 100, line(100, 0, 0, 0), 0.7f, true},
      {"there and back, the piece past the turn", &back, 0, 100, line(103, 0, 0, 0), 0.7f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int cubics = int(c.piece.size() / 8);
    const float found = piece_model_error_(*c.model, c.a, c.b, cubics, c.piece.data(), c.limit);
    const double plain = plain_distance(*c.model, c.a, c.b, c.piece);
    EXPECT_EQ(plain <= c.limit, c.within) << "plain measure " << plain;
    EXPECT_EQ(found <= c.limit, c.within) << "found " << found << ", plain measure " << plain;
    // Past the limit the distance found is one of the real distances: no larger than the
    // plain measure's largest (which lies within its own spacing of the true one).
    if (!c.within) EXPECT_LE(found, plain + 0.05);
  }
}

TEST(PieceModelError, BadArgumentsMeasureNothing) {
  const CurveModel m = model_of(10, [](double t, float& x, float& y) {
    x = float(10 * t);
    y = 0;
  });
  const std::vector<float> p = line(0, 0, 100, 100);
  EXPECT_EQ(piece_model_error_(m, -1, 5, 1, p.data(), 0.7f), 0.0f);
  EXPECT_EQ(piece_model_error_(m, 0, 10, 1, p.data(), 0.7f), 0.0f);
  EXPECT_EQ(piece_model_error_(m, 6, 5, 1, p.data(), 0.7f), 0.0f);
  EXPECT_EQ(piece_model_error_(m, 0, 9, 0, p.data(), 0.7f), 0.0f);
  EXPECT_EQ(piece_model_error_(m, 0, 9, 5, p.data(), 0.7f), 0.0f);
  // One model point against a piece through it and one away from it.
  EXPECT_LE(piece_model_error_(m, 0, 0, 1, line(0, 0, 0.2, 0).data(), 0.7f), 0.7f);
  EXPECT_GT(piece_model_error_(m, 0, 0, 1, line(0, 0, 3, 0).data(), 0.7f), 0.7f);
}

}  // namespace
