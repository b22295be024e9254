// Grey bitmaps of QK outlines and the scan converter behind them.
//
// The scan converter samples the outline on vertical lines of a fine grid (cells of
// units / (4 W) font units, W pixels per em) and keeps, for every sampling line
// ("column"), the sorted rows at which the outline crosses it; curve segments are
// scanned as pairs of circular arcs built from the tangent data. The inside is read
// off the lists by the even-odd rule. OutlineToGreyBitmap turns the cells into 4 x 4
// cells a pixel and 16 grey levels.
//
// Numerical style: every argument by reference, arrays passed by the address of their
// first element and counted from 1, working values in static storage (one thread at a
// time). Kinds: 12 start, 13 corner, 14 curve, 15 tangent.
//
// Crossing store (owned by the caller):
//   list area    16-bit entries; each column's rows ascending, ended by 32000
//   column index 32-bit: [1] used length of the area, [2] number of columns,
//                [c + 2] start of column c's list
//   parity       16-bit, one a column: 1 + the crossings in its list
#pragma once
#include <cstddef>
#include <cstdint>

// Scan conversion. Mode 21 is the only mode. result (8 ints): left offset, width in
// columns, right offset, advance, 1, width, lowest row, highest row. Status 0, or 1
// when there are 15000 columns or more (or more than the given capacities hold), a
// column is left with an odd number of crossings, or a row is too high to store.
// given true tells it that the six tangent-data arrays hold what process_curve_runs_
// gives for these kinds and the unshifted x and y: the tangent data of the shifted copy
// are then worked out again only for the curve runs whose points the shift does not move
// all by one and the same amount (a run's tangent data depend on the differences of its
// points alone, so the others keep theirs to the bit). x_range, when given, holds what
// weite_ gives for x (smallest and largest), so that the scan need not look for them.
void scan_convert_outline_(const int& mode, const int& columns_per_em, const int& columns_per_em2,
                           const float& units, const float* header, const std::int16_t* area,
                           const short* kinds, const float* x, const float* y, float* shifted_x,
                           float* shifted_y, float* tangent_x, float* tangent_y, float* coefficients,
                           float* chord_x, float* chord_y, float* chord_length, std::int16_t* list,
                           const int& list_capacity, std::int32_t* column_index,
                           const int& column_capacity, std::int16_t* parity, int* result, int& status,
                           bool given = false, const float* x_range = nullptr);

// Smallest and largest x and y of the outline, curve bulges included.
void exact_extent_(const int& n, const short* kinds, const float* x, const float* y,
                   const float* tangent_x, const float* tangent_y, const float* coefficients,
                   const float* chord_x, const float* chord_y, const float* chord_length,
                   float& xmin, float& xmax, float& ymin, float& ymax);

// Walks the contours of the area and scans every segment; status 1 when a contour
// leaves a column with an odd number of crossings.
void scan_contours_(const std::int16_t* area, const short* kinds, const float* x, const float* y,
                    int& status);
// Straight segment from the pen to point k; the pen moves there.
void scan_line_segment_(const int& k);
// The curve segments of points first .. last (biarcs, or straight where they are flat).
void scan_curve_run_(const int& first, const int& last);
// One circular arc from (x1, y1) to (x2, y2) about (cx, cy) with radius r.
void scan_arc_(const float& x1, const float& y1, const float& x2, const float& y2, const float& cx,
               const float& cy, const float& r);
// Adds a crossing of column c at row r; two crossings at one row cancel.
void add_crossing_(const int& c, const int& r);
// Rewrites the live lists to the start of the area; status 1 when a row is too high.
void compact_crossings_(int& status);
// First and last column with crossings, lowest and highest row.
void crossing_extents_(int& first, int& last, int& low, int& high);
// 1 when cell (c, r) lies inside, else 0.
int cell_inside_(const int& c, const int& r);

// --- the grey bitmap ----------------------------------------------------------------

// Renders the outline into grey levels 0 (white) .. 15 (black), see the header comment;
// returns 0. width: in pixels per em, out the bitmap width (a multiple of 4); 0 x 0
// when there is no bitmap. The three palette channels get 255 - 17 k.
int OutlineToGreyBitmap(float* header, std::int16_t* area, int& n, short* kinds, float* x, float* y,
                        void* reserved, int& width, int& height, std::uint8_t* pixels, float* pc,
                        float* ps, float* pg, float* pc0, float* ps0, float* pds,
                        std::uint8_t* cell_bits, std::int16_t* crossings, std::int16_t* parity,
                        std::int32_t* column_index, float* shifted_x, float* shifted_y,
                        std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                        int& baseline_offset, void* reserved2);

// The same with the sizes of the caller's buffers (bytes for pixels and cell bits,
// entries for the crossing list, parity counters and column index, points for the
// point arrays): a bitmap that would not fit, or a point count beyond the point
// arrays, is refused (width and height 0, returns 1).
int OutlineToGreyBitmapSized(float* header, std::int16_t* area, int& n, short* kinds, float* x,
                             float* y, int& width, int& height, std::uint8_t* pixels,
                             std::size_t pixel_bytes, float* pc, float* ps, float* pg, float* pc0,
                             float* ps0, float* pds, std::uint8_t* cell_bits, std::size_t cell_bytes,
                             std::int16_t* crossings, int crossing_capacity, std::int16_t* parity,
                             std::int32_t* column_index, int column_capacity, float* shifted_x,
                             float* shifted_y, std::uint8_t* red, std::uint8_t* green,
                             std::uint8_t* blue, int& baseline_offset);

// Merges successive points closer than the tolerance.
void remove_close_points_(int& n, short* kinds, float* x, float* y, const float& tolerance);
// Turns curve points next to segments that are no proper arcs into corner and tangent
// points.
void mark_flat_curve_points_(const int& n, short* kinds, const float* x, const float* y,
                             const float* pc, const float* ps, const float* pg, const float* pc0,
                             const float* ps0, const float* pds);
// Sets the bit of every inside cell (rows row_offset + 1 .. row_offset + rows of the
// scan, columns column_offset + 1 ..); status 1 when the bits would not fit capacity.
void fill_subsample_bits_(const std::int16_t* crossings, const std::int32_t* column_index,
                          const int& columns, const int& rows, const int& column_offset,
                          const int& row_offset, std::uint8_t* bits, const std::size_t& capacity,
                          std::size_t& byte_count);
// Adds up the four cell rows of every pixel row through adrtab (counts 0 .. 16).
void sum_pixel_coverage(const std::uint8_t* bits, const int& columns, const int& rows,
                        std::uint8_t* pixels);
