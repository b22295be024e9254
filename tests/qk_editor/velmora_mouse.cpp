// The character editor's mouse engine on a simple square glyph: the status read-out
// while the button is held, the side-bearing lines (and the release that ends every
// grab), the guide line store, the tools' changes (measurement bar, rotation frame,
// digitizer, backgrounds), the tablet digitizer fed with synthetic packets, bad
// packets, undo and saving the edited character.
#include <climits>
#include <cmath>

#include "velmora_tablet_digitizer.h"
#include "velmora_mouse_driver.h"

namespace {
using namespace velmora_test;
using namespace velmora_mouse;

// A square of 6000 units from (2000, 0), the left edge at 0 and the right at 10000.
void Square(QKCharData& c) {
  // Kind 12 opens a contour and 13 adds a corner. The fifth point repeats the first to close the
  // square, which is why tests that select the whole character count 5 points and not 4.
  qitest::Glyph g;
  for (auto [k, x, y] : std::vector<std::tuple<short, float, float>>{
           {12, 2000, 0}, {13, 8000, 0}, {13, 8000, 6000}, {13, 2000, 6000}, {13, 2000, 0}})
    g.Add(k, x, y);
  g.Finish(10000, 2000);
  // Header word 3 carries the character number, here the same 65 that SetUp looks up in the font.
  g.h[3] = 65;
  // The editor has already loaded the font's own character into c, so its arrays are given up
  // before the square's points go in.
  c.FreeArrays();
  velmora_fonts::Fill(c, g);
  // The edges are kept apart from the header words, so both must agree at the start: the edge
  // tests compare the edges with words 8 (width), 9 (left bearing) and 11 (right bearing).
  c.m_lLeftEdge = 0;
  c.m_lRightEdge = 10000;
}

// Opens a fresh font for each test, double-clicks the cell of character 65 and swaps the loaded
// character for the square. The swap happens only in the editor's memory: the font file keeps its
// own 65, so a test that saves has to reload it first.
struct MouseTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    // Keys and tablet devices belong to the platform layer and not to the fixture, so they are set
    // before the program starts and put back in TearDown, even when a test returned early with Alt
    // still down.
    platform::ClearKeyState();
    platform::SetTabletDevices(0);
    font = dir / "chars.qk";
    ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 12, 60));
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    const auto& n = view->GetDocument()->Numbers();
    // A cell index is a position in the document's number list, not a character code. Without 65
    // in the list, std::find would give the end and the index would be one past the last cell.
    const int index = static_cast<int>(std::find(n.begin(), n.end(), 65) - n.begin());
    // The cell has to be scrolled into view first, as the double click goes to the client
    // rectangle it has at that moment.
    view->EnsureVisible(index);
    view->OnLButtonDblClk(0, view->CellClientRect(index).CenterPoint());
    ed = view->Cell(index)->m_pCharFrame->m_pEditor;
    ASSERT_NE(ed, nullptr);
    ed->SetFocus();
    platform::PumpFor(20);
    Square(ed->m_CharData);
    d.ed = ed;
    d.main = main;
  }
  void TearDown() override {
    platform::ClearKeyState();
    platform::SetTabletDevices(-1);
    VelmoraTest::TearDown();
  }
  std::string Status() { return main->m_wndStatusBar.GetPaneText(1).str(); }
  std::string font;
  CVelmoraView* view = nullptr;
  ViewCharEditor* ed = nullptr;
  Driver d;
};

// At turns character units into a client position and Char turns one back. Expected texts are
// built from Char(a) and Char(b), not from 500 or 1500, because a pixel can cover several units
// and the round trip need not return the same number.
TEST_F(MouseTest, StatusTextCountsFromThePressWhileTheButtonIsHeld) {
  const CPoint a = d.At(500, 7000), b = d.At(1500, 7600);
  d.Move(a, false);
  const CPoint ca = d.Char(a);
  EXPECT_EQ(Status(), "X = " + std::to_string(ca.x) + " Y = " + std::to_string(ca.y) + " Dx = 0, Dy = 0");
  d.Press(a);
  d.Move(b);
  const CPoint cb = d.Char(b);
  EXPECT_EQ(Status(), "X = " + std::to_string(cb.x) + " Y = " + std::to_string(cb.y) +
                          " Dx = " + std::to_string(cb.x - ca.x) + ", Dy = " + std::to_string(cb.y - ca.y));
  d.Release(b);
  // The mouse stands where the drag ended, so zero offsets here show that the release dropped the
  // press position.
  d.Move(b, false);
  EXPECT_EQ(Status(), "X = " + std::to_string(cb.x) + " Y = " + std::to_string(cb.y) + " Dx = 0, Dy = 0");
  // The pane is as wide as its text.
  UINT id = 0, style = 0;
  int width = 0;
  main->m_wndStatusBar.GetPaneInfo(1, id, style, width);
  EXPECT_GT(width, 50);
}

TEST_F(MouseTest, PointTipNamesTheHoveredPointOrSaysItIsTooFar) {
  app->m_settings.IsPopup = 1;
  d.Move(d.At(2000, 0), false);
  EXPECT_EQ(ed->m_strPointTip.str(), "C=  1 P=   1 x=2000.0,y=   0.0");
  // The centre of the square is about 4243 units from every corner (3000 across and 3000 up), too
  // far for any point to count as hovered.
  d.Move(d.At(5000, 3000), false);
  EXPECT_EQ(ed->m_strPointTip.str(), "Mouse position too far away from Digitization");
  // No tip with a modifier, with the button held, or on an empty character.
  ed->m_strPointTip = "";
  // The tip was emptied by hand just before, so a string that is still empty after moving over
  // point 1 shows that the move wrote nothing.
  d.flags = MK_SHIFT;
  d.Move(d.At(2000, 0), false);
  EXPECT_EQ(ed->m_strPointTip.str(), "");
  d.flags = 0;
  ed->m_CharData.FreeArrays();
  velmora::MakeEmptyGlyph(ed->m_CharData, 65, 10000);
  d.Move(d.At(2000, 0), false);
  EXPECT_EQ(ed->m_strPointTip.str(), "");
}

// Moving the left edge to x takes x off both the left bearing and the width, while the right
// bearing stays. With x = 600 the words become 2000 - 600 = 1400 and 10000 - 600 = 9400.
TEST_F(MouseTest, LeftEdgeLineDraggedRightLowersTheBearingAndTheWidth) {
  ed->m_IsLSBRSBGuideLineSet = 1;
  const int rsb = ed->m_CharData.m_header[11];
  const CPoint from = d.At(0, 3000), to = d.At(600, 3000);
  d.Drag(from, to);
  const int x = d.Char(to).x;
  EXPECT_EQ(ed->m_CharData.m_lLeftEdge, x);
  EXPECT_EQ(ed->m_CharData.m_header[9], 2000 - x);
  EXPECT_EQ(ed->m_CharData.m_header[8], 10000 - x);
  EXPECT_EQ(ed->m_CharData.m_header[11], rsb);
  EXPECT_EQ(d.Undos(), 1) << "the press stores the copy";
  // -1 means that no edge line is held.
  EXPECT_EQ(ed->m_nSideBearingDrag, -1);
  // The right edge line the same way.
  d.Drag(d.At(10000, 3000), d.At(9400, 3000));
  EXPECT_EQ(ed->m_CharData.m_lRightEdge, d.Char(d.At(9400, 3000)).x);
  // The right bearing is the distance from the rightmost point, at 8000, to the edge: an edge at
  // 9400 leaves 1400.
  EXPECT_EQ(ed->m_CharData.m_header[11], ed->m_CharData.m_lRightEdge - 8000);
}

TEST_F(MouseTest, EveryReleaseEndsTheGrabOfAnEdgeLine) {
  ed->m_IsLSBRSBGuideLineSet = 1;
  d.Tool(ID_TOOLS_INSERTPOINT);
  // A press of Insert Point on the left edge line grabs it (and stores a copy), yet
  // still inserts its point.
  const int before = ed->m_CharData.PointCount();
  d.Click(d.At(0, 3000));
  EXPECT_EQ(ed->m_CharData.PointCount(), before + 1);
  // One copy comes from the grab of the edge line, the other from the inserted point.
  EXPECT_EQ(d.Undos(), 2);
  EXPECT_EQ(ed->m_nSideBearingDrag, -1) << "the release ended the grab";
  // Moves with no button held afterwards, in the Arrow tool, leave the edges alone.
  d.Tool(ID_TOOLS_ARROW);
  // Both positions are well away from the line at 0, so only a grab still in force could move the
  // edge.
  d.Move(d.At(1500, 3000), false);
  d.Move(d.At(2500, 3500), false);
  EXPECT_EQ(ed->m_CharData.m_lLeftEdge, 0);
  EXPECT_EQ(ed->m_CharData.m_header[8], 10000);
}

TEST_F(MouseTest, ClickWithoutMoveLeavesTheCharacterUnmodifiedAndEmptyPressesChangeNothing) {
  const GlyphPoints before = PointsOf(ed->m_CharData);
  d.Click(d.At(8000, 6000));
  // A click that only selects touches no coordinates, so it neither marks the character modified
  // nor stores an undo copy. The selected index 2 is the corner (8000, 6000), counted from 0.
  EXPECT_EQ(ed->m_bModified, 0);
  EXPECT_EQ(Selected(ed->m_CharData), std::vector<int>({2}));
  EXPECT_EQ(d.Undos(), 0);
  // A press on empty space and a release clears the selection.
  d.Click(d.At(5000, 3000));
  EXPECT_TRUE(Selected(ed->m_CharData).empty());
  EXPECT_EQ(PointsOf(ed->m_CharData).x, before.x);
  // Alt+Ctrl release on an empty character inserts nothing.
  ed->m_CharData.FreeArrays();
  velmora::MakeEmptyGlyph(ed->m_CharData, 65, 10000);
  d.Alt(true);
  d.flags = MK_CONTROL;
  d.Click(d.At(5000, 3000));
  d.Alt(false);
  d.flags = 0;
  EXPECT_EQ(ed->m_CharData.PointCount(), 0);
  // The character is still the empty one from above, so Delete Point has nothing to remove and
  // Insert Point has no contour to insert into.
  for (UINT tool : {ID_TOOLS_DELETEPOINT, ID_TOOLS_INSERTPOINT}) {
    d.Tool(tool);
    d.Click(d.At(5000, 3000));
    EXPECT_EQ(ed->m_CharData.PointCount(), 0) << tool;
  }
}

// ------------------------------------------------------------------ guide lines

TEST_F(MouseTest, GuideLineStoreAddsOnceDeletesByTheLastAndKeepsTheEarlierOfTies) {
  // While no line is found the search returns -1. The distance pointer may be null; if it is
  // given, it receives -1, which cannot be mistaken for a real distance.
  EXPECT_EQ(ed->FindNearestHorzGuideLine(100, nullptr), -1);
  float distance = 0;
  EXPECT_EQ(ed->FindNearestHorzGuideLine(100, &distance), -1);
  EXPECT_EQ(distance, -1.0f);
  // The lines are stored in the application object and not in the editor, so the count is read
  // here rather than taken to be 0. Adding returns the new line's index, which equals the old
  // count, or -1 for a position already stored.
  const int n = app->m_horzGuideLines.m_nCount;
  EXPECT_EQ(ed->AddHorzGuideLine(200), n);
  EXPECT_EQ(ed->AddHorzGuideLine(200), -1);
  EXPECT_EQ(app->m_horzGuideLines.m_nCount, n + 1);
  // (10, 20, 30) less line 0 leaves (30, 20).
  while (app->m_horzGuideLines.m_nCount) ed->DeleteHorzGuideLine(0);
  for (int y : {10, 20, 30}) ed->AddHorzGuideLine(y);
  // The last line fills the gap instead of the others moving down. An index kept across a delete
  // may therefore name another line: index 0 was 10 and is now 30.
  ed->DeleteHorzGuideLine(0);
  EXPECT_EQ(ed->GetHorzGuideLine(0), 30);
  EXPECT_EQ(ed->GetHorzGuideLine(1), 20);
  EXPECT_EQ(ed->GetHorzGuideLine(2), 0) << "beyond the count";
  EXPECT_EQ(ed->GetHorzGuideLine(-1), 0);
  ed->DeleteHorzGuideLine(7);  // out of range: nothing
  EXPECT_EQ(app->m_horzGuideLines.m_nCount, 2);
  // Lines at 100 and 300: 200 finds the earlier one.
  while (app->m_horzGuideLines.m_nCount) ed->DeleteHorzGuideLine(0);
  ed->AddHorzGuideLine(100);
  ed->AddHorzGuideLine(300);
  EXPECT_EQ(ed->GetHorzGuideLine(ed->FindNearestHorzGuideLine(200, &distance)), 100);
  EXPECT_EQ(distance, 100.0f);
  // Setting returns 0 for success and -1 for a bad index, unlike adding, which returns an index.
  // The fraction is cut towards zero, so -12.9 becomes -12 and not -13.
  EXPECT_EQ(ed->SetHorzGuideLine(0, -12.9f), 0);
  EXPECT_EQ(ed->GetHorzGuideLine(0), -12);
  EXPECT_EQ(ed->SetHorzGuideLine(5, 1.0f), -1);
}

TEST_F(MouseTest, VerticalGuideLinesFollowTheLeftSideBearing) {
  ed->m_IsShiftVGuideLineSet = 1;
  ed->m_CharData.m_header[9] = 50;
  const int i = ed->AddVertGuideLine(100);
  ASSERT_GE(i, 0);
  {
    // The raw store is read directly because GetVertGuideLine would take the bearing off again.
    // The block ends the life of h before the editor uses the store again.
    HandleClass h(app->m_vertGuideLines.m_hLines, 1);
    EXPECT_EQ(static_cast<const std::int32_t*>(h.Lock())[i], 150);
  }
  ed->m_CharData.m_header[9] = 80;
  EXPECT_EQ(ed->GetVertGuideLine(i), 70);
  float distance = 0;
  EXPECT_EQ(ed->FindNearestVertGuideLine(75, &distance), i);
  EXPECT_EQ(distance, 5.0f);
  // 70 + 80 gives 150, which is already stored, so duplicates are judged by the stored value.
  EXPECT_EQ(ed->AddVertGuideLine(70), -1) << "the same place seen from this character";
  EXPECT_EQ(ed->SetVertGuideLine(i, 20.7f), 0);
  EXPECT_EQ(ed->GetVertGuideLine(i), 20);
}

// ------------------------------------------------------------------ tools

TEST_F(MouseTest, LeavingMeasurementHidesTheBarAndResetsItsText) {
  d.Tool(ID_TOOLS_MEASUREMENT);
  EXPECT_TRUE(main->m_wndMeasureBar.IsWindowVisible());
  // The text and m_fMeasureX are set by hand to what a measurement might leave behind, so that the
  // reset on leaving the tool can be seen.
  main->m_wndMeasureBar.SetDlgItemText(IDC_MEASURE_TEXT, "x: 100 y: 200");
  ed->m_fMeasureX = 100;
  d.Tool(ID_TOOLS_ARROW);
  EXPECT_FALSE(main->m_wndMeasureBar.IsWindowVisible());
  CString text;
  main->m_wndMeasureBar.GetDlgItemText(IDC_MEASURE_TEXT, text);
  EXPECT_EQ(text.str(), "Measurment");
  EXPECT_EQ(ed->m_fMeasureX, -1.0f);
  EXPECT_EQ(ed->m_IsCrossCursorSet, 0) << "the cross-hair stays off";
}

TEST_F(MouseTest, LeavingRotateRemovesTheFrameAndTheSelection) {
  // With nothing selected the tool takes the whole character: a box from (2000, 0) to (8000,
  // 6000), whose centre is (5000, 3000).
  d.Tool(ID_TOOLS_ROTATE);
  ASSERT_TRUE(ed->HasRotationFrame());
  EXPECT_EQ(ed->m_ptRotateFrame[0], 2000.0f);
  EXPECT_EQ(ed->m_fRotateCentreX, 5000.0f);
  EXPECT_EQ(ed->m_fRotateCentreY, 3000.0f);
  EXPECT_EQ(Selected(ed->m_CharData).size(), 5u);
  d.Tool(ID_TOOLS_DELETEPOINT);
  EXPECT_FALSE(ed->HasRotationFrame());
  EXPECT_TRUE(Selected(ed->m_CharData).empty());
}

TEST_F(MouseTest, BackgroundToolsWithoutABackgroundSayWhatIsMissingAndKeepTheTool) {
  ScriptedUi ui;
  // Arrow is chosen first so that there is a known tool to fall back to when the two background
  // tools refuse.
  d.Tool(ID_TOOLS_ARROW);
  d.Tool(ID_TOOLS_SETSCBACKGROUND);
  d.Tool(ID_TOOLS_SETQKBACKGROUND);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].text, "Please Set the SC Background first");
  EXPECT_EQ(ui.shown[1].text, "Please Set the QK Background first");
  EXPECT_EQ(ed->GetCurrentTool(), static_cast<int>(ID_TOOLS_ARROW));
}

TEST_F(MouseTest, ScalingFramesTheWholeCharacterWhenNothingIsSelected) {
  d.Tool(ID_TOOLS_SCALING);
  EXPECT_FALSE(ed->m_tracker.m_rect.IsRectEmpty());
  EXPECT_EQ(Selected(ed->m_CharData).size(), 5u);
  d.Tool(ID_TOOLS_ARROW);
  EXPECT_TRUE(ed->m_tracker.m_rect.IsRectEmpty());
}

TEST_F(MouseTest, FitPointToolSwitchesTheGuideLinesOn) {
  ed->m_IsHorzGuideLineSet = ed->m_IsVertGuideLineSet = 0;
  d.Tool(ID_TOOLS_FITPOINT);
  EXPECT_EQ(ed->m_IsHorzGuideLineSet, 1);
  EXPECT_EQ(ed->m_IsVertGuideLineSet, 1);
}

TEST_F(MouseTest, CursorsComeFromTheResourcesAndTheEmptyOneIsInvisible) {
  ASSERT_NE(ed->m_hcurEmpty, nullptr);
  EXPECT_TRUE(platform::IsInvisibleCursor(ed->m_hcurEmpty));
  for (HCURSOR c : {ed->m_hcurZoomIn, ed->m_hcurZoomOut, ed->m_hcurMoveHand, ed->m_hcurDigitizer}) {
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(platform::IsInvisibleCursor(c));
  }
  // The cross-hair cursor hides the pointer over the client area; Measurement shows the
  // digitizer cursor over a point.
  ed->m_IsCrossCursorSet = 1;
  EXPECT_TRUE(ed->OnSetCursor(ed, HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), ed->m_hcurEmpty);
  // (32000, 32000) is the position that stands for no cross drawn. Any other value, such as this
  // one, counts as a cross on the screen.
  ed->m_ptCross = CPoint(10, 10);
  EXPECT_FALSE(ed->OnSetCursor(ed, HTNOWHERE, WM_MOUSEMOVE));
  EXPECT_EQ(ed->m_ptCross, CPoint(32000, 32000)) << "leaving the client area erases the cross";
  ed->m_IsCrossCursorSet = 0;
  d.Tool(ID_TOOLS_MEASUREMENT);
  ed->m_MeasureCursor = 0;
  // The hover flag is set directly, so the choice of cursor is checked without a mouse move. TRUE
  // means the editor chose the cursor itself, FALSE that it did not.
  ed->m_bHoverOnPoint = 1;
  EXPECT_TRUE(ed->OnSetCursor(ed, HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), ed->m_hcurDigitizer);
  ed->m_bHoverOnPoint = 0;
  EXPECT_FALSE(ed->OnSetCursor(ed, HTCLIENT, WM_MOUSEMOVE));
}

TEST_F(MouseTest, KillFocusClearsTheFocusFlagAndTheCross) {
  ed->m_IsCrossCursorSet = 1;
  ed->m_bHasFocus = 1;
  ed->m_ptCross = CPoint(20, 20);
  ed->OnKillFocus(nullptr);
  EXPECT_EQ(ed->m_bHasFocus, 0);
  EXPECT_EQ(ed->m_ptCross, CPoint(32000, 32000));
  ed->OnSetFocus();
  EXPECT_EQ(ed->m_bHasFocus, 1);
  EXPECT_EQ(app->m_pActiveCharEditor, ed);
}

// ------------------------------------------------------------------ digitizing

struct TabletTest : MouseTest {
  void SetUp() override {
    MouseTest::SetUp();
    // This has to follow the base SetUp, which sets the device count to 0, and come before the
    // Digitization tool is chosen, as that is when the tablet context is opened.
    platform::SetTabletDevices(1);
  }
  // One packet at a tablet position with a button event (TBN_NONE for a move).
  void Packet(DWORD x, DWORD y, WORD event = TBN_NONE, WORD button = 0, DWORD pressure = 0) {
    // An ASSERT in a helper leaves only the helper. The calling test runs on, so its own checks
    // must not rely on the packet having arrived.
    ASSERT_NE(ed->m_pDigitizer, nullptr);
    // The first field holds the event in its high word and the button number in its low word:
    // TBN_DOWN (2) with button 1 gives 0x00020001.
    ASSERT_TRUE(platform::PostTabletPacket(ed->m_pDigitizer->m_hContext,
                                           PACKET{(static_cast<DWORD>(event) << 16) | button, x, y, pressure}));
  }
  // A press of a button at a position: the pen moves there, then the button goes down.
  void PenPress(DWORD x, DWORD y, WORD button) {
    Packet(x, y);
    Packet(x, y, TBN_DOWN, button, ++pressure);
    Packet(x, y, TBN_UP, button, ++pressure);
  }
  // Raised before each button packet and not reset within a test, so no two button packets from
  // PenPress carry the same pressure.
  DWORD pressure = 0;
};

TEST_F(TabletTest, NewDigitizerMapsPositionsUnchangedAndTheQuestionSetsACalibration) {
  ScriptedUi ui;
  ui.answers.push_back(IDNO);
  d.Tool(ID_TOOLS_DIGITIZATION);
  ASSERT_NE(ed->m_pDigitizer, nullptr);
  EXPECT_NE(ed->m_pDigitizer->m_hContext, nullptr);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Digitize new baseline (Lsb and Rsb) ?");
  // The low four bits of a message box type hold its button set; the mask leaves out icon and
  // default button flags.
  EXPECT_EQ(ui.shown[0].type & 0xF, static_cast<UINT>(MB_YESNOCANCEL));
  EXPECT_EQ(ed->m_pDigitizer->m_nCalibStep, 0);
  Packet(1234, 5678);
  EXPECT_EQ(ed->m_pDigitizer->m_ptPacket, CPoint(1234, 5678));
  EXPECT_EQ(Status(), "X = 1234 Y = 5678 ");
  // Chosen twice asks nothing.
  d.Tool(ID_TOOLS_DIGITIZATION);
  EXPECT_EQ(ui.shown.size(), 1u);
  // The line from the first reference point to the second becomes the x axis. It runs straight
  // along y here, and (1000, 1500) lies 1000 along it and 0 away from it, hence (1000, 0).
  EXPECT_EQ(CTabletDigitizer::MapPacket(1000, 1500, CPoint(1000, 500), CPoint(1000, 2500)), CPoint(1000, 0));
}

TEST_F(TabletTest, CalibrationOnAnEmptyCharacterSetsItsEdgesAndReferencePointsOutliveTheTool) {
  ed->m_CharData.FreeArrays();
  velmora::MakeEmptyGlyph(ed->m_CharData, 65, 10000);
  ScriptedUi ui;
  ui.answers.push_back(IDYES);
  d.Tool(ID_TOOLS_DIGITIZATION);
  // The step counts the reference points still to be pressed, and 0 means calibration is over.
  ASSERT_EQ(ed->m_pDigitizer->m_nCalibStep, 2);
  PenPress(1000, 500, 0);
  EXPECT_EQ(ed->m_pDigitizer->m_ptLSB, CPoint(1000, 500));
  EXPECT_EQ(ed->m_CharData.m_lLeftEdge, 0);
  PenPress(1000, 2500, 1);
  EXPECT_EQ(ed->m_pDigitizer->m_nCalibStep, 0);
  // The edge is the plain difference of the x coordinates, 1000 - 1000 = 0, although the two
  // reference points are 2000 apart.
  EXPECT_EQ(ed->m_CharData.m_lRightEdge, 0) << "R.x - L.x";
  Packet(1000, 1500);
  EXPECT_EQ(ed->m_pDigitizer->m_ptPacket, CPoint(1000, 0));
  // Leaving the tool keeps the reference points; answering No restores them.
  d.Tool(ID_TOOLS_ARROW);
  EXPECT_EQ(ed->m_pDigitizer, nullptr);
  EXPECT_EQ(platform::OpenTabletContexts(), 0) << "the context closed with the digitizer";
  // The digitizer is destroyed with the tool, so the editor keeps the reference points and hands
  // them to the next digitizer.
  EXPECT_EQ(ed->m_ptTabletLSB, CPoint(1000, 500));
  EXPECT_EQ(ed->m_ptTabletRSB, CPoint(1000, 2500));
  ui.answers.push_back(IDNO);
  d.Tool(ID_TOOLS_DIGITIZATION);
  EXPECT_EQ(ed->m_pDigitizer->m_ptLSB, CPoint(1000, 500));
  EXPECT_EQ(ed->m_pDigitizer->m_ptRSB, CPoint(1000, 2500));
}

TEST_F(TabletTest, ButtonsMakeAContourThatButtonThreeClosesOntoItsFirstPoint) {
  ScriptedUi ui;
  ui.answers.push_back(IDNO);
  d.Tool(ID_TOOLS_DIGITIZATION);
  const int contours = ed->m_CharData.m_nContours, points = ed->m_CharData.PointCount();
  PenPress(100, 100, 1);   // the first point is a start point whatever the button
  PenPress(3000, 100, 0);  // corner
  PenPress(3000, 3000, 2);  // curve
  ASSERT_EQ(ed->m_pDigitizer->m_nCount, 3);
  EXPECT_EQ(ed->m_pDigitizer->Kind(0), 12);
  EXPECT_EQ(ed->m_pDigitizer->Kind(1), 13);
  EXPECT_EQ(ed->m_pDigitizer->Kind(2), 14);
  const int undos = d.Undos();
  // Button 3 ends the contour and adds no point of its own, so three points arrive in the
  // character and (3100, 3100) is not among them.
  PenPress(3100, 3100, 3);
  EXPECT_EQ(ed->m_pDigitizer->m_nCount, 0);
  ASSERT_EQ(ed->m_CharData.m_nContours, contours + 1);
  ASSERT_EQ(ed->m_CharData.PointCount(), points + 3);
  // The new contour is appended, so its points begin at the old point count: 5, 6 and 7 after the
  // square's 0 to 4.
  const GlyphPoints p = PointsOf(ed->m_CharData);
  EXPECT_EQ(p.k[points], 12);
  EXPECT_EQ(p.x[points + 2], p.x[points]) << "the third point moved onto the first";
  EXPECT_EQ(p.y[points + 2], p.y[points]);
  EXPECT_EQ(d.Undos(), undos + 1);
  // Button 3 on an empty digitizer does nothing.
  PenPress(500, 500, 3);
  EXPECT_EQ(ed->m_CharData.m_nContours, contours + 1);
  EXPECT_EQ(ed->m_pDigitizer->m_nCount, 0);
}

TEST_F(TabletTest, BadPacketsChangeNothing) {
  ScriptedUi ui;
  ui.answers.push_back(IDNO);
  d.Tool(ID_TOOLS_DIGITIZATION);
  // One good packet first, to give a known position that the refused ones must leave alone.
  Packet(10, 20);
  const CPoint at = ed->m_pDigitizer->m_ptPacket;
  // Neither 0x80000000 nor 0xFFFFFFFF fits a signed 32-bit coordinate; a plain cast would turn
  // them into INT_MIN and -1.
  Packet(0x80000000u, 20, TBN_DOWN, 0, 9);
  Packet(10, 0xFFFFFFFFu, TBN_DOWN, 0, 9);
  EXPECT_EQ(ed->m_pDigitizer->m_ptPacket, at);
  EXPECT_EQ(ed->m_pDigitizer->m_nButton, -1);
  EXPECT_EQ(ed->m_pDigitizer->m_nCount, 0);
  // A reference frame that would throw positions out of range refuses them too.
  ed->m_pDigitizer->m_ptLSB = CPoint(INT_MIN + 1, INT_MIN + 1);
  ed->m_pDigitizer->m_ptRSB = CPoint(INT_MAX, INT_MIN + 1);
  // The position fits, but its distance from the first reference point is 2147483647 + 2147483647
  // = 4294967294, more than an int holds.
  Packet(0x7FFFFFFFu, 0x7FFFFFFFu, TBN_DOWN, 0, 9);
  EXPECT_EQ(ed->m_pDigitizer->m_ptPacket, at);
  // A packet with no digitizer, or of an unknown serial number, is nothing.
  EXPECT_EQ(ed->OnTabletPacket(999, reinterpret_cast<LPARAM>(ed->m_pDigitizer->m_hContext)), 0);
  // The handle is saved now because leaving the tool destroys the digitizer that owns it.
  HCTX ctx = ed->m_pDigitizer->m_hContext;
  d.Tool(ID_TOOLS_ARROW);
  EXPECT_EQ(ed->OnTabletPacket(1, reinterpret_cast<LPARAM>(ctx)), 0);
}

TEST_F(TabletTest, HundredthPointGrowsTheArraysWithoutLosingAny) {
  CTabletDigitizer digitizer(ed);
  // Each point has its own x and y, so a slot lost or mixed up while the arrays are copied would
  // show. At 99 points the capacity is still 100; the hundredth doubles it.
  for (int i = 0; i < 99; ++i) digitizer.AddPoint(static_cast<float>(i), static_cast<float>(-i), i == 0 ? 12 : 13);
  EXPECT_EQ(digitizer.m_nCapacity, 100);
  digitizer.AddPoint(99, -99, 14);
  EXPECT_EQ(digitizer.m_nCapacity, 200);
  ASSERT_EQ(digitizer.m_nCount, 100);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(digitizer.X(i), static_cast<float>(i));
    EXPECT_EQ(digitizer.Y(i), static_cast<float>(-i));
  }
  EXPECT_EQ(digitizer.Kind(99), 14);
  // 200 points of 4 bytes each need at least 800 bytes.
  EXPECT_GE(GlobalSize(digitizer.m_hX), 200u * 4);
  digitizer.ResetPoints();
  EXPECT_EQ(digitizer.m_nCount, 0);
  EXPECT_EQ(digitizer.m_nCapacity, 100);
  // Even a tolerance this large must not make an empty contour count as closed.
  EXPECT_FALSE(digitizer.IsContourClosed(1e9f)) << "needs a point";
}

TEST_F(MouseTest, WithoutATabletTheDigitizerWorksWithTheMouseAndAsksNothing) {
  ScriptedUi ui;
  d.Tool(ID_TOOLS_DIGITIZATION);
  ASSERT_NE(ed->m_pDigitizer, nullptr);
  // The fixture reports no tablet, so no context is opened, and the baseline question is left out
  // with it.
  EXPECT_EQ(ed->m_pDigitizer->m_hContext, nullptr);
  EXPECT_TRUE(ui.shown.empty());
}

// ------------------------------------------------------------------ end to end

TEST_F(MouseTest, DragThroughTheProgramUndoesAndSavesIntoTheFont) {
  // The character as the font holds it.
  ed->LoadCharacter(ed->m_nCharIndex);
  const Points original = Read(view->GetDocument()->m_file, 65);
  // Points 1 and 2 are read below, one as the dragged point and the other as a neighbour that must
  // stay.
  ASSERT_GT(original.x.size(), 3u);
  d.Tool(ID_TOOLS_ARROW);
  const CPoint from = d.At(original.x[1], original.y[1]);
  const CPoint to(from.x + 30, from.y - 20);
  d.Drag(from, to, 6);
  // The point must land exactly on the character position under the mouse at the release, so the
  // expected value comes from Char and not from adding pixels to the old coordinates.
  const CPoint c = d.Char(to);
  GlyphPoints p = PointsOf(ed->m_CharData);
  EXPECT_EQ(p.x[1], static_cast<float>(c.x));
  EXPECT_EQ(p.y[1], static_cast<float>(c.y));
  EXPECT_EQ(d.Undos(), 1) << "one copy for the whole drag";
  EXPECT_EQ(ed->m_bModified, 1);
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SAVE));
  EXPECT_EQ(ed->m_bModified, 0);
  const Points stored = Read(view->GetDocument()->m_file, 65);
  ASSERT_EQ(stored.x.size(), original.x.size());
  EXPECT_EQ(stored.x[1], static_cast<float>(c.x));
  EXPECT_EQ(stored.y[1], static_cast<float>(c.y));
  EXPECT_EQ(stored.x[2], original.x[2]);
  // Undo brings the point back.
  ASSERT_TRUE(main->ExecuteCommand(ID_EDIT_UNDO));
  p = PointsOf(ed->m_CharData);
  EXPECT_EQ(p.x[1], original.x[1]);
  EXPECT_EQ(p.y[1], original.y[1]);
}

}  // namespace
