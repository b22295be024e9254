// The in-place value edits of the list windows.
#include "cell_edits.h"

#include "afx_frame.h"
#include "afx_input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "heptal.h"
#include "raster_dc.h"

namespace editorkit {

// Runs the small edit boxes that open over a value in a list window. Ending keys commit nothing
// themselves: they move the focus to the parent, and OnKillFocus then reads the text, delivers the
// value and destroys the window. The edits based on CMetricsEdit enter themselves in
// OpenValueEdits, so that EndValueEdits can close them for an owner, and they write to their data
// directly; CValueEdit sends a list notification instead. PostNcDestroy deletes the object, so
// edits must be created with new and not touched after DestroyWindow.
IMPLEMENT_DYNAMIC(CCellEdit, CEdit)
IMPLEMENT_DYNAMIC(CMetricsEdit, CCellEdit)
IMPLEMENT_DYNAMIC(CCharCodeEdit, CMetricsEdit)
IMPLEMENT_DYNAMIC(CCharNameEdit, CMetricsEdit)
IMPLEMENT_DYNAMIC(CValueEdit, CCellEdit)

std::vector<OpenValueEdit>& OpenValueEdits() {
  static std::vector<OpenValueEdit> open;  // process-wide: the edits open now
  return open;
}

void EndValueEdits(CWnd* owner) {
  // Works on a copy, because ending an edit removes its entry from the live list and would upset a
  // loop over it.
  const std::vector<OpenValueEdit> open = OpenValueEdits();
  for (const OpenValueEdit& e : open) {
    const auto& now = OpenValueEdits();
    // Ending one edit may have closed another, whose pointer in the copy is then dead; the live
    // list is asked before each call.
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

constexpr DWORD kSelfStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;

bool IsNavigationKey(UINT key) {
  return key == VK_PRIOR || key == VK_NEXT || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

// A text that reads as an integer (leading blanks and a sign allowed).
bool ReadInt(const CString& text, int& v) { return std::sscanf(text.str().c_str(), "%d", &v) == 1; }
}  // namespace

// ------------------------------------------------------------------ the base

CFont* CCellEdit::WindowFont(CWnd* wnd) { return wnd ? wnd->GetFont() : nullptr; }

CSize CCellEdit::TextExtent(CDC* dc, const std::string& text) { return dc->GetTextExtent(text); }

CRect CCellEdit::ClientToScreenRect(CRect r) const {
  ClientToScreen(&r);
  return r;
}

void CCellEdit::Post(UINT message, WPARAM wParam, LPARAM lParam) { PostMessage(message, wParam, lParam); }

void CCellEdit::Begin(const CString& text) {
  SetWindowText(text);
  SetFocus();
  // Selects the whole text, so the first key typed replaces the old value.
  SetSel(0, -1);
}

// Widens the edit to fit its text and never narrows it. The new right edge stops at the parent's:
// in a parent 200 wide, an edit at left 150 that wants 80 ends at 200 and gets 50, unless it is
// wider already.
void CCellEdit::Grow(CFont* font, const std::string& suffix, int extra, const CRect* from) {
  CString text;
  GetWindowText(text);
  CRasterDC dc(1, 1);
  if (font) dc.SelectObject(font);
  const int want = TextExtent(&dc, text.str() + suffix).cx + extra;
  CWnd* parent = GetParent();
  if (!parent) return;
  CRect pc, mine;
  parent->GetClientRect(&pc);
  GetWindowRect(&mine);
  parent->ScreenToClient(&mine);
  CRect client;
  GetClientRect(&client);
  // With from given, the text is compared with the starting width, not with what the edit has
  // grown to; the max in MoveWindow then keeps the grown width.
  const int have = from ? from->Width() : client.Width();
  if (have >= want) return;
  const int right = std::min<int>(pc.right, mine.left + want);
  MoveWindow(mine.left, mine.top, std::max<int>(mine.Width(), right - mine.left), mine.Height());
}

void CCellEdit::EndToParent() {
  if (CWnd* p = GetParent()) p->SetFocus();
}

bool CCellEdit::EndingChar(UINT ch, const CString& original, UINT& endKey) {
  if (ch != '\t' && ch != '\r' && ch != 0x1B) return false;
  // Set before the focus moves, since endKey can be a member of this edit and the edit may be
  // deleted inside EndToParent.
  endKey = ch == '\t' ? VK_TAB : ch == '\r' ? VK_RETURN : VK_ESCAPE;
  // Escape still goes through the normal commit, which then reads the original text again.
  if (ch == 0x1B) SetWindowText(original);
  EndToParent();
  return true;
}

bool CCellEdit::EndingKey(UINT key, int arrowsEnd, UINT& endKey) {
  // Arrow and page keys end the edit only when arrowsEnd is set or Ctrl is held; otherwise they
  // move the caret as usual. A negative key state means the key is down.
  if (!IsNavigationKey(key) || !(arrowsEnd || GetKeyState(VK_CONTROL) < 0)) return false;
  endKey = key;
  EndToParent();
  return true;
}

BOOL CCellEdit::DispatchOwnKeys(MSG* msg) {
  if (msg->message != WM_KEYDOWN ||
      !(msg->wParam == VK_RETURN || msg->wParam == VK_DELETE || msg->wParam == VK_ESCAPE || GetKeyState(VK_CONTROL) < 0))
    return FALSE;
  // Needed for the WM_CHAR that follows Enter and Escape, which is where OnChar ends the edit.
  // Returning TRUE then keeps the message from being handled a second time.
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

void CCellEdit::NotifyEndLabelEdit(CWnd* list, std::uintptr_t idFrom, int item, int subItem, bool cancelled,
                                   NMLVDISPINFO& info, std::string& buffer) {
  CString text;
  GetWindowText(text);
  // The caller owns buffer because pszText points into it, so it must outlive the notification.
  buffer = text.str();
  info = NMLVDISPINFO{};
  info.hdr.hwndFrom = list ? list->m_hWnd : nullptr;
  info.hdr.idFrom = idFrom;
  info.hdr.code = LVN_ENDLABELEDIT;
  info.item.mask = LVIF_TEXT;
  info.item.iItem = item;
  info.item.iSubItem = subItem;
  // A null text is how a list control's notification says that the edit was cancelled.
  info.item.pszText = cancelled ? nullptr : buffer.data();
  info.item.cchTextMax = cancelled ? 0 : static_cast<int>(buffer.size());
  CWnd* owner = list ? list->GetParent() : nullptr;
  if (!owner) return;
  LRESULT result = 0;
  owner->OnNotify(static_cast<WPARAM>(list->GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info), &result);
}

// ------------------------------------------------------------------ the metrics edits

CMetricsEdit::CMetricsEdit(CWnd* parent, const RECT& rect, CString text) : m_strOriginal(text), m_rcEdit(rect) {
  OpenValueEdits().push_back({this, parent});
}

void CMetricsEdit::OnChar(UINT ch, UINT, UINT) {
  // Returns at once: after an ending key this object may no longer exist.
  if (EndingChar(ch, m_strOriginal, m_nEndKey)) return;
  // The control has to insert the character first, or Grow would measure the text without it.
  Default();
  Grow(GrowFont(), "  ", 0, &m_rcEdit);
}

void CMetricsEdit::OnKeyDown(UINT key, UINT, UINT) {
  if (!EndingKey(key, m_bArrowsEnd, m_nEndKey)) Default();
}

BOOL CMetricsEdit::PreTranslateMessage(MSG* msg) {
  // Characters typed with Alt are swallowed here and do not reach the control.
  return msg->message == WM_SYSCHAR ? TRUE : CEdit::PreTranslateMessage(msg);
}

void CMetricsEdit::PostNcDestroy() {
  // The entry has to leave the list before the object dies, or EndValueEdits would call through a
  // dead pointer.
  Forget(this);
  delete this;
}

// ------------------------------------------------------------------ kerning pair value

int CCharCodeEdit::s_bCommitting = 0;
// One flag for all edits of the class: a focus loss that arrives while a value is being written
// returns at once instead of writing again.
int CCharNameEdit::s_bCommitting = 0;

CCharCodeEdit::CCharCodeEdit(CWnd* parent, const RECT& rect, DWORD style, UINT id, CString text, HGLOBAL kernPairs,
                             int pair)
    : CMetricsEdit(parent, rect, text), m_hKernPairs(kernPairs), m_nKernPair(pair) {
  // Creation comes last, when the original text and the pair are set, because OnCreate already
  // uses the text.
  CEdit::Create(style | kSelfStyle, rect, parent, id);
}

int CCharCodeEdit::OnCreate() {
  Begin(m_strOriginal);
  return 0;
}

int CCharCodeEdit::PairValue(HGLOBAL pairs, int pair) {
  // The block must hold the whole record: pair 2 needs three records. A bad handle or index gives
  // 0, which looks the same as a stored value of 0.
  if (!pairs || pair < 0 || GlobalSize(pairs) < static_cast<SIZE_T>(pair + 1) * kKernPairRecord) return 0;
  HandleClass h(pairs, 1);
  std::int32_t v = 0;
  std::memcpy(&v, static_cast<const char*>(h.Lock()) + pair * kKernPairRecord + 40, sizeof v);
  return v;
}


void CCharCodeEdit::OnKillFocus(CWnd*) {
  if (s_bCommitting) return;
  s_bCommitting = 1;
  CString text;
  GetWindowText(text);
  int v = 0;
  CWnd* parent = GetParent();
  // Text that does not start with a number, a pair out of range or an unchanged value leaves the
  // block alone and causes no repaint.
  if (ReadInt(text, v) && m_hKernPairs && m_nKernPair >= 0 &&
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
  // Must stay the last statement, since the members are gone once the window is destroyed.
  if (m_hWnd) DestroyWindow();  // closes the edit; the object goes with it
}


// ------------------------------------------------------------------ width and side bearings

CCharNameEdit::CCharNameEdit(CWnd* parent, const RECT& rect, DWORD style, UINT id, CString text, QKCharData* glyph,
                             int field, Writer write, WidthRule rule)
    : CMetricsEdit(parent, rect, text), m_nField(field), m_rule(rule), m_write(std::move(write)) {
  // Edits a private copy of the glyph; the owner sees the result only through m_write.
  if (glyph) m_glyph.CopyFrom(*glyph);
  CEdit::Create(style | kSelfStyle, rect, parent, id);
}

int CCharNameEdit::OnCreate() {
  CRasterDC dc(1, 1);
  LOGFONT lf{};
  // Multiplying before dividing keeps the precision: 96 dpi gives 768 / 72 = 10, so the height is
  // -10.
  lf.lfHeight = -(dc.GetDeviceCaps(LOGPIXELSX) * 8 / 72);
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
  m_font.CreateFontIndirect(&lf);
  Begin(m_strOriginal);
  return 0;
}


// Keeps total = L + W + R, whichever field changes. With T = 600, L = 50, W = 500, R = 50 and a
// new total of 620, HalfToEachSide gives L = 60 and R = 60, and the other rule gives L = 40 and R
// = 80. A new L or R leaves the opposite side alone and changes the total.
void CCharNameEdit::ApplyField(QKCharData& g, int field, int v, WidthRule rule) {
  // Read as unsigned, so a total above 32767 stays positive; the narrowing store below keeps the
  // same 16 bits.
  const int T = static_cast<std::uint16_t>(g.m_header[8]);
  int L = g.m_header[9];
  const int W = g.m_header[10];
  int R = g.m_header[11];
  const int xmin = g.m_header[12], xmax = g.m_header[13];
  if (field == 0) {
    if (T != v) {
      L = rule == WidthRule::HalfToEachSide ? L + (v - T) / 2 : L + (T - v) / 2;
      // R takes what is left, so an odd difference is not lost: 5 more units add 2 to L and 3 to
      // R.
      R = v - W - L;
    }
  } else if (field == 1) {
    L = v;
  } else if (field == 2) {
    R = v;
  }
  g.m_lLeftEdge = xmin - L;
  g.m_lRightEdge = R + xmax;
  g.m_header[8] = static_cast<std::int16_t>(W + R + L);
  g.m_header[9] = static_cast<std::int16_t>(L);
  g.m_header[11] = static_cast<std::int16_t>(R);
}

void CCharNameEdit::OnKillFocus(CWnd* newWnd) {
  if (s_bCommitting) return;
  s_bCommitting = 1;
  CString text;
  GetWindowText(text);
  int v = 0;
  if (ReadInt(text, v) && m_write) {
    ApplyField(m_glyph, m_nField, v, m_rule);
    m_write(m_glyph);
  }
  s_bCommitting = 0;
  // Worked out before DestroyWindow because it reads a member; the repaint afterwards uses only
  // locals.
  const bool repaint = newWnd && !m_strRepaintClass.empty() && newWnd->GetRuntimeClass() &&
                       m_strRepaintClass == newWnd->GetRuntimeClass()->m_lpszClassName;
  if (m_hWnd) DestroyWindow();
  if (repaint) newWnd->Invalidate(TRUE);
}


// ------------------------------------------------------------------ list cell

CValueEdit::CValueEdit(int item, int subItem, CString text) : m_nItem(item), m_nSubItem(subItem), m_strText(text) {}

int CValueEdit::OnCreate() {
  m_pList = GetParent();
  Begin(m_strText);
  return 0;
}

void CValueEdit::OnChar(UINT ch, UINT, UINT) {
  // Other characters are dropped before they reach the control; 0x08 is the backspace.
  if ((ch >= '0' && ch <= '9') || ch == '-' || ch == 0x08) {
    Default();
    Grow(WindowFont(GetParent()), "", 5, nullptr);
  } else if (ch == '\r') {
    EndToParent();
  } else if (ch == 0x1B) {
    // Set before the focus moves, because OnKillFocus reads it to send a null text.
    m_bCancel = 1;
    EndToParent();
  }
}

// When the first call has dispatched the key, the second is skipped, so the key is not processed
// twice.
BOOL CValueEdit::PreTranslateMessage(MSG* msg) { return DispatchOwnKeys(msg) || CEdit::PreTranslateMessage(msg); }

void CValueEdit::OnKillFocus(CWnd*) {
  NMLVDISPINFO info{};
  std::string buffer;
  // Sent while the window still exists, as its text and control id are read for the notification;
  // info and buffer live on this stack until the owner has answered.
  NotifyEndLabelEdit(m_pList ? m_pList : GetParent(), static_cast<std::uintptr_t>(GetDlgCtrlID()), m_nItem, m_nSubItem,
                     m_bCancel != 0, info, buffer);
  DestroyWindow();
}

// These edits never enter OpenValueEdits, so there is no entry to remove.
void CValueEdit::PostNcDestroy() { delete this; }

}  // namespace editorkit
