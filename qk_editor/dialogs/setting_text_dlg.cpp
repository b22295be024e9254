// "Setting Text": the text, its length or height, direction, position and spacing, the
// QK font its characters come from and the layout table that numbers them; OK turns
// the text into character numbers of that font and reads the first character. And the
// templates and strings of it and of "Merge Character from Typeface".
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "cha_list.h"
#include "char_editor_text_dialogs.h"
#include "editor_dialogs.h"
#include "font_file_choice.h"
#include "lodrix.h"
#include "merge_text_dialogs.h"
#include "dialog_styles.h"
#include "string_table.h"
#include "velmora.h"

namespace {
using namespace dialog_styles;

// Controls are listed in tab order, and radio buttons are numbered by that same order, so moving a
// line here changes what a stored mode or direction means.
std::vector<DialogTemplate> Templates() {
  std::vector<DialogTemplate> t;
  // The seven radio buttons stand in the order of the merge mode, 0 for "LSB / LSB" up to 6 for
  // "Numeric". The "X" label after them carries WS_GROUP, which ends the radio group.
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
  // DDX_Radio numbers the direction buttons 0 to 3 and the fitting buttons 0 and 1 as they are
  // listed. WS_GROUP on the "Fitting in " box and on "Select QK file" closes the group before it;
  // without it the two sets would run together and the indexes would shift.
  t.push_back({IDD_SETTING_TEXT, "Setting Text", kDialog, 0, 0, 300, 200,
               {{-1, "BUTTON", "Text to set", kGroup, 7, 4, 286, 30},
                {IDC_ST_TEXT, "EDIT", "", kEdit, 14, 15, 272, 12},
                {-1, "STATIC", "Text length", WS_VISIBLE, 14, 44, 44, 8},
                {IDC_ST_LENGTH, "EDIT", "", kEdit, 62, 42, 40, 12},
                {-1, "STATIC", "[mm]", WS_VISIBLE, 106, 44, 20, 8},
                {-1, "STATIC", "Text height", WS_VISIBLE, 14, 60, 44, 8},
                {IDC_ST_HEIGHT, "EDIT", "", kEdit, 62, 58, 40, 12},
                {-1, "STATIC", "[mm]", WS_VISIBLE, 106, 60, 20, 8},
                {-1, "BUTTON", "Setting direction:", kGroup, 140, 38, 153, 62},
                {IDC_ST_LEFT_TO_RIGHT, "BUTTON", "&Left to right", kRadioFirst, 148, 50, 70, 10},
                {IDC_ST_RIGHT_TO_LEFT, "BUTTON", "&Right to left", kRadio, 148, 62, 70, 10},
                {IDC_ST_TOP_TO_BOTTOM, "BUTTON", "&Top to bottom", kRadio, 148, 74, 70, 10},
                {IDC_ST_BOTTOM_TO_TOP, "BUTTON", "&Bottom to top", kRadio, 148, 86, 70, 10},
                {-1, "BUTTON", "Fitting in ", kGroup | WS_GROUP, 7, 76, 125, 24},
                {IDC_ST_FIT_HEIGHT, "BUTTON", "&Height", kRadioFirst, 14, 87, 50, 10},
                {IDC_ST_FIT_WIDTH, "BUTTON", "&Width", kRadio, 70, 87, 50, 10},
                {IDC_ST_SELECT_QK, "BUTTON", "Select &QK file", kButton | WS_GROUP, 7, 108, 70, 14},
                {IDC_ST_QK_PATH, "STATIC", "...", WS_VISIBLE, 82, 111, 211, 8},
                {IDC_ST_SELECT_CHA, "BUTTON", "Select .&cha file", kButton, 7, 126, 70, 14},
                {IDC_ST_CHA_PATH, "STATIC", "...", WS_VISIBLE, 82, 129, 211, 8},
                {-1, "BUTTON", "Position", kGroup, 7, 146, 125, 28},
                {-1, "STATIC", "X", WS_VISIBLE, 14, 159, 8, 8},
                {IDC_ST_X, "EDIT", "", kEdit, 24, 157, 40, 12},
                {-1, "STATIC", "Y", WS_VISIBLE, 72, 159, 8, 8},
                {IDC_ST_Y, "EDIT", "", kEdit, 82, 157, 40, 12},
                {-1, "STATIC", "Spacing", WS_VISIBLE, 140, 159, 30, 8},
                {IDC_ST_SPACING, "EDIT", "", kEdit, 174, 157, 40, 12},
                {-1, "STATIC", "mm", WS_VISIBLE, 218, 159, 14, 8},
                {IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 186, 180, 50, 14},
                {IDCANCEL, "BUTTON", "Cancel", kButton, 243, 180, 50, 14}}});
  (void)kCheck;
  return t;
}

// The table is built once, at the first call, and handed out by reference.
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

// The last two letters of a path in upper case.
std::string LastTwo(const std::string& path) {
  // Gives "QK" for "fonts/a.qk". A path shorter than two characters comes back whole, so the
  // callers' comparison simply fails for it.
  std::string s = path.size() >= 2 ? path.substr(path.size() - 2) : path;
  // toupper is undefined for negative values, so a letter above 127 has to pass through unsigned
  // char first.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

// Templates and strings are registered here along with the two runners. The runners build their
// dialogs only when a command calls them.
void velmora::RegisterMergeTextDialogResources() {
  platform::RegisterDialogTemplates(Templates());
  platform::RegisterStrings(Strings());
  // Functions>Merge Character and Set Text of the character editor run these dialogs.
  SetMergeCharacterDialog([](CWnd* parent, const std::function<void(const MergeCharacterChoice&)>& apply) {
    // The dialog is a local object and choice.source points into it, so apply has to run before
    // this function returns. Whatever apply wants to keep longer must be copied there.
    CMergeCharacterDlg dlg(parent);
    if (dlg.DoModal() != IDOK) return false;
    MergeCharacterChoice choice;
    choice.source = &dlg.m_sourceChar;
    choice.x = dlg.m_fX;
    choice.y = dlg.m_fY;
    choice.yOffset = dlg.m_fYOffset;
    choice.mode = dlg.m_nMergeMode;
    choice.keepWidth = dlg.m_bKeepWidth;
    apply(choice);
    return true;
  });
  SetSetTextDialog([](CWnd* parent, const SetTextStart& start, const std::function<void(const SetTextChoice&)>& apply) {
    CSettingTextDlg dlg(parent);
    // These are only starting values: when a font document is open, OnInitDialog puts its path in
    // place of start.qkFile.
    dlg.m_qkPath = start.qkFile.c_str();
    dlg.m_chaPath = start.chaFile.c_str();
    dlg.m_text = start.text.c_str();
    if (dlg.DoModal() != IDOK) return false;
    SetTextChoice choice;
    choice.text = dlg.m_text.str();
    // The choice carries signed 16-bit numbers, so one above 32767 turns negative: 40000 is passed
    // as -25536. A reader gets it back by casting to an unsigned 16-bit type.
    for (int i = 0; i < dlg.m_nChars; ++i) choice.numbers.push_back(static_cast<std::int16_t>(dlg.m_charNumbers[i]));
    choice.chaFile = dlg.m_chaPath.str();
    // Either the open document's access or the dialog's own, which the destructor closes. Both it
    // and the first character below are valid only during apply.
    choice.font = dlg.GetFontAccess();
    choice.work = &dlg.m_firstChar;
    choice.direction = dlg.m_direction;
    choice.fitting = dlg.m_fitMode;
    choice.height = dlg.m_textHeight;
    choice.length = dlg.m_textLength;
    choice.x = static_cast<float>(dlg.m_xPos);
    choice.y = static_cast<float>(dlg.m_yPos);
    choice.spacing = dlg.m_spacing;
    apply(choice);
    return true;
  });
}

// Walks the text byte by byte, turns each character or bracketed number into a font character
// number and stops at the first one that the table or the font lacks. In that case missing holds
// the text to show the user, and numbers holds just the part translated so far. An empty text
// succeeds with no numbers.
bool velmora::TranslateSetText(const std::string& text, const CHALIST& table, const std::function<bool(int)>& inFont,
                               std::vector<std::uint16_t>& numbers, std::string& missing) {
  numbers.clear();
  missing.clear();
  int key = chalist_find_key(table, "ANNum");
  // The column found decides the key type as well: "ANNum" is searched with a 16-bit key,
  // "ANNumLat1" with a 32-bit one. "ANNum" wins when the table has both.
  const bool shortKey = key != -1;
  if (!shortKey) key = chalist_find_key(table, "ANNumLat1");
  const int result = chalist_find_key(table, "KorrinNum");
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // -1 stands for "nothing found" and is refused by the common test at the end of the loop.
    long number = -1;
    std::string shown;
    // For "[123]A" the bracket at index 0 leads to taken = "123]", three digits and number 123. j
    // then stands at 5, i is set to 4, and the loop goes on with "A". The table is not consulted
    // for such a number, but the font must still contain it.
    if (c == '[') {
      // A number written out: at most five characters, then the "]" when it follows.
      size_t j = i + 1;
      std::string taken;
      while (j < n && taken.size() < 5 && text[j] != ']') taken += text[j++];
      // A "]" is taken in addition to the five characters, so "[12345]" is read whole. Without a
      // "]" at this place, the rest of the text is translated as ordinary characters.
      if (j < n && text[j] == ']') taken += text[j++];
      size_t digits = 0;
      while (digits < taken.size() && std::isdigit(static_cast<unsigned char>(taken[digits]))) ++digits;
      // Only the leading digits count: "[12a]" gives 12, while "[]" has none and stays at -1. Five
      // digits are at most 99999, which fits a long.
      if (digits > 0) number = std::strtol(taken.substr(0, digits).c_str(), nullptr, 10);
      shown = "[" + taken;
      // The loop's own ++i follows, so i must rest on the last character used, not on the one
      // after it.
      i = j - 1;
    } else {
      std::int16_t found = 0;
      std::int32_t value = 0;
      if (shortKey) {
        // The lookup receives a bare address, so the variable must have the width of the key
        // column. As c is unsigned, a byte such as 0xE9 is searched as 233 and not as a negative
        // number.
        const std::int16_t k = c;
        chalist_lookup(table, key, result, &k, &found, &value, 1);
      } else {
        const std::int32_t k = c;
        chalist_lookup(table, key, result, &k, &found, &value, 1);
      }
      // The value counts only when the lookup reports exactly one hit; otherwise number stays -1.
      if (found == 1) number = value;
      shown = std::string(1, static_cast<char>(c));
    }
    // The range is tested before the font is asked, because the number will be stored in 16 bits:
    // 99999 is refused here instead of being cut to another character's number.
    if (number < 0 || number > 0xFFFF || !inFont(static_cast<int>(number))) {
      missing = shown;
      return false;
    }
    // Characters beyond kSetTextNumbers are still checked but no longer stored. OnOK relies on
    // this limit when it copies the numbers into its fixed array.
    if (numbers.size() < static_cast<size_t>(kSetTextNumbers)) numbers.push_back(static_cast<std::uint16_t>(number));
  }
  return true;
}

// ------------------------------------------------------------------ dialog

CSettingTextDlg::CSettingTextDlg(CWnd* parent) : CDialog(IDD_SETTING_TEXT, parent) {
  // Only the dialog's own access record is prepared here; a file is opened through it when the
  // user selects a font other than the document's.
  m_fontAccess.m_nUnit = velmora::kSourceFontUnit;
  m_fontAccess.m_nCommandCode = 4;
  MapCommand(IDC_ST_SELECT_QK, BN_CLICKED, [this] { OnSelectQKFile(); });
  MapCommand(IDC_ST_SELECT_CHA, BN_CLICKED, [this] { OnSelectChaFile(); });
  MapCommand(IDC_ST_FIT_HEIGHT, BN_CLICKED, [this] { OnHeight(); });
  MapCommand(IDC_ST_FIT_WIDTH, BN_CLICKED, [this] { OnWidth(); });
}

CSettingTextDlg::~CSettingTextDlg() {
  // The caller read its characters through the font access until now.
  CloseOwnFont();
  // The record index is a memory block of the dialog's own, also when it was built from the
  // document's font, so it is freed in both cases.
  FreeHandle(&m_hCharIndex);
}

// Each check directly follows the transfer of its field, since a failed check puts the focus on
// the control handled last. When reading, the first failure ends the exchange and UpdateData
// returns FALSE.
void CSettingTextDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_ST_TEXT, m_editText);
  DDX_Text(dx, IDC_ST_TEXT, m_text);
  // The working buffer holds 303 characters: a longer text is refused.
  DDV_MaxChars(dx, m_text, velmora::kSetTextLimit);
  // Length and height are both transferred whichever of them is visible, so the hidden field must
  // hold a valid number too.
  DDX_Text(dx, IDC_ST_LENGTH, m_textLength);
  // 0 is left to right, 1 right to left, 2 top to bottom and 3 bottom to top.
  DDX_Radio(dx, IDC_ST_LEFT_TO_RIGHT, m_direction);
  DDX_Text(dx, IDC_ST_HEIGHT, m_textHeight);
  DDX_Radio(dx, IDC_ST_FIT_HEIGHT, m_fitMode);
  DDX_Text(dx, IDC_ST_QK_PATH, m_qkPath);
  DDX_Text(dx, IDC_ST_CHA_PATH, m_chaPath);
  DDX_Text(dx, IDC_ST_X, m_xPos);
  DDX_Text(dx, IDC_ST_Y, m_yPos);
  DDX_Text(dx, IDC_ST_SPACING, m_spacing);
}

// Decides by comparing paths each time it is called, so the answer follows m_qkPath. A font that
// is already open as the document is read through the document's access and is not opened a second
// time.
KorrinFileAccessParam* CSettingTextDlg::GetFontAccess() {
  CVelmoraDoc* doc = velmora::CurrentFontDocument();
  if (doc && m_qkPath.str() == doc->GetPathName().str()) return &doc->m_file;
  return &m_fontAccess;
}

void CSettingTextDlg::CloseOwnFont() {
  // m_bOwnOpen is set only after a successful open of the dialog's own record. The document's font
  // is therefore left open, and a repeated call does nothing.
  if (!m_bOwnOpen) return;
  Lodrix_CloseFont(&m_fontAccess);
  m_bOwnOpen = false;
}

// Makes the open document's font the source: its path, a copy of its header and a new record
// index. m_bOwnOpen is not touched, as the file belongs to the document. The index handle is
// overwritten, so OnSelectQKFile frees the old one before coming here.
bool CSettingTextDlg::TakeDocumentFont() {
  CVelmoraDoc* doc = velmora::CurrentFontDocument();
  if (!doc) return false;
  m_qkPath = doc->GetPathName();
  m_fontHeader = doc->m_header;
  Lodrix_GetRecIndex(&doc->m_file, &m_fontHeader, &m_hCharIndex);
  return true;
}

// Linear search through the record index for a character number. Without an index no character is
// found, so OnOK then refuses the text.
bool CSettingTextDlg::IndexHolds(int number) const {
  if (!m_hCharIndex) return false;
  // The header word is signed; the cast keeps a count such as 40000 from becoming negative and
  // ending the loop at once.
  const int count = static_cast<std::uint16_t>(m_fontHeader.Word(QKFontHeader::kCharCount));
  // An entry takes 6 bytes, three 16-bit words with the character number first. The search stops
  // at the smaller of the header's count and what the block can hold: 20 bytes give room for 3
  // entries.
  const SIZE_T room = GlobalSize(m_hCharIndex) / 6;
  HandleClass lock(m_hCharIndex, 1);
  const auto* words = static_cast<const std::uint16_t*>(lock.Lock());
  for (int i = 0; i < count && static_cast<SIZE_T>(i) < room; ++i)
    if (words[3 * i] == number) return true;
  return false;
}

BOOL CSettingTextDlg::OnInitDialog() {
  // The base call creates and attaches the controls, so it has to precede every use of m_editText
  // and GetDlgItem.
  CDialog::OnInitDialog();
  // Stops typing at the same length that DDV_MaxChars enforces on OK.
  m_editText.SetLimitText(velmora::kSetTextLimit);
  UpdateFitControls();
  m_nChars = 0;
  m_charNumbers[0] = 0;
  m_fontAccess.AllocIOBuffer();
  TakeDocumentFont();
  // The base call has already filled the fields, but TakeDocumentFont may have changed the path
  // since, so they are written again.
  UpdateData(FALSE);
  return TRUE;
}

// Shows the one size field that matches m_fitMode, 0 for height and 1 for length, and moves the
// focus to it.
void CSettingTextDlg::UpdateFitControls() {
  CWnd* height = GetDlgItem(IDC_ST_HEIGHT);
  CWnd* length = GetDlgItem(IDC_ST_LENGTH);
  if (!height || !length) return;
  CWnd* shown = m_fitMode == 0 ? height : length;
  CWnd* hidden = m_fitMode == 0 ? length : height;
  hidden->ShowWindow(SW_HIDE);
  shown->ShowWindow(SW_SHOW);
  shown->SetFocus();
}

void CSettingTextDlg::OnHeight() {
  // The mode is set directly and not through UpdateData, so a half-typed number in another field
  // causes no message when the user switches.
  m_fitMode = 0;
  UpdateFitControls();
}

void CSettingTextDlg::OnWidth() {
  m_fitMode = 1;
  UpdateFitControls();
}

void CSettingTextDlg::OnSelectChaFile() {
  // Typed values are fetched first, because UpdateData(FALSE) below rewrites every field from the
  // members and would undo them. An invalid field ends the command before the file dialog appears.
  if (!UpdateData(TRUE)) return;
  const FontFileChoice choice = AskForFontFile("*.cha", 1, "*.CHA", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                               "CHA Files|*.cha|All Files|*.*||", this, "", "");
  std::string path;
  if (!choice.GetPath(path)) return;
  // Only the path is kept; the table is read in OnOK.
  m_chaPath = path.c_str();
  UpdateData(FALSE);
}

// Replaces the source font. The checks that need no file come first; then the old font is closed,
// the new one opened and, if that fails, the old one opened again.
void CSettingTextDlg::OnSelectQKFile() {
  if (!UpdateData(TRUE)) return;
  const FontFileChoice choice = AskForFontFile("*.qk", 1, "*.QK", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                               "QK Files|*.qk|All Files|*.*||", this, "*.qi", "");
  std::string path;
  if (!choice.GetPath(path)) return;
  // A file of another kind is refused before anything is closed: the font shown before
  // stays open with its index.
  const std::string kind = LastTwo(path);
  if (kind != "QI" && kind != "QK") {
    AfxMessageBox(velmora::EditorText(IDS_INVALID_FILE_FORMAT), MB_OK);
    return;
  }
  // ">=" keeps one byte for the terminating zero, so the snprintf below cannot shorten the path
  // and open a different file.
  if (path.size() >= sizeof m_fontAccess.m_szFileName) {
    AfxMessageBox("The path " + path + " is too long for a font file name.", MB_OK | MB_ICONSTOP);
    return;
  }
  // Path and kind are saved before take overwrites them, as they are needed to go back.
  const std::string previous = m_qkPath.str();
  const int previousKind = m_fontAccess.m_nContainerKind;
  // One access record serves both the old and the new font, so the old file must be closed before
  // the record is filled again.
  CloseOwnFont();
  if (!m_fontAccess.m_hIOBuffer) m_fontAccess.AllocIOBuffer();
  FreeHandle(&m_hCharIndex);
  CVelmoraDoc* doc = velmora::CurrentFontDocument();
  // Opens the font at p and returns an empty string on success or the message to show. The
  // document's own path goes to TakeDocumentFont instead, where kindCode is not used.
  auto take = [&](const std::string& p, int kindCode) -> std::string {
    m_qkPath = p.c_str();
    if (doc && p == doc->GetPathName().str()) {
      TakeDocumentFont();
      return {};
    }
    // Kind and name must be in the record before OpenSourceFont, which receives nothing else to
    // tell it the file.
    m_fontAccess.m_nContainerKind = kindCode;
    std::snprintf(m_fontAccess.m_szFileName, sizeof m_fontAccess.m_szFileName, "%s", p.c_str());
    m_fontAccess.m_strFileName = p.c_str();
    if (!m_fontAccess.m_hIOBuffer) m_fontAccess.AllocIOBuffer();
    std::string problem = velmora::OpenSourceFont(m_fontAccess, m_fontHeader, &m_hCharIndex);
    m_bOwnOpen = problem.empty();
    // OnOK reads the first character only when the access has a buffer, so one is provided again
    // if the open left none.
    if (!m_fontAccess.m_hIOBuffer) m_fontAccess.AllocIOBuffer();
    return problem;
  };
  if (const std::string problem = take(path, kind == "QI" ? 1 : 0); !problem.empty()) {
    AfxMessageBox(problem, MB_OK | MB_ICONSTOP);
    // The font chosen before stays the source.
    FreeHandle(&m_hCharIndex);
    if (!previous.empty()) take(previous, previousKind);
    else m_qkPath = "";
  }
  UpdateData(FALSE);
}

// Checks the input, translates the text and reads its first character. Every refusal returns
// before EndDialog, so the dialog stays open for a correction, with m_nChars at 0.
void CSettingTextDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  m_nChars = 0;
  m_charNumbers[0] = 0;
  const std::string kind = LastTwo(m_qkPath.str());
  if (kind == "QI" || kind == "QK") {
    // (A font of the dialog's own is open under the kind it was chosen with.)
    if (!m_bOwnOpen) m_fontAccess.m_nContainerKind = kind == "QI" ? 1 : 0;
  } else {
    AfxMessageBox(velmora::EditorText(IDS_INVALID_FILE_FORMAT), MB_OK);
    return;
  }
  if (m_text.IsEmpty()) {
    AfxMessageBox(velmora::EditorText(IDS_TEXT_MISSING), MB_OK);
    return;
  }
  CHALIST table;
  chalist_init(&table);
  const int status = chalist_read(m_chaPath, &table);
  if (status != 0) {
    chalist_free(&table);
    // Status 2 means too little memory and 3 a syntax error; every other nonzero status is
    // reported as a file that could not be opened.
    const UINT message = status == 2 ? IDS_CHA_NO_MEMORY : status == 3 ? IDS_CHA_SYNTAX : IDS_CHA_NOT_OPENED;
    AfxMessageBox(velmora::EditorText(message), MB_OK);
    return;
  }
  std::vector<std::uint16_t> numbers;
  std::string missing;
  const bool found =
      velmora::TranslateSetText(m_text.str(), table, [this](int n) { return IndexHolds(n); }, numbers, missing);
  // Freed before the result is looked at, so the success path and the refusal share one release.
  chalist_free(&table);
  if (!found) {
    AfxMessageBox(velmora::EditorText(IDS_CHAR_NOT_IN_FONT) + "  " + missing, MB_OK);
    return;
  }
  // Written only after the whole text has been translated, so a refused text leaves no partial
  // result.
  for (std::uint16_t n : numbers) m_charNumbers[m_nChars++] = n;
  KorrinFileAccessParam* access = GetFontAccess();
  std::memcpy(m_fontAccess.m_szCommand, "read ", 5);
  // The first character is read while the font is open, because the caller receives a pointer to
  // m_firstChar. The access is the document's or the dialog's own, whichever m_qkPath selects.
  if (m_nChars > 0 && access->m_hIOBuffer) Lodrix_GetCharKXY(access, m_charNumbers[0], &m_firstChar);
  // Ends the dialog directly; the base class's OnOK would run UpdateData once more.
  EndDialog(IDOK);
}
