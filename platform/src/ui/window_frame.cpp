// The command tables, bars and frames of the document/view layer over Qt Widgets (see
// afx_frame.h).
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

// Process-wide state of the document/view layer, in one place.
namespace {
// The registered resources stay here for the whole run, keyed by id. std::map keeps its nodes in
// place, so a pointer handed out by one of the Find functions below stays good while other ids are
// registered.
std::map<UINT, MenuResource> g_menus;
std::map<UINT, AcceleratorResource> g_accels;
std::map<UINT, ToolBarResource> g_toolbars;
std::map<UINT, std::pair<std::string, std::string>> g_commandIcons;  // theme name, letters
// A run of command ids, both ends included, with the handler that fills in a CCmdUI for them. A
// single command is a run whose first and last are equal.
struct UpdateEntry {
  UINT first, last;
  platform::UpdateHandler handler;
};
// Keyed by the target's address, with its entries in the order of registration. The entries have
// to go when the target does (ForgetUpdateHandlers), or a new object at the same address would
// inherit handlers bound to the old one.
std::map<const CCmdTarget*, std::vector<UpdateEntry>> g_updates;
}  // namespace

// Ranges include both ends, and the notification code has to match exactly. Menu, tool bar and
// accelerator commands are looked up with code 0.
BOOL CCmdTarget::HasCommand(UINT id, UINT code) const {
  for (const Entry& e : m_commands)
    if (id >= e.first && id <= e.last && code == e.code) return TRUE;
  return FALSE;
}

// Registering an id a second time overwrites the resource in place. A frame that already shows it
// keeps its present widgets until BuildMenus runs again.
void platform::RegisterMenu(const MenuResource& menu) { g_menus[menu.id] = menu; }
void platform::RegisterAccelerators(const AcceleratorResource& t) { g_accels[t.id] = t; }
void platform::RegisterToolBar(const ToolBarResource& bar) { g_toolbars[bar.id] = bar; }
void platform::RegisterCommandIcon(UINT id, const char* themeName, const char* letters) {
  g_commandIcons[id] = {themeName ? themeName : "", letters ? letters : ""};
}
const MenuResource* platform::FindMenu(UINT id) {
  auto it = g_menus.find(id);
  return it == g_menus.end() ? nullptr : &it->second;
}
const AcceleratorResource* platform::FindAccelerators(UINT id) {
  auto it = g_accels.find(id);
  return it == g_accels.end() ? nullptr : &it->second;
}
const ToolBarResource* platform::FindToolBar(UINT id) {
  auto it = g_toolbars.find(id);
  return it == g_toolbars.end() ? nullptr : &it->second;
}

void platform::MapUpdateCommandUI(CCmdTarget* t, UINT id, UpdateHandler h) { g_updates[t].push_back({id, id, std::move(h)}); }
void platform::MapUpdateCommandUIRange(CCmdTarget* t, UINT first, UINT last, UpdateHandler h) {
  g_updates[t].push_back({first, last, std::move(h)});
}
// Runs the first entry whose range holds the id, so an earlier registration wins over a later one
// that overlaps it. FALSE means that the target has no update handler for the id, and UpdateOn
// then looks for a command handler.
BOOL platform::RunUpdateHandler(CCmdTarget* t, CCmdUI* ui) {
  auto it = g_updates.find(t);
  if (it == g_updates.end()) return FALSE;
  for (const auto& e : it->second)
    if (ui->m_nID >= e.first && ui->m_nID <= e.last) {
      // The handler runs from a copy: it may register or forget handlers itself, which can move or
      // destroy the entry it came from while it is still running.
      auto h = e.handler;
      h(ui);
      ui->m_bHandled = TRUE;
      return TRUE;
    }
  return FALSE;
}
void platform::ForgetUpdateHandlers(CCmdTarget* t) { g_updates.erase(t); }
BOOL platform::HasCommandHandler(CCmdTarget* t, UINT id) { return t && t->HasCommand(id, 0); }

namespace {
// One target's part of the update pass: its update handler, else its command handler
// enables the command.
BOOL UpdateOn(CCmdTarget* t, CCmdUI* ui) {
  if (!t) return FALSE;
  if (platform::RunUpdateHandler(t, ui)) return TRUE;
  if (t->HasCommand(ui->m_nID, 0)) {
    ui->m_bHandled = TRUE;
    return TRUE;
  }
  return FALSE;
}

// Searches the registered menus in ascending order of their ids, depth first, and returns the
// first text that is not empty. Only leaf items are compared, since an item with sub-items opens a
// menu and sends no command. The lambda calls itself, hence the std::function.
std::string MenuTextOf(UINT id) {
  std::function<std::string(const std::vector<MenuItemResource>&)> find =
      [&](const std::vector<MenuItemResource>& items) -> std::string {
    for (const auto& it : items) {
      if (it.items.empty() && it.id == id) return it.text;
      const std::string s = find(it.items);
      if (!s.empty()) return s;
    }
    return {};
  };
  for (const auto& [k, m] : g_menus) {
    const std::string s = find(m.popups);
    if (!s.empty()) return s;
  }
  return {};
}

// The tool tip of a command: the string table's text after '\n', else its menu text.
QString ButtonText(UINT id) {
  std::string s = AfxLoadString(id);
  if (const size_t nl = s.find('\n'); nl != std::string::npos) s = s.substr(nl + 1);
  if (s.empty()) s = MenuTextOf(id);
  if (const size_t tab = s.find('\t'); tab != std::string::npos) s.resize(tab);
  s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
  return Q(s.c_str());
}

// Our own drawing of a button: the command's letters in a framed square (used when the
// desktop's icon theme has no icon of that name, or none is named).
QIcon DrawnIcon(const QString& letters) {
  QIcon icon;
  // One pixmap for each common icon size, so that the letters are drawn sharp at that size and not
  // scaled from another.
  for (int size : {16, 24, 32, 48}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 60, 110), std::max(1, size / 16)));
    p.setBrush(QColor(225, 232, 245));
    // The half pixel inset puts the centre of a one pixel pen on the pixel centres, which keeps
    // the frame crisp and inside the pixmap.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), size / 6.0, size / 6.0);
    QFont font = p.font();
    font.setBold(true);
    // Three letters or more get a smaller font so that they fit: at size 24, two letters are 12
    // pixels high and three are 9. At size 16 three letters come to 6, which is also the lower
    // limit.
    font.setPixelSize(std::max(6, letters.size() > 2 ? size * 3 / 8 : size / 2));
    p.setFont(font);
    p.setPen(QColor(20, 30, 70));
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letters);
    // Painting has to end before the pixmap is handed to the icon, which shares its data.
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

// The letters of a command without a drawing of its own: the initials of its tool tip.
QString Initials(const QString& tip) {
  QString out;
  for (const QString& word : tip.split(' ', Qt::SkipEmptyParts)) {
    if (!word[0].isLetterOrNumber()) continue;
    out += word[0].toUpper();
    if (out.size() == 2) break;
  }
  return out.isEmpty() ? QString("?") : out;
}

// The theme's icon comes first, then the registered letters, then the initials of the tip.
// HasThemeIcon has already found the entry, so the [] in the next line does not add an empty one
// to g_commandIcons.
QIcon CommandIcon(UINT id, const QString& tip) {
  if (platform::ui::HasThemeIcon(id)) return QIcon::fromTheme(Q(g_commandIcons[id].first.c_str()));
  const auto it = g_commandIcons.find(id);
  const QString letters = it != g_commandIcons.end() && !it->second.second.empty() ? Q(it->second.second.c_str())
                                                                                 : Initials(tip);
  return DrawnIcon(letters);
}
}  // namespace

bool platform::ui::HasThemeIcon(UINT id) {
  const auto it = g_commandIcons.find(id);
  return it != g_commandIcons.end() && !it->second.first.empty() && QIcon::hasThemeIcon(Q(it->second.first.c_str()));
}

namespace {
// Appends one button of a tool bar (a separator for ID_SEPARATOR) that sends its command
// to the frame, and records its id. The button shows the command's icon (until the bar's
// bitmap gives it an image); its text is the tool tip.
void AppendButton(QToolBar* bar, CFrameWnd* f, std::vector<UINT>& ids, UINT id) {
  ids.push_back(id);
  if (id == ID_SEPARATOR) {
    bar->addSeparator();
    return;
  }
  const QString tip = ButtonText(id);
  QAction* a = bar->addAction(CommandIcon(id, tip), tip);
  // Marks an icon that is our own drawing of letters and not a picture from the theme.
  a->setProperty(kLettersIcon, !HasThemeIcon(id));
  a->setToolTip(tip);
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  a->setData(static_cast<uint>(id));
  // The bar is the context of the connection, so the connection ends with the bar. The frame is
  // held as a plain pointer and has to outlive the bar's actions.
  QObject::connect(a, &QAction::triggered, bar, [f, id] { f->ExecuteCommand(id); });
}

// Turns an accelerator entry into Qt's key code with its modifier bits. FVIRTKEY has to be looked
// at first, because the two numberings overlap: 0x70 is the letter 'p' as a character but F1 as a
// virtual key. Function keys are mapped by their distance from F1, so VK_F5 (0x74) becomes Key_F1
// + 4, which is Key_F5.
int QtKeyOf(UINT key, UINT flags) {
  int k = 0;
  // A character accelerator of a lower-case letter is its key without Shift.
  if (!(flags & FVIRTKEY) && key >= 'a' && key <= 'z') k = Qt::Key_A + static_cast<int>(key - 'a');
  else if (!(flags & FVIRTKEY) || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) k = static_cast<int>(key);
  else if (key >= VK_F1 && key < VK_F1 + 24) k = Qt::Key_F1 + static_cast<int>(key - VK_F1);
  else {
    switch (key) {
      case VK_BACK: k = Qt::Key_Backspace; break;
      case VK_TAB: k = Qt::Key_Tab; break;
      case VK_RETURN: k = Qt::Key_Return; break;
      case VK_ESCAPE: k = Qt::Key_Escape; break;
      case VK_SPACE: k = Qt::Key_Space; break;
      case VK_PRIOR: k = Qt::Key_PageUp; break;
      case VK_NEXT: k = Qt::Key_PageDown; break;
      case VK_END: k = Qt::Key_End; break;
      case VK_HOME: k = Qt::Key_Home; break;
      case VK_LEFT: k = Qt::Key_Left; break;
      case VK_UP: k = Qt::Key_Up; break;
      case VK_RIGHT: k = Qt::Key_Right; break;
      case VK_DOWN: k = Qt::Key_Down; break;
      case VK_INSERT: k = Qt::Key_Insert; break;
      case VK_DELETE: k = Qt::Key_Delete; break;
      default: k = static_cast<int>(key); break;
    }
  }
  if (flags & FSHIFT) k |= Qt::SHIFT;
  if (flags & FCONTROL) k |= Qt::CTRL;
  if (flags & FALT) k |= Qt::ALT;
  return k;
}

// The title of a menu of the bar: its mnemonic letter goes when the accelerator table
// gives Alt and that letter a command (the key then runs the command, as the table
// says, and does not also open the menu).
std::string MenuTitle(std::string text, const AcceleratorResource* keys) {
  const size_t amp = text.find('&');
  if (!keys || amp == std::string::npos || amp + 1 >= text.size() || text[amp + 1] == '&') return text;
  const UINT letter = static_cast<UINT>(std::toupper(static_cast<unsigned char>(text[amp + 1])));
  for (const AccelResource& e : keys->entries)
    if ((e.flags & FVIRTKEY) && (e.flags & (FALT | FCONTROL | FSHIFT)) == FALT && e.key == letter) {
      text.erase(amp, 1);
      break;
    }
  return text;
}

// The text of the first key of the accelerator table that runs the command ("Ctrl+K"),
// empty when the table has none.
constexpr const char* kKeyText = "korrin_key_text";
QString KeyText(UINT table, UINT id) {
  if (const AcceleratorResource* acc = platform::FindAccelerators(table))
    for (const AccelResource& e : acc->entries)
      if (e.id == id) return QKeySequence(QtKeyOf(e.key, e.flags)).toString(QKeySequence::NativeText);
  return {};
}


// The main window of a frame: closing asks the frame.
class FrameWindow : public QMainWindow {
 public:
  explicit FrameWindow(CFrameWnd* f) : frame(f) {}
  // The frame's own tool windows (the floating Tools palette) stay above it: whenever the
  // frame comes to the front (a click into it, or the desktop giving it back the focus
  // after a click into a tool window), they come up over it again.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::WindowActivate)
      for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && w->isVisible() && w->windowType() == Qt::Tool)
          w->raise();
    return QMainWindow::event(e);
  }
  // The frame is asked once the close event has returned, if it is still there then.
  void closeEvent(QCloseEvent* e) override {
    // Ignoring the event keeps Qt from closing the window by itself; whether it goes is decided in
    // OnClose. That may destroy this window, which must not happen inside the window's own event
    // handler, hence the zero timer. The timer is bound to the window, and frame is tested again
    // when it fires, because either may be gone by then.
    e->ignore();
    if (frame) QTimer::singleShot(0, this, [this] {
      if (frame) frame->OnClose();
    });
  }
  // Set to null by DestroyWindow and by the frame's destructor, since the widget can outlive the
  // frame.
  CFrameWnd* frame;
};

}  // namespace

// ------------------------------------------------------------------ bars

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BOOL CToolBar::CreateEx(CFrameWnd* parent, UINT id, DWORD side) {
  if (!parent || !parent->m_impl->main) return FALSE;
  m_pFrame = parent;
  auto* bar = new QToolBar(parent->m_impl->main);
  const Qt::ToolBarArea area = (side & CBRS_LEFT)     ? Qt::LeftToolBarArea
                               : (side & CBRS_RIGHT)  ? Qt::RightToolBarArea
                               : (side & CBRS_BOTTOM) ? Qt::BottomToolBarArea
                                                      : Qt::TopToolBarArea;
  parent->m_impl->main->addToolBar(area, bar);
  new WndCore(bar, static_cast<int>(id), "ToolbarWindow32", WS_CHILD | WS_VISIBLE);
  Bind(this, bar);
  parent->m_toolBars.push_back(this);
  return TRUE;
}

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BOOL CDialogBar::Create(CFrameWnd* parent, UINT templateId, DWORD style, UINT id) {
  const DialogTemplate* t = platform::FindDialogTemplate(templateId);
  if (!parent || !parent->m_impl->main || !t || m_hWnd) return FALSE;
  const QString caption = QString::fromUtf8(t->caption ? t->caption : "");
  auto makeInner = [t](QWidget* owner) {
    auto* inner = new QWidget(owner);
    // The template measures in dialog units, so its size and the places of its controls are
    // converted to pixels. The minimum size keeps the layout around it from squeezing the fixed
    // controls.
    inner->setMinimumSize(platform::DluToPixelsX(t->cx), platform::DluToPixelsY(t->cy));
    for (const ControlTemplate& c : t->controls)
      CreateControl(inner, c.id, c.windowClass, c.text, c.style | WS_CHILD, platform::DluToPixelsX(c.x),
                    platform::DluToPixelsY(c.y), platform::DluToPixelsX(c.cx), platform::DluToPixelsY(c.cy));
    return inner;
  };
  if (style & (CBRS_TOP | CBRS_BOTTOM)) {
    // In the rows of the tool bars, so that it docks beside them.
    auto* row = new QToolBar(caption, parent->m_impl->main);
    row->addWidget(makeInner(row));
    parent->m_impl->main->addToolBar((style & CBRS_TOP) ? Qt::TopToolBarArea : Qt::BottomToolBarArea, row);
    new WndCore(row, static_cast<int>(id), "AfxControlBar", WS_CHILD | (style & WS_VISIBLE));
    Bind(this, row);
    if (!(style & WS_VISIBLE)) row->hide();
    return TRUE;
  }
  auto* dock = new QDockWidget(caption, parent->m_impl->main);
  // DockWidgetClosable is left out, so the panel has no close button; the user can move it and
  // float it.
  dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  dock->setWidget(makeInner(dock));
  const Qt::DockWidgetArea area = (style & CBRS_LEFT)     ? Qt::LeftDockWidgetArea
                                  : (style & CBRS_TOP)    ? Qt::TopDockWidgetArea
                                  : (style & CBRS_BOTTOM) ? Qt::BottomDockWidgetArea
                                                          : Qt::RightDockWidgetArea;
  parent->m_impl->main->addDockWidget(area, dock);
  new WndCore(dock, static_cast<int>(id), "AfxControlBar", WS_CHILD | (style & WS_VISIBLE));
  Bind(this, dock);
  if (!(style & WS_VISIBLE)) dock->hide();
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
  const ToolBarResource* r = platform::FindToolBar(resourceId);
  auto* bar = qobject_cast<QToolBar*>(W(m_hWnd));
  if (!r || !bar) return FALSE;
  ClearButtonGrid(bar);
  m_ids.clear();
  for (UINT id : r->buttons) AppendButton(bar, m_pFrame, m_ids, id);
  // m_styles runs parallel to m_ids, with one style for each button or separator, so both must be
  // rebuilt together whenever the ids change.
  m_styles.assign(m_ids.size(), 0);
  for (size_t i = 0; i < m_ids.size(); ++i) m_styles[i] = m_ids[i] == ID_SEPARATOR ? TBBS_SEPARATOR : TBBS_BUTTON;
  // The images of the bitmap of the same id.
  if (r->image.cx > 0 && r->image.cy > 0 && platform::HasBitmap(resourceId)) {
    // The button is larger than its image by a fixed margin: an image of 16 by 15 gives a button
    // of 23 by 21. The sizes are set before the bitmap is loaded.
    SetSizes(CSize(r->image.cx + 7, r->image.cy + 6), r->image);
    return LoadBitmap(resourceId);
  }
  return TRUE;
}

// A count of 0 is allowed, also with null ids, and empties the bar. A negative count, or a null
// list with a positive count, is refused before the present buttons are touched.
BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  auto* bar = qobject_cast<QToolBar*>(W(m_hWnd));
  if (!bar || count < 0 || (count > 0 && !ids)) return FALSE;
  ClearButtonGrid(bar);
  bar->clear();
  m_ids.clear();
  for (int i = 0; i < count; ++i) AppendButton(bar, m_pFrame, m_ids, ids[i]);
  m_styles.assign(m_ids.size(), 0);
  for (size_t i = 0; i < m_ids.size(); ++i) m_styles[i] = m_ids[i] == ID_SEPARATOR ? TBBS_SEPARATOR : TBBS_BUTTON;
  // The actions just made carry their command icons, so a bitmap loaded earlier has to be put on
  // the new buttons again.
  if (m_nBitmap) LoadBitmap(m_nBitmap);
  return TRUE;
}

// Reads the state last put on the action and asks no handler; between two update passes it can lag
// behind the command's real state. An id that is not on the bar counts as disabled.
BOOL CToolBar::IsButtonEnabled(UINT id) const {
  auto* bar = qobject_cast<QToolBar*>(W(m_hWnd));
  if (!bar) return FALSE;
  for (QAction* a : BarActions(bar))
    if (a->data().toUInt() == id && !a->isSeparator()) return a->isEnabled();
  return FALSE;
}

BOOL CStatusBar::Create(CFrameWnd* parent) {
  if (!parent || !parent->m_impl->main) return FALSE;
  QStatusBar* sb = parent->m_impl->main->statusBar();
  new WndCore(sb, 0xE801, "msctls_statusbar32", WS_CHILD | WS_VISIBLE);
  Bind(this, sb);
  parent->m_pStatusBar = this;
  return TRUE;
}

// Makes one label for each id, named "pane0", "pane1" and so on; the other pane methods find their
// label by that name. Pane 0 is the message pane: it takes the free width and starts with the idle
// message, not with the text of ids[0].
BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  auto* sb = qobject_cast<QStatusBar*>(W(m_hWnd));
  if (!sb || count < 0) return FALSE;
  // The panes set before go: the new indicators replace them.
  for (int i = 0; i < static_cast<int>(m_ids.size()); ++i)
    if (auto* old = sb->findChild<QLabel*>(QString("pane%1").arg(i))) {
      // removeWidget takes the label off the bar but does not delete it. It is deleted at once and
      // not later, because the new label gets the same object name and findChild could otherwise
      // still return the old one.
      sb->removeWidget(old);
      delete old;
    }
  m_ids.assign(ids, ids + count);
  for (int i = 0; i < count; ++i) {
    auto* label = new QLabel(sb);
    label->setObjectName(QString("pane%1").arg(i));
    if (i == 0) {
      label->setText(Q(AfxLoadString(AFX_IDS_IDLEMESSAGE).c_str()));
      sb->addWidget(label, 1);
    } else {
      std::string s = AfxLoadString(ids[i]);
      label->setText(Q(s.c_str()));
      // The pane is as wide as its indicator text plus a margin of 8 pixels, so its place does not
      // shift when the text is cleared. GetPaneInfo and SetPaneInfo count with the same 8.
      label->setMinimumWidth(label->fontMetrics().horizontalAdvance(Q(s.c_str())) + 8);
      sb->addPermanentWidget(label);
    }
  }
  return TRUE;
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL) {
  auto* sb = qobject_cast<QStatusBar*>(W(m_hWnd));
  if (!sb) return FALSE;
  auto* label = sb->findChild<QLabel*>(QString("pane%1").arg(index));
  if (!label) return FALSE;
  label->setText(Q(text));
  return TRUE;
}

CString CStatusBar::GetPaneText(int index) const {
  auto* sb = qobject_cast<QStatusBar*>(W(m_hWnd));
  auto* label = sb ? sb->findChild<QLabel*>(QString("pane%1").arg(index)) : nullptr;
  return label ? CString(S(label->text()).c_str()) : CString();
}

// Reports the width without the margin of 8, so that it can be handed back to SetPaneInfo
// unchanged: setting 50 stores a minimum of 58, and this returns 50. A pane that does not exist
// gives id 0 and width 0.
void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  auto* sb = qobject_cast<QStatusBar*>(W(m_hWnd));
  auto* label = sb ? sb->findChild<QLabel*>(QString("pane%1").arg(index)) : nullptr;
  id = index >= 0 && index < static_cast<int>(m_ids.size()) ? m_ids[static_cast<size_t>(index)] : 0;
  style = 0;
  width = label ? std::max(0, label->minimumWidth() - 8) : 0;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT, int width) {
  auto* sb = qobject_cast<QStatusBar*>(W(m_hWnd));
  auto* label = sb ? sb->findChild<QLabel*>(QString("pane%1").arg(index)) : nullptr;
  if (!label) return;
  if (index >= 0 && index < static_cast<int>(m_ids.size())) m_ids[static_cast<size_t>(index)] = id;
  // Pane 0 is skipped because it stretches over the free width. A negative width counts as 0.
  if (index > 0) label->setMinimumWidth(std::max(0, width) + 8);
}

// Measures in the bar's own font, so a caller can work out a pane width for SetPaneInfo. Without a
// window the extent is 0 by 0.
CSize CStatusBar::GetTextExtent(const std::string& text) const {
  QWidget* sb = W(m_hWnd);
  if (!sb) return CSize(0, 0);
  const QFontMetrics metrics(sb->font());
  return CSize(metrics.horizontalAdvance(Q(text.c_str())), metrics.height());
}

// Returns the first pane with this id, or -1 when there is none.
int CStatusBar::CommandToIndex(UINT id) const {
  for (size_t i = 0; i < m_ids.size(); ++i)
    if (m_ids[i] == id) return static_cast<int>(i);
  return -1;
}

// ------------------------------------------------------------------ frames

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

CFrameWnd::CFrameWnd() : m_impl(std::make_unique<Impl>()) {}

// The window may still exist here, with a close request waiting in its timer; clearing its back
// pointer keeps it from calling a deleted frame.
CFrameWnd::~CFrameWnd() {
  platform::ForgetUpdateHandlers(this);
  if (m_impl->main) {
    if (auto* fw = dynamic_cast<FrameWindow*>(m_impl->main)) fw->frame = nullptr;
  }
}

// Makes the window, its title and its menus, then calls OnCreate, and starts the update timer
// last. OnCreate therefore finds the main window and the menu bar ready and can add its bars, and
// the update pass does not run on a half built frame. If OnCreate returns -1 the load fails and no
// timer is started.
BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd*) {
  // Qt needs its application object before the first widget is made.
  platform::EnsureGuiApplication();
  m_nIDResource = resourceId;
  auto* w = new FrameWindow(this);
  m_impl->main = w;
  new WndCore(w, 0, "AfxFrameOrView", style);
  Bind(this, w);
  m_bOwnsWindow = TRUE;
  std::string title = AfxLoadString(resourceId);
  // The resource string can hold several parts divided by '\n'; the first is the window title.
  // When it is empty the application's name is used.
  if (const size_t nl = title.find('\n'); nl != std::string::npos) title.resize(nl);
  if (title.empty()) title = AfxGetAppName();
  m_strTitle = title.c_str();
  w->setWindowTitle(Q(title.c_str()));
  // The first window fits the screen's available area (panels and docks left free).
  QRect area(0, 0, 1000, 700);
  if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  w->setGeometry(area.adjusted(0, 0, 0, 0));
  BuildMenus(resourceId);
  if (OnCreate() == -1) return FALSE;
  m_impl->idle = new QTimer(w);
  // Four times a second the enabled and checked states are brought up to date, so a handler for
  // them runs often and should be quick.
  m_impl->idle->setInterval(250);
  QObject::connect(m_impl->idle, &QTimer::timeout, w, [this] { UpdateAllCommands(); });
  m_impl->idle->start();
  return TRUE;
}

// Replaces the menu bar and the shortcuts by those of a resource. It can be called from a command
// of the very menu it replaces, as when an MDI child with another menu becomes active. A resource
// without a menu leaves the present menus and keys untouched. Items and popups added by
// InsertMenuItem or AppendMenuPopup are not in the resource and are gone after a rebuild.
void CFrameWnd::BuildMenus(UINT resourceId) {
  QMainWindow* w = m_impl->main;
  if (!w) return;
  const MenuResource* menu = platform::FindMenu(resourceId);
  if (!menu) return;
  // Set before the menus are filled, because FillMenu looks up the key texts in the accelerator
  // table of this resource.
  m_impl->menuResource = resourceId;
  QMenuBar* bar = w->menuBar();
  bar->clear();
  // The actions belong to their menus, which are about to be deleted, so they are dropped from the
  // map here; otherwise the update pass would reach deleted actions. An action owned by the window
  // itself would stay.
  for (auto& [id, a] : m_impl->actions)
    if (a && a->parent() != w) a = nullptr;
  std::erase_if(m_impl->actions, [](const auto& kv) { return kv.second == nullptr; });
  // The menus shown before go, once the running event has returned when a command of
  // one of them is what changes the menu bar (a menu's sub-menus go with it).
  std::vector<QMenu*> shown;
  // Sub-menus are left out of the list: their parent is another menu, which deletes them with
  // itself. Listing them as well would delete them twice.
  for (QMenu* m : m_impl->menus)
    if (m->parentWidget() == bar) shown.push_back(m);
  m_impl->menus.clear();
  for (QMenu* m : shown) DeleteAfterEvent(m);
  const AcceleratorResource* keys = platform::FindAccelerators(resourceId);
  for (const auto& pop : menu->popups) {
    QMenu* m = bar->addMenu(Q(MenuTitle(pop.text, keys).c_str()));
    m_impl->menus.push_back(m);
    FillMenu(m, pop.items, true);
  }
  // Accelerators of the same id.
  // Likewise the old accelerators (one of them may be running), switched off now.
  for (QShortcut* s : m_impl->shortcuts) {
    // Deletion waits for the running event, so the old shortcut is disabled first; two live
    // shortcuts with the same key would be ambiguous to Qt, and neither would fire its command.
    s->setEnabled(false);
    DeleteAfterEvent(s);
  }
  m_impl->shortcuts.clear();
  if (const AcceleratorResource* acc = platform::FindAccelerators(resourceId)) {
    for (const AccelResource& e : acc->entries) {
      auto* s = new QShortcut(QKeySequence(QtKeyOf(e.key, e.flags)), w);
      s->setContext(Qt::WindowShortcut);
      // Copied for the lambda, which runs long after e has gone out of scope.
      const UINT key = e.key, flags = e.flags;
      QObject::connect(s, &QShortcut::activated, w, [this, key, flags] { TranslateAccelerator(key, flags); });
      // Shortcuts made while the accelerator table is switched off start disabled, so a change of
      // menu does not switch the keys on again.
      s->setEnabled(m_impl->accelerators);
      m_impl->shortcuts.push_back(s);
    }
  }
}

// One menu's items and its update pass; a menu of the bar first tells the frame that
// the menu bar is in use (WM_INITMENU).
void CFrameWnd::FillMenu(QMenu* m, const std::vector<MenuItemResource>& items, bool top) {
  if (top) QObject::connect(m, &QMenu::aboutToShow, m, [this] { OnInitMenu(); });
  const UINT resourceId = m_impl->menuResource;
  for (const auto& it : items) {
    if (!it.items.empty()) {
      QMenu* sub = m->addMenu(Q(it.text.c_str()));
      m_impl->menus.push_back(sub);
      FillMenu(sub, it.items, false);
      continue;
    }
    if (it.id == 0) {
      m->addSeparator();
      continue;
    }
    // The key text shown right of the item: the command's key of the accelerator table
    // (the table fires the command; the item only names the key), else the one the
    // menu's own text gives.
    const QString text = Q(it.text.c_str());
    // Example: for "&Open\tCtrl+O" the table's key is shown if it has one for the command; if not,
    // "Ctrl+O" from the text is. The part after the tab is replaced, so two keys are not shown
    // side by side.
    QString key = KeyText(resourceId, it.id);
    if (key.isEmpty()) key = text.section('\t', 1);
    QAction* a = m->addAction(key.isEmpty() ? text.section('\t', 0, 0) : text.section('\t', 0, 0) + '\t' + key);
    a->setProperty(kKeyText, key);
    a->setData(static_cast<uint>(it.id));
    const UINT id = it.id;
    QObject::connect(a, &QAction::triggered, m, [this, id] { ExecuteCommand(id); });
    // The map holds one action per id. When a command stands in several menus the last one filled
    // is kept, and the timer's update pass reaches that one; the others are brought up to date
    // when their menu opens.
    m_impl->actions[id] = a;
  }
  // Brings the menu up to date just before it is shown. The recent files are handled first, and
  // the action list is taken after that, so the loop sees the menu as that call leaves it.
  QObject::connect(m, &QMenu::aboutToShow, m, [this, m] {
    ShowRecentFiles(m, [this](UINT id) { ExecuteCommand(id); });
    for (QAction* a : m->actions()) {
      if (a->isSeparator() || a->menu()) continue;
      const CCmdUI ui = QueryCommand(a->data().toUInt());
      a->setEnabled(ui.m_bEnabled);
      // setChecked has no effect on an action that is not checkable, so the action becomes
      // checkable with its first check mark. It stays so afterwards, which lets the next line take
      // the mark away again.
      a->setCheckable(ui.m_nCheck != 0 || a->isCheckable());
      a->setChecked(ui.m_nCheck != 0);
      if (ui.m_bTextSet) {
        QString text = Q(ui.m_strText.c_str());
        // A handler that sets a new caption usually gives no key. The remembered key text is added
        // again unless the caption brings its own after a tab.
        if (const QString key = a->property(kKeyText).toString(); !key.isEmpty() && !text.contains('\t'))
          text += '\t' + key;
        a->setText(text);
      }
    }
  });
}

namespace {
// Null for a negative index, for one past the end, and for an entry of the bar that opens no menu.
// The menu methods below rely on it for their range checks.
QMenu* BarMenu(QMainWindow* w, int index) {
  if (!w || index < 0) return nullptr;
  const QList<QAction*> acts = w->menuBar()->actions();
  return index < acts.size() ? acts[index]->menu() : nullptr;
}
}  // namespace

int CFrameWnd::GetMenuBarCount() const { return m_impl->main ? static_cast<int>(m_impl->main->menuBar()->actions().size()) : 0; }

std::string CFrameWnd::GetMenuBarText(int index) const {
  QMenu* m = BarMenu(m_impl->main, index);
  return m ? S(m->title()) : std::string();
}

// -1 means that there is no such popup, which sets it apart from an empty popup with 0 items.
// Separators are counted, so the positions match those of GetMenuItemText and InsertMenuItem.
int CFrameWnd::GetMenuItemCount(int popup) const {
  QMenu* m = BarMenu(m_impl->main, popup);
  return m ? static_cast<int>(m->actions().size()) : -1;
}

std::string CFrameWnd::GetMenuItemText(int popup, int position) const {
  QMenu* m = BarMenu(m_impl->main, popup);
  if (!m || position < 0 || position >= m->actions().size()) return {};
  QAction* a = m->actions()[position];
  return a->isSeparator() ? std::string() : S(a->text().section('\t', 0, 0));
}

// The new item goes before the one at position; a position outside the menu appends it, since Qt
// takes a null "before" as the end. An id of 0 or an empty text inserts a separator. The action
// belongs to the menu and goes with it.
BOOL CFrameWnd::InsertMenuItem(int popup, int position, UINT id, const char* text) {
  QMenu* m = BarMenu(m_impl->main, popup);
  if (!m) return FALSE;
  const QList<QAction*> acts = m->actions();
  QAction* before = position >= 0 && position < acts.size() ? acts[position] : nullptr;
  if (id == 0 || !text || !*text) {
    m->insertSeparator(before);
    return TRUE;
  }
  const QString key = KeyText(m_impl->menuResource, id);
  const QString label = Q(text).section('\t', 0, 0);
  auto* a = new QAction(key.isEmpty() ? label : label + '\t' + key, m);
  a->setProperty(kKeyText, key);
  a->setData(static_cast<uint>(id));
  QObject::connect(a, &QAction::triggered, m, [this, id] { ExecuteCommand(id); });
  m->insertAction(before, a);
  m_impl->actions[id] = a;
  return TRUE;
}

BOOL CFrameWnd::AppendMenuPopup(const char* text, const std::vector<MenuItemResource>& items) {
  if (!m_impl->main || !text) return FALSE;
  QMenu* m = m_impl->main->menuBar()->addMenu(Q(text));
  m_impl->menus.push_back(m);
  FillMenu(m, items, true);
  return TRUE;
}

// Closing the main window ends the program: the modified documents are offered for saving first,
// and a refusal there stops everything before a document or window is touched. The documents are
// then closed while the frame still exists. Another frame simply destroys its window.
void CFrameWnd::OnClose() {
  if (this == AfxGetMainWnd()) {
    if (!platform::SaveAllModified()) return;
    platform::CloseAllDocuments(FALSE);
    DestroyWindow();
    if (QApplication::instance()) QApplication::quit();
    return;
  }
  DestroyWindow();
}

// The timer is stopped and the pointers to widgets are dropped before the base class destroys the
// window, because the actions, menus and shortcuts are deleted with it. The application's main
// window pointer is cleared too, so later calls do not reach this frame through it.
BOOL CFrameWnd::DestroyWindow() {
  if (m_impl->idle) m_impl->idle->stop();
  if (auto* fw = dynamic_cast<FrameWindow*>(m_impl->main)) fw->frame = nullptr;
  m_impl->main = nullptr;
  m_impl->actions.clear();
  m_impl->shortcuts.clear();
  m_impl->menus.clear();
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  return CWnd::DestroyWindow();
}

// The route of a command is active view, frame, application; the first that handles it ends the
// search. The call with CCmdTarget:: looks in the frame's own command table and does not come back
// here. The application is asked by the main frame alone, so an MDI child leaves it to its MDI
// frame, whose own handlers come first.
BOOL CFrameWnd::OnCmdMsg(UINT id, UINT code) {
  if (CView* v = GetActiveView(); v && v->OnCmdMsg(id, code)) return TRUE;
  if (CCmdTarget::OnCmdMsg(id, code)) return TRUE;
  if (this == AfxGetMainWnd() && AfxGetApp() && AfxGetApp()->OnCmdMsg(id, code)) return TRUE;
  return FALSE;
}

// Follows the command route, with the view's document and the document's template asked between
// view and frame. It should name the same targets in the same order as the dispatch, or an item
// could be enabled by a target other than the one that runs it.
BOOL CFrameWnd::OnUpdateCmd(CCmdUI* ui) {
  if (CView* v = GetActiveView()) {
    if (UpdateOn(v, ui)) return TRUE;
    if (CDocument* d = v->GetDocument()) {
      if (UpdateOn(d, ui)) return TRUE;
      if (UpdateOn(d->GetDocTemplate(), ui)) return TRUE;
    }
  }
  if (UpdateOn(this, ui)) return TRUE;
  if (this == AfxGetMainWnd() && UpdateOn(AfxGetApp(), ui)) return TRUE;
  return FALSE;
}

// Works out the state of a command afresh and without running it. Menus, tool bars and
// ExecuteCommand all go through here, so they agree on what is enabled.
CCmdUI CFrameWnd::QueryCommand(UINT id) {
  CCmdUI ui;
  ui.m_nID = id;
  const BOOL found = OnUpdateCmd(&ui);
  // A command nobody handles is disabled.
  if (!found) ui.m_bEnabled = FALSE;
  return ui;
}

// The state is asked again at the moment of execution, since the one shown may be up to a timer
// interval old. FALSE means that the command is disabled or that nobody handled it.
BOOL CFrameWnd::ExecuteCommand(UINT id) {
  const CCmdUI ui = QueryCommand(id);
  if (!ui.m_bEnabled) return FALSE;
  return OnCmdMsg(id, 0);
}

// The shortcuts are kept but disabled, so that LoadAccelTable can switch them on again. The flag
// also stops direct calls of TranslateAccelerator and holds for shortcuts that BuildMenus makes
// later.
void CFrameWnd::DestroyAcceleratorTable() {
  m_impl->accelerators = false;
  for (QShortcut* s : m_impl->shortcuts) s->setEnabled(false);
}

BOOL CFrameWnd::LoadAccelTable(UINT resourceId) {
  if (!platform::FindAccelerators(resourceId)) return FALSE;
  m_impl->accelerators = true;
  for (QShortcut* s : m_impl->shortcuts) s->setEnabled(true);
  return TRUE;
}

BOOL CFrameWnd::HasAcceleratorTable() const { return m_impl->accelerators ? TRUE : FALSE; }

// Looks the key up in the table of the menu now shown, or of the frame's own resource when no menu
// was built. Shift, Ctrl and Alt must match exactly. In an MDI frame the active child is offered
// the command first. A matching key counts as used even when its command is disabled, so the
// result tells nothing about whether the command ran.
BOOL CFrameWnd::TranslateAccelerator(UINT key, UINT flags) {
  if (!m_impl->accelerators) return FALSE;
  CFrameWnd* owner = this;
  const AcceleratorResource* acc = platform::FindAccelerators(m_impl->menuResource ? m_impl->menuResource : m_nIDResource);
  if (!acc) return FALSE;
  for (const AccelResource& e : acc->entries) {
    const UINT mods = FSHIFT | FCONTROL | FALT;
    if (e.key == key && (e.flags & mods) == (flags & mods)) {
      if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(owner))
        if (CMDIChildWnd* child = mdi->MDIGetActive(); child && child->OnAcceleratorCommand(e.id)) return TRUE;
      owner->ExecuteCommand(e.id);
      return TRUE;
    }
  }
  return FALSE;
}

// Run by the timer. It sets the enabled state of menu actions so that they are right even while no
// menu is open; their check marks and captions wait for aboutToShow. Tool bar buttons get their
// check mark here as well, because they have no such moment.
void CFrameWnd::UpdateAllCommands() {
  for (auto& [id, a] : m_impl->actions)
    if (a) a->setEnabled(QueryCommand(id).m_bEnabled);
  if (m_pStatusBar)
    for (int i = 1; i < m_pStatusBar->GetCount(); ++i) {
      CCmdUI ui;
      ui.m_nID = m_pStatusBar->m_ids[static_cast<size_t>(i)];
      if (OnUpdateCmd(&ui) && ui.m_bTextSet) m_pStatusBar->SetPaneText(i, ui.m_strText.c_str());
    }
  for (CToolBar* tb : m_toolBars) {
    auto* bar = qobject_cast<QToolBar*>(W(tb->m_hWnd));
    if (!bar) continue;
    for (QAction* a : BarActions(bar)) {
      if (a->isSeparator()) continue;
      const CCmdUI ui = QueryCommand(a->data().toUInt());
      a->setEnabled(ui.m_bEnabled);
      a->setCheckable(ui.m_nCheck != 0 || a->isCheckable());
      a->setChecked(ui.m_nCheck != 0);
    }
  }
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* v = GetActiveView();
  return v ? v->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetParentFrame() const {
  if (auto* c = dynamic_cast<const CMDIChildWnd*>(this)) return c->m_pMDIFrame;
  return nullptr;
}

void CFrameWnd::ActivateFrame(int cmdShow) {
  if (QWidget* w = W(m_hWnd)) {
    if (cmdShow == SW_HIDE) w->hide();
    else if (cmdShow == SW_SHOWMAXIMIZED) w->showMaximized();
    else w->show();
  }
}

// The view fills itself before the frame is shown, so the first painting already has its contents.
void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
  (void)doc;
  if (CView* v = GetActiveView()) v->OnInitialUpdate();
  OnUpdateFrameTitle(TRUE);
  if (makeVisible) ActivateFrame();
}

// An MDI child shows the title of its document. Another frame, or a child without a document,
// shows the frame's own title. Both pass through TitleHook.
void CFrameWnd::OnUpdateFrameTitle(BOOL) {
  QWidget* w = W(m_hWnd);
  if (!w) return;
  CDocument* d = GetActiveDocument();
  if (d && dynamic_cast<CMDIChildWnd*>(this)) w->setWindowTitle(Q(TitleHook(d->GetTitle())));
  else w->setWindowTitle(Q(TitleHook(m_strTitle)));
}

void CFrameWnd::SetWindowText(const char* text) {
  QWidget* w = W(m_hWnd);
  if (!w) return;
  w->setWindowTitle(Q(TitleHook(text)));
}

void CFrameWnd::GetWindowText(CString& text) const {
  QWidget* w = W(m_hWnd);
  text = w ? S(w->windowTitle()).c_str() : "";
}

// Does nothing when the menu is already shown or the resource has no menu, which spares a rebuild
// and keeps inserted items.
void CFrameWnd::SetMenuResource(UINT resourceId) {
  if (resourceId != m_impl->menuResource && platform::FindMenu(resourceId)) BuildMenus(resourceId);
}

UINT CFrameWnd::GetMenuResource() const { return m_impl->menuResource; }

void CFrameWnd::SetMessageText(const char* text) {
  if (m_pStatusBar) m_pStatusBar->SetPaneText(0, text);
}

// Returns the caption without its key but with the '&' of the mnemonic. It is empty for an id that
// has no item in the menus.
std::string CFrameWnd::MenuText(UINT id) const {
  auto it = m_impl->actions.find(id);
  return it != m_impl->actions.end() && it->second ? S(it->second->text().section('\t', 0, 0)) : std::string();
}

std::string CFrameWnd::MenuKeyText(UINT id) const {
  auto it = m_impl->actions.find(id);
  return it != m_impl->actions.end() && it->second ? S(it->second->text().section('\t', 1)) : std::string();
}

// Sends the signal that opening the menu would send, so its update pass runs and the answer is
// current although nothing appears on the screen. For a menu of the bar this also calls
// OnInitMenu.
BOOL CFrameWnd::IsMenuItemEnabled(UINT id) {
  auto it = m_impl->actions.find(id);
  if (it == m_impl->actions.end() || !it->second) return FALSE;
  for (QMenu* m : m_impl->menus)
    if (m->actions().contains(it->second)) emit m->aboutToShow();
  return it->second->isEnabled();
}

BOOL CFrameWnd::SaveScreenshot(const char* path) const {
  QWidget* w = W(m_hWnd);
  if (!w || !path) return FALSE;
  // Waiting events are handled first, so that pending layout and state changes are in the picture.
  QApplication::processEvents();
  return w->grab().save(Q(path), "PNG") ? TRUE : FALSE;
}

// --- docking

namespace {
// Takes exactly one side. A combination such as CBRS_TOP | CBRS_LEFT matches no case and gives
// NoToolBarArea, which DockControlBar refuses.
Qt::ToolBarArea AreaOfSide(DWORD side) {
  switch (side) {
    case CBRS_TOP: return Qt::TopToolBarArea;
    case CBRS_BOTTOM: return Qt::BottomToolBarArea;
    case CBRS_LEFT: return Qt::LeftToolBarArea;
    case CBRS_RIGHT: return Qt::RightToolBarArea;
    default: return Qt::NoToolBarArea;
  }
}
}  // namespace

// Handles the waiting events and then has the layout computed at once, so that the geometry of the
// bars can be read right after the call. Handlers can run inside it, so callers should have their
// own state in order first.
void CFrameWnd::RecalcLayout() {
  QMainWindow* main = m_impl ? m_impl->main : nullptr;
  if (!main) return;
  QApplication::processEvents();
  if (QLayout* l = main->layout()) {
    l->invalidate();
    l->activate();
  }
}

// Returns 0 for a bar that floats, has no window or does not sit in this frame. Tool bars and dock
// panels keep their area in different places of QMainWindow, hence the two branches.
DWORD CFrameWnd::GetBarDockSide(const CControlBar* bar) const {
  QMainWindow* main = m_impl ? m_impl->main : nullptr;
  if (!main || !bar || !bar->m_hWnd) return 0;
  QWidget* w = W(bar->m_hWnd);
  if (auto* tb = qobject_cast<QToolBar*>(w)) {
    if (tb->isWindow() || tb->parentWidget() != main) return 0;
    switch (main->toolBarArea(tb)) {
      case Qt::TopToolBarArea: return CBRS_TOP;
      case Qt::BottomToolBarArea: return CBRS_BOTTOM;
      case Qt::LeftToolBarArea: return CBRS_LEFT;
      case Qt::RightToolBarArea: return CBRS_RIGHT;
      default: return 0;
    }
  }
  if (auto* dock = qobject_cast<QDockWidget*>(w)) {
    if (dock->isFloating()) return 0;
    switch (main->dockWidgetArea(dock)) {
      case Qt::TopDockWidgetArea: return CBRS_TOP;
      case Qt::BottomDockWidgetArea: return CBRS_BOTTOM;
      case Qt::LeftDockWidgetArea: return CBRS_LEFT;
      case Qt::RightDockWidgetArea: return CBRS_RIGHT;
      default: return 0;
    }
  }
  return 0;
}

BOOL CFrameWnd::IsBarFloating(const CControlBar* bar) const {
  if (!bar || !bar->m_hWnd) return FALSE;
  QWidget* w = W(bar->m_hWnd);
  if (auto* dock = qobject_cast<QDockWidget*>(w)) return dock->isFloating() ? TRUE : FALSE;
  return w->isWindow() ? TRUE : FALSE;
}

// Docks a tool bar at one side. Without a rectangle the bar goes to the end of that side; with
// one, its upper left corner in screen coordinates picks the row and the place in it. A corner
// that hits no row also puts the bar at the end. Dock panels are not handled and give FALSE.
BOOL CFrameWnd::DockControlBar(CControlBar* bar, DWORD side, const RECT* rect) {
  QMainWindow* main = m_impl ? m_impl->main : nullptr;
  const Qt::ToolBarArea area = AreaOfSide(side);
  if (!main || !bar || !bar->m_hWnd || area == Qt::NoToolBarArea) return FALSE;
  auto* tb = qobject_cast<QToolBar*>(W(bar->m_hWnd));
  if (!tb) return FALSE;
  // Remembered because taking the bar off the window and giving it a new parent both hide it. For
  // a docked bar isHidden is asked, since isVisible is also false while the frame itself is not
  // shown yet.
  const bool visible = tb->isWindow() ? tb->isVisible() : !tb->isHidden();
  main->removeToolBar(tb);
  if (tb->parentWidget() != main || tb->isWindow()) tb->setParent(main, Qt::Widget);
  const bool across = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
  QToolBar* before = nullptr;
  bool needsJoin = false;
  if (rect) {
    const QPoint p = main->mapFromGlobal(QPoint(rect->left, rect->top));
    // The other bars of the side, in rows.
    std::vector<QToolBar*> bars;
    // The moved bar is left out, and so are floating bars, whose positions are screen coordinates
    // and would not compare.
    for (QToolBar* o : main->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
      if (o != tb && !o->isWindow() && main->toolBarArea(o) == area) bars.push_back(o);
    auto along = [across](const QToolBar* o) { return across ? o->geometry().x() : o->geometry().y(); };
    auto line = [across](const QToolBar* o) { return across ? o->geometry().y() : o->geometry().x(); };
    auto thick = [across](const QToolBar* o) { return across ? o->geometry().height() : o->geometry().width(); };
    // pl is the point's place across the rows and pa its place along them: y and x for the top and
    // bottom, x and y for the left and right. The rest of the search can then ignore the side.
    const int pl = across ? p.y() : p.x(), pa = across ? p.x() : p.y();
    // Sorted by row and then by place in the row, so that the search below meets the first bar to
    // the right of the point before it meets the next row.
    std::sort(bars.begin(), bars.end(), [&](const QToolBar* a, const QToolBar* b) {
      return line(a) != line(b) ? line(a) < line(b) : along(a) < along(b);
    });
    const QToolBar* rowBar = nullptr;
    for (QToolBar* o : bars)
      if (pl >= line(o) && pl < line(o) + std::max(1, thick(o))) rowBar = o;
    if (rowBar) {
      const int row = line(rowBar);
      // Example with bars at x 0 and 200 in the row at y 0, and another row at y 30: a point at x
      // 100 puts the bar before the one at 200. At x 300 no bar of the row lies further on, so the
      // first bar of the row at 30 is taken and needsJoin is set. If there is no next row, before
      // stays null and the bar is appended.
      for (QToolBar* o : bars) {
        if (line(o) == row && along(o) > pa) {
          before = o;
          break;
        }
        if (line(o) > row) {  // the row ends: join the first bar of the next row, then break after
          before = o;
          needsJoin = true;
          break;
        }
      }
    }
  }
  if (before) {
    main->insertToolBar(before, tb);
    if (needsJoin) {
      // The bar went to the head of the next row: that row starts after it instead.
      main->removeToolBarBreak(tb);
      main->insertToolBarBreak(before);
    }
  } else {
    main->addToolBar(area, tb);
  }
  tb->setVisible(visible);
  RecalcLayout();
  return TRUE;
}

void CFrameWnd::InsertBarBreak(CControlBar* bar) {
  QMainWindow* main = m_impl ? m_impl->main : nullptr;
  auto* tb = bar && bar->m_hWnd ? qobject_cast<QToolBar*>(W(bar->m_hWnd)) : nullptr;
  if (!main || !tb || tb->isWindow()) return;
  main->insertToolBarBreak(tb);
  RecalcLayout();
}

// Dock panels float by themselves; a tool bar is taken out of the main window and made a tool
// window owned by it. The point is the wanted upper left corner on the screen.
BOOL CFrameWnd::FloatControlBar(CControlBar* bar, POINT screenPoint) {
  QMainWindow* main = m_impl ? m_impl->main : nullptr;
  if (!main || !bar || !bar->m_hWnd) return FALSE;
  QWidget* w = W(bar->m_hWnd);
  if (auto* dock = qobject_cast<QDockWidget*>(w)) {
    dock->setFloating(true);
    dock->move(screenPoint.x, screenPoint.y);
    return TRUE;
  }
  auto* tb = qobject_cast<QToolBar*>(w);
  if (!tb) return FALSE;
  // Saved before the bar is removed, since setParent hides it; a bar the user had switched off
  // must stay off.
  const bool visible = tb->isWindow() ? tb->isVisible() : !tb->isHidden();
  main->removeToolBar(tb);
  // A small tool window of the frame that stays above it.
  tb->setParent(main, Qt::Tool);
  tb->setOrientation(Qt::Vertical);
  tb->adjustSize();
  // The bar stays on the screen: a point too near an edge moves it inwards.
  QPoint at(screenPoint.x, screenPoint.y);
  // A point that lies on no screen falls back to the primary one.
  if (QScreen* screen = QGuiApplication::screenAt(at) ? QGuiApplication::screenAt(at) : QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // QRect::right is the last pixel inside, hence the + 1: on an area 1920 wide from 0, a bar of
    // 100 can start at 1820 at most. The max covers a bar wider than the screen, for which the
    // upper bound would fall below the lower one and std::clamp would be undefined.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - tb->width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - tb->height())));
  }
  tb->move(at);
  if (visible) tb->show();
  return TRUE;
}

namespace {
// The window's own contents take the keyboard (its view or client), so that keys work
// without a click into it first; a window activated by the user keeps a focus it already
// holds (keep), one the program activates gives it to its contents.
void FocusContents(QMdiSubWindow* sw, bool keep) {
  if (!sw) return;
  QWidget* focus = QApplication::focusWidget();
  if (keep && focus && sw->isAncestorOf(focus)) return;
  if (QWidget* w = sw->widget(); w && w->focusPolicy() != Qt::NoFocus) w->setFocus(Qt::ActiveWindowFocusReason);
  else sw->setFocus();
}

// A window opening for the first time is moved in from an edge of the MDI area it would
// cross: it lies wholly inside where it fits, else at the area's left or top edge (its
// size is its own).
void PlaceInside(QMdiArea* mdi, QMdiSubWindow* sw) {
  if (!mdi || !sw || sw->property("korrinPlaced").toBool()) return;
  sw->setProperty("korrinPlaced", true);
  const QSize area = mdi->viewport()->size();
  if (area.width() <= 0 || area.height() <= 0) return;
  QRect g = sw->geometry();
  // Example in an area 800 wide: a window of 600 at 300 moves to 200, and one of 900 gets -100
  // from the min, which the max turns into 0. The outer max has to come last so that the title
  // bar's start stays in reach.
  g.moveLeft(std::max(0, std::min(g.left(), area.width() - g.width())));
  g.moveTop(std::max(0, std::min(g.top(), area.height() - g.height())));
  if (g.topLeft() != sw->geometry().topLeft()) sw->move(g.topLeft());
}
}  // namespace

// --- MDI frame

BOOL CMDIFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent) {
  if (!CFrameWnd::LoadFrame(resourceId, style, parent)) return FALSE;
  auto* mdi = new QMdiArea(m_impl->main);
  m_impl->mdi = mdi;
  m_impl->main->setCentralWidget(mdi);
  // Runs when another child becomes active, and with null when none is. The menu bar follows the
  // child's resource if that has a menu, else it goes back to the frame's own, and it is rebuilt
  // only when the resource really changes. Then the view is told, and the keyboard goes to the
  // child's contents unless a control in it already has it.
  QObject::connect(mdi, &QMdiArea::subWindowActivated, m_impl->main, [this](QMdiSubWindow* sw) {
    auto* cw = dynamic_cast<ChildWindow*>(sw);
    CMDIChildWnd* child = cw ? cw->frame : nullptr;
    const UINT res = child && platform::FindMenu(child->m_nIDResource) ? child->m_nIDResource : m_nIDResource;
    if (res != m_impl->menuResource) BuildMenus(res);
    if (child && child->GetActiveView()) child->GetActiveView()->OnActivateView(TRUE, child->GetActiveView(), nullptr);
    if (sw && child) FocusContents(sw, true);
  });
  return TRUE;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
  if (!m_impl->mdi) return nullptr;
  QMdiSubWindow* sw = m_impl->mdi->activeSubWindow();
  // Qt reports no active child while the program itself is not in front. The last window in
  // activation order is the one most recently used, so commands still find their target then.
  if (!sw) {
    const auto list = m_impl->mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    if (!list.isEmpty()) sw = list.back();
  }
  auto* cw = dynamic_cast<ChildWindow*>(sw);
  return cw ? cw->frame : nullptr;
}

// Windows whose frame has already let go of them are left out, so the pointers returned are live
// frames.
std::vector<CMDIChildWnd*> CMDIFrameWnd::MDIChildren() const {
  std::vector<CMDIChildWnd*> out;
  if (!m_impl->mdi) return out;
  for (QMdiSubWindow* sw : m_impl->mdi->subWindowList())
    if (auto* cw = dynamic_cast<ChildWindow*>(sw); cw && cw->frame) out.push_back(cw->frame);
  return out;
}

// The rectangle starts at 0,0 and has the size of the area's visible part. It is empty as long as
// there is no MDI area.
void CMDIFrameWnd::GetMDIClientRect(LPRECT rect) const {
  if (!rect) return;
  *rect = RECT{0, 0, 0, 0};
  if (m_impl->mdi) *rect = RECT{0, 0, m_impl->mdi->viewport()->width(), m_impl->mdi->viewport()->height()};
}

void CMDIFrameWnd::MDIActivate(CWnd* child) {
  if (auto* c = dynamic_cast<CMDIChildWnd*>(child)) c->MDIActivate();
}
void CMDIFrameWnd::MDICascade() {
  if (m_impl->mdi) m_impl->mdi->cascadeSubWindows();
}
void CMDIFrameWnd::MDITile() {
  if (m_impl->mdi) m_impl->mdi->tileSubWindows();
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* c = MDIGetActive();
  return c ? static_cast<CFrameWnd*>(c) : this;
}
CView* CMDIFrameWnd::GetActiveView() const {
  CMDIChildWnd* c = MDIGetActive();
  return c ? c->GetActiveView() : nullptr;
}
CDocument* CMDIFrameWnd::GetActiveDocument() {
  CView* v = GetActiveView();
  return v ? v->GetDocument() : nullptr;
}

// The active child comes first and covers its view, then the frame's own table, then the
// application.
BOOL CMDIFrameWnd::OnCmdMsg(UINT id, UINT code) {
  if (CMDIChildWnd* c = MDIGetActive(); c && c->OnCmdMsg(id, code)) return TRUE;
  if (CCmdTarget::OnCmdMsg(id, code)) return TRUE;
  if (AfxGetApp() && AfxGetApp()->OnCmdMsg(id, code)) return TRUE;
  return FALSE;
}

BOOL CMDIFrameWnd::OnUpdateCmd(CCmdUI* ui) {
  if (CMDIChildWnd* c = MDIGetActive(); c && c->OnUpdateCmd(ui)) return TRUE;
  if (UpdateOn(this, ui)) return TRUE;
  return UpdateOn(AfxGetApp(), ui);
}

void CMDIFrameWnd::OnClose() { CFrameWnd::OnClose(); }

// --- MDI child

CMDIChildWnd::~CMDIChildWnd() = default;

// The parent has to be an MDI frame that is already loaded; without a parent the main window is
// taken. PreCreateWindow gets the default of 600 by 450 and may change it before the window is
// sized.
BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent) {
  m_nIDResource = resourceId;
  m_pMDIFrame = dynamic_cast<CMDIFrameWnd*>(parent ? parent : AfxGetMainWnd());
  if (!m_pMDIFrame || !m_pMDIFrame->m_impl->mdi) return FALSE;
  auto* sw = new ChildWindow(this);
  m_impl->child = sw;
  new WndCore(sw, 0, "AfxMDIChild", style);
  Bind(this, sw);
  m_bOwnsWindow = TRUE;
  m_pMDIFrame->m_impl->mdi->addSubWindow(sw);
  CSize size(600, 450);
  PreCreateWindow(size);
  m_initialSize = size;
  sw->resize(size.cx, size.cy);
  return OnCreate() == -1 ? FALSE : TRUE;
}

// Makes the view from its runtime class. An object that turns out not to be a view, or a view that
// cannot create its window, is deleted here, so nothing is left behind on failure. On success the
// view's widget fills the child window and the view becomes the active one.
BOOL CMDIChildWnd::CreateView(const CRuntimeClass* viewClass, CDocument* doc) {
  CObject* o = viewClass ? viewClass->CreateObject() : nullptr;
  auto* view = dynamic_cast<CView*>(o);
  if (!view) {
    delete o;
    return FALSE;
  }
  if (!view->Create(this, doc)) {
    delete view;
    return FALSE;
  }
  m_impl->child->setWidget(W(view->m_hWnd));
  SetActiveView(view);
  return TRUE;
}

CWnd* CMDIChildWnd::CreateView(CCreateContext* context, UINT id) {
  if (!context || !context->m_pNewViewClass) return nullptr;
  if (!CreateView(context->m_pNewViewClass, context->m_pCurrentDoc)) return nullptr;
  if (Core(m_pActiveView->m_hWnd)) Core(m_pActiveView->m_hWnd)->id = static_cast<int>(id);
  return m_pActiveView;
}

void CMDIChildWnd::SetClientWindow(CWnd* client) {
  if (!m_impl->child || !client || !client->m_hWnd) return;
  QWidget* w = W(client->m_hWnd);
  // The client must accept the focus, or FocusContents would give the keyboard to the child
  // window's frame instead.
  w->setFocusPolicy(Qt::StrongFocus);
  m_impl->child->setWidget(w);
  w->show();
}

void CMDIChildWnd::MDIActivate() {
  if (m_impl->child && m_pMDIFrame && m_pMDIFrame->m_impl->mdi) {
    m_pMDIFrame->m_impl->mdi->setActiveSubWindow(m_impl->child);
    // The activation signal keeps a focus already inside the window; this second call sets it to
    // the contents, since here the program asked for the activation.
    FocusContents(m_impl->child, false);
  }
}

void CMDIChildWnd::MDIDestroy() { DestroyWindow(); }

void CMDIChildWnd::ActivateFrame(int cmdShow) {
  if (!m_impl->child) return;
  if (cmdShow == SW_HIDE) {
    m_impl->child->hide();
    return;
  }
  m_impl->child->show();
  if (m_pMDIFrame) PlaceInside(m_pMDIFrame->m_impl->mdi, m_impl->child);
  MDIActivate();
}

// The document can refuse. When this is its last view the whole document is closed, which takes
// the frame with it, so nothing of this object may be used after that call. With further views
// open just this window goes.
void CMDIChildWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  if (doc && !doc->CanCloseFrame(this)) return;
  if (doc && doc->Views().size() <= 1) {
    doc->OnCloseDocument();  // destroys this frame
    return;
  }
  DestroyWindow();
}

// Deletes the frame itself, so it has to have been made with new, and a caller must not touch it
// after TRUE. FALSE means that the window was already gone.
BOOL CMDIChildWnd::DestroyWindow() {
  ChildWindow* sw = m_impl->child;
  if (!sw) return FALSE;
  // Both links are cut before the view is deleted. Its document may close along with it and come
  // back to this frame; the second call then finds no child and returns at once. The activation
  // handler also sees a window without a frame and leaves it alone.
  sw->frame = nullptr;
  m_impl->child = nullptr;
  CView* view = m_pActiveView;
  m_pActiveView = nullptr;
  if (view) {
    // The widget can still get events while the view is being destroyed and must not pass them on
    // to it.
    if (auto* area = dynamic_cast<ViewArea*>(W(view->m_hWnd))) area->view = nullptr;
    delete view;  // leaves its document (which may close with it)
  }
  if (m_pMDIFrame && m_pMDIFrame->m_impl->mdi) m_pMDIFrame->m_impl->mdi->removeSubWindow(sw);
  // The window goes later (deleteLater); it must not point back at this frame, which
  // goes now.
  if (WndCore* c = Core(m_hWnd); c && c->bound == this) c->bound = nullptr;
  if (WndCore* c = Core(sw); c && c->bound == this) c->bound = nullptr;
  m_hWnd = nullptr;
  m_bOwnsWindow = FALSE;
  // Once removed from the MDI area the window has no parent and would stand on the desktop by
  // itself, so it is hidden until the event loop deletes it. Deleting it at once could pull it
  // away from under its own running event.
  sw->hide();
  sw->deleteLater();
  platform::ForgetUpdateHandlers(this);
  delete this;
  return TRUE;
}

