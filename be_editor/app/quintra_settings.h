// The editor settings of Quintra: the blocks its windows read, kept in the program's
// profile ("Quintra.ini" in the configuration folder), the colour and raster tables of
// the drawing libraries, and the character layout file with its registry value.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "raster_tables.h"
#include "settings_blocks.h"
#include "registry_access.h"
#include "settings_table.h"
#include "wintypes.h"

namespace platform {
class ProgramProfile;
}

namespace quintra {

using editorkit::GuideLineList;

// The display block (39 32-bit words): the display settings both editors keep, then
// Quintra's own. The initialisers are the constructor's values; reading the profile
// gives the missing-key defaults.
struct DisplayBlock : editorkit::DisplaySettings {
  // Guide lines shown in a newly opened character editor (each editor its own copy).
  std::int32_t IsVertGuideLineShown = 0;
  std::int32_t IsHorzGuideLineShown = 0;
  std::int32_t MetricsValue1 = 0, MetricsValue2 = 0;  // kept by the metrics windows
  std::int32_t HideControlPoints = 0;
  std::int32_t SheetValue1 = 0, SheetValue2 = 0;  // kept by the configuration sheet
  std::int32_t MarkSize = 0;
  bool operator==(const DisplayBlock&) const = default;
};
static_assert(sizeof(DisplayBlock) == 39 * 4, "the display block is 39 words");

using editorkit::ColorBlock;
using editorkit::PrintOptions;

// Section "Backgrounds": the QK, BE and SC background characters.
struct BackgroundEntry {
  static constexpr std::size_t kNameSize = 260;
  char FileName[kNameSize] = {};
  std::int32_t CharNum = 0;
};

class AppSettings : public editorkit::RasterTables {
 public:
  AppSettings() = default;
  ~AppSettings() override;
  AppSettings(const AppSettings&) = delete;
  AppSettings& operator=(const AppSettings&) = delete;

  // Reads the profile, the colour and raster tables, fills the factory copies and sets
  // the character layout file path (the last step of start-up).
  void LoadSettings();
  // Writes the settings back (at exit, and after the configuration sheet stored its
  // values); only when they were read, so a run that ends before reading them leaves
  // the profile as it was.
  void SaveSettings();
  // The factory copies of the display block and the colour block.
  void InitDefaultSettings();
  // "Back to Default": the print options' defaults, then the factory blocks over the
  // current ones; guide lines and backgrounds stay, nothing is written.
  void RestoreDefaultSettings();
  // Frees the guide-line lists and the tables (at exit, after saving).
  void FreeSettings();

  // The character layout file: "can not find cha file" when there is none.
  std::string GetChaFilePath();
  // For Set Text: the registry value CharListPath when there is one, else the path
  // member or "TTBAS.CHA".
  std::string GetCharListPath();
  void SetCharListPath(const std::string& path);

  // The registry access of this program (values of at most 512 bytes of data, names
  // of at most 256 characters).
  static CRegistryAccess Registry() { return CRegistryAccess(512, 256); }
  static constexpr const char* kRegistryKey = "SOFTWARE\\(Korrin)++\\TARSEL";
  static constexpr const char* kRasterMissing = "File with raster-definitions not found:";

  DisplayBlock m_display, m_factoryDisplay;
  GuideLineList m_horzGuideLines;  // y positions
  GuideLineList m_vertGuideLines;  // x positions
  ColorBlock m_colors, m_factoryColors;
  PrintOptions m_print;
  BackgroundEntry m_QKBackground, m_BEBackground, m_SCBackground;
  std::int32_t m_nCurrentFormat = 3;
  std::string m_strChaPath;
  bool m_bSettingsRead = false;

 protected:
  void ReportRasterTableMissing(const std::string& path) override;

 private:
  editorkit::SettingsTable Rows();
  // The application's profile when this is part of one, else the program's own.
  template <class Use>
  void WithProfile(Use use);
};

}  // namespace quintra
