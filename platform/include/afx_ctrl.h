// Control classes over Qt widgets, with the semantics of the system's controls:
// prefix FindString without regard to case, sorted lists in the system's order,
// EN_CHANGE on program writes, LB_ERRSPACE from a full list box, item data, single
// and multiple selection, report-view list controls with item states.
#pragma once
#include <vector>

#include "afx_win.h"

// What an owner-drawn control is asked to paint (itemState: ODS_* bits).
constexpr UINT ODT_BUTTON = 4, ODT_LISTVIEW = 102, ODA_DRAWENTIRE = 1, ODS_SELECTED = 1, ODS_DISABLED = 4,
               ODS_FOCUS = 0x10;
struct DRAWITEMSTRUCT {
  UINT CtlType, CtlID, itemID, itemAction, itemState;
  HWND hwndItem;
  class CDC* pDC;  // the device to draw into (MM_TEXT pixels of the control)
  RECT rcItem;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
 public:
  // An owner-drawn button (BS_OWNERDRAW) paints itself through this.
  virtual void DrawItem(LPDRAWITEMSTRUCT dis) { (void)dis; }
  int GetCheck() const;
  void SetCheck(int check);
  UINT GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }
  void Click();  // as the user would: toggles an automatic box, then BN_CLICKED
  // A button made at run time as a child of parent (BS_* and WS_* styles).
  BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
};

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
};

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 public:
  // An edit made at run time as a child of parent (style ES_*, WS_*), its keys going to
  // OnKeyDown and OnChar; OnCreate runs once the window exists.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  virtual int OnCreate() { return 0; }
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void GetSel(int& start, int& end) const;
  DWORD GetSel() const;
  void ReplaceSel(const char* text, BOOL canUndo = FALSE);
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  void SetLimitText(UINT max);
  void LimitText(int max = 0) { SetLimitText(static_cast<UINT>(max)); }
  UINT GetLimitText() const;
  int GetLineCount() const;
  void Clear() { ReplaceSel(""); }
};

// A list box holds at most this many items by default (the system's limit for the
// list boxes of the programs' dialogs); a further AddString returns LB_ERRSPACE.
constexpr int kListBoxItemLimit = 32767;

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  int AddString(const char* text);
  int InsertString(int index, const char* text);
  int DeleteString(UINT index);  // the count left, or LB_ERR
  void ResetContent();
  int GetCount() const;
  int GetText(int index, CString& text) const;  // length or LB_ERR
  int GetTextLen(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  int GetCurSel() const;
  int SetCurSel(int index);  // -1 clears the selection
  int GetSel(int index) const;
  int SetSel(int index, BOOL select = TRUE);  // -1: every item
  int GetSelCount() const;
  int GetSelItems(int max, int* indices) const;
  int FindString(int startAfter, const char* prefix) const;
  int FindStringExact(int startAfter, const char* text) const;
  int SelectString(int startAfter, const char* prefix);
  int GetTopIndex() const;
  int SetTopIndex(int index);
  int GetItemHeight(int index) const;
  // The stand-in of the system's capacity (tests use small limits).
  void SetItemLimit(int limit);
};

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  int AddString(const char* text);
  int InsertString(int index, const char* text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetLBText(int index, CString& text) const;
  void GetLBText(int index, char* buffer) const = delete;
  int GetLBTextLen(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  int GetCurSel() const;
  int SetCurSel(int index);  // -1: no selection, empty edit field
  int FindString(int startAfter, const char* prefix) const;
  int FindStringExact(int startAfter, const char* text) const;
  int SelectString(int startAfter, const char* prefix);
  BOOL LimitText(int max);
  BOOL SetEditSel(int start, int end);
  void Clear();  // deletes the selected text of the edit field
  // Window text: the edit field's text (drop-down and simple combos) or the selected
  // item's text (drop-down lists). Setting it on a combo with an edit field shows the
  // text and clears the list selection unless the selected item has that text.
  void SetWindowText(const char* text) override;
  void GetWindowText(CString& text) const override;
  BOOL HasEdit() const { return (GetStyle() & 3) != CBS_DROPDOWNLIST; }
  // As the user would: selects an item and sends CBN_SELCHANGE and CBN_SELENDOK.
  void UserSelect(int index);
  // As the user would: types a text into the edit field (CBN_EDITCHANGE).
  void UserType(const char* text);
  // A combo box made at run time as a child of parent (CBS_* and WS_* styles); the
  // rectangle's height is that of the dropped list.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
};

// Icons: the program's icon resources, square pictures registered at start-up by id.
namespace platform {
// pixels: size x size colours, row by row from the top; CLR_NONE marks transparent ones.
void RegisterIcon(UINT id, int size, std::vector<COLORREF> pixels);
}  // namespace platform
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
// The icon resource of that id, or null.
HICON LoadIconResource(UINT id);
// The size of an icon in pixels (0 for null).
int IconSize(HICON icon);
// Draws the icon at (x, y) at its own size, or scaled to size x size pixels.
BOOL DrawIconAt(class CDC* dc, int x, int y, HICON icon, int size = 0);

// Image lists: icons of one size, drawn by index.
constexpr UINT ILC_MASK = 0x1, ILC_COLOR = 0x0, ILC_COLOR32 = 0x20;
constexpr UINT ILD_NORMAL = 0x0, ILD_TRANSPARENT = 0x1, ILD_BLEND25 = 0x2, ILD_BLEND50 = 0x4,
               ILD_SELECTED = ILD_BLEND50, ILD_OVERLAYMASK = 0xF00;
constexpr UINT INDEXTOOVERLAYMASK(UINT i) { return i << 8; }
struct IMAGEINFO {
  RECT rcImage;
};
class CImageList {
 public:
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // Appends the icon; its index, or -1.
  int Add(HICON icon);
  int GetImageCount() const { return static_cast<int>(m_icons.size()); }
  BOOL GetImageInfo(int image, IMAGEINFO* info) const;
  // Draws image at the point in the list's size; ILD_BLEND50 mixes it half with the
  // background colour (CLR_NONE: none), an overlay index in ILD_OVERLAYMASK draws that
  // image over it.
  BOOL Draw(class CDC* dc, int image, POINT p, UINT style);
  void SetBkColor(COLORREF color) { m_crBack = color; }
  int Width() const { return m_cx; }
  int Height() const { return m_cy; }

 private:
  std::vector<HICON> m_icons;
  int m_cx = 0, m_cy = 0;
  COLORREF m_crBack = CLR_NONE;
  bool m_bCreated = false;
};

// List view item states, next-item flags and find flags.
constexpr UINT LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2, LVIS_CUT = 0x4, LVIS_DROPHILITED = 0x8,
               LVIS_OVERLAYMASK = 0x0F00, LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT LVIF_TEXT = 0x1, LVIF_IMAGE = 0x2, LVIF_PARAM = 0x4, LVIF_STATE = 0x8;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }
constexpr UINT LVN_ENDLABELEDIT = static_cast<UINT>(-106);
// Image list kinds and the list messages a subclass may map (MapMessage) to see the
// list's image lists and colours being set (lParam the image list or the colour).
constexpr int LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2;
constexpr UINT LVM_SETBKCOLOR = 0x1001, LVM_SETIMAGELIST = 0x1003, LVM_SETTEXTCOLOR = 0x1024,
               LVM_SETTEXTBKCOLOR = 0x1026;
struct LVITEM {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  char* pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};
using LV_ITEM = LVITEM;
struct NMLVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};
using LV_DISPINFO = NMLVDISPINFO;
constexpr UINT LVNI_ALL = 0, LVNI_FOCUSED = 1, LVNI_SELECTED = 2;
constexpr UINT LVFI_PARAM = 1, LVFI_STRING = 2, LVFI_PARTIAL = 8, LVFI_WRAP = 0x20;
constexpr int LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2;
struct LVFINDINFO {
  UINT flags;
  const char* psz;
  LPARAM lParam;
};

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
 public:
  int InsertColumn(int col, const char* heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int col);
  BOOL SetColumnWidth(int col, int width);
  int GetColumnWidth(int col) const;
  int InsertItem(int index, const char* text);  // its index (sorted styles choose it), or -1
  // With an image and a state (LVIF_* mask; the state bits under stateMask, the state
  // image index in LVIS_STATEIMAGEMASK).
  int InsertItem(UINT mask, int index, const char* text, UINT state, UINT stateMask, int image, LPARAM param);
  // The colour of the items' text (black until set).
  BOOL SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  // The background colours (white until set).
  BOOL SetTextBkColor(COLORREF color);
  BOOL SetBkColor(COLORREF color);
  // The image lists (LVSIL_*; the list does not own them); the previous one.
  CImageList* SetImageList(CImageList* list, int kind);
  CImageList* GetImageList(int kind) const;
  // The image index of an item (0 unless set).
  int GetItemImage(int index) const;
  BOOL SetItemText(int index, int subItem, const char* text);
  CString GetItemText(int index, int subItem) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  int GetSelectedCount() const;
  int GetNextItem(int start, UINT flags) const;
  UINT GetItemState(int index, UINT mask) const;
  BOOL SetItemState(int index, UINT state, UINT mask);  // index -1: every item
  int FindItem(LVFINDINFO* info, int start = -1) const;
  BOOL EnsureVisible(int index, BOOL partialOK);
  int GetTopIndex() const;
  // As the user would: clicks (selects only this item, NM_CLICK) or double-clicks an item.
  void UserClick(int index);
  void UserDoubleClick(int index);
  // An owner-drawn report list (LVS_OWNERDRAWFIXED) paints each row through this: the
  // row's rectangle (across every column, client coordinates) in rcItem, its index in
  // itemID, ODS_SELECTED and ODS_FOCUS (the focused row of a list with the focus).
  virtual void DrawItem(LPDRAWITEMSTRUCT dis) { (void)dis; }
  // The rectangle of a row in client coordinates (the header above it included in the
  // client area), across every column; FALSE outside the list.
  BOOL GetItemRect(int index, LPRECT rect, UINT code = 0) const;
  int GetColumnCount() const;
  int GetColumnFormat(int col) const;  // LVCFMT_LEFT, _RIGHT or _CENTER
  // The row under a client point, or -1.
  int HitTest(CPoint point) const;
  // Scrolls the rows by the given pixels.
  BOOL Scroll(CSize size);
  // Repaints the rows first to last.
  BOOL RedrawItems(int first, int last);
  // A press in a list with LVS_EDITLABELS reaches this (the default: the row under the
  // point becomes the one selected and focused row, NM_CLICK to the parent); its
  // release reaches OnLButtonUp.
  void OnLButtonDown(UINT flags, CPoint point) override;

 private:
  CImageList* m_imageLists[3] = {};
};
