// The QI chunked file: layout of new files, character records, the directory, byte
// order, refusals of damaged files, disk and memory mode.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "qi_builder.h"
#include "qi_file.h"
#include "qi_glyphs.h"

using namespace qitest;

namespace {

int Command(int command, QI_FILE*& f, const std::string& path, long memory = 0) {
  int st = -1;
  qifile_command(command, f, path.c_str(), memory, st);
  return st;
}

int Write(int op, QI_FILE*& f, long& number, Glyph g) {  // by value: the write shifts x
  int st = -1;
  qifile_char_op(op, f, number, g.h, g.area.data(), static_cast<int>(g.area.size()), g.kinds.data(),
                 g.x.data(), g.y.data(), g.Points(), st);
  return st;
}
int Write(QI_FILE*& f, long number, const Glyph& g) { return Write(qi::kWrite, f, number, g); }

struct Read {
  float h[17] = {};
  std::vector<std::int16_t> area = std::vector<std::int16_t>(4000, 0);
  std::vector<short> kinds = std::vector<short>(2000, 0);
  std::vector<float> x = std::vector<float>(2000, 0), y = std::vector<float>(2000, 0);
  int status = -1;
  long number = 0;
  Read(int op, QI_FILE*& f, long n, int point_capacity = 2000, int area_capacity = 4000) : number(n) {
    qifile_char_op(op, f, number, h, area.data(), area_capacity, kinds.data(), x.data(), y.data(),
                   point_capacity, status);
  }
  int Points() const { return static_cast<int>(h[7]); }
};

// The glyph as it reads back: x shifted so that xmin is 0.
void ExpectSameGlyph(const Glyph& g, const Read& r, float tolerance = 0) {
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.Points(), g.Points());
  const float x0 = g.h[12];
  for (int i = 0; i < g.Points(); ++i) {
    EXPECT_EQ(r.kinds[i], g.kinds[i]) << i;
    EXPECT_NEAR(r.x[i], g.x[i] - x0, tolerance) << i;
    EXPECT_NEAR(r.y[i], g.y[i], tolerance) << i;
  }
  EXPECT_NEAR(r.h[8], g.h[8], tolerance);
  EXPECT_NEAR(r.h[9], g.h[9], tolerance);
  EXPECT_NEAR(r.h[10], g.h[13] - g.h[12], tolerance);
  EXPECT_NEAR(r.h[11], g.h[8] - g.h[9] - (g.h[13] - g.h[12]), 2 * tolerance);
  EXPECT_NEAR(r.h[14], g.h[14], tolerance);
  EXPECT_NEAR(r.h[15], g.h[15], tolerance);
  const int contours = (g.area[0] * 2048 + g.area[1] - 2) / 6;
  ASSERT_EQ(r.area[0] * 2048 + r.area[1], 6 * contours + 2);
  int first = 0;
  for (int j = 0; j < contours; ++j) {
    const std::int16_t* a = &g.area[2 + 6 * j];
    const std::int16_t* b = &r.area[2 + 6 * j];
    EXPECT_EQ(b[0] * 2048 + b[1], 2 * first + 3);
    for (int k = 2; k < 6; ++k) EXPECT_EQ(b[k], a[k]) << "contour " << j << " word " << k;
    first += a[5];
  }
}

File NewFileFixture() {
  File fx;
  Today(fx.created);
  Today(fx.changed);
  return fx;
}

}  // namespace

TEST(QiFile, NewFileIsByteExact) {
  TempDir dir;
  QI_FILE* f = nullptr;
  ASSERT_EQ(Command(qi::kCreate, f, dir / "new.qi"), 0);
  const auto got = ReadFile(dir / "new.qi");
  ASSERT_EQ(got.size(), 296u);
  // Written by hand from the layout: header, then the chunks in directory order.
  std::vector<std::uint8_t> want(296, 0);
  auto p16 = [&](int at, int v) { want[at] = v & 0xFF, want[at + 1] = (v >> 8) & 0xFF; };
  auto p32 = [&](int at, std::uint32_t v) { for (int i = 0; i < 4; ++i) want[at + i] = (v >> (8 * i)) & 0xFF; };
  want[0] = 'Q', want[1] = 'I';
  p16(2, 257);
  p32(8, 296);
  p32(12, 96);
  const char* tags[] = {"FDBL", "FOHD", "SCAL", "FINF", "FORT", "FOGL", "QKDR", "QKDT"};
  const std::uint32_t off[] = {112, 120, 252, 268, 268, 268, 284, 296};
  const std::uint32_t len[] = {8, 132, 16, 0, 0, 16, 12, 0};
  for (int i = 0; i < 8; ++i) {
    std::memcpy(&want[16 + 12 * i], tags[i], 4);
    p32(20 + 12 * i, off[i]);
    p32(24 + 12 * i, len[i]);
  }
  p16(112, 259), p16(114, 4), p16(116, 2), p16(118, 28);
  std::memset(&want[120], ' ', 80);
  std::int16_t d[3];
  Today(d);
  for (int i = 0; i < 3; ++i) p16(200 + 2 * i, d[i]), p16(206 + 2 * i, d[i]);
  p32(212, 15000), p32(216, 10000), p32(220, 7000), p32(224, 3750);
  p16(252 + 4, 15000), p16(252 + 6, 15000);
  p16(268, 10000), p16(272, 7000), p16(280, static_cast<std::uint16_t>(-3750));
  EXPECT_EQ(got, want);
  // The test fixture builder gives the same bytes.
  EXPECT_EQ(NewFileFixture().Build(), want);
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
  EXPECT_FALSE(Exists(dir / "new.qi")) << "a new file without characters is not left behind";
}

TEST(QiFile, CreateOverExistingFileAndEmptyPath) {
  TempDir dir;
  WriteFile(dir / "x.qi", {1, 2, 3});
  QI_FILE* f = nullptr;
  EXPECT_EQ(Command(qi::kCreate, f, dir / "x.qi"), 6);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(ReadFile(dir / "x.qi").size(), 3u);
  EXPECT_EQ(Command(qi::kCreate, f, ""), 21);
  EXPECT_EQ(Command(qi::kOpenUpdate, f, dir / "none.qi"), 2);
  // Save on a null reference leaves the status; close does nothing.
  int st = 77;
  qifile_command(qi::kSave, f, "", 0, st);
  EXPECT_EQ(st, 77);
  EXPECT_EQ(Command(qi::kClose, f, ""), 0);
}

TEST(QiFile, CharacterRecordBytes) {
  TempDir dir;
  QI_FILE* f = nullptr;
  ASSERT_EQ(Command(qi::kCreate, f, dir / "a.qi"), 0);
  ASSERT_EQ(Write(f, 65, BoxGlyph(0, -40)), 0);
  ASSERT_EQ(Write(f, 65, BoxGlyph()), 0);
  // The font box is widened by every stored character, never narrowed.
  EXPECT_EQ(f->metrics.xmin, 0);
  EXPECT_EQ(f->metrics.xmax, 500);
  EXPECT_EQ(f->metrics.ymin, -40);
  EXPECT_EQ(f->metrics.ymax, 700);
  const auto bytes = ReadFile(dir / "a.qi");
  Record r;
  r.key = 65, r.tw = 800, r.lsb = 100, r.xmin = 0, r.xmax = 500, r.ymin = 0, r.ymax = 700, r.scale = 1;
  r.contours = {{-1, 0, 0, 5}, {1, 1, 0, 5}};
  // x shifted by xmin 100; |X| = x + 1, |Y| = y - ymin + 1; the signs carry the kind.
  r.points = {{-1, 1},    {-501, -1},  {-501, -701}, {-1, -701}, {-1, -1},
              {-251, 201}, {351, 351}, {251, 501},   {151, 351}, {251, 201}};
  Glyph g = BoxGlyph();
  r.contours[0].sense = g.area[4], r.contours[1].sense = g.area[10];
  r.contours[1].level = g.area[11];
  const auto want = r.Build(false);
  const std::uint32_t data = Le32(bytes, 104), dlen = Le32(bytes, 108);
  ASSERT_EQ(dlen, want.size());
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + data, bytes.begin() + data + dlen), want);
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
}

TEST(QiFile, WriteReadRoundTripAndDerivedHeader) {
  TempDir dir;
  QI_FILE* f = nullptr;
  ASSERT_EQ(Command(qi::kCreate, f, dir / "a.qi"), 0);
  const Glyph g = BoxGlyph(20, -150);
  ASSERT_EQ(Write(f, 7, g), 0);
  Read r(qi::kRead, f, 7);
  ExpectSameGlyph(g, r);
  EXPECT_EQ(r.h[2], 3);
  EXPECT_EQ(r.h[3], 7);
  EXPECT_EQ(r.h[5], 12);
  EXPECT_EQ(r.h[12], 0);
  EXPECT_EQ(r.h[16], 1);
  const int L = (6 * 2 + 2) + (2 * 10 + 2) + 17;
  EXPECT_EQ(r.h[0] * 2048 + r.h[1], L);
  EXPECT_EQ(Read(qi::kRead, f, 8).status, 18);
  EXPECT_EQ(Read(qi::kRead, f, 7, 9).status, 30) << "point capacity below the stored points";
  EXPECT_EQ(Read(qi::kRead, f, 7, 2000, 13).status, 30) << "contour capacity below 6c + 2";
  ASSERT_EQ(Command(qi::kSave, f, ""), 0);
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
  ASSERT_EQ(Command(qi::kOpenUpdate, f, dir / "a.qi"), 0);
  QI_FILE* second = nullptr;
  EXPECT_EQ(Command(qi::kOpenUpdate, second, dir / "a.qi"), 7) << "a second writer is refused";
  EXPECT_EQ(second, nullptr);
  ASSERT_EQ(Command(qi::kOpenReadOnly, second, dir / "a.qi"), 0) << "readers are not";
  ExpectSameGlyph(g, Read(qi::kRead, second, 7));
  ASSERT_EQ(Command(qi::kClose, second, ""), 0);
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
  ASSERT_EQ(Command(qi::kOpenReadOnly, f, dir / "a.qi"), 0);
  ExpectSameGlyph(g, Read(qi::kRead, f, 7));
  EXPECT_EQ(Write(f, 7, g), 22);
  EXPECT_EQ(Command(qi::kSave, f, ""), 22);
  ASSERT_EQ(Command(qi::kDiscard, f, ""), 0);
  EXPECT_TRUE(Exists(dir / "a.qi")) << "discarding a read-only file keeps it";
}

TEST(QiFile, ScaleFollowsMetricsAndRealExtents) {
  struct Case {
    const char* what;
    float tw, y0, y1;
    int scale;
  } cases[] = {
      {"small glyph", 800, 0, 700, 1},
      {"total width 40000", 40000, 0, 700, 2},
      {"ymin -40000", 800, -40000, 0, 2},
      {"tall glyph from -20000 to 20000", 800, -20000, 20000, 2},
      {"extent 32767 exactly", 800, 0, 32766, 1},
      {"extent 32768", 800, 0, 32767, 2},
      {"very tall", 800, -60000, 60000, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    QI_FILE* f = nullptr;
    ASSERT_EQ(Command(qi::kCreate, f, dir / "s.qi"), 0);
    Glyph g;
    g.Add(12, 0, c.y0), g.Add(13, 500, c.y0), g.Add(13, 500, c.y1), g.Add(13, 0, c.y1), g.Add(13, 0, c.y0);
    g.Finish(c.tw, 0);
    ASSERT_EQ(Write(f, 1, g), 0);
    const auto bytes = ReadFile(dir / "s.qi");
    const std::uint32_t data = Le32(bytes, 104);
    EXPECT_EQ(bytes[data + 26] | bytes[data + 27] << 8, c.scale);
    ExpectSameGlyph(g, Read(qi::kRead, f, 1), static_cast<float>(c.scale));
    ASSERT_EQ(Command(qi::kDiscard, f, ""), 0);
  }
}

TEST(QiFile, UnchangedWriteLeavesFileAlone) {
  TempDir dir;
  QI_FILE* f = nullptr;
  ASSERT_EQ(Command(qi::kCreate, f, dir / "a.qi"), 0);
  ASSERT_EQ(Write(f, 3, BoxGlyph()), 0);
  ASSERT_EQ(Write(f, 4, BoxGlyph(5, 5)), 0);
  const auto before = ReadFile(dir / "a.qi");
  ASSERT_EQ(Write(f, 3, BoxGlyph()), 0);
  EXPECT_EQ(ReadFile(dir / "a.qi"), before);
  ASSERT_EQ(Write(f, 3, BoxGlyph(0, 1)), 0);
  EXPECT_NE(ReadFile(dir / "a.qi"), before);
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
}

TEST(QiFile, NumberingNextPreviousAndNew) {
  TempDir dir;
  QI_FILE* f = nullptr;
  ASSERT_EQ(Command(qi::kCreate, f, dir / "a.qi"), 0);
  long n = 500;
  ASSERT_EQ(Write(qi::kAppend, f, n, BoxGlyph()), 0);
  EXPECT_EQ(n, 1) << "append to an empty file";
  ASSERT_EQ(Write(qi::kDelete, f, n, BoxGlyph()), 0);
  for (long k : {5L, 9L, 12L}) ASSERT_EQ(Write(f, k, BoxGlyph()), 0);
  n = 9;
  EXPECT_EQ(Write(qi::kNew, f, n, BoxGlyph()), 19);
  struct Step {
    int op;
    long from;
    int status;
    long found;
  } steps[] = {{qi::kNext, 9, 0, 12}, {qi::kNext, 0, 0, 5}, {qi::kNext, 12, 18, 12},
               {qi::kPrevious, 5, 18, 5}, {qi::kPrevious, 12, 0, 9}, {qi::kPrevious, 1, 18, 1},
               {qi::kNext, 0xFFFFFFFEL, 18, 0xFFFFFFFEL}};
  for (const Step& s : steps) {
    Read r(s.op, f, s.from);
    EXPECT_EQ(r.status, s.status) << s.op << " from " << s.from;
    EXPECT_EQ(r.number, s.found) << s.op << " from " << s.from;
  }
  n = 0;
  ASSERT_EQ(Write(qi::kAppend, f, n, BoxGlyph()), 0);
  EXPECT_EQ(n, 13);
  // Unknown operations return at once without touching the status.
  int st = 55;
  qifile_char_op(9, f, n, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, st);
  EXPECT_EQ(st, 55);
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
}

// The data follows the directory directly. On disk a new entry that would run into the
// data moves the lowest record to the data's end; the file stays whole after every write.
TEST(QiFile, DataFollowsTheDirectoryAndANewEntryMovesTheLowestRecord) {
  TempDir dir;
  QI_FILE* f = nullptr;
  ASSERT_EQ(Command(qi::kCreate, f, dir / "a.qi"), 0);
  ASSERT_EQ(Write(f, 1, BoxGlyph()), 0);
  auto bytes = ReadFile(dir / "a.qi");
  EXPECT_EQ(Le32(bytes, 104), 284u + 12) << "one entry, the data right behind it";
  const std::uint32_t first_len = Le32(bytes, 108);
  ASSERT_EQ(Write(f, 2, BoxGlyph(1, 1)), 0);
  bytes = ReadFile(dir / "a.qi");
  EXPECT_EQ(Le32(bytes, 104), 284u + 12 + first_len) << "the start advances by the moved record";
  EXPECT_EQ(Le32(bytes, 108), 2 * first_len);
  EXPECT_EQ(Le32(bytes, 8), bytes.size());
  for (int k = 3; k <= 101; ++k) {
    ASSERT_EQ(Write(f, k, BoxGlyph(k, 0)), 0);
    bytes = ReadFile(dir / "a.qi");
    ASSERT_GE(Le32(bytes, 104), 284u + 12u * k) << k;
    ASSERT_EQ(Le32(bytes, 8), bytes.size()) << k;
  }
  ExpectSameGlyph(BoxGlyph(), Read(qi::kRead, f, 1));
  ExpectSameGlyph(BoxGlyph(1, 1), Read(qi::kRead, f, 2));
  ExpectSameGlyph(BoxGlyph(77, 0), Read(qi::kRead, f, 77));
  ASSERT_EQ(Command(qi::kSave, f, ""), 0);
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
  bytes = ReadFile(dir / "a.qi");
  // Saved on disk: the data stays in place, less than one record behind the directory,
  // without unused bytes, and ends the file.
  EXPECT_GE(Le32(bytes, 104), 284u + 12 * 101);
  EXPECT_LT(Le32(bytes, 104), 284u + 12 * 101 + first_len);
  EXPECT_EQ(Le32(bytes, 108), 101 * first_len);
  EXPECT_EQ(bytes.size(), Le32(bytes, 104) + Le32(bytes, 108));
  ASSERT_EQ(Command(qi::kOpenReadOnly, f, dir / "a.qi"), 0);
  for (int k = 1; k <= 101; ++k) ExpectSameGlyph(k == 1 ? BoxGlyph() : k == 2 ? BoxGlyph(1, 1) : BoxGlyph(k, 0), Read(qi::kRead, f, k));
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
}

TEST(QiFile, LongerRewriteIsAppendedWhenAnotherRecordFollows) {
  TempDir dir;
  QI_FILE* f = nullptr;
  ASSERT_EQ(Command(qi::kCreate, f, dir / "a.qi"), 0);
  ASSERT_EQ(Write(f, 1, BoxGlyph()), 0);
  ASSERT_EQ(Write(f, 2, BoxGlyph()), 0);
  const std::uint32_t data_len = Le32(ReadFile(dir / "a.qi"), 108);
  ASSERT_EQ(Write(f, 1, NumberedGlyph(20)), 0);
  auto bytes = ReadFile(dir / "a.qi");
  EXPECT_GT(Le32(bytes, 108), data_len);
  ExpectSameGlyph(NumberedGlyph(20), Read(qi::kRead, f, 1));
  ExpectSameGlyph(BoxGlyph(), Read(qi::kRead, f, 2));
  // A shorter rewrite stays in place.
  const std::uint32_t grown = Le32(bytes, 108);
  ASSERT_EQ(Write(f, 1, BoxGlyph(3, 3)), 0);
  EXPECT_EQ(Le32(ReadFile(dir / "a.qi"), 108), grown);
  ExpectSameGlyph(BoxGlyph(3, 3), Read(qi::kRead, f, 1));
  ASSERT_EQ(Command(qi::kSave, f, ""), 0);
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
  ASSERT_EQ(Command(qi::kOpenReadOnly, f, dir / "a.qi"), 0);
  ExpectSameGlyph(BoxGlyph(3, 3), Read(qi::kRead, f, 1));
  ExpectSameGlyph(BoxGlyph(), Read(qi::kRead, f, 2));
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
}

TEST(QiFile, EmptyFileOnCloseIsRemovedUnlessItCarriesFontInformation) {
  TempDir dir;
  QI_FILE* f = nullptr;
  // Deleting the only character and closing removes the file.
  ASSERT_EQ(Command(qi::kCreate, f, dir / "a.qi"), 0);
  ASSERT_EQ(Write(f, 1, BoxGlyph()), 0);
  ASSERT_EQ(Command(qi::kSave, f, ""), 0);
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
  ASSERT_EQ(Command(qi::kOpenUpdate, f, dir / "a.qi"), 0);
  long n = 1;
  ASSERT_EQ(Write(qi::kDelete, f, n, BoxGlyph()), 0);
  EXPECT_EQ(Write(qi::kDelete, f, n, BoxGlyph()), 18);
  const auto before = ReadFile(dir / "a.qi");
  EXPECT_EQ(Command(qi::kSave, f, ""), 50);
  EXPECT_EQ(ReadFile(dir / "a.qi"), before) << "a save without characters writes nothing";
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
  EXPECT_FALSE(Exists(dir / "a.qi"));
  // A file opened for update that carries font information is kept, empty but whole.
  ASSERT_EQ(Command(qi::kCreate, f, dir / "b.qi"), 0);
  ASSERT_EQ(qifile_set_key(f, 20, 0, "Korrin Sans", 0), 0);
  ASSERT_EQ(Write(f, 1, BoxGlyph()), 0);
  ASSERT_EQ(Command(qi::kSave, f, ""), 0);
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
  ASSERT_EQ(Command(qi::kOpenUpdate, f, dir / "b.qi"), 0);
  ASSERT_EQ(Write(qi::kDelete, f, n, BoxGlyph()), 0);
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
  ASSERT_TRUE(Exists(dir / "b.qi"));
  ASSERT_EQ(Command(qi::kOpenReadOnly, f, dir / "b.qi"), 0);
  EXPECT_EQ(f->char_count, 0u);
  ASSERT_NE(f->finf.Find(20), nullptr);
  EXPECT_EQ(f->finf.Find(20)->text, std::string("Korrin Sans\0", 12));
  EXPECT_EQ(Read(qi::kRead, f, 1).status, 18);
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
}

TEST(QiFile, DirectoryInAnyOrderWithUnknownEntries) {
  TempDir dir;
  File fx;
  Record r;
  r.key = 40, r.tw = 900, r.lsb = 50, r.xmax = 300, r.ymin = -20, r.ymax = 400;
  r.contours = {{1, 0, 3, 4}};
  r.points = {{-1, 1}, {301, 1}, {151, 421}, {1, 1}};
  fx.records = {r};
  fx.name = "Korrin Test" + std::string(69, ' ');
  fx.finf = {{20, {'K', 'o', 'r'}}, {16, {0xEE, 0x02, 0, 0}}};
  fx.fort = {{5, 6}};
  struct Variant {
    const char* what;
    std::vector<std::string> directory;
    bool extra;
    std::uint32_t gap;
  } variants[] = {
      {"canonical", fx.directory, false, 0},
      {"reversed", {"QKDT", "QKDR", "FOGL", "FORT", "FINF", "SCAL", "FOHD", "FDBL"}, false, 0},
      {"shuffled with an unknown entry", {"FOHD", "QKDT", "FDBL", "FINF", "QKDR", "SCAL", "FOGL", "FORT"}, true, 0},
      {"free space before the data", fx.directory, false, 64},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    File x = fx;
    x.directory = v.directory;
    x.extra_entry = v.extra;
    x.data_gap = v.gap;
    WriteFile(dir / "o.qi", x.Build());
    QI_FILE* f = nullptr;
    ASSERT_EQ(Command(qi::kOpenReadOnly, f, dir / "o.qi"), 0);
    Read got(qi::kRead, f, 40);
    ASSERT_EQ(got.status, 0);
    ASSERT_EQ(got.Points(), 4);
    EXPECT_EQ(got.kinds[0], 12);
    EXPECT_EQ(got.kinds[1], 14);
    EXPECT_EQ(got.x[1], 300);
    EXPECT_EQ(got.y[2], 400);
    EXPECT_EQ(got.y[0], -20);
    EXPECT_EQ(got.h[8], 900);
    EXPECT_EQ(got.h[11], 900 - 50 - 300);
    EXPECT_EQ(got.area[2 + 4], 3) << "colour word";
    EXPECT_EQ(f->finf.Find(16)->number, 750);
    EXPECT_EQ(f->fort.count, 1);
    EXPECT_EQ(std::memcmp(f->chunk[qi::kFOHD].data.data(), "Korrin Test", 11), 0);
    ASSERT_EQ(Command(qi::kClose, f, ""), 0);
  }
}

TEST(QiFile, BigEndianFilesReadAndStayBigEndian) {
  TempDir dir;
  File fx;
  Record r;
  r.key = 0x12345, r.tw = 1200, r.lsb = -30, r.xmax = 1000, r.ymin = -250, r.ymax = 800, r.scale = 2;
  r.contours = {{-1, 0, 0, 4}};
  r.points = {{-1, 1}, {-501, 1}, {-501, 526}, {-1, 1}};
  fx.records = {r};
  fx.cap = 11000, fx.angle = -120, fx.box[1] = 2000;
  fx.finf = {{16, {0x20, 0x03, 0, 0}}, {20, {'B', 'E'}}};
  fx.fogl = {{-7, 9}};
  WriteFile(dir / "le.qi", fx.Build());
  fx.big = true;
  fx.finf[0].second = {0, 0, 0x03, 0x20};  // the number in the file's byte order
  const auto be = fx.Build();
  EXPECT_EQ(be[2], 1);
  EXPECT_EQ(be[3], 2) << "byte-order word 258";
  WriteFile(dir / "be.qi", be);
  QI_FILE *le_f = nullptr, *be_f = nullptr;
  ASSERT_EQ(Command(qi::kOpenReadOnly, le_f, dir / "le.qi"), 0);
  ASSERT_EQ(Command(qi::kOpenUpdate, be_f, dir / "be.qi"), 0);
  EXPECT_TRUE(be_f->big_endian);
  Read a(qi::kRead, le_f, 0x12345), b(qi::kRead, be_f, 0x12345);
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(std::memcmp(a.h, b.h, sizeof a.h), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a.x[i], b.x[i]);
    EXPECT_EQ(a.y[i], b.y[i]);
    EXPECT_EQ(a.kinds[i], b.kinds[i]);
  }
  EXPECT_EQ(b.y[2], 2 * (526 - 250 - 1));
  EXPECT_EQ(be_f->metrics.cap_height, 11000);
  EXPECT_EQ(be_f->metrics.angle, -120);
  EXPECT_EQ(be_f->metrics.xmax, 2000);
  EXPECT_EQ(be_f->finf.Find(16)->number, 800);
  EXPECT_EQ(be_f->fogl.first[0], -7);
  EXPECT_EQ(be_f->fogl.second[0], 9);
  // A character written into the big-endian file reads back, and the file stays big-endian.
  ASSERT_EQ(Write(be_f, 2, BoxGlyph()), 0);
  ASSERT_EQ(Command(qi::kSave, be_f, ""), 0);
  ASSERT_EQ(Command(qi::kClose, be_f, ""), 0);
  ASSERT_EQ(Command(qi::kOpenReadOnly, be_f, dir / "be.qi"), 0);
  EXPECT_TRUE(be_f->big_endian);
  ExpectSameGlyph(BoxGlyph(), Read(qi::kRead, be_f, 2));
  EXPECT_EQ(Read(qi::kRead, be_f, 0x12345).status, 0);
  ASSERT_EQ(Command(qi::kClose, be_f, ""), 0);
  ASSERT_EQ(Command(qi::kClose, le_f, ""), 0);
}

TEST(QiFile, DamagedFilesAreRefused) {
  TempDir dir;
  File good;
  Record r;
  r.key = 3, r.tw = 500, r.xmax = 100, r.ymax = 100;
  r.contours = {{1, 0, 0, 3}};
  r.points = {{-1, 1}, {101, 101}, {1, 1}};
  good.records = {r};
  struct Case {
    const char* what;
    File file;
    int open_status;
    int read_status;
  };
  std::vector<Case> cases;
  for (const char* tag : {"FDBL", "FOHD", "QKDR", "QKDT"}) {
    File x = good;
    x.drop = {tag};
    cases.push_back({tag, x, 24, 0});
  }
  {
    File x = good;
    x.fohd_length = 131;
    cases.push_back({"FOHD of 131 bytes", x, 24, 0});
  }
  {
    File x = good;
    x.key_width = 3;
    cases.push_back({"key width 3", x, 60, 0});
  }
  {
    File x = good;
    x.records[0].length_delta = 1;
    cases.push_back({"record length off by one", x, 0, 61});
  }
  {
    File x = good;
    x.records[0].length_delta = -1;
    cases.push_back({"record length one short", x, 0, 61});
  }
  {
    File x = good;
    x.drop = {"SCAL", "FINF", "FORT", "FOGL"};
    cases.push_back({"optional chunks missing", x, 0, 0});
  }
  {
    File x = good;
    x.key_width = 2;
    cases.push_back({"key width 2", x, 0, 0});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir / "d.qi", c.file.Build());
    QI_FILE* f = nullptr;
    EXPECT_EQ(Command(qi::kOpenReadOnly, f, dir / "d.qi"), c.open_status);
    if (c.open_status) {
      EXPECT_EQ(f, nullptr);
      EXPECT_TRUE(Exists(dir / "d.qi")) << "a failed open leaves the file on disk";
      continue;
    }
    EXPECT_EQ(Read(qi::kRead, f, 3).status, c.read_status);
    Command(qi::kClose, f, "");
  }
  // Every truncation of a good file is refused or read safely, never past its end.
  const auto bytes = good.Build();
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    WriteFile(dir / "t.qi", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut));
    QI_FILE* f = nullptr;
    EXPECT_NE(Command(qi::kOpenReadOnly, f, dir / "t.qi"), 0) << "cut at " << cut;
    if (f) Command(qi::kClose, f, "");
  }
}

TEST(QiFile, OpenForUpdateRepairsDataBeforeDirectory) {
  TempDir dir;
  File fx;
  Record r;
  r.key = 8, r.tw = 500, r.xmax = 100, r.ymax = 100;
  r.contours = {{1, 0, 0, 3}};
  r.points = {{-1, 1}, {101, 101}, {1, 1}};
  fx.records = {r};
  fx.file_order = {"FDBL", "FOHD", "SCAL", "FINF", "FORT", "FOGL", "QKDT", "QKDR"};
  WriteFile(dir / "r.qi", fx.Build());
  QI_FILE* f = nullptr;
  ASSERT_EQ(Command(qi::kOpenUpdate, f, dir / "r.qi"), 0);
  EXPECT_FALSE(Exists(dir / "r.qi_REO")) << "the temporary file took the old file's place";
  EXPECT_EQ(f->path, dir / "r.qi");
  const auto bytes = ReadFile(dir / "r.qi");
  const std::uint32_t dr = Le32(bytes, 92), dt = Le32(bytes, 104);
  EXPECT_LT(dr, dt) << "QKDT is the last chunk";
  EXPECT_GE(dt, dr + Le32(bytes, 96));
  EXPECT_EQ(Le32(bytes, 8), bytes.size());
  Read got(qi::kRead, f, 8);
  ASSERT_EQ(got.status, 0);
  EXPECT_EQ(got.x[1], 100);
  ASSERT_EQ(Write(f, 9, BoxGlyph()), 0);
  ExpectSameGlyph(BoxGlyph(), Read(qi::kRead, f, 9));
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
  ASSERT_EQ(Command(qi::kOpenReadOnly, f, dir / "r.qi"), 0);
  EXPECT_EQ(Read(qi::kRead, f, 8).status, 0);
  ExpectSameGlyph(BoxGlyph(), Read(qi::kRead, f, 9));
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
}

TEST(QiFile, FontInformationChunks) {
  TempDir dir;
  // A FINF of exactly 4 bytes is empty; a three-line Comment is one item.
  File fx;
  Record r;
  r.key = 1, r.tw = 10, r.contours = {}, r.points = {};
  fx.records = {r};
  fx.finf = {{17, {'a', '\n', 'b', 'b', '\n', 'c', '\n'}}, {257, {0x01, 0x00, 0x08, 0x00}}, {999, {1, 2, 3}}, {40000, {7}}};
  WriteFile(dir / "i.qi", fx.Build());
  QI_FILE* f = nullptr;
  ASSERT_EQ(Command(qi::kOpenUpdate, f, dir / "i.qi"), 0);
  ASSERT_NE(f->finf.Find(17), nullptr);
  EXPECT_EQ(f->finf.Find(17)->text, std::string("a\nbb\nc\n\0", 8));
  EXPECT_EQ(f->finf.Find(257)->number, 8 * 65536 + 1);
  ASSERT_NE(f->finf.Find(999), nullptr) << "an unnamed id is kept";
  EXPECT_EQ(f->finf.Find(999)->kind, qi::kOther);
  int idx = -1;
  EXPECT_EQ(qifile_add_pair(3, 4, f->fort, idx), 0);
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(qifile_add_pair(5, 6, f->fort, idx), 0);
  EXPECT_EQ(idx, 1);
  EXPECT_EQ(qifile_add_pair(3, 4, f->fort, idx), 0);
  EXPECT_EQ(idx, 0) << "an equal pair is not added again";
  EXPECT_EQ(f->fort.count, 2);
  ASSERT_EQ(Command(qi::kSave, f, ""), 0);
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
  ASSERT_EQ(Command(qi::kOpenReadOnly, f, dir / "i.qi"), 0);
  EXPECT_EQ(f->finf.Find(17)->text, std::string("a\nbb\nc\n\0", 8));
  EXPECT_EQ(f->finf.Find(999)->text, std::string("\1\2\3\0", 4));
  ASSERT_NE(f->finf.Find(40000), nullptr);
  EXPECT_EQ(f->finf.Find(40000)->text, std::string("\7\0\0\0", 4)) << "a high unnamed id survives a save";
  EXPECT_EQ(f->fort.count, 2);
  EXPECT_EQ(f->fort.second[1], 6);
  EXPECT_EQ(Read(qi::kRead, f, 1).status, 0) << "a character without points";
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);

  File four = fx;
  four.finf = {{0, {}}};
  WriteFile(dir / "e.qi", four.Build());
  ASSERT_EQ(Command(qi::kOpenReadOnly, f, dir / "e.qi"), 0);
  for (const QI_INFO& it : f->finf.items) EXPECT_EQ(it.length, 0);
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
}

TEST(QiFile, DiskAndMemoryModeGiveTheSameContent) {
  TempDir dir;
  struct Run {
    const char* name;
    long memory;
  } runs[] = {{"disk.qi", 0}, {"memory.qi", 4 << 20}, {"small.qi", 3000}};
  std::vector<std::vector<std::uint8_t>> files, whole;
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    QI_FILE* f = nullptr;
    ASSERT_EQ(Command(qi::kCreate, f, dir / run.name, run.memory), 0);
    EXPECT_EQ(f->mode, run.memory ? 1 : 0);
    for (int k = 1; k <= 60; ++k) ASSERT_EQ(Write(f, k * 3, NumberedGlyph(k)), 0);
    ASSERT_EQ(Write(f, 30, NumberedGlyph(70)), 0);  // a longer rewrite
    long n = 9;
    ASSERT_EQ(Write(qi::kDelete, f, n, BoxGlyph()), 0);
    ASSERT_EQ(qifile_set_key(f, 21, 0, "Korrin Serif Bold", 0), 0);
    if (run.memory == 3000) {
      EXPECT_EQ(f->mode, 0) << "data outgrew the buffer: disk mode";
    }
    ASSERT_EQ(Command(qi::kSave, f, ""), 0);
    ASSERT_EQ(Command(qi::kClose, f, ""), 0);
    ASSERT_EQ(Command(qi::kOpenReadOnly, f, dir / run.name), 0);
    std::vector<std::uint8_t> content;
    for (int c : {qi::kFDBL, qi::kFOHD, qi::kSCAL}) {
      auto bytes = ReadFile(dir / run.name);
      content.insert(content.end(), bytes.begin() + f->chunk[c].offset,
                     bytes.begin() + f->chunk[c].offset + f->chunk[c].length);
    }
    EXPECT_EQ(f->char_count, 59u);
    for (int k = 1; k <= 60; ++k) {
      Read got(qi::kRead, f, k * 3);
      if (k == 3) {
        EXPECT_EQ(got.status, 18);
        continue;
      }
      ExpectSameGlyph(NumberedGlyph(k == 10 ? 70 : k), got);
      content.insert(content.end(), reinterpret_cast<const std::uint8_t*>(got.x.data()),
                     reinterpret_cast<const std::uint8_t*>(got.x.data() + got.Points()));
    }
    EXPECT_EQ(f->finf.Find(21)->text.substr(0, 17), "Korrin Serif Bold");
    files.push_back(content);
    whole.push_back(ReadFile(dir / run.name));
    ASSERT_EQ(Command(qi::kClose, f, ""), 0);
  }
  EXPECT_EQ(files[0], files[1]);
  EXPECT_EQ(files[0], files[2]);
  // A memory save puts the data right behind the directory; on disk the data stays
  // where the writes left it, behind the directory, and the file ends with it.
  for (std::size_t i = 0; i < whole.size(); ++i) {
    SCOPED_TRACE(runs[i].name);
    const auto& b = whole[i];
    const std::uint32_t dir_end = Le32(b, 92) + Le32(b, 96), data = Le32(b, 104);
    EXPECT_EQ(Le32(b, 96), 59u * 12);
    if (runs[i].memory == 4 << 20) {
      EXPECT_EQ(data, dir_end);
    } else {
      EXPECT_GE(data, dir_end);
    }
    EXPECT_EQ(data + Le32(b, 108), b.size());
    EXPECT_EQ(Le32(b, 8), b.size());
  }
}

TEST(QiFile, FailedRepairLeavesTheOldFileWhole) {
  TempDir dir;
  File fx;
  Record r;
  r.key = 8, r.tw = 500, r.xmax = 100, r.ymax = 100;
  r.contours = {{1, 0, 0, 3}};
  r.points = {{-1, 1}, {101, 101}, {1, 1}};
  fx.records = {r};
  fx.file_order = {"FDBL", "FOHD", "SCAL", "FINF", "FORT", "FOGL", "QKDT", "QKDR"};
  const auto bytes = fx.Build();
  WriteFile(dir / "r.qi", bytes);
  ASSERT_EQ(mkdir((dir / "r.qi_REO").c_str(), 0755), 0);  // the temporary file cannot be made
  QI_FILE* f = nullptr;
  EXPECT_EQ(Command(qi::kOpenUpdate, f, dir / "r.qi"), 20);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(ReadFile(dir / "r.qi"), bytes);
  // Read-only the same file opens as it is.
  ASSERT_EQ(Command(qi::kOpenReadOnly, f, dir / "r.qi"), 0);
  EXPECT_EQ(Read(qi::kRead, f, 8).status, 0);
  ASSERT_EQ(Command(qi::kClose, f, ""), 0);
}

// A save writes only the bytes that changed since the file was last saved or opened;
// the file must come out as a save of everything would write it. The same characters
// written with a save after every write, with the file closed and opened for update
// between the writes, and with one save at the end, in both modes.
TEST(QiFile, SavesAfterEveryWriteGiveTheFileOfOneSave) {
  TempDir dir;
  auto run = [&](const std::string& name, long memory, int save_every, bool reopen) {
    QI_FILE* f = nullptr;
    EXPECT_EQ(Command(qi::kCreate, f, dir / name, memory), 0);
    for (int k = 1; k <= 150; ++k) {
      EXPECT_EQ(Write(f, k, NumberedGlyph(k)), 0);
      if (k % 7 == 0) {
        EXPECT_EQ(Write(f, k / 2, NumberedGlyph(k + 200)), 0);  // rewrites
      }
      if (k % 11 == 0) {
        long n = k - 3;
        EXPECT_EQ(Write(qi::kDelete, f, n, BoxGlyph()), 0);
      }
      if (save_every && k % save_every == 0) {
        EXPECT_EQ(Command(qi::kSave, f, ""), 0);
        if (reopen) {
          EXPECT_EQ(Command(qi::kClose, f, ""), 0);
          EXPECT_EQ(Command(qi::kOpenUpdate, f, dir / name, memory), 0);
        }
      }
    }
    EXPECT_EQ(Command(qi::kSave, f, ""), 0);
    EXPECT_EQ(Command(qi::kClose, f, ""), 0);
    return ReadFile(dir / name);
  };
  for (long memory : {0L, 4L << 20}) {
    SCOPED_TRACE(memory ? "memory mode" : "disk mode");
    const std::string m = memory ? "m" : "d";
    const auto once = run(m + "once.qi", memory, 0, false);
    EXPECT_TRUE(run(m + "each.qi", memory, 1, false) == once);
    EXPECT_TRUE(run(m + "reopened.qi", memory, 5, true) == once);
  }
}

// A directory that names records outside the data chunk (the damage of a cut or
// patched file): the file opens for update and its good characters read, but every
// write, delete and save is refused with the reader's status 18 before any byte of
// the file changes, in both modes.
TEST(QiFile, DamagedDirectoryRefusesWritesAndKeepsTheFile) {
  TempDir dir;
  const std::string good = dir / "good.qi";
  {
    QI_FILE* f = nullptr;
    ASSERT_EQ(Command(qi::kCreate, f, good), 0);
    for (int k = 1; k <= 8; ++k) ASSERT_EQ(Write(f, k, NumberedGlyph(k)), 0);
    ASSERT_EQ(Command(qi::kSave, f, ""), 0);
    ASSERT_EQ(Command(qi::kClose, f, ""), 0);
  }
  std::uint32_t dir_at = 0, data_length = 0;
  {
    QI_FILE* f = nullptr;
    ASSERT_EQ(Command(qi::kOpenReadOnly, f, good), 0);
    dir_at = f->chunk[qi::kQKDR].offset;
    data_length = f->chunk[qi::kQKDT].length;
    ASSERT_EQ(Command(qi::kClose, f, ""), 0);
  }
  const std::vector<std::uint8_t> original = ReadFile(good);
  auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  // Entry 3 (key 4): offset past the data, length reaching past it, both.
  const struct {
    const char* name;
    std::uint32_t offset, length;
  } damages[] = {{"offset", data_length + 100, 40}, {"length", 0, data_length + 1},
                 {"both", 0x7FFFFFF0u, 0x7FFFFFF0u}};
  for (const auto& d : damages) {
    for (long memory : {0L, 1L << 20}) {
      SCOPED_TRACE(std::string(d.name) + (memory ? " memory mode" : " disk mode"));
      std::vector<std::uint8_t> bytes = original;
      put32(bytes, dir_at + 3 * 12 + 4, d.offset);
      put32(bytes, dir_at + 3 * 12 + 8, d.length);
      const std::string path = dir / (std::string(d.name) + std::to_string(memory) + ".qi");
      WriteFile(path, bytes);
      QI_FILE* f = nullptr;
      ASSERT_EQ(Command(qi::kOpenUpdate, f, path, memory), 0);
      EXPECT_EQ(Read(qi::kRead, f, 2).status, 0);
      EXPECT_EQ(Read(qi::kRead, f, 4).status, 18);
      EXPECT_EQ(Write(f, 2, NumberedGlyph(30)), 18);  // rewrite of a good character
      EXPECT_EQ(Write(f, 4, NumberedGlyph(31)), 18);  // of the damaged one
      EXPECT_EQ(Write(f, 20, NumberedGlyph(32)), 18);  // a new one
      long n = 5;
      EXPECT_EQ(Write(qi::kDelete, f, n, BoxGlyph()), 18);
      EXPECT_EQ(Command(qi::kSave, f, ""), 18);
      EXPECT_EQ(Command(qi::kClose, f, ""), 0);
      EXPECT_TRUE(ReadFile(path) == bytes) << "the damaged file is left byte for byte";
    }
  }
}

// One-character saves into a typeface opened for update. A save writes only what
// changed; the file that comes out must be the one that writing everything gave (the
// digests below were taken from files written that way, with the two dates blanked),
// and a save cut off after any of its writes must leave a typeface that opens, takes
// writes and reads every character either as it was or as saved.
namespace {

constexpr int kFirstKey = 10, kLastKey = 49;  // the base typeface: 40 characters

// The glyph a key holds in the base typeface.
Glyph BaseGlyph(long key) { return NumberedGlyph(static_cast<int>(key)); }

// The entries of the directory as (key, offset, length), little-endian files only.
struct DirEntry {
  std::uint32_t key, offset, length;
};
std::vector<DirEntry> Entries(const QI_FILE* f) {
  std::vector<DirEntry> v;
  const auto& d = f->chunk[qi::kQKDR].data;
  auto g32 = [&](std::size_t at) {
    return std::uint32_t{d[at]} | std::uint32_t{d[at + 1]} << 8 | std::uint32_t{d[at + 2]} << 16 |
           std::uint32_t{d[at + 3]} << 24;
  };
  for (std::uint32_t i = 0; i < f->char_count; ++i) v.push_back({g32(12 * i), g32(12 * i + 4), g32(12 * i + 8)});
  return v;
}

// The key whose record lies first (lowest) or last in the data.
long KeyByPlace(QI_FILE* f, bool lowest) {
  auto v = Entries(f);
  auto it = std::min_element(v.begin(), v.end(), [&](const DirEntry& a, const DirEntry& b) {
    return lowest ? a.offset < b.offset : a.offset > b.offset;
  });
  return it->key;
}

// One step of a case: write (3), new (4) or delete (6) of a key; for write and new the
// glyph is NumberedGlyph(glyph), or NumberedGlyph(key + glyph) when relative.
struct Step {
  int op;
  long key;  // 0: the key whose record lies first in the data, -1: the one that lies last
  int glyph;
  bool relative = false;
};
struct SaveCase {
  const char* name;
  std::vector<Step> steps;
  std::uint64_t digest_disk, digest_memory;
};

long StepKey(QI_FILE* f, const Step& s) {
  if (s.key == 0) return KeyByPlace(f, true);
  if (s.key == -1) return KeyByPlace(f, false);
  return s.key;
}

// The steps with their keys and glyphs settled in the typeface as opened.
std::vector<Step> Resolve(QI_FILE* f, std::vector<Step> steps) {
  for (Step& s : steps) {
    s.key = StepKey(f, s);
    if (s.relative) s.glyph += static_cast<int>(s.key), s.relative = false;
  }
  return steps;
}

int RunSteps(QI_FILE*& f, const std::vector<Step>& steps, std::map<long, int>* result = nullptr) {
  int first_failure = 0;
  for (const Step& s : steps) {
    long key = StepKey(f, s);
    const int st = s.op == qi::kDelete ? Write(qi::kDelete, f, key, BoxGlyph())
                                        : Write(s.op, f, key, NumberedGlyph(s.glyph));
    if (st && !first_failure) first_failure = st;
    if (result) {
      if (s.op == qi::kDelete) result->erase(key);
      else (*result)[key] = s.glyph;
    }
  }
  return first_failure;
}

// FNV-1a over the file with the created and changed dates of FOHD blanked.
std::uint64_t Digest(std::vector<std::uint8_t> bytes) {
  if (bytes.size() >= 36) {
    const std::uint32_t fohd = bytes[32] | bytes[33] << 8 | bytes[34] << 16 | std::uint32_t{bytes[35]} << 24;
    for (std::uint32_t i = fohd + 80; i < fohd + 92 && i < bytes.size(); ++i) bytes[i] = 0;
  }
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

std::string MakeBase(const TempDir& dir) {
  const std::string path = dir / "base.qi";
  QI_FILE* f = nullptr;
  EXPECT_EQ(Command(qi::kCreate, f, path), 0);
  for (long k = kFirstKey; k <= kLastKey; ++k) EXPECT_EQ(Write(f, k, BaseGlyph(k)), 0);
  EXPECT_EQ(Command(qi::kSave, f, ""), 0);
  EXPECT_EQ(Command(qi::kClose, f, ""), 0);
  return path;
}

bool SameGlyph(const Glyph& g, const Read& r) {
  if (r.status != 0 || r.Points() != g.Points()) return false;
  for (int i = 0; i < g.Points(); ++i)
    if (r.kinds[i] != g.kinds[i] || r.x[i] != g.x[i] - g.h[12] || r.y[i] != g.y[i]) return false;
  return true;
}

const std::vector<SaveCase>& SaveCases() {
  // NumberedGlyph(k) has 8 + k % 40 points: k + 40 the same number (a record of the
  // same size), k + 1 one more, k - 1 one fewer.
  static const std::vector<SaveCase> cases = {
      {"opened and saved", {}, 0x9ca60130a4bdb177ull, 0x3eeaa6a23631abfbull},
      {"same size in the middle", {{qi::kWrite, 25, 65}}, 0x4b4f06152b75154bull, 0x1750fdb0dd07a287ull},
      {"unchanged", {{qi::kWrite, 25, 25}}, 0x9ca60130a4bdb177ull, 0x3eeaa6a23631abfbull},
      {"grows with a record behind it", {{qi::kWrite, 25, 26}}, 0x396979655df4aedcull, 0xe90560f2a32c1253ull},
      {"shrinks", {{qi::kWrite, 25, 24}}, 0xd7cd5a69f0308addull, 0x96f1365f313f5809ull},
      {"first record in the data grows", {{qi::kWrite, 0, 1, true}}, 0x78ab131caffdb13dull, 0xb4bf0653e34828e9ull},
      {"last record in the data grows", {{qi::kWrite, -1, 1, true}}, 0x5787ebd4467d840full, 0x15a875a839827933ull},
      {"first record in the data, same size", {{qi::kWrite, 0, 40, true}}, 0xbbac5f73e61ab547ull, 0x42e53b313f5276ebull},
      {"new character behind the last key", {{qi::kNew, 50, 50}}, 0xc6e6133851294426ull, 0x91660f085981f7ceull},
      {"new character before the first key", {{qi::kNew, 5, 5}}, 0xc1fdd35c3790b94cull, 0xcf9b324e918e1bacull},
      {"delete in the middle", {{qi::kDelete, 25, 0}}, 0x150eab71bedba7d9ull, 0xbeb7daf16fbf040dull},
      {"delete the last entry", {{qi::kDelete, kLastKey, 0}}, 0xb6551c2a6e067ebaull, 0x74a0c0f41ab89826ull},
      {"delete the first key", {{qi::kDelete, kFirstKey, 0}}, 0x14815513df530daeull, 0xdfb5b6ebf8965d02ull},
      {"several", {{qi::kWrite, 12, 13}, {qi::kNew, 60, 60}, {qi::kDelete, 30, 0}, {qi::kWrite, 40, 80}}, 0x47c67b1126b36f46ull, 0x56b65e780732a021ull},
  };
  return cases;
}

}  // namespace

TEST(QiFileSaves, OneCharacterSavesGiveTheFileThatWritingEverythingGave) {
  TempDir dir;
  const std::string base = MakeBase(dir);
  const auto base_bytes = ReadFile(base);
  std::string listing;
  {
    char line[80];
    std::snprintf(line, sizeof line, "base 0x%016llxull\n", static_cast<unsigned long long>(Digest(base_bytes)));
    listing += line;
  }
  EXPECT_EQ(Digest(base_bytes), 0x9ca60130a4bdb177ull) << "the base typeface, written character by character";
  for (const SaveCase& c : SaveCases()) {
    for (long memory : {0L, 1L << 20}) {
      SCOPED_TRACE(std::string(c.name) + (memory ? ", memory mode" : ", disk mode"));
      const std::string path = dir / "case.qi";
      WriteFile(path, base_bytes);
      QI_FILE* f = nullptr;
      ASSERT_EQ(Command(qi::kOpenUpdate, f, path, memory), 0);
      const std::vector<Step> steps = Resolve(f, c.steps);
      std::map<long, int> want;
      for (long k = kFirstKey; k <= kLastKey; ++k) want[k] = static_cast<int>(k);
      EXPECT_EQ(RunSteps(f, steps, &want), 0);
      EXPECT_EQ(Command(qi::kSave, f, ""), 0);
      ASSERT_EQ(Command(qi::kClose, f, ""), 0);
      const std::uint64_t digest = Digest(ReadFile(path));
      char line[200];
      std::snprintf(line, sizeof line, "%s %s 0x%016llxull\n", c.name, memory ? "memory" : "disk",
                    static_cast<unsigned long long>(digest));
      listing += line;
      EXPECT_EQ(digest, memory ? c.digest_memory : c.digest_disk);
      // And it reads as written.
      ASSERT_EQ(Command(qi::kOpenReadOnly, f, path), 0);
      EXPECT_EQ(f->char_count, want.size());
      for (const auto& [key, glyph] : want) EXPECT_TRUE(SameGlyph(NumberedGlyph(glyph), Read(qi::kRead, f, key))) << key;
      ASSERT_EQ(Command(qi::kClose, f, ""), 0);
      if (memory) continue;
      // Closed without a save, the file ends at its length (no copy of a record left
      // past it) and reads as written.
      WriteFile(path, base_bytes);
      ASSERT_EQ(Command(qi::kOpenUpdate, f, path), 0);
      EXPECT_EQ(RunSteps(f, Resolve(f, c.steps)), 0);
      ASSERT_EQ(Command(qi::kClose, f, ""), 0);
      const auto unsaved = ReadFile(path);
      ASSERT_GE(unsaved.size(), 12u);
      EXPECT_EQ(unsaved.size(), std::size_t{unsaved[8]} | std::size_t{unsaved[9]} << 8 |
                                    std::size_t{unsaved[10]} << 16 | std::size_t{unsaved[11]} << 24);
      ASSERT_EQ(Command(qi::kOpenReadOnly, f, path), 0);
      for (const auto& [key, glyph] : want) EXPECT_TRUE(SameGlyph(NumberedGlyph(glyph), Read(qi::kRead, f, key))) << key;
      ASSERT_EQ(Command(qi::kClose, f, ""), 0);
    }
  }
  if (HasFailure()) std::printf("%s", listing.c_str());
}

// Every write of the save cut off in turn (the writes before it reach the disk, none
// after): the typeface opens for update without refusing writes, each character reads
// as before or as saved (a deleted or new one may be absent), and the save that is not
// cut off gives the whole result. In memory mode a save that moves the data writes the
// file anew beside the old one. A record rewritten in its place with a new length (one
// that shrinks, or the last record of the data growing) is checked in disk mode only:
// in memory mode the save writes the data before the directory, and the length stands
// in the record and in its directory entry.
TEST(QiFileSaves, ASaveCutOffAfterAnyWriteLeavesAWholeTypeface) {
  TempDir dir;
  const std::string base = MakeBase(dir);
  const auto disk_base = ReadFile(base);
  // The same typeface saved in memory mode (its data right behind the directory).
  {
    QI_FILE* f = nullptr;
    ASSERT_EQ(Command(qi::kOpenUpdate, f, base, 1L << 20), 0);
    ASSERT_EQ(Command(qi::kSave, f, ""), 0);
    ASSERT_EQ(Command(qi::kClose, f, ""), 0);
  }
  const auto memory_base = ReadFile(base);
  for (long memory : {0L, 1L << 20})
  for (const SaveCase& c : SaveCases()) {
    if (memory && (std::string(c.name) == "shrinks" || std::string(c.name) == "last record in the data grows"))
      continue;
    SCOPED_TRACE(std::string(c.name) + (memory ? ", memory mode" : ", disk mode"));
    const std::string path = dir / "cut.qi";
    bool whole = false;
    for (long cut = 0; cut < 200 && !whole; ++cut) {
      SCOPED_TRACE("writes before the cut: " + std::to_string(cut));
      WriteFile(path, memory ? memory_base : disk_base);
      QI_FILE* f = nullptr;
      ASSERT_EQ(Command(qi::kOpenUpdate, f, path, memory), 0);
      const std::vector<Step> steps = Resolve(f, c.steps);
      f->options.writes_before_failure = cut;
      std::map<long, int> after;
      for (long k = kFirstKey; k <= kLastKey; ++k) after[k] = static_cast<int>(k);
      RunSteps(f, steps, &after);
      Command(qi::kSave, f, "");
      whole = f->options.writes_before_failure > 0;
      ASSERT_EQ(Command(qi::kClose, f, ""), 0);
      ASSERT_EQ(Command(qi::kOpenUpdate, f, path), 0) << "the typeface opens";
      EXPECT_EQ(f->refuse_writes, 0);
      std::set<long> keys;
      for (long k = kFirstKey; k <= kLastKey; ++k) keys.insert(k);
      for (const auto& [k, g] : after) keys.insert(k);
      for (long k : keys) {
        const Read r(qi::kRead, f, k);
        const bool was = k >= kFirstKey && k <= kLastKey, stays = after.count(k) > 0;
        if (r.status == 18) {
          EXPECT_TRUE(!was || !stays) << "character " << k << " lost";
          continue;
        }
        const bool as_before = was && SameGlyph(BaseGlyph(k), r);
        const bool as_saved = stays && SameGlyph(NumberedGlyph(after.at(k)), r);
        EXPECT_TRUE(as_before || as_saved) << "character " << k << " status " << r.status;
        if (whole) EXPECT_TRUE(stays && as_saved) << "character " << k;
      }
      if (whole) EXPECT_EQ(f->char_count, after.size());
      ASSERT_EQ(Command(qi::kClose, f, ""), 0);
    }
    EXPECT_TRUE(whole) << "the save ends within 200 writes";
    EXPECT_FALSE(Exists(path + "_REO"));
  }
}
