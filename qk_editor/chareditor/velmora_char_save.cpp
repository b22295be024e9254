// Saving the edited character and stepping through the font: File>Save, Save Character
// As, Next and Previous Character, Undo Char Editing, moving the editor to an index
// position, and the background characters that follow a step.
#include <cfloat>
#include <cstdio>
#include <cstring>

#include "velmora_char_editor.h"
#include "char_navigation.h"
#include "corvex_selection.h"
#include "velmora_dialogs.h"
#include "gorsel.h"
#include "heptal.h"
#include "kerbol.h"
#include "lodrix.h"
#include "qk_editor_dialogs.h"
#include "string_table.h"
#include "velmora_app.h"

namespace {
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

int BodySize(const QKFontHeader& h) {
  const int b = static_cast<std::uint16_t>(h.Word(QKFontHeader::kBodySize));
  return b == 0 ? 15000 : b;
}

}  // namespace

void ViewCharEditor::UpdateCharInfo() {
  if (CMainFrame* main = MainFrame(); main && main->m_wndCharInfoBar.m_hWnd) {
    main->m_wndCharInfoBar.UpdateInfo();
    main->m_wndCharInfoBar.m_wndPreview.Invalidate();
  }
}

int ViewCharEditor::WriteCharacter(int number) {
  CVelmoraDoc* doc = GetDocument();
  if (!doc) return -1;
  char previous[5];
  std::memcpy(previous, doc->m_file.m_szCommand, 5);
  std::memcpy(doc->m_file.m_szCommand, "write", 5);
  int written = 0, flushed = 0;
  Lodrix_SaveCharKXY_New(0, &doc->m_file, number, &m_CharData, &written, &flushed);
  std::memcpy(doc->m_file.m_szCommand, previous, 5);
  return written != 0 ? written : flushed;
}

BOOL ViewCharEditor::SaveCharacter() { return SaveCharacterAs(static_cast<std::uint16_t>(m_CharData.m_header[3])); }

BOOL ViewCharEditor::SaveCharacterAs(int number) {
  CVelmoraDoc* doc = GetDocument();
  if (!doc) return FALSE;
  // A read-only font is not written to: the font is saved under another name first, and
  // the character goes there; without one the edits stay in the editor.
  if (!doc->SaveUnderAnotherName()) return FALSE;
  const int status = WriteCharacter(number);
  if (status != 0) {
    // The edits stay in the editor (character, changed mark and undo list): nothing is
    // re-read from a file that did not take them.
    AfxMessageBox(doc->UnwrittenCharacterText(number, status).c_str(), MB_OK | MB_ICONSTOP);
    // What the failed write left in the font library's buffer goes: the cells show the
    // character the font holds.
    doc->DropBuffer();
    if (m_pCharCell) m_pCharCell->Invalidate(TRUE);
    return FALSE;
  }
  doc->RefreshIndex();
  if (m_pCharCell) m_pCharCell->Invalidate(TRUE);
  return TRUE;
}

void ViewCharEditor::OnFileSave() {
  CVelmoraDoc* doc = GetDocument();
  if (!m_bModified || !doc) return;
  const int number = static_cast<std::uint16_t>(m_CharData.m_header[3]);
  const float oldXmin = m_CharData.m_header[12];
  if (!SaveCharacter()) return;
  // The stored form has xmin 0: the character read back lies shifted left by the old
  // xmin, and the rotation frame moves with it.
  m_CharData.FreeArrays();
  Lodrix_GetCharKXY(&doc->m_file, number, &m_CharData);
  if (HasRotationFrame() && GetCurrentTool() == static_cast<int>(ID_TOOLS_ROTATE)) {
    for (int i = 0; i < 8; i += 2) m_ptRotateFrame[i] -= oldXmin;
    m_fRotateCentreX -= oldXmin;
  }
  // The backgrounds are aligned again to the shifted character.
  editorkit::RefreshBackgroundsAfterSave(m_bgSC, m_bgQK, m_bgBE, m_bgQK, m_CharData, doc->m_file.m_szFileName);
  m_bModified = 0;
  Invalidate(TRUE);
  if (m_pCharCell) m_pCharCell->Invalidate(TRUE);
  UpdateCoordinateList();
  UpdateCharInfo();
}

void ViewCharEditor::OnFileSaveCharacterAs() {
  CVelmoraDoc* doc = GetDocument();
  if (!doc) return;
  CConfirmOverwriteDlg dlg;
  dlg.m_strCaption = AfxLoadString(IDS_CONFIRM).c_str();
  dlg.m_bCheckExisting = 1;
  dlg.m_numberTaken = [doc](int n) { return doc->HasCharacter(n) != 0; };
  if (dlg.DoModal() != IDOK || dlg.m_nCharNumber < 0) return;
  const int n = dlg.m_nCharNumber;
  const std::int16_t oldNumber = m_CharData.m_header[3];
  m_CharData.m_header[3] = static_cast<std::int16_t>(n);
  if (!SaveCharacterAs(n)) {
    // Nothing was stored: the editor keeps its character under its own number.
    m_CharData.m_header[3] = oldNumber;
    return;
  }
  m_CharData.FreeArrays();
  Lodrix_GetCharKXY(&doc->m_file, n, &m_CharData);
  Invalidate(TRUE);
  // The index was read again through the document (SaveCharacterAs).
  CVelmoraApp* app = VelmoraApp();
  CVelmoraView* view = app ? app->m_pActiveFontView : nullptr;
  if (!dlg.m_bOverwrite && view && view->GetDocument() == doc) {
    int index = editorkit::FindInIndex(doc->m_hIndex, doc->m_nChars, n);
    if (index < 0) index = doc->m_nChars;
    view->AddCharacterCell(index);
    editorkit::HandOverCell(m_pCharCell, view->Cell(index), dynamic_cast<ViewCharFrame*>(GetParentFrame()));
    GoToCharacter(index);
  }
  if (view) view->Invalidate(TRUE);
  m_bModified = 0;
  UpdateCharInfo();
}

void ViewCharEditor::GoToCharacter(int index) {
  auto* frame = dynamic_cast<ViewCharFrame*>(GetParentFrame());
  if (!frame) return;
  if (m_pCharCell) m_pCharCell->Refresh();
  m_nCharIndex = index;
  LoadCharacter(index);
  frame->m_strTitle = velmora::OpenedCaption(static_cast<std::uint16_t>(m_CharData.m_header[3])).c_str();
  frame->SendMessage(WM_SETTEXT, 0, 0);
  m_rcRubberBand.SetRectEmpty();
  Invalidate(TRUE);
  UpdateCharInfo();
}

void ViewCharEditor::ClearMarks(bool improverToo) {
  if (m_bSelfOverlap || m_hOverlapX || m_hOverlapY) {
    m_bSelfOverlap = 0;
    FreeHandle(&m_hOverlapX);
    FreeHandle(&m_hOverlapY);
    m_nOverlapCount = 0;
  }
  if (improverToo) {
    delete m_pImproverMarks;
    m_pImproverMarks = nullptr;
    m_bImproverMarksShown = 0;
  }
}

void ViewCharEditor::StepCharacter(bool next) {
  CVelmoraDoc* doc = GetDocument();
  if (!doc || m_nCharIndex < 0) return;
  const int target = editorkit::StepTarget(m_nCharIndex, doc->m_nChars, next);
  // An editor already on the target (this one at either end) comes to the front.
  if (editorkit::ActivateEditorOn<ViewCharEditor>(*doc, target)) return;
  if (m_bModified) {
    const int number = static_cast<std::uint16_t>(m_CharData.m_header[3]);
    const int answer = velmora::AskSaveCharacter(number, this);
    if (answer != IDC_MESSAGE_SAVE && answer != IDC_MESSAGE_DONT_SAVE) return;
    if (answer == IDC_MESSAGE_SAVE) {
      // A character that could not be written stays in the editor, changed.
      if (!SaveCharacter()) return;
    }
    m_bModified = 0;
  }
  ClearUndo();
  ClearMarks(true);
  if (!GetParent()) return;
  auto* frame = dynamic_cast<ViewCharFrame*>(GetParentFrame());
  if (m_pCharCell && m_pCharCell->m_pView) {
    CCharCellWnd* from = m_pCharCell;
    if (CCharCellWnd* to = from->m_pView->Cell(from->m_nCharIndex + (next ? 1 : -1))) {
      to->Refresh();
      editorkit::HandOverCell(m_pCharCell, to, frame);
    }
  }
  m_nCharIndex = target;
  LoadCharacter(target);
  m_rcRubberBand.SetRectEmpty();
  const int number = static_cast<std::uint16_t>(m_CharData.m_header[3]);
  if (frame) {
    frame->m_strTitle = velmora::OpenedCaption(number).c_str();
    frame->SendMessage(WM_SETTEXT, 0, 0);
  }
  FollowBackgrounds(number);
  Invalidate(TRUE);
  UpdateCoordinateList();
  UpdateCharInfo();
}

void ViewCharEditor::OnEditNextCharacter() { StepCharacter(true); }

void ViewCharEditor::OnEditPreviousCharacter() { StepCharacter(false); }

int ViewCharEditor::FollowBackgrounds(int number) {
  CVelmoraDoc* doc = GetDocument();
  return editorkit::FollowBackgrounds(m_bgSC, m_bgQK, m_bgBE, number, doc ? BodySize(doc->m_header) : 15000);
}

void ViewCharEditor::OnEditUndoCharEditing() {
  if (AfxMessageBox(AfxLoadString(IDS_RELOAD_ORIGINAL), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  ClearUndo();
  ClearMarks(false);
  m_CharData.FreeArrays();
  LoadCharacter(m_nCharIndex);
  Invalidate(TRUE);
  m_bModified = 0;
  UpdateCharInfo();
}

// The view leaves its document's views (and so the editors of the font) with the
// framework's destruction; the information bar then shows the next editor, or nothing.
void ViewCharEditor::OnDestroy() {
  CBigScrollView::OnDestroy();
  if (CVelmoraApp* app = VelmoraApp(); app && app->m_pActiveCharEditor == this) app->m_pActiveCharEditor = nullptr;
  UpdateCharInfo();
}
