// Every mark of the character analysis as a named constant: the info word of a point,
// the info word of a segment, and the bits of the run switches (ProgramFunct) and of
// the analysis switch word that the analysis steps test.
#pragma once
#include <cstdint>

namespace pointbit {
constexpr std::uint32_t kVerticalEdge = 0x00000001;    // ends a vertical straight edge
constexpr std::uint32_t kHorizontalEdge = 0x00000002;  // ends a horizontal straight edge
constexpr std::uint32_t kDiagonalEdge = 0x00000004;    // ends a diagonal straight edge
constexpr std::uint32_t kLeftExtremum = 0x00000008;
constexpr std::uint32_t kRightExtremum = 0x00000010;
constexpr std::uint32_t kBottomExtremum = 0x00000020;
constexpr std::uint32_t kTopExtremum = 0x00000040;
constexpr std::uint32_t kXExtrema = 0x00000018;
constexpr std::uint32_t kYExtrema = 0x00000060;
constexpr std::uint32_t kExtrema = 0x00000078;
constexpr std::uint32_t kStart = 0x00000080;
constexpr std::uint32_t kCorner = 0x00000100;
constexpr std::uint32_t kCurve = 0x00000200;
constexpr std::uint32_t kTangent = 0x00000400;
constexpr std::uint32_t kKinds = 0x00000780;           // start and the three point kinds
constexpr std::uint32_t kSerifFoot = 0x00000800;       // link word: the serif's tip
constexpr std::uint32_t kSerifTip = 0x00001000;
constexpr std::uint32_t kInSerif = 0x00002000;
constexpr std::uint32_t kSidePeak = 0x00004000;        // left or right corner peak
constexpr std::uint32_t kTopBottomPeak = 0x00008000;   // top or bottom corner peak
constexpr std::uint32_t kPeaks = 0x0000C000;
constexpr std::uint32_t kPositioned = 0x00010000;      // link word: the point it is positioned from
constexpr std::uint32_t kNoHint = 0x00020000;          // no hint for this extremum
constexpr std::uint32_t kChainMark = 0x00080000;
constexpr std::uint32_t kOnGuideLine = 0x00100000;     // link word: 0xFFFF - guide line
constexpr std::uint32_t kVerticalCounter = 0x00200000;
constexpr std::uint32_t kExtremumTurn = 0x00400000;    // first kind of extremum
constexpr std::uint32_t kCounterStem = 0x02000000;
constexpr std::uint32_t kExtremumEdge = 0x08000000;    // second kind of extremum
constexpr std::uint32_t kSideUp = 0x10000000;          // horizontal side, s x vertical travel > 0
constexpr std::uint32_t kSideDown = 0x20000000;
constexpr std::uint32_t kSideRight = 0x40000000;       // vertical side, s x horizontal travel > 0
constexpr std::uint32_t kSideLeft = 0x80000000;
constexpr std::uint32_t kSides = 0xF0000000;
constexpr std::uint32_t kBits16To22 = 0x007F0000;
}  // namespace pointbit

namespace segbit {
constexpr std::int32_t kVerticalPositive = 0x0001;   // vertical, black on the positive side
constexpr std::int32_t kVerticalNegative = 0x0002;
constexpr std::int32_t kHorizontalPositive = 0x0004;
constexpr std::int32_t kHorizontalNegative = 0x0008;
constexpr std::int32_t kPositioned = 0x0010;         // positioned from partner
constexpr std::int32_t kReference = 0x0020;          // reference of a stem
constexpr std::int32_t kRelations = 0x0040;          // reference with relations
constexpr std::int32_t kInStem = 0x0080;
constexpr std::int32_t kRemoved = 0x0100;
constexpr std::int32_t kOnGuideLine = 0x0200;        // zone_mark holds the zone
constexpr std::int32_t kGuideLine = 0x0400;          // a guide line segment
constexpr std::int32_t kCurveCopy = 0x0800;
constexpr std::int32_t kCurveMatch = 0x1000;         // curve_partner is valid
// Colours: "first" colours open a stem (0x2, 0x4), "second" colours close it (0x1, 0x8).
constexpr std::int32_t kColourOpen = kVerticalNegative | kHorizontalPositive;
constexpr std::int32_t kColourClose = kVerticalPositive | kHorizontalNegative;
}  // namespace segbit

// Run switch bits of ProgramFunct that the analysis tests beside those of RunSwitch.
namespace runbit {
constexpr std::uint16_t kMeasure = 0x0001;
constexpr std::uint16_t kStandardList = 0x0004;
constexpr std::uint16_t kWrite = 0x0008;
constexpr std::uint16_t kFlat = 0x0010;          // stems may be five times their line length
constexpr std::uint16_t kConvert = 0x0020;
constexpr std::uint16_t kSerifs = 0x0040;
constexpr std::uint16_t kSlabSerifs = 0x0100;    // serifs without a bracket count
constexpr std::uint16_t kKeepAdvance = 0x0200;
constexpr std::uint16_t kOneGroup = 0x0400;
constexpr std::uint16_t kFittedWidths = 0x1000;  // stem lists take fitted widths
constexpr std::uint16_t kStandard = 0x4000;
constexpr std::uint16_t kQI = 0x8000;
constexpr std::uint16_t kFitting = kConvert | kSerifs | kQI;
constexpr std::uint16_t kStartPoints = kWrite | kFitting;
constexpr std::uint16_t kStemWords = kSerifs | kQI;
}  // namespace runbit

// The analysis switch word (from fsk).
namespace analysisbit {
constexpr std::uint16_t kNoStrict = 0x01;
constexpr std::uint16_t kSmallerX = 0x02;     // smaller pixel count wins, vertical stems
constexpr std::uint16_t kSmallerY = 0x04;
constexpr std::uint16_t kSmallerX2 = 0x08;
constexpr std::uint16_t kSmallerY2 = 0x10;
constexpr std::uint16_t kWholeGroup = 0x40;   // a group is analysed as a whole
constexpr std::uint16_t kAltChains = 0x80;
}  // namespace analysisbit
