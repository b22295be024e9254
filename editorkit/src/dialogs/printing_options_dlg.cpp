// The printing options dialog, and the templates and strings of it and of the proof
// text dialog.
#include <algorithm>
#include <utility>
#include <vector>

#include "dialog_styles.h"
#include "editor_model.h"
#include "char_page_print.h"
#include "settings_blocks.h"
#include "printing_dialogs.h"
#include "string_table.h"

namespace {
using namespace dialog_styles;

// Supplies the printing options dialog with its templates and texts and runs it for one character
// or for a whole font. RegisterPrintingDialogResources has to run before a dialog is opened by
// these templates. The two Edit functions copy PrintOptions into the dialog, run it and copy the
// values back only after OK, so Cancel leaves the options as they were. For a font, the proof text
// passes through as well: its entries in a working buffer, its path and font list as borrowed
// pointers, which the dialog replaces with objects of its own once the text dialog is accepted.
std::vector<DialogTemplate> Templates() {
  std::vector<DialogTemplate> t;
  // Vertical Setting and Print Font Options stand below the 2. Square row, and OnShowWindow relies
  // on that order when it cuts the window for a single character. The WS_GROUP on the Text Options
  // button ends the radio set before it, and the double ampersand shows as one.
  t.push_back({IDD_PRINTING_OPTIONS, "Printing Options", kDialog, 0, 0, 231, 188,
               {{IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 174, 7, 50, 14},
                {IDCANCEL, "BUTTON", "Cancel", kButton, 174, 24, 50, 14},
                {-1, "STATIC", "Character Size", WS_VISIBLE, 7, 15, 49, 8},
                {IDC_PO_CHAR_SIZE, "EDIT", "", kEdit, 81, 13, 40, 14},
                {-1, "STATIC", "mm", WS_VISIBLE, 127, 16, 12, 8},
                {-1, "STATIC", "Character Spacing value", WS_VISIBLE, 7, 28, 67, 8},
                {IDC_PO_CHAR_SPACING, "EDIT", "", kEdit, 81, 26, 40, 14},
                {-1, "STATIC", "mm", WS_VISIBLE, 127, 28, 12, 8},
                {-1, "STATIC", "Line Spacing value", WS_VISIBLE, 7, 41, 56, 8},
                {IDC_PO_LINE_SPACING, "EDIT", "", kEdit, 81, 40, 40, 14},
                {-1, "STATIC", "mm", WS_VISIBLE, 127, 42, 12, 8},
                {IDC_PO_FILLED, "BUTTON", "Filled", kCheck, 7, 57, 53, 10},
                {IDC_PO_BOUNDING_BOX, "BUTTON", "Print Bounding Box", kCheck, 7, 70, 75, 10},
                {IDC_PO_BASELINE, "BUTTON", "Print Baseline && Sidebearings", kCheck, 7, 82, 109, 10},
                {IDC_PO_MARKS, "BUTTON", "Print Digitizing Marks", kCheck, 7, 95, 90, 10},
                {IDC_PO_EM_SQUARE, "BUTTON", "Print EM-Square", kCheck, 7, 108, 66, 10},
                {IDC_PO_SECOND_SQUARE, "BUTTON", "Print 2. Square", kCheck, 7, 120, 66, 10},
                {IDC_PO_SECOND_PERCENT, "EDIT", "", kEdit, 76, 118, 26, 14},
                {-1, "STATIC", "% of EM-Square", WS_VISIBLE, 105, 120, 59, 8},
                {IDC_PO_VERTICAL, "BUTTON", "Vertical Setting", kCheck, 7, 135, 117, 10},
                {-1, "BUTTON", "Character Number Display", kGroup, 122, 58, 94, 55},
                {IDC_PO_DISPLAY_NUMBERS, "BUTTON", "Display Numbers", kCheck, 128, 71, 66, 10},
                {IDC_PO_NUMBERS_BELOW, "EDIT", "", kEdit, 128, 83, 32, 14},
                {-1, "STATIC", "mm below Baseline", WS_VISIBLE, 166, 82, 31, 17},
                {IDC_PO_HEXADECIMAL, "BUTTON", "Hexadecimal", kCheck, 128, 100, 64, 10},
                {-1, "BUTTON", "Print Font Options", kGroup, 7, 147, 217, 28},
                {IDC_PO_ALL_CHARACTERS, "BUTTON", "All characters", kRadioFirst, 7, 157, 71, 10},
                {IDC_PO_SET_TEXT, "BUTTON", "Set Text", kRadio, 81, 157, 48, 10},
                {IDC_PO_TEXT_OPTIONS, "BUTTON", "Text Options ...", kButton | WS_GROUP, 144, 155, 67, 14}}});
  // The WS_GROUP on the Text source frame and on the Select File button closes the radio set
  // before each, so the two choices stay independent. ES_WANTRETURN lets Enter start a new line in
  // the text instead of pressing OK.
  t.push_back({IDD_PROOF_TEXT, "Text", kDialog, 0, 0, 300, 224,
               {{IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 186, 7, 102, 14},
                {IDCANCEL, "BUTTON", "Cancel", kButton, 186, 24, 102, 14},
                {-1, "BUTTON", "Text mode", kGroup, 7, 2, 171, 37},
                {IDC_PT_PROPER_TEXT, "BUTTON", "Proper text (\"ABC\")", kRadioFirst, 14, 13, 130, 10},
                {IDC_PT_KORRIN_NUMBERS, "BUTTON", "Korrin numbers (\"101,102,103\")", kRadio, 14, 24, 130, 10},
                {-1, "BUTTON", "Text source", kGroup | WS_GROUP, 7, 42, 286, 101},
                {IDC_PT_TEXT_FILE, "BUTTON", "Text File", kRadioFirst, 14, 56, 53, 8},
                {IDC_PT_EDIT_TEXT, "BUTTON", "Edit text", kRadio, 75, 56, 103, 8},
                {IDC_PT_SELECT_FILE, "BUTTON", "Select File ...", kButton | WS_GROUP, 186, 52, 102, 14},
                {IDC_PT_FILE_PATH, "EDIT", "", kEdit, 14, 70, 274, 14},
                {IDC_PT_TEXT, "EDIT", "",
                 WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 14, 90,
                 274, 46},
                {-1, "BUTTON", "Proof Fonts", kGroup, 7, 144, 286, 73},
                {IDC_PT_FONTS, "LISTBOX", "",
                 WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_MULTIPLESEL |
                     LBS_NOINTEGRALHEIGHT,
                 14, 156, 274, 42},
                {IDC_PT_LINE_MODE, "BUTTON", "Line mode", kCheck, 14, 203, 45, 8},
                {IDC_PT_REMOVE_FONT, "BUTTON", "Remove Font", kButton, 76, 201, 102, 12},
                {IDC_PT_ADD_FONT, "BUTTON", "Add Font...", kButton, 186, 201, 102, 12}}});
  return t;
}

// Built on the first call and then shared, so callers that want to change the list must copy it.
const std::vector<std::pair<UINT, std::string>>& Strings() {
  static const std::vector<std::pair<UINT, std::string>> table = {
      {IDS_NO_PROOF_TEXT, "No text for proof"},
      {IDS_ILLEGAL_TEXT_INPUT, "Illegal text input !"},
      {IDS_FILE_DOES_NOT_EXIST, "The file does not exist!"},
  };
  return table;
}
}  // namespace

// Looks in three places, and the first text that is not empty wins: the loaded string resources,
// the current model's messages, then the table above. A program can therefore replace a built-in
// text, and an id unknown to all three gives an empty string.
std::string editorkit::PrintingDialogText(UINT id) {
  std::string s = AfxLoadString(id);
  if (s.empty())
    if (const FontModel* model = CurrentModel()) s = model->MessageText(id);
  if (!s.empty()) return s;
  for (const auto& [sid, text] : Strings())
    if (sid == id) return text;
  return {};
}

namespace {
// The program's font files in the text dialog's "Add Font..." question.
struct ProofFontFiles {
  // The filter has the form of the MFC file dialog: a description and a pattern for each choice,
  // separated by bars, with two bars at the end.
  std::string extension = "qk", filter = "QK Files (*.qk)|*.qk|All Files (*.*)|*.*||";
};
ProofFontFiles g_proofFontFiles;
}  // namespace

// The setting is shared by the whole program. The two getters return references to these strings,
// so a reference held from earlier shows the new text after this call.
void editorkit::SetProofFontFileFilter(const std::string& extension, const std::string& filter) {
  g_proofFontFiles.extension = extension;
  g_proofFontFiles.filter = filter;
}
const std::string& editorkit::ProofFontFileExtension() { return g_proofFontFiles.extension; }
const std::string& editorkit::ProofFontFileFilter() { return g_proofFontFiles.filter; }

void editorkit::RegisterPrintingDialogResources(UINT optionsTemplate) {
  std::vector<DialogTemplate> templates = Templates();
  // The options dialog may be registered under an id of the program's choosing, and the same id
  // must then be given as templateId when the dialog is made. The text dialog keeps its own id.
  for (DialogTemplate& t : templates)
    if (t.id == IDD_PRINTING_OPTIONS) t.id = optionsTemplate;
  platform::RegisterDialogTemplates(templates);
  std::vector<std::pair<UINT, std::string>> strings = Strings();
  // Registers the file message only if the program has no text for that id yet, so an existing one
  // is kept. The other strings are registered in any case. The list is a copy because the shared
  // table must stay complete for PrintingDialogText.
  std::erase_if(strings, [](const auto& s) { return s.first == IDS_FILE_DOES_NOT_EXIST && !AfxLoadString(s.first).empty(); });
  platform::RegisterStrings(strings);
}

// ------------------------------------------------------------------ dialog

CPrintingOptionsDlg::CPrintingOptionsDlg(CWnd* parent, UINT templateId) : CDialog(templateId, parent) {
  MapCommand(IDC_PO_TEXT_OPTIONS, BN_CLICKED, [this] { OnTextOptions(); });
}

// After OK the new path and font list belong to the caller, who picks them up from the members;
// after any other result nobody takes them, so they are freed here.
CPrintingOptionsDlg::~CPrintingOptionsDlg() {
  if (GetResult() != IDOK) DropOwnTextObjects();
}

// Frees only what the ownership flags claim; borrowed pointers keep both their value and their
// object. The flags are cleared last, which makes a second call do nothing.
void CPrintingOptionsDlg::DropOwnTextObjects() {
  if (m_bOwnsFilePath) delete m_pFilePath;
  if (m_bOwnsProofFonts) delete m_pProofFonts;
  if (m_bOwnsFilePath) m_pFilePath = nullptr;
  if (m_bOwnsProofFonts) m_pProofFonts = nullptr;
  m_bOwnsFilePath = m_bOwnsProofFonts = false;
}

// The numbers are converted but not checked for a range. Controls cut off in character mode still
// exist and are exchanged too; EditCharacterPrintOptions simply does not copy their values. The
// radio index is 0 for All characters and 1 for Set Text.
void CPrintingOptionsDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, IDC_PO_BOUNDING_BOX, m_bBoundingBox);
  DDX_Text(dx, IDC_PO_CHAR_SIZE, m_fCharSize);
  DDX_Check(dx, IDC_PO_EM_SQUARE, m_bEMSquare);
  DDX_Check(dx, IDC_PO_FILLED, m_bFilled);
  DDX_Check(dx, IDC_PO_BASELINE, m_bBaselineSidebearings);
  DDX_Check(dx, IDC_PO_MARKS, m_bDigitizingMarks);
  DDX_Text(dx, IDC_PO_CHAR_SPACING, m_fCharSpacing);
  DDX_Text(dx, IDC_PO_LINE_SPACING, m_fLineSpacing);
  DDX_Check(dx, IDC_PO_VERTICAL, m_bVertical);
  DDX_Check(dx, IDC_PO_SECOND_SQUARE, m_bSecondSquare);
  DDX_Text(dx, IDC_PO_SECOND_PERCENT, m_fSecondSquarePercent);
  DDX_Check(dx, IDC_PO_HEXADECIMAL, m_bHexadecimal);
  DDX_Text(dx, IDC_PO_NUMBERS_BELOW, m_fNumbersBelowBaseline);
  DDX_Radio(dx, IDC_PO_ALL_CHARACTERS, m_nPrintChoice);
  DDX_Check(dx, IDC_PO_DISPLAY_NUMBERS, m_bDisplayNumbers);
}

BOOL CPrintingOptionsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The dialog is shown once it is initialised.
  OnShowWindow(TRUE, 0);
  return TRUE;
}

// Shrinks the window for a single character so that it ends 10 pixels below the 2. Square box.
// Both rectangles are in screen coordinates: with the window's top at 100 and the box's bottom at
// 320 the new height is 230. The box does not move within the window, so a repeated call gives the
// same height.
void CPrintingOptionsDlg::OnShowWindow(BOOL show, UINT status) {
  (void)status;
  if (!show || !m_bCharacterMode || !m_hWnd) return;
  CWnd* square = GetDlgItem(IDC_PO_SECOND_SQUARE);
  if (!square) return;
  CRect window, box;
  GetWindowRect(&window);
  square->GetWindowRect(&box);
  MoveWindow(window.left, window.top, window.Width(), box.bottom + 10 - window.top, TRUE);
}

void CPrintingOptionsDlg::OnOK() {
  // If a field cannot be converted, the dialog stays open for the user to correct it.
  if (!UpdateData(TRUE)) return;
  // Set Text needs at least one entry. The text dialog is opened at once to enter some, but this
  // returns whatever its outcome, so the user presses OK again and the test is repeated.
  if (m_nPrintChoice == 1 && m_nEntryCount == 0) {
    AfxMessageBox(IDS_NO_PROOF_TEXT, MB_OK);
    OnTextOptions();
    return;
  }
  EndDialog(IDOK);
}

// The text dialog receives copies of the simple values but the same entry buffer, so only the
// count of entries has to be fetched afterwards. Leaving it by Cancel skips every assignment
// below.
void CPrintingOptionsDlg::OnTextOptions() {
  CTextDlg text(nullptr);
  text.m_strText = m_strText;
  text.m_nTextMode = m_nTextMode;
  text.m_pEntries = m_pEntries;
  text.m_nTextSource = m_nTextSource;
  text.m_bLineMode = m_bLineMode ? 1 : 0;
  if (m_pFilePath) text.SetFilePath(*m_pFilePath);
  text.m_pProofFonts = m_pProofFonts;
  if (text.DoModal() != IDOK) return;
  m_strText = text.m_strText;
  m_nTextMode = text.m_nTextMode;
  m_nTextSource = text.m_nTextSource;
  m_bLineMode = text.m_bLineMode ? 1 : 0;
  // The objects of an earlier acceptance in this dialog give way; the caller's never.
  if (m_bOwnsFilePath) delete m_pFilePath;
  // A new string is made even if the path is the same, so after an acceptance the pointer differs
  // from the caller's. EditFontPrintOptions uses that difference to see that there is something to
  // take over.
  m_pFilePath = new CString(text.m_strFilePath);
  m_bOwnsFilePath = true;
  if (m_bOwnsProofFonts) delete m_pProofFonts;
  m_pProofFonts = text.m_pProofFonts;
  m_bOwnsProofFonts = true;
  // OnOK reads this count to decide whether there is text to print, so it has to match what the
  // buffer now holds.
  m_nEntryCount = text.m_nEntryCount;
  ++m_nTextOptionsAccepted;
}

// ------------------------------------------------------------------ the commands

namespace {
// What is drawn with a character, the same settings for a sheet and for one character.
void ShowDrawnParts(CPrintingOptionsDlg& dlg, const editorkit::PrintOptions& p) {
  dlg.m_bFilled = p.PrintFillMode;
  dlg.m_bDigitizingMarks = p.PrintMarks;
  dlg.m_bBoundingBox = p.PrintBoundingBox;
  dlg.m_bEMSquare = p.PrintEMSquare;
  dlg.m_bBaselineSidebearings = p.PrintLSBRSB;
  dlg.m_bSecondSquare = p.SecondRectangle;
  dlg.m_fSecondSquarePercent = p.SecondRectPercent;
}
void TakeDrawnParts(const CPrintingOptionsDlg& dlg, editorkit::PrintOptions& p) {
  p.PrintFillMode = dlg.m_bFilled;
  p.PrintMarks = dlg.m_bDigitizingMarks;
  p.PrintBoundingBox = dlg.m_bBoundingBox;
  p.PrintEMSquare = dlg.m_bEMSquare;
  p.PrintLSBRSB = dlg.m_bBaselineSidebearings;
  p.SecondRectangle = dlg.m_bSecondSquare;
  p.SecondRectPercent = dlg.m_fSecondSquarePercent;
}
}  // namespace

// Returns false and leaves p alone unless the user chose OK. With withNumbers false, the number
// setting is neither loaded nor stored, so whatever the box shows has no effect on p.
bool editorkit::EditCharacterPrintOptions(CWnd* parent, PrintOptions& p, bool withNumbers, UINT templateId) {
  CPrintingOptionsDlg dlg(parent, templateId);
  dlg.m_bCharacterMode = 1;
  ShowDrawnParts(dlg, p);
  dlg.m_fCharSize = p.CharSize;
  if (withNumbers) dlg.m_bDisplayNumbers = p.PrintCharNumber;
  if (dlg.DoModal() != IDOK) return false;
  TakeDrawnParts(dlg, p);
  p.CharSize = dlg.m_fCharSize;
  if (withNumbers) p.PrintCharNumber = dlg.m_bDisplayNumbers;
  return true;
}

bool editorkit::EditFontPrintOptions(CWnd* parent, PrintOptions& p, ProofText& proof, UINT templateId) {
  CPrintingOptionsDlg dlg(parent, templateId);
  ShowDrawnParts(dlg, p);
  // A sheet has a character size of its own, SeveralCharSize, apart from the CharSize used for a
  // single character, so neither function disturbs the other's size.
  dlg.m_fCharSize = p.SeveralCharSize;
  dlg.m_fCharSpacing = p.CharSpacing;
  dlg.m_fLineSpacing = p.LineSpacing;
  dlg.m_bVertical = p.UseVerticalSetting;
  dlg.m_bHexadecimal = p.PrintInHex;
  dlg.m_fNumbersBelowBaseline = p.TextHeight;
  dlg.m_bDisplayNumbers = p.PrintCharNumber;
  dlg.m_nPrintChoice = proof.printChoice;
  dlg.m_nTextMode = proof.textMode;
  dlg.m_bLineMode = proof.lineMode;
  dlg.m_nTextSource = proof.textSource;
  dlg.m_strText = proof.text;
  // Lent, not given: the dialog's ownership flags are not set here, so its destructor leaves these
  // two objects to proof.
  dlg.m_pFilePath = proof.filePath.get();
  dlg.m_pProofFonts = proof.fonts.get();
  // The dialog works on a copy of the stored list in a buffer of full size.
  std::vector<std::int32_t> buffer(kProofEntryRoom, 0);
  // A stored list longer than the buffer is cut to kProofEntryRoom, and a shorter one leaves zeros
  // behind it. The full size gives the text dialog room for more entries than were stored.
  const size_t stored = std::min(proof.entries.size(), buffer.size());
  std::copy_n(proof.entries.begin(), stored, buffer.begin());
  dlg.m_pEntries = buffer.data();
  dlg.m_nEntryCount = static_cast<int>(stored);
  if (dlg.DoModal() != IDOK) return false;
  TakeDrawnParts(dlg, p);
  p.SeveralCharSize = dlg.m_fCharSize;
  p.CharSpacing = dlg.m_fCharSpacing;
  p.LineSpacing = dlg.m_fLineSpacing;
  p.UseVerticalSetting = dlg.m_bVertical;
  p.PrintInHex = dlg.m_bHexadecimal;
  p.TextHeight = dlg.m_fNumbersBelowBaseline;
  p.PrintCharNumber = dlg.m_bDisplayNumbers;
  proof.printChoice = dlg.m_nPrintChoice;
  proof.textMode = dlg.m_nTextMode;
  proof.lineMode = dlg.m_bLineMode;
  proof.textSource = dlg.m_nTextSource;
  proof.text = dlg.m_strText;
  // The count comes back from the dialog, so it is held to the buffer's size before it is used as
  // an iterator offset: -1 gives an empty list, and a count that is too large gives
  // kProofEntryRoom entries.
  const int count = std::clamp(dlg.m_nEntryCount, 0, kProofEntryRoom);
  proof.entries.assign(buffer.begin(), buffer.begin() + count);
  // The path string and font array the dialog made are the application's now.
  if (dlg.m_pFilePath != proof.filePath.get()) proof.filePath.reset(dlg.m_pFilePath);
  if (dlg.m_pProofFonts != proof.fonts.get()) proof.fonts.reset(dlg.m_pProofFonts);
  return true;
}
