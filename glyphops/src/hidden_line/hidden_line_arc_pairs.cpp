// Arc-arc meeting points of the hidden-line engine.
#include "hidden_line_pairs.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvex_hl {
namespace {

// Half the width of the band around an arc within which two arcs count as meeting. The same 0.1 is
// written out in Rp, Rm and the calls of circles, and its square 0.01 in the tests for point-like
// arcs, so these must change together.
constexpr float kTol = 0.1f;

// How the two full circles lie: crossing properly, touching from outside, touching from inside,
// nearly the same circle, or sharing a centre. The first guess from radii and distance may still
// be changed when a border crossing turns out to be absent.
enum Relation { kGeneral, kExternal, kInternal, kCoincident, kConcentric };

// Positive when b lies counter-clockwise of a, by less than a half turn; the side and order tests
// below all rest on this sign.
inline float cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// One input arc with its derived values. The sign of r gives the travel: positive runs
// counter-clockwise from start to end. The f and l directions are in counter-clockwise order
// whatever the sign, so for a negative r the f direction belongs to the end point.
struct Arc {
  float sx, sy, ex, ey;  // start and end
  float cx, cy, r;
  float R, Rp, Rm;
  // Border codes seen along the travel: 1 is the left border, 2 the right. A counter-clockwise arc
  // has its outside on the right, hence outer_code 2. Codes 3 and 4 used further down stand for
  // the start cap and the end cap.
  int outer_code, inner_code;
  float fx, fy, lx, ly;      // counter-clockwise first and last unit directions
  float wfx, wfy, wlx, wly;  // widened
  float chord;
  bool pl;
  // pieces per side (index 1, 2): present, squared end distances from the other centre
  bool piece[3];
  float pd0[3], pd1[3];
};

// One end of a meeting stretch on one arc: the point, the border or cap of the other arc it lies
// on, and its position along its own arc, which is filled in only after the caps are settled.
struct Slot {
  float x, y;
  int code;
  float t;
};

void set_point(PairRecord& r, int p, int k, float x, float y, float t, int code) {
  r.xpt[p][k] = x;
  r.ypt[p][k] = y;
  r.tpt[p][k] = t;
  r.pcode[p][k] = code;
}

// Places a point against the widened sector of o: 1 inside, 2 before the first direction, 3 past
// the last, 4 both. For an arc from 0 to 90 degrees, 315 gives 2, 135 gives 3 and 225 gives 4. Two
// half-plane tests describe a sector only while the arc spans less than a half turn.
int sector_code(const Arc& o, float px, float py) {
  float dx = px - o.cx, dy = py - o.cy;
  int q = 1;
  if (cross(o.wfx, o.wfy, dx, dy) < 0.f) q = 2;
  if (cross(o.wlx, o.wly, dx, dy) > 0.f) q += 2;
  return q;
}

// A point more than a half turn ahead of the start also counts as before it. Callers therefore
// have to accept a negative position for a point beyond the end.
bool before_start(const Arc& a, float px, float py) {
  float ux = (a.sx - a.cx) / a.R, uy = (a.sy - a.cy) / a.R;
  float c = ux * (py - a.cy) - uy * (px - a.cx);
  return a.r > 0.f ? c < 0.f : c > 0.f;
}

// Position as the straight distance from the start, negative before it, so it compares directly
// with chord. On a quarter arc of radius 10 the end point is at about 14.14. The distance grows
// with the angle up to a half turn.
float arc_pos(const Arc& a, float px, float py) {
  float dx = px - a.sx, dy = py - a.sy, q = dx * dx + dy * dy;
  float t = q < 1e-6f ? 0.f : std::sqrt(q);
  return before_start(a, px, py) ? -t : t;
}

// Gives 5 when the circle crossing fits the stretch on both arcs, else 0. Code 0 must lie between
// entry and exit; code 1 or 2 (off the start or end) needs an entry or exit snapped to that same
// end, as 13 / 10 = 1 or 23 / 10 = 2.
int middle_type(const PairRecord& r, int mid, int entry, int exit) {
  for (int k = 1; k <= 2; ++k) {
    int c = r.pcode[mid][k];
    float t = r.tpt[mid][k];
    if (c == 0) {
      float lo = std::min(r.tpt[entry][k], r.tpt[exit][k]);
      float hi = std::max(r.tpt[entry][k], r.tpt[exit][k]);
      if (t < lo || t > hi) return 0;
    } else if (c == 1 || c == 2) {
      if (r.pcode[entry][k] / 10 != c && r.pcode[exit][k] / 10 != c) return 0;
    }
  }
  return 5;
}

// Fills the derived values of an arc from its raw data. The divisions by R need a nonzero radius.
void setup_arc(Arc& a, float sx, float sy, float ex, float ey, float cx, float cy, float r) {
  a.sx = sx; a.sy = sy; a.ex = ex; a.ey = ey; a.cx = cx; a.cy = cy; a.r = r;
  double R = std::fabs(double(r));
  a.R = float(R);
  a.Rp = float(R + 0.1);
  a.Rm = float(R - 0.1);
  a.outer_code = r > 0.f ? 2 : 1;
  a.inner_code = r > 0.f ? 1 : 2;
  float ux0 = (sx - cx) / a.R, uy0 = (sy - cy) / a.R;
  float ux1 = (ex - cx) / a.R, uy1 = (ey - cy) / a.R;
  if (r > 0.f) { a.fx = ux0; a.fy = uy0; a.lx = ux1; a.ly = uy1; }
  else { a.fx = ux1; a.fy = uy1; a.lx = ux0; a.ly = uy0; }
  // Turns the end directions outward by the angle that moves them 0.1 along the circle, with phi
  // for the sine and 1 - phi * phi / 2 for the cosine. For R = 10, phi is 0.01 and c is 0.99995.
  // The first direction turns clockwise, the last counter-clockwise.
  float phi = kTol / a.R, c = 1.f - phi * phi / 2.f;
  a.wfx = a.fx * c + a.fy * phi; a.wfy = a.fy * c - a.fx * phi;
  a.wlx = a.lx * c - a.ly * phi; a.wly = a.ly * c + a.lx * phi;
  float q = (ex - sx) * (ex - sx) + (ey - sy) * (ey - sy);
  // Start and end within 0.01 of each other make the arc point-like, whatever its sweep; it has no
  // usable length, so it is handled apart.
  a.pl = q <= 0.0001f;
  a.chord = a.pl ? 0.f : std::sqrt(q);
  for (int s = 0; s < 3; ++s) { a.piece[s] = false; a.pd0[s] = a.pd1[s] = 0.f; }
}

}  // namespace

// Finds where two arcs come within the tolerance and records each stretch as an entry, possible
// circle crossings and an exit. Far circles are ruled out first, then sides of the centre line;
// the stretch ends come from border crossings, are cut at the arc caps and finally ordered along
// both arcs. The return value is 0 throughout, so the outcome is read from rec.npt.
int intersect_arc_arc_(const float& x1, const float& y1, const float& x2, const float& y2,
                       const float& cx1, const float& cy1, const float& r1,
                       const float& x3, const float& y3, const float& x4, const float& y4,
                       const float& cx2, const float& cy2, const float& r2, PairRecord& rec) {
  rec = PairRecord{};
  Arc arc[3];
  setup_arc(arc[1], x1, y1, x2, y2, cx1, cy1, r1);
  setup_arc(arc[2], x3, y3, x4, y4, cx2, cy2, r2);
  // The larger circle is the frame of reference: e points from its centre to the smaller one's.
  // With equal radii arc 1 takes that part.
  const int big = arc[1].R >= arc[2].R ? 1 : 2, small = 3 - big;
  Arc& B = arc[big];
  Arc& S = arc[small];
  float Dx = S.cx - B.cx, Dy = S.cy - B.cy;
  float dd2 = Dx * Dx + Dy * Dy;
  Relation rel = kGeneral;
  float d = 0.f, ex = 1.f, ey = 0.f;
  if (dd2 <= 0.0001f) {
    rel = kConcentric;
    if (S.R <= B.R - kTol) return 0;
  } else {
    d = std::sqrt(dd2);
    ex = Dx / d;
    ey = Dy / d;
    // For radii 10 and 5, a distance of 15.1 or more is too far apart and 4.9 or less leaves the
    // small circle clear inside the big one. From 14.9 up they touch outside, up to 5.1 inside.
    // The later tests override the earlier ones.
    if (d >= arc[1].R + arc[2].R + kTol || S.R + d <= B.R - kTol) return 0;
    if (d >= arc[1].R + arc[2].R - kTol) rel = kExternal;
    if (S.R + d <= B.R + kTol) rel = kInternal;
    if (B.R - kTol + d <= S.R) rel = kCoincident;
  }
  // Normals into side 1 (left of e) and side 2.
  float nsx[3] = {0.f, -ey, ey}, nsy[3] = {0.f, ex, -ex};
  bool in_use[3] = {false, false, false};

  if (rel == kGeneral || rel == kExternal || rel == kInternal) {
    // The centre line cuts an arc into pieces on side 1 and side 2. Where an arc runs across the
    // line, m is the distance of that crossing from the other centre: with the big radius 10 and d
    // = 12 it is 2 towards e, 22 away from it.
    for (int k = 1; k <= 2; ++k) {
      Arc& a = arc[k];
      const Arc& o = arc[3 - k];
      auto dist2 = [&](float px, float py) {
        return (px - o.cx) * (px - o.cx) + (py - o.cy) * (py - o.cy);
      };
      float df = dist2(a.cx + a.R * a.fx, a.cy + a.R * a.fy);
      float dl = dist2(a.cx + a.R * a.lx, a.cy + a.R * a.ly);
      if (cross(a.fx, a.fy, ex, ey) >= 0.f) {
        a.piece[2] = true;
        a.pd0[2] = df;
        if (cross(a.lx, a.ly, ex, ey) >= 0.f) {
          a.pd1[2] = dl;
        } else {
          float m = k == big ? std::fabs(d - a.R) : d + a.R;
          a.pd1[2] = m * m;
          a.piece[1] = true;
          a.pd0[1] = m * m;
          a.pd1[1] = dl;
        }
      } else {
        a.piece[1] = true;
        a.pd0[1] = df;
        if (cross(a.lx, a.ly, ex, ey) <= 0.f) {
          a.pd1[1] = dl;
        } else {
          float m = k == big ? d + a.R : std::fabs(d - a.R);
          a.pd1[1] = m * m;
          a.piece[2] = true;
          a.pd0[2] = m * m;
          a.pd1[2] = dl;
        }
      }
    }
    auto tangential = [&](const Arc& a) {
      return std::fabs(cross(a.fx, a.fy, ex, ey)) > 0.01f &&
             std::fabs(cross(a.lx, a.ly, ex, ey)) > 0.01f;
    };
    bool test = rel == kGeneral || (arc[1].piece[1] && arc[2].piece[1]) ||
                (arc[1].piece[2] && arc[2].piece[2]) || tangential(arc[1]) ||
                tangential(arc[2]);
    if (test) {
      // Along one side the distance to the other centre only rises or only falls, so the two end
      // distances settle it: both beyond the other arc's band, or both short of it, mean no
      // meeting there.
      for (int s = 1; s <= 2; ++s) {
        if (!(arc[1].piece[s] && arc[2].piece[s])) continue;
        bool ok = true;
        for (int k = 1; k <= 2; ++k) {
          const Arc& a = arc[k];
          const Arc& o = arc[3 - k];
          float hi = (o.R + kTol) * (o.R + kTol), lo = (o.R - kTol) * (o.R - kTol);
          if ((a.pd0[s] >= hi && a.pd1[s] >= hi) || (a.pd0[s] <= lo && a.pd1[s] <= lo)) ok = false;
        }
        in_use[s] = ok;
      }
    }
    if (!in_use[1] && !in_use[2]) return 0;
  }

  // Point-like arcs.
  if (arc[1].pl && arc[2].pl) {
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
  if (arc[1].pl || arc[2].pl) {
    int pk = arc[1].pl ? 1 : 2, ak = 3 - pk;
    const Arc& p = arc[pk];
    const Arc& a = arc[ak];
    float vx = p.sx - a.cx, vy = p.sy - a.cy, v2 = vx * vx + vy * vy;
    if (v2 < 1e-6f) return 0;
    float vl = std::sqrt(v2);
    if (vl <= a.R - kTol || vl >= a.R + kTol) return 0;
    if (cross(a.wfx, a.wfy, vx, vy) <= 0.f || cross(a.wlx, a.wly, vx, vy) >= 0.f) return 0;
    // Half the chord that a circle of radius 0.1 around the point cuts from the tangent at its
    // foot on the arc. A point 0.06 off the arc gives q = 0.0064, so the stretch reaches 0.08 to
    // either side of the foot.
    float q = 0.01f - (a.R - vl) * (a.R - vl);
    if (q <= 1e-6f) return 0;
    float ux = vx / vl, uy = vy / vl, fx = a.cx + a.R * ux, fy = a.cy + a.R * uy;
    float tx = uy, ty = -ux, sq = std::sqrt(q);
    float p1x = fx + sq * tx, p1y = fy + sq * ty, p2x = fx - sq * tx, p2y = fy - sq * ty;
    // The tangent used above points clockwise, so p1 comes first on a counter-clockwise arc; for
    // the other travel the two are exchanged.
    if (a.r <= 0.f) { std::swap(p1x, p2x); std::swap(p1y, p2y); }
    float t1 = arc_pos(a, p1x, p1y), t2 = arc_pos(a, p2x, p2y);
    // The second half of the test keeps a stretch whose far end is so far ahead that its position
    // has turned negative.
    if (!((t2 > 0.f && t1 < a.chord) || (0.f < t1 && t1 < a.chord))) return 0;
    rec.npt = 2;
    if (t1 > kTol) set_point(rec, 1, ak, p1x, p1y, t1, 3);
    else set_point(rec, 1, ak, a.sx, a.sy, 0.f, 13);
    if (t2 >= a.chord - kTol || t2 < 0.f) set_point(rec, 2, ak, a.ex, a.ey, a.chord, 23);
    else set_point(rec, 2, ak, p2x, p2y, t2, 3);
    set_point(rec, 1, pk, p.sx, p.sy, 0.f, 11);
    set_point(rec, 2, pk, p.ex, p.ey, 0.f, 22);
    rec.ptype[1] = 15; rec.ptype[2] = 16;
    rec.pgroup[1] = rec.pgroup[2] = 1;
    return 0;
  }

  // Border crossings: index 1..4 as in the order of formation.
  double inv = d > 0.f ? 0.5 / double(d) : 0.0;
  float cxm[5] = {}, chm[5] = {};
  bool have[5] = {};
  // Crosses a circle of radius a around the big centre with one of radius b around the small
  // centre. cxm is the place along e, chm the half chord. For a = 10, b = 6, d = 8 they are 8 and
  // 6. cxm is set even on failure, because the callers read its sign to tell which way the circles
  // miss.
  auto circles = [&](double a, double b, int m) {
    double x = (a * a + double(d) * d - b * b) * inv;
    double h2 = a * a - x * x;
    cxm[m] = float(x);
    if (h2 <= 0.01) { have[m] = false; chm[m] = 0.f; return false; }
    have[m] = true;
    chm[m] = float(std::sqrt(h2));
    return true;
  };
  // Crossings 1 and 2 lie on the big circle, at the small one's outer and inner border; 3 and 4
  // lie on the small circle, at the big one's outer and inner border. A missing one changes the
  // relation, which decides whether the next are tried, so the order matters.
  if (rel != kConcentric && rel != kCoincident) {
    if (!circles(B.R, double(S.R) + 0.1, 1)) {
      if (cxm[1] > 0.f) return 0;
      rel = kCoincident;
    }
    if (rel == kGeneral && !circles(B.R, double(S.R) - 0.1, 2)) {
      rel = B.R < d ? kExternal : kInternal;
    }
    if (rel != kCoincident && rel != kInternal && !circles(double(B.R) + 0.1, S.R, 3)) {
      if (rel == kExternal) return 0;
      rel = kInternal;
    }
    if (rel != kCoincident && rel != kExternal && !circles(double(B.R) - 0.1, S.R, 4)) {
      if (rel == kInternal && cxm[4] > 0.f) return 0;
      rel = cxm[4] < 0.f ? kCoincident : kExternal;
    }
  }
  // Outside the general case there is one stretch, kept under side 1, and its two slots hold the
  // crossings from either side of the centre line.
  if (rel != kGeneral) { in_use[1] = true; in_use[2] = false; }

  Slot pair[3][3][3] = {};  // [arc][side][slot]
  if (rel != kCoincident && rel != kConcentric) {
    for (int k = 1; k <= 2; ++k) {
      const Arc& o = arc[3 - k];
      int ms[2] = {0, 0};
      if (k == big) { ms[0] = 1; ms[1] = rel == kGeneral ? 2 : 0; }
      else { ms[0] = rel == kInternal ? 0 : 3; ms[1] = rel == kExternal ? 0 : 4; }
      for (int s = 1; s <= 2; ++s) {
        if (rel == kGeneral && !in_use[s]) continue;
        for (int mi = 0; mi < 2; ++mi) {
          int m = ms[mi];
          if (m == 0) continue;
          float px = B.cx + cxm[m] * ex + chm[m] * nsx[s];
          float py = B.cy + cxm[m] * ey + chm[m] * nsy[s];
          // Border of the other arc that this crossing lies on.
          bool outer = m == 1 || m == 3;
          int code = outer ? o.outer_code : o.inner_code;
          float dx = px - o.cx, dy = py - o.cy;
          // A crossing beyond the other arc's end lies on no real border, so it takes the code of
          // the cap there instead.
          if (cross(o.fx, o.fy, dx, dy) < 0.f) code = o.r > 0.f ? 3 : 4;
          if (cross(o.lx, o.ly, dx, dy) > 0.f) code = o.r > 0.f ? 4 : 3;
          Slot& sl = rel == kGeneral ? pair[k][s][outer ? 1 : 2] : pair[k][1][s];
          sl.x = px; sl.y = py; sl.code = code;
        }
      }
    }
  }

  // Caps: the other arc's widened ends.
  bool split[3] = {false, false, false};
  int tally[3] = {0, 0, 0};
  for (int k = 1; k <= 2; ++k) {
    Arc& a = arc[k];
    const Arc& o = arc[3 - k];
    int mode = -1;
    int code_f = o.r > 0.f ? 3 : 4, code_l = o.r > 0.f ? 4 : 3;
    int sel_f = 0, sel_l = 0;  // slot numbers selected for F'o and L'o
    bool cut_made = false;
    // Moves a slot to where the circle of arc k meets the ray along one widened end of the other
    // arc. a1 and a2 are distances along that ray, and the one inside the other arc's band is
    // used: for o.R = 5, roots 5.03 and -14 give 5.03. If both or neither qualify, the slot keeps
    // its point.
    auto cut = [&](int s, int slot, bool by_first) {
      float wx = by_first ? o.wfx : o.wlx, wy = by_first ? o.wfy : o.wly;
      float wd = wx * Dx + wy * Dy;
      float p = k == big ? -wd : wd;
      float q = cross(wx, wy, Dx, Dy);
      float disc = a.R * a.R - q * q;
      // Noted before the early returns, so a requested cut counts in tally even when no new point
      // was found.
      if (by_first) sel_f = slot; else sel_l = slot;
      cut_made = true;
      if (disc <= 0.01f) return;
      float sq = std::sqrt(disc);
      float a1 = p + sq, a2 = p - sq;
      bool c1 = (a1 > o.R - kTol && a1 < o.R + kTol) || rel == kCoincident || split[k];
      bool c2 = a2 > o.R - kTol && a2 < o.R + kTol;
      if (c1 == c2) return;
      float av = c1 ? a1 : a2;
      Slot& sl = pair[k][s][slot];
      sl.x = o.cx + av * wx;
      sl.y = o.cy + av * wy;
      sl.code = by_first ? code_f : code_l;
    };
    for (int s = 1; s <= 2; ++s) {
      if (!in_use[s]) continue;
      if (rel == kConcentric) {
        pair[k][s][1] = {a.cx + a.R * o.wfx, a.cy + a.R * o.wfy, code_f, 0.f};
        pair[k][s][2] = {a.cx + a.R * o.wlx, a.cy + a.R * o.wly, code_l, 0.f};
        continue;
      }
      if (rel == kCoincident) {
        pair[k][s][1] = {a.cx + a.R * o.wfx, a.cy + a.R * o.wfy, code_f, 0.f};
        pair[k][s][2] = {a.cx + a.R * o.wlx, a.cy + a.R * o.wly, code_l, 0.f};
        cut(s, 1, true);
        cut(s, 2, false);
        continue;
      }
      if (rel == kGeneral) {
        float hi = a.Rp * a.Rp, lo = a.Rm * a.Rm;
        float e0 = o.pd0[s], e1 = o.pd1[s];
        // The other arc's piece passes right through this band from one side to the other, so its
        // caps play no part and the border crossings stand.
        if ((e0 >= hi && e1 <= lo) || (e0 <= lo && e1 >= hi)) continue;
      }
      Slot& P1 = pair[k][s][1];
      Slot& P2 = pair[k][s][2];
      int Q[3] = {0, sector_code(o, P1.x, P1.y), sector_code(o, P2.x, P2.y)};
      int lead = 1;
      if (rel != kGeneral) {
        mode = 0;
        // lead is the slot met first going counter-clockwise about the other arc's centre. For an
        // outside touch seen from the small circle the way leads through -e, from side 1 to side
        // 2; otherwise it leads through +e, from side 2 to side 1.
        lead = (k == big && rel == kExternal) ? 1 : 2;
        if (rel == kInternal) {
          if ((k == small && cxm[4] < 0.1f * B.R) || (k == big && cxm[1] - d < 0.1f * S.R))
            mode = 2;
        }
      } else {
        float xo = k == big ? cxm[1] : cxm[3];
        float xi = k == big ? cxm[2] : cxm[4];
        float dX = xo - xi;
        if (mode < 0) mode = std::fabs(dX) > 1.9f * o.R ? 1 : 0;
        if (std::fabs(dX) >= 0.3f) lead = ((s == 1 && dX < 0.f) || (s == 2 && dX > 0.f)) ? 2 : 1;
        else lead = cross(P1.x - o.cx, P1.y - o.cy, P2.x - o.cx, P2.y - o.cy) < 0.f ? 2 : 1;
      }
      int other = 3 - lead;
      int ql = Q[lead], qo = Q[other];
      // Both slots inside the sector are kept in the plain mode. If only one is inside, the other
      // is cut at the cap between them; a lead before the first end with the other past the last
      // is cut at both caps. The remaining cases miss the arc or need a look at a direction
      // between the slots.
      enum { kNone, kDrop, kCutOther, kCutLead, kCutBoth, kDirection } act = kNone;
      if (ql == 1 && qo == 1) act = mode == 0 ? kNone : kDirection;
      else if (ql == 1) act = (qo == 2 && mode == 0) ? kDrop : kCutOther;
      else if (qo == 1) act = (ql == 3 && mode == 0) ? kDrop : kCutLead;
      else if (ql == 2 && qo == 3) act = kCutBoth;
      else if (mode == 0) act = kDrop;
      else if ((ql == 4 && qo == 3) || (ql == 2 && qo == 4)) act = kCutBoth;
      else if ((ql == 3 && qo != 3) || (qo == 2 && ql != 2)) act = kDrop;
      else act = kDirection;
      if (act == kDirection) {
        // The slots may lie so far apart that their sectors alone do not tell whether the arc
        // covers the way between them, so a direction from the other centre is tested as well.
        float vx = mode == 2 ? ex : nsx[s], vy = mode == 2 ? ey : nsy[s];
        int qq = sector_code(o, o.cx + vx, o.cy + vy);
        if (Q[1] == 1) {
          if (qq == 1) act = kNone;
          else if (mode == 1) act = kDrop;
          else {
            // Both slots are covered but the middle is not, so the stretch becomes two. split must
            // be set first because cut reads it to accept the far root, and the old second slot
            // must be copied to side 2 before the first cut overwrites it.
            split[k] = true;
            pair[k][2][1] = pair[k][1][2];
            cut(1, 2, true);
            cut(2, 2, false);
            sel_f = sel_l = 2;
            act = kNone;
            in_use[2] = in_use[2];
          }
        } else {
          act = Q[1] == qq ? kDrop : kCutBoth;
        }
      }
      switch (act) {
        case kDrop: in_use[s] = false; break;
        case kCutOther: cut(s, other, false); break;
        case kCutLead: cut(s, lead, true); break;
        case kCutBoth: cut(s, lead, true); cut(s, other, false); break;
        default: break;
      }
    }
    // The sum tells which slots were cut: 1 or 2 for a single one, 3 for both, 4 after a split.
    if (rel == kInternal && cut_made) tally[k] = sel_f + sel_l;
  }
  if ((in_use[1] || in_use[2]) && (split[1] || split[2])) {
    in_use[2] = true;
    // From here the two parts are treated as ordinary sides. An arc that was not split lends the
    // same slots to both, and when just one of its slots was cut, the side with that number is
    // dropped.
    rel = kGeneral;
    for (int k = 1; k <= 2; ++k) {
      if (split[k]) continue;
      pair[k][2][1] = pair[k][1][1];
      pair[k][2][2] = pair[k][1][2];
      if (tally[k] == 1 || tally[k] == 2) in_use[tally[k]] = false;
    }
  }

  // Positions along both arcs.
  for (int s = 1; s <= 2; ++s) {
    if (!in_use[s]) continue;
    for (int k = 1; k <= 2 && in_use[s]; ++k) {
      Arc& a = arc[k];
      Slot& P1 = pair[k][s][1];
      Slot& P2 = pair[k][s][2];
      float c = cross(P1.x - a.cx, P1.y - a.cy, P2.x - a.cx, P2.y - a.cy);
      // From here on slot 1 is the entry and slot 2 the exit in the arc's own travel, no longer
      // outer and inner border.
      if (a.r > 0.f ? c < 0.f : c > 0.f) std::swap(P1, P2);
      float ch2 = a.chord * a.chord;
      auto sq_pos = [&](const Slot& p) {
        float dx = p.x - a.sx, dy = p.y - a.sy, q = dx * dx + dy * dy;
        return before_start(a, p.x, p.y) ? -q : q;
      };
      // Signed squares are enough for the overlap test against the squared chord; the roots are
      // taken only for stretches that remain.
      float t1 = sq_pos(P1), t2 = sq_pos(P2);
      if (!((t2 > 0.f && t1 < ch2) || (0.f < t1 && t1 < ch2))) { in_use[s] = false; break; }
      auto root = [](float v) {
        float m = std::fabs(v);
        return m < 1e-6f ? 0.f : std::copysign(std::sqrt(m), v);
      };
      P1.t = root(t1);
      P2.t = root(t2);
    }
  }
  // Crossings of the circles themselves.
  bool crosses = false;
  float kxs[3] = {}, kys[3] = {}, kt[3][3] = {};
  if (rel != kConcentric && d > 0.f) {
    // Crossings of the two arcs' own circles, without the tolerance. A half chord under 0.1 is
    // taken as a touch and gives no middle point.
    double x0 = (double(B.R) * B.R + double(d) * d - double(S.R) * S.R) * inv;
    double h2 = double(B.R) * B.R - x0 * x0;
    if (h2 >= 0.01) {
      crosses = true;
      float h = float(std::sqrt(h2));
      for (int s = 1; s <= 2; ++s) {
        kxs[s] = B.cx + float(x0) * ex + h * nsx[s];
        kys[s] = B.cy + float(x0) * ey + h * nsy[s];
        for (int k = 1; k <= 2; ++k) kt[k][s] = arc_pos(arc[k], kxs[s], kys[s]);
      }
    }
  }

  int n = 0;
  for (int s = 1; s <= 2; ++s) {
    if (!in_use[s]) continue;
    bool touch = rel != kGeneral;
    int first = n;
    // Entry and exit share a group and a middle point gets its own, so n points use n - 1 groups
    // and the next stretch starts at n. After a stretch of three points (groups 1, 2, 1) the next
    // one starts with group 3.
    int g = first == 0 ? 1 : first;
    ++n;
    int ent = n;
    int ecode[3], xcode[3];
    for (int k = 1; k <= 2; ++k) {
      const Slot& p = pair[k][s][1];
      ecode[k] = p.code;
      // An entry less than 0.1 past the start is moved onto it and marked by adding 10 to its
      // code; the exit below does the same with the end and 20.
      if (p.t >= kTol) set_point(rec, n, k, p.x, p.y, p.t, p.code);
      else { set_point(rec, n, k, arc[k].sx, arc[k].sy, 0.f, p.code + 10); touch = true; }
    }
    if (crosses) {
      for (int m = 1; m <= 2; ++m) {
        // In the general case a stretch takes only the crossing on its own side; a single stretch
        // over both sides may take the two.
        if (rel == kGeneral && m != s) continue;
        int c[3];
        for (int k = 1; k <= 2; ++k)
          c[k] = kt[k][m] <= 0.f ? 1 : (kt[k][m] >= arc[k].chord ? 2 : 0);
        // Off the ends of both arcs the crossing is dropped; off one only, it stays but the
        // stretch no longer counts as a plain crossing.
        if (c[1] != 0 && c[2] != 0) continue;
        if (c[1] != 0 || c[2] != 0) touch = true;
        ++n;
        for (int k = 1; k <= 2; ++k) set_point(rec, n, k, kxs[m], kys[m], kt[k][m], c[k]);
      }
    }
    ++n;
    int ext = n;
    for (int k = 1; k <= 2; ++k) {
      const Slot& p = pair[k][s][2];
      xcode[k] = p.code;
      if (p.t > arc[k].chord - kTol || p.t < 0.f) {
        set_point(rec, n, k, arc[k].ex, arc[k].ey, arc[k].chord, p.code + 20);
        touch = true;
      } else {
        set_point(rec, n, k, p.x, p.y, p.t, p.code);
      }
    }
    if (ecode[1] > 2 || ecode[2] > 2 || xcode[1] > 2 || xcode[2] > 2) touch = true;
    rec.pgroup[ent] = rec.pgroup[ext] = g;
    for (int p = ent + 1; p < ext; ++p) rec.pgroup[p] = g + (p - ent);
    // Types 10, 1, 11 mark a clean crossing: one middle point, no end snapped and no cap touched.
    // Everything else gets 15 and 16 around its middle points.
    if (!touch && ext - ent == 2) {
      rec.ptype[ent] = 10; rec.ptype[ent + 1] = 1; rec.ptype[ext] = 11;
    } else {
      rec.ptype[ent] = 15;
      rec.ptype[ext] = 16;
      for (int p = ent + 1; p < ext; ++p) rec.ptype[p] = middle_type(rec, p, ent, ext);
    }
  }
  rec.npt = n;
  return 0;
}

}  // namespace corvex_hl
