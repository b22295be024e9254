// Contour walk and point selection.
#include "corvex_selection.h"

#include <cmath>

#include "corvex_glyph.h"
#include "glyph_header.h"
#include "string_table.h"
#include "ui_services.h"

using corvex::Contours;
using corvex::Locked;
using corvex::points_held;

namespace {

constexpr unsigned kStringNotSameContour = 168;

// Sets flags first .. last (clipped to the points held); true when one was set.
bool set_flags(Locked<int>& flags, int n, int first, int last, int value) {
  if (first < 0) first = 0;
  if (last > n - 1) last = n - 1;
  bool any = false;
  for (int i = first; i <= last; ++i) {
    flags[i] = value;
    any = true;
  }
  return any;
}

}  // namespace

int Corvex_IsStartPoint(QKCharData* glyph, int* contour, int point) {
  Contours c(glyph, Contours::kGlyphCount);
  int sum = 0;
  for (int k = 0; k < c.count(); ++k) {
    if (point == sum) {
      *contour = k;
      return 1;
    }
    sum += c.points(k);
    if (point == sum - 1) *contour = k;
  }
  return 0;
}

int Corvex_FindStartPoint(QKCharData* glyph, int contour) {
  Contours c(glyph, Contours::kGlyphCount);
  int first, last;
  return c.range(contour, first, last) ? first : -1;
}

int Corvex_FindEndPoint(QKCharData* glyph, int contour) {
  Contours c(glyph, Contours::kAreaLength);
  int first, last;
  return c.range(contour, first, last) ? last : -1;
}

void Corvex_FindContour(QKCharData* glyph, int point, int* contour) {
  Contours c(glyph, Contours::kGlyphCount);
  const int k = c.of_point(point);
  if (k >= 0) *contour = k;
}

void Corvex_SelectAllPoints(QKCharData* glyph) {
  Locked<int> flags(glyph->m_hSelect);
  set_flags(flags, points_held(glyph, flags.room()), 0, glyph->PointCount() - 1, 1);
}

void Corvex_DeSelectAllPoints(QKCharData* glyph) {
  Locked<int> flags(glyph->m_hSelect);
  set_flags(flags, points_held(glyph, flags.room()), 0, glyph->PointCount() - 1, 0);
}

int Corvex_SelectPoint(QKCharData* glyph, int point) {
  Locked<int> flags(glyph->m_hSelect);
  const int n = points_held(glyph, flags.room());
  if (point < 0 || point >= n) return 0;
  flags[point] = 1;
  int contour = -1;
  if (Corvex_IsStartPoint(glyph, &contour, point)) {
    const int last = Corvex_FindEndPoint(glyph, contour);
    if (last != point && last >= 0) Corvex_SelectPoint(glyph, last);
  } else if (contour >= 0) {
    const int first = Corvex_FindStartPoint(glyph, contour);
    if (first >= 0 && first < n) flags[first] = 1;
  }
  return 1;
}

int Corvex_DeSelectPoint(QKCharData* glyph, int point) {
  Locked<int> flags(glyph->m_hSelect);
  if (point < 0 || point >= points_held(glyph, flags.room())) return 0;
  flags[point] = 0;
  return 1;
}

int Corvex_ToggolSelectPoint(QKCharData* glyph, int point) {
  Locked<int> flags(glyph->m_hSelect);
  if (point < 0 || point >= points_held(glyph, flags.room())) return 0;
  flags[point] = flags[point] == 1 ? 0 : 1;
  int contour = -1;
  if (Corvex_IsStartPoint(glyph, &contour, point)) {
    const int last = Corvex_FindEndPoint(glyph, contour);
    if (last != point && last >= 0) Corvex_ToggolSelectPoint(glyph, last);
  }
  return 1;
}

int Corvex_IsPointSelected(QKCharData* glyph, int point) {
  Locked<int> flags(glyph->m_hSelect);
  pbSelect = flags.get();
  if (point < 0 || point >= points_held(glyph, flags.room())) return 0;
  return flags[point] == 1 ? 1 : 0;
}

int Corvex_HasSelectedPoint(QKCharData* glyph) {
  Locked<int> flags(glyph->m_hSelect);
  pbSelect = flags.get();
  const int n = points_held(glyph, flags.room());
  for (int i = 0; i < n; ++i)
    if (flags[i] == 1) return 1;
  return 0;
}

void Corvex_SelectContour(QKCharData* glyph, int contour) {
  Contours c(glyph, Contours::kGlyphCount);
  int first, last;
  if (!c.range(contour, first, last)) return;
  Locked<int> flags(glyph->m_hSelect);
  set_flags(flags, points_held(glyph, flags.room()), first, last, 1);
}

void Corvex_DeSelectContour(QKCharData* glyph, int contour) {
  Contours c(glyph, Contours::kGlyphCount);
  int first, last;
  if (!c.range(contour, first, last)) return;
  Locked<int> flags(glyph->m_hSelect);
  set_flags(flags, points_held(glyph, flags.room()), first, last, 0);
}

int Corvex_HasSelectedPointInContour(QKCharData* glyph, int contour) {
  Contours c(glyph, Contours::kGlyphCount);
  int first, last;
  if (!c.range(contour, first, last)) return 0;
  Locked<int> flags(glyph->m_hSelect);
  const int n = points_held(glyph, flags.room());
  for (int i = first; i <= last && i < n; ++i)
    if (flags[i] == 1) return 1;
  return 0;
}

namespace {
bool wholly_selected(const Contours& c, Locked<int>& flags, int n, int contour) {
  int first, last;
  if (!c.range(contour, first, last)) return false;
  for (int i = first; i <= last; ++i)
    if (i >= n || flags[i] != 1) return false;
  return true;
}
}  // namespace

int Corvex_IsContourSelected(QKCharData* glyph, int contour) {
  Contours c(glyph, Contours::kGlyphCount);
  Locked<int> flags(glyph->m_hSelect);
  return wholly_selected(c, flags, points_held(glyph, flags.room()), contour) ? 1 : 0;
}

int Corvex_HasContourSelected(QKCharData* glyph) {
  Contours c(glyph, Contours::kGlyphCount);
  Locked<int> flags(glyph->m_hSelect);
  const int n = points_held(glyph, flags.room());
  for (int k = 0; k < c.count(); ++k)
    if (wholly_selected(c, flags, n, k)) return 1;
  return 0;
}

int Corvex_ToggolSelectPointsOfContour(QKCharData* glyph, int contour) {
  Contours c(glyph, Contours::kGlyphCount);
  int first, last;
  if (!c.range(contour, first, last) || last < first) return 0;
  Locked<int> flags(glyph->m_hSelect);
  const int n = points_held(glyph, flags.room());
  const int value = wholly_selected(c, flags, n, contour) ? 0 : 1;
  set_flags(flags, n, first, last, value);
  return 1;
}

int Corvex_SelectPoints(QKCharData* glyph, int from, int to) {
  int contour_from = -1, contour_to = -1;
  Corvex_FindContour(glyph, from, &contour_from);
  Corvex_FindContour(glyph, to, &contour_to);
  if (contour_to < 0) contour_to = contour_from;
  if (contour_from != contour_to && !Corvex_HasContourSelected(glyph)) {
    AfxMessageBox(AfxLoadString(kStringNotSameContour), MB_OK);
    return 0;
  }
  int result = 0;
  {
    Contours c(glyph, Contours::kGlyphCount);
    Locked<int> flags(glyph->m_hSelect);
    pbSelect = flags.get();
    const int n = points_held(glyph, flags.room());
    int s, e;
    if (c.range(contour_to, s, e) && to >= 0 && to < n) {
      bool any;
      if (from < to) {
        any = set_flags(flags, n, from, to, 1);
      } else {
        any = set_flags(flags, n, s, to, 1);
        any = set_flags(flags, n, from, e, 1) || any;
      }
      result = any ? 1 : 0;
    }
    for (int k = 0; k < c.count(); ++k) {
      int first, last;
      c.range(k, first, last);
      if (last >= first && first < n && flags[first] == 1) Corvex_SelectPoint(glyph, last);
    }
  }
  float header[100] = {};  // the 400-byte header buffer
  Jorrel_CopyCharHeader(glyph, header);
  Jorrel_UpdateCharHeader(glyph, header);
  return result;
}

void Corvex_SelectPointsInRect(QKCharData* glyph, int left, int top, int right, int bottom) {
  Locked<float> xs(glyph->m_hX), ys(glyph->m_hY);
  Locked<int> flags(glyph->m_hSelect);
  pfx = xs.get();
  pfy = ys.get();
  int n = points_held(glyph, flags.room());
  if (xs.room() < n) n = xs.room();
  if (ys.room() < n) n = ys.room();
  for (int i = 0; i < n; ++i) {
    const double x = std::trunc(static_cast<double>(xs[i]));
    const double y = std::trunc(static_cast<double>(ys[i]));
    if (left <= x && x < right && top <= y && y < bottom) flags[i] = flags[i] == 0 ? 1 : 0;
  }
}
