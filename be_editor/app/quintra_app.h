// Quintra, the BE editor: the application object and the state its windows share.
#pragma once
#include "afx_win.h"
#include "quintra_settings.h"
#include "unit_pool.h"

class CQuintraApp : public CWinApp, public quintra::AppSettings {
 public:
  CQuintraApp();
  ~CQuintraApp() override;

  CUnitPool* m_pUnitPool = nullptr;
};

CQuintraApp* QuintraApp();

namespace quintra {
// The shipped program: starts the application with the command line and runs it.
int RunProgram(int argc, char** argv);
}  // namespace quintra
