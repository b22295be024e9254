// The frames of the editors: the main frame's shared parts (bars docked beside each
// other, the floating Tools palette, the editors' own Cascade and Tile, the Tip of the
// Day item of the Help menu, the close that closes the fonts one by one) and the font
// window's frame, which enters the main frame's list of font windows while it lives.
#pragma once
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "afx_frame.h"
#include "char_info_bar.h"
#include "tool_palette_bar.h"

class CEditorMainFrame : public CMDIFrameWnd {
  DECLARE_DYNAMIC(CEditorMainFrame)
 public:
  // Docks bar beside leftOf: into leftOf's rectangle moved 1 pixel to the right, on the
  // side where leftOf is docked.
  void DockControlBarLeftOf(CControlBar* bar, CControlBar* leftOf);
  // A palette of tool buttons: docked left once, then floating at the screen point.
  BOOL CreatePaletteBar(const char* title, CToolPaletteBar* bar, UINT id, UINT bitmap, const UINT* buttons,
                        int count, CPoint position);
  // The measurement bar: a dialog bar of the template docked right of another bar,
  // hidden, captioned "Measurment".
  BOOL CreateMeasureBar(CDialogBar* bar, UINT templateId, UINT id, CControlBar* rightOf);
  // The measurement bar belongs to the Measurement tool: shown once while it is the
  // current tool, hidden with "Measurment" in its text field when another tool follows
  // (one flag for every editor of the program: m_bMeasureBarShown). TRUE when it was just hidden: the
  // editor then forgets its measuring points.
  BOOL MeasureBarFollowsTool(bool measuring);
  // The frame's commands: Window>Cascade (57650) and Window>Tile (57651) run
  // OnWindowArrange; the bar commands (the main toolbar's and the status bar's, the
  // display bar's, the palette's and the measurement bar's ids) show or hide their bar,
  // the menu item carrying the check mark.
  void MapFrameCommands(UINT displayBarId, CToolBar* displayBar, UINT paletteId, UINT measureBarId);
  void MapBarToggles(std::initializer_list<std::pair<UINT, CWnd*>> bars);
  // Enables or disables every frame of the font-frame list.
  void EnableFontFrames(BOOL enable);
  // Window>Cascade and Window>Tile: the editor's own arrangement (the font windows are
  // left out of the system's; a font view with the focus cascades the font windows).
  BOOL OnWindowArrange(UINT command);
  void ArrangeAfterCascade();
  // The character frames in rows and columns right of the font windows' strip.
  void TileCharacterFrames();
  // The Help menu starts with the Tip of the Day item and a separator: inserted when its
  // first item is another; a menu bar without a Help menu gets one holding the item.
  void AddTipToHelpMenu();
  // The fonts of every template closed one by one (each asks its questions); FALSE,
  // with the later fonts still open, when a close was cancelled. closeFont closes one
  // document and tells whether its close was accepted.
  BOOL CloseFontsOneByOne(const std::function<bool(CDocument*)>& closeFont);

  std::vector<CFrameWnd*> m_fontFrameList;
  CWnd* m_pArrangeFocus = nullptr;  // the focus window while an arrangement runs
  bool m_bMeasureBarShown = false;   // the measurement bar was shown for the Measurement tool
  // The bars both editors have.
  CCharInfoBar m_wndCharInfoBar;
  CToolPaletteBar m_wndToolPalette;
  CDialogBar m_wndMeasureBar;
  CStatusBar m_wndStatusBar;
  CToolBar m_wndToolBar;
};

// The frame of a font window.
class CFontFrame : public CMDIChildWnd {
  DECLARE_DYNAMIC(CFontFrame)
 public:
  ~CFontFrame() override;
  // The font window enters the main frame's list of font windows.
  int OnCreate() override;
  // Leaves the list (at its close or destruction).
  void LeaveFontFrameList();
  // The font's title, marked when the font is open only for reading.
  CString TitleHook(const char* proposed) override;
};
