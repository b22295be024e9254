// Qt side of the window layer: the per-window record, handle conversion and the
// notification dispatch shared by the window, dialog and control sources.
#pragma once
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QKeyEvent;
class QMouseEvent;
class QScrollBar;
class QToolBar;
class QAction;

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "afx_win.h"

namespace platform::ui {

inline QWidget* W(HWND h) { return reinterpret_cast<QWidget*>(h); }
inline HWND H(QWidget* w) { return reinterpret_cast<HWND>(w); }
inline QString Q(const char* s) { return QString::fromUtf8(s ? s : ""); }
inline std::string S(const QString& s) { return s.toUtf8().toStdString(); }

// What the layer keeps for each of its windows: control id, style bits, window class,
// the bound object (or a plain object made on demand) and a paint counter.
class WndCore : public QObject {
 public:
  WndCore(QWidget* w, int id, const char* windowClass, DWORD style);
  ~WndCore() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Watch(QObject* o) { o->installEventFilter(this); }

  QWidget* widget;
  int id;
  std::string windowClass;  // "BUTTON", "EDIT", "LISTBOX", "COMBOBOX", "SysListView32", "STATIC", "#32770"
  DWORD style;
  CWnd* bound = nullptr;
  std::unique_ptr<CWnd> plain;
  int paints = 0;
  // What the program drew on the client area outside a paint (GetDC), shown over the
  // window's own look.
  std::unique_ptr<QImage> clientImage;
  bool inClientPaint = false;
  bool redraw = true;
  // A window whose keys, focus loss (and for painted windows mouse) go to its object.
  bool input = false;
  bool inDefault = false;
  // A view keeps the picture of its last paint: GetDC draws into it, and a paint that
  // no invalidation asked for shows it again as it is.
  std::unique_ptr<QImage> viewImage;
  bool needsRender = true;
  std::function<void()> render;  // paints the view into viewImage now
  // The window's system menu, made when first asked for.
  std::unique_ptr<CMenu> systemMenu;
};

WndCore* Core(QWidget* w);
inline WndCore* Core(HWND h) { return h ? Core(W(h)) : nullptr; }
void Bind(CWnd* wnd, QWidget* w);

// The key state of the layer follows the key events (afx_input.h).
void NoteKey(int qtKey, bool down);
// The window whose cursor handler runs now (SetCursor applies to it); null after.
void SetCursorWindow(QWidget* w);

// The scroll code (SB_*, the track bar's TB_* alike) of a slider action, kNoScrollCode
// for an action without one.
constexpr UINT kNoScrollCode = ~0u;
UINT ScrollCodeOfAction(int action);
// The track bar control (slider.cpp).
QWidget* CreateTrackBar(QWidget* parent, DWORD style);

// The nearest window above w that has an object (the dialog or page of a control).
CWnd* ParentObject(QWidget* w);
// Sends a control's notification to its parent object (WM_COMMAND form).
void NotifyParent(QWidget* control, UINT code);
void NotifyParentNm(QWidget* control, UINT code);
// The property a control carries while the program writes its text (no notification).
inline constexpr const char* kProgramWriteProperty = "korrinProgramWrite";

// Deleting a window from inside one of its own notifications is put off until the
// notification has returned.
struct DispatchScope {
  DispatchScope();
  ~DispatchScope();
};
// Deletes the window now, or, while the toolkit delivers an event (a click on a menu
// item, a key, a timer), hides it now and deletes it once the event has returned.
void DeleteWindowSafely(QWidget* w);
// TRUE while the toolkit delivers an event.
bool InEvent();
// Deletes a toolkit object now, or once the event being delivered has returned (when
// the object may be the one whose handler runs, e.g. an accelerator or a menu).
void DeleteAfterEvent(QObject* o);
// The same for input handlers, whose window still gets the event they handle: the
// windows deleted meanwhile go once the toolkit is back in its event loop.
struct DeferredDeleteScope {
  DeferredDeleteScope();
  ~DeferredDeleteScope();
};

// Asks the dialog (or page) for the colours of each of its controls (OnCtlColor) and
// gives the controls the text colours it chose.
void ApplyControlColors(CWnd* dialog);
// Paints the background of a dialog or page through its object's OnEraseBkgnd; false
// when the object left it to the toolkit.
bool EraseBackground(QWidget* w);

// Applies changed style bits to the widget (read-only edits, selection modes).
void ApplyStyle(WndCore* core, DWORD oldStyle);

// Creates the widget of one template control inside parent (pixels).
QWidget* CreateControl(QWidget* parent, int id, const char* windowClass, const char* text, DWORD style,
                       int x, int y, int cx, int cy);

// Input of the program's own windows (wnd_input.cpp): the key press as key-down and
// character messages, a mouse message, the loss of the focus; the window's own scroll
// bars; the key pre-translation walk. Each returns TRUE when the object took it.
bool DeliverKey(QWidget* w, QKeyEvent* e);
bool DeliverMouse(QWidget* w, QMouseEvent* e);
void DeliverKillFocus(QWidget* w, Qt::FocusReason reason);
QScrollBar* AddOwnScrollBar(QWidget* w, bool vertical);
QScrollBar* OwnScrollBar(QWidget* w, bool vertical);
void PlaceOwnScrollBars(QWidget* w);
bool PreTranslateKey(QWidget* target, QKeyEvent* e, CWinApp* app);
// The virtual key a keyboard gives for a key press (0 for keys without one): letters and
// digits their own codes, the numeric keypad its keys, punctuation the codes of its
// place on the keyboard, never the code of a navigation or editing key.
UINT VirtualKey(const QKeyEvent* e);
// The modifiers of the key or mouse message being handled now; false outside one.
bool MessageModifiers(Qt::KeyboardModifiers* m);

// TRUE when the desktop's icon theme has the icon named for the command's button.
bool HasThemeIcon(UINT id);
// The property of a button action that shows our drawing of its letters (no image).
constexpr const char* kLettersIcon = "korrin_letters_icon";

// The button actions of a tool bar, also while its buttons are shown in rows; the
// rows go (the buttons back into the bar) with ClearButtonGrid.
std::vector<QAction*> BarActions(QToolBar* bar);
void ClearButtonGrid(QToolBar* bar);

// With KORRIN_UI_MAP set, the program keeps the file it names up to date with the
// screen places of its menu bar titles, the items of an open menu and its document
// windows (for tests that drive the program with the desktop's input).
void InstallUiMap(class QApplication* app);

// A list box applies the first visible item asked for before it paints.
void ApplyPendingTop(QWidget* w);

// The system's order of sorted lists: punctuation before digits before letters,
// without regard to case.
int CollateNoCase(const std::string& a, const std::string& b);
bool PrefixNoCase(const std::string& text, const std::string& prefix);
bool EqualNoCase(const std::string& a, const std::string& b);

}  // namespace platform::ui
