// Bezier outlines (BE points) to QK outlines.
//
// Numerical routines: every argument by reference, arrays counted from 1.
// Input: the BE contour-header area (16-bit words), BE kinds (12 start, 13 corner anchor,
// 14 control point, 15 smooth anchor), x, y. Output: QK kinds (12 start, 13 corner,
// 14 curve, 15 tangent), x and y multiplied by `scale`, the number of points stored
// (set to 0 at entry) and the status: 0, or 17 (betoqkfast_: 1) when a point did not fit
// into `capacity` points. At most `capacity` points are ever written.
//
// The caller's kinds, x and y are never changed: the tidying of sections and the moving
// of a start label over a zero-length section happen on a private copy.
#pragma once
#include <cstdint>

// Every section becomes curve points placed at equal turns of its tangent (30 degrees);
// anchors become start, corner, curve or tangent points by the 10 degree rule; afterwards
// each output contour's start is moved to a corner, a tangent point or an extremum.
int betoqk_(const std::int16_t* contourHeaders, const float& scale, const short* kinds,
            const float* x, const float* y, short* outKinds, float* outX, float* outY,
            const int& capacity, int& outCount, int& status);
// As betoqk_, but a closed contour of fewer than five points is converted even when its
// area is zero (betoqk_ drops it): the font import keeps every contour of its source.
int betoqk_keep_flat_(const std::int16_t* contourHeaders, const float& scale, const short* kinds,
                      const float* x, const float* y, short* outKinds, float* outX, float* outY,
                      const int& capacity, int& outCount, int& status);
// As betoqk_ (betoqk_keep_flat_ when keepFlat is not 0), but a section whose QK curve (as
// the display draws it through the points made from it) strays more than the
// tolerance (in output units) from the section has its parameter gaps halved and the
// character converted again, up to three times: a section that turns sharply near one end
// gets points along its flat part too (when the added points would not fit into the
// capacity, the last conversion that fitted stands). The import's conversion of font
// outlines.
int betoqk_refined_(const std::int16_t* contourHeaders, const float& scale, const short* kinds,
                    const float* x, const float* y, short* outKinds, float* outX, float* outY,
                    const int& capacity, int& outCount, int& status, const float& tolerance,
                    const int& keepFlat);
// Every anchor a corner, curve points every 15 degrees, the start stays where it is.
int betoqk_corners_(const std::int16_t* contourHeaders, const float& scale, const short* kinds,
                    const float* x, const float* y, short* outKinds, float* outX, float* outY,
                    const int& capacity, int& outCount, int& status);
// Every anchor a corner, curve points every 10 degrees, the start stays where it is.
int betoqknostpcor_(const std::int16_t* contourHeaders, const float& scale, const short* kinds,
                    const float* x, const float* y, short* outKinds, float* outX, float* outY,
                    const int& capacity, int& outCount, int& status);
// Every section a polygon of 16 equal parameter steps, every point a corner (status 1
// when full).
void betoqkfast_(const std::int16_t* contourHeaders, const float& scale, const short* kinds,
                 const float* x, const float* y, short* outKinds, float* outX, float* outY,
                 const int& capacity, int& outCount, int& status);

// The parameter in [tLow, tHigh] of the section i .. i + 3 at which the tangent direction
// equals `target` (bisection, searching forward for turn >= 0, at most 1000 steps).
void bezier_param_for_angle_(const float* x, const float* y, const int& i, float& t,
                             const float& tLow, const float& tHigh, const float& turn,
                             const float& target);

// Moves the start of the closed contour first .. last to its first corner, else (unless it
// ends on a kind-15 point) to its first kind-15 point, else to the first reversal of the x
// or y direction. Open contours and contours that end on a corner stay as they are.
void move_start_point_be_(const int& first, const int& last, short* kinds, float* x, float* y);
