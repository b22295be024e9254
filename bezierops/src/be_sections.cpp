// Nearest-section search, point insertion and line/curve switching on BE outlines.
#include "be_sections.h"

#include <cmath>
#include <vector>

#include "char_geometry.h"
#include "exact_contours.h"
#include "glyph_header.h"
#include "mirvale_frame.h"
#include "mirvale_moves.h"
#include "outline_toolbox.h"

namespace {

// Finds the section of a BE outline nearest to a point and edits there: a point is inserted, or a
// line becomes a curve and back. The search cuts the arrays into contours at the start points and
// keeps the smallest squared distance. The core functions work in place on parallel kind, x and y
// arrays with 0-based indices, and *n carries the point count in and out. The glyph functions wrap
// them: room is made first, then the core runs, then the contour headers are rebuilt.
constexpr short kStart = 12, kCorner = 13, kControl = 14, kSmooth = 15;

// A straight section i -> i + 1, a Bezier section i .. i + 3, or nothing usable at i.
enum class Section { kStraight, kBezier, kNone };

Section section_at(const short* kinds, int i, int last) {
  if (i + 1 > last) return Section::kNone;
  if (kinds[i + 1] == kControl) {
    if (i + 3 <= last && kinds[i + 2] == kControl && kinds[i + 3] != kControl)
      return Section::kBezier;
    return Section::kNone;
  }
  return Section::kStraight;
}

// One contour of the search; best and the results carry over between contours.
void search_contour(int first, int last, const short* kinds, float* x, float* y, float px,
                    float py, float& best, float& t, int& section) {
  int i = first;
  while (i < last) {
    const Section s = section_at(kinds, i, last);
    if (s == Section::kStraight) {
      float d = 0, ux = 0, uy = 0;
      int outside = 0;
      segment_offset_(&px, &py, &x[i], &y[i], &x[i + 1], &y[i + 1], &d, &ux, &uy, &outside);
      // A straight section counts only if the foot of the perpendicular falls on it. d is signed,
      // so its square is what gets compared.
      if (outside == 0 && d * d < best) {
        best = d * d;
        section = i;
      }
      i += 1;
    } else if (s == Section::kBezier) {
      float xmin, xmax, ymin, ymax;
      weite_(&x[i], 4, xmin, xmax);
      weite_(&y[i], 4, ymin, ymax);
      const bool inside = px >= xmin && px <= xmax && py >= ymin && py <= ymax;
      const float a = (px - xmin) * (px - xmin), b = (px - xmax) * (px - xmax);
      const float c = (py - ymin) * (py - ymin), e = (py - ymax) * (py - ymax);
      // The curve stays inside the box of its four points, so a section is skipped when the point
      // is outside and farther than best from all four edge lines. With a box of 0 to 100 both
      // ways, the point (130, 50) and best 400, the squares are 16900, 900, 2500 and 2500: no
      // search.
      if (inside || a <= best || b <= best || c <= best || e <= best) {
        float tt = 0, normal = 0, tangential = 0;
        nearest_bezier_param_(&px, &py, &x[i], &y[i], &x[i + 1], &y[i + 1], &x[i + 2],
                              &y[i + 2], &x[i + 3], &y[i + 3], &tt, &normal, &tangential);
        // The halving runs into t = 0 or 1 when no foot lies on the section; a large tangential
        // rest then shows it, and the section is refused.
        if (std::fabs(tangential) < 0.01f && normal * normal < best) {
          best = normal * normal;
          section = i;
          t = tt;
        }
      }
      i += 3;
    } else {
      i += 1;  // a control point without its partner: no section starts here
    }
  }
}

// Moves elements from .. n - 1 up by `by` places (n is the count before the move).
template <class T>
void open_gap(T* a, int n, int from, int by) {
  // Runs from the top down because the ranges overlap; upwards, an element would be overwritten
  // before it is copied. The caller must have room for n + by elements.
  for (int j = n - 1; j >= from; --j) a[j + by] = a[j];
}

}  // namespace

void bezfun_(float* x, float* y, int* i, float* t, float* px, float* py) {
  const float tt = *t, u = 1 - tt;
  const float* sx = x + *i;
  const float* sy = y + *i;
  const float b0 = u * u * u, b1 = 3 * tt * u * u, b2 = 3 * u * tt * tt, b3 = tt * tt * tt;
  *px = b0 * sx[0] + b1 * sx[1] + b2 * sx[2] + b3 * sx[3];
  *py = b0 * sy[0] + b1 * sy[1] + b2 * sy[2] + b3 * sy[3];
}

// Measures the point against the tangent at t: tangential is the offset along it, normal the
// signed offset across it.
int bezier_point_offsets_(float* x0, float* x1, float* x2, float* x3, float* y0, float* y1,
                          float* y2, float* y3, float* px, float* py, float* t, float* normal,
                          float* tangential) {
  const float tt = *t, u = 1 - tt;
  float dx = -u * u * *x0 + (u - 2 * tt) * u * *x1 + (2 * u - tt) * tt * *x2 + tt * tt * *x3;
  float dy = -u * u * *y0 + (u - 2 * tt) * u * *y1 + (2 * u - tt) * tt * *y2 + tt * tt * *y3;
  float len = std::sqrt(dx * dx + dy * dy);
  // The tangent vanishes where, say, a control coincides with its anchor at t = 0. The chord then
  // stands in, and (1, 0) if the ends coincide too, so the division below does not meet zero.
  if (!(len > 0)) {
    dx = *x3 - *x0;
    dy = *y3 - *y0;
    len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0)) {
      dx = 1;
      dy = 0;
      len = 1;
    }
  }
  dx /= len;
  dy /= len;
  float xs[4] = {*x0, *x1, *x2, *x3}, ys[4] = {*y0, *y1, *y2, *y3};
  int first = 0;
  float bx = 0, by = 0;
  bezfun_(xs, ys, &first, t, &bx, &by);
  const float rx = *px - bx, ry = *py - by;
  *normal = dx * ry - dy * rx;
  *tangential = dx * rx + dy * ry;
  return 0;
}

// Halves the range 0 to 1 by the sign of the tangential offset: a positive one means the point
// lies ahead, so t must grow. A point beyond the end gives 0.5, 0.75, 0.875 and on towards 1.
void nearest_bezier_param_(float* px, float* py, float* x0, float* y0, float* x1, float* y1,
                           float* x2, float* y2, float* x3, float* y3, float* t, float* normal,
                           float* tangential) {
  float lo = 0, hi = 1, tt = 0.5f, previous = 100.0f;
  *normal = 0;
  *tangential = 0;
  for (int iteration = 1; iteration <= 49; ++iteration) {
    bezier_point_offsets_(x0, x1, x2, x3, y0, y1, y2, y3, px, py, &tt, normal, tangential);
    const bool same = tt == previous;
    previous = tt;
    if (*tangential > 0) {
      lo = tt;
      tt = (tt + hi) / 2;
    } else {
      hi = tt;
      tt = (tt + lo) / 2;
    }
    if (same) break;
  }
  *t = tt;
}

// For the line (0, 0) to (10, 0) and the point (4, 3), along is 4, distance 3 and outside 0. A
// foot exactly on an end still counts as inside.
int segment_offset_(float* px, float* py, float* x1, float* y1, float* x2, float* y2,
                    float* distance, float* ux, float* uy, int* outside) {
  float length = 0;
  vekto_(*x1, *y1, *x2, *y2, length, *ux, *uy);
  const float along = *ux * (*px - *x1) + *uy * (*py - *y1);
  *distance = *ux * (*py - *y1) - *uy * (*px - *x1);
  *outside = along < 0 || along > length ? 1 : 0;
  return 0;
}

// With kinds 12 13 13 12 13, from = 0 gives 0 to 2 and from = 1 gives 3 to 4. Without a further
// start point first is -1, which ends the loops of both searches.
void be_contour_bounds_(int n, short* kinds, int from, int* first, int* last) {
  *first = -1;
  if (from < 0) from = 0;
  for (int i = from; i < n; ++i)
    if (kinds[i] == kStart) {
      *first = i;
      break;
    }
  *last = n - 1;
  if (*first < 0) return;
  for (int i = *first + 1; i < n; ++i)
    if (kinds[i] == kStart) {
      *last = i - 1;
      break;
    }
}

void be_nearest_section_all_(int* n, short* kinds, float* x, float* y, float* px, float* py,
                             float* t, int* section, int* status) {
  *section = -1;
  *t = 0;
  float best = 1.0e20f;
  int from = 0;
  while (from < *n) {
    int first = -1, last = -1;
    be_contour_bounds_(*n, kinds, from, &first, &last);
    if (first < 0) break;
    search_contour(first, last, kinds, x, y, *px, *py, best, *t, *section);
    from = last + 1;
  }
  *status = *section >= 0 ? 0 : 1;
}

void be_nearest_section_(int* contour, int* n, short* kinds, float* x, float* y, float* px,
                         float* py, float* t, int* section, float* distance, int* status) {
  *section = -1;
  *t = 0;
  // best is a squared distance, so 1e20 matches the 1e10 reported when nothing is found.
  float best = 1.0e20f;
  int from = 0;
  for (int c = 0; *contour >= 0 && from < *n; ++c) {
    int first = -1, last = -1;
    be_contour_bounds_(*n, kinds, from, &first, &last);
    if (first < 0) break;
    if (c == *contour) {
      search_contour(first, last, kinds, x, y, *px, *py, best, *t, *section);
      break;
    }
    from = last + 1;
  }
  *status = *section >= 0 ? 0 : 1;
  *distance = *section >= 0 ? std::sqrt(best) : 1.0e10f;
}

// Returns 0 in every case; a grown *n is the sign that a point went in. A negative capacity means
// no limit, and the room is tested before the arrays are written.
int insert_be_point_(int* n, short* kinds, float* x, float* y, float* px, float* py,
                     int capacity) {
  float t = 0;
  int i = -1, status = 1;
  be_nearest_section_all_(n, kinds, x, y, px, py, &t, &i, &status);
  if (status != 0 || i < 0) return 0;
  if (kinds[i + 1] == kControl) {
    if (capacity >= 0 && *n + 3 > capacity) return 0;
    float x5[5], y5[5];
    // The five points go through temporaries because they overwrite the two controls they are
    // computed from. The old end anchor moves from i + 3 to i + 6.
    bezier_split_(&x[i], &y[i], t, x5, y5);
    open_gap(kinds, *n, i + 3, 3);
    open_gap(x, *n, i + 3, 3);
    open_gap(y, *n, i + 3, 3);
    static constexpr short kNew[5] = {kControl, kControl, kSmooth, kControl, kControl};
    for (int j = 0; j < 5; ++j) {
      kinds[i + 1 + j] = kNew[j];
      x[i + 1 + j] = x5[j];
      y[i + 1 + j] = y5[j];
    }
    *n += 3;
    return 0;
  }
  float distance = 0, ux = 0, uy = 0, fx = 0, fy = 0;
  int where = 1;
  abstax1_(*px, *py, x[i], y[i], x[i + 1], y[i + 1], distance, ux, uy, fx, fy, where);
  if (where != 0) return 0;
  if (capacity >= 0 && *n + 1 > capacity) return 0;
  open_gap(kinds, *n, i + 1, 1);
  open_gap(x, *n, i + 1, 1);
  open_gap(y, *n, i + 1, 1);
  kinds[i + 1] = kCorner;
  x[i + 1] = fx;
  y[i + 1] = fy;
  *n += 1;
  return 0;
}

int toggle_be_section_(int* n, short* kinds, float* x, float* y, float* px, float* py,
                       int capacity) {
  float t = 0;
  int i = -1, status = 1;
  be_nearest_section_all_(n, kinds, x, y, px, py, &t, &i, &status);
  if (status != 0 || i < 0) return 0;
  if (kinds[i + 1] == kControl) {
    kinds[i + 1] = 0;
    kinds[i + 2] = 0;
    // A smooth anchor stands for a common tangent, which the new straight side need not keep, so
    // both ends become corners.
    if (kinds[i + 3] == kSmooth) kinds[i + 3] = kCorner;
    if (kinds[i] == kSmooth) kinds[i] = kCorner;
    // At a start point the neighbouring side ends in the contour's last point, so a smooth kind
    // there must go as well, before compact_points_ and while i still fits the arrays.
    if (kinds[i] == kStart) {
      int first = -1, last = -1;
      be_contour_bounds_(*n, kinds, i, &first, &last);
      if (last > i + 1 && kinds[last] == kSmooth) kinds[last] = kCorner;
    }
    compact_points_(*n, kinds, x, y);
    return 0;
  }
  if (capacity >= 0 && *n + 2 > capacity) return 0;
  // Taken before x[i + 1] and y[i + 1] are overwritten. The controls sit at the thirds, 30 and 60
  // for a side from 0 to 90, so the curve still draws the same straight line.
  const float dx = x[i + 1] - x[i], dy = y[i + 1] - y[i];
  open_gap(kinds, *n, i + 1, 2);
  open_gap(x, *n, i + 1, 2);
  open_gap(y, *n, i + 1, 2);
  kinds[i + 1] = kControl;
  kinds[i + 2] = kControl;
  x[i + 1] = x[i] + dx / 3;
  y[i + 1] = y[i] + dy / 3;
  x[i + 2] = x[i] + 2 * dx / 3;
  y[i + 2] = y[i] + 2 * dy / 3;
  *n += 2;
  return 0;
}

// block brings the point in and takes the section's 0-based index and the parameter out; -1 and 0
// mean that nothing was found.
void Mirvale_FindIndex(QKCharData* glyph, float block[2]) {
  if (!glyph || !block) return;
  mirvale::Points p(glyph, false);
  int n = p.n, section = -1, status = 1;
  float px = block[0], py = block[1], t = 0;
  be_nearest_section_all_(&n, p.k, p.x, p.y, &px, &py, &t, &section, &status);
  block[0] = static_cast<float>(section);
  block[1] = t;
}

namespace {

// The frame of the insertion and the switching: arrays grown to 3n + 3 points, the core
// run on them, the contour headers rebuilt for the glyph's own number of contours.
template <class Core>
void edit_section(QKCharData* glyph, float* x, float* y, bool move_selection, Core core) {
  if (!glyph || !x || !y) return;
  QKExpandUpdate guard(glyph);
  guard.ExpandSize(2 * glyph->PointCount() + 3);
  mirvale::Points p(glyph, move_selection);
  mirvale::Area area(glyph);
  int capacity = guard.Room();
  {
    LockedArray<short> k(glyph->m_hKinds);
    LockedArray<float> fx(glyph->m_hX), fy(glyph->m_hY);
    if (k.room() < capacity) capacity = k.room();
    if (fx.room() < capacity) capacity = fx.room();
    if (fy.room() < capacity) capacity = fy.room();
    if (move_selection) {
      LockedArray<int> s(glyph->m_hSelect);
      if (s.room() < capacity) capacity = s.room();
    }
  }
  const int before = p.n;
  if (capacity < before) return;
  int n = before;
  float px = *x, py = *y, t = 0;
  int section = -1, status = 1;
  // The core does not report its section, so the same search runs beforehand on the untouched
  // arrays and gives the same index.
  if (move_selection)
    be_nearest_section_all_(&n, p.k, p.x, p.y, &px, &py, &t, &section, &status);
  core(&n, p.k, p.x, p.y, &px, &py, capacity);
  // With section 4 and 10 points, a split moves flags 7 to 9 up to 10 to 12, old flag 6 goes to 9,
  // and 6 to 8 are cleared.
  if (move_selection && n > before && section >= 0) {
    int* sel = p.s;
    if (n - before == 3) {
      // Q1 stays the section's first control point and the old Q2 becomes R2; the split
      // point and the two control points beside it are new.
      for (int j = before - 1; j >= section + 3; --j) sel[j + 3] = sel[j];
      sel[section + 5] = sel[section + 2];
      sel[section + 2] = sel[section + 3] = sel[section + 4] = 0;
    } else {
      for (int j = before - 1; j >= section + 1; --j) sel[j + 1] = sel[j];
      sel[section + 1] = 0;
    }
  }
  // Neither edit adds or removes a start point, so the glyph's own contour count still fits the
  // result.
  const int contours = area.contours();
  std::vector<std::int16_t> rebuilt(static_cast<std::size_t>(6 * contours + 2), 0);
  int st = 0;
  fkhqk_exact_(p.k, p.x, p.y, n, rebuilt.data(), static_cast<int>(rebuilt.size()), st);
  if (st != 0) return;
  glyph->m_header[7] = static_cast<std::int16_t>(n);
  Jorrel_UpdateContourHeader(glyph, rebuilt.data());
}

}  // namespace

void Mirvale_InsertPoints(QKCharData* glyph, float* x, float* y) {
  edit_section(glyph, x, y, true, [](int* n, short* k, float* fx, float* fy, float* px,
                                     float* py, int capacity) {
    insert_be_point_(n, k, fx, fy, px, py, capacity);
  });
}

void Mirvale_ToggolPoint(QKCharData* glyph, float* x, float* y) {
  edit_section(glyph, x, y, false, [](int* n, short* k, float* fx, float* fy, float* px,
                                      float* py, int capacity) {
    toggle_be_section_(n, k, fx, fy, px, py, capacity);
  });
}

// Hands the glyph's contour area to the header update; the second argument has no effect.
void Mirvale_ImproveBEPoints2(QKCharData* glyph, int /*unused*/) {
  if (!glyph) return;
  QKExpandUpdate guard(glyph);
  GetTempForQK temp(glyph);
  temp.ExpandTemp(glyph->PointCount());
  mirvale::Area area(glyph);
  mirvale::Points p(glyph, false);
  Jorrel_UpdateContourHeader(glyph, area.get());
}
