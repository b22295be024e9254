// Type 1 charstrings and hints: the number coding, the cipher, the moves and curves of an
// outline, stems with stem3, hint groups and replacement, pruning, the statistics file,
// counter lists, composites and refused byte streams.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine_qi_data.h"
#include "scoped_temp_dir.h"
#include "type1_charstring_test.h"
#include "type1_parts_test.h"

namespace {

using t1cs_test::disassemble;

std::string plain(const std::vector<std::uint8_t>& b) { return disassemble(b); }

TEST(Type1Charstrings, NumberCodingLengthsAndValues) {
  struct Case {
    int v;
    std::size_t bytes;
  } cases[] = {{0, 1},    {107, 1},  {-107, 1}, {108, 2},   {-108, 2},     {1131, 2},
               {-1131, 2}, {1132, 5}, {-1132, 5}, {32767, 5}, {-100000, 5}, {250, 2}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> b;
    encode_charstring_number(c.v, b);
    EXPECT_EQ(b.size(), c.bytes) << c.v;
    EXPECT_EQ(plain(b), std::to_string(c.v));
  }
  std::vector<std::uint8_t> b;
  encode_scaled_number(250, 1, b);
  EXPECT_EQ(plain(b), "250");
  b.clear();
  encode_scaled_number(250, 5, b);
  EXPECT_EQ(plain(b), "50");
  b.clear();
  encode_scaled_number(251, 5, b);
  EXPECT_EQ(plain(b), "251 5 div");
}

TEST(Type1Charstrings, CipherIsThePublishedCharstringEncryption) {
  const std::vector<std::uint8_t> text = {0, 0, 0, 0, 139, 139, 13, 14};
  const std::vector<std::uint8_t> enc = encrypt_charstring(text);
  ASSERT_EQ(enc.size(), text.size());
  EXPECT_NE(enc, text);
  EXPECT_EQ(t1cs_test::decrypt(enc, 0), text);
  std::uint16_t key = 1;
  reset_charstring_key(key);
  EXPECT_EQ(key, 4330);
  // First byte of a zero plain byte under key 4330: 4330 >> 8 = 16.
  EXPECT_EQ(charstring_encrypt_byte(0, key), 16);
}

TEST(Type1Charstrings, StandardSubroutines) {
  T1EntryText subrs(kT1SubrsTextMax);
  write_standard_subrs(subrs, 4);
  EXPECT_EQ(subrs.entries, 5);
  const auto all = t1cs_test::disassemble_all(subrs.bytes);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all.at("0"), "3 0 callothersubr pop pop setcurrentpoint return");
  EXPECT_EQ(all.at("1"), "0 1 callothersubr return");
  EXPECT_EQ(all.at("2"), "0 2 callothersubr return");
  EXPECT_EQ(all.at("3"), "return");
  EXPECT_EQ(all.at("4"), "3 1 3 callothersubr pop callsubr return");
  EXPECT_EQ(subrs.bytes.substr(0, 6), "dup 0 ");
  for (const auto& e : t1cs_test::entries(subrs.bytes)) EXPECT_EQ(e.tail, "NP\n");
}

TEST(Type1Charstrings, EntryTextsRefuseWhatDoesNotFit) {
  T1EntryText t(10);
  EXPECT_TRUE(t.Append("12345"));
  EXPECT_FALSE(t.Append("123456"));
  EXPECT_TRUE(t.full);
  EXPECT_EQ(t.bytes, "12345");
  EXPECT_EQ(t.entries, 1);
}

// Converts one ordinary character without hints; its charstring as text.
std::string charstring_of(const CharacterRecord& r, const std::string& name = "a",
                          T1HintSettings settings = {false, false, false}) {
  auto p = t1parts::make_part(r, 1);
  T1EntryText cs(kT1CharStringsTextMax), subrs(kT1SubrsTextMax);
  T1CharstringState state;
  const int st = convert_character_t1(p->part, p->part, p->part, T1EngineWords{}, cs, subrs, name, false, settings,
                                      {}, state, 4);
  if (st != 0) return "status " + std::to_string(st);
  return t1cs_test::disassemble_all(cs.bytes)[name];
}

TEST(Type1Charstrings, LinesUseTheirHorizontalAndVerticalFormsAndZeroMovesNothing) {
  // A rectangle with a repeated corner; reversed, it runs up, right and down.
  auto r = t1parts::prepared({{{0, 0}, {100, 0}, {100, 200}, {100, 200}, {0, 200}}}, {}, 150, 20);
  EXPECT_EQ(charstring_of(*r), "20 150 hsbw 0 0 rmoveto 200 vlineto 100 hlineto -200 vlineto closepath endchar");
  // A slanted line, and a start away from the origin.
  auto s = t1parts::prepared({{{10, 5}, {60, 5}, {40, 80}}}, {}, 100, 0);
  EXPECT_EQ(charstring_of(*s), "0 100 hsbw 5 vmoveto 30 75 rlineto 20 -75 rlineto closepath endchar");
}

TEST(Type1Charstrings, CurvesUseHvAndVhFormsAndContoursEndingInACurveAreRotated) {
  // Line, curve with horizontal start and vertical end, line: reversed the curve runs
  // from vertical to horizontal.
  auto a = t1parts::prepared({{{0, 0}, {100, 0}, {155, 0}, {200, 45}, {200, 100}, {0, 100}}},
                             {{0, 13, 14, 14, 13, 13}}, 200, 0);
  EXPECT_EQ(charstring_of(*a),
            "0 200 hsbw 0 0 rmoveto 100 vlineto 200 hlineto -55 -45 -45 -55 vhcurveto closepath endchar");
  // A contour beginning with a curve ends with it once reversed: it is rotated to start
  // at the end of its first line, so that closepath draws a line.
  auto b = t1parts::prepared({{{0, 0}, {0, 55}, {45, 100}, {100, 100}, {100, 0}}}, {{0, 14, 14, 13, 13}}, 100, 0);
  EXPECT_EQ(charstring_of(*b), "0 100 hsbw 100 hmoveto 100 vlineto -55 -45 -45 -55 hvcurveto closepath endchar");
  // Only curves: no rotation, the final curve ends on the closing point.
  auto c = t1parts::prepared({{{0, 0}, {10, 20}, {30, 40}, {50, 0}, {30, -40}, {10, -20}}},
                             {{0, 14, 14, 13, 14, 14}}, 60, 0);
  EXPECT_EQ(charstring_of(*c),
            "0 60 hsbw 0 0 rmoveto 10 -20 20 -20 20 40 rrcurveto -20 40 -20 -20 -10 -20 rrcurveto closepath endchar");
}

TEST(Type1Charstrings, LaterContoursMoveFromTheLastPointWritten) {
  auto r = t1parts::prepared({{{0, 0}, {50, 0}, {50, 50}, {0, 50}}, {{100, 0}, {150, 0}, {150, 50}}}, {}, 200, 0);
  // First contour reversed: (0,0) (0,50) (50,50) (50,0); the last written is (50,0).
  EXPECT_EQ(charstring_of(*r),
            "0 200 hsbw 0 0 rmoveto 50 vlineto 50 hlineto -50 vlineto closepath 50 hmoveto 50 50 rlineto -50 vlineto "
            "closepath endchar");
}

// A character at the body of 15000 scaled to 1000: the charstring puts each point at the
// side bearing plus its distance from the leftmost point, and that sum is the point's
// place in the advance rounded once. Rounding bearing and distance apart put the stem of
// an accented I a unit right of the plain I's (-22.47 + 114.73 gave 93 for 92.27). The
// points of each case (corner points along the bottom, back along the top) come out of the preparation as the
// places of the points put in, whatever their order.
using Preparation = int (*)(const CharacterRecord&, float, CharacterRecord&);
void ExpectPlacesInTheAdvance(Preparation prepare) {
  struct Case {
    float lsb;                 // body units
    std::vector<float> xs;     // the record's x, leftmost at 0 as the import stores them
  } cases[] = {
      {-337, {0, 1721, 3119, 4861}},  // circumflex reaching left of the I stem
      {922, {0, 89, 1412, 1501}},     // comma accent left of the l stem
      {1010, {0, 1320}},              // a plain stem
      {-8, {0, 15, 38}},              // a bearing just left of the origin
  };
  const float scale = 1000.0f / 15000.0f;
  for (const Case& c : cases) {
    hint_test::Owned src(new_character_record(16, 64));
    std::vector<std::array<float, 2>> pts;
    for (float x : c.xs) pts.push_back({x, 0.0f});
    for (auto x = c.xs.rbegin(); x != c.xs.rend(); ++x) pts.push_back({*x, 100.0f});
    hint_test::add_contour(*src, pts);
    src->advance = 5000;
    src->lsb = c.lsb;
    delete src->hints;
    src->hints = nullptr;
    t1parts::Record w(new_character_record(16, 64), free_character_record);
    ASSERT_EQ(prepare(*src, scale, *w), 0);
    std::set<std::pair<double, double>> want, got;
    for (int i = 0; i < src->points.count; ++i) {
      const double place = (c.lsb + src->points.x[std::size_t(i)]) * 1000.0 / 15000.0;
      want.insert({place < 0 ? -std::floor(-place + 0.5) : std::floor(place + 0.5),
                   std::round(src->points.y[std::size_t(i)] * scale)});
    }
    for (int i = 0; i < w->points.count; ++i)
      got.insert({w->lsb + w->points.x[std::size_t(i)] - w->xmin, w->points.y[std::size_t(i)]});
    EXPECT_EQ(got, want) << "lsb " << c.lsb;
  }
}

TEST(Type1Charstrings, BePointsKeepTheirRoundedPlaceInTheAdvance) { ExpectPlacesInTheAdvance(prepare_qb_outline); }

// The same for QK points, which the preparation first turns into Bezier sections.
TEST(Type1Charstrings, QkPointsKeepTheirRoundedPlaceInTheAdvance) {
  ExpectPlacesInTheAdvance([](const CharacterRecord& c, float scale, CharacterRecord& w) {
    return prepare_qi_outline(c, 4.0f, scale, w);
  });
}

TEST(Type1Charstrings, CharacterWithoutPoints) {
  hint_test::Owned empty(new_character_record(4, 4));
  empty->advance = 250;
  delete empty->hints;
  empty->hints = nullptr;
  auto p = t1parts::make_part(*empty, 1);
  T1EntryText cs(kT1CharStringsTextMax), subrs(kT1SubrsTextMax);
  T1CharstringState state;
  EXPECT_EQ(convert_character_t1(p->part, p->part, p->part, T1EngineWords{}, cs, subrs, "space", false,
                                 T1HintSettings{}, {}, state, 4),
            0);
  EXPECT_EQ(t1cs_test::disassemble_all(cs.bytes)["space"], "0 250 hsbw endchar");
  EXPECT_EQ(subrs.entries, 5);  // the standard subroutines come with the first character
}

TEST(Type1Charstrings, RefusedByteStreams) {
  T1EntryText cs(kT1CharStringsTextMax), subrs(kT1SubrsTextMax);
  T1CharstringState state;
  std::vector<std::uint8_t> cases[] = {{}, {4, 0}, {6, 0, 0, 1, 2, 3}, {200, 0, 255, 0x40, 5}};
  for (const auto& bytes : cases) {
    T1OutlinePart part;
    part.bytes = bytes;
    part.header[1] = 4;
    EXPECT_EQ(convert_character_t1(part, part, part, T1EngineWords{}, cs, subrs, "x", false, T1HintSettings{}, {},
                                   state, 4),
              kT1ByteStreamRefused);
  }
  EXPECT_EQ(cs.entries, 0);
}

// Records of a hand-made outline (as prepare_contours_t1 leaves them).
std::vector<HintPoint> records(std::initializer_list<std::array<int, 4>> pts) {
  std::vector<HintPoint> r;
  int px = 0, py = 0;
  for (const auto& p : pts) {
    HintPoint h;
    h.kind = static_cast<std::int16_t>(p[2]);
    h.x = static_cast<std::int16_t>(p[0]);
    h.y = static_cast<std::int16_t>(p[1]);
    h.dx = static_cast<std::int16_t>(p[0] - px);
    h.dy = static_cast<std::int16_t>(p[1] - py);
    h.hstem = static_cast<std::int16_t>(p[3]);
    px = p[0], py = p[1];
    r.push_back(h);
  }
  return r;
}

T1HintGroup group_of(std::initializer_list<std::array<int, 2>> stems) {
  T1HintGroup g;
  for (const auto& s : stems) {
    g.stems[static_cast<std::size_t>(g.count)] = {static_cast<std::int16_t>(s[0]), static_cast<std::int16_t>(s[1]),
                                                  static_cast<std::int16_t>(g.count + 1)};
    ++g.count;
  }
  return g;
}

TEST(Type1Hints, Stem3ForEvenlySpacedStemsOfOneOuterWidth) {
  struct Case {
    T1HintGroup g;
    std::string h, v;
  } cases[] = {
      {group_of({{0, 80}, {200, 70}, {390, 80}}), "0 80 200 70 390 80 hstem3", "0 80 200 70 390 80 vstem3"},
      {group_of({{0, 80}, {200, 70}, {400, 80}}), "0 80 hstem 200 70 hstem 400 80 hstem",
       "0 80 vstem 200 70 vstem 400 80 vstem"},
      {group_of({{0, 80}, {200, 70}, {390, 81}}), "0 80 hstem 200 70 hstem 390 81 hstem",
       "0 80 vstem 200 70 vstem 390 81 vstem"},
      {group_of({{0, 80}, {100, 80}}), "0 80 hstem 100 80 hstem", "0 80 vstem 100 80 vstem"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> h, v, hg;
    write_hstems(c.g, h);
    write_vstems(c.g, v);
    write_hstem_group(c.g, hg);
    EXPECT_EQ(plain(h), c.h);
    EXPECT_EQ(plain(v), c.v);
    EXPECT_EQ(plain(hg).find("hstem3"), std::string::npos);
  }
}

TEST(Type1Hints, OverlappingStemsOpenNewGroupsAndGiveHintReplacement) {
  EXPECT_TRUE(stems_overlap({0, 50}, {30, 50}));
  EXPECT_TRUE(stems_overlap({30, 50}, {0, 50}));
  EXPECT_FALSE(stems_overlap({0, 50}, {50, 50}));  // the upper edge is not in the range
  EXPECT_TRUE(stems_overlap({50, -50}, {20, 10}));  // a negative width swaps the edges
  T1EncodedOutline o;
  o.points = records({{0, 0, 12, 1}, {100, 0, 13, 1}, {100, 80, 13, 2}, {0, 80, 13, 2}, {0, 0, -1, 1}});
  o.count = 5;
  const HintStem found[] = {{0, 50}, {30, 50}};
  o.hstems.Assign(found);
  EXPECT_EQ(o.hstems.count, 2);
  ASSERT_EQ(build_hint_groups(o.points, o.count, o.hstems, o.vstems, o.hgroups, o.hcount, o.vgroups, o.vcount), 0);
  ASSERT_EQ(o.hcount, 3);  // {stem 1}, {stem 2}, {stem 1} again
  EXPECT_EQ(o.vcount, 0);
  EXPECT_EQ(o.points[0].spare[1], 1);
  EXPECT_EQ(o.points[2].spare[1], 2);
  EXPECT_EQ(o.points[4].spare[1], 3);
  T1EntryText cs(kT1CharStringsTextMax), subrs(kT1SubrsTextMax);
  int counter = 4, subr = 0;
  const HintCharMetrics header = {0, 5, 100, 0, 100, 0, 80};
  ASSERT_EQ(encode_outline_charstring(o, header, false, T1HintSettings{true, false, false}, "b", cs, subrs, counter,
                                      subr, 4),
            0);
  EXPECT_EQ(t1cs_test::disassemble_all(cs.bytes)["b"],
            "0 100 hsbw 0 50 hstem 0 0 rmoveto 100 hlineto 4 callsubr 30 50 hstem 80 vlineto -100 hlineto "
            "closepath endchar");
  // Without overlaps one group: the stems once, no replacement.
  o.points = records({{0, 0, 12, 1}, {100, 0, 13, 1}, {100, 80, 13, 2}, {0, 80, 13, 2}, {0, 0, -1, 1}});
  const HintStem apart[] = {{0, 20}, {60, 20}};
  o.hstems.Assign(apart);
  ASSERT_EQ(build_hint_groups(o.points, o.count, o.hstems, o.vstems, o.hgroups, o.hcount, o.vgroups, o.vcount), 0);
  EXPECT_EQ(o.hcount, 1);
  T1EntryText cs2(kT1CharStringsTextMax);
  ASSERT_EQ(encode_outline_charstring(o, header, false, T1HintSettings{true, false, false}, "c", cs2, subrs, counter,
                                      subr, 4),
            0);
  EXPECT_EQ(t1cs_test::disassemble_all(cs2.bytes)["c"],
            "0 100 hsbw 0 20 hstem 60 20 hstem 0 0 rmoveto 100 hlineto 80 vlineto -100 hlineto closepath endchar");
}

TEST(Type1Hints, StemsThatNoPointUsesAreLeftOutWhereTheyOverlap) {
  T1EncodedOutline o;
  o.points = records({{0, 0, 12, 1}, {100, 0, 13, 1}, {100, 20, 13, 1}, {0, 20, 13, 1}, {0, 0, -1, 1}});
  o.count = 5;
  const HintStem found[] = {{0, 20}, {10, 20}, {500, 20}};
  o.hstems.Assign(found);
  ASSERT_EQ(build_hint_groups(o.points, o.count, o.hstems, o.vstems, o.hgroups, o.hcount, o.vgroups, o.vcount), 0);
  T1EntryText cs(kT1CharStringsTextMax), subrs(kT1SubrsTextMax);
  int counter = 4, subr = 0;
  const HintCharMetrics header = {0, 5, 100, 0, 100, 0, 20};
  ASSERT_EQ(encode_outline_charstring(o, header, false, T1HintSettings{true, false, false}, "d", cs, subrs, counter,
                                      subr, 4),
            0);
  EXPECT_EQ(t1cs_test::disassemble_all(cs.bytes)["d"],
            "0 100 hsbw 0 20 hstem 500 20 hstem 0 0 rmoveto 100 hlineto 20 vlineto -100 hlineto closepath endchar");
}

TEST(Type1Hints, MoreThanAHundredGroupsAreRefused) {
  // Stems that overlap one another in turn: every point opens a new group.
  std::vector<HintPoint> p(202);
  for (std::size_t i = 0; i < p.size(); ++i) p[i].kind = 13, p[i].hstem = static_cast<std::int16_t>(1 + i % 2);
  T1StemList h, v;
  const HintStem found[] = {{0, 50}, {30, 50}};
  h.Assign(found);
  std::vector<T1HintGroup> hg, vg;
  int hc = 0, vc = 0;
  EXPECT_EQ(build_hint_groups(p, 100, h, v, hg, hc, vg, vc), 0);
  EXPECT_EQ(hc, 100);
  EXPECT_EQ(build_hint_groups(p, 101, h, v, hg, hc, vg, vc), kT1TooManyGroups);
}

TEST(Type1Hints, PruningDropsUntouchedAndWeakerOverlappingStems) {
  // A 100 x 100 square, and a short horizontal edge at y = 110 (stem 90..110).
  std::vector<HintPoint> p = records({{0, 0, 12, 1},
                                      {100, 0, 13, 1},
                                      {100, 100, 13, 3},
                                      {0, 100, 13, 1},
                                      {0, 0, -1, 1},
                                      {0, 110, 12, 2},
                                      {10, 110, 13, 2},
                                      {0, 110, -1, 2}});
  T1StemList h, v;
  const HintStem found[] = {{0, 100}, {90, 20}, {300, 50}};
  h.Assign(found);
  EXPECT_EQ(prune_idle_stems(p, static_cast<int>(p.size()), h, v), 0);
  EXPECT_FALSE(h.dropped[0]);
  EXPECT_TRUE(h.dropped[1]);  // overlaps stem 1, whose edges are longer
  EXPECT_TRUE(h.dropped[2]);  // no edge on it
  for (const HintPoint& r : p) EXPECT_TRUE(r.hstem == 0 || r.hstem == 1);
  std::vector<std::uint8_t> out;
  write_hstem_list(h, out);
  EXPECT_EQ(plain(out), "0 100 hstem");
  // The stronger stem later in order wins.
  std::vector<HintPoint> q = records({{0, 0, 12, 1}, {10, 0, 13, 1}, {0, 0, -1, 1}, {0, 20, 12, 2}, {100, 20, 13, 2},
                                      {0, 20, -1, 2}});
  const HintStem pair[] = {{0, 30}, {20, 40}};
  h.Assign(pair);
  prune_idle_stems(q, static_cast<int>(q.size()), h, v);
  EXPECT_TRUE(h.dropped[0]);
  EXPECT_FALSE(h.dropped[1]);
}

TEST(Type1Hints, StatisticsFile) {
  ScopedTempDir dir;
  struct Case {
    const char* text;
    int status;
    std::vector<int> h, v;
    int std_h, std_v;
    std::vector<int> freq_h;
  } cases[] = {
      {"StdHW 80\nStdVW 90\nhstem 80, 0, 95,\nvstem 90, 100,\n", 0, {80, 95}, {90, 100}, 80, 90, {80, 95}},
      {"a 70\r\nb 75\r\nhstems 95, 80, 60,\r\nvstem 100, 75,\r\n", 0, {60, 80, 95}, {75, 100}, 70, 75, {80, 95}},
      {"a 1\nb 2\nhstem 13,12,11,10,9,8,7,6,5,4,3,2,1,\nvstem\n", 0, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {}, 1,
       2, {12, 13}},
      {"a 1\nb 2\nhstem 1500, 20, -5, x, 30\n", 0, {20, 1500}, {}, 1, 2, {20, 1500}},
      {"only one line 5\n", kT1StatisticsMissing, {}, {}, 0, 0, {}},
      {"a\nb\nhstem 1,\n", kT1StatisticsMissing, {}, {}, 0, 0, {}},
      {"", kT1StatisticsMissing, {}, {}, 0, 0, {}},
  };
  int k = 0;
  for (const Case& c : cases) {
    const std::string path = dir.Write("font" + std::to_string(k++) + ".st", c.text);
    T1StemStatistics h, v;
    EXPECT_EQ(read_stem_statistics_file(path.c_str(), h, v), c.status) << c.text;
    EXPECT_EQ(std::vector<int>(h.widths.begin(), h.widths.begin() + h.count), c.h) << c.text;
    EXPECT_EQ(std::vector<int>(v.widths.begin(), v.widths.begin() + v.count), c.v) << c.text;
    EXPECT_EQ(h.standard, c.std_h);
    EXPECT_EQ(v.standard, c.std_v);
    EXPECT_EQ(std::vector<int>(h.frequent.begin(), h.frequent.begin() + h.frequent_count), c.freq_h) << c.text;
  }
  T1StemStatistics h, v;
  EXPECT_EQ(read_stem_statistics_file((dir / "missing.st").c_str(), h, v), kT1StatisticsMissing);
  EXPECT_EQ(read_stem_statistics_file(nullptr, h, v), kT1StatisticsMissing);
}

TEST(Type1Hints, StatisticsComputedFromTheStemClassesOfTheCharacters) {
  ScopedTempDir dir;
  const std::string path = dir / "t.qi";
  QI_FILE* f = nullptr;
  int st = 0;
  qifile_command(qi::kCreate, f, path.c_str(), 0, st);
  ASSERT_EQ(st, 0);
  int index = 0;
  for (int w : {100, 80, 120, 60, 90}) qifile_add_pair(static_cast<std::int16_t>(w), 5, f->fort, index);
  // Horizontal uses: class 1 three times, class 0 twice; vertical: class 2 twice,
  // class 3 once, and an entry without a class. Class 4 is never used.
  const std::vector<std::vector<std::array<std::int16_t, 2>>> uses = {
      {{4, 0}, {4, 0}, {4, 1}, {9, 1}, {5, 2}, {10, 2}, {10, -1}}, {{9, 1}, {10, 3}}};
  long number = 65;
  for (const auto& list : uses) {
    auto r = t1parts::prepared({{{0, 0}, {100, 0}, {100, 100}, {0, 100}}}, {}, 120, 0, true);
    r->pair_lists = qi_pair_lists(*f);
    for (const auto& u : list) hint_test::add_hint(*r, u[0], {0, 2, u[1]});
    long n = number++;
    ASSERT_EQ(qi_character_io(4, f, *r, n), 0);
  }
  const long numbers[] = {65, 66, 67};
  T1StemStatistics h, v;
  testing::internal::CaptureStdout();
  compute_stem_statistics_t1(f, numbers, 3, 0.5f, h, v);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("doing statistical evaluations on char 66 \n"), std::string::npos);
  EXPECT_EQ(std::vector<int>(h.widths.begin(), h.widths.begin() + h.count), (std::vector<int>{40, 50}));
  EXPECT_EQ(h.standard, 40);
  EXPECT_EQ(h.frequent_count, 2);
  EXPECT_EQ(h.frequent[0], 40);
  EXPECT_EQ(h.frequent[1], 50);
  EXPECT_EQ(std::vector<int>(v.widths.begin(), v.widths.begin() + v.count), (std::vector<int>{30, 60}));
  EXPECT_EQ(v.standard, 60);
  qifile_command(qi::kClose, f, path.c_str(), 0, st);
  compute_stem_statistics_t1(nullptr, numbers, 3, 0.5f, h, v);
  EXPECT_EQ(h.count, 0);
}

TEST(Type1Hints, QbCounterLists) {
  auto r = t1parts::prepared({{{10, 0}, {110, 0}, {110, 100}, {10, 100}}}, {}, 120, 10, true);
  ASSERT_TRUE(r->hints);
  // Horizontal group 1 with edges at y 0 / 100 (points 0 and 2) and 100 / 0 again;
  // vertical group 2 from x 10 / 110; group 100 is not counted.
  hint_test::add_hint(*r, 18, {0, 2, 1});
  hint_test::add_hint(*r, 19, {0, 1, 2});
  hint_test::add_hint(*r, 19, {0, 1, 100});
  std::vector<std::int16_t> list;
  int count = 0;
  collect_qb_counters(*r, list, count);
  // Horizontal: 1 group, edges 0 100 -> (0, 100) -> (100, -100); vertical: 1 group,
  // edges 0 100 (x less xmin 10).
  EXPECT_EQ(list, (std::vector<std::int16_t>{1, 100, -100, 1, 100, -100}));
  EXPECT_EQ(count, 6);
  hint_test::Owned none(new_character_record(4, 4));
  collect_qb_counters(*none, list, count);
  EXPECT_EQ(count, 0);
}

TEST(Type1Charstrings, CounterListsGoBeforeTheStems) {
  T1EncodedOutline o;
  o.points = records({{0, 0, 12, 0}, {100, 0, 13, 0}, {0, 0, -1, 0}});
  o.count = 3;
  T1EntryText cs(kT1CharStringsTextMax), subrs(kT1SubrsTextMax);
  int counter = 4, subr = 0;
  const HintCharMetrics header = {0, 3, 100, 0, 100, 0, 0};
  for (int m : {3, 22, 30, 45}) {
    o.counters.assign(static_cast<std::size_t>(m), 7);
    T1EntryText out(kT1CharStringsTextMax);
    ASSERT_EQ(encode_outline_charstring(o, header, false, T1HintSettings{true, false, true}, "c", out, subrs,
                                        counter, subr, 4),
              0);
    const std::string s = t1cs_test::disassemble_all(out.bytes)["c"];
    if (m <= 22) {
      EXPECT_NE(s.find(std::to_string(m) + " 13 callothersubr"), std::string::npos) << s;
    } else if (m <= 44) {
      EXPECT_NE(s.find("7 22 12 callothersubr"), std::string::npos) << s;
      EXPECT_NE(s.find(std::to_string(m - 22) + " 13 callothersubr"), std::string::npos) << s;
    } else {
      EXPECT_EQ(s.find("callothersubr"), std::string::npos) << s;
    }
  }
}

TEST(Type1Charstrings, CompositesDrawTheirPartsFromSubroutines) {
  // Base: a square 0..100; accent: a small square 30..60 at 150..180; the composite holds
  // both, the accent moved right by 20.
  auto base = t1parts::prepared({{{0, 0}, {100, 0}, {100, 100}, {0, 100}}}, {}, 120, 0);
  auto accent = t1parts::prepared({{{30, 150}, {60, 150}, {60, 180}, {30, 180}}}, {}, 100, 30);
  auto composite = t1parts::prepared(
      {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{50, 150}, {80, 150}, {80, 180}, {50, 180}}}, {}, 120, 0);
  int bx = 9, by = 9, ax = 9, ay = 9;
  ASSERT_EQ(match_component_contours(*composite, *base, bx, by), 0);
  EXPECT_EQ(bx, 0);
  EXPECT_EQ(by, 0);
  ASSERT_EQ(match_component_contours(*composite, *accent, ax, ay), 0);
  EXPECT_EQ(ax, -20);
  EXPECT_EQ(ay, 0);
  // An accent of another size does not match.
  auto other = t1parts::prepared({{{30, 150}, {70, 150}, {70, 180}, {30, 180}}}, {}, 100, 30);
  int ox = 0, oy = 0;
  EXPECT_EQ(match_component_contours(*composite, *other, ox, oy), 1);

  auto pc = t1parts::make_part(*composite, 300);
  auto pb = t1parts::make_part(*base, 100);
  auto pa = t1parts::make_part(*accent, 200);
  pb->part.x_offset = bx, pb->part.y_offset = by;
  pa->part.x_offset = ax, pa->part.y_offset = ay;
  T1EntryText cs(kT1CharStringsTextMax), subrs(kT1SubrsTextMax);
  T1CharstringState state;
  const T1HintSettings none{false, false, false};
  ASSERT_EQ(convert_character_t1(pc->part, pb->part, pa->part, T1EngineWords{}, cs, subrs, "Acomp", true, none, {},
                                 state, 4),
            0);
  EXPECT_EQ(state.subrs_counter, 6);
  auto sub = t1cs_test::disassemble_all(subrs.bytes);
  EXPECT_EQ(sub["5"], "100 vlineto 100 hlineto -100 vlineto closepath return");
  EXPECT_EQ(sub["6"], "30 vlineto 30 hlineto -30 vlineto closepath return");
  // The base starts at (0, 0) and ends at (100, 0); the accent starts at x 50 of the
  // composite (30 in its own frame, whose x 0 lies at 30, plus 20 less the composite's 0).
  EXPECT_EQ(t1cs_test::disassemble_all(cs.bytes)["Acomp"],
            "0 120 hsbw 0 0 rmoveto 5 callsubr -50 150 rmoveto 6 callsubr endchar");
  // The base later on its own reuses its subroutine.
  ASSERT_EQ(convert_character_t1(pb->part, pb->part, pb->part, T1EngineWords{}, cs, subrs, "A", false, none, {},
                                 state, 4),
            0);
  EXPECT_EQ(t1cs_test::disassemble_all(cs.bytes)["A"], "0 120 hsbw 0 0 rmoveto 5 callsubr endchar");
  // .notdef frees the component list: the base is written in full again afterwards.
  hint_test::Owned empty(new_character_record(4, 4));
  auto pn = t1parts::make_part(*empty, 1);
  ASSERT_EQ(convert_character_t1(pn->part, pn->part, pn->part, T1EngineWords{}, cs, subrs, ".notdef", false, none,
                                 {}, state, 4),
            0);
  EXPECT_TRUE(state.components.empty());
  EXPECT_EQ(subrs.entries, 7);
}

}  // namespace
