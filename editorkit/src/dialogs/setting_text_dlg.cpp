#include "setting_text_dlg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "cha_list.h"
#include "dialog_styles.h"
#include "font_document.h"
#include "heptal.h"
#include "string_table.h"
#include "afx_input.h"

namespace editorkit {

namespace {
using namespace dialog_styles;

// The last two letters of a path in upper case.
std::string LastTwo(const std::string& path) {
  std::string s = path.size() >= 2 ? path.substr(path.size() - 2) : path;
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

SetTextDialog& Runner() {
  static SetTextDialog runner;
  return runner;
}
}  // namespace

DialogTemplate SettingTextTemplate(const char* selectFont) {
  return {IDD_SETTING_TEXT_DIALOG, "Setting Text", kDialog, 0, 0, 300, 200,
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
           {IDC_ST_SELECT_FONT, "BUTTON", selectFont, kButton | WS_GROUP, 7, 108, 70, 14},
           {IDC_ST_FONT_PATH, "STATIC", "...", WS_VISIBLE, 82, 111, 211, 8},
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
           {IDCANCEL, "BUTTON", "Cancel", kButton, 243, 180, 50, 14}}};
}

bool TranslateSetText(const std::string& text, const CHALIST& table, const std::function<bool(int)>& inFont,
                      std::vector<std::uint16_t>& numbers, std::string& missing) {
  numbers.clear();
  missing.clear();
  int key = chalist_find_key(table, "ANNum");
  const bool shortKey = key != -1;
  if (!shortKey) key = chalist_find_key(table, "ANNumLat1");
  const int result = chalist_find_key(table, "KorrinNum");
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    long number = -1;
    std::string shown;
    if (c == '[') {
      // A number written out: at most five characters, then the "]" when it follows.
      size_t j = i + 1;
      std::string taken;
      while (j < n && taken.size() < 5 && text[j] != ']') taken += text[j++];
      if (j < n && text[j] == ']') taken += text[j++];
      size_t digits = 0;
      while (digits < taken.size() && std::isdigit(static_cast<unsigned char>(taken[digits]))) ++digits;
      if (digits > 0) number = std::strtol(taken.substr(0, digits).c_str(), nullptr, 10);
      shown = "[" + taken;
      i = j - 1;
    } else {
      std::int16_t found = 0;
      std::int32_t value = 0;
      if (shortKey) {
        const std::int16_t k = c;
        chalist_lookup(table, key, result, &k, &found, &value, 1);
      } else {
        const std::int32_t k = c;
        chalist_lookup(table, key, result, &k, &found, &value, 1);
      }
      if (found == 1) number = value;
      shown = std::string(1, static_cast<char>(c));
    }
    if (number < 0 || number > 0xFFFF || !inFont(static_cast<int>(number))) {
      missing = shown;
      return false;
    }
    if (numbers.size() < static_cast<size_t>(kSetTextNumbers)) numbers.push_back(static_cast<std::uint16_t>(number));
  }
  return true;
}

// ------------------------------------------------------------------ dialog

CSettingTextDlgBase::CSettingTextDlgBase(const SettingTextFonts& fonts, CWnd* parent)
    : CDialog(IDD_SETTING_TEXT_DIALOG, parent), m_fonts(fonts) {
  m_fontAccess.m_nUnit = kSetTextFontUnit;
  m_fontAccess.m_nCommandCode = 4;
  MapCommand(IDC_ST_SELECT_FONT, BN_CLICKED, [this] { OnSelectFontFile(); });
  MapCommand(IDC_ST_SELECT_CHA, BN_CLICKED, [this] { OnSelectChaFile(); });
  MapCommand(IDC_ST_FIT_HEIGHT, BN_CLICKED, [this] { OnHeight(); });
  MapCommand(IDC_ST_FIT_WIDTH, BN_CLICKED, [this] { OnWidth(); });
}

CSettingTextDlgBase::~CSettingTextDlgBase() {
  // The caller read its characters through the font access until now.
  CloseOwnFont();
  FreeHandle(&m_hCharIndex);
}

void CSettingTextDlgBase::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_ST_TEXT, m_editText);
  DDX_Text(dx, IDC_ST_TEXT, m_text);
  // The working buffer holds the program's number of characters: a longer text is
  // refused.
  DDV_MaxChars(dx, m_text, m_fonts.textLimit);
  DDX_Text(dx, IDC_ST_LENGTH, m_textLength);
  DDX_Radio(dx, IDC_ST_LEFT_TO_RIGHT, m_direction);
  DDX_Text(dx, IDC_ST_HEIGHT, m_textHeight);
  DDX_Radio(dx, IDC_ST_FIT_HEIGHT, m_fitMode);
  DDX_Text(dx, IDC_ST_FONT_PATH, m_fontPath);
  DDX_Text(dx, IDC_ST_CHA_PATH, m_chaPath);
  DDX_Text(dx, IDC_ST_X, m_xPos);
  DDX_Text(dx, IDC_ST_Y, m_yPos);
  DDX_Text(dx, IDC_ST_SPACING, m_spacing);
}

int CSettingTextDlgBase::KindOf(const std::string& path) const {
  const std::string ending = LastTwo(path);
  if (std::find(m_fonts.endings.begin(), m_fonts.endings.end(), ending) == m_fonts.endings.end()) return -1;
  return m_fonts.containerKind(ending);
}

KorrinFileAccessParam* CSettingTextDlgBase::GetFontAccess() {
  CFontDocument* doc = m_fonts.document ? m_fonts.document() : nullptr;
  if (doc && m_fontPath.str() == doc->GetPathName().str()) return &doc->m_file;
  return &m_fontAccess;
}

void CSettingTextDlgBase::CloseOwnFont() {
  if (!m_bOwnOpen) return;
  m_fonts.close(&m_fontAccess);
  m_bOwnOpen = false;
}

bool CSettingTextDlgBase::TakeDocumentFont() {
  CFontDocument* doc = m_fonts.document ? m_fonts.document() : nullptr;
  if (!doc) return false;
  m_fontPath = doc->GetPathName();
  m_fontHeader = doc->m_header;
  m_fonts.readIndex(&doc->m_file, &m_fontHeader, &m_hCharIndex);
  return true;
}

bool CSettingTextDlgBase::IndexHolds(int number) const {
  if (!m_hCharIndex) return false;
  const int count = static_cast<std::uint16_t>(m_fontHeader.Word(QKFontHeader::kCharCount));
  const SIZE_T room = GlobalSize(m_hCharIndex) / 6;
  HandleClass lock(m_hCharIndex, 1);
  const auto* words = static_cast<const std::uint16_t*>(lock.Lock());
  for (int i = 0; i < count && static_cast<SIZE_T>(i) < room; ++i)
    if (words[3 * i] == number) return true;
  return false;
}

BOOL CSettingTextDlgBase::OnInitDialog() {
  CDialog::OnInitDialog();
  m_editText.SetLimitText(static_cast<UINT>(m_fonts.textLimit));
  ShowFittingField();
  m_nChars = 0;
  m_charNumbers[0] = 0;
  m_fontAccess.AllocIOBuffer();
  TakeDocumentFont();
  UpdateData(FALSE);
  return TRUE;
}

void CSettingTextDlgBase::ShowFittingField() {
  CWnd* height = GetDlgItem(IDC_ST_HEIGHT);
  CWnd* length = GetDlgItem(IDC_ST_LENGTH);
  if (!height || !length) return;
  CWnd* shown = m_fitMode == 0 ? height : length;
  CWnd* hidden = m_fitMode == 0 ? length : height;
  hidden->ShowWindow(SW_HIDE);
  shown->ShowWindow(SW_SHOW);
  shown->SetFocus();
}

void CSettingTextDlgBase::OnHeight() {
  m_fitMode = 0;
  ShowFittingField();
}

void CSettingTextDlgBase::OnWidth() {
  m_fitMode = 1;
  ShowFittingField();
}

void CSettingTextDlgBase::OnSelectChaFile() {
  if (!UpdateData(TRUE)) return;
  std::string path;
  if (!m_fonts.askFile(this, "*.cha", "*.CHA", "CHA Files|*.cha|All Files|*.*||", "", path)) return;
  m_chaPath = path.c_str();
  UpdateData(FALSE);
}

void CSettingTextDlgBase::OnSelectFontFile() {
  if (!UpdateData(TRUE)) return;
  std::string path;
  if (!m_fonts.askFile(this, m_fonts.pattern, m_fonts.defaultExt, m_fonts.filter, m_fonts.otherPattern, path)) return;
  // A file of another kind is refused before anything is closed: the font shown before
  // stays open with its index.
  const int kind = KindOf(path);
  if (kind < 0) {
    AfxMessageBox(m_fonts.text(IDS_SET_TEXT_BAD_FORMAT), MB_OK);
    return;
  }
  if (path.size() >= sizeof m_fontAccess.m_szFileName) {
    AfxMessageBox("The path " + path + " is too long for a font file name.", MB_OK | MB_ICONSTOP);
    return;
  }
  const std::string previous = m_fontPath.str();
  const int previousKind = m_fontAccess.m_nContainerKind;
  CloseOwnFont();
  if (!m_fontAccess.m_hIOBuffer) m_fontAccess.AllocIOBuffer();
  FreeHandle(&m_hCharIndex);
  CFontDocument* doc = m_fonts.document ? m_fonts.document() : nullptr;
  auto take = [&](const std::string& p, int kindCode) -> std::string {
    m_fontPath = p.c_str();
    if (doc && p == doc->GetPathName().str()) {
      TakeDocumentFont();
      return {};
    }
    m_fontAccess.m_nContainerKind = kindCode;
    std::snprintf(m_fontAccess.m_szFileName, sizeof m_fontAccess.m_szFileName, "%s", p.c_str());
    m_fontAccess.m_strFileName = p.c_str();
    if (!m_fontAccess.m_hIOBuffer) m_fontAccess.AllocIOBuffer();
    std::string problem = m_fonts.open(m_fontAccess, m_fontHeader, &m_hCharIndex);
    m_bOwnOpen = problem.empty();
    if (!m_fontAccess.m_hIOBuffer) m_fontAccess.AllocIOBuffer();
    return problem;
  };
  if (const std::string problem = take(path, kind); !problem.empty()) {
    AfxMessageBox(problem, MB_OK | MB_ICONSTOP);
    // The font chosen before stays the source.
    FreeHandle(&m_hCharIndex);
    if (!previous.empty()) take(previous, previousKind);
    else m_fontPath = "";
  }
  UpdateData(FALSE);
}

void CSettingTextDlgBase::OnOK() {
  if (!UpdateData(TRUE)) return;
  m_nChars = 0;
  m_charNumbers[0] = 0;
  const int kind = KindOf(m_fontPath.str());
  if (kind < 0) {
    AfxMessageBox(m_fonts.text(IDS_SET_TEXT_BAD_FORMAT), MB_OK);
    return;
  }
  // (A font of the dialog's own is open under the kind it was chosen with.)
  if (!m_bOwnOpen) m_fontAccess.m_nContainerKind = kind;
  if (m_text.IsEmpty()) {
    AfxMessageBox(m_fonts.text(IDS_SET_TEXT_MISSING), MB_OK);
    return;
  }
  CHALIST table;
  chalist_init(&table);
  const int status = chalist_read(m_chaPath, &table);
  if (status != 0) {
    chalist_free(&table);
    const UINT message = status == 2   ? IDS_SET_TEXT_CHA_NO_MEMORY
                         : status == 3 ? IDS_SET_TEXT_CHA_SYNTAX
                                       : IDS_SET_TEXT_CHA_NOT_OPENED;
    AfxMessageBox(m_fonts.text(message), MB_OK);
    return;
  }
  std::vector<std::uint16_t> numbers;
  std::string missing;
  const bool found = TranslateSetText(m_text.str(), table, [this](int n) { return IndexHolds(n); }, numbers, missing);
  chalist_free(&table);
  if (!found) {
    AfxMessageBox(m_fonts.text(m_fonts.notInFont) + "  " + missing, MB_OK);
    return;
  }
  for (std::uint16_t n : numbers) m_charNumbers[m_nChars++] = n;
  KorrinFileAccessParam* access = GetFontAccess();
  std::memcpy(m_fontAccess.m_szCommand, "read ", 5);
  if (m_nChars > 0 && access->m_hIOBuffer) m_fonts.readChar(access, m_charNumbers[0], &m_firstChar);
  EndDialog(IDOK);
}

SetTextChoice ChoiceOf(CSettingTextDlgBase& dlg) {
  SetTextChoice choice;
  choice.text = dlg.m_text.str();
  for (int i = 0; i < dlg.m_nChars; ++i) choice.numbers.push_back(static_cast<std::int16_t>(dlg.m_charNumbers[i]));
  choice.chaFile = dlg.m_chaPath.str();
  choice.font = dlg.GetFontAccess();
  choice.work = &dlg.m_firstChar;
  choice.direction = dlg.m_direction;
  choice.fitting = dlg.m_fitMode;
  choice.height = dlg.m_textHeight;
  choice.length = dlg.m_textLength;
  choice.x = static_cast<float>(dlg.m_xPos);
  choice.y = static_cast<float>(dlg.m_yPos);
  choice.spacing = dlg.m_spacing;
  return choice;
}

bool RunSettingText(CSettingTextDlgBase& dlg, const SetTextStart& start,
                    const std::function<void(const SetTextChoice&)>& apply) {
  dlg.m_fontPath = start.qkFile.c_str();
  dlg.m_chaPath = start.chaFile.c_str();
  dlg.m_text = start.text.c_str();
  if (dlg.DoModal() != IDOK) return false;
  apply(ChoiceOf(dlg));
  return true;
}

// ------------------------------------------------------------------ the runner

SetTextDialog SetSetTextDialog(SetTextDialog dialog) {
  SetTextDialog previous = std::move(Runner());
  Runner() = std::move(dialog);
  return previous;
}

const SetTextDialog& GetSetTextDialog() { return Runner(); }

bool ApplySetText(QKCharData& glyph, const SetTextChoice& c, SetTextFunction setText,
                  const std::function<void()>& confirmed) {
  if (!glyph.m_hX || !c.work || !c.font || !setText) return false;
  if (confirmed) confirmed();
  CWaitCursor wait;
  QKCharData copy;
  copy.CopyFrom(*c.work);
  std::vector<short> numbers(c.numbers.begin(), c.numbers.end());
  setText(&glyph, c.work, c.font, &copy, numbers.data(), static_cast<short>(numbers.size()), c.direction, c.fitting,
          static_cast<int>(c.x * 100), static_cast<int>(c.y * 100), c.height, c.length * 100, c.spacing * 100);
  copy.FreeArrays();
  return true;
}

bool SetTextFromDialog(CWnd* parent, const SetTextStart& start, QKCharData& glyph, SetTextFunction setText,
                       const std::function<void(const SetTextChoice&)>& keep) {
  const SetTextDialog& dialog = GetSetTextDialog();
  if (!dialog) return false;
  return dialog(parent, start, [&](const SetTextChoice& c) { ApplySetText(glyph, c, setText, [&] { keep(c); }); });
}

}  // namespace editorkit
