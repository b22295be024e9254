// The screen transform shared by the display classes of a character editor, its clip
// rectangle, the drawing primitives and point marks drawn through it, and the polyline
// buffer of the QK display.
//
// Glyph units (the coordinates of a QKCharData) become screen units, the logical units
// of the editor's device context (0.1 mm a unit, y up), by
//   screen = (glyph + origin) * drawing zoom / 1000 - scroll,
// clamped to -32768..32767. Lines are clipped against the clip rectangle before they
// are drawn. The device context is only used through the CDC interface.
#pragma once
#include "afx_gdi.h"
#include "afx_types.h"
#include "global_memory.h"
#include "qk_char_data.h"

// The clip rectangle in screen coordinates (y up: top above bottom).
class CClipRegion {
 public:
  CClipRegion() = default;
  explicit CClipRegion(const CRect& r) : m_right(r.right), m_left(r.left), m_top(r.top), m_bottom(r.bottom) {}

  // 1 when left <= x < right and bottom < y <= top.
  int PtInRect(const CPoint& p) const;
  // Cuts the line to the rectangle in place; 1 when some of it is visible, 0 when none.
  // The boundary counts as outside, so a clipped end lies on the boundary.
  int ClipLine(CPoint& p1, CPoint& p2) const;
  // 1 when the rectangle (top above bottom) overlaps the clip rectangle.
  int IsRectOnRect(const CRect& r) const;

  long m_right = 0;
  long m_left = 0;
  long m_top = 0;
  long m_bottom = 0;

 private:
  int ClipRegion(const long point[2]) const;
  void Intersect(long out[2], const long from[2], const long to[2], short edge) const;
};

// The eight values of one transform set, in their stored order.
struct DisplayParams {
  int originX = 0;    // added to a glyph x before scaling (glyph units)
  int originY = 0;    // added to a glyph y before scaling
  int zoom = 0;       // requested scale in thousandths (1000: one glyph unit a screen unit)
  int minZoom = 0;    // lower limit of the zoom, kept by the owning view
  int maxZoom = 0;    // upper limit (-1 until the view has computed it)
  int drawZoom = 0;   // scale in force in thousandths, used by every conversion
  int scrollX = 0;    // subtracted after scaling (screen units)
  int scrollY = 0;
};

// The polyline buffer of one drawing call of the QK display: seven 32-bit words.
struct DisplayParameter {
  HGLOBAL hPoints;    // pairs of floats (x, y), one pair a point
  HGLOBAL hCounts;    // 81920 bytes: one int a contour, the points of its polyline
  int nCapacity;      // points the point buffer holds
  int nContours;      // contours appended (0 at initialisation)
  int nPoints;        // points appended so far
  float xFactor;      // applied to every appended x
  float yFactor;      // applied to every appended y
};

class DisplayRoutine {
 public:
  // Clears the live set and the clip region.
  DisplayRoutine();
  virtual ~DisplayRoutine() = default;

  // --- transform (Part of every display class) ---
  int xPos(float x) const;  // floating-point conversion
  int yPos(float y) const;
  int PosX(long n) const;   // inverse without the scroll: n * 1000 / zoom - originX
  int PosY(long n) const;   // n * 1000 / zoom + originY
  float LogX(int sx) const; // inverse with the scroll, whole-number division
  float LogY(int sy) const;
  // Glyph units covered by n device pixels of the context.
  float GetScreenPixelToLog(CDC* dc, int n) const;
  static int CheckLimit(int v);
  void SaveParams() { m_saved = m_live; }
  void RestoreParams() { m_live = m_saved; }

  // --- drawing primitives ---
  void DrawClipLine(CDC* dc, long x1, long y1, long x2, long y2);
  void DrawClipLine(CDC* dc, float x1, float y1, float x2, float y2);
  void DrawClipRect(CDC* dc, const CRect& r);
  void DrawClipRect(CDC* dc, float x1, float y1, float x2, float y2);
  void RectangleLine(CDC* dc, CRect r);
  void DrawClipEllipse(CDC* dc, CRect r);
  void DrawClipEllipse(CDC* dc, float x1, float y1, float x2, float y2);
  void DrawClipPolyline(CDC* dc, POINT* points, int n);
  void DrawClipAngleArc(CDC* dc, float x, float y, int unused);
  void DrawCross(CDC* dc, float x, float y);

  // --- metric displays ---
  void DisplayBaseLine(CDC* dc, COLORREF color, CRect r);
  void DisplayXMinMax(CDC* dc, QKCharData* glyph, COLORREF color, CRect r);
  void DisplayYMinMax(CDC* dc, QKCharData* glyph, COLORREF color, CRect r);
  void DisplayGrids(CDC* dc, QKCharData* glyph, COLORREF color, CRect r, int step);
  void HorzGuideLines(CDC* dc, HGLOBAL positions, int n, COLORREF color, CRect r);
  void HorzGuideLines(CDC* dc, float unused, HGLOBAL positions, int n, COLORREF color, CRect r);
  void VertGuideLines(CDC* dc, HGLOBAL positions, int n, COLORREF color, CRect r, int relative,
                      QKCharData* glyph);
  void VertGuideLines(CDC* dc, float angle, HGLOBAL positions, int n, COLORREF color, CRect r,
                      int relative, QKCharData* glyph);
  void DisplayLRSBLine(CDC* dc, QKCharData* glyph, COLORREF color, float unused, long* range);
  void DisplayLRSBLine(CDC* dc, float angle, QKCharData* glyph, COLORREF color, float unused,
                       long* range);
  void DisplayLSBRSB(CDC* dc, QKCharData* glyph, COLORREF color, float factor);
  void DisplayFrame(CDC* dc, QKCharData* glyph, COLORREF color, long descent, long* body, float factor);
  void DisplayFrame15000(CDC* dc, QKCharData* glyph, COLORREF color, long descent);

  // --- point marks ---
  void DrawSelectedContour(CDC* dc, QKCharData* glyph, int contour, COLORREF color);
  void DrawSelectedChar(CDC* dc, QKCharData* glyph, COLORREF color);
  void DrawPointsSelected(CDC* dc, QKCharData* glyph, COLORREF color);
  void DrawSelectedPoint(CDC* dc, QKCharData* glyph, int i, COLORREF color);
  void DrawSelectedPoints(CDC* dc, QKCharData* glyph, int a, int b, COLORREF color);
  void DisplayOverlapPoints(CDC* dc, int unused, HGLOBAL hx, HGLOBAL hy, long n, COLORREF color);
  void ImproverMarks(CDC* dc, float x, float y, int shape, int filled, float size, COLORREF color);
  void DrawBEMarks(CDC* dc, float x, float y, short kind, long size);
  void DisplayDigitizingNumber(CDC* dc, QKCharData* glyph);
  int IsCloseContourPoint(QKCharData* glyph, int n);
  int HasSelectedPointInContur(int* flags, int first, int end);

  // --- polyline buffer ---
  void InitDisplayParameter(DisplayParameter* p);
  void FreeDisplayParameter(DisplayParameter* p);
  void lgelinBuffer(float x, float y, DisplayParameter* p);

  DisplayParams m_saved;  // undefined until SaveParams
  DisplayParams m_live;
  CClipRegion m_clip;

 protected:
  // Whole-number conversions (MulDiv), used by the drawing primitives.
  int xPos(int x) const;
  int yPos(int y) const;

 private:
  // A selection mark: the outline of a square of 5 device pixels half-size.
  void SelectionMark(CDC* dc, float x, float y, float h);
  // Draws a line given in screen coordinates, clipped.
  void ClipAndDraw(CDC* dc, CPoint p1, CPoint p2);
};
