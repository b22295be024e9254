// The application: start-up, settings, the document template and its commands.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "afx_profile.h"
#include "afx_win.h"
#include "editor_setting_rows.h"
#include "string_table.h"
#include "afx_filedlg.h"
#include "heptal.h"
#include "installed_engines.h"
#include "lodrix.h"
#include "archive_dialogs.h"
#include "velmora_batch_composites.h"
#include "font_file_choice.h"
#include "velmora_preferences.h"
#include "qk_editor_dialogs.h"
#include "run_program.h"
#include "velmora_app.h"
#include "app_commands.h"

IMPLEMENT_DYNAMIC(CVelmoraApp, CWinApp)

namespace {
CVelmoraApp* g_velmora = nullptr;
CUnitTable g_units;

// The folder "beside the program" that the program writes (the configuration folder),
// and the data folder installed beside the binary, read when the first has no file.
std::string ProgramFile(const char* name) { return platform::ConfigFolder() + name; }
std::string DataFile(const char* name) { return platform::ExeFolder() + "../share/tarsel/" + name; }
}  // namespace

CVelmoraApp* VelmoraApp() { return g_velmora; }
CUnitTable& UnitTable() {
  if (g_velmora && g_velmora->m_pUnitTable) return *g_velmora->m_pUnitTable;
  return g_units;
}

CVelmoraApp::CVelmoraApp() : CWinApp("Velmora") {
  g_velmora = this;
  editorkit::InstallModel(&m_model);
  m_pUnitTable = new CUnitTable;
  // Unit 0 names no file; 15 (File New) and 30 (the Save As target) are the fixed
  // units of single commands, so no document takes them.
  for (int fixed : {0, 15, 30}) m_pUnitTable->MarkUnitUsed(fixed);
  // The tables are kept in the configuration folder; the data folder's are read until
  // then.
  m_strColorTableData = DataFile("RasterColor.Tab");
  m_strRasterTableData = DataFile("Raster.Tab");
  MapCommand(ID_FILE_NEW, 0, [this] { OnFileNew(); });
  MapCommand(ID_FILE_OPEN, 0, [this] { OnFileOpen(); });
  MapCommand(ID_FILE_IMPORT_FONT, 0, [this] { OnFileImportFont(); });
  MapCommand(ID_FILE_MARBEC, 0, [this] { OnFileMarbec(); });
  MapCommand(ID_APP_ABOUT, 0, [this] { OnAppAbout(); });
  MapCommand(ID_FILE_PREFERENCES, 0, [this] { OnFilePreferences(); });
  MapCommand(ID_FILE_PRINT_SETUP, 0, [] { platform::FilePrintSetup(); });
  MapCommand(ID_TIP_OF_THE_DAY, 0, [this] { ShowTipOfTheDay(); });
  MapCommand(ID_APP_EXIT, 0, [this] {
    if (auto* f = dynamic_cast<CFrameWnd*>(m_pMainWnd)) f->OnClose();
  });
}

CVelmoraApp::~CVelmoraApp() {
  CSplashWnd::ReleaseSplashScreen();
  platform::CloseAllDocuments(TRUE);
  if (m_pMainWnd) {
    CWnd* w = m_pMainWnd;
    w->DestroyWindow();
    delete w;
    m_pMainWnd = nullptr;
  }
  platform::ReleaseDocTemplates();
  m_pDocTemplate = nullptr;
  platform::ForgetUpdateHandlers(this);
  FreeHandle(&m_horzGuideLines.m_hLines);
  FreeHandle(&m_vertGuideLines.m_hLines);
  if (pColTable == &m_colorTable) pColTable = nullptr;
  if (pRasterFile == &m_rasterTable) pRasterFile = nullptr;
  delete m_pUnitTable;
  m_pUnitTable = nullptr;
  // The printer and paper of Print Setup last while the program runs.
  platform::ClearPrinterDefaults();
  if (editorkit::CurrentModel() == &m_model) editorkit::InstallModel(nullptr);
  if (g_velmora == this) g_velmora = nullptr;
}

BOOL CVelmoraApp::InitInstanceWith(int argc, const char* const* argv) {
  platform::EnsureGuiApplication();
  // The converter's engine steps run the QI hinting engine and the TrueType generator.
  install_qi_truetype_engines();
  velmora::RegisterResources();
  // Batch>EPS Output writes through the export library.
  velmora::SetQKtoEPSEntry(velmora::DefaultQKtoEPSEntry());
  m_pDocTemplate = new CVelmoraDocTemplate(IDR_VELMORTYPE, RUNTIME_CLASS(CVelmoraDoc), RUNTIME_CLASS(CChildFrame),
                                           RUNTIME_CLASS(CVelmoraView));
  platform::AddDocTemplate(m_pDocTemplate);
  platform::CommandLineInfo cmd;
  platform::ParseCommandLine(argc, argv, cmd);
  CSplashWnd::EnableSplashScreen(cmd.m_bShowSplash ? TRUE : FALSE);
  LoadStdProfileSettings(8);
  auto* main = new CMainFrame;
  if (!main->LoadFrame(IDR_MAINFRAME)) {
    delete main;
    return FALSE;
  }
  m_pMainWnd = main;
  // Printing from the shell: the font is opened with the main window hidden and printed
  // without a dialog, and the run ends; no setting is read, none is written.
  if (cmd.m_nShellCommand == platform::CommandLineInfo::FilePrint) {
    if (OpenDocumentFile(cmd.m_strFileName.c_str())) main->ExecuteCommand(ID_FILE_PRINT_DIRECT);
    return FALSE;
  }
  // A plain start opens no document and shows no Tip of the Day. A file that cannot be
  // opened has its message shown (in the shown main window) and the program goes on.
  main->ActivateFrame(SW_SHOWMAXIMIZED);
  CSplashWnd::PlaceOverOwner();
  if (cmd.m_nShellCommand == platform::CommandLineInfo::FileOpen) OpenDocumentFile(cmd.m_strFileName.c_str());
  LoadSettings();
  // The body size of a font opened from the command line stays the display frame size.
  if (CDocument* open = main->GetActiveDocument())
    if (auto* doc = dynamic_cast<CVelmoraDoc*>(open)) m_settings.DisplayFrameSize = doc->m_header.Word(QKFontHeader::kBodySize);
  m_strColorTablePath = ProgramFile("RasterColor.Tab");
  m_strRasterTablePath = ProgramFile("Raster.Tab");
  LoadRasterTables();
  SetFactoryDefaults();
  const std::string cha = DataFile("quintra.cha");
  m_strChaPath = std::filesystem::exists(cha) ? cha : "";
  return TRUE;
}

BOOL CVelmoraApp::PreTranslateMessage(MSG* msg) {
  if (CSplashWnd::PreTranslateAppMessage(msg)) return TRUE;
  if (msg && msg->message == WM_PAINT) return FALSE;
  return CWinApp::PreTranslateMessage(msg);
}

int CVelmoraApp::ExitInstance() {
  CSplashWnd::ReleaseSplashScreen();
  if (m_bSettingsRead) {
    SaveStdProfileSettings();
    SaveSettings();
  }
  FreeHandle(&m_horzGuideLines.m_hLines);
  FreeHandle(&m_vertGuideLines.m_hLines);
  m_horzGuideLines.m_nCount = m_vertGuideLines.m_nCount = 0;
  SaveRasterTables();
  m_bSettingsRead = FALSE;
  return 0;
}

editorkit::SettingsTable CVelmoraApp::SettingsRows() {
  using namespace editorkit;
  static const VelmoraSettings d{};
  static const EditorSettingValues shared = [] {
    EditorSettingValues v = CommonSettingValues();
    v.missing = d;
    v.missingColors = VelmoraColors{};
    v.missingPrint = VelmoraPrintOptions{};
    v.factoryColors.CornerColor = 0x330080;
    v.clampGuideCount = true;
    return v;
  }();
  VelmoraSettings& s = m_settings;
  VelmoraSettings& f = m_factory;
  VelmoraBackgrounds& b = m_backgrounds;
  std::vector<SettingRow> rows =
      EditorSettingRows({s, f, m_colors, m_factoryColors, m_print, m_horzGuideLines, m_vertGuideLines}, shared);
  const std::vector<SettingRow> own = {
      // Two pairs without a key: (0, 0xFF0000) at every start.
      FixedSetting(s.IsExtra1Set, 0).Factory(0, &f.IsExtra1Set),
      FixedSetting(s.Extra1, 0xFF0000).Factory(0, &f.Extra1),
      FixedSetting(s.IsExtra2Set, 0).Factory(0, &f.IsExtra2Set),
      FixedSetting(s.Extra2, 0xFF0000).Factory(0, &f.Extra2),
      IntSetting("GuideLines", "IsPopup", s.IsPopup, d.IsPopup).Factory(0, &f.IsPopup),
      IntSetting("GuideLines", "UsePreview", s.UsePreview, d.UsePreview).Factory(0, &f.UsePreview),
  };
  rows.insert(rows.end(), own.begin(), own.end());
  // The background characters.
  const std::vector<SettingRow> backgrounds =
      BackgroundSettings({b.QKFileName, sizeof b.QKFileName, b.QKCharNum}, {b.BEFileName, sizeof b.BEFileName, b.BECharNum},
                         {b.SCFileName, sizeof b.SCFileName, b.SCCharNum}, b.CurrentFormat, 0);
  rows.insert(rows.end(), backgrounds.begin(), backgrounds.end());
  std::vector<const char*> written = {
      "XMinMax", "YMinMax", "BaseLine", "CrossCursor", "Frame15000", "SideBearing", "Grids", "FillDisplay",
      "Fit To Guide Line", "BackgroundSC", "BackgroundQK", "PointSelCol", "OutlineColor", "StartColor",
      "CornerColor", "CurveColor", "TangentColor", "OverlapColor", "PreviewCharBKColor", "colPreviewCharTxt",
      "LSBRSBGuideLine", "IsXMinMaxSet", "IsYMinMaxSet", "IsBaseLineSet", "IsCrossCursorSet", "IsFrame15000Set",
      "IsSideBearingSet", "IsGridsSet", "IsFillDisplaySet", "IsLSBRSBGuideLineSet", "IsMarksSet",
      "IsShiftVGuideLineSet", "GridSteps", "DisplayFrameSize", "ShiftStep", "iDisconnectorOverlap",
      "GuideLineAngle", "PolygonConer", "StarCorners", "MeasureCursorColor", "MeasureCursor",
      "TotalHorzGuideLine", "TotalVertGuideLine", "CharSize", "SeveralCharSize", "LineSpacing", "CharSpacing",
      "SecondRectPercent", "TextHeight", "UseVerticalSetting", "PrintFillMode", "PrintMarks", "PrintBoundingBox",
      "PrintEMSquare", "PrintLSBRSB", "SecondRectangle", "PrintInHex", "PrintCharNumber", "iSensitiveOfSelection",
      "fZoomFactor",
  };
  for (const char* key : BackgroundKeys()) written.push_back(key);
  return SettingsTable(std::move(rows), std::move(written));
}

void CVelmoraApp::LoadSettings() {
  m_settings = VelmoraSettings{};
  m_colors = VelmoraColors{};
  m_print = VelmoraPrintOptions{};
  m_backgrounds = VelmoraBackgrounds{};
  editorkit::ProfileAccess profile(*this);
  SettingsRows().Read(profile);
  for (const char* name : {"InstallationDir", "ArchiveDialog", "CharListPath"}) {
    const bool archive = std::strcmp(name, "ArchiveDialog") == 0;
    const auto v = platform::Registry::GetString(m_strRegistryKey, name);
    if (!v) platform::Registry::SetString(m_strRegistryKey, name, archive ? "0" : "");
    if (archive) m_bArchiveDialog = v && *v == "1";
  }
  m_bSettingsRead = TRUE;
}

void CVelmoraApp::SaveSettings() {
  editorkit::ProfileAccess profile(*this);
  SettingsRows().Write(profile);
}

void CVelmoraApp::SetFactoryDefaults() {
  m_factory = VelmoraSettings{};
  m_factoryColors = VelmoraColors{};
  SettingsRows().FillFactory();
}

void CVelmoraApp::ResetPrintOptions() {
  const int keep = m_print.PrintCharNumber;
  m_print = VelmoraPrintOptions{};
  m_print.TextHeight = 1.0f;
  m_print.PrintCharNumber = keep;
}

void CVelmoraApp::ReportRasterTableMissing(const std::string& path) {
  AfxMessageBox(AfxLoadString(IDS_FILE_RASTER_MISSING) + "\r\n" + path, MB_OK | MB_ICONEXCLAMATION);
}

std::string CVelmoraApp::GetCharListPath() {
  if (auto v = platform::Registry::GetString(m_strRegistryKey, "CharListPath")) {
    m_strChaPath = *v;
    return *v;
  }
  return m_strChaPath.empty() ? "TTBAS.CHA" : m_strChaPath;
}

void CVelmoraApp::SetCharListPath(const std::string& path) {
  m_strChaPath = path;
  platform::Registry::SetString(m_strRegistryKey, "CharListPath", path);
}

std::string CVelmoraApp::ShowChaFileMissing() {
  if (m_strChaPath.empty()) AfxMessageBox("can not file cha file", MB_OK | MB_ICONEXCLAMATION);
  return m_strChaPath;
}

CDocument* CVelmoraApp::OpenDocumentFile(const char* path) {
  if (!path || !*path) return nullptr;
  // An open document of that path is only activated.
  for (CDocTemplate* t : platform::DocTemplates()) {
    CDocument* match = nullptr;
    if (t->MatchDocType(path, match) == CDocTemplate::yesAlreadyOpen) return platform::OpenDocumentFile(path);
  }
  // The file must be there, be a file and be readable; a writable one must be locked by
  // nobody (the exclusive-write test); a read-only one opens read-only.
  if (const std::string problem = velmora::OpenProblem(path); !problem.empty()) {
    AfxMessageBox(problem, MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  if (!velmora::IsReadOnlyFile(path)) {
    if (const std::string problem = editorkit::WriteLockProblem(path); !problem.empty()) {
      AfxMessageBox(problem, MB_OK | MB_ICONEXCLAMATION);
      return nullptr;
    }
  }
  return platform::OpenDocumentFile(path);
}

int velmora::RunProgram(int argc, char** argv) {
  return editorkit::RunProgram(
      argc, argv, [] { return std::make_unique<CVelmoraApp>(); },
      [](CWinApp& app, int count, char** args) { return static_cast<CVelmoraApp&>(app).InitInstanceWith(count, args); });
}

editorkit::AppCommandSpec CVelmoraApp::CommandSpec() const {
  editorkit::AppCommandSpec spec;
  spec.library = {0, Lodrix_OpenFont, Lodrix_SaveCharKXY, Lodrix_CloseFont};
  spec.extension = "qk";
  spec.saveDefaultExt = ".qk";
  spec.saveInitialName = "*.qk";
  spec.newFontFilter = "QK Files|*.qk|All Files|*.*||";
  spec.openSuffixes = {"QI", "QK"};
  spec.wrongFormatString = IDS_NO_VALID_FORMAT;
  spec.confirmCaption = AfxLoadString(IDS_CONFIRM_NEW_CHARACTER);
  spec.importTarget = 1;
  spec.importTitle = "HVX Velmora 2.7.0";
  return spec;
}

editorkit::AppCommandHost CVelmoraApp::CommandHost() {
  editorkit::AppCommandHost host;
  host.mainWindow = [this] { return m_pMainWnd; };
  host.displayFrameSize = [this] { return static_cast<int>(m_settings.DisplayFrameSize); };
  host.fontOpen = [this] { return m_pActiveFontView && m_pActiveFontView->GetDocument(); };
  host.numberTaken = [this](int n) { return m_pActiveFontView->GetDocument()->HasCharacter(n) != 0; };
  host.openDocument = [this](const char* path) { return OpenDocumentFile(path); };
  host.createCharacterWindow = [this](int n) { return CreateCharacterWindow(n); };
  return host;
}

void CVelmoraApp::OnFileOpen() {
  std::string name;
  if (m_bArchiveDialog) {
    // A font from an archive.
    COpenFromArchiveDlg archive(m_pMainWnd);
    archive.m_strMask1 = "*.qk";
    archive.m_strMask2 = "*.qi";
    if (archive.DoModal() != IDOK || archive.m_strPath.IsEmpty()) return;
    name = archive.m_strPath.str();
  } else {
    name = editorkit::AskFontToOpen(m_pDocTemplate);
    if (name.empty()) return;
  }
  // A read-only font opens read-only (it can be viewed and saved under another name).
  editorkit::OpenFontOfKind(name, CommandSpec(), CommandHost());
}

void CVelmoraApp::OnFileNew() { editorkit::RunFileNew(CommandSpec(), CommandHost()); }

BOOL CVelmoraApp::CreateCharacterWindow(int number) {
  if (!m_pActiveFontView) return FALSE;
  CVelmoraDoc* doc = m_pActiveFontView->GetDocument();
  if (!doc) return FALSE;
  // The font view shows the new character's cell selected; its status pane and the
  // main frame's title text name it as the editor's frame will.
  const int index = editorkit::AddCharacterToFont(
      number, [doc](int n) { return doc->AddEmptyCharacter(n) != 0; },
      [doc] { return doc->Numbers(); },
      [this](int at) { m_pActiveFontView->AddCharacterCell(at); });
  if (index < 0) return FALSE;
  // The new character opens in its own editor.
  CCharCellWnd* cell = m_pActiveFontView->Cell(index);
  return cell && velmora::OpenCharacterEditor(m_pActiveFontView, cell) ? TRUE : FALSE;
}

void CVelmoraApp::ShowTipOfTheDay() {
  CTipDlg tip;
  tip.DoModal();
}

void CVelmoraApp::OnFilePreferences() {
  if (!velmora::RunPreferencesSheet(&m_settings, &m_colors)) return;
  // The preview shows the character in the colours of the application's block.
  if (auto* main = dynamic_cast<CMainFrame*>(m_pMainWnd); main && main->m_wndCharInfoBar.m_wndPreview.m_hWnd)
    main->m_wndCharInfoBar.m_wndPreview.Invalidate(TRUE);
}

void CVelmoraApp::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}


IMPLEMENT_DYNAMIC(CVelmoraDocTemplate, CDocTemplate)

BOOL CVelmoraDocTemplate::GetDocString(CString& out, DocStringIndex index) const {
  if (!CMultiDocTemplate::GetDocString(out, index)) return FALSE;
  if (index == filterExt) {
    std::string e = out.str();
    if (const size_t semi = e.find(';'); semi != std::string::npos && e.compare(semi + 1, 1, "*") != 0)
      e = e.substr(0, semi + 1) + std::string(1, '*') + e.substr(semi + 1);
    out = e.c_str();
  }
  return TRUE;
}

CDocTemplate::Confidence CVelmoraDocTemplate::MatchDocType(const char* path, CDocument*& match) {
  match = nullptr;
  if (!path) return noAttempt;
  std::error_code ec;
  const std::string abs = std::filesystem::absolute(path, ec).lexically_normal().string();
  for (CDocument* d : Documents())
    if (d->GetPathName().str() == abs || d->GetPathName().str() == path) {
      match = d;
      return yesAlreadyOpen;
    }
  CString ext;
  GetDocString(ext, filterExt);
  const std::string p = path;
  const size_t dot = p.rfind('.');
  if (!ext.IsEmpty() && dot != std::string::npos) {
    auto upper = [](std::string s) {
      for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return s;
    };
    const std::string e = upper(ext.str()), mine = upper(p.substr(dot));
    const size_t semi = e.find(";*");
    const std::string first = e.substr(0, semi), second = semi == std::string::npos ? "" : e.substr(semi + 2);
    if (mine == first || (!second.empty() && mine == second)) return yesAttemptNative;
  }
  return yesAttemptForeign;
}

// ------------------------------------------------------------------ frames

IMPLEMENT_DYNCREATE(CChildFrame, CFontFrame)
IMPLEMENT_DYNCREATE(CMainFrame, CEditorMainFrame)

BOOL CChildFrame::PreCreateWindow(CSize& size) {
  size = CSize(640, 480);
  // No larger than the MDI area: the window opens wholly inside it.
  if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd())) {
    CRect area;
    main->GetMDIClientRect(&area);
    if (area.Width() > 0 && area.Height() > 0)
      size = CSize(std::min<int>(size.cx, area.Width()), std::min<int>(size.cy, area.Height()));
  }
  return TRUE;
}

int CMainFrame::OnCreate() {
  // The standard toolbar, the status bar (hidden at start), the display toolbar beside
  // the standard one, the splash window, the Tools palette floating near the upper
  // right corner of the screen, the character information bar (hidden at start), the
  // modeless dialogs, the Measurment bar (hidden at start).
  if (!m_wndToolBar.CreateEx(this, ID_VIEW_TOOLBAR, CBRS_TOP) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME)) return -1;
  if (!m_wndStatusBar.Create(this)) return -1;
  static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_POSITION, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                    ID_INDICATOR_SCRL};
  if (!m_wndStatusBar.SetIndicators(indicators, 5)) return -1;
  m_wndStatusBar.ShowWindow(SW_HIDE);
  if (!m_wndDisplayBar.CreateEx(this, ID_VIEW_DISPLAYBAR, CBRS_TOP) || !m_wndDisplayBar.LoadToolBar(IDR_DISPLAYBAR))
    return -1;
  DockControlBar(&m_wndToolBar, CBRS_TOP);
  DockControlBarLeftOf(&m_wndDisplayBar, &m_wndToolBar);
  CSplashWnd::ShowSplashScreen(this);
  const ToolBarResource* tools = platform::FindToolBar(IDR_TOOLPALETTE);
  if (!tools) return -1;
  const CPoint palettePlace(GetSystemMetrics(SM_CXSCREEN) - 100, GetSystemMetrics(SM_CYSCREEN) / 8);
  if (!CreatePaletteBar("Tools", &m_wndToolPalette, ID_VIEW_TOOLPALETTE, IDR_TOOLPALETTE, tools->buttons.data(),
                        static_cast<int>(tools->buttons.size()), palettePlace))
    return -1;
  if (!m_wndCharInfoBar.Create(this, IDD_CHAR_INFO_BAR, CBRS_RIGHT, ID_VIEW_CHARINFO) || !m_wndCharInfoBar.CreatePreview())
    return -1;
  if (!m_dlgMeasurement.m_hWnd && !m_dlgMeasurement.CreateHidden()) return -1;
  if (!m_dlgXYK.m_hWnd && !m_dlgXYK.CreateHidden()) return -1;
  m_wndCharInfoBar.ShowWindow(SW_HIDE);
  if (!m_dlgSelectCharacter.m_hWnd && !m_dlgSelectCharacter.CreateHidden()) return -1;
  if (!CreateMeasureBar(&m_wndMeasureBar, IDD_MEASURE_BAR, ID_VIEW_MEASUREBAR, &m_wndDisplayBar)) return -1;
  MapFrameCommands(ID_VIEW_DISPLAYBAR, &m_wndDisplayBar, ID_VIEW_TOOLPALETTE, ID_VIEW_MEASUREBAR);
  return 0;
}
