// The in-place value edits.
#include "value_edits.h"
#include "afx_input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "heptal.h"
#include "lodrix.h"
#include "raster_dc.h"
#include "velmora.h"

// Runs small edit controls laid over a value and treats the loss of the focus as the commit. The
// two metrics edits enter themselves in OpenValueEdits, select their text in OnCreate, and hand
// the focus to the parent on Tab, Enter, Escape, a paging or an arrow key. OnKillFocus then stores
// the number and destroys the window, and PostNcDestroy drops the entry and deletes the object.
// The list cell edit works alike for Enter and Escape, but is not entered in the list and reports
// its text to the list's owner. The edits must be made with new, as they delete themselves.
IMPLEMENT_DYNAMIC(CCharCodeEdit, CEdit)
IMPLEMENT_DYNAMIC(CCharNameEdit, CEdit)
IMPLEMENT_DYNAMIC(CValueEdit, CEdit)

std::vector<OpenValueEdit>& OpenValueEdits() {
  static std::vector<OpenValueEdit> open;  // process-wide: the edits open now
  return open;
}

void EndValueEdits(CWnd* owner) {
  // Walks a copy, because OnKillFocus destroys the edit and PostNcDestroy then erases its entry,
  // which would invalidate iterators into the live list. Each pointer is looked up in the live
  // list before use, as ending one edit may already have deleted another.
  const std::vector<OpenValueEdit> open = OpenValueEdits();
  for (const OpenValueEdit& e : open) {
    const auto& now = OpenValueEdits();
    const bool alive = std::any_of(now.begin(), now.end(), [&](const OpenValueEdit& o) { return o.edit == e.edit; });
    if (alive && e.owner == owner) e.edit->OnKillFocus(nullptr);
  }
}

namespace {
void Forget(CEdit* edit) {
  auto& open = OpenValueEdits();
  open.erase(std::remove_if(open.begin(), open.end(), [&](const OpenValueEdit& o) { return o.edit == edit; }),
             open.end());
}
}  // namespace

// One flag for the whole class: while one edit commits, a focus loss reaching any edit of that
// class returns at once.
int CCharCodeEdit::s_bCommitting = 0;
int CCharNameEdit::s_bCommitting = 0;

namespace {
constexpr DWORD kSelfStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;

void Open(CEdit* edit, const CString& text) {
  edit->SetWindowText(text);
  edit->SetFocus();
  edit->SetSel(0, -1);
}

// Widens the edit to the right (up to the parent's client edge) when its text needs it.
void Widen(CEdit* edit, CFont* font, const std::string& suffix) {
  CString text;
  edit->GetWindowText(text);
  CRasterDC dc(1, 1);
  if (font) dc.SelectObject(font);
  // The room to spare is the suffix when there is one, otherwise 5 pixels. Without a font the text
  // is measured in the one the raster DC starts with.
  const int want = dc.GetTextExtent(text.str() + suffix).cx + (suffix.empty() ? 5 : 0);
  CRect client;
  edit->GetClientRect(&client);
  if (client.Width() >= want) return;
  CWnd* parent = edit->GetParent();
  if (!parent) return;
  CRect pc, mine;
  parent->GetClientRect(&pc);
  edit->GetWindowRect(&mine);
  parent->ScreenToClient(&mine);
  const int right = std::min<int>(pc.right, mine.left + want);
  // The edit never shrinks: with its left at 100, 60 wanted and the parent ending at 140 it gets
  // 40, but a window already 50 wide stays at 50.
  edit->MoveWindow(mine.left, mine.top, std::max<int>(mine.Width(), right - mine.left), mine.Height());
}

bool EndsEdit(UINT key) {
  return key == VK_PRIOR || key == VK_NEXT || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

// The two metrics edits take their own system keys.
bool SwallowSysChar(const MSG* msg) { return msg->message == WM_SYSCHAR; }
}  // namespace

// ------------------------------------------------------------------ kerning pair value

CCharCodeEdit::CCharCodeEdit(CWnd* parent, const RECT& rect, DWORD style, UINT id, CString text, HGLOBAL kernPairs,
                             int pair)
    : m_hKernPairs(kernPairs), m_nKernPair(pair), m_strOriginal(text), m_rcEdit(rect) {
  OpenValueEdits().push_back({this, parent});
  CEdit::Create(style | kSelfStyle, rect, parent, id);
}

int CCharCodeEdit::OnCreate() {
  Open(this, m_strOriginal);
  return 0;
}

int CCharCodeEdit::PairValue(HGLOBAL pairs, int pair) {
  // A pair needs its whole record in the block: pair 2 needs 3 * 44 = 132 bytes, and its value is
  // read at 2 * 44 + 40 = 128.
  if (!pairs || pair < 0 || GlobalSize(pairs) < static_cast<SIZE_T>(pair + 1) * kKernPairRecord) return 0;
  HandleClass h(pairs, 1);
  std::int32_t v = 0;
  std::memcpy(&v, static_cast<const char*>(h.Lock()) + pair * kKernPairRecord + 40, sizeof v);
  return v;
}

void CCharCodeEdit::OnChar(UINT ch, UINT, UINT) {
  if (ch == '\t' || ch == '\r') {
    // Moving the focus runs OnKillFocus, which commits and deletes this object, so no member may
    // be used after the call.
    if (CWnd* p = GetParent()) p->SetFocus();
  } else if (ch == 0x1B) {
    // Escape also ends in OnKillFocus; with the original text back, the number read there is the
    // old one.
    SetWindowText(m_strOriginal);
    if (CWnd* p = GetParent()) p->SetFocus();
  } else {
    Default();
    Widen(this, nullptr, "  ");
  }
}

void CCharCodeEdit::OnKeyDown(UINT key, UINT, UINT) {
  if (EndsEdit(key)) {
    if (CWnd* p = GetParent()) p->SetFocus();
    return;
  }
  Default();
}

BOOL CCharCodeEdit::PreTranslateMessage(MSG* msg) { return SwallowSysChar(msg) ? TRUE : CEdit::PreTranslateMessage(msg); }

void CCharCodeEdit::OnKillFocus(CWnd*) {
  if (s_bCommitting) return;
  s_bCommitting = 1;
  CString text;
  GetWindowText(text);
  int v = 0;
  CWnd* parent = GetParent();
  // Only a leading integer counts: "12abc" stores 12, while an empty text or "abc" leaves the
  // record alone. The size is checked again before the write, and an unchanged value causes no
  // write and no repaint.
  if (std::sscanf(text.str().c_str(), "%d", &v) == 1 && m_hKernPairs && m_nKernPair >= 0 &&
      GlobalSize(m_hKernPairs) >= static_cast<SIZE_T>(m_nKernPair + 1) * kKernPairRecord &&
      v != PairValue(m_hKernPairs, m_nKernPair)) {
    {
      HandleClass h(m_hKernPairs, 1);
      const std::int32_t value = v;
      std::memcpy(static_cast<char*>(h.Lock()) + m_nKernPair * kKernPairRecord + 40, &value, sizeof value);
    }
    if (parent) parent->Invalidate(TRUE);
  }
  s_bCommitting = 0;
  if (m_hWnd) DestroyWindow();  // closes the edit; the object goes with it
}

void CCharCodeEdit::PostNcDestroy() {
  Forget(this);
  delete this;
}

// ------------------------------------------------------------------ width and side bearings

CCharNameEdit::CCharNameEdit(CWnd* parent, const RECT& rect, DWORD style, UINT id, CString text, QKCharData* glyph,
                             int field, CVelmoraDoc* doc)
    : m_nField(field), m_pDoc(doc), m_strOriginal(text), m_rcEdit(rect) {
  if (glyph) m_glyph.CopyFrom(*glyph);
  OpenValueEdits().push_back({this, parent});
  CEdit::Create(style | kSelfStyle, rect, parent, id);
}

int CCharNameEdit::OnCreate() {
  CRasterDC dc(1, 1);
  LOGFONT lf{};
  // 8 points in pixels: at 96 per inch 768 / 72 gives 10. The negative sign asks for the character
  // height, not the cell height.
  lf.lfHeight = -(dc.GetDeviceCaps(LOGPIXELSX) * 8 / 72);
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
  m_font.CreateFontIndirect(&lf);
  Open(this, m_strOriginal);
  return 0;
}

void CCharNameEdit::OnChar(UINT ch, UINT, UINT) {
  if (ch == '\t' || ch == '\r') {
    if (CWnd* p = GetParent()) p->SetFocus();
  } else if (ch == 0x1B) {
    SetWindowText(m_strOriginal);
    if (CWnd* p = GetParent()) p->SetFocus();
  } else {
    Default();
    Widen(this, &m_font, "  ");
  }
}

void CCharNameEdit::OnKeyDown(UINT key, UINT, UINT) {
  if (EndsEdit(key)) {
    if (CWnd* p = GetParent()) p->SetFocus();
    return;
  }
  Default();
}

BOOL CCharNameEdit::PreTranslateMessage(MSG* msg) { return SwallowSysChar(msg) ? TRUE : CEdit::PreTranslateMessage(msg); }

void CCharNameEdit::ApplyField(QKCharData& g, int field, int v) {
  const int T = static_cast<std::uint16_t>(g.m_header[8]);
  int L = g.m_header[9];
  const int W = g.m_header[10];
  int R = g.m_header[11];
  const int xmin = g.m_header[12], xmax = g.m_header[13];
  if (field == 0) {
    if (T != v) {
      // The right bearing takes what is left, so an odd change still adds up. With T 100, L 10, W
      // 80 and v 107, L becomes 13 and R 107 - 80 - 13 = 14.
      L = L + (v - T) / 2;  // half of the change to each side bearing
      R = v - W - L;
    }
  } else if (field == 1) {
    L = v;
  } else if (field == 2) {
    R = v;
  }
  // The edges follow from the outline's extent and the new bearings; the outline itself does not
  // move.
  g.m_lLeftEdge = xmin - L;
  g.m_lRightEdge = R + xmax;
  g.m_header[8] = static_cast<std::int16_t>(W + R + L);
  g.m_header[9] = static_cast<std::int16_t>(L);
  g.m_header[11] = static_cast<std::int16_t>(R);
}

void CCharNameEdit::OnKillFocus(CWnd*) {
  if (s_bCommitting) return;
  s_bCommitting = 1;
  CString text;
  GetWindowText(text);
  int v = 0;
  if (std::sscanf(text.str().c_str(), "%d", &v) == 1 && m_pDoc) {
    ApplyField(m_glyph, m_nField, v);
    char previous[5];
    // The save runs with "write" in the command field, and the five bytes it replaces are put back
    // afterwards. No terminating null is copied.
    std::memcpy(previous, m_pDoc->m_file.m_szCommand, 5);
    std::memcpy(m_pDoc->m_file.m_szCommand, "write", 5);
    Lodrix_SaveCharKXY(&m_pDoc->m_file, static_cast<std::uint16_t>(m_glyph.m_header[3]), &m_glyph);
    std::memcpy(m_pDoc->m_file.m_szCommand, previous, 5);
  }
  s_bCommitting = 0;
  if (m_hWnd) DestroyWindow();
}

void CCharNameEdit::PostNcDestroy() {
  Forget(this);
  delete this;
}

// ------------------------------------------------------------------ list cell

CValueEdit::CValueEdit(int item, int subItem, CString text) : m_nItem(item), m_nSubItem(subItem), m_strText(text) {}

int CValueEdit::OnCreate() {
  m_pList = GetParent();
  Open(this, m_strText);
  return 0;
}

void CValueEdit::OnChar(UINT ch, UINT, UINT) {
  if ((ch >= '0' && ch <= '9') || ch == '-' || ch == 0x08) {
    Default();
    Widen(this, nullptr, "");
  } else if (ch == '\r') {
    if (CWnd* p = GetParent()) p->SetFocus();
  } else if (ch == 0x1B) {
    // Set before the focus moves, because OnKillFocus reads it to choose between the text and
    // null.
    m_bCancel = 1;
    if (CWnd* p = GetParent()) p->SetFocus();
  }
}

BOOL CValueEdit::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN &&
      (msg->wParam == VK_RETURN || msg->wParam == VK_DELETE || msg->wParam == VK_ESCAPE || GetKeyState(VK_CONTROL))) {
    // Enter, Delete and Escape are dispatched here, ahead of the base class's handling;
    // TranslateMessage makes the WM_CHAR that OnChar waits for.
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
  }
  return CEdit::PreTranslateMessage(msg);
}

void CValueEdit::OnKillFocus(CWnd*) {
  CString text;
  GetWindowText(text);
  std::string buffer = text.str();
  CWnd* list = m_pList ? m_pList : GetParent();
  CWnd* owner = list ? list->GetParent() : nullptr;
  if (list && owner) {
    NMLVDISPINFO info{};
    info.hdr.hwndFrom = list->m_hWnd;
    info.hdr.idFrom = static_cast<std::uintptr_t>(GetDlgCtrlID());
    info.hdr.code = LVN_ENDLABELEDIT;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = m_nItem;
    info.item.iSubItem = m_nSubItem;
    // Points into a local buffer, so the owner must copy the text before OnNotify returns.
    info.item.pszText = m_bCancel ? nullptr : buffer.data();
    info.item.cchTextMax = static_cast<int>(buffer.size());
    LRESULT result = 0;
    owner->OnNotify(static_cast<WPARAM>(list->GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info), &result);
  }
  DestroyWindow();
}

void CValueEdit::PostNcDestroy() { delete this; }
