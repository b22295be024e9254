// Smooth anchors restored after a read: the record stores a smooth anchor that does not
// follow a control point as a corner, so every corner with an adjacent control point whose
// tangents meet in a straight line becomes smooth again. And the other way round for a
// fresh outline: an anchor that ends a curve is smooth only where its tangents agree.
#include "be_internal.h"
#include "be_records.h"
#include "char_geometry.h"

namespace {

// Calls visit(point, angle in degrees) for every point of kind `kind` of every contour
// (start points skipped; the closing point stands for the joint at the start) that
// `wanted` accepts.
template <typename Wanted, typename Visit>
void each_joint(short* kinds, const float* x, const float* y, const std::int16_t* contour_area, short kind,
                Wanted wanted, Visit visit) {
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
      if (kinds[i - 1] != kind) continue;
      const int next = i == last ? first + 1 : i + 1;
      if (!wanted(kinds[i - 2], kinds[next - 1])) continue;
      const float angle =
          i == last ? be_internal::turning_angle(kinds, x, y, last, first, 1, static_cast<int>(total))
                    : be_internal::turning_angle(kinds, x, y, i, i, 1, static_cast<int>(total));
      visit(i, (angle < 0 ? -angle : angle) * 180.0f / 3.1415f);
    }
  }
}

}  // namespace

void autofindsa_(short* kinds, const float* x, const float* y, const std::int16_t* contour_area) {
  each_joint(
      kinds, x, y, contour_area, 13, [](short before, short after) { return before == 14 || after == 14; },
      [&](int i, float degrees) {
        if (degrees < 5.0f) kinds[i - 1] = 15;
      });
}

void demote_parted_smooth_anchors(short* kinds, const float* x, const float* y, const std::int16_t* contour_area) {
  each_joint(
      kinds, x, y, contour_area, 15, [](short, short) { return true; },
      [&](int i, float degrees) {
        if (degrees >= 5.0f) kinds[i - 1] = 13;
      });
}
