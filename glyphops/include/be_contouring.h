// Contouring of BE (Bezier) glyphs: the glyph is scaled to a working body of 15000 units,
// approximated by QK points, offset pass after pass like a QK glyph (with the BE pen and
// anchor marks), ordered by containment, converted back into Bezier sections and scaled
// back, keeping the advance width.
//
// Numerical style: every argument by reference, arrays by the address of their first
// element, indexed from 1. BE kinds: 12 start, 13 corner anchor, 14 control point,
// 15 smooth anchor (the closing point repeats the start and carries its real kind). QK
// kinds: 12 start, 13 corner, 14 curve, 15 tangent; 10014 marks a QK curve point that
// lies on a former Bezier anchor (read as 14 by every contouring routine).
#pragma once
#include <cstdint>

// Where the anchor-marked points of a run went (process-wide, emptied by the core).
struct BeAnchorList {
  int count;
  float x[10000];
  float y[10000];
};
extern BeAnchorList be_anchor_list;

// --- preparation and ordering steps ---------------------------------------------------

// Multiplies every x and y and header elements 8 .. 15 by the factor.
void scale_glyph_points_(const float& factor, const int& n, float* x, float* y, float* header);
// Removes each pair of control points that lies within 1.0 of the chord of its section.
void drop_straight_control_pairs_(int& n, short* kinds, float* x, float* y);
// A contour that starts in front of a control point and whose point before the closing
// point is an anchor is turned by one point so that this anchor becomes its start.
void move_start_off_control_point_(const std::int16_t* area, short* kinds, float* x, float* y);
// Reorders the contours so that each outer contour is followed by the holes inside it;
// levels (one a contour, in the new order) and the largest even level come back.
// status 2: more than start_capacity contours; 1: no room in the scratch set.
void group_contours_by_level_(const int& capacity, const int& n, float* x, float* y,
                              short* kinds, const int& scratch_capacity, float* sx, float* sy,
                              short* sk, const int& start_capacity, int& contours,
                              int* start_list, int& largest_level, int* levels,
                              std::int16_t* area, int& status);
// QK curve points at exactly the position of a BE anchor become 10014.
void mark_anchor_curve_points_(const int& qn, short* qkinds, const float* qx, const float* qy,
                               const int& bn, const short* bkinds, const float* bx,
                               const float* by);
// QK curve points closer than 1.0 to a position of the anchor list become 10014.
void mark_near_listed_points_(const int& n, short* kinds, const float* x, const float* y);
// Curve points (14) that split every stretch of more than max_sections sections between
// two points that end a piece of the back conversion (points of another kind and 10014
// marks) into equal parts of at most max_sections sections each become 10014, so that no
// piece is too long to be fitted.
void break_long_curve_runs_(const int& n, short* kinds, const int& max_sections);
// Every 10014 becomes 14.
void clear_anchor_marks_(const int& n, short* kinds);
// Depth of every contour (start_list: first point of each, counted from 1) and an order
// in which every outer contour is followed by what it contains. status 0 (order is
// 1 .. n), 4 (another order), 1 (more contours than the matrix holds, order unchanged),
// 2 (a contour could not be placed), 3 (the count does not match).
void contour_nesting_order_(const float* x, const float* y, const int* start_list,
                            const int& contours, const int& n, const int& matrix_capacity,
                            std::int16_t* matrix, int* depth, int* order, int& status);
// Rewrites the points contour by contour in the given order.
void reorder_contour_points_(short* kinds, float* x, float* y, const int* start_list,
                             const int& contours, const int& n, const int* order, float* sx,
                             float* sy, short* sk);
// Turns the smooth anchors (15) of every BE contour that make a corner into corner
// anchors (13): the directions into and out of the anchor (to its control points, or
// to the neighbouring anchors on straight sections) differ by more than max_turn
// radians. The closing point takes the start's kind.
void derive_anchor_kinds_(const int& n, short* kinds, const float* x, const float* y,
                          const float& max_turn);

// --- passes and the core ----------------------------------------------------------

// One pass with the distance pair of offset_settings (31 arguments). kont0_ offsets with
// the QK pen, contour_pass_be_ with the BE pen and the anchor list. Used here: 1 capacity,
// 2 point count, 3..5 points, 13..18 and 22..24 work arrays (the capacity each), 19
// contour count (out), 26 contour count, 27 contour-header area (35000 words), 28 header
// (element 7: count), 31 status (nothing is done unless it is 0 on entry). The other
// arguments are accepted for callers of the full list and not read.
void kont0_(const int& capacity, int& n, short* kinds, float* x, float* y, float* ext,
            const int& capacity2, int& gk_count, short* kinds2, float* x2, float* y2,
            float* ext2, float* w1, float* w2, float* w3, float* w4, float* w5, float* w6,
            int& contours_out, const int* levels, const int* unused, float* w7, float* w8,
            float* w9, const int& list_capacity, const int& contours, std::int16_t* area,
            float* header, int* firsts, int* start_list, int& status);
void contour_pass_be_(const int& capacity, int& n, short* kinds, float* x, float* y,
                      float* ext, const int& capacity2, int& gk_count, short* kinds2,
                      float* x2, float* y2, float* ext2, float* w1, float* w2, float* w3,
                      float* w4, float* w5, float* w6, int& contours_out, const int* levels,
                      const int* unused, float* w7, float* w8, float* w9,
                      const int& list_capacity, const int& contours, std::int16_t* area,
                      float* header, int* firsts, int* start_list, int& status);

// The BE contouring run. header: 17 floats (7 count, 8 total width, 9 left side bearing,
// 10 width, 11 right side bearing, 12..15 extents); area: contour headers (area_words);
// kinds, x, y: the BE points, room for n + 10000 points. status: 0 success; 1 no storage,
// 301 contours or more, or the back conversion failed; 11 no active distance pair; 17 or
// 19 from the Bezier-to-QK approximation or the back conversion; 20 keep flag set and
// the back conversion failed; a pass or the grouping that fails reports its own status:
// 1 a pass's work area too small for its points, 2 an offset contour that splits into
// more pieces than the refinement holds (1000). Where the hidden-line engine cannot load
// (its status 20) or combine (22) the offset contours of a pass when it removes their
// overlaps, the pass combines them by their winding numbers instead, so neither status
// reaches the caller.
// On any failure the glyph (points, header, area) is left as it was.
void contour_be_core_(float* header, std::int16_t* area, const int& area_words, short* kinds,
                      float* x, float* y, const float& body_size, const float& x_factor,
                      const float& y_factor, const float* params, const int& mode, int& keep,
                      const int& option1, const int& option2, const int& option3,
                      int& status);
