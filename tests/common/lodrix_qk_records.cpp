#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "char_geometry.h"
#include "qk_record_file.h"
#include "record_test_util.h"

namespace {

using qk_file_test::QKFile;
using qk_file_test::QKGlyph;

QKGlyph random_glyph(std::mt19937& rng, int number, int max_coord) {
  QKGlyph g;
  std::uniform_int_distribution<int> contours(0, 5), points(1, 25), coord(-500, max_coord),
      kind(13, 15);
  const int c = contours(rng);
  for (int j = 0; j < c; ++j) {
    const int m = points(rng);
    const float x0 = static_cast<float>(coord(rng)), y0 = static_cast<float>(coord(rng));
    g.k.push_back(12), g.x.push_back(x0), g.y.push_back(y0);
    for (int i = 1; i < m; ++i) {
      g.k.push_back(static_cast<short>(kind(rng)));
      g.x.push_back(static_cast<float>(coord(rng)));
      g.y.push_back(static_cast<float>(coord(rng)));
    }
    g.k.push_back(static_cast<short>(kind(rng))), g.x.push_back(x0), g.y.push_back(y0);
  }
  qk_file_test::make_header(g, number, static_cast<float>(number % 90),
                            static_cast<float>(number % 70));
  return g;
}

// Writes random glyphs, closes and reopens the file, reads every glyph back.
void round_trip(bool force_b, int max_coord, int unit) {
  record_test::TempDir dir;
  const std::string path = dir.file("random.qk");
  std::mt19937 rng(99 + unit);
  std::vector<QKGlyph> glyphs, stored;
  {
    QKFile f(unit);
    ASSERT_EQ(f.create(path), 0);
    ASSERT_EQ(f.flush(), 0);
    if (force_b) {
      ASSERT_EQ(f.close(), 0);
      ASSERT_EQ(f.open(path, true), 0);
      ASSERT_EQ(f.mode(), 'b');
    }
    for (int number = 0; number < 60; ++number) {
      glyphs.push_back(random_glyph(rng, number * 7, max_coord));
      QKGlyph s;
      const auto x_before = glyphs.back().x;
      ASSERT_EQ(f.write(glyphs.back(), number * 7, "WRITE", &s), 0) << number;
      stored.push_back(s);
      ASSERT_EQ(glyphs.back().x, x_before);
    }
    ASSERT_EQ(f.flush(), 0);
  }
  QKFile f(unit);
  ASSERT_EQ(f.open(path, force_b), 0);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const QKGlyph& g = glyphs[i];
    int number = static_cast<int>(i) * 7;
    QKGlyph r;
    ASSERT_EQ(f.read(number, r), 0) << i;
    const float s = stored[i].h[16];
    ASSERT_EQ(r.k, g.k) << i;
    for (int p = 0; p < g.n(); ++p) {
      EXPECT_NEAR(r.x[p], g.x[p] - g.h[12], s / 2 + 0.01f) << i << " point " << p;
      EXPECT_NEAR(r.y[p], g.y[p], s) << i << " point " << p;
    }
    EXPECT_EQ(r.h[7], g.n());
    EXPECT_EQ(r.h[3], g.h[3]);
    EXPECT_EQ(r.h[12], 0);
    EXPECT_NEAR(r.h[13], g.h[13] - g.h[12], s);
    for (int w : {8, 9, 10, 11, 14, 15}) EXPECT_NEAR(r.h[w], g.h[w], s) << i << " h" << w;
    EXPECT_EQ(r.h[16], 1);
    // the contour headers read are those written
    const int length = char_geometry::get_pair(stored[i].area.data());
    ASSERT_EQ(char_geometry::get_pair(r.area.data()), length) << i;
    EXPECT_TRUE(std::equal(r.area.begin(), r.area.begin() + length, stored[i].area.begin()))
        << i;
  }
}

TEST(QKRecords, RandomGlyphsRoundTripInMemoryMode) { round_trip(false, 3000, 71); }
TEST(QKRecords, RandomGlyphsRoundTripInRecordMode) { round_trip(true, 3000, 72); }
TEST(QKRecords, LargeCoordinatesRoundTripScaled) { round_trip(false, 90000, 73); }

// A closed square of four points as character 65.
QKGlyph square_glyph() {
  QKGlyph g;
  for (auto [k, x, y] : {std::tuple{12, 0, 0}, {13, 100, 0}, {14, 100, 100}, {13, 0, 0}}) {
    g.k.push_back(static_cast<short>(k));
    g.x.push_back(static_cast<float>(x));
    g.y.push_back(static_cast<float>(y));
  }
  qk_file_test::make_header(g, 65);
  return g;
}

TEST(QKRecords, CommandsAndCapacities) {
  record_test::TempDir dir;
  const std::string path = dir.file("cmds.qk");
  QKFile f(74);
  ASSERT_EQ(f.create(path), 0);
  QKGlyph g = square_glyph();
  QKGlyph stored;
  ASSERT_EQ(f.write(g, 65, "write", &stored), 0);
  EXPECT_EQ(stored.h[0] * 2048 + stored.h[1], 17 + 8 + 10);
  // an unknown kind passes the words through uncoded; READ of a missing character: 18
  int missing = 66;
  QKGlyph r;
  EXPECT_EQ(f.read(missing, r), 18);
  int number = 65;
  EXPECT_EQ(f.read(number, r, "READ", 3), 17);  // point capacity below the stored count
  EXPECT_EQ(f.read(number, r, "read "), 0);
  EXPECT_EQ(r.n(), 4);
  // NEXT from -1 finds the lowest character and decodes it
  int next = -1;
  ASSERT_EQ(f.read(next, r, "NEXT"), 0);
  EXPECT_EQ(next, 65);
  EXPECT_EQ(r.x[2], 100);
  // DEL never touches the arrays
  QKGlyph untouched = g;
  ASSERT_EQ(f.write(untouched, 65, "DEL"), 0);
  EXPECT_EQ(f.read(number, r), 18);
  // APP takes the next number
  int app = 0;
  ASSERT_EQ(f.write(g, app, "APP"), 0);
  int first = -1;
  ASSERT_EQ(f.read(first, r, "NEXT"), 0);
  EXPECT_EQ(first, 1);  // the index is empty: one above the given number 0
}

// A point before the first start point belongs to no contour: such a record would say
// one number of points and hold another. It is refused, and nothing is written.
TEST(QKRecords, APointOutsideEveryContourIsNotWritten) {
  record_test::TempDir dir;
  QKFile f(75);
  ASSERT_EQ(f.create(dir.file("orphan.qk")), 0);
  QKGlyph g = square_glyph();
  g.k.insert(g.k.begin(), 13);
  g.x.insert(g.x.begin(), 50.0f);
  g.y.insert(g.y.begin(), 50.0f);
  qk_file_test::make_header(g, 65);
  EXPECT_EQ(f.write(g, 65), 17);
  int number = 65;
  QKGlyph r;
  EXPECT_EQ(f.read(number, r), 18);
}

// The record engine takes a command by its first letters in either case, the QK switch
// decodes the points only for a read named in capitals or in small letters (trailing
// blanks and what follows a NUL left out); an entry read under another spelling comes
// back with its header and undecoded points, a command of fewer than three letters is
// none (as a missing file's status).
TEST(QKRecords, ReadCommandSpellings) {
  record_test::TempDir dir;
  const std::string path = dir.file("spellings.qk");
  QKFile f(75);
  ASSERT_EQ(f.create(path), 0);
  QKGlyph g = square_glyph();
  ASSERT_EQ(f.write(g, 65, "WRITE"), 0);
  const struct {
    std::string command;
    int status;
    bool decoded;
  } kCases[] = {{"READ", 0, true},          {"read", 0, true},   {"read ", 0, true},
                {"READ    ", 0, true},      {std::string("read\0ZZ", 7), 0, true},
                {"Read", 0, false},         {"rEAD ", 0, false}, {"REA", 0, false},
                {"reads", 0, false},        {"RE", record_file::kFileMissing, false},
                {"", record_file::kFileMissing, false}};
  for (const auto& c : kCases) {
    int number = 65;
    QKGlyph r;
    const int status = f.read(number, r, c.command);
    EXPECT_EQ(status, c.status) << "'" << c.command << "'";
    if (status != 0) continue;
    ASSERT_EQ(r.n(), 4) << "'" << c.command << "'";
    EXPECT_EQ(r.k[0] == 12 && r.x[1] == 100 && r.y[2] == 100, c.decoded) << "'" << c.command << "'";
  }
}

}  // namespace
