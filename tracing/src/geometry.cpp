// Contour geometry of the element stage: angles, walking a straight-line distance along
// the vertex list, least-squares fits, intersections and projections of lines.
#include <cmath>

#include "contour_walk.h"
#include "tracer_state.h"

using namespace tracer;
namespace ts = tracer_state;

namespace {
// Rounded to nine decimals; the 1e-7 margins in angle_difference are far wider than the rounding
// error.
constexpr double kPi = 3.141592654;
constexpr double kTwoPi = 6.283185308;

const VertexRecord& vertex(int i) { return ts::el.vertices[i]; }

// A vertex holds the length of the segment that ends at it, so vertex 0 has none.
double segment_length(int v) { return v <= 0 ? 0.0 : vertex(v).length; }
}  // namespace

// Returns a - b brought into about -pi to pi by adding or taking off one turn, for inputs in
// atan2's range. When the two lie more than pi apart, an angle near or below zero is first raised
// by a turn: a = 3 and b = -3 give b = 3.283 and the result -0.283, not 6.
double angle_difference(double a, double b) {
  if (std::fabs(a - b) - kPi > 1e-7) {
    if (b < 1e-7) b += kTwoPi;
    if (a < 1e-7) a += kTwoPi;
  }
  const double d = a - b;
  if (d + kPi < 1e-7) return d + kTwoPi;
  if (d - kPi > 1e-7) return d - kTwoPi;
  return d;
}

short Wtab(int dx, int dy, double& angle) {
  angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
  return 0;
}

short Wtabd(double dx, double dy, double& angle) {
  angle = std::atan2(dy, dx);
  return 0;
}

short vestep(short mode, ContourPos limit, ContourPos start, double sx, double sy, double d,
             ContourPos& out, double& ox, double& oy, double& ratio) {
  return vestep_from(mode, limit, start, sx, sy, d, -1, out, ox, oy, ratio);
}

short vestep_from(short mode, ContourPos limit, ContourPos start, double sx, double sy, double d, int from,
                  ContourPos& out, double& ox, double& oy, double& ratio) {
  return walk_to_circle(mode, limit, start, sx, sy, d, from, out, ox, oy, ratio);
}

// Least-squares line over abscissas shifted by their mean, which keeps the sums small. a[0] is
// therefore the height at the mean, and a caller must evaluate a[0] + a[1] * (x - mean). Points
// (0,1), (1,3), (2,5) give mean 1, a[0] = 3, a[1] = 2. Returns 1 for fewer than three points or
// when the abscissas practically coincide.
short Poly1(const double* x, const double* y, double& mean, short n, double& mse, double* a) {
  if (n < 3) return 1;
  double m = 0;
  for (int i = 0; i < n; ++i) m += x[i];
  m /= n;
  mean = m;
  double s1 = 0, s2 = 0, sy = 0, suy = 0;
  for (int i = 0; i < n; ++i) {
    const double u = x[i] - m;
    s1 += u;
    s2 += u * u;
    sy += y[i];
    suy += u * y[i];
  }
  const double det = n * s2 - s1 * s1;
  if (std::fabs(det) < 1e-7) return 1;
  a[0] = (s2 * sy - suy * s1) / det;
  a[1] = (n * suy - sy * s1) / det;
  double e = 0;
  for (int i = 0; i < n; ++i) {
    const double r = a[0] + a[1] * (x[i] - m) - y[i];
    e += r * r;
  }
  mse = e / n;
  return 0;
}

// Least-squares line forced through (x0, y0), so only the slope is free. Unlike in Poly1, a[0] is
// the height at x = 0. If every x equals x0 the slope is 0.
short poly1f1(double x0, double y0, const double* x, const double* y, short n, double* a) {
  double num = 0, den = 0;
  for (int i = 0; i < n; ++i) {
    num += (y[i] - y0) * (x[i] - x0);
    den += (x[i] - x0) * (x[i] - x0);
  }
  const double slope = den != 0 ? num / den : 0;
  a[0] = y0 - slope * x0;
  a[1] = slope;
  return 0;
}

// Least-squares parabola about the mean abscissa, with at least four points because var divides by
// n - 3. sign_changes counts residuals that flip sign between neighbours, and turns counts
// reversals of y in input order.
short Poly2n(const double* x, const double* y, double& mean, short n, double& var, double* a,
             short& sign_changes, short& turns) {
  sign_changes = turns = 0;
  if (n < 4) return 1;
  double m = 0;
  for (int i = 0; i < n; ++i) m += x[i];
  m /= n;
  mean = m;
  double s[5] = {static_cast<double>(n), 0, 0, 0, 0}, t[3] = {0, 0, 0};
  for (int i = 0; i < n; ++i) {
    const double u = x[i] - m, u2 = u * u;
    s[1] += u;
    s[2] += u2;
    s[3] += u2 * u;
    s[4] += u2 * u2;
    t[0] += y[i];
    t[1] += u * y[i];
    t[2] += u2 * y[i];
  }
  auto det3 = [](double a11, double a12, double a13, double a21, double a22, double a23, double a31,
                 double a32, double a33) {
    return a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) + a13 * (a21 * a32 - a22 * a31);
  };
  // Cramer's rule on the normal equations, where s[i] is the sum of the i-th powers of u and t the
  // right-hand side.
  const double det = det3(s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
  if (std::fabs(det) < 1e-7) return 1;
  a[0] = det3(t[0], s[1], s[2], t[1], s[2], s[3], t[2], s[3], s[4]) / det;
  a[1] = det3(s[0], t[0], s[2], s[1], t[1], s[3], s[2], t[2], s[4]) / det;
  a[2] = det3(s[0], s[1], t[0], s[1], s[2], t[1], s[2], s[3], t[2]) / det;
  double e = 0, previous = 0;
  for (int i = 0; i < n; ++i) {
    const double u = x[i] - m;
    const double r = a[0] + a[1] * u + a[2] * u * u - y[i];
    e += r * r;
    if (i > 0 && ((r > 0 && previous < 0) || (r < 0 && previous > 0))) ++sign_changes;
    previous = r;
  }
  var = e / (n - 3);
  double last_diff = 0;
  for (int i = 1; i < n; ++i) {
    const double diff = y[i] - y[i - 1];
    // Level steps are skipped without forgetting the last slope, so 1, 2, 2, 1 counts as one turn.
    if (diff == 0) continue;
    if (last_diff != 0 && ((diff > 0) != (last_diff > 0))) ++turns;
    last_diff = diff;
  }
  return 0;
}

namespace {
// Code 1 means y = b + m * x and code 2 means x = b + m * y; a negative code reverses the
// direction of travel along the same line.
void direction_of(const LineForm& l, short code, double& dx, double& dy) {
  const double s = code < 0 ? -1.0 : 1.0;
  if (std::abs(code) == 1) {
    dx = s;
    dy = s * l.m;
  } else {
    dx = s * l.m;
    dy = s;
  }
}
}  // namespace

// Intersects two lines given in either form and sets angle to the signed turn from the first
// direction to the second. For y = 1 + 0.5x and x = 3 the second branch gives (3, 2.5). For
// parallel lines it returns 1 with angle 0 and leaves px and py untouched.
short Schnit(double& px, double& py, short& c1, short& c2, const LineForm& l1,
             const LineForm& l2, double& angle) {
  const int a1 = std::abs(c1), a2 = std::abs(c2);
  double x = 0, y = 0;
  angle = 0;
  if (a1 == 1 && a2 == 1) {
    if (std::fabs(l2.m - l1.m) < 1e-7) return 1;
    x = (l1.b - l2.b) / (l2.m - l1.m);
    y = l1.b + l1.m * x;
  } else if (a1 == 1 && a2 == 2) {
    if (std::fabs(1 - l1.m * l2.m) < 1e-7) return 1;
    x = (l2.m * l1.b + l2.b) / (1 - l1.m * l2.m);
    y = l1.b + l1.m * x;
  } else if (a1 == 2 && a2 == 1) {
    if (std::fabs(1 - l1.m * l2.m) < 1e-7) return 1;
    x = (l1.m * l2.b + l1.b) / (1 - l1.m * l2.m);
    y = l2.b + l2.m * x;
  } else {
    if (std::fabs(l2.m - l1.m) < 1e-7) return 1;
    y = (l1.b - l2.b) / (l2.m - l1.m);
    x = l1.b + l1.m * y;
  }
  double d1x, d1y, d2x, d2y;
  direction_of(l1, c1, d1x, d1y);
  direction_of(l2, c2, d2x, d2y);
  angle = std::atan2(d1x * d2y - d1y * d2x, d1x * d2x + d1y * d2y);
  px = x;
  py = y;
  return 0;
}

// Drops a perpendicular from P onto both lines and returns the midpoint of the two feet.
short footmid(const LineForm& l1, const LineForm& l2, short c1, short c2, double px, double py,
              double& qx, double& qy) {
  double fx[2], fy[2];
  const LineForm* lines[2] = {&l1, &l2};
  const short codes[2] = {c1, c2};
  for (int i = 0; i < 2; ++i) {
    const LineForm& l = *lines[i];
    const int c = std::abs(codes[i]);
    // A slope near zero has no usable -1 / m, but there the foot just takes one coordinate from P
    // and the other from b.
    if (std::fabs(l.m) < 1e-7) {
      fx[i] = c == 1 ? px : l.b;
      fy[i] = c == 1 ? l.b : py;
      continue;
    }
    LineForm perpendicular;
    // The perpendicular uses the same form as the line, so the slopes differ by m + 1 / m, at
    // least 2 in size, and Schnit cannot find them parallel.
    perpendicular.m = -1 / l.m;
    perpendicular.b = c == 1 ? py - perpendicular.m * px : px - perpendicular.m * py;
    short k1 = static_cast<short>(c), k2 = static_cast<short>(c);
    double angle;
    fx[i] = px;
    fy[i] = py;
    Schnit(fx[i], fy[i], k1, k2, l, perpendicular, angle);
  }
  qx = (fx[0] + fx[1]) / 2;
  qy = (fy[0] + fy[1]) / 2;
  return 0;
}

// Finds where the vertex chain passes the point Q, comparing projections on the line's direction.
// Mode 1 searches forward from the vertex before first and takes the first crossing; other modes
// search back from last. Returns 1 if no crossing is found.
short linepos(int first, int last, short mode, short code, const LineForm& line, double qx,
              double qy, ContourPos& pos) {
  double angle;
  const double at = std::atan(line.m);
  switch (code) {
    case 1: angle = at; break;
    case -1: angle = at + kPi; break;
    case 2: angle = kPi / 2 - at; break;
    default: angle = 3 * kPi / 2 - at; break;
  }
  double ux = std::cos(angle), uy = std::sin(angle);
  // For lines along an axis the exact unit vector replaces cos and sin, whose tiny remainders
  // would disturb the equality tests below.
  if (std::fabs(line.m) < 1e-7) {
    const double s = code < 0 ? -1.0 : 1.0;
    if (std::abs(code) == 1) {
      ux = s;
      uy = 0;
    } else {
      ux = 0;
      uy = s;
    }
  }
  auto t = [&](int v) { return vertex(v).x * ux + vertex(v).y * uy; };
  const double tq = qx * ux + qy * uy;
  const int s = first - 1 < 0 ? 0 : first - 1;
  if (mode == 1) {
    if (t(s) >= tq) {
      pos = {s, 0};
      return 0;
    }
    for (int v = s + 1; v <= last; ++v) {
      if (t(v) >= tq) {
        const double span = t(v) - t(v - 1);
        // A position is a vertex and the distance back from it along its segment: projections 10
        // and 14, length 5 and target 13 give 1 * 5 / 4 = 1.25 before v.
        pos = {v, span != 0 ? (t(v) - tq) * segment_length(v) / span : 0};
        return 0;
      }
    }
    return 1;
  }
  if (t(last) <= tq) {
    pos = {last, 0};
    return 0;
  }
  for (int w = last - 1; w >= s; --w) {
    if (t(w) <= tq) {
      if (t(w) == tq) {
        pos = {w, 0};
        return 0;
      }
      const int v = w + 1;
      const double span = t(v) - t(w);
      pos = {v, span != 0 ? (t(v) - tq) * segment_length(v) / span : 0};
      return 0;
    }
  }
  return 1;
}

// Direction of an element at its start (mode 1) or at its end. A kind 3 element is measured over a
// stretch of corner_size at that end, because its overall chord says little about the end; other
// kinds use the chord of the whole element.
short queldi(const Element* e, short mode, double& angle) {
  const int first = e->previous ? e->previous->last + 1 : ts::el.first;
  const int s = first - 1;
  const int v = e->last;
  double cx, cy;
  if (e->kind == 3) {
    ContourPos out;
    double ox, oy, ratio;
    if (mode == 1) {
      vestep(0, {v, 0}, {s, 0}, vertex(s).x, vertex(s).y, ts::el.corner_size, out, ox, oy, ratio);
      cx = ox - vertex(s).x;
      cy = oy - vertex(s).y;
    } else {
      vestep(0, {s, 0}, {v, 0}, vertex(v).x, vertex(v).y, -ts::el.corner_size, out, ox, oy, ratio);
      cx = vertex(v).x - ox;
      cy = vertex(v).y - oy;
    }
  } else {
    cx = vertex(v).x - vertex(s).x;
    cy = vertex(v).y - vertex(s).y;
  }
  // A vanishing chord has no direction, so the one stored at the end vertex is taken.
  if (std::fabs(cx) < 1e-7 && std::fabs(cy) < 1e-7) {
    angle = mode == 1 ? vertex(first).direction : vertex(v).direction;
    return 0;
  }
  return Wtabd(cx, cy, angle);
}
