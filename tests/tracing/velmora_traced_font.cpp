// A traced font in the QK editor: an SC font of 96 DejaVu Sans characters scanned at
// 600 dpi traced into a QK font with curve points, opened in Velmora (offscreen) with one
// cell per character, and a screenshot written.
#include <gtest/gtest.h>

#include "brannoc.h"
#include "sc_scans.h"
#include "velmora_fixture.h"

// fontconfig keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

struct TracedFontInVelmora : velmora_test::VelmoraTest {};

TEST_F(TracedFontInVelmora, OpensWithOneCellPerCharacter) {
  std::string text;
  for (int c = 33; c <= 126; ++c) text += static_cast<char>(c);
  text += "\xC0\xE9";  // two Latin-1 letters
  auto glyphs = sc_scans::render("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 600, text);
  ASSERT_EQ(glyphs.size(), 96u);
  sc_scans::FontWords words;
  ASSERT_TRUE(sc_scans::write_sc_font(dir / "scan.sc", glyphs, words));
  sc_scans::Buffers buffers;
  TraceParams p;
  p.dust_limit = 5;
  p.one_to_one_limit = 10;
  const std::string qk = dir / "traced.qk";
  ASSERT_EQ(sc_scans::convert(buffers, dir / "scan.sc", qk, p), 0);
  const auto font = velmora_test::ReadFont(qk, 0);
  ASSERT_EQ(font.size(), glyphs.size());
  std::size_t curve_points = 0;
  for (const auto& [number, points] : font) {
    EXPECT_GT(points.k.size(), 4u) << number;
    for (short k : points.k) curve_points += k == 14;
  }
  EXPECT_GT(curve_points, 500u);
  // The letter O: two closed curves, each starting with a start point and closed by a
  // curve point on it.
  const auto& o = font.at('O');
  int starts = 0;
  for (std::size_t i = 0; i < o.k.size(); ++i) {
    if (o.k[i] != 12) continue;
    ++starts;
    std::size_t j = i + 1;
    while (j < o.k.size() && o.k[j] != 12) ++j;
    EXPECT_EQ(o.k[j - 1], 14);
    for (std::size_t m = i + 1; m < j; ++m) EXPECT_EQ(o.k[m], 14);
  }
  EXPECT_EQ(starts, 2);

  app = std::make_unique<CVelmoraApp>();
  const char* argv[] = {"Velmora", qk.c_str()};
  ASSERT_TRUE(app->InitInstanceWith(2, argv));
  main = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
  ASSERT_NE(main, nullptr);
  platform::PumpFor(20);
  ASSERT_NE(ActiveView(), nullptr);
  EXPECT_EQ(ActiveView()->CellCount(), static_cast<int>(glyphs.size()));
  Screenshot("velmora_traced_font.png");
}

}  // namespace
