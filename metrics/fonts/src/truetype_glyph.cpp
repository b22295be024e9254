// TrueType glyph loading: tables, loca, simple glyphs with their flag and coordinate
// runs, composites with their transforms, offsets and metrics. Every read stays inside
// the glyph's own data; composites nest at most kMaxDepth deep and never recur.
#include "truetype_glyph.h"

#include <cstring>
#include <vector>

#include "byte_reader.h"
#include "font_source.h"
#include "glyf_data.h"
#include "outline_geometry.h"
#include "parse_helpers.h"
#include "sfnt_directory.h"

namespace {
// Counts composite levels below the outermost glyph. That glyph sits at depth 0 and components may
// sit at depths 1 to 8, which is why the chain arrays have kMaxDepth + 1 slots.
constexpr int kMaxDepth = 8;


// A component's metrics from its own hmtx entry and header box, before any transform or offset is
// applied. append_composite needs them when the component lends its metrics to the whole glyph.
struct GlyphMetrics {
  std::int16_t advance = 0, lsb = 0, rsb = 0, xmin = 0, xmax = 0;
};

struct Loader {
  const FontSource* src;
  GlyphOutline* o;
  // Glyph numbers now being expanded, outermost first. Only entries below depth count, so two
  // sibling components may use the same glyph while a glyph inside itself is refused.
  int chain[kMaxDepth + 1];
  int depth = 0;
  // Set by the first component that supplies metrics, so later ones with the same flag change
  // nothing.
  bool took_metrics = false;

  // Appends one glyph behind what is loaded; its own metrics come back in m.
  int append(const unsigned char* d, std::size_t n, int glyph, GlyphMetrics* m);
  int append_simple(const unsigned char* d, std::size_t n, int contours);
  int append_composite(const unsigned char* d, std::size_t n);
};

// Only advance and lsb are taken from the scratch outline; rsb is worked out here from the glyph's
// own box. With advance 600, lsb 50 and a box from 40 to 540, rsb is 600 - 50 - 500 = 50. Without
// a full header the box counts as zero wide.
void own_metrics(const FontSource* src, int glyph, const unsigned char* d, std::size_t n, GlyphMetrics* m) {
  GlyphOutline tmp;
  truetype_hmetrics(src, &tmp, glyph);
  m->advance = tmp.advance;
  m->lsb = tmp.lsb;
  if (d && n >= 10) {
    m->xmin = byteio::load_s16be(d + 2);
    m->xmax = byteio::load_s16be(d + 6);
  }
  m->rsb = static_cast<std::int16_t>(m->advance - m->lsb - (m->xmax - m->xmin));
}

int Loader::append(const unsigned char* d, std::size_t n, int glyph, GlyphMetrics* m) {
  for (int i = 0; i < depth; ++i)
    if (chain[i] == glyph) return kTTCompositeDepth;
  // Must come before the store below, since chain[kMaxDepth] is the last slot.
  if (depth > kMaxDepth) return kTTCompositeDepth;
  chain[depth] = glyph;
  // Filled in before the data is looked at, so an empty component can still supply its advance and
  // bearings.
  own_metrics(src, glyph, d, n, m);
  if (!d) return 0;
  if (n < 10) return kTTBadGlyphData;
  const int contours = byteio::load_s16be(d);
  if (contours > 0) return append_simple(d, n, contours);
  if (contours < 0) {
    // Raised only around the component loop, so inside append_composite a depth of 1 means the
    // outermost composite.
    ++depth;
    const int st = append_composite(d, n);
    --depth;
    return st;
  }
  return 0;
}

int Loader::append_simple(const unsigned char* d, std::size_t n, int contours) {
  const byteio::ByteReader glyph(d, n);
  const int base = o->point_count, base_contour = o->contour_count;
  std::vector<int> ends;
  if (!glyf_data::read_contour_ends(glyph, contours, &ends)) return kTTBadGlyphData;
  if (base_contour + contours > o->contour_capacity) return kTTBadGlyphData;
  const int points = ends.back() + 1;
  // Room is needed for one extra closing point per contour, on top of the points in the data.
  if (base + points + contours > o->point_capacity) return kTTBadGlyphData;
  glyf_data::SimplePoints read;
  if (!glyf_data::read_simple_points(glyph, ends, glyf_data::RepeatOverrun::kClip, &read)) return kTTBadGlyphData;
  // Held relative to this glyph for now, because the kinds loop indexes flags with them. They
  // become record indices only after that loop.
  for (int c = 0; c < contours; ++c) o->contour_ends[base_contour + c] = static_cast<std::int16_t>(ends[c]);
  // The flags are kept in the scaler's work words while the outline is built.
  std::int16_t* flags = o->point_aux + base;
  for (int i = 0; i < points; ++i) flags[i] = read.flags[i];
  // x then y, each contour followed by its closing point.
  for (int axis = 0; axis < 2; ++axis) {
    std::int16_t* out = axis == 0 ? o->x.coord : o->y.coord;
    const std::vector<std::int64_t>& in = axis == 0 ? read.x : read.y;
    int w = base, p = 0;
    for (int c = 0; c < contours; ++c) {
      const int first_w = w;
      for (; p <= ends[c]; ++p) out[w++] = static_cast<std::int16_t>(in[p]);
      // Repeats the contour's first point, so that the stored contour closes on itself.
      out[w++] = out[first_w];
    }
  }
  // Kinds (the flags are no longer needed), closing points, contour ends.
  {
    // Filled from the last slot down, so a contour's closing point, stored behind its points, is
    // written first and takes the kind of the first point.
    int w = base + points + contours - 1;
    for (int c = contours - 1; c >= 0; --c) {
      const int end = o->contour_ends[base_contour + c];
      const int start = c == 0 ? 0 : o->contour_ends[base_contour + c - 1] + 1;
      const std::int16_t first_kind = (flags[start] & glyf_data::kOnCurvePoint) ? kOnCurve : kOffCurve;
      o->kinds[w--] = first_kind;
      for (int p = end; p >= start; --p) o->kinds[w--] = (flags[p] & glyf_data::kOnCurvePoint) ? kOnCurve : kOffCurve;
    }
  }
  // Shifts an end by the points already loaded and by the closing points up to and including its
  // own. With base 10 and ends 3 and 6, the results are 14 and 18, and point_count becomes 19.
  for (int c = 0; c < contours; ++c)
    o->contour_ends[base_contour + c] = static_cast<std::int16_t>(base + o->contour_ends[base_contour + c] + c + 1);
  o->point_count = static_cast<std::int16_t>(base + points + contours);
  o->contour_count = static_cast<std::int16_t>(base_contour + contours);
  o->group_contours[0] = o->contour_count;
  return 0;
}

// The array index of a TrueType point number among the contours [first, last) of the
// record (closing points skipped); -1 when there is none.
int array_index(const GlyphOutline* o, int first_point, int first, int last, int number) {
  int start = first_point;
  for (int c = first; c < last; ++c) {
    const int end = o->contour_ends[c];       // the closing point
    const int stored = end - start;           // points of the contour without it
    if (number < stored) return start + number;
    number -= stored;
    start = end + 1;
  }
  return -1;
}

// Appends one component at a time: load it, transform it, find its offset, then shift it. Only
// points from first_point on are moved, so components already placed stay put.
int Loader::append_composite(const unsigned char* d, std::size_t n) {
  const byteio::ByteReader glyph(d, n);
  std::uint64_t at = glyf_data::kHeaderBytes;
  unsigned flags = 0;
  do {
    glyf_data::Component part;
    if (!glyf_data::read_component(glyph, &at, &part)) return kTTBadGlyphData;
    flags = part.flags;
    const int component = part.glyph;
    const std::int32_t arg1 = part.arg1, arg2 = part.arg2;
    // The transform as 16.16 coefficients.
    const std::int32_t a = part.xx * 4, b = part.xy * 4, c = part.yx * 4, dd = part.yy * 4;
    const unsigned char* cd = nullptr;
    std::size_t cn = 0;
    if (int st = locate_truetype_glyph(src, component, &cd, &cn)) return st;
    const int first_point = o->point_count, first_contour = o->contour_count;
    GlyphMetrics cm;
    if (int st = append(cd, cn, component, &cm)) return st;
    const int count = o->point_count - first_point;
    // Done before the offset is found, so XY offsets are not scaled and point matching sees the
    // transformed component. The translation terms are zero because the shift happens at the end.
    if (a != 65536 || b != 0 || c != 0 || dd != 65536) {
      const std::int32_t m[6] = {a, b, c, dd, 0, 0};
      transform_points(m, count, o->x.coord + first_point, o->y.coord + first_point);
    }
    int dx = arg1, dy = arg2;
    // The arguments are point numbers here: the shift lays the component's point arg2 on the
    // already loaded point arg1. A first component with nothing loaded before it, or an empty
    // component, has no such point and fails.
    if (!(flags & glyf_data::kArgsAreXY)) {
      const int parent = array_index(o, 0, 0, first_contour, arg1);
      const int child = array_index(o, first_point, first_contour, o->contour_count, arg2);
      if (parent < 0 || child < 0) return kTTBadGlyphData;
      dx = o->x.coord[parent] - o->x.coord[child];
      dy = o->y.coord[parent] - o->y.coord[child];
    }
    if ((flags & glyf_data::kUseMyMetrics) && !took_metrics && depth == 1) {
      took_metrics = true;
      o->metrics_from_component = 1;
      // Moves the component's bearings to the composite's box: lsb 35 with component xmin 30 and
      // composite xmin 20 gives 25. Both bearings must be computed before the box is widened
      // below, or the difference would be lost.
      o->lsb = static_cast<std::int16_t>(cm.lsb + o->xmin - cm.xmin);
      o->rsb = static_cast<std::int16_t>(cm.rsb + cm.xmax - o->xmax);
      if (cm.xmin < o->xmin) o->xmin = cm.xmin;
      if (cm.xmax > o->xmax) o->xmax = cm.xmax;
      o->bbox_width = static_cast<std::int16_t>(o->xmax - o->xmin);
      o->advance = cm.advance;
    }
    for (int i = first_point; i < o->point_count; ++i) {
      o->x.coord[i] = static_cast<std::int16_t>(o->x.coord[i] + dx);
      o->y.coord[i] = static_cast<std::int16_t>(o->y.coord[i] + dy);
    }
    o->group_contours[0] = o->contour_count;
  } while (flags & glyf_data::kMoreComponents);
  return 0;
}
}  // namespace

int open_truetype_source(FontSource* s) {
  // The order must match the kTT table indices, since the offsets and lengths are stored by
  // position here.
  static const char kTags[kTTTables][5] = {"head", "cmap", "glyf", "hhea", "hmtx", "loca", "maxp", "post"};
  TrueTypeTables& t = s->tt;
  for (int i = 0; i < kTTTables; ++i) {
    std::uint32_t tag = 0;
    // Packs the four letters with the first in the top byte, so "head" becomes 0x68656164.
    for (int k = 0; k < 4; ++k) tag = tag << 8 | static_cast<unsigned char>(kTags[i][k]);
    if (int st = find_sfnt_image_table(s->image, static_cast<std::size_t>(s->length), tag, &t.offset[i], &t.length[i]))
      return st;
  }
  // These minimum lengths cover the fixed-offset reads below; the last hhea field read, for
  // example, ends at byte 36.
  if (t.length[kTTHead] < 54 || t.length[kTTHhea] < 36 || t.length[kTTMaxp] < 6) return kSfntOutside;
  const unsigned char* img = s->image;
  t.units_per_em = byteio::load_u16be(img + t.offset[kTTHead] + 18);
  t.index_to_loc_format = byteio::load_s16be(img + t.offset[kTTHead] + 50);
  t.hmetrics = byteio::load_u16be(img + t.offset[kTTHhea] + 34);
  t.glyphs = byteio::load_u16be(img + t.offset[kTTMaxp] + 4);
  s->outline_kind = 3;
  s->char_count = t.glyphs;
  s->header = s->image;
  s->index = s->image;
  const std::uint16_t u = t.units_per_em;
  const std::uint16_t words[6] = {u, 0, 0, 0, u, u};
  std::memcpy(s->metric, words, sizeof words);
  return 0;
}

// Success with null data and zero length means the glyph exists but has no outline. The outputs
// are cleared first, so they hold the same values on failure.
int locate_truetype_glyph(const FontSource* s, int glyph, const unsigned char** data, std::size_t* length) {
  *data = nullptr;
  *length = 0;
  const TrueTypeTables& t = s->tt;
  if (glyph < 0 || glyph >= t.glyphs) return kTTGlyphMissing;
  if (t.index_to_loc_format != 0 && t.index_to_loc_format != 1) return kTTBadLocaFormat;
  const unsigned char* loca = s->image + t.offset[kTTLoca];
  const std::size_t entry = t.index_to_loc_format == 0 ? 2 : 4;
  // A glyph's extent needs its own entry and the next one. Glyph 5 in the short format uses
  // entries 5 and 6, which end at byte 14, or (5 + 2) * 2.
  if ((static_cast<std::size_t>(glyph) + 2) * entry > t.length[kTTLoca]) return kTTBadGlyphData;
  auto at = [&](int i) -> std::uint32_t {
    // Short entries hold half the byte offset, so a stored 100 means byte 200.
    return entry == 2 ? 2u * byteio::load_u16be(loca + 2 * i) : get_u32(loca + 4 * i, 0);
  };
  const std::uint32_t from = at(glyph), to = at(glyph + 1);
  // Together with the next check this keeps both offsets inside glyf and stops the unsigned
  // subtraction below from wrapping.
  if (to < from) return kTTLocaDecreases;
  if (to > t.length[kTTGlyf]) return kTTBadGlyphData;
  if (to == from) return 0;
  *data = s->image + t.offset[kTTGlyf] + from;
  *length = to - from;
  return 0;
}

// The box in o must be set before the call, because bbox_width and rsb are derived from it. A
// value that would lie outside hmtx is left at 0 and is not reported as an error.
void truetype_hmetrics(const FontSource* s, GlyphOutline* o, int glyph) {
  const TrueTypeTables& t = s->tt;
  const unsigned char* h = s->image + t.offset[kTTHmtx];
  const std::size_t len = t.length[kTTHmtx];
  std::int16_t advance = 0, lsb = 0;
  const int nh = t.hmetrics;
  if (glyph < nh) {
    if (4u * (glyph + 1) <= len) advance = static_cast<std::int16_t>(byteio::load_u16be(h + 4 * glyph)), lsb = byteio::load_s16be(h + 4 * glyph + 2);
  } else if (nh > 0) {
    if (4u * nh <= len) advance = static_cast<std::int16_t>(byteio::load_u16be(h + 4 * (nh - 1)));
    // Glyphs past the full entries share the last advance and have only a two-byte lsb. With nh =
    // 3, glyph 5 takes its advance from byte 8 and its lsb from byte 12 + 4 = 16.
    const std::size_t at = 4u * nh + 2u * static_cast<std::size_t>(glyph - nh);
    if (at + 2 <= len) lsb = byteio::load_s16be(h + at);
  }
  o->advance = advance;
  o->lsb = lsb;
  o->bbox_width = static_cast<std::int16_t>(o->xmax - o->xmin);
  o->rsb = static_cast<std::int16_t>(o->advance - o->lsb - o->bbox_width);
}

// Moves the coordinates only; the box and the metrics keep their values.
void translate_outline(GlyphOutline* o, int dx, int dy) {
  for (int i = 0; i < o->point_count; ++i) {
    o->x.coord[i] = static_cast<std::int16_t>(o->x.coord[i] + dx);
    o->y.coord[i] = static_cast<std::int16_t>(o->y.coord[i] + dy);
  }
}

// Resets the record, then sets box, metrics and points in that order. The coordinate arrays and
// capacities must already be set up by the caller. After a failure, o may hold part of a glyph.
int load_truetype_glyph(const FontSource* s, const unsigned char* data, std::size_t length, int glyph,
                        GlyphOutline* o) {
  o->point_count = 0;
  o->contour_count = 0;
  o->hint_total = 0;
  o->group_count = o->group_count2 = 1;
  o->group_contours[0] = 0;
  o->x.groups[0].count = o->y.groups[0].count = 0;
  o->x.zone_count = o->y.zone_count = 0;
  o->class_word = 0;
  o->metrics_from_component = 0;
  o->xmin = o->ymin = o->xmax = o->ymax = 0;
  if (data && length >= 10) {
    o->xmin = byteio::load_s16be(data + 2);
    o->ymin = byteio::load_s16be(data + 4);
    o->xmax = byteio::load_s16be(data + 6);
    o->ymax = byteio::load_s16be(data + 8);
  }
  truetype_hmetrics(s, o, glyph);
  if (!data) return 0;
  Loader l{s, o, {}, 0, false};
  GlyphMetrics m;
  // m is not used afterwards: the outermost glyph's metrics are already in o, and append_composite
  // may have replaced them there.
  if (int st = l.append(data, length, glyph, &m)) return st;
  // Replaces a composite's header box with the extent of the points as placed. lsb, rsb and
  // bbox_width are not recomputed and still rest on the header boxes.
  if (byteio::load_s16be(data) < 0 && o->point_count > 0) {
    coordinate_extent(o->x.coord, o->point_count, &o->xmin, &o->xmax);
    coordinate_extent(o->y.coord, o->point_count, &o->ymin, &o->ymax);
  }
  return 0;
}

namespace {
// Walks components as the loader does but stores no points, adding to the caller's totals. chain
// holds components only, since the outermost glyph's number is not passed in; a loop back to it is
// caught once a component repeats.
int count_glyph(const FontSource* s, const unsigned char* d, std::size_t n, int* points, int* contours, int* chain,
                int depth) {
  if (!d) return 0;
  if (n < 10) return kTTBadGlyphData;
  const int k = byteio::load_s16be(d);
  if (k > 0) {
    // Only the last contour end is read, as it gives the point count. The sum below includes
    // closing points, as append_simple does: two contours with last end 6 add 6 + 2 + 1 = 9.
    const std::size_t last = 10 + 2 * static_cast<std::size_t>(k - 1);
    if (last + 2 > n) return kTTBadGlyphData;
    *points += byteio::load_u16be(d + last) + k + 1;
    *contours += k;
    return 0;
  }
  if (k == 0) return 0;
  // Keeps chain[depth] in range and allows the same nesting as the loader, where a composite at
  // depth 8 fails on its first component.
  if (depth >= kMaxDepth) return kTTCompositeDepth;
  const byteio::ByteReader glyph(d, n);
  std::uint64_t at = glyf_data::kHeaderBytes;
  unsigned flags = 0;
  do {
    glyf_data::Component part;
    if (!glyf_data::read_component(glyph, &at, &part)) return kTTBadGlyphData;
    flags = part.flags;
    const int g = part.glyph;
    for (int i = 0; i < depth; ++i)
      if (chain[i] == g) return kTTCompositeDepth;
    chain[depth] = g;
    const unsigned char* cd = nullptr;
    std::size_t cn = 0;
    if (int st = locate_truetype_glyph(s, g, &cd, &cn)) return st;
    if (int st = count_glyph(s, cd, cn, points, contours, chain, depth + 1)) return st;
  } while (flags & glyf_data::kMoreComponents);
  return 0;
}
}  // namespace

// Gives the totals that loading the same data would store, closing points included. The other
// contour ends, flags and coordinates are not examined, so a successful count does not mean the
// glyph will load. On failure the totals may be partial.
int count_truetype_glyph(const FontSource* s, const unsigned char* d, std::size_t n, int* points, int* contours) {
  *points = 0;
  *contours = 0;
  int chain[kMaxDepth + 1] = {};
  return count_glyph(s, d, n, points, contours, chain, 0);
}
