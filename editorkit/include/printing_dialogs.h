// The print options of the editors: the dialog "Printing Options" of the font view and
// the character editor, and the dialog "Text" in which the font view's proof text is
// typed or named and turned into the proof entry list (the character numbers to print,
// -1 for a line break), with up to five proof fonts.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "afx_coll.h"
#include "afx_ctrl.h"
#include "afx_dialog.h"

struct CHALIST;

// Templates.
constexpr UINT IDD_PRINTING_OPTIONS = 151, IDD_PROOF_TEXT = 152;
namespace editorkit {
struct PrintOptions;
}  // namespace editorkit
// Strings.
constexpr UINT IDS_NO_PROOF_TEXT = 110, IDS_ILLEGAL_TEXT_INPUT = 116, IDS_FILE_DOES_NOT_EXIST = 61446;
// Controls of the proof text dialog.
enum : int {
  IDC_PT_PROPER_TEXT = 1114, IDC_PT_KORRIN_NUMBERS = 1115, IDC_PT_TEXT_FILE = 1046, IDC_PT_EDIT_TEXT = 1049,
  IDC_PT_SELECT_FILE = 1048, IDC_PT_FILE_PATH = 1047, IDC_PT_TEXT = 1165, IDC_PT_FONTS = 1051,
  IDC_PT_LINE_MODE = 1065, IDC_PT_REMOVE_FONT = 1053, IDC_PT_ADD_FONT = 1052,
};
// Controls of the printing options dialog.
enum : int {
  IDC_PO_CHAR_SIZE = 1002, IDC_PO_CHAR_SPACING = 1090, IDC_PO_LINE_SPACING = 1091, IDC_PO_FILLED = 1085,
  IDC_PO_BOUNDING_BOX = 1087, IDC_PO_BASELINE = 1126, IDC_PO_MARKS = 1086, IDC_PO_EM_SQUARE = 1088,
  IDC_PO_SECOND_SQUARE = 1093, IDC_PO_SECOND_PERCENT = 1094, IDC_PO_VERTICAL = 1092, IDC_PO_DISPLAY_NUMBERS = 1064,
  IDC_PO_NUMBERS_BELOW = 1106, IDC_PO_HEXADECIMAL = 1105, IDC_PO_ALL_CHARACTERS = 1102, IDC_PO_SET_TEXT = 1073,
  IDC_PO_TEXT_OPTIONS = 1058,
};

namespace editorkit {
// Registers the two templates (the printing options' under the program's id) and their
// strings; the text of a missing file only when the program has none of its own.
void RegisterPrintingDialogResources(UINT optionsTemplate = IDD_PRINTING_OPTIONS);
// The file question of "Add Font..." in the text dialog: its default extension and
// filter (the program's font files; QK files until a program names its own).
void SetProofFontFileFilter(const std::string& extension, const std::string& filter);
const std::string& ProofFontFileExtension();
const std::string& ProofFontFileFilter();
// The dialogs' messages: the program's string, else its model's text, else their own.
std::string PrintingDialogText(UINT id);

// The proof text's limits: a text buffer of 32,000 bytes (at most 31,999 characters are
// converted), room for 32,000 entries, five proof fonts, five digits a number.
constexpr int kProofTextBuffer = 32000, kProofEntryRoom = 32000, kMaxProofFonts = 5, kMaxNumberDigits = 5;

// A list of character numbers ("101,102,103"): digits, blanks, commas, carriage returns
// and line feeds. A blank, comma, carriage return, line feed or the end ends a number; a
// line feed also appends -1. Entries go to entries[count...] (never beyond room). FALSE
// for another character or a number of more than five digits.
bool ProofNumbersFromText(const char* text, int length, std::int32_t* entries, int room, int& count);

// The layout table's map for a proper text: the KorrinNum of each ANNumLat1 code 0 to
// 255 (-1 where the table maps nothing), read from the table once.
struct ProofCharMap {
  std::array<std::int32_t, 256> korrin{};
  bool hasKey = false;     // the table has ANNumLat1
  bool hasResult = false;  // and KorrinNum
};
ProofCharMap MakeProofCharMap(const CHALIST& table);
// A proper text through the map: a line feed appends -1, a carriage return and a
// character the map lacks give nothing.
void ProofEntriesFromProperText(const char* text, int length, const ProofCharMap& map, std::int32_t* entries,
                                int room, int& count);
}  // namespace editorkit

namespace editorkit {
// The font view's proof text settings: kept while the program runs, never stored.
struct ProofText {
  int printChoice = 0;  // 0 all characters, 1 the proof text
  int textMode = 1;     // 0 proper text, 1 character numbers
  int lineMode = 0;
  int textSource = 1;   // 0 text file, 1 edited text
  CString text;
  std::unique_ptr<CString> filePath;
  std::unique_ptr<CStringArray> fonts;
  std::vector<std::int32_t> entries;  // character numbers, -1 a line break
};
// File>Printing Option of a font view: the Printing Options dialog (its template the
// program's) on the print options and the proof text; on OK every value goes back, a
// path string or font list the dialog made replaces the old one. TRUE on OK.
bool EditFontPrintOptions(CWnd* parent, PrintOptions& options, ProofText& proof,
                          UINT templateId = IDD_PRINTING_OPTIONS);
}  // namespace editorkit

// A list box that tells its dialog about Delete and Backspace (the list's keys reported
// to the dialog).
class CProofFontList : public CListBox {
  DECLARE_DYNAMIC(CProofFontList)
};

// "Text": the proof text and its reading mode, the text file or the edited text, the
// proof fonts and the line mode.
class CTextDlg : public CDialog {
 public:
  explicit CTextDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  void UpdateControls();
  void OnProperText() { UpdateControls(); }
  void OnKorrinNumbers() { UpdateControls(); }
  void OnTextFile() { UpdateControls(); }
  void OnEditText() { UpdateControls(); }
  void OnSelectFile();
  void OnAddFont();
  void OnRemoveFont();
  // The list's Delete and Backspace remove the selected fonts; the result is the default
  // processing's (-1).
  int OnVKeyToItem(UINT key, CListBox* list, UINT index);
  void SetFilePath(const CString& path) { m_strFilePath = path; }
  // Open-file questions: a new string with the chosen path, or a new array of one path;
  // null when nothing was chosen. The caller deletes them.
  CString* SelectTextFile();
  CStringArray* SelectFontFile();
  void AddFontsToList(const CStringArray& fonts);
  void RemoveSelectedFonts();
  void StoreProofFonts();
  // The conversion of OK: TRUE with the entries written, FALSE after its message.
  BOOL ConvertText();

  CStringArray* m_pProofFonts = nullptr;
  std::int32_t* m_pEntries = nullptr;
  CProofFontList m_listFonts;
  int m_nTextMode = -1;
  CString m_strText;
  CString m_strFilePath;
  int m_nTextSource = -1;
  int m_bLineMode = 0;
  int m_nEntryCount = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Append(std::int32_t entry);
};

// "Printing Options": the print settings of the application; from the character editor
// (character mode) only its upper part.
class CPrintingOptionsDlg : public CDialog {
 public:
  explicit CPrintingOptionsDlg(CWnd* parent = nullptr, UINT templateId = IDD_PRINTING_OPTIONS);
  // Ended otherwise than with OK: the path string and font array it made go.
  ~CPrintingOptionsDlg() override;
  BOOL OnInitDialog() override;
  // Each time the window is shown: in character mode its bottom edge 10 pixels below
  // "Print 2. Square".
  void OnShowWindow(BOOL show, UINT status);
  void OnOK() override;
  void OnTextOptions();

  int m_bCharacterMode = 0;
  int m_bLineMode = 0;
  CString m_strText;
  int m_nTextMode = 1;
  std::int32_t* m_pEntries = nullptr;
  int m_nTextSource = 1;
  CString* m_pFilePath = nullptr;
  CStringArray* m_pProofFonts = nullptr;
  int m_nEntryCount = 0;
  int m_nTextOptionsAccepted = 0;
  int m_bBoundingBox = 0;
  float m_fCharSize = 10.0f;
  int m_bEMSquare = 0;
  int m_bFilled = 0;
  int m_bBaselineSidebearings = 0;
  int m_bDigitizingMarks = 0;
  float m_fCharSpacing = 0.0f;
  float m_fLineSpacing = 0.0f;
  int m_bVertical = 0;
  int m_bSecondSquare = 0;
  float m_fSecondSquarePercent = 0.0f;
  int m_bHexadecimal = 0;
  float m_fNumbersBelowBaseline = 5.0f;
  int m_nPrintChoice = 0;
  int m_bDisplayNumbers = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  // The path string and font array that this dialog made (none handed in by the caller
  // is ever deleted here).
  void DropOwnTextObjects();
  bool m_bOwnsFilePath = false, m_bOwnsProofFonts = false;
};
