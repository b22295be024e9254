// BE point navigation and selection consistency.
#include "mirvale_points.h"

#include <new>
#include <vector>

#include "be_records.h"
#include "char_geometry.h"
#include "mirvale_frame.h"

using mirvale::Area;
using mirvale::Locked;
using mirvale::Points;

void Mirvale_FindStartEndIndex(QKCharData* glyph, int index, int* first, int* last) {
  Locked<std::int16_t> headers(glyph->m_hContours);
  int count = glyph->m_nContours;
  if (count > headers.room() / 6) count = headers.room() / 6;
  int s = 0;
  for (int c = 0; c < count; ++c) {
    const int f = s;
    const int l = s + static_cast<std::uint16_t>(headers[6 * c + 5]) - 1;
    *first = f;
    *last = l;
    if (f <= index && index <= l) return;
    s = l + 1;
  }
}

int Mirvale_NextIndex(int first, int last, int direction, int index, int* next) {
  if (index < first || index > last) {
    *next = last;
    return 1;
  }
  if (last == first) {
    *next = first;
    return 0;
  }
  if (direction == 1) {
    *next = (index == first || index == last) ? first + 1 : index + 1;
    return 0;
  }
  if (direction == -1) {
    if (index == first || index == last)
      *next = last - 1;
    else if (index == first + 1)
      *next = last;
    else
      *next = index - 1;
    return 0;
  }
  return 1;
}

namespace {
bool is_anchor(short kind) { return kind == 13 || kind == 15; }
}  // namespace

int Mirvale_FindAnchorControlIndices(QKCharData* glyph, int control, int* anchor,
                                     int* beyond) {
  Points p(glyph, false);
  if (control < 0 || control >= p.n || p.k[control] != 14) return 1;
  int first = 0, last = -1;
  Mirvale_FindStartEndIndex(glyph, control, &first, &last);
  // Contour headers that disagree with the arrays: no answer rather than a wild read.
  if (first < 0 || last >= p.n || control < first || control > last) return 1;
  int n = 0, direction = 1;
  Mirvale_NextIndex(first, last, 1, control, &n);
  if (!is_anchor(p.k[n])) {
    Mirvale_NextIndex(first, last, -1, control, &n);
    if (!is_anchor(p.k[n])) return 1;
    direction = -1;
  }
  int b = n;
  Mirvale_NextIndex(first, last, direction, n, &b);
  *anchor = n;
  *beyond = b;
  return 0;
}

int Mirvale_is_smooth_anchor(short* kinds, float* x, float* y, int first, int last, int index) {
  if (kinds[index] != 13 && kinds[index] != 15) return 0;
  int prev = index, next = index;
  Mirvale_NextIndex(first, last, -1, index, &prev);
  Mirvale_NextIndex(first, last, 1, index, &next);
  if (kinds[prev] != 14 && kinds[next] != 14) return 0;
  float angle = 0;
  int p = index + 1, q = index + 1;
  if (index == last) q = first + 1;
  bewink_(kinds, x, y, p, q, angle);
  const double a = angle < 0 ? -static_cast<double>(angle) : static_cast<double>(angle);
  return a * 180.0 / 3.1415 < 2.0 ? 1 : 0;
}

void Mirvale_Vector(QKCharData* /*glyph*/, float block[7]) {
  vekto_(block[0], block[1], block[2], block[3], block[4], block[5], block[6]);
}

int Mirvale_GetTotalSelectedPoints(QKCharData* glyph, int* lastSelected) {
  Points p(glyph, true);
  int count = 0;
  for (int i = 0; i < p.n; ++i) {
    if (p.s[i] == 1) {
      ++count;
      *lastSelected = i;
    }
  }
  return count;
}

// --- selection consistency -----------------------------------------------------------

namespace {
int contours_of(const short* area) {
  const int length = char_geometry::get_pair(area);
  return length > 2 ? (length - 2) / 6 : 0;
}

// First and last point (counted from 0) of contour j (counted from 1); false when the
// area has no such contour.
bool contour_range(const short* area, int j, int& f, int& l) {
  int sense = 0, level = 0, first = 0, last = 0, status = 0;
  qk4poi_(area, j, sense, level, first, last, status);
  if (status != 0) return false;
  f = first - 1;
  l = last - 1;
  return true;
}
}  // namespace

void complete_anchor_selection_(short* kinds, float* /*x*/, float* /*y*/,
                                short* contourHeaderArea, int* selection) {
  const int contours = contours_of(contourHeaderArea);
  for (int j = 1; j <= contours; ++j) {
    int f, l;
    if (!contour_range(contourHeaderArea, j, f, l) || l < f) continue;
    if (selection[f]) selection[l] = 1;
    if (selection[l]) selection[f] = 1;
    for (int i = f + 1; i <= l; ++i) {
      if (!selection[i]) continue;
      const int next = i == l ? f + 1 : i + 1;
      const int prev = i - 1;
      if (next > l) continue;  // a contour of two points has no neighbours to take
      if (kinds[i] == 13) {
        if (kinds[prev] == 14) selection[prev] = 1;
        if (kinds[next] == 14) selection[next] = 1;
      } else if (kinds[i] == 15) {
        const bool pc = kinds[prev] == 14, nc = kinds[next] == 14;
        if (pc && nc) {
          selection[prev] = 1;
          selection[next] = 1;
        } else if (!pc && nc && selection[next] && !selection[prev]) {
          selection[next] = 0;
        } else if (pc && !nc && !selection[next] && selection[prev]) {
          selection[prev] = 0;
        }
      }
    }
  }
}

void select_smooth_neighbours_(short* kinds, short* contourHeaderArea, int* selectionIn,
                               int* selectionOut) {
  const int contours = contours_of(contourHeaderArea);
  for (int j = 1; j <= contours; ++j) {
    int f, l;
    if (!contour_range(contourHeaderArea, j, f, l) || l < f) continue;
    if (selectionIn[f]) selectionIn[l] = 1;
    if (selectionIn[l]) selectionIn[f] = 1;
    for (int i = f; i <= l; ++i) selectionOut[i] = 0;
    for (int i = f; i <= l; ++i) {
      if (!selectionIn[i]) continue;
      selectionOut[i] = 1;
      if (l == f) continue;  // one point: no neighbours
      const int next = i == l ? f + 1 : i + 1;
      const int prev = i == f ? l - 1 : i - 1;
      if (kinds[next] == 15) selectionOut[next] = 1;
      if (kinds[prev] == 15) selectionOut[prev] = 1;
      if (prev == f && kinds[l] == 15) selectionOut[f] = 1;
    }
  }
}

namespace {
// The glyph's contours must describe points the arrays hold before a routine walks them.
bool area_fits(const Area& area, const Points& p) { return area.points() <= p.n; }
}  // namespace

void Mirvale_CheckBESel(QKCharData* glyph) try {
  Points p(glyph, true);
  Area area(glyph);
  if (!area_fits(area, p)) return;
  std::vector<int> scratch(static_cast<std::size_t>(p.n) + 1, 0);
  for (int i = 0; i < p.n; ++i) scratch[i] = p.s[i] == 1 ? 1 : 0;
  complete_anchor_selection_(p.k, p.x, p.y, area.get(), scratch.data());
  for (int i = 0; i < p.n; ++i)
    if (scratch[i] == 1) p.s[i] = 1;
} catch (const std::bad_alloc&) {
  // no scratch selection: the selection stays as it is
}

void Mirvale_DeselectCtrlPoints(QKCharData* glyph) {
  Points p(glyph, true);
  for (int i = 0; i < p.n; ++i)
    if (p.s[i] == 1 && p.k[i] == 14) p.s[i] = 0;
}

void Mirvale_CorrectSelection(QKCharData* glyph, int* selection) try {
  Points p(glyph, true);
  Area area(glyph);
  if (!area_fits(area, p)) return;
  std::vector<int> scratch(static_cast<std::size_t>(p.n) + 1, 0);
  for (int i = 0; i < p.n; ++i) scratch[i] = p.s[i] == 1 ? 1 : 0;
  select_smooth_neighbours_(p.k, area.get(), scratch.data(), selection);
} catch (const std::bad_alloc&) {
  // no scratch selection: the caller's array is not filled
}
