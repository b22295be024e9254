// The hint step: the outline scaled from font units to sub-pixels, its hinted points fitted
// to the pixel grid. Zones and edges are scaled first and rounded to whole pixels with a
// minimum width; hinted points are placed on them; points between hinted points are
// interpolated along the contour, and all others follow the piecewise-linear map that the
// fitted edges of their edge group define.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "glyph_scaler.h"

namespace hinting {

// Multiplies by a 1/32768 fixed-point scale in 64 bits, with halves going up on both sides of
// zero: at scale 16384, 3 gives 2 but -3 gives -1.
std::int32_t scale_round(std::int32_t d, std::int32_t s) {
  return static_cast<std::int32_t>((static_cast<std::int64_t>(d) * s + 16384) >> 15);
}
// The shift floors, so a negative product would move away from zero; fit_point passes only widths
// that are not negative.
std::int32_t scale_trunc(std::int32_t d, std::int32_t s) {
  return static_cast<std::int32_t>((static_cast<std::int64_t>(d) * s) >> 15);
}

// Bit 14 of the product is the one-half bit, so it rounds to nearest; failing that, a quotient of
// 4 modulo 8 is still raised by one, as 12.2 becoming 13. Callers here pass magnitudes and apply
// the sign themselves, which keeps both sides of a centre or edge symmetric.
std::int32_t scale_distance(std::int64_t d, std::int32_t s) {
  if (d == 0) return 0;
  const std::int64_t q = d * s;
  const std::int64_t r = q >> 15;
  if (q & (1 << 14)) return static_cast<std::int32_t>(r + 1);
  if (r % 8 == 4) return static_cast<std::int32_t>(r + 1);
  return static_cast<std::int32_t>(r);
}

// Maps a.centre exactly onto a.scaled_centre and scales the distance on either side as a
// magnitude. The distance is widened before it is negated so that the negation cannot overflow.
std::int32_t scale_point(const AxisScale& a, std::int32_t x) {
  const std::int32_t d = x - a.centre;
  return d >= 1 ? a.scaled_centre + scale_distance(d, a.subpixel_scale)
                : a.scaled_centre - scale_distance(-static_cast<std::int64_t>(d), a.subpixel_scale);
}

// Here v has a.shift fraction bits and offset is in 1/32768 pixel. Taking 1 off above the scaled
// centre sends ties toward the centre: with shift 6 and centre 0, 96 (1.5 pixels) gives 64 and -96
// gives -64.
std::int32_t round_to_whole_pixel(const AxisScale& a, std::int32_t v, std::int32_t offset) {
  const int k = a.shift;
  const std::int64_t w = (static_cast<std::int64_t>(v) << (15 - k)) - (v > a.scaled_centre ? 1 : 0) + offset + 16384;
  return static_cast<std::int32_t>((w >> 15) << k);
}

// Steps half a pixel from the nearest boundary back to the side v is on. With shift 6 and half 32,
// 70 rounds to 64 and gives 96, while 60 also rounds to 64 but gives 32.
std::int32_t pixel_centre(const AxisScale& a, std::int32_t v) {
  const std::int32_t r = round_to_whole_pixel(a, v, 0);
  return v >= r ? r + a.half : r - a.half;
}

// The sign rule of a hint byte or edge kind: 1 gives -v, 2 gives +v, 0 and 3 give 0.
std::int32_t sign_value(unsigned kind, std::int32_t v) {
  // Only the low two bits count, so callers may pass a whole hint byte with its other flags set.
  switch (kind & 3) {
    case 1: return -v;
    case 2: return v;
    default: return 0;
  }
}

// Replaces a measured width by its class's standard width, moved by sign * delta, when the two
// differ by less than the threshold. For a standard of 80, delta 4 and threshold 5, 82 becomes 84
// and 90 stays. Class -1 is how callers ask for no snapping.
std::int32_t snap_width(const AxisScale& a, std::int32_t m, int cls, std::int32_t delta, int sign) {
  if (cls < 0 || cls >= 12 || !a.snapped_widths || a.snap_threshold <= 0) return m;
  const std::int32_t w = std::max<std::int32_t>(sign * delta + a.snapped_widths[cls], 0);
  return std::abs(w - m) < a.snap_threshold ? w : m;
}

// Turns a signed font-unit distance into a whole number of pixels, expressed in sub-pixels. The
// magnitude is adjusted, snapped, scaled and rounded, then raised to the minimum, and d's sign is
// put back last. With shift 6 and a minimum of 1, a distance that scales to -5 sub-pixels
// therefore comes out as -64.
std::int32_t scale_edge_distance(const AxisScale& a, std::int32_t d, std::int32_t P, int cls, unsigned flags) {
  if (d == 0) return 0;
  std::int32_t minimum = a.mode;
  // A zone edge has no minimum width unless its overshoot is kept; a suppressed overshoot
  // collapses onto its reference at once, even if the kept flag is also set.
  if (flags & kEdgeZoneEdge) {
    if (flags & kEdgeOvershootSuppressed) return 0;
    minimum = (flags & kEdgeOvershootKept) ? a.mode : 0;
  }
  if (flags & kEdgePosition) minimum = 0;
  const int sign = d < 0 ? -1 : 1;
  // P moves both ends, hence the factor 2: d = -100 with P = 5 gives -90. A result that crosses
  // zero becomes 0 rather than turning the edge around, and the minimum below can still widen it.
  std::int64_t t = static_cast<std::int64_t>(d) + 2 * static_cast<std::int64_t>(P);
  if ((t < 0) != (d < 0) || t == 0) t = 0;
  t = t < 0 ? -t : t;
  // The cap keeps the 64-bit value within range for the narrowing to 32 bits.
  if (a.snap_threshold) t = snap_width(a, static_cast<std::int32_t>(std::min<std::int64_t>(t, 1 << 30)), cls, 2 * P, sign);
  const std::int64_t u = (t * a.subpixel_scale) >> 15;
  const int k = a.shift;
  const std::int64_t px = std::max<std::int64_t>(((std::int64_t{1} << k) / 2 + u) >> k, minimum);
  return static_cast<std::int32_t>(sign * (px << k));
}

}  // namespace hinting

using namespace hinting;

namespace {

constexpr int kInlineEdges = 256;

// The fitted edges of one axis for the current edge group: positions and scaled positions
// in edge order, then sorted with their interpolation slopes.
struct EdgeMap {
  int n = 0;
  std::int32_t inline_store[5 * kInlineEdges];
  std::vector<std::int32_t> heap;
  std::int32_t *pos = nullptr, *scaled = nullptr, *spos = nullptr, *sscaled = nullptr, *slope = nullptr;

  // Call this before filling a group: it resets all five pointers, so a large group may be
  // followed by a small one. It leaves n to the caller, and inline entries keep their old
  // contents.
  void reserve(int count) {
    std::int32_t* base = inline_store;
    int stride = kInlineEdges;
    if (count > kInlineEdges) {
      heap.assign(static_cast<std::size_t>(count) * 5, 0);
      base = heap.data();
      stride = count;
    }
    pos = base, scaled = base + stride, spos = base + 2 * stride, sscaled = base + 3 * stride, slope = base + 4 * stride;
  }
};

// The parameter is kept in two units because whole-pixel rounding adds p as a fraction of a pixel,
// while distances and coordinates are changed by P before scaling. The inline zone store holds up
// to 32 zones, absolute values first and scaled values after them.
struct AxisHint {
  int axis = 0;           // 0 x, 1 y
  std::int32_t p = 0;     // the hint parameter in 1/32768 pixel
  std::int32_t P = 0;     // the same in font units
  bool fitted = false;
  AxisScale* a = nullptr;
  OutlineAxis* o = nullptr;
  std::vector<std::int32_t> zone_heap;
  std::int32_t zone_store[64];
  std::int32_t* zones = nullptr;  // zone values made absolute
  std::int32_t* szones = nullptr; // scaled zone values
  int zone_count = 0;
  EdgeMap map;
};

// Placement reads the original coordinates from unscaled while the outline's coordinate arrays are
// overwritten with results. Both work arrays are borrowed from the outline, and the touched bits
// tell later steps which coordinates are already final.
struct Fitter {
  GlyphOutline* o;
  PrecisionBlock* p;
  AxisHint ax[2];
  std::uint32_t* unscaled;  // per point: x in the low half, y in the high half
  std::int16_t* touched;    // per point: bit 0 x placed, bit 1 y placed

  std::int16_t* coord(int axis) const { return axis == 0 ? o->x.coord : o->y.coord; }
  std::int32_t raw(int axis, int i) const {
    // The 16-bit cast restores the sign: a stored half of 0xFFFF reads back as -1.
    return static_cast<std::int16_t>(axis == 0 ? unscaled[i] & 0xFFFF : unscaled[i] >> 16);
  }
  void set(int axis, int i, std::int32_t v) {
    // Clamping before narrowing stops a large result from wrapping to the opposite side of the
    // outline.
    coord(axis)[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -32768, 32767));
    touched[i] = static_cast<std::int16_t>(touched[i] | (1 << axis));
  }
  bool is_touched(int axis, int i) const { return (touched[i] >> axis) & 1; }

  // Zone 0 is an absolute position and the later ones are stored as distances from it, so zone 0
  // is scaled first and the rest are fitted as distances from its scaled value.
  void scale_zones(AxisHint& h) {
    const OutlineAxis& oa = *h.o;
    const int n = std::max<int>(0, std::min<int>(oa.zone_count, oa.zone_capacity));
    h.zone_count = n;
    if (2 * n > 64) {
      h.zone_heap.assign(static_cast<std::size_t>(2 * n), 0);
      h.zones = h.zone_heap.data();
    } else {
      h.zones = h.zone_store;
    }
    h.szones = h.zones + n;
    const AxisScale& a = *h.a;
    if (n == 0) return;
    h.zones[0] = oa.zones[0];
    h.szones[0] = scale_round(h.zones[0], a.scale) << a.shift;
    for (int i = 1; i < n; ++i) {
      h.szones[i] = h.szones[0] + scale_edge_distance(a, oa.zones[i], 0, -1, 0);
      h.zones[i] = h.zones[0] + oa.zones[i];
    }
    const std::int32_t one = a.one;
    // On y only, a zone 2 more than two units of a.one below zone 1 is pulled up to exactly two,
    // provided zone 1 is less than ten above zone 0. With one = 64, scaled zones 1 and 2 at 576
    // and 384 leave zone 2 at 448.
    if (h.axis == 1 && n > 3 && h.szones[1] - h.szones[0] < 10 * one && h.szones[1] - h.szones[2] > 2 * one)
      h.szones[2] = h.szones[1] - 2 * one;
  }

  // Scales the edges of group g of one axis and sorts them into the point map.
  void scale_edges(AxisHint& h, int g) {
    EdgeMap& m = h.map;
    // Emptying the map first means an unfitted axis or a group out of range leaves no edges, and
    // by_edges then falls back to plain scaling.
    m.n = 0;
    if (!h.fitted || g < 0 || g >= o->group_count || g >= o->group_capacity) return;
    const EdgeGroup& group = h.o->groups[g];
    const int n = std::max<int>(0, std::min<int>(group.count, h.o->edge_capacity));
    m.reserve(n);
    m.n = n;
    const AxisScale& a = *h.a;
    const int k = a.shift;
    for (int i = 0; i < n; ++i) {
      const Edge& e = group.edges[i];
      const std::int32_t d = e.value;
      const std::int32_t Ps = sign_value(e.flags & kEdgeKindMask, h.P);
      std::int32_t base = 0;
      bool zone = false;
      const int ref = e.reference;
      // a.scale yields whole pixels, so the shift afterwards puts the edge on a pixel boundary in
      // sub-pixel units.
      if (e.flags & kEdgeAbsolute) {
        m.pos[i] = d;
        m.scaled[i] = scale_round(Ps + d, a.scale) << k;
        continue;
      }
      if (e.flags & kEdgeZoneReference) {
        // A zone index out of range is not read; the value is treated as an absolute position
        // instead.
        if (ref >= h.zone_count) {
          m.pos[i] = d;
          m.scaled[i] = scale_round(Ps + d, a.scale) << k;
          continue;
        }
        zone = true;
        m.pos[i] = h.zones[ref] + d;
        base = h.szones[ref];
        // With a parameter, the zone's scaled value is fitted again from zone 0. Flipping Ps for a
        // negative span makes it act on the length alike on both sides: Ps = 5 turns 100 into 110
        // and -100 into -110.
        if (Ps != 0 && ref >= 1) {
          const std::int32_t span = h.zones[ref] - h.zones[0];
          base = h.szones[0] + scale_edge_distance(a, span, span < 0 ? -Ps : Ps, e.stem_class, e.flags);
        }
      } else if (ref < i) {
        m.pos[i] = m.pos[ref] + d;
        base = m.scaled[ref];
      } else {
        // A reference to an edge not placed yet: the distance counts from the origin.
        m.pos[i] = d;
        base = 0;
      }
      m.scaled[i] = base + scale_edge_distance(a, d, Ps, e.stem_class, e.flags);
      // An edge lying on zone 2 takes that zone's scaled value directly, so it also follows the
      // pull toward zone 1 made in scale_zones.
      if (zone && Ps == 0 && h.zone_count > 2 && m.pos[i] == h.zones[2]) m.scaled[i] = h.szones[2];
    }
    // Sorted by position (stable), scaled values never falling.
    for (int i = 0; i < n; ++i) {
      int j = i;
      // The strict comparison keeps edges of equal position in their original order.
      while (j > 0 && m.spos[j - 1] > m.pos[i]) {
        m.spos[j] = m.spos[j - 1];
        m.sscaled[j] = m.sscaled[j - 1];
        --j;
      }
      m.spos[j] = m.pos[i];
      m.sscaled[j] = m.scaled[i];
    }
    // Scaled values of 64, 128, 64 become 64, 128, 128. Without this running maximum a slope could
    // be negative and points would change order between two edges.
    for (int i = 1; i < n; ++i) m.sscaled[i] = std::max(m.sscaled[i], m.sscaled[i - 1]);
    const std::int32_t plain = static_cast<std::int32_t>((((static_cast<std::int64_t>(a.scale) << 13) + 16384) >> 15) << k);
    for (int i = 0; i < n; ++i) {
      const std::int64_t dp = i + 1 < n ? static_cast<std::int64_t>(m.spos[i + 1]) - m.spos[i] : 0;
      if (dp < 1) {
        m.slope[i] = plain;
      } else {
        const std::int64_t ds = static_cast<std::int64_t>(m.sscaled[i + 1]) - m.sscaled[i];
        // Slopes are in 1/8192 sub-pixel per font unit, rounded to nearest: 100 units spanning 64
        // sub-pixels give 5243.
        m.slope[i] = static_cast<std::int32_t>((dp / 2 + ds * 8192) / dp);
      }
    }
  }

  // A font-unit coordinate through the edges of the current group.
  std::int32_t by_edges(const AxisHint& h, std::int32_t x) const {
    const EdgeMap& m = h.map;
    const AxisScale& a = *h.a;
    if (m.n == 0) return scale_point(a, x);
    if (x < m.spos[0]) return m.sscaled[0] - scale_distance(static_cast<std::int64_t>(m.spos[0]) - x, a.subpixel_scale);
    if (x > m.spos[m.n - 1])
      return m.sscaled[m.n - 1] + scale_distance(static_cast<std::int64_t>(x) - m.spos[m.n - 1], a.subpixel_scale);
    // The last edge at or below x.
    int lo = 0, hi = m.n - 1;
    while (lo < hi) {
      // Rounding the middle up makes the lo = mid branch progress when only two candidates remain.
      const int mid = (lo + hi + 1) / 2;
      if (m.spos[mid] <= x) lo = mid;
      else hi = mid - 1;
    }
    int j = lo;
    // On an exact hit, the first of several edges at the same position is used, which has the
    // lowest scaled value.
    if (m.spos[j] == x) {
      while (j > 0 && m.spos[j - 1] == x) --j;
      return m.sscaled[j];
    }
    const std::int64_t dx = static_cast<std::int64_t>(x) - m.spos[j];
    const std::int64_t span = static_cast<std::int64_t>(m.spos[j + 1]) - m.spos[j];
    // Exact halves round toward the middle of the span: up in its first half, down in its second.
    const std::int64_t r = 2 * dx > span ? 4095 : 4096;
    return static_cast<std::int32_t>(m.sscaled[j] + (static_cast<std::int64_t>(m.slope[j]) * dx + r) / 8192);
  }

  void scale_by_edges(int axis, int i) {
    const AxisHint& h = ax[axis];
    // An unfitted axis was already scaled exactly in hint_step. A fitted coordinate is overwritten
    // here even if it was placed before, so callers that must keep it test is_touched first.
    if (!h.fitted) return;
    set(axis, i, by_edges(h, raw(axis, i)));
  }
  void scale_both(int i) {
    scale_by_edges(0, i);
    scale_by_edges(1, i);
  }

  int record_axis(const HintRecord& r) const { return (r.hint & kHintXAxis) ? 0 : 1; }

  // Places a hinted point on its axis.
  void fit_point(int ri, int depth = 0) {
    if (ri < 0 || ri >= o->hint_total) return;
    HintRecord& r = o->hints[ri];
    const int axis = record_axis(r);
    AxisHint& h = ax[axis];
    const int pt = r.point;
    if (!h.fitted || (r.flags & kRecordFitted) || pt < 0 || pt >= o->point_count) return;
    // Marked before any recursion, so records that refer to each other in a circle end at the
    // check above.
    r.flags |= kRecordFitted;
    const AxisScale& a = *h.a;
    std::int32_t Ps = sign_value(r.hint, h.P);
    const std::int32_t ps = sign_value(r.hint, h.p);
    const std::int32_t x = raw(axis, pt);
    const int cls = r.fit[1];
    if ((r.hint & kHintReference) && (r.flags & kRecordZone)) {
      const int z = r.reference;
      if (z >= h.zone_count) {
        set(axis, pt, by_edges(h, x));
        return;
      }
      std::int32_t target = h.szones[z];
      // The parameter is spent on the zone's own distance from zone 0 and then cleared, so that it
      // is not applied a second time to the point's distance from the zone.
      if (Ps != 0 && z != 0) {
        target = h.szones[0] + scale_edge_distance(a, h.zones[z] - h.zones[0], Ps, -1, 0);
        Ps = 0;
      }
      const std::int32_t e = x - h.zones[z] + Ps;
      if (e == 0) {
        set(axis, pt, target);
        return;
      }
      const std::int32_t w = snap_width(a, std::abs(e), cls, Ps, 1);
      std::int32_t f;
      // Stem edges keep a sub-pixel distance from the zone, other points a whole number of pixels:
      // with shift 6 and half 32, a scaled 40 becomes 64.
      if (r.hint & kHintStemEdge) {
        f = scale_distance(w, a.subpixel_scale);
      } else {
        f = ((scale_trunc(w, a.subpixel_scale) + a.half) >> a.shift) << a.shift;
      }
      set(axis, pt, target + (e < 0 ? -f : f));
      return;
    }
    if (r.hint & kHintReference) {
      const int other = r.reference;
      if (other >= 0 && other < o->hint_total && o->hints[other].point >= 0 && o->hints[other].point < o->point_count &&
          depth < 64) {
        // The referenced point has to be placed first, since this one is measured from its result.
        // The depth limit bounds long chains; beyond it the point simply follows the edges.
        fit_point(other, depth + 1);
        const int q = o->hints[other].point;
        // The referenced record may belong to the other axis or to a circle still in progress,
        // leaving its point unplaced on this axis; its position by the edges then serves as the
        // base.
        const std::int32_t base = is_touched(axis, q) ? coord(axis)[q] : by_edges(h, raw(axis, q));
        set(axis, pt, base + scale_edge_distance(a, x - raw(axis, q), Ps, cls, 0));
      } else {
        set(axis, pt, by_edges(h, x));
      }
      return;
    }
    if (r.hint & (kHintRunBreak | kHintEdge)) {
      set(axis, pt, round_to_whole_pixel(a, by_edges(h, x), ps));
    } else {
      set(axis, pt, by_edges(h, x + Ps));
    }
  }

  // Untouched points between two placed points in contour order follow the straight line
  // through them.
  void interpolate(int axis, int i1, int i2, int start, int end, bool wrap) {
    // Both end points must already have their final coordinates and lie in the contour; otherwise
    // nothing is moved.
    if (!ax[axis].fitted || i1 == i2 || i1 < start || i2 < start || i1 > end || i2 > end) return;
    const std::int32_t ca = raw(axis, i1), cb = raw(axis, i2);
    const std::int32_t fa = coord(axis)[i1], fb = coord(axis)[i2];
    std::int32_t lo = ca, hi = cb, a2 = fa, b2 = fb;
    if (cb < ca) lo = cb, hi = ca, a2 = fb, b2 = fa;
    const std::int64_t span = static_cast<std::int64_t>(hi) - lo;
    const std::int64_t slope = span == 0 ? 0 : ((static_cast<std::int64_t>(b2) - a2) * 8192 + span / 2) / span;
    auto place = [&](int i) {
      if (is_touched(axis, i)) return;
      const std::int64_t x = raw(axis, i);
      std::int64_t v;
      // Measuring from the nearer end keeps slope rounding small and both ends exact. For 0 to 0
      // and 100 to 64, x = 75 gives 64 - 16 = 48. A point outside the two ends is extrapolated on
      // the same slope.
      if (2 * x > static_cast<std::int64_t>(hi) + lo) v = b2 - (((hi - x) * slope + 4096) >> 13);
      else v = a2 + (((x - lo) * slope + 4096) >> 13);
      set(axis, i, static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -32768, 32767)));
    };
    // When the first point comes after the second, the stretch runs over the contour's end and
    // back to its start, and is filled only if wrap allows it.
    if (i1 < i2) {
      for (int i = i1 + 1; i < i2; ++i) place(i);
    } else if (wrap) {
      for (int i = i1 + 1; i <= end; ++i) place(i);
      for (int i = start; i < i2; ++i) place(i);
    }
  }

  void interpolate_record(int axis, int from_record, int to_record, int start, int end, bool wrap) {
    // An index of -1 stands for an anchor that has not been met yet.
    if (from_record < 0 || to_record < 0) return;
    interpolate(axis, o->hints[from_record].point, o->hints[to_record].point, start, end, wrap);
  }

  // The points of a stem move with its stem edges.
  void close_stem(int first, int second, const int stem_record[2]) {
    for (int axis = 0; axis < 2; ++axis) {
      const AxisHint& h = ax[axis];
      const int s = stem_record[axis];
      if (!h.fitted || s < 0) continue;
      const int sp = o->hints[s].point;
      const std::int32_t origin = raw(axis, sp);
      const std::int32_t f = coord(axis)[sp];
      std::int32_t D = h.P;
      const int other = stem_record[1 - axis];
      if (other >= 0) {
        // The direction in which the parameter acts depends on which side of this stem point the
        // other axis's stem point lies, and the test is opposite for x and y.
        const std::int32_t oc = raw(axis, o->hints[other].point);
        if (axis == 0 ? oc < origin : oc > origin) D = -D;
      }
      const int lo = std::min(first, second), hi = std::max(first, second);
      for (int i = lo; i <= hi; ++i) {
        if (i == sp || is_touched(axis, i)) continue;
        const std::int64_t d = static_cast<std::int64_t>(raw(axis, i)) - origin;
        std::int64_t g = 0;
        if (d != 0) {
          if (D != 0) {
            const std::int64_t t = d + D;
            // An adjusted distance that reaches or crosses zero collapses onto the stem point: d =
            // 10 with D = -12 lands on f, while D = 3 scales 13.
            if ((t < 0) == (d < 0) && t != 0) g = (d < 0 ? -1 : 1) * scale_distance(t < 0 ? -t : t, h.a->subpixel_scale);
          } else {
            g = (d < 0 ? -1 : 1) * scale_distance(d < 0 ? -d : d, h.a->subpixel_scale);
          }
        }
        set(axis, i, static_cast<std::int32_t>(f + g));
      }
    }
  }

  void walk();
};

void Fitter::walk() {
  // Whether edge groups change through records (Type 1 hint replacement) or by contour counts.
  bool by_records = false;
  // One record whose flags equal the next-group value exactly decides for the whole outline, and
  // the contour counts are then ignored.
  for (int r = 0; r < o->hint_total; ++r)
    if (o->hints[r].flags == kRecordNextGroup) by_records = true;
  int group = 0, group_done = 0;
  // Both axis maps are rebuilt together. Points already placed keep the positions the earlier
  // group gave them.
  auto switch_group = [&](int g) {
    group = g;
    group_done = 0;
    scale_edges(ax[0], g);
    scale_edges(ax[1], g);
  };
  switch_group(0);
  int record = 0;
  int start = 0;
  for (int c = 0; c < o->contour_count; ++c) {
    const int end = std::min<int>(o->contour_ends[c], o->point_count - 1);
    if (end < start) continue;
    if (!by_records && o->group_contours[group] > 0 && group_done >= o->group_contours[group] && group + 1 < o->group_count)
      switch_group(group + 1);
    // Records are stored contour after contour, so each contour takes its count from where the
    // previous one stopped, limited to what remains.
    const int records = std::max<int>(0, std::min<int>(o->contour_hints[c], o->hint_total - record));
    const int first_record = record;
    record += records;
    int pending = start;  // the first untouched point
    bool run = false, stem = false, wrap = false;
    int run_axis = -1;
    int prev[2] = {-1, -1};
    int expected = -1;
    int stem_first = -1;
    int stem_record[2] = {-1, -1};
    // This does not advance pending; the code handling the record does so afterwards.
    auto scale_pending = [&](int upto) {
      for (int i = pending; i < upto && i <= end; ++i) scale_both(i);
    };
    // Successive anchors on an axis are joined by interpolation, and the new anchor then starts
    // the next stretch, so its point must be placed before the call.
    auto next_anchor = [&](int axis, int ri) {
      if (!ax[axis].fitted) return;
      if (prev[axis] >= 0) interpolate_record(axis, prev[axis], ri, start, end, false);
      prev[axis] = ri;
    };
    for (int ri = first_record; ri < first_record + records; ++ri) {
      HintRecord& r = o->hints[ri];
      const int q = r.point;
      // Records are expected in point order. Since pending normally moves past a handled point, a
      // further record on the same point is skipped here.
      if (q < start || q > end || q < pending) continue;
      // This must precede a group switch, so that earlier points still use the old group's edges.
      // Inside a run or stem the gap is left for interpolation or close_stem.
      if (!run && !stem) scale_pending(q);
      if (r.flags == kRecordNextGroup) {
        if (by_records && group + 1 < o->group_count) switch_group(group + 1);
        // A switch at the first of two control points would split a curve between groups. For q =
        // 5, point 4 has the old group's position, point 7 gets the new one's, 5 and 6 are
        // interpolated between them, and work resumes at 8.
        if (o->kinds[q] == kOffCurve && q - 1 >= start && q + 2 <= end && !run && !stem) {
          scale_both(q + 2);
          for (int axis = 0; axis < 2; ++axis) interpolate(axis, q - 1, q + 2, start, end, false);
          pending = q + 3;
        } else {
          pending = std::max(pending, q);
        }
        continue;
      }
      const int axis = record_axis(r);
      const int other_axis = 1 - axis;
      if (r.hint & kHintEdge) {
        fit_point(ri);
        if (!run) {
          run = true;
          run_axis = axis;
          prev[axis] = ri;
          expected = -1;
          // Looks ahead for the first record that is on the other axis or ends the run; the
          // stretch across the contour's end is later closed on that record.
          for (int k = ri + 1; k < first_record + records && expected < 0; ++k)
            if (record_axis(o->hints[k]) != axis || (o->hints[k].flags & kRecordRunEnd)) expected = k;
          wrap = true;
        } else if (ri == expected) {
          prev[axis] = ri;
        } else {
          next_anchor(axis, ri);
        }
      } else if (r.hint & kHintStemEdge) {
        fit_point(ri);
        stem_record[axis] = ri;
        if (!stem) {
          stem = true;
          stem_first = q;
          if (run) next_anchor(0, ri), next_anchor(1, ri);
        } else {
          // The stem's points are placed before the run is interpolated, so interpolation leaves
          // those coordinates alone.
          close_stem(stem_first, q, stem_record);
          stem = false;
          if (run) {
            next_anchor(0, ri), next_anchor(1, ri);
            run = false;
          }
        }
      } else if (r.hint & (kHintReference | kHintRunBreak)) {
        fit_point(ri);
        scale_by_edges(other_axis, q);
        if ((r.hint & kHintRunBreak) && ax[other_axis].fitted)
          set(other_axis, q, pixel_centre(*ax[other_axis].a, coord(other_axis)[q]));
      } else {
        scale_by_edges(other_axis, q);
        if (!(r.flags & kRecordFitted)) {
          if (ax[axis].fitted)
            set(axis, q, by_edges(ax[axis], raw(axis, q) + sign_value(r.hint, ax[axis].P)));
          r.flags |= kRecordFitted;
        }
      }
      if (r.flags & kRecordRunEnd) {
        next_anchor(0, ri), next_anchor(1, ri);
        // A stem edge handles the run itself: the first edge of a pair leaves it open for the
        // second to close.
        if (!(r.hint & kHintStemEdge)) run = false;
      }
      // Tested after the run end, so one record can finish a run and start the next.
      if (r.flags & kRecordRunStart) {
        run = true;
        prev[0] = prev[1] = ri;
      }
      pending = q + 1;
    }
    if (run && wrap && run_axis >= 0 && expected >= 0) {
      const int other = 1 - run_axis;
      if (prev[other] >= 0) interpolate_record(other, prev[other], expected, start, end, true);
    }
    // A stem with no second edge extends to the contour's last point.
    if (stem) close_stem(stem_first, end, stem_record);
    // Every point not placed yet follows the edges.
    for (int i = start; i <= end; ++i)
      for (int axis = 0; axis < 2; ++axis)
        if (ax[axis].fitted && !is_touched(axis, i)) scale_by_edges(axis, i);
    // A last point repeating the first may have been fitted differently; copying the start's
    // result keeps the contour closed.
    if (end > start && raw(0, end) == raw(0, start) && raw(1, end) == raw(1, start)) {
      o->x.coord[end] = o->x.coord[start];
      o->y.coord[end] = o->y.coord[start];
    }
    ++group_done;
    start = end + 1;
  }
  // Points outside every contour follow the edges of the last group.
  for (int i = std::max(start, 0); i < o->point_count; ++i)
    for (int axis = 0; axis < 2; ++axis)
      if (ax[axis].fitted && !is_touched(axis, i)) scale_by_edges(axis, i);
}

// When fitting, rounds to the nearest multiple of a.half, alike on both sides of zero: with half
// 32, 50 gives 64 and -50 gives -64. A zero half counts as 1 to avoid dividing by zero.
void centre_of(AxisScale& a, bool to_half_pixel) {
  const std::int64_t v = (static_cast<std::int64_t>(a.centre) * a.subpixel_scale + 16384) >> 15;
  const std::int64_t h = a.half ? a.half : 1;
  const std::int64_t r = !to_half_pixel ? v : v >= 0 ? (v + h / 2) / h * h : -((-v + h / 2) / h * h);
  a.scaled_centre = static_cast<std::int16_t>(std::clamp<std::int64_t>(r, -32768, 32767));
}

// Divides by the scale in 1/32768 pixel per unit, rounding the magnitude so that p and -p give
// opposite results: 8192 at scale 1638 gives 5. A scale of zero or less gives 0.
std::int32_t param_in_units(std::int32_t p, const AxisScale& a) {
  if (a.scale <= 0 || p == 0) return 0;
  const std::int64_t v = (static_cast<std::int64_t>(std::abs(p)) + a.half_scale) / a.scale;
  return static_cast<std::int32_t>(p < 0 ? -v : v);
}
}  // namespace

int hint_step(GlyphOutline* o, PrecisionBlock* p, int param_x, int param_y, int fit_x, int fit_y, int no_centre) {
  // Must come before centre_of, which derives the scaled centres from these values.
  if (no_centre) p->x.centre = p->y.centre = 0;
  // A fitted axis has its centre on a half pixel; an unfitted one scales exactly.
  centre_of(p->x, fit_x != 0);
  centre_of(p->y, fit_y != 0);
  const bool fitted[2] = {fit_x != 0, fit_y != 0};
  // Without both work arrays, or with more points than they are sized for, all points are scaled
  // exactly and no hints are applied.
  const bool can_fit = o->point_words && o->point_aux && o->point_count <= o->point_capacity;
  if (!can_fit || (!fitted[0] && !fitted[1])) {
    for (int i = 0; i < o->point_count; ++i) {
      o->x.coord[i] = static_cast<std::int16_t>(scale_point(p->x, o->x.coord[i]));
      o->y.coord[i] = static_cast<std::int16_t>(scale_point(p->y, o->y.coord[i]));
    }
    return 0;
  }
  Fitter f{o, p, {}, o->point_words, o->point_aux};
  for (int i = 0; i < o->point_count; ++i) {
    // The originals are saved before anything overwrites them. Going through uint16 keeps a
    // negative x from spilling its sign bits into y's half.
    f.unscaled[i] = static_cast<std::uint16_t>(o->x.coord[i]) | static_cast<std::uint32_t>(static_cast<std::uint16_t>(o->y.coord[i])) << 16;
    f.touched[i] = 0;
  }
  const int params[2] = {param_x, param_y};
  for (int axis = 0; axis < 2; ++axis) {
    AxisHint& h = f.ax[axis];
    h.axis = axis;
    h.a = axis == 0 ? &p->x : &p->y;
    h.o = axis == 0 ? &o->x : &o->y;
    h.fitted = fitted[axis];
    h.p = static_cast<std::int16_t>(params[axis]);
    h.P = param_in_units(h.p, *h.a);
    if (!h.fitted) {
      std::int16_t* c = f.coord(axis);
      for (int i = 0; i < o->point_count; ++i) c[i] = static_cast<std::int16_t>(scale_point(*h.a, c[i]));
    }
    // Zones must be ready before walk, whose first group switch reads them.
    f.scale_zones(h);
  }
  f.walk();
  return 0;
}

// Reverses direction in place while the first and last points stay put: in a contour of points 0
// to 5, 1 swaps with 4 and 2 with 3. Hint records are not renumbered.
void reverse_contours(GlyphOutline* o, int with_kinds, int wide) {
  (void)wide;
  int start = 0;
  for (int c = 0; c < o->contour_count; ++c) {
    const int end = o->contour_ends[c];
    for (int i = start + 1, j = end - 1; i < j; ++i, --j) {
      std::swap(o->x.coord[i], o->x.coord[j]);
      std::swap(o->y.coord[i], o->y.coord[j]);
      if (with_kinds) std::swap(o->kinds[i], o->kinds[j]);
    }
    start = end + 1;
  }
}
