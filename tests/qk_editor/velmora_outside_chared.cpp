// The character editor on a real font: DejaVu Sans made into a QK font (its letters
// under their character codes) opens; a double click on "A" opens its editor frame,
// a second one brings it forward; the filled display of the editor agrees with
// FreeType's rendering of the same glyph at the same scale.
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <QImage>
#include <algorithm>
#include <cmath>

#include "velmora_char_editor.h"
#include "dejavu_qk_font.h"
#include "real_glyphs.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

struct Face {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  explicit Face(const char* path) {
    if (FT_Init_FreeType(&lib) == 0 && FT_New_Face(lib, path, 0, &face) != 0) face = nullptr;
  }
  ~Face() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};

// The letters of DejaVu Sans under their codes, the font's em as body size and its
// descender as distance.
bool MakeLetterFont(const std::string& qk, const Face& face) {
  dejavu_qk::FontSpec spec;
  spec.bodySize = face.face->units_per_EM, spec.distance = -face.face->descender, spec.take = dejavu_qk::IsLetter;
  return dejavu_qk::WriteFont(qk, spec) == 52;
}

struct RealEditorTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    font = dir / "dejavu-letters.qk";
    ASSERT_NE(face.face, nullptr);
    ASSERT_TRUE(MakeLetterFont(font, face));
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
  }
  int IndexOf(int number) const {
    const auto& n = view->GetDocument()->Numbers();
    return static_cast<int>(std::find(n.begin(), n.end(), number) - n.begin());
  }
  ViewCharEditor* DoubleClick(int number) {
    const int index = IndexOf(number);
    view->EnsureVisible(index);
    view->OnLButtonDblClk(0, view->CellClientRect(index).CenterPoint());
    CCharCellWnd* cell = view->Cell(index);
    return cell && cell->m_pCharFrame ? cell->m_pCharFrame->m_pEditor : nullptr;
  }
  static std::string Caption(CFrameWnd* f) {
    CString t;
    f->GetWindowText(t);
    return t.str();
  }
  Face face{real_glyphs::font_path()};
  std::string font;
  CVelmoraView* view = nullptr;
};

TEST_F(RealEditorTest, DoubleClickOnACellOpensItsFrameAndASecondOneActivatesIt) {
  ViewCharEditor* a = DoubleClick('A');
  ASSERT_NE(a, nullptr);
  CFrameWnd* frame = a->GetParentFrame();
  EXPECT_EQ(Caption(frame), "Index of char is  65 (x41)");
  EXPECT_GT(a->m_CharData.PointCount(), 0);
  view->SetFocus();
  ViewCharEditor* b = DoubleClick('B');
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Caption(b->GetParentFrame()), "Index of char is  66 (x42)");
  view->SetFocus();
  EXPECT_EQ(DoubleClick('A'), a);
  EXPECT_EQ(app->m_charEditorList.size(), 2u);
  platform::PumpFor(50);
  Screenshot("velmora_editors_a_b.png");
  CRasterDC dc(300, 200);
  a->PaintNow(&dc);
  const std::string painted = view->GetDocument()->GetTitle().str() + "--65 (0x41)";
  EXPECT_EQ(Caption(frame), painted);
  frame->OnUpdateFrameTitle(TRUE);
  EXPECT_EQ(Caption(frame), painted);
}

// The filled display of the editor at its fitted zoom against FreeType's unhinted
// rendering of the same glyph at the same scale and place.
TEST_F(RealEditorTest, FilledDisplayAgreesWithFreeType) {
  for (char letter : {'A', 'g', 'R', 'e', 'S'}) {
    SCOPED_TRACE(letter);
    view->SetFocus();
    ViewCharEditor* editor = DoubleClick(letter);
    ASSERT_NE(editor, nullptr);
    editor->m_IsFillDisplaySet = 1;
    editor->m_DisplayMode = kDisplayFilled;
    editor->m_IsMarksSet = 0;
    editor->m_colFillDisplay = RGB(0, 0, 0);
    editor->m_colOutline = RGB(0, 0, 0);
    CRect client;
    editor->GetClientRect(&client);
    CRasterDC dc(client.Width(), client.Height());
    editor->PaintNow(&dc);
    // Where the glyph's units land in device pixels.
    CRasterDC probe(client.Width(), client.Height());
    editor->OnPrepareDC(&probe);
    QKCharData& g = editor->m_CharData;
    const int upem = face.face->units_per_EM;
    float lo = 1e9f;
    {
      HandleClass x(g.m_hX, 1);
      const auto* xs = static_cast<const float*>(x.Lock());
      for (int i = 0; i < g.PointCount(); ++i) lo = std::min(lo, xs[i]);
    }
    const float originX = lo - g.m_header[9];  // the glyph's own left edge
    CPoint o(editor->m_pDisplay->xPos(originX), editor->m_pDisplay->yPos(0.0f));
    CPoint e(editor->m_pDisplay->xPos(originX + upem), editor->m_pDisplay->yPos(0.0f));
    probe.LPtoDP(&o, 1);
    probe.LPtoDP(&e, 1);
    const double ppu = static_cast<double>(e.x - o.x) / upem;
    ASSERT_GT(ppu, 0.05);
    ASSERT_EQ(FT_Set_Char_Size(face.face, 0, static_cast<FT_F26Dot6>(std::lround(ppu * upem * 64)), 72, 72), 0);
    const FT_UInt index = FT_Get_Char_Index(face.face, static_cast<FT_ULong>(letter));
    ASSERT_EQ(FT_Load_Glyph(face.face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
    ASSERT_EQ(FT_Render_Glyph(face.face->glyph, FT_RENDER_MODE_NORMAL), 0);
    const FT_Bitmap& bm = face.face->glyph->bitmap;
    const int left = o.x + face.face->glyph->bitmap_left, top = o.y - face.face->glyph->bitmap_top;
    // Binary coverages over the box of both, with a margin.
    long inter = 0, uni = 0;
    const QImage& im = dc.Image();
    auto ours = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < im.width() && y < im.height() && qGreen(im.pixel(x, y)) < 128;
    };
    auto theirs = [&](int x, int y) {
      const int i = x - left, j = y - top;
      return i >= 0 && j >= 0 && i < static_cast<int>(bm.width) && j < static_cast<int>(bm.rows) &&
             bm.buffer[j * bm.pitch + i] >= 128;
    };
    for (int y = top - 20; y < top + static_cast<int>(bm.rows) + 20; ++y)
      for (int x = left - 20; x < left + static_cast<int>(bm.width) + 20; ++x) {
        const bool p = ours(x, y), q = theirs(x, y);
        inter += p && q;
        uni += p || q;
      }
    ASSERT_GT(uni, 100);
    EXPECT_GT(static_cast<double>(inter) / uni, 0.9) << "intersection over union";
  }
}

}  // namespace
