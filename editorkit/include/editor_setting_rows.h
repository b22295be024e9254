// The profile keys both editors keep, as rows of the settings engine: the display
// settings (sections "COLOR" and "GuideLines", the tool corners in "Settings"), the
// colour block, the print options ("PrintOptions") and the two guide-line lists. Each
// program gives its blocks and its values (missing-key defaults, factory values and the
// few reading rules that differ) and adds the rows of its own keys.
#pragma once
#include <optional>
#include <vector>

#include "settings_blocks.h"
#include "settings_table.h"

namespace editorkit {

// The blocks the rows read into and write from.
struct EditorSettingBlocks {
  DisplaySettings& display;
  DisplaySettings& factoryDisplay;  // the factory copy of the display settings
  ColorBlock& colors;
  ColorBlock& factoryColors;
  PrintOptions& print;
  GuideLineList& horzGuideLines;  // y positions
  GuideLineList& vertGuideLines;  // x positions
};

// What a program gives the shared keys.
struct EditorSettingValues {
  DisplaySettings missing, factory;  // the display settings' missing-key and factory values
  ColorBlock missingColors, factoryColors;
  PrintOptions missingPrint;
  // The print options' factory values, which Back to Default sets directly
  // (PrintCharNumber stays); none: Back to Default leaves the print options alone.
  std::optional<PrintOptions> factoryPrint;
  bool angleUnsigned = false;    // the stored integer of GuideLineAngle is read as unsigned
  bool clampGuideCount = false;  // a guide-line total over the most is cut to it (else none)
};

// The values both editors give: the factory display settings and colours (all but the
// zoom factor and the corner colour, which each program sets: 0 here) and the print
// options' missing-key values. The rest is 0 and false.
EditorSettingValues CommonSettingValues();

std::vector<SettingRow> EditorSettingRows(const EditorSettingBlocks& blocks, const EditorSettingValues& values);

}  // namespace editorkit
