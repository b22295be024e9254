// The splash window of the editors.
#include "splash_wnd.h"

#include <string>

#include "editor_model.h"
#include "ui_services.h"

IMPLEMENT_DYNAMIC(CSplashWnd, CWnd)

BOOL CSplashWnd::c_bShowSplashWnd = FALSE;
CSplashWnd* CSplashWnd::c_pSplashWnd = nullptr;
UINT CSplashWnd::c_nBitmap = 0;
BOOL CSplashWnd::c_bOwnerModal = FALSE;

void CSplashWnd::EnableSplashScreen(BOOL enable) { c_bShowSplashWnd = enable; }

void CSplashWnd::ShowSplashScreen(CWnd* parent) {
  if (!c_bShowSplashWnd || c_pSplashWnd) return;
  auto* splash = new CSplashWnd;
  if (!splash->Create(parent)) {
    delete splash;
    return;
  }
  c_pSplashWnd = splash;
  splash->CenterWindow();
  splash->UpdateWindow();
}

void CSplashWnd::PlaceOverOwner() {
  if (CSplashWnd* splash = c_pSplashWnd; splash && splash->m_hWnd) {
    splash->CenterWindow();
    splash->BringWindowToTop();
  }
}

BOOL CSplashWnd::Create(CWnd* parent) {
  m_pParent = parent;
  const editorkit::FontModel* model = editorkit::CurrentModel();
  const UINT bitmap = c_nBitmap ? c_nBitmap : model ? model->SplashBitmap() : 0;
  if (!bitmap || !m_bitmap.LoadBitmap(bitmap)) return FALSE;
  const char* app = AfxGetAppName();
  const std::string title = model ? model->ProgramName() : app ? app : "";
  // A pop-up of the picture's size owned by the frame: above it, centred on it.
  return CWnd::Create("SplashWindow", title.c_str(), WS_POPUP | WS_VISIBLE, RECT{0, 0, m_bitmap.Width(), m_bitmap.Height()},
                      parent, 0);
}

namespace {
bool g_hidingSplash = false;  // the main window repaints while the splash goes away

// True when the window a click went to is wholly in sight beside the splash picture.
bool BesideSplash(CSplashWnd* splash, HWND hwnd) {
  if (!hwnd || hwnd == splash->m_hWnd) return false;
  CWnd* target = CWnd::FromHandle(hwnd);
  if (!target) return false;
  RECT t{}, s{};
  target->GetWindowRect(&t);
  splash->GetWindowRect(&s);
  return t.right <= s.left || s.right <= t.left || t.bottom <= s.top || s.bottom <= t.top;
}
}

void CSplashWnd::HideSplashScreen() {
  // Hidden now; destroyed by the next message that is not its own (never while one of
  // its own messages, or the repaint below, is being handled).
  g_hidingSplash = true;
  ShowWindow(SW_HIDE);
  if (CWnd* main = AfxGetMainWnd()) main->UpdateWindow();
  g_hidingSplash = false;
}

BOOL CSplashWnd::PreTranslateAppMessage(MSG* msg) {
  CSplashWnd* splash = c_pSplashWnd;
  if (!splash || !msg) return FALSE;
  if (!splash->m_hWnd || !splash->IsWindowVisible()) {
    if (!g_hidingSplash && msg->hwnd != splash->m_hWnd) ReleaseSplashScreen();
    return FALSE;
  }
  // A modal main window has its size and place by its first paint: the splash is
  // centred on it then.
  if (c_bOwnerModal && !splash->m_bPlaced && msg->message == WM_PAINT && splash->m_pParent &&
      msg->hwnd == splash->m_pParent->m_hWnd) {
    splash->m_bPlaced = true;
    PlaceOverOwner();
  }
  const bool input = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN ||
                     msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN ||
                     msg->message == WM_MBUTTONDOWN || msg->message == WM_NCLBUTTONDOWN ||
                     msg->message == WM_NCRBUTTONDOWN || msg->message == WM_NCMBUTTONDOWN;
  // A dialog or message box in front has the user's attention: the splash goes and
  // the key or click reaches the dialog (it is never taken by a window out of sight).
  if (input && !c_bOwnerModal && platform::ModalWindowActive()) {
    splash->HideSplashScreen();
    return FALSE;
  }
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      splash->HideSplashScreen();
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
      splash->HideSplashScreen();
      // Over a modal main window (a dialog of buttons) a click on a control in sight
      // beside the splash picture acts as well; one on the picture, or on a control it
      // covers, only takes it away.
      return c_bOwnerModal && BesideSplash(splash, msg->hwnd) ? FALSE : TRUE;
    default:
      return FALSE;
  }
}

void CSplashWnd::ReleaseSplashScreen() {
  CSplashWnd* splash = c_pSplashWnd;
  c_pSplashWnd = nullptr;
  if (!splash) return;
  splash->DestroyWindow();
  delete splash;
}

void CSplashWnd::OnPaint(CDC* dc) {
  // The picture at its own size in the top-left corner.
  CDC memory;
  if (!memory.CreateCompatibleDC(dc)) return;
  CBitmap* old = memory.SelectObject(&m_bitmap);
  dc->BitBlt(0, 0, m_bitmap.Width(), m_bitmap.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
}
