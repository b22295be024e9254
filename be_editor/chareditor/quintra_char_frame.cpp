// The frame of Quintra's character editor, its save question, and the opening of a
// character from its font-window cell.
#include <cstdio>
#include <cstring>

#include "quintra_small_dialogs.h"
#include "char_editor_frame.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "quintra_view.h"
#include "string_table.h"

namespace quintra {

IMPLEMENT_DYNCREATE(ViewCharFrame, CMDIChildWnd)

ViewCharFrame::~ViewCharFrame() {
  if (CQuintraApp* app = QuintraApp()) {
    // A frame closed by its document (or the program) leaves the list too.
    std::erase(app->m_charFrameList, static_cast<CFrameWnd*>(this));
    if (app->m_pCurrentCharFrame == this) SetCurrentFrame(app->m_charFrameList.empty() ? nullptr : app->m_charFrameList.back());
  }
}

int ViewCharFrame::OnCreate() {
  CQuintraApp* app = QuintraApp();
  CDocument* doc = app && app->m_pActiveFontView ? app->m_pActiveFontView->GetDocument() : nullptr;
  if (CView* view = CreateEditorView(RUNTIME_CLASS(ViewCharEditor), doc)) m_pEditorView = static_cast<ViewCharEditor*>(view);
  if (app) app->m_charFrameList.push_back(this);
  return 0;
}

void ViewCharEditor::OnSetFocus() {
  if (CQuintraApp* app = QuintraApp()) app->m_pActiveView = this;
  // The editor's menu (141) is the main menu while it has the focus.
  if (auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd()); main && main->m_nEditorMenu)
    main->SetMenuResource(main->m_nEditorMenu);
  if (auto* frame = dynamic_cast<ViewCharFrame*>(GetParentFrame())) frame->OnSetFocusFrame();
}

void ViewCharFrame::OnSetFocusFrame() {
  if (CQuintraApp* app = QuintraApp()) {
    app->m_pCurrentCharFrame = this;
    app->m_pActiveCharEditor = m_pEditorView;
  }
  RefreshCharInfo();
}

BOOL ViewCharFrame::AskAndSave(CWnd* parent) { return AskSaveCharacter(m_pEditorView, parent) != IDCANCEL; }

editorkit::CFontDocument* ViewCharFrame::EditorDocument() const {
  return m_pEditorView ? m_pEditorView->GetDocument() : nullptr;
}

std::vector<CFrameWnd*>* ViewCharFrame::FrameList() const {
  CQuintraApp* app = QuintraApp();
  return app ? &app->m_charFrameList : nullptr;
}

void ViewCharFrame::SetCurrentFrame(CFrameWnd* frame) {
  CQuintraApp* app = QuintraApp();
  if (!app) return;
  app->m_pCurrentCharFrame = frame;
  auto* last = dynamic_cast<ViewCharFrame*>(frame);
  app->m_pActiveCharEditor = last ? last->m_pEditorView : nullptr;
  RefreshCharInfo();
}

BOOL SaveCharacter(ViewCharEditor* editor) {
  CQuintraDoc* doc = editor ? editor->GetDocument() : nullptr;
  if (!doc) return FALSE;
  const int number = static_cast<std::uint16_t>(editor->m_CharData.m_header[3]);
  const int status = doc->WriteCharacter(number, editor->m_CharData);
  if (status != 0) {
    // The edits stay in the editor: nothing is read again from a file that did not
    // take them.
    AfxMessageBox(doc->UnwrittenCharacterText(number, status).c_str(), MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  editor->m_bModified = 0;
  if (editor->m_pCellWnd) editor->m_pCellWnd->Invalidate(TRUE);
  return TRUE;
}

int AskSaveCharacter(ViewCharEditor* editor, CWnd* parent) {
  if (!editor || !editor->m_bModified) return 0;
  const int number = static_cast<std::uint16_t>(editor->m_CharData.m_header[3]);
  CMessageDlg ask(parent);
  const int answer = editorkit::AskSaveCharacter(ask, AfxLoadString(IDS_CHARACTER_CHANGED), number);
  if (answer == IDYES && !SaveCharacter(editor)) return IDCANCEL;
  return answer;
}

ViewCharEditor* OpenCharacterEditor(CQuintraView* view, CCharCellWnd* cell) {
  CQuintraApp* app = QuintraApp();
  CQuintraDoc* doc = view ? view->GetDocument() : nullptr;
  if (!app || !doc || !cell) return nullptr;
  app->m_pActiveFontView = view;
  app->m_pActiveView = view;
  // The frame open on the cell comes to the front.
  if (CFrameWnd* open = cell->m_pCharFrame) {
    if (auto* child = dynamic_cast<CMDIChildWnd*>(open)) child->MDIActivate();
    auto* frame = dynamic_cast<ViewCharFrame*>(open);
    if (frame) frame->OnSetFocusFrame();
    return frame ? frame->m_pEditorView : nullptr;
  }
  auto* frame = new ViewCharFrame;
  if (!frame->CreateEditorFrame(IDR_CHAREDITOR, "avoid two be ext filename")) {
    delete frame;
    AfxMessageBox("system resource too low..", MB_OK);
    return nullptr;
  }
  frame->InitialUpdateFrame(doc, TRUE);
  ViewCharEditor* editor = frame->m_pEditorView;
  if (!editor) return nullptr;
  editor->m_pCellWnd = cell;
  editor->LoadCharacter(cell->m_nCharIndex);
  editor->ResetView();
  frame->m_strTitle = editorkit::EditorCaption(doc->GetTitle().str(), static_cast<std::uint16_t>(editor->m_CharData.m_header[3])).c_str();
  frame->SendMessage(WM_SETTEXT, 0, 0);
  cell->m_pCharFrame = frame;
  frame->MDIActivate();
  frame->OnSetFocusFrame();
  return editor;
}

}  // namespace quintra
