// The program's resource tables: strings, the main dialog and the About box, the splash
// picture.
#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "editor_model.h"
#include "options_dlg.h"
#include "panelry_resources.h"
#include "splash_wnd.h"
#include "string_table.h"
#include "tolvane.h"

// Hands the program's literal data to the registries from which windows and messages are served:
// the title, the numbered strings, the splash text and the dialog templates. The constructor of
// the application object calls it, so the data is in place before InitInstance creates the main
// dialog. The only locals are shorthands for style combinations that the templates share.
void tolvane::RegisterResources() {
  // The same constant captions the main dialog and the About box, while the menu text and the
  // splash lines spell the name out and have to be changed separately.
  platform::SetAppTitle(kProgramName);
  PanelryRegisterResources();
  // Texts are found by number, so an entry keeps its number when its wording changes. %1 and %2
  // are numbered places that may stand in either order: 102 shows the input (%1) before the output
  // (%2), its counterpart 105 the reverse, with the same arguments. %d and %ld are printf
  // conversions for int and long, so their type and order must match the values supplied; some
  // entries mix both forms.
  platform::RegisterStrings({
      {101, "&About this HVX Zephlin tool ..."},
      {102, "+ font file conversion is being started\n+ input: \"%1\"\n+ output: \"%2\""},
      {103, "Batch processing is being started."},
      {104, "End of batch processing."},
      {105, "- output: \"%2\"\n- input: \"%1\"\n- font file conversion has been finished"},
      {106, "* character layout file is \"%1\""},
      {107, "* encoding key is \"%1\""},
      {108, "* output directory is \"%1\""},
      {109, "* using character layout and code page standards"},
      {110, "*** note: user refused to overwrite existing file \"%1\" ***"},
      {111, "The output file \"%1\" is already existing. Do you want to overwrite this file and all files that may "
            "follow?"},
      {114, "* em-square of output font files is %d"},
      {115, "*** note: batch processing has been canceled ***"},
      {116, "* BE tolerance values [metrics in em-square units]:"},
      {120, "Sorry, no output directory is specified."},
      {121, "*** error : output directory not specified ***"},
      {122, "The character layout file \"%1\" is missing or invalid or does not contain the encoding keys \"%2\" or "
            "\"PSName\"."},
      {123, "*** error: missing or invalid character layout file ***"},
      {124, "Sorry, no file selected for this operation."},
      {126, "Sorry, there are different numbers of source files A and B selected. To process couples of files in "
            "alphabetical order ensure that both numbers are the same."},
      {127, "*** error: different number of source files A and B ***"},
      {IDS_ABOUT_MENU, "&About HVX Tolvane ..."},
      {139, "* BE stem and serif parameters [metrics in em-square units]:"},
      {140, "* BE contour parameters:"},
      {142, "* QK stem and serif parameters [metrics in em-square units]:"},
      {143, "* QK contour parameters:"},
      {144, "* QK tolerance values [metrics in em-square units]:"},
      {152, "*** error : output file(s) not specified ***"},
      {154, "Cancel batch processing?  [%d of %d items left]"},
      {IDS_GUIDE_NOTE, "*** note: using font header guidelines instead of missing 'H', 'x', and/or 'p' data ***"},
      {IDS_UNKNOWN, "unknown"},
      {IDS_VARIOUS, "various"},
      {IDS_CHECK_AND_CORRECT_LINE, "+ checking font file \"%1\"\n  and writing corrections to \"%2\""},
      {IDS_CHECK_ONLY_LINE, "+ checking font file \"%1\" without correcting"},
      {IDS_FILE_FINISHED_LINE, "- checking/correcting of font file \"%1\" has been finished"},
      {IDS_EM_SQUARE_LINE, "* em-square is %d, metrics data refer to this value"},
      {205, "+ file \"%1\" has been successfully deleted"},
      {206, "*** error: an attempt to delete font file \"%1\" has failed ***"},
      {207, "You are about to delete all font files selected in the target directory, including suplementary files "
            "such as '.tfm', '.kfm', '.par'... Are you sure you want to do that?"},
      {208, "Delete font file \"%1\" and related files ('.kfm','.tfm','.par') ?"},
      {211, "Sorry, at least two of the source and target files are actually the same file \"%1\". The requested "
            "operation can only be performed with different files."},
      {212, "*** error: at least two source/target files are the same \"%1\" ***"},
      {222, "*** error: no file selected for this operation ***"},
      {228, "*** error: input file \"%1\" not found ***"},
      {230, "*** error : processing failed ***"},
      {244, "Sorry, the requested operation can only be performed with input files of the same font format."},
      {245, "*** error: input files differ in font format ***"},
      {254, "* export format is \"%1\""},
      {255, "%1 : %2"},
      {256, "Cancel ..."},
      {IDS_CANNOT_OPEN, "*** error: unable to open input/output file ***"},
      {IDS_CHAR_UNREADABLE, "*** error: character %ld of font file \"%1\" cannot be read ***"},
      {IDS_CHAR_UNSAVED, "*** error: character %ld of font file \"%1\" cannot be saved ***"},
      {IDS_FONT_UNSAVED, "*** error: font file \"%1\" cannot be saved ***"},
  });
  RegisterOptionsDialogs();
  // The version line is a literal and does not follow any constant. Registration happens whether
  // or not the splash is shown; m_bShowSplash decides that later, in InitInstance.
  editorkit::RegisterSplashPicture(IDB_TOLVANE_SPLASH, {"Tolvane", "Batch font checking", "Version 2.7.0",
                                                        "Korrin type-production suite", "All rights reserved"});
  // WS_TABSTOP lets the Tab key reach a control, which is why group boxes and static texts go
  // without it.
  const DWORD v = WS_VISIBLE, tab = WS_VISIBLE | WS_TABSTOP, group = WS_VISIBLE | BS_GROUPBOX;
  // The file lists allow multiple selection, since LVS_SINGLESEL is absent, and LVS_SHOWSELALWAYS
  // keeps it visible when a button takes the focus. Sorting means that an item may not end up at
  // the index it was inserted with.
  const DWORD list = tab | WS_BORDER | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SORTASCENDING | LVS_SHOWSELALWAYS;
  // CBS_DROPDOWNLIST allows picking but no typing, and CBS_SORT orders the entries by text, so
  // positions do not follow the order of adding.
  const DWORD dirCombo = tab | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, edit = tab | WS_BORDER | ES_AUTOHSCROLL;
  // The four numbers of a control are x, y, width and height. The source group covers 7 to 222 and
  // the target group 228 to 443, which leaves a margin of 7 in the width of 450. A combo box
  // height includes its dropped list, hence 100 for a box whose neighbour starts 16 lower. The
  // order of the entries is also the Tab order. Enter triggers the default button, IDOK, and Esc
  // sends IDCANCEL, the Quit button.
  platform::RegisterDialogTemplates(
      {{IDD_TOLVANE, kProgramName, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 450, 300,
        {{IDC_SOURCE_GROUP, "BUTTON", "Source Directory", group, 7, 4, 215, 130},
         {IDC_SOURCE_DIR, "COMBOBOX", "", dirCombo, 12, 16, 180, 100},
         {IDC_SOURCE_BROWSE, "BUTTON", "...", tab, 196, 16, 20, 13},
         {IDC_SOURCE_LIST, "SysListView32", "", list, 12, 32, 205, 80},
         {IDC_SOURCE_FILE, "EDIT", "", edit, 12, 116, 205, 12},
         {IDC_TARGET_GROUP, "BUTTON", "Target Directory", group, 228, 4, 215, 130},
         {IDC_TARGET_DIR, "COMBOBOX", "", dirCombo, 233, 16, 180, 100},
         {IDC_TARGET_BROWSE, "BUTTON", "...", tab, 417, 16, 20, 13},
         {IDC_TARGET_LIST, "SysListView32", "", list, 233, 32, 205, 66},
         {IDC_TARGET_FILE, "EDIT", "", edit, 233, 101, 205, 12},
         {IDC_DELETE, "BUTTON", "Delete", tab, 233, 116, 50, 14},
         {IDC_CHECK, "BUTTON", "Check", tab, 7, 143, 68, 14},
         {IDOK, "BUTTON", "Check and Correct", tab | BS_DEFPUSHBUTTON, 80, 143, 82, 14},
         {-1, "BUTTON", "Basic Format", group, 168, 136, 112, 26},
         {IDC_FORMAT, "COMBOBOX", "", tab | CBS_DROPDOWNLIST | CBS_SORT, 174, 145, 100, 60},
         {IDC_OPTIONS, "BUTTON", "Options ...", tab, 288, 143, 70, 14},
         {IDC_RESULT_GROUP, "BUTTON", "Result Listing", group, 7, 164, 290, 130},
         {IDC_RESULT_LIST, "LISTBOX", "", tab | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, 12, 175,
          280, 96},
         {IDC_SAVE_LISTING, "BUTTON", "Save Listing ...", tab, 12, 275, 72, 14},
         {IDC_PRINT_LISTING, "BUTTON", "Print Listing ...", tab, 88, 275, 72, 14},
         {IDC_VIEW_LISTING, "BUTTON", "View Listing ...", tab, 164, 275, 72, 14},
         {IDC_OPTIONS_GROUP, "BUTTON", "Selected Options", group, 302, 164, 141, 92},
         {IDC_SELECTED_OPTIONS, "EDIT", "", tab | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 307, 175, 131,
          76},
         {IDC_PICTURE, "STATIC", "", v, 302, 260, 40, 34},
         {IDC_ABOUT, "BUTTON", "About ...", tab, 346, 275, 46, 14},
         {IDCANCEL, "BUTTON", "Quit", tab, 397, 275, 46, 14}}},
       {IDD_ABOUTBOX, kProgramName, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 220, 60,
        {{IDC_ABOUT_TEXT, "STATIC", "", v, 40, 10, 170, 10},
         {IDC_ABOUT_NOTICE, "STATIC", "", v, 40, 24, 170, 10},
         {IDOK, "BUTTON", "OK", tab | BS_DEFPUSHBUTTON, 163, 40, 50, 14}}}});
}
