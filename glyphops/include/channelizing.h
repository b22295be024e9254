// Channelizing: corner and tangent points whose x (or y) lie within a tolerance of each
// other get one common x (y); the curve points between them are stretched along. Italic
// glyphs are worked on de-slanted by the italic angle.
#pragma once
#include <cstdint>

#include "qk_char_data.h"

// Settings of the channel core, set on every call (only these values are in use).
struct ChannelSettings {
  float tolerance = 0;
  float slant = 0;            // tan of the italic angle
  float slope_tolerance = 0;  // marking by slope: 0, off
  int collect = 1;
  int predefined_x = 0, predefined_y = 0, predefined_levels = 0;
  int slant_back = 1;
};
extern ChannelSettings channel_settings;

// Tolerance in coordinate units, italic angle in degrees.
void Corvex_Channelizing(QKCharData* glyph, float tolerance, float italicAngle);

// Numerical core (arrays counted from 1): header = the character header as 17 floats
// (word 7 the point count; words 9 .. 13 bearings, width and x extent, changed by the
// slant); the contour headers are rebuilt into area (status: that of fkhqk_). saved
// holds one float a point.
void channelize_core_(short* kinds, float* x, float* y, float* header, const int& unused,
                      std::int16_t* area, const int& area_limit, float* saved,
                      const float& tolerance, const float& italic_angle, int& status);
