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

// "Setting Text": the fields it opens with, and the values confirmed.
struct SetTextStart {
  std::string qkFile, chaFile, text;
};
struct SetTextChoice {
  std::string text;                   // as typed
  std::vector<std::int16_t> numbers;  // its character numbers
  std::string chaFile;
  KorrinFileAccessParam* font = nullptr;  // the chosen font, open for reading
  QKCharData* work = nullptr;             // the dialog's working character
  int direction = 0;                      // 0 left to right .. 3 bottom to top
  int fitting = 0;                        // 0 by height, 1 by length
  float height = 0;                       // mm
  float length = 0;                       // mm
  float x = 0, y = 0;                     // mm
  float spacing = 0;                      // mm
};
using SetTextDialog = std::function<bool(CWnd* parent, const SetTextStart& start,
                                         const std::function<void(const SetTextChoice&)>& apply)>;

// Installs (or with an empty function removes) the runners; the previous one is returned.
MergeCharacterDialog SetMergeCharacterDialog(MergeCharacterDialog dialog);
SetTextDialog SetSetTextDialog(SetTextDialog dialog);
const MergeCharacterDialog& GetMergeCharacterDialog();
const SetTextDialog& GetSetTextDialog();

}  // namespace velmora
