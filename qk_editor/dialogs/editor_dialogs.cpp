/*
 * Covers the choice of visible backgrounds, the labelling of a point, the question about saving a
 * changed character, and the texts of the measurement read-out. The two dialog classes tie button
 * clicks to handlers in their constructors and leave the outcome in members or in the mode a
 * pointer leads to. The two velmora functions need neither dialog: one passes its question on to
 * editorkit, the other turns two measured points into strings and keeps no state.
 */
#include "editor_dialogs.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "afx_frame.h"
#include "heptal.h"
#include "string_table.h"

namespace {
// A result longer than 63 characters is cut by snprintf, not written past the buffer.
std::string Format(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}
std::string Int(int v) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", v);
  return text;
}
}  // namespace


// ------------------------------------------------------------------ backgrounds

CShowBackgroundDlg::CShowBackgroundDlg(CWnd* parent) : CDialog(IDD_SHOW_BACKGROUND, parent) {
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
  // The base call comes first because its data exchange puts the show flags into the check boxes,
  // which the test at the end reads back.
  CDialog::OnInitDialog();
  auto disable = [this](std::initializer_list<int> ids) {
    for (int id : ids)
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  };
  if (!m_bHaveSC) disable({IDC_BG_SC, IDC_BG_POSITION_SC});
  if (!m_bHaveQK) disable({IDC_BG_QK, IDC_BG_QK_MARKS, IDC_BG_POSITION_QK});
  if (!m_bHaveBE) disable({IDC_BG_BE, IDC_BG_BE_MARKS, IDC_BG_POSITION_BE});
  if (!m_bHaveSC && !m_bHaveQK && !m_bHaveBE) {
    AfxMessageBox(velmora::EditorText(IDS_DEFINE_BACKGROUND_FIRST), MB_OK);
    // With no background to show, the dialog ends while it is still being set up, so DoModal
    // returns IDCANCEL.
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // BE and QK backgrounds exclude each other. When both flags arrive set, BE stays; SC takes no
  // part in this rule.
  if (IsDlgButtonChecked(IDC_BG_BE) && IsDlgButtonChecked(IDC_BG_QK)) CheckDlgButton(IDC_BG_QK, 0);
  return TRUE;
}

// The box just clicked wins: when checking QK leaves both checked, BE is cleared. OnBEBackground
// mirrors this.
void CShowBackgroundDlg::OnQKQIBackground() {
  if (IsDlgButtonChecked(IDC_BG_BE) && IsDlgButtonChecked(IDC_BG_QK)) CheckDlgButton(IDC_BG_BE, 0);
}

void CShowBackgroundDlg::OnBEBackground() {
  if (IsDlgButtonChecked(IDC_BG_BE) && IsDlgButtonChecked(IDC_BG_QK)) CheckDlgButton(IDC_BG_QK, 0);
}

// Edits a position mode in place. A mode of 10 or more is shown without its 10, so 12 opens as
// position 2; OK then stores the plain position, while Cancel leaves the 12 as it was. A null mode
// opens nothing.
void CShowBackgroundDlg::RunPosition(int* mode) {
  if (!mode) return;
  CBackgroundPositionDlg position;
  position.m_nPosition = *mode >= 10 ? *mode - 10 : *mode;
  if (position.DoModal() == IDOK) *mode = position.m_nPosition;
}

// ------------------------------------------------------------------ point label

CLabelDlg::CLabelDlg(CWnd* parent) : CDialog(IDD_LABEL, parent) {
  MapCommand(IDC_LABEL_CORNER, BN_CLICKED, [this] { OnCorner(); });
  MapCommand(IDC_LABEL_CURVE, BN_CLICKED, [this] { OnCurve(); });
  MapCommand(IDC_LABEL_TANGENT, BN_CLICKED, [this] { OnTangent(); });
  MapCommand(IDC_LABEL_CANCEL, BN_CLICKED, [this] { OnCancel(); });
}

BOOL CLabelDlg::OnInitDialog() {
  // Label 0 means that nothing was chosen; it is set on every start so that an earlier choice
  // cannot survive a Cancel.
  m_nLabel = 0;
  return CDialog::OnInitDialog();
}

void CLabelDlg::Choose(int label) {
  m_nLabel = label;
  CDialog::OnOK();
}

// ------------------------------------------------------------------ character header

// ------------------------------------------------------------------ save question

int velmora::AskSaveCharacter(int number, CWnd* parent) {
  CMessageDlg ask(parent);
  return editorkit::AskSaveCharacter(ask, EditorText(IDS_CHARACTER_CHANGED), number);
}

// ------------------------------------------------------------------ measurement read-out

velmora::MeasurementTexts velmora::FormatMeasurement(const MeasuredPoint& previous, const MeasuredPoint& current) {
  MeasurementTexts t;
  // Kinds 12 to 15 map to four consecutive strings, so kind 14 takes IDS_KIND_START + 2; a kind
  // outside that range gives an empty text.
  auto kind = [](int k) -> std::string {
    if (k < 12 || k > 15) return "";
    return EditorText(IDS_KIND_START + static_cast<UINT>(k - 12));
  };
  // A negative contour or point number stands for none and gives an empty text.
  auto number = [](int n) { return n < 0 ? std::string() : Int(n); };
  const double dx = static_cast<double>(current.x) - previous.x, dy = static_cast<double>(current.y) - previous.y;
  t.prevX = Format("%6.1f", previous.x);
  t.curX = Format("%6.1f", current.x);
  t.prevY = Format("%6.1f", previous.y);
  t.curY = Format("%6.1f", current.y);
  t.dx = Format("%6.1f", dx);
  t.dy = Format("%6.1f", dy);
  t.prevKind = kind(previous.kind);
  t.curKind = kind(current.kind);
  t.distance = Format("%6.1f", std::sqrt(dx * dx + dy * dy));
  // The arc tangent of DY over DX; a vertical difference is 90 degrees (or -90), no
  // difference at all 0.
  double angle = 0;
  // Testing dx first avoids a division by zero. The factor turns radians into degrees. Differences
  // of 3 and 4 give distance 5.0 and angle 53.1. The quotient drops the direction, so -3 and -4
  // give 53.1 as well, and the result stays between -90 and 90.
  if (dx != 0) angle = std::atan(dy / dx) * 57.2957795;
  else if (dy != 0) angle = dy > 0 ? 90.0 : -90.0;
  t.angle = Format("%6.1f", angle);
  t.prevContour = number(previous.contour);
  t.curContour = number(current.contour);
  t.prevNumber = number(previous.number);
  t.curNumber = number(current.number);
  return t;
}
