// The rows of the profile keys both editors keep.
#include "editor_setting_rows.h"

#include <cstdint>

namespace editorkit {

namespace {
// A display setting: its section and key and its member.
template <class T>
struct Key {
  const char* section;
  const char* key;
  // A pointer to member names a field without tying it to an object, so one table line serves the
  // current, missing-key and factory blocks alike.
  T DisplaySettings::*member;
};

// The (colour, flag) pairs and the other colours and whole numbers of the display
// settings.
const Key<COLORREF> kDisplayColors[] = {
    {"COLOR", "XMinMax", &DisplaySettings::XMinMax},
    {"COLOR", "YMinMax", &DisplaySettings::YMinMax},
    {"COLOR", "BaseLine", &DisplaySettings::BaseLine},
    {"COLOR", "CrossCursor", &DisplaySettings::CrossCursor},
    {"COLOR", "Frame15000", &DisplaySettings::Frame15000},
    {"COLOR", "SideBearing", &DisplaySettings::SideBearing},
    {"COLOR", "FillDisplay", &DisplaySettings::FillDisplay},
    {"COLOR", "Grids", &DisplaySettings::Grids},
    {"COLOR", "LSBRSBGuideLine", &DisplaySettings::LSBRSBGuideLine},
    {"COLOR", "MeasureCursorColor", &DisplaySettings::MeasureCursorColor},
};
// Each line becomes one row, in table order. Every member listed must be a std::int32_t, or the
// table does not compile.
const Key<std::int32_t> kDisplayInts[] = {
    {"GuideLines", "IsXMinMaxSet", &DisplaySettings::IsXMinMaxSet},
    {"GuideLines", "IsYMinMaxSet", &DisplaySettings::IsYMinMaxSet},
    {"GuideLines", "IsBaseLineSet", &DisplaySettings::IsBaseLineSet},
    {"GuideLines", "IsCrossCursorSet", &DisplaySettings::IsCrossCursorSet},
    {"GuideLines", "IsFrame15000Set", &DisplaySettings::IsFrame15000Set},
    {"GuideLines", "IsSideBearingSet", &DisplaySettings::IsSideBearingSet},
    {"GuideLines", "IsFillDisplaySet", &DisplaySettings::IsFillDisplaySet},
    {"GuideLines", "IsGridsSet", &DisplaySettings::IsGridsSet},
    {"GuideLines", "IsLSBRSBGuideLineSet", &DisplaySettings::IsLSBRSBGuideLineSet},
    {"GuideLines", "IsMarksSet", &DisplaySettings::IsMarksSet},
    {"GuideLines", "GridSteps", &DisplaySettings::GridSteps},
    {"GuideLines", "DisplayFrameSize", &DisplaySettings::DisplayFrameSize},
    {"GuideLines", "IsShiftVGuideLineSet", &DisplaySettings::IsShiftVGuideLineSet},
    {"GuideLines", "ShiftStep", &DisplaySettings::ShiftStep},
    {"GuideLines", "iDisconnectorOverlap", &DisplaySettings::iDisconnectorOverlap},
    {"GuideLines", "MeasureCursor", &DisplaySettings::MeasureCursor},
    {"Settings", "PolygonConer", &DisplaySettings::PolygonConer},
    {"Settings", "StarCorners", &DisplaySettings::StarCorners},
};
// iSensitiveOfSelection belongs here despite its prefix, since the member is a float.
const Key<float> kDisplayReals[] = {
    {"GuideLines", "iSensitiveOfSelection", &DisplaySettings::iSensitiveOfSelection},
    {"GuideLines", "fZoomFactor", &DisplaySettings::fZoomFactor},
};

// No section is kept because these rows all go under "COLOR". The display colours use that section
// too, so a key here must not repeat one of theirs.
struct ColorKey {
  const char* key;
  COLORREF ColorBlock::*member;
};
// The key strings are the stored names, spaces and odd spellings included; a changed string no
// longer finds values saved under the old one.
const ColorKey kColors[] = {
    {"Fit To Guide Line", &ColorBlock::FitToGuideLine},
    {"BackgroundSC", &ColorBlock::BackgroundSC},
    {"BackgroundQK", &ColorBlock::BackgroundQK},
    {"PointSelCol", &ColorBlock::PointSelCol},
    {"OutlineColor", &ColorBlock::OutlineColor},
    {"StartColor", &ColorBlock::StartColor},
    {"CornerColor", &ColorBlock::CornerColor},
    {"CurveColor", &ColorBlock::CurveColor},
    {"TangentColor", &ColorBlock::TangentColor},
    {"OverlapColor", &ColorBlock::OverlapColor},
    {"PreviewCharBKColor", &ColorBlock::PreviewCharBKColor},
    {"colPreviewCharTxt", &ColorBlock::colPreviewCharTxt},
};

// As with ColorKey the section is fixed, here "PrintOptions".
template <class T>
struct PrintKey {
  const char* key;
  T PrintOptions::*member;
};
const PrintKey<float> kPrintReals[] = {
    {"CharSize", &PrintOptions::CharSize},       {"SeveralCharSize", &PrintOptions::SeveralCharSize},
    {"LineSpacing", &PrintOptions::LineSpacing}, {"CharSpacing", &PrintOptions::CharSpacing},
    {"SecondRectPercent", &PrintOptions::SecondRectPercent}, {"TextHeight", &PrintOptions::TextHeight},
};
// PrintCharNumber is left out on purpose of this table's loop: lines here receive a factory value
// when there is one, and its own row below does not.
const PrintKey<std::int32_t> kPrintInts[] = {
    {"UseVerticalSetting", &PrintOptions::UseVerticalSetting},
    {"PrintFillMode", &PrintOptions::PrintFillMode},
    {"PrintMarks", &PrintOptions::PrintMarks},
    {"PrintBoundingBox", &PrintOptions::PrintBoundingBox},
    {"PrintEMSquare", &PrintOptions::PrintEMSquare},
    {"PrintLSBRSB", &PrintOptions::PrintLSBRSB},
    {"SecondRectangle", &PrintOptions::SecondRectangle},
    {"PrintInHex", &PrintOptions::PrintInHex},
};
}  // namespace

// Fills the display and colour factory values and the print values for missing keys, and returns
// them by value so that a caller can adjust its own set. Members not assigned here stay as the
// construction of v leaves them.
EditorSettingValues CommonSettingValues() {
  EditorSettingValues v;
  DisplaySettings& f = v.factory;
  f.IsBaseLineSet = 1, f.CrossCursor = 0x330080, f.IsFrame15000Set = 1, f.Frame15000 = 0x8C0500;
  // Colours are COLORREFs, with blue in the high byte and red in the low one: 0x1C58FF is red 255,
  // green 88, blue 28, an orange.
  f.SideBearing = 0x1C58FF, f.Grids = 0xCCCCCC, f.GridSteps = 300, f.DisplayFrameSize = 15000;
  f.LSBRSBGuideLine = 0x1C58FF, f.IsLSBRSBGuideLineSet = 1, f.IsShiftVGuideLineSet = 1, f.ShiftStep = 15;
  f.iDisconnectorOverlap = 100, f.MeasureCursorColor = 0x1C58FF, f.MeasureCursor = 1;
  f.iSensitiveOfSelection = 10.0f, f.PolygonConer = 4, f.StarCorners = 5;
  ColorBlock& fc = v.factoryColors;
  fc.FitToGuideLine = 0xC0C0C0, fc.BackgroundSC = 0x806633, fc.BackgroundQK = 0x806633, fc.PointSelCol = 0x7612BF;
  fc.OutlineColor = 0x000000, fc.StartColor = 0x1C58FF, fc.CurveColor = 0x8C0500, fc.TangentColor = 0x1C58FF;
  fc.OverlapColor = 0xC0C0C0, fc.PreviewCharBKColor = 0xFFFFFF, fc.colPreviewCharTxt = 0x000000;
  PrintOptions& p = v.missingPrint;
  // These apply when a key is absent and are not factory values. CharSize is the millimetre size
  // of the single character page, SeveralCharSize that of the font sheets, and 90 makes the second
  // em square 0.9 of the first.
  p.PrintLSBRSB = 1, p.CharSize = 150.0f, p.SeveralCharSize = 30.0f, p.LineSpacing = 3.0f, p.SecondRectPercent = 90.0f;
  return v;
}

// Builds the rows by pairing each table line with the caller's blocks. Rows are given addresses
// inside the factory blocks, so those blocks must stay in place while the rows are in use.
std::vector<SettingRow> EditorSettingRows(const EditorSettingBlocks& blocks, const EditorSettingValues& values) {
  DisplaySettings& s = blocks.display;
  DisplaySettings& f = blocks.factoryDisplay;
  const DisplaySettings& sm = values.missing;
  const DisplaySettings& sf = values.factory;
  std::vector<SettingRow> rows;
  // Four blocks meet in each row: s holds the setting, sm the value for a missing key, sf the
  // factory value and f the place that value goes to. For "CrossCursor" with the common values, sf
  // supplies 0x330080 for f.CrossCursor.
  for (const auto& k : kDisplayColors)
    rows.push_back(ColorSetting(k.section, k.key, s.*k.member, sm.*k.member).Factory(sf.*k.member, &(f.*k.member)));
  for (const auto& k : kDisplayInts)
    rows.push_back(IntSetting(k.section, k.key, s.*k.member, sm.*k.member).Factory(sf.*k.member, &(f.*k.member)));
  for (const auto& k : kDisplayReals)
    rows.push_back(RealSetting(k.section, k.key, s.*k.member, sm.*k.member).Factory(sf.*k.member, &(f.*k.member)));
  // The angle is held as a float and stored as an integer (the fraction cut off).
  SettingRow angle = IntRealSetting("GuideLines", "GuideLineAngle", s.GuideLineAngle, sm.GuideLineAngle)
                         .Factory(sf.GuideLineAngle, &f.GuideLineAngle);
  // This has to happen before push_back, which stores a copy; a later change to angle would not
  // reach the list.
  if (values.angleUnsigned) angle.Unsigned();
  rows.push_back(angle);
  for (const auto& k : kColors)
    rows.push_back(ColorSetting("COLOR", k.key, blocks.colors.*k.member, values.missingColors.*k.member)
                       .Factory(values.factoryColors.*k.member, &(blocks.factoryColors.*k.member)));
  PrintOptions& p = blocks.print;
  // The factory print values are optional. Without them the print rows carry only the setting and
  // its missing-key value.
  const std::optional<PrintOptions>& pf = values.factoryPrint;
  for (const auto& k : kPrintReals) {
    rows.push_back(RealSetting("PrintOptions", k.key, p.*k.member, values.missingPrint.*k.member));
    // Acts on the row just pushed. Unlike the display rows it passes a value alone, with no
    // factory block to receive it.
    if (pf) rows.back().Factory((*pf).*k.member);
  }
  for (const auto& k : kPrintInts) {
    rows.push_back(IntSetting("PrintOptions", k.key, p.*k.member, values.missingPrint.*k.member));
    if (pf) rows.back().Factory((*pf).*k.member);
  }
  rows.push_back(IntSetting("PrintOptions", "PrintCharNumber", p.PrintCharNumber, values.missingPrint.PrintCharNumber));
  // The guide-line lists: the total, then the positions when it is above 0.
  rows.push_back(GuideSetting("GuideLines", "TotalHorzGuideLine", "HorzGuideLine%d", blocks.horzGuideLines));
  rows.push_back(GuideSetting("GuideLines", "TotalVertGuideLine", "VertGuideLine%d", blocks.vertGuideLines));
  // The two guide rows are found by position, so they must remain the last ones pushed: with the
  // present tables there are 60 rows and these are 58 and 59. The pointers are taken only after
  // the last push_back, since a growing vector may move its elements.
  if (values.clampGuideCount)
    for (SettingRow* r : {&rows[rows.size() - 2], &rows[rows.size() - 1]}) r->ClampCount();
  return rows;
}

}  // namespace editorkit
