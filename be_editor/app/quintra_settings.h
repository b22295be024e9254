// The editor settings of Quintra: the blocks its windows read, kept in the program's
// profile.
#pragma once

namespace quintra {

struct AppSettings {
  // Reads the profile, the colour and raster tables, fills the factory copies and sets
  // the character layout file path (the last step of start-up).
  void LoadSettings();
  // Writes the settings back (at exit); only what was read.
  void SaveSettings();

  bool m_bSettingsRead = false;
};

}  // namespace quintra
