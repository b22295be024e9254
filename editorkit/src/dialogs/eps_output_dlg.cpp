/*
 * Builds the EPS output dialog from a table of controls and carries its fields to and from the
 * member values. The order of the table matters beyond looks, since the radio exchange walks it
 * from the first button of a group. In single mode the window is cut off above the selection box
 * when it opens, but the controls below the cut still exist and still take part in the exchange.
 */
#include "eps_output_dlg.h"

#include "dialog_styles.h"

namespace editorkit {
namespace {
using namespace dialog_styles;
// The template keeps the system font of its frame.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kDefault = kButton | BS_DEFPUSHBUTTON;
constexpr DWORD kFirstRadio = kRadioFirst;
constexpr DWORD kBox = kGroup;

// The id -1 marks a label that no code looks up; the default height of 8 dialog units is one line
// of text.
ControlTemplate Text(const char* text, int x, int y, int cx, int cy = 8) { return {-1, "STATIC", text, WS_VISIBLE, x, y, cx, cy}; }
}  // namespace

// A radio group runs on until the next control with WS_GROUP. The height edit, the Transparent box
// and the single number edit carry it for that reason; without it the arrow keys and DDX_Radio
// would run on into the controls that follow.
DialogTemplate EpsOutputTemplate(UINT templateId, const char* caption) {
  return {templateId, caption, kModal, 0, 0, 275, 191,
        {{IDOK, "BUTTON", "OK", kDefault, 219, 14, 50, 14},
         {IDCANCEL, "BUTTON", "Cancel", kButton, 219, 33, 50, 14},
         {-1, "BUTTON", "Bounding Box Output Size", kBox, 7, 5, 94, 107},
         {IDC_EPS_ORIGINAL_SIZE, "BUTTON", "Original glyph size", kFirstRadio, 19, 20, 71, 11},
         {IDC_EPS_NUMERICAL, "BUTTON", "Numerical input", kRadio, 19, 37, 75, 11},
         Text("Height (mm)  :", 19, 53, 39, 9),
         {IDC_EPS_HEIGHT, "EDIT", "", kEdit | WS_GROUP, 61, 50, 33, 15},
         Text("Width (mm):", 19, 73, 38, 9),
         {IDC_EPS_WIDTH, "EDIT", "", kEdit, 61, 70, 33, 15},
         {-1, "BUTTON", "Screen Preview", kBox, 110, 5, 106, 107},
         {IDC_EPS_WITH_TIFF, "BUTTON", "With TIFF:", kCheck, 122, 23, 46, 11},
         Text("Resolution (dpi):", 119, 41, 48, 9),
         {IDC_EPS_RESOLUTION, "EDIT", "", kEdit, 170, 37, 35, 15},
         {IDC_EPS_NO_COMPRESSION, "BUTTON", "No compression", kFirstRadio, 121, 52, 73, 11},
         {IDC_EPS_PACKBITS, "BUTTON", "PackBits", kRadio, 121, 66, 75, 11},
         {IDC_EPS_TRANSPARENT, "BUTTON", "Transparent", kCheck | WS_GROUP, 121, 82, 54, 10},
         {IDC_EPS_OVERWRITE, "BUTTON", "Allow Overwrite", kCheck, 121, 97, 79, 10},
         {IDC_EPS_SELECTION_BOX, "BUTTON", "Character Selection", kBox, 7, 118, 111, 66},
         // The three choices stay one group: their edits follow them.
         {IDC_EPS_SINGLE, "BUTTON", "Single", kFirstRadio, 15, 131, 35, 10},
         {IDC_EPS_ALL, "BUTTON", "All", kRadio, 15, 144, 23, 10},
         {IDC_EPS_GROUP, "BUTTON", "Group", kRadio, 15, 161, 35, 10},
         {IDC_EPS_SINGLE_NUMBER, "EDIT", "", kEdit | WS_GROUP, 53, 129, 24, 14},
         Text("from", 55, 151, 14),
         {IDC_EPS_GROUP_FROM, "EDIT", "", kEdit, 51, 159, 28, 14},
         Text("to", 85, 151, 8),
         {IDC_EPS_GROUP_TO, "EDIT", "", kEdit, 81, 159, 28, 14},
         {IDC_EPS_ONE_FILE, "BUTTON", "Put all selected glyphs into ONE EPS file", kCheck, 124, 127, 140, 15}}};
}

// Both rectangles are in screen coordinates, so their difference is the height to keep: a window
// top of 100 and a box top of 320 leave 220 pixels. The test keeps the height above zero.
BOOL CEpsOutputDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_bSingleMode) {
    if (CWnd* box = GetDlgItem(IDC_EPS_SELECTION_BOX)) {
      CRect window, group;
      GetWindowRect(&window);
      box->GetWindowRect(&group);
      if (group.top > window.top) MoveWindow(window.left, window.top, window.Width(), group.top - window.top);
    }
  }
  return TRUE;
}

// The radio members are positions in their group, counted from 0: m_nSelection is 0 for Single, 1
// for All and 2 for Group.
void CEpsOutputDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Radio(dx, IDC_EPS_ORIGINAL_SIZE, m_nSizeMode);
  DDX_Radio(dx, IDC_EPS_NO_COMPRESSION, m_nCompression);
  DDX_Text(dx, IDC_EPS_HEIGHT, m_fHeight);
  DDX_Text(dx, IDC_EPS_WIDTH, m_fWidth);
  DDX_Check(dx, IDC_EPS_WITH_TIFF, m_bWithTiff);
  DDX_Text(dx, IDC_EPS_RESOLUTION, m_nResolution);
  DDX_Text(dx, IDC_EPS_GROUP_FROM, m_nGroupFrom);
  DDX_Check(dx, IDC_EPS_OVERWRITE, m_bAllowOverwrite);
  DDX_Text(dx, IDC_EPS_SINGLE_NUMBER, m_nSingle);
  DDX_Radio(dx, IDC_EPS_SINGLE, m_nSelection);
  DDX_Check(dx, IDC_EPS_ONE_FILE, m_bOneFile);
  DDX_Text(dx, IDC_EPS_GROUP_TO, m_nGroupTo);
  DDX_Check(dx, IDC_EPS_TRANSPARENT, m_bTransparent);
}

}  // namespace editorkit
