// The scaler's matrix, its decomposition into two pixel sizes, the per-axis precision,
// stem snapping of Type 1 fonts, placement in the raster, and the hint step's scaling.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "font_source.h"
#include "glyph_scaler.h"
#include "outline_geometry.h"
#include "parse_helpers.h"
#include "type1_font.h"

namespace {
// Rounded half away from zero, held to the 32-bit range (a font matrix out of all measure
// gives the largest values instead of an undefined conversion).
std::int32_t round_away(double v) {
  // The negative side mirrors the positive one, so 2.5 gives 3 and -2.5 gives -3; a plain floor(v
  // + 0.5) would give -2.
  const double r = v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5);
  // Only a NaN differs from itself. It has to leave here, because clamp would hand it on to the
  // integer conversion.
  if (!(r == r)) return 0;
  return static_cast<std::int32_t>(std::clamp(r, -2147483647.0, 2147483647.0));
}

// a / b rounded half away from zero (b > 0).
std::int64_t div_round(std::int64_t a, std::int64_t b) { return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b); }

// Sets the sub-pixel grid of one axis. A shift of 3 gives one = 8, half = 4 and, cut to 16 bits,
// mask = 0xFFF8.
void fill_shift(AxisScale& a, int shift) {
  a.shift = static_cast<std::uint16_t>(shift);
  a.one = static_cast<std::uint16_t>(1 << shift);
  a.half = static_cast<std::uint16_t>(a.one >> 1);
  a.mask = static_cast<std::uint16_t>(0xFFFF << shift);
}

// Needs upem above zero and a.shift already set, since subpixel_scale is built from it: fill_shift
// comes first. The scale is pixels per font unit with 15 fraction bits. For 12 px, 1000 units and
// shift 3, scale = 393716 / 1000 = 393 and half_scale = 196.
void fill_scale(AxisScale& a, int size, int upem) {
  a.scale = static_cast<std::int32_t>((static_cast<std::int64_t>(size) * 32768 + upem / 2) / upem);
  a.half_scale = a.scale / 2;
  std::int64_t sub = (upem / 2 + ((static_cast<std::int64_t>(size) << a.shift) << 15)) / upem;
  if (sub > upem) ++sub;
  a.subpixel_scale = static_cast<std::int32_t>(sub);
  a.scale_bits = 15;
  a.unit_16384 = 16384;
}
}  // namespace

// Ties go towards positive infinity on both sides of zero, hence the extra -1 in the negative
// branch. With eight sub-pixels a pixel, 12 gives 16 and -12 gives -8.
std::int32_t round_to_pixel(std::int32_t v, const AxisScale& a) {
  const std::int32_t mask = ~((1 << a.shift) - 1);
  return v >= 0 ? (v + a.half) & mask : -((a.half - v - 1) & mask);
}
// The counterpart of round_to_pixel with ties going towards negative infinity: 12 gives 8 and -12
// gives -16. It equals round_to_pixel of the negated value, negated again.
std::int32_t round_half_down_to_pixel(std::int32_t v, const AxisScale& a) {
  const std::int32_t mask = ~((1 << a.shift) - 1);
  return v >= 0 ? (v + a.half - 1) & mask : -((a.half - v) & mask);
}
// Sums are narrowed to 16 bits, so the caller has to pick an offset that keeps each coordinate in
// that range.
void add_to_all(std::int16_t* v, int n, int c) {
  for (int i = 0; i < n; ++i) v[i] = static_cast<std::int16_t>(v[i] + c);
}
// Flips the axis and moves it in one step. Doing it twice with the same d restores the values,
// which is how render_glyph turns raster rows back into upward coordinates with y_offset.
void reflect_all(std::int16_t* v, int n, int d) {
  for (int i = 0; i < n; ++i) v[i] = static_cast<std::int16_t>(d - v[i]);
}

// Font units to whole pixels, ties away from zero; the caller shifts the result into sub-pixels.
// With scale 393, 500 units give (196500 + 16384) >> 15 = 6.
std::int32_t scale_offset(std::int32_t value, const AxisScale& a) {
  const std::int64_t p = static_cast<std::int64_t>(value) * a.scale;
  return static_cast<std::int32_t>(p >= 0 ? (p + 16384) >> 15 : -((16384 - p) >> 15));
}

// Entries are pixels per em with 16 fraction bits. Sine, cosine and skew count 16384 as one, so a
// factor of 4 brings their products to 16 bits: 12 px at cosine 16384 gives 12 * 16384 * 4 = 12 <<
// 16.
void build_matrix(ScaleState* s) {
  std::int32_t* m = s->matrix;
  for (int i = 0; i < 6; ++i) m[i] = 0;
  const bool rotated = !(s->rotation_sin == 0 && s->rotation_cos == 16384);
  const std::int64_t xs = s->x_size, ys = s->y_size;
  if (rotated) {
    m[0] = static_cast<std::int32_t>(xs * s->rotation_cos * 4);
    m[1] = static_cast<std::int32_t>(ys * s->rotation_sin * 4);
    m[2] = static_cast<std::int32_t>(-(s->rotation_sin * 4 * xs));
    m[3] = static_cast<std::int32_t>(ys * s->rotation_cos * 4);
  } else {
    m[0] = static_cast<std::int32_t>(xs << 16);
    m[3] = static_cast<std::int32_t>(ys << 16);
  }
  if (s->skew) {
    if (rotated) {
      m[2] += round_away(static_cast<double>(m[0]) * s->skew / 16384.0);
      m[3] += round_away(static_cast<double>(m[1]) * s->skew / 16384.0);
    } else {
      // Without rotation m[1] is zero, so skew touches m[2] alone. A skew of 4096 at 12 px gives
      // 196608, a lean of three pixels over one em.
      m[2] = static_cast<std::int32_t>(xs * s->skew * 4);
    }
  }
  // From here the matrix alone describes the request. decompose_matrix writes the sizes back when
  // it can split the matrix; otherwise they stay zero and render_glyph bypasses the cache.
  s->x_size = s->y_size = 0;
}

// Fills out in every case, but changes the state only for a Type 1 font with a nonstandard matrix.
// The units per em cancel the font matrix's own scale: an f[0] of 0.001 with 1000 units leaves
// m[0] as it was.
void apply_font_matrix(ScaleState* s, const FontSource* src, std::int32_t out[6]) {
  const std::int32_t* m = s->matrix;
  for (int i = 0; i < 6; ++i) out[i] = m[i];
  if (!src || !src->type1 || !src->type1->nonstandard_matrix) return;
  const double* f = src->type1->FontMatrix;
  const double ux = src->metric[4] ? src->metric[4] : 1000, uy = src->metric[5] ? src->metric[5] : 1000;
  const double a = m[0], b = m[1], c = m[2], d = m[3];
  out[0] = round_away((c * f[1] + a * f[0]) * ux);
  out[1] = round_away((d * f[1] + b * f[0]) * ux);
  out[2] = round_away((c * f[3] + a * f[2]) * uy);
  out[3] = round_away((b * f[2] + d * f[3]) * uy);
  out[4] = round_away(c * f[5] + a * f[4] + m[4]);
  out[5] = round_away(d * f[5] + b * f[4] + m[5]);
  for (int i = 0; i < 6; ++i) s->matrix[i] = out[i];
  s->x_size = s->y_size = 0;
}

// Splits the matrix into a pixel size for each axis and a residual with unit entries, so that
// hinting can work on an upright outline and place_outline can apply mirroring, quarter turns and
// skew afterwards. This works with one or two zeros among the first four entries; anything else is
// marked general and goes through transform_general.
void decompose_matrix(ScaleState* s, PrecisionBlock* p) {
  const std::int32_t* m = s->matrix;
  int zeros = 0, last = -1;
  for (int i = 0; i < 4; ++i)
    if (m[i] == 0) ++zeros, last = i;
  p->general = 0;
  if (zeros == 0 || zeros >= 3) {
    p->general = 1;
    return;
  }
  s->skewed = zeros == 1;
  std::int32_t* r = s->residual;
  for (int i = 0; i < 6; ++i) r[i] = 0;
  int xi, yi;
  // The last zero tells the upright case (main entries 0 and 3) from the quarter turn (1 and 2).
  if (last == 1 || last == 2) xi = 0, yi = 3;
  else xi = 1, yi = 2;
  auto size_of = [](std::int32_t e) { return static_cast<std::int32_t>((std::llabs(e) + 32768) >> 16); };
  const std::int32_t xs = size_of(m[xi]), ys = size_of(m[yi]);
  // Also catches two zeros in one row or column, where a main entry is itself zero, and sizes that
  // round to no pixel at all.
  if (xs == 0 || ys == 0) {
    p->general = 1;
    return;
  }
  // The sizes carry the magnitude in whole pixels, so only the sign is left for the residual; 12.4
  // px is rendered as 12.
  r[xi] = m[xi] < 0 ? -65536 : 65536;
  r[yi] = m[yi] < 0 ? -65536 : 65536;
  if (zeros == 1) {
    int fourth = -1;
    for (int i = 0; i < 4; ++i)
      if (i != xi && i != yi && i != last) fourth = i;
    // The remaining entry is divided by the size of the coordinate it multiplies. With 12 px and
    // m[2] = 196608, the residual is 16384, a quarter pixel sideways for each pixel of height.
    const std::int32_t divisor = (last == 0 || last == 1) ? ys : xs;
    if (fourth >= 0) r[fourth] = static_cast<std::int32_t>(div_round(m[fourth], divisor));
  }
  s->x_size = static_cast<std::int16_t>(std::min<std::int32_t>(xs, 32767));
  s->y_size = static_cast<std::int16_t>(std::min<std::int32_t>(ys, 32767));
  s->rotation_sin = 0;
  s->rotation_cos = 16384;
  s->skew = 0;
  r[4] = m[4];
  r[5] = m[5];
}

// Expects decompose_matrix to have set p->general and the sizes. A missing source counts as zero
// units per em and fails at the first test, before src is read again. Nonzero means failure, which
// render_glyph reports as 5003.
int setup_precision(ScaleState* s, int base, const FontSource* src, const std::int32_t m[6], PrecisionBlock* p) {
  const int upem = src ? src->metric[0] : 0;
  if (upem < 1 || s->x_size < 0 || s->y_size < 0) return 1;
  std::int64_t governing = std::max(s->x_size, s->y_size);
  // A general matrix has no pair of sizes to go by, so the measure comes from its entries.
  if (p->general)
    governing = (std::max(std::llabs(static_cast<std::int64_t>(m[1]) + m[3]), std::llabs(static_cast<std::int64_t>(m[2]) + m[0])) +
                 32768) >> 16;
  // Finer sub-pixels are for small sizes, because coordinates have 16 bits: 255 px in eighths is
  // 2040 an em, 4095 px in quarters is 16380.
  auto shift_for = [](std::int64_t size) { return size < 256 ? 3 : size < 4096 ? 2 : 1; };
  const int shift = shift_for(governing);
  // Each axis keeps the sub-pixels its own size allows when the axes stay apart (no skew,
  // no quarter turn): one shift from the larger size would leave the smaller axis of a
  // stretched request (1000 by 100 px) with quarter pixels, and its long shallow edges
  // would cross rows columns away from where they should. Where the residual matrix mixes
  // the axes, both need the same sub-pixel.
  const std::int32_t* r = s->residual;
  const bool apart = !p->general && !s->skewed && r[1] == 0 && r[2] == 0;
  fill_shift(p->x, apart ? shift_for(s->x_size) : shift);
  fill_shift(p->y, apart ? shift_for(s->y_size) : shift);
  const std::int64_t ux = src->metric[4] ? src->metric[4] : upem, uy = src->metric[5] ? src->metric[5] : upem;
  // Pixels per em become sub-pixels per font unit, still with 16 fraction bits. The entries that
  // feed x take the x shift, those that feed y the y shift. The translations below are in pixels
  // already and are not divided.
  p->m[0] = static_cast<std::int32_t>(div_round(m[0], ux) << p->x.shift);
  p->m[1] = static_cast<std::int32_t>(div_round(m[1], ux) << p->y.shift);
  p->m[2] = static_cast<std::int32_t>(div_round(m[2], uy) << p->x.shift);
  p->m[3] = static_cast<std::int32_t>(div_round(m[3], uy) << p->y.shift);
  p->m[4] = static_cast<std::int32_t>(static_cast<std::int64_t>(m[4]) << p->x.shift);
  p->m[5] = static_cast<std::int32_t>(static_cast<std::int64_t>(m[5]) << p->y.shift);
  if (p->general) return 0;
  p->x.mode = p->y.mode = 1;
  fill_scale(p->x, s->x_size, upem);
  const int y_shift = p->y.shift;
  // The copy overwrites the shift of y, so it is saved before and put back after. With equal sizes
  // both axes have the same shift and the copied scale holds; otherwise y is scaled anew, after
  // its shift is in place.
  p->y = p->x;
  fill_shift(p->y, y_shift);
  if (s->y_size != s->x_size) fill_scale(p->y, s->y_size, upem);
  if (s->flags & kTakeModes) p->x.mode = s->mode_x, p->y.mode = s->mode_y;
  p->reference[0] = static_cast<std::int16_t>(src->metric[1] / 2);
  p->reference[1] = static_cast<std::int16_t>(src->metric[2] / 2);
  for (int k = 0; k < 4; ++k) {
    const std::int64_t div = static_cast<std::int64_t>(p->x.scale) << p->x.shift;
    // Lengths in font units, each four times the one before, and zero when the scale is zero. With
    // base 128, scale 393 and shift 3, the first is (262144 + 1572) / 3144 = 83 units, about one
    // pixel at 12 px.
    p->length[k] = div ? static_cast<std::int32_t>(((static_cast<std::int64_t>(base) << (11 + 2 * k)) + div / 2) / div) : 0;
  }
  // The snapping results are kept in the Type 1 font itself, so a source passed as const still has
  // its font data changed here.
  if (src->kind == kSourceType1) prepare_stem_snap(const_cast<FontSource*>(src), p, s->x_size, s->y_size);
  return 0;
}

// Builds, for each axis, the stem widths to snap to at this pixel size and keeps them in the font
// for later calls. The x axis has to come first, since the y widths may take over its results.
void prepare_stem_snap(FontSource* src, PrecisionBlock* p, int x_size, int y_size) {
  if (!src || !src->type1) return;
  Type1Font& f = *src->type1;
  p->x.snap_threshold = p->y.snap_threshold = 0;
  for (int axis = 0; axis < 2; ++axis) {
    AxisScale& a = axis == 0 ? p->x : p->y;
    const int size = axis == 0 ? x_size : y_size;
    std::int32_t* list = axis == 0 ? f.StemSnapV : f.StemSnapH;
    const int count = std::min(axis == 0 ? f.stem_snap_v_count : f.stem_snap_h_count, 12);
    const int standard = axis == 0 ? f.StdVW : f.StdHW;
    std::int16_t* dest = axis == 0 ? f.snapped_v : f.snapped_h;
    std::int32_t& classes = axis == 0 ? f.class_count_v : f.class_count_h;
    std::int32_t* lo = axis == 0 ? f.class_lo_v : f.class_lo_h;
    std::int32_t* hi = axis == 0 ? f.class_hi_v : f.class_hi_h;
    std::int32_t& cached_size = axis == 0 ? f.snap_size_v : f.snap_size_h;
    std::int32_t& cached_threshold = axis == 0 ? f.snap_threshold_v : f.snap_threshold_h;
    if (size > 0 && cached_size == size) {
      a.snap_threshold = static_cast<std::int16_t>(cached_threshold);
      // A stored threshold of zero means this size was found to need no snapping, so no width list
      // is handed out.
      a.snapped_widths = cached_threshold > 0 ? dest : nullptr;
      continue;
    }
    // Stored before the early exit below, so a size without snapping is remembered too.
    cached_size = size;
    cached_threshold = 0;
    classes = 0;
    if (size >= 512 || (standard < 1 && count == 0)) {
      if (size < 512 && f.stem_snap_arrays == 0) f.stem_snap_arrays = -1;
      continue;
    }
    // Half a pixel in font units: scale 393 gives (196 + 16384) / 393 = 42.
    const std::int32_t threshold = a.scale ? (a.half_scale + 16384) / a.scale : 0;
    cached_threshold = threshold;
    a.snap_threshold = static_cast<std::int16_t>(threshold);
    // One class a listed width (ascending), taking the distances less than the threshold
    // away from it; an empty list with a standard width has that width alone.
    std::int32_t w[12];
    int n = 0;
    for (int i = 0; i < count; ++i) w[n++] = list[i];
    if (n == 0 && standard >= 1) w[n++] = standard;
    std::sort(w, w + n);
    // The ranges are taken from the listed widths before any snapping. Entry i of the ranges
    // belongs to entry i of the snapped list, so the steps below make widths equal but do not
    // remove them.
    for (int i = 0; i < n; ++i) lo[i] = w[i] - threshold, hi[i] = w[i] + threshold;
    classes = n;
    // Widths near the standard width become it (a standard width below 1 takes nothing);
    // the order stays ascending.
    const std::int32_t stdw = standard < 1 ? -16384 : standard;
    for (int i = 0; i < n; ++i)
      if (std::abs(w[i] - stdw) <= threshold) w[i] = stdw;
    // Neighbours closer than the threshold merge into the lower one, the closest pair
    // first; a pair that once held the running minimum of a pass is not looked at again.
    bool marked[12] = {};
    // With threshold 42 and widths 100, 130, 150, the first pass marks both pairs and picks the
    // gap of 20, giving 100, 130, 130. The second pass finds no unmarked pair and stops, so 100
    // and 130 stay apart. Each pass marks a pair or ends the loop.
    while (true) {
      int best = -1;
      std::int32_t gap = 16384;
      for (int i = 0; i + 1 < n; ++i)
        if (!marked[i] && w[i + 1] - w[i] < gap) gap = w[i + 1] - w[i], best = i, marked[i] = true;
      if (best < 0 || gap >= threshold) break;
      w[best + 1] = w[best];
    }
    // With equal sizes, y widths close to an x width take its value.
    if (axis == 1 && x_size == y_size && p->x.snap_threshold > 0) {
      const std::int32_t t = p->x.snap_threshold;
      for (int j = 0; j < f.class_count_v; ++j) {
        const std::int32_t xw = f.snapped_v[j];
        // The x widths ascend, so the first one beyond seven thresholds ends the search.
        if (xw > 7 * t) break;
        for (int i = 0; i < n; ++i)
          if (w[i] <= 7 * t && std::abs(w[i] - xw) < t) w[i] = xw;
      }
    }
    for (int i = 0; i < n; ++i) dest[i] = static_cast<std::int16_t>(w[i]);
    a.snapped_widths = dest;
  }
}

// Used in place of hinting and place_outline: takes the outline from font units to raster
// sub-pixels in one step. y is negated because raster rows run downwards. The extent is collected
// from the 32-bit results, before they are narrowed.
void transform_general(GlyphOutline* o, const PrecisionBlock* p, ScaleState* s) {
  const std::int32_t* m = p->m;
  std::int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (int i = 0; i < o->point_count; ++i) {
    const std::int64_t x = o->x.coord[i], y = o->y.coord[i];
    const std::int32_t nx = static_cast<std::int32_t>(div_round(x * m[0] + y * m[2] + m[4], 65536));
    const std::int32_t ny = static_cast<std::int32_t>(-div_round(x * m[1] + y * m[3] + m[5], 65536));
    o->x.coord[i] = static_cast<std::int16_t>(nx);
    o->y.coord[i] = static_cast<std::int16_t>(ny);
    if (i == 0 || nx < xmin) xmin = nx;
    if (i == 0 || nx > xmax) xmax = nx;
    if (i == 0 || ny < ymin) ymin = ny;
    if (i == 0 || ny > ymax) ymax = ny;
  }
  // The leftmost point lands one and a half pixels in, the topmost half a pixel down.
  s->x_offset = p->x.half + p->x.one - xmin;
  s->y_offset = p->y.half - ymin;
  add_to_all(o->x.coord, o->point_count, s->x_offset);
  add_to_all(o->y.coord, o->point_count, s->y_offset);
  s->raster_width = xmax + s->x_offset + 5 * p->x.one;
  s->raster_height = ymax + s->y_offset + 5 * p->y.one;
}

// Takes the scaled outline, applies the residual, then moves it into the raster and flips y. The
// extents are recorded on both sides of the residual step.
void place_outline(GlyphOutline* o, const PrecisionBlock* p, ScaleState* s) {
  coordinate_extent(o->x.coord, o->point_count, &s->box_before[0], &s->box_before[1]);
  coordinate_extent(o->y.coord, o->point_count, &s->box_before[2], &s->box_before[3]);
  const std::int32_t* r = s->residual;
  if (!(r[0] == 65536 && r[1] == 0 && r[2] == 0 && r[3] == 65536)) {
    const std::int32_t m[6] = {r[0], r[1], r[2], r[3], 0, 0};
    transform_points(m, o->point_count, o->x.coord, o->y.coord);
  }
  std::int16_t xmin, xmax, ymin, ymax;
  coordinate_extent(o->x.coord, o->point_count, &xmin, &xmax);
  coordinate_extent(o->y.coord, o->point_count, &ymin, &ymax);
  s->box_after[0] = xmin, s->box_after[1] = xmax, s->box_after[2] = ymin, s->box_after[3] = ymax;
  // The offset is half a pixel plus whole pixels, so points keep their relation to the pixel grid.
  // With eight sub-pixels, an xmin of 21 rounds to 24, the offset is -12 and the point lands at 9.
  s->x_offset = p->x.half + p->x.one - round_to_pixel(xmin, p->x);
  add_to_all(o->x.coord, o->point_count, s->x_offset);
  // Rounding half down before the flip matches rounding half up after it, so ties fall as they do
  // in place_flattened.
  s->y_offset = round_half_down_to_pixel(ymax, p->y) + p->y.half;
  reflect_all(o->y.coord, o->point_count, s->y_offset);
  s->raster_width = 5 * p->x.one + xmax + s->x_offset;
  // ymin was measured before the flip, which makes it the lowest row, at y_offset - ymin.
  s->raster_height = 5 * p->y.one + s->y_offset - ymin;
}

// Repeats the placement on the flattened points, whose extent can differ from that of the curve's
// control points. y already runs downwards here, so both axes are only shifted, and by whole
// pixels: an xmin of 31 with eight sub-pixels moves by -16 to 15.
void place_flattened(GlyphOutline* o, const PrecisionBlock* p, ScaleState* s) {
  std::int16_t xmin, xmax, ymin, ymax;
  coordinate_extent(o->x.coord, o->point_count, &xmin, &xmax);
  coordinate_extent(o->y.coord, o->point_count, &ymin, &ymax);
  const std::int32_t dx = -round_to_pixel(xmin - (p->x.one + p->x.half), p->x);
  const std::int32_t dy = -round_to_pixel(ymin - p->y.half, p->y);
  add_to_all(o->x.coord, o->point_count, dx);
  add_to_all(o->y.coord, o->point_count, dy);
  // The offsets accumulate, so render_glyph can undo both placements with a single subtraction in
  // x and a single reflection in y.
  s->x_offset += dx;
  s->y_offset += dy;
}

