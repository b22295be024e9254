// The T- and I-disconnecters: cutting one contour into two, or joining two contours into
// one, between two places of a QK glyph's outline.
//
// - The T-disconnecter reconnects the outline between two picked points through two
//   bridges; with an overlap each bridge first continues the outline's own direction,
//   so that the two parts made at a T junction overlap.
// - The I-disconnecter cuts straight through: between the outline points nearest to two
//   positions (mode 3), or where a line crosses the outline (modes 1 and 2); with an
//   overlap one side of the cut gets a tab reaching across it.
//
// Both leave the glyph as it was on every non-zero status.
#pragma once

#include <cstdint>

#include "qk_char_data.h"

// --- T-disconnecter -------------------------------------------------------------------

// Statuses of Corvex_TDisconnecter (the core's own are negative).
enum TDisconnectStatus : int {
  kTDisconnectDone = 0,             // also: a point in no contour (nothing to do)
  kTDisconnectIdentical = -1,       // the same point twice, or first and closing point
  kTDisconnectNeighbours = -2,      // neighbouring points of one contour
  kTDisconnectBuffer = -3,          // bridge or output list would reach the capacity
  kTDisconnectUnreadable = -4,      // unreadable contour headers, no glyph, or (core)
                                    // point or contour numbers that do not fit
  kTDisconnectUnknownJunction = -5  // a mode word of another junction type (core only)
};

// mode is not read; the point numbers (1-based) may come in either order; the overlap
// is in font units. Returns 0 on success (or when a point lies in no contour), a
// negative status of the core, kTDisconnectUnreadable, or fkhqk_'s status when the new
// contour headers cannot be built; the glyph's points are replaced only on 0.
int Corvex_TDisconnecter(QKCharData* glyph, int* mode, int* firstPoint, int* secondPoint,
                         int* overlap);

// The text the QK editor shows for a status of Corvex_TDisconnecter (nullptr for 0).
const char* Corvex_TDisconnecterMessage(int status);

// The T-disconnecter core on plain arrays. Positions are 0-based, point and contour
// numbers 1-based. Contour table (one entry a contour): closing point number, sense
// word, active flag, x and y extents. kinds, x and y hold capacity slots (the slots
// behind the last point are scratch for the bridges); the tangent arrays hold at least
// 2 x capacity + 4 entries. mode: junction type in bits 12 and up (0x1000, the T
// junction), options in bits 0 .. 11 (0x148 as the export passes). On status 0 the new
// outline is in the output lists and n is its point count; on a negative status the
// output lists hold a plain copy and n is unchanged.
void t_disconnect(const int& capacity, const int* closing, const int* sense,
                  const int* active, const float* xmin, const float* xmax, const float* ymin,
                  const float* ymax, short* kinds, short* out_kinds, float* x, float* out_x,
                  float* y, float* out_y, float* pc, float* ps, float* pg, float* pc0,
                  float* ps0, float* pds, int& n, const int& contours, const int& mode,
                  const int& overlap, const int& first_point, const int& second_point,
                  const int& first_contour, const int& second_contour, int& status);

// --- I-disconnecter -------------------------------------------------------------------

// Statuses of Corvex_IDisconnecter.
enum IDisconnectStatus : int {
  kIDisconnectDone = 0,
  kIDisconnectMode = 1,            // mode not 1, 2 or 3
  kIDisconnectTooFewPoints = 2,    // fewer than one contour or fewer than 3 points
  kIDisconnectBuffer = 3,          // no free slot
  kIDisconnectNoContour = 4,       // mode 3: a position with no outline point
  kIDisconnectIdentical = 5,       // mode 3: the same point twice
  kIDisconnectNeighbours = 6,      // mode 3: neighbouring points
  kIDisconnectIntersection = 7,    // line intersection failed or more than 30 results
  kIDisconnectTooFewCrossings = 8,
  kIDisconnectTooManyCrossings = 9,
  kIDisconnectSameSection = 10,
  kIDisconnectUnpaired = 11,       // overlap: a marked cut point without its partner
  kIDisconnectNoPairs = 12,        // overlap: the two marked pairs not found
  kIDisconnectNoDirection = 13,    // overlap: both pairs on the same side of the cut
  kIDisconnectNoTab = 14,          // overlap: the tab line misses the other contour
  kIDisconnectUnreadable = 15,     // contour headers that cannot be read, or no glyph
  kIDisconnectBeyondRange = 16     // a cut point beyond point number 9996
};

// mode 1: the line from (x1, y1) to (x2, y2), lengthened by 1 unit at both ends; mode 2:
// the line as given; mode 3: the outline points nearest to the two positions. Overlap
// in font units (0: none). Returns 0 on success, a status above, or fkhqk_'s status
// when the new contour headers cannot be built; the glyph changes only on 0.
int Corvex_IDisconnecter(QKCharData* glyph, int* mode, float* x1, float* y1, float* x2,
                         float* y2, int* overlap);

// The text the QK editor shows for a status of Corvex_IDisconnecter (nullptr for 0).
const char* Corvex_IDisconnecterMessage(int status);

// The I-disconnecter core (arrays counted from 1, every argument by reference). The
// glyph arrays are only read; the result is in the output lists (capacity slots) and n.
// The tangent arrays hold at least capacity + 10 entries.
void idisconnect_(const int& mode, const float& x1, const float& y1, const float& x2,
                  const float& y2, const int& overlap, int& n, const int& capacity,
                  const short* kinds, const float* x, const float* y, const int& contours,
                  const int* last_points, const int* active, short* out_kinds, float* out_x,
                  float* out_y, float* pc, float* ps, float* pg, float* pc0, float* ps0,
                  float* pds, int& status);

// Crossings of the line through (lx1, ly1), (lx2, ly2) with the sections first .. last
// (curve sections as their biarcs), appended behind count: section number, x, y.
// Status 0, 1 when last - first < 1, 2 when more than capacity results are found.
void intersect_line_with_contour_(short* kinds, const float* x, const float* y,
                                  const float* pc, const float* ps, const float* pg,
                                  const int& first, const int& last, const float& lx1,
                                  const float& ly1, const float& lx2, const float& ly2,
                                  int* sections, float* xs, float* ys, const int& capacity,
                                  int& count, int& status);

// Keeps of the points xs, ys [from, count) those inside the box (x0, y0) .. (x1, y1),
// edges included, moving them to the front; count becomes from plus the number kept.
// A box with x0 > x1 or y0 > y1 keeps nothing.
void clip_points_to_box_(int* sections, float* xs, float* ys, const int& from, int& count,
                         const float& x0, const float& y0, const float& x1, const float& y1);

// The overlap stage on a cut outline (arrays counted from 1, capacity slots): the pair
// of cut points (kind 113) on the side of u with flag 0 gets a two-point tab reaching d
// across the cut to the other pair's contour; every 113 of the pairs becomes 13. Codes:
// 0 done, 1 a marked point without partner, 2 not two pairs, 3 both on one side, 4 the
// tab line misses the other contour (or no room for the tab), 5 no tab (the cut stays).
void overlap_tab_(int& n, const int& capacity, short* kinds, float* x, float* y,
                  const float& ux, const float& uy, const float& d, float* pc, float* ps,
                  float* pg, float* pc0, float* ps0, float* pds, int& code);

// Status 0 when C lies on the piece from P to Q, 1 otherwise.
void point_on_piece_(const float& px, const float& py, const float& qx, const float& qy,
                     const float& cx, const float& cy, int& status);
