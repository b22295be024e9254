// Scans written by outside tools (Pillow, libtiff's tiffcp) from FreeType renderings of
// real fonts: every encoding, byte order and strip layout gives the character of the
// pixels libtiff decodes; the BMP twin through the bitmap road gives the same scan lines;
// the traced QK font equals the one traced from the bitmap directly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ambrix.h"
#include "ambrix_support.h"
#include "sc_scans.h"
#include "scoped_temp_dir.h"
#include "traced_font.h"

namespace {
using namespace ambrix_test;
namespace fs = std::filesystem;

const char* kFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                        "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"};

// A scan of a few glyphs side by side, its width not a multiple of 8.
Image scan_of(const std::string& font, int dpi, const std::string& text) {
  const auto glyphs = sc_scans::render(font, dpi, text, 5);
  int w = 3, h = 0;
  for (const auto& g : glyphs) {
    w += g.bitmap.w + 4;
    h = std::max(h, g.bitmap.h);
  }
  if (w % 8 == 0) ++w;
  Image im(w, h + 7);
  int at = 3;
  for (const auto& g : glyphs) {
    for (int y = 0; y < g.bitmap.h; ++y)
      for (int x = 0; x < g.bitmap.w; ++x)
        if (g.bitmap.at(x, y)) im.set(at + x, im.h - 3 - y);
    at += g.bitmap.w + 4;
  }
  return im;
}

std::string python() {
  const char* p = std::getenv("KORRIN_PYTHON");
  return p ? p : "/usr/bin/python3";
}

bool make_fixtures(const ScopedTempDir& dir, const Image& im, int dpi, const char* unit = "inch") {
  write_pbm(dir / "scan.pbm", im);
  const std::string cmd = python() + " " + KORRIN_SOURCE_DIR "/tests/converters/make_scan_tiffs.py " +
                          (dir / "scan.pbm") + " " + (dir / "fx") + " " + std::to_string(dpi) + " " + unit;
  return std::system(cmd.c_str()) == 0;
}

const char* kVariants[] = {"pil_none", "pil_packbits", "pil_ccitt", "cp_none_be",
                           "cp_none_le", "cp_packbits", "cp_strips"};

struct Bmp {
  int width = 0, height = 0, ppm_x = 0, ppm_y = 0;
  std::vector<unsigned char> bits;
  bool ok = false;
};

// The pixel array of a 1-bit bottom-up BMP file.
Bmp read_bmp(const std::string& path) {
  Bmp b;
  const auto f = read_file(path);
  auto u32 = [&](std::size_t at) { return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<unsigned>(f[at + 3]) << 24; };
  if (f.size() < 62 || f[0] != 'B' || f[1] != 'M') return b;
  const unsigned offset = u32(10);
  b.width = static_cast<int>(u32(18));
  b.height = static_cast<int>(u32(22));
  const int bits = f[28] | f[29] << 8;
  b.ppm_x = static_cast<int>(u32(38));
  b.ppm_y = static_cast<int>(u32(42));
  const std::size_t size = static_cast<std::size_t>((b.width + 31) / 32 * 4) * b.height;
  if (bits != 1 || b.height <= 0 || offset + size > f.size()) return b;
  // Palette entry 0 must be black for bit 1 to mean background.
  if (f[54] != 0 || f[55] != 0 || f[56] != 0) return b;
  b.bits.assign(f.begin() + offset, f.begin() + offset + static_cast<long>(size));
  b.ok = true;
  return b;
}

struct Fixture {
  const char* font;
  int dpi;
  const char* unit;
  std::string text;
};

class AmbrixOutside : public ::testing::TestWithParam<Fixture> {};

TEST_P(AmbrixOutside, EveryToolAndEncodingGivesLibtiffsPixels) {
  const Fixture& fx = GetParam();
  ScopedTempDir dir;
  const Image im = scan_of(fx.font, fx.dpi, fx.text);
  ASSERT_GT(im.w, 8);
  ASSERT_NE(im.w % 8, 0);
  ASSERT_TRUE(make_fixtures(dir, im, fx.dpi, fx.unit));
  const Character want = expected(im);
  int number = 101;
  for (const char* v : kVariants) {
    const std::string tif = dir / ("fx/" + std::string(v) + ".tif");
    // The pixels libtiff decodes are the scan's.
    EXPECT_EQ(read_pbm(dir / ("fx/" + std::string(v) + ".pbm")), im) << v;
    ASSERT_EQ(TiffToScan(tif.c_str(), (dir / "font.sc").c_str(), number), 0) << v;
    ScFont f(dir / "font.sc");
    EXPECT_EQ(f.get(number), want) << v << ": " << f.get(number) << " / " << want;
    const int words68 = static_cast<int>(25400.0 / fx.dpi + 0.5), words60 = static_cast<int>(fx.dpi / 2.54 * 15 + 0.5);
    EXPECT_EQ(f.header[68], words68) << v;
    EXPECT_EQ(f.header[69], words68) << v;
    EXPECT_EQ(f.header[60], words60) << v;
    EXPECT_EQ(f.header[70], words60) << v;
    EXPECT_EQ(f.header[71], words60) << v;
    ++number;
  }
  // The BMP twin through the bitmap road: the TIFF character's scan lines, untrimmed.
  const Bmp bmp = read_bmp(dir / "fx/scan.bmp");
  ASSERT_TRUE(bmp.ok);
  ASSERT_EQ(bmp.width, im.w);
  std::vector<short> header(ambrix::kBitmapBufferWords), work(ambrix::kBitmapBufferWords), trans(ambrix::kTransitionEntries);
  std::vector<int> index(ambrix::kIndexEntries);
  int w = bmp.width, h = bmp.height + 1, px = bmp.ppm_x > 0 ? bmp.ppm_x : 11811, py = bmp.ppm_y > 0 ? bmp.ppm_y : 11811, status = -1;
  bmptosc((dir / "bmp.sc").c_str(), 5, bmp.bits.data(), &w, &h, &px, &py, &status, header.data(), work.data(),
          index.data(), trans.data());
  ASSERT_EQ(status, 0);
  ScFont f(dir / "bmp.sc");
  const Character b = f.get(5);
  ASSERT_EQ(b.lines.size(), static_cast<std::size_t>(im.w));
  for (int x = 0; x < im.w; ++x) {
    std::vector<int> line = b.lines[static_cast<std::size_t>(x)];
    const int in = x - want.header[9];
    if (in >= 0 && in < want.header[10]) {
      for (int& p : line) p -= want.header[14] - 1;
      EXPECT_EQ(line, want.lines[static_cast<std::size_t>(in)]) << x;
    } else {
      EXPECT_TRUE(line.empty()) << x;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scans, AmbrixOutside,
    ::testing::Values(Fixture{kFonts[0], 300, "inch", "Ag&"}, Fixture{kFonts[0], 600, "inch", "Rb"},
                      Fixture{kFonts[1], 300, "cm", "Qk%"}, Fixture{kFonts[1], 600, "inch", "ew"}));

TEST(AmbrixTrace, TiffScanTracesLikeTheBitmapItself) {
  ScopedTempDir dir;
  const Image im = scan_of(kFonts[0], 300, "B&");
  ASSERT_TRUE(make_fixtures(dir, im, 300));
  const std::string tif = dir / "fx/pil_ccitt.tif";
  ASSERT_EQ(TiffToScan(tif.c_str(), (dir / "t.sc").c_str(), 66), 0);
  const Character c = [&] { ScFont f(dir / "t.sc"); return f.get(66); }();
  ASSERT_TRUE(c.found);
  // The same pixels as a character of their own: the trimmed columns, the lowest black
  // row at position 1, the header's set width, left side and lowest position.
  const int left = c.header[9], width = c.header[10], lowest = c.header[14];
  sc_scans::Glyph g;
  g.number = 66;
  g.bitmap = sc_scans::Bitmap(width, im.h - (lowest - 1));
  for (int x = 0; x < width; ++x)
    for (int y = lowest - 1; y < im.h; ++y)
      if (im.at(left + x, im.h - 1 - y)) g.bitmap.set(x, y - (lowest - 1));
  g.advance = c.header[8];
  g.left = left;
  g.lowest = static_cast<float>(lowest);
  ASSERT_TRUE(sc_scans::write_sc_font(dir / "d.sc", {g}));
  sc_scans::Buffers buffers;
  TraceParams p;
  p.dust_limit = 2;
  p.tolerance_mode = 2;
  ASSERT_EQ(sc_scans::convert(buffers, dir / "t.sc", dir / "t.qk", p), 0);
  ASSERT_EQ(sc_scans::convert(buffers, dir / "d.sc", dir / "d.qk", p), 0);
  const TracedFont a = read_traced_font(dir / "t.qk"), b = read_traced_font(dir / "d.qk");
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  ASSERT_EQ(a.glyphs.count(66), 1u);
  ASSERT_EQ(b.glyphs.count(66), 1u);
  const auto& ga = a.glyphs.at(66);
  const auto& gb = b.glyphs.at(66);
  ASSERT_GT(ga.n(), 8);
  EXPECT_EQ(ga.k, gb.k);
  EXPECT_EQ(ga.x, gb.x);
  EXPECT_EQ(ga.y, gb.y);
  for (int i = 8; i < 15; ++i) EXPECT_EQ(ga.h[i], gb.h[i]) << i;
}

}  // namespace
