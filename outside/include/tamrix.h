// Tamrix: BE characters (cubic Bezier outlines held in a QKCharData: 13 corner anchor,
// 15 smooth anchor, 14 control point; two control points between anchors make a cubic,
// none a straight line) drawn through the shared screen transform or in the device
// context's own logical units.
#pragma once
#include <vector>

#include "afx_gdi.h"
#include "display_routine.h"
#include "qk_char_data.h"

class Tamrix : public virtual DisplayRoutine {
 public:
  Tamrix() = default;
  ~Tamrix() override = default;
  // Mode 0 filled (winding), 1 outlines; the caller's pen draws the outline.
  void DisplayBECharacter(CDC* dc, QKCharData* ch, int mode, COLORREF color);
  // A square at every anchor (start, corner or smooth colour) and a cross at every
  // control point (curve colour), markSize device pixels half-size.
  void ShowBeCharMarks(CDC* dc, QKCharData* ch, COLORREF start, COLORREF corner, COLORREF curve,
                       COLORREF tangent, int unused1, float unused2, long markSize, int unused3);
};

void Tamrix_DisplayCharacter(CDC* dc, QKCharData* ch, int mode, COLORREF color);

namespace tamrix {
// The flattened contours of a BE character in glyph units: points and a count a contour.
void Flatten(QKCharData* ch, std::vector<float>& xy, std::vector<int>& counts);
constexpr int kCubicSteps = 16;
}  // namespace tamrix
