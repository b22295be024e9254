// The QK/BE font converter: whole fonts between QK and BE at new body sizes, its statuses
// and messages, damaged records, and the BE record switch with its two codings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "char_geometry.h"
#include "conversion_test.h"
#include "format_converter.h"
#include "qkbe_font_converter.h"
#include "qkbe_test.h"
#include "record_file.h"

namespace {
using qkbe_test::Char;
using qkbe_test::Font;
using qkbe_test::Log;
using qkbe_test::QKGlyph;

// Each kinds vector has one entry for each point of its contour, 16 for the outer circle and 12
// for the inner one, so a change to a point count has to be made in both places. The inner circle
// takes half the radius, 2500 for the default r.
QKGlyph letter_o(int number, float r = 5000) {
  return qkbe_test::glyph_of({qkbe_test::circle(6000, 6000, r, 16),
                              qkbe_test::circle(6000, 6000, r / 2, 12, true)},
                             number, {std::vector<short>(16, 14), std::vector<short>(12, 14)}, 400,
                             600);
}

// The corners go up the left side, along the top and down the right side, which is clockwise with
// y pointing up. All four are kind 13, so the outline has no curve run.
QKGlyph box(int number, float w = 3000, float h = 9000) {
  return qkbe_test::glyph_of({{0, 0, 0, h, w, h, w, 0}}, number, {{13, 13, 13, 13}}, 500, 700);
}

// A quarter circle of m points between two corners, closed through the centre.
QKGlyph quarter(int number, int m) {
  // Needs m of at least 2, as the angle step divides by m - 1. The result has m + 1 points: the
  // arc and the centre.
  std::vector<float> p;
  std::vector<short> k;
  for (int i = 0; i < m; ++i) {
    const double a = M_PI / 2 * i / (m - 1);
    p.push_back(static_cast<float>(std::round(10000 * std::cos(a))));
    p.push_back(static_cast<float>(std::round(10000 * std::sin(a))));
    // The first arc point gets no kind here, so entry i of k belongs to point i + 1. With m = 104
    // the arc gives 102 curve points and one corner.
    if (i > 0) k.push_back(i == m - 1 ? 13 : 14);
  }
  p.push_back(0);
  p.push_back(0);
  // Two kinds follow for a single added point: one for the centre and one for the return to the
  // first arc point. That brings k to m + 1 entries, as many as there are points.
  k.push_back(13);
  k.push_back(13);
  return qkbe_test::glyph_of({p}, number, {k});
}

int convert(const std::string& from, const std::string& to, const char* a, const char* b,
            int body) {
  // The log is shared by all conversions, so it is emptied first; a later logged() then sees the
  // lines of the latest conversion alone. The status starts at -1, so a converter that never sets
  // it cannot pass for a success.
  Log::lines().clear();
  int status = -1;
  convert_qkbe_font(from.c_str(), to.c_str(), a, b, body, 1, status, &Log::proc);
  return status;
}

// Compares the whole line, including the "0:" in front of the message text, so a message with
// anything added before or after does not count.
bool logged(const std::string& text) {
  for (const auto& l : Log::lines())
    if (l == "0:" + text) return true;
  return false;
}

TEST(QkbeFont, QkToQkKeepsCharactersAndHeader) {
  ScopedTempDir tmp;
  const std::string src = tmp / "src.qk", out = tmp / "copy.qk";
  ASSERT_EQ(qkbe_test::write_qk_font(src, 15000, {box(65), letter_o(79)}), 0);
  {  // a Distance of 0 in the source
    qk_file_test::QKFile f(43);
    ASSERT_EQ(f.open(src), 0);
    // Changes the header word directly in the file's buffer; the flush carries it to the file
    // before the converter opens it.
    f.buffer()[62] = 0;
    ASSERT_EQ(f.flush(), 0);
  }
  // A body size of 0 keeps that of the source, which the comparison of header word 60 below
  // confirms.
  ASSERT_EQ(convert(src, out, "qk", "qk", 0), 0);
  const Font a = qkbe_test::read_font(src, true), b = qkbe_test::read_font(out, true);
  ASSERT_EQ(b.status, 0);
  ASSERT_EQ(b.chars.size(), 2u);
  for (size_t c = 0; c < 2; ++c) {
    // Nothing is scaled in this copy, so kinds, coordinates and the header's widths and bounds are
    // compared for exact equality, floats included.
    EXPECT_EQ(a.chars[c].number, b.chars[c].number);
    EXPECT_EQ(a.chars[c].k, b.chars[c].k);
    EXPECT_EQ(a.chars[c].x, b.chars[c].x);
    EXPECT_EQ(a.chars[c].y, b.chars[c].y);
    for (int i = 8; i <= 15; ++i) EXPECT_EQ(a.chars[c].h[i], b.chars[c].h[i]) << i;
  }
  for (int w : {59, 60, 61, 63, 64, 65, 67}) EXPECT_EQ(a.header[w], b.header[w]) << w;
  // The zero Distance is replaced by a quarter of the body size: (15000 + 3) / 4 is 3750 in whole
  // numbers.
  EXPECT_EQ(b.header[62], (15000 + 3) / 4);
  // The file name sits in the header from word 3 on and is filled up with blanks: "copy.qk" has 7
  // characters, so one blank completes the 8 compared here.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b.header[3]), 8), "copy.qk ");

  // to body 1000: header and points scaled by 1000 / 15000, rounded
  const std::string small = tmp / "small.qk";
  ASSERT_EQ(convert(src, small, "qk", "qk", 1000), 0);
  const Font s = qkbe_test::read_font(small, true);
  EXPECT_EQ(s.header[60], 1000);
  EXPECT_EQ(s.header[59], std::lround(10500 / 15.0));
  EXPECT_EQ(s.header[64], 100);
  ASSERT_EQ(s.chars.size(), 2u);
  const Char& o = s.chars[1];
  for (int i = 0; i < o.n(); ++i) {
    // Coordinates must be whole numbers after scaling. Rounding moves a value by 0.5 at most, and
    // the extra 1e-3 below allows for float arithmetic.
    EXPECT_EQ(o.x[i], std::round(o.x[i]));
    EXPECT_NEAR(o.y[i], a.chars[1].y[i] / 15.0, 0.5 + 1e-3);
  }
  EXPECT_NEAR(o.h[8], a.chars[1].h[8] / 15.0, 0.5 + 1e-3);
}

TEST(QkbeFont, QkToBeAndBackKeepsWidthsAndBounds) {
  ScopedTempDir tmp;
  const std::string src = tmp / "src.qk", be = tmp / "font.be", back = tmp / "back.qk";
  // body 1000: worked at 15000 and brought back
  QKGlyph o = letter_o(79, 333), b = box(65, 200, 600);
  // Brings both glyphs from 15000 to body 1000 by hand: the box of 200 by 600 becomes 13 by 40.
  // The header is made again afterwards, because the extents in the old one belong to the unscaled
  // points.
  for (auto* g : {&o, &b}) {
    for (auto& v : g->x) v = std::round(v / 15);
    for (auto& v : g->y) v = std::round(v / 15);
    qk_file_test::make_header(*g, static_cast<int>(g->h[3]), 27, 41);
  }
  ASSERT_EQ(qkbe_test::write_qk_font(src, 1000, {b, o}), 0);
  ASSERT_EQ(convert(src, be, "qk", "be", 1000), 0);
  const Font f = qkbe_test::read_font(be, false);
  ASSERT_EQ(f.status, 0);
  ASSERT_EQ(f.chars.size(), 2u);
  EXPECT_EQ(f.header[60], 1000);
  for (const Char& c : f.chars) {
    // Checked without a tolerance: the two bearings and the outline's width must add up to the
    // character width exactly. Rounding each value by itself could break this, as 0.4 + 0.4 + 0.4
    // is 1.2 and rounds to 1 while its parts round to 0.
    EXPECT_EQ(c.h[9] + c.h[10] + c.h[11], c.h[8]) << c.number;
    EXPECT_EQ(c.k.front(), 12);
    for (short k : c.k) EXPECT_TRUE(k >= 12 && k <= 15);
  }
  const Char& obe = f.chars[1];
  int controls = 0;
  // Each cubic has two control points of kind 14, so 16 of them mean 8 cubics, or four for each of
  // the two circles.
  for (short k : obe.k) controls += k == 14;
  EXPECT_GE(controls, 16) << "both circles as cubics";

  ASSERT_EQ(convert(be, back, "be", "qk", 1000), 0);
  const Font q = qkbe_test::read_font(back, true);
  ASSERT_EQ(q.chars.size(), 2u);
  const Font orig = qkbe_test::read_font(src, true);
  // The conversion moves the outline to xmin 0, so the expected xmax is the source's xmax less its
  // xmin: 378 and 422 would give 44. The y bounds are not moved. Two units are allowed for the
  // rounding and curve fitting of both directions.
  for (size_t c = 0; c < 2; ++c)
    for (int i : {13, 14, 15})  // xmax, ymin, ymax (xmin is 0 after the conversion)
      EXPECT_NEAR(q.chars[c].h[i], orig.chars[c].h[i] - (i == 13 ? orig.chars[c].h[12] : 0), 2.0)
          << c << " " << i;

  // the fast approximation for a negative body size
  const std::string fast = tmp / "fast.qk";
  ASSERT_EQ(convert(be, fast, "be", "qk", -1000), 0);
  const Font qf = qkbe_test::read_font(fast, true);
  ASSERT_EQ(qf.chars.size(), 2u);
  // A different point count from the normal conversion shows that the negative body size really
  // took another path; the kinds checked next hold no curve point.
  EXPECT_NE(qf.chars[1].n(), q.chars[1].n());
  for (short k : qf.chars[1].k) EXPECT_TRUE(k == 12 || k == 13 || k == 15) << "every point a corner";
}

TEST(QkbeFont, SkippedCharactersKeepTheFont) {
  ScopedTempDir tmp;
  const std::string src = tmp / "src.qk", be = tmp / "out.be";
  QKGlyph one;
  one.k = {12};
  one.x = {100};
  one.y = {100};
  qk_file_test::make_header(one, 66);
  // The skipped character stands between good ones on purpose, so the test also shows that the
  // converter goes on after it. 104 arc points are one more than the curve conversion accepts; it
  // refuses them with status 17, reported here as a lack of memory.
  ASSERT_EQ(qkbe_test::write_qk_font(src, 15000, {box(65), one, quarter(67, 104), box(68)}), 0);
  ASSERT_EQ(convert(src, be, "qk", "be", 0), 0) << "a skipped character does not fail the font";
  EXPECT_TRUE(logged("*** error : not enough memory for character 67 ***"));
  const Font f = qkbe_test::read_font(be, false);
  // Four characters went in and three come out: the one with the long run is left out altogether,
  // while the one with a single point keeps its record with no points.
  ASSERT_EQ(f.chars.size(), 3u);
  EXPECT_EQ(f.chars[0].number, 65);
  EXPECT_EQ(f.chars[1].number, 66);
  EXPECT_EQ(f.chars[1].n(), 0) << "one point is written empty";
  EXPECT_EQ(f.chars[2].number, 68) << "the character after the long run converts";
}

TEST(QkbeFont, FontLevelStatuses) {
  ScopedTempDir tmp;
  const std::string src = tmp / "src.qk";
  ASSERT_EQ(qkbe_test::write_qk_font(src, 2000, {}), 0);
  // an empty source: the scaled header and no characters
  ASSERT_EQ(convert(src, tmp / "empty.be", "qk", "be", 1000), 0);
  const Font e = qkbe_test::read_font(tmp / "empty.be", false);
  EXPECT_EQ(e.status, 0);
  EXPECT_TRUE(e.chars.empty());
  EXPECT_EQ(e.header[60], 1000);
  EXPECT_EQ(e.header[62], 250);

  EXPECT_EQ(convert(tmp / "missing.qk", tmp / "x.be", "qk", "be", 0), 1002);
  EXPECT_TRUE(logged("*** error while opening input font ***"));
  // A source that cannot be opened must not leave an output file behind.
  EXPECT_FALSE(std::filesystem::exists(tmp / "x.be"));
  EXPECT_EQ(convert(src, tmp / "no/such/dir/x.be", "qk", "be", 0), 1004);
  EXPECT_TRUE(logged("*** error : unable to create output font ***"));
  // a source that is no record file
  const std::string junk = tmp.Write("junk.qk", std::string(9000, 'j'));
  // This file exists and can be read, so it is the content that is refused, with the same status
  // as for a file that is not there.
  EXPECT_EQ(convert(junk, tmp / "y.be", "qk", "be", 0), 1002);
}

// Writes one raw record (header floats and the two areas as given) through rwb_.
void raw_record(const std::string& path, int number, std::vector<std::int16_t> area,
                std::vector<std::int16_t> points, bool be) {
  qk_file_test::QKFile f(44);
  ASSERT_EQ(f.create(path), 0);
  (void)be;
  float h[17] = {};
  h[2] = 3, h[3] = static_cast<float>(number), h[5] = 12, h[7] = 4, h[8] = 1000, h[10] = 1000;
  h[16] = 1;
  // The record length is 17 header values plus the lengths that the two areas state in their first
  // two words. Lengths of 8 and 10 give 17 + 8 + 10 = 35. The stated lengths count, not the vector
  // sizes, which lets a caller write an area cut short.
  const int total = 17 + char_geometry::get_pair(area.data()) + char_geometry::get_pair(points.data());
  h[0] = 0, h[1] = static_cast<float>(total);
  int unit = 44, num = number, length = record_file::kStandardBufferWords, st = -1;
  int ac = static_cast<int>(area.size()), pc = static_cast<int>(points.size());
  char mode = 's';
  // The 5 at the end is the length of the text "WRITE" and has to change with it.
  rwb_("WRITE", unit, num, &mode, f.buffer(), length, h, area.data(), ac, points.data(), pc, st, 5);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(f.flush(), 0);
}

TEST(QkbeFont, DamagedRecords) {
  ScopedTempDir tmp;
  // a BE record whose points do not begin with a start point: the character is invalid
  const std::string be = tmp / "bad.be";
  // The signs of a coordinate pair carry the point's kind. The first pair is 5, 5 here, where the
  // next record has -5, 5 for its start point.
  raw_record(be, 65, {0, 8, 0, 3, 0, 0, 0, 4}, {0, 10, 5, 5, -5, -100, 100, -100, 5, 5}, true);
  EXPECT_EQ(convert(be, tmp / "bad.qk", "be", "qk", 0), 0);
  EXPECT_TRUE(logged("*** error : invalid character 65 data ***"));
  // contour counts beyond the point area: a read error ends the font
  const std::string be2 = tmp / "bad2.be";
  // The last word of the contour area claims 40 points, while the 10 words of the point area hold
  // 2 words of length and 4 pairs.
  raw_record(be2, 66, {0, 8, 0, 3, 0, 0, 0, 40}, {0, 10, -5, 5, -5, -100, 100, -100, 5, 5}, true);
  EXPECT_EQ(convert(be2, tmp / "bad2.qk", "be", "qk", 0), 1005);
  // The message names the last character read before the failure; the first record already fails
  // here, so it is -1.
  EXPECT_TRUE(logged("*** error while reading next character after -1 ***"));
  // a QK record whose point area is cut short
  const std::string qk = tmp / "bad.qk";
  // The point area states a length of 4 words: 2 for the length itself and one coordinate pair,
  // against the 4 points that the contour area claims.
  raw_record(qk, 67, {0, 8, 0, 3, 1, 0, 0, 4}, {0, 4, -5, 5, 5}, false);
  EXPECT_EQ(convert(qk, tmp / "bad3.be", "qk", "be", 0), 1005);
}

TEST(BeRecordSwitch, BothCodingsReadBackEqual) {
  // the intermediate form of a cubic quarter and a straight edge
  std::vector<short> k = {12, 13, 14, 15, 15, 15};
  // Point 1 is the shoulder of the curve from (0, 5000's foot at 0) to (5000, 5000), and point 2
  // is no position: its x holds the ratio 0.4142, its y is 0.
  std::vector<float> x = {0, 0, 0.4142f, 5000, 5000, 0}, y = {0, 5000, 0, 5000, 0, 0};
  ScopedTempDir tmp;
  for (const char* coding : {"be", "cn"}) {
    qk_file_test::QKFile f(45);
    ASSERT_EQ(f.create(tmp / (std::string(coding) + ".be")), 0);
    float h[17] = {};
    h[2] = 3, h[3] = 65, h[5] = 12, h[7] = 6, h[8] = 5400, h[9] = 200, h[10] = 5000, h[11] = 200;
    h[13] = 5000, h[15] = 5000, h[16] = 1;
    std::vector<std::int16_t> area(100, 0);
    int unit = 45, number = 65, length = record_file::kStandardBufferWords, ac = 100, cap = 6, st = -1;
    char mode = 's';
    // The switch gets copies, so k, x and y stay as the expected values for the checks after
    // reading.
    std::vector<short> wk = k;
    std::vector<float> wx = x, wy = y;
    // The closing 5, 1 and 2 are the lengths of "write", the mode and the coding; the read below
    // passes 4 for "READ".
    be_char_record_switch_("write", unit, number, &mode, coding, 15000, f.buffer(), length, h,
                           area.data(), ac, wk.data(), wx.data(), wy.data(), cap, st, 5, 1, 2);
    ASSERT_EQ(st, 0) << coding;
    float r[17] = {};
    std::vector<short> rk(50);
    std::vector<float> rx(50), ry(50);
    int rcap = 50;
    be_char_record_switch_("READ", unit, number, &mode, coding, 15000, f.buffer(), length, r,
                           area.data(), ac, rk.data(), rx.data(), ry.data(), rcap, st, 4, 1, 2);
    ASSERT_EQ(st, 0) << coding;
    ASSERT_EQ(r[7], 6);
    rk.resize(6);
    if (std::string(coding) == "cn") {
      EXPECT_EQ(rk, k) << "kinds from the signs";
      EXPECT_NEAR(rx[2], 0.4142f, 1.0 / 15000) << "the ratio as X / Y";
      EXPECT_EQ(ry[2], 0);
      // Index 2 is left out, as it holds the ratio and not a position.
      for (int i : {0, 1, 3, 4, 5}) {
        EXPECT_NEAR(rx[i], x[i], 0.5) << i;
        EXPECT_NEAR(ry[i], y[i], 0.5) << i;
      }
    } else {
      // Shoulder and ratio come back as two control points of kind 14, and the two straight points
      // after the curve come back as corners instead of kind 15.
      EXPECT_EQ(rk, (std::vector<short>{12, 14, 14, 15, 13, 13})) << "control points";
      // The control points lie on the lines from the curve's ends to its shoulder, at 4/3 of the
      // ratio: c is 0.5523, which puts them at about (0, 2761) and (2239, 5000).
      const double c = 4.0 / 3.0 * 0.4142;
      EXPECT_NEAR(rx[1], 0, 0.5);
      EXPECT_NEAR(ry[1], c * 5000, 0.5);
      EXPECT_NEAR(rx[2], 5000 - c * 5000, 0.5);
      EXPECT_NEAR(ry[2], 5000, 0.5);
      EXPECT_NEAR(rx[3], 5000, 0.5);
      EXPECT_NEAR(ry[4], 0, 0.5);
    }
    // One contour takes 2 words for the length and 6 for its own header, 8 in all; the last of
    // them is the point count.
    EXPECT_EQ(char_geometry::get_pair(area.data()), 8);
    EXPECT_EQ(area[7], 6);
  }
}

TEST(OwnFormatConversions, MembersCallTheConverter) {
  UseDataFolder();
  ScopedTempDir tmp;
  const std::string src = tmp / "src.qk";
  ASSERT_EQ(qkbe_test::write_qk_font(src, 15000, {box(65), letter_o(79)}), 0);
  CZVXFormatConverter c;
  EXPECT_EQ(c.ConvertQKtoQK(src.c_str(), 15000, (tmp / "a.qk").c_str()), 0);
  EXPECT_EQ(qkbe_test::read_font(tmp / "a.qk", true).chars.size(), 2u);
  EXPECT_EQ(c.ConvertQKtoBE(src.c_str(), 1000, (tmp / "a.be").c_str()), 0);
  // The output of each call is the input of a later one, so a failure here also shows up in the
  // checks below.
  EXPECT_EQ(c.ConvertBEtoBE((tmp / "a.be").c_str(), 2000, (tmp / "b.be").c_str()), 0);
  const Font b = qkbe_test::read_font(tmp / "b.be", false);
  ASSERT_EQ(b.chars.size(), 2u);
  EXPECT_EQ(b.header[60], 2000);
  EXPECT_EQ(c.ConvertBEtoQK((tmp / "b.be").c_str(), 0, (tmp / "b.qk").c_str()), 0);
  // The last step was given body size 0 and so keeps the 2000 of its source.
  EXPECT_EQ(qkbe_test::read_font(tmp / "b.qk", true).header[60], 2000);
  EXPECT_EQ(c.ConvertQKtoBE((tmp / "none.qk").c_str(), 0, (tmp / "n.be").c_str()), 1002);
}

}  // namespace
