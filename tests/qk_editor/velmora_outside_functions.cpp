// The character functions on real glyphs and against outside tools: Improve Points on
// DejaVu Sans glyphs (Display only leaves them byte for byte, OK corrects with one undo
// state and no marks), and Hidden Line's "Union" of two overlapping polygons equals
// Shapely's union.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "corvex_selection.h"
#include "parameter_dialogs.h"
#include "real_glyphs.h"
#include "velmora_mouse_driver.h"

namespace {
using namespace velmora_test;
using namespace velmora_mouse;

struct RealFunctionsTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    font = dir / "chars.qk";
    ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 4, 64));
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    CVelmoraView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    const auto& n = view->GetDocument()->Numbers();
    const int index = static_cast<int>(std::find(n.begin(), n.end(), 65) - n.begin());
    view->EnsureVisible(index);
    view->OnLButtonDblClk(0, view->CellClientRect(index).CenterPoint());
    ed = view->Cell(index)->m_pCharFrame->m_pEditor;
    ASSERT_NE(ed, nullptr);
  }
  std::string font;
  ViewCharEditor* ed = nullptr;
};

TEST_F(RealFunctionsTest, ImprovePointsOnDejaVuGlyphs) {
  std::string error;
  const std::vector<real_glyphs::Glyph>& glyphs = real_glyphs::dejavu_sans(&error);
  ASSERT_FALSE(glyphs.empty()) << error;
  int checked = 0, corrected = 0;
  for (const real_glyphs::Glyph& g : glyphs) {
    if (g.name != "a" && g.name != "g" && g.name != "B" && g.name != "S" && g.name != "ampersand" && g.name != "at")
      continue;
    SCOPED_TRACE(g.name);
    ed->m_CharData.FreeArrays();
    real_glyphs::to_char_data(g, ed->m_CharData);
    ed->m_lstUndo.clear();
    ed->m_nUndoPos = 0;
    const GlyphPoints original = PointsOf(ed->m_CharData);
    ScriptedDialogs dialogs;
    auto answer = [&](bool displayOnly) {
      dialogs.answers.push_back([displayOnly](CDialog& d) {
        auto& dlg = static_cast<CImproveFunctionDlg&>(d);
        for (int id = 1107; id <= 1126; ++id) dlg.CheckDlgButton(id, 1);
        if (displayOnly) dlg.OnDisplayOnly();
        else dlg.OnOK();
      });
    };
    answer(true);
    ed->OnFunctionsImprovePoints();
    EXPECT_EQ(PointsOf(ed->m_CharData), original);
    EXPECT_TRUE(ed->m_lstUndo.empty());
    ASSERT_NE(ed->m_pImproverMarks, nullptr);
    EXPECT_LE(ed->m_pImproverMarks->m_nCount, 1000);
    ed->OnFunctionsImprovePoints();  // I: the marks go
    EXPECT_EQ(ed->m_pImproverMarks, nullptr);
    answer(false);
    ed->OnFunctionsImprovePoints();
    EXPECT_EQ(ed->m_lstUndo.size(), 1u);
    EXPECT_EQ(ed->m_pImproverMarks, nullptr);
    EXPECT_FALSE(ed->m_bImproverMarksShown);
    if (!(PointsOf(ed->m_CharData) == original)) ++corrected;
    ed->OnEditUndo();
    EXPECT_EQ(PointsOf(ed->m_CharData).k, original.k);
    ++checked;
  }
  EXPECT_EQ(checked, 6);
  RecordProperty("corrected", corrected);
}

TEST_F(RealFunctionsTest, HiddenLineUnionEqualsShapelysUnion) {
  qitest::Glyph g;
  const float a[][2] = {{1000, 1000}, {6000, 1000}, {6000, 5000}, {1000, 5000}};
  const float b[][2] = {{4000, 3000}, {9000, 2000}, {8000, 8000}, {3000, 7000}};
  for (auto* poly : {&a, &b}) {
    for (int i = 0; i < 4; ++i) g.Add(i == 0 ? 12 : 13, (*poly)[i][0], (*poly)[i][1]);
    g.Add(13, (*poly)[0][0], (*poly)[0][1]);
  }
  g.Finish(10000, 1000);
  ed->m_CharData.FreeArrays();
  velmora_fonts::Fill(ed->m_CharData, g);
  Corvex_SelectAllPoints(&ed->m_CharData);
  ScriptedDialogs dialogs;
  dialogs.answers.push_back([](CDialog& d) { d.OnOK(); });  // left at "Union"
  ed->OnBatchHiddenLine();
  ASSERT_EQ(dialogs.shown, std::vector<UINT>{IDD_HIDDEN_LINES});
  const GlyphPoints r = PointsOf(ed->m_CharData);
  for (int s : r.sel) EXPECT_EQ(s, 0);
  std::ostringstream py;
  py.precision(9);
  py << "from shapely.geometry import Polygon\nfrom shapely.ops import unary_union\nimport sys\n"
        "want = unary_union([Polygon([(1000,1000),(6000,1000),(6000,5000),(1000,5000)]),"
        "Polygon([(4000,3000),(9000,2000),(8000,8000),(3000,7000)])])\nrings = [";
  for (int k = 0; k < ed->m_CharData.m_nContours; ++k) {
    const int s = Corvex_FindStartPoint(&ed->m_CharData, k), e = Corvex_FindEndPoint(&ed->m_CharData, k);
    py << "[";
    for (int i = s; i >= 0 && i <= e; ++i) py << "(" << r.x[i] << "," << r.y[i] << "),";
    py << "],";
  }
  py << "]\nassert len(rings) == 1, len(rings)\ngot = Polygon(rings[0])\n"
        "d = got.symmetric_difference(want).area\n"
        "print('union area', want.area, 'got', got.area, 'difference', d)\n"
        "sys.exit(0 if d < 1e-6 * want.area + 50 else 1)\n";
  const std::string script = dir / "union.py";
  std::ofstream(script) << py.str();
  EXPECT_EQ(std::system(("/usr/bin/python3 " + script).c_str()), 0);
}

}  // namespace
