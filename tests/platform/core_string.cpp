/*
 * Runs CString through searching, cutting, trimming, replacing and formatting, with positions and
 * counts out of range clamped or answered with -1 instead of failing.
 */
#include <gtest/gtest.h>

#include "afx_string.h"
#include "string_table.h"

TEST(CString, ClampingFindAndTrim) {
  CString s("C:\\fonts\\Arial.qk");
  EXPECT_EQ(s.ReverseFind('\\'), 8);
  EXPECT_EQ(s.Mid(9), "Arial.qk");
  EXPECT_EQ(s.Mid(9, 100), "Arial.qk");
  EXPECT_EQ(s.Mid(100), "");
  EXPECT_EQ(s.Left(-3), "");
  EXPECT_EQ(s.Right(2), "qk");
  EXPECT_EQ(s.Right(99), s);
  EXPECT_EQ(s.Find("Arial"), 9);
  EXPECT_EQ(s.Find('x'), -1);
  EXPECT_EQ(s.Find('f', 99), -1);
  CString t("  a b  ");
  EXPECT_EQ(CString(t).Trim(), "a b");
  EXPECT_EQ(CString(t).TrimLeft(), "a b  ");
  EXPECT_EQ(CString("xxaxx").TrimRight('x'), "xxa");
  EXPECT_EQ(CString("abc").CompareNoCase("ABC"), 0);
  EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
  CString r("a.b.c");
  // Inserted text is not searched again, so the two dots give two replacements and the call ends.
  EXPECT_EQ(r.Replace(".", ".."), 2);
  EXPECT_EQ(r, "a..b..c");
  CString f;
  f.Format("Group_%d", 12);
  EXPECT_EQ(f, "Group_12");
  EXPECT_EQ(AfxFormatText("The file \"%1\" does not exist!", "x.qk"), "The file \"x.qk\" does not exist!");
  char* b = f.GetBuffer(40);
  std::snprintf(b, 40, "%s", "abc");
  // The length is taken anew from the terminator: 3, not the 40 asked for or the 8 of "Group_12".
  f.ReleaseBuffer();
  EXPECT_EQ(f.GetLength(), 3);
  platform::RegisterStrings({{60001, "Sorry %1, %2"}});
  CString m;
  AfxFormatString2(m, 60001, "Ann", "no");
  EXPECT_EQ(m, "Sorry Ann, no");
}
