// A traced font in the QK editor: an SC font of real-font scans traced into a QK font,
// opened in Velmora (offscreen) with one cell per character, and a screenshot written.
#include <gtest/gtest.h>

#include "brannoc.h"
#include "sc_scans.h"
#include "velmora_fixture.h"

// fontconfig keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

struct TracedFontInVelmora : velmora_test::VelmoraTest {};

TEST_F(TracedFontInVelmora, OpensWithOneCellPerCharacter) {
  const std::string text = "Tace&gs08rk";
  auto glyphs = sc_scans::render("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 300, text);
  ASSERT_EQ(glyphs.size(), 11u);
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
  for (const auto& [number, points] : font) EXPECT_GT(points.k.size(), 4u) << number;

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
