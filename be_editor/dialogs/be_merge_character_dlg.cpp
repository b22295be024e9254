/*
 * Adapts the shared merge dialog of editorkit to BE fonts. The base class gets the table of Kerbol
 * functions and calls back through the overrides for what differs here: the target font, the
 * opening of the source, the file choice, the drawing and the error text. MergeCharacterTemplate
 * describes the matching window under the same dialog id that the constructor passes on.
 */
#include "be_merge_character_dlg.h"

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
// Filled by position, so the order must follow the members of MergeFontSteps.
const MergeFontSteps kKerbolSteps = {Kerbol_OpenExistingFont, Kerbol_GetRecIndex, Kerbol_GetCharKXY, Kerbol_CloseFont};
}  // namespace

CMergeCharacterDlg::CMergeCharacterDlg(CWnd* parent)
    : editorkit::CMergeCharacterDlg(IDD_BE_MERGE_CHARACTER, kKerbolSteps, parent) {}

CFontDocument* CMergeCharacterDlg::CurrentFont() const {
  CQuintraApp* app = QuintraApp();
  // A missing application, no active view or a view of another type all end in nullptr, since
  // dynamic_cast passes a null pointer through; callers must expect it.
  auto* view = app ? dynamic_cast<CQuintraView*>(app->m_pActiveFontView) : nullptr;
  return view ? view->GetDocument() : nullptr;
}

std::string OpenBEFontForReading(KorrinFileAccessParam& access, QKFontHeader& header, HGLOBAL* index) {
  // The container kind is set in the caller's access record before the font is opened, so a kind
  // set by the caller is overwritten.
  access.m_nContainerKind = KorrinFileAccessParam::kRecordFileBE;
  return OpenFontForReading(access, header, index, kKerbolSteps, "BE", "BE font");
}

std::string CMergeCharacterDlg::OpenSourceFont(KorrinFileAccessParam& access, QKFontHeader& header, HGLOBAL* index) {
  return OpenBEFontForReading(access, header, index);
}

FontFileChoice CMergeCharacterDlg::AskSourceFile() {
  // The filter lists pairs of a label and a pattern parted by bars and ends with two bars; a new
  // file type needs both halves.
  return AskForFontFile(1, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        "BE Files|*.be|QI Files|*.qi|All Files|*.*||", nullptr);
}

void CMergeCharacterDlg::DrawSourceCharacter(CDC* dc) { Tamrix_DisplayCharacter(dc, &m_sourceChar, 1, 0x0000FF); }

std::string CMergeCharacterDlg::NumberNotFoundText() const { return "The selected character cannot be found !"; }

DialogTemplate MergeCharacterTemplate() {
  constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
  constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  // Auto radio buttons clear the others of their group. WS_GROUP on the first one opens the group
  // and on the X label closes it, so the seven adjustments exclude each other.
  constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
  constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
  // The order of the entries is also the tab order. Controls with the id -1 are labels and frames
  // that code does not look up. The number field is read-only, so a number cannot be typed there.
  return {IDD_BE_MERGE_CHARACTER, "Merge Character", kDialog, 0, 0, 251, 294,
          {{-1, "STATIC", "BE File name", WS_VISIBLE, 7, 9, 48, 8},
           {IDC_MC_FILE, "EDIT", "", kEdit, 58, 7, 120, 12},
           {IDC_MC_BROWSE, "BUTTON", "...", kButton, 181, 7, 14, 12},
           {-1, "STATIC", "BE Number", WS_VISIBLE, 7, 26, 48, 8},
           {IDC_MC_NUMBER, "EDIT", "", kEdit | ES_READONLY, 58, 24, 50, 12},
           {IDC_MC_LIST, "LISTBOX", "",
            WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 7, 42, 50, 120},
           {IDC_MC_PREVIEW, "STATIC", "", WS_VISIBLE | SS_BLACKFRAME, 62, 42, 120, 120},
           {-1, "BUTTON", "Adjustement", kGroup, 7, 168, 237, 119},
           {IDC_MC_LSB_LSB, "BUTTON", "LSB / LSB", kRadio | WS_GROUP, 14, 180, 80, 10},
           {IDC_MC_RSB_RSB, "BUTTON", "RSB / RSB", kRadio, 14, 192, 80, 10},
           {IDC_MC_LSB_RSB, "BUTTON", "LSB / RSB", kRadio, 14, 204, 80, 10},
           {IDC_MC_RSB_LSB, "BUTTON", "RSB / LSB", kRadio, 14, 216, 80, 10},
           {IDC_MC_CENTER_WIDTH, "BUTTON", "Center Width", kRadio, 14, 228, 80, 10},
           {IDC_MC_CENTER_TOTAL, "BUTTON", "Center Total Width", kRadio, 14, 240, 80, 10},
           {IDC_MC_NUMERIC, "BUTTON", "Numeric :", kRadio, 14, 252, 50, 10},
           {-1, "STATIC", "X", WS_VISIBLE | WS_GROUP, 66, 253, 8, 8},
           {IDC_MC_X, "EDIT", "", kEdit, 76, 251, 40, 12},
           {-1, "STATIC", "Y", WS_VISIBLE, 122, 253, 8, 8},
           {IDC_MC_Y, "EDIT", "", kEdit, 132, 251, 40, 12},
           {-1, "BUTTON", "Options ", kGroup, 120, 176, 118, 56},
           {-1, "STATIC", "y-Offset", WS_VISIBLE, 126, 190, 36, 8},
           {IDC_MC_YOFFSET, "EDIT", "", kEdit, 166, 188, 50, 12},
           {IDC_MC_KEEP_WIDTH, "BUTTON", "Keep CharacterWidth ", kButton | BS_AUTOCHECKBOX, 126, 210,
            100, 10},
           {IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 200, 7, 44, 14},
           {IDCANCEL, "BUTTON", "Cancel", kButton, 200, 24, 44, 14}}};
}

}  // namespace quintra
