// The views, form views, static splitters and scroll views of the document/view layer
// (see afx_frame.h).
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTabletEvent>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QtMath>
#include <QToolBar>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "afx_dialog.h"
#include "afx_file.h"
#include "afx_frame.h"
#include "afx_input.h"
#include "wintab.h"
#include "raster_dc.h"
#include "string_table.h"
#include "ui_internal.h"
#include "whole_file.h"
#include "frame_widgets.h"

using namespace platform::ui;

// ------------------------------------------------------------------ views

IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)

CView::CView() = default;

// The widget is detached first, so it no longer points at a view being destroyed. RemoveView comes
// last because it may close and delete the document.
CView::~CView() {
  platform::ForgetUpdateHandlers(this);
  if (auto* area = dynamic_cast<ViewArea*>(W(m_hWnd))) area->view = nullptr;
  if (m_pFrame && m_pFrame->CFrameWnd::GetActiveView() == this) m_pFrame->SetActiveView(nullptr);
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::Create(CFrameWnd* frame, CDocument* doc) {
  m_pFrame = frame;
  // The flag tells the area whether this is a scroll view, judged by run-time class.
  auto* area = new ViewArea(this, IsKindOf(RUNTIME_CLASS(CScrollView)));
  auto* core = new WndCore(area, 0xE900, "AfxFrameOrView", WS_CHILD | WS_VISIBLE);
  core->render = [area] { area->Render(); };
  Bind(this, area);
  // The view joins its document before OnCreate runs, so an override can already use the document.
  // If OnCreate returns -1 the window is left bound, and the caller disposes of the view, as
  // CSplitterWnd::CreateView does.
  if (doc) doc->AddView(this);
  return OnCreate() == -1 ? FALSE : TRUE;
}

// The default ignores the hint and repaints the whole view.
void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL, CView*, CView*) {}

// Commands go from the view to its document, and from there to the template; the first handler
// ends the search.
BOOL CView::OnCmdMsg(UINT id, UINT code) {
  if (CCmdTarget::OnCmdMsg(id, code)) return TRUE;
  return m_pDocument ? m_pDocument->OnCmdMsg(id, code) : FALSE;
}

void CView::PaintNow(CDC* into) {
  // Given a device context, the view draws straight into it and needs no window. Otherwise repaint
  // paints the viewport at once, where update would wait for the event loop.
  if (into) {
    ViewAccess::Draw(this, into);
    return;
  }
  auto* area = dynamic_cast<ViewArea*>(W(m_hWnd));
  if (area) area->viewport()->repaint();
}

BOOL CScrollView::Create(CFrameWnd* frame, CDocument* doc) { return CView::Create(frame, doc); }

// ------------------------------------------------------------------ form views

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

BOOL CFormView::Create(CFrameWnd* frame, CDocument* doc) {
  // The template is looked up before the window is created, so an unknown id fails without leaving
  // a window behind.
  const DialogTemplate* t = platform::FindDialogTemplate(m_nIDTemplate);
  if (!t || !CView::Create(frame, doc)) return FALSE;
  auto* area = dynamic_cast<ViewArea*>(W(m_hWnd));
  if (!area) return FALSE;
  for (const ControlTemplate& c : t->controls)
    CreateControl(area->viewport(), c.id, c.windowClass, c.text, c.style | WS_CHILD, platform::DluToPixelsX(c.x),
                  platform::DluToPixelsY(c.y), platform::DluToPixelsX(c.cx), platform::DluToPixelsY(c.cy));
  // The template's size becomes the scroll range. It is already converted to pixels, hence
  // MM_TEXT.
  SetScrollSizes(MM_TEXT, CSize(platform::DluToPixelsX(t->cx), platform::DluToPixelsY(t->cy)));
  return TRUE;
}

void CFormView::OnInitialUpdate() { UpdateData(FALSE); }

// FALSE moves data from the members to the controls, TRUE reads it back and checks it. A
// CUserException thrown during the exchange becomes FALSE; other exceptions pass through.
BOOL CFormView::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

// ------------------------------------------------------------------ static splitters

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

CSplitterWnd::~CSplitterWnd() { DestroyPanes(); }

BOOL CSplitterWnd::CreateStatic(CWnd* parentFrame, int rows, int cols, DWORD style, UINT id) {
  auto* child = dynamic_cast<CMDIChildWnd*>(parentFrame);
  // A QSplitter divides in one direction only, so 1 by 3 or 2 by 1 is accepted and 2 by 2 refused.
  // An existing window also refuses a second call.
  if (m_hWnd || !child || !child->m_impl->child || rows < 1 || cols < 1 || (rows > 1 && cols > 1)) return FALSE;
  auto* splitter = new QSplitter(rows > 1 ? Qt::Vertical : Qt::Horizontal);
  // Keeps the user from dragging a pane down to nothing.
  splitter->setChildrenCollapsible(false);
  new WndCore(splitter, static_cast<int>(id), "AfxSplitter", style);
  Bind(this, splitter);
  m_nRows = rows;
  m_nCols = cols;
  m_pFrame = child;
  m_panes.assign(static_cast<size_t>(rows * cols), nullptr);
  child->m_impl->child->setWidget(splitter);
  splitter->show();
  return TRUE;
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE size, CCreateContext* context) {
  auto* splitter = qobject_cast<QSplitter*>(W(m_hWnd));
  if (!splitter || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return FALSE;
  // As either the row count or the column count is 1, this is also the position along the
  // splitter: in a 1 by 3 layout, column 2 gives 0 * 3 + 2 = 2.
  const size_t index = static_cast<size_t>(row * m_nCols + col);
  if (m_panes[index]) return FALSE;
  CObject* o = viewClass ? viewClass->CreateObject() : nullptr;
  auto* view = dynamic_cast<CView*>(o);
  if (!view) {
    delete o;
    return FALSE;
  }
  if (!view->Create(m_pFrame, context ? context->m_pCurrentDoc : nullptr)) {
    // The view may already have joined the document; its destructor takes it out again.
    delete view;
    return FALSE;
  }
  // Pane ids advance by 16 per row, so row 1, column 0 is AFX_IDW_PANE_FIRST + 16.
  if (WndCore* c = Core(view->m_hWnd)) c->id = static_cast<int>(AFX_IDW_PANE_FIRST + row * 16 + col);
  splitter->insertWidget(static_cast<int>(index), W(view->m_hWnd));
  W(view->m_hWnd)->show();
  m_panes[index] = view;
  QList<int> sizes = splitter->sizes();
  // The list has an entry only for widgets inserted so far, so the index is checked before use.
  // Only the extent along the split applies: the height for stacked panes, the width otherwise.
  if (static_cast<int>(index) < sizes.size()) {
    sizes[static_cast<int>(index)] = m_nRows > 1 ? size.cy : size.cx;
    splitter->setSizes(sizes);
  }
  // The first pane becomes the active view even if another was created before it; other panes do
  // so only while the frame has none.
  if (index == 0 || !m_pFrame->CFrameWnd::GetActiveView()) m_pFrame->SetActiveView(view);
  return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
  if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return nullptr;
  return m_panes[static_cast<size_t>(row * m_nCols + col)];
}

// The extent is in pixels along the split, a height for rows and a width for columns; an index out
// of range gives 0.
int CSplitterWnd::GetPaneExtent(int index) const {
  auto* splitter = qobject_cast<QSplitter*>(W(m_hWnd));
  if (!splitter || index < 0 || index >= splitter->count()) return 0;
  return splitter->sizes()[index];
}

void CSplitterWnd::DestroyPanes() {
  for (CView*& view : m_panes) {
    if (!view) continue;
    CView* v = view;
    // The slot is emptied before the view is deleted, so GetPane cannot return a dying view and a
    // repeated call finds nothing left to delete.
    view = nullptr;
    if (m_pFrame && m_pFrame->CFrameWnd::GetActiveView() == v) m_pFrame->SetActiveView(nullptr);
    if (auto* area = dynamic_cast<ViewArea*>(W(v->m_hWnd))) area->view = nullptr;
    delete v;
  }
  if (m_hWnd) {
    // The splitter widget is not deleted here. It only loses its link to this object, and clearing
    // the handle and the ownership flag records that the object no longer has a window.
    if (WndCore* c = Core(m_hWnd); c && c->bound == this) c->bound = nullptr;
    m_hWnd = nullptr;
    m_bOwnsWindow = FALSE;
  }
}

namespace {
int g_beeps = 0;
}  // namespace

BOOL MessageBeep(UINT) {
  // Counted before the test below, so BeepCount also includes silenced beeps. The variable
  // silences by being set at all, whatever its value.
  ++g_beeps;
  if (qApp && !qEnvironmentVariableIsSet("KORRIN_QUIET")) QApplication::beep();
  return TRUE;
}
int platform::BeepCount() { return g_beeps; }

CSize CScrollView::LogicalToDevice(SIZE s) const {
  if (m_nMapMode == MM_TEXT || m_nMapMode == MM_ISOTROPIC || m_nMapMode == MM_ANISOTROPIC) return CSize(s);
  CScreenDC dc(m_nMapMode);
  POINT p[2] = {{0, 0}, {s.cx, -s.cy}};
  dc.LPtoDP(p, 2);
  return CSize(std::abs(p[1].x - p[0].x), std::abs(p[1].y - p[0].y));
}

CPoint CScrollView::DeviceToLogicalPoint(POINT p) const {
  if (m_nMapMode == MM_TEXT || m_nMapMode == MM_ISOTROPIC || m_nMapMode == MM_ANISOTROPIC) return CPoint(p);
  CScreenDC dc(m_nMapMode);
  dc.DPtoLP(&p, 1);
  return CPoint(p);
}

// Keeps the sizes as given, in logical units, so that ApplySizes can work them out again after
// each resize. Without a window the values are just stored.
void CScrollView::SetScrollSizes(int mapMode, SIZE total, SIZE page, SIZE line) {
  m_nMapMode = mapMode;
  m_total = CSize(total);
  m_requestedPage = CSize(page);
  m_requestedLine = CSize(line);
  m_bSized = TRUE;
  ApplySizes();
}

void CScrollView::ApplySizes() {
  auto* area = dynamic_cast<ViewArea*>(W(m_hWnd));
  if (!area) return;
  const QSize vp = area->viewport()->size();
  const CSize total = LogicalToDevice(m_total);
  const CSize page = LogicalToDevice(m_requestedPage), line = LogicalToDevice(m_requestedLine);
  // A page of 0 means the viewport's size, and a line of 0 a tenth of the page: a viewport 500
  // wide gives a page of 500 and a line of 50. The minimum of 1 keeps the steps from being zero in
  // a tiny window.
  m_page = CSize(page.cx ? page.cx : std::max(1, vp.width()), page.cy ? page.cy : std::max(1, vp.height()));
  m_line = CSize(line.cx ? line.cx : std::max<LONG>(1, m_page.cx / 10), line.cy ? line.cy : std::max<LONG>(1, m_page.cy / 10));
  QScrollBar* h = area->horizontalScrollBar();
  QScrollBar* v = area->verticalScrollBar();
  // The range ends where the last part of the content is visible: a total of 1200 in a viewport of
  // 500 scrolls from 0 to 700. Content that fits gets the range 0 to 0.
  h->setRange(0, std::max(0, static_cast<int>(total.cx) - vp.width()));
  v->setRange(0, std::max(0, static_cast<int>(total.cy) - vp.height()));
  h->setPageStep(m_page.cx);
  v->setPageStep(m_page.cy);
  h->setSingleStep(m_line.cx);
  v->setSingleStep(m_line.cy);
}

void CScrollView::OnSize(UINT, int, int) {
  // Until SetScrollSizes has been called there are no sizes to apply.
  if (m_bSized) ApplySizes();
}

CPoint CScrollView::GetDeviceScrollPosition() const {
  auto* area = dynamic_cast<ViewArea*>(W(m_hWnd));
  if (!area) return CPoint(0, 0);
  CPoint p(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
  if (m_bCenter && m_bSized) {
    // A total smaller than the window sits in its middle: the position is the margin.
    const CSize total = LogicalToDevice(m_total);
    const QSize vp = area->viewport()->size();
    // The margin is returned as a negative position: a total of 300 in a window of 500 gives -100,
    // which OnPrepareDC turns into an origin of +100.
    if (total.cx < vp.width()) p.x = -((vp.width() - total.cx) / 2);
    if (total.cy < vp.height()) p.y = -((vp.height() - total.cy) / 2);
  }
  return p;
}

// In a metric mode y is negative once the view is scrolled down; ScrollToPosition expects the same
// sign.
CPoint CScrollView::GetScrollPosition() const { return DeviceToLogicalPoint(GetDeviceScrollPosition()); }

void CScrollView::ScrollToDevicePosition(POINT p) {
  auto* area = dynamic_cast<ViewArea*>(W(m_hWnd));
  if (!area) return;
  // The scroll bar limits the value to its range, so a position past either end is accepted.
  area->horizontalScrollBar()->setValue(p.x);
  area->verticalScrollBar()->setValue(p.y);
}

void CScrollView::ScrollToPosition(POINT p) {
  if (m_nMapMode != MM_TEXT && m_nMapMode != MM_ISOTROPIC && m_nMapMode != MM_ANISOTROPIC) {
    CScreenDC dc(m_nMapMode);
    dc.LPtoDP(&p, 1);
  }
  ScrollToDevicePosition(p);
}

// Turns a scroll code into a new bar position. Only the thumb codes use pos, and an unknown code
// leaves the view where it is.
void CScrollView::Scroll(bool horizontal, UINT code, UINT pos) {
  auto* area = dynamic_cast<ViewArea*>(W(m_hWnd));
  if (!area) return;
  QScrollBar* bar = horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
  const int line = horizontal ? m_line.cx : m_line.cy, page = horizontal ? m_page.cx : m_page.cy;
  int v = bar->value();
  switch (code) {
    case SB_LINEUP: v -= line; break;
    case SB_LINEDOWN: v += line; break;
    case SB_PAGEUP: v -= page; break;
    case SB_PAGEDOWN: v += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: v = static_cast<int>(pos); break;
    case SB_TOP: v = bar->minimum(); break;
    case SB_BOTTOM: v = bar->maximum(); break;
    default: return;
  }
  // At 680 of 700, a line of 50 would reach 730 and stops at 700.
  bar->setValue(std::clamp(v, bar->minimum(), bar->maximum()));
}

void CScrollView::OnHScroll(UINT code, UINT pos, CWnd*) { Scroll(true, code, pos); }
void CScrollView::OnVScroll(UINT code, UINT pos, CWnd*) { Scroll(false, code, pos); }

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  if (m_nMapMode != MM_TEXT && m_nMapMode != MM_ISOTROPIC && m_nMapMode != MM_ANISOTROPIC) dc->SetMapMode(m_nMapMode);
  // A page on paper does not scroll.
  if (!dc->IsPrinting()) {
    const CPoint p = GetDeviceScrollPosition();
    // The origin is in device units, so it takes the pixel position in any mapping mode. A
    // position of 120 moves the origin to -120, which shifts the drawing up or left by that much.
    dc->SetViewportOrg(-p.x, -p.y);
  }
  CView::OnPrepareDC(dc, info);
}
