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
#include "settings_table.h"
#include "table_files.h"
#include "wintypes.h"

// The display settings block, in its stored order (40 32-bit words).
struct VelmoraSettings {
  std::int32_t IsXMinMaxSet = 0;
  COLORREF XMinMax = 0x000000;
  std::int32_t IsYMinMaxSet = 0;
  COLORREF YMinMax = 0x000000;
  std::int32_t IsBaseLineSet = 0;
  COLORREF BaseLine = 0x000000;
  std::int32_t IsFrame15000Set = 0;
  COLORREF Frame15000 = 0xFF0000;
  std::int32_t IsSideBearingSet = 0;
  COLORREF SideBearing = 0x0000FF;
  std::int32_t IsGridsSet = 0;
  COLORREF Grids = 0x0000C0;
  std::int32_t IsFillDisplaySet = 0;
  COLORREF FillDisplay = 0x0000C0;
  std::int32_t IsCrossCursorSet = 0;
  COLORREF CrossCursor = 0x000000;
  // Two (flag, colour) pairs without a profile key: (0, 0xFF0000) at every start.
  std::int32_t IsExtra1Set = 0;
  COLORREF Extra1 = 0xFF0000;
  std::int32_t IsExtra2Set = 0;
  COLORREF Extra2 = 0xFF0000;
  std::int32_t IsLSBRSBGuideLineSet = 0;
  COLORREF LSBRSBGuideLine = 0x0000C0;
  std::int32_t Unused1 = 0, Unused2 = 0;
  std::int32_t DisplayFrameSize = 15000;
  std::int32_t IsMarksSet = 0;
  std::int32_t GridSteps = 300;
  std::int32_t IsShiftVGuideLineSet = 1;
  float GuideLineAngle = 0.0f;
  std::int32_t IsPopup = 0;
  std::int32_t UsePreview = 1;
  float iSensitiveOfSelection = 10.0f;
  std::int32_t iDisconnectorOverlap = 10;
  std::int32_t Unused3 = 0;
  std::int32_t ShiftStep = 15;
  std::int32_t StarCorners = 5;
  std::int32_t PolygonConer = 4;
  float fZoomFactor = 2.0f;
  std::int32_t MeasureCursor = 0;
  COLORREF MeasureCursorColor = 0x0000FF;
  bool operator==(const VelmoraSettings&) const = default;
};
static_assert(sizeof(VelmoraSettings) == 40 * 4, "the display settings block is 40 words");

// The colour block, in its stored order.
struct VelmoraColors {
  COLORREF PointSelCol = 0x0000C0;
  COLORREF OutlineColor = 0x000000;
  COLORREF FitToGuideLine = 0x0000C0;  // key "Fit To Guide Line"
  COLORREF BackgroundSC = 0x0000FF;
  COLORREF BackgroundQK = 0x00FFFF;
  COLORREF StartColor = 0x0000FF;
  COLORREF CornerColor = 0x00FF00;
  COLORREF TangentColor = 0xFFFF00;
  COLORREF CurveColor = 0xFF0000;
  COLORREF OverlapColor = 0x0000C0;
  COLORREF PreviewCharBKColor = 0xFFFFFF;
  COLORREF colPreviewCharTxt = 0x000000;
  bool operator==(const VelmoraColors&) const = default;
};
static_assert(sizeof(VelmoraColors) == 12 * 4, "the colour block is 12 colours");

// Section "PrintOptions".
struct VelmoraPrintOptions {
  float CharSize = 150.0f, SeveralCharSize = 30.0f, LineSpacing = 3.0f, CharSpacing = 0.0f;
  int UseVerticalSetting = 0, PrintFillMode = 0, PrintMarks = 0, PrintBoundingBox = 0, PrintEMSquare = 0,
      PrintLSBRSB = 1, SecondRectangle = 0;
  float SecondRectPercent = 90.0f, TextHeight = 0.0f;
  int PrintInHex = 0, PrintCharNumber = 0;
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
