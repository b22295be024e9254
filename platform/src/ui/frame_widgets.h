// The widgets of the frames and views and the frame's own state, shared by the frames,
// the views and the templates.
#pragma once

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
#include "whole_file.h"

#include "ui_internal.h"

// The widget of a view: a scroll area whose viewport shows what OnDraw paints.
struct ViewAccess {
  static void Draw(CView* v, CDC* dc) {
    v->OnPrepareDC(dc);
    v->OnDraw(dc);
  }
};

namespace platform::ui {

inline UINT MouseFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
  UINT f = 0;
  if (b & Qt::LeftButton) f |= MK_LBUTTON;
  if (b & Qt::RightButton) f |= MK_RBUTTON;
  if (m & Qt::ShiftModifier) f |= MK_SHIFT;
  if (m & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

class ChildWindow : public QMdiSubWindow {
 public:
  explicit ChildWindow(CMDIChildWnd* f) : frame(f) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The keys of the window's own menu are the system's for document windows (Close
    // is Ctrl+F4): the toolkit's Close key here (Ctrl+W) would make that key of the
    // program's accelerator table ambiguous, so that neither runs.
    if (QMenu* menu = systemMenu())
      for (QAction* a : menu->actions())
        if (a->shortcut() == QKeySequence(QKeySequence::Close)) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
  }
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (frame) QTimer::singleShot(0, this, [this] {
      if (frame) frame->OnClose();
    });
  }
  CMDIChildWnd* frame;
};

class ViewArea : public QAbstractScrollArea {
 public:
  explicit ViewArea(CView* v, bool scrolls) : view(v) {
    if (!scrolls) {
      setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), [this] { Rescrolled(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), [this] { Rescrolled(); });
    if (scrolls) {
      connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int a) { Command(true, a); });
      connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int a) { Command(false, a); });
    }
  }
  void Rescrolled() {
    if (WndCore* c = Core(this)) c->needsRender = true;
    viewport()->update();
  }
  // A line, page or end command of a scroll bar goes to the view's handler, which
  // decides the new position (the bar's own move is taken back first).
  void Command(bool horizontal, int action) {
    auto* sv = dynamic_cast<CScrollView*>(view);
    if (!sv) return;
    UINT code = 0;
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
      case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
      case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
      default: return;
    }
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    bar->setSliderPosition(bar->value());
    if (horizontal) sv->OnHScroll(code, 0, nullptr);
    else sv->OnVScroll(code, 0, nullptr);
  }
  CView* view;

 protected:

 public:
  // Paints the view into its kept picture (at device pixels: sharp at any device
  // pixel ratio).
  void Render() {
    WndCore* c = Core(this);
    if (!view || !c) return;
    const qreal ratio = std::max<qreal>(1.0, viewport()->devicePixelRatioF());
    const QSize size = viewport()->size().expandedTo(QSize(1, 1));
    const QSize pixels(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
    if (!c->viewImage || c->viewImage->size() != pixels)
      c->viewImage = std::make_unique<QImage>(pixels, QImage::Format_RGB32);
    c->viewImage->fill(Qt::white);
    c->needsRender = false;
    {
      CRasterDC dc(c->viewImage.get());
      dc.SetDeviceScale(ratio);
      ViewAccess::Draw(view, &dc);
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    WndCore* c = Core(this);
    if (!view || !c) return;
    const qreal ratio = std::max<qreal>(1.0, viewport()->devicePixelRatioF());
    const QSize size = viewport()->size().expandedTo(QSize(1, 1));
    const QSize pixels(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
    if (c->needsRender || !c->viewImage || c->viewImage->size() != pixels) Render();
    QImage shown = *c->viewImage;
    shown.setDevicePixelRatio(ratio);
    QPainter p(viewport());
    p.drawImage(0, 0, shown);
  }
  void SetCursorFor(UINT hitTest, UINT message) {
    if (!view) return;
    SetCursorWindow(viewport());
    const BOOL set = view->OnSetCursor(view, hitTest, message);
    SetCursorWindow(nullptr);
    if (!set && hitTest == HTCLIENT) viewport()->unsetCursor();
  }
  bool viewportEvent(QEvent* e) override {
    switch (e->type()) {
      case QEvent::Enter: SetCursorFor(HTCLIENT, WM_MOUSEMOVE); break;
      case QEvent::Leave: SetCursorFor(HTNOWHERE, WM_MOUSEMOVE); break;
      case QEvent::TabletPress:
      case QEvent::TabletMove:
      case QEvent::TabletRelease:
        if (Tablet(static_cast<QTabletEvent*>(e))) return true;
        break;
      default: break;
    }
    return QAbstractScrollArea::viewportEvent(e);
  }
  // A pen over a window with an open tablet context becomes that context's packets;
  // without one the toolkit makes mouse events of it.
  bool Tablet(QTabletEvent* e) {
    HCTX ctx = view ? platform::TabletContextOf(view->m_hWnd) : nullptr;
    if (!ctx) return false;
    DWORD button = 0, event = TBN_NONE;
    if (e->type() != QEvent::TabletMove) {
      switch (e->button()) {
        case Qt::LeftButton: button = 0; break;
        case Qt::RightButton: button = 1; break;
        case Qt::MiddleButton: button = 2; break;
        default: button = 3; break;
      }
      event = e->type() == QEvent::TabletPress ? TBN_DOWN : TBN_UP;
    }
    // Tenths of a screen pixel, y up from the bottom of the screen.
    const QPointF g = e->globalPosition();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double height = screen ? screen->geometry().height() : 0.0;
    PACKET packet{};
    packet.pkButtons = (event << 16) | button;
    packet.pkX = static_cast<DWORD>(std::max(0.0, g.x() * 10.0));
    packet.pkY = static_cast<DWORD>(std::max(0.0, (height - g.y()) * 10.0));
    packet.pkNormalPressure = static_cast<DWORD>(std::clamp(e->pressure(), 0.0, 1.0) * 1023.0);
    platform::PostTabletPacket(ctx, packet);
    e->accept();
    return true;
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!view) return;
    const CPoint p(e->position().toPoint().x(), e->position().toPoint().y());
    const UINT f = MouseFlags(e->buttons(), e->modifiers());
    if (e->button() == Qt::LeftButton) SetCursorFor(HTCLIENT, WM_LBUTTONDOWN);
    if (e->button() == Qt::LeftButton) view->OnLButtonDown(f, p);
    else if (e->button() == Qt::RightButton) view->OnRButtonDown(f, p);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (view && e->button() == Qt::LeftButton)
      view->OnLButtonUp(MouseFlags(e->buttons(), e->modifiers()), CPoint(e->position().toPoint().x(), e->position().toPoint().y()));
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (view && e->button() == Qt::LeftButton)
      view->OnLButtonDblClk(MouseFlags(e->buttons(), e->modifiers()), CPoint(e->position().toPoint().x(), e->position().toPoint().y()));
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (view) SetCursorFor(HTCLIENT, WM_MOUSEMOVE);
    if (view) view->OnMouseMove(MouseFlags(e->buttons(), e->modifiers()), CPoint(e->position().toPoint().x(), e->position().toPoint().y()));
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (!view) return;
    if (const UINT vk = VirtualKey(e)) view->OnKeyDown(vk, 1, 0);
  }
  // Tab reaches the view as a key, as in a window without dialog navigation.
  bool focusNextPrevChild(bool) override { return false; }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (!view || e->isAutoRepeat()) return;
    if (const UINT vk = VirtualKey(e)) view->OnKeyUp(vk, 1, 0);
  }
  void resizeEvent(QResizeEvent* e) override {
    QAbstractScrollArea::resizeEvent(e);
    if (view) view->OnSize(0, viewport()->width(), viewport()->height());
  }
  void focusInEvent(QFocusEvent* e) override {
    QAbstractScrollArea::focusInEvent(e);
    if (view) view->OnSetFocus();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QAbstractScrollArea::focusOutEvent(e);
    if (!view) return;
    CWnd* next = nullptr;
    for (QWidget* w = QApplication::focusWidget(); w && !next; w = w->parentWidget())
      if (Core(w)) next = CWnd::FromHandle(H(w));
    view->OnKillFocus(next);
  }
};

}  // namespace platform::ui

// The frame's own state: its windows, menus, actions and panes.
struct CFrameWnd::Impl {
  QMainWindow* main = nullptr;
  QMdiArea* mdi = nullptr;
  platform::ui::ChildWindow* child = nullptr;
  std::map<UINT, QAction*> actions;  // menu and tool bar actions by id
  std::vector<QMenu*> menus;
  std::vector<QShortcut*> shortcuts;
  UINT menuResource = 0;
  bool accelerators = true;  // the accelerator table is loaded
  QTimer* idle = nullptr;
  std::map<UINT, bool> toolState;
  QLabel* message = nullptr;
  std::vector<QLabel*> panes;
};
