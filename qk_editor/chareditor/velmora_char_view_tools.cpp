// The tools of the character editor that change what is seen or measure (Move screen,
// Zoom, Measurement with the measurement bar's read-out) and the tools that turn and
// scale the selection (Rotate, Scaling).
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "velmora_char_editor.h"
#include "velmora_char_gesture.h"
#include "char_navigation.h"
#include "corvex_find.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "corvex_transform.h"
#include "data_tip.h"
#include "velmora_dialogs.h"
#include "editor_shapes.h"
#include "string_table.h"
#include "mouse_frame.h"
#include "velmora_app.h"

namespace {
// Handles the mouse gestures of the tools that move, zoom, measure, rotate and scale in the
// character editor, one press, move or release at a time. Members carry the state between calls:
// the measured points, the rotation frame and centre, and the flags of the running drag. Measuring
// lines and turning contours are drawn in R2_NOTXORPEN mode, where a second drawing of the same
// shape restores the screen, so a move goes over the old shape before it draws the new one.
// Rotation and scaling save the undo state before they change points.
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

using editorkit::RopScope;

// The name of a point kind in the read-out ("" for a free position).
std::string KindName(int kind) {
  switch (kind) {
    case 12: return AfxLoadString(IDS_KIND_START);
    case 13: return AfxLoadString(IDS_KIND_CORNER);
    case 14: return AfxLoadString(IDS_KIND_CURVE);
    case 15: return AfxLoadString(IDS_KIND_TANGENT);
    default: return "";
  }
}

// Degrees in one radian, 180 / pi: atan2(1, 1) gives 0.785398, which times this is 45.
constexpr double kDegrees = 57.2957795;
}  // namespace

// ------------------------------------------------------------------ zoom

float ViewCharEditor::ZoomFactor() const {
  const CVelmoraApp* app = VelmoraApp();
  const float f = app ? app->m_settings.fZoomFactor : m_settings.fZoomFactor;
  // The Parameters page accepts 1.0 to 10.0; the factory value 0 and unreadable
  // profile texts step by the default.
  return editorkit::ClampedZoomFactor(f);
}

BOOL ViewCharEditor::ZoomAbout(CPoint logical, float factor, BOOL out) {
  return editorkit::ZoomAboutPoint(*this, m_pDisplay->m_live, [this](int z) { SetZoom(z); }, logical, factor, out);
}

void ViewCharEditor::ZoomMove(Gesture& g) {
  ::SetCursor(g.shift ? m_hcurZoomIn : m_hcurZoomOut);
  RubberBandMove(g);
}

void ViewCharEditor::ZoomRelease(Gesture& g) {
  // A band still held is drawn once more and then set to all zeros, the state IsRectNull tests, so
  // a later release does not go over an old band.
  if (!m_rcRubberBand.IsRectNull()) {
    DrawRubberBand(g.dc, &m_rcRubberBand);
    m_rcRubberBand.SetRectEmpty();
  }
  editorkit::ZoomByBand(*this, m_pDisplay->m_live, [this](int z) { SetZoom(z); }, m_ptPress, g.point, ZoomFactor(),
                        g.shift);
}

// ------------------------------------------------------------------ move screen

void ViewCharEditor::MoveScreenPress(Gesture& g) {
  editorkit::MoveScreen(this, *m_pDisplay, g.point);
  // Cleared at the end of the press, so move handlers that test this flag see no drag under way.
  m_bButtonDown = 0;
}

// ------------------------------------------------------------------ measurement

CString ViewCharEditor::MeasurementText() const {
  return CString(editorkit::MeasurementText({m_fMeasurePrevX, m_fMeasurePrevY, KindName(m_nMeasurePrevKind)},
                                            {m_fMeasureX, m_fMeasureY, KindName(m_nMeasureKind)})
                     .c_str());
}

void ViewCharEditor::ShowMeasurement() {
  CMainFrame* main = MainFrame();
  if (main && main->m_wndMeasureBar.m_hWnd) main->m_wndMeasureBar.SetDlgItemText(IDC_MEASURE_TEXT, MeasurementText());
}

void ViewCharEditor::MeasurePress(Gesture& g) {
  int contour = 0, point = 0;
  float x = static_cast<float>(g.P.x), y = static_cast<float>(g.P.y);
  // Kind -1 stands for a free position and gives an empty name in KindName. If the press hits a
  // point, x, y and kind are replaced by those of the point.
  short kind = -1;
  if (Corvex_IsClickOnPoint(&m_fHitTolerance, &m_CharData, x, y, &contour, &point))
    Corvex_GetQKPoint(&m_CharData, &x, &y, &kind, point);
  // The last measured point becomes the previous one before it is overwritten. A coordinate of -1
  // means that nothing has been measured yet, so the first press leaves the previous point alone.
  if (m_fMeasureX != -1.0f && m_fMeasureY != -1.0f) {
    m_fMeasurePrevX = m_fMeasureX, m_fMeasurePrevY = m_fMeasureY;
    m_nMeasurePrevKind = m_nMeasureKind;
  }
  m_fMeasureX = x, m_fMeasureY = y;
  m_nMeasureKind = kind;
  // The line starts with zero length. An end other than -1 also lets MeasureMove treat the drag as
  // running.
  m_fMeasureEndX = m_fMeasureX, m_fMeasureEndY = m_fMeasureY;
  ShowMeasurement();
}

void ViewCharEditor::MeasureMove(Gesture& g) {
  RopScope rop(g.dc, R2_NOTXORPEN);
  const bool line = m_bButtonDown && m_fMeasureEndX != -1.0f && m_fMeasureX != -1.0f;
  // Goes over the line of the last move, which removes it; the end members must therefore still
  // hold exactly what was drawn then.
  if (line) m_pDisplay->DrawClipLine(g.dc, m_fMeasureX, m_fMeasureY, m_fMeasureEndX, m_fMeasureEndY);
  if (m_MeasureCursor && m_hWnd) {
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(g.point)) {
      if (CDC* cross = GetDC()) {
        DrawCrossCursor(cross, m_ptCross, m_colMeasureCursor);
        DrawCrossCursor(cross, g.point, m_colMeasureCursor);
        ReleaseDC(cross);
      }
      // Remembers where the cross now stands, because the next move has to draw at this same place
      // first. Outside the client area neither the cross nor this position changes.
      m_ptCross = g.point;
    }
  }
  int contour = 0, point = 0;
  float ex = static_cast<float>(g.P.x), ey = static_cast<float>(g.P.y);
  // The hover flag is kept up to date without a pressed button too; on a hit the end of the line
  // snaps to the point.
  m_bHoverOnPoint = Corvex_IsClickOnPoint(&m_fHitTolerance, &m_CharData, ex, ey, &contour, &point) ? 1 : 0;
  if (m_bHoverOnPoint) {
    short kind = 0;
    Corvex_GetQKPoint(&m_CharData, &ex, &ey, &kind, point);
  }
  if (!line) return;
  const float sx = m_fMeasureX, sy = m_fMeasureY;
  // Shift keeps the line horizontal or vertical by dropping the smaller difference. From (100,
  // 100) to (180, 130) the differences are 80 and 30, so ey becomes 100; equal differences give a
  // vertical line. This follows the snapping, so the end may leave the point it snapped to.
  if (g.shift) {
    if (std::fabs(ex - sx) <= std::fabs(ey - sy)) ex = sx;
    else ey = sy;
  }
  m_pDisplay->DrawClipLine(g.dc, sx, sy, ex, ey);
  m_fMeasureEndX = ex, m_fMeasureEndY = ey;
  const double dx = ex - sx, dy = ey - sy;
  const editorkit::MeasureLine readout =
      editorkit::MeasureLineReadout(sx, sy, ex, ey, std::atan2(dy, dx) * kDegrees);
  if (m_pDataTip) {
    m_pDataTip->SetTip(g.point, readout.tip.c_str());
    m_pDataTip->On(TRUE);
  }
  const char* text = readout.text.c_str();
  CMainFrame* main = MainFrame();
  if (main && main->m_wndMeasureBar.m_hWnd) main->m_wndMeasureBar.SetDlgItemText(IDC_MEASURE_TEXT, text);
}

void ViewCharEditor::MeasureRelease(Gesture&) {
  // Only the end is reset: that stops the line drawing in MeasureMove, while the start stays and
  // becomes the previous point at the next press.
  m_fMeasureEndX = m_fMeasureEndY = -1.0f;
  if (m_pDataTip) m_pDataTip->Hide();
  Invalidate(TRUE);
}

// ------------------------------------------------------------------ rotate

void ViewCharEditor::PickRotateContours(CDC* dc) {
  // Rebuilds the list from the current selection and extends the frame by the box of each selected
  // contour. The frame only grows here, so RotatePress resets it first. A null dc just skips the
  // highlighting.
  m_nRotateContours.clear();
  for (int i = 0; i < m_CharData.m_nContours; ++i) {
    if (!Corvex_IsContourSelected(&m_CharData, i)) continue;
    if (dc) m_pDisplay->DrawSelectedContour(dc, &m_CharData, i, m_colPointSel);
    m_nRotateContours.push_back(i);
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Corvex_FindContourXYMinMax(&m_CharData, i, &x1, &x2, &y1, &y2);
    ExtendSelFrame(x1, y1, x2, y2);
  }
  m_nRotateContourCount = static_cast<int>(m_nRotateContours.size());
  if (HasRotationFrame()) {
    // The frame is a flat array of x, y pairs, so 0 and 2 are the x values of two corners, 1 and 5
    // the y values of two others. With x from 100 to 300 and y from 0 to 200 the centre is (200,
    // 100). Each pick replaces a centre that was dragged by hand.
    m_fRotateCentreX = (m_ptRotateFrame[0] + m_ptRotateFrame[2]) / 2;
    m_fRotateCentreY = (m_ptRotateFrame[1] + m_ptRotateFrame[5]) / 2;
  }
}

void ViewCharEditor::RotatePress(Gesture& g) {
  SetCapture();
  const float px = static_cast<float>(g.P.x), py = static_cast<float>(g.P.y);
  // The centre is tested before points and frame, so it can be grabbed even where a point lies
  // beneath it.
  if (HasRotationFrame() && IsNearRotationCenter(px, py)) {
    ::SetCursor(m_hcurMoveHand);
    m_bMovingRotateCentre = 1;
    return;
  }
  int contour = 0, point = 0;
  const int hit = Corvex_IsClickOnPoint(&m_fHitTolerance, &m_CharData, px, py, &contour, &point);
  const bool inFrame = HasRotationFrame() && IsInSelFrame(px, py);
  // A hit on a point toggles its contour, inside the frame as well; a press inside the frame that
  // misses the points starts a turn, and one outside that hits nothing is ignored.
  if (!inFrame || hit) {
    if (!hit) return;
    m_pDisplay->DrawSelectedChar(g.dc, &m_CharData, m_colPointSel);
    int c = 0;
    Corvex_FindContour(&m_CharData, point, &c);
    Corvex_ToggolSelectPointsOfContour(&m_CharData, c);
    ResetSelFrame();
    PickRotateContours(g.dc);
    Invalidate(TRUE);
    m_nAnchorPoint = point;
    return;
  }
  ::SetCursor(m_hcurMoveHand);
  m_bRotating = 1;
}

void ViewCharEditor::RotateMove(Gesture& g) {
  if (!m_bButtonDown) return;
  const CPoint C = ClientToChar(g.point), L = ClientToChar(m_ptLast);
  if (m_bMovingRotateCentre) {
    ::SetCursor(m_hcurMoveHand);
    DrawCenterMark(g.dc);
    m_fRotateCentreX += static_cast<float>(C.x - L.x);
    m_fRotateCentreY += static_cast<float>(C.y - L.y);
    DrawCenterMark(g.dc);
    m_ptLast = g.point;
    return;
  }
  if (!HasRotationFrame() || !m_bRotating) return;
  // Saved once per drag and before the first turn, so one undo step covers the whole drag and a
  // press without a move saves nothing.
  if (!m_bUndoSavedInDrag) {
    SaveUndoState();
    m_bUndoSavedInDrag = 1;
  }
  ::SetCursor(m_hcurMoveHand);
  const int cx = static_cast<int>(m_fRotateCentreX), cy = static_cast<int>(m_fRotateCentreY);
  const double current = std::atan2(C.y - static_cast<double>(m_fRotateCentreY), C.x - static_cast<double>(m_fRotateCentreX));
  const double previous = std::atan2(L.y - static_cast<double>(m_fRotateCentreY), L.x - static_cast<double>(m_fRotateCentreX));
  // Zero while the old frame is drawn below; the angle of this step is in place when the new frame
  // is drawn.
  m_fRotateAngle = 0;
  {
    RopScope rop(g.dc, R2_NOTXORPEN);
    for (int c : m_nRotateContours) {
      if (m_bFirstMoveAfterPress) m_pDisplay->DrawSelectedContour(g.dc, &m_CharData, c, m_colPointSel);
      m_pDisplay->DisplayQKContour(g.dc, &m_CharData, c, m_DisplayMode, m_colFillDisplay, RGB(92, 92, 92));
    }
    m_bFirstMoveAfterPress = 0;
    DrawRotationFrame(g.dc);
    // The step is the last direction minus the new one: from (100, 0) to (0, 100) about (0, 0)
    // gives 0 - 90 = -90. Crossing the 180 degree line is harmless: 179 - (-179) = 358 is the same
    // rotation as -2.
    m_fRotateAngle = static_cast<float>((previous - current) * kDegrees);
    // Each step turns the points the drag started from by its whole angle.
    if (!m_rotationCopy.Taken()) m_rotationCopy.Take(m_CharData);
    m_rotationCopy.Turn(m_CharData, m_nRotateContours, m_fRotateAngle, cx, cy);
    for (int c : m_nRotateContours) {
      m_pDisplay->DisplayQKContour(g.dc, &m_CharData, c, m_DisplayMode, m_colFillDisplay, RGB(92, 92, 92));
    }
  }
  DrawRotationFrame(g.dc);
  m_ptLast = g.point;
}

void ViewCharEditor::RotateRelease(Gesture&) {
  if (HasRotationFrame() && m_bRotating) {
    if (m_ptLast != m_ptPress) {
      m_bModified = 1;
      m_bUndoSavedInDrag = 0;
      Invalidate(TRUE);
    }
  }
  m_bUndoSavedInDrag = 0;
  // Dropped with the drag, so the next one takes a fresh copy from the points as they now stand.
  m_rotationCopy.Clear();
}

// ------------------------------------------------------------------ scaling

void ViewCharEditor::ScalingPress(Gesture& g) {
  editorkit::TrackedScaleShift t;
  if (!editorkit::TrackScaleShift(
          m_tracker, this, g.point, [this](CRect r) { return ClientRectToChar(r.left, r.top, r.right, r.bottom); },
          true, t) ||
      !t.changed)
    return;
  // Reached only when the tracker reports a change, so a cancelled or empty drag adds no undo
  // step; it must come before the points are scaled.
  SaveUndoState();
  Corvex_ScaleShiftSelection(&m_CharData, t.sx, t.sy, t.dx, t.dy, t.before.left, t.before.top, t.before.right,
                             t.before.bottom);
  Invalidate(TRUE);
}

// ------------------------------------------------------------------ the data tip

void ViewCharEditor::CreateDataTip() {
  if (m_pDataTip) return;
  m_pDataTip = new TFXDataTip;
  if (!m_pDataTip->Create(this)) {
    // A failed creation leaves the pointer null. The measuring code tests it and then works
    // without a tip.
    delete m_pDataTip;
    m_pDataTip = nullptr;
  }
}
