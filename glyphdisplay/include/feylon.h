// Feylon: QK glyphs drawn on a device context, filled (winding rule), as outlines, or
// contour by contour by nesting level, and the display form of the QK curve (spline
// tangents with inflection correction, every span drawn as a biarc).
//
// Two builds share the curve mathematics:
//  - members of Feylon place glyph units on the screen through the DisplayRoutine
//    transform (the polyline buffer holds floats);
//  - the Feylon_* C entries draw in the device context's own logical units under the
//    caller's mapping mode (the buffer holds ints, truncated when appended).
// Every call selects its own pen and brush and restores the device context's previous
// pen, brush, fill mode and raster operation. The memory library's current-glyph
// pointers (pk, pfx, pfy, pbSelect, pCharHeader) are left at the last glyph drawn.
#pragma once
#include <vector>

#include "afx_gdi.h"
#include "display_routine.h"
#include "qk_char_data.h"

// 0 filled (winding), 1 outlines, 2 filled by nesting level (whole character only).
using DisplayMode = int;
constexpr DisplayMode kDisplayFilled = 0;
constexpr DisplayMode kDisplayOutline = 1;
constexpr DisplayMode kDisplayNesting = 2;

class Feylon : public virtual DisplayRoutine {
 public:
  Feylon() = default;
  Feylon(const Feylon&) = default;
  Feylon& operator=(const Feylon&) = default;

  void DisplayQKCharacter(CDC* dc, QKCharData* ch, DisplayMode mode, COLORREF fill);
  void DisplayQKContour(CDC* dc, QKCharData* ch, int contour, DisplayMode mode, COLORREF fill, COLORREF pen);
  // The contours that hold a selected point; in mode 1 with wholeOnly 0 only the
  // sections around the selected points of a contour that is not wholly selected.
  void DisplayQKSelContour(CDC* dc, QKCharData* ch, DisplayMode mode, COLORREF color, int wholeOnly);

  // Point marks: a flag at a start point, a long tick at a corner, a short tick at a
  // curve point and a V at a tangent point, beside the outline on the contour's side.
  void ShowQKCharMarks(CDC* dc, QKCharData* ch, COLORREF start, COLORREF corner, COLORREF curve, COLORREF tangent,
                       int unused, float size);
  void ShowQKContourMarks(CDC* dc, QKCharData* ch, int contour, COLORREF start, COLORREF corner, COLORREF curve,
                          COLORREF tangent, int unused, float size);
  // One mark at (x, y): d the direction at the point, o the outgoing direction.
  void lgemak(float x, float y, short kind, float dirX, float dirY, float outX, float outY, int side, CDC* dc,
              float size);

  // Length and direction from P1 to P2; a length below 0.1 gives 0 and (1, 0).
  void vektoc(float* x1, float* y1, float* x2, float* y2, float* length, float* cosine, float* sine);

 private:
  void CreateXYContourCoord(QKCharData* ch, int from, int to, int contourStart, int contourEnd,
                            DisplayParameter* dp);
  int GetSectionIndex(QKCharData* ch, int* first, int* last, int point);
};

void Feylon_DisplayCharacter(CDC* dc, QKCharData* ch, int mode, COLORREF fill);
void Feylon_DisplayCharacterROP(CDC* dc, QKCharData* ch, int mode, COLORREF color);
void Feylon_DisplayContour(CDC* dc, QKCharData* ch, int contour, int mode, COLORREF fill, COLORREF pen);
void Feylon_DisplaySelContour(CDC* dc, QKCharData* ch, int mode, COLORREF color);
void Feylon_DisplayOrgQKChar(CDC* dc, QKCharData* ch, int mode, COLORREF color, int cellWidth);
void Feylon_DisplayOrgQKCharSelectContourOnly(CDC* dc, QKCharData* ch, int mode, COLORREF color);
void Feylon_CreateXYContourCoord(QKCharData* ch, int from, int to, int contourStart, int contourEnd,
                                 DisplayParameter* dp);
void Feylon_InitDisplayParameter(DisplayParameter* dp);
void Feylon_FreeDisplayParameter(DisplayParameter* dp);
void Feylon_ShowQKCharMarks(CDC* dc, QKCharData* ch, COLORREF start, COLORREF corner, COLORREF curve,
                            COLORREF tangent, int unused, float size);
void Feylon_ShowQKContourMarks(CDC* dc, QKCharData* ch, int contour, COLORREF start, COLORREF corner,
                               COLORREF curve, COLORREF tangent, int unused, float size);
void Feylon_lgemak(float x, float y, short kind, float dirX, float dirY, float outX, float outY, int side, CDC* dc,
                   float size);
void Feylon_vektoc(float* x1, float* y1, float* x2, float* y2, float* length, float* cosine, float* sine);

// Marks of single points (logical units of the DC). The selection and improver marks
// are drawn in the not-xor mix: drawing one twice removes it. Each square is 8 device
// pixels wide.
void Feylon_DrawSelectedPoint(CDC* dc, QKCharData* ch, int point, COLORREF c);
// A run of points of one contour; from > to wraps over the contour's closing point.
void Feylon_DrawSelectedPoints(CDC* dc, QKCharData* ch, int from, int to, COLORREF c);
void Feylon_DrawPointsSelected(CDC* dc, QKCharData* ch, COLORREF c);
// The selected points of one contour, its closing point left out.
void Feylon_DrawSelectedContour(CDC* dc, QKCharData* ch, int contour, COLORREF c);
void Feylon_DrawSelectedChar(CDC* dc, QKCharData* ch, COLORREF c);
// Squares at the positions of the two float arrays, in the DC's current mix.
void Feylon_DisplayOverlapPoints(CDC* dc, QKCharData* unused, HGLOBAL hx, HGLOBAL hy, int count, COLORREF c);
// One mark: shape 0 an ellipse, 1 a rectangle, of half-size r; filled with c or with
// the DC's current brush.
void Feylon_ImproverMarks(CDC* dc, float x, float y, int shape, int filled, int r, COLORREF c);

namespace feylon {
int IsContourStart(QKCharData* ch, int number);
// The tangents and chords of the whole contour [a, b] left in the work arrays, as the
// point marks read them (the glyph's arrays must be current: pk, pfx, pfy).
void wankko(int a, int b);
// One contour's start (0-based point index) and point count from the contour headers.
struct ContourSpan {
  int start, count, sense, level, color;
};
// The contours of a glyph in order (start positions summed from the counts); contours
// that would run past the glyph's point arrays are left out.
std::vector<ContourSpan> ReadContours(QKCharData* ch);
}  // namespace feylon
