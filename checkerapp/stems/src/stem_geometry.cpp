// The stem geometry helpers over the glyph routines: crossings of lines with contours
// (curve sections as their biarcs), points along sections, the tangent side test.
#include "stem_geometry.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "analysis_curves.h"
#include "analysis_steps.h"
#include "bezier_approximation.h"
#include "char_geometry.h"
#include "disconnecters.h"
#include "exact_contours.h"
#include "section_geometry.h"

namespace {

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

// Degrees as the helpers form them.
constexpr float kPiApprox = 3.1415f;
float degrees(float radians) { return radians * 180.0f / kPiApprox; }

// The order of the tests matters: a start point that is also a corner gets 12, and
// find_contour_of_point depends on that to see where contours begin. A point with no flag counts
// as a corner, 13.
short point_kind(std::uint32_t info) {
  if (info & pointbit::kStart) return 12;
  if (info & pointbit::kCorner) return 13;
  if (info & pointbit::kCurve) return 14;
  if (info & pointbit::kTangent) return 15;
  return 13;
}

// The turning code of a chord against two tangents (double precision).
int chord_turn_code(double x1, double y1, double x2, double y2, double t1x, double t1y, double t2x, double t2y) {
  double len = 0, ux = 1, uy = 0;
  segment_unit_vector(x1, y1, x2, y2, len, ux, uy);
  double s1 = 0, s2 = 0, c1 = 0, c2 = 0;
  return chord_frame_test(ux, uy, t1x, t1y, t2x, t2y, s1, s2, c1, c2);
}

// Whether edges a -> b and c -> d point more than 90 degrees apart.
bool edges_opposed(const StemFloatOutline& f, int a, int b, int c, int d) {
  const float a1 = std::atan2(f.y[sz(b - 1)] - f.y[sz(a - 1)], f.x[sz(b - 1)] - f.x[sz(a - 1)]);
  const float a2 = std::atan2(f.y[sz(d - 1)] - f.y[sz(c - 1)], f.x[sz(d - 1)] - f.x[sz(c - 1)]);
  // The raw difference cannot be compared directly: directions of 170 and -170 degrees differ by
  // 340 as numbers but only by 20 as a turn.
  const float diff = wrap_angle_(a1 - a2);
  return std::fabs(degrees(diff)) > 90.0f;
}

// Points in the float outline are counted from 1, while its arrays start at 0, hence the many "-
// 1" below.
bool valid_point(const StemFloatOutline& f, int p) { return p >= 1 && p <= f.points; }

}  // namespace

// Builds the single precision copy the crossing and width helpers work on. Array slots count from
// 0, but the first and last values stored per contour count from 1. On memory failure the point
// and contour numbers keep their old values.
int fill_stem_float_outline(const StemOutline& o, const TangentWork& w, StemFloatOutline& f) {
  const int n = o.point_count;
  const int m = o.contour_count;
  try {
    f.kinds.assign(sz(n), 13);
    f.x.assign(sz(n), 0.0f);
    f.y.assign(sz(n), 0.0f);
    // Slots 0 to 2 take the caller's tangent arrays; 3, 4 and 5 are computed below as the unit
    // direction and length of the edge leaving each point.
    for (auto& a : f.work) a.assign(sz(n) + 2, 0.0f);
    f.first.assign(sz(m), 0);
    f.last.assign(sz(m), 0);
    f.box.assign(4 * sz(m), 0.0f);
    f.section_box.assign(4 * sz(n), 0.0f);
  } catch (const std::bad_alloc&) {
    return kStemOutOfMemory;
  }
  f.points = n;
  f.contours = m;
  for (int i = 0; i < n; ++i) {
    f.kinds[sz(i)] = point_kind(point_info(o, i));
    f.x[sz(i)] = static_cast<float>(o.x[sz(i)]);
    f.y[sz(i)] = static_cast<float>(o.y[sz(i)]);
    // A tangent array shorter than the outline leaves zeros for the points it does not reach.
    for (int k = 0; k < 3; ++k)
      if (sz(i) < w.arrays[sz(k)].size()) f.work[sz(k)][sz(i)] = static_cast<float>(w.arrays[sz(k)][sz(i)]);
  }
  for (int c = 0; c < m; ++c) {
    const auto [first, last] = contour_point_range(o.last_point.data(), c);
    f.first[sz(c)] = first + 1;
    f.last[sz(c)] = last + 1;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, longest = 0;
    for (int i = first; i <= last && i < n; ++i) {
      const float px = f.x[sz(i)], py = f.y[sz(i)];
      // Seeding from the first point keeps the zero start values from stretching the box to the
      // origin.
      if (i == first) x0 = x1 = px, y0 = y1 = py;
      x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
      if (i < last) {
        float len, ux, uy;
        vekto_(px, py, f.x[sz(i + 1)], f.y[sz(i + 1)], len, ux, uy);
        f.work[3][sz(i)] = ux;
        f.work[4][sz(i)] = uy;
        f.work[5][sz(i)] = len;
        longest = std::max(longest, len);
        float* b = &f.section_box[4 * sz(i)];
        // A curve can bulge past its chord, so the box is widened by the chord length plus one. A
        // chord from (0,0) to (10,0) gets the box -11, -11 to 21, 11.
        const float g = len + 1.0f;
        b[0] = std::min(px, f.x[sz(i + 1)]) - g;
        b[1] = std::min(py, f.y[sz(i + 1)]) - g;
        b[2] = std::max(px, f.x[sz(i + 1)]) + g;
        b[3] = std::max(py, f.y[sz(i + 1)]) + g;
      }
    }
    // Using the longest chord makes the contour box enclose every section box, so skipping a
    // contour by its box cannot skip a section that would have passed.
    const float g = longest + 1.0f;
    f.box[4 * sz(c)] = x0 - g;
    f.box[4 * sz(c) + 1] = y0 - g;
    f.box[4 * sz(c) + 2] = x1 + g;
    f.box[4 * sz(c) + 3] = y1 + g;
  }
  return 0;
}

// Single precision variant with points counted from 1; classify_point_pair_turn does the same on
// the double precision outline with indexes from 0.
int tangent_side_of_chord(const StemFloatOutline& f, const int& i, const int& j) {
  if (!valid_point(f, i) || !valid_point(f, j)) return kStemNoResult;
  const auto& t = f.work;
  return chord_turn_code(f.x[sz(i - 1)], f.y[sz(i - 1)], f.x[sz(j - 1)], f.y[sz(j - 1)], t[0][sz(i - 1)],
                         t[1][sz(i - 1)], t[0][sz(j - 1)], t[1][sz(j - 1)]);
}

int classify_point_pair_turn(const StemOutline& o, const TangentWork& w, int i, int j) {
  const auto& tx = w.arrays[kTangentX];
  const auto& ty = w.arrays[kTangentY];
  if (i < 0 || j < 0 || i >= o.point_count || j >= o.point_count || sz(std::max(i, j)) >= tx.size())
    return kStemNoResult;
  return chord_turn_code(o.x[sz(i)], o.y[sz(i)], o.x[sz(j)], o.y[sz(j)], tx[sz(i)], ty[sz(i)], tx[sz(j)],
                         ty[sz(j)]);
}

// Counts outline crossings strictly between the two end points. Whole contours, then sections, are
// ruled out by their boxes, and only the remaining runs of sections go to the intersection
// routine. The outline is not const because its hit buffers are reused and one point kind is
// changed for a while.
int segment_outline_crossings(StemFloatOutline& f, float px, float py, float qx, float qy) {
  // The range is pulled in by 0.1 at both ends because the end points usually lie on the outline
  // themselves: 10 and 20 give 10.1 to 19.9. Nearly equal values would turn the range inside out,
  // so they get a band around the middle: 5 and 5 give 4.9 to 5.1.
  auto range = [](float a, float b, float& lo, float& hi) {
    lo = std::min(a, b) + 0.1f;
    hi = std::max(a, b) - 0.1f;
    if (std::fabs(a - b) < 0.2f) {
      const float mid = 0.5f * (a + b);
      lo = mid - 0.1f;
      hi = mid + 0.1f;
    }
  };
  float x0, x1, y0, y1;
  range(px, qx, x0, x1);
  range(py, qy, y0, y1);
  auto apart = [&](const float* b) { return b[0] > x1 || b[2] < x0 || b[1] > y1 || b[3] < y0; };
  // Crossings of the sections from..to - 1 (counted from 1) but those of the sacrificial
  // section `dropped` (the call replaces the kind of its range's first point).
  auto crossings_of = [&](int from, int to, int dropped) {
    // The buffers only grow, so repeated calls on the same outline seldom allocate. A range from 1
    // to 5 asks for 16 entries.
    const int capacity = 2 * (to - from + 2) + 4;
    if (f.hit_sections.size() < sz(capacity)) {
      f.hit_sections.resize(sz(capacity));
      f.hit_x.resize(sz(capacity));
      f.hit_y.resize(sz(capacity));
    }
    int count = 0, status = 0;
    intersect_line_with_contour_(f.kinds.data(), f.x.data(), f.y.data(), f.work[0].data(), f.work[1].data(),
                                 f.work[2].data(), from, to, px, py, qx, qy, f.hit_sections.data(), f.hit_x.data(),
                                 f.hit_y.data(), capacity, count, status);
    // A failed intersection counts as no crossing and is not reported to the caller.
    if (status != 0) return 0;
    clip_points_to_box_(f.hit_sections.data(), f.hit_x.data(), f.hit_y.data(), 0, count, x0, y0, x1, y1);
    int kept = 0;
    // Sections are numbered from 1, so passing 0 as the dropped section keeps every hit.
    for (int r = 0; r < count; ++r) kept += f.hit_sections[sz(r)] != dropped ? 1 : 0;
    return kept;
  };
  int total = 0;
  for (int c = 0; c < f.contours; ++c) {
    if (apart(&f.box[4 * sz(c)])) continue;
    const int first = f.first[sz(c)], last = f.last[sz(c)];
    // Runs of sections whose boxes meet the segment's.
    for (int i = first; i < last;) {
      if (apart(&f.section_box[4 * sz(i - 1)])) {
        ++i;
        continue;
      }
      // Extends the run while the next section's box also meets the segment. Box slot j belongs to
      // section j + 1, so j ends as the last section of the run.
      int j = i;
      while (j + 1 < last && !apart(&f.section_box[4 * sz(j)])) ++j;
      if (i == first) {
        // With the closing section in play too the whole contour is taken, so that a
        // crossing at the start point counts once.
        if (j + 2 > last || !apart(&f.section_box[4 * sz(last - 2)])) {
          total += crossings_of(first, last, 0);
          break;
        }
        // The call gives the start point the kind of the range's last point: a sacrificial
        // section behind the run ends at a point that stands in for the closing point.
        short& stand_in = f.kinds[sz(j + 1)];
        // The changed kind must be put back right after the call, since later runs and calls read
        // the same array. For a contour 1 to 9 and a run 1 to 3, the call covers points 1 to 5,
        // point 5 borrows the kind of point 9, and hits on section 4 are dropped.
        const short kept = stand_in;
        stand_in = f.kinds[sz(last - 1)];
        total += crossings_of(first, j + 2, j + 1);
        stand_in = kept;
        i = j + 1;
        continue;
      }
      // A run inside the contour starts one section early, and that section takes the change of
      // kind and is dropped. The run 4 to 6 is passed as points 3 to 7 without section 3.
      total += crossings_of(i - 1, j + 1, i - 1);
      i = j + 1;
    }
  }
  return total;
}

// Lays nine cross lines between the two edges, at tenths of their length, and adds up what they
// cross. The ends themselves are not tested. Points out of range give zero crossings, which a
// caller cannot tell from a clear band.
void straight_stem_crossings(StemFloatOutline& f, const int& a, const int& b, int c, int d, int& crossings) {
  crossings = 0;
  if (!valid_point(f, a) || !valid_point(f, b) || !valid_point(f, c) || !valid_point(f, d)) return;
  // Both edges must run the same way, or the cross lines would themselves form an X. c and d are
  // copies, so the caller's values stay as they are.
  if (edges_opposed(f, a, b, c, d)) std::swap(c, d);
  for (int k = 1; k <= 9; ++k) {
    const float t = 0.1f * static_cast<float>(k);
    const float px = f.x[sz(a - 1)] + t * (f.x[sz(b - 1)] - f.x[sz(a - 1)]);
    const float py = f.y[sz(a - 1)] + t * (f.y[sz(b - 1)] - f.y[sz(a - 1)]);
    const float qx = f.x[sz(c - 1)] + t * (f.x[sz(d - 1)] - f.x[sz(c - 1)]);
    const float qy = f.y[sz(c - 1)] + t * (f.y[sz(d - 1)] - f.y[sz(c - 1)]);
    // With this flag the result only tells whether something is crossed; it is no longer the full
    // count.
    if (f.first_crossing_only && crossings > 0) break;
    crossings += segment_outline_crossings(f, px, py, qx, qy);
  }
}

// Describes the section from p to p + 1. Where two arcs fit the end tangents, their angles and
// radii are used; otherwise the section is treated as straight. In both cases section_angle
// carries a length, which curved_stem_width adds up.
void tangent_angles_at(const StemFloatOutline& f, const int& p, TangentAngles& t) {
  t = TangentAngles{};
  if (!valid_point(f, p) || !valid_point(f, p + 1)) return;
  const float x1 = f.x[sz(p - 1)], y1 = f.y[sz(p - 1)], x2 = f.x[sz(p)], y2 = f.y[sz(p)];
  const float t1x = f.work[0][sz(p - 1)], t1y = f.work[1][sz(p - 1)];
  float t2x = f.work[0][sz(p)], t2y = f.work[1][sz(p)];
  // At a corner the arriving tangent differs from the leaving one. It is kept in work[2] with x
  // and y in neighbouring slots: for p = 4 they are slots 2 and 3.
  if (f.kinds[sz(p)] == 13 && p >= 2) {
    t2x = f.work[2][sz(p - 2)];
    t2y = f.work[2][sz(p - 1)];
  }
  float len, ux, uy;
  vekto_(x1, y1, x2, y2, len, ux, uy);
  float alpha1 = 0, beta1 = 0, alpha2 = 0, beta2 = 0;
  int bend = 0;
  tangent_side_test_(ux, uy, t1x, t1y, t2x, t2y, alpha1, beta1, alpha2, beta2, bend);
  if (beta1 > 1 || beta2 > 1) alpha1 = 0;
  if (bend != 0) {
    const float m = (1 - beta2) / (1 - alpha2);
    // s1 and s2 are the sizes of the two arcs, tied by the ratio m. If either is below 1, the
    // section falls through to the straight case.
    const float s1 = len / (m * alpha1 + beta1);
    if (s1 >= 1) {
      const float s2 = s1 * m;
      if (s2 >= 1) {
        t.start_angle = wrap_angle_(std::atan2(t1y, t1x));
        t.end_angle = wrap_angle_(std::atan2(t2y, t2x));
        t.turn = static_cast<float>(angle_difference(t.start_angle, t.end_angle));
        const float theta1 = wrap_angle_(std::atan2(alpha1, alpha2));
        const float theta2 = wrap_angle_(std::atan2(beta1, beta2));
        t.section_angle = theta2 * s1 + theta1 * s2;
        t.scale = std::fabs(s2) > std::fabs(s1) ? s1 : s2;
        t.curved = true;
        return;
      }
    }
  }
  // In the straight case the length is the chord, curved stays false and end_angle keeps its
  // default.
  t.turn = 0;
  t.scale = 0;
  t.start_angle = wrap_angle_(std::atan2(y2 - y1, x2 - x1));
  t.section_angle = len;
}

// Searches back to the nearest start point and then forward to the one after it. With starts at 1
// and 6 and last 10, q = 3 gives 1 to 5 and q = 8 gives 6 to 10. The remainder by 100 ignores
// anything added in the hundreds, so 112 still counts as a start.
void find_contour_of_point(const short* kinds, const int& last, const int& q, int& start, int& end,
                           int& not_found) {
  not_found = 1;
  start = end = 0;
  if (q <= 0 || last < q) return;
  int s = q;
  while (s >= 1 && kinds[s - 1] % 100 != 12) --s;
  if (s < 1) return;
  start = s;
  int e = q + 1;
  while (e <= last && kinds[e - 1] % 100 != 12) ++e;
  end = e - 1;
  not_found = 0;
}

// Places u inner points plus both ends on each edge, spaced evenly by length along the curve. An
// edge spanning more than 100 points sets too_long and leaves the output vectors untouched.
void resample_edges(const StemFloatOutline& f, const int (&e1)[2], const int (&e2)[2], const int (&c1)[2],
                    const int (&c2)[2], const std::vector<float>& lengths1, const std::vector<float>& lengths2,
                    const int& u, std::vector<float>& x1, std::vector<float>& y1, std::vector<float>& x2,
                    std::vector<float>& y2, int& too_long) {
  too_long = 0;
  if (std::abs(e1[1] - e1[0]) > 100 || std::abs(e2[1] - e2[0]) > 100) {
    too_long = 1;
    return;
  }
  auto place = [&](const int (&e)[2], const int (&c)[2], const std::vector<float>& lengths, std::vector<float>& xs,
                   std::vector<float>& ys) {
    const int lo = std::min(e[0], e[1]), hi = std::max(e[0], e[1]);
    xs.assign(sz(u + 2), 0.0f);
    ys.assign(sz(u + 2), 0.0f);
    xs[0] = f.x[sz(lo - 1)], ys[0] = f.y[sz(lo - 1)];
    xs[sz(u + 1)] = f.x[sz(hi - 1)], ys[sz(u + 1)] = f.y[sz(hi - 1)];
    const int sections = hi - lo;
    auto length_of = [&](int k) { return sz(k) < lengths.size() ? lengths[sz(k)] : 0.0f; };
    float total = 0;
    for (int k = 0; k < sections; ++k) total += length_of(k);
    for (int k = 1; k <= u; ++k) {
      const float target = static_cast<float>(k) / static_cast<float>(u + 1);
      // An edge of a single point repeats that point, so both outputs still have u + 2 entries.
      if (sections == 0) {
        xs[sz(k)] = xs[0], ys[sz(k)] = ys[0];
        continue;
      }
      float before = 0;
      int s = 0;
      // The loop stops before the last section, so s stays valid even if rounding keeps the sum
      // just below the target. Without any length, the sections share the edge equally.
      for (; s < sections - 1; ++s) {
        const float reach = total > 0 ? (before + length_of(s)) / total : static_cast<float>(s + 1) / sections;
        if (reach >= target) break;
        before += length_of(s);
      }
      const float piece = length_of(s);
      float frac = 1.0f;
      // For lengths 10 and 30 and a target of 0.5, the point lies 20 along; the first section uses
      // 10, so it sits at a third of the second.
      if (piece > 0 && total > 0) frac = std::clamp((target * total - before) / piece, 0.0f, 1.0f);
      const int i = lo + s;
      float dy = 0, dx = 0;
      point_tangent_directions_(i, c[0], c[1], frac, f.kinds.data(), f.x.data(), f.y.data(), f.work[0].data(),
                                f.work[1].data(), f.work[2].data(), f.work[3].data(), f.work[4].data(),
                                f.work[5].data(), xs[sz(k)], ys[sz(k)], dy, dx);
    }
    // The points were laid from the lower index up, so an edge given the other way round is turned
    // to start at e[0].
    if (e[1] < e[0]) {
      std::reverse(xs.begin(), xs.end());
      std::reverse(ys.begin(), ys.end());
    }
  };
  place(e1, c1, lengths1, x1, y1);
  place(e2, c2, lengths2, x2, y2);
}

// The width is the mean distance from each sample on the shorter edge to its nearest sample on the
// longer one. Each of those shortest lines is also tested for outline crossings. kStemNoResult
// leaves the width at 0.
int curved_stem_width(StemFloatOutline& f, const int& a, const int& b, int c, int d, const int& samples,
                      int& crossings, int& width) {
  crossings = 0;
  width = 0;
  if (!valid_point(f, a) || !valid_point(f, b) || !valid_point(f, c) || !valid_point(f, d) || samples < 1)
    return kStemNoResult;
  if (edges_opposed(f, a, b, c, d)) std::swap(c, d);
  auto measure = [&](int p, int q, std::vector<float>& lengths) {
    const int lo = std::min(p, q), hi = std::max(p, q);
    lengths.clear();
    float sum = 0;
    for (int i = lo; i < hi; ++i) {
      TangentAngles t;
      tangent_angles_at(f, i, t);
      lengths.push_back(std::fabs(t.section_angle));
      sum += lengths.back();
    }
    return sum;
  };
  std::vector<float> l1, l2;
  const float sum1 = measure(a, b, l1);
  const float sum2 = c != d ? measure(c, d, l2) : 0.0f;
  int s1 = 0, end1 = 0, nf1 = 1, s2 = 0, end2 = 0, nf2 = 1;
  // Only the contours of a and c are looked up, so b and d must lie on the same contours as their
  // partners.
  find_contour_of_point(f.kinds.data(), f.points, a, s1, end1, nf1);
  find_contour_of_point(f.kinds.data(), f.points, c, s2, end2, nf2);
  if (nf1 || nf2) return kStemNoResult;
  std::vector<float> x1, y1, x2, y2;
  int too_long = 0;
  resample_edges(f, {a, b}, {c, d}, {s1, end1}, {s2, end2}, l1, l2, samples, x1, y1, x2, y2, too_long);
  if (too_long) return kStemNoResult;
  const bool first_shorter = sum1 <= sum2;
  const auto& sx = first_shorter ? x1 : x2;
  const auto& sy = first_shorter ? y1 : y2;
  const auto& lx = first_shorter ? x2 : x1;
  const auto& ly = first_shorter ? y2 : y1;
  double total = 0;
  const int n = samples + 2;
  for (int k = 0; k < n; ++k) {
    float best = 999999.0f;
    int at = 0;
    for (int j = 0; j < n; ++j) {
      const float dx = lx[sz(j)] - sx[sz(k)], dy = ly[sz(j)] - sy[sz(k)];
      const float dist = std::sqrt(dx * dx + dy * dy);
      // The strict comparison keeps the first of several equally near samples.
      if (dist < best) best = dist, at = j;
    }
    total += best;
    // Once a crossing is found the flag saves further tests, but the loop runs on because the
    // width still needs every sample.
    if (!f.first_crossing_only || crossings == 0)
      crossings += segment_outline_crossings(f, sx[sz(k)], sy[sz(k)], lx[sz(at)], ly[sz(at)]);
  }
  width = static_cast<int>(std::lround(total / n));
  return 0;
}

// Nine inner samples make eleven points per edge.
int measure_stem_between_sections(StemFloatOutline& f, const int& a, const int& b, const int& c, const int& d,
                                  int& crossings, int& width) {
  return curved_stem_width(f, a, b, c, d, 9, crossings, width);
}

int count_band_crossings(StemFloatOutline& f, const int& a, const int& b, const int& c, const int& d,
                         int& crossings) {
  straight_stem_crossings(f, a, b, c, d, crossings);
  return 0;
}
