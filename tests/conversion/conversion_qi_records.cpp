// Character records and hint tables, QI character blocks and the record switch, the
// status text of characters, and the stem statistics with their files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine_analysis.h"
#include "engine_fixture.h"
#include "engine_qi_data.h"
#include "engine_records.h"
#include "engine_runs.h"
#include "engine_stems.h"
#include "scoped_temp_dir.h"

namespace {

// A record of one closed square contour with a hint of every class.
std::unique_ptr<CharacterRecord> square(float x0 = 0) {
  // The fifth point repeats the first and closes the contour, so the last point has index 4. x0
  // moves the points together with xmin and xmax, but not the advance or the side bearings. Tests
  // that need hints add the entries themselves.
  std::unique_ptr<CharacterRecord> r(new_character_record(1, 5));
  const short kinds[5] = {12, 13, 15, 14, 13};
  const float xs[5] = {0, 800, 800, 0, 0}, ys[5] = {-200, -200, 700, 700, -200};
  r->number = 65;
  r->points.count = 5;
  for (int i = 0; i < 5; ++i) r->points.kind[i] = kinds[i], r->points.x[i] = xs[i] + x0, r->points.y[i] = ys[i];
  r->contours.count = 1;
  r->contours.last_point[0] = 4;
  r->contours.direction[0] = -1;
  r->contours.nesting[0] = 0;
  r->contours.colour[0] = 3;
  r->advance = 1000, r->lsb = 100, r->width = 800, r->rsb = 100;
  r->xmin = x0, r->xmax = 800 + x0, r->ymin = -200, r->ymax = 700;
  return r;
}

// Builds a file that lives in memory alone, enough for packing and unpacking blocks. Key width,
// block size and version stand both in the members and in the fdbl words, and the two must agree.
// The block head is the key width plus 24 bytes: 28 for wide keys, 26 for narrow ones.
QI_FILE memory_file(bool big_endian, int key_width, int version) {
  QI_FILE f;
  f.big_endian = big_endian;
  f.key_width = key_width;
  f.block_size = key_width + 24;
  f.fdbl[0] = static_cast<std::uint16_t>(version);
  f.fdbl[1] = static_cast<std::uint16_t>(key_width);
  f.fdbl[3] = static_cast<std::uint16_t>(key_width + 24);
  return f;
}

TEST(QIRecords, ArraysSizedForTheirCountsKeepWhatTheyHold) {
  CharacterRecord r;
  ASSERT_EQ(size_character_arrays(r, 2, 7), 0);
  EXPECT_EQ(r.contours.count, 2);
  EXPECT_EQ(r.points.count, 7);
  EXPECT_GE(r.points.capacity, 7u);
  EXPECT_GE(r.contours.capacity, 2u);
  // This marks the last of the seven entries, the one a copy that is one element short would lose
  // when the arrays grow to 300.
  r.points.x[6] = 42;
  ASSERT_EQ(size_character_arrays(r, 3, 300), 0);  // larger: the entries stay
  EXPECT_EQ(r.points.x[6], 42);
  EXPECT_GE(r.points.capacity, 300u);
  ASSERT_EQ(size_character_arrays(r, 1, 3), 0);  // smaller: only the counts
  EXPECT_EQ(r.points.count, 3);
  EXPECT_GE(r.points.capacity, 300u);
  // A negative count is refused with 17 before anything changes. The point count is still 3
  // afterwards, even in the call where the contour count was valid and only the point count was
  // not.
  EXPECT_EQ(size_character_arrays(r, -1, 3), 17);
  EXPECT_EQ(size_character_arrays(r, 1, -3), 17);
  EXPECT_EQ(r.points.count, 3);  // a refused size leaves the record as it was
}

TEST(QIRecords, HintListsGrowInStepsOfEight) {
  std::unique_ptr<HintTable> t(new_hint_table());
  HintList& l = t->Kind(4);
  EXPECT_EQ(l.entry_bytes, 6);
  const std::int16_t e[3] = {1, 2, -1};
  for (int i = 0; i < 17; ++i) {
    // The ninth entry (i = 8) does not fit into eight places and raises the capacity to 16, and
    // the seventeenth raises it to 24. An entry of kind 4 is three 16-bit values, hence 6 bytes.
    ASSERT_EQ(grow_hint_list(l, e), 0);
    if (i == 8) { EXPECT_EQ(l.capacity, 16); }
  }
  EXPECT_EQ(l.capacity, 24);
  EXPECT_EQ(l.count, 17);
  // Kinds 0 and 27 are answered with a size of 1, not with 0 or an error.
  for (int k : {0, 27}) EXPECT_EQ(hint_entry_bytes(k), 1);
  const std::pair<int, int> sizes[] = {{1, 2}, {3, 4}, {4, 6}, {15, 8}, {22, 8}, {21, 2}, {18, 6}};
  for (auto [k, b] : sizes) EXPECT_EQ(hint_entry_bytes(k), b) << k;
}

TEST(QIRecords, CopyReindexedKeepsGlobalZonesAndDropsDanglingReferences) {
  auto r = square();
  PairList stems, zones, target_stems, target_zones;
  int i = 0;
  qifile_add_pair(120, 10, stems, i);
  // The order of these calls fixes the codes the hint entries use: 700 is zone 0, 500 is 1, 0 is
  // 2, -200 is 3 and 710 is 4.
  for (int z : {700, 500, 0, -200, 710}) qifile_add_pair(static_cast<std::int16_t>(z), 0, zones, i);
  // The record only points to the two lists, so they have to outlive the copy below.
  r->pair_lists = {&stems, &zones};
  // The second value is the zone code. Codes 0 to 3 are global and are copied as they stand, -1
  // means no zone, code 4 must be looked up by its value, and 9 points past the five zones.
  const std::int16_t zone_entries[][2] = {{0, 0}, {1, 3}, {2, -1}, {3, 4}, {4, 9}};
  for (auto& e : zone_entries) grow_hint_list(r->hints->Kind(3), e);
  // The third value refers to the stem list, which has a single pair: 0 is valid, -1 means no
  // stem, and 5 points past the end, so that entry is dropped.
  const std::int16_t stem_entries[][3] = {{0, 1, 0}, {1, 2, -1}, {2, 3, 5}};
  for (auto& e : stem_entries) grow_hint_list(r->hints->Kind(4), e);
  qifile_add_pair(999, 0, target_zones, i);  // the target lists hold other pairs already
  // With the five pairs already in the target list, a newly added zone gets index 5. Its source
  // code was 4, so a code copied without translation would be noticed.
  for (int z = 0; z < 4; ++z) qifile_add_pair(static_cast<std::int16_t>(z), 1, target_zones, i);
  std::unique_ptr<HintTable> copy(new_hint_table());
  ASSERT_EQ(copy_hint_table_reindexed(*r, *copy, {&target_stems, &target_zones}), 0);
  const HintList& z = copy->Kind(3);
  ASSERT_EQ(z.count, 4);  // code 9 lies beyond the zone list
  EXPECT_EQ(z.Entry(1)[1], 3);
  EXPECT_EQ(z.Entry(2)[1], -1);
  EXPECT_EQ(z.Entry(3)[1], 5);  // zone 710 appended to the target list
  EXPECT_EQ(target_zones.first[5], 710);
  const HintList& s = copy->Kind(4);
  ASSERT_EQ(s.count, 2);
  EXPECT_EQ(s.Entry(0)[2], 0);
  EXPECT_EQ(target_stems.first[0], 120);
  EXPECT_EQ(s.Entry(1)[2], -1);
}

TEST(QIRecords, StemPairsAreStoredAsMeasuredWhateverTheBodySize) {
  AnalysisParameters a;
  PairList stems;
  int index = -1;
  // The pair is compared with the stored ones before it is added, so the second and third round
  // find the pair of the first and return its index. If the width were scaled by the body size,
  // 30000 and 5000 would give other values and further pairs.
  for (double body : {15000.0, 30000.0, 5000.0}) {
    a.BodySize = body;
    ASSERT_EQ(add_stem_pair(stems, 120, 10, index, a), 0);
    EXPECT_EQ(stems.first[index], 120) << body;
  }
  EXPECT_EQ(stems.count, 1);  // an equal pair is not added twice
  // Nine new widths and the one already there make ten pairs, and the capacity goes from eight
  // places to 16.
  for (int k = 0; k < 9; ++k) add_stem_pair(stems, 200 + k, 1, index, a);
  EXPECT_EQ(stems.count, 10);
  EXPECT_EQ(stems.capacity, 16);
}

struct BlockCase {
  bool big_endian;
  int key_width;
  int version;
  // The length written for the kind 4 hint block. Two entries of 6 bytes are 12 bytes of data;
  // with version 259 the length also counts the 4 bytes of the block's own head, giving 16, while
  // version 258 counts the data alone.
  std::uint32_t kind4_length;
};

class QIBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(QIBlocks, RoundTrip) {
  const BlockCase c = GetParam();
  QI_FILE f = memory_file(c.big_endian, c.key_width, c.version);
  auto r = square(120);
  // 70000 does not fit into 16 bits, so it is used with the wide keys alone and tests that the
  // whole key is stored.
  r->number = c.key_width == 4 ? 70000 : 65;
  const std::int16_t e4[2][3] = {{0, 2, -1}, {1, 3, -1}};
  for (auto& e : e4) grow_hint_list(r->hints->Kind(4), e);
  const std::int16_t e3[2] = {1, 2};
  grow_hint_list(r->hints->Kind(3), e3);
  r->pair_lists = qi_pair_lists(f);
  // Packing changes the record it is given: the outline is moved so that its left edge lies at 0.
  // The square from 120 to 920 therefore becomes 0 to 800, and the unpacked points are compared
  // with these moved ones.
  ASSERT_EQ(pack_qi_character(*r, f), 0);
  EXPECT_EQ(r->xmin, 0);
  EXPECT_EQ(r->xmax, 800);
  EXPECT_EQ(r->points.x[0], 0);  // shifted by 120
  const std::vector<std::uint8_t> block = f.record;
  // The hint part is located from the end of the block: 4 bytes for its length, 4 + 4 for kind 3
  // with one entry and 4 + 12 for kind 4 with two. A change in the entries added above has to be
  // followed here.
  const std::uint32_t hint_at = static_cast<std::uint32_t>(block.size()) - (4 + 4 + 4 + 4 + 12);
  // The hint part: its length, then kind 3 (one entry), kind 4 (two entries).
  EXPECT_EQ(f.Get16(&block[hint_at + 4 + 8 + 2]), c.kind4_length);
  CharacterRecord back;
  ASSERT_EQ(unpack_qi_block(f, block.data(), static_cast<std::uint32_t>(block.size()), back), 0);
  EXPECT_EQ(back.number, r->number);
  ASSERT_EQ(back.points.count, 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(back.points.kind[i], r->points.kind[i]) << i;
    EXPECT_EQ(back.points.x[i], r->points.x[i]) << i;
    EXPECT_EQ(back.points.y[i], r->points.y[i]) << i;
  }
  // The width read back is the right edge of the outline, which follows from the left edge being
  // at 0.
  EXPECT_EQ(back.width, back.xmax);
  EXPECT_EQ(back.advance, 1000);
  ASSERT_EQ(back.contours.count, 1);
  EXPECT_EQ(back.contours.last_point[0], 4);
  EXPECT_EQ(back.contours.direction[0], -1);
  EXPECT_EQ(back.contours.colour[0], 3);
  ASSERT_TRUE(back.hints);
  EXPECT_EQ(back.hints->Kind(4).count, 2);
  EXPECT_EQ(back.hints->Kind(4).Entry(1)[1], 3);
  EXPECT_EQ(back.hints->Kind(3).Entry(0)[1], 2);
}

// Both byte orders run with both key widths. The version goes with the width, and the expected
// length in the last place with the version.
INSTANTIATE_TEST_SUITE_P(Orders, QIBlocks,
                         ::testing::Values(BlockCase{false, 4, 259, 16}, BlockCase{true, 4, 259, 16},
                                           BlockCase{false, 2, 258, 12}, BlockCase{true, 2, 258, 12}));

TEST(QIBlocksData, CoordinateScaleAndEmptyHints) {
  QI_FILE f = memory_file(false, 4, 259);
  auto r = square();
  // 40000 is too large for a signed 16-bit value, whose limit is 32767. Half of it, 20000, fits,
  // which matches the scale of 2; the unchanged square keeps scale 1.
  r->advance = 40000;
  EXPECT_EQ(qi_coordinate_scale(*r), 2);
  EXPECT_EQ(qi_coordinate_scale(*square()), 1);
  auto plain = square();
  ASSERT_EQ(pack_qi_character(*plain, f), 0);
  EXPECT_EQ(f.Get32(&f.record[f.record.size() - 4]), 4u);  // no hints: a part of 4 bytes
  // Read into a record that still holds hints: all lists empty; without a table: none made.
  auto held = square();
  const std::int16_t e[1] = {1};
  // The entry put in here must be gone after reading a block without hints, otherwise hints of one
  // character would leak into the next when a record is reused.
  grow_hint_list(held->hints->Kind(1), e);
  ASSERT_EQ(unpack_qi_block(f, f.record.data(), static_cast<std::uint32_t>(f.record.size()), *held), 0);
  EXPECT_EQ(held->hints->Kind(1).count, 0);
  CharacterRecord bare;
  ASSERT_EQ(unpack_qi_block(f, f.record.data(), static_cast<std::uint32_t>(f.record.size()), bare), 0);
  EXPECT_EQ(bare.hints, nullptr);
  // The start point at (xmin, ymin) is stored as (-1, 1).
  const std::size_t points = static_cast<std::size_t>(f.block_size) + 4 + 12 + 4;
  // The signs of the stored coordinates carry the point kind. The distance from (xmin, ymin) is 0
  // here and a 0 has no sign, so the stored amounts start at 1.
  EXPECT_EQ(static_cast<std::int16_t>(f.Get16(&f.record[points])), -1);
  EXPECT_EQ(static_cast<std::int16_t>(f.Get16(&f.record[points + 2])), 1);
}

TEST(QIBlocksData, CorruptBlocksAreRefused) {
  QI_FILE f = memory_file(false, 4, 259);
  auto r = square();
  const std::int16_t e[3] = {0, 1, -1};
  grow_hint_list(r->hints->Kind(4), e);
  r->pair_lists = qi_pair_lists(f);
  ASSERT_EQ(pack_qi_character(*r, f), 0);
  const std::vector<std::uint8_t> good = f.record;
  const std::size_t hb = static_cast<std::size_t>(f.block_size);
  // One damaged field: its byte offset in the block, the wrong value, and whether it is written
  // with 32 bits or 16.
  struct Damage {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    bool wide;
  };
  // One hint entry of kind 4 makes this part 14 bytes long: its length, the head of the kind and 6
  // bytes of data.
  const std::size_t hints = good.size() - (4 + 4 + 6);
  // Each value breaks one relation between fields. A point part of 3 bytes is shorter than its own
  // length field, 6 points contradict the 5 stored, last point 9 lies past index 4, and a hint
  // length of 4 + 5 leaves 5 bytes where an entry needs 6.
  const Damage cases[] = {
      {"total length", 4, 9999, true},
      {"contour part length", hb, 1000, true},
      {"point part length", hb + 16, 3, true},
      {"point count", 4 + 6, 6, true},
      {"contour beyond the points", hb + 4 + 10, 9, false},
      {"hint block longer than its part", hints + 4 + 2, 400, false},
      {"hint block not whole entries", hints + 4 + 2, 4 + 5, false},
  };
  for (const Damage& d : cases) {
    // Each case starts from an undamaged copy, so a single field is wrong at a time and the
    // refusal can be traced to it.
    std::vector<std::uint8_t> b = good;
    if (d.wide) f.Put32(&b[d.at], d.value); else f.Put16(&b[d.at], d.value);
    CharacterRecord back;
    EXPECT_EQ(unpack_qi_block(f, b.data(), static_cast<std::uint32_t>(b.size()), back), 61) << d.what;
  }
  // A hint kind this engine does not know is passed over.
  std::vector<std::uint8_t> b = good;
  // This overwrites the kind number and leaves the length, so the reader can still step over the
  // block. An unknown kind is therefore not treated as damage, unlike the cases above.
  f.Put16(&b[hints + 4], 40);
  CharacterRecord back;
  EXPECT_EQ(unpack_qi_block(f, b.data(), static_cast<std::uint32_t>(b.size()), back), 0);
  for (int k = 1; k <= kHintKinds; ++k) EXPECT_EQ(back.hints->Kind(k).count, 0);
  // Truncated: every shorter length is refused without reading past the end.
  for (std::size_t n = 0; n < good.size(); ++n) {
    // The copy has exactly n bytes, so a memory checker would report a read past the end. The
    // check asks for any status but 0, as the cut can fall into different parts of the block.
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    CharacterRecord c;
    EXPECT_NE(unpack_qi_block(f, cut.data(), static_cast<std::uint32_t>(cut.size()), c), 0) << n;
  }
}

TEST(QIRecordSwitch, OperationsOnAFile) {
  ScopedTempDir dir;
  const std::string path = dir / "t.qi";
  QI_FILE* f = nullptr;
  int st = 0;
  qifile_command(qi::kCreate, f, path.c_str(), 0, st);
  ASSERT_EQ(st, 0);
  auto r = square();
  // The number is passed in and out: the searches for a neighbour overwrite it with the number
  // they find, so it has to be set again before a call that needs another start.
  long number = 65;
  EXPECT_EQ(qi_character_io(3, f, *r, number), 0);
  number = 66;
  r = square();
  EXPECT_EQ(qi_character_io(4, f, *r, number), 0);
  r = square();
  // Operation 4 adds a new character and refuses number 66 the second time with 19, because it is
  // already there.
  EXPECT_EQ(qi_character_io(4, f, *r, number), 19);
  EXPECT_EQ(qi_character_io(9, f, *r, number), 0);
  CharacterRecord back;
  number = 65;
  // Operation 2 reads the next character: from 65 it arrives at 66, and from there the answer is
  // 18, as nothing follows. Operation 7 goes the other way, from 66 back to 65.
  EXPECT_EQ(qi_character_io(2, f, back, number), 0);
  EXPECT_EQ(number, 66);
  EXPECT_EQ(qi_character_io(2, f, back, number), 18);
  number = 66;
  EXPECT_EQ(qi_character_io(7, f, back, number), 0);
  EXPECT_EQ(number, 65);
  number = 0xFFFFFFFE;
  EXPECT_EQ(qi_character_io(2, f, back, number), 18);
  qifile_command(qi::kSave, f, path.c_str(), 0, st);
  ASSERT_EQ(st, 0);
  qifile_command(qi::kClose, f, path.c_str(), 0, st);
  qifile_command(qi::kOpenReadOnly, f, path.c_str(), 0, st);
  ASSERT_EQ(st, 0);
  // Opened for reading only, the file refuses all four of these operations with 22, also for a
  // number that exists. Reading with operation 1 still works.
  for (int op : {3, 4, 5, 6}) {
    number = 65;
    r = square();
    EXPECT_EQ(qi_character_io(op, f, *r, number), 22) << op;
  }
  number = 66;
  EXPECT_EQ(qi_character_io(1, f, back, number), 0);
  EXPECT_EQ(back.points.count, 5);
  // The record read does not own its stem list but points into the QI_FILE, so the pointer is good
  // only as long as that object is.
  EXPECT_EQ(back.pair_lists.stems, &f->fort);
  qifile_command(qi::kClose, f, path.c_str(), 0, st);
}

TEST(QIStatusTexts, CharacterStatusText) {
  int status = 1;
  std::string text;
  character_status_text_(status, "0001", "ROMAN     ", 65, text);
  EXPECT_EQ(text.substr(0, text.find_last_not_of(' ') + 1), "arc 0001, typ ROMAN.qi, char 65 : file is locked");
  status = -1;
  // 65601 is 1 * 65536 + 65 and is written as "1;65". The status is changed as well: it goes in as
  // -1 and comes back as 1, with the same text as for 1.
  character_status_text_(status, "0001", "ROMAN     ", 65601, text);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(text.substr(0, text.find_last_not_of(' ') + 1), "arc 0001, typ ROMAN.qi, char 1;65 : file is locked");
}

TEST(QIStems, NarrowPeakOfEightWidths) {
  StemList list;
  ASSERT_EQ(new_stem_list(list), 0);
  // Eight equal widths of 1500 make one peak. The table gives it as 1500 / 100 = 15.0, and the
  // rounded value is the width in pixels, 1500 / 15 = 100.
  for (int i = 0; i < 8; ++i) push_stem_width(list, 1500, 65 + i);
  AnalysisParameters a;
  a.StemWindow = 4;
  a.PixelSizeX = a.PixelSizeY = 15;
  StemTable t;
  ASSERT_EQ(new_stem_table(t), 0);
  ASSERT_EQ(measure_stem_widths(list, t, a, 'x'), 0);
  ASSERT_EQ(t.count, 1);
  EXPECT_DOUBLE_EQ(t.value[0], 15.0);
  EXPECT_NEAR(t.tolerance[0], 0.37, 1e-9);
  EXPECT_EQ(t.rounded[0], 100);
  // Widths below 12.5 and from 7462.5 are not counted; an empty list gives an empty table.
  StemList outside;
  new_stem_list(outside);
  push_stem_width(outside, 10, 1);
  push_stem_width(outside, 7500, 2);
  // The table of the first measurement is used again on purpose: it still holds one row, so a
  // count of 0 shows that measuring clears old results.
  ASSERT_EQ(measure_stem_widths(outside, t, a, 'y'), 0);
  EXPECT_EQ(t.count, 0);
  StemList empty;
  new_stem_list(empty);
  ASSERT_EQ(measure_stem_widths(empty, t, a, 'y'), 0);
  EXPECT_EQ(t.count, 0);
}

class QIStemFiles : public EngineTest {};

TEST_F(QIStemFiles, StemCommandFileReadsBackAsEqualTables) {
  std::array<StemTable, 7> tables;
  // All seven tables are set up, including those that stay empty, because the writer is handed the
  // whole array.
  for (StemTable& t : tables) new_stem_table(t);
  StemTable& x = tables[kSlotXsm];
  // Twelve widths are two more than fit on a line, so the list has to go on in a second xsm line,
  // and reading has to join both lines again.
  for (int k = 0; k < 12; ++k) {
    x.value[k] = 1.5 + k, x.tolerance[k] = 0.37, x.rounded[k] = 10 + k;
  }
  x.count = 12;
  tables[kSlotYcm].value[0] = 2.25, tables[kSlotYcm].tolerance[0] = 0.12, tables[kSlotYcm].rounded[0] = 15;
  tables[kSlotYcm].count = 1;
  const std::string path = dir / "group.pa";
  ASSERT_EQ(write_stem_command_file(tables, path), 0);
  const std::string text = slurp_file(path);
  // The file begins with hvx, so reading it empties the stem lists first and its values replace
  // older ones instead of adding to them.
  EXPECT_EQ(text.substr(0, 6), "l\nhvx\n");
  EXPECT_NE(text.find("xsm   1.50,  2.50,"), std::string::npos);
  EXPECT_NE(text.find(" 10.50,\nxsm  11.50, 12.50,\ntxs "), std::string::npos);  // ten a line
  EXPECT_EQ(text.find("slm"), std::string::npos);  // an empty table writes nothing
  EXPECT_EQ(text.substr(text.size() - 5), "\nend\n");
  // Read back as engine commands into the parameters and from them into tables.
  OpenCommands(text);
  int command = 0;
  // This loop hands the commands out by hand. Group 19 or a negative command ends it, group 2
  // covers general commands such as hvx, and groups 13 and 25 fill the stem lists. Other groups
  // would be passed over without a sign, so a new kind of line in the file needs a branch here.
  while (true) {
    read_command_(command, state->args);
    if (command < 0) break;
    const int g = command_group_(command);
    if (g == 19) break;
    if (g == 2) cmd_general_(command, state->args);
    if (g == 13 || g == 25) cmd_stem_parameters_(command, state->args);
  }
  EngineParameterView view{&state->params, nullptr, 15000};
  std::array<StemTable, 7> back;
  ASSERT_EQ(read_stem_lists(back, view), 0);
  for (int s : {kSlotXsm, kSlotYcm}) {
    ASSERT_EQ(back[s].count, tables[s].count) << s;
    for (int k = 0; k < tables[s].count; ++k) {
      // The parameters hold widths and tolerances times 100, so 1.50 comes back as 150 and is
      // divided again. The rounded values are whole pixels and are stored without that factor.
      EXPECT_NEAR(back[s].value[k] / 100.0, tables[s].value[k], 1e-4);
      EXPECT_NEAR(back[s].tolerance[k] / 100.0, tables[s].tolerance[k], 1e-4);
      EXPECT_EQ(back[s].rounded[k], tables[s].rounded[k]);
    }
  }
  EXPECT_EQ(back[kSlotSlm].count, 0);
}

TEST_F(QIStemFiles, StandardStemsSnapToTheirTables) {
  StemList xs, ys;
  new_stem_list(xs), new_stem_list(ys);
  for (int i = 0; i < 8; ++i) push_stem_width(xs, 1500, i), push_stem_width(ys, 3000, i);
  AnalysisParameters a;
  a.StemWindow = 4;
  a.PixelSizeX = a.PixelSizeY = 15;
  // Both values are passed in and out. The 99 moves to the measured 1500 / 15 = 100, while 200
  // already equals 3000 / 15 and stays.
  long x_stem = 99, y_stem = 200;
  ASSERT_EQ(write_standard_stems(xs, ys, a, dir / "font.qi", x_stem, y_stem), 0);
  EXPECT_EQ(x_stem, 100);
  EXPECT_EQ(y_stem, 200);
  // The file takes the name of the font with the extension st. The horizontal entries come from
  // the y widths and the vertical ones from the x widths.
  EXPECT_EQ(slurp_file(dir / "font.st"), "stdhw   200,\nstdvw   100,\nhstem   200,\nvstem   100,\n");
}

}  // namespace

namespace {

TEST(QIBlocksData, StaleExtentsKeepTheKinds) {
  // The record's ymin says 0 although the points go down to -200: the coding takes the
  // points' own extents, so no point loses the signs that carry its kind.
  QI_FILE f = memory_file(false, 4, 259);
  auto r = square();
  // Measured from these values, a point at y -200 would get the distance -200 and one at x 0 the
  // distance -50. Both would be negative and so change the signs.
  r->ymin = 0;
  r->xmin = 50;
  ASSERT_EQ(pack_qi_character(*r, f), 0);
  CharacterRecord back;
  ASSERT_EQ(unpack_qi_block(f, f.record.data(), static_cast<std::uint32_t>(f.record.size()), back), 0);
  const short kinds[5] = {12, 13, 15, 14, 13};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(back.points.kind[i], kinds[i]) << i;
    EXPECT_EQ(back.points.y[i], r->points.y[i]) << i;
  }
}

// A QK character of squares: nesting levels as given, contour i at offset 1000 i.
QKCharacterBuffers squares(const std::vector<int>& levels, const std::vector<int>& inner_of) {
  QKCharacterBuffers c;
  c.Fit(200);
  int n = 0;
  for (std::size_t j = 0; j < levels.size(); ++j) {
    // An outer square j starts at x = 3000 j and is 2000 wide. A hole is 500 wide and starts 500
    // to the right of and above the corner of its outer square, so it lies fully inside: 500 to
    // 1000 within 0 to 2000.
    const float base = inner_of[j] < 0 ? 3000.0f * static_cast<float>(j) : 3000.0f * static_cast<float>(inner_of[j]) + 500;
    const float size = inner_of[j] < 0 ? 2000 : 500;
    const float xs[5] = {base, base + size, base + size, base, base}, ys[5] = {0, 0, size, size, 0};
    // Each contour has six words in the area, starting after the two words of the length. The
    // fourth word holds the nesting level and the sixth the number of points.
    std::int16_t* w = c.area.data() + 2 + 6 * j;
    w[2] = 1, w[3] = static_cast<std::int16_t>(levels[j]), w[4] = static_cast<std::int16_t>(j), w[5] = 5;
    for (int i = 0; i < 5; ++i, ++n) c.kinds[n] = i == 0 ? 12 : 13, c.x[n] = xs[i], c.y[n] = ys[i] + (inner_of[j] < 0 ? 0 : 500);
  }
  const int length = 2 + 6 * static_cast<int>(levels.size());
  // The length is split over two words, as multiples of 2048 and the rest. Three contours give 2 +
  // 18 = 20, stored as 0 and 20.
  c.area[0] = static_cast<std::int16_t>(length / 2048), c.area[1] = static_cast<std::int16_t>(length % 2048);
  c.header[2] = 3, c.header[7] = static_cast<float>(n), c.header[16] = 2;
  return c;
}

TEST(QIContourOrder, HolesFollowTheirOuterContours) {
  // Outer 0, outer 1, then the hole of outer 0: the hole moves right behind its outer.
  QKCharacterBuffers c = squares({0, 0, 1}, {-1, -1, 0});
  int result = -1;
  order_qk_contours_by_nesting_(c, result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(c.x[0], 0);     // the first points tell the contours apart
  // 500 is the left edge of the hole in outer 0, which was the third contour before. Outer 1,
  // starting at 3000, has moved to points 10 to 14.
  EXPECT_EQ(c.x[5], 500);
  EXPECT_EQ(c.x[10], 3000);
  // Contours all of level 0 keep their order.
  QKCharacterBuffers d = squares({0, 0, 0}, {-1, -1, -1});
  order_qk_contours_by_nesting_(d, result);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(d.x[5 * j], 3000 * j);
}

TEST(QIContourOrder, MoreThanTenThousandPointsAreLeftAsTheyAre) {
  QKCharacterBuffers c;
  c.Fit(10001);
  // One contour needs 2 + 6 = 8 words, so the first length word stays 0.
  c.area[1] = 8;
  c.area[2 + 3] = 0;  // one contour of 10001 points
  c.area[2 + 5] = static_cast<std::int16_t>(static_cast<std::uint16_t>(10001));
  int result = 0;
  order_qk_contours_by_nesting_(c, result);
  // The result tells the two ways apart: 1 for a character that was not sorted, 0 in the test
  // above for one that was.
  EXPECT_EQ(result, 1);
}

}  // namespace

namespace {

class QIAnalysisFrame : public EngineTest {};

TEST_F(QIAnalysisFrame, PixelSizesGuideLinesAndZones) {
  std::vector<std::int16_t> header(72, 0);
  header[59] = 10500, header[61] = 7200, header[62] = 3000;
  EngineParameterView view{&state->params, header.data(), 15000};
  AnalysisParameters a;
  ASSERT_EQ(init_analysis_parameters(a, view), 0);
  // The pixel size is the body size divided by the target em: 15000 / 1000 = 15. With function 26
  // the em becomes the body size itself, so the pixel size is 1.
  EXPECT_DOUBLE_EQ(a.PixelSizeX, 15);
  EXPECT_DOUBLE_EQ(a.PixelSizeY, 15);
  EXPECT_DOUBLE_EQ(a.YBorder, 3300);
  state->params.run_function = 26;
  ASSERT_EQ(init_analysis_parameters(a, view), 0);
  EXPECT_DOUBLE_EQ(a.PixelSizeX, 1);
  EXPECT_EQ(a.TargetEmY, 15000);
  // Function 24 brings back the pixel size of 15, which the rounding below depends on: 700 stands
  // for 7 units, less than half a pixel, and so falls on the baseline. With a pixel size of 1 it
  // would remain a line of its own.
  state->params.run_function = 24;
  ASSERT_EQ(init_analysis_parameters(a, view), 0);
  // bsl: a value that rounds to the baseline only flags it; two equal values both add a line.
  state->params.lower_serif_lines.values = {700.0f, 21000.0f, 21000.0f};
  state->params.lower_serif_lines.count = 3;
  ASSERT_EQ(init_character_workspace(a, view), 0);
  // Four guide lines come from the font: baseline, cap height, x-height and descender, in this
  // order. The two values of 21000 add one each at 210, and the 700 adds none but sets the
  // baseline flag to 2.
  ASSERT_EQ(a.guide_count, 6);
  EXPECT_EQ(a.guide_flags[0], 2);
  EXPECT_DOUBLE_EQ(a.guides[3].first, -3000);
  EXPECT_DOUBLE_EQ(a.guides[4].second, 210);
  EXPECT_DOUBLE_EQ(a.guides[5].second, 210);
  EXPECT_EQ(a.guide_flags[1], 1);
  PairList zones;
  ASSERT_EQ(fill_zone_list(zones, a), 0);
  ASSERT_EQ(zones.count, 5);  // the second 210 is already there
  // The zone list has another order than the guide lines: cap height and x-height come first, then
  // the baseline and the descender. Further lines follow behind these four.
  const int want[5] = {10500, 7200, 0, -3000, 210};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(zones.first[k], want[k]) << k;
  // With fhl cap height, x-height and descender are guide lines without flags.
  state->params.fhl = 1;
  ASSERT_EQ(init_character_workspace(a, view), 0);
  EXPECT_EQ(a.guide_flags[1], 0);
  EXPECT_EQ(a.guide_flags[2], 0);
  EXPECT_EQ(a.guide_flags[3], 0);
}

TEST(QIAnalysisOutline, TangentPointRule) {
  // One contour: start, curve, tangent, curve, corner, tangent, corner, tangent, curve, close.
  QKCharacterBuffers c;
  c.Fit(20);
  // Kind 12 starts or closes the contour, 13 is a corner, 14 a curve point and 15 a tangent point.
  // The three tangent points stand at 2, 5 and 7, each between a different pair of neighbours.
  const short kinds[] = {12, 14, 15, 14, 13, 15, 13, 15, 14, 12};
  const int n = 10;
  for (int i = 0; i < n; ++i) c.kinds[i] = kinds[i], c.x[i] = static_cast<float>(i * 10), c.y[i] = 0.4f * i;
  c.area[1] = 8;
  c.area[2 + 5] = n;
  c.header[2] = 3, c.header[3] = 65, c.header[7] = n, c.header[16] = 1;
  AnalysisOutline o;
  ASSERT_EQ(build_character_outline(o, c), 0);
  // The outline has to be built first, because this step changes the point information in place.
  // Later checks build it again instead of reusing the changed one.
  resolve_tangent_points(o);
  EXPECT_EQ(o.info[2], kInfoCurve);   // between two curve points
  EXPECT_EQ(o.info[5], kInfoCorner);  // between two corners
  EXPECT_EQ(o.info[7], kInfoTangent); // between a corner and a curve point
  // A contour of three points keeps its tangent points; a bad kind is refused.
  QKCharacterBuffers s = c;
  // The point count stands in the contour entry and in the header, and both are cut to 3 so that
  // they agree.
  s.area[2 + 5] = 3, s.header[7] = 3;
  s.kinds[1] = 15;
  ASSERT_EQ(build_character_outline(o, s), 0);
  resolve_tangent_points(o);
  EXPECT_EQ(o.info[1], kInfoTangent);
  // 16 lies just past the kinds used above. Building already fails with 1012, so tangent points
  // are not looked at for such an outline.
  s.kinds[2] = 16;
  EXPECT_EQ(build_character_outline(o, s), 1012);
}

}  // namespace
