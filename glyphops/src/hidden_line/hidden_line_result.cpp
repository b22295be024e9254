// Result contours of the hidden-line engine: the walk along a composed contour, boxes, the
// point test and the nesting order in which the contours are written.
#include <algorithm>
#include <cmath>

#include "hidden_line_engine.h"

namespace corvex_hl {

namespace {

inline int own_class(int type) { return std::abs(type) > 32 ? 2 : 1; }
inline int partner_column(int type) {
  int a = std::abs(type);
  return (a == 32 || a == 34) ? 2 : 1;
}

// Box of an arc stretch from P0 to P1 about C with signed radius r (the rule of the
// contour boxes), or of a straight stretch (kind 0).
void stretch_box(float x0, float y0, float x1, float y1, float r, float cx, float cy, int kind,
                 float b[4]) {
  b[0] = std::min(b[0], std::min(x0, x1));
  b[1] = std::max(b[1], std::max(x0, x1));
  b[2] = std::min(b[2], std::min(y0, y1));
  b[3] = std::max(b[3], std::max(y0, y1));
  if (kind != 1 && kind != 11) return;
  float R = std::fabs(r);
  bool sr = x0 >= cx, er = x1 >= cx;
  if (sr && !er) {
    if (r > 0.f) b[3] = std::max(b[3], cy + R); else b[2] = std::min(b[2], cy - R);
  } else if (!sr && er) {
    if (r > 0.f) b[2] = std::min(b[2], cy - R); else b[3] = std::max(b[3], cy + R);
  }
  bool sa = y0 >= cy, ea = y1 >= cy;
  if (sa && !ea) {
    if (r > 0.f) b[0] = std::min(b[0], cx - R); else b[1] = std::max(b[1], cx + R);
  } else if (!sa && ea) {
    if (r > 0.f) b[1] = std::max(b[1], cx + R); else b[0] = std::min(b[0], cx - R);
  }
}

}  // namespace

int subtended_angle_(const float& x1, const float& y1, const float& x2, const float& y2,
                     const float& r, const float& cx, const float& cy, const int& kind,
                     const float& px, const float& py, float& angle) {
  double ux = double(x1) - px, uy = double(y1) - py, vx = double(x2) - px, vy = double(y2) - py;
  double cr = ux * vy - uy * vx, dt = ux * vx + uy * vy;
  double a;
  if (std::fabs(dt) <= 1e-6 * std::fabs(cr)) a = cr >= 0 ? M_PI / 2 : -M_PI / 2;
  else a = std::atan2(cr, dt);
  if (kind == 1 || kind == 11) {
    double qx = double(px) - cx, qy = double(py) - cy;
    double chx = double(x2) - x1, chy = double(y2) - y1, ch2 = chx * chx + chy * chy;
    if (double(r) * r > qx * qx + qy * qy && ch2 >= 0.0001) {
      double h = ux * chy - uy * chx;
      if (h * h / ch2 < 0.0001) a = r >= 0 ? M_PI : -M_PI;
      else if (h * r <= 0) a += a > 0 ? -2 * M_PI : (a < 0 ? 2 * M_PI : 0);
    }
  }
  angle = float(a);
  return 0;
}

int HiddenLineEngine::nested_pair_relation_(const int& ga, const int& gb, const int& s,
                                            int& result) {
  result = 0;
  for (int h = 1; h <= ev_count; ++h) {
    if (evg(h, s) != -ga) continue;
    if (evo(h, s) == 0) {
      if (h > 1 && evg(h - 1, s) == -gb) result = 2;
    } else if (h < ev_count && evg(h + 1, s) == -gb && evo(h + 1, s) == 0) {
      result = 1;
    }
    return 0;
  }
  return 0;
}

int HiddenLineEngine::switch_record_order_(const int& a, const int& b, const int& s,
                                           const int& mode, int& result) {
  const int d = it[a].type[s] >= 1 ? 1 : -1;
  const int ta = it[a].type[s], tb = it[b].type[s];
  const int ca = own_class(ta), cb = own_class(tb);
  bool use_mode1 = mode == 1;
  if (mode == 0) {
    int ga = it[a].group[s] - (std::abs(ta) == 30 ? 1 : 0);
    int gb = it[b].group[s] - (std::abs(tb) == 30 ? 1 : 0);
    int rel = 0;
    if (ga != gb) nested_pair_relation_(ga, gb, s, rel);
    if (ga != gb && rel == 0) {
      result = (it[b].t[s] - it[a].t[s]) * d >= 0 ? 0 : 2;
      return 0;
    }
    if (ga != gb && std::abs(ta) != 30 && std::abs(tb) != 30) {
      use_mode1 = true;
    } else {
      int pa = pos(it[a].group[s], ca, s), pb = pos(it[b].group[s], cb, s);
      if ((pb - pa) * d < 1) result = 2;
      else result = (it[b].t[s] - it[a].t[s]) * d >= 0 ? 0 : 1;
      return 0;
    }
  }
  if (!use_mode1) { result = 0; return 0; }
  result = 0;
  if (std::abs(ta) == 30 || std::abs(tb) == 30 || it[a].group[s] == it[b].group[s]) return 0;
  int g[2] = {it[a].group[s], it[b].group[s]};
  int P[2][3], S[2][3];
  bool wrap[2];
  for (int k = 0; k < 2; ++k) {
    P[k][1] = pos(g[k], 1, s);
    P[k][2] = pos(g[k], 2, s);
    int ro = order(P[k][1], s), rc = order(P[k][2], s);
    S[k][1] = it[ro].seg[s];
    S[k][2] = it[rc].seg[s];
    wrap[k] = S[k][2] < S[k][1] || (S[k][2] == S[k][1] && it[rc].t[s] <= it[ro].t[s] - 0.05f);
  }
  if (wrap[0] && wrap[1]) {
    int m = std::max(S[0][1], S[1][1]);
    S[0][2] += m;
    S[1][2] += m;
    int sm = P[0][2] < P[1][2] ? 0 : 1;
    int add = P[1 - sm][2];
    P[sm][1] += add;
    P[sm][2] += add;
  } else {
    int w = wrap[1] ? 1 : 0, o = 1 - w;
    int rel = 0;
    nested_pair_relation_(g[w], g[o], s, rel);
    if (rel == 0) return 0;
    if (wrap[w]) {
      if (rel == 1) {
        int m = S[w][1];
        S[w][2] += m;
        S[o][1] += m;
        S[o][2] += m;
        int M = std::max(P[0][1], P[1][1]);
        for (int k = 0; k < 2; ++k)
          for (int q = 1; q <= 2; ++q)
            if (P[k][q] < M) P[k][q] += M;
      } else if (rel == 2) {
        S[w][2] += S[o][2];
        int big = P[1][1] > P[0][1] ? 1 : 0;
        P[big][2] += P[big][1];
      }
    }
  }
  int dS = S[1][cb] - S[0][ca], dP = P[1][cb] - P[0][ca];
  if (dS * dP < 1) {
    if (dP * d > 0) result = 1;
    else if (dP * d < 0) result = 2;
  }
  return 0;
}

void HiddenLineEngine::walk_piece(int c, int j, int side, Piece& pc) {
  int j0 = c == 1 ? 1 : res_end[c - 1] + 1;
  pc.e = res_piece[j];
  pc.s = side;
  int ty = it[pc.e].type[side];
  int k = partner_column(ty);
  int g = it[pc.e].group[side];
  int sp = 3 - side;
  pc.sp = sp;
  int p = pos(g, k, sp);
  pc.K = order(p, sp);
  pc.ax = it[pc.K].x[sp];
  pc.ay = it[pc.K].y[sp];
  pc.cont = it[pc.K].cont[sp];
  pc.sigma = it[pc.K].seg[sp];
  pc.d = it[pc.K].type[sp] > 0 ? 1 : -1;
  int jn = j == res_end[c] ? j0 : j + 1;
  pc.E = res_piece[jn];
  pc.bx = it[pc.E].x[sp];
  pc.by = it[pc.E].y[sp];
  pc.sigma2 = it[pc.E].seg[sp];
  int arrivals = 1;
  pc.mode = 2;
  if (pc.sigma2 == pc.sigma) {
    if (ev_nested[sp] < 1) {
      int pe = pos(it[pc.E].group[sp], own_class(it[pc.E].type[sp]), sp);
      if ((pe - p) * pc.d >= 0) pc.mode = 0;
    } else {
      int r = 0;
      switch_record_order_(pc.K, pc.E, sp, 0, r);
      if (r == 0) pc.mode = 0;
      else if (r == 1) pc.mode = 1;
    }
  } else if (ev_nested[sp] >= 1) {
    int r = 0;
    switch_record_order_(pc.K, pc.E, sp, 1, r);
    if (r == 1) pc.mode = 1;
    else if (r == 2) arrivals = 2;
  }
  pc.nv = 0;
  if (pc.mode != 2) return;
  int cn = pc.cont;
  int v = pc.d > 0 ? next_point(pc.sigma, cn) : pc.sigma;
  int target = pc.d > 0 ? pc.sigma2 : next_point(pc.sigma2, cn);
  int guard = 2 * (cont_end[cn] - cont_end[cn - 1]) + 2;
  while (guard-- > 0 && pc.nv + 1 < int(walk_verts_.size())) {
    walk_verts_[++pc.nv] = v;
    if (v == target && --arrivals == 0) break;
    v = pc.d > 0 ? next_point(v, cn) : prev_point(v, cn);
  }
}

namespace {

// Calls fn(x0, y0, x1, y1, r, cx, cy, kind) for every stretch of a piece.
template <class F>
void for_each_stretch(const HiddenLineEngine& e, const HiddenLineEngine::Piece& pc,
                      const std::vector<int>& verts, F fn) {
  auto seg_args = [&](int sg, float x0, float y0, float x1, float y1) {
    fn(x0, y0, x1, y1, e.arc_r[sg] * float(pc.d), e.arc_cx[sg], e.arc_cy[sg], e.seg_kind[sg]);
  };
  if (pc.mode == 0) { seg_args(pc.sigma, pc.ax, pc.ay, pc.bx, pc.by); return; }
  if (pc.mode == 1) { fn(pc.ax, pc.ay, pc.bx, pc.by, 0.f, 0.f, 0.f, 0); return; }
  int v1 = verts[1];
  seg_args(pc.sigma, pc.ax, pc.ay, e.seg_x[v1], e.seg_y[v1]);
  for (int i = 1; i < pc.nv; ++i) {
    int a = verts[i], b = verts[i + 1];
    int sg = pc.d > 0 ? a : b;
    seg_args(sg, e.seg_x[a], e.seg_y[a], e.seg_x[b], e.seg_y[b]);
  }
  int vl = verts[pc.nv];
  seg_args(pc.sigma2, e.seg_x[vl], e.seg_y[vl], pc.bx, pc.by);
}

}  // namespace

int HiddenLineEngine::result_contour_boxes_() {
  for (int c = 1; c <= res_count; ++c) {
    float b[4] = {1e20f, -1e20f, 1e20f, -1e20f};
    if (c <= res_composed) {
      int j0 = c == 1 ? 1 : res_end[c - 1] + 1;
      int side = 1;
      Piece pc;
      for (int j = j0; j <= res_end[c]; ++j) {
        walk_piece(c, j, side, pc);
        for_each_stretch(*this, pc, walk_verts_,
                         [&](float x0, float y0, float x1, float y1, float r, float cx, float cy,
                             int kind) { stretch_box(x0, y0, x1, y1, r, cx, cy, kind, b); });
        side = 3 - side;
      }
    } else {
      int o = res_end[c];
      b[0] = cont_xmin[o]; b[1] = cont_xmax[o]; b[2] = cont_ymin[o]; b[3] = cont_ymax[o];
    }
    res_xmin[c] = b[0]; res_xmax[c] = b[1]; res_ymin[c] = b[2]; res_ymax[c] = b[3];
  }
  return 0;
}

int HiddenLineEngine::result_test_point_(const int& c, float& x, float& y) {
  if (c > res_composed) {
    int o = res_end[c];
    int l = last_point(o), m = l - 1 >= first_point(o) ? l - 1 : l;
    segment_mid_point_(seg_x[m], seg_y[m], seg_x[l], seg_y[l], arc_r[m], seg_kind[m], x, y);
    return 0;
  }
  int j0 = c == 1 ? 1 : res_end[c - 1] + 1;
  Piece pc;
  walk_piece(c, j0, 1, pc);
  int sg = pc.sigma;
  if (pc.mode == 0) {
    segment_mid_point_(pc.ax, pc.ay, pc.bx, pc.by, arc_r[sg] * float(pc.d), seg_kind[sg], x, y);
  } else if (pc.mode == 1) {
    x = (pc.ax + pc.bx) / 2;
    y = (pc.ay + pc.by) / 2;
  } else {
    int far = pc.d > 0 ? next_point(sg, pc.cont) : sg;
    segment_mid_point_(pc.ax, pc.ay, seg_x[far], seg_y[far], arc_r[sg] * float(pc.d), seg_kind[sg],
                       x, y);
  }
  return 0;
}

namespace {

// Crossings of a stretch (straight, or an arc of kind 1 / 11 about (cx, cy) with signed
// radius r, counter-clockwise when r > 0) with the ray from (px, py) towards +x. A point
// counts as above the ray when its y is above py, so each crossing of a closed chain is
// counted once. An arc is cut at the top and bottom of its circle into pieces that run
// monotonically in y on one side of the centre; each piece is judged by its ends as a
// straight stretch is, with the crossing's x taken on the circle.
int stretch_crossings(double x0, double y0, double x1, double y1, double r, double cx, double cy,
                      int kind, double px, double py) {
  if (kind != 1 && kind != 11) {
    if ((y0 > py) == (y1 > py)) return 0;
    const double xq = x0 + (py - y0) * (x1 - x0) / (y1 - y0);
    return xq > px ? 1 : 0;
  }
  const double chx = x1 - x0, chy = y1 - y0;
  if (chx * chx + chy * chy < 0.0001) return 0;  // no stretch (its ends coincide)
  const double R = std::fabs(r);
  const bool ccw = r > 0;
  // The arc is the part of its circle on one side of its chord: the right side for a
  // counter-clockwise arc, the left side for a clockwise one.
  auto on_arc = [&](double qx, double qy) {
    const double side = chx * (qy - y0) - chy * (qx - x0);
    return ccw ? side < 0 : side > 0;
  };
  // Ends and the extremes passed, in the order of travel: from the right half a
  // counter-clockwise arc reaches the top first, from the left half the bottom.
  double vx[4], vy[4];
  int n = 0;
  vx[n] = x0; vy[n++] = y0;
  const bool top_first = (x0 > cx) == ccw;
  for (int e = 0; e < 2; ++e) {
    const bool top = (e == 0) == top_first;
    const double ey = top ? cy + R : cy - R;
    if (on_arc(cx, ey)) { vx[n] = cx; vy[n++] = ey; }
  }
  vx[n] = x1; vy[n++] = y1;
  const double d = py - cy;
  const double h = std::sqrt(std::max(0.0, R * R - d * d));
  int count = 0;
  for (int i = 0; i + 1 < n; ++i) {
    if ((vy[i] > py) == (vy[i + 1] > py)) continue;
    double side = (vx[i] - cx) + (vx[i + 1] - cx);
    if (side == 0) {
      // From the top to the bottom (or back): a counter-clockwise arc runs down on the left.
      const bool down = vy[i] > vy[i + 1];
      side = (down == ccw) ? -1 : 1;
    }
    const double xq = side > 0 ? cx + h : cx - h;
    if (xq > px) ++count;
  }
  return count;
}

// True when (px, py) lies within 0.001 of the stretch.
// (The length of a vector is never below either of its parts: one part beyond the
// tolerance settles it without the length.)
bool on_stretch(double x0, double y0, double x1, double y1, double r, double cx, double cy,
                int kind, double px, double py) {
  constexpr double kTol = 1e-3;
  auto within = [](double dx, double dy) {
    return !(std::fabs(dx) > kTol || std::fabs(dy) > kTol) && std::hypot(dx, dy) <= kTol;
  };
  const double chx = x1 - x0, chy = y1 - y0, ch2 = chx * chx + chy * chy;
  if (kind != 1 && kind != 11) {
    const double t = ch2 > 0 ? ((px - x0) * chx + (py - y0) * chy) / ch2 : 0;
    const double u = std::clamp(t, 0.0, 1.0);
    return within(px - (x0 + u * chx), py - (y0 + u * chy));
  }
  if (within(px - x0, py - y0) || within(px - x1, py - y1)) return true;
  if (ch2 < 0.0001) return false;
  // Far from the circle by the plain root (which differs from the length by a few units
  // in the last place) is far by the length.
  const double dx = px - cx, dy = py - cy, R = std::fabs(r), d = std::sqrt(dx * dx + dy * dy);
  if (std::isfinite(d) && std::fabs(d - R) > kTol + 1e-9 + 1e-12 * (d + R)) return false;
  if (std::fabs(std::hypot(dx, dy) - R) > kTol) return false;
  const double side = chx * (py - y0) - chy * (px - x0);
  return r > 0 ? side < 0 : side > 0;
}

}  // namespace

int HiddenLineEngine::point_in_result_contour_(const float& px, const float& py, const int& c,
                                               int& result) {
  // Parity of the crossings of a ray with the contour's stretches. A point on the contour
  // (it touches the contour whose test point it is) is judged by the angle the contour
  // subtends at it, as the walk has always judged such points.
  int crossings = 0;
  bool on = false;
  const int j0 = c == 1 ? 1 : res_end[c - 1] + 1;
  int side = 1;
  Piece pc;
  auto stretch = [&](float x0, float y0, float x1, float y1, float r, float cx, float cy,
                     int kind) {
    crossings += stretch_crossings(x0, y0, x1, y1, r, cx, cy, kind, px, py);
    on = on || on_stretch(x0, y0, x1, y1, r, cx, cy, kind, px, py);
  };
  for (int j = j0; j <= res_end[c]; ++j) {
    walk_piece(c, j, side, pc);
    stretch(it[pc.e].x[side], it[pc.e].y[side], pc.ax, pc.ay, 0.f, 0.f, 0.f, 0);
    for_each_stretch(*this, pc, walk_verts_, stretch);
    side = 3 - side;
  }
  result = crossings % 2 == 1 ? -1 : 1;
  if (!on) return 0;
  double sum = 0;
  side = 1;
  for (int j = j0; j <= res_end[c]; ++j) {
    walk_piece(c, j, side, pc);
    float a;
    subtended_angle_(it[pc.e].x[side], it[pc.e].y[side], pc.ax, pc.ay, 0.f, 0.f, 0.f, 0, px, py,
                     a);
    sum += a;
    for_each_stretch(*this, pc, walk_verts_,
                     [&](float x0, float y0, float x1, float y1, float r, float cx, float cy,
                         int kind) {
                       subtended_angle_(x0, y0, x1, y1, r, cx, cy, kind, px, py, a);
                       sum += a;
                     });
    side = 3 - side;
  }
  result = std::fabs(sum) > 3.14159 ? -1 : 1;
  return 0;
}

int HiddenLineEngine::result_nesting_order_(int& status) {
  status = 0;
  for (int c = 1; c <= res_count; ++c) {
    res_depth[c] = 0;
    res_parent[c] = 0;
    float b0 = res_xmin[c] + 1, b1 = res_xmax[c] - 1, b2 = res_ymin[c] + 1, b3 = res_ymax[c] - 1;
    float tx, ty;
    result_test_point_(c, tx, ty);
    for (int e = 1; e <= res_count; ++e) {
      if (e == c || (c > res_composed && e > res_composed)) continue;
      if (!(res_xmin[e] <= b0 && res_xmax[e] >= b1 && res_ymin[e] <= b2 && res_ymax[e] >= b3))
        continue;
      int r;
      if (e > res_composed) point_against_contour_(tx, ty, res_end[e], r);
      else point_in_result_contour_(tx, ty, e, r);
      if (r != 1) {
        if (res_depth[c] >= kEnclCap) { status = 1; return 0; }
        encl(++res_depth[c], c) = e;
      }
    }
  }
  for (int c = res_composed + 1; c <= res_count; ++c) {
    int o = res_end[c];
    int chains[2] = {cont_parent[o], cont_link[o]};
    for (int start : chains) {
      int guard = kContCap + 1;
      for (int p = start; p != 0 && guard-- > 0; p = cont_parent[p]) {
        for (int e = res_composed + 1; e <= res_count; ++e) {
          if (e == c || res_end[e] != p) continue;
          if (res_depth[c] >= kEnclCap) { status = 1; return 0; }
          encl(++res_depth[c], c) = e;
        }
      }
    }
  }
  for (int c = 1; c <= res_count; ++c) {
    int k = res_depth[c];
    for (int j = 1; j <= k; ++j) {
      int e = encl(j, c);
      if (res_depth[e] >= k - 1) { res_parent[c] = e; break; }
    }
  }
  int n = 0;
  std::vector<int>& mark = scratch_;  // res_count + 1 entries
  for (int c = 0; c <= res_count; ++c) mark[c] = 0;
  int* coll = scratch_.data() + kResCap + 2;
  auto put = [&](int c) {
    if (!mark[c]) { mark[c] = 1; res_order[++n] = c; }
  };
  for (int top = 1; top <= res_count; ++top) {
    if (res_depth[top] != 0) continue;
    int nc = 0, maxd = 0;
    coll[nc++] = top;  // the outermost contour first, then what lists it as an encloser
    for (int c = 1; c <= res_count; ++c) {
      if (c == top) continue;
      bool in = false;
      for (int j = 1; j <= res_depth[c] && !in; ++j) in = encl(j, c) == top;
      if (in) { coll[nc++] = c; maxd = std::max(maxd, res_depth[c]); }
    }
    if (maxd < 2) {
      for (int i = 0; i < nc; ++i) put(coll[i]);
      continue;
    }
    for (int L = maxd - maxd % 2; L >= 0; L -= 2) {
      for (int i = 0; i < nc; ++i) {
        if (res_depth[coll[i]] != L) continue;
        put(coll[i]);
        for (int k = 0; k < nc; ++k)
          if (res_parent[coll[k]] == coll[i]) put(coll[k]);
      }
    }
  }
  // Contours that no outermost contour collected keep their place at the end.
  for (int c = 1; c <= res_count; ++c) put(c);
  return 0;
}

}  // namespace corvex_hl
