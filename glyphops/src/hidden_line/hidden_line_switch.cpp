// Side marks, switch events and result tracing of the hidden-line engine.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "hidden_line_engine.h"

namespace corvex_hl {

namespace {
inline float cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }
inline int sgn_keep(int old_type, int t) { return old_type < 0 ? -t : t; }
}  // namespace

int HiddenLineEngine::contour_directions_at_(const int& c, const int& q, float dx[2], float dy[2],
                                             int& status) {
  status = 0;
  for (int dir = 0; dir < 2; ++dir) {
    int cur = q;
    bool done = false;
    int guard = cont_end[c] - cont_end[c - 1] + 1;
    while (!done) {
      int nxt = dir == 0 ? prev_point(cur, c) : next_point(cur, c);
      int seg = dir == 0 ? nxt : cur;  // the segment passed over
      if (nxt == q || guard-- <= 0) {
        status = 1;
        return 0;
      }
      if (is_arc(seg)) {
        // Tangent at the arc's end (arriving) or start (leaving).
        int pt = dir == 0 ? next_point(seg, c) : seg;
        float rx = seg_x[pt] - arc_cx[seg], ry = seg_y[pt] - arc_cy[seg];
        float tx = -ry, ty = rx;
        if (arc_r[seg] <= 0.f) { tx = -tx; ty = -ty; }
        float l = std::hypot(tx, ty);
        dx[dir] = l > 0 ? tx / l : 1.f;
        dy[dir] = l > 0 ? ty / l : 0.f;
        done = true;
        break;
      }
      float ex = seg_x[nxt] - seg_x[q], ey = seg_y[nxt] - seg_y[q];
      if (ex * ex + ey * ey >= 0.0025f) {
        float l = std::hypot(ex, ey);
        if (dir == 0) { dx[0] = -ex / l; dy[0] = -ey / l; }
        else { dx[1] = ex / l; dy[1] = ey / l; }
        done = true;
        break;
      }
      cur = nxt;
    }
  }
  return 0;
}

int HiddenLineEngine::contour_ancestry_(const int& a, const int& b, int& relation) const {
  relation = 0;
  int guard = kContCap + 1;
  for (int p = cont_parent[a]; p != 0 && guard-- > 0; p = cont_parent[p])
    if (p == b) { relation = 2; return 0; }
  guard = kContCap + 1;
  for (int p = cont_parent[b]; p != 0 && guard-- > 0; p = cont_parent[p])
    if (p == a) { relation = 1; return 0; }
  return 0;
}

int HiddenLineEngine::mark_event_sides_() {
  for (int s = 1; s <= 2; ++s) {
    int o = 3 - s;
    for (int e = 1; e <= int_count; ++e) {
      IntEntry& r = it[e];
      int ty = r.type[s];
      if (ty != 10 && ty != 11 && ty != 15 && ty != 16) continue;
      int oc = r.cont[o], code = r.code[s], d = code % 10, t = code / 10;
      float px = r.x[s], py = r.y[s];
      int j = r.seg[o], jn = next_point(j, oc);
      float ax = seg_x[j], ay = seg_y[j], bx = seg_x[jn], by = seg_y[jn];
      int side = 0;
      int corner = 0;  // point of a corner test
      if (code == 1) side = -1;
      else if (code == 2) side = 1;
      else if (d == 0) continue;
      else if (d == 3) corner = j;
      else if (d == 4) corner = jn;
      else {
        if ((bx - ax) * (bx - ax) + (by - ay) * (by - ay) < 1e-4f) corner = j;
        else if (!is_arc(j)) {
          float l = std::hypot(bx - ax, by - ay), ux = (bx - ax) / l, uy = (by - ay) / l;
          if ((bx - px) * ux + (by - py) * uy < 0.05f) corner = jn;
          else if ((px - ax) * ux + (py - ay) * uy < 0.05f) corner = j;
          else side = cross(ux, uy, px - ax, py - ay) > 0.f ? -1 : 1;
        } else {
          float cx = arc_cx[j], cy = arc_cy[j], R = std::fabs(arc_r[j]);
          float g = arc_r[j] > 0.f ? 1.f : -1.f;
          float wx = px - cx, wy = py - cy;
          float la = std::hypot(ax - cx, ay - cy), lb = std::hypot(bx - cx, by - cy);
          float aux = (ax - cx) / la, auy = (ay - cy) / la, bux = (bx - cx) / lb, buy = (by - cy) / lb;
          if (g * cross(bux, buy, wx, wy) > -0.05f) corner = jn;
          else if (g * cross(aux, auy, wx, wy) < 0.05f) corner = j;
          else side = g * (wx * wx + wy * wy - R * R) >= 0.f ? 1 : -1;
        }
      }
      if (corner != 0) {
        float ddx[2] = {1, 1}, ddy[2] = {0, 0};
        int st = 0;
        contour_directions_at_(oc, corner, ddx, ddy, st);
        if (st == 1) {
          side = cont_area[oc] >= 0.f ? 1 : -1;
        } else {
          float bkx = -ddx[0], bky = -ddy[0], ox = ddx[1], oy = ddy[1];
          float u = cross(bkx, bky, ox, oy), v = bkx * ox + bky * oy;
          if (v >= 0.f && std::fabs(u) <= 0.1f) {
            r.code[s] = t * 10;
            continue;
          }
          float wx = px - seg_x[corner], wy = py - seg_y[corner];
          float k1 = cross(bkx, bky, wx, wy), k2 = cross(ox, oy, wx, wy);
          if (u > 0.f) side = (k1 > 0.f && k2 < 0.f) ? 1 : -1;
          else side = (k1 >= 0.f || k2 <= 0.f) ? 1 : -1;
        }
      }
      int isign = cont_area[oc] < 0.f ? -side : side;
      r.code[s] = isign * (t == 0 ? 3 : t);
      int p = cont_sense[oc] * hl_sign[s] * isign;
      if ((ty == 10 || ty == 15) && p > 0) r.type[s] = -ty;
      if ((ty == 11 || ty == 16) && p < 0) r.type[s] = -ty;
    }
  }
  return 0;
}

void HiddenLineEngine::test_point_between(int f, int r, int s, bool backwards, float& tx,
                                          float& ty) {
  const IntEntry& rf = it[f];
  const IntEntry& rr = it[r];
  int cs = rr.cont[s];
  int npts = cont_end[cs] - cont_end[cs - 1];
  int fs = rf.seg[s], rs = rr.seg[s];
  int pf = 0, pr = 0;
  // sorted positions of the two records
  for (int p = cont_int_first[cs]; p <= cont_int_last[cs]; ++p) {
    if (order(p, s) == f) pf = p;
    if (order(p, s) == r) pr = p;
  }
  int n = backwards ? rs - fs : fs - rs;
  if (backwards ? pf > pr : pr > pf) n += npts;
  if (n < 0) n += npts;
  if (n > 3) n = 3;
  if (n == 0) {
    float rad = backwards ? -arc_r[rs] : arc_r[rs];
    segment_mid_point_(rr.x[s], rr.y[s], rf.x[s], rf.y[s], rad, seg_kind[rs], tx, ty);
    return;
  }
  if (n == 1) {
    int v = backwards ? rs : fs;  // the shared vertex
    int rt = std::abs(rr.code[s]) / 10;
    bool r_moved = backwards ? rt == 1 : rt == 2;
    bool f_moved = backwards ? std::abs(rf.code[s]) == 2 : std::abs(rf.code[s]) == 1;
    if (r_moved && !f_moved) {
      int sg = fs;
      if (backwards) segment_mid_point_(rf.x[s], rf.y[s], seg_x[v], seg_y[v], arc_r[sg], seg_kind[sg], tx, ty);
      else segment_mid_point_(seg_x[v], seg_y[v], rf.x[s], rf.y[s], arc_r[sg], seg_kind[sg], tx, ty);
    } else if (f_moved && !r_moved) {
      int sg = rs;
      if (backwards) segment_mid_point_(seg_x[v], seg_y[v], rr.x[s], rr.y[s], arc_r[sg], seg_kind[sg], tx, ty);
      else segment_mid_point_(rr.x[s], rr.y[s], seg_x[v], seg_y[v], arc_r[sg], seg_kind[sg], tx, ty);
    } else {
      tx = seg_x[v];
      ty = seg_y[v];
    }
    return;
  }
  if (n == 2) {
    int mid = backwards ? prev_point(rs, cs) : next_point(rs, cs);
    int mn = next_point(mid, cs);
    segment_mid_point_(seg_x[mid], seg_y[mid], seg_x[mn], seg_y[mn], arc_r[mid], seg_kind[mid], tx, ty);
    return;
  }
  int base = backwards ? rs : fs;
  int pp = prev_point(base, cs);
  tx = seg_x[pp];
  ty = seg_y[pp];
}

int HiddenLineEngine::mark_overlap_sides_(int& status) {
  status = 0;
  for (int s = 1; s <= 2; ++s) {
    int o = 3 - s;
    int c0 = s == 1 ? 1 : op_last[1] + 1, c1 = op_last[s];
    for (int cs0 = c0; cs0 <= c1; ++cs0) {
      if (cont_ev_first[cs0] <= 0) continue;
      for (int h = cont_ev_first[cs0]; h <= cont_ev_last[cs0]; ++h) {
        int g = std::abs(evg(h, s));
        int ro = opening_of(g, s);
        if (std::abs(it[ro].type[s]) != 15) continue;
        for (int which = 0; which < 2; ++which) {
          int r = which == 0 ? ro : closing_of(g, s);
          if (it[r].code[s] % 10 != 0) continue;
          int cs = it[r].cont[s], oc = it[r].cont[o], t = it[r].code[s] / 10;
          if (evg(h, s) < 0) {
            int partner = evo(h, s) == 1 ? h + 1 : h - 1;
            int pg = std::abs(evg(partner, s));
            if (it[opening_of(pg, s)].cont[o] == oc) { status = 1; return 0; }
          }
          bool back = which == 0;
          int f0 = cont_ev_first[cs], f1 = cont_ev_last[cs];
          int span = f1 - f0 + 1;
          int found = 0, facing = 0;
          for (int k = 1; k <= span; ++k) {
            int hh = back ? h - k : h + k;
            while (hh < f0) hh += span;
            while (hh > f1) hh -= span;
            int gg = std::abs(evg(hh, s));
            int fr = back ? closing_of(gg, s) : opening_of(gg, s);
            if (it[fr].cont[o] != oc) continue;
            found = hh;
            facing = fr;
            if (back && evg(hh, s) < 0 && evo(hh, s) == 0 && evc(hh, s) == 0) {
              int pg = std::abs(evg(hh - 1, s));
              int pc = closing_of(pg, s);
              if (it[pc].cont[o] == oc) facing = pc;
            }
            break;
          }
          int side = 0;
          if (found != 0 && evg(found, s) > 0 && it[facing].code[s] % 10 != 0) {
            side = it[facing].code[s] > 0 ? 1 : -1;
          } else {
            if (facing == 0) facing = back ? closing_of(g, s) : opening_of(g, s);
            float tx, ty;
            test_point_between(facing, r, s, back, tx, ty);
            point_against_contour_(tx, ty, oc, side);
          }
          it[r].code[s] = (side == 0 ? 1 : side) * (t == 0 ? 3 : t);
          int p = cont_sense[oc] * hl_sign[s] * side;
          if (which == 0 && p > 0) it[r].type[s] = -std::abs(it[r].type[s]);
          if (which == 1 && p < 0) it[r].type[s] = -std::abs(it[r].type[s]);
        }
      }
    }
  }
  return 0;
}

int HiddenLineEngine::side_between_events_(const int& s, const int& h, int& side) {
  side = 1;
  int o = 3 - s;
  int g = std::abs(evg(h, s));
  int r = opening_of(g, s);
  int cs = it[r].cont[s], oc = it[r].cont[o];
  int f0 = cont_ev_first[cs], f1 = cont_ev_last[cs];
  if (f0 <= 0) return 0;
  int span = f1 - f0 + 1;
  for (int k = 1; k <= span; ++k) {
    int hh = h - k;
    while (hh < f0) hh += span;
    int gg = std::abs(evg(hh, s));
    int fr = closing_of(gg, s);
    if (it[fr].cont[o] != oc) continue;
    if (evg(hh, s) < 0 && evo(hh, s) == 0 && evc(hh, s) == 0) {
      int pc = closing_of(std::abs(evg(hh - 1, s)), s);
      if (it[pc].cont[o] == oc) fr = pc;
    }
    if (evg(hh, s) > 0) {
      side = it[fr].code[s] < 0 ? -1 : 1;
    } else {
      float tx, ty;
      test_point_between(fr, r, s, true, tx, ty);
      point_against_contour_(tx, ty, oc, side);
    }
    return 0;
  }
  return 0;
}

int HiddenLineEngine::mark_switch_candidates_() {
  for (int g = 1; g <= int_maxgroup; ++g) {
    grp_state[g] = 0;
    int p = pos(g, 1, 1);
    if (p < 1 || p > int_count) continue;
    int o1 = order(p, 1);
    int a = std::abs(it[o1].type[1]);
    if ((a != 10 && a != 15) || it[o1].group[1] != g) continue;
    int c1 = closing_of(g, 1);
    int t1 = it[o1].type[1], t2 = it[c1].type[1];
    if (t1 * t2 >= 0) grp_state[g] = 1;
    else if (t1 < 0 && it[opening_of(g, 2)].type[2] <= 0) grp_state[g] = 2;
  }
  return 0;
}

int HiddenLineEngine::set_event_types_(const int& g, const int types[2], const int& clear) {
  for (int s = 1; s <= 2; ++s)
    for (int k = 1; k <= 2; ++k) {
      int r = order(pos(g, k, s), s);
      it[r].type[s] = sgn_keep(it[r].type[s], types[k - 1]);
    }
  if (clear) grp_state[g] = 0;
  return 0;
}

int HiddenLineEngine::neutralise_nested_events_() {
  static constexpr int kIgnore[2] = {7, 8};
  for (int s = 1; s <= 2; ++s) {
    int o = 3 - s;
    int c0 = s == 1 ? 1 : op_last[1] + 1, c1 = op_last[s];
    for (int c = c0; c <= c1; ++c) {
      if (cont_ev_first[c] <= 0) continue;
      if (cont_state[c] < 0) {
        for (int h = cont_ev_first[c]; h <= cont_ev_last[c]; ++h)
          set_event_types_(std::abs(evg(h, s)), kIgnore, 1);
        continue;
      }
      if (ev_nested[s] <= 0) continue;
      for (int h = cont_ev_first[c]; h < cont_ev_last[c]; ++h) {
        if (!(evg(h, s) < 0 && evo(h, s) == 1)) continue;
        int O = -evg(h, s), I = -evg(h + 1, s);
        if (grp_state[O] == 1 || grp_state[I] == 1) { ++h; continue; }
        int ro = opening_of(O, s), ri = opening_of(I, s);
        int co = it[ro].code[s], ci = it[ri].code[s];
        int oo = it[ro].cont[o], oi = it[ri].cont[o];
        int D = O;
        bool skip = false;
        int rel = 0;
        contour_ancestry_(oo, oi, rel);
        if (oo == oi) {
          if (co * ci > 0) skip = true;
          else {
            int sd;
            side_between_events_(s, h, sd);
            if (sd * co > 0) D = I;
          }
        } else if (rel > 0) {
          if (co * ci < 0) skip = true;
          else if ((co > 0 && rel == 1) || (co < 0 && rel == 2)) D = I;
        } else {
          if (co * ci > 0) skip = true;
          else if (co < 0) D = I;
        }
        if (!skip) set_event_types_(D, kIgnore, 1);
        ++h;
      }
    }
  }
  return 0;
}

int HiddenLineEngine::events_far_apart_(const int& a, const int& b, const int& s, const int& mode,
                                        int& far) {
  int oa = pos(a, 1, s), ea = pos(a, 2, s), ob = pos(b, 1, s), eb = pos(b, 2, s);
  auto within = [](int x, int p, int q) { return p <= q ? (p < x && x < q) : (x > p || x < q); };
  float len = 0.f;
  if (mode == 2) {
    if (within(eb, oa, ea)) { far = 0; return 0; }
    path_length_(ea, eb, s, len);
  } else {
    if (within(oa, ob, eb)) { far = 0; return 0; }
    path_length_(oa, ob, s, len);
  }
  far = len > 0.2f ? 1 : 0;
  return 0;
}

int HiddenLineEngine::order_nested_events_() {
  for (int s = 1; s <= 2; ++s) {
    if (ev_nested[s] == 0) continue;
    int o = 3 - s;
    int w = s == 1 ? 10 : 100;
    int c0 = s == 1 ? 1 : op_last[1] + 1, c1 = op_last[s];
    for (int c = c0; c <= c1; ++c) {
      if (cont_ev_first[c] <= 0) continue;
      for (int h = cont_ev_first[c]; h < cont_ev_last[c]; ++h) {
        if (!(evg(h, s) < 0 && evo(h, s) == 1)) continue;
        int O = -evg(h, s), I = -evg(h + 1, s);
        int b = grp_state[O] % 10, cc = grp_state[I] % 10;
        if (grp_state[O] <= 0 || grp_state[I] <= 0) { ++h; continue; }
        int ro = opening_of(O, s), ri = opening_of(I, s);
        int co = it[ro].code[s], ci = it[ri].code[s];
        int oo = it[ro].cont[o], oi = it[ri].cont[o];
        int rel = 0;
        contour_ancestry_(oo, oi, rel);
        bool two = b == 2 || cc == 2;
        bool f2 = false;
        if (b == 2 && cc == 2) {
          int far;
          events_far_apart_(I, O, s, 2, far);
          f2 = far == 1;
        } else if (oo == oi) {
          if (two) f2 = (b == 1 && co * ci > 0) || (cc == 1 && co * ci < 0);
          else {
            int sd;
            side_between_events_(s, h, sd);
            f2 = sd * co < 0;
          }
        } else if (rel > 0) {
          if (!two) f2 = (rel == 1 && co < 0) || (rel == 2 && ci > 0);
          else if (rel == 2) f2 = (b == 1 && co > 0) || (cc == 1 && ci > 0);
          else f2 = (b == 1 && co < 0) || (cc == 1 && ci < 0);
        } else {
          if (two) f2 = (b == 1 && co > 0) || (cc == 1 && ci < 0);
          else f2 = co > 0;
        }
        int first = f2 ? 2 : 1;
        int far;
        if (b == 2) {
          if (first == 1) events_far_apart_(O, I, s, 1, far);
          else events_far_apart_(I, O, s, 2, far);
          if (far == 0) grp_state[O] = 0;
        } else if (b == 1) {
          grp_state[O] += w * first;
        }
        if (cc == 2) {
          if (first == 1) events_far_apart_(O, I, s, 2, far);
          else events_far_apart_(I, O, s, 1, far);
          if (far == 0) grp_state[I] = 0;
        } else if (cc == 1) {
          grp_state[I] += w * (3 - first);
        }
        reorder_event_pair_(s, h, first);
        ++h;
      }
    }
  }
  return 0;
}

int HiddenLineEngine::reorder_event_pair_(const int& s, const int& h, const int& first) {
  int O = std::abs(evg(h, s)), I = std::abs(evg(h + 1, s));
  int evs[2] = {first == 1 ? O : I, first == 1 ? I : O};
  int rec[8], rpos[8], cls[8];
  int n = 0;
  for (int g : evs) {
    int o = opening_of(g, s);
    rec[n] = o; rpos[n] = pos(g, 1, s); cls[n] = 1; ++n;
    if (std::abs(it[o].type[s]) == 10 && g + 1 <= int_maxgroup) {
      int p = pos(g + 1, 1, s);
      if (p >= 1 && p <= int_count) { rec[n] = order(p, s); rpos[n] = p; cls[n] = 1; ++n; }
    }
    rec[n] = closing_of(g, s); rpos[n] = pos(g, 2, s); cls[n] = 2; ++n;
  }
  int start = pos(O, 1, s);
  bool used[8] = {};
  int newpos[8];
  for (int i = 0; i < n; ++i) {
    int best = -1;
    if (i == 0) {
      for (int k = 0; k < n; ++k)
        if (rpos[k] == start) { best = k; break; }
    } else {
      for (int k = 0; k < n; ++k)
        if (!used[k] && rpos[k] >= start && (best < 0 || rpos[k] < rpos[best])) best = k;
      if (best < 0)
        for (int k = 0; k < n; ++k)
          if (!used[k] && (best < 0 || rpos[k] < rpos[best])) best = k;
    }
    if (best < 0) return 0;
    used[best] = true;
    newpos[i] = rpos[best];
  }
  for (int i = 0; i < n; ++i) {
    order(newpos[i], s) = rec[i];
    pos(it[rec[i]].group[s], cls[i], s) = newpos[i];
  }
  return 0;
}

int HiddenLineEngine::assign_switch_types_() {
  static constexpr int kPair[3][3] = {{0, 0, 0}, {0, 21, 23}, {0, 22, 24}};
  for (int g = 1; g <= int_maxgroup; ++g) {
    int X = grp_state[g];
    if (X <= 0) continue;
    int o1 = opening_of(g, 1), o2 = opening_of(g, 2);
    int c1 = it[o1].cont[1], c2 = it[o2].cont[2];
    if (X == 2) {
      float prod = cont_area[c2] * cont_area[c1] * float(it[o2].code[2]) * float(it[o1].code[1]);
      static constexpr int k2223[2] = {22, 23}, k2124[2] = {21, 24};
      set_event_types_(g, prod > 0.f ? k2223 : k2124, 0);
      cont_state[c1] += 2;
      cont_state[c2] += 2;
      continue;
    }
    if (std::abs(it[o1].type[1]) == 10) {
      int x = o1 + 1;
      if (x <= int_count) {
        it[x].type[1] = it[o1].type[1] < 0 ? -20 : 20;
        it[x].type[2] = it[o1].type[2] < 0 ? -20 : 20;
      }
    } else {
      int d[3], e[3];
      for (int s = 1; s <= 2; ++s) {
        d[s] = it[opening_of(g, s)].type[s] <= 0 ? 1 : 2;
        int digit = s == 1 ? (X / 10) % 10 : (X / 100) % 10;
        e[s] = digit != 0 ? digit : d[s];
      }
      const int tries[4][2] = {{e[1], e[2]}, {e[1], 3 - e[2]}, {3 - e[1], e[2]}, {3 - e[1], 3 - e[2]}};
      float best = 1e30f;
      int b1 = 0, b2 = 0;
      for (int k = 0; k < 4; ++k) {
        if (k == 3 && best < 1.f) break;
        int a1 = tries[k][0], a2 = tries[k][1];
        if (a1 < 1 || a1 > 2 || a2 < 1 || a2 > 2) continue;
        if (!(a1 == d[1] || a2 == d[2])) continue;
        int r1 = order(pos(g, a1, 1), 1), r2 = order(pos(g, a2, 2), 2);
        float dx = it[r1].x[1] - it[r2].x[2], dy = it[r1].y[1] - it[r2].y[2];
        float dd = dx * dx + dy * dy;
        if (dd <= best) { best = dd; b1 = a1; b2 = a2; }
        if (k == 0 && dd < 1.f) break;
      }
      if (b1 != 0) {
        int r1 = order(pos(g, b1, 1), 1), r2 = order(pos(g, b2, 2), 2);
        it[r1].type[1] = sgn_keep(it[r1].type[1], kPair[b2][b1]);
        it[r2].type[2] = sgn_keep(it[r2].type[2], kPair[b1][b2]);
      }
    }
    cont_state[c1] += 1;
    cont_state[c2] += 1;
  }
  return 0;
}

int HiddenLineEngine::trace_result_contours_(int& status) {
  status = 0;
  int n = 0, start = 1;
  auto visit = [&](int r, int k) {
    int& t = it[r].type[k];
    if (std::abs(t) >= 20 && std::abs(t) <= 24) t += t > 0 ? 10 : -10;
  };
  for (;;) {
    int p0 = 0, r = 0;
    for (int p = start; p <= int_count; ++p) {
      int a = std::abs(it[order(p, 1)].type[1]);
      if (a >= 20 && a <= 24) { p0 = p; r = order(p, 1); break; }
    }
    if (p0 == 0) return 0;
    int k = 1;
    int guard = 4 * int_count + 8;
    for (;;) {
      if (n >= int_cap_) { status = 1; return 0; }
      res_piece[++n] = r;
      int ty = std::abs(it[r].type[k]);
      if (ty >= 30) ty -= 10;
      visit(r, k);
      int g = it[r].group[k];
      int cls = (ty == 22 || ty == 24) ? 2 : 1;
      k = 3 - k;
      int q = pos(g, cls, k);
      if (q < 1 || q > int_count) { status = 1; return 0; }
      r = order(q, k);
      visit(r, k);
      int c = it[r].cont[k];
      int dir = it[r].type[k] < 0 ? -1 : 1;
      int f = cont_int_first[c], l = cont_int_last[c];
      bool closed = false;
      for (;;) {
        if (guard-- <= 0) { status = 1; return 0; }
        q += dir;
        if (q > l) q = f;
        if (q < f) q = l;
        if (k == 1 && q == p0) { closed = true; break; }
        int nr = order(q, k);
        int a = std::abs(it[nr].type[k]);
        if (a < 20) continue;
        if (a <= 24) { r = nr; break; }
        status = 1;
        return 0;
      }
      if (closed) {
        if (res_composed >= kResCap) { status = 1; return 0; }
        ++res_composed;
        res_end[res_composed] = n;
        start = p0 + 1;
        break;
      }
    }
  }
}

int HiddenLineEngine::select_whole_contours_(int& status) {
  status = 0;
  const int d = cont_sense[0] + 1;
  for (int s = 1; s <= 2; ++s) {
    int o = 3 - s;
    int own0 = s == 1 ? 1 : op_last[1] + 1, own1 = s == 1 ? op_last[1] : op_last[2];
    int oth0 = s == 1 ? op_last[1] + 1 : 1, oth1 = s == 1 ? op_last[2] : op_last[1];
    for (int q = own0; q <= own1; ++q) {
      bool take = false;
      if (oth1 < oth0) {
        take = hl_sign[s] == 1;
      } else if (cont_state[q] > 0 || cont_state[q] == -2) {
        take = false;
      } else if (cont_state[q] == -1) {
        take = true;
      } else if (int_count > 0 && cont_ev_first[q] > 0) {
        bool decided = false;
        for (int h = cont_ev_first[q]; h <= cont_ev_last[q] && !decided; ++h) {
          int r = opening_of(std::abs(evg(h, s)), s);
          int ty = it[r].type[s];
          if (ty == 15) { take = false; decided = true; }
          else if (ty == -15) {
            take = true;
            decided = true;
            int oc = it[r].cont[o];
            cont_link[q] = it[r].code[s] <= 0 ? oc : cont_parent[oc];
          }
        }
        if (!decided) {
          int inside = 0, outside = 0, vin = 1, vout = 1;
          for (int h = cont_ev_first[q]; h <= cont_ev_last[q]; ++h) {
            int r = opening_of(std::abs(evg(h, s)), s);
            int oc = it[r].cont[o];
            int hn = h + 1 <= cont_ev_last[q] ? h + 1 : 0;
            int v;
            bool in;
            bool stop;
            if (hn != 0 && evo(hn, s) == 0 &&
                it[opening_of(std::abs(evg(hn, s)), s)].cont[o] == oc) {
              int sd;
              side_between_events_(s, h, sd);
              v = -(hl_sign[s] * cont_sense[oc] * sd);
              in = sd < 0;
              stop = true;
            } else {
              v = it[r].type[s];
              in = it[r].code[s] <= 0;
              stop = hn == 0 || evo(hn, s) == 1;
            }
            int rel = 0;
            if (in) {
              if (inside != 0) contour_ancestry_(oc, inside, rel);
              if (inside == 0 || rel == 2) { inside = oc; vin = v; }
            } else {
              if (outside != 0) contour_ancestry_(oc, outside, rel);
              if (outside == 0 || rel == 1) { outside = oc; vout = v; }
            }
            if (stop) break;
          }
          if (inside != 0) {
            take = vin <= 0;
            if (take) cont_link[q] = inside;
          } else if (outside != 0) {
            take = vout <= 0;
            if (take) cont_link[q] = cont_parent[outside];
          }
        }
      } else {
        int m = 0;
        bool within = cont_xmin[q] >= op_xmin[o] && cont_xmax[q] <= op_xmax[o] &&
                      cont_ymin[q] >= op_ymin[o] && cont_ymax[q] <= op_ymax[o];
        if (within) {
          float bx0 = cont_xmin[q] + 1, bx1 = cont_xmax[q] - 1, by0 = cont_ymin[q] + 1,
                by1 = cont_ymax[q] - 1;
          float tx = seg_x[last_point(q)], ty = seg_y[last_point(q)];
          bool again = true;
          while (again) {
            again = false;
            for (int k = oth0; k <= oth1; ++k) {
              if (cont_parent[k] != m) continue;
              if (!(cont_xmin[k] <= bx0 && cont_xmax[k] >= bx1 && cont_ymin[k] <= by0 &&
                    cont_ymax[k] >= by1))
                continue;
              int r;
              point_against_contour_(tx, ty, k, r);
              if (r != 1) { m = k; again = true; break; }
            }
          }
        }
        cont_link[q] = m;
        int v = 1;
        if (m > 0) {
          if (cont_sense[m] == 1) v = -1;
          bool same = cont_sense[m] == cont_sense[q];
          if (hl_mode == 1 || hl_mode == 2) {
            if ((same && cont_class[q] + cont_class[m] < d) || (!same && cont_class[m] < cont_class[q])) v = -v;
          } else {
            if ((same && cont_class[m] < cont_class[q]) || (!same && cont_class[q] + cont_class[m] < d)) v = -v;
          }
        }
        take = hl_sign[s] * v != -1;
      }
      if (take) {
        if (res_count >= kResCap) { status = 1; return 0; }
        res_end[++res_count] = q;
      }
    }
  }
  return 0;
}

}  // namespace corvex_hl
