// Tamrix: BE characters (cubic Bezier outlines held in a QKCharData: 12 start point,
// 13 corner anchor, 15 smooth anchor, 14 control point; two control points between
// anchors make a cubic, none a straight line) drawn through the shared screen transform
// or in the device context's own logical units.
//
// Everything is drawn with the context's raster operation in force and covers the same
// pixels every time, so a drawing repeated under R2_NOTXORPEN erases itself. Filled
// mode (0) fills the inside of the closed contours by the winding rule and strokes them
// with the pen; outline mode (1) strokes them only. Point marks are centred on their
// points and sized in device pixels:
//   start point    a triangle          corner anchor  a square
//   control point  a diamond           smooth anchor  a circle
//   point under the pen                a filled square, two pixels larger
// The closing point of a contour (a repeat of its first) gets no mark of its own.
#pragma once
#include <vector>

#include "afx_gdi.h"
#include "display_routine.h"
#include "qk_char_data.h"

class Tamrix : public virtual DisplayRoutine {
 public:
  Tamrix() = default;
  ~Tamrix() override = default;

  // The whole character; mode 0 filled with the colour (the caller's pen strokes), 1
  // outlines in the caller's pen.
  void DisplayBECharacter(CDC* dc, QKCharData* ch, int mode, COLORREF color);
  // One contour: mode 0 filled with the fill colour and stroked in the outline colour,
  // 1 stroked in the outline colour. A contour the character does not have draws nothing.
  void DisplayBEContour(CDC* dc, QKCharData* ch, int contour, int mode, COLORREF fill, COLORREF outline);
  // The contours holding a selected point, in the mode and the colour (pen and brush).
  void DisplayBESelContour(CDC* dc, QKCharData* ch, int mode, COLORREF color, int unused);

  // The marks of every point (start, corner, control and smooth colour). The mark size
  // is the "MarkSize" setting: 0 small, 1 medium, 2 large (3, 4 and 5 device pixels
  // half-size); a larger value is the half-size in device pixels itself. With
  // hideControlPoints set the control points get no mark.
  void ShowBeCharMarks(CDC* dc, QKCharData* ch, COLORREF start, COLORREF corner, COLORREF curve,
                       COLORREF tangent, int unused1, float unused2, long markSize, int hideControlPoints);
  // The same for one contour.
  void ShowBeContourMarks(CDC* dc, QKCharData* ch, int contour, COLORREF start, COLORREF corner, COLORREF curve,
                          COLORREF tangent, int unused1, float unused2, long markSize, int unused3,
                          int hideControlPoints);

  // The mark of one point at glyph (x, y) in the context's pen (and brush for the
  // filled ones), at the size of the last marks shown (small until then).
  void DrawBEStartDigitizerMark(CDC* dc, float x, float y);
  void DrawBECorner(CDC* dc, float x, float y);
  void DrawBECurve(CDC* dc, float x, float y);
  void DrawBETangent(CDC* dc, float x, float y);
  void DrawCurSelPoint(CDC* dc, float x, float y);
  // One cubic section (anchor, control, control, anchor) in the context's pen; another
  // count of points draws them as a polyline.
  void DrawBezierCurve(CDC* dc, float* x, float* y, int n);

  // Half-size in device pixels of the marks drawn by the single-point calls.
  long m_nMarkHalf = 3;
};

// In the context's logical units, one glyph unit a logical unit.
void Tamrix_DisplayCharacter(CDC* dc, QKCharData* ch, int mode, COLORREF color);
// The marks of every point; their half-size is n x scale device pixels on a screen and
// n x scale / 20 mm on paper.
void Tamrix_ShowBeCharMarks(CDC* dc, QKCharData* ch, COLORREF start, COLORREF corner, COLORREF curve,
                            COLORREF tangent, int n, float scale, int hideControlPoints);
// The character of a font-window cell, in black, in the mode (0 filled, 1 outline),
// moved sideways so that its extent is centred in a cell of cellWidth glyph units and
// then by xShift.
void Tamrix_DisplayOrgBeChar(CDC* dc, QKCharData* ch, int mode, float xShift, int cellWidth);

namespace tamrix {
// The flattened contours of a BE character in glyph units: points and a count a contour.
void Flatten(QKCharData* ch, std::vector<float>& xy, std::vector<int>& counts);
// The same for one contour (empty when the character has no such contour).
void FlattenContour(QKCharData* ch, int contour, std::vector<float>& xy, std::vector<int>& counts);
constexpr int kCubicSteps = 16;
// The half-size in device pixels of a mark of the "MarkSize" setting.
long MarkHalfSize(long markSize);
}  // namespace tamrix
