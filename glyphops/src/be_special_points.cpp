// BE outlines to QK special points.
#include "be_special_points.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "be_extrema.h"
#include "be_records.h"
#include "char_geometry.h"
#include "glyph_header.h"
#include "outline_toolbox.h"
#include "protocol_writer.h"

namespace {

// The same number means different things on the two sides: 14 is a control point in the outline
// arrays read here and a curve point in the QK arrays written, so a kind can't be read without
// knowing its array. 12 and 13 agree in both.
constexpr short kStart = 12, kCorner = 13, kControl = 14;
constexpr short kCurve = 14, kTangent = 15;

void message(int number) {
  int answer = 0;
  const int n = number, question = -2;
  corvex_protocol.protocol_message_({}, {}, "", n, question, &ProtocolWriter::write_page_header_,
                                    answer);
}

// Curve points of one section at the parameters of the rule.
using Params = std::vector<float>;

Params thirds(const float*, const float*) { return {0.33333334f, 0.6666667f}; }

// The number of points grows with the curve: length / 500, held between 2 and 9. A length of 150
// gives c = 0.133 and the parameters 1/3 and 2/3. A length of 1500 gives c = 0.0133 and 0.0133,
// 0.2567, 0.5, 0.7433 and 0.9867. A zero length makes c infinite and takes the first branch.
Params by_length(const float* x4, const float* y4) {
  float length = 0;
  const int one = 1;
  bezier_length_(x4, y4, one, length);
  float e = length / 500;
  if (e < 2) e = 2;
  if (e > 9) e = 9;
  const int count = static_cast<int>(round_half_away(e));
  float step = 1 / (e + 1);
  const float c = 20 / length;
  Params t;
  if (!(c < 0.1f)) {
    for (int j = 1; j <= count; ++j) t.push_back(static_cast<float>(j) * step);
  } else {
    step = (1 - 2 * c) / (e + 1);
    for (int j = 0; j <= count; ++j) t.push_back(c + static_cast<float>(j) * step);
    t.push_back(1 - c);
  }
  return t;
}

// Walks the contours of the area table until qk4poi_ gives a non-zero status. Anchors are written
// with a new kind, and the points of the rule take the place of the two controls of a curve
// section. The limit a is the largest bend in radians that still counts as smooth. Status 17 ends
// the whole conversion at once.
template <class Rule>
void special_points_core(const std::int16_t* area, const float& scale, const short* kinds,
                         const float* x, const float* y, short* qkKinds, float* qkX,
                         float* qkY, const int& capacity, int& count, int& status, float a,
                         Rule rule) {
  count = 0;
  status = 0;
  auto K = [&](int p) { return kinds[p - 1]; };
  auto add = [&](short kind, float px, float py) {
    append_scaled_point_(capacity, scale, kind, px, py, count, qkKinds, qkX, qkY, status);
    if (status == 17) --count;  // the count holds the points stored
    return status != 17;
  };
  for (int j = 1;; ++j) {
    int sense, level, first, last, st;
    qk4poi_(area, j, sense, level, first, last, st);
    if (st != 0) break;
    if (first < 1 || last < first) continue;
    auto angle = [&](int p) {
      float w = 0;
      if (p == first || p == last)
        bewink_(kinds, x, y, last, first, w);
      else
        bewink_(kinds, x, y, p, p, w);
      return w;
    };
    int i = first;
    while (i < last) {
      if (K(i + 1) == kControl && i + 3 <= last) {
        float w = 0;
        while (i < last && K(i + 1) == kControl && i + 3 <= last) {
          std::array<float, 4> sx{x[i - 1], x[i], x[i + 1], x[i + 2]};
          std::array<float, 4> sy{y[i - 1], y[i], y[i + 1], y[i + 2]};
          merge_coincident_controls_(i, sx[0], sy[0], sx[1], sy[1], sx[2], sy[2], sx[3], sy[3]);
          short kind = kStart;
          if (i != first) {
            w = angle(i);
            // A smooth anchor is a curve point if a control comes before it and a tangent point if
            // a straight line does; a bend above the limit makes it a corner.
            kind = w <= a ? (K(i - 1) == kControl ? kCurve : kTangent) : kCorner;
          }
          if (!add(kind, x[i - 1], y[i - 1])) return;
          const int one = 1;
          for (float t : rule(sx.data(), sy.data())) {
            float px = 0, py = 0;
            bezier_point_(sx.data(), sy.data(), one, t, px, py);
            if (!add(kCurve, px, py)) return;
          }
          i += 3;
        }
        if (i >= last) break;
        // A straight segment begins at the run's end anchor.
        w = angle(i);
        if (!add(w > a ? kCorner : kTangent, x[i - 1], y[i - 1])) return;
        ++i;
      } else {
        if (!add(i == first ? kStart : kCorner, x[i - 1], y[i - 1])) return;
        ++i;
      }
    }
    // The closing point.
    short kind = kCorner;
    // The seam can be smooth only with a curve on at least one side: curves on both give a curve
    // point, one gives a tangent point, and none, or a bend above the limit, leaves a corner.
    const bool after_first = first + 1 <= last && K(first + 1) == kControl;
    const bool before_last = last - 1 >= first && K(last - 1) == kControl;
    if ((after_first || before_last) && last > first && angle(last) <= a)
      kind = after_first && before_last ? kCurve : kTangent;
    if (!add(kind, x[last - 1], y[last - 1])) return;
  }
}

}  // namespace

void orient_contours_(std::int16_t* area, short* kinds, float* x, float* y) {
  for (int j = 1;; ++j) {
    int sense, level, first, last, st;
    qk4poi_(area, j, sense, level, first, last, st);
    if (st != 0) break;
    // Open contours have no sense of rotation to correct.
    if (last <= first || x[first - 1] != x[last - 1] || y[first - 1] != y[last - 1]) continue;
    // Even levels must have sense 1 and odd levels -1. The stored sense is negated along with the
    // points; it is the third of the contour's six entries after the two leading ones, so contour
    // 2 uses area[10].
    const int wanted = level % 2 == 0 ? 1 : -1;
    if (sense == wanted) continue;
    reverse_point_range_(first, last, kinds, x, y);
    area[2 + 6 * (j - 1) + 2] = static_cast<std::int16_t>(-sense);
  }
}

// A section with an inflection is cut in two there if a control lies further from the chord than
// the tolerance; otherwise both controls go and a straight line remains. Each cut adds three
// points first, so an array without room for them ends the work with status 1 and the earlier cuts
// kept.
void split_at_inflections_(int& n, short* kinds, float* x, float* y, const int& capacity,
                           const float& tolerance, int& status) {
  auto K = [&](int p) -> short& { return kinds[p - 1]; };
  auto off_chord = [&](int i, float& e1, float& e2) {
    float ux, uy;
    int outside;
    point_line_distance_(x[i], y[i], x[i - 1], y[i - 1], x[i + 2], y[i + 2], e1, ux, uy, outside);
    point_line_distance_(x[i + 1], y[i + 1], x[i - 1], y[i - 1], x[i + 2], y[i + 2], e2, ux, uy,
                         outside);
  };
  for (int i = 1; i <= n - 3; ++i) {
    if (K(i + 1) != kControl || K(i + 2) != kControl) continue;
    int found = 0;
    float t = 0;
    bezier_inflection_(x, y, i, found, t);
    if (!found) continue;
    float e1 = 0, e2 = 0;
    off_chord(i, e1, e2);
    if (std::fabs(e1) > tolerance || std::fabs(e2) > tolerance) {
      if (n + 3 > capacity) {
        status = 1;
        return;
      }
      // The tail is moved from its end backwards, or the copy would overwrite points not yet
      // moved. The old end anchor i + 3 lands on i + 6, which is why the four points below take
      // x[i + 5].
      for (int p = n; p >= i + 3; --p) {
        K(p + 3) = K(p);
        x[p + 2] = x[p - 1];
        y[p + 2] = y[p - 1];
      }
      float x4[4] = {x[i - 1], x[i], x[i + 1], x[i + 5]};
      float y4[4] = {y[i - 1], y[i], y[i + 1], y[i + 5]};
      float x5[5], y5[5];
      bezier_split_(x4, y4, t, x5, y5);
      static constexpr short kNew[5] = {kControl, kControl, kCorner, kControl, kControl};
      for (int q = 0; q < 5; ++q) {
        K(i + 1 + q) = kNew[q];
        x[i + q] = x5[q];
        y[i + q] = y5[q];
      }
      n += 3;
      bool marked = false;
      // Either half may now be flat enough to become a line. Both are marked before compacting,
      // since removing points of the first would shift the second.
      for (int half : {i, i + 3}) {
        float f1 = 0, f2 = 0;
        off_chord(half, f1, f2);
        if (std::fabs(f1) <= tolerance && std::fabs(f2) <= tolerance) {
          K(half + 1) = 0;
          K(half + 2) = 0;
          marked = true;
        }
      }
      if (marked) compact_points_(n, kinds, x, y);
    } else {
      K(i + 1) = 0;
      K(i + 2) = 0;
      compact_points_(n, kinds, x, y);
    }
  }
}

void special_points_(const std::int16_t* area, const float& scale, const short* kinds,
                     const float* x, const float* y, short* qkKinds, float* qkX, float* qkY,
                     const int& capacity, int& count, int& status) {
  special_points_core(area, scale, kinds, x, y, qkKinds, qkX, qkY, capacity, count, status,
                      10 * 0.01745329f, thirds);
}

void special_points_by_length_(const std::int16_t* area, const float& scale,
                               const short* kinds, const float* x, const float* y,
                               short* qkKinds, float* qkX, float* qkY, const int& capacity,
                               int& count, int& status) {
  special_points_core(area, scale, kinds, x, y, qkKinds, qkX, qkY, capacity, count, status,
                      0.17f, by_length);
}

// Prepares the outline in place before converting it: cuts at inflections, builds the area table,
// sets extrema contour by contour, corrects the senses and shifts x to start at 0. H[2] selects
// the base k of the header values and must be 1 to 4; the point count h(5) must fit the capacity.
// Either failure gives status 1 before the outline is changed.
void specbeqk_(float* H, std::int16_t* area, const int& areaCapacity, const float& scale,
               short* kinds, float* x, float* y, short* qkKinds, float* qkX, float* qkY,
               const int& capacity, int& status) {
  status = 0;
  const int k = static_cast<int>(H[2]);
  if (k < 1 || k > 4) {
    status = 1;
    return;
  }
  auto h = [&](int i) -> float& { return H[k + i - 1]; };  // h(i) is H(k + i)
  int n = static_cast<int>(h(5));
  if (n < 0 || n > capacity) {
    status = 1;
    return;
  }
  const float tolerance = 3.0f;
  split_at_inflections_(n, kinds, x, y, capacity, tolerance, status);
  fkhqk_(kinds, x, y, n, area, areaCapacity, status);
  if (status != 0) return;
  const int length = char_geometry::get_pair(area);
  const int contours = length > 2 ? (length - 2) / 6 : 0;
  for (int c = 1; c <= contours; ++c) {
    setbeextrema_(n, kinds, x, y, capacity, c, area, areaCapacity, tolerance, status);
    if (status != 0) {
      message(105);
      return;
    }
  }
  orient_contours_(area, kinds, x, y);
  float xmin = 0, xmax = 0;
  coord_extent_(kinds, x, n, xmin, xmax);
  // With a left extent of 30, each x drops by 30 and h(7) grows by 30; h(9) is then what remains
  // of h(6), so the three widths still add up to it.
  for (int i = 0; i < n; ++i) x[i] -= xmin;
  coord_extent_(kinds, x, n, h(10), h(11));
  coord_extent_(kinds, y, n, h(12), h(13));
  const float xmin0 = h(10), xmax0 = h(11);
  h(5) = static_cast<float>(n);
  h(7) = h(7) + xmin;
  h(8) = h(11) - h(10);
  h(9) = h(6) - h(7) - h(8);
  int m = 0;
  special_points_(area, scale, kinds, x, y, qkKinds, qkX, qkY, capacity, m, status);
  if (status == 17) {
    corvex_protocol.report_record_io_error_("          ", "  ", 0, 0, status);
    return;
  }
  auto listing = [&](int i) {
    const short ik = i <= n ? kinds[i - 1] : 0;
    const float ix = i <= n ? x[i - 1] : 0, iy = i <= n ? y[i - 1] : 0;
    std::printf(" %d %d %g %g %d %g %g\n", i, ik, ix, iy, qkKinds[i - 1], qkX[i - 1],
                qkY[i - 1]);
  };
  // The thirds rule replaces two controls by two curve points, so both counts must agree. If they
  // don't, the points are listed side by side, with zeros where the input has run out.
  if (m != n) {
    for (int i = 1; i <= m; ++i) listing(i);
    message(181);
    status = 181;
    return;
  }
  for (int i = 1; i <= m; ++i)
    if ((qkX[i - 1] != x[i - 1] || qkY[i - 1] != y[i - 1]) && kinds[i - 1] != kControl)
      listing(i);
  h(7) = round_half_away(scale * h(7));
  h(9) = round_half_away(scale * h(9));
  coord_extent_(qkKinds, qkX, m, h(10), h(11));
  coord_extent_(qkKinds, qkY, m, h(12), h(13));
  h(5) = static_cast<float>(m);
  h(8) = h(11) - h(10);
  if (round_half_away(scale * h(6)) != h(7) + h(8) + h(9)) {
    h(7) = h(10) + h(7) - scale * xmin0;
    h(9) = scale * xmax0 + h(9) - h(11);
    h(6) = h(7) + h(8) + h(9);
  }
}

void specbeqk2_(float* H, std::int16_t* area, const int& areaCapacity, float& scale,
                short* kinds, float* x, float* y, short* qkKinds, float* qkX, float* qkY,
                const int& capacity, int& status) {
  status = 0;
  scale = 1.0f;
  int m = 0;
  // The area table is read here for the input outline and rebuilt below for the output points, so
  // the conversion must come first. Status 17 returns before the table is touched.
  special_points_by_length_(area, scale, kinds, x, y, qkKinds, qkX, qkY, capacity, m, status);
  if (status == 17) return;
  fkhqk_(qkKinds, qkX, qkY, m, area, areaCapacity, status);
  if (status == 0) orient_contours_(area, qkKinds, qkX, qkY);
  H[7] = static_cast<float>(m);
}
