// Velmora's templates and strings of Batch>Merge Composites, Replace Base Characters and
// EPS Output, and its Merge Composites dialog.
#include "velmora_batch_composites.h"

#include "string_table.h"
#include "ustral.h"

namespace {
// The export Batch>EPS Output calls.
QKtoEPSEntry g_pQKtoEPSEntry = nullptr;

constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kDefault = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// Radio buttons carry no tab stop of their own; the first of a group has it, so Tab enters the
// group once and the arrow keys move within it.
constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
constexpr DWORD kFirstRadio = kRadio | WS_GROUP | WS_TABSTOP;
constexpr DWORD kBox = WS_VISIBLE | BS_GROUPBOX;

// The id -1 marks a control no code looks up. The default height of 8 dialog units is one line of
// text.
ControlTemplate Label(const char* text, int x, int y, int cx, int cy = 8) {
  return {-1, "STATIC", text, WS_VISIBLE, x, y, cx, cy};
}
}  // namespace

// ------------------------------------------------------------------ resources

void velmora::RegisterCompositeDialogResources() {
  // Register before one of these dialogs opens: the dialog classes pass on ids, not the templates
  // or texts themselves.
  platform::RegisterStrings({
      {IDS_GIVE_ACCENT, "Please give a accent char number"},
      {IDS_SELECT_COMPOSITES_FILE, "Please select a composite text file"},
      {IDS_GIVE_BASE_AND_COMPOSITE, "please give right base char number and composite char number"},
  });
  // Positions are in dialog units. The seven adjustment choices form one radio group, which runs
  // from IDC_MCOMP_MODE to the X field, where WS_GROUP starts the next; without that flag the
  // group would run on. Rows are 12 units apart, so the seventh, "Numeric :", sits at 88 + 6 * 12
  // = 160. The ids do not follow the rows (1042, 1013, 1044), so a row cannot be computed from an
  // id.
  platform::RegisterDialogTemplates(
      {{IDD_MERGE_COMPOSITES, "Merge Composites", kDialog, 0, 0, 300, 200,
        {Label("Base char.", 7, 9, 40),
         {IDC_MCOMP_BASE_CHARS, "EDIT", "", kEdit, 52, 7, 180, 12},
         Label("Composites", 7, 25, 40),
         {IDC_MCOMP_COMPOSITES, "EDIT", "", kEdit, 52, 23, 180, 12},
         Label("Accent", 7, 41, 40),
         {IDC_MCOMP_ACCENT, "EDIT", "", kEdit, 52, 39, 40, 12},
         {IDC_MCOMP_FROM_FILE, "BUTTON", "Input from file", kCheck, 7, 58, 70, 10},
         {IDC_MCOMP_FILE, "EDIT", "", kEdit, 80, 57, 180, 12},
         {IDC_MCOMP_BROWSE, "BUTTON", "...", kButton, 264, 56, 20, 14},
         {-1, "BUTTON", "Adjustement", kBox, 7, 76, 150, 116},
         {IDC_MCOMP_MODE, "BUTTON", "LSB / LSB", kFirstRadio, 14, 88, 80, 10},
         {1042, "BUTTON", "RSB / RSB", kRadio, 14, 100, 80, 10},
         {1013, "BUTTON", "LSB / RSB", kRadio, 14, 112, 80, 10},
         {1044, "BUTTON", "RSB / LSB", kRadio, 14, 124, 80, 10},
         {1045, "BUTTON", "Center Width", kRadio, 14, 136, 80, 10},
         {1125, "BUTTON", "Center Total Width", kRadio, 14, 148, 80, 10},
         {1043, "BUTTON", "Numeric :", kRadio, 14, 160, 50, 10},
         Label("X", 66, 176, 8),
         {IDC_MCOMP_X, "EDIT", "", kEdit | WS_GROUP, 76, 174, 30, 12},
         Label("Y", 110, 176, 8),
         {IDC_MCOMP_Y, "EDIT", "", kEdit, 120, 174, 30, 12},
         {-1, "BUTTON", "Options ", kBox, 164, 76, 129, 50},
         Label("y-Offset", 170, 90, 34),
         {IDC_MCOMP_Y_OFFSET, "EDIT", "", kEdit, 206, 88, 40, 12},
         {IDC_MCOMP_KEEP_WIDTH, "BUTTON", "Keep CharacterWidth ", kCheck, 170, 108, 110, 10},
         {IDOK, "BUTTON", "OK", kDefault, 186, 176, 50, 14},
         {IDCANCEL, "BUTTON", "Cancel", kButton, 243, 176, 50, 14}}},
       editorkit::ReplaceCompositeTemplate(),
       editorkit::EpsOutputTemplate(IDD_QKTOEPS, "QKtoEPS")});
}

// ------------------------------------------------------------------ Merge Composites

namespace {
// The initializers go by position: template, then the messages for the file, the base and
// composite numbers, and the accent. All are UINT constants, so two swapped ones would still
// compile and show the wrong text.
constexpr editorkit::MergeCompositesForm kMergeCompositesForm{IDD_MERGE_COMPOSITES, IDS_SELECT_COMPOSITES_FILE,
                                                              IDS_GIVE_BASE_AND_COMPOSITE, IDS_GIVE_ACCENT};
}  // namespace

CMergeCompositesDlg::CMergeCompositesDlg(CWnd* parent) : editorkit::CMergeCompositesDlg(kMergeCompositesForm, parent) {}


// The first call returns null, as nothing is installed until then. A caller that replaces the
// entry for a while can pass the returned value back to restore it.
QKtoEPSEntry velmora::SetQKtoEPSEntry(QKtoEPSEntry entry) {
  QKtoEPSEntry before = g_pQKtoEPSEntry;
  g_pQKtoEPSEntry = entry;
  return before;
}

QKtoEPSEntry velmora::GetQKtoEPSEntry() { return g_pQKtoEPSEntry; }

// Gives the address and installs nothing; SetQKtoEPSEntry has to be called with it to take effect.
QKtoEPSEntry velmora::DefaultQKtoEPSEntry() { return &qktoeps_interface; }
