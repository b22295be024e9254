// Where a segment of the contour crosses a circle: shared by the distance walks along the
// vertex list and the corner test's walks.
#pragma once
#include <cmath>

// Where the segment from A to B (t from 0 to 1) is at distance d from S; -1 when the
// segment does not reach it.
inline double circle_crossing(double ax, double ay, double bx, double by, double sx, double sy, double d) {
  const double ex = bx - ax, ey = by - ay, fx = ax - sx, fy = ay - sy;
  const double bs2 = (bx - sx) * (bx - sx) + (by - sy) * (by - sy);
  if (bs2 < d * d) return -1;
  if (fx * fx + fy * fy < 1e-7) return bs2 > 0 ? d / std::sqrt(bs2) : 0;
  const double e2 = ex * ex + ey * ey;
  if (e2 <= 0) return 0;
  const double cross = ex * fy - ey * fx;
  double disc = e2 * d * d - cross * cross;
  if (disc < 0) disc = 0;
  const double root = std::sqrt(disc), dot = ex * fx + ey * fy;
  const double t2 = (-dot + root) / e2, t1 = (-dot - root) / e2;
  if (t2 >= 0 && t2 <= 1) return t2;
  if (t1 >= 0 && t1 <= 1) return t1;
  return 0;
}
