// The BE point checks: faults of a BE glyph's outline found, reported through the
// library-wide message callback (mirvale_message_proc, level 256) and as entries of a
// problem list, and corrected on request.
//
// Numerical style: every argument by reference, point arrays (kinds, x, y, labels) counted
// from 1, the problem list counted from 0. Kinds: 12 start, 13 corner anchor, 14 control
// point, 15 smooth anchor, 0 a point to be removed. The contour-header area is rebuilt from
// the kinds after every correction that removes or inserts points.
//
// Problem codes: 0/1 inflection removed/found, 2/3 straight section removed/found, 4/5
// control point adjusted to an extreme/extreme point violation, 6/7 aligned straight lines
// removed/found, 8 two narrow anchors of one section, 10/11 double point removed/found,
// 12/13 single start point removed/found (and sequence of points corrected/faulty), 14/15
// open contour closed/found, 16/17 identical contour removed/found, 20/21 sense of rotation
// corrected/improper, 22 self-overlap, 23 intersecting contours, 24/25 control point moved
// onto/lying near its anchor, 26/27 bad tangent continuity found/corrected, 28 peak, 29
// empty contour, 30 zigzag, 31 unclosed contour returning to its start.
#pragma once
#include <cstdint>

#include "be_extrema.h"
#include "be_records.h"
#include "qk_char_data.h"

// Largest glyph the improver checks (its dig labels are 16-bit); larger glyphs are refused
// with a message and left as they are.
constexpr int kBECheckPointLimit = 32000;

// Checks of the first engine. group/code: 1/12 inflection points, 1/13 straight sections,
// 1/14 extreme points (adjust), 1/8 aligned lines, 1/15 short Bezier sections, 1/6 double
// points, 1/2 single start points, 1/5 open contours, 1/4 identical contours, 3/1 sequence
// of contours, 3/2 sense of rotation, 2/2 intersecting contours, 2/3 self-overlapping
// contours; code 0 runs every check of the group in this order. reportOnly 1: report only.
//
// The arrays are taken to hold exactly n points: no check inserts a point (an insertion is
// refused with "correction not possible because of array overflow"). The labels must hold
// n entries. Returns 0.
int imbe1xx_(const int& spare, int& n, short* kinds, float* x, float* y,
             std::int16_t* contourHeaders, const int& areaCapacity, short* digLabels,
             const float& extremTol, const float& curveTol, const float& doubleTol,
             const float& inflectTol, float* problemX, float* problemY, int* problemCode,
             const int& problemCapacity, int& problemCount, const int& group, const int& code,
             const int& reportOnly);
// The same with the real room of the point and label arrays (at least n): insertions are
// made while n stays within pointCapacity.
int imbe1xx_(const int& spare, int& n, short* kinds, float* x, float* y,
             std::int16_t* contourHeaders, const int& areaCapacity, short* digLabels,
             const float& extremTol, const float& curveTol, const float& doubleTol,
             const float& inflectTol, float* problemX, float* problemY, int* problemCode,
             const int& problemCapacity, int& problemCount, const int& group, const int& code,
             const int& reportOnly, const int& pointCapacity);

// Checks of the second engine. group/code: 2/8 control points very near their anchors,
// 2/9 sequence of points, 1/20 tangent continuity, 2/7 peaks (peakTol in degrees), 2/10
// empty contours, 1/7 zigzags, 1/3 unclosed contours returning to their start; code 0 runs
// every check of the group in this order. extremTol, curveTol, inflectTol and loopTol are
// not read. Capacity as for imbe1xx_.
void imbe2xx_(const int& spare, int& n, short* kinds, float* x, float* y,
              std::int16_t* contourHeaders, const int& areaCapacity, short* digLabels,
              const float& extremTol, const float& curveTol, const float& doubleTol,
              const float& inflectTol, const float& peakTol, const float& loopTol,
              float* problemX, float* problemY, int* problemCode, const int& problemCapacity,
              int& problemCount, const int& group, const int& code, const int& reportOnly);
void imbe2xx_(const int& spare, int& n, short* kinds, float* x, float* y,
              std::int16_t* contourHeaders, const int& areaCapacity, short* digLabels,
              const float& extremTol, const float& curveTol, const float& doubleTol,
              const float& inflectTol, const float& peakTol, const float& loopTol,
              float* problemX, float* problemY, int* problemCode, const int& problemCapacity,
              int& problemCount, const int& group, const int& code, const int& reportOnly,
              const int& pointCapacity);

// Appends (x, y, code) at count and raises count while count is below capacity; further
// entries are dropped.
void add_problem_point_(float* problemX, float* problemY, int* problemCode,
                        const int& capacity, int& count, const float& x, const float& y,
                        const int& code);

// Checks (and, when correct is not 0, corrects) the BE outline of one glyph. Tolerances:
// [0] curves, [1] extrema, [2] double point, [3] inflection, [4] peaks (degrees), [5]
// loops. Flags (non-zero selects): 0 inflection points, 1 straight sections, 2 extreme
// points (adjust), 3 aligned lines, 4 short Bezier sections, 5 double points, 6 single
// start points, 7 open contours, 8 double contours, 9 sequence of contours, 10 sense of
// rotation, 11 overlapping contours, 12 self-overlapping contours, 13 control points very
// near their anchors, 14 tangent continuity, 15 peaks, 16 empty contours, 17 zigzags, 18
// sequence of points, 19 extreme points (insert: Mirvale_SetExtrema, run by the caller).
// The problem list holds at least 1000 entries; *problemCount is where new entries go.
// The callback is used for this call only: it is stored in mirvale_message_proc while
// the call runs and the previous value is put back when it returns. A report run
// (correct 0) leaves the glyph exactly as it was.
void Mirvale_ImproveBEPoints1(QKCharData* glyph, float* tolerances, int* flags,
                              float* problemX, float* problemY, int* problemCode,
                              int* problemCount, int correct, MirvaleMessageProc msg);

// Every smooth anchor (15) from the second to the last point of each contour becomes a
// corner anchor (13). autofindsa_ (be_records.h) then finds the smooth ones again.
void demote_smooth_anchors_(short* kinds, float* x, float* y, std::int16_t* contourHeaders);
