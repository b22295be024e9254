// The character chooser of the main frame: the font's character numbers in index
// order, a number typed or picked, the character drawn as a red outline.
#include "select_character_dlg.h"

#include <cstdint>
#include <cstdio>

#include "afx_gdi.h"
#include "editor_model.h"
#include "em_square_map.h"
#include "heptal.h"
#include "string_table.h"

IMPLEMENT_DYNAMIC(CSelectCharacterDlg, CModelessFrameDlg)

CSelectCharacterDlg::CSelectCharacterDlg(UINT templateId, UINT notFoundString)
    : CModelessFrameDlg(templateId), m_nNotFoundString(notFoundString) {
  MapCommand(IDC_SELECT_LIST, LBN_SELCHANGE, [this] { OnSelchangeList1000(); });
  MapCommand(IDC_SELECT_NUMBER, EN_CHANGE, [this] { OnChangeEdit1030(); });
}

void CSelectCharacterDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_SELECT_PREVIEW, m_wndPreview);
  DDX_Control(dx, IDC_SELECT_LIST, m_listChars);
  DDX_Text(dx, IDC_SELECT_NUMBER, m_nCharNumber);
  DDV_MinMaxInt(dx, m_nCharNumber, 1, 65000);
}

BOOL CSelectCharacterDlg::OnInitDialog() {
  m_bFilling = true;  // the first exchange is the dialog's own write
  CModelessFrameDlg::OnInitDialog();
  m_bFilling = false;
  CenterWindow();
  return TRUE;
}

int CSelectCharacterDlg::NumberAt(int line) const {
  if (!m_phCharIndex || !*m_phCharIndex || line < 0) return -1;
  const int count = static_cast<std::uint16_t>(m_header.Word(QKFontHeader::kCharCount));
  const SIZE_T room = GlobalSize(*m_phCharIndex) / 6;
  if (line >= count || static_cast<SIZE_T>(line) >= room) return -1;
  HandleClass lock(*m_phCharIndex, 1);
  const auto* words = static_cast<const std::uint16_t*>(lock.Lock());
  return words[3 * line];
}

void CSelectCharacterDlg::FillCharacterList(HGLOBAL* indexHandle, QKFontHeader header,
                                            KorrinFileAccessParam* fileAccess, editorkit::FontHost* view) {
  m_pView = view;
  m_phCharIndex = indexHandle;
  m_pFileAccess = fileAccess;
  m_header = header;
  if (!m_listChars.m_hWnd) return;
  m_bFilling = true;
  m_listChars.SetRedraw(FALSE);
  m_listChars.ResetContent();
  const int count = static_cast<std::uint16_t>(header.Word(QKFontHeader::kCharCount));
  if (indexHandle && *indexHandle) {
    const SIZE_T room = GlobalSize(*indexHandle) / 6;
    HandleClass lock(*indexHandle, 1);
    const auto* words = static_cast<const std::uint16_t*>(lock.Lock());
    char text[16];
    for (int i = 0; i < count && static_cast<SIZE_T>(i) < room; ++i) {
      std::snprintf(text, sizeof text, "%d", words[3 * i]);
      m_listChars.AddString(text);
    }
  }
  m_listChars.SetRedraw(TRUE);
  m_bFilling = false;
  m_listChars.SetCurSel(0);
  // A font without characters has nothing to open.
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(m_listChars.GetCount() > 0);
  if (m_listChars.GetCount() == 0) return;
  ShowLine(0, true);
  Invalidate(TRUE);
}

void CSelectCharacterDlg::ShowLine(int line, bool writeEdit) {
  const int number = NumberAt(line);
  if (number < 0) return;
  m_nCharNumber = number;
  if (writeEdit) {
    m_bFilling = true;
    CDataExchange dx(this, FALSE);
    DDX_Text(&dx, IDC_SELECT_NUMBER, m_nCharNumber);
    m_bFilling = false;
  }
  const editorkit::FontModel* model = editorkit::CurrentModel();
  if (model && m_pFileAccess && m_pFileAccess->m_hIOBuffer) model->ReadCharacter(m_pFileAccess, number, &m_previewChar);
  DrawPreview();
}

void CSelectCharacterDlg::OnSelchangeList1000() {
  const int line = m_listChars.GetCurSel();
  if (line >= 0) ShowLine(line, true);
}

void CSelectCharacterDlg::OnChangeEdit1030() {
  if (m_bFilling || !m_hWnd || !m_listChars.m_hWnd) return;
  {
    CDataExchange dx(this, TRUE);
    try {
      DDX_Text(&dx, IDC_SELECT_NUMBER, m_nCharNumber);
      DDV_MinMaxInt(&dx, m_nCharNumber, 1, 65000);
    } catch (const CUserException&) {
      return;
    }
  }
  char text[16];
  std::snprintf(text, sizeof text, "%d", m_nCharNumber);
  // The number itself when the font has it, else the first number that begins so.
  int line = m_listChars.FindStringExact(-1, text);
  if (line < 0) line = m_listChars.FindString(-1, text);
  m_listChars.SetCurSel(line);
  if (line >= 0) ShowLine(line, false);
}

void CSelectCharacterDlg::DrawPreview() {
  const editorkit::FontModel* model = editorkit::CurrentModel();
  if (!model || !m_wndPreview.m_hWnd || !m_previewChar.m_hX) return;
  CRect r;
  m_wndPreview.GetClientRect(&r);
  CDC* dc = m_wndPreview.GetDC();
  if (!dc) return;
  dc->FillSolidRect(&r, RGB(255, 255, 255));
  int body = static_cast<std::uint16_t>(m_header.Word(QKFontHeader::kBodySize));
  if (m_pView && m_pView->FontBodySize() > 0) body = m_pView->FontBodySize();
  if (body == 0) body = 15000;
  const int saved = dc->SaveDC();
  editorkit::MapEmSquare(dc, r, body);
  CPen red(PS_SOLID, 0, RGB(255, 0, 0));
  CPen* old = dc->SelectObject(&red);
  model->DrawCharacterOutline(dc, &m_previewChar, RGB(255, 0, 0));
  dc->SelectObject(old);
  dc->RestoreDC(saved);
  m_wndPreview.ReleaseDC(dc);
}

void CSelectCharacterDlg::OnOK() {
  const int line = m_listChars.GetCurSel();
  const bool found =
      line >= 0 && m_pView && m_pView->HasFontWindow() && line < m_pView->CellCount() && NumberAt(line) >= 0;
  if (!found) {
    const editorkit::FontModel* model = editorkit::CurrentModel();
    AfxMessageBox(model ? model->MessageText(m_nNotFoundString) : AfxLoadString(m_nNotFoundString), MB_OK);
    if (m_bStayWhenNotFound) return;
  }
  if (UpdateData(TRUE)) ShowWindow(SW_HIDE);
  // The cell of that index position (after the chooser is out of the way: a program may
  // open the character's editor from it).
  if (found) m_pView->ChooseCell(line);
}

void CSelectCharacterDlg::ForgetFont(editorkit::FontHost* view) {
  if (view && view != m_pView) return;
  m_pView = nullptr;
  m_phCharIndex = nullptr;
  m_pFileAccess = nullptr;
  m_header = QKFontHeader{};
  m_nCharNumber = 0;
  m_previewChar.FreeArrays();
  if (!m_hWnd) return;
  if (m_listChars.m_hWnd) m_listChars.ResetContent();
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  ShowWindow(SW_HIDE);
}

DialogTemplate editorkit::SelectCharacterTemplate(UINT templateId, const char* numberLabel) {
  return {templateId, "Select Character", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 200, 150,
          {{0, "STATIC", numberLabel, WS_VISIBLE, 7, 9, 40, 8},
           {IDC_SELECT_NUMBER, "EDIT", "", WS_VISIBLE | WS_BORDER | WS_TABSTOP, 50, 7, 50, 12},
           {IDC_SELECT_LIST, "LISTBOX", "", WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 7, 24, 93, 100},
           {IDC_SELECT_PREVIEW, "STATIC", "", WS_VISIBLE | SS_BLACKFRAME, 108, 24, 85, 100},
           {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 86, 130, 50, 14},
           {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP, 143, 130, 50, 14}}};
}
