// The glyph image's metrics (pixel advance and bearings balanced with the bitmap, the
// pixel rectangle, font-unit and transformed metrics) and the image cache.
#include <algorithm>
#include <cstring>
#include <new>

#include "font_source.h"
#include "glyph_scaler.h"
#include "outline_geometry.h"
#include "scaler_internal.h"

namespace {
// Rounds to the nearest whole value with halves going away from zero, so a value and its negative
// get results that differ only in sign. With bits 16, a product of -98304 (-1.5) becomes -((32768
// + 98304) >> 16) = -2, where a plain shift after adding the half would give -1.
std::int16_t scaled(std::int32_t v, std::int64_t scale, int bits) {
  const std::int64_t p = v * scale, h = std::int64_t{1} << (bits - 1);
  return static_cast<std::int16_t>(p >= 0 ? (p + h) >> bits : -((h - p) >> bits));
}

// Only one end of the range comes from the outline. The other is counted off with extent, the size
// of the bitmap, so last - first + 1 equals extent in every branch. Which end is fixed depends on
// where the transform put the reference corner.
void axis_range(const std::int32_t corners[4], std::int32_t reference, int extent, const AxisScale& a,
                std::int32_t placed_min, std::int16_t* first, std::int16_t* last) {
  const std::int32_t lo = *std::min_element(corners, corners + 4), hi = *std::max_element(corners, corners + 4);
  // With one = 64, half = 32, extent 5 and a reference of 96 that is the lowest corner, first is
  // (96 + 32) / 64 = 2 and last is 6. This test comes first, so it also decides when all corners
  // coincide.
  if (reference == lo) {
    *first = static_cast<std::int16_t>((reference + a.half) / a.one);
    *last = static_cast<std::int16_t>(*first + extent - 1);
  } else if (reference == hi) {
    *last = static_cast<std::int16_t>((hi + a.half) / a.one);
    *first = static_cast<std::int16_t>(*last - extent + 1);
  } else {
    *first = static_cast<std::int16_t>((round_to_pixel(placed_min, a) + a.half) / a.one);
    *last = static_cast<std::int16_t>(*first + extent - 1);
  }
}

// Fills out as first and last column, then first and last row. It sends the corners of the rounded
// box through the residual transform and lets axis_range settle each axis.
void bitmap_range(const ScaleState* s, const PrecisionBlock* p, int width, int height, std::int16_t out[4]) {
  const AxisScale& ax = p->x;
  const AxisScale& ay = p->y;
  // The corners are pulled in by half a pixel, from the pixel edges to the centres of the
  // outermost pixels. A low edge rounded to 128 with half = 32 becomes 160.
  const std::int32_t xmin = round_to_pixel(s->box_before[0], ax) + ax.half;
  const std::int32_t xmax = round_half_down_to_pixel(s->box_before[1], ax) - ax.half;
  const std::int32_t ymin = round_to_pixel(s->box_before[2], ay) + ay.half;
  const std::int32_t ymax = round_half_down_to_pixel(s->box_before[3], ay) - ay.half;
  // The fifth point repeats the fourth corner (xmin, ymax). After the transform it is the
  // reference that tells axis_range which end of each axis that corner landed on.
  std::int16_t cx[5] = {static_cast<std::int16_t>(xmin), static_cast<std::int16_t>(xmax), static_cast<std::int16_t>(xmax),
                        static_cast<std::int16_t>(xmin), static_cast<std::int16_t>(xmin)};
  std::int16_t cy[5] = {static_cast<std::int16_t>(ymin), static_cast<std::int16_t>(ymin), static_cast<std::int16_t>(ymax),
                        static_cast<std::int16_t>(ymax), static_cast<std::int16_t>(ymax)};
  const std::int32_t* r = s->residual;
  // The translation is zero because the box corners are already placed; only the linear part is
  // still to be applied.
  const std::int32_t m[6] = {r[0], r[1], r[2], r[3], 0, 0};
  transform_points(m, 5, cx, cy);
  const std::int32_t xs[4] = {cx[0], cx[1], cx[2], cx[3]}, ys[4] = {cy[0], cy[1], cy[2], cy[3]};
  axis_range(xs, cx[4], width, p->x, s->box_after[0], &out[0], &out[1]);
  axis_range(ys, cy[4], height, p->y, s->box_after[2], &out[2], &out[3]);
}
}  // namespace

// Needs the runs that scan_glyph left in the image, since the width and row count measured from
// them drive both the bearings and the pixel rectangle.
void measure_image(const ScaleState* s, const PrecisionBlock* p, const GlyphOutline* o, GlyphImage* im) {
  int width = 0;
  // Values from 32000 up are row terminators, not columns. Runs end one past their last pixel and
  // columns start at 1, so a largest value of 6 means a width of 5, blank columns on the left
  // included.
  for (std::int32_t i = 0; im->runs && i < im->value_count; ++i)
    if (im->runs[i] < 32000) width = std::max<int>(width, im->runs[i]);
  width = width > 0 ? width - 1 : 0;
  im->width = static_cast<std::int16_t>(width);
  const int upem = std::max<int>(1, im->units_per_em[0]);
  if (!p->general) {
    // Sizes below 512 carry four more fraction bits in the scale. For size 12 and 1000 units per
    // em the scale is 12583, and an advance of 600 gives 7549800, which rounds to 7 pixels (7.2
    // exactly).
    const int bits = s->x_size >= 512 ? 16 : 20;
    const std::int64_t sc = ((static_cast<std::int64_t>(s->x_size) << bits) + upem / 2) / upem;
    im->advance = scaled(o->advance, sc, bits);
    im->lsb = scaled(o->lsb, sc, bits);
    im->rsb = scaled(o->rsb, sc, bits);
    // Separate rounding can leave advance, bearings and bitmap width out of balance. One pixel
    // goes to the right bearing, two are split between both sides, and a larger difference stays.
    // Advance 10, lsb 1, width 7 and rsb 1 give d = 1, so rsb becomes 2.
    const int d = im->advance - im->lsb - width - im->rsb;
    if (d == 1 || d == -1) im->rsb = static_cast<std::int16_t>(im->rsb + d);
    else if (d == 2 || d == -2) im->lsb = static_cast<std::int16_t>(im->lsb + (d >> 1)), im->rsb = static_cast<std::int16_t>(im->rsb + (d >> 1));
  }
  const bool aligned = !p->general && !s->skewed;
  if (im->row_count > 0 && width > 0) {
    if (aligned) {
      std::int16_t r[4];
      bitmap_range(s, p, width, im->row_count, r);
      im->first_column = r[0], im->last_column = r[1], im->top_row = r[2], im->bottom_row = r[3];
    } else {
      // Here the placement offsets fix the left column and the bottom row, and the bitmap's size
      // gives the opposite ends.
      im->first_column = static_cast<std::int16_t>(2 - s->x_offset / p->x.one);
      im->last_column = static_cast<std::int16_t>(im->first_column + width - 1);
      im->bottom_row = static_cast<std::int16_t>(s->y_offset / p->y.one);
      im->top_row = static_cast<std::int16_t>(im->bottom_row - im->row_count + 1);
    }
  } else {
    im->first_column = im->last_column = im->top_row = im->bottom_row = 1;
  }
  const std::int16_t fu[8] = {o->advance, o->lsb, o->bbox_width, o->rsb, o->xmin, o->xmax, o->ymin, o->ymax};
  std::memcpy(im->fu, fu, sizeof fu);
  // The transformed metrics are 32-bit words of sub-pixels in 16.16: computed wide and
  // kept modulo 2^32 (a huge glyph wraps instead of overflowing).
  auto word = [](std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v & 0xFFFFFFFF)); };
  const std::int32_t* m = p->m;
  // Both end points include the translation m[4], m[5], so it cancels in the difference ax - bx
  // used for rest below.
  const std::int64_t ax = std::int64_t{o->advance} * m[0] + m[4], ay = std::int64_t{o->advance} * m[1] + m[5];
  const std::int64_t bx = std::int64_t{o->lsb} * m[0] + m[4], by = std::int64_t{o->lsb} * m[1] + m[5];
  // Pixels shifted by the axis shift are sub-pixels, and 16 more bits bring them to the 16.16
  // scale of the matrix products.
  const std::int64_t wx = std::int64_t{width} << (p->x.shift + 16), wy = std::int64_t{im->row_count} << (p->y.shift + 16);
  im->advance_end[0] = word(ax), im->advance_end[1] = word(ay);
  im->bearing[0] = word(bx), im->bearing[1] = word(by);
  im->box[0] = word(wx), im->box[1] = word(wy);
  im->rest[0] = word(ax - bx - wx - im->first_column + 1);
  im->rest[1] = word(ay - by - wy - im->top_row);
}

// ---------------------------------------------------------------- the image cache

namespace {
struct CacheEntry {
  std::int32_t glyph;
  std::uint32_t size;
  std::uint32_t offset;  // of the stored image from the block start
};

// Its entry array lies directly behind it in the block, with capacity + 1 places: the last one
// leaves room for the -1 marker when the instance is full. Offset 0 can mean no next instance
// because the block header lies there.
struct CacheInstance {
  std::uint32_t key_length = 8;
  unsigned char key[8] = {};  // the header view's first four bytes and the source's serial
  GlyphRequest request;
  std::uint32_t capacity = 0, count = 0;
  std::uint32_t next = 0;  // offset of the next instance, 0 for none
  CacheEntry* entries() { return reinterpret_cast<CacheEntry*>(this + 1); }
};

constexpr std::uint32_t kHeader = (sizeof(GlyphImageCache) + 7) / 8 * 8;

unsigned char* block(GlyphImageCache* c) { return reinterpret_cast<unsigned char*>(c); }

// The key is cleared first, so a null source or a missing header still gives defined bytes for the
// memcmp in cache_select.
void make_key(const FontSource* s, unsigned char key[8]) {
  std::memset(key, 0, 8);
  if (s && s->header) std::memcpy(key, s->header, 4);
  const std::uint32_t serial = s ? s->serial : 0;
  std::memcpy(key + 4, &serial, 4);
}

// Two requests that agree in these fields share their stored images, so a request field that
// changes the pixels has to be compared here.
bool same_request(const GlyphRequest& a, const GlyphRequest& b) {
  return a.x_size == b.x_size && a.y_size == b.y_size && a.rotation_sin == b.rotation_sin &&
         a.rotation_cos == b.rotation_cos && a.skew == b.skew && a.flags == b.flags && a.dropout == b.dropout &&
         a.hint_param_x == b.hint_param_x && a.hint_param_y == b.hint_param_y && a.mode_x == b.mode_x &&
         a.mode_y == b.mode_y;
}

// A stored image: the header, the run values and the row offsets, with offsets for pointers.
std::uint32_t image_bytes(const GlyphImage* im) {
  if (!im->runs) return sizeof(GlyphImage);
  // The runs include the closing 32323, and the offsets have two entries beyond the rows. The 6
  // bytes cover the gap before the 4-byte aligned offsets; cache_store and cache_lookup compute
  // that position with the same formula, so the three must change together.
  return static_cast<std::uint32_t>(sizeof(GlyphImage) + (static_cast<std::size_t>(im->value_count) + 1) * 2 + 6 +
                                    (static_cast<std::size_t>(im->row_count) + 2) * 4);
}
}  // namespace

long glyph_loads = 0;

// Only the header is reset. Old instances and images remain as bytes in the block, but nothing
// leads to them once first is null.
void cache_reset(GlyphImageCache* c, std::uint32_t total) {
  c->total = total;
  c->used = kHeader;
  c->first = c->current = nullptr;
  c->found = 0;
}

int cache_add_instance(GlyphImageCache* c, const unsigned char* key, int key_length, const GlyphRequest* r,
                       std::uint32_t capacity) {
  const std::uint64_t need = (static_cast<std::uint64_t>(capacity) * 3 + 3) * 4 + static_cast<std::uint64_t>(key_length) +
                             1096 + sizeof(CacheInstance) + static_cast<std::uint64_t>(capacity + 1) * sizeof(CacheEntry);
  // The space demanded is larger than what the instance takes: used advances below only past the
  // instance and its entries, leaving the rest for images.
  if (c->used + need >= c->total) return 0;
  const std::uint32_t at = (c->used + 7) / 8 * 8;
  auto* inst = new (block(c) + at) CacheInstance;
  std::memcpy(inst->key, key, 8);
  inst->request = *r;
  inst->capacity = capacity;
  inst->entries()[0].glyph = -1;
  if (!c->first) {
    c->first = block(c) + at;
  } else {
    auto* i = reinterpret_cast<CacheInstance*>(c->first);
    while (i->next) i = reinterpret_cast<CacheInstance*>(block(c) + i->next);
    i->next = at;
  }
  c->current = block(c) + at;
  c->used = at + static_cast<std::uint32_t>(sizeof(CacheInstance) + (capacity + 1) * sizeof(CacheEntry));
  return 1;
}

// Returns 1 both for an instance it found and for one it added; found tells them apart. The chosen
// instance becomes current, on which cache_lookup and cache_store then work.
int cache_select(GlyphImageCache* c, const FontSource* s, const GlyphRequest* r) {
  unsigned char key[8];
  make_key(s, key);
  c->found = 0;
  for (auto* i = reinterpret_cast<CacheInstance*>(c->first); i;
       i = i->next ? reinterpret_cast<CacheInstance*>(block(c) + i->next) : nullptr) {
    // A request with a zero size never matches, so selecting it again adds another instance.
    if (std::memcmp(i->key, key, 8) == 0 && r->x_size && r->y_size && same_request(i->request, *r)) {
      c->current = reinterpret_cast<unsigned char*>(i);
      c->found = 1;
      return 1;
    }
  }
  // Cleared before adding, so that when there is no room lookup and store return 0 instead of
  // using the previously selected instance.
  c->current = nullptr;
  return cache_add_instance(c, key, 8, r, static_cast<std::uint32_t>(std::max(0, s ? s->char_count : 0) + 1));
}

// dest must be aligned for a GlyphImage and hold the full size given to cache_store. If a glyph
// was stored twice, the first copy is returned.
int cache_lookup(GlyphImageCache* c, unsigned char* dest, int glyph) {
  auto* i = reinterpret_cast<CacheInstance*>(c->current);
  if (!i) return 0;
  for (std::uint32_t k = 0; k < i->count; ++k) {
    const CacheEntry& e = i->entries()[k];
    if (e.glyph != glyph) continue;
    std::memcpy(dest, block(c) + e.offset, e.size);
    auto* im = reinterpret_cast<GlyphImage*>(dest);
    // The copied pointers still hold the addresses from the time of storing. Non-null only says
    // that runs follow the header, and both are redirected into dest.
    if (im->runs) {
      im->runs = reinterpret_cast<std::int16_t*>(dest + sizeof(GlyphImage));
      im->row_offsets = reinterpret_cast<std::int32_t*>(
          dest + (sizeof(GlyphImage) + (static_cast<std::size_t>(im->value_count) + 1) * 2 + 6) / 4 * 4);
    }
    im->row_counts = nullptr;
    return 1;
  }
  return 0;
}

// size is what gets reserved and later copied out by cache_lookup, so it must cover the header,
// runs and offsets laid out here.
int cache_store(GlyphImageCache* c, const unsigned char* image, std::uint32_t size, int glyph) {
  auto* i = reinterpret_cast<CacheInstance*>(c->current);
  if (!i || i->count >= i->capacity) return 0;
  const std::uint32_t at = (c->used + 7) / 8 * 8;
  if (static_cast<std::uint64_t>(at) + size >= c->total) {
    // Marking the block full makes every later store and new instance fail until cache_reset, even
    // a smaller one that would fit. Images already stored can still be looked up.
    c->used = c->total;
    return 0;
  }
  const auto* im = reinterpret_cast<const GlyphImage*>(image);
  unsigned char* d = block(c) + at;
  std::memcpy(d, im, sizeof(GlyphImage));
  if (im->runs) {
    std::memcpy(d + sizeof(GlyphImage), im->runs, (static_cast<std::size_t>(im->value_count) + 1) * 2);
    std::memcpy(d + (sizeof(GlyphImage) + (static_cast<std::size_t>(im->value_count) + 1) * 2 + 6) / 4 * 4, im->row_offsets,
                (static_cast<std::size_t>(im->row_count) + 2) * 4);
  }
  c->used = at + size;
  // The entry is added after the image is copied, so the entries below count refer to complete
  // images.
  CacheEntry& e = i->entries()[i->count++];
  e = CacheEntry{glyph, size, at};
  i->entries()[i->count].glyph = -1;
  return 1;
}

std::uint32_t cached_image_size(const GlyphImage* im) { return image_bytes(im) + 8; }
