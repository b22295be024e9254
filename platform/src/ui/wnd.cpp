/*
 * Carries a message-based window interface (CWnd, CCmdTarget, CWinApp, CMenu) on top of Qt
 * widgets. A WndCore record per widget, found through a table keyed by the widget pointer, ties
 * the widget to the CWnd bound to it and holds its id, class name and style. Qt events reach the
 * program through the record's event filter, the overrides of the painted widget and a filter on
 * the application. Control notifications climb to the nearest ancestor with a bound object and end
 * in its command or notify map. Two depth counters, one for notifications and one for Qt event
 * delivery, decide whether a destroyed widget is deleted at once or after the running handlers
 * have returned.
 */
#include <QAbstractButton>
#include <QAction>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QButtonGroup>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QtMath>
#include <QFontInfo>
#include <QUrl>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "afx_gdi.h"
#include "afx_input.h"
#include "raster_dc.h"
#include "string_table.h"
#include "ui_internal.h"

using namespace platform::ui;

// Process-wide state of the window layer, in one place.
namespace {
// Set by the CWinApp constructor and cleared by the destructor of that same object. It may be
// null, so its users test it first.
CWinApp* g_app = nullptr;
QApplication* g_qapp = nullptr;
// Number of DispatchScope and DeferredDeleteScope objects now alive. While it is above zero,
// DeleteWindowSafely hides and queues a widget instead of deleting it.
int g_dispatchDepth = 0;
// How deep the toolkit is in delivering events (input, timers, queued calls) now.
int g_eventDepth = 0;
// QPointer turns null when the widget is deleted some other way, for instance together with its
// parent, so emptying the queue does not delete it twice.
std::vector<QPointer<QWidget>> g_pendingDeletes;
// QApplication keeps references to argc and argv for its whole life, so these must be static
// objects and not locals.
int g_argc = 1;
char g_arg0[] = "korrin";
char* g_argv[] = {g_arg0, nullptr};
}  // namespace

// ---------------------------------------------------------------------------------------
// Drops

struct HDROP__ {
  std::vector<std::string> paths;
};

// One call with three uses: index 0xFFFFFFFF returns the number of paths, a null buffer returns
// the length of a path without its terminator, and otherwise the path is copied and the count of
// copied bytes returned. A 10-byte path with size 5 gives 4 bytes plus the terminator and returns
// 4.
UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size) {
  if (!drop) return 0;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(drop->paths.size());
  if (index >= drop->paths.size()) return 0;
  const std::string& p = drop->paths[index];
  if (!buffer) return static_cast<UINT>(p.size());
  if (size == 0) return 0;
  const size_t n = std::min<size_t>(p.size(), size - 1);
  std::memcpy(buffer, p.data(), n);
  buffer[n] = '\0';
  return static_cast<UINT>(n);
}

// Ends the life of a handle made by MakeDrop; the handle must not be used afterwards. Null is
// accepted, since deleting a null pointer does nothing.
void DragFinish(HDROP drop) { delete drop; }

// The handle is a heap object owned by whoever receives it, and it has to end in DragFinish.
HDROP platform::MakeDrop(const std::vector<std::string>& paths) { return new HDROP__{paths}; }

// ---------------------------------------------------------------------------------------
// Helpers

namespace platform::ui {

namespace {
// Rank of a byte for sorting: punctuation and blanks first, then digits, then letters. Bytes from
// 0x80 up count as letters, so the bytes of a UTF-8 character sort with the letters.
int char_class(unsigned char c) {
  if (std::isdigit(c)) return 1;
  if (std::isalpha(c) || c >= 0x80) return 2;
  return 0;
}
}  // namespace

// Compares byte by byte, by class first and by lower-case value within a class. "a_b" sorts before
// "a1" because '_' has class 0 and '1' class 1, although '_' has the higher character code. When
// one text is the start of the other, the shorter comes first.
int CollateNoCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The character functions are defined for unsigned char values; a plain char above 0x7F could
    // be negative.
    const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    const int ka = char_class(ca), kb = char_class(cb);
    if (ka != kb) return ka < kb ? -1 : 1;
    const int la = std::tolower(ca), lb = std::tolower(cb);
    if (la != lb) return la < lb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// An empty prefix matches any text. The size test comes first so that the loop cannot read past
// the end of the text.
bool PrefixNoCase(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

bool EqualNoCase(const std::string& a, const std::string& b) { return a.size() == b.size() && PrefixNoCase(a, b); }

namespace {
// The layer's windows by widget. Every call on a window looks its record up (a dynamic
// property is found by comparing its name with each property of the widget's class and
// its bases first); the table lives as long as the process, past every window.
std::unordered_map<const QWidget*, WndCore*>& Cores() {
  static auto* cores = new std::unordered_map<const QWidget*, WndCore*>;
  return *cores;
}
}  // namespace

// The record is a QObject child of its widget, so Qt deletes it along with the widget. From here
// on Core finds it by the widget pointer.
WndCore::WndCore(QWidget* w, int id_, const char* cls, DWORD style_)
    : QObject(w), widget(w), id(id_), windowClass(cls ? cls : ""), style(style_) {
  setObjectName("korrin_core");
  w->setProperty("korrin_core", QVariant::fromValue(static_cast<void*>(this)));
  Cores()[w] = this;
  Watch(w);
  // A scroll area gets its paint, mouse and drop events on its viewport, which is a separate
  // widget and has to be watched as well.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) Watch(area->viewport());
}

// Clears the handles on the program's side, so that a CWnd outliving its widget sees a null
// handle. The plain wrapper is destroyed right after this body; with its handle cleared, its
// destructor returns at once and does not look up the record that is going away.
WndCore::~WndCore() {
  widget->setProperty("korrin_core", QVariant());
  Cores().erase(widget);
  if (bound) {
    bound->m_hWnd = nullptr;
    bound = nullptr;
  }
  if (plain) plain->m_hWnd = nullptr;
}

// Runs before the watched widget sees the event. Returning false leaves the event to the widget,
// true ends its delivery here.
bool WndCore::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Paint:
      ++paints;
      if (clientImage && watched == widget && !inClientPaint) {
        // The window paints its own look first, then the program's drawing over it.
        inClientPaint = true;
        // Calling event() directly goes around the event filters, so the widget paints itself
        // without coming back here. The cast to QObject is needed because QWidget declares event()
        // protected.
        static_cast<QObject*>(widget)->event(event);
        inClientPaint = false;
        // A client image left from before a resize is not drawn; GetDC makes a new one when the
        // program draws again.
        if (clientImage->size() == widget->size()) {
          QPainter p(widget);
          p.drawImage(0, 0, *clientImage);
        }
        return true;
      }
      break;
    case QEvent::FocusIn:
      // Focus on an inner widget that this record watches counts as focus on the control itself,
      // and is reported under the control's id.
      if (watched == widget || (widget->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
        if (windowClass == "COMBOBOX") NotifyParent(widget, CBN_SETFOCUS);
        else if (windowClass == "EDIT") NotifyParent(widget, EN_SETFOCUS);
        else if (windowClass == "LISTBOX") NotifyParent(widget, LBN_SETFOCUS);
      }
      break;
    case QEvent::KeyPress:
      // While inDefault is set the key falls through to the widget's own handling. Without that
      // test, a key sent here again by the default processing would be delivered to the program a
      // second time.
      if (input && !inDefault && watched == widget) return DeliverKey(widget, static_cast<QKeyEvent*>(event));
      break;
    case QEvent::Resize:
      // Dialogs learn their size here; a PaintedWindow reports its own in resizeEvent. The scope
      // keeps a widget that OnSize destroys alive until the resize has been dealt with.
      if (watched == widget && bound && windowClass == "#32770") {
        DeferredDeleteScope scope;
        bound->OnSize(0, widget->width(), widget->height());
      }
      break;
    case QEvent::FocusOut:
      if (input && watched == widget) DeliverKillFocus(widget, static_cast<QFocusEvent*>(event)->reason());
      if (watched == widget || (widget->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
        if (windowClass == "COMBOBOX") NotifyParent(widget, CBN_KILLFOCUS);
        else if (windowClass == "EDIT") NotifyParent(widget, EN_KILLFOCUS);
        else if (windowClass == "LISTBOX") NotifyParent(widget, LBN_KILLFOCUS);
      }
      break;
    case QEvent::DragEnter:
      // Qt sends the later drop event only to a widget that accepted the enter event, so anything
      // carrying URLs is accepted here and sorted out on the drop.
      if (auto* e = static_cast<QDragEnterEvent*>(event); e->mimeData()->hasUrls()) {
        e->acceptProposedAction();
        return true;
      }
      break;
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      std::vector<std::string> paths;
      // URLs that are not local files are skipped. When none is left, OnDropFiles is not called,
      // yet the drop is still accepted and ends here.
      for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile()) paths.push_back(S(u.toLocalFile()));
      if (!paths.empty() && bound) {
        DispatchScope scope;
        bound->OnDropFiles(platform::MakeDrop(paths));  // the window releases the handle
      }
      e->acceptProposedAction();
      return true;
    }
    default:
      break;
  }
  return false;
}

// Returns null both for a null widget and for one without a record, such as an inner widget of a
// Qt control. The pointer serves as a key and is not dereferenced.
WndCore* Core(QWidget* w) {
  if (!w) return nullptr;
  const auto& cores = Cores();
  const auto it = cores.find(w);
  return it == cores.end() ? nullptr : it->second;
}

// Links both directions, the handle in the object and the object in the record. Whichever side is
// destroyed first uses its link to clear the other.
void Bind(CWnd* wnd, QWidget* w) {
  WndCore* core = Core(w);
  wnd->m_hWnd = H(w);
  if (core) core->bound = wnd;
}

// The search starts at the parent, not at the widget itself, and passes over widgets without a
// record and records without a bound object, so containers between a control and its dialog do not
// stop a notification.
CWnd* ParentObject(QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (WndCore* c = Core(p); c && c->bound) return c->bound;
  return nullptr;
}

// Sends a WM_COMMAND style notification. It is dropped when the control has no record or no
// ancestor has a bound object; that test comes before the reflected handler is tried.
void NotifyParent(QWidget* control, UINT code) {
  WndCore* c = Core(control);
  CWnd* parent = ParentObject(control);
  if (!c || !parent) return;
  // The handler may destroy the dialog or the control. Inside the scope such widgets are queued,
  // so the control is still there when the handler returns.
  DispatchScope scope;
  // A control that handles the notification itself keeps it from its parent.
  if (c->bound && c->bound->HasCommand(ID_REFLECTED, code)) {
    c->bound->OnCmdMsg(ID_REFLECTED, code);
    return;
  }
  parent->SendCommandFrom(c->id, code, H(control));
}

// Asks the dialog's OnCtlColor once for each of its controls, with a scratch device, and carries
// whatever the handler changed over to the widget's font and palette. Nothing is drawn here.
void ApplyControlColors(CWnd* dialog) {
  if (!dialog || !dialog->m_hWnd) return;
  QWidget* self = W(dialog->m_hWnd);
  for (QWidget* w : self->findChildren<QWidget*>()) {
    WndCore* c = Core(w);
    if (!c || c->windowClass == "#32770") continue;
    // controls of a nested dialog (a property page) belong to that dialog
    bool nested = false;
    for (QWidget* p = w->parentWidget(); p && p != self; p = p->parentWidget())
      if (WndCore* pc = Core(p); pc && pc->windowClass == "#32770") nested = true;
    if (nested) continue;
    UINT kind = CTLCOLOR_STATIC;
    if (c->windowClass == "EDIT" || c->windowClass == "COMBOBOX") kind = CTLCOLOR_EDIT;
    else if (c->windowClass == "LISTBOX" || c->windowClass == "SysListView32") kind = CTLCOLOR_LISTBOX;
    else if (c->windowClass == "BUTTON") {
      // As in Windows, push buttons and owner-drawn buttons ask with the button kind, while check
      // boxes, radio buttons and group boxes ask as static controls.
      const DWORD type = c->style & BS_TYPEMASK;
      kind = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW ? CTLCOLOR_BTN : CTLCOLOR_STATIC;
    }
    CRecordDC dc;
    // The untouched colour and font of the device are the baseline. A handler that sets nothing
    // leaves them equal, and so does one that sets the colour the device already had.
    const COLORREF before = dc.GetTextColor();
    CFont* const fontBefore = dc.GetCurrentFont();
    HBRUSH brush = dialog->OnCtlColor(&dc, CWnd::FromHandle(H(w)), kind);
    const COLORREF text = dc.GetTextColor();
    CFont* const font = dc.GetCurrentFont();
    if (font && font != fontBefore) {
      // A font selected for the control's text: its weight, slant and face.
      QFont f = w->font();
      f.setBold(font->m_lf.lfWeight >= FW_BOLD);
      f.setItalic(font->m_lf.lfItalic != 0);
      if (font->m_lf.lfFaceName[0]) f.setFamily(QString::fromUtf8(font->m_lf.lfFaceName));
      w->setFont(f);
    }
    // Neither a new colour nor a brush: the palette stays as it was, so the control goes on
    // following its parent and the style.
    if (text == before && !brush) continue;
    QPalette pal = w->palette();
    if (text != before) {
      const QColor q(GetRValue(text), GetGValue(text), GetBValue(text));
      // Widgets draw their text with different palette roles: labels with WindowText, buttons with
      // ButtonText, edits and lists with Text. Setting all three spares a test of the widget's
      // type.
      for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(role, q);
    }
    if (brush && brush->m_style == BS_NULL) {
      // The null brush: no background of the control's own, the parent's shows through.
      w->setAutoFillBackground(false);
      pal.setColor(QPalette::Window, Qt::transparent);
      w->setAttribute(Qt::WA_NoSystemBackground, true);
    } else if (brush && brush->m_style == BS_SOLID) {
      const QColor q(GetRValue(brush->m_color), GetGValue(brush->m_color), GetBValue(brush->m_color));
      pal.setColor(QPalette::Window, q);
      // Edits and lists fill their background with Base, labels and similar controls with Window,
      // so both roles get the brush colour.
      pal.setColor(QPalette::Base, q);
      w->setAutoFillBackground(true);
    }
    w->setPalette(pal);
  }
}

// The WM_NOTIFY counterpart of NotifyParent. It has no reflection step: the parent's
// SendNotifyFrom receives each notification.
void NotifyParentNm(QWidget* control, UINT code) {
  WndCore* c = Core(control);
  CWnd* parent = ParentObject(control);
  if (!c || !parent) return;
  DispatchScope scope;
  parent->SendNotifyFrom(c->id, code, H(control));
}

// Scopes nest and share one counter with DeferredDeleteScope, so widgets queued in an inner
// handler wait for the outermost scope to close.
DispatchScope::DispatchScope() { ++g_dispatchDepth; }

DispatchScope::~DispatchScope() {
  if (--g_dispatchDepth == 0 && !g_pendingDeletes.empty()) {
    // The list is taken out of the global before anything is deleted. Deleting a widget can run
    // program code that opens and closes another scope, and that one must not walk the same list.
    auto pending = std::move(g_pendingDeletes);
    g_pendingDeletes.clear();
    // Inside an event the toolkit's own handler (a menu's, a button's) is still on the
    // stack and may touch its widgets after the notification: they go once it returns.
    for (auto& w : pending) {
      if (!w) continue;
      if (g_eventDepth > 0) w->deleteLater();
      else delete w.data();
    }
  }
}

DeferredDeleteScope::DeferredDeleteScope() { ++g_dispatchDepth; }

// Differs from DispatchScope in posting the deletion whatever the event depth is. A widget
// destroyed in its own size handler therefore lasts until control is back in the event loop.
DeferredDeleteScope::~DeferredDeleteScope() {
  if (--g_dispatchDepth == 0 && !g_pendingDeletes.empty()) {
    auto pending = std::move(g_pendingDeletes);
    g_pendingDeletes.clear();
    for (auto& w : pending)
      if (w) w->deleteLater();
  }
}

// Has three outcomes, tested in this order: inside a notification the widget is queued for the
// outermost scope, inside a Qt event it is left to deleteLater, otherwise it is deleted on the
// spot. In the first two cases it is hidden, so the user sees it vanish at once.
void DeleteWindowSafely(QWidget* w) {
  if (!w) return;
  // The unbinding comes first because the widget may outlive its CWnd by some time. Events that
  // arrive in between find no bound object to call.
  if (WndCore* c = Core(w); c && c->bound) {
    c->bound->m_hWnd = nullptr;
    c->bound = nullptr;
  }
  if (g_dispatchDepth > 0) {
    w->hide();
    g_pendingDeletes.emplace_back(w);
  } else if (g_eventDepth > 0) {
    // A command of a menu, a tool button, an accelerator or the close box that destroys
    // its own window: the window is hidden now and deleted once the event has returned
    // (the menu's release handler still runs on the menu bar's menus).
    w->hide();
    w->deleteLater();
  } else {
    delete w;
  }
}

bool InEvent() { return g_eventDepth > 0; }

// For objects that are not windows of the layer, such as menu actions. It looks at the event depth
// and not at the dispatch depth.
void DeleteAfterEvent(QObject* o) {
  if (!o) return;
  if (g_eventDepth > 0) o->deleteLater();
  else delete o;
}

}  // namespace platform::ui

// ---------------------------------------------------------------------------------------
// Command targets

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

void CCmdTarget::MapCommand(UINT id, UINT code, Handler handler) {
  // A single id is stored as a range of one, so OnCmdMsg has one kind of entry to search. The
  // lambda drops the id, which this kind of handler does not take.
  m_commands.push_back({id, id, code, [h = std::move(handler)](UINT) { h(); }});
}

void CCmdTarget::MapCommandRange(UINT first, UINT last, UINT code, std::function<void(UINT)> handler) {
  m_commands.push_back({first, last, code, std::move(handler)});
}

void CCmdTarget::MapNotify(UINT id, UINT code, NotifyHandler handler) {
  m_notifies.push_back({id, code, std::move(handler)});
}

// The last mapping of an id wins: a derived class maps its commands after its base
// class did (its constructor runs later), and its own handler overrides the base's.
BOOL CCmdTarget::OnCmdMsg(UINT id, UINT code) {
  // The first hit from the back ends the search. With 100 to 109 mapped first and 105 mapped
  // later, id 105 runs the later handler and 106 the range's. TRUE means that a handler ran; it
  // says nothing of what the handler did.
  for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it)
    if (const Entry& e = *it; id >= e.first && id <= e.last && code == e.code) {
      auto h = e.handler;  // the handler may change the map
      h(id);
      return TRUE;
    }
  return FALSE;
}

// Searches like OnCmdMsg, but for one exact id. Without a matching entry the result is left
// untouched, so the caller has to give it a starting value.
BOOL CCmdTarget::OnNotifyMsg(UINT id, UINT code, NMHDR* hdr, LRESULT* result) {
  for (auto it = m_notifies.rbegin(); it != m_notifies.rend(); ++it)
    if (const NotifyEntry& e = *it; id == e.id && code == e.code) {
      auto h = e.handler;
      h(hdr, result);
      return TRUE;
    }
  return FALSE;
}

// ---------------------------------------------------------------------------------------
// Windows

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

CWnd::CWnd() = default;

// An object that made its window takes the widget with it; one that was merely attached unlinks
// itself and leaves the widget alive. OnDestroy and PostNcDestroy are not called on this path, but
// they are in DestroyWindow.
CWnd::~CWnd() {
  if (!m_hWnd) return;
  QWidget* w = W(m_hWnd);
  if (m_bOwnsWindow) {
    DeleteWindowSafely(w);
  } else if (WndCore* c = Core(w); c && c->bound == this) {
    c->bound = nullptr;
  }
  m_hWnd = nullptr;
}

// Unlike FromHandle, this makes no wrapper: a widget without a bound object gives null.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  WndCore* c = Core(hwnd);
  return c ? c->bound : nullptr;
}

// Prefers the bound object. Otherwise it makes one plain wrapper per widget, which the record owns
// and destroys with the widget, so callers must not delete it.
CWnd* CWnd::FromHandle(HWND hwnd) {
  WndCore* c = Core(hwnd);
  if (!c) return nullptr;
  if (c->bound) return c->bound;
  if (!c->plain) {
    c->plain = std::make_unique<CWnd>();
    c->plain->m_hWnd = hwnd;
  }
  return c->plain.get();
}

// Fails when another object is already bound to the widget; attaching the same object again
// succeeds. The ownership flag is not set, so an attached widget survives the object.
BOOL CWnd::Attach(HWND hwnd) {
  WndCore* c = Core(hwnd);
  if (!c || (c->bound && c->bound != this)) return FALSE;
  Bind(this, W(hwnd));
  return TRUE;
}

// The widget lives on without a bound object, and clearing the ownership flag keeps the destructor
// away from it.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (WndCore* c = Core(h); c && c->bound == this) c->bound = nullptr;
  m_hWnd = nullptr;
  m_bOwnsWindow = FALSE;
  return h;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  CWnd* item = parent->GetDlgItem(static_cast<int>(id));
  return item ? Attach(item->m_hWnd) : FALSE;
}

CWnd* CWnd::GetDlgItem(int id) const {
  if (!m_hWnd) return nullptr;
  QWidget* self = W(m_hWnd);
  // nearest first: direct children (where a dialog's controls are), then deeper ones
  // (group boxes, tab pages)
  for (QObject* o : self->children())
    if (o->isWidgetType())
      if (WndCore* c = Core(static_cast<QWidget*>(o)); c && c->id == id) return FromHandle(H(static_cast<QWidget*>(o)));
  const auto children = self->findChildren<QWidget*>();
  // findChildren goes through all levels, so the direct children come up again; their ids have
  // already failed to match above.
  for (QWidget* w : children) {
    WndCore* c = Core(w);
    if (!c || c->id != id) continue;
    // a child window of another dialog (a property page) is not ours
    bool nested = false;
    // The walk starts above the candidate, so a nested dialog can itself be found by its id while
    // the controls inside it cannot.
    for (QWidget* p = w->parentWidget(); p && p != self; p = p->parentWidget())
      if (WndCore* pc = Core(p); pc && pc->windowClass == "#32770") nested = true;
    if (!nested) return FromHandle(H(w));
  }
  return nullptr;
}

int CWnd::GetDlgCtrlID() const {
  WndCore* c = Core(m_hWnd);
  return c ? c->id : 0;
}

void CWnd::SetDlgItemText(int id, const char* text) {
  if (CWnd* w = GetDlgItem(id)) w->SetWindowText(text);
}

// The text is emptied first, so a missing control gives an empty string and length 0 instead of
// the caller's old content.
int CWnd::GetDlgItemText(int id, CString& text) const {
  text.Empty();
  if (CWnd* w = GetDlgItem(id)) w->GetWindowText(text);
  return text.GetLength();
}

// The same 32 bits are written in one of two readings: 0xFFFFFFFF becomes "-1" when signed and
// "4294967295" when unsigned.
void CWnd::SetDlgItemInt(int id, UINT value, BOOL bSigned) {
  CString s;
  if (bSigned)
    s.Format("%d", static_cast<int>(value));
  else
    s.Format("%u", value);
  SetDlgItemText(id, s);
}

// The whole trimmed text has to be a number: " 12 " gives 12, while "12a" or an empty text gives
// 0. As 0 is also a valid value, callers that must tell the two apart need the translated flag.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL bSigned) const {
  CString s;
  GetDlgItemText(id, s);
  s.Trim();
  char* end = nullptr;
  // The conversion functions set errno on overflow but do not reset it, so an old error would make
  // a good number fail.
  errno = 0;
  const long long v = bSigned ? std::strtoll(s, &end, 10) : static_cast<long long>(std::strtoull(s, &end, 10));
  // Parsing is done in 64 bits and the range checked afterwards. For an unsigned read, "-1" wraps
  // around in strtoull, becomes -1 again in v and is refused by the test for v >= 0.
  const bool ok = !s.IsEmpty() && end && *end == '\0' && errno == 0 &&
                  (bSigned ? (v >= INT32_MIN && v <= INT32_MAX) : (v >= 0 && v <= UINT32_MAX));
  if (translated) *translated = ok;
  return ok ? static_cast<UINT>(v) : 0;
}

void CWnd::CheckDlgButton(int id, UINT check) {
  if (CWnd* w = GetDlgItem(id))
    if (auto* b = qobject_cast<QAbstractButton*>(W(w->m_hWnd))) {
      // The third state exists for check boxes alone; any other button given BST_INDETERMINATE
      // ends up unchecked.
      if (auto* cb = qobject_cast<QCheckBox*>(b); cb && check == BST_INDETERMINATE) {
        cb->setTristate(true);
        cb->setCheckState(Qt::PartiallyChecked);
      } else if (QButtonGroup* g = b->group(); g && g->exclusive() && check != BST_CHECKED) {
        // A radio button of an exclusive group is cleared as the system clears it.
        g->setExclusive(false);
        // Qt refuses to uncheck the checked button of an exclusive group, hence the exclusive mode
        // is lifted around this one call.
        b->setChecked(false);
        g->setExclusive(true);
      } else {
        b->setChecked(check == BST_CHECKED);
      }
    }
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  if (CWnd* w = GetDlgItem(id)) {
    // The check box is tested before the general button, because a partially checked box also
    // reports isChecked() as true and its third state would be lost.
    if (auto* cb = qobject_cast<QCheckBox*>(W(w->m_hWnd)))
      return cb->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : (cb->isChecked() ? BST_CHECKED : BST_UNCHECKED);
    if (auto* b = qobject_cast<QAbstractButton*>(W(w->m_hWnd))) return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
  }
  return BST_UNCHECKED;
}

// Visits each id from first to last, so the ids of a radio group have to be consecutive. A check
// value outside the range leaves the whole group cleared.
void CWnd::CheckRadioButton(int first, int last, int check) {
  for (int id = first; id <= last; ++id) CheckDlgButton(id, id == check ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int first, int last) const {
  for (int id = first; id <= last; ++id)
    if (IsDlgButtonChecked(id) == BST_CHECKED) return id;
  return 0;
}

void CWnd::SetWindowText(const char* text) {
  QWidget* w = W(m_hWnd);
  if (!w) return;
  const QString t = Q(text);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    if (e->text() == t) {
      NotifyParent(w, EN_CHANGE);  // the system notifies a write even without a change
    } else {
      e->setText(t);  // textChanged sends EN_CHANGE
    }
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    // A multi-line edit sends no EN_CHANGE for a program write (a handler of the
    // notification that writes the text again would otherwise run without end).
    QString v = t;
    // The widget holds bare LF line ends. Without this step, unchanged text with CR LF ends would
    // look different and be written again.
    v.replace("\r\n", "\n");
    if (pe->toPlainText() != v) {
      pe->setProperty(kProgramWriteProperty, true);
      pe->setPlainText(v);
      pe->setProperty(kProgramWriteProperty, false);
    }
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    QString v = t;
    b->setText(v);
  } else if (w->inherits("QLabel") || w->inherits("QGroupBox")) {
    w->setProperty(w->inherits("QLabel") ? "text" : "title", t);
  } else {
    w->setWindowTitle(t);
  }
}

void CWnd::GetWindowText(CString& text) const {
  QWidget* w = W(m_hWnd);
  text.Empty();
  if (!w) return;
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    text = S(e->text());
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    QString v = pe->toPlainText();
    v.replace("\n", "\r\n");  // multi-line edits hold CR LF line ends
    text = S(v);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    text = S(b->text());
  } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
    // An editable box gives the text being typed, which need not be an entry of the list; a fixed
    // one gives its selected entry, or an empty text without a selection.
    text = S(cb->isEditable() ? cb->currentText() : (cb->currentIndex() >= 0 ? cb->currentText() : QString()));
  } else if (w->inherits("QLabel")) {
    text = S(w->property("text").toString());
  } else if (w->inherits("QGroupBox")) {
    text = S(w->property("title").toString());
  } else {
    text = S(w->windowTitle());
  }
}

// Counts the text as GetWindowText returns it, so each line break of a multi-line edit counts as
// two: "a", a break and "b" have length 4.
int CWnd::GetWindowTextLength() const {
  CString s;
  GetWindowText(s);
  return s.GetLength();
}

// Returns whether the window was disabled before the call, not whether the call succeeded. Qt also
// reports a child of a disabled parent as disabled.
BOOL CWnd::EnableWindow(BOOL enable) {
  QWidget* w = W(m_hWnd);
  if (!w) return FALSE;
  const BOOL wasDisabled = !w->isEnabled();
  w->setEnabled(enable != 0);
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_hWnd && W(m_hWnd)->isEnabled(); }

// Each command other than SW_HIDE makes the window visible. The result is the earlier visibility.
BOOL CWnd::ShowWindow(int cmd) {
  QWidget* w = W(m_hWnd);
  if (!w) return FALSE;
  const BOOL was = w->isVisible();
  w->setVisible(cmd != SW_HIDE);
  return was;
}

BOOL CWnd::IsWindowVisible() const { return m_hWnd && W(m_hWnd)->isVisible(); }

void CWnd::GetClientRect(LPRECT rect) const {
  if (!rect) return;
  *rect = RECT{0, 0, 0, 0};
  if (QWidget* w = W(m_hWnd)) {
    QWidget* area = w;
    if (auto* sa = qobject_cast<QAbstractScrollArea*>(w)) area = sa->viewport();
    int width = area->width();
    // The layer's own vertical bar lies inside the widget, so its width is taken off: 200 wide
    // with a 16 wide bar leaves 184. isHidden() is the explicit setting, so the result is also
    // right before the parent has been shown.
    if (QScrollBar* bar = OwnScrollBar(w, true); bar && !bar->isHidden()) width -= bar->sizeHint().width();
    *rect = RECT{0, 0, std::max(0, width), area->height()};
  }
}

void CWnd::GetWindowRect(LPRECT rect) const {
  if (!rect) return;
  *rect = RECT{0, 0, 0, 0};
  if (QWidget* w = W(m_hWnd)) {
    if (w->isWindow()) {  // a window of its own: with its frame
      // Right and bottom are computed as position plus size, because QRect::right() is one less:
      // left 10 and width 100 give 110 here, where QRect would say 109.
      const QRect f = w->frameGeometry();
      *rect = RECT{f.left(), f.top(), f.left() + f.width(), f.top() + f.height()};
      return;
    }
    const QPoint p = w->mapToGlobal(QPoint(0, 0));
    *rect = RECT{p.x(), p.y(), p.x() + w->width(), p.y() + w->height()};
  }
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
  QWidget* w = W(m_hWnd);
  if (!placement || !w) return FALSE;
  const QRect g = w->geometry();
  placement->showCmd = w->isMinimized() ? 2 : w->isMaximized() ? 3 : (w->isVisible() ? SW_SHOWNORMAL : SW_HIDE);
  placement->rcNormalPosition = RECT{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
  return TRUE;
}

void CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL) {
  if (QWidget* w = W(m_hWnd)) w->setGeometry(x, y, cx, cy);
}

void CWnd::MoveWindow(LPCRECT r, BOOL repaint) {
  if (r) MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
}

void CWnd::BringWindowToTop() {
  if (QWidget* w = W(m_hWnd)) w->raise();
}

bool platform::ModalWindowActive() { return qApp && QApplication::activeModalWidget() != nullptr; }

void CWnd::CenterWindow(CWnd* alternateOwner) {
  QWidget* w = W(m_hWnd);
  if (!w) return;
  // The given owner comes first, then the parent; either is replaced by its top-level window. With
  // neither, the usable area of the primary screen is taken.
  QWidget* owner = alternateOwner ? W(alternateOwner->m_hWnd) : w->parentWidget();
  if (owner) owner = owner->window();
  QRect area;
  if (owner)
    area = QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
  else if (QScreen* s = QGuiApplication::primaryScreen())
    area = s->availableGeometry();
  // With an owner of 400 by 300 at (100,100), QRect's centre is (299,249); a window of 200 by 100
  // is then moved to (199,199).
  if (area.isValid()) w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

CWnd* CWnd::SetFocus() {
  // Read before the focus moves, since the caller gets the earlier focus window.
  CWnd* old = GetFocus();
  if (QWidget* w = W(m_hWnd)) w->setFocus();
  return old;
}

CWnd* CWnd::GetFocus() {
  // The focus may sit on an inner widget without a record, such as the edit inside a combo box, so
  // the search climbs to the control that has one.
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (Core(w)) return FromHandle(H(w));
  return nullptr;
}

CWnd* CWnd::GetParent() const { return m_hWnd ? ParentObject(W(m_hWnd)) : nullptr; }

DWORD CWnd::GetStyle() const {
  WndCore* c = Core(m_hWnd);
  if (!c) return 0;
  DWORD s = c->style;
  // EnableWindow changes the widget and not the stored style, so the disabled bit is worked out
  // afresh from the widget.
  if (c->widget->isEnabled()) s &= ~WS_DISABLED; else s |= WS_DISABLED;
  return s;
}

// The bits to remove go first, so a bit named in both arguments ends up set. Returns TRUE when the
// style really changed, and ApplyStyle gets the old value to compare with.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  WndCore* c = Core(m_hWnd);
  if (!c) return FALSE;
  const DWORD old = c->style;
  c->style = (old & ~remove) | add;
  if (c->style != old) ApplyStyle(c, old);
  return c->style != old;
}

void CWnd::DragAcceptFiles(BOOL accept) {
  if (QWidget* w = W(m_hWnd)) w->setAcceptDrops(accept != 0);
}

void CWnd::SetRedraw(BOOL redraw) {
  WndCore* c = Core(m_hWnd);
  if (!c) return;
  c->redraw = redraw != 0;
  // Turning updates on again makes Qt schedule a repaint, so changes made in the meantime show up.
  c->widget->setUpdatesEnabled(redraw != 0);
}

void CWnd::Invalidate(BOOL) {
  // Marks the kept picture of a view as out of date; GetDC renders it again before handing it out.
  // The update calls below just queue a paint for later.
  if (WndCore* c = Core(m_hWnd)) c->needsRender = true;
  if (QWidget* w = W(m_hWnd)) {
    w->update();
    if (auto* sa = qobject_cast<QAbstractScrollArea*>(w)) sa->viewport()->update();
  }
}

// Paints before it returns, where Invalidate merely queues. A hidden window, or one with redraw
// switched off, is left alone.
void CWnd::UpdateWindow() {
  QWidget* w = W(m_hWnd);
  if (!w || !w->isVisible() || !w->updatesEnabled()) return;
  ApplyPendingTop(w);
  if (WndCore* c = Core(w)) c->needsRender = true;
  if (auto* sa = qobject_cast<QAbstractScrollArea*>(w))
    sa->viewport()->repaint();
  else
    w->repaint();
}

// The rectangle is not used: the whole window is repainted, at once with RDW_UPDATENOW and
// otherwise from the event loop.
BOOL CWnd::RedrawWindow(LPCRECT, void*, UINT flags) {
  if (!m_hWnd) return FALSE;
  if (flags & RDW_UPDATENOW)
    UpdateWindow();
  else
    Invalidate();
  return TRUE;
}

int CWnd::GetPaintCount() const {
  WndCore* c = Core(m_hWnd);
  return c ? c->paints : 0;
}

// The messages named in the switch are handled before the map is looked at, so a MapMessage
// handler for one of them is not reached from here. An unmapped message returns 0.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETREDRAW:
      SetRedraw(static_cast<BOOL>(wParam));
      return 0;
    case WM_COMMAND:
      return OnCommand(wParam, lParam);
    case WM_SETTEXT:
      SetWindowText(reinterpret_cast<const char*>(lParam));
      return 1;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(GetFont());
    default: {
      auto it = m_messages.find(message);
      if (it == m_messages.end() || !it->second) return 0;
      DispatchScope scope;
      return it->second(wParam, lParam);
    }
  }
}

// The zero timer delivers the message from the event loop, after the current code has returned.
// The widget is the timer's context, so the message is dropped if the widget is deleted first.
// Anything lParam points to must still exist by then.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  QWidget* w = W(m_hWnd);
  if (!w) return FALSE;
  QPointer<QWidget> guard(w);
  QTimer::singleShot(0, w, [this, guard, message, wParam, lParam] {
    if (guard && m_hWnd == H(guard.data())) SendMessage(message, wParam, lParam);
  });
  return TRUE;
}

// A message has one handler; mapping it again replaces the earlier one, unlike the command maps,
// which keep both.
void CWnd::MapMessage(UINT message, MessageHandler handler) { m_messages[message] = std::move(handler); }

// The returned font belongs to this window and is filled again from the widget on each call, so a
// pointer kept from an earlier call shows the newer values.
CFont* CWnd::GetFont() {
  QWidget* w = W(m_hWnd);
  if (!w) return nullptr;
  if (!m_pFont) m_pFont = std::make_unique<CFont>();
  LOGFONT lf{};
  const QFont f = w->font();
  // A negative height means character height in LOGFONT. pixelSize() is -1 for a font given in
  // points, and QFontInfo then supplies the size in pixels.
  lf.lfHeight = -(f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize());
  lf.lfWeight = f.bold() ? FW_BOLD : FW_NORMAL;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", f.family().toUtf8().constData());
  m_pFont->CreateFontIndirect(&lf);
  return m_pFont.get();
}

namespace {
// The widget of a window that the program paints itself.
class PaintedWindow : public QWidget {
 public:
  explicit PaintedWindow(QWidget* parent) : QWidget(parent) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override { DeliverMouse(this, e); }
  void mouseReleaseEvent(QMouseEvent* e) override { DeliverMouse(this, e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { DeliverMouse(this, e); }
  void mouseMoveEvent(QMouseEvent* e) override { DeliverMouse(this, e); }
  // The key goes to the bound window; its default processing (which sends the event
  // here again) ends in the toolkit's own handling.
  void keyPressEvent(QKeyEvent* e) override {
    if (m_inKey) {
      QWidget::keyPressEvent(e);
      return;
    }
    m_inKey = true;
    const bool taken = platform::ui::DeliverKey(this, e);
    m_inKey = false;
    if (!taken) QWidget::keyPressEvent(e);
  }
  bool m_inKey = false;
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    PlaceOwnScrollBars(this);
    WndCore* c = Core(this);
    if (!c || !c->bound) return;
    DeferredDeleteScope scope;
    CRect client;
    // The program is told the client size, which leaves out a shown scroll bar of the layer; the
    // dialog branch of the event filter passes the full widget size.
    c->bound->GetClientRect(&client);
    c->bound->OnSize(0, client.Width(), client.Height());
  }
  void paintEvent(QPaintEvent*) override {
    WndCore* c = Core(this);
    if (!c || !c->bound) return;
    ++c->paints;
    CRect client;
    c->bound->GetClientRect(&client);
    // The program draws into a white off-screen image that is copied to the widget in one step.
    // The size is at least 1 by 1 because Qt cannot paint on an empty image.
    QImage image(QSize(client.Width(), client.Height()).expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      CRasterDC dc(&image);
      c->bound->OnPaint(&dc);
    }
    QPainter p(this);
    p.drawImage(0, 0, image);
  }
};
}  // namespace

// Without an application object there is no style or screen to ask, and fixed values stand in. An
// unknown index gives 0.
int GetSystemMetrics(int index) {
  QStyle* style = qApp ? QApplication::style() : nullptr;
  const QScreen* screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
  switch (index) {
    case SM_CXSCREEN: return screen ? screen->geometry().width() : 1024;
    case SM_CYSCREEN: return screen ? screen->geometry().height() : 768;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    case SM_CYCAPTION: return style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 20;
    // The height of a caption-bar button.
    case SM_CYSIZE: return style ? std::max(1, style->pixelMetric(QStyle::PM_TitleBarButtonSize)) : 18;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    default: return 0;
  }
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // One object holds one window: a second Create fails until the first window has been destroyed
  // or detached.
  if (m_hWnd) return FALSE;
  QWidget* parentWidget = parent ? W(parent->m_hWnd) : nullptr;
  // A pop-up is a window of its own without a frame; with a parent it is owned by that
  // window's top-level window and stays above it.
  if ((style & WS_POPUP) && parentWidget) parentWidget = parentWidget->window();
  auto* w = new PaintedWindow(parentWidget);
  if (style & WS_POPUP)
    w->setWindowFlags(parentWidget ? Qt::Tool | Qt::FramelessWindowHint : Qt::Window | Qt::FramelessWindowHint);
  auto* core = new WndCore(w, static_cast<int>(id), className ? className : "", style);
  // Makes the record's event filter pass key presses and the loss of focus to the program.
  core->input = true;
  // Without tracking, Qt reports mouse moves only while a button is held down.
  w->setMouseTracking(true);
  if (style & WS_VSCROLL) AddOwnScrollBar(w, true);
  // Binding comes before the geometry is set and the window shown, because the resize and paint
  // events these cause look for the bound object.
  Bind(this, w);
  m_bOwnsWindow = TRUE;
  if (windowName) w->setWindowTitle(QString::fromUtf8(windowName));
  w->setGeometry(rect.left, rect.top, std::max<int>(1, rect.right - rect.left), std::max<int>(1, rect.bottom - rect.top));
  if (style & WS_VISIBLE) w->show();
  return TRUE;
}

// With a device the program paints straight into it, with no widget or event involved. Without one
// the widget is repainted before the call returns.
void CWnd::PaintNow(CDC* into) {
  if (into) {
    OnPaint(into);
    return;
  }
  if (QWidget* w = W(m_hWnd)) w->repaint();
}

namespace {
// The device of GetDC: draws into the window's kept client image.
class ClientDC : public CRasterDC {
 public:
  ClientDC(QImage* image, HWND hwnd) : CRasterDC(image), m_hwnd(hwnd) {}
  // Remembered so that ReleaseDC can find the window to update.
  HWND m_hwnd;
};
}  // namespace

// The device draws into a picture kept in the record, not onto the screen; ReleaseDC then causes
// the update that shows it. Each device is a heap object that has to be given back to ReleaseDC.
CDC* CWnd::GetDC() {
  WndCore* c = Core(m_hWnd);
  if (!c) return nullptr;
  if (c->render) {
    // A view: the drawing goes onto the picture it shows, painted first when an
    // invalidation is pending.
    auto* sa = qobject_cast<QAbstractScrollArea*>(c->widget);
    const qreal ratio = std::max<qreal>(1.0, sa ? sa->viewport()->devicePixelRatioF() : 1.0);
    const QSize size = (sa ? sa->viewport()->size() : c->widget->size()).expandedTo(QSize(1, 1));
    // The picture is in device pixels, rounded up so that no edge is missing: 401 by 300 at a
    // ratio of 1.5 becomes 602 by 450. The scale set on the device lets the program go on drawing
    // in logical units.
    const QSize pixels(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
    if (c->needsRender || !c->viewImage || c->viewImage->size() != pixels) c->render();
    auto* dc = new ClientDC(c->viewImage.get(), m_hWnd);
    dc->SetDeviceScale(ratio);
    return dc;
  }
  const QSize size = c->widget->size().expandedTo(QSize(1, 1));
  // The picture is kept between calls, so drawings add up. A change of the window's size starts
  // again with a white one.
  if (!c->clientImage || c->clientImage->size() != size) {
    c->clientImage = std::make_unique<QImage>(size, QImage::Format_RGB32);
    c->clientImage->fill(Qt::white);
  }
  return new ClientDC(c->clientImage.get(), m_hWnd);
}

int CWnd::ReleaseDC(CDC* dc) {
  // A device that did not come from GetDC is refused with 0 and not deleted.
  auto* client = dynamic_cast<ClientDC*>(dc);
  if (!client) return 0;
  // The window may have been destroyed since GetDC. The lookup tells this from the handle alone,
  // and the widget is used only when a record is found.
  QWidget* w = Core(client->m_hwnd) ? W(client->m_hwnd) : nullptr;
  delete client;
  if (auto* sa = qobject_cast<QAbstractScrollArea*>(w)) sa->viewport()->update();
  else if (w) w->update();
  return 1;
}

bool platform::SaveWindowImage(HWND hwnd, const char* path) {
  QWidget* w = W(hwnd);
  if (!w || !path || !Core(w)) return false;
  // Lets pending layouts and paints happen first, so that the grabbed picture shows the current
  // state.
  QApplication::processEvents();
  return w->grab().save(Q(path), "PNG");
}

// Takes logical coordinates: at a ratio of 2, point (10,5) reads image pixel (20,10). The 0
// returned for a point outside is the same value as black.
COLORREF platform::GetWindowPixel(HWND hwnd, int x, int y) {
  QWidget* w = W(hwnd);
  if (!w || !Core(w)) return 0;
  QApplication::processEvents();
  const QImage image = w->grab().toImage();
  // The grab is at the device pixel ratio of the screen.
  const qreal ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
  const int px_x = static_cast<int>(x * ratio), px_y = static_cast<int>(y * ratio);
  if (x < 0 || y < 0 || px_x >= image.width() || px_y >= image.height()) return 0;
  const QRgb px = image.pixel(px_x, px_y);
  return RGB(qRed(px), qGreen(px), qBlue(px));
}

// The order matters: OnDestroy still has a valid handle, the handle is cleared before the widget
// goes, and PostNcDestroy comes last because an override may delete this object. No member is
// touched after it.
BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  OnDestroy();
  QWidget* w = W(m_hWnd);
  m_hWnd = nullptr;
  m_bOwnsWindow = FALSE;
  DeleteWindowSafely(w);
  PostNcDestroy();
  return TRUE;
}

// Undoes the packing of SendCommandFrom: id in the low word, notification code in the high word.
// Ids are thereby cut to 16 bits, so a control with id -1 arrives as 65535.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) { return OnCmdMsg(LOWORD(wParam), HIWORD(wParam)); }

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  return hdr ? OnNotifyMsg(static_cast<UINT>(hdr->idFrom), hdr->code, hdr, result) : FALSE;
}

// The default merely releases the handle. An override takes over that duty and has to call
// DragFinish itself.
void CWnd::OnDropFiles(HDROP drop) { DragFinish(drop); }

// A null brush tells ApplyControlColors that the background is to stay as it is.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return nullptr; }

void CWnd::OnSysCommand(UINT id, LPARAM) {
  // close() sends a close event, so the window can still refuse, unlike with DestroyWindow.
  if (id == SC_CLOSE && m_hWnd) W(m_hWnd)->close();
  else if (id == SC_MINIMIZE && m_hWnd) W(m_hWnd)->showMinimized();
}

CMenu* CWnd::GetSystemMenu(BOOL revert) {
  WndCore* c = Core(m_hWnd);
  if (!c) return nullptr;
  if (revert) {
    c->systemMenu.reset();
    // actions() returns a copy of the list, so items can be removed from the widget during the
    // loop. The property picks out the items that AppendMenu added.
    for (QAction* a : W(m_hWnd)->actions())
      if (a->property("korrin_sysmenu").toBool()) {
        W(m_hWnd)->removeAction(a);
        DeleteAfterEvent(a);  // the item may be the one whose command runs
      }
    return nullptr;
  }
  // Made on the first request and kept in the record. Passing this window as the owner is what
  // makes AppendMenu add real actions to it.
  if (!c->systemMenu) c->systemMenu = std::make_unique<CMenu>(this);
  return c->systemMenu.get();
}

// The items of a window's system menu are offered on its context menu.
namespace {
int g_waitCursors = 0;
}  // namespace

CWaitCursor::CWaitCursor() {
  ++g_waitCursors;
  // Qt keeps a stack of override cursors, so nested objects each add one and take one off; the
  // normal cursor is back when the last has gone.
  if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor() {
  --g_waitCursors;
  if (qApp) QApplication::restoreOverrideCursor();
}

int platform::WaitCursorDepth() { return g_waitCursors; }

UINT CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT*) {
  PopupMenuRequest request;
  request.x = x;
  request.y = y;
  for (const Item& item : m_items)
    request.items.push_back({(item.flags & MF_SEPARATOR) ? 0u : item.id, item.text,
                             (item.flags & (MF_GRAYED | MF_DISABLED)) != 0});
  // A result of 0 stands for no choice, which is why separators are passed with id 0.
  const UINT chosen = Ui().PopupMenu(request);
  // With TPM_RETURNCMD the caller acts on the returned id itself, and no command is sent to the
  // owner.
  if (flags & TPM_RETURNCMD) return chosen;
  if (chosen && owner) owner->SendCommandFrom(static_cast<int>(chosen), 0, nullptr);
  return chosen ? TRUE : FALSE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT id, const char* text) {
  m_items.push_back({flags, id, text ? text : ""});
  // The item is recorded in any case. A menu whose owner has a window also adds it as an action to
  // that window, where it appears in the context menu.
  if (!m_pOwner || !m_pOwner->m_hWnd) return TRUE;
  QWidget* w = W(m_pOwner->m_hWnd);
  auto* action = new QAction(w);
  action->setProperty("korrin_sysmenu", true);
  if (flags & MF_SEPARATOR) {
    action->setSeparator(true);
  } else {
    action->setText(Q(text));
    // The widget is the context of the connection, which therefore ends with it. The record is
    // looked up when the item is chosen, because the bound object may have changed or gone since.
    QObject::connect(action, &QAction::triggered, w, [w, id] {
      if (WndCore* core = Core(w); core && core->bound) {
        DispatchScope scope;
        core->bound->OnSysCommand(id, 0);
      }
    });
  }
  w->addAction(action);
  w->setContextMenuPolicy(Qt::ActionsContextMenu);
  return TRUE;
}

void CWnd::SendCommandFrom(int id, UINT code, HWND from) {
  const WPARAM wParam = MAKEWPARAM(static_cast<unsigned>(id), code);
  LRESULT result = 0;
  // A child control's notification is shown to the window first.
  if (from && OnChildNotify(WM_COMMAND, wParam, reinterpret_cast<LPARAM>(from), &result)) return;
  OnCommand(wParam, reinterpret_cast<LPARAM>(from));
}

// The header lives on the stack for the length of this call, so a handler must not keep the
// pointer. The result a handler sets is not passed back to the sender.
void CWnd::SendNotifyFrom(int id, UINT code, HWND from) {
  NMHDR hdr{from, static_cast<std::uintptr_t>(id), code};
  LRESULT result = 0;
  if (from && OnChildNotify(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&hdr), &result)) return;
  OnNotify(static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&hdr), &result);
}

// FALSE lets the notification continue to OnCommand or OnNotify; an override that returns TRUE
// ends it there.
BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

// The buffer is made an empty string even when the window is unknown. A longer name is cut:
// "SysListView32" with maxCount 5 gives "SysL" and returns 4.
int GetClassName(HWND hwnd, char* name, int maxCount) {
  WndCore* c = Core(hwnd);
  if (!name || maxCount <= 0) return 0;
  name[0] = '\0';
  if (!c) return 0;
  const int n = std::min<int>(maxCount - 1, static_cast<int>(c->windowClass.size()));
  std::memcpy(name, c->windowClass.data(), static_cast<size_t>(n));
  name[n] = '\0';
  return n;
}

BOOL CWnd::OnEraseBkgnd(CDC*) { return FALSE; }

// Has to be called while the widget handles a paint event, as it opens a painter on it. False
// means that the program erased nothing and the caller has to paint the usual background.
bool platform::ui::EraseBackground(QWidget* w) {
  WndCore* c = Core(w);
  if (!c || !c->bound || w->width() <= 0 || w->height() <= 0) return false;
  QImage image(w->size(), QImage::Format_RGB32);
  image.fill(w->palette().color(w->backgroundRole()));
  BOOL erased = FALSE;
  {
    DispatchScope scope;
    CRasterDC dc(&image);
    // Drawn into an image first, so a handler that draws something but returns FALSE leaves the
    // widget unchanged.
    erased = c->bound->OnEraseBkgnd(&dc);
  }
  if (!erased) return false;
  QPainter p(w);
  p.drawImage(0, 0, image);
  return true;
}

// ---------------------------------------------------------------------------------------
// Application

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

// The folder of the running binary, looked up once: every data path of the suite is made
// from it, some for every object made.
std::string platform::ExeFolder() {
  static const std::string folder = [] {
    char buf[4096];
    // readlink adds no terminator, so the string is built from the returned length. On failure the
    // current folder is used.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string("./");
    std::string p(buf, static_cast<size_t>(n));
    const size_t slash = p.rfind('/');
    // The slash is kept, so names can be appended directly: "/opt/x/bin/prog" gives "/opt/x/bin/".
    return slash == std::string::npos ? std::string("./") : p.substr(0, slash + 1);
  }();
  return folder;
}

namespace {
// The one override of the data folder of the process (empty: beside the binary).
std::string g_dataFolder;
}  // namespace

std::string platform::DataFolder() {
  if (!g_dataFolder.empty()) return g_dataFolder;
  return ExeFolder() + "../share/tarsel/";
}

// Adds a missing final slash, so "/data" is kept as "/data/" and file names can be appended. An
// empty folder removes the override.
void platform::SetDataFolder(const std::string& folder) {
  g_dataFolder = folder;
  if (!g_dataFolder.empty() && g_dataFolder.back() != '/') g_dataFolder += '/';
}

namespace {
// Hands the key presses, mouse-button presses and paints of the program's windows to
// the application's PreTranslateMessage first.
class AppMessageFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* obj, QEvent* e) override {
    // Qt hands input to the native window object before the widget; that object is not a widget
    // and is passed over, so the program does not see the same key twice.
    if (!g_app || !obj->isWidgetType()) return false;
    MSG msg;
    msg.hwnd = reinterpret_cast<HWND>(static_cast<QWidget*>(obj));
    switch (e->type()) {
      case QEvent::KeyRelease:
        // A held key can produce release and press pairs while it repeats. Ignoring those releases
        // keeps the key recorded as down until it is really let go.
        if (!static_cast<QKeyEvent*>(e)->isAutoRepeat()) NoteKey(static_cast<QKeyEvent*>(e)->key(), false);
        return false;
      case QEvent::KeyPress:
        NoteKey(static_cast<QKeyEvent*>(e)->key(), true);
        // Offered to the program's windows from the one with the focus upwards.
        return PreTranslateKey(static_cast<QWidget*>(obj), static_cast<QKeyEvent*>(e), g_app);
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        const auto* m = static_cast<QMouseEvent*>(e);
        const bool dbl = e->type() == QEvent::MouseButtonDblClick;
        // Buttons other than the right and middle one are reported as the left button.
        msg.message = m->button() == Qt::RightButton    ? (dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN)
                      : m->button() == Qt::MiddleButton ? (dbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN)
                                                        : (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN);
        break;
      }
      case QEvent::Paint:
        msg.message = WM_PAINT;
        break;
      default:
        return false;
    }
    // A TRUE from the program ends the event here: the widget gets neither the press nor the
    // paint.
    return g_app->PreTranslateMessage(&msg) != FALSE;
  }
};

// The widget application of the layer: it counts how deep the toolkit is in delivering
// events, so that a window destroyed by its own event's handler outlives that handler.
class LayerApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* e) override {
    ++g_eventDepth;
    struct Leave {
      // The decrement runs after notify has returned, also when a handler leaves by an exception,
      // so the depth stays balanced.
      ~Leave() { --g_eventDepth; }
    } leave;
    return QApplication::notify(receiver, e);
  }
};

// The drawing layer makes the application object on demand; with windows it must be a
// widget application, made here.
void make_widget_application() {
  // An application object that already exists is left as it is; the event counting and the message
  // filter are then not installed.
  if (QCoreApplication::instance()) return;
  // Without a display, Qt would end the process at start. The offscreen platform lets the program
  // run there, and a platform chosen in the environment is respected.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  g_qapp = new LayerApplication(g_argc, g_argv);  // lives as long as the process
  g_qapp->installEventFilter(new AppMessageFilter(g_qapp));
  InstallUiMap(g_qapp);
}
// The initialiser runs during static initialisation and registers the factory before main starts;
// the value itself carries no meaning.
const bool g_hooked = [] {
  platform::g_makeApplication = &make_widget_application;
  return true;
}();
}  // namespace

CWinApp::CWinApp(const char* appName) {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string exe = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("korrin");
  // When there is no slash, rfind gives npos and adding 1 wraps to 0, so the whole name is kept.
  // "/opt/tool.bin" ends up as "tool", while a name like ".tool" stays whole because its dot is at
  // position 0.
  exe = exe.substr(exe.rfind('/') + 1);
  if (const size_t dot = exe.rfind('.'); dot != std::string::npos && dot > 0) exe.resize(dot);
  m_strExeName = exe;
  m_strAppName = appName && *appName ? CString(appName) : m_strExeName;
  // These pointers refer to the text of the string members, so the strings have to be final before
  // they are taken.
  m_pszAppName = m_strAppName;
  m_pszExeName = m_strExeName;
  m_profile = std::make_unique<platform::ProgramProfile>(m_strAppName.str());
  m_strProfilePath = m_profile->IniPath();
  m_pszProfileName = m_strProfilePath;
  g_app = this;
  platform::SetAppTitle(m_strAppName.str());
}

CWinApp::~CWinApp() {
  // A newer application object may have taken over the global, and destroying the older one must
  // not clear it.
  if (g_app == this) g_app = nullptr;
}

int CWinApp::Run() {
  platform::EnsureGuiApplication();
  QApplication::exec();
  // The exit code comes from ExitInstance; the value returned by the event loop is not used.
  return ExitInstance();
}

void CWinApp::SetRegistryKey(const char* company) {
  if (company && *company) m_profile->SetRegistryKey(company);
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* def) {
  return m_profile->GetString(section, entry, def);
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int def) {
  // A negative setting comes back as a large unsigned number, -1 as 4294967295, and has to be cast
  // to int to be read again.
  return static_cast<UINT>(m_profile->GetInt(section, entry, def));
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value) {
  return m_profile->WriteString(section, entry, value);
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value) {
  return m_profile->WriteInt(section, entry, value);
}

CString CWinApp::ProfilePath() const { return m_profile->IniPath(); }
void CWinApp::HoldProfile() { m_profile->Hold(); }
BOOL CWinApp::ReleaseProfile() { return m_profile->Release(); }

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }
const char* AfxGetAppName() { return g_app ? g_app->m_pszAppName : ""; }

// Handles the events that are waiting and returns. Program handlers can run inside this call, so
// the caller's windows may have changed or gone afterwards.
void AfxPumpMessages() {
  if (QApplication::instance()) QApplication::processEvents();
}

namespace {
// Takes the Escape presses of every window while it is installed.
class EscapeWatch : public QObject {
 public:
  bool typed = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      typed = true;
      // The press is swallowed, so Escape stops the long operation without also closing a dialog.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};
}  // namespace

// Pumps the waiting events once and tells whether Escape was pressed among them. A long loop has
// to call it repeatedly, as each call starts with a fresh watch.
bool AfxPumpMessagesWatchingEscape() {
  QCoreApplication* app = QApplication::instance();
  if (!app) return false;
  EscapeWatch watch;
  // Qt asks the filter installed last first, so the watch sees Escape before the program's
  // PreTranslateMessage does. It lives on the stack and is removed before the function returns.
  app->installEventFilter(&watch);
  QApplication::processEvents();
  app->removeEventFilter(&watch);
  return watch.typed;
}
