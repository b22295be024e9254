// The closed BE contours of the editor's Circle and Ellipse tools: fixed point tables
// of a unit circle (12 points and the closing one) and of a unit ellipse in eight
// Bezier segments (25 points), scaled about a centre. Kinds: 12 start point, 14
// control point, 15 smooth anchor; the last point repeats the first. Single precision.
#pragma once
#include <cstdint>

namespace quintra {

constexpr int kCirclePoints = 13, kEllipsePoints = 25;

// Point i = (cx + X[i] r, cy + Y[i] r), from the top clockwise; count 13.
void MakeCircleContour(const float* cx, const float* cy, const float* r, std::int16_t* kinds, float* x, float* y,
                       int* count);
// Half width r, half height s. Wider than high (s < r): (cx + A[i] r, cy + B[i] s), from
// the top middle clockwise; otherwise (cx + B[i] r, cy + A[i] s), from the right middle
// counter-clockwise. Count 25.
void MakeEllipseContour(const float* cx, const float* cy, const float* r, const float* s, std::int16_t* kinds,
                        float* x, float* y, int* count);

}  // namespace quintra
