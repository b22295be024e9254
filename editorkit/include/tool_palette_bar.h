// The "Tools" palette of the editors: the buttons of the character editor's tools in
// rows of a given length; it holds the current tool (an index 0 to the program's tool
// count less 1), which the editor views ask at every event. And the image strips of
// tool bars, drawn by code.
#pragma once
#include <functional>
#include <initializer_list>

#include "afx_frame.h"

class CToolPaletteBar : public CToolBar {
  DECLARE_DYNAMIC(CToolPaletteBar)
 public:
  // The first tool current, 2 pixels of border on every side.
  CToolPaletteBar();
  // Records the current tool (0 to the tool count less 1; others leave it as it is)
  // and returns it; a new tool shows at once in the palette and the status bar.
  int SetCurrentTool(int tool);
  int GetCurrentTool() const { return m_nCurrentTool; }
  // The number of tools: the one set, else the running program's.
  int ToolCount() const;
  void SetToolCount(int count) { m_nToolCount = count; }
  // Lays the buttons out in rows of the given number (at least 1): every button whose
  // position is a multiple of it ends a row; the frame takes the new shape at once.
  void SetColumns(int columns);
  // The row length the wrap flags give (the position of the first wrapped button).
  int GetColumns() const;

  int m_nCurrentTool = 0;

 private:
  void ShowCurrentTool();
  int m_nToolCount = 0;
};

namespace editorkit {
// The colours of the pictures: the button face, ink, red and blue.
constexpr COLORREF kStripFace = RGB(192, 192, 192), kStripInk = RGB(0, 0, 0), kStripRed = RGB(200, 0, 0),
                   kStripBlue = RGB(0, 0, 160);

// One image of a strip, drawn into its cell at x0 (cell coordinates).
struct StripPainter {
  CDC& dc;
  int x0;
  void Line(int x1, int y1, int x2, int y2, COLORREF c = kStripInk);
  void Poly(std::initializer_list<POINT> pts, COLORREF c = kStripInk, bool fill = false);
  void Box(int l, int t, int r, int b, COLORREF c = kStripInk) { Poly({{l, t}, {r, t}, {r, b}, {l, b}, {l, t}}, c); }
  void Dot(int x, int y, COLORREF c = kStripBlue);
  void Ellipse(int l, int t, int r, int b, COLORREF c = kStripInk);
  // A hump of a curve across the cell.
  void Curve(COLORREF c = kStripInk);
};
using StripImage = std::function<void(StripPainter&)>;

// The shared pictures of the character editor's tools and of the display switches, 24 x
// 23 pixels each.
constexpr int kPictureWidth = 24, kPictureHeight = 23;
enum ToolPicture {
  kPictureArrow, kPictureMoveScreen, kPictureZoom, kPictureDeletePoint, kPictureInsertPoint, kPictureChangeLabel,
  kPictureMeasurement, kPictureFitToGuideLine, kPictureDigitization, kPictureScrollSCBackground,
  kPictureOwnBackground, kPictureAdjustBaseline, kPictureTDisconnection, kPictureIDisconnection,
  kPictureShiftSmooth, kPictureRotate, kPictureScale, kPictureSenseOfRotation, kPictureCircle, kPictureRectangle,
  kPictureTriangle, kPicturePolyline, kPictureStar, kPictureEllipsis, kToolPictureCount
};
const StripImage* ToolPictures();
// Reset View, Marks, Fill, Cross cursor, Grids, vertical and horizontal guide lines,
// background on or off, colours and raster.
constexpr int kDisplayPictureCount = 9;
const StripImage* DisplayPictures();

// Registers bitmap id as a strip of count images of width x height on the button face.
void RegisterStrip(UINT id, int width, int height, const StripImage* images, int count);
}  // namespace editorkit
