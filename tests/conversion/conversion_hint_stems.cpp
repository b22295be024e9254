// The outline byte form of the stem and counter finder, the stem hints with their ghost
// stems, the counter groups and the counter stems of the hint table.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "hint_stems_test.h"

using namespace hint_test;

namespace {

// Expects the length in the first two bytes, low byte first, then 0xFF, then the entries. Bits 1
// and 2 of a flags byte drop the x or y delta, bits 4 and 8 widen it to two bytes, and 0x40 adds a
// link byte. Flags of 0 thus span 1 + 1 + 1 = 3 bytes, and flags of 1 span 2.
int entries_after_ff(const std::vector<std::uint8_t>& b) {
  // The flags bytes of a form whose points all have both deltas of one byte or none.
  int count = 0;
  std::size_t p = 3;
  const std::size_t length = static_cast<std::size_t>(b[0] | (b[1] << 8));
  while (p < length) {
    const int f = b[p];
    ++count;
    p += 1 + ((f & 1) ? 0 : (f & 4) ? 2 : 1) + ((f & 2) ? 0 : (f & 8) ? 2 : 1) + ((f & 0x40) ? 1 : 0);
    // An 0xFF between entries is a separator and is stepped over uncounted. A flags byte of 0xFF
    // would be mistaken for one.
    if (p < length && b[p] == 0xFF) ++p;
  }
  return count;
}

std::vector<int> kinds_of(const std::vector<HintPoint>& r) {
  std::vector<int> k;
  for (const HintPoint& p : r) k.push_back(p.kind);
  return k;
}

}  // namespace

TEST(HintByteForm, SquareOfFivePointsWritesFourEntriesAndDecodesFiveRecords) {
  Owned r(new_character_record(1, 5));
  add_rect(*r, 100, 0, 400, 300);
  const Input in = make_input(*r);
  ASSERT_EQ(in.status, 0);
  ASSERT_GE(in.bytes.size(), 3u);
  EXPECT_EQ(in.bytes[2], 0xFF);
  // The fifth point closes the contour on its start and gets no entry. The decoder supplies it
  // again as the record of kind -1, with the start's coordinates.
  EXPECT_EQ(entries_after_ff(in.bytes), 4);
  EXPECT_EQ(in.bytes.size() % 2, 0u);  // the pad byte
  EXPECT_EQ(in.decoded, 0);
  EXPECT_EQ(kinds_of(in.records), (std::vector<int>{12, 13, 13, 13, -1}));
  // x starts at 0: the smallest x is taken off.
  EXPECT_EQ(in.records[0].x, 0);
  // The square spans x 100 to 400, so with the smallest x taken off its right edge is at 400 - 100
  // = 300.
  EXPECT_EQ(in.records[1].x, 300);
  EXPECT_EQ(in.records[2].y, 300);
  EXPECT_EQ(in.records[4].x, 0);
  EXPECT_EQ(in.records[4].y, 0);
}

TEST(HintByteForm, ZoneMarkOnTheLastContoursStartLandsOnItsExtraByte) {
  Owned r(new_character_record(2, 10));
  add_rect(*r, 0, 0, 100, 100);
  const int second = add_rect(*r, 200, -10, 300, 100);
  // The entry names a point and a zone. Zone 2 becomes link 0xFFFF below, and zone 0 in the link
  // width test becomes 0xFFFE.
  add_hint(*r, 8, {static_cast<std::int16_t>(second), 2});
  const int n = r->points.count;
  std::vector<std::int16_t> kinds(10);
  std::vector<float> x(10), y(10);
  std::vector<std::uint16_t> flags(10);
  std::vector<std::int32_t> links(10);
  HintPairList h, v;
  convert_fogl_zones(*r, kinds, x, y, flags, links, 1, h, v);
  EXPECT_EQ(flags[static_cast<std::size_t>(n - 1)], 0x4048);  // moved to the closing point
  EXPECT_EQ(links[static_cast<std::size_t>(n - 1)], 0xFFFF);
  EXPECT_EQ(flags[static_cast<std::size_t>(second)], 0);
  const Input in = make_input(*r);
  ASSERT_EQ(in.status, 0);
  // The mark travelled on the closing point but is decoded back onto the start record. The loop
  // below checks that the closing record and the other points carry no link.
  EXPECT_EQ(in.records[static_cast<std::size_t>(second)].link, 255);  // one-byte link of the baseline
  EXPECT_EQ(in.records[static_cast<std::size_t>(second)].kind, 12);
  for (std::size_t i = 0; i < in.records.size(); ++i)
    if (static_cast<int>(i) != second) { EXPECT_EQ(in.records[i].link, 0) << i; }
}

TEST(HintByteForm, LinkWidthSwitchesAbove251Points) {
  for (const int n : {251, 252}) {
    Owned r(new_character_record(1, n));
    std::vector<std::array<float, 2>> pts;
    // add_contour appends the closing point itself, so n - 1 points here give the n points the
    // width depends on.
    for (int i = 0; i < n - 1; ++i) pts.push_back({static_cast<float>(i * 3), static_cast<float>((i % 2) * 5)});
    add_contour(*r, pts);
    add_hint(*r, 8, {5, 0});
    const Input in = make_input(*r);
    ASSERT_EQ(in.status, 0) << n;
    ASSERT_EQ(in.decoded, 0) << n;
    // Up to 251 points a link takes one byte and 0xFFFE is kept as its low byte, 254. From 252
    // points on the full 16-bit value comes back, so code that tests for zone links must know the
    // width in use.
    EXPECT_EQ(in.records[5].link, n == 251 ? 254 : 0xFFFE) << n;
    EXPECT_EQ(in.records.back().kind, -1);
  }
}

TEST(HintByteForm, BezierIntoTheStartDecodesToTwoControlsAndTheEndRecord) {
  Owned r(new_character_record(1, 6));
  add_contour(*r, {{0, 0}, {100, 0}, {160, 60}, {60, 160}}, {12, 13, 14, 14});
  // Four points were given and five are counted, because the closing point was appended.
  ASSERT_EQ(r->points.count, 5);
  const Input in = make_input(*r);
  ASSERT_EQ(in.status, 0);
  ASSERT_EQ(in.decoded, 0);
  EXPECT_EQ(kinds_of(in.records), (std::vector<int>{12, 13, 14, 14, -1}));
  EXPECT_EQ(in.records[3].x, 60);
  EXPECT_EQ(in.records[3].y, 160);
  EXPECT_EQ(in.records[4].x, 0);
  // The last control point is at x 60 and the start at 0, which gives 0 - 60 = -60. The curve's
  // end point is therefore the closing record and not a separate point.
  EXPECT_EQ(in.records[4].dx, -60);  // the closing delta from the last control point
}

TEST(HintByteForm, EncoderStatusesStopWithoutALength) {
  struct Case {
    const char* what;
    std::uint16_t flag;
    std::int32_t start_link, last_link;
    int status;
  } cases[] = {
      {"flag bits of 0x1F00", 0x4100, -1, -1, 11},
      {"start and last with other zones", 0x4048, 0xFFFE, 0xFFFD, 13},
      {"a zero link", 0x4048, -1, 0, 15},
  };
  // The contour has four points, the last repeating the start at (0, 0), because the start and
  // closing links are compared with each other. 0x4100 contains 0x0100, which lies within the
  // refused bits 0x1F00.
  for (const Case& c : cases) {
    std::vector<float> x{0, 10, 10, 0}, y{0, 0, 10, 0};
    std::vector<std::uint16_t> flags{0, 0x4000, 0x4000, c.flag};
    std::vector<std::int32_t> links{c.start_link, -1, -1, c.last_link}, rx(4), ry(4);
    // For status 11 the refused bits also sit on an interior point, so that status does not depend
    // on the closing point alone.
    if (c.status == 11) flags[1] = c.flag;
    std::vector<std::uint8_t> b;
    EXPECT_EQ(intbs2extbs(x, y, flags, links, 4, b, -4, 0, rx, ry), c.status) << c.what;
    // After a refusal the length word must read 0, so that a reader of the buffer sees an empty
    // form and not a partly written one. The size test covers a buffer that was never given its
    // two length bytes.
    if (b.size() >= 2) { EXPECT_EQ(b[0] | (b[1] << 8), 0) << c.what; }
  }
}

TEST(HintByteForm, DamagedFormsAreRefusedWithoutReadingPastThem) {
  Owned r(new_character_record(1, 6));
  add_contour(*r, {{0, 0}, {300, 0}, {400, 260}, {60, 160}}, {12, 13, 14, 14});
  add_hint(*r, 8, {1, 1});
  const Input in = make_input(*r);
  ASSERT_EQ(in.status, 0);
  const int length = in.bytes[0] | (in.bytes[1] << 8);
  // Every shorter length and every damaged byte decodes without crossing the data.
  for (int cut = 3; cut < length; ++cut) {
    std::vector<std::uint8_t> b(in.bytes.begin(), in.bytes.begin() + cut);
    std::vector<HintPoint> recs(5);
    ExtbsDecoderState s;
    // The full length is still passed although the data is cut, so the decoder has to bound its
    // reads by the span as well. The status is not compared here: a cut may give a refusal or a
    // shorter result.
    decode_extbs_points(b, recs, s, 5, 4, length);
  }
  // Starting at 2 leaves the length word intact, so the damage falls on separators, flags, deltas
  // and links.
  for (std::size_t at = 2; at < static_cast<std::size_t>(length); ++at)
    for (int v : {0x00, 0x7F, 0x80, 0xC4, 0xFF}) {
      std::vector<std::uint8_t> b = in.bytes;
      b[at] = static_cast<std::uint8_t>(v);
      std::vector<HintPoint> recs(3);  // fewer records than points: refused, not overrun
      ExtbsDecoderState s;
      decode_extbs_points(b, recs, s, 5, 4, length);
    }
  std::vector<HintPoint> few(3);
  ExtbsDecoderState s;
  // The bytes are undamaged here. Status 1 comes from having three records for five points.
  EXPECT_EQ(decode_extbs_points(in.bytes, few, s, 5, 4, length), 1);
}

// ---- stems

namespace {

struct Found {
  std::array<HintStem, kHintStemMax> h{}, v{};
  std::vector<HintPoint> points;
  // Allocated at full capacity because the counter finder writes into it and reports the used
  // length separately.
  std::vector<std::int16_t> words = std::vector<std::int16_t>(kCounterWordMax);
  int word_count = 0;
};

// Runs the two finders in the order they depend on each other: the stem finder fills both stem
// arrays and marks the records, and the counter finder then reads all three. Failures are reported
// with EXPECT because googletest's ASSERT macros cannot be used in a function that returns a
// value.
Found find(const CharacterRecord& r, HintFontWords font = font_words()) {
  Input in = make_input(r);
  Found f;
  HintZoneWords zones{};
  EXPECT_EQ(find_hint_stems(in.records, in.metrics, font, 0, in.h, in.v, zones, f.h, f.v, 1), 0);
  StemCounterStorage storage;
  EXPECT_EQ(find_stem_counters(in.records, static_cast<int>(in.records.size()), f.h, f.v, f.words, f.word_count,
                               storage),
            0);
  // Cut to the used length, so a test can compare the whole vector with the words it expects.
  f.words.resize(static_cast<std::size_t>(f.word_count));
  // Copied after the finders have run, so the points carry the stem numbers written into hstem and
  // vstem.
  f.points = in.records;
  return f;
}

bool has_stem(const std::array<HintStem, kHintStemMax>& s, int pos, int width) {
  return std::any_of(s.begin(), s.end(), [&](const HintStem& t) { return t.position == pos && t.width == width; });
}

// Horizontal bars of the given bottom, top, left and right, each with its stem hint.
void add_bars(CharacterRecord& r, const std::vector<std::array<float, 4>>& bars, bool vertical_hints = false) {
  for (const auto& b : bars) {
    // A bar lists bottom, top, left, right, while add_rect takes left, bottom, right, top. The
    // returned index p is the bottom left corner, p + 1 the bottom right and p + 3 the top left.
    // The pair p + 3 and p therefore spans the bar's height, and p + 1 and p its width.
    const int p = add_rect(r, b[2], b[0], b[3], b[1]);
    add_hint(r, 4, {static_cast<std::int16_t>(p + 3), static_cast<std::int16_t>(p), -1});
    if (vertical_hints) add_hint(r, 5, {static_cast<std::int16_t>(p + 1), static_cast<std::int16_t>(p), -1});
  }
}

}  // namespace

TEST(HintStems, WithoutStemHintsTheBaselineGhostStaysAndVerticalsAreTheWidth) {
  Owned r(new_character_record(1, 5));
  add_rect(*r, 50, 10, 450, 600);
  const Found f = find(*r);
  EXPECT_TRUE(has_stem(f.h, 0, 20));  // the baseline ghost
  // With no vertical hint the outline's extent stands in: x runs from 50 to 450, which is 0 to 400
  // once the smallest x is taken off.
  EXPECT_EQ(f.v[0].position, 0);
  EXPECT_EQ(f.v[0].width, 400);
  for (const HintPoint& p : f.points) EXPECT_EQ(p.vstem, 0);
  EXPECT_EQ(f.word_count, 0);
}

TEST(HintStems, PairsBecomeSortedStemsMarkedOnTheirPoints) {
  Owned r(new_character_record(2, 10));
  add_bars(*r, {{300, 400, 0, 500}, {0, 100, 0, 500}});
  const Found f = find(*r);
  // The bar at 300 was added first, so finding 0 in front shows that the stems are sorted by
  // position. The numbers on the points are slots of the sorted array plus one.
  EXPECT_EQ(f.h[0].position, 0);
  EXPECT_EQ(f.h[0].width, 100);
  EXPECT_EQ(f.h[1].position, 300);
  // Every point of the lower bar (listed second) lies on stem 1 after sorting.
  for (std::size_t i = 5; i < 10; ++i) EXPECT_EQ(f.points[i].hstem, 1) << i;
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(f.points[i].hstem, 2) << i;
}

// The words start with the number of horizontal groups, followed by their stems, then the number
// of vertical groups. A stem is a step from the previous edge and a width, and the last stem of a
// group is given from its high edge with a negative width. For three bars, 0 and 100 give 0-100,
// 200 and 100 give 300-400, and 300 and -100 lead to 700 and back to 600.
TEST(HintCounters, GroupsOfBars) {
  struct Case {
    const char* what;
    std::vector<std::array<float, 4>> bars;
    bool vertical;
    std::vector<std::int16_t> words;
  } cases[] = {
      {"three bars form one group", {{0, 100, 0, 500}, {300, 400, 0, 500}, {600, 700, 0, 500}}, false,
       {1, 0, 100, 200, 100, 300, -100, 0}},
      {"a 5-unit overlap forms none", {{0, 100, 0, 500}, {300, 400, 495, 995}}, false, {}},
      {"a 6-unit overlap forms one", {{0, 100, 0, 500}, {300, 400, 494, 994}}, false, {1, 0, 100, 300, -100, 0}},
      {"a horizontal stem of width 20 never joins", {{0, 20, 0, 500}, {300, 400, 0, 500}}, false, {}},
      {"edges of 49 units do not qualify", {{0, 100, 0, 49}, {300, 400, 0, 49}}, false, {}},
      {"edges of 50 units qualify", {{0, 100, 0, 50}, {300, 400, 0, 50}}, false, {1, 0, 100, 300, -100, 0}},
  };
  for (const Case& c : cases) {
    Owned r(new_character_record(4, 20));
    add_bars(*r, c.bars, c.vertical);
    // The overlap is measured along the bars: 0-500 against 495-995 shares 5 units and 494-994
    // shares 6, the least that forms a group.
    const Found f = find(*r, font_words(700, 500, -200));
    EXPECT_EQ(f.words, c.words) << c.what;
  }
}

TEST(HintCounters, VerticalStemsOfWidth20MayJoin) {
  Owned r(new_character_record(2, 10));
  for (float x0 : {0.f, 200.f}) {
    // A narrow upright bar of 20 by 500 units. A horizontal stem of the same width is kept out of
    // the groups, so the two directions must not share that width rule.
    const int p = add_rect(*r, x0, 0, x0 + 20, 500);
    add_hint(*r, 5, {static_cast<std::int16_t>(p + 1), static_cast<std::int16_t>(p), -1});
  }
  const Found f = find(*r);
  // There are no horizontal groups and one vertical group. Its first stem is 0-20, then 20 + 200 =
  // 220 is the high edge of the last stem, and -20 leads back to 200.
  EXPECT_EQ(f.words, (std::vector<std::int16_t>{0, 1, 0, 20, 200, -20}));
}

TEST(HintCounters, WordsDecodeToTheStemsTheyEncodeAndReachTheHintTable) {
  Owned r(new_character_record(3, 15));
  add_bars(*r, {{0, 100, 0, 500}, {300, 400, 0, 500}, {600, 700, 0, 500}});
  const Found f = find(*r);
  std::vector<std::int16_t> dirs(kCounterStemMax), groups(kCounterStemMax), lows(kCounterStemMax),
      highs(kCounterStemMax);
  int stems = 0, group_count = 0;
  decode_counter_groups(f.words, dirs, groups, lows, highs, stems, group_count);
  ASSERT_EQ(stems, 3);
  EXPECT_EQ(group_count, 1);
  const int expect[3][2] = {{0, 100}, {300, 400}, {600, 700}};
  for (int i = 0; i < 3; ++i) {
    // Direction 1 is horizontal and is stored as kind 18. Kind 19 stays empty because the words
    // hold no vertical group.
    EXPECT_EQ(dirs[static_cast<std::size_t>(i)], 1);
    EXPECT_EQ(groups[static_cast<std::size_t>(i)], 1);
    EXPECT_EQ(lows[static_cast<std::size_t>(i)], expect[i][0]);
    EXPECT_EQ(highs[static_cast<std::size_t>(i)], expect[i][1]);
  }
  ASSERT_EQ(store_counter_stems(*r, stems, dirs, groups, lows, highs), 0);
  const HintList& k18 = r->hints->Kind(18);
  ASSERT_EQ(k18.count, 3);
  // The low-edge point first, then the high-edge point and the group.
  EXPECT_EQ(k18.Entry(1)[0], 5);
  EXPECT_EQ(k18.Entry(1)[1], 8);
  EXPECT_EQ(k18.Entry(1)[2], 1);
  EXPECT_EQ(r->hints->Kind(19).count, 0);
  // A second store replaces the kinds instead of adding to them.
  ASSERT_EQ(store_counter_stems(*r, stems, dirs, groups, lows, highs), 0);
  EXPECT_EQ(r->hints->Kind(18).count, 3);
}

TEST(HintCounters, LimitsAreKeptWithoutWritingPastThem) {
  // More bars than words hold: the groups that do not fit are left out.
  Owned r(new_character_record(60, 300));
  std::vector<std::array<float, 4>> bars;
  for (int i = 0; i < 60; ++i) bars.push_back({i * 200.f, i * 200.f + 100, 0, 500});
  add_bars(*r, bars);
  Input in = make_input(*r);
  std::array<HintStem, kHintStemMax> h{}, v{};
  HintZoneWords zones{};
  // The status is not checked, because this test is about the word count that follows and not
  // about how many of the 60 bars become stems.
  find_hint_stems(in.records, in.metrics, font_words(), 0, in.h, in.v, zones, h, v, 1);
  StemCounterStorage storage;
  std::vector<std::int16_t> words(kCounterWordMax, 0x7777);
  int count = 0;
  find_stem_counters(in.records, static_cast<int>(in.records.size()), h, v, words, count, storage);
  EXPECT_LE(count, kCounterWordMax);
  // Decoding tolerates a word list cut anywhere.
  for (int cut = 0; cut <= count; ++cut) {
    // The arrays have room for four stems, fewer than a long word list describes, so the decoder
    // must also stop at the capacity of its outputs.
    std::vector<std::int16_t> d(4), g(4), lo(4), hi(4);
    int n = 0, gc = 0;
    // The span's size is the decoder's only measure of the list. The cuts include an empty list
    // and lists that end between a stem's step and its width.
    decode_counter_groups(std::span<const std::int16_t>(words.data(), static_cast<std::size_t>(cut)), d, g, lo, hi, n,
                          gc);
    EXPECT_LE(n, 4);
  }
}

// ---- the counter pass of QB runs

#include "engine_qi_data.h"
#include "scoped_temp_dir.h"

TEST(QBCounterPass, AddsCounterStemsAtTheFontsScaleAndKeepsThePoints) {
  ScopedTempDir dir;
  const std::string path = dir / "t.qb";
  QI_FILE* f = nullptr;
  int st = 0;
  qifile_command(qi::kCreate, f, path.c_str(), 0, st);
  ASSERT_EQ(st, 0);
  f->metrics.em_size = 2000;  // every coordinate the finder sees is halved
  f->metrics.cap_height = 1400;
  f->metrics.x_height = 1000;
  f->metrics.distance = 400;
  Owned r(new_character_record(3, 15));
  r->pair_lists = qi_pair_lists(*f);
  // Halved, these are the bars 0-100, 300-400 and 600-700 with edges of 500 units, the same shape
  // that forms one group of three in the counter tests.
  add_bars(*r, {{0, 200, 0, 1000}, {600, 800, 0, 1000}, {1200, 1400, 0, 1000}});
  // A hint of another kind, there to show that the pass leaves it alone when it writes the
  // character back.
  add_hint(*r, 7, {2});
  r->advance = 1100, r->width = 1000, r->xmax = 1000, r->ymax = 1400;
  long number = 69;
  // Operation 3 stores the record in the file and operation 1, used further down, reads it. The
  // pass is given the file and a number, so the character must be stored first.
  ASSERT_EQ(qi_character_io(3, f, *r, number), 0);
  Owned one(new_character_record(1, 1));
  grow_point_arrays(one->points, 1);
  one->points.count = 1;
  one->points.kind[0] = 12;
  long single = 46;
  ASSERT_EQ(qi_character_io(3, f, *one, single), 0);

  StemCounterStorage storage;
  add_qb_counter_hints(f, 69, 3, 15, st, storage);
  EXPECT_EQ(st, 0);
  // A character of a single point has no stems to group. The pass must accept it with status 0 and
  // not treat it as an error.
  add_qb_counter_hints(f, 46, 1, 1, st, storage);
  EXPECT_EQ(st, 0);
  add_qb_counter_hints(f, 47, 1, 1, st, storage);
  EXPECT_EQ(st, 18);  // a character the file does not hold

  // Read into a fresh record, while r keeps the state from before the pass for comparison. The
  // points must come back in the file's own units and not in the halved ones the finder works
  // with.
  CharacterRecord back;
  number = 69;
  ASSERT_EQ(qi_character_io(1, f, back, number), 0);
  ASSERT_EQ(back.points.count, 15);
  for (std::size_t i = 0; i < 15; ++i) {
    EXPECT_EQ(back.points.x[i], r->points.x[i]) << i;
    EXPECT_EQ(back.points.y[i], r->points.y[i]) << i;
  }
  EXPECT_EQ(back.advance, 1100);
  ASSERT_EQ(back.hints->Kind(18).count, 3);
  EXPECT_EQ(back.hints->Kind(18).Entry(0)[2], 1);
  EXPECT_EQ(back.hints->Kind(19).count, 0);
  // Kind 18 is the one kind allowed to change. The others must hold as many entries as before.
  for (int k = 1; k <= kHintKinds; ++k)
    if (k != 18) { EXPECT_EQ(back.hints->Kind(k).count, r->hints->Kind(k).count) << k; }
  // Saved before closing, so that the read-only open below finds character 69 in the file and the
  // pass gets as far as storing it.
  qifile_command(qi::kSave, f, path.c_str(), 0, st);
  ASSERT_EQ(st, 0);
  qifile_command(qi::kClose, f, path.c_str(), 0, st);
  // A store that fails gives its status back to the run, which reports it.
  qifile_command(qi::kOpenReadOnly, f, path.c_str(), 0, st);
  ASSERT_EQ(st, 0);
  add_qb_counter_hints(f, 69, 3, 15, st, storage);
  EXPECT_EQ(st, 22);
  qifile_command(qi::kClose, f, path.c_str(), 0, st);
}

namespace {
// The pass reports through a plain function pointer, which cannot carry captured state, so the
// lines are collected at namespace scope. A test has to clear them before use.
std::vector<std::string> g_pass_lines;
int pass_line(int, const char* text) {
  g_pass_lines.emplace_back(text);
  return 0;
}
}  // namespace

TEST(QBCounterPass, AnOutlineTooLongForTheFinderKeepsNoCounterStems) {
  // 9,000 points with deltas of two bytes each: a byte form of more than 32,767 bytes.
  Owned r(new_character_record(1, 9001));
  std::vector<std::array<float, 2>> pts;
  // x alternates between 0 and 900 and y steps by 300, so neither delta fits one byte. An entry
  // takes 1 + 2 + 2 = 5 bytes, about 45,000 for the contour.
  for (int i = 0; i < 9000; ++i) pts.push_back({static_cast<float>((i % 2) * 900), static_cast<float>(i * 300 % 30000)});
  add_contour(*r, pts);
  // Put there beforehand to show that giving up on the outline neither clears nor replaces
  // existing counter stems.
  add_hint(*r, 18, {0, 1, 1});
  QI_METRICS font;
  // At an em size of 1000 the coordinates reach the finder unscaled, so the deltas keep their two
  // bytes.
  font.em_size = 1000;
  StemCounterStorage storage;
  g_pass_lines.clear();
  // An outline that is too long is not a failure of the run: the status is 0 and the reported line
  // is the only sign that the character was passed over.
  EXPECT_EQ(add_counter_stems_to_record(*r, font, 77, storage, &pass_line), 0);
  ASSERT_EQ(g_pass_lines.size(), 1u);
  EXPECT_EQ(g_pass_lines[0], "character 77: its outline is too long for the stem finder, it gets no counter stems");
  EXPECT_EQ(r->hints->Kind(18).count, 1);  // left as it was
}
