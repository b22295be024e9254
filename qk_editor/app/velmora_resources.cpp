// The program's resource tables: strings, menus, accelerators and the tool bar.
#include <tuple>
#include <vector>

#include "afx_dialog.h"
#include "archive_dialogs.h"
#include "velmora_batch_composites.h"
#include "velmora_batch_metrics.h"
#include "panelry_resources.h"
#include "parameter_dialogs.h"
#include "velmora_preferences.h"
#include "qk_editor_dialogs.h"
#include "string_table.h"
#include "velmora_metrics_editor.h"
#include "velmora_metrics_table.h"
#include "velmora_app.h"
#include "velmora_coordinate_list.h"
#include "velmora_font_admin.h"
#include "velmora_merge_text_dialogs.h"
#include "printing_dialogs.h"

// Fills the program's resource tables at run time: strings, dialog templates, menus, key tables,
// tool bars and button icons, each entered under a numeric id. A command id ties these tables
// together: its string gives the prompt, and a menu entry, a key and a tool button with that id
// raise the same command. The calls in the middle let other modules enter their own tables, while
// the rest is built here from literals and a few locals. The function has to run before a window,
// menu or dialog asks for one of these ids.
void velmora::RegisterResources() {
  // A command's text follows the MFC pattern of two parts split by a newline: first the long
  // prompt for the status bar, then the short tool tip, so ID_FILE_NEW yields "Create a new font
  // or character" and "New". The IDR_VELMORTYPE entry is an MFC document string instead, whose
  // fields are read by position. It opens with a newline, so its window title is empty; document
  // name, new-file name, filter text, extensions, registry id and registry name follow. Adding or
  // dropping a newline shifts the fields behind it.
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
      {600, "Select and shift Point(s)\nSelect and shift Point(s)"},
      {601, "Move Screen\nMove Screen"},
      {602, "Zoom up and down\nZoom up and down"},
      {603, "Delete Point\nDelete Point"},
      {604, "Insert Point\nInsert Point"},
      {605, "Change Label\nChange Label"},
      {606, "Measurement\nMeasurement between point(s)"},
      {607, "Fit Point to guide line\nFit Point to guide line"},
      {608, "Digitization\nDigitization"},
      {609, "Scroll SC Background\nScroll SC Background"},
      {610, "Adjust baseline\nAdjust baseline"},
      {611, "T Disconnection\nT Disconnection"},
      {612, "I Disconnection\nI Disconnection"},
      {613, "Shift Smooth of the curve points\nShift Smooth"},
      {614, "Rotate the contour or the points\nRotate the contour or the points"},
      {615, "Scaling the Point(s), Contour, and Char\nScaling the Point(s), Contour, and Char"},
      {616, "Circle\nCircle"},
      {617, "Rectangle\nRectangle"},
      {618, "Triangle\nTriangle"},
      {619, "Polyline\nPolyline"},
      {620, "Star\nStar"},
      {621, "Ellipsis\nEllipsis"},
      {622, "Set QK Background\nSet QK Background"},
      {623, "Change Sense of Rotation\nChange Sense of Rotation"},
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
      {ID_EDIT_UNDO, "Undo the last action\nUndo"},
      {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
      {ID_FILE_SAVE, "Save the character\nSave"},
      {IDS_SET_QK_BACKGROUND_FIRST, "Please Set the QK Background first"},
      {IDS_SET_SC_BACKGROUND_FIRST, "Please Set the SC Background first"},
      {IDS_EPS_IMPORT_ERROR, "Error during  EPS Import"},
      {IDS_EPS_IMPORT_DLL_MISSING, "EPS Import DLL not available !"},
      {IDS_TOO_FAR_FROM_POINT, "Mouse position too far away from Digitization"},
      {ID_FILE_PREFERENCES, "Change the display settings, colours and parameters\nPreferences"},
      {IDS_RELOAD_ORIGINAL, "Do you want to reload the original data?"},
      {IDS_SELECT_CHARACTER_FIRST, "Please select a character first !"},
      {IDS_REALLY_DELETE, "Do you really want to delete ?"},
      {ID_FILE_PRINTINGOPTION, "set the printing options"},
      {ID_EDIT_METRICSTABLE, "Metrics Table"},
      {ID_FILE_EXPORTFONT, "Convert QK font to foreign font format.\nExport Font"},
      {ID_EDIT_FONTHEADER, "Change Font Header\nChange Font Header"},
      {ID_VIEW_POINTLIST, "Show the table of the character's points\nPoint List"},
      {IDS_CLIPBOARD_OPEN_FAILED, "Failed to open Clipboard!"},
      {IDS_CLIPBOARD_NO_DATA, "Failed to get Clipboard data!"},
      {IDS_POPUP_COPY, "Copy selected char."},
      {IDS_POPUP_PASTE, "Paste clipbord"},
      {57344, "Velmora"},
      {ID_VIEW_FONT_ADMINISTRATION, "Open or close the font administration\nFont Administration"},
  });
  velmora::RegisterToolPaletteBitmap();
  velmora::RegisterSideWindowResources();
  velmora::RegisterCursorResources();
  velmora::RegisterEditorToolStrings();
  velmora::RegisterEditorFunctionStrings();
  PanelryRegisterResources();
  RegisterPreferencesResources();
  QkEditorRegisterDialogResources();
  velmora::RegisterEditorDialogResources();
  editorkit::RegisterParameterDialogResources();
  // Unlike its neighbours this call takes texts. The wording for opening comes first and the one
  // for saving second; both are plain strings, so the compiler would accept them swapped.
  editorkit::RegisterArchiveDialogResources("Open data from archive", "Save data to archive");
  velmora::RegisterMergeTextDialogResources();
  velmora::RegisterStartupPictures();
  velmora::RegisterPrintingDialogResources();
  velmora::RegisterBatchDialogResources();
  velmora::RegisterCompositeDialogResources();
  velmora::RegisterMetricsTableResources();
  // Positions and sizes are dialog units, given as x, y, width, height. The OK button ends at 178
  // + 50 = 228 of 235 across and at 48 + 14 = 62 of 70 down, which leaves a narrow margin;
  // widening it means widening the dialog too. The name and notice lines start empty but have ids
  // of their own, so code can set their texts. BS_DEFPUSHBUTTON lets Enter press OK.
  platform::RegisterDialogTemplates(
      {{IDD_ABOUTBOX, "About Velmora", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 235, 70,
        {{IDC_ABOUT_NAME, "STATIC", "", WS_VISIBLE, 40, 10, 180, 8},
         {IDC_ABOUT_NOTICE, "STATIC", "", WS_VISIBLE, 40, 25, 180, 8},
         {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 178, 48, 50, 14}}}});
  editorkit::RegisterCharInfoBarResources();
  // The main frame's modeless dialogs and the Measurment bar.
  {
    // The measurement dialog's controls are collected in a vector because the value rows are
    // generated by a loop. Controls with id 0 are fixed captions that no code needs to find; those
    // showing a value get a real id. The group box spans 4 to 236 across and 2 to 108 down, so
    // whatever is added below must end above 108 to stay inside the frame.
    std::vector<ControlTemplate> m = {
        {0, "BUTTON", "measurment", WS_VISIBLE | BS_GROUPBOX, 4, 2, 232, 106},
        {0, "STATIC", "Current Point", WS_VISIBLE, 40, 12, 50, 8},
        {0, "STATIC", "Previous Point ", WS_VISIBLE, 100, 12, 55, 8}};
    // Three parallel arrays describe the rows: rows[r] is the caption, cur[r] and prev[r] the ids
    // of the two values beside it. The ids follow no running order, so they can't be computed from
    // r. Row "No" pairs 1058 with 1061 and row "C No" pairs 1059 with 1060, so the previous column
    // counts down where the current one counts up. Sorting one array would put values beside the
    // wrong caption.
    const char* rows[] = {"X", "Y", "K", "No", "C No"};
    const int cur[] = {1007, 1008, 1001, 1058, 1059}, prev[] = {1000, 1006, 1002, 1061, 1060};
    // The bound 5 is the length of all three arrays and has to change with them; a larger bound
    // would read past their ends.
    for (int r = 0; r < 5; ++r) {
      // Rows are 12 units apart and 8 high: r = 0 gives y = 24, just below the headings that end
      // at 20, and r = 4 gives 72, ending at 80. The DX line starts at 86, so a sixth row at 84
      // would run into it.
      const int y = 24 + r * 12;
      m.push_back({0, "STATIC", rows[r], WS_VISIBLE, 10, y, 25, 8});
      // The two value columns start at x = 40 and x = 100, the same as the "Current Point" and
      // "Previous Point" headings, so a heading and its column have to be moved together. The "0"
      // is what the control shows until another text is set.
      m.push_back({cur[r], "STATIC", "0", WS_VISIBLE, 40, y, 50, 8});
      m.push_back({prev[r], "STATIC", "0", WS_VISIBLE, 100, y, 50, 8});
    }
    // The results that belong to the pair of points stand below the rows, in two lines at y = 86
    // and y = 96. The lower one ends at 104, still inside the group box, whose bottom edge is at
    // 108.
    m.push_back({0, "STATIC", "DX", WS_VISIBLE, 10, 86, 25, 8});
    m.push_back({1009, "STATIC", "0", WS_VISIBLE, 40, 86, 50, 8});
    m.push_back({0, "STATIC", "DY", WS_VISIBLE, 10, 96, 25, 8});
    m.push_back({1010, "STATIC", "0", WS_VISIBLE, 40, 96, 50, 8});
    // Distance and Angle share the lines of DX and DY. DX's value ends at 40 + 50 = 90, so these
    // captions can start at 100; they end at 135, and their values begin at 140.
    m.push_back({0, "STATIC", "Distance ", WS_VISIBLE, 100, 86, 35, 8});
    m.push_back({1011, "STATIC", "0", WS_VISIBLE, 140, 86, 50, 8});
    m.push_back({0, "STATIC", "Angle", WS_VISIBLE, 100, 96, 35, 8});
    m.push_back({1012, "STATIC", "0", WS_VISIBLE, 140, 96, 50, 8});
    // The vector has to be complete before this call, since the IDD_MEASUREMENT template takes its
    // controls from it. In IDD_XYK the list fills the dialog up to a border of 7 units on each
    // side: 7 + 163 + 7 = 177 across and 7 + 257 + 7 = 271 down, so both sizes change together.
    // LVS_REPORT shows it in columns and LVS_EDITLABELS allows editing an item's label in place.
    // IDD_MEASURE_BAR is a WS_CHILD and needs a parent window, whereas the measurement and point
    // dialogs are popups.
    platform::RegisterDialogTemplates(
        {{IDD_MEASUREMENT, "Measurment", WS_POPUP | WS_CAPTION, 0, 0, 240, 112, m},
         {IDD_XYK, "XYK", WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, 0, 0, 177, 271,
          {{IDC_POINT_TABLE, "SysListView32", "List1", WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_EDITLABELS, 7, 7, 163, 257}}},
         editorkit::SelectCharacterTemplate(IDD_SELECT_CHARACTER, "QK Number"),
         {IDD_MEASURE_BAR, "Measurment", WS_CHILD, 0, 0, 330, 12,
          {{IDC_MEASURE_TEXT, "STATIC", "Measurment", WS_VISIBLE, 2, 2, 326, 8}}}});
  }
  // Every menu bar's Help menu starts with the Tip of the Day and a separator.
  const MenuItemResource help(0, "&Help", {{ID_TIP_OF_THE_DAY, "Ti&p of the Day..."}, {}, {ID_APP_ABOUT, "&About Velmora..."}});
  // Only the IDR_MAINFRAME menu uses this View menu. The other two menu bars write out the same
  // four entries themselves, because each adds more behind them, such as Font Administration or
  // CharInfo. A new entry meant for every bar therefore has to be added in three places, while the
  // Help menu above is shared and needs one change.
  const MenuItemResource view(0, "&View",
                              {{ID_VIEW_TOOLBAR, "&Toolbar"},
                               {ID_VIEW_STATUS_BAR, "&Status Bar"},
                               {ID_VIEW_DISPLAYBAR, "&Display Function Bar"},
                               {ID_VIEW_TOOLPALETTE, "&Function Tool Bar"}});
  // In an MFC program the menu under IDR_MAINFRAME is the one shown while no document is open, and
  // it has no Save, Close or Print entry. An empty pair of braces makes a separator, an ampersand
  // marks the letter that picks the entry from the keyboard, and a tab sets off the shortcut text.
  // The "Recent File" entry holds the place where MFC puts the list of recently used files, found
  // by its id ID_FILE_MRU_FILE1, so the id matters more than the text.
  platform::RegisterMenu({IDR_MAINFRAME,
                          {{0, "&File",
                            {{ID_FILE_NEW, "&New...\tCtrl+N"},
                             {ID_FILE_OPEN, "&Open...\tCtrl+O"},
                             {ID_FILE_IMPORT_FONT, "&Import Font..."},
                             {ID_FILE_MARBEC, "BE<->&Marbec Bezier..."},
                             {},
                             {ID_FILE_PREFERENCES, "P&references..."},
                             {ID_FILE_PRINT_SETUP, "P&rint Setup..."},
                             {},
                             {ID_FILE_MRU_FILE1, "Recent File"},
                             {},
                             {ID_APP_EXIT, "E&xit"}}},
                           view,
                           help}});
  // Cut, Copy, Paste and Select all carry ID_FONTADMIN_ ids in this bar, but the key table further
  // down sends ID_EDIT_ ids for Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+A. The menu entry and the key
  // therefore arrive as different commands, and a change to one path doesn't reach the other.
  // Delete is similar: the entry raises ID_FILE_DELETECHAR, the key ID_DELETE_KEY. Entries that
  // open a submenu, like Mirror, have id 0 because they raise no command themselves.
  platform::RegisterMenu({IDR_VELMORTYPE,
                          {{0, "&File",
                            {{ID_FILE_NEW, "&New...\tCtrl+N"},
                             {ID_FILE_OPEN, "&Open...\tCtrl+O"},
                             {ID_FILE_CLOSE, "&Close"},
                             {ID_FILE_SAVE, "&Save\tCtrl+S"},
                             {ID_FILE_SAVE_AS, "Save Font &As..."},
                             {ID_FILE_SELECT_CHARACTER, "Select &Character..."},
                             {ID_FILE_DELETECHAR, "&Delete Character\tDelete"},
                             {},
                             {ID_FILE_IMPORT_FONT, "&Import Font..."},
                             {ID_FILE_MARBEC, "BE<->&Marbec Bezier..."},
                             {ID_FILE_EXPORTFONT, "&Export Font..."},
                             {},
                             {ID_FILE_PRINT, "&Print...\tCtrl+P"},
                             {ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
                             {ID_FILE_PRINT_SETUP, "P&rint Setup..."},
                             {ID_FILE_PRINTINGOPTION, "Printing &Option\tCtrl+Alt+P"},
                             {ID_FILE_PREFERENCES, "P&references..."},
                             {},
                             {ID_FILE_MRU_FILE1, "Recent File"},
                             {},
                             {ID_APP_EXIT, "E&xit"}}},
                           {0, "&Edit",
                            {{ID_FONTADMIN_CUT, "Cu&t\tCtrl+X"},
                             {ID_FONTADMIN_COPY, "&Copy\tCtrl+C"},
                             {ID_FONTADMIN_PASTE, "&Paste\tCtrl+V"},
                             {ID_EDIT_PASTE_BY_CHAR_NUMBER, "Paste by Char &Number\tShift+Ctrl+V"},
                             {ID_EDIT_MERGE, "&Merge\tCtrl+M"},
                             {},
                             {ID_FONTADMIN_SELECT_ALL, "Select &all\tCtrl+A"},
                             {},
                             {ID_EDIT_FONTHEADER, "Change &Font Header\tCtrl+Shift+F"},
                             {ID_FONT_METRICS, "&Metrics Editor\tCtrl+K"},
                             {ID_EDIT_METRICSTABLE, "Metrics &Table"}}},
                           {0, "F&ont", {{ID_FONT_AUTOHINT, "A&utohint to QI Typeface"},
                                          {ID_FONT_TRUETYPE, "&TrueType Font from QI Typeface"}}},
                           {0, "&Batch",
                            {{ID_BATCH_SCALE, "&Scale..."},
                             {ID_BATCH_CONTOURING, "&Contouring..."},
                             {ID_BATCH_HIDDEN_LINE, "&Hidden Line..."},
                             {ID_BATCH_IMPROVER, "Im&prover..."},
                             {ID_BATCH_ITALIC, "&Italic..."},
                             {ID_BATCH_ROTATE, "&Rotate..."},
                             {0, "&Mirror",
                              {{ID_BATCH_MIRROR_LEFT_RIGHT, "&Left <-> Right"},
                               {ID_BATCH_MIRROR_TOP_BOTTOM, "&Top <-> Bottom"}}},
                             {},
                             {ID_BATCH_METRICS, "M&etrics..."},
                             {ID_BATCH_IMPORT, "Import (&Data Management)..."},
                             {},
                             {ID_BATCH_MERGE_COMPOSITES, "Merge C&omposites..."},
                             {ID_BATCH_REPLACE_BASE_CHARACTERS, "Replace &Base Characters..."},
                             {ID_BATCH_EPS_OUTPUT, "EPS O&utput..."}}},
                           {0, "&View",
                            {{ID_VIEW_TOOLBAR, "&Toolbar"},
                             {ID_VIEW_STATUS_BAR, "&Status Bar"},
                             {ID_VIEW_DISPLAYBAR, "&Display Function Bar"},
                             {ID_VIEW_TOOLPALETTE, "&Function Tool Bar"},
                             {},
                             {ID_VIEW_FONT_ADMINISTRATION, "Font &Administration\tCtrl+U"}}},
                           {0, "&Window",
                            {{ID_WINDOW_CASCADE, "&Cascade"},
                             {ID_WINDOW_TILE_HORZ, "&Tile"},
                             {ID_WINDOW_CLOSEALL, "Close All windows"}}},
                           help}});
  // The character editor's menu: the main window's menu while an editor has the focus.
  platform::RegisterMenu(
      {IDR_CHAREDITOR,
       {{0, "&File",
         {{ID_FILE_NEW, "&New...\tCtrl+N"},
          {ID_FILE_OPEN, "&Open...\tCtrl+O"},
          {ID_FILE_SAVE, "&Save\tCtrl+S"},
          {ID_FILE_SAVECHARAS, "Save Character &As...\tCtrl+Shift+S"},
          {0, "&Import", {{ID_IMPORT_EPS, "&EPS file"}, {ID_IMPORT_SCAN, "&Scan !"}, {ID_IMPORT_SELECTSCANNER, "Select &Scanner"}}},
          {},
          {ID_FILE_PRINT, "&Print...\tCtrl+P"},
          {ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
          {ID_FILE_PRINTINGOPTION, "Printing &Option\tCtrl+Alt+P"},
          {},
          {ID_FILE_MRU_FILE1, "Recent File"},
          {},
          {ID_APP_EXIT, "E&xit"}}},
        {0, "&Edit",
         {{ID_EDIT_UNDO, "&Undo\tCtrl+Z"},
          {ID_EDIT_REDO, "&Redo\tCtrl+Y"},
          {},
          {ID_EDIT_SELECTALL, "Select &all points\tCtrl+A"},
          {ID_EDIT_CUT, "Cu&t\tCtrl+X"},
          {ID_EDIT_COPY, "&Copy\tCtrl+C"},
          {ID_EDIT_PASTE, "&Paste\tCtrl+V"},
          {},
          {ID_EDIT_COPYINTOBG, "Copy into Background\tCtrl+Alt+C"},
          {ID_EDIT_PASTEFROMBG, "Paste from Background\tCtrl+Alt+V"},
          {ID_EDIT_REPLACEBYBG, "Replace by Background\tCtrl+Alt+R"},
          {},
          {ID_EDIT_NEXTCHAR, "&Next Character\tCtrl+KeyRight"},
          {ID_EDIT_PREVCHAR, "Pre&vious Character\tCtrl+KeyLeft"},
          {ID_EDIT_UNDOCHAREDITING, "Undo Char &Editing"},
          {},
          {ID_EDIT_CHARHEADER, "Change Character &Header\tCtrl+I"},
          {ID_EDIT_FONTHEADER, "Change &Font Header\tCtrl+Shift+F"},
          {ID_EDIT_PREFERENCES, "Pre&ferences..."}}},
        {0, "&View",
         {{ID_VIEW_TOOLBAR, "&Toolbar"},
          {ID_VIEW_STATUS_BAR, "&Status Bar"},
          {ID_VIEW_DISPLAYBAR, "&Display Function Bar"},
          {ID_VIEW_TOOLPALETTE, "&Function Tool Bar"},
          {ID_VIEW_CHARINFO, "&CharInfo"},
          {},
          {0, "&Display",
           {{ID_DISPLAY_CROSSCURSOR, "Cross cursor"},
            {ID_DISPLAY_FILLCOLOR, "Fill Color\tCtrl+F"},
            {ID_DISPLAY_GRIDS, "Grids\tCtrl+G"},
            {ID_DISPLAY_RESET, "Reset\tCtrl+R"},
            {ID_DISPLAY_MARKS, "Marks\tCtrl+M"},
            {ID_DISPLAY_HORZGUIDE, "Horizontal Guidelines\tShift+H"},
            {ID_DISPLAY_VERTGUIDE, "Vertical Guidelines\tShift+V"},
            {ID_DISPLAY_EMSQUARE, "EM Square on/off\tCtrl+D"},
            {ID_DISPLAY_DIGITIZINGNUMBER, "Display Digitizing Number\talt+D"},
            {ID_DISPLAY_BACKGROUND, "Background chars On/Off\tCtrl+B"},
            {ID_DISPLAY_SECONDEM, "second EM Square On/Off\tCtrl+Shift+D"},
            {ID_GUIDELINE_SETTING, "Guide line setting..."}}},
          {ID_VIEW_VHGUIDELINES, "V/H Guide Lines\tCtrl+Shift+L"},
          {ID_VIEW_EDITCOORDINATE, "Edit Coordinate\tCtrl+E"},
          {ID_VIEW_POINTLIST, "Point List"},
          {ID_VIEW_DEFINEBACKGROUND, "Define Background Char\tCtrl+Shift+B"},
          {ID_VIEW_SETBACKGROUND, "SetBackground Char\tCtrl+B"}}},
        {0, "&Tools",
         {{600, "Arrow\tAlt+A"},
          {601, "Move screen\tSpace"},
          {602, "Zoom +,-\tE"},
          {603, "Delete Point\t1"},
          {604, "Insert Point\t2"},
          {605, "Change Label\t3"},
          {606, "Measurement\tAlt+S"},
          {607, "Fit Point to guide line"},
          {608, "Digitization\tAlt+Q"},
          {609, "Set SC Background\tCntr+Shift+B"},
          {622, "Set QK Background\tCntr+Shift+B"},
          {610, "Adjust Baseline"},
          {611, "T Disconnection"},
          {612, "I Disconnection"},
          {613, "Shift Smooth\tAlt+X"},
          {614, "Rotate\tAlt+Z"},
          {615, "Scaling\tAlt+W"},
          {616, "Circle"},
          {617, "Rectangle"},
          {618, "Triangle"},
          {619, "Polyline"},
          {620, "Star"},
          {621, "Ellipsis"},
          {623, "Change Sense of Rotation"}}},
        {0, "F&unctions",
         {{ID_FUNCTIONS_SELFOVERLAP, "Find Self-Overlapped Contour"},
          {ID_FUNCTIONS_IMPROVE, "Improve Points\tI"},
          {ID_FUNCTIONS_CONTOURING, "Contouring"},
          {ID_FUNCTIONS_HIDDENLINE, "Hidden Line\tCtrl+H"},
          {ID_FUNCTIONS_CHANNELIZING, "Channelizing"},
          {0, "Mirror", {{ID_MIRROR_LR, "Left <-> Right"}, {ID_MIRROR_TB, "Top <-> Bottom"}}},
          {0, "Numeric",
           {{ID_NUMERIC_ITALIC, "Italic\tCntr+Shift+I"},
            {ID_NUMERIC_SHIFT, "Shift\tCntr+Shift+M"},
            {ID_NUMERIC_ROTATE, "Rotate\tCntr+Shift+R"},
            {ID_NUMERIC_SCALE, "Scaling\tCntr+Shift+Z"},
            {ID_NUMERIC_SHIFTSMOOTH, "Shift Smooth\tCntr+Shift+O"}}},
          {ID_FUNCTIONS_MERGECHAR, "Merge Character"},
          {ID_FUNCTIONS_SETTEXT, "Set Text"},
          {},
          {ID_FUNCTIONS_EDITCOLORTABLE, "Edit Colortable"},
          {ID_FUNCTIONS_SETCOLOR, "Set Color"},
          {ID_FUNCTIONS_COLORRASTER, "Display color and raster"},
          {ID_FUNCTIONS_RESETCOLOR, "Reset Char Color"}}},
        {0, "&Window",
         {{ID_WINDOW_CASCADE, "&Cascade"}, {ID_WINDOW_TILE_HORZ, "&Tile"}, {ID_WINDOW_CLOSEALL, "Close All windows"}}},
        help}});
  // One accelerator table serves every window: the program's keys and the editor's
  // (character accelerators are lower-case letters without a modifier).
  const UINT V = FVIRTKEY, C = FCONTROL, S = FSHIFT, A = FALT;
  const std::vector<AccelResource> keys = {
      {V | C, 'N', ID_FILE_NEW}, {V | C, 'O', ID_FILE_OPEN}, {V | C, 'P', ID_FILE_PRINT},
      {V | A, 'A', 600}, {0, 'w', 601}, {0, 'e', 602}, {V | S, '1', 603}, {V | S, '2', 604}, {V | S, '3', 605},
      {0, 's', 606}, {V | A, 'Q', 608}, {V | A, 'X', 613}, {V | A, 'Z', 614}, {V | A, 'W', 615},
      {V | C, 'F', ID_DISPLAY_FILLCOLOR}, {V | C, 'G', ID_DISPLAY_GRIDS}, {V | C, 'R', ID_DISPLAY_RESET},
      {V | C, 'M', ID_DISPLAY_MARKS}, {V | S, 'H', ID_DISPLAY_HORZGUIDE}, {V | S, 'V', ID_DISPLAY_VERTGUIDE},
      {V | C, 'D', ID_DISPLAY_EMSQUARE}, {V | A, 'D', ID_DISPLAY_DIGITIZINGNUMBER}, {V | C, 'B', ID_DISPLAY_BACKGROUND},
      {V | C | S, 'D', ID_DISPLAY_SECONDEM}, {V | C, 'Z', ID_EDIT_UNDO}, {V | A, VK_BACK, ID_EDIT_UNDO},
      {V | C, 'Y', ID_EDIT_REDO}, {V | C, 'A', ID_EDIT_SELECTALL}, {V | C, 'C', ID_EDIT_COPY},
      {V | C, VK_INSERT, ID_EDIT_COPY}, {V | C, 'X', ID_EDIT_CUT}, {V | C, 'V', ID_EDIT_PASTE},
      {V | C | S, 'V', ID_EDIT_PASTE_BY_CHAR_NUMBER}, {V | S, VK_INSERT, ID_EDIT_PASTE}, {V, 'I', ID_FUNCTIONS_IMPROVE},
      {V | C, 'I', ID_EDIT_CHARHEADER}, {V | C, 'H', ID_FUNCTIONS_HIDDENLINE}, {V | C | S, 'I', ID_NUMERIC_ITALIC},
      {V | C | S, 'M', ID_NUMERIC_SHIFT}, {V | C | S, 'R', ID_NUMERIC_ROTATE}, {V | C | S, 'Z', ID_NUMERIC_SCALE},
      {V | C, 'S', ID_FILE_SAVE}, {V | C | S, 'S', ID_FILE_SAVECHARAS}, {V | C, VK_RIGHT, ID_EDIT_NEXTCHAR},
      {V | C, VK_LEFT, ID_EDIT_PREVCHAR}, {V | C | S, 'F', ID_EDIT_FONTHEADER}, {V | C | S, 'L', ID_VIEW_VHGUIDELINES},
      {V | C, 'E', ID_VIEW_EDITCOORDINATE}, {V | C | A, 'P', ID_FILE_PRINTINGOPTION},
      {V | C | S, 'B', ID_VIEW_DEFINEBACKGROUND}, {V | A, 'B', ID_VIEW_SETBACKGROUND},
      {V | C | A, 'C', ID_EDIT_COPYINTOBG}, {V | C | A, 'V', ID_EDIT_PASTEFROMBG}, {V | C | A, 'R', ID_EDIT_REPLACEBYBG},
      {V | C | S, 'O', ID_NUMERIC_SHIFTSMOOTH}, {V, VK_DELETE, ID_DELETE_KEY},
      {V | C, 'U', ID_VIEW_FONT_ADMINISTRATION}, {V | C, 'W', ID_FILE_CLOSE}, {V | C, 'K', ID_FONT_METRICS}};
  // The same keys are entered under the id of each of the three menu bars, so a shortcut sends the
  // same command id whichever of these tables is in use. A key added to the vector reaches all
  // three; a further menu bar with an id of its own would need its own call.
  platform::RegisterAccelerators({IDR_MAINFRAME, keys});
  platform::RegisterAccelerators({IDR_VELMORTYPE, keys});
  platform::RegisterAccelerators({IDR_CHAREDITOR, keys});
  velmora::RegisterMetricsEditorResources();
  // Buttons appear in the order of the ids, not by number. The closing pair is the size, 24 by 23
  // here against 16 by 15 for the main bar; the tool palette passes none and gets the default.
  platform::RegisterToolBar({IDR_DISPLAYBAR, {32773, 32799, 32778, 32781, 32772, 32839, 32840, 32857, 32847}, {24, 23}});
  // All 24 tools from 600 to 623 are listed, but two stand out of sequence: 622 follows 609, which
  // puts the two background tools side by side, and 623 comes before the shapes that start at 616.
  // The Tools menu has its own order, with 623 last, so a position on the palette can't be used to
  // find a menu entry.
  platform::RegisterToolBar({IDR_TOOLPALETTE, {600, 601, 602, 603, 604, 605, 606, 607, 608, 609, 622, 610,
                                               611, 612, 613, 614, 615, 623, 616, 617, 618, 619, 620, 621}});
  // ID_SEPARATOR leaves a gap and raises no command. The buttons use the ids of the menu entries,
  // so no separate handlers are needed for them.
  platform::RegisterToolBar(
      {IDR_MAINFRAME, {ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR, ID_FILE_PRINT, ID_SEPARATOR, ID_APP_ABOUT}, {16, 15}});
  // Button icons where a bar has no images: the desktop theme's where it has one, else
  // our own letters.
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
  // A null theme name means there is no themed icon to look for, so 600 is drawn as "A", while 602
  // asks for "zoom-in" and has "Z" to fall back on. Each button on the three bars above has an
  // entry in the list, and a new button needs one too. The pointers refer to string literals,
  // which outlive the local vector.
  for (const auto& [id, theme, letters] : icons) platform::RegisterCommandIcon(id, theme, letters);
}
