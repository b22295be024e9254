// Line-and-arc refinement of an offset contour: the GK point list (straight elements and
// the biarcs of curve sections), the split of a contour at its self-crossings, the choice
// of the pieces that belong to the offset outline, and the way back to QK points.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "char_geometry.h"
#include "contouring.h"
#include "offset_settings.h"
#include "outline_toolbox.h"
#include "section_geometry.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNearEndCos = 0.9962;        // 5 degrees
constexpr double kInsertAngle = 0.0436332313;  // 2.5 degrees
constexpr double kArcSagLimit = 1.0;  // an arc straying less from its chord may be drawn so

bool is_curve_kind(short k) { return k == 14 || k == 10014; }

// Appends one GK point; false (status 1) when the list would reach its capacity.
bool gk_append(int& count, const int& capacity, short* gk, float* gx, float* gy, float* cx,
               float* cy, float* r, short kind, float px, float py, float ox, float oy,
               float radius, int& status) {
  if (count + 1 >= capacity) {
    status = 1;
    return false;
  }
  gk[count] = kind;
  gx[count] = px;
  gy[count] = py;
  cx[count] = ox;
  cy[count] = oy;
  r[count] = radius;
  ++count;
  return true;
}

}  // namespace

void qkgk_(const int& n, const float* ext_in, const float* x, const float* y,
           const short* kinds, const int& gk_capacity, int& gk_count, float* ext_out,
           float* gx, float* gy, short* gk, float* lengths, float* dir_x, float* dir_y,
           float* tan_x, float* tan_y, float* spline, float* centre_x, float* centre_y,
           float* radius, const int& start_capacity, int& status) {
  status = 0;
  for (int i = 0; i < 6; ++i) ext_out[i] = ext_in[i];
  gk_count = 0;
  if (n <= 1) {
    gk_count = n;
    if (n == 1) {
      if (gk_capacity <= 1) { status = 1; return; }
      gk[0] = 28;
      gx[0] = x[0];
      gy[0] = y[0];
      centre_x[0] = centre_y[0] = radius[0] = 0;
    }
    return;
  }
  // The start list holds no more than the start points there are (a list of the whole
  // start_capacity would be cleared for nothing on every call).
  int starts_there = 0;
  for (int i = 0; i < n; ++i) starts_there += kinds[i] == 12 ? 1 : 0;
  if (starts_there == 0 || starts_there > start_capacity) { status = 2; return; }
  std::vector<int> starts(static_cast<std::size_t>(starts_there));
  int count = 0, st = 0;
  list_start_points_(kinds, n, starts_there, count, starts.data(), st);
  if (st != 0) { status = 2; return; }
  contour_tangents_(n, kinds, x, y, tan_x, tan_y, spline, lengths, dir_x, dir_y);
  for (int c = 0; c < count; ++c) {
    const int f = starts[c], e = c + 1 < count ? starts[c + 1] - 1 : n;
    // The start point's own kind is that of the closing point of a closed contour.
    const bool closed = e > f && x[e - 1] == x[f - 1] && y[e - 1] == y[f - 1];
    auto real_kind = [&](int i) {
      return i == f && closed ? kinds[e - 1] : kinds[i - 1];
    };
    if (!gk_append(gk_count, gk_capacity, gk, gx, gy, centre_x, centre_y, radius, 28,
                   x[f - 1], y[f - 1], 0, 0, 0, status)) {
      return;
    }
    for (int i = f + 1; i <= e; ++i) {
      const short ki = kinds[i - 1];
      const short qk = ki == 10014 ? short(14) : ki;
      bool arcs = false;
      if (is_curve_kind(ki) || is_curve_kind(real_kind(i - 1))) {
        const float t1x = tan_x[i - 2], t1y = tan_y[i - 2];
        float t2x = tan_x[i - 1], t2y = tan_y[i - 1];
        if (ki == 13 && i >= 3 && (spline[i - 3] != 0 || spline[i - 2] != 0)) {
          float L;
          vekto_(0, 0, spline[i - 3], spline[i - 2], L, t2x, t2y);
        }
        float jx, jy, r1, c1x, c1y, r2, c2x, c2y;
        int bs = 0;
        tangent_pair_intersection_(x[i - 2], y[i - 2], t1x, t1y, x[i - 1], y[i - 1], t2x, t2y,
                                   jx, jy, r1, c1x, c1y, r2, c2x, c2y, bs);
        const float a1 = std::fabs(r1), a2 = std::fabs(r2);
        if (bs == 0 && a1 > 0 && a1 < 5e15f && a2 > 0 && a2 < 5e15f && std::isfinite(jx) &&
            std::isfinite(jy)) {
          const short type = r1 > 0 ? 64 : 48;
          if (!gk_append(gk_count, gk_capacity, gk, gx, gy, centre_x, centre_y, radius, type,
                         jx, jy, x[i - 2] - c1x, y[i - 2] - c1y, a1, status) ||
              !gk_append(gk_count, gk_capacity, gk, gx, gy, centre_x, centre_y, radius,
                         short(type + qk), x[i - 1], y[i - 1], jx - c2x, jy - c2y, a2,
                         status)) {
            return;
          }
          arcs = true;
        }
      }
      if (!arcs && !gk_append(gk_count, gk_capacity, gk, gx, gy, centre_x, centre_y, radius,
                              short(32 + qk), x[i - 1], y[i - 1], 0, 0, 0, status)) {
        return;
      }
    }
  }
}

void gkqk_(const int& gk_count, const int* ext_in, const float* gx, const float* gy,
           const short* gk, int& n, int* ext_out, float* x, float* y, short* kinds) {
  for (int i = 0; i < 6; ++i) ext_out[i] = ext_in[i];
  n = 0;
  for (int i = 0; i < gk_count; ++i) {
    const int k = gk[i] % 16;
    if (k <= 0) continue;
    kinds[n] = short(k);
    x[n] = gx[i];
    y[n] = gy[i];
    ++n;
  }
}

namespace {

// One point of a GK contour; the element that ends here is straight (type 2) or an arc
// (3 turning clockwise, 4 counter-clockwise) whose centre lies at the previous point
// minus (ox, oy).
struct Gp {
  short k;
  double x, y, ox, oy, r;
  int type() const { return k / 16; }
  int qk() const { return k % 16; }
};
using Piece = std::vector<Gp>;  // start point .. closing point (same position as the start)

struct Arc {
  double cx, cy, r, dir, a0, sweep;
};

double norm_angle(double a) {
  a = std::fmod(a, 2 * kPi);
  return a < 0 ? a + 2 * kPi : a;
}

bool arc_of(const Gp& a, const Gp& b, Arc& arc) {
  if (b.type() != 3 && b.type() != 4) return false;
  if (!(b.r > 0)) return false;
  arc.cx = a.x - b.ox;
  arc.cy = a.y - b.oy;
  arc.r = b.r;
  arc.dir = b.type() == 4 ? 1.0 : -1.0;
  arc.a0 = std::atan2(a.y - arc.cy, a.x - arc.cx);
  const double a1 = std::atan2(b.y - arc.cy, b.x - arc.cx);
  arc.sweep = norm_angle(arc.dir * (a1 - arc.a0));
  return true;
}

// Angle of P along the arc from its start (in its turning sense).
double arc_param(const Arc& arc, double px, double py) {
  return norm_angle(arc.dir * (std::atan2(py - arc.cy, px - arc.cx) - arc.a0));
}

int orient(double ax, double ay, double bx, double by, double cx, double cy) {
  const double v = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  return v > 1e-6 ? 1 : v < -1e-6 ? -1 : 0;
}

// Crossing point of the lines through A -> B and C -> D; false when they are parallel.
bool line_crossing(double ax, double ay, double bx, double by, double cx, double cy,
                   double dx, double dy, double& X, double& Y) {
  const double ux = bx - ax, uy = by - ay, vx = dx - cx, vy = dy - cy;
  const double den = ux * vy - uy * vx;
  if (den == 0) return false;
  const double t = ((cx - ax) * vy - (cy - ay) * vx) / den;
  X = ax + t * ux;
  Y = ay + t * uy;
  return true;
}

// Proper crossing of the segments A -> B and C -> D: the ends of each lie strictly on
// both sides of the other's line (no touching, no crossing at an end).
bool segments_cross_properly(double ax, double ay, double bx, double by, double cx,
                             double cy, double dx, double dy, double& X, double& Y) {
  if (orient(ax, ay, bx, by, cx, cy) * orient(ax, ay, bx, by, dx, dy) >= 0) return false;
  if (orient(cx, cy, dx, dy, ax, ay) * orient(cx, cy, dx, dy, bx, by) >= 0) return false;
  return line_crossing(ax, ay, bx, by, cx, cy, dx, dy, X, Y);
}

// Crossing of the segments A -> B and C -> D with a margin: their boxes widened by margin
// have to meet, and the crossing of their lines has to lie within both segments' extents
// (along each one's main axis) widened by margin, so a crossing just past an end counts.
// Parallel or degenerate segments do not cross.
bool segments_cross_with_margin_(double ax, double ay, double bx, double by, double cx,
                                 double cy, double dx, double dy, double margin, double& X,
                                 double& Y) {
  if (std::max(ax, bx) + margin < std::min(cx, dx) - margin ||
      std::max(cx, dx) + margin < std::min(ax, bx) - margin ||
      std::max(ay, by) + margin < std::min(cy, dy) - margin ||
      std::max(cy, dy) + margin < std::min(ay, by) - margin) {
    return false;
  }
  double px, py;
  if (!line_crossing(ax, ay, bx, by, cx, cy, dx, dy, px, py)) return false;
  if (!std::isfinite(px) || !std::isfinite(py)) return false;
  auto within = [&](double sx, double sy, double ex, double ey) {
    const bool along_x = std::fabs(ex - sx) >= std::fabs(ey - sy);
    const double c = along_x ? px : py, a = along_x ? sx : sy, b = along_x ? ex : ey;
    return c >= std::min(a, b) - margin && c <= std::max(a, b) + margin;
  };
  if (!within(ax, ay, bx, by) || !within(cx, cy, dx, dy)) return false;
  X = px;
  Y = py;
  return true;
}

// A candidate crossing of two elements; t its parameter along the straight one (0 at its
// start, 1 at its end), when one of them is straight.
struct Candidate {
  double x, y, t;
};

// Crossings of the line through A and B with the circle of arc, the one nearer to A
// first; 0 when the line misses or only touches the circle, or A and B coincide.
int line_circle_intersection_(double ax, double ay, double bx, double by, const Arc& arc,
                              Candidate* out) {
  const double ux = bx - ax, uy = by - ay;
  const double fx = ax - arc.cx, fy = ay - arc.cy;
  const double a = ux * ux + uy * uy, b = 2 * (fx * ux + fy * uy),
               c = fx * fx + fy * fy - arc.r * arc.r;
  if (a <= 0) return 0;
  const double disc = b * b - 4 * a * c;
  if (disc <= 0) return 0;
  const double sq = std::sqrt(disc);
  int found = 0;
  for (double t : {(-b - sq) / (2 * a), (-b + sq) / (2 * a)}) {
    out[found] = Candidate{ax + t * ux, ay + t * uy, t};
    ++found;
  }
  return found;
}

// The two crossings of the circles of p and q; 0 when they lie apart, one inside the
// other, touch, or share their centre.
int circle_intersection_(const Arc& p, const Arc& q, Candidate* out) {
  const double dx = q.cx - p.cx, dy = q.cy - p.cy;
  const double d = std::hypot(dx, dy);
  if (d <= 1e-9 || d >= p.r + q.r || d <= std::fabs(p.r - q.r)) return 0;
  const double a = (p.r * p.r - q.r * q.r + d * d) / (2 * d);
  const double h2 = p.r * p.r - a * a;
  if (h2 <= 0) return 0;
  const double h = std::sqrt(h2);
  const double mx = p.cx + a * dx / d, my = p.cy + a * dy / d;
  int found = 0;
  for (double sgn : {1.0, -1.0}) {
    out[found] = Candidate{mx - sgn * h * dy / d, my + sgn * h * dx / d, 0};
    ++found;
  }
  return found;
}

// Of the candidates, those that lie on both elements a0 -> a1 and b0 -> b1 (pa, pb their
// arcs, null for a straight element): within the element's chord length plus margin of
// both its ends, for each element. Of two, the one nearer to a0 along a is taken; false
// when none lies on both.
bool crossing_on_elements_(const Gp& a0, const Gp& a1, const Gp& b0, const Gp& b1,
                           const Arc* pa, double margin, const Candidate* candidates,
                           int count, double& X, double& Y) {
  auto near_both_ends = [margin](const Gp& e0, const Gp& e1, double px, double py) {
    const double reach = std::hypot(e1.x - e0.x, e1.y - e0.y) + margin;
    return std::hypot(px - e0.x, py - e0.y) <= reach && std::hypot(px - e1.x, py - e1.y) <= reach;
  };
  double xs[2], ys[2];
  int found = 0;
  for (int k = 0; k < count && k < 2; ++k) {
    const Candidate& c = candidates[k];
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) continue;
    if (!near_both_ends(a0, a1, c.x, c.y) || !near_both_ends(b0, b1, c.x, c.y)) continue;
    xs[found] = c.x;
    ys[found] = c.y;
    ++found;
  }
  if (found == 0) return false;
  int best = 0;
  if (found == 2) {
    // Along an arc, a candidate just before its start (within the margin) comes first.
    auto along = [&](int i) {
      if (pa == nullptr) return (xs[i] - a0.x) * (a1.x - a0.x) + (ys[i] - a0.y) * (a1.y - a0.y);
      const double t = arc_param(*pa, xs[i], ys[i]);
      return t > 0.5 * (pa->sweep + 2 * kPi) ? t - 2 * kPi : t;
    };
    if (along(1) < along(0)) best = 1;
  }
  X = xs[best];
  Y = ys[best];
  return true;
}

struct Box {
  double x0, y0, x1, y1;
};

// The box grown by grow on every side.
Box widened(Box bx, double grow) {
  bx.x0 -= grow;
  bx.y0 -= grow;
  bx.x1 += grow;
  bx.y1 += grow;
  return bx;
}

// Box of an element, widened by margin: an arc by its circle when it turns by a third of
// a circle or more (points of the circle off the arc can then lie within the chord length
// of both ends), else by its chord widened by the sagitta.
Box element_box(const Gp& a, const Gp& b, const Arc* arc, double margin) {
  Box bx{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  double grow = margin;
  if (arc) {
    if (arc->sweep >= 2 * kPi / 3) {
      grow += 2 * arc->r;
    } else {
      grow += arc->r * (1 - std::cos(0.5 * arc->sweep));
    }
    grow += 1e-6;
  }
  return widened(bx, grow);
}

// Whether arc_of makes an arc of the element a -> b.
bool is_arc(const Gp& a, const Gp& b) {
  (void)a;
  return (b.type() == 3 || b.type() == 4) && b.r > 0;
}

// A box that holds element_box's box of the element, found without the arc's angles:
// the half turn's cosine from the unit radii at the ends (a margin far above the rounding
// of either way), the whole circle where the turn may reach a third of a circle.
Box element_outer_box(const Gp& a, const Gp& b, bool curved, double margin) {
  Box bx{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  double grow = margin;
  if (curved) {
    const double cx = a.x - b.ox, cy = a.y - b.oy;
    const double ux = a.x - cx, uy = a.y - cy, vx = b.x - cx, vy = b.y - cy;
    const double lu = std::sqrt(ux * ux + uy * uy), lv = std::sqrt(vx * vx + vy * vy);
    const double dir = b.type() == 4 ? 1.0 : -1.0;
    double g = 2 * b.r;
    if (lu > 0 && lv > 0) {
      const double luv = lu * lv;
      const double sine = dir * (ux * vy - uy * vx) / luv;
      const double h = 0.5 * (1 + (ux * vx + uy * vy) / luv);  // cosine of the half turn, squared
      if (sine > 1e-6 && h > 0.25 + 1e-6) {  // turns by less than a third of a circle
        g = b.r * (1 - std::sqrt(h)) + 1e-9 * b.r + 1e-9;
      }
    }
    grow += g + 1e-6;
  }
  return widened(bx, grow);
}

// Crossing of the elements a0 -> a1 and b0 -> b1, the one nearest to a0 along a; pa, pb
// their arcs (null for a straight element). When the crossing accepted before (previous,
// null when there is none) is one of the four end points, both elements count as
// straight. Two straight elements cross within box_margin of their ends; a crossing
// with an arc has to lie within each element's chord length plus join_margin of both
// its ends. X, Y stay as they were when there is no crossing.
bool element_crossing_(const Gp& a0, const Gp& a1, const Gp& b0, const Gp& b1, const Arc* pa,
                       const Arc* pb, const Gp* previous, double& X, double& Y) {
  if (previous != nullptr) {
    for (const Gp* e : {&a0, &a1, &b0, &b1}) {
      if (e->x == previous->x && e->y == previous->y) {
        pa = pb = nullptr;
        break;
      }
    }
  }
  if (pa == nullptr && pb == nullptr) {
    const double margin = std::fabs(static_cast<double>(offset_settings.box_margin));
    return segments_cross_with_margin_(a0.x, a0.y, a1.x, a1.y, b0.x, b0.y, b1.x, b1.y, margin,
                                       X, Y);
  }
  Candidate candidates[2];
  int count = 0;
  if (pa != nullptr && pb != nullptr) {
    count = circle_intersection_(*pa, *pb, candidates);
  } else if (pb != nullptr) {
    count = line_circle_intersection_(a0.x, a0.y, a1.x, a1.y, *pb, candidates);
  } else {
    count = line_circle_intersection_(b0.x, b0.y, b1.x, b1.y, *pa, candidates);
  }
  const double margin = std::fabs(static_cast<double>(offset_settings.join_margin));
  return crossing_on_elements_(a0, a1, b0, b1, pa, margin, candidates, count, X, Y);
}

// Work storage of the crossing search, kept over the splits of one contour.
struct SplitWork {
  std::vector<Box> outer, boxes, sorted;
  std::vector<Arc> arcs;
  std::vector<char> curved, made;
  std::vector<std::pair<double, int>> order, spare;
  std::vector<std::uint64_t> keys, spare_keys;
  std::vector<int> grid_start, grid_filed, grid_fill, grid_large;
  std::vector<char> grid_small;
};

// Sorts the (value, element) pairs, given in rising element order with finite values, as
// std::sort orders them: by value, equal values by element. A stable radix sort on the
// bits of the values (turned so that their order as unsigned numbers is their order as
// numbers, both zeros as one): a contour split many times sorts its elements once a split.
void sort_by_value(std::vector<std::pair<double, int>>& order, SplitWork& w) {
  const std::size_t n = order.size();
  if (n < 64) {
    std::sort(order.begin(), order.end());
    return;
  }
  w.keys.resize(n);
  w.spare_keys.resize(n);
  w.spare.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double v = order[i].first + 0.0;  // -0 as +0
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    w.keys[i] = (b >> 63) != 0 ? ~b : b | (std::uint64_t(1) << 63);
  }
  constexpr int kBits = 11;
  constexpr std::size_t kBuckets = std::size_t(1) << kBits;
  std::array<std::size_t, kBuckets> count;
  for (int shift = 0; shift < 64; shift += kBits) {
    count.fill(0);
    for (std::size_t i = 0; i < n; ++i) ++count[(w.keys[i] >> shift) & (kBuckets - 1)];
    if (count[(w.keys[0] >> shift) & (kBuckets - 1)] == n) continue;  // one digit for all
    std::size_t at = 0;
    for (std::size_t& c : count) {
      const std::size_t here = c;
      c = at;
      at += here;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t to = count[(w.keys[i] >> shift) & (kBuckets - 1)]++;
      w.spare_keys[to] = w.keys[i];
      w.spare[to] = order[i];
    }
    w.keys.swap(w.spare_keys);
    order.swap(w.spare);
  }
}

double signed_area(const Piece& p) {
  double s = 0;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) s += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
  return 0.5 * s;
}

// The part of element prev -> end from the crossing (X, Y) to its end: the points that
// begin a piece after its start point X (an inserted arc point, or the end point kept as
// a QK point when it lies within 5 degrees of the crossing).
void after_crossing(const Gp& prev, Gp end, double X, double Y, bool straight, Piece& out) {
  Arc arc;
  if (straight || !arc_of(prev, end, arc)) {
    out.push_back(end);
    return;
  }
  const double ex = end.x - arc.cx, ey = end.y - arc.cy, qx = X - arc.cx, qy = Y - arc.cy;
  const double cosine = (ex * qx + ey * qy) / (arc.r * arc.r);
  if (cosine >= kNearEndCos) {
    if (end.qk() == 0) end.k = short(end.k + 14);
    end.ox = qx;
    end.oy = qy;
    out.push_back(end);
    return;
  }
  const double a = std::atan2(qy, qx) + arc.dir * kInsertAngle;
  Gp ins{short(end.type() * 16 + 14), arc.cx + arc.r * std::cos(a), arc.cy + arc.r * std::sin(a),
         qx, qy, arc.r};
  end.ox = ins.x - arc.cx;
  end.oy = ins.y - arc.cy;
  out.push_back(ins);
  out.push_back(end);
}

// The closing point X of a piece whose last element is the first part of prev -> end.
Gp before_crossing(Gp& prev, const Gp& end, double X, double Y, bool straight) {
  Arc arc;
  if (straight || !arc_of(prev, end, arc)) return Gp{short(32 + 13), X, Y, 0, 0, 0};
  const double px = prev.x - arc.cx, py = prev.y - arc.cy, qx = X - arc.cx, qy = Y - arc.cy;
  if ((px * qx + py * qy) / (arc.r * arc.r) >= kNearEndCos && prev.qk() == 0) {
    prev.k = short(prev.k + 14);
  }
  return Gp{short(end.type() * 16 + 13), X, Y, px, py, arc.r};
}

// Drops points within 1.0 in x and y of the point before them (not the start and closing
// points), a point that exists only in the GK list first. A corner dropped so leaves its
// kind to the point that stays (a crossing next to a biarc junction keeps its kink).
void drop_close_points(Piece& p) {
  for (std::size_t i = 1; i + 1 < p.size() && p.size() > 4;) {
    if (std::fabs(p[i].x - p[i - 1].x) < 1 && std::fabs(p[i].y - p[i - 1].y) < 1) {
      Gp& stays = p[i - 1];
      if (p[i].qk() == 13 && i >= 2 && stays.qk() != 13)
        stays.k = short(stays.type() * 16 + 13);
      p.erase(p.begin() + long(i));
      continue;
    }
    ++i;
  }
}

// A long piece meets its pairs of boxes through a grid: each box is filed in the cells it
// covers (one too large for that with the others' pairs at once), and a pair is met in the
// one cell that holds the lower left corner of the part the two boxes share. The same pairs
// as the sweep's, boxes meeting on their edges included: a sweep in x walks, at a round
// contour's sides, every box of the side against every other.
constexpr int kGridFrom = 512;

template <class Meet>
void meeting_boxes_in_grid(SplitWork& w, int m, Meet&& meet) {
  double gx0 = w.outer[1].x0, gy0 = w.outer[1].y0, gx1 = w.outer[1].x1, gy1 = w.outer[1].y1;
  for (int e = 2; e <= m; ++e) {
    const Box& b = w.outer[e];
    gx0 = std::min(gx0, b.x0);
    gy0 = std::min(gy0, b.y0);
    gx1 = std::max(gx1, b.x1);
    gy1 = std::max(gy1, b.y1);
  }
  const int cells = std::clamp(int(std::sqrt(double(m))), 1, 1024);
  const double sx = gx1 > gx0 ? cells / (gx1 - gx0) : 0, sy = gy1 > gy0 ? cells / (gy1 - gy0) : 0;
  auto cell_x = [&](double v) { return std::clamp(int((v - gx0) * sx), 0, cells - 1); };
  auto cell_y = [&](double v) { return std::clamp(int((v - gy0) * sy), 0, cells - 1); };
  constexpr int kMostCells = 16;
  std::vector<int>& start = w.grid_start;
  std::vector<int>& filed = w.grid_filed;
  std::vector<int>& large = w.grid_large;
  start.assign(std::size_t(cells) * cells + 1, 0);
  large.clear();
  auto covers = [&](const Box& b, int& x0, int& x1, int& y0, int& y1) {
    x0 = cell_x(b.x0), x1 = cell_x(b.x1), y0 = cell_y(b.y0), y1 = cell_y(b.y1);
    return (x1 - x0 + 1) * (y1 - y0 + 1) <= kMostCells;
  };
  w.grid_small.assign(std::size_t(m) + 1, 0);
  for (int e = 1; e <= m; ++e) {
    int x0, x1, y0, y1;
    if (!covers(w.outer[e], x0, x1, y0, y1)) {
      large.push_back(e);
      continue;
    }
    w.grid_small[std::size_t(e)] = 1;
    for (int cy = y0; cy <= y1; ++cy)
      for (int cx = x0; cx <= x1; ++cx) ++start[std::size_t(cy) * cells + cx + 1];
  }
  for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
  filed.resize(std::size_t(start.back()));
  std::vector<int>& fill = w.grid_fill;
  fill.assign(start.begin(), start.end() - 1);
  for (int e = 1; e <= m; ++e) {
    if (!w.grid_small[std::size_t(e)]) continue;
    int x0, x1, y0, y1;
    covers(w.outer[e], x0, x1, y0, y1);
    for (int cy = y0; cy <= y1; ++cy)
      for (int cx = x0; cx <= x1; ++cx) filed[std::size_t(fill[std::size_t(cy) * cells + cx]++)] = e;
  }
  auto boxes_meet = [](const Box& a, const Box& b) {
    return !(b.x0 > a.x1 || a.x0 > b.x1 || b.y0 > a.y1 || a.y0 > b.y1);
  };
  for (int c = 0; c < cells * cells; ++c) {
    const int cx = c % cells, cy = c / cells;
    for (int u = start[std::size_t(c)]; u < start[std::size_t(c) + 1]; ++u) {
      const int ea = filed[std::size_t(u)];
      const Box& ba = w.outer[ea];
      for (int v = u + 1; v < start[std::size_t(c) + 1]; ++v) {
        const int eb = filed[std::size_t(v)];
        const Box& bb = w.outer[eb];
        if (!boxes_meet(ba, bb)) continue;
        if (cell_x(std::max(ba.x0, bb.x0)) != cx || cell_y(std::max(ba.y0, bb.y0)) != cy) continue;
        meet(ea, eb);
      }
    }
  }
  for (std::size_t a = 0; a < large.size(); ++a) {
    const int ea = large[a];
    const Box& ba = w.outer[ea];
    for (int eb = 1; eb <= m; ++eb) {
      if (eb == ea || (!w.grid_small[std::size_t(eb)] && eb < ea)) continue;  // large pairs once
      if (boxes_meet(ba, w.outer[eb])) meet(ea, eb);
    }
  }
}

// Splits the piece at its first self-crossing into a and b; false when it has none.
// after_split: p begins at the crossing split before (the start of a piece a split made).
bool split_at_crossing_(const Piece& p, bool straight, bool after_split, Piece& a, Piece& b,
                        SplitWork& w) {
  const int m = int(p.size()) - 1;  // elements 1 .. m, element j ends at point j
  if (m < 4) return false;
  const std::size_t size = static_cast<std::size_t>(m + 1);
  w.outer.resize(size);
  w.boxes.resize(size);
  w.arcs.resize(size);
  w.curved.assign(size, 0);
  w.made.assign(size, 0);
  // Crossings count a little past the ends of the elements.
  const double margin = std::max(std::fabs(static_cast<double>(offset_settings.box_margin)),
                                 std::fabs(static_cast<double>(offset_settings.join_margin)));
  bool finite = std::isfinite(margin);
  for (int j = 1; j <= m; ++j) {
    const bool curved = !straight && is_arc(p[j - 1], p[j]);
    w.curved[j] = curved ? 1 : 0;
    const Box& o = w.outer[j] = element_outer_box(p[j - 1], p[j], curved, margin);
    finite = finite && std::isfinite(o.x0) && std::isfinite(o.y0) && std::isfinite(o.x1) &&
             std::isfinite(o.y1);
  }
  // The exact box (and the arc) of an element, made when a pair first needs it.
  auto exact = [&](int e) -> const Box& {
    if (!w.made[e]) {
      if (w.curved[e]) arc_of(p[e - 1], p[e], w.arcs[e]);
      w.boxes[e] = element_box(p[e - 1], p[e], w.curved[e] ? &w.arcs[e] : nullptr, margin);
      w.made[e] = 1;
    }
    return w.boxes[e];
  };
  if (!finite) {
    // Boxes that are not finite do not order: the sweep runs on the exact boxes.
    for (int e = 1; e <= m; ++e) w.outer[e] = exact(e);
  }
  auto arc = [&](int e) -> const Arc* { return w.curved[e] ? &w.arcs[e] : nullptr; };
  // The first crossing in walking order (element i from the first, then j), found by a
  // sweep in x over boxes that hold the exact boxes: every pair whose exact boxes meet is
  // tested and the earliest crossing pair kept, so neither the sweep's boxes nor the
  // order among equal box starts change what is found.
  w.order.resize(static_cast<std::size_t>(m));
  for (int e = 1; e <= m; ++e) w.order[std::size_t(e - 1)] = {w.outer[e].x0, e};
  bool ordered = true;
  for (int e = 1; e <= m && ordered; ++e)
    ordered = std::isfinite(w.outer[e].x0) && std::isfinite(w.outer[e].x1) &&
              std::isfinite(w.outer[e].y0) && std::isfinite(w.outer[e].y1);
  if (ordered && m >= kGridFrom) {
    // the grid below finds the pairs
  } else if (ordered) {
    sort_by_value(w.order, w);
  } else {
    std::sort(w.order.begin(), w.order.end());
  }
  const std::size_t count = w.order.size();
  w.sorted.resize(count);
  for (std::size_t o = 0; o < count; ++o) w.sorted[o] = w.outer[std::size_t(w.order[o].second)];
  int i = 0, j = 0;
  double X = 0, Y = 0;
  // A pair of elements whose boxes meet: kept when it crosses before the pair kept.
  auto consider = [&](int ea, int eb) {
    const int ci = std::min(ea, eb), cj = std::max(ea, eb);
    if (cj < ci + 2 || (ci == 1 && cj == m)) return;  // neighbours
    if (i != 0 && (ci > i || (ci == i && cj >= j))) return;  // not earlier
    const Box& ea_box = exact(ea);
    const Box& eb_box = exact(eb);
    if (eb_box.x0 > ea_box.x1 || ea_box.x0 > eb_box.x1) return;
    if (eb_box.y0 > ea_box.y1 || ea_box.y0 > eb_box.y1) return;
    double cx, cy;
    if (!element_crossing_(p[ci - 1], p[ci], p[cj - 1], p[cj], arc(ci), arc(cj),
                           after_split ? &p[0] : nullptr, cx, cy))
      return;
    if (!straight) {
      // Elements around a tiny middle element, and a crossing at the piece's start.
      if (cj == ci + 2 && std::fabs(p[ci].x - p[ci + 1].x) < 1.5 &&
          std::fabs(p[ci].y - p[ci + 1].y) < 1.5) {
        return;
      }
      if (std::fabs(cx - p[0].x) < 1.0 && std::fabs(cy - p[0].y) < 1.0) return;
    }
    i = ci;
    j = cj;
    X = cx;
    Y = cy;
  };
  if (ordered && m >= kGridFrom) {
    meeting_boxes_in_grid(w, m, consider);
  } else {
    for (std::size_t oa = 0; oa < count; ++oa) {
      const int ea = w.order[oa].second;
      const Box& ba = w.sorted[oa];
      for (std::size_t ob = oa + 1; ob < count; ++ob) {
        const Box& bb = w.sorted[ob];
        if (bb.x0 > ba.x1) break;
        if (bb.y0 > ba.y1 || ba.y0 > bb.y1) continue;
        consider(ea, w.order[ob].second);
      }
    }
  }
  if (i == 0) return false;
  // Piece a: X, the rest of element i, points i .. j - 1, X.
  a.clear();
  b.clear();
  const Gp start{28, X, Y, 0, 0, 0};
  a.push_back(start);
  after_crossing(p[i - 1], p[i], X, Y, straight, a);
  for (int k = i + 1; k <= j - 2; ++k) a.push_back(p[k]);
  Gp pj1 = p[j - 1];
  const Gp close_a = before_crossing(pj1, p[j], X, Y, straight);
  if (j - 1 > i) a.push_back(pj1);
  a.push_back(close_a);
  // Piece b: X, the rest of element j, points j .. m, 1 .. i - 1, X.
  b.push_back(start);
  after_crossing(p[j - 1], p[j], X, Y, straight, b);
  for (int k = j + 1; k <= m; ++k) b.push_back(p[k]);
  for (int k = 1; k <= i - 2; ++k) b.push_back(p[k]);
  Gp pi1 = p[i - 1];
  const Gp close_b = before_crossing(pi1, p[i], X, Y, straight);
  if (i - 1 >= 1) b.push_back(pi1);
  b.push_back(close_b);
  if (!straight) {
    drop_close_points(a);
    drop_close_points(b);
  }
  return true;
}

// Splits the piece at every self-crossing; false when the pieces would exceed the limit.
// After more than max_splits splits the piece is given back whole (splits_done then
// exceeds max_splits): each split walks the whole piece, and a contour with very many
// loops is left to the resolution of all crossings at once.
bool split_self_crossings_(const Piece& p, bool straight, std::size_t limit,
                          std::vector<Piece>& pieces, int max_splits, int& splits_done) {
  std::vector<Piece> work{p};
  std::vector<char> made_by_split{0};
  pieces.clear();
  splits_done = 0;
  SplitWork scratch;
  while (!work.empty()) {
    Piece cur = std::move(work.back());
    const bool after_split = made_by_split.back() != 0;
    work.pop_back();
    made_by_split.pop_back();
    Piece a, b;
    if (split_at_crossing_(cur, straight, after_split, a, b, scratch)) {
      if (pieces.size() + work.size() + 2 > limit) return false;
      if (++splits_done > max_splits) {
        pieces.assign(1, p);
        return true;
      }
      work.push_back(std::move(b));
      work.push_back(std::move(a));
      made_by_split.push_back(1);
      made_by_split.push_back(1);
    } else {
      pieces.push_back(std::move(cur));
    }
  }
  return true;
}

// Keeps the pieces that belong to the offset outline (the input orientation o).
void select_offset_pieces_(std::vector<Piece>& pieces, int o, bool shrinks) {
  std::vector<Piece> kept;
  if (shrinks) {
    for (Piece& p : pieces) {
      const double a = signed_area(p);
      const int s = a > 0 ? 1 : a < 0 ? -1 : 0;
      if (s == o && std::fabs(a) >= 100) kept.push_back(std::move(p));
    }
  } else {
    // The largest piece of the contour's sense (the widest one, by x extent, can be the
    // thin spike of a mitre at a nearly reversing corner).
    int best = -1;
    double largest = -1;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const double a = signed_area(pieces[i]);
      const int s = a > 0 ? 1 : a < 0 ? -1 : 0;
      if (s != o && s != 0) continue;
      if (std::fabs(a) > largest) {
        largest = std::fabs(a);
        best = int(i);
      }
    }
    // A further piece of the contour's sense that lies mostly outside the largest one is a
    // lobe of the outline of its own (the head of an arrow whose underside has grown into
    // the stem): it stays, and the overlap removal unites it with the rest.
    auto own_lobe = [&](std::size_t i, double a) {
      if (best < 0 || std::fabs(a) < std::max(100.0, 0.01 * largest)) return false;
      const Piece& main = pieces[std::size_t(best)];
      const Piece& q = pieces[i];
      // Measured along its length (its points crowd where it curves, far from a long
      // straight stem): the midpoints of its spans, each standing for the span's length.
      const std::size_t step = std::max<std::size_t>(1, q.size() / 48);
      double outside = 0, total = 0;
      for (std::size_t j = 0; j + 1 < q.size(); j += step) {
        const std::size_t k = std::min(j + step, q.size() - 1);
        const double mx = 0.5 * (q[j].x + q[k].x), my = 0.5 * (q[j].y + q[k].y);
        const double length = std::hypot(q[k].x - q[j].x, q[k].y - q[j].y);
        bool in = false;
        for (std::size_t e = 0; e + 1 < main.size(); ++e) {
          const Gp &u = main[e], &v = main[e + 1];
          if ((u.y > my) != (v.y > my) && mx < u.x + (my - u.y) * (v.x - u.x) / (v.y - u.y))
            in = !in;
        }
        total += length;
        if (!in) outside += length;
      }
      return total > 0 && 5 * outside > total;
    };
    std::vector<char> keep(pieces.size(), 0);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const double a = signed_area(pieces[i]);
      const int s = a > 0 ? 1 : a < 0 ? -1 : 0;
      keep[i] = int(i) == best || (s != o && s != 0) || (s == o && own_lobe(i, a));
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (keep[i]) kept.push_back(std::move(pieces[i]));
  }
  pieces.swap(kept);
}

// Arcs between two QK corners. A QK section from a corner to a corner is straight: where
// a piece's arcs run from one corner to the next with no QK curve point between them (a
// crossing cut next to a curve point, which the merge of close points then takes into
// the corner), the QK points would draw the chord. Such a stretch gets a curve point on
// its arcs at the middle of their turn, when they stray more than sag_limit from the
// chord. A curve point within a unit of the corner next to it counts as merged away.
void keep_arcs_between_corners(std::vector<Piece>& pieces, double sag_limit) {
  for (Piece& p : pieces) {
    if (p.size() < 3) continue;
    std::size_t last = p.size() - 1;
    auto role = [&](std::size_t i) { return (i == 0 ? p[last] : p[i]).qk(); };
    auto corner_at = [&](std::size_t i) { return role(i) != 0 && role(i) != 14; };
    auto near = [&](std::size_t a, std::size_t b) {
      return std::fabs(p[a].x - p[b].x) < 1 && std::fabs(p[a].y - p[b].y) < 1;
    };
    for (std::size_t e = 1; e < last; ++e) {
      if (p[e].qk() != 14) continue;
      std::size_t f = e + 1, b = e - 1;
      while (f < last && p[f].qk() == 0) ++f;
      while (b > 0 && p[b].qk() == 0) --b;
      if ((corner_at(f) && near(e, f)) || (corner_at(b) && near(e, b)))
        p[e].k = short(p[e].type() * 16);
    }
    std::size_t i = 0;
    while (i < last) {
      std::size_t j = i + 1;
      while (j < last && p[j].qk() == 0) ++j;
      if (!corner_at(i) || !corner_at(j)) { i = j; continue; }
      // The turn of the arcs from i to j and their largest distance from the chord.
      const double cx = p[j].x - p[i].x, cy = p[j].y - p[i].y, cl = std::hypot(cx, cy);
      double turn = 0, sag = 0;
      bool sound = cl > 0;
      for (std::size_t e = i + 1; e <= j && sound; ++e) {
        Arc arc;
        if (!arc_of(p[e - 1], p[e], arc)) continue;
        const double mid = arc.a0 + arc.dir * arc.sweep / 2;
        const double mx = arc.cx + arc.r * std::cos(mid) - p[i].x;
        const double my = arc.cy + arc.r * std::sin(mid) - p[i].y;
        sag = std::max(sag, std::fabs(mx * cy - my * cx) / cl);
        turn += arc.sweep;
        sound = std::isfinite(turn) && arc.sweep < kPi;
      }
      if (!sound || !(sag > sag_limit)) { i = j; continue; }
      // The element that holds the middle of the turn is split there.
      double reached = 0;
      for (std::size_t e = i + 1; e <= j; ++e) {
        Arc arc;
        if (!arc_of(p[e - 1], p[e], arc)) continue;
        if (reached + arc.sweep < turn / 2 && e < j) {
          reached += arc.sweep;
          continue;
        }
        const double a = arc.a0 + arc.dir * std::min(arc.sweep, turn / 2 - reached);
        Gp ins{short(p[e].type() * 16 + 14), arc.cx + arc.r * std::cos(a),
               arc.cy + arc.r * std::sin(a), p[e - 1].x - arc.cx, p[e - 1].y - arc.cy, arc.r};
        p[e].ox = ins.x - arc.cx;
        p[e].oy = ins.y - arc.cy;
        p.insert(p.begin() + long(e), ins);
        ++j;
        ++last;
        break;
      }
      i = j;
    }
  }
}

// Replaces the contour first .. last of the work area by the QK points of the pieces.
bool store_pieces(const std::vector<Piece>& pieces, const int& capacity, int& n, short* kinds,
                  float* x, float* y, const int& first, int& last) {
  std::vector<short> k;
  std::vector<float> px, py;
  for (const Piece& p : pieces) {
    const std::size_t at = k.size();
    for (const Gp& g : p) {
      if (g.qk() == 0) continue;
      k.push_back(short(g.qk()));
      px.push_back(float(g.x));
      py.push_back(float(g.y));
    }
    if (k.size() - at < 3) {
      k.resize(at);
      px.resize(at);
      py.resize(at);
      continue;
    }
    k[at] = 12;
    // The closing point repeats the start exactly.
    px.back() = px[at];
    py.back() = py[at];
  }
  const int old = last - first + 1, now = int(k.size()), delta = now - old;
  if (n + delta > capacity) return false;
  const int tail = n - last;
  if (delta > 0) {
    for (int i = tail - 1; i >= 0; --i) {
      kinds[last + delta + i] = kinds[last + i];
      x[last + delta + i] = x[last + i];
      y[last + delta + i] = y[last + i];
    }
  } else if (delta < 0) {
    for (int i = 0; i < tail; ++i) {
      kinds[last + delta + i] = kinds[last + i];
      x[last + delta + i] = x[last + i];
      y[last + delta + i] = y[last + i];
    }
  }
  for (int i = 0; i < now; ++i) {
    kinds[first - 1 + i] = k[std::size_t(i)];
    x[first - 1 + i] = px[std::size_t(i)];
    y[first - 1 + i] = py[std::size_t(i)];
  }
  n += delta;
  last = first + now - 1;
  return true;
}

// The contour first .. last as a piece of straight elements.
Piece chord_piece(const short* kinds, const float* x, const float* y, int first, int last) {
  Piece p;
  for (int i = first; i <= last; ++i) {
    const short k = kinds[i - 1] == 10014 ? short(14) : kinds[i - 1];
    p.push_back(Gp{short(i == first ? 28 : 32 + k), x[i - 1], y[i - 1], 0, 0, 0});
  }
  return p;
}

constexpr std::size_t kPieceLimit = 1000;
constexpr int kMaxArcSplits = 24;

// --- all crossings of a set of polygons at once ------------------------------------
//
// Every proper crossing of two segments is resolved by joining the way in on one strand
// to the way out on the other (the orientation-preserving smoothing). The loops that
// result cross neither themselves nor each other, and the winding number of every point
// off the loops stays what it was.

struct Seg {
  int piece, index;  // segment from point index to point index + 1 of the piece
  double x0, x1, y0, y1;
};

struct Hit {
  int seg;
  double t;
  int crossing;
};

// The segments of the pieces with their boxes grown by margin, in the order of their
// left edges.
std::vector<Seg> sorted_segment_boxes(const std::vector<Piece>& pieces, double margin) {
  std::vector<Seg> segs;
  for (std::size_t c = 0; c < pieces.size(); ++c) {
    const Piece& p = pieces[c];
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
      segs.push_back(Seg{int(c), int(i), std::min(p[i].x, p[i + 1].x) - margin,
                         std::max(p[i].x, p[i + 1].x) + margin,
                         std::min(p[i].y, p[i + 1].y) - margin,
                         std::max(p[i].y, p[i + 1].y) + margin});
  }
  std::sort(segs.begin(), segs.end(), [](const Seg& u, const Seg& w) { return u.x0 < w.x0; });
  return segs;
}

// Calls meet(u, w) for every pair of boxes of sorted_segment_boxes that meet, u the one
// of the smaller left edge.
template <typename Meet>
void for_each_meeting_pair(const std::vector<Seg>& segs, Meet meet) {
  for (std::size_t oi = 0; oi < segs.size(); ++oi) {
    const Seg& u = segs[oi];
    for (std::size_t oj = oi + 1; oj < segs.size(); ++oj) {
      const Seg& w = segs[oj];
      if (w.x0 > u.x1) break;
      if (w.y0 > u.y1 || u.y0 > w.y1) continue;
      meet(u, w);
    }
  }
}

// Proper crossings of the segments of the pieces; false when there is none.
bool find_crossings(const std::vector<Piece>& pieces, std::vector<Seg>& segs,
                    std::vector<std::vector<Hit>>& hits, std::vector<std::pair<double, double>>& points) {
  segs.clear();
  for (std::size_t c = 0; c < pieces.size(); ++c) {
    const Piece& p = pieces[c];
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
      segs.push_back(Seg{int(c), int(i), std::min(p[i].x, p[i + 1].x), std::max(p[i].x, p[i + 1].x),
                         std::min(p[i].y, p[i + 1].y), std::max(p[i].y, p[i + 1].y)});
    }
  }
  std::vector<int> order(segs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return segs[a].x0 < segs[b].x0; });
  // The segments in sweep order side by side in memory (the sweep reads them in turn).
  std::vector<Seg> sorted(segs.size());
  for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = segs[std::size_t(order[i])];
  hits.assign(segs.size(), {});
  points.clear();
  for (std::size_t oi = 0; oi < order.size(); ++oi) {
    const Seg& a = sorted[oi];
    const Piece& pa = pieces[a.piece];
    const int ma = int(pa.size()) - 1;
    for (std::size_t oj = oi + 1; oj < order.size(); ++oj) {
      const Seg& b = sorted[oj];
      if (b.x0 > a.x1) break;
      if (b.y0 > a.y1 || a.y0 > b.y1) continue;
      if (a.piece == b.piece) {
        const int d = std::abs(a.index - b.index);
        if (d <= 1 || d == ma - 1) continue;
      }
      const Piece& pb = pieces[b.piece];
      const Gp &A = pa[a.index], &B = pa[a.index + 1], &C = pb[b.index], &D = pb[b.index + 1];
      double X, Y;
      // The sweep has tested the boxes already.
      if (!segments_cross_properly(A.x, A.y, B.x, B.y, C.x, C.y, D.x, D.y, X, Y))
        continue;
      auto param = [](const Gp& s, const Gp& e, double px, double py) {
        const double ux = e.x - s.x, uy = e.y - s.y, L2 = ux * ux + uy * uy;
        return L2 > 0 ? ((px - s.x) * ux + (py - s.y) * uy) / L2 : 0.0;
      };
      const int id = int(points.size());
      points.push_back({X, Y});
      hits[std::size_t(order[oi])].push_back(Hit{order[oi], param(A, B, X, Y), id});
      hits[std::size_t(order[oj])].push_back(Hit{order[oj], param(C, D, X, Y), id});
    }
  }
  return !points.empty();
}

// The loops of the smoothed crossings (each a piece: start .. closing point).
std::vector<Piece> smooth_crossings(const std::vector<Piece>& pieces) {
  std::vector<Seg> segs;
  std::vector<std::vector<Hit>> hits;
  std::vector<std::pair<double, double>> points;
  if (!find_crossings(pieces, segs, hits, points)) return pieces;
  struct Node {
    Gp g;
    int crossing, next;
  };
  std::vector<Node> nodes;
  std::vector<std::array<int, 2>> occ(points.size(), std::array<int, 2>{-1, -1});
  std::size_t s = 0;
  for (std::size_t c = 0; c < pieces.size(); ++c) {
    const Piece& p = pieces[c];
    const int begin = int(nodes.size());
    for (std::size_t i = 0; i + 1 < p.size(); ++i, ++s) {
      Gp g = p[i];
      if (i == 0) g.k = short(32 + p.back().qk());
      nodes.push_back(Node{g, -1, 0});
      std::vector<Hit>& h = hits[s];
      std::sort(h.begin(), h.end(), [](const Hit& u, const Hit& v) { return u.t < v.t; });
      for (const Hit& hit : h) {
        const auto& pt = points[std::size_t(hit.crossing)];
        auto& o = occ[std::size_t(hit.crossing)];
        (o[0] < 0 ? o[0] : o[1]) = int(nodes.size());
        nodes.push_back(Node{Gp{short(32 + 13), pt.first, pt.second, 0, 0, 0}, hit.crossing, 0});
      }
    }
    const int end = int(nodes.size());
    for (int i = begin; i < end; ++i) nodes[std::size_t(i)].next = i + 1 < end ? i + 1 : begin;
  }
  std::vector<int> succ(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) succ[i] = nodes[i].next;
  for (const auto& o : occ) {
    if (o[0] < 0 || o[1] < 0) continue;
    succ[std::size_t(o[0])] = nodes[std::size_t(o[1])].next;
    succ[std::size_t(o[1])] = nodes[std::size_t(o[0])].next;
  }
  std::vector<char> seen(nodes.size(), 0);
  std::vector<Piece> loops;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (seen[i]) continue;
    // Start at an original point when the loop has one.
    std::vector<int> walk;
    for (int v = int(i); !seen[std::size_t(v)]; v = succ[std::size_t(v)]) {
      seen[std::size_t(v)] = 1;
      walk.push_back(v);
    }
    std::size_t at = 0;
    for (std::size_t w = 0; w < walk.size(); ++w)
      if (nodes[std::size_t(walk[w])].crossing < 0) { at = w; break; }
    Piece loop;
    for (std::size_t w = 0; w < walk.size(); ++w) {
      const Gp& g = nodes[std::size_t(walk[(at + w) % walk.size()])].g;
      if (!loop.empty() && loop.back().x == g.x && loop.back().y == g.y) continue;
      loop.push_back(g);
    }
    while (loop.size() > 1 && loop.back().x == loop.front().x && loop.back().y == loop.front().y)
      loop.pop_back();
    if (loop.size() < 3) continue;
    Gp close = loop.front();
    loop.front().k = 28;
    loop.push_back(close);
    if (std::fabs(signed_area(loop)) <= 0) continue;
    loops.push_back(std::move(loop));
  }
  return loops;
}

// The edges of each closed piece filed by the horizontal bands of its box that they
// reach: a winding number about a point reads only the edges of the point's band (every
// edge that the ray from the point can cross spans its height), and no piece whose box
// leaves the point out (it winds 0 times about it).
class WindingIndex {
 public:
  explicit WindingIndex(const std::vector<Piece>& pieces) : pieces_(pieces) {
    for (const Piece& p : pieces) {
      Filed f;
      if (p.size() < 2) {
        filed_.push_back(std::move(f));
        continue;
      }
      f.x0 = f.x1 = p[0].x;
      f.y0 = f.y1 = p[0].y;
      for (const Gp& g : p) {
        f.x0 = std::min(f.x0, g.x);
        f.x1 = std::max(f.x1, g.x);
        f.y0 = std::min(f.y0, g.y);
        f.y1 = std::max(f.y1, g.y);
      }
      const std::size_t edges = p.size() - 1;
      const int bands = int(std::clamp<std::size_t>(edges / 4, 1, 64));
      f.height = (f.y1 - f.y0) / bands;
      f.bands.assign(std::size_t(bands), {});
      for (std::size_t i = 0; i < edges; ++i) {
        const int lo = band(f, std::min(p[i].y, p[i + 1].y));
        const int hi = band(f, std::max(p[i].y, p[i + 1].y));
        for (int b = lo; b <= hi; ++b) f.bands[std::size_t(b)].push_back(int(i));
      }
      filed_.push_back(std::move(f));
    }
  }

  int winding(double px, double py) const {
    int w = 0;
    for (std::size_t q = 0; q < pieces_.size(); ++q) {
      const Filed& f = filed_[q];
      if (f.bands.empty() || px < f.x0 || px > f.x1 || py < f.y0 || py > f.y1) continue;
      const Piece& p = pieces_[q];
      for (int i : f.bands[std::size_t(band(f, py))]) {
        const Gp &a = p[std::size_t(i)], &b = p[std::size_t(i) + 1];
        const double c = (b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y);
        if (a.y <= py) {
          if (b.y > py && c > 0) ++w;
        } else if (b.y <= py && c < 0) {
          --w;
        }
      }
    }
    return w;
  }

 private:
  struct Filed {
    double x0 = 0, x1 = -1, y0 = 0, y1 = -1, height = 0;
    std::vector<std::vector<int>> bands;
  };
  static int band(const Filed& f, double y) {
    const int last = int(f.bands.size()) - 1;
    if (f.height <= 0) return 0;
    const double b = std::floor((y - f.y0) / f.height);
    return b <= 0 ? 0 : b >= last ? last : int(b);
  }
  const std::vector<Piece>& pieces_;
  std::vector<Filed> filed_;
};

// Keeps the loops that part covered from uncovered ground: covered is a non-zero winding
// number, or with positive set a positive one.
//
// A loop is tested across its longest edge and across evenly spread further edges (16
// in all, or every edge of a smaller loop), each edge one vote: an edge that runs back
// over another one (the two sides of a needle, often the longest edges there are) has
// the same ground on both of its sides and must not decide alone for the loop around it.
void keep_boundary_loops(std::vector<Piece>& loops, bool positive = false) {
  std::vector<Piece> kept;
  const WindingIndex index(loops);
  for (const Piece& p : loops) {
    const std::size_t edges = p.size() > 0 ? p.size() - 1 : 0;
    std::size_t best = 0;
    double len = -1;
    for (std::size_t i = 0; i < edges; ++i) {
      const double l = std::hypot(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y);
      if (l > len) { len = l; best = i; }
    }
    if (len <= 0) continue;
    std::vector<std::size_t> tested{best};
    const std::size_t more = std::min<std::size_t>(15, edges - 1);
    for (std::size_t t = 0; t < more; ++t) tested.push_back((best + 1 + t * edges / more) % edges);
    int boundary = 0, inner = 0;
    for (std::size_t i : tested) {
      const Gp &a = p[i], &b = p[i + 1];
      const double l = std::hypot(b.x - a.x, b.y - a.y);
      if (l <= 0) continue;
      const double mx = 0.5 * (a.x + b.x), my = 0.5 * (a.y + b.y);
      const double e = std::min(0.01, 0.01 * l);
      const double nx = -(b.y - a.y) / l * e, ny = (b.x - a.x) / l * e;
      const int left = index.winding(mx + nx, my + ny), right = index.winding(mx - nx, my - ny);
      const bool lc = positive ? left > 0 : left != 0, rc = positive ? right > 0 : right != 0;
      (lc != rc ? boundary : inner) += 1;
    }
    if (boundary > inner) kept.push_back(p);
  }
  loops.swap(kept);
}

// Points of the (whole-unit) pieces that touch another stretch of the outline without
// crossing it properly: a point on a segment, or two points at one place (a needle whose
// two sides meet, two lobes of a grown outline meeting in a point). Such a point moves
// one unit: away from the other strand where it only touches, to one side where the
// outline passes through the other strand there (a proper crossing that the next round
// resolves). True when a point moved.
bool separate_touching_points(std::vector<Piece>& pieces) {
  struct Move { int piece, index; double dx, dy; };
  std::vector<Move> moves;
  std::vector<std::vector<char>> moved(pieces.size());
  for (std::size_t c = 0; c < pieces.size(); ++c) moved[c].assign(pieces[c].size(), 0);
  auto vertex = [&](int c, int i) -> const Gp& { return pieces[std::size_t(c)][std::size_t(i)]; };
  auto count = [&](int c) { return int(pieces[std::size_t(c)].size()) - 1; };
  // Left of the way a -> v -> b: the directions from v turning counter-clockwise from
  // v -> b to v -> a.
  auto left_of = [](const Gp& a, const Gp& v, const Gp& b, double ux, double uy) {
    const double t0 = std::atan2(b.y - v.y, b.x - v.x);
    const double sweep = norm_angle(std::atan2(a.y - v.y, a.x - v.x) - t0);
    return norm_angle(std::atan2(uy, ux) - t0) < sweep;
  };
  auto bisector = [](const Gp& a, const Gp& v, const Gp& b, double& ux, double& uy) {
    const double t0 = std::atan2(b.y - v.y, b.x - v.x);
    const double sweep = norm_angle(std::atan2(a.y - v.y, a.x - v.x) - t0);
    ux = std::cos(t0 + 0.5 * sweep);
    uy = std::sin(t0 + 0.5 * sweep);
  };
  // Vertex i of piece c against the segment j -> j + 1 of piece q.
  auto test = [&](int c, int i, int q, int j) {
    const int m = count(c), mq = count(q);
    if (m < 3 || mq < 3) return;
    i %= m;
    if (moved[std::size_t(c)][std::size_t(i)]) return;
    const int prev = (i + m - 1) % m, next = (i + 1) % m;
    if (c == q && (j == i || j == prev)) return;
    const Gp &v = vertex(c, i), &a = vertex(c, prev), &b = vertex(c, next);
    const Gp &s = vertex(q, j), &e = vertex(q, j + 1);
    const double ux = e.x - s.x, uy = e.y - s.y, l2 = ux * ux + uy * uy;
    if (l2 <= 0) return;
    const double t = std::clamp(((v.x - s.x) * ux + (v.y - s.y) * uy) / l2, 0.0, 1.0);
    if (std::hypot(s.x + t * ux - v.x, s.y + t * uy - v.y) >= 0.5) return;
    double dx = 0, dy = 0;
    const double ds = std::hypot(v.x - s.x, v.y - s.y), de = std::hypot(v.x - e.x, v.y - e.y);
    if (ds < 0.5 || de < 0.5) {
      // Two points at one place: the other way through it lies on one side of this one.
      const int w = ds < 0.5 ? j : (j + 1) % mq;
      if (c == q && w == i) return;
      const Gp &wc = vertex(q, (w + mq - 1) % mq), &wd = vertex(q, (w + 1) % mq);
      const bool lc = left_of(a, v, b, wc.x - v.x, wc.y - v.y);
      const bool ld = left_of(a, v, b, wd.x - v.x, wd.y - v.y);
      bisector(a, v, b, dx, dy);
      if (lc && ld) { dx = -dx; dy = -dy; }
    } else {
      const double l = std::sqrt(l2), nx = -uy / l, ny = ux / l;
      const double sa = nx * (a.x - s.x) + ny * (a.y - s.y);
      const double sb = nx * (b.x - s.x) + ny * (b.y - s.y);
      const double side = std::fabs(sa) >= std::fabs(sb) ? sa : sb;
      if (side == 0) return;
      dx = side > 0 ? nx : -nx;
      dy = side > 0 ? ny : -ny;
    }
    const double rx = std::round(dx), ry = std::round(dy);
    if (rx == 0 && ry == 0) return;
    moved[std::size_t(c)][std::size_t(i)] = 1;
    moves.push_back(Move{c, i, rx, ry});
  };
  for_each_meeting_pair(sorted_segment_boxes(pieces, 0.5), [&](const Seg& u, const Seg& w) {
    test(u.piece, u.index, w.piece, w.index);
    test(u.piece, u.index + 1, w.piece, w.index);
    test(w.piece, w.index, u.piece, u.index);
    test(w.piece, w.index + 1, u.piece, u.index);
  });
  for (const Move& mv : moves) {
    Piece& p = pieces[std::size_t(mv.piece)];
    p[std::size_t(mv.index)].x += mv.dx;
    p[std::size_t(mv.index)].y += mv.dy;
    if (mv.index == 0) p.back() = Gp{p.back().k, p[0].x, p[0].y, p.back().ox, p.back().oy, p.back().r};
  }
  return !moves.empty();
}

// Whether the loops keep the counters of the pieces: as many loops of negative area, of
// about the same area in all, and no more ground of positive area.
bool keeps_counters(const std::vector<Piece>& pieces, const std::vector<Piece>& loops) {
  auto sums = [](const std::vector<Piece>& ps, int& holes, double& in, double& out) {
    holes = 0;
    in = out = 0;
    for (const Piece& p : ps) {
      const double a = signed_area(p);
      if (a < 0) ++holes, out -= a;
      else in += a;
    }
  };
  int h0, h1;
  double in0, out0, in1, out1;
  sums(pieces, h0, in0, out0);
  sums(loops, h1, in1, out1);
  return h0 == h1 && std::fabs(out1 - out0) <= 0.01 * out0 + 100.0 * h0 &&
         in1 <= in0 + 0.001 * in0;
}

// --- outlines that run along themselves --------------------------------------------
//
// Two stretches of an outline that lie on one line (the tops of two grown serifs of one
// height, the walls of a notch grown into each other) do not cross properly, and the
// overlap removal can walk round the counter between them as part of the outer contour,
// down a channel that is ink on both sides and back, the outline running twice along the
// line there. Such an outline is rebuilt from its region: every segment is cut where a
// point of the outline lies on it and where another segment crosses it; each piece of
// segment is kept once where it parts ground of positive winding number from the rest,
// turned so that the ground lies on its left; the kept pieces are linked into loops, and
// a loop that passes one point twice is split there.

constexpr double kOnLine = 1e-3;  // a point this near a segment lies on it

// Distance of (px, py) from the segment a -> b and the parameter of its foot.
double segment_distance(const Gp& a, const Gp& b, double px, double py, double& t) {
  const double ux = b.x - a.x, uy = b.y - a.y, l2 = ux * ux + uy * uy;
  t = l2 > 0 ? ((px - a.x) * ux + (py - a.y) * uy) / l2 : 0.0;
  const double tc = std::clamp(t, 0.0, 1.0);
  return std::hypot(a.x + tc * ux - px, a.y + tc * uy - py);
}

// Calls visit(c, i, q, j) for every point i of piece c (0 .. size - 2) that lies within
// kOnLine of segment j -> j + 1 of piece q, other than that segment's own ends on c.
template <typename Visit>
void points_on_segments(const std::vector<Piece>& pieces, Visit visit) {
  auto test = [&](const Seg& u, const Seg& w) {
    // The start point of the segment u against the segment w.
    const Piece& p = pieces[std::size_t(u.piece)];
    const int m = int(p.size()) - 1, i = u.index;
    if (w.piece == u.piece) {
      const int j = w.index;
      if (j == i || (j + 1) % m == i) return;
    }
    const Piece& q = pieces[std::size_t(w.piece)];
    const Gp& v = p[std::size_t(i)];
    double t;
    if (segment_distance(q[std::size_t(w.index)], q[std::size_t(w.index) + 1], v.x, v.y, t) <
        kOnLine)
      visit(u.piece, i, w.piece, w.index);
  };
  for_each_meeting_pair(sorted_segment_boxes(pieces, kOnLine), [&](const Seg& u, const Seg& w) {
    test(u, w);
    test(w, u);
  });
}

// Whether a contour touches or runs along itself: a point of it on a segment of its own
// that it does not end. (Contours that touch each other are a clean outline.)
bool outline_runs_along_itself(const std::vector<Piece>& pieces) {
  bool found = false;
  points_on_segments(pieces, [&](int c, int, int q, int) { found = found || c == q; });
  return found;
}

// The boundary of the ground of positive winding number of the pieces, as loops that
// neither cross, nor run along, nor pass one point twice (see above).
std::vector<Piece> positive_boundary(const std::vector<Piece>& pieces) {
  // Points by place; kinds of the outline's own points (a cut gives a corner).
  std::vector<std::pair<double, double>> place;
  std::vector<short> kind;
  std::map<std::pair<double, double>, int> index;
  auto point_id = [&](double px, double py, short k) {
    const auto [at, added] = index.emplace(std::make_pair(px, py), int(place.size()));
    if (!added) {
      if (kind[std::size_t(at->second)] != k) kind[std::size_t(at->second)] = 13;
      return at->second;
    }
    place.push_back(at->first);
    kind.push_back(k);
    return at->second;
  };
  // Cuts of each segment: parameter and point.
  std::vector<std::vector<std::size_t>> first_seg(pieces.size());
  std::vector<std::vector<std::pair<double, int>>> cuts;
  for (std::size_t c = 0; c < pieces.size(); ++c) {
    const Piece& p = pieces[c];
    first_seg[c].assign(1, cuts.size());
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
      const short k0 = short(i == 0 ? p.back().qk() : p[i].qk());
      const short k1 = short(p[i + 1].qk() == 12 ? 13 : p[i + 1].qk());
      cuts.push_back({{0.0, point_id(p[i].x, p[i].y, k0 == 12 ? 13 : k0)},
                      {1.0, point_id(p[i + 1].x, p[i + 1].y, k1)}});
    }
  }
  auto seg_of = [&](int c, int i) -> std::vector<std::pair<double, int>>& {
    return cuts[first_seg[std::size_t(c)][0] + std::size_t(i)];
  };
  points_on_segments(pieces, [&](int c, int i, int q, int j) {
    const Gp& v = pieces[std::size_t(c)][std::size_t(i)];
    const Piece& o = pieces[std::size_t(q)];
    double t;
    segment_distance(o[std::size_t(j)], o[std::size_t(j) + 1], v.x, v.y, t);
    seg_of(q, j).push_back({std::clamp(t, 0.0, 1.0), point_id(v.x, v.y, 13)});
  });
  {
    std::vector<Seg> segs;
    std::vector<std::vector<Hit>> hits;
    std::vector<std::pair<double, double>> points;
    if (find_crossings(pieces, segs, hits, points)) {
      std::vector<int> ids(points.size());
      for (std::size_t k = 0; k < points.size(); ++k)
        ids[k] = point_id(points[k].first, points[k].second, 13);
      for (std::size_t s = 0; s < segs.size(); ++s)
        for (const Hit& h : hits[s])
          seg_of(segs[s].piece, segs[s].index).push_back({h.t, ids[std::size_t(h.crossing)]});
    }
  }
  // The pieces of segment, each once.
  std::vector<std::pair<int, int>> edges;
  for (auto& c : cuts) {
    std::sort(c.begin(), c.end());
    for (std::size_t k = 0; k + 1 < c.size(); ++k) {
      const int a = c[k].second, b = c[k + 1].second;
      if (a != b) edges.push_back({std::min(a, b), std::max(a, b)});
    }
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  const WindingIndex winding(pieces);
  std::vector<std::pair<int, int>> kept;
  for (const auto& e : edges) {
    const auto &A = place[std::size_t(e.first)], &B = place[std::size_t(e.second)];
    const double l = std::hypot(B.first - A.first, B.second - A.second);
    if (l <= 0) continue;
    const double mx = 0.5 * (A.first + B.first), my = 0.5 * (A.second + B.second);
    const double d = std::min(0.01, 0.01 * l);
    const double nx = -(B.second - A.second) / l * d, ny = (B.first - A.first) / l * d;
    const bool left = winding.winding(mx + nx, my + ny) > 0;
    const bool right = winding.winding(mx - nx, my - ny) > 0;
    if (left == right) continue;
    kept.push_back(left ? e : std::make_pair(e.second, e.first));
  }
  // Loops: at a point with several ways on, the one next clockwise from the way in.
  std::vector<std::vector<int>> out(place.size());
  for (std::size_t k = 0; k < kept.size(); ++k) out[std::size_t(kept[k].first)].push_back(int(k));
  std::vector<char> used(kept.size(), 0);
  auto angle = [&](int from, int to) {
    return std::atan2(place[std::size_t(to)].second - place[std::size_t(from)].second,
                      place[std::size_t(to)].first - place[std::size_t(from)].first);
  };
  std::vector<Piece> loops;
  for (std::size_t k0 = 0; k0 < kept.size(); ++k0) {
    if (used[k0]) continue;
    std::vector<int> walk;
    int e = int(k0);
    const int start = kept[k0].first;
    int reached = start;
    while (e >= 0 && !used[std::size_t(e)]) {
      used[std::size_t(e)] = 1;
      walk.push_back(kept[std::size_t(e)].first);
      const int v = kept[std::size_t(e)].second;
      reached = v;
      if (v == start) break;
      const double back = angle(v, kept[std::size_t(e)].first);
      int next = -1;
      double best = 0;
      for (int o : out[std::size_t(v)]) {
        if (used[std::size_t(o)]) continue;
        const double turn = norm_angle(back - angle(v, kept[std::size_t(o)].second));
        if (next < 0 || turn < best) {
          next = o;
          best = turn;
        }
      }
      e = next;
    }
    // Kept pieces that bound a ground lead on from every point they reach: a walk that
    // ends short of its start found a piece turned the wrong way (the winding test on a
    // piece of a fiftieth of a unit, where a flat speck of the outline meets it). Its loop
    // closes with a chord from where it ended; a chord longer than the distance within
    // which close corners merge runs straight across the ground: no boundary is made.
    if (reached != start &&
        std::hypot(place[std::size_t(reached)].first - place[std::size_t(start)].first,
                   place[std::size_t(reached)].second - place[std::size_t(start)].second) >
            offset_settings.merge_corner_tolerance)
      return {};
    // Split where the loop passes one point twice.
    std::vector<int> stack;
    std::vector<std::vector<int>> simple;
    for (int v : walk) {
      const auto at = std::find(stack.begin(), stack.end(), v);
      if (at != stack.end()) {
        simple.emplace_back(at, stack.end());
        stack.erase(at, stack.end());
      }
      stack.push_back(v);
    }
    if (!stack.empty()) simple.push_back(stack);
    for (std::vector<int>& s : simple) {
      // Points on the straight line between their neighbours that the cuts made go.
      for (bool again = true; again && s.size() > 3;) {
        again = false;
        for (std::size_t i = 0; i < s.size() && s.size() > 3; ++i) {
          const int a = s[(i + s.size() - 1) % s.size()], v = s[i], b = s[(i + 1) % s.size()];
          const short kv = kind[std::size_t(v)];
          if (kv != 13 || kind[std::size_t(a)] == 14 || kind[std::size_t(b)] == 14) continue;
          const Gp ga{0, place[std::size_t(a)].first, place[std::size_t(a)].second, 0, 0, 0};
          const Gp gb{0, place[std::size_t(b)].first, place[std::size_t(b)].second, 0, 0, 0};
          double t;
          const double off = segment_distance(ga, gb, place[std::size_t(v)].first,
                                              place[std::size_t(v)].second, t);
          if (off < kOnLine && t > 0 && t < 1) {
            s.erase(s.begin() + std::ptrdiff_t(i));
            again = true;
          }
        }
      }
      if (s.size() < 3) continue;
      Piece loop;
      for (int v : s)
        loop.push_back(Gp{short(32 + kind[std::size_t(v)]), place[std::size_t(v)].first,
                          place[std::size_t(v)].second, 0, 0, 0});
      loop.push_back(loop.front());
      loop.front().k = 28;
      if (std::fabs(signed_area(loop)) <= 0) continue;
      loops.push_back(std::move(loop));
    }
  }
  return loops;
}

// --- contours held twice ------------------------------------------------------------
//
// A glyph can hold one contour twice (a composite whose components repeat one another
// places one dot twice): the copies neither cross nor part any ground, so no crossing
// resolution sees them, and the outline would keep the contour twice over. Copies of
// opposite senses cancel (no winding number changes). Of copies of one sense one stays
// where that keeps the ground of positive winding number as it was and the result reads
// alike by the non-zero rule there (a contour drawn twice over a hole that nothing
// covers needs both copies to be ink).

struct Vertex {
  short k;
  double x, y;
  bool operator==(const Vertex&) const = default;
};

// The points of a piece in turn, without its closing point (whose kind is the start's).
std::vector<Vertex> vertices_of(const Piece& p) {
  std::vector<Vertex> v;
  for (std::size_t i = 0; i + 1 < p.size(); ++i)
    v.push_back(Vertex{short(i == 0 ? p.back().qk() : p[i].qk()), p[i].x, p[i].y});
  return v;
}

// 1 when b runs through the points of a in turn (from any start), -1 when it runs
// through them backwards, else 0.
int coincidence(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
  const std::size_t m = a.size();
  if (m == 0 || b.size() != m) return 0;
  for (std::size_t s = 0; s < m; ++s) {
    if (!(b[s] == a[0])) continue;
    bool ahead = true, back = true;
    for (std::size_t i = 1; i < m && (ahead || back); ++i) {
      ahead = ahead && b[(s + i) % m] == a[i];
      back = back && b[(s + m - i) % m] == a[i];
    }
    if (ahead) return 1;
    if (back) return -1;
  }
  return 0;
}

// Drops the copies of contours that the pieces hold more than once (see above); true when
// one went.
bool drop_repeated_contours(std::vector<Piece>& pieces) {
  const std::size_t count = pieces.size();
  std::vector<std::vector<Vertex>> v(count);
  std::vector<std::tuple<std::size_t, double, double, std::size_t>> order;
  for (std::size_t c = 0; c < count; ++c) {
    v[c] = vertices_of(pieces[c]);
    if (v[c].size() < 3) continue;
    const Vertex lo = *std::min_element(
        v[c].begin(), v[c].end(),
        [](const Vertex& a, const Vertex& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    order.emplace_back(v[c].size(), lo.x, lo.y, c);
  }
  std::sort(order.begin(), order.end());
  // The first piece of each set of copies, and the sense of each copy against it.
  std::vector<std::size_t> head(count);
  std::vector<int> sense(count, 1);
  for (std::size_t c = 0; c < count; ++c) head[c] = c;
  bool repeated = false;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::size_t a = std::get<3>(order[i]);
    if (head[a] != a) continue;
    for (std::size_t j = i + 1; j < order.size(); ++j) {
      const std::size_t b = std::get<3>(order[j]);
      if (std::get<0>(order[j]) != std::get<0>(order[i]) ||
          std::get<1>(order[j]) != std::get<1>(order[i]) ||
          std::get<2>(order[j]) != std::get<2>(order[i]))
        break;
      // (Of equal keys the earlier piece comes first: it heads the set and stays.)
      const int s = head[b] == b ? coincidence(v[a], v[b]) : 0;
      if (s == 0) continue;
      head[b] = a;
      sense[b] = s;
      repeated = true;
    }
  }
  if (!repeated) return false;
  // Per set: the copies in excess of either sense cancel; of the rest, one alone.
  std::vector<int> net(count, 0);
  for (std::size_t c = 0; c < count; ++c) net[head[c]] += sense[c];
  std::vector<Piece> exact, single;
  std::vector<int> seen(count, 0);
  for (std::size_t c = 0; c < count; ++c) {
    const int n = net[head[c]];
    if (n == 0 || (sense[c] > 0) != (n > 0)) continue;
    const int k = ++seen[head[c]];
    if (k <= std::abs(n)) exact.push_back(pieces[c]);
    if (k == 1) single.push_back(pieces[c]);
  }
  // One copy alone changes the winding numbers only inside the contour: they are compared
  // in every face of the outline, each met beside the middle of a segment or in a corner
  // of a crossing.
  bool alike = true;
  if (single.size() != exact.size()) {
    const WindingIndex was(exact), now(single);
    auto test = [&](double px, double py) {
      const int w0 = was.winding(px, py), w1 = now.winding(px, py);
      if (w1 != w0 && (w1 < 0 || (w1 > 0) != (w0 > 0))) alike = false;
    };
    auto unit = [](const Gp& a, const Gp& b, double& ux, double& uy) {
      const double l = std::hypot(b.x - a.x, b.y - a.y);
      ux = l > 0 ? (b.x - a.x) / l : 0;
      uy = l > 0 ? (b.y - a.y) / l : 0;
      return l;
    };
    for (const Piece& p : pieces)
      for (std::size_t i = 0; alike && i + 1 < p.size(); ++i) {
        double ux, uy;
        const double l = unit(p[i], p[i + 1], ux, uy);
        if (l <= 0) continue;
        const double mx = 0.5 * (p[i].x + p[i + 1].x), my = 0.5 * (p[i].y + p[i + 1].y);
        const double e = std::min(0.01, 0.01 * l);
        test(mx - uy * e, my + ux * e);
        test(mx + uy * e, my - ux * e);
      }
    std::vector<Seg> segs;
    std::vector<std::vector<Hit>> hits;
    std::vector<std::pair<double, double>> points;
    if (alike && find_crossings(pieces, segs, hits, points)) {
      std::vector<std::vector<std::size_t>> at(points.size());
      for (std::size_t g = 0; g < segs.size(); ++g)
        for (const Hit& h : hits[g]) at[std::size_t(h.crossing)].push_back(g);
      for (std::size_t q = 0; alike && q < points.size(); ++q) {
        if (at[q].size() != 2) continue;
        double u[2][2];
        for (int j = 0; j < 2; ++j) {
          const Seg& g = segs[at[q][std::size_t(j)]];
          const Piece& p = pieces[std::size_t(g.piece)];
          unit(p[std::size_t(g.index)], p[std::size_t(g.index) + 1], u[j][0], u[j][1]);
        }
        for (double a : {1.0, -1.0})
          for (double b : {1.0, -1.0}) {
            const double dx = a * u[0][0] + b * u[1][0], dy = a * u[0][1] + b * u[1][1];
            const double l = std::hypot(dx, dy);
            if (l > 0) test(points[q].first + 0.01 * dx / l, points[q].second + 0.01 * dy / l);
          }
      }
    }
  }
  std::vector<Piece>& kept = alike ? single : exact;
  if (kept.size() == count) return false;
  pieces.swap(kept);
  return true;
}

// The contours of first .. last as pieces.
std::vector<Piece> pieces_of(const short* kinds, const float* x, const float* y, int first,
                             int last) {
  std::vector<Piece> out;
  int f = first;
  while (f <= last) {
    int e = f + 1;
    while (e <= last && kinds[e - 1] != 12) ++e;
    if (e - 1 > f) out.push_back(chord_piece(kinds, x, y, f, e - 1));
    f = e;
  }
  return out;
}

}  // namespace

void remove_polygon_crossings_(const int& capacity, int& n, short* kinds, float* x, float* y,
                               const int& round, int& status) {
  status = 0;
  for (int round_trip = 0; round_trip < 6; ++round_trip) {
    if (round != 0)
      for (int i = 0; i < n; ++i) {
        x[i] = std::round(x[i]);
        y[i] = std::round(y[i]);
      }
    int first = 1;
    while (first <= n && kinds[first - 1] != 12) ++first;
    if (first > n) return;
    std::vector<Piece> pieces = pieces_of(kinds, x, y, first, n);
    // A contour held twice is no crossing (and its copies would be set apart as touching
    // strands, or joined across a crossing into one loop running round twice): they go
    // first.
    const bool repeated = drop_repeated_contours(pieces);
    std::vector<Seg> segs;
    std::vector<std::vector<Hit>> hits;
    std::vector<std::pair<double, double>> points;
    // Whole units touch where they do not cross: once no crossing is left, those points
    // are set apart.
    bool touched = false;
    if (round != 0) {
      // Only moves that set the strands apart are kept: a move that makes a crossing
      // (a point where the outline passes through another strand, a pinch that closes a
      // counter) leaves the touch to stand, as resolving it may turn the counters out.
      const bool crossed = find_crossings(pieces, segs, hits, points);
      std::vector<Piece> apart = pieces;
      if (!crossed && separate_touching_points(apart)) {
        if (!find_crossings(apart, segs, hits, points)) {
          pieces.swap(apart);
          touched = true;
        } else {
          // Two strands that run along one line (the tops of two grown serifs that meet)
          // cross once set apart: the crossings are resolved where that keeps every
          // counter and adds no ground (no counter closes, none turns out).
          std::vector<Piece> loops = smooth_crossings(apart);
          keep_boundary_loops(loops, true);
          if (!loops.empty() && keeps_counters(pieces, loops) &&
              !find_crossings(loops, segs, hits, points)) {
            pieces.swap(loops);
            touched = true;
          }
        }
      }
    }
    if (!find_crossings(pieces, segs, hits, points)) {
      // Contours that the rounding has flattened to nothing go.
      std::vector<Piece> kept;
      for (Piece& p : pieces)
        if (signed_area(p) != 0) kept.push_back(std::move(p));
      if (kept.size() == pieces.size() && !touched && !repeated) return;
      int last = n;
      if (!store_pieces(kept, capacity, n, kinds, x, y, first, last)) { status = 1; return; }
      if (!touched) return;
      continue;
    }
    std::vector<Piece> loops = smooth_crossings(pieces);
    keep_boundary_loops(loops, true);
    if (touched && loops.empty()) {
      // Setting the touching points apart made crossings that leave nothing: the round
      // is undone (the outline keeps its touches).
      return;
    }
    int last = n;
    if (!store_pieces(loops, capacity, n, kinds, x, y, first, last)) { status = 1; return; }
  }
}

void split_polygon_crossings_(const int& capacity, int& n, short* kinds, float* x, float* y,
                              const int& first, int& last, const int& orientation,
                              const int& shrinks, int& made, int& status) {
  status = 0;
  std::vector<Piece> pieces = pieces_of(kinds, x, y, first, last);
  made = int(pieces.size());
  std::vector<Seg> segs;
  std::vector<std::vector<Hit>> hits;
  std::vector<std::pair<double, double>> points;
  // Each piece on its own: where a lobe of the outline overlaps the main piece, their
  // union is the overlap removal's (resolved together, the pieces' loops would be chosen
  // as the loops of one outline, and a lobe's crossings with the main piece can lose both).
  std::vector<Piece> loops;
  bool crossed = false;
  for (Piece& p : pieces) {
    std::vector<Piece> one(1, std::move(p));
    if (!find_crossings(one, segs, hits, points)) {
      loops.push_back(std::move(one.front()));
      continue;
    }
    crossed = true;
    std::vector<Piece> own = smooth_crossings(one);
    if (own.size() > kPieceLimit) { status = 2; return; }
    select_offset_pieces_(own, orientation, shrinks != 0);
    for (Piece& q : own) loops.push_back(std::move(q));
  }
  if (!crossed) return;
  if (loops.size() > kPieceLimit) { status = 2; return; }
  if (!store_pieces(loops, capacity, n, kinds, x, y, first, last)) { status = 1; return; }
  made = int(loops.size());
}

void move_contour_starts_(const int& first, const int& last, short* kinds, float* x,
                          float* y, const int& start_capacity, int& status) {
  status = 0;
  if (last < first) return;
  const int m = last - first + 1;
  // A list of just the start points there are (as in qkgk_).
  int starts_there = 0;
  for (int i = first; i <= last; ++i) starts_there += kinds[i - 1] == 12 ? 1 : 0;
  if (starts_there == 0 || starts_there > start_capacity) {
    status = 2;
    return;
  }
  std::vector<int> starts(static_cast<std::size_t>(starts_there));
  int count = 0, st = 0;
  list_start_points_(kinds + first - 1, m, starts_there, count, starts.data(), st);
  if (st != 0) {
    status = 2;
    return;
  }
  for (int c = 0; c < count; ++c) {
    const int f = first - 1 + starts[std::size_t(c)];
    const int l = c + 1 < count ? first - 2 + starts[std::size_t(c + 1)] : last;
    move_start_point_(f, l, kinds, x, y);
  }
}

void merge_contours_close_points_(const int& first, int& last, int& n, float* x, float* y,
                                  short* kinds, const float& corner_tolerance,
                                  const float& smooth_tolerance) {
  int f = first;
  while (f <= last) {
    int e = f + 1;
    while (e <= last && kinds[e - 1] != 12) ++e;
    int l = e - 1;
    if (l - f > 3) {
      const int before = l;
      merge_close_points_(f, l, n, x, y, kinds, corner_tolerance, smooth_tolerance);
      last -= before - l;
    }
    f = l + 1;
  }
}

void refine_offset_contour_(const int& capacity, int& n, short* kinds, float* x, float* y,
                            float* w1, float* w2, float* w3, float* w4, float* w5, float* w6,
                            const int& first, int& last, const int& orientation,
                            const int& level, int& made, int& status) {
  status = 0;
  made = 0;
  if (last < first) return;
  made = 1;
  const int m = last - first + 1;
  if (m < 5) return;
  const bool shrinks = offset_settings.offset_side * (level % 2 == 0 ? 1.f : -1.f) <= 0;
  // The GK list of the contour.
  const int gcap = 2 * m + 2;
  const std::size_t gsize = static_cast<std::size_t>(gcap);
  std::vector<short> gk(gsize, 0);
  std::vector<float> gx(gsize), gy(gsize), gcx(gsize), gcy(gsize), gr(gsize);
  float ext[6] = {0, 0, 0, 0, 0, 0}, ext2[6];
  int count = 0;
  qkgk_(m, ext, x + first - 1, y + first - 1, kinds + first - 1, gcap, count, ext2, gx.data(),
        gy.data(), gk.data(), w6 + first - 1, w4 + first - 1, w5 + first - 1, w1 + first - 1,
        w2 + first - 1, w3 + first - 1, gcx.data(), gcy.data(), gr.data(), int(kPieceLimit),
        status);
  if (status != 0) return;
  Piece p;
  for (int i = 0; i < count; ++i) p.push_back(Gp{gk[i], gx[i], gy[i], gcx[i], gcy[i], gr[i]});
  if (p.empty() || p.front().k != 28) return;
  std::vector<Piece> pieces;
  int splits = 0;
  if (!split_self_crossings_(p, false, kPieceLimit, pieces, kMaxArcSplits, splits)) {
    status = 2;
    return;
  }
  if (pieces.size() > 1) {
    select_offset_pieces_(pieces, orientation, shrinks);
    keep_arcs_between_corners(pieces, kArcSagLimit);
    if (!store_pieces(pieces, capacity, n, kinds, x, y, first, last)) { status = 1; return; }
    move_contour_starts_(first, last, kinds, x, y, int(kPieceLimit), status);
    if (status != 0) return;
    merge_contours_close_points_(first, last, n, x, y, kinds,
                                 offset_settings.merge_corner_tolerance,
                                 offset_settings.merge_smooth_tolerance);
  }
  // What the arcs did not see: crossings of the point polygons themselves.
  split_polygon_crossings_(capacity, n, kinds, x, y, first, last, orientation,
                           shrinks ? 1 : 0, made, status);
}

void unite_by_winding_(const int& capacity, int& n, short* kinds, float* x, float* y,
                       int& status) {
  status = 0;
  int first = 1;
  while (first <= n && kinds[first - 1] != 12) ++first;
  if (first > n) return;
  std::vector<Piece> pieces = pieces_of(kinds, x, y, first, n);
  drop_repeated_contours(pieces);
  std::vector<Piece> loops = smooth_crossings(pieces);
  keep_boundary_loops(loops, true);
  // Where the loops between the crossings lost all ground (strands that run along each
  // other give every loop the same winding on both sides), the boundary is built from
  // the edges themselves.
  if (loops.empty()) loops = positive_boundary(pieces);
  int last = n;
  if (!store_pieces(loops, capacity, n, kinds, x, y, first, last)) status = 1;
}

void resolve_outline_overlaps_(const int& capacity, int& n, short* kinds, float* x, float* y,
                               int& status) {
  status = 0;
  int first = 1;
  while (first <= n && kinds[first - 1] != 12) ++first;
  if (first > n) return;
  const std::vector<Piece> pieces = pieces_of(kinds, x, y, first, n);
  if (!outline_runs_along_itself(pieces)) return;
  const std::vector<Piece> loops = positive_boundary(pieces);
  if (loops.empty()) return;
  // The rebuilt outline keeps every counter of the old one.
  auto holes = [](const std::vector<Piece>& ps) {
    return std::count_if(ps.begin(), ps.end(), [](const Piece& p) { return signed_area(p) < 0; });
  };
  if (holes(loops) < holes(pieces)) return;
  int last = n;
  if (!store_pieces(loops, capacity, n, kinds, x, y, first, last)) status = 1;
}
