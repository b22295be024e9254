// The TrueType import: every glyph of a TrueType font becomes one character of a BE or QK
// font, numbered through a CHA layout table, its quadratic contours raised to cubic
// Bezier (BE) points and, for a QK target, approximated by QK points; the font header
// takes the font parameters of the TrueType tables; the TFM and KFM files follow. The
// import improver shared by the TrueType, CFF and Type 1 imports lives here too.
//
// Statuses of tt_to_be_font: 0; 50 out of memory; the reader's status (7002 .. 7015) when
// the font cannot be read; 10 the target cannot be opened or created; 5 maxp, 3 head,
// 7 hhea, 9 cmap, 6 hmtx, 2 post, 4 loca, 8 glyf missing (or a parser's status when the
// table is damaged); 20 a CHA file without KorrinNum; 21 the target font cannot be
// flushed at the end. A glyph that cannot be read or converted is left out with a log
// line naming it; the font goes on.
#pragma once
#include <cstdint>

using ImportMessageProc = int (*)(int level, const char* text);

namespace truetype_import {
constexpr int kTargetUnit = 67;
constexpr int kGlyphPoints = 20000;
constexpr int kWorkPoints = 60000;
constexpr int kContourWords = 15700;
constexpr int kLargestNumber = 65534;  // the largest character number a font file holds
}  // namespace truetype_import

// How far (in units of the body size) the QK curve of an imported character may stray
// from its Bezier sections before they get more curve points (betoqk_refined_): 5 units
// at body 15000, at least 1 unit.
inline float import_qk_tolerance(int bodySize) {
  const float t = 5.0f * static_cast<float>(bodySize) / 15000.0f;
  return t > 1.0f ? t : 1.0f;
}

// kind: "qk" or "be" (anything else is replaced by "be" in the caller's buffer of at least
// 3 bytes). bodySize below 1 is taken as 15000. chaPath, kfmPath and tfmPath may be null
// or empty (no table: characters numbered by their codes; no metrics files).
int tt_to_be_font(const char* ttPath, const char* targetPath, const char* chaPath,
                  const char* kfmPath, const char* tfmPath, int bodySize, char* kind,
                  ImportMessageProc callback);

// The check and correction of a freshly imported character (single start points, sense
// of rotation, sequence of contours), in place: 0; 1 an unknown kind ("be" or "qk");
// 2 out of memory.
int import_improve(std::int16_t* contourHeaders, int contourCapacity, short* kinds, float* x,
                   float* y, int& pointCount, int pointCapacity, const char* kind,
                   ImportMessageProc callback);

// One glyph's quadratic outline (kinds 12 start, 15 on-curve, 14 off-curve, every contour
// closed by a copy of its first point with that point's kind as read, 13/15 or 14) as BE
// points: 12 start, 13 corner, 15 smooth anchor after a curve, 14 control points, every
// quadratic section raised to a cubic (control points 2/3 of the way to the quadratic
// one). Status 0, or 17 when the output does not fit into `capacity` points.
void quadratic_to_be_(const short* kinds, const float* x, const float* y, const int& n,
                      short* outKinds, float* outX, float* outY, const int& capacity,
                      int& outCount, int& status);
