// Clean-up of a contouring result: lone tangent points, near-straight points, small
// contours, and the small point-run routines of the outline engine.
#include <algorithm>
#include <cmath>
#include <vector>

#include "char_geometry.h"
#include "contouring.h"
#include "offset_settings.h"
#include "outline_toolbox.h"

namespace {
// The range of the next contour behind index after whose first point has the kind start.
void next_range(int after, int last, const short* kinds, short start, int& first, int& end) {
  first = 0;
  end = last;
  int i = std::max(after, 0) + 1;
  while (i <= last && kinds[i - 1] != start) ++i;
  if (i > last) { first = last + 1; return; }
  first = i;
  for (int j = i + 1; j <= last; ++j)
    if (kinds[j - 1] == start) { end = j - 1; return; }
}
}  // namespace

void next_contour_range_(const int& after, const int& last, const short* kinds, int& first,
                         int& end) {
  next_range(after, last, kinds, 12, first, end);
}

void next_marker_range_(const int& after, const int& last, const short* kinds, int& first,
                        int& end) {
  next_range(after, last, kinds, 28, first, end);
}

void delete_point_run_(const int& after, const int& count, float* x, float* y, short* kinds,
                       int& n) {
  if (count <= 0 || after < 0 || after + count > n) return;
  for (int i = after + count; i < n; ++i) {
    x[i - count] = x[i];
    y[i - count] = y[i];
    kinds[i - count] = kinds[i];
  }
  n -= count;
}

void delete_point_run_wide_(const int& after, const int& count, float* x, float* y, float* a,
                            float* b, float* c, short* kinds, int& n) {
  if (count <= 0 || after < 0 || after + count > n) return;
  for (int i = after + count; i < n; ++i) {
    a[i - count] = a[i];
    b[i - count] = b[i];
    c[i - count] = c[i];
  }
  delete_point_run_(after, count, x, y, kinds, n);
}

namespace {
// Contour ranges (first, end) from the start points.
bool ranges(const short* kinds, int n, int cap, int* list, std::vector<std::pair<int, int>>& r,
            int& status) {
  int count = 0;
  status = 0;
  list_start_points_(kinds, n, cap, count, list, status);
  if (status != 0) return false;
  r.clear();
  for (int c = 0; c < count; ++c)
    r.push_back({list[c], c + 1 < count ? list[c + 1] - 1 : n});
  return true;
}
}  // namespace

void fix_lone_tangent_points_(short* kinds, const int& n, const int& list_capacity, int* list,
                              int& status) {
  std::vector<std::pair<int, int>> r;
  if (!ranges(kinds, n, list_capacity, list, r, status)) return;
  for (auto [f, e] : r) {
    if (e - f < 2) continue;
    for (int k = f + 1; k <= e; ++k) {
      if (kinds[k - 1] != 15) continue;
      const int p = k - 1 > f ? k - 1 : e;  // before the first following point: the end
      const int q = k + 1 <= e ? k + 1 : f + 1;
      auto tc = [&](int i) { return kinds[i - 1] == 15 || kinds[i - 1] == 13; };
      if (tc(p) && tc(q)) kinds[k - 1] = 13;
    }
  }
}

void drop_near_straight_points_(int& n, float* x, float* y, short* kinds, int* list,
                                const int& list_capacity, int& status) {
  std::vector<std::pair<int, int>> r;
  if (!ranges(kinds, n, list_capacity, list, r, status)) return;
  const float tol = offset_settings.straight_tolerance;
  int removed = 0;
  for (auto [f0, e0] : r) {
    int f = f0 - removed, e = e0 - removed;
    if (e - f <= 2) continue;
    int k = f + 1;
    while (k <= e && e - f > 2) {
      // Before the first following point comes the contour's end (the start's position).
      const int p = k - 1 > f ? k - 1 : e;
      const int q = k + 1 <= e ? k + 1 : f + 1;
      if (kinds[k - 1] == 14 || kinds[p - 1] == 14 || kinds[q - 1] == 14) { ++k; continue; }
      float L, ux, uy;
      vekto_(x[p - 1], y[p - 1], x[q - 1], y[q - 1], L, ux, uy);
      const float ed = (y[k - 1] - y[q - 1]) * ux - (x[k - 1] - x[q - 1]) * uy;
      const float g = uy * (y[q - 1] - y[k - 1]) + ux * (x[q - 1] - x[k - 1]);
      if (std::fabs(ed) <= tol && tol < g && g < L) {
        delete_point_run_(k - 1, 1, x, y, kinds, n);
        --e;
        ++removed;
        continue;
      }
      ++k;
    }
    // The start point takes the place of the end point (the closing point may be gone).
    x[f - 1] = x[e - 1];
    y[f - 1] = y[e - 1];
    move_start_point_(f, e, kinds, x, y);
  }
}

void drop_small_contours_(short* kinds, float* x, float* y, int& n, int& status) {
  status = 0;
  int after = 0;
  while (after < n) {
    int f, e;
    next_contour_range_(after, n, kinds, f, e);
    if (f > n) break;
    float area = 0;
    int open = 0;
    contour_area_(x, y, f, e, area, open);
    if (open != 0) {
      status = 1;
      after = e;
      continue;
    }
    if (area < offset_settings.min_contour_area) {
      delete_point_run_(f - 1, e - f + 1, x, y, kinds, n);
      after = f - 1;
      continue;
    }
    after = e;
  }
}

void finish_contour_result_(int& n, short* kinds, float* x, float* y, const int& list_capacity,
                            int* list, int& status) {
  status = 0;
  fix_lone_tangent_points_(kinds, n, list_capacity, list, status);
  if (status != 0) return;
  drop_near_straight_points_(n, x, y, kinds, list, list_capacity, status);
  if (status != 0) return;
  drop_small_contours_(kinds, x, y, n, status);
}
