/*
 * Lets the user pick a character of a source font and the way it is to be merged. The source is
 * either the open document, reached through its own file record, or another file opened through
 * m_fileAccess; GetFileAccess chooses by comparing paths. The font's character index fills the
 * list, and a selection there reads the character and draws the preview. Browsing swaps the source
 * and goes back to the previous one on failure. The dialog closes only what it opened itself.
 */
#include "merge_character_dlg.h"

#include <cstdio>
#include <cstring>

#include "em_square_map.h"
#include "font_document.h"
#include "heptal.h"
#include "record_file.h"

namespace editorkit {

// The order of the placements is the value of m_nMergeMode, from 0 for LSB / LSB to 6 for Numeric,
// so a new entry in the middle would renumber the modes after it.
std::vector<ControlTemplate> MergeAdjustmentControls(int top) {
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
  constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
  constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
  const struct {
    int id;
    const char* text;
  } placements[] = {{IDC_MC_LSB_LSB, "LSB / LSB"},       {IDC_MC_RSB_RSB, "RSB / RSB"},
                    {IDC_MC_LSB_RSB, "LSB / RSB"},       {IDC_MC_RSB_LSB, "RSB / LSB"},
                    {IDC_MC_CENTER_WIDTH, "Center Width"}, {IDC_MC_CENTER_TOTAL, "Center Total Width"},
                    {IDC_MC_NUMERIC, "Numeric :"}};
  std::vector<ControlTemplate> c = {{-1, "BUTTON", "Adjustement", kGroup, 7, top, 237, 119}};
  // Rows are 12 units apart, which puts the last at top + 84, level with the X and Y edits. It is
  // 50 wide instead of 80 so that it ends at 64, before the X label at 66.
  for (int i = 0; i < 7; ++i)
    c.push_back({placements[i].id, "BUTTON", placements[i].text, kRadio | (i == 0 ? WS_GROUP : 0), 14, top + 12 + 12 * i,
                 i == 6 ? 50 : 80, 10});
  // WS_GROUP on the X label ends the radio group begun by the first placement.
  const std::vector<ControlTemplate> rest = {
      {-1, "STATIC", "X", WS_VISIBLE | WS_GROUP, 66, top + 85, 8, 8},
      {IDC_MC_X, "EDIT", "", kEdit, 76, top + 83, 40, 12},
      {-1, "STATIC", "Y", WS_VISIBLE, 122, top + 85, 8, 8},
      {IDC_MC_Y, "EDIT", "", kEdit, 132, top + 83, 40, 12},
      {-1, "BUTTON", "Options ", kGroup, 120, top + 8, 118, 56},
      {-1, "STATIC", "y-Offset", WS_VISIBLE, 126, top + 22, 36, 8},
      {IDC_MC_YOFFSET, "EDIT", "", kEdit, 166, top + 20, 50, 12},
      {IDC_MC_KEEP_WIDTH, "BUTTON", "Keep CharacterWidth ", kButton | BS_AUTOCHECKBOX, 126, top + 42, 100, 10}};
  c.insert(c.end(), rest.begin(), rest.end());
  return c;
}

// Returns an empty string on success, else the text to show. The failure paths free the I/O
// buffer, since callers take a present buffer as the sign of an open font.
std::string OpenFontForReading(KorrinFileAccessParam& access, QKFontHeader& header, HGLOBAL* index,
                               const MergeFontSteps& steps, const char* recordKind, const std::string& name) {
  const std::string path = access.m_szFileName;
  // A null recordKind skips the check of the file's contents and goes straight to opening it.
  if (recordKind) {
    if (std::string why = record_file::diagnose_file(path.c_str(), recordKind); !why.empty()) {
      FreeHandle(&access.m_hIOBuffer);
      return path + " " + why + ". It cannot be read as a " + name + ".";
    }
  }
  access.m_nCommandCode = 4;
  if (!access.m_hIOBuffer) access.AllocIOBuffer();
  std::memset(&header, 0, sizeof header);
  steps.openExisting(&access, &header);
  if (access.m_nStatus != 0) {
    const int status = access.m_nStatus;
    FreeHandle(&access.m_hIOBuffer);
    return path + " cannot be opened as a " + name + " (status " + std::to_string(status) + ").";
  }
  // Five characters with the blank and without a terminating zero.
  std::memcpy(access.m_szCommand, "read ", 5);
  steps.index(&access, &header, index);
  return {};
}

CMergeCharacterDlg::CMergeCharacterDlg(UINT templateId, const MergeFontSteps& steps, CWnd* parent)
    : CDialog(templateId, parent), m_steps(steps) {
  m_fileAccess.m_nUnit = kMergeSourceUnit;
  m_fileAccess.m_nCommandCode = 4;
  MapCommand(IDC_MC_BROWSE, BN_CLICKED, [this] { OnButton1035(); });
  MapCommand(IDC_MC_LIST, LBN_SELCHANGE, [this] { OnSelchangeList1039(); });
}

// The index handle tells whether there is still something to release; OnDestroy releases it when
// the window goes.
CMergeCharacterDlg::~CMergeCharacterDlg() {
  // A dialog object destroyed without its window (never run) leaves nothing open.
  if (m_hCharIndex) {
    CloseOwnFont();
    FreeHandle(&m_hCharIndex);
  }
}

void CMergeCharacterDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_MC_LIST, m_listChars);
  DDX_Control(dx, IDC_MC_PREVIEW, m_previewWnd);
  DDX_Text(dx, IDC_MC_X, m_fX);
  DDX_Text(dx, IDC_MC_Y, m_fY);
  // The exchange also reads the file field back into m_strSourceFile, the value that decides which
  // font counts as the source.
  DDX_Text(dx, IDC_MC_FILE, m_strSourceFile);
  DDX_Text(dx, IDC_MC_NUMBER, m_nSourceChar);
  DDX_Text(dx, IDC_MC_YOFFSET, m_fYOffset);
  DDX_Check(dx, IDC_MC_KEEP_WIDTH, m_bKeepWidth);
  DDX_Radio(dx, IDC_MC_LSB_LSB, m_nMergeMode);
}

// An exact text comparison: the same file under another spelling of its path is treated as a
// different font.
BOOL CMergeCharacterDlg::SourceIsOpenFont() const {
  const CFontDocument* doc = CurrentFont();
  return doc && m_strSourceFile.str() == doc->GetPathName().str() ? TRUE : FALSE;
}

// The open font must go through the document's own record, so that it is not opened a second time.
KorrinFileAccessParam* CMergeCharacterDlg::GetFileAccess() {
  if (SourceIsOpenFont()) return &CurrentFont()->m_file;
  return &m_fileAccess;
}

void CMergeCharacterDlg::CloseOwnFont() {
  if (m_fileAccess.m_hIOBuffer) m_steps.close(&m_fileAccess);
}

// Goes from the list line to a position in the index, kept as item data, and from there to the
// character number; -1 stands for no valid line. An index entry is three 16-bit words with the
// number first, so position 4 is read from word 12.
int CMergeCharacterDlg::NumberOfLine(int line) const {
  if (!m_hCharIndex || line < 0 || line >= m_listChars.GetCount()) return -1;
  const int position = static_cast<int>(m_listChars.GetItemData(line));
  // Taken as unsigned, so a count above 32767 does not turn negative.
  const int count = static_cast<std::uint16_t>(m_fontHeader.Word(QKFontHeader::kCharCount));
  // The block's size limits the position as well, in case the header's count is larger than the
  // index.
  const SIZE_T room = GlobalSize(m_hCharIndex) / 6;
  if (position < 0 || position >= count || static_cast<SIZE_T>(position) >= room) return -1;
  HandleClass lock(m_hCharIndex, 1);
  const auto* words = static_cast<const std::uint16_t*>(lock.Lock());
  return words[3 * position];
}

void CMergeCharacterDlg::FillList() {
  m_listChars.ResetContent();
  if (m_hCharIndex) {
    const int count = static_cast<std::uint16_t>(m_fontHeader.Word(QKFontHeader::kCharCount));
    const SIZE_T room = GlobalSize(m_hCharIndex) / 6;
    HandleClass lock(m_hCharIndex, 1);
    const auto* words = static_cast<const std::uint16_t*>(lock.Lock());
    char text[16];
    for (int i = 0; i < count && static_cast<SIZE_T>(i) < room; ++i) {
      std::snprintf(text, sizeof text, "%d", words[3 * i]);
      const int line = m_listChars.AddString(text);
      // The position goes with the line, so the lookup does not depend on the order in which the
      // list box keeps its lines.
      if (line >= 0) m_listChars.SetItemData(line, static_cast<DWORD_PTR>(i));
    }
  }
  m_listChars.SetCurSel(0);
}

// The source name is changed before the font is opened and stays changed on failure; the caller
// has to put the old one back.
bool CMergeCharacterDlg::TakeTypeface(const std::string& path) {
  CFontDocument* doc = CurrentFont();
  m_strSourceFile = path.c_str();
  if (doc && path == doc->GetPathName().str()) {
    // The open font: its own record and header, never a second open.
    m_fontHeader = doc->m_header;
    m_steps.index(&doc->m_file, &m_fontHeader, &m_hCharIndex);
    return true;
  }
  m_fileAccess.m_nContainerKind = ContainerKindOf(path);
  // A path as long as the buffer is refused too, because the terminating zero needs one byte.
  if (path.size() >= sizeof m_fileAccess.m_szFileName) {
    AfxMessageBox("The path " + path + " is too long for a font file name.", MB_OK | MB_ICONSTOP);
    return false;
  }
  std::snprintf(m_fileAccess.m_szFileName, sizeof m_fileAccess.m_szFileName, "%s", path.c_str());
  m_fileAccess.m_strFileName = path.c_str();
  m_fileAccess.AllocIOBuffer();
  const std::string problem = OpenSourceFont(m_fileAccess, m_fontHeader, &m_hCharIndex);
  if (!problem.empty()) {
    AfxMessageBox(problem, MB_OK | MB_ICONSTOP);
    return false;
  }
  return true;
}

BOOL CMergeCharacterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CFontDocument* doc = CurrentFont()) {
    // The name has to be set before GetFileAccess is called, which then finds the document's
    // record by it.
    m_strSourceFile = doc->GetPathName();
    m_fontHeader = doc->m_header;
    m_steps.index(GetFileAccess(), &m_fontHeader, &m_hCharIndex);
  }
  std::memcpy(m_fileAccess.m_szCommand, "read ", 5);
  FillList();
  OnSelchangeList1039();
  return TRUE;
}

// Without a valid line the fields are refreshed and the character read before is kept.
void CMergeCharacterDlg::OnSelchangeList1039() {
  const int number = NumberOfLine(m_listChars.GetCurSel());
  if (number < 0) {
    UpdateData(FALSE);
    return;
  }
  m_nSourceChar = number;
  UpdateData(FALSE);
  KorrinFileAccessParam* access = GetFileAccess();
  // A record without an I/O buffer has no open font behind it, so nothing is read.
  if (access->m_hIOBuffer) m_steps.read(access, m_nSourceChar, &m_sourceChar);
  DrawPreview();
}

void CMergeCharacterDlg::DrawPreview() {
  if (!m_previewWnd.m_hWnd) return;
  CRect r;
  m_previewWnd.GetClientRect(&r);
  CDC* dc = m_previewWnd.GetDC();
  if (!dc) return;
  dc->FillSolidRect(&r, RGB(255, 255, 255));
  if (m_sourceChar.m_hX) {
    // The em square of the font fills the preview, y upwards from its bottom-left
    // corner.
    int body = static_cast<std::uint16_t>(m_fontHeader.Word(QKFontHeader::kBodySize));
    // A header without a body size would give the mapping an extent of zero.
    if (body == 0) body = 15000;
    // Saving the state lets one RestoreDC undo both the clipping and the em square mapping, so
    // neither stays on the preview's device context.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(r.left, r.top, r.right, r.bottom);
    MapEmSquare(dc, r, body);
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    CPen* old = dc->SelectObject(&red);
    DrawSourceCharacter(dc);
    // The pen is a local object and has to leave the device context before it is destroyed.
    dc->SelectObject(old);
    dc->RestoreDC(saved);
  }
  m_previewWnd.ReleaseDC(dc);
}

void CMergeCharacterDlg::OnPaint() { DrawPreview(); }

void CMergeCharacterDlg::OnButton1035() {
  // Brings typed values into the members first; the later UpdateData(FALSE) would otherwise
  // overwrite them with old ones.
  if (!UpdateData(TRUE)) return;
  const FontFileChoice choice = AskSourceFile();
  std::string path;
  if (!choice.GetPath(path)) return;
  const std::string previous = m_strSourceFile.str();
  // Asked before TakeTypeface changes the name on which the answer rests.
  const bool previousWasOpenFont = SourceIsOpenFont() != FALSE;
  if (!previousWasOpenFont) CloseOwnFont();
  FreeHandle(&m_hCharIndex);
  if (!TakeTypeface(path)) {
    // The font shown before stays the source.
    FreeHandle(&m_hCharIndex);
    m_strSourceFile = previous.c_str();
    // The previous font was already closed above, so it is opened and indexed anew.
    if (!previous.empty()) TakeTypeface(previous);
  }
  std::memcpy(m_fileAccess.m_szCommand, "read ", 5);
  FillList();
  UpdateData(FALSE);
  // Drops the old font's character, which would otherwise stay in the preview if the new list is
  // empty.
  m_sourceChar.FreeArrays();
  OnSelchangeList1039();
}

void CMergeCharacterDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_listChars.GetCount() > 0) {
    CString selected;
    m_listChars.GetText(m_listChars.GetCurSel(), selected);
    char typed[16];
    std::snprintf(typed, sizeof typed, "%d", m_nSourceChar);
    if (selected.str() != typed) {
      // The typed number itself when the list has it, else the first that begins so.
      int line = m_listChars.FindStringExact(-1, typed);
      if (line < 0) line = m_listChars.FindString(-1, typed);
      if (line < 0) {
        AfxMessageBox(NumberNotFoundText(), MB_OK);
        return;
      }
      m_listChars.SetCurSel(line);
      OnSelchangeList1039();
    }
  }
  EndDialog(IDOK);
}

void CMergeCharacterDlg::OnDestroy() {
  if (m_hCharIndex) {
    // The document's font stays open; just a font opened by this dialog is closed.
    if (!SourceIsOpenFont()) CloseOwnFont();
    FreeHandle(&m_hCharIndex);
  }
  CDialog::OnDestroy();
}

}  // namespace editorkit
