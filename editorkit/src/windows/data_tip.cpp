// The data tip window.
#include "data_tip.h"

#include <cstdio>
#include <memory>

#include "raster_dc.h"

// Shows a small text popup once the mouse has rested on one spot. SetTip takes a client point and
// a text, turns the point into screen coordinates and starts the timer; OnTimer calls Display only
// if the cursor is still exactly there. At most one tip is recorded as current, in c_pCurrentTip,
// so Display hides the earlier one first. Create must come before SetTip, which needs the parent
// it stores.
IMPLEMENT_DYNAMIC(TFXDataTip, CWnd)

TFXDataTip* TFXDataTip::c_pCurrentTip = nullptr;

namespace {
// The class data of the tips: their font, made once.
std::unique_ptr<CFont>& Font() {
  // Built on the first call and kept until the program ends, so tips can come and go without
  // remaking the font.
  static std::unique_ptr<CFont> font;
  return font;
}
const CSize kDefaultOffset(10, 5);
}  // namespace

CFont* TFXDataTip::SharedFont() {
  if (!Font()) {
    Font() = std::make_unique<CFont>();
    CRasterDC dc(1, 1);
    LOGFONT lf{};
    // A negative height asks for the character height rather than the cell height: 8 points at 96
    // dpi give -MulDiv(8, 96, 72) = -11.
    lf.lfHeight = -MulDiv(8, dc.GetDeviceCaps(LOGPIXELSY), 72);
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
    Font()->CreateFontIndirect(&lf);
  }
  return Font().get();
}

TFXDataTip::TFXDataTip() : m_offset(kDefaultOffset) { SharedFont(); }

TFXDataTip::~TFXDataTip() {
  if (c_pCurrentTip == this) c_pCurrentTip = nullptr;
  if (m_hWnd) DestroyWindow();
}

BOOL TFXDataTip::Create(CWnd* parent) {
  m_parent = parent;
  // Without WS_VISIBLE the popup starts hidden, and its 10 x 10 rectangle only holds until Display
  // sizes it to the text.
  m_bReady = CreateEx(WS_EX_TOOLWINDOW, "TFXDataTip", nullptr, WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS,
                      RECT{0, 0, 10, 10}, parent, 0);
  return m_bReady;
}

void TFXDataTip::SetTip(CPoint point, const CString& text) {
  if (!m_bOn || !m_parent || !m_parent->m_hWnd) return;
  CRect client;
  m_parent->GetClientRect(&client);
  if (!client.PtInRect(point)) return;
  // The hit test above needs client coordinates, while OnTimer compares with GetCursorPos, which
  // gives screen coordinates; the conversion has to sit between them.
  m_parent->ClientToScreen(&point);
  if (point == m_tipOrigin) return;  // a pending timer or a shown tip stays
  m_tipText = text;
  m_tipOrigin = point;
  if (m_timerId) KillTimer(m_timerId);
  m_timerId = static_cast<UINT>(SetTimer(kTimerId, static_cast<UINT>(kDelay)));
}

void TFXDataTip::OnTimer(std::uintptr_t id) {
  if (id != kTimerId) return;
  KillTimer(kTimerId);
  m_timerId = 0;
  CPoint cursor;
  GetCursorPos(&cursor);
  if (cursor == m_tipOrigin) Display();
}

void TFXDataTip::Display() {
  if (!m_hWnd) return;
  // This may be the tip itself, which is then hidden and shown again at its new place.
  if (c_pCurrentTip) c_pCurrentTip->Hide();
  CRasterDC dc(1, 1);
  CFont* old = dc.SelectObject(SharedFont());
  const CSize size = dc.GetTextExtent(m_tipText.str());
  dc.SelectObject(old);
  // With origin (100, 200), a text of 60 x 14 and the default offset, the rectangle grows to (96,
  // 198, 164, 216) and moves to (106, 203, 174, 221).
  CRect r(m_tipOrigin.x, m_tipOrigin.y, m_tipOrigin.x + size.cx, m_tipOrigin.y + size.cy);
  r.InflateRect(4, 2);
  r.OffsetRect(m_offset.cx, m_offset.cy);
  SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // PtInRect leaves out the right and bottom edges, so an origin x of 100 keeps the tip for x from
  // 98 to 101.
  m_hotRect = CRect(m_tipOrigin.x - 2, m_tipOrigin.y - 2, m_tipOrigin.x + 2, m_tipOrigin.y + 2);
  c_pCurrentTip = this;
  Invalidate(TRUE);
}

void TFXDataTip::Hide() {
  if (!m_hWnd) return;
  ShowWindow(SW_HIDE);
  KillTimer(kTimerId);
  m_timerId = 0;
  if (c_pCurrentTip == this) c_pCurrentTip = nullptr;
}

BOOL TFXDataTip::DestroyWindow() {
  KillTimer(kTimerId);
  m_timerId = 0;
  // A pointer left here would make the next Display call Hide on a tip that is gone.
  if (c_pCurrentTip == this) c_pCurrentTip = nullptr;
  return CWnd::DestroyWindow();
}

void TFXDataTip::OnPaint(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, BackColor());
  CFont* old = dc->SelectObject(SharedFont());
  dc->SetBkColor(BackColor());
  dc->SetTextColor(TextColor());
  dc->SetTextAlign(TA_CENTER | TA_TOP);
  dc->TextOut(client.Width() / 2, 1, m_tipText.str());
  dc->SelectObject(old);
}

void TFXDataTip::OnMouseMove(UINT, CPoint point) {
  ClientToScreen(&point);
  if (!m_hotRect.PtInRect(point)) Hide();
}

void TFXDataTip::OnLButtonDown(UINT, CPoint) { Hide(); }

BOOL TFXDataTip::PreTranslateMessage(MSG* msg) {
  switch (msg->message) {
    case WM_CANCELMODE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // The tip only hides; the message still goes on to the base class, so the click is not lost.
      Hide();
      break;
    default:
      break;
  }
  return CWnd::PreTranslateMessage(msg);
}
