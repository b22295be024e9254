// The EPS export of DejaVu Sans checked with Ghostscript (rendering, bounding boxes,
// painting modes), and its previews checked with libtiff's tiffinfo, PIL and epstool
// against Ghostscript's rendering of the same files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "real_glyphs.h"
#include "ui_services.h"
#include "ustral_render.h"
#include "ustral_support.h"

using namespace ustral_test;
using namespace ustral_render;
namespace fs = std::filesystem;

namespace {

// The bounding box comment of an EPS file.
bool comment_box(const std::string& eps, double b[4]) {
  const auto at = eps.find("%%BoundingBox:");
  return at != std::string::npos &&
         std::sscanf(eps.c_str() + at, "%%%%BoundingBox: %lf %lf %lf %lf", b, b + 1, b + 2, b + 3) == 4;
}

// Every character of a shard of the font: Ghostscript renders the files, and what it
// paints lies inside the file's %%BoundingBox (descenders included).
void check_shard(int shard, int shards) {
  ScopedTempDir dir;
  const std::string font = dejavu_font(dir);
  const auto numbers = glyph_numbers();
  ASSERT_GT(numbers.size(), 1000u);
  const std::size_t a = numbers.size() * static_cast<std::size_t>(shard) / static_cast<std::size_t>(shards);
  const std::size_t b = numbers.size() * static_cast<std::size_t>(shard + 1) / static_cast<std::size_t>(shards);
  ScriptedUi ui;
  ASSERT_EQ(export_font(font, 2, 0, numbers[a], numbers[b - 1], 1, dir / "g",
                        Params().transparent(shard % 2 == 0)),
            0);
  EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
  // Every file is written; Ghostscript renders every third (every one with
  // KORRIN_FULL_FONTS=1).
  std::vector<std::string> files;
  const std::size_t step = real_glyphs::sample_step();
  for (std::size_t i = a; i < b; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "g_%05d.eps", numbers[i]);
    ASSERT_TRUE(fs::exists(dir / name)) << name;
    if ((i - a) % step == 0) files.push_back(dir / name);
  }
  // One Ghostscript run over the files, one page each.
  std::string list;
  for (const auto& f : files) list += " " + f;
  int rc = 0;
  const std::string out = run("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox -r720" + list + " 2>&1", &rc);
  EXPECT_EQ(rc, 0) << out.substr(0, 2000);
  std::istringstream in(out);
  std::string line;
  std::size_t page = 0;
  while (std::getline(in, line)) {
    double hb[4];
    if (std::sscanf(line.c_str(), "%%%%HiResBoundingBox: %lf %lf %lf %lf", hb, hb + 1, hb + 2, hb + 3) != 4) continue;
    ASSERT_LT(page, files.size());
    double cb[4];
    ASSERT_TRUE(comment_box(read_file(files[page]), cb));
    if (!(hb[2] == 0 && hb[3] == 0)) {  // a page that paints nothing has no box
      const double slack = 0.15;  // one device pixel of the bbox device
      EXPECT_GE(hb[0], cb[0] - slack) << files[page];
      EXPECT_GE(hb[1], cb[1] - slack) << files[page];
      EXPECT_LE(hb[2], cb[2] + slack) << files[page];
      EXPECT_LE(hb[3], cb[3] + slack) << files[page];
    }
    ++page;
  }
  EXPECT_EQ(page, files.size());
}

TEST(UstralGhostscript, Shard0) { check_shard(0, 4); }
TEST(UstralGhostscript, Shard1) { check_shard(1, 4); }
TEST(UstralGhostscript, Shard2) { check_shard(2, 4); }
TEST(UstralGhostscript, Shard3) { check_shard(3, 4); }

const char* kSample[] = {"a", "B", "g", "o", "eight", "percent", "Q", "j", "at", "ampersand", "y", "Oslash"};

TEST(UstralGhostscript, OpaqueAndTransparentLookTheSame) {
  ScopedTempDir dir;
  const std::string font = dejavu_font(dir);
  for (const char* name : kSample) {
    const int n = glyph_of(name);
    ASSERT_GE(n, 0) << name;
    ASSERT_EQ(export_font(font, 1, 0, n, 0, 1, dir / "o", Params()), 0);
    ASSERT_EQ(export_font(font, 1, 0, n, 0, 1, dir / "t", Params().transparent()), 0);
    const Grey o = gs_render(dir / "o.eps", 300, dir / "o.pgm");
    const Grey t = gs_render(dir / "t.eps", 300, dir / "t.pgm");
    ASSERT_GT(o.w, 0) << name;
    ASSERT_EQ(o.w, t.w);
    ASSERT_EQ(o.h, t.h);
    EXPECT_EQ(far_differences(o, t, 1), 0) << name;
  }
}

// The preview of a file as a grey image, decoded by PIL, and what tiffinfo says.
Grey pil_decode(const std::string& eps, const ScopedTempDir& dir, std::string* mode,
                std::string* info) {
  const std::string bytes = read_file(eps);
  if (bytes.size() < 32) return Grey();
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
  };
  const std::string tiff = dir.Write("p.tif", bytes.substr(u32(20), u32(24)));
  int rc = 0;
  *info = run("tiffinfo " + tiff + " 2>&1", &rc);
  if (rc != 0) *info = "tiffinfo failed: " + *info;
  const std::string pgm = dir / "p.pgm";
  *mode = run("/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
              "im.load(); print(im.mode, end=''); im.convert('L').save(sys.argv[2])\" " +
              tiff + " " + pgm + " 2>&1");
  return read_pgm(pgm);
}

TEST(UstralPreview, EveryKindDecodesAndMatchesGhostscript) {
  ScopedTempDir dir;
  const std::string font = dejavu_font(dir);
  // A colour table whose colours 1 and 2 are red and green, and a font whose glyph of
  // "o" has its outer contour in colour 1 and its counter in colour 2 (palette
  // previews); 20 colours make an 8-bit palette.
  std::vector<std::uint32_t> many;
  for (int i = 0; i < 20; ++i) many.push_back(static_cast<std::uint32_t>(0x0000FF + (i << 8)));
  struct Case {
    const char* what;
    const char* mode;
    bool packbits;
    int colours;  // 0: black, else contours coloured 1 .. colours
  } cases[] = {{"bilevel", "1", false, 0}, {"packbits", "1", true, 0},
               {"4-bit palette", "P", false, 2}, {"8-bit palette", "P", false, 20}};
  for (const Case& c : cases) {
    for (const char* name : {"o", "g", "B"}) {
      const int n = glyph_of(name);
      std::string path = dir / "v.eps";
      fs::remove(path);
      if (c.colours == 0) {
        ASSERT_EQ(export_font(font, 1, 0, n, 0, 1, dir / "v", Params().preview(300, c.packbits)), 0);
      } else {
        // Ustral_Convert with a contour area whose colour words count up.
        const auto& r = real_glyphs::dejavu_sans()[static_cast<std::size_t>(n)];
        ASSERT_EQ(r.index, n);
        Glyph g;
        g.outline(r.kinds, r.x, r.y, c.colours == 2 ? 2 : 1);
        // Sixteen small squares below the glyph in colours of their own: more than 16
        // palette entries.
        if (c.colours > 2)
          for (int q = 0; q < 16; ++q)
            g.rect(static_cast<float>(120 * q), -500, static_cast<float>(120 * q + 80), -420, 0, (3 + q) << 8);
        g.header(n);
        const std::string colours = color_table(dir, c.colours == 2 ? std::vector<std::uint32_t>{0xFF, 0xFF00} : many);
        convert(g, Params().preview(300), path, "", colours, 0);
      }
      ASSERT_TRUE(fs::exists(path)) << c.what << " " << name;
      std::string mode, info;
      const Grey p = pil_decode(path, dir, &mode, &info);
      EXPECT_EQ(mode, c.mode) << c.what << " " << name << ": " << info;
      EXPECT_EQ(info.find("failed"), std::string::npos) << info;
      if (c.colours == 2) { EXPECT_NE(info.find("Bits/Sample: 4"), std::string::npos) << info; }
      if (c.colours == 20) { EXPECT_NE(info.find("Bits/Sample: 8"), std::string::npos) << info; }
      if (c.packbits) { EXPECT_NE(info.find("PackBits"), std::string::npos) << info; }
      ASSERT_GT(p.w, 0) << c.what << " " << name;
      // Ghostscript's rendering of the same file at the preview's resolution; coloured
      // areas count as ink (their grey is below white) in both.
      Grey gs = gs_render(path, 300, dir / "g.pgm");
      Grey pv = p;
      for (auto* img : {&gs, &pv})
        for (auto& v : img->v) v = v < 250 ? 0 : 255;
      // Colour groups are rasterised one by one and painted over each other: where
      // their outlines meet a stray pixel or two may fall just beyond the reach.
      EXPECT_LE(far_differences(gs, pv, 2), c.colours > 0 ? 2 : 0) << c.what << " " << name;
      int rc = 0;
      const std::string eps_check = run("epstool --test-eps " + path + " 2>&1", &rc);
      EXPECT_EQ(rc, 0) << eps_check;
      EXPECT_NE(eps_check.find("PASS"), std::string::npos) << eps_check;
    }
  }
}

}  // namespace
