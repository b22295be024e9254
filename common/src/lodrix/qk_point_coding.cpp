#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "char_geometry.h"
#include "qk_records.h"

using char_geometry::get_pair;
using char_geometry::put_pair;
using qk_records::Coding;

namespace {

// Working copy of the x coordinates of a write (the caller's array stays as it is).
std::vector<float> g_x;

double round_away(double v) { return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5); }

// A rounded value as a point word (magnitudes beyond 16 bits are held at the limit).
int word_value(double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(round_away(v), -32767.0, 32767.0));
}

bool write_command(const char* command, int length) {
  return qk_records::command_is(command, length, {"WRITE", "NEW", "APP", "write", "new", "app"});
}

void write_points(Coding coding, std::int16_t* words, int word_capacity, float* h,
                  std::int16_t* area, int area_capacity, const short* kinds, const float* x,
                  const float* y, int point_capacity, int& status) {
  const int k = static_cast<int>(h[2]);
  if (k < 1 || k > 3) {
    status = 3;
    return;
  }
  const int b = static_cast<int>(h[k + 2]);
  const int n = static_cast<int>(h[k + 4]);
  if (n < 0 || n > point_capacity) {
    status = 17;
    return;
  }
  // Shift so that xmin is 0 (on the copy).
  // Metrics h(k+5) .. h(k+12): total width, left side bearing, width, right side
  // bearing, xmin, xmax, ymin, ymax.
  const float xmin = h[k + 9];
  g_x.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    float v = x[i] - xmin;
    if (coding == Coding::kQK && v < 0) v = 0;
    g_x[i] = v;
  }
  h[k + 10] = h[k + 10] - xmin;
  h[k + 9] = 0;
  // Scale: every stored value within 16 bits.
  double m = 32767;
  for (int j = k + 5; j <= k + 12; ++j) m = std::max(m, std::fabs(static_cast<double>(h[j])));
  m = std::max(m, static_cast<double>(h[k + 10]) - h[k + 9] + 1);
  m = std::max(m, static_cast<double>(h[k + 12]) - h[k + 11] + 1);
  const int s = m > 32767 ? static_cast<int>(m / 32767) + 1 : 1;
  for (int j = k + 5; j <= k + 12; ++j)
    h[j] = static_cast<float>(round_away(static_cast<double>(h[j]) / s));
  h[k + 13] = static_cast<float>(s);
  int contour_length = 2;
  if (coding == Coding::kSB) {
    if (area_capacity < 2) {
      status = 17;
      return;
    }
    put_pair(area, 2);
  } else {
    int np = n;
    fkhqk_(kinds, g_x.data(), y, np, area, area_capacity, status);
    if (status != 0) return;
    if (coding == Coding::kQK) h[k + 4] = static_cast<float>(n);
    contour_length = get_pair(area);
    // Every point in a contour: points before the first start point would make a record
    // whose point count and contours disagree, which reads back as another glyph.
    long long held = 0;
    for (int c = 0; c < (contour_length - 2) / 6; ++c) held += static_cast<std::uint16_t>(area[2 + 6 * c + 5]);
    if (coding == Coding::kQK && contour_length > 2 && held != n) {
      status = 17;
      return;
    }
  }
  if (2 * n + 2 > word_capacity) {
    status = 17;
    return;
  }
  put_pair(words, 2 * n + 2);
  const int length = contour_length + (2 * n + 2) + b + k + 2;
  const int high = (length - 1) / 2048;
  h[0] = static_cast<float>(high);
  h[1] = static_cast<float>(length - 2048 * high);
  const double ys = h[k + 11];  // stored ymin
  for (int i = 0; i < n; ++i) {
    int X, Y;
    const short kind = kinds[i];
    if (coding == Coding::kRO && kind < 0) {
      X = 0;
      Y = word_value(y[i]);
    } else {
      X = word_value(static_cast<double>(g_x[i]) / s + 1);
      Y = word_value(static_cast<double>(y[i]) / s + 1 - ys);
      if (coding == Coding::kQK) {
        X = std::max(X, 1);
        Y = std::max(Y, 1);
      }
      if (kind == 12 || kind == 13) X = -X;
      if (kind == 13 || kind == 15) Y = -Y;
    }
    words[2 + 2 * i] = static_cast<std::int16_t>(X);
    words[3 + 2 * i] = static_cast<std::int16_t>(Y);
  }
  if (coding != Coding::kSB && h[k + 4] > 32767)
    h[k + 4] = static_cast<float>(-((contour_length - 2) / 6));
}

// Points whose kinds are all in the signs of their words (every coding but RO): kind
// 14, 15 (y negative), 12 (x negative) or 13 (both), the coordinates the words' sizes less
// one, y from the stored ymin, both times the scale. The areas never overlap.
void decode_points(const std::int16_t* __restrict words, int n, int s, int ys,
                   short* __restrict kinds, float* __restrict x, float* __restrict y) {
  // The kind from the signs: 14, 15 with y negative, 12 with x negative, 13 with both
  // (a word shifted right by 15 is -1 when negative, else 0), so that the loop has no
  // table look-up and goes several points a step.
  int i = 0;
#if defined(__SSE2__)
  if (s == 1) {
    // Unscaled (as nearly every font is stored): eight points a step. A size less one is
    // the word less one, or for a negative word its complement (-32768 gives 32767), in
    // 16 bits; x and y (plus the stored ymin) then exact in the floats as in the single
    // loop.
    const __m128i one = _mm_set1_epi16(1), fourteen = _mm_set1_epi16(14);
    const __m128i y_min = _mm_set1_epi32(ys);
    const auto widen_lo = [](__m128i v) { return _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16); };
    const auto widen_hi = [](__m128i v) { return _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16); };
    for (; i + 8 <= n; i += 8) {
      const __m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 2 * i));
      const __m128i w1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 2 * i + 8));
      // The Xs and the Ys of the eight points apart (each word widened with its sign).
      const __m128i X = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(w0, 16), 16),
                                        _mm_srai_epi32(_mm_slli_epi32(w1, 16), 16));
      const __m128i Y = _mm_packs_epi32(_mm_srai_epi32(w0, 16), _mm_srai_epi32(w1, 16));
      const __m128i sx = _mm_srai_epi16(X, 15), sy = _mm_srai_epi16(Y, 15);
      const __m128i k = _mm_sub_epi16(_mm_add_epi16(fourteen, _mm_add_epi16(sx, sx)), sy);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(kinds + i), k);
      const __m128i ax = _mm_sub_epi16(_mm_xor_si128(X, sx), _mm_add_epi16(sx, one));
      const __m128i ay = _mm_sub_epi16(_mm_xor_si128(Y, sy), _mm_add_epi16(sy, one));
      _mm_storeu_ps(x + i, _mm_cvtepi32_ps(widen_lo(ax)));
      _mm_storeu_ps(x + i + 4, _mm_cvtepi32_ps(widen_hi(ax)));
      _mm_storeu_ps(y + i, _mm_cvtepi32_ps(_mm_add_epi32(widen_lo(ay), y_min)));
      _mm_storeu_ps(y + i + 4, _mm_cvtepi32_ps(_mm_add_epi32(widen_hi(ay), y_min)));
    }
  }
#endif
  for (; i < n; ++i) {
    const int X = words[2 * i], Y = words[2 * i + 1];
    kinds[i] = static_cast<short>(14 + 2 * (X >> 15) - (Y >> 15));
    x[i] = static_cast<float>((std::abs(X) - 1) * s);
    y[i] = static_cast<float>((std::abs(Y) - 1 + ys) * s);
  }
}

void read_points(Coding coding, const std::int16_t* words, int word_capacity, float* h,
                 const std::int16_t* area, int area_capacity, short* kinds, float* x, float* y,
                 int point_capacity, int& status) {
  const int k = static_cast<int>(h[2]);
  if (k < 1 || k > 3) {
    status = 3;
    return;
  }
  int s = static_cast<int>(h[k + 13]);
  if (s < 1) s = 1;  // a damaged scale word: read the points unscaled
  const int ys = static_cast<int>(h[k + 11]);  // stored ymin, before scaling
  for (int j = k + 5; j <= k + 12; ++j) h[j] = h[j] * static_cast<float>(s);
  long long n = 0;
  if (coding == Coding::kSB) {
    n = static_cast<int>(h[k + 4]);
    if (n < 0) n += 65536;  // a count above 32767 comes back negative from its word
  } else {
    const int length = get_pair(area);
    if (length < 2 || length > area_capacity) {
      status = 3;
      return;
    }
    const int contours = (length - 2) / 6;
    for (int c = 0; c < contours; ++c) n += static_cast<std::uint16_t>(area[2 + 6 * c + 5]);
  }
  if (n > point_capacity) {
    status = 17;
    return;
  }
  const int point_length = word_capacity >= 2 ? get_pair(words) : 0;
  if (2 * n + 2 > point_length || point_length > word_capacity) {
    status = 3;  // the point area does not hold the points the entry claims
    return;
  }
  h[k + 4] = static_cast<float>(n);
  if (coding != Coding::kRO) {
    decode_points(words + 2, static_cast<int>(n), s, ys, kinds, x, y);
    if (coding == Coding::kQK) h[k + 13] = 1;
    return;
  }
  for (int i = 0; i < n; ++i) {
    const int X = words[2 + 2 * i], Y = words[3 + 2 * i];
    if (coding == Coding::kRO && X == 0) {
      kinds[i] = -1;
      x[i] = 0;
      y[i] = static_cast<float>(Y);
      continue;
    }
    short kind = 14;
    if (X < 0 && Y < 0)
      kind = 13;
    else if (X < 0)
      kind = 12;
    else if (Y < 0)
      kind = 15;
    kinds[i] = kind;
    x[i] = static_cast<float>((std::abs(X) - 1) * s);
    y[i] = static_cast<float>((std::abs(Y) - 1 + ys) * s);
  }
  if (coding == Coding::kQK) h[k + 13] = 1;
}

}  // namespace

namespace qk_records {

bool command_is(const char* command, int length, std::initializer_list<const char*> names) {
  int n = 0;
  while (n < length && command[n] != '\0') ++n;
  while (n > 0 && command[n - 1] == ' ') --n;
  for (const char* name : names) {
    int i = 0;
    while (i < n && name[i] == command[i]) ++i;
    if (i == n && name[n] == '\0') return true;
  }
  return false;
}

void code_points(Coding coding, bool write, std::int16_t* point_words, int point_word_capacity,
                 float* header, std::int16_t* contour_area, int contour_capacity, short* kinds,
                 float* x, float* y, int point_capacity, int& status) {
  status = 0;
  if (write)
    write_points(coding, point_words, point_word_capacity, header, contour_area,
                 contour_capacity, kinds, x, y, point_capacity, status);
  else
    read_points(coding, point_words, point_word_capacity, header, contour_area,
                contour_capacity, kinds, x, y, point_capacity, status);
}

}  // namespace qk_records

void code_points_qk_(const char* command, std::int16_t* point_words,
                     const int& point_word_capacity, float* header, std::int16_t* contour_area,
                     const int& contour_capacity, short* kinds, float* x, float* y,
                     const int& point_capacity, int& status, int command_length) {
  qk_records::code_points(Coding::kQK, write_command(command, command_length), point_words,
                          point_word_capacity, header, contour_area, contour_capacity, kinds, x,
                          y, point_capacity, status);
}

void code_points_ro_(const char* command, std::int16_t* point_words,
                     const int& point_word_capacity, float* header, std::int16_t* contour_area,
                     const int& contour_capacity, short* kinds, float* x, float* y,
                     const int& point_capacity, int& status, int command_length) {
  qk_records::code_points(Coding::kRO, write_command(command, command_length), point_words,
                          point_word_capacity, header, contour_area, contour_capacity, kinds, x,
                          y, point_capacity, status);
}

void code_points_sb_(const char* command, std::int16_t* point_words,
                     const int& point_word_capacity, float* header, std::int16_t* contour_area,
                     const int& contour_capacity, short* kinds, float* x, float* y,
                     const int& point_capacity, int& status, int command_length) {
  qk_records::code_points(Coding::kSB, write_command(command, command_length), point_words,
                          point_word_capacity, header, contour_area, contour_capacity, kinds, x,
                          y, point_capacity, status);
}
