// Lines of element runs: the dominant segment, the chord or a least-squares fit.
#include <cmath>
#include <vector>

#include "tracer_state.h"

using namespace tracer;
namespace ts = tracer_state;

namespace {
const VertexRecord& vx(int i) { return ts::el.vertices[i]; }
double seg(int v) { return v <= 0 ? 0.0 : vx(v).length; }

// The line form through P towards Q.
void line_through(double px, double py, double qx, double qy, double vertical_limit, short& code,
                  LineForm& line) {
  const double dx = qx - px, dy = qy - py;
  // A run this close to vertical is stored as x = px with slope 0, which avoids dividing by a tiny
  // dx; the sign of code keeps the direction.
  if (std::fabs(dx) <= vertical_limit) {
    code = dy >= 0 ? 2 : -2;
    line.b = px;
    line.m = 0;
  } else {
    line.m = dy / dx;
    line.b = py - line.m * px;
    code = dx < 0 ? -1 : 1;
  }
  line.code = code;
}
}  // namespace

// Classifies a run by where its length lies. Shape 1 means one straight line carries at least 80%
// of the total, with vertex on it; otherwise shapes 2, 4 and 3 mean a long first, last or both end
// segments, and 0 means none of these.
short gdirec(int first, int last, double chord, short& shape, int& vertex) {
  shape = 0;
  vertex = last;
  double total = chord;
  if (last - first + 1 == 2) total = seg(first) + seg(last);
  struct Group {
    double direction, intercept, length;
  };
  std::vector<Group> groups;
  const bool from_end = seg(last) > seg(first);
  double walked = 0, dominant = 0;
  for (int i = 0; i <= last - first; ++i) {
    const int v = from_end ? last - i : first + i;
    const double dir = vx(v).direction;
    const bool vertical = std::fabs(std::cos(dir)) < 1e-12;
    // Segments belong together only if they lie on the same line, so direction and intercept must
    // both agree; a vertical one uses x since its tangent is useless.
    const double intercept = vertical ? vx(v).x : vx(v).y - std::tan(dir) * vx(v).x;
    Group* g = nullptr;
    for (auto& k : groups)
      if (std::fabs(k.direction - dir) < 1e-7 && std::fabs(k.intercept - intercept) < 1e-7) g = &k;
    if (!g) {
      if (groups.size() >= 20) break;
      groups.push_back({dir, intercept, 0});
      g = &groups.back();
    }
    g->length += seg(v);
    walked += seg(v);
    if (g->length > dominant) dominant = g->length;
    if (dominant >= 0.8 * total) {
      shape = 1;
      vertex = v;
      return 0;
    }
    // Gives up once segments off the dominant line exceed 24% of the total: 24 units for a total
    // of 100.
    if (walked - dominant > 1.2 * 0.2 * total) break;
  }
  if (total >= 4 * ts::el.corner_size) {
    const double t = 0.45 * total;
    if (seg(first) < t && seg(last) >= t) shape = 4;
    else if (seg(first) >= t) shape = seg(last) >= t ? 3 : 2;
  }
  return 0;
}

// Uses the dominant segment for shape 1 and the chord for shape 3 or a single segment; other
// shapes are fitted. mse is only filled by the free fit of shape 0.
short gerfit(int first, int last, short& code, LineForm& line, double& mse) {
  mse = 0;
  const VertexRecord &s = vx(first - 1), &k = vx(last);
  const double dx = k.x - s.x, dy = k.y - s.y, d = std::hypot(dx, dy);
  short shape = 1;
  int v = last;
  if (last > first) gdirec(first, last, d, shape, v);
  if (last == first || shape == 1 || shape == 3) {
    if (shape == 1 && last > first)
      line_through(vx(v - 1).x, vx(v - 1).y, vx(v).x, vx(v).y, 0, code, line);
    else
      line_through(s.x, s.y, k.x, k.y, 0, code, line);
    return 0;
  }
  if (d < 1e-7) return 1;
  const double ux = dx / d, uy = dy / d;
  // The vertex chain in the chord's frame, sampled at 12 abscissas.
  std::vector<double> along, across;
  for (int i = first - 1; i <= last; ++i) {
    along.push_back((vx(i).x - s.x) * ux + (vx(i).y - s.y) * uy);
    across.push_back(-(vx(i).x - s.x) * uy + (vx(i).y - s.y) * ux);
  }
  double xs[12], ys[12];
  for (int k2 = 1; k2 <= 12; ++k2) {
    // Thirteen equal parts give twelve inner samples, leaving out the chord's ends, where the
    // deviation is zero anyway. With d = 26 they lie at 2, 4 up to 24.
    const double a = d * k2 / 13;
    xs[k2 - 1] = a;
    ys[k2 - 1] = across.back();
    for (std::size_t i = 1; i < along.size(); ++i) {
      const double a0 = along[i - 1], a1 = along[i];
      // Tests both orders because the chain may run backwards along the chord; the first segment
      // covering the abscissa counts.
      if ((a0 <= a && a <= a1) || (a1 <= a && a <= a0)) {
        const double t = a1 != a0 ? (a - a0) / (a1 - a0) : 0;
        ys[k2 - 1] = across[i - 1] + t * (across[i] - across[i - 1]);
        break;
      }
    }
  }
  double y0, y1;
  if (shape == 0) {
    double mean, c[2];
    if (Poly1(xs, ys, mean, 12, mse, c) != 0) return 1;
    y0 = c[0] + c[1] * (0 - mean);
    y1 = c[0] + c[1] * (d - mean);
  } else {
    double c[2];
    // The line is pinned to the chord's end that has the long segment: the start for shape 2, the
    // far end for shape 4.
    poly1f1(shape == 2 ? 0 : d, 0, xs, ys, 12, c);
    y0 = c[0];
    y1 = c[0] + c[1] * d;
  }
  // Turns the fitted heights at both chord ends back into contour coordinates.
  const double p0x = s.x - y0 * uy, p0y = s.y + y0 * ux;
  const double p1x = s.x + d * ux - y1 * uy, p1y = s.y + d * uy + y1 * ux;
  line_through(p0x, p0y, p1x, p1y, 1e-7, code, line);
  return 0;
}
