// The character editor: its frame and caption, the fitted view, the coordinate and
// selection-frame helpers, the drawing layers on a recording device, inverting drawings,
// improver and selection marks, undo and redo, the accelerators and the save question.
#include <QImage>
#include <algorithm>
#include <cfloat>
#include <cstring>
#include <fstream>
#include <regex>

#include "velmora_char_editor.h"
#include "velmora_dialogs.h"
#include "qk_editor_dialogs.h"
#include "heptal.h"
#include "raster_dc.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

// The tests call Open, which sets view and doc, and then DoubleClick to get an editor. SetUp and
// the main window come from VelmoraTest; the tests reach into the editor's members directly.
struct CharEditorTest : VelmoraTest {
  std::string font;
  CVelmoraView* view = nullptr;
  CVelmoraDoc* doc = nullptr;
  // A font of characters 60 to 71 open in the editor.
  void Open(int count = 12, int first = 60) {
    font = dir / "chars.qk";
    ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, count, first));
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    // Queued window work runs before the active view is asked for.
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    doc = view->GetDocument();
  }
  // Gives the position in the document's number list, which is not the character number. A number
  // that is missing gives the length of the list, a position past the last entry.
  int IndexOf(int number) const {
    const auto& n = doc->Numbers();
    return static_cast<int>(std::find(n.begin(), n.end(), number) - n.begin());
  }
  // Double-clicks the cell of a character in the font view; the editor open on it.
  ViewCharEditor* DoubleClick(int number) {
    const int index = IndexOf(number);
    // The cell is brought into view first, since its rectangle and the click point are taken in
    // client coordinates afterwards.
    view->EnsureVisible(index);
    const CRect r = view->CellClientRect(index);
    view->OnLButtonDblClk(0, r.CenterPoint());
    CCharCellWnd* cell = view->Cell(index);
    // Null when the cell is missing or no frame was opened, so callers assert on the result before
    // using it.
    return cell && cell->m_pCharFrame ? cell->m_pCharFrame->m_pEditor : nullptr;
  }
  static std::string Caption(CFrameWnd* f) {
    CString t;
    f->GetWindowText(t);
    return t.str();
  }
};

// A glyph of one polygon contour of n points (the last closing on the first) around
// (5000, 5000), radius 3000.
void Polygon(QKCharData& c, int n, int number = 65) {
  qitest::Glyph g;
  for (int i = 0; i < n - 1; ++i) {
    // The angle is divided by n - 1 because the last point repeats the first. With n = 5 the
    // corners are (8000, 5000), (5000, 8000), (2000, 5000) and (5000, 2000), followed by (8000,
    // 5000) again.
    const double a = 6.2831853 * i / (n - 1);
    g.Add(i == 0 ? 12 : 13, static_cast<float>(std::lround(5000 + 3000 * std::cos(a))),
          static_cast<float>(std::lround(5000 + 3000 * std::sin(a))));
  }
  g.Add(13, g.x[0], g.y[0]);
  g.Finish(10000, 2000);
  g.h[3] = static_cast<float>(number);
  // The arrays of the character read from the font are released before the new outline is filled
  // in. The edges are then set by hand to match the width of 10000.
  c.FreeArrays();
  velmora_fonts::Fill(c, g);
  c.m_lLeftEdge = 0;
  c.m_lRightEdge = 10000;
}

// Sets the flags of the given points and leaves the others as they are, so flags from an earlier
// call remain. Each index must be below PointCount().
void Select(QKCharData& c, std::initializer_list<int> points) {
  HandleClass s(c.m_hSelect, 1);
  auto* sel = static_cast<int*>(s.Lock());
  for (int p : points) sel[p] = 1;
}

// Copies the flags while the memory is locked, so the result stays usable after the lock ends and
// after later edits.
std::vector<int> Selection(QKCharData& c) {
  HandleClass s(c.m_hSelect, 1);
  const auto* sel = static_cast<const int*>(s.Lock());
  return std::vector<int>(sel, sel + c.PointCount());
}

float X(QKCharData& c, int i) {
  HandleClass x(c.m_hX, 1);
  return static_cast<const float*>(x.Lock())[i];
}
// Changes the coordinate and nothing else: no undo state is stored and the modified flag stays as
// it is. Tests that want a real edit call SaveUndoState first.
void SetX(QKCharData& c, int i, float v) {
  HandleClass x(c.m_hX, 1);
  static_cast<float*>(x.Lock())[i] = v;
}

// A copy of the image's bytes, so later drawing on the device does not change it and two moments
// can be compared byte for byte.
std::vector<unsigned char> Pixels(CRasterDC& dc) {
  const QImage& im = dc.Image();
  return std::vector<unsigned char>(im.constBits(), im.constBits() + im.sizeInBytes());
}

// ------------------------------------------------------------------ frame and caption

TEST_F(CharEditorTest, DoubleClickOpensOneFrameCaptionedWithTheIndexThenTheDocumentTitle) {
  Open();
  // In place before the double click, so that a message shown while the editor opens is recorded;
  // the test later expects none.
  ScriptedUi ui;
  ViewCharEditor* editor = DoubleClick(65);
  ASSERT_NE(editor, nullptr);
  auto* frame = dynamic_cast<ViewCharFrame*>(editor->GetParentFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(Caption(frame), "Index of char is  65 (x41)");
  EXPECT_EQ(app->m_charEditorList.size(), 1u);
  EXPECT_EQ(frame->m_pEditor, editor);
  // The editor keeps the position in the font, while header word 3 keeps the character number 65.
  // Both are checked because they are easily confused.
  EXPECT_EQ(editor->m_nCharIndex, IndexOf(65));
  EXPECT_EQ(editor->m_pCharCell, view->Cell(IndexOf(65)));
  EXPECT_EQ(view->Cell(IndexOf(65))->m_pCharFrame, frame);
  EXPECT_EQ(view->Cell(IndexOf(64))->m_pCharFrame, nullptr) << "a cell never double-clicked";
  EXPECT_EQ(editor->m_CharData.m_header[3], 65);
  EXPECT_EQ(editor->m_CharData.PointCount(), Read(doc->m_file, 65).k.size());
  // A second double click brings the same frame forward.
  view->SetFocus();
  // The same editor pointer and a list still of size 1 show that the frame was reused and not
  // replaced by an equal one.
  EXPECT_EQ(DoubleClick(65), editor);
  EXPECT_EQ(app->m_charEditorList.size(), 1u);
  // Painting puts the document's title into the caption; the framework's title updates
  // keep it.
  CRasterDC dc(400, 300);
  // The first paint switches the caption from the index form to the title form, so the expected
  // text is built from the document's title.
  editor->PaintNow(&dc);
  const std::string painted = doc->GetTitle().str() + "--65 (0x41)";
  EXPECT_EQ(Caption(frame), painted);
  frame->OnUpdateFrameTitle(TRUE);
  // A text set from outside must not stick; the caption read back is still the painted one.
  frame->SetWindowText("something else");
  EXPECT_EQ(Caption(frame), painted);
  EXPECT_TRUE(ui.shown.empty());
  // The editor's menu is the main window's menu while the editor has the focus.
  editor->OnSetFocus();
  // The focus handler is called directly, so the menu change does not depend on the platform
  // delivering a focus event.
  EXPECT_EQ(main->GetMenuResource(), IDR_CHAREDITOR);
  EXPECT_EQ(main->MenuText(ID_TOOLS_ARROW), "Arrow");
  EXPECT_EQ(main->MenuText(ID_TOOLS_SETSCBACKGROUND).rfind("Set SC Background", 0), 0u)
      << main->MenuText(ID_TOOLS_SETSCBACKGROUND);
}

TEST_F(CharEditorTest, NewEditorFitsTheEmAndShowsTheArrowWithoutARotationFrame) {
  Open();
  ViewCharEditor* editor = DoubleClick(65);
  ASSERT_NE(editor, nullptr);
  platform::PumpFor(10);
  // FLT_MAX in the first coordinate is the mark for "no frame"; the other seven values are not
  // looked at.
  EXPECT_EQ(editor->m_ptRotateFrame[0], FLT_MAX) << "no rotation frame";
  EXPECT_FALSE(editor->HasRotationFrame());
  EXPECT_EQ(editor->GetCurrentTool(), 600);
  editor->OnSetFocus();
  EXPECT_EQ(main->QueryCommand(ID_TOOLS_ARROW).m_nCheck, 1);
  EXPECT_EQ(main->QueryCommand(ID_TOOLS_ZOOM).m_nCheck, 0);
  EXPECT_EQ(editor->m_DisplayMode, app->m_settings.IsFillDisplaySet ? kDisplayFilled : kDisplayOutline);
  // 1.2 x BodySize fills the width of the view at the fitted zoom.
  const int body = 15000;
  // The client width is turned into tenths of a millimetre and divided by zoom / 1000, which gives
  // the glyph units across the view. For a body of 15000 that should be 18000, within 900 either
  // way.
  CRect client;
  editor->GetClientRect(&client);
  CScreenDC metric(MM_LOMETRIC);
  CPoint width(client.Width(), 0);
  metric.DPtoLP(&width, 1);
  const double shown = width.x * 1000.0 / editor->m_pDisplay->m_live.zoom;
  EXPECT_NEAR(shown, 1.2 * body, 0.05 * 1.2 * body);
  EXPECT_FLOAT_EQ(editor->m_fPasteStep, body * 0.02f);
  // The first update of a view on an extent of 45000 and BodySize 15000.
  doc->m_sizeDocument = CSize(45000, 45000);
  // A negative maximum zoom makes OnUpdate set up the view as on its first update. The limit then
  // follows from the extent: 47721 x 45000 = 2147445000 still fits a signed 32-bit integer, while
  // 47722 x 45000 does not.
  editor->m_pDisplay->m_live.maxZoom = -1;
  editor->OnUpdate(nullptr, 0, nullptr);
  EXPECT_EQ(editor->m_pDisplay->m_live.originX, 15000);
  EXPECT_EQ(editor->m_pDisplay->m_live.maxZoom, 47721);
  // The zoom keeps to its limits.
  editor->SetZoom(1 << 30);
  // A request above the limit ends at the limit, and a negative one ends at 1, so the zoom stays
  // usable as a divisor.
  EXPECT_EQ(editor->m_pDisplay->m_live.zoom, 47721);
  editor->SetZoom(-5);
  EXPECT_EQ(editor->m_pDisplay->m_live.zoom, 1);
}

TEST_F(CharEditorTest, FileNewCharacterOpensInItsEditorAndTwoEditorsShowInTheMainWindow) {
  Open();
  ViewCharEditor* first = DoubleClick(61);
  ASSERT_NE(first, nullptr);
  // The first editor had taken the focus, so the font view is made the active one again before
  // File>New runs.
  view->SetFocus();
  app->m_pActiveFontView = view;
  ScriptedDialogs dialogs;
  // The answers are used in the order they were added: first the choice between font and
  // character, then the number of the new character.
  dialogs.answers.push_back([](CDialog& d) {
    auto& dlg = dynamic_cast<CNewFileOrCharDlg&>(d);
    dlg.m_list.SetCurSel(1);
    d.OnOK();
  });
  dialogs.answers.push_back([](CDialog& d) {
    d.SetDlgItemText(IDC_CHAR_NUMBER, "300");
    d.OnOK();
  });
  ScriptedUi ui;
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_NEW));
  ASSERT_EQ(app->m_charEditorList.size(), 2u);
  auto* frame = dynamic_cast<ViewCharFrame*>(app->m_charEditorList.back());
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->m_pEditor, nullptr);
  EXPECT_EQ(Caption(frame), "Index of char is  300 (x12C)");
  platform::PumpFor(10);
  // The caption shows the same number in hexadecimal: 300 is 256 + 44, or x12C.
  EXPECT_EQ(frame->m_pEditor->m_CharData.m_header[3], 300);
  EXPECT_EQ(frame->m_pEditor->m_nCharIndex, IndexOf(300));
  // IndexOf is worked out afresh after the font has grown, so the first editor's stored position
  // has to match the new list.
  EXPECT_EQ(first->m_nCharIndex, IndexOf(61)) << "the first editor follows its character";
  Screenshot("velmora_two_character_editors.png");
}

// ------------------------------------------------------------------ helpers

TEST_F(CharEditorTest, SelectionFrameAndCoordinateHelpersMeetTheirEdgeCases) {
  Open();
  ViewCharEditor* editor = DoubleClick(65);
  ASSERT_NE(editor, nullptr);
  editor->ResetSelFrame();
  EXPECT_EQ(editor->m_ptRotateFrame[0], FLT_MAX);
  editor->ExtendSelFrame(-300, -200, -100, -50);
  // The frame is stored as four corners in x, y pairs, going round from the first: (-300, -200),
  // (-100, -200), (-100, -50), (-300, -50). Code that reads single entries depends on this order.
  const float expect[8] = {-300, -200, -100, -200, -100, -50, -300, -50};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(editor->m_ptRotateFrame[i], expect[i]) << i;
  // The glyph rectangle of a client rectangle has top above bottom.
  const CRect g = editor->ClientRectToGlyph(CRect(10, 10, 200, 150));
  // Glyph y grows upward, so the rectangle's height is negative. It has to be normalized before it
  // goes to calls that expect top above bottom in the client sense.
  EXPECT_GT(g.top, g.bottom);
  EXPECT_LT(g.left, g.right);
  // The rotation centre's square of half width t (10 pixels) is closed; t shrinks as
  // the zoom grows.
  editor->m_fRotateCentreX = 1000, editor->m_fRotateCentreY = 2000;
  CScreenDC dc(MM_LOMETRIC);
  editor->OnPrepareDC(&dc);
  const float t = editor->m_pDisplay->GetScreenPixelToLog(&dc, 10);
  // The corner at exactly t in both directions still counts as near. The next point lies one
  // percent and one unit further out, enough to clear rounding.
  EXPECT_EQ(editor->IsNearRotationCenter(1000 + t, 2000 - t), 1);
  EXPECT_EQ(editor->IsNearRotationCenter(1000 + t * 1.01f + 1, 2000), 0);
  const int zoom = editor->m_pDisplay->m_live.zoom;
  editor->SetZoom(zoom * 4);
  // A second device context is prepared because the first still carries the mapping of the old
  // zoom. At four times the zoom, ten pixels cover fewer glyph units.
  CScreenDC dc2(MM_LOMETRIC);
  editor->OnPrepareDC(&dc2);
  EXPECT_LT(editor->m_pDisplay->GetScreenPixelToLog(&dc2, 10), t);
  // Inside the quadrilateral as stored, also when it is not axis-parallel.
  const float diamond[8] = {0, -3000, 3000, 0, 0, 3000, -3000, 0};
  // Copied straight into the frame, since ExtendSelFrame takes the corners of an upright box. The
  // diamond holds the points with |x| + |y| up to 3000: (1400, 1400) sums to 2800 and is inside,
  // (2000, 2000) sums to 4000 and is outside.
  std::memcpy(editor->m_ptRotateFrame, diamond, sizeof diamond);
  EXPECT_NE(editor->IsInSelFrame(0, 0), 0);
  EXPECT_NE(editor->IsInSelFrame(1400, 1400), 0);
  EXPECT_EQ(editor->IsInSelFrame(2000, 2000), 0) << "inside the box, outside the diamond";
  EXPECT_EQ(editor->IsInSelFrame(-2900, 2900), 0);
  // A click and its glyph point agree with the transform.
  const CPoint p = editor->ClientToGlyph(100, 100);
  const CPoint q = editor->ClientToGlyph(101, 100);
  // One pixel to the right must raise x, and ten pixels up the screen must raise y.
  EXPECT_GT(q.x, p.x);
  EXPECT_GT(editor->ClientToGlyph(100, 90).y, p.y) << "y grows upward";
}

TEST_F(CharEditorTest, MoveScreenTrackerScrollsByTheChangeOfItsSizeOnly) {
  Open();
  ViewCharEditor* editor = DoubleClick(65);
  ASSERT_NE(editor, nullptr);
  CRect before;
  editor->GetVisibleRect(before);
  // The band grows by 30 x 20 pixels: the view follows the pointer by as much.
  platform::ScriptTrackerMoves({CPoint(110, 100), CPoint(130, 120)});
  MoveScreenTracker band(editor);
  EXPECT_EQ(band.m_sizeMin, CSize(1, 1));
  // The press is at (100, 100) and the last scripted move ends at (130, 120), which gives the
  // growth of 30 x 20.
  EXPECT_TRUE(band.TrackRubberBand(editor, CPoint(100, 100)));
  CRect after;
  editor->GetVisibleRect(after);
  CScreenDC metric(MM_LOMETRIC);
  POINT d{30, 20}, o{0, 0};
  metric.DPtoLP(&d, 1);
  metric.DPtoLP(&o, 1);
  // Both the size and the origin are converted and then subtracted, so an offset in the mapping
  // drops out. The view moves against the pointer, hence the minus sign; the tolerance of 4 takes
  // up rounding.
  EXPECT_NEAR(after.left - before.left, -(d.x - o.x), 4);
  EXPECT_NEAR(after.top - before.top, -(d.y - o.y), 4);
  // Moved as a whole (its size kept), it scrolls nothing.
  band.m_rect = CRect(50, 50, 90, 80);
  platform::ScriptTrackerMoves({CPoint(80, 90), CPoint(120, 140)});
  // The press at (70, 65) lies in the middle of the rectangle, so it is moved and not resized. The
  // pointer travels by (50, 75), which takes (50, 50, 90, 80) to (100, 125, 140, 155).
  EXPECT_TRUE(band.Track(editor, CPoint(70, 65)));
  EXPECT_EQ(band.m_rect, CRect(100, 125, 140, 155));
  CRect moved;
  editor->GetVisibleRect(moved);
  EXPECT_EQ(moved, after);
}

TEST(CharEditorTracker, HandlesHitsAndTracking) {
  // With resizeInside the handles lie within the rectangle, so (101, 101) hits the top left one
  // although it is past the corner.
  CRectTracker t(CRect(100, 100, 200, 160), CRectTracker::hatchedBorder | CRectTracker::resizeInside);
  EXPECT_EQ(t.HitTest(CPoint(101, 101)), CRectTracker::hitTopLeft);
  EXPECT_EQ(t.HitTest(CPoint(198, 158)), CRectTracker::hitBottomRight);
  EXPECT_EQ(t.HitTest(CPoint(150, 101)), CRectTracker::hitTop);
  EXPECT_EQ(t.HitTest(CPoint(150, 130)), CRectTracker::hitMiddle);
  EXPECT_EQ(t.HitTest(CPoint(250, 130)), CRectTracker::hitNothing);
  // Resizing by the bottom right handle; without inversion the rectangle never turns over.
  platform::ScriptTrackerMoves({CPoint(220, 190), CPoint(50, 40)});
  EXPECT_TRUE(t.Track(nullptr, CPoint(198, 158)));
  // The last move to (50, 40) would put the dragged corner left of and above the fixed corner
  // (100, 100). It stops there instead, leaving an empty rectangle.
  EXPECT_EQ(t.m_rect, CRect(100, 100, 100, 100));
  // The drawing of the tracker: the border and handles, then nothing outside them.
  CRasterDC dc(300, 300);
  CRectTracker shown(CRect(20, 20, 120, 90), CRectTracker::hatchedBorder | CRectTracker::resizeInside);
  shown.Draw(&dc);
  EXPECT_EQ(dc.GetPixel(20, 20), RGB(0, 0, 0));
  // The centre of the rectangle stays white: the tracker draws its border and handles but does not
  // fill the inside.
  EXPECT_EQ(dc.GetPixel(70, 55), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(150, 150), RGB(255, 255, 255));
}

TEST(CharEditorText, TextExtentAndPlacedText) {
  CRasterDC dc(300, 100);
  const CSize wide = dc.GetTextExtent("MMMM"), narrow = dc.GetTextExtent("ii");
  EXPECT_GT(wide.cx, narrow.cx);
  EXPECT_GT(wide.cy, 5);
  CRect box(0, 0, 300, 100);
  dc.DrawText("Input LSB", &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The limits start reversed, so the first dark pixel sets them all, and x1 still at -1 means
  // that nothing was drawn. The centre may be off by 6 pixels, since the ink of a text does not
  // fill its cell evenly.
  int x0 = 300, x1 = -1, y0 = 100, y1 = -1;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x)
      if (dc.GetPixel(x, y) != RGB(255, 255, 255)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  ASSERT_GE(x1, 0);
  EXPECT_NEAR((x0 + x1) / 2.0, 150, 6);
  EXPECT_NEAR((y0 + y1) / 2.0, 50, 6);
}

TEST(CharEditorRegion, PolygonRegionsFollowTheirFillRule) {
  // A pentagram: its centre is inside by the winding rule, outside by alternation.
  const POINT star[5] = {{50, 0}, {79, 90}, {2, 35}, {97, 35}, {21, 90}};
  // The path visits every second tip, so it goes round the centre twice: not zero, hence inside by
  // WINDING, but even, hence outside by ALTERNATE. The tip at (50, 10) is enclosed once and counts
  // as inside.
  CRgn winding, alternate;
  ASSERT_TRUE(winding.CreatePolygonRgn(star, 5, WINDING));
  ASSERT_TRUE(alternate.CreatePolygonRgn(star, 5, ALTERNATE));
  EXPECT_TRUE(winding.PtInRegion(50, 50));
  EXPECT_FALSE(alternate.PtInRegion(50, 50));
  EXPECT_TRUE(alternate.PtInRegion(50, 10));
  EXPECT_FALSE(winding.PtInRegion(5, 80));
  const POINT two[2] = {{0, 0}, {5, 5}};
  CRgn bad;
  // Two points enclose no area, so the creation must report failure.
  EXPECT_FALSE(bad.CreatePolygonRgn(two, 2, WINDING));
}

// ------------------------------------------------------------------ drawing


TEST_F(CharEditorTest, DrawingLaysItsLayersInOrder) {
  Open();
  ViewCharEditor* editor = DoubleClick(65);
  ASSERT_NE(editor, nullptr);
  Polygon(editor->m_CharData, 9);
  Select(editor->m_CharData, {2, 4});
  // Every layer in a colour of its own.
  editor->m_colOutline = RGB(1, 1, 1);
  // Layers are recognised in the recorded calls by their pen colour alone, which is why no two of
  // these settings share one.
  editor->m_IsMarksSet = 1;
  editor->m_colStart = RGB(2, 2, 2), editor->m_colCorner = RGB(3, 3, 3);
  editor->m_colCurve = RGB(4, 4, 4), editor->m_colTangent = RGB(5, 5, 5);
  editor->m_colPointSel = RGB(6, 6, 6);
  editor->m_bSelfOverlap = 1, editor->m_nOverlapCount = 1, editor->m_colOverlap = RGB(7, 7, 7);
  // Four bytes hold the single coordinate that the overlap count of 1 announces.
  GetMemory(&editor->m_hOverlapX, 4);
  GetMemory(&editor->m_hOverlapY, 4);
  editor->m_IsGridsSet = 1, editor->m_colGrids = RGB(8, 8, 8);
  editor->m_IsXMinMaxSet = 1, editor->m_colXMinMax = RGB(9, 9, 9);
  editor->m_IsBaseLineSet = 1, editor->m_colBaseLine = RGB(10, 10, 10);
  editor->m_IsFrame15000Set = 1, editor->m_colFrame15000 = RGB(11, 11, 11);
  editor->m_IsSideBearingSet = 1, editor->m_colSideBearing = RGB(12, 12, 12);
  editor->m_IsLSBRSBGuideLineSet = 1, editor->m_colLSBRSBGuideLine = RGB(13, 13, 13);
  GuideLineList& h = app->m_horzGuideLines;
  // The guide lines belong to the program and not to the editor, so this test frees them and sets
  // the count back to zero at its end.
  GetMemory(&h.m_hLines, 4);
  {
    // The lock ends with this block, before the drawing reads the list.
    HandleClass l(h.m_hLines, 1);
    static_cast<std::int32_t*>(l.Lock())[0] = 4000;
  }
  h.m_nCount = 1;
  editor->m_IsHorzGuideLineSet = 1, editor->m_colFitToGuideLine = RGB(14, 14, 14);
  editor->m_pImproverMarks = new ImproverMarkList;
  editor->m_pImproverMarks->Add(5000, 5000, 16);  // variant 0, (180, 0, 0)
  editor->ExtendSelFrame(2000, 2000, 8000, 8000);  // the rotation frame (red)
  editor->m_fRotateCentreX = 5000, editor->m_fRotateCentreY = 5000;
  main->m_wndToolPalette.SetCurrentTool(15);  // Scaling, with its tracker
  editor->m_tracker.m_rect = CRect(1, 1, 2, 2);
  editor->m_rcRubberBand = CRect(3000, 7000, 7000, 3000);
  CRecordDC dc(800, 600);
  editor->OnPrepareDC(&dc);
  editor->OnDraw(&dc);
  // The first line at which each layer's pen is selected: the layers in their order.
  auto firstLine = [&](const std::string& pen) {
    const auto& calls = dc.Calls();
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].find(pen) != std::string::npos) return static_cast<long>(i);
    // A layer that was not drawn gives -1, which fails the comparison below even when it is the
    // first one looked for.
    return -1L;
  };
  auto colour = [](int r, int g, int b) {
    return "rgb(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + "))";
  };
  // The curve and tangent colours are absent because the polygon has just a start point and corner
  // points, so nothing is drawn in them.
  const std::vector<std::string> layers = {
      colour(180, 0, 0),  colour(1, 1, 1),    colour(2, 2, 2),    colour(3, 3, 3),    colour(6, 6, 6),
      "pen 2 0 rgb(0,0,0)", colour(7, 7, 7),  colour(8, 8, 8),    colour(9, 9, 9),    colour(10, 10, 10),
      colour(11, 11, 11), colour(12, 12, 12), colour(13, 13, 13), colour(14, 14, 14), colour(255, 0, 0)};
  long previous = -1;
  for (const std::string& layer : layers) {
    SCOPED_TRACE(layer);
    const long at = firstLine(layer);
    // Strictly greater than the layer before checks two things at once: the layer was drawn, and
    // it first appears after its predecessor.
    EXPECT_GT(at, previous);
    previous = at;
  }
  // The rubber band's dotted pen is drawn XOR and the mode ends as copy.
  const std::string text = dc.Text();
  // 7 is R2_XORPEN. The mode has to be back at copy afterwards, or later drawing on the same
  // device would invert as well.
  EXPECT_NE(text.find("SetROP2(7)"), std::string::npos);
  EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
  // The tracker now frames the selected point's box.
  EXPECT_FALSE(editor->m_tracker.m_rect.IsRectEmpty());
  FreeHandle(&h.m_hLines);
  h.m_nCount = 0;
}

TEST_F(CharEditorTest, ScalingWithoutSelectionSelectsEveryPointAndFramesTheCharacter) {
  Open();
  ViewCharEditor* editor = DoubleClick(65);
  ASSERT_NE(editor, nullptr);
  Polygon(editor->m_CharData, 7);
  main->m_wndToolPalette.SetCurrentTool(15);
  // A small rectangle that cannot be the character's box, so a tracker left unchanged would fail
  // the comparison at the end.
  editor->m_tracker.m_rect = CRect(0, 0, 1, 1);
  CRecordDC dc(800, 600);
  editor->OnPrepareDC(&dc);
  editor->OnDraw(&dc);
  // Drawing with this tool changes the character's flags: no point was selected before OnDraw, and
  // now each one is.
  for (int s : Selection(editor->m_CharData)) EXPECT_EQ(s, 1);
  const std::int16_t* h = editor->m_CharData.m_header;
  // The expected frame is built from the header's extents, with word 15 as top and word 14 as
  // bottom. After the conversion to pixels it is normalized, because the directions of y differ.
  CRect expect(editor->m_pDisplay->xPos(static_cast<float>(h[12])), editor->m_pDisplay->yPos(static_cast<float>(h[15])),
               editor->m_pDisplay->xPos(static_cast<float>(h[13])), editor->m_pDisplay->yPos(static_cast<float>(h[14])));
  dc.LPtoDP(&expect);
  expect.NormalizeRect();
  EXPECT_FALSE(expect.IsRectEmpty());
  EXPECT_EQ(editor->m_tracker.m_rect, expect);
}

TEST_F(CharEditorTest, InvertingDrawingsTwiceLeaveTheRasterAsItWas) {
  Open();
  ViewCharEditor* editor = DoubleClick(65);
  ASSERT_NE(editor, nullptr);
  Polygon(editor->m_CharData, 9);
  Select(editor->m_CharData, {1, 3, 5});
  // The character is filled, so the inverting marks are tried over dark areas as well as over the
  // background.
  editor->m_IsFillDisplaySet = 1;
  editor->m_DisplayMode = kDisplayFilled;
  CRasterDC dc(500, 400);
  editor->OnPrepareDC(&dc);
  editor->OnDraw(&dc);
  // Taken after a complete drawing, so the later comparisons cover the picture under the marks
  // too.
  const auto before = Pixels(dc);
  struct Case {
    const char* name;
    std::function<void()> draw;
  };
  const CRect band(3000, 7000, 7000, 3000);
  const Case cases[] = {
      {"selection mark", [&] { editor->m_pDisplay->DrawSelectedPoint(&dc, &editor->m_CharData, 3, RGB(200, 0, 0)); }},
      {"selection of the character", [&] { editor->m_pDisplay->DrawSelectedChar(&dc, &editor->m_CharData, RGB(0, 0, 200)); }},
      {"rubber band", [&] { editor->DrawRubberBand(&dc, &band); }},
      {"rotation frame", [&] {
         // The frame is reset inside the step because ExtendSelFrame adds to an existing one. The
         // second drawing must use exactly the same corners to cancel the first.
         editor->ResetSelFrame();
         editor->ExtendSelFrame(2500, 2500, 7500, 7500);
         editor->m_fRotateAngle = 0;
         editor->DrawRotationFrame(&dc);
       }},
      {"centre mark", [&] {
         editor->m_fRotateCentreX = 5000, editor->m_fRotateCentreY = 5000;
         editor->DrawCenterMark(&dc);
       }},
      {"cross-hair", [&] { editor->DrawCrossCursor(&dc, CPoint(120, 90), RGB(0, 120, 0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.draw();
    // Without this check a drawing that does nothing would pass the second comparison.
    EXPECT_NE(Pixels(dc), before) << "the first drawing shows";
    c.draw();
    EXPECT_EQ(Pixels(dc), before);
  }
  EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
}

TEST(CharEditorImprover, MarkCodesDrawWithTheirVariantAndColour) {
  struct Row {
    int code;
    BOOL drawn;
    int variant;
    COLORREF color;
  };
  // The rows include the last code with a style, 33, and the codes beyond both ends, 34 and -1.
  // Variant and colour are compared where the function reports a mark.
  const Row rows[] = {{0, TRUE, 0, RGB(0, 0, 255)},     {1, TRUE, 1, RGB(0, 0, 255)},
                      {21, TRUE, 1, RGB(255, 128, 0)},  {22, TRUE, 1, RGB(255, 0, 0)},
                      {23, TRUE, 1, RGB(128, 0, 128)},  {24, TRUE, 0, RGB(128, 0, 100)},
                      {28, TRUE, 1, RGB(255, 128, 0)},  {29, TRUE, 1, RGB(0, 128, 128)},
                      {30, TRUE, 1, RGB(255, 255, 0)},  {31, TRUE, 1, RGB(255, 128, 128)},
                      {32, TRUE, 0, RGB(255, 30, 30)},  {33, TRUE, 1, RGB(255, 30, 30)},
                      {34, FALSE, 0, 0},                {-1, FALSE, 0, 0},
                      {1000, FALSE, 0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    // Start values that no drawn row expects, so a result that was not written is noticed.
    int variant = -1;
    COLORREF color = 1;
    EXPECT_EQ(ImproverMarkStyle(r.code, variant, color), r.drawn);
    if (!r.drawn) continue;
    EXPECT_EQ(variant, r.variant);
    EXPECT_EQ(color, r.color);
  }
  ImproverMarkList list;
  EXPECT_EQ(list.m_nCapacity, 1000);
  EXPECT_EQ(list.m_nCount, 0);
  // 1000 entries of four bytes each make 4000 bytes.
  EXPECT_EQ(GlobalSize(list.m_hMarkX), 4000u);
  HandleClass c(list.m_hMarkCode, 1);
  const auto* codes = static_cast<const std::int32_t*>(c.Lock());
  EXPECT_TRUE(std::all_of(codes, codes + 1000, [](std::int32_t v) { return v == 0; }));
}

TEST_F(CharEditorTest, ImproverMarksOfEveryCodeDrawOnlyTheTableCodes) {
  Open();
  ViewCharEditor* editor = DoubleClick(65);
  ASSERT_NE(editor, nullptr);
  // Without an outline the character adds no point marks of its own, so the ellipses counted below
  // come from the improver marks.
  editor->m_CharData.FreeArrays();
  editor->m_pImproverMarks = new ImproverMarkList;
  // The marks stand 100 units apart, from 100 for code -2 to 3900 for code 36, with two codes
  // below the table and three above it.
  for (int code = -2; code <= 36; ++code) editor->m_pImproverMarks->Add(100.0f * (code + 3), 0, code);
  CRecordDC dc(800, 600);
  editor->OnPrepareDC(&dc);
  editor->OnDraw(&dc);
  // There are 17 even codes from 0 to 32; 22, 28 and 30 are drawn as the other shape, which leaves
  // 14 ellipses. MoveTo calls are tested just for being present.
  int ellipses = 0, rectangles = 0;
  for (const std::string& l : dc.Calls()) {
    ellipses += l.rfind("Ellipse(", 0) == 0;
    rectangles += l.rfind("MoveTo(", 0) == 0;
  }
  // 16 even codes below 34 other than 22, 28 and 30 are ellipses.
  EXPECT_EQ(ellipses, 14);
  EXPECT_GT(rectangles, 0);
}

// ------------------------------------------------------------------ selection marks

struct MarkDevice {
  CRasterDC dc{200, 200};
  // A white ground makes an inverted mark visible and lets single pixels be compared with
  // 0xFFFFFF.
  MarkDevice() { dc.FillSolidRect(CRect(0, 0, 200, 200), RGB(255, 255, 255)); }
};

TEST(CharEditorMarks, SelectionMarksEdgeCases) {
  QKCharData c;
  // Ten points 0 .. 9 of one contour, 9 closing on 0, 15 units apart in x.
  {
    qitest::Glyph g;
    // The points zigzag between y = 50 and y = 70 while x runs 10, 25, 40 and so on. Point 9
    // repeats point 0 at (10, 50), which closes the contour.
    for (int i = 0; i < 10; ++i) g.Add(i == 0 ? 12 : 13, i == 9 ? 10.0f : 10.0f + 15 * i, i == 9 ? 50.0f : 50.0f + (i % 2) * 20);
    g.Finish(200, 10);
    velmora_fonts::Fill(c, g);
  }
  // A point marked twice leaves the raster unchanged.
  {
    MarkDevice m;
    const auto before = Pixels(m.dc);
    Feylon_DrawSelectedPoint(&m.dc, &c, 4, RGB(255, 0, 0));
    EXPECT_NE(Pixels(m.dc), before);
    Feylon_DrawSelectedPoint(&m.dc, &c, 4, RGB(255, 0, 0));
    EXPECT_EQ(Pixels(m.dc), before);
  }
  // From 7 to 3 wraps: 0 .. 3 and 7 .. 9, the start position drawn three times.
  {
    CRecordDC r(200, 200);
    Feylon_DrawSelectedPoints(&r, &c, 7, 3, RGB(0, 0, 255));
    std::vector<std::string> squares;
    for (const std::string& l : r.Calls())
      if (l.rfind("Rectangle(", 0) == 0) squares.push_back(l);
    // Each square reaches 4 units to either side of its point, so point 7 at (115, 70) gives (111,
    // 66, 119, 74). The last two entries are the closing point 9 and the start drawn once more,
    // both at (10, 50).
    const std::vector<std::string> expect = {"Rectangle(6,46,14,54)",   "Rectangle(21,66,29,74)", "Rectangle(36,46,44,54)",
                                             "Rectangle(51,66,59,74)",  "Rectangle(111,66,119,74)",
                                             "Rectangle(126,46,134,54)", "Rectangle(6,46,14,54)", "Rectangle(6,46,14,54)"};
    EXPECT_EQ(squares, expect) << "each square 8 units wide at one unit a pixel";
    MarkDevice m;
    Feylon_DrawSelectedPoints(&m.dc, &c, 7, 3, RGB(0, 0, 255));
    // Three inversions at the same place leave one, so the start square shows; an even number
    // would have wiped it out. The mask drops the alpha byte.
    EXPECT_NE(m.dc.Image().pixel(10, 50) & 0xFFFFFF, 0xFFFFFFu) << "the start square is visible once";
    EXPECT_NE(m.dc.Image().pixel(130, 50) & 0xFFFFFF, 0xFFFFFFu);
    // Point 6 lies at x = 10 + 6 x 15 = 100 and y = 50.
    EXPECT_EQ(m.dc.Image().pixel(100, 50) & 0xFFFFFF, 0xFFFFFFu) << "point 6 is not in the run";
  }
  // The closing point: left out of a contour's marks, kept by the marks of all points.
  Select(c, {9});
  {
    // The first device collects the contour's marks and the character's marks together, so a count
    // of 0 covers both calls; the second takes the marks of all points.
    CRecordDC contour(200, 200), all(200, 200);
    Feylon_DrawSelectedContour(&contour, &c, 0, RGB(0, 0, 0));
    Feylon_DrawSelectedChar(&contour, &c, RGB(0, 0, 0));
    Feylon_DrawPointsSelected(&all, &c, RGB(0, 0, 0));
    auto count = [](const CRecordDC& d) {
      return std::count_if(d.Calls().begin(), d.Calls().end(), [](const std::string& l) { return l.rfind("Rectangle(", 0) == 0; });
    };
    EXPECT_EQ(count(contour), 0);
    EXPECT_EQ(count(all), 1);
    CRecordDC none(200, 200);
    Feylon_DrawSelectedContour(&none, &c, 5, RGB(0, 0, 0));
    EXPECT_EQ(count(none), 0) << "a contour out of range draws nothing";
  }
  // Overlap squares take the DC's mix: drawn twice in copy mode they stay.
  {
    HGLOBAL hx = nullptr, hy = nullptr;
    // Eight bytes hold two floats, matching the count of 2 in the calls below.
    GetMemory(&hx, 8);
    GetMemory(&hy, 8);
    {
      HandleClass lx(hx, 1), ly(hy, 1);
      auto* x = static_cast<float*>(lx.Lock());
      auto* y = static_cast<float*>(ly.Lock());
      x[0] = 40.7f, y[0] = 40.2f, x[1] = 150, y[1] = 150;
    }
    MarkDevice m;
    Feylon_DisplayOverlapPoints(&m.dc, &c, hx, hy, 2, RGB(0, 0, 0));
    // Had the squares been inverting ones, this second call would have erased them and the two
    // pixels would be white again.
    Feylon_DisplayOverlapPoints(&m.dc, &c, hx, hy, 2, RGB(0, 0, 0));
    EXPECT_EQ(m.dc.Image().pixel(40, 40) & 0xFFFFFF, 0u);
    EXPECT_EQ(m.dc.Image().pixel(150, 150) & 0xFFFFFF, 0u);
    CRecordDC r(200, 200);
    Feylon_DisplayOverlapPoints(&r, &c, hx, hy, 2, RGB(0, 0, 0));
    // 40.7 and 40.2 are both cut to 40, giving 36 to 44 in x and y. Rounding would have put x at
    // 41 and the square at 37.
    EXPECT_NE(r.Text().find("Rectangle(36,36,44,44)"), std::string::npos) << "truncated to whole units";
    EXPECT_EQ(r.Text().find("SetROP2"), std::string::npos);
    FreeHandle(&hx);
    FreeHandle(&hy);
  }
  // The improver mark: twice is nothing; shapes other than 0 and 1 draw nothing.
  {
    MarkDevice m;
    const auto before = Pixels(m.dc);
    // The fourth argument chooses the shape: 0 is drawn here, and the 2 further down must leave no
    // rectangle or ellipse.
    Feylon_ImproverMarks(&m.dc, 100, 100, 0, 1, 6, RGB(0, 128, 0));
    EXPECT_NE(Pixels(m.dc), before);
    Feylon_ImproverMarks(&m.dc, 100, 100, 0, 1, 6, RGB(0, 128, 0));
    EXPECT_EQ(Pixels(m.dc), before);
    CRecordDC r(200, 200);
    Feylon_ImproverMarks(&r, 100, 100, 2, 1, 6, RGB(0, 128, 0));
    EXPECT_EQ(r.Text().find("Rectangle"), std::string::npos);
    EXPECT_EQ(r.Text().find("Ellipse"), std::string::npos);
    EXPECT_EQ(r.GetROP2(), R2_COPYPEN);
  }
}

// ------------------------------------------------------------------ undo

TEST_F(CharEditorTest, UndoAndRedoFollowTheirSequences) {
  Open();
  ViewCharEditor* editor = DoubleClick(65);
  ASSERT_NE(editor, nullptr);
  Polygon(editor->m_CharData, 5);
  // The state is stored before the change, because an undo state is a picture of the character as
  // it was. The other order would store the edited value.
  auto edit = [&](float x) {
    editor->SaveUndoState();
    SetX(editor->m_CharData, 1, x);
  };
  auto x1 = [&] { return X(editor->m_CharData, 1); };
  const float original = x1();
  // Nothing stored: both disabled, Undo does nothing.
  EXPECT_FALSE(editor->CanUndo());
  EXPECT_FALSE(editor->CanRedo());
  // Undo on an empty list must also not store the current state, or the list would no longer be
  // empty.
  editor->OnEditUndo();
  EXPECT_EQ(x1(), original);
  EXPECT_TRUE(editor->m_lstUndo.empty());
  // One edit, then Undo: the list holds before and after; Redo brings "after" back; a
  // second Undo goes back without storing.
  edit(111);
  // The flag was set by SaveUndoState, since SetX writes the coordinate alone.
  EXPECT_EQ(editor->m_bModified, 1);
  editor->OnEditUndo();
  EXPECT_EQ(x1(), original);
  // The first Undo after an edit stores the current outline too, since Redo would otherwise have
  // nothing to return to.
  EXPECT_EQ(editor->m_lstUndo.size(), 2u);
  EXPECT_TRUE(editor->CanRedo());
  editor->OnEditRedo();
  EXPECT_EQ(x1(), 111);
  editor->OnEditUndo();
  EXPECT_EQ(x1(), original);
  EXPECT_EQ(editor->m_lstUndo.size(), 2u);
  // The list is only appended to: edit B after an Undo of A, then three Undos.
  editor->m_lstUndo.clear();
  // The position is kept apart from the list, so both have to be reset together.
  editor->m_nUndoPos = 0;
  SetX(editor->m_CharData, 1, 0);
  edit(1);     // A: stores 0
  editor->OnEditUndo();  // stores 1, shows 0
  edit(2);     // B: stores 0
  // After the Undo of A and edit B the list is 0, 1, 0. The first Undo adds the current 2 and
  // shows the third entry, 0; the next two step back to 1 and then 0.
  std::vector<float> seen;
  for (int i = 0; i < 3; ++i) {
    editor->OnEditUndo();
    seen.push_back(x1());
  }
  EXPECT_EQ(seen, (std::vector<float>{0, 1, 0})) << "before B, after A, before A";
  // Fifty states at most: the oldest goes, Undo never reaches it.
  editor->m_lstUndo.clear();
  editor->m_nUndoPos = 0;
  SetX(editor->m_CharData, 1, 0);
  // Edit i stores i - 1, so 51 edits store 0 to 50 and the limit of fifty drops 0. The first Undo
  // then stores the current 51 as well, which pushes out 1, and the lowest value seen is 2.
  for (int i = 1; i <= 51; ++i) edit(static_cast<float>(i));
  EXPECT_EQ(editor->m_lstUndo.size(), 50u);
  EXPECT_EQ(editor->m_nUndoPos, 50);
  EXPECT_FALSE(editor->CanRedo()) << "50 states and the position at 50";
  float lowest = 1e9f;
  while (editor->CanUndo()) {
    editor->OnEditUndo();
    lowest = std::min(lowest, x1());
  }
  EXPECT_EQ(lowest, 2.0f) << "the state before the first edit was dropped";
  // Selection flags and the rotation frame come back with the outline.
  editor->m_lstUndo.clear();
  editor->m_nUndoPos = 0;
  Select(editor->m_CharData, {0, 2});
  editor->ResetSelFrame();
  editor->ExtendSelFrame(1, 2, 3, 4);
  editor->SaveUndoState();
  {
    HandleClass s(editor->m_CharData.m_hSelect, 1);
    // Flags and frame are cleared after the state was stored, so what is read back below can have
    // come from Undo alone.
    std::fill_n(static_cast<int*>(s.Lock()), 5, 0);
  }
  editor->ResetSelFrame();
  editor->OnEditUndo();
  EXPECT_EQ(Selection(editor->m_CharData), (std::vector<int>{1, 0, 1, 0, 0}));
  EXPECT_EQ(editor->m_ptRotateFrame[0], 1.0f);
  // Entry 5 is the y of the third corner, (3, 4), which shows that more than the first value was
  // restored.
  EXPECT_EQ(editor->m_ptRotateFrame[5], 4.0f);
}

TEST_F(CharEditorTest, AcceleratorsReachTheEditorAndADisabledCommandDoesNothing) {
  Open();
  ViewCharEditor* editor = DoubleClick(65);
  ASSERT_NE(editor, nullptr);
  // Commands and accelerators go to the active view, so the editor has to hold the focus before
  // any key is sent.
  editor->OnSetFocus();
  ASSERT_EQ(main->GetActiveView(), editor);
  // Character accelerators without a modifier choose their tools.
  struct Key {
    UINT key, flags;
    int tool;
  };
  for (const Key& k : {Key{'w', 0, 601}, Key{'e', 0, 602}, Key{'s', 0, 606}, Key{'A', FVIRTKEY | FALT, 600},
                       Key{'W', FVIRTKEY | FALT, 615}}) {
    // The same letter can stand for two tools: w alone gives 601, and W with Alt as a virtual key
    // gives 615.
    EXPECT_TRUE(main->TranslateAccelerator(k.key, k.flags));
    EXPECT_EQ(editor->GetCurrentTool(), k.tool);
  }
  // Undo is disabled while nothing is stored: Ctrl+Z changes nothing.
  Polygon(editor->m_CharData, 5);
  const float x = X(editor->m_CharData, 1);
  EXPECT_FALSE(main->QueryCommand(ID_EDIT_UNDO).m_bEnabled);
  // The key is still taken as an accelerator and returns TRUE, although the disabled command
  // behind it does not run.
  EXPECT_TRUE(main->TranslateAccelerator('Z', FVIRTKEY | FCONTROL));
  EXPECT_EQ(X(editor->m_CharData, 1), x);
  EXPECT_TRUE(editor->m_lstUndo.empty());
  // The key I is the table's: it opens Improve Points' dialog (cancelled here).
  EXPECT_TRUE(main->QueryCommand(ID_FUNCTIONS_IMPROVE).m_bEnabled);
  {
    // With no scripted answer the dialog counts as cancelled, and its number is recorded in shown.
    ScriptedDialogs dialogs;
    EXPECT_TRUE(main->TranslateAccelerator('I', FVIRTKEY));
    EXPECT_EQ(dialogs.shown, std::vector<UINT>{518});
  }
  // Cancelling must not leave an undo state behind, or Undo would be enabled without any change.
  EXPECT_TRUE(editor->m_lstUndo.empty());
  // File>Save is enabled exactly while the character is changed.
  EXPECT_FALSE(main->QueryCommand(ID_FILE_SAVE).m_bEnabled);
  // Storing a state also marks the character as changed, which is what enables both Undo and
  // File>Save.
  editor->SaveUndoState();
  SetX(editor->m_CharData, 1, x + 50);
  EXPECT_TRUE(main->QueryCommand(ID_EDIT_UNDO).m_bEnabled);
  EXPECT_TRUE(main->QueryCommand(ID_FILE_SAVE).m_bEnabled);
  EXPECT_TRUE(main->TranslateAccelerator('Z', FVIRTKEY | FCONTROL));
  EXPECT_EQ(X(editor->m_CharData, 1), x);
  // A display switch and its check mark.
  const int grids = editor->m_IsGridsSet;
  EXPECT_TRUE(main->TranslateAccelerator('G', FVIRTKEY | FCONTROL));
  EXPECT_EQ(editor->m_IsGridsSet, grids ? 0 : 1);
  EXPECT_EQ(main->QueryCommand(ID_DISPLAY_GRIDS).m_nCheck, grids ? 0 : 1);
  // The guide lines are disabled while the program has no list of them.
  EXPECT_FALSE(main->QueryCommand(ID_DISPLAY_HORZGUIDE).m_bEnabled);
}

// ------------------------------------------------------------------ closing and saving

TEST_F(CharEditorTest, CloseAsksOnlyForAChangedCharacterAndSaveWritesItUnderItsNumber) {
  Open();
  ScriptedUi ui;
  ScriptedDialogs dialogs;
  // Unchanged: no question.
  ViewCharEditor* editor = DoubleClick(64);
  ASSERT_NE(editor, nullptr);
  editor->GetParentFrame()->OnClose();
  platform::PumpFor(5);
  // After the close no pointer to the frame or editor may remain: the program's list, its current
  // frame, its active editor and the cell are each checked.
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(app->m_charEditorList.empty());
  EXPECT_EQ(app->m_pCurrentCharFrame, nullptr);
  EXPECT_EQ(app->m_pActiveCharEditor, nullptr);
  EXPECT_EQ(view->Cell(IndexOf(64))->m_pCharFrame, nullptr);
  // Changed: string 32774; Cancel keeps frame and edits.
  view->SetFocus();
  editor = DoubleClick(65);
  ASSERT_NE(editor, nullptr);
  Polygon(editor->m_CharData, 7, 65);
  // This call is what makes the close ask its question; the coordinate change after it gives a
  // value to look for in the file.
  editor->SaveUndoState();
  SetX(editor->m_CharData, 1, 4321);
  std::string asked;
  dialogs.answers.push_back([&](CDialog& d) {
    asked = dynamic_cast<CMessageDlg&>(d).m_strMessage.str();
    d.OnCancel();
  });
  CFrameWnd* frame = editor->GetParentFrame();
  ASSERT_EQ(app->m_charEditorList.size(), 1u);
  ASSERT_EQ(editor->m_bModified, 1);
  frame->OnClose();
  // The expected text has two spaces after the number, as the message is put together.
  EXPECT_EQ(asked, "Character 65  has been changed. Do you want to save it?");
  ASSERT_EQ(app->m_charEditorList.size(), 1u);
  EXPECT_EQ(X(editor->m_CharData, 1), 4321);
  // Cancel clears this flag, so a close that covers several windows can stop here.
  EXPECT_EQ(doc->m_bContinueClose, 0);
  // A failed write keeps the frame open with its edits and says so.
  // (the font's file is swapped for one open only for reading).
  const int unit = doc->m_file.m_nUnit;
  ASSERT_GT(unit, 0);
  // The table holds the open stream of each file unit. A stream opened for reading makes the write
  // fail while the font on disk stays intact.
  std::FILE* const real = fp_rwsrwb[unit];
  std::FILE* readOnly = std::fopen(font.c_str(), "rb");
  ASSERT_NE(readOnly, nullptr);
  fp_rwsrwb[unit] = readOnly;
  dialogs.answers.push_back([](CDialog& d) { d.EndDialog(IDC_MESSAGE_SAVE); });
  // Set to 1 beforehand, so that the 0 expected afterwards must come from the failed save.
  doc->m_bContinueClose = 1;
  frame->OnClose();
  // The real stream goes back before any assertion can leave the test, so the clean-up closes the
  // right file.
  fp_rwsrwb[unit] = real;
  std::fclose(readOnly);
  ASSERT_EQ(app->m_charEditorList.size(), 1u);
  EXPECT_EQ(X(editor->m_CharData, 1), 4321);
  EXPECT_EQ(doc->m_bContinueClose, 0);
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_NE(ui.shown.back().text.find("could not be written"), std::string::npos);
  // Save: written under the header's number, the font read back holds it.
  editor->m_CharData.m_header[3] = 70;  // the character's own number, not its cell's
  dialogs.answers.push_back([](CDialog& d) { d.EndDialog(IDC_MESSAGE_SAVE); });
  // Read before the save, to show at the end that character 65 was left alone although its cell
  // was the one being edited.
  const auto before65 = Read(doc->m_file, 65);
  frame->OnClose();
  platform::PumpFor(5);
  EXPECT_TRUE(app->m_charEditorList.empty());
  // The documents are closed before the font is read from disk, so what ReadFont sees is the
  // finished file.
  platform::CloseAllDocuments(FALSE);
  const auto fontNow = ReadFont(font, 0);
  ASSERT_TRUE(fontNow.count(70));
  ASSERT_EQ(fontNow.at(70).x.size(), 7u);
  const auto& saved = fontNow.at(70);
  // Point 0 of the polygon lies at 5000 + 3000 = 8000. Comparing the difference to point 1 keeps
  // the check valid when the outline is shifted as a whole.
  EXPECT_EQ(saved.x[1] - saved.x[0], 4321.0f - 8000.0f) << "the edited point, wherever the font puts the origin";
  EXPECT_EQ(fontNow.at(65), before65);
}

TEST_F(CharEditorTest, ClosingTheFontOrTheProgramAsksForEveryChangedCharacter) {
  Open();
  ScriptedUi ui;
  ScriptedDialogs dialogs;
  ViewCharEditor* a = DoubleClick(62);
  // The font view takes the focus back, since the first editor became active when it opened.
  view->SetFocus();
  ViewCharEditor* b = DoubleClick(63);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // This marks b as changed without altering its outline; a stays unchanged, so exactly one
  // question is expected.
  b->SaveUndoState();
  // The program's close: Cancel on the question keeps everything open.
  dialogs.answers.push_back([](CDialog& d) { d.OnCancel(); });
  EXPECT_FALSE(platform::SaveAllModified());
  EXPECT_EQ(dialogs.shown, (std::vector<UINT>{IDD_MESSAGE}));
  EXPECT_EQ(doc->m_bContinueClose, 0);
  ASSERT_EQ(app->m_charEditorList.size(), 1u) << "the unchanged character's frame closed without a question";
  // The frame that remains must be the changed one, as its question was cancelled.
  EXPECT_EQ(dynamic_cast<ViewCharFrame*>(app->m_charEditorList[0])->m_pEditor, b);
  // The font window's close: Don't Save closes the editor, then the font.
  dialogs.answers.push_back([](CDialog& d) { d.EndDialog(IDC_MESSAGE_DONT_SAVE); });
  // The editor has to go first, as its frame shows a character of the document being closed.
  view->GetParentFrame()->OnClose();
  platform::PumpFor(5);
  EXPECT_TRUE(app->m_charEditorList.empty());
  EXPECT_EQ(app->m_pActiveCharEditor, nullptr);
  EXPECT_TRUE(app->m_pDocTemplate->Documents().empty());
}

TEST_F(CharEditorTest, ACellWhoseCharacterCannotBeReadOpensEmptyUnderItsNumber) {
  Open();
  ScriptedUi ui;
  // The index names a character whose record is gone.
  const int index = IndexOf(66);
  {
    HandleClass lock(doc->m_hIndex, 1);
    // Each character has three 16-bit words in the index and the first is its number, hence the
    // factor 3.
    static_cast<std::int16_t*>(lock.Lock())[3 * index] = 999;
  }
  ViewCharEditor* editor = DoubleClick(66);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->m_CharData.PointCount(), 0);
  EXPECT_EQ(editor->m_CharData.m_header[3], 999) << "never character 0";
  ASSERT_FALSE(ui.shown.empty());
  // The message names the number found in the index, 999, and not the 66 that was clicked.
  EXPECT_NE(ui.shown.back().text.find("Character 999"), std::string::npos);
  EXPECT_NE(ui.shown.back().text.find("status 18"), std::string::npos);
  CRasterDC dc(300, 200);
  // Nothing is compared here; a character without points has to get through a full paint.
  editor->PaintNow(&dc);
}

}  // namespace
