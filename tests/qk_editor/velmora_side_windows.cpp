// The editor's side windows: the Tools palette (rows of buttons by their wrap flags,
// the current tool, its image strip, docking and floating).
#include <QApplication>
#include <QGridLayout>
#include <QToolBar>
#include <QToolButton>

#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

struct SideWindowsTest : VelmoraTest {};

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
