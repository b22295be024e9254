// Corner search and corner test: a vertex is a corner when the contour's turn, sampled at
// growing distances on both sides of it, stays above the corner angle.
#include <cmath>
#include <cstdio>

#include "circle_crossing.h"
#include "tracer_state.h"

using namespace tracer;
namespace ts = tracer_state;

namespace {
constexpr double kPi = 3.141592654;
const VertexRecord& vx(int i) { return ts::el.vertices[i]; }
double seg(int v) { return v <= 0 ? 0.0 : vx(v).length; }

double checked_direction(double dx, double dy, const char* line) {
  if (std::fabs(dx) < 1e-5 && std::fabs(dy) < 1e-5) {
    std::printf("%s", line);
    std::fflush(stdout);
  }
  double a;
  Wtabd(dx, dy, a);
  return a;
}
// The walks of the corner test: from a vertex along the contour to where it first crosses
// circles of growing radius about the vertex, the k-th walk resuming on the segment where
// the one before crossed; without a crossing the walk ends at the limit vertex and ratio is
// its distance over the radius.
struct RingWalk {
  int vertex, limit;
  double step;
  int from = -1;
  double ratio = 1;

  void walk(int k, double sx, double sy, double& ox, double& oy) {
    const double dist = std::fabs(k * step);
    const VertexRecord* vs = ts::el.vertices;
    double ax = vs[vertex].x, ay = vs[vertex].y;
    int found = -1;
    if (step > 0) {
      int w = vertex + 1;
      if (from > w) {
        w = from;
        ax = vs[w - 1].x;
        ay = vs[w - 1].y;
      }
      for (; w <= limit; ++w) {
        if (w < 0) continue;
        const double bx = vs[w].x, by = vs[w].y;
        if ((bx - sx) * (bx - sx) + (by - sy) * (by - sy) < dist * dist) {
          ax = bx;
          ay = by;
          continue;
        }
        const double t = circle_crossing(ax, ay, bx, by, sx, sy, dist);
        if (t >= 0) {
          ox = ax + t * (bx - ax);
          oy = ay + t * (by - ay);
          found = w;
          break;
        }
        ax = bx;
        ay = by;
      }
    } else {
      int w = vertex;
      if (from >= 0 && from < w) {
        w = from;
        ax = vs[w].x;
        ay = vs[w].y;
      }
      for (; w >= 1 && w >= limit; --w) {
        const double bx = vs[w - 1].x, by = vs[w - 1].y;
        if ((bx - sx) * (bx - sx) + (by - sy) * (by - sy) < dist * dist) {
          ax = bx;
          ay = by;
          continue;
        }
        const double t = circle_crossing(ax, ay, bx, by, sx, sy, dist);
        if (t >= 0) {
          ox = ax + t * (bx - ax);
          oy = ay + t * (by - ay);
          found = w;
          break;
        }
        ax = bx;
        ay = by;
      }
    }
    if (found >= 0) {
      ratio = 1;
      from = found;
      return;
    }
    ox = vs[limit].x;
    oy = vs[limit].y;
    ratio = dist > 0 ? std::hypot(ox - sx, oy - sy) / dist : 1.0;
    from = ratio == 1 ? limit : -1;
  }
};
}  // namespace

short ektest(int v, int& corner) {
  auto& el = ts::el;
  corner = 0;
  const double size = el.corner_size, alpha = el.corner_angle;
  if (seg(v) >= size && seg(v + 1) >= size) {
    corner = 1;
    return 0;
  }
  const double px = vx(v).x, py = vx(v).y, d = size / 6;
  double bx[7], by[7], fx[7], fy[7];
  int nb = 0, nf = 0;
  // The first crossing of a larger circle about the vertex lies beyond that of a smaller
  // one: each walk resumes on the segment where the one before crossed.
  RingWalk back{v, 0, -d}, ahead{v, el.last + el.repeat, d};
  for (int k = 1; k <= 6; ++k) {
    back.walk(k, px, py, bx[k], by[k]);
    nb = k;
    if (back.ratio <= 0.9999) {
      if (el.closed) return 0;
      break;
    }
  }
  for (int k = 1; k <= 6; ++k) {
    ahead.walk(k, px, py, fx[k], fy[k]);
    nf = k;
    if (ahead.ratio <= 0.9999) {
      if (el.closed) return 0;
      break;
    }
  }
  const int n = nb > nf ? nb : nf;
  for (int k = nb + 1; k <= n; ++k) {
    bx[k] = bx[nb];
    by[k] = by[nb];
  }
  for (int k = nf + 1; k <= n; ++k) {
    fx[k] = fx[nf];
    fy[k] = fy[nf];
  }
  double t[7] = {}, x[7] = {};
  for (int k = 1; k <= n; ++k) {
    const double in = checked_direction(px - bx[k], py - by[k], "in ektest Pos.1 Wtabd mit beiden Argumenten = 0 !! \n");
    const double out = checked_direction(fx[k] - px, fy[k] - py, "in ektest Pos.2 Wtabd mit beiden Argumenten = 0 !! \n");
    t[k] = angle_difference(out, in);
    if (k >= 2 && std::fabs(t[k] - t[k - 1]) > kPi) t[k] = -t[k];
    x[k] = k * d;
  }
  if (n <= 3) {
    corner = std::fabs(t[n]) > alpha ? 1 : 0;
    return 0;
  }
  double mean, var, c3[3];
  short sc, tu;
  if (Poly2n(x + 1, t + 1, mean, static_cast<short>(n), var, c3, sc, tu) != 0) {
    // A singular fit (vanishing corner size): decided as for three samples or fewer.
    corner = std::fabs(t[n]) > alpha ? 1 : 0;
    return 0;
  }
  const double a = c3[2], b = c3[1] - 2 * c3[2] * mean, c = c3[0] - c3[1] * mean + c3[2] * mean * mean;
  auto f = [&](double s) { return c + b * s + a * s * s; };
  const double f0 = f(0), fn = f(x[n]), s0 = b, sn = 2 * a * x[n] + b;
  if (f0 * fn <= 0) return 0;
  if (s0 * sn >= 0) {
    const double A = std::fabs(f0) - alpha, B = std::fabs(fn) - alpha;
    if (std::fabs(f0) >= std::fabs(fn)) corner = A > 0 && A > -B / 2;
    else if (std::fabs(f0) >= alpha) corner = 1;
    else corner = sn < s0 && B > 0 && B > -A;
    return 0;
  }
  const double xs = -b / (2 * a), fs = f(xs);
  const double A = std::fabs(fs) - alpha, B = std::fabs(fn) - alpha;
  if (std::fabs(f0) < std::fabs(fs)) corner = A > 0 && A > -B / 2;
  else corner = A > 0 || B > -A / 2;
  return 0;
}

short eksuch(int first, int end, int& corner) {
  corner = -1;
  for (int v = first; v < end; ++v) {
    const double turn = angle_difference(vx(v + 1).direction, vx(v).direction);
    if (std::fabs(turn) < ts::el.corner_angle) continue;
    int is_corner = 0;
    ektest(v, is_corner);
    if (is_corner) {
      corner = v;
      return 0;
    }
  }
  return 0;
}
