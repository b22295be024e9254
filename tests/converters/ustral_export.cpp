// The EPS export: file frame, palette, outline paths and the driver over QK fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fault_child.h"
#include "ui_services.h"
#include "ustral_support.h"

using namespace ustral_test;
namespace fs = std::filesystem;

namespace {

// The body of an EPS file (between the prolog's last line and the trailer).
std::string body_of(const std::string& eps) {
  // The last prolog line and the trailer frame the body. If either mark is missing the result is
  // an empty string, so a broken frame shows up as a failed body comparison and not as an
  // exception.
  const std::string start = "0 w\r\n";
  const auto a = eps.find(start);
  const auto b = eps.find("%%Trailer");
  if (a == std::string::npos || b == std::string::npos) return "";
  return eps.substr(a + start.size(), b - a - start.size());
}

// Gives the line without its CRLF. A file lacking the comment makes substr throw
// std::out_of_range, because the search position is then npos.
std::string bbox_line(const std::string& eps) {
  const auto a = eps.find("%%BoundingBox:");
  return eps.substr(a, eps.find("\r\n", a) - a);
}

// Golden files: set KORRIN_UPDATE_GOLDEN=1 to write them anew.
void expect_golden(const std::string& eps_path, const std::string& name) {
  const std::string golden = std::string(KORRIN_TEST_DATA) + "/ustral/" + name;
  // Only the produced file goes through masked here. The golden file already holds masked text,
  // since the update branch writes this same string, so raw exports must not be copied into the
  // data directory.
  const std::string got = masked(read_file(eps_path));
  // Only the presence of the variable counts, so a value of 0 also rewrites the files. The
  // comparison below then reads back what was just written and passes for whatever the export
  // produced, so new golden files need checking by eye.
  if (std::getenv("KORRIN_UPDATE_GOLDEN")) {
    fs::create_directories(fs::path(golden).parent_path());
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before it is read again below. Binary mode keeps the CRLF line ends as they are.
    std::ofstream(golden, std::ios::binary) << got;
  }
  EXPECT_EQ(got, read_file(golden)) << name;
}

TEST(EpsFrame, EmptyBodyGivesCompleteFileAndBoxIsRoundedOutward) {
  ScopedTempDir dir;
  const std::string path = dir / "a.eps";
  // The expected lower edges are the floor (-0.2 gives -1), the upper edges the floor plus one. So
  // 10.6 gives 11 and -1.5 gives -1, but the whole number 3.0 gives 4; a plain ceiling would fail
  // the second case.
  struct Case {
    double llx, lly, urx, ury;
    const char* box;
  } cases[] = {{0.4, 0.4, 10.6, 20.2, "%%BoundingBox:  0  0  11  21"},
               {-5.5, -0.2, -1.5, 3.0, "%%BoundingBox:  -6  -1  -1  4"}};
  for (const Case& c : cases) {
    int fd = -1;
    // Both cases use the same path, so the second pass meets the first one's file. The argument 1
    // permits replacing it; with 0 the open would return 20.
    ASSERT_EQ(OpenEPSFile(fd, 1, path.c_str()), 0);
    EXPECT_GE(fd, 0);
    ASSERT_EQ(WriteEPSFile(path.c_str(), c.llx, c.lly, c.urx, c.ury, 0, 0, 1), 0);
    ASSERT_EQ(CloseEPSFile(), 0);
    const std::string eps = read_file(path);
    EXPECT_EQ(bbox_line(eps), c.box);
    EXPECT_EQ(eps.rfind("%!PS-Adobe-2.0 EPSF-3.0\r\n", 0), 0u);
    EXPECT_NE(eps.find("%%Title: " + path + "\r\n"), std::string::npos);
    // The last prolog line stands directly before the trailer here, which proves that nothing at
    // all was written as a body.
    const std::string tail = "0 w\r\n%%Trailer\r\nend\r\nshowpage\r\n%%EOF\r\n\r\n";
    // Without this stop a shorter file would wrap the unsigned difference below and make substr
    // throw.
    ASSERT_GE(eps.size(), tail.size());
    EXPECT_EQ(eps.substr(eps.size() - tail.size()), tail);
  }
}

TEST(EpsFrame, ExistingFileIsRefusedAndKept) {
  ScopedTempDir dir;
  const std::string path = dir.Write("old.eps", "old");
  int fd = -1;
  EXPECT_EQ(OpenEPSFile(fd, 0, path.c_str()), 20);
  EXPECT_EQ(read_file(path), "old");
  // A file that is opened but never written completely leaves the old one alone.
  ASSERT_EQ(OpenEPSFile(fd, 1, path.c_str()), 0);
  // Some body text is pending when the file is closed without WriteEPSFile, so the close has
  // something to discard.
  AppendEPSLine("1 g");
  EXPECT_EQ(CloseEPSFile(), 0);
  EXPECT_EQ(read_file(path), "old");
  // One directory entry means that the abandoned export left no second file beside old.eps.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  // A directory that does not exist gives status 1, distinct from the 20 of a refused replacement.
  EXPECT_EQ(OpenEPSFile(fd, 1, (dir / "missing/x.eps").c_str()), 1);
}

TEST(EpsFrame, AppendLeavesCallerTextAndCapacityIsKept) {
  ScopedTempDir dir;
  const std::string path = dir / "b.eps";
  int fd = -1;
  ASSERT_EQ(OpenEPSFile(fd, 1, path.c_str()), 0);
  // A writable array, not a literal: a line end added in place in the caller's buffer would show
  // in the next check.
  char text[] = "1 g";
  AppendEPSLine(text);
  EXPECT_STREQ(text, "1 g");
  EXPECT_EQ(EPSBodyText(), "1 g\r\n");
  const std::string block(1000, 'x');
  while (EPSBodyText().size() < 50000) AppendEPSBytes(block.data(), static_cast<int>(block.size()));
  // The body held 5 bytes from the first line, so the loop stops at 50005. The capacity reached
  // must survive close and reopen, while the text must not.
  const long grown = EPSBodyCapacity();
  EXPECT_GE(grown, 81920);
  CloseEPSFile();
  ASSERT_EQ(OpenEPSFile(fd, 1, path.c_str()), 0);
  EXPECT_EQ(EPSBodyCapacity(), grown);
  EXPECT_EQ(EPSBodyText(), "");
  CloseEPSFile();
}

TEST(Palette, PairsBecomeNumberedColours) {
  ScopedTempDir dir;
  // The lowest byte of an entry is red, the next green, the third blue: 0x000000FF is expected as
  // 255, 0, 0. Colour numbers count from 1, so this is colour 1.
  const std::string colors = color_table(dir, {0x000000FF, 0x00804020, 0x00808080});
  const std::string rasters = raster_table(dir, {{1, 255}, {2, 0}, {3, 128}});
  SetUstralTablePaths(rasters, colors);
  ASSERT_EQ(LoadColorTables(), 0);
  struct Case {
    int c, r;
    float red, green, blue;
  } cases[] = {
      {0, 5, 255, 255, 255},   // no colour: white, the table is not asked
      {1, 0, 255, 0, 0},       // colour 1 as it is
      {1, 1, 255, 0, 0},       // density 255: unchanged
      {2, 2, 255, 255, 255},   // density 0: white
      {9, 0, 0, 0, 0},         // above the table's count: black
      {3, 0, 128, 128, 128},
  };
  for (const Case& c : cases) {
    // Starting at -1, outside the range of a colour part, shows that the call really sets all
    // three values.
    float r = -1, g = -1, b = -1;
    EXPECT_EQ(GetContourColor(c.c, c.r, r, g, b), 0);
    EXPECT_EQ(r, c.red) << c.c << "," << c.r;
    EXPECT_EQ(g, c.green) << c.c << "," << c.r;
    EXPECT_EQ(b, c.blue) << c.c << "," << c.r;
  }
  // Equal resulting colours share one number; white stays number 0.
  std::int16_t a = 0, b = 0, w = 0, unknown = 0;
  FindPaletteNumber(1, 0, a);
  FindPaletteNumber(1, 1, b);
  FindPaletteNumber(2, 2, w);
  // Colour 7 lies above the table's three entries and so becomes black, which has the fixed number
  // 1.
  FindPaletteNumber(7, 7, unknown);
  EXPECT_EQ(a, b);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(unknown, 1);
  std::int16_t count = 0;
  GetPaletteCount(count);
  // Grey was asked for only through GetContourColor in the loop above, so that call enters colours
  // into the palette too. Colour 2 was only used at density 0, as white, and its own value is
  // therefore not counted.
  EXPECT_EQ(count, 4);  // white, black, red, grey
  std::uint16_t r16, g16, b16;
  GetPaletteColor16(a, r16, g16, b16);
  // The 8-bit parts are spread over the full 16-bit range: 255 becomes 65535, not 65280.
  EXPECT_EQ(r16, 65535);
  EXPECT_EQ(g16, 0);
  GetPaletteColor16(200, r16, g16, b16);  // beyond the count: black
  EXPECT_EQ(r16, 0);
  ResetPaletteForFile();
  GetPaletteCount(count);
  // White and black stay after a reset, so numbers 0 and 1 hold for each file.
  EXPECT_EQ(count, 2);
  FreeColorTables();
}

TEST(Palette, MissingTablesGiveBlack) {
  ScopedTempDir dir;
  SetUstralTablePaths(dir / "none.tab", dir / "none.tab");
  // A missing colour table is reported by the load alone. The lookup afterwards still returns 0
  // and gives black, so an export can go on without it.
  EXPECT_EQ(LoadColorTables(), 129);
  float r = -1, g = -1, b = -1;
  EXPECT_EQ(GetContourColor(3, 4, r, g, b), 0);
  EXPECT_EQ(r + g + b, 0);
  // A missing raster table is reported and tried again next time.
  const std::string colors = color_table(dir, {0x00FF0000});
  SetUstralTablePaths(dir / "none.tab", colors);
  // The load succeeds although the raster table is missing; the lack is only noticed when a colour
  // with a raster number is asked for.
  ASSERT_EQ(LoadColorTables(), 0);
  EXPECT_EQ(GetContourColor(1, 4, r, g, b), 112);
  EXPECT_EQ(b, 255);  // untinted
  EXPECT_EQ(GetContourColor(1, 5, r, g, b), 112);
  FreeColorTables();
  // A table shorter than its count announces is no table.
  dir.Write("short.tab", std::string("\x05\0\0\0\x01\0\0\0", 8));
  // The count says 5 but one entry follows. The load gives the same 129 as for a file that does
  // not exist.
  SetUstralTablePaths("", dir / "short.tab");
  EXPECT_EQ(LoadColorTables(), 129);
}

// The EPS bodies of small glyphs.
TEST(EpsBody, SquareWithHoleInBothPaintingModes) {
  ScopedTempDir dir;
  Glyph g;
  // The last argument of rect is the nesting level. Coordinates come out multiplied by 0.0283464,
  // as for hundredths of a millimetre to points: 10000 gives 283.464 and 2000 gives 56.693.
  g.rect(0, 0, 10000, 10000, 0).rect(2000, 2000, 8000, 8000, 1).header(65);
  // Transparent mode puts both contours into one path with a single fill, so the hole stays open.
  // The opaque mode below paints each contour by itself and covers the hole with white.
  convert(g, Params().transparent(), dir / "t.eps");
  const std::string t = body_of(read_file(dir / "t.eps"));
  EXPECT_EQ(t,
            "0.000 g\r\n0.000 0.000 m\r\n283.464 0.000 l\r\n283.464 283.464 l\r\n"
            "0.000 283.464 l\r\n0.000 0.000 l\r\n56.693 56.693 m\r\n56.693 226.771 l\r\n"
            "226.771 226.771 l\r\n226.771 56.693 l\r\n56.693 56.693 l\r\nfill\r\n");
  Glyph o = g;
  convert(o, Params(), dir / "o.eps");
  const std::string b = body_of(read_file(dir / "o.eps"));
  EXPECT_EQ(b,
            "0.000 g\r\n0.000 0.000 m\r\n283.464 0.000 l\r\n283.464 283.464 l\r\n"
            "0.000 283.464 l\r\n0.000 0.000 l\r\nf\r\n1 g\r\n56.693 56.693 m\r\n56.693 226.771 l\r\n"
            "226.771 226.771 l\r\n226.771 56.693 l\r\n56.693 56.693 l\r\nf\r\n");
  expect_golden(dir / "t.eps", "square_hole_transparent.eps");
  expect_golden(dir / "o.eps", "square_hole_opaque.eps");
}

TEST(EpsBody, NumbersColoursAndBeziers) {
  ScopedTempDir dir;
  const std::string colors = color_table(dir, {0xFF, 0xFF00, 0x00FF0000, 0x00808080});
  Glyph g;
  // The high byte of the last argument selects the colour: 0x0400 is entry 4, grey, written as 128
  // / 255 = 0.502 with the one-value operator. The kinds 12, 14, 14, 15 are a start, two control
  // points and an end, which give one curve.
  g.points({12, 14, 14, 15}, {10000, 12000, 14000, 10000}, {5000, 8000, 8000, 5000}, 0, 0x0400);
  // Level 2 is even, so this square is painted in its own colour, blue from entry 3, and not in
  // white as a hole.
  g.rect(20000, 0, 21000, 1000, 2, 0x0300).header(1);
  convert(g, Params(), dir / "c.eps", "", colors);
  const std::string b = body_of(read_file(dir / "c.eps"));
  EXPECT_EQ(b,
            "0.502 g\r\n283.464 141.732 m\r\n340.157 226.771 396.850 226.771 283.464 141.732 c\r\nf\r\n"
            "0.000 0.000 1.000 rgb\r\n566.928 0.000 m\r\n595.274 0.000 l\r\n595.274 28.346 l\r\n"
            "566.928 28.346 l\r\n566.928 0.000 l\r\nf\r\n");
  expect_golden(dir / "c.eps", "colours_beziers.eps");
}

TEST(EpsBody, SquareGoldenAndSizeLimits) {
  ScopedTempDir dir;
  Glyph g;
  g.rect(0, 0, 10000, 20000).header(7);
  convert(g, Params(), dir / "s.eps");
  expect_golden(dir / "s.eps", "square.eps");
  EXPECT_EQ(bbox_line(read_file(dir / "s.eps")), "%%BoundingBox:  0  0  284  567");
  // Fitted into 50 x 50 mm: the height limits (factor 0.25).
  Glyph f;
  f.rect(0, 0, 10000, 20000).header(7, 0, 0);
  // The glyph is 100 by 200 mm, so the width would allow 0.5 and the height 0.25. The smaller
  // factor gives 70.9 by 141.7 points, hence the box 71 by 142.
  convert(f, Params().fit(50, 50), dir / "f.eps");
  EXPECT_EQ(bbox_line(read_file(dir / "f.eps")), "%%BoundingBox:  0  0  71  142");
  // An accent of total width 0: the width sets no limit, the height does.
  Glyph a;
  a.rect(0, 0, 1000, 1000).header(8, 0, 0);
  // With the width left out the height alone decides: 10 mm into 20 mm is factor 2, and 28.346
  // points become 56.7, hence 57.
  a.h[8] = 0;
  convert(a, Params().fit(5, 20), dir / "a.eps");
  EXPECT_EQ(bbox_line(read_file(dir / "a.eps")), "%%BoundingBox:  0  0  57  57");
}

TEST(EpsBody, GlyphWithoutContoursIsNoData) {
  ScopedTempDir dir;
  ScriptedUi ui;
  Glyph g;
  g.header(3);
  convert(g, Params(), dir / "e.eps");
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "QK->EPS: No Data have been converted !");
  EXPECT_FALSE(fs::exists(dir / "e.eps"));
}

TEST(EpsBody, OddPointCountsNeverCrash) {
  ScopedTempDir dir;
  ScriptedUi ui;
  // A lone start point, a start with its closing point, a large count that is still accepted, and
  // one that opaque mode refuses.
  for (int n : {1, 2, 30000, 32500}) {
    Glyph g;
    std::vector<short> k(static_cast<std::size_t>(n), 14);
    std::vector<float> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      x[static_cast<std::size_t>(i)] = 5000 + 4000 * std::cos(i * 6.283 / n);
      y[static_cast<std::size_t>(i)] = 5000 + 4000 * std::sin(i * 6.283 / n);
    }
    k[0] = 12;
    // With one point, front and back are the same element, and setting the closing kind would
    // overwrite the start kind 12.
    if (n > 1) {
      x.back() = x.front();
      y.back() = y.front();
      k.back() = 13;
    }
    g.points(k, x, y).header(n % 1000);
    for (int model : {0, 1}) {
      for (bool transparent : {false, true}) {
        const std::string path = dir / ("n" + std::to_string(n) + ".eps");
        // The four runs for a count share one path. A file left by the run before would make the
        // existence checks below meaningless.
        fs::remove(path);
        convert(g, Params().transparent(transparent), path, "", "", model);
        if (n > 32000 && !transparent) {
          EXPECT_FALSE(fs::exists(path));  // too many points for a contour
        } else if (n > 1 || transparent) {
          // A single point in opaque mode reaches neither check: there the test only asks that the
          // conversion returns.
          EXPECT_TRUE(fs::exists(path)) << n;
        }
      }
    }
  }
}

// ---- the driver ----------------------------------------------------------------------
class Driver : public ::testing::Test {
 protected:
  ScopedTempDir dir;
  // The initializer uses dir, so dir must stay declared before this member.
  std::string font = dir / "font.qk";
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir.path()))
      if (e.path().extension() == ".eps") out.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted to be comparable with a
    // list.
    std::sort(out.begin(), out.end());
    return out;
  }
  static Glyph square(int size = 1000) {
    Glyph g;
    g.rect(0, 0, static_cast<float>(size), static_cast<float>(size)).header(0);
    return g;
  }
};

TEST_F(Driver, Selections) {
  write_font(font, {{60, square()}, {66, square()}, {75, square()}});
  ScriptedUi ui;
  // Selection 2 takes a range of numbers, both given here; of the three characters only 66 lies in
  // 65 to 70. Selection 0 takes the whole font, and selection 1 the single number in the first of
  // the two.
  EXPECT_EQ(export_font(font, 2, 0, 65, 70, 1, dir / "r", Params()), 0);
  EXPECT_EQ(files(), std::vector<std::string>{"r_00066.eps"});
  EXPECT_EQ(export_font(font, 0, 0, 0, 0, 1, dir / "all", Params()), 0);
  EXPECT_EQ(files(), (std::vector<std::string>{"all_00060.eps", "all_00066.eps", "all_00075.eps",
                                               "r_00066.eps"}));
  EXPECT_EQ(export_font(font, 1, 0, 75, 0, 1, dir / "one", Params()), 0);
  // A single character gets the bare name, without the five-digit number used for the other
  // selections.
  EXPECT_TRUE(fs::exists(dir / "one.eps"));
  // A single number that the font lacks gives status 6, without a message and without a file.
  EXPECT_EQ(export_font(font, 1, 0, 61, 0, 1, dir / "none", Params()), 6);
  EXPECT_FALSE(fs::exists(dir / "none.eps"));
  EXPECT_TRUE(ui.shown.empty());
  // The per-character file holds the character's own outline.
  EXPECT_NE(read_file(dir / "r_00066.eps").find("28.346 28.346 l"), std::string::npos);
}

TEST_F(Driver, EmptyFontWritesNothing) {
  write_font(font, {});
  EXPECT_EQ(export_font(font, 0, 0, 0, 0, 1, dir / "e", Params()), 0);
  EXPECT_EQ(export_font(font, 0, 1, 0, 0, 1, dir / "e", Params()), 0);
  EXPECT_TRUE(files().empty());
}

TEST_F(Driver, OneFileKeepsEachCharactersPointsAndParity) {
  // Character 66 has a hole (levels 0 and 1); 67's square then sits at level 2. Each
  // character is stored at its own origin, so both start at 0, 0.
  Glyph a;
  a.rect(0, 0, 10000, 10000).rect(2000, 2000, 8000, 8000, 1).header(66);
  Glyph b;
  b.rect(0, 0, 5000, 5000).header(67);
  write_font(font, {{66, a}, {67, b}});
  // The third argument 1 collects all characters in one file, so their contours share one sequence
  // of levels.
  EXPECT_EQ(export_font(font, 0, 1, 0, 0, 1, dir / "both", Params()), 0);
  const std::string body = body_of(read_file(dir / "both.eps"));
  // The second character's own points (not the first one's) are addressed, and it is
  // painted in the ink colour after the hole was painted white.
  const std::string second = "0.000 g\r\n0.000 0.000 m\r\n141.732 0.000 l\r\n141.732 141.732 l\r\n";
  // The first character's path starts with the same two lines but goes on to 283.464, so this
  // search can only match the square of side 5000.
  const auto hole = body.find("1 g"), at = body.find(second);
  ASSERT_NE(at, std::string::npos) << body;
  ASSERT_NE(hole, std::string::npos);
  EXPECT_LT(hole, at);
  expect_golden(dir / "both.eps", "two_characters.eps");
  // In transparent mode too: one fill a character.
  EXPECT_EQ(export_font(font, 0, 1, 0, 0, 1, dir / "both_t", Params().transparent()), 0);
  const std::string t = body_of(read_file(dir / "both_t.eps"));
  int fills = 0;
  // Three contours but two fills: the hole of 66 shares the path of its outer square. The opaque
  // operator f would not be counted by this search.
  for (auto f = t.find("fill"); f != std::string::npos; f = t.find("fill", f + 1)) ++fills;
  EXPECT_EQ(fills, 2);
}

TEST_F(Driver, LevelsOfTheSecondCharacterStayApart) {
  // Levels 0, 1 and then 2, 3: painted in that order.
  Glyph a;
  a.rect(0, 0, 10000, 10000).rect(2000, 2000, 8000, 8000, 1).header(1);
  Glyph b;
  b.rect(0, 0, 20000, 20000).rect(5000, 5000, 15000, 15000, 1).header(2);
  write_font(font, {{1, a}, {2, b}});
  EXPECT_EQ(export_font(font, 0, 1, 0, 0, 1, dir / "lv", Params()), 0);
  const std::string body = body_of(read_file(dir / "lv.eps"));
  const auto outer1 = body.find("283.464 0.000 l"), hole1 = body.find("56.693 56.693 m");
  const auto outer2 = body.find("566.928 0.000 l"), hole2 = body.find("141.732 141.732 m");
  // Only the last position needs this check. A missing earlier piece has position npos, the
  // largest value, and fails one of the comparisons below.
  ASSERT_NE(hole2, std::string::npos) << body;
  EXPECT_LT(outer1, hole1);
  EXPECT_LT(hole1, outer2);
  EXPECT_LT(outer2, hole2);
}

TEST_F(Driver, ExistingFileIsRefusedAndTheRunGoesOn) {
  write_font(font, {{65, square()}, {66, square()}});
  const std::string kept = dir.Write("x_00065.eps", "keep");
  ScriptedUi ui;
  // Status 0 although 65 was refused: the refusal of one file is told by a message, and the run
  // continues with 66.
  EXPECT_EQ(export_font(font, 0, 0, 0, 0, 0, dir / "x", Params()), 0);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "QK->EPS: EPS file alreay exists - not superseeded");
  EXPECT_EQ(read_file(kept), "keep");
  EXPECT_TRUE(fs::exists(dir / "x_00066.eps"));
}

// An EPS file that replaces an older one (with and without its TIFF preview) whose
// writes fail as on a full disk: the run says so (a message; the file's failure is not
// a status of the run), the old file stays byte for byte and no temporary file is left;
// given room, the same run replaces it.
TEST_F(Driver, AFullDiskKeepsTheOldFile) {
  write_font(font, {{65, square()}});
  for (const Params& params : {Params(), Params().preview(72), Params().preview(72, true)}) {
    // Written anew in each pass, because the successful export at the end of the pass before has
    // replaced it.
    const std::string old = dir.Write("one.eps", std::string(64, 'o'));
    ScriptedUi ui;
    // The message count is judged inside the lambda and handed back as its result. The list in
    // this scope is expected to be empty further down, so it does not show what the failing run
    // reported.
    const int told = fault_child::run(
        [&] {
          const int status = export_font(font, 1, 0, 65, 0, 1, dir / "one", params);
          return status != 0 || ui.shown.size() == 1 ? 1 : 0;
        },
        128);
    EXPECT_EQ(told, 1) << "the failure was not told";
    EXPECT_EQ(read_file(old), std::string(64, 'o'));
    EXPECT_EQ(fault_child::temporary_size(dir.path()), -1);
    // The same export with room to write, which shows that the failed run left nothing behind that
    // blocks the next one.
    EXPECT_EQ(export_font(font, 1, 0, 65, 0, 1, dir / "one", params), 0);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_NE(read_file(old).find("%%EOF"), std::string::npos);
  }
}

TEST_F(Driver, StatusesAndTheirTexts) {
  ScriptedUi ui;
  Buffers b;
  int status = -1;
  Params p;
  // Called directly to pass a null pointer for one of the work buffers, which is answered with
  // status 1000 before the font, not yet written, matters.
  qktoeps_interface(font.c_str(), 0, 0, 0, 0, 1, (dir / "m").c_str(), p.p, nullptr,
                    b.points.data(), b.x.data(), b.y.data(), b.k.data(), b.w(0), b.w(1), b.w(2),
                    b.w(3), b.w(4), b.w(5), b.w(6), b.w(7), b.w(8), b.w60.data(), 0, &status);
  EXPECT_EQ(status, 1000);
  EXPECT_EQ(export_font(dir / "missing.qk", 0, 0, 0, 0, 1, dir / "m", p), 1001);
  write_font(font, {{5, Glyph().header(5)}});
  EXPECT_EQ(export_font(font, 0, 0, 0, 0, 1, dir / "m", p), 0);  // no data, reported
  // The messages are in the order of the three calls above. The last run has status 0, so its
  // message is the only sign that no file was made.
  ASSERT_EQ(ui.shown.size(), 3u);
  EXPECT_EQ(ui.shown[0].text, "QK->EPS: Not enough memory for QK -> EPS!");
  EXPECT_EQ(ui.shown[1].text, "QK ->EPS: cannot open input qk file !");
  EXPECT_EQ(ui.shown[2].text, "QK->EPS: No Data have been converted !");
  // A file that is no QK font is refused as well.
  const std::string junk = dir.Write("junk.qk", std::string(300, '\x7f'));
  EXPECT_EQ(export_font(junk, 0, 0, 0, 0, 1, dir / "j", p), 1001);
}

TEST_F(Driver, PointModelOneWritesThePointsAsTheyAre) {
  Glyph g;
  // Two curves: up the left side to 10000, 10000 and back along the right side. The expected body
  // has the same points in reverse order, so 5000, 0 comes first as 141.732 0.000.
  g.points({12, 14, 14, 15, 14, 14, 15}, {0, 0, 5000, 10000, 10000, 5000, 0},
           {0, 5000, 10000, 10000, 5000, 0, 0});
  g.header(70);
  write_font(font, {{70, g}});
  // The last argument selects point model 1, in which the stored control points appear unchanged
  // in the c operators.
  EXPECT_EQ(export_font(font, 1, 0, 70, 0, 1, dir / "be", Params(), 1), 0);
  EXPECT_EQ(body_of(read_file(dir / "be.eps")),
            // (the contour ran clockwise: its sense was corrected on reading)
            "0.000 g\r\n0.000 0.000 m\r\n141.732 0.000 283.464 141.732 283.464 283.464 c\r\n"
            "141.732 283.464 0.000 141.732 0.000 0.000 c\r\nf\r\n");
}

}  // namespace
