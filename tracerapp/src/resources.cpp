// The program's resource tables: strings and the main page's template.
#include "ostrel.h"
#include "string_table.h"

void ostrel::RegisterResources() {
  platform::SetAppTitle("Ostrel");
  platform::RegisterStrings({
      {IDS_CONVERSION_DONE, "conversion done successfully"},
      {IDS_SHEET_CAPTION, "HVX Ostrel "},
      {IDS_INPUT_OPTIONS, "Input Option(s)"},
      {IDS_OUTPUT_OPTIONS, "Output Option(s)"},
      {IDS_QK_FORMAT, "QK Format"},
      {IDS_EPS_FORMAT, "EPS Format"},
      {IDS_BE_FORMAT, "BE Format"},
      {IDS_EXIT, "Exit"},
      {IDS_APPLY, "Apply"},
      {IDS_CONVERT, "Convert"},
      {IDS_TRACING, "Tracing"},
      {IDS_PARAMETER_FILE_MISSING, "File %s can not be found"},
      {IDS_PARAMETER_FILE_UNWRITTEN, "File %s can not be written: the tracing parameter sets were not stored"},
      {IDS_CONVERSION_INCOMPLETE, "Not every step of the conversion succeeded.\n\nMade: %1\nFailed: %2"},
      {IDS_NOTHING_MADE, "nothing"},
      {IDS_EPS_FILES, "EPS files"},
  });
  const DWORD radio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
  platform::RegisterDialogTemplates(
      {{IDD_ZQPPTIFF, "HVX Ostrel", WS_CHILD | WS_CAPTION, 0, 0, 250, 170,
        {{0, "BUTTON", "Input Options", WS_VISIBLE | BS_GROUPBOX, 7, 7, 110, 110},
         {IDC_INPUT_SCANNER, "BUTTON", "Scanner", radio | WS_GROUP | WS_DISABLED, 15, 20, 90, 16},
         {IDC_INPUT_TIFF, "BUTTON", "TIFF", radio, 15, 40, 90, 16},
         {IDC_INPUT_SC, "BUTTON", "SC format", radio, 15, 60, 90, 16},
         {IDC_INPUT_QK, "BUTTON", "QK format", (radio & ~WS_VISIBLE) | WS_DISABLED, 15, 80, 90, 16},
         {IDC_SELECT_SCANNER, "BUTTON", "Select Scanner", WS_VISIBLE | WS_TABSTOP | WS_DISABLED, 15, 122, 90, 16},
         {0, "BUTTON", "Output Options", WS_VISIBLE | BS_GROUPBOX, 125, 7, 118, 110},
         {IDC_OUTPUT_LIST, "LISTBOX", "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_MULTIPLESEL,
          133, 20, 102, 88},
         {IDC_CONVERT, "BUTTON", "Tracing", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 160, 122, 75, 16},
         {IDC_CAPTION_INPUT, "STATIC", "", 0, 7, 145, 110, 10},
         {IDC_CAPTION_OUTPUT, "STATIC", "", 0, 125, 145, 118, 10}}}});
}
