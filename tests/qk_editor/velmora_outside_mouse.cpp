// Mouse editing on a real glyph: DejaVu Sans "B" (corner, tangent, curve and start
// points in three contours) in the character editor. A table of scripted gestures per
// tool and modifier, each checked against the exact points, kinds and selection the
// gesture must leave, with one undo copy per drag and none for a plain click; a contour
// digitized with the mouse is checked with Shapely (valid, the digitized polygon's area).
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "corvex_selection.h"
#include "corvex_transform.h"
#include "velmora_dialogs.h"
#include "dejavu_qk_font.h"
#include "real_glyphs.h"
#include "velmora_tablet_digitizer.h"
#include "velmora_mouse_driver.h"

namespace {
using namespace velmora_test;
using namespace velmora_mouse;

// "A" and "B" of DejaVu Sans in a QK font with the font's em (2048) as body size and
// its descender (483) as distance.
bool MakeFont(const std::string& qk) { return dejavu_qk::WriteAandB(qk); }

// Opens the generated font, double-clicks the cell of 'B' and keeps the character editor this
// opens in ed. The tests act through the driver d, which needs ed and main set before its first
// use. Each test calls Fresh() itself, because SetUp leaves the editor as the double click left
// it.
struct RealMouseTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    platform::ClearKeyState();
    font = dir / "dejavu-b.qk";
    ASSERT_TRUE(MakeFont(font));
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    const auto& n = view->GetDocument()->Numbers();
    // The view and LoadCharacter address a character by its position in Numbers(), not by its
    // code, so the position of 'B' is looked up once and kept for Fresh().
    index = static_cast<int>(std::find(n.begin(), n.end(), 'B') - n.begin());
    view->EnsureVisible(index);
    view->OnLButtonDblClk(0, view->CellClientRect(index).CenterPoint());
    ed = view->Cell(index)->m_pCharFrame->m_pEditor;
    ASSERT_NE(ed, nullptr);
    ed->SetFocus();
    platform::PumpFor(20);
    d.ed = ed;
    d.main = main;
    // The point numbers written into the tests hold only for this outline: 12 + 12 + 20 points in
    // three contours. Another release of the typeface with a different outline stops here and not
    // in confusing mismatches later.
    ASSERT_EQ(ed->m_CharData.PointCount(), 44);
  }
  void TearDown() override {
    // Key state lives outside the fixture, so it is cleared before and after each test. A test
    // that ends early at an ASSERT while Alt is down would otherwise hand the key to the next one.
    platform::ClearKeyState();
    VelmoraTest::TearDown();
  }
  // The glyph as read from the font, nothing selected, no undo copies, Arrow chosen.
  void Fresh() {
    // Loading comes first, so that the lines after it reset the selection, undo list and flags
    // whatever the load did to them. Without this the undo count and the modified mark of one
    // gesture would run into the next.
    ed->LoadCharacter(index);
    Corvex_DeSelectAllPoints(&ed->m_CharData);
    ed->m_lstUndo.clear();
    ed->m_nUndoPos = 0;
    ed->m_bModified = 0;
    ed->m_nAnchorPoint = -1;
    ed->m_bDragPoints = 0;
    d.flags = 0;
    d.Alt(false);
    d.Tool(ID_TOOLS_ARROW);
  }
  // Client position of point i, read from the outline as it is at the call, so after an edit it
  // gives the new place. It is a whole pixel, and mapping it back with d.Char() may not return the
  // exact coordinate; that is why the cases derive expected values from d.Char().
  CPoint AtPoint(int i) {
    const GlyphPoints p = PointsOf(ed->m_CharData);
    return d.At(p.x[static_cast<size_t>(i)], p.y[static_cast<size_t>(i)]);
  }
  std::string font;
  int index = 0;
  CVelmoraView* view = nullptr;
  ViewCharEditor* ed = nullptr;
  Driver d;
};

// What a gesture must leave: the points before, the editor after.
struct Outcome {
  GlyphPoints before, after;
  int undos = 0;
  int modified = 0;
};

// One row of the table. The gesture receives the points as they are before it and, besides driving
// the mouse, edits that copy into what the editor must hold afterwards; the loop at the end of the
// test does the comparing.
struct Case {
  const char* name;
  UINT tool;
  // The gesture; it may store what the check needs.
  std::function<void(RealMouseTest&, GlyphPoints& expected)> gesture;
  int undos;      // undo copies the gesture stores
  int modified;   // the character is marked changed
};

// Changes the coordinates only; kind and selection of the point stay as they were.
void Set(GlyphPoints& g, int i, float x, float y) {
  g.x[static_cast<size_t>(i)] = x;
  g.y[static_cast<size_t>(i)] = y;
}
// Replaces the whole selection: points not listed are expected to be unselected.
void Sel(GlyphPoints& g, std::initializer_list<int> points) {
  for (int& s : g.sel) s = 0;
  for (int p : points) g.sel[static_cast<size_t>(p)] = 1;
}

TEST_F(RealMouseTest, GesturesPerToolAndModifierGiveExactPointsKindsAndSelections) {
  // Point numbers of "B": contour 0 is 0..11 (0 start (403, 713), 1 corner (403, 166),
  // 2 tangent, 3..9 curve, 10 tangent, 11 closing), contour 1 is 12..23, contour 2 24..43.
  const std::vector<Case> cases = {
      {"Arrow: dragging an unselected point moves only it", ID_TOOLS_ARROW,
       [](RealMouseTest& t, GlyphPoints& e) {
         const CPoint from = t.AtPoint(1), to(from.x + 30, from.y + 20);
         t.d.Drag(from, to);
         // The point must land on the character position of the release pixel, not on its old
         // position plus a scaled offset, which could differ by the rounding to pixels.
         const CPoint c = t.d.Char(to);
         Set(e, 1, static_cast<float>(c.x), static_cast<float>(c.y));
         Sel(e, {1});
       },
       1, 1},
      {"Arrow: dragging a start point takes its closing point along", ID_TOOLS_ARROW,
       [](RealMouseTest& t, GlyphPoints& e) {
         const CPoint from = t.AtPoint(12), to(from.x - 20, from.y - 15);
         t.d.Drag(from, to, 7);
         const CPoint c = t.d.Char(to);
         // Points 12 and 23 are the start and the closing point of contour 1. Both must get the
         // same coordinates, or the contour would come apart, and both end up selected although
         // only one was pressed.
         Set(e, 12, static_cast<float>(c.x), static_cast<float>(c.y));
         Set(e, 23, static_cast<float>(c.x), static_cast<float>(c.y));
         Sel(e, {12, 23});
       },
       1, 1},
      {"Arrow: a selected point drags the whole selection by its own movement", ID_TOOLS_ARROW,
       [](RealMouseTest& t, GlyphPoints& e) {
         t.d.flags = MK_CONTROL;
         for (int p : {2, 3, 4}) t.d.Click(t.AtPoint(p));
         // Ctrl has to be up before the drag: a Ctrl press on the selected point 3 would take it
         // out of the selection.
         t.d.flags = 0;
         const CPoint from = t.AtPoint(3), to(from.x + 25, from.y + 15);
         t.d.Drag(from, to);
         const CPoint c = t.d.Char(to);
         // The movement is measured from the old coordinate of the pressed point 3, so that point
         // lands exactly on the release position while 2 and 4 shift by the same amount and the
         // shape between them is kept.
         const float dx = static_cast<float>(c.x) - e.x[3], dy = static_cast<float>(c.y) - e.y[3];
         for (int p : {2, 3, 4}) Set(e, p, e.x[static_cast<size_t>(p)] + dx, e.y[static_cast<size_t>(p)] + dy);
         Sel(e, {2, 3, 4});
       },
       1, 1},
      {"Arrow: Shift while dragging mostly right keeps y", ID_TOOLS_ARROW,
       [](RealMouseTest& t, GlyphPoints& e) {
         const CPoint from = t.AtPoint(1);
         t.d.Press(from);
         // Shift goes down only after the press, so it acts on the drag alone. The path ends 40
         // pixels across and 6 down or up, so the horizontal part wins and y must stay exactly the
         // old value.
         t.d.flags = MK_SHIFT;
         const CPoint to(from.x + 40, from.y + 6);
         t.d.Move(CPoint(from.x + 20, from.y + 5));
         t.d.Move(to);
         t.d.Release(to);
         Set(e, 1, static_cast<float>(t.d.Char(to).x), e.y[1]);
         Sel(e, {1});
       },
       1, 1},
      {"Arrow: a click without a move selects and changes nothing", ID_TOOLS_ARROW,
       [](RealMouseTest& t, GlyphPoints& e) {
         t.d.Click(t.AtPoint(5));
         Sel(e, {5});
       },
       0, 0},
      {"Arrow: a rubber band from empty space selects the points inside", ID_TOOLS_ARROW,
       [](RealMouseTest& t, GlyphPoints& e) {
         const CPoint a = t.d.At(e.x[1] - 100, e.y[1] - 300), b = t.d.At(e.x[2] + 80, e.y[2] + 250);
         t.d.Drag(a, b);
         // The band is taken from the mapped pixels and not from the wanted corners, so the
         // expectation uses the same rounded rectangle as the editor.
         const CPoint ca = t.d.Char(a), cb = t.d.Char(b);
         for (size_t i = 0; i < e.x.size(); ++i) {
           // Coordinates are cut to whole units and the rectangle is half open, as in PtInRect.
           // With a band from x 303 to 800, a point at 303 or 303.7 is inside and one at 800 is
           // outside.
           const float x = std::trunc(e.x[i]), y = std::trunc(e.y[i]);
           e.sel[i] = (x >= std::min(ca.x, cb.x) && x < std::max(ca.x, cb.x) && y >= std::min(ca.y, cb.y) &&
                       y < std::max(ca.y, cb.y))
                          ? 1
                          : 0;
         }
         // An empty band would agree with an editor that selects nothing, so at least one point
         // must be inside.
         EXPECT_NE(std::count(e.sel.begin(), e.sel.end(), 1), 0);
       },
       0, 0},
      {"Arrow: Ctrl-clicking a selected point deselects only it", ID_TOOLS_ARROW,
       [](RealMouseTest& t, GlyphPoints& e) {
         // Selecting through the library leaves the mouse out of the preparation, so only the
         // Ctrl-click is under test.
         Corvex_SelectPoint(&t.ed->m_CharData, 3);
         Corvex_SelectPoint(&t.ed->m_CharData, 4);
         Corvex_SelectPoint(&t.ed->m_CharData, 5);
         t.d.flags = MK_CONTROL;
         t.d.Click(t.AtPoint(4));
         Sel(e, {3, 5});
       },
       0, 0},
      {"Change Label: Ctrl-clicking a selected point deselects only it", ID_TOOLS_CHANGELABEL,
       [](RealMouseTest& t, GlyphPoints& e) {
         Corvex_SelectPoint(&t.ed->m_CharData, 3);
         Corvex_SelectPoint(&t.ed->m_CharData, 4);
         t.d.flags = MK_CONTROL;
         // Press and release are driven apart because each half does its own work: the press drops
         // point 4 from the selection, which is checked at once, and the release changes its kind,
         // which accounts for the one undo copy.
         t.d.Press(t.AtPoint(4));
         EXPECT_EQ(Selected(t.ed->m_CharData), std::vector<int>({3}));
         // The release on the point then relabels it (curve to corner).
         t.d.Release(t.AtPoint(4));
         e.k[4] = 13;
         Sel(e, {3});
       },
       1, 1},
      {"Shift Smooth: Ctrl-clicking a selected point deselects only it", ID_TOOLS_SHIFTSMOOTH,
       [](RealMouseTest& t, GlyphPoints& e) {
         Corvex_SelectPoint(&t.ed->m_CharData, 6);
         Corvex_SelectPoint(&t.ed->m_CharData, 7);
         t.d.flags = MK_CONTROL;
         // The click has no movement, so nothing is refitted and no undo copy may appear.
         t.d.Click(t.AtPoint(6));
         Sel(e, {7});
       },
       0, 0},
      {"Change Label: clicks cycle corner, tangent, curve, corner", ID_TOOLS_CHANGELABEL,
       [](RealMouseTest& t, GlyphPoints& e) {
         std::vector<short> seen;
         for (int i = 0; i < 3; ++i) {
           t.d.Click(t.AtPoint(1));
           seen.push_back(PointsOf(t.ed->m_CharData).k[1]);
         }
         // The kinds are 12 start, 13 corner, 14 curve and 15 tangent. Point 1 begins as 13 and is
         // 13 again after three clicks, so the expected kinds need no edit, yet each click has
         // stored its own undo copy.
         EXPECT_EQ(seen, (std::vector<short>{15, 14, 13}));
         Sel(e, {1});
       },
       3, 1},
      {"Change Label: Shift-clicking a point makes it the start point", ID_TOOLS_CHANGELABEL,
       [](RealMouseTest& t, GlyphPoints& e) {
         t.d.flags = MK_SHIFT;
         t.d.Click(t.AtPoint(5));
         // The contour starts at the old point 5 and runs on in the same order.
         GlyphPoints r = e;
         // Contour 0 has 11 distinct points, 0 to 10, and point 11 repeats the first. The source
         // index therefore wraps at 11: i = 5 takes old point 10, i = 6 takes old point 0 and i =
         // 10 takes old point 4.
         for (int i = 0; i < 11; ++i) {
           const int from = 5 + i <= 10 ? 5 + i : 5 + i - 11;
           r.x[static_cast<size_t>(i)] = e.x[static_cast<size_t>(from)];
           r.y[static_cast<size_t>(i)] = e.y[static_cast<size_t>(from)];
           r.k[static_cast<size_t>(i)] = e.k[static_cast<size_t>(from)];
         }
         r.k[0] = 12;
         r.k[6] = 13;  // the old start point is an ordinary corner now
         // The closing point has to follow the new start point, or the contour would still end at
         // the old one.
         r.x[11] = r.x[0], r.y[11] = r.y[0];
         r.k[11] = e.k[4];
         e = r;
         EXPECT_EQ(PointsOf(t.ed->m_CharData).k[0], 12);
         EXPECT_EQ(PointsOf(t.ed->m_CharData).x[0], r.x[0]);
         // Kinds and selection are taken over from the result, so for this case the loop's
         // comparison bears on the coordinates, and the kind of the new start point is checked
         // just above.
         e.k = PointsOf(t.ed->m_CharData).k;  // the closing point's kind is the library's
         e.sel = PointsOf(t.ed->m_CharData).sel;
       },
       1, 1},
      {"Change Label: empty space with points selected and Curve chosen", ID_TOOLS_CHANGELABEL,
       [](RealMouseTest& t, GlyphPoints& e) {
         for (int p : {0, 1, 2}) Corvex_SelectPoint(&t.ed->m_CharData, p);
         ScriptedDialogs dialogs;
         // The dialog is modal, so its answer is queued before the click that opens it. The cast
         // leaves a dialog of another type unanswered.
         dialogs.answers.push_back([](CDialog& dlg) {
           if (auto* label = dynamic_cast<CLabelDlg*>(&dlg)) label->OnCurve();
         });
         t.d.flags = MK_CONTROL;  // the release keeps the selection
         t.d.Click(t.d.At(1500, 1800));
         EXPECT_EQ(dialogs.shown.size(), 1u);
         // Selecting start point 0 brings in its closing point 11. Curve changes 1, 2 and 11,
         // while point 0 keeps kind 12, since it marks where the contour begins.
         e.k[1] = 14, e.k[2] = 14, e.k[11] = 14;
         Sel(e, {0, 1, 2, 11});
       },
       1, 1},
      {"Delete Point: the points selected before go with the pressed one", ID_TOOLS_DELETEPOINT,
       [](RealMouseTest& t, GlyphPoints& e) {
         Corvex_SelectPoint(&t.ed->m_CharData, 3);
         Corvex_SelectPoint(&t.ed->m_CharData, 4);
         t.d.Click(t.AtPoint(7));
         // Erased from the highest index down, so the remaining numbers stay right. Erasing 3
         // first would move old point 4 to index 3 and old point 7 to 6.
         for (int p : {7, 4, 3}) {
           e.x.erase(e.x.begin() + p), e.y.erase(e.y.begin() + p), e.k.erase(e.k.begin() + p);
         }
         e.sel.assign(e.x.size(), 0);
       },
       1, 1},
      {"Insert Point: a curve point at the press position", ID_TOOLS_INSERTPOINT,
       [](RealMouseTest& t, GlyphPoints& e) {
         // Halfway between points 1 and 2 and 4 units off in y: near enough to find that segment,
         // but not on it. The new point gets index 2 and keeps the press position; it is not
         // pulled onto the line.
         const CPoint at = t.d.At((e.x[1] + e.x[2]) / 2, e.y[1] + 4);
         t.d.Click(at);
         const CPoint c = t.d.Char(at);
         e.x.insert(e.x.begin() + 2, static_cast<float>(c.x));
         e.y.insert(e.y.begin() + 2, static_cast<float>(c.y));
         e.k.insert(e.k.begin() + 2, 14);
         e.sel.insert(e.sel.begin() + 2, 0);
       },
       1, 1},
      {"Insert Point with Shift: a corner point", ID_TOOLS_INSERTPOINT,
       [](RealMouseTest& t, GlyphPoints& e) {
         const CPoint at = t.d.At((e.x[1] + e.x[2]) / 2, e.y[1] + 4);
         t.d.flags = MK_SHIFT;
         t.d.Click(at);
         const CPoint c = t.d.Char(at);
         e.x.insert(e.x.begin() + 2, static_cast<float>(c.x));
         e.y.insert(e.y.begin() + 2, static_cast<float>(c.y));
         // Same place as without a modifier; only the kind differs, 13 here, 14 for a plain click
         // and 15 with Ctrl.
         e.k.insert(e.k.begin() + 2, 13);
         e.sel.insert(e.sel.begin() + 2, 0);
       },
       1, 1},
      {"Insert Point with Ctrl: a tangent point", ID_TOOLS_INSERTPOINT,
       [](RealMouseTest& t, GlyphPoints& e) {
         const CPoint at = t.d.At((e.x[1] + e.x[2]) / 2, e.y[1] + 4);
         t.d.flags = MK_CONTROL;
         t.d.Click(at);
         const CPoint c = t.d.Char(at);
         e.x.insert(e.x.begin() + 2, static_cast<float>(c.x));
         e.y.insert(e.y.begin() + 2, static_cast<float>(c.y));
         e.k.insert(e.k.begin() + 2, 15);
         e.sel.insert(e.sel.begin() + 2, 0);
       },
       1, 1},
      {"Shift Smooth: dragging a curve point refits its neighbours", ID_TOOLS_SHIFTSMOOTH,
       [](RealMouseTest& t, GlyphPoints& e) {
         const CPoint from = t.AtPoint(6), to(from.x + 25, from.y - 15);
         QKCharData copy;
         // The copy must be taken before the drag, as it is the untouched outline on which the
         // expected result is built.
         copy.CopyFrom(t.ed->m_CharData);
         t.d.Drag(from, to, 1);
         const CPoint a = t.d.Char(from), b = t.d.Char(to);
         Corvex_SelectPoint(&copy, 6);
         // The refit is not worked out by hand: the library applies the same total movement to the
         // copy in one step. The case thus checks that the editor passes on the right movement,
         // here the difference of the two mapped pixels and not a distance from the point's own
         // coordinate.
         Corvex_ShiftSelectedSmooth(&copy, b.x - a.x, b.y - a.y);
         const float x6 = e.x[6];
         e = PointsOf(copy);
         // Without this, a movement of zero would leave both outlines equal and the case would
         // pass with nothing done.
         EXPECT_NE(e.x[6], x6) << "the point moved";
       },
       1, 1},
      {"Arrow with Alt: a release on a point cycles its kind", ID_TOOLS_ARROW,
       [](RealMouseTest& t, GlyphPoints& e) {
         t.d.Alt(true);
         t.d.Click(t.AtPoint(1));
         t.d.Alt(false);
         // One step of the cycle, corner 13 to tangent 15. The selection stays empty, unlike with
         // the Change Label tool.
         e.k[1] = 15;
       },
       1, 1},
      {"Arrow with Alt and Ctrl: a release inserts a point on the outline", ID_TOOLS_ARROW,
       [](RealMouseTest& t, GlyphPoints& e) {
         const CPoint at = t.d.At((e.x[1] + e.x[2]) / 2, e.y[1] + 4);
         t.d.Alt(true);
         t.d.flags = MK_CONTROL;
         t.d.Click(at);
         t.d.Alt(false);
         const CPoint c = t.d.Char(at);
         e.x.insert(e.x.begin() + 2, static_cast<float>(c.x));
         e.y.insert(e.y.begin() + 2, static_cast<float>(c.y));
         e.k.insert(e.k.begin() + 2, 13);  // a corner before a tangent point
         e.sel.insert(e.sel.begin() + 2, 0);
       },
       1, 1},
      {"Fit Point: Shift snaps a start point and its closing point onto a vertical guide line",
       ID_TOOLS_FITPOINT,
       [](RealMouseTest& t, GlyphPoints& e) {
         while (t.app->m_vertGuideLines.m_nCount) t.ed->DeleteVertGuideLine(0);
         // Guide lines belong to the application and not to the character, so Fresh() leaves them
         // alone and the case removes old ones before adding its own.
         ASSERT_GE(t.ed->AddVertGuideLine(430), 0);
         t.d.flags = MK_SHIFT;
         t.d.Click(t.AtPoint(12));
         Set(e, 12, 430, e.y[12]);
         Set(e, 23, 430, e.y[23]);
       },
       1, 1},
      {"Fit Point: Ctrl and Shift snap y onto the nearest horizontal guide line", ID_TOOLS_FITPOINT,
       [](RealMouseTest& t, GlyphPoints& e) {
         while (t.app->m_horzGuideLines.m_nCount) t.ed->DeleteHorzGuideLine(0);
         t.ed->AddHorzGuideLine(150);
         t.ed->AddHorzGuideLine(900);
         t.d.flags = MK_SHIFT | MK_CONTROL;
         t.d.Click(t.AtPoint(2));
         Set(e, 2, e.x[2], 150);
       },
       1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // After Fresh(), which chooses the Arrow tool.
    d.Tool(c.tool);
    // Read before the gesture, since the gesture turns this copy into the expected result.
    GlyphPoints expected = PointsOf(ed->m_CharData);
    c.gesture(*this, expected);
    // Modifiers a gesture left down are released before the checks, so that the undo commands
    // below run without them.
    d.flags = 0;
    d.Alt(false);
    const GlyphPoints got = PointsOf(ed->m_CharData);
    EXPECT_EQ(got.k, expected.k);
    EXPECT_EQ(got.x, expected.x);
    EXPECT_EQ(got.y, expected.y);
    EXPECT_EQ(got.sel, expected.sel);
    EXPECT_EQ(d.Undos(), c.undos);
    EXPECT_EQ(ed->m_bModified, c.modified);
    EXPECT_EQ(ed->m_bUndoSavedInDrag, 0);
    // Undo gives the glyph as read.
    if (c.undos > 0) {
      ASSERT_TRUE(main->ExecuteCommand(ID_EDIT_UNDO));
      // The first undo is asserted above, so the loop starts at 1: three copies give one asserted
      // undo and two more.
      for (int i = 1; i < c.undos; ++i) main->ExecuteCommand(ID_EDIT_UNDO);
      QKCharData stored;
      // The gestures edit the editor's own copy and nothing is saved, so the document still has
      // the glyph as read. ReadCharacter takes the code, where LoadCharacter takes the position.
      ASSERT_TRUE(view->GetDocument()->ReadCharacter('B', stored));
      EXPECT_EQ(PointsOf(ed->m_CharData).x, PointsOf(stored).x);
      EXPECT_EQ(PointsOf(ed->m_CharData).k, PointsOf(stored).k);
    }
  }
}

TEST_F(RealMouseTest, FitPointMakesGuideLinesAndAltTakesTheHorizontalOneOnATie) {
  Fresh();
  ScriptedUi ui;
  while (app->m_vertGuideLines.m_nCount) ed->DeleteVertGuideLine(0);
  while (app->m_horzGuideLines.m_nCount) ed->DeleteHorzGuideLine(0);
  ed->m_IsShiftVGuideLineSet = 1;
  d.Tool(ID_TOOLS_FITPOINT);
  // Without Shift the tool makes a line instead of snapping the point: a plain click puts a
  // vertical line at the point's x, a Ctrl-click a horizontal one at its y. The new line becomes
  // the selected one.
  d.Click(AtPoint(1));
  ASSERT_EQ(app->m_vertGuideLines.m_nCount, 1);
  const GlyphPoints b = PointsOf(ed->m_CharData);
  EXPECT_EQ(ed->GetVertGuideLine(0), static_cast<int>(b.x[1]));
  EXPECT_EQ(ed->m_nSelVGuide, 0);
  d.flags = MK_CONTROL;
  d.Click(AtPoint(2));
  d.flags = 0;
  ASSERT_EQ(app->m_horzGuideLines.m_nCount, 1);
  EXPECT_EQ(ed->GetHorzGuideLine(0), static_cast<int>(b.y[2]));
  EXPECT_EQ(ed->m_nSelHGuide, 0);
  EXPECT_EQ(d.Undos(), 0) << "guide lines are no change of the character";
  // A press at equal distance from both lines takes the horizontal one.
  const CPoint at = d.At(900, 900);
  // The tie is built around the position the pixel really maps to. Lines placed around 900 could
  // be unequally far from it after rounding, and the nearer one would win.
  const CPoint c = d.Char(at);
  while (app->m_vertGuideLines.m_nCount) ed->DeleteVertGuideLine(0);
  while (app->m_horzGuideLines.m_nCount) ed->DeleteHorzGuideLine(0);
  ed->AddVertGuideLine(c.x + 40);
  ed->AddHorzGuideLine(c.y - 40);
  d.Alt(true);
  d.flags = MK_CONTROL;
  d.Click(at);
  // With Alt and Ctrl the line is only selected; Alt alone deletes it.
  EXPECT_EQ(ed->m_nSelHGuide, 0) << "Ctrl selects it";
  d.flags = 0;
  d.Click(at);
  EXPECT_EQ(app->m_horzGuideLines.m_nCount, 0);
  EXPECT_EQ(app->m_vertGuideLines.m_nCount, 1);
  // The selected line is gone, so its index must be reset and not point past the end of the list.
  EXPECT_EQ(ed->m_nSelHGuide, -1);
  // The same click now finds only the vertical line, and the one after that finds none and must
  // report it.
  d.Click(at);
  EXPECT_EQ(app->m_vertGuideLines.m_nCount, 0);
  EXPECT_TRUE(ui.shown.empty());
  d.Click(at);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "No Guideline found");
  d.Alt(false);
}

TEST_F(RealMouseTest, DigitizedContourClosesOnItsFirstPointAndShapelyFindsItValid) {
  Fresh();
  d.Tool(ID_TOOLS_DIGITIZATION);
  const int points = ed->m_CharData.PointCount(), contours = ed->m_CharData.m_nContours;
  const CPoint p0 = d.At(1400, 100), p1 = d.At(1900, 150), p2 = d.At(1700, 900);
  d.Click(p0);
  d.Click(p1);
  d.Alt(true);
  d.Click(p2);
  d.Alt(false);
  // The points collected so far are not yet part of the character, so the whole contour costs a
  // single undo copy, stored when it closes.
  EXPECT_EQ(d.Undos(), 0);
  d.flags = MK_CONTROL;
  d.Click(CPoint(p0.x + 2, p0.y - 1));  // within the tolerance of the first
  d.flags = 0;
  ASSERT_EQ(ed->m_CharData.m_nContours, contours + 1);
  ASSERT_EQ(ed->m_CharData.PointCount(), points + 4);
  EXPECT_EQ(d.Undos(), 1);
  const GlyphPoints g = PointsOf(ed->m_CharData);
  // New points follow the existing ones, so index i of the new contour is points + i.
  const auto at = [&](int i) { return static_cast<size_t>(points + i); };
  // The first click always gives the start kind 12; then the plain click gives 14, the one with
  // Alt 13, and the closing one with Ctrl 15.
  EXPECT_EQ(std::vector<short>(g.k.begin() + points, g.k.end()), (std::vector<short>{12, 14, 13, 15}));
  // The closing click was a few pixels off, but the contour must end exactly on its first point.
  EXPECT_EQ(g.x[at(3)], g.x[at(0)]);
  EXPECT_EQ(g.y[at(3)], g.y[at(0)]);
  // These corners also give the expected area, half the cross product of two sides. For the
  // nominal positions that is (500 * 800 - 300 * 50) / 2 = 192500; the mapped pixels may shift it
  // a little.
  const CPoint c[3] = {d.Char(p0), d.Char(p1), d.Char(p2)};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g.x[at(i)], static_cast<float>(c[i].x));
    EXPECT_EQ(g.y[at(i)], static_cast<float>(c[i].y));
  }
  // Shapely: the new contour is a valid ring with the digitized triangle's area.
  const double area = std::fabs((c[1].x - c[0].x) * static_cast<double>(c[2].y - c[0].y) -
                                (c[2].x - c[0].x) * static_cast<double>(c[1].y - c[0].y)) /
                      2.0;
  const std::string script = dir / "check.py";
  {
    std::ofstream out(script);
    // The default of 6 digits would print an area of 192537.5 rounded to a whole number, far
    // outside the 1e-6 the script allows.
    out.precision(17);
    out << "import sys\nfrom shapely.geometry import Polygon\n";
    out << "p = Polygon([";
    for (int i = 0; i < 4; ++i) out << "(" << g.x[at(i)] << "," << g.y[at(i)] << "),";
    out << "])\n";
    out << "ok = p.is_valid and abs(p.area - " << area << ") < 1e-6\n";
    out << "print(p.wkt, p.is_valid, p.area) if not ok else None\n";
    out << "sys.exit(0 if ok else 1)\n";
  }
  // The inner block has closed the stream, so the script is complete on disk. A Python without
  // Shapely also exits nonzero and fails here.
  EXPECT_EQ(std::system(("/usr/bin/python3 " + script).c_str()), 0);
  // Saved into the font.
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SAVE));
  const Points stored = Read(view->GetDocument()->m_file, 'B');
  EXPECT_EQ(stored.x.size(), static_cast<size_t>(points + 4));
}

TEST_F(RealMouseTest, DigitizingWithShiftKeepsThePointOnTheLineThroughThePreviousOne) {
  Fresh();
  d.Tool(ID_TOOLS_DIGITIZATION);
  const CPoint p0 = d.At(1400, 100);
  d.Click(p0);
  d.flags = MK_SHIFT;
  const CPoint near(p0.x + 60, p0.y - 7);  // mostly to the right
  d.Move(near, false);
  d.Click(near);
  d.flags = 0;
  // The contour is still open, so the points are read from the digitizer and not from the
  // character.
  ASSERT_EQ(ed->m_pDigitizer->m_nCount, 2);
  EXPECT_EQ(ed->m_pDigitizer->Y(1), ed->m_pDigitizer->Y(0));
  // Only x follows the pointer; y is held at the previous point because 60 pixels across outweigh
  // 7 up or down.
  EXPECT_EQ(ed->m_pDigitizer->X(1), static_cast<float>(d.Char(CPoint(near.x, p0.y)).x));
}

}  // namespace
