// The push encoder, the emitters of the hint kinds and the glyph program of one glyph.
#include "tt_instructions.h"

#include <algorithm>
#include <new>

#include "engine_records.h"

using namespace tt_op;

// Turns the hint work lists of one glyph into a TrueType program held as two streams, arguments
// and opcodes. The emitters append arguments in the order the interpreter will pop them, and
// finish writes the argument list as pushes ahead of the opcodes, last value first, so that the
// first argument ends on top. build_glyph_program runs an x pass, switches to y, runs a second
// pass over the same work lists and closes with IUP. Within a pass finders and emitters alternate,
// and later kinds look up reference points in the zone, edge and stem lists filled before them.
int encode_push_list(const std::int16_t* values, int count, std::uint8_t* output,
                     const std::uint8_t* output_end, int& length) {
  const long capacity = long(output_end - output);
  auto is_byte = [&](int i) { return values[i] >= 0 && values[i] <= 255; };
  // Works from the last value to the first, since the value pushed last ends on top: {5, 300, 7}
  // becomes PUSHB 7, PUSHW 300, PUSHB 5, seven bytes, with 5 on top.
  for (int i = count - 1; i >= 0;) {
    if (length < 0 || length >= capacity) return kOpcodeStreamFull;
    const bool bytes = is_byte(i);
    int n = 1;
    while (n < 255 && i - n >= 0 && is_byte(i - n) == bytes) ++n;
    // Up to 8 values the count is part of the opcode; beyond that it takes a byte of its own,
    // hence the limit of 255 per run. Ten byte values cost 2 + 10 = 12 bytes, three words 1 + 6 =
    // 7.
    const long size = (n <= 8 ? 1 : 2) + long(n) * (bytes ? 1 : 2);
    // A run is written whole or not at all, but runs written before a failure stay in output and
    // are counted in length.
    if (length + size > capacity) return kOpcodeStreamFull;
    std::uint8_t* p = output + length;
    if (n <= 8) {
      *p++ = std::uint8_t((bytes ? PUSHB : PUSHW) + n - 1);
    } else {
      *p++ = bytes ? NPUSHB : NPUSHW;
      *p++ = std::uint8_t(n);
    }
    for (int k = 0; k < n; ++k) {
      const std::uint16_t v = std::uint16_t(values[i - k]);
      if (!bytes) *p++ = std::uint8_t(v >> 8);
      *p++ = std::uint8_t(v & 0xFF);
    }
    length += int(size);
    i -= n;
  }
  return 0;
}

int append_opcodes(const std::uint8_t* opcodes, int count, std::uint8_t* output,
                   const std::uint8_t* output_end, int& length) {
  if (count <= 0) return 0;
  // Checked before the copy, so a refusal leaves output and length as they were.
  if (length < 0 || long(count) > long(output_end - output) - length) return kOpcodeStreamFull;
  std::copy(opcodes, opcodes + count, output + length);
  length += count;
  return 0;
}

InstructionStreams::InstructionStreams(int opcode_capacity, int argument_capacity)
    : opcodes(std::size_t(std::max(opcode_capacity, 0))),
      arguments(std::size_t(std::max(argument_capacity, 0))) {}

int InstructionStreams::finish(int capacity, std::vector<std::uint8_t>& out) const {
  // An argument or opcode dropped earlier would shift the rest against each other, so a stream
  // that overflowed is not assembled.
  if (int status = overflow_status()) {
    out.clear();
    return status;
  }
  // Works in a buffer of the full capacity, which is cut to the bytes used at the end. On failure
  // out is left empty.
  out.assign(std::size_t(std::max(capacity, 0)), 0);
  int length = 0;
  int status = encode_push_list(arguments.data(), argument_count, out.data(),
                                out.data() + out.size(), length);
  if (status == 0)
    status = append_opcodes(opcodes.data(), opcode_count, out.data(), out.data() + out.size(),
                            length);
  if (status != 0) {
    out.clear();
    out.shrink_to_fit();
    return status;
  }
  out.resize(std::size_t(length));
  out.shrink_to_fit();
  return 0;
}

namespace {

// The mark is the sign bit of a 16-bit entry, so a marked column can only hold values from 0 to
// 32767.
constexpr std::int16_t kWritten = std::int16_t(0x8000);

// Sets and, when it ends, clears the written mark (bit 15) of one column of a list.
class WrittenMarks {
 public:
  WrittenMarks(HintWorkList& list, int column) : list_(list), column_(column) {}
  // Runs on early error returns too, so the next finder or emitter sees plain values again.
  ~WrittenMarks() {
    for (int e = 0; e < list_.count; ++e) list_.at(e, column_) &= 0x7FFF;
  }
  bool written(int e) const { return list_.at(e, column_) & kWritten; }
  void mark(int e) { list_.at(e, column_) |= kWritten; }
  WrittenMarks(const WrittenMarks&) = delete;
  WrittenMarks& operator=(const WrittenMarks&) = delete;

 private:
  HintWorkList& list_;
  int column_;
};

int value(const HintWorkList& l, int e, int column, bool masked) {
  const int v = l.at(e, column);
  return masked ? (v & 0x7FFF) : v;
}

// The entries of the group of entry e: e and every later unwritten entry whose key
// columns are equal to e's (the marked column compared without its mark).
std::vector<int> group_of(const HintWorkList& l, const WrittenMarks& marks, int e,
                          std::initializer_list<int> keys, int marked_column) {
  // Entry e must still be unwritten, or it would be missing from its own group. The members keep
  // list order, so the first one is e.
  std::vector<int> members;
  for (int j = e; j < l.count; ++j) {
    if (marks.written(j)) continue;
    bool same = true;
    for (int k : keys)
      if (value(l, j, k, k == marked_column) != value(l, e, k, k == marked_column)) same = false;
    if (same) members.push_back(j);
  }
  return members;
}

// The reference point of a reference number: the first edge-group entry with it, else
// the first stem-link entry, else the first zone-anchor entry; a negative number is the
// one's complement of a twilight point.
bool reference_point(const HintWorkLists& w, int number, int& point, bool& twilight) {
  twilight = number < 0;
  if (twilight) {
    // -1 gives twilight point 0 and -3 gives point 2. Function 14 of the font program places
    // twilight point i at height i.
    point = ~number;
    return true;
  }
  // The numbers are compared without bit 15, because an emitter may be asking while its own list
  // is marked, as emit_stem_links does.
  for (int e = 0; e < w.edges.count; ++e)
    if ((w.edges.at(e, 1) & 0x7FFF) == number) return point = w.edges.at(e, 0), true;
  for (int e = 0; e < w.stems.count; ++e)
    if ((w.stems.at(e, 2) & 0x7FFF) == number) return point = w.stems.at(e, 0), true;
  for (int e = 0; e < w.zones.count; ++e)
    if ((w.zones.at(e, 1) & 0x7FFF) == number) return point = w.zones.at(e, 0), true;
  return false;
}

// Tests the whole demand of a group in advance, so that a refusal leaves neither stream half
// written.
int room(const InstructionStreams& s, int values, int bytes) {
  if (s.free_arguments() < values) return kArgumentListFull;
  if (s.free_opcodes() < bytes) return kOpcodeStreamFull;
  return 0;
}

int single_width_bracket(InstructionStreams& s, int width, int cut_in) {
  if (width <= 0) return 0;
  if (s.free_arguments() <= 2) return kArgumentListFull;
  if (s.free_opcodes() <= 2) return kOpcodeStreamFull;
  // SSW pops the width and SSWCI then pops the cut-in, so the width goes first.
  s.arg(width);
  s.arg(cut_in);
  s.op(SSW);
  s.op(SSWCI);
  return 0;
}

// Points below or above their reference; `below` decides how the points of other kinds
// are written.
int emit_reference_points(HintWorkLists& w, HintWorkList& l, InstructionStreams& s, bool below) {
  // Column 0 is the point, 1 the reference number and 2 the kind, which also carries the mark.
  WrittenMarks marks(l, 2);
  for (int e = 0; e < l.count; ++e) {
    if (marks.written(e)) continue;
    const std::vector<int> members = group_of(l, marks, e, {1}, 2);
    // Marked before the lookup: a group whose reference cannot be resolved is passed over once and
    // not tried again for its later members.
    for (int j : members) marks.mark(j);
    int ref = 0;
    bool twilight = false;
    if (!reference_point(w, l.at(e, 1), ref, twilight)) continue;
    std::vector<int> kind1, others;
    // The members are already marked here, so the kind is read without bit 15.
    for (int j : members) ((l.at(j, 2) & 0x7FFF) == 1 ? kind1 : others).push_back(l.at(j, 0));
    const int m = int(kind1.size()), k = int(others.size());
    const bool loop1 = m > 2;
    // The two directions differ only at exactly two points of other kinds: below writes MDRP
    // twice, above writes a LOOPCALL of function 13 with count 2.
    const bool loop2 = below ? k > 2 : k >= 2;
    // Must match what is written below. With a glyph-zone reference, three points of kind 1 and
    // one other, this is 1 + 2 + 3 + 1 = 7 values and 1 + 1 + 1 = 3 opcodes.
    const int values = (twilight ? 2 : 0) + 1 + (loop1 ? 2 : 0) + m + (loop2 ? 2 : 0) + k;
    const int bytes = (twilight ? 2 : 0) + 1 + (loop1 ? 1 : m) + (loop2 ? 1 : k);
    if (int status = room(s, values, bytes)) return status;
    // rp0 is looked up in the zone of zp0, so a twilight reference needs that pointer moved first.
    // It goes back to the glyph zone after the group, as later emitters expect.
    if (twilight) {
      s.arg(0);
      s.op(SZP0);
    }
    s.arg(ref);
    s.op(SRP0);
    if (loop1) {
      // LOOPCALL pops the function number first and then the count. Function 12 is one rounded
      // MDRP, which takes one point per call and leaves rp0 on the reference.
      s.arg(12);
      s.arg(m);
      s.op(LOOPCALL);
    } else {
      for (int i = 0; i < m; ++i) s.op(MDRP | 0x04);
    }
    for (int p : kind1) s.arg(p);
    if (loop2) {
      s.arg(13);
      s.arg(k);
      s.op(LOOPCALL);
    } else {
      for (int i = 0; i < k; ++i) s.op(MDRP);
    }
    for (int p : others) s.arg(p);
    if (twilight) {
      s.arg(1);
      s.op(SZP0);
    }
  }
  return 0;
}

}  // namespace

int emit_zone_anchors(HintWorkLists& w, InstructionStreams& s) {
  HintWorkList& l = w.zones;
  WrittenMarks marks(l, 1);
  for (int e = 0; e < l.count; ++e) {
    if (marks.written(e)) continue;
    const std::vector<int> members = group_of(l, marks, e, {1}, 1);
    const int n = int(members.size());
    // The control value of the first entry serves the whole group; a negative one means the anchor
    // is rounded where it stands.
    const int c = l.at(e, 2);
    // Asks for one place more than the largest case uses, which is a loop count, a control value
    // and n points.
    if (s.free_arguments() <= n + 2) return kArgumentListFull;
    if (s.free_opcodes() <= 3) return kOpcodeStreamFull;
    // The loop count is popped by SLOOP ahead of the anchor. MIAP and MDAP do not use the loop, so
    // it lasts until ALIGNRP. With n = 5 and control value 2 the arguments are 4, 2 and the five
    // points.
    if (n > 3) s.arg(n - 1);
    if (c >= 0) s.arg(c);
    for (int j : members) s.arg(l.at(j, 0));
    const std::uint8_t anchor = c >= 0 ? MIAP_RND : MDAP_RND;
    if (n <= 3) {
      // The anchor instruction sets rp0 to the first point, and the ALIGNRPs bring the other
      // members to it.
      s.op(anchor);
      for (int i = 1; i < n; ++i) s.op(ALIGNRP);
    } else {
      s.op(SLOOP);
      s.op(anchor);
      s.op(ALIGNRP);
    }
    for (int j : members) marks.mark(j);
  }
  return 0;
}

int emit_edge_groups(HintWorkLists& w, InstructionStreams& s) {
  HintWorkList& l = w.edges;
  if (l.count == 0) return 0;
  WrittenMarks marks(l, 1);
  // Counted before anything is marked, because a mark would turn the numbers negative. The numbers
  // must ascend for this to equal the groups written below: 3, 3, 5, 7 has two rises and makes
  // three calls.
  int rises = 0;
  for (int e = 1; e < l.count; ++e)
    if (l.at(e, 1) > l.at(e - 1, 1)) ++rises;
  if (s.free_arguments() <= 2) return kArgumentListFull;
  if (s.free_opcodes() <= 2) return kOpcodeStreamFull;
  if (rises > 0 && rises < 32767) {
    s.arg(0);
    s.arg(rises + 1);
    s.op(LOOPCALL);
  } else {
    s.arg(0);
    s.op(CALL);
  }
  for (int e = 0; e < l.count; ++e) {
    if (marks.written(e)) continue;
    const std::vector<int> members = group_of(l, marks, e, {1}, 1);
    const int n = int(members.size());
    if (s.free_arguments() <= n + 2) return kArgumentListFull;
    // Each call of function 0 takes the loop count, then the anchor point, then the n - 1 points
    // aligned to it.
    s.arg(n - 1);
    for (int j : members) {
      s.arg(l.at(j, 0));
      marks.mark(j);
    }
  }
  return 0;
}

int emit_stem_links(HintWorkLists& w, InstructionStreams& s, int single_width, int cut_in) {
  HintWorkList& l = w.stems;
  if (l.count == 0) return 0;
  WrittenMarks marks(l, 2);
  if (int status = single_width_bracket(s, single_width, cut_in)) return status;
  // Index of the count argument of the open LOOPCALL. It is only read once last_function matches,
  // so the starting -1 is never used as an index.
  int last_function = -1, count_at = -1;
  for (int e = 0; e < l.count; ++e) {
    if (marks.written(e)) continue;
    const std::vector<int> members = group_of(l, marks, e, {2}, 2);
    for (int j : members) marks.mark(j);
    int ref = 0;
    bool twilight = false;
    // Functions 4 to 11 leave the zone pointers alone, so a twilight reference cannot be used here
    // and its group is skipped.
    if (!reference_point(w, l.at(e, 3), ref, twilight) || twilight) continue;
    const int m = int(members.size());
    const int t = l.at(e, 1);
    const int cvt = l.at(e, 4);
    // 4 and 5 measure with a control value (MIRP), 6 and 7 without (MDRP); the lower of each pair
    // is for kind 1. A group of one point uses the variant without a loop, 4 higher: kind 2 with a
    // control value and one point gives 5 + 4 = 9.
    int function = cvt >= 0 ? (t == 1 ? 4 : 5) : (t == 1 ? 6 : 7);
    if (m == 1) function += 4;
    // A shared loop call's count is a 16-bit value: a full one starts the next call.
    const bool joins = function == last_function && s.arguments[std::size_t(count_at)] < 32767;
    // The call's own values, and the function and count of a new loop call.
    const int values = (joins ? 0 : 2) + 1 + (m > 1 ? 1 : 0) + (cvt >= 0 ? 1 : 0) + m;
    if (s.free_arguments() <= m + 3 || s.free_arguments() < values) return kArgumentListFull;
    if (s.free_opcodes() <= 4) return kOpcodeStreamFull;
    if (joins) {
      // Raising the count already in the argument list adds a call without a new opcode. This
      // works because no other opcode is written between the groups: two groups for function 4
      // give 4, 2 and then both sets of values.
      ++s.arguments[std::size_t(count_at)];
    } else {
      s.arg(function);
      count_at = s.argument_count;
      s.arg(1);
      s.op(LOOPCALL);
      last_function = function;
    }
    // The order in which the functions pop: reference for SRP0, count for SLOOP, control value and
    // first point for MIRP or MDRP, the rest for ALIGNRP.
    s.arg(ref);
    if (m > 1) s.arg(m - 1);
    if (cvt >= 0) s.arg(cvt);
    for (int j : members) s.arg(l.at(j, 0));
  }
  if (single_width > 0) {
    // The defaults again.
    if (s.free_arguments() <= 2) return kArgumentListFull;
    if (s.free_opcodes() <= 2) return kOpcodeStreamFull;
    // Closes the bracket opened at the start, so that the single width does not affect the
    // distances of later emitters.
    s.arg(0);
    s.arg(0);
    s.op(SSW);
    s.op(SSWCI);
  }
  return 0;
}

int emit_points_below(HintWorkLists& w, InstructionStreams& s) {
  return emit_reference_points(w, w.below, s, true);
}

int emit_points_above(HintWorkLists& w, InstructionStreams& s) {
  return emit_reference_points(w, w.above, s, false);
}

int emit_interpolations(HintWorkLists& w, InstructionStreams& s) {
  HintWorkList& l = w.between;
  WrittenMarks marks(l, 3);
  for (int e = 0; e < l.count; ++e) {
    if (marks.written(e)) continue;
    // Grouped by the pair of references only. Kinds may be mixed in a group, and the points of
    // kind 1 are picked out for rounding afterwards.
    const std::vector<int> members = group_of(l, marks, e, {1, 2}, 3);
    for (int j : members) marks.mark(j);
    int first = 0, second = 0;
    bool tw1 = false, tw2 = false;
    if (!reference_point(w, l.at(e, 1), first, tw1) || !reference_point(w, l.at(e, 2), second, tw2))
      continue;
    const int n = int(members.size());
    std::vector<int> kind1;
    for (int j : members)
      if ((l.at(j, 3) & 0x7FFF) == 1) kind1.push_back(l.at(j, 0));
    const int m = int(kind1.size());
    const int u = int(tw1) + int(tw2);
    // A group needs at most 2u + n + m + 4 values: the zone switches, the function number, two
    // references, the count, n points and m points again for rounding.
    if (s.free_arguments() <= 2 * u + n + m + 3) return kArgumentListFull;
    if (s.free_opcodes() <= 2 * u + m + 4) return kOpcodeStreamFull;
    // IP looks up rp1 in the zone of zp0 and rp2 in that of zp1, so each twilight reference
    // switches its own pointer.
    if (tw1) {
      s.arg(0);
      s.op(SZP0);
    }
    if (tw2) {
      s.arg(0);
      s.op(SZP1);
    }
    // Function 2 interpolates one point; function 3 also pops a loop count.
    s.arg(n == 1 ? 2 : 3);
    s.op(CALL);
    s.arg(first);
    s.arg(second);
    if (n > 1) s.arg(n);
    for (int j : members) s.arg(l.at(j, 0));
    // Must come before the MDAPs below, which find their point through zp0.
    if (tw1) {
      s.arg(1);
      s.op(SZP0);
    }
    if (tw2) {
      s.arg(1);
      s.op(SZP1);
    }
    for (int p : kind1) {
      s.arg(p);
      s.op(MDAP_RND);
    }
  }
  return 0;
}

int emit_pair_links(HintWorkLists& w, InstructionStreams& s) {
  HintWorkList& l = w.pairs;
  if (int status = room(s, 2 * l.count, 2 * l.count)) return status;
  for (int e = 0; e < l.count; ++e) {
    // Column 1 is a point number used directly as the reference, not a reference number to look
    // up.
    s.arg(l.at(e, 1));
    s.arg(l.at(e, 0));
    s.op(SRP0);
    s.op(MDRP);
  }
  return 0;
}

int emit_touched_points(HintWorkLists& w, InstructionStreams& s) {
  HintWorkList& l = w.free;
  if (int status = room(s, l.count, l.count)) return status;
  for (int e = 0; e < l.count; ++e) {
    s.arg(l.at(e, 0));
    s.op(l.at(e, 1) == 1 ? MDAP_RND : MDAP);
  }
  return 0;
}

int emit_cvt_anchors(HintWorkLists& w, InstructionStreams& s) {
  HintWorkList& l = w.cvt;
  if (int status = room(s, 2 * l.count, l.count)) return status;
  for (int e = 0; e < l.count; ++e) {
    // MIAP pops the control value before the point.
    s.arg(l.at(e, 1));
    s.arg(l.at(e, 0));
    s.op(MIAP_RND);
  }
  return 0;
}

int emit_dist_links(HintWorkLists& w, InstructionStreams& s, int single_width, int cut_in) {
  HintWorkList& l = w.dist;
  if (l.count == 0) return 0;
  // Two values and two opcodes to set the single width, and the same again to reset it.
  const int bracket = single_width > 0 ? 4 : 0;
  if (int status = room(s, 3 * l.count + bracket, 2 * l.count + bracket)) return status;
  if (single_width > 0) {
    s.arg(single_width);
    s.arg(cut_in);
    s.op(SSW);
    s.op(SSWCI);
  }
  for (int e = 0; e < l.count; ++e) {
    const int point = l.at(e, 0), k = l.at(e, 1), ref = l.at(e, 2), cvt = l.at(e, 3);
    s.arg(ref);
    s.op(SRP0);
    if (cvt >= 0) {
      s.arg(cvt);
      s.arg(point);
      // The low two bits are the distance type, so k must stay within 0 to 3 to keep clear of the
      // flags. Kind 1 also gets the minimum distance flag: 0xE4 + 1 + 0x08 = 0xED. The MDRP below
      // follows the same scheme from 0xC4.
      s.op(k == 1 ? 0xED : std::uint8_t(0xE4 + k));
    } else {
      s.arg(point);
      s.op(k == 1 ? 0xCD : std::uint8_t(0xC4 + k));
    }
  }
  if (single_width > 0) {
    s.arg(0);
    s.arg(0);
    s.op(SSW);
    s.op(SSWCI);
  }
  return 0;
}

int build_axis_instructions(HintOutline& o, HintAxis axis, const HintCounts& counts,
                            int single_width, int cut_in, HintWorkLists& w,
                            InstructionStreams& s) {
  // The work lists are shared by both axes, so numbering and lists start afresh; numbers left from
  // x would resolve to wrong points in y.
  w.next_number = 0;
  for (HintWorkList* l : {&w.zones, &w.edges, &w.stems, &w.below, &w.above, &w.between,
                          &w.pairs, &w.free, &w.cvt, &w.dist})
    l->count = 0;
  int status = 0;
  find_zone_anchors(o, axis, counts, w);
  if (w.zones.count > 0) status = emit_zone_anchors(w, s);
  if (status) return status;
  find_edge_groups(o, axis, w);
  if (w.edges.count > 0) status = emit_edge_groups(w, s);
  if (status) return status;
  find_stem_links(o, axis, counts, w);
  if (w.stems.count > 0) status = emit_stem_links(w, s, single_width, cut_in);
  if (status) return status;
  find_points_below(o, axis, counts, w);
  if (w.below.count > 0) status = emit_points_below(w, s);
  if (status) return status;
  find_points_above(o, axis, counts, w);
  if (w.above.count > 0) status = emit_points_above(w, s);
  if (status) return status;
  find_interpolated_points(o, axis, counts, w);
  if (w.between.count > 0) status = emit_interpolations(w, s);
  if (status) return status;
  find_pair_links(o, axis, w);
  if (w.pairs.count > 0) status = emit_pair_links(w, s);
  if (status) return status;
  find_free_points(o, axis, counts, w);
  if (w.free.count > 0) status = emit_touched_points(w, s);
  if (status) return status;
  find_cvt_anchors(o, axis, counts, w);
  if (w.cvt.count > 0) status = emit_cvt_anchors(w, s);
  if (status) return status;
  find_dist_links(o, axis, counts, w);
  if (w.dist.count > 0) status = emit_dist_links(w, s, single_width, cut_in);
  // A write an emitter's check let through to a full list was dropped: the pass fails.
  return status != 0 ? status : s.overflow_status();
}

namespace {

// Clears the point marks of the outline when the glyph program ends.
struct MarkReset {
  // Declared before the try block in build_glyph_program, so the marks are cleared on success, on
  // an error status and after a failed allocation.
  HintOutline& outline;
  ~MarkReset() { clear_hint_marks(outline); }
};

}  // namespace

int build_glyph_program(const ControlValueRecord& cv, HintOutline& o,
                        std::vector<std::uint8_t>& instructions, GlyphEntry& entry) {
  instructions.clear();
  if (!o.hints || o.count <= 0) return 0;
  MarkReset reset{o};
  try {
    classify_hint_points(o);
    // 20 bytes per point: 100 points give 2000, and 4000 points stop at 65535. The argument list
    // keeps the full 80000 in that case.
    const long capacity = std::min<long>(20L * o.count, 65535L);
    InstructionStreams s(int(capacity), int(std::min<long>(20L * o.count, 0x7FFFFFFFL)));
    HintWorkLists w(o.count);
    const HintCounts counts{cv.stems.count, cv.heights.count};
    const int xmd = cv.x_min_distance(), ymd = cv.y_min_distance();
    auto one = [&](int v, std::uint8_t op) {
      if (s.free_arguments() < 1) return kArgumentListFull;
      if (s.free_opcodes() < 1) return kOpcodeStreamFull;
      // -1 stands for an opcode without an argument.
      if (v != -1) s.arg(v);
      s.op(op);
      return 0;
    };
    int status = 0;
    // 64 is one pixel, the TrueType default, and needs no SMD. No axis is set either, since a
    // glyph program starts on x.
    if (xmd != 64) status = one(xmd, SMD);
    if (status == 0)
      status = build_axis_instructions(o, HintAxis::x, counts, cv.x_single_width(), cv.x_cut_in(),
                                       w, s);
    // Function 14 sets the y axis itself and places the twilight points of the heights. Without
    // heights the plain axis switch is enough.
    if (status == 0) status = counts.heights > 0 ? one(14, CALL) : one(-1, SVTCA_Y);
    // The x value is still in force, so a changed x distance has to be replaced even when y wants
    // the default: x 32 and y 64 writes an SMD of 64.
    if (status == 0 && (xmd != 64 || ymd != 64)) status = one(ymd, SMD);
    if (status == 0)
      status = build_axis_instructions(o, HintAxis::y, counts, cv.y_single_width(), cv.y_cut_in(),
                                       w, s);
    if (status == 0) {
      if (s.free_opcodes() < 2) {
        status = kOpcodeStreamFull;
      } else {
        // IUP moves the untouched points between the touched ones, so it has to follow the
        // instructions of both axes.
        s.op(IUP_X);
        s.op(IUP_Y);
      }
    }
    std::vector<std::uint8_t> out;
    if (status == 0) status = s.finish(int(capacity), out);
    if (status != 0) return status;
    // Without hints the program is just SVTCA_Y, IUP_X and IUP_Y, three bytes, and is dropped. A
    // call of function 14 alone already makes five bytes and is kept.
    if (out.size() < 4) {
      entry.instruction_length = 0;
      entry.instruction_counter = 0;
      return 0;
    }
    entry.instruction_length = static_cast<std::int16_t>(out.size());
    // The number of values pushed at the start of the program, capped to fit the field.
    entry.instruction_counter = static_cast<std::int16_t>(std::min(s.argument_count, 32767));
    instructions = std::move(out);
    return 0;
  } catch (const std::bad_alloc&) {
    instructions.clear();
    return kInstructionNoMemory;
  }
}
