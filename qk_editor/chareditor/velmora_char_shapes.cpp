// The disconnection tools of the character editor (T and I Disconnection: two picked
// points, or a line dragged across the outline) and the six shape tools that add a
// closed contour of a geometric shape by dragging.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "velmora_char_editor.h"
#include "velmora_char_gesture.h"
#include "corvex_find.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "disconnecters.h"
#include "editor_shapes.h"
#include "velmora_guide_line_setting_dlg.h"
#include "string_table.h"
#include "mouse_frame.h"
#include "velmora_app.h"

namespace {
using editorkit::RopScope;

constexpr float kPi = 3.1415927f;
float Radians(float degrees) { return degrees * (kPi / 180.0f); }

// The error texts of the disconnecters, by status.
constexpr UINT IDS_TDISCONNECT_IDENTICAL = 117, IDS_DISCONNECT_UNKNOWN = 123, IDS_TDISCONNECT_UNKNOWN_TYPE = 124,
               IDS_IDISCONNECT_FIRST = 178;

UINT DisconnectString(bool tTool, int status) {
  if (tTool) {
    // The negative codes count downwards while the ids count upwards: -1 gives 117, and -3 gives
    // 117 + 2 = 119, the text about the buffer length.
    if (status <= -1 && status >= -5) return IDS_TDISCONNECT_IDENTICAL + static_cast<UINT>(-1 - status);
    if (status == -127) return 122;
    if (status == -128) return IDS_TDISCONNECT_UNKNOWN_TYPE;
    return IDS_DISCONNECT_UNKNOWN;
  }
  // Status 1 gives 178 and 14 gives 191, so status 6 ends at 183, the neighbouring points. The
  // order of the registered texts has to follow the status numbers.
  if (status >= 1 && status <= 14) return IDS_IDISCONNECT_FIRST + static_cast<UINT>(status - 1);
  return IDS_DISCONNECT_UNKNOWN;
}
}  // namespace

// Besides the texts of some commands, this registers those that DisconnectString computes ids for.
// The entries 117 to 121 and 178 to 191 must stay contiguous, because those ids come from
// arithmetic on the status and not from named constants.
void velmora::RegisterEditorToolStrings() {
  velmora::RegisterGuideLineSettingResources();
  platform::RegisterStrings({
      {117, "two identical points selected"},
      {118, "neighboured points selected"},
      {119, "QK-buffer length too small"},
      {120, "no real corner point selected"},
      {121, "no intersection point found for disconnection"},
      {122, "error from lksnit()"},
      {123, "unknown error status"},
      {124, "unknown type of disconnector"},
      {178, "inappropriate mode for idiscon selected"},
      {179, "number of QK-points too small"},
      {180, "buffer length for QK-points too small"},
      {181, "no active contour found"},
      {182, "two identical points selected"},
      {183, "two neighbouring points selected"},
      {184, "too many intersection points for buffer"},
      {185, "not enough intersection points found"},
      {186, "too many intersection points found"},
      {187, "no digitizations between intersection points"},
      {188, "marked points not in pairs"},
      {189, "two pairs of marked points not found"},
      {190, "direction of overlap not determinable"},
      {191, "error from lksnit() in uelapi()"},
      {ID_NUMERIC_SHIFTSMOOTH, "Shift the selected points smoothly by a typed amount\nShift Smooth"},
      {ID_GUIDELINE_SETTING, "Guide line setting\nGuide line setting"},
      {ID_DISPLAY_RESET, "Reset View\nReset View"},
  });
}

// ------------------------------------------------------------------ disconnections

void ViewCharEditor::ShowDisconnectError(int tool, int status) {
  AfxMessageBox(AfxLoadString(DisconnectString(tool == static_cast<int>(ID_TOOLS_TDISCONNECTION), status)), MB_OK);
}

// Works over two presses: the first hit on a point is kept in m_nFirstPick, the second runs the
// disconnection. -1 in m_nFirstPick means that no pick is pending. A press that misses the points
// leaves a pending pick as it is.
void ViewCharEditor::DisconnectPress(Gesture& g) {
  // Cleared before the hit test, so that a press beside the points can start a dragged line, which
  // IDisconnectMove and IDisconnectRelease refuse while the flag is set.
  m_bPairPress = 0;
  int contour = 0, point = 0;
  if (!Corvex_IsClickOnPoint(&m_fHitTolerance, &m_CharData, static_cast<float>(g.P.x), static_cast<float>(g.P.y),
                             &contour, &point))
    return;
  Corvex_SelectPoint(&m_CharData, point);
  m_pDisplay->DrawSelectedPoint(g.dc, &m_CharData, point, m_colPointSel);
  if (m_nFirstPick == -1) {
    m_nFirstPick = point;
    return;
  }
  // The marks of the two picks go before the undo state is taken, and the undo state is taken
  // before the disconnecter changes the character.
  Corvex_DeSelectAllPoints(&m_CharData);
  SaveUndoState();
  m_nSecondPick = point;
  int mode = 3, overlap = m_nDisconnectorOverlap;
  if (g.tool == static_cast<int>(ID_TOOLS_TDISCONNECTION)) {
    // The T disconnecter is given each index raised by one: picks 0 and 4 go in as 1 and 5. The
    // copies also keep the call, which takes pointers, from writing to the members.
    int a = m_nFirstPick + 1, b = m_nSecondPick + 1;
    const int status = Corvex_TDisconnecter(&m_CharData, &mode, &a, &b, &overlap);
    if (status != 0) ShowDisconnectError(g.tool, status);
    m_bButtonDown = 0;
  } else {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    short kind = 0;
    Corvex_GetQKPoint(&m_CharData, &x1, &y1, &kind, m_nFirstPick);
    Corvex_GetQKPoint(&m_CharData, &x2, &y2, &kind, m_nSecondPick);
    const int status = Corvex_IDisconnecter(&m_CharData, &mode, &x1, &y1, &x2, &y2, &overlap);
    if (status != 0) {
      ShowDisconnectError(g.tool, status);
      m_bButtonDown = 0;
    }
    // The pair is done: the release of this press cuts no line as well.
    m_bPairPress = 1;
  }
  // Both picks are dropped after a failure too, so the next press starts a new pair.
  m_nFirstPick = m_nSecondPick = -1;
  Invalidate(TRUE);
}

// Follows the drag with a line drawn in R2_NOTXORPEN, where drawing the same line twice restores
// the pixels. The old line is therefore drawn again first, and only then does m_ptLast move on.
// m_ptLast equal to m_ptPress stands for "no line on the screen".
void ViewCharEditor::IDisconnectMove(Gesture& g) {
  if (!m_bButtonDown || m_bPairPress) return;
  RopScope rop(g.dc, R2_NOTXORPEN);
  const CPoint a = ClientToChar(m_ptPress);
  if (m_ptLast != m_ptPress) {
    const CPoint b = ClientToChar(m_ptLast);
    m_pDisplay->DrawClipLine(g.dc, static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
                             static_cast<float>(b.y));
  }
  m_ptLast = g.point;
  if (m_ptLast != m_ptPress) {
    const CPoint b = ClientToChar(m_ptLast);
    m_pDisplay->DrawClipLine(g.dc, static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
                             static_cast<float>(b.y));
  }
}

// Cuts along the dragged line, unless the press belonged to a pair of points. The flag is used up
// by this one release, so the next drag can cut again.
void ViewCharEditor::IDisconnectRelease(Gesture& g) {
  if (m_bPairPress) {
    m_bPairPress = 0;
    return;
  }
  // With no pick pending both members are -1 and equal. After a first pick, say 5 and -1, they
  // differ: the release then cuts nothing and leaves the pick waiting for its partner. A press
  // without movement cuts nothing either.
  if (m_nFirstPick != m_nSecondPick || m_ptLast == m_ptPress) return;
  SaveUndoState();
  int mode = 1, overlap = m_iDisconnectorOverlap;
  // The end is m_ptLast, where the rubber line was last drawn, and not the position of the release
  // itself.
  const CPoint a = ClientToChar(m_ptPress), b = ClientToChar(m_ptLast);
  float x1 = static_cast<float>(a.x), y1 = static_cast<float>(a.y), x2 = static_cast<float>(b.x),
        y2 = static_cast<float>(b.y);
  const int status = Corvex_IDisconnecter(&m_CharData, &mode, &x1, &y1, &x2, &y2, &overlap);
  if (status != 0) {
    ShowDisconnectError(g.tool, status);
    m_bButtonDown = 0;
  }
  m_nFirstPick = m_nSecondPick = -1;
  Invalidate(TRUE);
}

// ------------------------------------------------------------------ shapes

CPoint ViewCharEditor::ShapeEnd(int tool, CPoint point) const {
  // Only the circle adjusts the end of the drag; the other tools take the pointer position
  // unchanged.
  if (tool != static_cast<int>(ID_TOOLS_CIRCLE)) return point;
  return editorkit::CircleDragEnd(m_ptPress, point);
}

// Gives the outline of a triangle, polygon or star in client pixels, starting from m_ptPress. For
// another tool the result is empty, which the callers take as nothing to draw or add.
std::vector<CPoint> ViewCharEditor::ShapePolyline(int tool, CPoint end) const {
  const editorkit::ShapePoint p{static_cast<float>(m_ptPress.x), static_cast<float>(m_ptPress.y)};
  std::vector<editorkit::ShapePoint> line;
  if (tool == static_cast<int>(ID_TOOLS_TRIANGLE)) {
    line = editorkit::TriEdgePoints(p, {static_cast<float>(end.x), static_cast<float>(end.y)});
  } else if (tool == static_cast<int>(ID_TOOLS_POLYLINE)) {
    // The polygon takes the drag as an offset: a press at (100, 100) and an end at (130, 140) pass
    // 30 and 40.
    line = editorkit::PolygonPoints(p, static_cast<float>(end.x - m_ptPress.x), static_cast<float>(end.y - m_ptPress.y),
                                    m_nPolygonCorners);
  } else if (tool == static_cast<int>(ID_TOOLS_STAR)) {
    // The star takes sizes without a sign, height before width, so the direction of the drag does
    // not reach it.
    CRect r(m_ptPress.x, m_ptPress.y, end.x, end.y);
    r.NormalizeRect();
    line = editorkit::StarPoints(p, static_cast<float>(std::abs(r.Height())), static_cast<float>(std::abs(r.Width())),
                                 m_nStarPoints);
  }
  std::vector<CPoint> out;
  // The cast cuts the fraction off, so a corner at 10.7 lies on pixel 10.
  for (const editorkit::ShapePoint& q : line) out.emplace_back(static_cast<int>(q.x), static_cast<int>(q.y));
  return out;
}

// Draws the shape once. Under the callers' R2_NOTXORPEN a second call with the same tool and end
// removes it, so drawing and erasing share this code and must get identical arguments.
void ViewCharEditor::DrawRubberShape(CDC* dc, int tool, CPoint end) {
  if (end == m_ptPress) return;  // nothing was drawn for an empty drag
  if (tool == static_cast<int>(ID_TOOLS_CIRCLE) || tool == static_cast<int>(ID_TOOLS_RECTANGLE) ||
      tool == static_cast<int>(ID_TOOLS_ELLIPSIS)) {
    CRect r(m_ptPress.x, m_ptPress.y, end.x, end.y);
    r.NormalizeRect();
    const CRect c = ClientRectToChar(r.left, r.top, r.right, r.bottom);
    if (tool == static_cast<int>(ID_TOOLS_RECTANGLE))
      m_pDisplay->DrawClipRect(dc, static_cast<float>(c.left), static_cast<float>(c.top), static_cast<float>(c.right),
                               static_cast<float>(c.bottom));
    else
      m_pDisplay->DrawClipEllipse(dc, static_cast<float>(c.left), static_cast<float>(c.top),
                                  static_cast<float>(c.right), static_cast<float>(c.bottom));
    return;
  }
  const std::vector<CPoint> line = ShapePolyline(tool, end);
  // Starting at 1 makes an empty or one-point outline draw nothing and keeps i - 1 in range.
  for (size_t i = 1; i < line.size(); ++i) {
    const CPoint a = ClientToChar(line[i - 1]), b = ClientToChar(line[i]);
    m_pDisplay->DrawClipLine(dc, static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
                             static_cast<float>(b.y));
  }
}

// Erases the shape at the stored end, then draws it at the new one. This relies on m_ptLast being
// equal to m_ptPress when the drag begins, since otherwise the first call would draw a shape
// instead of erasing one.
void ViewCharEditor::ShapeMove(Gesture& g) {
  if (!m_bButtonDown) return;
  RopScope rop(g.dc, R2_NOTXORPEN);
  DrawRubberShape(g.dc, g.tool, m_ptLast);
  const CPoint end = ShapeEnd(g.tool, g.point);
  DrawRubberShape(g.dc, g.tool, end);
  // The adjusted end is stored, not the pointer position: the next erase has to repeat exactly
  // what was drawn, and ShapeRelease builds the contour from the same end.
  m_ptLast = end;
}

// Collects the contour in three parallel arrays, where the first point gets kind 12 and the
// following ones 13, or 14 on a circle or ellipse. The character is touched only after the last
// early return.
void ViewCharEditor::ShapeRelease(Gesture& g) {
  if (m_ptLast == m_ptPress) return;
  std::vector<short> kinds;
  std::vector<float> xs, ys;
  auto add = [&](short k, float x, float y) {
    kinds.push_back(k);
    xs.push_back(x);
    ys.push_back(y);
  };
  CRect r(m_ptPress.x, m_ptPress.y, m_ptLast.x, m_ptLast.y);
  r.NormalizeRect();
  const CRect c = ClientRectToChar(r.left, r.top, r.right, r.bottom);  // top above bottom
  const int tool = g.tool;
  if (tool == static_cast<int>(ID_TOOLS_CIRCLE) || tool == static_cast<int>(ID_TOOLS_ELLIPSIS)) {
    const int w = c.right - c.left, h = c.bottom - c.top;
    // An ellipse without width has no shape (and its y values would divide by 0).
    if (tool == static_cast<int>(ID_TOOLS_ELLIPSIS) && w == 0) return;
    // Half the width serves as the ellipse's radius and half the height as the circle's, in whole
    // units: a height of 101 gives 50.
    const short radius = static_cast<short>(tool == static_cast<int>(ID_TOOLS_ELLIPSIS) ? std::abs(w) / 2
                                                                                          : std::abs(c.bottom - c.top) / 2);
    const int cx = c.left + (c.right - c.left) / 2, cy = c.bottom + (c.top - c.bottom) / 2;
    // Steps of 30 degrees from 0 to 360 give 13 points, the last one on the place of the first.
    for (int a = 0; a <= 360; a += 30) {
      const float t = Radians(static_cast<float>(a));
      float y = std::sin(t) * radius;
      // Scales the height of the ellipse by h / w. With w 200, h -100 and radius 100, the point at
      // 90 degrees goes from 100 to -50; h is negative because top lies above bottom in character
      // units.
      if (tool == static_cast<int>(ID_TOOLS_ELLIPSIS)) y = y * static_cast<float>(h) / static_cast<float>(w);
      add(a == 0 ? 12 : 14, std::cos(t) * radius + static_cast<float>(cx), y + static_cast<float>(cy));
    }
    // The sine of 360 degrees is not exactly 0 in float, so the last point is copied from the
    // first to close the contour exactly.
    xs.back() = xs.front(), ys.back() = ys.front();
  } else if (tool == static_cast<int>(ID_TOOLS_RECTANGLE)) {
    const float l = static_cast<float>(c.left), t = static_cast<float>(c.top), rr = static_cast<float>(c.right),
                b = static_cast<float>(c.bottom);
    // Four corners from the top left by way of the top right, then the first corner again to close
    // the contour.
    add(12, l, t), add(13, rr, t), add(13, rr, b), add(13, l, b), add(13, l, t);
  } else if (tool == static_cast<int>(ID_TOOLS_POLYLINE)) {
    // The polygon is computed anew in character units instead of converting the pixel outline, so
    // its corners do not take over the rounding to whole pixels in ShapePolyline.
    const CPoint p = ClientToChar(m_ptPress), e = ClientToChar(m_ptLast);
    const std::vector<editorkit::ShapePoint> corners =
        editorkit::PolygonPoints({static_cast<float>(p.x), static_cast<float>(p.y)}, static_cast<float>(e.x - p.x),
                                 static_cast<float>(e.y - p.y), m_nPolygonCorners);
    if (corners.empty()) return;
    for (size_t i = 0; i < corners.size(); ++i) add(i == 0 ? 12 : 13, corners[i].x, corners[i].y);
  } else {
    const std::vector<CPoint> line = ShapePolyline(tool, m_ptLast);
    if (line.empty()) return;
    for (size_t i = 0; i < line.size(); ++i) {
      const CPoint q = ClientToChar(line[i]);
      add(i == 0 ? 12 : 13, static_cast<float>(q.x), static_cast<float>(q.y));
    }
    // The last point is overwritten, not appended: the outline has to end with a repeat of its
    // first point, or a real corner would be lost.
    xs.back() = xs.front(), ys.back() = ys.front();
  }
  // Taken after the early returns, so a drag that adds no contour leaves no undo state, and before
  // the contour changes the character.
  SaveUndoState();
  {
    RopScope rop(g.dc, R2_NOTXORPEN);
    // Drawn a second time at the end that ShapeMove stored, which takes the rubber shape off the
    // screen.
    DrawRubberShape(g.dc, tool, m_ptLast);
  }
  Corvex_AddContour(&m_CharData, kinds.data(), xs.data(), ys.data(), static_cast<int>(kinds.size()));
  Invalidate(TRUE);
}
