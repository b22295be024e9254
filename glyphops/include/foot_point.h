// Foot-point insertion: a curve point at the foot of the perpendicular from a position
// onto one section of a QK contour (numerical style: arguments by reference, arrays
// counted from 1).
#pragma once
#include <cstdint>

// Section i runs from point i to point i + 1 of contour `contour` (first .. last). The
// foot's place t along the section, in percent, decides: t within margin of the start
// moves a curve point i (or the first and closing point when the closing point is a
// curve point), within margin of the end moves a curve point i + 1; otherwise the
// position is inserted after point i as a curve point (kind 14), the insertion counter
// grows, the contour headers are rebuilt from the kinds and first and last are read
// again. A margin above 50 becomes 100 - margin. The position is nudged 1 unit off the
// ends' rounded coordinates. A foot outside the section changes nothing, and so does a
// full list (n + 1 >= capacity). no_insert = 1: only the nudge.
void perpendicular_foot_percent_(short* kinds, float* x, float* y, float& px, float& py,
                                 const int& i, const int& capacity, int& n,
                                 std::int16_t* area, const int& unused1, int& insertions,
                                 const int& contour, int& first, int& last, float& margin,
                                 const int& no_insert, const int& unused2);
