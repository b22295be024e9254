// The QK curve point distribution.
#include "qk_check_session.h"

namespace {

// --- curve point distribution ------------------------------------------------------

constexpr float kPi = 3.1415926f, kTwoPi = 6.28318f;
constexpr int kTargetCapacity = 100;

}  // namespace

void angle_difference_(const float& a, const float& b, float& difference) {
  float u = a, v = b;
  if (std::fabs(u - v) > kPi) {
    if (u < 0) u += kTwoPi;
    if (v < 0) v += kTwoPi;
  }
  float d = u - v;
  if (d > kPi) d -= kTwoPi;
  if (d < -kPi) d += kTwoPi;
  difference = d;
}

void target_angles_(const float& start, const float& end, const int& direction, float* list,
                    int& count, const int& capacity) {
  constexpr float kStep = 0.523599f, kQuarter = 1.5707963f, kFull = 6.2831855f, kNear = 1e-4f;
  count = 0;
  auto put = [&](float v) {
    if (count < capacity) list[count++] = v;
  };
  put(start);
  float a0 = start < 0 ? start + kFull : start;
  float a1 = end < 0 ? end + kFull : end;
  // k evenly spaced angles between a0 and t, then t; k is one less when the gap is a
  // whole number of steps
  auto fill = [&](float t) {
    const float q = std::fabs(t - a0) / kStep;
    int k = static_cast<int>(std::floor(q));
    if (q - static_cast<float>(k) < kNear) --k;
    if (static_cast<float>(k + 1) - q < kNear) k = static_cast<int>(std::lround(q)) - 1;
    for (int i = 1; i <= k; ++i) put(a0 + (t - a0) * static_cast<float>(i) / static_cast<float>(k + 1));
    put(t);
    a0 = t;
  };
  if (direction > 0) {
    if (a1 <= a0) a1 += kFull;
    for (int i = 1; i <= 12; ++i) {
      float t = std::min(kQuarter * static_cast<float>(i), a1);
      if (a1 - t < kNear) t = a1;  // an end within rounding of a quarter is that quarter
      if (t <= a0) continue;
      fill(t);
      if (t >= a1) break;
    }
  } else if (direction < 0) {
    if (a1 >= a0) a0 += kFull;
    for (int i = 1; i <= 12; ++i) {
      float t = std::max(3.0f * kFull - kQuarter * static_cast<float>(i), a1);
      if (t - a1 < kNear) t = a1;
      if (t >= a0) continue;
      fill(t);
      if (t <= a1) break;
    }
  }
  for (int i = 0; i < count; ++i) {
    if (list[i] > kPi) list[i] -= kFull;
    if (list[i] > kPi) list[i] -= kFull;
  }
}

namespace qk_check {

float angle_diff(float a, float b) {
  float d;
  angle_difference_(a, b, d);
  return d;
}

// What a chord's biarc fit reads: its two points, the tangents at both ends, its direction.
constexpr std::size_t kChordInputs = 10;

struct ChordData {
  bool biarc = false;
  float c1x = 0, c1y = 0, r1 = 0, c2x = 0, c2y = 0, r2 = 0;
  int s = 0;        // turning direction, 0 no regular bend
  float delta = 0;  // turning angle of the two tangents
  bool arc_made = false;   // the biarc (biarc, centres and radii) is made
  bool turn_made = false;  // the turn (direction and angle) is made
};

// The angles of the tangents met so far, by the bits of their two values (std::atan2 is
// a function of its arguments alone: an angle met again is taken over). Each slot holds
// the last one that fell into it.
class AngleMemo {
 public:
  float operator()(float y, float x) {
    if (keys_.empty()) {
      // the empty slots' key stands for two NaNs: their slots hold their angle
      keys_.assign(kSlots, ~std::uint64_t{0});
      float nan;
      const std::uint32_t all = ~std::uint32_t{0};
      std::memcpy(&nan, &all, sizeof nan);
      values_.assign(kSlots, std::atan2(nan, nan));
    }
    std::uint32_t by, bx;
    std::memcpy(&by, &y, sizeof by);
    std::memcpy(&bx, &x, sizeof bx);
    const std::uint64_t key = std::uint64_t{by} << 32 | bx;
    const std::size_t slot = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> (64 - kSlotBits));
    if (keys_[slot] == key) return values_[slot];
    const float v = std::atan2(y, x);
    keys_[slot] = key;
    values_[slot] = v;
    return v;
  }

 private:
  static constexpr int kSlotBits = 14;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  std::vector<std::uint64_t> keys_;
  std::vector<float> values_;
};

// Work storage of the curve point distribution, kept over its runs and contours.
struct DistributionScratch {
  AngleMemo angle;
  // The biarc fits of the chords (by first point) as the tangents and points now stand:
  // valid where the stamp is the current one. Each fit keeps the values it was made from
  // (the chord's points, its end tangents and its direction), so that a fit whose values
  // came back after an edit elsewhere is taken over instead of made again.
  std::vector<ChordData> chords;
  std::vector<std::array<float, kChordInputs>> inputs;  // compared to the bit
  std::vector<unsigned> stamps;
  unsigned stamp = 1;
  std::size_t stamped = 0;  // the stamps of the present call lie before this one
  // No fit is known any more (storage taken over from an earlier call).
  void forget_fits() {
    std::fill(stamps.begin(), stamps.begin() + static_cast<std::ptrdiff_t>(stamped), 0u);
    stamped = 0;
    stamp = 1;
  }
  std::vector<float> sx, sy, sa, targets, nx, ny, th;
  std::vector<std::pair<int, int>> tried;  // old point, new point of its chord
  std::vector<short> sk;
  std::vector<std::int16_t> sl;
  struct SavedTangents {
    int from = 0;
    std::vector<float> v[6];
  } saved;
  // a section walk's keys before and after, its labels before
  std::vector<std::uint32_t> key, key_after;
  std::vector<std::int16_t> labels_before;
  // the contour as it was, and before each pass
  std::vector<short> k0;
  std::vector<float> x0, y0;
  std::vector<std::int16_t> l0;
  std::vector<ContourState> states = std::vector<ContourState>(16);
};

struct Distribution {
  Run& r;
  Tangents& t;
  int f, l;   // the contour
  int a, b;   // the section
  float T2, T3;
  float settle;  // how far a new point may lie from the old one and still count as it
  DistributionScratch& w;
  FixedWalks& fixed;
  bool keyed;  // the walks read nothing but what walk_key holds
  // The walk over the present section: the point count it began with, the most points
  // beyond that a room test asked for, whether it wrote the end mark.
  int n_start = 0;
  int need = std::numeric_limits<int>::min();
  bool sentinel = false;

  void section_tangents() {
    forget_chords();
    t.section(r, a, b, f, l);
  }
  // The tangents or points changed: the kept chord fits no longer hold.
  void forget_chords() { ++w.stamp; }
  // The section's tangent data (points a - 1 .. b), kept at the start of a run: the
  // section's tangents depend on its points alone, so a run that puts its old points back
  // takes them back too instead of computing them anew.
  using SavedTangents = DistributionScratch::SavedTangents;
  void save_tangents(SavedTangents& s, int to) const {
    s.from = std::max(a - 1, 1);
    const std::vector<float>* arrays[6] = {&t.tx, &t.ty, &t.g, &t.cx, &t.cy, &t.cl};
    for (int k = 0; k < 6; ++k)
      s.v[k].assign(arrays[k]->begin() + (s.from - 1), arrays[k]->begin() + to);
  }
  void restore_tangents(const SavedTangents& s) {
    std::vector<float>* arrays[6] = {&t.tx, &t.ty, &t.g, &t.cx, &t.cy, &t.cl};
    for (int k = 0; k < 6; ++k)
      std::copy(s.v[k].begin(), s.v[k].end(), arrays[k]->begin() + (s.from - 1));
    forget_chords();
  }
  // Arrival tangent at i: at a corner point the curve's own (aux), else the tangent.
  void end_tangent(int i, float& ux, float& uy) const { t.arrival(r, i, ux, uy); }
  float end_angle(int i) const {
    float ux, uy;
    end_tangent(i, ux, uy);
    return w.angle(uy, ux);
  }
  // The chord from point j, fitted anew only when the tangents or points changed since:
  // its turn where `turn` asks for it, its biarc where `arc` does (the section's walk reads
  // the bends and turns alone, the deviation test the arcs alone).
  // (The reference holds until the next call: a later chord may grow the storage.)
  const ChordData& chord(int j, bool arc = true, bool turn = true) {
    const std::size_t at = static_cast<std::size_t>(j);
    if (at >= w.stamps.size()) {
      w.stamps.resize(at + 1, 0);
      w.chords.resize(at + 1);
      w.inputs.resize(at + 1);
    }
    ChordData& c = w.chords[at];
    if (at >= w.stamped) w.stamped = at + 1;
    if (w.stamps[at] != w.stamp) {
      const float t0x = t.tx[j - 1], t0y = t.ty[j - 1];
      float t1x, t1y;
      end_tangent(j + 1, t1x, t1y);
      const float values[kChordInputs] = {r.x(j), r.y(j), r.x(j + 1), r.y(j + 1), t0x, t0y,
                                          t1x,    t1y,    t.cx[j - 1], t.cy[j - 1]};
      float* kept = w.inputs[at].data();
      if (w.stamps[at] == 0 || std::memcmp(values, kept, sizeof values) != 0) {
        c = ChordData{};
        std::memcpy(kept, values, sizeof values);
      }
      w.stamps[at] = w.stamp;
    }
    if (turn && !c.turn_made) fit_turn(w.inputs[at].data(), c, w.angle);
    if (arc && !c.arc_made) fit_arc(w.inputs[at].data(), c);
    return c;
  }
  // The values as chord() gathers them: the chord's points, the end tangents, the chord's
  // direction.
  [[gnu::flatten]] static void fit_turn(const float* v, ChordData& c, AngleMemo& angle) {
    const float t0x = v[4], t0y = v[5], t1x = v[6], t1y = v[7];
    float s0, s1, k0, k1;
    tangent_side_test_(v[8], v[9], t0x, t0y, t1x, t1y, s0, s1, k0, k1, c.s);
    c.delta = angle(t0x * t1y - t0y * t1x, t0x * t1x + t0y * t1y);
    c.turn_made = true;
  }
  [[gnu::flatten]] static void fit_arc(const float* v, ChordData& c) {
    float jx, jy;
    int status = 1;
    tangent_pair_intersection_(v[0], v[1], v[4], v[5], v[2], v[3], v[6], v[7], jx, jy, c.r1,
                               c.c1x, c.c1y, c.r2, c.c2x, c.c2y, status);
    c.biarc = status == 0 && std::isfinite(c.r1) && std::isfinite(c.r2);
    c.arc_made = true;
  }
  // Shifts the points from position `from` to the end by `by` places (both ways).
  void shift_tail(int from, int by) {
    forget_chords();
    sentinel = true;
    const int count = r.n - from + 1;
    if (count > 0 && by != 0) {
      std::memmove(r.kinds + from - 1 + by, r.kinds + from - 1, sizeof(short) * count);
      std::memmove(r.xs + from - 1 + by, r.xs + from - 1, sizeof(float) * count);
      std::memmove(r.ys + from - 1 + by, r.ys + from - 1, sizeof(float) * count);
      std::memmove(r.labels + from - 1 + by, r.labels + from - 1, sizeof(std::int16_t) * count);
    }
    r.n += by;
    l += by;
    b += by;
    if (r.n < r.capacity) r.kinds[r.n] = 0;
  }
  // Run q .. o (o moves with the points), direction dir. Status 0 done or left alone,
  // 1 restored at a limit, 2 no room.
  int run(int q, int& o, int dir) {
    const int n = o - q + 1;
    if (dir == 0 || n > 100 || n < 2) return 0;
    float D = T2 * T2, Dmin = 0.0025f * T2 * T2, Rbig = 5 * T2, Rsmall = 2 * T2;
    if (q == f && o == l) {
      float x0, x1, y0, y1;
      const int count = l - f + 1;
      weite_(r.xs + f - 1, count, x0, x1);
      weite_(r.ys + f - 1, count, y0, y1);
      const float w = std::min(x1 - x0, y1 - y0) / 4;
      if (w < T2) {
        D = w * w;
        Dmin = 0.0025f * w * w;
        Rbig = 5 * w;
        Rsmall = w / 2;
      }
    }
    // the run as it was: positions, kinds, labels and tangent angles (unwrapped)
    std::vector<float>&sx = w.sx, &sy = w.sy, &sa = w.sa;
    std::vector<short>& sk = w.sk;
    std::vector<std::int16_t>& sl = w.sl;
    sx.resize(n);
    sy.resize(n);
    sa.resize(n);
    sk.resize(n);
    sl.resize(n);
    float end_raw = 0;  // the end point's own angle
    for (int i = 0; i < n; ++i) {
      sx[i] = r.x(q + i);
      sy[i] = r.y(q + i);
      sk[i] = r.k(q + i);
      sl[i] = r.labels[q + i - 1];
      const float a = i == n - 1 ? end_raw = end_angle(o)
                                 : w.angle(t.ty[q + i - 1], t.tx[q + i - 1]);
      sa[i] = i == 0 ? a : sa[i - 1] + angle_diff(a, sa[i - 1]);
    }
    const float start = sa[0];
    const float d = angle_diff(start, end_raw);
    if (!((std::fabs(d) >= 0.613f || r.k(o) == kCurve || n > 3) && (std::fabs(d) >= 0.01f || n > 2)))
      return 0;
    float list[kTargetCapacity];
    int count = 0;
    target_angles_(start, end_raw, dir, list, count, kTargetCapacity);
    if (count < 2) return 0;
    // targets unwrapped from the start angle on
    std::vector<float>& targets = w.targets;
    targets.resize(count);
    targets[0] = start;
    for (int i = 1; i < count; ++i) targets[i] = targets[i - 1] + angle_diff(list[i], list[i - 1]);
    // walk the old chords and place a point where the tangent reaches each target
    std::vector<float>&nx = w.nx, &ny = w.ny, &th = w.th;
    nx.assign(1, r.x(q));
    ny.assign(1, r.y(q));
    th.assign(1, start);
    float phi = start;
    std::size_t i = 1;
    const std::size_t last_target = targets.size() - 1;  // the end angle: point o
    for (int j = q; j < o && i < last_target; ++j) {
      const ChordData& c = chord(j);
      if (!c.biarc) return 0;
      phi += c.delta;
      float chord_angle = 0;
      bool chord_angle_made = false;
      while (i < last_target && static_cast<float>(dir) * (phi - targets[i]) >= 0) {
        const float theta = targets[i];
        float px, py;
        bool keep;
        if (std::fabs(phi - theta) < 0.01f) {
          if (j + 1 == o) {  // the end of the run
            i = last_target;
            break;
          }
          px = r.x(j + 1);
          py = r.y(j + 1);
          const bool small = std::fabs(c.r1) <= Rbig || std::fabs(c.r2) <= Rbig;
          const float dx = px - nx.back(), dy = py - ny.back();
          keep = dx * dx + dy * dy > (small ? Dmin : D);
        } else {
          if (!chord_angle_made) {
            chord_angle = w.angle(t.cy[j - 1], t.cx[j - 1]);
            chord_angle_made = true;
          }
          const bool second = static_cast<float>(dir) * angle_diff(chord_angle, theta) < 0;
          const float cx = second ? c.c2x : c.c1x, cy = second ? c.c2y : c.c1y;
          const float R = second ? c.r2 : c.r1;
          if (std::fabs(R) <= Rsmall) {
            ++i;
            continue;
          }
          px = cx + R * std::sin(theta);
          py = cy - R * std::cos(theta);
          const float dx = px - nx.back(), dy = py - ny.back();
          keep = dx * dx + dy * dy > (std::fabs(R) <= Rbig ? Dmin : D);
        }
        // a point the narrow-point checks would merge with the previous one is not kept
        const float rx = round_half_away(px), ry = round_half_away(py);
        keep = keep && !(std::fabs(rx - nx.back()) <= T2 && std::fabs(ry - ny.back()) <= T2);
        if (keep && std::isfinite(px) && std::isfinite(py)) {
          nx.push_back(rx);
          ny.push_back(ry);
          th.push_back(theta);
        }
        ++i;
      }
    }
    if (nx.size() > 1) {
      const float dx = nx.back() - r.x(o), dy = ny.back() - r.y(o);
      if (dx * dx + dy * dy <= Dmin || (std::fabs(dx) <= T2 && std::fabs(dy) <= T2)) {
        nx.pop_back();
        ny.pop_back();
        th.pop_back();
      }
    }
    nx.push_back(r.x(o));
    ny.push_back(r.y(o));
    th.push_back(targets.back());
    int m = static_cast<int>(nx.size());
    need = std::max(need, r.n - (n - m) - n_start);
    if (r.n - (n - m) >= r.capacity) return 2;
    // The tangents as they are at the start (of the section as it is now, points a - 1 ..
    // b), kept before the first new solve: until then they stay as they are.
    SavedTangents& saved = w.saved;
    bool kept = false;
    const int section_end = b;
    // New points that are the old ones (a settled run) leave the tangents as they are.
    bool same_points = m == n;
    for (int p = 1; p < m - 1 && same_points; ++p)
      same_points = r.k(q + p) == kCurve && r.x(q + p) == nx[p] && r.y(q + p) == ny[p];
    // the new points in place of the old inner ones
    shift_tail(o, m - n);
    o = q + m - 1;
    for (int p = 1; p < m - 1; ++p) {
      r.k(q + p) = kCurve;
      r.x(q + p) = nx[p];
      r.y(q + p) = ny[p];
      r.labels[q + p - 1] = sl[0];
    }
    // put old points back where the new outline strays too far from the old one
    std::vector<std::pair<int, int>>& tried = w.tried;
    for (bool first = true;; first = false) {
      // The old points whose deviation counts, each with the new point whose chord it
      // lies on: these follow from the angles alone, not from the tangents.
      tried.clear();
      bool out_of_targets = false;
      const float fd = static_cast<float>(dir);
      for (int k = 1, p = 1; k < n - 1; ++k) {
        // The first target past the old point's angle. The targets before the last one
        // found lie behind the previous old point and so behind this one when the angle
        // went on the run's way: the search goes on from there.
        if (!(k > 1 && fd * sa[k] >= fd * sa[k - 1])) p = 1;
        while (p < m && fd * (sa[k] - th[p]) >= 0) ++p;
        if (p >= m) {
          out_of_targets = true;
          break;
        }
        if (std::fabs(sa[k] - th[p]) < 0.01f || std::fabs(sa[k] - th[p - 1]) < 0.01f) continue;
        tried.emplace_back(k, p);
      }
      // An old point out of the targets ends the refinement with success, as does a run
      // with no deviation to test: no tangent decides it then.
      const bool no_test = out_of_targets || tried.empty();
      // A run whose points already stand where they would go (within the allowed
      // deviation and the rounding) keeps them: the outline settles.
      auto close = [&] {
        bool near = m == n;
        for (int p = 1; p < m - 1 && near; ++p)
          near = std::fabs(r.x(q + p) - sx[p]) <= settle && std::fabs(r.y(q + p) - sy[p]) <= settle;
        return near;
      };
      const bool settles = no_test && close();
      // (a run that settles without a test takes its old tangents back: none are solved)
      if (!(first && same_points) && !settles) {
        if (!kept) save_tangents(saved, section_end);
        kept = true;
        section_tangents();
      }
      float worst = T3;
      int worst_k = -1, worst_p = -1;
      for (std::size_t e = 0; e < (no_test ? 0 : tried.size()); ++e) {
        const auto [k, p] = tried[e];
        const int j = q + p - 1;  // chord from new point p - 1 to new point p
        const ChordData& c = chord(j, true, false);
        float dev;
        if (c.biarc) {
          const float chx = r.x(j + 1) - r.x(j), chy = r.y(j + 1) - r.y(j);
          const bool second = (sx[k] - c.c1x) * chx + (sy[k] - c.c1y) * chy > 0;
          const float cx = second ? c.c2x : c.c1x, cy = second ? c.c2y : c.c1y;
          const float R = second ? c.r2 : c.r1;
          dev = std::hypot(sx[k] - cx, sy[k] - cy) - std::fabs(R);
        } else {
          float dist, ux, uy;
          int outside;
          point_line_distance_(sx[k], sy[k], r.x(j), r.y(j), r.x(j + 1), r.y(j + 1), dist, ux, uy,
                               outside);
          dev = outside ? 0.0f : dist;
        }
        if (std::fabs(dev) > worst) {
          worst = std::fabs(dev);
          worst_k = k;
          worst_p = p;
        }
      }
      if (worst_k < 0) {
        if (settles || close()) {
          forget_chords();
          for (int p = 1; p < n - 1; ++p) {
            r.k(q + p) = sk[p];
            r.x(q + p) = sx[p];
            r.y(q + p) = sy[p];
            r.labels[q + p - 1] = sl[p];
          }
          if (kept) restore_tangents(saved);
        }
        return 0;
      }
      need = std::max(need, r.n + 1 - n_start);
      if (m >= kTargetCapacity || r.n + 1 >= r.capacity) {
        // back to the old run
        shift_tail(o, n - m);
        o = q + n - 1;
        for (int p = 1; p < n - 1; ++p) {
          r.k(q + p) = sk[p];
          r.x(q + p) = sx[p];
          r.y(q + p) = sy[p];
          r.labels[q + p - 1] = sl[p];
        }
        if (kept) restore_tangents(saved);
        return 1;
      }
      shift_tail(q + worst_p, 1);
      ++o;
      r.k(q + worst_p) = kCurve;
      r.x(q + worst_p) = sx[worst_k];
      r.y(q + worst_p) = sy[worst_k];
      r.labels[q + worst_p - 1] = sl[worst_k];
      th.insert(th.begin() + worst_p, sa[worst_k]);
      ++m;
    }
  }
  static std::uint32_t bits(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
  }
  // Everything the walk over section a .. b reads: its points and their neighbours, the
  // contour's second point and last kind where the ends look at them, the tolerances.
  void walk_key(std::vector<std::uint32_t>& k) const {
    const int lo = a > f ? a - 1 : a, hi = b < l ? b + 1 : b;
    const bool last_kind = a == f, second_point = b >= l || r.k(b + 1) < kCorner;
    k.resize(5 + 3 * static_cast<std::size_t>(hi - lo + 1) + (last_kind ? 1 : 0) +
             (second_point ? 3 : 0));
    std::uint32_t* w = k.data();
    *w++ = (a == f ? 1u : 0u) | (b == l ? 2u : 0u) | (a > f ? 4u : 0u);
    *w++ = bits(T2);
    *w++ = bits(T3);
    *w++ = bits(settle);
    *w++ = static_cast<std::uint32_t>(hi - lo);
    for (int i = lo; i <= hi; ++i) {
      *w++ = static_cast<std::uint16_t>(r.k(i));
      *w++ = bits(r.x(i));
      *w++ = bits(r.y(i));
    }
    if (last_kind) *w++ = static_cast<std::uint16_t>(r.k(l));
    if (second_point) {
      *w++ = static_cast<std::uint16_t>(r.k(f + 1));
      *w++ = bits(r.x(f + 1));
      *w++ = bits(r.y(f + 1));
    }
  }
  // Every curve section of the contour; false when a run ended the work on it. A section
  // whose state a walk already left unchanged is left as it is.
  bool contour() {
    std::uint64_t key_hash = 0;  // of the present section's key
    for (int i = f; i < l;) {
      if (r.k(i + 1) != kCurve) {
        ++i;
        continue;
      }
      a = i;
      b = i + 1;
      while (b < l && r.k(b) == kCurve) ++b;
      if (keyed) {
        walk_key(w.key);
        key_hash = FixedWalks::hash(w.key);
        const FixedWalks::Entry* e = fixed.find(w.key, key_hash);
        if (e && r.n + e->need < r.capacity) {
          if (e->sentinel && r.n < r.capacity) r.kinds[r.n] = 0;
          i = b;
          continue;
        }
        w.labels_before.assign(r.labels + a - 1, r.labels + b);
        n_start = r.n;
        need = std::numeric_limits<int>::min();
        sentinel = false;
      }
      const int a0 = a, b0 = b;
      if (!section()) return false;
      if (keyed && a == a0 && b == b0) {
        walk_key(w.key_after);
        if (w.key_after == w.key &&
            std::equal(w.labels_before.begin(), w.labels_before.end(), r.labels + a - 1))
          fixed.add(w.key, key_hash, need, sentinel);
      }
      i = b;
    }
    return true;
  }
  // The runs of section a .. b; false when a run ended the work on the contour.
  bool section() {
    section_tangents();
    int k0 = a;
    ChordData c = chord(k0, false);
    int s = c.s;
    float sum = s != 0 ? c.delta : 0;
    for (int j = a + 1;;) {
      if (j != b) {
        const ChordData& cj = chord(j, false);
        if (s * cj.s > 0) {
          sum += cj.delta;
          if (std::fabs(sum) <= 6.283185f) {
            ++j;
            continue;
          }
        }
      }
      int q = k0, o = j;
      if (r.k(q) == kCorner || (q == f && r.k(l) == kCorner)) ++q;
      if (r.k(o) == kCorner) --o;
      if (o > q) {
        const int before = o;
        if (run(q, o, s) != 0) return false;
        j += o - before;
      }
      if (j >= b) break;
      k0 = j;
      c = chord(j, false);
      s = c.s;
      sum = s != 0 ? c.delta : 0;
      ++j;
    }
    return true;
  }
};


void curve_point_distribution(Run& r) {
  if (!r.correct) return;
  Tangents t(r.capacity, r.session);
  std::shared_ptr<void> own_scratch;
  std::shared_ptr<void>& kept = r.session ? r.session->distribution : own_scratch;
  if (!kept) {
    // The storage of an earlier call, when no call holds it, without its fits.
    thread_local std::shared_ptr<DistributionScratch> last;
    if (last && last.use_count() == 1) {
      last->forget_fits();
      kept = last;
    } else {
      auto fresh = std::make_shared<DistributionScratch>();
      if (!last) last = fresh;
      kept = fresh;
    }
  }
  DistributionScratch& scratch = *static_cast<DistributionScratch*>(kept.get());
  FixedWalks own;
  FixedWalks& fixed = r.session ? r.session->fixed_walks : own;
  // A section's tangent solve reads a tangent it did not make itself (what the arrays hold
  // from earlier work) where a contour starts with a curve point, or where a section
  // inside a contour ends on its own start: in such a glyph every section is walked. The
  // distribution moves inner curve points only, so this holds for the whole call.
  bool keyed = true;
  for (int j = 1; j <= r.contours() && keyed; ++j) {
    int f, l;
    if (!r.contour(j, f, l)) continue;
    if (r.k(f) == kCurve) keyed = false;
    for (int i = f; i < l && keyed;) {
      if (r.k(i + 1) != kCurve) {
        ++i;
        continue;
      }
      int e = i + 1;
      while (e < l && r.k(e) == kCurve) ++e;
      if (!(i == f && e == l) && r.x(e) == r.x(i) && r.y(e) == r.y(i)) keyed = false;
      i = e;
    }
  }
  std::vector<short>& k0 = scratch.k0;
  std::vector<float>&x0 = scratch.x0, &y0 = scratch.y0;
  std::vector<std::int16_t>& l0 = scratch.l0;
  std::vector<ContourState>& states = scratch.states;  // the contour before each pass
  bool rebuilt = false;
  for (int j = 1; j <= r.contours() && !r.broken; ++j) {
    int f, l, sense, level, status;
    if (!r.contour(j, f, l, sense, level, status) || l - f < 2) continue;
    // The passes over a contour repeat until one changes nothing; a contour that does
    // not settle keeps its old points, so that a second run finds nothing to do.
    // The contour as it was (the points after it only move with its point count).
    const int n0 = r.n;
    k0.assign(r.kinds + f - 1, r.kinds + l);
    x0.assign(r.xs + f - 1, r.xs + l);
    y0.assign(r.ys + f - 1, r.ys + l);
    l0.assign(r.labels + f - 1, r.labels + l);
    // the allowed deviation and one unit of rounding
    const float settle = r.t3 + 1.0f;
    Distribution d{r, t, f, l, 0, 0, r.t2, r.t3, settle, scratch, fixed, keyed};
    bool settled = false;
    // A contour whose sense does not fit its level is redistributed as it will run once
    // the sense is corrected, so that the points do not depend on the order of checks.
    const bool turned = sense * (level % 2 == 0 ? 1 : -1) == -1;
    auto turn = [&](int last) {
      reverse_point_range_(f, last, r.kinds, r.xs, r.ys);
      std::reverse(r.labels + f, r.labels + last - 1);
    };
    if (turned) turn(l);
    // Where the walks read nothing but the contour (keyed), its passes depend on its
    // points and kinds as they start, the room left in the arrays and the tolerances
    // alone: a contour that did not settle in this call does not settle again.
    bool known_unsettled = false;
    if (keyed && r.session) {
      known_unsettled = std::any_of(
          r.session->unsettled.begin(), r.session->unsettled.end(),
          [&](const CheckSession::Unsettled& u) {
            return u.room == r.capacity - r.n && u.t2 == r.t2 && u.t3 == r.t3 &&
                   u.k.size() == k0.size() && std::equal(u.k.begin(), u.k.end(), r.kinds + f - 1) &&
                   std::equal(u.x.begin(), u.x.end(), r.xs + f - 1) &&
                   std::equal(u.y.begin(), u.y.end(), r.ys + f - 1);
          });
    }
    // A pass depends on the contour's points alone: a state that comes back goes round a
    // cycle of two or more passes, which never settles.
    for (int pass = 0; pass < 16 && !known_unsettled; ++pass) {
      bool cycle = false;
      for (int p = 0; p < pass - 1 && !cycle; ++p) cycle = states[p].same(r, f, d.l);
      if (cycle) break;
      ContourState& before = states[pass];
      before.take(r, f, d.l);
      const bool ok = d.contour();
      if (!ok) break;
      if (before.same(r, f, d.l)) {
        settled = true;
        break;
      }
    }
    if (!settled) {
      if (keyed && r.session && !known_unsettled)  // as the first pass found it
        r.session->unsettled.push_back({r.capacity - n0, r.t2, r.t3, states[0].k, states[0].x, states[0].y});
      // the points after the contour back to where they were, then the contour's own
      const int tail = r.n - d.l;
      if (d.l != l && tail > 0) {
        std::memmove(r.kinds + l, r.kinds + d.l, sizeof(short) * tail);
        std::memmove(r.xs + l, r.xs + d.l, sizeof(float) * tail);
        std::memmove(r.ys + l, r.ys + d.l, sizeof(float) * tail);
        std::memmove(r.labels + l, r.labels + d.l, sizeof(std::int16_t) * tail);
      }
      std::copy(k0.begin(), k0.end(), r.kinds + f - 1);
      std::copy(x0.begin(), x0.end(), r.xs + f - 1);
      std::copy(y0.begin(), y0.end(), r.ys + f - 1);
      std::copy(l0.begin(), l0.end(), r.labels + f - 1);
      r.n = n0;
      if (r.n < r.capacity) r.kinds[r.n] = 0;
    } else if (turned) {
      turn(d.l);
    }
    // The headers anew where the contour changed (the later contours' places follow
    // from them); one that stayed as it was leaves them as the last rebuild made them.
    const bool same = r.n == n0 && std::equal(k0.begin(), k0.end(), r.kinds + f - 1) &&
                      std::equal(x0.begin(), x0.end(), r.xs + f - 1) &&
                      std::equal(y0.begin(), y0.end(), r.ys + f - 1);
    if (!same || !rebuilt) r.rebuild();
    rebuilt = true;
  }
  message("redistributed curve points if any");
}

}  // namespace qk_check
