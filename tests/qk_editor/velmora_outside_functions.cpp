// The character functions on real glyphs and against outside tools: Improve Points on
// DejaVu Sans glyphs (Display only leaves them byte for byte, OK corrects with one undo
// state and no marks), and Hidden Line's "Union" of two overlapping polygons equals
// Shapely's union; Contouring on Liberation Serif's "8".
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "corvex_contouring.h"
#include "corvex_selection.h"
#include "parameter_dialogs.h"
#include "real_glyphs.h"
#include "velmora_mouse_driver.h"

namespace {
using namespace velmora_test;
using namespace velmora_mouse;

// Each test starts with an editor frame open on character 65 of a freshly made QK font, and ed
// points to that frame's editor. The tests then put their own outlines into ed->m_CharData, so the
// font mainly serves to get a working editor.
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
    // The position in Numbers(), not the character number, is what EnsureVisible, CellClientRect
    // and Cell take: if the list began 60, 65, the index would be 1.
    const int index = static_cast<int>(std::find(n.begin(), n.end(), 65) - n.begin());
    view->EnsureVisible(index);
    // The double click opens the frame that Cell(index) hands out below. The cell is scrolled into
    // view first, because its client rectangle is only read here.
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
    // One editor serves all six glyphs, so the arrays and the undo list of the glyph before have
    // to go first. Otherwise the undo counts below would include earlier rounds.
    ed->m_CharData.FreeArrays();
    real_glyphs::to_char_data(g, ed->m_CharData);
    ed->m_lstUndo.clear();
    ed->m_nUndoPos = 0;
    const GlyphPoints original = PointsOf(ed->m_CharData);
    ScriptedDialogs dialogs;
    // Queues the reply for one dialog. The inner lambda runs later, when the dialog opens, so it
    // holds displayOnly by value; by then this call has returned.
    auto answer = [&](bool displayOnly) {
      dialogs.answers.push_back([displayOnly](CDialog& d) {
        auto& dlg = static_cast<CImproveFunctionDlg&>(d);
        // Ticks the twenty controls 1107 to 1126, so the result does not hang on the state the
        // dialog opens with.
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
    // No reply is queued for this call, since with marks showing it is expected to remove them.
    // They must be gone before the next call, which is to open the dialog again and take the OK
    // reply.
    ed->OnFunctionsImprovePoints();  // I: the marks go
    EXPECT_EQ(ed->m_pImproverMarks, nullptr);
    answer(false);
    ed->OnFunctionsImprovePoints();
    EXPECT_EQ(ed->m_lstUndo.size(), 1u);
    EXPECT_EQ(ed->m_pImproverMarks, nullptr);
    EXPECT_FALSE(ed->m_bImproverMarksShown);
    // Counted, not required: a glyph may need no correction. The total only goes into the test
    // report through RecordProperty.
    if (!(PointsOf(ed->m_CharData) == original)) ++corrected;
    ed->OnEditUndo();
    EXPECT_EQ(PointsOf(ed->m_CharData).k, original.k);
    ++checked;
  }
  // One for each name in the filter above, so a name that the font does not supply fails here and
  // is not skipped silently.
  EXPECT_EQ(checked, 6);
  RecordProperty("corrected", corrected);
}

TEST_F(RealFunctionsTest, HiddenLineUnionEqualsShapelysUnion) {
  qitest::Glyph g;
  // Corner (6000,5000) of a lies inside b and corner (4000,3000) of b inside a. The outlines cross
  // at (6000,2600) and (3500,5000), so the union is one ring without a hole.
  const float a[][2] = {{1000, 1000}, {6000, 1000}, {6000, 5000}, {1000, 5000}};
  const float b[][2] = {{4000, 3000}, {9000, 2000}, {8000, 8000}, {3000, 7000}};
  for (auto* poly : {&a, &b}) {
    // Code 12 starts a contour and 13 continues it. The first corner is added again after the
    // loop, so a polygon has five points and is closed explicitly.
    for (int i = 0; i < 4; ++i) g.Add(i == 0 ? 12 : 13, (*poly)[i][0], (*poly)[i][1]);
    g.Add(13, (*poly)[0][0], (*poly)[0][1]);
  }
  g.Finish(10000, 1000);
  ed->m_CharData.FreeArrays();
  velmora_fonts::Fill(ed->m_CharData, g);
  // All points go in selected, and the check on r.sel below wants none still selected in the
  // result.
  Corvex_SelectAllPoints(&ed->m_CharData);
  ScriptedDialogs dialogs;
  dialogs.answers.push_back([](CDialog& d) { d.OnOK(); });  // left at "Union"
  ed->OnBatchHiddenLine();
  ASSERT_EQ(dialogs.shown, std::vector<UINT>{IDD_HIDDEN_LINES});
  const GlyphPoints r = PointsOf(ed->m_CharData);
  for (int s : r.sel) EXPECT_EQ(s, 0);
  std::ostringstream py;
  // The default six digits would turn 5384.6154 into 5384.62, and the area difference would then
  // measure the rounding too.
  py.precision(9);
  py << "from shapely.geometry import Polygon\nfrom shapely.ops import unary_union\nimport sys\n"
        "want = unary_union([Polygon([(1000,1000),(6000,1000),(6000,5000),(1000,5000)]),"
        "Polygon([(4000,3000),(9000,2000),(8000,8000),(3000,7000)])])\nrings = [";
  for (int k = 0; k < ed->m_CharData.m_nContours; ++k) {
    const int s = Corvex_FindStartPoint(&ed->m_CharData, k), e = Corvex_FindEndPoint(&ed->m_CharData, k);
    py << "[";
    // Both ends belong to the contour. A negative start index writes an empty ring instead of
    // reading before the arrays.
    for (int i = s; i >= 0 && i <= e; ++i) py << "(" << r.x[i] << "," << r.y[i] << "),";
    py << "],";
  }
  // The symmetric difference compares regions, so start point, direction and extra points on an
  // edge do not matter. Here the areas are 20,000,000 + 25,000,000 - 4,900,000 = 40,100,000, which
  // allows a difference of about 90 square units.
  py << "]\nassert len(rings) == 1, len(rings)\ngot = Polygon(rings[0])\n"
        "d = got.symmetric_difference(want).area\n"
        "print('union area', want.area, 'got', got.area, 'difference', d)\n"
        "sys.exit(0 if d < 1e-6 * want.area + 50 else 1)\n";
  const std::string script = dir / "union.py";
  // The temporary stream closes at the end of this statement, so the script is completely on disk
  // before Python starts.
  std::ofstream(script) << py.str();
  EXPECT_EQ(std::system(("/usr/bin/python3 " + script).c_str()), 0);
}

// Liberation Serif's "8" (character 28 at the font's own 2048 units) as a one-character
// QK font, opened in an editor frame.
struct RealContouringTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    std::string error;
    const auto& glyphs = real_glyphs::of_font("/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", &error);
    const real_glyphs::Glyph* eight = real_glyphs::find(glyphs, "eight");
    ASSERT_NE(eight, nullptr) << error;
    // A copy, because the test still needs the point count after SetUp has returned.
    source = *eight;
    font = dir / "serif.qk";
    KorrinFileAccessParam p;
    std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", font.c_str());
    p.m_nCommandCode = 1;
    p.m_nUnit = 23;
    p.AllocIOBuffer();
    QKFontHeader h{};
    Lodrix_OpenFont(&p, &h);
    ASSERT_EQ(p.m_nStatus, 0);
    // The body size equals the 2048 units of the source font. The header goes into the I/O buffer
    // before the character and the font are saved, and the file is closed before the application
    // opens it.
    h.Word(QKFontHeader::kBodySize) = 2048;
    h.Word(QKFontHeader::kDistance) = 434;
    {
      HandleClass buf(p.m_hIOBuffer, 1);
      Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
    }
    QKCharData c;
    real_glyphs::to_char_data(source, c);
    Lodrix_SaveCharKXY(&p, 28, &c);
    Lodrix_SaveFont(&p);
    Lodrix_CloseFont(&p);
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    CVelmoraView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    const auto& n = view->GetDocument()->Numbers();
    const int index = static_cast<int>(std::find(n.begin(), n.end(), 28) - n.begin());
    // std::find gives the end when 28 is absent, which makes index equal to n.size(); the cell
    // calls below must not see that value.
    ASSERT_LT(index, static_cast<int>(n.size()));
    view->EnsureVisible(index);
    view->OnLButtonDblClk(0, view->CellClientRect(index).CenterPoint());
    ed = view->Cell(index)->m_pCharFrame->m_pEditor;
    ASSERT_NE(ed, nullptr);
  }
  // Contouring through the dialog: one distance for X and Y of the first contour, the
  // others 0, without the original contour, corners kept, overlaps removed.
  void Contour(float steps) {
    ScriptedDialogs dialogs;
    dialogs.answers.push_back([steps](CDialog& d) {
      auto& dlg = static_cast<CContouringDlg&>(d);
      // Loads the controls into the members first, so fields not set here keep what the dialog
      // shows. UpdateData(FALSE) then puts the new values into the controls before OnOK, which
      // would otherwise find the old ones there.
      dlg.UpdateData(TRUE);
      dlg.m_fContourX1 = dlg.m_fContourY1 = steps;
      dlg.m_fContourX2 = dlg.m_fContourY2 = 0;
      dlg.m_bWithOriginal = 0;
      dlg.m_bCutCorners = 0;
      dlg.m_bRemoveOverlaps = 1;
      dlg.UpdateData(FALSE);
      dlg.OnOK();
    });
    ed->OnBatchContouring();
    ASSERT_EQ(dialogs.shown, std::vector<UINT>{IDD_CONTOURING});
  }
  real_glyphs::Glyph source;
  std::string font;
  ViewCharEditor* ed = nullptr;
};

// Thinned by one step (100 units: every stroke is narrower than two) nothing is left:
// the character becomes empty, and a message says why (the grown counters do not stay
// behind as filled shapes). Grown by 30 steps (3000 units, far past the frame) it is one
// contour around the glyph's box grown by the distance, without a message. Undo brings
// the "8" back each time.
TEST_F(RealContouringTest, ThinnedPastItsStrokesAndGrownFarPastItsFrame) {
  const GlyphPoints original = PointsOf(ed->m_CharData);
  // Shows that saving and reopening the font kept the number of points, before any contouring is
  // judged against this outline.
  ASSERT_EQ(original.k.size(), static_cast<size_t>(source.n()));
  const auto [x0, x1] = std::minmax_element(original.x.begin(), original.x.end());
  const auto [y0, y1] = std::minmax_element(original.y.begin(), original.y.end());
  struct Case {
    float steps;
    bool empty;
  };
  for (const Case c : {Case{-1.0f, true}, Case{30.0f, false}}) {
    SCOPED_TRACE(c.steps);
    // Made anew for each case, so ui.shown holds only the messages of this one.
    ScriptedUi ui;
    Contour(c.steps);
    EXPECT_EQ(ed->m_lstUndo.size(), 1u);
    const GlyphPoints r = PointsOf(ed->m_CharData);
    if (c.empty) {
      EXPECT_EQ(ed->m_CharData.PointCount(), 0);
      EXPECT_EQ(ed->m_CharData.m_nContours, 0);
      ASSERT_EQ(ui.shown.size(), 1u);
      EXPECT_EQ(ui.shown[0].text, Corvex_ContouringStatusText(kContouringVanished));
    } else {
      EXPECT_TRUE(ui.shown.empty());
      ASSERT_FALSE(r.k.empty());
      EXPECT_EQ(std::count(r.k.begin(), r.k.end(), short(12)), 1);
      // One step is 100 units: 30 steps give d = 3000 and a slack of 60, so the left edge must lie
      // within 60 units of *x0 - 3000.
      const float d = 100 * c.steps, slack = 0.02f * d;
      const auto [rx0, rx1] = std::minmax_element(r.x.begin(), r.x.end());
      const auto [ry0, ry1] = std::minmax_element(r.y.begin(), r.y.end());
      EXPECT_NEAR(*rx0, *x0 - d, slack);
      EXPECT_NEAR(*rx1, *x1 + d, slack);
      EXPECT_NEAR(*ry0, *y0 - d, slack);
      EXPECT_NEAR(*ry1, *y1 + d, slack);
    }
    ed->OnEditUndo();
    EXPECT_EQ(PointsOf(ed->m_CharData), original);
    // The undo list is emptied so that the next case can again expect exactly one state.
    ed->m_lstUndo.clear();
    ed->m_nUndoPos = 0;
  }
}
}  // namespace
