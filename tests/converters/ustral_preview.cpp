// The preview: scan conversion, the stores, the bit rows, PackBits, the palette raster
// and the TIFF inside the EPS file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "../../converters/ustral/src/preview_internal.h"
#include "ui_services.h"
#include "ustral_support.h"

using namespace ustral_test;
namespace fs = std::filesystem;

namespace {

// Reads four bytes, low byte first. Nothing checks the length, so at + 3 must lie inside the
// string. The top byte is widened to 32 unsigned bits before its shift, since a byte of 0x80 or
// more would otherwise land in the sign bit of an int.
std::uint32_t u32(const std::string& s, std::size_t at) {
  return static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8 |
         static_cast<unsigned char>(s[at + 2]) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
std::uint16_t u16(const std::string& s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

// The TIFF inside an EPS file, with its tags.
struct Tiff {
  std::string bytes;
  std::map<int, std::uint32_t> tags;
  // Rows start right after the 8-byte TIFF header and are padded to whole bytes. With 283 columns
  // a row takes 36 bytes, so pixel (10, 10) is byte 8 + 360 + 1, mask 0x20. Packed data has no
  // such fixed row length, and a missing width tag makes at() throw.
  bool pixel(int row, int col) const {  // bilevel, uncompressed: a set bit is black
    const int bpr = (static_cast<int>(tags.at(256)) + 7) / 8;
    const unsigned char b = static_cast<unsigned char>(bytes[8 + static_cast<std::size_t>(row * bpr + col / 8)]);
    return (b & (0x80 >> (col % 8))) != 0;
  }
};
// Follows the EPS header to the TIFF (offset at byte 20, length at 24), then the TIFF header to
// its directory of 12-byte entries. A file that is too short or has no binary header gives a Tiff
// without tags.
Tiff tiff_of(const std::string& eps) {
  Tiff t;
  if (eps.size() < 32 || static_cast<unsigned char>(eps[0]) != 0xC5) return t;
  t.bytes = eps.substr(u32(eps, 20), u32(eps, 24));
  const std::uint32_t dir = u32(t.bytes, 4);
  const int n = u16(t.bytes, dir);
  for (int i = 0; i < n; ++i) {
    const std::size_t e = dir + 2 + 12 * static_cast<std::size_t>(i);
    const int type = u16(t.bytes, e + 2);
    // A single SHORT (type 3) fills only the first two of the four value bytes, so just those are
    // read. Other entries keep all 32 bits, which are an offset when the data does not fit in the
    // entry.
    t.tags[u16(t.bytes, e)] = type == 3 && u32(t.bytes, e + 4) == 1 ? u16(t.bytes, e + 8) : u32(t.bytes, e + 8);
  }
  return t;
}

TEST(PreviewRoutines, TransitionStoreTogglesAndPublishes) {
  using namespace ustral;
  ASSERT_EQ(ini_sckont(4), 0);
  for (int p : {5, 3, 9, 7, 11}) add_sckont(1, p);
  add_sckont(1, 7);  // twice: gone again
  add_sckont(0, 8);  // odd lines show the line before them (line 0 the next one)
  add_sckont(2, 4);
  add_sckont(3, 2);
  add_sckont(3, 6);
  ScanPicture p;
  que_sckont(p);
  // The positions come out sorted whatever the order of adding, and the 7 added twice has
  // cancelled itself.
  EXPECT_EQ(p.lines[1], (std::vector<std::int16_t>{3, 5, 9, 11}));
  EXPECT_EQ(p.lines[0], p.lines[1]);
  EXPECT_EQ(p.lines[2], p.lines[1]);
  EXPECT_EQ(p.lines[3], (std::vector<std::int16_t>{2, 6}));
  cls_sckont();
}

TEST(PreviewRoutines, StraightSegments) {
  using namespace ustral;
  // The store is shared state behind these calls and no handle is passed, so a test starts it with
  // ini_sckont and ends it with cls_sckont.
  ini_sckont(6);
  set_current_point(0.5, 0.5);
  gerads(3.5, 0.5);  // columns 1, 2, 3 at position 1
  set_current_point(4.5, 0.5);
  gerads(4.505, 9.0);  // vertical: nothing
  ScanPicture p;
  // Read before publishing turns odd lines into copies.
  ini_sckont(6);
  set_current_point(0.5, 0.5);
  // Each segment starts where the last one ended. If the earlier pass were still in the store,
  // this repeated segment would toggle position 1 away and leave only 3 in the columns.
  gerads(3.5, 0.5);
  gerads(3.5, 2.5);
  gerads(0.5, 2.5);  // back at position 3
  que_sckont(p);
  for (int c : {1, 2, 3}) EXPECT_EQ(p.lines[static_cast<std::size_t>(c)], (std::vector<std::int16_t>{1, 3})) << c;
  EXPECT_TRUE(p.lines[4].empty());
  cls_sckont();
}

TEST(PreviewRoutines, CirclesCloseAndNeverHang) {
  using namespace ustral;
  // A full circle of radius 20 drawn as two half arcs: every crossed column gets two
  // positions.
  ini_sckont(60);
  set_current_point(10.3, 30.0);
  kreiss(50.3, 30.0, 30.3, 30.0, 20.0);
  kreiss(10.3, 30.0, 30.3, 30.0, 20.0);
  ScanPicture p;
  que_sckont(p);
  int crossed = 0;
  for (const auto& l : p.lines) {
    // A closed outline enters and leaves a column equally often; an odd count would leave a run
    // without its end.
    EXPECT_EQ(l.size() % 2, 0u);
    if (!l.empty()) ++crossed;
  }
  // The circle spans x = 10.3 to 50.3, which holds the 40 whole columns 11 to 50; the bound leaves
  // room for two at the rim.
  EXPECT_GE(crossed, 38);
  // Tiny radii and degenerate ends end too.
  for (double r : {0.2, -0.2, 0.0, 1e9}) kreiss(10, 10, 10.1, 10.1, r);
  cls_sckont();
}

TEST(PreviewRoutines, PatternLineBitRowAndPackBits) {
  using namespace ustral;
  ScanPicture p;
  getrast(40, 0, -1, 1, p);
  EXPECT_TRUE(p.lines[0].empty());
  getrast(40, 0, -1, 2, p);
  // One run over all 40 pixels: positions count from 1 and the end is exclusive.
  EXPECT_EQ(p.lines[0], (std::vector<std::int16_t>{1, 41}));
  getrast(40, -2, -1, 0, p);
  EXPECT_TRUE(p.lines[0].empty());

  // Paints pixels 3 to 10, as 11 is the exclusive end. Pixel 1 is the top bit, so 3 to 8 give 0x3F
  // in the first byte and 9 and 10 give 0xC0 in the second.
  std::vector<std::int16_t> line{3, 11};
  unsigned char row[3] = {};
  PaintBitRow(line, 0, row);
  EXPECT_EQ(row[0], 0x3F);
  EXPECT_EQ(row[1], 0xC0);

  // A header of 0 to 127 announces that many plus one literal bytes; a higher one repeats the next
  // byte 257 minus header times, so 0xFE means three copies and 0xFF two.
  struct Case {
    std::vector<unsigned char> in, out;
  } cases[] = {
      {{0, 0, 0, 5, 7}, {0xFE, 0, 1, 5, 7}},
      {{5, 5}, {0xFF, 5}},
      {{1, 2, 3, 3}, {3, 1, 2, 3, 3}},            // a final pair stays in the literal
      {{1, 2, 2, 3, 4, 4}, {0, 1, 0xFF, 2, 2, 3, 4, 4}},  // pair, other, pair: the pair repeats
      {{1, 7, 7, 7}, {0, 1, 0xFE, 7}},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> out(c.in.size() * 2 + 4);
    int n = 0;
    PackBitsEncode(c.in.data(), static_cast<int>(c.in.size()), out.data(), n);
    out.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(out, c.out);
  }
  // Worst case: alternating bytes grow by one header in 128.
  std::vector<unsigned char> alt(1000);
  for (std::size_t i = 0; i < alt.size(); ++i) alt[i] = static_cast<unsigned char>(i % 2);
  std::vector<unsigned char> out(1000 + 1000 / 128 + 2);
  int n = 0;
  PackBitsEncode(alt.data(), 1000, out.data(), n);
  // 1000 literal bytes need eight headers: seven full blocks of 128 and one of 104.
  EXPECT_LE(n, 1000 + 8);
}

TEST(PreviewRoutines, PaletteRaster) {
  using namespace ustral;
  EXPECT_EQ(tp_Init(5, 10, 31951, 0), 135);
  // Five pixels of 4 bits round up to 3 bytes a row, so the two rows give the 6 data bytes counted
  // in the size below.
  ASSERT_EQ(tp_Init(5, 2, 6, 0), 0);  // 4 bits a pixel
  EXPECT_EQ(tp_Paint(0, 1, 4, 7), 0);
  // Refused in turn: a row past the last, a span whose end precedes its start, and a colour index
  // beyond the 16 entries.
  EXPECT_EQ(tp_Paint(2, 1, 4, 7), 134);
  EXPECT_EQ(tp_Paint(0, 4, 1, 7), 134);
  EXPECT_EQ(tp_SetColor(16, 0, 0, 0), 134);
  ScanPicture none;
  long size = 0;
  // The mode outlasts the call, so it is switched back below before other previews are made. The
  // raster must still exist when sctiff runs, hence tp_End comes last.
  SetPreviewPaletteMode(true);
  ASSERT_EQ(sctiff(none, 72, 72, 1, size), 0);
  // 8 + 6 data bytes + 16 entries + rationals, name, date + 48 colour-map values.
  EXPECT_EQ(size, 8 + 6 + 16 * 12 + 6 + 16 + 8 + 20 + 96);
  SetPreviewPaletteMode(false);
  tp_End();
  EXPECT_EQ(tp_Paint(0, 0, 0, 1), 133);
}

TEST(Preview, BilevelSquareWithHoleAndPsOffset) {
  ScopedTempDir dir;
  Glyph g;
  g.rect(0, 0, 10000, 10000).rect(2500, 2500, 7500, 7500, 1).header(65);
  for (bool packbits : {false, true}) {
    const std::string path = dir / (packbits ? "p.eps" : "u.eps");
    convert(g, Params().preview(72, packbits), path, "", "", 0);
    const std::string eps = read_file(path);
    ASSERT_GT(eps.size(), 32u);
    EXPECT_EQ(eps.substr(0, 4), "\xC5\xD0\xD3\xC6");
    const std::uint32_t tiff_size = u32(eps, 24);
    EXPECT_EQ(u32(eps, 20), 32u);
    // The PostScript follows the TIFF without a gap and runs to the end of the file.
    EXPECT_EQ(u32(eps, 4), 32 + tiff_size);
    EXPECT_EQ(u32(eps, 8), eps.size() - u32(eps, 4));
    EXPECT_EQ(eps.substr(u32(eps, 4), 11), "%!PS-Adobe-");
    // 0xFFFF in the checksum field means that no checksum is given.
    EXPECT_EQ(u16(eps, 28), 0xFFFF);
    const Tiff t = tiff_of(eps);
    EXPECT_EQ(t.tags.at(259), packbits ? 32773u : 1u);
    EXPECT_EQ(t.tags.at(262), 0u);
    // 100 mm at 72 dpi: about 283 pixels square.
    EXPECT_NEAR(static_cast<double>(t.tags.at(256)), 283.5, 2);
    EXPECT_NEAR(static_cast<double>(t.tags.at(257)), 283.5, 2);
    // Only unpacked rows can be indexed by pixel(). The hole covers about pixels 71 to 212 both
    // ways, so (140, 20) lies left of it and (270, 270) beyond it.
    if (!packbits) {
      EXPECT_TRUE(t.pixel(10, 10));
      EXPECT_TRUE(t.pixel(140, 20));
      EXPECT_FALSE(t.pixel(140, 140));  // the hole
      EXPECT_TRUE(t.pixel(270, 270));
    }
  }
}

// Golden previews with the dates, the title and the PostScript length (which follows the
// title) masked; KORRIN_UPDATE_GOLDEN=1 writes them anew.
void expect_golden_preview(const std::string& eps_path, const std::string& name) {
  std::string got = read_file(eps_path);
  ASSERT_GT(got.size(), 32u);
  for (int i = 8; i < 12; ++i) got[static_cast<std::size_t>(i)] = 0;
  // The replacement is as long as a date, so the offsets inside the file still hold.
  got = std::regex_replace(got, std::regex("[0-9]{4}:[0-9]{2}:[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"),
                           "YYYY:MM:DD hh:mm:ss");
  got = masked(got);
  const std::string golden = std::string(KORRIN_TEST_DATA) + "/ustral/" + name;
  // Being set is enough, whatever the value. The temporary stream closes at the end of this
  // statement, so the comparison below reads the finished file and an update run compares the
  // output with itself.
  if (std::getenv("KORRIN_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << got;
  EXPECT_EQ(got, read_file(golden)) << name;
}

TEST(Preview, GoldenPreviews) {
  ScopedTempDir dir;
  const std::string colors = color_table(dir, {0xFF, 0xFF00});
  Glyph g;
  g.rect(0, 0, 3000, 3000).rect(1000, 1000, 2000, 2000, 1).header(65);
  convert(g, Params().preview(72), dir / "n.eps", "", "", 0);
  expect_golden_preview(dir / "n.eps", "preview_bilevel.eps");
  convert(g, Params().preview(72, true), dir / "p.eps", "", "", 0);
  expect_golden_preview(dir / "p.eps", "preview_packbits.eps");
  Glyph c;
  // The colour words 0x0100 and 0x0200 select colours 1 and 2 of the table, which makes this a
  // palette preview.
  c.rect(0, 0, 3000, 3000, 0, 0x0100).rect(1000, 1000, 2000, 2000, 1, 0x0200).header(66);
  convert(c, Params().preview(72), dir / "c.eps", "", colors, 0);
  expect_golden_preview(dir / "c.eps", "preview_palette.eps");
}

TEST(Preview, ColourPreviewUsesThePalette) {
  ScopedTempDir dir;
  const std::string colors = color_table(dir, {0xFF, 0xFF00, 0xFF0000});
  Glyph g;
  g.rect(0, 0, 10000, 10000, 0, 0x0100).rect(2500, 2500, 7500, 7500, 1, 0x0200).header(66);
  convert(g, Params().preview(36), dir / "c.eps", "", colors, 0);
  const Tiff t = tiff_of(read_file(dir / "c.eps"));
  ASSERT_FALSE(t.tags.empty());
  EXPECT_EQ(t.tags.at(262), 3u);
  EXPECT_EQ(t.tags.at(258), 4u);
  EXPECT_EQ(t.tags.count(320), 1u);
  // Red around a green square.
  const int w = static_cast<int>(t.tags.at(256));
  // Two pixels share a byte, the left one in the high half, and an odd width leaves half a byte of
  // padding.
  const int bpr = (w + 1) / 2;
  auto px = [&](int r, int c) {
    const unsigned char b = static_cast<unsigned char>(t.bytes[8 + static_cast<std::size_t>(r * bpr + c / 2)]);
    return c % 2 == 0 ? b >> 4 : b & 15;
  };
  // At 36 dpi the square is about 142 pixels wide and the inner one covers about 35 to 106, so (5,
  // 5) is in the outer colour and (70, 70) in the inner.
  EXPECT_NE(px(5, 5), px(70, 70));
  EXPECT_NE(px(5, 5), 0);
  EXPECT_NE(px(70, 70), 0);
}

TEST(Preview, TooHighResolutionAndEmptyGlyph) {
  ScopedTempDir dir;
  ScriptedUi ui;
  Glyph g;
  g.rect(0, 0, 10000, 10000).header(1);
  // 100 mm at 20000 dpi would be some 78740 pixels a side. The export reports this once and leaves
  // no file behind.
  convert(g, Params().preview(20000), dir / "big.eps", "", "", 0);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "QK->EPS: TIFF-Resolution is too high !");
  EXPECT_FALSE(fs::exists(dir / "big.eps"));
  // A sliver thinner than a pixel sets nothing: a blank preview of its frame.
  Glyph s;
  s.rect(0, 0, 10000, 1).header(2);
  convert(s, Params().preview(72), dir / "s.eps", "", "", 0);
  // Still the one message from the first export: a blank preview is no error.
  EXPECT_EQ(ui.shown.size(), 1u);
  EXPECT_TRUE(fs::exists(dir / "s.eps"));
}

}  // namespace
