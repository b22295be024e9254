// The stem module on a traced glyph at the tracer's size: a 1200-dpi scan of 12-point
// DejaVu Sans letters, all in one character, traced into a QK font and run through the
// section pass and the diagonal stems (ASan and UBSan watch every read).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "analysis_steps.h"
#include "qkbe_test.h"
#include "sc_scans.h"
#include "scoped_temp_dir.h"
#include "stem_real_glyphs.h"
#include "stem_sections.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The letters tiled in rows into one scan, a gap of `gap` pixels between them.
sc_scans::Bitmap tile(const std::vector<sc_scans::Glyph>& glyphs, int per_row, int gap) {
  int cell_w = 0, cell_h = 0;
  for (const auto& g : glyphs) {
    cell_w = std::max(cell_w, g.bitmap.w);
    cell_h = std::max(cell_h, g.bitmap.h);
  }
  const int rows = (static_cast<int>(glyphs.size()) + per_row - 1) / per_row;
  sc_scans::Bitmap page(per_row * (cell_w + gap) + gap, rows * (cell_h + gap) + gap);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const int ox = gap + static_cast<int>(i % per_row) * (cell_w + gap);
    const int oy = gap + static_cast<int>(i / per_row) * (cell_h + gap);
    const auto& b = glyphs[i].bitmap;
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x)
        if (b.at(x, y)) page.set(ox + x, oy + y);
  }
  return page;
}

TEST(StemTracedGlyph, ThirtyThousandPointsRunClean) {
  if (!std::ifstream(kFont).good()) GTEST_SKIP() << kFont << " is not installed";
  // 72 points at 200 dpi are 12 points at 1200 dpi.
  std::string text;
  for (int i = 0; i < 34; ++i) text += "@&8BgQWMRSabdeghmnopqsw%$";
  const auto letters = sc_scans::render(kFont, 200, text, 0);
  ASSERT_FALSE(letters.empty());
  sc_scans::Glyph scan;
  scan.number = 65;
  scan.bitmap = tile(letters, 30, 12);
  scan.advance = scan.bitmap.w;
  ScopedTempDir tmp;
  ASSERT_TRUE(sc_scans::write_sc_font(tmp / "scan.sc", {scan}, sc_scans::FontWords{1200}));
  sc_scans::Buffers buffers;
  TraceParams params;
  params.dust_limit = 5;
  params.one_to_one_limit = 10;
  ASSERT_EQ(sc_scans::convert(buffers, tmp / "scan.sc", tmp / "traced.qk", params), 0);
  const qkbe_test::Font font = qkbe_test::read_font(tmp / "traced.qk", true);
  ASSERT_EQ(font.status, 0);
  ASSERT_EQ(font.chars.size(), 1u);
  const qkbe_test::Char& c = font.chars[0];
  std::printf("traced glyph: %d points\n", c.n());
  EXPECT_GE(c.n(), 25000);
  StemFixture p;
  prepare_qk_char(c, p, 1.0);
  ASSERT_EQ(p.status, 0);
  EXPECT_EQ(analyse_section_stems(p.outline, p.work, p.sections), 0);
  EXPECT_EQ(find_diagonal_stems(p.outline, p.work, p.pairs), 0);
  // Letters of one face give stems: bowls and diagonals are found all over the page.
  EXPECT_GT(p.sections.curve_pairs.count, 0);
  EXPECT_GT(p.pairs.pairs.count, 0);
}

}  // namespace
