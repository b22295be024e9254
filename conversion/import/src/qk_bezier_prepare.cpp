// QK outlines made ready for the Bezier fit: close neighbours merged, contour headers
// rebuilt, sharp turns split and extreme points placed on every curve run.
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <vector>

#include "char_geometry.h"
#include "foot_point.h"
#include "glyph_header.h"
#include "outline_toolbox.h"
#include "qk_bezier_internal.h"
#include "qk_to_bezier.h"
#include "section_measures.h"
#include "section_geometry.h"

using namespace qk_bezier;

namespace panelry {

void merge_close_points_(int& n, short* kinds, float* x, float* y, const float& limit) {
  const double d2 = static_cast<double>(limit) * limit;
  int contour_start = 1;
  int i = 1;
  while (i < n) {
    if (kinds[i - 1] == kStart) contour_start = i;
    const int j = i + 1;
    const double dx = static_cast<double>(x[j - 1]) - x[i - 1];
    const double dy = static_cast<double>(y[j - 1]) - y[i - 1];
    const double dd = dx * dx + dy * dy;
    const short ki = kinds[i - 1], kj = kinds[j - 1];
    bool merge = false;
    if (dd <= d2) {
      if (ki == kj && dd < d2)
        merge = true;
      else if (ki + kj >= 26 && kj != kStart)
        merge = true;
    }
    if (!merge) {
      ++i;
      continue;
    }
    short kind = ki;
    if (kj == kCorner)
      kind = kCorner;
    else if (ki + kj == 30)
      kind = kCurve;
    else if (ki + kj == 29)
      kind = kTangent;
    if (ki == kStart) kind = kStart;  // a start point stays the start of its contour
    float mx, my;
    if (ki == kStart && kj == kStart) {
      mx = x[j - 1];
      my = y[j - 1];
    } else {
      mx = static_cast<float>((static_cast<double>(x[i - 1]) + x[j - 1]) / 2);
      my = static_cast<float>((static_cast<double>(y[i - 1]) + y[j - 1]) / 2);
    }
    const bool j_closes = j == n || kinds[j] == kStart;
    kinds[i - 1] = kind;
    x[i - 1] = mx;
    y[i - 1] = my;
    if (ki == kStart && !j_closes) {
      // the closing point of the contour follows its start
      int close = j + 1;
      while (close < n && kinds[close] != kStart) ++close;
      if (close <= n) {
        x[close - 1] = mx;
        y[close - 1] = my;
      }
    }
    if (j_closes && i > contour_start) {
      x[contour_start - 1] = mx;
      y[contour_start - 1] = my;
    }
    for (int k = j; k < n; ++k) {
      kinds[k - 1] = kinds[k];
      x[k - 1] = x[k];
      y[k - 1] = y[k];
    }
    --n;
  }
}

}  // namespace panelry

void rebuild_contour_headers_(const short* kinds, const int& n, std::int16_t* area,
                              const int& area_capacity, int& status) {
  status = 0;
  if (area_capacity < 2) {
    status = 17;
    return;
  }
  if (n <= 0) {
    char_geometry::put_pair(area, 2);
    return;
  }
  if (kinds[0] != kStart) {
    status = 19;
    return;
  }
  long contours = 0;
  for (int i = 0; i < n; ++i) contours += kinds[i] == kStart;
  if (2 + 6 * contours > area_capacity) {
    status = 17;
    return;
  }
  for (int i = 0; i < n; ++i) {
    // a contour longer than a count word holds cannot be described
    if (kinds[i] != kStart) continue;
    int e = i + 1;
    while (e < n && kinds[e] != kStart) ++e;
    if (e - i > 32767) {
      status = 17;
      return;
    }
  }
  build_contour_headers_(kinds, n, area);
}

namespace qk_bezier {

// The tangents with which the display draws the contour (each run smoothed with the
// display's side test, which sees a bend where the end tangents stand up to about 89
// degrees off the chord): the curve fitted is the one the user sees.
void contour_tangents(const int& first, const int& last, const short* kinds, const float* x,
                      const float* y, Work& w) {
  display_curve_tangents_(first, last, kinds, x, y, w.tx, w.ty, w.g, w.cx, w.cy, w.cl);
}

void settle_start(const int& first, const int& last, short* kinds, float* x, float* y) {
  // The display draws the run that leaves a start point with a free end (a start is no
  // tangent point). When the start moves off a point whose closing kind is not a curve
  // point, reached by a straight segment, that point becomes a corner: the run leaving it
  // keeps its free end, and so the curve keeps its shape.
  const float sx = x[first - 1], sy = y[first - 1];
  const short closing = kinds[last - 1];
  const bool free_end = last - first >= 2 && kinds[first] == kCurve && closing != kCurve &&
                        closing != kCorner && kinds[last - 2] != kCurve &&
                        x[last - 1] == sx && y[last - 1] == sy;
  move_start_point_(first, last, kinds, x, y);
  if (free_end && (x[first - 1] != sx || y[first - 1] != sy))
    for (int k = first + 1; k <= last - 1; ++k)
      if (x[k - 1] == sx && y[k - 1] == sy && kinds[k - 1] == closing && kinds[k] == kCurve) {
        kinds[k - 1] = kCorner;
        break;
      }
  if (last - first < 2 || kinds[last - 1] != kCurve) return;
  if (x[last - 1] != x[first - 1] || y[last - 1] != y[first - 1]) return;
  // A curve run through the start: start at the run's end instead, so that no run of
  // the contour passes through its start point.
  for (int k = first + 1; k <= last - 1; ++k)
    if (kinds[k - 1] != kCurve) {
      rotate_contour_start_(first, last, k, kinds, x, y);
      return;
    }
}

void curve_at(int i, int first, int last, double f, const short* kinds, const float* x,
              const float* y, const Work& w, double& px, double& py, double& tx, double& ty) {
  float qx = 0, qy = 0, dy = 0, dx = 1;
  display_point_tangent_directions_(i, first, last, static_cast<float>(f), kinds, x, y, w.tx, w.ty,
                                    w.g, w.cx, w.cy, w.cl, qx, qy, dy, dx);
  px = qx;
  py = qy;
  tx = dx;
  ty = dy;
}

void curve_section(int i, int first, int last, const short* kinds, const float* x,
                   const float* y, const Work& w, DisplaySection& section) {
  display_section_prepare_(i, first, last, kinds, x, y, w.tx, w.ty, w.g, w.cx, w.cy, w.cl,
                           section);
}

}  // namespace qk_bezier

void find_extreme_point_(const int& i, const int& first, const int& last, const short* kinds,
                         const float* x, const float* y, float* tx, float* ty, float* g,
                         float* cx, float* cy, float* cl, const int& component, float& px,
                         float& py, int& found) {
  found = 0;
  const Work w{tx, ty, g, cx, cy, cl};
  DisplaySection section;
  curve_section(i, first, last, kinds, x, y, w, section);
  auto comp = [&](double f) {
    double qx, qy, vx, vy;
    curve_point(section, f, qx, qy, vx, vy);
    return component == 1 ? vx : vy;
  };
  double lo = 0, hi = 1;
  double flo = comp(lo);
  const double fhi = comp(hi);
  if (!(flo * fhi < 0)) return;
  for (int k = 0; k < 50; ++k) {
    const double mid = (lo + hi) / 2;
    const double fm = comp(mid);
    if ((fm < 0) == (flo < 0)) {
      lo = mid;
      flo = fm;
    } else {
      hi = mid;
    }
  }
  double qx, qy, vx, vy;
  curve_point(section, (lo + hi) / 2, qx, qy, vx, vy);
  if (!std::isfinite(qx) || !std::isfinite(qy)) return;
  px = static_cast<float>(qx);
  py = static_cast<float>(qy);
  found = 1;
}

namespace {
// How far the outline may move when a sharp turn is split.
constexpr double kSplitDrift = 10.0;
// How far the outline may move when an extreme point is placed.
constexpr double kExtremeDrift = 10.0;

// Points along the curve of segments a -> a + 1 .. b - 1 -> b (pairs x, y).
void curve_samples(int a, int b, int first, int last, const short* kinds, const float* x,
                   const float* y, const Work& w, int per, std::vector<double>& out) {
  // written in place: the samples are most of the time of the outline checks
  const std::size_t start = out.size();
  out.resize(start + 2 * static_cast<std::size_t>(std::max(b - a, 0) * per + 1));
  double* o = out.data() + start;
  for (int i = a; i < b; ++i) {
    DisplaySection section;
    curve_section(i, first, last, kinds, x, y, w, section);
    for (int s = 0; s < per; ++s) {
      double vx, vy;
      curve_point(section, static_cast<double>(s) / per, o[0], o[1], vx, vy);
      o += 2;
    }
  }
  o[0] = x[b - 1];
  o[1] = y[b - 1];
}

// The largest distance of a point of `from` to the polyline `to`.
double largest_distance(const std::vector<double>& from, const std::vector<double>& to) {
  double worst = 0;
  for (size_t i = 0; i + 1 < from.size(); i += 2) {
    double best = 1e300;
    for (size_t k = 0; k + 3 < to.size(); k += 2) {
      const double ax = to[k], ay = to[k + 1], bx = to[k + 2], by = to[k + 3];
      const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
      double t = l2 > 0 ? ((from[i] - ax) * dx + (from[i + 1] - ay) * dy) / l2 : 0;
      t = t < 0 ? 0 : t > 1 ? 1 : t;
      best = std::min(best, std::hypot(from[i] - ax - t * dx, from[i + 1] - ay - t * dy));
    }
    worst = std::max(worst, best);
  }
  return worst;
}

// Whether every point of `from` lies within the limit of the polyline `to` (pairs x, y).
bool stays_within(const std::vector<double>& from, const std::vector<double>& to, double limit) {
  return polyline_within_(from.data(), static_cast<int>(from.size() / 2), to.data(),
                          static_cast<int>(to.size() / 2), limit);
}

// The curve of one contour as it ran before its runs were prepared (a copy counted from
// 1), and which of the contour's points still lie where they lay on it: every split and
// extreme placement is held to this curve, so that small moves cannot add up.
struct OriginalCurve {
  std::vector<short> k;
  std::vector<float> x, y, tx, ty, g, cx, cy, cl;
  int m = 0;
  int first = 0;
  std::vector<int> src;  // point first + i: its number in the copy, 0 inserted or moved

  void take(int f, int last, const short* kinds, const float* px, const float* py) {
    first = f;
    m = last - f + 1;
    k.assign(kinds + f - 1, kinds + last);
    x.assign(px + f - 1, px + last);
    y.assign(py + f - 1, py + last);
    for (auto* v : {&tx, &ty, &g, &cx, &cy, &cl}) v->assign(static_cast<std::size_t>(m) + 2, 0.0f);
    Work o{tx.data(), ty.data(), g.data(), cx.data(), cy.data(), cl.data()};
    contour_tangents(1, m, k.data(), x.data(), y.data(), o);
    samples_.clear();
    src.resize(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) src[static_cast<std::size_t>(i)] = i + 1;
  }
  int at(int p) const {
    const int i = p - first;
    return i >= 0 && i < static_cast<int>(src.size()) ? src[static_cast<std::size_t>(i)] : 0;
  }
  void inserted(int p) {
    const int i = std::clamp(p - first, 0, static_cast<int>(src.size()));
    src.insert(src.begin() + i, 0);
  }
  void removed(int p) {
    const int i = p - first;
    if (i >= 0 && i < static_cast<int>(src.size())) src.erase(src.begin() + i);
  }
  void moved(int p) {
    const int i = p - first;
    if (i >= 0 && i < static_cast<int>(src.size())) src[static_cast<std::size_t>(i)] = 0;
  }

  // Whether the contour's curve from point `from` to point `to` (the window widened to
  // points that lie where they lay) and the original curve between the same points lie
  // within the limit of each other, both ways.
  bool holds(int from, int to, int f, int last, const short* kinds, const float* px, const float* py,
             const Work& w, double limit) const {
    while (from > f && at(from) == 0) --from;
    while (to < last && at(to) == 0) ++to;
    const int a = at(from) ? at(from) : 1, b = at(to) ? at(to) : m;
    if (b <= a || to <= from) return true;
    std::vector<double>& now = now_;
    now.clear();
    curve_samples(from, to, f, last, kinds, px, py, w, kSamples, now);
    std::vector<double>& then = then_;
    then.resize(static_cast<std::size_t>(b - a) * 2 * kSamples + 2);
    double* t = then.data();
    for (int i = a; i < b; ++i, t += 2 * kSamples) std::copy_n(segment_samples(i), 2 * kSamples, t);
    t[0] = x[static_cast<std::size_t>(b - 1)];
    t[1] = y[static_cast<std::size_t>(b - 1)];
    return stays_within(now, then, limit) && stays_within(then, now, limit);
  }

 private:
  static constexpr int kSamples = 16;
  // The samples of the copy's segment i -> i + 1 (the copy never changes: worked out once).
  const double* segment_samples(int i) const {
    if (samples_.empty()) {
      samples_.assign(static_cast<std::size_t>(m) * 2 * kSamples, 0.0);
      ready_.assign(static_cast<std::size_t>(m), 0);
    }
    double* s = samples_.data() + static_cast<std::size_t>(i - 1) * 2 * kSamples;
    if (!ready_[static_cast<std::size_t>(i - 1)]) {
      const Work o{const_cast<float*>(tx.data()), const_cast<float*>(ty.data()), const_cast<float*>(g.data()),
                   const_cast<float*>(cx.data()), const_cast<float*>(cy.data()), const_cast<float*>(cl.data())};
      DisplaySection section;
      curve_section(i, 1, m, k.data(), x.data(), y.data(), o, section);
      for (int j = 0; j < kSamples; ++j) {
        double vx, vy;
        curve_point(section, static_cast<double>(j) / kSamples, s[2 * j], s[2 * j + 1], vx, vy);
      }
      ready_[static_cast<std::size_t>(i - 1)] = 1;
    }
    return s;
  }
  mutable std::vector<double> samples_, now_, then_;
  mutable std::vector<char> ready_;
};
}  // namespace

namespace {
void split_sharp_turns(const int& contour, const int& first, int& last, int& n, const int& capacity,
                       short* kinds, float* x, float* y, float* tx, float* ty, float* g, float* cx,
                       float* cy, float* cl, std::int16_t* area, const int& area_capacity,
                       int& inserted, OriginalCurve* original) {
  inserted = 0;
  Work w{tx, ty, g, cx, cy, cl};
  int budget = 4 * (last - first) + 64;
  int j = first;
  while (j < last && budget > 0) {
    if (!segment_curved(j, first, last, kinds)) {
      ++j;
      continue;
    }
    const Vec t0 = departure(j, tx, ty);
    const Vec t1 = arrival(j + 1, kinds, tx, ty, g);
    const double turn = std::fabs(std::atan2(t0.x * t1.y - t0.y * t1.x, t0.x * t1.x + t0.y * t1.y));
    const double chord = std::hypot(static_cast<double>(x[j]) - x[j - 1],
                                    static_cast<double>(y[j]) - y[j - 1]);
    if (!(turn > 0.71) || chord < 4.0 || n + 1 >= capacity) {
      ++j;
      continue;
    }
    float jx, jy, r1, c1x, c1y, r2, c2x, c2y;
    int status = 0;
    tangent_pair_intersection_(x[j - 1], y[j - 1], t0.x, t0.y, x[j], y[j], t1.x, t1.y, jx, jy,
                               r1, c1x, c1y, r2, c2x, c2y, status);
    if (status != 0 || !std::isfinite(jx) || !std::isfinite(jy)) {
      ++j;
      continue;
    }
    const short curve = kCurve;
    int st = 0;
    const int from = j - 3 > first ? j - 3 : first, to = j + 3 < last ? j + 3 : last - 1;
    std::vector<double> before;
    if (!original) curve_samples(from, to + 1, first, last, kinds, x, y, w, 8, before);
    insert_point_slots_(j, 1, n, capacity, &jx, &jy, &curve, x, y, kinds, st);
    if (st != 0) break;
    ++last;
    contour_tangents(first, last, kinds, x, y, w);
    --budget;
    if (original) original->inserted(j + 1);
    // The new point lies on the curve, but the curve through it must stay where it was:
    // a split that moves the outline is taken back.
    bool held = true;
    if (original) {
      held = original->holds(from, to + 2, first, last, kinds, x, y, w, kSplitDrift);
    } else {
      std::vector<double> after;
      curve_samples(from, to + 2, first, last, kinds, x, y, w, 16, after);
      held = largest_distance(before, after) <= kSplitDrift;
    }
    if (!held) {
      if (original) original->removed(j + 1);
      for (int k = j + 1; k < n; ++k) {
        kinds[k - 1] = kinds[k];
        x[k - 1] = x[k];
        y[k - 1] = y[k];
      }
      --n;
      --last;
      contour_tangents(first, last, kinds, x, y, w);
      ++j;
      continue;
    }
    ++inserted;
    int hs = 0;
    rebuild_contour_headers_(kinds, n, area, area_capacity, hs);
    (void)contour;
    // the segment j -> j + 1 is looked at again: half of the turn is left in it
  }
}
}  // namespace

void split_sharp_turns_(const int& contour, const int& first, int& last, int& n,
                        const int& capacity, short* kinds, float* x, float* y, float* tx,
                        float* ty, float* g, float* cx, float* cy, float* cl,
                        std::int16_t* area, const int& area_capacity, int& inserted) {
  split_sharp_turns(contour, first, last, n, capacity, kinds, x, y, tx, ty, g, cx, cy, cl, area,
                    area_capacity, inserted, nullptr);
}

namespace {
void insert_extreme_points(const int& contour, const int& first, int& last, int& n, const int& capacity,
                           short* kinds, float* x, float* y, float* tx, float* ty, float* g, float* cx,
                           float* cy, float* cl, std::int16_t* area, const float& margin,
                           OriginalCurve* original) {
  Work w{tx, ty, g, cx, cy, cl};
  int f = first;
  bool taken_back = false;  // a placement was taken back (the contour headers rebuilt)
  for (int pass = 1; pass <= 10; ++pass) {
    const bool taken_back_before = taken_back;
    bool kept = false;
    for (int component = 1; component <= 2; ++component) {
      int j = f;
      while (j < last) {
        if (!segment_curved(j, f, last, kinds)) {
          ++j;
          continue;
        }
        const Vec t0 = departure(j, tx, ty);
        const Vec t1 = arrival(j + 1, kinds, tx, ty, g);
        const double c0 = component == 1 ? t0.x : t0.y;
        const double c1 = component == 1 ? t1.x : t1.y;
        if (!(c0 * c1 < 0) || std::fabs(c0) < 1e-6 || std::fabs(c1) < 1e-6) {
          ++j;
          continue;
        }
        float px = 0, py = 0;
        int found = 0;
        find_extreme_point_(j, f, last, kinds, x, y, tx, ty, g, cx, cy, cl, component, px, py, found);
        if (!found) {
          ++j;
          continue;
        }
        const int n_before = n, last_before = last;
        const int from = j - 3 > f ? j - 3 : f, to = j + 3 < last ? j + 3 : last - 1;
        std::vector<double> before;
        if (!original) curve_samples(from, to + 1, f, last, kinds, x, y, w, 8, before);
        const std::vector<short> keep_k(kinds + f - 1, kinds + n);
        const std::vector<float> keep_x(x + f - 1, x + n), keep_y(y + f - 1, y + n);
        // The extreme goes onto a neighbouring curve point within the margin, else in as
        // a point of its own; a placement that moves the outline is taken back.
        for (float m : {margin, 0.0f}) {
          float qx = px, qy = py;
          int insertions = 0, cf = f, cl_ = last;
          perpendicular_foot_percent_(kinds, x, y, qx, qy, j, capacity, n, area, 0, insertions,
                                      contour, cf, cl_, m, 0, 0);
          last = last_before + (n - n_before);
          bool changed = n != n_before;
          for (int i = f; i <= last_before && !changed; ++i)
            changed = x[i - 1] != keep_x[i - f] || y[i - 1] != keep_y[i - f];
          if (!changed) break;
          contour_tangents(f, last, kinds, x, y, w);
          std::vector<int> kept_src;
          if (original) {
            kept_src = original->src;
            if (n != n_before) {
              original->inserted(j + 1);
            } else {
              for (int i = f; i <= last_before; ++i)
                if (x[i - 1] != keep_x[i - f] || y[i - 1] != keep_y[i - f]) original->moved(i);
            }
          }
          bool held = true;
          if (original) {
            held = original->holds(from, to + 1 + (n - n_before), f, last, kinds, x, y, w, kExtremeDrift);
          } else {
            std::vector<double> after;
            curve_samples(from, to + 1 + (n - n_before), f, last, kinds, x, y, w, 16, after);
            held = largest_distance(before, after) <= kExtremeDrift;
          }
          if (held) {
            kept = true;
            break;
          }
          taken_back = true;
          if (original) original->src = kept_src;
          std::copy(keep_k.begin(), keep_k.end(), kinds + f - 1);
          std::copy(keep_x.begin(), keep_x.end(), x + f - 1);
          std::copy(keep_y.begin(), keep_y.end(), y + f - 1);
          n = n_before;
          last = last_before;
          build_contour_headers_(kinds, n, area);
          contour_tangents(f, last, kinds, x, y, w);
        }
        j += n != n_before ? 2 : 1;
      }
    }
    // A pass that kept no placement leaves the contour as it found it, and the next one
    // would make the same attempts again: none follows (once the contour headers stand as
    // a placement taken back leaves them, so that the passes are the same to the word).
    if (!kept && (taken_back_before || !taken_back)) break;
    // another pass while the run turns back in x or y at a point whose tangent is not yet
    // along an axis
    bool again = false;
    for (int k = f + 1; k <= last - 1 && !again; ++k) {
      if (kinds[k - 1] != kCurve) continue;
      const double dx0 = static_cast<double>(x[k - 1]) - x[k - 2], dx1 = static_cast<double>(x[k]) - x[k - 1];
      const double dy0 = static_cast<double>(y[k - 1]) - y[k - 2], dy1 = static_cast<double>(y[k]) - y[k - 1];
      const double ax = std::fabs(tx[k - 1]), ay = std::fabs(ty[k - 1]);
      auto open = [](double v) { return v > 0.0447 && v < 0.999; };
      if ((dx0 * dx1 < 0 || dy0 * dy1 < 0) && (open(ax) || open(ay))) again = true;
    }
    if (!again) break;
  }
}
}  // namespace

void insert_extreme_points_(const int& contour, const int& first, int& last, int& n,
                            const int& capacity, short* kinds, float* x, float* y, float* tx,
                            float* ty, float* g, float* cx, float* cy, float* cl,
                            std::int16_t* area, const float& margin) {
  insert_extreme_points(contour, first, last, n, capacity, kinds, x, y, tx, ty, g, cx, cy, cl, area,
                        margin, nullptr);
}

void prepare_curve_runs_(float* x, float* y, short* kinds, float* w1, float* w2, float* w3,
                         float* w4, float* w5, float* w6, float* header, std::int16_t* area,
                         const int& capacity, const int& /*mode*/, int& n, const float& margin,
                         const int& area_capacity) {
  Work w{w1, w2, w3, w4, w5, w6};
  int status = 0;
  rebuild_contour_headers_(kinds, n, area, area_capacity, status);
  if (status != 0) return;
  const int contours = (char_geometry::get_pair(area) - 2) / 6;
  for (int c = 1; c <= contours; ++c) {
    int sense, level, first, last, st;
    qk4poi_(area, c, sense, level, first, last, st);
    if (st != 0 || first < 1 || last > n || last - first < 2) continue;
    settle_start(first, last, kinds, x, y);
    contour_tangents(first, last, kinds, x, y, w);
    OriginalCurve original;
    original.take(first, last, kinds, x, y);
    int inserted = 0;
    split_sharp_turns(c, first, last, n, capacity, kinds, x, y, w.tx, w.ty, w.g, w.cx, w.cy, w.cl,
                      area, area_capacity, inserted, &original);
    insert_extreme_points(c, first, last, n, capacity, kinds, x, y, w.tx, w.ty, w.g, w.cx, w.cy,
                          w.cl, area, margin, &original);
    rebuild_contour_headers_(kinds, n, area, area_capacity, status);
    if (status != 0) return;
  }
  for (int c = 1; c <= contours; ++c) {
    int sense, level, first, last, st;
    qk4poi_(area, c, sense, level, first, last, st);
    if (st == 0 && first >= 1 && last <= n) move_start_point_(first, last, kinds, x, y);
  }
  // Bearings follow the new extents; x starts at 0.
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  coord_extent_(kinds, x, n, xmin, xmax);
  coord_extent_(kinds, y, n, ymin, ymax);
  if (n > 0) {
    header[9] += xmin - header[12];
    header[11] += header[13] - xmax;
    header[10] = xmax - xmin;
    header[8] = header[9] + header[10] + header[11];
    for (int i = 0; i < n; ++i) x[i] -= xmin;
    header[12] = 0;
    header[13] = xmax - xmin;
    header[14] = ymin;
    header[15] = ymax;
  }
  header[7] = static_cast<float>(n);
}
