// The editor's side windows: the Tools palette (rows of buttons by their wrap flags,
// the current tool, its image strip, docking and floating).
#include <QApplication>
#include <QGridLayout>
#include <QToolBar>
#include <QToolButton>

#include <set>

#include "raster_dc.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

struct SideWindowsTest : VelmoraTest {
  std::string font;
  CVelmoraView* view = nullptr;
  CVelmoraDoc* doc = nullptr;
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
  int IndexOf(int number) const {
    const auto& n = doc->Numbers();
    return static_cast<int>(std::find(n.begin(), n.end(), number) - n.begin());
  }
  // The view painted into a raster of its client size.
  std::unique_ptr<CRasterDC> Paint() {
    CRect client;
    view->GetClientRect(&client);
    auto dc = std::make_unique<CRasterDC>(client.Width(), client.Height());
    view->PaintNow(dc.get());
    return dc;
  }
};

std::vector<int> WrappedPositions(const CToolBar& bar) {
  std::vector<int> out;
  for (int i = 0; i < bar.GetCount(); ++i)
    if (bar.GetButtonStyle(i) & TBBS_WRAPPED) out.push_back(i + 1);
  return out;
}

TEST_F(SideWindowsTest, PaletteColumnsSetTheWrapFlagsAndASecondCallClearsStaleOnes) {
  Start();
  CToolPaletteBar& bar = main->m_wndToolPalette;
  ASSERT_EQ(bar.GetCount(), 24);
  struct Case {
    int columns;
    std::vector<int> wrapped;  // 1-based positions that end a row
  };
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
  auto* tb = qobject_cast<QToolBar*>(reinterpret_cast<QWidget*>(bar.m_hWnd));
  ASSERT_NE(tb, nullptr);
  EXPECT_EQ(tb->allowedAreas(), Qt::LeftToolBarArea | Qt::RightToolBarArea);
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
  std::set<qint64> images;
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 2; ++c) {
      auto* t = qobject_cast<QToolButton*>(grid->itemAtPosition(r, c)->widget());
      ASSERT_NE(t, nullptr);
      const QImage im = t->icon().pixmap(24, 23).toImage();
      EXPECT_FALSE(im.isNull());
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
  const int s = view->m_cellSize;
  const CRect c0 = view->CellRect(0), c1 = view->CellRect(1);
  EXPECT_EQ(c0, CRect(0, 0, s, static_cast<int>(1.5 * s)));
  EXPECT_EQ(c1.left, s - 1) << "neighbouring borders coincide";
  const int cols = view->m_columns;
  ASSERT_GT(cols, 1);
  EXPECT_EQ(view->CellRect(cols).top, static_cast<int>(1.5 * s - 1.0));
  const int a = IndexOf(65), b = IndexOf(66);
  view->OnLButtonDown(0, view->CellClientRect(a).CenterPoint());
  view->OnLButtonDown(0, view->CellClientRect(b).CenterPoint());
  EXPECT_EQ(view->m_pSelectedCell, view->Cell(b));
  EXPECT_EQ(view->Cell(a)->m_bSelected, 0);
  EXPECT_EQ(view->Cell(b)->m_bSelected, 1);
  auto dc = Paint();
  const CRect ra = view->CellClientRect(a), rb = view->CellClientRect(b);
  EXPECT_EQ(dc->GetPixel(ra.left + 2, ra.top + 2), RGB(255, 255, 255)) << "A white";
  EXPECT_EQ(dc->GetPixel(rb.left + 2, rb.top + 2), RGB(192, 192, 192)) << "B grey";
  // Border: one black pixel at the cell's edge.
  EXPECT_EQ(dc->GetPixel(rb.left, rb.top + 5), RGB(0, 0, 0));
  // The separator L = s / 2 above the client bottom; the number red in the band below.
  const int clientBottom = rb.top + 1 + static_cast<int>(1.5 * s) - 2;
  const int sep = clientBottom - static_cast<int>(0.5 * s);
  EXPECT_EQ(dc->GetPixel(rb.left + 1 + 3, sep), RGB(0, 0, 0)) << "separator row";
  int redLeft = 1 << 20, redRight = -1, redTop = 1 << 20, redBottom = -1;
  for (int y = sep + 1; y < clientBottom; ++y)
    for (int x = rb.left + 1; x < rb.right - 1; ++x) {
      const COLORREF c = dc->GetPixel(x, y);
      if (GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100) {
        redLeft = std::min(redLeft, x), redRight = std::max(redRight, x);
        redTop = std::min(redTop, y), redBottom = std::max(redBottom, y);
      }
    }
  ASSERT_GE(redRight, redLeft) << "a red number";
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
  const size_t framesBefore = main->MDIChildren().size();
  view->m_pMetricsFrame = metrics;
  view->OnLButtonDblClk(0, view->CellClientRect(a).CenterPoint());
  EXPECT_EQ(view->m_pMetricsFrame, nullptr);
  ViewCharFrame* frame = view->Cell(a)->m_pCharFrame;
  ASSERT_NE(frame, nullptr);
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(title.str(), "Index of char is  65 (x41)");
  platform::PumpFor(10);
  EXPECT_EQ(main->MDIChildren().size(), framesBefore) << "the metrics frame went, the editor came";
  view->OnLButtonDblClk(0, view->CellClientRect(a).CenterPoint());
  platform::PumpFor(10);
  EXPECT_EQ(app->m_charEditorList.size(), 1u) << "one frame for one character";
  EXPECT_EQ(view->Cell(a)->m_pCharFrame, frame);
}

TEST_F(SideWindowsTest, RebuiltCellsAreShownFromTheTop) {
  Open(400, 40);
  view->EnsureVisible(350);
  ASSERT_GT(view->GetScrollPosition().y, 0);
  ASSERT_TRUE(doc->AddEmptyCharacter(1000));
  doc->UpdateAllViews(nullptr);
  platform::PumpFor(10);
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
  EXPECT_EQ(view->CellAt(CPoint(2, 2)), 0);
}
}  // namespace
