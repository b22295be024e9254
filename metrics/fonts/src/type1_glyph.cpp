// The glyph loaders' sinks of the Type 1 charstring walker: the outline builder (paths,
// stems snapped to the alignment zones, flex and hint replacement, seac), the counting
// pass, and the completion of a loaded Type 1 glyph.
#include "type1_glyph.h"

#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <cstring>

#include "byte_reader.h"
#include "font_source.h"
#include "parse_helpers.h"
#include "type1_charstring_walk.h"
#include "type1_font.h"

namespace {
constexpr int kMaxOperands = 24;
constexpr int kMaxCallDepth = 10;

using type1_walk::Part;
using type1_walk::Point;

// The charstring index of a StandardEncoding code, or -1.
int standard_glyph(Type1Font* f, std::int32_t code) {
  // Goes from code to name to index. In a hires font the lookup can also switch the current Subrs
  // set, so subroutines fetched afterwards may come from another table.
  if (code < 0 || code > 255) return -1;
  const char* name = standard_encoding_table()[code];
  int index = -1;
  if (!name || std::strcmp(name, ".notdef") == 0) return -1;
  if (find_type1_charstring(f, -1, name, &index) != 0) return -1;
  return index;
}

// The bytes of subroutine n, nullptr for none or an empty one.
const unsigned char* present_subr(const Type1Font* font, int n, int& length) {
  // An empty subroutine is reported like a missing one, so the walker has a single case to handle.
  const unsigned char* s = subr_bytes(font, n, &length);
  return s && length > 0 ? s : nullptr;
}

// A seac part: false when the code names no glyph of the font.
bool seac_part(Type1Font* font, int code, const unsigned char*& data, int& length) {
  // A glyph that exists but has no bytes still gives true. The rules below have separate codes for
  // a missing and an empty component.
  const int index = standard_glyph(font, code);
  if (index < 0) return false;
  data = charstring_bytes(font, index, &length);
  return true;
}

// The walk's rules of the glyph loaders: integer operands, a cut charstring is a missing
// operand, the end of a subroutine's bytes returns, seac's parts are charstrings of their
// own and the glyph ends with the accent.
constexpr type1_walk::Rules kOutlineRules{
    .operand_limit = kMaxOperands, .call_limit = kMaxCallDepth,
    .cut_token = kOperandMissing, .operand_overflow = kOperandOverflow, .operand_missing = kOperandMissing,
    .subr_missing = kSubrMissing, .call_too_deep = kCallTooDeep, .seac_nested = kSeacNested,
    .component_missing = kSeacMissing, .component_empty = kCharStringEmpty,
    .accent_checked_first = false, .accent_starts_empty = true,
    .othersubrs = type1_walk::OtherSubrs::kStandard, .seac = type1_walk::Seac::kNested};

// The outline builder of one glyph.
struct OutlineSink : type1_walk::WalkSink<std::int32_t> {
  // Receives the walker's events and writes points, contours, edges and hint groups into the
  // caller's outline, whose capacities are fixed beforehand. The first failure is kept in status
  // and stops the walk.
  Type1Font* font;
  GlyphOutline* o;
  std::int32_t cx = 0, cy = 0;
  int contour_start = -1;  // point index of the open contour's start
  // moved means that a start point is stored but nothing is drawn from it yet; open means that the
  // contour has at least one segment.
  bool open = false, pending = false, moved = false;
  // Only the first side bearing and width count, so the parts of an accented glyph do not replace
  // those of the whole.
  bool have_sbw = false;
  std::int32_t sbx = 0, sby = 0, wx = 0, wy = 0;
  // Added to stem positions, which a charstring gives relative to its side bearing point.
  std::int32_t origin_x = 0, origin_y = 0;
  bool flex = false;
  int flex_first = 0, flex_points = 0;
  // The point at which the current group began; -1 lets a group start even at point 0.
  int group = 0, group_point = -1;
  int contour_first_record = 0;
  int group_contours = 0;
  std::int32_t adx = 0, ady = 0;
  int status = 0;

  // Keeps the first error and returns false, so that a caller can leave with it in one statement.
  bool fail(int st) {
    if (!status) status = st;
    return false;
  }

  // Edge 0 of each group is an absolute edge at zero on both axes. Position edges outside the
  // zones refer to it by index, so it must be there before a stem is added.
  void start_group_edges(int g) {
    for (OutlineAxis* a : {&o->x, &o->y}) {
      EdgeGroup& eg = a->groups[g];
      eg.count = 1;
      eg.edges[0] = Edge{0, 0xFFFF, -1, kEdgeAbsolute};
    }
    o->group_contours[g] = 0;
  }

  // The first group is written without further checks, so room for it and its edge on each axis is
  // tested here.
  bool begin() {
    if (o->group_capacity < 1 || o->x.edge_capacity < 1 || o->y.edge_capacity < 1) return fail(kOutlineOverflow);
    o->point_count = 0;
    o->contour_count = 0;
    o->hint_total = 0;
    o->group_count = o->group_count2 = 1;
    start_group_edges(0);
    return true;
  }

  bool add_point(std::int32_t x, std::int32_t y, std::int16_t kind) {
    const int n = o->point_count;
    // One point slot stays free: a capacity of 6 takes 5 points. count_charstring adds one to its
    // count for this.
    if (n + 1 >= o->point_capacity) return fail(kOutlineOverflow);
    o->x.coord[n] = static_cast<std::int16_t>(x);
    o->y.coord[n] = static_cast<std::int16_t>(y);
    o->kinds[n] = kind;
    ++o->point_count;
    return true;
  }

  // Ends the contour at its start point, adding that point only if the last one lies elsewhere.
  // Does nothing when no contour is open, so closepath followed by endchar closes once.
  bool close_contour() {
    if (!open) return true;
    const int last = o->point_count - 1;
    if (o->x.coord[last] != o->x.coord[contour_start] || o->y.coord[last] != o->y.coord[contour_start])
      if (!add_point(o->x.coord[contour_start], o->y.coord[contour_start], kOnCurve)) return false;
    if (o->contour_count >= o->contour_capacity) return fail(kOutlineOverflow);
    o->contour_ends[o->contour_count] = static_cast<std::int16_t>(o->point_count - 1);
    // Hint records are counted per contour as those added since the previous close.
    o->contour_hints[o->contour_count] = static_cast<std::int16_t>(o->hint_total - contour_first_record);
    contour_first_record = o->hint_total;
    ++o->contour_count;
    // The contour belongs to the group current at its end, even if it began in an earlier one.
    o->group_contours[group] = static_cast<std::int16_t>(o->group_contours[group] + 1);
    open = false;
    pending = true;
    moved = false;
    return true;
  }

  // A move (with the delta already applied to the current point).
  bool move() {
    // Moves within a flex only collect its points; they neither close nor start a contour.
    if (flex) {
      ++flex_points;
      return add_point(cx, cy, kOnCurve);
    }
    // A move ends an open contour even without a closepath.
    if (open) {
      if (!close_contour()) return false;
    }
    if (moved) {
      // Two moves in a row: the pending start point moves.
      o->x.coord[contour_start] = static_cast<std::int16_t>(cx);
      o->y.coord[contour_start] = static_cast<std::int16_t>(cy);
      return true;
    }
    contour_start = o->point_count;
    moved = true;
    pending = false;
    return add_point(cx, cy, kOnCurve);
  }

  bool line() {
    // The callers set cx and cy to the segment's start before this call, so the point added here
    // is the right one, for instance after a closepath with no new move.
    if (!moved && !open) {
      // A drawing command without a move starts its contour at the current point.
      contour_start = o->point_count;
      if (!add_point(cx, cy, kOnCurve)) return false;
    }
    moved = false;
    open = true;
    return true;
  }

  bool start_group_here() {
    const int at = o->point_count;
    // Hint replacements at the same point share one group.
    if (at == group_point) return true;
    // Both limits are tested before anything changes, since a group needs its hint record to tell
    // at which point it takes over.
    if (o->group_count >= o->group_capacity || o->hint_total >= o->hint_capacity) return fail(kOutlineOverflow);
    group = o->group_count++;
    o->group_count2 = o->group_count;
    group_point = at;
    start_group_edges(group);
    HintRecord& r = o->hints[o->hint_total++];
    r = HintRecord{};
    r.flags = kRecordNextGroup;
    r.point = static_cast<std::int16_t>(at);
    return true;
  }

  bool push_edge(OutlineAxis& a, Edge e) {
    EdgeGroup& g = a.groups[group];
    if (g.count >= a.edge_capacity) return fail(kOutlineOverflow);
    g.edges[g.count++] = e;
    return true;
  }

  // Zone rule: a match moves p into the zone.
  bool match_zone(std::int32_t& p, bool negative, std::int32_t& value) const {
    // Takes the first zone that holds p, in array order. Up to BlueFuzz outside still counts, but
    // only above a zone when negative is false and only below it when true. With a zone 700 to 715
    // and a fuzz of 1, 716 becomes 715 and value becomes 700.
    const Type1Font& f = *font;
    const Type1Zone* z = f.first_blue;
    for (int i = 0; z && i < f.zone_count; ++i) {
      const Type1Zone& zone = z[i];
      if (p < zone.lower - f.BlueFuzz || p > zone.upper + f.BlueFuzz) continue;
      if (p > zone.upper) {
        if (negative) continue;
        p = zone.upper;
      } else if (p < zone.lower) {
        if (!negative) continue;
        p = zone.lower;
      }
      value = zone.flat;
      return true;
    }
    return false;
  }

  // One stem; returns the index of its position edge (or -1 on failure).
  int add_stem(bool horizontal, std::int32_t pos, std::int32_t w) {
    // Adds a stem as two edges, or three when an edge of it falls in a zone: the zone's flat
    // position, the offset from it, and the width. Vertical stems are not matched with zones.
    OutlineAxis& a = horizontal ? o->y : o->x;
    std::int32_t p = type1_walk::wrap32(std::int64_t{pos} + (horizontal ? origin_y : origin_x));
    EdgeGroup& g = a.groups[group];
    bool matched = false;
    std::int32_t zone_value = 0;
    if (horizontal) {
      // The edge at the given position is tried first, on a copy so that a failed match leaves p
      // alone.
      std::int32_t q = p;
      if (match_zone(q, w < 0, zone_value)) {
        matched = true;
        p = q;
      } else {
        // Otherwise the opposite edge is tried, and on a match the stem is turned round to start
        // there. With a zone 700 to 715, a stem at 680 of width 30 becomes position 710 and width
        // -30.
        q = type1_walk::wrap32(std::int64_t{p} + w);
        if (match_zone(q, !(w < 0), zone_value)) {
          matched = true;
          p = q;
          w = type1_walk::wrap32(-std::int64_t{w});
        }
      }
    }
    int position = -1;
    if (matched) {
      const int anchor = g.count;
      if (!push_edge(a, Edge{static_cast<std::int16_t>(zone_value), 0, -1, 0x2200})) return -1;
      // The position is kept as its distance from the flat value: 710 in a zone flat at 700 gives
      // 10. load_type1_glyph later compares this with BlueShift.
      const std::int32_t rel = type1_walk::wrap32(std::int64_t{p} - zone_value);
      std::uint16_t flags = kEdgeZoneEdge;
      if (rel >= 1) flags |= 2;
      else if (rel < 0) flags |= 1;
      position = g.count;
      if (!push_edge(a, Edge{static_cast<std::int16_t>(rel), static_cast<std::uint16_t>(anchor), -1, flags})) return -1;
    } else {
      std::uint16_t flags = kEdgePosition;
      if (p != 0) flags |= w >= 1 ? 1 : 2;
      position = g.count;
      if (!push_edge(a, Edge{static_cast<std::int16_t>(p), 0, -1, flags})) return -1;
    }
    // The far edge holds the width and refers to the position edge, so it follows wherever that
    // edge is placed.
    if (!push_edge(a, Edge{static_cast<std::int16_t>(w), static_cast<std::uint16_t>(position), -1,
                           static_cast<std::uint16_t>(w < 1 ? 1 : 2)}))
      return -1;
    return position;
  }

  bool add_three_stems(bool horizontal, const std::int32_t* args) {
    std::int32_t s[3][2] = {{args[0], args[1]}, {args[2], args[3]}, {args[4], args[5]}};
    auto swap = [&](int i, int j) {
      for (int k = 0; k < 2; ++k) std::swap(s[i][k], s[j][k]);
    };
    // Sorts the stems by position, widths moving along. If the middle one is below the first,
    // either it is the lowest or the order is fully reversed; 30 10 20 becomes 10 30 20 and the
    // next test finishes it.
    if (s[1][0] < s[0][0]) {
      if (s[1][0] <= s[2][0]) swap(0, 1);
      else swap(0, 2);
    }
    if (s[1][0] > s[2][0]) swap(1, 2);
    OutlineAxis& a = horizontal ? o->y : o->x;
    const int n = a.groups[group].count;
    int at[3];
    for (int i = 0; i < 3; ++i)
      if ((at[i] = add_stem(horizontal, s[i][0], s[i][1])) < 0) return false;
    Edge* e = a.groups[group].edges;
    // The second and third positions become gaps from the far edge of the stem before: stems at
    // 100 and 200, the first 20 wide, give 200 - 100 - 20 = 80.
    e[at[1]].value = static_cast<std::int16_t>(std::int64_t{s[1][0]} - s[0][0] - s[0][1]);
    e[at[2]].value = static_cast<std::int16_t>(std::int64_t{s[2][0]} - s[1][0] - s[1][1]);
    e[at[1]].flags = static_cast<std::uint16_t>(e[at[1]].flags & ~kEdgePosition);
    e[at[2]].flags = static_cast<std::uint16_t>(e[at[2]].flags & ~kEdgePosition);
    e[at[1]].reference = static_cast<std::uint16_t>(n + 1);
    e[at[2]].reference = static_cast<std::uint16_t>(n + 3);
    return true;
  }

  bool flex_end() {
    // A flex is one reference point and six curve points; another number of moves is an error.
    if (flex_points != 7) return fail(kBadFlex);
    // Drop the reference point; the six others make two curves.
    const int ref = flex_first;
    const int n = o->point_count;
    // Only coordinates are shifted down, because the kinds of the six remaining points are written
    // anew below.
    for (int i = ref; i + 1 < n; ++i) {
      o->x.coord[i] = o->x.coord[i + 1];
      o->y.coord[i] = o->y.coord[i + 1];
    }
    --o->point_count;
    static const std::int16_t kinds[6] = {kOffCurve, kOffCurve, kOnCurve, kOffCurve, kOffCurve, kOnCurve};
    for (int i = 0; i < 6; ++i) o->kinds[ref + i] = kinds[i];
    flex = false;
    // The curves continue the contour, so the next move will close it.
    open = true;
    moved = false;
    const int last = o->point_count - 1;
    // The current point is taken from the stored outline, and the other flex_end hands it to the
    // walker's pen.
    cx = o->x.coord[last];
    cy = o->y.coord[last];
    return true;
  }

  int result(bool ok) const { return ok ? 0 : status; }

  // the walker's events
  int hsbw(Point& pen, const std::int32_t* a, Part) {
    if (!have_sbw) {
      have_sbw = true;
      sbx = a[0];
      wx = a[1];
      origin_x = pen.x;
      origin_y = pen.y;
    }
    return 0;
  }
  int sbw(Point& pen, const std::int32_t* a, Part) {
    if (!have_sbw) {
      have_sbw = true;
      sbx = a[0];
      sby = a[1];
      wx = a[2];
      wy = a[3];
      // The pen must take the vertical bearing before the origin is copied from it, or horizontal
      // stems would be off by sby.
      pen.y = type1_walk::Arithmetic<std::int32_t>::advance(pen.y, sby);
      origin_x = pen.x;
      origin_y = pen.y;
    }
    return 0;
  }
  int moveto(Point to) {
    cx = to.x, cy = to.y;
    return result(move());
  }
  int lineto(Point from, Point to) {
    // The start is set first because line may have to store it as a new contour's first point;
    // only then does the current point move to the end.
    cx = from.x, cy = from.y;
    if (!line()) return status;
    cx = to.x, cy = to.y;
    return result(add_point(cx, cy, kOnCurve));
  }
  int curveto(Point from, Point c1, Point c2, Point to) {
    cx = from.x, cy = from.y;
    if (!line()) return status;
    const Point p[3] = {c1, c2, to};
    for (int i = 0; i < 3; ++i) {
      cx = p[i].x, cy = p[i].y;
      if (!add_point(cx, cy, i == 2 ? kOnCurve : kOffCurve)) return status;
    }
    return 0;
  }
  int closepath() { return result(close_contour()); }
  int stem(bool horizontal, const std::int32_t* a) { return add_stem(horizontal, a[0], a[1]) < 0 ? status : 0; }
  int stem3(bool horizontal, const std::int32_t* a) { return result(add_three_stems(horizontal, a)); }
  const unsigned char* subr(int n, int& length) const { return present_subr(font, n, length); }
  bool component(int code, const unsigned char*& data, int& length) const { return seac_part(font, code, data, length); }
  int seac(Point, const std::int32_t* a) {
    // The offset is kept until the accent begins; the base is drawn before that.
    adx = a[1], ady = a[2];
    return 0;
  }
  // Closes a contour that the charstring left open.
  int endchar(Part) { return result(close_contour()); }
  // The accent starts a hint group of its own at its offset.
  int accent_begins(Point& pen) {
    if (!start_group_here()) return status;
    // Pen and stem origin move to the accent's offset together, so that its hints stay aligned
    // with its points. The new group keeps them apart from the base's hints.
    pen = Point{adx, ady};
    origin_x = adx, origin_y = ady;
    pending = true;
    moved = false;
    return 0;
  }
  int hint_replacement() { return result(start_group_here()); }
  int flex_begin() {
    flex = true;
    flex_points = 0;
    flex_first = o->point_count;
    return 0;
  }
  int flex_end(Point& pen) {
    // Ending a flex that was not begun is an error; flex_points would belong to an earlier one.
    if (!flex) {
      fail(kBadFlex);
      return status;
    }
    if (!flex_end()) return status;
    pen = Point{cx, cy};
    return 0;
  }
};
}  // namespace

const unsigned char* charstring_bytes(const Type1Font* f, int index, int* length) {
  *length = 0;
  // The limit is the number of entries read, not the table's capacity. The length must not be null
  // and is 0 whenever no bytes are returned.
  if (!f || !f->charstrings || index < 0 || index >= f->charstrings_count) return nullptr;
  *length = f->charstrings[index].length;
  return f->charstrings[index].data;
}

const unsigned char* subr_bytes(const Type1Font* f, int index, int* length) {
  *length = 0;
  // The limit is the capacity, because subroutines are stored by number and may leave gaps; null
  // data marks a gap.
  if (!f || !f->subrs || index < 0 || index >= f->subrs_capacity || !f->subrs[index].data) return nullptr;
  *length = f->subrs[index].length;
  return f->subrs[index].data;
}

// Builds the outline of one glyph into o. On an error during the walk the outline is partly
// filled, but advance and bearing are still written; without a charstring o is left untouched.
std::int32_t interpret_type1_glyph(FontSource* source, GlyphOutline* o, int glyph) {
  if (!source || !source->type1 || !o) return kCharStringEmpty;
  OutlineSink in{};
  in.font = source->type1;
  in.o = o;
  int len = 0;
  const unsigned char* d = charstring_bytes(in.font, glyph, &len);
  if (!d || len <= 0) return kCharStringEmpty;
  if (in.begin()) {
    const int st = type1_walk::walk_charstring<std::int32_t>(d, len, kOutlineRules, in);
    // An error already noted by the builder is kept in preference to the walker's code.
    if (st && !in.status) in.status = st;
  }
  // A charstring that ends without closing its contour gets it closed here.
  if (!in.status && in.open) in.close_contour();
  o->advance = static_cast<std::int16_t>(in.wx);
  o->lsb = static_cast<std::int16_t>(in.sbx);
  return in.status;
}

namespace {
// The counting pass walks as the outline builder does, but takes what the stack holds,
// lets endchar and return end only their own charstring, runs seac's parts as calls and
// leaves the othersubrs' results on the stack at once.
constexpr type1_walk::Rules kCountRules = [] {
  // Starting from the outline rules keeps the operand and call limits and the error codes the same
  // in both passes.
  type1_walk::Rules r = kOutlineRules;
  r.check_operands = false;
  r.divides = false;
  r.charstring_endings = true;
  r.accent_checked_first = true;
  r.accent_starts_empty = false;
  r.othersubrs = type1_walk::OtherSubrs::kCounted;
  r.seac = type1_walk::Seac::kCalled;
  return r;
}();

// Counts what the builder will need without storing it. Where the need depends on coordinates or
// zones it takes the larger case. Edge counts start at 1 for the absolute edge of each group.
struct Counter : type1_walk::WalkSink<std::int32_t> {
  const Type1Font* font;
  int h = 1, v = 1, hmax = 0, vmax = 0;
  int points = 0, contours = 0, groups = 1;
  bool open = false, first = true, flex = false;

  // Ends a hint group: its edge counts go into the maxima, since all groups get the same edge
  // capacity. The last group has no such call, so count_charstring compares it itself.
  void restart() {
    if (h > hmax) hmax = h;
    if (v > vmax) vmax = v;
    h = v = 1;
    ++groups;
  }
  void close() {
    if (open) {
      // The closing point is counted even if the contour already ends at its start, where the
      // builder adds none.
      ++points, ++contours;
      open = false;
      first = true;
    }
  }

  // the walker's events
  static int before_command(int code) { return type1_walk::defined_command(code) ? 0 : kReservedOperator; }
  int stem(bool horizontal, const std::int32_t*) {
    // A horizontal stem may take a zone edge, a position and a width, hence three; a vertical one
    // takes two.
    if (horizontal) h += 3;
    else v += 2;
    return 0;
  }
  int stem3(bool horizontal, const std::int32_t*) {
    if (horizontal) h += 9;
    else v += 6;
    return 0;
  }
  int lineto(Point, Point) {
    ++points, open = true;
    return 0;
  }
  int curveto(Point, Point, Point, Point) {
    points += 3, open = true;
    return 0;
  }
  int closepath() {
    close();
    return 0;
  }
  int moveto(Point) {
    // All seven flex points are counted, though one is dropped later, because the builder holds
    // them all until the flex ends.
    if (flex) {
      ++points;
    } else if (open) {
      // The closing point of the open contour and the new start point.
      ++contours, points += 2;
      open = false, first = false;
    } else if (first) {
      ++points;
      first = false;
    }
    return 0;
  }
  const unsigned char* subr(int n, int& length) const { return present_subr(font, n, length); }
  bool component(int code, const unsigned char*& data, int& length) const {
    // The cast is needed because the name lookup takes a font it may change: in a hires font it
    // can switch the Subrs set.
    return seac_part(const_cast<Type1Font*>(font), code, data, length);
  }
  int endchar(Part) {
    close();
    return 0;
  }
  int accent_begins(Point&) {
    restart();
    // The accent starts a contour of its own, so its first move counts a start point again.
    first = true;
    return 0;
  }
  // Hint replacement: pop gives back the argument, the subroutine of the new hints.
  int hint_replacement() {
    // Counts a group each time, even where the builder would reuse one begun at the same point.
    restart();
    return 0;
  }
  int flex_begin() {
    flex = true;
    return 0;
  }
  int flex_end(Point&) {
    flex = false;
    open = true;
    return 0;
  }
};
}  // namespace

// Gives the capacities for an outline of the glyph. On an error s is not written.
int count_charstring(const Type1Font* font, int glyph, OutlineSizing* s) {
  int len = 0;
  const unsigned char* d = charstring_bytes(font, glyph, &len);
  if (!d || len <= 0) return kCharStringEmpty;
  Counter c{};
  c.font = font;
  if (const int st = type1_walk::walk_charstring<std::int32_t>(d, len, kCountRules, c)) return st;
  c.close();
  if (c.h > c.hmax) c.hmax = c.h;
  if (c.v > c.vmax) c.vmax = c.v;
  *s = OutlineSizing{};
  s->A = static_cast<std::int16_t>(c.vmax);
  s->B = static_cast<std::int16_t>(c.hmax);
  s->C = static_cast<std::int16_t>(c.contours);
  s->K = static_cast<std::int16_t>(c.groups);
  // A box of one move, three lines and a closepath counts 1 + 3 + 1 = 5 points and asks for 6, the
  // slot that add_point keeps free.
  s->P = static_cast<std::int16_t>(c.points + 1);
  s->H = static_cast<std::int16_t>(c.groups);
  return 0;
}

// Completes the outline with its extents, bearings and stem classes. An error from the interpreter
// is returned before any of these is set.
int load_type1_glyph(FontSource* source, GlyphOutline* o, int size_y, int glyph) {
  (void)size_y;
  if (std::int32_t st = interpret_type1_glyph(source, o, glyph)) return st;
  if (o->point_count > 0) {
    coordinate_extent(o->x.coord, o->point_count, &o->xmin, &o->xmax);
    coordinate_extent(o->y.coord, o->point_count, &o->ymin, &o->ymax);
  }
  o->class_word = 0;
  o->bbox_width = static_cast<std::int16_t>(o->xmax - o->xmin);
  // What remains of the advance: 600 with a left bearing of 50 and a width of 480 leaves 70.
  o->rsb = static_cast<std::int16_t>(o->advance - o->lsb - o->bbox_width);
  o->format = kSourceType1;
  const Type1Font& f = *source->type1;
  // Stem classes of the size last prepared: x edges by the StemSnapV classes, y edges by
  // the StemSnapH ones; the first class whose bounds enclose the distance.
  auto classify = [](EdgeGroup& g, std::int32_t count, const std::int32_t* lo, const std::int32_t* hi) {
    for (int i = 0; i < g.count; ++i) {
      Edge& e = g.edges[i];
      e.stem_class = -1;
      // Absolute edges and zero distances have no width to classify and keep -1.
      if (count <= 0 || (e.flags & kEdgeAbsolute) || e.value == 0) continue;
      const std::int32_t d = std::abs(static_cast<std::int32_t>(e.value));
      // Classes overlap where their widths are closer than two thresholds: of those that
      // enclose the distance, the one of the nearest width (the first at a tie).
      std::int32_t best = 0;
      // Stops at the first lower bound not below the distance, so the classes must be in ascending
      // order of it. Both bounds are exclusive.
      for (int k = 0; k < count && lo[k] < d; ++k) {
        if (d >= hi[k]) continue;
        // With classes 70 to 90 and 85 to 105, a distance of 88 is 8 from the first middle and 7
        // from the second, so the second is taken.
        const std::int32_t off = std::abs(d - (lo[k] + hi[k]) / 2);
        if (e.stem_class < 0 || off < best) e.stem_class = static_cast<std::int16_t>(k), best = off;
      }
    }
  };
  for (int g = 0; g < o->group_count; ++g) {
    classify(o->x.groups[g], f.class_count_v, f.class_lo_v, f.class_hi_v);
    classify(o->y.groups[g], f.class_count_h, f.class_lo_h, f.class_hi_h);
    EdgeGroup& yg = o->y.groups[g];
    for (int i = 0; i < yg.count; ++i) {
      Edge& e = yg.edges[i];
      // Runs after the classes are set, since a small size clears the class again. Otherwise an
      // offset of at least BlueShift is marked as kept: with 7, an offset of 10 is marked and one
      // of 5 gets neither flag.
      if (!(e.flags & kEdgeZoneEdge)) continue;
      if (o->small_size) {
        e.flags |= kEdgeOvershootSuppressed;
        e.stem_class = -1;
      } else if (std::abs(e.value) >= f.BlueShift) {
        e.flags |= kEdgeOvershootKept;
      }
    }
  }
  return 0;
}
