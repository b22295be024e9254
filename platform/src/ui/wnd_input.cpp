// Input of the windows the program paints itself and of runtime edits: mouse, keys as
// key-down and character messages with the default processing, focus loss with the
// window that takes the focus, the window's own scroll bar, timers (on real time or
// on the test clock), the cursor, client/screen conversion, placement without
// activation, and the pre-translation walk of key messages.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "afx_ctrl.h"
#include "afx_frame.h"
#include "ui_internal.h"

using namespace platform::ui;

namespace platform::ui {
// The message being handled now (for Default and DispatchMessage).
struct CurrentMessage {
  QWidget* target = nullptr;
  QEvent* event = nullptr;
  bool hasChar = false;
  bool charPhase = false;
  bool forwarded = false;  // the default processing ran
};
}  // namespace platform::ui

namespace {
// Process-wide state of the input half of the window layer, in one place.
platform::ui::CurrentMessage* g_current = nullptr;
QKeyEvent* g_preTranslating = nullptr;  // the key event offered to PreTranslateMessage
QWidget* g_preTranslatingTarget = nullptr;
Qt::KeyboardModifiers g_keyModifiers;
bool g_testClock = false;
std::uint64_t g_testNow = 0;
bool g_testCursorSet = false;
QPoint g_testCursor;

struct Timer {
  QPointer<QWidget> widget;
  std::uintptr_t id = 0;
  UINT elapse = 1;
  std::uint64_t due = 0;  // on the test clock
  QPointer<QTimer> real;  // a child of the widget: gone with it
};
std::vector<std::unique_ptr<Timer>> g_timers;


// The character a key press types (0 for none): the text, or the control characters
// of Enter, Escape, Backspace and Tab.
UINT CharOf(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return '\r';
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: return '\t';
    default: break;
  }
  const QString t = e->text();
  if (t.isEmpty() || t.at(0).unicode() == 0x7F) return 0;
  return t.at(0).unicode();
}

UINT Flags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
  UINT f = 0;
  if (b & Qt::LeftButton) f |= MK_LBUTTON;
  if (b & Qt::RightButton) f |= MK_RBUTTON;
  if (m & Qt::ShiftModifier) f |= MK_SHIFT;
  if (m & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

QWidget* ClientWidget(HWND h) {
  QWidget* w = W(h);
  if (auto* sa = qobject_cast<QAbstractScrollArea*>(w)) return sa->viewport();
  return w;
}

void Fire(Timer* t) {
  QWidget* w = t->widget.data();
  WndCore* c = w ? Core(w) : nullptr;
  if (!c || !c->bound) return;
  DeferredDeleteScope scope;
  c->bound->OnTimer(t->id);
}
}  // namespace

namespace platform::ui {

namespace {
// The code of a punctuation key by its place on the keyboard: the X key code (the
// evdev code + 8) the xcb and wayland platforms hand on, named as the key of a US
// keyboard at that place; 0 for other places.
UINT KeyOfPlace(quint32 code) {
  if (code >= 10 && code <= 18) return '1' + (code - 10);
  switch (code) {
    case 19: return '0';
    case 20: return VK_OEM_MINUS;
    case 21: return VK_OEM_PLUS;
    case 34: return VK_OEM_4;
    case 35: return VK_OEM_6;
    case 47: return VK_OEM_1;
    case 48: return VK_OEM_7;
    case 49: return VK_OEM_3;
    case 51: return VK_OEM_5;
    case 59: return VK_OEM_COMMA;
    case 60: return VK_OEM_PERIOD;
    case 61: return VK_OEM_2;
    case 94: return VK_OEM_102;
    default: return 0;
  }
}

// The code of the key of a US keyboard that types the character (shifted or not); 0
// for characters it has no key for.
UINT KeyOfCharacter(int ch) {
  static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
  for (int d = 0; d < 10; ++d)
    if (ch == kShiftedDigits[d]) return '0' + d;
  switch (ch) {
    case ';': case ':': return VK_OEM_1;
    case '=': case '+': return VK_OEM_PLUS;
    case ',': case '<': return VK_OEM_COMMA;
    case '-': case '_': return VK_OEM_MINUS;
    case '.': case '>': return VK_OEM_PERIOD;
    case '/': case '?': return VK_OEM_2;
    case '`': case '~': return VK_OEM_3;
    case '[': case '{': return VK_OEM_4;
    case '\\': case '|': return VK_OEM_5;
    case ']': case '}': return VK_OEM_6;
    case '\'': case '"': return VK_OEM_7;
    default: return 0;
  }
}

bool PlacesKnown() {
  const QString p = QGuiApplication::platformName();
  return p == "xcb" || p.startsWith("wayland");
}
}  // namespace

UINT VirtualKey(const QKeyEvent* e) {
  const int qtKey = e->key();
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    default: break;
  }
  // The numeric keypad with Num Lock on (without it, its keys are the navigation keys
  // above).
  if (e->modifiers() & Qt::KeypadModifier) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return VK_NUMPAD0 + static_cast<UINT>(qtKey - Qt::Key_0);
    switch (qtKey) {
      case Qt::Key_Asterisk: return VK_MULTIPLY;
      case Qt::Key_Plus: return VK_ADD;
      case Qt::Key_Minus: return VK_SUBTRACT;
      case Qt::Key_Period: case Qt::Key_Comma: return VK_DECIMAL;
      case Qt::Key_Slash: return VK_DIVIDE;
      default: break;
    }
  }
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return static_cast<UINT>(qtKey);
  // Punctuation and the other typed characters: the key's place where the desktop tells
  // it (so that Shift+1 is the 1 key on every layout), else the US key of the character.
  // The full stop, comma, minus and plus keys give their own codes on every layout.
  switch (qtKey) {
    case Qt::Key_Period: return VK_OEM_PERIOD;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Minus: return VK_OEM_MINUS;
    case Qt::Key_Plus: return VK_OEM_PLUS;
    default: break;
  }
  // A character typed on a letter's place (AltGr+Q for '@' on a German keyboard) gets
  // no code: its place does not say which letter it is on that layout.
  if (PlacesKnown() && e->nativeScanCode() != 0) return KeyOfPlace(e->nativeScanCode());
  return KeyOfCharacter(qtKey);
}

bool DeliverKey(QWidget* w, QKeyEvent* e) {
  WndCore* c = Core(w);
  CWnd* wnd = c ? c->bound : nullptr;
  if (!wnd) return false;
  QPointer<QWidget> alive(w);
  DeferredDeleteScope scope;
  CurrentMessage m;
  m.target = w;
  m.event = e;
  const UINT ch = CharOf(e);
  m.hasChar = ch != 0;
  CurrentMessage* outer = g_current;
  g_current = &m;
  const Qt::KeyboardModifiers outerMods = g_keyModifiers;
  g_keyModifiers = e->modifiers();
  if (const UINT vk = VirtualKey(e)) wnd->OnKeyDown(vk, 1, 0);
  if (ch && alive && Core(w) && Core(w)->bound == wnd) {
    m.charPhase = true;
    wnd->OnChar(ch, 1, 0);
  }
  g_current = outer;
  g_keyModifiers = outerMods;
  // A key the window's own handling left alone goes on to the window's parents (Enter
  // to a dialog's default button).
  if (m.forwarded && !e->isAccepted()) return false;
  e->accept();
  return true;
}

// The bound object's mouse handler for a press, release, double click or move on w.
bool DeliverMouse(QWidget* w, QMouseEvent* e) {
  WndCore* c = Core(w);
  CWnd* wnd = c ? c->bound : nullptr;
  if (!wnd) return false;
  DeferredDeleteScope scope;
  const CPoint p(e->position().toPoint().x(), e->position().toPoint().y());
  const UINT f = Flags(e->buttons(), e->modifiers());
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      if (e->button() == Qt::LeftButton) wnd->OnLButtonDown(f, p);
      else if (e->button() == Qt::RightButton) wnd->OnRButtonDown(f, p);
      break;
    case QEvent::MouseButtonRelease:
      if (e->button() == Qt::LeftButton) wnd->OnLButtonUp(f, p);
      break;
    case QEvent::MouseButtonDblClick:
      if (e->button() == Qt::LeftButton) wnd->OnLButtonDblClk(f, p);
      break;
    case QEvent::MouseMove:
      wnd->OnMouseMove(f, p);
      break;
    default:
      return false;
  }
  return true;
}

void DeliverKillFocus(QWidget* w, Qt::FocusReason reason) {
  WndCore* c = Core(w);
  if (!c || !c->bound || !c->input || reason == Qt::PopupFocusReason) return;
  CWnd* next = nullptr;
  for (QWidget* f = QApplication::focusWidget(); f; f = f->parentWidget())
    if (Core(f)) {
      next = CWnd::FromHandle(H(f));
      break;
    }
  DeferredDeleteScope scope;
  c->bound->OnKillFocus(next);
}

UINT ScrollCodeOfAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return kNoScrollCode;
  }
}

QScrollBar* AddOwnScrollBar(QWidget* w, bool vertical) {
  auto* bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, w);
  bar->setObjectName(vertical ? "korrin_vscroll" : "korrin_hscroll");
  bar->setRange(0, 0);
  bar->setPageStep(1);
  auto command = [w, bar, vertical](int action) {
    WndCore* c = Core(w);
    if (!c || !c->bound) return;
    const UINT code = ScrollCodeOfAction(action);
    if (code == kNoScrollCode) return;
    const int pos = bar->sliderPosition();
    // The window decides the new position: the bar's own move is taken back first.
    {
      const QSignalBlocker block(bar);
      bar->setSliderPosition(bar->value());
    }
    DeferredDeleteScope scope;
    if (vertical) c->bound->OnVScroll(code, static_cast<UINT>(pos), nullptr);
    else c->bound->OnHScroll(code, static_cast<UINT>(pos), nullptr);
  };
  QObject::connect(bar, &QAbstractSlider::actionTriggered, w, command);
  QObject::connect(bar, &QAbstractSlider::sliderReleased, w, [w, bar, vertical] {
    WndCore* c = Core(w);
    if (!c || !c->bound) return;
    DeferredDeleteScope scope;
    if (vertical) c->bound->OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(bar->sliderPosition()), nullptr);
    else c->bound->OnHScroll(SB_THUMBPOSITION, static_cast<UINT>(bar->sliderPosition()), nullptr);
  });
  return bar;
}

QScrollBar* OwnScrollBar(QWidget* w, bool vertical) {
  return w ? w->findChild<QScrollBar*>(vertical ? "korrin_vscroll" : "korrin_hscroll", Qt::FindDirectChildrenOnly)
           : nullptr;
}

void PlaceOwnScrollBars(QWidget* w) {
  if (QScrollBar* v = OwnScrollBar(w, true)) {
    const int extent = v->sizeHint().width();
    v->setGeometry(w->width() - extent, 0, extent, w->height());
  }
}

bool PreTranslateKey(QWidget* target, QKeyEvent* e, CWinApp* app) {
  // Offered once, to the window that gets the key first (not again on its way up).
  QWidget* focus = QApplication::focusWidget();
  if (!app || (focus && target != focus && target->isAncestorOf(focus))) return false;
  MSG msg;
  msg.hwnd = H(target);
  msg.message = WM_KEYDOWN;
  msg.wParam = VirtualKey(e);
  QKeyEvent* outer = g_preTranslating;
  QWidget* outerTarget = g_preTranslatingTarget;
  const Qt::KeyboardModifiers outerMods = g_keyModifiers;
  g_preTranslating = e;
  g_preTranslatingTarget = target;
  g_keyModifiers = e->modifiers();
  const bool taken = app->PreTranslateMessage(&msg) != FALSE;
  g_preTranslating = outer;
  g_preTranslatingTarget = outerTarget;
  g_keyModifiers = outerMods;
  return taken;
}

}  // namespace platform::ui

// ---------------------------------------------------------------------------------------

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  if (!msg) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_CHAR:
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      break;
    default:
      return FALSE;
  }
  for (QWidget* w = W(msg->hwnd); w; w = w->parentWidget()) {
    if (WndCore* c = Core(w); c && c->bound && c->bound->PreTranslateMessage(msg)) return TRUE;
    if (w->isWindow()) break;
  }
  return FALSE;
}

void CWnd::Default() {
  CurrentMessage* m = g_current;
  if (!m || !m->target || m->target != W(m_hWnd)) return;
  if (!m->charPhase && m->hasChar) return;  // the character message does it
  WndCore* c = Core(m->target);
  if (!c) return;
  c->inDefault = true;
  m->forwarded = true;
  static_cast<QObject*>(m->target)->event(m->event);
  if (Core(m->target)) Core(m->target)->inDefault = false;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN || !g_preTranslating || !g_preTranslatingTarget) return 0;
  for (QWidget* w = g_preTranslatingTarget; w; w = w->parentWidget())
    if (WndCore* c = Core(w); c && c->bound && H(w) == msg->hwnd) return DeliverKey(w, g_preTranslating) ? 1 : 0;
  for (QWidget* w = g_preTranslatingTarget; w; w = w->parentWidget())
    if (WndCore* c = Core(w); c && c->bound) return DeliverKey(w, g_preTranslating) ? 1 : 0;
  return 0;
}

bool platform::ui::MessageModifiers(Qt::KeyboardModifiers* m) {
  if (!g_current && !g_preTranslating) return false;
  *m = g_keyModifiers;
  return true;
}

BOOL GetCursorPos(LPPOINT p) {
  if (!p) return FALSE;
  const QPoint q = g_testCursorSet ? g_testCursor : QCursor::pos();
  *p = POINT{q.x(), q.y()};
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  if (g_testCursorSet) g_testCursor = QPoint(x, y);
  else QCursor::setPos(x, y);
  return TRUE;
}

void platform::SetTestCursorPos(POINT p) {
  g_testCursorSet = true;
  g_testCursor = QPoint(p.x, p.y);
}

void platform::ClearTestCursorPos() { g_testCursorSet = false; }

void platform::UseTestClock(bool on) {
  g_testClock = on;
  g_testNow = 0;
  // Running timers move to the other clock.
  for (auto& t : g_timers) {
    if (on && t->real) {
      t->real->stop();
      t->real->disconnect();
      t->real->deleteLater();
      t->real = nullptr;
      t->due = g_testNow + t->elapse;
    } else if (!on && !t->real && t->widget) {
      t->real = new QTimer(t->widget.data());
      Timer* raw = t.get();
      QObject::connect(t->real, &QTimer::timeout, t->widget.data(), [raw] { Fire(raw); });
      t->real->start(static_cast<int>(t->elapse));
    }
  }
}

void platform::AdvanceTestClock(UINT milliseconds) {
  const std::uint64_t end = g_testNow + milliseconds;
  for (;;) {
    std::erase_if(g_timers, [](const std::unique_ptr<Timer>& t) { return !t->widget; });
    Timer* next = nullptr;
    for (auto& t : g_timers)
      if (!t->real && t->due <= end && (!next || t->due < next->due)) next = t.get();
    if (!next) break;
    g_testNow = next->due;
    next->due += std::max<UINT>(1, next->elapse);
    Fire(next);
  }
  g_testNow = end;
}

std::uintptr_t CWnd::SetTimer(std::uintptr_t id, UINT elapse, void*) {
  QWidget* w = W(m_hWnd);
  if (!w) return 0;
  KillTimer(id);
  auto t = std::make_unique<Timer>();
  t->widget = w;
  t->id = id;
  t->elapse = std::max<UINT>(1, elapse);
  if (g_testClock) {
    t->due = g_testNow + t->elapse;
  } else {
    t->real = new QTimer(w);
    Timer* raw = t.get();
    QObject::connect(t->real, &QTimer::timeout, w, [raw] { Fire(raw); });
    t->real->start(static_cast<int>(t->elapse));
  }
  g_timers.push_back(std::move(t));
  return id;
}

BOOL CWnd::KillTimer(std::uintptr_t id) {
  QWidget* w = W(m_hWnd);
  bool found = false;
  std::erase_if(g_timers, [&](const std::unique_ptr<Timer>& t) {
    if (!t->widget || (t->widget.data() == w && t->id == id)) {
      if (t->widget && t->id == id) found = true;
      // A timer that fires right now is deleted later by its own widget.
      if (t->real) {
        t->real->stop();
        t->real->disconnect();
        t->real->deleteLater();
      }
      t->real = nullptr;
      return true;
    }
    return false;
  });
  return found ? TRUE : FALSE;
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL) {
  if (QScrollBar* b = OwnScrollBar(W(m_hWnd), bar == SB_VERT)) {
    const QSignalBlocker block(b);
    b->setRange(minPos, std::max(minPos, maxPos));
  }
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const {
  QScrollBar* b = OwnScrollBar(W(m_hWnd), bar == SB_VERT);
  if (minPos) *minPos = b ? b->minimum() : 0;
  if (maxPos) *maxPos = b ? b->maximum() : 0;
}

int CWnd::SetScrollPos(int bar, int pos, BOOL) {
  QScrollBar* b = OwnScrollBar(W(m_hWnd), bar == SB_VERT);
  if (!b) return 0;
  const int old = b->value();
  const QSignalBlocker block(b);
  b->setValue(pos);
  b->setSliderPosition(b->value());
  return old;
}

int CWnd::GetScrollPos(int bar) const {
  QScrollBar* b = OwnScrollBar(W(m_hWnd), bar == SB_VERT);
  return b ? b->value() : 0;
}

void CWnd::ClientToScreen(LPPOINT p) const {
  QWidget* w = ClientWidget(m_hWnd);
  if (!p || !w) return;
  const QPoint q = w->mapToGlobal(QPoint(p->x, p->y));
  *p = POINT{q.x(), q.y()};
}

void CWnd::ScreenToClient(LPPOINT p) const {
  QWidget* w = ClientWidget(m_hWnd);
  if (!p || !w) return;
  const QPoint q = w->mapFromGlobal(QPoint(p->x, p->y));
  *p = POINT{q.x(), q.y()};
}

void CWnd::ClientToScreen(LPRECT r) const {
  if (!r) return;
  POINT a{r->left, r->top}, b{r->right, r->bottom};
  ClientToScreen(&a);
  ClientToScreen(&b);
  *r = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(LPRECT r) const {
  if (!r) return;
  POINT a{r->left, r->top}, b{r->right, r->bottom};
  ScreenToClient(&a);
  ScreenToClient(&b);
  *r = RECT{a.x, a.y, b.x, b.y};
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  QWidget* w = W(m_hWnd);
  if (!w) return FALSE;
  if (!(flags & SWP_NOMOVE)) w->move(x, y);
  if (!(flags & SWP_NOSIZE)) w->resize(std::max(1, cx), std::max(1, cy));
  if (!(flags & SWP_NOZORDER) && insertAfter == nullptr) w->raise();
  if (flags & SWP_HIDEWINDOW) w->hide();
  if (flags & SWP_SHOWWINDOW) {
    w->setAttribute(Qt::WA_ShowWithoutActivating, (flags & SWP_NOACTIVATE) != 0);
    w->show();
    w->raise();
  }
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id) {
  if (!Create(className, windowName, style, rect, parent, id)) return FALSE;
  if (QWidget* w = W(m_hWnd); w && (exStyle & WS_EX_TOOLWINDOW) && (style & WS_POPUP)) {
    // A tool window: never takes the activation, never gets a task-bar entry.
    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    w->setFocusPolicy(Qt::NoFocus);
  }
  return TRUE;
}

// ------------------------------------------------------------------ runtime edits

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (m_hWnd || !parent || !parent->m_hWnd) return FALSE;
  QWidget* pw = ClientWidget(parent->m_hWnd);
  auto* e = new QLineEdit(pw);
  e->setMaxLength(32767);
  e->setFrame((style & WS_BORDER) != 0);
  e->setAlignment((style & ES_CENTER) ? Qt::AlignHCenter : (style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
  QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString&) { NotifyParent(e, EN_CHANGE); });
  auto* core = new WndCore(e, static_cast<int>(id), "EDIT", style | WS_CHILD);
  core->input = true;
  Bind(this, e);
  m_bOwnsWindow = TRUE;
  e->setGeometry(rect.left, rect.top, std::max<int>(1, rect.right - rect.left), std::max<int>(1, rect.bottom - rect.top));
  if (style & WS_VISIBLE) e->show();
  {
    DeferredDeleteScope scope;
    OnCreate();
  }
  return m_hWnd != nullptr;
}
