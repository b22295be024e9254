// The geometry a character editor's view shares: the display transform's origins and
// zoom limits over the drawing area, the scroll sizes a zoom gives, the rotate frame,
// fitting an extent into the area, and the style of the improver's marks.
#pragma once
#include "display_routine.h"
#include "wintypes.h"

class CBigScrollView;

namespace editorkit {

// Hands a prepared view's scroll state to its display: the zoom in force, the scroll
// offsets of the window into the full area, and the visible rectangle (a margin of two
// device pixels round it) as the clip of the drawing.
void PrepareDisplay(const CBigScrollView& view, DisplayRoutine& display);
// The editor's part of preparing a device after the view's: a printer gets the
// isotropic mode, a screen the display's transform of the view.
void PrepareEditorDC(const CBigScrollView& view, CDC* dc, DisplayRoutine& display);

// The origins and the maximum zoom when a view first shows a font: the body centred in
// an area of the given size, the baseline the distance above (the y origin).
void FirstOrigins(DisplayParams& t, float area, int bodySize, int distance);
// The x origin of a character with the given left side bearing.
int OriginXFor(float area, int bodySize, int lsb);
// The zoom a request gives: at least the minimum, at most the maximum once known.
int ClampedZoom(const DisplayParams& t, int zoom);
// The zoom of a first update: 1.2 em of the body fill the fitted width.
int FirstZoom(int zoom, int fittedWidth, int bodySize);
// The scroll sizes (total and page, both axes alike) of the area at a zoom.
struct ZoomScroll {
  int total = 0;
  int page = 0;
};
ZoomScroll ZoomScrollSizes(float area, int zoom);

// The rotate frame: four corners (x, y) in the order (xmin, ymin), (xmax, ymin),
// (xmax, ymax), (xmin, ymax). Reset makes it empty; Extend grows it over a box.
void ResetRotateFrame(float frame[8]);
void ExtendRotateFrame(float frame[8], float x1, float y1, float x2, float y2);

// Fitting an extent that no longer fits: the area grows to 1.5 times the larger side
// when it is smaller, and the origins centre the extent in it.
struct FitResult {
  float area = 0;
  int originX = 0;
  int originY = 0;
};
FitResult FitExtent(float area, float xmin, float ymin, float xmax, float ymax);

// The mark the improver's code draws: variant 1 a rectangle, 0 a circle, and its
// colour. FALSE for a code without a mark.
BOOL ImproverMarkStyle(int code, int& variant, COLORREF& color);

// A point of the view's client area in glyph units: the logical point of the scroll
// view through the display's transform, the y counted from the body's foot.
CPoint ClientToGlyph(const CBigScrollView& view, const DisplayRoutine& display, CPoint client, int bodySize,
                     int distance);

}  // namespace editorkit
