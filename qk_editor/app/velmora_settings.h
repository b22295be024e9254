// The QK editor's settings as the application keeps them: the display settings block
// (40 words, handed whole to the configuration sheet), the colour block, the print
// options, the background choices, and the raster and colour tables of the filled
// display. Each block's member initialisers are the values used when a profile key is
// missing; the factory values come from SetFactoryDefaults.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "heptal.h"
#include "settings_blocks.h"
#include "settings_table.h"
#include "table_files.h"
#include "wintypes.h"

// The colour and raster table files, under the names the editor's code uses.
namespace velmora {
using heptal::ColorTableRead;
using heptal::kExtraRasterBytes;
using heptal::kFixedRasterBytes;
using heptal::kFixedRasters;
using heptal::ReadColorTable;
using heptal::ReadColorTableKeepingCount;
using heptal::ReadRasterTable;
using heptal::WriteColorTable;
using heptal::WriteRasterTable;
}  // namespace velmora

// The display settings block (40 32-bit words): the display settings both editors keep,
// then Velmora's own.
struct VelmoraSettings : editorkit::DisplaySettings {
  VelmoraSettings() {
    Frame15000 = 0xFF0000, SideBearing = 0x0000FF, Grids = 0x0000C0, FillDisplay = 0x0000C0;
    LSBRSBGuideLine = 0x0000C0, DisplayFrameSize = 15000, GridSteps = 300, IsShiftVGuideLineSet = 1;
    iSensitiveOfSelection = 10.0f, iDisconnectorOverlap = 10, ShiftStep = 15, StarCorners = 5, PolygonConer = 4;
    fZoomFactor = 2.0f, MeasureCursorColor = 0x0000FF;
  }
  // Two (flag, colour) pairs without a profile key: (0, 0xFF0000) at every start.
  std::int32_t IsExtra1Set = 0;
  COLORREF Extra1 = 0xFF0000;
  std::int32_t IsExtra2Set = 0;
  COLORREF Extra2 = 0xFF0000;
  std::int32_t Unused1 = 0, Unused2 = 0, Unused3 = 0;  // kept unused
  std::int32_t IsPopup = 0;
  std::int32_t UsePreview = 1;
  bool operator==(const VelmoraSettings&) const = default;
};
static_assert(sizeof(VelmoraSettings) == 40 * 4, "the display settings block is 40 words");

// The colour block; its values when a profile key is missing.
struct VelmoraColors : editorkit::ColorBlock {
  VelmoraColors() {
    PointSelCol = 0x0000C0, OutlineColor = 0x000000, FitToGuideLine = 0x0000C0, BackgroundSC = 0x0000FF;
    BackgroundQK = 0x00FFFF, StartColor = 0x0000FF, CornerColor = 0x00FF00, TangentColor = 0xFFFF00;
    CurveColor = 0xFF0000, OverlapColor = 0x0000C0, PreviewCharBKColor = 0xFFFFFF, colPreviewCharTxt = 0x000000;
  }
  bool operator==(const VelmoraColors&) const = default;
};
static_assert(sizeof(VelmoraColors) == 12 * 4, "the colour block is 12 colours");

// Section "PrintOptions"; its values when a profile key is missing.
struct VelmoraPrintOptions : editorkit::PrintOptions {
  VelmoraPrintOptions() {
    CharSize = 150.0f, SeveralCharSize = 30.0f, LineSpacing = 3.0f, CharSpacing = 0.0f;
    PrintLSBRSB = 1, SecondRectPercent = 90.0f, TextHeight = 0.0f;
  }
  bool operator==(const VelmoraPrintOptions&) const = default;
};

// Section "Backgrounds": the file and character of each background kind.
struct VelmoraBackgrounds {
  char QKFileName[256] = {};
  int QKCharNum = 0;
  char BEFileName[256] = {};
  int BECharNum = 0;
  char SCFileName[256] = {};
  int SCCharNum = 0;
  int CurrentFormat = 0;
};

// A program-wide list of guide lines (the settings engine's).
using GuideLineList = editorkit::GuideLineList;

// The colour and raster table files: table_files.h (shared with the EPS export).
