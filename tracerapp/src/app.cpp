// The application object: the run settings and the current tracing parameter set; the
// sheet is the program's only window and the program ends when it is closed.
#include "ostrel.h"
#include "ui_services.h"

IMPLEMENT_DYNAMIC(COstrelApp, CWinApp)

COstrelApp::COstrelApp() : CWinApp("Ostrel") {}

COstrelApp* OstrelApp() { return dynamic_cast<COstrelApp*>(AfxGetApp()); }

BOOL COstrelApp::InitInstance() {
  ostrel::RegisterResources();
  CZQParameterSheet sheet;
  m_pSheet = &sheet;
  m_pMainWnd = &sheet;
  sheet.DoModal();
  m_pMainWnd = nullptr;
  m_pSheet = nullptr;
  return FALSE;
}

int ostrel::RunProgram(int, char**) {
  platform::EnsureGuiApplication();
  platform::InstallQtUi();
  {
    COstrelApp app;
    if (app.InitInstance()) app.Run();
    app.ExitInstance();
  }
  SetUiServices(nullptr);
  return 0;
}
