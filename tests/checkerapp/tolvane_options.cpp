// The two check option sets: defaults, the hand-over to the point checks, the listing of
// a batch, the summary of the main dialog and their profile sections.
#include <gtest/gtest.h>

#include "afx_win.h"
#include "check_options.h"
#include "scoped_temp_dir.h"
#include "tolvane.h"
#include "zvx_archive.h"

namespace {
using tolvane::CheckOptionSet;

// Checks a set of point-check options at each place where it leaves its table: the flag and
// tolerance arrays handed to the checks, the batch listing, the dialog summary and the profile.
// The fixture builds one BE and one QK set from their own tables, so a test can change both and
// show that they stay apart. Member order matters: the temporary configuration home is created
// before the application object and outlives it, and the profile tests read and write through that
// application. Listing and summary are compared as literal text, since their wording and order
// differ from each other.
struct Options : ::testing::Test {
  void SetUp() override { tolvane::RegisterResources(); }
  ScopedConfigHome home;
  CWinApp app{"Tolvane"};
  CheckOptionSet be{tolvane::BEOptionTable()}, qk{tolvane::QKOptionTable()};
};

TEST_F(Options, DefaultsOfBothSets) {
  for (CheckOptionSet* set : {&be, &qk}) {
    EXPECT_EQ(set->Float("ExtremTol"), 3.0f);
    EXPECT_EQ(set->Float("DoubleTol"), 3.0f);
    EXPECT_EQ(set->Float("PeakTol"), 5.0f);
    EXPECT_EQ(set->Float("StemWidth"), 0.0f);
    EXPECT_EQ(set->Int("HVStemWidth"), 0);
    EXPECT_EQ(set->Int("HVSerifWidth"), 1);
    EXPECT_EQ(set->Int("HVSerifLength"), 0);
    int on = 0;
    // Fields with a negative order are left out of the count. HVSerifWidth is 1 by default, so
    // counting it as well would give 4 instead of 3.
    for (const auto& f : set->Table().fields)
      if (f.order >= 0) on += set->Int(f.key);
    EXPECT_EQ(on, 3) << "open contours, aligned lines, single start points";
    EXPECT_EQ(set->Int("CheckOpenContours") + set->Int("CheckAlignedLines") + set->Int("CheckSingleStart"), 3);
  }
  EXPECT_EQ(be.Table().fields.size(), 35u);
  EXPECT_EQ(qk.Table().fields.size(), 34u);
}

// The same key can have a different index in each set: CheckSnails is flag 18 for BE and flag 8
// for QK. That is why every case names its set as well as its key.
TEST_F(Options, FlagsAndTolerancesReachTheirIndexes) {
  struct Case {
    CheckOptionSet* set;
    const char* key;
    int flag;
  };
  const Case cases[] = {
      {&be, "CheckInflectionPoints", 0}, {&be, "CheckStraightSections", 1}, {&be, "CheckExtremAdjust", 2},
      {&be, "CheckShortBezier", 4},      {&be, "CheckDoubleContours", 8},   {&be, "CheckSnails", 18},
      {&be, "CheckExtremInsert", 19},    {&qk, "CheckFlatCurves", 0},       {&qk, "CheckTinyContours", 2},
      {&qk, "CheckCurvePoints", 9},      {&qk, "CheckStartPoint", 17},      {&qk, "CheckSenseOfRotation", 19},
      {&qk, "CheckSnails", 8},
  };
  for (const Case& c : cases) {
    // Works on a copy, so a flag turned on by one case is not already on in the next.
    CheckOptionSet set = *c.set;
    int before[20], after[20];
    set.Flags(before);
    set.SetInt(c.key, 1);
    set.Flags(after);
    // Compares all 20 entries, not just the expected one. Turning on CheckShortBezier must make
    // entry 4 equal to 1 and leave the other 19 at their earlier values, including those on by
    // default.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(after[i], i == c.flag ? 1 : before[i]) << c.key << " " << i;
  }
  be.SetFloat("CurveTol", 1);
  be.SetFloat("LoopTol", 6);
  float t[6];
  be.Tolerances(t);
  // CurveTol goes to slot 0 and LoopTol to slot 5; the 5 in slot 4 is the untouched default of
  // PeakTol.
  EXPECT_EQ(std::vector<float>(t, t + 6), (std::vector<float>{1, 3, 3, 3, 5, 6}));
  qk.SetFloat("Channeltol", 4);
  qk.SetFloat("TinyTol", 7);
  qk.Tolerances(t);
  // The array still holds the BE values, with 1 in slot 0, so the 0 expected here also shows that
  // the QK set writes that slot and does not leave it alone.
  EXPECT_EQ(std::vector<float>(t, t + 6), (std::vector<float>{0, 3, 3, 4, 5, 7}));
  // The stem and serif pairs: an unchecked measurement goes out with direction -1.
  int dir = 0;
  float value = 0;
  EXPECT_FALSE(be.AnyStemCheck());
  be.SetInt("CheckSerifWidth", 1);
  be.SetFloat("SerifWidth", 12.5f);
  EXPECT_TRUE(be.AnyStemCheck());
  // The direction 1 comes from the default of HVSerifWidth, which this test never sets.
  be.StemPair("SerifWidth", dir, value);
  EXPECT_EQ(dir, 1);
  EXPECT_EQ(value, 12.5f);
  // HVStemWidth is 0, a valid direction, but CheckStemWidth is off, so the pair must carry -1
  // instead of that 0.
  be.StemPair("StemWidth", dir, value);
  EXPECT_EQ(dir, -1);
}

TEST_F(Options, ListingOfTheDefaults) {
  // The stem heading is listed even with no measurement turned on, so the contour heading follows
  // it directly.
  EXPECT_EQ(be.Listing(), (std::vector<std::string>{
                              "* BE tolerance values [metrics in em-square units]:", "- Extrema: 3.00", "- Curves: 3.00",
                              "- Double point: 3.00", "- Inflection: 3.00", "- Peaks: 5.00", "- Loops: 3.00",
                              "* BE stem and serif parameters [metrics in em-square units]:",
                              "* BE contour parameters:", "- Open contours", "- Aligned lines",
                              "- Single start points"}));
  qk.SetInt("CheckTinyContours", 1);
  qk.SetInt("CheckDoubleContours", 1);
  qk.SetInt("CheckSnails", 1);
  const auto l = qk.Listing();
  ASSERT_GE(l.size(), 5u);
  EXPECT_EQ(l[0], "* QK tolerance values [metrics in em-square units]:");
  EXPECT_EQ(std::vector<std::string>(l.begin() + 1, l.begin() + 6),
            (std::vector<std::string>{"- Extrema: 3.00", "- Channel: 3.00", "- Double point: 3.00", "- Peaks: 5.00",
                                      "- Tiny contours: 3.00"}));
  const auto dc = std::find(l.begin(), l.end(), "- Double contours");
  ASSERT_NE(dc, l.end());
  EXPECT_EQ(*(dc + 1), "- Tiny contours");
  EXPECT_EQ(l.back(), "- Snails");
  // The same key reads differently in each set: "Snails" for QK, "Sequence of points" for BE.
  be.SetInt("CheckSnails", 1);
  EXPECT_EQ(be.Listing().back(), "- Sequence of points");
}

// The listing drops the direction word for a vertical serif width and a horizontal serif length,
// while the summary names the direction in all six cases.
TEST_F(Options, StemLinesByDirection) {
  struct Case {
    const char *on, *hv, *value;
    int direction;
    const char *listing, *summary;
  };
  const Case cases[] = {
      {"CheckStemWidth", "HVStemWidth", "StemWidth", 0, "- Horizontal stem width: 12.50", "Horizontal stem width: 12.50"},
      {"CheckStemWidth", "HVStemWidth", "StemWidth", 1, "- Vertical stem width: 12.50", "Vertical stem width: 12.50"},
      {"CheckSerifWidth", "HVSerifWidth", "SerifWidth", 0, "- Horizontal serif width: 12.50",
       "Horizontal serif width: 12.50"},
      {"CheckSerifWidth", "HVSerifWidth", "SerifWidth", 1, "- Serif width: 12.50", "Vertical serif width: 12.50"},
      {"CheckSerifLength", "HVSerifLength", "SerifLength", 0, "- Serif length: 12.50",
       "Horizontal serif length: 12.50"},
      {"CheckSerifLength", "HVSerifLength", "SerifLength", 1, "- Vertical serif length: 12.50",
       "Vertical serif length: 12.50"},
  };
  for (const Case& c : cases) {
    CheckOptionSet set(tolvane::BEOptionTable());
    set.SetInt(c.on, 1);
    set.SetInt(c.hv, c.direction);
    set.SetFloat(c.value, 12.5f);
    const auto l = set.Listing();
    // Entry 0 is the tolerance heading, 1 to 6 are the six BE tolerances and 7 is the stem
    // heading, so the single measurement turned on is entry 8.
    EXPECT_EQ(l[8], c.listing) << c.on << c.direction;
    EXPECT_NE(set.Summary().find(std::string("parameters [metrics in em-square units]:\r\n") + c.summary + "\r\n"),
              std::string::npos)
        << set.Summary();
  }
}

// The summary runs the other way round from the listing: contours first, tolerances last. Entries
// are joined by commas, and no line break follows the last line.
TEST_F(Options, SummaryOfTheDefaults) {
  EXPECT_EQ(be.Summary(),
            "* BE contour parameters:\r\n"
            "Check open contours, Check aligned lines, Check single start points\r\n"
            "* BE stem and serif parameters [metrics in em-square units]:\r\n"
            "* BE tolerance values [metrics in em-square units]:\r\n"
            "Extrema: 3.00, Curves: 3.00, Double point: 3.00, Inflection: 3.00, Peaks: 5.00, Loops: 3.00");
  const std::string q = qk.Summary();
  EXPECT_EQ(q.substr(q.rfind("\r\n") + 2), "Extrema: 3.00, Channel: 3.00, Double point: 3.00, Peaks: 5.00, Tiny contours: 3.00");
  for (const char* key : {"CheckOpenContours", "CheckAlignedLines", "CheckSingleStart"}) qk.SetInt(key, 0);
  // rfind from position 0 is a prefix test. With no contour check on, the next heading must follow
  // at once, without an empty line between.
  EXPECT_EQ(qk.Summary().rfind("* QK contour parameters:\r\n* QK stem and serif", 0), 0u) << qk.Summary();
}

TEST_F(Options, ProfileSectionsKeepEveryValue) {
  be.SetInt("CheckExtremInsert", 1);
  // A value with more than two decimals: stored the way the listing prints it, it would come back
  // as 1.23 and fail the comparison below.
  be.SetFloat("CurveTol", 1.234567f);
  be.SetInt("HVSerifLength", 1);
  qk.SetFloat("TinyTol", 0.1f);
  qk.SetInt("CheckStartPoint", 1);
  {
    CZVXArchive ar(0u);
    be.Serialize(ar);
    qk.Serialize(ar);
  }
  CheckOptionSet be2(tolvane::BEOptionTable()), qk2(tolvane::QKOptionTable());
  {
    // An archive made with 1 loads, one made with 0 stores. The fresh sets start from the
    // defaults, so equality can only come from the values read.
    CZVXArchive ar(1u);
    be2.Serialize(ar);
    qk2.Serialize(ar);
  }
  EXPECT_TRUE(be2 == be);
  EXPECT_TRUE(qk2 == qk);
  EXPECT_EQ(app.GetProfileString("BezierOptions", "CheckExtremInsert").str(), "1");
  EXPECT_EQ(app.GetProfileString("TarselOptions", "CheckStartPoint").str(), "1");
  // Each set keeps to its own section, so the BE key set above must not turn up in the QK one.
  EXPECT_TRUE(app.GetProfileString("TarselOptions", "CheckExtremInsert").IsEmpty()) << "the sets share no key";
}

// Keys missing from the profile keep their defaults, and so does LoopTol, whose text is no number:
// it stays 3.
TEST_F(Options, APartialProfileChangesOnlyItsKeys) {
  app.WriteProfileString("BezierOptions", "PeakTol", "7.000000e+00");
  app.WriteProfileString("BezierOptions", "CheckPeaks", "1");
  app.WriteProfileString("BezierOptions", "LoopTol", "not a number");
  CheckOptionSet loaded(tolvane::BEOptionTable());
  {
    CZVXArchive ar(1u);
    loaded.Serialize(ar);
  }
  CheckOptionSet expected(tolvane::BEOptionTable());
  expected.SetFloat("PeakTol", 7);
  expected.SetInt("CheckPeaks", 1);
  EXPECT_TRUE(loaded == expected);
}
}  // namespace
