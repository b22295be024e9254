// The font view's cells against FreeType: real fonts (Liberation Serif, TeX Gyre Termes)
// made into QK fonts, opened in the editor; each cell's outline must lie on the edge of
// FreeType's unhinted rendering of the same font at the same size and place, at device
// pixel ratios 1, 1.5 and 2.
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <unistd.h>

#include "cell_outline_compare.h"
#include "real_glyphs.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

using cell_compare::Face;

// A QK font of every glyph of the font (character number = glyph index + 1), with the
// font's em as its body size and its descender as its distance.
bool MakeQkFont(const std::string& fontPath, const std::string& glyphFile, const std::string& qk, const Face& face) {
  if (!real_glyphs::ensure(glyphFile, fontPath.c_str())) return false;
  std::string error;
  const std::vector<real_glyphs::Glyph> glyphs = real_glyphs::load(glyphFile, &error);
  if (glyphs.empty()) {
    ADD_FAILURE() << error;
    return false;
  }
  KorrinFileAccessParam p;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", qk.c_str());
  p.m_nCommandCode = 1;
  p.m_nUnit = 22;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  if (p.m_nStatus != 0) return false;
  h.Word(QKFontHeader::kBodySize) = static_cast<std::int16_t>(face.face->units_per_EM);
  h.Word(QKFontHeader::kDistance) = static_cast<std::int16_t>(-face.face->descender);
  {
    HandleClass buf(p.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
  }
  for (const real_glyphs::Glyph& g : glyphs) {
    QKCharData c;
    real_glyphs::to_char_data(g, c);
    std::memcpy(p.m_szCommand, "write", 5);
    Lodrix_SaveCharKXY(&p, g.index + 1, &c);
  }
  Lodrix_SaveFont(&p);
  Lodrix_CloseFont(&p);
  return true;
}

struct CellsTest : VelmoraTest {
  // The cells of 20 letters drawn at the ratio, each against FreeType; a screenshot of
  // the view at that ratio.
  void CheckCells(const Face& face, double ratio, const std::string& shot) {
    CVelmoraView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    view->m_selected.clear();
    CRect client;
    view->GetClientRect(&client);
    const int W = static_cast<int>(std::ceil(client.Width() * ratio)), H = static_cast<int>(std::ceil(client.Height() * ratio));
    const auto& numbers = view->GetDocument()->Numbers();
    int checked = 0;
    for (char letter = 'A'; letter < 'A' + 20; ++letter) {
      const FT_UInt index = FT_Get_Char_Index(face.face, static_cast<FT_ULong>(letter));
      ASSERT_NE(index, 0u);
      const auto at = std::find(numbers.begin(), numbers.end(), static_cast<int>(index) + 1);
      ASSERT_NE(at, numbers.end());
      const int cell = static_cast<int>(at - numbers.begin());
      view->EnsureVisible(cell);
      CRasterDC dc(W, H);
      dc.SetDeviceScale(ratio);
      view->PaintNow(&dc);
      if (letter == 'A') {
        EXPECT_TRUE(dc.Image().save(QString::fromStdString(std::string(KORRIN_BINARY_DIR) + "/" + shot)));
      }
      // The cell's client area in device pixels, without the separator row.
      double ox, by, ppu;
      view->GlyphPlacement(cell, ox, by, ppu);
      const CPoint scroll = view->GetScrollPosition();
      const CRect r = view->CellRect(cell);
      const int left = static_cast<int>(std::ceil((r.left + 1 - scroll.x) * ratio));
      const int top = static_cast<int>(std::ceil((r.top + 1 - scroll.y) * ratio));
      const int right = static_cast<int>(std::floor((r.right - 1 - scroll.x) * ratio));
      const int bottom = static_cast<int>(std::floor((r.bottom - 1 - scroll.y) * ratio));
      const int sepTop = static_cast<int>(std::floor((by - scroll.y) * ratio)) - 1;
      const int sepBottom = static_cast<int>(std::ceil((by + 1 - scroll.y) * ratio)) + 1;
      // FreeType: the same em in device pixels; the display centres the glyph's width
      // on half the em.
      QKCharData glyph;
      ASSERT_TRUE(view->GetDocument()->ReadCharacter(static_cast<int>(index) + 1, glyph));
      const int em = static_cast<std::uint16_t>(view->GetDocument()->m_header.Word(QKFontHeader::kBodySize));
      const int shift = em / 2 - (glyph.m_header[13] - glyph.m_header[12]) / 2;
      const double devX = (ox - scroll.x + shift * ppu) * ratio, devY = (by - scroll.y) * ratio;
      const int ppem = static_cast<int>(std::lround(ppu * face.face->units_per_EM * ratio));
      cell_compare::CellPlace place;
      place.left = left, place.top = top, place.w = right - left, place.h = bottom - top;
      place.sepTop = sepTop, place.sepBottom = sepBottom, place.devX = devX, place.devY = devY, place.ppem = ppem;
      place.near = static_cast<int>(std::ceil(3.0 * ratio));
      const cell_compare::Agreement a = cell_compare::Compare(dc, place, face.face, index);
      ASSERT_TRUE(a.rendered) << letter;
      const int inkCount = a.ink, inkOnEdge = a.inkOnEdge, edgeCount = a.edge, edgeCovered = a.edgeCovered;
      if (std::getenv("KORRIN_CELL_TRACE"))
        std::fprintf(stderr, "%c %.1f ours (%.2f, %.2f) theirs (%.2f, %.2f)\n", letter, ratio, a.ourX, a.ourY, a.edgeX, a.edgeY);
      ASSERT_GT(inkCount, 0) << letter;
      EXPECT_GE(static_cast<double>(inkOnEdge) / inkCount, 0.85) << letter << " at ratio " << ratio << ": outline off the edge";
      EXPECT_GE(static_cast<double>(edgeCovered) / std::max(1, edgeCount), 0.8) << letter << " at ratio " << ratio
                                                                                  << ": edge without outline";
      ++checked;
    }
    EXPECT_EQ(checked, 20);
  }
};

struct RealFont {
  const char* path;
  const char* name;
};
const RealFont kFonts[] = {
    {"/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", "LiberationSerif"},
    {"/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf", "TeXGyreTermes"},
};

// One font at one device pixel ratio a test (the QK font is made once into the build
// tree and copied into each test's folder).
struct CellsAtRatio : CellsTest, ::testing::WithParamInterface<std::tuple<int, double>> {};

TEST_P(CellsAtRatio, RealFontOpensAtItsFirstCharacterAndItsCellsAgreeWithFreeType) {
  const RealFont& f = kFonts[std::get<0>(GetParam())];
  const double ratio = std::get<1>(GetParam());
  ASSERT_TRUE(std::filesystem::exists(f.path)) << "missing " << f.path;
  Face face(f.path);
  ASSERT_NE(face.face, nullptr);
  const std::string cache = std::string(KORRIN_BINARY_DIR) + "/real_glyphs/" + f.name;
  if (!std::filesystem::exists(cache + ".qk")) {
    const std::string part = cache + ".qk.part" + std::to_string(::getpid());
    ASSERT_TRUE(MakeQkFont(f.path, cache + ".qkg", part, face));
    std::filesystem::rename(part, cache + ".qk");
  }
  const std::string qk = dir / "real.qk";
  std::filesystem::copy_file(cache + ".qk", qk);
  Start();
  ASSERT_NE(app->OpenDocumentFile(qk.c_str()), nullptr);
  platform::PumpFor(30);
  CVelmoraView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0)) << "a font opens at its top";
  EXPECT_EQ(view->CellAt(CPoint(1, 1)), 0) << "the first cell shown is the first character";
  // A screenshot of the whole window, then a small one (few cells painted a check).
  char whole[96];
  std::snprintf(whole, sizeof whole, "velmora_font_%s_ratio%g.png", f.name, ratio);
  {
    CRect client;
    view->GetClientRect(&client);
    CRasterDC dc(static_cast<int>(std::ceil(client.Width() * ratio)), static_cast<int>(std::ceil(client.Height() * ratio)));
    dc.SetDeviceScale(ratio);
    view->PaintNow(&dc);
    EXPECT_TRUE(dc.Image().save(QString::fromStdString(std::string(KORRIN_BINARY_DIR) + "/" + whole)));
  }
  view->GetParentFrame()->MoveWindow(0, 0, 260, 200);
  platform::PumpFor(20);
  char shot[96];
  std::snprintf(shot, sizeof shot, "velmora_cells_%s_ratio%g.png", f.name, ratio);
  CheckCells(face, ratio, shot);
}

INSTANTIATE_TEST_SUITE_P(Fonts, CellsAtRatio,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Values(1.0, 1.5, 2.0)));

}  // namespace
