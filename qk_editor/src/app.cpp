// The application: start-up, settings, the document template and its commands.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "afx_profile.h"
#include "afx_win.h"
#include "string_table.h"
#include "afx_filedlg.h"
#include "heptal.h"
#include "installed_engines.h"
#include "lodrix.h"
#include "archive_dialogs.h"
#include "batch_composites.h"
#include "font_file_choice.h"
#include "preferences_sheet.h"
#include "qk_editor_dialogs.h"
#include "run_program.h"
#include "velmora.h"

// Runs the program from construction to exit: it reads and writes the settings and raster tables,
// and opens or creates fonts. The constructor publishes the instance that VelmoraApp() and
// UnitTable() rely on; InitInstanceWith then registers resources and the template, builds the main
// frame and afterwards loads settings and tables. ExitInstance writes back only what was loaded,
// and the destructor takes down documents, window and templates in that order. Most settings go
// through constant tables pairing a profile key with a member pointer. File Open, New Font and the
// command line meet in OpenDocumentFile, which tests a file before the platform opens it.
IMPLEMENT_DYNAMIC(CVelmoraApp, CWinApp)

namespace {
// Set by the constructor and cleared by the destructor; outside that span it is null, so callers
// of VelmoraApp() have to test the answer.
CVelmoraApp* g_velmora = nullptr;
// Handed out by UnitTable() while there is no application or its own table is gone.
CUnitTable g_units;

// The flag and colour pairs of sections "GuideLines" and "COLOR", in reading order.
struct Pair {
  const char* colorKey;
  // A member pointer names a field and not an object, so one row serves the default block d and
  // the live m_settings alike, as in d.*p.color and m_settings.*p.color.
  COLORREF VelmoraSettings::*color;
  const char* flagKey;
  std::int32_t VelmoraSettings::*flag;
};
// A row added here is both loaded and saved, since LoadSettings and SaveSettings walk this table
// for the colours and for the flags.
constexpr Pair kPairs[] = {
    {"XMinMax", &VelmoraSettings::XMinMax, "IsXMinMaxSet", &VelmoraSettings::IsXMinMaxSet},
    {"YMinMax", &VelmoraSettings::YMinMax, "IsYMinMaxSet", &VelmoraSettings::IsYMinMaxSet},
    {"BaseLine", &VelmoraSettings::BaseLine, "IsBaseLineSet", &VelmoraSettings::IsBaseLineSet},
    {"CrossCursor", &VelmoraSettings::CrossCursor, "IsCrossCursorSet", &VelmoraSettings::IsCrossCursorSet},
    {"Frame15000", &VelmoraSettings::Frame15000, "IsFrame15000Set", &VelmoraSettings::IsFrame15000Set},
    {"SideBearing", &VelmoraSettings::SideBearing, "IsSideBearingSet", &VelmoraSettings::IsSideBearingSet},
    {"Grids", &VelmoraSettings::Grids, "IsGridsSet", &VelmoraSettings::IsGridsSet},
    {"FillDisplay", &VelmoraSettings::FillDisplay, "IsFillDisplaySet", &VelmoraSettings::IsFillDisplaySet},
    {"LSBRSBGuideLine", &VelmoraSettings::LSBRSBGuideLine, "IsLSBRSBGuideLineSet",
     &VelmoraSettings::IsLSBRSBGuideLineSet},
};
// LoadSettings walks the rows of this type, but SaveSettings writes the same members one by one by
// name. A new row therefore needs its own putInt line there, or its value is read and not stored.
struct IntKey {
  const char* section;
  const char* key;
  std::int32_t VelmoraSettings::*member;
};
// Read after the pairs, before the colours of the colour block.
constexpr IntKey kInts[] = {
    {"GuideLines", "IsMarksSet", &VelmoraSettings::IsMarksSet},
    {"GuideLines", "GridSteps", &VelmoraSettings::GridSteps},
    {"GuideLines", "DisplayFrameSize", &VelmoraSettings::DisplayFrameSize},
    {"GuideLines", "IsShiftVGuideLineSet", &VelmoraSettings::IsShiftVGuideLineSet},
    {"GuideLines", "ShiftStep", &VelmoraSettings::ShiftStep},
    {"GuideLines", "iDisconnectorOverlap", &VelmoraSettings::iDisconnectorOverlap},
};
// The section is not part of the row: loading and saving both use "COLOR". A new row in kColors is
// enough for both directions.
struct ColorKey {
  const char* key;
  COLORREF VelmoraColors::*member;
};
constexpr ColorKey kColors[] = {
    {"Fit To Guide Line", &VelmoraColors::FitToGuideLine}, {"BackgroundSC", &VelmoraColors::BackgroundSC},
    {"BackgroundQK", &VelmoraColors::BackgroundQK},        {"PointSelCol", &VelmoraColors::PointSelCol},
    {"OutlineColor", &VelmoraColors::OutlineColor},        {"StartColor", &VelmoraColors::StartColor},
    {"CornerColor", &VelmoraColors::CornerColor},          {"CurveColor", &VelmoraColors::CurveColor},
    {"TangentColor", &VelmoraColors::TangentColor},        {"OverlapColor", &VelmoraColors::OverlapColor},
    {"PreviewCharBKColor", &VelmoraColors::PreviewCharBKColor},
    {"colPreviewCharTxt", &VelmoraColors::colPreviewCharTxt},
};
// These values are kept as text in section "PrintOptions", because the integer profile calls would
// lose the fraction: 1.5 is stored as "1.500000" and comes back as 1.5.
struct PrintFloat {
  const char* key;
  float VelmoraPrintOptions::*member;
};
struct PrintInt {
  const char* key;
  int VelmoraPrintOptions::*member;
};
constexpr PrintFloat kPrintFloats[] = {
    {"CharSize", &VelmoraPrintOptions::CharSize},       {"SeveralCharSize", &VelmoraPrintOptions::SeveralCharSize},
    {"LineSpacing", &VelmoraPrintOptions::LineSpacing}, {"CharSpacing", &VelmoraPrintOptions::CharSpacing},
    {"SecondRectPercent", &VelmoraPrintOptions::SecondRectPercent},
    {"TextHeight", &VelmoraPrintOptions::TextHeight},
};
constexpr PrintInt kPrintInts[] = {
    {"UseVerticalSetting", &VelmoraPrintOptions::UseVerticalSetting},
    {"PrintFillMode", &VelmoraPrintOptions::PrintFillMode},
    {"PrintMarks", &VelmoraPrintOptions::PrintMarks},
    {"PrintBoundingBox", &VelmoraPrintOptions::PrintBoundingBox},
    {"PrintEMSquare", &VelmoraPrintOptions::PrintEMSquare},
    {"PrintLSBRSB", &VelmoraPrintOptions::PrintLSBRSB},
    {"SecondRectangle", &VelmoraPrintOptions::SecondRectangle},
    {"PrintInHex", &VelmoraPrintOptions::PrintInHex},
    {"PrintCharNumber", &VelmoraPrintOptions::PrintCharNumber},
};
// A background's file name and character number belong together. The file member is an array of
// 256 bytes, so a name can have at most 255 characters before its terminator.
struct Background {
  const char* fileKey;
  const char* numberKey;
  char (VelmoraBackgrounds::*file)[256];
  int VelmoraBackgrounds::*number;
};
constexpr Background kBackgrounds[] = {
    {"QKBackgroundFileName", "QKBackgroundCharNum", &VelmoraBackgrounds::QKFileName, &VelmoraBackgrounds::QKCharNum},
    {"BEBackgroundFileName", "BEBackgroundCharNum", &VelmoraBackgrounds::BEFileName, &VelmoraBackgrounds::BECharNum},
    {"SCBackgroundFileName", "SCBackgroundCharNum", &VelmoraBackgrounds::SCFileName, &VelmoraBackgrounds::SCCharNum},
};

// Always six decimals, so 2.0 becomes "2.000000". The buffer is large enough for every finite
// float: the largest has 39 digits before the point, which makes 47 characters with sign, point
// and decimals.
std::string FloatText(float v) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(v));
  return text;
}
// Text that does not begin with a number gives 0, as atof does.
float TextFloat(const CString& text) { return static_cast<float>(std::atof(text.GetString())); }

// The folder "beside the program" that the program writes (the configuration folder),
// and the data folder installed beside the binary, read when the first has no file.
std::string ProgramFile(const char* name) { return platform::ConfigFolder() + name; }
// The path starts from the folder of the executable and not from the working directory, so the
// data is found wherever the program is started from.
std::string DataFile(const char* name) { return platform::ExeFolder() + "../share/tarsel/" + name; }
// The written copy wins over the installed one. If neither exists, the written path is returned
// and the reader that gets it fails on it. Saving does not pass through here, so the installed
// tables are only read; once a run has saved its own copy, that copy is used from then on.
std::string ReadablePath(const std::string& written, const char* name) {
  if (std::filesystem::exists(written)) return written;
  const std::string data = DataFile(name);
  return std::filesystem::exists(data) ? data : written;
}
}  // namespace

CVelmoraApp* VelmoraApp() { return g_velmora; }
// Gives a usable reference in either case, so callers need no test, even when they run before the
// application is built or after it is destroyed.
CUnitTable& UnitTable() {
  if (g_velmora && g_velmora->m_pUnitTable) return *g_velmora->m_pUnitTable;
  return g_units;
}

// The command handlers capture this object, so they must not be called once it is gone. A second
// instance would take over g_velmora, which is why the destructor clears the pointer only if it
// still names the object being destroyed.
CVelmoraApp::CVelmoraApp() : CWinApp("Velmora") {
  g_velmora = this;
  editorkit::InstallModel(&m_model);
  // Owned by the application and deleted in the destructor, after the documents have been closed.
  m_pUnitTable = new CUnitTable;
  // Unit 0 names no file; 15 (File New) and 30 (the Save As target) are the fixed
  // units of single commands, so no document takes them.
  for (int fixed : {0, 15, 30}) m_pUnitTable->MarkUnitUsed(fixed);
  MapCommand(ID_FILE_NEW, 0, [this] { OnFileNew(); });
  MapCommand(ID_FILE_OPEN, 0, [this] { OnFileOpen(); });
  MapCommand(ID_FILE_IMPORT_FONT, 0, [this] { OnFileImportFont(); });
  MapCommand(ID_FILE_MARBEC, 0, [this] { OnFileMarbec(); });
  MapCommand(ID_APP_ABOUT, 0, [this] { OnAppAbout(); });
  MapCommand(ID_FILE_PREFERENCES, 0, [this] { OnFilePreferences(); });
  MapCommand(ID_FILE_PRINT_SETUP, 0, [] { platform::FilePrintSetup(); });
  MapCommand(ID_TIP_OF_THE_DAY, 0, [this] { ShowTipOfTheDay(); });
  // Exit goes through the frame's own OnClose, the path of closing the window, and does nothing if
  // the main window is not a frame.
  MapCommand(ID_APP_EXIT, 0, [this] {
    if (auto* f = dynamic_cast<CFrameWnd*>(m_pMainWnd)) f->OnClose();
  });
}

// The order counts. Documents are closed while the main window, the templates and the unit table
// still exist; then the window is destroyed, then the templates are released, and the unit table
// goes after all of them.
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
  // The two global table pointers, like the current model further down, are reset only while they
  // still point into this object. A pointer that was meanwhile set to something else is left
  // alone.
  if (pColTable == &m_colorTable) pColTable = nullptr;
  if (pRasterFile == &m_rasterTable) pRasterFile = nullptr;
  delete m_pUnitTable;
  m_pUnitTable = nullptr;
  // The printer and paper of Print Setup last while the program runs.
  platform::ClearPrinterDefaults();
  if (editorkit::CurrentModel() == &m_model) editorkit::InstallModel(nullptr);
  if (g_velmora == this) g_velmora = nullptr;
}

// FALSE ends the run and has two meanings here: the main frame could not be made, or a print from
// the shell is done. Both returns come before LoadSettings and LoadRasterTables, so nothing has
// been read that ExitInstance would have to write.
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
  // This has to be settled before LoadFrame, because creating the main frame runs
  // CMainFrame::OnCreate, which shows the splash window.
  CSplashWnd::EnableSplashScreen(cmd.m_bShowSplash ? TRUE : FALSE);
  auto* main = new CMainFrame;
  // m_pMainWnd is not set yet, so the destructor would not find this frame; it is deleted here.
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
  // Loading replaces the whole of m_settings, DisplayFrameSize included, so the step that takes
  // the size from the open document has to follow. With 15000 stored and a font whose body size
  // word is 1000, the display frame size ends as 1000.
  LoadSettings();
  // The body size of a font opened from the command line stays the display frame size.
  if (CDocument* open = main->GetActiveDocument())
    if (auto* doc = dynamic_cast<CVelmoraDoc*>(open)) m_settings.DisplayFrameSize = doc->m_header.Word(QKFontHeader::kBodySize);
  m_strColorTablePath = ProgramFile("RasterColor.Tab");
  m_strRasterTablePath = ProgramFile("Raster.Tab");
  LoadRasterTables();
  SetFactoryDefaults();
  const std::string cha = DataFile("quintra.cha");
  // The path stays empty when the installed list is missing; ShowChaFileMissing tests for exactly
  // that.
  m_strChaPath = std::filesystem::exists(cha) ? cha : "";
  return TRUE;
}

BOOL CVelmoraApp::PreTranslateMessage(MSG* msg) {
  if (CSplashWnd::PreTranslateAppMessage(msg)) return TRUE;
  // FALSE means the message was not consumed, so a paint message skips the base class's
  // translation and goes on to normal dispatch.
  if (msg && msg->message == WM_PAINT) return FALSE;
  return CWinApp::PreTranslateMessage(msg);
}

int CVelmoraApp::ExitInstance() {
  CSplashWnd::ReleaseSplashScreen();
  // The flag is set at the end of LoadSettings. Without the test, a run that ended early, such as
  // a print from the shell, would overwrite the stored profile with values it had not read from
  // there.
  if (m_bSettingsRead) SaveSettings();
  // The guide line blocks may be freed only now, since SaveSettings reads their positions. The
  // counts go to 0 with them, so that no later loop runs over a freed block.
  FreeHandle(&m_horzGuideLines.m_hLines);
  FreeHandle(&m_vertGuideLines.m_hLines);
  m_horzGuideLines.m_nCount = m_vertGuideLines.m_nCount = 0;
  if (m_bTablesLoaded) SaveRasterTables();
  m_bSettingsRead = FALSE;
  return 0;
}

// The four blocks are first reset and then filled key by key, so nothing from an earlier load
// survives. Section and key names must agree with those in SaveSettings; a name changed on one
// side only makes the value fall back to its default at the next start.
void CVelmoraApp::LoadSettings() {
  m_settings = VelmoraSettings{};
  m_colors = VelmoraColors{};
  m_print = VelmoraPrintOptions{};
  m_backgrounds = VelmoraBackgrounds{};
  // Untouched blocks that supply the default for absent keys. Some keys have a literal default
  // instead, such as "2.0" for fZoomFactor.
  const VelmoraSettings d{};
  const VelmoraColors dc{};
  const VelmoraPrintOptions dp{};
  // In MFC the profile call returns an unsigned number; the cast brings the sign back, so a guide
  // line stored at -200 is read as -200.
  auto getInt = [this](const char* section, const char* key, int def) {
    return static_cast<int>(GetProfileInt(section, key, def));
  };
  for (const Pair& p : kPairs) {
    m_settings.*p.color = static_cast<COLORREF>(getInt("COLOR", p.colorKey, static_cast<int>(d.*p.color)));
    m_settings.*p.flag = getInt("GuideLines", p.flagKey, d.*p.flag);
  }
  for (const IntKey& k : kInts) m_settings.*k.member = getInt(k.section, k.key, d.*k.member);
  m_settings.GuideLineAngle = static_cast<float>(getInt("GuideLines", "GuideLineAngle", 0));
  for (const ColorKey& c : kColors)
    m_colors.*c.member = static_cast<COLORREF>(getInt("COLOR", c.key, static_cast<int>(dc.*c.member)));
  // The extra lines have no profile keys: they get these fixed values at each load, and
  // SaveSettings does not write them.
  m_settings.IsExtra1Set = 0;
  m_settings.Extra1 = 0xFF0000;
  m_settings.IsExtra2Set = 0;
  m_settings.Extra2 = 0xFF0000;
  m_settings.IsPopup = getInt("GuideLines", "IsPopup", d.IsPopup);
  m_settings.UsePreview = getInt("GuideLines", "UsePreview", d.UsePreview);
  for (const PrintFloat& f : kPrintFloats)
    m_print.*f.member = TextFloat(GetProfileString("PrintOptions", f.key, FloatText(dp.*f.member).c_str()));
  for (const PrintInt& i : kPrintInts) m_print.*i.member = getInt("PrintOptions", i.key, dp.*i.member);
  m_settings.iSensitiveOfSelection = TextFloat(GetProfileString("GuideLines", "iSensitiveOfSelection", "10.0"));
  m_settings.fZoomFactor = TextFloat(GetProfileString("GuideLines", "fZoomFactor", "2.0"));
  m_settings.PolygonConer = getInt("Settings", "PolygonConer", d.PolygonConer);
  m_settings.StarCorners = getInt("Settings", "StarCorners", d.StarCorners);
  m_settings.MeasureCursorColor = static_cast<COLORREF>(getInt("COLOR", "MeasureCursorColor", 0x0000FF));
  m_settings.MeasureCursor = getInt("GuideLines", "MeasureCursor", d.MeasureCursor);
  // A background file is taken only when it exists and fits its field.
  for (const Background& b : kBackgrounds) {
    const CString name = GetProfileString("Backgrounds", b.fileKey, "");
    // The array becomes a plain pointer here, so sizeof field would give the size of a pointer;
    // that is why the limit 256 is spelled out below.
    char* field = m_backgrounds.*b.file;
    field[0] = '\0';
    // 255 characters still leave room for the terminator. A name of 256 is refused and the field
    // stays empty, since a shortened path could name a different file.
    if (!name.IsEmpty() && name.GetLength() < 256 && std::filesystem::exists(name.str()))
      std::snprintf(field, 256, "%s", name.GetString());
    // The number is read even if the file name was refused.
    m_backgrounds.*b.number = getInt("Backgrounds", b.numberKey, 0);
  }
  m_backgrounds.CurrentFormat = getInt("Backgrounds", "CurrentFormat", 0);
  // Guide lines: a block of total positions when the total is above 0.
  auto readGuides = [&](const char* total, const char* format, HGLOBAL& block, int& count) {
    // Releases the block of an earlier load before the handle is used again.
    FreeHandle(&block);
    // The limits keep a damaged entry from asking for a negative or enormous block: -3 becomes 0
    // and no block is made, while 5000000 becomes 100000, which takes 400000 bytes. The count is
    // set before the early return, so count and handle agree in both cases.
    count = std::clamp(getInt("GuideLines", total, 0), 0, 100000);
    if (count == 0) return;
    GetMemory(&block, static_cast<SIZE_T>(count) * 4);
    HandleClass lock(block, 1);
    auto* pos = static_cast<std::int32_t*>(lock.Lock());
    for (int n = 0; n < count; ++n) {
      char key[48];
      // Keys are numbered from 0: a total of 2 reads HorzGuideLine0 and HorzGuideLine1. A position
      // whose key is absent becomes 0.
      std::snprintf(key, sizeof key, format, n);
      pos[n] = getInt("GuideLines", key, 0);
    }
  };
  readGuides("TotalHorzGuideLine", "HorzGuideLine%d", m_horzGuideLines.m_hLines, m_horzGuideLines.m_nCount);
  readGuides("TotalVertGuideLine", "VertGuideLine%d", m_vertGuideLines.m_hLines, m_vertGuideLines.m_nCount);
  // Values that do not exist yet are created, "0" for ArchiveDialog and empty text for the others.
  // Only ArchiveDialog is evaluated here, and nothing but the exact text "1" turns the archive
  // dialog on.
  for (const char* name : {"InstallationDir", "ArchiveDialog", "CharListPath"}) {
    const bool archive = std::strcmp(name, "ArchiveDialog") == 0;
    const auto v = platform::Registry::GetString(m_strRegistryKey, name);
    if (!v) platform::Registry::SetString(m_strRegistryKey, name, archive ? "0" : "");
    if (archive) m_bArchiveDialog = v && *v == "1";
  }
  m_bSettingsRead = TRUE;
}

// Each key written here is one that LoadSettings reads under the same section. The guide line
// blocks must still be allocated, so ExitInstance calls this before it frees them.
void CVelmoraApp::SaveSettings() {
  // The wide parameter takes unsigned colours as well as signed numbers; the value is narrowed to
  // int in one place.
  auto putInt = [this](const char* section, const char* key, long long v) {
    WriteProfileInt(section, key, static_cast<int>(v));
  };
  // The LSBRSBGuideLine colour is left out of this loop by its key and written after the colour
  // block below. Its flag has no such exception and goes out with the other flags.
  for (const Pair& p : kPairs)
    if (std::strcmp(p.colorKey, "LSBRSBGuideLine") != 0) putInt("COLOR", p.colorKey, m_settings.*p.color);
  for (const ColorKey& c : kColors) putInt("COLOR", c.key, m_colors.*c.member);
  putInt("COLOR", "LSBRSBGuideLine", m_settings.LSBRSBGuideLine);
  for (const Pair& p : kPairs) putInt("GuideLines", p.flagKey, m_settings.*p.flag);
  putInt("GuideLines", "IsMarksSet", m_settings.IsMarksSet);
  putInt("GuideLines", "IsShiftVGuideLineSet", m_settings.IsShiftVGuideLineSet);
  putInt("GuideLines", "GridSteps", m_settings.GridSteps);
  putInt("GuideLines", "DisplayFrameSize", m_settings.DisplayFrameSize);
  putInt("GuideLines", "ShiftStep", m_settings.ShiftStep);
  putInt("GuideLines", "iDisconnectorOverlap", m_settings.iDisconnectorOverlap);
  // The angle is kept as a float and stored as an int (fraction cut off).
  putInt("GuideLines", "GuideLineAngle", static_cast<int>(m_settings.GuideLineAngle));
  putInt("Settings", "PolygonConer", m_settings.PolygonConer);
  putInt("Settings", "StarCorners", m_settings.StarCorners);
  putInt("COLOR", "MeasureCursorColor", m_settings.MeasureCursorColor);
  putInt("GuideLines", "MeasureCursor", m_settings.MeasureCursor);
  auto writeGuides = [&](const char* total, const char* format, HGLOBAL block, int count) {
    // The total is written even when it is 0, so the next load does not use an old one. If the
    // number of lines falls from 5 to 3, the entries 3 and 4 are not removed here, but a total of
    // 3 keeps them from being read.
    putInt("GuideLines", total, count);
    if (count <= 0 || !block) return;
    HandleClass lock(block, 1);
    const auto* pos = static_cast<const std::int32_t*>(lock.Lock());
    // The loop is bounded by the real size of the block as well as by the count: 40 bytes have
    // room for 10 positions, so a count of 12 would still write only 10.
    const int room = static_cast<int>(GlobalSize(block) / 4);
    for (int n = 0; n < std::min(count, room); ++n) {
      char key[48];
      std::snprintf(key, sizeof key, format, n);
      putInt("GuideLines", key, pos[n]);
    }
  };
  writeGuides("TotalHorzGuideLine", "HorzGuideLine%d", m_horzGuideLines.m_hLines, m_horzGuideLines.m_nCount);
  writeGuides("TotalVertGuideLine", "VertGuideLine%d", m_vertGuideLines.m_hLines, m_vertGuideLines.m_nCount);
  for (const PrintFloat& f : kPrintFloats)
    WriteProfileString("PrintOptions", f.key, FloatText(m_print.*f.member).c_str());
  for (const PrintInt& i : kPrintInts) putInt("PrintOptions", i.key, m_print.*i.member);
  WriteProfileString("GuideLines", "iSensitiveOfSelection", FloatText(m_settings.iSensitiveOfSelection).c_str());
  WriteProfileString("GuideLines", "fZoomFactor", FloatText(m_settings.fZoomFactor).c_str());
  for (const Background& b : kBackgrounds) {
    const char* field = m_backgrounds.*b.file;
    // An empty name leaves the stored pair as it is. A background whose file was absent at load,
    // for example on a drive that was not mounted, is therefore found again at a later start.
    if (!field[0]) continue;
    WriteProfileString("Backgrounds", b.fileKey, field);
    putInt("Backgrounds", b.numberKey, m_backgrounds.*b.number);
  }
  putInt("Backgrounds", "CurrentFormat", m_backgrounds.CurrentFormat);
}

// Fills m_factory and m_factoryColors only; the settings just loaded are not changed. These values
// are separate from the struct defaults that LoadSettings falls back on. Colours are COLORREF
// values with blue in the highest of the three bytes: 0x1C58FF is red 255, green 88, blue 28.
void CVelmoraApp::SetFactoryDefaults() {
  VelmoraSettings f{};
  f.IsExtra1Set = 0, f.Extra1 = 0, f.IsExtra2Set = 0, f.Extra2 = 0;
  f.XMinMax = 0x000000, f.YMinMax = 0x000000, f.BaseLine = 0x000000, f.CrossCursor = 0x330080;
  f.Frame15000 = 0x8C0500, f.SideBearing = 0x1C58FF, f.Grids = 0xCCCCCC, f.FillDisplay = 0x000000;
  f.LSBRSBGuideLine = 0x1C58FF, f.MeasureCursorColor = 0x1C58FF;
  f.IsXMinMaxSet = 0, f.IsYMinMaxSet = 0, f.IsBaseLineSet = 1, f.IsCrossCursorSet = 0, f.IsFrame15000Set = 1;
  f.IsSideBearingSet = 0, f.IsGridsSet = 0, f.IsFillDisplaySet = 0, f.IsLSBRSBGuideLineSet = 1, f.IsMarksSet = 0;
  f.GridSteps = 300, f.DisplayFrameSize = 15000, f.IsShiftVGuideLineSet = 1, f.ShiftStep = 15;
  f.iDisconnectorOverlap = 100, f.GuideLineAngle = 0.0f, f.IsPopup = 0, f.UsePreview = 0;
  f.iSensitiveOfSelection = 10.0f, f.fZoomFactor = 0.0f, f.MeasureCursor = 1, f.PolygonConer = 4, f.StarCorners = 5;
  m_factory = f;
  VelmoraColors c{};
  c.PointSelCol = 0x7612BF, c.OutlineColor = 0x000000, c.FitToGuideLine = 0xC0C0C0, c.BackgroundSC = 0x806633;
  c.BackgroundQK = 0x806633, c.StartColor = 0x1C58FF, c.CornerColor = 0x330080, c.TangentColor = 0x1C58FF;
  c.CurveColor = 0x8C0500, c.OverlapColor = 0xC0C0C0, c.PreviewCharBKColor = 0xFFFFFF, c.colPreviewCharTxt = 0x000000;
  m_factoryColors = c;
}

// PrintCharNumber is carried over the reset, and the text height becomes 1.0 whatever the default
// block holds.
void CVelmoraApp::ResetPrintOptions() {
  const int keep = m_print.PrintCharNumber;
  m_print = VelmoraPrintOptions{};
  m_print.TextHeight = 1.0f;
  m_print.PrintCharNumber = keep;
}

// Both path members must be set before this call. The vectors own the entries, while m_colorTable
// and m_rasterTable hold bare pointers into them. Whoever resizes or clears a vector has to
// refresh the matching pointer and count, or the code that works through pColTable and pRasterFile
// reads released memory.
void CVelmoraApp::LoadRasterTables() {
  // The colour table: 256 black entries when the file is missing or unreadable.
  m_colorStore.clear();
  if (!velmora::ReadColorTable(ReadablePath(m_strColorTablePath, "RasterColor.Tab"), m_colorStore))
    m_colorStore.assign(256, 0x000000);
  m_colorTable.count = static_cast<int>(m_colorStore.size());
  m_colorTable.colors = m_colorStore.empty() ? nullptr : m_colorStore.data();
  pColTable = &m_colorTable;
  // The raster table: no records (and a message) when the file is missing or unreadable.
  m_nFixedRasters = velmora::kFixedRasters;
  int extra = 0;
  m_fixedRasterStore.clear();
  m_extraRasterStore.clear();
  if (!velmora::ReadRasterTable(ReadablePath(m_strRasterTablePath, "Raster.Tab"), m_fixedRasterStore,
                                m_extraRasterStore, extra)) {
    // Whatever a failed read left in the stores or the count is dropped, so that count and
    // pointers describe an empty table together.
    m_fixedRasterStore.clear();
    m_extraRasterStore.clear();
    extra = 0;
    AfxMessageBox(AfxLoadString(IDS_FILE_RASTER_MISSING) + "\r\n" + m_strRasterTablePath, MB_OK | MB_ICONEXCLAMATION);
  }
  m_rasterTable.extraCount = extra;
  // An empty vector may return a data pointer that is not null, so the empty case is turned into
  // an explicit null.
  m_rasterTable.fixedRecords = m_fixedRasterStore.empty() ? nullptr : m_fixedRasterStore.data();
  m_rasterTable.extraRecords = m_extraRasterStore.empty() ? nullptr : m_extraRasterStore.data();
  pRasterFile = &m_rasterTable;
  m_bTablesLoaded = true;
}

void CVelmoraApp::SaveRasterTables() {
  // A table that cannot be written leaves the old file as it was (written beside it
  // and renamed over it).
  if (!m_colorStore.empty()) velmora::WriteColorTable(m_strColorTablePath, m_colorStore);
  // Clearing the store makes the table's pointer stale, so the table is emptied in the next step.
  // The global pColTable may still point to it and then finds a count of 0.
  m_colorStore.clear();
  m_colorTable = ColorTable{0, nullptr};
  m_nFixedRasters = velmora::kFixedRasters;
  // After a failed load the store is empty, and this test keeps an existing file from being
  // replaced by an empty table.
  if (!m_fixedRasterStore.empty())
    velmora::WriteRasterTable(m_strRasterTablePath, m_fixedRasterStore, m_extraRasterStore, m_rasterTable.extraCount);
  m_fixedRasterStore.clear();
  m_extraRasterStore.clear();
  m_rasterTable = RasterTable{0, nullptr, nullptr};
  m_bTablesLoaded = false;
}

// A value in the registry takes precedence and is copied to the member, so both agree afterwards.
// The member is used only if there is no such value, and the fixed name only if the member is
// empty too.
std::string CVelmoraApp::GetCharListPath() {
  if (auto v = platform::Registry::GetString(m_strRegistryKey, "CharListPath")) {
    m_strChaPath = *v;
    return *v;
  }
  return m_strChaPath.empty() ? "TTBAS.CHA" : m_strChaPath;
}

// Member and registry are changed together, because GetCharListPath looks at the registry first
// and would otherwise bring the old path back.
void CVelmoraApp::SetCharListPath(const std::string& path) {
  m_strChaPath = path;
  platform::Registry::SetString(m_strRegistryKey, "CharListPath", path);
}

std::string CVelmoraApp::ShowChaFileMissing() {
  if (m_strChaPath.empty()) AfxMessageBox("can not file cha file", MB_OK | MB_ICONEXCLAMATION);
  return m_strChaPath;
}

CDocument* CVelmoraApp::OpenDocumentFile(const char* path) {
  // Null is the answer for an empty path and for a file that fails the tests below; in the second
  // case the user has already seen a message, so callers need not show one.
  if (!path || !*path) return nullptr;
  // An open document of that path is only activated.
  for (CDocTemplate* t : platform::DocTemplates()) {
    CDocument* match = nullptr;
    // This has to come before the file tests, so that a font the program itself has open is
    // activated and not judged by the write-lock test.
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

// The cast in the second function rests on the first one: the application that is started must be
// the CVelmoraApp made there.
int velmora::RunProgram(int argc, char** argv) {
  return editorkit::RunProgram(
      argc, argv, [] { return std::make_unique<CVelmoraApp>(); },
      [](CWinApp& app, int count, char** args) { return static_cast<CVelmoraApp&>(app).InitInstanceWith(count, args); });
}

// The name comes from the archive dialog or from the file dialog, depending on m_bArchiveDialog;
// after that both ways share the check of the ending and the opening. Cancelling either dialog
// leaves without a message.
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
    FileDialogRequest req;
    req.open = true;
    req.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    CString filterName, filterExt;
    // If the template has no filter texts, only "All Files" is offered. The leading star completes
    // the pattern: an extension text of ".qk;*.qi" becomes "*.qk;*.qi".
    if (m_pDocTemplate && m_pDocTemplate->GetDocString(filterName, CDocTemplate::filterName) &&
        m_pDocTemplate->GetDocString(filterExt, CDocTemplate::filterExt))
      req.filters.push_back({filterName.str(), "*" + filterExt.str()});
    req.filters.push_back({"All Files (*.*)", "*.*"});
    FileDialogAnswer ans;
    if (!Ui().FileDialog(req, ans) || ans.paths.empty()) return;
    name = ans.paths.front();
  }
  // Only the last two characters are compared, in upper case, so "roman.qk" and "ROMAN.QK" both
  // pass. A name shorter than two characters is taken whole and cannot match.
  std::string last = name.size() >= 2 ? name.substr(name.size() - 2) : name;
  for (char& c : last) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (last != "QI" && last != "QK") {
    AfxMessageBox(IDS_NO_VALID_FORMAT, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // A read-only font opens read-only (it can be viewed and saved under another name).
  OpenDocumentFile(name.c_str());
}

// Earlier arrays are released first, so a used glyph can be passed in. The result has no contours
// and spans from 0 to size, so 15000 gives a right edge of 15000. Number and size are cast to 16
// bits for the header and must not exceed 32767 to be kept as they are.
void velmora::MakeEmptyGlyph(QKCharData& glyph, int number, int size) {
  glyph.FreeArrays();
  std::memset(glyph.m_header, 0, sizeof glyph.m_header);
  glyph.m_header[2] = 3;
  glyph.m_header[3] = static_cast<std::int16_t>(number);
  glyph.m_header[5] = 12;
  glyph.m_header[6] = 1;
  glyph.m_header[8] = static_cast<std::int16_t>(size);
  glyph.m_header[11] = static_cast<std::int16_t>(size);
  glyph.m_header[16] = 1;
  glyph.m_wAreaLenHigh = 0;
  glyph.m_wAreaLenLow = 2;
  glyph.m_nContours = 0;
  glyph.m_lLeftEdge = 0;
  glyph.m_lRightEdge = size;
}

void CVelmoraApp::OnFileNew() {
  CNewFileOrCharDlg choice;
  if (choice.DoModal() != IDOK || choice.m_nChoice < 0) return;
  // Choice 0 makes a font file; every other choice that is not negative adds a character to the
  // active font.
  if (choice.m_nChoice == 0) {
    // New Font: a file name, then the number of its first character.
    GetTARSELChar ask(FALSE, ".qk", "*.qk", 0x10006, "QK Files|*.qk|All Files|*.*||", nullptr);
    if (ask.DoModal() != IDOK) return;
    std::string name = ask.GetPathName().str();
    if (name.empty()) return;
    std::string ext = ask.GetFileExt().str();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The ending is added and not exchanged: "roman.txt" becomes "roman.txt.qk", while "ROMAN.QK"
    // stays as it is because the comparison is in lower case.
    if (ext != "qk") name += ".qk";
    CConfirmOverwriteDlg number;
    number.m_strCaption = AfxLoadString(IDS_CONFIRM_NEW_CHARACTER).c_str();
    if (number.DoModal() != IDOK || number.m_nCharNumber < 0) return;
    KorrinFileAccessParam file;
    file.m_nContainerKind = 0;
    std::snprintf(file.m_szFileName, sizeof file.m_szFileName, "%s", name.c_str());
    file.m_strFileName = name.c_str();
    file.m_nCommandCode = 1;
    // The constructor reserves this unit, so the file cannot collide with the unit of an open
    // document.
    file.m_nUnit = 15;
    file.m_nStatus = 0;
    file.AllocIOBuffer();
    QKFontHeader header{};
    Lodrix_OpenFont(&file, &header);
    // The first character is written only if the font could be made. A failure is not reported at
    // this point; the attempt to open the document further down does that.
    if (file.m_nStatus == 0) {
      QKCharData glyph;
      velmora::MakeEmptyGlyph(glyph, number.m_nCharNumber, m_settings.DisplayFrameSize);
      char previous[5];
      // The command field is borrowed for a single call and then put back. Exactly five bytes are
      // copied, without a terminator, because "write" fills them completely.
      std::memcpy(previous, file.m_szCommand, 5);
      std::memcpy(file.m_szCommand, "write", 5);
      Lodrix_SaveCharKXY(&file, number.m_nCharNumber, &glyph);
      std::memcpy(file.m_szCommand, previous, 5);
    }
    // The file is closed before it is opened as a document (which reports a file that
    // could not be made).
    if (file.m_hIOBuffer) Lodrix_CloseFont(&file);
    OpenDocumentFile(name.c_str());
    return;
  }
  // New Character in the font last worked on.
  CConfirmOverwriteDlg number;
  number.m_strCaption = AfxLoadString(IDS_CONFIRM_NEW_CHARACTER).c_str();
  number.m_bCheckFontOpen = 1;
  number.m_fontOpen = [this] { return m_pActiveFontView && m_pActiveFontView->GetDocument(); };
  // Uses the active view and its document directly, so it may be asked only after m_fontOpen has
  // answered yes.
  number.m_numberTaken = [this](int n) { return m_pActiveFontView->GetDocument()->HasCharacter(n) != 0; };
  if (number.DoModal() == IDOK && number.m_nCharNumber >= 0) CreateCharacterWindow(number.m_nCharNumber);
}

BOOL CVelmoraApp::CreateCharacterWindow(int number) {
  if (!m_pActiveFontView) return FALSE;
  CVelmoraDoc* doc = m_pActiveFontView->GetDocument();
  // The number must be in the document before anything is shown, since the position looked up
  // below comes from the document's own list.
  if (!doc || !doc->AddEmptyCharacter(number)) return FALSE;
  // The font view shows the new character's cell selected; its status pane and the
  // main frame's title text name it as the editor's frame will.
  const auto& numbers = doc->Numbers();
  const auto at = std::find(numbers.begin(), numbers.end(), number);
  // The position in the document's list is also the position of the cell: with the numbers 10, 20
  // and 30, a new 30 has index 2.
  const int index = static_cast<int>(at - numbers.begin());
  m_pActiveFontView->AddCharacterCell(index);
  // The new character opens in its own editor.
  CCharCellWnd* cell = m_pActiveFontView->Cell(index);
  // FALSE at this point means only that no editor was opened; the character has already been added
  // to the document.
  return cell && velmora::OpenCharacterEditor(m_pActiveFontView, cell) ? TRUE : FALSE;
}

void CVelmoraApp::ShowTipOfTheDay() {
  CTipDlg tip;
  tip.DoModal();
}

void CVelmoraApp::OnFilePreferences() {
  // The sheet gets the live blocks and not copies. When it answers no, the preview is not redrawn.
  if (!velmora::RunPreferencesSheet(&m_settings, &m_colors)) return;
  // The preview shows the character in the colours of the application's block.
  if (auto* main = dynamic_cast<CMainFrame*>(m_pMainWnd); main && main->m_wndCharInfoBar.m_wndPreview.m_hWnd)
    main->m_wndCharInfoBar.m_wndPreview.Invalidate(TRUE);
}

void CVelmoraApp::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText("HVX Velmora Dedir");
  SetDlgItemText(IDC_ABOUT_NAME, "HVX Velmora 2.7.0 Dedir");
  SetDlgItemText(IDC_ABOUT_NOTICE, "Copyright (C) Korrin. All rights reserved.");
  return TRUE;
}

IMPLEMENT_DYNAMIC(CVelmoraDocTemplate, CDocTemplate)

BOOL CVelmoraDocTemplate::GetDocString(CString& out, DocStringIndex index) const {
  if (!CMultiDocTemplate::GetDocString(out, index)) return FALSE;
  if (index == filterExt) {
    // Makes a pattern of the second extension: ".qk;.qi" becomes ".qk;*.qi", and text that already
    // has the star is left alone. Only the part after the first semicolon is handled. MatchDocType
    // splits the text at ";*" and so depends on this form.
    std::string e = out.str();
    if (const size_t semi = e.find(';'); semi != std::string::npos && e.compare(semi + 1, 1, "*") != 0)
      e = e.substr(0, semi + 1) + std::string(1, '*') + e.substr(semi + 1);
    out = e.c_str();
  }
  return TRUE;
}

// An open document is looked for first, then the extension is judged. Any path that is not null
// gets at least yesAttemptForeign, so an unknown ending is not refused here.
CDocTemplate::Confidence CVelmoraDocTemplate::MatchDocType(const char* path, CDocument*& match) {
  match = nullptr;
  if (!path) return noAttempt;
  std::error_code ec;
  // An open document may be known by its full path or by the text as given, so both are compared.
  // From the folder /work, "old/../a.qk" becomes "/work/a.qk". With the error code argument,
  // absolute does not throw on a file system failure.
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
    // ".QK;*.QI" is split into ".QK" and ".QI", so "a.qi" matches the second part. Without a
    // separator the whole text is the first part and the second stays empty, which the test below
    // leaves out.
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
  // This is the size asked for; each side is then cut to the MDI area on its own, so an area of
  // 800 by 400 gives a window of 640 by 400.
  size = CSize(640, 480);
  // No larger than the MDI area: the window opens wholly inside it.
  if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd())) {
    CRect area;
    main->GetMDIClientRect(&area);
    // An area without width or height is ignored, otherwise the window would shrink to nothing.
    if (area.Width() > 0 && area.Height() > 0)
      size = CSize(std::min<int>(size.cx, area.Width()), std::min<int>(size.cy, area.Height()));
  }
  return TRUE;
}

// Every -1 makes the creation fail, so LoadFrame fails in InitInstanceWith and the program ends.
// The bars are built in an order in which each one finds the bar it is placed against.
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
  // The standard toolbar has to be docked already, because this one takes its place from it.
  DockControlBarLeftOf(&m_wndDisplayBar, &m_wndToolBar);
  CSplashWnd::ShowSplashScreen(this);
  // The lookup needs the resources that InitInstanceWith registers before it creates the frame.
  const ToolBarResource* tools = platform::FindToolBar(IDR_TOOLPALETTE);
  if (!tools) return -1;
  // On a screen of 1920 by 1080 this gives the point 1820, 135.
  const CPoint palettePlace(GetSystemMetrics(SM_CXSCREEN) - 100, GetSystemMetrics(SM_CYSCREEN) / 8);
  if (!CreatePaletteBar("Tools", &m_wndToolPalette, ID_VIEW_TOOLPALETTE, IDR_TOOLPALETTE, tools->buttons.data(),
                        static_cast<int>(tools->buttons.size()), palettePlace))
    return -1;
  if (!m_wndCharInfoBar.Create(this, IDD_CHAR_INFO_BAR, CBRS_RIGHT, ID_VIEW_CHARINFO) || !m_wndCharInfoBar.CreatePreview())
    return -1;
  // A dialog that already has a window is not created a second time.
  if (!m_dlgMeasurement.m_hWnd && !m_dlgMeasurement.CreateHidden()) return -1;
  if (!m_dlgXYK.m_hWnd && !m_dlgXYK.CreateHidden()) return -1;
  m_wndCharInfoBar.ShowWindow(SW_HIDE);
  if (!m_dlgSelectCharacter.m_hWnd && !m_dlgSelectCharacter.CreateHidden()) return -1;
  if (!CreateMeasureBar(&m_wndMeasureBar, IDD_MEASURE_BAR, ID_VIEW_MEASUREBAR, &m_wndDisplayBar)) return -1;
  // Comes last, when the bars behind these commands have all been created.
  MapFrameCommands(ID_VIEW_DISPLAYBAR, &m_wndDisplayBar, ID_VIEW_TOOLPALETTE, ID_VIEW_MEASUREBAR);
  return 0;
}
