// The generators' per-character section converter: every contour of at least four
// points goes to the contour converter of the calling generator.
#include "bezier_approximation.h"
#include "quadratic_outlines.h"
#include "section_fits.h"

namespace panelry {

// Handles zero or one point directly through put, and walks longer input contour by contour,
// handing each one to the converter chosen by the caller. The contour calls share the w arrays,
// the output arrays and out_count, and the first nonzero status ends the walk.
int convert_section_points_(const short* kinds, const float* x, const float* y, const int& n,
                            const int& contours, const int* contour_ends, float* w1, float* w2,
                            float* w3, float* w4, float* w5, float* w6, const float& scale,
                            const float& tolerance, short* out_kinds, float* out_x,
                            float* out_y, int* out_source, int& out_count, const int& capacity,
                            const int& mode, SectionConverter converter) {
  out_count = 0;
  auto put = [&](short kind, float px, float py) {
    if (capacity < 1) return 17;
    out_kinds[0] = kind;
    out_x[0] = px * scale;
    out_y[0] = py * scale;
    if (out_source) out_source[0] = 0;
    out_count = 1;
    return 0;
  };
  // Empty input still yields one point, of kind 12 at the origin, so out_count becomes 1.
  if (n <= 0) return put(12, 0, 0);
  if (n == 1) return put(kinds[0], x[0], y[0]);
  int first = 0, status = 0;
  for (int c = 0; c < contours && status == 0; ++c) {
    const int last = contour_ends[c];
    // Ends are inclusive indices in ascending order; one outside first to n - 1 stops the walk but
    // leaves status unchanged.
    if (last >= n || last < first) break;
    // Points 4 to 7 give 3 and are converted; 4 to 6 give 2 and are skipped, though first still
    // moves on to 7.
    if (last - first > 2) {
      if (converter == SectionConverter::kBeziers)
        approximate_contour_beziers(mode, first, last, scale, kinds, x, y, out_kinds, out_x,
                                    out_y, capacity, out_count, w1, w2, w3, w4, w5, w6,
                                    tolerance, status, out_source);
      else
        convert_qk_contour(first, last, scale, kinds, x, y, w1, w2, w3, w4, w5, w6, tolerance,
                           out_kinds, out_x, out_y, out_source, out_count, capacity, status);
    }
    first = last + 1;
  }
  // Any converter failure is reported as 17, the code put returns when there is no room.
  return status == 0 ? 0 : 17;
}

}  // namespace panelry
