// The program's resource tables: strings, menus, accelerators and the tool bar.
#include <tuple>
#include <vector>

#include "afx_dialog.h"
#include "archive_dialogs.h"
#include "parameter_dialogs.h"
#include "qk_editor_dialogs.h"
#include "string_table.h"
#include "velmora.h"

// Fills the platform's resource registries from tables in code, so that strings, dialogs, menus,
// shortcuts and tool bars can be looked up by number. It keeps no state of its own and has to run
// before a window or menu asks for one of these ids. The tables meet only through their ids: one
// command number can link a menu item, a shortcut, a button, its icon and its hint text, so
// changing an id in one table means changing it in the others. Strings come first, then dialog
// templates, menus, accelerators, tool bars and icons.
void velmora::RegisterResources() {
  // In a command's string the part before the newline is the status bar prompt and the part after
  // it the button's tip; 600 to 623 begin with the newline, so they have a tip but no prompt. The
  // IDR_VELMORTYPE string is different: its fields are found by position, so the empty first field
  // must keep its newline. Counting from there, the fourth field is the file filter's text and the
  // fifth its extensions.
  platform::RegisterStrings({
      {IDR_MAINFRAME, "HVX Velmora"},
      {IDR_VELMORTYPE,
       "\nQK Font\nQK Font\nQKEdit Files (*.qk;*.qi) \n.QK;.QI\nVelmora.Document\nQK Document\nQKFO\nQK Files"},
      {AFX_IDS_IDLEMESSAGE, "Ready"},
      {ID_FILE_NEW, "Create a new font or character\nNew"},
      {ID_FILE_OPEN, "Open an existing font\nOpen"},
      {ID_FILE_SAVE_AS, "Save the font under a new name\nSave As"},
      {ID_FILE_CLOSE, "Close the font\nClose"},
      {ID_APP_ABOUT, "Display program information\nAbout"},
      {ID_INDICATOR_POSITION, " "},
      {ID_FILE_SELECT_CHARACTER, "Select Character from QK Number"},
      {ID_INDICATOR_CAPS, "CAP"},
      {ID_INDICATOR_NUM, "NUM"},
      {ID_INDICATOR_SCRL, "SCRL"},
      {600, "\nArrow"},
      {601, "\nMove screen"},
      {602, "\nZoom +,-"},
      {603, "\nDelete Point"},
      {604, "\nInsert Point"},
      {605, "\nChange Label"},
      {606, "\nMeasurement"},
      {607, "\nFit Point to guide line"},
      {608, "\nDigitization"},
      {609, "\nSet SC Backgroud"},
      {610, "\nAdjust Baseline"},
      {611, "\nT Disconnection"},
      {612, "\nI Disconnection"},
      {613, "\nShift Smooth"},
      {614, "\nRotate"},
      {615, "\nScaling"},
      {616, "\nCircle"},
      {617, "\nRectangle"},
      {618, "\nTriangle"},
      {619, "\nPolyline"},
      {620, "\nStar"},
      {621, "\nEllipsis"},
      {622, "\nSet QK Background"},
      {623, "\nChange Sense of Rotation"},
      {32773, "Reset the view\nReset"},
      {32799, "Show the point marks\nMarks"},
      {32778, "Filled display\nFill Color"},
      {32781, "Cross-hair cursor\nCross cursor"},
      {32772, "Show the grid\nGrids"},
      {32839, "Show the vertical guide lines\nVertical Guidelines"},
      {32840, "Show the horizontal guide lines\nHorizontal Guidelines"},
      {32857, "Set the background character\nSetBackground Char"},
      {32847, "Display colour and raster\nDisplay color and raster"},
      {IDS_NO_VALID_FORMAT, "No valid file format!"},
      {IDS_READ_ONLY_FILE,
       "Please check the file type if it is a read only file?\nif yes, please change it to normal attribute."},
      {IDS_FILE_RASTER_MISSING, "File with raster-definitions not found:"},
      {IDS_INDEX_OF_CHAR, "Index of char is  "},
      {IDS_HELP_MENU, "&Help"},
      {IDS_TIP_MENU_ITEM, "Ti&p of the Day..."},
      {ID_TIP_OF_THE_DAY, "Show a tip of the day\nTip of the Day"},
  });
  QkEditorRegisterDialogResources();
  velmora::RegisterEditorDialogResources();
  velmora::RegisterParameterDialogResources();
  velmora::RegisterArchiveDialogResources();
  platform::RegisterDialogTemplates(
      {{IDD_ABOUTBOX, "About Velmora", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 235, 70,
        {{IDC_ABOUT_NAME, "STATIC", "", WS_VISIBLE, 40, 10, 180, 8},
         {IDC_ABOUT_NOTICE, "STATIC", "", WS_VISIBLE, 40, 25, 180, 8},
         {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 178, 48, 50, 14}}}});
  // The character information bar: the preview frame (its read-outs come with the editor).
  platform::RegisterDialogTemplates({{IDD_CHAR_INFO_BAR, "CharInfo", WS_CHILD, 0, 0, 90, 120,
                                      {{1201, "STATIC", "", WS_VISIBLE | WS_BORDER, 5, 5, 80, 80}}}});
  // The main frame's modeless dialogs and the Measurment bar.
  {
    // Fixed labels have id 0 because nothing needs to address them, while each value field below
    // has its own id and starts as "0". The group box runs from 4 to 236 across and from 2 to 108
    // down, inside the 240 x 112 template.
    std::vector<ControlTemplate> m = {
        {0, "BUTTON", "measurment", WS_VISIBLE | BS_GROUPBOX, 4, 2, 232, 106},
        {0, "STATIC", "Current Point", WS_VISIBLE, 40, 12, 50, 8},
        {0, "STATIC", "Previous Point ", WS_VISIBLE, 100, 12, 55, 8}};
    // The three arrays are parallel: index r gives a row's label, its current-point field and its
    // previous-point field. The ids do not follow a regular step, so they are listed rather than
    // computed; for r = 3 the row is "No" with fields 1058 and 1061. A new row needs an entry in
    // all three arrays and a higher loop bound.
    const char* rows[] = {"X", "Y", "K", "No", "C No"};
    const int cur[] = {1007, 1008, 1001, 1058, 1059}, prev[] = {1000, 1006, 1002, 1061, 1060};
    for (int r = 0; r < 5; ++r) {
      // Rows start at 24, 36, 48, 60 and 72, and the last one ends at 80, just above the DX line
      // at 86. A sixth row would start at 84 and overlap that line.
      const int y = 24 + r * 12;
      m.push_back({0, "STATIC", rows[r], WS_VISIBLE, 10, y, 25, 8});
      m.push_back({cur[r], "STATIC", "0", WS_VISIBLE, 40, y, 50, 8});
      m.push_back({prev[r], "STATIC", "0", WS_VISIBLE, 100, y, 50, 8});
    }
    // The results form two pairs on the same two lines: DX and DY on the left, Distance and Angle
    // on the right, at y 86 and 96. The lower line ends at 104, still inside the group box.
    m.push_back({0, "STATIC", "DX", WS_VISIBLE, 10, 86, 25, 8});
    m.push_back({1009, "STATIC", "0", WS_VISIBLE, 40, 86, 50, 8});
    m.push_back({0, "STATIC", "DY", WS_VISIBLE, 10, 96, 25, 8});
    m.push_back({1010, "STATIC", "0", WS_VISIBLE, 40, 96, 50, 8});
    m.push_back({0, "STATIC", "Distance ", WS_VISIBLE, 100, 86, 35, 8});
    m.push_back({1011, "STATIC", "0", WS_VISIBLE, 140, 86, 50, 8});
    m.push_back({0, "STATIC", "Angle", WS_VISIBLE, 100, 96, 35, 8});
    m.push_back({1012, "STATIC", "0", WS_VISIBLE, 140, 96, 50, 8});
    // The control list m has to be complete at this point, since it goes into the IDD_MEASUREMENT
    // template here. IDD_MEASURE_BAR is a separate WS_CHILD strip with a single text field, meant
    // to sit inside a parent, whereas the other three are popups with captions.
    platform::RegisterDialogTemplates(
        {{IDD_MEASUREMENT, "Measurment", WS_POPUP | WS_CAPTION, 0, 0, 240, 112, m},
         {IDD_XYK, "XYK", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 200, 160,
          {{IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 144, 140, 50, 14}}},
         {IDD_SELECT_CHARACTER, "Select Character", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 200, 150,
          {{0, "STATIC", "QK Number", WS_VISIBLE, 7, 9, 40, 8},
           {IDC_SELECT_NUMBER, "EDIT", "", WS_VISIBLE | WS_BORDER | WS_TABSTOP, 50, 7, 50, 12},
           {IDC_SELECT_LIST, "LISTBOX", "", WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 7, 24, 93, 100},
           {IDC_SELECT_PREVIEW, "STATIC", "", WS_VISIBLE | SS_BLACKFRAME, 108, 24, 85, 100},
           {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 86, 130, 50, 14},
           {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP, 143, 130, 50, 14}}},
         {IDD_MEASURE_BAR, "Measurment", WS_CHILD, 0, 0, 330, 12,
          {{IDC_MEASURE_TEXT, "STATIC", "Measurment", WS_VISIBLE, 2, 2, 326, 8}}}});
  }
  // Every menu bar's Help menu starts with the Tip of the Day and a separator.
  const MenuItemResource help(0, "&Help", {{ID_TIP_OF_THE_DAY, "Ti&p of the Day..."}, {}, {ID_APP_ABOUT, "&About Velmora..."}});
  // Both menu bars below use this one value, so an entry added here appears in both.
  const MenuItemResource view(0, "&View",
                              {{ID_VIEW_TOOLBAR, "&Toolbar"},
                               {ID_VIEW_STATUS_BAR, "&Status Bar"},
                               {ID_VIEW_DISPLAYBAR, "&Display Function Bar"},
                               {ID_VIEW_TOOLPALETTE, "&Function Tool Bar"}});
  // The text after \t is only shown beside the item; the key itself works through the accelerator
  // table further down, so the two must be changed together. An empty {} makes a separator.
  platform::RegisterMenu({IDR_MAINFRAME,
                          {{0, "&File",
                            {{ID_FILE_NEW, "&New...\tCtrl+N"},
                             {ID_FILE_OPEN, "&Open...\tCtrl+O"},
                             {ID_FILE_IMPORT_FONT, "&Import Font..."},
                             {},
                             {ID_FILE_PREFERENCES, "P&references..."},
                             {ID_FILE_PRINT_SETUP, "P&rint Setup..."},
                             {},
                             {ID_APP_EXIT, "E&xit"}}},
                           view,
                           help}});
  // The Font menu underlines its o because File already uses F among the top-level names.
  platform::RegisterMenu({IDR_VELMORTYPE,
                          {{0, "&File",
                            {{ID_FILE_NEW, "&New...\tCtrl+N"},
                             {ID_FILE_OPEN, "&Open...\tCtrl+O"},
                             {ID_FILE_CLOSE, "&Close"},
                             {ID_FILE_SAVE_AS, "Save Font &As..."},
                             {ID_FILE_SELECT_CHARACTER, "Select &Character..."},
                             {ID_FILE_IMPORT_FONT, "&Import Font..."},
                             {},
                             {ID_FILE_PRINT, "&Print...\tCtrl+P"},
                             {ID_FILE_PREFERENCES, "P&references..."},
                             {},
                             {ID_APP_EXIT, "E&xit"}}},
                           {0, "&Edit", {{ID_EDIT_COPY_CHAR, "&Copy Character"}, {ID_EDIT_DELETE_CHAR, "&Delete Character"}}},
                           {0, "F&ont",
                            {{ID_FONT_ADMIN, "Font &Administration..."},
                             {ID_FONT_METRICS, "&Metrics..."},
                             {},
                             {ID_FONT_AUTOHINT, "A&utohint to QI Typeface"}}},
                           view,
                           {0, "&Window", {{ID_WINDOW_CASCADE, "&Cascade"}, {ID_WINDOW_TILE_HORZ, "&Tile"}}},
                           help}});
  // With FVIRTKEY the character is a virtual key code, which for letters equals the capital. A
  // small 'n' (0x6E) would mean the numeric pad's decimal key instead of N.
  const std::vector<AccelResource> keys = {{FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
                                           {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
                                           {FVIRTKEY | FCONTROL, 'P', ID_FILE_PRINT}};
  // The same keys are registered under both ids, so the shortcuts do not differ between the two
  // tables.
  platform::RegisterAccelerators({IDR_MAINFRAME, keys});
  platform::RegisterAccelerators({IDR_VELMORTYPE, keys});
  platform::RegisterToolBar({IDR_DISPLAYBAR, {32773, 32799, 32778, 32781, 32772, 32839, 32840, 32857, 32847}});
  // The list order is the button order, not the number order: 622 (QK background) stands next to
  // 609 (SC background), and 623 (sense of rotation) follows the rotate and scaling tools, ahead
  // of the shapes 616 to 621.
  platform::RegisterToolBar({IDR_TOOLPALETTE, {600, 601, 602, 603, 604, 605, 606, 607, 608, 609, 622, 610,
                                               611, 612, 613, 614, 615, 623, 616, 617, 618, 619, 620, 621}});
  // ID_SEPARATOR leaves a gap between buttons and is no command, so it has no entry in the icon
  // table.
  platform::RegisterToolBar({IDR_MAINFRAME, {ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR, ID_FILE_PRINT, ID_SEPARATOR, ID_APP_ABOUT}});
  // Button icons: the desktop theme's where it has one, else our own letters.
  const std::vector<std::tuple<UINT, const char*, const char*>> icons = {
      {ID_FILE_NEW, "document-new", "N"}, {ID_FILE_OPEN, "document-open", "O"},
      {ID_FILE_PRINT, "document-print", "P"}, {ID_APP_ABOUT, "help-about", "?"},
      {32773, "zoom-original", "1:1"}, {32799, nullptr, "+"}, {32778, nullptr, "F"}, {32781, nullptr, "X"},
      {32772, nullptr, "#"}, {32839, nullptr, "|"}, {32840, nullptr, "="}, {32857, nullptr, "BG"},
      {32847, nullptr, "CR"}, {600, nullptr, "A"}, {601, nullptr, "MS"}, {602, "zoom-in", "Z"},
      {603, nullptr, "-P"}, {604, nullptr, "+P"}, {605, nullptr, "L"}, {606, nullptr, "Me"},
      {607, nullptr, "Fi"}, {608, nullptr, "Di"}, {609, nullptr, "SC"}, {622, nullptr, "QK"},
      {610, nullptr, "BL"}, {611, nullptr, "T"}, {612, nullptr, "I"}, {613, nullptr, "Sh"},
      {614, "object-rotate-right", "R"}, {615, nullptr, "Sc"}, {623, nullptr, "SR"}, {616, nullptr, "O"},
      {617, nullptr, "[]"}, {618, nullptr, "/\\"}, {619, nullptr, "Pl"}, {620, nullptr, "*"}, {621, nullptr, "()"}};
  // A null theme name means the letters are the only source for the icon, so each entry carries
  // letters even when it names a theme icon: 602 has "zoom-in" with "Z" to fall back on, 603 just
  // "-P". Each button id of the three tool bars has an entry, and a new button needs one too.
  for (const auto& [id, theme, letters] : icons) platform::RegisterCommandIcon(id, theme, letters);
}
