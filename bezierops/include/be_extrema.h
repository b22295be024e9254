// Missing extreme points of BE outlines: a Bezier section that reaches a horizontal or
// vertical extreme inside it is split there, the extreme becoming an anchor with its two
// new control points on the axis-parallel tangent.
#pragma once
#include <cstdint>

#include "qk_char_data.h"

// The system's message callback (level, text).
using MirvaleMessageProc = int (*)(int, const char*);
// The library-wide callback of the BE checks and the extreme-point insertion (null: no
// messages). Mirvale_SetExtrema and Mirvale_ImproveBEPoints1 store the one they are given
// for the length of the call and put the previous value back when they return.
extern MirvaleMessageProc mirvale_message_proc;

// Inserts the missing extreme points of the selected contours (all contours when none is
// wholly selected) with tolerance tol, reports each through the callback ("extrem point
// missing in contour %d at dig %d", level 256), appends a mark (code 32) while *markCount
// is below 1000, then relabels every anchor smooth or corner by its tangents.
void Mirvale_SetExtrema(QKCharData* glyph, float tol, float* markX, float* markY, int* markCode,
                        int* markCount, int unused, MirvaleMessageProc callback);

// One contour (counted from 1): new anchors of kind 15, reported and marked. Numerical
// routine: every argument by reference, points counted from 1. No insertion is made that
// would take n beyond capacity; status is that of qk4poi_ / fkhqk_exact_.
void setbeextremaneu_(int& n, short* kinds, float* x, float* y, const int& capacity,
                      const int& contour, std::int16_t* area, const int& areaCapacity,
                      const float& tol, float* markX, float* markY, int* markCode,
                      const int& markMax, int& markCount, int& status);
// The same with new anchors of kind 13, without messages or marks.
void setbeextrema_(int& n, short* kinds, float* x, float* y, const int& capacity,
                   const int& contour, std::int16_t* area, const int& areaCapacity,
                   const float& tol, int& status);

// Parameter (0 < t < 1) and point of the x extreme of the section i .. i + 3, else of its
// y extreme; found 0 (t and the point 0) when there is none.
void bezier_extreme_param_(const float* x, const float* y, const int& i, int& found, float& t,
                           float& px, float& py);
