// Type 1 outlines to QK characters: each cubic section of a glyph's contour is divided at
// parameters where its tangent has turned by about pi/8 (more pieces at corners, at
// inflections and where the turning changes its sense), and the QK character record is
// completed: coincident points merged, start points chosen, sense, nesting, metrics.
#include <algorithm>
#include <cmath>
#include <vector>

#include "bezier_approximation.h"
#include "type1_import.h"

namespace {
// Angles here are in radians. A joint that turns by more than this, about 14.8 degrees, is treated
// as a corner.
constexpr double kCorner = 0.258819045;
// Stricter limit for the start of a section with an inflection: about 1.7 degrees already make a
// corner there.
constexpr double kInflectedCorner = 0.03;
// Largest difference between the tangent at the inflection and those at both ends for which a
// section counts as nearly straight.
constexpr double kAgreement = 0.1;
constexpr double kStep = 0.392699093;
// The search for a tangent direction ends at this angular error, or after kHalvings steps if it is
// not reached.
constexpr double kTolerance = 0.005;
constexpr int kHalvings = 50;
// Next to a corner or a change of turning sense, the first parameter may not lie above this value,
// nor the last one below kLastLeast.
constexpr double kFirstMost = 0.2;
constexpr double kLastLeast = 0.8;
constexpr double kGap = 0.4;

// A view of one closed contour in an array of x, y, kind triples; it owns nothing. first and last
// are both inclusive, and last repeats the place of first.
struct Walk {
  const std::int32_t* p;
  int first, last;
  double x(int i) const { return p[3 * i]; }
  double y(int i) const { return p[3 * i + 1]; }
  int kind(int i) const { return p[3 * i + 2]; }
  // the neighbours around the closed contour (the closing point stands on the start)
  int prev(int i) const { return i <= first ? last - 1 : i - 1; }
  // With first = 0 and last = 4, next(4) is 1 and prev(0) is 3, so neither returns the duplicate
  // of the start.
  int next(int i) const { return i >= last ? first + 1 : i + 1; }
  bool same(int a, int b) const { return x(a) == x(b) && y(a) == y(b); }
};

// Size of the change of direction at point i, from 0 to pi. Incoming (10, 0) and outgoing (0, 10)
// give atan2(100, 0), about 1.57, well over kCorner.
double corner_at(const Walk& w, int i) {
  int a = w.prev(i);
  // A control point lying on the point itself gives no direction, so the one beyond it is used.
  if (w.same(a, i) && w.kind(a) == 14) a = w.prev(a);
  int b = w.next(i);
  if (w.same(b, i) && w.kind(b) == 14) b = w.next(b);
  const double ix = w.x(i) - w.x(a), iy = w.y(i) - w.y(a);
  const double ox = w.x(b) - w.x(i), oy = w.y(b) - w.y(i);
  // Without a direction on one side there is no angle to measure, and the joint counts as smooth.
  if ((ix == 0 && iy == 0) || (ox == 0 && oy == 0)) return 0;
  return std::fabs(std::atan2(ix * oy - iy * ox, ix * ox + iy * oy));
}

// Appends one point and advances n. When the array is full it returns 3012 and writes nothing, and
// the callers pass that code up.
int put(std::int32_t* qk, int capacity, int& n, double x, double y, int kind) {
  if (n >= capacity) return 3012;
  const double lim = 2.0e9;
  // rounded to the nearest unit: truncation would move every curve point toward the
  // lower left by half a unit on the average
  qk[3 * n] = static_cast<std::int32_t>(std::floor(std::clamp(x, -lim, lim) + 0.5));
  qk[3 * n + 1] = static_cast<std::int32_t>(std::floor(std::clamp(y, -lim, lim) + 0.5));
  qk[3 * n + 2] = kind;
  ++n;
  return 0;
}


// Parameters dividing [t0, t1] of the section at p whose tangent turns by `turn` from a0.
void divide(const std::int32_t* pts, int p, double t0, double t1, double a0, double turn, std::vector<double>& out) {
  // One piece for about each pi/8 of turning: a quarter turn, 1.571 / 0.3927, gives 4 pieces and
  // so 3 parameters. Even a small turn gives 2 pieces, hence at least one inner point.
  int n = static_cast<int>(std::lround(std::fabs(turn) / kStep));
  if (n < 2) n = 2;
  const int s = turn < 0 ? -1 : 1;
  for (int k = 1; k < n; ++k)
    out.push_back(type1::find_tangent_parameter(pts, p, t0, t1, s, a0 + k * turn / n));
}
}  // namespace

namespace type1 {
// The neighbour argument has no effect: corner_at finds the points on both sides by itself.
double corner_angle(const std::int32_t* points, int index, int neighbour, int first, int last) {
  (void)neighbour;
  return corner_at(Walk{points, first, last}, index);
}

// The cubic's four points start at index i. At t = 0.5 they weigh 1/8, 3/8, 3/8 and 1/8.
void bezier_point(const std::int32_t* pts, int i, double t, double& x, double& y) {
  const double s = 1 - t;
  const double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
  x = b0 * pts[3 * i] + b1 * pts[3 * i + 3] + b2 * pts[3 * i + 6] + b3 * pts[3 * i + 9];
  y = b0 * pts[3 * i + 1] + b1 * pts[3 * i + 4] + b2 * pts[3 * i + 7] + b3 * pts[3 * i + 10];
}

// Bisection for the parameter whose tangent has the target angle. The angle must run one way
// between low and high, rising for sign 1 and falling for -1. With sign 1, target 1.0 and an angle
// of 0.8 at mid, the difference is negative, so the search goes on in the upper half.
double find_tangent_parameter(const std::int32_t* points, int index, double low, double high, int sign,
                              double target) {
  double mid = (low + high) / 2;
  for (int i = 0; i < kHalvings; ++i) {
    mid = (low + high) / 2;
    const double d = angle_difference(point_tangent_angle(points, index, mid), target);
    if (std::fabs(d) < kTolerance) break;
    if (d * sign < 0) low = mid;
    else high = mid;
  }
  return mid;
}

// Looks for the place where first and second derivative are parallel. t is written on success
// only. Points (0,0), (0,100), (100,0), (100,100) give qa = 0, qb = 40000, qc = -20000 and so t =
// 0.5.
bool find_inflection(const std::int32_t* pts, int i, double& t) {
  auto X = [&](int k) { return static_cast<double>(pts[3 * (i + k)]); };
  auto Y = [&](int k) { return static_cast<double>(pts[3 * (i + k) + 1]); };
  const double ax = X(1) - X(0), ay = Y(1) - Y(0);
  const double bx = X(2) - X(1), by = Y(2) - Y(1);
  const double cx = X(3) - X(2), cy = Y(3) - Y(2);
  // B' ~ A t^2 + B t + C; B'' ~ 2 A t + B; their cross product is a quadratic in t
  const double Ax = ax - 2 * bx + cx, Ay = ay - 2 * by + cy;
  const double Bx = 2 * (bx - ax), By = 2 * (by - ay);
  const double Cx = ax, Cy = ay;
  // The cubic term of the product drops out because A is parallel to itself, which leaves the
  // three coefficients below.
  const double AB = Ax * By - Ay * Bx, CA = Cx * Ay - Cy * Ax, CB = Cx * By - Cy * Bx;
  const double qa = -AB, qb = 2 * CA, qc = CB;
  double roots[2];
  int n = 0;
  const double scale = std::max({std::fabs(qa), std::fabs(qb), std::fabs(qc)});
  // All coefficients vanish for a straight section, which has no inflection.
  if (scale == 0) return false;
  // Measured against the largest coefficient, so the size of the glyph does not matter. A
  // negligible square term is solved as a linear equation, which avoids dividing by nearly zero.
  if (std::fabs(qa) <= 1e-12 * scale) {
    if (qb != 0) roots[n++] = -qc / qb;
  } else {
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return false;
    const double r = std::sqrt(disc);
    roots[n++] = (-qb - r) / (2 * qa);
    roots[n++] = (-qb + r) / (2 * qa);
  }
  // Starts outside the range, so finding no root ends in the rejection below.
  double best = 2;
  for (int k = 0; k < n; ++k)
    if (roots[k] > 0 && roots[k] < 1) best = std::min(best, roots[k]);
  // An inflection close to an end is ignored and the section is divided as a plain one. Just the
  // smallest root inside the section is tested: with roots 0.05 and 0.5 the result is false.
  if (best < 0.1 || best > 0.9) return false;
  t = best;
  return true;
}
}  // namespace type1

// Appends one contour at qkCount. A section writes its start and its inner points but not its end,
// which the next section or the closing point writes. Returns 0, or 3012 when qk is full, with the
// points put so far still counted.
int bezier_contour_to_qk(const std::int32_t* points, int first, int last, std::int32_t* qk, int capacity,
                         int& qkCount) {
  if (last <= first) return 0;
  const Walk w{points, first, last};
  int p = first;
  // Set when the end of a cubic run has already been put, so that the line starting there does not
  // put it twice.
  bool written = false;
  double prevTurn = 0;
  // True switches off the comparison with prevTurn, which is meaningful just between two adjoining
  // curves without inflection.
  bool prevInflection = true;  // no previous section
  while (p < last) {
    // The next point is no control point, so a straight line leads to it.
    if (w.kind(p + 1) != 14) {
      if (!written)
        if (const int s = put(qk, capacity, qkCount, w.x(p), w.y(p), p == first ? 12 : 13)) return s;
      ++p;
      written = false;
      prevInflection = true;
      continue;
    }
    // a run of cubic sections p, p+1, p+2, p+3
    prevInflection = true;
    while (p + 3 <= last && w.kind(p + 1) == 14) {
      double ti = 0;
      const bool inflected = type1::find_inflection(points, p, ti);
      const double ai = inflected ? point_tangent_angle(points, p, ti) : 0;
      int kp;
      const double cp = corner_at(w, p);
      // Kind of the section's start: 12 opens the contour, 13 is a corner, 14 and 15 are smooth
      // joints. A turn of 0.1 is a corner if this section has an inflection and a smooth joint if
      // not.
      if (p == first) kp = 12;
      else if (cp > (inflected ? kInflectedCorner : kCorner)) kp = 13;
      else kp = w.kind(p) == 15 ? 14 : 15;
      if (const int s = put(qk, capacity, qkCount, w.x(p), w.y(p), kp)) return s;
      const int e = p + 3;
      // At the last point this looks across the closing point to the first section.
      const bool endCorner = corner_at(w, e) > kCorner;
      const bool hasNext = e + 3 <= last && w.kind(e + 1) == 14;
      double tn = 0;
      const bool nextInflected = hasNext && type1::find_inflection(points, e, tn);
      const double a0 = point_tangent_angle(points, p, 0.0), a1 = point_tangent_angle(points, p, 1.0);
      std::vector<double> ts;
      const bool startCorner = kp == 12 || kp == 13;
      double turn = 0;
      // A nearly straight S beside a corner is divided at its inflection alone.
      if (inflected && std::fabs(angle_difference(a0, ai)) < kAgreement &&
          std::fabs(angle_difference(a1, ai)) < kAgreement && (startCorner || endCorner)) {
        ts.push_back(ti);
      } else {
        // With an inflection the turning has two opposite parts. This is the first one, up to ti;
        // the second is divided separately below.
        turn = inflected ? angle_difference(ai, a0) : corner_angle_at_point(points, p);
        bool reverseNext = false;
        if (!inflected && hasNext && !nextInflected) {
          const double nextTurn = corner_angle_at_point(points, e);
          // Opposite signs mean that the next section bends the other way, so the joint itself is
          // a change of sense.
          reverseNext = turn * nextTurn < 0;
        }
        divide(points, p, 0, inflected ? ti : 1, a0, turn, ts);
        const bool reversedBefore = !inflected && !prevInflection && kp == 14 && turn * prevTurn < 0;
        // Adds a point near the start: a first parameter of 0.3 gets 0.15 before it, and 0.5 gets
        // 0.2.
        if ((startCorner || reversedBefore) && !ts.empty() && ts.front() > kFirstMost)
          ts.insert(ts.begin(), std::min(ts.front() / 2, kFirstMost));
        if (inflected) {
          // Appended between the two halves, which keeps ts ascending as the gap search requires.
          ts.push_back(ti);
          divide(points, p, ti, 1, ai, angle_difference(a1, ai), ts);
        }
        // The mirror case at the end: a last parameter of 0.5 is followed by 0.8, and 0.7 by 0.85.
        if ((endCorner || reverseNext) && !ts.empty() && ts.back() < kLastLeast)
          ts.push_back(std::max((ts.back() + 1) / 2, kLastLeast));
        // the first gap wider than 0.4 gets a parameter at its angular middle
        for (std::size_t k = 0; k <= ts.size(); ++k) {
          const double lo = k == 0 ? 0 : ts[k - 1];
          const double hi = k == ts.size() ? 1 : ts[k];
          // From 0.6 on, the rest of the section cannot be wider than the permitted gap.
          if (k == ts.size() && lo >= 0.6) break;
          if (hi - lo > kGap) {
            const double al = point_tangent_angle(points, p, lo), ah = point_tangent_angle(points, p, hi);
            const double d = angle_difference(ah, al);
            // Inserting at k keeps the order. The loop has to end here, as a single gap is filled.
            ts.insert(ts.begin() + static_cast<std::ptrdiff_t>(k),
                      type1::find_tangent_parameter(points, p, lo, hi, d < 0 ? -1 : 1, al + d / 2));
            break;
          }
        }
      }
      for (double t : ts) {
        double x, y;
        type1::bezier_point(points, p, t, x, y);
        if (const int s = put(qk, capacity, qkCount, x, y, 14)) return s;
      }
      prevTurn = inflected ? angle_difference(a1, ai) : turn;
      prevInflection = inflected;
      p = e;
    }
    if (p < last) {
      // The joint from a curve to a line is a corner or a tangent point, never kind 14.
      if (const int s = put(qk, capacity, qkCount, w.x(p), w.y(p), corner_at(w, p) > kCorner ? 13 : 15)) return s;
      written = true;
    } else if (p > last) {
      break;  // a section that runs past the closing point (cannot come from the interpreter)
    }
  }
  // the closing point
  int k = 13;
  // The closing point tells how the contour joins its start: 13 for a corner or two lines, 14
  // between two curves, 15 between a curve and a line.
  const bool afterFirst = w.kind(first + 1) == 14, beforeLast = w.kind(last - 1) == 14;
  if ((afterFirst || beforeLast) && corner_at(w, first) <= kCorner) k = afterFirst && beforeLast ? 14 : 15;
  return put(qk, capacity, qkCount, w.x(last), w.y(last), k);
}

namespace {
struct Contour {
  int first, last;  // the closing point is last
};

// Splits the points where a kind 12 begins; the first point opens a contour whatever its kind.
// Kinds 12 13 13 12 13 give the index pairs 0-2 and 3-4.
std::vector<Contour> contours_of(const std::vector<std::int32_t>& pts, int n) {
  std::vector<Contour> out;
  for (int s = 0; s < n;) {
    int e = s + 1;
    while (e < n && pts[3 * e + 2] != 12) ++e;
    out.push_back({s, e - 1});
    s = e;
  }
  return out;
}

// Returned as double so that differences and products of large coordinates do not overflow an int.
double px(const std::vector<std::int32_t>& p, int i) { return p[3 * i]; }
double py(const std::vector<std::int32_t>& p, int i) { return p[3 * i + 1]; }
int& pk(std::vector<std::int32_t>& p, int i) { return p[3 * i + 2]; }

void merge_coincident_points(std::vector<std::int32_t>& pts, int& n) {
  std::vector<std::int32_t> out;
  out.reserve(3 * static_cast<std::size_t>(n));
  for (const Contour& c : contours_of(pts, n)) {
    const std::size_t start = out.size() / 3;
    for (int i = c.first; i <= c.last; ++i) {
      const int m = static_cast<int>(out.size() / 3);
      // A contour's first point is never merged into the contour before it.
      if (m > static_cast<int>(start) && i != c.first) {
        const int a = m - 1;
        const double dx = out[3 * a] - px(pts, i), dy = out[3 * a + 1] - py(pts, i);
        const int k1 = out[3 * a + 2], k2 = pts[3 * i + 2];
        const bool closing = i == c.last;
        // These stay separate even on one place: two corners, a start point, and a closing point
        // that would leave the contour with its start alone.
        const bool apart = (k1 == 13 && k2 == 13) || k2 == 12 || (closing && a == static_cast<int>(start));
        // Coordinates are whole numbers, so a squared distance below 1 means the same place.
        if (!apart && dx * dx + dy * dy < 1) {
          int k = k1;
          // A start stays a start and a corner wins over smooth kinds. Two tangent points with
          // nothing between them become 14, while 14 with 15 gives 15.
          if (k1 != 12) {
            if (k2 == 13) k = 13;
            else if (k1 == 15 && k2 == 15) k = 14;
            else if ((k1 == 14 && k2 == 15) || (k1 == 15 && k2 == 14)) k = 15;
          }
          const std::int32_t mx = static_cast<std::int32_t>(std::trunc((out[3 * a] + px(pts, i)) / 2));
          const std::int32_t my = static_cast<std::int32_t>(std::trunc((out[3 * a + 1] + py(pts, i)) / 2));
          out[3 * a] = mx;
          out[3 * a + 1] = my;
          out[3 * a + 2] = k;
          if (closing || a == static_cast<int>(start)) {
            // the start point and the closing point stay on one place
            out[3 * start] = mx;
            out[3 * start + 1] = my;
            if (!closing) {
              // The closing point is still to come in this loop and must be compared at the new
              // place.
              pts[3 * c.last] = mx;
              pts[3 * c.last + 1] = my;
            }
          }
          continue;
        }
      }
      out.push_back(pts[3 * i]);
      out.push_back(pts[3 * i + 1]);
      out.push_back(pts[3 * i + 2]);
    }
  }
  // The vector keeps its size. From here on n alone says how many points are valid.
  n = static_cast<int>(out.size() / 3);
  std::copy(out.begin(), out.end(), pts.begin());
}

// Re-starts contour c at point s (between first and last, exclusive of both).
void rotate_contour(std::vector<std::int32_t>& pts, const Contour& c, int s) {
  const int m = c.last - c.first;  // the points without the closing one
  std::vector<std::int32_t> ring(pts.begin() + 3 * c.first, pts.begin() + 3 * c.last);
  ring[2] = pts[3 * c.last + 2];  // the old start takes the closing point's kind
  const int shift = s - c.first;
  const int newStartKind = ring[3 * shift + 2];
  // Points A B C D restarted at C become C D A B, and the closing point is then set on C.
  for (int i = 0; i < m; ++i) {
    const int from = (i + shift) % m;
    std::copy(ring.begin() + 3 * from, ring.begin() + 3 * from + 3, pts.begin() + 3 * (c.first + i));
  }
  pk(pts, c.first) = 12;
  pts[3 * c.last] = pts[3 * c.first];
  pts[3 * c.last + 1] = pts[3 * c.first + 1];
  pk(pts, c.last) = newStartKind;
}

// Prefers a start at a corner, then one between two tangent points, then a turning point of the
// travel in x or y. An open contour or one that is too short stays as it is. Rotation keeps the
// number of points, so the caller's contour indices remain valid.
void choose_contour_start(std::vector<std::int32_t>& pts, const Contour& c) {
  if (c.last - c.first < 2) return;
  if (px(pts, c.last) != px(pts, c.first) || py(pts, c.last) != py(pts, c.first)) return;
  if (pk(pts, c.last) == 13) return;
  for (int i = c.first + 1; i < c.last; ++i)
    if (pk(pts, i) == 13) return rotate_contour(pts, c, i);
  if (pk(pts, c.last) == 15 && pk(pts, c.first + 1) == 15) return;
  for (int i = c.first + 1; i + 1 < c.last; ++i)
    if (pk(pts, i) == 15 && pk(pts, i + 1) == 15) return rotate_contour(pts, c, i);
  // the start continues the direction of the last segment: the first reversal of travel
  const double lx = px(pts, c.last) - px(pts, c.last - 1), ly = py(pts, c.last) - py(pts, c.last - 1);
  const double sx = px(pts, c.first + 1) - px(pts, c.first), sy = py(pts, c.first + 1) - py(pts, c.first);
  if ((lx == 0 && ly == 0) || (sx == 0 && sy == 0)) return;
  // The start already is a distinct corner by its angle, so it stays.
  if (std::fabs(std::atan2(lx * sy - ly * sx, lx * sx + ly * sy)) > kCorner) return;
  for (int i = c.first + 1; i < c.last; ++i) {
    const double ax = px(pts, i) - px(pts, i - 1), ay = py(pts, i) - py(pts, i - 1);
    const double bx = px(pts, i + 1) - px(pts, i), by = py(pts, i + 1) - py(pts, i);
    // A change of sign in x or y marks an extreme point of the outline.
    if (ax * bx < 0 || ay * by < 0) return rotate_contour(pts, c, i);
  }
}

// Even-odd test against the polygon through the QK points, not the curves themselves. The box test
// first spares the edge loop for points clearly outside.
bool point_in_contour(const std::vector<std::int32_t>& pts, const Contour& c, double x, double y) {
  double x0 = px(pts, c.first), x1 = x0, y0 = py(pts, c.first), y1 = y0;
  for (int i = c.first; i <= c.last; ++i) {
    x0 = std::min(x0, px(pts, i));
    x1 = std::max(x1, px(pts, i));
    y0 = std::min(y0, py(pts, i));
    y1 = std::max(y1, py(pts, i));
  }
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  bool inside = false;
  for (int i = c.first, j = c.last; i <= c.last; j = i++) {
    const double xi = px(pts, i), yi = py(pts, i), xj = px(pts, j), yj = py(pts, j);
    // An edge counts when its ends lie on different sides of y, with the bound belonging to one
    // side. A vertex on the ray is thus not counted twice, and horizontal edges, which would
    // divide by zero, are left out.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// Positive for a counterclockwise contour: the square (0,0), (10,0), (10,10), (0,10) gives 100.
// The edge from last to first adds nothing when the contour is closed.
double signed_area(const std::vector<std::int32_t>& pts, const Contour& c) {
  double a = 0;
  for (int i = c.first; i < c.last; ++i) a += px(pts, i) * py(pts, i + 1) - px(pts, i + 1) * py(pts, i);
  a += px(pts, c.last) * py(pts, c.first) - px(pts, c.first) * py(pts, c.last);
  return a / 2;
}

std::int32_t clamp32(double v) { return static_cast<std::int32_t>(std::clamp(std::trunc(v), -2.0e9, 2.0e9)); }
}  // namespace

// The order matters: merging shifts indices, so the contours are listed after it, and the starts
// are chosen before the contour table samples its test points. g.points must already hold the raw
// points.
void finish_qk_glyph(QKGlyphRecord& g, int qkCount, int contourCount, int characterNumber, int bodySize,
                     double advance) {
  (void)bodySize;  // the advance comes scaled to the body through the font matrix
  (void)contourCount;
  int n = std::min(qkCount, static_cast<int>(g.points.size() / 3));
  merge_coincident_points(g.points, n);
  std::vector<Contour> cs = contours_of(g.points, n);
  for (const Contour& c : cs) choose_contour_start(g.points, c);
  g.count = n;
  g.contourCount = static_cast<int>(cs.size());
  g.contours.assign(6 * cs.size(), 0);
  // Word position of the contour's points, which take two words each. It is stored as a quotient
  // and remainder of 2048: a first contour of 1100 points puts the next at 2203, stored as 1 and
  // 155.
  int position = 3;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const Contour& c = cs[i];
    const int count = c.last - c.first + 1;
    const bool closed = px(g.points, c.last) == px(g.points, c.first) && py(g.points, c.last) == py(g.points, c.first);
    std::int16_t* r = &g.contours[6 * i];
    r[0] = static_cast<std::int16_t>(position / 2048);
    r[1] = static_cast<std::int16_t>(position % 2048);
    // An open contour or one without area gets -1, like a clockwise one.
    r[2] = static_cast<std::int16_t>(closed && signed_area(g.points, c) > 0 ? 1 : -1);
    int level = 0;
    // The first and the middle point are tested, and one of them inside is enough. A hole within
    // an outer contour thus gets level 1.
    const int mid = c.first + (c.last - c.first) / 2;
    for (std::size_t j = 0; j < cs.size(); ++j) {
      if (j == i || cs[j].last - cs[j].first < 1) continue;
      if (point_in_contour(g.points, cs[j], px(g.points, c.first), py(g.points, c.first)) ||
          point_in_contour(g.points, cs[j], px(g.points, mid), py(g.points, mid)))
        ++level;
    }
    r[3] = static_cast<std::int16_t>(std::min(level, 32767));
    r[4] = 1;
    // The stored count saturates, while position goes on with the true one.
    r[5] = static_cast<std::int16_t>(std::min(count, 32767));
    position += 2 * count;
  }
  std::int32_t* h = g.header;
  std::fill(h, h + 19, 0);
  h[2] = 3;
  h[3] = characterNumber;
  h[5] = 12;
  h[7] = n;
  h[8] = clamp32(advance);
  h[11] = h[8];
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (int i = 0; i < n; ++i) {
    const double x = px(g.points, i), y = py(g.points, i);
    if (i == 0 || x < x0) x0 = x;
    if (i == 0 || x > x1) x1 = x;
    if (i == 0 || y < y0) y0 = y;
    if (i == 0 || y > y1) y1 = y;
  }
  h[9] = clamp32(x0);
  h[10] = clamp32(x1 - x0);
  // What remains of the advance to the right of the outline: 7500 with points from 600 to 7000
  // leaves 500. An empty glyph keeps the whole advance here.
  h[11] = clamp32(static_cast<double>(h[8]) - x1);
  h[12] = clamp32(x0);
  h[13] = clamp32(x1);
  h[14] = clamp32(y0);
  h[15] = clamp32(y1);
  h[16] = 1;
  const int area = 6 * g.contourCount + 2;
  h[17] = area / 2048;
  h[18] = area % 2048;
  // Total length in words, split like the positions: 2 contours with 1100 points give 12 + 2200 +
  // 21 = 2233, stored as 1 and 185.
  const int length = 6 * g.contourCount + 2 * n + 21;
  h[0] = length / 2048;
  h[1] = length % 2048;
}
