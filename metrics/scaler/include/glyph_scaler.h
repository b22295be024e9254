// The glyph scaler of the font metrics run library: a glyph of an open font source,
// scaled to a pixel size (with an optional rotation and skew), placed in a raster and
// scan-converted into run lists, with its pixel and font-unit metrics. Everything lives in
// one work buffer of the caller; a call that does not fit reports the size it needs.
#pragma once
#include <cstddef>
#include <cstdint>

#include "glyph_outline.h"

struct FontSource;

// What the caller asks for; the out words are filled by render_glyph.
struct GlyphRequest {
  std::int16_t x_size = 0, y_size = 0;  // pixels per em; both 0: the matrix is used
  std::int16_t rotation_sin = 0, rotation_cos = 16384;  // 2.14
  std::int16_t skew = 0;                                // 2.14, x shift per unit of y
  std::uint16_t flags = 0;
  std::int16_t dropout = 0;
  std::int16_t hint_param_x = 0, hint_param_y = 0;
  std::int16_t unused = 0;
  const std::int32_t* matrix = nullptr;  // a, b, c, d, tx, ty (16.16)
  std::int16_t out_points = 0, out_contours = 0;
  std::uint16_t out_one_x = 0, out_one_y = 0;
  std::int16_t* out_contour_ends = nullptr;
  std::int16_t* out_point_flags = nullptr;
  std::int16_t* out_x = nullptr;
  std::int16_t* out_y = nullptr;
  std::int32_t scratch[5] = {0, 0, 0, 0, 0};
  std::int16_t mode_x = 1, mode_y = 1;
};

enum RequestFlags : std::uint16_t {
  kFitX = 1,
  kFitY = 2,
  kMetricsOnly = 4,
  kSkipEdgeWalk = 8,
  kPlacementCoordinates = 16,
  kTakeModes = 32,
  kNoCentre = 128,
  kReturnFlattened = 256,
};

// One axis of the scaled outline.
struct AxisScale {
  std::int32_t scale = 0;           // pixels per font unit, 17.15
  std::int32_t half_scale = 0;
  std::int32_t subpixel_scale = 0;  // sub-pixels per font unit, 17.15
  std::int16_t centre = 0;
  std::int16_t scaled_centre = 0;
  std::uint16_t shift = 3, one = 8, half = 4, mask = 0xFFF8;
  std::int16_t mode = 1;
  std::int16_t snap_threshold = 0;
  std::int16_t* snapped_widths = nullptr;
  std::uint16_t scale_bits = 15;
  std::int32_t unit_16384 = 16384;
};

struct PrecisionBlock {
  AxisScale x, y;
  std::int16_t reference[2] = {0, 0};
  std::int32_t length[4] = {0, 0, 0, 0};  // font units of 8, 32, 128 and 512 sub-pixels
  int general = 0;
  std::int32_t m[6] = {0, 0, 0, 0, 0, 0};  // the matrix in sub-pixels per font unit
};

// The state of one render: the request as copied, the matrix and its residual.
struct ScaleState {
  std::int16_t x_size = 0, y_size = 0, rotation_sin = 0, rotation_cos = 16384, skew = 0;
  std::uint16_t flags = 0;
  std::int16_t dropout = 0, hint_param_x = 0, hint_param_y = 0;
  std::int16_t mode_x = 1, mode_y = 1;
  int skewed = 0;
  std::int32_t matrix[6] = {0, 0, 0, 0, 0, 0};
  std::int32_t residual[6] = {65536, 0, 0, 65536, 0, 0};
  // Placement: offsets in sub-pixels, raster extents, the boxes around the residual matrix.
  std::int32_t x_offset = 0, y_offset = 0;
  std::int32_t raster_width = 0, raster_height = 0;
  std::int16_t box_before[4] = {0, 0, 0, 0}, box_after[4] = {0, 0, 0, 0};  // xmin, xmax, ymin, ymax
};

// Matrix, decomposition, precision and placement.
void build_matrix(ScaleState* s);
void apply_font_matrix(ScaleState* s, const FontSource* source, std::int32_t out[6]);
void decompose_matrix(ScaleState* s, PrecisionBlock* p);
int setup_precision(ScaleState* s, int base, const FontSource* source, const std::int32_t matrix[6], PrecisionBlock* p);
void prepare_stem_snap(FontSource* source, PrecisionBlock* p, int x_size, int y_size);
void transform_general(GlyphOutline* o, const PrecisionBlock* p, ScaleState* s);
void place_outline(GlyphOutline* o, const PrecisionBlock* p, ScaleState* s);
void place_flattened(GlyphOutline* o, const PrecisionBlock* p, ScaleState* s);
std::int32_t round_to_pixel(std::int32_t v, const AxisScale& a);
std::int32_t round_half_down_to_pixel(std::int32_t v, const AxisScale& a);
void add_to_all(std::int16_t* values, int count, int constant);
void reflect_all(std::int16_t* values, int count, int constant);

// The hint step: scales the outline to sub-pixels, fitting the axes asked for.
int hint_step(GlyphOutline* o, PrecisionBlock* p, int param_x, int param_y, int fit_x, int fit_y, int no_centre);
void reverse_contours(GlyphOutline* o, int with_kinds, int wide);

// A value in font units times the axis scale, rounded half away from zero.
std::int32_t scale_offset(std::int32_t value, const AxisScale& a);

// Flattening.
int curve_depth(std::int32_t fx, std::int32_t fy);
std::int32_t hypot_int(std::int32_t x, std::int32_t y);
int flatten_cubic_segment(const std::int32_t px[4], const std::int32_t py[4], std::int32_t* x, std::int32_t* y);

// The glyph image: header words, then the row table.
struct GlyphImage {
  std::int16_t advance = 0, lsb = 0, width = 0, rsb = 0;
  std::int16_t first_column = 1, last_column = 1, top_row = 1, bottom_row = 1;
  std::int16_t fu[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // advance, lsb, width, rsb, xmin, xmax, ymin, ymax
  std::int16_t units_per_em[2] = {0, 0};
  std::int16_t* runs = nullptr;         // run data: per row pairs, 32000; 32323 at the end
  std::int32_t* row_offsets = nullptr;  // per row the offset of its runs, then the end, then 0
  std::int16_t* row_counts = nullptr;
  std::int32_t value_count = 0, row_count = 0;
  std::int32_t advance_end[2] = {0, 0}, bearing[2] = {0, 0}, box[2] = {0, 0}, rest[2] = {0, 0};
};

// The image cache block: a header, instances with their entry tables, stored images.
struct GlyphImageCache {
  std::uint32_t total = 0;
  std::uint32_t used = 0;
  unsigned char* first = nullptr;
  unsigned char* current = nullptr;
  std::uint16_t found = 0;
};
void cache_reset(GlyphImageCache* cache, std::uint32_t total);
int cache_select(GlyphImageCache* cache, const FontSource* source, const GlyphRequest* request);
int cache_lookup(GlyphImageCache* cache, unsigned char* destination, int glyph);
int cache_store(GlyphImageCache* cache, const unsigned char* image, std::uint32_t size, int glyph);
int cache_add_instance(GlyphImageCache* cache, const unsigned char* key, int key_length, const GlyphRequest* request,
                       std::uint32_t capacity);
// How many times glyphs were loaded (for tests of the cache).
extern long glyph_loads;

// Renders a glyph. Returns 0 or a status (1234, 5000, 5003, 5013, 5210, 4, ...); the
// image address is null after a failure, needed the size to retry with.
int render_glyph(FontSource* source, int glyph, GlyphRequest* request, unsigned char* buffer, std::size_t size,
                 std::uint32_t* needed, GlyphImageCache* cache, std::int32_t cache_size, GlyphImage** image);
int load_glyph_outline(FontSource* source, int glyph, GlyphOutline* o, const ScaleState* s, std::size_t size,
                       std::size_t* header_end, std::size_t* total);
