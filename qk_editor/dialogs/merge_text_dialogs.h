// The character editor's dialogs that take characters from a typeface: "Merge Character
// from Typeface" (one character of the open font or of another QK or QI font, with its
// placement) and "Setting Text" (a line of text numbered through a layout table, with the
// fitting and direction of Functions>Set Text). Both read another typeface through a
// record of their own, opened for reading only on unit 15, and the open font through
// the document's own record, so that the font is never opened twice.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "file_access.h"
#include "global_memory.h"
#include "merge_character_dlg.h"
#include "qk_char_data.h"

struct CHALIST;
class CVelmoraDoc;

// Templates.
constexpr UINT IDD_MERGE_CHARACTER = 132, IDD_SETTING_TEXT = 168;
// Strings.
constexpr UINT IDS_INVALID_FILE_FORMAT = 140, IDS_TEXT_MISSING = 154, IDS_CHAR_NOT_IN_FONT = 155,
               IDS_CHA_NOT_OPENED = 158, IDS_CHA_NO_MEMORY = 159, IDS_CHA_SYNTAX = 160,
               IDS_MERGE_CHAR_NOT_FOUND = 166;
// Controls of the Merge Character dialog.
using editorkit::IDC_MC_LIST, editorkit::IDC_MC_PREVIEW, editorkit::IDC_MC_X, editorkit::IDC_MC_Y,
    editorkit::IDC_MC_FILE, editorkit::IDC_MC_NUMBER, editorkit::IDC_MC_YOFFSET, editorkit::IDC_MC_KEEP_WIDTH,
    editorkit::IDC_MC_LSB_LSB, editorkit::IDC_MC_RSB_RSB, editorkit::IDC_MC_LSB_RSB, editorkit::IDC_MC_RSB_LSB,
    editorkit::IDC_MC_CENTER_WIDTH, editorkit::IDC_MC_CENTER_TOTAL, editorkit::IDC_MC_NUMERIC,
    editorkit::IDC_MC_BROWSE;
// Controls of the Setting Text dialog.
enum : int {
  IDC_ST_TEXT = 1165, IDC_ST_LENGTH = 1168, IDC_ST_LEFT_TO_RIGHT = 1119, IDC_ST_RIGHT_TO_LEFT = 1120,
  IDC_ST_TOP_TO_BOTTOM = 1121, IDC_ST_BOTTOM_TO_TOP = 1122, IDC_ST_HEIGHT = 1167, IDC_ST_FIT_HEIGHT = 1169,
  IDC_ST_FIT_WIDTH = 1127, IDC_ST_QK_PATH = 1077, IDC_ST_CHA_PATH = 1078, IDC_ST_X = 1112, IDC_ST_Y = 1013,
  IDC_ST_SPACING = 1002, IDC_ST_SELECT_QK = 1075, IDC_ST_SELECT_CHA = 1076,
};

namespace velmora {
// Registers the two templates and their strings.
void RegisterMergeTextDialogResources();
// The document of the application's current font view, or null.
CVelmoraDoc* CurrentFontDocument();

// The unit of the dialogs' own font record.
constexpr int kSourceFontUnit = 15;
// Opens the font named in the record (its file name and container kind set) for reading
// only, never making a file, and reads its header and character index into a new
// handle. Empty when it is open; otherwise the message that names the cause, with the
// record closed and its buffer freed.
std::string OpenSourceFont(KorrinFileAccessParam& access, QKFontHeader& header, HGLOBAL* index);

// The character numbers of a text to set, at most this many characters.
constexpr int kSetTextLimit = 303, kSetTextNumbers = 512;
// Translates the text: "[n]" (up to five characters, the "]" taken when it follows
// them) is the character number n; any other byte is looked up in the table's "ANNum"
// column (else "ANNumLat1") for its "KorrinNum". inFont tells whether the source font
// holds a number. TRUE when every character was found, with the numbers (at most
// kSetTextNumbers); FALSE with the text of the first character missing in missing ("["
// and what was taken after it, or the character itself). Nothing beyond the text is read.
bool TranslateSetText(const std::string& text, const CHALIST& table, const std::function<bool(int)>& inFont,
                      std::vector<std::uint16_t>& numbers, std::string& missing);
}  // namespace velmora

// "Merge Character from Typeface": QK fonts and QI typefaces through Lodrix.
class CMergeCharacterDlg : public editorkit::CMergeCharacterDlg {
 public:
  explicit CMergeCharacterDlg(CWnd* parent = nullptr);

 protected:
  editorkit::CFontDocument* CurrentFont() const override;
  std::string OpenSourceFont(KorrinFileAccessParam& access, QKFontHeader& header, HGLOBAL* index) override;
  FontFileChoice AskSourceFile() override;
  void DrawSourceCharacter(CDC* dc) override;
  std::string NumberNotFoundText() const override;
  int ContainerKindOf(const std::string& path) const override;
};

// "Setting Text".
class CSettingTextDlg : public CDialog {
 public:
  explicit CSettingTextDlg(CWnd* parent = nullptr);
  ~CSettingTextDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDestroy() override { CDialog::OnDestroy(); }
  void OnSelectQKFile();
  void OnSelectChaFile();
  void OnHeight();
  void OnWidth();
  void UpdateFitControls();
  // The open font's record when the source path is the document's path, else the
  // dialog's own.
  KorrinFileAccessParam* GetFontAccess();

  QKFontHeader m_fontHeader{};
  HGLOBAL m_hCharIndex = nullptr;
  KorrinFileAccessParam m_fontAccess;
  QKCharData m_firstChar;
  std::uint16_t m_charNumbers[velmora::kSetTextNumbers] = {};
  std::uint16_t m_nChars = 0;
  CString m_text;
  float m_textLength = 150;
  int m_direction = 0;
  float m_textHeight = 10;
  int m_fitMode = 0;
  CString m_qkPath;
  CString m_chaPath;
  int m_xPos = 0;
  int m_yPos = 0;
  float m_spacing = 0;
  CEdit m_editText;  // edit 1165

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  bool m_bOwnOpen = false;  // a font of the dialog's own is open on m_fontAccess
  void CloseOwnFont();
  // Takes the document's header and index (FALSE without a document).
  bool TakeDocumentFont();
  bool IndexHolds(int number) const;
};
