// The character header dialog.
#include "character_header_dlg.h"

#include "qk_char_data.h"

#include <cstdio>

namespace editorkit {

// Lets the user change the side bearings or the total width of a character and keeps total = width
// + LSB + RSB. ChangeCharacterHeader fills the fields from the glyph, runs the dialog and writes
// the m_nResult values back after OK. Leaving a field recalculates the others; m_nTotalWidth holds
// the last agreed total, against which a newly typed one is compared.
CCharacterHeaderDlg::CCharacterHeaderDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {
  MapCommand(IDC_HDR_LSB, EN_KILLFOCUS, [this] { OnKillfocusEdit1126(); });
  MapCommand(IDC_HDR_RSB, EN_KILLFOCUS, [this] { OnKillfocusEdit1128(); });
  MapCommand(IDC_HDR_TOTAL, EN_KILLFOCUS, [this] { OnKillfocusEdit1125(); });
}

void CCharacterHeaderDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_HDR_RSB, m_nRSB);
  DDX_Text(dx, IDC_HDR_LSB, m_nLSB);
  DDX_Text(dx, IDC_HDR_WIDTH, m_strWidth);
  DDX_Text(dx, IDC_HDR_XMAX, m_strXMax);
  DDX_Text(dx, IDC_HDR_XMIN, m_strXMin);
  DDX_Text(dx, IDC_HDR_YMAX, m_strYMax);
  DDX_Text(dx, IDC_HDR_YMIN, m_strYMin);
  DDX_Text(dx, IDC_HDR_TOTAL, m_nTotalWidth);
}

int CCharacterHeaderDlg::Field(int id) const {
  // A text that is not a number reads as 0.
  CString text;
  GetDlgItemText(id, text);
  int v = 0;
  if (std::sscanf(text.GetString(), "%d", &v) != 1) v = 0;
  return v;
}

void CCharacterHeaderDlg::BearingChanged() {
  if (m_bClosing || !m_hWnd) return;
  const int lsb = Field(IDC_HDR_LSB), rsb = Field(IDC_HDR_RSB), width = Field(IDC_HDR_WIDTH);
  m_nTotalWidth = width + rsb + lsb;
  // The TRUE asks for signed output, so a negative total survives the cast and appears with its
  // minus sign.
  SetDlgItemInt(IDC_HDR_TOTAL, static_cast<UINT>(m_nTotalWidth), TRUE);
  m_nLSB = lsb;
  m_nRSB = rsb;
}

void CCharacterHeaderDlg::OnKillfocusEdit1125() {
  if (m_bClosing || !m_hWnd) return;
  int lsb = Field(IDC_HDR_LSB), rsb = Field(IDC_HDR_RSB);
  const int width = Field(IDC_HDR_WIDTH), total = Field(IDC_HDR_TOTAL);
  // Only the difference from the last total is shared out. From 500 to 503 the change is 3 and
  // half is 1, so LSB grows by 2 and RSB by 1; for -3 they shrink by 2 and 1.
  const int change = total - m_nTotalWidth;
  const int half = change / 2;
  lsb += half;
  rsb += half;
  lsb += change - 2 * half;  // the odd unit goes to the left side
  m_nTotalWidth = width + rsb + lsb;
  m_nLSB = lsb;
  m_nRSB = rsb;
  SetDlgItemInt(IDC_HDR_TOTAL, static_cast<UINT>(m_nTotalWidth), TRUE);
  SetDlgItemInt(IDC_HDR_LSB, static_cast<UINT>(lsb), TRUE);
  SetDlgItemInt(IDC_HDR_RSB, static_cast<UINT>(rsb), TRUE);
}

void CCharacterHeaderDlg::OnOK() {
  int lsb = Field(IDC_HDR_LSB), rsb = Field(IDC_HDR_RSB);
  const int width = Field(IDC_HDR_WIDTH), total = Field(IDC_HDR_TOTAL);
  if (total != m_nTotalWidth) {
    // A new total typed and Enter pressed in its field: the odd unit goes to the right.
    lsb += (total - m_nTotalWidth) / 2;
    // RSB takes the remainder. With width 400, both bearings 50 and a total going from 500 to 503,
    // LSB becomes 51 and RSB 503 - 400 - 51 = 52.
    rsb = total - width - lsb;
    m_nTotalWidth = width + rsb + lsb;
  }
  if (lsb != m_nLSB || rsb != m_nRSB) m_nTotalWidth = width + rsb + lsb;
  m_nResultLSB = lsb;
  m_nResultRSB = rsb;
  m_nResultTotal = m_nTotalWidth;
  // From here on the focus handlers do nothing, so closing cannot recalculate the values just
  // stored.
  m_bClosing = 1;
  // The exchange shows the final total first, so the standard OK reads it back.
  SetDlgItemInt(IDC_HDR_TOTAL, static_cast<UINT>(m_nTotalWidth), TRUE);
  SetDlgItemInt(IDC_HDR_LSB, static_cast<UINT>(lsb), TRUE);
  SetDlgItemInt(IDC_HDR_RSB, static_cast<UINT>(rsb), TRUE);
  CDialog::OnOK();
  if (GetResult() != IDOK) m_bClosing = 0;  // refused by the exchange: the dialog runs on
}

bool ChangeCharacterHeader(CCharacterHeaderDlg& dlg, QKCharData& glyph, const std::function<void()>& saveUndo) {
  const std::int16_t* h = glyph.m_header;
  dlg.m_strXMin.Format("%d", h[12]);
  dlg.m_strYMin.Format("%d", h[14]);
  dlg.m_strXMax.Format("%d", h[13]);
  dlg.m_strYMax.Format("%d", h[15]);
  // Bearings are distances from the outline to the edges: XMin 120 with a left edge at 20 gives
  // LSB 100.
  dlg.m_nLSB = h[12] - glyph.m_lLeftEdge;
  dlg.m_nRSB = glyph.m_lRightEdge - h[13];
  dlg.m_strWidth.Format("%d", static_cast<std::uint16_t>(h[10]));
  dlg.m_nTotalWidth = static_cast<std::uint16_t>(h[8]);
  if (dlg.DoModal() != IDOK) return false;
  // Runs only after OK and before the first change, so the undo state holds the old glyph. The
  // function passed in must not be empty.
  saveUndo();
  // The outline stays where it is and the edges move: with XMin 120, a new LSB of 90 puts the left
  // edge at 30.
  glyph.m_lLeftEdge = glyph.m_header[12] - dlg.m_nResultLSB;
  glyph.m_lRightEdge = glyph.m_header[13] + dlg.m_nResultRSB;
  glyph.m_header[8] = static_cast<std::int16_t>(dlg.m_nResultTotal & 0xFFFF);
  return true;
}

}  // namespace editorkit
