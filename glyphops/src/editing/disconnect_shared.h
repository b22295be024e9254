// What the two disconnecters share: the call frame of their exports (edit guard, work
// arrays, locked points, the contours read from the headers, the engine tolerances) and
// the hand-over of a finished outline to the glyph.
#pragma once
#include <cstdint>
#include <vector>

#include "corvex_glyph.h"
#include "glyph_header.h"
#include "heptal.h"
#include "offset_settings.h"
#include "qk_char_data.h"

namespace disconnect_shared {

// Sets the section tolerances of the outline engine's parameter block for one call
// (words 9, 13, 14 and 16 at the engine's defaults) and puts the block back at the end,
// so that a disconnection neither depends on nor disturbs what a contouring run left.
class EngineTolerances {
 public:
  EngineTolerances();
  ~EngineTolerances();
  EngineTolerances(const EngineTolerances&) = delete;
  EngineTolerances& operator=(const EngineTolerances&) = delete;

 private:
  OffsetSettings m_saved;
};

// The frame of one export call: opens the expanding edit guard with room for the point
// count plus 100 (the capacity), copies the contour headers, sizes the tangent work
// arrays to 2 x capacity + 1000, locks the points (the current-glyph pointers point at
// them) and reads every contour's first and last point and sense word. readable() is
// false when the arrays are smaller than the capacity or a contour header does not
// describe the points as they lie (not from point 1, gaps, past the point count).
class Frame {
 public:
  explicit Frame(QKCharData* glyph);
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  bool readable() const { return m_readable; }
  int points() const { return m_n; }
  int capacity() const { return m_capacity; }
  int contours() const { return static_cast<int>(m_last.size()); }
  // Contour j counted from 0: its first and last point numbers and sense word.
  int first(int j) const { return m_first[j]; }
  int last(int j) const { return m_last[j]; }
  int sense(int j) const { return m_sense[j]; }
  short* kinds() const { return m_k.get(); }
  float* x() const { return m_x.get(); }
  float* y() const { return m_y.get(); }

  // The tangent data of the glyph's contours into the work arrays.
  void tangents() const;
  // Builds the contour headers of the new outline (an area of `header_words`) and, only
  // when that succeeds, puts the outline into the glyph. Returns 0, fkhqk_'s status, or
  // too_long when the outline has more points than a glyph holds.
  int finish(const short* ok, const float* ox, const float* oy, int count, int header_words,
             int too_long);

 private:
  int expand();
  int grow_temp();
  void read();

  QKCharData* m_glyph;
  int m_n;
  QKExpandUpdate m_guard;
  int m_capacity;
  corvex::AreaCopy m_area;
  GetTempForQK m_temp;
  int m_temp_room;
  corvex::Locked<float> m_x, m_y;
  corvex::Locked<short> m_k;
  EngineTolerances m_tolerances;
  bool m_readable = false;
  std::vector<int> m_first, m_last, m_sense;
};

}  // namespace disconnect_shared
