// The proof text dialog: the text typed or read from a file, turned into the proof entry
// list, either as character numbers or as ordinary characters numbered through the
// standard layout table; and the list of proof fonts.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "afx_filedlg.h"
#include "afx_frame.h"
#include "cha_list.h"
#include "editor_model.h"
#include "printing_dialogs.h"

IMPLEMENT_DYNAMIC(CProofFontList, CListBox)


// ------------------------------------------------------------------ conversions

bool editorkit::ProofNumbersFromText(const char* text, int length, std::int32_t* entries, int room, int& count) {
  char digits[kMaxNumberDigits + 1];
  int collected = 0;
  auto append = [&](std::int32_t v) {
    if (entries && count < room) entries[count++] = v;
  };
  auto endNumber = [&] {
    if (collected == 0) return;
    digits[collected] = '\0';
    append(static_cast<std::int32_t>(std::strtoul(digits, nullptr, 10)));
    collected = 0;
  };
  // The text and its terminating NUL.
  for (int i = 0; i <= length; ++i) {
    const char c = i < length ? text[i] : '\0';
    if (c >= '0' && c <= '9') {
      if (collected == kMaxNumberDigits) return false;  // a number has at most five digits
      digits[collected++] = c;
    } else if (c == ' ' || c == ',' || c == '\r' || c == '\0') {
      endNumber();
      if (c == '\0') return true;
    } else if (c == '\n') {
      // A line feed ends the number before it, then breaks the line.
      endNumber();
      append(-1);
    } else {
      return false;
    }
  }
  return true;
}

editorkit::ProofCharMap editorkit::MakeProofCharMap(const CHALIST& table) {
  ProofCharMap map;
  map.korrin.fill(-1);
  const int key = chalist_find_key(table, "ANNumLat1");
  const int result = chalist_find_key(table, "KorrinNum");
  map.hasKey = key != -1;
  map.hasResult = result != -1;
  if (!map.hasKey || !map.hasResult) return map;
  for (int c = 0; c < 256; ++c) {
    const std::int32_t k = c;
    std::int16_t found = 0;
    std::int32_t value = 0;
    chalist_lookup(table, key, result, &k, &found, &value, 1);
    if (found == 1) map.korrin[static_cast<size_t>(c)] = value;
  }
  return map;
}

void editorkit::ProofEntriesFromProperText(const char* text, int length, const ProofCharMap& map, std::int32_t* entries,
                                         int room, int& count) {
  const int n = std::min(length, kProofTextBuffer - 1);
  for (int j = 0; j < n && count < room; ++j) {
    const unsigned char c = static_cast<unsigned char>(text[j]);
    if (c == '\n') {
      entries[count++] = -1;
    } else if (c != '\r') {
      const std::int32_t k = map.korrin[c];
      if (k >= 0) entries[count++] = k;
    }
  }
}

// ------------------------------------------------------------------ dialog

CTextDlg::CTextDlg(CWnd* parent) : CDialog(IDD_PROOF_TEXT, parent) {
  MapCommand(IDC_PT_PROPER_TEXT, BN_CLICKED, [this] { OnProperText(); });
  MapCommand(IDC_PT_KORRIN_NUMBERS, BN_CLICKED, [this] { OnKorrinNumbers(); });
  MapCommand(IDC_PT_TEXT_FILE, BN_CLICKED, [this] { OnTextFile(); });
  MapCommand(IDC_PT_EDIT_TEXT, BN_CLICKED, [this] { OnEditText(); });
  MapCommand(IDC_PT_SELECT_FILE, BN_CLICKED, [this] { OnSelectFile(); });
  MapCommand(IDC_PT_ADD_FONT, BN_CLICKED, [this] { OnAddFont(); });
  MapCommand(IDC_PT_REMOVE_FONT, BN_CLICKED, [this] { OnRemoveFont(); });
}

void CTextDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_PT_FONTS, m_listFonts);
  DDX_Radio(dx, IDC_PT_PROPER_TEXT, m_nTextMode);
  DDX_Text(dx, IDC_PT_TEXT, m_strText);
  DDX_Text(dx, IDC_PT_FILE_PATH, m_strFilePath);
  DDX_Radio(dx, IDC_PT_TEXT_FILE, m_nTextSource);
  DDX_Check(dx, IDC_PT_LINE_MODE, m_bLineMode);
}

BOOL CTextDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pProofFonts)
    for (int i = 0; i < m_pProofFonts->GetSize(); ++i) m_listFonts.AddString(m_pProofFonts->GetAt(i));
  UpdateControls();
  return TRUE;
}

void CTextDlg::UpdateControls() {
  UpdateData(TRUE);
  auto enable = [this](int id, bool on) {
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(on ? TRUE : FALSE);
  };
  for (int id : {IDC_PT_TEXT_FILE, IDC_PT_EDIT_TEXT, IDC_PT_REMOVE_FONT, IDC_PT_FONTS, IDC_PT_PROPER_TEXT,
                 IDC_PT_KORRIN_NUMBERS, IDC_PT_LINE_MODE})
    enable(id, true);
  enable(IDC_PT_ADD_FONT, m_listFonts.GetCount() < editorkit::kMaxProofFonts);
  const bool fromFile = m_nTextSource == 0;
  const bool edited = m_nTextSource == 1;
  enable(IDC_PT_FILE_PATH, fromFile);
  enable(IDC_PT_SELECT_FILE, fromFile);
  enable(IDC_PT_TEXT, edited);
}

CString* CTextDlg::SelectTextFile() {
  CFileDialog dlg(TRUE, "txt", nullptr, OFN_HIDEREADONLY, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", nullptr);
  if (dlg.DoModal() != IDOK) return nullptr;
  return new CString(dlg.GetPathName());
}

CStringArray* CTextDlg::SelectFontFile() {
  CFileDialog dlg(TRUE, editorkit::ProofFontFileExtension().c_str(), nullptr, OFN_HIDEREADONLY,
                  editorkit::ProofFontFileFilter().c_str(), nullptr);
  if (dlg.DoModal() != IDOK) return nullptr;
  auto* fonts = new CStringArray;
  fonts->Add(dlg.GetPathName());
  return fonts;
}

void CTextDlg::OnSelectFile() {
  std::unique_ptr<CString> path(SelectTextFile());
  if (!path) return;
  UpdateData(TRUE);
  SetFilePath(*path);
  UpdateData(FALSE);
}

void CTextDlg::AddFontsToList(const CStringArray& fonts) {
  for (int i = 0; i < fonts.GetSize(); ++i) m_listFonts.AddString(fonts.GetAt(i));
}

void CTextDlg::OnAddFont() {
  std::unique_ptr<CStringArray> fonts(SelectFontFile());
  if (!fonts) return;
  UpdateData(TRUE);
  // The button is disabled at five fonts; a list at its limit takes no more.
  if (m_listFonts.GetCount() < editorkit::kMaxProofFonts) AddFontsToList(*fonts);
  UpdateData(FALSE);
  UpdateControls();
}

void CTextDlg::RemoveSelectedFonts() {
  for (;;) {
    int first = -1;
    if (m_listFonts.GetSelItems(1, &first) < 1 || first < 0) break;
    m_listFonts.DeleteString(static_cast<UINT>(first));
  }
}

void CTextDlg::OnRemoveFont() {
  RemoveSelectedFonts();
  UpdateControls();
}

int CTextDlg::OnVKeyToItem(UINT key, CListBox* list, UINT index) {
  (void)list;
  (void)index;
  if (key == VK_DELETE || key == VK_BACK) OnRemoveFont();
  return -1;
}

BOOL CTextDlg::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && m_listFonts.m_hWnd && msg->hwnd == m_listFonts.m_hWnd &&
      (msg->wParam == VK_DELETE || msg->wParam == VK_BACK)) {
    OnVKeyToItem(static_cast<UINT>(msg->wParam), &m_listFonts, static_cast<UINT>(std::max(0, m_listFonts.GetCurSel())));
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void CTextDlg::StoreProofFonts() {
  auto* fonts = new CStringArray;
  const int n = m_listFonts.GetCount();
  fonts->SetSize(std::max(0, n));
  for (int i = 0; i < n; ++i) {
    CString text;
    m_listFonts.GetText(i, text);
    fonts->SetAt(i, text);
  }
  m_pProofFonts = fonts;
}

void CTextDlg::Append(std::int32_t entry) {
  if (m_pEntries && m_nEntryCount < editorkit::kProofEntryRoom) m_pEntries[m_nEntryCount++] = entry;
}

BOOL CTextDlg::ConvertText() {
  if (!UpdateData(TRUE)) return FALSE;
  m_nEntryCount = 0;
  std::vector<char> buffer(editorkit::kProofTextBuffer, '\0');
  int length = 0;
  if (m_nTextSource == 0) {
    std::FILE* f = std::fopen(m_strFilePath, "rb");
    if (!f) {
      AfxMessageBox(editorkit::PrintingDialogText(IDS_FILE_DOES_NOT_EXIST) + " \"" + m_strFilePath.str() + "\"", MB_OK);
      return FALSE;
    }
    // At most 31,999 bytes, up to the first NUL.
    int c = 0;
    while (length < editorkit::kProofTextBuffer - 1 && (c = std::fgetc(f)) != EOF && c != 0)
      buffer[static_cast<size_t>(length++)] = static_cast<char>(c);
    std::fclose(f);
  } else {
    length = std::min(m_strText.GetLength(), editorkit::kProofTextBuffer - 1);
    std::memcpy(buffer.data(), m_strText.GetString(), static_cast<size_t>(length));
  }
  if (length == 0) {
    AfxMessageBox(editorkit::PrintingDialogText(IDS_NO_PROOF_TEXT), MB_OK);
    return FALSE;
  }
  if (!m_pEntries) return FALSE;
  if (m_nTextMode == 1) {
    if (!editorkit::ProofNumbersFromText(buffer.data(), length, m_pEntries, editorkit::kProofEntryRoom, m_nEntryCount)) {
      AfxMessageBox(editorkit::PrintingDialogText(IDS_ILLEGAL_TEXT_INPUT), MB_OK);
      return FALSE;
    }
    return TRUE;
  }
  const std::string cha = platform::DataFolder() + editorkit::StandardLayoutFile();
  CHALIST table;
  chalist_init(&table);
  const int status = chalist_read(cha.c_str(), &table);
  if (status == 1) {
    chalist_free(&table);
    AfxMessageBox("Character mapping file " + cha + " can not be found ", MB_OK);
    return FALSE;
  }
  // A table that opened but could not be read counts as an empty table.
  if (status != 0) {
    chalist_free(&table);
    chalist_init(&table);
  }
  const editorkit::ProofCharMap map = editorkit::MakeProofCharMap(table);
  chalist_free(&table);
  if (!map.hasKey) {
    AfxMessageBox("Cannot find column QDNumLat1/ANNumLat1 in character mapping file " + cha + " ", MB_OK);
  }
  if (!map.hasResult) {
    AfxMessageBox("Cannot find column KorrinNum in character mapping file " + cha + " ", MB_OK);
  }
  editorkit::ProofEntriesFromProperText(buffer.data(), length, map, m_pEntries, editorkit::kProofEntryRoom, m_nEntryCount);
  return TRUE;
}

void CTextDlg::OnOK() {
  if (!ConvertText()) return;
  StoreProofFonts();
  EndDialog(IDOK);
}
