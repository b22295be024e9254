// QI glyphs into the outline record: the sign-coded QK points, curve runs, extremum marks
// of glyphs without hints, the hint types with their edges and hinted points, closing
// point copies and the compaction of the hint records.
#include "qi_glyph.h"

#include <cstring>

#include "font_source.h"
#include "qi_source.h"
#include "sarnet_state.h"

namespace {
std::uint16_t h16(const unsigned char* p) { return get_u16(p, 1); }
std::int16_t hs16(const unsigned char* p) { return get_i16_le(p); }

bool entries_are_words(const QiStructures* q) { return h16(q->fdbl + 4) == 2; }

// Value v of entry i of a hint type.
int entry_value(const QiStructures* q, const QiHintType& t, int i, int v) {
  // Word entries are t.element bytes long; byte entries pack the same values into one byte each
  // and are half as long. With element 6, value 1 of entry 2 lies at byte 14 in word form and at
  // byte 7 in byte form.
  if (entries_are_words(q)) return h16(t.entries + static_cast<std::size_t>(i) * t.element + 2 * v);
  return t.entries[static_cast<std::size_t>(i) * (t.element / 2) + v];
}

constexpr int kPrefixHeader = 24;
}  // namespace

// Finds the three length-prefixed blocks of one character and stores pointers into the image in
// q->glyph; nothing is copied, so they are valid only while the image is. count_qi_glyph and then
// decode_qi_glyph read this record, so both need a call that returned 0. The result is 111 without
// QI structures, 101 for an absent character and 100 for lengths that do not fit.
int qi_glyph_record(FontSource* s, std::uint32_t number) {
  QiStructures* q = s->qi;
  if (!q) return 111;
  const unsigned char* d = qi_character_data(q, number);
  if (!d) return 101;
  q->glyph = QiGlyphRecord{};
  const int little = q->order_word != 0;
  const unsigned char* end = q->qkdt + q->length[6];
  const std::size_t prefix = h16(q->fdbl + 2) & ~1u;
  if (d + prefix + kPrefixHeader > end) return 100;
  const unsigned char* h = d + prefix;
  // 32-bit fields keep the byte order of the file, because opening it swaps only 16-bit words.
  // They are therefore read with the little flag, while plain words go through h16 and hs16.
  const std::uint32_t record = get_u32(h, little);
  if (record < prefix + kPrefixHeader || record > static_cast<std::size_t>(end - d)) return 100;
  const unsigned char* rec_end = d + record;
  const unsigned char* at = h + kPrefixHeader;
  const unsigned char** parts[3] = {&q->glyph.contours, &q->glyph.points, &q->glyph.hints};
  std::uint32_t* sizes[3] = {&q->glyph.contour_bytes, &q->glyph.point_bytes, &q->glyph.hint_bytes};
  for (int i = 0; i < 3; ++i) {
    if (at + 4 > rec_end) return 100;
    const std::uint32_t len = get_u32(at, little);
    if (len < 4 || len > static_cast<std::size_t>(rec_end - at)) return 100;
    *parts[i] = at + 4;
    *sizes[i] = len;
    // A length includes its own four bytes, which is why later code subtracts 4 from the stored
    // sizes. An odd length steps to the even offset below it, the same step convert_character
    // takes.
    at += len & ~1u;
  }
  q->glyph.prefix = d;
  q->glyph.header = h;
  return 0;
}

// Derives the outline sizes from the block lengths and files each hint group under its type in
// q->types, with entries pointing into the image. decode_qi_glyph works from that table and zeroes
// the count of type 15, so every decode needs a fresh count before it.
int count_qi_glyph(FontSource* s, OutlineSizing* z) {
  QiStructures* q = s->qi;
  const QiGlyphRecord& g = q->glyph;
  const int little = q->order_word != 0;
  std::uint32_t points = get_u32(g.header + 6, little);
  if (points == 1) points = 2;
  // The bound keeps the doubled count below within 16 bits: 16000 points give 32000.
  if (points > 16000) return 100;
  *z = OutlineSizing{};
  z->P = static_cast<std::int16_t>(points);
  z->C = static_cast<std::int16_t>((g.contour_bytes - 4) / 12);
  z->K = 1;
  z->E = static_cast<std::int16_t>(4 + q->length[2] / 4);
  z->H = static_cast<std::int16_t>(2 * points);
  for (QiHintType& t : q->types) t = QiHintType{};
  const std::int16_t version = static_cast<std::int16_t>(h16(q->fdbl));
  // For these versions the group size includes its own four-byte head, so a stored 16 means 12
  // bytes of entries. For the others the size covers the entries alone.
  const bool with_head = version < 0 || version > 258;
  const bool bytes = h16(q->fdbl + 4) == 1;
  std::uint32_t at = 0;
  const std::uint32_t n = g.hint_bytes - 4;
  int x_edges = 0, y_edges = 0;
  while (at + 4 <= n) {
    const int type = h16(g.hints + at);
    std::uint32_t size = h16(g.hints + at + 2);
    if (with_head) {
      if (size < 4) return 100;
      size -= 4;
    }
    const unsigned char* data = g.hints + at + 4;
    std::uint32_t step = size;
    // Byte groups are padded to an even length: 5 bytes of entries are stepped over as 6. Groups
    // of a type outside 1 to 22 are stepped over in the same way but not recorded.
    if (bytes) step = (size + 1) & ~1u;
    if (at + 4 + size > n) return 100;
    if (type >= 1 && type <= 22) {
      const int element = q->size_table[type - 1];
      QiHintType& t = q->types[type];
      t.element = element;
      t.entries = data;
      // Element sizes are given for word entries, so byte data holds twice as many: 12 bytes with
      // element 4 are 3 word entries or 6 byte entries.
      t.count = bytes ? static_cast<std::int32_t>(size * 2 / element) : static_cast<std::int32_t>(size / element);
      if (type == 1 || type == 3 || type == 4 || type == 8 || type == 9) y_edges += t.count;
      if (type == 2 || type == 5 || type == 10) x_edges += t.count;
      if (type == 8 || type == 9) z->qi_links = static_cast<std::int16_t>(z->qi_links + t.count);
      if (type == 10) z->qi_points = static_cast<std::int16_t>(z->qi_points + t.count);
    }
    at += 4 + step;
  }
  z->A = static_cast<std::int16_t>(x_edges);
  z->B = static_cast<std::int16_t>(y_edges);
  return 0;
}

namespace {
struct Decoder {
  FontSource* s;
  QiStructures* q;
  GlyphOutline* o;
  int n = 0;
  int scale = 1;

  HintRecord& rec(int p) { return o->hints[p]; }
  // During decoding the hint records are indexed by point number, and a negative point field marks
  // a record as unused. The compaction at the end of decode_qi_glyph turns this into a dense list.
  bool in_use(int p) { return o->hints[p].point >= 0; }
  void use(int p) { o->hints[p].point = static_cast<std::int16_t>(p); }
  bool valid(int p) const { return p >= 0 && p < n; }

  // The position of edge i of an axis (distances followed back to their anchor).
  int position(const OutlineAxis& a, int i) {
    // Sums the distances along the reference chain. An edge of value 80 that refers to an absolute
    // edge of value 100 lies at 180; a zone edge adds its zone value instead.
    int pos = 0;
    for (int guard = 0; guard <= a.groups[0].count && i >= 0; ++guard) {
      const Edge& e = a.groups[0].edges[i];
      pos += e.value;
      if (e.flags & kEdgeAbsolute) return pos;
      if (e.flags & kEdgeZoneReference) return pos + (e.reference < a.zone_count ? a.zones[e.reference] : 0);
      // References must lead to a lower index. Stopping here, together with the guard count, keeps
      // a damaged chain from looping.
      if (e.reference >= i) break;
      i = e.reference;
    }
    return pos;
  }

  bool in_type20(int p) {
    const QiHintType& t = q->types[20];
    for (int i = 0; i < t.count; ++i)
      if (entry_value(q, t, i, 0) == p) return true;
    return false;
  }

  void add_edge(OutlineAxis& a, Edge e) {
    EdgeGroup& g = a.groups[0];
    if (g.count < a.edge_capacity) g.edges[g.count++] = e;
  }
};
}  // namespace

// Builds the outline in stages that depend on each other: zones, points with their curve-run
// marks, hints, closing points, and last the compaction. The hint stage needs the coordinates and
// zones, and the closing copies need the finished start records. A return of 100 can leave the
// outline partly filled.
int decode_qi_glyph(FontSource* s, int glyph, GlyphOutline* o) {
  QiStructures* q = s->qi;
  const QiGlyphRecord& g = q->glyph;
  const int little = q->order_word != 0;
  Decoder dc{s, q, o};
  const unsigned char* h = g.header;
  dc.scale = hs16(h + 22) == 2 ? 2 : 1;
  const int sc = dc.scale;
  o->glyph = static_cast<std::uint16_t>(glyph);
  o->class_word = 0;
  o->advance = static_cast<std::int16_t>(hs16(h + 10) * sc);
  o->lsb = static_cast<std::int16_t>(hs16(h + 12) * sc);
  o->xmin = static_cast<std::int16_t>(hs16(h + 14) * sc);
  o->xmax = static_cast<std::int16_t>(hs16(h + 16) * sc);
  o->ymin = static_cast<std::int16_t>(hs16(h + 18) * sc);
  o->ymax = static_cast<std::int16_t>(hs16(h + 20) * sc);
  o->bbox_width = o->xmax;
  o->rsb = static_cast<std::int16_t>(o->advance - o->lsb - o->bbox_width);
  // This copy stays unscaled because it is added to each stored y before the scale is applied.
  const int ymin = hs16(h + 18);
  o->x.groups[0].count = o->y.groups[0].count = 0;
  o->hint_total = 0;
  o->group_count = o->group_count2 = 1;
  // y zones: 0, the three reference values, then the stem table.
  {
    OutlineAxis& y = o->y;
    const int stems = static_cast<int>(q->length[2] / 4);
    if (4 + stems > y.zone_capacity) return 100;
    y.zones[0] = 0;
    // Zone 0 is zero and zones 1 to 3 are the reference values, so an index into the stem table
    // needs 4 added wherever a hint entry names one.
    for (int i = 0; i < 3; ++i) y.zones[1 + i] = static_cast<std::int16_t>(q->fohd32[1 + i]);
    for (int i = 0; i < stems; ++i) y.zones[4 + i] = hs16(q->fort + 4 * i);
    y.zone_count = static_cast<std::int16_t>(4 + stems);
    o->x.zone_count = 0;
  }
  // Points, contour by contour.
  const int contours = static_cast<int>((g.contour_bytes - 2) / 12);
  const int stored = static_cast<int>((g.point_bytes - 4) / 4);
  if (contours > o->contour_capacity) return 100;
  int n = 0;
  for (int c = 0; c < contours; ++c) {
    const int count = hs16(g.contours + 12 * c + 10);
    if (count < 0 || n + count > stored || n + count > o->point_capacity || n + count > o->hint_capacity) return 100;
    for (int i = 0; i < count; ++i, ++n) {
      const int X = hs16(g.points + 4 * n), Y = hs16(g.points + 4 * n + 2);
      std::int16_t kind;
      int x, y;
      // The signs of X and Y carry the point kind, and the magnitudes are stored one too high so
      // that a coordinate of 0 can still have a sign. X = -5 and Y = 7 with ymin = -200 give a
      // kQkStart point at x = 4, y = -194 before scaling.
      if (X < 0) {
        kind = Y < 0 ? kQkCorner : kQkStart;
        x = -X - 1;
      } else {
        kind = Y < 0 ? kQkTangent : kQkCurve;
        x = X - 1;
      }
      y = (Y < 0 ? -Y : Y) + ymin - 1;
      o->x.coord[n] = static_cast<std::int16_t>(x * sc);
      o->y.coord[n] = static_cast<std::int16_t>(y * sc);
      o->kinds[n] = kind;
      o->hints[n] = HintRecord{};
      o->hints[n].fit[1] = -1;
      if (i > 0) {
        const std::int16_t prev = o->kinds[n - 1];
        // A curve run is marked on the points that enclose it: the start goes on the last point
        // before the curve points, the end on the first corner or tangent after them. Both records
        // become used even when no hint names the point.
        if (kind == kQkCurve && prev != kQkCurve) {
          o->hints[n - 1].flags |= kRecordRunStart;
          o->hints[n - 1].point = static_cast<std::int16_t>(n - 1);
        }
        if ((kind == kQkCorner || kind == kQkTangent) && prev == kQkCurve) {
          o->hints[n].flags |= kRecordRunEnd;
          o->hints[n].point = static_cast<std::int16_t>(n);
        }
      }
    }
    o->contour_ends[c] = static_cast<std::int16_t>(n - 1);
  }
  o->contour_count = static_cast<std::int16_t>(contours);
  o->point_count = static_cast<std::int16_t>(n);
  o->group_contours[0] = static_cast<std::int16_t>(contours);
  dc.n = n;
  if (g.hint_bytes <= 4) {
    // Extremum marks on curve points between curve points.
    int start = 0;
    for (int c = 0; c < contours; ++c) {
      const int end = o->contour_ends[c];
      for (int i = start; i <= end && end > start; ++i) {
        // The last point of a contour stands for the start point again, so the neighbour before
        // the start is end - 1 and the one after the end is start + 1.
        const int prev = i == start ? end - 1 : i - 1;
        const int next = i == end ? start + 1 : i + 1;
        if (prev < start || next > end) continue;
        if (o->kinds[i] != kQkCurve || o->kinds[prev] != kQkCurve || o->kinds[next] != kQkCurve) continue;
        // An extreme found on the closing point is marked on the start point; the closing-point
        // step below then copies it back.
        const int target = i == end ? start : i;
        auto extreme = [&](const std::int16_t* v) {
          return (v[i] > v[prev] && v[i] > v[next]) || (v[i] < v[prev] && v[i] < v[next]);
        };
        if (extreme(o->x.coord)) {
          o->hints[target].hint |= kHintXAxis | kHintEdge;
          dc.use(target);
        }
        if (extreme(o->y.coord)) {
          o->hints[target].hint |= kHintEdge;
          dc.use(target);
        }
      }
      start = end + 1;
    }
  } else {
    // Stems between two points first.
    QiHintType& t15 = q->types[15];
    for (int i = 0; i < t15.count; ++i) {
      const int a = entry_value(q, t15, i, 0), b = entry_value(q, t15, i, 1), st = entry_value(q, t15, i, 3);
      if (!dc.valid(a) || !dc.valid(b)) continue;
      // Points strictly between the two stem points lose their records, including run marks set
      // while the points were read. This has to happen before the other types write their hints,
      // or those would be wiped too.
      for (int p = (a < b ? a : b) + 1; p < (a < b ? b : a); ++p) {
        o->hints[p] = HintRecord{};
        o->hints[p].fit[1] = -1;
      }
      o->hints[a].hint |= kHintReference | kHintStemEdge;
      o->hints[a].flags |= kRecordZone;
      o->hints[a].reference = static_cast<std::uint16_t>(st + 4);
      dc.use(a);
      o->hints[b].hint |= kHintXAxis | kHintStemEdge;
      dc.use(b);
    }
    // With its count at zero the loop below passes over type 15, which would otherwise reach the
    // unknown-type branch.
    t15.count = 0;
    // Ascending order matters: types 4 and 5 look for edges added by earlier entries, type 9 can
    // link to points marked by type 8, and types 20 and 21 only add bits to records already in
    // use.
    for (int type = 1; type <= 22; ++type) {
      const QiHintType& t = q->types[type];
      if (t.count == 0) continue;
      for (int i = 0; i < t.count; ++i) {
        const int p = entry_value(q, t, i, 0);
        if (!dc.valid(p)) continue;
        HintRecord& r = o->hints[p];
        const std::uint16_t kind2 = dc.in_type20(p) ? 2 : 1;
        switch (type) {
          case 1:
            dc.add_edge(o->y, Edge{o->y.coord[p], 0xFFFF, -1, static_cast<std::uint16_t>(kEdgeAbsolute | kind2)});
            break;
          case 2:
            dc.add_edge(o->x, Edge{o->x.coord[p], 0xFFFF, -1, static_cast<std::uint16_t>(kEdgeAbsolute | kind2)});
            break;
          case 3: {
            const int z = entry_value(q, t, i, 1) + 4;
            // The edge stores its distance from the zone: y = 510 with a zone of 500 is kept as
            // 10. An index past the zones counts as zone value 0, as it does in position().
            const int zone = z < o->y.zone_count ? o->y.zones[z] : 0;
            dc.add_edge(o->y, Edge{static_cast<std::int16_t>(o->y.coord[p] - zone), static_cast<std::uint16_t>(z), -1,
                                   static_cast<std::uint16_t>(kEdgeZoneReference | kind2)});
            break;
          }
          case 4:
          case 5: {
            OutlineAxis& a = type == 4 ? o->y : o->x;
            const int qq = entry_value(q, t, i, 1), e = entry_value(q, t, i, 2);
            if (!dc.valid(qq)) break;
            int found = -1;
            // The reference is given as a point, so the edge that lies at that point's coordinate
            // is searched for. A match always has a lower index than the edge being added, as
            // position() requires. Without a match the edge becomes absolute.
            for (int k = 0; k < a.groups[0].count && found < 0; ++k)
              if (dc.position(a, k) == a.coord[qq]) found = k;
            if (found >= 0)
              dc.add_edge(a, Edge{static_cast<std::int16_t>(a.coord[p] - dc.position(a, found)),
                                  static_cast<std::uint16_t>(found), static_cast<std::int16_t>(e), kind2});
            else
              dc.add_edge(a, Edge{a.coord[p], 0xFFFF, -1,
                                  static_cast<std::uint16_t>(kEdgeAbsolute | (type == 5 ? kind2 : 0))});
            break;
          }
          case 6: r.hint |= kHintEdge; break;
          case 7: r.hint |= kHintXAxis | kHintEdge; break;
          case 8:
            r.hint |= kHintEdge;
            r.flags |= kRecordZone;
            r.reference = static_cast<std::uint16_t>(entry_value(q, t, i, 1) + 4);
            break;
          case 9:
          case 10: {
            const int qq = entry_value(q, t, i, 1);
            const bool x = type == 10;
            // A link holds only if the other point already has an edge hint on the same axis;
            // otherwise the point keeps its edge hint without a reference.
            const bool linked = dc.valid(qq) && dc.in_use(qq) && (o->hints[qq].hint & kHintEdge) &&
                                (x ? (o->hints[qq].hint & kHintXAxis) != 0 : !(o->hints[qq].hint & kHintXAxis));
            r.hint |= kHintEdge | (x ? kHintXAxis : 0);
            if (linked) {
              r.hint |= kHintReference;
              r.reference = static_cast<std::uint16_t>(qq);
            }
            break;
          }
          case 13: r.hint |= kHintRunBreak; break;
          case 14:
            r.hint |= kHintRunBreak | kHintXAxis;
            r.flags |= kRecordZone;
            r.reference = static_cast<std::uint16_t>(entry_value(q, t, i, 1) + 4);
            break;
          case 20:
            if (dc.in_use(p)) r.hint |= 2;
            continue;
          case 21:
            if (dc.in_use(p)) r.hint |= 1;
            continue;
          default:
            if (!sarnet::qi_unknown_hint_seen) {
              sarnet::qi_unknown_hint_seen = 1;
              q->warning = 2;
            }
            // Together with the continue this ends the entry loop for the type. The warning is
            // raised once per process, until reset_state clears the flag.
            i = t.count;  // the type is skipped
            continue;
        }
        // Types 1 to 5 only add edges to the axes, so they do not put the point's record in use.
        if (type >= 6) dc.use(p);
      }
    }
  }
  // Closing points take the start point's record.
  int start = 0;
  for (int c = 0; c < contours; ++c) {
    const int end = o->contour_ends[c];
    if (end > start && dc.in_use(start)) {
      // The closing point's own run end must survive the copy, since it describes the curve that
      // arrives there and not the one leaving the start point.
      const std::uint16_t end_mark = o->hints[end].point >= 0 ? (o->hints[end].flags & kRecordRunEnd) : 0;
      o->hints[end] = o->hints[start];
      o->hints[end].point = static_cast<std::int16_t>(end);
      o->hints[end].flags = static_cast<std::uint16_t>((o->hints[end].flags & ~(kRecordRunStart | kRecordRunEnd)) | end_mark);
    }
    start = end + 1;
  }
  // Compaction in point order.
  int used = 0;
  start = 0;
  for (int c = 0; c < contours; ++c) {
    const int end = o->contour_ends[c];
    int in_contour = 0;
    for (int p = start; p <= end; ++p) {
      if (o->hints[p].point < 0) continue;
      // The write index never passes the read index, so records can move down in place without
      // overwriting one not yet read.
      if (used != p) o->hints[used] = o->hints[p];
      ++used, ++in_contour;
    }
    o->contour_hints[c] = static_cast<std::int16_t>(in_contour);
    start = end + 1;
  }
  o->hint_total = static_cast<std::int16_t>(used);
  (void)little;
  return 0;
}
