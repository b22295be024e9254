// "Setting Text", the dialog of the character editors' Functions>Set Text: the text, its
// length or height, direction, position and spacing, the font its characters come from
// (the open font by default) and the layout table that numbers them. OK turns the text
// into character numbers of that font and reads the first character. The program names
// its outline library: the font files it takes, how it opens and reads them, and its
// strings. Another font is read through a record of the dialog's own, opened for
// reading only on unit 15; the open font through the document's own record, so that
// it is never opened twice. The confirmed values go to the editor through the runner
// the program installs (SetSetTextDialog) and are set into the character with the
// library's text setting (ApplySetText).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "file_access.h"
#include "global_memory.h"
#include "qk_char_data.h"

struct CHALIST;
class CWnd;

// Controls of the Setting Text dialog.
enum : int {
  IDC_ST_TEXT = 1165, IDC_ST_LENGTH = 1168, IDC_ST_LEFT_TO_RIGHT = 1119, IDC_ST_RIGHT_TO_LEFT = 1120,
  IDC_ST_TOP_TO_BOTTOM = 1121, IDC_ST_BOTTOM_TO_TOP = 1122, IDC_ST_HEIGHT = 1167, IDC_ST_FIT_HEIGHT = 1169,
  IDC_ST_FIT_WIDTH = 1127, IDC_ST_FONT_PATH = 1077, IDC_ST_CHA_PATH = 1078, IDC_ST_X = 1112, IDC_ST_Y = 1013,
  IDC_ST_SPACING = 1002, IDC_ST_SELECT_FONT = 1075, IDC_ST_SELECT_CHA = 1076,
};

namespace editorkit {

class CFontDocument;

// The template and the strings the dialog shows (besides the program's "not contained"
// string).
constexpr UINT IDD_SETTING_TEXT_DIALOG = 168;
constexpr UINT IDS_SET_TEXT_BAD_FORMAT = 140, IDS_SET_TEXT_MISSING = 154, IDS_SET_TEXT_CHA_NOT_OPENED = 158,
               IDS_SET_TEXT_CHA_NO_MEMORY = 159, IDS_SET_TEXT_CHA_SYNTAX = 160;
// The template with the font button's text ("Select &QK file").
DialogTemplate SettingTextTemplate(const char* selectFont);

// The unit of the dialog's own font record.
constexpr int kSetTextFontUnit = 15;
// At most this many character numbers of a text.
constexpr int kSetTextNumbers = 512;

// Translates the text: "[n]" (up to five characters, the "]" taken when it follows
// them) is the character number n; any other byte is looked up in the table's "ANNum"
// column (else "ANNumLat1") for its "KorrinNum". inFont tells whether the source font
// holds a number. TRUE when every character was found, with the numbers (at most
// kSetTextNumbers); FALSE with the text of the first character missing in missing ("["
// and what was taken after it, or the character itself). Nothing beyond the text is read.
bool TranslateSetText(const std::string& text, const CHALIST& table, const std::function<bool(int)>& inFont,
                      std::vector<std::uint16_t>& numbers, std::string& missing);

// What a program's Setting Text dialog reads its fonts with.
struct SettingTextFonts {
  // The font files taken: the last two letters of their paths in upper case, and the
  // container kind of each.
  std::vector<std::string> endings;
  int (*containerKind)(const std::string& ending) = nullptr;
  // The file dialog of "Select ... file": its pattern, default extension, filter and
  // the pattern of a second kind (empty for none).
  const char *pattern = "", *defaultExt = "", *filter = "", *otherPattern = "";
  // Asks for a file to read with such a pattern, default extension, filter and second
  // pattern: FALSE when none was chosen.
  bool (*askFile)(CWnd* parent, const char* pattern, const char* defaultExt, const char* filter,
                  const char* otherPattern, std::string& path) = nullptr;
  int textLimit = 259;
  UINT notInFont = 0;  // "Character is not contained in the source font:"
  std::string (*text)(UINT id) = nullptr;
  // Opens the record's font for reading (as OpenFontForReading of merge_character_dlg.h).
  std::string (*open)(KorrinFileAccessParam&, QKFontHeader&, HGLOBAL*) = nullptr;
  void (*close)(KorrinFileAccessParam*) = nullptr;
  void (*readIndex)(KorrinFileAccessParam*, QKFontHeader*, HGLOBAL*) = nullptr;
  void (*readChar)(KorrinFileAccessParam*, int, QKCharData*) = nullptr;
  // The document of the program's current font window, or null.
  CFontDocument* (*document)() = nullptr;
};

class CSettingTextDlgBase : public CDialog {
 public:
  CSettingTextDlgBase(const SettingTextFonts& fonts, CWnd* parent);
  ~CSettingTextDlgBase() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDestroy() override { CDialog::OnDestroy(); }
  void OnSelectFontFile();
  void OnSelectChaFile();
  void OnHeight();
  void OnWidth();
  // Shows the height or the length edit for the fitting, the focus on it.
  void ShowFittingField();
  // The open font's record when the source path is the document's path, else the
  // dialog's own.
  KorrinFileAccessParam* GetFontAccess();

  QKFontHeader m_fontHeader{};
  HGLOBAL m_hCharIndex = nullptr;
  KorrinFileAccessParam m_fontAccess;
  QKCharData m_firstChar;
  std::uint16_t m_charNumbers[kSetTextNumbers] = {};
  std::uint16_t m_nChars = 0;
  CString m_text;
  float m_textLength = 150;
  int m_direction = 0;
  float m_textHeight = 10;
  int m_fitMode = 0;
  CString m_fontPath;
  CString m_chaPath;
  int m_xPos = 0;
  int m_yPos = 0;
  float m_spacing = 0;
  CEdit m_editText;  // edit 1165

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  const SettingTextFonts& m_fonts;
  bool m_bOwnOpen = false;  // a font of the dialog's own is open on m_fontAccess
  void CloseOwnFont();
  // Takes the document's header and index (FALSE without a document).
  bool TakeDocumentFont();
  bool IndexHolds(int number) const;
  // The container kind of a path the dialog takes, -1 for another file.
  int KindOf(const std::string& path) const;
};

// The fields the dialog opens with, and the values confirmed.
struct SetTextStart {
  std::string qkFile, chaFile, text;
};
struct SetTextChoice {
  std::string text;                   // as typed
  std::vector<std::int16_t> numbers;  // its character numbers
  std::string chaFile;
  KorrinFileAccessParam* font = nullptr;  // the chosen font, open for reading
  QKCharData* work = nullptr;             // the dialog's working character
  int direction = 0;                      // 0 left to right .. 3 bottom to top
  int fitting = 0;                        // 0 by height, 1 by length
  float height = 0;                       // mm
  float length = 0;                       // mm
  float x = 0, y = 0;                     // mm
  float spacing = 0;                      // mm
};
// The values of a dialog that ended with OK.
SetTextChoice ChoiceOf(CSettingTextDlgBase& dlg);
// Runs the dialog from the start's fields; after OK apply gets its values. Whether it
// ended with OK.
bool RunSettingText(CSettingTextDlgBase& dlg, const SetTextStart& start,
                    const std::function<void(const SetTextChoice&)>& apply);

// The runner of the dialog: shows it and, after OK, hands the confirmed values to apply
// while the dialog (and the characters it holds) still lives; it returns whether the
// dialog ended with OK. Until one is installed the editor's command is disabled.
using SetTextDialog = std::function<bool(CWnd* parent, const SetTextStart& start,
                                         const std::function<void(const SetTextChoice&)>& apply)>;
// Installs (or with an empty function removes) the runner; the previous one is returned.
SetTextDialog SetSetTextDialog(SetTextDialog dialog);
const SetTextDialog& GetSetTextDialog();

// The text setting of an outline library (Corvex_SetText, Mirvale_SetText).
using SetTextFunction = int (*)(QKCharData*, QKCharData*, KorrinFileAccessParam*, QKCharData*, short*, short, int,
                                int, int, int, float, float, float);
// Sets the confirmed text into the glyph (positions, length and spacing in hundredths
// of a millimetre, the height as entered) under the wait cursor, after confirmed (the
// editor keeps the text and the layout path); nothing for a glyph without point
// arrays. TRUE when it was set.
bool ApplySetText(QKCharData& glyph, const SetTextChoice& choice, SetTextFunction setText,
                  const std::function<void()>& confirmed);

// Functions>Set Text of an editor: the installed dialog from the start's fields; after
// OK keep hears the confirmed values (the editor keeps its text and the layout path)
// and the text is set into the glyph with setText. Whether the dialog ended with OK.
bool SetTextFromDialog(CWnd* parent, const SetTextStart& start, QKCharData& glyph, SetTextFunction setText,
                       const std::function<void(const SetTextChoice&)>& keep);

}  // namespace editorkit
