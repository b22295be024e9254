// Smooth anchors restored after a read: the record stores a smooth anchor that does not
// follow a control point as a corner, so every corner with an adjacent control point whose
// tangents meet in a straight line becomes smooth again.
#include "be_internal.h"
#include "be_records.h"
#include "char_geometry.h"

void autofindsa_(short* kinds, const float* x, const float* y, const std::int16_t* contour_area) {
  const int length = char_geometry::get_pair(contour_area);
  const int contours = length >= 8 ? (length - 2) / 6 : 0;
  // Points the area describes: the routines never look beyond them.
  long long total = 0;
  for (int c = 1; c <= contours; ++c) {
    const int count = contour_area[6 * c + 1];
    if (count > 0) total += count;
  }
  for (int j = 1; j <= contours; ++j) {
    int sense = 0, level = 0, first = 0, last = 0, status = 0;
    qk4poi_(contour_area, j, sense, level, first, last, status);
    if (status != 0 || first < 1 || last > total || first >= last) continue;
    for (int i = first + 1; i <= last; ++i) {
      if (kinds[i - 1] != 13) continue;
      const int next = i == last ? first + 1 : i + 1;
      if (kinds[i - 2] != 14 && kinds[next - 1] != 14) continue;
      const float angle =
          i == last ? be_internal::turning_angle(kinds, x, y, last, first, 1, static_cast<int>(total))
                    : be_internal::turning_angle(kinds, x, y, i, i, 1, static_cast<int>(total));
      const float degrees = (angle < 0 ? -angle : angle) * 180.0f / 3.1415f;
      if (degrees < 5.0f) kinds[i - 1] = 15;
    }
  }
}
