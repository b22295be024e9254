// The progress window of the TrueType step.
#include "ostrel_progress.h"

#include <cstdarg>
#include <cstdio>

#include "afx_gdi.h"
#include "ostrel_truetype.h"

IMPLEMENT_DYNAMIC(CProgressWindow, CWnd)

namespace {
constexpr int kMargin = 10, kWidth = 390, kLineHeight = 16;
constexpr const char* kSection = "Settings";
}  // namespace

CProgressWindow::CProgressWindow() = default;

CProgressWindow::CProgressWindow(CWnd* parent, const char* title, BOOL smooth) {
  m_strTitle = title ? title : "Progress";
  Create(parent, title, smooth);
}

CProgressWindow::~CProgressWindow() { DestroyWindow(); }

BOOL CProgressWindow::Create(CWnd* parent, const char* title, BOOL) {
  if (m_hWnd) return TRUE;
  if (title) m_strTitle = title;
  if (!parent) parent = AfxGetMainWnd();
  const RECT r{0, 0, kWidth, 130};
  if (!CreateEx(WS_EX_TOOLWINDOW, "ProgressWindow", m_strTitle.c_str(), WS_POPUP | WS_CAPTION | DS_MODALFRAME, r,
                parent, 0))
    return FALSE;
  ArrangeControls();
  const int cx = kWidth + 2 * kMargin, cy = m_nClientHeight;
  int x = -1, y = -1;
  if (m_bPersistentPosition)
    if (CWinApp* app = AfxGetApp()) {
      x = static_cast<int>(app->GetProfileInt(kSection, "X", -1));
      y = static_cast<int>(app->GetProfileInt(kSection, "Y", -1));
    }
  // A stored place off the screen is not used.
  if (x < 0 || x >= GetSystemMetrics(SM_CXSCREEN) || y < 0 || y >= GetSystemMetrics(SM_CYSCREEN)) {
    x = (GetSystemMetrics(SM_CXSCREEN) - cx) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - cy) / 2;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
  }
  SetWindowPos(nullptr, x, y, cx, cy, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
  return TRUE;
}

void CProgressWindow::ArrangeControls() {
  // Four lines of text, a row as high as a push button, three margins.
  const int text = m_nNumTextLines * kLineHeight;
  const int button = kLineHeight + 6;
  m_nClientHeight = text + button + 3 * kMargin;
}

BOOL CProgressWindow::GoModal(const char* title, BOOL smooth) {
  if (!m_hWnd && !Create(AfxGetMainWnd(), title, smooth)) return FALSE;
  if (CWnd* main = AfxGetMainWnd(); main && main != this) main->EnableWindow(FALSE);
  EnableWindow(TRUE);
  m_bModal = TRUE;
  return TRUE;
}

void CProgressWindow::SetRange(int lower, int upper, int step) {
  if (!m_hWnd) return;
  m_nLower = lower, m_nUpper = upper, m_nStep = step;
}

int CProgressWindow::SetStep(int step) {
  const int old = m_nStep;
  m_nStep = step;
  return old;
}

void CProgressWindow::UpdatePercent(int position) {
  const int span = m_nUpper - m_nLower;
  const int percent = span > 0 ? position * 100 / span : 0;
  if (percent != m_nPrevPercent) {
    m_nPrevPercent = percent;
    SetWindowText(ostrel::ProgressTitle(m_strTitle, percent).c_str());
  }
}

int CProgressWindow::SetPos(int position) {
  if (!m_hWnd) return m_nPos;
  if (!IsWindowVisible()) Show();
  m_nPos = position;
  UpdatePercent(position);
  return 0;
}

int CProgressWindow::OffsetPos(int delta) { return m_hWnd ? SetPos(m_nPos + delta) : m_nPos; }
int CProgressWindow::StepIt() { return m_hWnd ? SetPos(m_nPos + m_nStep) : m_nPos; }

void CProgressWindow::SetText(const char* format, ...) {
  if (!m_hWnd) return;
  char buf[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  m_strText = buf;
  Invalidate(TRUE);
}

void CProgressWindow::Clear() {
  m_strText.clear();
  m_nPos = 0;
  m_bCancelled = FALSE;
  if (m_hWnd) RedrawWindow();
}

void CProgressWindow::Show() {
  if (m_hWnd && !IsWindowVisible()) {
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    RedrawWindow();
  }
}

void CProgressWindow::Hide() {
  if (m_hWnd && IsWindowVisible()) ShowWindow(SW_HIDE);
}

void CProgressWindow::OnCancel() {
  m_bCancelled = TRUE;
  Hide();
  if (m_bModal) DestroyWindow();
  if (CWnd* main = AfxGetMainWnd(); main && main != this) main->BringWindowToTop();
}

void CProgressWindow::PeekAndPump(BOOL cancelOnEscape) {
  if (m_bCancelled) return;
  if (m_bModal) SetFocus();
  const bool escape = AfxPumpMessagesWatchingEscape();
  if (escape && cancelOnEscape && !m_bCancelled) OnCancel();
}

BOOL CProgressWindow::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  if (m_bPersistentPosition)
    if (CWinApp* app = AfxGetApp()) {
      RECT r{};
      GetWindowRect(&r);
      app->WriteProfileInt(kSection, "X", r.left);
      app->WriteProfileInt(kSection, "Y", r.top);
    }
  if (m_bModal) {
    m_bModal = FALSE;
    if (CWnd* main = AfxGetMainWnd(); main && main != this) main->EnableWindow(TRUE);
  }
  return CWnd::DestroyWindow();
}

void CProgressWindow::OnPaint(CDC* dc) {
  RECT all{0, 0, kWidth + 2 * kMargin, m_nClientHeight};
  dc->FillSolidRect(&all, RGB(240, 240, 240));
  dc->SetBkMode(TRANSPARENT);
  RECT text{kMargin, kMargin, kMargin + kWidth, kMargin + m_nNumTextLines * kLineHeight};
  dc->DrawText(m_strText.c_str(), static_cast<int>(m_strText.size()), &text, DT_LEFT | DT_NOPREFIX);
}
