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
  // A point goes when it lies within the tolerance of the line between its neighbours
  // (the last point kept and the next one) and so does every point dropped since the
  // last point kept: the outline never drifts further than the tolerance from where it
  // was, however many nearly straight points follow each other (dense arcs of corners).
  // The kept points are gathered in one sweep and written back once.
  std::vector<short> ok;
  std::vector<float> ox, oy;
  ok.reserve(std::size_t(n));
  ox.reserve(std::size_t(n));
  oy.reserve(std::size_t(n));
  for (int i = 1; i < (r.empty() ? n + 1 : r.front().first); ++i) {
    ok.push_back(kinds[i - 1]);
    ox.push_back(x[i - 1]);
    oy.push_back(y[i - 1]);
  }
  std::vector<int> kept, dropped, dropped_first;
  for (auto [f, e] : r) {
    kept.assign(1, f);
    if (e - f > 2) {
      dropped.clear();
      dropped_first.clear();
      int count = e - f + 1;  // points the contour holds now
      for (int k = f + 1; k <= e; ++k) {
        if (count - 1 <= 2) {
          kept.push_back(k);
          continue;
        }
        // Before the first following point comes the contour's end (the start's position);
        // behind the end comes the first following point still there.
        const int p = kept.size() > 1 ? kept.back() : e;
        const int q = k < e ? k + 1 : (kept.size() > 1 ? kept[1] : k);
        bool drop = q != k && kinds[k - 1] != 14 && kinds[p - 1] != 14 && kinds[q - 1] != 14;
        if (drop) {
          float L, ux, uy;
          vekto_(x[p - 1], y[p - 1], x[q - 1], y[q - 1], L, ux, uy);
          auto off = [&](int i) {
            return std::fabs((y[i - 1] - y[q - 1]) * ux - (x[i - 1] - x[q - 1]) * uy);
          };
          const float g = uy * (y[q - 1] - y[k - 1]) + ux * (x[q - 1] - x[k - 1]);
          drop = off(k) <= tol && tol < g && g < L;
          for (std::size_t j = 0; drop && j < dropped.size(); ++j) drop = off(dropped[j]) <= tol;
          // The closing point goes with the start, which then takes the place of the last
          // point kept: the start and what went before the first point kept must lie
          // near that line too.
          if (k == e) {
            drop = drop && off(f) <= tol;
            for (std::size_t j = 0; drop && j < dropped_first.size(); ++j)
              drop = off(dropped_first[j]) <= tol;
          }
        }
        if (drop) {
          dropped.push_back(k);
          if (kept.size() == 1) dropped_first.push_back(k);
          --count;
        } else {
          kept.push_back(k);
          dropped.clear();
        }
      }
      // A sliver thinner than the tolerance (a stroke shrunk to a few units) would go
      // flat and then fall to the small-contour removal, though its own area keeps it:
      // such a contour keeps all its points.
      // (The contour as written below: the start takes the last kept point's place.)
      float before = 0;
      int open = 0;
      contour_area_(x, y, f, e, before, open);
      if (open == 0 && before >= offset_settings.min_contour_area &&
          int(kept.size()) < e - f + 1) {
        double twice = 0;
        for (std::size_t i = 1; i < kept.size(); ++i) {
          const int a = kept[i], b = kept[i + 1 < kept.size() ? i + 1 : 1];
          twice += double(x[a - 1]) * y[b - 1] - double(x[b - 1]) * y[a - 1];
        }
        if (std::fabs(twice) / 2 < offset_settings.min_contour_area) {
          kept.clear();
          for (int k = f; k <= e; ++k) kept.push_back(k);
        }
      }
    } else {
      for (int k = f + 1; k <= e; ++k) kept.push_back(k);
    }
    const std::size_t at = ok.size();
    for (int i : kept) {
      ok.push_back(kinds[i - 1]);
      ox.push_back(x[i - 1]);
      oy.push_back(y[i - 1]);
    }
    // The start point takes the place of the end point (the closing point may be gone).
    ox[at] = ox.back();
    oy[at] = oy.back();
  }
  const int m = int(ok.size());
  std::copy(ok.begin(), ok.end(), kinds);
  std::copy(ox.begin(), ox.end(), x);
  std::copy(oy.begin(), oy.end(), y);
  n = m;
  // The contours' new ranges, for the better start points.
  int f = 1;
  while (f <= n && kinds[f - 1] != 12) ++f;
  while (f <= n) {
    int e = f + 1;
    while (e <= n && kinds[e - 1] != 12) ++e;
    if (e - 1 - f > 2) move_start_point_(f, e - 1, kinds, x, y);
    f = e;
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

void drop_hair_reversals_(short* kinds, float* x, float* y, int& n, const float& hair) {
  const float kHair = hair;
  std::vector<short> ok;
  std::vector<float> ox, oy;
  ok.reserve(std::size_t(n));
  ox.reserve(std::size_t(n));
  oy.reserve(std::size_t(n));
  int f = 0;
  while (f < n && kinds[f] != 12) {
    ok.push_back(kinds[f]);
    ox.push_back(x[f]);
    oy.push_back(y[f]);
    ++f;
  }
  while (f < n) {
    int e = f + 1;
    while (e < n && kinds[e] != 12) ++e;
    // Points f .. e - 1; the last repeats the first when the contour is closed.
    std::vector<int> keep;
    for (int i = f; i < e; ++i) keep.push_back(i);
    const bool closed = e - f > 3 && x[e - 1] == x[f] && y[e - 1] == y[f];
    // A point dropped changes only the tests of its neighbours: the walk goes on from the
    // point before it (the points before that passed and stay as they were).
    int from = 1;
    for (bool changed = closed; changed;) {
      changed = false;
      const int m = int(keep.size()) - 1;  // without the closing point
      for (int j = from; j < m && m > 4; ++j) {
        const int a = keep[std::size_t(j - 1)], p = keep[std::size_t(j)],
                  b = keep[std::size_t(j + 1)];
        const double ax = x[p] - x[a], ay = y[p] - y[a], bx = x[b] - x[p], by = y[b] - y[p];
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        const bool repeat = la < 0.5;
        const bool reversal =
            la > 0 && lb > 0 && std::min(la, lb) <= kHair && (ax * bx + ay * by) < -0.9 * la * lb;
        // A spur of no width, however long: the outline runs out and back on itself.
        const bool spur = la > 0 && x[a] == x[b] && y[a] == y[b];
        if (repeat || reversal || spur) {
          keep.erase(keep.begin() + j);
          from = std::max(1, j - 1);
          changed = true;
          break;
        }
      }
      if (!changed && m > 4) {
        // The same spur through the start point: the contour starts anew behind it.
        const int a = keep[std::size_t(m - 1)], p = keep[0], b = keep[1];
        if (x[a] == x[b] && y[a] == y[b] && (x[p] != x[a] || y[p] != y[a])) {
          keep.pop_back();
          keep.erase(keep.begin());
          kinds[keep.front()] = 12;
          kinds[keep.back()] = 13;
          from = 1;
          changed = true;
        }
      }
    }
    for (int i : keep) {
      ok.push_back(kinds[i]);
      ox.push_back(x[i]);
      oy.push_back(y[i]);
    }
    f = e;
  }
  n = int(ok.size());
  std::copy(ok.begin(), ok.end(), kinds);
  std::copy(ox.begin(), ox.end(), x);
  std::copy(oy.begin(), oy.end(), y);
}
