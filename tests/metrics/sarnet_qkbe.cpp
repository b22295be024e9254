// The QK and BE to QI export: fonts written here, exported, and read back from the QI
// typeface character by character.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../conversion/qkbe_test.h"
#include "be_records.h"
#include "be_special_points.h"
#include "char_geometry.h"
#include "qi_file.h"
#include "record_file.h"
#include "sarnet.h"
#include "scoped_temp_dir.h"

namespace {
// One character as read back from the QI file. h is its 17-value header, and h[7] holds the point
// count. k, x and y run in parallel, one entry per point, and ReadQi cuts all three to h[7]
// entries.
struct QiChar {
  long number;
  float h[17];
  std::vector<short> k;
  std::vector<float> x, y;
};

// Every character of the QI file in number order; status of the open.
int ReadQi(const std::string& path, std::vector<QiChar>* out, std::string* name = nullptr) {
  QI_FILE* f = nullptr;
  int st = 0;
  // A failed open returns before anything is appended, so out and name keep what the caller put in
  // them.
  qifile_command(qi::kOpenReadOnly, f, path.c_str(), 0, st);
  if (st != 0) return st;
  // The inner string takes a fixed 78 bytes and c_str() ends the name at the first NUL. Going
  // through a string supplies a terminator even when the name fills all 78 bytes.
  if (name) *name = std::string(reinterpret_cast<const char*>(f->chunk[qi::kFOHD].data.data()), 78).c_str();
  long number = 0;
  // number starts at 0 and is handed back to kNext on each pass, which steps through the font. Any
  // nonzero status ends the loop and the function still returns 0, so the tests check the number
  // of characters themselves.
  while (true) {
    QiChar c{};
    std::vector<std::int16_t> area(30002, 0);
    c.k.assign(30000, 0), c.x.assign(30000, 0), c.y.assign(30000, 0);
    qifile_char_op(qi::kNext, f, number, c.h, area.data(), 30002, c.k.data(), c.x.data(), c.y.data(), 30000, st);
    if (st != 0) break;
    c.number = number;
    // The buffers were given at full capacity. Cutting them to the point count lets callers
    // compare sizes directly.
    const int n = static_cast<int>(c.h[7]);
    c.k.resize(n), c.x.resize(n), c.y.resize(n);
    out->push_back(std::move(c));
  }
  qifile_command(qi::kClose, f, path.c_str(), 0, st);
  return 0;
}

// A BE font of squares and a curved contour, written through the BE record switch.
int WriteBeFont(const std::string& path, int chars) {
  std::vector<std::int16_t> buffer(record_file::kStandardBufferWords, 0);
  char mode = ' ';
  int unit = 47, command = record_file::kCreate, length = static_cast<int>(buffer.size()), st = 0;
  // The last argument is the length of the path, passed by value after the others. The same
  // convention gives new_file_header_ the path length and 2 for "BE".
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, st, static_cast<int>(path.size()));
  if (st != 0) return st;
  new_file_header_(buffer.data(), path.c_str(), "BE", static_cast<int>(path.size()), 2);
  for (int c = 1; c <= chars; ++c) {
    // For c = 1, s is 1000 and the contour runs (0,0), (1000,0), (1500,300), (1500,700),
    // (1000,1000), (0,1000) and back to (0,0). The start point is repeated at the end, so n is 7.
    const float s = 1000.0f * c;
    std::vector<short> k = {12, 13, 14, 14, 13, 13, 13};
    std::vector<float> x = {0, s, s + 500, s + 500, s, 0, 0};
    std::vector<float> y = {0, 0, 300, 700, 1000, 1000, 0};
    int n = static_cast<int>(k.size());
    std::vector<std::int16_t> area(30002, 0), words(2 * n + 10, 0);
    fkhqk_(k.data(), x.data(), y.data(), n, area.data(), 30002, st);
    if (st != 0) return st;
    float h[17] = {};
    // The header has to agree with the points: h[7] is their count, and h[12] to h[15] are the
    // least and greatest x, then the least and greatest y. For c = 1 these four are 0, 1500, 0 and
    // 1000. h[3] repeats the character number passed to rwbbe_.
    h[2] = 3, h[3] = static_cast<float>(c), h[5] = 12, h[7] = static_cast<float>(n), h[8] = s + 700, h[9] = 100;
    h[10] = s + 500, h[11] = 100, h[12] = 0, h[13] = s + 500, h[14] = 0, h[15] = 1000, h[16] = 1;
    int spare = 0, area_cap = 30002, word_cap = static_cast<int>(words.size()), cap = n, number = c;
    length = static_cast<int>(buffer.size());
    rwbbe_("write", unit, number, &mode, "BE", spare, buffer.data(), length, h, area.data(), area_cap, words.data(),
           word_cap, k.data(), x.data(), y.data(), cap, st, 5, 1, 2);
    if (st != 0) return st;
  }
  command = record_file::kFlush;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, st, static_cast<int>(path.size()));
  command = record_file::kClose;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, st, static_cast<int>(path.size()));
  return st;
}

// Character c gets number 100 + c, a rectangle 100c wide and 700 high, and an eight-point circle
// at its middle. A count of 3 gives characters 101 to 103 with widths 100, 200 and 300. Each
// contour needs one kind code per point, hence lists of four and eight.
std::vector<qkbe_test::QKGlyph> QkGlyphs(int count) {
  std::vector<qkbe_test::QKGlyph> glyphs;
  for (int c = 1; c <= count; ++c) {
    const float s = 100.0f * c;
    glyphs.push_back(qkbe_test::glyph_of({{0, 0, s, 0, s, 700, 0, 700}, qkbe_test::circle(s / 2, 350, 150, 8)}, 100 + c,
                                         {{13, 13, 13, 13}, {14, 14, 14, 14, 14, 14, 14, 14}}));
  }
  return glyphs;
}

// True for directories as well as files. Any failure of stat, not just a missing path, gives
// false.
bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

class QkbeToQi : public ::testing::Test {
 protected:
  ScopedTempDir dir;
};

TEST_F(QkbeToQi, QkFontCharacterByCharacter) {
  const std::string font = dir / "f.qk", target = dir / "f.qi";
  ASSERT_EQ(0, qkbe_test::write_qk_font(font, 15000, QkGlyphs(3)));
  // A file at the target is replaced.
  std::ofstream(target) << "old";
  // All three kinds export the same source to the same target, so the first pass replaces the
  // "old" text and the later ones replace a finished QI file.
  for (int kind : {0, 1, 7}) {
    int status = -1;
    qkbe_to_qi(font.c_str(), kind, target.c_str(), &status);
    ASSERT_EQ(0, status) << kind;
    const qkbe_test::Font source = qkbe_test::read_font(font, true);
    std::vector<QiChar> chars;
    ASSERT_EQ(0, ReadQi(target, &chars));
    // The sizes are asserted before the loops because they index both sides with the same i and p.
    ASSERT_EQ(source.chars.size(), chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
      EXPECT_EQ(source.chars[i].number, chars[i].number);
      ASSERT_EQ(source.chars[i].k.size(), chars[i].k.size());
      for (std::size_t p = 0; p < chars[i].k.size(); ++p) {
        EXPECT_EQ(source.chars[i].k[p], chars[i].k[p]);
        EXPECT_FLOAT_EQ(source.chars[i].x[p], chars[i].x[p]);
        EXPECT_FLOAT_EQ(source.chars[i].y[p], chars[i].y[p]);
      }
    }
  }
}

TEST_F(QkbeToQi, BeFontThroughTheQkConversion) {
  const std::string font = dir / "f.be", target = dir / "f.qi";
  ASSERT_EQ(0, WriteBeFont(font, 2));
  int status = -1;
  qkbe_to_qi(font.c_str(), 2, target.c_str(), &status);
  ASSERT_EQ(0, status);
  const qkbe_test::Font source = qkbe_test::read_font(font, false);
  std::vector<QiChar> chars;
  ASSERT_EQ(0, ReadQi(target, &chars));
  ASSERT_EQ(2u, chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    // A copy, because the arrays are enlarged below and the conversion works on this character's
    // header and points.
    qkbe_test::Char c = source.chars[i];
    std::vector<std::int16_t> area(30002, 0);
    std::vector<short> k(30000, 0);
    std::vector<float> x(30000, 0), y(30000, 0);
    float scale = 1.0f;
    int st = 0;
    // specbeqk2_ is told that the point arrays hold 30000 entries, so those read from the font are
    // padded to that size first.
    c.k.resize(30000), c.x.resize(30000), c.y.resize(30000);
    std::copy(c.area.begin(), c.area.begin() + std::min<std::size_t>(c.area.size(), 30002), area.begin());
    // The expected outline comes from converting the BE character here, then comparing it with the
    // QI result. Point kinds must match exactly, while coordinates may differ by up to half a
    // unit.
    specbeqk2_(c.h, area.data(), 30002, scale, c.k.data(), c.x.data(), c.y.data(), k.data(), x.data(), y.data(), 30000,
               st);
    ASSERT_EQ(0, st);
    // The count is taken from the header after the conversion, so it belongs to the converted
    // points.
    const int n = static_cast<int>(c.h[7]);
    ASSERT_EQ(n, static_cast<int>(chars[i].k.size()));
    for (int p = 0; p < n; ++p) {
      EXPECT_EQ(k[p], chars[i].k[p]);
      EXPECT_NEAR(x[p], chars[i].x[p], 0.5f);
      EXPECT_NEAR(y[p], chars[i].y[p], 0.5f);
    }
  }
}

TEST_F(QkbeToQi, EmptyFontGivesAHeaderOnlyTypeface) {
  const std::string font = dir / "e.qk", target = dir / "e.qi";
  {
    // The inner block ends the life of f before the export opens the same font.
    qk_file_test::QKFile f(46);
    ASSERT_EQ(0, f.create(font));
    std::memcpy(f.buffer() + 10, "Empty Font", 10);  // the font name, header words 10 to 48
    f.buffer()[60] = 15000;
    ASSERT_EQ(0, f.flush());
  }
  int status = -1;
  qkbe_to_qi(font.c_str(), 0, target.c_str(), &status);
  EXPECT_EQ(0, status);
  std::vector<QiChar> chars;
  std::string name;
  EXPECT_EQ(0, ReadQi(target, &chars, &name));
  EXPECT_TRUE(chars.empty());
  // Only the start of the name is compared, so whatever follows "Empty Font" in the field does not
  // matter.
  EXPECT_EQ(0u, name.find("Empty Font")) << name;
}

TEST_F(QkbeToQi, Failures) {
  const std::string font = dir / "f.qk";
  ASSERT_EQ(0, qkbe_test::write_qk_font(font, 15000, QkGlyphs(2)));
  int status = -1;
  // A missing source gives 1001, and no target may appear.
  qkbe_to_qi((dir / "none.qk").c_str(), 0, (dir / "a.qi").c_str(), &status);
  EXPECT_EQ(1001, status);
  EXPECT_FALSE(Exists(dir / "a.qi"));
  // A target that cannot be removed.
  const std::string busy = dir.Mkdir("busy.qi");
  // The target is a directory with a file in it, which a plain remove refuses. The export must
  // then report 1 and leave the contents alone.
  dir.Write("busy.qi/inside", "x");
  qkbe_to_qi(font.c_str(), 0, busy.c_str(), &status);
  EXPECT_EQ(1, status);
  EXPECT_TRUE(Exists(busy + "/inside"));
  // A character the export cannot take (more points than its buffers hold) fails mid-way:
  // no QI file is left and the source is closed, so the next export runs.
  std::vector<qkbe_test::QKGlyph> glyphs = QkGlyphs(1);
  std::vector<float> big;
  // Each pass adds an x and a y, so the contour has 30010 points that zigzag between y 0 and 50.
  // The ordinary character 101 comes before it in the font.
  for (int i = 0; i < 30010; ++i) big.push_back(static_cast<float>(i)), big.push_back(static_cast<float>(i % 2 * 50));
  glyphs.push_back(qkbe_test::glyph_of({big}, 200, {std::vector<short>(30010, 13)}));
  const std::string large = dir / "large.qk";
  ASSERT_EQ(0, qkbe_test::write_qk_font(large, 15000, glyphs));
  qkbe_to_qi(large.c_str(), 0, (dir / "large.qi").c_str(), &status);
  EXPECT_EQ(1, status);
  EXPECT_FALSE(Exists(dir / "large.qi"));
  qkbe_to_qi(font.c_str(), 0, (dir / "after.qi").c_str(), &status);
  EXPECT_EQ(0, status);
}
}  // namespace
