// The main frame's modeless dialogs.
#include "frame_dialogs.h"

#include "afx_frame.h"
#include "afx_input.h"

IMPLEMENT_DYNAMIC(CModelessFrameDlg, CDialog)

BOOL CModelessFrameDlg::CreateHidden(CWnd* parent) {
  // A second call keeps the existing window and does not hide it again.
  if (m_hWnd) return TRUE;
  if (!Create(GetTemplateId(), parent)) return FALSE;
  // Hidden explicitly, so that the window stays out of sight whatever the template's style says.
  ShowWindow(SW_HIDE);
  return TRUE;
}

namespace editorkit {

IMPLEMENT_DYNAMIC(CMeasurementDlg, CModelessFrameDlg)

BOOL TranslateFrameAccelerator(const MSG* msg, CFrameWnd* frame) {
  // Other messages are left to the caller's normal handling, as is a missing message or frame.
  if (!msg || !frame || msg->message != WM_KEYDOWN) return FALSE;
  UINT flags = FVIRTKEY;
  if (GetKeyState(VK_CONTROL)) flags |= FCONTROL;
  if (GetKeyState(VK_SHIFT)) flags |= FSHIFT;
  if (GetKeyState(VK_MENU)) flags |= FALT;
  return frame->TranslateAccelerator(static_cast<UINT>(msg->wParam), flags);
}

BOOL CMeasurementDlg::PreTranslateMessage(MSG* msg) {
  // The frame's shortcuts come first, so they work while this dialog has the focus; the dialog
  // gets the keys that the frame does not take.
  if (TranslateFrameAccelerator(msg, m_pMainFrame)) return TRUE;
  return CModelessFrameDlg::PreTranslateMessage(msg);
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

}  // namespace editorkit
