// The Settings sheet's loading and storing over a program's rows and settings, without a
// window: what a missing block does, what passes through the pages unchanged, and what
// reaches the application.
#include <gtest/gtest.h>

#include <cmath>

#include "preferences_sheet.h"

namespace {
using editorkit::SheetBlocks;

// A program's display block: the sheet's members and some of its own.
struct Display : editorkit::DisplayPairs {
  // The sheet's load and store are templates over the block type and reach members such as
  // GridSteps and iSensitiveOfSelection by name, so the spelling here has to match theirs.
  std::int32_t IsLSBRSBGuideLineSet = 0;
  COLORREF LSBRSBGuideLine = 0;
  std::int32_t DisplayFrameSize = 0, IsMarksSet = 0, GridSteps = 0, IsShiftVGuideLineSet = 0;
  float GuideLineAngle = 0, iSensitiveOfSelection = 0;
  std::int32_t iDisconnectorOverlap = 0, ShiftStep = 0, StarCorners = 0, PolygonConer = 0, MeasureCursor = 0;
  COLORREF MeasureCursorColor = 0;
  float fZoomFactor = 0;          // the application's only
  std::int32_t OwnValue = 0;      // not the sheet's
};

// The application's blocks as a fake program keeps them.
struct FakeSettings : editorkit::PreferencesSettings {
  SheetBlocks current, factory;
  editorkit::SheetAppValues values;
  int saved = 0, set = 0;
  SheetBlocks Current() const override { return current; }
  // Counts the calls, so a test can tell an untouched application from one that was handed equal
  // values.
  void SetCurrent(const SheetBlocks& b) override { current = b, ++set; }
  SheetBlocks Factory() const override { return factory; }
  editorkit::SheetAppValues AppValues() const override { return values; }
  void SetAppValues(const editorkit::SheetAppValues& v) override { values = v; }
  void SaveSettings() override { ++saved; }
  void RestoreFactorySettings() override {}
};

struct SheetTest : ::testing::Test {
  SheetTest() {
    using C = CColorConfig;
    using B = SheetBlocks;
    // One row of each kind: a swatch and a check box tie a page control to a block member, while
    // the two carried rows have no control and only pass their value through the page.
    program.colors.rows = {editorkit::SwatchRow(1004, "Start Point", &C::m_btnStart, &B::StartColor),
                           editorkit::CheckRow(1021, "Grid", &C::m_bGrid, &B::IsGridsSet),
                           editorkit::CarriedColor(&B::OverlapColor), editorkit::CarriedFlag(&B::IsYMinMaxSet)};
    // The program keeps a pointer to the fixture's member. Each test gets a new fixture, so the
    // counters start at 0.
    program.settings = &settings;
  }
  FakeSettings settings;
  editorkit::PreferencesProgram program;
};

TEST_F(SheetTest, AMissingBlockLoadsAndStoresNothing) {
  CConfigPropertieSheet sheet(115, nullptr, 0, &program);
  Display d;
  d.GridSteps = 444;
  editorkit::ColorBlock c;
  c.StartColor = RGB(1, 2, 3);
  // The template arguments are spelled out because a null pointer has no block type to deduce.
  sheet.LoadSettings<Display, editorkit::ColorBlock>(nullptr, &c);
  sheet.LoadSettings<Display, editorkit::ColorBlock>(&d, nullptr);
  // One missing block stops the whole load: the block that was given does not reach its page
  // either.
  EXPECT_NE(sheet.m_pageParameters.m_nGridStep, 444);
  EXPECT_NE(sheet.m_pageColors.m_btnStart.m_color, RGB(1, 2, 3));
  sheet.m_pageParameters.m_nGridStep = 10;
  // The page now holds 10, so a store that handled just the given block would overwrite the 444.
  sheet.StoreSettings<Display, editorkit::ColorBlock>(&d, nullptr);
  sheet.StoreSettings<Display, editorkit::ColorBlock>(nullptr, &c);
  EXPECT_EQ(d.GridSteps, 444);
  EXPECT_EQ(settings.set, 0) << "the application is not touched either";
}

TEST_F(SheetTest, StoreCarriesTheRowsWithoutControlAndLeavesOtherMembers) {
  Display d;
  // The zoom factor is 3 in the block, 4 in the application and later 6 on the page, so each check
  // shows which source was used.
  d.IsYMinMaxSet = 1, d.GridSteps = 300, d.fZoomFactor = 3.0f, d.OwnValue = 77, d.iSensitiveOfSelection = -7.9f;
  editorkit::ColorBlock c;
  c.OverlapColor = RGB(9, 8, 7), c.StartColor = RGB(1, 1, 1);
  // Differs from the block's overlap colour, so RGB(9, 8, 7) in the application afterwards can
  // only have come through the page.
  settings.current.OverlapColor = RGB(0, 0, 0);
  settings.values.zoomFactor = 4.0f;
  CConfigPropertieSheet sheet(115, nullptr, 0, &program);
  sheet.LoadSettings(&d, &c);
  EXPECT_EQ(sheet.m_pageParameters.m_nCursorSensitivity, -7) << "cut toward zero";
  EXPECT_EQ(sheet.m_pageParameters.m_fZoomFactor, 4.0f) << "the zoom factor is the application's";
  sheet.m_pageColors.m_btnStart.m_color = RGB(5, 5, 5);
  sheet.m_pageColors.m_bGrid = 1;
  sheet.m_pageParameters.m_nGridStep = 120;
  sheet.m_pageParameters.m_fZoomFactor = 6.0f;
  // A single store fills both blocks and hands the application its values in one SetCurrent call.
  sheet.StoreSettings(&d, &c);
  EXPECT_EQ(c.StartColor, RGB(5, 5, 5));
  EXPECT_EQ(d.IsGridsSet, 1);
  EXPECT_EQ(d.GridSteps, 120);
  EXPECT_EQ(c.OverlapColor, RGB(9, 8, 7)) << "carried through the page";
  EXPECT_EQ(d.IsYMinMaxSet, 1);
  EXPECT_EQ(d.fZoomFactor, 3.0f) << "the block's zoom factor stays";
  EXPECT_EQ(d.OwnValue, 77);
  // The application: the same values, its zoom factor from the page.
  EXPECT_EQ(settings.set, 1);
  EXPECT_EQ(settings.current.StartColor, RGB(5, 5, 5));
  EXPECT_EQ(settings.current.GridSteps, 120);
  EXPECT_EQ(settings.current.OverlapColor, RGB(9, 8, 7));
  EXPECT_EQ(settings.values.zoomFactor, 6.0f);
  EXPECT_EQ(settings.saved, 0) << "only the pages' apply writes the profile";
}

TEST_F(SheetTest, ASensitivityBeyondAnIntegerShowsAsZero) {
  // 3.0e9 lies above the largest 32-bit integer, 2147483647, and converting such a float is
  // undefined in C++. The range has to be checked before the cast, in a way that also catches a
  // NaN.
  for (float sens : {3.0e9f, -3.0e9f, 1.0e30f, std::nanf("")}) {
    Display d;
    d.iSensitiveOfSelection = sens;
    editorkit::ColorBlock c;
    CConfigPropertieSheet sheet(115, nullptr, 0, &program);
    sheet.LoadSettings(&d, &c);
    EXPECT_EQ(sheet.m_pageParameters.m_nCursorSensitivity, 0) << sens;
  }
}

}  // namespace
