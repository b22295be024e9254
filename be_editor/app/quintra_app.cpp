// The application object of the BE editor: start-up, the shell's commands, the probe
// before a font opens, the exit.
#include <cstring>
#include <string>
#include <vector>

#include "afx_dialog.h"
#include "char_info_bar.h"
#include "em_square_map.h"
#include "installed_engines.h"
#include "kerbol.h"
#include "open_probe.h"
#include "afx_print.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "quintra_view.h"
#include "quintra_frames.h"
#include "quintra_resources.h"
#include "run_program.h"
#include "splash_wnd.h"
#include "string_table.h"
#include "tamrix.h"
#include "ui_services.h"

IMPLEMENT_DYNAMIC(CQuintraApp, CWinApp)

namespace {
CQuintraApp* g_quintra = nullptr;
}

CQuintraApp* QuintraApp() { return g_quintra; }

// ------------------------------------------------------------------ the model

int quintra::QuintraModel::ToolCount() const { return kToolCount; }
UINT quintra::QuintraModel::ResetViewCommand() const { return ID_RESET_VIEW; }
UINT quintra::QuintraModel::HelpMenuString() const { return IDS_HELP_MENU; }
UINT quintra::QuintraModel::TipMenuString() const { return IDS_TIP_MENU_ITEM; }
UINT quintra::QuintraModel::TipCommand() const { return ID_TIP_OF_THE_DAY; }
UINT quintra::QuintraModel::SplashBitmap() const { return IDB_SPLASH; }

editorkit::SplashTexts quintra::QuintraModel::Splash() const {
  return {"Quintra", "BE font editor", "Version 1.0.0", "HVX Quintra - Korrin type-production suite",
          "Copyright (C) Korrin. All rights reserved."};
}

std::vector<CFrameWnd*> quintra::QuintraModel::CharacterFrames() const {
  CQuintraApp* app = QuintraApp();
  return app ? app->m_charFrameList : std::vector<CFrameWnd*>{};
}

namespace {
// The character editor that has the focus, or none.
quintra::ViewCharEditor* ActiveEditor() {
  CQuintraApp* app = QuintraApp();
  return app ? dynamic_cast<quintra::ViewCharEditor*>(app->m_pActiveCharEditor) : nullptr;
}
}  // namespace

bool quintra::QuintraModel::ActiveCharacterInfo(std::array<int, 10>& values) const {
  const ViewCharEditor* editor = ActiveEditor();
  if (!editor) return false;
  values = editorkit::CharInfoValues(editor->m_CharData);
  return true;
}

// The active character filled in its em square; a body size of 0 counts as 15000, as
// the font library reads such a header.
void quintra::QuintraModel::PaintCharacterPreview(CWnd* preview, CDC* dc) const {
  CQuintraApp* app = QuintraApp();
  CRect client;
  preview->GetClientRect(&client);
  dc->FillSolidRect(&client, app ? app->m_colors.PreviewCharBKColor : RGB(255, 255, 255));
  ViewCharEditor* editor = ActiveEditor();
  if (!app || !editor) return;
  const int body = editor->BodySize();
  const int saved = dc->SaveDC();
  editorkit::MapEmSquare(dc, client, body);
  CGdiObject* brush = dc->SelectStockObject(HOLLOW_BRUSH);
  Tamrix_DisplayCharacter(dc, &editor->m_CharData, 0, app->m_colors.colPreviewCharTxt);
  if (brush) dc->SelectObject(brush);
  dc->RestoreDC(saved);
}

// The chooser reads BE characters through Kerbol and draws them through Tamrix.
void quintra::QuintraModel::ReadCharacter(KorrinFileAccessParam* file, int number, QKCharData* glyph) const {
  Kerbol_GetCharKXY(file, number, glyph);
}

void quintra::QuintraModel::DrawCharacterOutline(CDC* dc, QKCharData* glyph, COLORREF color) const {
  Tamrix_DisplayCharacter(dc, glyph, 1, color);
}

std::string quintra::QuintraModel::MessageText(UINT id) const { return AfxLoadString(id); }

bool quintra::QuintraModel::ArchiveDialogsEnabled() const {
  const CQuintraApp* app = QuintraApp();
  return app && app->IsArchiveDialogEnabled();
}

// ------------------------------------------------------------------ command line

void quintra::ParseCommandLine(int argc, const char* const* argv, CommandLine& info) {
  // "/pt file printer driver port" is the print verb with the printer named: the
  // platform's parse sees "/p file", the three names are kept here.
  std::vector<const char*> pass;
  std::vector<std::string> names;
  bool printTo = false;
  int files = 0;
  for (int i = 0; i < argc; ++i) {
    const char* a = argv && argv[i] ? argv[i] : "";
    // A slash starts a switch ("/p"), unless the word is a path ("/srv/out.pdf").
    const bool option = i > 0 && (a[0] == '-' || (a[0] == '/' && std::strchr(a + 1, '/') == nullptr));
    if (option && (std::strcmp(a + 1, "pt") == 0 || std::strcmp(a + 1, "PT") == 0)) {
      printTo = true;
      pass.push_back("/p");
      continue;
    }
    if (printTo && i > 0 && !option && files++ > 0) {
      if (names.size() < 3) names.emplace_back(a);
      continue;
    }
    pass.push_back(a);
  }
  platform::ParseCommandLine(static_cast<int>(pass.size()), pass.data(), info);
  info.m_bPrintTo = printTo && info.m_nShellCommand == platform::CommandLineInfo::FilePrint;
  if (!info.m_bPrintTo) return;
  names.resize(3);
  info.m_strPrinterName = names[0];
  info.m_strDriverName = names[1];
  info.m_strPortName = names[2];
}

// ------------------------------------------------------------------ application

CQuintraApp::CQuintraApp() : CWinApp("Quintra"), m_pUnitPool(new CUnitPool) {
  // Unit 0 names no file; 15 (File New, the merge dialog), 18 (background fonts) and 30
  // (the Save As target) are the fixed units of single commands: no document takes them.
  for (int fixed : {0, 15, 18, 30}) m_pUnitPool->Take(fixed);
  g_quintra = this;
  editorkit::InstallModel(&m_model);
  MapAppCommands();
  MapCommand(ID_FILE_PRINT_SETUP, 0, [] { platform::FilePrintSetup(); });
  MapCommand(ID_APP_EXIT, 0, [this] {
    if (auto* f = dynamic_cast<CFrameWnd*>(m_pMainWnd)) f->OnClose();
  });
}

CQuintraApp::~CQuintraApp() {
  CSplashWnd::ReleaseSplashScreen();
  platform::CloseAllDocuments(TRUE);
  // The main frame object outlives its window when the program was closed by the user.
  if (CWnd* w = m_pMainFrame) {
    if (w->m_hWnd) w->DestroyWindow();
    delete w;
  }
  m_pMainFrame = nullptr;
  m_pMainWnd = nullptr;
  platform::ReleaseDocTemplates();
  m_pDocTemplate = nullptr;
  platform::ForgetUpdateHandlers(this);
  delete m_pUnitPool;
  m_pUnitPool = nullptr;
  if (editorkit::CurrentModel() == &m_model) editorkit::InstallModel(nullptr);
  if (g_quintra == this) g_quintra = nullptr;
}

BOOL CQuintraApp::InitInstanceWith(int argc, const char* const* argv) {
  platform::EnsureGuiApplication();
  quintra::RegisterResources();
  // Export Font runs the QI hinting engine (its BE road), the TrueType and Type 1 runs.
  install_qi_truetype_engines();
  // The splash window unless the program runs embedded.
  quintra::CommandLine cmd;
  quintra::ParseCommandLine(argc, argv, cmd);
  CSplashWnd::EnableSplashScreen(cmd.m_bShowSplash ? TRUE : FALSE);
  LoadStdProfileSettings(8);
  std::string archives;
  m_bArchiveDialog = Registry().ReadString(kRegistryKey, "ArchiveDialog", archives) && archives == "1" ? 1 : 0;
  // One document type: a BE font (".be") in a font window of cells.
  m_pDocTemplate = new CMultiDocTemplate(quintra::IDR_QUINTRATYPE, RUNTIME_CLASS(CQuintraDoc),
                                         RUNTIME_CLASS_IN(quintra, CChildFrame), RUNTIME_CLASS(CQuintraView));
  platform::AddDocTemplate(m_pDocTemplate);
  auto* main = new quintra::CMainFrame;
  if (!main->LoadFrame(quintra::IDR_MAINFRAME)) {
    delete main;
    return FALSE;
  }
  m_pMainWnd = m_pMainFrame = main;
  main->DragAcceptFiles(TRUE);
  if (!ProcessShellCommand(cmd)) return FALSE;
  main->ActivateFrame(SW_SHOWMAXIMIZED);
  main->UpdateWindow();
  CSplashWnd::PlaceOverOwner();
  LoadSettings();
  // A font the command line opened keeps its body size as the display frame size
  // (reading the profile would replace it).
  if (m_pDocTemplate)
    for (CDocument* d : m_pDocTemplate->Documents())
      if (auto* doc = dynamic_cast<CQuintraDoc*>(d))
        m_display.DisplayFrameSize = static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize));
  return TRUE;
}

BOOL CQuintraApp::ProcessShellCommand(quintra::CommandLine& cmd) {
  auto* main = dynamic_cast<CFrameWnd*>(m_pMainWnd);
  switch (cmd.m_nShellCommand) {
    case platform::CommandLineInfo::FileNew:
      return main != nullptr;
    case platform::CommandLineInfo::FileOpen:
      // A font that cannot be opened has its message shown (in the shown main window)
      // and the program goes on.
      if (main) {
        main->ActivateFrame(SW_SHOWMAXIMIZED);
        CSplashWnd::PlaceOverOwner();
      }
      OpenDocumentFile(cmd.m_strFileName.c_str());
      return TRUE;
    case platform::CommandLineInfo::FilePrint: {
      // Printing from the shell: the font opened with the main window hidden, printed
      // without a dialog, and the run ends.
      if (main) main->ShowWindow(SW_HIDE);
      // The sheets are those of File>Print: the profile's print options and colours are
      // read for them, but a run that only prints never writes the profile.
      LoadSettings();
      m_bSettingsRead = false;
      m_pCmdInfo = &cmd;
      if (OpenDocumentFile(cmd.m_strFileName.c_str()) && main) main->ExecuteCommand(ID_FILE_PRINT_DIRECT);
      m_pCmdInfo = nullptr;
      return FALSE;
    }
    default:
      return TRUE;
  }
}

CDocument* CQuintraApp::OpenDocumentFile(const char* path) {
  if (!path || !*path) return nullptr;
  if (editorkit::ProbeForWriting(path) == editorkit::WriteProbe::Missing) {
    // The message, a blank and the path in double quotes.
    AfxMessageBox(AfxLoadString(quintra::IDS_FILE_DOES_NOT_EXIST) + " \"" + path + "\"", MB_OK);
    return nullptr;
  }
  // A file that is there (or refused for another reason) goes to the document manager.
  return platform::OpenDocumentFile(path);
}

BOOL CQuintraApp::PreTranslateMessage(MSG* msg) {
  if (CSplashWnd::PreTranslateAppMessage(msg)) return TRUE;
  return CWinApp::PreTranslateMessage(msg);
}

int CQuintraApp::ExitInstance() {
  CSplashWnd::ReleaseSplashScreen();
  // Writes only what was read: a run that ended before the settings were read leaves
  // the profile as it was.
  if (m_bSettingsRead) SaveStdProfileSettings();
  SaveSettings();
  FreeSettings();
  return CWinApp::ExitInstance();
}

int quintra::RunProgram(int argc, char** argv) {
  return editorkit::RunProgram(
      argc, argv, [] { return std::make_unique<CQuintraApp>(); },
      [](CWinApp& app, int count, char** args) { return static_cast<CQuintraApp&>(app).InitInstanceWith(count, args); });
}
