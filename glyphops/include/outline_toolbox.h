// Small numerical routines on point lists shared by the QK editing functions, the
// outline engine, the QK checks and the disconnecters: moving, inserting, removing,
// reversing and rotating points, start points, contour headers from kinds, measures,
// cubic Bezier primitives and the coverage table of the grey bitmap.
//
// Numerical style: every argument by reference, arrays passed by the address of their
// first element and indexed from 1 (element i is a[i - 1]), integers 32-bit, kinds
// 16-bit, coordinates 32-bit floats. Kinds: 12 start, 13 corner, 14 curve, 15 tangent;
// 0 marks a point for compact_points_, negative kinds mark skipped points.
#pragma once
#include <cstdint>
#include <vector>

// --- arrays and point lists -------------------------------------------------------

// n > 0: words 1 .. n copied upward; n < 0: words |n| .. 1 copied downward (safe for a
// move to higher positions within one array); n = 0: nothing.
void copy_int_array_(const std::int32_t* from, const int& n, std::int32_t* to);
void move_float_array_(const float* from, const int& n, float* to);

// Inserts m points (new kinds, x, y from their position 1) after position `after`;
// status 1 and nothing changes when n + m >= capacity.
void insert_point_slots_(const int& after, const int& m, int& n, const int& capacity,
                         const float* new_x, const float* new_y, const short* new_kinds,
                         float* x, float* y, short* kinds, int& status);
// Removes every point of kind 0, keeping the order.
void compact_points_(int& n, short* kinds, float* x, float* y);
// count := count + 1 and stores (kind, scale * px, scale * py) there; status 17 (and
// nothing stored, the count stays raised) when count exceeds the capacity.
void append_scaled_point_(const int& capacity, const float& scale, const short& kind,
                          const float& px, const float& py, int& count, short* kinds,
                          float* x, float* y, int& status);
// Appends m points behind position n and rebuilds the contour-header area with fkhqk_;
// status 1 when capacity < n + m, else fkhqk_'s status.
void append_contour_(int& n, short* kinds, float* x, float* y, const int& capacity,
                     const int& m, const short* new_kinds, const float* new_x,
                     const float* new_y, std::int16_t* area, const int& area_capacity,
                     int& status);
// Reverses positions i .. j, keeping the kinds at positions i and j where they were.
void reverse_point_range_(const int& i, const int& j, short* kinds, float* x, float* y);
// Rotates first .. last left so that position new_first comes to first (nothing unless
// first < new_first <= last).
void rotate_kinds_range_(const int& first, const int& last, const int& new_first,
                         short* kinds);
void rotate_words_range_(const int& first, const int& last, const int& new_first,
                         float* words);
// The first point of a closed contour first .. last where travel reverses in x or y;
// 0 when the start is an extremum already, a kind is negative or travel never reverses.
int first_travel_reversal_(const int& first, const int& last, const short* kinds,
                           const float* x, const float* y);
// Makes point start the first of the closed contour first .. last (kind 12); the closing
// point repeats it with its own kind.
void rotate_contour_start_(const int& first, const int& last, const int& start, short* kinds,
                           float* x, float* y);
// Moves a closed contour's start point to a corner, a tangent pair or the first
// reversal of travel after an extremum-free start.
void move_start_point_(const int& first, const int& last, short* kinds, float* x, float* y);
// Removes straight-line points of the contour first .. last within n points; n and
// last shrink by the points removed.
void remove_collinear_in_contour_(int& n, const int& first, int& last, short* kinds,
                                  float* x, float* y);
// Lists the positions of the start points; status 1 when the list is full, 2 when
// there is none (or n <= 0).
void list_start_points_(const short* kinds, const int& n, const int& capacity, int& count,
                        int* list, int& status);
// Start positions, point counts and length of a contour-header area from the kinds
// alone; the sense, level and colour words are left as they are.
void build_contour_headers_(const short* kinds, const int& n, std::int16_t* area);
// Takes item k of an ordering: appends it to the order list, marks its counter and
// clears row k of the m x m matrix.
void drop_contour_row_(int& counter, int* order, int& count, const int& k, const int& m,
                       std::int16_t* matrix);
// Tangent data of every run of curve points of a point list.
void process_curve_runs_(const int& n, short* kinds, float* x, float* y, float* tangent_x,
                         float* tangent_y, float* coefficients, float* chord_x,
                         float* chord_y, float* chord_length);
// Nearest point of first .. last to (px, py): squared distances, the earlier point on
// a tie; distance 100000 and index 0 for an empty range.
void nearest_point_in_range_(const int& first, const int& last, const float* x,
                             const float* y, const float& px, const float& py,
                             float& distance, int& index);

// --- measures ---------------------------------------------------------------------

// Unsigned polygon area of first .. last (no closing segment); open = 1 when the last
// point differs from the first.
void contour_area_(const float* x, const float* y, const int& first, const int& last,
                   float& area, int& open);
// Signed distance of P from the line A -> B (positive on the left), the unit vector of
// A -> B, and outside = 1 when P's foot lies outside the segment.
void point_line_distance_(const float& px, const float& py, const float& ax,
                          const float& ay, const float& bx, const float& by,
                          float& distance, float& ux, float& uy, int& outside);
// Angle at P1 between the directions to P0 and to P2, radians (pi: straight on).
void angle_at_point_(const float& x0, const float& y0, const float& x1, const float& y1,
                     const float& x2, const float& y2, float& angle);

// --- cubic Bezier sections: points i .. i + 3 of x and y ----------------------------

void bezier_point_(const float* x, const float* y, const int& i, const float& t, float& px,
                   float& py);
void bezier_tangent_angle_(const float* x, const float* y, const int& i, const float& t,
                           float& angle);
// The tangent vector whose direction bezier_tangent_angle_ gives (at t = 0 and 1 the
// chord to the first control point that does not lie on the anchor). Inline: the searches
// along a section ask for it at every step.
[[gnu::always_inline]] inline void bezier_tangent_vector_(const float* x, const float* y, const int& i,
                                                          const float& t, double& dx, double& dy) {
  const float* X = x + i - 1;
  const float* Y = y + i - 1;
  if (t == 0) {
    if (X[1] == X[0] && Y[1] == Y[0]) {
      dx = X[2] - X[0];
      dy = Y[2] - Y[0];
    } else {
      dx = X[1] - X[0];
      dy = Y[1] - Y[0];
    }
  } else if (t == 1) {
    if (X[3] == X[2] && Y[3] == Y[2]) {
      dx = X[3] - X[1];
      dy = Y[3] - Y[1];
    } else {
      dx = X[3] - X[2];
      dy = Y[3] - Y[2];
    }
  } else {
    const double tt = t, u = 1 - tt;
    const double c0 = -3 * u * u, c1 = 3 * (1 - 4 * tt + 3 * tt * tt),
                 c2 = 3 * (2 * tt - 3 * tt * tt), c3 = 3 * tt * tt;
    dx = c0 * X[0] + c1 * X[1] + c2 * X[2] + c3 * X[3];
    dy = c0 * Y[0] + c1 * Y[1] + c2 * Y[2] + c3 * Y[3];
  }
}
// Length by 100 chords.
void bezier_length_(const float* x, const float* y, const int& i, float& length);
// de Casteljau at t: the five inner points A, D, F, E, C of the two halves
// P0 A D F and F E C P3.
void bezier_split_(const float* x4, const float* y4, const float& t, float* x5, float* y5);
// First inflection of the section with 0.1 <= t <= 0.9 (found 1), else found 0, t 0.
void bezier_inflection_(const float* x, const float* y, const int& i, int& found, float& t);
// Repairs degenerate control points of one section in place (i is not read).
void merge_coincident_controls_(const int& i, float& x0, float& y0, float& x1, float& y1,
                                float& x2, float& y2, float& x3, float& y3);

// --- coverage table of the grey bitmap ----------------------------------------------

// Address of the caller's table of 65536 entries; entry w holds, in memory order, the
// number of set bits among bits 4-7, 0-3, 12-15 and 8-11 of w.
extern std::uint32_t* adrtab;
// Fills the table; status 1 (and a message on the standard output) when there is none.
void inifg_(int& status);
// Frees a table obtained with malloc and clears adrtab.
void freefg_();
// A table of the caller's own, filled and made the current one for its lifetime (the
// table before it restored at the end): one drawing pass of grey images.
struct ScopedCoverageTable {
  ScopedCoverageTable() : saved(adrtab) {
    adrtab = table.data();
    int status = 0;
    inifg_(status);
  }
  ~ScopedCoverageTable() { adrtab = saved; }
  ScopedCoverageTable(const ScopedCoverageTable&) = delete;
  ScopedCoverageTable& operator=(const ScopedCoverageTable&) = delete;
  std::vector<std::uint32_t> table = std::vector<std::uint32_t>(65536);
  std::uint32_t* saved;
};
