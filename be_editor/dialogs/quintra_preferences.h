// Quintra's "Settings" sheet (preferences_sheet.h): the Parameters page (template 160),
// the colour and guide-line page (template 140) with its rows, and the font export and
// import settings, over the application's blocks.
#pragma once
#include "quintra_settings.h"
#include "wintypes.h"

namespace quintra {

constexpr UINT IDD_COLOR_CONFIG = 140, IDD_PARAMETERS = 160, IDS_SETTINGS_CAPTION = 115,
               ID_FILE_PREFERENCES = 32871, ID_EDIT_PREFERENCES = 32817;

// The templates and the caption; installs the program's sheet.
void RegisterPreferencesResources();

// Runs the sheet on a display block and a colour block (the application's, or an
// editor's copies): loaded from them, stored back into them and into the application
// after OK. TRUE after OK.
bool RunPreferencesSheet(DisplayBlock* display, ColorBlock* colors);

}  // namespace quintra
