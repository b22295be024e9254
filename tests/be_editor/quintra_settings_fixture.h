// Quintra's settings under test: a private configuration folder and data folder, the
// application object as the program makes it, message boxes recorded.
#pragma once
#include <gtest/gtest.h>

#include <fstream>

#include "afx_profile.h"
#include "afx_win.h"
#include "heptal.h"
#include "quintra_app.h"
#include "scoped_temp_dir.h"
#include "ui_services.h"

namespace quintra_test {

struct SettingsTest : ::testing::Test {
  ScopedConfigHome home;
  ScopedTempDir data;
  ScriptedUi ui;
  SettingsTest() { platform::SetDataFolder(data.path()); }
  ~SettingsTest() override { platform::SetDataFolder(""); }

  std::string Ini() const { return home.korrin() + "Quintra.ini"; }
  void WriteIni(const std::string& text) const {
    std::filesystem::create_directories(home.korrin());
    std::ofstream(Ini(), std::ios::binary) << text;
  }
  std::string Value(const char* section, const char* key) const {
    return platform::IniFile(Ini()).Get(section, key).value_or("<none>");
  }
  static std::vector<std::int32_t> Lines(const editorkit::GuideLineList& list) {
    std::vector<std::int32_t> out;
    if (!list.m_hLines) return out;
    HandleClass lock(list.m_hLines, 1);
    const auto* p = static_cast<const std::int32_t*>(lock.Lock());
    out.assign(p, p + list.m_nCount);
    return out;
  }
  // The raster table of the data folder: m additional records.
  void WriteRasterTab(std::int16_t m) const {
    std::string bytes = {static_cast<char>(m & 0xFF), static_cast<char>((m >> 8) & 0xFF)};
    bytes.append(256 * 12, '\x01');
    if (m > 0) bytes.append(static_cast<std::size_t>(m) * 14, '\x02');
    data.Write("Raster.Tab", bytes);
  }
};

}  // namespace quintra_test
