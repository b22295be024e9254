#include "char_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "deferred_levels.h"
#include "glyph_header.h"
#include "tangent_steps.h"

using char_geometry::get_pair;
using char_geometry::put_pair;

namespace {

// Working storage of the routines (one thread at a time).
std::int16_t g_colours[char_geometry::kSaveListWords];
std::vector<int> g_firsts;
std::vector<float> g_ux, g_uy;

// What the contour headers' pass finds of a contour before it writes its words.
struct ContourScan {
  int start = 0, count = 0;
  float bx0 = 0, bx1 = 0, by0 = 0, by1 = 0;
  bool open = false, sense_known = false;
  std::int16_t sense = 0;
};
std::vector<ContourScan> g_scan;

constexpr short kStart = 12;
constexpr short kCorner = 13;
constexpr short kCurve = 14;
constexpr short kTangent = 15;

// a when c, else b, by masks on the bits (no branch).
inline float pick_float(bool c, float a, float b) {
  std::uint32_t ua, ub;
  std::memcpy(&ua, &a, 4);
  std::memcpy(&ub, &b, 4);
  const std::uint32_t m = 0u - static_cast<std::uint32_t>(c);
  const std::uint32_t r = (ua & m) | (ub & ~m);
  float v;
  std::memcpy(&v, &r, 4);
  return v;
}

double round_away(double v) { return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5); }

// round_away(v) held within 16 bits (0 for what is not a number), without the floors:
// the half added (as round_away adds it) and the sum cut to a whole number, which for a
// sum of 0.5 or more below the bound is its floor; a sum at the bound or beyond is held
// at it.
inline std::int16_t rounded_word(double v) {
  if (v >= 0) {
    const double t = v + 0.5;
    return t >= 32768.0 ? std::int16_t(32767) : static_cast<std::int16_t>(static_cast<int>(t));
  }
  if (!(v < 0)) return 0;  // not a number
  const double t = -v + 0.5;
  return t >= 32769.0 ? std::int16_t(-32768) : static_cast<std::int16_t>(-static_cast<int>(t));
}

using tangent_steps::chord;
using tangent_steps::chord_weight;
using tangent_steps::normalize;

// Solves a tridiagonal system in place (Thomas): sub, diag, sup, right sides x and y;
// cp gets the eliminated upper diagonal.
inline void solve_rows(int m, const double* sub, const double* diag, const double* sup, double* cp,
                       double* rx, double* ry) {
  tangent_steps::elimination_step(true, sub[0], diag[0], sup[0], 0.0, 0.0, 0.0, cp[0], rx[0], ry[0]);
  for (int k = 1; k < m; ++k)
    tangent_steps::elimination_step(false, sub[k], diag[k], sup[k], cp[k - 1], rx[k - 1], ry[k - 1], cp[k],
                                    rx[k], ry[k]);
  for (int k = m - 2; k >= 0; --k) {
    rx[k] -= cp[k] * rx[k + 1];
    ry[k] -= cp[k] * ry[k + 1];
  }
}

// solve_rows for a further right side x of the rows it solved (cp as it left them): the
// same steps for x alone.
inline void solve_more(int m, const double* sub, const double* diag, const double* cp, double* x) {
  for (int k = 0; k < m; ++k) {
    const bool first = k == 0;
    const double p = first ? 0.0 : cp[k - 1];
    const double s = first ? 0.0 : sub[k];
    const double denom = diag[k] - s * p;
    const double inv = denom != 0 ? 1.0 / denom : 0.0;
    x[k] = (x[k] - (first ? 0.0 : s * x[k - 1])) * inv;
  }
  for (int k = m - 2; k >= 0; --k) x[k] -= cp[k] * x[k + 1];
}

// Loops over independent points, two points a step where SSE2 is at hand. Each lane takes
// the very steps of the scalar code (float and double arithmetic is the same lane by lane),
// so the results are those of the scalar loops to the bit.
#if defined(__SSE2__)
inline __m128 load_two(const float* p) {
  return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p));
}
inline void store_two(float* p, __m128 v) { _mm_storel_pi(reinterpret_cast<__m64*>(p), v); }
// a where the mask is set, else b.
inline __m128 pick(__m128 mask, __m128 a, __m128 b) {
  return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}
// The two double masks as masks of the two low floats.
inline __m128 low_mask(__m128d m) {
  return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castpd_si128(m), _MM_SHUFFLE(3, 3, 2, 0)));
}
// normalize of the two low lanes of (x, y).
inline void normalize_two(__m128& x, __m128& y) {
  const __m128d dx = _mm_cvtps_pd(x), dy = _mm_cvtps_pd(y);
  const __m128d l = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)));
  const __m128 positive = low_mask(_mm_cmpgt_pd(l, _mm_setzero_pd()));
  x = pick(positive, _mm_cvtpd_ps(_mm_div_pd(dx, l)), x);
  y = pick(positive, _mm_cvtpd_ps(_mm_div_pd(dy, l)), y);
}
#endif

// The unit tangents (rx[k], ry[k]) as floats into tx, ty and the coefficients cp[k] (or 0
// with no cp) into g, k = 0 .. m - 1.
void store_tangents(int m, const double* rx, const double* ry, const double* cp, float* tx, float* ty,
                    float* g) {
  int k = 0;
#if defined(__SSE2__)
  for (; k + 2 <= m; k += 2) {
    __m128 vx = _mm_cvtpd_ps(_mm_loadu_pd(rx + k)), vy = _mm_cvtpd_ps(_mm_loadu_pd(ry + k));
    normalize_two(vx, vy);
    store_two(tx + k, vx);
    store_two(ty + k, vy);
    store_two(g + k, cp ? _mm_cvtpd_ps(_mm_loadu_pd(cp + k)) : _mm_setzero_ps());
  }
#endif
  for (; k < m; ++k) {
    float vx = static_cast<float>(rx[k]), vy = static_cast<float>(ry[k]);
    normalize(vx, vy);
    tx[k] = vx;
    ty[k] = vy;
    g[k] = cp ? static_cast<float>(cp[k]) : 0.0f;
  }
}

// Working rows of an open run's system and of its smoothing, grown as runs need them
// (every entry read is written first for the run at hand).
struct RunWork {
  std::vector<double> d;
  std::vector<float> f;
  std::size_t rows = 0;
  double *sub = nullptr, *diag = nullptr, *sup = nullptr, *rx = nullptr, *ry = nullptr, *cp = nullptr;
  float *vx = nullptr, *vy = nullptr, *wx = nullptr, *wy = nullptr;
  void ensure(std::size_t m) {
    if (m <= rows) return;
    rows = std::max<std::size_t>(2 * m, 64);
    d.resize(6 * rows);
    f.resize(4 * rows);
    sub = d.data();
    diag = sub + rows;
    sup = diag + rows;
    rx = sup + rows;
    ry = rx + rows;
    cp = ry + rows;
    vx = f.data();
    vy = vx + rows;
    wx = vy + rows;
    wy = wx + rows;
  }
};
RunWork g_run;

// Working rows of a closed run's cyclic system, grown as runs need them.
struct ClosedWork {
  std::vector<double> d;
  std::vector<float> f;
  std::size_t rows = 0;
  double *r = nullptr, *sub = nullptr, *diag = nullptr, *sup = nullptr, *rx = nullptr, *ry = nullptr,
         *cp = nullptr, *vx = nullptr, *vy = nullptr;
  float *ux = nullptr, *uy = nullptr;
  void ensure(std::size_t n) {
    if (n <= rows) return;
    rows = std::max<std::size_t>(2 * n, 64);
    d.resize(9 * rows);
    f.resize(2 * rows);
    double* p = d.data();
    for (double** q : {&r, &sub, &diag, &sup, &rx, &ry, &cp, &vx, &vy}) {
      *q = p;
      p += rows;
    }
    ux = f.data();
    uy = ux + rows;
  }
};
ClosedWork g_closed;

#if defined(__SSE2__)
// The smoothing passes' steps (tangent_steps::smoothing_start and smoothing_step) on two
// lanes at once: each lane takes the scalar step's arithmetic and comparisons, its branches
// as masks, so that its values are the scalar pass's to the bit. Where a step's bend comes
// out 0 its sines are left as the side test made them: the step after reads them only
// after a bend other than 0.
struct SmoothingLanes {
  __m128 bend, s0, s1;  // the state after the last step: bend -1, 0 or 1, the sines
};

inline __m128 lane_abs(__m128 v) { return _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff))); }
// The sign bit where the mask is set.
inline __m128 sign_where(__m128 mask) { return _mm_and_ps(mask, _mm_set1_ps(-0.0f)); }

// tangent_side_test_ of chord c with start tangent t and end tangent n: the bend, the
// sines and the sign bit of -bend's side (set where the start's cross product is positive).
inline void side_test_lanes(__m128 cx, __m128 cy, __m128 tx, __m128 ty, __m128 nx, __m128 ny,
                            __m128 min_cosine, __m128& bend, __m128& s0, __m128& s1, __m128& sign) {
  const __m128 zero = _mm_setzero_ps();
  const __m128 x1 = _mm_sub_ps(_mm_mul_ps(cx, ny), _mm_mul_ps(cy, nx));
  const __m128 x0 = _mm_sub_ps(_mm_mul_ps(cx, ty), _mm_mul_ps(cy, tx));
  const __m128 same_side = _mm_cmpgt_ps(_mm_mul_ps(x0, x1), zero);
  s0 = lane_abs(x0);
  s1 = lane_abs(x1);
  const __m128 least = _mm_set1_ps(0.0015f);
  const __m128 small = _mm_or_ps(_mm_cmplt_ps(s0, least), _mm_cmplt_ps(s1, least));
  const __m128 c0 = _mm_add_ps(_mm_mul_ps(cx, tx), _mm_mul_ps(cy, ty));
  const __m128 c1 = _mm_add_ps(_mm_mul_ps(cx, nx), _mm_mul_ps(cy, ny));
  const __m128 steep = _mm_or_ps(_mm_cmplt_ps(c0, min_cosine), _mm_cmplt_ps(c1, min_cosine));
  sign = sign_where(_mm_cmpgt_ps(x0, zero));
  bend = _mm_andnot_ps(_mm_or_ps(same_side, _mm_or_ps(small, steep)), _mm_or_ps(_mm_set1_ps(1.0f), sign));
}

inline SmoothingLanes smoothing_start_lanes(__m128 cx, __m128 cy, __m128 tx, __m128 ty,
                                            __m128 nx, __m128 ny, __m128 min_cosine) {
  SmoothingLanes st;
  __m128 sign;
  side_test_lanes(cx, cy, tx, ty, nx, ny, min_cosine, st.bend, st.s0, st.s1, sign);
  return st;
}

// One step over the segment with chord c: t its start tangent (turned or straightened
// here), n its end tangent (straightened here), in the first kLanes lanes (2: the two
// passes of one run; 4: the passes of two runs). The turn's double arithmetic takes two
// lanes at a time.
template <int kLanes>
inline void smoothing_step_n(__m128 cx, __m128 cy, __m128& tx, __m128& ty, __m128& nx,
                             __m128& ny, SmoothingLanes& st, __m128 min_cosine) {
  static_assert(kLanes == 2 || kLanes == 4);
  constexpr int lanes = (1 << kLanes) - 1;  // the movemask bits of the lanes worked on
  const __m128 zero = _mm_setzero_ps();
  __m128 bend, s0, s1, sign;
  side_test_lanes(cx, cy, tx, ty, nx, ny, min_cosine, bend, s0, s1, sign);
  const __m128 active = _mm_cmpneq_ps(st.bend, zero);
  const __m128 straight = _mm_and_ps(active, _mm_cmpeq_ps(bend, zero));
  const __m128 same_way = _mm_and_ps(active, _mm_cmpgt_ps(_mm_mul_ps(bend, st.bend), zero));
  // Where no lane turns (neither bends the same way as before, or the turn is too small),
  // the picks below keep every lane's tangents and state as the side test left them.
  const auto keep = [&] {
    tx = pick(straight, cx, tx);
    ty = pick(straight, cy, ty);
    nx = pick(straight, cx, nx);
    ny = pick(straight, cy, ny);
    st.bend = bend;
    st.s0 = s0;
    st.s1 = s1;
  };
  if ((_mm_movemask_ps(same_way) & lanes) == 0) {
    keep();
    return;
  }
  // balance_tangent_
  const __m128 seven = _mm_set1_ps(0.7f);
  const __m128 gg = _mm_mul_ps(st.bend, seven);
  const __m128 p = _mm_mul_ps(_mm_sub_ps(st.s0, st.s1), gg);
  const __m128 q = _mm_mul_ps(_mm_sub_ps(s0, s1), gg);
  __m128 e = _mm_mul_ps(_mm_add_ps(p, q), seven);
  const __m128 z = _mm_mul_ps(e, gg);
  const __m128 turn = _mm_andnot_ps(_mm_cmplt_ps(lane_abs(z), _mm_set1_ps(0.01f)), same_way);
  const __m128 negative = _mm_cmplt_ps(z, zero);
  const __m128 cut = _mm_or_ps(_mm_and_ps(negative, _mm_cmplt_ps(z, _mm_mul_ps(gg, p))),
                               _mm_andnot_ps(negative, _mm_cmpgt_ps(z, _mm_mul_ps(gg, q))));
  if ((_mm_movemask_ps(turn) & lanes) == 0) {
    keep();
    return;
  }
  e = pick(cut, pick(negative, p, q), e);
  // The turned tangent (rx, ry) of the low two lanes, and with four lanes of the high two.
  const auto turned = [](__m128 e, __m128 tx, __m128 ty, __m128& rx, __m128& ry) {
    const __m128d ed = _mm_cvtps_pd(e);
    const __m128d c = _mm_sqrt_pd(_mm_max_pd(_mm_sub_pd(_mm_set1_pd(1.0), _mm_mul_pd(ed, ed)), _mm_setzero_pd()));
    const __m128d dx = _mm_cvtps_pd(tx), dy = _mm_cvtps_pd(ty);
    rx = _mm_cvtpd_ps(_mm_sub_pd(_mm_mul_pd(dx, c), _mm_mul_pd(dy, ed)));
    ry = _mm_cvtpd_ps(_mm_add_pd(_mm_mul_pd(dy, c), _mm_mul_pd(dx, ed)));
  };
  __m128 rx, ry;
  turned(e, tx, ty, rx, ry);
  if constexpr (kLanes == 4) {
    __m128 hx, hy;
    turned(_mm_movehl_ps(e, e), _mm_movehl_ps(tx, tx), _mm_movehl_ps(ty, ty), hx, hy);
    rx = _mm_movelh_ps(rx, hx);
    ry = _mm_movelh_ps(ry, hy);
  }
  // The side test again for the turned start tangent (tangent_steps::turned_side_test):
  // a turned lane bends, so its end tangent's cosine and sine passed the test already; its
  // cross product is the sine with the sign opposite to the start's.
  const __m128 x1 = _mm_xor_ps(s1, sign);
  const __m128 x0 = _mm_sub_ps(_mm_mul_ps(cx, ry), _mm_mul_ps(cy, rx));
  const __m128 r0 = lane_abs(x0);
  const __m128 c0 = _mm_add_ps(_mm_mul_ps(cx, rx), _mm_mul_ps(cy, ry));
  const __m128 flat = _mm_or_ps(_mm_cmpgt_ps(_mm_mul_ps(x0, x1), zero),
                                _mm_or_ps(_mm_cmplt_ps(r0, _mm_set1_ps(0.0015f)),
                                          _mm_cmplt_ps(c0, min_cosine)));
  const __m128 turned_bend =
      _mm_andnot_ps(flat, _mm_or_ps(_mm_set1_ps(1.0f), sign_where(_mm_cmpgt_ps(x0, zero))));
  tx = pick(straight, cx, pick(turn, rx, tx));
  ty = pick(straight, cy, pick(turn, ry, ty));
  nx = pick(straight, cx, nx);
  ny = pick(straight, cy, ny);
  st.bend = pick(turn, turned_bend, bend);
  st.s0 = pick(turn, r0, s0);
  st.s1 = s1;
}

inline void smoothing_step_lanes(__m128 cx, __m128 cy, __m128& tx, __m128& ty, __m128& nx,
                                 __m128& ny, SmoothingLanes& st, __m128 min_cosine) {
  smoothing_step_n<2>(cx, cy, tx, ty, nx, ny, st, min_cosine);
}
#endif

#if defined(__SSE2__)
// The tangents and chords of both passes over run a .. b (m segments), interleaved: the
// forward pass's tangent k at 2k, the backward pass's at 2k + 1 (and so the chords of their
// steps k); the backward values read reversed from the other end and negated.
void smooth_capture(int a, int b, const float* tx, const float* ty, const float* chx, const float* chy, float* px,
                    float* py, float* qx, float* qy) {
  const int m = b - a;
  // (four a step: the forward values k .. k + 3 beside the backward ones)
  const auto interleave = [](const float* forward, const float* backward_end, float* out) {
    const __m128 f = _mm_loadu_ps(forward);
    __m128 r = _mm_loadu_ps(backward_end - 3);
    r = _mm_xor_ps(_mm_shuffle_ps(r, r, _MM_SHUFFLE(0, 1, 2, 3)), _mm_set1_ps(-0.0f));
    _mm_storeu_ps(out, _mm_unpacklo_ps(f, r));
    _mm_storeu_ps(out + 4, _mm_unpackhi_ps(f, r));
  };
  int k = 0;
  for (; k + 3 <= m; k += 4) {
    interleave(tx + a + k - 1, tx + b - k - 1, px + 2 * k);
    interleave(ty + a + k - 1, ty + b - k - 1, py + 2 * k);
  }
  for (; k <= m; ++k) {
    px[2 * k] = tx[a + k - 1];
    py[2 * k] = ty[a + k - 1];
    px[2 * k + 1] = -tx[b - k - 1];
    py[2 * k + 1] = -ty[b - k - 1];
  }
  for (k = 0; k + 3 <= m - 1; k += 4) {
    interleave(chx + k, chx + m - 1 - k, qx + 2 * k);
    interleave(chy + k, chy + m - 1 - k, qy + 2 * k);
  }
  for (; k < m; ++k) {
    qx[2 * k] = chx[k];
    qy[2 * k] = chy[k];
    qx[2 * k + 1] = -chx[m - 1 - k];
    qy[2 * k + 1] = -chy[m - 1 - k];
  }
}

// The smoothed tangents of run a .. b from both passes (smooth_capture's layout), and the
// arrival tangent of a run that ends on no curve point into its coefficients.
void smooth_join(int a, int b, const short* kinds, const float* px, const float* py, float* tx, float* ty,
                 float* g) {
  const int m = b - a;
  int k = 0;
  for (; k + 2 <= m + 1; k += 2) {
    // smoothing_join of points k and k + 1 (the backward pass's tangents m - k and m - k - 1)
    const __m128 fx = _mm_loadu_ps(px + 2 * k), fy = _mm_loadu_ps(py + 2 * k);
    const __m128 bx = _mm_loadu_ps(px + 2 * (m - k) - 1), by = _mm_loadu_ps(py + 2 * (m - k) - 1);
    __m128 sx = _mm_sub_ps(_mm_shuffle_ps(fx, fx, _MM_SHUFFLE(3, 3, 2, 0)),
                           _mm_shuffle_ps(bx, bx, _MM_SHUFFLE(3, 3, 0, 2)));
    __m128 sy = _mm_sub_ps(_mm_shuffle_ps(fy, fy, _MM_SHUFFLE(3, 3, 2, 0)),
                           _mm_shuffle_ps(by, by, _MM_SHUFFLE(3, 3, 0, 2)));
    const __m128 zero = _mm_and_ps(_mm_cmpeq_ps(sx, _mm_setzero_ps()), _mm_cmpeq_ps(sy, _mm_setzero_ps()));
    normalize_two(sx, sy);
    store_two(tx + a + k - 1, pick(zero, _mm_setzero_ps(), sx));
    store_two(ty + a + k - 1, pick(zero, _mm_set1_ps(1.0f), sy));
  }
  for (; k <= m; ++k) {
    float sx, sy;
    tangent_steps::smoothing_join(px[2 * k], py[2 * k], px[2 * (m - k) + 1], py[2 * (m - k) + 1], sx, sy);
    tx[a + k - 1] = sx;
    ty[a + k - 1] = sy;
  }
  if (kinds[b - 1] != kCurve) {
    g[b - 3] = tx[b - 1];
    g[b - 2] = ty[b - 1];
  }
}
#endif

// The smoothing of run a .. b over its chords chx, chy (chord k from point a + k to the next):
// a pass forward and one backward over reversed, negated copies, joined. The two passes
// go step by step side by side (they do not depend on each other): with SSE2 in the two
// lanes of one register.
[[gnu::flatten]] void smooth_run(int a, int b, const short* kinds, float* tx, float* ty, float* g,
                const float* chx, const float* chy, float min_cosine) {
  if (b < a + 2) return;
  const int m = b - a;
#if defined(__SSE2__)
  // room for both passes' tangents, and for the join's loads of four lanes past the last
  g_run.ensure(2 * static_cast<std::size_t>(m) + 4);
  float* const px = g_run.vx;
  float* const py = g_run.vy;
  float* const qx = g_run.wx;
  float* const qy = g_run.wy;
  smooth_capture(a, b, tx, ty, chx, chy, px, py, qx, qy);
  const __m128 mc = _mm_set1_ps(min_cosine);
  __m128 t_x = load_two(px), t_y = load_two(py);
  SmoothingLanes st = smoothing_start_lanes(load_two(qx), load_two(qy), t_x, t_y, load_two(px + 2),
                                            load_two(py + 2), mc);
  t_x = load_two(px + 2);
  t_y = load_two(py + 2);
  for (int k = 1; k < m; ++k) {
    __m128 n_x = load_two(px + 2 * k + 2), n_y = load_two(py + 2 * k + 2);
    smoothing_step_lanes(load_two(qx + 2 * k), load_two(qy + 2 * k), t_x, t_y, n_x, n_y, st, mc);
    store_two(px + 2 * k, t_x);
    store_two(py + 2 * k, t_y);
    t_x = n_x;
    t_y = n_y;
  }
  store_two(px + 2 * m, t_x);
  store_two(py + 2 * m, t_y);
  smooth_join(a, b, kinds, px, py, tx, ty, g);
#else
  g_run.ensure(static_cast<std::size_t>(m) + 1);
  // The forward pass works on the run's tangents in place, the backward pass on a
  // reversed, negated copy of them taken first.
  float* const vx = tx + (a - 1);
  float* const vy = ty + (a - 1);
  float* const wx = g_run.wx;
  float* const wy = g_run.wy;
  for (int k = 0; k <= m; ++k) {
    wx[k] = -tx[b - k - 1];
    wy[k] = -ty[b - k - 1];
  }
  tangent_steps::SmoothingState fw =
      tangent_steps::smoothing_start(chx[0], chy[0], vx[0], vy[0], vx[1], vy[1], min_cosine);
  tangent_steps::SmoothingState bw = tangent_steps::smoothing_start(-chx[m - 1], -chy[m - 1], wx[0], wy[0],
                                                                    wx[1], wy[1], min_cosine);
  for (int k = 1; k < m; ++k) {
    tangent_steps::smoothing_step(chx[k], chy[k], vx[k], vy[k], vx[k + 1], vy[k + 1], fw, min_cosine);
    tangent_steps::smoothing_step(-chx[m - 1 - k], -chy[m - 1 - k], wx[k], wy[k], wx[k + 1], wy[k + 1], bw,
                                  min_cosine);
  }
  for (int k = 0; k <= m; ++k) {
    float sx, sy;
    tangent_steps::smoothing_join(vx[k], vy[k], wx[m - k], wy[m - k], sx, sy);
    tx[a + k - 1] = sx;
    ty[a + k - 1] = sy;
  }
  if (kinds[b - 1] != kCurve) {
    g[b - 3] = tx[b - 1];
    g[b - 2] = ty[b - 1];
  }
#endif
}

#if defined(__SSE2__)
// smoothing_step_lanes on four lanes (the passes of two runs).
inline void smoothing_step_four(__m128 cx, __m128 cy, __m128& tx, __m128& ty, __m128& nx, __m128& ny,
                                SmoothingLanes& st, __m128 min_cosine) {
  smoothing_step_n<4>(cx, cy, tx, ty, nx, ny, st, min_cosine);
}

// Working rows of one run's smoothing in smooth_capture's layout, for two runs smoothed
// side by side (room for the longer run's steps and the join's loads past the last).
struct SmoothRows {
  std::vector<float> f;
  std::size_t rows = 0;
  float *px = nullptr, *py = nullptr, *qx = nullptr, *qy = nullptr;
  void ensure(std::size_t m) {
    if (m <= rows) return;
    rows = std::max<std::size_t>(2 * m, 128);
    f.assign(4 * rows, 0.0f);
    px = f.data();
    py = px + rows;
    qx = py + rows;
    qy = qx + rows;
  }
};
SmoothRows g_pair[2];

// The steps of both runs' passes (m0 and m1 segments, rows r0 and r1), the first run's in the
// low lanes and the second's in the high ones. The shorter run's lanes go on with what they
// hold after its last step (into rows past its own); its last tangents, as that step left
// them, are put back afterwards.
void pair_steps(SmoothRows& r0, SmoothRows& r1, int m0, int m1, float min_cosine) {
  const int most = std::max(m0, m1), least = std::min(m0, m1);
  const auto load = [](const float* lo, const float* hi) {
    return _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(lo)),
                        reinterpret_cast<const __m64*>(hi));
  };
  const auto store = [](float* lo, float* hi, __m128 v) {
    _mm_storel_pi(reinterpret_cast<__m64*>(lo), v);
    _mm_storeh_pi(reinterpret_cast<__m64*>(hi), v);
  };
  float* const ax = r0.px;
  float* const ay = r0.py;
  float* const bx = r1.px;
  float* const by = r1.py;
  const float* const aqx = r0.qx;
  const float* const aqy = r0.qy;
  const float* const bqx = r1.qx;
  const float* const bqy = r1.qy;
  const __m128 mc = _mm_set1_ps(min_cosine);
  __m128 t_x = load(ax, bx), t_y = load(ay, by);
  SmoothingLanes st = smoothing_start_lanes(load(aqx, bqx), load(aqy, bqy), t_x, t_y, load(ax + 2, bx + 2),
                                            load(ay + 2, by + 2), mc);
  t_x = load(ax + 2, bx + 2);
  t_y = load(ay + 2, by + 2);
  __m128 end_x = t_x, end_y = t_y;  // the shorter run's last tangents
  for (int k = 1; k < most; ++k) {
    __m128 n_x = load(ax + 2 * k + 2, bx + 2 * k + 2), n_y = load(ay + 2 * k + 2, by + 2 * k + 2);
    smoothing_step_four(load(aqx + 2 * k, bqx + 2 * k), load(aqy + 2 * k, bqy + 2 * k), t_x, t_y, n_x, n_y, st,
                        mc);
    store(ax + 2 * k, bx + 2 * k, t_x);
    store(ay + 2 * k, by + 2 * k, t_y);
    t_x = n_x;
    t_y = n_y;
    if (k == least - 1) {
      end_x = t_x;
      end_y = t_y;
    }
  }
  store(ax + 2 * most, bx + 2 * most, t_x);
  store(ay + 2 * most, by + 2 * most, t_y);
  if (m0 < m1) {
    store_two(ax + 2 * least, end_x);
    store_two(ay + 2 * least, end_y);
  } else if (m1 < m0) {
    store_two(bx + 2 * least, _mm_movehl_ps(end_x, end_x));
    store_two(by + 2 * least, _mm_movehl_ps(end_y, end_y));
  }
}
#endif

// Crossings that segment i (to i + 1) and vertex i add for the test point (the rules of
// point_in_contour_).
inline int crossings_at(const float* x, const float* y, int i, int first, int last, float tx,
                        float ty) {
  int crossings = 0;
  const float x0 = x[i - 1], y0 = y[i - 1], x1 = x[i], y1 = y[i];
  if ((y0 < ty && y1 > ty) || (y0 > ty && y1 < ty)) {
    if (x0 < tx && x1 < tx) {
      ++crossings;
    } else {
      const double l = (static_cast<double>(y1) - y0) * (static_cast<double>(tx) - x0) -
                       (static_cast<double>(x1) - x0) * (static_cast<double>(ty) - y0);
      if (y1 > y0 ? l > 0 : l < 0) ++crossings;
    }
  }
  if (y0 == ty && x0 < tx) {
    const int prev = i == first ? last - 1 : i - 1;
    if ((y[prev - 1] < ty) != (y1 < ty)) ++crossings;
  }
  return crossings;
}

// The segments of a long closed contour sorted into horizontal bands, so that a test
// point meets only the segments of its band. Gives exactly point_in_contour_'s answer.
struct BandedContour {
  int first = 0, last = 0, bands = 0;
  bool closed = false;
  float y0 = 0, y1 = 0, scale = 0;
  std::vector<int> start, segments;

  int band(float v) const {
    const float b = (v - y0) * scale;
    if (!(b > 0)) return 0;
    return b >= static_cast<float>(bands - 1) ? bands - 1 : static_cast<int>(b);
  }
  void build(const float* x, const float* y, int f, int l) {
    first = f;
    last = l;
    closed = x[l - 1] == x[f - 1] && y[l - 1] == y[f - 1];
    if (!closed) return;
    y0 = y1 = y[f - 1];
    for (int i = f; i <= l; ++i) {
      y0 = std::min(y0, y[i - 1]);
      y1 = std::max(y1, y[i - 1]);
    }
    bands = std::clamp((l - f) / 4, 1, 256);
    scale = y1 > y0 ? static_cast<float>(bands) / (y1 - y0) : 0.0f;
    if (scale == 0) bands = 1;
    start.assign(static_cast<std::size_t>(bands) + 1, 0);
    for (int i = f; i <= l - 1; ++i) {
      const int lo = band(std::min(y[i - 1], y[i])), hi = band(std::max(y[i - 1], y[i]));
      for (int b = lo; b <= hi; ++b) ++start[b + 1];
    }
    for (int b = 0; b < bands; ++b) start[b + 1] += start[b];
    segments.resize(static_cast<std::size_t>(start[bands]));
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int i = f; i <= l - 1; ++i) {
      const int lo = band(std::min(y[i - 1], y[i])), hi = band(std::max(y[i - 1], y[i]));
      for (int b = lo; b <= hi; ++b) segments[fill[b]++] = i;
    }
  }
  int test(const float* x, const float* y, float tx, float ty) const {
    if (!closed || ty < y0 || ty > y1) return 1;
    const int b = band(ty);
    int crossings = 0;
    for (int j = start[b]; j < start[b + 1]; ++j)
      crossings += crossings_at(x, y, segments[j], first, last, tx, ty);
    return (crossings & 1) ? -1 : 1;
  }
};

std::vector<BandedContour> g_banded;
std::vector<char> g_banded_built;
// The lowest and highest y of each short contour's points where a test needs them (0 not
// made, 1 made, 2 not finite): a test point above or below every point meets no segment
// and no vertex of it, so point_in_contour_ finds it outside.
struct YRange {
  float lo, hi;
};
std::vector<YRange> g_yrange;
std::vector<char> g_yrange_made;
constexpr int kBandedFrom = 48;  // contours of this many points and more are banded

// The closed contours whose x boxes may meet a given x box: sorted by their left edge, the
// few much wider than the rest kept apart, so that a contour of a large drawing is tested
// only against the contours near it. A contour's level counts the contours that hold it,
// whatever the order they are tested in.
struct XBoxIndex {
  std::vector<int> order;  // contours of ordinary width by left edge
  std::vector<int> wide;   // the others, in contour order
  int widest = 0;          // the widest ordinary width

  void build(const std::int16_t* area, int contours) {
    order.clear();
    wide.clear();
    std::vector<int> widths;
    for (int f = 0; f < contours; ++f) {
      const std::int16_t* cf = area + 2 + 6 * f;
      if (cf[3] != -2) widths.push_back(cf[2] - cf[1]);
    }
    if (widths.empty()) return;
    std::vector<int> sorted = widths;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const int limit = std::max(8 * std::max(sorted[sorted.size() / 2], 1), 64);
    widest = 0;
    for (int f = 0; f < contours; ++f) {
      const std::int16_t* cf = area + 2 + 6 * f;
      if (cf[3] == -2) continue;
      const int w = cf[2] - cf[1];
      if (w > limit) {
        wide.push_back(f);
      } else {
        order.push_back(f);
        widest = std::max(widest, w);
      }
    }
    std::sort(order.begin(), order.end(), [area](int a, int b) {
      const int la = area[2 + 6 * a + 1], lb = area[2 + 6 * b + 1];
      return la != lb ? la < lb : a < b;
    });
  }
  // The contours of ordinary width whose left edge lies in [x0 - widest, x1], then the wide.
  template <class F>
  void visit(const std::int16_t* area, int x0, int x1, F&& f) const {
    const int from = x0 - widest;
    auto first = std::lower_bound(order.begin(), order.end(), from,
                                  [area](int c, int v) { return area[2 + 6 * c + 1] < v; });
    for (auto it = first; it != order.end() && area[2 + 6 * *it + 1] <= x1; ++it) f(*it);
    for (int c : wide) f(c);
  }
};

}  // namespace

namespace char_geometry {

void contour_levels(const float* x, const float* y, int s0, std::int16_t* area, int contours,
                    int test_points) {
  // Temporary words of each contour: 0 point count, 1 and 2 x box, 3 closed flag (-2 open,
  // -1 closed), 4 and 5 y box (rounded units).
  if (contours <= 0) return;
  g_firsts.resize(static_cast<std::size_t>(contours));
  if (g_banded.size() < static_cast<std::size_t>(contours)) g_banded.resize(contours);
  g_banded_built.assign(static_cast<std::size_t>(contours), 0);
  if (g_yrange.size() < static_cast<std::size_t>(contours)) g_yrange.resize(contours);
  g_yrange_made.assign(static_cast<std::size_t>(contours), 0);
  int s = s0 + 1;
  for (int k = 0; k < contours; ++k) {
    g_firsts[k] = s;
    s += static_cast<std::uint16_t>(area[2 + 6 * k]);
  }
  // Many contours: each is tested only against those whose x boxes may meet its own.
  const bool indexed = contours >= 64;
  static XBoxIndex index;
  if (indexed) index.build(area, contours);
  for (int b = 0; b < contours; ++b) {
    std::int16_t* cb = area + 2 + 6 * b;
    if (cb[3] == -2) continue;
    const int c = static_cast<std::uint16_t>(cb[0]);
    const int m = std::min(c - 1, test_points);
    const int half = m / 2;
    int level = 0;
    auto against = [&](int f) {
      if (f == b) return;
      const std::int16_t* cf = area + 2 + 6 * f;
      if (cf[3] == -2) return;
      if (!(cf[2] >= cb[1] && cb[2] >= cf[1] && cf[5] >= cb[4] && cb[5] >= cf[4])) return;
      const int ff = g_firsts[f];
      const int fl = ff + static_cast<std::uint16_t>(cf[0]) - 1;
      const bool banded = fl - ff + 1 >= kBandedFrom;
      if (banded && !g_banded_built[f]) {
        g_banded[f].build(x, y, ff, fl);
        g_banded_built[f] = 1;
      }
      if (!banded && !g_yrange_made[f]) {
        float lo = y[ff - 1], hi = lo;
        bool finite = std::isfinite(lo);
        for (int i = ff + 1; i <= fl; ++i) {
          const float v = y[i - 1];
          finite = finite && std::isfinite(v);
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
        g_yrange[f] = YRange{lo, hi};
        g_yrange_made[f] = finite ? 1 : 2;
      }
      const YRange span = g_yrange[f];
      const bool spanned = !banded && g_yrange_made[f] == 1;
      int inside = 0;
      for (int k = 1; k <= m; ++k) {
        const double off = round_away(static_cast<double>(k - 1) * (c - 1) / m);
        const int idx = g_firsts[b] + static_cast<int>(off);
        int result = 1;
        const float ty = y[idx - 1];
        if (banded)
          result = g_banded[f].test(x, y, x[idx - 1], ty);
        else if (!(spanned && (ty < span.lo || ty > span.hi)))
          point_in_contour_(x, y, ff, fl, x[idx - 1], ty, result);
        if (result == -1) ++inside;
        if (inside > half || inside + (m - k) <= half) break;  // decided
      }
      if (inside > half) ++level;
    };
    if (m <= 0) {
    } else if (indexed) {
      index.visit(area, cb[1], cb[2], against);
    } else {
      for (int f = 0; f < contours; ++f) against(f);
    }
    cb[3] = static_cast<std::int16_t>(level);
  }
  for (int k = 0; k < contours; ++k)
    if (area[2 + 6 * k + 3] == -2) area[2 + 6 * k + 3] = 0;
}

static void contour_headers_into(const short* kinds, const float* x, const float* y, int n,
                                 std::int16_t* area, int area_capacity, int test_points,
                                 bool keep_colours, int max_contours, int& status,
                                 DeferredLevels* deferred);

void contour_headers(const short* kinds, const float* x, const float* y, int n,
                     std::int16_t* area, int area_capacity, int test_points, bool keep_colours,
                     int max_contours, int& status) {
  contour_headers_into(kinds, x, y, n, area, area_capacity, test_points, keep_colours,
                       max_contours, status, nullptr);
}

void contour_headers(const short* kinds, const float* x, const float* y, int n,
                     std::int16_t* area, int area_capacity, int test_points, bool keep_colours,
                     int max_contours, int& status, DeferredLevels& deferred) {
  contour_headers_into(kinds, x, y, n, area, area_capacity, test_points, keep_colours,
                       max_contours, status, &deferred);
}

void DeferredLevels::apply(const float* x, const float* y, std::int16_t* area) {
  if (!pending) return;
  pending = false;
  contour_levels(x, y, s0, words.data(), contours, test_points);
  for (int k = 0; k < contours; ++k) area[2 + 6 * k + 3] = words[2 + 6 * k + 3];
}

static void contour_headers_into(const short* kinds, const float* x, const float* y, int n,
                                 std::int16_t* area, int area_capacity, int test_points,
                                 bool keep_colours, int max_contours, int& status,
                                 DeferredLevels* deferred) {
  if (deferred) deferred->pending = deferred->extent_known = false;
  status = 0;
  if (area_capacity < 2) {
    status = 17;
    return;
  }
  const int capacity = (area_capacity - 2) / 6;
  int old_contours = 0;
  {
    const int old_length = get_pair(area);
    if (old_length >= 2 && old_length <= area_capacity) old_contours = (old_length - 2) / 6;
  }
  if (n <= 0) {
    put_pair(area, 2);
    return;
  }
  if (n == 1) {
    if (capacity < 1) {
      status = 17;
      put_pair(area, 2);
      return;
    }
    put_pair(area, 8);
    const std::int16_t one[6] = {0, 3, 0, 0, 0, 1};
    std::copy(one, one + 6, area + 2);
    return;
  }
  // The extent of both coordinates in one pass (as coord_extent_ gives each), for the
  // scale that keeps the rounded boxes within 16 bits.
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  const auto extent_of_points = [&] {
    if (kinds[0] >= 0) xmin = xmax = x[0], ymin = ymax = y[0];
    int from = 1;
#if defined(__SSE2__)
    // Four points a step, each lane taking its points as the single pass below takes them
    // (min(p, m) is p < m ? p : m, max(p, m) is p > m ? p : m; a point of negative kind is
    // put as an infinity that is never taken), and the lanes then taken the same way. Only
    // a zero's sign could differ from the single pass, and no caller tells the zeros apart.
    if (n >= 9) {
      const __m128 inf = _mm_set1_ps(HUGE_VALF), minus_inf = _mm_set1_ps(-HUGE_VALF);
      __m128 lo_x = _mm_set1_ps(xmin), hi_x = _mm_set1_ps(xmax);
      __m128 lo_y = _mm_set1_ps(ymin), hi_y = _mm_set1_ps(ymax);
      for (; from + 4 <= n; from += 4) {
        const __m128i k4 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kinds + from));
        const __m128 skip = _mm_castsi128_ps(
            _mm_cmplt_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(k4, k4), 16), _mm_setzero_si128()));
        const __m128 px = _mm_loadu_ps(x + from), py = _mm_loadu_ps(y + from);
        lo_x = _mm_min_ps(_mm_or_ps(_mm_and_ps(skip, inf), _mm_andnot_ps(skip, px)), lo_x);
        hi_x = _mm_max_ps(_mm_or_ps(_mm_and_ps(skip, minus_inf), _mm_andnot_ps(skip, px)), hi_x);
        lo_y = _mm_min_ps(_mm_or_ps(_mm_and_ps(skip, inf), _mm_andnot_ps(skip, py)), lo_y);
        hi_y = _mm_max_ps(_mm_or_ps(_mm_and_ps(skip, minus_inf), _mm_andnot_ps(skip, py)), hi_y);
      }
      fold_box_lanes(lo_x, hi_x, lo_y, hi_y, xmin, xmax, ymin, ymax);
    }
#endif
    for (int i = from; i < n; ++i) {
      if (kinds[i] < 0) continue;
      const float px = x[i], py = y[i];
      if (px < xmin) xmin = px;
      if (px > xmax) xmax = px;
      if (py < ymin) ymin = py;
      if (py > ymax) ymax = py;
    }
  };
  int s0 = 0;
  while (s0 < n && kinds[s0] != kStart) ++s0;
  const auto take_extent = [&] {
    if (deferred) {
      deferred->extent_known = true;
      deferred->xmin = xmin, deferred->xmax = xmax, deferred->ymin = ymin, deferred->ymax = ymax;
    }
  };
  if (s0 >= n) {
    extent_of_points();
    take_extent();
    put_pair(area, 2);
    return;
  }
  // One pass over the contours' points: each contour's count, box, closing and turning
  // sense (the sense as contour_orientation_ sums it, for a contour without points of
  // negative kind; the others are left to it). No more contours than the area or the
  // limit takes are looked at.
  const int most = max_contours > 0 ? std::min(capacity, max_contours) : capacity;
  g_scan.clear();
  bool too_many = false;
  // The contours' boxes taken together (from the first point on), and whether they hold
  // every point the extent takes.
  bool boxes_hold_all = s0 == 0;
  float box_xmin = x[s0], box_xmax = x[s0], box_ymin = y[s0], box_ymax = y[s0];
  for (int i = s0; i < n;) {
    if (static_cast<int>(g_scan.size()) >= most) {
      too_many = true;
      break;
    }
    ContourScan& sc = g_scan.emplace_back();
    // The contour's end (the next start point) and whether it holds a point of negative
    // kind, eight kinds a step.
    bool negative = kinds[i] < 0;
    int j = i + 1;
    bool found = false;  // the end found eight kinds a step
#if defined(__SSE2__)
    {
      const __m128i start16 = _mm_set1_epi16(kStart), zero = _mm_setzero_si128();
      int below = 0;
      for (; j + 8 <= n; j += 8) {
        const __m128i k8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kinds + j));
        const int starts = _mm_movemask_epi8(_mm_cmpeq_epi16(k8, start16));
        const int negatives = _mm_movemask_epi8(_mm_cmplt_epi16(k8, zero));
        if (starts != 0) {
          // The kinds before the first start point (two mask bits a kind).
          const int before = __builtin_ctz(static_cast<unsigned>(starts));
          below |= negatives & ((1 << before) - 1);
          j += before / 2;
          found = true;
          break;
        }
        below |= negatives;
      }
      negative |= below != 0;
    }
#endif
    if (!found)
      for (; j < n && kinds[j] != kStart; ++j) negative |= kinds[j] < 0;
    // Its box: min(b, q) is q < b ? q : b and max(b, q) is q > b ? q : b, point after
    // point (four lanes a step, each taking its points so; only a zero's sign could come
    // out otherwise, which the rounded words do not tell apart).
    float bx0 = x[i], bx1 = x[i], by0 = y[i], by1 = y[i];
    // contour_orientation_'s answer: none for a single point or a contour that does not
    // close within 0.01, else the sign of the summed cross products (summed only where
    // it is taken, in the same pass as the box).
    sc.sense_known = !negative;
    const bool closes =
        !(j - i < 2 || std::fabs(x[i] - x[j - 1]) > 0.01f || std::fabs(y[i] - y[j - 1]) > 0.01f);
    int q = i + 1;
    if (closes && !negative) {
      double a = 0;
#if defined(__SSE2__)
      // Four points a step: their box lanes and their cross products (each exact in
      // double before its difference is rounded, as below), added in their order.
      if (q + 4 <= j) {
        __m128 lo_x = _mm_set1_ps(bx0), hi_x = lo_x, lo_y = _mm_set1_ps(by0), hi_y = lo_y;
        for (; q + 4 <= j; q += 4) {
          const __m128 qx = _mm_loadu_ps(x + q), qy = _mm_loadu_ps(y + q);
          const __m128 px = _mm_loadu_ps(x + q - 1), py = _mm_loadu_ps(y + q - 1);
          lo_x = _mm_min_ps(qx, lo_x), hi_x = _mm_max_ps(qx, hi_x);
          lo_y = _mm_min_ps(qy, lo_y), hi_y = _mm_max_ps(qy, hi_y);
          const __m128d d0 = _mm_sub_pd(_mm_mul_pd(_mm_cvtps_pd(px), _mm_cvtps_pd(qy)),
                                        _mm_mul_pd(_mm_cvtps_pd(qx), _mm_cvtps_pd(py)));
          const __m128d d1 = _mm_sub_pd(
              _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(px, px)), _mm_cvtps_pd(_mm_movehl_ps(qy, qy))),
              _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(qx, qx)), _mm_cvtps_pd(_mm_movehl_ps(py, py))));
          a += _mm_cvtsd_f64(d0);
          a += _mm_cvtsd_f64(_mm_unpackhi_pd(d0, d0));
          a += _mm_cvtsd_f64(d1);
          a += _mm_cvtsd_f64(_mm_unpackhi_pd(d1, d1));
        }
        fold_box_lanes(lo_x, hi_x, lo_y, hi_y, bx0, bx1, by0, by1);
      }
#endif
      float px = x[q - 1], py = y[q - 1];
      for (; q < j; ++q) {
        const float qx = x[q], qy = y[q];
        bx0 = std::min(bx0, qx), bx1 = std::max(bx1, qx);
        by0 = std::min(by0, qy), by1 = std::max(by1, qy);
        a += static_cast<double>(px) * qy - static_cast<double>(qx) * py;
        px = qx;
        py = qy;
      }
      sc.sense = a >= 0 ? 1 : -1;
    } else {
#if defined(__SSE2__)
      if (j - q >= 8) {
        __m128 lo_x = _mm_set1_ps(bx0), hi_x = lo_x, lo_y = _mm_set1_ps(by0), hi_y = lo_y;
        for (; q + 4 <= j; q += 4) {
          const __m128 qx = _mm_loadu_ps(x + q), qy = _mm_loadu_ps(y + q);
          lo_x = _mm_min_ps(qx, lo_x), hi_x = _mm_max_ps(qx, hi_x);
          lo_y = _mm_min_ps(qy, lo_y), hi_y = _mm_max_ps(qy, hi_y);
        }
        fold_box_lanes(lo_x, hi_x, lo_y, hi_y, bx0, bx1, by0, by1);
      }
#endif
      for (; q < j; ++q) {
        bx0 = std::min(bx0, x[q]), bx1 = std::max(bx1, x[q]);
        by0 = std::min(by0, y[q]), by1 = std::max(by1, y[q]);
      }
      if (!closes) sc.sense = 0;
    }
    sc.start = i;
    sc.count = j - i;
    sc.bx0 = bx0, sc.bx1 = bx1, sc.by0 = by0, sc.by1 = by1;
    sc.open = x[j - 1] != x[i] || y[j - 1] != y[i];
    // The extent as the boxes give it (see below).
    boxes_hold_all = boxes_hold_all && !negative && bx0 == bx0 && by0 == by0;
    if (bx0 < box_xmin) box_xmin = bx0;
    if (bx1 > box_xmax) box_xmax = bx1;
    if (by0 < box_ymin) box_ymin = by0;
    if (by1 > box_ymax) box_ymax = by1;
    i = j;
  }
  // The extent: with every point in a contour of points of no negative kind (and the
  // first a start point), the contours' boxes hold the same points as the pass over the
  // points takes, each box taken as that pass takes them (a box whose start point is not a
  // number is not, so such a glyph goes the long way).
  if (boxes_hold_all && !too_many) {
    xmin = box_xmin, xmax = box_xmax, ymin = box_ymin, ymax = box_ymax;
  } else {
    extent_of_points();
  }
  take_extent();
  const double d = std::max({static_cast<double>(xmax), std::fabs(static_cast<double>(xmin)),
                             static_cast<double>(ymax), std::fabs(static_cast<double>(ymin))});
  double scale = d / 30000.0;
  if (!(scale > 1)) scale = 1;
  // (A value divided by a scale of 1 is the value.)
  const bool unscaled = scale == 1;
  // The words of contour k before the level pass: count, x box, closing (-2 open, -1
  // closed), y box.
  const auto level_words = [&](const ContourScan& sc, std::int16_t* c) {
    c[0] = static_cast<std::int16_t>(sc.count);
    if (unscaled) {
      c[1] = rounded_word(sc.bx0);
      c[2] = rounded_word(sc.bx1);
      c[4] = rounded_word(sc.by0);
      c[5] = rounded_word(sc.by1);
    } else {
      c[1] = rounded_word(sc.bx0 / scale);
      c[2] = rounded_word(sc.bx1 / scale);
      c[4] = rounded_word(sc.by0 / scale);
      c[5] = rounded_word(sc.by1 / scale);
    }
    c[3] = sc.open ? -2 : -1;
  };
  // The words of contour k after it, with the count its first word holds: first point
  // (as a pair), sense, level (left as it is), colour, count.
  const auto final_words = [&](const ContourScan& sc, int count, int s, std::int16_t colour,
                               std::int16_t* c) {
    put_pair(c, 2 * s + 1);
    if (sc.sense_known && count == sc.count && s == sc.start + 1) {
      c[2] = sc.sense;
    } else {
      // (A count beyond 16 bits is taken as the word holds it, as it always was.)
      float sense = 0;
      int st = 0;
      int first = s, last = s + count - 1;
      contour_orientation_(kinds, x, y, first, last, sense, st);
      c[2] = st == 0 ? static_cast<std::int16_t>(sense) : 0;
    }
    c[4] = colour;
    c[5] = static_cast<std::int16_t>(count);
  };
  const int m = static_cast<int>(g_scan.size());
  if (deferred && !too_many) {
    // The words before the level pass go to the deferred copy, those after it straight
    // to the area (its level words as they stand before the pass).
    deferred->pending = true;
    deferred->s0 = s0;
    deferred->contours = m;
    deferred->test_points = test_points;
    deferred->words.resize(static_cast<std::size_t>(6 * m + 2));
    std::int16_t* words = deferred->words.data();
    put_pair(words, 6 * m + 2);
    int s = s0 + 1;
    for (int k = 0; k < m; ++k) {
      const ContourScan& sc = g_scan[static_cast<std::size_t>(k)];
      std::int16_t* w = words + 2 + 6 * k;
      std::int16_t* c = area + 2 + 6 * k;
      const std::int16_t colour = keep_colours && k < old_contours ? c[4] : std::int16_t(0);
      level_words(sc, w);
      c[3] = w[3];
      const int count = static_cast<std::uint16_t>(w[0]);
      final_words(sc, count, s, colour, c);
      s += count;
    }
    put_pair(area, 6 * m + 2);
    return;
  }
  for (int k = 0; k < m; ++k) {
    std::int16_t* c = area + 2 + 6 * k;
    if (keep_colours) g_colours[k] = (k < old_contours) ? c[4] : 0;
    level_words(g_scan[static_cast<std::size_t>(k)], c);
  }
  if (too_many) {
    status = 17;
    put_pair(area, 2);
    return;
  }
  put_pair(area, 6 * m + 2);
  contour_levels(x, y, s0, area, m, test_points);
  int s = s0 + 1;
  for (int k = 0; k < m; ++k) {
    std::int16_t* c = area + 2 + 6 * k;
    const int count = static_cast<std::uint16_t>(c[0]);
    final_words(g_scan[static_cast<std::size_t>(k)], count, s,
                keep_colours ? g_colours[k] : std::int16_t(0), c);
    s += count;
  }
}

}  // namespace char_geometry

void fkhqk_(const short* kinds, const float* x, const float* y, const int& n,
            std::int16_t* area, const int& area_capacity, int& status) {
  char_geometry::contour_headers(kinds, x, y, n, area, area_capacity, 5, true,
                                 char_geometry::kSaveListWords, status);
}

void contour_levels_(const float* x, const float* y, const int& s0, std::int16_t* area,
                     const int& contours) {
  char_geometry::contour_levels(x, y, s0, area, contours, 5);
}

void contour_orientation_(const short* kinds, const float* x, const float* y, const int& first,
                          const int& last, float& sense, int& status) {
  if (first >= last) {
    status = 2;
    return;
  }
  if (std::fabs(x[first - 1] - x[last - 1]) > 0.01f ||
      std::fabs(y[first - 1] - y[last - 1]) > 0.01f) {
    status = 1;
    return;
  }
  status = 0;
  double a = 0;
  for (int i = first; i <= last - 1; ++i) {
    if (kinds[i - 1] < 0) continue;
    int j = i + 1;
    if (kinds[j - 1] < 0 && j < last) j = i + 2;
    a += static_cast<double>(x[i - 1]) * y[j - 1] - static_cast<double>(x[j - 1]) * y[i - 1];
  }
  sense = a >= 0 ? 1.0f : -1.0f;
}

void point_in_contour_(const float* x, const float* y, const int& first, const int& last,
                       const float& tx, const float& ty, int& result) {
  result = 1;
  if (last < first) return;
  if (x[last - 1] != x[first - 1] || y[last - 1] != y[first - 1]) return;
  int crossings = 0;
  for (int i = first; i <= last - 1; ++i) crossings += crossings_at(x, y, i, first, last, tx, ty);
  if (crossings & 1) result = -1;
}

void qk4poi_(const std::int16_t* area, const int& j, int& sense, int& level, int& first,
             int& last, int& status) {
  const int contours = (get_pair(area) - 2) / 6;
  if (j < 1 || j > contours) {
    status = 1;
    return;
  }
  status = 0;
  int sum = 0;
  for (int k = 1; k < j; ++k) sum += static_cast<std::uint16_t>(area[2 + 6 * (k - 1) + 5]);
  const std::int16_t* c = area + 2 + 6 * (j - 1);
  first = sum + 1;
  last = sum + static_cast<std::uint16_t>(c[5]);
  sense = c[2];
  level = c[3];
}

void weite_(const float* values, const int& n, float& min, float& max) {
  if (n < 1) {
    min = max = 0;
    return;
  }
  // Selects in the order of the values (the first of equal values stays, as with ifs).
  float lo = values[0], hi = values[0];
  int i = 1;
#if defined(__SSE2__)
  if (n >= 8) {
    // Four lanes, each selecting over every fourth value as the loop below does. Equal
    // values differ in their bits only when they are zeros of both signs, and a NaN after
    // the first value is passed over there: with neither, the smallest and largest of the
    // lanes are the loop's. Else the loop decides.
    __m128 vlo = _mm_loadu_ps(values), vhi = vlo;
    __m128 nan = _mm_cmpunord_ps(vlo, vlo);
    int k = 4;
    for (; k + 4 <= n; k += 4) {
      const __m128 v = _mm_loadu_ps(values + k);
      vlo = _mm_min_ps(v, vlo);
      vhi = _mm_max_ps(v, vhi);
      nan = _mm_or_ps(nan, _mm_cmpunord_ps(v, v));
    }
    if (k < n) {  // the last four values (some seen already: a value twice changes nothing)
      const __m128 v = _mm_loadu_ps(values + n - 4);
      vlo = _mm_min_ps(v, vlo);
      vhi = _mm_max_ps(v, vhi);
      nan = _mm_or_ps(nan, _mm_cmpunord_ps(v, v));
    }
    vlo = _mm_min_ps(vlo, _mm_shuffle_ps(vlo, vlo, _MM_SHUFFLE(1, 0, 3, 2)));
    vlo = _mm_min_ps(vlo, _mm_shuffle_ps(vlo, vlo, _MM_SHUFFLE(2, 3, 0, 1)));
    vhi = _mm_max_ps(vhi, _mm_shuffle_ps(vhi, vhi, _MM_SHUFFLE(1, 0, 3, 2)));
    vhi = _mm_max_ps(vhi, _mm_shuffle_ps(vhi, vhi, _MM_SHUFFLE(2, 3, 0, 1)));
    const float l = _mm_cvtss_f32(vlo), h = _mm_cvtss_f32(vhi);
    if (_mm_movemask_ps(nan) == 0 && l != 0 && h != 0) {
      min = l;
      max = h;
      return;
    }
  }
#endif
  for (; i < n; ++i) {
    const float v = values[i];
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
  }
  min = lo;
  max = hi;
}

// ---------------------------------------------------------------------------------------
// Curve tangents

void curve_tangents_(const int& first, const int& last, const short* kinds, const float* x,
                     const float* y, float* tx, float* ty, float* g, float* cx, float* cy,
                     float* cl, float min_cosine) {
  if (last <= first) {
    if (last == first) {
      cx[first - 1] = 1;
      cy[first - 1] = 0;
      cl[first - 1] = 0;
    }
    return;
  }
  int a = first;
  for (int i = first + 1; i <= last; ++i) {
    if (kinds[i - 1] != kCurve || i == last) {
      if (i - a > 1) {
        int b = i;
        curve_section_tangents_(a, b, first, last, kinds, x, y, tx, ty, g, cx, cy, cl,
                                min_cosine);
      }
      a = i;
    }
  }
  section_end_tangent_(first, last, first, last, kinds, x, y, cx, cy, cl);
}

void section_end_tangent_(const int& from, const int& to, const int& first, const int& last,
                          const short* kinds, const float* x, const float* y, float* cx,
                          float* cy, float* cl) {
  int start = from;
  if (kinds[from - 1] == kTangent && first < from) start = from - 1;
  int i = start;
#if defined(__SSE2__)
  for (; i + 1 <= to - 1; i += 2) {
    // The chords from points i and i + 1, as chord_between works them out.
    const __m128d dx = _mm_sub_pd(_mm_cvtps_pd(load_two(x + i)), _mm_cvtps_pd(load_two(x + i - 1)));
    const __m128d dy = _mm_sub_pd(_mm_cvtps_pd(load_two(y + i)), _mm_cvtps_pd(load_two(y + i - 1)));
    const __m128d l = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)));
    const __m128 none = low_mask(_mm_cmpeq_pd(l, _mm_setzero_pd()));
    store_two(cl + i - 1, _mm_cvtpd_ps(l));
    store_two(cx + i - 1, pick(none, _mm_set1_ps(1.0f), _mm_cvtpd_ps(_mm_div_pd(dx, l))));
    store_two(cy + i - 1, pick(none, _mm_setzero_ps(), _mm_cvtpd_ps(_mm_div_pd(dy, l))));
  }
#endif
  for (; i <= to - 1; ++i) chord(x, y, i, i + 1, cx[i - 1], cy[i - 1], cl[i - 1]);
  if (kinds[to - 1] == kTangent && to - from >= 2) {
    const int next = (to >= last || kinds[to] < kCorner) ? first + 1 : to + 1;
    chord(x, y, to, next, cx[to - 1], cy[to - 1], cl[to - 1]);
  }
}

namespace {

#if defined(__SSE2__)
// The system of open run a .. b (m points; the rows as the scalar code below builds them)
// built and solved row by row, x and y side by side in one register (each taking the
// operations of solve_rows), and its tangents and coefficients stored as store_tangents
// stores them.
void solve_open_run(int a, int b, int first, int last, int m, const short* kinds, float* tx, float* ty, float* g,
                    const float* cx, const float* cy, const float* cl) {
  double* const xy = g_run.rx;  // x and y of row k at 2k and 2k + 1 (rx and ry are adjacent)
  double* const cp = g_run.cp;
  const auto pair = [](float u, float v) { return _mm_cvtps_pd(_mm_setr_ps(u, v, 0.0f, 0.0f)); };
  const __m128d three = _mm_set1_pd(3.0);
  // Row of the run's first point (its elimination step has no row before it).
  double diag = 1, sup = 0;
  __m128d v;
  if (kinds[a - 1] == kTangent && a > first) {
    v = pair(cx[a - 2], cy[a - 2]);
  } else if (kinds[a - 1] == kCurve) {
    v = pair(tx[a - 1], ty[a - 1]);
  } else {
    diag = 2;
    sup = 1;
    v = _mm_mul_pd(three, pair(cx[a - 1], cy[a - 1]));
  }
  {
    const double denom = diag - 0.0 * 0.0;
    const double inv = denom != 0 ? 1.0 / denom : 0.0;
    cp[0] = sup * inv;
    v = _mm_mul_pd(_mm_sub_pd(v, _mm_setzero_pd()), _mm_set1_pd(inv));
    _mm_storeu_pd(xy, v);
  }
  double r1 = b - 1 >= a + 1 ? chord_weight(cl[a - 1]) : 0.0;
  for (int i = a + 1; i <= b - 1; ++i) {
    const int k = i - a;
    const double r0 = r1;
    r1 = chord_weight(cl[i - 1]);
    const __m128d w = _mm_mul_pd(three, _mm_add_pd(_mm_mul_pd(_mm_set1_pd(r0), pair(cx[i - 2], cy[i - 2])),
                                                   _mm_mul_pd(_mm_set1_pd(r1), pair(cx[i - 1], cy[i - 1]))));
    const double denom = 2 * (r0 + r1) - r0 * cp[k - 1];
    const double inv = denom != 0 ? 1.0 / denom : 0.0;
    cp[k] = r1 * inv;
    v = _mm_mul_pd(_mm_sub_pd(w, _mm_mul_pd(_mm_set1_pd(r0), v)), _mm_set1_pd(inv));
    _mm_storeu_pd(xy + 2 * k, v);
  }
  // Row of the run's last point.
  const int kb = m - 1;
  double sub = 0;
  diag = 1;
  __m128d w;
  if (kinds[b - 1] == kTangent && b - a >= 2) {
    w = pair(cx[b - 1], cy[b - 1]);
  } else if (kinds[b - 1] == kCurve && b < last && kinds[b] > kStart) {
    w = pair(tx[b - 1], ty[b - 1]);
  } else {
    sub = 1;
    diag = 2;
    w = _mm_mul_pd(three, pair(cx[b - 2], cy[b - 2]));
  }
  {
    const double denom = diag - sub * cp[kb - 1];
    const double inv = denom != 0 ? 1.0 / denom : 0.0;
    cp[kb] = 0.0 * inv;
    v = _mm_mul_pd(_mm_sub_pd(w, _mm_mul_pd(_mm_set1_pd(sub), v)), _mm_set1_pd(inv));
    _mm_storeu_pd(xy + 2 * kb, v);
  }
  for (int k = m - 2; k >= 0; --k) {
    v = _mm_sub_pd(_mm_loadu_pd(xy + 2 * k), _mm_mul_pd(_mm_set1_pd(cp[k]), v));
    _mm_storeu_pd(xy + 2 * k, v);
  }
  float* const ux = tx + (a - 1);
  float* const uy = ty + (a - 1);
  float* const ug = g + (a - 1);
  int k = 0;
  for (; k + 2 <= m; k += 2) {
    const __m128d p0 = _mm_loadu_pd(xy + 2 * k), p1 = _mm_loadu_pd(xy + 2 * k + 2);
    __m128 vx = _mm_cvtpd_ps(_mm_unpacklo_pd(p0, p1)), vy = _mm_cvtpd_ps(_mm_unpackhi_pd(p0, p1));
    normalize_two(vx, vy);
    store_two(ux + k, vx);
    store_two(uy + k, vy);
    store_two(ug + k, _mm_cvtpd_ps(_mm_loadu_pd(cp + k)));
  }
  for (; k < m; ++k) {
    float vx = static_cast<float>(xy[2 * k]), vy = static_cast<float>(xy[2 * k + 1]);
    normalize(vx, vy);
    ux[k] = vx;
    uy[k] = vy;
    ug[k] = static_cast<float>(cp[k]);
  }
}
#endif

// The cyclic system of a closed run of n >= 3 points (chord weights w.r, unit chords w.ux,
// w.uy), its rows as closed_curve_tangents_ builds them, built and solved row by row: x and y
// side by side in one register and the correction's right side beside them, each taking the
// operations of the row-by-row solution (the correction's side the same denominators); the
// tangents stored as store_tangents stores them with no coefficients.
void closed_solve(int n, ClosedWork& w, float* tx, float* ty, float* g) {
  const double* const r = w.r;
  const float* const ux = w.ux;
  const float* const uy = w.uy;
  double* const xy = w.rx;  // x and y of row k at 2k and 2k + 1 (rx and ry are adjacent)
  double* const cp = w.cp;
  double* const vx = w.vx;
  const __m128d three = _mm_set1_pd(3.0);
  const auto pair = [](float u, float v) { return _mm_cvtps_pd(_mm_setr_ps(u, v, 0.0f, 0.0f)); };
  const auto rhs = [&](int kp, int k) {
    return _mm_mul_pd(three, _mm_add_pd(_mm_mul_pd(_mm_set1_pd(r[kp]), pair(ux[kp], uy[kp])),
                                        _mm_mul_pd(_mm_set1_pd(r[k]), pair(ux[k], uy[k]))));
  };
  // Border terms alpha (row 0, column n - 1) and beta (row n - 1, column 0).
  const double alpha = r[n - 1], beta = r[n - 1];
  const double gamma = -(2 * (r[n - 1] + r[0]));
  double diag = 2 * (r[n - 1] + r[0]);
  diag -= gamma;
  double denom = diag - 0.0 * 0.0;
  double inv = denom != 0 ? 1.0 / denom : 0.0;
  cp[0] = r[0] * inv;
  __m128d v = _mm_mul_pd(_mm_sub_pd(rhs(n - 1, 0), _mm_setzero_pd()), _mm_set1_pd(inv));
  _mm_storeu_pd(xy, v);
  double u = (gamma - 0.0) * inv;
  vx[0] = u;
  for (int k = 1; k < n; ++k) {
    const double sub = r[k - 1];
    diag = 2 * (r[k - 1] + r[k]);
    double side = 0.0;
    if (k == n - 1) {
      diag -= alpha * beta / gamma;
      side = beta;
    }
    denom = diag - sub * cp[k - 1];
    inv = denom != 0 ? 1.0 / denom : 0.0;
    cp[k] = r[k] * inv;
    v = _mm_mul_pd(_mm_sub_pd(rhs(k - 1, k), _mm_mul_pd(_mm_set1_pd(sub), v)), _mm_set1_pd(inv));
    _mm_storeu_pd(xy + 2 * k, v);
    u = (side - sub * u) * inv;
    vx[k] = u;
  }
  for (int k = n - 2; k >= 0; --k) {
    v = _mm_sub_pd(_mm_loadu_pd(xy + 2 * k), _mm_mul_pd(_mm_set1_pd(cp[k]), v));
    _mm_storeu_pd(xy + 2 * k, v);
    u = vx[k] - cp[k] * u;
    vx[k] = u;
  }
  const double vq = vx[0] + alpha / gamma * vx[n - 1];
  const double fx = (xy[0] + alpha / gamma * xy[2 * (n - 1)]) / (1 + vq);
  const double fy = (xy[1] + alpha / gamma * xy[2 * (n - 1) + 1]) / (1 + vq);
  const __m128d f = _mm_setr_pd(fx, fy);
  int k = 0;
  for (; k + 2 <= n; k += 2) {
    const __m128d p0 = _mm_sub_pd(_mm_loadu_pd(xy + 2 * k), _mm_mul_pd(f, _mm_set1_pd(vx[k])));
    const __m128d p1 = _mm_sub_pd(_mm_loadu_pd(xy + 2 * k + 2), _mm_mul_pd(f, _mm_set1_pd(vx[k + 1])));
    __m128 sx = _mm_cvtpd_ps(_mm_unpacklo_pd(p0, p1)), sy = _mm_cvtpd_ps(_mm_unpackhi_pd(p0, p1));
    normalize_two(sx, sy);
    store_two(tx + k, sx);
    store_two(ty + k, sy);
    store_two(g + k, _mm_setzero_ps());
  }
  for (; k < n; ++k) {
    float sx = static_cast<float>(xy[2 * k] - fx * vx[k]), sy = static_cast<float>(xy[2 * k + 1] - fy * vx[k]);
    normalize(sx, sy);
    tx[k] = sx;
    ty[k] = sy;
    g[k] = 0.0f;
  }
}

// curve_section_tangents_ up to the smoothing: the chords, the system and its tangents.
void run_system(int a, int b, int first, int last, const short* kinds, const float* x, const float* y, float* tx,
                float* ty, float* g, float* cx, float* cy, float* cl) {
  const bool closed = kinds[b - 1] == kCurve && kinds[a - 1] == kStart &&
                      x[a - 1] == x[b - 1] && y[a - 1] == y[b - 1];
  if (closed) {
    closed_curve_tangents_(a, b, x, y, tx, ty, g, cl);
    section_end_tangent_(a, b, first, last, kinds, x, y, cx, cy, cl);
  } else {
    section_end_tangent_(a, b, first, last, kinds, x, y, cx, cy, cl);
    const int m = b - a + 1;
    g_run.ensure(static_cast<std::size_t>(m));
#if defined(__SSE2__)
    solve_open_run(a, b, first, last, m, kinds, tx, ty, g, cx, cy, cl);
#else
    double* const sub = g_run.sub;
    double* const diag = g_run.diag;
    double* const sup = g_run.sup;
    double* const rx = g_run.rx;
    double* const ry = g_run.ry;
    double* const cp = g_run.cp;
    // Row of the run's first point.
    sub[0] = 0;
    diag[0] = 1;
    sup[0] = 0;
    if (kinds[a - 1] == kTangent && a > first) {
      rx[0] = cx[a - 2];
      ry[0] = cy[a - 2];
    } else if (kinds[a - 1] == kCurve) {
      rx[0] = tx[a - 1];
      ry[0] = ty[a - 1];
    } else {
      diag[0] = 2;
      sup[0] = 1;
      rx[0] = 3.0 * cx[a - 1];
      ry[0] = 3.0 * cy[a - 1];
    }
    // each chord's weight once (the next row's first weight is this row's second)
    double r1 = b - 1 >= a + 1 ? chord_weight(cl[a - 1]) : 0.0;
    for (int i = a + 1; i <= b - 1; ++i) {
      const int k = i - a;
      const double r0 = r1;
      r1 = chord_weight(cl[i - 1]);
      sub[k] = r0;
      diag[k] = 2 * (r0 + r1);
      sup[k] = r1;
      rx[k] = 3 * (r0 * cx[i - 2] + r1 * cx[i - 1]);
      ry[k] = 3 * (r0 * cy[i - 2] + r1 * cy[i - 1]);
    }
    // Row of the run's last point.
    const int kb = m - 1;
    sub[kb] = 0;
    diag[kb] = 1;
    sup[kb] = 0;
    if (kinds[b - 1] == kTangent && b - a >= 2) {
      rx[kb] = cx[b - 1];
      ry[kb] = cy[b - 1];
    } else if (kinds[b - 1] == kCurve && b < last && kinds[b] > kStart) {
      rx[kb] = tx[b - 1];
      ry[kb] = ty[b - 1];
    } else {
      sub[kb] = 1;
      diag[kb] = 2;
      rx[kb] = 3.0 * cx[b - 2];
      ry[kb] = 3.0 * cy[b - 2];
    }
    solve_rows(m, sub, diag, sup, cp, rx, ry);
    store_tangents(m, rx, ry, cp, tx + (a - 1), ty + (a - 1), g + (a - 1));
#endif
    if (kinds[b - 1] == kCorner) {
      g[b - 3] = tx[b - 1];
      g[b - 2] = ty[b - 1];
    }
  }
}

// curve_section_tangents_ after the smoothing: a corner closing the contour on the run's
// first point takes the contour's first tangent.
void run_closing(int a, int b, int first, int last, const short* kinds, const float* x, const float* y, float* tx,
                 float* ty) {
  if (kinds[b - 1] == kCorner && (b >= last || kinds[b] < kCorner) && x[b - 1] == x[a - 1] &&
      y[b - 1] == y[a - 1]) {
    tx[b - 1] = tx[first - 1];
    ty[b - 1] = ty[first - 1];
  }
}

}  // namespace

void curve_section_tangents_(const int& a, const int& b, const int& first, const int& last,
                             const short* kinds, const float* x, const float* y, float* tx,
                             float* ty, float* g, float* cx, float* cy, float* cl,
                             float min_cosine) {
  if (b <= a) return;
  run_system(a, b, first, last, kinds, x, y, tx, ty, g, cx, cy, cl);
  // The chords of the run's points (which both branches leave in cx, cy) serve the smoothing.
  smooth_run(a, b, kinds, tx, ty, g, cx + (a - 1), cy + (a - 1), min_cosine);
  run_closing(a, b, first, last, kinds, x, y, tx, ty);
}

void curve_runs_tangents_(int count, const int* a, const int* b, const int* first, const int& last,
                          const short* kinds, const float* x, const float* y, float* tx, float* ty,
                          float* g, float* cx, float* cy, float* cl, float min_cosine) {
  int i = 0;
#if defined(__SSE2__)
  // Two runs of two segments or more at once: the second one's system, worked out before
  // the first one's smoothing, reads none of the first one's tangents (its ends take their
  // own chords); each run's smoothing starts from its own system's tangents, and the
  // smoothed tangents go in in the runs' order.
  const auto own = [&](int j) {
    return b[j] >= a[j] + 2 && kinds[a[j] - 1] != kCurve &&
           !(kinds[b[j] - 1] == kCurve && b[j] < last && kinds[b[j]] > kStart);
  };
  for (; i + 1 < count; i += 2) {
    if (!own(i) || !own(i + 1)) {
      curve_section_tangents_(a[i], b[i], first[i], last, kinds, x, y, tx, ty, g, cx, cy, cl, min_cosine);
      --i;  // the next pair starts with the run after this one
      continue;
    }
    const int a0 = a[i], b0 = b[i], a1 = a[i + 1], b1 = b[i + 1];
    const std::size_t rows = 2 * static_cast<std::size_t>(std::max(b0 - a0, b1 - a1)) + 8;
    SmoothRows& r0 = g_pair[0];
    SmoothRows& r1 = g_pair[1];
    r0.ensure(rows);
    r1.ensure(rows);
    run_system(a0, b0, first[i], last, kinds, x, y, tx, ty, g, cx, cy, cl);
    smooth_capture(a0, b0, tx, ty, cx + (a0 - 1), cy + (a0 - 1), r0.px, r0.py, r0.qx, r0.qy);
    run_system(a1, b1, first[i + 1], last, kinds, x, y, tx, ty, g, cx, cy, cl);
    smooth_capture(a1, b1, tx, ty, cx + (a1 - 1), cy + (a1 - 1), r1.px, r1.py, r1.qx, r1.qy);
    pair_steps(r0, r1, b0 - a0, b1 - a1, min_cosine);
    smooth_join(a0, b0, kinds, r0.px, r0.py, tx, ty, g);
    run_closing(a0, b0, first[i], last, kinds, x, y, tx, ty);
    smooth_join(a1, b1, kinds, r1.px, r1.py, tx, ty, g);
    run_closing(a1, b1, first[i + 1], last, kinds, x, y, tx, ty);
  }
#endif
  for (; i < count; ++i)
    curve_section_tangents_(a[i], b[i], first[i], last, kinds, x, y, tx, ty, g, cx, cy, cl, min_cosine);
}

void closed_curve_tangents_(const int& a, const int& b, const float* x, const float* y,
                            float* tx, float* ty, float* g, float* cl) {
  const int n = b - a;  // points a .. b - 1, cyclic
  if (n < 1) return;
  ClosedWork& w = g_closed;
  w.ensure(static_cast<std::size_t>(n));
  double* const r = w.r;  // chord weights
  double* const sub = w.sub;
  double* const diag = w.diag;
  double* const sup = w.sup;
  double* const rx = w.rx;
  double* const ry = w.ry;
  float* const ux = w.ux;
  float* const uy = w.uy;
  for (int k = 0; k < n; ++k) {
    const int i = a + k;
    float len = 0;
    vekto_(x[i - 1], y[i - 1], x[i], y[i], len, ux[k], uy[k]);
    cl[i - 1] = len;
    r[k] = chord_weight(len);
  }
#if defined(__SSE2__)
  if (n >= 3) {
    closed_solve(n, w, tx + (a - 1), ty + (a - 1), g + (a - 1));
    tx[b - 1] = tx[a - 1];
    ty[b - 1] = ty[a - 1];
    return;
  }
#endif
  for (int k = 0; k < n; ++k) {
    const int kp = k == 0 ? n - 1 : k - 1;
    sub[k] = r[kp];
    diag[k] = 2 * (r[kp] + r[k]);
    sup[k] = r[k];
    rx[k] = 3 * (r[kp] * ux[kp] + r[k] * ux[k]);
    ry[k] = 3 * (r[kp] * uy[kp] + r[k] * uy[k]);
  }
  if (n == 1) {
    rx[0] /= diag[0] + sub[0] + sup[0];
    ry[0] /= diag[0] + sub[0] + sup[0];
  } else if (n == 2) {
    // Both neighbours of each point are the other point.
    const double m00 = diag[0], m01 = sub[0] + sup[0];
    const double m10 = sub[1] + sup[1], m11 = diag[1];
    const double det = m00 * m11 - m01 * m10;
    const double bx0 = rx[0], by0 = ry[0], bx1 = rx[1], by1 = ry[1];
    if (det != 0) {
      rx[0] = (bx0 * m11 - m01 * bx1) / det;
      ry[0] = (by0 * m11 - m01 * by1) / det;
      rx[1] = (m00 * bx1 - m10 * bx0) / det;
      ry[1] = (m00 * by1 - m10 * by0) / det;
    }
  } else {
    // Cyclic system: border terms alpha (row 0, column n-1) and beta (row n-1, column 0),
    // removed by the Sherman-Morrison correction. The system is solved for the second
    // right side (gamma .. beta) as it stands: solving leaves its rows as they are.
    const double alpha = sub[0], beta = sup[n - 1];
    const double gamma = -diag[0];
    diag[0] -= gamma;
    diag[n - 1] -= alpha * beta / gamma;
    double* const vx = w.vx;
    std::fill_n(vx, n, 0.0);
    vx[0] = gamma;
    vx[n - 1] = beta;
    solve_rows(n, sub, diag, sup, w.cp, rx, ry);
    solve_more(n, sub, diag, w.cp, vx);
    const double vq = vx[0] + alpha / gamma * vx[n - 1];
    const double fx = (rx[0] + alpha / gamma * rx[n - 1]) / (1 + vq);
    const double fy = (ry[0] + alpha / gamma * ry[n - 1]) / (1 + vq);
    for (int k = 0; k < n; ++k) {
      rx[k] -= fx * vx[k];
      ry[k] -= fy * vx[k];
    }
  }
  store_tangents(n, rx, ry, nullptr, tx + (a - 1), ty + (a - 1), g + (a - 1));
  tx[b - 1] = tx[a - 1];
  ty[b - 1] = ty[a - 1];
}

void smooth_curve_tangents_(const int& a, const int& b, const short* kinds, const float* x,
                            const float* y, float* tx, float* ty, float* g, float* cx,
                            float* cy, float* cl, float min_cosine) {
  (void)cx;
  (void)cy;
  (void)cl;
  if (b < a + 2) return;
  const int m = b - a;
  g_ux.resize(m);
  g_uy.resize(m);
  for (int k = 0; k < m; ++k) {
    float len = 0;
    chord(x, y, a + k, a + k + 1, g_ux[k], g_uy[k], len);
  }
  smooth_run(a, b, kinds, tx, ty, g, g_ux.data(), g_uy.data(), min_cosine);
}

void balance_tangent_(const int& bend, const float& s0_before, const float& s1_before,
                      const float& s0_after, const float& s1_after, float& tx, float& ty,
                      int& done) {
  done = 0;
  const float gg = static_cast<float>(bend) * 0.7f;
  const float p = (s0_before - s1_before) * gg;
  const float q = (s0_after - s1_after) * gg;
  float e = (p + q) * 0.7f;
  const float z = e * gg;
  // Small turns either way are left alone (one test for both signs); a turn beyond the one
  // the side it turns to allows is cut to that one.
  if (std::fabs(z) < 0.01f) return;
  // (Both sides worked out and picked by masks: which side and whether it cuts follow
  // the outline, too irregularly for a branch.)
  const bool negative = z < 0;
  const bool cut = (negative & (z < gg * p)) | (!negative & (z > gg * q));
  e = pick_float(cut, pick_float(negative, p, q), e);
  const double c = std::sqrt(std::max(0.0, 1.0 - static_cast<double>(e) * e));
  const float nx = static_cast<float>(tx * c - ty * static_cast<double>(e));
  const float ny = static_cast<float>(ty * c + tx * static_cast<double>(e));
  tx = nx;
  ty = ny;
  done = 1;
}
