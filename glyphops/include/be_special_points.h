// BE outlines (anchors and Bezier control points) to QK special points: every anchor a
// start, corner, curve or tangent point by how the outline turns there, every Bezier
// section two (or, by its length, more) curve points between its anchors.
//
// Numerical routines: every argument by reference, arrays counted from 1.
// H: the 17-float character header (exchange form) addressed through k = H(3): H(k + 5)
// point count, H(k + 6) total width, H(k + 7) left side bearing, H(k + 8) width, H(k + 9)
// right side bearing, H(k + 10 .. k + 13) x and y range. k outside 1 .. 4 gives status 1.
//
// Sense of rotation: every contour of the result runs counter-clockwise on an even nesting
// level (outer contours) and clockwise on an odd one (counters).
#pragma once
#include <cstdint>

// The full conversion. The BE arrays are prepared in place and must hold `capacity`
// points: sections with an inflection are split there (or made straight when nearly
// straight), extreme points inserted, contours oriented, x moved so that the smallest x
// is 0, and H brought up to date. Status 0; 17 when the QK output is full; that of the
// extreme-point insertion when it fails; 181 when the point counts differ.
void specbeqk_(float* H, std::int16_t* area, const int& areaCapacity, const float& scale,
               short* kinds, float* x, float* y, short* qkKinds, float* qkX, float* qkY,
               const int& capacity, int& status);
// No preparation: curve points spaced by the length of each section, scale set to 1.0,
// the area rebuilt from the QK points (contours oriented) and H(8) the QK point count.
// The BE input is not changed.
void specbeqk2_(float* H, std::int16_t* area, const int& areaCapacity, float& scale,
                short* kinds, float* x, float* y, short* qkKinds, float* qkX, float* qkY,
                const int& capacity, int& status);

// Splits the sections whose controls lie more than `tolerance` off their chord at their
// inflection; nearly straight sections with an inflection become lines. status 1 when a
// split would take n beyond capacity (the walk stops there).
void split_at_inflections_(int& n, short* kinds, float* x, float* y, const int& capacity,
                           const float& tolerance, int& status);
// QK points of the BE points of every contour of the area (10 degree rule, curve points at
// 1/3 and 2/3); count the points stored, status 17 when the output is full.
void special_points_(const std::int16_t* area, const float& scale, const short* kinds,
                     const float* x, const float* y, short* qkKinds, float* qkX, float* qkY,
                     const int& capacity, int& count, int& status);
// The same with the 0.17 radian rule and curve points by section length.
void special_points_by_length_(const std::int16_t* area, const float& scale,
                               const short* kinds, const float* x, const float* y,
                               short* qkKinds, float* qkX, float* qkY, const int& capacity,
                               int& count, int& status);

// Reverses every closed contour of the point list whose sense disagrees with its nesting level
// (counter-clockwise on even levels, clockwise on odd ones) and updates the sense words.
void orient_contours_(std::int16_t* area, short* kinds, float* x, float* y);
