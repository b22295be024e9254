// Quintra's main frame (its bars, the status-bar clock, the menus of the font window and
// of the character editor) and the frame of a font window, a narrow strip at the left.
#pragma once
#include <ctime>
#include <functional>

#include "char_info_bar.h"
#include "editor_frames.h"
#include "quintra_dialogs.h"
#include "select_character_dlg.h"
#include "tool_palette_bar.h"

namespace quintra {

// Resources of the main frame and of the document template.
constexpr UINT IDR_MAINFRAME = 128, IDR_QUINTRATYPE = 129, IDR_CHAREDITOR = 141;
// Bitmaps of the function toolbar and of the Tools palette.
constexpr UINT IDB_FUNCTIONBAR = 195, IDB_TOOLPALETTE = 186;
// Bars (the command of the same number shows or hides the bar), panes and the clock.
constexpr UINT ID_VIEW_MEASUREBAR = 163, ID_VIEW_FUNCTIONBAR = 59396, ID_VIEW_TOOLPALETTE = 59397,
               ID_VIEW_CHARINFOBAR = ID_VIEW_CHARINFO, IDD_MEASURE_BAR = 157, ID_INDICATOR_POSITION = 164,
               ID_INDICATOR_CAPS = 0xE701, ID_INDICATOR_NUM = 0xE702, ID_INDICATOR_SCRL = 0xE703,
               ID_INDICATOR_DATE = 111, ID_INDICATOR_TIME = 112, ID_CLOCK_TIMER = 4096;
// Commands and strings the frame uses.
constexpr UINT ID_TIP_OF_THE_DAY = 104, IDS_TIP_MENU_ITEM = 105, IDS_HELP_MENU = 109, ID_RESET_VIEW = 32773,
               ID_CONTEXT_HELP = 57669, ID_HELP_TOPICS = 57667, ID_WINDOW_ARRANGE_ICONS = 57649,
               IDS_FILE_DOES_NOT_EXIST = 61446, IDS_APP_TITLE = 57344;
// The tools: command ID_TOOL_FIRST + index, index 0 to 30.
constexpr int kToolCount = 31;
// The splash picture.
constexpr UINT IDB_SPLASH = 26634;

// The clock's texts of a local time: "%A, %B %d, %Y " and "%I:%M %S " with "AM " or "PM ".
std::string ClockDateText(const std::tm& t);
std::string ClockTimeText(const std::tm& t);

class CMainFrame : public CEditorMainFrame {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  CMainFrame();
  int OnCreate() override;
  // The Help menu gets the Tip of the Day item.
  void OnInitMenu() override;
  // Closes the fonts one by one, then the program; a cancelled close keeps it running.
  void OnClose() override;
  // The close of every character editor open on the font, each with its save question;
  // FALSE when one stays open (the font's close was cancelled).
  static BOOL CloseEditorsOf(CDocument* doc);

  // Appends the date and time panes to the indicators, starts the clock's timer and
  // sets the panes; the last argument is not used.
  BOOL CreateStatusBarClock(const UINT* indicators, int count, int unused);
  // The floating palette of tool buttons at the screen point.
  BOOL CreateToolPalette(const char* title, CToolPaletteBar* bar, UINT id, UINT bitmap, const UINT* ids, int count,
                         CPoint point);
  // The clock panes: the text of the local time, the pane as wide as the text.
  void OnUpdateCommand111(CCmdUI* ui);
  void OnUpdateCommand112(CCmdUI* ui);
  // The local time the clock shows (the system's; tests give their own).
  std::function<std::tm()> m_localTime;

  // The modeless dialogs, created hidden with the frame: the character chooser
  // (without a parent) and the measurement read-out (owned by the frame).
  CSelectCharacterDlg m_dlgSelectCharacter{IDD_SELECT_CHARACTER, IDS_CHARACTER_NOT_FOUND};
  CMeasurementDlg m_dlgMeasurement{this};
  UINT m_nFontMenu = 0;    // menu 129, loaded at creation
  UINT m_nEditorMenu = 0;  // menu 141
  int m_nDatePane = 5, m_nTimePane = 6;
  CToolBar m_wndFunctionBar;  // the eight display switches

 private:
  void SetClockPane(CCmdUI* ui, int pane, const std::string& text);
};

// The frame of a font window: a strip 130 pixels (and a scroll bar and an edge) wide
// at the left edge of the main window, nearly as high as its client area.
class CChildFrame : public CFontFrame {
  DECLARE_DYNCREATE(CChildFrame)
 public:
  BOOL PreCreateWindow(CSize& size) override;
  int OnCreate() override;
  // Closes the font's character windows (a Cancel stops), then the font window.
  void OnClose() override;
};

// The character information bar of the main frame after the active character or its
// editor changed.
void RefreshCharInfo();

}  // namespace quintra
