// "BS" and "QS" glyphs into the outline record: header metrics, the font's zones, the
// edge block with its groups, the point data with hint records and curve runs, and the
// edge resolution; the conversion of big-endian files in place.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "font_source.h"
#include "glyph_outline.h"

namespace {
constexpr int kBadPoints = 100;
constexpr int kUnresolved = 113;

std::int16_t host_i16(const unsigned char* p) { return get_i16_le(p); }
std::uint16_t host_u16(const unsigned char* p) { return get_u16(p, 1); }
std::uint32_t host_u32(const unsigned char* p) { return get_u32(p, 1); }

void swap16(unsigned char* p) { std::swap(p[0], p[1]); }
void swap32(unsigned char* p) {
  std::swap(p[0], p[3]);
  std::swap(p[1], p[2]);
}

// The glyph header's metrics (seven words at data + at).
void read_glyph_header(const unsigned char* h, GlyphOutline* o) {
  // The word at h + 2 is the point count, which the glyph readers fetch themselves. The box starts
  // at x = 0, so its width is also xmax: an advance of 600, a left bearing of 50 and a width of
  // 500 leave a right bearing of 50.
  const std::uint16_t flags = host_u16(h);
  o->class_word = (flags & 3) ? 12 : 0;
  o->advance = host_i16(h + 4);
  o->lsb = host_i16(h + 6);
  o->bbox_width = host_i16(h + 8);
  o->ymin = host_i16(h + 10);
  o->ymax = host_i16(h + 12);
  o->xmin = 0;
  o->xmax = o->bbox_width;
  o->rsb = static_cast<std::int16_t>(o->advance - o->lsb - o->bbox_width);
}

// One edge read from a group; false when the group does not fit the record.
bool store_edge(OutlineAxis& axis, int group, std::uint16_t word, bool has_ref, std::uint32_t ref, int points,
                std::uint32_t limit) {
  EdgeGroup& g = axis.groups[group];
  if (g.count >= axis.edge_capacity) return false;
  Edge& e = g.edges[g.count++];
  // The low 13 bits are a point number, which resolve_edges later replaces by a distance. Bits 13
  // and 14 are flags, and bit 15 told the caller that a reference follows. 0xA005 is point 5 with
  // flag value 1 and a reference.
  e.value = static_cast<std::int16_t>(word & 0x1FFF);
  e.flags = static_cast<std::uint16_t>((word >> 13) & 3);
  e.stem_class = -1;
  if (!has_ref) {
    e.flags |= kEdgeAbsolute;
    e.reference = 0;
  } else if (ref >= static_cast<std::uint32_t>(points)) {
    // References at or above the point count name zones, counted down from the limit: with a limit
    // of 255, a reference of 254 is zone 1. Lower ones are point numbers.
    e.flags |= kEdgeZoneReference;
    e.reference = static_cast<std::uint16_t>(limit - ref);
  } else {
    e.reference = static_cast<std::uint16_t>(ref);
  }
  return true;
}

void start_group(GlyphOutline* o, int g, int contours) {
  o->group_contours[g] = static_cast<std::int16_t>(contours);
  o->x.groups[g].count = 0;
  o->y.groups[g].count = 0;
}

// Has to run after the points are read, because edges become distances between their coordinates.
int resolve_all(GlyphOutline* o) {
  for (int g = 0; g < o->group_count; ++g) {
    if (int st = resolve_edges(&o->x.groups[g], o->x.coord, o->point_count, o->x.zones, o->x.zone_count)) return st;
    if (int st = resolve_edges(&o->y.groups[g], o->y.coord, o->point_count, o->y.zones, o->y.zone_count)) return st;
  }
  return 0;
}

// Bounded reader over a glyph's data.
struct Cursor {
  const unsigned char* d;
  std::size_t at, end;
  int little;
  bool ok = true;
  unsigned byte() {
    // A read past the end returns 0 and clears ok, which no later read sets again. Callers can
    // therefore make several reads and test ok once.
    if (at + 1 > end) return ok = false, 0;
    return d[at++];
  }
  unsigned word() {
    if (at + 2 > end) return ok = false, 0;
    const unsigned v = get_u16(d + at, little);
    at += 2;
    return v;
  }
  std::uint32_t dword() {
    if (at + 4 > end) return ok = false, 0;
    const std::uint32_t v = get_u32(d + at, little);
    at += 4;
    return v;
  }
};
}  // namespace

// Records are kept sorted by point number, and first is the index where the current contour's
// records begin. The result is null when the point has no record and create is false, or when the
// table is full. An insertion shifts the records behind it, so pointers to those no longer match
// their points.
HintRecord* hint_record_for(GlyphOutline* o, int first, int point, bool create) {
  int i = first;
  while (i < o->hint_total && o->hints[i].point < point) ++i;
  if (i < o->hint_total && o->hints[i].point == point) return &o->hints[i];
  if (!create || o->hint_total >= o->hint_capacity) return nullptr;
  std::memmove(&o->hints[i + 1], &o->hints[i], sizeof(HintRecord) * static_cast<std::size_t>(o->hint_total - i));
  o->hints[i] = HintRecord{};
  o->hints[i].point = static_cast<std::int16_t>(point);
  ++o->hint_total;
  return &o->hints[i];
}

// Word 3 of the header is its length in bytes, and no word is read beyond it. The y zones are laid
// out as for QI glyphs: 0, three reference values, then the table. The x zones are only a table.
bool read_header_zones(const unsigned char* h, GlyphOutline* o) {
  const std::size_t header_end = host_u16(h + 6);
  auto word = [&](std::size_t w, bool& ok) -> std::int16_t {
    if (2 * w + 2 > header_end) return ok = false, 0;
    return host_i16(h + 2 * w);
  };
  bool ok = true;
  const int ny = word(74, ok);
  if (!ok || ny < 0 || 4 + ny > o->y.zone_capacity) return false;
  o->y.zones[0] = 0;
  for (int i = 0; i < 3; ++i) o->y.zones[1 + i] = word(58 + i, ok);
  for (int i = 0; i < ny; ++i) o->y.zones[4 + i] = word(75 + i, ok);
  o->y.zone_count = static_cast<std::int16_t>(4 + ny);
  // The x table follows the y table directly, so its position depends on ny: with 6 y zones its
  // count is word 81 and its values start at word 82.
  const int nx = word(75 + ny, ok);
  if (!ok || nx < 0 || nx > o->x.zone_capacity) return false;
  for (int i = 0; i < nx; ++i) o->x.zones[i] = word(76 + ny + i, ok);
  o->x.zone_count = static_cast<std::int16_t>(nx);
  return ok;
}

// Turns point numbers into distances in three passes: anchored edges move to the front, the others
// are placed behind the edge they refer to, and then the values are computed. If point 3 is
// absolute at 100 and point 7 at 180 refers to it, the result is edge 0 with value 100 and edge 1
// with value 80 and reference 0. Empty or null groups succeed; 113 means an edge could not be
// resolved.
int resolve_edges(EdgeGroup* g, const std::int16_t* coord, int points, const std::int16_t* zones, int zone_count) {
  const int n = g ? g->count : 0;
  if (n == 0) return 0;
  Edge* e = g->edges;
  auto anchored = [](const Edge& x) { return (x.flags & (kEdgeAbsolute | kEdgeZoneReference)) != 0; };
  for (int i = 0; i < n; ++i) {
    // The later passes index coord and zones with these numbers unchecked, so the ranges are
    // tested first.
    if (e[i].value < 0 || e[i].value >= points) return kUnresolved;
    if ((e[i].flags & kEdgeZoneReference) && e[i].reference >= zone_count) return kUnresolved;
  }
  // Moves edge i to position to, keeping the order of those in between.
  auto move = [&](int i, int to) {
    const Edge kept = e[i];
    std::memmove(&e[to + 1], &e[to], sizeof(Edge) * static_cast<std::size_t>(i - to));
    e[to] = kept;
  };
  int placed = 0;
  for (int i = 0; i < n; ++i)
    if (anchored(e[i])) move(i, placed++);
  if (placed == 0) return kUnresolved;
  // Only the edges placed in the previous round can gain new dependants, so each round compares
  // the remaining edges with that batch alone.
  int batch_first = 0, batch_end = placed;
  while (placed < n) {
    const int before = placed;
    for (int i = placed; i < n; ++i) {
      for (int b = batch_first; b < batch_end; ++b) {
        if (e[i].reference == static_cast<std::uint16_t>(e[b].value)) {
          // The reference changes from a point number to an edge index. The index stays valid
          // because later moves only shift edges from placed upward.
          e[i].reference = static_cast<std::uint16_t>(b);
          move(i, placed++);
          break;
        }
      }
    }
    // A round that places nothing means the remaining references form a cycle or name a point
    // without a placed edge.
    if (placed == before) return kUnresolved;
    batch_first = batch_end;
    batch_end = placed;
  }
  // Going from last to first matters: a reference has a lower index, so its value is still a point
  // number when it is used here.
  for (int i = n - 1; i >= 0; --i) {
    const int p = e[i].value;
    if (e[i].flags & kEdgeAbsolute) e[i].value = coord[p];
    else if (e[i].flags & kEdgeZoneReference) e[i].value = static_cast<std::int16_t>(coord[p] - zones[e[i].reference]);
    else e[i].value = static_cast<std::int16_t>(coord[p] - coord[e[e[i].reference].value]);
  }
  return 0;
}

// Reads a glyph in the compact byte format: header, edge block, then a stream of coordinate
// deltas. The header words and the format word are in host order, the blocks themselves in the
// order given by little, matching what convert_bs_file leaves behind. The result is 0, 100 for
// malformed data or a full table, or 113 from the edge resolution.
int read_bs_glyph(const unsigned char* header, const unsigned char* data, std::size_t length, int little,
                  std::uint16_t glyph, GlyphOutline* o, int one_byte_refs) {
  if (!data || length < 18) return kBadPoints;
  o->glyph = glyph;
  read_glyph_header(data, o);
  const int header_points = host_u16(data + 2);
  o->point_count = 0;
  o->contour_count = 0;
  o->hint_total = 0;
  if (!read_header_zones(header, o)) return kBadPoints;
  // Edge block.
  Cursor c{data, 14, length, little};
  // The block length counts its own two bytes, and two more must follow the block for the format
  // word.
  const std::size_t block_end = 14 + c.word();
  if (block_end < 16 || block_end + 2 > length) return kBadPoints;
  c.end = block_end;
  const std::uint32_t limit = one_byte_refs ? 255 : 65535;
  int groups = 0;
  while (c.at < block_end) {
    // The count is signed: 2 is a group of two contours with edges on both axes, 0xFE (-2) is two
    // contours without edges, and 0 ends the groups.
    const int count = static_cast<signed char>(c.byte());
    if (!c.ok) return kBadPoints;
    if (count == 0) break;
    if (groups >= o->group_capacity) return kBadPoints;
    start_group(o, groups, std::abs(count));
    if (count > 0) {
      for (OutlineAxis* axis : {&o->x, &o->y}) {
        const unsigned edges = c.byte();
        for (unsigned i = 0; i < edges && c.ok; ++i) {
          const unsigned w = c.word();
          std::uint32_t ref = 0;
          if (w & 0x8000) ref = one_byte_refs ? c.byte() : c.word();
          if (c.ok && !store_edge(*axis, groups, static_cast<std::uint16_t>(w), (w & 0x8000) != 0, ref, header_points, limit))
            return kBadPoints;
        }
        if (!c.ok) return kBadPoints;
      }
    }
    ++groups;
  }
  if (groups == 0) start_group(o, 0, 0);
  o->group_count = o->group_count2 = static_cast<std::int16_t>(groups ? groups : 1);
  // Outline block.
  if (host_u16(data + block_end) != 2) return 0;
  Cursor s{data, block_end + 2, length, little};
  const std::size_t stream_end = block_end + 2 + s.word();
  if (!s.ok || stream_end > length || stream_end < block_end + 4) return kBadPoints;
  s.end = stream_end;
  int n = 0;
  const int cap = o->point_capacity;
  while (s.at < stream_end) {
    if (s.byte() != 255) return kBadPoints;
    if (o->contour_count >= o->contour_capacity) return kBadPoints;
    const int first = n, first_record = o->hint_total;
    int stems_x = 0, stems_y = 0;
    bool run_open = false, run_by_break = false, move_x_stem = false;
    int run_start = -1;
    unsigned prev_hint = 0;
    while (s.at < stream_end && data[s.at] != 255) {
      const unsigned flag = s.byte();
      // Bit 1 says there is no x delta and bit 4 that it is a word, so they exclude each other.
      // The contour marker 255 has both bits set, so no accepted flag can be confused with it.
      if ((flag & 5) == 5) return kBadPoints;
      int dx = 0, dy = 0;
      // A flag of 18 sets bits 2 and 16: one byte of x delta, negated, and no y delta, so a
      // following byte of 30 moves the point by (-30, 0).
      if (!(flag & 1)) dx = static_cast<int>((flag & 4) ? s.word() : s.byte());
      if (flag & 16) dx = -dx;
      if (!(flag & 2)) dy = static_cast<int>((flag & 8) ? s.word() : s.byte());
      if (flag & 32) dy = -dy;
      // Room for two points is required because the closing point is appended after the stream's
      // last one.
      if (!s.ok || n + 2 > cap) return kBadPoints;
      // Deltas continue across contours. The first point of a new contour is relative to the
      // closing point of the one before, which has the coordinates of that contour's start.
      o->x.coord[n] = static_cast<std::int16_t>(dx + (n ? o->x.coord[n - 1] : 0));
      o->y.coord[n] = static_cast<std::int16_t>(dy + (n ? o->y.coord[n - 1] : 0));
      o->kinds[n] = (flag & 128) ? kOffCurve : kOnCurve;
      unsigned hint = 0;
      if (flag & 64) {
        hint = s.byte();
        std::uint32_t ref = 0;
        if (hint & kHintReference) ref = one_byte_refs ? s.byte() : s.word();
        if (hint & kHintSkipUnit) s.byte();
        if (!s.ok) return kBadPoints;
        HintRecord* r = hint_record_for(o, first_record, n, true);
        if (!r) return kBadPoints;
        r->hint = static_cast<std::uint16_t>(hint);
        if (hint & kHintStemEdge) ((hint & kHintXAxis) ? stems_x : stems_y)++;
        // An x stem edge on the first point is held back and set on the closing point once the
        // contour is complete. The stem counter above has already counted it.
        if (n == first && (hint & (kHintStemEdge | kHintXAxis)) == (kHintStemEdge | kHintXAxis)) {
          r->hint = static_cast<std::uint16_t>(r->hint & ~(kHintStemEdge | kHintXAxis));
          move_x_stem = true;
        }
        if (hint & kHintReference) {
          if (ref >= static_cast<std::uint32_t>(header_points)) {
            r->reference = static_cast<std::uint16_t>((one_byte_refs ? 255u : 65535u) - ref);
            r->flags |= kRecordZone;
          } else {
            r->reference = static_cast<std::uint16_t>(ref);
          }
        }
        if (r->hint == 0 && r->flags == 0 && !(hint & kHintReference)) {
          // Nothing left on the first point once its x stem moved to the closing point.
          std::memmove(r, r + 1, sizeof(HintRecord) * static_cast<std::size_t>(o->hints + o->hint_total - (r + 1)));
          --o->hint_total;
        }
      }
      if (n > first) {
        const int prev = n - 1;
        const bool counts_differ = stems_x != stems_y;
        // Unequal stem counts mean a stem is still open, and no curve run may extend over it. A
        // run also ends where two on-curve points meet or at a break hint, and the end mark goes
        // on the previous point. For on, off, off, on, on the run covers points 0 to 3.
        if (run_open && prev != first &&
            ((o->kinds[n] == kOnCurve && o->kinds[prev] == kOnCurve) || counts_differ || (prev_hint & kHintRunBreak))) {
          HintRecord* r = hint_record_for(o, first_record, prev, true);
          if (!r) return kBadPoints;
          r->flags |= kRecordRunEnd;
          run_open = false;
        }
        // A break hint on the previous point ends one run and lets the next start at the same
        // point, so that record can carry both marks.
        if (o->kinds[n] == kOffCurve && (!run_open || (prev_hint & kHintRunBreak)) && !counts_differ) {
          HintRecord* r = hint_record_for(o, first_record, prev, true);
          if (!r) return kBadPoints;
          r->flags |= kRecordRunStart;
          run_by_break = (prev_hint & kHintRunBreak) != 0;
          run_open = true;
          run_start = prev;
        }
      }
      prev_hint = hint;
      ++n;
    }
    if (n == first) return kBadPoints;  // a contour without points
    // Closing point.
    const int closing = n++;
    o->x.coord[closing] = o->x.coord[first];
    o->y.coord[closing] = o->y.coord[first];
    o->kinds[closing] = kOnCurve;
    HintRecord* first_rec = hint_record_for(o, first_record, first, false);
    const HintRecord first_copy = first_rec ? *first_rec : HintRecord{};
    bool copied = false;
    if (run_open) {
      const int last = closing - 1;
      // A run still open here ends at the last point if that is on the curve. Otherwise the curve
      // continues into the closing point, which then takes the end mark.
      if (o->kinds[last] == kOnCurve) {
        HintRecord* r = hint_record_for(o, first_record, last, true);
        if (!r) return kBadPoints;
        r->flags |= kRecordRunEnd;
      } else if (run_start > first || run_by_break) {
        HintRecord* r = hint_record_for(o, first_record, closing, true);
        if (!r) return kBadPoints;
        if (first_rec) {
          *r = first_copy;
          r->point = static_cast<std::int16_t>(closing);
        }
        r->flags = static_cast<std::uint16_t>((r->flags | kRecordRunEnd) & ~kRecordRunStart);
        copied = true;
      } else if (first_rec) {
        // The run began at the first point and nothing interrupted it, so the whole contour is one
        // closed curve and keeps neither a start nor an end mark.
        first_rec->flags = static_cast<std::uint16_t>(first_rec->flags & ~kRecordRunStart);
      }
    }
    // The closing point repeats the first point's hint, but not its run start, since no run can
    // begin at the end of a contour.
    if (!copied && first_rec && (first_copy.hint || first_copy.flags)) {
      HintRecord* r = hint_record_for(o, first_record, closing, true);
      if (!r) return kBadPoints;
      r->hint = first_copy.hint;
      r->flags = static_cast<std::uint16_t>(first_copy.flags & ~kRecordRunStart);
      r->reference = first_copy.reference;
    }
    // This comes after the copies above, which would otherwise overwrite the stem bits.
    if (move_x_stem) {
      HintRecord* r = hint_record_for(o, first_record, closing, true);
      if (!r) return kBadPoints;
      r->hint = static_cast<std::uint16_t>(r->hint | kHintStemEdge | kHintXAxis);
    }
    o->contour_ends[o->contour_count] = static_cast<std::int16_t>(closing);
    o->contour_hints[o->contour_count] = static_cast<std::int16_t>(o->hint_total - first_record);
    ++o->contour_count;
  }
  o->point_count = static_cast<std::int16_t>(n);
  return resolve_all(o);
}

// Reads the word-based format: absolute coordinates, a contour directory and separate point data,
// all in host order. Unlike the BS format, the closing point is part of the data and no point is
// added. The return codes are those of read_bs_glyph.
int read_qs_glyph(const unsigned char* header, const unsigned char* data, std::size_t length, std::uint16_t glyph,
                  GlyphOutline* o) {
  if (!data || length < 20) return kBadPoints;
  o->glyph = glyph;
  read_glyph_header(data + 4, o);
  const int header_points = host_u16(data + 6);
  o->point_count = 0;
  o->contour_count = 0;
  o->hint_total = 0;
  if (!read_header_zones(header, o)) return kBadPoints;
  Cursor c{data, host_u16(data), length, 1};
  const std::size_t block_start = c.at;
  const std::size_t block_end = block_start + (c.word() & ~1u);
  if (!c.ok || block_end < block_start + 2 || block_end > length) return kBadPoints;
  c.end = block_end;
  int groups = 0;
  while (c.at < block_end) {
    const int count = static_cast<std::int16_t>(c.word());
    if (!c.ok) return kBadPoints;
    if (groups >= o->group_capacity) return kBadPoints;
    start_group(o, groups, std::abs(count));
    // A zero count does not end the list here; it is a group with edges but no contours. The
    // groups run to the end of the block, and negative counts have no edges.
    if (count >= 0) {
      for (OutlineAxis* axis : {&o->x, &o->y}) {
        const unsigned edges = c.word();
        for (unsigned i = 0; i < edges && c.ok; ++i) {
          const unsigned w = c.word();
          const std::uint32_t ref = (w & 0x8000) ? c.word() : 0;
          if (c.ok && !store_edge(*axis, groups, static_cast<std::uint16_t>(w), (w & 0x8000) != 0, ref, header_points, 65535))
            return kBadPoints;
        }
        if (!c.ok) return kBadPoints;
      }
    }
    ++groups;
  }
  if (groups == 0) start_group(o, 0, 0);
  o->group_count = o->group_count2 = static_cast<std::int16_t>(groups ? groups : 1);
  // Contour directory and point data.
  Cursor d{data, block_end, length, 1};
  const std::size_t dir_end = block_end + d.word();
  if (!d.ok || dir_end < block_end + 2 || dir_end + 4 > length) return kBadPoints;
  const std::size_t points_at = dir_end + 4;
  // The 32-bit length at dir_end counts its own four bytes, so the points occupy the range from
  // dir_end + 4 to dir_end plus that length.
  const std::size_t points_end = dir_end + host_u32(data + dir_end);
  if (points_end > length || points_end < points_at) return kBadPoints;
  d.end = dir_end;
  int n = 0;
  while (d.at < dir_end) {
    const std::uint32_t offset = d.dword();
    if (!d.ok) return kBadPoints;
    if (offset == 0xFFFFFFFFu) {
      d.at += 12;  // a component entry
      continue;
    }
    // These three words are not used; they are read only to reach the point count, the last field
    // of the 12-byte entry.
    d.word(), d.word(), d.word();
    const unsigned count = d.word();
    if (!d.ok) return kBadPoints;
    if (count == 0) continue;
    if (o->contour_count >= o->contour_capacity) return kBadPoints;
    const int first = n, first_record = o->hint_total;
    Cursor p{data, points_at + offset, points_end, 1};
    if (offset > points_end - points_at) return kBadPoints;
    int stems_x = 0, stems_y = 0;
    bool run_open = false;
    bool first_has_edge = false;
    for (unsigned i = 0; i < count; ++i) {
      const unsigned w = p.word();
      const std::int16_t x = static_cast<std::int16_t>(p.word()), y = static_cast<std::int16_t>(p.word());
      const unsigned hint = w & 0xFF;
      std::uint32_t ref = 0;
      if (hint & kHintReference) ref = p.word();
      if (hint & kHintSkipUnit) p.word();
      if (!p.ok || n >= o->point_capacity) return kBadPoints;
      // The top two bits of the first word choose the kind, counted from kQkStart, and the low
      // byte holds the hint bits.
      const std::int16_t kind = static_cast<std::int16_t>(kQkStart + (w >> 14));
      o->x.coord[n] = x;
      o->y.coord[n] = y;
      o->kinds[n] = kind;
      if (i == 0) first_has_edge = (hint & kHintEdge) != 0;
      if (hint & kHintStemEdge) ((hint & kHintXAxis) ? stems_x : stems_y)++;
      if (hint & (kHintReference | kHintRunBreak | kHintStemEdge | kHintEdge)) {
        HintRecord* r = hint_record_for(o, first_record, n, true);
        if (!r) return kBadPoints;
        r->hint = static_cast<std::uint16_t>(hint);
        if (hint & kHintReference) {
          if (ref >= static_cast<std::uint32_t>(header_points)) {
            r->reference = static_cast<std::uint16_t>(65535u - ref);
            r->flags |= kRecordZone;
          } else {
            r->reference = static_cast<std::uint16_t>(ref);
          }
        }
      }
      if (i > 0) {
        const int prev = n - 1;
        // A run ends on the current point here, not on the previous one as in the BS reader,
        // because the corner or tangent that follows a curve is its end point.
        if (run_open && ((hint & kHintStemEdge) || kind == kQkCorner || kind == kQkTangent)) {
          HintRecord* r = hint_record_for(o, first_record, n, true);
          if (!r) return kBadPoints;
          r->flags |= kRecordRunEnd;
          run_open = false;
        }
        // A run starts on the point before the first curve point, provided no stem is open. It
        // does not start on a kQkStart point when the first point of the contour has an edge hint.
        if (kind == kQkCurve && o->kinds[prev] != kQkCurve && !run_open && stems_x == stems_y &&
            !(o->kinds[prev] == kQkStart && first_has_edge)) {
          HintRecord* r = hint_record_for(o, first_record, prev, true);
          if (!r) return kBadPoints;
          r->flags |= kRecordRunStart;
          run_open = true;
        }
      }
      ++n;
    }
    const int last = n - 1;
    // The last point takes over the first point's record, replacing any hint of its own. Only its
    // run end is kept, because that belongs to the curve arriving there.
    if (HintRecord* fr = hint_record_for(o, first_record, first, false); fr && last != first) {
      const HintRecord copy = *fr;
      HintRecord* r = hint_record_for(o, first_record, last, true);
      if (!r) return kBadPoints;
      const std::uint16_t end_mark = r->flags & kRecordRunEnd;
      *r = copy;
      r->point = static_cast<std::int16_t>(last);
      r->flags = static_cast<std::uint16_t>((copy.flags & ~(kRecordRunStart | kRecordRunEnd)) | end_mark);
    }
    o->contour_ends[o->contour_count] = static_cast<std::int16_t>(last);
    o->contour_hints[o->contour_count] = static_cast<std::int16_t>(o->hint_total - first_record);
    ++o->contour_count;
  }
  o->point_count = static_cast<std::int16_t>(n);
  return resolve_all(o);
}

namespace {
// The glyph offsets of a file's index, each once.
std::vector<std::uint32_t> glyph_offsets(const unsigned char* image, long length, std::size_t index, int first,
                                         int record, std::size_t index_end, bool bs) {
  std::vector<std::uint32_t> out;
  for (std::size_t r = index + first; r + record <= index_end && r + record <= static_cast<std::size_t>(length);
       r += record) {
    // A zero code ends the index early. BS offsets are read as big-endian because convert_bs_file
    // leaves them unswapped, while the QS offsets have already been swapped.
    if (host_u16(image + r) == 0) break;
    out.push_back(bs ? get_u32(image + r + 2, 0) : host_u32(image + r + 2));
  }
  std::sort(out.begin(), out.end());
  // Several codes can share one glyph. Its data must be swapped once only, since a second swap
  // would restore the original order.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Header word 3 and the words from byte 100 up to the index, swapped; the index offset.
bool convert_header(unsigned char* image, long length, std::size_t* index) {
  // Swaps the header length first, because it bounds the rest. The bytes between word 3 and byte
  // 100 are left as they are.
  if (length < 122) return false;
  swap16(image + 6);
  *index = host_u16(image + 6);
  if (*index < 100 || *index > static_cast<std::size_t>(length)) return false;
  for (std::size_t at = 100; at + 2 <= *index; at += 2) swap16(image + at);
  return true;
}
}  // namespace

// Swaps only the fields that read_bs_glyph takes in host order: the header, the index codes with
// the word at offset 6 of each index record, the seven glyph header words and the format word.
// Edge and point streams stay big-endian and need little = 0 when read. A return of 1 can come
// after part of the image was swapped.
int convert_bs_file(unsigned char* image, long length) {
  std::size_t index = 0;
  if (!convert_header(image, length, &index)) return 1;
  if (index + 4 > static_cast<std::size_t>(length)) return 1;
  const std::size_t index_end =
      static_cast<std::size_t>(std::min<std::uint64_t>(index + std::uint64_t{get_u32(image + index, 0)}, static_cast<std::uint64_t>(length)));
  for (std::size_t r = index + 4; r + 8 <= index_end; r += 8) {
    if (get_u16(image + r, 0) == 0) break;
    swap16(image + r);
    swap16(image + r + 6);
  }
  for (std::uint32_t off : glyph_offsets(image, length, index, 4, 8, index_end, true)) {
    if (std::uint64_t{off} + 16 > static_cast<std::uint64_t>(length)) return 1;
    unsigned char* g = image + off;
    for (int w = 0; w < 7; ++w) swap16(g + 2 * w);
    // The block length stays big-endian, so it is read that way to find the format word behind the
    // block.
    const std::uint64_t format_at = off + 14ull + get_u16(g + 14, 0);
    if (format_at + 2 > static_cast<std::uint64_t>(length)) return 1;
    swap16(image + format_at);
  }
  return 0;
}

// Converts everything read_qs_glyph needs to host order, so that reader takes no byte-order
// argument. Each length is swapped before it is used to find the next block. As with BS files, a
// return of 1 can leave the image partly swapped.
int convert_qs_file(unsigned char* image, long length) {
  if (length < 122) return 1;
  swap32(image);
  std::size_t index = 0;
  if (!convert_header(image, length, &index)) return 1;
  if (index + 6 > static_cast<std::size_t>(length)) return 1;
  swap32(image + index);
  swap16(image + index + 4);
  const std::uint64_t said = static_cast<std::uint64_t>(index) + host_u32(image + index);
  const std::size_t index_end = static_cast<std::size_t>(std::min<std::uint64_t>(said, static_cast<std::uint64_t>(length)));
  for (std::size_t r = index + 6; r + 10 <= index_end; r += 10) {
    if (get_u16(image + r, 0) == 0) break;
    swap16(image + r);
    swap32(image + r + 2);
  }
  const std::size_t n = static_cast<std::size_t>(length);
  for (std::uint32_t off : glyph_offsets(image, length, index, 6, 10, index_end, false)) {
    if (off + 20ull > n) return 1;
    unsigned char* g = image + off;
    swap16(g);
    const std::size_t edge = host_u16(g);
    // The edge block cannot begin before byte 18, where the four leading bytes and the 14-byte
    // glyph header end.
    if (edge < 18 || off + edge + 2ull > n) return 1;
    for (std::size_t at = 2; at < edge; at += 2) swap16(g + at);
    swap16(g + edge);
    const std::size_t edge_end = edge + (host_u16(g + edge) & ~1u);
    if (edge_end < edge + 2 || off + edge_end + 2ull > n) return 1;
    for (std::size_t at = edge + 2; at + 2 <= edge_end; at += 2) swap16(g + at);
    swap16(g + edge_end);
    const std::size_t dir_end = edge_end + host_u16(g + edge_end);
    if (dir_end < edge_end + 2 || off + dir_end + 4ull > n) return 1;
    // Directory entries: a 32-bit offset and four words, or a component entry (the marker
    // and six words) of 16 bytes, stepped as the reader steps them.
    for (std::size_t at = edge_end + 2; at + 4 <= dir_end;) {
      swap32(g + at);
      // The marker is the same in either byte order. It has to be recognised because its entry is
      // 4 + 12 = 16 bytes long and an ordinary one 4 + 8 = 12; a wrong step would swap the
      // following entries at the wrong places.
      const bool component = host_u32(g + at) == 0xFFFFFFFFu;
      const std::size_t words = component ? 6 : 4;
      if (at + 4 + 2 * words > dir_end) return 1;
      for (std::size_t w = 0; w < words; ++w) swap16(g + at + 4 + 2 * w);
      at += 4 + 2 * words;
    }
    // This length is one 32-bit value and is swapped whole. The point data behind it consists of
    // words only, so a plain word loop converts it without decoding the points.
    swap32(g + dir_end);
    const std::uint64_t points_end = dir_end + static_cast<std::uint64_t>(host_u32(g + dir_end));
    if (points_end < dir_end + 4 || off + points_end > n) return 1;
    for (std::size_t at = dir_end + 4; at + 2 <= points_end; at += 2) swap16(g + at);
  }
  return 0;
}
