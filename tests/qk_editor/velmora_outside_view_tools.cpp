// The Rotate and I Disconnection tools on real glyphs (DejaVu Sans "A" and "B"), checked
// with Shapely: a contour turned a quarter turn by a drag equals the original turned by
// 90 degrees about the centre, and the pieces of a stroke cut by a dragged line make up
// the original outline; the disconnecters' messages for identical and neighbouring picks.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "corvex_selection.h"
#include "dejavu_qk_font.h"
#include "real_glyphs.h"
#include "velmora_mouse_driver.h"

namespace {
using namespace velmora_test;
using namespace velmora_mouse;

// Writes the QK font that SetUp opens; Open finds its characters by letter code, so 'A' and 'B'
// are the arguments it can take.
bool MakeFont(const std::string& qk) { return dejavu_qk::WriteAandB(qk); }

// The contours of a glyph as Python lists of (x, y).
std::string Rings(const GlyphPoints& g, QKCharData& c) {
  std::ostringstream out;
  // Nine significant digits carry a float through text unchanged; the default of six would turn
  // 1234.567 into 1234.57 and shift the outline Shapely sees.
  out.precision(9);
  out << "[";
  for (int k = 0; k < c.m_nContours; ++k) {
    // Both indices are inclusive and count through the one point list of the whole glyph, not from
    // the start of the contour.
    const int s = Corvex_FindStartPoint(&c, k), e = Corvex_FindEndPoint(&c, k);
    out << "[";
    // A negative start index ends the loop before the first point, so such a contour is written as
    // an empty list. The comma left after the last point is legal in Python.
    for (int i = s; i >= 0 && i <= e; ++i)
      out << "(" << g.x[static_cast<size_t>(i)] << "," << g.y[static_cast<size_t>(i)] << "),";
    out << "],";
  }
  out << "]";
  return out.str();
}

// Opens the two-letter font in the running application for each test. Open then brings up a
// character editor and hands it to the mouse driver, and Python judges the resulting outline from
// outside the editor's own code.
struct RealToolTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    // Cleared here and again in TearDown, so a key left down by one test does not change what the
    // mouse does in the next.
    platform::ClearKeyState();
    font = dir / "dejavu.qk";
    ASSERT_TRUE(MakeFont(font));
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    platform::ClearKeyState();
    VelmoraTest::TearDown();
  }
  // Opens the editor as a user does, by a double click on the letter's cell. The letter has to be
  // in the font: its index is the position of its code in the document's numbers, and it addresses
  // the cell directly.
  void Open(char letter) {
    const auto& n = view->GetDocument()->Numbers();
    const int index = static_cast<int>(std::find(n.begin(), n.end(), letter) - n.begin());
    // Scrolled into view before the rectangle is asked for, as the click point is in client
    // coordinates.
    view->EnsureVisible(index);
    view->OnLButtonDblClk(0, view->CellClientRect(index).CenterPoint());
    ed = view->Cell(index)->m_pCharFrame->m_pEditor;
    ASSERT_NE(ed, nullptr);
    ed->SetFocus();
    platform::PumpFor(20);
    d.ed = ed;
    d.main = main;
    // The tests start with no point selected, so what a tool works on is what the test itself
    // picks.
    Corvex_DeSelectAllPoints(&ed->m_CharData);
  }
  // Returns 0 only if the script ran and ended with exit code 0; a Python that cannot import
  // Shapely gives another value and so fails the test too.
  int Python(const std::string& body) {
    const std::string script = dir / "check.py";
    {
      // The inner block closes the stream, which puts the whole script on disk before the
      // interpreter reads it.
      std::ofstream out(script);
      out << "import sys\nfrom shapely.geometry import LineString, Polygon\nfrom shapely.ops import unary_union\n"
             "from shapely import affinity\n"
          << body;
    }
    return std::system(("/usr/bin/python3 " + script).c_str());
  }
  std::string font;
  CVelmoraView* view = nullptr;
  ViewCharEditor* ed = nullptr;
  Driver d;
};

// Turns contour 0 by a drag of the mouse and compares it with the same contour turned by Shapely
// about the same centre. The remaining contours have to stay as they were.
TEST_F(RealToolTest, QuarterTurnDragEqualsTheContourTurnedByNinetyDegreesPerShapely) {
  Open('B');
  Corvex_ToggolSelectPointsOfContour(&ed->m_CharData, 0);
  d.Tool(ID_TOOLS_ROTATE);
  ASSERT_EQ(ed->m_nRotateContours, std::vector<int>{0});
  // The centre on a pixel near the frame's middle, so that the quarter turn is exact.
  const CPoint c = d.At(ed->m_fRotateCentreX, ed->m_fRotateCentreY);
  const CPoint centre = d.Char(c);
  // The rounded centre is written back to the editor and later given to Shapely as the origin.
  // With two slightly different centres the outlines would be shifted against each other.
  ed->m_fRotateCentreX = static_cast<float>(centre.x), ed->m_fRotateCentreY = static_cast<float>(centre.y);
  const GlyphPoints before = PointsOf(ed->m_CharData);
  // Turned into text before the drag, because the drag changes the character's points in place.
  const std::string original = Rings(before, ed->m_CharData);
  // A press inside the frame away from every point, then the quarter turn
  // counter-clockwise on the screen.
  const float far = 3 * d.Tolerance();
  // Offsets in pixels from the centre: right, above, left and below, y running downwards on the
  // screen. The first one that lies in the selection frame and more than three tolerances from
  // each point is used; if none does, chosen stays -1 and the test stops.
  const CPoint starts[4] = {{60, 0}, {0, -60}, {-60, 0}, {0, 60}};
  int chosen = -1;
  for (int k = 0; k < 4 && chosen < 0; ++k) {
    const CPoint s(c.x + starts[k].x, c.y + starts[k].y);
    const CPoint S = d.Char(s);
    bool clear = ed->IsInSelFrame(static_cast<float>(S.x), static_cast<float>(S.y)) != 0;
    for (size_t i = 0; clear && i < before.x.size(); ++i)
      clear = std::hypot(before.x[i] - S.x, before.y[i] - S.y) > far;
    if (clear) chosen = k;
  }
  ASSERT_GE(chosen, 0);
  const CPoint s(c.x + starts[chosen].x, c.y + starts[chosen].y);
  // Takes the offset (dx, dy) to (dy, -dx). A press at (60, 0), right of the centre, is released
  // at (0, -60), above it, which is a quarter turn counter-clockwise with y downwards.
  const CPoint e(c.x + starts[chosen].y, c.y - starts[chosen].x);
  d.Press(s);
  d.Move(e);
  d.Release(e);
  // The whole drag counts as one step to undo.
  EXPECT_EQ(d.Undos(), 1);
  const GlyphPoints after = PointsOf(ed->m_CharData);
  std::ostringstream py;
  // The Hausdorff distance grows with the worst placed point, so a single stray one fails the
  // check; one unit is left for rounding. Shapely's positive angle is counter-clockwise with y
  // upwards, the same turn as the drag on the screen.
  py << "before = " << original << "\nafter = " << Rings(after, ed->m_CharData) << "\n"
     << "a = affinity.rotate(Polygon(before[0]), 90, origin=(" << centre.x << "," << centre.y << "))\n"
     << "b = Polygon(after[0])\n"
     << "d = LineString(a.exterior.coords).hausdorff_distance(LineString(b.exterior.coords))\n"
     << "others = all(Polygon(x).equals(Polygon(y)) for x, y in zip(before[1:], after[1:]))\n"
     << "ok = d <= 1.0 and others and b.is_valid\n"
     << "print('hausdorff', d, 'others unchanged', others) if not ok else None\n"
     << "sys.exit(0 if ok else 1)\n";
  EXPECT_EQ(Python(py.str()), 0);
}

// Compares areas before and after the cut, since the pieces have other points than the original
// and cannot be matched point by point.
TEST_F(RealToolTest, LineDraggedAcrossAStrokeCutsItIntoPiecesThatMakeUpTheOutline) {
  Open('A');
  ScriptedUi ui;
  const GlyphPoints before = PointsOf(ed->m_CharData);
  const std::string original = Rings(before, ed->m_CharData);
  const int contours = ed->m_CharData.m_nContours;
  d.Tool(ID_TOOLS_IDISCONNECTION);
  // A press and release in place does nothing.
  d.Click(d.At(300, 200));
  EXPECT_EQ(ed->m_CharData.m_nContours, contours);
  // Across the left leg of the "A", above its foot.
  d.Drag(d.At(-20, 200), d.At(600, 200), 6);
  EXPECT_TRUE(ui.shown.empty()) << (ui.shown.empty() ? "" : ui.shown[0].text);
  // The contour that runs along both sides of the leg falls into two, hence exactly one more.
  EXPECT_EQ(ed->m_CharData.m_nContours, contours + 1);
  EXPECT_EQ(d.Undos(), 1);
  std::ostringstream py;
  // A ring is a hole if a larger one contains a point from its inside; holes are taken out of the
  // joined solid rings. The symmetric difference counts lost and added area alike, so the two
  // cannot cancel out, and 0.2 percent of the area is allowed.
  py << "def shape(rings):\n"
        "    polys = [Polygon(r).buffer(0) for r in rings]\n"
        "    holes = [p for p in polys if any(q is not p and q.area > p.area and q.contains(p.representative_point())"
        " for q in polys)]\n"
        "    solid = [p for p in polys if not any(p is h for h in holes)]\n"
        "    return unary_union(solid).difference(unary_union(holes))\n"
     << "a = shape(" << original << ")\n"
     << "b = shape(" << Rings(PointsOf(ed->m_CharData), ed->m_CharData) << ")\n"
     << "diff = a.symmetric_difference(b).area\n"
     << "ok = diff <= 0.002 * a.area\n"
     << "print('areas', a.area, b.area, 'difference', diff) if not ok else None\n"
     << "sys.exit(0 if ok else 1)\n";
  EXPECT_EQ(Python(py.str()), 0);
}

// Picks two points by clicks for each case and expects the tool to answer with one message and
// leave the x coordinates alone. Points 5 and 6 follow each other on a contour; equal indices mean
// the same point clicked twice.
TEST_F(RealToolTest, IdenticalAndNeighbouringPicksOnAStrokeShowTheirTexts) {
  Open('A');
  ScriptedUi ui;
  const GlyphPoints before = PointsOf(ed->m_CharData);
  struct Case {
    const char* name;
    UINT tool;
    int first, second;
    const char* text;
  };
  const Case cases[] = {
      {"T identical", ID_TOOLS_TDISCONNECTION, 5, 5, "two identical points selected"},
      {"T neighbours", ID_TOOLS_TDISCONNECTION, 5, 6, "neighboured points selected"},
      {"I identical", ID_TOOLS_IDISCONNECTION, 6, 6, "two identical points selected"},
      {"I neighbours", ID_TOOLS_IDISCONNECTION, 5, 6, "two neighbouring points selected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.Tool(c.tool);
    ui.shown.clear();
    // Takes the place from the points saved at the start, so each case clicks the same spots.
    const auto at = [&](int i) { return d.At(before.x[static_cast<size_t>(i)], before.y[static_cast<size_t>(i)]); };
    d.Click(at(c.first));
    d.Click(at(c.second));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, c.text);
    EXPECT_EQ(PointsOf(ed->m_CharData).x, before.x);
  }
}

}  // namespace
