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

// The samples of a section (status 17 when it needs more than kMaxSamples).
struct Samples {
  float x[kMaxSamples], y[kMaxSamples], tx[kMaxSamples], ty[kMaxSamples];
  int source[kMaxSamples];
  int count = 0;
};

inline int sample(const Section& sec, const short* kinds, const float* x, const float* y,
                  const float* tx, const float* ty, const float* w, const float* cx,
                  const float* cy, const float* len, Samples& out) {
  const int inner = kInnerSamples, capacity = kMaxSamples;
  const int st = offset_contour_section_(sec.s, sec.c, sec.u, inner, kinds, x, y, tx, ty, w, cx,
                                         cy, len, out.x, out.y, out.tx, out.ty, out.source,
                                         out.count, capacity);
  if (st != 0) return st;
  if (sec.snap_start) snap(out.tx[0], out.ty[0]);
  if (sec.snap_end) snap(out.tx[out.count - 1], out.ty[out.count - 1]);
  return 0;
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
// are; a curved section whose samples lie within the tolerance of its chord becomes its
// end point; the other sections are handed with their samples to fit, which writes the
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
        if (sample(sec, kinds, x, y, tx, ty, w, cx, cy, len, *smp) != 0) return 17;
        const Samples& p = *smp;
        const int n = p.count;
        if (p.tx[0] == p.tx[n - 1] && p.ty[0] == p.ty[n - 1] &&
            chord_sample_error_(n, p.x, p.y) <= tolerance)
          return out.put(15, x[sec.c], y[sec.c], sec.c) ? 0 : 17;
        return fit(sec, p);
      });
}

}  // namespace qk_section_walk
