// The program's resource tables: strings, menus 128, 129 and 141, accelerator table 128,
// the main toolbar, the pictures of the function toolbar (bitmap 195) and of the Tools
// palette (bitmap 186), the splash picture, the bars' templates and the tools' cursors.
#include <algorithm>
#include <vector>

#include "afx_dialog.h"
#include "char_info_bar.h"
#include "editor_cursors.h"
#include "panelry_resources.h"
#include "quintra_frames.h"
#include "quintra_resources.h"
#include "quintra_view.h"
#include "splash_wnd.h"
#include "quintra_preferences.h"
#include "string_table.h"
#include "tool_palette_bar.h"

namespace {
using namespace quintra;
using editorkit::StripImage;
using editorkit::StripPainter;
constexpr COLORREF kInk = editorkit::kStripInk, kRed = editorkit::kStripRed, kBlue = editorkit::kStripBlue;

// The tools of the BE editor, in the palette's order, with their texts.
struct Tool {
  // The command number ties the tables together: it picks the picture, keys the help string, is
  // the id of the Tools menu item, and for some tools is the target of an accelerator, such as 603
  // for Shift+1.
  UINT id;
  // Used unchanged in the Tools menu and twice in the string table, so it holds no line feed,
  // which would cut the string at the wrong place.
  const char* text;
};
// The order here is the order of the picture strip and of the Tools menu, and it does not follow
// the numbers: 621 and 622 stand between 608 and 609. The size is written out, so it has to change
// with the list; a size too large would leave entries with a null text, from which
// RegisterStringTable cannot build a string.
constexpr Tool kTools[26] = {
    {600, "Arrow"},          {601, "Move screen"},      {602, "Zoom"},
    {603, "Delete Point"},   {604, "Insert Point"},     {605, "Change Label"},
    {606, "Measurement"},    {607, "Shift Smooth"},     {608, "Shift Outline"},
    {621, "Scale/Shift SC background"}, {622, "Scale/Shift BE background"}, {609, "Adjust Baseline"},
    {610, "Pen Tool"},       {611, "I Disconnection"},  {612, "Reorder Contour"},
    {613, "Rotate"},         {614, "Scale"},            {623, "Change Sense of Rotation"},
    {630, "T Disconnection"}, {627, "Fit point to guide line"}, {615, "Circle"},
    {616, "Rectangle"},      {617, "Tri-Edge"},         {618, "Polyline"},
    {619, "Star"},           {620, "Ellipsis"}};

// The palette's pictures: the shared ones, and the BE editor's own for the tools the QK
// editor has not (the pen, the outline shift and the contour order).
StripImage ToolPicture(UINT id) {
  using namespace editorkit;
  const StripImage* shared = ToolPictures();
  // The choice goes by command number and not by place, so kTools can be reordered without
  // touching this switch. A new tool needs a case here as well as its entry there.
  switch (id) {
    case 600: return shared[kPictureArrow];
    case 601: return shared[kPictureMoveScreen];
    case 602: return shared[kPictureZoom];
    case 603: return shared[kPictureDeletePoint];
    case 604: return shared[kPictureInsertPoint];
    case 605: return shared[kPictureChangeLabel];
    case 606: return shared[kPictureMeasurement];
    case 607: return shared[kPictureShiftSmooth];
    case 621: return shared[kPictureScrollSCBackground];
    // The shared set has one picture for an editor's own background, and in this program that is
    // the BE background of tool 622.
    case 622: return shared[kPictureOwnBackground];
    case 609: return shared[kPictureAdjustBaseline];
    case 611: return shared[kPictureIDisconnection];
    case 613: return shared[kPictureRotate];
    case 614: return shared[kPictureScale];
    case 623: return shared[kPictureSenseOfRotation];
    case 630: return shared[kPictureTDisconnection];
    case 627: return shared[kPictureFitToGuideLine];
    case 615: return shared[kPictureCircle];
    case 616: return shared[kPictureRectangle];
    case 617: return shared[kPictureTriangle];
    case 618: return shared[kPicturePolyline];
    case 619: return shared[kPictureStar];
    case 620: return shared[kPictureEllipsis];
    case 608:  // the outline moved: a contour and its shifted copy
      return [](StripPainter& p) {
        p.Poly({{3, 17}, {8, 5}, {13, 17}, {3, 17}});
        // The copy is the first triangle moved by 7 to the right and 2 down: (3, 17) becomes (10,
        // 19) and (8, 5) becomes (15, 7). Both outlines name their first point again at the end to
        // close the shape.
        p.Poly({{10, 19}, {15, 7}, {20, 19}, {10, 19}}, kRed);
        p.Line(14, 3, 20, 3, kRed);
        // The arrowhead has its tip at (20, 3), where the line before it ends, and stays open
        // because its first point is not repeated.
        p.Poly({{18, 1}, {20, 3}, {18, 5}}, kRed);
      };
    case 610:  // the pen: its nib over a curve with an anchor and two control points
      return [](StripPainter& p) {
        p.Curve();
        p.Dot(3, 17);
        p.Dot(21, 17);
        p.Line(3, 17, 7, 6, kBlue);
        // The nib comes after the curve, the dots and the blue handle, so that it lies over them.
        // Its corner (12, 14) is where the red line below starts.
        p.Poly({{14, 2}, {19, 7}, {12, 14}, {10, 12}, {14, 2}}, kInk, true);
        p.Line(12, 14, 9, 17, kRed);
      };
    case 612:  // the contours numbered anew: two boxes with an arrow between them
      return [](StripPainter& p) {
        p.Box(2, 4, 9, 11);
        p.Box(14, 12, 21, 19);
        // The arrow leaves the first box at its right edge, x = 9, runs to x = 17 and then down to
        // y = 12, the top edge of the second box, where the arrowhead has its tip.
        p.Line(9, 8, 17, 8, kRed);
        p.Line(17, 8, 17, 12, kRed);
        p.Poly({{15, 10}, {17, 12}, {19, 10}}, kRed);
        // The dots sit on the upper left corner of each box, so they must move with the boxes.
        p.Dot(2, 4);
        p.Dot(14, 12);
      };
    // A number without a picture gets a painter that draws nothing. Its place in the strip is
    // still taken, so the pictures after it stay with their own tools.
    default:
      return [](StripPainter&) {};
  }
}

// Has to keep the strips in step with the buttons that use them, since a strip is a plain row of
// pictures without command numbers.
void RegisterPictures() {
  std::vector<StripImage> tools;
  for (const Tool& t : kTools) tools.push_back(ToolPicture(t.id));
  // Picture n of the strip belongs to kTools[n]; tool 621, for example, is entry 9 and so has the
  // tenth picture. The count comes from the vector and follows the table when it grows.
  editorkit::RegisterStrip(IDB_TOOLPALETTE, editorkit::kPictureWidth, editorkit::kPictureHeight, tools.data(),
                           static_cast<int>(tools.size()));
  // The function toolbar's eight display switches are the first eight shared pictures.
  editorkit::RegisterStrip(IDB_FUNCTIONBAR, editorkit::kPictureWidth, editorkit::kPictureHeight,
                           editorkit::DisplayPictures(), 8);
  editorkit::RegisterSplashPicture();
  editorkit::RegisterTipBulbPicture();
}

// Command strings have the MFC form: the text before the line feed is for the status bar, the text
// after it is the tooltip. The document type's string is also split at its line feeds and read by
// position, so the empty field at its start has to stay.
void RegisterStringTable() {
  std::vector<std::pair<UINT, std::string>> strings = {
      {IDR_MAINFRAME, "Quintra"},
      {IDR_QUINTRATYPE,
       "\nQuintra\nQuintra\nQuintra Files (*.be)\n.BE\nQuintra.Document\nQuintra Document\nBEFO\nBE File"},
      {IDS_APP_TITLE, "Quintra"},
      {IDS_FILE_DOES_NOT_EXIST, "This File does not exist!"},
      {IDS_HELP_MENU, "&Help"},
      {IDS_TIP_MENU_ITEM, "Ti&p of the Day..."},
      {ID_TIP_OF_THE_DAY, "Show a tip of the day\nTip of the Day"},
      {AFX_IDS_IDLEMESSAGE, "Ready"},
      {ID_INDICATOR_POSITION, "Current Mouse Position"},
      {ID_INDICATOR_CAPS, "CAP"},
      {ID_INDICATOR_NUM, "NUM"},
      {ID_INDICATOR_SCRL, "SCRL"},
      {ID_INDICATOR_DATE, " "},
      {ID_INDICATOR_TIME, " "},
      {ID_FILE_NEW, "Create a new font or character\nNew"},
      {ID_FILE_OPEN, "Open an existing font\nOpen"},
      {ID_FILE_SAVE, "Save the font\nSave"},
      {0xE123, "Cut the selection\nCut"},
      {0xE122, "Copy the selection\nCopy"},
      {0xE125, "Insert the clipboard's contents\nPaste"},
      {ID_FILE_PRINT, "Print the font\nPrint"},
      {ID_APP_ABOUT, "Display program information\nAbout"},
      {ID_CONTEXT_HELP, "Display help for clicked buttons, menus and windows\nHelp"},
      {32773, "Show the whole character\nReset View"},
      {32799, "Show or hide the point marks\nMarks"},
      {32778, "Show the character filled\nFill"},
      {32781, "Show or hide the cross cursor\nCross cursor"},
      {32772, "Show or hide the grids\nGrids"},
      {32839, "Show or hide the vertical guide lines\nVertical guide lines"},
      {32840, "Show or hide the horizontal guide lines\nHorizontal guide lines"},
      {32857, "Show or hide the background\nBackground on/off"},
      {172, "Do you really want to delete this glyph ?"},
      {113, "Failed to open Clipboard!"},
      {114, "Failed to get Clipboard data!"},
      {57638, "Copy selected char."},
      {57639, "Paste clipbord"},
      {171, "Background character has not  been defined. Define the background char first."},
      {170, "Different Background Format?"},
      {32774, "Character %d  has been changed do you want to save it?"},
      {139, "Do you want to reload the original data?"},
      {131, "Start"},
      {132, "Anchor"},
      {133, "Control"},
      {134, "S-Anchor"},
      {137, "Please Set the BE Background first"},
      {138, "Please Set the SC Background first"},
  };
  // The tools have one text for both parts, so 600 becomes "Arrow\nArrow". They are added before
  // the registration below, which takes the whole list at once.
  for (const Tool& t : kTools) strings.push_back({t.id, std::string(t.text) + "\n" + t.text});
  platform::RegisterStrings(strings);
  platform::SetAppTitle("Quintra");
}

// The items of the menus (the commands of later windows are there, disabled while no
// window handles them).
MenuItemResource FileMenu(bool font) {
  // Each call builds a new list, so a caller can insert its own commands without changing another
  // window's menu. RegisterMenus finds its places by the ids 32836, ID_FILE_PRINT and
  // ID_FILE_PRINT_PREVIEW, which are in the list only when font is true.
  std::vector<MenuItemResource> items = {{ID_FILE_NEW, "&New...\tCtrl+N"}, {ID_FILE_OPEN, "&Open...\tCtrl+O"}};
  // The main window's menu without a document passes false and so offers no command that needs an
  // open font; the font window and the character editor pass true.
  if (font) {
    items.push_back({ID_FILE_CLOSE, "&Close"});
    items.push_back({ID_FILE_SAVE, "&Save\tCtrl+S"});
    items.push_back({32836, "Save Font &As..."});
    items.push_back({});
    items.push_back({ID_FILE_PRINT, "&Print...\tCtrl+P"});
    items.push_back({ID_FILE_PRINT_PREVIEW, "Print Pre&view"});
  }
  items.push_back({32806, "&Import Font..."});
  items.push_back({32871, "P&references..."});
  items.push_back({ID_FILE_PRINT_SETUP, "P&rint Setup..."});
  items.push_back({});
  // By MFC's convention this id marks the place of the recent file names, and the text given here
  // is what shows while there are none. The separators on both sides keep the names apart from the
  // commands.
  items.push_back({ID_FILE_MRU_FILE1, "Recent File"});
  items.push_back({});
  items.push_back({ID_APP_EXIT, "E&xit"});
  return {0, "&File", items};
}
// With false this is the short menu of the main window and the start of the font window's, which
// adds its administration command. With true it is the base for EditorViewMenu.
MenuItemResource ViewMenu(bool editor) {
  std::vector<MenuItemResource> items = {{ID_VIEW_TOOLBAR, "&Toolbar"}, {ID_VIEW_STATUS_BAR, "&Status Bar"}};
  if (editor) {
    // The menu texts need care: the bar with the display switches is called Display Function Bar
    // here, while the Tools palette goes by the name Function Tool Bar.
    items.push_back({ID_VIEW_FUNCTIONBAR, "&Display Function Bar"});
    items.push_back({ID_VIEW_TOOLPALETTE, "&Function Tool Bar"});
    items.push_back({ID_VIEW_CHARINFO, "&CharInfo"});
    items.push_back({});
    items.push_back({32837, "V/H &Guide Lines\tCtrl+Shift+L"});
    items.push_back({32852, "&Edit Coordinates\tCtrl+E"});
  }
  return {0, "&View", items};
}
// The editor's View menu: the background characters' choice and display besides.
MenuItemResource EditorViewMenu() {
  MenuItemResource view = ViewMenu(true);
  view.items.push_back({});
  view.items.push_back({32856, "Select &Background\tCtrl+Shift+B"});
  // Command 32857 is also in the editor's Display menu, and Alt+B sends it through the accelerator
  // table, so the number has to stay the same in these places.
  view.items.push_back({32857, "Background &on/off\tAlt+B"});
  return view;
}
// The text after the tab is a label and makes no key work. Ctrl+J does so through its entry in the
// accelerator table, whose command 57651 is the value of ID_WINDOW_TILE_HORZ. A changed key has to
// be changed in both places.
MenuItemResource WindowMenu() {
  return {0, "&Window",
          {{ID_WINDOW_CASCADE, "&Cascade"}, {ID_WINDOW_TILE_HORZ, "&Tile\tCtrl+J"}, {ID_WINDOW_ARRANGE_ICONS, "&Arrange Icons"}}};
}
MenuItemResource HelpMenu() {
  return {0, "&Help", {{ID_HELP_TOPICS, "&Help Topics"}, {}, {ID_APP_ABOUT, "&About Quintra..."}}};
}

// The font administration window's Batch menu (disabled in the font window itself).
MenuItemResource BatchMenu() {
  // The entries have three forms: a number with a text is a command, number 0 with a text and a
  // list is a submenu, as Mirror is, and an empty entry is a separator.
  return {0, "&Batch",
          {{32822, "&Scale"},
           {32802, "&Contouring"},
           {32801, "&Hidden Line"},
           {32807, "Im&prover"},
           {32823, "&Italic"},
           {32824, "&Rotate"},
           {0, "&Mirror", {{32818, "&Left <-> Right"}, {32814, "&Top <-> Bottom"}}},
           {},
           {32798, "M&etrics"},
           {},
           {32867, "Import (&Data Management)..."},
           {},
           {520, "Merge C&omposites..."},
           {32804, "Replace &Base Characters..."},
           {32864, "EPS O&utput..."}}};
}

// Registers one menu for each kind of window. The font window and the editor start from the shared
// builders and then insert or rename items, so a change in FileMenu reaches all three.
void RegisterMenus() {
  platform::RegisterMenu({IDR_MAINFRAME, {FileMenu(false), ViewMenu(false), HelpMenu()}});
  // The font window's menu: the commands on the whole font besides the common ones.
  MenuItemResource fontFile = FileMenu(true);
  // Searches afresh on each call, because an insertion can move the items and make earlier
  // iterators invalid. An absent id would give end(), and the + 1 in the calls below would then
  // step past it, so the ids asked for must be in FileMenu(true).
  const auto at = [&fontFile](UINT id) {
    return std::find_if(fontFile.items.begin(), fontFile.items.end(), [id](const MenuItemResource& m) { return m.id == id; });
  };
  // The two commands on single characters follow Save Font As and stay above the separator that
  // FileMenu puts before Print.
  fontFile.items.insert(at(32836) + 1, {{32834, "Se&lect Character"}, {32838, "&Delete Character\tDel"}});
  // Export Font comes last in this group, so it stands directly above the Import Font item of
  // FileMenu, and the empty entry sets the pair off from the printing commands.
  fontFile.items.insert(at(ID_FILE_PRINT_PREVIEW) + 1, {{32849, "Printing &Option...\tCtrl+Alt+P"}, {}, {32869, "&Export Font..."}});
  MenuItemResource fontWindow = WindowMenu();
  fontWindow.items.push_back({32792, "Close &All windows"});
  MenuItemResource fontView = ViewMenu(false);
  fontView.items.push_back({32785, "Font &Administration\tCtrl+U"});
  platform::RegisterMenu(
      {IDR_QUINTRATYPE,
       {fontFile,
        {0, "&Edit",
         {{0xE123, "Cu&t\tCtrl+X"}, {0xE122, "&Copy\tCtrl+C"}, {0xE125, "&Paste\tCtrl+V"},
          {32866, "Paste by Char &Number\tShift+Ctrl+V"}, {32799, "&Merge\tCtrl+M"}, {}, {32771, "Select &all\tCtrl+A"}, {},
          {194, "Change Font &Header...\tCtrl+Shift+F"}, {32791, "&Metrics Editor\tCtrl+K"}, {32797, "Metrics &Table"}}},
        fontView,
        BatchMenu(),
        fontWindow,
        HelpMenu()}});
  // Built from kTools, so the menu lists the tools in the order of the palette and a new tool
  // appears in both.
  std::vector<MenuItemResource> tools;
  for (const Tool& t : kTools) tools.push_back({t.id, t.text});
  // The editor's File menu: its character saved under another number, exported as EPS.
  MenuItemResource editorFile = FileMenu(true);
  // Only the text changes. The command stays 32836, which Ctrl+Shift+S sends in the font window
  // too, and the window that handles it decides what is saved. The loop takes a reference, since a
  // copy would leave the menu as it was.
  for (MenuItemResource& item : editorFile.items)
    if (item.id == 32836) item.text = "Save &Character As...\tCtrl+Shift+S";
  // Inserted before Print, without the + 1 used elsewhere. FileMenu already has a separator there,
  // so the result is Save Character As, separator, Import, Export, separator, Print.
  editorFile.items.insert(std::find_if(editorFile.items.begin(), editorFile.items.end(),
                                       [](const MenuItemResource& m) { return m.id == ID_FILE_PRINT; }),
                          {{0, "&Import", {{32813, "&EPS file"}}}, {0, "&Export", {{32855, "&EPS File"}}}, {}});
  // The search is repeated because the insertion above may have moved the items. Here the new item
  // goes behind the one found.
  editorFile.items.insert(std::find_if(editorFile.items.begin(), editorFile.items.end(),
                                       [](const MenuItemResource& m) { return m.id == ID_FILE_PRINT_PREVIEW; }) + 1,
                          {32849, "Printing &Option...\tCtrl+Alt+P"});
  platform::RegisterMenu(
      {IDR_CHAREDITOR,
       {editorFile,
        {0, "&Edit",
         {{0xE12B, "&Undo\tCtrl+Z"}, {0xE12C, "&Redo\tCtrl+Y"}, {32826, "Undo Char Editing"}, {}, {0xE123, "Cu&t\tCtrl+X"}, {0xE122, "&Copy\tCtrl+C"},
          {0xE125, "&Paste\tCtrl+V"}, {}, {32794, "Copy &into Background\tCtrl+Alt+C"},
          {32796, "Paste &from Background\tCtrl+Alt+V"}, {32795, "R&eplace by Background\tCtrl+Alt+R"}, {},
          {32771, "Select &all points\tCtrl+A"},
          {32779, "Change Character &Header...\tCtrl+I"}, {194, "Change &Font Header...\tCtrl+Shift+F"}, {},
          {32817, "P&references..."}, {},
          {32776, "&Next Character\tCtrl+Right"}, {32777, "&Previous Character\tCtrl+Left"}}},
        EditorViewMenu(),
        {0, "&Display",
         {{32773, "&Reset View\tCtrl+R"}, {32799, "&Marks\tCtrl+M"}, {32778, "&Fill\tCtrl+F"}, {32772, "&Grids\tCtrl+G"},
          {32781, "&Cross cursor"}, {32839, "&Vertical Guide Lines"}, {32840, "&Horizontal Guide Lines"}, {32857, "&Background on/off"},
          {125, "Background &chars On/Off\tCtrl+B"}, {},
          {126, "&EM Square on/off\tCtrl+D"}, {32790, "&second EM Square On/Off\tCtrl+Shift+D"},
          {32780, "&Digitizing Number\tAlt+D"}}},
        {0, "&Tools", tools},
        {0, "F&unctions",
         {{32804, "&Improve Points\tI"}, {32802, "&Contouring"}, {32801, "&Hidden Line\tCtrl+H"},
          {32805, "Channe&lizing"},
          {0, "&Mirror", {{32818, "&Left <-> Right"}, {32814, "&Top <-> Bottom"}}},
          {0, "&Numeric",
           {{32823, "&Italic\tCtrl+Shift+I"}, {32820, "S&hift\tCtrl+Shift+M"}, {32824, "&Rotate\tCtrl+Shift+R"},
            {32822, "S&caling\tCtrl+Shift+Z"}, {32868, "&Shift\tCntr+Shift+O"}}},
          {}, {32828, "Merge C&haracter"}, {32843, "Set &Text"}}},
        WindowMenu(),
        HelpMenu()}});
}

// The commands are given as decimal numbers, while the menus write some of them in hexadecimal:
// 57634 is 0xE122, Copy. A command may have several keys, as Copy has with Ctrl+C and Ctrl+Insert.
void RegisterAcceleratorTable() {
  const UINT V = FVIRTKEY, C = FCONTROL, S = FSHIFT, A = FALT;
  constexpr UINT VK_F6 = 0x75;
  // One table for the main window, the font windows and the character editors.
  const std::vector<AccelResource> keys = {
       {V | S, '1', 603},        {V | S, '2', 604},        {V | S, '3', 605},        {V | C, 'A', 32771},
        {V | A, 'A', 600},        {V | C, 'B', 125},        {V | A, 'B', 32857},      {V | C | S, 'B', 32856},
        {V | C, 'C', 57634},      {V | C | A, 'C', 32794},  {V | C, 'D', 126},        {V | A, 'D', 32780},
        {V | C | S, 'D', 32790},  {V | C, 'E', 32852},      {V | C, 'F', 32778},      {V | C | S, 'F', 194},
        {V | C, 'G', 32772},      {V | C, 'H', 32801},      {V | S, 'H', 32840},      {V, 'I', 32804},
        {V | C, 'I', 32779},      {V | C | S, 'I', 32823},  {V | C, 'J', 57651},      {V | C, 'K', 32791},
        {V | C | S, 'L', 32837},  {V | C, 'M', 32799},      {V | C | S, 'M', 32820},  {V | C, 'N', 57600},
        {V | C, 'O', 57601},      {V | C | S, 'O', 32868},  {V | C, 'P', 57607},      {V | C | A, 'P', 32849},
        {V | C | S, 'P', 57606},  {V | C, 'Q', 57665},      {V | A, 'Q', 610},        {V | C, 'R', 32773},
        {V | C | A, 'R', 32795},  {V | C | S, 'R', 32824},  {V | C, 'S', 57603},      {V | C | S, 'S', 32836},
        {V | C, 'T', 32850},      {V | C, 'U', 32785},      {V | C, 'V', 57637},      {V | A, 'V', 32866},
        {V | C | A, 'V', 32796},  {V | S, 'V', 32839},      {V | C | S, 'V', 57637},  {V, VK_DELETE, 32838},
        {V, VK_F6, 57680},        {V | S, VK_F6, 57681},    {V | C, VK_INSERT, 57634}, {V | S, VK_INSERT, 57637},
        {V | C, VK_LEFT, 32777},  {V | C, VK_RIGHT, 32776}, {V | C, 'W', 57602},      {V | A, 'W', 614},
        {V | C, 'X', 57635},      {V | A, 'X', 607},        {V | C, 'Y', 57644},      {V | C, 'Z', 57643},
        {V | A, 'Z', 613},        {V | C | S, 'Z', 32822},  {0, 'e', 602},            {0, 's', 606},
        {0, 'w', 601}};
  // As the three menus share the keys, one number can mean different things in different windows:
  // Ctrl+M sends 32799, which is Merge in the font window's Edit menu and Marks in the editor's
  // Display menu. A key changed for one window changes for the others.
  for (UINT menu : {IDR_MAINFRAME, IDR_QUINTRATYPE, IDR_CHAREDITOR}) platform::RegisterAccelerators({menu, keys});
}

void RegisterBars() {
  // The main toolbar's buttons, 16 x 15 pictures of our own in the order of its buttons.
  platform::RegisterToolBar({IDR_MAINFRAME,
                             {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, 0xE123, 0xE122, 0xE125,
                              ID_SEPARATOR, ID_FILE_PRINT, ID_APP_ABOUT, ID_CONTEXT_HELP},
                             {editorkit::kStandardPictureWidth, editorkit::kStandardPictureHeight}});
  // One picture for each button, with none for the separators: Cut is the fifth entry of the
  // button list but has the fourth picture. A new button needs its picture at the matching place
  // here, or those after it show the wrong one.
  editorkit::RegisterStandardStrip(IDR_MAINFRAME,
                                   {editorkit::kPictureNew, editorkit::kPictureOpen, editorkit::kPictureSave,
                                    editorkit::kPictureCut, editorkit::kPictureCopy, editorkit::kPicturePaste,
                                    editorkit::kPicturePrint, editorkit::kPictureAbout, editorkit::kPictureContextHelp});
  // The measurement bar (dialog bar 157) and the character information bar (118).
  platform::RegisterDialogTemplates(
      {{IDD_MEASURE_BAR, "Measurment", WS_CHILD, 0, 0, 330, 12, {{1087, "STATIC", "Measurment", WS_VISIBLE, 2, 2, 326, 8}}}});
  editorkit::RegisterCharInfoBarResources();
}
}  // namespace

void quintra::RegisterResources() {
  // The converter front end's dialogs and texts (Import and Export Font, their
  // listings), under this program's own.
  PanelryRegisterResources();
  RegisterStringTable();
  RegisterMenus();
  RegisterAcceleratorTable();
  RegisterBars();
  RegisterPictures();
  editorkit::RegisterEditorCursors();
  RegisterDialogResources();
  RegisterPreferencesResources();
  // Stays behind RegisterAcceleratorTable, because it relies on the font window's keys being
  // registered by then.
  RegisterMetricsResources();
}
