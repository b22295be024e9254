// Contour boxes, signed areas, nesting and the point test of the hidden-line engine.
#include <algorithm>
#include <cmath>

#include "hidden_line_engine.h"

namespace corvex_hl {

// The middle of a stretch is the chord's middle, moved for an arc by the arc's rise over the
// chord. A positive r runs counterclockwise and bulges to the right of the direction of travel.
// With r = 5 from (0,0) to (6,0) the rise is 5 - 8/2 = 1, which gives (3,-1); r = -5 gives (3,1).
int segment_mid_point_(const float& x0, const float& y0, const float& x1, const float& y1,
                       const float& r, const int& kind, float& xm, float& ym) {
  xm = (x0 + x1) / 2.f;
  ym = (y0 + y1) / 2.f;
  if (kind == 1 || kind == 11) {
    float dx = x1 - x0, dy = y1 - y0, c2 = dx * dx + dy * dy;
    if (c2 >= 1e-7f) {
      float c = std::sqrt(c2), ux = dx / c, uy = dy / c;
      // Rounding can make the chord slightly longer than the diameter; the clamp to zero then
      // yields a half circle instead of a NaN.
      float s = std::fabs(r) - std::sqrt(std::max(0.f, 4.f * r * r - c2)) / 2.f;
      if (r < 0.f) s = -s;
      xm += s * uy;
      ym -= s * ux;
    }
  }
  return 0;
}

// Turns (x0,y0) about the centre, in the sense of r's sign, until it lies at the straight distance
// d from its start. d must not exceed 2|r|. With r = 5, d = 6 and the start (5,0) about the
// origin, b = 0.6, ct = 0.28 and s = 0.96, so the result is (1.4,4.8).
int arc_point_at_chord_(const float& x0, const float& y0, const float& r, const float& cx,
                        const float& cy, const float& d, float& xo, float& yo) {
  float R = std::fabs(r);
  float b = R > 0.f ? d / (2.f * R) : 0.f;
  float ct = 1.f - 2.f * b * b;
  float q = 4.f * (b * b - b * b * b * b);
  float s = q < 1e-36f ? 0.f : std::sqrt(q);
  if (r < 0.f) s = -s;
  xo = cx + ct * (x0 - cx) - s * (y0 - cy);
  yo = cy + ct * (y0 - cy) + s * (x0 - cx);
  return 0;
}

// Operand 1 has to be finished, margin included, before operand 2 starts, because operand 2's
// segments are marked against operand 1's box. Contours of operand 2 are numbered on from
// op_last[1].
int HiddenLineEngine::contour_boxes_() {
  for (int op = 1; op <= 2; ++op) {
    int c0 = op == 1 ? 1 : op_last[1] + 1, c1 = op_last[op];
    op_xmin[op] = op_ymin[op] = 1e20f;
    op_xmax[op] = op_ymax[op] = -1e20f;
    for (int k = c0; k <= c1; ++k) {
      float b[4] = {1e20f, -1e20f, 1e20f, -1e20f};
      for (int i = first_point(k); i <= last_point(k); ++i) {
        // Takes off the mark of an earlier call, so the addition of 10 below cannot pile up. An
        // arc of kind 1 reads 11 when its box meets operand 1's, which is why both values count as
        // arcs in segment_mid_point_.
        if (op == 2) seg_kind[i] %= 10;
        float sb[4];
        segment_box(i, k, !is_arc(i), sb);
        b[0] = std::min(b[0], sb[0]);
        b[1] = std::max(b[1], sb[1]);
        b[2] = std::min(b[2], sb[2]);
        b[3] = std::max(b[3], sb[3]);
        if (op == 2 && op_empty != 1 && op_last[1] > 0) {
          if (sb[0] <= op_xmax[1] && op_xmin[1] <= sb[1] && sb[2] <= op_ymax[1] &&
              op_ymin[1] <= sb[3])
            seg_kind[i] += 10;
        }
      }
      cont_xmin[k] = b[0]; cont_xmax[k] = b[1]; cont_ymin[k] = b[2]; cont_ymax[k] = b[3];
      op_xmin[op] = std::min(op_xmin[op], b[0]);
      op_xmax[op] = std::max(op_xmax[op], b[1]);
      op_ymin[op] = std::min(op_ymin[op], b[2]);
      op_ymax[op] = std::max(op_ymax[op], b[3]);
    }
    // An operand without contours keeps its inverted box: one unit is lost in the rounding of
    // 1e20, so nothing can meet it.
    op_xmin[op] -= 1.f; op_xmax[op] += 1.f; op_ymin[op] -= 1.f; op_ymax[op] += 1.f;
  }
  return 0;
}

// The stored value is twice the signed area, positive for counterclockwise contours; it serves for
// comparing sizes and senses. It needs the boxes from contour_boxes_, whose centre is the origin
// of the products and keeps them small.
int HiddenLineEngine::contour_areas_() {
  for (int k = 1; k <= op_last[2]; ++k) {
    double mx = (double(cont_xmin[k]) + cont_xmax[k]) / 2, my = (double(cont_ymin[k]) + cont_ymax[k]) / 2;
    double sum = 0;
    // Starting from the last point brings in the closing segment. Each segment's arc data sit at
    // its start point, here prev.
    int prev = last_point(k);
    for (int cur = first_point(k); cur <= last_point(k); ++cur) {
      double ax = seg_x[prev] - mx, ay = seg_y[prev] - my, bx = seg_x[cur] - mx, by = seg_y[cur] - my;
      sum += ax * by - ay * bx;
      if (is_arc(prev)) {
        double r = arc_r[prev];
        double ux = seg_x[prev] - arc_cx[prev], uy = seg_y[prev] - arc_cy[prev];
        double vx = seg_x[cur] - arc_cx[prev], vy = seg_y[cur] - arc_cy[prev];
        double c = ux * vy - uy * vx, dt = ux * vx + uy * vy;
        // Turning angle of the arc in its own direction (also right beyond a half turn).
        double th = std::atan2(c, dt);
        // atan2 yields at most a half turn either way. A counterclockwise three-quarter turn comes
        // out as -90 degrees and becomes 270 here.
        if (r > 0 && th < 0) th += 2 * M_PI;
        if (r <= 0 && th > 0) th -= 2 * M_PI;
        // Adds twice the area between arc and chord: sector minus triangle. A counterclockwise
        // quarter circle of radius 2 adds 4 * pi/2 - 4, about 2.28.
        sum += r * r * th - c;
      }
      prev = cur;
    }
    cont_area[k] = float(sum);
  }
  return 0;
}

// Lists for each contour the contours of the same operand that enclose it, then derives parent,
// sense and class from their number. Boxes must be up to date. Status 1 means that no deciding
// point was found or that the list of enclosing contours is full.
int HiddenLineEngine::contour_nesting_(int& status) {
  status = 0;
  // Contours count from 1, so slot 0 of cont_sense is free to carry the divisor that the entry
  // points set.
  const int D = std::max(1, cont_sense[0]);
  for (int op = 1; op <= 2; ++op) {
    int c0 = op == 1 ? 1 : op_last[1] + 1, c1 = op_last[op];
    for (int q = c0; q <= c1; ++q) {
      cont_depth[q] = 0;
      cont_parent[q] = 0;
      int l = last_point(q), m = l - 1 >= first_point(q) ? l - 1 : l;
      float tx, ty;
      segment_mid_point_(seg_x[m], seg_y[m], seg_x[l], seg_y[l], arc_r[m], seg_kind[m], tx, ty);
      for (int p = c0; p <= c1; ++p) {
        if (p == q) continue;
        if (!(cont_xmax[p] >= cont_xmax[q] - 1.f && cont_xmin[p] <= cont_xmin[q] + 1.f &&
              cont_ymax[p] >= cont_ymax[q] - 1.f && cont_ymin[p] <= cont_ymin[q] + 1.f))
          continue;
        int r;
        point_against_contour_(tx, ty, p, r);
        // The test point lies on p's outline and decides nothing; the points of q are tried until
        // one is clearly inside or outside.
        if (r == 0) {
          for (int i = first_point(q); i <= last_point(q) && r == 0; ++i)
            point_against_contour_(seg_x[i], seg_y[i], p, r);
        }
        // All of q's points lie on p's outline too. The longest stretch is halved towards its
        // start until a middle point leaves the outline; halves shorter than one unit end the
        // search with a failure.
        if (r == 0) {
          int best = first_point(q);
          float bl = -1.f;
          for (int i = first_point(q); i <= last_point(q); ++i) {
            int j = next_point(i, q);
            float dx = seg_x[j] - seg_x[i], dy = seg_y[j] - seg_y[i], len = dx * dx + dy * dy;
            if (len >= bl) { bl = len; best = i; }
          }
          int j = next_point(best, q);
          float ax = seg_x[best], ay = seg_y[best], bx = seg_x[j], by = seg_y[j];
          for (;;) {
            float mx, my;
            segment_mid_point_(ax, ay, bx, by, arc_r[best], seg_kind[best], mx, my);
            if (std::hypot(bx - mx, by - my) < 1.f) {
              status = 1;
              return 0;
            }
            point_against_contour_(mx, my, p, r);
            if (r != 0) break;
            bx = mx;
            by = my;
          }
        }
        if (r != 1) {
          if (cont_depth[q] >= kEnclCap) {
            status = 1;
            return 0;
          }
          cont_depth[q] += 1;
          encl(cont_depth[q], q) = p;
        }
      }
    }
    // A second pass, since the choice of a parent compares depths that must be final for the whole
    // operand.
    for (int q = c0; q <= c1; ++q) {
      for (int j = 1; j <= cont_depth[q]; ++j) {
        int p = encl(j, q);
        // Of the enclosing contours the innermost is just one level up. For a contour of depth 2
        // inside rings of depth 0 and 1, the ring of depth 1 is taken.
        if (cont_depth[p] >= cont_depth[q] - 1) {
          cont_parent[q] = p;
          break;
        }
      }
      int dep = cont_depth[q];
      // With D = 1 the sense alternates at every depth and the class is 1 throughout. With D = 2
      // the depths 0 to 3 get senses 1, 1, -1, -1 and classes 1, 2, 1, 2.
      cont_sense[q] = (dep / D) % 2 == 1 ? -1 : 1;
      int cls = (dep + 1) % D;
      cont_class[q] = cls == 0 ? D : cls;
    }
  }
  return 0;
}

namespace {

// The on-arc table: P within 0.05 of the circle of an arc whose end V lies in the strip and
// whose other end W lies outside; cw is the sense in which the arc runs away from V.
bool on_arc_zero(float px, float py, float cx, float cy, bool cw, float vy, float wx) {
  constexpr float h = 0.05f;
  // P is on the right-hand part of the circle, where a clockwise arc runs down from V. It passes P
  // only if P is not above V, and either W lies to the left, so that the arc goes on round the
  // bottom, or P is in the upper half, before the arc swings out to the right.
  if (cx <= px - h) {
    if (cw) return py <= vy && (wx < px || py >= cy);
    return py >= vy && (wx < px || py <= cy);
  }
  if (cx >= px + h) {
    if (cw) return py >= vy && (wx > px || py <= cy);
    return py <= vy && (wx > px || py >= cy);
  }
  return false;
}

}  // namespace

// Counts the crossings of contour k with the vertical ray going up from P; an odd count gives -1
// (inside), an even one 1 (outside), and 0 means on the outline within h. Points within h of the
// ray's line form a strip, so that vertices on the ray are not counted twice or missed.
int HiddenLineEngine::point_against_contour_(const float& px, const float& py, const int& k,
                                             int& result) const {
  constexpr float h = 0.05f;
  auto side = [&](float x) { return x < px - h ? 1 : (x > px + h ? 2 : 0); };
  auto in_band = [&](float y) { return py - h < y && y < py + h; };
  auto between = [&](float y0, float y1) {
    return std::min(y0, y1) <= py && py <= std::max(y0, y1);
  };
  auto perp_close = [&](float x0, float y0, float x1, float y1) {
    float dx = x1 - x0, dy = y1 - y0, L = std::sqrt(dx * dx + dy * dy);
    if (L <= 0.f) return std::hypot(px - x0, py - y0) < h;
    return std::fabs((px - x0) * dy - (py - y0) * dx) / L < h;
  };
  auto height_at = [&](float x0, float y0, float x1, float y1) {
    if (x1 == x0) return std::max(y0, y1);
    return y0 + (y1 - y0) * (px - x0) / (x1 - x0);
  };
  const int f = first_point(k), l = last_point(k);
  int start = 0;
  // The walk has to start at a point outside the strip, as only there the side is known. If there
  // is none, the contour reads as touching P.
  if (side(seg_x[l]) != 0) start = l;
  else {
    for (int i = f; i <= l; ++i)
      if (side(seg_x[i]) != 0) { start = i; break; }
  }
  if (start == 0) {
    result = 0;
    return 0;
  }
  // States: 1 left of the strip, 2 right of it, 3 in the strip after coming from the left, 4 in it
  // after coming from the right.
  int state = side(seg_x[start]);
  int count = 0;
  int i = start;
  const int n = l - f + 1;
  for (int step = 0; step < n; ++step) {
    int j = next_point(i, k);
    float x0 = seg_x[i], y0 = seg_y[i], x1 = seg_x[j], y1 = seg_y[j];
    int s0 = side(x0), s1 = side(x1);
    bool arc = is_arc(i);
    float cx = arc_cx[i], cy = arc_cy[i], R = std::fabs(arc_r[i]);
    bool cw = arc_r[i] <= 0.f;
    float d = std::hypot(px - cx, py - cy);
    bool down = !(y1 > y0);
    int new_state = s1 != 0 ? s1 : (s0 == 1 ? 3 : (s0 == 2 ? 4 : state));
    int entered = state == 3 ? 1 : (state == 4 ? 2 : 0);  // side entered from
    if (s0 != 0 && s1 != 0 && s0 == s1) {
      if (arc) {
        bool bulges = s0 == 1 ? ((cw && down) || (!cw && !down)) : ((!cw && down) || (cw && !down));
        float lo = std::min(y0, y1), hi = std::max(y0, y1);
        bool reach = s0 == 1 ? cx + R >= px - h : cx - R <= px + h;
        if (bulges && lo <= cy && cy <= hi && reach && lo <= py + h && hi >= py - h) {
          // Both ends are on one side, but the arc crosses the ray's line twice. Only when P is
          // within the circle does one crossing lie above P and the other below; otherwise the
          // parity stays the same.
          if (d <= R - h) ++count;
          else if (d <= R + h) { result = 0; return 0; }
        }
      }
    } else if (s0 != 0 && s1 != 0) {
      bool l2r = s0 == 1;
      if (!arc) {
        if (y0 < py - h && y1 < py - h) {
        } else if (y0 >= py + h && y1 >= py + h) {
          ++count;
        } else {
          if (perp_close(x0, y0, x1, y1)) { result = 0; return 0; }
          if (py < height_at(x0, y0, x1, y1)) ++count;
        }
      } else {
        if (cy + R < py - h) {
        } else if (cy - R >= py + h) {
          ++count;
        } else if (d < 1.f || d < R - h) {
          // P is well within the circle, so the arc passes above it only when it runs over the
          // top: left to right clockwise, or right to left counterclockwise.
          if ((l2r && cw) || (!l2r && !cw)) ++count;
        } else if (d >= R + h) {
          // Outside the circle the arc and its chord pass P on the same side, so the chord's
          // height is enough.
          if (py < height_at(x0, y0, x1, y1)) ++count;
        } else {
          // P is on the circle, but perhaps not on this arc. In the lower half an arc along the
          // bottom touches P, while one over the top is a crossing above it; in the upper half the
          // bottom arc adds nothing.
          if (py <= cy) {
            if ((l2r && !cw) || (!l2r && cw)) { result = 0; return 0; }
            ++count;
          } else {
            if ((l2r && cw) || (!l2r && !cw)) { result = 0; return 0; }
          }
        }
      }
    } else if (s0 != 0 && s1 == 0) {
      if (in_band(y1)) { result = 0; return 0; }
      if (!arc) {
        if (between(y0, y1) && perp_close(x0, y0, x1, y1)) { result = 0; return 0; }
      } else if (d >= 1.f) {
        if (R - h <= d && d <= R + h) {
          // The arc is followed backwards from its end in the strip, hence the reversed sense.
          if (on_arc_zero(px, py, cx, cy, !cw, y1, x0)) { result = 0; return 0; }
        } else if (d < R - h && between(y0, y1)) {
          bool from_left = s0 == 1;
          if ((down && ((from_left && cw) || (!from_left && !cw))) ||
              (!down && ((from_left && !cw) || (!from_left && cw)))) {
            ++count;
            new_state = new_state == 3 ? 4 : 3;
          }
        }
      }
    } else if (s0 == 0 && s1 == 0) {
      if (in_band(y1)) { result = 0; return 0; }
      if (!arc) {
        if ((y0 < py && y1 > py - h) || (y0 > py && y1 < py + h)) { result = 0; return 0; }
      } else if (between(y0, y1)) {
        if (d > R - h) { result = 0; return 0; }
        int bulge = ((down && !cw) || (!down && cw)) ? 1 : 2;
        // The arc swings out on the side opposite to the one the path came from, so it changes
        // sides within the strip. The change counts if it happens at the upper end, above P, and
        // the state then names the new side.
        if (entered != 0 && bulge != entered) {
          new_state = bulge == 1 ? 3 : 4;
          if (py < y0) ++count;
        }
      }
    } else {  // leaving the strip
      // A visit to the strip is a crossing only if the path leaves on the other side, above P.
      // With P at (0,0), coming from the left to (0,5) and leaving to the right counts one;
      // turning back to the left counts none.
      bool ordinary = entered != 0 && s1 != entered && py < y0;
      if (!arc) {
        if (between(y0, y1) && perp_close(x0, y0, x1, y1)) { result = 0; return 0; }
        if (ordinary) ++count;
      } else if (d < 1.f) {
        if (ordinary) ++count;
      } else if (R - h <= d && d <= R + h) {
        if (on_arc_zero(px, py, cx, cy, cw, y0, x1)) { result = 0; return 0; }
        if (ordinary) ++count;
      } else if (d < R - h && between(y0, y1) &&
                 ((down && ((s1 == 2 && !cw) || (s1 == 1 && cw))) ||
                  (!down && ((s1 == 2 && cw) || (s1 == 1 && !cw))))) {
        // This arc first leaves the strip on the other side and goes round P to reach s1, which
        // adds one crossing above P to the ordinary count or takes one away; either way the parity
        // flips.
        if (!ordinary) ++count;  // the reverse of the ordinary count
      } else if (ordinary) {
        ++count;
      }
    }
    state = new_state;
    i = j;
  }
  result = count % 2 == 1 ? -1 : 1;
  return 0;
}

}  // namespace corvex_hl
