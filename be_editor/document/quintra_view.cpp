// Quintra's font window: the shared grid over the BE font, its cells read through
// Kerbol and drawn through Tamrix, and the commands of menu 129 on the whole font.
#include "quintra_view.h"

#include "quintra_char_editor.h"

#include <algorithm>
#include <cstring>

#include "afx_input.h"
#include "format_converter.h"
#include "kerbol.h"
#include "printing_dialogs.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "string_table.h"
#include "tamrix.h"

using editorkit::CFontView;
IMPLEMENT_DYNCREATE(CQuintraView, CFontView)

namespace {
// The normal cells, and the small ones of a font whose grid would pass the 16-bit
// window coordinates.
constexpr int kCellWidth = 30, kColumns = 4, kSmallCellWidth = 20, kSmallColumns = 6, kMaxHeight = 32767;

std::string Text(UINT id, const char* fallback) {
  std::string s = AfxLoadString(id);
  return s.empty() ? fallback : s;
}
}  // namespace

// ------------------------------------------------------------------ the cells

CQuintraView* quintra::CCharCellWnd::View() const { return static_cast<CQuintraView*>(m_pFontView); }

// A double click closes the font's metrics window, selects the cell and opens its character editor.
void quintra::CCharCellWnd::OnLButtonDblClk(UINT, CPoint) {
  CQuintraView* view = View();
  if (!view) return;
  if (CQuintraApp* app = QuintraApp()) app->m_pActiveFontView = view;
  if (CFrameWnd* metrics = view->m_pMetricsFrame) {
    view->m_pMetricsFrame = nullptr;
    metrics->OnClose();
  }
  Refresh();
  quintra::OpenCharacterEditor(view, this);
}

// ------------------------------------------------------------------ the view

CQuintraView::CQuintraView() {
  m_cellSize = kCellWidth;
  m_columns = kColumns;
  MapCommand(ID_FILE_SAVE, 0, [this] { OnFileSave(); });
  MapCommand(quintra::ID_FILE_SELECT_CHARACTER, 0, [this] { OnFileSelectCharacter(); });
  MapCommand(quintra::ID_FILE_DELETE_CHARACTER, 0, [this] { OnFileDeleteCharacter(); });
  MapCommand(quintra::ID_EDIT_CHANGE_FONT_HEADER, 0, [this] { OnEditChangeFontHeader(); });
  MapCommand(quintra::ID_FILE_PRINTING_OPTION, 0, [this] { OnFilePrintingOption(); });
  MapCommand(quintra::ID_PROOF_TOGGLE, 0, [this] { OnCommand32851(); });
  platform::MapUpdateCommandUI(this, quintra::ID_PROOF_TOGGLE, [](CCmdUI* ui) {
    CQuintraApp* app = QuintraApp();
    ui->SetCheck(app && app->m_bProof ? 1 : 0);
  });
  MapCommand(quintra::ID_WINDOW_CLOSE_ALL, 0, [this] { OnWindowCloseAllWindows(); });
  MapCommand(quintra::ID_FILE_EXPORT_FONT, 0, [this] { OnFileExportFont(); });
  MapPrintCommands();
  MapCommand(quintra::ID_EDIT_METRICS_EDITOR, 0, [this] { OnEditMetricsEditor(); });
  MapCommand(quintra::ID_EDIT_METRICS_TABLE, 0, [this] { OnEditMetricsTable(); });
  MapCommand(quintra::ID_VIEW_FONT_ADMINISTRATION, 0, [this] { OnViewFontAdministration(); });
}

CQuintraView::~CQuintraView() {
  ReleaseChooser();
  // The font's side windows go with it.
  if (CFrameWnd* metrics = m_pMetricsFrame) m_pMetricsFrame = nullptr, metrics->OnClose();
  if (CFrameWnd* admin = m_pFontAdminFrame) {
    m_pFontAdminFrame = nullptr;
    if (auto* frame = dynamic_cast<editorkit::FontAdminFrm*>(admin)) frame->Detach();
    admin->OnClose();
  }
  // The fonts of a print that never ended (the view going in its midst) close with it.
  FreePrintLayout();
  CloseTextFonts();
  ForgetAllCells();
  if (CQuintraApp* app = QuintraApp()) {
    if (app->m_pActiveFontView == this) app->m_pActiveFontView = nullptr;
    if (app->m_pActiveView == this) app->m_pActiveView = nullptr;
  }
}

CQuintraDoc* CQuintraView::GetDocument() const { return dynamic_cast<CQuintraDoc*>(CView::GetDocument()); }

std::unique_ptr<editorkit::CCharCell> CQuintraView::MakeCell() { return std::make_unique<quintra::CCharCellWnd>(); }

void CQuintraView::DrawCellOutline(CDC* dc, QKCharData* glyph, int body) {
  Tamrix_DisplayOrgBeChar(dc, glyph, 1, 0.0f, body);
}

void CQuintraView::FitCellLayout() {
  // Fitted from the count each time, so that a font that grows past the limit, or
  // shrinks below it again, gets the cells that fit it.
  const long long count = CellCount();
  const bool small = (count / kColumns + 1) * static_cast<long long>(1.5 * kCellWidth) > kMaxHeight;
  m_cellSize = small ? kSmallCellWidth : kCellWidth;
  // The columns of the narrow window at least; a wider (maximised) window takes as many
  // as its width holds.
  CRect client;
  GetClientRect(&client);
  m_columns = std::max(small ? kSmallColumns : kColumns, (client.Width() - 1) / (m_cellSize - 1));
}

CSize CQuintraView::GridExtent() const {
  return CSize(100, static_cast<LONG>((CellCount() / m_columns + 1) * m_cellSize * 1.5));
}

void CQuintraView::OnInitialUpdate() {
  CWaitCursor wait;
  if (CQuintraApp* app = QuintraApp()) app->m_pActiveFontView = this, app->m_pActiveView = this;
  Layout();
  ScrollToPosition(CPoint(0, 0));
}

void CQuintraView::OnUpdate(CView*, LPARAM, CObject*) {
  Layout();
  Invalidate(TRUE);
}

void CQuintraView::OnSetFocus() {
  if (CQuintraApp* app = QuintraApp()) app->m_pActiveFontView = this, app->m_pActiveView = this;
}

void CQuintraView::ForgetCell(editorkit::CCharCell* base) {
  CFontView::ForgetCell(base);
  // A cell that leaves closes its editor.
  auto* cell = static_cast<quintra::CCharCellWnd*>(base);
  if (CFrameWnd* frame = cell->m_pCharFrame) {
    cell->m_pCharFrame = nullptr;
    cell->m_bSelected = 0;
    if (auto* editor = dynamic_cast<quintra::ViewCharEditor*>(frame->GetActiveView())) editor->m_pCellWnd = nullptr;
    frame->OnClose();
  }
}

void CQuintraView::OnKeyDown(UINT key, UINT, UINT) {
  if (key != VK_DELETE && key != VK_BACK) return;
  CQuintraDoc* doc = GetDocument();
  DeleteSteps steps;
  steps.selectFirst = "Please select one character first!";
  steps.closeFirst = "Close the character first!";
  steps.question = Text(quintra::IDS_REALLY_DELETE_GLYPH, "Do you really want to delete this glyph ?");
  steps.isOpen = [this](int position) { return IsCharacterOpen(position) != 0; };
  steps.file = doc ? &doc->m_file : nullptr;
  steps.remove = [doc](int number) { return doc->Library().Delete(&doc->m_file, number); };
  steps.refreshIndex = [doc] { doc->RefreshIndex(); };
  const int position = m_pSelectedCell ? m_pSelectedCell->m_nCharIndex : -1;
  if (DeleteSelectedCharacter(steps)) {
    RemoveCharacterCell(position);
    Invalidate(TRUE);
  }
}

quintra::CCharCellWnd* CQuintraView::AddCharacterCell(int position) {
  return static_cast<quintra::CCharCellWnd*>(CFontView::AddCharacterCell(position));
}

// The cells follow the index by character number: the cell of a deleted character is
// gone with the next layout (its editor closed), the later ones move up a place.
void CQuintraView::RemoveCharacterCell(int) {
  Layout();
  ScrollToPosition(CPoint(0, 0));
  if (m_pSelectedCell) m_pSelectedCell->m_bSelected = 0;
  m_pSelectedCell = nullptr;
  m_selected.clear();
  m_anchor = -1;
  Invalidate(TRUE);
}

int CQuintraView::IsCharacterOpen(int position) {
  quintra::CCharCellWnd* cell = Cell(position);
  return cell && cell->m_pCharFrame ? 1 : 0;
}

BOOL CQuintraView::CloseCharacterEditors() {
  CQuintraApp* app = QuintraApp();
  CQuintraDoc* doc = GetDocument();
  if (!app || !doc) return TRUE;
  doc->m_bContinueClose = 1;
  EditorWalk walk;
  walk.currentView = app->m_pActiveView;
  // The character editor frames that show this font.
  for (CFrameWnd* frame : app->m_charFrameList)
    if (CView* v = frame->GetActiveView(); v && v->GetDocument() == doc) walk.frames.push_back(frame);
  walk.question = Text(quintra::IDS_CHARACTER_CHANGED, "Character %d  has been changed do you want to save it?");
  auto editorOf = [](CFrameWnd* frame) { return dynamic_cast<quintra::ViewCharEditor*>(frame->GetActiveView()); };
  walk.changed = [editorOf](CFrameWnd* frame) {
    quintra::ViewCharEditor* editor = editorOf(frame);
    return editor && editor->m_bModified ? static_cast<std::uint16_t>(editor->m_CharData.m_header[3]) : -1;
  };
  // A character that could not be written keeps its frame and stops the closing.
  walk.save = [editorOf](CFrameWnd* frame) { return quintra::SaveCharacter(editorOf(frame)) != FALSE; };
  walk.close = [app](CFrameWnd* frame) {
    std::erase(app->m_charFrameList, frame);
    app->m_pCurrentCharFrame = app->m_charFrameList.empty() ? nullptr : app->m_charFrameList.front();
    frame->DestroyWindow();
  };
  const BOOL done = CloseEditorFrames(walk);
  if (!done) doc->m_bContinueClose = 0;
  return done;
}

void CQuintraView::OnFileSave() {
  CQuintraDoc* doc = GetDocument();
  if (!doc) return;
  SaveFontFile(&doc->m_file, [doc] { return doc->FlushFont(); });
}

void CQuintraView::ChooseCell(int index) {
  if (index < 0 || index >= CellCount()) return;
  EnsureVisible(index);
  if (editorkit::CCharCell* cell = FontCell(index)) cell->OnLButtonDblClk();
}

void CQuintraView::ReleaseChooser() {
  if (auto* main = dynamic_cast<quintra::CMainFrame*>(AfxGetMainWnd())) main->m_dlgSelectCharacter.ForgetFont(this);
}

void CQuintraView::OnFileSelectCharacter() {
  auto* main = dynamic_cast<quintra::CMainFrame*>(AfxGetMainWnd());
  CQuintraDoc* doc = GetDocument();
  if (!main || !doc) return;
  main->m_dlgSelectCharacter.ShowWindow(SW_SHOW);
  main->m_dlgSelectCharacter.FillCharacterList(&doc->m_hIndex, doc->m_header, &doc->m_file, this);
}

BOOL quintra::ChangeFontHeader(CQuintraDoc* doc, CWnd* parent) {
  // The header's name field as the font file keeps it: a longer name is refused.
  constexpr size_t kNameRoom = 40;
  if (!doc || !editorkit::EditFontHeader(doc->m_header, &doc->m_file, parent, kNameRoom)) return FALSE;
  doc->SetModifiedFlag(TRUE);
  return TRUE;
}

void CQuintraView::OnEditChangeFontHeader() { quintra::ChangeFontHeader(GetDocument(), this); }

void CQuintraView::OnFileDeleteCharacter() { OnKeyDown(VK_DELETE, 1, 0x153); }

void CQuintraView::OnFilePrintingOption() {
  CQuintraApp* app = QuintraApp();
  if (!app || !editorkit::EditFontPrintOptions(this, app->m_print, app->m_proof, quintra::IDD_PRINTING_OPTIONS_BE)) return;
  // Set Text prints the proof text; All characters every character.
  app->m_bProof = app->m_proof.printChoice == 1 ? 1 : 0;
}

void CQuintraView::OnCommand32851() {
  if (CQuintraApp* app = QuintraApp()) app->m_bProof = app->m_bProof ? 0 : 1;
}

void CQuintraView::OnWindowCloseAllWindows() { CloseCharacterEditors(); }

void CQuintraView::OnFileExportFont() {
  CQuintraDoc* doc = GetDocument();
  if (!doc || !doc->m_file.m_szFileName[0]) return;
  // The export reads the font from its file: changes not yet saved would be missing.
  if (!SaveChangesFirst([this] { OnFileSave(); })) return;
  std::string program = "Quintra";
  if (const editorkit::FontModel* model = editorkit::CurrentModel()) {
    std::string version = model->Splash().version;
    if (version.rfind("Version ", 0) == 0) version.erase(0, 8);
    program = model->ProgramName() + " " + version;
  }
  auto converter = std::make_unique<CZVXFormatConverter>();
  converter->SetConverterWindow(this);
  converter->BEQKExportFont(doc->m_file.m_szFileName, program.c_str());
}
