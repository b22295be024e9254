// Loading of hidden-line operands: QK contours become closed chains of straight segments
// and circular arcs (every curve section a biarc).
#include <algorithm>
#include <cmath>

#include "char_geometry.h"
#include "hidden_line_engine.h"

namespace corvex_hl {





namespace {

// Turns contours of numbered points with kind codes into the engine's segment arrays, where a
// segment is stored by its start point and ends at the next one. load_operand_ goes through
// load_contours_common, which splits the points at kind 12, has tangents computed for runs of kind
// 14 and passes these to curve_run_to_biarcs_; store_point appends the results. Tangents come from
// the section routines or from a spline, and reach the biarc step in t1 and t2 either way. Operand
// 1 must be loaded first, because loading it clears the counts that both operands share.
struct Chord {
  float L = 0.f, ux = 1.f, uy = 0.f;
  float cA = 0.f, cB = 0.f, dA = 0.f, dB = 0.f;
  int sense = 0;
};

void side_test(Chord& c, float t0x, float t0y, float t1x, float t1y) {
  float s0 = 0.f, s1 = 0.f, c0 = 0.f, c1 = 0.f;
  int bend = 0;
  tangent_side_test_(c.ux, c.uy, t0x, t0y, t1x, t1y, s0, s1, c0, c1, bend);
  c.sense = bend;
  c.cA = s0; c.cB = s1; c.dA = c0; c.dB = c1;
}

Chord make_chord(float x0, float y0, float x1, float y1, float t0x, float t0y, float t1x,
                 float t1y) {
  Chord c;
  vekto_(x0, y0, x1, y1, c.L, c.ux, c.uy);
  side_test(c, t0x, t0y, t1x, t1y);
  return c;
}

}  // namespace

bool HiddenLineEngine::store_point(int& stored, float x, float y, int kind, int qkind, float cx,
                                   float cy, float r) {
  // Room is secured before the count moves, so a failure leaves the stored segments as they were.
  // Slot 0 is skipped because the count is raised before the write.
  if (!ensure_seg_room(stored + 1)) return false;
  ++stored;
  seg_x[stored] = x;
  seg_y[stored] = y;
  seg_kind[stored] = kind;
  seg_qkind[stored] = qkind;
  arc_cx[stored] = cx;
  arc_cy[stored] = cy;
  arc_r[stored] = r;
  return true;
}

int HiddenLineEngine::curve_run_to_biarcs_(const int& a, const int& b, const std::int16_t* kinds,
                                           const float* x, const float* y, const float* t1,
                                           const float* t2, int& stored, int& status) {
  status = 0;
  auto X = [&](int i) { return x[i - 1]; };
  auto Y = [&](int i) { return y[i - 1]; };
  auto Kd = [&](int i) { return int(kinds[i - 1]); };
  // A single chord has no inner point to shape a curve, so it is stored as a straight segment. The
  // end point b is left out, as the next section stores it as its own start.
  if (b - a < 2) {
    if (!store_point(stored, X(a), Y(a), 0, Kd(a), 0.f, 0.f, 0.f)) status = 1;
    return 0;
  }
  float T0x = t1[a - 1], T0y = t2[a - 1], T1x = t1[a], T1y = t2[a];
  Chord cur = make_chord(X(a), Y(a), X(a + 1), Y(a + 1), T0x, T0y, T1x, T1y);
  // Each pass handles the chord from i - 1 to i with the following chord at hand, because the
  // tangent at their common point may still change and both must then be tested again.
  for (int i = a + 1; i <= b; ++i) {
    Chord nxt;
    float N0x = T1x, N0y = T1y, N1x = 0.f, N1y = 0.f;
    if (i < b) {
      N1x = t1[i];
      N1y = t2[i];
      nxt = make_chord(X(i), Y(i), X(i + 1), Y(i + 1), N0x, N0y, N1x, N1y);
    }
    bool straight = cur.sense == 0;
    if (!straight) {
      bool changed = false;
      if (i < b) {
        if (nxt.sense == 0) {
          // The next chord is straight, so the curve must run into it along its direction. The
          // tangents of that chord are set to match.
          T1x = N0x = N1x = nxt.ux;
          T1y = N0y = N1y = nxt.uy;
          // Neighbours that bend the same way may have their common tangent balanced. At a change
          // of bend it stays as it is.
          changed = true;
        } else if ((nxt.sense > 0) == (cur.sense > 0)) {
          int done = 0;
          float tx = T1x, ty = T1y;
          balance_tangent_(cur.sense, cur.cA, cur.cB, nxt.cA, nxt.cB, tx, ty, done);
          if (done) {
            T1x = N0x = tx;
            T1y = N0y = ty;
            side_test(nxt, N0x, N0y, N1x, N1y);
            changed = true;
          }
        }
      }
      if (changed) {
        side_test(cur, T0x, T0y, T1x, T1y);
        straight = cur.sense == 0;
      }
    }
    bool stored_arc = false;
    if (!straight) {
      // The arcs meet where the tangent is parallel to the chord. With cA, cB as sines and dA, dB
      // as cosines of the angles between chord and end tangents, equal arc heights give the ratio
      // m and the chord length gives rB. For L = 100 and 30 degrees at both ends, m is 1 and both
      // radii are 100.
      float m = (1.f - cur.dB) / (1.f - cur.dA);
      float rB = cur.L / (m * cur.cA + cur.cB);
      float rA = rB * m;
      // Radii outside 10 to 100000 fall back to a straight segment. Infinite or undefined values
      // from the divisions fail these comparisons too.
      if (rA >= 10.f && rA <= 100000.f && rB >= 10.f && rB <= 100000.f) {
        if (cur.sense < 0) { rA = -rA; rB = -rB; }
        // The sign of the radius puts the centre left of the tangent for a positive bend and right
        // for a negative one, so the same formulas serve both.
        float cax = X(i - 1) + rA * -T0y, cay = Y(i - 1) + rA * T0x;
        float jx = cax - rA * -cur.uy, jy = cay - rA * cur.ux;
        float cbx = jx + rB * -cur.uy, cby = jy + rB * cur.ux;
        // The joint is no point of the contour, so it gets kind 0, while the chord's start keeps
        // its own kind.
        if (!store_point(stored, X(i - 1), Y(i - 1), 1, Kd(i - 1), cax, cay, rA) ||
            !store_point(stored, jx, jy, 1, 0, cbx, cby, rB)) {
          status = 1;
          return 0;
        }
        stored_arc = true;
      }
    }
    if (!stored_arc && !store_point(stored, X(i - 1), Y(i - 1), 0, Kd(i - 1), 0.f, 0.f, 0.f)) {
      status = 1;
      return 0;
    }
    T0x = N0x; T0y = N0y; T1x = N1x; T1y = N1y;
    cur = nxt;
  }
  return 0;
}

int HiddenLineEngine::load_contours_common(int n, std::int16_t* kinds, float* x, float* y,
                                           float* t1, float* t2, float* t3, float* s1,
                                           float* s2, float* s3, bool spline, int closing, int& stored, int& contours,
                                           int& status) {
  status = 0;
  auto K = [&](int i) -> std::int16_t& { return kinds[i - 1]; };
  cont_end[0] = 0;
  int first = cont_end[contours] + 1;
  int start = 1;
  // Writes the contour's start into the next free slot without counting it. A curve that begins
  // the contour and also closes it can then read seg_x[first] before a segment has been stored.
  auto put_uncounted = [&](int i) {
    seg_x[stored + 1] = x[i - 1];
    seg_y[stored + 1] = y[i - 1];
  };
  auto close_contour = [&](int closing_kind) -> bool {
    // Fewer than three stored segments enclose nothing usable: with first = 1 and stored = 2 the
    // contour is dropped and its slots are reused.
    if (stored - first < 2) {
      stored = first - 1;
      return true;
    }
    if (contours >= kContCap) return false;
    // The last point falls on the start and is not stored itself, so its kind is handed to the
    // first segment.
    seg_qkind[first] = closing_kind;
    ++contours;
    cont_end[contours] = stored;
    first = stored + 1;
    return true;
  };
  for (int i = 1; i <= n; ++i) {
    if (stored == 0 && i == 1) K(1) = 12;
    int kind = K(i);
    if (kind == 12 || i == 1) {
      start = i;
      if (kind == 12) {
        if (!ensure_seg_room(stored + 1)) { status = 1; return 0; }
        put_uncounted(i);
        if (i > 1) {
          if (!close_contour(K(i - 1))) { status = 1; return 0; }
          // Closing may have dropped the contour and lowered stored, so the start is written again
          // at the slot that is now free.
          put_uncounted(i);
        }
      }
      continue;
    }
    if (kind == 14) {
      // The run begins at the point before the first kind 14 and includes the section end that
      // follows. Kinds 12 14 14 13 give a = 1 and b = 4; with 12 in place of the 13, b is 3.
      int a = i - 1;
      while (K(i) == 14 && i < n) ++i;
      // The run stops before a point that is no section end; a curve point that closes
      // the last contour ends its run itself.
      if ((K(i) < 13 || K(i) > 15) && !(i == n && K(i) == 14 && closing != 0)) --i;
      int b = i;
      if ((b < n && K(b + 1) == 12) || (b == n && closing != 0)) {
        // The closing point is set exactly onto the contour's start, so the tangents and arcs are
        // computed for a curve without a gap. This changes the caller's arrays.
        x[b - 1] = seg_x[first];
        y[b - 1] = seg_y[first];
      }
      if (spline) {
        spline_tangents_(a, b, kinds, x, y, t1, t2, t3, start, n);
      } else {
        ::section_end_tangent_(a, b, start, n, kinds, x, y, s1, s2, s3);
        ::curve_section_tangents_(a, b, start, n, kinds, x, y, t1, t2, t3, s1, s2,
                                               s3);
      }
      int st = 0;
      curve_run_to_biarcs_(a, b, kinds, x, y, t1, t2, stored, st);
      if (st != 0) { status = 1; return 0; }
      continue;
    }
    if (kind == 13 || kind == 15) {
      if (!store_point(stored, x[i - 2], y[i - 2], 0, K(i - 1), 0.f, 0.f, 0.f)) {
        status = 1;
        return 0;
      }
    }
  }
  if (closing != 0 && n > 0) {
    if (!close_contour(K(n))) { status = 1; return 0; }
  }
  return 0;
}

int HiddenLineEngine::load_contours_(const int& n, std::int16_t* kinds, float* x, float* y,
                                     float* t1, float* t2, float* t3, float* s1, float* s2,
                                     float* s3, const int& closing, int& stored, int& contours,
                                     int& status) {
  return load_contours_common(n, kinds, x, y, t1, t2, t3, s1, s2, s3, false, closing, stored,
                              contours, status);
}

int HiddenLineEngine::load_contours_spline_(const int& n, std::int16_t* kinds, float* x, float* y,
                                            float* t1, float* t2, float* t3, const int& closing,
                                            int& stored, int& contours, int& status) {
  // The spline path does not use the s arrays; the engine's own buffers merely fill those
  // parameters.
  return load_contours_common(n, kinds, x, y, t1, t2, t3, ld_s1.data(), ld_s2.data(),
                              ld_s3.data(), true, closing, stored, contours, status);
}

int HiddenLineEngine::load_operand_(const int& op_in, const int& n, const float* ext,
                                    std::int16_t* kinds, float* x, float* y, float* t1, float* t2,
                                    float* t3, float* s1, float* s2, float* s3, int& status) {
  status = 0;
  int op = std::clamp(op_in, 1, 2);
  // Operand 2 is appended behind operand 1 in the same arrays, so the counts are cleared for
  // operand 1 alone.
  if (op == 1) {
    ld_points = 0;
    ld_contours = 0;
    cont_end[0] = 0;
    op_last[1] = op_last[2] = 0;
  }
  op_left[op] = ext[2];
  op_right[op] = ext[3];
  op_aux[1][op] = ext[4];
  op_aux[2][op] = ext[5];
  int st = 0;
  const int first = ld_contours + 1;
  load_contours_(n, kinds, x, y, t1, t2, t3, s1, s2, s3, 1, ld_points, ld_contours, st);
  if (st != 0) {
    status = 1;
    return 0;
  }
  // op_last is set after this call, so it records the contour count that remains.
  drop_repeated_contours(first);
  op_last[op] = ld_contours;
  // Until operand 2 is loaded its range is empty. If operand 1 gives 3 contours, both entries are
  // 3; two more for operand 2 make its entry 5, that is contours 4 and 5.
  if (op == 1) op_last[2] = ld_contours;
  return 0;
}

// --- spline tangents ------------------------------------------------------------------

int spline_moments_(const int& p, const int& q, const float* x, const float* y, float* mx,
                    float* my, float* f) {
  // Chord length from point i to point i + 1, with points numbered from 1 and arrays from 0.
  auto h = [&](int i) { return std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]); };
  auto u = [&](int i, bool ycomp) {
    float hi = h(i);
    if (hi == 0.f) return 1.f;
    return ycomp ? (y[i] - y[i - 1]) / hi : (x[i] - x[i - 1]) / hi;
  };
  f[p - 1] = 0.f;
  // Forward step of a tridiagonal elimination for the second derivatives, with f keeping the
  // factors for the way back. The entries at p and q must be zero on entry, which gives a spline
  // with free ends.
  for (int i = p + 1; i <= q - 1; ++i) {
    float h0 = h(i - 1), h1 = h(i);
    float e = 2.f * (h0 + h1) - h0 * f[i - 2];
    float g = e == 0.f ? 1.f : 1.f / e;
    f[i - 1] = h1 * g;
    mx[i - 1] = (6.f * (u(i, false) - u(i - 1, false)) - h0 * mx[i - 2]) * g;
    my[i - 1] = (6.f * (u(i, true) - u(i - 1, true)) - h0 * my[i - 2]) * g;
  }
  if (q - p > 2) {
    // Starts at q - 2 because the value at q - 1 is already final: its right neighbour is zero.
    for (int i = q - 2; i >= p + 1; --i) {
      mx[i - 1] -= mx[i] * f[i - 1];
      my[i - 1] -= my[i] * f[i - 1];
    }
  }
  return 0;
}

int spline_unit_tangents_(const int& p, const int& q, const float* x, const float* y, float* mx,
                          float* my) {
  auto unit = [](float& vx, float& vy) {
    float l = std::hypot(vx, vy);
    if (l > 0.f) { vx /= l; vy /= l; }
  };
  // Moments are replaced by tangents in place. Going forward is essential, since each step still
  // needs the moment of the next point. For (0,0), (10,0), (10,10) the middle moment is (-0.15,
  // 0.15) and the start tangent points along (12.5, -2.5).
  for (int i = p; i <= q - 2; ++i) {
    float dx = x[i] - x[i - 1], dy = y[i] - y[i - 1];
    float d = (dx * dx + dy * dy) / 6.f;
    float vx = dx - (2.f * mx[i - 1] + mx[i]) * d;
    float vy = dy - (2.f * my[i - 1] + my[i]) * d;
    if (vx != 0.f || vy != 0.f) { unit(vx, vy); mx[i - 1] = vx; my[i - 1] = vy; }
  }
  int i = q - 1;
  float dx = x[q - 1] - x[i - 1], dy = y[q - 1] - y[i - 1];
  float d = (dx * dx + dy * dy) / 6.f;
  // The last chord serves both its ends, so both vectors are computed before either moment is
  // overwritten.
  float ex = dx + (2.f * mx[q - 1] + mx[i - 1]) * d, ey = dy + (2.f * my[q - 1] + my[i - 1]) * d;
  float sx = dx - (2.f * mx[i - 1] + mx[q - 1]) * d, sy = dy - (2.f * my[i - 1] + my[q - 1]) * d;
  if (ex != 0.f || ey != 0.f) { unit(ex, ey); mx[q - 1] = ex; my[q - 1] = ey; }
  if (sx != 0.f || sy != 0.f) { unit(sx, sy); mx[i - 1] = sx; my[i - 1] = sy; }
  return 0;
}

int spline_tangents_(const int& p, const int& q, const std::int16_t* kinds, const float* x,
                     const float* y, float* t1, float* t2, float* t3, const int& start,
                     const int& count) {
  // A single chord needs no tangents, as curve_run_to_biarcs_ stores it without reading them.
  if (q - p <= 1) return 0;
  t1[p - 1] = t2[p - 1] = t1[q - 1] = t2[q - 1] = 0.f;
  spline_moments_(p, q, x, y, t1, t2, t3);
  spline_unit_tangents_(p, q, x, y, t1, t2);
  auto dir = [&](int a, int b, float& vx, float& vy) {
    float dx = x[b - 1] - x[a - 1], dy = y[b - 1] - y[a - 1], l = std::hypot(dx, dy);
    if (l > 0.f) { vx = dx / l; vy = dy / l; }
  };
  float span = (x[q - 1] - x[p - 1]) * (x[q - 1] - x[p - 1]) +
               (y[q - 1] - y[p - 1]) * (y[q - 1] - y[p - 1]);
  // The squared span of 100 is a distance of 10. A curve ending in another kind, or with its ends
  // farther apart, counts as open, and at kind 15 its end tangent follows the adjoining line
  // instead of the spline.
  if (kinds[q - 1] != 14 || span > 100.f) {
    if (kinds[p - 1] == 15 && p > 1) dir(p - 1, p, t1[p - 1], t2[p - 1]);
    if (kinds[q - 1] == 15) {
      // The caller's arrays hold the point after q when q is not the last point loaded.
      if (q >= count || kinds[q] <= 12) dir(q, start + 1, t1[q - 1], t2[q - 1]);
      else dir(q, q + 1, t1[q - 1], t2[q - 1]);
    }
  } else {
    // The ends of a closed curve get the normalized sum of both tangents, so it passes through the
    // closing point without a corner.
    float sx = t1[p - 1] + t1[q - 1], sy = t2[p - 1] + t2[q - 1], l = std::hypot(sx, sy);
    if (l > 0.f) { sx /= l; sy /= l; }
    t1[p - 1] = t1[q - 1] = sx;
    t2[p - 1] = t2[q - 1] = sy;
  }
  return 0;
}

}  // namespace corvex_hl
