// The single steps of the curve tangent computation, shared by the routines that compute a
// run's tangents at once (char_geometry.cpp) and the section cache that recomputes only what
// an edit reaches (section_tangent_cache.cpp). Both go through these steps, so that their
// results agree to the bit.
#pragma once

#include <cmath>

#include "char_geometry.h"

namespace tangent_steps {

// Unit chord from (x0, y0) to (x1, y1); exact zero length gives (1, 0).
inline void chord_between(float x0, float y0, float x1, float y1, float& ux, float& uy,
                          float& len) {
  const double dx = static_cast<double>(x1) - x0;
  const double dy = static_cast<double>(y1) - y0;
  const double l = std::sqrt(dx * dx + dy * dy);
  len = static_cast<float>(l);
  if (l == 0) {
    ux = 1;
    uy = 0;
  } else {
    ux = static_cast<float>(dx / l);
    uy = static_cast<float>(dy / l);
  }
}

// Unit chord from point i to point j (1-based).
inline void chord(const float* x, const float* y, int i, int j, float& ux, float& uy, float& len) {
  chord_between(x[i - 1], y[i - 1], x[j - 1], y[j - 1], ux, uy, len);
}

inline void normalize(float& vx, float& vy) {
  const double l = std::sqrt(static_cast<double>(vx) * vx + static_cast<double>(vy) * vy);
  if (l > 0) {
    vx = static_cast<float>(vx / l);
    vy = static_cast<float>(vy / l);
  }
}

inline float chord_weight(float len) { return len > 0.1f ? 1.0f / len : 1.0f; }

// One forward step of the Thomas elimination at row k (first: k == 0): the previous
// row's c' and right sides in, this row's out.
inline void elimination_step(bool first, double sub, double diag, double sup, double prev_c,
                             double prev_x, double prev_y, double& c, double& x, double& y) {
  const double p = first ? 0.0 : prev_c;
  const double s = first ? 0.0 : sub;
  const double denom = diag - s * p;
  const double inv = denom != 0 ? 1.0 / denom : 0.0;
  c = sup * inv;
  x = (x - (first ? 0.0 : s * prev_x)) * inv;
  y = (y - (first ? 0.0 : s * prev_y)) * inv;
}

// The smoothing pass's state between two tangents: the previous segment's bend and sines.
struct SmoothingState {
  int bend = 0;
  float s0 = 0, s1 = 0;
  bool operator==(const SmoothingState& o) const = default;
};

// The first segment of a smoothing pass: chord c, tangents t0 and t1.
inline SmoothingState smoothing_start(float chx, float chy, float t0x, float t0y, float t1x,
                                      float t1y, float min_cosine) {
  SmoothingState st;
  float c0 = 0, c1 = 0;
  tangent_side_test_(chx, chy, t0x, t0y, t1x, t1y, st.s0, st.s1, c0, c1, st.bend, min_cosine);
  return st;
}

// tangent_side_test_ for a new start tangent t0 where the end tangent's cross product x1 and
// cosine c1 with the chord are known (the same values the full test computes).
inline void turned_side_test(float cx, float cy, float t0x, float t0y, float x1, float c1,
                             float& s0, float& s1, int& bend, float min_cosine) {
  float c0 = 0, end_c1 = 0;
  side_test_from_end(cx, cy, t0x, t0y, x1, [c1] { return c1; }, s0, s1, c0, end_c1, bend,
                     min_cosine);
}

// One step of a smoothing pass over segment k: its chord, its start tangent t (the tangent
// as the step before left it; turned here) and its end tangent n (set to the chord where the
// pass straightens the segment).
inline void smoothing_step(float chx, float chy, float& tx, float& ty, float& nx, float& ny,
                           SmoothingState& st, float min_cosine) {
  float s0 = st.s0, s1 = st.s1, c0 = 0, c1 = 0;
  int bend = 0;
  tangent_side_test_(chx, chy, tx, ty, nx, ny, s0, s1, c0, c1, bend, min_cosine);
  if (st.bend != 0) {
    if (bend == 0) {
      tx = chx;
      ty = chy;
      nx = chx;
      ny = chy;
    } else if ((bend > 0) == (st.bend > 0)) {
      int done = 0;
      balance_tangent_(st.bend, st.s0, st.s1, s0, s1, tx, ty, done);
      if (done) {
        // The side test again for the turned start tangent. The end tangent's cross
        // product and cosine are the first test's: it went through (the bend is not 0),
        // so the cross product is the sine with the sign opposite to the start's.
        const float x1 = bend > 0 ? s1 : -s1;
        turned_side_test(chx, chy, tx, ty, x1, c1, s0, s1, bend, min_cosine);
      }
    }
  }
  st.bend = bend;
  st.s0 = s0;
  st.s1 = s1;
}

// The smoothed tangent from the forward and the (negated) backward pass.
inline void smoothing_join(float fx, float fy, float bx, float by, float& sx, float& sy) {
  sx = fx - bx;
  sy = fy - by;
  if (sx == 0 && sy == 0) {
    sx = 0;
    sy = 1;
  } else {
    normalize(sx, sy);
  }
}

}  // namespace tangent_steps
