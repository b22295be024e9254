// The selection band of Quintra's character editor and the release of the Arrow and
// Shift Smooth tools: a band selects the points inside it (adding with Control or
// Shift), a plain click clears the selection, and a finished point drag repaints.
#include "afx_input.h"
#include "corvex_selection.h"
#include "editor_frames.h"
#include "editor_layers.h"
#include "quintra_char_editor.h"
#include "quintra_char_mouse.h"

namespace quintra {

void ViewCharEditor::BandMove(Event& e) {
  if (!m_bButtonDown) return;
  editorkit::DrawXorBand(*m_pDisplay, e.dc, &m_rcBand);
  CRect r(m_ptDown.x, m_ptDown.y, e.point.x, e.point.y);
  r.NormalizeRect();
  const CPoint lb = ClientToGlyph(CPoint(r.left, r.bottom)), rt = ClientToGlyph(CPoint(r.right, r.top));
  m_rcBand = CRect(lb.x, rt.y, rt.x, lb.y);
  editorkit::DrawXorBand(*m_pDisplay, e.dc, &m_rcBand);
}

void ViewCharEditor::ArrowRelease(Event& e) {
  if (m_nMetricLine != -1) {
    m_nMetricLine = -1;
    m_bUndoSaved = 0;
    Invalidate(TRUE);
    return;
  }
  if (m_bSkipBand) {
    m_bSkipBand = 0;
    return;
  }
  const COLORREF color = SelectionColor();
  if (!e.keys.ctrl && !e.keys.shift && !m_bDragPoint) {
    m_pDisplay->DrawSelectedChar(e.dc, &m_CharData, color);
    Corvex_DeSelectAllPoints(&m_CharData);
    m_nHitPoint = -1;
  }
  editorkit::DrawXorBand(*m_pDisplay, e.dc, &m_rcBand);
  m_rcBand.NormalizeRect();
  m_pDisplay->DrawSelectedChar(e.dc, &m_CharData, color);
  const CRect& r = m_rcBand;
  if (!r.IsRectNull() && m_CharData.PointCount() > 0)
    Corvex_SelectPointsInRect(&m_CharData, std::min(r.left, r.right), std::min(r.top, r.bottom),
                              std::max(r.left, r.right), std::max(r.top, r.bottom));
  m_pDisplay->DrawSelectedChar(e.dc, &m_CharData, color);
  m_rcBand.SetRectEmpty();
  if (m_nHitPoint >= 0) {
    m_bDragPoint = 0;
    if (m_ptDown != m_ptLast) {
      m_bModified = 1;
      m_bUndoSaved = 0;
      Invalidate(TRUE);
    }
  }
  m_bDragPoint = 0;
  m_bTangential = 0;
  m_bDragSection = 0;
  m_bUndoSaved = 0;
  Invalidate(TRUE);
}

}  // namespace quintra
