// The call frame of the Mirvale glyph operations: locked views of the glyph's handles
// (limited to what the blocks hold) and the glyph's contour-header area.
#pragma once
#include <cstdint>
#include <vector>

#include "global_memory.h"
#include "heptal.h"
#include "qk_char_data.h"

namespace mirvale {

// A locked view of one handle as an array (see LockedArray).
template <class T>
using Locked = LockedArray<T>;

// Kinds, x and y (and the selection when asked) locked in this order and pointed at by
// pk, pfx, pfy (pbSelect); n is the glyph's point count limited to what every locked
// array holds.
class Points {
 public:
  Points(QKCharData* g, bool with_selection);
  short* k;
  float* x;
  float* y;
  int* s;
  int n;

 private:
  Locked<short> m_k;
  Locked<float> m_x;
  Locked<float> m_y;
  Locked<int> m_s;
};

// The glyph's contour-header area (length words, six words a contour) in a temporary
// buffer, as Jorrel_CopyContourHeader gives it. points() is the total of the contours'
// point counts.
class Area {
 public:
  explicit Area(QKCharData* g);
  std::int16_t* get() const { return m_p; }
  int contours() const;
  int points() const;
  // First and last point (counted from 0) of contour c.
  void range(int c, int& first, int& last) const;

 private:
  GetTempBuffer m_buffer;
  std::int16_t* m_p;
};

}  // namespace mirvale
