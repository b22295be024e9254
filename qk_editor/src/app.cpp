// The application: start-up, settings, the document template and its commands.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "afx_profile.h"
#include "string_table.h"
#include "velmora.h"

IMPLEMENT_DYNAMIC(CVelmoraApp, CWinApp)

namespace {
CVelmoraApp* g_velmora = nullptr;
CUnitTable g_units;

struct IntKey {
  const char* section;
  const char* key;
  int VelmoraSettings::*member;
};
constexpr IntKey kKeys[] = {
    {"GuideLines", "IsXMinMaxSet", &VelmoraSettings::IsXMinMaxSet},
    {"GuideLines", "IsYMinMaxSet", &VelmoraSettings::IsYMinMaxSet},
    {"GuideLines", "IsBaseLineSet", &VelmoraSettings::IsBaseLineSet},
    {"GuideLines", "IsCrossCursorSet", &VelmoraSettings::IsCrossCursorSet},
    {"GuideLines", "IsFrame15000Set", &VelmoraSettings::IsFrame15000Set},
    {"GuideLines", "IsSideBearingSet", &VelmoraSettings::IsSideBearingSet},
    {"GuideLines", "IsGridsSet", &VelmoraSettings::IsGridsSet},
    {"GuideLines", "IsFillDisplaySet", &VelmoraSettings::IsFillDisplaySet},
    {"GuideLines", "IsLSBRSBGuideLineSet", &VelmoraSettings::IsLSBRSBGuideLineSet},
    {"GuideLines", "IsMarksSet", &VelmoraSettings::IsMarksSet},
    {"GuideLines", "GridSteps", &VelmoraSettings::GridSteps},
    {"GuideLines", "DisplayFrameSize", &VelmoraSettings::DisplayFrameSize},
    {"GuideLines", "IsShiftVGuideLineSet", &VelmoraSettings::IsShiftVGuideLineSet},
    {"GuideLines", "ShiftStep", &VelmoraSettings::ShiftStep},
    {"GuideLines", "iDisconnectorOverlap", &VelmoraSettings::iDisconnectorOverlap},
    {"GuideLines", "GuideLineAngle", &VelmoraSettings::GuideLineAngle},
    {"Settings", "PolygonConer", &VelmoraSettings::PolygonConer},
    {"Settings", "StarCorners", &VelmoraSettings::StarCorners},
};
}  // namespace

CVelmoraApp* VelmoraApp() { return g_velmora; }
CUnitTable& UnitTable() { return g_units; }

int CUnitTable::Take() {
  for (int u = 99; u >= 1; --u)
    if (!m_used.count(u) && u != 15 && u != 30) {
      m_used.insert(u);
      return u;
    }
  return 0;
}
void CUnitTable::Give(int unit) { m_used.erase(unit); }

CVelmoraApp::CVelmoraApp() : CWinApp("Velmora") {
  g_velmora = this;
  MapCommand(ID_FILE_OPEN, 0, [this] { OnFileOpen(); });
  MapCommand(ID_APP_ABOUT, 0, [this] { OnAppAbout(); });
  MapCommand(ID_APP_EXIT, 0, [this] {
    if (auto* f = dynamic_cast<CFrameWnd*>(m_pMainWnd)) f->OnClose();
  });
  MapCommand(ID_WINDOW_CASCADE, 0, [this] {
    if (auto* f = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd)) f->MDICascade();
  });
  MapCommand(ID_WINDOW_TILE_HORZ, 0, [this] {
    if (auto* f = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd)) f->MDITile();
  });
}

CVelmoraApp::~CVelmoraApp() {
  platform::CloseAllDocuments(TRUE);
  if (m_pMainWnd) {
    CWnd* w = m_pMainWnd;
    w->DestroyWindow();
    delete w;
    m_pMainWnd = nullptr;
  }
  platform::ReleaseDocTemplates();
  platform::ForgetUpdateHandlers(this);
  if (g_velmora == this) g_velmora = nullptr;
}

BOOL CVelmoraApp::InitInstanceWith(int argc, const char* const* argv) {
  platform::EnsureGuiApplication();
  velmora::RegisterResources();
  platform::AddDocTemplate(new CMultiDocTemplate(IDR_VELMORTYPE, RUNTIME_CLASS(CVelmoraDoc), RUNTIME_CLASS(CChildFrame),
                                                 RUNTIME_CLASS(CVelmoraView)));
  auto* main = new CMainFrame;
  if (!main->LoadFrame(IDR_MAINFRAME)) {
    delete main;
    return FALSE;
  }
  m_pMainWnd = main;
  platform::CommandLineInfo cmd;
  platform::ParseCommandLine(argc, argv, cmd);
  LoadSettings();
  main->ActivateFrame(SW_SHOW);
  // A plain start opens no document.
  if (cmd.m_nShellCommand == platform::CommandLineInfo::FileOpen) OpenDocumentFile(cmd.m_strFileName.c_str());
  return TRUE;
}

int CVelmoraApp::ExitInstance() {
  if (m_bSettingsRead) SaveSettings();
  return 0;
}

void CVelmoraApp::LoadSettings() {
  for (const IntKey& k : kKeys)
    m_settings.*k.member = static_cast<int>(GetProfileInt(k.section, k.key, m_factory.*k.member));
  for (const char* name : {"InstallationDir", "ArchiveDialog", "CharListPath"}) {
    auto v = platform::Registry::GetString(m_strRegistryKey, name);
    if (!v) {
      const char* def = std::strcmp(name, "ArchiveDialog") == 0 ? "0" : "";
      platform::Registry::SetString(m_strRegistryKey, name, def);
      v = def;
    }
    if (std::strcmp(name, "ArchiveDialog") == 0) m_bArchiveDialog = *v == "1";
  }
  m_bSettingsRead = TRUE;
}

void CVelmoraApp::SaveSettings() {
  for (const IntKey& k : kKeys) WriteProfileInt(k.section, k.key, m_settings.*k.member);
}

CDocument* CVelmoraApp::OpenDocumentFile(const char* path) {
  if (!path || !*path) return nullptr;
  // An open document of that path is only activated.
  for (CDocTemplate* t : platform::DocTemplates()) {
    CDocument* match = nullptr;
    if (t->MatchDocType(path, match) == CDocTemplate::yesAlreadyOpen) return platform::OpenDocumentFile(path);
  }
  // The exclusive-write test: the file must exist, be writable and be locked by nobody.
  const int fd = ::open(path, O_RDWR);
  if (fd < 0) {
    if (errno == ENOENT)
      AfxMessageBox(std::string(path) + " was not found.", MB_OK | MB_ICONEXCLAMATION);
    else
      AfxMessageBox(std::string("Access to ") + path + " was denied.", MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  if (locked) {
    AfxMessageBox(std::string("Sharing violation while accessing ") + path + ".", MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  return platform::OpenDocumentFile(path);
}

void CVelmoraApp::OnFileOpen() {
  FileDialogRequest req;
  req.open = true;
  req.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
  req.filters = {{"QKEdit Files (*.qk;*.qi) ", "*.QK;*.QI"}, {"All Files (*.*)", "*.*"}};
  FileDialogAnswer ans;
  if (!Ui().FileDialog(req, ans) || ans.paths.empty()) return;
  const std::string& name = ans.paths.front();
  std::string last = name.size() >= 2 ? name.substr(name.size() - 2) : name;
  for (char& c : last) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (last != "QI" && last != "QK") {
    AfxMessageBox(61447, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (::access(name.c_str(), W_OK) != 0 && ::access(name.c_str(), F_OK) == 0) {
    AfxMessageBox("Please check the file type if it is a read only file?\nif yes, please change it to normal attribute.",
                  MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  OpenDocumentFile(name.c_str());
}

void CVelmoraApp::OnAppAbout() {
  AfxMessageBox("HVX Velmora 2.7.0 Dedir", MB_OK | MB_ICONINFORMATION);
}

// ------------------------------------------------------------------ frames

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BOOL CChildFrame::PreCreateWindow(CSize& size) {
  size = CSize(640, 480);
  return TRUE;
}

int CMainFrame::OnCreate() {
  if (!m_wndToolBar.CreateEx(this) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME)) return -1;
  if (!m_wndStatusBar.Create(this)) return -1;
  static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CHAR, ID_INDICATOR_COUNT};
  m_wndStatusBar.SetIndicators(indicators, 3);
  return 0;
}
