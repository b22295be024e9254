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

// The points the last contouring of this thread needed where its work area held fewer
// (both 0 when it never ran out of room); cleared by contouring_room_clear_, noted where a
// pass, an offset contour or a contour copied in finds no room.
struct ContouringRoom {
  int needed = 0, held = 0;
};
ContouringRoom& contouring_room_();
void contouring_room_clear_();
void contouring_room_short_(int needed, int held);

// The QK core: offsets the selected input contours (selection: one int a contour) pass
// after pass into the output arrays, then appends the unselected contours (and the
// selected ones too when keep is non-zero), rebuilds the contour-header area and sets
// header[7] to the point count. status 1: a bad contour header or no room to close an
// open contour (the core stops there); a pass that fails half way ends the core with its
// status (1 a work area or insertion beyond the capacity, 2 an offset contour that
// splits into more pieces than the refinement holds); 3: every pass that ran left no
// point (every offset contour vanished): the result holds only the contours appended
// after the passes, and may be empty.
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
// The same pass offsetting with the BE pen (the anchor marks of the BE run kept).
void contour_pass_be_pen_(short* kinds, float* x, float* y, const int& free_capacity, float* w1,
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
// an overlap mode, kinks cut. The walk of the BE pen's pass (contour_pass_be_pen_) moves
// with offset_points_be_ and records where every anchor-marked point went
// (record_anchor_marks_), turning its mark back into 14.
// contours, levels_out, firsts_out: the contours of the area at the start (at most
// list_capacity), their nesting levels then and the first point of what each became
// (a contour that vanished ends before its first point). status 1: no room below the
// capacity.
void offset_contours_qk_(const int& capacity, int& n, short* kinds, float* x, float* y,
                         float* w1, float* w2, float* w3, float* w4, float* w5, float* w6,
                         std::int16_t* area, const int& list_capacity, int& contours,
                         int* levels_out, int* firsts_out, int& status);
// Deletes the closed contour first .. last (last repeats first) when the inward offset of
// the pass in hand would make it vanish: 2 x offset_dx at least its x extent, or its y
// extent at most 2 x offset_dy. Its points leave kinds, x, y and the parallel arrays a, b,
// c (the points behind move down), n drops by its size and last becomes first - 1.
// contour: its number in the walk (not read).
void drop_vanishing_contour_(int& n, short* kinds, float* x, float* y, float* a, float* b,
                             float* c, const int& first, int& last, const int& contour);
// What follows the point move of the contour first .. last in the walk: nothing with
// overlap mode 0; else its kinks marked (loops cut in overlap mode 1, cut_kink_loops_),
// close points merged (1 unit), and with overlap mode 1 or above 2 the contour split at
// its self-crossings and the pieces of the offset kept (refine_offset_contour_). last and
// n follow the points; status 1 no room below the capacity (cut or refinement), 2 too
// many pieces.
void offset_contour_(const int& capacity, int& n, short* kinds, float* x, float* y, float* w1,
                     float* w2, float* w3, float* w4, float* w5, float* w6,
                     const int& orientation, const int& level, const int& first, int& last,
                     int& status);
// Appends the positions of the points of kind 10014 in first .. last to the anchor list of the BE run and makes them curve points (14) again.
void record_anchor_marks_(const int& first, const int& last, short* kinds, const float* x,
                          const float* y);

// Crossing of the section a -> b (both at their offset positions, with their unit
// tangents) with the line through l1, l2. A section that touches a curve point is taken
// as the circular arc that leaves a along its tangent and passes b; of its crossings the
// one nearest to a that lies ahead of a and not beyond b along their tangents is taken.
// Others are straight. xc, yc the crossing and tx, ty the section's direction there;
// status 1 found, 2 not found.
void offset_section_crossing_(const float& ax, const float& ay, const float& atx,
                              const float& aty, const short& ka, const float& bx,
                              const float& by, const float& btx, const float& bty,
                              const short& kb, const float& lx1, const float& ly1,
                              const float& lx2, const float& ly2, float& xc, float& yc,
                              float& tx, float& ty, int& status);

// Re-places the curve points next to the ends of every run of curve points of the
// contour first .. last (last repeats first) whose end section is shorter than limit:
// the run's second point at 0.3 of its first section, its second-to-last point at 0.7
// of its last section. w1 .. w6 tangent work, one float a point.
void replace_short_end_points_(const int& first, const int& last, const int& n,
                               const int& capacity, short* kinds, float* x, float* y,
                               float* w1, float* w2, float* w3, float* w4, float* w5,
                               float* w6, const float& limit);

// Tangent data of every contour of the point list 1 .. n (a contour runs from its start
// point to the point before the next one, the last to n; points before the first start
// belong to none): every run of curve points between two non-curve points gets its unit
// tangents, a run that reaches its contour's end taking its closing chord from the
// contour's own start. Arrays of n floats; the chord data come out for every contour.
void contour_tangents_(const int& n, const short* kinds, const float* x, const float* y,
                       float* tangent_x, float* tangent_y, float* scratch,
                       float* chord_length, float* chord_x, float* chord_y);

// Inserts `added` points behind position k (0 .. count) of the point list: their kinds,
// x, y, tangents and spline-work values from the new_ arrays; the points behind k move up
// by added and count grows by it. Status 1, and nothing inserted, when count + added
// would reach the capacity (or k lies outside 0 .. count).
void insert_offset_points_(const int& capacity, int& count, short* kinds, float* x, float* y,
                           float* tangent_x, float* tangent_y, float* spline, const int& k,
                           const int& added, const short* new_kinds, const float* new_x,
                           const float* new_y, const float* new_tx, const float* new_ty,
                           const float* new_spline, int& status);

// Elliptic pen move of (px, py) along the unit direction (tx, ty) on side s.
void shift_along_normal_(float& px, float& py, const float& tx, const float& ty,
                         const float& side);

// Marks the sharp turns of the contour first .. last (last repeats first): a curve point,
// or a tangent point next to a curve point, where the outline turns by about 70 degrees or
// more gets 1000 added to its kind; such a mark stays only when another mark (a split
// corner's 1013 included) lies within 8 points before or after it, each walk stopping at
// a tangent point and wrapping over the contour's end. lengths, tangent_x, tangent_y:
// work arrays of at least last entries (section lengths and unit directions, out).
void mark_kinks_(short* kinds, const float* x, const float* y, float* lengths,
                 float* tangent_x, float* tangent_y, const int& first, const int& last);

// Marks sharp turns, cuts the loops behind the marks (overlap mode 1), removes the marks
// and smooths zigzags of the contour first .. last; last and n change with the points.
void cut_kink_loops_(const int& capacity, int& n, short* kinds, float* x, float* y,
                     const int& orientation, const int& level, const int& first, int& last,
                     int& status);

// Zigzags of the contour first .. last (last repeats first; only with more than 6 points
// before the closing one): where two neighbouring smooth points (14, 15) make the outline
// double back twice, turning once each way, they become one point at their midpoint
// (kind 14, or 15 when the first was a tangent point) and the contour shrinks by one; n
// and last follow. tangent_x, tangent_y (may be null) move with the points, the merged
// point keeping the first one's tangent.
void smooth_zigzags_(int& n, short* kinds, float* x, float* y, float* tangent_x,
                     float* tangent_y, const int& first, int& last);

// Direction (dx, dy) at the point (px, py) of the section i -> i + 1: the chord for a
// straight section; for a section with a curve point at either end the tangent there of
// the arc (of the section's biarc) that the point lies on. kinds without marks; tangent
// data as curve_tangents_ leaves them.
void section_direction_at_(const short* kinds, const float* x, const float* y,
                           const float* tangent_x, const float* tangent_y,
                           const float* coefficients, const int& i, const float& px,
                           const float& py, float& dx, float& dy);

// Looks for the loop behind the mark at position mark (kind above 1000) of the contour
// first .. last (last repeats first; positions wrap over first + 1 .. last). plain_kinds:
// the kinds without marks, the start point with its real kind. The search runs over the
// section pairs (c, c + 1) before and (e, e + 1) after the mark in shells 1 .. window.
// Found (status 0): the section starts c and e (first .. last - 1), d and f their ends
// (first + 1 .. last), the crossing (xc, yc). Status 1 not found.
void find_kink_loop_(const short* kinds, const short* plain_kinds, const float* x,
                     const float* y, const float* tangent_x, const float* tangent_y,
                     const float* coefficients, const int& mark, const int& window,
                     const int& first, const int& last, int& c, int& d, int& e, int& f,
                     const int& orientation, const int& level, float& xc, float& yc,
                     int& status);

// The point (hx, hy) halfway in turn between the start P (towards_end 0) or the end Q
// (towards_end 1) of a curved section and the point X on it, on the biarc of the section
// (unit tangent t1 at P, arrival tangent t2 at Q). Status 0 built; 1 when the section is
// no biarc, X lies off it, or that half turn is 5 degrees or less.
void kink_halfway_point_(const float& px, const float& py, const float& t1x, const float& t1y,
                         const float& qx, const float& qy, const float& t2x, const float& t2y,
                         const float& xc, const float& yc, const int& towards_end, float& hx,
                         float& hy, int& status);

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
// Outward: the outer contours (even levels; each with the holes behind it) united from
// the last to the first with the union behind them (hidden_line_pair_, code 3, extents
// of zeros). Contours of 0 points are skipped. status: that of the hidden-line engine.
void unite_outer_offsets_(const int& capacity, int& n, short* kinds, float* x, float* y,
                          float* w1, float* w2, float* w3, float* w4, float* w5, float* w6,
                          const int& contours, const int* levels, const int* firsts,
                          int& status);
// Inward (or side 0): every outer contour that holds holes (the odd-level contours behind
// it) is moved with them to the end of the work area, the holes are united from the last
// to the second and subtracted from it (codes 3 and 1, extents ext). Outer contours
// without holes and contours of 0 points stay as they are.
void merge_holes_into_outer_(float* ext, const int& capacity, int& n, short* kinds, float* x,
                             float* y, float* w1, float* w2, float* w3, float* w4, float* w5,
                             float* w6, const int& contours, const int* levels,
                             const int* firsts, int& status);

// --- line-and-arc refinement ----------------------------------------------------

// QK points to a GK point list: kind mod 16 the QK kind (0 for a biarc junction), kind
// div 16 the element that ends at the point (1 first point, 2 straight, 3 / 4 an arc
// turning clockwise / counter-clockwise, with the vector from its centre to the
// element's start and its radius in centre_x, centre_y, radius). Curve sections become
// biarcs. The extents record (six values) is copied. The nine arrays of n floats are the
// section lengths, directions, tangents and spline work, then the arc data of each GK
// point (gk_capacity floats). status 1 the GK list is full, 2 no start point or the
// start list (start_capacity) is full.
void qkgk_(const int& n, const float* ext_in, const float* x, const float* y,
           const short* kinds, const int& gk_capacity, int& gk_count, float* ext_out,
           float* gx, float* gy, short* gk, float* lengths, float* dir_x, float* dir_y,
           float* tan_x, float* tan_y, float* spline, float* centre_x, float* centre_y,
           float* radius, const int& start_capacity, int& status);

// A GK point list back to QK points: every point of kind mod 16 above 0, in order.
void gkqk_(const int& gk_count, const int* ext_in, const float* gx, const float* gy,
           const short* gk, int& n, int* ext_out, float* x, float* y, short* kinds);

// Splits the contour first .. last of the work area at its self-crossings (curve sections
// as the arcs of the GK list, then the point polygon itself) and keeps the pieces of the
// offset outline: when the offset shrinks the contour (offset_side times the parity of
// its level not above 0) the pieces of its orientation and of 100 square units or more;
// when it grows, the largest piece of its orientation and every piece of the other (the
// holes that the growth closed off). last follows the new points (first - 1 when
// nothing is left); made: contours left. status 1 the work area (capacity) is full,
// 2 too many pieces. w1 .. w6 tangent work, one float a point.
void refine_offset_contour_(const int& capacity, int& n, short* kinds, float* x, float* y,
                            float* w1, float* w2, float* w3, float* w4, float* w5, float* w6,
                            const int& first, int& last, const int& orientation,
                            const int& level, int& made, int& status);

// Moves the start point of every contour of first .. last (each from a start point, kind
// 12, to the point before the next one) to a better point with move_start_point_.
// status 2 when the range holds no start point or more than start_capacity of them
// (nothing is moved then); an empty range (last < first) is no fault.
void move_contour_starts_(const int& first, const int& last, short* kinds, float* x,
                          float* y, const int& start_capacity, int& status);

// merge_close_points_ with the two tolerances on every contour of first .. last that has
// more than four points (last - first > 3 for the contour); last and n shrink by the
// points merged away (a contour reduced to two points goes).
void merge_contours_close_points_(const int& first, int& last, int& n, float* x, float* y,
                                  short* kinds, const float& corner_tolerance,
                                  const float& smooth_tolerance);

// The split and choice of refine_offset_contour_ on the point polygons of the contours
// first .. last alone (shrinks non-zero: the offset shrinks them): every crossing of
// their segments is resolved at once, the way in on one strand joined to the way out on
// the other, so that the loops cross neither themselves nor each other.
void split_polygon_crossings_(const int& capacity, int& n, short* kinds, float* x, float* y,
                              const int& first, int& last, const int& orientation,
                              const int& shrinks, int& made, int& status);

// Last guard of a run: when segments of the contours of points 1 .. n cross (after the
// coordinates are rounded to whole units when round is non-zero), the crossings are
// resolved as above and the loops that part ground of positive winding number from the
// rest are kept (the contours must run as their nesting asks: outer counter-clockwise,
// holes clockwise). Contours of no area go. A contour held more than once (the same
// points with the same kinds, from any start) first goes down to one copy where that keeps
// the ground of positive winding and reads alike by the non-zero rule; copies of opposite
// senses cancel. With round, once no crossing is left, the
// points that touch another stretch of the outline (lie on it within half a unit) move
// one unit away from it, where that makes no crossing (a touch that only a crossing
// would part stays). Repeated while rounding makes new crossings (at most six times). status 1 when the capacity is too small (the points are then as
// before the last round).
void remove_polygon_crossings_(const int& capacity, int& n, short* kinds, float* x, float* y,
                               const int& round, int& status);

// The overlap removal by winding numbers: outer contours counter-clockwise, holes
// clockwise, the ground of positive winding number is the result (all crossings
// resolved as above, contours lying wholly in covered or in uncovered ground dropped, a
// contour held more than once kept once as above).
// status 1 when the capacity is too small (nothing changed).
void unite_by_winding_(const int& capacity, int& n, short* kinds, float* x, float* y,
                       int& status);

// Where a contour of points 1 .. n touches or runs along itself (a point of it on a
// segment of its own that it does not end), the outline is rebuilt from its ground of
// positive winding number: loops that neither cross, nor run along each other, nor pass
// one point twice (contours turned as their nesting asks: outer counter-clockwise, holes
// clockwise), where that keeps every counter. Otherwise nothing changes. status 1 when
// the capacity is too small (nothing changed).
void resolve_outline_overlaps_(const int& capacity, int& n, short* kinds, float* x, float* y,
                               int& status);

// Removes the points of the closed contours of points 1 .. n (arrays from 0) where the
// outline doubles back (turning by more than about 154 degrees) with a side no longer
// than hair, the points that repeat their predecessor, and the tips of spurs of no width
// of any length (the outline runs out to a point and back along the same line): tips of
// no width that an offset would turn into spikes of four pen widths. Start points stay,
// unless the start is the tip of such a spur (the contour then starts behind it, a
// corner); a contour keeps at least four points besides its closing point; open contours
// stay as they are.
void drop_hair_reversals_(short* kinds, float* x, float* y, int& n, const float& hair);

// Nesting levels of the closed contours of points 1 .. n (as the area lists them),
// written into the area's level words: a contour lies inside another when most of the
// midpoints of its sections that do not lie on the other's outline (within half a unit)
// are inside it. The few test points of the contour headers' own levels misread a hole
// whose points touch its outer contour (the tips of an outlined star) or stand outside
// the outline (the control points of a Bezier contour).
void settle_contour_levels_(const float* x, const float* y, const int& n, std::int16_t* area);

// Reverses every closed contour whose sense does not fit its nesting level (outer
// contours counter-clockwise, holes clockwise) and rebuilds the exact contour headers
// of points 1 .. n in area.
void orient_contours_by_level_(short* kinds, float* x, float* y, const int& n,
                               std::int16_t* area, const int& area_words);

// --- clean-up ---------------------------------------------------------------------
void finish_contour_result_(int& n, short* kinds, float* x, float* y, const int& list_capacity,
                            int* list, int& status);
void fix_lone_tangent_points_(short* kinds, const int& n, const int& list_capacity, int* list,
                              int& status);
void drop_near_straight_points_(int& n, float* x, float* y, short* kinds, int* list,
                                const int& list_capacity, int& status);
// status 1 when a contour is not closed (it stays).
void drop_small_contours_(short* kinds, float* x, float* y, int& n, int& status);
// The next contour behind index after (up to last): first its start point (kind 12), end
// the point before the next start point, or last when there is none; first is last + 1
// when no start point follows.
void next_contour_range_(const int& after, const int& last, const short* kinds, int& first,
                         int& end);
// The same over a GK point list, whose contours begin with a point of kind 28.
void next_marker_range_(const int& after, const int& last, const short* kinds, int& first,
                        int& end);
// Removes the count points behind index after from x, y and kinds (the points behind
// them move down; n drops by count). Nothing happens unless after .. after + count lies
// within 0 .. n.
void delete_point_run_(const int& after, const int& count, float* x, float* y, short* kinds,
                       int& n);
// The same over x, y, three further float arrays a, b, c (tangent or length data kept in
// step with the points) and kinds.
void delete_point_run_wide_(const int& after, const int& count, float* x, float* y, float* a,
                            float* b, float* c, short* kinds, int& n);
