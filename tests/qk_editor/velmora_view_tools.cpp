// The character editor's view, measurement, rotate, scaling, disconnection and shape
// tools, its keys and its display switches, driven through the view's handlers on
// small glyphs: zoom steps and their limits, the measurement bar's texts, exact
// rotations and scalings, the disconnecters' messages and cuts, the shapes' points, the
// keys' edge cases as a table, and the switches' check marks and layers.
#include <QTest>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "afx_tracker.h"
#include "corvex_selection.h"
#include "velmora_guide_line_setting_dlg.h"
#include "velmora_tablet_digitizer.h"
#include "wintab.h"
#include "parameter_dialogs.h"
#include "velmora_mouse_driver.h"

namespace {
using namespace velmora_test;
using namespace velmora_mouse;

using Contour = std::vector<std::tuple<short, float, float>>;

// Contours (each closed on its first point) as the edited character.
void Shape(QKCharData& c, const std::vector<Contour>& contours) {
  qitest::Glyph g;
  for (const Contour& k : contours)
    for (auto [kind, x, y] : k) g.Add(kind, x, y);
  g.Finish(10000, 2000);
  g.h[3] = 65;
  // The old arrays are released before Fill puts the new glyph in. The edges set afterwards give
  // each test glyph the same span, 0 to 10000.
  c.FreeArrays();
  velmora_fonts::Fill(c, g);
  c.m_lLeftEdge = 0;
  c.m_lRightEdge = 10000;
}

// The tests refer to these points by index: 0 is (2000, 0), 1 is (8000, 0), 2 is (8000, 6000), 3
// is (2000, 6000), and 4 closes the contour on the place of 0. The middle is (5000, 3000).
const Contour kSquare = {{12, 2000, 0}, {13, 8000, 0}, {13, 8000, 6000}, {13, 2000, 6000}, {13, 2000, 0}};

// Opens a fresh font and the editor of character 65, then swaps in the square so that all
// coordinates are known. The simulated key state and tablet setting outlive a test, so they are
// set before and put back after it. If an ASSERT in SetUp fails, gtest skips the test's body,
// which may therefore use view and ed unchecked.
struct ToolTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    platform::ClearKeyState();
    platform::SetTabletDevices(0);
    font = dir / "chars.qk";
    ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 12, 60));
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    ed = Open(65);
    ASSERT_NE(ed, nullptr);
    Shape(ed->m_CharData, {kSquare});
    d.ed = ed;
    d.main = main;
  }
  void TearDown() override {
    platform::ClearKeyState();
    platform::SetTabletDevices(-1);
    VelmoraTest::TearDown();
  }
  // Opens a character as a user does, by a double click on its cell, and returns null if no
  // character frame came up. The number has to be in the document's list, since its place there is
  // the cell's index. The cell is scrolled into view first because the click needs its client
  // rectangle.
  ViewCharEditor* Open(int number) {
    const auto& n = view->GetDocument()->Numbers();
    const int index = static_cast<int>(std::find(n.begin(), n.end(), number) - n.begin());
    view->EnsureVisible(index);
    view->OnLButtonDblClk(0, view->CellClientRect(index).CenterPoint());
    ViewCharEditor* e = view->Cell(index)->m_pCharFrame ? view->Cell(index)->m_pCharFrame->m_pEditor : nullptr;
    if (e) {
      e->SetFocus();
      platform::PumpFor(20);
    }
    return e;
  }
  // Reads the text back from the control, so comparisons with it cover padding and separators as
  // well as the values.
  std::string Bar() {
    CString text;
    main->m_wndMeasureBar.GetDlgItemText(IDC_MEASURE_TEXT, text);
    return text.str();
  }
  CPoint ClientCentre() {
    CRect r;
    ed->GetClientRect(&r);
    return r.CenterPoint();
  }
  // One pixel in character units.
  float Pixel() { return d.Tolerance() / static_cast<float>(ed->m_fSensitiveOfSelection); }
  // Sends both halves of a keystroke, because some keys act on the press and others on the
  // release.
  void Key(UINT key) {
    ed->OnKeyDown(key, 1, 0);
    ed->OnKeyUp(key, 1, 0);
  }
  std::string font;
  CVelmoraView* view = nullptr;
  ViewCharEditor* ed = nullptr;
  Driver d;
};

// ------------------------------------------------------------------ zoom

TEST_F(ToolTest, ZoomClicksAndKeysStepByTheFactorAboutThePointerAndStopAtTheLimits) {
  struct Case {
    const char* name;
    float factor;
    bool out;   // Shift click or D
    bool key;   // U / D instead of a click
    // The zoom expected after one step from 1000.
    int zoom;
  };
  // Stepping in multiplies and stepping out divides: factor 3 takes 1000 to 3000, factor 2 takes
  // it to 2000 or 500. A factor of 0 or 25 is outside the usable range and steps by 2.
  const Case cases[] = {
      {"click", 2.0f, false, false, 2000},         {"shift click", 2.0f, true, false, 500},
      {"U", 2.0f, false, true, 2000},              {"D", 2.0f, true, true, 500},
      {"factor 3", 3.0f, false, false, 3000},      {"factory factor 0 steps by 2", 0.0f, true, false, 500},
      {"factor 0 with D", 0.0f, true, true, 500},  {"factor beyond 10 steps by 2", 25.0f, false, false, 2000},
  };
  d.Tool(ID_TOOLS_ZOOM);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app->m_settings.fZoomFactor = c.factor;
    ed->SetZoom(1000);
    Pixel();  // the transform of the new zoom, as the next paint prepares it
    // Off the middle on both axes, so that a zoom which forgot to scroll would be noticed.
    const CPoint p(ClientCentre().x + 60, ClientCentre().y - 40);
    // Read before the zoom, because the same pixel stands for another character position
    // afterwards.
    const CPoint under = d.Char(p);
    // U and D carry no position of their own. They zoom about the last known pointer position,
    // which this move without a button sets.
    d.Move(p, false);
    d.flags = c.out ? MK_SHIFT : 0;
    if (c.key) Key(c.out ? 'D' : 'U');
    else d.Click(p);
    d.flags = 0;
    EXPECT_EQ(ed->m_pDisplay->m_live.zoom, c.zoom);
    Pixel();
    // The clicked place is now in the middle of the window.
    const CPoint middle = d.Char(ClientCentre());
    // Two pixels plus one unit leave room for rounding in both conversions between pixels and
    // character units.
    EXPECT_LE(std::abs(middle.x - under.x), 2 * Pixel() + 1);
    EXPECT_LE(std::abs(middle.y - under.y), 2 * Pixel() + 1);
  }
  // At the upper limit nothing changes and nothing scrolls.
  app->m_settings.fZoomFactor = 2.0f;
  ed->SetZoom(1000);
  // The limit is put exactly on the current zoom, so the next step inwards would exceed it.
  ed->m_pDisplay->m_live.maxZoom = 1000;
  CRect before, after;
  ed->GetVisibleRect(before);
  // Away from the middle, so a scroll towards the pointer would change the visible rectangle even
  // with the zoom unchanged.
  d.Click(CPoint(ClientCentre().x + 90, ClientCentre().y + 30));
  Key('U');
  ed->GetVisibleRect(after);
  EXPECT_EQ(ed->m_pDisplay->m_live.zoom, 1000);
  EXPECT_EQ(after, before);
}

TEST_F(ToolTest, ZoomRectangleTwiceAsWideAsHighFillsTheVisibleWidth) {
  d.Tool(ID_TOOLS_ZOOM);
  ed->SetZoom(1000);
  Pixel();
  const CPoint c = ClientCentre();
  const CPoint a(c.x - 60, c.y - 30), b(c.x + 60, c.y + 30);
  // The band is 120 by 60 pixels. Its width and middle are taken in character units before the
  // drag, since the zoom changes the conversion.
  const int width = d.Char(b).x - d.Char(a).x;
  const int middle = (d.Char(a).x + d.Char(b).x) / 2;
  d.Drag(a, b);
  EXPECT_GT(ed->m_pDisplay->m_live.zoom, 1000);
  Pixel();
  CRect client;
  ed->GetClientRect(&client);
  const int shown = d.Char(CPoint(client.right, c.y)).x - d.Char(CPoint(client.left, c.y)).x;
  // The units now visible across the whole client width must equal those the band covered. The 2
  // percent allow for the zoom being a whole number.
  EXPECT_NEAR(shown, width, width * 0.02 + 2 * Pixel());
  EXPECT_NEAR(d.Char(c).x, middle, 2 * Pixel() + 1);
  EXPECT_TRUE(ed->m_rcRubberBand.IsRectNull());
}

TEST_F(ToolTest, MoveScreenScrollsByTheBandsChangeOfSize) {
  d.Tool(ID_TOOLS_MOVESCREEN);
  const CPoint p = ClientCentre();
  const CPoint under = d.Char(p);
  const int zoom = ed->m_pDisplay->m_live.zoom;
  // The band grows by 40 across and 25 down, then shrinks back by 10 across.
  platform::ScriptTrackerMoves({CPoint(p.x + 20, p.y + 10), CPoint(p.x + 40, p.y + 25), CPoint(p.x + 30, p.y + 25)});
  // The tracker takes its moves from the script, so the script has to be set before the press.
  d.Press(p);
  // The release is where the scripted moves ended, 30 pixels across and 25 down from the press.
  // The detour to 40 must leave no trace in the scroll.
  d.Release(CPoint(p.x + 30, p.y + 25));
  EXPECT_EQ(ed->m_bButtonDown, 0);
  EXPECT_EQ(ed->m_pDisplay->m_live.zoom, zoom);
  // The picture followed the pointer: what was under the press is under the end.
  const CPoint now = d.Char(CPoint(p.x + 30, p.y + 25));
  EXPECT_LE(std::abs(now.x - under.x), 2 * Pixel() + 1);
  EXPECT_LE(std::abs(now.y - under.y), 2 * Pixel() + 1);
}

// ------------------------------------------------------------------ measurement

TEST_F(ToolTest, MeasurementBarShowsThePointsKindsDistancesAndAngles) {
  // Start (200, 0), corner (1200, 0), curve (1200, 3000), tangent (200, 3000).
  Shape(ed->m_CharData, {{{12, 200, 0}, {13, 1200, 0}, {14, 1200, 3000}, {15, 200, 3000}, {13, 200, 0}}});
  d.Tool(ID_TOOLS_MEASUREMENT);
  d.Click(d.At(1200, 0));
  EXPECT_EQ(Bar(), "Corner  x:   1200  y:      0");
  // From (1200, 0) to (1200, 3000) the horizontal part is 0 and the vertical part 3000, so the
  // distance is 3000 and the angle 90 degrees.
  d.Click(d.At(1200, 3000));
  EXPECT_EQ(Bar(),
            "Corner x:  1200 y:     0  |  Curve x:  1200 y:  3000  |  distance: 3000.00  horizontal:    0.00  "
            "vertical: 3000.00  Angle:   90.00");
  // A free position, then a start point: the first pair has no name.
  d.Tool(ID_TOOLS_ARROW);
  // Leaving the tool and coming back starts a new measurement, so the next click is shown as a
  // single position and not joined to the earlier points.
  d.Tool(ID_TOOLS_MEASUREMENT);
  const CPoint free = d.At(700, 1500);
  // The expected text uses the position the pixel really stands for, which can differ from (700,
  // 1500) by rounding.
  const CPoint f = d.Char(free);
  d.Click(free);
  char one[64];
  std::snprintf(one, sizeof one, "x: %6d  y: %6d", f.x, f.y);
  EXPECT_EQ(Bar(), one);
  d.Click(d.At(200, 0));
  char two[64];
  std::snprintf(two, sizeof two, "x:%6d y:%6d  |  Start x:   200 y:     0  | distance:", f.x, f.y);
  // The comparison stops at the word distance, because the figures after it depend on where the
  // free position was rounded to.
  EXPECT_EQ(Bar().substr(0, std::strlen(two)), two);
  // Two free positions use the spacing and the short angle of their own format.
  d.Click(d.At(700, 1000));
  d.Click(d.At(700, 2000));
  EXPECT_NE(Bar().find("  | x:"), std::string::npos) << Bar();
  EXPECT_NE(Bar().find("Angle: 90.00"), std::string::npos) << Bar();
}

TEST_F(ToolTest, MeasurementLineLockedByShiftIsHorizontalAndSnapsToPoints) {
  Shape(ed->m_CharData, {{{12, 200, 0}, {13, 1200, 0}, {14, 1200, 3000}, {15, 200, 3000}, {13, 200, 0}}});
  d.Tool(ID_TOOLS_MEASUREMENT);
  d.Press(d.At(1200, 0));
  d.flags = MK_SHIFT;
  // The pointer goes 1400 units across but just 150 up, so the lock picks the horizontal direction
  // and the end keeps the start's y of 0.
  d.Move(d.At(2600, 150));
  const std::string bar = Bar();
  d.flags = 0;
  // These 30 characters end just before the x of the line's end, which depends on pixel rounding.
  EXPECT_EQ(bar.substr(0, 30), "x:  1200  |  y:     0  |  x:  ") << bar;
  EXPECT_NE(bar.find("vertical:    0.00"), std::string::npos) << bar;
  EXPECT_NE(bar.find("Angle:    0.00"), std::string::npos) << bar;
  EXPECT_EQ(ed->m_fMeasureEndY, 0.0f);
  // Without Shift the end snaps to a point within the tolerance.
  d.Move(CPoint(d.At(1200, 3000).x + 2, d.At(1200, 3000).y + 1));
  // The pointer is 2 pixels beside the point and 1 below it, yet the end holds the point's own
  // coordinates, hence the exact comparison.
  EXPECT_EQ(ed->m_fMeasureEndX, 1200.0f);
  EXPECT_EQ(ed->m_fMeasureEndY, 3000.0f);
  EXPECT_NE(Bar().find("distance: 3000.00"), std::string::npos) << Bar();
  d.Release(d.At(1200, 3000));
  // The release puts the line's end back to -1, the state without a line. Measuring stores no undo
  // copy.
  EXPECT_EQ(ed->m_fMeasureEndX, -1.0f);
  EXPECT_EQ(d.Undos(), 0);
}

// ------------------------------------------------------------------ rotate and scaling

TEST_F(ToolTest, RotateTurnsThePickedContoursByThePointersTurnAboutTheCentre) {
  d.Tool(ID_TOOLS_ROTATE);
  ASSERT_TRUE(ed->HasRotationFrame());
  // The centre on a pixel, so that the drag's quarter turn is exact.
  const CPoint c = d.At(5000, 3000);
  // Converted back from the pixel, so the centre the tool uses and the pixel the drag circles are
  // the same place.
  const CPoint centre = d.Char(c);
  ed->m_fRotateCentreX = static_cast<float>(centre.x), ed->m_fRotateCentreY = static_cast<float>(centre.y);
  const GlyphPoints before = PointsOf(ed->m_CharData);
  // A quarter turn counter-clockwise, in three moves.
  d.Press(CPoint(c.x + 60, c.y));
  d.Move(CPoint(c.x + 52, c.y - 30));
  d.Move(CPoint(c.x + 30, c.y - 52));
  d.Move(CPoint(c.x, c.y - 60));
  d.Release(CPoint(c.x, c.y - 60));
  const GlyphPoints after = PointsOf(ed->m_CharData);
  for (size_t i = 0; i < before.x.size(); ++i) {
    SCOPED_TRACE(i);
    // A quarter turn maps an offset (dx, dy) to (-dy, dx). About (5000, 3000), the point (8000, 0)
    // has the offset (3000, -3000) and lands on (8000, 6000).
    EXPECT_NEAR(after.x[i], centre.x - (before.y[i] - centre.y), 1.5);
    EXPECT_NEAR(after.y[i], centre.y + (before.x[i] - centre.x), 1.5);
  }
  // Three moves make one undo copy, so a single undo takes back the whole drag.
  EXPECT_EQ(d.Undos(), 1);
  EXPECT_EQ(ed->m_bModified, 1);
  // Dragging the centre mark moves only the centre.
  const float cx = ed->m_fRotateCentreX, cy = ed->m_fRotateCentreY;
  const CPoint mark = d.At(cx, cy), to(mark.x - 20, mark.y + 15);
  d.Drag(mark, to, 2);
  // The shift is measured from the mark's own pixel, so the rounding of the mark's position does
  // not enter the centre.
  EXPECT_EQ(ed->m_fRotateCentreX, cx + static_cast<float>(d.Char(to).x - d.Char(mark).x));
  EXPECT_EQ(ed->m_fRotateCentreY, cy + static_cast<float>(d.Char(to).y - d.Char(mark).y));
  EXPECT_EQ(PointsOf(ed->m_CharData).x, after.x);
  EXPECT_EQ(d.Undos(), 1);
}

TEST_F(ToolTest, RotatePicksWholeContoursAndTheFrameFollowsTheSelection) {
  Shape(ed->m_CharData, {kSquare, {{12, 9000, 0}, {13, 9500, 0}, {13, 9500, 500}, {13, 9000, 500}, {13, 9000, 0}}});
  Corvex_DeSelectAllPoints(&ed->m_CharData);
  d.Tool(ID_TOOLS_ROTATE);
  // With no point selected, the tool picks every contour when it is chosen.
  EXPECT_EQ(ed->m_nRotateContours, (std::vector<int>{0, 1}));
  // Element 2 of the frame holds its right edge: 9500 with the small square, 8000 without it.
  EXPECT_EQ(ed->m_ptRotateFrame[2], 9500.0f);
  // A click on a point of the small square deselects it: the frame shrinks.
  d.Click(d.At(9500, 500));
  EXPECT_EQ(ed->m_nRotateContours, (std::vector<int>{0}));
  EXPECT_EQ(ed->m_ptRotateFrame[2], 8000.0f);
  // The centre follows the frame: halfway between 2000 and 8000 is 5000, and halfway between 0 and
  // 6000 is 3000.
  EXPECT_EQ(ed->m_fRotateCentreX, 5000.0f);
  EXPECT_EQ(ed->m_fRotateCentreY, 3000.0f);
  // Clicking it again picks it again; outside the frame on no point nothing happens.
  d.Click(d.At(9000, 0));
  EXPECT_EQ(ed->m_nRotateContours, (std::vector<int>{0, 1}));
  // x 9900 lies beyond the frame's right edge at 9500 and no point is near, so the click neither
  // picks nor deselects.
  d.Click(d.At(9900, 5000));
  EXPECT_EQ(ed->m_nRotateContours.size(), 2u);
  EXPECT_EQ(d.Undos(), 0);
}

TEST_F(ToolTest, RotatePicksMoreThanAHundredContours) {
  std::vector<Contour> many;
  for (int i = 0; i < 120; ++i) {
    // Twelve triangles to a row, ten rows. The last one, i = 119, is in column 11 and row 9 and
    // starts at (6700, 5400).
    const float x = 100.0f + static_cast<float>(i % 12) * 600, y = static_cast<float>(i / 12) * 600;
    many.push_back({{12, x, y}, {13, x + 300, y}, {13, x + 300, y + 300}, {13, x, y}});
  }
  Shape(ed->m_CharData, many);
  Corvex_DeSelectAllPoints(&ed->m_CharData);
  d.Tool(ID_TOOLS_ROTATE);
  ASSERT_EQ(ed->m_nRotateContours.size(), 120u);
  EXPECT_EQ(ed->m_nRotateContours.back(), 119);
  // Element 5 holds the top edge. The last row starts at 5400 and its triangles are 300 high,
  // which gives 5700. A frame built from the first hundred contours would end lower.
  EXPECT_EQ(ed->m_ptRotateFrame[5], 5700.0f) << "the frame reaches the last row";
}

TEST_F(ToolTest, ScalingTrackerWidenedToTwiceDoublesTheDistancesFromTheLeftEdge) {
  Shape(ed->m_CharData, {kSquare});
  Corvex_DeSelectAllPoints(&ed->m_CharData);
  // Points 0 and 4 stay unselected, so the test also shows that scaling leaves the rest of the
  // contour alone.
  Corvex_SelectPoint(&ed->m_CharData, 1);
  Corvex_SelectPoint(&ed->m_CharData, 2);
  Corvex_SelectPoint(&ed->m_CharData, 3);
  d.Tool(ID_TOOLS_SCALING);
  platform::PumpFor(10);  // the paint frames the selection
  const CRect r = ed->m_tracker.m_rect;
  ASSERT_FALSE(r.IsRectEmpty());
  // The tracker's rectangle in character units, taken before the drag. Its left edge is the fixed
  // side while the right handle moves.
  const CRect o = ed->ClientRectToChar(r.left, r.top, r.right, r.bottom);
  const GlyphPoints before = PointsOf(ed->m_CharData);
  // The right handle dragged by the rectangle's width.
  const CPoint handle(r.right - 3, (r.top + r.bottom) / 2);
  platform::ScriptTrackerMoves({CPoint(handle.x + r.Width() / 2, handle.y), CPoint(handle.x + r.Width(), handle.y)});
  // The rectangle is set again just before the press, so that the handle's position and o still
  // describe it.
  ed->m_tracker.m_rect = r;
  d.Click(handle);
  const GlyphPoints after = PointsOf(ed->m_CharData);
  for (size_t i = 0; i < before.x.size(); ++i) {
    SCOPED_TRACE(i);
    const bool selected = before.sel[i] != 0;
    // With a left edge of 2000, the point at 8000 goes to (8000 - 2000) * 2 + 2000 = 14000, while
    // the selected point on the left edge stays where it is.
    EXPECT_EQ(after.x[i], selected ? (before.x[i] - o.left) * 2 + o.left : before.x[i]);
    EXPECT_EQ(after.y[i], before.y[i]);
  }
  EXPECT_EQ(d.Undos(), 1);
  // The body moved without resizing shifts by the movement in character units.
  const CRect r2 = ed->m_tracker.m_rect;
  const CRect o2 = ed->ClientRectToChar(r2.left, r2.top, r2.right, r2.bottom);
  const CPoint body((r2.left + r2.right) / 2 + 20, (r2.top + r2.bottom) / 2);
  platform::ScriptTrackerMoves({CPoint(body.x + 30, body.y - 20)});
  const GlyphPoints mid = PointsOf(ed->m_CharData);
  d.Click(body);
  const CRect r3 = ed->m_tracker.m_rect;
  const CRect o3 = ed->ClientRectToChar(r3.left, r3.top, r3.right, r3.bottom);
  const GlyphPoints moved = PointsOf(ed->m_CharData);
  for (size_t i = 0; i < mid.x.size(); ++i) {
    if (!mid.sel[i]) continue;
    // The expected shift comes from the tracker's own rectangle before and after the move, not
    // from the 30 scripted pixels, so both go through the same conversion.
    EXPECT_NEAR(moved.x[i], mid.x[i] + static_cast<float>(o3.left - o2.left), 1.0f);
    EXPECT_NEAR(moved.y[i], mid.y[i] + static_cast<float>(o3.bottom - o2.bottom), 1.0f);
  }
  // A press outside the tracker changes nothing.
  ed->m_tracker.m_rect.SetRectEmpty();
  // With an empty rectangle no press can hit the tracker. The count stays at 2, one copy for the
  // scaling and one for the move.
  d.Click(ClientCentre());
  EXPECT_EQ(d.Undos(), 2);
}

// ------------------------------------------------------------------ disconnections

TEST_F(ToolTest, DisconnectionPicksShowTheDisconnectersTextsAndResetThePicks) {
  // Collects the message texts in shown, where the test can count and compare them.
  ScriptedUi ui;
  struct Case {
    const char* name;
    UINT tool;
    std::pair<float, float> first, second;
    const char* text;
  };
  // The neighbours are next to each other on the contour: points 1 and 2 for T, points 0 and 1 for
  // I. All four pairs are refused with a message and leave the glyph as it was.
  const Case cases[] = {
      {"T identical", ID_TOOLS_TDISCONNECTION, {8000, 0}, {8000, 0}, "two identical points selected"},
      {"T neighbours", ID_TOOLS_TDISCONNECTION, {8000, 0}, {8000, 6000}, "neighboured points selected"},
      {"I identical", ID_TOOLS_IDISCONNECTION, {8000, 6000}, {8000, 6000}, "two identical points selected"},
      {"I neighbours", ID_TOOLS_IDISCONNECTION, {2000, 0}, {8000, 0}, "two neighbouring points selected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shape(ed->m_CharData, {kSquare});
    d.Tool(c.tool);
    ui.shown.clear();
    const GlyphPoints before = PointsOf(ed->m_CharData);
    d.Click(d.At(c.first.first, c.first.second));
    EXPECT_GE(ed->m_nFirstPick, 0);
    // The middle of the square is 3000 units from each side, so this click finds no point, and the
    // first pick has to survive it.
    d.Click(d.At(5000, 3000));  // empty space between the picks
    EXPECT_GE(ed->m_nFirstPick, 0);
    d.Click(d.At(c.second.first, c.second.second));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, c.text);
    EXPECT_EQ(ed->m_nFirstPick, -1);
    EXPECT_EQ(ed->m_nSecondPick, -1);
    EXPECT_EQ(PointsOf(ed->m_CharData).x, before.x);
  }
}

TEST_F(ToolTest, IDisconnectionLineCutsAndAPressInPlaceOrAFinishedPairDoesNot) {
  ScriptedUi ui;
  d.Tool(ID_TOOLS_IDISCONNECTION);
  // A press and release in place does nothing.
  d.Click(d.At(1000, 3000));
  EXPECT_EQ(ed->m_CharData.m_nContours, 1);
  EXPECT_EQ(d.Undos(), 0);
  // A line across the square cuts it in two.
  d.Drag(d.At(1000, 3000), d.At(9000, 3000));
  EXPECT_TRUE(ui.shown.empty()) << (ui.shown.empty() ? "" : ui.shown[0].text);
  EXPECT_EQ(ed->m_CharData.m_nContours, 2);
  EXPECT_EQ(d.Undos(), 1);
  // A pair of picks cuts between the points; moving before the release adds no line cut.
  Shape(ed->m_CharData, {kSquare});
  // Emptied so that the count of 1 below belongs to this cut alone.
  ed->m_lstUndo.clear();
  d.Click(d.At(2000, 0));
  // (2000, 0) and (8000, 6000) are opposite corners, so the pair is accepted. The cut happens on
  // the press, which is why the contours are counted before any move or release.
  d.Press(d.At(8000, 6000));
  EXPECT_EQ(ed->m_CharData.m_nContours, 2) << (ui.shown.empty() ? "" : ui.shown[0].text);
  d.Move(d.At(7000, 3000));
  d.Move(d.At(1000, 3000));
  // Seen as a line, this drag would cross the glyph again. The count must stay at 2, since the
  // press already finished the pair.
  d.Release(d.At(1000, 3000));
  EXPECT_EQ(ed->m_CharData.m_nContours, 2);
  EXPECT_EQ(d.Undos(), 1);
}

// ------------------------------------------------------------------ shapes

TEST_F(ToolTest, ShapesAddTheirContoursAndAnEmptyDragAddsNothing) {
  ed->m_CharData.FreeArrays();
  velmora::MakeEmptyGlyph(ed->m_CharData, 65, 10000);
  const CPoint p = ClientCentre();
  struct Case {
    const char* name;
    UINT tool;
    CPoint end;
    std::vector<short> kinds;
  };
  const std::vector<short> circle = {12, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14};
  // Ten corners and the closing point. Outer and inner corners alternate, beginning with an outer
  // one.
  std::vector<short> star(11, 13);
  star[0] = 12;
  const Case cases[] = {
      {"circle", ID_TOOLS_CIRCLE, CPoint(p.x + 100, p.y + 40), circle},
      {"rectangle", ID_TOOLS_RECTANGLE, CPoint(p.x + 100, p.y + 40), {12, 13, 13, 13, 13}},
      {"triangle", ID_TOOLS_TRIANGLE, CPoint(p.x + 50, p.y + 80), {12, 13, 13, 13}},
      {"polyline", ID_TOOLS_POLYLINE, CPoint(p.x + 100, p.y + 100), {12, 13, 13, 13, 13}},
      {"star", ID_TOOLS_STAR, CPoint(p.x + 40, p.y + 100), star},
      {"ellipsis", ID_TOOLS_ELLIPSIS, CPoint(p.x + 100, p.y + 40), circle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.Tool(c.tool);
    // The shapes pile up in one glyph, so each case compares with the counts found at its own
    // start.
    const int points = ed->m_CharData.PointCount(), contours = ed->m_CharData.m_nContours, undos = d.Undos();
    d.Click(p);  // no move
    EXPECT_EQ(ed->m_CharData.PointCount(), points);
    EXPECT_EQ(d.Undos(), undos);
    d.Drag(p, c.end);
    ASSERT_EQ(ed->m_CharData.m_nContours, contours + 1);
    EXPECT_EQ(d.Undos(), undos + 1);
    const GlyphPoints g = PointsOf(ed->m_CharData);
    // Takes just the points this drag appended, leaving out those of earlier shapes.
    const std::vector<short> kinds(g.k.begin() + points, g.k.end());
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(g.x.back(), g.x[static_cast<size_t>(points)]);
    EXPECT_EQ(g.y.back(), g.y[static_cast<size_t>(points)]);
    const CPoint P = d.Char(p), E = d.Char(c.end);
    const auto at = [&](int i) { return std::pair<float, float>(g.x[static_cast<size_t>(points + i)], g.y[static_cast<size_t>(points + i)]); };
    if (c.tool == ID_TOOLS_CIRCLE) {
      // Further right than down: the diameter is the horizontal drag.
      float lo = 1e9f, hi = -1e9f;
      for (size_t i = static_cast<size_t>(points); i < g.x.size(); ++i) lo = std::min(lo, g.x[i]), hi = std::max(hi, g.x[i]);
      // The drag goes 100 pixels right and 40 down, and the larger part sets the diameter, so the
      // contour's extent in x must match the 100.
      EXPECT_NEAR(hi - lo, static_cast<float>(E.x - P.x), 2.0f);
    } else if (c.tool == ID_TOOLS_POLYLINE) {
      // A square standing on a corner around the press point.
      const float dx = static_cast<float>(E.x - P.x), dy = static_cast<float>(E.y - P.y);
      // The corners are in the order the tool creates them. dy is negative for a drag down the
      // screen, so the first corner lies below the press point.
      const std::pair<float, float> corners[4] = {{0, dy}, {dx, 0}, {0, -dy}, {-dx, 0}};
      for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(at(i).first, P.x + corners[i].first, 1.0f) << i;
        EXPECT_NEAR(at(i).second, P.y + corners[i].second, 1.0f) << i;
      }
    } else if (c.tool == ID_TOOLS_STAR) {
      // Outer radius the drag's height, inner radius its width (both in pixels).
      const float outer = static_cast<float>(d.Char(CPoint(p.x, p.y + 100)).y - P.y);
      EXPECT_NEAR(at(0).first, P.x, 1.0f);
      EXPECT_NEAR(at(0).second, P.y + outer, 1.0f);
      const float ix = at(1).first - P.x, iy = at(1).second - P.y;
      const float inner = static_cast<float>(d.Char(CPoint(p.x + 40, p.y)).x - P.x);
      // The inner corner points in a slanted direction, so its distance from the press point is
      // compared rather than its coordinates.
      EXPECT_NEAR(std::sqrt(ix * ix + iy * iy), inner, 2 * Pixel() + 1);
    }
  }
  // A Polyline of 7 corners steps by 51 degrees: its last side is the longest.
  ed->m_nPolygonCorners = 7;
  d.Tool(ID_TOOLS_POLYLINE);
  const int points = ed->m_CharData.PointCount();
  d.Drag(p, CPoint(p.x + 100, p.y + 100));
  const GlyphPoints g = PointsOf(ed->m_CharData);
  // Seven corners and the closing point. 360 / 7 is 51.43, cut to 51, so six sides take 306
  // degrees and the last one has to span the remaining 54.
  ASSERT_EQ(g.x.size(), static_cast<size_t>(points + 8));
  const CPoint P = d.Char(p);
  // Stops before the closing side, the one that is wider than 51 degrees.
  for (int i = 1; i < 7; ++i) {
    const size_t a = static_cast<size_t>(points + i - 1), b = static_cast<size_t>(points + i);
    const double turn = std::atan2(g.x[b] - P.x, g.y[b] - P.y) - std::atan2(g.x[a] - P.x, g.y[a] - P.y);
    // The remainder undoes the jump of atan2 at half a turn: going from 170 to -139 degrees is a
    // difference of -309, which becomes 51.
    EXPECT_NEAR(std::fabs(std::remainder(turn * 57.2957795, 360.0)), 51.0, 0.5) << i;
  }
  // An Ellipsis without width creates nothing (and stores no undo copy).
  d.Tool(ID_TOOLS_ELLIPSIS);
  const int undos = d.Undos(), contours = ed->m_CharData.m_nContours;
  d.Drag(p, CPoint(p.x, p.y + 80));
  EXPECT_EQ(ed->m_CharData.m_nContours, contours);
  EXPECT_EQ(d.Undos(), undos);
}

// ------------------------------------------------------------------ keys

TEST_F(ToolTest, KeysNudgeDeleteWalkAndSwitchToATemporaryMoveScreen) {
  struct Nudge {
    const char* name;
    UINT tool;
    UINT key;
    bool shift, tab;
    bool selection;
    int dx, dy;
    int undos;
  };
  // The step is 15 units, 150 with Shift and 750 with Shift and Tab together. Tab without Shift
  // leaves it at 15.
  const Nudge nudges[] = {
      {"right", ID_TOOLS_ARROW, VK_RIGHT, false, false, true, 15, 0, 1},
      {"up with Shift", ID_TOOLS_ARROW, VK_UP, true, false, true, 0, 150, 1},
      {"left with Shift and Tab", ID_TOOLS_ARROW, VK_LEFT, true, true, true, -750, 0, 1},
      {"down, Tab alone", ID_TOOLS_ARROW, VK_DOWN, false, true, true, 0, -15, 1},
      {"nothing selected in Arrow", ID_TOOLS_ARROW, VK_RIGHT, false, false, false, 0, 0, 0},
      {"Shift Smooth without a selection", ID_TOOLS_SHIFTSMOOTH, VK_RIGHT, false, false, false, 0, 0, 1},
      {"Shift Smooth", ID_TOOLS_SHIFTSMOOTH, VK_UP, false, false, true, 0, 15, 1},
  };
  for (const Nudge& n : nudges) {
    SCOPED_TRACE(n.name);
    Shape(ed->m_CharData, {kSquare});
    ed->m_lstUndo.clear();
    d.Tool(n.tool);
    Corvex_DeSelectAllPoints(&ed->m_CharData);
    if (n.selection) Corvex_SelectPoint(&ed->m_CharData, 2);
    // The modifiers are set as key states, not sent as key presses: the arrow key's handler looks
    // them up, and a Tab press of its own would walk the selection.
    platform::SetKeyDown(VK_SHIFT, n.shift);
    platform::SetKeyDown(VK_TAB, n.tab);
    ed->OnKeyDown(n.key, 1, 0);
    ed->OnKeyUp(n.key, 1, 0);
    platform::ClearKeyState();
    const GlyphPoints g = PointsOf(ed->m_CharData);
    EXPECT_EQ(g.x[2], 8000.0f + static_cast<float>(n.dx));
    EXPECT_EQ(g.y[2], 6000.0f + static_cast<float>(n.dy));
    // Arrow stores no copy when there is nothing to move, whereas Shift Smooth stores one even
    // without a selection.
    EXPECT_EQ(d.Undos(), n.undos);
  }
  // Delete acts on its release, Backspace on its press (and not again on its release).
  Shape(ed->m_CharData, {kSquare});
  ed->m_lstUndo.clear();
  d.Tool(ID_TOOLS_ARROW);
  Corvex_SelectPoint(&ed->m_CharData, 1);
  // The release alone is sent, which is enough to delete: the five points become four.
  ed->OnKeyUp(VK_DELETE, 1, 0);
  EXPECT_EQ(ed->m_CharData.PointCount(), 4);
  // The selected point is gone, so another one has to be selected for Backspace.
  Corvex_SelectPoint(&ed->m_CharData, 1);
  ed->OnKeyDown(VK_BACK, 1, 0);
  ed->OnKeyUp(VK_BACK, 1, 0);
  EXPECT_EQ(ed->m_CharData.PointCount(), 3);
  // One copy for each deletion. A Backspace that acted again on its release could show up here or
  // in the point count.
  EXPECT_EQ(d.Undos(), 2);
  // Tab walks a single selected point along its contour.
  struct Walk {
    const char* name;
    std::vector<int> selected, after;
  };
  // Points 0 and 4 share one place, so the walk treats them as one: from 3 it selects both, and
  // from both it goes on to 1. Any other selection of several points stays as it is.
  const Walk walks[] = {
      {"nothing selected", {}, {}},
      {"next point", {1}, {2}},
      {"last distinct point to the start (and its closing point)", {3}, {0, 4}},
      {"start and closing point", {0, 4}, {1}},
      {"two other points", {1, 2}, {1, 2}},
      {"three points", {1, 2, 3}, {1, 2, 3}},
  };
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.name);
    Shape(ed->m_CharData, {kSquare});
    Corvex_DeSelectAllPoints(&ed->m_CharData);
    for (int i : w.selected) Corvex_SelectPoint(&ed->m_CharData, i);
    Key(VK_TAB);
    EXPECT_EQ(Selected(ed->m_CharData), w.after);
  }
  // Space or M: a temporary Move screen, the tool back on release.
  struct Temporary {
    const char* name;
    UINT tool;
    UINT key;
    UINT during, after;
  };
  const Temporary temporaries[] = {
      {"Space in Zoom", ID_TOOLS_ZOOM, VK_SPACE, ID_TOOLS_MOVESCREEN, ID_TOOLS_ZOOM},
      {"M in Rotate", ID_TOOLS_ROTATE, 'M', ID_TOOLS_MOVESCREEN, ID_TOOLS_ROTATE},
      {"Space ignored in Digitization", ID_TOOLS_DIGITIZATION, VK_SPACE, ID_TOOLS_DIGITIZATION, ID_TOOLS_DIGITIZATION},
  };
  for (const Temporary& t : temporaries) {
    SCOPED_TRACE(t.name);
    d.Tool(t.tool);
    ed->OnKeyDown(t.key, 1, 0);
    // If the repeat stored the current tool again, Move screen would replace the real one and the
    // release could not return to it.
    ed->OnKeyDown(t.key, 1, 0);  // the key's repeat remembers nothing
    EXPECT_EQ(ed->GetCurrentTool(), static_cast<int>(t.during));
    ed->OnKeyUp(t.key, 1, 0);
    EXPECT_EQ(ed->GetCurrentTool(), static_cast<int>(t.after));
  }
  // Move screen chosen from the menu: the release selects the remembered tool.
  d.Tool(ID_TOOLS_MOVESCREEN);
  Key(VK_SPACE);
  // Rotate is the last tool a temporary switch remembered. The ignored key in Digitization and the
  // choice from the menu have not replaced it.
  EXPECT_EQ(ed->GetCurrentTool(), static_cast<int>(ID_TOOLS_ROTATE));
  ed->m_nPrevToolCmd = 700;  // nothing usable remembered: Arrow
  d.Tool(ID_TOOLS_MOVESCREEN);
  Key(VK_SPACE);
  EXPECT_EQ(ed->GetCurrentTool(), static_cast<int>(ID_TOOLS_ARROW));
}

TEST_F(ToolTest, TheDesktopsKeyPressesAndReleasesReachTheView) {
  CSplashWnd::ReleaseSplashScreen();  // the first key would only close it
  d.Tool(ID_TOOLS_ZOOM);
  // The window handle is the widget's pointer here, which lets QTest send events through Qt
  // instead of calling the handlers directly.
  QWidget* w = reinterpret_cast<QWidget*>(ed->m_hWnd);
  ASSERT_NE(w, nullptr);
  QTest::keyPress(w, Qt::Key_Space);
  EXPECT_EQ(ed->GetCurrentTool(), static_cast<int>(ID_TOOLS_MOVESCREEN));
  // Holds the key while it is down and goes back to 0 on its release.
  EXPECT_EQ(ed->m_nKeyDown, static_cast<int>(VK_SPACE));
  QTest::keyRelease(w, Qt::Key_Space);
  EXPECT_EQ(ed->GetCurrentTool(), static_cast<int>(ID_TOOLS_ZOOM));
  EXPECT_EQ(ed->m_nKeyDown, 0);
  // Tab is a key of the view, not a move of the focus.
  Corvex_DeSelectAllPoints(&ed->m_CharData);
  Corvex_SelectPoint(&ed->m_CharData, 1);
  QTest::keyClick(w, Qt::Key_Tab);
  EXPECT_EQ(Selected(ed->m_CharData), std::vector<int>{2});
}

TEST_F(ToolTest, ArrowKeysMoveThePickedGuideLinesInTheFitPointTool) {
  d.Tool(ID_TOOLS_FITPOINT);
  while (app->m_horzGuideLines.m_nCount) ed->DeleteHorzGuideLine(0);
  while (app->m_vertGuideLines.m_nCount) ed->DeleteVertGuideLine(0);
  // Adding returns the line's index, and storing it as the selection picks the line for the keys.
  ed->m_nSelHGuide = ed->AddHorzGuideLine(500);
  ed->m_nSelVGuide = ed->AddVertGuideLine(700);
  Key(VK_UP);
  Key(VK_LEFT);
  platform::SetKeyDown(VK_SHIFT, true);
  Key(VK_DOWN);
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  platform::ClearKeyState();
  EXPECT_EQ(ed->GetHorzGuideLine(ed->m_nSelHGuide), 491);
  EXPECT_EQ(ed->GetVertGuideLine(ed->m_nSelVGuide), 719);
  EXPECT_EQ(d.Undos(), 0);
}

TEST_F(ToolTest, ShiftInTheBackgroundToolOpensTheRotationAtZero) {
  ScriptedDialogs dialogs;
  // The palette takes the command number less 600.
  main->m_wndToolPalette.SetCurrentTool(ID_TOOLS_SETSCBACKGROUND - 600);
  // An angle other than 0, so the 0 expected in the field shows that the dialog does not start
  // from the current angle.
  ed->m_bgSC.m_fRotation = 12;
  dialogs.answers.push_back([](CDialog& dlg) {
    CString text;
    dlg.GetDlgItemText(1033, text);
    EXPECT_EQ(text.str(), "0");
    dlg.SetDlgItemText(1033, "30");
    dlg.OnOK();
  });
  ed->OnKeyDown(VK_SHIFT, 1, 0);
  ASSERT_EQ(dialogs.shown, std::vector<UINT>{IDD_ROTATION});
  EXPECT_EQ(ed->m_bgSC.m_fRotation, 30.0f);
  // Cancel keeps the angle.
  ed->OnKeyDown(VK_SHIFT, 1, 0);
  EXPECT_EQ(ed->m_bgSC.m_fRotation, 30.0f);
}

TEST_F(ToolTest, NumericShiftSmoothRemembersTheTruncatedValuesInEveryEditor) {
  ScriptedDialogs dialogs;
  // These values are static, shared by all editors and kept from one test to the next, so they are
  // reset first.
  ViewCharEditor::s_nShiftSmoothX = ViewCharEditor::s_nShiftSmoothY = 0;
  Corvex_SelectPoint(&ed->m_CharData, 2);
  // Queues one reply that checks the x the dialog opens with, then enters new values. The lambda
  // copies its arguments because it runs later, when the command opens the dialog.
  auto answer = [&](const char* x, const char* y, const char* shownX) {
    dialogs.answers.push_back([=](CDialog& dlg) {
      CString text;
      dlg.GetDlgItemText(1043, text);
      EXPECT_EQ(text.str(), shownX);
      dlg.SetDlgItemText(1043, x);
      dlg.SetDlgItemText(1044, y);
      dlg.OnOK();
    });
  };
  answer("0.4", "0", "0");
  ASSERT_TRUE(main->ExecuteCommand(ID_NUMERIC_SHIFTSMOOTH));
  EXPECT_EQ(d.Undos(), 1) << "an undo copy, but nothing moves";
  EXPECT_EQ(PointsOf(ed->m_CharData).x[2], 8000.0f);
  answer("-12.7", "0", "0");
  main->ExecuteCommand(ID_NUMERIC_SHIFTSMOOTH);
  // -12.7 is cut towards zero to -12, so the point goes from 8000 to 7988 and not to 7987.
  EXPECT_EQ(PointsOf(ed->m_CharData).x[2], 7988.0f);
  EXPECT_EQ(ViewCharEditor::s_nShiftSmoothX, -12);
  // Another editor opens with the same values; Cancel changes nothing.
  ViewCharEditor* other = Open(66);
  ASSERT_NE(other, nullptr);
  dialogs.answers.push_back([](CDialog& dlg) {
    CString text;
    dlg.GetDlgItemText(1043, text);
    EXPECT_EQ(text.str(), "-12");
    dlg.OnCancel();
  });
  other->OnNumericShiftSmooth();
  EXPECT_EQ(ViewCharEditor::s_nShiftSmoothX, -12);
  // Cancel leaves no undo copy, unlike an OK with values that move nothing.
  EXPECT_EQ(other->m_lstUndo.size(), 0u);
}

// ------------------------------------------------------------------ display switches

TEST_F(ToolTest, DisplaySwitchesToggleTheirCheckMarksAndTheirLayers) {
  struct Switch {
    const char* name;
    UINT id;
    // Returns a reference into the editor, so the same entry serves to read the current state and,
    // for the colours, to set it. A switch without a layer colour to look for has nullptr there.
    std::function<int&()> flag;
    std::function<COLORREF&()> colour;  // the layer's pen colour
    bool checked;                       // has a check mark
  };
  const Switch switches[] = {
      {"grids", ID_DISPLAY_GRIDS, [&]() -> int& { return ed->m_IsGridsSet; }, [&]() -> COLORREF& { return ed->m_colGrids; }, true},
      {"em square", ID_DISPLAY_EMSQUARE, [&]() -> int& { return ed->m_IsFrame15000Set; },
       [&]() -> COLORREF& { return ed->m_colFrame15000; }, false},
      {"cross cursor", ID_DISPLAY_CROSSCURSOR, [&]() -> int& { return ed->m_IsCrossCursorSet; }, nullptr, true},
      {"marks", ID_DISPLAY_MARKS, [&]() -> int& { return ed->m_IsMarksSet; }, nullptr, true},
      {"point numbers", ID_DISPLAY_DIGITIZINGNUMBER, [&]() -> int& { return ed->m_bDigitizingNumber; }, nullptr, true},
      {"fill", ID_DISPLAY_FILLCOLOR, [&]() -> int& { return ed->m_IsFillDisplaySet; }, nullptr, true},
  };
  // Draws the editor into a recording device context and looks for the layer's pen colour in the
  // recorded text, so the check covers the drawing and not just the flag.
  auto layer = [&](COLORREF c) {
    CRecordDC dc(800, 600);
    ed->OnPrepareDC(&dc);
    ed->OnDraw(&dc);
    char pen[40];
    std::snprintf(pen, sizeof pen, "rgb(%d,%d,%d))", GetRValue(c), GetGValue(c), GetBValue(c));
    return dc.Text().find(pen) != std::string::npos;
  };
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.name);
    // A colour set for this test alone, so that a match comes from the layer in question.
    if (s.colour) s.colour() = RGB(21, 22, 23);
    // Two rounds check the switch in both directions and leave it as it was found.
    for (int round = 0; round < 2; ++round) {
      const int was = s.flag();
      ASSERT_TRUE(main->ExecuteCommand(s.id));
      EXPECT_EQ(s.flag(), was ? 0 : 1);
      if (s.checked) { EXPECT_EQ(main->QueryCommand(s.id).m_nCheck, s.flag()); }
      if (s.colour) { EXPECT_EQ(layer(s.colour()), s.flag() != 0); }
    }
  }
  // Fill Color switched on clears the colour display.
  ed->m_IsFillDisplaySet = 0;
  // Both flags are preset so that the command switches the fill on while the colour display is
  // active.
  ed->m_bColorRaster = 1;
  main->ExecuteCommand(ID_DISPLAY_FILLCOLOR);
  EXPECT_EQ(ed->m_bColorRaster, 0);
  EXPECT_EQ(ed->m_DisplayMode, kDisplayFilled);
  main->ExecuteCommand(ID_DISPLAY_FILLCOLOR);
  EXPECT_EQ(ed->m_DisplayMode, kDisplayOutline);
}

TEST_F(ToolTest, SecondEmSquareShowsInEveryEditorAndResetFixesTheZoomLimitOnce) {
  ViewCharEditor* other = Open(66);
  ASSERT_NE(other, nullptr);
  app->m_print.SecondRectangle = 0;
  // The colour to look for is set in the other editor, since that is the one drawn by second().
  other->m_colYMinMax = RGB(31, 32, 33);
  auto second = [&] {
    CRecordDC dc(800, 600);
    other->OnPrepareDC(&dc);
    other->OnDraw(&dc);
    return dc.Text().find("rgb(31,32,33))") != std::string::npos;
  };
  EXPECT_FALSE(second());
  // Opening character 66 moved the focus there. It goes back to ed, so that the switch is made in
  // one editor and looked for in the other.
  ed->SetFocus();
  platform::PumpFor(5);
  ASSERT_TRUE(main->ExecuteCommand(ID_DISPLAY_SECONDEM));
  EXPECT_EQ(app->m_bShowSecondEMSquare, 1);
  EXPECT_TRUE(second());
  main->ExecuteCommand(ID_DISPLAY_SECONDEM);
  EXPECT_FALSE(second());
  // The first Reset fixes the zoom limit; later ones follow the left side bearing.
  DisplayParams& t = ed->m_pDisplay->m_live;
  t.maxZoom = -1;
  main->ExecuteCommand(ID_DISPLAY_RESET);
  // 2 to the power of 31 divided by the document's width, cut to a whole number. A width of 30000
  // would give 71582.
  const int limit = static_cast<int>(2147483648.0 / ed->m_fDocWidth);
  EXPECT_EQ(t.maxZoom, limit);
  // Half the computed limit, so a Reset that computed it again would be noticed.
  t.maxZoom = limit / 2;
  ed->m_CharData.m_header[9] = 345;
  main->ExecuteCommand(ID_DISPLAY_RESET);
  EXPECT_EQ(t.maxZoom, limit / 2);
  // Half the space left beside 15000 units plus the 345 set above. A width of 30000 would give
  // 7500 + 345 = 7845.
  EXPECT_EQ(t.originX, static_cast<int>((ed->m_fDocWidth - 15000) / 2 + 345));
  EXPECT_EQ(ed->m_fZoomStep, 1.0f);
}

TEST_F(ToolTest, BackgroundSwitchShowsTheActiveBackgroundOnlyWhenItHoldsACharacter) {
  // 0 makes the QK background the active one. The SC background starts shown, so the test also
  // sees that the command hides the inactive one.
  ed->m_nCurrentBackground = 0;
  ed->m_bgSC.m_bShown = 1;
  main->ExecuteCommand(ID_DISPLAY_BACKGROUND);
  EXPECT_EQ(ed->m_bgQK.m_bShown, 0) << "an empty QK background shows nothing";
  EXPECT_EQ(ed->m_bgSC.m_bShown, 0);
  Shape(ed->m_bgQK.m_glyph, {kSquare});
  main->ExecuteCommand(ID_DISPLAY_BACKGROUND);
  EXPECT_EQ(ed->m_bgQK.m_bShown, 1);
  main->ExecuteCommand(ID_DISPLAY_BACKGROUND);
  EXPECT_EQ(ed->m_bgQK.m_bShown, 0);
}

TEST_F(ToolTest, GuideLineSettingCopiesItsSwitchesAndColoursBackOnOkOnly) {
  ScriptedDialogs dialogs;
  // Each switch starts opposite to what the dialog will set, so every change checked below must
  // come from its OK.
  ed->m_IsGridsSet = 0, ed->m_IsBaseLineSet = 1, ed->m_IsFillDisplaySet = 0;
  ed->m_colGrids = RGB(1, 2, 3);
  dialogs.answers.push_back([](CDialog& dlg) {
    EXPECT_TRUE(dlg.IsDlgButtonChecked(CGuideLineSettingDlg::IDC_GLS_BASELINE));
    EXPECT_FALSE(dlg.IsDlgButtonChecked(CGuideLineSettingDlg::IDC_GLS_GRID));
    auto& g = static_cast<CGuideLineSettingDlg&>(dlg);
    // Button 2 carries the grid's colour: it opens with m_colGrids, and its new colour is found
    // there after OK.
    EXPECT_EQ(g.m_btnColors[2].m_color, RGB(1, 2, 3));
    dlg.CheckDlgButton(CGuideLineSettingDlg::IDC_GLS_GRID, 1);
    dlg.CheckDlgButton(CGuideLineSettingDlg::IDC_GLS_BASELINE, 0);
    dlg.CheckDlgButton(CGuideLineSettingDlg::IDC_GLS_FILL, 1);
    g.m_btnColors[2].SetColor(RGB(9, 8, 7));
    dlg.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_GUIDELINE_SETTING));
  EXPECT_EQ(dialogs.shown, std::vector<UINT>{IDD_GUIDE_LINE_SETTING});
  EXPECT_EQ(ed->m_IsGridsSet, 1);
  EXPECT_EQ(ed->m_IsBaseLineSet, 0);
  EXPECT_EQ(ed->m_colGrids, RGB(9, 8, 7));
  // The fill switch is checked through its effect: copying it back must also change the display
  // mode.
  EXPECT_EQ(ed->m_DisplayMode, kDisplayFilled);
  // Cancel changes nothing.
  dialogs.answers.push_back([](CDialog& dlg) {
    dlg.CheckDlgButton(CGuideLineSettingDlg::IDC_GLS_GRID, 0);
    dlg.OnCancel();
  });
  main->ExecuteCommand(ID_GUIDELINE_SETTING);
  EXPECT_EQ(ed->m_IsGridsSet, 1);
}

TEST_F(ToolTest, CloseAllWindowsClosesTheFontsCharacterWindows) {
  ASSERT_NE(Open(66), nullptr);
  // The editor from SetUp and the one just opened.
  ASSERT_EQ(app->m_charEditorList.size(), 2u);
  ed->SetFocus();
  platform::PumpFor(5);
  // The rotations and edits of other tests set this flag; cleared, it lets the window close as an
  // unchanged character.
  ed->m_bModified = 0;
  ASSERT_TRUE(main->ExecuteCommand(ID_WINDOW_CLOSEALL));
  // Lets pending window events run before the list is read, so that closing which is still under
  // way can finish.
  platform::PumpFor(10);
  EXPECT_TRUE(app->m_charEditorList.empty());
}

}  // namespace
