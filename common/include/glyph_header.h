// Exchange forms of a glyph's header and contour headers, the extent routine and the
// edit guards that every change of a glyph is made inside.
#pragma once
#include <cmath>
#include <cstdint>

#include "qk_char_data.h"

// h0 .. h16 := header values truncated toward zero; the cell edges follow from the
// bearings and extents.
void Jorrel_UpdateCharHeader(QKCharData* glyph, const float header[17]);
// The header as 17 floats with fresh extents of the points.
void Jorrel_CopyCharHeader(QKCharData* glyph, float header[17]);
// Loads a contour-header area (length words, then six words a contour) into the glyph.
void Jorrel_UpdateContourHeader(QKCharData* glyph, const std::int16_t* area);
// Copies the glyph's contour-header area out.
void Jorrel_CopyContourHeader(QKCharData* glyph, std::int16_t* area);

// Extent of the coordinates of n points, points with negative kinds skipped. Starts at
// 0 when the first point's kind is negative (so such extents include 0).
void coord_extent_(const short* kinds, const float* coords, int& n, float& min, float& max);

// Rounds half away from zero, in double precision.
// Values beyond the range of an integer (far outside any glyph) stay as they are.
inline float round_half_away(float v) {
  const double d = v;
  return static_cast<float>(d >= 0 ? std::floor(d + 0.5) : -std::floor(-d + 0.5));
}

// Edit guard: built before a change of the glyph; its destructor rounds the
// coordinates (unless the rounding flag was cleared), recomputes extents, the widths
// and the contour count.
class QKUpdateClass {
 public:
  explicit QKUpdateClass(QKCharData* glyph) : m_round(1), m_glyph(glyph) {}
  QKUpdateClass(const QKUpdateClass&) = delete;
  QKUpdateClass& operator=(const QKUpdateClass&) = delete;
  virtual ~QKUpdateClass();

  int m_round;  // 1: round the coordinates at the end

 protected:
  QKCharData* m_glyph;
};

// Edit guard that also grows the point arrays (twice the point count, or the count
// plus n after ExpandSize) and shrinks them back to the point count at the end.
class QKExpandUpdate : public QKUpdateClass {
 public:
  explicit QKExpandUpdate(QKCharData* glyph);
  ~QKExpandUpdate() override;
  void ExpandSize(int n);
  int Room() const { return m_room; }

 private:
  void ResizeArrays(int points);
  int m_room;
};
