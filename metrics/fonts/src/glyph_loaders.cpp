// The glyph loaders of each source kind and the assembly of "BS" and "QS" composites.
#include "glyph_loaders.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "font_source.h"
#include "qi_glyph.h"
#include "truetype_glyph.h"
#include "type1_font.h"
#include "type1_glyph.h"

namespace {
// Turns one glyph of any source kind into an outline record inside a buffer supplied by the
// caller. load_outline_of_kind picks the loader; the loader finds the glyph data, counts what it
// needs into an OutlineSizing, has layout_outline_record divide the buffer, and then decodes into
// the arrays. "BS" and "QS" composites go through assemble, which sizes the components, decodes
// them one after another into shared arrays and transforms each in place. build_reference_stems
// uses the Type 1 loader to derive stem widths from a sample glyph.
constexpr int kBadData = 100;

std::uint16_t host16(const unsigned char* p) { return get_u16(p, 1); }
std::int16_t hosts16(const unsigned char* p) { return get_i16_le(p); }
int file_little(const FontSource* s) { return host16(s->image + 4) == 257; }

// The count ny sits at byte 148, followed by ny words and then nx. With ny = 4, nx is at byte 2 *
// (75 + 4) = 158. Both reads are checked against the word at byte 6, which open_outline_file uses
// as the start of the character index.
int header_zone_counts(const unsigned char* h, int* ny, int* nx) {
  const std::size_t end = host16(h + 6);
  if (2 * 75 + 2 > end) return kBadData;
  *ny = hosts16(h + 148);
  if (*ny < 0 || 2 * (75 + static_cast<std::size_t>(*ny)) + 2 > end) return kBadData;
  *nx = hosts16(h + 2 * (75 + *ny));
  if (*nx < 0) return kBadData;
  return 0;
}

// The glyph data of a "BS" or "QS" code: start and the bytes up to the end of the image.
int locate_suite_glyph(const FontSource* s, int code, const unsigned char** data, std::size_t* length) {
  std::uint32_t off = 0;
  if (s->index) {
    const int st = s->kind == kSourceBS ? find_bs_glyph(s->index, s->char_count, static_cast<std::uint16_t>(code),
                                                        host16(s->image + 4), &off)
                                        : find_qs_glyph(s->index, s->char_count, static_cast<std::uint16_t>(code), &off);
    if (st) return st;
  }
  // The offset must fall inside the image, so the length handed back is at least 1. Callers still
  // have to check it against the fields they read.
  if (off >= static_cast<std::uint32_t>(s->length)) return kBadData;
  *data = s->image + off;
  *length = static_cast<std::size_t>(s->length) - off;
  return 0;
}

// The word at byte 14 gives the length of the edge block, counted from byte 14. A 2 straight after
// the block announces a point stream and so a simple glyph. Data that ends before that word also
// counts as composite, and assemble_bs_composite then rejects it with the same bounds test.
bool bs_is_composite(const unsigned char* d, std::size_t n, int little) {
  if (n < 16) return false;
  const std::size_t at = 14 + get_u16(d + 14, little);
  return at + 2 > n || host16(d + at) != 2;
}
bool qs_is_composite(const unsigned char* d, std::size_t n) { return n >= 6 && (host16(d + 4) & 4); }
}  // namespace

// Walks the glyph without storing anything, to learn how much room the decoder needs. It also
// works out one_byte, the width of the references in the data, which must be passed on to
// read_bs_glyph.
int size_bs_glyph(const unsigned char* h, const unsigned char* d, std::size_t n, int little, OutlineSizing* z,
                  int* one_byte) {
  if (n < 18) return kBadData;
  int ny = 0, nx = 0;
  if (header_zone_counts(h, &ny, &nx)) return kBadData;
  // References take one byte when zones and points together stay below 256. With ny = 6, nx = 8
  // and 40 points, 10 + 40 = 50 gives one byte; with 250 points, 260 gives two.
  const int points = host16(d + 2);
  *one_byte = std::max(ny + 4, nx) + points < 256;
  *z = OutlineSizing{};
  z->E = static_cast<std::int16_t>(ny);
  z->F = static_cast<std::int16_t>(nx);
  const std::size_t block_end = 14 + get_u16(d + 14, little);
  if (block_end + 2 > n) return kBadData;
  std::size_t at = 16;
  int groups = 0, most_x = 0, most_y = 0;
  while (at < block_end) {
    // The signed byte that opens a group has three meanings: 0 ends the list, a negative value is
    // a group without edge lists of its own, and a positive one is followed by an x list and a y
    // list.
    const int c = static_cast<signed char>(d[at++]);
    if (c == 0) break;
    ++groups;
    if (c < 0) continue;
    for (int axis = 0; axis < 2; ++axis) {
      if (at >= block_end) return kBadData;
      const int edges = d[at++];
      (axis == 0 ? most_x : most_y) = std::max(axis == 0 ? most_x : most_y, edges);
      for (int i = 0; i < edges; ++i) {
        if (at + 2 > block_end) return kBadData;
        const unsigned w = get_u16(d + at, little);
        // An edge is one word, and its high bit announces a reference after it. With two-byte
        // references, a word of 0x8010 occupies four bytes in all.
        at += 2 + ((w & 0x8000) ? (*one_byte ? 1 : 2) : 0);
      }
    }
  }
  z->A = static_cast<std::int16_t>(most_x);
  z->B = static_cast<std::int16_t>(most_y);
  z->K = static_cast<std::int16_t>(std::max(groups, 1));
  // The point stream: its points and contours, each contour with its closing point.
  int total = 0, contours = 0;
  if (host16(d + block_end) == 2) {
    if (block_end + 4 > n) return kBadData;
    // The stream length includes its own two-byte word, so the end is counted from that word while
    // the points start two bytes after it.
    const std::size_t end = block_end + 2 + get_u16(d + block_end + 2, little);
    if (end > n) return kBadData;
    at = block_end + 4;
    while (at < end) {
      // 255 is tested before the flags because it closes a contour and has no coordinate bytes.
      // The extra point counted here makes room for the closing point.
      if (d[at] == 255) {
        ++at, ++contours, ++total;
        continue;
      }
      const unsigned f = d[at++];
      // Bits 0 and 1 mean that no x or y bytes are stored; otherwise bits 2 and 3 choose two bytes
      // over one. A flag byte of 4 is followed by two bytes for x and one for y.
      if (!(f & 1)) at += (f & 4) ? 2 : 1;
      if (!(f & 2)) at += (f & 8) ? 2 : 1;
      // Bit 6 adds a hint byte, whose own bits announce a reference (bit 3) and one further byte
      // (bit 7). All of them must be skipped, or the next flag byte would be read from the wrong
      // place.
      if ((f & 64) && at < end) {
        const unsigned hint = d[at++];
        if (hint & 8) at += *one_byte ? 1 : 2;
        if (hint & 128) ++at;
      }
      ++total;
      if (total > 16000) return kBadData;
    }
  }
  z->P = static_cast<std::int16_t>(total);
  z->C = static_cast<std::int16_t>(contours);
  z->H = static_cast<std::int16_t>(total);
  return 0;
}

// Counterpart of size_bs_glyph for data built from 16-bit words: an edge block found through the
// first word, then a directory of contours and components.
int size_qs_glyph(const unsigned char* h, const unsigned char* d, std::size_t n, OutlineSizing* z) {
  if (n < 20) return kBadData;
  int ny = 0, nx = 0;
  if (header_zone_counts(h, &ny, &nx)) return kBadData;
  *z = OutlineSizing{};
  z->E = static_cast<std::int16_t>(ny);
  z->F = static_cast<std::int16_t>(nx);
  const std::size_t edge = host16(d);
  if (edge + 2 > n) return kBadData;
  // The lowest bit of the block length is masked off, so a stored 15 counts as 14 bytes. The next
  // test rejects a block too short to contain its own length word.
  const std::size_t block_end = edge + (host16(d + edge) & ~1u);
  if (block_end + 2 > n || block_end < edge + 2) return kBadData;
  std::size_t at = edge + 2;
  int groups = 0, most_x = 0, most_y = 0;
  // Unlike the "BS" list, this one has no terminator: groups run to the end of the block, and a
  // count of 0 is a group with its two edge lists.
  while (at + 2 <= block_end) {
    const int c = hosts16(d + at);
    at += 2;
    ++groups;
    if (c < 0) continue;
    for (int axis = 0; axis < 2; ++axis) {
      if (at + 2 > block_end) return kBadData;
      const int edges = host16(d + at);
      at += 2;
      (axis == 0 ? most_x : most_y) = std::max(axis == 0 ? most_x : most_y, edges);
      for (int i = 0; i < edges; ++i) {
        if (at + 2 > block_end) return kBadData;
        at += (host16(d + at) & 0x8000) ? 4 : 2;
      }
    }
  }
  z->A = static_cast<std::int16_t>(most_x);
  z->B = static_cast<std::int16_t>(most_y);
  z->K = static_cast<std::int16_t>(std::max(groups, 1));
  const std::size_t dir_end = block_end + host16(d + block_end);
  if (dir_end > n) return kBadData;
  int points = 0, contours = 0;
  for (at = block_end + 2; at + 4 <= dir_end;) {
    // Directory entries come in two sizes: 16 bytes when they open with 0xFFFFFFFF, which marks a
    // component, and 12 bytes for a contour with its point count at byte 10.
    if (get_u32(d + at, 1) == 0xFFFFFFFFu) {
      at += 16;
      continue;
    }
    if (at + 12 > dir_end) return kBadData;
    const int count = host16(d + at + 10);
    // A contour entry without points adds nothing to either count.
    if (count > 0) points += count, ++contours;
    at += 12;
    // Checked after each addition, which keeps the totals within the 16-bit fields they are stored
    // in.
    if (points > 16000) return kBadData;
  }
  z->P = static_cast<std::int16_t>(points);
  z->C = static_cast<std::int16_t>(contours);
  z->H = static_cast<std::int16_t>(points);
  return 0;
}

// Resets the counts but leaves the arrays and capacities alone. It writes to group 0 of both axes,
// so it must run after layout_outline_record and needs room for at least one group.
void reset_glyph_outline(GlyphOutline* o, int format) {
  o->format = static_cast<std::int16_t>(format);
  o->component_count = 0;
  o->x.groups[0].count = 0;
  o->y.groups[0].count = 0;
  o->hint_total = 0;
  o->glyph = 0xFFFF;
  o->group_count = o->group_count2 = 1;
  o->small_size = 0;
}

// Moves one axis: its bounds, its coordinates and, with edge_flag, its absolute edges. Mode 1
// applies the delta passed in. Other modes compute the delta from the scaling, return it through
// delta and add it to the stored shift.
void shift_outline_axis(GlyphOutline* o, OutlineAxis* a, std::int16_t* minimum, std::int16_t* maximum,
                        std::int32_t* delta, int edge_flag, int mode, int zone_flag) {
  std::int32_t dv = *delta;
  if (mode != 1) {
    // A zero divisor is replaced by 1 to keep the divisions below valid.
    const std::int32_t D = a->scaling.divisor ? a->scaling.divisor : 1, O = a->scaling.offset;
    // A negative minimum is scaled, rounded up to a multiple of 32768 and given 32768 more. With D
    // = 16, O = 0 and minimum -5, 80 becomes 65536 and dv is 4096; a minimum of 0 gives 2048.
    if (*minimum >= 0) dv = (O + 32768) / D;
    else dv = ((D * -static_cast<std::int32_t>(*minimum) + 65535) / 32768 * 32768 + O) / D;
    *delta = dv;
    a->scaling.shift += dv;
  }
  *minimum = static_cast<std::int16_t>(*minimum + dv);
  *maximum = static_cast<std::int16_t>(*maximum + dv);
  if (edge_flag) {
    if (mode != 1 && a->zone_count > 0) {
      // zone_marker lets the reference edges be added once per outline. Their values are taken
      // before the shift below changes zones[0].
      if (zone_flag && o->zone_marker == 0 && (o->format == kSourceBS || o->format == kSourceType1)) {
        o->zone_marker = 1;
        ReferenceEdges r;
        r.count = static_cast<std::int16_t>(a->zone_count);
        for (int k = 0; k < 3 && k < a->zone_count; ++k) r.values[k] = a->zones[k];
        add_reference_edges(o, &r);
      }
      a->zones[0] = static_cast<std::int16_t>(a->zones[0] + dv);
    }
    // Edges without kEdgeAbsolute keep their value, because a width does not change when the
    // outline moves.
    for (int g = 0; g < o->group_count; ++g)
      for (int i = 0; i < a->groups[g].count; ++i)
        if (a->groups[g].edges[i].flags & kEdgeAbsolute)
          a->groups[g].edges[i].value = static_cast<std::int16_t>(a->groups[g].edges[i].value + dv);
  }
  for (int i = 0; i < o->point_count; ++i) a->coord[i] = static_cast<std::int16_t>(a->coord[i] + dv);
}

namespace {
// The low two bits are the kind: 1 and 2 change places, 3 becomes 2 and 0 stays. The remaining
// bits are kept, so 0x11 becomes 0x12.
std::uint16_t swapped_kind(std::uint16_t flags) {
  const int k = flags & 3;
  const int swapped = k == 1 ? 2 : k == 2 ? 1 : k == 3 ? 2 : 0;
  return static_cast<std::uint16_t>((flags & ~3u) | swapped);
}

// Mirrors coordinates and edges about zero but does not touch the bounds, which callers have to
// bring in line themselves. Edge kinds are swapped because a mirror turns one side of a stem into
// the other.
void negate_axis(GlyphOutline* o, OutlineAxis& a) {
  for (int i = 0; i < o->point_count; ++i) a.coord[i] = static_cast<std::int16_t>(-a.coord[i]);
  for (int g = 0; g < o->group_count; ++g)
    for (int i = 0; i < a.groups[g].count; ++i) {
      Edge& e = a.groups[g].edges[i];
      e.value = static_cast<std::int16_t>(-e.value);
      e.flags = swapped_kind(e.flags);
    }
}

void scale_axis(GlyphOutline* o, OutlineAxis& a, std::int16_t& lo, std::int16_t& hi, int s) {
  // Scales are fixed point with 4096 as 1. Rounding works on the magnitude, so both signs behave
  // alike: at scale 2048, 3 gives 2 and -3 gives -2.
  auto sc = [s](int v) {
    const long p = static_cast<long>(v) * s;
    return static_cast<std::int16_t>(p >= 0 ? (p + 2048) / 4096 : -((-p + 2048) / 4096));
  };
  lo = sc(lo), hi = sc(hi);
  for (int i = 0; i < o->point_count; ++i) a.coord[i] = sc(a.coord[i]);
  for (int g = 0; g < o->group_count; ++g)
    for (int i = 0; i < a.groups[g].count; ++i) a.groups[g].edges[i].value = sc(a.groups[g].edges[i].value);
}

// Mirror, quarter turns, scales and placement of one loaded component.
void transform_component(GlyphOutline* c, int xpos, int ypos, int sx, int sy, int t) {
  // A negative t is a mirror code: bit 0 of -t mirrors x and bit 1 mirrors y, so -3 does both.
  if (t < 0) {
    const int m = -t;
    if (m & 1) {
      negate_axis(c, c->x);
      // Shifting by the sum of the bounds puts the mirrored shape back into its old box. For a box
      // from 10 to 50 the shift is 60, and a point at 20 goes to -20 and then to 40. That is why
      // xmin and xmax need no update and the shift works on local copies.
      std::int32_t d = c->xmin + c->xmax;
      std::int16_t lo = static_cast<std::int16_t>(-c->xmax), hi = static_cast<std::int16_t>(-c->xmin);
      shift_outline_axis(c, &c->x, &lo, &hi, &d, 1, 1, 0);
    }
    if (m & 2) {
      negate_axis(c, c->y);
      std::int32_t d = c->ymin + c->ymax;
      std::int16_t lo = static_cast<std::int16_t>(-c->ymax), hi = static_cast<std::int16_t>(-c->ymin);
      shift_outline_axis(c, &c->y, &lo, &hi, &d, 1, 1, 0);
    }
  } else {
    // A quarter turn is 4500 units: 9000 gives two turns, 18000 gives none, and a remainder is
    // dropped.
    const int turns = (t / 4500) % 4;
    for (int k = 0; k < turns; ++k) {
      for (int i = 0; i < c->point_count; ++i) std::swap(c->x.coord[i], c->y.coord[i]);
      for (int g = 0; g < c->group_count; ++g) {
        EdgeGroup& xg = c->x.groups[g];
        EdgeGroup& yg = c->y.groups[g];
        // The longer list sets the number of swaps, so that all edges of both axes change sides.
        // Both axes therefore need equal edge room, which assemble provides.
        const int most = std::max(xg.count, yg.count);
        for (int i = 0; i < most; ++i) std::swap(xg.edges[i], yg.edges[i]);
        std::swap(xg.count, yg.count);
      }
      // Swapping the axes and then negating x maps (x, y) to (-y, x). The bounds follow the same
      // rule, with minimum and maximum exchanged on the negated axis.
      negate_axis(c, c->x);
      const std::int16_t xmin = c->xmin, xmax = c->xmax;
      c->xmin = static_cast<std::int16_t>(-c->ymax);
      c->xmax = static_cast<std::int16_t>(-c->ymin);
      c->ymin = xmin;
      c->ymax = xmax;
      // Hints follow their axis through the turn. Those that now belong to x also need their kind
      // swapped, to match the edges that negate_axis has just flipped.
      for (int i = 0; i < c->hint_total; ++i) {
        HintRecord& r = c->hints[i];
        r.hint ^= kHintXAxis;
        if (r.hint & kHintXAxis) r.hint = swapped_kind(r.hint);
      }
    }
  }
  // A scale of 0 is treated like 4096: the axis keeps its size.
  if (sx != 0 && sx != 4096) scale_axis(c, c->x, c->xmin, c->xmax, sx);
  if (sy != 0 && sy != 4096) scale_axis(c, c->y, c->ymin, c->ymax, sy);
  // Placement comes last because xpos and ypos name the lower left corner of the box after turning
  // and scaling.
  std::int32_t dx = xpos - c->xmin, dy = ypos - c->ymin;
  shift_outline_axis(c, &c->x, &c->xmin, &c->xmax, &dx, 1, 1, 0);
  shift_outline_axis(c, &c->y, &c->ymin, &c->ymax, &dy, 1, 1, 0);
}

// One entry of a composite: character code, position, scales and turn or mirror code. data points
// into the font image and is not owned.
struct Component {
  int code, x, y, sx, sy, t;
  const unsigned char* data;
  std::size_t length;
};

// Loads, transforms and appends every component.
int assemble(FontSource* s, const unsigned char* data, int code, const Component* comps, int count,
             GlyphOutline* o, std::size_t buffer_size, std::size_t* header_end, std::size_t* total) {
  const bool bs = s->kind == kSourceBS;
  const int little = bs ? file_little(s) : 1;
  OutlineSizing sum;
  int coding = -1;
  // The first pass only measures. The whole buffer has to be divided before the first component
  // can be decoded.
  for (int k = 0; k < count; ++k) {
    OutlineSizing z;
    int one = 0;
    const Component& c = comps[k];
    // A component that is itself a composite is refused, so assembly never nests.
    if (bs ? bs_is_composite(c.data, c.length, little) : qs_is_composite(c.data, c.length)) return kBadData;
    const int st = bs ? size_bs_glyph(s->header, c.data, c.length, little, &z, &one) : size_qs_glyph(s->header, c.data, c.length, &z);
    if (st) return st;
    // All components must agree on the reference width, since one coding value is passed to the
    // decoder for the whole composite.
    if (coding < 0) coding = one;
    else if (coding != one) return kBadData;
    // Edge room is the largest need of either axis, given to both, because a quarter turn
    // exchanges the edge lists.
    const int edges = std::max({static_cast<int>(sum.A), static_cast<int>(z.A), static_cast<int>(z.B)});
    sum.A = sum.B = static_cast<std::int16_t>(edges);
    sum.C = static_cast<std::int16_t>(sum.C + z.C);
    sum.K = static_cast<std::int16_t>(sum.K + z.K);
    sum.P = static_cast<std::int16_t>(sum.P + z.P);
    // Hint room grows by one per contour beyond the component's own count: 10 hints and 2 contours
    // add 12.
    sum.H = static_cast<std::int16_t>(sum.H + z.H + z.C);
    // The zone counts come from the font header and are the same for all components, so they are
    // taken over, not added up.
    sum.E = z.E;
    sum.F = z.F;
  }
  // An empty composite still needs one group, because reset_glyph_outline writes to group 0.
  if (count == 0) sum.K = 1;
  if (int st = layout_outline_record(o, s->kind, count, buffer_size, header_end, total, &sum)) return st;
  reset_glyph_outline(o, bs ? kSourceBS : kSourceQS);
  o->glyph = static_cast<std::uint16_t>(code);
  const unsigned char* head = bs ? data : data + 4;
  o->class_word = (host16(head) & 3) ? 12 : 0;
  o->advance = hosts16(head + 4);
  o->lsb = hosts16(head + 6);
  o->point_count = o->contour_count = 0;
  // reset_glyph_outline leaves one group behind; the count goes back to 0 so that the first
  // component starts at group 0.
  o->group_count = 0;
  bool have_box = false;
  for (int k = 0; k < count; ++k) {
    const Component& c = comps[k];
    GlyphOutline& slot = o->components[k];
    // The slot begins as a copy of the parent and so shares its arrays. The lines below move its
    // pointers past what earlier components used and cut its capacities by the same amounts. After
    // 40 points, the next component writes from coord + 40.
    new (&slot) GlyphOutline(*o);
    const int pc = o->point_count, cc = o->contour_count, gc = o->group_count, hc = o->hint_total;
    slot.x.coord += pc, slot.y.coord += pc, slot.kinds += pc, slot.point_aux += pc, slot.point_words += pc;
    slot.contour_ends += cc, slot.contour_hints += cc;
    slot.group_contours += gc, slot.x.groups += gc, slot.y.groups += gc;
    slot.hints += hc;
    slot.point_capacity -= pc, slot.contour_capacity -= cc, slot.group_capacity -= gc, slot.hint_capacity -= hc;
    // The copied hint count belongs to the parent; the slot must count its own hints from 0.
    slot.hint_total = 0;
    slot.components = nullptr;
    slot.component_capacity = 0;
    const int st = bs ? read_bs_glyph(s->header, c.data, c.length, little, static_cast<std::uint16_t>(c.code), &slot, coding)
                      : read_qs_glyph(s->header, c.data, c.length, static_cast<std::uint16_t>(c.code), &slot);
    if (st) return st;
    // Runs while the slot still holds indices local to the component; the shift to parent
    // numbering follows.
    transform_component(&slot, c.x, c.y, c.sx, c.sy, c.t);
    // Contour ends become indices into the shared arrays: with 40 earlier points, a local end of
    // 11 becomes 51.
    for (int i = 0; i < slot.contour_count; ++i) slot.contour_ends[i] = static_cast<std::int16_t>(slot.contour_ends[i] + pc);
    for (int i = 0; i < slot.hint_total; ++i) {
      HintRecord& r = slot.hints[i];
      r.point = static_cast<std::int16_t>(r.point + pc);
      // A reference is renumbered when it names a point. One that names a zone stays, as zones are
      // common to all components.
      if ((r.hint & kHintReference) && !(r.flags & kRecordZone)) r.reference = static_cast<std::uint16_t>(r.reference + pc);
    }
    // The totals grow after the component has been decoded, which fixes where the next slot
    // begins.
    o->point_count = static_cast<std::int16_t>(pc + slot.point_count);
    o->contour_count = static_cast<std::int16_t>(cc + slot.contour_count);
    o->group_count = o->group_count2 = static_cast<std::int16_t>(gc + slot.group_count);
    o->hint_total = static_cast<std::int16_t>(hc + slot.hint_total);
    if (!have_box) {
      o->xmin = slot.xmin, o->xmax = slot.xmax, o->ymin = slot.ymin, o->ymax = slot.ymax;
      have_box = true;
    } else {
      o->xmin = std::min(o->xmin, slot.xmin), o->xmax = std::max(o->xmax, slot.xmax);
      o->ymin = std::min(o->ymin, slot.ymin), o->ymax = std::max(o->ymax, slot.ymax);
    }
  }
  o->component_count = static_cast<std::int16_t>(count);
  // Composites without any group get one empty group, the same state that reset_glyph_outline sets
  // up.
  if (o->group_count == 0) {
    o->group_count = o->group_count2 = 1;
    o->group_contours[0] = 0;
    o->x.groups[0].count = o->y.groups[0].count = 0;
  }
  // The components' edges were resolved against the same font zones; the record keeps them.
  read_header_zones(s->header, o);
  // Width and right bearing follow from the merged box: an advance of 600, a left bearing of 50
  // and a width of 480 leave 70.
  o->bbox_width = static_cast<std::int16_t>(o->xmax - o->xmin);
  o->rsb = static_cast<std::int16_t>(o->advance - o->lsb - o->bbox_width);
  return 0;
}

// Bounds the component arrays on the stack; a longer composite is refused, not cut short.
constexpr int kMaxComponents = 64;
}  // namespace

int assemble_bs_composite(FontSource* s, const unsigned char* d, std::size_t n, int code, GlyphOutline* o,
                          std::size_t buffer_size, std::size_t* header_end, std::size_t* total) {
  const int little = file_little(s);
  if (n < 16) return kBadData;
  const std::size_t list = 14 + get_u16(d + 14, little);
  if (list + 2 > n) return kBadData;
  // The list length includes its own word, so a length of 26 holds two entries of 12 bytes. A
  // partial entry at the end is ignored.
  const std::size_t end = list + get_u16(d + list, little);
  if (end > n) return kBadData;
  Component comps[kMaxComponents];
  int count = 0;
  for (std::size_t at = list + 2; at + 12 <= end; at += 12) {
    if (count >= kMaxComponents) return kBadData;
    Component& c = comps[count++];
    const unsigned char* w = d + at;
    c.code = get_u16(w, little);
    c.x = get_i16(w + 2, little), c.y = get_i16(w + 4, little);
    c.sx = get_i16(w + 6, little), c.sy = get_i16(w + 8, little), c.t = get_i16(w + 10, little);
    // Components are located while the list is read, so an unknown code ends the load before the
    // buffer is laid out.
    if (int st = locate_suite_glyph(s, c.code, &c.data, &c.length)) return st;
  }
  return assemble(s, d, code, comps, count, o, buffer_size, header_end, total);
}

// Walks the same directory as size_qs_glyph but skips the contour entries and gathers the 16-byte
// component entries.
int assemble_qs_composite(FontSource* s, const unsigned char* d, std::size_t n, int code, GlyphOutline* o,
                          std::size_t buffer_size, std::size_t* header_end, std::size_t* total) {
  if (n < 20) return kBadData;
  const std::size_t edge = host16(d);
  if (edge + 2 > n) return kBadData;
  const std::size_t block_end = edge + (host16(d + edge) & ~1u);
  if (block_end + 2 > n || block_end < edge + 2) return kBadData;
  const std::size_t dir_end = block_end + host16(d + block_end);
  if (dir_end > n) return kBadData;
  Component comps[kMaxComponents];
  int count = 0;
  for (std::size_t at = block_end + 2; at + 4 <= dir_end;) {
    if (get_u32(d + at, 1) != 0xFFFFFFFFu) {
      at += 12;
      continue;
    }
    if (at + 16 > dir_end || count >= kMaxComponents) return kBadData;
    Component& c = comps[count++];
    // The fields start after the four marker bytes and fill the other twelve.
    const unsigned char* w = d + at + 4;
    c.code = host16(w);
    c.x = hosts16(w + 2), c.y = hosts16(w + 4), c.sx = hosts16(w + 6), c.sy = hosts16(w + 8), c.t = hosts16(w + 10);
    if (int st = locate_suite_glyph(s, c.code, &c.data, &c.length)) return st;
    at += 16;
  }
  return assemble(s, d, code, comps, count, o, buffer_size, header_end, total);
}

int load_bs_outline(FontSource* s, const GlyphLoad& g, GlyphOutline* o, std::size_t buffer_size,
                    std::size_t* header_end, std::size_t* total) {
  if (!s || s->kind != kSourceBS) return kWrongSourceKind;
  const unsigned char* d = nullptr;
  std::size_t n = 0;
  if (int st = locate_suite_glyph(s, g.glyph, &d, &n)) return st;
  const int little = file_little(s);
  if (n < 16) return kBadData;
  // The composite test must come before sizing: after the edge block a composite has a component
  // list in place of a point stream, and size_bs_glyph does not read one.
  if (bs_is_composite(d, n, little)) return assemble_bs_composite(s, d, n, g.glyph, o, buffer_size, header_end, total);
  OutlineSizing z;
  int one = 0;
  if (int st = size_bs_glyph(s->header, d, n, little, &z, &one)) return st;
  if (int st = layout_outline_record(o, kSourceBS, 0, buffer_size, header_end, total, &z)) return st;
  o->format = kSourceBS;
  // The width found while sizing is passed on, so both walks over the data step through references
  // alike.
  return read_bs_glyph(s->header, d, n, little, static_cast<std::uint16_t>(g.glyph), o, one);
}

int load_qs_outline(FontSource* s, const GlyphLoad& g, GlyphOutline* o, std::size_t buffer_size,
                    std::size_t* header_end, std::size_t* total) {
  if (!s || s->kind != kSourceQS) return kWrongSourceKind;
  const unsigned char* d = nullptr;
  std::size_t n = 0;
  if (int st = locate_suite_glyph(s, g.glyph, &d, &n)) return st;
  // 20 bytes is also the minimum of size_qs_glyph and assemble_qs_composite, so either path starts
  // with enough data.
  if (n < 20) return kBadData;
  if (qs_is_composite(d, n)) return assemble_qs_composite(s, d, n, g.glyph, o, buffer_size, header_end, total);
  OutlineSizing z;
  if (int st = size_qs_glyph(s->header, d, n, &z)) return st;
  if (int st = layout_outline_record(o, kSourceQS, 0, buffer_size, header_end, total, &z)) return st;
  o->format = kSourceQS;
  return read_qs_glyph(s->header, d, n, static_cast<std::uint16_t>(g.glyph), o);
}

// Finds the charstring by its index or through the glyph name of a character code, depending on
// by_index. A failed index lookup is reported as kCharStringEmpty, while the name path passes on
// the code it receives.
int load_type1_outline(FontSource* s, const GlyphLoad& g, GlyphOutline* o, std::size_t buffer_size,
                       std::size_t* header_end, std::size_t* total) {
  if (!s || s->kind != kSourceType1 || !s->type1) return kWrongSourceKind;
  int index = -1;
  if (g.by_index) {
    if (find_type1_charstring(s->type1, g.glyph, nullptr, &index) != 0) return kCharStringEmpty;
  } else {
    const char* name = nullptr;
    if (int st = type1_code_name(s, g.glyph, &name)) return st;
    if (int st = find_type1_charstring(s->type1, -1, name, &index)) return st;
  }
  OutlineSizing z;
  if (int st = count_charstring(s->type1, index, &z)) return st;
  if (int st = layout_outline_record(o, kSourceType1, 0, buffer_size, header_end, total, &z)) return st;
  reset_glyph_outline(o, kSourceType1);
  // Set after the reset, which clears small_size. An overshoot_size of 0 turns the test off.
  if (s->type1->overshoot_size > 0 && s->type1->overshoot_size > g.y_size) o->small_size = 1;
  o->glyph = static_cast<std::uint16_t>(g.glyph);
  return load_type1_glyph(s, o, g.y_size, index);
}

int load_truetype_outline(FontSource* s, const GlyphLoad& g, GlyphOutline* o, std::size_t buffer_size,
                          std::size_t* header_end, std::size_t* total) {
  if (!s || s->kind != kSourceTrueType) return kWrongSourceKind;
  const unsigned char* d = nullptr;
  std::size_t n = 0;
  if (int st = locate_truetype_glyph(s, g.glyph, &d, &n)) return st;
  int points = 0, contours = 0;
  if (int st = count_truetype_glyph(s, d, n, &points, &contours)) return st;
  // Both counts are checked before they are narrowed to 16 bits.
  if (points > 32000 || contours > 32000) return kTTBadGlyphData;
  OutlineSizing z;
  z.P = static_cast<std::int16_t>(points);
  z.C = static_cast<std::int16_t>(contours);
  z.K = 1;
  if (int st = layout_outline_record(o, kSourceTrueType, 0, buffer_size, header_end, total, &z)) return st;
  if (int st = load_truetype_glyph(s, d, n, g.glyph, o)) return st;
  o->format = kSourceTrueType;
  o->glyph = static_cast<std::uint16_t>(g.glyph);
  // Moves the outline so that its left edge lies at 0; y stays. With xmin = -20 all x coordinates
  // grow by 20. dx is saved first because xmin is overwritten at the end.
  const int dx = o->xmin;
  for (int i = 0; i < o->point_count; ++i) o->x.coord[i] = static_cast<std::int16_t>(o->x.coord[i] - dx);
  o->xmax = static_cast<std::int16_t>(o->xmax - dx);
  o->xmin = 0;
  return 0;
}

int load_qi_outline(FontSource* s, const GlyphLoad& g, GlyphOutline* o, std::size_t buffer_size,
                    std::size_t* header_end, std::size_t* total) {
  if (!s || s->kind != kSourceQI || !s->qi) return kWrongSourceKind;
  // Negative codes are refused here because the cast below would turn them into large unsigned
  // numbers.
  if (g.glyph < 0) return kGlyphEmpty;
  // Selects the glyph in s. It has to come first, as count_qi_glyph is given the source but no
  // glyph number.
  if (int st = qi_glyph_record(s, static_cast<std::uint32_t>(g.glyph))) return st;
  OutlineSizing z;
  if (int st = count_qi_glyph(s, &z)) return st;
  if (int st = layout_outline_record(o, kSourceQI, 0, buffer_size, header_end, total, &z)) return st;
  o->format = kSourceQI;
  return decode_qi_glyph(s, g.glyph, o);
}

// A null source and an unknown kind both return 1234. Other failures come unchanged from the
// loader.
int load_outline_of_kind(FontSource* s, const GlyphLoad& g, GlyphOutline* o, std::size_t buffer_size,
                         std::size_t* header_end, std::size_t* total) {
  if (!s) return 1234;
  switch (s->kind) {
    case kSourceBS: return load_bs_outline(s, g, o, buffer_size, header_end, total);
    case kSourceQS: return load_qs_outline(s, g, o, buffer_size, header_end, total);
    case kSourceType1: return load_type1_outline(s, g, o, buffer_size, header_end, total);
    case kSourceTrueType: return load_truetype_outline(s, g, o, buffer_size, header_end, total);
    case kSourceQI: return load_qi_outline(s, g, o, buffer_size, header_end, total);
    default: return 1234;
  }
}

// Fills empty stem lists with the stem widths of the glyph "D". The buffer is used as an outline
// record and must be suitably aligned for one. When the glyph is missing or fails to load, the
// function returns quietly and the lists stay as they were.
void build_reference_stems(FontSource* s, unsigned char* buffer, std::size_t buffer_size) {
  if (!s || !s->type1) return;
  Type1Font& f = *s->type1;
  f.stem_snap_arrays = 2;
  int index = -1;
  if (find_type1_charstring(&f, -1, "D", &index) != 0) return;
  GlyphLoad g;
  // The lookup gave a charstring index, not a character code, so by_index must be set with it.
  g.glyph = index;
  g.by_index = true;
  g.y_size = 1 << 20;
  auto* o = reinterpret_cast<GlyphOutline*>(buffer);
  std::size_t he = 0, total = 0;
  if (load_type1_outline(s, g, o, buffer_size, &he, &total) != 0) return;
  auto fill = [&](const OutlineAxis& a, std::int32_t* list, std::int32_t& count) {
    // A list that already has entries is kept; an empty one takes at most 12 widths.
    if (count > 0) return;
    for (int grp = 0; grp < o->group_count && count < 12; ++grp)
      for (int i = 0; i < a.groups[grp].count && count < 12; ++i) {
        const Edge& e = a.groups[grp].edges[i];
        // Stem widths only: neither positions nor zone edges.
        if (e.flags & (kEdgePosition | kEdgeAbsolute | kEdgeZoneEdge)) continue;
        // The sign of an edge value is dropped and zero widths are skipped. Equal widths are not
        // merged, so a value can appear twice in the sorted list.
        const int w = std::abs(static_cast<int>(e.value));
        if (w > 0) list[count++] = w;
      }
    std::sort(list, list + count);
  };
  // Vertical stems have their width along x, so the x edges feed the V list and the y edges the H
  // list.
  fill(o->x, f.StemSnapV, f.stem_snap_v_count);
  fill(o->y, f.StemSnapH, f.stem_snap_h_count);
  // The lists changed: their snapped widths and classes are built again.
  f.snap_size_h = f.snap_size_v = 0;
}
