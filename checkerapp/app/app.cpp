// The application object: the main dialog is the program's only window, run modally;
// every message is offered to the splash window first.
#include <cstdlib>
#include <ctime>

#include "afx_frame.h"
#include "program_start.h"
#include "splash_wnd.h"
#include "tolvane.h"

IMPLEMENT_DYNAMIC(CTolvaneApp, CWinApp)

// The profile is "Tolvane.ini".
CTolvaneApp::CTolvaneApp() : CWinApp("Tolvane") { tolvane::RegisterResources(); }

CTolvaneApp::~CTolvaneApp() = default;

BOOL CTolvaneApp::InitInstance() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  m_pDlg = std::make_unique<CTolvaneDlg>(nullptr);
  m_pMainWnd = m_pDlg.get();
  CSplashWnd::EnableSplashScreen(m_bShowSplash ? TRUE : FALSE);
  m_pDlg->DoModal();
  m_pMainWnd = nullptr;
  CSplashWnd::ReleaseSplashScreen();
  return FALSE;
}

BOOL CTolvaneApp::PreTranslateMessage(MSG* msg) {
  if (CSplashWnd::PreTranslateAppMessage(msg)) return TRUE;
  return CWinApp::PreTranslateMessage(msg);
}

int tolvane::RunProgram(int argc, char** argv) {
  return editorkit::RunModalProgram(argc, argv, [](const platform::CommandLineInfo& cmd) {
    auto app = std::make_unique<CTolvaneApp>();
    app->m_bShowSplash = cmd.m_bShowSplash;
    return std::unique_ptr<CWinApp>(std::move(app));
  });
}
