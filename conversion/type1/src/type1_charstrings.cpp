// Type 1 charstrings: contour preparation of the hint point records, the charstring of
// one outline (with its stems, hint replacement and counter control), the charstrings of
// composite characters and the per-character conversion.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "engine_values.h"
#include "type1_charstrings.h"

namespace {

// Group numbers count from 1, and 0 means that the point asks for no group. The horizontal number
// sits in spare[1], the vertical one in spare[2].
std::int16_t hgroup_of(const HintPoint& p) { return p.spare[1]; }
std::int16_t vgroup_of(const HintPoint& p) { return p.spare[2]; }

void copy_hint_words(const HintPoint& from, HintPoint& to) {
  to.hstem = from.hstem;
  to.vstem = from.vstem;
  to.spare[1] = from.spare[1];
  to.spare[2] = from.spare[2];
}

// The index of the closing record of the contour starting at s, -1 when there is none.
int closing_of(std::span<const HintPoint> p, int s, int n) {
  // A new start record before any closing record means the contour is not closed, and the search
  // must not run on into the next contour.
  for (int e = s + 1; e < n; ++e) {
    if (p[static_cast<std::size_t>(e)].kind == -1) return e;
    if (p[static_cast<std::size_t>(e)].kind == 12) return -1;
  }
  return -1;
}

void num(std::vector<std::uint8_t>& b, int v) { encode_charstring_number(v, b); }
void op(std::vector<std::uint8_t>& b, int code) { encode_charstring_operator(code, b); }

// Uses the one-number operators where one distance is zero. A move of 0 0 is still written,
// because a contour in a charstring has to begin with a moveto.
void write_move(std::vector<std::uint8_t>& b, int dx, int dy) {
  if (dx != 0 && dy != 0) num(b, dx), num(b, dy), op(b, t1op::rmoveto);
  else if (dx == 0 && dy != 0) num(b, dy), op(b, t1op::vmoveto);
  else if (dy == 0 && dx != 0) num(b, dx), op(b, t1op::hmoveto);
  else num(b, 0), num(b, 0), op(b, t1op::rmoveto);
}

// Only the first character of head_format counts: "/" selects the CharStrings form with the name,
// anything else the Subrs form with the number.
std::string entry_text(const char* head_format, const std::string& name, int number,
                       std::span<const std::uint8_t> plain, const char* tail) {
  const std::vector<std::uint8_t> enc = encrypt_charstring(plain);
  std::string e;
  char head[64];
  if (head_format[0] == '/') {
    // The name is joined as a string and kept out of the fixed buffer, so a long name is not cut
    // short.
    e = "/" + name;
    std::snprintf(head, sizeof head, " %d RD ", static_cast<int>(enc.size()));
  } else {
    std::snprintf(head, sizeof head, "dup %d %d RD ", number, static_cast<int>(enc.size()));
  }
  e += head;
  e.append(enc.begin(), enc.end());
  e += tail;
  return e;
}

// The kept stems of a list in stem order, without those that no point uses (not in the
// group of used stems) where they overlap a used stem or one taken before them.
T1HintGroup stems_to_write(const T1StemList& list, const T1HintGroup* used) {
  T1HintGroup out;
  // Stem numbers in a group are list positions plus 1. Without a group no stem counts as used.
  auto in_use = [&](int number) {
    if (!used) return false;
    for (int k = 0; k < used->count; ++k)
      if (used->stems[static_cast<std::size_t>(k)].number == number) return true;
    return false;
  };
  auto overlaps = [&](const HintStem& s, const T1HintGroup& g) {
    for (int k = 0; k < g.count; ++k) {
      const T1GroupStem& o = g.stems[static_cast<std::size_t>(k)];
      if (stems_overlap(s, HintStem{o.position, o.width})) return true;
    }
    return false;
  };
  for (int i = 0; i < list.count; ++i) {
    if (!list.Kept(i)) continue;
    const HintStem& s = list.stems[static_cast<std::size_t>(i)];
    // A used stem is taken unconditionally; an unused one must overlap neither the used group nor
    // what is already in out. Testing the whole used group first matters for order: if stem 2 is
    // used and the unused stem 1 overlaps it, stem 1 is dropped although it comes first.
    if (!in_use(i + 1) && ((used && overlaps(s, *used)) || overlaps(s, out))) continue;
    out.stems[static_cast<std::size_t>(out.count++)] = {s.position, s.width, static_cast<std::int16_t>(i + 1)};
  }
  return out;
}

// The current hint pair while the outline is written.
struct HintPair {
  int h = 0, v = 0;
};

}  // namespace

// Turns each contour round, moves its start where that lets it close with a straight line, and
// then computes the relative distances that the encoder writes. The distances come last because
// each depends on the record before it.
void prepare_contours_t1(std::span<HintPoint> p, int count) {
  const int n = std::clamp(count, 0, static_cast<int>(p.size()));
  auto at = [&](int i) -> HintPoint& { return p[static_cast<std::size_t>(i)]; };
  int last_x = 0, last_y = 0;
  for (int s = 0; s < n;) {
    if (at(s).kind != 12) {
      ++s;
      continue;
    }
    const int e = closing_of(p, s, n);
    // An unclosed contour ends the preparation; the records from there on keep the values they
    // had.
    if (e < 0) break;
    // The start and closing records stay in place and only the records between them change order,
    // which reverses the drawing direction.
    std::reverse(p.begin() + s + 1, p.begin() + e);
    // Here the contour ends with a curve into its closing record. A new start is sought at the end
    // of a straight segment, a kind 13 record right after another 13 or the start, so that
    // closepath can draw that segment. Without one the contour stays as it is.
    if (e - 1 > s && at(e - 1).kind == 14) {
      int j = -1;
      for (int i = s + 1; i < e && j < 0; ++i)
        if (at(i).kind == 13 && (at(i - 1).kind == 13 || at(i - 1).kind == 12)) j = i;
      if (j > 0) {
        // The kinds 12 A, 13 B, 14, 14, -1 A become 12 B, 14, 14, 13 A, -1 B. The old start is not
        // copied, since the old closing record takes its place as an ordinary point, so the number
        // of records stays e - s + 1 and the copy back fits exactly.
        std::vector<HintPoint> rotated;
        rotated.reserve(static_cast<std::size_t>(e - s + 1));
        HintPoint start = at(j);
        start.kind = 12;
        rotated.push_back(start);
        for (int i = j + 1; i < e; ++i) rotated.push_back(at(i));
        HintPoint old_close = at(e);
        old_close.kind = 13;
        rotated.push_back(old_close);
        for (int i = s + 1; i < j; ++i) rotated.push_back(at(i));
        HintPoint close = start;
        close.kind = -1;
        rotated.push_back(close);
        std::copy(rotated.begin(), rotated.end(), p.begin() + s);
      }
    }
    // The first move is measured from the point where the previous contour left the pen, or from
    // 0, 0 for the first contour.
    at(s).dx = static_cast<std::int16_t>(at(s).x - last_x);
    at(s).dy = static_cast<std::int16_t>(at(s).y - last_y);
    for (int i = s + 1; i <= e; ++i) {
      at(i).dx = static_cast<std::int16_t>(at(i).x - at(i - 1).x);
      at(i).dy = static_cast<std::int16_t>(at(i).y - at(i - 1).y);
    }
    // A curve may end at the closing record, and the encoder looks up the hint groups at a curve's
    // end, so this record needs the hint words of the start.
    copy_hint_words(at(s), at(e));
    // closepath does not move the current point. After a final straight segment, which closepath
    // draws, the pen is therefore still at the record before the closing one; after a final curve
    // it is at the closing record itself. A wrong choice here would shift all following contours.
    const HintPoint& last = (e - 1 > s && at(e - 1).kind == 14) || e - 1 <= s ? at(e) : at(e - 1);
    last_x = last.x;
    last_y = last.y;
    s = e + 1;
  }
}

// Encodes one prepared outline. With part false it writes a complete CharStrings entry; with part
// true it writes a subroutine without width, first move or endchar, which
// write_composite_charstring positions and calls. subr_number is set only in the second case and
// only on success.
int encode_outline_charstring(const T1EncodedOutline& o, const HintCharMetrics& header, bool part,
                              const T1HintSettings& settings, const std::string& name, T1EntryText& charstrings,
                              T1EntryText& subrs, int& subrs_counter, int& subr_number, int lenIV) {
  try {
    // The lead bytes are part of the plain string, so they are encrypted with it and count toward
    // the size limit below.
    std::vector<std::uint8_t> b(static_cast<std::size_t>(std::max(lenIV, 0)), 0);
    // hsbw takes the side bearing before the width, hence header[3] before header[2].
    if (!part) num(b, header[3]), num(b, header[2]), op(b, t1op::hsbw);
    const int n = std::clamp(o.count, 0, static_cast<int>(o.points.size()));
    auto at = [&](int i) -> const HintPoint& { return o.points[static_cast<std::size_t>(i)]; };
    // One group per direction can stay in force for the whole outline; replacement is needed once
    // either direction has more.
    const bool replacing = settings.hinting && (o.hcount > 1 || o.vcount > 1);
    HintPair current;
    if (n > 0 && settings.hinting) {
      const std::size_t m = o.counters.size();
      auto counter_block = [&](std::size_t from, std::size_t to, int othersubr) {
        for (std::size_t i = from; i < to; ++i) num(b, o.counters[i]);
        num(b, static_cast<int>(to - from));
        num(b, othersubr);
        op(b, t1op::callothersubr);
      };
      // Each block pushes its values, their count and the OtherSubrs number. With 22 values that
      // makes 24, the operand limit of a Type 1 interpreter. Longer lists are split, entry 12
      // taking a block that is followed by more and entry 13 the last: of 30 values, 8 to 29 go
      // first and 0 to 7 after them. Above 44 values no counter hints are written.
      if (m > 0 && m <= 22) {
        counter_block(0, m, 13);
      } else if (m > 22 && m <= 44) {
        counter_block(m - 22, m, 12);
        counter_block(0, m - 22, 13);
      }
      if (replacing) {
        // The outline opens with the first group that any of its points names in each direction.
        // If no point names one, the value stays 0 and, with several groups, no stems are written
        // at the start for that direction.
        for (int i = 0; i < n && current.h == 0; ++i) current.h = hgroup_of(at(i));
        for (int i = 0; i < n && current.v == 0; ++i) current.v = vgroup_of(at(i));
        const int hc = std::min<int>(o.hcount, static_cast<int>(o.hgroups.size()));
        const int vc = std::min<int>(o.vcount, static_cast<int>(o.vgroups.size()));
        if (hc == 1) write_hstems(o.hgroups[0], b);
        else if (current.h >= 1 && current.h <= hc) write_hstem_group(o.hgroups[static_cast<std::size_t>(current.h - 1)], b);
        if (vc == 1) write_vstems(o.vgroups[0], b);
        else if (current.v >= 1 && current.v <= vc) write_vstem_group(o.vgroups[static_cast<std::size_t>(current.v - 1)], b);
      } else {
        // All stems once; a stem that no point uses (a ghost stem away from the outline)
        // is left out where it overlaps another: one set of hints must not overlap.
        const T1HintGroup hs = stems_to_write(o.hstems, o.hcount == 1 ? &o.hgroups[0] : nullptr);
        const T1HintGroup vs = stems_to_write(o.vstems, o.vcount == 1 ? &o.vgroups[0] : nullptr);
        write_hstems(hs, b);
        write_vstems(vs, b);
      }
    }
    // Hint replacement before the point examined (index e), when its groups change.
    auto replace_for = [&](int e) {
      if (!replacing || e < 0 || e >= n) return;
      const int hg = hgroup_of(at(e)), vg = vgroup_of(at(e));
      HintPair next = current;
      // Looks from point e onward for the next group named in the other direction, so one
      // replacement can set both. With groups 1 and 1 in force, a point asking for horizontal
      // group 2 and a later one for vertical group 3 lead to a single change to 2 and 3.
      auto forward = [&](bool horizontal) {
        for (int i = e; i < n; ++i) {
          const int g = horizontal ? hgroup_of(at(i)) : vgroup_of(at(i));
          if (g != 0) return g;
        }
        return 0;
      };
      if (hg != 0 && hg != current.h) {
        next.h = hg;
        const int f = forward(false);
        // When no later point names a group, the one in force stays, or group 1 if there is none
        // yet.
        next.v = f != 0 ? f : (current.v != 0 ? current.v : 1);
      } else if (vg != 0 && vg != current.v) {
        next.v = vg;
        const int f = forward(true);
        next.h = f != 0 ? f : (current.h != 0 ? current.h : 1);
      } else {
        return;
      }
      // Hint replacement discards the stems of both directions, so both groups are passed even
      // when only one has changed.
      emit_hint_replacement(o.hgroups, o.hcount, o.vgroups, o.vcount, next.h, next.v, b);
      current = next;
    };
    // A part leaves out its first move, because the distance depends on where the composite places
    // it.
    if (n > 0 && !part) write_move(b, at(0).dx, at(0).dy);
    for (int i = 1; i < n; ++i) {
      const HintPoint& r = at(i);
      if (r.kind == 12) {
        // A start record after the first one closes the contour before it; the last contour is
        // closed after the loop.
        op(b, t1op::closepath);
        if (replacing) {
          // The new contour's hints are set before its move. The deciding point is the first that
          // names a group in a direction with several groups; the closing record ends the search
          // at the latest, so the groups of a later contour have no effect here.
          int e = -1;
          for (int k = i + 1; k < n && e < 0; ++k) {
            const HintPoint& q = at(k);
            if ((o.hcount > 1 && hgroup_of(q) != 0) || (o.vcount > 1 && vgroup_of(q) != 0)) e = k;
            if (q.kind == -1 && e < 0) e = k;
          }
          replace_for(e);
        }
        write_move(b, r.dx, r.dy);
      } else if (r.kind == 13) {
        // A line of zero length draws nothing, and skipping it here also avoids a hint replacement
        // on its account.
        if (r.dx == 0 && r.dy == 0) continue;
        replace_for(i);
        if (r.dx == 0) num(b, r.dy), op(b, t1op::vlineto);
        else if (r.dy == 0) num(b, r.dx), op(b, t1op::hlineto);
        else num(b, r.dx), num(b, r.dy), op(b, t1op::rlineto);
      } else if (r.kind == 14) {
        if (i + 2 >= n) break;  // a damaged curve at the end: not drawn
        const HintPoint &c2 = at(i + 1), &end = at(i + 2);
        // The groups are taken from the curve's end point, not from its control points, and
        // changed before the curve is drawn.
        replace_for(i + 2);
        const int dx1 = r.dx, dy1 = r.dy, dx2 = c2.dx, dy2 = c2.dy, dx3 = end.dx, dy3 = end.dy;
        // A curve that starts vertically and ends horizontally, or the reverse, needs four numbers
        // where the general form needs six: 0 50, 20 30, 40 0 becomes "50 20 30 40 vhcurveto".
        if (dx1 == 0 && dy3 == 0) num(b, dy1), num(b, dx2), num(b, dy2), num(b, dx3), op(b, t1op::vhcurveto);
        else if (dy1 == 0 && dx3 == 0) num(b, dx1), num(b, dx2), num(b, dy2), num(b, dy3), op(b, t1op::hvcurveto);
        else {
          for (int v : {dx1, dy1, dx2, dy2, dx3, dy3}) num(b, v);
          op(b, t1op::rrcurveto);
        }
        // Together with the loop's own step this passes all three records of the curve. The end
        // point may be the closing record.
        i += 2;
      }
    }
    if (n > 0) op(b, t1op::closepath);
    if (!part) {
      op(b, t1op::endchar);
      // The size is checked before anything is appended, so an outline that is too long leaves the
      // entry texts and the counter as they were.
      if (b.size() > static_cast<std::size_t>(kT1CharstringMax)) return kT1CharacterLeftOut;
      if (!charstrings.Append(entry_text("/", name, 0, b, "ND\n"))) return kT1NoMemory;
      return 0;
    }
    op(b, t1op::return_);
    if (b.size() > static_cast<std::size_t>(kT1CharstringMax)) return kT1CharacterLeftOut;
    // The counter moves on only after the entry has been accepted, which keeps the subroutine
    // numbers without gaps. After the standard entries 0 to 4 the first part gets number 5.
    const int number = subrs_counter + 1;
    if (!subrs.Append(entry_text("dup", name, number, b, "NP\n"))) return kT1NoMemory;
    subrs_counter = number;
    subr_number = number;
    return 0;
  } catch (const std::bad_alloc&) {
    return kT1CharacterLeftOut;
  }
}

// Writes a character as calls of part subroutines, each after a move to the part's first point.
// The parts must already be in the Subrs text; a null accent gives a character made of the base
// alone.
int write_composite_charstring(const HintCharMetrics& header, int xmin, const T1ComponentNode& base, int base_dx,
                               int base_dy, const T1ComponentNode* accent, int accent_dx, int accent_dy,
                               const std::string& name, T1EntryText& charstrings, int lenIV) {
  std::vector<std::uint8_t> b(static_cast<std::size_t>(std::max(lenIV, 0)), 0);
  num(b, header[3]), num(b, header[2]), op(b, t1op::hsbw);
  // Points of a part's frame in the character's frame.
  auto fx = [&](const T1ComponentNode& c, int x, int dx) { return x + c.xmin - dx - xmin; };
  // cx and cy follow the current point. They start at 0 because hsbw puts the pen at the side
  // bearing, and x is measured from the character's xmin. A start_x of 100 in a part with xmin 20
  // and offset -300 lies at 100 + 20 + 300 - 50 = 370 in a character with xmin 50.
  int cx = 0, cy = 0;
  const int bx = fx(base, base.start_x, base_dx), by = base.start_y - base_dy;
  num(b, bx - cx), num(b, by - cy), op(b, t1op::rmoveto);
  num(b, base.subr), op(b, t1op::callsubr);
  // The subroutine leaves the pen at the part's end point, so the accent's move is counted from
  // there: from 300, 0 to a start at 370, 500 it is "70 500 rmoveto".
  cx = fx(base, base.end_x, base_dx);
  cy = base.end_y - base_dy;
  if (accent) {
    const int ax = fx(*accent, accent->start_x, accent_dx), ay = accent->start_y - accent_dy;
    num(b, ax - cx), num(b, ay - cy), op(b, t1op::rmoveto);
    num(b, accent->subr), op(b, t1op::callsubr);
  }
  op(b, t1op::endchar);
  return charstrings.Append(entry_text("/", name, 0, b, "ND\n")) ? 0 : kT1NoMemory;
}

namespace {

enum class Source { kQI, kQB };

// Decodes, hints and prepares one part into o. 0 or a status.
int prepare_part(const T1OutlinePart& part, const T1EngineWords& engine, const T1HintSettings& settings,
                 std::span<const std::int16_t> qb_counters, bool use_qb_counters, Source source,
                 T1CharstringState& state, T1EncodedOutline& o) {
  const std::span<const std::uint8_t> bytes = part.bytes;
  // The same outline object serves both parts of a composite, so everything from the previous part
  // is cleared before the early returns.
  o.points.clear();
  o.count = 0;
  o.hstems = T1StemList{};
  o.vstems = T1StemList{};
  o.counters.clear();
  o.hgroups.clear();
  o.vgroups.clear();
  o.hcount = o.vcount = 0;
  // This is a success with count 0; the encoder then writes an entry that draws nothing.
  if (part.header[1] <= 0) return 0;  // a character without points
  if (bytes.size() < 3 || bytes[2] != 255) return kT1ByteStreamRefused;
  // The stream states its own length in its first two bytes. A value that is not positive or
  // exceeds the bytes at hand is replaced by the real size.
  int length = load_int16(bytes.data());
  if (length <= 0 || length > static_cast<int>(bytes.size())) length = static_cast<int>(bytes.size());
  const int n = std::max<int>(part.header[1], 0);
  // The records start zeroed, with one more than the header asks for; after decoding, the points
  // are counted up to the first record of kind 0.
  o.points.assign(static_cast<std::size_t>(n) + 1, HintPoint{});
  ExtbsDecoderState decoder;
  if (decode_extbs_points(bytes, o.points, decoder, n, 4, length) != 0) return kT1ByteStreamRefused;
  int count = 0;
  while (count < static_cast<int>(o.points.size()) && o.points[static_cast<std::size_t>(count)].kind != 0) ++count;
  // Start and closing records alone draw nothing: a character without points.
  if (std::none_of(o.points.begin(), o.points.begin() + count,
                   [](const HintPoint& r) { return r.kind == 13 || r.kind == 14; }))
    count = 0;
  o.count = count;
  if (settings.hinting && count > 0) {
    auto stems = std::make_unique<std::array<std::array<HintStem, kHintStemMax>, 2>>();
    static const HintPairList kNoPairs{};
    HintCharMetrics metrics = part.header;
    // The stem search gets a copy of the header with the number of points really decoded, so that
    // it agrees with the span passed along.
    metrics[1] = static_cast<std::int16_t>(count);
    find_hint_stems(std::span<HintPoint>(o.points.data(), static_cast<std::size_t>(count)), metrics, engine.font,
                    engine.ghosts_off, part.horizontal ? *part.horizontal : kNoPairs,
                    part.vertical ? *part.vertical : kNoPairs, engine.zones, (*stems)[0], (*stems)[1],
                    engine.link_stems);
    o.hstems.Assign((*stems)[0]);
    o.vstems.Assign((*stems)[1]);
  }
  // This runs with or without hinting, since the encoder draws from dx and dy. The stem search
  // comes before it and sees the points in decoded order; the hint words move with their records.
  prepare_contours_t1(o.points, count);
  // Pruning comes before counters and groups, because both are built from the stem lists it may
  // change.
  if (settings.hinting && settings.pruning) prune_idle_stems(o.points, count, o.hstems, o.vstems);
  o.counters.clear();
  if (settings.hinting && settings.counter_control) {
    // For QI typefaces the counter values are computed from the stems; for QB they come from the
    // caller and are used only for characters that are not composites.
    if (source == Source::kQI) {
      std::array<std::int16_t, kCounterWordMax> words{};
      int word_count = 0;
      find_stem_counters(std::span<const HintPoint>(o.points.data(), static_cast<std::size_t>(count)), count,
                         std::span<const HintStem>(o.hstems.stems.data(), static_cast<std::size_t>(o.hstems.count)),
                         std::span<const HintStem>(o.vstems.stems.data(), static_cast<std::size_t>(o.vstems.count)),
                         words, word_count, state.counter_storage);
      // The count is used as an iterator offset next, so it has to lie within the array.
      word_count = std::clamp(word_count, 0, kCounterWordMax);
      o.counters.assign(words.begin(), words.begin() + word_count);
      // Two zeros alone describe no counters, and dropping them saves a callothersubr without
      // effect.
      if (o.counters.size() == 2 && o.counters[0] == 0 && o.counters[1] == 0) o.counters.clear();
    } else if (use_qb_counters) {
      o.counters.assign(qb_counters.begin(), qb_counters.end());
    }
  }
  o.hcount = o.vcount = 0;
  o.hgroups.clear();
  o.vgroups.clear();
  if (settings.hinting) {
    const int st = build_hint_groups(o.points, count, o.hstems, o.vstems, o.hgroups, o.hcount, o.vgroups, o.vcount);
    if (st != 0) return st;
  }
  return 0;
}

// The end point a part leaves the current point at: the last contour's closing record
// when it ends with a curve, else the record before it.
void part_end(const T1EncodedOutline& o, int& x, int& y) {
  // Follows the same rule as the end of prepare_contours_t1; the two must agree, since the
  // composite's next move starts from this point. Without a closing record the result is 0, 0.
  x = y = 0;
  for (int e = o.count - 1; e >= 0; --e) {
    const HintPoint& r = o.points[static_cast<std::size_t>(e)];
    if (r.kind != -1) continue;
    const HintPoint& prev = e > 0 ? o.points[static_cast<std::size_t>(e - 1)] : r;
    const HintPoint& last = (prev.kind == 14 || prev.kind == 12 || e == 0) ? r : prev;
    x = last.x;
    y = last.y;
    return;
  }
}

// Converts one character and records its status in state. A plain character is encoded directly; a
// composite has each part turned into a subroutine once, and later characters using the same part
// number call it again.
int convert_any(Source source, const T1OutlinePart& character, const T1OutlinePart& base,
                const T1OutlinePart& accent, const T1EngineWords& engine, T1EntryText& charstrings,
                T1EntryText& subrs, const std::string& name, bool composite, const T1HintSettings& settings,
                std::span<const std::int16_t> counters, T1CharstringState& state, int lenIV) {
  try {
    // The standard subroutines go in ahead of the first character, and the counter is set to the
    // last of their numbers, 4.
    if (state.first_character) {
      state.components.clear();
      write_standard_subrs(subrs, lenIV);
      state.subrs_counter = 4;
      state.first_character = false;
    }
    auto find = [&](long number) -> const T1ComponentNode* {
      // A part number of zero or less is never matched, so such a part is not shared.
      if (number <= 0) return nullptr;
      for (const T1ComponentNode& c : state.components)
        if (c.number == number) return &c;
      return nullptr;
    };
    const T1OutlinePart* parts[2] = {composite ? &base : &character, composite ? &accent : nullptr};
    bool reuse = false;
    int status = 0;
    auto outline = std::make_unique<T1EncodedOutline>();
    for (const T1OutlinePart* p : parts) {
      if (!p) continue;
      // The part already exists as a subroutine. A plain character found this way is written as a
      // call of it, which saves encoding the outline twice.
      if (find(p->number)) {
        if (!composite) reuse = true;
        continue;
      }
      status = prepare_part(*p, engine, settings, counters, !composite, source, state, *outline);
      if (status != 0) break;
      int subr = 0;
      status = encode_outline_charstring(*outline, p->header, composite, settings, name, charstrings, subrs,
                                         state.subrs_counter, subr, lenIV);
      if (status != 0) break;
      if (composite) {
        T1ComponentNode node;
        node.number = p->number;
        node.subr = subr;
        node.xmin = p->xmin;
        if (outline->count > 0) {
          // Start and end are kept in the part's own coordinates; each composite that uses the
          // part shifts them by its own offsets.
          node.start_x = outline->points[0].x;
          node.start_y = outline->points[0].y;
        }
        part_end(*outline, node.end_x, node.end_y);
        state.components.push_back(node);
      }
    }
    if (status == 0 && (composite || reuse)) {
      // The lookup waits until both parts are stored, because find returns pointers into the
      // vector and a push_back could invalidate them.
      const T1ComponentNode* b = find(composite ? base.number : character.number);
      const T1ComponentNode* a = composite ? find(accent.number) : nullptr;
      if (!b || (composite && !a)) status = kT1CharacterLeftOut;
      else if (composite)
        status = write_composite_charstring(character.header, character.xmin, *b, base.x_offset, base.y_offset, a,
                                            accent.x_offset, accent.y_offset, name, charstrings, lenIV);
      else
        status = write_composite_charstring(character.header, character.xmin, *b, 0, 0, nullptr, 0, 0, name,
                                            charstrings, lenIV);
    }
    // ".notdef" is the last row of the character list, so the stored parts are dropped with it.
    if (name == ".notdef") state.components.clear();
    state.last_status = status;
    return status;
  } catch (const std::bad_alloc&) {
    state.last_status = kT1CharacterLeftOut;
    return kT1CharacterLeftOut;
  }
}

}  // namespace

// The counters argument has no effect for this source, as the values are computed from the stems.
int convert_character_t1(const T1OutlinePart& character, const T1OutlinePart& base, const T1OutlinePart& accent,
                         const T1EngineWords& engine, T1EntryText& charstrings, T1EntryText& subrs,
                         const std::string& name, bool composite, const T1HintSettings& settings,
                         std::span<const std::int16_t> counters, T1CharstringState& state, int lenIV) {
  return convert_any(Source::kQI, character, base, accent, engine, charstrings, subrs, name, composite, settings,
                     counters, state, lenIV);
}

// Here the counters argument supplies the values, provided that hinting and counter control are
// on.
int convert_qb_character_t1(const T1OutlinePart& character, const T1OutlinePart& base,
                            const T1OutlinePart& accent, const T1EngineWords& engine, T1EntryText& charstrings,
                            T1EntryText& subrs, const std::string& name, bool composite,
                            const T1HintSettings& settings, std::span<const std::int16_t> counters,
                            T1CharstringState& state, int lenIV) {
  return convert_any(Source::kQB, character, base, accent, engine, charstrings, subrs, name, composite, settings,
                     counters, state, lenIV);
}
