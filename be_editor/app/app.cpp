// The application object of the BE editor.
#include "quintra_app.h"

namespace {
// Null while no application object exists.
CQuintraApp* g_quintra = nullptr;
}

CQuintraApp* QuintraApp() { return g_quintra; }

CQuintraApp::CQuintraApp() : CWinApp("Quintra"), m_pUnitPool(new CUnitPool) { g_quintra = this; }

CQuintraApp::~CQuintraApp() {
  delete m_pUnitPool;
  // With two objects alive, destroying the older one leaves the newer one registered.
  if (g_quintra == this) g_quintra = nullptr;
}

int quintra::RunProgram(int, char**) { return 0; }
