// The two dialogs Functions>Merge Character and Set Text of the character editor run:
// the dialogs' unit installs them at start-up; until one is installed its command is
// disabled. Each runner shows its dialog and, after OK, hands the confirmed values to
// apply while the dialog (and the characters it holds) still lives; it returns whether
// the dialog ended with OK.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "file_access.h"
#include "qk_char_data.h"
#include "setting_text_dlg.h"

class CWnd;

namespace velmora {

// "Merge Character from Typeface".
struct MergeCharacterChoice {
  QKCharData* source = nullptr;  // the character read from the chosen typeface
  float x = 0, y = 0, yOffset = 0;
  int mode = 0;  // 0 "LSB / LSB" .. 5 "Center Total Width", 6 "Numeric"
  int keepWidth = 0;
};
using MergeCharacterDialog =
    std::function<bool(CWnd* parent, const std::function<void(const MergeCharacterChoice&)>& apply)>;

// "Setting Text": the fields it opens with, the values confirmed and its runner.
using editorkit::SetTextChoice;
using editorkit::SetTextDialog;
using editorkit::SetTextStart;
using editorkit::GetSetTextDialog;
using editorkit::SetSetTextDialog;

// Installs (or with an empty function removes) the runner; the previous one is returned.
MergeCharacterDialog SetMergeCharacterDialog(MergeCharacterDialog dialog);
const MergeCharacterDialog& GetMergeCharacterDialog();

}  // namespace velmora
