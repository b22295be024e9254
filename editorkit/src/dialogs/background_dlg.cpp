// The Background dialog: a font of the four own formats (or a foreign font converted to
// a temporary BE font), its character list and a red preview of the chosen character.
#include "background_dlg.h"

#include <cstdio>
#include <cstring>

#include "dialog_item.h"
#include "dorvel.h"
#include "feylon.h"
#include "format_converter.h"
#include "gorsel.h"
#include "heptal.h"
#include "kerbol.h"
#include "lodrix.h"
#include "path_selector.h"
#include "string_table.h"
#include "tamrix.h"
#include "ui_services.h"

namespace {
// Runs three dialogs for background characters: one picks a font and a character in it, one
// switches the backgrounds and their marks on and off, and one chooses a position. In the first,
// the format list, the name field and the "..." button all lead to OpenBackgroundFile, which
// detects the format, closes the old font, opens the new one and loads the first listed character.
// m_nFormat selects the routines that read, draw and close the font. Headers and characters go
// into buffers reached through pointers, and closing the dialog does not clear them.
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;

const std::vector<std::pair<UINT, std::string>>& Strings() {
  static const std::vector<std::pair<UINT, std::string>> table = {
      {IDS_DIFFERENT_BACKGROUND_FORMAT, "Different Background Format ?"},
      {IDS_UNKNOWN_FONT_FORMAT, "Unknown Font Format !"},
      {IDS_DEFINE_BACKGROUND_FIRST, "Background character has not  been defined. Define the background char first."},
  };
  return table;
}

// Looks the id up with the built-in table as fallback. IDS_CANT_TELL_FONT_FORMAT is not in that
// table, so its text is supplied here, with %1 as the place for the path. Any other id without a
// text gives an empty string.
std::string Text(UINT id) {
  if (std::string s = platform::LoadStringOr(id, Strings()); !s.empty()) return s;
  if (id == IDS_CANT_TELL_FONT_FORMAT) return "Sorry, can't tell font format of file \"%1\".";
  return {};
}

// The file filters of the "..." button, in this order; the tenth (all fonts) is chosen.
struct Filter {
  const char* description;
  const char* patterns;
};
constexpr Filter kFilters[] = {
    {"Korrin BE Format (*.be)", "*.be;BEFO"},
    {"Korrin QI Format (*.qi)", "*.qi;QIFO"},
    {"Korrin QK Format (*.qk)", "*.qk;QKFO;QKFN"},
    {"Korrin SC Format (*.sc)", "*.sc;SCFO"},
    {"PostScript Type 1 Format (*.pfa,*.pfb,*.t1)", "*.pfa;*.pfb;*.t1;LWFN"},
    {"TrueType Format (*.ttf)", "*.ttf;FFIL;tfil;sfnt"},
    {"OpenType Format (*.otf)", "*.otf;sfnt"},
    {"All Korrin fonts (*.be,*.qi,*.qk,*.sc)", "*.be;*.qi;*.qk;*.sc;BEFO;QIFO;QKFO;QKFN;SCFO"},
    {"All other fonts (*.pfa,*.pfb,*.t1,*.ttf,*.otf)", "*.pfa;*.pfb;*.t1;*.ttf;*.otf;LWFN;FFIL;tfil;sfnt"},
    {"All fonts (*.be,*.qi,*.qk,*.sc,*.pfa,*.pfb,*.t1,*.ttf,*.otf)",
     "*.be;*.qi;*.qk;*.sc;*.pfa;*.pfb;*.t1;*.ttf;*.otf;BEFO;QIFO;QKFO;QKFN;SCFO;LWFN;FFIL;tfil;sfnt"},
    {"All files (*.*)", "*.*;****"},
};
// Sizes the arrays that OnButton1002 fills from kFilters, so a new filter needs no second edit
// there. The preselected index does need one if entries move.
constexpr int kFilterCount = static_cast<int>(sizeof kFilters / sizeof kFilters[0]);

}  // namespace

// Registers the texts and the templates of all three dialogs in one go. Each constructor calls it
// when its own template is not found, so whichever dialog is built first sets up the others too.
void editorkit::RegisterBackgroundDialogResources() {
  // The program's own texts of these ids stay.
  for (const auto& [id, text] : Strings())
    if (AfxLoadString(id).empty()) platform::RegisterStrings({{id, text}});
  platform::RegisterDialogTemplates(
      {{IDD_BACKGROUND, "Background", kDialog, 0, 0, 262, 170,
        {{-1, "STATIC", "File Format", WS_VISIBLE, 7, 7, 50, 8},
         {IDC_BG_FORMAT, "COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, 7, 17, 60, 80},
         {-1, "STATIC", "File Name", WS_VISIBLE, 75, 7, 50, 8},
         {IDC_BG_FILENAME, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 75, 17, 155, 12},
         {IDC_BG_BROWSE, "BUTTON", "...", kButton, 233, 16, 20, 14},
         {-1, "STATIC", "Character number", WS_VISIBLE, 7, 37, 66, 8},
         {IDC_BG_CHARLIST, "LISTBOX", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 7, 47, 60, 115},
         {IDC_BG_PREVIEW, "STATIC", "", WS_VISIBLE | SS_BLACKFRAME, 75, 37, 120, 125},
         {IDC_BG_POSITION, "BUTTON", "Position", kButton, 203, 110, 50, 14},
         {IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 203, 37, 50, 14},
         {IDCANCEL, "BUTTON", "Cancel", kButton, 203, 54, 50, 14}}},
       {IDD_SHOW_BACKGROUND, "Show background", kDialog, 0, 0, 210, 100,
               {{IDC_BG_QK, "BUTTON", "QK/QI background", kCheck, 10, 10, 90, 10},
                {IDC_BG_QK_MARKS, "BUTTON", "Show QK/QI Marks", kCheck, 20, 23, 90, 10},
                {IDC_BG_POSITION_QK, "BUTTON", "Position QK", kButton, 115, 9, 55, 14},
                {IDC_BG_SC, "BUTTON", "SC background", kCheck, 10, 40, 90, 10},
                {IDC_BG_POSITION_SC, "BUTTON", "Position SC", kButton, 115, 38, 55, 14},
                {IDC_BG_BE, "BUTTON", "BE background", kCheck, 10, 57, 90, 10},
                {IDC_BG_BE_MARKS, "BUTTON", "Show BE Marks", kCheck, 20, 70, 90, 10},
                {IDC_BG_POSITION_BE, "BUTTON", "Position BE", kButton, 115, 56, 55, 14},
                {IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 40, 82, 50, 14},
                {IDCANCEL, "BUTTON", "Cancel", kButton, 110, 82, 50, 14}}},
       {IDD_BACKGROUND_POSITION, "Background Position", kDialog, 0, 0, 150, 100,
               {{-1, "BUTTON", "Setting", WS_VISIBLE | BS_GROUPBOX, 7, 4, 80, 88},
                {IDC_POS_LSB, "BUTTON", "LSB / LSB", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 14, 16, 65, 10},
                {IDC_POS_RSB, "BUTTON", "RSB / RSB", WS_VISIBLE | BS_AUTORADIOBUTTON, 14, 31, 65, 10},
                {IDC_POS_CENTER, "BUTTON", "Center", WS_VISIBLE | BS_AUTORADIOBUTTON, 14, 46, 65, 10},
                {IDC_POS_XMIN, "BUTTON", "XMin", WS_VISIBLE | BS_AUTORADIOBUTTON, 14, 61, 65, 10},
                {IDC_POS_XMAX, "BUTTON", "XMax", WS_VISIBLE | BS_AUTORADIOBUTTON, 14, 76, 65, 10},
                {IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON | WS_GROUP, 94, 7, 50, 14},
                {IDCANCEL, "BUTTON", "Cancel", kButton, 94, 24, 50, 14}}}});
}

namespace {
struct ProgramHooks {
  std::function<CBackgroundDlg::Remembered(int)> remembered;
  std::function<CString()> activeFontPath;
};
// The hooks live in a function static, created at first use, so they do not depend on the order in
// which static objects of different source files are initialised.
ProgramHooks& Hooks() {
  static ProgramHooks hooks;
  return hooks;
}
}  // namespace

void CBackgroundDlg::SetProgramHooks(std::function<Remembered(int format)> remembered,
                                     std::function<CString()> activeFontPath) {
  // Every dialog copies the hooks in its constructor. They must therefore be set before the dialog
  // is built; a later call changes only dialogs built after it.
  Hooks() = {std::move(remembered), std::move(activeFontPath)};
}

CBackgroundDlg::CBackgroundDlg(CWnd* parent)
    : CDialog(IDD_BACKGROUND, parent), m_remembered(Hooks().remembered), m_activeFontPath(Hooks().activeFontPath) {
  if (!platform::FindDialogTemplate(IDD_BACKGROUND)) editorkit::RegisterBackgroundDialogResources();
  MapCommand(IDC_BG_BROWSE, BN_CLICKED, [this] { OnButton1002(); });
  MapCommand(IDC_BG_CHARLIST, LBN_SELCHANGE, [this] { OnSelchangeList1003(); });
  MapCommand(IDC_BG_FILENAME, EN_KILLFOCUS, [this] { OpenTypedFile(); });
  MapCommand(IDC_BG_FORMAT, CBN_CLOSEUP, [this] { OnCloseupCombo1000(); });
  // One pick in the list can send both notifications. After the first has been handled the
  // selection equals m_nFormat, and OnCloseupCombo1000 returns at once for the second.
  MapCommand(IDC_BG_FORMAT, CBN_SELENDOK, [this] { OnCloseupCombo1000(); });
  MapCommand(IDC_BG_POSITION, BN_CLICKED, [this] { OnPosition(); });
  // Default conversion of a foreign font. OpenBackgroundFile goes on to open the target only when
  // this returns 0.
  m_convert = [](const CString& source, const CString& target) {
    CZVXFormatConverter converter;
    return converter.BEImportBackgroundFont(source, target, 0);
  };
}

CBackgroundDlg::~CBackgroundDlg() { CloseBackgroundFont(0); }

void CBackgroundDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_BG_PREVIEW, m_wndPreview);
  DDX_Control(dx, IDC_BG_FORMAT, m_comboFormat);
  DDX_Control(dx, IDC_BG_CHARLIST, m_listChars);
  DDX_Text(dx, IDC_BG_FILENAME, m_strFileName);
}

BOOL CBackgroundDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Reset for each run, since OnOK and OnCancel set the flag and would otherwise leave
  // OpenTypedFile switched off when the same object is shown again.
  m_bEnding = false;
  // The position in the list is used directly as the format number, by SetCurSel(format) as well
  // as by OnCloseupCombo1000. The order QK, QI, SC, BE is therefore fixed, and the combo box must
  // not get a sorting style.
  if (m_comboFormat.m_hWnd && m_comboFormat.GetCount() == 0)
    for (const char* item : {"QK", "QI", "SC", "BE"}) m_comboFormat.AddString(item);
  LoadFormat(m_nFormat);
  return TRUE;
}

// Counts are stored in 16-bit words and read as unsigned: a stored -25536 means 40000 characters.
// Without a header the count is 0.
int CBackgroundDlg::CharacterCount(int format) const {
  if (format == kBgSC) return m_pSCHeader ? static_cast<std::uint16_t>(m_pSCHeader[58]) : 0;
  return m_pQKHeader ? static_cast<std::uint16_t>(m_pQKHeader->Word(QKFontHeader::kCharCount)) : 0;
}

// Body size in font units, used as the window extent of the preview. A missing header or a stored
// 0 gives 15000, so the mapping never gets an extent of zero.
int CBackgroundDlg::PreviewBody() const {
  int b = 0;
  if (m_nFormat == kBgSC) b = m_pSCHeader ? static_cast<std::uint16_t>(m_pSCHeader[60]) : 0;
  else if (m_pQKHeader) b = static_cast<std::uint16_t>(m_pQKHeader->Word(QKFontHeader::kBodySize));
  return b == 0 ? 15000 : b;
}

// Writes the members to the controls, so m_strFileName must hold the wanted name before this is
// called; otherwise the old name replaces what the user typed. Does nothing while the dialog has
// no window.
void CBackgroundDlg::Refresh() {
  if (!m_hWnd) return;
  UpdateData(FALSE);
  Invalidate(TRUE);
  PaintPreview();
}

void CBackgroundDlg::PaintPreview() {
  if (!m_wndPreview.m_hWnd) return;
  CRect r;
  m_wndPreview.GetClientRect(&r);
  if (CDC* dc = m_wndPreview.GetDC()) {
    // Without a font the frame is white: no character of a font closed before stays.
    if (IsFontOpen()) DrawPreview(dc, r);
    else dc->FillSolidRect(&r, RGB(255, 255, 255));
    m_wndPreview.ReleaseDC(dc);
  }
}

// Chooses the file to show for a format. A remembered file comes first. The path of the active
// font is used only if nothing is remembered and the format is the editor's own, where an editor
// for QK also accepts QI, but not the reverse. A format outside 0 to 3 is replaced by
// m_nOwnFormat.
int CBackgroundDlg::LoadFormat(int format) {
  if (format < 0 || format > 3) format = m_nOwnFormat;
  CString path;
  if (m_remembered) {
    const Remembered r = m_remembered(format);
    if (r.file) path = r.file;
  }
  const bool own = format == m_nOwnFormat || (m_nOwnFormat == kBgQK && format == kBgQI);
  if (own && path.IsEmpty() && m_activeFontPath) path = m_activeFontPath();
  if (m_comboFormat.m_hWnd) m_comboFormat.SetCurSel(format);
  m_nFormat = format;
  return OpenBackgroundFile(path);
}

// Returns 0 when a font was opened or the path was empty, 1 for an unrecognised file, and
// otherwise the error of the conversion or of OpenFontFile. The path is taken by value on purpose:
// CloseBackgroundFont(1) empties m_strFileName, and a reference to that member would be emptied
// with it.
int CBackgroundDlg::OpenBackgroundFile(CString path) {
  CZVXFormatConverter converter;
  const int r = converter.EvalFontFormat(path);
  if (r == kFormatUnknown) {
    if (!path.IsEmpty()) {
      std::string text = Text(IDS_CANT_TELL_FONT_FORMAT);
      const std::size_t at = text.find("%1");
      if (at != std::string::npos) text.replace(at, 2, path.str());
      AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
      // The rejected name is kept as the current one, although the font open before stays open.
      // OpenTypedFile then sees no change, so the same message does not come back when the field
      // loses the focus.
      m_strFileName = path;
      Refresh();
      return 1;
    }
    CloseBackgroundFont(1);
    // With no font open, the format shown in the list is the only one left to go by.
    if (m_comboFormat.m_hWnd && m_comboFormat.GetCurSel() >= 0) m_nFormat = m_comboFormat.GetCurSel();
    Refresh();
    return 0;
  }
  // Closing comes before the switch because it also empties m_strBackgroundPath, which the switch
  // sets, and because the reused temporary file may be the very font that is open and is about to
  // be overwritten.
  CloseBackgroundFont(1);
  int format = kBgBE;
  int result = 0;
  switch (r) {
    case kFormatBE: format = kBgBE; m_strBackgroundPath = path; break;
    case kFormatQK: format = kBgQK; m_strBackgroundPath = path; break;
    case kFormatQI: format = kBgQI; m_strBackgroundPath = path; break;
    case kFormatSC: format = kBgSC; m_strBackgroundPath = path; break;
    default: {
      // A foreign font becomes the temporary BE font (one path per editor, reused).
      if (m_pTempFontPath) {
        if (m_pTempFontPath->IsEmpty()) *m_pTempFontPath = DlgUtil::GetTempFilePath(".be");
        m_strBackgroundPath = *m_pTempFontPath;
      } else {
        m_strBackgroundPath = DlgUtil::GetTempFilePath(".be");
      }
      result = m_convert ? m_convert(path, m_strBackgroundPath) : 1;
      format = kBgBE;
      break;
    }
  }
  if (result == 0) result = OpenFontFile(m_strBackgroundPath, format);
  m_nFormat = format;
  if (m_comboFormat.m_hWnd) m_comboFormat.SetCurSel(format);
  // The field shows the path the user chose, even when m_strBackgroundPath names the converted
  // copy. It must be set before LoadCharacter, which stores this name as the remembered file; a
  // foreign font is thus remembered by its own path under the BE format.
  m_strFileName = path;
  if (result == 0) LoadCharacter(format, GetSelectedNumber(), 1);
  Refresh();
  return result;
}

int CBackgroundDlg::OpenFontFile(CString path, int format) {
  if (path.IsEmpty() || format < 0 || format > 3) return 0;
  // The length must stay below the field size to leave a byte for the terminating zero: a field of
  // 256 bytes takes at most 255 characters.
  if (path.GetLength() >= static_cast<int>(sizeof m_file.m_szFileName)) {
    AfxMessageBox("The path of the background font is longer than a font file can name: " + path.str(),
                  MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  std::snprintf(m_file.m_szFileName, sizeof m_file.m_szFileName, "%s", path.GetString());
  m_file.m_strFileName = path;
  m_file.m_nCommandCode = 4;
  m_file.m_nUnit = 18;
  // The open routines report through this field, so an error left from an earlier font has to be
  // removed first.
  m_file.m_nStatus = 0;
  m_file.AllocIOBuffer();
  FreeHandle(&m_hIndex);
  switch (format) {
    case kBgQK:
    case kBgQI:
      // The container kinds do not follow the format list: there SC comes before BE, while here BE
      // is 2 and SC is 3. The format number therefore cannot be passed on as it is.
      m_file.m_nContainerKind = format == kBgQK ? 0 : 1;
      Lodrix_OpenFont(&m_file, m_pQKHeader);
      if (m_file.m_nStatus == 0) Lodrix_GetRecIndex(&m_file, m_pQKHeader, &m_hIndex);
      break;
    case kBgSC:
      m_file.m_nContainerKind = 3;
      Gorsel_OpenFont(&m_file, m_pSCHeader);
      if (m_file.m_nStatus == 0) Gorsel_GetRecIndex(&m_file, m_pSCHeader, &m_hIndex);
      break;
    default:
      m_file.m_nContainerKind = 2;
      Kerbol_OpenFont(&m_file, m_pQKHeader);
      if (m_file.m_nStatus == 0) Kerbol_GetRecIndex(&m_file, m_pQKHeader, &m_hIndex);
      break;
  }
  std::memcpy(m_file.m_szCommand, "read ", 5);
  if (m_listChars.m_hWnd) m_listChars.ResetContent();
  // A font that cannot be read is reported and closed again: the dialog has no font.
  const int room = m_hIndex ? static_cast<int>(GlobalSize(m_hIndex) / 6) : 0;
  // An index record takes 6 bytes, so a block of 600 bytes has room for 100 characters. A header
  // that promises characters without any index counts as unreadable and gives -1, while a font
  // with a count of 0 is accepted. The status is copied before closing, so the message shows the
  // cause of the failure.
  if (const int status = m_file.m_nStatus; status != 0 || (CharacterCount(format) > 0 && room == 0)) {
    // Must be set before the close call, which picks the closing routine by m_nFormat; the caller
    // stores the new format only later.
    m_nFormat = format;
    CloseBackgroundFont(0);
    ClearHolders();
    char text[64];
    std::snprintf(text, sizeof text, " could not be read (status %d).", status);
    AfxMessageBox("The background font \"" + path.str() + "\"" + text, MB_OK | MB_ICONEXCLAMATION);
    return status != 0 ? status : -1;
  }
  // The smaller of the two limits is used: a wrong count in the header cannot lead past the index
  // block, and spare bytes in the block do not become list lines.
  const int count = std::min(CharacterCount(format), room);
  if (count > 0 && m_listChars.m_hWnd) {
    HandleClass lock(m_hIndex, 1);
    const auto* w = static_cast<const std::int16_t*>(lock.Lock());
    for (int i = 0; w && i < count; ++i) {
      char text[16];
      // Each record is three 16-bit words with the character number first, so the record at i = 2
      // starts at word 6.
      std::snprintf(text, sizeof text, "%d", static_cast<int>(w[3 * i]));
      m_listChars.AddString(text);
    }
    // Selecting a line from code sends no LBN_SELCHANGE, which is why OpenBackgroundFile loads the
    // first character itself.
    m_listChars.SetCurSel(0);
  }
  return 0;
}

// Reads one character into the buffer for its format. Both buffers are blanked first, so that
// after an early return or a format change no earlier character is left to be drawn. A negative
// number, as GetSelectedNumber returns for no selection, ends here with blank buffers. A nonzero
// remember also stores the file name and the number for this format.
void CBackgroundDlg::LoadCharacter(int format, int number, int remember) {
  if (m_pSCChar) std::memset(m_pSCChar->m_header, 0, sizeof m_pSCChar->m_header);
  if (m_pQKChar) {
    std::memset(m_pQKChar->m_header, 0, sizeof m_pQKChar->m_header);
    m_pQKChar->m_wAreaLenHigh = m_pQKChar->m_wAreaLenLow = 0;
  }
  if (number < 0 || !IsFontOpen() || m_file.m_nStatus != 0) return;
  switch (format) {
    case kBgQK:
    case kBgQI:
      if (m_pQKChar) Lodrix_GetCharKXY(&m_file, number, m_pQKChar);
      break;
    case kBgSC:
      if (m_pSCChar) Gorsel_GetChar(&m_file, number, m_pSCChar);
      break;
    case kBgBE:
      if (m_pQKChar) Kerbol_GetCharKXY(&m_file, number, m_pQKChar);
      break;
    default: return;
  }
  if (remember) {
    const Remembered r = m_remembered ? m_remembered(format) : Remembered{};
    if (r.file && r.size > 0) {
      // A name longer than the remembered field is not kept (it is never cut).
      if (static_cast<std::size_t>(m_strFileName.GetLength()) < r.size)
        std::snprintf(r.file, r.size, "%s", m_strFileName.GetString());
      if (r.number) *r.number = number;
    }
  }
}

int CBackgroundDlg::GetSelectedNumber() {
  if (!m_listChars.m_hWnd) return -1;
  const int line = m_listChars.GetCurSel();
  if (line < 0) return -1;
  CString text;
  m_listChars.GetText(line, text);
  return std::atoi(text.GetString());
}

// Closes the font with the routine that m_nFormat selects and frees the index and the I/O buffer.
// With clear set, the headers, the character and both paths are wiped too, even if no font was
// open. With 0 they stay, so the chosen character outlives the dialog.
void CBackgroundDlg::CloseBackgroundFont(int clear) {
  if (IsFontOpen()) {
    switch (m_nFormat) {
      case kBgQK:
      case kBgQI: Lodrix_CloseFont(&m_file); break;
      case kBgSC: Gorsel_CloseFont(&m_file); break;
      case kBgBE: Kerbol_CloseFont(&m_file); break;
      default: AfxMessageBox(Text(IDS_UNKNOWN_FONT_FORMAT), MB_OK); break;
    }
    FreeHandle(&m_hIndex);
    FreeHandle(&m_file.m_hIOBuffer);
    if (m_listChars.m_hWnd) m_listChars.ResetContent();
  }
  if (clear) {
    ClearHolders();
    m_strFileName.Empty();
    m_strBackgroundPath.Empty();
  }
}

void CBackgroundDlg::ClearHolders() {
  if (m_pSCChar) std::memset(m_pSCChar->m_header, 0, sizeof m_pSCChar->m_header);
  if (m_pQKChar) {
    std::memset(m_pQKChar->m_header, 0, sizeof m_pQKChar->m_header);
    m_pQKChar->m_wAreaLenHigh = m_pQKChar->m_wAreaLenLow = 0;
  }
  // The size is written out in bytes, since sizeof on the pointer or its element would not cover
  // the header.
  if (m_pSCHeader) std::memset(m_pSCHeader, 0, 158);
  if (m_pQKHeader) {
    std::memset(static_cast<void*>(m_pQKHeader), 0, sizeof *m_pQKHeader);
    m_pQKHeader->Word(QKFontHeader::kBodySize) = 15000;
  }
}

void CBackgroundDlg::OnButton1002() {
  if (m_hWnd) UpdateData(TRUE);
  CString patterns[kFilterCount], descriptions[kFilterCount];
  for (int i = 0; i < kFilterCount; ++i) patterns[i] = kFilters[i].patterns, descriptions[i] = kFilters[i].description;
  // The selector gets a copy, so whatever it does through the pointer leaves m_strFileName alone.
  CString dir = m_strFileName;
  // The 9 counts from zero and points at "All fonts" in kFilters; it has to be adjusted when
  // filters are inserted before that entry.
  CPathSelStandard selector(this, 0, &dir, 9, kFilterCount, patterns, descriptions, nullptr);
  const CString answer = selector.OpenGetPath();
  if (answer.IsEmpty()) return;
  OpenBackgroundFile(answer);
}

// Opens the typed name if it differs from the current one and returns TRUE if it tried, whatever
// the outcome. Typing an unreadable name and pressing Return shows the message and keeps the
// dialog; a second Return finds the name unchanged and ends it. m_bEnding stops the focus loss
// during closing from opening a font again.
BOOL CBackgroundDlg::OpenTypedFile() {
  if (m_bEnding || !m_hWnd || !GetDlgItem(IDC_BG_FILENAME)) return FALSE;
  CString typed;
  GetDlgItemText(IDC_BG_FILENAME, typed);
  if (typed == m_strFileName) return FALSE;
  OpenBackgroundFile(typed);
  return TRUE;
}

void CBackgroundDlg::OnSelchangeList1003() {
  LoadCharacter(m_nFormat, GetSelectedNumber(), 1);
  Refresh();
}

void CBackgroundDlg::OnCloseupCombo1000() {
  if (!m_comboFormat.m_hWnd) return;
  const int selection = m_comboFormat.GetCurSel();
  if (selection < 0 || selection == m_nFormat) return;
  if (IsFontOpen() &&
      AfxMessageBox(Text(IDS_DIFFERENT_BACKGROUND_FORMAT), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
    // The list already shows the new pick, so a refusal has to put the old format back.
    m_comboFormat.SetCurSel(m_nFormat);
    return;
  }
  LoadFormat(selection);
}

void CBackgroundDlg::OnPosition() {
  int* mode = m_nFormat == kBgSC ? m_pnModeSC : (m_nFormat == kBgBE ? m_pnModeBE : m_pnModeQK);
  if (!mode) return;
  CBackgroundPositionDlg position(this);
  // QK and QI share one mode. A mode of 10 or more is handed over as -1 here, while RunPosition
  // takes the 10 off, so that 12 becomes 2 there.
  position.m_nPosition = *mode >= 10 ? -1 : *mode;
  if (position.DoModal() == IDOK) *mode = position.m_nPosition;
}

// The preview draws through the DC of its own frame control, so the dialog's paint DC is not
// needed.
void CBackgroundDlg::OnPaint(CDC*) { PaintPreview(); }

void CBackgroundDlg::DrawPreview(CDC* dc, const CRect& r) {
  if (!dc || !IsFontOpen()) return;
  dc->FillSolidRect(&r, RGB(255, 255, 255));
  const int saved = dc->SaveDC();
  // Width 0 gives a line one pixel wide under any mapping; a width in font units would shrink with
  // the scale.
  CPen red(PS_SOLID, 0, RGB(255, 0, 0));
  CPen* old = dc->SelectObject(&red);
  const int body = PreviewBody();
  // The clip is the client rectangle in pixels, set before the font's mapping (in font
  // units it would be a corner of the frame).
  dc->IntersectClipRect(r.left, r.top, r.right, r.bottom);
  // The mode comes first, because extents are ignored in the fixed modes, and the window extent
  // must precede the viewport extent for the isotropic scaling to come out right. The negative
  // height makes y grow upwards, as in the font.
  dc->SetMapMode(MM_ISOTROPIC);
  dc->SetWindowExt(body, body);
  dc->SetViewportExt(r.Width(), -r.Height());
  dc->SetViewportOrg(5, r.Height());
  // An outline character stands on its base line: the bottom of the body (its descent
  // below the base line) is the frame's bottom, so that descenders are not cut off.
  if (m_nFormat != kBgSC && m_pQKHeader) {
    // Worked example: with a body of 15000 and a square frame of 150 pixels, one pixel is 100
    // units. A descent of 3000 maps to y = 150 - 30 = 120, and the origin moves there, leaving 30
    // pixels for descenders. Values outside 1 to body - 1 leave the base line at the bottom.
    const int descent = m_pQKHeader->Word(QKFontHeader::kDistance);
    if (descent > 0 && descent < body) {
      POINT base{0, descent};
      dc->LPtoDP(&base, 1);
      dc->SetViewportOrg(5, base.y);
    }
  }
  switch (m_nFormat) {
    case kBgQK:
    case kBgQI:
      if (m_pQKChar && m_pQKChar->m_hX) Feylon_DisplayCharacter(dc, m_pQKChar, kDisplayOutline, RGB(255, 0, 0));
      break;
    case kBgSC:
      if (m_pSCChar && m_pSCChar->HoldsCharacter())
        Dorvel_DisplayCharacter(dc, m_pSCChar, RGB(255, 0, 0), 0.0f, 0.0f, 1.0f, 1.0f, static_cast<float>(body), 0.0f,
                                static_cast<float>(body));
      break;
    case kBgBE:
      if (m_pQKChar && m_pQKChar->m_hX) Tamrix_DisplayCharacter(dc, m_pQKChar, 1, RGB(255, 0, 0));
      break;
    default: break;
  }
  // The pen must be out of the DC before it is destroyed at the end of this function.
  dc->SelectObject(old);
  dc->RestoreDC(saved);
}

void CBackgroundDlg::OnOK() {
  // Return in the file name field: the typed font is opened and shown first.
  if (OpenTypedFile()) return;
  // Set before closing, since destroying the window can take the focus from the name field and
  // call OpenTypedFile.
  m_bEnding = true;
  CloseBackgroundFont(0);
  CDialog::OnOK();
}

void CBackgroundDlg::OnCancel() {
  m_bEnding = true;
  CloseBackgroundFont(0);
  CDialog::OnCancel();
}

// ------------------------------------------------------------------ backgrounds

CBackgroundPositionDlg::CBackgroundPositionDlg(CWnd* parent) : CDialog(IDD_BACKGROUND_POSITION, parent) {
  if (!platform::FindDialogTemplate(IDD_BACKGROUND_POSITION)) editorkit::RegisterBackgroundDialogResources();
}

CShowBackgroundDlg::CShowBackgroundDlg(CWnd* parent) : CDialog(IDD_SHOW_BACKGROUND, parent) {
  if (!platform::FindDialogTemplate(IDD_SHOW_BACKGROUND)) editorkit::RegisterBackgroundDialogResources();
  MapCommand(IDC_BG_QK, BN_CLICKED, [this] { OnQKQIBackground(); });
  MapCommand(IDC_BG_BE, BN_CLICKED, [this] { OnBEBackground(); });
  MapCommand(IDC_BG_POSITION_QK, BN_CLICKED, [this] { OnPositionQK(); });
  MapCommand(IDC_BG_POSITION_SC, BN_CLICKED, [this] { OnPositionSC(); });
  MapCommand(IDC_BG_POSITION_BE, BN_CLICKED, [this] { OnPositionBE(); });
}

void CShowBackgroundDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, IDC_BG_BE, m_bShowBE);
  DDX_Check(dx, IDC_BG_QK, m_bShowQK);
  DDX_Check(dx, IDC_BG_SC, m_bShowSC);
  DDX_Check(dx, IDC_BG_BE_MARKS, m_bShowBEMarks);
  DDX_Check(dx, IDC_BG_QK_MARKS, m_bShowQKMarks);
}

BOOL CShowBackgroundDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto disable = [this](std::initializer_list<int> ids) {
    for (int id : ids)
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  };
  // Normally a position button is disabled along with its missing background;
  // m_bPositionsAlwaysEnabled keeps all three usable.
  const bool positions = !m_bPositionsAlwaysEnabled;
  if (!m_bHaveSC) disable({IDC_BG_SC});
  if (!m_bHaveQK) disable({IDC_BG_QK, IDC_BG_QK_MARKS});
  if (!m_bHaveBE) disable({IDC_BG_BE, IDC_BG_BE_MARKS});
  if (positions && !m_bHaveSC) disable({IDC_BG_POSITION_SC});
  if (positions && !m_bHaveQK) disable({IDC_BG_POSITION_QK});
  if (positions && !m_bHaveBE) disable({IDC_BG_POSITION_BE});
  if (!m_bHaveSC && !m_bHaveQK && !m_bHaveBE) {
    std::string text = AfxLoadString(IDS_DEFINE_BACKGROUND_FIRST);
    if (text.empty()) text = "Background character has not  been defined. Define the background char first.";
    AfxMessageBox(text, MB_OK);
    // Ending the dialog during initialisation closes it before it is shown, and the caller sees
    // the same result as for Cancel.
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // QK/QI and BE backgrounds exclude each other, while SC goes with either. If both were set on
  // entry, BE wins.
  if (IsDlgButtonChecked(IDC_BG_BE) && IsDlgButtonChecked(IDC_BG_QK)) CheckDlgButton(IDC_BG_QK, 0);
  return TRUE;
}

void CShowBackgroundDlg::OnQKQIBackground() {
  // The check box has already changed when the click arrives, so the one just switched on stays
  // and the other goes off. CheckDlgButton sends no click, so the two handlers do not call each
  // other.
  if (IsDlgButtonChecked(IDC_BG_BE) && IsDlgButtonChecked(IDC_BG_QK)) CheckDlgButton(IDC_BG_BE, 0);
}

void CShowBackgroundDlg::OnBEBackground() {
  if (IsDlgButtonChecked(IDC_BG_BE) && IsDlgButtonChecked(IDC_BG_QK)) CheckDlgButton(IDC_BG_QK, 0);
}

void CShowBackgroundDlg::RunPosition(int* mode) {
  if (!mode) return;
  CBackgroundPositionDlg position;
  position.m_nPosition = *mode >= 10 ? *mode - 10 : *mode;
  if (position.DoModal() == IDOK) *mode = position.m_nPosition;
}

