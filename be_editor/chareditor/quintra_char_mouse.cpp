// The mouse engine of Quintra's character editor: the frame of every press, move and
// release (modifiers, glyph coordinates, the pick tolerance, the hit point and its
// partner, the side-bearing lines, the point tip and the status read-out), the tables
// that hand each tool its steps, and the steps of the point tools: Arrow and Shift
// Smooth (selection, modifier edits, point, tangent, section and side-bearing drags),
// Delete Point, Insert Point and Change Label.
#include <cmath>
#include <cstdlib>

#include "afx_input.h"
#include "be_delete.h"
#include "be_sections.h"
#include "corvex_find.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "editor_frames.h"
#include "heptal.h"
#include "mirvale_moves.h"
#include "mirvale_points.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_char_mouse.h"

namespace quintra {

using editorkit::EventDC;
using editorkit::KindAt;
using editorkit::PointAt;
using editorkit::RopScope;

namespace {
// The section-select keys: X, F9 and the key 0xBF.
bool SectionKeyHeld() {
  return editorkit::KeyInKeyboardState(0x58) || editorkit::KeyInKeyboardState(0x78) ||
         editorkit::KeyInKeyboardState(0xBF);
}

}  // namespace

// ------------------------------------------------------------------ the tables

const ViewCharEditor::ToolSteps* ViewCharEditor::StepsOf(int tool) {
  // press, move, release of every tool that does something of its own; the others run
  // only the common steps.
  static const ToolSteps kTable[] = {
      {ID_TOOL_ARROW, &ViewCharEditor::ArrowPress, &ViewCharEditor::ArrowMove, &ViewCharEditor::ArrowRelease},
      {ID_TOOL_DELETE_POINT, &ViewCharEditor::DeletePointPress, nullptr, nullptr},
      {ID_TOOL_INSERT_POINT, &ViewCharEditor::InsertPointPress, nullptr, nullptr},
      {ID_TOOL_CHANGE_LABEL, nullptr, nullptr, &ViewCharEditor::ChangeLabelRelease},
      {ID_TOOL_SHIFT_SMOOTH, &ViewCharEditor::ArrowPress, &ViewCharEditor::ArrowMove, &ViewCharEditor::ArrowRelease},
      {ID_TOOL_SHIFT_OUTLINE, &ViewCharEditor::ShiftOutlinePress, &ViewCharEditor::ShiftOutlineMove,
       &ViewCharEditor::ShiftOutlineRelease},
      {ID_TOOL_PEN, &ViewCharEditor::PenPress, &ViewCharEditor::PenMove, &ViewCharEditor::PenRelease},
      {ID_TOOL_MOVE_SCREEN, &ViewCharEditor::MoveScreenPress, nullptr, nullptr},
      {ID_TOOL_ZOOM, nullptr, &ViewCharEditor::ZoomMove, &ViewCharEditor::ZoomRelease},
      {ID_TOOL_CIRCLE, nullptr, &ViewCharEditor::ShapeMove, &ViewCharEditor::ShapeRelease},
      {ID_TOOL_RECTANGLE, nullptr, &ViewCharEditor::ShapeMove, &ViewCharEditor::ShapeRelease},
      {ID_TOOL_TRI_EDGE, nullptr, &ViewCharEditor::ShapeMove, &ViewCharEditor::ShapeRelease},
      {ID_TOOL_POLYLINE, nullptr, &ViewCharEditor::ShapeMove, &ViewCharEditor::ShapeRelease},
      {ID_TOOL_STAR, nullptr, &ViewCharEditor::ShapeMove, &ViewCharEditor::ShapeRelease},
      {ID_TOOL_ELLIPSIS, nullptr, &ViewCharEditor::ShapeMove, &ViewCharEditor::ShapeRelease},
      {ID_TOOL_CHANGE_SENSE, nullptr, nullptr, &ViewCharEditor::ChangeSenseRelease},
      {ID_TOOL_MEASUREMENT, &ViewCharEditor::MeasurePress, &ViewCharEditor::MeasureMove,
       &ViewCharEditor::MeasureRelease},
      {ID_TOOL_ROTATE, &ViewCharEditor::RotatePress, &ViewCharEditor::RotateMove, &ViewCharEditor::RotateRelease},
      {ID_TOOL_ADJUST_BASELINE, &ViewCharEditor::TwoPointPress, nullptr, nullptr},
      {ID_TOOL_SCALE, &ViewCharEditor::TrackerPress, nullptr, nullptr},
      {ID_TOOL_FIT_TO_GUIDE_LINE, &ViewCharEditor::FitPointPress, nullptr, nullptr},
      {ID_TOOL_SC_BACKGROUND, &ViewCharEditor::TrackerPress, nullptr, nullptr},
      {ID_TOOL_BE_BACKGROUND, &ViewCharEditor::TrackerPress, nullptr, nullptr},
      {ID_TOOL_T_DISCONNECTION, &ViewCharEditor::TwoPointPress, nullptr, nullptr},
      {ID_TOOL_I_DISCONNECTION, &ViewCharEditor::TwoPointPress, &ViewCharEditor::IDisconnectMove,
       &ViewCharEditor::IDisconnectRelease},
  };
  // A linear search is enough for this short table. A tool that isn't listed yields null, and a
  // listed tool may leave a step null, so the callers test both before they dispatch.
  for (const ToolSteps& s : kTable)
    if (s.tool == tool) return &s;
  return nullptr;
}

// ------------------------------------------------------------------ helpers

ViewCharEditor::Event ViewCharEditor::MakeEvent(UINT flags, CPoint point, CDC* dc) {
  // The tool is read afresh for each event, so press, move and release are dispatched by the tool
  // current at that moment. P holds the pointer in glyph units, while point stays in client
  // pixels.
  Event e;
  e.flags = flags;
  e.point = point;
  e.keys = editorkit::ReadModifiers(flags);
  e.tool = GetCurrentTool();
  e.dc = dc;
  e.P = ClientToGlyph(point);
  return e;
}

// The tolerance depends on the display and the device context, so press and move refresh it before
// they pick. A release doesn't call this: its steps pick with the tolerance left by the last press
// or move.
void ViewCharEditor::UpdatePickTolerance(CDC* dc) {
  const editorkit::PickTolerance t = editorkit::PickToleranceFor(*m_pDisplay, dc, m_fPickRadius);
  m_nPickRadius = t.pixels;
  m_fPickTolerance = t.units;
}

// Plain red stands in when there is no application object to go with the colour settings.
COLORREF ViewCharEditor::SelectionColor() const {
  const CQuintraApp* app = QuintraApp();
  return app ? m_colors.PointSelCol : RGB(255, 0, 0);
}

// The contour index counts from zero. Under R2_NOTXORPEN a second identical drawing restores the
// pixels, so one call before an edit takes the old outline off the screen and one after it puts
// the new outline on. A negative index is ignored, which lets callers pass "contour - 1" when
// their search found nothing.
void ViewCharEditor::EraseContour(CDC* dc, int contour) {
  if (contour < 0 || m_CharData.PointCount() <= 0) return;
  const CQuintraApp* app = QuintraApp();
  const ColorBlock c = app ? m_colors : ColorBlock{};
  RopScope rop(dc, R2_NOTXORPEN);
  m_pDisplay->DisplayBEContour(dc, &m_CharData, contour, m_nDisplayMode, m_settings.FillDisplay, c.OutlineColor);
  if (m_settings.IsMarksSet)
    m_pDisplay->ShowBeContourMarks(dc, &m_CharData, contour, c.StartColor, c.CornerColor, c.CurveColor,
                                   c.TangentColor, 10, 1.0f, m_settings.MarkSize, 0, m_settings.HideControlPoints);
}

// Works in pairs like EraseContour: the drags call it before and after the points move, so the
// first call removes the preview and the second draws it at the new place. An edit slipped in
// outside the pair would leave stale lines behind. Marks are drawn for the contour of m_nHitPoint
// and are skipped when that is negative.
void ViewCharEditor::EraseSelection(CDC* dc, int lastArgument) {
  if (m_CharData.PointCount() <= 0) return;
  const CQuintraApp* app = QuintraApp();
  const ColorBlock c = app ? m_colors : ColorBlock{};
  RopScope rop(dc, R2_NOTXORPEN);
  m_pDisplay->DisplayBESelContour(dc, &m_CharData, 1, kPreviewGrey, lastArgument);
  if (m_settings.IsMarksSet && m_nHitPoint >= 0) {
    int contour = 0;
    Corvex_FindContour(&m_CharData, m_nHitPoint, &contour);
    m_pDisplay->ShowBeContourMarks(dc, &m_CharData, contour, c.StartColor, c.CornerColor, c.CurveColor,
                                   c.TangentColor, 10, 1.0f, m_settings.MarkSize, lastArgument,
                                   m_settings.HideControlPoints);
  }
}

// Stores the hit point's position and kind at the press, plus the neighbour that gives its tangent
// line. The drags measure from these stored values, not from the moving point. Kind 12 starts a
// contour, 13 is a corner, 14 a control point and 15 a smooth anchor. A corner has no partner, so
// the partner fields then keep their earlier values.
void ViewCharEditor::ReadHitAndPartner(int point) {
  const int n = m_CharData.PointCount();
  Corvex_GetQKPoint(&m_CharData, &m_fRefX, &m_fRefY, &m_nRefKind, point);
  int partner = -1;
  // A control point pairs with the anchor on its own side. With an anchor at 4, controls at 5 and
  // 6 and an anchor at 7, a hit on 5 sees another control at 6 and takes 4; a hit on 6 sees no
  // control at 7 and takes 7.
  if (m_nRefKind == 14) partner = KindAt(m_CharData, point + 1) == 14 ? point - 1 : point + 1;
  else if (m_nRefKind == 15) partner = point - 1;
  else if (m_nRefKind == 12) partner = point + 1;
  if (partner >= 0 && partner < n) Corvex_GetQKPoint(&m_CharData, &m_fPartnerX, &m_fPartnerY, &m_nPartnerKind, partner);
}

CPoint ViewCharEditor::GlyphToClient(float x, float y) {
  // The conversion to glyph units is affine in each axis: two samples invert it, and the
  // pixels around the estimate pick the one that reads back nearest.
  constexpr int kSpan = 4096;
  // The wide span keeps the rounding of the integer samples small against the slope. If pixel 0
  // reads as 100 and pixel 4096 as 2148, the scale is 4096 / 2048 = 2 pixels per unit, and glyph x
  // 600 lands on (600 - 100) * 2 = pixel 1000.
  const CPoint g0 = ClientToGlyph(CPoint(0, 0)), g1 = ClientToGlyph(CPoint(kSpan, kSpan));
  // A zoom at which both samples read the same would divide by zero; the scale then becomes 0 and
  // the estimate for that axis is pixel 0.
  const double sx = g1.x != g0.x ? static_cast<double>(kSpan) / (g1.x - g0.x) : 0.0;
  const double sy = g1.y != g0.y ? static_cast<double>(kSpan) / (g1.y - g0.y) : 0.0;
  const CPoint p(static_cast<int>(std::lround((x - static_cast<float>(g0.x)) * sx)),
                 static_cast<int>(std::lround((y - static_cast<float>(g0.y)) * sy)));
  return editorkit::NearestClientPixel(p, [this](CPoint q) { return ClientToGlyph(q); }, x, y);
}

// ------------------------------------------------------------------ the frame

int ViewCharEditor::OnCreate() {
  // Only a failure of the base class fails the creation of the view. If the tip can't be created,
  // the pointer goes back to null and the mouse handlers work without it.
  if (CBigScrollView::OnCreate() == -1) return -1;
  if (!m_pDataTip) {
    m_pDataTip = new TFXDataTip;
    if (!m_pDataTip->Create(this)) {
      delete m_pDataTip;
      m_pDataTip = nullptr;
    }
  }
  return 0;
}

// Prepares the state that the tool's press step relies on, in a fixed order: flags and positions
// are reset, the tolerance is refreshed, the hit is looked up with that tolerance, and then the
// step runs. A step can therefore count on the reference point, the partner and m_nMetricLine
// being settled for this press.
void ViewCharEditor::OnLButtonDown(UINT flags, CPoint point) {
  // A press hides the point tip.
  if (m_pDataTip) m_pDataTip->Hide();
  m_bFirstRotStep = 1;
  m_bShiftAtDown = (flags & MK_SHIFT) != 0;
  m_ptDown = m_ptLast = point;
  m_bButtonDown = 1;
  m_bTangential = 0;
  EventDC dc(this);
  Event e = MakeEvent(flags, point, dc.get());
  m_ptPenHandle = e.P;
  // -1 means that no side-bearing line is held; 1 is the left edge and 2 the right edge.
  m_nMetricLine = -1;
  UpdatePickTolerance(e.dc);
  int contour = 0, hit = 0;
  // Points go before the side-bearing lines: a line is tested when no point lies within the
  // tolerance, so a point sitting on a line can still be picked.
  if (m_CharData.PointCount() > 0 &&
      Corvex_IsClickOnPoint(&m_fPickTolerance, &m_CharData, e.x(), e.y(), &contour, &hit)) {
    ReadHitAndPartner(hit);
  } else if (m_settings.IsLSBRSBGuideLineSet == 1) {
    // The line is grabbed; its drag takes the undo copy at its first change, so that a
    // press alone leaves the character unchanged.
    int which = -1;
    if (Corvex_IsClickOnLSBRSB(&m_fPickTolerance, e.x(), e.y(), &m_CharData, &which) && (which == 1 || which == 2))
      m_nMetricLine = which;
  }
  // Cleared for each press, so that the first real change of a drag takes one undo copy and the
  // later moves of the same drag take none.
  m_bUndoSaved = 0;
  if (const ToolSteps* s = StepsOf(e.tool); s && s->press) (this->*(s->press))(e);
  if (m_hWnd) SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
}

void ViewCharEditor::OnMouseMove(UINT flags, CPoint point) {
  CRect client;
  GetClientRect(&client);
  if (m_settings.IsCrossCursorSet && client.PtInRect(point) && m_hWnd) {
    if (CDC* cross = GetDC()) {
      // m_ptCursor remembers where the cross was last drawn. The first call goes to that place and
      // the second to the new one, so the field must change together with the drawing and stays
      // put while the pointer is outside the client area.
      DrawCrossCursor(cross, m_ptCursor.x, m_ptCursor.y, m_settings.CrossCursor);
      DrawCrossCursor(cross, point.x, point.y, m_settings.CrossCursor);
      ReleaseDC(cross);
    }
    m_ptCursor = point;
  }
  m_ptMove = m_ptMouse = point;
  EventDC dc(this);
  Event e = MakeEvent(flags, point, dc.get());
  UpdatePickTolerance(e.dc);
  // The result of the pick is ignored on purpose of the tip: the indices it fills in are handed to
  // ShowReadouts whether or not the point is within the tolerance.
  int contour = 0, nearest = 0;
  if (m_CharData.PointCount() > 0)
    Corvex_IsClickOnPoint(&m_fPickTolerance, &m_CharData, e.x(), e.y(), &contour, &nearest);
  if (const ToolSteps* s = StepsOf(e.tool); s && s->move) (this->*(s->move))(e);
  ShowReadouts(e, contour, nearest);
}

void ViewCharEditor::ShowReadouts(Event& e, int contour, int point) {
  // The tip of the nearest point, however far it is; never while a modifier is held,
  // the button is down or the pen draws. Moving off the armed point hides the tip.
  const bool tip = !m_bButtonDown && !e.keys.ctrl && !e.keys.shift && e.tool != ID_TOOL_PEN && m_bDataTip == 1 &&
                   m_CharData.PointCount() > 0;
  if (tip) {
    float x = 0, y = 0;
    PointAt(m_CharData, point, x, y);
    // Indices count from zero inside the editor and from one in the text shown to the user.
    m_strPointTip = editorkit::PointTipText(contour + 1, point + 1, x, y).c_str();
    if (m_pDataTip) {
      if (m_pDataTip->m_tipText != m_strPointTip) m_pDataTip->Hide();
      m_pDataTip->On(TRUE);
      m_pDataTip->SetTip(e.point, m_strPointTip);
    }
  } else if (m_pDataTip) {
    m_pDataTip->Hide();
  }
  editorkit::ShowStatusPane(EditorMainFrame(), editorkit::PositionReadout(e.P.x, e.P.y).c_str());
}

// Ends the press for any tool. The button flag is cleared before the tool's release step runs, and
// the character preview and coordinate list are refreshed afterwards even for tools without a
// release step.
void ViewCharEditor::OnLButtonUp(UINT flags, CPoint point) {
  m_bShiftOutline = 0;
  m_bButtonDown = 0;
  {
    // The inner block ends the event's device context before the preview and the coordinate list
    // are refreshed.
    EventDC dc(this);
    Event e = MakeEvent(flags, point, dc.get());
    m_nPickRadius = static_cast<int>(m_fPickRadius);
    ::ReleaseCapture();
    if (const ToolSteps* s = StepsOf(e.tool); s && s->release) (this->*(s->release))(e);
    // A line grabbed by any other tool is let go with the button.
    if (m_nMetricLine != -1) {
      m_nMetricLine = -1;
      Invalidate(TRUE);
    }
    ::ReleaseCapture();
  }
  RefreshCharInfoPreview();
  UpdateCoordinateList();
  if (m_bDigitizingNumbers) Invalidate(TRUE);
}

// ------------------------------------------------------------------ Arrow and Shift Smooth: press

void ViewCharEditor::ArrowPress(Event& e) {
  // Chooses the action by modifier. The pairs are tested before Alt alone, or Ctrl+Alt and
  // Alt+Shift would end up in the Alt branch; with all three keys held, Ctrl+Alt wins. The last
  // branch covers Ctrl, Shift and no modifier, and it arms the drags that ArrowMove carries out.
  SetCapture();
  if (m_nMetricLine == 1 || m_nMetricLine == 2) return;  // the capture stays over the line drag
  const bool sectionKey = SectionKeyHeld();
  const bool ctrl = e.keys.ctrl, shift = e.keys.shift, alt = e.keys.alt;
  const int n = m_CharData.PointCount();
  float x = e.x(), y = e.y();
  if (ctrl && alt) {
    if (n > 0) {
      SaveUndoState();
      Mirvale_InsertPoints(&m_CharData, &x, &y);
      Invalidate(TRUE);
    }
  } else if (ctrl && shift) {
    // The point fits the nearer guide line (the horizontal one at a tie).
    int contour = 0, point = 0;
    if (n > 0 && Corvex_IsClickOnPoint(&m_fPickTolerance, &m_CharData, x, y, &contour, &point)) {
      float dh = 0, dv = 0;
      const int h = FindNearestHorzGuideLine(y, &dh), v = FindNearestVertGuideLine(x, &dv);
      // The answer is 0 for no guide line, 2 for the vertical one and otherwise the horizontal
      // one. The flag and the coordinate passed to FitPointToGuide must be chosen by the same
      // test, since one names the axis and the other gives the position on it.
      const int nearer = editorkit::NearerGuideLine(h, dh, v, dv);
      if (nearer == 0) {
        AfxMessageBox("No Guideline found", MB_OK);
      } else {
        FitPointToGuide(point, nearer == 2,
                        static_cast<float>(nearer == 2 ? GetVertGuideLine(v) : GetHorzGuideLine(h)), true);
        Invalidate(TRUE);
      }
    }
  } else if (alt && shift) {
    StraightenHandles(e);
  } else if (alt) {
    if (n > 0) {
      SaveUndoState();
      int contour = 0, nearest = 0;
      Corvex_IsClickOnPoint(&m_fPickTolerance, &m_CharData, x, y, &contour, &nearest);
      EraseContour(e.dc, contour);
      Mirvale_ToggolPoint(&m_CharData, &x, &y);
      Invalidate(TRUE);
    }
    // The toggle is finished at the press. Clearing the button flag makes ArrowMove ignore the
    // moves that follow, so no drag starts from it.
    m_bButtonDown = 0;
  } else {
    int contour = 0, point = 0;
    const int hit = n > 0 && Corvex_IsClickOnPoint(&m_fPickTolerance, &m_CharData, x, y, &contour, &point);
    if (hit) {
      if (ctrl) {
        SaveUndoState();
        Mirvale_ToggleAnchorPointLabel(&m_CharData, point, 1);
        m_pDisplay->DrawSelectedPoint(e.dc, &m_CharData, point, SelectionColor());
        Invalidate(TRUE);
      } else if (shift && sectionKey) {
        // SelectRange needs the previous m_nHitPoint as the far end of the range, so it has to run
        // before that field takes the new point below.
        SelectRange(e, point);
      } else if (shift) {
        Corvex_ToggolSelectPoint(&m_CharData, point);
        m_pDisplay->DrawSelectedPoint(e.dc, &m_CharData, point, SelectionColor());
        Invalidate(TRUE);
        // Marks the coming drag as tangential: PointDrag will then slide a control point or smooth
        // anchor along the line through its partner.
        m_bTangential = 1;
        m_bDragPoint = 1;
      } else {
        // A press on a point that is already selected keeps the whole selection, so the drag moves
        // the group. A press on an unselected point replaces the selection with that point.
        if (!Corvex_IsPointSelected(&m_CharData, point)) {
          m_pDisplay->DrawSelectedChar(e.dc, &m_CharData, SelectionColor());
          Corvex_DeSelectAllPoints(&m_CharData);
          Corvex_SelectPoint(&m_CharData, point);
          m_pDisplay->DrawSelectedPoint(e.dc, &m_CharData, point, SelectionColor());
        }
        m_bDragPoint = 1;
      }
      m_nHitPoint = point;
    } else {
      // The order matters here. ArrowMove tests m_bDragPoint before m_bDragSection, so the point
      // flag is cleared for a section drag to get its turn; SelectSectionAt comes last because it
      // may set the point flag again.
      if (ctrl) ArmSectionDrag(e);
      m_bDragPoint = 0;
      if (sectionKey) SelectSectionAt(e);
    }
  }
  ::ReleaseCapture();
}

// Makes a handle exactly horizontal or vertical by moving the clicked control point into line with
// its anchor. Clicks that miss, hit something other than a control point or find no anchor return
// before the undo copy, so they leave no empty undo step.
void ViewCharEditor::StraightenHandles(Event& e) {
  const int n = m_CharData.PointCount();
  int contour = 0, control = 0;
  if (n <= 0 || !Corvex_IsClickOnPoint(&m_fPickTolerance, &m_CharData, e.x(), e.y(), &contour, &control)) return;
  if (KindAt(m_CharData, control) != 14) return;
  int anchor = -1, beyond = -1;
  if (Mirvale_FindAnchorControlIndices(&m_CharData, control, &anchor, &beyond) != 0) return;
  if (anchor < 0 || anchor >= n) return;
  SaveUndoState();
  float ax = 0, ay = 0, cx = 0, cy = 0;
  PointAt(m_CharData, anchor, ax, ay);
  PointAt(m_CharData, control, cx, cy);
  // The longer offset decides. With the anchor at (100, 100) and the control at (180, 130), 80 >
  // 30 makes the handle horizontal and the control moves to (180, 100). Equal offsets give a
  // vertical handle.
  const bool horizontal = std::fabs(cx - ax) > std::fabs(cy - ay);
  const short anchorKind = KindAt(m_CharData, anchor);
  auto align = [&](int i) { editorkit::SetPointCoordinate(m_CharData, i, !horizontal, horizontal ? ay : ax); };
  // A smooth anchor with controls on both sides has both aligned to the same coordinate, so the
  // two handles stay in one line through it. Moving one of them would break the smooth join.
  if (anchorKind == 15 && beyond >= 0 && beyond < n && KindAt(m_CharData, beyond) == 14) {
    align(control);
    align(beyond);
  } else {
    align(control);
    if (anchorKind == 15) {
      int first = 0, last = 0;
      Mirvale_FindStartEndIndex(&m_CharData, anchor, &first, &last);
      HandleClass hk(m_CharData.m_hKinds, 1), hx(m_CharData.m_hX, 1), hy(m_CharData.m_hY, 1);
      auto* k = static_cast<short*>(hk.Lock());
      auto* x = static_cast<float*>(hx.Lock());
      auto* y = static_cast<float*>(hy.Lock());
      // With one handle to move, the far side can't follow. If the anchor no longer passes the
      // smoothness test, its kind is changed from 15 to 13, a corner, so that the label agrees
      // with the shape.
      if (k && x && y && !Mirvale_is_smooth_anchor(k, x, y, first, last, anchor)) k[anchor] = 13;
    }
  }
  Invalidate(TRUE);
}

// Extends the selection forward along the contour from the last hit point to the clicked one,
// passing over the contour's end when needed. Points already selected are skipped, so nothing is
// deselected and no marker is drawn twice.
void ViewCharEditor::SelectRange(Event& e, int point) {
  int first = 0, last = 0;
  // A click on the start point counts as a click on the contour's last index, so a forward range
  // can run up to the end.
  if (KindAt(m_CharData, point) == 12) {
    Mirvale_FindStartEndIndex(&m_CharData, point, &first, &last);
    point = last;
  }
  if (m_nHitPoint < 0) m_nHitPoint = point;
  // The two start values differ, so if neither lookup finds a contour the comparison below still
  // fails and nothing is selected.
  int anchorContour = -1, pointContour = -2;
  Corvex_FindContour(&m_CharData, m_nHitPoint, &anchorContour);
  Corvex_FindContour(&m_CharData, point, &pointContour);
  if (anchorContour != pointContour) return;
  auto select = [&](int from, int to) {
    for (int i = from; i <= to; ++i)
      if (!Corvex_IsPointSelected(&m_CharData, i)) {
        Corvex_SelectPoint(&m_CharData, i);
        m_pDisplay->DrawSelectedPoint(e.dc, &m_CharData, i, SelectionColor());
      }
  };
  // The wrapped case. On a contour from 10 to 20, with the last hit at 17 and a click on 12, the
  // points 10 to 12 and 17 to 20 are selected, and 13 to 16 are left alone.
  if (m_nHitPoint > point) {
    select(Corvex_FindStartPoint(&m_CharData, pointContour), point);
    select(m_nHitPoint, Corvex_FindEndPoint(&m_CharData, pointContour));
  } else {
    select(m_nHitPoint, point);
  }
}

// Finds the section near a position and returns the index of its first point, or -1. The work
// array carries data both ways: it goes in as x and y and comes back with the section index in
// element 0 and, for a curve, the parameter in element 1, which SelectSectionAt reads afterwards.
int ViewCharEditor::FindSection(float x, float y) {
  m_afSectionWork[0] = x;
  m_afSectionWork[1] = y;
  if (m_CharData.PointCount() <= 0) {
    m_afSectionWork[0] = -1.0f;
  } else {
    Mirvale_FindIndex(&m_CharData, m_afSectionWork);
  }
  const float s = m_afSectionWork[0];
  // The float is checked before the cast, because converting NaN or an out-of-range value to int
  // is undefined. With 12 points, 7.0 gives section 7, while 12.0 and negative values give -1.
  m_nSectionIndex = std::isfinite(s) && s >= 0 && s < static_cast<float>(m_CharData.PointCount())
                        ? static_cast<int>(s)
                        : -1;
  return m_nSectionIndex;
}

// A curved section occupies four consecutive points: the anchor s, the controls s + 1 and s + 2,
// and the anchor s + 3. Any other place gets a message and -1, so callers can use those indices
// without further checks.
int ViewCharEditor::CurvedSectionAt(float x, float y) {
  const int s = FindSection(x, y);
  if (s < 0) {
    AfxMessageBox("Please select bezier curve section", MB_OK);
    return -1;
  }
  if (KindAt(m_CharData, s + 1) != 14 || s + 3 >= m_CharData.PointCount()) {
    AfxMessageBox("Please click on curved bezier section", MB_OK);
    return -1;
  }
  return s;
}

// Stores both control points as they stand at the press, s + 1 in the reference fields and s + 2
// in the partner fields. During a section drag m_nHitPoint holds the section's first index, not a
// clicked point.
void ViewCharEditor::ArmSectionDrag(Event& e) {
  const int s = CurvedSectionAt(e.x(), e.y());
  if (s < 0) return;
  Corvex_GetQKPoint(&m_CharData, &m_fPartnerX, &m_fPartnerY, &m_nPartnerKind, s + 2);
  Corvex_GetQKPoint(&m_CharData, &m_fRefX, &m_fRefY, &m_nRefKind, s + 1);
  m_nHitPoint = s;
  m_bDragSection = 1;
  m_bUndoSaved = 0;
}

// Selects or deselects the section under the pointer and arms a point drag. FindSection alone
// doesn't prove a hit, so the distance to the curve or line is checked against the tolerance
// before the selection changes.
void ViewCharEditor::SelectSectionAt(Event& e) {
  const int n = m_CharData.PointCount();
  const int s = FindSection(e.x(), e.y());
  if (s < 0) return;
  const COLORREF color = SelectionColor();
  auto toggle = [&](int i) {
    if (i < 0 || i >= n) return;
    m_pDisplay->DrawSelectedPoint(e.dc, &m_CharData, i, color);
    Corvex_ToggolSelectPoint(&m_CharData, i);
    m_pDisplay->DrawSelectedPoint(e.dc, &m_CharData, i, color);
  };
  auto selected = [&](int i) { return i >= 0 && i < n && Corvex_IsPointSelected(&m_CharData, i); };
  float px = e.x(), py = e.y();
  if (KindAt(m_CharData, s + 1) == 14 && s + 3 < n) {
    // Element 1 of the work array is the parameter of the nearest place on the curve, and
    // evaluating the curve there gives the point to measure the distance from.
    float t = m_afSectionWork[1], bx = 0, by = 0;
    {
      HandleClass hx(m_CharData.m_hX, 1), hy(m_CharData.m_hY, 1);
      int i = s;
      bezfun_(static_cast<float*>(hx.Lock()), static_cast<float*>(hy.Lock()), &i, &t, &bx, &by);
    }
    if (std::hypot(bx - px, by - py) > m_fPickTolerance) return;
    // Without Shift the old selection is dropped first, so the test below finds the ends
    // unselected and selects the section. Deselecting therefore needs Shift.
    if (!e.keys.shift) {
      m_pDisplay->DrawSelectedChar(e.dc, &m_CharData, color);
      Corvex_DeSelectAllPoints(&m_CharData);
    }
    // Both ends selected means the section is switched off, but an end still used by a selected
    // neighbouring curve stays. With the curves 3 to 6 and 6 to 9 selected, Shift on the first one
    // clears 4 and 5 and keeps 6, because control 7 is selected.
    if (selected(s) && selected(s + 3)) {
      if (s > 0 && !(KindAt(m_CharData, s - 1) == 14 && selected(s - 1))) toggle(s);
      if (s + 3 < n && !(KindAt(m_CharData, s + 4) == 14 && selected(s + 4))) toggle(s + 3);
      toggle(s + 1);
      toggle(s + 2);
    } else {
      for (int i = s; i <= s + 3; ++i)
        if (!selected(i)) {
          Corvex_SelectPoint(&m_CharData, i);
          m_pDisplay->DrawSelectedPoint(e.dc, &m_CharData, i, color);
        }
      m_nHitPoint = s + 3;
    }
    m_bDragPoint = 1;
  } else if (s + 1 < n) {
    float ax = 0, ay = 0, bx = 0, by = 0, d = 0, ux = 0, uy = 0, fx = 0, fy = 0;
    int where = 0;
    PointAt(m_CharData, s, ax, ay);
    PointAt(m_CharData, s + 1, bx, by);
    // For a straight section, (fx, fy) is the foot of the pointer on the line, and its distance to
    // the pointer is tested.
    abstax1_(px, py, ax, ay, bx, by, d, ux, uy, fx, fy, where);
    if (std::hypot(fx - px, fy - py) > m_fPickTolerance) return;
    // An end shared with a selected neighbour is left as it is: s when s - 1 is selected, s + 1
    // when both it and s + 2 are.
    if ((s >= 1 && !selected(s - 1)) || s == 0) toggle(s);
    if (s + 2 < n && (!selected(s + 2) || !selected(s + 1))) toggle(s + 1);
    m_bDragPoint = 1;
  }
}

// ------------------------------------------------------------------ Arrow and Shift Smooth: drags

void ViewCharEditor::ArrowMove(Event& e) {
  // Passes the move to one drag in order of precedence: side-bearing line, points, curved section,
  // and the band when nothing is held. A pointer still on the pressed pixel does nothing, so a
  // plain click neither moves a point nor takes an undo copy.
  if (!m_bButtonDown) return;
  if (e.tool == ID_TOOL_ARROW && m_nMetricLine != -1) return MetricLineDrag(e);
  if (m_bDragPoint && m_nHitPoint >= 0) {
    if (e.point == m_ptDown) return;
    return e.tool == ID_TOOL_SHIFT_SMOOTH ? SmoothDrag(e) : PointDrag(e);
  }
  if (e.tool == ID_TOOL_ARROW && m_bDragSection) {
    if (e.point == m_ptDown) return;
    return SectionDrag(e);
  }
  if (m_nMetricLine == -1) BandMove(e);
}

namespace {
// The axis rule of a drag with Shift: P keeps R's y when the horizontal offset is the
// larger; a tie goes to horizontal when tieHorizontal.
void Constrain(float& px, float& py, float rx, float ry, bool tieHorizontal) {
  // With R at (100, 100) and P at (130, 110), 30 > 10 keeps y, and P becomes (130, 100).
  const float ax = std::fabs(px - rx), ay = std::fabs(py - ry);
  const bool horizontal = tieHorizontal ? !(ay > ax) : ax > ay;
  if (horizontal) py = ry;
  else px = rx;
}

// A glyph coordinate as an integer offset, saturated at the range of the moves.
int Whole(float v) {
  // The limit also protects the subtraction in the drags: the largest difference of two results is
  // 2,000,000,000, which still fits a 32-bit int. Fractions are cut toward zero.
  if (!std::isfinite(v)) return 0;
  if (v > 1.0e9f) return 1000000000;
  if (v < -1.0e9f) return -1000000000;
  return static_cast<int>(v);
}
}  // namespace

// Moves the selection so that the hit point follows the pointer. The target may first be projected
// on the tangent line or held to an axis; the difference from the point's present place is then
// applied to the selected points as a whole-unit step.
void ViewCharEditor::PointDrag(Event& e) {
  if (m_nHitPoint >= m_CharData.PointCount()) return;
  // The Shift press toggled the point and may have switched it off, so a tangential drag selects
  // it again, alone.
  if (m_bTangential) {
    Corvex_DeSelectAllPoints(&m_CharData);
    Corvex_SelectPoint(&m_CharData, m_nHitPoint);
  }
  short kind = KindAt(m_CharData, m_nHitPoint);
  bool closingNotCorner = false;
  if (kind == 12) {
    int first = 0, last = 0;
    Mirvale_FindStartEndIndex(&m_CharData, m_nHitPoint, &first, &last);
    m_nHitPoint = last;
    closingNotCorner = KindAt(m_CharData, last) != 13;
  }
  float cx = 0, cy = 0;
  PointAt(m_CharData, m_nHitPoint, cx, cy);
  float tx = e.x(), ty = e.y();
  // Control points, smooth anchors and a start point whose closing point isn't a corner slide
  // along the line from the reference to the partner. Corners don't, and with Shift held they
  // follow the axis rule instead. A foot that isn't finite is dropped and the pointer's own
  // position is used.
  if (m_bTangential && (kind == 14 || kind == 15 || (kind == 12 && closingNotCorner))) {
    float d = 0, ux = 0, uy = 0, fx = 0, fy = 0;
    int where = 0;
    float px = tx, py = ty, ax = m_fRefX, ay = m_fRefY, bx = m_fPartnerX, by = m_fPartnerY;
    abstax1_(px, py, ax, ay, bx, by, d, ux, uy, fx, fy, where);
    if (std::isfinite(fx) && std::isfinite(fy)) tx = fx, ty = fy;
  } else if (e.keys.shift) {
    Constrain(tx, ty, m_fRefX, m_fRefY, true);
  }
  // The step is the whole offset from the press position minus the part already applied, so
  // rounding doesn't build up over many moves. With the reference at 100, the point now at 103 and
  // the pointer at 107, the step is 7 - 3 = 4.
  const int dx = Whole(tx - m_fRefX) - Whole(cx - m_fRefX);
  const int dy = Whole(ty - m_fRefY) - Whole(cy - m_fRefY);
  if (dx == 0 && dy == 0) return;
  EraseSelection(e.dc);
  if (!m_bUndoSaved) {
    SaveUndoState();
    m_bUndoSaved = 1;
  }
  if (m_bTangential) Mirvale_ShiftPointsTangential(&m_CharData, dx, dy);
  else Mirvale_ShiftSelectedPoints(&m_CharData, dx, dy);
  EraseSelection(e.dc);
  m_ptLast = e.point;
}

// Bends a curve by moving its two control points along their own handles. For each handle, the
// pressed position and the present one are projected on the handle's line, and the distance
// between the two feet is added to the control's position at the press.
void ViewCharEditor::SectionDrag(Event& e) {
  const int s = m_nHitPoint;
  if (s < 0 || s + 3 >= m_CharData.PointCount()) return;
  const CPoint D = ClientToGlyph(m_ptDown);
  float ax = 0, ay = 0, bx = 0, by = 0;
  PointAt(m_CharData, s, ax, ay);
  PointAt(m_CharData, s + 3, bx, by);
  // The foot of a position on the line from a to b.
  auto foot = [](float px, float py, float ax, float ay, float bx, float by, float& fx, float& fy) {
    float d = 0, ux = 0, uy = 0;
    int where = 0;
    abstax1_(px, py, ax, ay, bx, by, d, ux, uy, fx, fy, where);
  };
  float d1x = 0, d1y = 0, m1x = 0, m1y = 0, d2x = 0, d2y = 0, m2x = 0, m2y = 0;
  foot(static_cast<float>(D.x), static_cast<float>(D.y), ax, ay, m_fRefX, m_fRefY, d1x, d1y);
  foot(e.x(), e.y(), ax, ay, m_fRefX, m_fRefY, m1x, m1y);
  foot(static_cast<float>(D.x), static_cast<float>(D.y), m_fPartnerX, m_fPartnerY, bx, by, d2x, d2y);
  foot(e.x(), e.y(), m_fPartnerX, m_fPartnerY, bx, by, m2x, m2y);
  float c1x = 0, c1y = 0, c2x = 0, c2y = 0;
  PointAt(m_CharData, s + 1, c1x, c1y);
  PointAt(m_CharData, s + 2, c2x, c2y);
  // For a handle from (0, 0) to (30, 0), a press at (10, 20) has its foot at x 10 and a pointer at
  // (25, 40) has it at 25. The target is 30 + 15 = 45, so a control still at 30 moves by 15.
  const int dx1 = Whole(m_fRefX + (m1x - d1x) - c1x), dy1 = Whole(m_fRefY + (m1y - d1y) - c1y);
  const int dx2 = Whole(m_fPartnerX + (m2x - d2x) - c2x), dy2 = Whole(m_fPartnerY + (m2y - d2y) - c2y);
  Corvex_DeSelectAllPoints(&m_CharData);
  Corvex_SelectPoint(&m_CharData, s + 1);
  // No whole-unit change: s + 2 is left as the one selected point, as after a full step, and no
  // undo copy is taken.
  if (dx1 == 0 && dy1 == 0 && dx2 == 0 && dy2 == 0) {
    Corvex_DeSelectAllPoints(&m_CharData);
    Corvex_SelectPoint(&m_CharData, s + 2);
    return;
  }
  EraseSelection(e.dc);
  if (!m_bUndoSaved) {
    SaveUndoState();
    m_bUndoSaved = 1;
  }
  // Each control point moves alone along its own handle (the smooth neighbours are not
  // realigned: the handle directions stay).
  auto shiftOne = [&](int i, int dx, int dy) {
    float x = 0, y = 0;
    short k = 14;
    Corvex_GetQKPoint(&m_CharData, &x, &y, &k, i);
    x += static_cast<float>(dx);
    y += static_cast<float>(dy);
    Corvex_SetQKPoint(&m_CharData, &x, &y, &k, i);
  };
  shiftOne(s + 1, dx1, dy1);
  Corvex_DeSelectAllPoints(&m_CharData);
  Corvex_SelectPoint(&m_CharData, s + 2);
  shiftOne(s + 2, dx2, dy2);
  EraseSelection(e.dc);
  m_ptLast = e.point;
}

// Moves the held edge to the pointer and brings the header into agreement with it. The line is
// drawn once at the old place to remove it and once at the new one, with the same pen, top and
// bottom, as the inverting mode requires.
void ViewCharEditor::MetricLineDrag(Event& e) {
  std::int32_t& edge = m_nMetricLine == 1 ? m_CharData.m_lLeftEdge : m_CharData.m_lRightEdge;
  if (edge == e.P.x) return;
  // The copy is taken at the drag's first change.
  if (!m_bUndoSaved) {
    SaveUndoState();
    m_bUndoSaved = 1;
  }
  CRect client;
  GetClientRect(&client);
  const CPoint top = ClientToGlyph(CPoint(client.left, client.top));
  const CPoint bottom = ClientToGlyph(CPoint(client.left, client.bottom));
  RopScope rop(e.dc, R2_NOTXORPEN);
  CPen pen(PS_SOLID, 0, m_settings.LSBRSBGuideLine);
  editorkit::SelectScope pick(e.dc, &pen);
  m_pDisplay->DrawClipLine(e.dc, static_cast<float>(edge), static_cast<float>(top.y), static_cast<float>(edge),
                           static_cast<float>(bottom.y));
  edge = e.P.x;
  std::int16_t* h = m_CharData.m_header;
  // Header fields are 16 bits wide; a value such as 40000 is held at 32767 instead of wrapping to
  // a negative number.
  auto clamp16 = [](long v) {
    return static_cast<std::int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
  };
  // The header keeps distances, not edge positions, so it is computed after the edge has changed.
  // With h[12] at 60, a left edge dragged to 20 gives h[9] = 40; with the right edge at 520, h[8]
  // becomes 500.
  if (m_nMetricLine == 1) h[9] = clamp16(static_cast<long>(h[12]) - m_CharData.m_lLeftEdge);
  else h[11] = clamp16(static_cast<long>(m_CharData.m_lRightEdge) - h[13]);
  h[8] = clamp16(static_cast<long>(m_CharData.m_lRightEdge) - m_CharData.m_lLeftEdge);
  m_pDisplay->DrawClipLine(e.dc, static_cast<float>(edge), static_cast<float>(top.y), static_cast<float>(edge),
                           static_cast<float>(bottom.y));
}

// Takes its step from the press position just as PointDrag does, but passes it to the smooth
// moves. Shift holds the drag to an axis here; the tangential flag isn't consulted.
void ViewCharEditor::SmoothDrag(Event& e) {
  if (m_nHitPoint >= m_CharData.PointCount()) return;
  float cx = 0, cy = 0;
  PointAt(m_CharData, m_nHitPoint, cx, cy);
  float tx = e.x(), ty = e.y();
  if (e.keys.shift) Constrain(tx, ty, m_fRefX, m_fRefY, true);
  const int dx = Whole(tx - m_fRefX) - Whole(cx - m_fRefX);
  const int dy = Whole(ty - m_fRefY) - Whole(cy - m_fRefY);
  if (dx == 0 && dy == 0) return;
  int single = -1;
  // The count chooses the routine: one selected point is moved by its index, which this call fills
  // in, and several go through Mirvale_CheckBESel before they move together. With nothing selected
  // the drag ends before any drawing or undo copy.
  const int count = Mirvale_GetTotalSelectedPoints(&m_CharData, &single);
  if (count <= 0) return;
  EraseSelection(e.dc, 1);
  if (!m_bUndoSaved) {
    SaveUndoState();
    m_bUndoSaved = 1;
  }
  if (count > 1) {
    Mirvale_CheckBESel(&m_CharData);
    Mirvale_ShiftSelectedPointsSmooth(&m_CharData, dx, dy);
  } else {
    Mirvale_ShiftSelectedSmooth(&m_CharData, dx, dy, single);
  }
  EraseSelection(e.dc, 0);
  m_ptLast = e.point;
}

// ------------------------------------------------------------------ Delete Point, Insert Point, Change Label

void ViewCharEditor::DeletePointPress(Event& e) {
  // The picked point joins the existing selection, and the deletion then works on the character
  // with that selection in place. It also runs when no point was found, so a press elsewhere can
  // delete points selected before.
  if (m_CharData.PointCount() <= 0) return;
  SaveUndoState();
  int contour = 0, point = 0;
  Corvex_FindQKPoint(&m_CharData, e.x(), e.y(), &contour, &point);
  // This search counts contours and points from one, with 0 for nothing found, hence the
  // subtractions; Corvex_IsClickOnPoint counts from zero.
  if (contour >= 1 && point >= 1) {
    EraseContour(e.dc, contour - 1);
    Corvex_SelectPoint(&m_CharData, point - 1);
  }
  int mode = e.keys.shift ? 1 : 0;
  RopScope rop(e.dc, R2_NOTXORPEN);
  Mirvale_DeletePoints(&m_CharData, &mode);
  Corvex_DeSelectAllPoints(&m_CharData);
  // Deletion renumbers the points, so the old hit index may no longer name the same point. -1
  // makes SelectRange and EraseSelection treat it as absent.
  m_nHitPoint = -1;
  Invalidate(TRUE);
}

void ViewCharEditor::InsertPointPress(Event& e) {
  if (m_CharData.PointCount() <= 0) return;
  SaveUndoState();
  float x = e.x(), y = e.y();
  int contour = 0, index = 0;
  Corvex_FindQKPointFromContour(&m_CharData, x, y, &contour, &index);
  // The outline is removed before the insertion and drawn again after it, so no full repaint is
  // requested. The index counts from one here, and a result of 0 becomes -1, which EraseContour
  // ignores.
  EraseContour(e.dc, contour - 1);
  Mirvale_InsertPoints(&m_CharData, &x, &y);
  EraseContour(e.dc, contour - 1);
}

void ViewCharEditor::ChangeLabelRelease(Event& e) {
  if (m_CharData.PointCount() <= 0) return;
  int contour = 0, point = 0;
  // The result isn't tested, so the label change applies to the point the search reports even when
  // the click is outside the tolerance.
  Corvex_IsClickOnPoint(&m_fPickTolerance, &m_CharData, e.x(), e.y(), &contour, &point);
  SaveUndoState();
  EraseContour(e.dc, contour);
  if (e.keys.shift) {
    const short kind = KindAt(m_CharData, point);
    // A point that already starts the contour, or a control point, is refused as the new start;
    // anchors of the other kinds are accepted.
    if (kind != 12 && kind != 14) Corvex_SetStartPoint(&m_CharData, point);
    Corvex_DeSelectAllPoints(&m_CharData);
  } else if (e.keys.ctrl) {
    Mirvale_ToggleAnchorPointLabel(&m_CharData, point, 1);
  } else {
    float x = e.x(), y = e.y();
    Mirvale_ToggolPoint(&m_CharData, &x, &y);
  }
  Invalidate(TRUE);
}

}  // namespace quintra
