// The walk over a QK contour that both generators share: points that are not curve
// points are handed over one by one; every run of curve points gets its tangents and is
// cut into sections at inflections, where the contour stops turning twice in a row and
// at horizontal and vertical extrema.
#pragma once
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "section_fits.h"

namespace qk_section_walk {

constexpr int kMaxSamples = 512;
constexpr int kInnerSamples = 4;  // five samples a point step

struct Section {
  int s = 0, c = 0, u = 0;  // points s .. c of the run ending at u
  bool straight = false;    // two points that do not turn
  bool snap_start = false;  // starts a closed run or at an extremum cut
  bool snap_end = false;    // closes a closed run or ends at an extremum cut
  bool closed_run = false;
};

inline int axis_sign(float v) { return std::fabs(v) < 0.001f ? 0 : (v > 0 ? 1 : -1); }

// Puts a tangent exactly on an axis when its y (else its x) component exceeds 0.999.
inline void snap(float& tx, float& ty) {
  if (std::fabs(ty) > 0.999f) {
    tx = 0;
    ty = ty > 0 ? 1.f : -1.f;
  } else if (std::fabs(tx) > 0.999f) {
    tx = tx > 0 ? 1.f : -1.f;
    ty = 0;
  }
}

// Walks the contour first .. last (0-based). on_point(i) for every point that is not a
// curve point; on_section(section) for every section of a run, with the run's tangents
// in the work arrays (tangent x, y, weights, chord x, y, length). Either returns a
// non-zero status to stop the walk.
template <class OnPoint, class OnSection>
int walk(int first, int last, const short* kinds, const float* x, const float* y, float* tx,
         float* ty, float* w, float* cx, float* cy, float* len, OnPoint on_point,
         OnSection on_section) {
  int i = first;
  std::vector<int> senses;
  while (i <= last) {
    if (kinds[i] != 14 || i == first) {
      if (const int st = on_point(i)) return st;
      ++i;
      continue;
    }
    const int v = i - 1;
    int u = i;
    while (u < last && kinds[u] == 14) ++u;
    const bool closed = v == first && u == last;
    offset_curve_section_(v, u, first, last, kinds, x, y, tx, ty, w, cx, cy, len);
    senses.assign(std::size_t(u - v), 0);
    for (int j = v; j < u; ++j)
      senses[std::size_t(j - v)] = offset_point_(j, u, kinds, tx, ty, w, cx, cy, len);
    auto sense = [&](int j) { return senses[std::size_t(j - v)]; };
    int s = v;
    bool after_extreme = false;
    while (s < u) {
      int first_sense = sense(s);
      float t0x, t0y, t1x, t1y;
      offset_section_tangents_(s, u, kinds, tx, ty, w, cx, cy, len, t0x, t0y, t1x, t1y);
      int last_sx = axis_sign(t0x), last_sy = axis_sign(t0y);
      int c = s + 1;
      bool at_extreme = false;
      for (;; ++c) {
        if (c >= u) {
          at_extreme = closed;
          break;
        }
        const int sc = sense(c);
        if (first_sense != 0 && sc != 0 && sc != first_sense && c != u - 1) break;
        if (sc == 0 && sense(c - 1) == 0) break;
        const int sx = axis_sign(tx[c]), sy = axis_sign(ty[c]);
        if ((last_sx != 0 && sx != last_sx) || (last_sy != 0 && sy != last_sy)) {
          at_extreme = true;
          break;
        }
        if (sx != 0) last_sx = sx;
        if (sy != 0) last_sy = sy;
        if (first_sense == 0) first_sense = sc;
      }
      Section sec;
      sec.s = s;
      sec.c = c;
      sec.u = u;
      sec.straight = c - s == 1 && sense(s) == 0;
      sec.snap_start = (s == v && closed) || after_extreme;
      sec.snap_end = at_extreme;
      sec.closed_run = closed;
      if (const int st = on_section(sec)) return st;
      after_extreme = at_extreme;
      s = c;
    }
    i = u + 1;
  }
  return 0;
}

// The samples of a section (status 17 when it needs more than kMaxSamples), and its curve
// drawn densely, which the pieces fitted to the samples are held to: between two samples
// a piece can stray from the curve far beyond the tolerance (a circle's quarter fitted
// through its samples wandered 30 units off between them).
struct Samples {
  float x[kMaxSamples], y[kMaxSamples], tx[kMaxSamples], ty[kMaxSamples];
  int source[kMaxSamples];
  int count = 0;
  CurveModel model;
};

// The model's points lie about one and a half tolerances apart.
constexpr float kModelSpacing = 1.5f;

inline int sample(const Section& sec, const short* kinds, const float* x, const float* y,
                  const float* tx, const float* ty, const float* w, const float* cx,
                  const float* cy, const float* len, float tolerance, Samples& out) {
  const int inner = kInnerSamples, capacity = kMaxSamples;
  const int st = offset_contour_section_(sec.s, sec.c, sec.u, inner, kinds, x, y, tx, ty, w, cx,
                                         cy, len, out.x, out.y, out.tx, out.ty, out.source,
                                         out.count, capacity);
  if (st != 0) return st;
  const float spacing = kModelSpacing * tolerance;
  offset_contour_model_(sec.s, sec.c, sec.u, inner, kinds, x, y, tx, ty, w, cx, cy, len, spacing,
                        out.model);
  if (sec.snap_start) snap(out.tx[0], out.ty[0]);
  if (sec.snap_end) snap(out.tx[out.count - 1], out.ty[out.count - 1]);
  // The model's ends are the samples' own.
  CurveModel& m = out.model;
  const int last = m.count() - 1;
  m.x[0] = out.x[0];
  m.y[0] = out.y[0];
  m.tx[0] = out.tx[0];
  m.ty[0] = out.ty[0];
  m.x[std::size_t(last)] = out.x[out.count - 1];
  m.y[std::size_t(last)] = out.y[out.count - 1];
  m.tx[std::size_t(last)] = out.tx[out.count - 1];
  m.ty[std::size_t(last)] = out.ty[out.count - 1];
  return 0;
}

// Largest distance between the model of the samples a .. e and their chord (stops past
// the limit).
inline float chord_model_error(const Samples& p, int a, int e, float limit) {
  const float chord[8] = {p.x[a], p.y[a], (2 * p.x[a] + p.x[e]) / 3, (2 * p.y[a] + p.y[e]) / 3,
                          (p.x[a] + 2 * p.x[e]) / 3, (p.y[a] + 2 * p.y[e]) / 3, p.x[e], p.y[e]};
  const int from = p.model.at[std::size_t(a)], to = p.model.at[std::size_t(e)], one = 1;
  return piece_model_error_(p.model, from, to, one, chord, limit);
}

// The output arrays of a generator: points scaled as they are stored, with the index of
// the source point each came from (-1 for a made one).
struct Out {
  short* kinds;
  float* x;
  float* y;
  int* source;
  int& count;
  int capacity;
  float scale;
  bool put(short kind, double px, double py, int src) {
    if (count < 0 || count >= capacity) return false;
    kinds[count] = kind;
    x[count] = float(px) * scale;
    y[count] = float(py) * scale;
    if (source) source[count] = src;
    ++count;
    return true;
  }
};

// Both generators' contour conversion: points that are not curve points go out as they
// are; a curved section with equal end tangents whose samples and curve lie within the
// tolerance of its chord becomes its end point; the other sections are handed with their samples to fit, which writes the
// pieces and returns a status. The result is 0, or 17 when the output or the samples are
// full.
template <class Fit>
int convert_sections(int first, int last, const short* kinds, const float* x, const float* y,
                     float* tx, float* ty, float* w, float* cx, float* cy, float* len,
                     float tolerance, Out& out, Fit&& fit) {
  std::unique_ptr<Samples> smp(new (std::nothrow) Samples);
  if (!smp) return 17;
  return walk(
      first, last, kinds, x, y, tx, ty, w, cx, cy, len,
      [&](int i) { return out.put(kinds[i] == 12 ? 12 : 15, x[i], y[i], i) ? 0 : 17; },
      [&](const Section& sec) {
        if (sec.straight) return out.put(15, x[sec.c], y[sec.c], sec.c) ? 0 : 17;
        if (sample(sec, kinds, x, y, tx, ty, w, cx, cy, len, tolerance, *smp) != 0) return 17;
        const Samples& p = *smp;
        const int n = p.count;
        if (p.tx[0] == p.tx[n - 1] && p.ty[0] == p.ty[n - 1] &&
            chord_sample_error_(n, p.x, p.y) <= tolerance &&
            chord_model_error(p, 0, n - 1, tolerance) <= tolerance)
          return out.put(15, x[sec.c], y[sec.c], sec.c) ? 0 : 17;
        return fit(sec, p);
      });
}

}  // namespace qk_section_walk
