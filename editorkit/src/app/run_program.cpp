// The shipped start of an editor program.
#include "run_program.h"

#include "ui_services.h"

int editorkit::RunProgram(int argc, char** argv, const std::function<std::unique_ptr<CWinApp>()>& make,
                          const std::function<BOOL(CWinApp&, int, char**)>& start) {
  platform::EnsureGuiApplication();
  // The desktop's message boxes and file dialogs: every question is shown and answered
  // by the user.
  platform::InstallQtUi();
  int code = 1;
  {
    std::unique_ptr<CWinApp> app = make();
    if (start(*app, argc, argv)) code = app->Run();
    else app->ExitInstance();
  }
  SetUiServices(nullptr);
  return code;
}
