// The program's resource tables: strings and the main page's template.
#include "ostrel.h"
#include "ostrel_kfm_wizard.h"
#include "afx_dialog.h"
#include "raster_dc.h"
#include "afx_slider.h"
#include "string_table.h"
#include "editor_model.h"
#include "qk_editor_dialogs.h"
#include "splash_wnd.h"

namespace {
// Dialog 114: the parameter sets, their values and the run settings.
std::vector<ControlTemplate> SettingsControls() {
  const DWORD v = WS_VISIBLE, tab = WS_VISIBLE | WS_TABSTOP;
  const DWORD radio = tab | BS_AUTORADIOBUTTON, check = tab | BS_AUTOCHECKBOX, edit = tab | WS_BORDER | ES_AUTOHSCROLL;
  const DWORD group = v | BS_GROUPBOX, slider = tab | TBS_AUTOTICKS;
  std::vector<ControlTemplate> c = {
      {1020, "STATIC", "Parameter Name", v, 7, 7, 60, 10},
      {IDC_SET_NAME, "EDIT", "", edit | WS_GROUP, 70, 5, 90, 12},
      {IDC_SET_LIST, "LISTBOX", "", tab | WS_BORDER | LBS_SORT | LBS_NOTIFY, 7, 22, 110, 50},
      {IDC_SET_ADD, "BUTTON", "Add", tab, 122, 22, 38, 14},
      {IDC_SET_DELETE, "BUTTON", "Delete", tab, 122, 40, 38, 14},
      {IDC_MODE_AUTOMATIC, "BUTTON", "Automatic", radio | WS_GROUP, 170, 5, 80, 12},
      {IDC_MODE_CONTOUR, "BUTTON", "Acoording to Contour", radio, 170, 18, 100, 12},
      {IDC_MODE_FIXED, "BUTTON", "Fixed", radio, 170, 31, 80, 12},
      {0, "BUTTON", "Limits for Dust cleaning and 1:1 Conversion", group | WS_GROUP, 7, 76, 155, 42},
      {1021, "STATIC", "Dust", v, 12, 89, 52, 10},
      {IDC_DUST, "EDIT", "", edit, 66, 87, 40, 12},
      {0, "STATIC", "pixel", v, 110, 89, 25, 10},
      {1023, "STATIC", "1:1 Conversion", v, 12, 103, 52, 10},
      {IDC_ONE_TO_ONE, "EDIT", "", edit, 66, 101, 40, 12},
      {0, "STATIC", "pixel", v, 110, 103, 25, 10},
      {0, "BUTTON", "Parameters", group, 167, 46, 162, 100},
      {1037, "STATIC", "Small", v, 232, 57, 46, 10},
      {1038, "STATIC", "Big", v, 282, 57, 46, 10},
      {1039, "STATIC", "Tolerance", v, 172, 71, 56, 10},
      {1040, "STATIC", "Element Length", v, 172, 89, 56, 10},
      {1041, "STATIC", "Radius", v, 172, 107, 56, 10},
      {1042, "STATIC", "Angle", v, 172, 125, 56, 10},
      {1026, "STATIC", "Tolerance", v, 172, 71, 50, 10},
      {IDC_FIXED_TOLERANCE, "EDIT", "", edit, 230, 69, 45, 12},
      {1030, "STATIC", "Min. Radius", v, 172, 89, 50, 10},
      {IDC_FIXED_RADIUS, "EDIT", "", edit, 230, 87, 45, 12},
      {1031, "STATIC", "Element Length", v, 172, 107, 56, 10},
      {IDC_FIXED_LENGTH, "EDIT", "", edit, 230, 105, 45, 12},
      {1032, "STATIC", "Angle", v, 172, 125, 50, 10},
      {IDC_FIXED_ANGLE, "EDIT", "", edit, 230, 123, 45, 12},
      {0, "BUTTON", "Character/Logo Selection", group, 7, 122, 155, 70},
      {IDC_SEL_SINGLE, "BUTTON", "Single", radio | WS_GROUP, 12, 134, 50, 12},
      {IDC_SEL_ALL, "BUTTON", "All Glyphs", radio, 12, 147, 50, 12},
      {IDC_SEL_GROUP, "BUTTON", "Group", radio, 12, 160, 50, 12},
      {IDC_SEL_NUMBER, "EDIT", "", edit | WS_GROUP, 65, 133, 40, 12},
      {0, "STATIC", "from", v, 65, 162, 18, 10},
      {IDC_SEL_FROM, "EDIT", "", edit, 84, 160, 30, 12},
      {0, "STATIC", "to", v, 117, 162, 10, 10},
      {IDC_SEL_TO, "EDIT", "", edit, 128, 160, 30, 12},
      {IDC_OVERWRITE, "BUTTON", "Allow Overwrite", check, 65, 147, 75, 12},
      {IDC_DELETE_TIFF, "BUTTON", "Delete Tiff File after Conv.", check, 12, 175, 120, 12},
      {0, "BUTTON", "Size of Character/Logo", group | WS_GROUP, 167, 150, 162, 42},
      {IDC_SIZE_ORIGINAL, "BUTTON", "Original size", radio | WS_GROUP, 172, 161, 60, 12},
      {IDC_SIZE_SCALE, "BUTTON", "Scale", radio, 172, 175, 60, 12},
      {0, "STATIC", "Height (mm)  :", v | WS_GROUP, 235, 162, 50, 10},
      {IDC_EPS_HEIGHT, "EDIT", "", edit, 287, 160, 36, 12},
      {0, "STATIC", "Width (mm) :", v, 235, 176, 50, 10},
      {IDC_EPS_WIDTH, "EDIT", "", edit, 287, 174, 36, 12},
      {0, "BUTTON", "EPS output options", group, 7, 196, 322, 46},
      {IDC_PREVIEW, "BUTTON", "Include TIFF preview", check, 12, 208, 85, 12},
      {0, "STATIC", "resolution (dpi):", v, 98, 209, 55, 10},
      {IDC_PREVIEW_DPI, "EDIT", "", edit, 153, 207, 36, 12},
      {IDC_NO_COMPRESSION, "BUTTON", "No compression", radio | WS_GROUP, 195, 207, 74, 12},
      {IDC_PACKBITS, "BUTTON", "PackBits", radio, 195, 222, 74, 12},
      {IDC_ONE_EPS_FILE, "BUTTON", "Convert all into one EPS File", check | WS_GROUP, 12, 224, 120, 12},
      {IDC_TRANSPARENT, "BUTTON", "Transparent", check, 272, 207, 56, 12},
  };
  // The sliders: Tolerance, Element Length, Radius and Angle, Small then Big.
  for (int i = 0; i < 8; ++i)
    c.push_back({IDC_SLIDER_FIRST + i, kTrackBarClass, "", slider, i < 4 ? 230 : 280, 69 + 18 * (i % 4), 48, 14});
  return c;
}
// Bitmap 146, the main page's background: a scanned letter, its pixels and the outline
// traced around them.
void RegisterBackground() {
  constexpr int w = 220, h = 96;
  CRasterDC dc(w, h);
  {
    for (int y = 0; y < h; ++y) {
      const RECT row{0, y, w, y + 1};
      const int t = 238 - y * 40 / h;
      dc.FillSolidRect(&row, RGB(t, t, 255 - (255 - t) / 3));
    }
    // The scan: a coarse "O" of grey pixels on the left.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 14; ++x) {
        const double dx = (x - 6.5) / 6.5, dy = (y - 7.5) / 7.5, r = dx * dx + dy * dy;
        if (r > 1.0 || r < 0.35) continue;
        const RECT cell{12 + x * 5, 8 + y * 5, 12 + x * 5 + 4, 8 + y * 5 + 4};
        dc.FillSolidRect(&cell, RGB(96, 96, 112));
      }
    // The traced outline on the right: two ellipses drawn with a red pen.
    CPen pen(PS_SOLID, 3, RGB(200, 30, 30));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
    dc.Ellipse(130, 8, 200, 88);
    dc.Ellipse(148, 28, 182, 68);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    // The arrow from the scan to the outline.
    CPen arrow(PS_SOLID, 2, RGB(60, 60, 80));
    dc.SelectObject(&arrow);
    const POINT shaft[] = {{92, 48}, {122, 48}}, head[] = {{114, 42}, {122, 48}, {114, 54}};
    dc.Polyline(shaft, 2);
    dc.Polyline(head, 3);
    dc.SelectObject(oldPen);
  }
  platform::RegisterBitmap(IDB_OSTREL_BACKGROUND, w, h,
                           editorkit::PicturePixels(dc, w, h, [](COLORREF c, int, int) { return c; }));
}
}  // namespace

void ostrel::RegisterResources() {
  platform::SetAppTitle("Ostrel");
  RegisterTrueTypeResources();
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
      {IDS_PARAMETER_NAME, "Parameter Name"},
      {IDS_DUST, "Dust"},
      {IDS_ONE_TO_ONE, "1:1 Conversion"},
      {IDS_SMALL, "Small"},
      {IDS_BIG, "Big"},
      {IDS_TOLERANCE, "Tolerance"},
      {IDS_ELEMENT_LENGTH, "Element Length"},
      {IDS_RADIUS, "Radius"},
      {IDS_ANGLE, "Angle"},
      {IDS_MIN_RADIUS, "Min. Radius"},
      {IDS_MODIFY, "Modify?"},
      {IDS_DELETE_SET, "Delete the parameter set \"%s\"?"},
      {IDS_TIP_OF_THE_DAY, "Ti&p of the Day..."},
      {IDS_MINIMIZE, "Minimize"},
      {IDS_TT_FORMAT, "TrueType Format"},
      {IDS_TT_NO_FOLDER, "TrueType output of %1: no working folder for the run (%2)."},
      {IDS_TT_NO_QK, "TrueType output of %1: the QK font cannot be read (%2)."},
      {IDS_TT_NO_QI, "TrueType output of %1: the hinting engine made no QI font.\n%2"},
      {IDS_TT_NO_KFM, "TrueType output of %1: the KFM file cannot be written.%2"},
      {IDS_TT_NO_TTF, "TrueType output of %1: the TrueType generator made no font.\n%2"},
      {IDS_TT_NOT_WRITTEN, "TrueType output of %1: the font cannot be written to %2."},
      {IDS_TT_NO_CHA, "TrueType output of %1: the character layout file %2 cannot be read."},
      {IDS_TT_CANCELLED, "TrueType output of %1: cancelled.%2"},
  });
  // The Tip of the Day's template and texts; the splash picture with Ostrel's texts.
  QkEditorRegisterDialogResources();
  editorkit::RegisterSplashPicture(IDB_OSTREL_SPLASH, {"Ostrel", "Scan tracing", "Version 1.0",
                                                       "Korrin type-production suite", "All rights reserved"});
  RegisterBackground();
  const DWORD radio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | BS_PUSHLIKE;
  platform::RegisterDialogTemplates(
      {{IDD_ZQPPTIFF, "HVX Ostrel", WS_CHILD | WS_CAPTION, 0, 0, 335, 250,
        {{0, "BUTTON", "Input Options", WS_VISIBLE | BS_GROUPBOX, 7, 7, 110, 110},
         {IDC_INPUT_SCANNER, "BUTTON", "Scanner", radio | WS_GROUP, 15, 20, 90, 16},
         {IDC_INPUT_TIFF, "BUTTON", "TIFF", radio, 15, 40, 90, 16},
         {IDC_INPUT_SC, "BUTTON", "SC format", radio, 15, 60, 90, 16},
         {IDC_INPUT_QK, "BUTTON", "QK format", radio, 15, 80, 90, 16},
         {IDC_SELECT_SCANNER, "BUTTON", "Select Scanner", WS_VISIBLE | WS_TABSTOP | WS_GROUP, 15, 122, 90, 16},
         {0, "BUTTON", "Output Options", WS_VISIBLE | BS_GROUPBOX, 125, 7, 118, 110},
         {IDC_OUTPUT_LIST, "LISTBOX", "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_MULTIPLESEL,
          133, 20, 102, 88},
         {IDC_CONVERT, "BUTTON", "Tracing", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 160, 122, 75, 16},
         {IDC_CAPTION_INPUT, "STATIC", "", 0, 7, 145, 110, 10},
         {IDC_CAPTION_OUTPUT, "STATIC", "", 0, 125, 145, 118, 10}}},
       {IDD_SCTOQK, "Settings", WS_CHILD | WS_CAPTION, 0, 0, 335, 250, SettingsControls()}});
}
