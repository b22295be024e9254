// The BE point coding: point kinds and coordinates of a glyph packed into signed 16-bit
// words, and the contour entries of the record.
#include <cmath>
#include <cstdint>

#include "be_internal.h"
#include "be_records.h"
#include "glyph_header.h"

namespace {

using be_internal::round_whole;

// Length or 1-based word position v as its two words (low runs from 1 to 2048).
void put_pair(std::int16_t* words, long long v) {
  const long long high = (v - 1) / 2048;
  words[0] = static_cast<std::int16_t>(high);
  words[1] = static_cast<std::int16_t>(v - 2048 * high);
}

long long get_pair(const std::int16_t* words) {
  return 2048LL * words[0] + words[1];
}

// Magnitude of a point word: at least 1 (the sign carries the kind) and at most 32767.
int magnitude(double v) {
  const double r = round_whole(v) + 1;
  if (!(r >= 1)) return 1;  // also catches NaN
  if (r > 32767) return 32767;
  return static_cast<int>(r);
}

void encode(std::int16_t* point_area, int point_capacity, float* h, std::int16_t* contour_area,
            int contour_capacity, const short* kinds, const float* x, const float* y,
            int capacity, int& status) {
  // 1. Number of points.
  const float h7 = h[7];
  if (!(h7 >= 0) || h7 > static_cast<float>(capacity)) {
    status = 17;
    return;
  }
  int p = static_cast<int>(h7);
  double s = 1;

  // 2. Extents over the points whose kind is not negative.
  float xmin, xmax, ymin, ymax;
  coord_extent_(kinds, x, p, xmin, xmax);
  coord_extent_(kinds, y, p, ymin, ymax);
  h[12] = 0;
  h[13] = static_cast<float>(round_whole(static_cast<double>(xmax) - xmin));
  h[14] = static_cast<float>(round_whole(ymin));
  h[15] = static_cast<float>(round_whole(ymax));

  // 3. Coordinate scale.
  double m = 32767;
  for (int i = 8; i <= 15; ++i) m = std::fmax(m, std::fabs(static_cast<double>(h[i])));
  m = std::fmax(m, static_cast<double>(h[13]) - h[12] + 1);
  m = std::fmax(m, static_cast<double>(h[15]) - h[14] + 1);
  if (!std::isfinite(m)) m = 32767;
  if (m > 32767) {
    s = std::trunc(m / 32767) + 1;
    for (int i = 8; i <= 15; ++i) h[i] = static_cast<float>(round_whole(h[i] / s));
  }
  h[16] = static_cast<float>(s);

  // The contour area must describe at least its own length words.
  if (contour_capacity < 2) {
    status = 17;
    return;
  }
  long long l1 = get_pair(contour_area);
  if (l1 < 2) {  // an area never filled: take it as the empty area
    contour_area[0] = 0;
    contour_area[1] = 2;
    l1 = 2;
  }
  if (l1 > contour_capacity) {
    status = 17;
    return;
  }
  int n = static_cast<int>((l1 - 2) / 6);

  // 4., 5. Lengths.
  const long long l2 = 2 + 2LL * p;
  const long long total = 17 + l1 + l2;
  put_pair(contour_area, l1);  // unchanged, normalised to the reader's form
  std::int16_t total_pair[2];
  put_pair(total_pair, total);
  h[0] = total_pair[0];
  h[1] = total_pair[1];
  if (l2 > point_capacity) {
    status = 17;
    return;
  }
  put_pair(point_area, l2);

  // 6. Point words.
  const double ys = h[14];
  for (int k = 1; k <= p; ++k) {
    const short kind = kinds[k - 1];
    int mx = magnitude((static_cast<double>(x[k - 1]) - xmin) / s);
    int my = magnitude(static_cast<double>(y[k - 1]) / s - ys);
    bool negx = false, negy = false;
    switch (kind) {
      case 12: negx = true; break;
      case 13: negx = negy = true; break;
      // Every smooth anchor keeps its kind, whatever point comes before it: the reader
      // takes a positive X with a negative Y as a smooth anchor in any position.
      case 15: negy = true; break;
      default: break;  // 14, and anything else, as a control point
    }
    point_area[2 * k] = static_cast<std::int16_t>(negx ? -mx : mx);
    point_area[2 * k + 1] = static_cast<std::int16_t>(negy ? -my : my);
  }

  // 7. Contour entries.
  int c = 0;
  int first = 3;
  for (int k = 1; k <= p; ++k) {
    if (k < p && kinds[k] != 12) continue;
    const int xpos = 2 * k + 1;
    int points = (xpos - first) / 2 + 1;
    ++c;
    if (c > n || points > 32767) {  // more contours than the area holds, or a count too long
      status = 17;
      return;
    }
    put_contour_entry_(n, c, first, points, contour_area, contour_capacity, status);
    if (status != 0) return;
    first = xpos + 2;
  }
  // Entries the points do not fill describe no points, so that the record reads back
  // exactly the points written.
  for (int e = c + 1; e <= n; ++e) {
    put_contour_entry_(n, e, first, 0, contour_area, contour_capacity, status);
    if (status != 0) return;
  }

  // 8. A point count beyond one word: minus the number of contours.
  if (h[7] > 32767) h[7] = static_cast<float>(-n);
}

void decode(std::int16_t* point_area, int point_capacity, float* h, std::int16_t* contour_area,
            int contour_capacity, short* kinds, float* x, float* y, int capacity, int& status) {
  // 1., 2. Scale and the stored extents.
  double s = std::trunc(static_cast<double>(h[16]));
  if (!(s >= 1)) s = 1;  // a record without a scale holds whole units
  const double xs = std::trunc(static_cast<double>(h[12]));
  const double ys = std::trunc(static_cast<double>(h[14]));
  for (int i = 8; i <= 15; ++i) h[i] = static_cast<float>(h[i] * s);

  // 3. Number of points from the contour entries.
  if (contour_capacity < 2 || point_capacity < 2) {
    status = 3;
    return;
  }
  const long long l1 = get_pair(contour_area);
  if (l1 > contour_capacity) {
    status = 3;
    return;
  }
  const long long n = l1 >= 8 ? (l1 - 2) / 6 : 0;
  long long p = 0;
  for (long long c = 1; c <= n; ++c) {
    const int count = contour_area[6 * c + 1];
    if (count < 0) {
      status = 3;
      return;
    }
    p += count;
  }
  if (p > capacity) {
    status = 17;
    return;
  }
  const long long l2 = get_pair(point_area);
  if (l2 > point_capacity || 2 + 2 * p > l2) {
    status = 3;
    return;
  }

  // 4. Points.
  h[7] = static_cast<float>(p);
  for (long long k = 1; k <= p; ++k) {
    const int xw = point_area[2 * k];
    const int yw = point_area[2 * k + 1];
    short kind = 14;
    if (xw < 0 && yw > 0)
      kind = 12;
    else if (xw < 0 && yw < 0)
      kind = 13;
    else if (xw > 0 && yw < 0)
      kind = 15;
    kinds[k - 1] = kind;
    x[k - 1] = static_cast<float>((std::abs(xw) - 1 - xs) * s);
    y[k - 1] = static_cast<float>((std::abs(yw) - 1 + ys) * s);
  }

  // 5. Coordinates are whole units in memory.
  h[16] = 1;
}

}  // namespace

void put_contour_entry_(const int& n, const int& c, const int& first_position, const int& points,
                        std::int16_t* contour_area, const int& contour_capacity, int& status) {
  if ((contour_capacity - 2) / 6 < n || contour_capacity < 2) {
    status = 17;
    return;
  }
  status = 0;
  if (n <= 0) {
    contour_area[0] = 0;
    contour_area[1] = 2;
    return;
  }
  if (c < 1 || c > n) return;  // no such entry in the area
  std::int16_t* entry = contour_area + 6 * c - 4;  // position 6c - 3
  put_pair(entry, first_position);
  entry[4] = 0;
  entry[5] = static_cast<std::int16_t>(points);
}

void rwbbe_pack_(const char* command, std::int16_t* point_area, const int& point_capacity,
                 float* header, std::int16_t* contour_area, const int& contour_capacity,
                 short* kinds, float* x, float* y, const int& capacity, int& status,
                 int command_length) {
  status = 0;
  if (be_internal::encodes(command, command_length))
    encode(point_area, point_capacity, header, contour_area, contour_capacity, kinds, x, y,
           capacity, status);
  else
    decode(point_area, point_capacity, header, contour_area, contour_capacity, kinds, x, y,
           capacity, status);
}

void be_corners_after_lines_(short* kinds, int n) {
  for (int i = 0; kinds != nullptr && i < n; ++i)
    if (kinds[i] == 15 && (i == 0 || kinds[i - 1] != 14)) kinds[i] = 13;
}
