/*
 * Ends the point label dialog with the kind that was clicked, puts the save question for a changed
 * character, and turns two measured points into the texts of the read-out. The label buttons all
 * lead to one method that stores the kind and closes the dialog. The question and the kind names
 * are fetched through EditorText, while the numbers are formatted by two small local helpers.
 */
#include "velmora_dialogs.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "afx_frame.h"
#include "heptal.h"
#include "string_table.h"

namespace {
// The format must take exactly one double. With "%6.1f" the result is padded on the left to six
// characters, so 12.34 becomes "  12.3".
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


// ------------------------------------------------------------------ point label

CLabelDlg::CLabelDlg(CWnd* parent) : CDialog(IDD_LABEL, parent) {
  MapCommand(IDC_LABEL_CORNER, BN_CLICKED, [this] { OnCorner(); });
  MapCommand(IDC_LABEL_CURVE, BN_CLICKED, [this] { OnCurve(); });
  MapCommand(IDC_LABEL_TANGENT, BN_CLICKED, [this] { OnTangent(); });
  MapCommand(IDC_LABEL_CANCEL, BN_CLICKED, [this] { OnCancel(); });
}

BOOL CLabelDlg::OnInitDialog() {
  // Clears the choice of an earlier run, in case the same object is shown again.
  m_nLabel = 0;
  return CDialog::OnInitDialog();
}

// Cancel comes through here too, with 0, so a caller tells it from a choice by m_nLabel and not by
// the dialog's result.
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
  auto kind = [](int k) -> std::string {
    if (k < 12 || k > 15) return "";
    // Kind 13 gives 131 + 1 = 132, "Corner"; kinds outside 12 to 15, such as the -1 of a glyph
    // position, were already answered with an empty text.
    return EditorText(IDS_KIND_START + static_cast<UINT>(k - 12));
  };
  auto number = [](int n) { return n < 0 ? std::string() : Int(n); };
  // Widened to double before subtracting, so the difference is not rounded to float.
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
  // The quotient drops the direction: dx = -10, dy = 10 gives -45.0, just as dx = 10, dy = -10
  // does.
  if (dx != 0) angle = std::atan(dy / dx) * 57.2957795;
  else if (dy != 0) angle = dy > 0 ? 90.0 : -90.0;
  t.angle = Format("%6.1f", angle);
  t.prevContour = number(previous.contour);
  t.curContour = number(current.contour);
  t.prevNumber = number(previous.number);
  t.curNumber = number(current.number);
  return t;
}
