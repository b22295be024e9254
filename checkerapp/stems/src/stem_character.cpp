// A character's work records of the stem module from its QK points.
#include "stem_character.h"

#include <vector>

#include "analysis_segments.h"
#include "analysis_steps.h"
#include "engine_analysis.h"

// Allocates and fills the work records of one character, then prepares the outline for the stem
// steps: all contours form one group, contours with a positive area sum are reversed, and the
// points are classified. Reversing comes before classifying, so the extrema and edge marks are
// made on the final point order.
int load_stem_character(StemCharacter& c, int n, const std::int16_t* kinds, const float* x, const float* y,
                        const std::int16_t* levels, const StemThresholds& t, int capacity) {
  // A negative capacity gives one entry a point; the outline and tangent arrays are sized by n
  // either way.
  const int cap = capacity < 0 ? n : capacity;
  int contours = 0;
  for (int i = 0; i < n; ++i) contours += kinds[i] % 100 == 12;
  // The extra entry keeps the array non-empty when there is no contour.
  const std::vector<std::int16_t> zeros(static_cast<std::size_t>(contours) + 1, 0);
  // The bitwise or runs every allocation, even after one has failed.
  int status = alloc_stem_outline_(c.outline, n) | alloc_stem_section_record_(c.sections, cap) |
               alloc_stem_pair_work_(c.pairs, cap) | alloc_stem_edge_work_(c.edges, cap) |
               alloc_stem_result_(c.result, cap) | alloc_stem_arrays_(c.work, n);
  if (status != 0) return kStemOutOfMemory;
  status = init_stem_work_records_(c.outline, c.sections, c.pairs, c.edges, c.result, c.params, n, kinds, x, y,
                                   levels, zeros.data(), t);
  if (status != 0) return status;
  StemOutline& o = c.outline;
  o.group_count = o.contour_count > 0 ? 1 : 0;
  if (o.group_count) o.group_last[0] = o.contour_count - 1;
  orient_stem_contours(o);
  classify_stem_points(o, c.params);
  return 0;
}

void orient_stem_contours(StemOutline& o) {
  resolve_tangent_points(o);
  for (int k = 0; k < o.contour_count; ++k) {
    const auto [first, last] = contour_point_range(o.last_point.data(), k);
    double area = 0;
    for (int i = first; i < last; ++i) area += o.x[i] * o.y[i + 1] - o.x[i + 1] * o.y[i];
    // The sum is twice the signed area: (0,0), (1,0), (1,1), (0,1), (0,0) gives 2, so that contour
    // is reversed.
    if (area > 0) {
      reverse_contour_points(first, last, o);
      o.contour_flags[k] |= stemcontour::kReversed;
    }
  }
}

void classify_stem_points(StemOutline& o, const StemParameters& a) {
  OutlineCounts counts;
  mark_curve_extrema(o, a, counts);
  mark_edge_directions(o, counts, a);
}
