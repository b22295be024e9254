// Velmora's "Settings" sheet (preferences_sheet.h): its Parameters page (template 141)
// and Colors page (template 140) with their rows, over the application's blocks.
#pragma once
#include "wintypes.h"

struct VelmoraSettings;
struct VelmoraColors;

constexpr UINT IDD_COLOR_CONFIG = 140, IDD_PARAMETERS = 141, IDS_SETTINGS_CAPTION = 115;

// The templates and the caption; installs the program's sheet.
void RegisterPreferencesResources();

namespace velmora {
// Runs the sheet on the two blocks (the application's, or an editor's copies): loaded
// from them, stored back into them and into the application after OK. TRUE after OK.
bool RunPreferencesSheet(VelmoraSettings* settings, VelmoraColors* colors);
}  // namespace velmora
