// The window layer: application, command targets, windows and dialogs over Qt Widgets,
// with the semantics of the class library the suite was written for. No Qt header is
// included here; the Qt side lives in platform/src/ui.
//
// Windows are identified by HWND (an opaque handle of a Qt widget). A control made from
// a dialog template is a plain window until a control object is bound to it (by
// DDX_Control, SubclassDlgItem or Attach): GetDlgItem then returns the bound object,
// before that a plain CWnd, so run-time class checks find only bound controls.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "afx_object.h"
#include "afx_profile.h"
#include "afx_string.h"
#include "afx_types.h"
#include "ui_services.h"

struct HWND__;
using HWND = HWND__*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using INT_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(unsigned lo, unsigned hi) { return (lo & 0xFFFF) | ((hi & 0xFFFF) << 16); }

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000,
                WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000, WS_BORDER = 0x00800000,
                WS_CAPTION = 0x00C00000, WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000,
                WS_SYSMENU = 0x00080000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000;
constexpr DWORD DS_MODALFRAME = 0x80, DS_SETFONT = 0x40, DS_CENTER = 0x800;
// Buttons.
constexpr DWORD BS_PUSHBUTTON = 0, BS_DEFPUSHBUTTON = 1, BS_CHECKBOX = 2, BS_AUTOCHECKBOX = 3,
                BS_RADIOBUTTON = 4, BS_3STATE = 5, BS_AUTO3STATE = 6, BS_GROUPBOX = 7,
                BS_AUTORADIOBUTTON = 9, BS_OWNERDRAW = 0xB, BS_TYPEMASK = 0xF;
// A check box or radio button drawn as a push button that stays pressed while checked.
constexpr DWORD BS_PUSHLIKE = 0x1000;
// The minimise box of a top-level window's title bar (the bit is WS_GROUP's on a control).
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr int BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2;
// Edits.
constexpr DWORD ES_LEFT = 0, ES_CENTER = 1, ES_RIGHT = 2, ES_MULTILINE = 4, ES_UPPERCASE = 8,
                ES_LOWERCASE = 0x10, ES_PASSWORD = 0x20, ES_AUTOVSCROLL = 0x40, ES_AUTOHSCROLL = 0x80,
                ES_READONLY = 0x800, ES_WANTRETURN = 0x1000, ES_NUMBER = 0x2000;
// List boxes.
constexpr DWORD LBS_NOTIFY = 1, LBS_SORT = 2, LBS_MULTIPLESEL = 8, LBS_NOINTEGRALHEIGHT = 0x100,
                LBS_EXTENDEDSEL = 0x800, LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;
constexpr int LB_ERR = -1, LB_ERRSPACE = -2;
// Combo boxes.
constexpr DWORD CBS_SIMPLE = 1, CBS_DROPDOWN = 2, CBS_DROPDOWNLIST = 3, CBS_AUTOHSCROLL = 0x40,
                CBS_SORT = 0x100;
constexpr int CB_ERR = -1, CB_ERRSPACE = -2;
// List views.
constexpr DWORD LVS_ICON = 0, LVS_REPORT = 1, LVS_SMALLICON = 2, LVS_LIST = 3, LVS_TYPEMASK = 3,
                LVS_SINGLESEL = 4, LVS_SHOWSELALWAYS = 8, LVS_SORTASCENDING = 0x10,
                LVS_SORTDESCENDING = 0x20, LVS_EDITLABELS = 0x200, LVS_OWNERDRAWFIXED = 0x400,
                LVS_NOCOLUMNHEADER = 0x4000;
// Static controls.
constexpr DWORD SS_LEFT = 0, SS_CENTER = 1, SS_RIGHT = 2, SS_BLACKFRAME = 7, SS_NOPREFIX = 0x80;

// Notification codes (WM_COMMAND high word; WM_NOTIFY codes as UINT).
constexpr UINT BN_CLICKED = 0, BN_DOUBLECLICKED = 5;
constexpr UINT EN_SETFOCUS = 0x100, EN_KILLFOCUS = 0x200, EN_CHANGE = 0x300, EN_UPDATE = 0x400;
constexpr UINT LBN_SELCHANGE = 1, LBN_DBLCLK = 2, LBN_SELCANCEL = 3, LBN_SETFOCUS = 4, LBN_KILLFOCUS = 5;
constexpr UINT CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_SETFOCUS = 3, CBN_KILLFOCUS = 4,
               CBN_EDITCHANGE = 5, CBN_EDITUPDATE = 6, CBN_DROPDOWN = 7, CBN_CLOSEUP = 8,
               CBN_SELENDOK = 9, CBN_SELENDCANCEL = 10;
constexpr UINT NM_CLICK = static_cast<UINT>(-2), NM_DBLCLK = static_cast<UINT>(-3),
               NM_RCLICK = static_cast<UINT>(-5), LVN_ITEMCHANGED = static_cast<UINT>(-101);
// A property sheet's tab control changed the page (the sheet's children notify it).
constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
constexpr int AFX_IDC_TAB_CONTROL = 0x3020;
struct NMHDR {
  HWND hwndFrom;
  std::uintptr_t idFrom;
  UINT code;
};

constexpr UINT WM_SETTEXT = 0x000C, WM_CLOSE = 0x0010, WM_SYSCOMMAND = 0x0112;
// The id under which a control maps the notifications it handles itself (the class
// library's reflected notifications): the parent then does not see them.
constexpr UINT ID_REFLECTED = 0xFFFFFFF0u;
// What a window asks its parent about the colours of a control (WM_CTLCOLOR...).
constexpr UINT CTLCOLOR_MSGBOX = 0, CTLCOLOR_EDIT = 1, CTLCOLOR_LISTBOX = 2, CTLCOLOR_BTN = 3, CTLCOLOR_DLG = 4,
               CTLCOLOR_SCROLLBAR = 5, CTLCOLOR_STATIC = 6;
// System menu commands and menu item flags.
constexpr UINT SC_CLOSE = 0xF060, SC_MINIMIZE = 0xF020, MF_STRING = 0x0, MF_SEPARATOR = 0x800;
class CBrush;
using HBRUSH = CBrush*;
struct HICON__;
using HICON = HICON__*;
constexpr UINT WM_COMMAND = 0x0111, WM_NOTIFY = 0x004E, WM_SETREDRAW = 0x000B, WM_DROPFILES = 0x0233;
constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMAXIMIZED = 3, SW_SHOW = 5, SW_SHOWNA = 8, SW_RESTORE = 9;
constexpr UINT RDW_INVALIDATE = 0x1, RDW_ERASE = 0x4, RDW_UPDATENOW = 0x100, RDW_ALLCHILDREN = 0x80;
constexpr int IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDCLOSE = 8, IDHELP = 9;

// Files dropped on a window: the handle lists their paths until DragFinish.
struct HDROP__;
using HDROP = HDROP__*;
// Index 0xFFFFFFFF: the number of files. Otherwise copies the path (at most size - 1
// characters and a terminator) and returns its length; a null buffer asks for the length.
UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size);
void DragFinish(HDROP drop);
namespace platform {
HDROP MakeDrop(const std::vector<std::string>& paths);  // as a drop on a window makes it
}

class CWnd;
class CDataExchange;
class CDocument;

constexpr int SB_HORZ = 0, SB_VERT = 1;
constexpr UINT SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_NOACTIVATE = 0x10,
               SWP_SHOWWINDOW = 0x40, SWP_HIDEWINDOW = 0x80;
constexpr DWORD WS_EX_TOOLWINDOW = 0x80, WS_CLIPSIBLINGS = 0x04000000;
constexpr int VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12;

struct WINDOWPLACEMENT {
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  UINT showCmd = 1;
  POINT ptMinPosition{0, 0};
  POINT ptMaxPosition{0, 0};
  RECT rcNormalPosition{0, 0, 0, 0};
};

// Command targets: handlers for commands and control notifications by id and code,
// registered by the owner (the layer's form of a message map).
class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  using Handler = std::function<void()>;
  using NotifyHandler = std::function<void(NMHDR*, LRESULT*)>;
  // ON_COMMAND / ON_BN_CLICKED / ON_CBN_SELENDOK ...: code 0 for menu commands and clicks.
  void MapCommand(UINT id, UINT code, Handler handler);
  void MapCommandRange(UINT first, UINT last, UINT code, std::function<void(UINT)> handler);
  // ON_NOTIFY (list view clicks and the like).
  void MapNotify(UINT id, UINT code, NotifyHandler handler);
  // Runs the mapped handler; FALSE when there is none.
  virtual BOOL OnCmdMsg(UINT id, UINT code);
  // TRUE when a handler is mapped for the id and code (the command is then enabled
  // unless an update handler says otherwise).
  BOOL HasCommand(UINT id, UINT code = 0) const;
  BOOL OnNotifyMsg(UINT id, UINT code, NMHDR* hdr, LRESULT* result);

 private:
  struct Entry {
    UINT first, last, code;
    std::function<void(UINT)> handler;
  };
  struct NotifyEntry {
    UINT id, code;
    NotifyHandler handler;
  };
  std::vector<Entry> m_commands;
  std::vector<NotifyEntry> m_notifies;
};

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)
 public:
  CWnd();
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  // The bound object of a window, or null.
  static CWnd* FromHandlePermanent(HWND hwnd);
  // The bound object, or a plain window object that lives as long as the window.
  static CWnd* FromHandle(HWND hwnd);
  BOOL Attach(HWND hwnd);
  HWND Detach();
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  BOOL SubclassWindow(HWND hwnd) { return Attach(hwnd); }

  // Child controls.
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  void SetDlgItemText(int id, const char* text);
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL bSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL bSigned = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int first, int last, int check);
  int GetCheckedRadioButton(int first, int last) const;

  // Text, state and geometry.
  virtual void SetWindowText(const char* text);
  virtual void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  BOOL EnableWindow(BOOL enable = TRUE);  // TRUE when it was disabled before
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int cmd);
  BOOL IsWindowVisible() const;
  BOOL IsWindow() const { return m_hWnd != nullptr; }
  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;
  // The window's place: rcNormalPosition in its parent's client coordinates (where
  // MoveWindow puts it).
  BOOL GetWindowPlacement(struct WINDOWPLACEMENT* placement) const;
  void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  void CenterWindow(CWnd* alternateOwner = nullptr);
  // Raises the window above its siblings (a top-level window above the others).
  void BringWindowToTop();
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* GetParent() const;
  DWORD GetStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  void DragAcceptFiles(BOOL accept = TRUE);
  void SetRedraw(BOOL redraw = TRUE);

  // Painting: Invalidate marks the window for a later paint, UpdateWindow and
  // RedrawWindow paint now. GetPaintCount counts the paints of the window and its
  // scrolled area (for tests and benchmarks).
  void Invalidate(BOOL erase = TRUE);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT rect = nullptr, void* region = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  int GetPaintCount() const;

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Queues the message; it is sent once the running event has been handled.
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // ON_MESSAGE: the handler of a window message that SendMessage delivers.
  using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
  void MapMessage(UINT message, MessageHandler handler);
  virtual BOOL DestroyWindow();
  // The font the window draws its text in (WM_GETFONT), owned by the window object.
  class CFont* GetFont();
  // The mouse capture of this window (the layer's SetCapture).
  CWnd* SetCapture();

  // A child (or, without a parent, a top-level) window of the program's own, painted
  // by OnPaint. The class name is kept for run-time checks; the window dies with the
  // object.
  BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Paints the client area into the device the layer hands over (a raster of the
  // client size, white; MM_TEXT pixels).
  virtual void OnPaint(class CDC* dc) { (void)dc; }
  // Paints the window now, into the given device, or into its own raster when null.
  void PaintNow(class CDC* into);
  // A device on the window's client area outside a paint (MM_TEXT pixels): what is
  // drawn stays on the window, over its own look, until it is drawn over again or the
  // window changes size. Release it with ReleaseDC, which shows the drawing.
  class CDC* GetDC();
  int ReleaseDC(class CDC* dc);

  // Message handlers.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual void OnDropFiles(HDROP drop);
  // The colours of a child control: the text colour set into the device (and a brush
  // for the background, or null for the default one). Asked once the dialog or page
  // is initialised.
  virtual HBRUSH OnCtlColor(class CDC* dc, CWnd* control, UINT ctlColor);
  // Erases the background of a dialog or property page before its controls are drawn:
  // the device covers the client area and holds the window's background colour (the
  // normal erase). TRUE shows what was drawn on it; FALSE (the default) keeps the
  // toolkit's own background. A control whose OnCtlColor answer is the null brush is
  // drawn without a background of its own, over this one.
  virtual BOOL OnEraseBkgnd(class CDC* dc);
  // A notification that one of the window's children sends it (WM_COMMAND with the
  // control's id and code, or WM_NOTIFY with its NMHDR in lParam; a property sheet's
  // tab control sends TCN_SELCHANGE after the page changed), before the window handles
  // it. TRUE takes it (*result is the answer); the default takes none.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A command of the window's system menu.
  virtual void OnSysCommand(UINT id, LPARAM lParam);
  // The window's system menu (the title bar's menu; offered on the window's context
  // menu). Items appended to it send OnSysCommand.
  class CMenu* GetSystemMenu(BOOL revert);
  virtual void OnDestroy() {}
  virtual void PostNcDestroy() {}

  // Input of a window the program paints itself (and of runtime edits): client pixels,
  // flags MK_*. The default processing (Default) hands the message to the window's own
  // handling: an edit inserts a typed character, moves its caret on an arrow key.
  virtual void OnLButtonDown(UINT flags, CPoint p) { (void)flags; (void)p; }
  virtual void OnLButtonUp(UINT flags, CPoint p) { (void)flags; (void)p; }
  virtual void OnLButtonDblClk(UINT flags, CPoint p) { (void)flags; (void)p; }
  virtual void OnMouseMove(UINT flags, CPoint p) { (void)flags; (void)p; }
  virtual void OnKeyDown(UINT key, UINT repeat, UINT flags) { (void)key; (void)repeat; (void)flags; Default(); }
  // The release of a key (no auto-repeat releases).
  virtual void OnKeyUp(UINT key, UINT repeat, UINT flags) { (void)key; (void)repeat; (void)flags; }
  virtual void OnChar(UINT ch, UINT repeat, UINT flags) { (void)ch; (void)repeat; (void)flags; Default(); }
  // The window lost the keyboard focus to newWnd (null: to no window of the program).
  virtual void OnKillFocus(CWnd* newWnd) { (void)newWnd; }
  virtual void OnSize(UINT type, int cx, int cy) { (void)type; (void)cx; (void)cy; }
  // The window's own scroll bar (WS_VSCROLL) asks for a move: SB_* code, thumb position.
  virtual void OnHScroll(UINT code, UINT pos, CWnd* bar) { (void)code; (void)pos; (void)bar; }
  virtual void OnVScroll(UINT code, UINT pos, CWnd* bar) { (void)code; (void)pos; (void)bar; }
  virtual void OnTimer(std::uintptr_t id) { (void)id; }
  // Sees the key messages of this window and of its children before they are handled
  // (the framework walks from the window with the focus up to its top-level window);
  // TRUE takes the message.
  virtual BOOL PreTranslateMessage(struct MSG* msg) { (void)msg; return FALSE; }
  // The right mouse button pressed in a window the program paints itself.
  virtual void OnRButtonDown(UINT flags, CPoint p) { (void)flags; (void)p; }
  // The default processing of the message being handled now.
  void Default();

  // Timers: OnTimer(id) every elapse milliseconds until KillTimer (the test clock of
  // platform::UseTestClock drives them in tests).
  std::uintptr_t SetTimer(std::uintptr_t id, UINT elapse, void* unused = nullptr);
  BOOL KillTimer(std::uintptr_t id);
  // The window's own scroll bar (SB_VERT; made by the WS_VSCROLL style).
  void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
  void GetScrollRange(int bar, int* minPos, int* maxPos) const;
  int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
  int GetScrollPos(int bar) const;
  void ClientToScreen(LPPOINT p) const;
  void ScreenToClient(LPPOINT p) const;
  void ClientToScreen(LPRECT r) const;
  void ScreenToClient(LPRECT r) const;
  // Places the window (SWP_* flags); SWP_SHOWWINDOW with SWP_NOACTIVATE shows it
  // without taking the activation from the window that has it.
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  // A window with extended styles (WS_EX_TOOLWINDOW) as Create makes it.
  BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id);

  // Sends a control's notification to this (parent) window, as the control would.
  void SendCommandFrom(int id, UINT code, HWND from);
  void SendNotifyFrom(int id, UINT code, HWND from);

 protected:
  friend struct WndAccess;
  BOOL m_bOwnsWindow = FALSE;   // the window was created by (and dies with) this object
  std::map<UINT, MessageHandler> m_messages;
  std::unique_ptr<class CFont> m_pFont;
};

// Menu item flags and popup tracking flags.
constexpr UINT MF_GRAYED = 0x1, MF_DISABLED = 0x2, MF_ENABLED = 0x0;
constexpr UINT TPM_LEFTALIGN = 0x0, TPM_RIGHTBUTTON = 0x2, TPM_NONOTIFY = 0x80, TPM_RETURNCMD = 0x100;

// A window's menu of commands: the system menu of a dialog, or a popup menu.
class CMenu {
 public:
  explicit CMenu(CWnd* owner = nullptr) : m_pOwner(owner) {}
  BOOL CreatePopupMenu() { m_items.clear(); return TRUE; }
  BOOL DestroyMenu() { m_items.clear(); return TRUE; }
  // Tracks the menu at the screen point (through the UI services). With TPM_RETURNCMD
  // the chosen item's id is returned (0 when dismissed); otherwise the choice is sent
  // to the owner as a command and the result is TRUE when an item was chosen.
  UINT TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect = nullptr);
  struct Item {
    UINT flags, id;
    std::string text;
  };
  BOOL AppendMenu(UINT flags, UINT id = 0, const char* text = nullptr);
  int GetMenuItemCount() const { return static_cast<int>(m_items.size()); }
  const std::vector<Item>& Items() const { return m_items; }

 private:
  CWnd* m_pOwner;
  std::vector<Item> m_items;
};

// A window message as the application sees it before it is dispatched: the key and
// mouse-button messages and WM_PAINT (the toolkit's events in the system's terms).
struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
constexpr UINT WM_PAINT = 0x000F, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104,
               WM_SYSCHAR = 0x0106, WM_CANCELMODE = 0x001F,
               WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204,
               WM_RBUTTONDBLCLK = 0x0206, WM_MBUTTONDOWN = 0x0207, WM_MBUTTONDBLCLK = 0x0209,
               WM_NCLBUTTONDOWN = 0x00A1, WM_NCRBUTTONDOWN = 0x00A4, WM_NCMBUTTONDOWN = 0x00A7;

// Hands a message taken in PreTranslateMessage to its window now (a key message goes to
// the window's OnKeyDown and OnChar as if it had not been taken).
LRESULT DispatchMessage(const MSG* msg);
inline BOOL TranslateMessage(const MSG* msg) { (void)msg; return TRUE; }
// The mouse cursor on the screen.
BOOL GetCursorPos(LPPOINT p);
BOOL SetCursorPos(int x, int y);

namespace platform {
// The test clock: timers then fire only when AdvanceTestClock moves the clock past
// them (in the order they fall due); UseTestClock(false) returns to real time.
void UseTestClock(bool on);
void AdvanceTestClock(UINT milliseconds);
// A cursor position for tests (GetCursorPos returns it while set); Clear goes back
// to the real cursor.
void SetTestCursorPos(POINT p);
void ClearTestCursorPos();
}  // namespace platform

// The application object: the program's name and its profile.
class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)
 public:
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }
  virtual int Run();  // the event loop; returns ExitInstance()
  // Sees every key press, mouse-button press and paint of the program's windows before
  // they are handled; TRUE takes the message (it is not handled further).
  // The default offers key messages to the windows from the message's window up to
  // its top-level window (each window's PreTranslateMessage).
  virtual BOOL PreTranslateMessage(MSG* msg);

  // Profile: the INI file named after the program in the configuration folder, or the
  // registry stand-in after SetRegistryKey.
  void SetRegistryKey(const char* company);
  CString GetProfileString(const char* section, const char* entry, const char* def = nullptr);
  UINT GetProfileInt(const char* section, const char* entry, int def);
  BOOL WriteProfileString(const char* section, const char* entry, const char* value);
  BOOL WriteProfileInt(const char* section, const char* entry, int value);
  CString ProfilePath() const;
  // Many profile reads and writes in a row: the file read once and written once, at
  // the last ReleaseProfile (FALSE when that write fails).
  void HoldProfile();
  BOOL ReleaseProfile();
  // The program's icon resource of that id (null when there is none).
  HICON LoadIcon(UINT id) const;
  // The recent-file list of the File menus: its length and paths read from the profile
  // (section "Recent File List", keys File1, File2 ...); a path opened or saved under
  // goes first; written back when it changed. Without a load the program keeps none.
  void LoadStdProfileSettings(UINT maxMRU = 4);
  void AddToRecentFileList(const char* path);
  BOOL SaveStdProfileSettings();
  const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }
  // Opens a document by its path (the road of the recent-file list); the default hands
  // it to the document manager.
  virtual CDocument* OpenDocumentFile(const char* path);

  CString m_strAppName;
  const char* m_pszAppName;
  const char* m_pszProfileName;
  const char* m_pszExeName;
  CWnd* m_pMainWnd = nullptr;

 private:
  void OpenRecentFile(size_t index);
  std::unique_ptr<platform::ProgramProfile> m_profile;
  CString m_strProfilePath, m_strExeName;
  std::vector<std::string> m_recentFiles;
  UINT m_nMaxRecentFiles = 0;
  bool m_bRecentFilesChanged = false;
};

// System metrics (the toolkit's style and screen).
constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
              SM_CYSIZE = 31, SM_CXEDGE = 45, SM_CYEDGE = 46;
int GetSystemMetrics(int index);
// The window class of a window ("BUTTON", "EDIT", "msctls_trackbar32", "#32770", ...),
// cut to fit maxCount bytes with its terminator; the characters copied (0 for no window).
int GetClassName(HWND hwnd, char* name, int maxCount);

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
const char* AfxGetAppName();
// Runs the pending window events (the programs' "pump messages" between batch items).
void AfxPumpMessages();
// Runs the pending window events as AfxPumpMessages does and tells whether the Escape
// key was typed in any window of the program meanwhile (that key press is then taken).
bool AfxPumpMessagesWatchingEscape();

namespace platform {
// The folder of the running program with a trailing '/'.
std::string ExeFolder();
// The data folder installed beside the program ("share/tarsel/" next to the folder of
// the binary), with a trailing '/': the files the programs read from their own folder.
// SetDataFolder points it elsewhere (tests, relocated installs); an empty path restores
// the default.
std::string DataFolder();
void SetDataFolder(const std::string& folder);
// Makes sure the toolkit's application object exists (windows need it).
void EnsureGuiApplication();
// Installs the Qt implementation of the UI-services seam (real dialogs).
void InstallQtUi();
// TRUE while a modal window (a dialog or message box) is up.
bool ModalWindowActive();
// The window as it shows on the screen now: saved as a PNG, or one pixel of it
// (0 outside the window).
bool SaveWindowImage(HWND hwnd, const char* path);
COLORREF GetWindowPixel(HWND hwnd, int x, int y);
}  // namespace platform
