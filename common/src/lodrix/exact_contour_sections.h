// The sections of a sampled outline and the working storage of its nesting levels,
// shared by the sampling, the section kernels and the level searches.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "char_geometry.h"
#include "deferred_levels.h"
#include "glyph_header.h"

// --- nesting levels of the sampled outline without the sampled list ---------------
//
// The levels depend on the sampled outline only through its contours' sample counts
// (which fix the test points), the few samples that are test points and the crossings
// of a horizontal ray with the sampled polygons. Every section of a contour is kept as
// a description from which any of its samples is computed exactly as the sampling does;
// a ray meets only the sections whose extent (a bound that holds every sample) holds
// its height, so only those are sampled. The answers are those of the sampled list.
namespace contour_sampling {

constexpr short kCurve = 14;

// Where a contour's outline can reach: the box of its points, each segment next to a
// curve point widened by its chord length (a biarc section stays within the chord's
// length of its chord: it turns less than 90 degrees at either end).
struct Range {
  int first = 0, last = 0;
  bool closed = false, involved = false;
  bool finite = false;  // every point of the contour is finite
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool meets(const Range& o) const {
    return o.x1 >= x0 && x1 >= o.x0 && o.y1 >= y0 && y1 >= o.y0;
  }
};

// The length of (dx, dy) as std::hypot gives it (for finite values the root of the
// squares summed in double, rounded once to float), without the library call.
inline float chord_length(float dx, float dy) {
  if (!(std::isfinite(dx) && std::isfinite(dy))) return std::hypot(dx, dy);
  return static_cast<float>(
      std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

// The radii of a biarc section's two arcs from the side test's sines and cosines and the
// chord's length (0 where the sines give no second radius).
[[gnu::always_inline]] inline void biarc_radii(float s0, float s1, float c0, float c1, float length,
                                               double& r0, double& r1) {
  const double ratio = (1.0 - c1) / (1.0 - c0);
  const double denom = ratio * s0 + s1;
  r1 = denom != 0 ? length / denom : 0;
  r0 = ratio * r1;
}

// The point of a circle at angle phi (the arcs of the biarc sections).
inline void arc_point(float phi, double cxp, double cyp, double r, float& px, float& py) {
  const double w = wrap_angle_(phi);
  px = static_cast<float>(cxp + r * std::sin(w));
  py = static_cast<float>(cyp - r * std::cos(w));
}

// (see the sampling)
double round_away(double v);
int sample_count(double length, double step, int capacity);
bool append(float px, float py, short kind, short* ek, float* ex, float* ey, int& count,
            int capacity, int& status);
Range reach_of(const short* kinds, const float* x, const float* y, int first, int last);

// The number of k = 1 .. most with k * step below the length (or up to it, with
// or_equal; step > 0, so the products grow with k): the quotient, corrected by the
// products themselves.
int samples_below(double length, double step, int most, bool or_equal = false);

// A rectangle along a chord: its centre, the unit chord, half its length along the chord
// and its half width across (unknown: no rectangle, it meets everything).
struct Strip {
  double cx = 0, cy = 0, ux = 1, uy = 0, hu = 0, hn = 0;
  bool known = false;
};

struct Section {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // its first point and the next point
  enum Kind : unsigned char { kChord, kChordInArc, kBiarc } kind = kChord;
  // Samples between the two points; those of a biarc section are worked out from its
  // arcs' lengths when first asked for (arcs()).
  mutable int samples = 0;
  int k = 0;        // chord sections: the fractions j / k
  int bend = 0;
  int capacity = 0;
  double step = 0;
  // The arcs' centres and signed radii; those of a section described for its bounds only
  // (bound_biarc_section) are worked out from the tangents kept with it when a sample is
  // first asked for (centre()).
  mutable double c0x = 0, c0y = 0, r0 = 0, c1x = 0, c1y = 0, r1 = 0;
  mutable bool centred = true;
  mutable double arc0 = 0, arc1 = 0, alpha0 = 0, alpha1 = 0;
  mutable bool counted = true;
  // The side test's sines and cosines and the radii before the bend's sign, for arcs().
  float s0 = 0, s1 = 0, c0 = 0, c1 = 0;
  double u0 = 0, u1 = 0;

  // The arcs' angles and lengths and the samples, as the sampling works them out.
  void arcs() const {
    if (counted) return;
    counted = true;
    alpha0 = std::atan2(static_cast<double>(s0), static_cast<double>(c0));
    alpha1 = std::atan2(static_cast<double>(s1), static_cast<double>(c1));
    arc0 = alpha0 * u0;
    arc1 = alpha1 * u1;
    const double total = arc0 + arc1;
    const int most = sample_count(total, step, capacity);
    samples = arc0 >= total ? samples_below(arc0, step, most, true) : samples_below(total, step, most);
  }
  // No fewer than the samples, without the arcs: an arc's angle alpha (0 < alpha < pi / 2:
  // the side test passed) is at most pi / 2 sin alpha, so the two arcs are no longer than
  // pi / 2 (|u0| s0 / h0 + |u1| s1 / h1) (h the length of the sine and cosine pair).
  int samples_most() const {
    if (counted) return samples;
    const double h0 = std::sqrt(static_cast<double>(s0) * s0 + static_cast<double>(c0) * c0);
    const double h1 = std::sqrt(static_cast<double>(s1) * s1 + static_cast<double>(c1) * c1);
    const double length = 1.5708 * (1 + 1e-6) *
                          (std::fabs(u0) * s0 / h0 + std::fabs(u1) * s1 / h1);
    const double most = length / step + 1;
    if (!(most < capacity)) return capacity;
    return static_cast<int>(most);
  }
  // The start angles of the two arcs, from the tangent at the first point and the
  // chord, computed when a sample is first asked for.
  mutable double phi0 = 0, phic = 0;
  mutable bool angles = false;
  float t0x = 0, t0y = 0, chx = 0, chy = 0;
  float t1x = 0, t1y = 0;  // the tangent at the next point (for centre())
  // The centres as biarc_section works them out, from the radii before the bend's sign.
  void centre() const {
    if (centred) return;
    centred = true;
    r0 = bend < 0 ? -u0 : u0;
    r1 = bend < 0 ? -u1 : u1;
    c0x = x0 + r0 * -t0y, c0y = y0 + r0 * t0x;
    c1x = x1 + r1 * -t1y, c1y = y1 + r1 * t1x;
  }
  // A box that holds every sample and both points (its four values side by side: meets4).
  float xlo = 0, xhi = 0, ylo = 0, yhi = 0;
  int base = 0;  // list position of the first point within its contour
  int cached = -1;  // where its samples stand in the sample store, once computed
  // A rectangle along its chord that holds every sample and both points, worked out when
  // a test first asks for it (section_strip): along the chord (kChordStrip) or from the
  // joints of the arcs and their reach (kArcStrip).
  // A section described for its bounds only has the rectangle along its chord that
  // reaches rim beyond either end and lift_lo .. lift_hi across (kLiftStrip).
  enum StripWork : unsigned char { kStripKnown, kChordStrip, kArcStrip, kLiftStrip };
  mutable StripWork strip_work = kStripKnown;
  mutable Strip strip;
  double j0x = 0, j0y = 0, j1x = 0, j1y = 0, turned0 = 0, turned1 = 0;
  double lift_lo = 0, lift_hi = 0, rim = 0;
  float chord = 0;  // the chord's length as the tangent data hold it
  // A section of a contour described on demand (see describe_slot) holds, until it is
  // described, its segment's points and loose box (which holds its samples too) and
  // where to find its curve run: the run's points run_a .. run_b (0: a segment of its
  // own), the contour's first and last points and the list position of its first section.
  bool described = true;
  bool lone = false;  // the contour's last segment, ending in a lone curve point
  int point = 0;      // its first point (the segment from point to point + 1)
  int run_a = 0, run_b = 0, first = 0, last = 0, first_slot = 0;

  void sample(int j, float& px, float& py) const {
    if (kind != kBiarc) {
      const double f = static_cast<double>(j) / k;
      px = static_cast<float>(x0 + f * (static_cast<double>(x1) - x0));
      py = static_cast<float>(y0 + f * (static_cast<double>(y1) - y0));
      return;
    }
    arcs();
    centre();
    if (!angles) {
      phi0 = std::atan2(static_cast<double>(t0y), static_cast<double>(t0x));
      phic = std::atan2(static_cast<double>(chy), static_cast<double>(chx));
      angles = true;
    }
    const double d = j * step;
    if (d <= arc0)
      arc_point(static_cast<float>(phi0 + bend * (d / arc0) * alpha0), c0x, c0y, r0, px, py);
    else
      arc_point(static_cast<float>(phic + bend * ((d - arc0) / arc1) * alpha1), c1x, c1y, r1, px, py);
  }
  void vertex(int j, float& px, float& py) const {  // 0: the first point
    if (j == 0) {
      px = x0;
      py = y0;
    } else {
      sample(j, px, py);
    }
  }
  void vertex_or_end(int j, float& px, float& py) const {
    arcs();
    if (j > samples) {
      px = x1;
      py = y1;
    } else {
      vertex(j, px, py);
    }
  }
};

// The samples of the sections met so far (x, y pairs), section after section.
extern std::vector<float> g_section_samples;

struct SampledContour {
  int first_section = 0, sections = 0;
  int count = 0;  // points of the sampled contour (-1 until worked out, see count_of)
  bool closed = false;
  float last_x = 0, last_y = 0;
  float xlo = 0, xhi = 0, ylo = 0, yhi = 0;  // (side by side: meets4)
};
static_assert(offsetof(Section, yhi) == offsetof(Section, xlo) + 3 * sizeof(float));
static_assert(offsetof(SampledContour, yhi) == offsetof(SampledContour, xlo) + 3 * sizeof(float));

// Segment boxes kept side by side (all low x, all high x, all low y, all high y), with
// their segments, so that a box is tested against four of them in one step. The room is
// made once for a glyph (fit); past the last box the lanes of its group of four hold
// boxes that meet nothing (not a number).
struct NearBoxes {
  std::vector<float> lo_x, hi_x, lo_y, hi_y;
  std::vector<int> id;
  int n = 0;
  void fit(std::size_t most) {
    const std::size_t room = most + 4;
    if (id.size() >= room) return;
    for (auto* v : {&lo_x, &hi_x, &lo_y, &hi_y}) v->resize(room);
    id.resize(room);
  }
  // Takes the box of segment q when `in` (the slot is written either way).
  void add_if(bool in, const float* box, int q) {
    lo_x[n] = box[0], hi_x[n] = box[1], lo_y[n] = box[2], hi_y[n] = box[3];
    id[n] = q;
    n += in ? 1 : 0;
  }
  void close() {
    const float none = std::numeric_limits<float>::quiet_NaN();
    for (int l = n; l < ((n + 3) & ~3); ++l) lo_x[l] = hi_x[l] = lo_y[l] = hi_y[l] = none;
  }
  // Which of the four boxes from `at` (a multiple of four) meet box b, a bit each.
  int meets(int at, const float* b) const {
#if defined(__SSE__)
    const __m128 m = _mm_and_ps(
        _mm_and_ps(_mm_cmpge_ps(_mm_set1_ps(b[1]), _mm_loadu_ps(&lo_x[at])),
                   _mm_cmpge_ps(_mm_loadu_ps(&hi_x[at]), _mm_set1_ps(b[0]))),
        _mm_and_ps(_mm_cmpge_ps(_mm_set1_ps(b[3]), _mm_loadu_ps(&lo_y[at])),
                   _mm_cmpge_ps(_mm_loadu_ps(&hi_y[at]), _mm_set1_ps(b[2]))));
    return _mm_movemask_ps(m);
#else
    int bits = 0;
    for (int l = 0; l < 4; ++l)
      bits |= ((b[1] >= lo_x[at + l]) & (hi_x[at + l] >= b[0]) & (b[3] >= lo_y[at + l]) &
               (hi_y[at + l] >= b[2]))
              << l;
    return bits;
#endif
  }
};

struct LevelWork {
  std::vector<short> kinds;          // working copy of the kinds
  std::vector<float> points, tangents;  // working x and y; the six tangent arrays
  std::vector<Range> ranges;
  std::vector<Section> sections;
  std::vector<float> heights;  // ylo, yhi of every section, for the ray tests
  std::vector<SampledContour> contours;
  std::vector<std::int16_t> levels;
  // Pairs settled without the tangents (see settle_without_tangents).
  std::vector<float> loose;             // x0, x1, y0, y1 of every segment, by its first point
  std::vector<float> loose_contours;    // the same of every contour
  std::vector<signed char> settled;     // contour pairs: 0 open, 1 outside, 2 inside
  std::vector<signed char> apart_pairs;  // contour pairs (lower first): 0 untried, 1 apart, 2 not
  std::vector<char> needed;             // contours whose sections must be described
  NearBoxes near;                       // segments or sections of one contour near another
  // Every segment's rectangle along its chord (see settle_without_tangents): its centre,
  // its unit chord, half its length along the chord and its half width across.
  std::vector<Strip> strips;
  std::vector<char> strip_made;     // whether a segment's rectangle is worked out yet
  // The working glyph and tangent arrays of the call, for the sections described on
  // demand; fall_back once a described section holds a value that is not finite.
  short* k = nullptr;
  float *x = nullptr, *y = nullptr, *tx = nullptr, *ty = nullptr, *g = nullptr, *cx = nullptr,
        *cy = nullptr, *cl = nullptr;
  float step = 0;
  int capacity = 0;
  bool fall_back = false, heights_ready = false;
  // The sections of the call are the first `used` of `sections`, whose storage stays from
  // call to call: a section taken again gets back the starting values of every field
  // that is read before it is written (the others every description writes first).
  int used = 0;
  Section& add_section() {
    if (used == static_cast<int>(sections.size())) {
      sections.emplace_back();
    } else {
      Section& s = sections[static_cast<std::size_t>(used)];
      s.kind = Section::kChord;
      s.samples = s.k = s.bend = 0;
      s.counted = true;
      s.centred = true;
      s.angles = false;
      s.cached = -1;
      s.base = 0;
      s.strip_work = Section::kStripKnown;
      s.strip.known = false;  // (the rest of an unknown rectangle is never read)
      s.described = true;
      s.lone = false;
      s.point = s.run_a = s.run_b = s.first = s.last = s.first_slot = 0;
    }
    return sections[static_cast<std::size_t>(used++)];
  }
};

// The margin of segment i's loose box (see settle_without_tangents): the samples' rounding,
// and for a section next to a curve point its bend.
inline double loose_margin(float ax, float ay, float bx, float by, bool curve, double length) {
  return 1e-3 + 1e-5 * (std::fabs(ax) + std::fabs(ay) + std::fabs(bx) + std::fabs(by)) +
         (curve ? 0.005 * length : 0);
}

// (All four sides compared without branches: the answers are hard to foresee. A box's
// four values x0, x1, y0, y1 fill one vector register, so that the four comparisons are
// one.)
inline bool meets4(const float* a, const float* b) {
#if defined(__SSE__)
  const __m128 va = _mm_loadu_ps(a), vb = _mm_loadu_ps(b);
  const __m128 ends = _mm_shuffle_ps(va, vb, _MM_SHUFFLE(3, 1, 3, 1));    // a1 a3 b1 b3
  const __m128 starts = _mm_shuffle_ps(vb, va, _MM_SHUFFLE(2, 0, 2, 0));  // b0 b2 a0 a2
  return _mm_movemask_ps(_mm_cmpge_ps(ends, starts)) == 15;
#else
  return (a[1] >= b[0]) & (b[1] >= a[0]) & (a[3] >= b[2]) & (b[3] >= a[2]);
#endif
}

// The overlap of boxes a and b (low x, high x, low y, high y), each bound taken as
// std::max or std::min of a's and b's in that order.
inline void box_overlap(const float* a, const float* b, float* both) {
  both[0] = std::max(a[0], b[0]);
  both[1] = std::min(a[1], b[1]);
  both[2] = std::max(a[2], b[2]);
  both[3] = std::min(a[3], b[3]);
}

// Into near, the loose boxes of segments first .. last - 1 (four words a segment from
// point 1) that meet box b, ready for NearBoxes::meets.
inline void gather_near_segments(NearBoxes& near, const float* loose, int first, int last,
                                 const float* b) {
  near.n = 0;
  for (int q = first; q < last; ++q) {
    const float* box = loose + 4 * (q - 1);
    near.add_if(meets4(box, b), box, q);
  }
  near.close();
}

enum class Fast { kDone, kFull, kFallBack };

// (see the section kernels)
bool strips_meet(const Strip& a, const Strip& b);
const Strip& loose_strip(LevelWork& w, const short* k, const float* x, const float* y, int i);
const Strip& slot_strip(LevelWork& w, const Section& s);
void describe_slot(LevelWork& w, int idx);
void set_chord(Section& s, float x0, float y0, float x1, float y1);
void chord_strip(Section& s);
bool describe_contour(short* kinds, const float* x, const float* y, float* tx, float* ty, float* g,
                      float* cx, float* cy, float* cl, int first, int last, float step,
                      int capacity, LevelWork& out);
bool section_finite(const Section& s);
int count_of(LevelWork& w, SampledContour& c);
int sampled_point_in_contour(LevelWork& w, const SampledContour& c, float px, float py);
void sampled_point(LevelWork& w, SampledContour& c, int j, float& px, float& py);
bool apart(LevelWork& w, const SampledContour& a, const SampledContour& b);

}  // namespace contour_sampling
