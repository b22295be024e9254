// The font administration window: creation, layout, scrolling, focus and closing, the
// selection by mouse and keys, and the popup menu.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "afx_clipboard.h"
#include "afx_input.h"
#include "afx_profile.h"
#include "app_commands.h"
#include "cha_list.h"
#include "editor_model.h"
#include "font_admin_window.h"
#include "font_document.h"
#include "heptal.h"
#include "parameter_dialogs.h"
#include "string_table.h"

namespace editorkit {

// Runs a child window that shows 256 character cells of a font in a scrolling grid below a header
// band. An inner client window receives paint, size, mouse and key messages and passes them to the
// frame, which holds the state. Layout derives columns, rows and scroll range from the client
// size, and GetCellRect, HitTest and the keyboard cursor all compute from those values and the top
// row. Selection lives in one flag per cell, and changes made through Select also mark the cell
// for repainting. The document and host pointers are set by Attach and cleared by Detach, so code
// that reaches through them tests them first.
IMPLEMENT_DYNAMIC(FontAdminFrm, CMDIChildWnd)

namespace {
constexpr int kCellWidth = 30, kCellHeight = 45, kHeaderHeight = 45;
}  // namespace

// ------------------------------------------------------------------ client window

FontAdminClient::FontAdminClient(FontAdminFrm* frame) : m_pFrame(frame) {}
void FontAdminClient::OnPaint(CDC* dc) { m_pFrame->OnPaint(dc); }
void FontAdminClient::OnSize(UINT type, int cx, int cy) { m_pFrame->OnSize(type, cx, cy); }
void FontAdminClient::OnVScroll(UINT code, UINT pos, CWnd* bar) { m_pFrame->OnVScroll(code, pos, bar); }
void FontAdminClient::OnLButtonDown(UINT flags, CPoint p) {
  // The focus step runs before the click is handled, so the host's font view is already the
  // current one when the selection changes.
  m_pFrame->OnSetFocus(nullptr);
  m_pFrame->OnLButtonDown(flags, p);
}
void FontAdminClient::OnMouseMove(UINT flags, CPoint p) { m_pFrame->OnMouseMove(flags, p); }
void FontAdminClient::OnLButtonDblClk(UINT flags, CPoint p) { m_pFrame->OnLButtonDblClk(flags, p); }
void FontAdminClient::OnRButtonDown(UINT flags, CPoint p) { m_pFrame->OnRButtonDown(flags, p); }
void FontAdminClient::OnKeyDown(UINT key, UINT repeat, UINT flags) { m_pFrame->OnKeyDown(key, repeat, flags); }
void FontAdminClient::OnKillFocus(CWnd* newWnd) { m_pFrame->OnKillFocus(newWnd); }
BOOL FontAdminClient::OnCmdMsg(UINT id, UINT code) {
  // The header controls notify the window they sit in; the frame handles them.
  if (CWnd::OnCmdMsg(id, code)) return TRUE;
  // The qualified name turns off virtual dispatch: the lookup goes straight to the CCmdTarget
  // handler on the frame, past any routing that a class in between adds.
  return m_pFrame->CCmdTarget::OnCmdMsg(id, code);
}

// ------------------------------------------------------------------ frame

FontAdminFrm::FontAdminFrm(const FontAdminTable& table) : m_table(table) {
  m_nClipboardFormat = RegisterClipboardFormat(table.clipboardFormat);
  m_strCodeColumn = "ANNumLat1";
  // Selection, repaint flags and drag cells get defined values here, before any window exists,
  // because messages can arrive as soon as the client is created.
  ClearSelection();
  std::fill(std::begin(m_bRepaint), std::end(m_bRepaint), 0);
  m_nAnchorCell = m_nLastCell = -1;
  MapMessage(kCloseLostFont, [this](WPARAM, LPARAM) {
    OnFileClose();
    return LRESULT(0);
  });
  MapCommand(ID_FILE_CLOSE, 0, [this] { OnFileClose(); });
  MapCommand(ID_FONTADMIN_SELECT_ALL, 0, [this] { OnEditSelectAll(); });
  MapCommand(ID_FONTADMIN_COPY, 0, [this] { OnEditCopy(); });
  MapCommand(ID_FONTADMIN_CUT, 0, [this] { OnEditCut(); });
  MapCommand(ID_FONTADMIN_PASTE, 0, [this] { OnEditPaste(); });
  MapCommand(ID_EDIT_PASTE_BY_CHAR_NUMBER, 0, [this] { OnEditPasteByCharNumber(); });
  MapCommand(ID_EDIT_MERGE, 0, [this] { OnEditMerge(); });
  MapCommand(ID_FILE_DELETE_CHARACTER, 0, [this] { OnFileDeleteCharacter(); });
  MapCommand(ID_FILE_PRINT, 0, [this] { OnFilePrint(); });
  MapCommand(ID_VIEW_FONT_ADMINISTRATION, 0, [this] { OnViewFontAdministration(); });
  MapCommand(IDC_CHA_FILE_BUTTON, BN_CLICKED, [this] { OnLoadChaFile(); });
  MapCommand(IDC_CODE_PAGE_LIST, CBN_SELCHANGE, [this] { OnSelchangeCombo7888(); });
  MapCommand(IDC_NUMBER_DISPLAY_LIST, CBN_SELCHANGE, [this] { OnSelchangeCombo7889(); });
  MapCommand(IDC_UNICODE_HIGH_LIST, CBN_SELCHANGE, [this] { OnSelchangeCombo7890(); });
  MapCommand(IDC_UNICODE_LOW_LIST, CBN_SELCHANGE, [this] { OnSelchangeCombo7891(); });
  // Copy and cut follow the selection, while the three paste-like commands follow the clipboard.
  // Both lambdas capture this, so they must not outlive the frame; the destructor drops them.
  auto selection = [this](CCmdUI* ui) { ui->Enable(HasSelection()); };
  auto clipboard = [this](CCmdUI* ui) { ui->Enable(IsClipboardFormatAvailable(m_nClipboardFormat)); };
  platform::MapUpdateCommandUI(this, ID_FONTADMIN_COPY, selection);
  platform::MapUpdateCommandUI(this, ID_FONTADMIN_CUT, selection);
  platform::MapUpdateCommandUI(this, ID_FONTADMIN_PASTE, clipboard);
  platform::MapUpdateCommandUI(this, ID_EDIT_PASTE_BY_CHAR_NUMBER, clipboard);
  platform::MapUpdateCommandUI(this, ID_EDIT_MERGE, clipboard);
  MapBatchCommands();
}

FontAdminFrm::~FontAdminFrm() { platform::ForgetUpdateHandlers(this); }

// The class name, style and rectangle passed in are ignored: the frame comes from the table's
// resource, and its size from PreCreateWindow and later InitialUpdateFrame. Without a parent the
// main window takes that role.
BOOL FontAdminFrm::Create(const char*, const char* windowName, DWORD, const RECT&, CWnd* parent, CCreateContext*) {
  if (windowName) m_strTitle = windowName;
  if (!LoadFrame(m_table.frameResource, WS_CHILD | WS_VISIBLE, parent ? parent : AfxGetMainWnd())) return FALSE;
  if (windowName) SetWindowText(windowName);
  return TRUE;
}

// Proposes a width of 16 cells of 30 pixels plus scroll bar and edges. A main window lower than
// 800 pixels reduces the height to a multiple of 16, but never below 150: with a client height of
// 700 and a caption of 20, 680 / 16 * 16 gives 672, and the caption is added again.
BOOL FontAdminFrm::PreCreateWindow(CSize& size) {
  CRect c(0, 0, 1000, 900);
  if (CWnd* main = AfxGetMainWnd()) main->GetClientRect(&c);
  const int extra = GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXEDGE);
  int height = 800;
  if (c.Height() < 800) height = (c.Height() - GetSystemMetrics(SM_CYCAPTION)) / 16 * 16;
  size = CSize(extra + 480 + 2 * GetSystemMetrics(SM_CXEDGE), std::max(height, 150) + GetSystemMetrics(SM_CYCAPTION));
  return TRUE;
}

// Builds the client window first, since the header controls are its children, then fills the lists
// and loads the code table. A return of -1 reports that creation failed.
int FontAdminFrm::OnCreate() {
  m_pClient = std::make_unique<FontAdminClient>(this);
  if (!m_pClient->Create("FontAdminClient", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 500, 800), this, 0))
    return -1;
  SetClientWindow(m_pClient.get());
  CWnd* host = m_pClient.get();
  // 1. The header controls.
  m_pChaFileButton = new CButton;
  m_pChaFileButton->Create("Cha File", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(15, 15, 85, 38), host,
                           IDC_CHA_FILE_BUTTON);
  auto makeList = [host](UINT id, const CRect& r) {
    auto* list = new CComboBox;
    list->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, r, host, id);
    return list;
  };
  // For a drop-down list the rectangle's height includes the opened list, which is why the bottoms
  // lie at 950 although the closed controls sit in the 45 pixel header.
  m_pCodePageCombo = makeList(IDC_CODE_PAGE_LIST, CRect(110, 15, 240, 950));
  m_pNumberDisplayCombo = makeList(IDC_NUMBER_DISPLAY_LIST, CRect(260, 15, 360, 950));
  m_pUnicodeHighCombo = makeList(IDC_UNICODE_HIGH_LIST, CRect(360, 15, 410, 950));
  m_pUnicodeLowCombo = makeList(IDC_UNICODE_LOW_LIST, CRect(410, 15, 460, 950));
  // 2. The standard layout file beside the program.
  m_strChaFile = platform::DataFolder() + editorkit::StandardLayoutFile();
  // 3., 4. Number display and digits.
  m_pNumberDisplayCombo->ResetContent();
  for (const char* s : fontadmin::g_strNumberDisplay) m_pNumberDisplayCombo->AddString(s);
  m_pNumberDisplayCombo->SetCurSel(m_pNumberDisplayCombo->FindString(-1, "Korrin"));
  for (CComboBox* digits : {m_pUnicodeHighCombo, m_pUnicodeLowCombo}) {
    digits->ResetContent();
    for (const char* s : fontadmin::g_strHexDigit) digits->AddString(s);
    digits->SetCurSel(0);
  }
  // 5. The code pages of the layout file.
  CHALIST table;
  // Initialised before the read because both branches below hand the table to chalist_free, also
  // when the file could not be read.
  chalist_init(&table);
  if (fontadmin::ReadLayoutFile(m_table, m_strChaFile.c_str(), &table) == 0) {
    m_pCodePageCombo->ResetContent();
    for (int k = 0; k < table.sNoOfKeys; ++k) {
      const std::string name = fontadmin::MapCodePageName(table.pChaColomn[k].name ? table.pChaColomn[k].name : "", m_table.codePages, m_table.codePageCount);
      if (!name.empty()) m_pCodePageCombo->AddString(name.c_str());
    }
    m_pCodePageCombo->SetCurSel(m_pCodePageCombo->FindString(-1, "Korrin-Number"));
    chalist_free(&table);
    LoadCodeTable(m_strChaFile, "KorrinNum");
    OnSelchangeCombo7888();
  } else {
    chalist_free(&table);
    AfxMessageBox("Sorry, cannot open " + m_strChaFile, MB_OK);
    m_pCodePageCombo->ResetContent();
    m_pCodePageCombo->SetCurSel(m_pCodePageCombo->AddString("Korrin-Number"));
    m_strCodeColumn = "KorrinNum";
    // Without a layout file each cell maps to the character of its own index, so cell 65 shows
    // character 65. Cell 0 stays 0, the value that the other methods take as "no character here".
    for (int i = 1; i < 256; ++i) m_nCharNumber[i] = i;
    m_nCharNumber[0] = 0;
  }
  // 6., 7. Centred, laid out from the creation size.
  CRect client;
  m_pClient->GetClientRect(&client);
  // The minimum of 90 guarantees 3 columns and, after one cell height is taken off for the header,
  // 1 visible row. GetCellRect and GetCellRowColumn divide by m_nColumns, so it must never become
  // 0.
  const int w = std::max(client.Width() / kCellWidth * kCellWidth, 90);
  const int h = std::max(client.Height() / kCellHeight * kCellHeight, 90);
  m_nColumns = w / kCellWidth;
  m_nVisibleRows = h / kCellHeight - 1;
  m_nRows = 255 / m_nColumns + 1;
  m_nTopRow = 0;
  return 0;
}

void FontAdminFrm::InitialUpdateFrame(CDocument*, BOOL makeVisible) {
  if (makeVisible) ActivateFrame(-1);
  // The first size: a client of 16 columns (the scroll bar and the frame beside it, as
  // wide as this desktop draws them) and the header with 16 rows, fewer rows where the
  // MDI area is lower (the grid then scrolls); centred in the area.
  CRect area(0, 0, 1000, 900);
  if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd())) main->GetMDIClientRect(&area);
  else if (CWnd* w = AfxGetMainWnd()) w->GetClientRect(&area);
  CRect outer, inner;
  GetWindowRect(&outer);
  GetClientRect(&inner);
  const int dw = outer.Width() - inner.Width(), dh = outer.Height() - inner.Height();
  // The count includes the header, so 17 stands for 16 grid rows and 2 for a single one. An area
  // 700 high with 30 pixels of frame gives 670 / 45 = 14, that is 13 grid rows.
  const int rows = std::clamp((area.Height() - dh) / kCellHeight, 2, 17);
  const int w = std::min(16 * kCellWidth + dw, std::max<int>(area.Width(), 90 + dw));
  const int h = rows * kCellHeight + dh;
  MoveWindow(std::max(0, (area.Width() - w) / 2), std::max(0, (area.Height() - h) / 2), w, h);
}

// The header controls are deleted before the base class tears down the windows, while their parent
// still exists.
BOOL FontAdminFrm::DestroyWindow() {
  OnDestroy();
  return CMDIChildWnd::DestroyWindow();
}

void FontAdminFrm::OnDestroy() {
  delete m_pChaFileButton;
  delete m_pCodePageCombo;
  delete m_pUnicodeHighCombo;
  delete m_pUnicodeLowCombo;
  delete m_pNumberDisplayCombo;
  // Clearing the pointers makes a second call harmless, as deleting a null pointer does nothing.
  m_pChaFileButton = nullptr;
  m_pCodePageCombo = m_pUnicodeHighCombo = m_pUnicodeLowCombo = m_pNumberDisplayCombo = nullptr;
}

void FontAdminFrm::OnFileClose() {
  // Telling the views or destroying the window can lead back here; the flag lets only the first
  // call through.
  if (m_bClosing) return;
  m_bClosing = true;
  if (m_pDocument)
    for (CView* v : m_pDocument->Views())
      if (auto* view = dynamic_cast<FontHost*>(v); view && view->AdminWindow() == this) view->AdminWindowClosed(this);
  // The host is asked separately because it may not be among the document's views, or the document
  // may be gone. The AdminWindow test skips a host that no longer refers to this window.
  // DestroyWindow comes last, so that the hosts are told while the window still exists.
  if (m_pHost && m_pHost->AdminWindow() == this) m_pHost->AdminWindowClosed(this);
  DestroyWindow();
}

BOOL FontAdminFrm::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  dc->FillSolidRect(&r, RGB(240, 240, 240));  // the button face of the desktop
  return TRUE;
}

// Answers with the inner client window's area, so the difference to GetWindowRect covers
// everything around the grid, scroll bar included. Before the client exists the result is an empty
// rectangle.
void FontAdminFrm::GetClientRect(LPRECT rect) const {
  if (!rect) return;
  if (m_pClient && m_pClient->m_hWnd) m_pClient->GetClientRect(rect);
  else *rect = RECT{0, 0, 0, 0};
}

// Recomputes the grid for a client size and scrolls back to the top. The scroll position counts
// rows: with 16 columns and 10 visible rows 160 cells show, so the maximum is (255 - 160) / 16 + 1
// = 6, and rows 6 to 15 fill the last position.
void FontAdminFrm::Layout(int cw, int ch) {
  const int w = std::max(cw / kCellWidth * kCellWidth, 90), h = std::max(ch / kCellHeight * kCellHeight, 90);
  m_nColumns = w / kCellWidth;
  m_nVisibleRows = h / kCellHeight - 1;
  m_nRows = 255 / m_nColumns + 1;
  m_nTopRow = 0;
  const int shown = std::min(m_nVisibleRows * m_nColumns, 256);
  const int max = shown < 256 ? (255 - shown) / m_nColumns + 1 : 0;
  if (m_pClient) {
    m_pClient->SetScrollRange(SB_VERT, 0, max, TRUE);
    m_pClient->SetScrollPos(SB_VERT, 0, TRUE);
  }
  // Column and row numbers may have changed, so the old keyboard cursor no longer names the same
  // cell; -1, -1 puts it on the heading corner.
  m_ptCursor = CPoint(-1, -1);
}

void FontAdminFrm::OnSize(UINT, int cw, int ch) {
  if (!m_pClient || !m_pClient->m_hWnd) return;
  // A client of 500 by 800 is cut to 480 by 765, 16 columns and 17 cell heights. Since that
  // differs, the window is resized and Layout waits for the next size message; a client that
  // already fits goes straight to Layout, which ends the sequence.
  const int w = std::max(cw / kCellWidth * kCellWidth, 90), h = std::max(ch / kCellHeight * kCellHeight, 90);
  if (cw == w && ch == h) {
    Layout(cw, ch);
    return;
  }
  // The window snaps to whole cells (a second size message brings the fitting client).
  CRect outer, inner;
  GetWindowRect(&outer);
  m_pClient->GetClientRect(&inner);
  const int dw = outer.Width() - inner.Width(), dh = outer.Height() - inner.Height();
  SetWindowPos(nullptr, 0, 0, w + dw, h + dh, SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void FontAdminFrm::OnVScroll(UINT code, UINT pos, CWnd*) {
  if (!m_pClient) return;
  int lo = 0, max = 0;
  m_pClient->GetScrollRange(SB_VERT, &lo, &max);
  int p = m_pClient->GetScrollPos(SB_VERT);
  // A line step moves one row and a page step three, both held within the scroll range. Codes not
  // listed leave without repainting.
  switch (code) {
    case SB_LINEUP: p = std::max(p - 1, 0); break;
    case SB_LINEDOWN: p = std::min(p + 1, max); break;
    case SB_PAGEUP: p = std::max(p - 3, 0); break;
    case SB_PAGEDOWN: p = std::min(p + 3, max); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: p = static_cast<int>(pos); break;
    default: return;
  }
  m_pClient->SetScrollPos(SB_VERT, p, TRUE);
  m_nTopRow = p;
  m_pClient->Invalidate(TRUE);
}

void FontAdminFrm::OnSetFocus(CWnd*) {
  if (m_pHost) m_pHost->MakeCurrentFontView();
  // All cells are flagged because the whole client is erased and drawn again.
  std::fill(std::begin(m_bRepaint), std::end(m_bRepaint), 1);
  if (m_pClient) m_pClient->Invalidate(TRUE);
}

void FontAdminFrm::OnKillFocus(CWnd*) {
  if (m_pDocument) SetWindowText(m_pDocument->GetPathName());
}

int FontAdminFrm::HasSelection() const {
  return std::any_of(std::begin(m_bSelected), std::end(m_bSelected), [](int s) { return s != 0; }) ? 1 : 0;
}

void FontAdminFrm::ClearSelection() { std::fill(std::begin(m_bSelected), std::end(m_bSelected), 0); }

// The document's presence set, built with its index.
int FontAdminFrm::CharExists(int charNumber) const {
  // Without a document or its index no character counts as present. The cast brings the number to
  // the unsigned 16-bit form in which characters are looked up.
  if (!m_pDocument || !m_pDocument->m_hIndex) return 0;
  return m_pDocument->HasCharacter(static_cast<std::uint16_t>(charNumber));
}

// The extra 1 in the row term leaves room for the header. With 16 columns and top row 1, cell 35
// is row 2, column 3: left 90, top 45 * (2 - 1 + 1) = 90, glyph area down to 120 and label band
// down to 135.
void FontAdminFrm::GetCellRect(int cell, int& left, int& glyphBottom, int& right, int& top, int& bandBottom) const {
  const int row = cell / m_nColumns, column = cell % m_nColumns;
  left = column * kCellWidth;
  top = kHeaderHeight * (row - m_nTopRow + 1);
  glyphBottom = top + 30;
  right = left + kCellWidth;
  bandBottom = top + kCellHeight;
}

void FontAdminFrm::GetCellRowColumn(int cell, int& row, int& column) const {
  if (cell < 0 || cell > 255) {
    // The value -2 stays apart from -1, which the keyboard cursor uses for the headings.
    row = column = -2;
    return;
  }
  row = cell / m_nColumns;
  column = cell % m_nColumns;
}

void FontAdminFrm::InvalidateCell(int cell) {
  if (cell < 0 || cell > 255) return;
  m_bRepaint[cell] = 1;
  int l, gb, r, t, bb;
  GetCellRect(cell, l, gb, r, t, bb);
  // Rows scrolled away have a top of 0 or less, while the first visible row starts at 45, so the
  // test skips cells hidden above the grid. The whole client is invalidated without erasing; the
  // flag records which cell changed.
  if (t > 20 && m_pClient) m_pClient->Invalidate(FALSE);
}

// Tests the cells in index order with both edges inclusive, so a point on a shared border belongs
// to the lower-numbered cell. A miss returns 255, which is also a real cell; only the hit flag
// tells the two apart.
int FontAdminFrm::HitTest(CPoint p, bool& hit) const {
  hit = false;
  for (int i = 0; i < 256; ++i) {
    int l, gb, r, t, bb;
    GetCellRect(i, l, gb, r, t, bb);
    if (t > 20 && l <= p.x && p.x <= l + kCellWidth && t <= p.y && p.y <= t + kCellHeight) {
      hit = true;
      return i;
    }
  }
  return 255;
}

// ------------------------------------------------------------------ selection

void FontAdminFrm::Select(int cell, int value) {
  // Out-of-range cells are ignored, which callers rely on when the last grid row is not full. An
  // unchanged value leaves early and causes no repaint.
  if (cell < 0 || cell > 255 || m_bSelected[cell] == value) return;
  m_bSelected[cell] = value;
  InvalidateCell(cell);
}

// A plain click clears everything first, so the toggle that follows always selects the clicked
// cell. With Shift the other cells keep their state and the clicked one flips. Ctrl also flips one
// cell, but leaves the drag anchor and the keyboard cursor where they were.
void FontAdminFrm::OnLButtonDown(UINT flags, CPoint p) {
  bool hit = false;
  const int c = HitTest(p, hit);
  if (!(flags & MK_CONTROL)) {
    m_nAnchorCell = m_nLastCell = c;
    if (hit) {
      int row, column;
      GetCellRowColumn(c, row, column);
      m_ptCursor = CPoint(column, row);
      if (!(flags & MK_SHIFT))
        for (int i = 0; i < 256; ++i) Select(i, 0);
      Select(c, m_bSelected[c] ? 0 : 1);
    }
  } else if (hit) {
    Select(c, m_bSelected[c] ? 0 : 1);
  }
}

void FontAdminFrm::OnMouseMove(UINT flags, CPoint p) {
  if (!(flags & MK_LBUTTON)) return;
  bool hit = false;
  const int c = HitTest(p, hit);
  if (hit) {
    int row, column;
    GetCellRowColumn(c, row, column);
    m_ptCursor = CPoint(column, row);
    const int a = m_nAnchorCell, l = m_nLastCell;
    if (flags & MK_SHIFT) {
      if (c != l) {
        // A Shift drag flips the cells passed since the last move and skips the lower end: going
        // from 5 to 8 flips 6, 7 and 8, and going back to 6 flips 7 and 8 again.
        for (int i = std::min(l, c) + 1; i <= std::max(l, c); ++i) Select(i, m_bSelected[i] ? 0 : 1);
        m_nLastCell = c;
      }
    } else if (a <= c && c < l) {
      for (int i = c + 1; i <= l; ++i) Select(i, 0);
    } else if (a <= c && l < c) {
      for (int i = l; i <= c; ++i) Select(i, 1);
    } else if (c <= a && l < c) {
      for (int i = l; i <= c - 1; ++i) Select(i, 0);
    } else if (c <= a && c < l) {
      for (int i = c; i <= l; ++i) Select(i, 1);
    }
  }
  m_nLastCell = c;
}

// The host opens by position in the document's number list, not by character number, so the number
// is searched first. A number that is not listed opens nothing.
void FontAdminFrm::OpenCharacterOf(int number) {
  if (!m_pHost || !m_pDocument) return;
  const auto& numbers = m_pDocument->Numbers();
  for (size_t i = 0; i < numbers.size(); ++i)
    if (numbers[i] == static_cast<std::uint16_t>(number)) {
      m_pHost->OpenCharacterAt(static_cast<int>(i));
      return;
    }
}

void FontAdminFrm::RebuildFontView() {
  if (m_pHost) m_pHost->RebuildCells();
}

void FontAdminFrm::Attach(CFontDocument* doc, FontHost* host) {
  m_pDocument = doc;
  m_pHost = host;
}

std::string FontAdminFrm::ClipboardPath() const { return fontadmin::ClipboardFilePath(m_table); }

void FontAdminFrm::Detach() {
  m_pDocument = nullptr;
  m_pHost = nullptr;
}

// Collects the font documents of the same template. The window's own document is appended if the
// template does not list it or there is no template, so the result is empty only without a
// document.
std::vector<CFontDocument*> FontAdminFrm::OpenDocuments() const {
  std::vector<CFontDocument*> docs;
  if (!m_pDocument) return docs;
  if (CDocTemplate* t = m_pDocument->GetDocTemplate()) {
    for (CDocument* d : t->Documents())
      if (auto* f = dynamic_cast<CFontDocument*>(d)) docs.push_back(f);
  }
  if (std::find(docs.begin(), docs.end(), m_pDocument) == docs.end()) docs.push_back(m_pDocument);
  return docs;
}

void FontAdminFrm::OnLButtonDblClk(UINT, CPoint p) {
  bool hit = false;
  const int c = HitTest(p, hit);
  // The first press of a double click already went through OnLButtonDown, so the cell is normally
  // selected by now. If that press deselected it, as a Ctrl click on a selected cell does, nothing
  // opens.
  if (hit && m_bSelected[c] && m_pDocument) {
    const int n = static_cast<std::uint16_t>(m_nCharNumber[c]);
    if (CharExists(n)) {
      OpenCharacterOf(n);
    } else if (n != 0 && m_pDocument->m_bReadOnly) {
      AfxMessageBox("The font " + m_pDocument->GetPathName().str() +
                        " is open only for reading: no character is made in it.",
                    MB_OK);
    } else if (n != 0 && !m_bFontLost) {
      // The character is made empty (the body size as its width) and opened.
      const int body = fontadmin::BodySizeOf(m_pDocument->m_header.Word(QKFontHeader::kBodySize));
      QKCharData glyph;
      MakeEmptyGlyph(glyph, n, body);
      glyph.m_header[10] = static_cast<std::int16_t>(body);
      int status = 0, status2 = 0;
      m_table.saveNew(1, &m_pDocument->m_file, n, &glyph, &status, &status2);
      // The font is reopened before the lookup, since CharExists answers from data built with the
      // index. The editor opens only if the new character is then really found.
      if (!ReopenFont()) return;
      if (CharExists(n)) OpenCharacterOf(n);
    }
  }
  if (hit && m_nCharNumber[c] == 0) {
    std::fill(std::begin(m_bRepaint), std::end(m_bRepaint), 1);
    if (m_pClient) m_pClient->Invalidate(FALSE);
  }
}

void FontAdminFrm::OnKeyDown(UINT key, UINT, UINT) {
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      int x = m_ptCursor.x, y = m_ptCursor.y;
      if (key == VK_LEFT) --x;
      else if (key == VK_RIGHT) ++x;
      else if (key == VK_UP) --y;
      else ++y;
      // The cursor may go to -1 in either direction, which stands for the headings: column -1
      // selects a whole row, row -1 a whole column. From -1, -1 the Right key gives 0, -1 and
      // selects column 0; Down then gives 0, 0 and selects cell 0 alone.
      x = std::clamp(x, -1, m_nColumns - 1);
      y = std::clamp(y, -1, m_nRows - 1);
      m_ptCursor = CPoint(x, y);
      if (!shift)
        for (int i = 0; i < 256; ++i) Select(i, 0);
      if (x == -1 && y == -1) {
        std::fill(std::begin(m_bRepaint), std::end(m_bRepaint), 0);
        if (m_pClient) m_pClient->Invalidate(TRUE);
      } else if (x == -1) {
        // The last row can run past the table: with 15 columns row 17 starts at cell 255, and
        // Select drops 256 to 269.
        for (int c = 0; c < m_nColumns; ++c) Select(y * m_nColumns + c, 1);
      } else if (y == -1) {
        for (int r = 0; r < m_nRows; ++r) Select(r * m_nColumns + x, 1);
      } else {
        Select(y * m_nColumns + x, 1);
      }
      break;
    }
    case VK_DELETE:
    case VK_BACK:
      OnFileDeleteCharacter();
      break;
    case 0x4F:  // O: one character editor per selected character
      // With size, position and activation all excluded, this call only raises the window in the
      // stacking order, before the editors open.
      SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
      for (int i = 0; i < 256; ++i)
        if (m_bSelected[i] && CharExists(static_cast<std::uint16_t>(m_nCharNumber[i])))
          OpenCharacterOf(static_cast<std::uint16_t>(m_nCharNumber[i]));
      break;
    default: break;
  }
}

void FontAdminFrm::OnEditSelectAll() {
  for (int i = 0; i < 256; ++i) {
    m_bRepaint[i] = 0;
    // Unlike a click or an arrow key, this selects only cells whose character exists in the font.
    // It writes the flags directly and repaints once at the end.
    m_bSelected[i] = m_nCharNumber[i] != 0 && CharExists(static_cast<std::uint16_t>(m_nCharNumber[i])) ? 1 : 0;
  }
  if (m_pClient) m_pClient->Invalidate(TRUE);
}

void FontAdminFrm::OnRButtonDown(UINT, CPoint) {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING | (HasSelection() ? MF_ENABLED : MF_GRAYED), ID_POPUP_COPY,
                  AfxLoadString(IDS_POPUP_COPY).c_str());
  menu.AppendMenu(MF_STRING | (IsClipboardFormatAvailable(m_nClipboardFormat) ? MF_ENABLED : MF_GRAYED),
                  ID_POPUP_PASTE, AfxLoadString(IDS_POPUP_PASTE).c_str());
  POINT at{0, 0};
  GetCursorPos(&at);
  // The menu needs screen coordinates, hence the cursor position instead of the client point
  // passed in. TPM_RETURNCMD returns the chosen id instead of sending a command, so the handlers
  // are called here; dismissing the menu gives 0 and does nothing.
  const UINT chosen = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, at.x, at.y, this);
  if (chosen == ID_POPUP_COPY) OnEditCopy();
  else if (chosen == ID_POPUP_PASTE) OnEditPaste();
  menu.DestroyMenu();
}

// The toggle reached while this window is the active one closes it.
void FontAdminFrm::OnViewFontAdministration() {
  if (m_pHost && m_pHost->AdminWindow() == this) m_pHost->ToggleFontAdministration();
  else OnFileClose();
}

}  // namespace editorkit
