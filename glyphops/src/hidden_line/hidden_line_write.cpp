// Writing the result contours of the hidden-line engine back as QK points.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <vector>

#include "hidden_line_engine.h"
#include "outline_toolbox.h"

namespace corvex_hl {

int append_result_point_(const int& capacity, int& count, std::int16_t* kinds, float* x, float* y,
                         const int& kind, const float& px, const float& py, int& rx, int& ry,
                         int& status) {
  rx = int(std::lround(px));
  ry = int(std::lround(py));
  if (count >= capacity) {
    status = 1;
    return 0;
  }
  ++count;
  kinds[count - 1] = std::int16_t(kind);
  x[count - 1] = float(rx);
  y[count - 1] = float(ry);
  return 0;
}

namespace {

struct Writer {
  HiddenLineEngine& e;
  int capacity;
  int& count;
  std::int16_t* kinds;
  float* x;
  float* y;
  int status = 0;
  int lrx = 0x7fffffff, lry = 0x7fffffff;  // last registered point

  bool full() const { return status != 0; }
  void plain(int kind, float px, float py, bool reg) {
    if (status) return;
    int rx, ry;
    append_result_point_(capacity, count, kinds, x, y, kind, px, py, rx, ry, status);
    if (reg && !status) { lrx = rx; lry = ry; }
  }
  void checked(int kind, float px, float py) {
    if (status) return;
    if (std::lround(px) == lrx && std::lround(py) == lry) return;
    plain(kind, px, py, true);
  }
  // Arc fill between X and Y on segment S walked in direction d.
  void arc_fill(float xx, float xy, float yx, float yy, int S, int d) {
    if (!e.is_arc(S)) return;
    float r = e.arc_r[S] * float(d), cx = e.arc_cx[S], cy = e.arc_cy[S];
    float D = (xx - yx) * (xx - yx) + (xy - yy) * (xy - yy);
    if (D > 40000.f) {
      float px, py;
      arc_point_at_chord_(xx, xy, r, cx, cy, 50.f, px, py);
      plain(14, px, py, false);
      float mr = -r;
      arc_point_at_chord_(yx, yy, mr, cx, cy, 50.f, px, py);
      plain(14, px, py, false);
    } else if (D >= 2500.f) {
      float px, py;
      segment_mid_point_(xx, xy, yx, yy, r, e.seg_kind[S], px, py);
      plain(14, px, py, false);
    }
  }
};

inline float d2(float ax, float ay, float bx, float by) {
  return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

// Twice the signed area that a stretch from P0 to P1 adds to its contour: the chord's
// cross product and, for an arc of signed radius r about C, the circle segment between
// the chord and the arc.
double stretch_area2(float x0, float y0, float x1, float y1, float r, float cx, float cy,
                     bool arc) {
  double a = double(x0) * y1 - double(x1) * y0;
  if (!arc) return a;
  const double ux = double(x0) - cx, uy = double(y0) - cy, vx = double(x1) - cx,
               vy = double(y1) - cy;
  const double c = ux * vy - uy * vx;
  double th = std::atan2(c, ux * vx + uy * vy);
  if (r > 0 && th < 0) th += 2 * M_PI;
  if (r <= 0 && th > 0) th -= 2 * M_PI;
  return a + double(r) * r * th - c;
}

// Twice the signed area of the written points first .. last (the last repeats the first).
double written_area2(const float* x, const float* y, int first, int last) {
  double a = 0;
  for (int i = first; i < last; ++i) a += double(x[i]) * y[i + 1] - double(x[i + 1]) * y[i];
  return a;
}

// True when the written points first .. last (the last repeats the first) pass farther
// than miss from (mx, my) and the written side nearest to it is a straight line: both its
// ends are corners (a start or a corner point).
bool flattened_at(const float* x, const float* y, const std::int16_t* kinds, int first,
                  int last, float mx, float my, float miss) {
  float best = 1e30f;
  bool straight = false;
  for (int i = first; i < last; ++i) {
    const float ax = x[i], ay = y[i], ux = x[i + 1] - ax, uy = y[i + 1] - ay;
    const float L2 = ux * ux + uy * uy;
    float t = L2 > 0.f ? ((mx - ax) * ux + (my - ay) * uy) / L2 : 0.f;
    t = std::clamp(t, 0.f, 1.f);
    const float dd = d2(mx, my, ax + t * ux, ay + t * uy);
    if (dd < best) {
      best = dd;
      auto corner = [&](int k) { return kinds[k] == 12 || kinds[k] == 13; };
      straight = corner(i) && corner(i + 1);
    }
  }
  return straight && best > miss * miss;
}

}  // namespace

// Calls fn(x0, y0, x1, y1, r, cx, cy, arc, v) for every stretch of a walk from A to B, v
// the vertex the stretch ends on (0 at B).
template <class F>
void HiddenLineEngine::walk_stretches(const Piece& pc, F fn) const {
  auto seg_args = [&](int sg, float x0, float y0, float x1, float y1, int v) {
    fn(x0, y0, x1, y1, arc_r[sg] * float(pc.d), arc_cx[sg], arc_cy[sg], is_arc(sg), v);
  };
  if (pc.mode == 0) { seg_args(pc.sigma, pc.ax, pc.ay, pc.bx, pc.by, 0); return; }
  if (pc.mode == 1) { fn(pc.ax, pc.ay, pc.bx, pc.by, 0.f, 0.f, 0.f, false, 0); return; }
  const int v1 = walk_verts_[1];
  seg_args(pc.sigma, pc.ax, pc.ay, seg_x[v1], seg_y[v1], v1);
  for (int i = 1; i < pc.nv; ++i) {
    const int a = walk_verts_[i], b = walk_verts_[i + 1];
    seg_args(pc.d > 0 ? a : b, seg_x[a], seg_y[a], seg_x[b], seg_y[b], b);
  }
  const int vl = walk_verts_[pc.nv];
  seg_args(pc.sigma2, seg_x[vl], seg_y[vl], pc.bx, pc.by, 0);
}

int HiddenLineEngine::write_result_contours_(const int& capacity, int& count, std::int16_t* kinds,
                                             float* x, float* y, int& status) {
  count = 0;
  Writer w{*this, capacity, count, kinds, x, y};
  for (int i = 1; i <= res_count && !w.full(); ++i) {
    int c = res_order[i];
    if (c > res_composed) {
      int o = res_end[c];
      int f = first_point(o), l = last_point(o);
      int closing_kind = seg_qkind[f];
      w.plain(12, seg_x[f], seg_y[f], false);
      for (int p = f + 1; p <= l; ++p)
        if (seg_qkind[p] != 0) w.plain(seg_qkind[p], seg_x[p], seg_y[p], false);
      w.plain(closing_kind == 0 ? 13 : closing_kind, seg_x[f], seg_y[f], false);
      continue;
    }
    int j0 = c == 1 ? 1 : res_end[c - 1] + 1;
    int e0 = res_piece[j0];
    const int start = count;
    w.plain(12, it[e0].x[1], it[e0].y[1], true);
    int side = 1;
    Piece pc;
    // The rules below leave out every vertex of a walk whose curve points all lie within
    // 25 units of its ends (two curve points 16 and 18 units inside a walk of 78 along a
    // flat arc): the walk is then written as a straight side between its switch points,
    // which misses the arcs by up to their whole bend (DejaVu Sans Mono uni272B: a
    // counter's side along a circle of radius 230, drawn 4 units inside it). In a whole
    // run such a walk gets one curve point where its arcs lie farthest from that side,
    // when that is more than two units (beyond the rounding and the unit by which the
    // curves' own placement may part from them). The points are put in once the contour
    // is known not to be written again along its arcs (below), which they would hide.
    struct Bend {
      int at;
      float x, y;
    };
    std::vector<Bend> bends;
    auto bend_of_straight_walk = [&](int at) {
      const float ux = pc.bx - pc.ax, uy = pc.by - pc.ay;
      const float L = std::sqrt(ux * ux + uy * uy);
      if (L < 1.f) return;
      float best = 2.f, fx = 0, fy = 0;
      auto consider = [&](float px, float py) {
        const float t = ((px - pc.ax) * ux + (py - pc.ay) * uy) / (L * L);
        if (t <= 0.f || t >= 1.f) return;
        const float off = std::fabs((px - pc.ax) * uy - (py - pc.ay) * ux) / L;
        if (off > best) { best = off; fx = px; fy = py; }
      };
      walk_stretches(pc, [&](float x0, float y0, float x1, float y1, float r, float, float,
                             bool arc, int v) {
        if (arc) {
          float mx, my;
          segment_mid_point_(x0, y0, x1, y1, r, 1, mx, my);
          consider(mx, my);
        }
        if (v > 0) consider(seg_x[v], seg_y[v]);
      });
      if (best > 2.f) bends.push_back({at, fx, fy});
    };
    auto put_in_bends = [&] {
      for (auto b = bends.rbegin(); b != bends.rend() && !w.full(); ++b) {
        if (count >= capacity) { w.status = 1; break; }
        for (int k = count; k > b->at; --k) {
          kinds[k] = kinds[k - 1];
          x[k] = x[k - 1];
          y[k] = y[k - 1];
        }
        ++count;
        kinds[b->at] = 14;
        x[b->at] = float(std::lround(b->x));
        y[b->at] = float(std::lround(b->y));
      }
    };
    for (int j = j0; j <= res_end[c] && !w.full(); ++j) {
      walk_piece(c, j, side, pc);
      side = 3 - side;
      if (std::abs(it[pc.e].type[pc.s]) != 30) w.checked(13, pc.ax, pc.ay);
      const int after_a = count;
      if (pc.mode == 0) {
        w.arc_fill(pc.ax, pc.ay, pc.bx, pc.by, pc.sigma, pc.d);
      } else if (pc.mode == 2) {
        const int nv = pc.nv, d = pc.d, cn = pc.cont;
        auto V = [&](int i2) { return walk_verts_[i2]; };
        auto kind = [&](int v) -> int& { return seg_qkind[v]; };
        auto is_ct = [&](int v) { return kind(v) == 13 || kind(v) == 15; };
        auto vx = [&](int v) { return seg_x[v]; };
        auto vy = [&](int v) { return seg_y[v]; };
        auto write_vertex = [&](int v) {
          if (kind(v) != 0) w.checked(kind(v), vx(v), vy(v));
        };
        int q1 = V(1), q2 = nv >= 2 ? V(2) : 0, q3 = nv >= 3 ? V(3) : 0;
        int z1 = V(nv), z2 = nv >= 2 ? V(nv - 1) : 0, z3 = nv >= 3 ? V(nv - 2) : 0;
        // Missing neighbours stand for the switch points, which are corners.
        auto ct_or_end = [&](int v) { return v == 0 || is_ct(v); };
        bool sig_arc = is_arc(pc.sigma), sig2_arc = is_arc(pc.sigma2);
        float DA = d2(pc.ax, pc.ay, vx(q1), vy(q1));
        float DB = d2(pc.bx, pc.by, vx(z1), vy(z1));
        bool done = false;
        bool once = true;  // walks that pass the end segment once
        if (once && kind(q1) != 13) {
          if (nv == 1 && !(DA > 625.f && DB > 625.f)) {
            if (DB > 625.f) {
              if (DB >= 2500.f && sig2_arc) w.arc_fill(vx(q1), vy(q1), pc.bx, pc.by, pc.sigma2, d);
              else w.checked(13, vx(q1), vy(q1));
            } else {
              if (DA >= 2500.f && sig_arc) w.arc_fill(pc.ax, pc.ay, vx(q1), vy(q1), pc.sigma, d);
              else w.checked(13, vx(q1), vy(q1));
            }
            done = true;
          } else if (nv == 2 && kind(q2) != 13 && !(kind(q1) == 15 && kind(q2) == 15) &&
                     DA <= 625.f && d2(pc.bx, pc.by, vx(q2), vy(q2)) <= 625.f) {
            int sg = d > 0 ? q1 : q2;
            if (is_arc(sg)) w.arc_fill(vx(q1), vy(q1), vx(q2), vy(q2), sg, d);
            else { w.checked(13, vx(q1), vy(q1)); w.checked(13, vx(q2), vy(q2)); }
            done = true;
          }
        }
        if (!done) {
          // Start side.
          bool q1_considered = kind(q1) != 0;
          auto rule_g = [&] { if (ct_or_end(q2)) kind(q1) = 13; };
          if (kind(q1) == 13 && !sig_arc) {
            write_vertex(q1);
          } else if (DA >= 10000.f) {
            if (!sig_arc && kind(q1) == 15) {
              rule_g();
              write_vertex(q1);
            } else {
              float px, py;
              if (!sig_arc) { px = (pc.ax + vx(q1)) / 2; py = (pc.ay + vy(q1)) / 2; }
              else {
                float r = arc_r[pc.sigma] * float(d);
                arc_point_at_chord_(pc.ax, pc.ay, r, arc_cx[pc.sigma], arc_cy[pc.sigma], 50.f, px, py);
              }
              w.plain(14, px, py, true);
              write_vertex(q1);
            }
          } else if (kind(q1) == 13) {
            write_vertex(q1);
          } else if (sig_arc && kind(q1) == 15) {
            rule_g();
            write_vertex(q1);
          } else if (DA < 625.f) {
            if (q2 != 0 && ct_or_end(q2) && kind(q1) == 15) {
              rule_g();
              write_vertex(q1);
            } else if (q2 != 0) {
              if (d2(vx(q1), vy(q1), vx(q2), vy(q2)) > 10000.f) {
                int sg = d > 0 ? q1 : q2;
                float px, py;
                if (is_arc(sg)) {
                  float r = arc_r[sg] * float(d);
                  arc_point_at_chord_(vx(q1), vy(q1), r, arc_cx[sg], arc_cy[sg], 50.f, px, py);
                } else {
                  px = (vx(q1) + vx(q2)) / 2;
                  py = (vy(q1) + vy(q2)) / 2;
                }
                w.plain(14, px, py, true);
              } else if (kind(q2) == 0 && q3 != 0 && d2(vx(q2), vy(q2), vx(q3), vy(q3)) >= 625.f) {
                kind(q2) = 14;
              }
            }
          } else {
            if (kind(q1) == 15) {
              rule_g();
            } else if (kind(q1) == 0 && q2 != 0 && d2(vx(q1), vy(q1), vx(q2), vy(q2)) >= 625.f) {
              kind(q1) = 14;
            }
            write_vertex(q1);
          }
          // Middle.
          for (int k = 2; k < nv; ++k) {
            int v = V(k);
            if (kind(v) != 0) w.plain(kind(v), vx(v), vy(v), true);
          }
          // End side.
          if (nv >= 1) {
            bool skip_z1 = nv == 1 && q1_considered;
            auto write_z1 = [&] {
              if (!skip_z1 && kind(z1) != 0) w.plain(kind(z1), vx(z1), vy(z1), true);
            };
            auto rule_k = [&] { if (ct_or_end(z2)) kind(z1) = 13; };
            if (kind(z1) == 13 && !sig2_arc) {
              write_z1();
            } else if (DB >= 10000.f) {
              if (!sig2_arc && kind(z1) == 15) {
                rule_k();
                write_z1();
              } else {
                write_z1();
                float px, py;
                if (!sig2_arc) { px = (pc.bx + vx(z1)) / 2; py = (pc.by + vy(z1)) / 2; }
                else {
                  float r = -arc_r[pc.sigma2] * float(d);
                  arc_point_at_chord_(pc.bx, pc.by, r, arc_cx[pc.sigma2], arc_cy[pc.sigma2], 50.f, px, py);
                }
                w.plain(14, px, py, true);
              }
            } else if (kind(z1) == 13) {
              write_z1();
            } else if (sig2_arc && kind(z1) == 15) {
              rule_k();
              write_z1();
            } else if (DB < 625.f) {
              if (z2 != 0 && ct_or_end(z2) && kind(z1) == 15) {
                rule_k();
                write_z1();
              } else if (z2 != 0) {
                if (d2(vx(z1), vy(z1), vx(z2), vy(z2)) > 10000.f) {
                  int sg = d > 0 ? z2 : z1;
                  float px, py;
                  if (is_arc(sg)) {
                    float r = -arc_r[sg] * float(d);
                    arc_point_at_chord_(vx(z1), vy(z1), r, arc_cx[sg], arc_cy[sg], 50.f, px, py);
                  } else {
                    px = (vx(z1) + vx(z2)) / 2;
                    py = (vy(z1) + vy(z2)) / 2;
                  }
                  w.plain(14, px, py, false);
                } else if (kind(z2) == 0 && z3 != 0 &&
                           d2(vx(z2), vy(z2), vx(z3), vy(z3)) >= 625.f) {
                  w.plain(14, vx(z2), vy(z2), false);
                }
              }
            } else {
              if (kind(z1) == 15) {
                rule_k();
              } else if (kind(z1) == 0 && z2 != 0 && d2(vx(z1), vy(z1), vx(z2), vy(z2)) >= 625.f) {
                kind(z1) = 14;
              }
              write_z1();
            }
          }
        }
        (void)cn;
      }
      if (write_fine && pc.mode == 2 && count == after_a) bend_of_straight_walk(count);
      w.checked(13, pc.bx, pc.by);
    }
    // A composed contour closes with a corner at its start.
    auto close = [&] {
      if (!w.full() && count > 0) {
        int first = count;
        while (first > 1 && kinds[first - 1] != 12) --first;
        if (kinds[count - 1] == 12 || x[count - 1] != x[first - 1] ||
            y[count - 1] != y[first - 1])
          w.plain(13, x[first - 1], y[first - 1], false);
      }
    };
    close();
    if (w.full()) break;
    // The points above leave out the arcs of walks shorter than the distances they go
    // by (25 to 100 units). In a whole run, a contour under 50 units across, or one
    // whose points lose a quarter of its area (a narrow counter between two arcs that
    // cross twice comes out as a line), is written again with the operand points it
    // passes and curve points on the arcs between them and the crossings.
    // So does a narrow one (under 10 units wide on the mean, its area over half its
    // length) with a side that the walks bend written as a straight line (both its ends
    // corners) missing the middle of one of its arcs by more than the rounding and a
    // tenth of its mean width: a narrow counter between a long flat arc and a crossing
    // would lose that much of its width.
    if (!write_fine) continue;
    const bool small = res_xmax[c] - res_xmin[c] < 50.f && res_ymax[c] - res_ymin[c] < 50.f;
    if (!small) {
      double true2 = 0, length = 0;
      side = 1;
      for (int j = j0; j <= res_end[c]; ++j) {
        walk_piece(c, j, side, pc);
        side = 3 - side;
        walk_stretches(pc, [&](float x0, float y0, float x1, float y1, float r, float cx,
                               float cy, bool arc, int) {
          true2 += stretch_area2(x0, y0, x1, y1, r, cx, cy, arc);
          length += std::sqrt(double(d2(x0, y0, x1, y1)));
        });
      }
      const double got2 = written_area2(x, y, start, count - 1);
      bool again = std::fabs(got2) < 0.75 * std::fabs(true2);
      const double width = length > 0 ? std::fabs(true2) / length : 0;
      const float miss = std::max(0.75f, float(0.1 * width));
      side = 1;
      for (int j = j0; j <= res_end[c] && !again && width < 10; ++j) {
        walk_piece(c, j, side, pc);
        side = 3 - side;
        walk_stretches(pc, [&](float x0, float y0, float x1, float y1, float r, float,
                               float, bool arc, int) {
          if (again || !arc) return;
          const float ch2 = d2(x0, y0, x1, y1), R = std::fabs(r);
          if (R - std::sqrt(std::max(0.f, R * R - ch2 / 4.f)) < 0.05f) return;
          float mx, my;
          segment_mid_point_(x0, y0, x1, y1, r, 1, mx, my);
          again = flattened_at(x, y, kinds, start, count - 1, mx, my, miss);
        });
      }
      if (!again) {
        put_in_bends();
        continue;
      }
    }
    count = start;
    w.lrx = w.lry = 0x7fffffff;
    w.plain(12, it[e0].x[1], it[e0].y[1], true);
    side = 1;
    for (int j = j0; j <= res_end[c] && !w.full(); ++j) {
      walk_piece(c, j, side, pc);
      side = 3 - side;
      if (std::abs(it[pc.e].type[pc.s]) != 30) w.checked(13, pc.ax, pc.ay);
      // A curve point closer than 3 units to the point before it or to the walk's end
      // would bend the curve through it sharply: such points are left out.
      auto curve_point = [&](float px, float py) {
        if (count > 0 && d2(px, py, x[count - 1], y[count - 1]) < 9.f) return;
        if (d2(px, py, pc.bx, pc.by) < 9.f) return;
        w.checked(14, px, py);
      };
      // The operand's own points carry its curves between them (biarc junctions are not
      // written); an arc that ends at A, at B or at a junction gets a curve point in its
      // middle.
      int prev_v = 0;
      walk_stretches(pc, [&](float x0, float y0, float x1, float y1, float r, float acx,
                             float acy, bool arc, int v) {
        const bool own_ends = prev_v > 0 && v > 0 && seg_qkind[prev_v] != 0 &&
                              seg_qkind[v] != 0;
        prev_v = v;
        if (arc && !own_ends) {
          const float ch2 = d2(x0, y0, x1, y1), R = std::fabs(r);
          const float sag = R - std::sqrt(std::max(0.f, R * R - ch2 / 4.f));
          if (sag >= 1.f) {
            // An arc bent by a unit or more gets curve points at its quarters: through its
            // middle alone the curve, its tangents solved from the points about it, swings
            // off the arc by a unit or more (a narrow counter's side then misses its width).
            const double ux = double(x0) - acx, uy = double(y0) - acy, vx = double(x1) - acx,
                         vy = double(y1) - acy;
            double th = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
            if (r > 0 && th < 0) th += 2 * M_PI;
            if (r <= 0 && th > 0) th -= 2 * M_PI;
            for (int q = 1; q <= 3; ++q) {
              const double a = th * q / 4;
              curve_point(float(acx + ux * std::cos(a) - uy * std::sin(a)),
                          float(acy + ux * std::sin(a) + uy * std::cos(a)));
            }
          } else if (sag >= 0.25f) {
            float mx, my;
            segment_mid_point_(x0, y0, x1, y1, r, 1, mx, my);
            curve_point(mx, my);
          }
        }
        if (v <= 0) return;
        const int k = seg_qkind[v];
        if (k == 14) curve_point(seg_x[v], seg_y[v]);
        else if (k != 0) w.checked(k, seg_x[v], seg_y[v]);
      });
      w.checked(13, pc.bx, pc.by);
    }
    close();
  }
  status = w.status;
  return 0;
}

int drop_collinear_points_(int& n, std::int16_t* kinds, float* x, float* y) {
  auto K = [&](int i) -> std::int16_t& { return kinds[i - 1]; };
  auto X = [&](int i) -> float& { return x[i - 1]; };
  auto Y = [&](int i) -> float& { return y[i - 1]; };
  auto remove = [&](int i) {
    for (int k = i; k < n; ++k) { K(k) = K(k + 1); X(k) = X(k + 1); Y(k) = Y(k + 1); }
    --n;
  };
  // Distance of P(i) from the line through P(j) and P(h) within the segment.
  auto on_segment = [&](int i, int j, int h) {
    float ux = X(h) - X(j), uy = Y(h) - Y(j), L2 = ux * ux + uy * uy;
    if (L2 < 1e-6f) return false;
    float L = std::sqrt(L2);
    ux /= L; uy /= L;
    float px = X(i) - X(j), py = Y(i) - Y(j);
    float dist = std::fabs(px * uy - py * ux), proj = px * ux + py * uy;
    return dist <= 0.2f && proj >= 0.f && proj <= L;
  };
  int i = 1;
  while (i < n) {
    int j = i + 1;
    int ki = K(i), kj = K(j);
    if (ki == 14 || !(kj == 13 || kj == 15)) { ++i; continue; }
    if (ki == 13 || ki == 15) {
      int h = i - 1;
      if (h < 1 || K(h) == 14) { ++i; continue; }
      if (on_segment(i, j, h)) { remove(i); continue; }
      ++i;
      continue;
    }
    if (ki == 12) {
      int m = j;
      while (m < n && K(m + 1) != 12) ++m;
      if (K(m) != 13) { ++i; continue; }
      int k = m - 1;
      if (!(k > j && (K(k) == 13 || K(k) == 15))) { ++i; continue; }
      if (!on_segment(i, j, k)) { ++i; continue; }
      if (kj == 13) {
        remove(i);
        K(i) = 12;  // former point j is the new start
        // the closing point (now at m - 1) follows the new start
        X(m - 1) = X(i);
        Y(m - 1) = Y(i);
        K(m - 1) = 13;
      } else {
        X(i) = X(k);
        Y(i) = Y(k);
        remove(m);
      }
      continue;
    }
    ++i;
  }
  return 0;
}

void orient_result_by_nesting_(const int& n, std::int16_t* kinds, float* x, float* y) {
  struct Range {
    int first, last;
    double area;
    float x0, x1, y0, y1;
  };
  std::vector<Range> rs;
  for (int i = 1; i <= n;) {
    int e = i + 1;
    while (e <= n && kinds[e - 1] != 12) ++e;
    Range r{i, e - 1, 0, 1e30f, -1e30f, 1e30f, -1e30f};
    for (int j = i; j < e - 1; ++j)
      r.area += double(x[j - 1]) * y[j] - double(x[j]) * y[j - 1];
    for (int j = i; j < e; ++j) {
      r.x0 = std::min(r.x0, x[j - 1]);
      r.x1 = std::max(r.x1, x[j - 1]);
      r.y0 = std::min(r.y0, y[j - 1]);
      r.y1 = std::max(r.y1, y[j - 1]);
    }
    if (r.last - r.first >= 3) rs.push_back(r);
    i = e;
  }
  // Ray-crossing parity of (px, py) against the polygon of r.
  auto inside = [&](const Range& r, float px, float py) {
    bool in = false;
    for (int j = r.first; j < r.last; ++j) {
      const float ax = x[j - 1], ay = y[j - 1], bx = x[j], by = y[j];
      if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay)) in = !in;
    }
    return in;
  };
  for (const Range& c : rs) {
    int depth = 0;
    const int points = c.last - c.first;
    const int step = std::max(1, points / 9);
    for (const Range& e : rs) {
      if (&e == &c || e.x0 > c.x0 || e.x1 < c.x1 || e.y0 > c.y0 || e.y1 < c.y1) continue;
      int in = 0, tested = 0;
      for (int j = c.first; j < c.last; j += step, ++tested)
        in += inside(e, x[j - 1], y[j - 1]) ? 1 : 0;
      if (2 * in > tested) ++depth;
    }
    const bool ccw = c.area > 0;
    if (c.area != 0 && ccw != (depth % 2 == 0))
      reverse_point_range_(c.first, c.last, kinds, x, y);
  }
}

}  // namespace corvex_hl
