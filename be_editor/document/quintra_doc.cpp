// The BE font document: Kerbol's steps on the file, the open with the font's values,
// Save Font As through the save dialog, and File>Close.
#include "quintra_doc.h"

#include <algorithm>

#include "afx_file.h"
#include "archive_dialogs.h"
#include "app_commands.h"
#include "app_commands.h"
#include "heptal.h"
#include "kerbol.h"
#include "path_selector.h"
#include "qk_char_data.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"

// ------------------------------------------------------------------ Kerbol

const editorkit::RecordFontLibrary& quintra::Kerbol() {
  // Built on the first call and shared by every BE document. The functions are matched by
  // position, so their order matters.
  static const editorkit::RecordFontLibrary library(
      "BE", KorrinFileAccessParam::kRecordFileBE,
      {Kerbol_OpenFont, Kerbol_OpenExistingFont, Kerbol_GetRecIndex, Kerbol_GetCharKXYStatus, Kerbol_SaveCharKXYStatus,
       Kerbol_WriteCharKXYStatus, Kerbol_DeleteCharStatus, Kerbol_SaveFontStatus, Kerbol_CloseFont});
  return library;
}

// ------------------------------------------------------------------ document

using editorkit::CFontDocument;
IMPLEMENT_DYNCREATE(CQuintraDoc, CFontDocument)

namespace {
// The unit pool of the running program (a pool of the document's own without one).
CUnitPool& Units() {
  if (CQuintraApp* app = QuintraApp(); app && app->m_pUnitPool) return *app->m_pUnitPool;
  // Static, so it outlives the document that receives the reference, and documents built without
  // the program's pool share this one.
  static CUnitPool alone;
  return alone;
}
}  // namespace

CQuintraDoc::CQuintraDoc() : CFontDocument(quintra::Kerbol(), Units()) {
  // A provisional extent; OnFontOpened replaces it once the body size is known.
  m_sizeDocument = CSize(2000, 2000);
  MapCommand(quintra::ID_FILE_CLOSE_FONT, 0, [this] { OnFileClose(); });
  MapCommand(quintra::ID_FILE_SAVE_FONT_AS, 0, [this] { OnFileSaveFontAs(); });
  MapCommand(quintra::ID_FILE_SAVE_CHARACTER_AS, 0, [this] { OnFileSaveFontAs(); });
}

CQuintraDoc::~CQuintraDoc() = default;

BOOL CQuintraDoc::OnOpenDocument(const char* path) {
  if (!path) return FALSE;
  // Recorded before the base class opens the font, so the path is set even if that open fails.
  m_strFilePath = path;
  return CFontDocument::OnOpenDocument(path);
}

void CQuintraDoc::Serialize(CArchive& ar) {
  // Takes just the path from a loading archive and reads no font data from it; a storing archive
  // is left untouched.
  if (ar.IsLoading() && ar.GetFile()) m_strFilePath = ar.GetFile()->GetFilePath().str();
}

void CQuintraDoc::OnFontOpened() {
  // Read as unsigned, so a body size above 32767 does not turn negative. A body of 1000 gives a
  // document of 10000 by 10000 and a first tolerance of 10.0, in place of the default 15.0.
  const int body = static_cast<std::uint16_t>(m_header.Word(QKFontHeader::kBodySize));
  m_sizeDocument = CSize(body * 10, body * 10);
  m_improve.tolerances[0] = static_cast<float>(body) / 100.0f;
  if (CQuintraApp* app = QuintraApp()) {
    ++app->m_nFontsOpened;
    // This display block belongs to the application, not to the font, so the font opened last sets
    // the frame size.
    app->m_display.DisplayFrameSize = body;
  }
}

void CQuintraDoc::MakeEmptyCharacter(QKCharData& glyph, int number, int bodySize) {
  editorkit::MakeEmptyGlyph(glyph, number, bodySize);
}

void CQuintraDoc::OnFileSaveFontAs() {
  const CQuintraApp* app = QuintraApp();
  if (app && app->IsArchiveDialogEnabled()) {
    // Into an archive: the name keeps the ".be" of the mask; a file there is replaced
    // only when the user agrees.
    CSaveToArchiveDlg archive(nullptr);
    archive.m_strMask1 = "*.be";
    archive.m_bConfirmReplace = 1;
    // Cancel and an empty path both end the command with nothing saved.
    if (archive.DoModal() != IDOK || archive.m_strPath.IsEmpty()) return;
    SaveFontAs(archive.m_strPath.str());
    return;
  }
  CString dir = GetPathName();
  CString defExt = ".be";
  // Patterns and names are paired by index, and the 2 passed to the selector is the length of both
  // arrays.
  CString patterns[2] = {"*.be;BEFO", "*.*;****"};
  CString names[2] = {"Korrin Bezier Format (*.be)", "All files (*.*)"};
  CPathSelStandard selector(nullptr, 0, &dir, 0, 2, patterns, names, &defExt);
  const CString target = selector.SaveGetPath();
  if (target.IsEmpty()) return;
  SaveFontAs(target.str());
}

void CQuintraDoc::OnCloseDocument() {
  // The frames are collected before any is destroyed, because destroying one takes its views away
  // and would disturb the walk over Views(). A frame showing two editor views is listed once, so
  // it is destroyed once.
  std::vector<CFrameWnd*> editors;
  for (CView* v : Views())
    if (dynamic_cast<quintra::ViewCharEditor*>(v))
      if (CFrameWnd* frame = v->GetParentFrame(); frame && std::find(editors.begin(), editors.end(), frame) == editors.end())
        editors.push_back(frame);
  for (CFrameWnd* frame : editors) frame->DestroyWindow();
  // Runs last, so the editors are gone before the font itself closes.
  CFontDocument::OnCloseDocument();
}

bool CQuintraDoc::EditorChanged(CView* editor) const {
  auto* e = dynamic_cast<quintra::ViewCharEditor*>(editor);
  // A null pointer or a view of another kind fails the cast and counts as unchanged.
  return e && e->m_bModified;
}

int CQuintraDoc::EditorCharacter(CView* editor) const {
  auto* e = dynamic_cast<quintra::ViewCharEditor*>(editor);
  return e ? static_cast<std::uint16_t>(e->m_CharData.m_header[3]) : 0;
}

bool CQuintraDoc::SaveEditor(CView* editor) {
  return quintra::SaveCharacter(dynamic_cast<quintra::ViewCharEditor*>(editor)) != FALSE;
}

void CQuintraDoc::OnFileClose() {
  // Set before the windows are asked to close, since a cancelled save question clears it. It is a
  // reference to m_bContinueClose, so a change to either name shows in both.
  m_bCloseAccepted = 1;
  if (!m_bCloseAll) m_bCloseAll = 1;
  CloseFontWindows();
}
