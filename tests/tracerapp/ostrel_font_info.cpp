// The font information the program starts with, as its sheet opens.
#include <gtest/gtest.h>

#include <QTimer>

#include "ostrel.h"
#include "scoped_temp_dir.h"

namespace {
// Starts the program with altered font information, closes its sheet with OK and checks that the
// defaults are back. The timer must be queued before InitInstance, which returns only after the
// sheet is closed. The values are then compared through tables of actual and expected pairs, with
// the strings checked one by one.
TEST(OstrelFontInfo, TheSheetOpensWithTheWizardsDefaults) {
  ScopedConfigHome home;
  COstrelApp app;
  // Values left by an earlier use are replaced as the program starts.
  app.m_fontInfo.info.FondID = 7;
  // Index 9 is the last of the ten PANOSE digits, so a reset that stops early would leave the 3
  // here.
  app.m_fontInfo.info.Panose[9] = 3;
  app.m_fontInfo.conversion.KerningLimit = 1;
  app.m_fontInfo.ttFontName = "old";
  app.m_fontInfo.fileNameAsFontName = 1;
  QTimer::singleShot(0, [&] { app.m_pSheet->PressButton(PSBTN_OK); });
  EXPECT_FALSE(app.InitInstance());
  app.ExitInstance();
  // These are references into app, not copies, so the checks see what the start and exit left
  // there.
  const KFMFontInfo& f = app.m_fontInfo.info;
  const KFMConversionParams& c = app.m_fontInfo.conversion;
  // The vertical values agree with each other: ascent 11250 plus descent 3750 makes the body size
  // 15000. WinDescent is a positive distance, while the other descenders are negative.
  const std::pair<int, int> ints[] = {
      {f.FondID, 2000},          {f.FondAscender, 11250},     {f.FondDescender, -3750},   {f.FondLeading, 3000},
      {f.Bodysize, 15000},       {f.UnderlinePosition, -2000}, {f.UnderlineThickness, 800}, {f.SubScript, 0},
      {f.SuperScript, 6000},     {f.SubScriptSize, 9000},     {f.SuperScriptSize, 9000},  {f.StrikeOutOffset, 4000},
      {f.StrikeOutWidth, 800},   {f.IsFixedPitch, 0},         {f.MacStyle, 0},            {f.PCWeight, 4},
      {f.AscenderHHEA, 11250},   {f.DescenderHHEA, -3750},    {f.LineGapHHEA, 0},         {f.TypoAscender, 11250},
      {f.TypoDescender, -3750},  {f.TypoLineGap, 0},          {f.WinAscent, 11250},       {f.WinDescent, 3750},
      {f.SuperscriptXSize, 15000}, {f.SubscriptXSize, 15000}, {f.FirstCharIndex, 0},      {f.WidthClass, 5},
      {f.FamilyClass[0], 0},     {f.FamilyClass[1], 0},       {f.Panose[9], 0},           {c.TTRasterSize, 2048},
      {c.DropoutPpem, 36},       {c.MinBlackDistVertical, 1}, {c.MinBlackDistHorizontal, 1}, {c.IgnoreBaselines, 0},
      {c.SpacingTableNumber, 0}, {app.m_fontInfo.fileNameAsFontName, 0}};
  // The index in a failure message counts the table from 0, row by row: value 4 is Bodysize, value
  // 7 is SubScript.
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(ints[i].first, ints[i].second) << "value " << i;
  const std::pair<float, float> floats[] = {{c.CurveTolerance, 25.0f},         {c.SingleWidthVertical, 0.0f},
                                            {c.SingleWidthHorizontal, 0.0f},   {c.SingleWidthCutInVertical, 0.75f},
                                            {c.SingleWidthCutInHorizontal, 0.75f}, {c.StemTolerance, 10.0f},
                                            {c.MinLineStemLength, 500.0f},     {c.KerningLimit, 1000.0f}};
  for (size_t i = 0; i < std::size(floats); ++i) EXPECT_FLOAT_EQ(floats[i].first, floats[i].second) << "value " << i;
  EXPECT_EQ(f.Version.str(), "001.005");
  EXPECT_EQ(f.TrueTypeID.str(), "0001");
  EXPECT_EQ(f.SubfamilyName.str(), "Regular");
  EXPECT_EQ(f.Copyright.str(), ostrel::kMakerNotice);
  // Only the length is checked here, so another code of three letters would pass too.
  EXPECT_EQ(f.VendID.str().size(), 3u) << "a three-letter vendor code";
  // The three names are tested as one condition, so a failure does not tell which of them was
  // filled.
  EXPECT_TRUE(f.FondName.IsEmpty() && f.FontName.IsEmpty() && f.FontFamilyName.IsEmpty());
  EXPECT_TRUE(app.m_fontInfo.ttFontName.IsEmpty() && app.m_fontInfo.chaFile.IsEmpty());
}
}  // namespace
