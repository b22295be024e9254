// The geometry of the character editors' area tools, whatever the outline model: the
// zoom step of the settings, the Zoom tool's click or band, and the rubber shapes of the
// shape tools (the circle's square, the tri-edge, the regular polygon and the star).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "afx_gdi.h"
#include "afx_tracker.h"
#include "big_scroll_view.h"
#include "display_routine.h"
#include "qk_char_data.h"

namespace editorkit {

// The zoom step of the settings: 1.0 to 10.0 as set, anything else (the factory 0, an
// unreadable text) steps by 2.0.
float ClampedZoomFactor(float setting);

// The Zoom tool's release: a band narrower than 8 logical pixels zooms about the release
// point by the factor (divided with out); a wider one fills the visible window in its
// tighter direction, centred on the band. True when the zoom changed.
bool ZoomByBand(CBigScrollView& view, DisplayParams& live, const std::function<void(int)>& setZoom, CPoint down,
                CPoint up, float factor, bool out);

// The circle's drag end: the square with a corner at down whose side is the larger of
// the two offsets to the mouse, taken towards the mouse in both directions.
CPoint CircleDragEnd(CPoint down, CPoint point);

// A point of a shape in floats (client pixels or glyph units, as given).
struct ShapePoint {
  float x = 0, y = 0;
};

// The tri-edge: the apex, the end and its mirror about the vertical through the apex,
// and the apex again (4 points).
std::vector<ShapePoint> TriEdgePoints(ShapePoint apex, ShapePoint end);
// The regular polygon of a centre and the offsets (dx, dy): corner i at the angle
// i x 360 / corners degrees, (c.x + sin a dx, c.y + cos a dy), and the first again;
// nothing below 3 corners or above 360.
std::vector<ShapePoint> PolygonPoints(ShapePoint centre, float dx, float dy, int corners);
// The star of a centre with outer radius R and inner radius r: for every point k an
// outer corner at k x 360 / points degrees and an inner one half a step on, then the
// first again (2 x points + 1); nothing below 3 points or above 360.
std::vector<ShapePoint> StarPoints(ShapePoint centre, float outer, float inner, int points);

// The tracker step of the Scale and background tools: nothing while the tracker's
// rectangle is empty (false, changed clear); otherwise the press is tracked and, when the
// rectangle changed, the scales (new over old size in client pixels) and the shift of
// its left and bottom sides in glyph units are given with the old rectangle in glyph
// units (toGlyph converts a client rectangle: bottom the lower y). With trueRect the
// rectangles are the tracker's true ones (with its border), else its own.
struct TrackedScaleShift {
  bool changed = false;
  float sx = 1, sy = 1, dx = 0, dy = 0;
  CRect before;  // glyph units
};
bool TrackScaleShift(CRectTracker& tracker, CWnd* window, CPoint point, const std::function<CRect(CRect)>& toGlyph,
                     bool trueRect, TrackedScaleShift& out);

// The read-out of a measuring line from S to E with its angle in degrees: the distance
// for the data tip ("%6.0f") and the line of the measurement bar.
struct MeasureLine {
  std::string tip, text;
};
MeasureLine MeasureLineReadout(float sx, float sy, float ex, float ey, double angle);

// The guide line a fit or a pick uses of the nearest horizontal (h, distance dh) and
// vertical one (v, dv), -1 for none: 1 the horizontal one (also at a tie), 2 the
// vertical one, 0 none at all.
int NearerGuideLine(int h, float dh, int v, float dv);

// The rotate tool's tests in glyph units: within 10 screen pixels of the centre in both
// x and y (bounds included); inside the frame's quadrilateral in client pixels (winding).
bool NearRotationCentre(DisplayRoutine& display, CDC* dc, float cx, float cy, float x, float y);
bool InRotationFrame(DisplayRoutine& display, const float frame[8], float x, float y);

// The points of a glyph as a rotation drag found them at its first step. Every step
// turns this copy by the drag's whole angle, so that the rounding of one step never
// feeds the next.
class RotationCopy {
 public:
  // Takes the copy (once per drag) and starts the angle at 0.
  void Take(const QKCharData& glyph);
  bool Taken() const { return m_taken; }
  void Clear();
  // Adds a step to the drag's angle (degrees), puts the listed contours back as they
  // were and turns them by the whole angle about (cx, cy).
  void Turn(QKCharData& glyph, const std::vector<int>& contours, float step, int cx, int cy);
  float Angle() const { return m_angle; }

 private:
  bool m_taken = false;
  float m_angle = 0;
  std::vector<float> m_x, m_y;
};

}  // namespace editorkit
