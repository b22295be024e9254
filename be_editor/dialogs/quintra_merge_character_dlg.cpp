/*
 * Supplies the shared merge dialog with what is particular to BE fonts: the Kerbol functions that
 * open, search, read and close a font, the file filter, the outline drawing and the template. The
 * dialog opens its source font through OpenBEFontForReading, which other code can call as well, so
 * both refuse a file with the same messages. The edited font is found through the application's
 * active font view.
 */
#include "quintra_merge_character_dlg.h"

#include "font_document.h"
#include "heptal.h"
#include "kerbol.h"
#include "quintra_app.h"
#include "quintra_doc.h"
#include "quintra_view.h"
#include "tamrix.h"

namespace quintra {

using namespace editorkit;

namespace {
const MergeFontSteps kKerbolSteps = {Kerbol_OpenExistingFont, Kerbol_GetRecIndex, Kerbol_GetCharKXY, Kerbol_CloseFont};
}  // namespace

CMergeCharacterDlg::CMergeCharacterDlg(CWnd* parent)
    : editorkit::CMergeCharacterDlg(IDD_BE_MERGE_CHARACTER, kKerbolSteps, parent) {}

// Returns null when there is no application, no active font view, or a view of another class, so a
// caller has to test the result.
CFontDocument* CMergeCharacterDlg::CurrentFont() const {
  CQuintraApp* app = QuintraApp();
  auto* view = app ? dynamic_cast<CQuintraView*>(app->m_pActiveFontView) : nullptr;
  return view ? view->GetDocument() : nullptr;
}

// The container kind is set before the open, so access is changed even when the open fails.
std::string OpenBEFontForReading(KorrinFileAccessParam& access, QKFontHeader& header, HGLOBAL* index) {
  access.m_nContainerKind = KorrinFileAccessParam::kRecordFileBE;
  return OpenFontForReading(access, header, index, kKerbolSteps, "BE", "BE font");
}

std::string CMergeCharacterDlg::OpenSourceFont(KorrinFileAccessParam& access, QKFontHeader& header, HGLOBAL* index) {
  return OpenBEFontForReading(access, header, index);
}

FontFileChoice CMergeCharacterDlg::AskSourceFile() {
  // The wider filters let a file of another kind be picked, which is why OpenSourceFont must be
  // able to refuse one.
  return AskForFontFile(1, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        "BE Files|*.be|QI Files|*.qi|All Files|*.*||", nullptr);
}

// The colour is a COLORREF, with red in the low byte, so 0x0000FF is pure red.
void CMergeCharacterDlg::DrawSourceCharacter(CDC* dc) { Tamrix_DisplayCharacter(dc, &m_sourceChar, 1, 0x0000FF); }

std::string CMergeCharacterDlg::NumberNotFoundText() const { return "The selected character cannot be found !"; }

DialogTemplate MergeCharacterTemplate() {
  constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
  constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  // LBS_NOINTEGRALHEIGHT keeps the list exactly 120 high, level with the preview, where it would
  // otherwise shrink to whole rows.
  DialogTemplate t{IDD_BE_MERGE_CHARACTER, "Merge Character", kDialog, 0, 0, 251, 294,
                   {{-1, "STATIC", "BE File name", WS_VISIBLE, 7, 9, 48, 8},
                    {IDC_MC_FILE, "EDIT", "", kEdit, 58, 7, 120, 12},
                    {IDC_MC_BROWSE, "BUTTON", "...", kButton, 181, 7, 14, 12},
                    {-1, "STATIC", "BE Number", WS_VISIBLE, 7, 26, 48, 8},
                    {IDC_MC_NUMBER, "EDIT", "", kEdit | ES_READONLY, 58, 24, 50, 12},
                    {IDC_MC_LIST, "LISTBOX", "",
                     WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 7, 42, 50, 120},
                    {IDC_MC_PREVIEW, "STATIC", "", WS_VISIBLE | SS_BLACKFRAME, 62, 42, 120, 120}}};
  // 168 starts the shared placement box below the list and the preview, which end at 42 + 120 =
  // 162.
  const std::vector<ControlTemplate> adjustment = MergeAdjustmentControls(168);
  t.controls.insert(t.controls.end(), adjustment.begin(), adjustment.end());
  t.controls.push_back({IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 200, 7, 44, 14});
  t.controls.push_back({IDCANCEL, "BUTTON", "Cancel", kButton, 200, 24, 44, 14});
  return t;
}

}  // namespace quintra
