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

#include "real_glyphs.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

struct Face {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  explicit Face(const std::string& path) {
    if (FT_Init_FreeType(&lib) == 0 && FT_New_Face(lib, path.c_str(), 0, &face) != 0) face = nullptr;
  }
  ~Face() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};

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
      const int w = right - left, h = bottom - top;
      // Our outline: the dark grey pixels (the red number left out).
      std::vector<char> ours(static_cast<size_t>(w * h), 0);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          if (top + y >= sepTop && top + y <= sepBottom) continue;
          const COLORREF c = dc.GetPixel(left + x, top + y);
          const int R = GetRValue(c), G = GetGValue(c), B = GetBValue(c);
          if (G < 128 && std::abs(R - G) < 40 && std::abs(B - G) < 40) ours[static_cast<size_t>(y * w + x)] = 1;
        }
      // FreeType: the same em in device pixels; the display centres the glyph's width
      // on half the em.
      QKCharData glyph;
      ASSERT_TRUE(view->GetDocument()->ReadCharacter(static_cast<int>(index) + 1, glyph));
      const int em = static_cast<std::uint16_t>(view->GetDocument()->m_header.Word(QKFontHeader::kBodySize));
      const int shift = em / 2 - (glyph.m_header[13] - glyph.m_header[12]) / 2;
      const double devX = (ox - scroll.x + shift * ppu) * ratio, devY = (by - scroll.y) * ratio;
      const int ppem = static_cast<int>(std::lround(ppu * face.face->units_per_EM * ratio));
      ASSERT_EQ(FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(ppem)), 0);
      ASSERT_EQ(FT_Load_Glyph(face.face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
      const double fx = devX - std::floor(devX), fy = devY - std::floor(devY);
      FT_Outline_Translate(&face.face->glyph->outline, static_cast<FT_Pos>(std::lround(fx * 64)),
                           -static_cast<FT_Pos>(std::lround(fy * 64)));
      ASSERT_EQ(FT_Render_Glyph(face.face->glyph, FT_RENDER_MODE_NORMAL), 0);
      const FT_Bitmap& bm = face.face->glyph->bitmap;
      std::vector<float> cov(static_cast<size_t>(w * h), 0.0f);
      const int bx = static_cast<int>(std::floor(devX)) + face.face->glyph->bitmap_left - left;
      const int byTop = static_cast<int>(std::floor(devY)) - face.face->glyph->bitmap_top - top;
      for (unsigned j = 0; j < bm.rows; ++j)
        for (unsigned i = 0; i < bm.width; ++i) {
          const int x = bx + static_cast<int>(i), y = byTop + static_cast<int>(j);
          if (x >= 0 && y >= 0 && x < w && y < h)
            cov[static_cast<size_t>(y * w + x)] = bm.buffer[j * static_cast<unsigned>(bm.pitch) + i] / 255.0f;
        }
      // FreeType's edge: pixels that are partly covered or border on the other side.
      auto cv = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : cov[static_cast<size_t>(y * w + x)]; };
      std::vector<char> edge(static_cast<size_t>(w * h), 0);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const float c = cv(x, y);
          const bool in = c >= 0.5f;
          bool e = c > 0.05f && c < 0.95f;
          for (int dy = -1; dy <= 1 && !e; ++dy)
            for (int dx = -1; dx <= 1 && !e; ++dx) e = (cv(x + dx, y + dy) >= 0.5f) != in;
          edge[static_cast<size_t>(y * w + x)] = e;
        }
      auto near = [&](const std::vector<char>& m, int x, int y, int d) {
        for (int dy = -d; dy <= d; ++dy)
          for (int dx = -d; dx <= d; ++dx) {
            const int X = x + dx, Y = y + dy;
            if (X >= 0 && Y >= 0 && X < w && Y < h && m[static_cast<size_t>(Y * w + X)]) return true;
          }
        return false;
      };
      const int d = static_cast<int>(std::ceil(3.0 * ratio));
      int inkCount = 0, inkOnEdge = 0, edgeCount = 0, edgeCovered = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          if (top + y >= sepTop && top + y <= sepBottom) continue;
          if (ours[static_cast<size_t>(y * w + x)]) {
            ++inkCount;
            if (near(edge, x, y, d)) ++inkOnEdge;
          }
          if (edge[static_cast<size_t>(y * w + x)] && cv(x, y) > 0.05f) {
            ++edgeCount;
            if (near(ours, x, y, d)) ++edgeCovered;
          }
        }
      if (std::getenv("KORRIN_CELL_TRACE")) {
        double ax = 0, ay = 0, an = 0, ex = 0, ey = 0, en = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            if (ours[static_cast<size_t>(y * w + x)]) ax += x, ay += y, ++an;
            if (edge[static_cast<size_t>(y * w + x)] && cv(x, y) > 0.05f) ex += x, ey += y, ++en;
          }
        std::fprintf(stderr, "%c %.1f ours (%.2f, %.2f) theirs (%.2f, %.2f)\n", letter, ratio, ax / an, ay / an, ex / en, ey / en);
      }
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
