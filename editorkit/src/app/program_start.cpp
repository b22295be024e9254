/*
 * Runs an application object from start to end; it lives in an inner block so that it is destroyed
 * before the UI services are cleared.
 */
#include "program_start.h"

#include "afx_frame.h"
#include "afx_win.h"
#include "ui_services.h"

int editorkit::RunModalProgram(int argc, char** argv, const AppFactory& make) {
  platform::EnsureGuiApplication();
  platform::InstallQtUi();
  {
    platform::CommandLineInfo cmd;
    platform::ParseCommandLine(argc, argv, cmd);
    std::unique_ptr<CWinApp> app = make(cmd);
    if (app) {
      if (app->InitInstance()) app->Run();
      app->ExitInstance();
    }
  }
  SetUiServices(nullptr);
  return 0;
}
