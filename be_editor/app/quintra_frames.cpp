// Quintra's main frame and the frame of a font window.
#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>

#include "afx_dialog.h"
#include "quintra_app.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "splash_wnd.h"
#include "string_table.h"

namespace quintra {

IMPLEMENT_DYNCREATE(CMainFrame, CEditorMainFrame)
IMPLEMENT_DYNCREATE(CChildFrame, CFontFrame)

namespace {
// The function toolbar's eight display switches and the Tools palette's 26 tools.
constexpr UINT kFunctionButtons[8] = {32773, 32799, 32778, 32781, 32772, 32839, 32840, 32857};
constexpr UINT kToolButtons[26] = {600, 601, 602, 603, 604, 605, 606, 607, 608, 621, 622, 609, 610,
                                   611, 612, 613, 614, 623, 630, 627, 615, 616, 617, 618, 619, 620};

// The clock's texts in English, whatever the desktop's language.
std::string Format(const char* format, const std::tm& t) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::put_time(&t, format);
  return out.str();
}
}  // namespace

std::string ClockDateText(const std::tm& t) { return Format("%A, %B %d, %Y ", t); }

std::string ClockTimeText(const std::tm& t) { return Format("%I:%M %S ", t) + (t.tm_hour < 12 ? "AM " : "PM "); }

CMainFrame::CMainFrame() {
  m_localTime = [] {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
  };
}

int CMainFrame::OnCreate() {
  // The main toolbar and the status bar (hidden at start).
  if (!m_wndToolBar.CreateEx(this, ID_VIEW_TOOLBAR, CBRS_TOP) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME)) return -1;
  static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_POSITION, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                    ID_INDICATOR_SCRL};
  if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 5)) return -1;
  m_wndStatusBar.ShowWindow(SW_HIDE);
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  // The function toolbar of eight display switches, right of the main toolbar.
  if (!m_wndFunctionBar.CreateEx(this, ID_VIEW_FUNCTIONBAR, CBRS_TOP) || !m_wndFunctionBar.SetButtons(kFunctionButtons, 8))
    return -1;
  m_wndFunctionBar.SetSizes(CSize(31, 29), CSize(24, 23));
  if (!m_wndFunctionBar.LoadBitmap(IDB_FUNCTIONBAR)) return -1;
  m_wndFunctionBar.EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndToolBar, CBRS_TOP);
  DockControlBarLeftOf(&m_wndFunctionBar, &m_wndToolBar);
  CSplashWnd::ShowSplashScreen(this);
  if (!CreateStatusBarClock(indicators, 5, 60)) return -1;
  // The Tools palette floats near the upper right corner of the screen.
  const CPoint place(GetSystemMetrics(SM_CXSCREEN) - 100, GetSystemMetrics(SM_CYSCREEN) / 8);
  if (!CreateToolPalette("Tools", &m_wndToolPalette, ID_VIEW_TOOLPALETTE, IDB_TOOLPALETTE, kToolButtons, 26, place))
    return -1;
  // The character information bar, docked right and hidden.
  if (!m_wndCharInfoBar.Create(this, IDD_CHAR_INFO_BAR, CBRS_RIGHT, ID_VIEW_CHARINFO) ||
      !m_wndCharInfoBar.CreatePreview())
    return -1;
  // The measurement read-out, a hidden window of the frame; the hidden character
  // chooser without a parent.
  if (!m_dlgMeasurement.m_hWnd && !m_dlgMeasurement.CreateHidden(this)) return -1;
  m_wndCharInfoBar.ShowWindow(SW_HIDE);
  // The chooser stays up when the chosen line has no cell.
  m_dlgSelectCharacter.m_bStayWhenNotFound = true;
  if (!m_dlgSelectCharacter.m_hWnd && !m_dlgSelectCharacter.CreateHidden()) return -1;
  // The menus the font window and the character editor put on the menu bar.
  if (platform::FindMenu(IDR_CHAREDITOR)) m_nEditorMenu = IDR_CHAREDITOR;
  if (platform::FindMenu(IDR_QUINTRATYPE)) m_nFontMenu = IDR_QUINTRATYPE;
  // The measurement bar, right of the function toolbar, hidden.
  if (!CreateMeasureBar(&m_wndMeasureBar, IDD_MEASURE_BAR, ID_VIEW_MEASUREBAR, &m_wndFunctionBar)) return -1;
  MapFrameCommands(ID_VIEW_FUNCTIONBAR, &m_wndFunctionBar, ID_VIEW_TOOLPALETTE, ID_VIEW_MEASUREBAR);
  // View>CharInfo shows or hides the character information bar.
  MapCommand(ID_VIEW_CHARINFO, 0, [this] {
    m_wndCharInfoBar.ShowWindow(m_wndCharInfoBar.IsWindowVisible() ? SW_HIDE : SW_SHOW);
    m_wndCharInfoBar.UpdateCharInfo();
  });
  platform::MapUpdateCommandUI(this, ID_VIEW_CHARINFO, [this](CCmdUI* ui) {
    ui->SetCheck(m_wndCharInfoBar.m_hWnd && m_wndCharInfoBar.IsWindowVisible() ? 1 : 0);
  });
  platform::MapUpdateCommandUI(this, ID_INDICATOR_DATE, [this](CCmdUI* ui) { OnUpdateCommand111(ui); });
  platform::MapUpdateCommandUI(this, ID_INDICATOR_TIME, [this](CCmdUI* ui) { OnUpdateCommand112(ui); });
  return 0;
}

BOOL CMainFrame::CreateStatusBarClock(const UINT* indicators, int count, int) {
  if (!indicators || count < 0) return FALSE;
  std::vector<UINT> ids(indicators, indicators + count);
  ids.push_back(ID_INDICATOR_DATE);
  ids.push_back(ID_INDICATOR_TIME);
  m_nDatePane = count;
  m_nTimePane = count + 1;
  // The timer only wakes the idle pass, which updates the panes.
  m_wndStatusBar.SetTimer(ID_CLOCK_TIMER, 1000);
  return m_wndStatusBar.SetIndicators(ids.data(), static_cast<int>(ids.size()));
}

BOOL CMainFrame::CreateToolPalette(const char* title, CToolPaletteBar* bar, UINT id, UINT bitmap, const UINT* ids,
                                   int count, CPoint point) {
  if (!bar) return FALSE;
  bar->SetToolCount(kToolCount);
  return CreatePaletteBar(title, bar, id, bitmap, ids, count, point);
}

void CMainFrame::SetClockPane(CCmdUI* ui, int pane, const std::string& text) {
  // The pane as wide as its text in the status bar's font.
  const CSize extent = m_wndStatusBar.GetTextExtent(text);
  UINT id = 0, style = 0;
  int width = 0;
  m_wndStatusBar.GetPaneInfo(pane, id, style, width);
  m_wndStatusBar.SetPaneInfo(pane, id, style, extent.cx);
  ui->SetText(text.c_str());
  ui->Enable(TRUE);
}

void CMainFrame::OnUpdateCommand111(CCmdUI* ui) { SetClockPane(ui, m_nDatePane, ClockDateText(m_localTime())); }

void CMainFrame::OnUpdateCommand112(CCmdUI* ui) { SetClockPane(ui, m_nTimePane, ClockTimeText(m_localTime())); }

BOOL CMainFrame::CloseEditorsOf(CDocument* doc) {
  CQuintraApp* app = QuintraApp();
  auto* font = dynamic_cast<CQuintraDoc*>(doc);
  if (!app || !font) return TRUE;
  font->m_bCloseAll = 1;
  font->m_bCloseAccepted = 1;
  std::vector<CFrameWnd*> editors;
  for (CFrameWnd* frame : app->m_charFrameList)
    if (CView* v = frame->GetActiveView(); v && v->GetDocument() == doc) editors.push_back(frame);
  // A frame that stays open (Cancel, or a character that could not be written) stops.
  for (CFrameWnd* frame : editors) {
    frame->OnClose();
    if (!font->m_bCloseAccepted) return FALSE;
  }
  return TRUE;
}

void CMainFrame::OnInitMenu() { AddTipToHelpMenu(); }

void CMainFrame::OnClose() {
  // Each font asks about its changes, first about every changed character of its open
  // editors (each editor's own save question), then about the font; a Cancel keeps it
  // and the later fonts open.
  const bool all = CloseFontsOneByOne([](CDocument* doc) {
    if (!CloseEditorsOf(doc)) return false;
    if (!doc->SaveModified()) return false;
    doc->OnCloseDocument();
    return true;
  });
  if (all) CEditorMainFrame::OnClose();
}

// ------------------------------------------------------------------ font window

BOOL CChildFrame::PreCreateWindow(CSize& size) {
  const int width = GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXEDGE) + 130;
  int height = 0;
  if (auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
    CRect client, bar;
    main->GetClientRect(&client);
    if (main->m_wndStatusBar.m_hWnd) main->m_wndStatusBar.GetClientRect(&bar);
    height = client.Height() - GetSystemMetrics(SM_CYSIZE) - GetSystemMetrics(SM_CYHSCROLL) - bar.Height();
  }
  size = CSize(width, std::max(height, 1));
  return TRUE;
}

int CChildFrame::OnCreate() {
  // At the top left corner of the MDI area, or cascaded from the last font window.
  if (CFontFrame::OnCreate() == -1) return -1;
  if (auto* main = dynamic_cast<CMainFrame*>(GetMDIFrame())) main->m_wndCharInfoBar.UpdateCharInfo();
  return 0;
}

void CChildFrame::OnClose() {
  // The font's character windows go first (none are open before the character editor
  // exists); then the information bar is hidden and the font window destroyed.
  CQuintraApp* app = QuintraApp();
  if (app) {
    app->m_pCurrentCharFrame = app->m_charFrameList.empty() ? nullptr : app->m_charFrameList.back();
  }
  if (auto* main = dynamic_cast<CMainFrame*>(GetMDIFrame())) main->m_wndCharInfoBar.ShowWindow(SW_HIDE);
  LeaveFontFrameList();
  CFontFrame::OnClose();
}

}  // namespace quintra

void quintra::RefreshCharInfo() {
  if (auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd()); main && main->m_wndCharInfoBar.m_hWnd)
    main->m_wndCharInfoBar.UpdateCharInfo();
}
