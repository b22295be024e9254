// The main frame's modeless dialogs (measurement read-out, point list, character
// chooser).
#include <cstdio>

#include "afx_ctrl.h"
#include "velmora.h"

// Creates the main frame's modeless dialogs hidden and fills the measurement one. SetReadout
// formats two measured points into the member strings, and DoDataExchange ties each string to its
// control, so that UpdateData(FALSE) shows them.
IMPLEMENT_DYNAMIC(CModelessFrameDlg, CDialog)
IMPLEMENT_DYNAMIC(CMeasurementDlg, CModelessFrameDlg)

BOOL CModelessFrameDlg::CreateHidden() {
  // A window that exists is kept, so a repeated call neither makes a second one nor hides a dialog
  // on show.
  if (m_hWnd) return TRUE;
  if (!Create(GetTemplateId(), nullptr)) return FALSE;
  ShowWindow(SW_HIDE);
  return TRUE;
}

void CMeasurementDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, 1000, m_strPrevX);
  DDX_Text(dx, 1007, m_strCurX);
  DDX_Text(dx, 1006, m_strPrevY);
  DDX_Text(dx, 1008, m_strCurY);
  DDX_Text(dx, 1009, m_strDX);
  DDX_Text(dx, 1010, m_strDY);
  DDX_Text(dx, 1002, m_strPrevKind);
  DDX_Text(dx, 1001, m_strCurKind);
  DDX_Text(dx, 1011, m_strDistance);
  DDX_Text(dx, 1012, m_strAngle);
  DDX_Text(dx, 1060, m_strPrevContour);
  DDX_Text(dx, 1059, m_strCurContour);
  DDX_Text(dx, 1061, m_strPrevNumber);
  DDX_Text(dx, 1058, m_strCurNumber);
}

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
  // While the dialog is hidden only the strings change; its controls keep the older text until a
  // later UpdateData(FALSE).
  if (IsVisible()) UpdateData(FALSE);
}
