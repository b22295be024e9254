/*
 * Describes the BE and QK options dialogs as tables and serves both with one dialog class. Each
 * table row ties an option key to a control and to a cell in one of three group boxes.
 * BuildTemplate turns the rows into a dialog template, and COptionsDlg::DoDataExchange walks the
 * same rows to move values between the controls and its copy of the option set. The templates have
 * to be registered before a dialog with their ids is shown.
 */
#include "options_dlg.h"

#include <cstring>

#include "afx_ctrl.h"
#include "tolvane.h"

namespace tolvane {
namespace {
using K = OptionControlKind;
using P = OptionPlace;

// The stem and serif rows, the same in both dialogs; the radio group stands for both
// its buttons. They follow the check boxes in the exchange.
#define KORRIN_STEM_CONTROLS                                             \
  {"CheckStemWidth", 1029, K::kCheck, "Stem widths", P::kStem, 0, 0},   \
      {"CheckSerifLength", 1030, K::kCheck, "Serif lengths", P::kStem, 0, 2}, \
      {"StemWidth", 1031, K::kEdit, "Width:", P::kStem, 2, 0},           \
      {"SerifLength", 1032, K::kEdit, "Length", P::kStem, 2, 2},         \
      {"CheckSerifWidth", 1054, K::kCheck, "Serif widths:", P::kStem, 0, 1}, \
      {"SerifWidth", 1061, K::kEdit, "Width:", P::kStem, 2, 1},          \
      {"HVStemWidth", IDC_STEM_HORIZONTAL, K::kRadio, "Horizontal", P::kStem, 1, 0}

// A row gives option key, control id, kind, text, group box, column and row, and sometimes a unit.
// The key must belong to the option table of the same layout, and its type must fit the kind:
// edits are exchanged as floats, check boxes and the radio group as integers. Column and row
// together must be unique within a box, or two controls would lie on top of each other.
const OptionControl kBEControls[] = {
    {"CurveTol", 1005, K::kEdit, "Curves", P::kTolerance, 0, 1},
    {"DoubleTol", 1006, K::kEdit, "Double point", P::kTolerance, 0, 2},
    {"ExtremTol", 1004, K::kEdit, "Extrema", P::kTolerance, 0, 0},
    {"InflectTol", 1008, K::kEdit, "Inflection", P::kTolerance, 1, 0},
    {"LoopTol", 1010, K::kEdit, "Loops", P::kTolerance, 1, 2},
    {"PeakTol", 1009, K::kEdit, "Peaks [degree]", P::kTolerance, 1, 1},
    {"CheckInflectionPoints", 1003, K::kCheck, "Inflection points", P::kContour, 1, 6},
    {"CheckShortBezier", 1014, K::kCheck, "Short bezier sections", P::kContour, 0, 8},
    {"CheckStraightSections", 1007, K::kCheck, "Straight sections", P::kContour, 0, 9},
    {"CheckAlignedLines", 1013, K::kCheck, "Aligned lines", P::kContour, 0, 7},
    {"CheckExtremAdjust", 1011, K::kCheck, "Extreme points (adjust)", P::kContour, 1, 2},
    {"CheckDoublePoints", 1015, K::kCheck, "Double points", P::kContour, 1, 0},
    {"CheckSingleStart", 1016, K::kCheck, "Single start points", P::kContour, 1, 4},
    {"CheckOpenContours", 1017, K::kCheck, "Open contours", P::kContour, 0, 0},
    {"CheckContourSequence", 1019, K::kCheck, "Sequence of contours", P::kContour, 0, 4},
    {"CheckSenseOfRotation", 1020, K::kCheck, "Sense of rotation", P::kContour, 0, 6},
    {"CheckOverlappingContours", 1021, K::kCheck, "Overlapping contours", P::kContour, 0, 2},
    {"CheckSelfOverlContours", 1022, K::kCheck, "Self overlapping contours", P::kContour, 0, 3},
    {"CheckDoubleCntAnc", 1023, K::kCheck, "Double points control/anchor", P::kContour, 1, 1},
    {"CheckTangentContinuity", 1024, K::kCheck, "Tangent continuity", P::kContour, 1, 5},
    {"CheckPeaks", 1025, K::kCheck, "Peaks", P::kContour, 1, 7},
    {"CheckEmptyContours", 1026, K::kCheck, "Empty contours", P::kContour, 0, 5},
    {"CheckZigZags", 1027, K::kCheck, "Zigzags", P::kContour, 1, 8},
    {"CheckSnails", 1028, K::kCheck, "Sequence of points", P::kContour, 1, 9},
    {"CheckExtremInsert", 1012, K::kCheck, "Extreme points (insert)", P::kContour, 1, 3},
    {"CheckDoubleContours", 1018, K::kCheck, "Double contours", P::kContour, 0, 1},
    KORRIN_STEM_CONTROLS,
};

// Some ids are shared with the BE table under another key: 1015 is CheckDoublePoints there and
// CheckNarrowDiffLabel here, 1023 is CheckDoubleCntAnc there and CheckNarrowSameLabel here. An id
// therefore names an option only together with its layout.
const OptionControl kQKControls[] = {
    {"Channeltol", 1163, K::kEdit, "Channel", P::kTolerance, 0, 1},
    {"DoubleTol", 1006, K::kEdit, "Double point", P::kTolerance, 0, 2},
    {"ExtremTol", 1004, K::kEdit, "Extrema", P::kTolerance, 0, 0},
    {"TinyTol", 1164, K::kEdit, "Tiny contours", P::kTolerance, 1, 1, "mm\u00b2"},
    {"PeakTol", 1009, K::kEdit, "Peaks", P::kTolerance, 1, 0, "degree"},
    {"CheckStartPoint", 1167, K::kCheck, "Start point positions", P::kContour, 1, 6},
    {"CheckFlatCurves", 1165, K::kCheck, "Flat curves", P::kContour, 0, 9},
    {"CheckCurvePoints", 1166, K::kCheck, "Redistribute curve points", P::kContour, 1, 0},
    {"CheckAlignedLines", 1013, K::kCheck, "Aligned lines", P::kContour, 0, 8},
    {"CheckExtremPoints", 1169, K::kCheck, "Extreme points", P::kContour, 1, 3},
    {"CheckNarrowDiffLabel", 1015, K::kCheck, "Narrow points (different label)", P::kContour, 1, 1},
    {"CheckSingleStart", 1016, K::kCheck, "Single start points", P::kContour, 1, 4},
    {"CheckOpenContours", 1017, K::kCheck, "Open contours", P::kContour, 0, 0},
    {"CheckContourSequence", 1019, K::kCheck, "Sequence of contours", P::kContour, 0, 4},
    {"CheckSenseOfRotation", 1020, K::kCheck, "Sense of rotation", P::kContour, 0, 7},
    {"CheckOverlappingContours", 1021, K::kCheck, "Overlapping contours", P::kContour, 0, 2},
    {"CheckSelfOverlContours", 1022, K::kCheck, "Self overlapping contours", P::kContour, 0, 3},
    {"CheckNarrowSameLabel", 1023, K::kCheck, "Narrow points (same label)", P::kContour, 1, 2},
    {"CheckSingleTangent", 1168, K::kCheck, "Single tangent points", P::kContour, 1, 5},
    {"CheckPeaks", 1025, K::kCheck, "Peaks", P::kContour, 1, 7},
    {"CheckEmptyContours", 1026, K::kCheck, "Empty contours", P::kContour, 0, 6},
    {"CheckZigZags", 1027, K::kCheck, "Zigzags", P::kContour, 1, 8},
    // Shown: the QK check loop runs the snails check, and the listing and the summary
    // report it.
    {"CheckSnails", 1028, K::kCheck, "Snails", P::kContour, 1, 9},
    {"CheckTinyContours", 1170, K::kCheck, "Tiny contours", P::kContour, 0, 5},
    {"CheckDoubleContours", 1018, K::kCheck, "Double contours", P::kContour, 0, 1},
    KORRIN_STEM_CONTROLS,
};
#undef KORRIN_STEM_CONTROLS

// A layout joins template, caption, option table and controls, so the keys of the controls are
// looked up in the table named beside them.
const OptionsDialogLayout kBELayout{IDD_BE_OPTIONS, "HVX Tolvane BE Options", &BEOptionTable, kBEControls};
const OptionsDialogLayout kQKLayout{IDD_QK_OPTIONS, "HVX Tolvane QK Options", &QKOptionTable, kQKControls};

constexpr DWORD kVisible = WS_VISIBLE, kTab = WS_VISIBLE | WS_TABSTOP, kGroupBox = WS_VISIBLE | BS_GROUPBOX;
// Radio buttons get no tab stop here; the first button of the group adds it, and the arrow keys
// move within the group.
constexpr DWORD kCheckStyle = kTab | BS_AUTOCHECKBOX, kRadioStyle = WS_VISIBLE | BS_AUTORADIOBUTTON,
                kEditStyle = kTab | WS_BORDER | ES_AUTOHSCROLL;

// The template of a layout, in dialog units.
DialogTemplate BuildTemplate(const OptionsDialogLayout& layout) {
  // The order of the template is also the tab order, so OK and Cancel come first and the option
  // controls follow in table order.
  std::vector<ControlTemplate> c = {
      {IDOK, "BUTTON", "OK", kTab | BS_DEFPUSHBUTTON, 7, 97, 75, 14},
      {IDCANCEL, "BUTTON", "Cancel", kTab, 7, 116, 75, 14},
      {IDC_OPTIONS_PICTURE, "STATIC", "", kVisible, 7, 303, 76, 15},
      {IDC_EM_LABEL, "STATIC", "em:", kVisible, 12, 18, 21, 8},
      {IDC_EM_TEXT, "STATIC", "various", kVisible, 43, 18, 45, 8},
      {IDC_TOLERANCE_GROUP, "BUTTON", "Tolerance Parameters in em units", kGroupBox, 90, 7, 292, 74},
      {IDC_STEM_GROUP, "BUTTON", "Stem and Serif Parameters", kGroupBox, 90, 84, 292, 74},
      {IDC_CONTOUR_GROUP, "BUTTON", "Contour Parameters", kGroupBox, 90, 162, 292, 156},
  };
  for (const OptionControl& o : layout.controls) {
    switch (o.place) {
      case P::kTolerance: {
        // A right-column field with a unit label after it stands further left.
        const int y = 20 + 17 * o.row, label = o.column == 0 ? 100 : 242;
        // TinyTol stands in column 1, row 1 and has a unit: its label starts at 242, its field at
        // 298 and its unit at 341, ending at 377 inside the box, whose right edge is 382. With the
        // field at 314 the unit would run to 393.
        const int edit = o.column == 0 ? 172 : o.unit ? 298 : 314;
        c.push_back({-1, "STATIC", o.text, kVisible, label, y + 3, edit - label - 4, 8});
        c.push_back({o.id, "EDIT", "", kEditStyle, edit, y, 40, 14});
        if (o.unit) c.push_back({-1, "STATIC", o.unit, kVisible, edit + 43, y + 3, 36, 8});
        break;
      }
      case P::kStem: {
        // The column of a stem row is not used here: the kind of the control decides its
        // horizontal position.
        const int y = 99 + 18 * o.row;
        if (o.kind == K::kCheck) {
          c.push_back({o.id, "BUTTON", o.text, kCheckStyle, 100, y + 2, 72, 10});
        } else if (o.kind == K::kRadio) {
          // WS_GROUP opens the radio group, and Vertical must follow directly without it.
          // DDX_Radio counts the buttons from this one: 0 is Horizontal, 1 is Vertical, -1 means
          // neither is chosen. That is why the table has one row for both buttons.
          c.push_back({o.id, "BUTTON", "Horizontal", kRadioStyle | WS_GROUP | WS_TABSTOP, 176, y + 2, 54, 10});
          c.push_back({IDC_STEM_VERTICAL, "BUTTON", "Vertical", kRadioStyle, 234, y + 2, 50, 10});
        } else {
          const int labelId = o.row == 0 ? 1057 : o.row == 1 ? 1060 : 1063;
          c.push_back({labelId, "STATIC", o.text, kVisible, 300, y + 3, 32, 8});
          c.push_back({o.id, "EDIT", "", kEditStyle | WS_GROUP, 334, y, 40, 14});
        }
        break;
      }
      case P::kContour: {
        // The right column lies one unit lower than the left. CheckSnails in column 1, row 9 gets
        // x 242 and y 174 + 1 + 126 = 301; it ends at 311, above the bottom of the box at 318, so
        // ten rows fit.
        const int x = o.column == 0 ? 103 : 242, y = 174 + o.column + 14 * o.row;
        c.push_back({o.id, "BUTTON", o.text, kCheckStyle, x, y, 136, 10});
        break;
      }
    }
  }
  return {layout.templateId, layout.caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 394, 329,
          std::move(c)};
}
}  // namespace

const OptionsDialogLayout& BEOptionsLayout() { return kBELayout; }
const OptionsDialogLayout& QKOptionsLayout() { return kQKLayout; }

// Both templates go over in a single call, built from the same layouts that the dialogs use for
// their exchange.
void RegisterOptionsDialogs() { platform::RegisterDialogTemplates({BuildTemplate(kBELayout), BuildTemplate(kQKLayout)}); }
}  // namespace tolvane

// Starts with an option set of the layout's own table. The layout is kept by pointer, so it must
// outlive the dialog; the two layouts here are constants of the program.
COptionsDlg::COptionsDlg(const tolvane::OptionsDialogLayout& layout, CWnd* parent)
    : CDialog(layout.templateId, parent), m_options(layout.table()), m_layout(&layout) {
  // Neutral values: the caller sets every field before the dialog is shown.
  for (const tolvane::OptionField& f : m_options.Table().fields) {
    if (f.type == tolvane::FieldType::kFloat) m_options.SetFloat(f.key, 0.0f);
  }
  // With -1 neither radio button is selected until the caller puts in a real set.
  m_options.SetInt("HVStemWidth", -1);
}

BOOL COptionsDlg::OnInitDialog() { return CDialog::OnInitDialog(); }

// Runs in both directions. Each value is fetched from the set into a local, DDX moves it to or
// from the control, and only a save writes it back, so filling the controls leaves the set
// unchanged.
void COptionsDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (const tolvane::OptionControl& o : m_layout->controls) {
    if (o.kind == tolvane::OptionControlKind::kEdit) {
      float value = m_options.Float(o.key);
      DDX_Text(dx, o.id, value);
      if (dx->m_bSaveAndValidate) m_options.SetFloat(o.key, value);
    } else {
      int value = m_options.Int(o.key);
      if (o.kind == tolvane::OptionControlKind::kCheck) DDX_Check(dx, o.id, value);
      else DDX_Radio(dx, o.id, value);
      if (dx->m_bSaveAndValidate) m_options.SetInt(o.key, value);
    }
  }
  // The em text is no option and has no row in the table, so it is exchanged separately.
  DDX_Text(dx, tolvane::IDC_EM_TEXT, m_strEmText);
}

HBRUSH COptionsDlg::OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) {
  HBRUSH brush = CDialog::OnCtlColor(dc, control, ctlColor);
  // A null control gives id 0, which is meant to match none of the ids below, so that control is
  // not touched further.
  const int id = control ? control->GetDlgCtrlID() : 0;
  using namespace tolvane;
  if (id == IDC_CONTOUR_GROUP || id == IDC_STEM_GROUP || id == IDC_TOLERANCE_GROUP) dc->SetTextColor(RGB(255, 0, 0));
  if (id == IDC_EM_LABEL || id == IDC_EM_TEXT) {
    // The bold font is made once, from the font the control already has, so that face and size
    // stay the same. If it cannot be made, the flag stays false, the text keeps its normal font
    // and the next colour request tries again.
    if (!m_bBoldMade) {
      CFont* current = control->GetFont();
      LOGFONT lf = current ? current->m_lf : LOGFONT{};
      lf.lfWeight = 700;
      m_bBoldMade = m_boldFont.CreateFontIndirect(&lf) != FALSE;
    }
    // The device context only borrows the font, which is a member so that it lives on after this
    // call returns.
    if (m_bBoldMade) dc->SelectObject(&m_boldFont);
  }
  return brush;
}
