// The frame of a character editor and the cell records of the font view that open it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "velmora_char_editor.h"
#include "string_table.h"
#include "velmora_app.h"

// Keeps character editor frames, the font view's cells and the application's list of open editors
// in step. A new frame creates its editor on the active font view's document and joins the list,
// and its destructor takes it out and hands the current place to the last frame left. The font
// view and the document walk that same list to find their own editors, and ask each to save before
// a font window or document closes. One refusal stops the whole close.
IMPLEMENT_DYNCREATE(ViewCharFrame, CMDIChildWnd)

namespace {
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }
}  // namespace

std::string velmora::OpenedCaption(int number) {
  // The number appears in decimal and hexadecimal after the loaded text: 65 adds "65 (x41)".
  char text[48];
  std::snprintf(text, sizeof text, "%d (x%X)", number, static_cast<unsigned>(number));
  return AfxLoadString(IDS_INDEX_OF_CHAR) + text;
}

// ------------------------------------------------------------------ frame

ViewCharFrame::~ViewCharFrame() {
  if (CVelmoraApp* app = VelmoraApp()) {
    // A frame closed by its document (or the program) leaves the list too.
    std::erase(app->m_charEditorList, static_cast<CFrameWnd*>(this));
    // The last frame in the list takes over, and SetCurrentFrame updates the active editor with
    // it, so neither pointer is left on the destroyed frame.
    if (app->m_pCurrentCharFrame == this) SetCurrentFrame(app->m_charEditorList.empty() ? nullptr : app->m_charEditorList.back());
  }
  if (CMainFrame* main = MainFrame(); main && main->m_wndCharInfoBar.m_hWnd) main->m_wndCharInfoBar.UpdateInfo();
}

BOOL ViewCharFrame::Create(const char* windowName) { return CreateEditorFrame(IDR_CHAREDITOR, windowName); }

int ViewCharFrame::OnCreate() {
  CVelmoraApp* app = VelmoraApp();
  CDocument* doc = app && app->m_pActiveFontView ? app->m_pActiveFontView->GetDocument() : nullptr;
  // Without an active font view the editor is created with a null document. If no view comes back,
  // m_pEditor is not set here and the frame is still listed, which is why code walking the list
  // tests m_pEditor first.
  if (CView* view = CreateEditorView(RUNTIME_CLASS(ViewCharEditor), doc)) m_pEditor = static_cast<ViewCharEditor*>(view);
  if (app) app->m_charEditorList.push_back(this);
  return 0;
}

void ViewCharFrame::OnSetFocusFrame() {
  if (CVelmoraApp* app = VelmoraApp()) {
    app->m_pCurrentCharFrame = this;
    app->m_pActiveCharEditor = m_pEditor;
  }
}

BOOL ViewCharFrame::AskAndSave(CWnd* parent) {
  if (!m_pEditor || !m_pEditor->m_bModified) return TRUE;
  // Header word 3 is read as unsigned, so a stored -1 is asked about as 65535.
  const int number = static_cast<std::uint16_t>(m_pEditor->m_CharData.m_header[3]);
  const int answer = velmora::AskSaveCharacter(number, parent);
  // Cancel keeps the frame open. An answer that is neither Cancel nor Yes falls through to TRUE,
  // and the edits are not saved.
  if (answer == IDCANCEL) return FALSE;
  if (answer == IDYES) {
    // A character that could not be written keeps its frame and its edits.
    if (!m_pEditor->SaveCharacter()) return FALSE;
  }
  return TRUE;
}

editorkit::CFontDocument* ViewCharFrame::EditorDocument() const { return m_pEditor ? m_pEditor->GetDocument() : nullptr; }

std::vector<CFrameWnd*>* ViewCharFrame::FrameList() const {
  CVelmoraApp* app = VelmoraApp();
  return app ? &app->m_charEditorList : nullptr;
}

void ViewCharFrame::SetCurrentFrame(CFrameWnd* frame) {
  CVelmoraApp* app = VelmoraApp();
  if (!app) return;
  app->m_pCurrentCharFrame = frame;
  auto* last = dynamic_cast<ViewCharFrame*>(frame);
  app->m_pActiveCharEditor = last ? last->m_pEditor : nullptr;
}

// ------------------------------------------------------------------ the font view's part

void CVelmoraView::ForgetCell(editorkit::CCharCell* base) {
  // The editor stays open when its cell goes. Only its link is cleared, so it cannot follow a
  // pointer to a cell that no longer exists.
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
  // Both links must agree, cell to frame and editor back to cell, before the index is changed.
  if (cell->m_pCharFrame && cell->m_pCharFrame->m_pEditor && cell->m_pCharFrame->m_pEditor->m_pCharCell == cell)
    cell->m_pCharFrame->m_pEditor->m_nCharIndex = position;
}

std::vector<ViewCharFrame*> CVelmoraView::CharacterFrames() const {
  std::vector<ViewCharFrame*> out;
  CVelmoraApp* app = VelmoraApp();
  CVelmoraDoc* doc = GetDocument();
  // The result is a separate vector, empty without a document, so callers can erase frames from
  // the application's list while they loop over it.
  if (!app || !doc) return out;
  for (CFrameWnd* f : app->m_charEditorList)
    if (auto* frame = dynamic_cast<ViewCharFrame*>(f); frame && frame->m_pEditor && frame->m_pEditor->GetDocument() == doc)
      out.push_back(frame);
  return out;
}

BOOL CVelmoraDoc::SaveModified() {
  m_bContinueClose = 1;
  if (CVelmoraApp* app = VelmoraApp()) {
    // The loop runs over a copy because closing a frame can take it out of the list, as its
    // destructor does.
    for (CFrameWnd* f : std::vector<CFrameWnd*>(app->m_charEditorList)) {
      auto* frame = dynamic_cast<ViewCharFrame*>(f);
      if (!frame || !frame->m_pEditor || frame->m_pEditor->GetDocument() != this) continue;
      if (!frame->SaveModifiedAndClose()) {
        // Editors closed before the refusal stay closed, and the base class's own save question is
        // not reached.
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
      // Returning before the base OnClose keeps the font window open when an editor refuses.
      if (!frame->SaveModifiedAndClose()) return;
      std::erase(app->m_charEditorList, static_cast<CFrameWnd*>(frame));
      app->m_pCurrentCharFrame = app->m_charEditorList.empty() ? nullptr : app->m_charEditorList.back();
      auto* last = dynamic_cast<ViewCharFrame*>(app->m_pCurrentCharFrame);
      app->m_pActiveCharEditor = last ? last->m_pEditor : nullptr;
    }
  }
  CMDIChildWnd::OnClose();
}
