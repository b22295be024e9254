// BE characters of a QB run: extreme points, senses of rotation by nesting level, the
// shift to x 0, the header, and the QK points that the analysis reads.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "be_extrema.h"
#include "char_geometry.h"
#include "engine_be_characters.h"
#include "engine_commands.h"
#include "engine_messages.h"
#include "engine_runs.h"
#include "engine_state.h"
#include "glyph_header.h"
#include "outline_toolbox.h"

void BECharacterBuffers::Fit(int points) {
  const std::size_t n = static_cast<std::size_t>(std::max(points, 0));
  kinds.assign(n, 0);
  x.assign(n, 0.0f);
  y.assign(n, 0.0f);
  point_capacity = points;
}

int convert_be_to_qk_points_(const std::int16_t* area, const float& scale, const short* kinds, const float* x,
                             const float* y, short* qk_kinds, float* qk_x, float* qk_y, const int& capacity,
                             int& qk_count, int& status) {
  qk_count = 0;
  status = 0;
  const long length = 2048L * area[0] + area[1];
  const int contours = length >= 2 ? static_cast<int>((length - 2) / 6) : 0;
  int first = 0;
  for (int c = 0; c < contours; ++c) {
    const int count = static_cast<std::uint16_t>(area[2 + 6 * c + 5]);
    const int last = first + count - 1;
    for (int i = first; i <= last; ++i) {
      if (qk_count >= capacity) {
        status = 17;
        return 0;
      }
      short k = kinds[i];
      float px = x[i], py = y[i];
      if (k == 14) {
        // The section a0 c1 c2 a3 around this control point.
        const bool second = i - 1 >= first && kinds[i - 1] == 14;
        const int a0 = second ? i - 2 : i - 1;
        const int a3 = a0 + 3;
        if (a0 < first || a3 > last || kinds[a0] == 14 || kinds[a0 + 1] != 14 || kinds[a0 + 2] != 14 ||
            kinds[a3] == 14) {
          status = 19;
          return 0;
        }
        const double t = second ? 2.0 / 3.0 : 1.0 / 3.0, u = 1.0 - t;
        const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        px = static_cast<float>(b0 * x[a0] + b1 * x[a0 + 1] + b2 * x[a0 + 2] + b3 * x[a3]);
        py = static_cast<float>(b0 * y[a0] + b1 * y[a0 + 1] + b2 * y[a0 + 2] + b3 * y[a3]);
      } else if (k == 15) {
        // A smooth anchor between two Bezier sections lies inside a curve run, as the
        // joints of a QK curve do: the analysis then finds the curve's extrema on it (the
        // extreme points inserted above are such anchors). Beside a straight section it
        // stays a tangent point.
        const int before = i > first ? i - 1 : last - 1, after = i < last ? i + 1 : first + 1;
        if (before >= first && after <= last && kinds[before] == 14 && kinds[after] == 14) k = 14;
      } else if (k != 12 && k != 13) {
        k = 13;
      }
      qk_kinds[qk_count] = k;
      qk_x[qk_count] = px * scale;
      qk_y[qk_count] = py * scale;
      ++qk_count;
    }
    first = last + 1;
  }
  return 0;
}

namespace {

int round_int(double v) { return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

void point_line(int i, const BECharacterBuffers& be, const short* k, const float* x, const float* y) {
  const std::size_t u = static_cast<std::size_t>(i);
  std::printf(" %d %d %g %g %d %g %g\n", i + 1, be.kinds[u], be.x[u], be.y[u], k[i], x[i], y[i]);
}

}  // namespace

void prepare_be_character(float* h, std::int16_t* area, int area_capacity, float q, BECharacterBuffers& be,
                          short* qk_kinds, float* qk_x, float* qk_y, int qk_capacity, int& qk_count, int& status,
                          BEToQKConversion convert) {
  status = 0;
  qk_count = 0;
  const int b = static_cast<int>(h[2]);
  float* v = h + b + 4;  // point count, total width, lsb, width, rsb, xmin, xmax, ymin, ymax
  int n = std::clamp(static_cast<int>(v[0]), 0, be.point_capacity);
  const long length = 2048L * area[0] + area[1];
  const int contours = length >= 2 && length <= area_capacity ? static_cast<int>((length - 2) / 6) : 0;
  short* kinds = be.kinds.data();
  float* x = be.x.data();
  float* y = be.y.data();
  // Extreme points.
  if (engine().params.iex == 0) {
    for (int c = 1; c <= contours; ++c) {
      int st = 0;
      setbeextrema_(n, kinds, x, y, be.point_capacity, c, area, area_capacity, 3.0f, st);
      if (st != 0) {
        v[0] = static_cast<float>(n);
        engine_message_(105, -2);
        status = 105;
        return;
      }
    }
    v[0] = static_cast<float>(n);
  }
  // Senses of rotation: outer contours (even levels) -1, holes +1.
  for (int c = 1; c <= contours; ++c) {
    int sense = 0, level = 0, first = 0, last = 0, st = 0;
    qk4poi_(area, c, sense, level, first, last, st);
    if (st != 0) break;
    const int f = (level % 2 != 0) ? -1 : 1;
    if (f * sense != -1 && first >= 1 && last <= n && first < last) {
      reverse_point_range_(first, last, kinds, x, y);
      area[2 + 6 * (c - 1) + 2] = static_cast<std::int16_t>(-sense);
    }
  }
  // Shift to x 0 and the header from the BE points.
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  coord_extent_(kinds, x, n, xmin, xmax);
  const float shift = xmin;
  for (int i = 0; i < n; ++i) x[i] -= shift;
  coord_extent_(kinds, x, n, xmin, xmax);
  coord_extent_(kinds, y, n, ymin, ymax);
  v[2] += shift;
  v[3] = xmax - xmin;
  v[4] = v[1] - v[2] - v[3];
  v[5] = xmin, v[6] = xmax, v[7] = ymin, v[8] = ymax;
  const float be_xmin = xmin, be_xmax = xmax;
  // The QK points.
  int st = 0;
  convert(area, q, kinds, x, y, qk_kinds, qk_x, qk_y, qk_capacity, qk_count, st);
  if (st == 17) {
    const TypefaceSlot& s = engine().slots[0];
    engine().protocol.report_record_io_error_(s.name, s.extension, static_cast<int>(h[3]), 0, 17);
    status = 17;
    return;
  }
  if (st != 0) {
    engine_message_(181, -2);
    status = 181;
    return;
  }
  if (qk_count != n) {
    for (int i = 0; i < std::max(n, qk_count) && i < std::min(n, qk_count); ++i) point_line(i, be, qk_kinds, qk_x, qk_y);
    std::fflush(stdout);
    engine_message_(181, -2);
    status = 181;
    return;
  }
  for (int i = 0; i < n; ++i)
    if (kinds[i] != 14 && (qk_x[i] != x[i] * q || qk_y[i] != y[i] * q)) point_line(i, be, qk_kinds, qk_x, qk_y);
  float lsb = static_cast<float>(round_int(v[2] * q));
  float rsb = static_cast<float>(round_int(v[4] * q));
  coord_extent_(qk_kinds, qk_x, qk_count, xmin, xmax);
  coord_extent_(qk_kinds, qk_y, qk_count, ymin, ymax);
  v[0] = static_cast<float>(qk_count);
  v[3] = xmax - xmin;
  v[5] = xmin, v[6] = xmax, v[7] = ymin, v[8] = ymax;
  if (static_cast<float>(round_int(v[1] * q)) != lsb + v[3] + rsb) {
    lsb = xmin + lsb - q * be_xmin;
    rsb = q * be_xmax + rsb - xmax;
  }
  v[2] = lsb;
  v[4] = rsb;
  v[1] = lsb + v[3] + rsb;
}
