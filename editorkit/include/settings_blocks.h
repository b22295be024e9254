// The settings blocks both editors keep: the display settings, the colour block and the
// print options. Members start at 0; each program gives its own values.
#pragma once
#include <cstdint>

#include "wintypes.h"

namespace editorkit {

// The first words of both display blocks: the (flag, colour) pairs of the extent
// lines, base line, em-square frame, side bearings, grid, filled display and
// cross-hair, in their stored order.
struct DisplayPairs {
  std::int32_t IsXMinMaxSet = 0;
  COLORREF XMinMax = 0;
  std::int32_t IsYMinMaxSet = 0;
  COLORREF YMinMax = 0;
  std::int32_t IsBaseLineSet = 0;
  COLORREF BaseLine = 0;
  std::int32_t IsFrame15000Set = 0;
  COLORREF Frame15000 = 0;
  std::int32_t IsSideBearingSet = 0;
  COLORREF SideBearing = 0;
  std::int32_t IsGridsSet = 0;
  COLORREF Grids = 0;
  std::int32_t IsFillDisplaySet = 0;
  COLORREF FillDisplay = 0;
  std::int32_t IsCrossCursorSet = 0;
  COLORREF CrossCursor = 0;
  bool operator==(const DisplayPairs&) const = default;
};

// The display settings both editors keep after the pairs: the side-bearing guide lines,
// the frame size, marks and grid, the shift and guide-line angle, the selection and
// disconnector distances, the shift step, the corners of the star and polygon tools,
// the zoom factor and the measuring cross-hair. Each program's block adds its own words.
struct DisplaySettings : DisplayPairs {
  std::int32_t IsLSBRSBGuideLineSet = 0;
  COLORREF LSBRSBGuideLine = 0;
  std::int32_t DisplayFrameSize = 0;
  std::int32_t IsMarksSet = 0;
  std::int32_t GridSteps = 0;
  std::int32_t IsShiftVGuideLineSet = 0;
  float GuideLineAngle = 0.0f;
  float iSensitiveOfSelection = 0.0f;
  std::int32_t iDisconnectorOverlap = 0;
  std::int32_t ShiftStep = 0;
  std::int32_t StarCorners = 0;
  std::int32_t PolygonConer = 0;
  float fZoomFactor = 0.0f;
  std::int32_t MeasureCursor = 0;
  COLORREF MeasureCursorColor = 0;
  bool operator==(const DisplaySettings&) const = default;
};

// The colour block, in its stored order.
struct ColorBlock {
  COLORREF PointSelCol = 0;
  COLORREF OutlineColor = 0;
  COLORREF FitToGuideLine = 0;  // key "Fit To Guide Line"
  COLORREF BackgroundSC = 0;
  COLORREF BackgroundQK = 0;
  COLORREF StartColor = 0;
  COLORREF CornerColor = 0;
  COLORREF TangentColor = 0;
  COLORREF CurveColor = 0;
  COLORREF OverlapColor = 0;
  COLORREF PreviewCharBKColor = 0;
  COLORREF colPreviewCharTxt = 0;
  bool operator==(const ColorBlock&) const = default;
};
static_assert(sizeof(ColorBlock) == 12 * 4, "the colour block is 12 colours");

// Section "PrintOptions".
struct PrintOptions {
  float CharSize = 0, SeveralCharSize = 0, LineSpacing = 0, CharSpacing = 0;
  std::int32_t UseVerticalSetting = 0, PrintFillMode = 0, PrintMarks = 0, PrintBoundingBox = 0, PrintEMSquare = 0,
               PrintLSBRSB = 0, SecondRectangle = 0;
  float SecondRectPercent = 0, TextHeight = 0;
  std::int32_t PrintInHex = 0, PrintCharNumber = 0;
  bool operator==(const PrintOptions&) const = default;
};

}  // namespace editorkit
