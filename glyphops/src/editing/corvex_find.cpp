// Finding points and hit tests.
#include "corvex_find.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "char_geometry.h"
#include "corvex_glyph.h"
#include "offset_settings.h"
#include "outline_toolbox.h"
#include "section_geometry.h"

using corvex::AreaCopy;
using corvex::Contours;
using corvex::Locked;

namespace {
// Kinds tested here: kStart opens a contour, kCurve marks a point of a curve run.
constexpr short kStart = 12, kCurve = 14;

// x, y and kinds of a glyph, locked, with the number of points all three hold.
struct PointArrays {
  Locked<float> x, y;
  Locked<short> k;
  int n;
  explicit PointArrays(QKCharData* g) : x(g->m_hX), y(g->m_hY), k(g->m_hKinds) {
    n = g->PointCount();
    if (x.room() < n) n = x.room();
    if (y.room() < n) n = y.room();
    if (k.room() < n) n = k.room();
  }
};

// Cut toward zero to an integer, held to the int range (NaN gives the lowest).
inline int cut_to_int(float v) {
  // Converting a float outside the int range is undefined, hence the test first. -3.9 becomes -3;
  // NaN fails both comparisons and ends at INT32_MIN.
  if (v > -2.1e9f && v < 2.1e9f) return static_cast<int>(v);
  return v > 0 ? INT32_MAX : INT32_MIN;
}
}  // namespace

// Asks each contour for its nearest point and keeps the best. Contour and point are numbered from
// 1; if none is found both stay 0 and status is 1.
void nearest_point_(const float* x, const float* y, const std::int16_t* area, const float& px,
                    const float& py, int& point, int& contour, int& found, int& status) {
  // Also the search limit: a contour whose distance is above this value is not reported.
  float best = 4.0e7f;
  point = contour = found = status = 0;
  const int contours = (char_geometry::get_pair(area) - 2) / 6;
  for (int j = 1; j <= contours; ++j) {
    int sense, level, first, last, st;
    qk4poi_(area, j, sense, level, first, last, st);
    if (st != 0) break;
    float d;
    int index;
    nearest_point_in_range_(first, last, x, y, px, py, d, index);
    // Index 0 means the range gave no point. On equal distances the later contour wins.
    if (index > 0 && d <= best) {
      best = d;
      contour = j;
      point = index;
      found = 1;
    }
  }
  if (!found) status = 1;
}

// Measures the distance to each section whose chord has the foot of the perpendicular between its
// ends, and to each section's end point. The section wins if it is at least as near as the nearest
// point; side then tells which end is closer (1 the end, 0 the start), and it is -1 when a point
// wins.
void nearest_position_in_contour_(const int& first, const int& last, const short* kinds,
                                  const float* x, const float* y, const float* chord_x,
                                  const float* chord_y, const float* chord_length,
                                  const float& px, const float& py, float& distance,
                                  int& index, int& side) {
  float dmin = 1.0e9f;
  int nearest = 0;
  bool noted = false;
  float noted_h = 0;
  int noted_first = 0;
  // d0 and q0 always belong to the last point kept, which is the start of the next section.
  float d0x = px - x[first - 1], d0y = py - y[first - 1];
  float q0 = d0x * d0x + d0y * d0y;
  side = -1;
  for (int i = first + 1; i <= last; ++i) {
    // Points of negative kind end no section; d0 is left alone, so the next section starts before
    // them.
    if (kinds[i - 1] < 0) continue;
    const float dx = px - x[i - 1], dy = py - y[i - 1];
    const float q = dx * dx + dy * dy;
    float ux, uy, len;
    // Point i - 1 is of negative kind, so the section to i begins at i - 2 and its chord is looked
    // up there.
    const bool prev_negative = i - 2 >= 1 && kinds[i - 2] < 0;
    if (kinds[i - 1] == kCurve || kinds[i - 2] == kCurve) {
      const int c = (kinds[i - 1] == kCurve && prev_negative && i - 2 >= 1) ? i - 2 : i - 1;
      ux = chord_x[c - 1];
      uy = chord_y[c - 1];
      len = chord_length[c - 1];
    } else {
      const int from = (prev_negative && i - 2 >= 1) ? i - 2 : i - 1;
      vekto_(x[from - 1], y[from - 1], x[i - 1], y[i - 1], len, ux, uy);
    }
    // t is the position along the chord, h the distance from its line. For a chord from (0,0) to
    // (10,0) and the position (3,4), t = 3 and h = 4; the squared end distances 25 and 65 give
    // side 0.
    const float t = ux * d0x + uy * d0y;
    if (t >= 0 && t <= len) {
      const float h = std::fabs(ux * d0y - uy * d0x);
      if (!noted || h < noted_h) {
        noted = true;
        noted_h = h;
        noted_first = i - 1;
        side = q < q0 ? 1 : 0;
      }
    }
    // The loop starts at first + 1, so the first point is a candidate only through a closing point
    // at the same place. With one point the loop does not run and index stays 0.
    if (q < dmin) {
      dmin = q;
      nearest = i;
    }
    d0x = dx;
    d0y = dy;
    q0 = q;
  }
  // Squares were enough for comparing points, but h is a plain distance, so the root is needed
  // before the two are compared.
  dmin = std::sqrt(dmin);
  if (noted && noted_h <= dmin) {
    index = noted_first;
    distance = noted_h;
  } else {
    index = nearest;
    distance = dmin;
    side = -1;
  }
}

// Same search as nearest_point_, but against the outline between the points as well. It needs the
// chord arrays filled beforehand.
void nearest_outline_position_(const short* kinds, const float* x, const float* y,
                               const float* chord_x, const float* chord_y,
                               const float* chord_length, const std::int16_t* area,
                               const float& px, const float& py, int& point, int& contour,
                               int& found, int& status) {
  float best = 4.0e7f;
  point = contour = found = status = 0;
  const int contours = (char_geometry::get_pair(area) - 2) / 6;
  for (int j = 1; j <= contours; ++j) {
    int sense, level, first, last, st;
    qk4poi_(area, j, sense, level, first, last, st);
    if (st != 0) break;
    if (last < first) continue;
    float d;
    int index = 0, side;
    nearest_position_in_contour_(first, last, kinds, x, y, chord_x, chord_y, chord_length, px,
                                 py, d, index, side);
    // Here a tie goes to the earlier contour.
    if (index > 0 && d < best) {
      best = d;
      contour = j;
      point = index;
      found = 1;
    }
  }
  if (!found) status = 1;
}

// Returns 1-based numbers, or 0 and 0 when nothing is found.
void Corvex_FindQKPoint(QKCharData* glyph, float x, float y, int* contour, int* point) {
  *contour = *point = 0;
  AreaCopy area(glyph, 6 * glyph->m_nContours + 2);
  PointArrays p(glyph);
  // These shared pointers refer to memory locked by p and are valid only while p lives.
  pfx = p.x.get();
  pfy = p.y.get();
  // Headers that reach past the locked points would send the search beyond the arrays.
  if (corvex::area_points(area.get()) > p.n) return;
  int pt, c, found, status;
  nearest_point_(pfx, pfy, area.get(), x, y, pt, c, found, status);
  if (found) {
    *contour = c;
    *point = pt;
  }
}

void Corvex_FindQKPointFromContour(QKCharData* glyph, float x, float y, int* contour,
                                   int* point) {
  *contour = *point = 0;
  GetTempForQK temp(glyph);
  PointArrays p(glyph);
  pk = p.k.get();
  pfx = p.x.get();
  pfy = p.y.get();
  AreaCopy area(glyph, 6 * glyph->m_nContours + 2);
  // Both checks must come before the chord pass, which works on p.n points.
  if (corvex::area_points(area.get()) > p.n || temp.Capacity() < p.n) return;
  // The search reads only the chord data of the curve-data pass.
  corvex::chord_data_pass(glyph, p.n, pk, pfx, pfy);
  int pt, c, found, status;
  nearest_outline_position_(pk, pfx, pfy, pc0, ps0, pds, area.get(), x, y, pt, c, found,
                            status);
  if (found) {
    *contour = c;
    *point = pt;
  }
}

// Contour and point are 0-based here, and point counts through the whole glyph. Both are set to
// the nearest candidate even if it is out of tolerance, so the return value decides whether they
// are a hit.
int Corvex_IsClickOnPoint(float* tolerance, QKCharData* glyph, float x, float y, int* contour,
                          int* point) {
  Contours c(glyph, Contours::kGlyphCount);
  PointArrays p(glyph);
  pfx = p.x.get();
  pfy = p.y.get();
  double best = DBL_MAX;
  int sum = 0;
  for (int k = 0; k < c.count(); ++k) {
    const int count = c.points(k);
    // For contours of 4 and 5 points the candidates are 0..2 and 4..7.
    const int end = std::min(sum + count - 1, p.n);  // the closing point is no candidate
    for (int i = sum; i < end; ++i) {
      const double dx = static_cast<double>(pfx[i]) - x, dy = static_cast<double>(pfy[i]) - y;
      const double d = dx * dx + dy * dy;
      if (d <= best) {
        best = d;
        *contour = k;
        *point = i;
      }
    }
    sum += count;
  }
  // No candidate was seen, so the outputs have not been written.
  if (best == DBL_MAX) return 0;
  return static_cast<double>(*tolerance) >= std::sqrt(best) ? 1 : 0;
}

// Does the hit test in screen pixels, so the reach stays the same at every scale.
int Corvex_IsClickOnPointDP(float* /*unused*/, QKCharData* glyph, int screen_x, int screen_y,
                            int* contour, int* point, float scale, float x_offset,
                            float y_offset) {
  Contours c(glyph, Contours::kGlyphCount);
  PointArrays p(glyph);
  pfx = p.x.get();
  pfy = p.y.get();
  // Squared pixels: only points nearer than 10 pixels are noted, and only those within 4 pixels
  // (16) count as a hit. A point 6 pixels away fills the outputs but returns 0.
  long long best = 100;
  int sum = 0;
  for (int k = 0; k < c.count(); ++k) {
    const int count = c.points(k);
    const int end = std::min(sum + count - 1, p.n);
    for (int i = sum; i < end; ++i) {
      const float fx = pfx[i] * scale + x_offset;
      // Screen y runs downward, so y is subtracted. With scale 0.5 and offsets 20 and 400, the
      // point (100, 200) lands at (70, 300).
      const float fy = y_offset - pfy[i] * scale;
      const long long dx = static_cast<long long>(cut_to_int(fx)) - screen_x;
      const long long dy = static_cast<long long>(cut_to_int(fy)) - screen_y;
      const long long d = dx * dx + dy * dy;
      if (d < best) {
        best = d;
        *contour = k;
        *point = i;
      }
    }
    sum += count;
  }
  return best <= 16 ? 1 : 0;
}

// Sets which to 1 for the left edge and 2 for the right. The left is tested first and wins when
// both are within tolerance; on a miss which is left unchanged.
int Corvex_IsClickOnLSBRSB(float* tolerance, float x, float /*y*/, QKCharData* glyph,
                           int* which) {
  const double tol = *tolerance;
  if (std::fabs(static_cast<double>(x) - glyph->m_lLeftEdge) <= tol) {
    *which = 1;
    return 1;
  }
  if (std::fabs(static_cast<double>(x) - glyph->m_lRightEdge) <= tol) {
    *which = 2;
    return 1;
  }
  return 0;
}

// Walks from the point in both directions over kCurve points to the points that bound the run.
// With kinds 12, 14, 14 and then another kind, point 2 gives begin 1 and end 4. Numbers are
// 1-based.
void curve_run_bounds_(const int& point, const int& n, const short* kinds, const float* /*x*/,
                       const float* /*y*/, int& begin, int& end) {
  begin = end = point;
  // A point out of range comes back as both begin and end.
  if (point < 1 || point > n) return;
  int i = point + 1;
  while (i <= n && kinds[i - 1] == kCurve) ++i;
  if (i > n) {
    end = n;
    if (kinds[point - 1] == kStart) {
      begin = point;
      return;
    }
  } else {
    // A start point already belongs to the next contour, so the run ends just before it.
    end = kinds[i - 1] == kStart ? i - 1 : i;
  }
  int j = point - 1;
  while (j >= 1 && kinds[j - 1] == kCurve) --j;
  // If the walk runs off the front, begin stays at the point itself.
  if (j >= 1) begin = j;
}

void Corvex_FindBeginEndOfCurve(QKCharData* glyph, int point, int* begin, int* end) {
  PointArrays p(glyph);
  pk = p.k.get();
  pfx = p.x.get();
  pfy = p.y.get();
  int b, e;
  curve_run_bounds_(point, p.n, pk, pfx, pfy, b, e);
  *begin = b;
  *end = e;
}

// Box around the points whose flag is exactly 1. With none selected the minima stay at FLT_MAX and
// the maxima at -FLT_MAX, so a minimum above its maximum means an empty selection.
void Corvex_FindSelectionXYMinMax(QKCharData* glyph, float* xmin, float* xmax, float* ymin,
                                  float* ymax) {
  *xmin = *ymin = FLT_MAX;
  *xmax = *ymax = -FLT_MAX;
  PointArrays p(glyph);
  Locked<int> flags(glyph->m_hSelect);
  pfx = p.x.get();
  pfy = p.y.get();
  pbSelect = flags.get();
  // The flag array may have less room than the point arrays.
  const int n = std::min(p.n, flags.room());
  for (int i = 0; i < n; ++i) {
    if (flags[i] != 1) continue;
    *xmin = std::min(*xmin, pfx[i]);
    *xmax = std::max(*xmax, pfx[i]);
    *ymin = std::min(*ymin, pfy[i]);
    *ymax = std::max(*ymax, pfy[i]);
  }
}

void Corvex_FindContourXYMinMax(QKCharData* glyph, int contour, float* xmin, float* xmax,
                                float* ymin, float* ymax) {
  *xmin = *ymin = FLT_MAX;
  *xmax = *ymax = -FLT_MAX;
  Contours c(glyph, Contours::kGlyphCount);
  PointArrays p(glyph);
  pfx = p.x.get();
  pfy = p.y.get();
  int first, last;
  // An unknown contour leaves the same inverted box as an empty selection.
  if (!c.range(contour, first, last)) return;
  for (int i = first; i <= last && i < p.n; ++i) {
    *xmin = std::min(*xmin, pfx[i]);
    *xmax = std::max(*xmax, pfx[i]);
    *ymin = std::min(*ymin, pfy[i]);
    *ymax = std::max(*ymax, pfy[i]);
  }
}

// Tests each pair of sections once, where section i runs from point i to i + 1. A crossing takes
// two entries: section i with the x value, then section j with the y value. found counts entries,
// so 4 means two crossings.
void contour_self_intersections_(const short* kinds, const float* x, const float* y,
                                 const int& first, const int& last, const float* tangent_x,
                                 const float* tangent_y, const float* coefficients,
                                 int* sections, float* values, const int& capacity,
                                 int& found) {
  found = 0;
  // Points 1..5 form four sections: i runs to 3 and j to 4, which makes six pairs.
  for (int i = first; i <= last - 2; ++i) {
    for (int j = i + 1; j <= last - 1; ++j) {
      float cx, cy;
      int status;
      section_crossing_(kinds, x, y, tangent_x, tangent_y, coefficients, i, i + 1, j, j + 1, cx,
                        cy, status);
      if (status != 0) continue;
      // Neighbouring sections meet at point i + 1, which is x[i] here. A crossing within one unit
      // of it on both axes is just that joint.
      if (j == i + 1 && std::fabs(cx - x[i]) <= 1.0f && std::fabs(cy - y[i]) <= 1.0f) continue;
      // In a closed contour the first and last sections likewise meet at the first point.
      if (i == first && j == last - 1 && std::fabs(cx - x[first - 1]) <= 1.0f &&
          std::fabs(cy - y[first - 1]) <= 1.0f)
        continue;
      if (found + 2 > capacity) {
        // -1 tells the caller that the lists were too small; its copy loop then takes nothing from
        // this contour.
        found = -1;
        return;
      }
      sections[found] = i;
      values[found] = cx;
      sections[found + 1] = j;
      values[found + 1] = cy;
      found += 2;
    }
  }
}

void self_overlap_points_(const short* kinds, const float* x, const float* y, float* tangent_x,
                          float* tangent_y, float* coefficients, float* chord_x,
                          float* chord_y, float* chord_length, const int& /*n*/,
                          const std::int16_t* area, const int& /*area_length*/, float* x_list,
                          float* y_list, const int& capacity, int& count, int& status) {
  reset_offset_settings(11);
  count = 0;
  status = 0;
  const int contours = (char_geometry::get_pair(area) - 2) / 6;
  constexpr int kEntries = 100;
  int sections[kEntries];
  float values[kEntries];
  for (int j = 1; j <= contours; ++j) {
    int sense, level, first, last;
    qk4poi_(area, j, sense, level, first, last, status);
    // Crossings from earlier contours stay in the lists and in count.
    if (status != 0) return;
    if (last < first) continue;
    // Must run before the crossing test, which reads the tangents and coefficients of this
    // contour.
    curve_tangents_(first, last, kinds, x, y, tangent_x, tangent_y, coefficients, chord_x,
                    chord_y, chord_length);
    int found = 0;
    contour_self_intersections_(kinds, x, y, first, last, tangent_x, tangent_y, coefficients,
                                sections, values, kEntries, found);
    // Two entries make one point; points beyond the caller's capacity are dropped.
    for (int e = 0; e + 1 < found && count < capacity; e += 2) {
      x_list[count] = values[e];
      y_list[count] = values[e + 1];
      ++count;
    }
  }
}

// Replaces both lists with new blocks that the caller owns from then on. They are allocated even
// when count comes back as 0.
void Corvex_FindSelfOverlappedContour(QKCharData* glyph, HGLOBAL* x_list, HGLOBAL* y_list,
                                      int n, int* count) {
  *count = 0;
  const int capacity = n > 0 ? n : 0;
  if (*x_list) FreeHandle(x_list);
  if (*y_list) FreeHandle(y_list);
  // Four bytes per float, and at least one element, so n of 0 or less still asks for a non-empty
  // block.
  GetMemory(x_list, static_cast<SIZE_T>(capacity > 0 ? capacity : 1) * 4);
  GetMemory(y_list, static_cast<SIZE_T>(capacity > 0 ? capacity : 1) * 4);
  GetTempForQK temp(glyph);
  PointArrays p(glyph);
  pk = p.k.get();
  pfx = p.x.get();
  pfy = p.y.get();
  AreaCopy area(glyph, glyph->AreaLength());
  // Leaves with count 0 when the headers or the work arrays do not match the locked points.
  if (corvex::area_points(area.get()) > p.n || temp.Capacity() < p.n) return;
  corvex::curve_data_pass(glyph, p.n, pk, pfx, pfy);
  Locked<float> xs(*x_list), ys(*y_list);
  int found = 0, status = 0;
  self_overlap_points_(pk, pfx, pfy, pc, ps, pg, pc0, ps0, pds, p.n, area.get(), area.words(),
                       xs.get(), ys.get(), capacity, found, status);
  *count = found;
}
