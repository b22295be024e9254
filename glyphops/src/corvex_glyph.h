// The call frame of the Corvex glyph operations: locked views of a glyph's handles and
// the walk over its contour headers.
#pragma once
#include <cstdint>

#include "global_memory.h"
#include "heptal.h"
#include "qk_char_data.h"

namespace corvex {

// A locked view of one handle as an array (see LockedArray).
template <class T>
using Locked = LockedArray<T>;

// The glyph's point count, limited to what the given arrays hold.
inline int points_held(const QKCharData* g, int room) {
  const int n = g->PointCount();
  return n < room ? n : room;
}

// Contour headers of a glyph (six words a contour, counted from 0). The number of
// contours comes from the glyph's contour count or from the area length; either is
// limited to the headers the handle holds.
class Contours {
 public:
  enum Source { kGlyphCount, kAreaLength };
  Contours(const QKCharData* g, Source source) : m_words(g->m_hContours) {
    int count = source == kGlyphCount ? g->m_nContours : (g->AreaLength() - 2) / 6;
    const int held = m_words.room() / 6;
    if (count > held) count = held;
    m_count = count > 0 ? count : 0;
  }
  int count() const { return m_count; }
  // Word w (0 .. 5) of contour k.
  std::int16_t word(int k, int w) const { return m_words[6 * k + w]; }
  int points(int k) const { return static_cast<std::uint16_t>(m_words[6 * k + 5]); }
  // First and last point of contour k (last = first - 1 for a contour without points);
  // false when there is no such contour.
  bool range(int k, int& first, int& last) const {
    if (k < 0 || k >= m_count) return false;
    int sum = 0;
    for (int j = 0; j < k; ++j) sum += points(j);
    first = sum;
    last = sum + points(k) - 1;
    return true;
  }
  // The contour whose points include the point, or -1.
  int of_point(int point) const {
    int sum = 0;
    for (int k = 0; k < m_count; ++k) {
      const int c = points(k);
      if (point >= sum && point < sum + c) return k;
      sum += c;
    }
    return -1;
  }

 private:
  Locked<std::int16_t> m_words;
  int m_count = 0;
};

// Scratch copy of the glyph's contour-header area (temporary buffer of the given number
// of words, at least the area's own length), filled by Jorrel_CopyContourHeader.
class AreaCopy {
 public:
  AreaCopy(QKCharData* g, int words);
  std::int16_t* get() const { return m_p; }
  int words() const { return m_words; }

 private:
  GetTempBuffer m_buffer;
  std::int16_t* m_p;
  int m_words;
};

}  // namespace corvex

namespace corvex {
// Total points of the contours of an area (counted from the point counts).
int area_points(const std::int16_t* area);
// Tangent data of every contour of the glyph's contour count into the work arrays pc ..
// pds of the GetTempForQK in force (points beyond n are not touched).
void curve_data_pass(const QKCharData* g, int n, const short* kinds, const float* x,
                     const float* y);
// Only the chord data (pc0, ps0, pds) of that pass: curve_tangents_ ends by filling them
// over the whole contour, so they come out the same at every point before a contour's
// last point, for a fraction of the work.
void chord_data_pass(const QKCharData* g, int n, const short* kinds, const float* x,
                     const float* y);
}  // namespace corvex

namespace corvex {
// Total points of the glyph's contour headers (area length), for the check against the
// arrays before a routine walks them.
int area_points_of(const QKCharData* g);
}  // namespace corvex
