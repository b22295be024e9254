// Reading and writing the editor settings.
#include "quintra_settings.h"

namespace quintra {
void AppSettings::LoadSettings() { m_bSettingsRead = true; }
void AppSettings::SaveSettings() {
  if (!m_bSettingsRead) return;
}
}  // namespace quintra
