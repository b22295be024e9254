// The font view's commands on the whole font: saving the font file, deleting the
// selected character, and the Font Header dialog on the font's header.
#include <cstdio>
#include <cstring>

#include "file_access.h"
#include "font_header_dlg.h"
#include "font_view.h"
#include "heptal.h"

BOOL editorkit::CFontView::SaveFontFile(KorrinFileAccessParam* file, const std::function<int()>& flush) {
  if (!file || !flush) return FALSE;
  const int status = flush();
  if (status != 0) {
    char text[600];
    std::snprintf(text, sizeof text, "The font %s could not be saved (status %d).", file->m_szFileName, status);
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  if (CDocument* doc = GetDocument()) doc->SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL editorkit::CFontView::DeleteSelectedCharacter(const DeleteSteps& steps) {
  if (!m_pSelectedCell || !GetDocument() || !steps.file) {
    AfxMessageBox(steps.selectFirst, MB_OK);
    return FALSE;
  }
  const int position = m_pSelectedCell->m_nCharIndex;
  if (!steps.closeFirst.empty() && steps.isOpen && steps.isOpen(position)) {
    AfxMessageBox(steps.closeFirst, MB_OK);
    return FALSE;
  }
  // The deletion is written at once and cannot be undone: Enter keeps the character.
  if (AfxMessageBox(steps.question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return FALSE;
  const std::vector<int>& numbers = CellNumbers();
  if (position < 0 || position >= static_cast<int>(numbers.size())) return FALSE;
  const int number = numbers[static_cast<size_t>(position)];
  KorrinFileAccessParam* file = steps.file;
  char previous[5];
  std::memcpy(previous, file->m_szCommand, 5);
  std::memcpy(file->m_szCommand, "del  ", 5);
  const int status = steps.remove(number);
  std::memcpy(file->m_szCommand, previous, 5);
  if (status != 0) {
    // The grid and the count stay as the font holds them: unchanged when the deletion
    // was refused, without the character when only the file could not take it.
    char text[600];
    std::snprintf(text, sizeof text, "Character %d could not be deleted from %s (status %d).", number,
                  file->m_szFileName, status);
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    const std::vector<int> before = CellNumbers();
    steps.refreshIndex();
    if (CellNumbers() != before) {
      Layout();
      Invalidate(TRUE);
    }
    return FALSE;
  }
  // The editors of the deleted character close: their character is no longer there.
  if (steps.closeEditors) steps.closeEditors(position);
  // The index and the count as the file holds them now.
  steps.refreshIndex();
  m_selected.clear();
  m_anchor = -1;
  Layout();
  Invalidate(TRUE);
  return TRUE;
}

BOOL editorkit::CFontView::CloseEditorFrames(const EditorWalk& walk) {
  // From a character editor only that editor closes.
  if (CView* active = walk.currentView;
      active && std::strcmp(active->GetRuntimeClass()->m_lpszClassName, GetRuntimeClass()->m_lpszClassName) != 0) {
    if (CFrameWnd* frame = active->GetParentFrame()) frame->OnClose();
    return TRUE;
  }
  for (CFrameWnd* frame : walk.frames) {
    if (const int number = walk.changed ? walk.changed(frame) : -1; number >= 0) {
      char text[256];
      std::snprintf(text, sizeof text, walk.question.c_str(), number);
      const int answer = AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONQUESTION);
      if (answer == IDCANCEL) return FALSE;
      // A character that could not be written keeps its editor open (and the rest too).
      if (answer == IDYES && !walk.save(frame)) return FALSE;
    }
    walk.close(frame);
  }
  Invalidate(TRUE);
  return TRUE;
}

BOOL editorkit::CFontView::SaveChangesFirst(const std::function<void()>& save) {
  CDocument* doc = GetDocument();
  if (!doc) return FALSE;
  if (!doc->IsModified()) return TRUE;
  const int answer = AfxMessageBox("The font has changes that are not saved. Save them before the export?",
                                   MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return FALSE;
  if (answer == IDYES) {
    save();
    if (doc->IsModified()) return FALSE;
  }
  return TRUE;
}

bool editorkit::EditFontHeader(QKFontHeader& h, KorrinFileAccessParam* file, CWnd* parent, size_t nameRoom) {
  auto word = [&h](int w) { return static_cast<int>(static_cast<std::uint16_t>(h.Word(w))); };
  CFontHeaderDlg dlg(parent);
  dlg.m_nAngle = word(QKFontHeader::kAngle);
  dlg.m_nBodySize = word(QKFontHeader::kBodySize);
  dlg.m_nCapHeight = word(QKFontHeader::kCapHeight);
  dlg.m_nDistance = word(QKFontHeader::kDistance);
  char name[sizeof h.m_szFontName + 1] = {};
  std::memcpy(name, h.m_szFontName, sizeof h.m_szFontName);
  dlg.m_strFontName = name;
  dlg.m_nXHeight = word(QKFontHeader::kXHeight);
  dlg.m_nCharWidth = word(QKFontHeader::kCharWidth);
  dlg.m_nTextDist = word(QKFontHeader::kTextDistance);
  dlg.m_nStemThickness = word(QKFontHeader::kStem);
  for (;;) {
    if (dlg.DoModal() != IDOK) return false;
    if (nameRoom == 0 || dlg.m_strFontName.str().size() <= nameRoom) break;
    // A name the header cannot hold is never cut: the dialog comes back with it.
    char text[160];
    std::snprintf(text, sizeof text, "The font name is too long: the font header holds %zu characters.", nameRoom);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  }
  // Each value is a 16-bit header word: higher bits are dropped.
  auto store = [&h](int w, int v) { h.Word(w) = static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF)); };
  store(QKFontHeader::kAngle, dlg.m_nAngle);
  store(QKFontHeader::kBodySize, dlg.m_nBodySize);
  store(QKFontHeader::kCapHeight, dlg.m_nCapHeight);
  store(QKFontHeader::kDistance, dlg.m_nDistance);
  store(QKFontHeader::kXHeight, dlg.m_nXHeight);
  store(QKFontHeader::kCharWidth, dlg.m_nCharWidth);
  store(QKFontHeader::kTextDistance, dlg.m_nTextDist);
  store(QKFontHeader::kStem, dlg.m_nStemThickness);
  std::memset(h.m_szFontName, 0, sizeof h.m_szFontName);
  std::snprintf(h.m_szFontName, sizeof h.m_szFontName, "%s", dlg.m_strFontName.str().c_str());
  // The header record of the open font takes the values (the font file keeps 40
  // characters of the name); the font's own Save writes them.
  if (file && file->m_hIOBuffer) {
    HandleClass buf(file->m_hIOBuffer, 1);
    if (auto* words = static_cast<short*>(buf.Lock())) Jorrel_UpdateFontHeader(&h, words);
  }
  return true;
}
