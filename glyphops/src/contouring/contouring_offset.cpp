// Point offset and corner treatment of one closed contour, merging of close points and
// the kink marks and loop cuts that follow an offset.
#include <algorithm>
#include <cmath>
#include <vector>

#include "char_geometry.h"
#include "contouring.h"
#include "offset_settings.h"
#include "section_geometry.h"

namespace {

// A contour held without its closing point; element 0 carries the start point's real
// kind (the closing point's kind), the start kind 12 is given back on writing.
struct Pt {
  short k;
  float x, y, tx, ty;
};
using Ring = std::vector<Pt>;

Ring load_ring(const short* kinds, const float* x, const float* y, const float* tx,
               const float* ty, int first, int last) {
  Ring r;
  for (int i = first; i < last; ++i) {
    Pt p{kinds[i - 1], x[i - 1], y[i - 1], tx ? tx[i - 1] : 0.f, ty ? ty[i - 1] : 0.f};
    r.push_back(p);
  }
  if (!r.empty()) r[0].k = kinds[last - 1];
  return r;
}

// Writes the ring over positions first .. last (last repeating first), moving the points
// behind; false (nothing changed) when it would not fit.
bool store_ring(const Ring& r, int capacity, int& n, short* kinds, float* x, float* y,
                int first, int& last) {
  const int old = last - first + 1;
  const int now = r.empty() ? 0 : int(r.size()) + 1;
  const int delta = now - old;
  if (n + delta > capacity) {
    contouring_room_short_(n + delta, capacity);
    return false;
  }
  if (delta != 0) {
    const int tail = n - last;
    if (delta > 0)
      for (int i = tail - 1; i >= 0; --i) {
        kinds[last + delta + i] = kinds[last + i];
        x[last + delta + i] = x[last + i];
        y[last + delta + i] = y[last + i];
      }
    else
      for (int i = 0; i < tail; ++i) {
        kinds[last + delta + i] = kinds[last + i];
        x[last + delta + i] = x[last + i];
        y[last + delta + i] = y[last + i];
      }
  }
  for (std::size_t i = 0; i < r.size(); ++i) {
    kinds[first - 1 + int(i)] = i == 0 ? short(12) : r[i].k;
    x[first - 1 + int(i)] = r[i].x;
    y[first - 1 + int(i)] = r[i].y;
  }
  if (!r.empty()) {
    kinds[first - 1 + int(r.size())] = r[0].k;
    x[first - 1 + int(r.size())] = r[0].x;
    y[first - 1 + int(r.size())] = r[0].y;
  }
  n += delta;
  last = first + now - 1;
  return true;
}

bool is_curve(short k) { return k == 14 || k == 10014; }
int wrap(int i, int m) { return ((i % m) + m) % m; }

void unit(float ax, float ay, float bx, float by, float& ux, float& uy) {
  float L;
  vekto_(ax, ay, bx, by, L, ux, uy);
}

float pen(float dx, float dy, float ux) { return dx + (dy - dx) * ux * ux; }

// Crossing of the lines a1-a2 and b1-b2; false when parallel.
bool line_cross(float a1x, float a1y, float a2x, float a2y, float b1x, float b1y, float b2x,
                float b2y, float& xi, float& yi) {
  int st = 0;
  segment_intersection_(a1x, a1y, a2x, a2y, b1x, b1y, b2x, b2y, xi, yi, st);
  return st == 0 && std::isfinite(xi) && std::isfinite(yi);
}


// Length of the offset path that a trim walks at most: back over 10 sections, ahead over 4.
constexpr int kTrimBackSections = 10;
constexpr int kTrimAheadSections = 4;
constexpr float kTrimStep = 5.0f;
// Longest mitre, in pen widths from the unmoved corner (a turn of more than about 151
// degrees); a longer spike is cut off square there.
constexpr double kMitreLimit = 4.0;

// Walks back from the corner (the last entry of out, at the incoming offset point) over
// the sections already offset and looks for the crossing of the outgoing offset line
// (pox, poy along uxo, uyo). At the first crossing the points from j up to the corner go
// to X, a corner at X + 5 t follows, and a tangent point at the outgoing offset point
// when the next point is a curve point. status 2 when no section within the limit is
// crossed (out unchanged).
void trim_overshoot_back_(Ring& out, std::size_t corner_at, bool next_is_curve, float pox,
                          float poy, float uxo, float uyo, int& status) {
  status = 2;
  const float lx2 = pox + 10 * uxo, ly2 = poy + 10 * uyo;
  for (int q = 0; q < kTrimBackSections; ++q) {
    const int j = int(corner_at) - q;
    if (j < 1) return;
    const Pt& a = out[std::size_t(j - 1)];
    const Pt& b = out[std::size_t(j)];
    float X, Y, tx, ty;
    int st = 0;
    offset_section_crossing_(a.x, a.y, a.tx, a.ty, a.k, b.x, b.y, b.tx, b.ty, b.k, pox, poy,
                             lx2, ly2, X, Y, tx, ty, st);
    if (st != 1) continue;
    const float sx = X + kTrimStep * tx, sy = Y + kTrimStep * ty;
    const Pt before = out[std::size_t(j - 1)];
    const Pt at_j = out[std::size_t(j)];
    for (std::size_t i = std::size_t(j); i <= corner_at; ++i) {
      out[i].k = 13;
      out[i].x = X;
      out[i].y = Y;
      out[i].tx = uxo;
      out[i].ty = uyo;
    }
    if (is_curve(before.k) &&
        !(std::fabs(at_j.x - sx) < kTrimStep && std::fabs(at_j.y - sy) < kTrimStep))
      out[std::size_t(j)].k = 15;
    out.push_back({13, sx, sy, uxo, uyo});
    if (next_is_curve) out.push_back({15, pox, poy, uxo, uyo});
    status = 1;
    return;
  }
}

// Walks ahead from the corner over the next sections at their offset positions (given in
// ahead, the outgoing offset point first) and looks for the crossing of the incoming
// offset line (pix, piy along uxi, uyi). At the first crossing, in section q - 1 -> q of
// ahead: the corner goes to X - 5 t (a tangent point at the incoming offset point when
// the previous point is a curve point), the points before the crossed section become
// corners at X - 5 t, a corner at X - 5 t is added and, when ahead[q] is a curve point
// and the path turns there by less than 2.09 from straight, a tangent point at X.
// skipped: the points of the contour that the trim consumed after the corner. status 2
// when nothing is crossed (out unchanged).
void trim_overshoot_ahead_(Ring& out, const Ring& ahead, bool prev_is_curve, float pix,
                           float piy, float uxi, float uyi, int& skipped, int& status) {
  status = 2;
  skipped = 0;
  const float lx2 = pix + 10 * uxi, ly2 = piy + 10 * uyi;
  for (int q = 1; q < int(ahead.size()) && q <= kTrimAheadSections; ++q) {
    const Pt& a = ahead[std::size_t(q - 1)];
    const Pt& b = ahead[std::size_t(q)];
    float X, Y, tx, ty;
    int st = 0;
    offset_section_crossing_(a.x, a.y, a.tx, a.ty, a.k, b.x, b.y, b.tx, b.ty, b.k, pix, piy,
                             lx2, ly2, X, Y, tx, ty, st);
    if (st != 1) continue;
    const float sx = X - kTrimStep * tx, sy = Y - kTrimStep * ty;
    if (prev_is_curve) out.push_back({15, pix, piy, uxi, uyi});
    else out.push_back({13, sx, sy, uxi, uyi});
    // ahead[1 .. q-1] are the contour's following points up to the crossed section.
    for (int i = 1; i < q; ++i) out.push_back({13, sx, sy, tx, ty});
    out.push_back({13, sx, sy, tx, ty});
    if (is_curve(b.k)) {
      const Pt& pv = out[out.size() - 2];
      const double a1 = std::atan2(double(sy) - pv.y, double(sx) - pv.x);
      const double a2 = std::atan2(double(Y) - sy, double(X) - sx);
      const double turn = std::fabs(std::remainder(a2 - a1, 2 * M_PI));
      // The angle at the inserted point is pi - turn.
      if (std::fabs((M_PI - turn) - 3.14) < 2.09) out.push_back({15, X, Y, tx, ty});
    }
    skipped = q - 1;
    status = 1;
    return;
  }
}

}  // namespace

void contour_tangents_(const int& n, const short* kinds, const float* x, const float* y,
                       float* tangent_x, float* tangent_y, float* scratch,
                       float* chord_length, float* chord_x, float* chord_y) {
  // Each contour from its start point to the point before the next one (the last to n);
  // its runs take their ends within the contour.
  int f = 0;
  for (int i = 1; i <= n + 1; ++i) {
    if (i <= n && kinds[i - 1] != 12) continue;
    const int e = i - 1;
    if (f > 0 && e > f)
      curve_tangents_(f, e, kinds, x, y, tangent_x, tangent_y, scratch, chord_x, chord_y,
                      chord_length);
    f = i;
  }
}

void insert_offset_points_(const int& capacity, int& count, short* kinds, float* x, float* y,
                           float* tangent_x, float* tangent_y, float* spline, const int& k,
                           const int& added, const short* new_kinds, const float* new_x,
                           const float* new_y, const float* new_tx, const float* new_ty,
                           const float* new_spline, int& status) {
  status = 1;
  if (k < 0 || k > count || added < 0 || count + added >= capacity) return;
  status = 0;
  if (added == 0) return;
  for (int i = count - 1; i >= k; --i) {
    kinds[i + added] = kinds[i];
    x[i + added] = x[i];
    y[i + added] = y[i];
    tangent_x[i + added] = tangent_x[i];
    tangent_y[i + added] = tangent_y[i];
    spline[i + added] = spline[i];
  }
  for (int j = 0; j < added; ++j) {
    kinds[k + j] = new_kinds[j];
    x[k + j] = new_x[j];
    y[k + j] = new_y[j];
    tangent_x[k + j] = new_tx[j];
    tangent_y[k + j] = new_ty[j];
    spline[k + j] = new_spline[j];
  }
  count += added;
}

void shift_along_normal_(float& px, float& py, const float& tx, const float& ty,
                         const float& side) {
  const float dx = offset_settings.offset_dx, dy = offset_settings.offset_dy;
  if (dx == dy) {
    px += side * dx * -ty;
    py += side * dx * tx;
    return;
  }
  px += ty >= 0 ? -side * dx * std::sqrt(ty) : side * dx * std::sqrt(-ty);
  py += tx >= 0 ? side * dy * std::sqrt(tx) : -side * dy * std::sqrt(-tx);
}

void offset_section_crossing_(const float& ax, const float& ay, const float& atx,
                              const float& aty, const short& ka, const float& bx,
                              const float& by, const float& btx, const float& bty,
                              const short& kb, const float& lx1, const float& ly1,
                              const float& lx2, const float& ly2, float& xc, float& yc,
                              float& tx, float& ty, int& status) {
  status = 2;
  const double cx = double(bx) - ax, cy = double(by) - ay;
  const double chord2 = cx * cx + cy * cy;
  if (chord2 <= 0) return;
  const double lx = double(lx2) - lx1, ly = double(ly2) - ly1;
  const double ll = std::hypot(lx, ly);
  if (ll <= 0) return;
  // The arc through both ends that leaves a along its tangent: centre a + r (-ty, tx).
  const double nx = -double(aty), ny = double(atx);
  const double bend = cx * nx + cy * ny;
  const bool curved = is_curve(ka) || is_curve(kb);
  if (curved && std::fabs(bend) > 1e-6 * std::sqrt(chord2) &&
      std::fabs(chord2 / (2 * bend)) < 1e7) {
    const double r = chord2 / (2 * bend);
    const double ox = ax + r * nx, oy = ay + r * ny;
    // Crossings of the line with the circle.
    const double ux = lx / ll, uy = ly / ll;
    const double fx = double(lx1) - ox, fy = double(ly1) - oy;
    const double pb = fx * ux + fy * uy;
    const double disc = pb * pb - (fx * fx + fy * fy - r * r);
    if (disc < 0) return;
    const double root = std::sqrt(disc);
    double best = -1;
    for (double t : {-pb - root, -pb + root}) {
      const double px = lx1 + t * ux, py = ly1 + t * uy;
      // On the section: ahead of a along its tangent, not beyond b along its own.
      if ((px - ax) * atx + (py - ay) * aty <= 0) continue;
      if ((double(bx) - px) * btx + (double(by) - py) * bty < 0) continue;
      const double d = std::hypot(px - ax, py - ay);
      if (best >= 0 && d >= best) continue;
      best = d;
      xc = float(px);
      yc = float(py);
      // The circle's direction of travel at the crossing.
      const double sgn = r > 0 ? 1.0 : -1.0;
      tx = float(-sgn * (py - oy) / std::fabs(r));
      ty = float(sgn * (px - ox) / std::fabs(r));
    }
    if (best >= 0) status = 1;
    return;
  }
  float X, Y;
  if (!line_cross(ax, ay, bx, by, lx1, ly1, lx2, ly2, X, Y)) return;
  const double t = ((double(X) - ax) * cx + (double(Y) - ay) * cy) / chord2;
  if (t < 0 || t > 1) return;
  xc = X;
  yc = Y;
  const double L = std::sqrt(chord2);
  tx = float(cx / L);
  ty = float(cy / L);
  status = 1;
}

namespace {

// The pen of one contour's offset: the distances, the side factor, the corner mode used
// for this contour and the variant (elliptic: smooth points move by the BE pen).
struct OffsetPen {
  float Dx, Dy, s;
  int cmode;
  bool elliptic;
};

// Unit directions at a corner: arriving (in) and leaving (out).
struct CornerDirs {
  float uxi, uyi, uxo, uyo;
};

// Offset position of the smooth point i of the ring, moved along its normal. A tangent
// point leaves or joins a straight section in its direction (also at the start, which no
// curve run of the contour may have reached).
Pt smooth_point_move(const Ring& in, int i, const OffsetPen& op) {
  const int m = int(in.size());
  const Pt& p = in[std::size_t(i)];
  const Pt& pv = in[std::size_t(wrap(i - 1, m))];
  const Pt& nx = in[std::size_t(wrap(i + 1, m))];
  Pt q = p;
  if (q.k == 15) {
    if (!is_curve(pv.k)) unit(pv.x, pv.y, p.x, p.y, q.tx, q.ty);
    else if (!is_curve(nx.k)) unit(p.x, p.y, nx.x, nx.y, q.tx, q.ty);
  }
  if (op.elliptic) {
    shift_along_normal_(q.x, q.y, q.tx, q.ty, op.s);
  } else {
    const float D = pen(op.Dx, op.Dy, q.tx);
    q.x += op.s * D * -q.ty;
    q.y += op.s * D * q.tx;
  }
  return q;
}

// Inner corner (the turn towards the offset side, where the two offset lines cross near
// it): one point on each offset line, the second marked 1013 for the loop cut. With
// distances that differ both points run on along their lines past the corner.
void split_inner_corner_(Ring& out, const Pt& p, const CornerDirs& d, const OffsetPen& op) {
  const float dot = d.uxi * d.uxo + d.uyi * d.uyo;
  const float cross = d.uyo * d.uxi - d.uyi * d.uxo;
  const float Din = pen(op.Dx, op.Dy, d.uxi), Dout = pen(op.Dx, op.Dy, d.uxo);
  float ein = 0, eout = 0;
  if (std::lround(op.Dx) != std::lround(op.Dy) && dot > 0 && std::fabs(cross) > 0.001f) {
    ein = std::fabs(dot * Din / cross);
    eout = std::fabs(dot * Dout / cross);
  }
  const float s = op.s;
  out.push_back({13, p.x - s * d.uyi * Din + 1.1f * d.uxi * ein,
                 p.y + s * d.uxi * Din + 1.1f * d.uyi * ein, d.uxi, d.uyi});
  out.push_back({1013, p.x - s * d.uyo * Dout - 1.1f * d.uxo * eout,
                 p.y + s * d.uxo * Dout - 1.1f * d.uyo * eout, d.uxo, d.uyo});
}

// Round corner: an arc of radius Dx around the unmoved corner, from the end of the
// incoming normal to the end of the outgoing one in steps of at most 30 degrees.
void round_corner_(Ring& out, const Pt& p, bool prev_is_curve, bool next_is_curve,
                   const CornerDirs& d, const OffsetPen& op) {
  const float Dx = op.Dx, s = op.s;
  const float uxi = d.uxi, uyi = d.uyi, uxo = d.uxo, uyo = d.uyo;
  const float sx = p.x - s * Dx * uyi, sy = p.y + s * Dx * uxi;
  out.push_back({short(prev_is_curve ? 14 : 15), sx, sy, uxi, uyi});
  const double a = std::atan2(double(uxi) * uyo - double(uyi) * uxo,
                              double(uyi) * uyo + double(uxi) * uxo);
  const int steps = 1 + int(std::fabs(a) / (a >= 0 ? 0.5235988 : 0.5235987902));
  const float st = float(a / steps);
  const float a0 = std::atan2(sy - p.y, sx - p.x);
  const float dir = a >= 0 ? 1.f : -1.f;
  for (int j = 1; j < steps; ++j) {
    const float t = a0 + st * float(j);
    out.push_back({14, p.x + Dx * std::cos(t), p.y + Dx * std::sin(t), -dir * std::sin(t),
                   dir * std::cos(t)});
  }
  out.push_back({short(next_is_curve ? 14 : 15), p.x - s * Dx * uyo, p.y + s * Dx * uxo, uxo,
                 uyo});
}

// Cut direction of a bevel.
void bevel_direction_(float uxi, float uyi, float uxo, float uyo, float& cx, float& cy) {
  const float cr = uxi * uyo - uyi * uxo, dot = uxi * uxo + uyi * uyo;
  const float mean = std::atan2(uyi, uxi) + 0.5f * std::atan2(cr, dot);
  if (std::fabs(uxi) >= 0.99f || std::fabs(uxo) >= 0.99f) {
    cx = 0;
    cy = cr >= 0 ? 1.f : -1.f;
    return;
  }
  if (std::fabs(uyi) >= 0.99f || std::fabs(uyo) >= 0.99f) {
    cx = cr >= 0 ? -1.f : 1.f;
    cy = 0;
    return;
  }
  cx = std::cos(mean);
  cy = std::sin(mean);
  if (offset_settings.fixed_cut == 1) {
    const float a = offset_settings.cut_angle;
    auto near_axis = [](float t) {
      return std::fabs(std::cos(t)) >= 0.99f || std::fabs(std::sin(t)) >= 0.99f;
    };
    if (near_axis(mean - a) || near_axis(mean + a)) {
      cx = std::cos(a);
      cy = std::sin(a);
      if (cx * uxi + cy * uyi < 0) { cx = -cx; cy = -cy; }
    }
  }
}

// Bevel of a spike: the mitre point (X, Y), the last point of out, is cut at distance
// D_cut from the unmoved corner. The cut's crossings with the incoming offset line (from
// pi to X) and the outgoing one (X to po) replace the mitre point, the second as a corner
// behind the first; a missing crossing leaves the mitre point.
void bevel_corner_(Ring& out, const Pt& p, float X, float Y, float pix, float piy, float pox,
                   float poy, const CornerDirs& d, const OffsetPen& op) {
  const float Dc = std::max(pen(op.Dx, op.Dy, d.uxi), pen(op.Dx, op.Dy, d.uxo));
  float bx, by;
  unit(p.x, p.y, X, Y, bx, by);
  const float qx = p.x + Dc * bx, qy = p.y + Dc * by;
  float cx, cy;
  bevel_direction_(d.uxi, d.uyi, d.uxo, d.uyo, cx, cy);
  float e1x = X, e1y = Y, e2x = X, e2y = Y;
  float ix, iy;
  if (line_cross(qx, qy, qx + 10 * cx, qy + 10 * cy, pix, piy, X, Y, ix, iy)) {
    e1x = ix;
    e1y = iy;
  }
  if (line_cross(qx, qy, qx + 10 * cx, qy + 10 * cy, X, Y, pox, poy, ix, iy)) {
    e2x = ix;
    e2y = iy;
  }
  Pt& mp = out.back();
  mp.x = e1x;
  mp.y = e1y;
  out.push_back({13, e2x, e2y, d.uxo, d.uyo});
}

// A mitre point (X, Y) farther than kMitreLimit pen widths from the unmoved corner p (a
// spike whose two sides nearly run back on each other) is cut off square at that
// distance: the cut across the corner's bisector meets the incoming offset line (pi to X)
// and the outgoing one (po to X), and the two meeting points take the mitre point's place.
// True when the mitre was cut (both points are in out).
bool limit_mitre_(Ring& out, const Pt& p, float X, float Y, float pix, float piy, float pox,
                  float poy, const CornerDirs& d, const OffsetPen& op) {
  const double D = std::max(op.Dx, op.Dy);
  const double ex = double(X) - p.x, ey = double(Y) - p.y;
  const double len = std::sqrt(ex * ex + ey * ey);
  const double limit = kMitreLimit * D;
  if (!(D > 0) || !(len > limit)) return false;
  const double bx = ex / len, by = ey / len;
  auto cut = [&](double ax, double ay, float& cx, float& cy) {
    // The point of the line from a to the mitre point where it crosses the cut.
    const double da = (ax - p.x) * bx + (ay - p.y) * by;
    const double t = len - da > 1e-9 ? (limit - da) / (len - da) : 1.0;
    cx = float(ax + t * (double(X) - ax));
    cy = float(ay + t * (double(Y) - ay));
  };
  float c1x, c1y, c2x, c2y;
  cut(pix, piy, c1x, c1y);
  cut(pox, poy, c2x, c2y);
  out.push_back({13, c1x, c1y, d.uxi, d.uyi});
  out.push_back({13, c2x, c2y, d.uxo, d.uyo});
  return true;
}

// Mitre of the corner i of the ring (an outer corner in corner modes 1 and 2): the two
// offset lines meet at the mitre point. Where one side's offset path runs past it, the
// path is trimmed where the other line crosses it (the ahead trim consumes the contour's
// points it passes: i moves on over them). Corner mode 2 bevels a turn of more than 135
// degrees.
void mitre_corner_(Ring& out, const Ring& in, int& i, const CornerDirs& d,
                   const OffsetPen& op) {
  const int m = int(in.size());
  const Pt& p = in[std::size_t(i)];
  const Pt& pv = in[std::size_t(wrap(i - 1, m))];
  const Pt& nx = in[std::size_t(wrap(i + 1, m))];
  const float uxi = d.uxi, uyi = d.uyi, uxo = d.uxo, uyo = d.uyo, s = op.s;
  float pix = p.x, piy = p.y, pox = p.x, poy = p.y;
  shift_along_normal_(pix, piy, uxi, uyi, s);
  shift_along_normal_(pox, poy, uxo, uyo, s);
  float X, Y;
  if (!line_cross(pix, piy, pix + 10 * uxi, piy + 10 * uyi, pox, poy, pox + 10 * uxo,
                  poy + 10 * uyo, X, Y)) {
    out.push_back({13, pix, piy, uxi, uyi});
    out.push_back({13, pox, poy, uxo, uyo});
    return;
  }
  if (op.Dx != 0 && op.Dy != 0) {
    // Overshoot: the incoming offset point lies beyond the mitre point, or the mitre
    // point beyond the outgoing offset point; the path is cut where the other offset
    // line crosses it.
    int st = 2;
    const float bdx = pix - X, bdy = piy - Y;
    if (bdx * uxi + bdy * uyi > 0 && std::hypot(bdx, bdy) > 2.0f) {
      out.push_back({13, pix, piy, uxi, uyi});
      trim_overshoot_back_(out, out.size() - 1, is_curve(nx.k), pox, poy, uxo, uyo, st);
      if (st == 1) return;
      out.pop_back();
    }
    const float fdx = X - pox, fdy = Y - poy;
    if (fdx * uxo + fdy * uyo > 0 && std::hypot(fdx, fdy) > 2.0f) {
      Ring ahead;
      ahead.push_back({13, pox, poy, uxo, uyo});
      for (int q = 1; q <= kTrimAheadSections && i + q <= m - 1; ++q) {
        const Pt& f = in[std::size_t(i + q)];
        if (f.k != 13) {
          ahead.push_back(smooth_point_move(in, i + q, op));
          continue;
        }
        // A corner ends the walk, at the end of its incoming offset line.
        const Pt& fp = in[std::size_t(i + q - 1)];
        float fx = f.x, fy = f.y, ux, uy;
        unit(fp.x, fp.y, f.x, f.y, ux, uy);
        shift_along_normal_(fx, fy, ux, uy, s);
        ahead.push_back({13, fx, fy, ux, uy});
        break;
      }
      int skipped = 0;
      trim_overshoot_ahead_(out, ahead, is_curve(pv.k), pix, piy, uxi, uyi, skipped, st);
      if (st == 1) {
        i += skipped;
        return;
      }
    }
  }
  if (is_curve(pv.k)) out.push_back({14, pix, piy, uxi, uyi});
  const bool bevelled = op.cmode == 2 && uxi * uxo + uyi * uyo < -0.7071f;
  if (bevelled || !limit_mitre_(out, p, X, Y, pix, piy, pox, poy, d, op))
    out.push_back({13, X, Y, uxo, uyo});
  if (bevelled) bevel_corner_(out, p, X, Y, pix, piy, pox, poy, d, op);
  if (is_curve(nx.k)) out.push_back({14, pox, poy, uxo, uyo});
}

// Longest piece of a curve section before the offset: half a pen width, no less than 100
// units; and the largest turn of a piece (radians).
constexpr double kSectionStepPens = 0.5;
constexpr double kSectionStepMin = 100.0;
constexpr double kSectionTurn = 1.0;

// Points of a section's own drawn curve (its biarc) put into the ring before the offset.
// The offset moves each point along its exact normal, but the curve drawn through the
// offset points of two points far apart strays from the offset of the curve between them
// (by 20 to 40 units on the long thin strokes of a glyph at the 15000 body, where an
// inward offset leaves little of the stroke): each arc of a curve section longer than
// step gets points at most step apart (and at most max_turn radians of turn), the
// biarc's junction among them, each with the arc's tangent there. ax, ay (the arrival
// tangents at corners) follow the ring; the new points have none.
bool subdivide_long_sections(Ring& in, std::vector<float>& ax, std::vector<float>& ay,
                             double step, double max_turn, int budget) {
  const int m = int(in.size());
  if (m < 2 || !(step > 0)) return true;
  Ring out;
  std::vector<float> oax, oay;
  out.reserve(std::size_t(m) * 2);
  for (int i = 0; i < m; ++i) {
    const Pt& a = in[std::size_t(i)];
    const int j = wrap(i + 1, m);
    const Pt& b = in[std::size_t(j)];
    out.push_back(a);
    oax.push_back(ax[std::size_t(i)]);
    oay.push_back(ay[std::size_t(i)]);
    if (!is_curve(a.k) && !is_curve(b.k)) continue;
    const double chord = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
    if (chord <= step) continue;
    float t1x = a.tx, t1y = a.ty, t2x = b.tx, t2y = b.ty;
    if (b.k == 13 && (ax[std::size_t(j)] != 0 || ay[std::size_t(j)] != 0)) {
      float L;
      vekto_(0, 0, ax[std::size_t(j)], ay[std::size_t(j)], L, t2x, t2y);
    }
    if ((t1x == 0 && t1y == 0) || (t2x == 0 && t2y == 0)) continue;
    float jx, jy, r1, c1x, c1y, r2, c2x, c2y;
    int bs = 0;
    tangent_pair_intersection_(a.x, a.y, t1x, t1y, b.x, b.y, t2x, t2y, jx, jy, r1, c1x, c1y,
                               r2, c2x, c2y, bs);
    if (bs != 0 || !std::isfinite(jx) || !std::isfinite(jy) || !std::isfinite(r1) ||
        !std::isfinite(r2) || std::fabs(r1) > 1e7f || std::fabs(r2) > 1e7f)
      continue;
    // The arcs: from a about c1 to the junction, from there about c2 to b.
    struct ArcPart {
      double sx, sy, ox, oy, ex, ey, tx, ty;
    };
    const ArcPart arcs[2] = {{a.x, a.y, c1x, c1y, jx, jy, t1x, t1y},
                             {jx, jy, c2x, c2y, b.x, b.y, 0, 0}};
    double jtx = 0, jty = 0;
    std::vector<Pt> added;
    bool sound = true;
    for (int part = 0; part < 2 && sound; ++part) {
      const ArcPart& arc = arcs[part];
      const double ux = arc.sx - arc.ox, uy = arc.sy - arc.oy;
      const double vx = arc.ex - arc.ox, vy = arc.ey - arc.oy;
      const double rad = std::hypot(ux, uy);
      const double turn = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
      const double tx = part == 0 ? arc.tx : jtx, ty = part == 0 ? arc.ty : jty;
      if (part == 0) {
        jtx = tx * std::cos(turn) - ty * std::sin(turn);
        jty = tx * std::sin(turn) + ty * std::cos(turn);
      }
      if (!(rad > 0) || !std::isfinite(turn)) { sound = false; break; }
      const double len = rad * std::fabs(turn);
      const int pieces = std::min(64, std::max({1, int(std::ceil(len / step)),
                                                int(std::ceil(std::fabs(turn) / max_turn))}));
      for (int q = 1; q < pieces; ++q) {
        const double t = turn * q / pieces, c = std::cos(t), sn = std::sin(t);
        added.push_back({14, float(arc.ox + ux * c - uy * sn), float(arc.oy + ux * sn + uy * c),
                         float(tx * c - ty * sn), float(tx * sn + ty * c)});
      }
      if (part == 0) added.push_back({14, float(jx), float(jy), float(jtx), float(jty)});
    }
    if (!sound) continue;
    budget -= int(added.size());
    if (budget < 0) return false;
    for (const Pt& q : added) {
      out.push_back(q);
      oax.push_back(0);
      oay.push_back(0);
    }
  }
  in.swap(out);
  ax.swap(oax);
  ay.swap(oay);
  return true;
}

// The point move of both variants; elliptic selects the BE pen (shift_along_normal_)
// for smooth points and reads anchor marks (10014) as curve points for the tangents.
void offset_points(const int& capacity, int& n, short* kinds, float* x, float* y, float* w1,
                   float* w2, float* w3, float* w4, float* w5, float* w6, const int& first,
                   int& last, const int& orientation, const int& parity, int& status,
                   bool elliptic) {
  status = 0;
  if (last <= first) return;
  const float Dx = offset_settings.offset_dx, Dy = offset_settings.offset_dy;
  int cmode = offset_settings.corner_mode;
  if (cmode == 0 && !(Dx >= 80 && Dy >= 80)) cmode = 1;
  // Tangents: w1, w2 tangent x, y; w3 spline work (arrival tangents); w4..w6 chords.
  if (elliptic) {
    std::vector<short> plain(kinds, kinds + last);
    for (int i = first - 1; i < last; ++i)
      if (plain[std::size_t(i)] == 10014) plain[std::size_t(i)] = 14;
    curve_tangents_(first, last, plain.data(), x, y, w1, w2, w3, w4, w5, w6);
  } else {
    curve_tangents_(first, last, kinds, x, y, w1, w2, w3, w4, w5, w6);
  }
  Ring in = load_ring(kinds, x, y, w1, w2, first, last);
  const int m = int(in.size());
  if (m < 2) return;
  // A contour that starts on a smooth point has its curve run solved as two, one ending
  // at the closing point and one leaving the start: the start then has two tangents, and
  // moving it along the leaving one alone would tilt the offset there (and a symmetric
  // outline, started on its axis, would grow lopsided). It moves along their mean.
  if (in[0].k != 13) {
    const double ux = double(w1[first - 1]) + w1[last - 1];
    const double uy = double(w2[first - 1]) + w2[last - 1];
    const double len = std::hypot(ux, uy);
    if (len > 1e-6 && (w1[last - 1] != 0 || w2[last - 1] != 0)) {
      in[0].tx = float(ux / len);
      in[0].ty = float(uy / len);
    }
  }
  // Arrival tangent at a corner that ends a curve run.
  std::vector<float> ax(m), ay(m);
  for (int i = 0; i < m; ++i) {
    const int pos = first + i;  // 1-based position
    const int b = i == 0 ? last : pos;
    if (b - 2 >= 1) { ax[i] = w3[b - 3]; ay[i] = w3[b - 2]; }
  }
  const float s = -float(orientation) * offset_settings.offset_side * float(parity);
  const OffsetPen op{Dx, Dy, s, cmode, elliptic};
  if (std::max(Dx, Dy) >= kSectionStepMin) {
    // (Below 100 units the curve through the offset points keeps close to the exact
    // offset, and the points stay the offsets of the outline's own points.)
    // The new points may take a quarter of the free room (the corners of the offset
    // take more); where they would need more, the steps are made longer.
    const int budget = (capacity - n) / 4;
    double step = std::max(kSectionStepMin, kSectionStepPens * std::max(Dx, Dy));
    for (int tries = 0; tries < 8; ++tries, step *= 2)
      if (subdivide_long_sections(in, ax, ay, step, kSectionTurn, budget)) break;
  }
  const int m2 = int(in.size());
  Ring out;
  out.reserve(std::size_t(m2) * 4);
  for (int i = 0; i < m2; ++i) {
    const Pt& p = in[i];
    const Pt& pv = in[wrap(i - 1, m2)];
    const Pt& nx = in[wrap(i + 1, m2)];
    if (p.k != 13) {
      out.push_back(smooth_point_move(in, i, op));
      continue;
    }
    CornerDirs d;
    if (is_curve(pv.k) && (ax[i] != 0 || ay[i] != 0)) {
      float L;
      vekto_(0, 0, ax[i], ay[i], L, d.uxi, d.uyi);
    } else {
      unit(pv.x, pv.y, p.x, p.y, d.uxi, d.uyi);
    }
    // Into a curve run a QK corner leaves with the run's own tangent there (the tangent
    // data keep it at the corner), as it arrives from one with the run's arrival tangent;
    // the next point's tangent can turn far from it on a tight curve and shoot the mitre
    // out. The BE variant keeps the next point's tangent for now: with the run's own
    // tangent its outlines moved off at the horns of TeX Gyre Heros (uhorn, naira).
    if (is_curve(nx.k) && !elliptic && (p.tx != 0 || p.ty != 0)) {
      d.uxo = p.tx;
      d.uyo = p.ty;
    } else if (is_curve(nx.k)) {
      d.uxo = nx.tx;
      d.uyo = nx.ty;
    }
    else unit(p.x, p.y, nx.x, nx.y, d.uxo, d.uyo);
    const float c = d.uyo * d.uxi - d.uyi * d.uxo;
    if (c * s > 0) split_inner_corner_(out, p, d, op);
    else if (cmode == 0) round_corner_(out, p, is_curve(pv.k), is_curve(nx.k), d, op);
    else mitre_corner_(out, in, i, d, op);
  }
  if (!store_ring(out, capacity, n, kinds, x, y, first, last)) status = 1;
}


// Flat copy of a ring (positions 1 .. m + 1) with its tangent data, for the loop search.
// The search reads kinds, positions, tangents and the coefficient array (tx, ty, g);
// the chord data (cx, cy, cl) serve the tangent runs alone.
struct KinkArrays {
  std::vector<short> k, plain, tk;
  std::vector<float> x, y, tx, ty, g, cx, cy, cl;
  bool curves = false;
  int curve_count = 0;  // curve points of the ring (entries 1 .. m)
  // Kinds and positions of entry i from ring point p.
  void set_point(std::size_t i, const Pt& p) {
    k[i] = p.k;
    short q = p.k;
    if (q >= 10000) q = short(q - 10000);
    if (q > 1000) q = short(q - 1000);
    plain[i] = q;
    tk[i] = i == 0 ? short(12) : q;
    x[i] = p.x;
    y[i] = p.y;
  }
  // Tangents of the run from position a0 to position i (1-based), as curve_tangents_
  // computes them without the closing chord.
  void run(int a0, int i) {
    const int last = int(k.size());
    if (i - a0 > 1)
      curve_section_tangents_(a0, i, 1, last, tk.data(), x.data(), y.data(), tx.data(),
                              ty.data(), g.data(), cx.data(), cy.data(), cl.data());
  }
  // A run ends at position i (1-based) when the point there is no curve point or is the
  // closing point.
  bool ends_run(int i) const { return tk[std::size_t(i - 1)] != 14 || i == int(k.size()); }
  void load(const Ring& r) {
    const std::size_t m = r.size(), size = m + 1;
    for (std::vector<short>* v : {&k, &plain, &tk}) v->resize(size);
    x.resize(size);
    y.resize(size);
    curves = false;
    curve_count = 0;
    for (std::size_t i = 0; i < size; ++i) {
      set_point(i, r[i < m ? i : 0]);
      if (i > 0 && i < m && plain[i] == 14) ++curve_count;
      curves = curves || (i > 0 && plain[i] == 14);
    }
    for (std::vector<float>* v : {&tx, &ty, &g, &cx, &cy, &cl}) v->assign(size, 0.f);
    if (!curves) return;  // no run of curve points: no tangents
    // The runs of curve_tangents_ without its closing chord pass over the whole ring:
    // that pass only refreshes the chord data, which the search does not read.
    const int last = int(size);
    int a0 = 1;
    for (int i = 2; i <= last; ++i) {
      if (ends_run(i)) {
        run(a0, i);
        a0 = i;
      }
    }
  }
  // After a cut that replaced the ring points at .. at + removed - 1 by added new ones
  // (at > 0, the ring's start untouched): the arrays follow the ring, and only the runs
  // that the cut touched get new tangents (those of the run before and after them are
  // computed again too, for the values they share at their ends). Where the touched
  // runs reach the ring's start or end (whose runs depend on each other) the whole ring
  // is loaded again. Only the new entries and the mark (ring index mark before the cut,
  // which may have lost its mark) are read from the ring. The result equals that of
  // load(r).
  void splice(const Ring& r, int at, int removed, int added, int mark) {
    const std::size_t size = r.size() + 1;
    int gone = 0;  // curve points among the removed entries
    for (int i = at; i < at + removed; ++i) gone += plain[std::size_t(i)] == 14 ? 1 : 0;
    auto edit = [&](auto& v) {
      using T = typename std::decay_t<decltype(v)>::value_type;
      v.erase(v.begin() + at, v.begin() + at + removed);
      v.insert(v.begin() + at, std::size_t(added), T{});
    };
    for (std::vector<short>* v : {&k, &plain, &tk}) edit(*v);
    for (std::vector<float>* v : {&x, &y, &tx, &ty, &g, &cx, &cy, &cl}) edit(*v);
    // The new points, and the mark (which may have lost its mark) where it now stands.
    int came = 0;
    for (int i = at; i < at + added; ++i) {
      set_point(std::size_t(i), r[std::size_t(i)]);
      came += plain[std::size_t(i)] == 14 ? 1 : 0;
    }
    const int mk = mark < at ? mark : mark >= at + removed ? mark - removed + added : -1;
    if (mk >= 0 && mk < int(r.size())) set_point(std::size_t(mk), r[std::size_t(mk)]);
    if (mk == 0) set_point(size - 1, r[0]);
    curve_count += came - gone;
    if (!curves) return;  // no curve points before the cut, none after: no tangents
    if (curve_count <= 0) { load(r); return; }
    const int last = int(size);
    // Positions (1-based) of the run ends around the cut: A before it, B behind it.
    int A = at;  // the position of ring point at - 1
    while (A > 1 && !ends_run(A)) --A;
    int B = at + added + 1;
    if (B > last) B = last;
    while (B < last && !ends_run(B)) ++B;
    int before = A - 1;
    while (before > 1 && !ends_run(before)) --before;
    int after = B + 1;
    while (after < last && !ends_run(after)) ++after;
    if (before <= 1 || A <= 1 || after >= last || B >= last) { load(r); return; }
    int next_end = after + 1;
    while (next_end < last && !ends_run(next_end)) ++next_end;
    const bool next_run = next_end - after > 1;
    float keep[6];
    const std::size_t ai = std::size_t(after - 1);
    {
      int j = 0;
      for (std::vector<float>* v : {&tx, &ty, &g, &cx, &cy, &cl}) keep[j++] = (*v)[ai];
    }
    for (int i = A; i <= B; ++i)
      for (std::vector<float>* v : {&tx, &ty, &g, &cx, &cy, &cl}) (*v)[std::size_t(i - 1)] = 0;
    run(before, A);
    int a0 = A;
    for (int i = A + 1; i <= B; ++i)
      if (ends_run(i)) {
        run(a0, i);
        a0 = i;
      }
    run(B, after);
    if (next_run) {
      int j = 0;
      for (std::vector<float>* v : {&tx, &ty, &g, &cx, &cy, &cl}) (*v)[ai] = keep[j++];
    }
  }
};

// Replaces the ring points d .. e (ring indices, wrapping) of the loop by the crossing as
// a corner. A loop over the
// ring's start puts the new points at the front (true returned); the first of them
// becomes the start point. Without room for the new points the loop goes without them.
// mark: the ring index of the mark, which loses its mark when it stays; at: where the
// new points begin; removed_out, added_out: how many ring points went there and came in
// (both 0 when the ring did not change but for the mark).
bool cut_kink_loop_(Ring& r, int d, int e, float X, float Y, int mark, int room, int& at,
                    int& removed_out, int& added_out) {
  const int m = int(r.size());
  Ring add;
  // The crossing alone, without halfway curve points on curved crossing sections
  // (kink_halfway_point_): a new point on the section's biarc makes the curve through the
  // run bend away from the offset elsewhere; measured against a buffer of the drawn
  // outlines of DejaVu Sans at -20 units, 99.00 % of the glyphs agreed within 2 units
  // with them and 99.08 % without.
  add.push_back({13, X, Y, 0.f, 0.f});
  const int dw = wrap(d, m), ew = wrap(e, m);
  const int removed = wrap(ew - dw, m) + 1;
  if (m - removed + int(add.size()) > room) add.clear();
  const bool across = dw > ew || dw == 0;
  const bool mark_stays = wrap(mark - dw, m) >= removed;
  Ring nr;
  Ring& src = r;
  if (mark_stays && src[std::size_t(mark)].k > 1000)
    src[std::size_t(mark)].k = short(src[std::size_t(mark)].k - 1000);
  if (across) {
    nr = add;
    for (int t = ew + 1; t < (dw == 0 ? m : dw); ++t) nr.push_back(src[std::size_t(t)]);
    at = 0;
  } else {
    for (int t = 0; t < dw; ++t) nr.push_back(src[std::size_t(t)]);
    at = int(nr.size());
    for (const Pt& p : add) nr.push_back(p);
    for (int t = ew + 1; t < m; ++t) nr.push_back(src[std::size_t(t)]);
  }
  removed_out = added_out = 0;
  if (nr.size() < 3) {
    if (src[std::size_t(mark)].k > 1000)
      src[std::size_t(mark)].k = short(src[std::size_t(mark)].k - 1000);
    at = mark + 1;
    return false;
  }
  removed_out = removed;
  added_out = int(add.size());
  r.swap(nr);
  return across;
}

}  // namespace

void offset_points_qk_(const int& capacity, int& n, short* kinds, float* x, float* y,
                       float* w1, float* w2, float* w3, float* w4, float* w5, float* w6,
                       const int& first, int& last, const int& orientation, const int& parity,
                       int& status) {
  offset_points(capacity, n, kinds, x, y, w1, w2, w3, w4, w5, w6, first, last, orientation,
                parity, status, false);
}

void offset_points_be_(const int& capacity, int& n, short* kinds, float* x, float* y,
                       float* w1, float* w2, float* w3, float* w4, float* w5, float* w6,
                       const int& first, int& last, const int& orientation, const int& parity,
                       int& status) {
  offset_points(capacity, n, kinds, x, y, w1, w2, w3, w4, w5, w6, first, last, orientation,
                parity, status, true);
}

void merge_close_points_(const int& first, int& last, int& n, float* x, float* y,
                         short* kinds, const float& corner_tolerance,
                         const float& smooth_tolerance) {
  if (last <= first) return;
  Ring r = load_ring(kinds, x, y, nullptr, nullptr, first, last);
  // The ring as a list in its order: a merge takes the point after a out of the list
  // without moving the rest. Each sweep walks the list from its head as far as its tail
  // (the point after the tail is the head again), until a sweep merges nothing.
  const int total = int(r.size());
  std::vector<int> next(std::size_t(total > 0 ? total : 1)), prev(next.size());
  for (int k = 0; k < total; ++k) {
    next[std::size_t(k)] = k + 1 < total ? k + 1 : -1;
    prev[std::size_t(k)] = k - 1;
  }
  int head = 0, tail = total - 1, live = total;
  auto after = [&](int k) { return k == tail ? head : next[std::size_t(k)]; };
  auto before = [&](int k) { return k == head ? tail : prev[std::size_t(k)]; };
  auto take_out = [&](int k) {
    const int p = prev[std::size_t(k)], q = next[std::size_t(k)];
    if (p >= 0) next[std::size_t(p)] = q; else head = q;
    if (q >= 0) prev[std::size_t(q)] = p; else tail = p;
    --live;
  };
  bool removed = true;
  while (removed && live > 2) {
    removed = false;
    int i = head;
    while (live > 2) {
      const int j = after(i);
      Pt& a = r[std::size_t(i)];
      Pt& b = r[std::size_t(j)];
      const short ka = short(std::abs(a.k) % 1000 == 14 || a.k == 10014 ? 14 : a.k);
      const short kb = short(std::abs(b.k) % 1000 == 14 || b.k == 10014 ? 14 : b.k);
      if (std::fabs(a.x - b.x) < 1 && std::fabs(a.y - b.y) < 1) {
        const bool smooth = (ka == 15 && kb == 15) || (ka == 14 && kb == 14);
        a.k = smooth ? 14 : 13;
        a.x = std::round(a.x);
        a.y = std::round(a.y);
        take_out(j);
        removed = true;
      } else if (ka == kb) {
        const Pt& pv = r[std::size_t(before(i))];
        const Pt& nn = r[std::size_t(after(j))];
        float u0x, u0y, u1x, u1y, u2x, u2y;
        unit(pv.x, pv.y, a.x, a.y, u0x, u0y);
        unit(a.x, a.y, b.x, b.y, u1x, u1y);
        unit(b.x, b.y, nn.x, nn.y, u2x, u2y);
        const float dx = std::fabs(a.x - b.x), dy = std::fabs(a.y - b.y);
        bool merge = false;
        if (ka == 13) {
          const float t1 = u0x * u1y - u0y * u1x, t2 = u1x * u2y - u1y * u2x;
          merge = dx < corner_tolerance && dy < corner_tolerance && t1 * t2 <= 0;
        } else if (ka == 14 || ka == 15) {
          merge = dx < smooth_tolerance && dy < smooth_tolerance &&
                  u0x * u2x + u0y * u2y < 0.8661f;
          if (merge) a.k = 14;
        }
        if (merge) {
          a.x = 0.5f * (a.x + b.x);
          a.y = 0.5f * (a.y + b.y);
          take_out(j);
          removed = true;
        }
      }
      if (i == tail) break;
      i = next[std::size_t(i)];
    }
  }
  if (live <= 2) {
    r.clear();
  } else if (live < total) {
    Ring kept;
    kept.reserve(std::size_t(live));
    for (int k = head; k >= 0; k = next[std::size_t(k)]) kept.push_back(r[std::size_t(k)]);
    r.swap(kept);
  }
  int capacity = n + 1;
  store_ring(r, capacity, n, kinds, x, y, first, last);
}

void replace_short_end_points_(const int& first, const int& last, const int& n,
                               const int& capacity, short* kinds, float* x, float* y,
                               float* w1, float* w2, float* w3, float* w4, float* w5,
                               float* w6, const float& limit) {
  if (last - first < 3 || last > n || n > capacity) return;
  const int m = last - first;  // points without the closing one
  auto kind = [&](int r) { return r == 0 ? kinds[last - 1] : kinds[first - 1 + r]; };
  int anchor = -1;
  for (int r = 0; r < m && anchor < 0; ++r)
    if (!is_curve(kind(r))) anchor = r;
  if (anchor < 0) return;
  curve_tangents_(first, last, kinds, x, y, w1, w2, w3, w4, w5, w6);
  struct Move {
    int r;
    float x, y;
  };
  std::vector<Move> moves;
  auto point_at = [&](int r, float t, int target) {
    const int i = first + r;  // the section i -> i + 1
    float px = 0, py = 0, dy = 0, dx = 0;
    point_tangent_directions_(i, first, last, t, kinds, x, y, w1, w2, w3, w4, w5, w6, px, py,
                              dy, dx);
    if (std::isfinite(px) && std::isfinite(py)) moves.push_back({target, px, py});
  };
  // Every run: a non-curve point a, curve points a + 1 .. b - 1, a non-curve point b.
  for (int step = 0; step < m; ++step) {
    const int a = wrap(anchor + step, m);
    if (is_curve(kind(a)) || !is_curve(kind(wrap(a + 1, m)))) continue;
    int b = wrap(a + 1, m);
    while (is_curve(kind(b))) b = wrap(b + 1, m);
    const int second = wrap(a + 1, m), before_end = wrap(b - 1, m);
    if (w6[first + a - 1] < limit) point_at(a, 0.3f, second);
    if (w6[first + before_end - 1] < limit) point_at(before_end, 0.7f, before_end);
  }
  for (const Move& mv : moves) {
    x[first - 1 + mv.r] = mv.x;
    y[first - 1 + mv.r] = mv.y;
    if (mv.r == 0) {
      x[last - 1] = mv.x;
      y[last - 1] = mv.y;
    }
  }
}

void cut_kink_loops_(const int& capacity, int& n, short* kinds, float* x, float* y,
                     const int& orientation, const int& level, const int& first, int& last,
                     int& status) {
  status = 0;
  if (last <= first) return;
  if (last - first < 3) {
    for (int i = first; i <= last; ++i)
      if (kinds[i - 1] > 1000) kinds[i - 1] = short(kinds[i - 1] - 1000);
    return;
  }
  {
    const std::size_t size = std::size_t(last);
    std::vector<float> len(size), tx(size), ty(size);
    mark_kinks_(kinds, x, y, len.data(), tx.data(), ty.data(), first, last);
  }
  Ring r = load_ring(kinds, x, y, nullptr, nullptr, first, last);
  if (offset_settings.overlap_mode == 1) {
    // Room for the ring: the arrays hold capacity points, the other contours stay.
    const int room = capacity - n + (last - first + 1) - 1;
    for (int window : {5, 15}) {
      KinkArrays a;
      bool fresh = false;
      for (int i = 0; i < int(r.size()); ++i) {
        if (r[std::size_t(i)].k <= 1000 || int(r.size()) < 4) continue;
        if (!fresh) {
          a.load(r);
          fresh = true;
        }
        const int M = int(r.size());
        int c = 0, d = 0, e = 0, f = 0, st = 1;
        float X = 0, Y = 0;
        const int mark_pos = i == 0 ? M + 1 : i + 1;
        find_kink_loop_(a.k.data(), a.plain.data(), a.x.data(), a.y.data(), a.tx.data(),
                        a.ty.data(), a.g.data(), mark_pos, window, 1, M + 1, c, d, e, f,
                        orientation, level, X, Y, st);
        if (st != 0) continue;
        int at = 0, removed = 0, added = 0;
        const bool across = cut_kink_loop_(r, d - 1, e - 1, X, Y, i, room, at, removed, added);
        // Only the runs the cut touched get new tangents; a cut over the start, or one
        // that changed no point, leaves the arrays to be loaded again when next needed.
        if (across || removed == 0) {
          fresh = false;
        } else {
          a.splice(r, at, removed, added, i);
        }
        i = across ? -1 : at - 1;
      }
    }
  }
  for (Pt& p : r)
    if (p.k > 1000) p.k = short(p.k - 1000);
  if (!store_ring(r, capacity, n, kinds, x, y, first, last)) {
    status = 1;
    return;
  }
  smooth_zigzags_(n, kinds, x, y, nullptr, nullptr, first, last);
}

void smooth_zigzags_(int& n, short* kinds, float* x, float* y, float* tangent_x,
                     float* tangent_y, const int& first, int& last) {
  if (first < 1 || last > n) return;
  auto smooth = [](short k) { return k == 14 || k == 15; };
  // Point r of the contour as a ring (0 .. last - first - 1): position first + r, the
  // start with the closing point's kind.
  auto kind = [&](int r) { return r == 0 ? kinds[last - 1] : kinds[first - 1 + r]; };
  for (int i = 0; i + 1 < last - first && last - first > 6; ++i) {
    const int m = last - first;
    if (!smooth(kind(i)) || !smooth(kind(i + 1))) continue;
    // Array indices of the point before i, of i, i + 1 and of the point after i + 1.
    const int P = first - 1 + wrap(i - 1, m), A = first - 1 + i, B = A + 1,
              Q = first - 1 + wrap(i + 2, m);
    float px, py, ix, iy, nx2, ny2;
    unit(x[P], y[P], x[A], y[A], px, py);
    unit(x[A], y[A], x[B], y[B], ix, iy);
    unit(x[B], y[B], x[Q], y[Q], nx2, ny2);
    const float t1 = px * iy - py * ix, t2 = ix * ny2 - iy * nx2;
    if (!(ix * px + iy * py < 0 && ix * nx2 + iy * ny2 < 0 && t1 * t2 < 0)) continue;
    // i and i + 1 become one point at their midpoint with the tangent of i; a tangent
    // point among them keeps the joint of curve and straight line (a zigzag at either
    // end of a curve run, so that a mirrored outline comes out mirrored).
    const short k = short(kind(i) == 15 || kind(i + 1) == 15 ? 15 : 14);
    const float mx = 0.5f * (x[A] + x[B]), my = 0.5f * (y[A] + y[B]);
    for (int j = B; j + 1 < n; ++j) {
      kinds[j] = kinds[j + 1];
      x[j] = x[j + 1];
      y[j] = y[j + 1];
      if (tangent_x) tangent_x[j] = tangent_x[j + 1];
      if (tangent_y) tangent_y[j] = tangent_y[j + 1];
    }
    --n;
    --last;
    x[A] = mx;
    y[A] = my;
    if (i == 0) {
      // The start moved: the closing point repeats it with its kind.
      kinds[last - 1] = k;
      x[last - 1] = mx;
      y[last - 1] = my;
      if (tangent_x) tangent_x[last - 1] = tangent_x[A];
      if (tangent_y) tangent_y[last - 1] = tangent_y[A];
    } else {
      kinds[A] = k;
    }
  }
}
