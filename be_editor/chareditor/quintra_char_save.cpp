// Stepping Quintra's character editor through its font and saving its character: File>
// Save and Save Character As, Next and Previous Character with the backgrounds that
// follow, the move to an index position; the measurement read-out, the numeric shift
// with smooth anchors, File>Export>EPS File, Functions>Set Text and Edit>Change Font
// Header.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "afx_filedlg.h"
#include "afx_input.h"
#include "quintra_small_dialogs.h"
#include "char_navigation.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "editor_frames.h"
#include "kerbol.h"
#include "mirvale_moves.h"
#include "parameter_dialogs.h"
#include "be_text.h"
#include "setting_text_dlg.h"
#include "qk_editor_dialogs.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "quintra_view.h"
#include "string_table.h"
#include "ustral.h"

namespace quintra {

namespace {
// Does nothing while there is no main frame or its information bar has no window, so callers need
// not check.
void RefreshCharInfo() {
  if (CEditorMainFrame* main = EditorMainFrame(); main && main->m_wndCharInfoBar.m_hWnd) {
    main->m_wndCharInfoBar.UpdateCharInfo();
    main->m_wndCharInfoBar.m_wndPreview.Invalidate();
  }
}

// The numeric smooth shift of the program: the values entered last.
int s_nSmoothShiftX = 0, s_nSmoothShiftY = 0;

// The BE point kinds of the measurement read-out.
std::string KindName(int kind) {
  switch (kind) {
    case 12: return AfxLoadString(IDS_MEASURE_START);
    case 13: return AfxLoadString(IDS_MEASURE_ANCHOR);
    case 14: return AfxLoadString(IDS_MEASURE_CONTROL);
    case 15: return AfxLoadString(IDS_MEASURE_S_ANCHOR);
    default: return "";
  }
}

// Drops folder and last extension: "dir/abc.x" gives "abc".
std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// A table in the configuration folder takes precedence over the one in the data folder. The names
// are joined without a separator, so both folder strings must end in one. The fallback path is
// returned without checking that it exists.
std::string TablePath(const char* name) {
  const std::string own = platform::ConfigFolder() + name;
  if (std::filesystem::exists(own)) return own;
  return platform::DataFolder() + name;
}

// Another editor of the document that shows character `number`.
ViewCharEditor* OtherEditorOn(CQuintraDoc* doc, const ViewCharEditor* self, int number) {
  for (CView* v : doc->Views()) {
    auto* e = dynamic_cast<ViewCharEditor*>(v);
    // Header word 3 holds the character number in 16 signed bits, so it is read back through
    // uint16: 40000 is stored as -25536 and would not match without the cast. Views that are not
    // character editors fail the dynamic_cast and are passed over.
    if (e && e != self && static_cast<std::uint16_t>(e->m_CharData.m_header[3]) == number) return e;
  }
  return nullptr;
}
}  // namespace

void ViewCharEditor::MapSaveCommands() {
  MapCommand(ID_FILE_SAVE, 0, [this] { OnFileSave(); });
  platform::MapUpdateCommandUI(this, ID_FILE_SAVE, [this](CCmdUI* ui) { ui->Enable(m_bModified != 0); });
  MapCommand(ID_EDIT_NEXT_CHARACTER, 0, [this] { StepCharacter(true); });
  MapCommand(ID_EDIT_PREVIOUS_CHARACTER, 0, [this] { StepCharacter(false); });
  MapCommand(ID_FILE_SAVE_CHARACTER_AS_EDITOR, 0, [this] { OnFileSaveCharacterAs(); });
  MapCommand(ID_NUMERIC_SHIFT_SMOOTH, 0, [this] { OnNumericShiftSmooth(); });
  MapCommand(ID_EXPORT_EPS_FILE, 0, [this] { OnExportEPSFile(); });
  MapCommand(ID_FUNCTIONS_SET_TEXT, 0, [this] { OnFunctionsSetText(); });
  platform::MapUpdateCommandUI(this, ID_FUNCTIONS_SET_TEXT,
                               [](CCmdUI* ui) { ui->Enable(static_cast<bool>(editorkit::GetSetTextDialog())); });
  MapCommand(ID_EDIT_CHANGE_FONT_HEADER, 0, [this] {
    if (ChangeFontHeader(GetDocument(), this)) Invalidate(TRUE);
  });
}

// The order matters: write, read the stored form back, refresh the backgrounds, and clear the
// changed mark last, once the font holds the character.
void ViewCharEditor::OnFileSave() {
  CQuintraDoc* doc = GetDocument();
  if (!m_bModified || !doc) return;
  const int number = static_cast<std::uint16_t>(m_CharData.m_header[3]);
  // A write the font did not take is shown; the edits, the undo list and the changed
  // mark stay, and nothing is read back from the file.
  if (!SaveCharacter(this)) {
    doc->DropBuffer();
    return;
  }
  TakeStoredCharacter(doc, number);
  editorkit::RefreshBackgroundsAfterSave(m_bgSC, m_bgQK, m_bgBE, m_bgBE, m_CharData, doc->m_file.m_szFileName);
  m_bModified = 0;
  Invalidate(TRUE);
  // The font window's cell repaints from the file.
  if (m_pCellWnd) m_pCellWnd->Invalidate(TRUE);
  RefreshCharInfo();
  UpdateCoordinateList();
}

void ViewCharEditor::TakeStoredCharacter(CQuintraDoc* doc, int number) {
  QKCharData stored;
  // The arrays are released after the read has succeeded, so a failed read leaves the editor's
  // character as it was.
  if (!doc->ReadCharacter(number, stored)) return;
  m_CharData.FreeArrays();
  m_CharData.CopyFrom(stored);
}

void ViewCharEditor::OnDestroy() {
  CBigScrollView::OnDestroy();
  // The document's list holds plain pointers, so the editor takes itself out before it goes away.
  if (CQuintraDoc* doc = GetDocument()) std::erase(doc->m_editorList, static_cast<CView*>(this));
}

// Moves this editor to the neighbouring index position. Every early return up to the save question
// leaves the character and its edits in place; after it, the undo list, marks, cell, character,
// caption and backgrounds are replaced in turn.
void ViewCharEditor::StepCharacter(bool next) {
  CQuintraDoc* doc = GetDocument();
  if (!doc || m_nCharIndex < 0) return;
  const int target = editorkit::StepTarget(m_nCharIndex, doc->m_nChars, next);
  // An editor already on the target (this one at either end) comes to the front, its
  // edits and this one's left as they are.
  if (editorkit::ActivateEditorOn<ViewCharEditor>(*doc, target)) return;
  if (m_bModified) {
    const int number = static_cast<std::uint16_t>(m_CharData.m_header[3]);
    CMessageDlg ask(this);
    const int answer = editorkit::AskSaveCharacter(ask, AfxLoadString(IDS_CHARACTER_CHANGED), number);
    if (answer == IDCANCEL) return;
    // A character that could not be written stays in the editor, changed.
    if (answer == IDYES && !SaveCharacter(this)) return;
    // Reached after a successful save or after the answer No; in the second case the edits are
    // given up when the new character is loaded.
    m_bModified = 0;
  }
  // Undo states and improver marks belong to the character being left, and must not be applied to
  // the next one. The editor owns the marks, so it deletes them and clears the pointer.
  ClearUndo();
  delete m_pImproverMarks;
  m_pImproverMarks = nullptr;
  if (!GetParent()) return;
  auto* frame = dynamic_cast<ViewCharFrame*>(GetParentFrame());
  if (m_pCellWnd && m_pCellWnd->View()) {
    CCharCellWnd* from = m_pCellWnd;
    // The target may have no cell in the font window; then the editor keeps its present cell and
    // the step goes on.
    if (CCharCellWnd* to = from->View()->Cell(target); to && to != from) {
      to->Refresh();
      editorkit::HandOverCell(m_pCellWnd, to, frame);
    }
  }
  m_nCharIndex = target;
  LoadCharacter(target);
  m_rcBand.SetRectEmpty();
  // The number is read from the loaded character, because target is a position in the index and
  // not a character number. Caption and backgrounds go by the number.
  const int number = static_cast<std::uint16_t>(m_CharData.m_header[3]);
  if (frame) {
    frame->m_strTitle = editorkit::EditorCaption(doc->GetTitle().str(), number).c_str();
    frame->SendMessage(WM_SETTEXT, 0, 0);
  }
  std::string failed;
  editorkit::FollowBackgrounds(m_bgSC, m_bgQK, m_bgBE, number, BodySize(), &failed);
  if (!failed.empty())
    AfxMessageBox(("The background font could not be read; its background stays:\n" + failed).c_str(), MB_OK | MB_ICONSTOP);
  Invalidate(TRUE);
  RefreshCharInfo();
  UpdateCoordinateList();
}

// Loads the character at an index position without asking about unsaved edits, so the caller must
// have stored them first, as Save Character As does.
void ViewCharEditor::GoToCharacter(int position) {
  auto* frame = dynamic_cast<ViewCharFrame*>(GetParentFrame());
  if (!frame) return;
  if (m_pCellWnd) m_pCellWnd->Refresh();
  m_nCharIndex = position;
  LoadCharacter(position);
  if (CQuintraDoc* doc = GetDocument()) {
    frame->m_strTitle =
        editorkit::EditorCaption(doc->GetTitle().str(), static_cast<std::uint16_t>(m_CharData.m_header[3])).c_str();
    frame->SendMessage(WM_SETTEXT, 0, 0);
  }
  m_rcBand.SetRectEmpty();
  Invalidate(TRUE);
  RefreshCharInfo();
  UpdateCoordinateList();
}

void ViewCharEditor::OnFileSaveCharacterAs() {
  CQuintraDoc* doc = GetDocument();
  if (!doc) return;
  CConfirmOverwriteDlg dlg(this);
  dlg.m_strCaption = "Character Save as Confirm";
  dlg.m_bCheckExisting = 1;
  dlg.m_numberTaken = [doc](int n) { return doc->HasCharacter(n) != 0; };
  // The upper bound keeps the number within 16 unsigned bits, which is how header word 3 is read
  // back.
  if (dlg.DoModal() != IDOK || dlg.m_nCharNumber < 1 || dlg.m_nCharNumber > 65000) return;
  const int n = dlg.m_nCharNumber;
  // A character another editor shows would be overwritten behind its back (and its next
  // save would undo this one): that editor is closed first.
  if (OtherEditorOn(doc, this, n)) {
    AfxMessageBox("Close the character first!", MB_OK | MB_ICONSTOP);
    return;
  }
  // The number is changed in the editor's own character before writing, so the old one is kept to
  // be put back if the write fails.
  const std::int16_t oldNumber = m_CharData.m_header[3];
  m_CharData.m_header[3] = static_cast<std::int16_t>(n);
  const int status = doc->WriteCharacter(n, m_CharData);
  if (status != 0) {
    // Nothing was stored: the editor keeps its character under its own number.
    m_CharData.m_header[3] = oldNumber;
    AfxMessageBox(doc->UnwrittenCharacterText(n, status).c_str(), MB_OK | MB_ICONSTOP);
    doc->DropBuffer();
    return;
  }
  TakeStoredCharacter(doc, n);
  Invalidate(TRUE);
  // The index must be read again before the search below, or a newly added number would not be
  // found in it.
  doc->RefreshIndex();
  CQuintraView* view = m_pCellWnd ? m_pCellWnd->View() : nullptr;
  if (!view) view = dynamic_cast<CQuintraView*>(QuintraApp() ? QuintraApp()->m_pActiveFontView : nullptr);
  // A number that was not overwritten is new to the font and needs a cell of its own. The view
  // must show this document, since the fallback is whichever font view is active and that may
  // belong to another font.
  if (!dlg.m_bOverwrite && view && view->GetDocument() == doc) {
    int position = editorkit::FindInIndex(doc->m_hIndex, doc->m_nChars, n);
    // If the index does not list the number, the cell goes to the position after the last known
    // one.
    if (position < 0) position = doc->m_nChars;
    CCharCellWnd* cell = view->AddCharacterCell(position);
    editorkit::HandOverCell(m_pCellWnd, cell, dynamic_cast<ViewCharFrame*>(GetParentFrame()));
    GoToCharacter(position);
  }
  if (view) view->Invalidate(TRUE);
  m_bModified = 0;
  RefreshCharInfo();
}

std::string ViewCharEditor::MeasurementText() const {
  return editorkit::MeasurementText({m_fMeasPrevX, m_fMeasPrevY, KindName(m_nMeasPrevKind)},
                                    {m_fMeasStartX, m_fMeasStartY, KindName(m_nMeasStartKind)});
}

void ViewCharEditor::ShowMeasurement() {
  CEditorMainFrame* main = EditorMainFrame();
  if (main && main->m_wndMeasureBar.m_hWnd)
    main->m_wndMeasureBar.SetDlgItemText(IDC_MEASURE_TEXT, MeasurementText().c_str());
}

void ViewCharEditor::OnNumericShiftSmooth() {
  CShiftDlg dlg(this);
  dlg.m_xShift = static_cast<float>(s_nSmoothShiftX);
  dlg.m_yShift = static_cast<float>(s_nSmoothShiftY);
  if (dlg.DoModal() != IDOK) return;
  // Fractions are cut off toward zero: 2.7 shifts by 2, and 2 is what the dialog offers next time.
  // The values are static, so all editors share them.
  s_nSmoothShiftX = static_cast<int>(dlg.m_xShift);
  s_nSmoothShiftY = static_cast<int>(dlg.m_yShift);
  if (dlg.m_xShift == 0.0f && dlg.m_yShift == 0.0f) return;
  SaveUndoState();
  if (m_CharData.PointCount() > 0) Mirvale_ShiftSelectedPointsSmooth(&m_CharData, s_nSmoothShiftX, s_nSmoothShiftY);
  Invalidate(TRUE);
  RefreshCharInfo();
  UpdateCoordinateList();
}

// Returns 20 if the file exists and overwriting is off, 0 if the file is there after the
// conversion, and 1 otherwise; OnExportEPSFile turns the nonzero results into messages.
int ViewCharEditor::WriteEPSFile(const std::string& path, const editorkit::CEpsOutputDlg& options) {
  const int n = m_CharData.PointCount();
  if (!options.m_bAllowOverwrite && std::filesystem::exists(path)) return 20;
  // The character in the export's form: its 17 header words, the contour area with its
  // length pair, the point arrays.
  float header[17];
  for (int i = 0; i < 17; ++i) header[i] = static_cast<float>(m_CharData.m_header[i]);
  header[7] = static_cast<float>(n);
  // Two words for the length pair and six for each contour: three contours need 20 words. Words
  // that are not filled below stay zero.
  std::vector<std::int16_t> area(2 + 6 * static_cast<std::size_t>(std::max(0, m_CharData.m_nContours)), 0);
  area[0] = m_CharData.m_wAreaLenHigh, area[1] = m_CharData.m_wAreaLenLow;
  if (m_CharData.m_hContours && m_CharData.m_nContours > 0) {
    // The copy is limited by both the room behind the length pair and the size of the memory
    // block, which GlobalSize gives in bytes, hence the division by 2.
    const std::size_t words = std::min<std::size_t>(area.size() - 2, GlobalSize(m_CharData.m_hContours) / 2);
    HandleClass lock(m_CharData.m_hContours, 1);
    if (const auto* c = static_cast<const std::int16_t*>(lock.Lock())) std::copy(c, c + words, area.begin() + 2);
  }
  // At least one element is allocated, so an empty character still passes valid array pointers to
  // the converter.
  std::vector<float> x(static_cast<std::size_t>(std::max(n, 1))), y(x.size());
  std::vector<short> kinds(x.size());
  for (int i = 0; i < n; ++i) {
    float px = 0, py = 0;
    short kind = 0;
    Corvex_GetQKPoint(&m_CharData, &px, &py, &kind, i);
    x[static_cast<std::size_t>(i)] = px, y[static_cast<std::size_t>(i)] = py, kinds[static_cast<std::size_t>(i)] = kind;
  }
  // The converter receives these by position, so the order must not change; flags and integers
  // travel as floats.
  const float params[7] = {options.m_fWidth,
                           options.m_fHeight,
                           static_cast<float>(options.m_nResolution),
                           static_cast<float>(options.m_nSizeMode),
                           static_cast<float>(options.m_bWithTiff),
                           static_cast<float>(options.m_nCompression),
                           static_cast<float>(options.m_bTransparent)};
  Ustral_Convert(x.data(), y.data(), kinds.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr, nullptr, params, area.data(), header, path.c_str(),
                 TablePath("Raster.Tab").c_str(), TablePath("RasterColor.Tab").c_str(), 1);
  return std::filesystem::exists(path) ? 0 : 1;
}

void ViewCharEditor::OnExportEPSFile() {
  CQuintraDoc* doc = GetDocument();
  if (!doc) return;
  CBEtoEPSDlg dlg(this);
  dlg.m_bSingleMode = 1;
  dlg.m_nSingle = static_cast<std::uint16_t>(m_CharData.m_header[3]);
  if (dlg.DoModal() != IDOK) return;
  char name[64];
  // Stem "abc" and character 65 suggest "abc_00065.eps". The buffer holds 63 characters and the
  // terminator; snprintf cuts a longer name.
  std::snprintf(name, sizeof name, "%s_%05d.eps", Stem(doc->m_strFilePath).c_str(),
                static_cast<std::uint16_t>(m_CharData.m_header[3]));
  CFileDialog files(FALSE, "eps", name, OFN_HIDEREADONLY, "EPS Files (*.eps)|*.eps|All Files (*.*)|*.*||", this);
  if (files.DoModal() != IDOK) return;
  const std::string path = files.GetPathName().str();
  if (path.empty()) return;
  int status = 0;
  {
    // The inner block ends the wait cursor before a message box can appear.
    CWaitCursor wait;
    status = WriteEPSFile(path, dlg);
  }
  if (status == 20)
    AfxMessageBox(("The file " + path + " exists already: it is kept (Allow Overwrite is off).").c_str(),
                  MB_OK | MB_ICONSTOP);
  else if (status != 0)
    AfxMessageBox(("The EPS file " + path + " could not be written.").c_str(), MB_OK | MB_ICONSTOP);
}

// ------------------------------------------------------------------ Set Text

void ViewCharEditor::OnFunctionsSetText() {
  if (!editorkit::GetSetTextDialog()) return;
  // The undo state is stored whatever follows; a cancelled dialog leaves the character,
  // and whether it counts as changed, as they were.
  const int wasModified = m_bModified;
  SaveUndoState();
  // The dialog opens with this font's path, the application's character list path and the text
  // used last. The callback below stores the new choice for the next time.
  editorkit::SetTextStart start;
  if (CQuintraDoc* doc = GetDocument()) start.qkFile = doc->GetPathName().str();
  if (CQuintraApp* app = QuintraApp()) start.chaFile = app->GetCharListPath();
  start.text = m_strSetText.str();
  const bool set = editorkit::SetTextFromDialog(this, start, m_CharData, Mirvale_SetText,
                                                [this](const editorkit::SetTextChoice& c) {
                                                  m_strSetText = c.text.c_str();
                                                  if (CQuintraApp* app = QuintraApp()) app->SetCharListPath(c.chaFile);
                                                });
  if (!set) {
    m_bModified = wasModified;
    return;
  }
  Invalidate(TRUE);
  RefreshCharInfoPreview();
}

}  // namespace quintra
