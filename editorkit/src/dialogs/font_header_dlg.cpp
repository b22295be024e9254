/*
 * Exchanges the font header fields and builds their dialog in two variants, with or without units
 * in the labels. Both variants use the same control ids, so one exchange serves either.
 */
#include "font_header_dlg.h"

void CFontHeaderDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, 1055, m_nAngle);
  DDX_Text(dx, 1015, m_nBodySize);
  DDX_Text(dx, 1016, m_nCapHeight);
  DDX_Text(dx, 1018, m_nDistance);
  DDX_Text(dx, 1218, m_strFontName);
  DDX_Text(dx, 1017, m_nXHeight);
  DDX_Text(dx, 1056, m_nCharWidth);
  DDX_Text(dx, 1019, m_nTextDist);
  DDX_Text(dx, 1057, m_nStemThickness);
}

// The variants differ in label texts, column positions and width, and in the note beside the
// angle. The buttons hang on the right edge: a width of 250 puts them at 193 to 243, which leaves
// a margin of 7.
DialogTemplate editorkit::FontHeaderTemplate(bool withUnits) {
  constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  auto label = [](const char* text, int x, int y, int cx) { return ControlTemplate{-1, "STATIC", text, WS_VISIBLE, x, y, cx, 8}; };
  // Left column 14, right column 120; the labels with units need the wider columns.
  const int lw = withUnits ? 80 : 45, le = withUnits ? 96 : 62, rx = withUnits ? 150 : 120, rw = withUnits ? 86 : 48,
            re = withUnits ? 238 : 170, w = withUnits ? 330 : 250;
  // The order is the tab order, and the note added below depends on it: counted from 0, the angle
  // edit 1055 is entry 14, so inserting at 15 puts the note right behind it. A control added
  // before that point shifts the index.
  std::vector<ControlTemplate> c = {
      label("Font Name", 7, 7, 60),
      {1218, "EDIT", "", kEdit, 7, 17, 180, 12},
      {-1, "BUTTON", "Font Info.", WS_VISIBLE | BS_GROUPBOX, 7, 35, w - 14, 88},
      label(withUnits ? "BodySize [units]" : "BodySize", 14, 50, lw),
      {1015, "EDIT", "", kEdit, le, 48, 45, 12},
      label(withUnits ? "CapHeight [units]" : "CapHeight", 14, 67, lw),
      {1016, "EDIT", "", kEdit, le, 65, 45, 12},
      label(withUnits ? "X-Height[units]" : "X-Height", 14, 84, lw),
      {1017, "EDIT", "", kEdit, le, 82, 45, 12},
      label(withUnits ? "Text Dist. [units]" : "Text Dist.", 14, 101, lw),
      {1019, "EDIT", "", kEdit, le, 99, 45, 12},
      label(withUnits ? "Distance [units]" : "Distance", rx, 50, rw),
      {1018, "EDIT", "", kEdit, re, 48, 40, 12},
      label(withUnits ? "Angle [ 1/10 degree]" : "Angle", rx, 67, rw),
      {1055, "EDIT", "", kEdit, re, 65, 40, 12},
      label(withUnits ? "Av. Char Width [units]" : "Char Width", rx, 84, rw),
      {1056, "EDIT", "", kEdit, re, 82, 40, 12},
      label(withUnits ? "Stem thickness[units]" : "Stem thickness", rx, 101, rw),
      {1057, "EDIT", "", kEdit, re, 99, 40, 12},
      {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, w - 57, 7, 50, 14},
      {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP, w - 57, 22, 50, 14}};
  // Without units the template keeps its "1/10 deg." note beside the angle.
  if (!withUnits) c.insert(c.begin() + 15, label("1/10 deg.", 212, 67, 30));
  return {IDD_FONT_HEADER, "Font Header", kDialog, 0, 0, w, 130, c};
}
