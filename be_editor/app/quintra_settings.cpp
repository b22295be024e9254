// Reading and writing the editor settings, the tables and the character layout file.
#include <cctype>
#include <filesystem>

#include "afx_profile.h"
#include "afx_win.h"
#include "editor_setting_rows.h"
#include "heptal.h"
#include "quintra_settings.h"

namespace quintra {

using namespace editorkit;

// Releases the lists and tables but writes nothing, so changed settings must have gone through
// SaveSettings before the object ends.
AppSettings::~AppSettings() { FreeSettings(); }

// Hands use a profile that exists just for the call, so use must not keep a reference to it.
template <class Use>
void AppSettings::WithProfile(Use use) {
  // AppSettings does not derive from CWinApp. The cast goes across the whole object and succeeds
  // when its full class has both as bases; otherwise it gives null and the program's own profile
  // is opened below.
  if (auto* app = dynamic_cast<CWinApp*>(this)) {
    ProfileAccess profile(*app);
    use(profile);
    return;
  }
  platform::ProgramProfile own("Quintra");
  ProfileAccess profile(own);
  use(profile);
}

namespace {
// The values Quintra gives the keys both editors keep.
EditorSettingValues SharedValues() {
  EditorSettingValues v = CommonSettingValues();
  // A reference into v, so the fields set here replace the common values and those not named keep
  // them.
  DisplaySettings& m = v.missing;
  m.IsFrame15000Set = 1, m.Frame15000 = 0xFF0000, m.IsSideBearingSet = 1, m.SideBearing = 0x0000FF;
  m.Grids = 0xC0C0C0, m.LSBRSBGuideLine = 0xC0C0C0, m.GridSteps = 300, m.DisplayFrameSize = 15000;
  m.IsShiftVGuideLineSet = 1, m.ShiftStep = 15, m.iDisconnectorOverlap = 10, m.MeasureCursorColor = 0x0000FF;
  m.iSensitiveOfSelection = 10.0f, m.fZoomFactor = 2.0f, m.PolygonConer = 4, m.StarCorners = 5;
  // The factory block has no zoom factor of its own: Back to Default gives the
  // missing-key value, so the factor stays positive.
  v.factory.fZoomFactor = 2.0f;
  // Differs on purpose of use from the missing-key value below: a profile without the key gives
  // 0x00FF00, while Back to Default gives 0x8C0500.
  v.factoryColors.CornerColor = 0x8C0500;
  ColorBlock& c = v.missingColors;
  c.FitToGuideLine = 0x0000FF, c.BackgroundSC = 0x0000FF, c.BackgroundQK = 0x00FFFF, c.PointSelCol = 0xC0C0C0;
  c.OutlineColor = 0x000000, c.StartColor = 0x0000FF, c.CornerColor = 0x00FF00, c.CurveColor = 0xFF0000;
  c.TangentColor = 0x0000FF, c.OverlapColor = 0xC0C0C0, c.PreviewCharBKColor = 0xFFFFFF, c.colPreviewCharTxt = 0;
  // Back to Default sets the print options directly.
  PrintOptions pf = v.missingPrint;
  // Changed in a copy, so the line spacing of 15 applies to Back to Default and the value for a
  // missing key stays the common one.
  pf.LineSpacing = 15.0f;
  v.factoryPrint = pf;
  v.angleUnsigned = true;  // stored as an unsigned integer, held as a float
  return v;
}
}  // namespace

// Loading, saving, filling the factory copies and restoring them all go through this table, so a
// setting is described once. The rows are tied to this object's members and are built for each
// call; the shared values are built on the first call and kept.
SettingsTable AppSettings::Rows() {
  static const EditorSettingValues shared = SharedValues();
  DisplayBlock& s = m_display;
  DisplayBlock& f = m_factoryDisplay;
  std::vector<SettingRow> rows = EditorSettingRows(
      {s, f, m_colors, m_factoryColors, m_print, m_horzGuideLines, m_vertGuideLines}, shared);
  const std::vector<SettingRow> own = {
      IntSetting("GuideLines", "HideControlPoints", s.HideControlPoints, 0).Factory(0, &f.HideControlPoints),
      IntSetting("GuideLines", "MarkSize", s.MarkSize, 0).Factory(0, &f.MarkSize),
      // Members of the display block without a key: 0 at start and after Back to
      // Default.
      FixedSetting(s.IsVertGuideLineShown, 0).Factory(0, &f.IsVertGuideLineShown),
      FixedSetting(s.IsHorzGuideLineShown, 0).Factory(0, &f.IsHorzGuideLineShown),
      FixedSetting(s.MetricsValue1, 0).Factory(0, &f.MetricsValue1),
      FixedSetting(s.MetricsValue2, 0).Factory(0, &f.MetricsValue2),
      FixedSetting(s.SheetValue1, 0).Factory(0, &f.SheetValue1),
      FixedSetting(s.SheetValue2, 0).Factory(0, &f.SheetValue2),
  };
  rows.insert(rows.end(), own.begin(), own.end());
  // The background characters: a file name only when it exists (and fits).
  for (SettingRow& r : BackgroundSettings({m_QKBackground.FileName, BackgroundEntry::kNameSize, m_QKBackground.CharNum},
                                          {m_BEBackground.FileName, BackgroundEntry::kNameSize, m_BEBackground.CharNum},
                                          {m_SCBackground.FileName, BackgroundEntry::kNameSize, m_SCBackground.CharNum},
                                          m_nCurrentFormat, 3))
    rows.push_back(r);
  // The key names are passed beside the rows. The two keyed rows of Quintra's own,
  // HideControlPoints and MarkSize, are among them, while the FixedSetting rows have no key and so
  // no name here.
  std::vector<const char*> written = {
      "XMinMax", "YMinMax", "BaseLine", "CrossCursor", "Frame15000", "SideBearing", "Grids", "FillDisplay",
      "PointSelCol", "OutlineColor", "Fit To Guide Line", "BackgroundSC", "BackgroundQK", "StartColor",
      "CornerColor", "CurveColor", "TangentColor", "OverlapColor", "MeasureCursorColor", "PreviewCharBKColor",
      "colPreviewCharTxt", "LSBRSBGuideLine", "IsLSBRSBGuideLineSet", "IsXMinMaxSet", "IsYMinMaxSet",
      "IsBaseLineSet", "IsCrossCursorSet", "IsFrame15000Set", "IsSideBearingSet", "IsGridsSet", "IsFillDisplaySet",
      "IsMarksSet", "HideControlPoints", "IsShiftVGuideLineSet", "GridSteps", "DisplayFrameSize", "ShiftStep",
      "iDisconnectorOverlap", "MarkSize", "GuideLineAngle", "MeasureCursor", "PolygonConer", "StarCorners",
      "TotalHorzGuideLine", "TotalVertGuideLine", "TextHeight", "PrintCharNumber", "PrintInHex", "PrintFillMode",
      "PrintMarks", "PrintBoundingBox", "PrintEMSquare", "PrintLSBRSB", "UseVerticalSetting", "SecondRectangle",
      "CharSize", "SeveralCharSize", "LineSpacing", "CharSpacing", "SecondRectPercent", "iSensitiveOfSelection",
      "fZoomFactor",
  };
  for (const char* key : BackgroundKeys()) written.push_back(key);
  return SettingsTable(std::move(rows), std::move(written));
}

void AppSettings::LoadSettings() {
  // The profile comes first. The table paths and the flag are set before LoadRasterTables runs.
  WithProfile([this](ProfileAccess& profile) { Rows().Read(profile); });
  // The tables of the program folder.
  m_strColorTablePath = platform::DataFolder() + "RasterColor.Tab";
  m_strRasterTablePath = platform::DataFolder() + "Raster.Tab";
  m_strColorTableData.clear();
  m_strRasterTableData.clear();
  m_bKeepColorCount = true;
  LoadRasterTables();
  InitDefaultSettings();
  // The character layout file, found without regard to case.
  m_strChaPath.clear();
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception, and the path stays empty.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(platform::DataFolder(), ec)) {
    std::string name = entry.path().filename().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can have for bytes above 127.
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // "QUINTRA.CHA" matches after the lowering, a folder of that name does not. If several names
    // differ only in case, the first one the directory yields is taken.
    if (name == "quintra.cha" && entry.is_regular_file(ec)) {
      m_strChaPath = entry.path().string();
      break;
    }
  }
  // Set at the end, since SaveSettings does nothing until this is true.
  m_bSettingsRead = true;
}

void AppSettings::SaveSettings() {
  if (!m_bSettingsRead) return;
  WithProfile([this](ProfileAccess& profile) { Rows().Write(profile); });
}

void AppSettings::InitDefaultSettings() {
  // Both blocks go back to their initialisers first, so a member that no row fills has a known
  // value and nothing is left from an earlier call.
  m_factoryDisplay = DisplayBlock{};
  m_factoryColors = ColorBlock{};
  Rows().FillFactory();
}

// Needs the factory blocks filled by InitDefaultSettings, which LoadSettings calls; before that
// they hold just their initialisers.
void AppSettings::RestoreDefaultSettings() { Rows().RestoreFactory(); }

void AppSettings::FreeSettings() {
  FreeHandle(&m_horzGuideLines.m_hLines);
  FreeHandle(&m_vertGuideLines.m_hLines);
  // The counts go to 0 together with the handles, so that no loop over the guide lines reaches
  // into a freed list.
  m_horzGuideLines.m_nCount = m_vertGuideLines.m_nCount = 0;
  FreeRasterTables();
}

void AppSettings::ReportRasterTableMissing(const std::string& path) {
  AfxMessageBox(std::string(kRasterMissing) + "\r\n" + path, MB_OK);
}

std::string AppSettings::GetChaFilePath() {
  // The message does not stop the call: the caller then gets an empty string and has to test for
  // it.
  if (m_strChaPath.empty()) AfxMessageBox("can not find cha file", MB_OK);
  return m_strChaPath;
}

std::string AppSettings::GetCharListPath() {
  // The registry value wins over the member and is stored in it, so GetChaFilePath returns it from
  // then on. The fallback "TTBAS.CHA" is not stored: with no file and no registry value the member
  // stays empty.
  std::string result = m_strChaPath.empty() ? "TTBAS.CHA" : m_strChaPath;
  std::string value;
  if (Registry().ReadString(kRegistryKey, "CharListPath", value)) {
    m_strChaPath = value;
    result = value;
  }
  return result;
}

void AppSettings::SetCharListPath(const std::string& path) {
  // Sets the member and the registry value together, so both getters give the new path. The
  // registry value outlasts the run, while LoadSettings sets the member anew from the program
  // folder.
  m_strChaPath = path;
  Registry().WriteString(kRegistryKey, "CharListPath", path);
}

}  // namespace quintra
