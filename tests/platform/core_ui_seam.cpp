/*
 * Plays message boxes from a scripted list of answers and reads texts from strings registered by
 * number.
 */
#include <gtest/gtest.h>

#include "string_table.h"
#include "ui_services.h"

TEST(UiSeam, ScriptedAnswersAndProgramStrings) {
  platform::RegisterStrings({{168, "The two selected points do not belong to the same contour !"}});
  EXPECT_EQ(AfxLoadString(168), "The two selected points do not belong to the same contour !");
  EXPECT_EQ(AfxLoadString(9999), "");
  ScriptedUi ui;
  ui.answers = {IDNO};
  EXPECT_EQ(AfxMessageBox("Save?", MB_YESNO), IDNO);
  // The single answer went to the first box; with none left this one gets IDOK.
  EXPECT_EQ(AfxMessageBox(168u), IDOK);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[1].text, "The two selected points do not belong to the same contour !");
  char buf[8];
  // Eight bytes hold seven characters and the terminator.
  EXPECT_EQ(LoadString(168, buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "The two");
}
