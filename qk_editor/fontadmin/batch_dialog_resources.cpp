// The templates of the Batch menu's own dialogs: "Metrics" (176) and "Data
// Management" (178).
#include "afx_dialog.h"
#include "batch_import.h"
#include "batch_metrics.h"

namespace {
// Describes the layout of the Metrics and Data Management dialogs as data and registers both in a
// single call. The constants name the style sets that the controls share, and Label builds the
// fixed texts. The order of the controls carries meaning: it sets the tab order and, together with
// WS_GROUP, decides which radio buttons exclude each other.
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kDefault = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
// An auto check box toggles itself on a click, so no handler is needed to change its state.
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// Scrolling sideways matters here, as some fields are only 24 units wide and others take whole
// file paths.
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// No tab stop or group flag here; the first radio of each group adds both itself.
constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
constexpr DWORD kBox = WS_VISIBLE | BS_GROUPBOX;

// The default width of 40 suits short captions; the one-letter labels pass 8 to stay clear of the
// field beside them.
ControlTemplate Label(const char* text, int x, int y, int cx = 40) { return {-1, "STATIC", text, WS_VISIBLE, x, y, cx, 8}; }
}  // namespace

void velmora::RegisterBatchDialogResources() {
  // In Metrics the ten modes must stay together and in this order, because a radio's place in its
  // group follows the array and not the ids: counted from 0, 1110 is number 5 and 1136 number 9.
  // WS_GROUP on the LSB check box ends that group, and the one on Import Sidebearings opens the
  // sub-mode pair. That pair is plain BS_RADIOBUTTON, which does not check itself on a click, so
  // the dialog's code has to set the marks. In Data Management, WS_GROUP on the Input Groups field
  // closes the radio pair, and Cancel precedes OK in the tab order although OK is the default
  // button.
  platform::RegisterDialogTemplates(
      {{IDD_METRICS, "Metrics", kDialog, 0, 0, 330, 236,
        {{-1, "BUTTON", "Change Sidebearings", kBox, 7, 4, 156, 62},
         {-1, "BUTTON", "Change Width", kBox, 7, 70, 156, 40},
         {-1, "BUTTON", "Shift", kBox, 7, 114, 156, 26},
         {-1, "BUTTON", "Import Metrics", kBox, 170, 4, 153, 120},
         {-1, "BUTTON", "Sub-Mode", kBox, 176, 62, 141, 40},
         {-1, "BUTTON", "Export Metrics", kBox, 170, 128, 153, 26},
         // The ten modes, one radio group in this order.
         {IDC_METRICS_MODE, "BUTTON", "Enter absolute values", kRadio | WS_GROUP | WS_TABSTOP, 14, 16, 90, 10},
         {1105, "BUTTON", "Add / subtract", kRadio, 14, 30, 90, 10},
         {1106, "BUTTON", "Scale", kRadio, 14, 44, 90, 10},
         {1107, "BUTTON", "Symmetrical (left+right)", kRadio, 14, 82, 100, 10},
         {1108, "BUTTON", "Proportional", kRadio, 14, 96, 90, 10},
         {1110, "BUTTON", "Shift character", kRadio, 14, 126, 70, 10},
         {1129, "BUTTON", "Read from AFM file", kRadio, 176, 16, 90, 10},
         {1130, "BUTTON", "Read from TXT file", kRadio, 176, 30, 90, 10},
         {1131, "BUTTON", "Copy from another font", kRadio, 176, 44, 100, 10},
         {1136, "BUTTON", "Metrics File", kRadio, 176, 140, 90, 10},
         {IDC_METRICS_CHECK_LSB, "BUTTON", "LSB", kCheck | WS_GROUP, 110, 16, 30, 10},
         {IDC_METRICS_CHECK_RSB, "BUTTON", "RSB", kCheck, 110, 30, 30, 10},
         {IDC_METRICS_LSB, "EDIT", "", kEdit, 110, 44, 24, 12},
         {IDC_METRICS_RSB, "EDIT", "", kEdit, 136, 44, 24, 12},
         Label("1/100 mm", 110, 58, 40),
         Label("Width", 110, 76, 24),
         {IDC_METRICS_WIDTH, "EDIT", "", kEdit, 110, 86, 40, 12},
         Label("1/100 mm", 110, 100, 40),
         Label("X", 88, 126, 8),
         {IDC_METRICS_SHIFT_X, "EDIT", "", kEdit, 96, 124, 28, 12},
         Label("Y", 128, 126, 8),
         {IDC_METRICS_SHIFT_Y, "EDIT", "", kEdit, 134, 124, 26, 12},
         Label("1/100 mm", 96, 142, 40),
         {IDC_METRICS_SUB_SIDEBEARINGS, "BUTTON", "Import Sidebearings", WS_VISIBLE | BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP,
          182, 74, 120, 10},
         {IDC_METRICS_SUB_TOTAL_WIDTH, "BUTTON", "Import Total Width", WS_VISIBLE | BS_RADIOBUTTON, 182, 88, 120, 10},
         {IDC_METRICS_BROWSE, "BUTTON", "Browse...", kButton, 176, 106, 50, 14},
         {IDC_METRICS_FILE_NAME, "STATIC", "", WS_VISIBLE, 230, 109, 90, 8},
         {IDC_METRICS_LAYOUT_BUTTON, "BUTTON", "Layout file...", kButton, 7, 166, 60, 14},
         {IDC_METRICS_LAYOUT_NAME, "STATIC", "", WS_VISIBLE, 72, 169, 250, 8},
         {IDOK, "BUTTON", "OK", kDefault, 216, 214, 50, 14},
         {IDCANCEL, "BUTTON", "Cancel", kButton, 273, 214, 50, 14}}},
       {IDD_DATA_MANAGEMENT, "Data Management", kDialog, 0, 0, 300, 168,
        {Label("Import from:", 7, 9, 48),
         {IDC_DM_SOURCE, "EDIT", "", kEdit, 58, 7, 180, 12},
         {IDC_DM_SOURCE_BROWSE, "BUTTON", "Browse", kButton, 243, 6, 50, 14},
         {IDC_DM_ALL, "BUTTON", " All glyphs", kRadio | WS_GROUP | WS_TABSTOP, 14, 30, 80, 10},
         {IDC_DM_GROUPS, "BUTTON", "Glyph group(s):", kRadio, 14, 46, 80, 10},
         Label("Input Groups", 100, 32, 50),
         {IDC_DM_INPUT_GROUPS, "EDIT", "", kEdit | WS_GROUP, 152, 30, 141, 12},
         Label("Target Groups", 100, 48, 50),
         {IDC_DM_TARGET_GROUPS, "EDIT", "", kEdit, 152, 46, 141, 12},
         {IDC_DM_SUPERSEDE, "BUTTON", "Supersede existing Characters", kCheck, 14, 68, 150, 10},
         Label("Use batch file", 7, 96, 50),
         {IDC_DM_BATCH_FILE, "EDIT", "", kEdit, 58, 94, 180, 12},
         {IDC_DM_BATCH_BROWSE, "BUTTON", "Browse", kButton, 243, 93, 50, 14},
         {IDCANCEL, "BUTTON", "Cancel", kButton, 186, 146, 50, 14},
         {IDOK, "BUTTON", "OK", kDefault, 243, 146, 50, 14}}}});
}
