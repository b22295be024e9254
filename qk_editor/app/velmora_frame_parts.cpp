// The main frame's modeless dialogs (measurement read-out, point list, character
// chooser).
#include <cstdio>

#include "afx_ctrl.h"
#include "velmora_app.h"

// Formats a pair of measured points once and copies the resulting texts into the dialog's string
// members, from which UpdateData passes them to the controls.
IMPLEMENT_DYNAMIC_IN(CMeasurementDlg, editorkit, CMeasurementDlg)

void CMeasurementDlg::SetReadout(const velmora::MeasuredPoint& previous, const velmora::MeasuredPoint& current) {
  const velmora::MeasurementTexts t = velmora::FormatMeasurement(previous, current);
  m_strPrevX = t.prevX.c_str();
  m_strCurX = t.curX.c_str();
  m_strPrevY = t.prevY.c_str();
  m_strCurY = t.curY.c_str();
  m_strDX = t.dx.c_str();
  m_strDY = t.dy.c_str();
  m_strPrevKind = t.prevKind.c_str();
  m_strCurKind = t.curKind.c_str();
  m_strDistance = t.distance.c_str();
  m_strAngle = t.angle.c_str();
  m_strPrevContour = t.prevContour.c_str();
  m_strCurContour = t.curContour.c_str();
  m_strPrevNumber = t.prevNumber.c_str();
  m_strCurNumber = t.curNumber.c_str();
  // UpdateData(FALSE) copies members to controls. While the dialog is hidden only the members
  // change, so the controls keep their old texts until a later exchange.
  if (IsVisible()) UpdateData(FALSE);
}
