// The Pen Tool of Quintra's character editor (new contours, corner anchors, handles
// pulled out of the last anchor and mirrored through it, closing on the start point)
// and the Shift Outline tool, which pushes one curve section while its handles keep
// their directions.
#include <cmath>

#include "be_fit.h"
#include "corvex_find.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "heptal.h"
#include "mirvale_moves.h"
#include "mirvale_points.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_char_mouse.h"

namespace quintra {

using editorkit::KindAt;
using editorkit::PointAt;
using editorkit::RopScope;
using editorkit::SelectScope;

namespace {
// The axis rule of the pen: P keeps R's y when the horizontal offset is strictly larger,
// else R's x (a tie is vertical).
void PenConstrain(float& px, float& py, float rx, float ry) {
  // P (30, 12) against R (10, 10) has offsets 20 and 2, so y becomes 10 and the point lands on
  // (30, 10).
  if (std::fabs(px - rx) > std::fabs(py - ry)) py = ry;
  else px = rx;
}

float Apart(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); }

// The last contour's start point (scanning back from the last point); -1 none.
int LastStart(const QKCharData& c) {
  // Kind 12 opens a contour, 13 is a corner anchor, 14 a control point and 15 a smooth anchor; the
  // pen steps below branch on these numbers. An empty character skips the loop and gives -1.
  for (int i = c.PointCount() - 1; i >= 0; --i)
    if (KindAt(c, i) == 12) return i;
  return -1;
}

void SetKind(QKCharData& c, int i, short kind) {
  // Corvex_SetQKPoint takes position and kind together, so the point is read first and its own
  // position is handed back with the new kind.
  float x = 0, y = 0;
  short k = 0;
  Corvex_GetQKPoint(&c, &x, &y, &k, i);
  Corvex_SetQKPoint(&c, &x, &y, &kind, i);
}

void SetPosition(QKCharData& c, int i, float x, float y) {
  float ox = 0, oy = 0;
  short k = 0;
  Corvex_GetQKPoint(&c, &ox, &oy, &k, i);
  Corvex_SetQKPoint(&c, &x, &y, &k, i);
}

// The pen's drawing: not-xor, the grey of new sections selected, the start-mark colour
// of handle lines at hand; all restored at the end of the step.
COLORREF StartMarkColor() {
  const CQuintraApp* app = QuintraApp();
  return app ? app->m_colors.StartColor : RGB(0, 0, 255);
}
// Members are built in this order and destroyed in reverse: pick needs grey to exist before
// selecting it, and must let go before the pens are deleted. Under not-xor, drawing the same shape
// twice removes it, and the steps below erase that way.
struct PenInk {
  explicit PenInk(CDC* dc)
      : rop(dc, R2_NOTXORPEN), grey(PS_SOLID, 0, kPreviewGrey), handle(PS_SOLID, 0, StartMarkColor()), pick(dc, &grey) {}
  RopScope rop;
  CPen grey, handle;
  SelectScope pick;
};

void Append(QKCharData& c, short kind, float x, float y) {
  // Inserting at PointCount() puts the point at the end. A count the caller took earlier is too
  // low by one after this.
  Corvex_InsertPoints(&c, &kind, &x, &y, c.PointCount(), 1);
}
}  // namespace

// ------------------------------------------------------------------ the pen: press

void ViewCharEditor::PenPress(Event& e) {
  // The press is sorted by what ends the list. An empty or closed outline gets a new start point,
  // a press near the last point prepares a handle drag, a trailing handle leaves the new anchor to
  // PenMove or PenRelease, and otherwise a corner is added unless the start is hovered.
  PenInk ink(e.dc);
  CPen &grey = ink.grey, &handlePen = ink.handle;
  const float px = e.x(), py = e.y();
  int n = m_CharData.PointCount();
  // A press at the last smooth anchor whose outgoing handle ends the list removes the
  // handle: the anchor becomes a corner and the next section starts straight. It is an
  // edit of the character, undone like any other.
  if (n >= 2 && KindAt(m_CharData, n - 2) == 15 && KindAt(m_CharData, n - 1) == 14) {
    float ax = 0, ay = 0, hx = 0, hy = 0;
    PointAt(m_CharData, n - 2, ax, ay);
    PointAt(m_CharData, n - 1, hx, hy);
    if (Apart(px, py, ax, ay) < m_fPickTolerance) {
      SaveUndoState();
      // Redrawing the handle line, its end mark and the smooth mark with the handle pen takes them
      // off the screen; the corner mark is then drawn in their place.
      e.dc->SelectObject(&handlePen);
      m_pDisplay->DrawClipLine(e.dc, hx, hy, ax, ay);
      m_pDisplay->DrawBECurve(e.dc, hx, hy);
      m_pDisplay->DrawBETangent(e.dc, ax, ay);
      SetKind(m_CharData, n - 2, 13);
      m_pDisplay->DrawBECorner(e.dc, ax, ay);
      e.dc->SelectObject(&grey);
      // Header word 7 carries the point count, so lowering it drops the trailing handle without
      // touching the point arrays. The count is read again because everything below indexes from
      // the end of the list.
      m_CharData.m_header[7] = static_cast<std::int16_t>(n - 1);
      n = m_CharData.PointCount();
    }
  }
  const int start = LastStart(m_CharData);
  float sx = -1.0f, sy = -1.0f, lx = 0, ly = 0;
  if (start >= 0) PointAt(m_CharData, start, sx, sy);
  if (n > 0) PointAt(m_CharData, n - 1, lx, ly);
  // The exact comparison works because the closing steps copy the start point's coordinates
  // unchanged into the last point. A lone start point would equal itself, so start != n - 1 keeps
  // it open.
  const bool closed = n > 0 && start >= 0 && start != n - 1 && lx == sx && ly == sy;
  // Both flags describe the current press: m_bDragPoint means it landed on the last point,
  // m_bPenHandle that it landed elsewhere while a handle ends the list. PenMove and PenRelease
  // read them, so they are cleared before the cases below.
  m_bDragPoint = 0;
  m_bPenHandle = 0;
  if (n == 0 || closed) {
    SaveUndoState();
    short kind = 12;
    float x = px, y = py;
    Corvex_AddContour(&m_CharData, &kind, &x, &y, 1);
    m_pDisplay->DrawBEStartDigitizerMark(e.dc, px, py);
    m_bOverStart = m_bOverLast = 0;
  } else {
    // The truncated position serves the tolerance test alone; the Shift constraint and the drawn
    // line keep the stored coordinates.
    const float rx = std::trunc(lx), ry = std::trunc(ly);
    const short lastKind = KindAt(m_CharData, n - 1);
    if (Apart(rx, ry, px, py) < m_fPickTolerance) {
      m_bDragPoint = 1;
    } else if (lastKind == 14) {
      // No point is added yet, since the gesture decides its form: a drag past the tolerance makes
      // PenMove add a smooth anchor with two handles, while a plain click makes PenRelease turn
      // the trailing handle into a corner.
      m_bPenHandle = 1;
    } else if (!m_bOverStart) {
      float ax = px, ay = py;
      if (e.keys.shift) PenConstrain(ax, ay, lx, ly);
      m_pDisplay->DrawClipLine(e.dc, ax, ay, lx, ly);
      SaveUndoState();
      Append(m_CharData, 13, ax, ay);
      m_pDisplay->DrawBECorner(e.dc, ax, ay);
    }
  }
  m_ptCursor = e.point;
}

// ------------------------------------------------------------------ the pen: moves

void ViewCharEditor::PenMove(Event& e) {
  // The kind of the last point selects the step, as the list itself records how far the section
  // has got. With the button up, only the hover marks change.
  const int n = m_CharData.PointCount();
  if (n <= 0) return;
  PenInk ink(e.dc);
  CPen &grey = ink.grey, &handlePen = ink.handle;
  // m_ptDown is in client pixels; it is converted so that the distance from the press is measured
  // in glyph units like the tolerance.
  const CPoint Dg = ClientToGlyph(m_ptDown);
  const float dx = static_cast<float>(Dg.x), dy = static_cast<float>(Dg.y);
  const float mx = e.x(), my = e.y();
  const short last = KindAt(m_CharData, n - 1);
  float lx = 0, ly = 0;
  PointAt(m_CharData, n - 1, lx, ly);
  if (!m_bButtonDown) {
    // Hover marks over the open end and the start point.
    bool marked = false;
    if (last == 13) {
      const bool near = Apart(mx, my, lx, ly) <= m_fPickTolerance;
      // The mark toggles under not-xor, so it must be drawn once on entering and once on leaving.
      // The flag remembers which is due; drawing on each move would make it flicker on and off.
      if (near && !m_bOverLast) {
        m_pDisplay->DrawCurSelPoint(e.dc, lx, ly);
        m_bOverLast = 1;
        m_nHitPoint = n - 1;
        marked = true;
      } else if (!near && m_bOverLast) {
        m_pDisplay->DrawCurSelPoint(e.dc, lx, ly);
        m_bOverLast = 0;
        m_nHitPoint = -1;
      }
    }
    const int start = LastStart(m_CharData);
    if (!marked && start >= 0 && start != n - 1) {
      float sx = 0, sy = 0;
      PointAt(m_CharData, start, sx, sy);
      const bool near = Apart(mx, my, sx, sy) <= m_fPickTolerance;
      if (near && !m_bOverStart) {
        m_pDisplay->DrawCurSelPoint(e.dc, sx, sy);
        m_bOverStart = 1;
        m_nHitPoint = start;
      } else if (!near && m_bOverStart) {
        m_pDisplay->DrawCurSelPoint(e.dc, sx, sy);
        m_bOverStart = 0;
        m_nHitPoint = -1;
      }
    }
    m_ptCursor = e.point;
    return;
  }
  const bool shift = e.keys.shift;
  if (last == 12) {
    // The first handle out of a new start point.
    e.dc->SelectObject(&handlePen);
    // The handle is not in the point list yet; PenRelease appends it. Until then its last position
    // lives in m_ptPenHandle, from which the old line is erased before the new one is drawn.
    const float hx0 = static_cast<float>(m_ptPenHandle.x), hy0 = static_cast<float>(m_ptPenHandle.y);
    m_pDisplay->DrawClipLine(e.dc, lx, ly, hx0, hy0);
    m_pDisplay->DrawBECurve(e.dc, hx0, hy0);
    float hx = mx, hy = my;
    if (shift) PenConstrain(hx, hy, lx, ly);
    m_ptPenHandle = CPoint(static_cast<int>(hx), static_cast<int>(hy));
    m_pDisplay->DrawClipLine(e.dc, lx, ly, hx, hy);
    m_pDisplay->DrawBECurve(e.dc, hx, hy);
  } else if (last == 13) {
    if (m_bDragPoint) {
      if (!m_bShiftAtDown) {
        float hx = mx, hy = my;
        if (shift) PenConstrain(hx, hy, lx, ly);
        SaveUndoState();
        // The list now ends in a control point, so the next move goes to the kind 14 branch, where
        // m_bDragPoint lets this handle move freely and leaves the anchor a corner.
        Append(m_CharData, 14, hx, hy);
      } else {
        SetKind(m_CharData, n - 1, 15);
        SaveUndoState();
        Append(m_CharData, 14, lx, ly);
        m_bDragPoint = 0;
      }
    } else if (Apart(mx, my, dx, dy) > m_fPickTolerance && !m_bOverStart) {
      SaveUndoState();
      SetKind(m_CharData, n - 1, 15);
      Append(m_CharData, 14, lx, ly);
    }
  } else if (last == 14) {
    // While m_bPenHandle is set, moves within the tolerance of the press change nothing, so a
    // slightly shaky click still counts as a click on release.
    const bool nearDown = Apart(mx, my, dx, dy) <= m_fPickTolerance;
    if (!m_bPenHandle || nearDown) {
      if (m_bPenHandle) {
        // Within the tolerance of the press: nothing yet.
      } else if (n >= 5 && KindAt(m_CharData, n - 3) == 14 && KindAt(m_CharData, n - 2) == 15 &&
                 !(m_bDragPoint && KindAt(m_CharData, n - 2) == 15)) {
        // Symmetric handles about the new smooth anchor.
        float ax = 0, ay = 0, ix = 0, iy = 0;
        PointAt(m_CharData, n - 2, ax, ay);
        PointAt(m_CharData, n - 3, ix, iy);
        float sx[4], sy[4];
        auto section = [&] {
          // The points are read from the character at each call, so calling this before
          // SetPosition erases the old curve and calling it afterwards draws the new one. It
          // covers n - 5 to n - 2, hence the test for five points.
          for (int i = 0; i < 4; ++i) PointAt(m_CharData, n - 5 + i, sx[i], sy[i]);
          m_pDisplay->DrawBezierCurve(e.dc, sx, sy, 4);
        };
        // The move that created these points drew nothing, so the first adjustment has nothing to
        // erase; erasing anyway would leave a stray curve under not-xor.
        if (m_bPenFirstDrag) {
          m_bPenFirstDrag = 0;
        } else {
          section();
          e.dc->SelectObject(&handlePen);
          m_pDisplay->DrawClipLine(e.dc, ix, iy, lx, ly);
          m_pDisplay->DrawBECurve(e.dc, ix, iy);
          m_pDisplay->DrawBECurve(e.dc, lx, ly);
          e.dc->SelectObject(&grey);
        }
        float ox = mx, oy = my;
        if (shift) PenConstrain(ox, oy, ax, ay);
        SetPosition(m_CharData, n - 1, ox, oy);
        // The incoming handle is the outgoing one reflected through the anchor: with the anchor at
        // (100, 100) and the mouse at (130, 110) it goes to (70, 90).
        SetPosition(m_CharData, n - 3, 2 * ax - ox, 2 * ay - oy);
        section();
        e.dc->SelectObject(&handlePen);
        m_pDisplay->DrawClipLine(e.dc, 2 * ax - ox, 2 * ay - oy, ox, oy);
        m_pDisplay->DrawBETangent(e.dc, ax, ay);
        m_pDisplay->DrawBECurve(e.dc, 2 * ax - ox, 2 * ay - oy);
        m_pDisplay->DrawBECurve(e.dc, ox, oy);
      } else if (!m_bDragPoint && n >= 3) {
        // The handle stays on the incoming direction and cannot turn back.
        float ax = 0, ay = 0, bx = 0, by = 0;
        PointAt(m_CharData, n - 3, bx, by);
        PointAt(m_CharData, n - 2, ax, ay);
        e.dc->SelectObject(&handlePen);
        m_pDisplay->DrawClipLine(e.dc, ax, ay, lx, ly);
        m_pDisplay->DrawBECurve(e.dc, lx, ly);
        float px = mx, py = my, d = 0, ux = 0, uy = 0, fx = 0, fy = 0;
        int where = 0;
        abstax1_(px, py, bx, by, ax, ay, d, ux, uy, fx, fy, where);
        // The handle falls back onto the anchor itself unless abstax1_ reports case 2 with finite
        // coordinates, so no infinite or NaN value is stored as a point.
        float hx = ax, hy = ay;
        if (where == 2 && std::isfinite(fx) && std::isfinite(fy)) hx = fx, hy = fy;
        SetPosition(m_CharData, n - 1, hx, hy);
        m_pDisplay->DrawClipLine(e.dc, ax, ay, hx, hy);
        m_pDisplay->DrawBECurve(e.dc, hx, hy);
      } else if (m_bDragPoint && n >= 2) {
        float ax = 0, ay = 0;
        PointAt(m_CharData, n - 2, ax, ay);
        e.dc->SelectObject(&handlePen);
        m_pDisplay->DrawClipLine(e.dc, ax, ay, lx, ly);
        m_pDisplay->DrawBECurve(e.dc, lx, ly);
        float hx = mx, hy = my;
        if (shift) PenConstrain(hx, hy, ax, ay);
        SetPosition(m_CharData, n - 1, hx, hy);
        // The hover mark on the anchor is toggled off once as the handle leaves it; clearing the
        // flag keeps later moves from drawing it again.
        if (KindAt(m_CharData, n - 2) != 15 && m_bOverLast) {
          m_pDisplay->DrawCurSelPoint(e.dc, ax, ay);
          m_bOverLast = 0;
        }
        m_pDisplay->DrawClipLine(e.dc, ax, ay, hx, hy);
        m_pDisplay->DrawBECurve(e.dc, hx, hy);
      }
    } else {
      // The press after a control point left the next anchor to this drag: it goes at
      // the press and its handles follow the mouse.
      SaveUndoState();
      if (!m_bOverStart) {
        float ox = mx, oy = my, ax = dx, ay = dy;
        if (!m_bShiftAtDown) {
          if (shift) PenConstrain(ox, oy, ax, ay);
        } else if (n >= 2) {
          float bx = 0, by = 0;
          PointAt(m_CharData, n - 2, bx, by);
          // With Shift held at the press the anchor itself is aligned to the previous one. If that
          // is (10, 10) and m_ptPenHandle is (60, 20), the offsets 50 and 10 choose horizontal,
          // and both anchor and handle take y = 10.
          const bool horizontal =
              std::fabs(static_cast<float>(m_ptPenHandle.x) - bx) > std::fabs(static_cast<float>(m_ptPenHandle.y) - by);
          if (horizontal) oy = ay = by;
          else ox = ax = bx;
        }
        // The order is incoming handle, anchor, outgoing handle, which completes the section begun
        // by the trailing handle. A press at (200, 50) dragged to (220, 60) appends (180, 40),
        // (200, 50) and (220, 60).
        Append(m_CharData, 14, 2 * ax - ox, 2 * ay - oy);
        Append(m_CharData, 15, ax, ay);
        Append(m_CharData, 14, ox, oy);
      } else {
        const int start = LastStart(m_CharData);
        float sx = 0, sy = 0;
        PointAt(m_CharData, start, sx, sy);
        Append(m_CharData, 14, mx, my);
        // The start position is copied exactly, because the closed tests compare coordinates for
        // equality. Ending on kind 15 sends the next moves to the closing drag below.
        Append(m_CharData, 15, sx, sy);
      }
      // The anchor now exists, so later moves must adjust it rather than append another;
      // m_bPenFirstDrag tells them that nothing has been drawn for it yet.
      m_bPenHandle = 0;
      m_bPenFirstDrag = 1;
    }
  } else if (last == 15 && m_bOverStart && n >= 4) {
    // The closing drag: the incoming handle of the start position follows the mouse.
    float sx[4], sy[4];
    auto section = [&] {
      for (int i = 0; i < 4; ++i) PointAt(m_CharData, n - 4 + i, sx[i], sy[i]);
      m_pDisplay->DrawBezierCurve(e.dc, sx, sy, 4);
    };
    float hx0 = 0, hy0 = 0;
    PointAt(m_CharData, n - 2, hx0, hy0);
    if (m_bPenFirstDrag) {
      m_bPenFirstDrag = 0;
    } else {
      section();
      e.dc->SelectObject(&handlePen);
      m_pDisplay->DrawClipLine(e.dc, lx, ly, hx0, hy0);
      m_pDisplay->DrawBECurve(e.dc, hx0, hy0);
      e.dc->SelectObject(&grey);
    }
    float hx = mx, hy = my;
    if (shift) PenConstrain(hx, hy, dx, dy);
    SetPosition(m_CharData, n - 2, hx, hy);
    section();
    e.dc->SelectObject(&handlePen);
    m_pDisplay->DrawClipLine(e.dc, lx, ly, hx, hy);
    m_pDisplay->DrawBECurve(e.dc, hx, hy);
  }
  m_ptCursor = e.point;
}

// ------------------------------------------------------------------ the pen: release

void ViewCharEditor::PenRelease(Event& e) {
  const int n = m_CharData.PointCount();
  if (n <= 0) return;
  PenInk ink(e.dc);
  CPen &grey = ink.grey, &handlePen = ink.handle;
  const short last = KindAt(m_CharData, n - 1);
  float lx = 0, ly = 0;
  PointAt(m_CharData, n - 1, lx, ly);
  const int start = LastStart(m_CharData);
  float sx = 0, sy = 0;
  if (start >= 0) PointAt(m_CharData, start, sx, sy);
  if (last == 12) {
    float px = e.x(), py = e.y();
    // With Shift the handle is stored where the preview last showed it, already constrained, not
    // at the raw mouse position.
    if (e.keys.shift) px = static_cast<float>(m_ptPenHandle.x), py = static_cast<float>(m_ptPenHandle.y);
    if (Apart(px, py, lx, ly) > m_fPickTolerance) {
      SaveUndoState();
      Append(m_CharData, 14, px, py);
    }
  } else if (m_bPenHandle && last == 14 && n >= 2) {
    SaveUndoState();
    float ax = 0, ay = 0;
    PointAt(m_CharData, n - 2, ax, ay);
    e.dc->SelectObject(&handlePen);
    m_pDisplay->DrawClipLine(e.dc, lx, ly, ax, ay);
    m_pDisplay->DrawBECurve(e.dc, lx, ly);
    m_pDisplay->DrawBETangent(e.dc, ax, ay);
    SetKind(m_CharData, n - 2, 13);
    m_pDisplay->DrawBECorner(e.dc, ax, ay);
    e.dc->SelectObject(&grey);
    float px = e.x(), py = e.y();
    // Over a hovered point the new corner takes that point's exact coordinates, so a click on the
    // start closes the contour; this goes before the Shift constraint, which could move it off.
    if (m_bOverStart && m_nHitPoint >= 0 && m_nHitPoint < n) {
      PointAt(m_CharData, m_nHitPoint, px, py);
    } else if (e.keys.shift) {
      PenConstrain(px, py, ax, ay);
    }
    SetPosition(m_CharData, n - 1, px, py);
    SetKind(m_CharData, n - 1, 13);
    m_pDisplay->DrawClipLine(e.dc, px, py, ax, ay);
    m_pDisplay->DrawBECorner(e.dc, px, py);
  } else if (!m_bPenHandle && m_bOverStart && !m_bDragPoint && last != 15 && start >= 0 && start != n - 1) {
    SaveUndoState();
    Append(m_CharData, 13, sx, sy);
    m_pDisplay->DrawClipLine(e.dc, lx, ly, sx, sy);
  }
  // A closed contour ends the hover of its start.
  const int m = m_CharData.PointCount();
  float ex = 0, ey = 0;
  PointAt(m_CharData, m - 1, ex, ey);
  if (start >= 0 && start != m - 1 && ex == sx && ey == sy) {
    m_bOverStart = m_bOverLast = 0;
    m_nHitPoint = -1;
    Invalidate(TRUE);
  }
}

// ------------------------------------------------------------------ Shift Outline

void ViewCharEditor::ShiftOutlinePress(Event& e) {
  SetCapture();
  const int s = CurvedSectionAt(e.x(), e.y());
  if (s < 0) return;
  float* w = m_afSectionWork;
  PointAt(m_CharData, s, w[0], w[1]);
  PointAt(m_CharData, s + 1, w[2], w[3]);
  Mirvale_Vector(&m_CharData, w);
  // Each Mirvale_Vector call reads two points from w[0] to w[3] and its result is taken from w[5]
  // and w[6], so the first direction is copied out before the second call reuses the array.
  const float t1x = w[5], t1y = w[6];
  PointAt(m_CharData, s + 2, w[0], w[1]);
  PointAt(m_CharData, s + 3, w[2], w[3]);
  Mirvale_Vector(&m_CharData, w);
  const float t2x = w[5], t2y = w[6];
  // From here slots 2 to 5 hold the two handle directions for the whole drag; ShiftOutlineMove
  // fills slots 0 and 1 with the mouse position.
  w[2] = t1x, w[3] = t1y, w[4] = t2x, w[5] = t2y;
  m_bShiftOutline = 1;
  m_bUndoSaved = 0;
}

void ViewCharEditor::ShiftOutlineMove(Event& e) {
  if (!m_bShiftOutline || m_nSectionIndex < 0 || m_nSectionIndex + 3 >= m_CharData.PointCount()) return;
  int contour = 0;
  Corvex_FindContour(&m_CharData, m_nSectionIndex, &contour);
  int first = 0, last = 0;
  Mirvale_FindStartEndIndex(&m_CharData, m_nSectionIndex, &first, &last);
  EraseContour(e.dc, contour);
  // The undo state is stored on the first move and not again, so one undo takes back the whole
  // drag and a click without movement stores none.
  if (!m_bUndoSaved) {
    SaveUndoState();
    m_bUndoSaved = 1;
  }
  m_afSectionWork[0] = e.x();
  m_afSectionWork[1] = e.y();
  int index[3] = {m_nSectionIndex, first, last};
  Mirvale_LgbShiftContour(&m_CharData, m_afSectionWork, index);
  EraseContour(e.dc, contour);
}

void ViewCharEditor::ShiftOutlineRelease(Event&) {
  Invalidate(TRUE);
  m_bUndoSaved = 0;
}

}  // namespace quintra
