// The program's resource tables: strings, menus, accelerators and the tool bar.
#include "afx_dialog.h"
#include "qk_editor_dialogs.h"
#include "string_table.h"
#include "velmora.h"

void velmora::RegisterResources() {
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
      {ID_INDICATOR_CHAR, "          "},
      {ID_INDICATOR_COUNT, "          "},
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
  // The character information bar: the preview frame (its read-outs come with the editor).
  platform::RegisterDialogTemplates({{IDD_CHAR_INFO_BAR, "CharInfo", WS_CHILD, 0, 0, 90, 120,
                                      {{1201, "STATIC", "", WS_VISIBLE | WS_BORDER, 5, 5, 80, 80}}}});
  // Every menu bar's Help menu starts with the Tip of the Day and a separator.
  const MenuItemResource help(0, "&Help", {{ID_TIP_OF_THE_DAY, "Ti&p of the Day..."}, {}, {ID_APP_ABOUT, "&About Velmora..."}});
  const MenuItemResource view(0, "&View", {{ID_VIEW_TOOLBAR, "&Toolbar"}, {ID_VIEW_STATUS_BAR, "&Status Bar"}});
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
  platform::RegisterMenu({IDR_VELMORTYPE,
                          {{0, "&File",
                            {{ID_FILE_NEW, "&New...\tCtrl+N"},
                             {ID_FILE_OPEN, "&Open...\tCtrl+O"},
                             {ID_FILE_CLOSE, "&Close"},
                             {ID_FILE_SAVE_AS, "Save Font &As..."},
                             {ID_FILE_IMPORT_FONT, "&Import Font..."},
                             {},
                             {ID_FILE_PRINT, "&Print...\tCtrl+P"},
                             {ID_FILE_PREFERENCES, "P&references..."},
                             {},
                             {ID_APP_EXIT, "E&xit"}}},
                           {0, "&Edit", {{ID_EDIT_COPY_CHAR, "&Copy Character"}, {ID_EDIT_DELETE_CHAR, "&Delete Character"}}},
                           {0, "F&ont", {{ID_FONT_ADMIN, "Font &Administration..."}, {ID_FONT_METRICS, "&Metrics..."}}},
                           view,
                           {0, "&Window", {{ID_WINDOW_CASCADE, "&Cascade"}, {ID_WINDOW_TILE_HORZ, "&Tile"}}},
                           help}});
  const std::vector<AccelResource> keys = {{FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
                                           {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
                                           {FVIRTKEY | FCONTROL, 'P', ID_FILE_PRINT}};
  platform::RegisterAccelerators({IDR_MAINFRAME, keys});
  platform::RegisterAccelerators({IDR_VELMORTYPE, keys});
  platform::RegisterToolBar({IDR_MAINFRAME, {ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR, ID_FILE_PRINT, ID_SEPARATOR, ID_APP_ABOUT}});
}
