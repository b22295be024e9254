// The frames of the editors: the main frame's shared parts and the font window's frame.
#include "editor_frames.h"

#include <algorithm>
#include <cstring>

#include "editor_model.h"
#include "font_document.h"
#include "string_table.h"
#include "tool_palette_bar.h"

IMPLEMENT_DYNAMIC(CEditorMainFrame, CMDIFrameWnd)
IMPLEMENT_DYNAMIC(CFontFrame, CMDIChildWnd)

void CEditorMainFrame::DockControlBarLeftOf(CControlBar* bar, CControlBar* leftOf) {
  // The layout is brought up to date first, so that the rectangle read below is where leftOf
  // really stands.
  RecalcLayout();
  CRect rect;
  leftOf->GetWindowRect(&rect);
  // Docking at a rectangle one pixel to the right of leftOf puts the bar behind it in the same row
  // instead of in a row of its own.
  rect.OffsetRect(1, 0);
  const DWORD style = GetBarDockSide(leftOf);
  const DWORD side = (style & CBRS_TOP)      ? CBRS_TOP
                     : (style & CBRS_BOTTOM) ? CBRS_BOTTOM
                     : (style & CBRS_LEFT)   ? CBRS_LEFT
                     : (style & CBRS_RIGHT)  ? CBRS_RIGHT
                                             : 0;
  // A floating leftOf gives no side: the bar then goes to the top.
  DockControlBar(bar, side ? side : CBRS_TOP, side ? &rect : nullptr);
}

BOOL CEditorMainFrame::CreatePaletteBar(const char* title, CToolPaletteBar* bar, UINT id, UINT bitmap, const UINT* buttons,
                                  int count, CPoint position) {
  // The window must exist before it can take buttons; the first step that fails ends the set-up
  // with FALSE.
  if (!bar || !bar->CreateEx(this, id, CBRS_LEFT) || !bar->SetButtons(buttons, count)) return FALSE;
  bar->SetSizes(CSize(31, 29), CSize(24, 23));
  if (!bar->LoadBitmap(bitmap)) return FALSE;
  bar->SetColumns(2);
  bar->SetWindowText(title);
  bar->EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  DockControlBar(bar, CBRS_LEFT);
  return FloatControlBar(bar, position);
}

namespace {
// The restored rectangle of a window, even while it is minimised or maximised, so arranging keeps
// its normal size.
CRect Placement(const CWnd* w) {
  WINDOWPLACEMENT p;
  w->GetWindowPlacement(&p);
  return CRect(p.rcNormalPosition);
}
}  // namespace

BOOL CEditorMainFrame::OnWindowArrange(UINT command) {
  if (command != ID_WINDOW_CASCADE && command != ID_WINDOW_TILE_HORZ) return FALSE;
  // The window with the focus decides the cascade; it is taken before the font windows
  // are disabled (which takes the focus from them).
  m_pArrangeFocus = CWnd::GetFocus();
  // Being disabled is what keeps the font windows out of the cascade below. There must be no
  // return before they are enabled again.
  EnableFontFrames(FALSE);
  if (command == ID_WINDOW_CASCADE) {
    // The system's cascade over the windows that are not disabled (the character editors).
    const int step = GetSystemMetrics(SM_CYCAPTION);
    // Counts only the windows that are moved, so skipped ones leave no gap: with a caption of 20
    // the third enabled window goes to (40, 40).
    int k = 0;
    for (CMDIChildWnd* child : MDIChildren()) {
      if (!child->IsWindowEnabled()) continue;
      const CRect r = Placement(child);
      child->MoveWindow(k * step, k * step, r.Width(), r.Height());
      ++k;
    }
    ArrangeAfterCascade();
  } else {
    TileCharacterFrames();
  }
  EnableFontFrames(TRUE);
  if (m_pArrangeFocus && m_pArrangeFocus->m_hWnd) m_pArrangeFocus->SetFocus();
  m_pArrangeFocus = nullptr;
  return TRUE;
}

// Chooses by the class name of the focused window which group is arranged: character editors are
// shifted right to clear the font strip, font windows get a cascade of their own. With any other
// class, or no focus, nothing more moves. The stored focus is preferred because disabling the font
// windows may already have moved the real one.
void CEditorMainFrame::ArrangeAfterCascade() {
  CWnd* focus = m_pArrangeFocus ? m_pArrangeFocus : CWnd::GetFocus();
  const char* kind = focus ? focus->GetRuntimeClass()->m_lpszClassName : "";
  const editorkit::FontModel* model = editorkit::CurrentModel();
  if (!model) return;
  const UINT reset = model->ResetViewCommand();
  const int dx = GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXEDGE);
  if (std::strcmp(kind, model->CharEditorClass()) == 0) {
    for (CFrameWnd* f : model->CharacterFrames()) {
      const CRect r = Placement(f);
      f->MoveWindow(r.left + dx + model->FontStripWidth(), r.top, r.Width(), r.Height());
      f->OnCmdMsg(reset, 0);
    }
  } else if (std::strcmp(kind, model->FontViewClass()) == 0) {
    // The font windows from the top left corner, one caption lower and one scroll bar
    // to the right each.
    int x = 0, y = 0;
    for (CDocTemplate* t : platform::DocTemplates())
      for (CDocument* d : t->Documents()) {
        if (d->Views().empty() || !d->Views().front()->GetParentFrame()) continue;
        CFrameWnd* f = d->Views().front()->GetParentFrame();
        const CRect r = Placement(f);
        f->MoveWindow(x, y, r.Width(), r.Height());
        f->OnCmdMsg(reset, 0);
        x += dx;
        y += GetSystemMetrics(SM_CYCAPTION);
      }
  }
}

void CEditorMainFrame::TileCharacterFrames() {
  const editorkit::FontModel* model = editorkit::CurrentModel();
  if (!model) return;
  const std::vector<CFrameWnd*> frames = model->CharacterFrames();
  const int n = static_cast<int>(frames.size());
  // The smallest c with c * c >= n gives the columns, and the rows follow from n: 5 frames make 3
  // columns and (5 - 1) / 3 + 1 = 2 rows, with the last frame in column 1 of row 1, counted from
  // 0. No frames leave c at 0, which must return before the divisions.
  int c = 0;
  while (c * c < n) ++c;
  if (c == 0) return;
  CRect client;
  GetClientRect(&client);
  const int w = (client.Width() - 160) / c, h = (client.Height() - 30) / ((n - 1) / c + 1);
  const int dx = GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXEDGE);
  for (int i = 0; i < n; ++i) {
    CFrameWnd* f = frames[static_cast<size_t>(i)];
    // A minimised or maximised frame has to be restored before it can take its tile.
    f->ShowWindow(SW_RESTORE);
    f->MoveWindow(model->FontStripWidth() + (i % c) * w + dx, (i / c) * h, w, h);
    f->OnCmdMsg(model->ResetViewCommand(), 0);
  }
}

BOOL CEditorMainFrame::CreateMeasureBar(CDialogBar* bar, UINT templateId, UINT id, CControlBar* rightOf) {
  if (!bar || !bar->Create(this, templateId, CBRS_TOP, id)) return FALSE;
  DockControlBarLeftOf(bar, rightOf);
  bar->ShowWindow(SW_HIDE);
  bar->SetWindowText("Measurment");
  return TRUE;
}

// Acts only when measuring starts or stops, and returns TRUE only when it stops. The flag follows
// the tool, not the window: a bar hidden from the menu while measuring stays hidden until the tool
// is left and taken up again.
BOOL CEditorMainFrame::MeasureBarFollowsTool(bool measuring) {
  if (measuring) {
    if (!m_bMeasureBarShown) {
      m_bMeasureBarShown = true;
      if (m_wndMeasureBar.m_hWnd) m_wndMeasureBar.ShowWindow(SW_SHOW);
    }
    return FALSE;
  }
  if (!m_bMeasureBarShown) return FALSE;
  m_bMeasureBarShown = false;
  if (m_wndMeasureBar.m_hWnd) {
    m_wndMeasureBar.ShowWindow(SW_HIDE);
    if (const editorkit::FontModel* model = editorkit::CurrentModel())
      m_wndMeasureBar.SetDlgItemText(model->MeasureTextControl(), "Measurment");
  }
  return TRUE;
}

void CEditorMainFrame::MapBarToggles(std::initializer_list<std::pair<UINT, CWnd*>> bars) {
  for (const auto& [id, bar] : bars) {
    // The handlers run long after this loop, so they capture a copy of the pointer; the bars must
    // live as long as the mappings.
    CWnd* w = bar;
    MapCommand(id, 0, [w] { w->ShowWindow(w->IsWindowVisible() ? SW_HIDE : SW_SHOW); });
    platform::MapUpdateCommandUI(this, id, [w](CCmdUI* ui) { ui->SetCheck(w->IsWindowVisible() ? 1 : 0); });
  }
}

void CEditorMainFrame::MapFrameCommands(UINT displayBarId, CToolBar* displayBar, UINT paletteId, UINT measureBarId) {
  MapCommand(ID_WINDOW_CASCADE, 0, [this] { OnWindowArrange(ID_WINDOW_CASCADE); });
  MapCommand(ID_WINDOW_TILE_HORZ, 0, [this] { OnWindowArrange(ID_WINDOW_TILE_HORZ); });
  MapBarToggles({{ID_VIEW_TOOLBAR, &m_wndToolBar},
                 {ID_VIEW_STATUS_BAR, &m_wndStatusBar},
                 {displayBarId, displayBar},
                 {paletteId, &m_wndToolPalette},
                 {measureBarId, &m_wndMeasureBar}});
}

void CEditorMainFrame::EnableFontFrames(BOOL enable) {
  for (CFrameWnd* f : m_fontFrameList) f->EnableWindow(enable);
}

void CEditorMainFrame::AddTipToHelpMenu() {
  const editorkit::FontModel* model = editorkit::CurrentModel();
  if (!model) return;
  const std::string help = AfxLoadString(model->HelpMenuString()), tip = AfxLoadString(model->TipMenuString());
  for (int i = 0; i < GetMenuBarCount(); ++i) {
    if (GetMenuBarText(i) != help) continue;
    // A tip already in first place means an earlier call did the work, so repeated calls add
    // nothing.
    if (GetMenuItemCount(i) > 0 && GetMenuItemText(i, 0) == tip) return;
    // Inserted first, this entry is pushed to second place by the tip.
    InsertMenuItem(i, 0, 0, nullptr);
    InsertMenuItem(i, 0, model->TipCommand(), tip.c_str());
    return;
  }
  AppendMenuPopup(help.c_str(), {{model->TipCommand(), tip}});
}

BOOL CEditorMainFrame::CloseFontsOneByOne(const std::function<bool(CDocument*)>& closeFont) {
  for (CDocTemplate* t : platform::DocTemplates()) {
    // Loops over a copy because closing a font can change the template's own list. A refusal stops
    // the loop, but fonts closed before it stay closed.
    for (CDocument* d : std::vector<CDocument*>(t->Documents())) {
      // A document without a window has nothing to ask; the later ones still do.
      if (d->Views().empty()) continue;
      if (!closeFont(d)) return FALSE;
    }
  }
  return TRUE;
}

CFontFrame::~CFontFrame() { LeaveFontFrameList(); }

// Returns 0 in every case; without a main frame the window is neither listed nor moved.
int CFontFrame::OnCreate() {
  auto* main = dynamic_cast<CEditorMainFrame*>(GetMDIFrame());
  if (!main) return 0;
  // The first font window at the top left corner of the window area, each further one
  // a caption lower and a scroll bar to the right of the last (back at the corner when
  // its caption would leave the area), no taller than the room below it.
  CPoint at(0, 0);
  CRect area;
  main->GetMDIClientRect(&area);
  if (!main->m_fontFrameList.empty()) {
    // Read before this frame is added to the list, or it would be placed relative to itself.
    const CRect last = Placement(main->m_fontFrameList.back());
    at = CPoint(last.left + GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXEDGE),
                last.top + GetSystemMetrics(SM_CYCAPTION));
    if (area.Width() > 0 && (at.x + 2 * GetSystemMetrics(SM_CXVSCROLL) > area.Width() ||
                             at.y + 2 * GetSystemMetrics(SM_CYCAPTION) > area.Height()))
      at = CPoint(0, 0);
  }
  main->m_fontFrameList.push_back(this);
  int height = m_initialSize.cy;
  // With an area 600 high and a top of 46, an initial height of 700 becomes 554.
  if (area.Height() > 0 && at.y > 0) height = std::max(1, std::min(height, area.Height() - at.y));
  MoveWindow(at.x, at.y, m_initialSize.cx, height);
  return 0;
}

CString CFontFrame::TitleHook(const char* proposed) {
  std::string title = proposed ? proposed : "";
  if (auto* doc = dynamic_cast<editorkit::CFontDocument*>(GetActiveDocument()); doc && doc->m_bReadOnly)
    title += " (read-only)";
  return CString(title.c_str());
}

// Erasing a frame that is not listed does nothing, so the destructor can call this at any time.
void CFontFrame::LeaveFontFrameList() {
  if (auto* main = dynamic_cast<CEditorMainFrame*>(AfxGetMainWnd())) std::erase(main->m_fontFrameList, this);
}
