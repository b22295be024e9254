// Contouring: offset outlines of the contours of a QK glyph, with up to six distance
// pairs in one run, corner treatment, kink-loop cutting, overlap removal by the
// hidden-line engine and a final clean-up. Steered by the parameter block (floats:
// 0..5 signed x distances, 6..11 y distances, 12/13 scale factors, 17 raise flag) and a
// mode (units digit: corner mode 0 round, 1 mitre, 2 mitre with bevel of spikes; tens
// digit: overlap mode) through offset_settings.
//
// Numerical style: every argument by reference, arrays by the address of their first
// element, indexed from 1. Kinds 12 start, 13 corner, 14 curve, 15 tangent; the last
// point of a closed contour repeats its start.
#pragma once
#include <cstdint>

// The QK core: offsets the selected input contours (selection: one int a contour) pass
// after pass into the output arrays, then appends the unselected contours (and the
// selected ones too when keep is non-zero), rebuilds the contour-header area and sets
// header[7] to the point count. status 1: a bad contour header or no room to close an
// open contour (the core stops there).
void contour_qk_core_(const short* in_kinds, const float* in_x, const float* in_y,
                      short* kinds, float* x, float* y, float* w1, float* w2, float* w3,
                      float* w4, float* w5, float* w6, const int& capacity, float* header,
                      std::int16_t* area, std::int16_t* scratch_area, const int& area_words,
                      const float* params, const int& keep, const int& mode, int& status,
                      const int* selection);

// One pass over the work area (points 1 .. header[7]) with the distances in
// offset_settings; header[7] receives the result count. status 1: no room or nothing
// left; 20/22 from the overlap removal.
void contour_pass_qk_(short* kinds, float* x, float* y, const int& free_capacity, float* w1,
                      float* w2, float* w3, float* w4, float* w5, float* w6,
                      std::int16_t* area, float* header, int& status);

// Turns the open contour first .. last into a closed outline of zero width (the stroke
// walked there and back, end caps opened by 2 units); last and last_all grow by m + 1.
// status 1 when it would not fit below the capacity.
void close_open_contour_(const int& first, int& last, int& last_all, short* kinds, float* x,
                         float* y, const int& capacity, int& status);

// Moves the points of the closed contour first .. last (last repeats first) to their
// offset positions and builds the corners (split, mitre, round, bevel). Six arrays of
// the capacity for tangent data. last and n grow by the inserted points; status 1 when
// the capacity would be exceeded (nothing is then changed).
void offset_points_qk_(const int& capacity, int& n, short* kinds, float* x, float* y,
                       float* w1, float* w2, float* w3, float* w4, float* w5, float* w6,
                       const int& first, int& last, const int& orientation, const int& parity,
                       int& status);

// The same with the BE pen: smooth points move by shift_along_normal_; anchor marks
// (10014) count as curve points and keep their mark.
void offset_points_be_(const int& capacity, int& n, short* kinds, float* x, float* y,
                       float* w1, float* w2, float* w3, float* w4, float* w5, float* w6,
                       const int& first, int& last, const int& orientation, const int& parity,
                       int& status);

// The per-contour walk of a pass over points 1 .. n, contours from the area (whose
// levels decide the side of each contour): points moved, close points merged and, with
// an overlap mode, kinks cut. The BE form moves with offset_points_be_ and records where
// every anchor-marked point went (record_anchor_marks_), turning its mark back into 14.
// status 1: no room below the capacity.
void offset_contours_qk_(const int& capacity, int& n, short* kinds, float* x, float* y,
                         float* w1, float* w2, float* w3, float* w4, float* w5, float* w6,
                         std::int16_t* area, int& status);
void offset_contours_be_(const int& capacity, int& n, short* kinds, float* x, float* y,
                         float* w1, float* w2, float* w3, float* w4, float* w5, float* w6,
                         std::int16_t* area, int& status);
// Appends the positions of the points of kind 10014 in first .. last to the anchor list of the BE run and makes them curve points (14) again.
void record_anchor_marks_(const int& first, const int& last, short* kinds, const float* x,
                          const float* y);

// Elliptic pen move of (px, py) along the unit direction (tx, ty) on side s.
void shift_along_normal_(float& px, float& py, const float& tx, const float& ty,
                         const float& side);

// Marks sharp turns, cuts the loops behind the marks (overlap mode 1), removes the marks
// and smooths zigzags of the contour first .. last; last and n change with the points.
void cut_kink_loops_(const int& capacity, int& n, short* kinds, float* x, float* y,
                     const int& orientation, const int& level, const int& first, int& last,
                     int& status);

// Merges points closer than the tolerances; a contour reduced to two points is deleted
// (last becomes first - 1).
void merge_close_points_(const int& first, int& last, int& n, float* x, float* y,
                         short* kinds, const float& corner_tolerance,
                         const float& smooth_tolerance);

// Overlap removal of a pass: outward the outer offsets are united, inward the holes of
// each outer contour are united and subtracted from it. levels and firsts: one entry a
// contour.
void remove_offset_overlaps_(float* ext, const int& capacity, int& n, short* kinds, float* x,
                             float* y, float* w1, float* w2, float* w3, float* w4, float* w5,
                             float* w6, const int& contours, const int* levels,
                             const int* firsts, int& status);

// --- clean-up ---------------------------------------------------------------------
void finish_contour_result_(int& n, short* kinds, float* x, float* y, const int& list_capacity,
                            int* list, int& status);
void fix_lone_tangent_points_(short* kinds, const int& n, const int& list_capacity, int* list,
                              int& status);
void drop_near_straight_points_(int& n, float* x, float* y, short* kinds, int* list,
                                const int& list_capacity, int& status);
// status 1 when a contour is not closed (it stays).
void drop_small_contours_(short* kinds, float* x, float* y, int& n, int& status);
void next_contour_range_(const int& after, const int& last, const short* kinds, int& first,
                         int& end);
void delete_point_run_(const int& after, const int& count, float* x, float* y, short* kinds,
                       int& n);
