// The templates of the editor's dialogs.
#include <string>
#include <utility>
#include <vector>

#include "font_header_dlg.h"
#include "guide_lines_dlg.h"
#include "printing_dialogs.h"
#include "quintra_small_dialogs.h"
#include "quintra_function_dialogs.h"
#include "quintra_dialogs.h"
#include "quintra_setting_text.h"
#include "quintra_batch_dialogs.h"
#include "quintra_char_editor.h"
#include "select_character_dlg.h"
#include "quintra_resources.h"
#include "string_table.h"

namespace {
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
// ES_AUTOHSCROLL lets a value longer than the box be typed; without it input stops at the box's
// edge.
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kLabel = WS_VISIBLE | SS_RIGHT;
// Neither tab stop nor border: a value drawn with this style can be read but not edited.
constexpr DWORD kValue = WS_VISIBLE;
constexpr DWORD kHeading = WS_VISIBLE | WS_BORDER;  // a label with a static edge

// Lays out the read-out as a grid: first the headings, which share id -1 because nothing has to
// find them again, then the values, each under its own id so that its text can be set.
std::vector<ControlTemplate> MeasurementControls() {
  // Column headers and row labels; each value a plain static reading "0".
  std::vector<ControlTemplate> c = {
      {-1, "STATIC", "Current Point", kHeading, 30, 3, 48, 10},
      {-1, "STATIC", "Last Point ", kHeading, 80, 3, 48, 10},
      {-1, "STATIC", "Difference", kHeading, 130, 3, 48, 10},
      {-1, "STATIC", "X", kHeading, 4, 14, 24, 10},
      {-1, "STATIC", "Y", kHeading, 4, 25, 24, 10},
      {-1, "STATIC", "K", kHeading, 4, 36, 24, 10},
      {-1, "STATIC", "No", kHeading, 4, 47, 24, 10},
      {-1, "STATIC", "C No", kHeading, 4, 58, 24, 10},
      {-1, "STATIC", "Distance ", kHeading, 130, 36, 48, 10},
      {-1, "STATIC", "Angle", kHeading, 130, 58, 20, 10},
  };
  struct Value {
    int id, x, y, cx;
  };
  // A value sits 2 right of and 1 below the corner of its cell: column 30 and row 14 give 32, 15
  // for the current X. The ids follow no grid order (1007, 1000 and 1009 are X of the current
  // point, of the last point and the difference), so an entry that moves must keep its id.
  // Distance is read one row under its heading, Angle to the right of its heading.
  const Value values[] = {{1007, 32, 15, 44}, {1000, 82, 15, 44}, {1009, 132, 15, 44}, {1008, 32, 26, 44},
                          {1006, 82, 26, 44}, {1010, 132, 26, 44}, {1001, 32, 37, 44}, {1002, 82, 37, 44},
                          {1011, 132, 48, 44}, {1058, 32, 48, 44}, {1061, 82, 48, 44}, {1059, 32, 59, 44},
                          {1060, 82, 59, 44}, {1012, 152, 59, 28}};
  for (const Value& v : values) c.push_back({v.id, "STATIC", "0", kValue, v.x, v.y, v.cx, 8});
  return c;
}

// Gathers this program's own templates, some written out here and some made by the shared
// builders. In the character header only the total width, LSB and RSB are edit fields; the width
// and the extremes are static texts. An edit starts 2 above its label, 16 against 18, so that the
// two texts line up. The measurement window has no WS_SYSMENU and so no close box in its caption.
std::vector<DialogTemplate> Templates() {
  return {
      {quintra::IDD_ABOUTBOX, "About Quintra", kDialog, 0, 0, 217, 55,
       {{quintra::IDC_ABOUT_NAME, "STATIC", "", WS_VISIBLE, 40, 10, 130, 8},
        {quintra::IDC_ABOUT_NOTICE, "STATIC", "", WS_VISIBLE, 40, 25, 130, 8},
        {IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 178, 7, 32, 14}}},
      {quintra::IDD_NEW_FILE_OR_CHAR, "File New Config Dialog", kDialog, 0, 0, 187, 82,
       {{IDC_NEW_CHOICE_LIST, "LISTBOX", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT,
         7, 7, 110, 68},
        {IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 130, 7, 50, 14},
        {IDCANCEL, "BUTTON", "Cancel", kButton, 130, 24, 50, 14}}},
      {quintra::IDD_CHARACTER_HEADER, "Character Header", kDialog, 0, 0, 187, 127,
       {{-1, "BUTTON", "CharHeader:", WS_VISIBLE | BS_GROUPBOX, 7, 4, 118, 116},
        {-1, "STATIC", "Total Width:", kLabel, 12, 18, 45, 8},
        {IDC_HDR_TOTAL, "EDIT", "", kEdit, 62, 16, 55, 12},
        {-1, "STATIC", "LSB:", kLabel, 12, 33, 45, 8},
        {IDC_HDR_LSB, "EDIT", "", kEdit, 62, 31, 55, 12},
        {-1, "STATIC", "Width:", kLabel, 12, 48, 45, 8},
        {IDC_HDR_WIDTH, "STATIC", "", kValue, 62, 48, 55, 8},
        {-1, "STATIC", "RSB:", kLabel, 12, 61, 45, 8},
        {IDC_HDR_RSB, "EDIT", "", kEdit, 62, 59, 55, 12},
        {-1, "STATIC", "XMin:", kLabel, 12, 76, 45, 8},
        {IDC_HDR_XMIN, "STATIC", "", kValue, 62, 76, 55, 8},
        {-1, "STATIC", "XMax:", kLabel, 12, 87, 45, 8},
        {IDC_HDR_XMAX, "STATIC", "", kValue, 62, 87, 55, 8},
        {-1, "STATIC", "YMin:", kLabel, 12, 98, 45, 8},
        {IDC_HDR_YMIN, "STATIC", "", kValue, 62, 98, 55, 8},
        {-1, "STATIC", "YMax:", kLabel, 12, 109, 45, 8},
        {IDC_HDR_YMAX, "STATIC", "", kValue, 62, 109, 55, 8},
        {IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 130, 88, 50, 14},
        {IDCANCEL, "BUTTON", "Cancel", kButton, 130, 106, 50, 14}}},
      // Popup with a caption, hidden until shown.
      {quintra::IDD_MEASUREMENT, "Measurment ", WS_POPUP | WS_CAPTION, 0, 0, 183, 74, MeasurementControls()},
      editorkit::SelectCharacterTemplate(quintra::IDD_SELECT_CHARACTER, "BE Number"),
      editorkit::FontHeaderTemplate(true),
      editorkit::GuideLinesTemplate(quintra::IDD_GUIDE_LINES, "Set Vertical and/or horizontal Guide Lines"),
  };
}
}  // namespace

// Fills the dialog and string tables, so it must run before a dialog is opened. The order of the
// calls matters, because a template registered later takes the place of an earlier one with the
// same id.
void quintra::RegisterDialogResources() {
  // The character-number question and the Tip of the Day are the QK editor's dialogs
  // with this program's texts; the new-document choice has its own template.
  QkEditorRegisterDialogResources();
  // The shared parameter dialogs first: this program's font header template (with its
  // units) replaces theirs.
  quintra::RegisterSmallDialogResources();
  // Has to follow the shared parameter dialogs, since its Contouring template takes the place of
  // theirs.
  quintra::RegisterFunctionDialogResources();
  platform::RegisterDialogTemplates(Templates());
  // The Printing Options of the font window (template 122) and its proof text dialog.
  editorkit::RegisterPrintingDialogResources(122);
  // The filter is a row of label and pattern pairs split by bars and closed by a double bar.
  editorkit::SetProofFontFileFilter("be", "BE Files (*.be)|*.be|All Files (*.*)|*.*||");
  quintra::RegisterSettingTextDialog();
  // The font administration's Batch dialogs and the archive dialogs of the file choice.
  quintra::RegisterBatchDialogResources();
  quintra::RegisterCoordinateListResources();
  // The first two ids are aliases of the shared chooser's item ids, so these texts give the shared
  // new-document dialog this program's wording.
  platform::RegisterStrings({{IDS_NEW_BE_FONT, "New BE Font"}, {IDS_NEW_BE_CHARACTER, "New BE Character"},
                             {IDS_CHARACTER_EXISTS, "Character exist already (Overwrite?)"},
                             {IDS_FIRST_CREATE_FONT, "You should first create new font file,\nor open one exist font file!"},
                             {IDS_CONFIRM_NEW_CHAR, "Character New Confirm"},
                             {quintra::IDS_NOT_VALID_FORMAT, "Not Validate File Format!"},
                            {quintra::IDS_CHARACTER_NOT_FOUND, "The Character has not been found in this font."}});
}
