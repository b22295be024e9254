// BE characters of a QB run: the BE point buffers of the engine, the preparation of a
// BE character for the analysis (extreme points, senses of rotation, the shift to x 0,
// its header) and its QK points, one for every BE point.
#pragma once
#include <cstdint>
#include <vector>

// The BE points of the current character (kinds 12 start, 13 corner anchor, 14 control
// point, 15 smooth anchor; the last point of a contour closes it on its start).
struct BECharacterBuffers {
  std::vector<short> kinds;
  std::vector<float> x, y;
  int point_capacity = 0;
  void Fit(int points);
};

// The BE outline as QK points for the analysis, one QK point for every BE point: starts
// stay 12, corner anchors 13, smooth anchors become tangent points (15), and the two
// control points of a section become curve points (14) on the section, at a third and
// two thirds of its parameter; coordinates times scale. Status 0, 17 when the QK arrays
// (capacity points) are full, 19 when a control point stands outside a section of two
// control points between anchors. Points counted from 0; contours from the area.
int convert_be_to_qk_points_(const std::int16_t* area, const float& scale, const short* kinds, const float* x,
                             const float* y, short* qk_kinds, float* qk_x, float* qk_y, const int& capacity,
                             int& qk_count, int& status);
using BEToQKConversion = int (*)(const std::int16_t*, const float&, const short*, const float*, const float*,
                                 short*, float*, float*, const int&, int&, int&);

// Prepares the BE character in the buffers for the analysis (see the header comment): the
// character header (17 floats, its values from the position header[2] + 4), the contour
// area with its capacity in words, the scale q, the BE points (their count in the header)
// and the QK arrays out. Status 0, or the status that makes the caller skip the
// character (its message is written): 105 extreme points, 17 the QK arrays, 181 the
// conversion.
void prepare_be_character(float* header, std::int16_t* area, int area_capacity, float q, BECharacterBuffers& be,
                          short* qk_kinds, float* qk_x, float* qk_y, int qk_capacity, int& qk_count, int& status,
                          BEToQKConversion convert = convert_be_to_qk_points_);

// Reads a character of the BE source (mode 999: exactly that number; otherwise the next
// selected one) into the engine's BE buffers and prepares it with the scale into the QK
// buffers. Mode 0 read, -1 no further character.
void read_be_character_(long& number, float scale, int& mode);
