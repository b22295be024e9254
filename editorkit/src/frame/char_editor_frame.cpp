/*
 * Creates, places and closes the character editor windows, which are children of the main window.
 * PreCreateWindow works out a size from the room the main window's bars leave, Place applies the
 * initial size beside the font strip, and CreateEditorView then fills the frame with its view.
 * Both ways of closing ask AskAndSave first and leave the window open when it refuses, but only
 * OnClose itself updates the frame list.
 */
#include "char_editor_frame.h"

#include <algorithm>
#include <cstdio>

#include "editor_frames.h"
#include "editor_model.h"
#include "font_document.h"

namespace editorkit {

// Number 65 of a font titled "Font" gives "Font--65 (0x41)".
std::string EditorCaption(const std::string& fontTitle, int number) {
  char text[48];
  const unsigned n = static_cast<unsigned>(number);
  std::snprintf(text, sizeof text, "%u (0x%X)", n, n);
  return fontTitle + "--" + text;
}

namespace {
CEditorMainFrame* MainFrame() { return dynamic_cast<CEditorMainFrame*>(AfxGetMainWnd()); }
int FrameX() { return GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXEDGE) + editorkit::FontStripWidth(); }
}  // namespace

BOOL CCharEditorFrame::CreateEditorFrame(UINT menu, const char* windowName) {
  if (!LoadFrame(menu, WS_CHILD | WS_VISIBLE, AfxGetMainWnd())) return FALSE;
  Place();
  if (windowName) m_strTitle = windowName;
  return TRUE;
}

// Without a main window 1000 x 700 is assumed. Hidden bars take no room, and the result never
// falls below 200 x 150.
BOOL CCharEditorFrame::PreCreateWindow(CSize& size) {
  CEditorMainFrame* main = MainFrame();
  CRect r(0, 0, 1000, 700);
  if (main) main->GetClientRect(&r);
  int cx = r.Width() - FrameX();
  if (main && main->m_wndCharInfoBar.m_hWnd && main->m_wndCharInfoBar.IsWindowVisible()) {
    CRect bar;
    main->m_wndCharInfoBar.GetWindowRect(&bar);
    cx -= bar.Width();
  }
  int status = 0;
  if (main && main->m_wndStatusBar.m_hWnd && main->m_wndStatusBar.IsWindowVisible()) {
    CRect s;
    main->m_wndStatusBar.GetClientRect(&s);
    status = s.Height();
  }
  const int cy = r.Height() - GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYHSCROLL) - status;
  size = CSize(std::max(200, cx), std::max(150, cy));
  return TRUE;
}

CView* CCharEditorFrame::CreateEditorView(const CRuntimeClass* viewClass, CDocument* doc) {
  CCreateContext context;
  context.m_pNewViewClass = viewClass;
  context.m_pCurrentDoc = doc;
  auto* view = dynamic_cast<CView*>(CreateView(&context, AFX_IDW_PANE_FIRST));
  if (!view) return nullptr;
  view->ShowWindow(SW_SHOW);
  view->OnInitialUpdate();
  SetActiveView(view);
  return view;
}

void CCharEditorFrame::Place() { MoveWindow(FrameX(), 0, m_initialSize.cx, m_initialSize.cy); }

CString CCharEditorFrame::TitleHook(const char*) { return m_strTitle; }

BOOL CCharEditorFrame::OnAcceleratorCommand(UINT id) {
  if (id != ID_FILE_CLOSE) return FALSE;
  OnClose();
  return TRUE;
}

// The last remaining frame becomes current, or none when the list is empty. A frame that was not
// listed leaves the current one alone.
void CCharEditorFrame::Unlist() {
  std::vector<CFrameWnd*>* list = FrameList();
  if (!list) return;
  const bool listed = std::find(list->begin(), list->end(), static_cast<CFrameWnd*>(this)) != list->end();
  std::erase(*list, static_cast<CFrameWnd*>(this));
  if (listed) SetCurrentFrame(list->empty() ? nullptr : list->back());
}

void CCharEditorFrame::OnClose() {
  CFontDocument* doc = EditorDocument();
  if (!AskAndSave(AfxGetMainWnd())) {
    if (doc) doc->m_bContinueClose = 0;
    return;
  }
  // Must precede DestroyWindow, after which this object may be gone.
  Unlist();
  DestroyWindow();  // the frame and its editor go
}

int CCharEditorFrame::SaveModifiedAndClose() {
  if (!AskAndSave(nullptr)) return 0;
  DestroyWindow();
  return 1;
}

}  // namespace editorkit
