// The frame of a character editor and the cell records of the font view that open it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "char_editor.h"
#include "string_table.h"
#include "velmora.h"

// Opens, sizes and closes the frames that each hold one character editor, and keeps the
// application's m_charEditorList, m_pCurrentCharFrame and m_pActiveCharEditor in step with them.
// OnCreate builds the editor view and appends the frame to the list; when the current frame goes,
// the last one still listed takes over. Unsaved edits pass through AskAndSave, whether one frame
// closes or the document or font view closes its editors through SaveModifiedAndClose. ForgetCell
// and CellMoved keep an editor's link to its font view cell up to date.
IMPLEMENT_DYNCREATE(ViewCharFrame, CMDIChildWnd)

namespace {
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }
}  // namespace

// The number is given in decimal and hex: 65 adds "65 (x41)" to the loaded text.
std::string velmora::OpenedCaption(int number) {
  char text[48];
  std::snprintf(text, sizeof text, "%d (x%X)", number, static_cast<unsigned>(number));
  return AfxLoadString(IDS_INDEX_OF_CHAR) + text;
}

// ------------------------------------------------------------------ frame

ViewCharFrame::~ViewCharFrame() {
  if (CVelmoraApp* app = VelmoraApp()) {
    // A frame closed by its document (or the program) leaves the list too.
    std::erase(app->m_charEditorList, static_cast<CFrameWnd*>(this));
    // After OnClose the role has already passed on, so this branch serves frames destroyed by
    // another route.
    if (app->m_pCurrentCharFrame == this) {
      app->m_pCurrentCharFrame = app->m_charEditorList.empty() ? nullptr : app->m_charEditorList.back();
      auto* last = dynamic_cast<ViewCharFrame*>(app->m_pCurrentCharFrame);
      app->m_pActiveCharEditor = last ? last->m_pEditor : nullptr;
    }
  }
  if (CMainFrame* main = MainFrame(); main && main->m_wndCharInfoBar.m_hWnd) main->m_wndCharInfoBar.UpdateInfo();
}

BOOL ViewCharFrame::Create(const char* windowName) {
  if (!LoadFrame(IDR_CHAREDITOR, WS_CHILD | WS_VISIBLE, AfxGetMainWnd())) return FALSE;
  Place();
  if (windowName) m_strTitle = windowName;
  return TRUE;
}

// The size is what the main client area leaves beside a left strip, the visible information bar
// and the status bar. With no main frame, a 17 pixel scroll bar and a 2 pixel edge, the width is
// 1000 - 149 = 851.
BOOL ViewCharFrame::PreCreateWindow(CSize& size) {
  CMainFrame* main = MainFrame();
  CRect r(0, 0, 1000, 700);
  if (main) main->GetClientRect(&r);
  const int x = GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXEDGE) + 130;
  int cx = r.Width() - x;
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

// Change this offset together with the one in PreCreateWindow, which takes it off the width so
// that a frame above the minimum width ends at the right edge of the free area.
void ViewCharFrame::Place() {
  const int x = GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXEDGE) + 130;
  MoveWindow(x, 0, m_initialSize.cx, m_initialSize.cy);
}

int ViewCharFrame::OnCreate() {
  CVelmoraApp* app = VelmoraApp();
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(ViewCharEditor);
  context.m_pCurrentDoc = app && app->m_pActiveFontView ? app->m_pActiveFontView->GetDocument() : nullptr;
  if (CWnd* view = CreateView(&context, AFX_IDW_PANE_FIRST)) {
    view->ShowWindow(SW_SHOW);
    auto* editor = static_cast<ViewCharEditor*>(view);
    editor->OnInitialUpdate();
    SetActiveView(editor);
    m_pEditor = editor;
  }
  // The frame is listed even when no view was made, so users of the list test m_pEditor for null.
  if (app) app->m_charEditorList.push_back(this);
  return 0;
}

CString ViewCharFrame::TitleHook(const char*) { return m_strTitle; }

void ViewCharFrame::OnSetFocusFrame() {
  if (CVelmoraApp* app = VelmoraApp()) {
    app->m_pCurrentCharFrame = this;
    app->m_pActiveCharEditor = m_pEditor;
  }
}

// TRUE lets the frame close: nothing was changed, the answer was No, or the save succeeded. Cancel
// and a failed save give FALSE.
BOOL ViewCharFrame::AskAndSave(CWnd* parent) {
  if (!m_pEditor || !m_pEditor->m_bModified) return TRUE;
  const int number = static_cast<std::uint16_t>(m_pEditor->m_CharData.m_header[3]);
  const int answer = velmora::AskSaveCharacter(number, parent);
  if (answer == IDCANCEL) return FALSE;
  if (answer == IDYES) {
    // A character that could not be written keeps its frame and its edits.
    if (!m_pEditor->SaveCharacter()) return FALSE;
  }
  return TRUE;
}

void ViewCharFrame::OnClose() {
  CVelmoraDoc* doc = m_pEditor ? m_pEditor->GetDocument() : nullptr;
  if (!AskAndSave(AfxGetMainWnd())) {
    if (doc) doc->m_bContinueClose = 0;
    return;
  }
  CVelmoraApp* app = VelmoraApp();
  // Looked up before the erase: a frame that was not listed leaves the current pointers as they
  // are.
  const bool listed = app && std::find(app->m_charEditorList.begin(), app->m_charEditorList.end(),
                                       static_cast<CFrameWnd*>(this)) != app->m_charEditorList.end();
  if (app) std::erase(app->m_charEditorList, static_cast<CFrameWnd*>(this));
  if (app && listed) {
    app->m_pCurrentCharFrame = app->m_charEditorList.empty() ? nullptr : app->m_charEditorList.back();
    auto* last = dynamic_cast<ViewCharFrame*>(app->m_pCurrentCharFrame);
    app->m_pActiveCharEditor = last ? last->m_pEditor : nullptr;
  }
  DestroyWindow();  // the frame and its editor go
}

// After a return of 1 the window is destroyed and the caller must not use the frame's members; 0
// means the frame stays open. Leaving the list is the destructor's work.
int ViewCharFrame::SaveModifiedAndClose() {
  if (!AskAndSave(nullptr)) return 0;
  DestroyWindow();
  return 1;
}

// ------------------------------------------------------------------ the font view's part

void CVelmoraView::ForgetCell(editorkit::CCharCell* base) {
  // Editors stay open without their cell: only their pointer to it is cleared.
  CFontView::ForgetCell(base);
  auto* cell = static_cast<CCharCellWnd*>(base);
  CVelmoraApp* app = VelmoraApp();
  if (!app || !cell) return;
  for (CFrameWnd* f : app->m_charEditorList)
    if (auto* frame = dynamic_cast<ViewCharFrame*>(f); frame && frame->m_pEditor && frame->m_pEditor->m_pCharCell == cell)
      frame->m_pEditor->m_pCharCell = nullptr;
}

void CVelmoraView::CellMoved(editorkit::CCharCell* base, int position) {
  // The editor open on the cell follows its character's new position.
  auto* cell = static_cast<CCharCellWnd*>(base);
  // Both links must agree, so an editor whose m_pCharCell was cleared or names another cell keeps
  // its index.
  if (cell->m_pCharFrame && cell->m_pCharFrame->m_pEditor && cell->m_pCharFrame->m_pEditor->m_pCharCell == cell)
    cell->m_pCharFrame->m_pEditor->m_nCharIndex = position;
}

std::vector<ViewCharFrame*> CVelmoraView::CharacterFrames() const {
  std::vector<ViewCharFrame*> out;
  CVelmoraApp* app = VelmoraApp();
  CVelmoraDoc* doc = GetDocument();
  if (!app || !doc) return out;
  for (CFrameWnd* f : app->m_charEditorList)
    if (auto* frame = dynamic_cast<ViewCharFrame*>(f); frame && frame->m_pEditor && frame->m_pEditor->GetDocument() == doc)
      out.push_back(frame);
  return out;
}

BOOL CVelmoraDoc::SaveModified() {
  m_bContinueClose = 1;
  if (CVelmoraApp* app = VelmoraApp()) {
    // Walks a copy, because a closing frame erases itself from the list. On Cancel the editors
    // already closed stay closed.
    for (CFrameWnd* f : std::vector<CFrameWnd*>(app->m_charEditorList)) {
      auto* frame = dynamic_cast<ViewCharFrame*>(f);
      if (!frame || !frame->m_pEditor || frame->m_pEditor->GetDocument() != this) continue;
      if (!frame->SaveModifiedAndClose()) {
        m_bContinueClose = 0;
        return FALSE;
      }
    }
  }
  return CDocument::SaveModified();
}

void CChildFrame::OnClose() {
  auto* view = dynamic_cast<CVelmoraView*>(GetActiveView());
  CVelmoraApp* app = VelmoraApp();
  if (view && app) {
    for (ViewCharFrame* frame : view->CharacterFrames()) {
      // One refusal keeps the font view's frame open too; the base class closes it only after the
      // loop has ended.
      if (!frame->SaveModifiedAndClose()) return;
      std::erase(app->m_charEditorList, static_cast<CFrameWnd*>(frame));
      app->m_pCurrentCharFrame = app->m_charEditorList.empty() ? nullptr : app->m_charEditorList.back();
      auto* last = dynamic_cast<ViewCharFrame*>(app->m_pCurrentCharFrame);
      app->m_pActiveCharEditor = last ? last->m_pEditor : nullptr;
    }
  }
  CMDIChildWnd::OnClose();
}
