// Scan conversion of the preview: straight segments and circular arcs of a contour as
// column transitions, toggled in the contour transition store.
#include <algorithm>
#include <cmath>

#include "error_structure.h"
#include "preview_internal.h"
#include "tracer.h"

namespace ustral {
namespace {
// The contour store: positions a line, kept ascending; a line crossed twice at one
// position loses it.
std::vector<std::vector<std::int16_t>> g_contour;
// The point where the next segment or arc begins. gerads and kreiss both leave their end point
// here, so the pieces of a contour must be drawn in order after set_current_point.
double g_cur_x = 0, g_cur_y = 0;

short fail(const char* routine, short code) {
  erro_io(0, routine, code, 0, 0, 0, 0, "");
  return code;
}
}  // namespace

short ini_sckont(int lines) {
  if (lines < 0) return fail("ini_sckont", 1);
  g_contour.assign(static_cast<std::size_t>(lines), {});
  return 0;
}

// Toggles one crossing and keeps the line sorted, so that neighbouring positions pair up as start
// and end of a run. Adding 7, 3 and 7 again to an empty line leaves only 3.
short add_sckont(int line, int position) {
  // Columns outside the frame cross no line of the picture.
  if (line < 0 || line >= static_cast<int>(g_contour.size())) return 0;
  // Clamped before the cast, since a larger value would wrap in 16 bits and break the order.
  const auto p = static_cast<std::int16_t>(std::clamp(position, -32000, 31999));
  auto& v = g_contour[static_cast<std::size_t>(line)];
  auto at = std::lower_bound(v.begin(), v.end(), p);
  if (at != v.end() && *at == p)
    v.erase(at);
  else
    v.insert(at, p);
  return 0;
}

short reo_sckont() { return 0; }

short que_sckont(ScanPicture& picture) {
  picture.lines = g_contour;
  // A line with an odd number of positions shows the line before it (line 0 the next);
  // one that still comes out odd shows nothing.
  const int n = static_cast<int>(picture.lines.size());
  for (int i = 0; i < n; ++i) {
    auto& line = picture.lines[static_cast<std::size_t>(i)];
    if (line.size() % 2 == 0) continue;
    if (i > 0)
      line = picture.lines[static_cast<std::size_t>(i - 1)];
    else if (n > 1)
      line = g_contour[1];
    if (line.size() % 2 != 0) line.clear();
  }
  return 0;
}

short cls_sckont() {
  g_contour.clear();
  g_contour.shrink_to_fit();
  return 0;
}

void set_current_point(double x, double y) {
  g_cur_x = x;
  g_cur_y = y;
}

// Toggles each column c with trunc(start x) < c <= trunc(end x), in either direction, so two
// joined segments never both count the column of their shared point. From (0.5, 2) to (3.5, 5) the
// slope is 1: columns 1, 2 and 3 are met at y 2.5, 3.5 and 4.5 and get positions 3, 4 and 5.
short gerads(double x, double y) {
  const double dx = x - g_cur_x, dy = y - g_cur_y;
  // A nearly vertical segment toggles nothing and only moves the current point; this also keeps
  // tiny values out of the division.
  if (std::fabs(dx) >= 0.01) {
    const int x0 = static_cast<int>(g_cur_x), x1 = static_cast<int>(x);
    const double s = dy / dx;
    const bool flat = std::fabs(dy) < 0.01;
    if (x1 > x0) {
      double yy = (x0 + 1 - g_cur_x) * s + g_cur_y;
      for (int c = x0 + 1; c <= x1; ++c, yy += s)
        add_sckont(c, static_cast<int>(flat ? g_cur_y + 1 : yy + 1));
    } else if (x1 < x0) {
      double yy = (x0 - g_cur_x) * s + g_cur_y;
      for (int c = x0; c >= x1 + 1; --c, yy -= s)
        add_sckont(c, static_cast<int>(flat ? g_cur_y + 1 : yy + 1));
    }
  }
  g_cur_x = x;
  g_cur_y = y;
  return 0;
}

// Walks the columns from the current point to (ex, ey) on the circle round (cx, cy). A positive r
// runs counterclockwise, a negative one clockwise. s is the half of the circle being walked (1 for
// larger y) and k the column step. The end test looks at the side of the end radius, so it suits
// arcs below a half turn.
short kreiss(double ex, double ey, double cx, double cy, double r) {
  double s = cy <= g_cur_y ? 1.0 : -1.0;
  int k = -static_cast<int>(s);
  double R = r, evx = ex - cx, evy = ey - cy, m = 1.0;
  if (r <= 0) {
    R = -r;
    evx = -evx;
    evy = -evy;
    k = static_cast<int>(s);
    m = -1.0;
  }
  // Same column rule as gerads: going right starts one past the truncated x, going left starts on
  // it.
  int X = static_cast<int>(g_cur_x) + (k >= 0 ? k : 0);
  bool turned = false;
  // An arc never needs more columns than its circle has twice over: the walk always ends.
  const long limit = 4L * static_cast<long>(R + 2.0) + 8;
  int turns = 0;
  for (long step = 0; step < limit; ++step) {
    // Past the circle's side the walk changes half and direction. With cx = 10 and R = 5, going
    // right to X = 15 turns back to column 14 on the other half.
    if (X <= cx - R || X >= cx + R) {
      s = -s;
      k = -k;
      X += k;
      turned = true;
      if (++turns > 2) break;
      continue;
    }
    const double dx = X - cx;
    const double dy = s * std::sqrt(std::max(0.0, R * R - dx * dx));
    // The cross product turns negative once the column lies beyond the end radius; for clockwise
    // arcs the end vector was negated above, so one test serves both.
    if (evy * dx - evx * dy < 0) break;
    bool take = true;
    if (turned) {
      // The first column after a turn counts only if its radius is within 90 degrees of the end
      // radius; m undoes the negation.
      take = (evy * dy + evx * dx) * m >= 0;
      turned = false;
    }
    if (take && add_sckont(X, static_cast<int>(cy + dy + 1)) != 0) return fail("kreiss", 1);
    X += k;
  }
  g_cur_x = ex;
  g_cur_y = ey;
  return 0;
}

// Rotates the unit vector (vx, vy) by the angle whose sine is s, and returns 0 if the change is
// too small to matter. With n = 1 and differences a - b = c - d = 0.2, u and v are 0.14, their
// damped sum 0.196 exceeds v, and s becomes 0.14.
int TurnTangentTowards(double n, double a, double b, double c, double d, double& vx, double& vy) {
  const double k = 0.7 * n;
  const double u = (a - b) * k, v = (c - d) * k;
  double s = (u + v) * 0.7;
  const double t = s * k;
  if (t >= -0.01 && t <= 0.01) return 0;
  if (t > 0 && k * v < t) s = v;
  if (t < 0 && k * u > t) s = u;
  s = std::clamp(s, -1.0, 1.0);
  const double co = std::sqrt(1.0 - s * s);
  const double nx = co * vx - s * vy, ny = s * vx + co * vy;
  vx = nx;
  vy = ny;
  return 1;
}

namespace {
struct ArcTest {
  int d = 0;
  double s1 = 0, s2 = 0, k1 = 0, k2 = 0;
};
ArcTest test_segment(const WorkPoint& p, const WorkPoint& q) {
  ArcTest a;
  a.d = Drehsinn(p.cx, p.cy, p.tx, p.ty, q.tx, q.ty, a.s1, a.s2, a.k1, a.k2);
  return a;
}
}  // namespace

// Draws points f to l as pairs of arcs that meet at a joint. The current point must be at w[f],
// and chords, lengths and unit tangents must be filled in. Tangents in w are changed on the way,
// which the following segment then sees.
short saursc(std::vector<WorkPoint>& w, int f, int l) {
  for (int j = f; j < l; ++j) {
    WorkPoint& P = w[static_cast<std::size_t>(j)];
    WorkPoint& Q = w[static_cast<std::size_t>(j + 1)];
    ArcTest cur = test_segment(P, Q);
    if (cur.d != 0 && j + 1 < l) {
      WorkPoint& N = w[static_cast<std::size_t>(j + 2)];
      ArcTest next = test_segment(Q, N);
      if (next.d == 0) {
        // Before a straight piece the curve takes over that piece's direction, so it runs into it
        // without a corner.
        Q.tx = N.tx = Q.cx;
        Q.ty = N.ty = Q.cy;
        cur = test_segment(P, Q);
      } else if (next.d == cur.d) {
        if (TurnTangentTowards(cur.d, cur.s1, cur.s2, next.s1, next.s2, Q.tx, Q.ty))
          cur = test_segment(P, Q);
      }
    }
    bool straight = cur.d == 0;
    double RP = 0, RQ = 0;
    if (!straight) {
      const double denom = 1.0 - cur.k1;
      // Zero stands for "no usable radius" here and below, and the test on the radii then chooses
      // a straight line. With k1 = k2 = 0.8, s1 = s2 = 0.6 and length 60, rho is 1 and both radii
      // are 50.
      const double rho = denom > 0 ? (1.0 - cur.k2) / denom : 0.0;
      const double sum = rho * cur.s1 + cur.s2;
      RQ = sum > 0 ? P.length / sum : 0.0;
      RP = rho * RQ;
      if (RQ < 3 || RQ > 1e11 || RP < 3 || RP > 1e11 || denom * RQ < 0.05) straight = true;
    }
    if (straight) {
      if (gerads(Q.x, Q.y) != 0) return fail("saursc", 8);
      continue;
    }
    if (cur.d == -1) {
      RP = -RP;
      RQ = -RQ;
    }
    const double cpx = P.x + RP * -P.ty, cpy = P.y + RP * P.tx;
    const double cqx = Q.x + RQ * -Q.ty, cqy = Q.y + RQ * Q.tx;
    // The joint is where the first circle runs parallel to the chord.
    double jx = cpx + RP * P.cy, jy = cpy + RP * -P.cx;
    // Keeps the joint off a column line, where rounding could decide which of the two arcs takes
    // that column: 30 becomes 30.01.
    if (jx - std::floor(jx) < 0.01) jx = std::floor(jx) + 0.01;
    if (kreiss(jx, jy, cpx, cpy, RP) != 0) return fail("saursc", 6);
    if (kreiss(Q.x, Q.y, cqx, cqy, RQ) != 0) return fail("saursc", 7);
  }
  return 0;
}

// Gives each point its chord direction as tangent, then replaces it by the refined one inside
// curve runs. Zero-length chords get (1, 0) so that no division by zero occurs.
void RefineCurveRuns(const short* kinds, std::vector<WorkPoint>& w, int count) {
  // Chords of every point.
  for (int i = 0; i + 1 < count; ++i) {
    WorkPoint& p = w[static_cast<std::size_t>(i)];
    const WorkPoint& q = w[static_cast<std::size_t>(i + 1)];
    const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
    p.length = len;
    if (len > 0) {
      p.cx = dx / len;
      p.cy = dy / len;
    } else {
      p.cx = 1;
      p.cy = 0;
    }
    p.tx = p.cx;
    p.ty = p.cy;
  }
  if (count > 0) {
    w[static_cast<std::size_t>(count - 1)].tx = count > 1 ? w[static_cast<std::size_t>(count - 2)].cx : 1;
    w[static_cast<std::size_t>(count - 1)].ty = count > 1 ? w[static_cast<std::size_t>(count - 2)].cy : 0;
  }
  std::vector<double> pts(static_cast<std::size_t>(2 * count));
  for (int i = 0; i < count; ++i) {
    pts[static_cast<std::size_t>(2 * i)] = w[static_cast<std::size_t>(i)].x;
    pts[static_cast<std::size_t>(2 * i + 1)] = w[static_cast<std::size_t>(i)].y;
  }
  std::vector<double> tangents;
  for (int i = 1; i < count;) {
    if (kinds[i] != 14) {
      ++i;
      continue;
    }
    const int f = i - 1;
    int l = i;
    while (l + 1 < count && kinds[l + 1] == 14) ++l;
    // The run also takes in a following point of kind 13 or more. Kinds 13, 14, 14, 13 give f = 0
    // and l = 3. buchsc finds its runs by the same rule, and the two must agree.
    if (l + 1 < count && kinds[l + 1] >= 13) ++l;
    if (l - f >= 2) {
      tangents.assign(static_cast<std::size_t>(2 * (l - f + 1)), 0.0);
      if (refine_curve_run_(kinds, pts.data(), f, l, tangents.data()) == 0) {
        for (int j = f; j <= l; ++j) {
          double tx = tangents[static_cast<std::size_t>(2 * (j - f))];
          double ty = tangents[static_cast<std::size_t>(2 * (j - f) + 1)];
          const double len = std::hypot(tx, ty);
          // A zero or non-finite tangent is dropped and the chord direction stays.
          if (len > 0 && std::isfinite(len)) {
            w[static_cast<std::size_t>(j)].tx = tx / len;
            w[static_cast<std::size_t>(j)].ty = ty / len;
          }
        }
      }
    }
    i = l + 1;
  }
}

// Adds no closing segment: the last point must repeat the first if the contour is to be closed.
short buchsc(const short* kinds, std::vector<WorkPoint>& w, int count) {
  if (count <= 0) return 0;
  set_current_point(w[0].x, w[0].y);
  for (int i = 1; i < count;) {
    if (kinds[i] == 14) {
      const int f = i - 1;
      int l = i;
      while (l + 1 < count && kinds[l + 1] == 14) ++l;
      if (l + 1 < count && kinds[l + 1] >= 13) ++l;
      if (l - f >= 2) {
        if (saursc(w, f, l) != 0) return fail("buchsc", 2);
      } else {
        for (int j = f + 1; j <= l; ++j)
          if (gerads(w[static_cast<std::size_t>(j)].x, w[static_cast<std::size_t>(j)].y) != 0)
            return fail("buchsc", 1);
      }
      i = l + 1;
    } else {
      if (gerads(w[static_cast<std::size_t>(i)].x, w[static_cast<std::size_t>(i)].y) != 0)
        return fail("buchsc", 1);
      ++i;
    }
  }
  return 0;
}

// Maps (x, y) to (ymax - ymin - y, x) and takes the limits from the stored floats. With ymin 0 and
// ymax 1000, (200, 300) becomes (700, 200).
void TurnPointsQuarter(QKInternalChar& g, double& max_x, double& min_x, double& max_y,
                       double& min_y, double ymin, double ymax) {
  const double h = (ymax - ymin) / 2.0;
  bool first = true;
  for (auto& p : g.points) {
    const double nx = 2.0 * h - p.y, ny = p.x;
    p.x = static_cast<float>(nx);
    p.y = static_cast<float>(ny);
    if (first) {
      max_x = min_x = p.x;
      max_y = min_y = p.y;
      first = false;
    }
    max_x = std::max<double>(max_x, p.x);
    min_x = std::min<double>(min_x, p.x);
    max_y = std::max<double>(max_y, p.y);
    min_y = std::min<double>(min_y, p.y);
  }
  if (first) max_x = min_x = max_y = min_y = 0;
}

short getrast(int width, int selector, int raster, int parity, ScanPicture& out) {
  out = ScanPicture();
  out.lines.resize(1);
  if (raster < 0) {
    const bool empty = selector == -2 || (selector == 0 && (parity & 1) != 0);
    if (!empty)
      out.lines[0] = {1, static_cast<std::int16_t>(std::clamp(width + 1, 2, 31999))};
  }
  return 0;
}

}  // namespace ustral
