// The application object: the tracing parameter sets (read at start, stored at exit), the
// current set and the run settings; the sheet is the program's only window and the
// program ends when it is closed.
#include <filesystem>

#include "afx_frame.h"
#include "afx_profile.h"
#include "ostrel.h"
#include "program_start.h"
#include "splash_wnd.h"
#include "string_table.h"
#include "ui_services.h"

IMPLEMENT_DYNAMIC(COstrelApp, CWinApp)

namespace {
void ReportFile(UINT id, const std::string& path) {
  std::string text = AfxLoadString(id);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, path);
  AfxMessageBox(text, MB_OK);
}
}  // namespace

std::string COstrelApp::ParameterFilePath() { return platform::ConfigFolder() + "convert.par"; }

COstrelApp::COstrelApp() : CWinApp("Ostrel") {
  ostrel::RegisterResources();
  m_strParamPath = ParameterFilePath();
  // A first start has no parameter file yet (it is made at exit): only a file that is
  // there and cannot be read whole is reported.
  if (!ostrel::ReadParameterSets(m_strParamPath, m_sets, &m_currentSet) && std::filesystem::exists(m_strParamPath))
    ReportFile(IDS_PARAMETER_FILE_MISSING, m_strParamPath);
  m_settings = ostrel::RunSettings();
}

COstrelApp* OstrelApp() { return dynamic_cast<COstrelApp*>(AfxGetApp()); }

BOOL COstrelApp::InitInstance() {
  SetFontInfoDefaults();
  CSplashWnd::EnableSplashScreen(m_bShowSplash ? TRUE : FALSE);
  CZQParameterSheet sheet;
  m_pSheet = &sheet;
  m_pMainWnd = &sheet;
  sheet.DoModal();
  m_pMainWnd = nullptr;
  m_pSheet = nullptr;
  CSplashWnd::ReleaseSplashScreen();
  return FALSE;
}

BOOL COstrelApp::PreTranslateMessage(MSG* msg) {
  if (CSplashWnd::PreTranslateAppMessage(msg)) return TRUE;
  return CWinApp::PreTranslateMessage(msg);
}

int COstrelApp::ExitInstance() {
  if (!ostrel::WriteParameterSets(m_strParamPath, m_sets)) ReportFile(IDS_PARAMETER_FILE_UNWRITTEN, m_strParamPath);
  m_sets.clear();
  return CWinApp::ExitInstance();
}

int ostrel::RunProgram(int argc, char** argv) {
  return editorkit::RunModalProgram(argc, argv, [](const platform::CommandLineInfo& cmd) {
    auto app = std::make_unique<COstrelApp>();
    app->m_bShowSplash = cmd.m_bShowSplash;
    return std::unique_ptr<CWinApp>(std::move(app));
  });
}
