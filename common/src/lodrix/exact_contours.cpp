#include "exact_contours.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "char_geometry.h"
#include "glyph_header.h"

namespace {

constexpr short kCurve = 14;

double round_away(double v) { return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5); }

// Number of samples along a length, held within the room of the exact list (more could
// never be appended; far-off points of negative kind would otherwise loop for ever).
int sample_count(double length, double step, int capacity) {
  const double k = round_away(length / step);
  if (!(k > 0)) return 0;
  return k > capacity ? capacity : static_cast<int>(k);
}

// Appends one point at the end of the exact list (status 1 when full).
bool append(float px, float py, short kind, short* ek, float* ex, float* ey, int& count,
            int capacity, int& status) {
  const int at = count, one = 1;
  open_point_gap_(at, one, count, capacity, &px, &py, &kind, ex, ey, ek, status);
  return status == 0;
}

// Points at the fractions 1/k .. (k-1)/k of the chord from point i to point i + 1.
bool sample_straight(int i, const float* x, const float* y, float length, float step,
                     short kind, short* ek, float* ex, float* ey, int& count, int capacity,
                     int& appended, int& status) {
  const int k = sample_count(length, step, capacity);
  for (int j = 1; j < k; ++j) {
    const double f = static_cast<double>(j) / k;
    const float px = static_cast<float>(x[i - 1] + f * (static_cast<double>(x[i]) - x[i - 1]));
    const float py = static_cast<float>(y[i - 1] + f * (static_cast<double>(y[i]) - y[i - 1]));
    if (!append(px, py, kind, ek, ex, ey, count, capacity, status)) return false;
    ++appended;
  }
  return true;
}

// Where a contour's outline can reach: the box of its points, each segment next to a
// curve point widened by its chord length (a biarc section stays within the chord's
// length of its chord: it turns less than 90 degrees at either end).
struct Range {
  int first = 0, last = 0;
  bool closed = false, involved = false;
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool meets(const Range& o) const {
    return o.x1 >= x0 && x1 >= o.x0 && o.y1 >= y0 && y1 >= o.y0;
  }
};

Range reach_of(const short* kinds, const float* x, const float* y, int first, int last) {
  Range r;
  r.first = first;
  r.last = last;
  r.closed = x[first - 1] == x[last - 1] && y[first - 1] == y[last - 1];
  r.x0 = r.x1 = x[first - 1];
  r.y0 = r.y1 = y[first - 1];
  for (int i = first; i <= last; ++i) {
    float w = 0;
    if (i < last && (kinds[i - 1] == kCurve || kinds[i] == kCurve))
      w = std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]) + 1;
    const int j = i < last ? i + 1 : i;
    r.x0 = std::min({r.x0, x[i - 1] - w, x[j - 1] - w});
    r.x1 = std::max({r.x1, x[i - 1] + w, x[j - 1] + w});
    r.y0 = std::min({r.y0, y[i - 1] - w, y[j - 1] - w});
    r.y1 = std::max({r.y1, y[i - 1] + w, y[j - 1] + w});
  }
  return r;
}

}  // namespace

float wrap_angle_(const float& angle) {
  float a = angle;
  while (a > 3.14159f) a -= 6.28318f;
  while (a < -3.14159f) a += 6.28318f;
  return a;
}

void open_point_gap_(const int& at, const int& m, int& count, const int& capacity,
                     const float* new_x, const float* new_y, const short* new_kinds,
                     float* list_x, float* list_y, short* list_kinds, int& status) {
  if (!(count + m < capacity) || m < 0 || at < 0 || at > count) {
    status = 1;
    return;
  }
  status = 0;
  for (int i = count - 1; i >= at; --i) {
    list_x[i + m] = list_x[i];
    list_y[i + m] = list_y[i];
    list_kinds[i + m] = list_kinds[i];
  }
  for (int j = 0; j < m; ++j) {
    list_x[at + j] = new_x[j];
    list_y[at + j] = new_y[j];
    list_kinds[at + j] = new_kinds[j];
  }
  count += m;
}

void sample_biarc_section_(const int& a, const int& b, const int& first, const int& last,
                           const float* x, const float* y, const float* tx, const float* ty,
                           const float* cx, const float* cy, const float* cl, float* exact_x,
                           float* exact_y, short* exact_kinds, const short& sample_kind,
                           const float& step, int& running_count, int& exact_count,
                           const int& capacity, int& status) {
  (void)last;
  status = 0;
  running_count = 0;
  for (int i = a; i <= b - 1; ++i) {
    const short k0 = i == first ? static_cast<short>(12) : sample_kind;
    if (!append(x[i - 1], y[i - 1], k0, exact_kinds, exact_x, exact_y, exact_count, capacity,
                status))
      return;
    ++running_count;
    float s0 = 0, s1 = 0, c0 = 0, c1 = 0;
    int bend = 0;
    tangent_side_test_(cx[i - 1], cy[i - 1], tx[i - 1], ty[i - 1], tx[i], ty[i], s0, s1, c0, c1,
                       bend);
    const float length = cl[i - 1];
    double r0 = 0, r1 = 0;
    if (bend != 0) {
      const double ratio = (1.0 - c1) / (1.0 - c0);
      const double denom = ratio * s0 + s1;
      r1 = denom != 0 ? length / denom : 0;
      r0 = ratio * r1;
      if (!std::isfinite(r0) || !std::isfinite(r1)) r0 = r1 = 0;
    }
    if (bend == 0 || r0 == 0 || r1 == 0) {
      if (!sample_straight(i, x, y, length, step, sample_kind, exact_kinds, exact_x, exact_y,
                           exact_count, capacity, running_count, status))
        return;
      continue;
    }
    const double alpha0 = std::atan2(static_cast<double>(s0), static_cast<double>(c0));
    const double alpha1 = std::atan2(static_cast<double>(s1), static_cast<double>(c1));
    const double arc0 = alpha0 * r0, arc1 = alpha1 * r1, total = arc0 + arc1;
    if (bend < 0) {
      r0 = -r0;
      r1 = -r1;
    }
    const double c0x = x[i - 1] + r0 * -ty[i - 1], c0y = y[i - 1] + r0 * tx[i - 1];
    const double c1x = x[i] + r1 * -ty[i], c1y = y[i] + r1 * tx[i];
    const double phi0 = std::atan2(static_cast<double>(ty[i - 1]), static_cast<double>(tx[i - 1]));
    const double phic = std::atan2(static_cast<double>(cy[i - 1]), static_cast<double>(cx[i - 1]));
    const int samples = sample_count(total, step, capacity);
    for (int k = 1; k <= samples; ++k) {
      const double d = k * static_cast<double>(step);
      double cxp, cyp, r;
      float phi;
      if (d <= arc0) {
        phi = static_cast<float>(phi0 + bend * (d / arc0) * alpha0);
        cxp = c0x, cyp = c0y, r = r0;
      } else if (d < total) {
        phi = static_cast<float>(phic + bend * ((d - arc0) / arc1) * alpha1);
        cxp = c1x, cyp = c1y, r = r1;
      } else {
        break;
      }
      const double w = wrap_angle_(phi);
      const float px = static_cast<float>(cxp + r * std::sin(w));
      const float py = static_cast<float>(cyp - r * std::cos(w));
      if (!append(px, py, sample_kind, exact_kinds, exact_x, exact_y, exact_count, capacity,
                  status))
        return;
      ++running_count;
    }
  }
}

void exact_contour_points_(short* kinds, const float* x, const float* y, float* tx, float* ty,
                           float* g, float* cx, float* cy, float* cl, const int& first,
                           const int& last, short* exact_kinds, float* exact_x, float* exact_y,
                           int& exact_count, const int& capacity, const float& step,
                           const short& sample_kind, int& status) {
  status = 0;
  if (last <= first) {
    if (last == first)
      append(x[first - 1], y[first - 1], kinds[first - 1], exact_kinds, exact_x, exact_y,
             exact_count, capacity, status);
    return;
  }
  int i = first + 1;
  for (;;) {
    bool sampled = false;
    if (kinds[i - 1] == kCurve) {
      int s = i - 1;
      while (i < last && kinds[i - 1] == kCurve) ++i;
      if (i == s + 1) {
        kinds[i - 1] = 13;  // a lone curve point at the end: a straight segment
      } else {
        curve_section_tangents_(s, i, first, last, kinds, x, y, tx, ty, g, cx, cy, cl);
        int appended = 0;
        sample_biarc_section_(s, i, first, last, x, y, tx, ty, cx, cy, cl, exact_x, exact_y,
                              exact_kinds, sample_kind, step, appended, exact_count, capacity,
                              status);
        if (status != 0) return;
        sampled = true;
      }
    }
    if (!sampled) {
      const short k0 = i - 1 == first ? kinds[first - 1] : sample_kind;
      if (!append(x[i - 2], y[i - 2], k0, exact_kinds, exact_x, exact_y, exact_count, capacity,
                  status))
        return;
      if (step > 0) {
        float length = 0, ux = 0, uy = 0;
        vekto_(x[i - 2], y[i - 2], x[i - 1], y[i - 1], length, ux, uy);
        const int k = sample_count(length, step, capacity);
        for (int j = 1; j <= k; ++j) {
          if (!(j * static_cast<double>(step) < length)) continue;
          const double f = static_cast<double>(j) / k;
          const float px =
              static_cast<float>(x[i - 2] + f * (static_cast<double>(x[i - 1]) - x[i - 2]));
          const float py =
              static_cast<float>(y[i - 2] + f * (static_cast<double>(y[i - 1]) - y[i - 2]));
          if (!append(px, py, sample_kind, exact_kinds, exact_x, exact_y, exact_count, capacity,
                      status))
            return;
        }
      }
    }
    ++i;
    if (i > last) {
      append(x[last - 1], y[last - 1], sample_kind, exact_kinds, exact_x, exact_y, exact_count,
             capacity, status);
      return;
    }
  }
}

void fkhqk_exact_(const short* kinds, const float* x, const float* y, const int& n,
                  std::int16_t* area, const int& area_capacity, int& status) {
  char_geometry::contour_headers(kinds, x, y, n, area, area_capacity, 20, false, 0, status);
}

void contour_levels_exact_(const float* x, const float* y, const int& s0, std::int16_t* area,
                           const int& contours) {
  char_geometry::contour_levels(x, y, s0, area, contours, 20);
}

void fkhqkgenau_(const short* kinds, const float* x, const float* y, const int& n,
                 std::int16_t* area, const int& area_capacity, int& status) {
  fkhqk_(kinds, x, y, n, area, area_capacity, status);
  if (status != 0 || n <= 1) return;
  const int contours = (char_geometry::get_pair(area) - 2) / 6;
  if (contours <= 0) return;
  const long long exact_capacity_ll = 100LL * n;
  if (exact_capacity_ll > 0x7fffffff) return;
  const int exact_capacity = static_cast<int>(exact_capacity_ll);
  const int exact_area_length = 6 * contours + 12;
  const std::size_t work = static_cast<std::size_t>(n) + 10;

  std::unique_ptr<short[]> wk, ek;
  std::unique_ptr<float[]> wxy, tang, exy;
  std::unique_ptr<std::int16_t[]> earea;
  try {
    wk = std::make_unique_for_overwrite<short[]>(work);
    wxy = std::make_unique_for_overwrite<float[]>(2 * work);
    tang = std::make_unique<float[]>(6 * work);
    ek = std::make_unique_for_overwrite<short[]>(static_cast<std::size_t>(exact_capacity));
    exy = std::make_unique_for_overwrite<float[]>(2 * static_cast<std::size_t>(exact_capacity));
    earea = std::make_unique<std::int16_t[]>(static_cast<std::size_t>(exact_area_length));
  } catch (const std::bad_alloc&) {
    return;  // the glyph keeps fkhqk_'s levels
  }
  short* k = wk.get();
  float* wx = wxy.get();
  float* wy = wx + work;
  std::copy(kinds, kinds + n, k);
  std::copy(x, x + n, wx);
  std::copy(y, y + n, wy);
  float* tx = tang.get();
  float* ty = tx + work;
  float* g = ty + work;
  float* cx = g + work;
  float* cy = cx + work;
  float* cl = cy + work;
  float* ex = exy.get();
  float* ey = ex + exact_capacity;

  int np = n;
  float xmin, xmax, ymin, ymax;
  coord_extent_(kinds, x, np, xmin, xmax);
  coord_extent_(kinds, y, np, ymin, ymax);
  const float size = std::max(xmax - xmin, ymax - ymin);
  if (size < 10) return;
  const float step = size / 100;

  // qk4poi_ counts points from the first contour on; points before the first start point
  // (which belong to no contour) shift every contour by their number.
  const int offset = (char_geometry::get_pair(area + 2) - 1) / 2 - 1;
  std::vector<Range> ranges(static_cast<std::size_t>(contours));
  for (int j = 1; j <= contours; ++j) {
    int sense = 0, level = 0, first = 0, last = 0;
    qk4poi_(area, j, sense, level, first, last, status);
    if (status != 0) return;
    first += offset;
    last += offset;
    if (first < 1 || last > n || last < first) {
      status = 1;
      return;
    }
    ranges[j - 1] = reach_of(kinds, x, y, first, last);
  }
  // Only contours whose reach meets that of another closed contour can be nested; the
  // others keep level 0 whatever their curves do, and go into the exact list as their
  // bare points (so that the exact list keeps one contour for each contour).
  bool any = false;
  for (int a = 0; a < contours; ++a)
    for (int b = a + 1; b < contours; ++b)
      if (ranges[a].closed && ranges[b].closed && ranges[a].meets(ranges[b]))
        ranges[a].involved = ranges[b].involved = any = true;
  if (!any) return;

  int count = 0;
  const short sample_kind = 13;
  for (int j = 0; j < contours; ++j) {
    const int first = ranges[j].first, last = ranges[j].last;
    if (!ranges[j].involved) {
      for (int i = first; i <= last; ++i) {
        if (!append(wx[i - 1], wy[i - 1], i == first ? kinds[first - 1] : sample_kind, ek.get(),
                    ex, ey, count, exact_capacity, status))
          return;
      }
      continue;
    }
    curve_tangents_(first, last, k, wx, wy, tx, ty, g, cx, cy, cl);
    exact_contour_points_(k, wx, wy, tx, ty, g, cx, cy, cl, first, last, ek.get(), ex, ey,
                          count, exact_capacity, step, sample_kind, status);
    if (status != 0) return;
  }
  int exact_status = 0;
  fkhqk_exact_(ek.get(), ex, ey, count, earea.get(), exact_area_length, exact_status);
  if (exact_status != 0) return;
  const int exact_contours = (char_geometry::get_pair(earea.get()) - 2) / 6;
  for (int c = 0; c < std::min(contours, exact_contours); ++c) {
    std::int16_t& level = area[2 + 6 * c + 3];
    const std::int16_t exact_level = earea[2 + 6 * c + 3];
    if (level != exact_level) level = exact_level;
  }
}
