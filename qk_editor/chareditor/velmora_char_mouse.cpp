// The mouse engine of the character editor: the frame around every press, move and
// release (modifiers, character coordinates, the hit tolerance, the side-bearing lines,
// the status read-out, the point tip, the cross-hair), the selection tools (Arrow,
// Change Label, Shift Smooth) and the point tools (Delete Point, Insert Point, Fit Point
// to guide line, Digitization).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "velmora_char_editor.h"
#include "velmora_char_gesture.h"
#include "contour_clicks.h"
#include "corvex_find.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "corvex_transform.h"
#include "data_tip.h"
#include "velmora_dialogs.h"
#include "heptal.h"
#include "mouse_frame.h"
#include "raster_dc.h"
#include "string_table.h"
#include "velmora_tablet_digitizer.h"
#include "velmora_app.h"

namespace {
// Null when there is no main window yet or it is of another class, so OnLButtonUp tests the result
// before it touches the info bar.
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }


using editorkit::AltInKeyboardState;
using editorkit::EventDC;
using editorkit::KindAt;
using editorkit::PointAt;
using editorkit::RopScope;

// The same three tools that the press, move and release switches send to SelectionPress,
// SelectionMove and SelectionRelease. A tool added to those cases needs adding here too, or its
// double click is ignored.
bool IsSelectionTool(int tool) {
  return tool == static_cast<int>(ID_TOOLS_ARROW) || tool == static_cast<int>(ID_TOOLS_CHANGELABEL) ||
         tool == static_cast<int>(ID_TOOLS_SHIFTSMOOTH);
}

// A client point as a device point of the prepared DC's logical units.
CPoint ClientToLogical(CDC* dc, CPoint p) {
  POINT q = p;
  dc->DPtoLP(&q, 1);
  return CPoint(q);
}
}  // namespace


// ------------------------------------------------------------------ coordinates

CPoint ViewCharEditor::ClientToChar(CPoint client) { return ClientToGlyph(client.x, client.y); }

// Character y runs up while client y runs down, so the result has its larger y in top: client
// edges that map to y 700 (upper) and y 100 (lower) give top = 700, bottom = 100. Callers that
// need top <= bottom normalize it first, as SelectionRelease does.
CRect ViewCharEditor::ClientRectToChar(int left, int top, int right, int bottom) {
  const CPoint lb = ClientToChar(CPoint(left, bottom));
  const CPoint rt = ClientToChar(CPoint(right, top));
  return CRect(lb.x, rt.y, rt.x, lb.y);
}

// Goes through the display's logical units and then the DC mapping, so the DC must be prepared by
// OnPrepareDC first. The rounding on the way can miss by a pixel, hence the final search that
// checks candidates with ClientToChar.
CPoint ViewCharEditor::CharToClient(float x, float y) {
  CScreenDC dc(MM_TEXT);
  OnPrepareDC(&dc);
  POINT p{m_pDisplay->xPos(x), m_pDisplay->yPos(y)};
  dc.LPtoDP(&p, 1);
  // The nearest client pixel that the editor reads back as the position.
  return editorkit::NearestClientPixel(CPoint(p), [this](CPoint q) { return ClientToChar(q); }, x, y);
}

// The tolerance is set in screen pixels and converted to character units with the current mapping,
// so it has to be recomputed after a zoom. Press and move do this before their hit tests; a
// release uses the value the last of them left. The cast drops fractions: 4.7 counts as 4 pixels.
void ViewCharEditor::UpdateHitTolerance(CDC* dc) {
  m_nHitTolerancePixels = static_cast<int>(m_fSensitiveOfSelection);
  m_fHitTolerance = m_pDisplay->GetScreenPixelToLog(dc, m_nHitTolerancePixels);
}

// ------------------------------------------------------------------ read-outs

CString ViewCharEditor::PositionText(CPoint p) const {
  // The offsets are measured from the position stored at the end of OnLButtonDown and stay 0 while
  // the button is up. Pressed at (100, 200) with the pointer now at (130, 180), the text shows Dx
  // = 30, Dy = -20.
  long dx = 0, dy = 0;
  if (m_bButtonDown) {
    dx = static_cast<long>(static_cast<float>(p.x) - m_fPressX);
    dy = static_cast<long>(static_cast<float>(p.y) - m_fPressY);
  }
  char text[96];
  std::snprintf(text, sizeof text, "X = %ld Y = %ld Dx = %ld, Dy = %ld", static_cast<long>(p.x), static_cast<long>(p.y),
                dx, dy);
  return CString(text);
}

void ViewCharEditor::ShowStatusText(const char* text) { editorkit::ShowStatusPane(MainFrame(), text); }

void ViewCharEditor::MousePositionReadout(Gesture& g) {
  // The point tip.
  if (!m_bButtonDown && !g.ctrl && !g.shift && m_CharData.PointCount() > 0) {
    CVelmoraApp* app = VelmoraApp();
    if (app && app->m_settings.IsPopup == 1) {
      int contour = 0, point = 0;
      // The return value is not used here. The distance to the reported point, computed below,
      // decides between the point's data and the "too far" text.
      Corvex_IsClickOnPoint(&m_fHitTolerance, &m_CharData, static_cast<float>(g.P.x), static_cast<float>(g.P.y),
                            &contour, &point);
      float x = 0, y = 0;
      PointAt(m_CharData, point, x, y);
      const double dx = g.P.x - x, dy = g.P.y - y;
      const double d = std::sqrt(dx * dx + dy * dy);
      // Indices count from 0 in the data and from 1 in the tip: contour 0, point 4 is shown as 1
      // and 5.
      m_strPointTip = d <= m_fHitTolerance ? editorkit::PointTipText(contour + 1, point + 1, x, y).c_str()
                                           : AfxLoadString(IDS_TOO_FAR_FROM_POINT).c_str();
      m_bPointTipArmed = 1;
      if (m_pDataTip) {
        m_pDataTip->SetTip(g.point, m_strPointTip);
        m_pDataTip->On(TRUE);
      }
    }
  }
  // The status read-out.
  ShowStatusText(PositionText(g.P));
}

// ------------------------------------------------------------------ drawing helpers

void ViewCharEditor::RedrawContour(CDC* dc, int contour) {
  // Under R2_NOTXORPEN, drawing the same contour twice restores the background. Callers therefore
  // call this once before an edit, to remove the old shape, and once after it, to show the new
  // one; a change made before the first call would leave remains on the screen. The index counts
  // from 0, and one out of range draws nothing.
  if (contour < 0 || contour >= m_CharData.m_nContours) return;
  RopScope rop(dc, R2_NOTXORPEN);
  m_pDisplay->DisplayQKContour(dc, &m_CharData, contour, m_DisplayMode, m_colFillDisplay, m_colOutline);
  if (m_IsMarksSet)
    m_pDisplay->ShowQKContourMarks(dc, &m_CharData, contour, m_colStart, m_colCorner, m_colCurve, m_colTangent, 10,
                                   1.0f);
}

// Used in pairs around a change of selection: once while the old selection still stands, once
// after the new one is in place.
void ViewCharEditor::DrawAllMarks(CDC* dc) { m_pDisplay->DrawSelectedChar(dc, &m_CharData, m_colPointSel); }

CTabletDigitizer* ViewCharEditor::Digitizer() {
  // Created on the first digitizing press. DigitizeMove reads the member directly and accepts
  // null, so moving the mouse does not create it.
  if (!m_pDigitizer) {
    m_pDigitizer = new CTabletDigitizer(this);
    m_pDigitizer->m_pDisplay = m_pDisplay;
  }
  return m_pDigitizer;
}

// ------------------------------------------------------------------ the frame

void ViewCharEditor::OnLButtonDown(UINT nFlags, CPoint point) {
  // The state set here must be in place before the tool handlers run, because they read it, and
  // SelectionPress can even run the whole release handler from inside the press.
  m_bFirstMoveAfterPress = 1;
  m_bButtonDown = 1;
  m_ptPress = point;
  Gesture g;
  g.flags = nFlags;
  g.point = point;
  g.ctrl = (nFlags & MK_CONTROL) != 0;
  g.shift = (nFlags & MK_SHIFT) != 0;
  // The mouse flags carry no bit for Alt, so it is read from the key state, where a negative value
  // means down. Only a press fills this field; SelectionRelease asks AltInKeyboardState instead.
  g.alt = GetKeyState(VK_MENU) < 0;
  g.tool = GetCurrentTool();
  EventDC dc(this);
  g.dc = dc.get();
  g.P = ClientToChar(point);
  UpdateHitTolerance(g.dc);
  // -1 means that no side-bearing line is held. Otherwise 1 stands for the left edge, and
  // SideBearingMove treats other values as the right edge.
  m_nSideBearingDrag = -1;
  if (m_IsLSBRSBGuideLineSet == 1) {
    int which = -1;
    if (Corvex_IsClickOnLSBRSB(&m_fHitTolerance, static_cast<float>(g.P.x), static_cast<float>(g.P.y), &m_CharData,
                               &which)) {
      m_nSideBearingDrag = which;
      // Stored at the grab, before any movement, so the whole line drag is undone in one step.
      // SideBearingMove stores nothing itself.
      SaveUndoState();
    }
  }
  switch (g.tool) {
    case ID_TOOLS_ARROW:
    case ID_TOOLS_CHANGELABEL:
    case ID_TOOLS_SHIFTSMOOTH: SelectionPress(g); break;
    case ID_TOOLS_DELETEPOINT: DeletePointPress(g); break;
    case ID_TOOLS_INSERTPOINT: InsertPointPress(g); break;
    case ID_TOOLS_FITPOINT: FitPointPress(g); break;
    case ID_TOOLS_DIGITIZATION: DigitizePress(g); break;
    case ID_TOOLS_MOVESCREEN: MoveScreenPress(g); break;
    case ID_TOOLS_MEASUREMENT: MeasurePress(g); break;
    case ID_TOOLS_ROTATE: RotatePress(g); break;
    case ID_TOOLS_SCALING: ScalingPress(g); break;
    case ID_TOOLS_TDISCONNECTION:
    case ID_TOOLS_IDISCONNECTION: DisconnectPress(g); break;
    case ID_TOOLS_SETSCBACKGROUND: SetSCBackgroundPress(g); break;
    case ID_TOOLS_SETQKBACKGROUND: SetQKBackgroundPress(g); break;
    case ID_TOOLS_ADJUSTBASELINE: AdjustBaselinePress(g); break;
    default: break;
  }
  // With Shift, digitizing keeps the end point that DigitizeMove aligned to an axis. Overwriting
  // it with the raw pointer position would start the next rubber line away from the point just
  // added.
  if (!(g.shift && g.tool == static_cast<int>(ID_TOOLS_DIGITIZATION))) m_ptLast = point;
  m_fPressX = static_cast<float>(g.P.x);
  m_fPressY = static_cast<float>(g.P.y);
}

void ViewCharEditor::OnMouseMove(UINT nFlags, CPoint point) {
  Gesture g;
  g.flags = nFlags;
  g.point = point;
  g.tool = GetCurrentTool();
  CRect client;
  GetClientRect(&client);
  // The cross is drawn at its former place to remove it and then at the new one, so m_ptCross must
  // hold the place of the last drawing. Nothing is drawn while a Move Screen drag is under way,
  // without the focus, or outside the client area.
  if (m_IsCrossCursorSet && !(g.tool == static_cast<int>(ID_TOOLS_MOVESCREEN) && m_bButtonDown) &&
      client.PtInRect(point) && m_bHasFocus && m_hWnd) {
    if (CDC* cross = GetDC()) {
      DrawCrossCursor(cross, m_ptCross, m_colCrossCursor);
      DrawCrossCursor(cross, point, m_colCrossCursor);
      ReleaseDC(cross);
    }
    m_ptCross = point;
  }
  g.ctrl = (nFlags & MK_CONTROL) != 0;
  g.shift = (nFlags & MK_SHIFT) != 0;
  EventDC dc(this);
  g.dc = dc.get();
  g.P = ClientToChar(point);
  m_ptCurrent = point;
  UpdateHitTolerance(g.dc);
  {
    int contour = 0, hovered = 0;
    // Only whether a point lies under the pointer is kept; the indices are dropped.
    m_bHoverOnPoint = Corvex_IsClickOnPoint(&m_fHitTolerance, &m_CharData, static_cast<float>(g.P.x),
                                            static_cast<float>(g.P.y), &contour, &hovered);
  }
  switch (g.tool) {
    case ID_TOOLS_ARROW:
    case ID_TOOLS_CHANGELABEL:
    case ID_TOOLS_SHIFTSMOOTH: SelectionMove(g); break;
    case ID_TOOLS_DIGITIZATION: DigitizeMove(g); break;
    case ID_TOOLS_MOVESCREEN: ::SetCursor(m_hcurMoveHand); break;
    case ID_TOOLS_ZOOM: ZoomMove(g); break;
    case ID_TOOLS_MEASUREMENT: MeasureMove(g); break;
    case ID_TOOLS_ROTATE: RotateMove(g); break;
    case ID_TOOLS_IDISCONNECTION: IDisconnectMove(g); break;
    case ID_TOOLS_CIRCLE:
    case ID_TOOLS_RECTANGLE:
    case ID_TOOLS_TRIANGLE:
    case ID_TOOLS_POLYLINE:
    case ID_TOOLS_STAR:
    case ID_TOOLS_ELLIPSIS: ShapeMove(g); break;
    default: break;
  }
  MousePositionReadout(g);
}

void ViewCharEditor::OnLButtonUp(UINT nFlags, CPoint point) {
  // Cleared before the tool handlers run, so anything they call already sees the button as up.
  m_bButtonDown = 0;
  Gesture g;
  g.flags = nFlags;
  g.point = point;
  g.ctrl = (nFlags & MK_CONTROL) != 0;
  g.shift = (nFlags & MK_SHIFT) != 0;
  g.tool = GetCurrentTool();
  {
    EventDC dc(this);
    g.dc = dc.get();
    ::ReleaseCapture();
    g.P = ClientToChar(point);
    switch (g.tool) {
      case ID_TOOLS_ARROW:
      case ID_TOOLS_CHANGELABEL:
      case ID_TOOLS_SHIFTSMOOTH: SelectionRelease(g); break;
      case ID_TOOLS_ZOOM: ZoomRelease(g); break;
      case ID_TOOLS_MEASUREMENT: MeasureRelease(g); break;
      case ID_TOOLS_ROTATE: RotateRelease(g); break;
      case ID_TOOLS_IDISCONNECTION: IDisconnectRelease(g); break;
      case ID_TOOLS_CHANGESENSE: ChangeSenseRelease(g); break;
      case ID_TOOLS_CIRCLE:
      case ID_TOOLS_RECTANGLE:
      case ID_TOOLS_TRIANGLE:
      case ID_TOOLS_POLYLINE:
      case ID_TOOLS_STAR:
      case ID_TOOLS_ELLIPSIS: ShapeRelease(g); break;
      default: break;
    }
    // Every release ends the grab of a side-bearing line: the line never follows a
    // pointer whose button is up.
    if (m_nSideBearingDrag != -1) {
      // SelectionRelease has already cleared this for its own tools. A line can also be grabbed
      // while another tool is current, since the press tests for it whatever the tool, and that
      // case ends here.
      m_nSideBearingDrag = -1;
      Invalidate(TRUE);
    }
    m_bRotating = 0;
    m_bMovingRotateCentre = 0;
    ::ReleaseCapture();
  }
  if (CMainFrame* main = MainFrame(); main && main->m_wndCharInfoBar.m_hWnd) main->m_wndCharInfoBar.m_wndPreview.Invalidate();
  m_bButtonDown = 0;
  if (m_pDataTip) m_pDataTip->Hide();
  if (m_bEditCoordinate) UpdateCoordinateList();
  if (m_bDigitizingNumber) Invalidate(TRUE);
}

void ViewCharEditor::OnLButtonDblClk(UINT, CPoint point) {
  const int tool = GetCurrentTool();
  if (!IsSelectionTool(tool) || GetKeyState(VK_MENU) < 0) return;
  // Windows sends a second button-up after a double click. This flag makes SelectionRelease skip
  // its common part for it, which would otherwise clear the selection the toggle has just made. It
  // is set before the test for an empty character, so that release is skipped there too.
  m_bAfterDoubleClick = 1;
  if (m_CharData.PointCount() <= 0) return;
  const CPoint P = ClientToChar(point);
  EventDC dc(this);
  editorkit::ToggleContourAt(*m_pDisplay, dc.get(), m_CharData, static_cast<float>(P.x), static_cast<float>(P.y),
                             m_colPointSel);
}

// ------------------------------------------------------------------ selection tools

void ViewCharEditor::SelectionPress(Gesture& g) {
  SetCapture();
  if (m_nSideBearingDrag != -1) return;  // the capture stays over the line drag
  if (AltInKeyboardState()) return;      // Alt edits happen on release
  int contour = 0, point = 0;
  const int hit = Corvex_IsClickOnPoint(&m_fHitTolerance, &m_CharData, static_cast<float>(g.P.x),
                                        static_cast<float>(g.P.y), &contour, &point);
  if (hit) {
    if (g.ctrl) {
      m_pDisplay->DrawSelectedPoint(g.dc, &m_CharData, point, m_colPointSel);
      Corvex_ToggolSelectPoint(&m_CharData, point);
      m_pDisplay->DrawSelectedPoint(g.dc, &m_CharData, point, m_colPointSel);
    } else if (!g.shift) {
      // A click on an unselected point replaces the selection; one on a point already selected
      // leaves it alone, so that a group can be dragged by any of its points.
      if (!Corvex_IsPointSelected(&m_CharData, point)) {
        DrawAllMarks(g.dc);
        Corvex_DeSelectAllPoints(&m_CharData);
        Corvex_SelectPoint(&m_CharData, point);
        m_pDisplay->DrawSelectedPoint(g.dc, &m_CharData, point, m_colPointSel);
      }
      m_bDragPoints = 1;
      // The point's position before the drag is kept for the Shift constraint in SelectionMove.
      // Its index is held as a float and cast back there.
      PointAt(m_CharData, point, m_fAnchorX, m_fAnchorY);
      m_fAnchorIndex = static_cast<float>(point);
    } else if (m_nAnchorPoint != -1) {
      // Shift with an anchor selects the points from the anchor to the clicked one, in place of
      // the former selection.
      DrawAllMarks(g.dc);
      Corvex_DeSelectAllPoints(&m_CharData);
      if (Corvex_SelectPoints(&m_CharData, m_nAnchorPoint, point)) {
        DrawAllMarks(g.dc);
      } else {
        // If no range can be selected, the clicked point becomes the new anchor and the release
        // handler is run at once. OnLButtonDown then still finishes its own last steps after this
        // returns.
        m_nAnchorPoint = point;
        ::ReleaseCapture();
        OnLButtonUp(g.flags, g.point);
        return;
      }
    } else {
      // Shift without an anchor has no range to select, so it toggles the point as Ctrl does.
      m_pDisplay->DrawSelectedPoint(g.dc, &m_CharData, point, m_colPointSel);
      Corvex_ToggolSelectPoint(&m_CharData, point);
      m_pDisplay->DrawSelectedPoint(g.dc, &m_CharData, point, m_colPointSel);
    }
    m_nAnchorPoint = point;
  }
  ::ReleaseCapture();
}

void ViewCharEditor::SideBearingMove(Gesture& g) {
  CRect client;
  GetClientRect(&client);
  const CRect area = ClientRectToChar(client.left, client.top, client.right, client.bottom);
  // A reference, so the assignment below writes straight into the character. The line must be
  // drawn at the old value before it, to erase it, and at the new value after it.
  std::int32_t& edge = m_nSideBearingDrag == 1 ? m_CharData.m_lLeftEdge : m_CharData.m_lRightEdge;
  RopScope rop(g.dc, R2_NOTXORPEN);
  CPen pen(PS_SOLID, 0, m_colLSBRSBGuideLine);
  CPen* old = g.dc->SelectObject(&pen);
  m_pDisplay->DrawClipLine(g.dc, static_cast<float>(edge), static_cast<float>(area.top), static_cast<float>(edge),
                           static_cast<float>(area.bottom));
  edge = g.P.x;
  std::int16_t* h = m_CharData.m_header;
  // The header fields follow the edges. With h[12] = 50, a left edge dragged to 10 gives h[9] =
  // 40; with h[13] = 560, a right edge at 600 gives h[11] = 40. h[8] is the distance between the
  // edges, here 590, and changes with either.
  if (m_nSideBearingDrag == 1) h[9] = static_cast<std::int16_t>(h[12] - m_CharData.m_lLeftEdge);
  else h[11] = static_cast<std::int16_t>(m_CharData.m_lRightEdge - h[13]);
  h[8] = static_cast<std::int16_t>(m_CharData.m_lRightEdge - m_CharData.m_lLeftEdge);
  m_pDisplay->DrawClipLine(g.dc, static_cast<float>(edge), static_cast<float>(area.top), static_cast<float>(edge),
                           static_cast<float>(area.bottom));
  g.dc->SelectObject(old);
}

void ViewCharEditor::RubberBandMove(Gesture& g) {
  if (!m_bButtonDown) return;
  // Removes the band of the previous move, so the stored rectangle must not change before this
  // call. The new one is ordered in client pixels first, which lets the user pull in any direction
  // from the press point.
  DrawRubberBand(g.dc, &m_rcRubberBand);
  CRect r(m_ptPress.x, m_ptPress.y, g.point.x, g.point.y);
  r.NormalizeRect();
  m_rcRubberBand = ClientRectToChar(r.left, r.top, r.right, r.bottom);
  DrawRubberBand(g.dc, &m_rcRubberBand);
}

void ViewCharEditor::SelectionMove(Gesture& g) {
  const bool shiftSmooth = g.tool == static_cast<int>(ID_TOOLS_SHIFTSMOOTH);
  // Without a grabbed point, and always for Change Label, a move pulls a rubber band or a held
  // side-bearing line; points are not moved.
  if (!m_bDragPoints || g.tool == static_cast<int>(ID_TOOLS_CHANGELABEL)) {
    if (!shiftSmooth && m_nSideBearingDrag != -1) SideBearingMove(g);
    else RubberBandMove(g);
    return;
  }
  if (m_nAnchorPoint < 0 || !m_bButtonDown) return;
  int dx = 0, dy = 0;
  const CPoint C = ClientToChar(g.point);
  if (!shiftSmooth) {
    if (g.point == m_ptPress) return;
    float ax = 0, ay = 0;
    // The shift is taken from where the grabbed point is now, not from the last pointer position,
    // so rounding does not add up over a long drag. With the point at x 100 and the pointer at
    // 130, dx is 30; at 135 on the next move, dx is 5.
    PointAt(m_CharData, static_cast<int>(m_fAnchorIndex), ax, ay);
    if (!g.shift) {
      dx = static_cast<int>(static_cast<float>(C.x) - ax);
      dy = static_cast<int>(static_cast<float>(C.y) - ay);
    } else {
      // Shift keeps the drag on the axis with the larger distance from the starting position and
      // returns the other coordinate to its start. Start (100, 100), point now at (120, 105),
      // pointer at (150, 110): the distances are 50 and 10, so dx = 30 and dy = -5. Equal
      // distances choose the vertical axis.
      const int d0x = static_cast<int>(static_cast<float>(C.x) - m_fAnchorX);
      const int d0y = static_cast<int>(static_cast<float>(C.y) - m_fAnchorY);
      if (std::abs(d0y) < std::abs(d0x)) {
        dx = static_cast<int>(static_cast<float>(C.x) - ax);
        dy = static_cast<int>(m_fAnchorY - ay);
      } else {
        dx = static_cast<int>(m_fAnchorX - ax);
        dy = static_cast<int>(static_cast<float>(C.y) - ay);
      }
    }
  } else {
    // Shift Smooth moves by the step since the last pointer position instead, which relies on
    // m_ptLast being updated at the end of each move.
    const CPoint L = ClientToChar(m_ptLast);
    dx = C.x - L.x;
    dy = C.y - L.y;
    if (g.shift) {
      const CPoint R = ClientToChar(m_ptPress);
      if (std::abs(C.y - R.y) < std::abs(C.x - R.x)) {
        dy = 0;
        // The press point follows the pointer on the suppressed axis, so small sideways drift does
        // not build up and switch the axis later in the drag.
        m_ptPress.y = g.point.y;
      } else {
        dx = 0;
        m_ptPress.x = g.point.x;
      }
    }
  }
  {
    RopScope rop(g.dc, R2_NOTXORPEN);
    // Drawn from the character data, so the old outline has to be erased before the points shift
    // and the new one drawn after.
    m_pDisplay->DisplayQKSelContour(g.dc, &m_CharData, kDisplayOutline, RGB(92, 92, 92), 0);
    // One undo state per drag, stored at the first move that gets here and before the data
    // changes. A click without movement stores none; the release resets the flag.
    if (!m_bUndoSavedInDrag) {
      SaveUndoState();
      m_bUndoSavedInDrag = 1;
    }
    if (shiftSmooth) Corvex_ShiftSelectedSmooth(&m_CharData, dx, dy);
    else Corvex_ShiftSelectedPoints(&m_CharData, dx, dy);
    m_pDisplay->DisplayQKSelContour(g.dc, &m_CharData, kDisplayOutline, RGB(92, 92, 92), 0);
  }
  m_ptLast = g.point;
}

void ViewCharEditor::SelectionRelease(Gesture& g) {
  if (m_nSideBearingDrag != -1) {
    m_nSideBearingDrag = -1;
    Invalidate(TRUE);
    return;
  }
  const float px = static_cast<float>(g.P.x), py = static_cast<float>(g.P.y);
  if (g.tool == static_cast<int>(ID_TOOLS_CHANGELABEL)) {
    int contour = 0, point = 0;
    if (Corvex_IsClickOnPoint(&m_fHitTolerance, &m_CharData, px, py, &contour, &point)) {
      SaveUndoState();
      RedrawContour(g.dc, contour);
      // On a point, Shift makes it the start of its contour and a plain click toggles its label.
      // Both redraws use the same contour, one on each side of the edit.
      if (g.shift) Corvex_SetStartPoint(&m_CharData, point);
      else Corvex_ToggolPoint(&m_CharData, point);
      RedrawContour(g.dc, contour);
    } else if (Corvex_HasSelectedPoint(&m_CharData)) {
      CLabelDlg dlg(this);
      // Only labels 13 (corner), 14 (curve) and 15 (tangent) are accepted. Any other value changes
      // nothing and stores no undo state.
      if (dlg.DoModal() == IDOK && dlg.m_nLabel >= 13 && dlg.m_nLabel <= 15) {
        SaveUndoState();
        const int n = m_CharData.PointCount();
        HandleClass k(m_CharData.m_hKinds, 1), s(m_CharData.m_hSelect, 1);
        auto* kinds = static_cast<short*>(k.Lock());
        const auto* sel = static_cast<const int*>(s.Lock());
        // Points labelled 12 open a contour and are skipped: relabelling one would lose the mark
        // of where the contour begins.
        for (int i = 0; kinds && sel && i < n; ++i)
          if (sel[i] && kinds[i] != 12) kinds[i] = static_cast<short>(dlg.m_nLabel);
      }
      Invalidate(TRUE);
    }
  } else if (AltInKeyboardState()) {
    int contour = 0, point = 0;
    const int hit = Corvex_IsClickOnPoint(&m_fHitTolerance, &m_CharData, px, py, &contour, &point);
    // SelectionPress leaves Alt presses alone, so the edit happens here: Alt on a point toggles
    // its label, Alt with Ctrl inserts a point at the pointer.
    if (hit && !g.ctrl) {
      SaveUndoState();
      RedrawContour(g.dc, contour);
      Corvex_ToggolPoint(&m_CharData, point);
      RedrawContour(g.dc, contour);
    } else if (g.ctrl && m_CharData.PointCount() > 0) {
      SaveUndoState();
      int c1 = 0, index = 0;
      Corvex_FindQKPointFromContour(&m_CharData, px, py, &c1, &index);
      // The contour counts from 1 here, and 0 means none was found, hence the c1 - 1 for
      // RedrawContour.
      if (c1 >= 1) {
        RedrawContour(g.dc, c1 - 1);
        const short before = KindAt(m_CharData, index - 1), at = KindAt(m_CharData, index);
        // The new point becomes a curve point only inside a curve, that is with a 14 or 15 before
        // it and a 14 at the insertion place. Between 15 and 14 it gets 14; between 13 and 14 it
        // gets 13, a corner.
        short kind = ((before == 15 || before == 14) && at == 14) ? 14 : 13;
        float x = px, y = py;
        Corvex_InsertPoints(&m_CharData, &kind, &x, &y, index, 1);
        RedrawContour(g.dc, c1 - 1);
      }
    }
    return;
  }
  // The common release.
  if (m_bAfterDoubleClick) {
    m_bAfterDoubleClick = 0;
    return;
  }
  // m_bDragPoints is set when the press hit a point, so a plain click on empty space clears the
  // selection while a click on a point keeps it. Ctrl or Shift keeps it in either case.
  if (!g.ctrl && !g.shift && m_bDragPoints == 0) {
    DrawAllMarks(g.dc);
    Corvex_DeSelectAllPoints(&m_CharData);
    m_nAnchorPoint = -1;
  }
  DrawRubberBand(g.dc, &m_rcRubberBand);
  m_rcRubberBand.NormalizeRect();
  DrawAllMarks(g.dc);
  // A rubber band holds its rectangle with y up: the lower edge is its "top".
  const CRect& r = m_rcRubberBand;
  // A rectangle is null only if all four values are 0, the state SetRectEmpty leaves below. A
  // click without a band therefore selects nothing here.
  if (!r.IsRectNull())
    Corvex_SelectPointsInRect(&m_CharData, std::min(r.left, r.right), std::min(r.top, r.bottom),
                              std::max(r.left, r.right), std::max(r.top, r.bottom));
  DrawAllMarks(g.dc);
  m_rcRubberBand.SetRectEmpty();
  if (m_nAnchorPoint >= 0) {
    m_bDragPoints = 0;
    // The press sets both points equal, and of the selection moves only a point drag advances
    // m_ptLast. A difference therefore means that points were moved and the character has changed.
    if (m_ptLast != m_ptPress) {
      m_bModified = 1;
      m_bUndoSavedInDrag = 0;
      Invalidate(TRUE);
    }
  }
  m_bUndoSavedInDrag = 0;
}

// ------------------------------------------------------------------ point tools

void ViewCharEditor::DeletePointPress(Gesture& g) {
  if (m_CharData.PointCount() <= 0) return;
  int contour = 0, point = 0;
  Corvex_FindQKPoint(&m_CharData, static_cast<float>(g.P.x), static_cast<float>(g.P.y), &contour, &point);
  // Contour and point count from 1 in this search, 0 meaning none, while the calls below count
  // from 0.
  if (point < 1) return;
  SaveUndoState();
  {
    RopScope rop(g.dc, R2_NOTXORPEN);
    RedrawContour(g.dc, contour - 1);
  }
  // Deletion works on the selection, so the found point has to be selected first.
  Corvex_SelectPoint(&m_CharData, point - 1);
  Corvex_DeleteQKSelPoints(&m_CharData);
  Invalidate(TRUE);
}

void ViewCharEditor::InsertPointPress(Gesture& g) {
  if (m_CharData.PointCount() <= 0) return;
  int contour = 0, index = 0;
  float x = static_cast<float>(g.P.x), y = static_cast<float>(g.P.y);
  // Yields the contour, counted from 1, and the index at which to insert. The new point takes the
  // pointer's position, not the nearest place on the outline.
  Corvex_FindQKPointFromContour(&m_CharData, x, y, &contour, &index);
  if (contour < 1) return;
  SaveUndoState();
  RedrawContour(g.dc, contour - 1);
  // Shift makes a corner point (also with Ctrl), Ctrl a tangent point, neither a curve point.
  short kind = g.shift ? 13 : g.ctrl ? 15 : 14;
  Corvex_InsertPoints(&m_CharData, &kind, &x, &y, index, 1);
  RedrawContour(g.dc, contour - 1);
}

// The keys choose the action. On a point: alone adds a vertical guide line through it, Ctrl a
// horizontal one; Shift moves the point to the nearest vertical line, Ctrl+Shift to the nearest
// horizontal one. With Alt no point is needed: the guide line nearest the pointer is deleted, or
// with Ctrl selected.
void ViewCharEditor::FitPointPress(Gesture& g) {
  const float px = static_cast<float>(g.P.x), py = static_cast<float>(g.P.y);
  if (!g.alt) {
    int contour = 0, point = 0;
    if (!Corvex_IsClickOnPoint(&m_fHitTolerance, &m_CharData, px, py, &contour, &point)) return;
    float x = 0, y = 0;
    short kind = 0;
    Corvex_GetQKPoint(&m_CharData, &x, &y, &kind, point);
    if (!g.ctrl && !g.shift) {
      // Guide lines lie at whole units, so a point at x = 120.7 gives a line at 120. A negative
      // index leaves the selected line as it was.
      const int i = AddVertGuideLine(static_cast<int>(x));
      if (i >= 0) m_nSelVGuide = i;
      Invalidate(TRUE);
    } else if (g.ctrl && !g.shift) {
      const int i = AddHorzGuideLine(static_cast<int>(y));
      if (i >= 0) m_nSelHGuide = i;
      Invalidate(TRUE);
    } else {
      const bool vertical = !g.ctrl;
      float distance = 0;
      const int i = vertical ? FindNearestVertGuideLine(x, &distance) : FindNearestHorzGuideLine(y, &distance);
      if (i < 0) return;
      SaveUndoState();
      RedrawContour(g.dc, contour);
      if (vertical) x = static_cast<float>(GetVertGuideLine(i));
      else y = static_cast<float>(GetHorzGuideLine(i));
      Corvex_SetQKPoint(&m_CharData, &x, &y, &kind, point);
      int startContour = contour;
      // The end point of a contour has to follow its start point or the outline would open. Only
      // the fitted coordinate is copied: a start at x = 98 moved to a line at 100 sets the end's x
      // to 100 and leaves its y.
      if (Corvex_IsStartPoint(&m_CharData, &startContour, point)) {
        const int end = Corvex_FindEndPoint(&m_CharData, startContour);
        if (end != -1) editorkit::SetPointCoordinate(m_CharData, end, vertical, vertical ? x : y);
      }
      RedrawContour(g.dc, contour);
    }
    return;
  }
  float dh = 0, dv = 0;
  const int h = FindNearestHorzGuideLine(py, &dh);
  const int v = FindNearestVertGuideLine(px, &dv);
  // 0 means that neither kind of line was found, 1 that the horizontal one is nearer; anything
  // else is treated as vertical.
  const int nearer = editorkit::NearerGuideLine(h, dh, v, dv);
  if (nearer == 0) {
    AfxMessageBox("No Guideline found", MB_OK);
    Invalidate(TRUE);
    return;
  }
  const bool horizontal = nearer == 1;
  if (!g.ctrl) {
    // The selected index is dropped with the deletion, since it may no longer name the same line.
    if (horizontal) DeleteHorzGuideLine(h), m_nSelHGuide = -1;
    else DeleteVertGuideLine(v), m_nSelVGuide = -1;
  } else {
    if (horizontal) m_nSelHGuide = h;
    else m_nSelVGuide = v;
  }
  Invalidate(TRUE);
}

void ViewCharEditor::DigitizePress(Gesture& g) {
  // The first point of a contour gets 12; later ones get 13 with Alt, 15 with Ctrl and 14
  // otherwise. m_bContourStarted carries this from press to press until the contour closes.
  short kind = 12;
  if (m_bContourStarted) kind = g.alt ? 13 : g.ctrl ? 15 : 14;
  m_bContourStarted = 1;
  CPoint P = g.P;
  CTabletDigitizer* d = Digitizer();
  if (m_IsMarksSet) d->DrawPointMarks(g.dc);
  // With Shift the point goes where the axis-aligned rubber line ended, not under the pointer.
  // m_ptPress moves there too, as the next line starts from it.
  if (d->m_nCount > 0 && g.shift) {
    m_ptPress = m_ptLast;
    P = ClientToChar(m_ptPress);
  }
  d->AddPoint(static_cast<float>(P.x), static_cast<float>(P.y), kind);
  if (m_IsMarksSet) d->DrawPointMarks(g.dc);
  if (kind == 12 || d->m_nCount < 2) return;
  m_pDisplay->DrawClipLine(g.dc, d->X(d->m_nCount - 2), d->Y(d->m_nCount - 2), d->X(d->m_nCount - 1),
                           d->Y(d->m_nCount - 1));
  // A contour closes when the new point comes within the hit tolerance. The segments drawn so far
  // are then drawn again to erase them, and the points become a contour of the character.
  if (d->IsContourClosed(m_fHitTolerance)) {
    SaveUndoState();
    {
      RopScope rop(g.dc, R2_NOTXORPEN);
      for (int i = 1; i < d->m_nCount; ++i)
        m_pDisplay->DrawClipLine(g.dc, d->X(i - 1), d->Y(i - 1), d->X(i), d->Y(i));
    }
    {
      // The handle guards end with this block, before ResetPoints runs on the same digitizer.
      HandleClass hx(d->m_hX, 1), hy(d->m_hY, 1), hk(d->m_hKind, 1);
      Corvex_AddContour(&m_CharData, static_cast<short*>(hk.Lock()), static_cast<float*>(hx.Lock()),
                        static_cast<float*>(hy.Lock()), d->m_nCount);
    }
    d->ResetPoints();
    m_bContourStarted = 0;
    Invalidate(TRUE);
  }
}

void ViewCharEditor::DigitizeMove(Gesture& g) {
  CTabletDigitizer* d = m_pDigitizer;
  if (!d || d->m_hContext || d->m_nCount < 1 || g.point == m_ptPress) return;
  RopScope rop(g.dc, R2_NOTXORPEN);
  // Redraws the line of the previous move to erase it. Right after a press both ends are equal, so
  // there is nothing to erase yet.
  const CPoint a = ClientToLogical(g.dc, m_ptPress);
  const CPoint b = ClientToLogical(g.dc, m_ptLast);
  g.dc->MoveTo(a);
  g.dc->LineTo(b);
  CPoint end = g.point;
  if (g.shift) {
    // Shift aligns the line to the axis with the larger distance in pixels: from (100, 100) to a
    // pointer at (160, 120) it ends at (160, 100). Equal distances give a vertical line.
    if (std::abs(g.point.y - m_ptPress.y) < std::abs(g.point.x - m_ptPress.x)) end.y = m_ptPress.y;
    else end.x = m_ptPress.x;
  }
  // Holds the aligned end, not the raw pointer, because the next move must erase exactly this line
  // and a Shift press takes its point from here.
  m_ptLast = end;
  g.dc->MoveTo(a);
  g.dc->LineTo(ClientToLogical(g.dc, end));
}
