// The templates and strings of the character editor's dialogs.
#include <utility>
#include <vector>

#include "velmora_color_dialogs.h"
#include "velmora_dialogs.h"
#include "string_table.h"
#include "velmora_app.h"

namespace {
// This style goes to the templates spelled out below; the guide-line and message templates are
// built by editorkit calls that do not receive it.
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// The tab stop is part of the button and edit styles, while the labels get plain WS_VISIBLE, so
// the Tab key passes over them.
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// LBS_NOTIFY is what makes a list box send its selection changes and double clicks to the dialog;
// without it the colour dialogs' list handlers would not run. LBS_NOINTEGRALHEIGHT keeps the
// height given in the template instead of trimming it to whole rows.
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;

// The table is built on the first call and the same object is returned from then on, so the
// reference stays valid after the call. The four point kinds need consecutive ids in this order,
// because FormatMeasurement computes the id from the kind.
const std::vector<std::pair<UINT, std::string>>& Strings() {
  static const std::vector<std::pair<UINT, std::string>> table = {
      {IDS_KIND_START, "Start"},
      {IDS_KIND_CORNER, "Corner"},
      {IDS_KIND_CURVE, "Curve"},
      {IDS_KIND_TANGENT, "Tangent"},
      {166, "The selected character cannot be found !"},
      {IDS_DEFINE_BACKGROUND_FIRST, "Please define the background character first."},
      {IDS_COLOR_ZERO_FIXED, "this color (index 0) can not be changed"},
      {IDS_CHARACTER_CHANGED, "Character %d  has been changed. Do you want to save it?"},
  };
  return table;
}

// Builds a new list on each call. A control entry gives id, class, text, style, x, y, width and
// height; id -1 marks labels and group boxes that are not addressed by id.
std::vector<DialogTemplate> Templates() {
  std::vector<DialogTemplate> t;
  t.push_back(editorkit::GuideLinesTemplate(IDD_GUIDE_LINES, "V/H Guide Lines"));
  t.push_back(editorkit::MessageTemplate(IDD_MESSAGE));
  // Total width and the two bearings are edit boxes; the width and the extremes are static texts
  // with ids of their own, so they can be filled in but not typed into. The last row stands at 109
  // rather than 111, so that its text ends at 117, inside the group box, whose lower edge is 119.
  t.push_back({IDD_CHARACTER_HEADER, "Character Header", kDialog, 0, 0, 186, 126,
               {{-1, "BUTTON", "CharHeader:", WS_VISIBLE | BS_GROUPBOX, 7, 4, 118, 115},
                {-1, "STATIC", "Total Width:", WS_VISIBLE, 14, 18, 45, 8},
                {IDC_HDR_TOTAL, "EDIT", "", kEdit, 62, 16, 55, 12},
                {-1, "STATIC", "LSB:", WS_VISIBLE, 14, 33, 45, 8},
                {IDC_HDR_LSB, "EDIT", "", kEdit, 62, 31, 55, 12},
                {-1, "STATIC", "RSB:", WS_VISIBLE, 14, 48, 45, 8},
                {IDC_HDR_RSB, "EDIT", "", kEdit, 62, 46, 55, 12},
                {-1, "STATIC", "Width:", WS_VISIBLE, 14, 63, 45, 8},
                {IDC_HDR_WIDTH, "STATIC", "", WS_VISIBLE, 62, 63, 55, 8},
                {-1, "STATIC", "XMin:", WS_VISIBLE, 14, 75, 45, 8},
                {IDC_HDR_XMIN, "STATIC", "", WS_VISIBLE, 62, 75, 55, 8},
                {-1, "STATIC", "XMax:", WS_VISIBLE, 14, 87, 45, 8},
                {IDC_HDR_XMAX, "STATIC", "", WS_VISIBLE, 62, 87, 55, 8},
                {-1, "STATIC", "YMin:", WS_VISIBLE, 14, 99, 45, 8},
                {IDC_HDR_YMIN, "STATIC", "", WS_VISIBLE, 62, 99, 55, 8},
                {-1, "STATIC", "YMax:", WS_VISIBLE, 14, 111 - 2, 45, 8},
                {IDC_HDR_YMAX, "STATIC", "", WS_VISIBLE, 62, 111 - 2, 55, 8},
                {IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 130, 7, 50, 14},
                {IDCANCEL, "BUTTON", "Cancel", kButton, 130, 24, 50, 14}}});
  // None of these buttons is IDOK or IDCANCEL, so the dialog's default handling does not serve
  // them; CLabelDlg maps each one in its constructor.
  t.push_back({IDD_LABEL, "Label", kDialog, 0, 0, 64, 91,
               {{IDC_LABEL_CORNER, "BUTTON", "Corner", kButton, 7, 7, 50, 14},
                {IDC_LABEL_CURVE, "BUTTON", "Curve", kButton, 7, 24, 50, 14},
                {IDC_LABEL_TANGENT, "BUTTON", "Tangent", kButton, 7, 41, 50, 14},
                {IDC_LABEL_CANCEL, "BUTTON", "Cancel", kButton, 7, 70, 50, 14}}});
  // The control ids shared with the contour dialog do not clash, since an id has to be unique only
  // within its own dialog. BS_OWNERDRAW leaves the drawing of the swatch to the button class.
  t.push_back({IDD_EDIT_COLOR_TABLE, "Edit Color Table", kDialog, 0, 0, 220, 200,
               {{IDC_CT_COLORS, "LISTBOX", "", kList, 7, 7, 110, 80},
                {IDC_CT_COLOR_BUTTON, "BUTTON", "", kButton | BS_OWNERDRAW, 125, 7, 40, 40},
                {IDC_CT_SCREENS, "LISTBOX", "", kList, 7, 95, 110, 80},
                {IDC_CT_RASTER_SAMPLE, "STATIC", "", WS_VISIBLE | SS_BLACKFRAME, 125, 95, 40, 40},
                {-1, "STATIC", "Raster value", WS_VISIBLE, 125, 140, 50, 8},
                {IDC_CT_RASTER_PERCENT, "EDIT", "", kEdit, 125, 150, 40, 12},
                {-1, "STATIC", "%", WS_VISIBLE, 168, 152, 10, 8},
                {IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 110, 180, 50, 14},
                {IDCANCEL, "BUTTON", "Cancel", kButton, 165, 180, 50, 14}}});
  t.push_back({IDD_CONTOUR_COLOR, "Set color for a contour", kDialog, 0, 0, 200, 190,
               {{IDC_CT_COLORS, "LISTBOX", "", kList, 7, 7, 110, 80},
                {IDC_CT_SCREENS, "LISTBOX", "", kList, 7, 95, 110, 80},
                {IDC_CC_SAMPLE, "STATIC", "", WS_VISIBLE | SS_BLACKFRAME, 125, 7, 65, 65},
                {IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 140, 140, 50, 14},
                {IDCANCEL, "BUTTON", "Cancel", kButton, 140, 160, 50, 14}}});
  {
    // The controls with fixed places come first; the twelve colour buttons, which follow a regular
    // grid, are appended by the loop below.
    std::vector<ControlTemplate> c = {
        {-1, "STATIC", "Disconnector Overlap", WS_VISIBLE, 7, 9, 70, 8},
        {1002, "EDIT", "", kEdit, 80, 7, 40, 12},
        {-1, "STATIC", "Selection sensitive", WS_VISIBLE, 7, 24, 70, 8},
        {1016, "EDIT", "", kEdit, 80, 22, 40, 12},
        {-1, "STATIC", "Grid Step", WS_VISIBLE, 135, 9, 60, 8},
        {1028, "EDIT", "", kEdit, 200, 7, 40, 12},
        {-1, "STATIC", "Cursor Shift Step", WS_VISIBLE, 135, 24, 60, 8},
        {1029, "EDIT", "", kEdit, 200, 22, 40, 12},
        {-1, "BUTTON", "Constraction Parameter", WS_VISIBLE | BS_GROUPBOX, 7, 40, 249, 36},
        {-1, "STATIC", "Number of corners for star", WS_VISIBLE, 14, 54, 90, 8},
        {1014, "EDIT", "", kEdit, 105, 52, 30, 12},
        {-1, "STATIC", "Polygon Order", WS_VISIBLE, 145, 54, 55, 8},
        {1013, "EDIT", "", kEdit, 205, 52, 30, 12},
        {-1, "BUTTON", "Colors", WS_VISIBLE | BS_GROUPBOX, 7, 82, 190, 134},
    };
    // Entry i names the button with id kButtonIds[i], so both arrays must keep the same order.
    // Index 7, for example, pairs id 1010 with "Selected Point".
    static const char* const labels[12] = {"Pre TxtClr",     "Pre BkClr",      "QK Background", "Outline Color",
                                           "Tangent Point",  "Start Point",    "Self-Overlap",  "Selected Point",
                                           "SC Background",  "Fit to Guide Line", "Curve Point", "Corner Point"};
    for (int i = 0; i < 12; ++i) {
      // Fills two columns of six, downwards first: i = 7 gives column 1, row 1, and so x = 106, y
      // = 114. The last row ends at 194 + 14 = 208, within the "Colors" box, which ends at 216; a
      // seventh row would not fit.
      const int col = i / 6, row = i % 6;
      const int x = 14 + col * 92, y = 94 + row * 20;
      c.push_back({CColorIndexDlg::kButtonIds[i], "BUTTON", "", kButton | BS_OWNERDRAW, x, y, 20, 14});
      // The label starts 4 units right of the 20-unit button, and the shift of 3 down centres its
      // 8 units of height on the button's 14.
      c.push_back({-1, "STATIC", labels[i], WS_VISIBLE, x + 24, y + 3, 64, 8});
    }
    c.push_back({IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 206, 180, 50, 14});
    c.push_back({IDCANCEL, "BUTTON", "Cancel", kButton, 206, 200, 50, 14});
    t.push_back({IDD_COLOR_INDEX, "Editor Configs", kDialog, 0, 0, 263, 223, c});
  }
  return t;
}
}  // namespace

// The built-in table is handed over with each request as the fallback, so this does not depend on
// the strings having been registered first.
std::string velmora::EditorText(UINT id) { return platform::LoadStringOr(id, Strings()); }

// Has to run before one of these dialogs is opened, because a dialog finds its template by the id
// registered here.
void velmora::RegisterEditorDialogResources() {
  // The Background dialog remembers its files in the application's settings and starts
  // a QK choice from the font window in front.
  CBackgroundDlg::SetProgramHooks(
      [](int format) {
        // This default record is the answer when there is no application or the format is none of
        // those listed. The application is looked up at each call, not at registration, so the
        // hooks may be set before it exists.
        CBackgroundDlg::Remembered r;
        CVelmoraApp* app = VelmoraApp();
        if (!app) return r;
        VelmoraBackgrounds& b = app->m_backgrounds;
        // QK and QI share one remembered file and character number, so a choice made for one
        // replaces that of the other. The record holds the address of the number, not a copy, so a
        // value stored through it lands in the application's settings.
        switch (format) {
          case kBgQK:
          case kBgQI: r = {b.QKFileName, sizeof b.QKFileName, &b.QKCharNum}; break;
          case kBgSC: r = {b.SCFileName, sizeof b.SCFileName, &b.SCCharNum}; break;
          case kBgBE: r = {b.BEFileName, sizeof b.BEFileName, &b.BECharNum}; break;
          default: break;
        }
        return r;
      },
      [] {
        CString path;
        CVelmoraApp* app = VelmoraApp();
        // The tests run from left to right and stop at the first null, so a missing application,
        // view or document leaves the path empty.
        if (app && app->m_pActiveFontView && app->m_pActiveFontView->GetDocument())
          path = app->m_pActiveFontView->GetDocument()->GetPathName();
        return path;
      });
  platform::RegisterDialogTemplates(Templates());
  platform::RegisterStrings(Strings());
}
