// The document/view half of the window layer: menus, accelerators, tool bars and the
// status bar from the program's resource tables, command routing by numeric id with
// update-UI handlers (run when a menu opens and on idle), documents, views, scroll
// views, document templates and the multi-document frame over QMainWindow/QMdiArea.
//
// Command routing: the main frame offers a command to the active child frame, which
// offers it to its view, the view to its document, the document to its template; then
// the main frame itself and the application. The first target with a handler runs it.
// A command whose update-UI handler disables it is not run, whether it comes from a
// menu, a tool bar button or an accelerator.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "afx_gdi.h"
#include "afx_print.h"
#include "afx_win.h"

// Standard command ids.
constexpr UINT ID_FILE_NEW = 0xE100, ID_FILE_OPEN = 0xE101, ID_FILE_CLOSE = 0xE102, ID_FILE_SAVE = 0xE103,
               ID_FILE_SAVE_AS = 0xE104, ID_FILE_PAGE_SETUP = 0xE105, ID_FILE_PRINT_SETUP = 0xE106,
               ID_FILE_PRINT = 0xE107, ID_FILE_PRINT_DIRECT = 0xE108, ID_FILE_PRINT_PREVIEW = 0xE109,
               ID_FILE_MRU_FILE1 = 0xE110, ID_APP_ABOUT = 0xE140, ID_APP_EXIT = 0xE141,
               ID_WINDOW_NEW = 0xE130, ID_WINDOW_ARRANGE = 0xE131, ID_WINDOW_CASCADE = 0xE132,
               ID_WINDOW_TILE_HORZ = 0xE133, ID_WINDOW_TILE_VERT = 0xE134, ID_VIEW_TOOLBAR = 0xE800,
               ID_VIEW_STATUS_BAR = 0xE801, ID_SEPARATOR = 0, AFX_IDS_IDLEMESSAGE = 0xE001;
// Accelerator flags and the keys the programs use (Windows virtual-key values).
constexpr UINT FVIRTKEY = 1, FSHIFT = 4, FCONTROL = 8, FALT = 16;
constexpr UINT VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
               VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
               VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70;
// The keys of the numeric keypad (with Num Lock on) and the punctuation keys of the main
// keyboard (named by what they type on a US keyboard: OEM_1 is the semicolon, OEM_2 the
// slash, OEM_3 the grave accent, OEM_4 and OEM_6 the brackets, OEM_5 the backslash, OEM_7
// the quote; OEM_102 the extra key beside the left Shift of a 105-key keyboard).
constexpr UINT VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E,
               VK_DIVIDE = 0x6F, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
               VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC,
               VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2;
constexpr UINT MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8;

// ------------------------------------------------------------------ resource tables

// A menu item: id 0 with empty text is a separator; items with children are pop-ups.
struct MenuItemResource {
  MenuItemResource() = default;
  MenuItemResource(UINT id_, std::string text_, std::vector<MenuItemResource> items_ = {})
      : id(id_), text(std::move(text_)), items(std::move(items_)) {}
  UINT id = 0;
  std::string text;  // '&' marks the mnemonic, "\t" separates the key text
  std::vector<MenuItemResource> items;
};
struct MenuResource {
  UINT id = 0;
  std::vector<MenuItemResource> popups;
};
struct AccelResource {
  UINT flags;  // FVIRTKEY | FSHIFT | FCONTROL | FALT
  UINT key;    // virtual key, or the character
  UINT id;
};
struct AcceleratorResource {
  UINT id = 0;
  std::vector<AccelResource> entries;
};
// Tool bar buttons by command id (ID_SEPARATOR between groups); the button text is the
// command's tool tip from the string table (the text after '\n'), or its menu text.
// With an image size, the bitmap resource of the same id holds the buttons' images
// (LoadToolBar loads them; buttons 7 x 6 pixels larger than their images).
struct ToolBarResource {
  UINT id = 0;
  std::vector<UINT> buttons;
  SIZE image{0, 0};
};

namespace platform {
// The program's tables (registered at start-up, looked up by id).
void RegisterMenu(const MenuResource& menu);
void RegisterAccelerators(const AcceleratorResource& table);
void RegisterToolBar(const ToolBarResource& bar);
const MenuResource* FindMenu(UINT id);
const AcceleratorResource* FindAccelerators(UINT id);
const ToolBarResource* FindToolBar(UINT id);
// The icon of a command's tool bar button where the bar has no bitmap: the desktop
// theme's icon of that name (freedesktop naming, e.g. "document-open"), else our own
// drawing of the letters (the initials of the command's tool tip when none are given).
void RegisterCommandIcon(UINT id, const char* themeName, const char* letters = nullptr);
}  // namespace platform

// ------------------------------------------------------------------ update UI

// The state of one command as its update-UI handler sets it.
class CCmdUI {
 public:
  UINT m_nID = 0;
  BOOL m_bEnabled = TRUE;
  int m_nCheck = 0;
  std::string m_strText;
  BOOL m_bTextSet = FALSE;
  BOOL m_bHandled = FALSE;  // an update handler (or a command handler) was found
  void Enable(BOOL on = TRUE) { m_bEnabled = on; }
  void SetCheck(int check = 1) { m_nCheck = check; }
  void SetRadio(BOOL on = TRUE) { m_nCheck = on ? 1 : 0; }
  void SetText(const char* text) { m_strText = text ? text : ""; m_bTextSet = TRUE; }
};

class CDocument;
class CView;
class CFrameWnd;
class CDocTemplate;

struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
};
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// ------------------------------------------------------------------ bars

// Control-bar sides.
constexpr DWORD CBRS_LEFT = 0x1000, CBRS_TOP = 0x2000, CBRS_RIGHT = 0x4000, CBRS_BOTTOM = 0x8000;

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
};

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)
 public:
  // Creates the bar in the frame (docked on the side CBRS_TOP, CBRS_LEFT, ...; the top
  // by default); LoadToolBar fills it from the tool bar table.
  BOOL CreateEx(CFrameWnd* parent, UINT id = 0, DWORD side = 0);
  BOOL LoadToolBar(UINT resourceId);
  // Sets the buttons to the given commands in order (ID_SEPARATOR gives a gap).
  BOOL SetButtons(const UINT* ids, int count);
  int GetCount() const { return static_cast<int>(m_ids.size()); }
  UINT GetItemID(int index) const { return m_ids.at(static_cast<size_t>(index)); }
  // The enabled and checked state of a button as the last update set it.
  BOOL IsButtonEnabled(UINT id) const;
  // The style of a button (TBBS_*). A button with TBBS_WRAPPED ends a row: a bar with
  // wrapped buttons shows them in rows (of the buttons up to each wrapped one).
  UINT GetButtonStyle(int index) const;
  void SetButtonStyle(int index, UINT style);
  // The size of the buttons and of their images in pixels.
  void SetSizes(SIZE button, SIZE image);
  CSize GetButtonSize() const { return m_sizeButton; }
  CSize GetImageSize() const { return m_sizeImage; }
  // The buttons' images from a bitmap resource: a strip of images of the image size,
  // one a button in order (separators take none); its light grey shows the button. The
  // strip is drawn at twice its size as well, for screens of device pixel ratio 2.
  BOOL LoadBitmap(UINT bitmapId);
  // The blank pixels around the buttons (left, top, right, bottom).
  void SetBorders(int left, int top, int right, int bottom);
  CRect GetBorders() const { return m_rcBorders; }
  // The frame edges the bar may dock at (CBRS_ALIGN_LEFT, ...; CBRS_ALIGN_ANY).
  void EnableDocking(DWORD style);
  DWORD GetDockingStyle() const { return m_dwDockStyle; }
  // Shows the buttons as their styles say (rows after wrapped buttons).
  void LayoutButtons();
  std::vector<UINT> m_ids;
  std::vector<UINT> m_styles;
  CFrameWnd* m_pFrame = nullptr;

 protected:
  CSize m_sizeButton{0, 0}, m_sizeImage{0, 0};
  CRect m_rcBorders{0, 0, 0, 0};
  UINT m_nBitmap = 0;
  DWORD m_dwDockStyle = 0xF000;
};
constexpr UINT TBBS_BUTTON = 0x0, TBBS_SEPARATOR = 0x1, TBBS_CHECKBOX = 0x2, TBBS_WRAPPED = 0x20,
               TBBS_CHECKED = 0x100, TBBS_DISABLED = 0x400;
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000, CBRS_ALIGN_TOP = 0x2000, CBRS_ALIGN_RIGHT = 0x4000,
                CBRS_ALIGN_BOTTOM = 0x8000, CBRS_ALIGN_ANY = 0xF000, CBRS_BORDER_RIGHT = 0x0400,
                CBRS_TOOLTIPS = 0x0010, CBRS_FLYBY = 0x0020, CBRS_SIZE_FIXED = 0x0004;

namespace platform {
// A bitmap resource of the program: drawn once by paint on a white device of its size.
void RegisterBitmap(UINT id, SIZE size, std::function<void(CDC&)> paint);
BOOL HasBitmap(UINT id);
}  // namespace platform


// A bar docked on one side of the frame that holds the controls of a dialog template
// (its window text is the bar's title). Its controls are children of the bar. A bar on
// the top or bottom side sits in the rows of the tool bars (it can be docked beside one).
class CDialogBar : public CControlBar {
  DECLARE_DYNAMIC(CDialogBar)
 public:
  BOOL Create(CFrameWnd* parent, UINT templateId, DWORD style, UINT id);
};

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)
 public:
  BOOL Create(CFrameWnd* parent);
  // Pane 0 is the message pane; the others show their id's string.
  BOOL SetIndicators(const UINT* ids, int count);
  BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);
  CString GetPaneText(int index) const;
  // The pane's id, style and width in pixels (the width of its text area).
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  int CommandToIndex(UINT id) const;
  int GetCount() const { return static_cast<int>(m_ids.size()); }
  // The size of a text in the bar's font (what a device of the bar with its font
  // selected measures).
  CSize GetTextExtent(const std::string& text) const;
  std::vector<UINT> m_ids;
};

// ------------------------------------------------------------------ frames

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  // Creates the frame window with the menu and accelerators of resource id.
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPED, CWnd* parent = nullptr);
  virtual int OnCreate() { return 0; }
  virtual void OnClose();
  BOOL DestroyWindow() override;

  // Routing: the active view, then this frame.
  BOOL OnCmdMsg(UINT id, UINT code) override;
  virtual BOOL OnUpdateCmd(CCmdUI* ui);
  // Runs the command when its update handler leaves it enabled; TRUE when it ran.
  BOOL ExecuteCommand(UINT id);
  // An accelerator key of the frame's table: runs its command when enabled. TRUE when
  // the key belongs to the table (whether or not the command ran).
  BOOL TranslateAccelerator(UINT key, UINT flags);
  // A command of the table reached by its key, offered first to the active document
  // window of the main window (the key of a document's Close may mean the window's own
  // Close there); TRUE when the window took it.
  virtual BOOL OnAcceleratorCommand(UINT) { return FALSE; }
  // Update-UI of every menu item, tool bar button and accelerator (the idle pass), and
  // of the status bar's panes: a pane whose id has an update handler shows the text the
  // handler sets.
  void UpdateAllCommands();
  // The state an update pass gives the command.
  CCmdUI QueryCommand(UINT id);

  virtual CView* GetActiveView() const { return m_pActiveView; }
  void SetActiveView(CView* view) { m_pActiveView = view; }
  virtual CDocument* GetActiveDocument();
  virtual CFrameWnd* GetActiveFrame() { return this; }
  CFrameWnd* GetParentFrame() const;
  virtual void ActivateFrame(int cmdShow = -1);
  virtual void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
  virtual void OnUpdateFrameTitle(BOOL addToTitle);
  // Every caption the frame is given (by the framework's title updates and by
  // SetWindowText) passes here first; a frame that keeps a caption of its own returns it.
  virtual CString TitleHook(const char* proposed) { return CString(proposed ? proposed : ""); }
  void SetWindowText(const char* text) override;
  void GetWindowText(CString& text) const override;
  // The menu bar and accelerators of a menu resource (a view that takes the focus sets
  // its own); nothing happens when that menu is already shown.
  void SetMenuResource(UINT resourceId);
  UINT GetMenuResource() const;
  void SetMessageText(const char* text);

  // WM_INITMENU: the user opens the menu bar (any of its menus); runs before the
  // update pass of the menu that opens, so items inserted here are updated with it.
  virtual void OnInitMenu() {}
  // The menu bar's menus by position: their count and texts, the texts of their items
  // (empty for a separator), an item inserted at a position (id 0 or no text: a
  // separator; position -1 or past the end appends), a pop-up appended to the bar. The
  // bar is built again from its resource when the frame's menu changes.
  int GetMenuBarCount() const;
  std::string GetMenuBarText(int index) const;
  int GetMenuItemCount(int popup) const;
  std::string GetMenuItemText(int popup, int position) const;
  BOOL InsertMenuItem(int popup, int position, UINT id, const char* text);
  BOOL AppendMenuPopup(const char* text, const std::vector<MenuItemResource>& items);

  // The frame's accelerator table: destroyed, its keys do nothing (they reach the window
  // with the focus); loaded again from the table of that id.
  void DestroyAcceleratorTable();
  BOOL LoadAccelTable(UINT resourceId);
  BOOL HasAcceleratorTable() const;

  // The menu bar's items (for tests): the text of a command, or empty; the key text
  // shown beside it ("Ctrl+K": the key of the accelerator table that runs it).
  std::string MenuText(UINT id) const;
  std::string MenuKeyText(UINT id) const;
  BOOL IsMenuItemEnabled(UINT id);  // after the update that opening its menu runs

  // Screenshot of the window as a PNG file.
  BOOL SaveScreenshot(const char* path) const;

  // Docking of the tool bars (and of the dialog bars on the top or bottom side).
  // RecalcLayout lays out bars and client now, so that window rectangles are current.
  void RecalcLayout();
  // The side a bar is docked on (CBRS_TOP, CBRS_BOTTOM, CBRS_LEFT, CBRS_RIGHT), 0 when
  // it floats or is not a bar of this frame.
  DWORD GetBarDockSide(const CControlBar* bar) const;
  // Docks the bar on the side. With a rectangle (screen coordinates) the bar goes into
  // the row of that side that holds the rectangle's top left corner, before the first
  // bar of the row that starts right of the rectangle's left edge (at the row's end
  // when none does); without one, at the end of the side's last row. FALSE when the
  // bar cannot be docked there.
  BOOL DockControlBar(CControlBar* bar, DWORD side, const RECT* rect = nullptr);
  // Floats the bar as a small window of its own whose top left corner is at the screen
  // point.
  BOOL FloatControlBar(CControlBar* bar, POINT screenPoint);
  BOOL IsBarFloating(const CControlBar* bar) const;
  // Starts a new row of its side with the docked bar.
  void InsertBarBreak(CControlBar* bar);

  CStatusBar* m_pStatusBar = nullptr;  // set by the program when it creates one
  std::vector<CToolBar*> m_toolBars;
  UINT m_nIDResource = 0;
  CString m_strTitle;

 protected:
  friend class CToolBar;
  friend class CDialogBar;
  friend class CStatusBar;
  friend class CDocTemplate;
  friend class CMDIChildWnd;
  friend class CSplitterWnd;
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  CView* m_pActiveView = nullptr;
  void BuildMenus(UINT resourceId);
  void FillMenu(class QMenu* menu, const std::vector<MenuItemResource>& items, bool top);
};

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNAMIC(CMDIFrameWnd)
 public:
  BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPED, CWnd* parent = nullptr) override;
  CMDIChildWnd* MDIGetActive() const;
  void MDIActivate(CWnd* child);
  void MDICascade();
  void MDITile();
  std::vector<CMDIChildWnd*> MDIChildren() const;
  // The client rectangle of the MDI area (the room the child windows have).
  void GetMDIClientRect(LPRECT rect) const;
  BOOL OnCmdMsg(UINT id, UINT code) override;
  BOOL OnUpdateCmd(CCmdUI* ui) override;
  CFrameWnd* GetActiveFrame() override;
  CDocument* GetActiveDocument() override;
  CView* GetActiveView() const override;
  void OnClose() override;
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)
 public:
  ~CMDIChildWnd() override;
  // Creates the child in the main frame's MDI area with a view of the given class.
  virtual BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent) override;
  BOOL CreateView(const CRuntimeClass* viewClass, CDocument* doc);
  // A view of the context's class on the context's document (a frame made without a
  // document template); the view, or null.
  CWnd* CreateView(CCreateContext* context, UINT id);
  virtual BOOL PreCreateWindow(CSize& size) { (void)size; return TRUE; }
  CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
  // A frame without a view: the window becomes the frame's client area (it takes the
  // keyboard focus on a click; the frame owns neither object).
  void SetClientWindow(CWnd* client);
  void MDIActivate();
  void MDIDestroy();
  BOOL DestroyWindow() override;
  void OnClose() override;
  void ActivateFrame(int cmdShow = -1) override;
  CMDIFrameWnd* m_pMDIFrame = nullptr;
  CSize m_initialSize{0, 0};
};

// ------------------------------------------------------------------ documents and views

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  CDocument();
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(const char* title);
  const CString& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(const char* path, BOOL addToMRU = TRUE);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

  void AddView(CView* view);
  void RemoveView(CView* view);
  const std::vector<CView*>& Views() const { return m_views; }
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

  virtual BOOL OnNewDocument();
  // Reads the file through Serialize (load archive).
  virtual BOOL OnOpenDocument(const char* path);
  // Writes through Serialize into a new file beside the target, renamed over it only
  // when the whole write succeeded; the old file is kept otherwise.
  virtual BOOL OnSaveDocument(const char* path);
  virtual void OnCloseDocument();
  virtual void DeleteContents() {}
  virtual BOOL SaveModified();  // asks the user; FALSE cancels
  virtual BOOL CanCloseFrame(CFrameWnd* frame);
  virtual BOOL DoSave(const char* path, BOOL replace = TRUE);
  virtual BOOL DoFileSave();
  void OnFileSave() { DoFileSave(); }
  void OnFileSaveAs() { DoSave(nullptr); }
  void OnFileClose();
  BOOL OnCmdMsg(UINT id, UINT code) override;
  BOOL m_bAutoDelete = TRUE;

 protected:
  friend class CDocTemplate;
  CString m_strTitle, m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  std::vector<CView*> m_views;
  BOOL m_bModified = FALSE;
  BOOL m_bClosing = FALSE;
};


class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  CView();
  ~CView() override;
  CDocument* GetDocument() const { return m_pDocument; }
  CFrameWnd* GetParentFrame() const { return m_pFrame; }

  // Creates the view's widget inside the frame.
  virtual BOOL Create(CFrameWnd* frame, CDocument* doc);
  virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  virtual void OnDraw(CDC* dc) = 0;
  // Prepares a device before drawing: for the screen (info null) and before each printed
  // or previewed page. For a print job of unknown length (maximum page 0xFFFF) the
  // view's base ends the job after the first page.
  virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
  virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
  virtual int OnCreate() { return 0; }

  // Mouse and keys (client pixels; flags MK_*).
  void OnLButtonDown(UINT flags, CPoint p) override { (void)flags; (void)p; }
  void OnLButtonUp(UINT flags, CPoint p) override { (void)flags; (void)p; }
  void OnLButtonDblClk(UINT flags, CPoint p) override { (void)flags; (void)p; }
  void OnRButtonDown(UINT flags, CPoint p) override { (void)flags; (void)p; }
  void OnMouseMove(UINT flags, CPoint p) override { (void)flags; (void)p; }
  virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint p) { (void)flags; (void)delta; (void)p; return FALSE; }
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override { (void)key; (void)repeat; (void)flags; }
  void OnSize(UINT type, int cx, int cy) override { (void)type; (void)cx; (void)cy; }
  virtual void OnSetFocus() {}
  // The view lost the keyboard focus to the given window (null: to another program).
  void OnKillFocus(CWnd* newWnd) override { (void)newWnd; }
  // WM_SETCURSOR: the pointer is over the window (hit-test code HTCLIENT over the client
  // area, HTNOWHERE when it has left it; message the mouse message, 0 for none). TRUE
  // when the view set the cursor; otherwise the layer shows the arrow.
  virtual BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) { (void)wnd; (void)hitTest; (void)message; return FALSE; }

  BOOL OnCmdMsg(UINT id, UINT code) override;
  // Paints the view now into an image of its client size (what a paint event does).
  void PaintNow(CDC* into = nullptr);

  // --- printing. A job runs OnPreparePrinting (FALSE cancels it), OnBeginPrinting, then
  // for each page OnPrepareDC and OnPrint, and OnEndPrinting.
  virtual BOOL OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }
  // The print dialog (none for a preview or a direct job: the printer of the Print
  // Setup then); FALSE when the user cancelled.
  BOOL DoPreparePrinting(CPrintInfo* info);
  virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info) { (void)dc; (void)info; }
  virtual void OnPrint(CDC* dc, CPrintInfo* info) { (void)info; OnDraw(dc); }
  virtual void OnEndPrinting(CDC* dc, CPrintInfo* info) { (void)dc; (void)info; }
  // File>Print (direct: without the dialog). The job goes to the printer or the PDF
  // file the dialog chose; a job that cannot be written is reported and leaves any
  // earlier file of that name as it was.
  void OnFilePrint(BOOL direct = FALSE);
  void OnFilePrintDirect() { OnFilePrint(TRUE); }
  // File>Print Preview: the pages drawn through the raster device into the preview
  // window; its Print button starts File>Print.
  void OnFilePrintPreview();

 protected:
  friend class CDocument;
  friend class CMDIChildWnd;
  friend struct ViewAccess;
  CDocument* m_pDocument = nullptr;
  CFrameWnd* m_pFrame = nullptr;
};

// A static splitter in a frame: rows by columns of panes, each a view made by
// CreateView; a splitter of one column stacks its rows, one of one row puts its columns
// side by side. The panes are views of the frame (commands reach the active one) and go
// with DestroyPanes (the frame calls it before it goes).
class CSplitterWnd : public CWnd {
  DECLARE_DYNAMIC(CSplitterWnd)
 public:
  ~CSplitterWnd() override;
  BOOL CreateStatic(CWnd* parentFrame, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                    UINT id = AFX_IDW_PANE_FIRST);
  // A view of the class in the pane, the row's height (or the column's width) taken from
  // the size; the view shows the context's document (none without one).
  BOOL CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE size, CCreateContext* context);
  CWnd* GetPane(int row, int col) const;
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  // The height of a row (the width of a column) in pixels as shown now.
  int GetPaneExtent(int index) const;
  void DestroyPanes();

 private:
  int m_nRows = 0, m_nCols = 0;
  CFrameWnd* m_pFrame = nullptr;
  std::vector<CView*> m_panes;
};

// Scroll-bar commands (the code of OnHScroll and OnVScroll).
constexpr UINT SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2, SB_PAGELEFT = 2,
               SB_PAGEDOWN = 3, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6,
               SB_LEFT = 6, SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8;
constexpr UINT SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;

// A view with scroll bars over a logical area. The total, page and line sizes are in
// the logical units of the mapping mode (MM_TEXT pixels, MM_LOMETRIC tenths of a
// millimetre with y up, ...), converted at the screen's resolution; scroll positions
// are logical (y negative in the modes whose y axis points up), device positions are
// pixels. With m_bCenter set a total smaller than the window is centred in it: the
// device position is then the negative margin.
class CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)
 public:
  BOOL Create(CFrameWnd* frame, CDocument* doc) override;
  void SetScrollSizes(int mapMode, SIZE total, SIZE page = SIZE{0, 0}, SIZE line = SIZE{0, 0});
  CSize GetTotalSize() const { return m_total; }
  CPoint GetScrollPosition() const;
  CPoint GetDeviceScrollPosition() const;
  void ScrollToPosition(POINT p);
  void ScrollToDevicePosition(POINT p);
  void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
  // Re-applies the scroll sizes to the new client size.
  void OnSize(UINT type, int cx, int cy) override;
  // Scroll-bar commands: line, page, thumb, top and bottom moves of the position.
  void OnHScroll(UINT code, UINT pos, CWnd* bar) override;
  void OnVScroll(UINT code, UINT pos, CWnd* bar) override;
  // Sizes and points between the view's logical units and screen pixels.
  CSize LogicalToDevice(SIZE s) const;
  CPoint DeviceToLogicalPoint(POINT p) const;
  CSize m_total{0, 0};                 // logical
  CSize m_page{0, 0}, m_line{0, 0};    // device pixels
  int m_nMapMode = MM_TEXT;
  BOOL m_bCenter = FALSE;
  BOOL m_bSized = FALSE;  // SetScrollSizes has run

 private:
  void ApplySizes();
  void Scroll(bool horizontal, UINT code, UINT pos);
  CSize m_requestedPage{0, 0}, m_requestedLine{0, 0};
};

// A view that holds the controls of a dialog template (child style, in dialog units),
// with dialog data exchange; control notifications reach the view's command handlers.
class CFormView : public CScrollView {
  DECLARE_DYNAMIC(CFormView)
 public:
  explicit CFormView(UINT templateId) : m_nIDTemplate(templateId) {}
  BOOL Create(CFrameWnd* frame, CDocument* doc) override;
  // Fills the controls from the members.
  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override { (void)dc; }
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  UINT GetTemplateId() const { return m_nIDTemplate; }

 protected:
  virtual void DoDataExchange(class CDataExchange* dx) { (void)dx; }
  UINT m_nIDTemplate;
};

// The screen's resolution, in dots per inch, at which views convert logical units.
constexpr int kScreenDpi = 96;
// A device of the screen's resolution in a mapping mode, for conversions between
// logical units and pixels (it draws and records nothing).
class CScreenDC : public CRecordDC {
 public:
  explicit CScreenDC(int mapMode = MM_TEXT) : CRecordDC(1000, 1000, kScreenDpi) {
    m_recording = false;
    SetMapMode(mapMode);
  }
};
// MessageBeep: the system's warning sound (counted, for tests).
BOOL MessageBeep(UINT type);
namespace platform {
int BeepCount();
}

// ------------------------------------------------------------------ templates

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)
 public:
  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
  enum Confidence { noAttempt, maybeAttemptForeign, maybeAttemptNative, yesAttemptForeign, yesAttemptNative, yesAlreadyOpen };
  // The document string (resource id in the string table): seven fields separated by '\n'.
  CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
               const CRuntimeClass* viewClass);
  ~CDocTemplate() override;
  virtual BOOL GetDocString(CString& out, DocStringIndex index) const;
  virtual CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE);
  virtual Confidence MatchDocType(const char* path, CDocument*& match);
  CDocument* CreateNewDocument();
  CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
  void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
  void AddDocument(CDocument* doc);
  void RemoveDocument(CDocument* doc);
  const std::vector<CDocument*>& Documents() const { return m_docs; }
  void CloseAllDocuments(BOOL endSession);
  BOOL SaveAllModified();
  UINT m_nIDResource;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;

 private:
  std::vector<CDocument*> m_docs;
  int m_untitled = 0;
};
using CMultiDocTemplate = CDocTemplate;

// The application's templates and shell commands (members of CWinApp work on these).
namespace platform {
struct CommandLineInfo {
  enum Shell { FileNew, FileOpen, FilePrint, FileNothing };
  Shell m_nShellCommand = FileNew;
  std::string m_strFileName;
  std::vector<std::string> params;  // every argument after the program name
  // The splash window is shown unless the program runs embedded or automated
  // ("/Embedding", "/Automation", also with "-").
  bool m_bShowSplash = true;
};
void ParseCommandLine(int argc, const char* const* argv, CommandLineInfo& info);
std::vector<CDocTemplate*>& DocTemplates();
void AddDocTemplate(CDocTemplate* tmpl);  // the layer owns it
// Opens a document by path through the template that matches its extension; an open
// document of that path is activated instead.
CDocument* OpenDocumentFile(const char* path);
// File Open through the UI services with every template's filter.
void DoFileOpen();
// FALSE when the user cancelled.
BOOL SaveAllModified();
void CloseAllDocuments(BOOL endSession);
// Destroys every template (at exit or between tests).
void ReleaseDocTemplates();
// Runs the idle pass of the main frame (update-UI of its commands).
void RunIdle();
// Process the window events for the given time; called outside every event, it also
// deletes the windows whose deletion waited for the event that destroyed them.
void PumpFor(int milliseconds);
}  // namespace platform

// CCmdTarget update-UI maps (the ON_UPDATE_COMMAND_UI form).
namespace platform {
using UpdateHandler = std::function<void(CCmdUI*)>;
void MapUpdateCommandUI(CCmdTarget* target, UINT id, UpdateHandler handler);
void MapUpdateCommandUIRange(CCmdTarget* target, UINT first, UINT last, UpdateHandler handler);
// Runs the target's update handler for ui->m_nID; TRUE when it had one.
BOOL RunUpdateHandler(CCmdTarget* target, CCmdUI* ui);
void ForgetUpdateHandlers(CCmdTarget* target);
// TRUE when the target has a command handler for the id (code 0).
BOOL HasCommandHandler(CCmdTarget* target, UINT id);
}  // namespace platform
