// The TrueType hinting back end: the push encoder, the emitters and glyph programs, the
// point classification and selections, the hint source texts and the .notdef glyph.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hint_source.h"
#include "stem_analysis.h"
#include "tt_hint_fixture.h"
#include "tt_instructions.h"

using namespace tthint_test;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes encode(const std::vector<int>& values, int capacity, int* status = nullptr) {
  std::vector<std::int16_t> v(values.begin(), values.end());
  Bytes out(std::size_t(capacity) + 4, 0xEE);
  int length = 0;
  const int s = encode_push_list(v.data(), int(v.size()), out.data(), out.data() + capacity, length);
  if (status) *status = s;
  for (std::size_t i = std::size_t(capacity); i < out.size(); ++i)
    EXPECT_EQ(out[i], 0xEE) << "written past the end";
  out.resize(std::size_t(length));
  return out;
}

std::vector<int> iota(int n, int from = 0) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(from + i);
  return v;
}

Bytes reversed_bytes(const std::vector<int>& v, std::size_t from, std::size_t to) {
  Bytes b;
  for (std::size_t i = to; i > from; --i) b.push_back(std::uint8_t(v[i - 1]));
  return b;
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const auto& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

}  // namespace

TEST(TrueTypePushEncoder, RunsOfBytesAndWords) {
  const std::vector<int> twenty = iota(20), eight = iota(8, 10), many = iota(300, 0);
  std::vector<int> bytes300;
  for (int i = 0; i < 300; ++i) bytes300.push_back(i % 256);
  struct Case {
    const char* name;
    std::vector<int> values;
    Bytes expected;
  } cases[] = {
      {"20 bytes", twenty, cat({{0x40, 20}, reversed_bytes(twenty, 0, 20)})},
      {"8 bytes", eight, cat({{0xB7}, reversed_bytes(eight, 0, 8)})},
      {"300 bytes", bytes300,
       cat({{0x40, 255}, reversed_bytes(bytes300, 45, 300), {0x40, 45}, reversed_bytes(bytes300, 0, 45)})},
      {"mixed", {5, 300, 7}, {0xB0, 7, 0xB8, 0x01, 0x2C, 0xB0, 5}},
      {"negative word", {-1, -2}, {0xB9, 0xFF, 0xFE, 0xFF, 0xFF}},
      {"nothing", {}, {}},
  };
  (void)many;
  for (const Case& c : cases) {
    int status = -1;
    EXPECT_EQ(encode(c.values, 1000, &status), c.expected) << c.name;
    EXPECT_EQ(status, 0) << c.name;
  }
}

TEST(TrueTypePushEncoder, FullOutputIs3010) {
  int status = 0;
  encode(iota(20), 10, &status);
  EXPECT_EQ(status, kOpcodeStreamFull);
  encode({1}, 0, &status);
  EXPECT_EQ(status, kOpcodeStreamFull);
  Bytes out(4);
  int length = 3;
  const std::uint8_t ops[2] = {0x30, 0x31};
  EXPECT_EQ(append_opcodes(ops, 2, out.data(), out.data() + 4, length), kOpcodeStreamFull);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(append_opcodes(ops, 1, out.data(), out.data() + 4, length), 0);
  EXPECT_EQ(length, 4);
}

namespace {

std::vector<int> args_of(const InstructionStreams& s) {
  return std::vector<int>(s.arguments.begin(), s.arguments.begin() + s.argument_count);
}
Bytes ops_of(const InstructionStreams& s) {
  return Bytes(s.opcodes.begin(), s.opcodes.begin() + s.opcode_count);
}

// No written mark (bit 15) left on the list's marked column.
bool marks_clear(const HintWorkList& l, int column) {
  for (int e = 0; e < l.count; ++e)
    if (l.at(e, column) & 0x8000) return false;
  return true;
}

}  // namespace

TEST(TrueTypeEmitters, EdgeGroupsAndStemLinks) {
  {
    HintWorkLists w(10);
    w.edges.add({3, 0});
    InstructionStreams s(100, 100);
    ASSERT_EQ(emit_edge_groups(w, s), 0);
    EXPECT_EQ(args_of(s), (std::vector<int>{0, 0, 3}));
    EXPECT_EQ(ops_of(s), (Bytes{tt_op::CALL}));
  }
  {
    HintWorkLists w(10);
    w.edges.add({1, 0});
    w.edges.add({2, 0});
    w.edges.add({5, 1});
    InstructionStreams s(100, 100);
    ASSERT_EQ(emit_edge_groups(w, s), 0);
    EXPECT_EQ(args_of(s), (std::vector<int>{0, 2, 1, 1, 2, 0, 5}));
    EXPECT_EQ(ops_of(s), (Bytes{tt_op::LOOPCALL}));
  }
  {
    // Three single-point links with control values and the black distance kind.
    HintWorkLists w(10);
    for (int g = 0; g < 3; ++g) w.edges.add({g, g});
    for (int k = 0; k < 3; ++k) w.stems.add({4 + k, 1, 3 + k, k, 7});
    InstructionStreams s(100, 100);
    ASSERT_EQ(emit_stem_links(w, s, 0, 0), 0);
    EXPECT_EQ(args_of(s), (std::vector<int>{8, 3, 0, 7, 4, 1, 7, 5, 2, 7, 6}));
    EXPECT_EQ(ops_of(s), (Bytes{tt_op::LOOPCALL}));
    EXPECT_TRUE(marks_clear(w.stems, 2));
  }
  {
    // Functions change: a two-point grey link without control value, then a single one;
    // the single width brackets the links.
    HintWorkLists w(10);
    w.edges.add({0, 0});
    w.stems.add({4, 0, 1, 0, -1});
    w.stems.add({5, 0, 1, 0, -1});
    w.stems.add({6, 1, 2, 0, 9});
    InstructionStreams s(100, 100);
    ASSERT_EQ(emit_stem_links(w, s, 120, 32), 0);
    EXPECT_EQ(args_of(s), (std::vector<int>{120, 32, 7, 1, 0, 1, 4, 5, 8, 1, 0, 9, 6, 0, 0}));
    EXPECT_EQ(ops_of(s), (Bytes{tt_op::SSW, tt_op::SSWCI, tt_op::LOOPCALL, tt_op::LOOPCALL,
                                tt_op::SSW, tt_op::SSWCI}));
  }
}

TEST(TrueTypeEmitters, ReferencePointsAndTwilight) {
  // Points below a twilight reference (height 2), three of kind 1 and one other.
  HintWorkLists w(10);
  for (int p : {1, 2, 3}) w.below.add({p, ~2, 1});
  w.below.add({4, ~2, 0});
  InstructionStreams s(100, 100);
  ASSERT_EQ(emit_points_below(w, s), 0);
  EXPECT_EQ(args_of(s), (std::vector<int>{0, 2, 12, 3, 1, 2, 3, 4, 1}));
  EXPECT_EQ(ops_of(s), (Bytes{tt_op::SZP0, tt_op::SRP0, tt_op::LOOPCALL, tt_op::MDRP, tt_op::SZP0}));
  EXPECT_TRUE(marks_clear(w.below, 2));

  // Room for exactly what a twilight reference with two loop calls writes (l + 7 values).
  for (int room = 10; room <= 11; ++room) {
    HintWorkLists v(10);
    for (int p : {1, 2, 3}) v.above.add({p, ~0, 1});
    for (int p : {4, 5}) v.above.add({p, ~0, 0});
    InstructionStreams t(100, room);
    const int status = emit_points_above(v, t);
    if (room < 12) { EXPECT_EQ(status, kArgumentListFull) << room; }
    EXPECT_LE(t.argument_count, room);
    EXPECT_TRUE(marks_clear(v.above, 2));
  }
  HintWorkLists v(10);
  for (int p : {1, 2, 3}) v.above.add({p, ~0, 1});
  for (int p : {4, 5}) v.above.add({p, ~0, 0});
  InstructionStreams t(7, 12);
  EXPECT_EQ(emit_points_above(v, t), 0);
  EXPECT_EQ(ops_of(t), (Bytes{tt_op::SZP0, tt_op::SRP0, tt_op::LOOPCALL, tt_op::LOOPCALL, tt_op::SZP0}));

  // An interpolation between an edge group and a twilight height.
  HintWorkLists u(10);
  u.edges.add({7, 0});
  u.between.add({2, 0, ~1, 1});
  u.between.add({3, 0, ~1, 0});
  InstructionStreams i(100, 100);
  ASSERT_EQ(emit_interpolations(u, i), 0);
  EXPECT_EQ(args_of(i), (std::vector<int>{0, 3, 7, 1, 2, 2, 3, 1, 2}));
  EXPECT_EQ(ops_of(i), (Bytes{tt_op::SZP1, tt_op::CALL, tt_op::SZP1, tt_op::MDAP_RND}));
}

TEST(TrueTypeEmitters, FullListsStopWithMarksCleared) {
  HintWorkLists w(10);
  for (int p = 0; p < 6; ++p) w.edges.add({p, p / 2});
  InstructionStreams small_args(100, 6);
  EXPECT_EQ(emit_edge_groups(w, small_args), kArgumentListFull);
  EXPECT_TRUE(marks_clear(w.edges, 1));
  InstructionStreams small_ops(2, 100);
  EXPECT_EQ(emit_edge_groups(w, small_ops), kOpcodeStreamFull);
  EXPECT_EQ(small_ops.opcode_count, 0);
  for (int p = 0; p < 4; ++p) w.zones.add({p, 0, 3});
  InstructionStreams z(3, 100);
  EXPECT_EQ(emit_zone_anchors(w, z), kOpcodeStreamFull);
  EXPECT_TRUE(marks_clear(w.zones, 1));
}

TEST(TrueTypeEmitters, StemLinkRoomCountsTheNewLoopCall) {
  // A two-point link with a control value that opens a loop call writes seven values:
  // function 4, count 1, reference, m - 1, control value, two points. Room for six (more
  // than m + 3) is still too little: refused with nothing written past the list.
  struct Case {
    int room;
    int status;
  } cases[] = {{6, kArgumentListFull}, {7, 0}};
  for (const Case& c : cases) {
    HintWorkLists w(10);
    w.edges.add({0, 0});
    w.stems.add({4, 1, 1, 0, 7});
    w.stems.add({5, 1, 1, 0, 7});
    InstructionStreams s(100, c.room);
    EXPECT_EQ(emit_stem_links(w, s, 0, 0), c.status) << c.room;
    EXPECT_LE(s.argument_count, c.room);
    EXPECT_EQ(s.overflow_status(), 0) << "the check let a write through";
    EXPECT_TRUE(marks_clear(w.stems, 2));
    if (c.status == 0) EXPECT_EQ(args_of(s), (std::vector<int>{4, 1, 0, 1, 7, 4, 5}));
  }
  // A write that reaches a full list is dropped and fails the stream.
  InstructionStreams full(1, 1);
  full.arg(1);
  full.arg(2);
  full.op(tt_op::SRP0);
  full.op(tt_op::SRP0);
  EXPECT_EQ(full.argument_count, 1);
  EXPECT_EQ(full.opcode_count, 1);
  EXPECT_EQ(full.overflow_status(), kArgumentListFull);
  std::vector<std::uint8_t> out{1};
  EXPECT_EQ(full.finish(100, out), kArgumentListFull);
  EXPECT_TRUE(out.empty());
}

namespace {

// A rectangle 100..400 x 0..700 and its hint table.
HintOutline rectangle() { return make_outline({{{100, 0}, {100, 700}, {400, 700}, {400, 0}}}); }

}  // namespace

TEST(TrueTypeGlyphProgram, HintlessGlyphHasNoProgram) {
  // A round contour: every on-curve point lies on the line of its off-curve neighbours,
  // so no point needs an instruction and the program is SVTCA[y] IUP[x] IUP[y] alone.
  HintOutline o = make_outline({{{0, 50}, {0, 100, false}, {50, 100}, {100, 100, false},
                                 {100, 50}, {100, 0, false}, {50, 0}, {0, 0, false}}});
  Hints h;
  o.hints = h.table.get();
  GlyphEntry entry;
  std::vector<std::uint8_t> program{1, 2, 3};
  const ControlValueRecord cv = make_cv({}, {});
  ASSERT_EQ(build_glyph_program(cv, o, program, entry), 0);
  EXPECT_TRUE(program.empty());
  EXPECT_EQ(entry.instruction_length, 0);
  EXPECT_EQ(entry.instruction_counter, 0);
  // No hint table at all: nothing either.
  o.hints = nullptr;
  ASSERT_EQ(build_glyph_program(cv, o, program, entry), 0);
  EXPECT_TRUE(program.empty());
}

TEST(TrueTypeGlyphProgram, AxesMinimumDistancesAndHeights) {
  HintOutline o = rectangle();
  Hints h;
  h.add(1, {0}).add(4, {1, 0, 0});
  o.hints = h.table.get();
  GlyphEntry entry;
  std::vector<std::uint8_t> program;
  // H = 0 and the default minimum distances: no SMD, SVTCA[y] between the passes.
  ASSERT_EQ(build_glyph_program(make_cv({}, {700}), o, program, entry), 0);
  // x: no reference: the four points touched (MDAP); y: edge group of the bottom points
  // (CALL 0), stem link of the top points (LOOPCALL 4, one link of two points).
  const Bytes expected_ops = {0x2E, 0x2E, 0x2E, 0x2E, tt_op::SVTCA_Y, tt_op::CALL,
                              tt_op::LOOPCALL, tt_op::IUP_X, tt_op::IUP_Y};
  const std::vector<int> expected_args = {0, 1, 2, 3, 0, 1, 0, 3, 5, 1, 0, 1, 0, 1, 2};
  ASSERT_GE(program.size(), expected_ops.size());
  EXPECT_EQ(Bytes(program.end() - std::ptrdiff_t(expected_ops.size()), program.end()), expected_ops);
  EXPECT_EQ(entry.instruction_counter, int(expected_args.size()));
  EXPECT_EQ(entry.instruction_length, int(program.size()));
  std::vector<std::int16_t> a(expected_args.begin(), expected_args.end());
  Bytes pushes(64);
  int length = 0;
  ASSERT_EQ(encode_push_list(a.data(), int(a.size()), pushes.data(), pushes.data() + 64, length), 0);
  pushes.resize(std::size_t(length));
  EXPECT_EQ(Bytes(program.begin(), program.begin() + length), pushes);
  for (std::uint16_t f : o.flags) EXPECT_EQ(f & ~POINT_KIND, 0) << "marks left";

  // With heights and other minimum distances: SMD x, CALL 14, SMD y.
  ASSERT_EQ(build_glyph_program(make_cv({0, 700}, {700}, 0, 0, 96, 32), o, program, entry), 0);
  std::vector<std::uint8_t> ops;
  // Skip the pushes at the start.
  std::size_t at = 0;
  while (at < program.size()) {
    const std::uint8_t b = program[at];
    if (b == 0x40) at += 2 + program[at + 1];
    else if (b == 0x41) at += 2 + 2 * program[at + 1];
    else if (b >= 0xB0 && b <= 0xB7) at += 1 + (b - 0xAF);
    else if (b >= 0xB8 && b <= 0xBF) at += 1 + 2 * (b - 0xB7);
    else break;
  }
  ops.assign(program.begin() + std::ptrdiff_t(at), program.end());
  ASSERT_GE(ops.size(), 4u);
  EXPECT_EQ(ops[0], tt_op::SMD);
  EXPECT_NE(std::find(ops.begin(), ops.end(), tt_op::CALL), ops.end());
  EXPECT_EQ(std::count(ops.begin(), ops.end(), tt_op::SMD), 2);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), tt_op::SVTCA_Y), 0);
}

TEST(TrueTypeGlyphProgram, FullStreamsFailWithNothingKept) {
  struct Case {
    int pairs;
    int status;
  } cases[] = {{30, kArgumentListFull}, {20, kOpcodeStreamFull}};
  for (const Case& c : cases) {
    HintOutline o = rectangle();  // five outline indices
    Hints h;
    for (int i = 0; i < c.pairs; ++i) h.add(15, {0, 2, 0, 0});
    o.hints = h.table.get();
    GlyphEntry entry;
    std::vector<std::uint8_t> program{9};
    EXPECT_EQ(build_glyph_program(make_cv({}, {}), o, program, entry), c.status) << c.pairs;
    EXPECT_TRUE(program.empty());
    EXPECT_EQ(entry.instruction_length, 0);
    for (std::uint16_t f : o.flags) EXPECT_EQ(f & ~POINT_KIND, 0) << "marks left";
  }
}

TEST(TrueTypeGlyphProgram, AStemLinkAtTheEndOfTheArgumentListIsRefused) {
  // The glyph a fuzzer found (fuzz/corpus/fuzz_tt_hint_programs/stem_link_at_the_end): a
  // box with a counter (ten outline indices, room for 200 values), 49 x distance links
  // and 15 pair links inside the counter fill the argument list in the x pass so that the
  // y stem link of the top points (two points with a control value, opening a loop call:
  // seven values) finds six free. It is refused; it was written one value past the list.
  HintOutline o = make_outline({{{0, 0}, {0, 700}, {500, 700}, {500, 0}},
                                {{100, 100}, {400, 100}, {400, 600}, {100, 600}}});
  o.heights = {0, 350, 700};
  Hints h;
  h.add(1, {0, 0, 0, 0}).add(4, {1, 0, 0, 0});
  // Point, reference point and stem of each distance link; point and reference of each pair.
  const char* dist =
      "670 860 861 571 870 582 671 850 570 671 851 672 560 781 652 562 851 751 570 680 760 762 850 850 651 "
      "762 782 782 852 652 850 650 762 680 562 571 680 870 581 860 651 681 680 652 761 570 650 761 681";
  const char* pairs = "68 87 58 68 65 58 75 75 85 67 57 76 67 68 85";
  for (const char* p = dist; *p; p += p[3] ? 4 : 3) h.add(10, {p[0] - '0', p[1] - '0', p[2] - '0', 0});
  for (const char* p = pairs; *p; p += p[2] ? 3 : 2) h.add(15, {p[0] - '0', p[1] - '0', 0, 0});
  o.hints = h.table.get();
  GlyphEntry entry;
  std::vector<std::uint8_t> program{1};
  EXPECT_EQ(build_glyph_program(make_cv({0}, {80, 90, 100}, 0, 64), o, program, entry), kArgumentListFull);
  EXPECT_TRUE(program.empty());
  EXPECT_EQ(entry.instruction_length, 0);
  for (std::uint16_t f : o.flags) EXPECT_EQ(f & ~POINT_KIND, 0) << "marks left";
}

// ---- Point classification and selections ----

TEST(TrueTypeStemAnalysis, GlyphPointNumbers) {
  HintOutline o = make_outline({{{0, 0}, {0, 10}, {10, 10}}, {{20, 0}, {20, 10}, {30, 0}, {25, -5}}});
  // Outline indices 0..3 (closing 3), 4..8 (closing 8).
  const int numbers[] = {0, 1, 2, 0, 3, 4, 5, 6, 3};
  for (int i = 0; i < o.count; ++i) EXPECT_EQ(to_glyph_point_number(o, i), numbers[i]) << i;
  const int indices[] = {0, 1, 2, 4, 5, 6, 7};
  for (int n = 0; n < 7; ++n) EXPECT_EQ(to_outline_index(o, n), indices[n]) << n;
}

TEST(TrueTypeStemAnalysis, CornersAndDiagonals) {
  // A square corner at (0, 0) and a point on the diagonal from (100, 100) to (300, 300),
  // and one just off it.
  HintOutline o = make_outline({{{0, 0}, {0, 100}, {100, 100}, {200, 200}, {300, 300},
                                 {300, 0}, {150, 0}, {100, -0.5f}}});
  classify_hint_points(o);
  EXPECT_FALSE(o.flags[0] & SMOOTH);  // corner
  EXPECT_FALSE(o.flags[1] & SMOOTH);
  EXPECT_TRUE(o.flags[3] & SMOOTH);   // on the diagonal
  EXPECT_FALSE(o.flags[5] & SMOOTH);  // corner
  EXPECT_TRUE(o.flags[2] & RUN_BEFORE);
  EXPECT_TRUE(o.flags[4] & RUN_AFTER);
  EXPECT_EQ(o.flags[0] & ~POINT_KIND, o.flags[8] & ~POINT_KIND);  // first and closing merged
  clear_hint_marks(o);
  for (std::uint16_t f : o.flags) EXPECT_EQ(f & ~POINT_KIND, 0);
}

TEST(TrueTypeStemAnalysis, NoEdgeListsTouchTheFreePoints) {
  HintOutline o = rectangle();
  Hints h;
  h.add(6, {1}).add(13, {2});
  o.hints = h.table.get();
  classify_hint_points(o);
  const HintCounts counts{0, 0};
  HintWorkLists w(o.count);
  for (HintAxis axis : {HintAxis::x, HintAxis::y}) {
    find_zone_anchors(o, axis, counts, w);
    find_edge_groups(o, axis, w);
    find_stem_links(o, axis, counts, w);
    find_points_below(o, axis, counts, w);
    find_points_above(o, axis, counts, w);
    find_interpolated_points(o, axis, counts, w);
    find_free_points(o, axis, counts, w);
    EXPECT_EQ(w.zones.count + w.edges.count + w.stems.count, 0);
    EXPECT_EQ(w.below.count + w.above.count + w.between.count, 0);
    // The y touched point needs no instruction on x (it is smooth there).
    std::vector<std::pair<int, int>> touched;
    for (int e = 0; e < w.free.count; ++e) touched.push_back({w.free.at(e, 0), w.free.at(e, 1)});
    if (axis == HintAxis::y)
      EXPECT_EQ(touched, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 0}, {3, 0}}));
    else
      EXPECT_EQ(touched, (std::vector<std::pair<int, int>>{{0, 0}, {2, 2}, {3, 0}}));
  }
}

TEST(TrueTypeStemAnalysis, EdgeGroupTakesEveryPointOnTheBar) {
  // A bar whose bottom edge lies at y = 0, and a second contour with two points at y = 0
  // (one of them a smooth point that is left out).
  HintOutline o = make_outline({{{0, 0}, {0, 50}, {500, 50}, {500, 0}},
                                {{600, 0}, {600, 300}, {700, 300}, {800, 150, false}, {700, 0}}});
  Hints h;
  h.add(1, {3});
  o.hints = h.table.get();
  classify_hint_points(o);
  HintWorkLists w(o.count);
  find_edge_groups(o, HintAxis::y, w);
  std::vector<int> points;
  for (int e = 0; e < w.edges.count; ++e) {
    points.push_back(w.edges.at(e, 0));
    EXPECT_EQ(w.edges.at(e, 1), 0);
  }
  EXPECT_EQ(points, (std::vector<int>{0, 3, 4, 8}));
}

// A flat top a few units off a reference height: within the zone tolerance its edge is a
// zone anchor on the nearest height (and no longer an edge group); an edge exactly on a
// height stays an edge group.
TEST(TrueTypeStemAnalysis, FlatEdgesNearAHeightBecomeZoneAnchors) {
  using Pairs = std::vector<std::pair<int, int>>;
  const struct {
    float tolerance;
    std::vector<std::int16_t> heights;
    Pairs zones;  // point, height
    Pairs edges;  // point, group
  } cases[] = {
      {0, {700, 0}, {}, {{1, 0}, {2, 0}, {0, 1}, {3, 1}}},
      {5, {700, 0}, {}, {{1, 0}, {2, 0}, {0, 1}, {3, 1}}},
      {10, {700, 0}, {{1, 0}, {2, 0}}, {{0, 1}, {3, 1}}},
      {10, {700, 690}, {{1, 1}, {2, 1}}, {{0, 1}, {3, 1}}},
  };
  for (const auto& c : cases) {
    HintOutline o = make_outline({{{100, 0}, {100, 694}, {400, 694}, {400, 0}}});
    o.heights = c.heights;
    o.zone_tolerance = c.tolerance;
    Hints h;
    h.add(1, {1}).add(1, {0});
    o.hints = h.table.get();
    classify_hint_points(o);
    HintWorkLists w(o.count);
    const HintCounts counts{0, int(c.heights.size())};
    find_zone_anchors(o, HintAxis::y, counts, w);
    find_edge_groups(o, HintAxis::y, w);
    Pairs zones, edges;
    for (int e = 0; e < w.zones.count; ++e) zones.push_back({w.zones.at(e, 0), w.zones.at(e, 2)});
    for (int e = 0; e < w.edges.count; ++e) edges.push_back({w.edges.at(e, 0), w.edges.at(e, 1)});
    EXPECT_EQ(zones, c.zones) << c.tolerance << " " << c.heights[1];
    EXPECT_EQ(edges, c.edges) << c.tolerance << " " << c.heights[1];
  }
}

// A height measured in the font (the ascender, which the engine's zones lack) has no
// hint that names its points: a flat top exactly on it and a pointed top near it (the
// slanted serif of an l, also one the engine fixed in y) are held to it, unless a stem
// link places the point; the engine's own heights keep their rule.
TEST(TrueTypeStemAnalysis, TopsAtAMeasuredHeightBecomeZoneAnchors) {
  using Pairs = std::vector<std::pair<int, int>>;
  const struct {
    const char* what;
    int measured;        // the first measured height
    int peak_kind;       // 0 none, 14 fixed in y, 4 the child of a stem link
    Pairs zones;         // point, height
  } cases[] = {
      {"measured", 1, 0, {{6, 1}, {7, 1}, {2, 1}}},
      {"fixed in y", 1, 14, {{6, 1}, {7, 1}, {2, 1}}},
      {"stem link child", 1, 4, {{6, 1}, {7, 1}}},
      {"engine heights only", 2, 0, {}},
  };
  for (const auto& c : cases) {
    HintOutline o = make_outline({{{100, 0}, {100, 600}, {150, 690}, {200, 680}, {200, 0}},
                                  {{300, 0}, {300, 692}, {400, 692}, {400, 0}}});
    o.heights = {0, 692};
    o.zone_tolerance = 10;
    o.measured_heights = c.measured;
    Hints h;
    h.add(1, {7});
    if (c.peak_kind == 14) h.add(14, {2, 1});
    if (c.peak_kind == 4) h.add(4, {2, 0, 0});
    o.hints = h.table.get();
    classify_hint_points(o);
    HintWorkLists w(o.count);
    const HintCounts counts{1, 2};
    find_zone_anchors(o, HintAxis::y, counts, w);
    Pairs zones;
    for (int e = 0; e < w.zones.count; ++e) zones.push_back({w.zones.at(e, 0), w.zones.at(e, 2)});
    EXPECT_EQ(zones, c.zones) << c.what;
  }
}

// Points no hint holds to a height near it: the end of a tail meeting the baseline in a
// point (below both its neighbours) is held to the nearest height of any kind, and so is the
// root edge of a stem link a few units under a height; a linked point, a point exactly on an
// engine height or one beyond the zone tolerance keeps its rule.
TEST(TrueTypeStemAnalysis, PointedEndsAndStemRootsNearAHeightBecomeZoneAnchors) {
  using Pairs = std::vector<std::pair<int, int>>;
  using Outline = std::vector<std::vector<Pt>>;
  const Outline tail = {{{100, 100}, {300, 3}, {500, 100}, {300, 400}}};
  const Outline bar = {{{100, 100}, {100, 694}, {400, 694}, {400, 100}}};
  const struct {
    const char* what;
    Outline outline;
    float tolerance;
    std::vector<std::array<std::int16_t, 3>> links;  // point, root, stem
    Pairs zones;                                      // point, height
  } cases[] = {
      {"pointed bottom", tail, 10, {}, {{1, 1}}},
      {"pointed bottom beyond the tolerance", tail, 2, {}, {}},
      {"pointed bottom of a stem link", tail, 10, {{1, 3, 0}}, {}},
      {"stem root under a height", bar, 10, {{0, 1, 0}}, {{1, 0}, {2, 0}}},
      {"stem root beyond the tolerance", bar, 5, {{0, 1, 0}}, {}},
  };
  for (const auto& c : cases) {
    HintOutline o = make_outline(c.outline);
    o.heights = {700, 0};
    o.zone_tolerance = c.tolerance;
    Hints h;
    for (const auto& l : c.links) h.add(4, {l[0], l[1], l[2]}).add(6, {l[1]});  // the root placed in y
    o.hints = h.table.get();
    classify_hint_points(o);
    HintWorkLists w(o.count);
    const HintCounts counts{1, 2};
    find_zone_anchors(o, HintAxis::y, counts, w);
    Pairs zones;
    for (int e = 0; e < w.zones.count; ++e) zones.push_back({w.zones.at(e, 0), w.zones.at(e, 2)});
    EXPECT_EQ(zones, c.zones) << c.what;
  }
}

TEST(TrueTypeStemAnalysis, UnreferencedStemLinkIsReported) {
  // Levels y = 0, 100 and 200; the link whose parent lies on y = 200 comes before the
  // link that selects that level, so its parent is no reference yet.
  HintOutline o = make_outline({{{0, 0}, {0, 100}, {50, 100}, {50, 200}, {100, 200}, {100, 0}}});
  Hints h;
  h.add(1, {0}).add(4, {1, 0, 0}).add(4, {2, 3, 0}).add(4, {4, 0, 0});
  o.hints = h.table.get();
  classify_hint_points(o);
  HintWorkLists w(o.count);
  const HintCounts counts{1, 0};
  find_edge_groups(o, HintAxis::y, w);
  testing::internal::CaptureStderr();
  find_stem_links(o, HintAxis::y, counts, w);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), ">>> ERROR: absolute reference stem not found !\n");
  std::vector<std::array<int, 3>> got;  // point, link number, reference number
  for (int e = 0; e < w.stems.count; ++e)
    got.push_back({w.stems.at(e, 0), w.stems.at(e, 2), w.stems.at(e, 3)});
  EXPECT_EQ(got, (std::vector<std::array<int, 3>>{{1, 1, 0}, {2, 1, 0}, {3, 2, 0}, {4, 2, 0}}));
  // The glyph program is still built.
  GlyphEntry entry;
  std::vector<std::uint8_t> program;
  clear_hint_marks(o);
  testing::internal::CaptureStderr();
  EXPECT_EQ(build_glyph_program(make_cv({}, {100}), o, program, entry), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(program.empty());
}

TEST(TrueTypeStemAnalysis, LinkOrderIsAStableTopologicalOrder) {
  struct Case {
    const char* name;
    std::vector<std::array<int, 3>> in, out;
  } cases[] = {
      {"second first", {{5, 3, 0}, {3, 1, 1}}, {{3, 1, 1}, {5, 3, 0}}},
      {"unrelated keep order", {{5, 4, 0}, {3, 1, 1}, {9, 8, 2}}, {{5, 4, 0}, {3, 1, 1}, {9, 8, 2}}},
      {"chain reversed", {{4, 3, 0}, {3, 2, 1}, {2, 1, 2}}, {{2, 1, 2}, {3, 2, 1}, {4, 3, 0}}},
      {"chain among others", {{7, 6, 0}, {3, 2, 1}, {9, 8, 2}, {2, 1, 3}},
       {{7, 6, 0}, {2, 1, 3}, {3, 2, 1}, {9, 8, 2}}},
      {"cycle", {{1, 2, 0}, {2, 1, 1}, {5, 6, 2}}, {{2, 1, 1}, {1, 2, 0}, {5, 6, 2}}},
      {"two waiting", {{5, 3, 0}, {6, 3, 1}, {3, 1, 2}}, {{3, 1, 2}, {5, 3, 0}, {6, 3, 1}}},
  };
  for (const Case& c : cases) {
    Hints h;
    for (const auto& e : c.in) h.add(4, {e[0], e[1], e[2]});
    sort_link_list(h.table->Kind(4));
    std::vector<std::array<int, 3>> got;
    for (int e = 0; e < h.table->Kind(4).count; ++e) {
      const std::int16_t* v = h.table->Kind(4).Entry(e);
      got.push_back({v[0], v[1], v[2]});
    }
    EXPECT_EQ(got, c.out) << c.name;
  }
  // Lists of other kinds stay as they are.
  Hints h;
  h.add(3, {5, 3}).add(3, {3, 1});
  sort_link_list(h.table->Kind(3));
  EXPECT_EQ(h.table->Kind(3).Entry(0)[0], 5);
}

// ---- Hint source texts ----

namespace {

std::string source_of(HintOutline& o, const ControlValueRecord& cv, int glyph_class) {
  GlyphEntry entry;
  entry.char_group = std::int16_t(glyph_class);
  EXPECT_EQ(build_glyph_source(cv, o, entry), 0);
  EXPECT_EQ(entry.hint_text.size() % 2, 0u);
  EXPECT_EQ(entry.instruction_length, 0);
  return entry.hint_text;
}

// Heights: positions 0 .. 9 with position 8 at 700 (engine height 1); stems: 94 positions
// with position 93 holding engine stem 1 and position 7 engine stem 0.
ControlValueRecord text_cv() {
  ControlValueRecord cv;
  cv.heights.count = 10;
  cv.heights.first.assign(10, 0);
  cv.heights.second.assign(10, -1);
  cv.heights.first[8] = 700;
  cv.heights.second[8] = 1;
  cv.stems.count = 94;
  cv.stems.first.assign(98, 0);
  cv.stems.second.assign(98, -1);
  cv.stems.first[7] = 80;
  cv.stems.second[7] = 0;
  cv.stems.first[93] = 90;
  cv.stems.second[93] = 1;
  return cv;
}

}  // namespace

TEST(TrueTypeHintSource, AnchorsLinksAndSideBearings) {
  const ControlValueRecord cv = text_cv();
  struct Case {
    const char* name;
    int glyph_class;
    std::vector<std::array<int, 4>> hints;  // kind, words
    std::string text;
  } cases[] = {
      // Kind-1 point on height position 8 (class 2); its companion is the other top
      // point; no x links: the side bearings from the phantom points 4 and 5.
      {"anchor on height", 2, {{1, 1, 0, 0}},
       "YAnchor(1,8)\rXDist(4,0)\rXDist(5,2)\rSmooth()\r"},
      {"anchor elsewhere", 3, {{1, 1, 0, 0}},
       "YAnchor(1)\rXDist(4,0)\rXDist(5,2)\rSmooth()\r"},
      // Stem held at position 93 only: control value 158; the link's child companions.
      {"link on position 93", 2, {{4, 1, 0, 1}},
       "YLink(0,1,158,>=)\rXDist(4,0)\rXDist(5,2)\rSmooth()\r\r"},
      {"link on class place", 2, {{4, 1, 0, 0}},
       "YLink(0,1,72,>=)\rXDist(4,0)\rXDist(5,2)\rSmooth()\r"},
      {"distance without stem", 2, {{9, 1, 0, 7}},
       "YDist(0,1,>=)\rXDist(4,0)\rXDist(5,2)\rSmooth()\r\r"},
      // An x link from the left stem to the right: its points are the extremes.
      {"x link", 1, {{5, 3, 0, -1}},
       "XDist(0,3,>=)\rXDist(4,0)\rXDist(3,5)\rSmooth()\r\r"},
      {"x anchor on the left", 1, {{2, 0, 0, 0}},
       "XDist(4,0)\rXDist(5,2)\rSmooth()\r\r"},
      {"x touched point", 1, {{7, 3, 0, 0}}, "XDist(5,3)\rXDist(4,0)\rSmooth()\r\r"},
      {"y touched and placed", 2, {{6, 0, 0, 0}, {8, 1, 1, 0}},
       "YAnchor(0)\rYAnchor(1,9)\rXDist(4,0)\rXDist(5,2)\rSmooth()\r\r"},
  };
  for (const Case& c : cases) {
    HintOutline o = rectangle();
    Hints h;
    for (const auto& e : c.hints) h.add(e[0], {e[1], e[2], e[3]});
    o.hints = h.table.get();
    EXPECT_EQ(source_of(o, cv, c.glyph_class), c.text) << c.name;
  }
  // Companions: the other segment at the anchor's height.
  HintOutline u = make_outline({{{0, 0}, {0, 100}, {10, 100}, {10, 50}, {20, 50}, {20, 100},
                                 {30, 100}, {30, 0}}});
  Hints h;
  h.add(1, {1});
  u.hints = h.table.get();
  EXPECT_EQ(source_of(u, cv, 1), "YAnchor(1)\rYAnchor(5)\rXDist(8,0)\rXDist(9,6)\rSmooth()\r\r");
  // No hint table: no text.
  HintOutline o = rectangle();
  EXPECT_EQ(source_of(o, cv, 2), "");
}

TEST(TrueTypeHintSource, NotdefGlyph) {
  GlyphMap* map = nullptr;
  ASSERT_EQ(new_glyph_map(map, 4), 0);
  ASSERT_EQ(build_notdef_glyph(*map, 500, 700, false), 0);
  ASSERT_TRUE(map->notdef);
  const GlyphRecord& g = *map->notdef;
  const Bytes program = {0x40, 16, 5, 6, 2, 1, 4, 7, 3, 0, 5, 4, 2, 3, 6, 7, 1, 0,
                         0x2F, 0x3C, 0xDC, 0x3C, 0x2F, 0x3C, 0xDC, 0x3C, 0x00,
                         0x2F, 0x3C, 0xDC, 0x3C, 0x2F, 0x3C, 0xDC, 0x3C};
  const Bytes expected = cat({{0, 2, 0, 50, 0, 0, 0x01, 0xC2, 0x02, 0xBC, 0, 3, 0, 7, 0, 35},
                              program,
                              {0x33, 0x11, 0x21, 0x11, 0x27, 0x11, 0x21, 0x11},
                              {50, 0x01, 0x90, 50, 0xFE, 0xD4},
                              {0x02, 0xBC, 0xFD, 0x44, 50, 0x02, 0x58, 0xFD, 0xA8}});
  EXPECT_EQ(g.data, expected);
  EXPECT_EQ(g.points, 8);
  EXPECT_EQ(g.contours, 2);
  EXPECT_EQ(g.lsb, 50);
  EXPECT_EQ(g.instruction_length, 35);
  EXPECT_EQ(g.instruction_counter, 16);
  EXPECT_EQ(g.hint_text, kNotdefSourceText);
  // A second call keeps the glyph; source mode has no program.
  ASSERT_EQ(build_notdef_glyph(*map, 1000, 700, true), 0);
  EXPECT_EQ(map->notdef->advance, 500);
  free_glyph_map(map);
  ASSERT_EQ(new_glyph_map(map, 4), 0);
  ASSERT_EQ(build_notdef_glyph(*map, 500, 700, true), 0);
  EXPECT_EQ(map->notdef->instruction_length, 0);
  EXPECT_EQ(map->notdef->data.size(), expected.size() - 35 + 1);  // padded to even length
  EXPECT_EQ(map->notdef->hint_text, kNotdefSourceText);
  free_glyph_map(map);
}
