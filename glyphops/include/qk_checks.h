// The QK outline checks: faults of a glyph's outline found, reported through the
// message callback p_msg_procedure (level 256) and as marks, and corrected on request.
//
// Flags of Corvex_ImproveBEPoints1, in order: 0 flat curves, 1 empty contours, 2 tiny
// contours, 3 identical contours, 4 intersecting contours, 5 self-overlapping contours,
// 6 peaks, 7 zigzags, 8 unclosed contours, 9 curve point distribution, 10 sequence of
// contours, 11 open contours, 12 extreme points, 13 single start points, 14 aligned
// straight lines, 15 narrow points (same label), 16 narrow points (different label),
// 17 start points, 18 single tangent points, 19 sense of rotation.
//
// Tolerances (six floats): 1 extreme points (percent), 2 point distance, 3 allowed
// deviation, 4 peak angle (degrees), 5 tiny-contour area (units of 10000).
#pragma once
#include <cstdint>

#include "corvex_frame.h"
#include "qk_char_data.h"

// Largest glyph the checks take (its point labels are 16-bit); larger glyphs are
// refused with a message and left as they are.
constexpr int kQKCheckPointLimit = 32000;

// Runs the checks whose flags are set, in flag order; correct 0 reports only and leaves
// the glyph byte for byte. When correcting, the correcting checks then run again
// (silently, without marks) until a run changes nothing, at most 16 times (a run that
// comes back to an earlier state settles on that cycle's first state): what one check
// corrects can give another new work, and a second call must find nothing left.
void Corvex_ImproveBEPoints1(QKCharData* glyph, float* tolerances, int* flags, float* mark_x,
                             float* mark_y, int* mark_code, int* mark_count, int correct,
                             CorvexMessageProcedure callback);
// Closes open contours, removes one-point contours, moves start points and places
// extreme points (tolerance 30 percent) over the whole glyph; no messages.
void Corvex_ImproveQKPoints(QKCharData* glyph);
// Reverses every contour whose sense does not fit its nesting level (arrays the caller
// has locked; the area is rebuilt with the glyph's point count when anything turned).
int Corvex_CheckContourRotation(QKCharData* glyph, float* x, float* y, short* kinds,
                                std::int16_t* area, int area_capacity);

// Dispatchers (numerical style, arrays from 1). capacity is the room of the point and
// label arrays; no check writes past it. report_only 1: report only.
int imqk1xx_(const int& unit, int& n, short* kinds, float* x, float* y, const int& capacity,
             std::int16_t* area, const int& area_capacity, std::int16_t* labels,
             const float& t1, const float& t0, const float& t2, const float& t3,
             float* mark_x, float* mark_y, int* mark_code, const int& mark_capacity,
             int& mark_count, const int& group, const int& code, const int& report_only);
int imqk2xx_(const int& unit, int& n, short* kinds, float* x, float* y, const int& capacity,
             std::int16_t* area, const int& area_capacity, std::int16_t* labels,
             const float& t1, const float& t0, const float& t2, const float& t3,
             const float& t4, const float& t5, float* mark_x, float* mark_y, int* mark_code,
             const int& mark_capacity, int& mark_count, const int& group, const int& code,
             const int& report_only);

// Appends a mark unless the arrays are full or the same mark is already there.
void add_error_mark_(float* mark_x, float* mark_y, int* mark_code, const int& capacity,
                     int& count, const float& x, const float& y, const int& code);
// Removes every point of kind 0 together with its label, keeping the order.
void compact_points_with_labels_(int& n, short* kinds, float* x, float* y,
                                 std::int16_t* labels);

// a - b folded into -pi .. pi.
void angle_difference_(const float& a, const float& b, float& difference);
// Target tangent angles of a run turning from start to end (direction +1 or -1): the
// start, every horizontal and vertical direction passed, angles in between less than
// 30 degrees apart, and the end; folded into -pi .. pi.
void target_angles_(const float& start, const float& end, const int& direction, float* list,
                    int& count, const int& capacity);
