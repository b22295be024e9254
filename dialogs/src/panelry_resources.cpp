#include "panelry_resources.h"

#include "kfm_sheets.h"

#include "export_dialogs.h"

#include "string_table.h"

const std::vector<std::pair<UINT, std::string>>& PanelryStrings() {
  static const std::vector<std::pair<UINT, std::string>> table = {
      {13001, "Name"},
      {13002, "*** Result list box overflow! Save list to restore lost messages. ***"},
      {13003, "Text Files (*.txt)"},
      {13004, "*.txt"},
      {13006, "Browse for Folder"},
      {13008, "The file \"%1\" does not exist!"},
      {13009, "The directory \"%1\" does not exist!"},
      {13010, "\"%1\" is a directory but should be a file!"},
      {13011, "\"%1\" is a file but should be a directory!"},
      {13012, "A file named \"%1\" is already existing. Do you want to replace this file with the new one?"},
      {13014, "*** conversion error: not enough memory ***"},
      {13015, "*** conversion error: open T1 file failed ***"},
      {13016, "*** conversion error: open CHA file failed ***"},
      {13017, "*** conversion error: open KFM file failed ***"},
      {13018, "*** conversion error: BE file input or output failed ***"},
      {13019, "*** conversion error: unknown ***"},
      {13023, "Sorry, you must enter a file name."},
      {13024, "*** sorry, conversion of unknown format not supported ***"},
      {13025, "*** error: unable to copy file \"%1\" to \"%2\" ***"},
      {13026, "*** error: Macintosh Type 1 to intermediate PC Type 1 conversion failed ***"},
      {13027, "*** error reading Macintosh 'sfnt' resource ***"},
      {13028, "*** warning: unable to copy AFM file ***"},
      {13029, "*** warning : messages received from conversion module ***"},
      {13030, "*** end of messages ***"},
      {13031, "*** error: format conversion failed with error code %d ***"},
      {13032, "Advanced: view/change KFM and PAR file entries"},
      {13033, "One or more of the target files are already existing. Do you want to overwrite existing files?"},
      {13034, "*** note: user refused to overwrite existing target files ***"},
      {13035, "One or more of the target files are already existing. Do you want to overwrite all existing "
              "files in batch processing without asking again?"},
      {13036, "*** warning: unable to copy Spacing file \"%1\" ***"},
      {13039, "*** error : unable to copy feature file \"%1\" ***"},
      {13041, "*** warning: kerning export failed, use AFM or TFM for none OTF export ***"},
      {13043, "* character layout file is \"%1\""},
      {13044, "* encoding key is \"%1\""},
      {13045, "* output directory is \"%1\""},
      {13047, "* using character layout and code page standards"},
      {13048, "* export format is \"%1\""},
      {13049, "* creating missing KFM file \"%1\""},
      {13050, "*** warning: change working directory to \"%s\" failed with error code %d ***"},
      {13051, "%1 : %2"},
      {13052, "* target body size for import is %d"},
      {13053, "+ font import is being started\n+ input: \"%1\"\n+ output: \"%2\""},
      {13054, "- output: \"%2\"\n- input: \"%1\"\n- font import has been finished"},
      {13055, "+ export of font file \"%1\" is being started"},
      {13056, "- export of font file \"%1\" has been finished"},
      {13057, "Font Export: %1"},
      {13058, "Font Import: %1"},
      {13059, "Command Files (*.cmd)"},
      {13060, "Sorry, can't tell font format of file \"%1\"."},
      {13061, "Background import of file \"%s\" failed with error code %d."},
  };
  return table;
}

const std::vector<DialogTemplate>& PanelryDialogTemplates() {
  static const std::vector<DialogTemplate> templates = {
      {IDD_RESULT_LISTING, "Result Listing", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 340, 220,
       {
           {IDC_LOG_LIST, "LISTBOX", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT,
            7, 7, 326, 182},
           {IDC_LOG_SAVE, "BUTTON", "Save Listing ...", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 7, 197, 70, 16},
           {IDC_LOG_PRINT, "BUTTON", "Print Listing ...", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 84, 197, 70, 16},
           {IDC_LOG_VIEW, "BUTTON", "View Listing ...", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 161, 197, 70, 16},
           {IDOK, "BUTTON", "Close", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 276, 197, 57, 16},
       }},
  };
  return templates;
}

void PanelryRegisterResources() {
  platform::RegisterStrings(PanelryStrings());
  platform::RegisterDialogTemplates(PanelryDialogTemplates());
  platform::RegisterDialogTemplates(ExportDialogTemplates());
  KFMSheetRegisterResources();
}
