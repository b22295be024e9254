// Bezier outlines to QK outlines: equal-turn curve points per section, anchor labels by
// the angle between their tangents, and a fast 16-step polygon variant.
#include "be_to_qk.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "be_records.h"
#include "be_special_points.h"
#include "char_geometry.h"
#include "outline_toolbox.h"
#include "section_geometry.h"
#include "section_measures.h"

namespace {

constexpr float kDegree = 0.01745329f;
constexpr short kStart = 12, kCorner = 13, kControl = 14, kSmooth = 15;
constexpr short kCurve = 14, kTangent = 15;

struct Variant {
  float corner;      // anchors turning more than this are corners
  float step;        // curve step
  float gap;         // default parameter gap
  int list_capacity; // section parameter list
  bool straight_s;   // the straight S-section rule
  bool move_start;   // start points moved afterwards
  bool keep_flat = false;  // closed contours of fewer than five points kept at zero area
};

constexpr Variant kStandard{10 * kDegree, 30 * kDegree, 0.3f, 20, true, true};
constexpr Variant kStandardKeepFlat{10 * kDegree, 30 * kDegree, 0.3f, 20, true, true, true};
constexpr Variant kCorners{-0.1f * kDegree, 15 * kDegree, 0.1f, 20, false, false};
constexpr Variant kNoStartCorners{-0.1f * kDegree, 10 * kDegree, 0.1f, 100, false, false};

// Output of one conversion; a point that does not fit ends it.
struct Output {
  float scale;
  short* kinds;
  float* x;
  float* y;
  int capacity;
  int& count;
  bool full = false;
  // Where each point came from (refined conversion only): the BE index of an anchor, or
  // minus the index of the section start for a point inside a section.
  std::vector<int>* origin = nullptr;
  int from = 0;
  bool emit(short kind, float px, float py) {
    if (full) return false;
    if (count >= capacity || count < 0) {
      full = true;
      return false;
    }
    if (origin) {
      if (static_cast<int>(origin->size()) <= count) origin->resize(static_cast<std::size_t>(count) + 1);
      (*origin)[static_cast<std::size_t>(count)] = from;
    }
    kinds[count] = kind;
    x[count] = scale * px;
    y[count] = scale * py;
    ++count;
    return true;
  }
};

// The last point of the last contour (0 when the area counts no contour).
int point_total(const std::int16_t* area) {
  int total = 0;
  for (int j = 1;; ++j) {
    int sense, level, first, last, st;
    qk4poi_(area, j, sense, level, first, last, st);
    if (st != 0) break;
    if (last > total) total = last;
  }
  return total;
}

// Sorted list of the section's parameters, bounded: an entry that does not fit is dropped.
struct ParamList {
  std::vector<float> t;
  int capacity;
  bool insert(std::size_t at, float v) {
    if (static_cast<int>(t.size()) >= capacity) return false;
    t.insert(t.begin() + static_cast<std::ptrdiff_t>(at), v);
    return true;
  }
  bool append(float v) { return insert(t.size(), v); }
};

float dir_at(const float* x, const float* y, int i, float t) {
  float a;
  bezier_tangent_angle_(x, y, i, t, a);
  return a;
}

// The tangent angles of one section asked for so far, by their parameter: the gaps of a
// section's parameter list ask for the direction at a parameter once as the end of one
// gap and again as the start of the next.
struct SectionDirections {
  const float* x;
  const float* y;
  int i;
  float t[4];
  float angle[4];
  int used = 0, next = 0;
  float operator()(float at) {
    for (int k = 0; k < used; ++k)
      if (t[k] == at) return angle[k];
    const float a = dir_at(x, y, i, at);
    t[next] = at;
    angle[next] = a;
    next = (next + 1) % 4;
    used = std::max(used, next == 0 ? 4 : next);
    return a;
  }
};

bool inflection(const float* x, const float* y, int i, float& t) {
  int found = 0;
  bezier_inflection_(x, y, i, found, t);
  return found != 0 && t >= 0.1f && t <= 0.9f;
}

// The total turnings of the last few sections of one conversion, keyed by their exact
// points: a section's turning is asked for up to three times (as itself, as the next and as
// the previous section), and its 100-step sum is the costliest measure of the conversion.
struct TurnCache {
  struct Entry {
    float key[8];
    float angle;
    bool used = false;
  };
  Entry entries[4];
  int next = 0;
};

float turning(const float* x, const float* y, int i, TurnCache& cache) {
  float key[8];
  for (int j = 0; j < 4; ++j) {
    key[j] = x[i - 1 + j];
    key[4 + j] = y[i - 1 + j];
  }
  for (const auto& e : cache.entries) {
    if (!e.used) continue;
    bool same = true;
    for (int j = 0; j < 8 && same; ++j) same = e.key[j] == key[j];
    if (same) return e.angle;
  }
  float a;
  bezier_turning_angle_(x, y, i, a);
  auto& e = cache.entries[cache.next];
  cache.next = (cache.next + 1) % 4;
  for (int j = 0; j < 8; ++j) e.key[j] = key[j];
  e.angle = a;
  e.used = true;
  return a;
}

float search(const float* x, const float* y, int i, float lo, float hi, float turn,
             float target) {
  float t;
  bezier_param_for_angle_(x, y, i, t, lo, hi, turn, target);
  return t;
}

int round_half_away(float v) { return static_cast<int>(std::lround(v)); }

// Each parameter gap of a section (ends 0 and 1 included) cut into 2^level equal steps.
void refine_params(ParamList& list, int level) {
  if (level <= 0) return;
  std::vector<float> ends;
  ends.push_back(0.0f);
  ends.insert(ends.end(), list.t.begin(), list.t.end());
  ends.push_back(1.0f);
  const int parts = 1 << level;
  std::vector<float> t;
  for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
    if (k > 0) t.push_back(ends[k]);
    const float a = ends[k], b = ends[k + 1];
    if (!(b - a > 1e-4f)) continue;
    for (int q = 1; q < parts; ++q) t.push_back(a + (b - a) * static_cast<float>(q) / parts);
  }
  list.t.swap(t);
}

// Steps 1 to 20 on one contour of the working copy; false when the output is full.
// `levels` (or null): per BE point, how often the parameter gaps of the section starting
// there are halved.
bool convert_contour(const Variant& v, int first, int last, short* K, float* X, float* Y,
                     Output& out, const std::vector<signed char>* levels = nullptr) {
  TurnCache cache;
  auto ctrl = [&](int p) { return K[p - 1] == kControl; };
  if (!v.keep_flat && last - first <= 4 && X[last - 1] == X[first - 1] && Y[last - 1] == Y[first - 1]) {
    float area;
    int open;
    contour_area_(X, Y, first, last, area, open);
    if (area == 0) return true;
  }
  if (last <= first) return true;
  auto ang = [&](int p, int q) {
    float a;
    bewink_(K, X, Y, p, q, a);
    return a;
  };
  short last_emitted = 0;
  auto emit = [&](short kind, int p) {
    last_emitted = kind;
    out.from = p;
    return out.emit(kind, X[p - 1], Y[p - 1]);
  };
  int i = first;
  while (i < last) {
    if (i + 1 > last || !ctrl(i + 1)) {  // straight segment
      if (!emit(i == first ? kStart : kCorner, i)) return false;
      ++i;
      continue;
    }
    // A run of Bezier sections starting at anchor i.
    bool prev_infl = false;
    bool back_to_walk = false;
    while (!back_to_walk) {
      if (i + 3 > last) {  // a broken section: the rest is taken as corners
        if (!emit(i == first ? kStart : kCorner, i)) return false;
        ++i;
        break;
      }
      merge_coincident_controls_(i, X[i - 1], Y[i - 1], X[i], Y[i], X[i + 1], Y[i + 1],
                                 X[i + 2], Y[i + 2]);
      const int j = i + 3;
      if (X[j - 1] == X[i - 1] && Y[j - 1] == Y[i - 1]) {  // zero-length section
        if (K[i - 1] == kStart) {
          K[j - 1] = kStart;
          first = j;
        }
        i = j;
        if (i >= last) {
          back_to_walk = true;
          break;
        }
        if (!ctrl(i + 1)) {
          if (!emit(K[i - 1] == kStart ? kStart : kCorner, i)) return false;
          ++i;
          back_to_walk = true;
          break;
        }
        continue;
      }
      SectionDirections dir{X, Y, i, {}, {}};
      float tI = 0;
      const bool infl = inflection(X, Y, i, tI);
      const float dirI = infl ? dir(tI) : 0.0f;
      const float angIn = i > first ? ang(i, i) : ang(last, first);
      short kindI;
      if (i == first)
        kindI = kStart;
      else if ((!infl && angIn > v.corner) || (infl && angIn > 0))
        kindI = kCorner;
      else
        kindI = last_emitted == kCurve ? kCurve : kTangent;
      if (!emit(kindI, i)) return false;
      const float angOut = j < last ? ang(j, j) : ang(last, first);
      const int next = j < last ? j : first;
      const bool next_bezier = next + 1 <= last && ctrl(next + 1) && next + 3 <= last;
      float tNext = 0;
      bool inflNext = next_bezier && inflection(X, Y, next, tNext);
      const float dirS = dir(0), dirE = dir(1);
      ParamList list{{}, v.list_capacity};
      int m = 0;
      const bool straight_s =
          v.straight_s && infl && std::fabs(angle_diff_(dirE, dirS)) < 0.1f &&
          std::fabs(angle_diff_(dirI, dirS)) < 0.1f && std::fabs(angle_diff_(dirI, dirE)) < 0.1f &&
          (kindI == kCorner || angOut > v.corner);
      if (straight_s) {
        list.append(tI);
      } else {
        const float turn = infl ? angle_diff_(dirI, dirS) : turning(X, Y, i, cache);
        const float tEnd = infl ? tI : 1.0f;
        if (!infl && !inflNext && next_bezier && turning(X, Y, next, cache) * turn < 0)
          inflNext = true;
        m = round_half_away(std::fabs(turn) / v.step);
        if (m >= 3) {
          bool even = false;
          for (int k = 1; k <= m - 1; ++k) {
            const float t = search(X, Y, i, 0, tEnd, turn, dirS + k * turn / m);
            if (t == 0 || t == tEnd) even = true;
            list.append(t);
          }
          if (even)
            for (std::size_t k = 0; k < list.t.size(); ++k)
              list.t[k] = static_cast<float>(k + 1) * tEnd / m;
        } else {
          m = 2;
          list.append(tEnd / 2);
        }
        const bool startInfl = !infl && !prev_infl && i > first && ctrl(i - 1) &&
                               kindI == kCurve && i - 3 >= first &&
                               turning(X, Y, i - 3, cache) * turn < 0;
        if ((kindI == kStart || kindI == kCorner || startInfl) && !list.t.empty() &&
            list.t.front() > 0.12f)
          list.insert(0, std::fmin(list.t.front() / 2, 0.12f));
        if (infl) {
          list.append(tI);
          const float turn2 = angle_diff_(dirE, dirI);
          int m2 = round_half_away(std::fabs(turn2) / v.step);
          if (m2 < 2) m2 = 2;
          for (int k = 1; k <= m2 - 1; ++k)
            list.append(search(X, Y, i, tI, 1, turn2, dirI + k * turn2 / m2));
        }
        if ((angOut > v.corner || inflNext) && !list.t.empty() && list.t.back() < 0.88f)
          list.append(std::fmax((list.t.back() + 1) / 2, 0.88f));
        const float gap = m > 3 ? 1.0f / m : v.gap;
        for (std::size_t k = 1; k <= list.t.size() + 1; ++k) {
          if (k == 1 && !list.t.empty()) {
            const float t1 = list.t[0];
            if (t1 > gap) {
              const float d = angle_diff_(dir(t1), dirS);
              list.insert(0, search(X, Y, i, 0, t1, d, dirS + d / 2));
            }
          } else if (k <= list.t.size()) {
            const float a = list.t[k - 2], b = list.t[k - 1];
            if (b - a > gap) {
              const float da = dir(a);
              const float d = angle_diff_(dir(b), da);
              list.insert(k - 1, search(X, Y, i, a, b, d, da + d / 2));
            }
          } else if (!list.t.empty()) {
            const float a = list.t.back();
            if (a < 1 - gap) {
              const float da = dir(a);
              const float d = angle_diff_(dirE, da);
              list.append(search(X, Y, i, a, 1, d, da + d / 2));
            }
            break;
          }
        }
      }
      if (levels && i - 1 < static_cast<int>(levels->size())) refine_params(list, (*levels)[i - 1]);
      out.from = -i;
      for (float t : list.t) {
        float px, py;
        bezier_point_(X, Y, i, t, px, py);
        last_emitted = kCurve;
        if (!out.emit(kCurve, px, py)) return false;
      }
      i = j;
      prev_infl = infl;
      if (i >= last) break;
      if (i + 1 <= last && ctrl(i + 1)) continue;
      if (!emit(angOut > v.corner ? kCorner : kSmooth, i)) return false;
      ++i;
      back_to_walk = true;
    }
  }
  // Closing point.
  short kind = kCorner;
  const bool first_bez = first + 1 <= last && ctrl(first + 1);
  const bool last_bez = last - 1 >= first && ctrl(last - 1);
  if ((first_bez || last_bez) && ang(last, first) <= v.corner)
    kind = first_bez && last_bez ? kCurve : kTangent;
  return emit(kind, last);
}

// Outer contours counter-clockwise, counters clockwise: the nesting levels and senses of
// the QK result decide which contours are reversed.
void orient_output(short* kinds, float* x, float* y, int count) {
  if (count < 2) return;
  int contours = 0;
  for (int i = 0; i < count; ++i) contours += kinds[i] == kStart;
  try {
    std::vector<std::int16_t> area(static_cast<std::size_t>(2 + 6 * contours + 6), 0);
    int status = 0;
    fkhqk_(kinds, x, y, count, area.data(), static_cast<int>(area.size()), status);
    if (status == 0) orient_contours_(area.data(), kinds, x, y);
  } catch (const std::bad_alloc&) {
  }
}

// The conversion of every contour, before the start points are moved and the contours
// oriented.
void convert_core(const Variant& v, const std::int16_t* area, const float& scale, const short* kinds,
                  const float* x, const float* y, short* outKinds, float* outX, float* outY,
                  const int& capacity, int& outCount, int& status,
                  const std::vector<signed char>* levels = nullptr, std::vector<int>* origin = nullptr) {
  outCount = 0;
  status = 0;
  Output out{scale, outKinds, outX, outY, capacity, outCount};
  out.origin = origin;
  try {
    const int total = point_total(area);
    if (total <= 0) return;
    // The working copy keeps three empty points behind the last: the angle at an anchor
    // looks at the points around it, and a damaged last contour (one that ends in control
    // points) has none behind its end.
    std::vector<short> K(kinds, kinds + total);
    std::vector<float> X(x, x + total), Y(y, y + total);
    K.resize(std::size_t(total) + 3, 0);
    X.resize(std::size_t(total) + 3, 0.f);
    Y.resize(std::size_t(total) + 3, 0.f);
    for (int n = 1;; ++n) {
      int sense, level, first, last, st;
      qk4poi_(area, n, sense, level, first, last, st);
      if (st != 0) break;
      if (first < 1 || last > total) break;
      if (!convert_contour(v, first, last, K.data(), X.data(), Y.data(), out, levels)) {
        status = 17;
        break;
      }
    }
  } catch (const std::bad_alloc&) {
    status = 17;
  }
}

// Start points moved and contours oriented.
void finish(const Variant& v, short* outKinds, float* outX, float* outY, int outCount) {
  if (v.move_start && outCount > 1) {
    int s = 1;
    while (s <= outCount) {
      int e = s + 1;
      while (e <= outCount && outKinds[e - 1] != kStart) ++e;
      move_start_point_be_(s, e - 1, outKinds, outX, outY);
      s = e;
    }
  }
  orient_output(outKinds, outX, outY, outCount);
}

int convert(const Variant& v, const std::int16_t* area, const float& scale, const short* kinds,
            const float* x, const float* y, short* outKinds, float* outX, float* outY,
            const int& capacity, int& outCount, int& status) {
  convert_core(v, area, scale, kinds, x, y, outKinds, outX, outY, capacity, outCount, status);
  finish(v, outKinds, outX, outY, outCount);
  return 0;
}

// The sections (by their BE start index) whose QK curve, as the display draws it through
// the points, strays more than the tolerance from the section: the largest
// distance both ways between points of the cubic and the curve through the QK points
// made from it (with the anchors around them), 12 steps of the cubic, 6 of each QK segment.
std::vector<int> straying_sections(const float* x, const float* y, const float& scale, const short* outKinds,
                                   const float* outX, const float* outY, int outCount,
                                   const std::vector<int>& origin, double tolerance) {
  std::vector<int> bad;
  const std::size_t n = static_cast<std::size_t>(outCount);
  std::vector<float> w[6];
  for (auto& a : w) a.assign(n + 4, 0.0f);
  int first = 1;
  while (first <= outCount) {
    int last = first;
    while (last < outCount && outKinds[last] != kStart) ++last;
    if (last - first >= 2) {
      display_curve_tangents_(first, last, outKinds, outX, outY, w[0].data(), w[1].data(), w[2].data(),
                              w[3].data(), w[4].data(), w[5].data());
      int p = first;
      while (p <= last) {
        const int o = origin[static_cast<std::size_t>(p - 1)];
        if (o >= 0) {
          ++p;
          continue;
        }
        int q = p;
        while (q < last && origin[static_cast<std::size_t>(q)] == o) ++q;
        const int a = p > first ? p - 1 : p, b = q < last ? q + 1 : q;
        std::vector<double> curve, cubic;
        for (int i = a; i < b; ++i)
          for (int s = 0; s < 6; ++s) {
            float px, py, dy, dx;
            display_point_tangent_directions_(i, first, last, s / 6.0f, outKinds, outX, outY, w[0].data(),
                                              w[1].data(), w[2].data(), w[3].data(), w[4].data(), w[5].data(),
                                              px, py, dy, dx);
            curve.push_back(px);
            curve.push_back(py);
          }
        curve.push_back(outX[b - 1]);
        curve.push_back(outY[b - 1]);
        const int i = -o;
        for (int s = 0; s <= 12; ++s) {
          float px, py;
          bezier_point_(x, y, i, s / 12.0f, px, py);
          cubic.push_back(static_cast<double>(scale) * px);
          cubic.push_back(static_cast<double>(scale) * py);
        }
        const int nc = static_cast<int>(cubic.size() / 2), nq = static_cast<int>(curve.size() / 2);
        if (!polyline_within_(cubic.data(), nc, curve.data(), nq, tolerance) ||
            !polyline_within_(curve.data(), nq, cubic.data(), nc, tolerance))
          bad.push_back(i);
        p = q + 1;
      }
    }
    first = last + 1;
  }
  return bad;
}

int convert_refined(const Variant& v, const std::int16_t* area, const float& scale, const short* kinds,
                    const float* x, const float* y, short* outKinds, float* outX, float* outY,
                    const int& capacity, int& outCount, int& status, const float& tolerance) {
  try {
    const int total = point_total(area);
    std::vector<signed char> levels(static_cast<std::size_t>(total > 0 ? total : 0), 0);
    std::vector<int> origin;
    constexpr int kRounds = 3;
    std::vector<signed char> good;
    for (int round = 0;; ++round) {
      origin.clear();
      convert_core(v, area, scale, kinds, x, y, outKinds, outX, outY, capacity, outCount, status, &levels,
                   &origin);
      if (status != 0 && round > 0) {
        // the added points do not fit: the last conversion that fitted stands
        convert_core(v, area, scale, kinds, x, y, outKinds, outX, outY, capacity, outCount, status, &good);
        break;
      }
      if (status != 0 || round == kRounds || outCount < 2 || static_cast<int>(origin.size()) < outCount) break;
      good = levels;
      const std::vector<int> bad =
          straying_sections(x, y, scale, outKinds, outX, outY, outCount, origin, tolerance);
      bool again = false;
      for (int i : bad)
        if (i >= 1 && i <= total && levels[static_cast<std::size_t>(i - 1)] < kRounds) {
          ++levels[static_cast<std::size_t>(i - 1)];
          again = true;
        }
      if (!again) break;
    }
  } catch (const std::bad_alloc&) {
    // the last conversion stands as it is
  }
  finish(v, outKinds, outX, outY, outCount);
  return 0;
}

}  // namespace

void bezier_param_for_angle_(const float* x, const float* y, const int& i, float& t,
                             const float& tLow, const float& tHigh, const float& turn,
                             const float& target) {
  const float sense = turn < 0 ? -1.0f : 1.0f;
  float lo = tLow, hi = tHigh;
  // The target direction as a unit vector: where the tangent lies clearly off it (by
  // more than 0.0075 in the sine of the angle between them, so neither within the
  // tolerance of 0.005 nor near a half turn) the side follows from the cross product
  // alone; only near the target is the folded angle difference itself taken.
  // Where the tangent lies on the target's side and within 0.0045 of it in the sine, the
  // folded difference is below 0.005 whatever its rounding (the folding's own constants
  // and the float angles stray by less than 1e-5 for targets within a few turns): the
  // search ends there without the angle.
  const double ux = std::cos(double(target)), uy = std::sin(double(target));
  const bool near_ends = std::fabs(target) < 20;
  for (int n = 1;; ++n) {
    t = (lo + hi) / 2;
    if (n > 1000) return;
    double vx, vy;
    bezier_tangent_vector_(x, y, i, t, vx, vy);
    const double cross = ux * vy - uy * vx, length = std::sqrt(vx * vx + vy * vy);
    float d;
    if (length > 0 && std::fabs(cross) > 0.0075 * length) {
      d = cross > 0 ? 1.0f : -1.0f;
    } else {
      if (near_ends && length > 0 && ux * vx + uy * vy > 0 && std::fabs(cross) < 0.0045 * length) return;
      // the direction bezier_tangent_angle_ gives for this tangent
      d = angle_diff_(static_cast<float>(std::atan2(vy, vx)), target);
      if (std::fabs(d) < 0.005f) return;
    }
    const float lo0 = lo, hi0 = hi;
    if (sense * d >= 0)
      hi = t;
    else
      lo = t;
    // A bracket that no longer moves (the direction is not reached within it, and the
    // two ends are neighbouring floats) gives the same t at every further step: that t
    // is the result of the 1000 steps.
    if (lo == lo0 && hi == hi0) return;
  }
}

void move_start_point_be_(const int& first, const int& last, short* kinds, float* x, float* y) {
  const int f = first, l = last;
  if (l - f < 2) return;
  auto K = [&](int p) { return kinds[p - 1]; };
  auto X = [&](int p) { return x[p - 1]; };
  auto Y = [&](int p) { return y[p - 1]; };
  if (X(l) != X(f) || Y(l) != Y(f)) return;
  const short e = K(l);
  if (e == kCorner) return;
  int s = 0;
  for (int k = f + 1; k <= l - 1 && !s; ++k)
    if (K(k) == kCorner) s = k;
  if (!s) {
    if (e == kSmooth) return;
    for (int k = f + 1; k <= l - 1 && !s; ++k)
      if (K(k) == kSmooth) s = k;
  }
  if (!s) s = first_travel_reversal_(f, l, kinds, x, y);
  if (s) rotate_contour_start_(f, l, s, kinds, x, y);
}

int betoqk_(const std::int16_t* contourHeaders, const float& scale, const short* kinds,
            const float* x, const float* y, short* outKinds, float* outX, float* outY,
            const int& capacity, int& outCount, int& status) {
  return convert(kStandard, contourHeaders, scale, kinds, x, y, outKinds, outX, outY, capacity,
                 outCount, status);
}

int betoqk_keep_flat_(const std::int16_t* contourHeaders, const float& scale, const short* kinds,
                      const float* x, const float* y, short* outKinds, float* outX, float* outY,
                      const int& capacity, int& outCount, int& status) {
  return convert(kStandardKeepFlat, contourHeaders, scale, kinds, x, y, outKinds, outX, outY, capacity,
                 outCount, status);
}

int betoqk_refined_(const std::int16_t* contourHeaders, const float& scale, const short* kinds,
                    const float* x, const float* y, short* outKinds, float* outX, float* outY,
                    const int& capacity, int& outCount, int& status, const float& tolerance,
                    const int& keepFlat) {
  return convert_refined(keepFlat ? kStandardKeepFlat : kStandard, contourHeaders, scale, kinds, x, y, outKinds,
                         outX, outY, capacity, outCount, status, tolerance);
}

int betoqk_corners_(const std::int16_t* contourHeaders, const float& scale, const short* kinds,
                    const float* x, const float* y, short* outKinds, float* outX, float* outY,
                    const int& capacity, int& outCount, int& status) {
  return convert(kCorners, contourHeaders, scale, kinds, x, y, outKinds, outX, outY, capacity,
                 outCount, status);
}

int betoqknostpcor_(const std::int16_t* contourHeaders, const float& scale, const short* kinds,
                    const float* x, const float* y, short* outKinds, float* outX, float* outY,
                    const int& capacity, int& outCount, int& status) {
  return convert(kNoStartCorners, contourHeaders, scale, kinds, x, y, outKinds, outX, outY,
                 capacity, outCount, status);
}

void betoqkfast_(const std::int16_t* contourHeaders, const float& scale, const short* kinds,
                 const float* x, const float* y, short* outKinds, float* outX, float* outY,
                 const int& capacity, int& outCount, int& status) {
  outCount = 0;
  status = 0;
  Output out{scale, outKinds, outX, outY, capacity, outCount};
  const int total = point_total(contourHeaders);
  if (total <= 0) return;
  auto fail = [&] { status = 1; };
  if (!out.emit(kStart, x[0], y[0])) return fail();
  int p = 2;
  while (p <= total) {
    if (kinds[p - 1] != kControl) {
      if (!out.emit(kinds[p - 1] == kStart ? kStart : kCorner, x[p - 1], y[p - 1])) return fail();
      ++p;
      continue;
    }
    const int anchor = p - 1;
    int q = p;
    while (q < total && kinds[q - 1] == kControl) ++q;
    const short kq = kinds[q - 1];
    if (kq != kCorner && kq != kControl && kq != kSmooth) --q;
    if (q == anchor + 3) {
      for (int k = 1; k <= 16; ++k) {
        float px, py;
        bezier_point_(x, y, anchor, k / 16.0f, px, py);
        if (!out.emit(kCorner, px, py)) return fail();
      }
    } else if (q > anchor) {
      if (!out.emit(kCorner, x[q - 1], y[q - 1])) return fail();
    }
    p = (q > anchor ? q : anchor + 1) + 1;
  }
}
