// "Setting Text" on the QK and QI fonts, read with Lodrix, and the templates and strings
// of it and of "Merge Character from Typeface".
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "cha_list.h"
#include "velmora_char_text_dialogs.h"
#include "velmora_dialogs.h"
#include "font_file_choice.h"
#include "lodrix.h"
#include "velmora_merge_text_dialogs.h"
#include "dialog_styles.h"
#include "string_table.h"
#include "velmora_app.h"

namespace {
using namespace dialog_styles;

std::vector<DialogTemplate> Templates() {
  std::vector<DialogTemplate> t;
  // WS_GROUP on the "X" label ends the run of seven mode buttons before it, so that the arrow keys
  // stay among them. A new mode button has to go before that label. The texts and the frame share
  // the number -1, so they cannot be told apart by number.
  t.push_back({IDD_MERGE_CHARACTER, "Merge Character from Typeface", kDialog, 0, 0, 290, 196,
               {{-1, "STATIC", "QK File name", WS_VISIBLE, 7, 9, 50, 8},
                {IDC_MC_FILE, "EDIT", "", kEdit | ES_READONLY, 60, 7, 196, 12},
                {IDC_MC_BROWSE, "BUTTON", "...", kButton, 262, 7, 20, 12},
                {-1, "STATIC", "QK Number", WS_VISIBLE, 7, 26, 50, 8},
                {IDC_MC_NUMBER, "EDIT", "", kEdit, 60, 24, 50, 12},
                {IDC_MC_LIST, "LISTBOX", "",
                 WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 7, 42, 60, 146},
                {IDC_MC_PREVIEW, "STATIC", "", WS_VISIBLE | SS_BLACKFRAME, 72, 42, 110, 110},
                {-1, "BUTTON", "mode", kGroup, 190, 24, 92, 104},
                {IDC_MC_LSB_LSB, "BUTTON", "LSB / LSB", kRadioFirst, 196, 35, 80, 10},
                {IDC_MC_RSB_RSB, "BUTTON", "RSB / RSB", kRadio, 196, 47, 80, 10},
                {IDC_MC_LSB_RSB, "BUTTON", "LSB / RSB", kRadio, 196, 59, 80, 10},
                {IDC_MC_RSB_LSB, "BUTTON", "RSB / LSB", kRadio, 196, 71, 80, 10},
                {IDC_MC_CENTER_WIDTH, "BUTTON", "Center Width", kRadio, 196, 83, 80, 10},
                {IDC_MC_CENTER_TOTAL, "BUTTON", "Center Total Width", kRadio, 196, 95, 80, 10},
                {IDC_MC_NUMERIC, "BUTTON", "Numeric", kRadio, 196, 107, 42, 10},
                {-1, "STATIC", "X", WS_VISIBLE | WS_GROUP, 72, 160, 8, 8},
                {IDC_MC_X, "EDIT", "", kEdit, 82, 158, 40, 12},
                {-1, "STATIC", "Y", WS_VISIBLE, 130, 160, 8, 8},
                {IDC_MC_Y, "EDIT", "", kEdit, 140, 158, 40, 12},
                {-1, "STATIC", "y-Offset", WS_VISIBLE, 72, 176, 30, 8},
                {IDC_MC_YOFFSET, "EDIT", "", kEdit, 106, 174, 40, 12},
                {IDC_MC_KEEP_WIDTH, "BUTTON", "Keep Width", kCheck, 196, 134, 80, 10},
                {IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 190, 156, 42, 14},
                {IDCANCEL, "BUTTON", "Cancel", kButton, 240, 156, 42, 14}}});
  // The layout of Setting Text comes from editorkit; the caption of its font button is chosen
  // here, with Q as its Alt key.
  t.push_back(editorkit::SettingTextTemplate("Select &QK file"));
  (void)kCheck;
  return t;
}

const std::vector<std::pair<UINT, std::string>>& Strings() {
  static const std::vector<std::pair<UINT, std::string>> table = {
      {IDS_INVALID_FILE_FORMAT, "Invalid file format (or extension)!"},
      {IDS_TEXT_MISSING, "Text input is missing!"},
      {IDS_CHAR_NOT_IN_FONT, "Character is not contained in the source font:"},
      {IDS_CHA_NOT_OPENED, "\"CHA\" file could not be opened !"},
      {IDS_CHA_NO_MEMORY, "\"CHA\" File: Not enough memory, alloc failure !"},
      {IDS_CHA_SYNTAX, "Syntax error in \"CHA\"- file"},
  };
  return table;
}

// Serves as the askFile entry of QKFonts. The result is true only when GetPath returns nonzero;
// after false the caller must not rely on path.
bool AskForReadFile(CWnd* parent, const char* pattern, const char* defaultExt, const char* filter,
                    const char* otherPattern, std::string& path) {
  const FontFileChoice choice = AskForFontFile(pattern, 1, defaultExt, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                               filter, parent, otherPattern, "");
  return choice.GetPath(path) != 0;
}

// The comparison is exact: "QI" gives 1, while "QK", "qi" and an empty ending give 0. The ending
// has to arrive in capitals, as the endings list below has it.
int QKKind(const std::string& ending) { return ending == "QI" ? 1 : 0; }

// Returns the document as its base class, the type the shared dialog works with. Null, when no
// font view is current, stays null.
editorkit::CFontDocument* DocumentOf() { return velmora::CurrentFontDocument(); }

// Fits the shared Setting Text dialog to QK and QI fonts: how a file is chosen, and which calls
// open, index, read and close it. The table is static because callers get a reference to it.
// Designated initialisers must keep the struct's member order, so a new entry goes where the
// struct declares it.
const editorkit::SettingTextFonts& QKFonts() {
  static const editorkit::SettingTextFonts fonts{
      .endings = {"QI", "QK"}, .containerKind = QKKind, .pattern = "*.qk", .defaultExt = "*.QK",
      .filter = "QK Files|*.qk|All Files|*.*||", .otherPattern = "*.qi", .askFile = AskForReadFile,
      .textLimit = velmora::kSetTextLimit, .notInFont = IDS_CHAR_NOT_IN_FONT, .text = velmora::EditorText,
      .open = velmora::OpenSourceFont, .close = Lodrix_CloseFont, .readIndex = Lodrix_GetRecIndex,
      .readChar = Lodrix_GetCharKXY, .document = DocumentOf};
  return fonts;
}
}  // namespace

void velmora::RegisterMergeTextDialogResources() {
  platform::RegisterDialogTemplates(Templates());
  platform::RegisterStrings(Strings());
  // Functions>Merge Character and Set Text of the character editor run these dialogs.
  SetMergeCharacterDialog([](CWnd* parent, const std::function<void(const MergeCharacterChoice&)>& apply) {
    CMergeCharacterDlg dlg(parent);
    // Any other ending returns before apply is called, so a cancelled dialog passes nothing on.
    if (dlg.DoModal() != IDOK) return false;
    MergeCharacterChoice choice;
    // Points into dlg, a local of this launcher, so it is valid only until the launcher returns.
    // The apply function must use or copy the character during the call and not keep the pointer.
    choice.source = &dlg.m_sourceChar;
    choice.x = dlg.m_fX;
    choice.y = dlg.m_fY;
    choice.yOffset = dlg.m_fYOffset;
    choice.mode = dlg.m_nMergeMode;
    choice.keepWidth = dlg.m_bKeepWidth;
    apply(choice);
    return true;
  });
  // Showing the dialog and handing on the choice are left to RunSettingText, whose result is
  // returned unchanged.
  SetSetTextDialog([](CWnd* parent, const SetTextStart& start, const std::function<void(const SetTextChoice&)>& apply) {
    CSettingTextDlg dlg(parent);
    return editorkit::RunSettingText(dlg, start, apply);
  });
}

// The first dialog made builds the table; later ones share it.
CSettingTextDlg::CSettingTextDlg(CWnd* parent) : CSettingTextDlgBase(QKFonts(), parent) {}
