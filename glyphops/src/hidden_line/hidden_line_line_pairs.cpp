// Line-line and line-arc meeting points of the hidden-line engine.
#include "hidden_line_pairs.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvex_hl {
namespace {

// Finds where two segments, or a segment and a circular arc, come within 0.1 of one another, and
// writes the contact into a PairRecord as numbered points with a position on both operands. Both
// entry functions reset the record, reject pairs that miss, then derive an entry point, the
// centre-line crossings that apply, and an exit point. They share set_point for storing,
// point_touch for a point-like operand against a proper segment, and middle_type for judging a
// crossing inside a touch. Both return 0 whatever the outcome, so the caller must read npt, which
// a miss leaves at its default.
constexpr float kTol = 0.1f;

// Point numbers p count from 1 and k is the operand, 1 or 2. At entry and exit points, codes 1 and
// 2 mean the left and right border of the other operand's strip, 3 and 4 its start and end cap; 10
// is added when the point was moved to the operand's start, 20 when moved to its end. At a middle
// point, 0 means on the operand, 1 before its start, 2 past its end.
void set_point(PairRecord& r, int p, int k, float x, float y, float t, int code) {
  r.xpt[p][k] = x;
  r.ypt[p][k] = y;
  r.tpt[p][k] = t;
  r.pcode[p][k] = code;
}

// Two-point touch of a point-like segment (column pl) against a proper segment (column m)
// running from q with direction u and length len; p is the point-like segment's start,
// pe its end.
void point_touch(PairRecord& r, int pl, int m, float px, float py, float pex, float pey,
                 float lo, int clo, float hi, int chi, float qx, float qy, float ux, float uy) {
  r.npt = 2;
  set_point(r, 1, m, qx + lo * ux, qy + lo * uy, lo, clo);
  set_point(r, 2, m, qx + hi * ux, qy + hi * uy, hi, chi);
  // Both points have position 0 on the point-like operand, so the codes 11 and 22, not the
  // positions, tell its start from its end.
  set_point(r, 1, pl, px, py, 0.f, 11);
  set_point(r, 2, pl, pex, pey, 0.f, 22);
  r.ptype[1] = 15;
  r.ptype[2] = 16;
  r.pgroup[1] = 1;
  r.pgroup[2] = 1;
}

// Consistency of a middle point of a touch (type 5 or 0).
int middle_type(const PairRecord& r, int mid, int entry, int exit) {
  for (int k = 1; k <= 2; ++k) {
    int c = r.pcode[mid][k];
    float t = r.tpt[mid][k];
    // A crossing that lies on the operand must fall between the entry and exit positions. Their
    // order is not assumed, hence the min and max.
    if (c == 0) {
      float lo = std::min(r.tpt[entry][k], r.tpt[exit][k]);
      float hi = std::max(r.tpt[entry][k], r.tpt[exit][k]);
      if (t < lo || t > hi) return 0;
    } else if (c == 1 || c == 2) {
      // The tens digit shows which end the touch was moved to: 13 / 10 is 1 for the start, 24 / 10
      // is 2 for the end. A crossing before the start is consistent only if the touch reaches that
      // start.
      if (r.pcode[entry][k] / 10 != c && r.pcode[exit][k] / 10 != c) return 0;
    }
  }
  return 5;
}

// Position of the intersection of line A (pa + t ua) with line B (pb + u ub): t and u.
bool cross_lines(float pax, float pay, float uax, float uay, float pbx, float pby, float ubx,
                 float uby, float& t, float& u) {
  // The cross product of both directions is the determinant. With unit directions it is the sine
  // of the angle between the lines; doubles keep flat angles from losing their digits in the
  // products.
  double den = double(uax) * uby - double(uay) * ubx;
  // On this exit t and u stay unset. The callers ignore the result because they come here only
  // after their parallel test has ruled out a vanishing determinant.
  if (std::fabs(den) < 1e-12) return false;
  double wx = double(pbx) - pax, wy = double(pby) - pay;
  t = float((wx * uby - wy * ubx) / den);
  u = float((wx * uay - wy * uax) / den);
  return true;
}

}  // namespace

int intersect_line_line_(const float& x1, const float& y1, const float& x2, const float& y2,
                         const float& x3, const float& y3, const float& x4, const float& y4,
                         PairRecord& rec) {
  rec = PairRecord{};
  float d1x = x2 - x1, d1y = y2 - y1, d2x = x4 - x3, d2y = y4 - y3;
  float q1 = d1x * d1x + d1y * d1y, q2 = d2x * d2x + d2y * d2y;
  // A squared length of 0.0001 is a length of 0.01. Shorter segments give no reliable direction,
  // so they are treated as points and never reach the divisions by L1 and L2.
  bool pl1 = q1 < 0.0001f, pl2 = q2 <= 0.0001f;
  if (pl1 && pl2) {
    float dx = x3 - x1, dy = y3 - y1;
    // Two points touch when their starts are closer than 0.1, compared as squares.
    if (dx * dx + dy * dy >= 0.01f) return 0;
    rec.npt = 2;
    set_point(rec, 1, 1, x1, y1, 0.f, 11);
    set_point(rec, 1, 2, x3, y3, 0.f, 11);
    set_point(rec, 2, 1, x2, y2, 0.f, 22);
    set_point(rec, 2, 2, x4, y4, 0.f, 22);
    rec.ptype[1] = 15;
    rec.ptype[2] = 16;
    rec.pgroup[1] = rec.pgroup[2] = 1;
    return 0;
  }
  if (pl1 || pl2) {
    float px = pl1 ? x1 : x3, py = pl1 ? y1 : y3;
    float pex = pl1 ? x2 : x4, pey = pl1 ? y2 : y4;
    float qx = pl1 ? x3 : x1, qy = pl1 ? y3 : y1;
    float L = std::sqrt(pl1 ? q2 : q1);
    float ux = (pl1 ? d2x : d1x) / L, uy = (pl1 ? d2y : d1y) / L;
    // Signed distance of the point from the line, as the cross product with the unit direction.
    float d = (py - qy) * ux - uy * (px - qx);
    if (std::fabs(d) > kTol) return 0;
    // Half the length that a circle of radius 0.1 around the point cuts from the line. With d =
    // 0.06 this is sqrt(0.01 - 0.0036) = 0.08, so a point at s = 5 covers 4.92 to 5.08.
    float h = std::sqrt(std::max(0.f, 0.01f - d * d));
    float s = (px - qx) * ux + (py - qy) * uy;
    if (s + h <= 0.f || s - h >= L) return 0;
    float lo = s - h, hi = s + h;
    int clo = 3, chi = 3;
    // An end of the touch within 0.1 of a segment end moves onto that end, so no sliver shorter
    // than the tolerance remains.
    if (lo <= kTol) { lo = 0.f; clo = 13; }
    if (hi >= L - kTol) { hi = L; chi = 23; }
    point_touch(rec, pl1 ? 1 : 2, pl1 ? 2 : 1, px, py, pex, pey, lo, clo, hi, chi, qx, qy, ux,
                uy);
    return 0;
  }

  float L1 = std::sqrt(q1), L2 = std::sqrt(q2);
  float u1x = d1x / L1, u1y = d1y / L1, u2x = d2x / L2, u2y = d2y / L2;
  // Parallel test as the elimination on the larger component of U1 sees it.
  float u1p = std::fabs(u1x) >= std::fabs(u1y) ? u1x : u1y;
  float cr = u1x * u2y - u1y * u2x;
  bool overlap = false;
  float a[2] = {}, b[2] = {}, ap[2] = {}, bp[2] = {}, c1 = 0.f, c2 = 0.f;
  int cb[2] = {1, 2}, cbp[2] = {1, 2};
  // u1p is at least about 0.7 in size because U1 has unit length, so the division cannot fail and
  // the limit is close to one on the sine itself.
  if (std::fabs(cr / u1p) <= 1e-6f) {
    if (std::fabs((y3 - y1) * u1x - (x3 - x1) * u1y) >= kTol) return 0;
    overlap = true;
  } else {
    // Segment 2's left (k = 0) and right (k = 1) border lines against segment 1's centre.
    for (int k = 0; k < 2; ++k) {
      float sg = k == 0 ? 1.f : -1.f;
      float bx = x3 - sg * kTol * u2y, by = y3 + sg * kTol * u2x;
      // a[k] is the position along segment 2 and b[k] the position along segment 1 of the same
      // border crossing. Below, ap and bp hold the same with the roles exchanged.
      cross_lines(bx, by, u2x, u2y, x1, y1, u1x, u1y, a[k], b[k]);
    }
    // Segment 1 misses when it crosses both borders beyond the same end of segment 2, widened by
    // 0.1. One crossing beyond is not enough, since the line may still enter through the cap.
    if (a[0] <= -kTol && a[1] <= -kTol) return 0;
    if (a[0] >= L2 + kTol && a[1] >= L2 + kTol) return 0;
    if (b[0] <= 0.f && b[1] <= 0.f) return 0;
    if (b[0] >= L1 && b[1] >= L1) return 0;
    cross_lines(x1, y1, u1x, u1y, x3, y3, u2x, u2y, c1, c2);
    for (int k = 0; k < 2; ++k) {
      float sg = k == 0 ? 1.f : -1.f;
      float bx = x1 - sg * kTol * u1y, by = y1 + sg * kTol * u1x;
      cross_lines(bx, by, u1x, u1y, x3, y3, u2x, u2y, ap[k], bp[k]);
    }
    if (ap[0] <= -kTol && ap[1] <= -kTol) return 0;
    if (ap[0] >= L1 + kTol && ap[1] >= L1 + kTol) return 0;
    for (int k = 0; k < 2; ++k) {
      // A crossing beyond the plain end but inside the 0.1 widening keeps its position and changes
      // just its code to that of the cap.
      if (a[k] <= 0.f) cb[k] = 3;
      else if (a[k] >= L2) cb[k] = 4;
      if (ap[k] <= 0.f) cbp[k] = 3;
      else if (ap[k] >= L1) cbp[k] = 4;
    }
  }
  bool caps = overlap;
  for (int k = 0; k < 2; ++k) {
    // One crossing beyond a widened end means that the strip is entered or left through a cap, so
    // the cap positions are needed.
    if (a[k] <= -kTol || a[k] >= L2 + kTol || ap[k] <= -kTol || ap[k] >= L1 + kTol) caps = true;
  }
  if (caps) {
    float cosv = u1x * u2x + u1y * u2y;
    // A cap runs across its own segment. When the segments are perpendicular, the cap is parallel
    // to the other segment, has no crossing with it, and the divisions below would fail.
    if (std::fabs(cosv) <= 1e-6f) return 0;
    float sx0 = x3 - kTol * u2x, sy0 = y3 - kTol * u2y;
    float sx1 = x3 + (L2 + kTol) * u2x, sy1 = y3 + (L2 + kTol) * u2y;
    // Position on segment 1 where it meets the line through segment 2's widened start, square to
    // segment 2: the offset projected on U2, divided by the cosine.
    float bstart = ((sx0 - x1) * u2x + (sy0 - y1) * u2y) / cosv;
    float bend = ((sx1 - x1) * u2x + (sy1 - y1) * u2y) / cosv;
    float tx0 = x1 - kTol * u1x, ty0 = y1 - kTol * u1y;
    float tx1 = x1 + (L1 + kTol) * u1x, ty1 = y1 + (L1 + kTol) * u1y;
    float bpstart = ((tx0 - x3) * u1x + (ty0 - y3) * u1y) / cosv;
    float bpend = ((tx1 - x3) * u1x + (ty1 - y3) * u1y) / cosv;
    if (overlap) {
      // For a segment from (0,0) to (10,0) and one from (4,0) to (20,0), b becomes 3.9 to 20.1 and
      // bp -4.1 to 6.1. The clamping below turns these into 3.9 to 10 on the first and 0 to 6.1 on
      // the second.
      b[0] = bstart; cb[0] = 3; b[1] = bend; cb[1] = 4;
      bp[0] = bpstart; cbp[0] = 3; bp[1] = bpend; cbp[1] = 4;
    } else {
      for (int k = 0; k < 2; ++k) {
        if (a[k] <= -kTol) { b[k] = bstart; cb[k] = 3; }
        else if (a[k] >= L2 + kTol) { b[k] = bend; cb[k] = 4; }
        if (ap[k] <= -kTol) { bp[k] = bpstart; cbp[k] = 3; }
        else if (ap[k] >= L1 + kTol) { bp[k] = bpend; cbp[k] = 4; }
      }
    }
  }
  // Border order says nothing about order along the segment, and opposed directions reverse the
  // caps as well. Codes move with their positions so that index 0 is the entry from here on.
  if (b[1] < b[0]) { std::swap(b[0], b[1]); std::swap(cb[0], cb[1]); }
  if (bp[1] < bp[0]) { std::swap(bp[0], bp[1]); std::swap(cbp[0], cbp[1]); }
  if (b[1] <= 0.f || b[0] >= L1) return 0;
  if (bp[1] <= 0.f || bp[0] >= L2) return 0;

  int n = 1;
  float e1 = b[0], e2 = bp[0];
  int ce1 = cb[0], ce2 = cbp[0];
  // An entry near or before the start is moved onto it; the added 10 also keeps the pair from
  // counting as a clean crossing.
  if (e1 < kTol) { e1 = 0.f; ce1 += 10; }
  if (e2 < kTol) { e2 = 0.f; ce2 += 10; }
  set_point(rec, 1, 1, x1 + e1 * u1x, y1 + e1 * u1y, e1, ce1);
  set_point(rec, 1, 2, x3 + e2 * u2x, y3 + e2 * u2y, e2, ce2);
  bool crossing_clean = false;
  if (!overlap) {
    int k1 = c1 < 0.f ? 1 : (c1 > L1 ? 2 : 0);
    int k2 = c2 < 0.f ? 1 : (c2 > L2 ? 2 : 0);
    // The centre-line crossing is stored if it lies on at least one segment. If it is off both,
    // the strips merely touch and the record has two points.
    if (k1 == 0 || k2 == 0) {
      ++n;
      float px = x1 + c1 * u1x, py = y1 + c1 * u1y;
      set_point(rec, n, 1, px, py, c1, k1);
      set_point(rec, n, 2, px, py, c2, k2);
      crossing_clean = k1 == 0 && k2 == 0;
    }
  }
  ++n;
  float x1e = b[1], x2e = bp[1];
  int cx1 = cb[1], cx2 = cbp[1];
  if (x1e > L1 - kTol) { x1e = L1; cx1 += 20; }
  if (x2e > L2 - kTol) { x2e = L2; cx2 += 20; }
  set_point(rec, n, 1, x1 + x1e * u1x, y1 + x1e * u1y, x1e, cx1);
  set_point(rec, n, 2, x3 + x2e * u2x, y3 + x2e * u2y, x2e, cx2);
  rec.npt = n;
  // Clean means that both strips are crossed from border to border away from the segment ends.
  // Segments (0,0)-(10,0) and (5,-5)-(5,5) give 4.9, 5 and 5.1 on both, with codes 1 and 2 at
  // entry and exit.
  bool clean = n == 3 && crossing_clean && ce1 <= 2 && ce2 <= 2 && cx1 <= 2 && cx2 <= 2;
  rec.pgroup[1] = 1;
  rec.pgroup[n] = 1;
  if (clean) {
    rec.ptype[1] = 10; rec.ptype[2] = 1; rec.ptype[3] = 11;
    rec.pgroup[2] = 2;
  } else {
    rec.ptype[1] = 15;
    rec.ptype[n] = 16;
    if (n == 3) {
      rec.ptype[2] = middle_type(rec, 2, 1, 3);
      rec.pgroup[2] = 2;
    }
  }
  return 0;
}

int intersect_line_arc_(const float& x1, const float& y1, const float& x2, const float& y2,
                        const float& x3, const float& y3, const float& x4, const float& y4,
                        const float& cx, const float& cy, const float& r, PairRecord& rec) {
  rec = PairRecord{};
  const float R = std::fabs(r), Ri = R - kTol, Ro = R + kTol;
  // A positive radius is an arc running counter-clockwise from start to end, a negative one
  // clockwise.
  const int ori = r > 0.f ? 1 : 2;
  float dlx = x2 - x1, dly = y2 - y1;
  float ql = dlx * dlx + dly * dly;
  bool line_pl = ql < 0.0001f;
  float L = 0.f, ux = 1.f, uy = 0.f;
  float wx = cx - x1, wy = cy - y1;
  float dist = 0.f, proj = 0.f;
  if (!line_pl) {
    L = std::sqrt(ql);
    ux = dlx / L;
    uy = dly / L;
    // Signed distance of the centre from the line, positive when the centre is to the left. proj
    // is the position of the centre's foot point along the line.
    dist = wy * ux - uy * wx;
    proj = ux * wx + uy * wy;
    if (Ro <= std::fabs(dist)) return 0;
  }
  float chx = x4 - x3, chy = y4 - y3;
  float chord2 = chx * chx + chy * chy;
  bool arc_pl = chord2 < 0.0001f;
  float chord = std::sqrt(chord2);
  auto before_start = [&](float px, float py) {
    float v0x = (x3 - cx) / R, v0y = (y3 - cy) / R;
    // This tells merely on which side of the line from the centre through the arc start the point
    // lies. A point more than half a turn ahead therefore also counts as before the start.
    float c = v0x * (py - cy) - v0y * (px - cx);
    return ori == 1 ? c < 0.f : c > 0.f;
  };
  auto arc_pos = [&](float px, float py) {
    // Arc positions are straight distances from the arc start, not arc lengths, and negative
    // before it. With R = 10, a quarter turn is at 14.14, not 15.71. The arc's end is accordingly
    // at chord.
    float dx = px - x3, dy = py - y3, q = dx * dx + dy * dy;
    float t = q < 1e-6f ? 0.f : std::sqrt(q);
    return before_start(px, py) ? -t : t;
  };
  if (line_pl && arc_pl) {
    float dx = x3 - x1, dy = y3 - y1;
    if (dx * dx + dy * dy >= 0.01f) return 0;
    rec.npt = 2;
    set_point(rec, 1, 1, x1, y1, 0.f, 11);
    set_point(rec, 1, 2, x3, y3, 0.f, 11);
    set_point(rec, 2, 1, x2, y2, 0.f, 22);
    set_point(rec, 2, 2, x4, y4, 0.f, 22);
    rec.ptype[1] = 15; rec.ptype[2] = 16;
    rec.pgroup[1] = rec.pgroup[2] = 1;
    return 0;
  }
  if (arc_pl) {
    float d = (y3 - y1) * ux - uy * (x3 - x1);
    if (std::fabs(d) > kTol) return 0;
    float h = std::sqrt(std::max(0.f, 0.01f - d * d));
    float s = ux * (x3 - x1) + uy * (y3 - y1);
    if (s - h >= L || s + h <= 0.f) return 0;
    float lo = s - h, hi = s + h;
    int clo = 3, chi = 3;
    if (!(lo > kTol)) { lo = 0.f; clo = 13; }
    if (!(hi < L - kTol)) { hi = L; chi = 23; }
    point_touch(rec, 2, 1, x3, y3, x4, y4, lo, clo, hi, chi, x1, y1, ux, uy);
    return 0;
  }
  // Arc directions, counter-clockwise from Vs to Ve, and their widened forms.
  float v0x = (x3 - cx) / R, v0y = (y3 - cy) / R, v1x = (x4 - cx) / R, v1y = (y4 - cy) / R;
  float vsx = ori == 1 ? v0x : v1x, vsy = ori == 1 ? v0y : v1y;
  float vex = ori == 1 ? v1x : v0x, vey = ori == 1 ? v1y : v0y;
  // 0.1 along the circle as an angle, with the sine taken as phi and the cosine from its series.
  // Vs is turned back and Ve forward by it, which matches the 0.1 widening of a straight segment's
  // ends.
  float phi = kTol / R, cph = 1.f - phi * phi / 2.f;
  float wsx = vsx * cph + vsy * phi, wsy = vsy * cph - vsx * phi;
  float wex = vex * cph - vey * phi, wey = vey * cph + vex * phi;

  if (line_pl) {
    float px = x1, py = y1, dx = px - cx, dy = py - cy;
    float q0 = dx * dx + dy * dy;
    if (q0 < 1e-6f) return 0;
    float dd = std::sqrt(q0);
    if (dd <= Ri || dd >= Ro) return 0;
    // The point must lie after the widened start ray and before the widened end ray.
    if (wsx * dy - wsy * dx <= 0.f || wex * dy - wey * dx >= 0.f) return 0;
    float dr = std::fabs(R - dd), q = 0.01f - dr * dr;
    if (q <= 1e-6f) return 0;
    float ex = dx / dd, ey = dy / dd, fx = cx + R * ex, fy = cy + R * ey;
    // The stretch near the point is laid off on the tangent at the foot point. (ey, -ex) points
    // clockwise, so p1 comes first on a counter-clockwise arc and the two are exchanged for the
    // other sense.
    float tx = ey, ty = -ex, sq = std::sqrt(q);
    float p1x = fx + sq * tx, p1y = fy + sq * ty, p2x = fx - sq * tx, p2y = fy - sq * ty;
    if (ori == 2) { std::swap(p1x, p2x); std::swap(p1y, p2y); }
    float a1 = arc_pos(p1x, p1y), a2 = arc_pos(p2x, p2y);
    // The second alternative covers a stretch whose far end is read as negative by arc_pos
    // although its near end lies on the arc.
    if (!((a2 > 0.f && a1 < chord) || (0.f < a1 && a1 < chord))) return 0;
    rec.npt = 2;
    if (a1 > kTol) set_point(rec, 1, 2, p1x, p1y, a1, 3);
    else set_point(rec, 1, 2, x3, y3, 0.f, 13);
    if (a2 >= chord - kTol || a2 < 0.f) set_point(rec, 2, 2, x4, y4, chord, 23);
    else set_point(rec, 2, 2, p2x, p2y, a2, 3);
    set_point(rec, 1, 1, x1, y1, 0.f, 11);
    set_point(rec, 2, 1, x2, y2, 0.f, 22);
    rec.ptype[1] = 15; rec.ptype[2] = 16;
    rec.pgroup[1] = rec.pgroup[2] = 1;
    return 0;
  }

  float ds = (x1 - cx) * (x1 - cx) + (y1 - cy) * (y1 - cy);
  float de = (x2 - cx) * (x2 - cx) + (y2 - cy) * (y2 - cy);
  // A circle is convex: with both ends inside the inner one, the segment cannot reach the ring.
  if (ds <= Ri * Ri && de <= Ri * Ri) return 0;
  // With the foot point off the segment, the distance from the centre changes in one direction
  // along it, so two ends outside the outer circle leave no contact.
  if ((proj <= 0.f || proj >= L) && ds >= Ro * Ro && de >= Ro * Ro) return 0;

  // Sector range of the arc (widened) along the line.
  float s_k[2], t_k[2];
  // For a line nearer than 1 to the centre the rays give no usable range, so the sector range is
  // left unbounded and the later arc position tests decide.
  if (std::fabs(dist) >= 1.f) {
    bool px_is_x = std::fabs(ux) >= std::fabs(uy);
    float up = px_is_x ? ux : uy, uq = px_is_x ? uy : ux;
    float wp = px_is_x ? wx : wy, wq = px_is_x ? wy : wx;
    float ratio = uq / up;
    for (int k = 0; k < 2; ++k) {
      float vx = k == 0 ? wsx : wex, vy = k == 0 ? wsy : wey;
      float vp = px_is_x ? vx : vy, vq = px_is_x ? vy : vx;
      float den = vp * ratio - vq;
      if (std::fabs(den) >= 1e-6f) {
        // Solves centre + s * V = line start + t * U by eliminating the larger component of U,
        // which cannot be near zero. s is the distance from the centre along the ray, t the
        // position on the line.
        s_k[k] = (wq - ratio * wp) / den;
        t_k[k] = (vp * s_k[k] + wp) / up;
      } else {
        // A ray parallel to the line is treated as meeting it infinitely far behind the centre.
        s_k[k] = -1e20f;
        t_k[k] = (vx * ux + vy * uy > 0.f) ? -1e20f : 1e20f;
      }
    }
    if (s_k[0] < 0.f && s_k[1] < 0.f) return 0;
    bool at_infinity = false;
    for (int k = 0; k < 2; ++k) {
      if (s_k[k] <= 0.f) {
        s_k[k] = 1e20f;
        // A ray that points away from the line leaves the sector open on that side. Its backward
        // crossing lies on the wrong side of the other ray's, so the range runs to infinity in the
        // opposite direction.
        t_k[k] = t_k[k] <= t_k[1 - k] ? 1e20f : -1e20f;
        at_infinity = true;
        break;
      }
    }
    if (!at_infinity && s_k[0] < Ri && s_k[1] < Ri) return 0;
  } else {
    t_k[0] = -1e20f; t_k[1] = 1e20f;
    s_k[0] = s_k[1] = 1e20f;
  }
  float tlo, thi;
  int clo, chi;
  // The first ray belongs to the counter-clockwise first end, which is the arc's start for ori 1
  // and its end for ori 2. The codes are therefore {3, 4} or {4, 3}.
  int code_ray[2] = {ori + 2, 5 - ori};
  if (t_k[0] <= t_k[1]) { tlo = t_k[0]; clo = code_ray[0]; thi = t_k[1]; chi = code_ray[1]; }
  else { tlo = t_k[1]; clo = code_ray[1]; thi = t_k[0]; chi = code_ray[0]; }
  if (thi <= 0.f || tlo >= L) return 0;
  int f = -1;
  for (int k = 0; k < 2; ++k)
    if (s_k[k] < Ri) f = k;
  // If the line leaves the sector inside the inner circle and its other end within the sector is
  // inside too, it stays clear of the ring in between.
  if (f >= 0 && 0.1f < t_k[f] && t_k[f] < L - 0.1f) {
    if (tlo < 0.f && ds < Ri * Ri) return 0;
    if (thi > L && de < Ri * Ri) return 0;
  }
  if (s_k[0] > Ro && s_k[1] > Ro) {
    // Both sector crossings lie outside the ring, so the line can reach it only if the nearest
    // point to the centre falls between them.
    if (thi < proj || proj < tlo) return 0;
  }

  // Ring crossings along the line.
  float adist = std::fabs(dist);
  // When the line gets inside the inner circle, and its far border still cuts the arc's circle,
  // the ring is crossed in two separate places. Otherwise there is one long contact.
  bool inner = Ri * Ri - dist * dist > 0.01f;
  if (R * R - (adist + kTol) * (adist + kTol) <= 0.01f) inner = false;
  if (Ro * Ro - dist * dist <= 0.01f) return 0;
  float so = std::sqrt(Ro * Ro - dist * dist);
  float si = inner ? std::sqrt(Ri * Ri - dist * dist) : 0.f;
  struct Interval {
    float pa, pb;  // along the line
    int ca, cb;
    float xa, ya, xb, yb;  // line points
    bool kept;
    // arc side
    float qa, qb;
    int capa, capb;  // 0 none, 1 start cap, 2 end cap
    float axa, aya, axb, ayb, ta, tb;
    int acode_a, acode_b;
  };
  Interval iv[2] = {};
  int niv = inner ? 2 : 1;
  // To the left of a counter-clockwise arc lies its centre, so the inner circle is border 1 and
  // the outer border 2; for a clockwise arc they change places.
  int co = 3 - ori, cin = ori;
  if (!inner) {
    iv[0].pa = proj - so; iv[0].ca = co; iv[0].pb = proj + so; iv[0].cb = co;
  } else {
    // With R = 10, dist = 6 and proj = 20, so is 8.125 and si 7.875: the intervals are 11.875 to
    // 12.125 and 27.875 to 28.125, around the crossings at 12 and 28.
    iv[0].pa = proj - so; iv[0].ca = co; iv[0].pb = proj - si; iv[0].cb = cin;
    iv[1].pa = proj + si; iv[1].ca = cin; iv[1].pb = proj + so; iv[1].cb = co;
  }
  bool any = false;
  for (int w = 0; w < niv; ++w) {
    Interval& v = iv[w];
    v.kept = false;
    if (!(v.pa < thi && tlo < v.pb)) continue;
    if (v.pa < tlo) { v.pa = tlo; v.ca = clo; }
    if (v.pb > thi) { v.pb = thi; v.cb = chi; }
    if (!(v.pa < L && v.pb > 0.f)) continue;
    v.kept = true;
    any = true;
    v.xa = x1 + v.pa * ux; v.ya = y1 + v.pa * uy;
    v.xb = x1 + v.pb * ux; v.yb = y1 + v.pb * uy;
    auto recode = [&](int& c, float px, float py) {
      if (c != 1 && c != 2) return;
      // A ring crossing that lies beyond the plain arc end but within its widening takes the cap
      // code and keeps its position.
      if ((py - cy) * vsx - vsy * (px - cx) < 0.f) c = ori + 2;
      if (vex * (py - cy) - vey * (px - cx) > 0.f) c = 5 - ori;
    };
    recode(v.ca, v.xa, v.ya);
    recode(v.cb, v.xb, v.yb);
  }
  if (!any) return 0;

  // Border crossings on the arc.
  float nx = dist >= 0.f ? uy : -uy, ny = dist >= 0.f ? -ux : ux;
  float qn = R * R - (adist - kTol) * (adist - kTol);
  if (qn <= 0.01f) return 0;
  float sn = std::sqrt(qn);
  float sf = inner ? std::sqrt(R * R - (adist + kTol) * (adist + kTol)) : 0.f;
  bool near_a[2], near_b[2];
  if (!inner) {
    iv[0].qa = proj - sn; near_a[0] = true; iv[0].qb = proj + sn; near_b[0] = true;
  } else {
    iv[0].qa = proj - sn; near_a[0] = true; iv[0].qb = proj - sf; near_b[0] = false;
    iv[1].qa = proj + sf; near_a[1] = false; iv[1].qb = proj + sn; near_b[1] = true;
  }
  any = false;
  for (int w = 0; w < niv; ++w) {
    Interval& v = iv[w];
    if (!v.kept) continue;
    v.capa = v.capb = 0;
    if (v.qa >= L + kTol || v.qb <= -kTol) { v.kept = false; continue; }
    // The crossing lies beyond the widened line end, so the arc enters or leaves the strip through
    // the cap there instead.
    if (v.qa < -kTol) v.capa = 1;
    if (v.qb > L + kTol) v.capb = 2;
    any = true;
  }
  if (!any) return 0;
  int near_code = dist >= 0.f ? 1 : 2, far_code = dist >= 0.f ? 2 : 1;
  auto border_point = [&](float q, bool nearl, int cap, float& px, float& py, int& code) {
    if (cap != 0) {
      float wv = cap == 1 ? proj + kTol : proj - L - kTol;
      if (R * R - wv * wv > 0.01f) {
        // Height of the circle above the line where it meets the cap, measured along the normal.
        // If the cap line misses the circle, the border crossing below is used.
        float off = std::sqrt(R * R - wv * wv) - adist;
        float bx = cap == 1 ? x1 - kTol * ux : x2 + kTol * ux;
        float by = cap == 1 ? y1 - kTol * uy : y2 + kTol * uy;
        px = bx + off * nx;
        py = by + off * ny;
        code = cap == 1 ? 3 : 4;
        return;
      }
    }
    float sg = nearl ? -kTol : kTol;
    px = x1 + sg * nx + q * ux;
    py = y1 + sg * ny + q * uy;
    code = nearl ? near_code : far_code;
    if (q < 0.f) code = 3;
    else if (q > L) code = 4;
  };
  any = false;
  for (int w = 0; w < niv; ++w) {
    Interval& v = iv[w];
    if (!v.kept) continue;
    border_point(v.qa, near_a[w], v.capa, v.axa, v.aya, v.acode_a);
    border_point(v.qb, near_b[w], v.capb, v.axb, v.ayb, v.acode_b);
    v.ta = arc_pos(v.axa, v.aya);
    v.tb = arc_pos(v.axb, v.ayb);
    float crs = (v.axa - cx) * (v.ayb - cy) - (v.aya - cy) * (v.axb - cx);
    // The points came in order along the line. They are exchanged with their codes when that runs
    // against the arc, so a is always the earlier one on the arc.
    if (ori == 1 ? crs < 0.f : crs > 0.f) {
      std::swap(v.ta, v.tb); std::swap(v.acode_a, v.acode_b);
      std::swap(v.axa, v.axb); std::swap(v.aya, v.ayb);
    }
    if ((v.tb > 0.f && v.ta < chord) || (0.f < v.ta && v.ta < chord)) any = true;
    else v.kept = false;
  }
  if (!any) return 0;

  // Crossings of the line with the circle.
  bool crosses = R * R - dist * dist > 0.01f;
  float cw[2] = {}, kx[2] = {}, ky[2] = {}, ka[2] = {};
  if (crosses) {
    float sq = std::sqrt(R * R - dist * dist);
    cw[0] = proj - sq; cw[1] = proj + sq;
    for (int w = 0; w < 2; ++w) {
      kx[w] = x1 + cw[w] * ux; ky[w] = y1 + cw[w] * uy;
      float dx = kx[w] - x3, dy = ky[w] - y3, q = dx * dx + dy * dy;
      float t = q <= 1e-6f ? 0.f : std::sqrt(q);
      ka[w] = before_start(kx[w], ky[w]) ? -t : t;
    }
  }

  int n = 0;
  for (int w = 0; w < niv; ++w) {
    Interval& v = iv[w];
    if (!v.kept) continue;
    bool touch = !inner;
    int first = n;
    // Entry and exit share one group and middle points take the next. After three points grouped
    // 1, 2, 1 the second interval starts at 3, so the groups do not mix.
    int g = first == 0 ? 1 : first;
    // Entry.
    ++n;
    int ent = n;
    if (v.pa > kTol) set_point(rec, n, 1, v.xa, v.ya, v.pa, v.ca);
    else { set_point(rec, n, 1, x1, y1, 0.f, v.ca + 10); touch = true; }
    if (v.ta > kTol) set_point(rec, n, 2, v.axa, v.aya, v.ta, v.acode_a);
    else { set_point(rec, n, 2, x3, y3, 0.f, v.acode_a + 10); touch = true; }
    rec.pgroup[n] = g;
    // Middle points.
    if (crosses) {
      for (int m = 0; m < 2; ++m) {
        // With two intervals each holds its own crossing; a single long contact may hold both,
        // which gives four points.
        if (inner && m != w) continue;
        int k1 = cw[m] <= 0.f ? 1 : (cw[m] >= L ? 2 : 0);
        int k2 = ka[m] <= 0.f ? 1 : (ka[m] >= chord ? 2 : 0);
        if (k1 != 0 && k2 != 0) continue;
        ++n;
        set_point(rec, n, 1, kx[m], ky[m], cw[m], k1);
        set_point(rec, n, 2, kx[m], ky[m], ka[m], k2);
        if (k1 != 0 || k2 != 0) touch = true;
      }
    }
    // Exit.
    ++n;
    int ex = n;
    if (v.pb > 0.f && v.pb < L - kTol) set_point(rec, n, 1, v.xb, v.yb, v.pb, v.cb);
    else { set_point(rec, n, 1, x2, y2, L, v.cb + 20); touch = true; }
    // A negative position here is an end more than half a turn past the arc start, so it is moved
    // to the arc's end as well.
    if (v.tb > 0.f && v.tb < chord - kTol) set_point(rec, n, 2, v.axb, v.ayb, v.tb, v.acode_b);
    else { set_point(rec, n, 2, x4, y4, chord, v.acode_b + 20); touch = true; }
    rec.pgroup[n] = g;
    if (v.ca > 2 || v.cb > 2 || v.acode_a > 2 || v.acode_b > 2) touch = true;
    for (int p = ent + 1; p < ex; ++p) rec.pgroup[p] = g + (p - ent);
    if (!touch && ex - ent == 2) {
      rec.ptype[ent] = 10; rec.ptype[ent + 1] = 1; rec.ptype[ex] = 11;
    } else {
      rec.ptype[ent] = 15;
      rec.ptype[ex] = 16;
      for (int p = ent + 1; p < ex; ++p) rec.ptype[p] = middle_type(rec, p, ent, ex);
    }
  }
  rec.npt = n;
  return 0;
}

}  // namespace corvex_hl
