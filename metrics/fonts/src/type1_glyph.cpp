// The Type 1 charstring interpreter of the glyph loaders, its counting pass and the
// completion of a loaded Type 1 glyph.
#include "type1_glyph.h"

#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <cstring>

#include "byte_reader.h"
#include "font_source.h"
#include "parse_helpers.h"
#include "type1_charstring_tokens.h"
#include "type1_font.h"

namespace {
constexpr int kMaxOperands = 24;
constexpr int kMaxCallDepth = 10;

// Charstring commands (escapes as 32 + second byte).
enum : int {
  kHstem = 1, kVstem = 3, kVmoveto = 4, kRlineto = 5, kHlineto = 6, kVlineto = 7, kRrcurveto = 8,
  kClosepath = 9, kCallsubr = 10, kReturn = 11, kEscape = 12, kHsbw = 13, kEndchar = 14, kRmoveto = 21,
  kHmoveto = 22, kVhcurveto = 30, kHvcurveto = 31,
  kDotsection = 32 + 0, kVstem3 = 32 + 1, kHstem3 = 32 + 2, kSeac = 32 + 6, kSbw = 32 + 7, kDiv = 32 + 12,
  kCallothersubr = 32 + 16, kPop = 32 + 17, kSetcurrentpoint = 32 + 33,
};

using type1_tokens::next_token;

bool reserved_command(int c) {
  switch (c) {
    case kHstem: case kVstem: case kVmoveto: case kRlineto: case kHlineto: case kVlineto: case kRrcurveto:
    case kClosepath: case kCallsubr: case kReturn: case kHsbw: case kEndchar: case kRmoveto: case kHmoveto:
    case kVhcurveto: case kHvcurveto: case kDotsection: case kVstem3: case kHstem3: case kSeac: case kSbw:
    case kDiv: case kCallothersubr: case kPop: case kSetcurrentpoint:
      return false;
    default:
      return true;
  }
}

// The charstring index of a StandardEncoding code, or -1.
int standard_glyph(Type1Font* f, std::int32_t code) {
  if (code < 0 || code > 255) return -1;
  const char* name = standard_encoding_table()[code];
  int index = -1;
  if (!name || std::strcmp(name, ".notdef") == 0) return -1;
  if (find_type1_charstring(f, -1, name, &index) != 0) return -1;
  return index;
}

struct Frame {
  const unsigned char* data;
  int length, at;
};

// The interpreter of one glyph.
struct Interpreter {
  Type1Font* font;
  GlyphOutline* o;
  std::int32_t stack[kMaxOperands];
  int sp = 0;
  std::int32_t pops[kMaxOperands];
  int pop_sp = 0;
  std::int32_t cx = 0, cy = 0;
  int contour_start = -1;  // point index of the open contour's start
  bool open = false, pending = false, moved = false;
  bool have_sbw = false;
  std::int32_t sbx = 0, sby = 0, wx = 0, wy = 0;
  std::int32_t origin_x = 0, origin_y = 0;
  bool flex = false;
  int flex_first = 0, flex_points = 0;
  int group = 0, group_point = -1;
  int contour_first_record = 0;
  int group_contours = 0;
  bool in_seac = false, drawing_base = false;
  int accent = -1;
  std::int32_t adx = 0, ady = 0;
  int status = 0;

  bool fail(int st) {
    if (!status) status = st;
    return false;
  }

  void start_group_edges(int g) {
    for (OutlineAxis* a : {&o->x, &o->y}) {
      EdgeGroup& eg = a->groups[g];
      eg.count = 1;
      eg.edges[0] = Edge{0, 0xFFFF, -1, kEdgeAbsolute};
    }
    o->group_contours[g] = 0;
  }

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
    if (n + 1 >= o->point_capacity) return fail(kOutlineOverflow);
    o->x.coord[n] = static_cast<std::int16_t>(x);
    o->y.coord[n] = static_cast<std::int16_t>(y);
    o->kinds[n] = kind;
    ++o->point_count;
    return true;
  }

  bool close_contour() {
    if (!open) return true;
    const int last = o->point_count - 1;
    if (o->x.coord[last] != o->x.coord[contour_start] || o->y.coord[last] != o->y.coord[contour_start])
      if (!add_point(o->x.coord[contour_start], o->y.coord[contour_start], kOnCurve)) return false;
    if (o->contour_count >= o->contour_capacity) return fail(kOutlineOverflow);
    o->contour_ends[o->contour_count] = static_cast<std::int16_t>(o->point_count - 1);
    o->contour_hints[o->contour_count] = static_cast<std::int16_t>(o->hint_total - contour_first_record);
    contour_first_record = o->hint_total;
    ++o->contour_count;
    o->group_contours[group] = static_cast<std::int16_t>(o->group_contours[group] + 1);
    open = false;
    pending = true;
    moved = false;
    return true;
  }

  // A move (with the delta already applied to the current point).
  bool move() {
    if (flex) {
      ++flex_points;
      return add_point(cx, cy, kOnCurve);
    }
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
    if (at == group_point) return true;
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
    OutlineAxis& a = horizontal ? o->y : o->x;
    std::int32_t p = pos + (horizontal ? origin_y : origin_x);
    EdgeGroup& g = a.groups[group];
    bool matched = false;
    std::int32_t zone_value = 0;
    if (horizontal) {
      std::int32_t q = p;
      if (match_zone(q, w < 0, zone_value)) {
        matched = true;
        p = q;
      } else {
        q = p + w;
        if (match_zone(q, !(w < 0), zone_value)) {
          matched = true;
          p = q;
          w = -w;
        }
      }
    }
    int position = -1;
    if (matched) {
      const int anchor = g.count;
      if (!push_edge(a, Edge{static_cast<std::int16_t>(zone_value), 0, -1, 0x2200})) return -1;
      const std::int32_t rel = p - zone_value;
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
    e[at[1]].value = static_cast<std::int16_t>(s[1][0] - (s[0][0] + s[0][1]));
    e[at[2]].value = static_cast<std::int16_t>(s[2][0] - (s[1][0] + s[1][1]));
    e[at[1]].flags = static_cast<std::uint16_t>(e[at[1]].flags & ~kEdgePosition);
    e[at[2]].flags = static_cast<std::uint16_t>(e[at[2]].flags & ~kEdgePosition);
    e[at[1]].reference = static_cast<std::uint16_t>(n + 1);
    e[at[2]].reference = static_cast<std::uint16_t>(n + 3);
    return true;
  }

  bool need(int k) { return sp >= k ? true : fail(kOperandMissing); }

  bool flex_end() {
    if (flex_points != 7) return fail(kBadFlex);
    // Drop the reference point; the six others make two curves.
    const int ref = flex_first;
    const int n = o->point_count;
    for (int i = ref; i + 1 < n; ++i) {
      o->x.coord[i] = o->x.coord[i + 1];
      o->y.coord[i] = o->y.coord[i + 1];
    }
    --o->point_count;
    static const std::int16_t kinds[6] = {kOffCurve, kOffCurve, kOnCurve, kOffCurve, kOffCurve, kOnCurve};
    for (int i = 0; i < 6; ++i) o->kinds[ref + i] = kinds[i];
    flex = false;
    open = true;
    moved = false;
    const int last = o->point_count - 1;
    cx = o->x.coord[last];
    cy = o->y.coord[last];
    return true;
  }

  bool run(int glyph, int depth_base);
  bool execute(const unsigned char* data, int length, int depth);
};

bool Interpreter::execute(const unsigned char* data, int length, int depth) {
  Frame frames[kMaxCallDepth + 1];
  int fp = 0;
  frames[0] = Frame{data, length, 0};
  (void)depth;
  while (true) {
    Frame& f = frames[fp];
    int kind = 0;
    std::int32_t v = 0;
    if (f.at >= f.length) {
      if (fp == 0) return true;
      --fp;  // a subroutine without return
      continue;
    }
    if (!next_token(f.data, f.length, f.at, kind, v)) return fail(kOperandMissing);
    if (kind == type1_tokens::kNumber) {
      if (sp >= kMaxOperands) return fail(kOperandOverflow);
      stack[sp++] = v;
      continue;
    }
    switch (v) {
      case kHsbw:
        if (!need(2)) return false;
        if (!have_sbw) {
          have_sbw = true;
          sbx = stack[0];
          wx = stack[1];
          origin_x = cx;
          origin_y = cy;
        }
        break;
      case kSbw:
        if (!need(4)) return false;
        if (!have_sbw) {
          have_sbw = true;
          sbx = stack[0];
          sby = stack[1];
          wx = stack[2];
          wy = stack[3];
          cy += sby;
          origin_x = cx;
          origin_y = cy;
        }
        break;
      case kRmoveto:
        if (!need(2)) return false;
        cx += stack[0], cy += stack[1];
        if (!move()) return false;
        break;
      case kHmoveto:
        if (!need(1)) return false;
        cx += stack[0];
        if (!move()) return false;
        break;
      case kVmoveto:
        if (!need(1)) return false;
        cy += stack[0];
        if (!move()) return false;
        break;
      case kRlineto:
      case kHlineto:
      case kVlineto: {
        const int k = v == kRlineto ? 2 : 1;
        if (!need(k)) return false;
        if (!line()) return false;
        if (v == kRlineto) cx += stack[0], cy += stack[1];
        else if (v == kHlineto) cx += stack[0];
        else cy += stack[0];
        if (!add_point(cx, cy, kOnCurve)) return false;
        break;
      }
      case kRrcurveto:
      case kVhcurveto:
      case kHvcurveto: {
        std::int32_t d[6] = {0, 0, 0, 0, 0, 0};
        if (v == kRrcurveto) {
          if (!need(6)) return false;
          for (int i = 0; i < 6; ++i) d[i] = stack[i];
        } else {
          if (!need(4)) return false;
          if (v == kVhcurveto) d[1] = stack[0], d[2] = stack[1], d[3] = stack[2], d[4] = stack[3];
          else d[0] = stack[0], d[2] = stack[1], d[3] = stack[2], d[5] = stack[3];
        }
        if (!line()) return false;
        for (int i = 0; i < 3; ++i) {
          cx += d[2 * i], cy += d[2 * i + 1];
          if (!add_point(cx, cy, i == 2 ? kOnCurve : kOffCurve)) return false;
        }
        break;
      }
      case kClosepath:
        if (!close_contour()) return false;
        break;
      case kCallsubr: {
        if (!need(1)) return false;
        const std::int32_t n = stack[--sp];
        if (n < 0) continue;
        int len = 0;
        const unsigned char* s = subr_bytes(font, n, &len);
        if (!s || len <= 0) return fail(kSubrMissing);
        if (fp >= kMaxCallDepth) return fail(kCallTooDeep);
        frames[++fp] = Frame{s, len, 0};
        continue;  // the operands below stay for the subroutine
      }
      case kReturn:
        if (fp > 0) --fp;
        continue;
      case kDiv: {
        if (!need(2)) return false;
        const std::int32_t b = stack[sp - 1], a = stack[sp - 2];
        --sp;
        stack[sp - 1] = b == 0 ? a : a / b;
        continue;
      }
      case kCallothersubr: {
        if (!need(2)) return false;
        const std::int32_t which = stack[--sp];
        const std::int32_t count = stack[--sp];
        if (count < 0 || count > sp) return fail(kOperandMissing);
        if (which == 3 && count == 1) {
          pops[0] = stack[--sp];
          pop_sp = 1;
          if (!start_group_here()) return false;
        } else if (which == 1 && count == 0) {
          flex = true;
          flex_points = 0;
          flex_first = o->point_count;
        } else if (which == 2 && count == 0) {
          // One more flex point follows.
        } else if (which == 0 && count == 3) {
          sp -= 3;
          if (!flex || !flex_end()) return flex ? false : fail(kBadFlex);
          pop_sp = 0;
          pops[pop_sp++] = cy;
          pops[pop_sp++] = cx;
        } else {
          sp = 0;
          pop_sp = 0;
        }
        continue;
      }
      case kPop:
        // After an othersubr that leaves nothing, pop gives 0.
        if (sp >= kMaxOperands) return fail(kOperandOverflow);
        stack[sp++] = pop_sp > 0 ? pops[--pop_sp] : 0;
        continue;
      case kSetcurrentpoint:
        if (!need(2)) return false;
        cx = stack[0], cy = stack[1];
        break;
      case kHstem:
      case kVstem:
        if (!need(2)) return false;
        if (add_stem(v == kHstem, stack[0], stack[1]) < 0) return false;
        break;
      case kHstem3:
      case kVstem3:
        if (!need(6)) return false;
        if (!add_three_stems(v == kHstem3, stack)) return false;
        break;
      case kSeac: {
        if (!need(5)) return false;
        if (in_seac) return fail(kSeacNested);
        const std::int32_t bchar = stack[3], achar = stack[4];
        adx = stack[1], ady = stack[2];
        const int base = standard_glyph(font, bchar);
        if (base < 0) return fail(kSeacMissing);
        accent = standard_glyph(font, achar);
        in_seac = true;
        drawing_base = true;
        sp = 0;
        int len = 0;
        const unsigned char* b = charstring_bytes(font, base, &len);
        if (!b || len <= 0) return fail(kCharStringEmpty);
        if (!execute(b, len, depth + 1)) return false;
        return true;  // the base glyph and its accent replace the rest
      }
      case kEndchar:
        if (!close_contour()) return false;
        if (drawing_base) {
          drawing_base = false;
          if (!start_group_here()) return false;
          if (accent < 0) return fail(kSeacMissing);
          cx = adx, cy = ady;
          origin_x = adx, origin_y = ady;
          pending = true;
          moved = false;
          sp = 0;
          int len = 0;
          const unsigned char* a = charstring_bytes(font, accent, &len);
          if (!a || len <= 0) return fail(kCharStringEmpty);
          if (!execute(a, len, depth + 1)) return false;
        }
        return true;
      default:
        break;  // any other command clears the stack
    }
    sp = 0;
  }
}
}  // namespace

const unsigned char* charstring_bytes(const Type1Font* f, int index, int* length) {
  *length = 0;
  if (!f || !f->charstrings || index < 0 || index >= f->charstrings_count) return nullptr;
  *length = f->charstrings[index].length;
  return f->charstrings[index].data;
}

const unsigned char* subr_bytes(const Type1Font* f, int index, int* length) {
  *length = 0;
  if (!f || !f->subrs || index < 0 || index >= f->subrs_capacity || !f->subrs[index].data) return nullptr;
  *length = f->subrs[index].length;
  return f->subrs[index].data;
}

std::int32_t interpret_type1_glyph(FontSource* source, GlyphOutline* o, int glyph) {
  if (!source || !source->type1 || !o) return kCharStringEmpty;
  Interpreter in{};
  in.font = source->type1;
  in.o = o;
  int len = 0;
  const unsigned char* d = charstring_bytes(in.font, glyph, &len);
  if (!d || len <= 0) return kCharStringEmpty;
  if (in.begin()) in.execute(d, len, 0);
  if (!in.status && in.open) in.close_contour();
  o->advance = static_cast<std::int16_t>(in.wx);
  o->lsb = static_cast<std::int16_t>(in.sbx);
  return in.status;
}

namespace {
struct Counter {
  const Type1Font* font;
  int h = 1, v = 1, hmax = 0, vmax = 0;
  int points = 0, contours = 0, groups = 1;
  bool open = false, first = true, flex = false, in_seac = false;
  std::int32_t stack[kMaxOperands];
  int sp = 0;
  int status = 0;

  void restart() {
    if (h > hmax) hmax = h;
    if (v > vmax) vmax = v;
    h = v = 1;
    ++groups;
  }
  void close() {
    if (open) {
      ++points, ++contours;
      open = false;
      first = true;
    }
  }
  bool run(const unsigned char* d, int n, int depth);
};

bool Counter::run(const unsigned char* d, int n, int depth) {
  if (depth > kMaxCallDepth) return status = kCallTooDeep, false;
  int at = 0, kind = 0;
  std::int32_t v = 0;
  while (at < n) {
    if (!next_token(d, n, at, kind, v)) return status = kOperandMissing, false;
    if (kind == type1_tokens::kNumber) {
      if (sp >= kMaxOperands) return status = kOperandOverflow, false;
      stack[sp++] = v;
      continue;
    }
    if (reserved_command(v)) return status = kReservedOperator, false;
    switch (v) {
      case kHstem: h += 3; break;
      case kHstem3: h += 9; break;
      case kVstem: this->v += 2; break;
      case kVstem3: this->v += 6; break;
      case kRlineto: case kHlineto: case kVlineto:
        ++points, open = true;
        break;
      case kRrcurveto: case kVhcurveto: case kHvcurveto:
        points += 3, open = true;
        break;
      case kClosepath:
        close();
        break;
      case kRmoveto: case kHmoveto: case kVmoveto:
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
        break;
      case kCallsubr: {
        if (sp < 1) return status = kOperandMissing, false;
        const std::int32_t k = stack[--sp];
        if (k < 0) continue;
        int len = 0;
        const unsigned char* s = subr_bytes(font, k, &len);
        if (!s || len <= 0) return status = kSubrMissing, false;
        if (!run(s, len, depth + 1)) return false;
        continue;
      }
      case kReturn:
        return true;
      case kDiv:
        if (sp >= 2) --sp;
        continue;
      case kCallothersubr: {
        if (sp < 2) return status = kOperandMissing, false;
        const std::int32_t which = stack[--sp], count = stack[--sp];
        if (count < 0 || count > sp) return status = kOperandMissing, false;
        if (which == 3) {
          // Hint replacement: pop gives back the argument, the subroutine of the new hints.
          restart();
          const std::int32_t arg = count >= 1 ? stack[sp - count] : 3;
          sp -= count;
          stack[sp++] = arg;
          continue;
        }
        if (which == 1) {
          flex = true;
        } else if (which == 0) {
          flex = false;
          open = true;
          sp -= count;
          stack[sp++] = 0, stack[sp++] = 0;
          continue;
        } else if (which == 2) {
          continue;  // keeps its value on the stack
        }
        sp = 0;
        continue;
      }
      case kPop:
        continue;
      case kSeac: {
        if (sp < 5) return status = kOperandMissing, false;
        if (in_seac) return status = kSeacNested, false;
        in_seac = true;
        Type1Font* f = const_cast<Type1Font*>(font);
        const int base = standard_glyph(f, stack[3]), accent = standard_glyph(f, stack[4]);
        if (base < 0 || accent < 0) return status = kSeacMissing, false;
        sp = 0;
        int len = 0;
        const unsigned char* b = charstring_bytes(font, base, &len);
        if (!b || len <= 0) return status = kCharStringEmpty, false;
        if (!run(b, len, depth + 1)) return false;
        restart();
        const unsigned char* a = charstring_bytes(font, accent, &len);
        if (!a || len <= 0) return status = kCharStringEmpty, false;
        first = true;
        return run(a, len, depth + 1);
      }
      case kEndchar:
        close();
        return true;
      default:
        break;
    }
    sp = 0;
  }
  return true;
}
}  // namespace

int count_charstring(const Type1Font* font, int glyph, OutlineSizing* s) {
  int len = 0;
  const unsigned char* d = charstring_bytes(font, glyph, &len);
  if (!d || len <= 0) return kCharStringEmpty;
  Counter c{};
  c.font = font;
  if (!c.run(d, len, 0)) return c.status;
  c.close();
  if (c.h > c.hmax) c.hmax = c.h;
  if (c.v > c.vmax) c.vmax = c.v;
  *s = OutlineSizing{};
  s->A = static_cast<std::int16_t>(c.vmax);
  s->B = static_cast<std::int16_t>(c.hmax);
  s->C = static_cast<std::int16_t>(c.contours);
  s->K = static_cast<std::int16_t>(c.groups);
  s->P = static_cast<std::int16_t>(c.points + 1);
  s->H = static_cast<std::int16_t>(c.groups);
  return 0;
}

int load_type1_glyph(FontSource* source, GlyphOutline* o, int size_y, int glyph) {
  (void)size_y;
  if (std::int32_t st = interpret_type1_glyph(source, o, glyph)) return st;
  if (o->point_count > 0) {
    coordinate_extent(o->x.coord, o->point_count, &o->xmin, &o->xmax);
    coordinate_extent(o->y.coord, o->point_count, &o->ymin, &o->ymax);
  }
  o->class_word = 0;
  o->bbox_width = static_cast<std::int16_t>(o->xmax - o->xmin);
  o->rsb = static_cast<std::int16_t>(o->advance - o->lsb - o->bbox_width);
  o->format = kSourceType1;
  const Type1Font& f = *source->type1;
  // Stem classes of the size last prepared: x edges by the StemSnapV classes, y edges by
  // the StemSnapH ones; the first class whose bounds enclose the distance.
  auto classify = [](EdgeGroup& g, std::int32_t count, const std::int32_t* lo, const std::int32_t* hi) {
    for (int i = 0; i < g.count; ++i) {
      Edge& e = g.edges[i];
      e.stem_class = -1;
      if (count <= 0 || (e.flags & kEdgeAbsolute) || e.value == 0) continue;
      const std::int32_t d = std::abs(static_cast<std::int32_t>(e.value));
      // Classes overlap where their widths are closer than two thresholds: of those that
      // enclose the distance, the one of the nearest width (the first at a tie).
      std::int32_t best = 0;
      for (int k = 0; k < count && lo[k] < d; ++k) {
        if (d >= hi[k]) continue;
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
