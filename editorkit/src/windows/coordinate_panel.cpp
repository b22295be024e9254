#include "coordinate_panel.h"

#include <algorithm>

#include "editor_frames.h"
#include "frame_dialogs.h"

namespace editorkit {

IMPLEMENT_DYNAMIC(CEditCoordinateDlg, CDialog)

namespace {
constexpr int kBand = 38, kWidth = 300;
}

CEditCoordinateDlg::CEditCoordinateDlg(UINT templateId) : CDialog(templateId) {
  MapCommand(ID_COORDINATE_EDIT, BN_CLICKED, [this] {
    if (m_onEditCoordinates) m_onEditCoordinates();
  });
  MapCommand(ID_COORDINATE_UNDO, BN_CLICKED, [this] {
    if (m_onUndo) m_onUndo();
  });
}

CEditCoordinateDlg::~CEditCoordinateDlg() {
  if (m_pListWnd) {
    if (m_pListWnd->m_hWnd) m_pListWnd->DestroyWindow();
    delete m_pListWnd;
    m_pListWnd = nullptr;
  }
}

void CEditCoordinateDlg::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_COORDINATE_CAPTION, m_strTitleLine); }

BOOL CEditCoordinateDlg::CreateHidden() {
  if (m_hWnd) return TRUE;
  if (!Create(GetTemplateId(), nullptr)) return FALSE;
  ShowWindow(SW_HIDE);
  if (auto* main = dynamic_cast<CEditorMainFrame*>(AfxGetMainWnd())) {
    CRect client;
    main->GetClientRect(&client);
    CRect status(0, 0, 0, 0);
    if (main->m_wndStatusBar.m_hWnd) main->m_wndStatusBar.GetClientRect(&status);
    const int S = status.Height();
    POINT at{client.Width() - kWidth, S};
    main->ClientToScreen(&at);
    const int height = client.Height() - S - GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYHSCROLL);
    MoveWindow(at.x, at.y, kWidth, std::max(100, height));
  }
  return TRUE;
}

CRect CEditCoordinateDlg::ListArea() const {
  CRect r;
  GetClientRect(&r);
  r.top = kBand;
  return r;
}

BOOL CEditCoordinateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_makeList)
    m_pListWnd = m_makeList(this, ListArea(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL);
  return TRUE;
}

void CEditCoordinateDlg::OnSize(UINT, int, int) {
  if (!m_pListWnd || !m_pListWnd->m_hWnd) return;
  const CRect area = ListArea();
  m_pListWnd->MoveWindow(&area, TRUE);
}

BOOL CEditCoordinateDlg::PreTranslateMessage(MSG* msg) {
  if (TranslateFrameAccelerator(msg, dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

}  // namespace editorkit
