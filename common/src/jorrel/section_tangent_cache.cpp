#include "section_tangent_cache.h"

#include <algorithm>
#include <cstring>

#include "tangent_steps.h"

namespace {

constexpr short kStart = 12;
constexpr short kCorner = 13;
constexpr short kCurve = 14;
constexpr short kTangent = 15;

std::uint32_t bits(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
bool same(double p, double q) { return std::memcmp(&p, &q, sizeof p) == 0; }
bool same(float p, float q) { return bits(p) == bits(q); }

}  // namespace

bool SectionTangentCache::cacheable(int a, int b, int first, int last, const short* kinds,
                                    const float* x, const float* y, float min_cosine,
                                    Key& key) const {
  if (a < 1 || first < 1 || b - a + 1 < kMinPoints) return false;
  key = Key{};
  key.a = a;
  key.min_cosine = min_cosine;
  key.ka = kinds[a - 1];
  key.kb = kinds[b - 1];
  key.b_at_last = b >= last;
  key.kb_next = b < last ? kinds[b] : 0;
  key.closed = kinds[b - 1] == kCurve && kinds[a - 1] == kStart && x[a - 1] == x[b - 1] &&
               y[a - 1] == y[b - 1];
  if (key.closed) return true;
  // ends that take the tangent of a neighbouring run go to the routine
  key.tangent_start = kinds[a - 1] == kTangent && a > first;
  if (!key.tangent_start && kinds[a - 1] == kCurve) return false;
  key.tangent_end = kinds[b - 1] == kTangent && b - a >= 2;
  if (!key.tangent_end && kinds[b - 1] == kCurve && b < last && kinds[b] > kStart) return false;
  if (key.tangent_start) {
    key.start_x = bits(x[a - 2]);
    key.start_y = bits(y[a - 2]);
  }
  if (key.tangent_end) {
    const int next = (b >= last || kinds[b] < kCorner) ? first + 1 : b + 1;
    key.next_x = bits(x[next - 1]);
    key.next_y = bits(y[next - 1]);
  }
  return true;
}

// Row k of the spline system (closed: cyclic, with the corner terms folded in; open: the
// end rows as the run's end kinds give them), and the right side of the closed system's
// correction.
SectionTangentCache::Row SectionTangentCache::row(int k) const {
  Row w{0, 1, 0, 0, 0, 0};
  if (key_.closed) {
    const int n = n_ - 1;
    const int kp = (k + n - 1) % n;
    const double r0 = tangent_steps::chord_weight(s_[kp].vlen);
    const double r1 = tangent_steps::chord_weight(s_[k].vlen);
    w.sub = r0;
    w.diag = 2 * (r0 + r1);
    w.sup = r1;
    w.rx = 3 * (r0 * s_[kp].vux + r1 * s_[k].vux);
    w.ry = 3 * (r0 * s_[kp].vuy + r1 * s_[k].vuy);
    if (k == 0) {
      w.diag -= gamma_;
      w.u = gamma_;
    }
    if (k == n - 1) {
      w.diag -= alpha_ * beta_ / gamma_;
      w.u = beta_;
    }
    return w;
  }
  const int m = n_;
  if (k == 0) {
    if (key_.tangent_start) {
      w.rx = start_ux_;
      w.ry = start_uy_;
    } else {
      w.diag = 2;
      w.sup = 1;
      w.rx = 3.0 * s_[0].ux;
      w.ry = 3.0 * s_[0].uy;
    }
  } else if (k == m - 1) {
    if (key_.tangent_end) {
      w.rx = end_ux_;
      w.ry = end_uy_;
    } else {
      w.sub = 1;
      w.diag = 2;
      w.rx = 3.0 * s_[m - 2].ux;
      w.ry = 3.0 * s_[m - 2].uy;
    }
  } else {
    const double r0 = tangent_steps::chord_weight(s_[k - 1].len);
    const double r1 = tangent_steps::chord_weight(s_[k].len);
    w.sub = r0;
    w.diag = 2 * (r0 + r1);
    w.sup = r1;
    w.rx = 3 * (r0 * s_[k - 1].ux + r1 * s_[k].ux);
    w.ry = 3 * (r0 * s_[k - 1].uy + r1 * s_[k].uy);
  }
  return w;
}

void SectionTangentCache::chords(int from, int to) {
  from = std::max(from, 0);
  to = std::min(to, n_ - 2);
  for (int i = from; i <= to; ++i) {
    Slot& p = s_[i];
    const Slot& q = s_[i + 1];
    tangent_steps::chord_between(p.x, p.y, q.x, q.y, p.ux, p.uy, p.len);
    if (key_.closed) vekto_(p.x, p.y, q.x, q.y, p.vlen, p.vux, p.vuy);
  }
}

// Forward elimination from row `from`; past row `clean_after` it stops where a row's values
// equal the kept ones. Returns the last row that changed.
int SectionTangentCache::eliminate(int from, int clean_after) {
  const int rows = key_.closed ? n_ - 1 : n_;
  for (int k = std::max(from, 0); k < rows; ++k) {
    const Row w = row(k);
    const bool first = k == 0;
    const Slot* p = first ? nullptr : &s_[k - 1];
    double c, dx = w.rx, dy = w.ry, du = w.u, c2, zero = 0;
    tangent_steps::elimination_step(first, w.sub, w.diag, w.sup, first ? 0.0 : p->cp,
                                    first ? 0.0 : p->dx, first ? 0.0 : p->dy, c, dx, dy);
    if (key_.closed)
      tangent_steps::elimination_step(first, w.sub, w.diag, w.sup, first ? 0.0 : p->cp,
                                      first ? 0.0 : p->du, 0.0, c2, du, zero);
    Slot& q = s_[k];
    if (k > clean_after && same(c, q.cp) && same(dx, q.dx) && same(dy, q.dy) &&
        (!key_.closed || same(du, q.du)))
      return k - 1;
    q.cp = c;
    q.dx = dx;
    q.dy = dy;
    q.du = key_.closed ? du : 0;
  }
  return rows - 1;
}

// Back substitution from row `from` down; below row `clean_before` it stops where a row's
// values equal the kept ones. Returns the lowest row that changed.
int SectionTangentCache::substitute(int from, int clean_before) {
  const int rows = key_.closed ? n_ - 1 : n_;
  for (int k = std::min(from, rows - 1); k >= 0; --k) {
    const Slot& q = s_[k];
    double sx = q.dx, sy = q.dy, su = q.du;
    if (k < rows - 1) {
      const Slot& up = s_[k + 1];
      sx -= q.cp * up.sx;
      sy -= q.cp * up.sy;
      su -= q.cp * up.su;
    }
    Slot& w = s_[k];
    if (k < clean_before && same(sx, w.sx) && same(sy, w.sy) && same(su, w.su)) return k + 1;
    w.sx = sx;
    w.sy = sy;
    w.su = su;
  }
  return 0;
}

// The tangents of the rows from .. to out of the solved system.
void SectionTangentCache::system_tangents(int from, int to) {
  for (int k = from; k <= to; ++k) {
    Slot& q = s_[k];
    double vx = q.sx, vy = q.sy;
    if (key_.closed) {
      vx -= fx_ * q.su;
      vy -= fy_ * q.su;
    }
    float ux = static_cast<float>(vx), uy = static_cast<float>(vy);
    tangent_steps::normalize(ux, uy);
    q.tx = ux;
    q.ty = uy;
  }
  if (key_.closed && from == 0) {
    s_[n_ - 1].tx = s_[0].tx;
    s_[n_ - 1].ty = s_[0].ty;
  }
}

namespace {

using Pass = SectionTangentCache::Pass;
using tangent_steps::SmoothingState;

SmoothingState state_of(const Pass& p) { return SmoothingState{p.bend, p.s0, p.s1}; }

// One step's result kept (or, when `compare`, found equal to the kept one: then false).
bool keep(Pass& p, const SmoothingState& st, float tx, float ty, float nx, float ny, bool compare) {
  p.ox = tx;
  p.oy = ty;
  if (compare && st == state_of(p) && same(nx, p.px) && same(ny, p.py)) return false;
  p.bend = st.bend;
  p.s0 = st.s0;
  p.s1 = st.s1;
  p.px = nx;
  p.py = ny;
  return true;
}

}  // namespace

// Both smoothing passes where tangents or chords lo .. hi changed; out_lo .. out_hi the
// smoothed tangents that were recomputed.
void SectionTangentCache::smooth(int lo, int hi, int& out_lo, int& out_hi) {
  const int m = n_ - 1;  // segments
  const float mc = key_.min_cosine;
  // forward: step k reads chords k - 1, k and tangents k, k + 1
  int k0 = std::max(lo - 1, 0), k_end = m;
  SmoothingState st;
  if (k0 == 0) {
    const Slot &q = s_[0], &n = s_[1];
    st = tangent_steps::smoothing_start(q.ux, q.uy, q.tx, q.ty, n.tx, n.ty, mc);
    keep(s_[0].fw, st, q.tx, q.ty, n.tx, n.ty, false);
    k0 = 1;
  } else {
    st = state_of(s_[k0 - 1].fw);
  }
  for (int k = k0; k < m; ++k) {
    float tx = s_[k - 1].fw.px, ty = s_[k - 1].fw.py, nx = s_[k + 1].tx, ny = s_[k + 1].ty;
    tangent_steps::smoothing_step(s_[k].ux, s_[k].uy, tx, ty, nx, ny, st, mc);
    if (!keep(s_[k].fw, st, tx, ty, nx, ny, k > hi)) {
      k_end = k;
      break;
    }
  }
  if (k_end == m) {
    s_[m].fw.ox = s_[m - 1].fw.px;
    s_[m].fw.oy = s_[m - 1].fw.py;
  }
  const int f_lo = std::max(lo - 1, 0), f_hi = k_end;
  // backward (the pass over the reversed, negated run): step p reads chords p - 1, p and
  // tangents p - 1, p
  int p0 = std::min(hi + 1, m), p_end = 0;
  if (p0 == m) {
    const Slot &q = s_[m], &n = s_[m - 1];
    st = tangent_steps::smoothing_start(-n.ux, -n.uy, -q.tx, -q.ty, -n.tx, -n.ty, mc);
    keep(s_[m].bw, st, -q.tx, -q.ty, -n.tx, -n.ty, false);
    p0 = m - 1;
  } else {
    st = state_of(s_[p0 + 1].bw);
  }
  for (int p = p0; p >= 1; --p) {
    float tx = s_[p + 1].bw.px, ty = s_[p + 1].bw.py, nx = -s_[p - 1].tx, ny = -s_[p - 1].ty;
    tangent_steps::smoothing_step(-s_[p - 1].ux, -s_[p - 1].uy, tx, ty, nx, ny, st, mc);
    if (!keep(s_[p].bw, st, tx, ty, nx, ny, p < lo)) {
      p_end = p;
      break;
    }
  }
  if (p_end == 0) {
    s_[0].bw.ox = s_[1].bw.px;
    s_[0].bw.oy = s_[1].bw.py;
  }
  const int b_lo = p_end, b_hi = std::min(hi + 1, m);
  out_lo = std::min(f_lo, b_lo);
  out_hi = std::max(f_hi, b_hi);
  for (int p = out_lo; p <= out_hi; ++p) {
    Slot& q = s_[p];
    tangent_steps::smoothing_join(q.fw.ox, q.fw.oy, q.bw.ox, q.bw.oy, q.rx, q.ry);
  }
}

void SectionTangentCache::full() {
  const int rows = key_.closed ? n_ - 1 : n_;
  chords(0, n_ - 2);
  if (key_.closed) {
    const double r_last = tangent_steps::chord_weight(s_[rows - 1].vlen);
    const double r_first = tangent_steps::chord_weight(s_[0].vlen);
    alpha_ = r_last;
    beta_ = r_last;
    gamma_ = -(2 * (r_last + r_first));
  }
  eliminate(0, rows);
  substitute(rows - 1, -1);
  if (key_.closed) {
    const int n = rows;
    const double vq = s_[0].su + alpha_ / gamma_ * s_[n - 1].su;
    fx_ = (s_[0].sx + alpha_ / gamma_ * s_[n - 1].sx) / (1 + vq);
    fy_ = (s_[0].sy + alpha_ / gamma_ * s_[n - 1].sy) / (1 + vq);
  }
  system_tangents(0, rows - 1);
  int lo, hi;
  smooth(0, n_ - 1, lo, hi);
}

// Points lo .. hi are new (the slots hold them), the rest kept as they were.
void SectionTangentCache::update(int lo, int hi) {
  const int rows = key_.closed ? n_ - 1 : n_;
  chords(lo - 1, hi);
  const int f_hi = eliminate(lo - 1, hi + 1);
  const int b_lo = substitute(f_hi, lo - 1);
  int t_lo = b_lo, t_hi = f_hi;
  if (key_.closed) {
    const int n = rows;
    const double vq = s_[0].su + alpha_ / gamma_ * s_[n - 1].su;
    const double fx = (s_[0].sx + alpha_ / gamma_ * s_[n - 1].sx) / (1 + vq);
    const double fy = (s_[0].sy + alpha_ / gamma_ * s_[n - 1].sy) / (1 + vq);
    if (!same(fx, fx_) || !same(fy, fy_)) {
      t_lo = 0;
      t_hi = rows - 1;
    }
    fx_ = fx;
    fy_ = fy;
  }
  if (t_lo <= t_hi) system_tangents(t_lo, t_hi);
  if (key_.closed && t_lo == 0) t_hi = n_ - 1;
  int out_lo, out_hi;
  smooth(std::min(t_lo, lo - 1), std::max(t_hi, hi), out_lo, out_hi);
}

void SectionTangentCache::write(int a, int b, int first, int last, const short* kinds,
                                const float* x, const float* y, float* tx, float* ty, float* g,
                                float* cx, float* cy, float* cl) const {
  if (key_.tangent_start) {
    cx[a - 2] = start_ux_;
    cy[a - 2] = start_uy_;
    cl[a - 2] = start_len_;
  }
  for (int i = 0; i + 1 < n_; ++i) {
    const Slot& q = s_[i];
    cx[a + i - 1] = q.ux;
    cy[a + i - 1] = q.uy;
    cl[a + i - 1] = q.len;
  }
  if (key_.tangent_end) {
    cx[b - 1] = end_ux_;
    cy[b - 1] = end_uy_;
    cl[b - 1] = end_len_;
  }
  for (int i = 0; i < n_; ++i) {
    tx[a + i - 1] = s_[i].rx;
    ty[a + i - 1] = s_[i].ry;
  }
  if (key_.closed) {
    for (int i = 0; i + 1 < n_; ++i) g[a + i - 1] = 0;
    return;
  }
  for (int i = 0; i < n_; ++i) g[a + i - 1] = static_cast<float>(s_[i].cp);
  if (kinds[b - 1] != kCurve) {
    g[b - 3] = tx[b - 1];
    g[b - 2] = ty[b - 1];
  }
  if (kinds[b - 1] == kCorner && (b >= last || kinds[b] < kCorner) && x[b - 1] == x[a - 1] &&
      y[b - 1] == y[a - 1]) {
    tx[b - 1] = tx[first - 1];
    ty[b - 1] = ty[first - 1];
  }
}

void SectionTangentCache::compute(int a, int b, int first, int last, const short* kinds,
                                  const float* x, const float* y, float* tx, float* ty,
                                  float* g, float* cx, float* cy, float* cl, float min_cosine) {
  Key key;
  if (!cacheable(a, b, first, last, kinds, x, y, min_cosine, key)) {
    direct(a, b, first, last, kinds, x, y, tx, ty, g, cx, cy, cl, min_cosine);
    return;
  }
  const int n = b - a + 1;
  const float* px = x + (a - 1);
  const float* py = y + (a - 1);
  auto same_point = [&](int slot, int i) {
    return same(s_[slot].x, px[i]) && same(s_[slot].y, py[i]);
  };
  int lo = 0, hi = n - 1;
  bool incremental = valid_ && key == key_;
  if (incremental) {
    const int common = std::min(n, n_);
    while (lo < common && same_point(lo, lo)) ++lo;
    int tail = 0;
    while (tail < common - lo && same_point(n_ - 1 - tail, n - 1 - tail)) ++tail;
    hi = n - 1 - tail;
    const int old_hi = n_ - 1 - tail;
    if (n == n_ && lo == n) {
      ++reused_;
      write(a, b, first, last, kinds, x, y, tx, ty, g, cx, cy, cl);
      return;
    }
    incremental = lo >= 2 && hi <= n - 3;
    if (incremental) {
      // the changed slots replaced by the new points' (kept slots after them move along)
      const int old_count = old_hi - lo + 1, new_count = hi - lo + 1;
      if (new_count > old_count)
        s_.insert(s_.begin() + lo, static_cast<std::size_t>(new_count - old_count), Slot{});
      else if (new_count < old_count)
        s_.erase(s_.begin() + lo, s_.begin() + lo + (old_count - new_count));
    }
  }
  if (!incremental) {
    lo = 0;
    hi = n - 1;
    s_.assign(static_cast<std::size_t>(n), Slot{});
  }
  for (int i = lo; i <= hi; ++i) {
    s_[i].x = px[i];
    s_[i].y = py[i];
  }
  n_ = n;
  if (incremental) {
    ++reused_;
    update(lo, hi);
  } else {
    key_ = key;
    valid_ = true;
    if (key_.tangent_start)
      tangent_steps::chord(x, y, a - 1, a, start_ux_, start_uy_, start_len_);
    if (key_.tangent_end) {
      const int next = (b >= last || kinds[b] < kCorner) ? first + 1 : b + 1;
      tangent_steps::chord(x, y, b, next, end_ux_, end_uy_, end_len_);
    }
    full();
  }
  write(a, b, first, last, kinds, x, y, tx, ty, g, cx, cy, cl);
}

// Everything curve_section_tangents_ reads for run a .. b (b >= a + 2), appended to
// words_ as e's key (the run's place in the arrays is not part of it: a run moved along
// with its neighbours reads and writes the same values), and the ranges it writes: the
// chords from e.chord_from (0-based) for
// e.chord_count entries, the tangents a .. b, the auxiliary values of e.g_count points
// from a on. False where the run is not kept (the routine then runs as it is).
bool SectionTangentCache::direct_key(int a, int b, int first, int last, const short* kinds,
                                     const float* x, const float* y, const float* tx,
                                     const float* ty, float min_cosine, Solved& e) {
  if (a < 1 || b < a + 2 || b - a + 1 > kMemoPoints || first < 1 || first > a) return false;
  const short ka = kinds[a - 1], kb = kinds[b - 1];
  const bool closed = kb == kCurve && ka == kStart && x[a - 1] == x[b - 1] && y[a - 1] == y[b - 1];
  // The routine reads what follows the run only where a corner, curve or tangent point
  // follows it: a start point (the next contour's) or the end of the arrays leave it the
  // same, so such a run is kept the same way whether `last` is its contour's last point
  // or the glyph's.
  const bool inside = b < last && kinds[b] >= kCorner;
  // the values the ends read besides the run's points
  std::uint32_t extra[6];
  int extras = 0;
  auto add = [&](float v) { extra[extras++] = bits(v); };
  if (closed) {
    e.chord_from = a - 1;
    e.chord_count = b - a;
    e.g_count = b - a;
  } else {
    const bool tangent_start = ka == kTangent && a > first;
    const bool tangent_end = kb == kTangent;
    e.chord_from = tangent_start ? a - 2 : a - 1;
    e.chord_count = b - 1 - e.chord_from + (tangent_end ? 1 : 0);
    e.g_count = b - a + 1;
    if (tangent_start) {
      add(x[a - 2]);
      add(y[a - 2]);
    } else if (ka == kCurve) {
      add(tx[a - 1]);
      add(ty[a - 1]);
    }
    if (tangent_end) {
      const int next = (!inside || kinds[b] < kCorner) ? first + 1 : b + 1;
      add(x[next - 1]);
      add(y[next - 1]);
    } else if (kb == kCurve && inside && kinds[b] > kStart) {
      add(tx[b - 1]);
      add(ty[b - 1]);
    }
    if (kb == kCorner && (!inside || kinds[b] < kCorner) && x[b - 1] == x[a - 1] &&
        y[b - 1] == y[a - 1] && first < a) {
      add(tx[first - 1]);
      add(ty[first - 1]);
    }
  }
  const std::size_t at = used_;
  const std::size_t points = static_cast<std::size_t>(b - a + 1);
  const std::size_t words = 4 + 2 * points + static_cast<std::size_t>(extras);
  std::uint32_t* k = more_words(words);
  k[0] = static_cast<std::uint32_t>(b - a);
  k[1] = static_cast<std::uint16_t>(ka) | static_cast<std::uint32_t>(static_cast<std::uint16_t>(kb)) << 16;
  k[2] = (a > first ? 1u : 0u) | (inside ? 2u : 0u) |
         (inside ? static_cast<std::uint32_t>(static_cast<std::uint16_t>(kinds[b])) << 16 : 0u);
  k[3] = bits(min_cosine);
  std::memcpy(k + 4, x + (a - 1), points * sizeof(float));
  std::memcpy(k + 4 + points, y + (a - 1), points * sizeof(float));
  for (int i = 0; i < extras; ++i) k[4 + 2 * points + static_cast<std::size_t>(i)] = extra[i];
  e.key_at = static_cast<std::uint32_t>(at);
  e.key_words = static_cast<std::uint32_t>(words);
  // two words a step (the hash only spreads the kept results over the table)
  std::uint64_t h = 1469598103934665603ull;
  std::size_t i = 0;
  for (; i + 1 < words; i += 2) {
    std::uint64_t two;
    std::memcpy(&two, k + i, sizeof two);
    h ^= two;
    h *= 1099511628211ull;
  }
  if (i < words) {
    h ^= k[i];
    h *= 1099511628211ull;
  }
  h ^= h >> 32;  // the upper words down into the table's index bits
  h *= 0x9e3779b97f4a7c15ull;
  e.hash = h ^ (h >> 29);
  return true;
}

void SectionTangentCache::direct(int a, int b, int first, int last, const short* kinds,
                                 const float* x, const float* y, float* tx, float* ty, float* g,
                                 float* cx, float* cy, float* cl, float min_cosine) {
  if (used_ > kMemoWords) {
    used_ = 0;
    solved_.clear();
    table_.clear();
  }
  Solved e;
  if (!direct_key(a, b, first, last, kinds, x, y, tx, ty, min_cosine, e)) {
    curve_section_tangents_(a, b, first, last, kinds, x, y, tx, ty, g, cx, cy, cl, min_cosine);
    return;
  }
  const int points = b - a + 1;
  if (table_.empty()) table_.assign(1024, 0);
  const std::size_t mask = table_.size() - 1;
  std::size_t slot = static_cast<std::size_t>(e.hash) & mask;
  for (; table_[slot] != 0; slot = (slot + 1) & mask) {
    const Solved& o = solved_[table_[slot] - 1];
    if (o.hash != e.hash || o.key_words != e.key_words ||
        !std::equal(words_.data() + e.key_at, words_.data() + used_, words_.data() + o.key_at))
      continue;
    used_ = e.key_at;  // the probe's key is not kept
    const std::uint32_t* v = words_.data() + o.key_at + o.key_words;
    std::memcpy(tx + (a - 1), v, sizeof(float) * points);
    v += points;
    std::memcpy(ty + (a - 1), v, sizeof(float) * points);
    v += points;
    std::memcpy(g + (a - 1), v, sizeof(float) * o.g_count);
    v += o.g_count;
    // the same key gives the same ranges about the run (this run's chords start at e's)
    std::memcpy(cx + e.chord_from, v, sizeof(float) * o.chord_count);
    v += o.chord_count;
    std::memcpy(cy + e.chord_from, v, sizeof(float) * o.chord_count);
    v += o.chord_count;
    std::memcpy(cl + e.chord_from, v, sizeof(float) * o.chord_count);
    ++recalled_;
    return;
  }
  curve_section_tangents_(a, b, first, last, kinds, x, y, tx, ty, g, cx, cy, cl, min_cosine);
  // the written values after the key
  std::uint32_t* v = more_words(2 * points + e.g_count + 3 * e.chord_count);
  std::memcpy(v, tx + (a - 1), sizeof(float) * points);
  v += points;
  std::memcpy(v, ty + (a - 1), sizeof(float) * points);
  v += points;
  std::memcpy(v, g + (a - 1), sizeof(float) * e.g_count);
  v += e.g_count;
  std::memcpy(v, cx + e.chord_from, sizeof(float) * e.chord_count);
  v += e.chord_count;
  std::memcpy(v, cy + e.chord_from, sizeof(float) * e.chord_count);
  v += e.chord_count;
  std::memcpy(v, cl + e.chord_from, sizeof(float) * e.chord_count);
  solved_.push_back(e);
  table_[slot] = static_cast<std::uint32_t>(solved_.size());
  if (2 * solved_.size() > table_.size()) {  // grow: every result into a table twice as large
    table_.assign(table_.size() * 2, 0);
    const std::size_t m = table_.size() - 1;
    for (std::size_t i = 0; i < solved_.size(); ++i) {
      std::size_t s2 = static_cast<std::size_t>(solved_[i].hash) & m;
      while (table_[s2] != 0) s2 = (s2 + 1) & m;
      table_[s2] = static_cast<std::uint32_t>(i + 1);
    }
  }
}
