// The QK font-file functions over QK record files and QI typefaces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "glyph_header.h"
#include "heptal.h"
#include "lodrix.h"
#include "qi_access.h"
#include "qi_builder.h"
#include "qi_glyphs.h"
#include "qk_char_data.h"
#include "save_journal.h"

using namespace qitest;

namespace {

// An access record for a font file of the given kind, buffer allocated.
struct Font {
  KorrinFileAccessParam param;
  QKFontHeader header{};
  // Only fills the record and allocates the buffer. Opening is a separate step, so a test can
  // choose between Open and Lodrix_OpenExistingFont and read the outcome from param.m_nStatus.
  Font(const std::string& path, int kind, int command = 1) {
    param.m_nContainerKind = kind;
    std::snprintf(param.m_szFileName, sizeof param.m_szFileName, "%s", path.c_str());
    param.m_nCommandCode = command;
    param.AllocIOBuffer();
  }
  void Open() { Lodrix_OpenFont(&param, &header); }
  // Closes the font only while a buffer is held. Lodrix_CloseFont sets the handle to null, so a
  // test that has closed the font itself does not get a second close here.
  ~Font() {
    if (param.m_hIOBuffer) Lodrix_CloseFont(&param);
  }
};

// A QKCharData holding the glyph's points, header and contour headers.
void Fill(QKCharData& c, const Glyph& g) {
  // All four arrays are sized by the point count; m_hSelect is allocated along with the others but
  // gets no values here.
  const int n = g.Points();
  GetMemory(&c.m_hX, n * sizeof(float));
  GetMemory(&c.m_hY, n * sizeof(float));
  GetMemory(&c.m_hKinds, n * sizeof(short));
  GetMemory(&c.m_hSelect, n * sizeof(int));
  {
    // The block ends the lifetime of these views before the header functions below work on the
    // same character.
    HandleClass x(c.m_hX, 1), y(c.m_hY, 1), k(c.m_hKinds, 1);
    std::memcpy(x.Lock(), g.x.data(), n * sizeof(float));
    std::memcpy(y.Lock(), g.y.data(), n * sizeof(float));
    std::memcpy(k.Lock(), g.kinds.data(), n * sizeof(short));
  }
  Jorrel_UpdateCharHeader(&c, g.h);
  Jorrel_UpdateContourHeader(&c, g.area.data());
}

// Plain copies of a character's arrays, so two glyphs can be compared with vector equality and
// without holding locks.
struct Points {
  std::vector<short> kinds;
  std::vector<float> x, y;
  std::vector<std::int16_t> contours;
};
// Copies the arrays out of their handles. A character without points or contours gives empty
// vectors, and its handles are then not locked. Contour headers take six words each, so ten
// contours yield 60 words.
Points Take(QKCharData& c) {
  Points p;
  const int n = c.PointCount();
  HandleClass x(c.m_hX, 1), y(c.m_hY, 1), k(c.m_hKinds, 1), h(c.m_hContours, 1);
  if (n) {
    p.x.assign(static_cast<float*>(x.Lock()), static_cast<float*>(x.Lock()) + n);
    p.y.assign(static_cast<float*>(y.Lock()), static_cast<float*>(y.Lock()) + n);
    p.kinds.assign(static_cast<short*>(k.Lock()), static_cast<short*>(k.Lock()) + n);
  }
  if (c.m_nContours)
    p.contours.assign(static_cast<std::int16_t*>(h.Lock()), static_cast<std::int16_t*>(h.Lock()) + 6 * c.m_nContours);
  return p;
}

// Compares two characters word by word and point by point, leaving header words 4 and 6 out.
// Coordinates must be exactly equal, not merely close, since both fonts were given the same
// values.
void ExpectEqualGlyphs(QKCharData& a, QKCharData& b) {
  for (int i = 0; i < 17; ++i)
    if (i != 4 && i != 6) {
      EXPECT_EQ(a.m_header[i], b.m_header[i]) << "header word " << i;
    }
  EXPECT_EQ(a.m_lLeftEdge, b.m_lLeftEdge);
  EXPECT_EQ(a.m_lRightEdge, b.m_lRightEdge);
  EXPECT_EQ(a.m_nContours, b.m_nContours);
  const Points pa = Take(a), pb = Take(b);
  EXPECT_EQ(pa.kinds, pb.kinds);
  EXPECT_EQ(pa.x, pb.x);
  EXPECT_EQ(pa.y, pb.y);
  EXPECT_EQ(pa.contours, pb.contours);
}

// The placeholder drawing as a table of kinds and points in the unit square.
const char* const kPlaceholderTable[] = {
    "12, 14 x7, 13, 14 x7, 13 | (5000,0) (5050,0) (7500,670) (9330,2500) (10000,5000) (9330,7500) (7500,9330) (5050,10000) (5000,10000) (4950,10000) (2500,9330) (670,7500) (0,5000) (670,2500) (2500,670) (4950,0) (5000,0)",
    "12, 13, 14 x4, 13 x2, 14 x6, 13 | (6847,2123) (6740,2043) (6118,2570) (5050,2873) (4950,2873) (3882,2570) (3260,2043) (3153,2123) (3186,2181) (3971,2965) (4950,3250) (5050,3250) (6029,2965) (6814,2181) (6847,2123)",
    "12, 13 x5, 14 x9, 13 | (3415,6177) (3983,6177) (3983,6353) (2067,6353) (2067,6177) (2989,6177) (2962,6139) (2924,6000) (2962,5862) (3063,5760) (3202,5723) (3340,5760) (3442,5862) (3479,6000) (3442,6139) (3415,6177)",
    "12, 13 x5, 14 x9, 13 | (6585,6177) (6017,6177) (6017,6353) (7933,6353) (7933,6177) (7011,6177) (7038,6139) (7076,6000) (7038,5862) (6937,5760) (6798,5723) (6660,5760) (6558,5862) (6521,6000) (6558,6139) (6585,6177)",
    "12, 14 x12 | (5000,9500) (7250,8897) (8897,7250) (9500,5000) (8897,2750) (7250,1103) (5000,500) (2750,1103) (1103,2750) (500,5000) (1103,7250) (2750,8897) (5000,9500)",
    "12, 14 x7, 13 | (6287,5282) (6488,4960) (6461,4859) (6388,4785) (6287,4758) (6186,4785) (6112,4859) (6085,4960) (6287,5282)",
    "12, 14 x7, 13 | (6615,4702) (6816,4380) (6789,4279) (6716,4205) (6615,4178) (6514,4205) (6440,4279) (6413,4380) (6615,4702)",
    "12, 14 x7, 13 | (5985,4349) (6186,4027) (6159,3926) (6086,3852) (5985,3825) (5884,3852) (5810,3926) (5783,4027) (5985,4349)",
    "12, 14 x7, 13 | (3514,5357) (3715,5035) (3688,4934) (3615,4860) (3514,4833) (3413,4860) (3339,4934) (3312,5035) (3514,5357)",
    "12, 14 x7, 13 | (2707,4702) (2908,4380) (2881,4279) (2808,4205) (2707,4178) (2606,4205) (2532,4279) (2505,4380) (2707,4702)",
};

// One point of the drawing; contour is the index of the table row it came from.
struct TablePoint {
  short kind;
  int x, y, contour;
};
// Turns each row into points by pairing the list of kinds before the bar with the coordinates
// after it. The first row expands to 1 + 7 + 1 + 7 + 1 = 17 kinds for its 17 points.
std::vector<TablePoint> ParseTable() {
  std::vector<TablePoint> out;
  int contour = 0;
  for (const char* row : kPlaceholderTable) {
    std::string s(row);
    const std::size_t bar = s.find('|');
    std::vector<short> kinds;
    std::stringstream ks(s.substr(0, bar));
    std::string item;
    while (std::getline(ks, item, ',')) {
      int k = 0, times = 1;
      // "14 x7" fills both numbers, while a plain "13" fills only k and leaves times at 1. An item
      // without a number is skipped.
      if (std::sscanf(item.c_str(), " %d x%d", &k, &times) < 1) continue;
      for (int i = 0; i < times; ++i) kinds.push_back(static_cast<short>(k));
    }
    std::size_t pos = bar, i = 0;
    while ((pos = s.find('(', pos)) != std::string::npos) {
      int x = 0, y = 0;
      std::sscanf(s.c_str() + pos, "(%d,%d)", &x, &y);
      // at() throws if a row has more points than kinds; the check after the loop catches the
      // opposite case.
      out.push_back({kinds.at(i++), x, y, contour});
      // Steps past the bracket just found, otherwise find would return the same position for ever.
      ++pos;
    }
    EXPECT_EQ(i, kinds.size()) << "row " << contour;
    ++contour;
  }
  return out;
}

}  // namespace

TEST(LodrixFont, MissingRecordFileIsCreatedWithDefaults) {
  TempDir dir;
  Font f(dir / "new.qk", 0);
  f.Open();
  EXPECT_EQ(f.param.m_nStatus, 0);
  EXPECT_TRUE(Exists(dir / "new.qk"));
  EXPECT_EQ(std::string(f.header.m_szKind, 2), "QK");
  EXPECT_EQ(f.header.Word(QKFontHeader::kBodySize), 15000);
  EXPECT_EQ(f.header.Word(QKFontHeader::kCapHeight), 11250);
  EXPECT_EQ(f.header.Word(QKFontHeader::kXHeight), 6950);
  EXPECT_EQ(f.header.Word(QKFontHeader::kDistance), 3750);
  EXPECT_EQ(f.header.Word(QKFontHeader::kCharCount), 0);
  HGLOBAL index = nullptr;
  // With no characters the index is an empty block, not one with a blank entry.
  Lodrix_GetRecIndex(&f.param, &f.header, &index);
  EXPECT_EQ(GlobalSize(index), 0u);
  FreeHandle(&index);
  Lodrix_CloseFont(&f.param);
  EXPECT_EQ(f.param.m_hIOBuffer, nullptr) << "the close frees the buffer";
  // Opening an existing font that is missing creates nothing.
  Font g(dir / "none.qk", 0);
  // This open differs from Open() above, which created its missing file: here the result is status
  // 2 and no file.
  Lodrix_OpenExistingFont(&g.param, &g.header);
  EXPECT_EQ(g.param.m_nStatus, 2);
  EXPECT_FALSE(Exists(dir / "none.qk"));
  Lodrix_CloseFont(&g.param);
}

TEST(LodrixFont, PlaceholderMatchesTheDrawing) {
  TempDir dir;
  const auto table = ParseTable();
  // The rows hold 17 + 15 + 16 + 16 + 13 + 5 * 9 = 122 points.
  ASSERT_EQ(table.size(), 122u);
  // The second body size shows that the drawing scales with the font: at 7500 all measures are
  // halved.
  for (int body : {15000, 7500}) {
    SCOPED_TRACE(body);
    Font f(dir / ("p" + std::to_string(body) + ".qk"), 0);
    f.Open();
    ASSERT_EQ(f.param.m_nStatus, 0);
    if (body != 15000) {
      HandleClass buf(f.param.m_hIOBuffer, 1);
      // Word 60 of the buffer is the body size. It is changed in the buffer and not in f.header,
      // because Lodrix_GetCharKXY is given only the access record.
      static_cast<std::int16_t*>(buf.Lock())[60] = static_cast<std::int16_t>(body);
    }
    QKCharData c;
    // The font is new and has no character 77, so the read supplies the placeholder under the
    // requested number.
    Lodrix_GetCharKXY(&f.param, 77, &c);
    const double b = body / 15000.0;
    ASSERT_EQ(c.PointCount(), 122);
    EXPECT_EQ(c.m_nContours, 10);
    EXPECT_EQ(c.m_header[3], 77);
    EXPECT_EQ(c.m_header[8], body) << "total width = BodySize";
    EXPECT_EQ(c.m_header[9], std::lround(b * 6750)) << "left side bearing";
    EXPECT_EQ(c.m_header[12], 0);
    EXPECT_EQ(c.m_header[13], std::lround(b * 1500));
    EXPECT_EQ(c.m_header[14], std::lround(b * 3000));
    EXPECT_EQ(c.m_header[15], std::lround(b * 4500));
    EXPECT_EQ(c.m_header[10], std::lround(b * 1500)) << "width";
    // The right side bearing is what remains of the body: 15000 - 6750 - 1500 = 6750, or 7500 -
    // 3375 - 750 = 3375.
    EXPECT_EQ(c.m_header[11], body - std::lround(b * 6750) - std::lround(b * 1500));
    const Points p = Take(c);
    for (int i = 0; i < 122; ++i) {
      EXPECT_EQ(p.kinds[i], table[i].kind) << i;
      EXPECT_FLOAT_EQ(p.x[i], static_cast<float>(b * 0.15 * table[i].x)) << i;
      // A table value of 10000 becomes 1500 at full size. Only y is also raised by 3000, which
      // gives the range 3000 to 4500 found in header words 14 and 15.
      EXPECT_FLOAT_EQ(p.y[i], static_cast<float>(b * 0.15 * table[i].y + b * 3000)) << i;
    }
    int first = 0;
    for (int j = 0; j < 10; ++j) {
      int count = 0;
      for (const TablePoint& t : table) count += t.contour == j;
      EXPECT_EQ(p.contours[6 * j + 5], count) << "contour " << j;
      // Words 0 and 1 form one number, high part times 2048 plus low part, that tells where the
      // contour starts. Contour 0 gives 2 * 1 + 1 = 3; contour 1 follows 17 points and gives 2 *
      // 18 + 1 = 37.
      EXPECT_EQ(p.contours[6 * j] * 2048 + p.contours[6 * j + 1], 2 * (first + 1) + 1);
      first += count;
    }
    EXPECT_EQ(p.contours[6 * 4 + 3], 1) << "the inner circle lies inside the outer one";
  }
}

TEST(LodrixFont, QkAndQiFontsReadBackTheSameGlyphs) {
  TempDir dir;
  Font qk(dir / "f.qk", 0), qi(dir / "f.qi", 1, 2);
  qk.Open();
  qi.Open();
  ASSERT_EQ(qk.param.m_nStatus, 0);
  ASSERT_EQ(qi.param.m_nStatus, 0);
  EXPECT_EQ(std::string(qi.header.m_szKind, 2), "QI");
  EXPECT_EQ(qi.header.Word(QKFontHeader::kBodySize), 15000);
  // The defaults depend on the container: a new QI typeface starts with cap height 10000, a new QK
  // font with 11250.
  EXPECT_EQ(qi.header.Word(QKFontHeader::kCapHeight), 10000);
  // Words 0 and 71 are the first and last of the 72 header words: the length and the end mark.
  EXPECT_EQ(qi.header.Word(0), 72);
  EXPECT_EQ(qi.header.Word(71), 1024);
  const std::vector<Glyph> glyphs = {BoxGlyph(), BoxGlyph(120, -300), NumberedGlyph(5), NumberedGlyph(33)};
  // The numbers are deliberately not in rising order, so the index check further down also proves
  // that both containers sort by number.
  const int numbers[] = {65, 66, 300, 12};
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    QKCharData c;
    Fill(c, glyphs[i]);
    Lodrix_SaveCharKXY(&qk.param, numbers[i], &c);
    Lodrix_SaveCharKXY(&qi.param, numbers[i], &c);
    // After a save the command field must read "read " again, because the reads below rely on it.
    // It is compared over five characters, blank included.
    EXPECT_EQ(std::string(qi.param.m_szCommand, 5), "read ");
  }
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    SCOPED_TRACE(numbers[i]);
    QKCharData a, b;
    Lodrix_GetCharKXY(&qk.param, numbers[i], &a);
    Lodrix_GetCharKXY(&qi.param, numbers[i], &b);
    ASSERT_EQ(a.PointCount(), glyphs[i].Points());
    ExpectEqualGlyphs(a, b);
    EXPECT_EQ(a.m_header[12], 0);
    // With xmin at 0 the left edge is the left side bearing with its sign reversed.
    EXPECT_EQ(a.m_lLeftEdge, -a.m_header[9]);
  }
  // Both indexes list the same numbers.
  Lodrix_CloseFont(&qk.param);
  Lodrix_CloseFont(&qi.param);
  for (Font* f : {&qk, &qi}) {
    // The same records are used again after a close. The close has freed the buffer, so it must be
    // allocated anew, and the mode left by the first session is blanked before the font is opened.
    f->param.m_nCommandCode = 1;
    f->param.m_cMode = ' ';
    f->param.AllocIOBuffer();
    f->Open();
    ASSERT_EQ(f->param.m_nStatus, 0);
    EXPECT_EQ(f->header.Word(QKFontHeader::kCharCount), 4);
    HGLOBAL index = nullptr;
    Lodrix_GetRecIndex(&f->param, &f->header, &index);
    HandleClass v(index, 1);
    const auto* w = static_cast<std::int16_t*>(v.Lock());
    // Saved as 65, 66, 300, 12 but listed as 12, 65, 66, 300, one number every three words.
    EXPECT_EQ(w[0], 12);
    EXPECT_EQ(w[3], 65);
    EXPECT_EQ(w[6], 66);
    EXPECT_EQ(w[9], 300);
    // The view is unlocked before the block under it is freed.
    v.Unlock();
    FreeHandle(&index);
  }
  // A font header that counts fewer characters than the file holds gets no numbers.
  QKFontHeader fewer = qi.header;
  fewer.Word(QKFontHeader::kCharCount) = 2;
  HGLOBAL index = nullptr;
  Lodrix_GetRecIndex(&qi.param, &fewer, &index);
  // The size follows the header passed in, not the file: 2 entries of 3 words of 2 bytes make 12
  // bytes.
  ASSERT_EQ(GlobalSize(index), 12u);
  {
    HandleClass v(index, 1);
    const auto* w = static_cast<std::int16_t*>(v.Lock());
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(w[3], 0);
  }
  FreeHandle(&index);
  // A missing character: the record file gives the placeholder, the QI file an empty glyph.
  QKCharData a, b;
  Lodrix_GetCharKXY(&qk.param, 99, &a);
  Lodrix_GetCharKXY(&qi.param, 99, &b);
  EXPECT_EQ(a.PointCount(), 122);
  EXPECT_EQ(b.PointCount(), 0);
  EXPECT_EQ(b.m_nContours, 0);
  // "next" reads the neighbouring character.
  std::memcpy(qi.param.m_szCommand, "next ", 5);
  Lodrix_GetCharKXY(&qi.param, 66, &b);
  EXPECT_EQ(b.m_header[3], 300);
  // Without this the QI reads below would return a neighbour instead of the character asked for.
  std::memcpy(qi.param.m_szCommand, "read ", 5);
  // Delete in both.
  Lodrix_DeleteChar(&qk.param, 66, 0);
  Lodrix_DeleteChar(&qi.param, 66, 0);
  Lodrix_GetCharKXY(&qk.param, 66, &a);
  Lodrix_GetCharKXY(&qi.param, 66, &b);
  // A deleted character reads like one that was never there: placeholder from the QK font, empty
  // glyph from the QI file.
  EXPECT_EQ(a.PointCount(), 122);
  EXPECT_EQ(b.PointCount(), 0);
}

TEST(LodrixFont, SaveNewAndUnchangedSaves) {
  TempDir dir;
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    const std::string path = dir / (kind ? "n.qi" : "n.qk");
    Font f(path, kind, kind ? 2 : 1);
    f.Open();
    ASSERT_EQ(f.param.m_nStatus, 0);
    QKCharData c;
    Fill(c, BoxGlyph());
    // Both start at -1 so that a 0 afterwards can only have been set by the call.
    int ws = -1, fs = -1;
    // The leading 1 asks for a new character. The first save succeeds; the second finds number 10
    // taken and gets write status 19. With 0, as further down, an existing character may be
    // replaced.
    Lodrix_SaveCharKXY_New(1, &f.param, 10, &c, &ws, &fs);
    EXPECT_EQ(ws, 0);
    EXPECT_EQ(fs, 0);
    Lodrix_SaveCharKXY_New(1, &f.param, 10, &c, &ws, &fs);
    EXPECT_EQ(ws, 19);
    const auto before = ReadFile(path);
    Lodrix_SaveCharKXY_New(0, &f.param, 10, &c, &ws, &fs);
    EXPECT_EQ(ws, 0);
    EXPECT_EQ(fs, 0);
    if (kind == 1) {
      // The byte comparison is made for the QI typeface only; for the QK font the two statuses are
      // checked.
      EXPECT_EQ(ReadFile(path), before) << "an unchanged character is not written again";
    }
    Lodrix_SaveFont(&f.param);
    Lodrix_CloseFont(&f.param);
    EXPECT_TRUE(Exists(path));
  }
}

TEST(LodrixFont, WritesSavedOnceGiveTheFileOfASaveACharacter) {
  // Sixty characters (several records, one of them replaced twice) written into the
  // buffer and saved once, and each saved at once: the same file, byte for byte. A QI
  // typeface is saved at every write either way. (Syncs change no byte: left out.)
  TempDir dir;
  const save_journal::UnsyncedScope unsynced;
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    std::string files[2];
    for (int once : {0, 1}) {
      files[once] = dir / ((once ? "once" : "each") + std::string(kind ? ".qi" : ".qk"));
      Font f(files[once], kind, kind ? 2 : 1);
      f.Open();
      ASSERT_EQ(f.param.m_nStatus, 0);
      QKCharData c;
      Fill(c, BoxGlyph());
      // The three passes interleave: 7, 27, 47 and so on, then 3, 23, 43, then 12, 32, 52. Later
      // characters therefore land between earlier ones and not just at the end.
      for (int n : {7, 3, 12}) {
        for (int i = 0; i < 20; ++i) {
          const int number = n + 20 * i;
          // Word 9 takes the number, so all sixty characters differ and a mix-up between them
          // would show in the file.
          c.m_header[9] = static_cast<std::int16_t>(number);
          if (once) {
            EXPECT_EQ(Lodrix_WriteCharKXYStatus(&f.param, number, &c), 0) << number;
          } else {
            int ws = -1, fs = -1;
            Lodrix_SaveCharKXY_New(0, &f.param, number, &c, &ws, &fs);
            EXPECT_EQ(ws, 0);
            EXPECT_EQ(fs, 0);
          }
        }
      }
      // In the "once" run the characters were only written, not saved, so this single save stands
      // in for the sixty in the other run.
      if (once) EXPECT_EQ(Lodrix_SaveFontStatus(&f.param), 0);
      Lodrix_CloseFont(&f.param);
    }
    // The fonts of both runs are closed by now, since f ends with each pass of the loop; the
    // finished files are compared.
    EXPECT_EQ(ReadFile(files[1]), ReadFile(files[0]));
  }
}

TEST(LodrixFont, QiFontHeaderFromTheFile) {
  TempDir dir;
  File fx;
  fx.cap = 7200, fx.em = 0, fx.xh = 5100, fx.dist = 2900, fx.angle = 120;
  // The name is padded with blanks to 14 + 66 = 80 characters, which is why only its first 14 are
  // compared below.
  fx.name = "Korrin Grotesk" + std::string(66, ' ');
  fx.scal = {0, 0, 0x98, 0x3A, 0x98, 0x3A, 0, 0, 0xB4, 0, 0, 0, 0, 0, 0, 0};
  Record r;
  r.key = 5, r.tw = 500, r.xmax = 100, r.ymax = 100;
  r.contours = {{1, 0, 0, 3}};
  r.points = {{-1, 1}, {101, 101}, {1, 1}};
  fx.records = {r};
  WriteFile(dir / "h.qi", fx.Build());
  Font f(dir / "h.qi", 1, 4);
  f.Open();
  ASSERT_EQ(f.param.m_nStatus, 0);
  // qi_current_file points to the open typeface and must be null again once the font is closed.
  EXPECT_EQ(qi_current_file, f.param.m_pQIFile);
  EXPECT_EQ(f.header.Word(QKFontHeader::kCapHeight), 7200);
  EXPECT_EQ(f.header.Word(QKFontHeader::kBodySize), 15000) << "em size 0 reads as 15000";
  EXPECT_EQ(f.header.Word(QKFontHeader::kXHeight), 5100);
  EXPECT_EQ(f.header.Word(QKFontHeader::kDistance), 2900);
  EXPECT_EQ(f.header.Word(QKFontHeader::kAngle), 120);
  EXPECT_EQ(f.header.Word(QKFontHeader::kStem), 180);
  EXPECT_EQ(f.header.Word(QKFontHeader::kCharCount), 1);
  EXPECT_EQ(std::string(f.header.m_szFontName).substr(0, 14), "Korrin Grotesk");
  QKCharData c;
  Lodrix_GetCharKXY(&f.param, 5, &c);
  EXPECT_EQ(c.PointCount(), 3);
  Lodrix_CloseFont(&f.param);
  EXPECT_EQ(qi_current_file, nullptr);
  EXPECT_TRUE(Exists(dir / "h.qi"));
  // A damaged QI file reports the refusal in the status field.
  WriteFile(dir / "bad.qi", {'Q', 'I', 1, 1});
  Font bad(dir / "bad.qi", 1, 4);
  bad.Open();
  // A failed open leaves no file object behind: the status is 24 and m_pQIFile stays null.
  EXPECT_EQ(bad.param.m_nStatus, 24);
  EXPECT_EQ(bad.param.m_pQIFile, nullptr);
}

TEST(LodrixFont, StoredXminIsMovedToZeroOnRead) {
  TempDir dir;
  File fx;
  Record r;
  r.key = 9, r.tw = 700, r.lsb = 50, r.xmin = 120, r.xmax = 520, r.ymax = 300;
  r.contours = {{1, 0, 0, 3}};
  r.points = {{-1, 1}, {401, 301}, {1, 1}};
  fx.records = {r};
  WriteFile(dir / "x.qi", fx.Build());
  Font f(dir / "x.qi", 1, 4);
  f.Open();
  ASSERT_EQ(f.param.m_nStatus, 0);
  QKCharData c;
  Lodrix_GetCharKXY(&f.param, 9, &c);
  ASSERT_EQ(c.PointCount(), 3);
  // The stored range 120 to 520 is moved to 0 to 400, keeping its width. The left edge comes from
  // the bearing of 50, not from the old xmin.
  EXPECT_EQ(c.m_header[12], 0);
  EXPECT_EQ(c.m_header[13], 400);
  EXPECT_EQ(c.m_lLeftEdge, -50);
  EXPECT_EQ(c.m_lRightEdge, c.m_header[11] + 400);
}

// A glyph of more points than a character save takes (30000) is refused with status 17
// by both kinds of font, and the file stays byte for byte as it was: no character is
// written, cut short or dropped, nothing is flushed or saved.
TEST(LodrixFont, GlyphTooLargeToSaveIsRefusedAndTheFileKept) {
  TempDir dir;
  // 3001 squares of ten points: 30010 points (a glyph whose header counts them).
  Glyph big;
  for (int s = 0; s < 3001; ++s) {
    // Places the contours in rows of 60, spaced 240 units apart, so shapes 100 units wide do not
    // touch.
    const float x0 = static_cast<float>(100 + (s % 60) * 240), y0 = static_cast<float>(100 + (s / 60) * 240);
    big.Add(12, x0, y0);
    // Steps 1 to 4 run along the lower edge to x0 + 100 and steps 5 to 8 up the right side to y0 +
    // 100. With the start and the closing point that makes ten points.
    for (int k = 1; k < 9; ++k) big.Add(13, x0 + (k < 5 ? 25.0f * k : 100), y0 + (k < 5 ? 0 : 25.0f * (k - 4)));
    big.Add(13, x0, y0);
  }
  ASSERT_GT(big.Points(), 30000);
  // Leaves room for 3100 contour headers of six words, more than the 3001 needed.
  big.area.assign(6 * 3100 + 2, 0);
  big.Finish(15000, 100);
  const Glyph small = BoxGlyph();
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind ? "QI typeface" : "QK font");
    const std::string path = dir / (kind ? "big.qi" : "big.qk");
    {
      // This scope creates the file with one ordinary character and closes it, so that the bytes
      // read next are those of a finished font.
      Font f(path, kind, kind ? 2 : 1);
      f.Open();
      ASSERT_EQ(f.param.m_nStatus, 0);
      QKCharData c;
      Fill(c, small);
      int ws = -1, fs = -1;
      Lodrix_SaveCharKXY_New(0, &f.param, 7, &c, &ws, &fs);
      ASSERT_EQ(ws, 0);
      ASSERT_EQ(fs, 0);
    }
    const auto before = ReadFile(path);
    {
      Font f(path, kind, 1);
      f.Open();
      ASSERT_EQ(f.param.m_nStatus, 0);
      QKCharData c;
      Fill(c, big);
      // Makes sure the oversized glyph arrived whole in c; otherwise the refusal below would prove
      // nothing.
      ASSERT_EQ(c.PointCount(), big.Points());
      int ws = -1, fs = -1;
      Lodrix_SaveCharKXY_New(0, &f.param, 8, &c, &ws, &fs);
      EXPECT_EQ(ws, 17);
      // The two statuses are separate: the write is refused with 17, while the file status remains
      // 0.
      EXPECT_EQ(fs, 0);
      Lodrix_SaveCharKXY(&f.param, 9, &c);  // reports nothing, changes nothing
      // EXPECT_TRUE on the comparison keeps a failure from printing two whole files of bytes.
      EXPECT_TRUE(ReadFile(path) == before) << "the refused saves left the file as it was";
    }
  }
}

// The font-file functions on a QI typeface whose directory names a record past the
// data: the save reports the reader's status 18, and neither it, a delete, a save of
// the font nor closing it changes a byte of the file.
TEST(LodrixFont, DamagedQiDirectoryIsNeverWrittenOver) {
  TempDir dir;
  const std::string path = dir / "damaged.qi";
  {
    // Builds a sound typeface with four characters; the end of the scope closes it before its
    // bytes are altered.
    Font f(path, 1, 2);
    f.Open();
    ASSERT_EQ(f.param.m_nStatus, 0);
    for (int k = 1; k <= 4; ++k) {
      QKCharData c;
      Fill(c, BoxGlyph(100.0f * k));
      Lodrix_SaveCharKXY(&f.param, k, &c);
    }
  }
  std::uint32_t dir_at = 0, data_length = 0;
  {
    QI_FILE* q = nullptr;
    int st = -1;
    // Opened read-only, just to learn where the directory starts and how long the data is. It is
    // closed again before the file is rewritten.
    qifile_command(qi::kOpenReadOnly, q, path.c_str(), 0, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(q->char_count, 4u);
    dir_at = q->chunk[qi::kQKDR].offset;
    data_length = q->chunk[qi::kQKDT].length;
    qifile_command(qi::kClose, q, "", 0, st);
  }
  std::vector<std::uint8_t> bytes = ReadFile(path);
  const std::uint32_t bad = data_length + 64;
  // Stores the value low byte first over four bytes of the directory; a value of 0x0140 would go
  // in as 40 01 00 00.
  for (int i = 0; i < 4; ++i) bytes[dir_at + 12 + 4 + i] = static_cast<std::uint8_t>(bad >> (8 * i));
  WriteFile(path, bytes);
  {
    Font f(path, 1, 1);
    f.Open();
    // Opening still succeeds: the bad entry comes to light only when a save has to work with the
    // records.
    ASSERT_EQ(f.param.m_nStatus, 0);
    QKCharData c;
    Fill(c, BoxGlyph(777));
    int ws = -1, fs = -1;
    Lodrix_SaveCharKXY_New(0, &f.param, 3, &c, &ws, &fs);
    EXPECT_EQ(ws, 18);
    EXPECT_EQ(fs, 0);
    // These calls hand back no status here, so the unchanged file is the only evidence that they
    // wrote nothing.
    Lodrix_SaveCharKXY(&f.param, 9, &c);
    Lodrix_DeleteChar(&f.param, 1, 0);
    Lodrix_SaveFont(&f.param);
    EXPECT_TRUE(ReadFile(path) == bytes);
  }
  // Compared a second time because the Font destructor has closed the typeface in between.
  EXPECT_TRUE(ReadFile(path) == bytes) << "closing saved nothing either";
}
