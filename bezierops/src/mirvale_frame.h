// The call frame of the Mirvale glyph operations: locked views of the glyph's handles
// (limited to what the blocks hold) and the glyph's contour-header area.
#pragma once
#include <cstdint>
#include <vector>

#include "global_memory.h"
#include "heptal.h"
#include "qk_char_data.h"

namespace mirvale {

// A locked view of one handle, unlocked when the view ends; room() is the number of
// elements the block holds.
template <class T>
class Locked {
 public:
  explicit Locked(HGLOBAL handle)
      : m_view(handle, 1),
        m_p(static_cast<T*>(m_view.Lock())),
        m_room(handle && m_p ? static_cast<int>(GlobalSize(handle) / sizeof(T)) : 0) {}
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  T* get() const { return m_p; }
  int room() const { return m_room; }
  T& operator[](int i) const { return m_p[i]; }

 private:
  HandleClass m_view;
  T* m_p;
  int m_room;
};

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
