// The Tools palette keeps the current tool within the program's tool count.
#include <gtest/gtest.h>

#include "tool_palette_bar.h"

namespace {

TEST(ToolPalette, CurrentToolStaysWithinTheToolCountGiven) {
  struct Case {
    int count, asked, current;
  };
  // From tool 5: a tool in range is taken, any other leaves tool 5.
  const Case cases[] = {{31, 30, 30}, {31, 31, 5}, {31, -1, 5}, {31, 0, 0},
                        {24, 23, 23}, {24, 24, 5}, {24, 30, 5}};
  for (const Case& c : cases) {
    CToolPaletteBar bar;
    bar.SetToolCount(c.count);
    EXPECT_EQ(bar.GetCurrentTool(), 0) << "the first tool at start";
    ASSERT_EQ(bar.SetCurrentTool(5), 5);
    EXPECT_EQ(bar.SetCurrentTool(c.asked), c.current) << c.count << " tools, asked " << c.asked;
    EXPECT_EQ(bar.GetCurrentTool(), c.current);
  }
  // Without a count and without a program no tool is taken.
  CToolPaletteBar none;
  EXPECT_EQ(none.ToolCount(), 0);
  EXPECT_EQ(none.SetCurrentTool(3), 0);
}

}  // namespace
