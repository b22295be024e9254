// Reading and writing the editor settings, the tables and the character layout file.
#include <cctype>
#include <filesystem>

#include "afx_profile.h"
#include "afx_win.h"
#include "heptal.h"
#include "quintra_settings.h"

namespace quintra {

using namespace editorkit;

// Releases memory only. Nothing is stored here, so changes that have not gone through SaveSettings
// by now are gone.
AppSettings::~AppSettings() { FreeSettings(); }

// Runs the callback on a profile that lives on this function's stack, so the callback must use it
// at once and never keep a reference to it.
template <class Use>
void AppSettings::WithProfile(Use use) {
  // A cross-cast: the object is asked at run time whether it is also a CWinApp. If so, the
  // application's own profile serves. Otherwise the cast gives null and the code below opens a
  // profile by program name.
  if (auto* app = dynamic_cast<CWinApp*>(this)) {
    ProfileAccess profile(*app);
    use(profile);
    return;
  }
  // Declared before the access object that refers to it, so it is destroyed after that object.
  platform::ProgramProfile own("Quintra");
  ProfileAccess profile(own);
  use(profile);
}

// Builds the whole table anew at each call. The rows are tied to the live members and to slots in
// the factory blocks, so a table must not outlive this object. Each row carries two separate
// defaults: the value for a missing key, and the Factory value for Back to Default. IsBaseLineSet,
// for example, starts at 0 when its key is absent but becomes 1 on Back to Default. Reading,
// writing and both default operations use these same rows, which keeps key names and defaults in
// one place.
SettingsTable AppSettings::Rows() {
  DisplayBlock& s = m_display;
  DisplayBlock& f = m_factoryDisplay;
  ColorBlock& c = m_colors;
  ColorBlock& fc = m_factoryColors;
  PrintOptions& p = m_print;
  std::vector<SettingRow> rows = {
      ColorSetting("COLOR", "XMinMax", s.XMinMax, 0x000000).Factory(0x000000, &f.XMinMax),
      IntSetting("GuideLines", "IsXMinMaxSet", s.IsXMinMaxSet, 0).Factory(0, &f.IsXMinMaxSet),
      ColorSetting("COLOR", "YMinMax", s.YMinMax, 0x000000).Factory(0x000000, &f.YMinMax),
      IntSetting("GuideLines", "IsYMinMaxSet", s.IsYMinMaxSet, 0).Factory(0, &f.IsYMinMaxSet),
      ColorSetting("COLOR", "BaseLine", s.BaseLine, 0x000000).Factory(0x000000, &f.BaseLine),
      IntSetting("GuideLines", "IsBaseLineSet", s.IsBaseLineSet, 0).Factory(1, &f.IsBaseLineSet),
      ColorSetting("COLOR", "CrossCursor", s.CrossCursor, 0x000000).Factory(0x330080, &f.CrossCursor),
      IntSetting("GuideLines", "IsCrossCursorSet", s.IsCrossCursorSet, 0).Factory(0, &f.IsCrossCursorSet),
      ColorSetting("COLOR", "Frame15000", s.Frame15000, 0xFF0000).Factory(0x8C0500, &f.Frame15000),
      IntSetting("GuideLines", "IsFrame15000Set", s.IsFrame15000Set, 1).Factory(1, &f.IsFrame15000Set),
      ColorSetting("COLOR", "SideBearing", s.SideBearing, 0x0000FF).Factory(0x1C58FF, &f.SideBearing),
      IntSetting("GuideLines", "IsSideBearingSet", s.IsSideBearingSet, 1).Factory(0, &f.IsSideBearingSet),
      ColorSetting("COLOR", "FillDisplay", s.FillDisplay, 0x000000).Factory(0x000000, &f.FillDisplay),
      IntSetting("GuideLines", "IsFillDisplaySet", s.IsFillDisplaySet, 0).Factory(0, &f.IsFillDisplaySet),
      ColorSetting("COLOR", "Grids", s.Grids, 0xC0C0C0).Factory(0xCCCCCC, &f.Grids),
      IntSetting("GuideLines", "IsGridsSet", s.IsGridsSet, 0).Factory(0, &f.IsGridsSet),
      IntSetting("GuideLines", "IsMarksSet", s.IsMarksSet, 0).Factory(0, &f.IsMarksSet),
      IntSetting("GuideLines", "HideControlPoints", s.HideControlPoints, 0).Factory(0, &f.HideControlPoints),
      IntSetting("GuideLines", "GridSteps", s.GridSteps, 300).Factory(300, &f.GridSteps),
      IntSetting("GuideLines", "DisplayFrameSize", s.DisplayFrameSize, 15000).Factory(15000, &f.DisplayFrameSize),
      ColorSetting("COLOR", "LSBRSBGuideLine", s.LSBRSBGuideLine, 0xC0C0C0).Factory(0x1C58FF, &f.LSBRSBGuideLine),
      IntSetting("GuideLines", "IsLSBRSBGuideLineSet", s.IsLSBRSBGuideLineSet, 0)
          .Factory(1, &f.IsLSBRSBGuideLineSet),
      IntSetting("GuideLines", "IsShiftVGuideLineSet", s.IsShiftVGuideLineSet, 1)
          .Factory(1, &f.IsShiftVGuideLineSet),
      IntSetting("GuideLines", "ShiftStep", s.ShiftStep, 15).Factory(15, &f.ShiftStep),
      IntSetting("GuideLines", "iDisconnectorOverlap", s.iDisconnectorOverlap, 10)
          .Factory(100, &f.iDisconnectorOverlap),
      IntSetting("GuideLines", "MarkSize", s.MarkSize, 0).Factory(0, &f.MarkSize),
      // Stored as an unsigned integer, held as a float.
      IntRealSetting("GuideLines", "GuideLineAngle", s.GuideLineAngle, 0).Unsigned().Factory(0.0, &f.GuideLineAngle),
      ColorSetting("COLOR", "MeasureCursorColor", s.MeasureCursorColor, 0x0000FF)
          .Factory(0x1C58FF, &f.MeasureCursorColor),
      IntSetting("GuideLines", "MeasureCursor", s.MeasureCursor, 0).Factory(1, &f.MeasureCursor),
      // The guide-line lists: a negative or too large total reads as none.
      GuideSetting("GuideLines", "TotalHorzGuideLine", "HorzGuideLine%d", m_horzGuideLines),
      GuideSetting("GuideLines", "TotalVertGuideLine", "VertGuideLine%d", m_vertGuideLines),
      // The colour block.
      ColorSetting("COLOR", "Fit To Guide Line", c.FitToGuideLine, 0x0000FF).Factory(0xC0C0C0, &fc.FitToGuideLine),
      ColorSetting("COLOR", "BackgroundSC", c.BackgroundSC, 0x0000FF).Factory(0x806633, &fc.BackgroundSC),
      ColorSetting("COLOR", "BackgroundQK", c.BackgroundQK, 0x00FFFF).Factory(0x806633, &fc.BackgroundQK),
      ColorSetting("COLOR", "PointSelCol", c.PointSelCol, 0xC0C0C0).Factory(0x7612BF, &fc.PointSelCol),
      ColorSetting("COLOR", "OutlineColor", c.OutlineColor, 0x000000).Factory(0x000000, &fc.OutlineColor),
      ColorSetting("COLOR", "StartColor", c.StartColor, 0x0000FF).Factory(0x1C58FF, &fc.StartColor),
      ColorSetting("COLOR", "CornerColor", c.CornerColor, 0x00FF00).Factory(0x8C0500, &fc.CornerColor),
      ColorSetting("COLOR", "CurveColor", c.CurveColor, 0xFF0000).Factory(0x8C0500, &fc.CurveColor),
      ColorSetting("COLOR", "TangentColor", c.TangentColor, 0x0000FF).Factory(0x1C58FF, &fc.TangentColor),
      ColorSetting("COLOR", "OverlapColor", c.OverlapColor, 0xC0C0C0).Factory(0xC0C0C0, &fc.OverlapColor),
      ColorSetting("COLOR", "PreviewCharBKColor", c.PreviewCharBKColor, 0xFFFFFF)
          .Factory(0xFFFFFF, &fc.PreviewCharBKColor),
      ColorSetting("COLOR", "colPreviewCharTxt", c.colPreviewCharTxt, 0x000000)
          .Factory(0x000000, &fc.colPreviewCharTxt),
      // Members of the display block without a key: 0 at start and after Back to
      // Default.
      FixedSetting(s.IsVertGuideLineShown, 0).Factory(0, &f.IsVertGuideLineShown),
      FixedSetting(s.IsHorzGuideLineShown, 0).Factory(0, &f.IsHorzGuideLineShown),
      FixedSetting(s.MetricsValue1, 0).Factory(0, &f.MetricsValue1),
      FixedSetting(s.MetricsValue2, 0).Factory(0, &f.MetricsValue2),
      FixedSetting(s.SheetValue1, 0).Factory(0, &f.SheetValue1),
      FixedSetting(s.SheetValue2, 0).Factory(0, &f.SheetValue2),
      // The print options; Back to Default sets them directly (PrintCharNumber stays).
      RealSetting("PrintOptions", "TextHeight", p.TextHeight, 0.0).Factory(0.0),
      IntSetting("PrintOptions", "PrintCharNumber", p.PrintCharNumber, 0),
      IntSetting("PrintOptions", "PrintInHex", p.PrintInHex, 0).Factory(0),
      IntSetting("PrintOptions", "PrintFillMode", p.PrintFillMode, 0).Factory(0),
      IntSetting("PrintOptions", "PrintMarks", p.PrintMarks, 0).Factory(0),
      IntSetting("PrintOptions", "PrintBoundingBox", p.PrintBoundingBox, 0).Factory(0),
      IntSetting("PrintOptions", "PrintEMSquare", p.PrintEMSquare, 0).Factory(0),
      IntSetting("PrintOptions", "PrintLSBRSB", p.PrintLSBRSB, 1).Factory(1),
      IntSetting("PrintOptions", "UseVerticalSetting", p.UseVerticalSetting, 0).Factory(0),
      IntSetting("PrintOptions", "SecondRectangle", p.SecondRectangle, 0).Factory(0),
      RealSetting("PrintOptions", "CharSize", p.CharSize, 150.0).Factory(150.0),
      RealSetting("PrintOptions", "SeveralCharSize", p.SeveralCharSize, 30.0).Factory(30.0),
      RealSetting("PrintOptions", "LineSpacing", p.LineSpacing, 3.0).Factory(15.0),
      RealSetting("PrintOptions", "CharSpacing", p.CharSpacing, 0.0).Factory(0.0),
      RealSetting("PrintOptions", "SecondRectPercent", p.SecondRectPercent, 90.0).Factory(90.0),
      RealSetting("GuideLines", "iSensitiveOfSelection", s.iSensitiveOfSelection, 10.0)
          .Factory(10.0, &f.iSensitiveOfSelection),
      // The factory block has no zoom factor: Back to Default gives the missing-key
      // value, so the factor stays positive.
      RealSetting("GuideLines", "fZoomFactor", s.fZoomFactor, 2.0).Factory(2.0, &f.fZoomFactor),
      IntSetting("Settings", "PolygonConer", s.PolygonConer, 4).Factory(4, &f.PolygonConer),
      IntSetting("Settings", "StarCorners", s.StarCorners, 5).Factory(5, &f.StarCorners),
  };
  // The background characters: a file name only when it exists (and fits).
  for (SettingRow& r : BackgroundSettings({m_QKBackground.FileName, BackgroundEntry::kNameSize, m_QKBackground.CharNum},
                                          {m_BEBackground.FileName, BackgroundEntry::kNameSize, m_BEBackground.CharNum},
                                          {m_SCBackground.FileName, BackgroundEntry::kNameSize, m_SCBackground.CharNum},
                                          m_nCurrentFormat, 3))
    rows.push_back(r);
  // The key names for writing are listed apart from the rows and in their own order, so a new
  // stored setting needs an entry in both lists. FixedSetting rows have no key and do not appear.
  // The guide-line lists appear by their totals alone, not by the numbered HorzGuideLine%d and
  // VertGuideLine%d keys.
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
  // These names come from a helper, as the background rows do, so they are not spelled out a
  // second time here.
  for (const char* key : BackgroundKeys()) written.push_back(key);
  return SettingsTable(std::move(rows), std::move(written));
}

// Loads in a fixed order: profile values, raster tables, factory blocks, layout file, and last the
// flag that lets SaveSettings write.
void AppSettings::LoadSettings() {
  WithProfile([this](ProfileAccess& profile) { Rows().Read(profile); });
  // The tables of the program folder.
  m_strColorTablePath = platform::DataFolder() + "RasterColor.Tab";
  // The name is appended without a separator, so the folder string has to end in one.
  m_strRasterTablePath = platform::DataFolder() + "Raster.Tab";
  // LoadRasterTables takes no arguments and works from members, so the paths, the emptied texts
  // and the flag must be in place before the call. Clearing the texts also keeps a second load
  // from starting with the data of the first.
  m_strColorTableData.clear();
  m_strRasterTableData.clear();
  m_bKeepColorCount = true;
  LoadRasterTables();
  InitDefaultSettings();
  // The character layout file, found without regard to case.
  m_strChaPath.clear();
  // With an error code the iterator's constructor does not throw. If the folder can't be opened
  // the range is empty, the loop is skipped and the path stays empty, which GetChaFilePath and
  // GetCharListPath both handle.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(platform::DataFolder(), ec)) {
    std::string name = entry.path().filename().string();
    // The detour through unsigned char is needed because tolower is undefined for negative values
    // other than EOF, and a byte such as 0xE9 is negative where char is signed.
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The lowered copy serves for the comparison alone, so QUINTRA.CHA and Quintra.cha both match.
    // A folder of that name is passed over, as is an entry whose type can't be determined.
    if (name == "quintra.cha" && entry.is_regular_file(ec)) {
      // Keeps the spelling found on disk, since the lowered name might not open on a
      // case-sensitive file system. The first match ends the search, and directory order is
      // unspecified.
      m_strChaPath = entry.path().string();
      break;
    }
  }
  m_bSettingsRead = true;
}

void AppSettings::SaveSettings() {
  // Before a load the members do not hold the stored values, and writing them would replace the
  // user's settings with whatever the members start with.
  if (!m_bSettingsRead) return;
  WithProfile([this](ProfileAccess& profile) { Rows().Write(profile); });
}

// Both blocks are reset first, so a member that no row fills still has a defined value. The print
// options have no slot in these blocks; their factory values exist only in the rows.
void AppSettings::InitDefaultSettings() {
  m_factoryDisplay = DisplayBlock{};
  m_factoryColors = ColorBlock{};
  Rows().FillFactory();
}

// Changes the values in memory; the profile keeps the old ones until SaveSettings runs.
// LineSpacing, for example, becomes 15.0 here, although a missing key would read as 3.0.
void AppSettings::RestoreDefaultSettings() { Rows().RestoreFactory(); }

void AppSettings::FreeSettings() {
  FreeHandle(&m_horzGuideLines.m_hLines);
  FreeHandle(&m_vertGuideLines.m_hLines);
  // The counts drop to 0 together with the memory they describe. A count left at 3 would still
  // promise three lines in a freed block.
  m_horzGuideLines.m_nCount = m_vertGuideLines.m_nCount = 0;
  FreeRasterTables();
}

// Puts the path on a second line below the message and waits for the user. It only reports; it
// neither retries nor changes a path.
void AppSettings::ReportRasterTableMissing(const std::string& path) {
  AfxMessageBox(std::string(kRasterMissing) + "\r\n" + path, MB_OK);
}

// Tells the user when no path is known but still returns, so the caller must be ready for an empty
// string.
std::string AppSettings::GetChaFilePath() {
  if (m_strChaPath.empty()) AfxMessageBox("can not find cha file", MB_OK);
  return m_strChaPath;
}

// Picks the path by rank: the registry value first, then the path already held, then the bare name
// TTBAS.CHA. Unlike GetChaFilePath it shows no message.
std::string AppSettings::GetCharListPath() {
  std::string result = m_strChaPath.empty() ? "TTBAS.CHA" : m_strChaPath;
  std::string value;
  if (Registry().ReadString(kRegistryKey, "CharListPath", value)) {
    // The getter also changes state: the registry value replaces the path found by LoadSettings,
    // so later calls of GetChaFilePath return it too.
    m_strChaPath = value;
    result = value;
  }
  return result;
}

// Takes effect at once in memory and in the registry, without waiting for SaveSettings. After the
// next LoadSettings the member holds the file found in the data folder again, until
// GetCharListPath brings this value back.
void AppSettings::SetCharListPath(const std::string& path) {
  m_strChaPath = path;
  Registry().WriteString(kRegistryKey, "CharListPath", path);
}

}  // namespace quintra
