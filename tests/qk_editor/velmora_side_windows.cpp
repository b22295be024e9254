// The editor's side windows: the Tools palette (rows of buttons by their wrap flags,
// the current tool, its image strip, docking and floating).
#include <QApplication>
#include <QGridLayout>
#include <QToolBar>
#include <QToolButton>
#include <QPointer>
#include <QTest>
#include <tuple>

#include <set>

#include "velmora_coordinate_list.h"
#include "data_tip.h"
#include "heptal.h"
#include "lodrix.h"
#include "raster_dc.h"
#include "velmora_value_edits.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

// The view and doc pointers are borrowed from the running application and stay null until Open has
// run. A test that calls just Start, such as the palette ones, has no document, so it can't use
// IndexOf, which reads doc, or Paint, which reads view.
struct SideWindowsTest : VelmoraTest {
  std::string font;
  CVelmoraView* view = nullptr;
  CVelmoraDoc* doc = nullptr;
  // Builds a font file in the test's directory, starts the application and opens the file through
  // it, so the document and view come from the normal open path. The tests look up characters 65
  // and 66 in the default font, so the defaults have to keep producing both. It returns void
  // because the ASSERT_ macros need that.
  void Open(int count = 12, int first = 60) {
    font = dir / "chars.qk";
    ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, count, first));
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    doc = view->GetDocument();
  }
  // Gives the cell index of a character number by linear search. An absent number gives the size
  // of Numbers(), one past the last cell, and not -1.
  int IndexOf(int number) const {
    const auto& n = doc->Numbers();
    return static_cast<int>(std::find(n.begin(), n.end(), number) - n.begin());
  }
  // The view painted into a raster of its client size.
  std::unique_ptr<CRasterDC> Paint() {
    CRect client;
    view->GetClientRect(&client);
    // The raster has the size of the client area, so a point from CellClientRect can be passed to
    // GetPixel unchanged.
    auto dc = std::make_unique<CRasterDC>(client.Width(), client.Height());
    view->PaintNow(dc.get());
    return dc;
  }
};

// Collects the positions of the buttons that carry the wrap flag. They count from 1, so with two
// columns button index 1 is reported as 2, and a full row ends at a multiple of the column count.
std::vector<int> WrappedPositions(const CToolBar& bar) {
  std::vector<int> out;
  for (int i = 0; i < bar.GetCount(); ++i)
    if (bar.GetButtonStyle(i) & TBBS_WRAPPED) out.push_back(i + 1);
  return out;
}

TEST_F(SideWindowsTest, PaletteColumnsSetTheWrapFlagsAndASecondCallClearsStaleOnes) {
  Start();
  CToolPaletteBar& bar = main->m_wndToolPalette;
  // The expected tables below are written for 24 buttons, so adding or removing a tool means
  // changing them too.
  ASSERT_EQ(bar.GetCount(), 24);
  struct Case {
    int columns;
    std::vector<int> wrapped;  // 1-based positions that end a row
  };
  // With 5 columns the last row holds buttons 21 to 24 and is not full, so 24 carries no flag and
  // the list stops at 20. The repeated case of 2 columns runs right after 5, so flags left at 5
  // and 15 would show up as extra entries.
  const Case cases[] = {
      {2, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}},
      {24, {24}},
      {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
      {5, {5, 10, 15, 20}},
      {2, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}},
  };
  for (const Case& c : cases) {
    bar.SetColumns(c.columns);
    EXPECT_EQ(WrappedPositions(bar), c.wrapped) << c.columns << " columns";
  }
  // Zero is treated as one column, so each of the 24 buttons ends its own row.
  bar.SetColumns(0);  // at least one column
  EXPECT_EQ(WrappedPositions(bar).size(), 24u);
  bar.SetColumns(2);
}

TEST_F(SideWindowsTest, FloatingPaletteShowsTwelveRowsOfTwoButtonsWithTheirImages) {
  Start();
  platform::PumpFor(20);
  CToolPaletteBar& bar = main->m_wndToolPalette;
  EXPECT_TRUE(main->IsBarFloating(&bar));
  EXPECT_EQ(bar.GetCurrentTool(), 0);
  EXPECT_EQ(bar.GetCurrentTool() + 600, 600);
  EXPECT_EQ(bar.GetBorders(), CRect(2, 2, 2, 2));
  EXPECT_EQ(bar.GetButtonSize(), CSize(31, 29));
  EXPECT_EQ(bar.GetImageSize(), CSize(24, 23));
  EXPECT_EQ(bar.GetDockingStyle(), CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  // In this platform layer a window handle holds a QWidget pointer. The qobject_cast then confirms
  // that the widget really is a tool bar, and gives null if it is not.
  auto* tb = qobject_cast<QToolBar*>(reinterpret_cast<QWidget*>(bar.m_hWnd));
  ASSERT_NE(tb, nullptr);
  EXPECT_EQ(tb->allowedAreas(), Qt::LeftToolBarArea | Qt::RightToolBarArea);
  // The row container is found by its Qt object name, so renaming it in the tool bar code breaks
  // this lookup.
  QWidget* rows = tb->findChild<QWidget*>("korrin_button_rows");
  ASSERT_NE(rows, nullptr);
  auto* grid = qobject_cast<QGridLayout*>(rows->layout());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->rowCount(), 12);
  EXPECT_EQ(grid->columnCount(), 2);
  // Button 11 (Set QK Background, 622) starts row 6; each button is 31 x 29 and shows
  // its own image of the strip.
  auto* b = qobject_cast<QToolButton*>(grid->itemAtPosition(5, 0)->widget());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->defaultAction()->data().toUInt(), 622u);
  EXPECT_EQ(b->size(), QSize(31, 29));
  // Holds one hash per distinct button picture. Two buttons showing the same picture would share
  // an entry and bring the count below 24.
  std::set<qint64> images;
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 2; ++c) {
      auto* t = qobject_cast<QToolButton*>(grid->itemAtPosition(r, c)->widget());
      ASSERT_NE(t, nullptr);
      const QImage im = t->icon().pixmap(24, 23).toImage();
      EXPECT_FALSE(im.isNull());
      // The hash is taken over the pixels because cacheKey identifies an image object and can
      // differ between two equal pictures. A null image has cache key 0 and is entered as 0
      // without its bits being read.
      images.insert(im.cacheKey() ? static_cast<qint64>(qHashBits(im.constBits(), static_cast<size_t>(im.sizeInBytes()))) : 0);
    }
  EXPECT_EQ(images.size(), 24u) << "24 different images";
  // The prompt: tool tip after the line feed.
  EXPECT_EQ(b->defaultAction()->toolTip().toStdString(), "Set QK Background");
  const CRect r = [&] {
    CRect w;
    bar.GetWindowRect(&w);
    return w;
  }();
  // Two buttons of 31 pixels need at least 62. The upper bound leaves room for borders and frame
  // but not for a third column, which would take 93 plus the same extras.
  EXPECT_GE(r.Width(), 62);
  EXPECT_LE(r.Width(), 100);
  EXPECT_GE(r.Height(), 12 * 29);
  Screenshot("velmora_tool_palette.png");
  const std::string shot = std::string(KORRIN_BINARY_DIR) + "/velmora_tool_palette_floating.png";
  EXPECT_TRUE(platform::SaveWindowImage(bar.m_hWnd, shot.c_str()));
}
}  // namespace

namespace {
// ------------------------------------------------------------------ character cells

TEST_F(SideWindowsTest, CellsHaveThePartsGeometryAndAClickMovesTheGreySelection) {
  Open();
  // The expected geometry is derived from the cell size, so the test holds for any size the view
  // picks. With s = 40 a cell is 60 high and the next row starts at 59, sharing one border line
  // just as neighbours in a row do.
  const int s = view->m_cellSize;
  const CRect c0 = view->CellRect(0), c1 = view->CellRect(1);
  EXPECT_EQ(c0, CRect(0, 0, s, static_cast<int>(1.5 * s)));
  EXPECT_EQ(c1.left, s - 1) << "neighbouring borders coincide";
  const int cols = view->m_columns;
  ASSERT_GT(cols, 1);
  EXPECT_EQ(view->CellRect(cols).top, static_cast<int>(1.5 * s - 1.0));
  const int a = IndexOf(65), b = IndexOf(66);
  // Clicks A and then B, so that the second click has an earlier selection to take back.
  view->OnLButtonDown(0, view->CellClientRect(a).CenterPoint());
  view->OnLButtonDown(0, view->CellClientRect(b).CenterPoint());
  EXPECT_EQ(view->m_pSelectedCell, view->Cell(b));
  EXPECT_EQ(view->Cell(a)->m_bSelected, 0);
  EXPECT_EQ(view->Cell(b)->m_bSelected, 1);
  auto dc = Paint();
  const CRect ra = view->CellClientRect(a), rb = view->CellClientRect(b);
  // Samples two pixels inside the corner, past the black border line, to read the cell's
  // background.
  EXPECT_EQ(dc->GetPixel(ra.left + 2, ra.top + 2), RGB(255, 255, 255)) << "A white";
  EXPECT_EQ(dc->GetPixel(rb.left + 2, rb.top + 2), RGB(192, 192, 192)) << "B grey";
  // Border: one black pixel at the cell's edge.
  EXPECT_EQ(dc->GetPixel(rb.left, rb.top + 5), RGB(0, 0, 0));
  // The separator L = s / 2 above the client bottom; the number red in the band below.
  const int clientBottom = rb.top + 1 + static_cast<int>(1.5 * s) - 2;
  // With s = 40, clientBottom is rb.top + 59 and the separator lies 20 above it, at rb.top + 39.
  const int sep = clientBottom - static_cast<int>(0.5 * s);
  EXPECT_EQ(dc->GetPixel(rb.left + 1 + 3, sep), RGB(0, 0, 0)) << "separator row";
  // The box around the red pixels starts inside out, with huge minimums and maximums of -1. If no
  // red pixel turns up, redRight stays below redLeft and the ASSERT_GE after the scan fails.
  int redLeft = 1 << 20, redRight = -1, redTop = 1 << 20, redBottom = -1;
  for (int y = sep + 1; y < clientBottom; ++y)
    for (int x = rb.left + 1; x < rb.right - 1; ++x) {
      const COLORREF c = dc->GetPixel(x, y);
      // The loose limits also accept softened edge pixels of the digits, while white, grey 192 and
      // black all fail one of the three conditions.
      if (GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100) {
        redLeft = std::min(redLeft, x), redRight = std::max(redRight, x);
        redTop = std::min(redTop, y), redBottom = std::max(redBottom, y);
      }
    }
  ASSERT_GE(redRight, redLeft) << "a red number";
  // The middle is taken between the inner edges, leaving out one border pixel on each side.
  const double mid = (rb.left + 1 + rb.right - 1) / 2.0;
  EXPECT_NEAR((redLeft + redRight) / 2.0, mid, 3.0) << "centred across";
  EXPECT_NEAR((redTop + redBottom) / 2.0, (sep + clientBottom) / 2.0, 4.0) << "centred in the band";
  // Clicking B again only keeps it selected.
  view->OnLButtonDown(0, view->CellClientRect(b).CenterPoint());
  EXPECT_EQ(view->Cell(b)->m_bSelected, 1);
}

TEST_F(SideWindowsTest, DoubleClickOpensOneFrameClosesTheMetricsFrameAndActivatesTheOpenOne) {
  Open();
  const int a = IndexOf(65);
  // A stand-in metrics editor of the font window.
  auto* metrics = new CMDIChildWnd;
  ASSERT_TRUE(metrics->LoadFrame(IDR_CHAREDITOR, WS_CHILD | WS_VISIBLE, main));
  // The count already includes the metrics frame. The double click closes that one and adds a
  // character editor, so the total has to come out the same.
  const size_t framesBefore = main->MDIChildren().size();
  view->m_pMetricsFrame = metrics;
  view->OnLButtonDblClk(0, view->CellClientRect(a).CenterPoint());
  EXPECT_EQ(view->m_pMetricsFrame, nullptr);
  ViewCharFrame* frame = view->Cell(a)->m_pCharFrame;
  ASSERT_NE(frame, nullptr);
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(title.str(), "Index of char is  65 (x41)");
  // The messages are pumped before the frames are counted, so that the closing and opening have
  // been carried through. The cleared m_pMetricsFrame, in contrast, is checked right after the
  // double click.
  platform::PumpFor(10);
  EXPECT_EQ(main->MDIChildren().size(), framesBefore) << "the metrics frame went, the editor came";
  view->OnLButtonDblClk(0, view->CellClientRect(a).CenterPoint());
  platform::PumpFor(10);
  // The second double click on the same cell must find the stored m_pCharFrame and use it again,
  // so the application's list still has one entry.
  EXPECT_EQ(app->m_charEditorList.size(), 1u) << "one frame for one character";
  EXPECT_EQ(view->Cell(a)->m_pCharFrame, frame);
}

TEST_F(SideWindowsTest, RebuiltCellsAreShownFromTheTop) {
  // The font needs enough characters for cell 350 to lie below the visible part.
  Open(400, 40);
  view->EnsureVisible(350);
  // Makes sure the view is scrolled first, since otherwise the check for (0, 0) at the end would
  // hold without any reset.
  ASSERT_GT(view->GetScrollPosition().y, 0);
  ASSERT_TRUE(doc->AddEmptyCharacter(1000));
  doc->UpdateAllViews(nullptr);
  platform::PumpFor(10);
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
  EXPECT_EQ(view->CellAt(CPoint(2, 2)), 0);
}
}  // namespace

// ------------------------------------------------------------------ coordinate list
namespace {
// Three contours: a box (5 points), a diamond (5) and a triangle (4), character 65.
void ThreeContours(QKCharData& c) {
  // The points are numbered 0 to 4 for the box, 5 to 9 for the diamond and 10 to 13 for the
  // triangle. Each contour begins with kind 12 and ends on a copy of its first point. The tests
  // below rely on these indices and coordinates.
  qitest::Glyph g;
  for (auto [k, px, py] : std::vector<std::tuple<short, float, float>>{
           {12, 100, 0}, {13, 600, 0}, {13, 600, 700}, {13, 100, 700}, {13, 100, 0},
           {12, 350, 200}, {14, 450, 350}, {14, 350, 500}, {14, 250, 350}, {14, 350, 200},
           {12, 700, 100}, {13, 900, 100}, {13, 800, 300}, {13, 700, 100}})
    g.Add(k, px, py);
  g.Finish(1000, 100);
  g.h[3] = 65;
  // The editor's character may already hold arrays read from the font, so they are released before
  // Fill supplies the new ones.
  c.FreeArrays();
  velmora_fonts::Fill(c, g);
}

// Copies the selection flags, one int per point, while the handle is locked, so the result does
// not depend on the locked memory afterwards.
std::vector<int> Selection(QKCharData& c) {
  HandleClass s(c.m_hSelect, 1);
  const auto* sel = static_cast<const int*>(s.Lock());
  return std::vector<int>(sel, sel + c.PointCount());
}
// Turns the flags into point indices in rising order, which lets the tests compare them with a
// plain list.
std::vector<int> Selected(QKCharData& c) {
  std::vector<int> out;
  const std::vector<int> s = Selection(c);
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i]) out.push_back(static_cast<int>(i));
  return out;
}
// There is no range check, so i has to be below PointCount().
float X(QKCharData& c, int i) {
  HandleClass x(c.m_hX, 1);
  return static_cast<const float*>(x.Lock())[i];
}
// Writes straight into the coordinate array. It stores no undo state and tells no window, so call
// it before the step that reads the value.
void SetX(QKCharData& c, int i, float v) {
  HandleClass x(c.m_hX, 1);
  static_cast<float*>(x.Lock())[i] = v;
}
// Sets the flags of the given points and leaves the others as they are, so it adds to a selection
// and does not replace it.
void Select(QKCharData& c, std::initializer_list<int> points) {
  HandleClass s(c.m_hSelect, 1);
  auto* sel = static_cast<int*>(s.Lock());
  for (int p : points) sel[p] = 1;
}
QWidget* Widget(CWnd* w) { return reinterpret_cast<QWidget*>(w->m_hWnd); }

// Adds the open editor, its coordinate panel and the list inside it. These pointers are borrowed,
// and they are valid after OpenList.
struct CoordinateListTest : SideWindowsTest {
  ViewCharEditor* editor = nullptr;
  CEditCoordinateDlg* dlg = nullptr;
  XYEditWindow* list = nullptr;
  XYEditWindow::Metrics m;
  // The steps build on each other: the double click creates the editor, the known glyph replaces
  // the loaded one before the panel opens, and the panel gets the keyboard last.
  void OpenList() {
    Open();
    const int a = IndexOf(65);
    view->OnLButtonDblClk(0, view->CellClientRect(a).CenterPoint());
    platform::PumpFor(10);
    ASSERT_NE(view->Cell(a)->m_pCharFrame, nullptr);
    editor = view->Cell(a)->m_pCharFrame->m_pEditor;
    ASSERT_NE(editor, nullptr);
    ThreeContours(editor->m_CharData);
    // The direct call runs just when the frame did not handle the command. Running both would show
    // the panel and hide it again, because the command toggles it. The comma makes the fallback
    // count as true, so the checks on dlg below decide whether the panel came up.
    ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_EDITCOORDINATE) || (editor->OnViewEditCoordinate(), true));
    platform::PumpFor(10);
    dlg = editor->m_pEditCoordinateDlg;
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->IsWindowVisible());
    list = dlg->m_pCoordWnd;
    ASSERT_NE(list, nullptr);
    // This raster is there for measuring text, so one pixel is enough. The list's own font is
    // selected into it so that m agrees with the lines the list draws. The local font hides the
    // fixture's file path of the same name.
    CRasterDC dc(1, 1);
    CFont font;
    XYEditWindow::MakeFont(&dc, font);
    dc.SelectObject(&font);
    m = XYEditWindow::Measure(&dc, false);
    // The splash window would take the first key.
    CSplashWnd::ReleaseSplashScreen();
    Widget(dlg)->activateWindow();
    QApplication::setActiveWindow(Widget(dlg));
    platform::PumpFor(10);
  }
  CPoint XCell(int line) const { return CPoint(m.P.cx + 8, line * m.H + 2); }
  // A point right of two value widths, where a click selects and does not edit. The line may lie
  // beyond the last point, which the tests use to click beside the list.
  CPoint Label(int line) const { return CPoint(m.P.cx + 2 * m.N9.cx + 40, line * m.H + 2); }
  // The red rules the list draws across the window (the first one lies two pixels
  // above the top line, so it is recorded rather than read back).
  int RedRules() {
    // Replays the list's drawing into a recorder and reads the calls as text. It follows which pen
    // is selected and counts the lines that reach the right edge while that pen is red.
    CRect client;
    list->GetClientRect(&client);
    CRecordDC dc(client.Width(), client.Height());
    list->DrawLines(&dc);
    int rules = 0;
    bool red = false;
    // The comma closes the number, so a width of 300 does not match a call to x = 3000.
    const std::string across = "LineTo(" + std::to_string(client.right) + ",";
    for (const std::string& call : dc.Calls()) {
      // Each pen selection sets red anew, so a line drawn with a later pen of another colour is
      // not counted.
      if (call.rfind("SelectObject(pen", 0) == 0) red = call.find("rgb(255,0,0)") != std::string::npos;
      if (red && call.rfind(across, 0) == 0) ++rules;
    }
    return rules;
  }
  // Sends a press and a release, then pumps messages so that work put off by the key, such as
  // closing a box, is done before the test looks.
  void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(w, key, mods);
    platform::PumpFor(5);
  }
};

TEST_F(CoordinateListTest, ThreeContoursGiveThreeRedRulesAndNumberedLines) {
  OpenList();
  EXPECT_EQ(velmora::CoordinateLabel(0), "Points(    1)");
  EXPECT_EQ(RedRules(), 3);
  // The panel's text line names the font; the title the character.
  EXPECT_EQ(dlg->m_strTitleLine.str(), font);
  CString title;
  dlg->GetWindowText(title);
  EXPECT_NE(title.str().find("65"), std::string::npos);
  // The list fills the panel below 38 pixels, also after a resize.
  dlg->MoveWindow(10, 10, 320, 500);
  platform::PumpFor(10);
  CRect lr, dr;
  // The list is measured in screen coordinates and the panel in client coordinates. That is fine
  // here because just the heights are compared.
  list->GetWindowRect(&lr);
  dlg->GetClientRect(&dr);
  EXPECT_EQ(lr.Height(), dr.Height() - 38);
}

TEST_F(CoordinateListTest, ScrollCommandsFollowTheTable) {
  OpenList();
  // The glyph has 14 points, and scroll positions run from 0 to n inclusive. Position n is one
  // past the last point.
  const int n = editor->m_CharData.PointCount();
  struct Step {
    int from;
    UINT code;
    UINT pos;
    int to;
  };
  // The commands stop at both ends: a line down at n stays there and a line up at 0 stays at 0.
  // Thumb commands take the given position whatever the start, so 2 with position 9 gives 9.
  // Ending a scroll moves nothing.
  const Step steps[] = {{n, SB_LINEDOWN, 0, n},   {0, SB_LINEUP, 0, 0},      {10, SB_PAGEUP, 0, 0},
                        {0, SB_PAGEDOWN, 0, n},   {3, SB_LINEDOWN, 0, 4},    {0, SB_THUMBTRACK, 7, 7},
                        {2, SB_THUMBPOSITION, 9, 9}, {5, SB_ENDSCROLL, 0, 5}};
  for (const Step& s : steps) {
    // Each step sets its own start, so the steps don't depend on their order.
    list->SetScrollPos(SB_VERT, s.from);
    list->OnVScroll(s.code, s.pos, nullptr);
    EXPECT_EQ(list->GetScrollPos(SB_VERT), s.to) << "code " << s.code << " from " << s.from;
  }
  // At n the list is empty.
  list->SetScrollPos(SB_VERT, n);
  EXPECT_EQ(RedRules(), 0);
}

TEST_F(CoordinateListTest, TypedValueMovesEverySelectedPointWithOneUndoState) {
  OpenList();
  QKCharData& g = editor->m_CharData;
  // Point 2 shares the box with point 1, while point 6 belongs to the diamond, so the edit has to
  // reach across contours.
  Select(g, {1, 2, 6});
  const float x1 = X(g, 1), x2 = X(g, 2), x6 = X(g, 6);
  const size_t undos = editor->m_lstUndo.size();
  list->OnLButtonDown(0, XCell(1));
  EXPECT_EQ(Selected(g), (std::vector<int>{1, 2, 6})) << "a click on a selected point's value keeps the others";
  ASSERT_NE(list->m_pNumberEdit, nullptr);
  CNumberEdit* box = list->m_pNumberEdit;
  CString text;
  box->GetWindowText(text);
  EXPECT_EQ(text.str(), "600");
  // The typed value acts as a shift for the selection. Point 1 goes from 600 to 620, and the same
  // 20 takes point 2 to 620 and point 6 from 450 to 470, not to 620.
  box->SetWindowText(std::to_string(static_cast<int>(x1) + 20).c_str());
  Key(Widget(box), Qt::Key_Return);
  EXPECT_EQ(list->m_pNumberEdit, nullptr) << "the box closed";
  EXPECT_EQ(X(g, 1), x1 + 20);
  EXPECT_EQ(X(g, 2), x2 + 20);
  EXPECT_EQ(X(g, 6), x6 + 20);
  EXPECT_EQ(editor->m_lstUndo.size(), undos + 1);
  // A single undo has to bring back the points of both contours, which it can do because the edit
  // stored one state for all of them.
  editor->OnEditUndo();
  EXPECT_EQ(X(g, 1), x1);
  EXPECT_EQ(X(g, 6), x6);
}

TEST_F(CoordinateListTest, SameValueEscapeAndFocusElsewhereChangeNothing) {
  OpenList();
  QKCharData& g = editor->m_CharData;
  const float x1 = X(g, 1);
  // One starting count serves the first three cases, so a state stored by any of them would show
  // in the later comparison.
  const size_t undos = editor->m_lstUndo.size();
  // The same value: nothing stored.
  list->OnLButtonDown(0, XCell(1));
  ASSERT_NE(list->m_pNumberEdit, nullptr);
  Key(Widget(list->m_pNumberEdit), Qt::Key_Return);
  EXPECT_EQ(editor->m_lstUndo.size(), undos);
  // Escape.
  list->OnLButtonDown(0, XCell(1));
  ASSERT_NE(list->m_pNumberEdit, nullptr);
  list->m_pNumberEdit->SetWindowText("900");
  Key(Widget(list->m_pNumberEdit), Qt::Key_Escape);
  EXPECT_EQ(list->m_pNumberEdit, nullptr);
  EXPECT_EQ(X(g, 1), x1);
  EXPECT_TRUE(dlg->IsWindowVisible()) << "Escape leaves the panel open";
  // The focus to the editor view.
  list->OnLButtonDown(0, XCell(1));
  ASSERT_NE(list->m_pNumberEdit, nullptr);
  list->m_pNumberEdit->SetWindowText("900");
  // When the focus goes to the editor view, the typed 900 is dropped, unlike Return, which
  // commits.
  list->m_pNumberEdit->OnKillFocus(editor);
  EXPECT_EQ(X(g, 1), x1);
  EXPECT_EQ(editor->m_lstUndo.size(), undos);
  // "-" alone keeps the box open.
  list->OnLButtonDown(0, XCell(1));
  ASSERT_NE(list->m_pNumberEdit, nullptr);
  CNumberEdit* box = list->m_pNumberEdit;
  box->SetWindowText("-");
  // A lone minus is not a number yet, so losing the focus to the list neither commits nor closes
  // the box.
  box->OnKillFocus(list);
  EXPECT_EQ(list->m_pNumberEdit, box);
  EXPECT_NE(box->m_hWnd, nullptr);
  box->SetWindowText("");
  box->OnKillFocus(list);  // an empty text stands for the first one
  EXPECT_EQ(list->m_pNumberEdit, nullptr);
  EXPECT_EQ(X(g, 1), x1);
}

TEST_F(CoordinateListTest, SixCharactersAtMostInTheBox) {
  OpenList();
  QKCharData& g = editor->m_CharData;
  // The value is put in place before the click because the box takes its text when it opens. The
  // minus sign counts, so -32000 already fills the six characters.
  SetX(g, 3, -32000);
  list->OnLButtonDown(0, XCell(3));
  ASSERT_NE(list->m_pNumberEdit, nullptr);
  CNumberEdit* box = list->m_pNumberEdit;
  CString text;
  box->GetWindowText(text);
  EXPECT_EQ(text.str(), "-32000");
  // Moves the caret behind the last digit and drops any marked text, so that the 5 would be
  // appended and not replace something.
  Key(Widget(box), Qt::Key_End);
  Key(Widget(box), Qt::Key_5);
  box->GetWindowText(text);
  EXPECT_EQ(text.str(), "-32000") << "a seventh character is refused";
  // Removing one character makes room for one more: -32000 becomes -3200, and the 7 then gives
  // -32007.
  Key(Widget(box), Qt::Key_Backspace);
  Key(Widget(box), Qt::Key_7);
  box->GetWindowText(text);
  EXPECT_EQ(text.str(), "-32007");
  Key(Widget(box), Qt::Key_A);
  box->GetWindowText(text);
  EXPECT_EQ(text.str(), "-32007") << "letters are ignored";
  Key(Widget(box), Qt::Key_Escape);
}

TEST_F(CoordinateListTest, DoubleClickSelectsExactlyTheContourAndShiftAddsIt) {
  OpenList();
  QKCharData& g = editor->m_CharData;
  list->OnLButtonDown(0, Label(6));
  list->OnLButtonDblClk(0, Label(6));
  EXPECT_EQ(Selected(g), (std::vector<int>{5, 6, 7, 8, 9}));
  // With Shift the single press toggles point 11 first. The double click must still end with all
  // of 10 to 13 selected and the diamond kept.
  list->OnLButtonDown(MK_SHIFT, Label(11));
  list->OnLButtonDblClk(MK_SHIFT, Label(11));
  EXPECT_EQ(Selected(g), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13}));
  // A Shift-click toggles one point; a click beside the list clears the selection.
  list->OnLButtonDown(MK_SHIFT, Label(7));
  EXPECT_EQ(Selected(g), (std::vector<int>{5, 6, 8, 9, 10, 11, 12, 13}));
  list->OnLButtonDown(0, Label(40));
  EXPECT_TRUE(Selected(g).empty());
}

TEST_F(CoordinateListTest, EnterKeepsThePanelAndMainShortcutsWorkInIt) {
  OpenList();
  // Takes the place of the user in dialogs and records the file request, so it has to exist before
  // Ctrl+O is pressed.
  ScriptedUi ui;
  list->SetFocus();
  platform::PumpFor(5);
  // In an ordinary dialog Enter triggers the default button and closes it. The panel has to stay
  // open here.
  Key(Widget(list), Qt::Key_Return);
  EXPECT_TRUE(dlg->IsWindowVisible());
  Key(Widget(list), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(ui.fileRequests.size(), 1u) << "Ctrl+O asked for a font to open";
  // View>Edit Coordinate again hides it.
  editor->OnViewEditCoordinate();
  EXPECT_FALSE(dlg->IsWindowVisible());
}

// ------------------------------------------------------------------ point list

TEST_F(CoordinateListTest, PointListFillsTheTableAndMarksSelectedPointsRed) {
  OpenList();
  editor->OnViewEditCoordinate();  // the flag is shared: hidden first
  // The point list belongs to the main window and is pointed at whichever character it should
  // show. It gets an empty one first and the editor's glyph through OnViewPointList.
  CXYKDlg& xyk = main->m_dlgXYK;
  // No points: an empty table.
  QKCharData empty;
  xyk.m_pCharData = &empty;
  xyk.FillPointList();
  EXPECT_EQ(xyk.m_PointTable.GetItemCount(), 0);
  // The editor's glyph, one point selected.
  Select(editor->m_CharData, {2});
  // Remembers the global pointer before the list is filled, so the test can tell afterwards that
  // filling left it as it was.
  float* const before = pfx;
  editor->OnViewPointList();
  EXPECT_TRUE(xyk.IsWindowVisible());
  ASSERT_EQ(xyk.m_PointTable.GetItemCount(), 14);
  EXPECT_EQ(xyk.m_PointTable.GetItemText(0, 0).str(), "Point (0)");
  // Row 1, column 1 is the X of the second point, 600, padded on the left to six characters.
  EXPECT_EQ(xyk.m_PointTable.GetItemText(1, 1).str(), "   600");
  EXPECT_EQ(xyk.m_PointTable.GetItemText(0, 3).str(), "Start Point");
  EXPECT_EQ(xyk.m_PointTable.GetItemText(6, 3).str(), "Curve Point");
  EXPECT_EQ(xyk.m_PointTable.GetTextColor(), RGB(255, 0, 0));
  EXPECT_EQ(xyk.m_PointTable.GetItemState(2, LVIS_SELECTED), 0u);
  // The selected point is marked through state image 1, with the list control's own selected state
  // left off, so a selected glyph point and a selected table row stay separate things.
  EXPECT_EQ(xyk.m_PointTable.GetItemState(2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
  EXPECT_EQ(pfx, before) << "the shared pointers are put back";
  editor->OnViewPointList();
  EXPECT_FALSE(xyk.IsWindowVisible());
}
}  // namespace

// ------------------------------------------------------------------ data tip
namespace {
// Runs the tips on a clock that moves when the test advances it, which makes the delay exact.
// TearDown drops the fake cursor and clock before the base class closes the application, so they
// don't reach the next test.
struct DataTipTest : SideWindowsTest {
  void SetUp() override {
    SideWindowsTest::SetUp();
    platform::UseTestClock(true);
  }
  void TearDown() override {
    platform::ClearTestCursorPos();
    platform::UseTestClock(false);
    SideWindowsTest::TearDown();
  }
};

TEST_F(DataTipTest, ShowsAfterTheMouseRestsAndHidesOnAPress) {
  Open();
  CWnd* parent = view;
  TFXDataTip tip;
  ASSERT_TRUE(tip.Create(parent));
  EXPECT_TRUE(tip.m_bReady);
  const CPoint at(40, 30);
  CPoint screen = at;
  parent->ClientToScreen(&screen);
  // The tip compares the cursor with the armed place when its timer runs out, so the fake cursor
  // is set to the same point in screen coordinates.
  platform::SetTestCursorPos(screen);
  // Not on yet: nothing.
  tip.SetTip(at, "12.5");
  // Waiting 500 ms, well over the 200 ms delay, shows that the tip is really off and not just
  // pending.
  platform::AdvanceTestClock(500);
  EXPECT_FALSE(tip.IsWindowVisible());
  tip.On(TRUE);
  // Outside the client area: nothing.
  tip.SetTip(CPoint(-5, 10), "12.5");
  platform::AdvanceTestClock(500);
  EXPECT_FALSE(tip.IsWindowVisible());
  // At rest for 200 ms: shown at origin + (6, 3), measured text + (8, 4).
  tip.SetTip(at, "12.5");
  platform::AdvanceTestClock(199);
  EXPECT_FALSE(tip.IsWindowVisible());
  // The last millisecond completes 199 + 1 = 200, so this pins the delay from both sides.
  platform::AdvanceTestClock(1);
  ASSERT_TRUE(tip.IsWindowVisible());
  // Measures the same text with the tip's shared font on a separate raster, so the expected size
  // does not depend on fixed font widths.
  CRasterDC dc(1, 1);
  dc.SelectObject(TFXDataTip::SharedFont());
  const CSize text = dc.GetTextExtent(std::string("12.5"));
  CRect r;
  tip.GetWindowRect(&r);
  EXPECT_EQ(r.left, screen.x + 6);
  EXPECT_EQ(r.top, screen.y + 3);
  EXPECT_EQ(r.Width(), text.cx + 8);
  EXPECT_EQ(r.Height(), text.cy + 4);
  EXPECT_EQ(TFXDataTip::Current(), &tip);
  // A move re-arms without hiding; the cursor elsewhere when the timer comes: stays.
  tip.SetTip(CPoint(60, 30), "13");
  EXPECT_TRUE(tip.IsWindowVisible());
  // The fake cursor is still at (40, 30) while the tip was armed for (60, 30), so the timer ends
  // without a match and the window keeps its place.
  platform::AdvanceTestClock(300);
  tip.GetWindowRect(&r);
  EXPECT_EQ(r.left, screen.x + 6) << "the tip stays where it was";
  // One tip at a time.
  TFXDataTip other;
  ASSERT_TRUE(other.Create(parent));
  other.On(TRUE);
  CPoint s2(80, 30);
  parent->ClientToScreen(&s2);
  platform::SetTestCursorPos(s2);
  other.SetTip(CPoint(80, 30), "14");
  platform::AdvanceTestClock(200);
  EXPECT_TRUE(other.IsWindowVisible());
  EXPECT_FALSE(tip.IsWindowVisible());
  EXPECT_EQ(TFXDataTip::Current(), &other);
  // A button press on the tip hides it.
  MSG press;
  // The message is handed to the tip directly and not sent through the queue, so the result
  // depends on PreTranslateMessage alone.
  press.hwnd = other.m_hWnd;
  press.message = WM_LBUTTONDOWN;
  other.PreTranslateMessage(&press);
  EXPECT_FALSE(other.IsWindowVisible());
  EXPECT_EQ(TFXDataTip::Current(), nullptr);
}

TEST_F(DataTipTest, TheEditorArmsItOnMovesAndHidesItOnRelease) {
  Open();
  const int a = IndexOf(65);
  view->OnLButtonDblClk(0, view->CellClientRect(a).CenterPoint());
  platform::PumpFor(10);
  ViewCharEditor* editor = view->Cell(a)->m_pCharFrame->m_pEditor;
  ASSERT_NE(editor->m_pDataTip, nullptr);
  ASSERT_GT(editor->m_CharData.PointCount(), 0);
  // The cursor rests at client point (50, 50), the place of the second move below, so the tip
  // armed by that move finds the mouse where it expects it.
  CPoint screen(50, 50);
  editor->ClientToScreen(&screen);
  platform::SetTestCursorPos(screen);
  // Without the "Coordinate Popup" setting the moves arm nothing.
  app->m_settings.IsPopup = 0;
  editor->OnMouseMove(0, CPoint(49, 50));
  editor->OnMouseMove(0, CPoint(50, 50));
  platform::AdvanceTestClock(200);
  EXPECT_FALSE(editor->m_pDataTip->IsWindowVisible());
  app->m_settings.IsPopup = 1;
  editor->OnMouseMove(0, CPoint(49, 50));  // the first move turns the tip on
  editor->OnMouseMove(0, CPoint(50, 50));
  platform::AdvanceTestClock(200);
  EXPECT_TRUE(editor->m_pDataTip->IsWindowVisible());
  // Far from every point: the message; else the point's contour, number and place.
  const CString text = editor->m_pDataTip->m_tipText;
  // Both texts are accepted because it depends on the generated glyph whether a point lies close
  // enough to (50, 50).
  EXPECT_TRUE(text == "Mouse position too far away from Digitization" || text.Left(2) == "C=") << text.GetString();
  editor->OnLButtonUp(0, CPoint(50, 50));
  EXPECT_FALSE(editor->m_pDataTip->IsWindowVisible());
}

// ------------------------------------------------------------------ in-place value edits

TEST_F(SideWindowsTest, CharNameEditFieldsAsTheTableSays) {
  // Field 0 changes the total width, 1 the left and 2 the right side bearing. L, R and T are the
  // expected bearings and total after v is applied.
  struct Case {
    int field, v;
    int L, R, T;
  };
  // Half of a change of the total width goes to each side bearing.
  const Case cases[] = {{0, 1100, 250, 250, 1100}, {0, 1000, 200, 200, 1000}, {0, 901, 151, 150, 901},
                        {0, 700, 50, 50, 700},
                        {1, 250, 250, 200, 1050}, {2, 120, 200, 120, 920}};
  // In each result the total equals left + 600 + right. For 901 the change is -99: the left side
  // takes -49 and becomes 151, the right takes the remaining -50 and becomes 150, and 151 + 600 +
  // 150 = 901. A new left of 250 gives 1050.
  for (const Case& c : cases) {
    // A new character per case keeps one change from adding to the next.
    QKCharData g;
    g.m_header[8] = 1000, g.m_header[9] = 200, g.m_header[10] = 600, g.m_header[11] = 200;
    g.m_header[12] = 200, g.m_header[13] = 800;
    CCharNameEdit::ApplyField(g, c.field, c.v);
    EXPECT_EQ(g.m_header[9], c.L) << c.field << " " << c.v;
    EXPECT_EQ(g.m_header[11], c.R) << c.field << " " << c.v;
    EXPECT_EQ(g.m_header[8], c.T) << c.field << " " << c.v;
    // The edges follow the bearings: with a left and right of 250 they become 200 - 250 = -50 and
    // 250 + 800 = 1050.
    EXPECT_EQ(g.m_lLeftEdge, 200 - c.L);
    EXPECT_EQ(g.m_lRightEdge, c.R + 800);
  }
}

TEST_F(SideWindowsTest, CharNameEditWritesTheCharacterThroughTheFontFile) {
  Open();
  QKCharData g;
  ASSERT_TRUE(doc->ReadCharacter(65, g));
  // Gives the character in memory round numbers, so that 1100 adds 50 to each bearing. The font
  // file still has its own values until the edit commits.
  g.m_header[8] = 1000, g.m_header[9] = 200, g.m_header[10] = 600, g.m_header[11] = 200;
  CWnd host;
  ASSERT_TRUE(host.Create(nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
  // Allocated with new because the edit deletes itself on commit. The pointer must not be used
  // after OnKillFocus.
  auto* edit = new CCharNameEdit(&host, RECT{5, 5, 60, 25}, 0, 300, "1000", &g, 0, doc);
  ASSERT_NE(edit->m_hWnd, nullptr);
  edit->SetWindowText("1100");
  edit->OnKillFocus(&host);  // commits, closes and deletes itself
  // Reads into a second character so that the values come from the font and not from g, which the
  // edit was given.
  QKCharData back;
  ASSERT_TRUE(doc->ReadCharacter(65, back));
  EXPECT_EQ(back.m_header[9], 250);
  EXPECT_EQ(back.m_header[11], 250);
  EXPECT_EQ(static_cast<std::uint16_t>(back.m_header[8]), 1100);
}

TEST_F(SideWindowsTest, CharCodeEditEscapeKeepsThePairAndAValueLandsAtByte40) {
  Start();
  // Three zeroed records with indices 0 to 2. Record 1 gets -40 at its byte 40, and record 2
  // starts at 0 for the second edit.
  HGLOBAL pairs = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 3 * kKernPairRecord);
  {
    HandleClass h(pairs, 1);
    const std::int32_t v = -40;
    // Copies the four bytes instead of writing through an int pointer, so the record's alignment
    // does not matter.
    std::memcpy(static_cast<char*>(h.Lock()) + kKernPairRecord + 40, &v, 4);
  }
  CWnd host;
  ASSERT_TRUE(host.Create(nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
  QApplication::setActiveWindow(Widget(&host));
  auto* edit = new CCharCodeEdit(&host, RECT{5, 5, 60, 25}, 0, 301, "-40", pairs, 1);
  edit->SetWindowText("-55");
  // The edit may delete itself during Escape. QPointer turns null when its widget goes, so the
  // test can check for that without touching a deleted object. If the edit is still there, Escape
  // has restored its text, and a commit writes -40 again.
  QPointer<QWidget> window(Widget(edit));
  edit->OnChar(0x1B, 1, 0);  // Escape puts the first text back and hands the focus on
  // Without an active window the focus stays: the edit then commits as it would.
  if (window && window->isVisible() && CWnd::FromHandlePermanent(reinterpret_cast<HWND>(window.data())) == edit)
    edit->OnKillFocus(&host);
  EXPECT_EQ(CCharCodeEdit::PairValue(pairs, 1), -40);
  // Editing record 2 next to the filled record 1 shows that the index picks the right record and
  // the neighbour keeps its value.
  auto* second = new CCharCodeEdit(&host, RECT{5, 5, 60, 25}, 0, 301, "-40", pairs, 2);
  second->SetWindowText("25");
  second->OnKillFocus(&host);
  EXPECT_EQ(CCharCodeEdit::PairValue(pairs, 2), 25);
  EXPECT_EQ(CCharCodeEdit::PairValue(pairs, 1), -40);
  // The edits work on this handle, so it is freed after both are finished.
  GlobalFree(pairs);
}

TEST_F(SideWindowsTest, ValueEditReportsTheTextOrNullToTheListsOwner) {
  Start();
  // Stands for the window that owns the list and notes, for each report, whether there was a text
  // and what it was.
  struct Owner : CWnd {
    std::vector<std::pair<bool, std::string>> seen;
  } owner;
  ASSERT_TRUE(owner.Create(nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
  CWnd list;
  ASSERT_TRUE(list.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, &owner, 77));
  // The handler is registered under 400, the id of the edit, and not under 77, the id of the list.
  // The edit is a child of the list, but its report arrives at the list's parent.
  owner.MapNotify(400, LVN_ENDLABELEDIT, [&owner](NMHDR* hdr, LRESULT*) {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(hdr);
    // The pointer is tested before a string is made from it, because a cancelled edit reports
    // null. The flag keeps that apart from an empty text.
    owner.seen.push_back({info->item.pszText != nullptr, info->item.pszText ? info->item.pszText : ""});
    EXPECT_EQ(info->item.iItem, 3);
    EXPECT_EQ(info->item.iSubItem, 2);
  });
  auto* edit = new CValueEdit(3, 2, "12");
  ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{5, 5, 60, 25}, &list, 400));
  edit->SetWindowText("15");
  edit->OnKillFocus(&list);
  auto* cancelled = new CValueEdit(3, 2, "12");
  ASSERT_TRUE(cancelled->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{5, 5, 60, 25}, &list, 400));
  // Sets the cancel flag directly in place of pressing Escape, then ends the edit the same way as
  // the first one.
  cancelled->m_bCancel = 1;
  cancelled->OnKillFocus(&list);
  // Each edit reports once, the cancelled one included, so the owner learns that the editing
  // ended.
  ASSERT_EQ(owner.seen.size(), 2u);
  EXPECT_EQ(owner.seen[0], (std::pair<bool, std::string>{true, "15"}));
  EXPECT_FALSE(owner.seen[1].first) << "a null text after Escape";
}
}  // namespace
