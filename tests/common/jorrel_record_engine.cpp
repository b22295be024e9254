// Character commands of the record-file engine: round trips, the index, moving data,
// compaction, deletion and stepping.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "record_test_util.h"

using namespace record_test;

namespace {

// Both buffer modes: whole file in memory (s) and header only (forced b).
class RecordModes : public ::testing::TestWithParam<bool> {
 protected:
  bool force_b() const { return GetParam(); }
  // A new file, flushed once and opened again in the mode under test.
  void start(Unit& u, const std::string& path) {
    // Creating a file takes no mode, so the file is flushed to disk first and the mode is chosen
    // when it is opened again.
    ASSERT_EQ(u.create(path), 0);
    ASSERT_EQ(u.flush(), 0);
    ASSERT_EQ(u.open(path, force_b()), 0);
    ASSERT_EQ(u.mode(), force_b() ? 'b' : 's');
  }
  TempDir dir;
};

TEST_P(RecordModes, ManyCharactersRoundTrip) {
  const std::string path = dir.file("many.qk");
  std::map<int, Glyph> want;
  {
    Unit u(21);
    start(u, path);
    for (int i = 0; i < 400; ++i) {
      // 7919 shares no factor with 65000, so the 400 numbers are all different; many lie above
      // 32767 and so cover the numbers stored below zero.
      const int number = (i * 7919) % 65000;
      // every 50th character is longer than a record
      const int points = i % 50 == 0 ? 1500 + i : 10 + (i * 13) % 200;
      want[number] = make_glyph(number, points, i);
      ASSERT_EQ(u.write("WRITE", want[number], number), 0) << i;
    }
    for (const auto& [n, g] : want) {
      Glyph r;
      ASSERT_EQ(u.read(n, r), 0) << n;
      ASSERT_EQ(r, g) << n;
    }
    ASSERT_EQ(u.flush(), 0);
  }
  // The file is read back in both modes, whichever mode wrote it.
  for (bool again_b : {false, true}) {
    Unit u(22);
    ASSERT_EQ(u.open(path, again_b), 0);
    for (const auto& [n, g] : want) {
      Glyph r;
      ASSERT_EQ(u.read(n, r), 0) << n;
      ASSERT_EQ(r, g) << n;
    }
    int max = 1000, count = 0, status = -1;
    std::vector<int> numbers(1000);
    get_char_numbers_(u.buffer().data(), max, count, numbers.data(), status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(count, 400);
    std::vector<int> keys;
    for (const auto& kv : want) keys.push_back(kv.first);
    numbers.resize(count);
    // The map gives its keys in ascending order, so the numbers have to come back sorted by their
    // real value and not by the signed form in the index.
    EXPECT_EQ(numbers, keys);
  }
}

TEST_P(RecordModes, EntrySpanningRecordsStartingAtTheLastWord) {
  const std::string path = dir.file("span.qk");
  Unit u(23);
  start(u, path);
  // Fill up to word 2047 of record 1 so that the next entry starts at word 2048.
  const long first = 1025;
  // An entry of 1023 words that starts at word 1025 ends at 1025 + 1023 - 1 = 2047. Positions
  // count from 1 through the whole file, 2048 words to a record.
  const long words = 2048 - first;  // 1023 words: 17 + 8 + 998
  Glyph a = make_glyph(1, 0);
  a.contour.assign(8, 0);
  // Lengths are split over two words, and each area counts its own two length words: 8 for the
  // contours and 998 for the points.
  split_length(8, a.contour[0], a.contour[1]);
  a.points.assign(words - 17 - 8, 5);
  split_length(static_cast<int>(a.points.size()), a.points[0], a.points[1]);
  std::int16_t hi, lo;
  split_length(static_cast<int>(words), hi, lo);
  a.h[0] = hi;
  a.h[1] = lo;
  ASSERT_EQ(u.write("WRITE", a, 1), 0);
  EXPECT_EQ(u.end_of_data(), 2047);
  Glyph b = make_glyph(2, 2500, 4);
  ASSERT_EQ(u.write("WRITE", b, 2), 0);
  // Only the first header word of this entry lies in record 1; all the rest belongs to later
  // records, so even the header cannot be read from one record.
  EXPECT_EQ(u.position_of(2), 2048);
  Glyph r;
  ASSERT_EQ(u.read(2, r), 0);
  EXPECT_EQ(r, b);
  ASSERT_EQ(u.flush(), 0);
  Unit v(24);
  // Opened in the other mode, so that both ways of reading meet the split entry.
  ASSERT_EQ(v.open(path, !force_b()), 0);
  ASSERT_EQ(v.read(2, r), 0);
  EXPECT_EQ(r, b);
  ASSERT_EQ(v.read(1, r), 0);
  EXPECT_EQ(r, a);
}

TEST_P(RecordModes, The318thCharacterMovesAllDataOneRecord) {
  const std::string path = dir.file("grow.qk");
  Unit u(25);
  start(u, path);
  std::vector<Glyph> g;
  for (int i = 0; i < 317; ++i) {
    g.push_back(make_glyph(i, 3, i));
    ASSERT_EQ(u.write("WRITE", g.back(), i), 0);
  }
  // The index takes 3 words for each character. 317 of them end at word 1023, still before the
  // data at 1025; the next would end at 1026 and run into it.
  EXPECT_EQ(u.header_length(), 72 + 3 * 317);
  EXPECT_EQ(u.position_of(0), 1025) << "first character at record 1, word 1025";
  const long end_before = u.end_of_data();
  g.push_back(make_glyph(317, 3, 317));
  ASSERT_EQ(u.write("WRITE", g.back(), 317), 0);
  EXPECT_EQ(u.position_of(0), 1025 + 2048) << "now at record 2, word 1025";
  // The entry is 33 words long, so it started at end_before - 33 + 1. The move adds exactly one
  // record, which leaves the word within the record the same.
  EXPECT_EQ(u.position_of(316), end_before - 33 + 1 + 2048);
  for (int i = 0; i < 318; ++i) {
    Glyph r;
    ASSERT_EQ(u.read(i, r), 0) << i;
    ASSERT_EQ(r, g[i]) << i;
  }
  ASSERT_EQ(u.flush(), 0);
  Unit v(26);
  ASSERT_EQ(v.open(path), 0);
  for (int i = 0; i < 318; ++i) {
    Glyph r;
    ASSERT_EQ(v.read(i, r), 0) << i;
    ASSERT_EQ(r, g[i]) << i;
  }
}

TEST_P(RecordModes, UnchangedWriteWritesNothingAndOverAppends) {
  const std::string path = dir.file("same.qk");
  Unit u(27);
  start(u, path);
  Glyph a = make_glyph(65, 120, 1);
  ASSERT_EQ(u.write("WRITE", a, 65), 0);
  ASSERT_EQ(u.write("WRITE", make_glyph(66, 50), 66), 0);
  ASSERT_EQ(u.flush(), 0);
  Glyph r;
  ASSERT_EQ(u.read(65, r), 0);
  // Taken after the flush, so these are the bytes on disk that the unchanged write has to leave
  // alone.
  const auto before = read_bytes(path);
  const long end = u.end_of_data();
  const long pos = u.position_of(65);
  // The counter starts from zero here, so it measures this one write and nothing from the set-up.
  record_file::reset_io_counters();
  a.h[4] = 999;  // a date: not compared for QK fonts
  // WRITE compares with the stored character first and leaves the buffer, the index and the end of
  // data alone when nothing that counts differs.
  ASSERT_EQ(u.write("WRITE", a, 65), 0);
  EXPECT_EQ(record_file::io_counters().bytes_written, 0u);
  EXPECT_EQ(u.end_of_data(), end);
  EXPECT_EQ(u.position_of(65), pos);
  ASSERT_EQ(u.flush(), 0);
  EXPECT_TRUE(read_bytes(path) == before) << "file untouched";

  ASSERT_EQ(u.write("OVER", a, 65), 0);
  EXPECT_EQ(u.position_of(65), end + 1) << "OVER writes it again at the end";
  EXPECT_EQ(u.end_of_data(), end + 17 + static_cast<long>(a.contour.size() + a.points.size()));

  Glyph changed = a;
  changed.points[5] += 1;
  // A changed character is not written in place: it goes behind the current end, and the old copy
  // stays as dead data until a compaction.
  const long end2 = u.end_of_data();
  ASSERT_EQ(u.write("WRITE", changed, 65), 0);
  EXPECT_EQ(u.position_of(65), end2 + 1);
  ASSERT_EQ(u.read(65, r), 0);
  EXPECT_EQ(r, changed);
}

TEST_P(RecordModes, DeleteMovesTheEndBackOnlyForTheLastCharacter) {
  const std::string path = dir.file("del.qk");
  Unit u(28);
  start(u, path);
  for (int n : {1, 2, 3}) ASSERT_EQ(u.write("WRITE", make_glyph(n, 40, n), n), 0);
  const long end = u.end_of_data();
  const long pos3 = u.position_of(3);
  Glyph none;
  ASSERT_EQ(u.write("DEL", none, 2), 0);
  // Character 2 lies between 1 and 3, so only its index entry goes away, which shortens the header
  // by 3 words.
  EXPECT_EQ(u.end_of_data(), end) << "its data stays unused";
  EXPECT_EQ(u.header_length(), 72 + 3 * 2);
  EXPECT_EQ(u.buffer()[58], 2);
  ASSERT_EQ(u.write("DEL", none, 3), 0);
  // Character 3 is the last in the data, so the end moves back to the word before it. The dead
  // data of 2 in front is not given up as well.
  EXPECT_EQ(u.end_of_data(), pos3 - 1);
  // Status 18 means that the number is not in the index, for deleting as for reading.
  EXPECT_EQ(u.write("DEL", none, 3), 18);
  Glyph r;
  EXPECT_EQ(u.read(2, r), 18);
  ASSERT_EQ(u.read(1, r), 0);
  EXPECT_EQ(r, make_glyph(1, 40, 1));
  ASSERT_EQ(u.flush(), 0);
  Unit v(29);
  ASSERT_EQ(v.open(path), 0);
  EXPECT_EQ(v.read(3, r), 18);
  EXPECT_EQ(v.read(1, r), 0);
  EXPECT_EQ(v.end_of_data(), pos3 - 1);
}

TEST_P(RecordModes, NextAndPreviousWalkInStoredOrder) {
  const std::string path = dir.file("walk.qk");
  Unit u(30);
  start(u, path);
  for (int n : {10, 5, 65534, 40000}) ASSERT_EQ(u.write("WRITE", make_glyph(n, 8, n), n), 0);
  // Stored forms: 40000 -> -25535, 65534 -> -1, then 5 and 10.
  const std::vector<int> order = {40000, 65534, 5, 10};
  std::vector<int> seen;
  // As a starting point -1 means before the first number, although the stored form of 65534 is -1
  // too: the walk starts at 40000 and not behind 65534.
  int number = -1;
  for (;;) {
    Glyph g;
    const int st = u.command("NEXT", number, g);
    // The loop relies on the number being replaced by the one found on success; otherwise it would
    // read the same character for ever.
    if (st == 18) break;
    ASSERT_EQ(st, 0);
    EXPECT_EQ(g.h[3], static_cast<float>(number));
    seen.push_back(number);
  }
  EXPECT_EQ(seen, order);
  EXPECT_EQ(number, 10) << "past the last: number unchanged";
  std::vector<int> back;
  number = -1;  // PREV from -1 starts at the highest
  for (;;) {
    Glyph g;
    const int st = u.command("PREV", number, g);
    if (st == 18) break;
    ASSERT_EQ(st, 0);
    back.push_back(number);
  }
  // The same order backwards: 10, 5, 65534, 40000.
  EXPECT_EQ(back, std::vector<int>(order.rbegin(), order.rend()));
  Glyph g;
  int n = 40000;
  // 40000 has the lowest stored form, so nothing comes before it even though 5 and 10 are smaller
  // numbers.
  EXPECT_EQ(u.command("PREV", n, g), 18) << "before the first";
  n = 10;
  EXPECT_EQ(u.command("next", n, g), 18) << "commands in either case";
}

TEST_P(RecordModes, HighNumbersAreStoredBelowZero) {
  const std::string path = dir.file("high.qk");
  Unit u(31);
  start(u, path);
  ASSERT_EQ(u.write("WRITE", make_glyph(40000, 12), 40000), 0);
  const int h = u.header_length();
  // The last index entry starts 3 words before the end of the header, with the number in its first
  // word. Numbers above the signed range are stored less 65535, not 65536: 40000 - 65535 = -25535.
  EXPECT_EQ(u.buffer()[h - 3], -25535);
  Glyph g;
  ASSERT_EQ(u.read(40000, g), 0);
  EXPECT_EQ(g.h[3], 40000.0f);
  EXPECT_EQ(g, make_glyph(40000, 12));
  const long end = u.end_of_data();
  // The comparison has to treat the number in the header and its stored form as equal, or each
  // save would append another copy.
  ASSERT_EQ(u.write("WRITE", g, 40000), 0);
  EXPECT_EQ(u.end_of_data(), end) << "a high number is unchanged too";
}

// Reads by number find each character whatever the numbers around it: runs without gaps,
// gaps, a first number above zero and high numbers stored below zero; a number between
// or beyond them is not found.
TEST_P(RecordModes, ReadsFindEveryNumberBetweenGaps) {
  const std::vector<int> low = {3, 4, 5, 6, 7, 9, 10, 20, 21};
  const std::vector<int> all = [&] {
    std::vector<int> v = low;
    for (int n : {40000, 40001, 40003, 65534}) v.push_back(n);
    return v;
  }();
  int unit = 33;
  // The second list adds the high numbers, so the signed order of the index no longer matches the
  // order of the real numbers.
  for (const auto* numbers : {&low, &all}) {
    const std::string path = dir.file("gaps" + std::to_string(unit) + ".qk");
    Unit u(unit++);
    start(u, path);
    for (int n : *numbers) ASSERT_EQ(u.write("WRITE", make_glyph(n, 6, n), n), 0);
    for (int n : *numbers) {
      Glyph g;
      ASSERT_EQ(u.read(n, g), 0) << n;
      EXPECT_EQ(g, make_glyph(n, 6, n)) << n;
    }
    // These are the neighbours of the runs: 0 and 2 before the first, 8, 11 and 19 inside gaps, 22
    // behind the low numbers, and the others around the high ones.
    for (int n : {0, 2, 8, 11, 19, 22, 39999, 40002, 40004, 65533}) {
      Glyph g;
      EXPECT_EQ(u.read(n, g), 18) << n;
    }
  }
}

TEST_P(RecordModes, AppendTakesTheNextNumber) {
  const std::string path = dir.file("app.qk");
  Unit u(32);
  start(u, path);
  Glyph g = make_glyph(0, 10);
  ASSERT_EQ(u.write("APP", g, -7), 0);
  // An empty file counts as having -1 for its highest number, so a given number of -7 still leads
  // to 0.
  EXPECT_EQ(u.last_number(), 0);
  ASSERT_EQ(u.write("DEL", g, 0), 0);
  ASSERT_EQ(u.write("APP", g, -1), 0);
  EXPECT_EQ(u.last_number(), 0);
  ASSERT_EQ(u.write("WRITE", g, 7), 0);
  ASSERT_EQ(u.write("APP", g, 0), 0);
  // One above the highest number in the file: 7 + 1 = 8.
  EXPECT_EQ(u.last_number(), 8);
  ASSERT_EQ(u.write("APP", g, 100), 0);
  // The result is one above the larger of the highest number and the given one: max(8, 100) + 1 =
  // 101.
  EXPECT_EQ(u.last_number(), 101) << "the given number when it is larger";
  Glyph r;
  ASSERT_EQ(u.read(101, r), 0);
  EXPECT_EQ(r.h[3], 101.0f);
  ASSERT_EQ(u.write("WRITE", g, 65534), 0);
  // 65534 is the last number that can be used, so there is none left to append: status 17.
  EXPECT_EQ(u.write("APP", g, 0), 17);
  // NEW refuses a number that exists with status 19 and leaves overwriting to WRITE and OVER.
  EXPECT_EQ(u.write("NEW", g, 7), 19);
  EXPECT_EQ(u.write("NEW", g, 9), 0);
}

// A character read under one number and written under another (a font saved under
// other numbers) carries the new number in its header, for every writing command.
TEST_P(RecordModes, AWrittenCharacterCarriesItsNumber) {
  const std::string path = dir.file("renumbered.qk");
  Unit u(32);
  start(u, path);
  const Glyph g = make_glyph(5, 10);
  ASSERT_EQ(u.write("WRITE", g, 40), 0);
  ASSERT_EQ(u.write("NEW", g, 41), 0);
  ASSERT_EQ(u.write("OVER", g, 42), 0);
  ASSERT_EQ(u.write("WRITE", g, 40000), 0);
  for (int number : {40, 41, 42, 40000}) {
    Glyph r;
    ASSERT_EQ(u.read(number, r), 0) << number;
    EXPECT_EQ(r.h[3], static_cast<float>(number));
  }
  // Written again unchanged but for the number: the stored header is made right.
  Glyph stale = make_glyph(40, 10);
  // The caller's header may carry any number; the number passed with the command decides what is
  // stored.
  stale.h[3] = 7;
  ASSERT_EQ(u.write("WRITE", stale, 40), 0);
  Glyph r;
  ASSERT_EQ(u.read(40, r), 0);
  EXPECT_EQ(r.h[3], 40.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, RecordModes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ModeB" : "ModeS"; });

TEST(RecordEngine, FullBufferCompactsThenSwitchesToModeB) {
  TempDir dir;
  const std::string path = dir.file("full.qk");
  // The buffer holds 12 records, 24576 words, small enough to fill up within the test.
  Unit u(33, 12 * 2048);
  ASSERT_EQ(u.create(path), 0);
  std::map<int, Glyph> want;
  for (int i = 0; i < 20; ++i) {
    want[i] = make_glyph(i, 200, i);
    ASSERT_EQ(u.write("WRITE", want[i], i), 0);
  }
  // Rewrites leave dead copies until the buffer is full: one compaction makes room.
  int step = 0;
  const long length = 17 + static_cast<long>(want[0].contour.size() + want[0].points.size());
  // Stops at the point where one more entry would no longer fit. This counts on every character
  // having the length of character 0, which holds as long as they have equally many points and
  // contours.
  while (u.end_of_data() + length <= 12 * 2048) {
    const int n = step % 20;
    want[n] = make_glyph(n, 200, 100 + step++);
    ASSERT_EQ(u.write("WRITE", want[n], n), 0);
  }
  want[3] = make_glyph(3, 200, 999);
  // This write does not fit at first. Compaction drops the dead copies, and the file can stay in
  // memory.
  ASSERT_EQ(u.write("WRITE", want[3], 3), 0);
  EXPECT_EQ(u.mode(), 's');
  const int h = u.header_length();
  // After the compaction: the index sorted by number, the data packed after the header.
  for (int k = 0; k < 20; ++k) EXPECT_EQ(u.buffer()[72 + 3 * k], k) << k;
  long total = 0;
  for (const auto& kv : want) total += 17 + kv.second.contour.size() + kv.second.points.size();
  // packed: the live characters and the copy of 3 that the last write left dead
  EXPECT_EQ(u.end_of_data(), h + 3 + total + length);
  int first = 0, r = 0, w = 0;
  ASSERT_EQ(u.index(record_file::kFirstInFile, first, r, w), 0);
  // Three words lie between the index and the data, so the first entry starts at h + 4, counted
  // from 1.
  EXPECT_EQ((r - 1) * 2048L + w, h + 4);
  for (const auto& [n, g] : want) {
    Glyph r;
    ASSERT_EQ(u.read(n, r), 0);
    EXPECT_EQ(r, g);
  }
  // Characters that do not fit after a compaction: the file goes on in mode b.
  for (int i = 20; i < 80; ++i) {
    want[i] = make_glyph(i, 200, i);
    // All characters are live now, so compaction has nothing to win back and the switch to mode b
    // is the only way on.
    ASSERT_EQ(u.write("WRITE", want[i], i), 0);
  }
  EXPECT_EQ(u.mode(), 'b');
  ASSERT_EQ(u.flush(), 0);
  Unit v(34);
  ASSERT_EQ(v.open(path), 0);
  for (const auto& [n, g] : want) {
    Glyph r;
    ASSERT_EQ(v.read(n, r), 0) << n;
    EXPECT_EQ(r, g) << n;
  }
}

// The smallest entry: 17 header words and two areas of their length words only.
Glyph tiny_glyph(int number) {
  Glyph g;
  g.contour = {0, 2};
  g.points = {0, 2};
  // The total length of 21 is 17 + 2 + 2.
  g.h[1] = 21;
  g.h[3] = static_cast<float>(number);
  // A value that changes with the number, so entries mixed up by the move do not compare equal.
  g.h[9] = static_cast<float>(number % 1000);
  return g;
}

TEST(RecordEngine, DataMovesOnTheDiskWhenTheBufferHasNoRoom) {
  TempDir dir;
  const std::string path = dir.file("move.qk");
  Unit u(38, 4 * 2048);
  ASSERT_EQ(u.create(path), 0);
  for (int i = 0; i < 317; ++i) ASSERT_EQ(u.write("WRITE", tiny_glyph(i), i), 0);
  EXPECT_EQ(u.mode(), 's');
  // 317 entries of 21 words take 6657 words behind the first 1024 and end at 7681. That fits the
  // 8192 words of the buffer, but a move by one record would need 9729.
  EXPECT_GT(u.end_of_data() + 2048, 4 * 2048) << "no room to move the data in memory";
  ASSERT_EQ(u.write("WRITE", tiny_glyph(317), 317), 0);
  EXPECT_EQ(u.mode(), 'b') << "flushed and gone on in mode b";
  // The outcome is the same as for a move in memory: one whole record further on.
  EXPECT_EQ(u.position_of(0), 1025 + 2048);
  for (int i = 0; i < 318; ++i) {
    Glyph r;
    ASSERT_EQ(u.read(i, r), 0) << i;
    EXPECT_EQ(r, tiny_glyph(i)) << i;
  }
  ASSERT_EQ(u.flush(), 0);
  Unit v(39);
  ASSERT_EQ(v.open(path), 0);
  EXPECT_EQ(v.position_of(0), 1025 + 2048);
  for (int i = 0; i < 318; ++i) {
    Glyph r;
    ASSERT_EQ(v.read(i, r), 0) << i;
    EXPECT_EQ(r, tiny_glyph(i)) << i;
  }
}

TEST(RecordEngine, CompactRecordsPacksAndSortsTheBuffer) {
  TempDir dir;
  Unit u(35);
  ASSERT_EQ(u.create(dir.file("c.qk")), 0);
  for (int n : {30, 10, 40000, 20}) ASSERT_EQ(u.write("WRITE", make_glyph(n, 25, n), n), 0);
  ASSERT_EQ(u.write("OVER", make_glyph(10, 60, 7), 10), 0);  // a dead copy
  ASSERT_EQ(u.write("DEL", Glyph{}, 30), 0);                  // dead data at the front
  int status = -1;
  compact_records_(u.buffer().data(), status);
  ASSERT_EQ(status, 0);
  const int h = u.header_length();
  // Three entries of 3 words are left, so they start 9 words before the end of the header.
  const std::int16_t* idx = u.buffer().data() + h - 9;
  // The index is sorted by stored form, so 40000, kept as -25535, comes before 10 and 20.
  EXPECT_EQ(idx[0], -25535);
  EXPECT_EQ(idx[3], 10);
  EXPECT_EQ(idx[6], 20);
  // file order kept: 40000, 20, then the new copy of 10
  EXPECT_EQ(u.position_of(40000), h + 4);
  // An entry of 25 points has 17 + 8 + 52 = 77 words, so 20 starts at 85 + 77 = 162.
  EXPECT_EQ(u.position_of(20), h + 4 + 17 + 8 + 52);
  // Two entries of 77 words and one of 153 end at 81 + 3 + 154 + 153 = 391; the dead copy of 10
  // and the data of 30 are gone.
  EXPECT_EQ(u.end_of_data(), h + 3 + 2 * (17 + 8 + 52) + 17 + 14 + 122);
  EXPECT_EQ(u.buffer()[h], 0);
  Glyph r;
  ASSERT_EQ(u.read(10, r), 0);
  EXPECT_EQ(r, make_glyph(10, 60, 7));
  ASSERT_EQ(u.read(40000, r), 0);
  EXPECT_EQ(r, make_glyph(40000, 25, 40000));
}

TEST(RecordEngine, LargeFileOpensInModeB) {
  TempDir dir;
  const std::string path = dir.file("large.qk");
  {
    Unit u(36);
    ASSERT_EQ(u.create(path), 0);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(u.write("WRITE", make_glyph(i, 500, i), i), 0);
    ASSERT_EQ(u.flush(), 0);
  }
  // Eight records are 16384 words. The file is much larger, as 50 characters of 500 points exceed
  // that even at one word a point, so mode b is chosen without being forced.
  Unit small(37, 8 * 2048);
  ASSERT_EQ(small.open(path), 0);
  EXPECT_EQ(small.mode(), 'b');
  Glyph r;
  ASSERT_EQ(small.read(49, r), 0);
  EXPECT_EQ(r, make_glyph(49, 500, 49));
  // Goes back to an earlier character after reading the last one, so the header-only buffer has to
  // fetch data from before its previous read.
  EXPECT_EQ(small.read(3, r), 0);
}

TEST(RecordEngine, IndexOperations) {
  std::vector<std::int16_t> b(4096, 0);
  new_file_header_(b.data(), "x", "QK", 1, 2);
  // The number, record and word go in and out through the same variables, so each call below works
  // on what the one before left there. The status starts at -1 to show that the operation really
  // sets it.
  auto op = [&](int o, int& n, int& r, int& w, int shift = 0) {
    int st = -1;
    record_index_op_(o, n, r, w, b.data(), shift, st);
    return st;
  };
  int n = 5, r = 1, w = 1100;
  ASSERT_EQ(op(record_file::kSetOrAdd, n, r, w), 0);
  n = 50000, r = 2, w = 7;
  ASSERT_EQ(op(record_file::kSetOrAdd, n, r, w), 0);
  n = 3, r = 1, w = 2000;
  ASSERT_EQ(op(record_file::kSetOrAdd, n, r, w), 0);
  EXPECT_EQ(b[58], 3);
  // The header length grows with the index: 72 + 3 * 3 = 81.
  EXPECT_EQ(b[0], 81);
  EXPECT_EQ(b[69], 12);
  n = -1, r = 0, w = 0;
  ASSERT_EQ(op(record_file::kFirstInFile, n, r, w), 0);
  // File order goes by position, not by number: 5 at word 1100, then 3 at 2000, then 50000 at (2 -
  // 1) * 2048 + 7 = 2055.
  EXPECT_EQ(n, 5);
  ASSERT_EQ(op(record_file::kNextInFile, n, r, w), 0);
  EXPECT_EQ(n, 3);
  ASSERT_EQ(op(record_file::kNextInFile, n, r, w), 0);
  EXPECT_EQ(n, 50000);
  EXPECT_EQ(op(record_file::kNextInFile, n, r, w), 18);
  // Lower than any stored form can be, so the search starts before the first entry and finds
  // 50000, kept as -15535.
  n = -33000;
  ASSERT_EQ(op(record_file::kNextNumber, n, r, w), 0);
  EXPECT_EQ(n, 50000);
  n = 5;
  ASSERT_EQ(op(record_file::kPreviousNumber, n, r, w), 0);
  EXPECT_EQ(n, 3);
  n = 0;
  ASSERT_EQ(op(record_file::kNumberForAppend, n, r, w), 0);
  // The highest number is found by real value; by stored form it would be 5, and the result 6.
  EXPECT_EQ(n, 50001);
  r = 2, w = 2040;
  ASSERT_EQ(op(record_file::kSetEnd, n, r, w), 0);
  // The shift moves the end of data along with the entries: word 2040 + 20 = 2060 of record 2
  // becomes word 12 of record 3.
  ASSERT_EQ(op(record_file::kShift, n, r, w, 20), 0);
  ASSERT_EQ(op(record_file::kGetEnd, n, r, w), 0);
  EXPECT_EQ(r, 3);
  EXPECT_EQ(w, 12) << "carried into the next record";
  n = 50000;
  ASSERT_EQ(op(record_file::kFind, n, r, w), 0);
  EXPECT_EQ(r, 2);
  // 7 + 20 = 27, still within record 2, so nothing is carried.
  EXPECT_EQ(w, 27);
  n = 4;
  EXPECT_EQ(op(record_file::kFind, n, r, w), 18);
  n = 5;
  ASSERT_EQ(op(record_file::kDelete, n, r, w), 0);
  EXPECT_EQ(b[58], 2);
  EXPECT_EQ(b[0], 78);
  // The freed slot behind the last entry is cleared to zero.
  EXPECT_EQ(b[78], 0);
  EXPECT_EQ(b[72], -15535) << "later entries moved up";
  EXPECT_EQ(b[75], 3);
  n = 5;
  EXPECT_EQ(op(record_file::kDelete, n, r, w), 18);
  // An operation code that is not known gives status 2.
  EXPECT_EQ(op(99, n, r, w), 2);
}

TEST(RecordEngine, SmallRoutines) {
  std::int16_t w[4] = {0x0102, 0x0304, -2, 0};
  int n = 3;
  swap_bytes_(n, w);
  EXPECT_EQ(w[0], 0x0201);
  EXPECT_EQ(w[1], 0x0403);
  EXPECT_EQ(w[2], static_cast<std::int16_t>(0xfeff));
  std::int16_t a[6] = {1, 2, 3, 4, 5, 6};
  // A negative count copies from the last word to the first. Going forward here would overwrite 3
  // and 4 before they are read and give 1, 2, 1, 2, 1, 2.
  n = -4;
  copy_words_(a, n, a + 2);  // overlapping move towards the end
  EXPECT_EQ(std::vector<std::int16_t>(a, a + 6), (std::vector<std::int16_t>{1, 2, 1, 2, 3, 4}));
  n = 4;
  // A positive count copies from the front, which is the right direction for a move towards the
  // start.
  copy_words_(a + 2, n, a);
  EXPECT_EQ(std::vector<std::int16_t>(a, a + 6), (std::vector<std::int16_t>{1, 2, 3, 4, 3, 4}));
  int v[5] = {5, -1, 3, 3, 0};
  n = 5;
  sort_ints_(v, n);
  EXPECT_EQ(std::vector<int>(v, v + 5), (std::vector<int>{-1, 0, 3, 3, 5}));
  int d, m, y;
  current_date_(d, m, y);
  EXPECT_GE(d, 1);
  EXPECT_LE(d, 31);
  // Months count from 0, so December is 11, while the year is given in full.
  EXPECT_GE(m, 0);
  EXPECT_LE(m, 11);
  EXPECT_GE(y, 2024);
}

}  // namespace
