// Quintra's editor settings: the profile read at start and written at exit, Back to
// Default, the colour and raster tables, the character layout file and its registry
// value.
#include <cstring>
#include <map>

#include "quintra_settings_fixture.h"

namespace {
using namespace quintra_test;
using quintra::AppSettings;

// Full path with the hive in front, as the static platform::Registry calls take it.
// EnumeratingValueNames instead hands CRegistryAccess a key without the hive and adds the prefix
// itself for its direct writes.
const std::string kTarsel = "HKEY_LOCAL_MACHINE\\SOFTWARE\\(Korrin)++\\TARSEL";

// Every member a profile key fills, by key, read back from the application object.
double Member(const AppSettings& a, const std::string& key) {
  const auto& d = a.m_display;
  const auto& c = a.m_colors;
  const auto& p = a.m_print;
  // The map is built anew on each call, so it holds the object's values at that moment. Flags,
  // colours, counts and floats all widen to double, which holds 32-bit integers and floats
  // exactly, so one table can check them together. The strings are the profile's own spelling, odd
  // ones such as "PolygonConer" included, and must match it letter for letter.
  const std::map<std::string, double> v = {
      {"IsXMinMaxSet", d.IsXMinMaxSet}, {"XMinMax", d.XMinMax}, {"IsYMinMaxSet", d.IsYMinMaxSet},
      {"YMinMax", d.YMinMax}, {"IsBaseLineSet", d.IsBaseLineSet}, {"BaseLine", d.BaseLine},
      {"IsFrame15000Set", d.IsFrame15000Set}, {"Frame15000", d.Frame15000}, {"IsSideBearingSet", d.IsSideBearingSet},
      {"SideBearing", d.SideBearing}, {"IsGridsSet", d.IsGridsSet}, {"Grids", d.Grids},
      {"IsFillDisplaySet", d.IsFillDisplaySet}, {"FillDisplay", d.FillDisplay},
      {"IsCrossCursorSet", d.IsCrossCursorSet}, {"CrossCursor", d.CrossCursor},
      {"IsLSBRSBGuideLineSet", d.IsLSBRSBGuideLineSet}, {"LSBRSBGuideLine", d.LSBRSBGuideLine},
      {"DisplayFrameSize", d.DisplayFrameSize}, {"IsMarksSet", d.IsMarksSet},
      {"HideControlPoints", d.HideControlPoints}, {"GridSteps", d.GridSteps},
      {"IsShiftVGuideLineSet", d.IsShiftVGuideLineSet}, {"GuideLineAngle", d.GuideLineAngle},
      {"iSensitiveOfSelection", d.iSensitiveOfSelection}, {"iDisconnectorOverlap", d.iDisconnectorOverlap},
      {"MarkSize", d.MarkSize}, {"ShiftStep", d.ShiftStep}, {"StarCorners", d.StarCorners},
      {"PolygonConer", d.PolygonConer}, {"fZoomFactor", d.fZoomFactor}, {"MeasureCursor", d.MeasureCursor},
      {"MeasureCursorColor", d.MeasureCursorColor}, {"PointSelCol", c.PointSelCol},
      {"OutlineColor", c.OutlineColor}, {"Fit To Guide Line", c.FitToGuideLine}, {"BackgroundSC", c.BackgroundSC},
      {"BackgroundQK", c.BackgroundQK}, {"StartColor", c.StartColor}, {"CornerColor", c.CornerColor},
      {"TangentColor", c.TangentColor}, {"CurveColor", c.CurveColor}, {"OverlapColor", c.OverlapColor},
      {"PreviewCharBKColor", c.PreviewCharBKColor}, {"colPreviewCharTxt", c.colPreviewCharTxt},
      {"CharSize", p.CharSize}, {"SeveralCharSize", p.SeveralCharSize}, {"LineSpacing", p.LineSpacing},
      {"CharSpacing", p.CharSpacing}, {"UseVerticalSetting", p.UseVerticalSetting},
      {"PrintFillMode", p.PrintFillMode}, {"PrintMarks", p.PrintMarks}, {"PrintBoundingBox", p.PrintBoundingBox},
      {"PrintEMSquare", p.PrintEMSquare}, {"PrintLSBRSB", p.PrintLSBRSB}, {"SecondRectangle", p.SecondRectangle},
      {"SecondRectPercent", p.SecondRectPercent}, {"TextHeight", p.TextHeight}, {"PrintInHex", p.PrintInHex},
      {"PrintCharNumber", p.PrintCharNumber}, {"CurrentFormat", a.m_nCurrentFormat},
      {"QKBackgroundCharNum", a.m_QKBackground.CharNum}, {"BEBackgroundCharNum", a.m_BEBackground.CharNum},
      {"SCBackgroundCharNum", a.m_SCBackground.CharNum}, {"TotalHorzGuideLine", a.m_horzGuideLines.m_nCount},
      {"TotalVertGuideLine", a.m_vertGuideLines.m_nCount},
  };
  // at() throws for a key the map lacks, so a mistyped row in kExpected ends the test with an
  // error instead of being compared with a silent 0.
  return v.at(key);
}

// (key, missing-key default, factory value; -1 where Back to Default leaves the value)
struct Expected {
  // Must be one of the strings in Member's map.
  const char* key;
  // The two differ for many keys: LineSpacing is 3 when the profile has no such key, but 15 after
  // Back to Default. The marker -1 is free to use because no real factory value in the table is
  // negative.
  double missing, factory;
};
// A setting added to Member is not tested until it has a row here too. The background character
// numbers have none; BackgroundCharacters covers them.
constexpr Expected kExpected[] = {
    {"IsXMinMaxSet", 0, 0}, {"XMinMax", 0x000000, 0x000000}, {"IsYMinMaxSet", 0, 0},
    {"YMinMax", 0x000000, 0x000000}, {"IsBaseLineSet", 0, 1}, {"BaseLine", 0x000000, 0x000000},
    {"IsFrame15000Set", 1, 1}, {"Frame15000", 0xFF0000, 0x8C0500}, {"IsSideBearingSet", 1, 0},
    {"SideBearing", 0x0000FF, 0x1C58FF}, {"IsGridsSet", 0, 0}, {"Grids", 0xC0C0C0, 0xCCCCCC},
    {"IsFillDisplaySet", 0, 0}, {"FillDisplay", 0x000000, 0x000000}, {"IsCrossCursorSet", 0, 0},
    {"CrossCursor", 0x000000, 0x330080}, {"IsLSBRSBGuideLineSet", 0, 1}, {"LSBRSBGuideLine", 0xC0C0C0, 0x1C58FF},
    {"DisplayFrameSize", 15000, 15000}, {"IsMarksSet", 0, 0}, {"HideControlPoints", 0, 0}, {"GridSteps", 300, 300},
    {"IsShiftVGuideLineSet", 1, 1}, {"GuideLineAngle", 0, 0}, {"iSensitiveOfSelection", 10, 10},
    {"iDisconnectorOverlap", 10, 100}, {"MarkSize", 0, 0}, {"ShiftStep", 15, 15}, {"StarCorners", 5, 5},
    {"PolygonConer", 4, 4}, {"fZoomFactor", 2, 2}, {"MeasureCursor", 0, 1},
    {"MeasureCursorColor", 0x0000FF, 0x1C58FF}, {"PointSelCol", 0xC0C0C0, 0x7612BF},
    {"OutlineColor", 0x000000, 0x000000}, {"Fit To Guide Line", 0x0000FF, 0xC0C0C0},
    {"BackgroundSC", 0x0000FF, 0x806633}, {"BackgroundQK", 0x00FFFF, 0x806633}, {"StartColor", 0x0000FF, 0x1C58FF},
    {"CornerColor", 0x00FF00, 0x8C0500}, {"TangentColor", 0x0000FF, 0x1C58FF}, {"CurveColor", 0xFF0000, 0x8C0500},
    {"OverlapColor", 0xC0C0C0, 0xC0C0C0}, {"PreviewCharBKColor", 0xFFFFFF, 0xFFFFFF},
    {"colPreviewCharTxt", 0x000000, 0x000000}, {"CharSize", 150, 150}, {"SeveralCharSize", 30, 30},
    {"LineSpacing", 3, 15}, {"CharSpacing", 0, 0}, {"UseVerticalSetting", 0, 0}, {"PrintFillMode", 0, 0},
    {"PrintMarks", 0, 0}, {"PrintBoundingBox", 0, 0}, {"PrintEMSquare", 0, 0}, {"PrintLSBRSB", 1, 1},
    {"SecondRectangle", 0, 0}, {"SecondRectPercent", 90, 90}, {"TextHeight", 0, 0}, {"PrintInHex", 0, 0},
    {"PrintCharNumber", 0, -1}, {"CurrentFormat", 3, -1}, {"TotalHorzGuideLine", 0, -1},
    {"TotalVertGuideLine", 0, -1},
};

using QuintraSettings = SettingsTest;

TEST_F(QuintraSettings, AFirstStartGivesTheMissingKeyDefaults) {
  // A raster table has to be in place, because LoadSettings shows a message when it finds none,
  // and the check below expects that nothing was shown.
  WriteRasterTab(0);
  CQuintraApp app;
  app.LoadSettings();
  for (const Expected& e : kExpected) EXPECT_DOUBLE_EQ(Member(app, e.key), e.missing) << e.key;
  // The two Shown flags have no entry in Member, so they are checked directly.
  EXPECT_EQ(app.m_display.IsVertGuideLineShown, 0);
  EXPECT_EQ(app.m_display.IsHorzGuideLineShown, 0);
  EXPECT_STREQ(app.m_BEBackground.FileName, "");
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_FALSE(std::filesystem::exists(Ini()));  // reading writes nothing
}

// The path is load, change, restore, save, then load into a second object. The restore works in
// memory; the profile gets the factory values from SaveSettings.
TEST_F(QuintraSettings, BackToDefaultAndExitGiveTheFactoryValuesAtTheNextStart) {
  WriteRasterTab(0);
  {
    // The inner block ends this object before the next one starts, so the values checked in the
    // second can have come only through the profile.
    CQuintraApp app;
    app.LoadSettings();
    // The format and this print option are outside what Back to Default resets (their factory
    // column is -1), so the values set here must survive to the next start.
    app.m_print.PrintCharNumber = 1;
    app.m_nCurrentFormat = 1;
    app.m_display.fZoomFactor = 7.5f;
    // SheetValue1 has no row in kExpected; the comparison of the whole display structure with
    // m_factoryDisplay is what shows that it was reset.
    app.m_display.SheetValue1 = 4;
    app.RestoreDefaultSettings();
    EXPECT_EQ(app.m_display, app.m_factoryDisplay);
    EXPECT_EQ(app.m_colors, app.m_factoryColors);
    EXPECT_FALSE(std::filesystem::exists(Ini()));  // Back to Default writes nothing
    app.SaveSettings();
  }
  // For these five keys the factory value differs from the missing-key default (15 against 3, 100
  // against 10, and so on). A key left out by the save would therefore show up at the next start
  // as the wrong value.
  EXPECT_EQ(Value("PrintOptions", "LineSpacing"), "15.000000");
  EXPECT_EQ(Value("GuideLines", "iDisconnectorOverlap"), "100");
  EXPECT_EQ(Value("GuideLines", "IsBaseLineSet"), "1");
  EXPECT_EQ(Value("GuideLines", "IsSideBearingSet"), "0");
  EXPECT_EQ(Value("GuideLines", "MeasureCursor"), "1");
  CQuintraApp next;
  next.LoadSettings();
  for (const Expected& e : kExpected)
    if (e.factory >= 0) EXPECT_DOUBLE_EQ(Member(next, e.key), e.factory) << e.key;
  EXPECT_EQ(next.m_print.PrintCharNumber, 1);  // not changed by Back to Default
  EXPECT_EQ(next.m_nCurrentFormat, 1);
}

TEST_F(QuintraSettings, StoredFormsOfColoursRealsAndTheAngle) {
  WriteRasterTab(0);
  {
    CQuintraApp app;
    app.LoadSettings();
    app.m_display.Frame15000 = 0xFF0000;
    // The fraction tells cutting from rounding: 30.7 is stored as "30", where rounding would give
    // "31".
    app.m_display.GuideLineAngle = 30.7f;
    app.m_display.fZoomFactor = 2.0f;
    app.m_print.CharSize = 150.0f;
    app.SaveSettings();
  }
  // Colours are stored as plain decimal: 0xFF0000 is 255 * 65536 = 16711680. As this is also the
  // missing-key default, the stored text, not the value read back, proves that the key was
  // written.
  EXPECT_EQ(Value("COLOR", "Frame15000"), "16711680");
  EXPECT_EQ(Value("GuideLines", "GuideLineAngle"), "30");
  // Reals are stored with six decimals, unlike the angle above, which is stored as a whole number.
  EXPECT_EQ(Value("GuideLines", "fZoomFactor"), "2.000000");
  EXPECT_EQ(Value("PrintOptions", "CharSize"), "150.000000");
  CQuintraApp back;
  back.LoadSettings();
  // The fraction is lost for good in the round trip, so the angle returns as 30 and not 30.7.
  EXPECT_FLOAT_EQ(back.m_display.GuideLineAngle, 30.0f);
  EXPECT_EQ(back.m_display.Frame15000, 0xFF0000u);
}

TEST_F(QuintraSettings, TheProfileIsWrittenInItsOrder) {
  WriteRasterTab(0);
  CQuintraApp app;
  app.LoadSettings();
  app.SaveSettings();
  const std::string ini = ReadWholeFile(Ini());
  // Keys join their section where it first appeared.
  const char* order[] = {"[COLOR]", "XMinMax=", "YMinMax=", "PointSelCol=", "MeasureCursorColor=",
                         "LSBRSBGuideLine=", "[GuideLines]", "IsLSBRSBGuideLineSet=", "IsXMinMaxSet=", "MarkSize=",
                         "GuideLineAngle=", "MeasureCursor=", "TotalHorzGuideLine=", "TotalVertGuideLine=",
                         "iSensitiveOfSelection=", "fZoomFactor=", "[Settings]", "PolygonConer=", "StarCorners=",
                         "[PrintOptions]", "TextHeight=", "PrintCharNumber=", "SecondRectPercent=", "[Backgrounds]",
                         "CurrentFormat=3"};
  // Each search starts where the last piece was found, so a piece that stands earlier in the file
  // counts as missing. Other keys may lie between the pieces. The closing "=" keeps
  // "MeasureCursor=" from matching "MeasureCursorColor=" and "XMinMax=" from matching
  // "IsXMinMaxSet=".
  std::size_t at = 0;
  for (const char* piece : order) {
    const std::size_t found = ini.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece << "\n" << ini;
    at = found;
  }
  EXPECT_EQ(ini.find("BackgroundFileName"), std::string::npos);  // empty names are not written
}

TEST_F(QuintraSettings, ARunThatEndsBeforeReadingLeavesTheProfileAsItWas) {
  // GridSteps=450 and one guide line differ from the defaults (300 and none), so a save of an
  // object that was never loaded would be seen as a changed file.
  const std::string stored = "[GuideLines]\nGridSteps=450\nTotalHorzGuideLine=1\nHorzGuideLine0=77\n[Tip]\nStartUp=1\n";
  WriteIni(stored);
  {
    CQuintraApp app;  // a shell print: no settings read
    app.SaveSettings();
    app.FreeSettings();
  }
  EXPECT_EQ(ReadWholeFile(Ini()), stored);
  {
    CQuintraApp app;
    app.SaveSettings();
  }
  // With no profile on disk, a save without a load must not create one either.
  std::filesystem::remove(Ini());
  {
    CQuintraApp app;
    app.SaveSettings();
  }
  EXPECT_FALSE(std::filesystem::exists(Ini()));
}

// The stored count decides how many lines are read, and it is taken from the file as text, so it
// may be negative, huge or no number at all.
TEST_F(QuintraSettings, GuideLinesAndTheirHandles) {
  WriteRasterTab(0);
  struct Case {
    // The text of the two counts goes into the profile unchanged; h and v are the lines expected
    // from it.
    const char* horz;
    const char* vert;
    std::vector<std::int32_t> h, v;
  } cases[] = {
      {"3", "0", {10, -20, 30}, {}},
      {"-4", "2", {}, {1, 0}},
      {"2147483647", "-2147483648", {}, {}},
      {"junk", "1", {}, {1}},
  };
  // Four horizontal lines and one vertical line are stored in every case. A count of 3 leaves the
  // fourth unread; a vertical count of 2 yields {1, 0}, since the missing second key reads as 0.
  // Negative counts, the largest int and "junk" all give an empty list rather than a shortened
  // one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.horz);
    WriteIni(std::string("[GuideLines]\nTotalHorzGuideLine=") + c.horz + "\nHorzGuideLine0=10\nHorzGuideLine1=-20\n" +
             "HorzGuideLine2=30\nHorzGuideLine3=40\nTotalVertGuideLine=" + c.vert + "\nVertGuideLine0=1\n");
    CQuintraApp app;
    app.LoadSettings();
    EXPECT_EQ(Lines(app.m_horzGuideLines), c.h);
    EXPECT_EQ(Lines(app.m_vertGuideLines), c.v);
    // An empty list has no memory block at all, so code that uses the handle must expect null.
    EXPECT_EQ(app.m_horzGuideLines.m_hLines != nullptr, !c.h.empty());
    // The block holds exactly one 32-bit value for each line: three lines make 12 bytes.
    if (!c.h.empty()) EXPECT_EQ(GlobalSize(app.m_horzGuideLines.m_hLines), c.h.size() * 4);
    // Reading again releases the old lists through their slots (no stale slot).
    app.LoadSettings();
    // The second load replaces the list and does not append to it: three lines stay three.
    EXPECT_EQ(Lines(app.m_horzGuideLines), c.h);
    app.SaveSettings();
    app.FreeSettings();
    EXPECT_EQ(app.m_horzGuideLines.m_hLines, nullptr);
    EXPECT_EQ(app.m_vertGuideLines.m_hLines, nullptr);
    // The save writes the count that was really loaded, so a stored "-4" or "junk" turns into "0"
    // in the profile.
    EXPECT_EQ(Value("GuideLines", "TotalHorzGuideLine"), std::to_string(c.h.size()));
  }
  // Keys beyond the count that an earlier run wrote stay unread in the profile.
  EXPECT_EQ(Value("GuideLines", "HorzGuideLine3"), "40");
}

TEST_F(QuintraSettings, BackgroundCharacters) {
  WriteRasterTab(0);
  const std::string qk = data.Write("fonts/a.qk", "x");
  // The three names cover a file that exists, a file that is not there, and a path of 301
  // characters.
  WriteIni("[Backgrounds]\nQKBackgroundFileName=" + qk + "\nQKBackgroundCharNum=65\nBEBackgroundFileName=" +
           data.path() + "/gone.be\nBEBackgroundCharNum=66\nSCBackgroundFileName=/" + std::string(300, 'x') +
           "\nSCBackgroundCharNum=67\nCurrentFormat=2\n");
  CQuintraApp app;
  app.LoadSettings();
  EXPECT_STREQ(app.m_QKBackground.FileName, qk.c_str());
  EXPECT_STREQ(app.m_BEBackground.FileName, "");  // no longer there: dropped
  EXPECT_STREQ(app.m_SCBackground.FileName, "");  // too long for its buffer
  EXPECT_EQ(app.m_BEBackground.CharNum, 66);       // numbers as stored
  EXPECT_EQ(app.m_SCBackground.CharNum, 67);
  EXPECT_EQ(app.m_nCurrentFormat, 2);
  // The number is changed while its file name is empty. The save skips name and number together,
  // so the profile keeps 66 and not 5.
  app.m_BEBackground.CharNum = 5;
  app.SaveSettings();
  // An empty name is not written: the stored name and number stay.
  EXPECT_EQ(Value("Backgrounds", "BEBackgroundFileName"), data.path() + "/gone.be");
  EXPECT_EQ(Value("Backgrounds", "BEBackgroundCharNum"), "66");
  EXPECT_EQ(Value("Backgrounds", "QKBackgroundCharNum"), "65");
}

TEST_F(QuintraSettings, TablesOfTheProgramFolder) {
  // The length 12 is given because the text contains zero bytes, at which a plain C string would
  // end. It makes up a four-byte count and two four-byte colours.
  data.Write("RasterColor.Tab", std::string("\x02\x00\x00\x00\x00\x00\xFF\x00\xFF\x00\x00\x00", 12));
  WriteRasterTab(2);
  // 3102 bytes are a two-byte count, 3072 bytes of fixed records and two extra records of 14
  // bytes.
  ASSERT_EQ(std::filesystem::file_size(data / "Raster.Tab"), 3102u);
  CQuintraApp app;
  app.LoadSettings();
  // The globals point into the application object itself, so they are valid only while it lives;
  // FreeSettings must set them back to null, as checked at the end.
  EXPECT_EQ(pColTable, &app.m_colorTable);
  EXPECT_EQ(pRasterFile, &app.m_rasterTable);
  ASSERT_EQ(app.m_colorTable.count, 2);
  EXPECT_EQ(app.m_colorTable.colors[0], 0xFF0000u);
  EXPECT_EQ(app.m_colorTable.colors[1], 0x0000FFu);
  EXPECT_EQ(app.m_rasterTable.extraCount, 2);
  ASSERT_NE(app.m_rasterTable.fixedRecords, nullptr);
  ASSERT_NE(app.m_rasterTable.extraRecords, nullptr);
  // Index 27 is the last byte of the two 14-byte records, so this shows that the extra block was
  // read to its end.
  EXPECT_EQ(app.m_rasterTable.extraRecords[27], 2);
  EXPECT_TRUE(ui.shown.empty());
  app.FreeSettings();
  EXPECT_EQ(pColTable, nullptr);
  EXPECT_EQ(pRasterFile, nullptr);
}

TEST_F(QuintraSettings, MissingOrBadTables) {
  struct Case {
    const char* name;
    std::string colors;  // "-": no file
    std::string raster;  // "-": no file
    // A missing or empty colour file gives 256 entries of 0. A count of 4 with a single colour
    // stored keeps 4 entries and fills the rest with 0, while the huge count gives an empty table.
    int colorCount;
    // The truncated file lacks one byte (27 of the 28 for two extra records) and is treated like a
    // missing one. A count of -2 is accepted without a message and means no extra records.
    bool rasterMessage;
  } cases[] = {
      {"none", "-", "-", 256, true},
      {"empty", "", "", 256, true},
      {"short colours", std::string("\x04\x00\x00\x00\xFF\x00\x00\x00", 8), "-", 4, true},
      {"huge colours", std::string("\xFF\xFF\xFF\x7F\x01\x00\x00\x00", 8), "-", 0, true},
      {"truncated raster", "-", std::string("\x02\x00", 2) + std::string(3072 + 27, '\x01'), 256, true},
      {"negative m", "-", std::string("\xFE\xFF", 2) + std::string(3072, '\x01'), 256, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files go before each case, or a "-" case would read those the case before it wrote.
    std::filesystem::remove(data / "RasterColor.Tab");
    std::filesystem::remove(data / "Raster.Tab");
    if (c.colors != "-") data.Write("RasterColor.Tab", c.colors);
    if (c.raster != "-") data.Write("Raster.Tab", c.raster);
    ui.shown.clear();
    CQuintraApp app;
    app.LoadSettings();
    EXPECT_EQ(app.m_colorTable.count, c.colorCount);
    // Entry 0 of "short colours" is the one colour its file holds, so it is left out of the check
    // for 0.
    for (int i = 0; i < c.colorCount; ++i)
      if (i > 0 || std::string(c.name) != "short colours") EXPECT_EQ(app.m_colorTable.colors[i], 0u) << i;
    if (c.rasterMessage) {
      ASSERT_EQ(ui.shown.size(), 1u);
      // The operator / binds tighter than +, so the full path is built first and then appended to
      // the text.
      EXPECT_EQ(ui.shown[0].text, "File with raster-definitions not found:\r\n" + data / "Raster.Tab");
      // The low four bits of a message box type select its buttons; the mask leaves icon and other
      // flags out of the comparison.
      EXPECT_EQ(ui.shown[0].type & 0xF, static_cast<UINT>(MB_OK));
      // After a failed read neither block is kept, not even the fixed records that a truncated
      // file still held in full.
      EXPECT_EQ(app.m_rasterTable.fixedRecords, nullptr);
      EXPECT_EQ(app.m_rasterTable.extraRecords, nullptr);
    } else {
      EXPECT_TRUE(ui.shown.empty());
      EXPECT_EQ(app.m_rasterTable.extraCount, -2);
      EXPECT_EQ(app.m_rasterTable.extraRecords, nullptr);
    }
    // The global is set even when the table could not be read, so a non-null pRasterFile does not
    // mean that there are records; their own pointers tell.
    EXPECT_EQ(pRasterFile, &app.m_rasterTable);
  }
}

TEST_F(QuintraSettings, TheCharacterLayoutFileAndItsRegistryValue) {
  WriteRasterTab(0);
  {
    CQuintraApp app;
    app.LoadSettings();
    // Without a layout file in the program folder, asking for its path shows one message.
    EXPECT_EQ(app.GetChaFilePath(), "");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "can not find cha file");
    // No registry value: the member, or "TTBAS.CHA" with the member left empty.
    EXPECT_EQ(app.GetCharListPath(), "TTBAS.CHA");
    EXPECT_EQ(app.m_strChaPath, "");
    // The key is not made by writing.
    app.SetCharListPath("/fonts/set.cha");
    EXPECT_EQ(app.m_strChaPath, "/fonts/set.cha");
    EXPECT_FALSE(platform::Registry::KeyExists(kTarsel));
  }
  const std::string cha = data.Write("QuInTrA.ChA", "1 2 3\n");
  CQuintraApp app;
  app.LoadSettings();
  EXPECT_EQ(app.m_strChaPath, cha);  // found without regard to case
  ui.shown.clear();
  EXPECT_EQ(app.GetChaFilePath(), cha);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(app.GetCharListPath(), cha);
  // Once the key exists, the same setter also writes the value CharListPath.
  platform::Registry::CreateKey(kTarsel);
  app.SetCharListPath("/fonts/chosen.cha");
  EXPECT_EQ(platform::Registry::GetString(kTarsel, "CharListPath").value_or(""), "/fonts/chosen.cha");
  // The member is set to another path first, so that the next two checks show that the registry
  // value wins and is copied over the member.
  app.m_strChaPath = cha;
  EXPECT_EQ(app.GetCharListPath(), "/fonts/chosen.cha");
  EXPECT_EQ(app.m_strChaPath, "/fonts/chosen.cha");
  // An empty value is found too, and empties the member.
  platform::Registry::SetString(kTarsel, "CharListPath", "");
  EXPECT_EQ(app.GetCharListPath(), "");
  EXPECT_EQ(app.m_strChaPath, "");
}

TEST_F(QuintraSettings, EnumeratingValueNames) {
  // This access object works below HKEY_LOCAL_MACHINE: the values written under the machine path
  // are the ones it lists.
  const CRegistryAccess reg = AppSettings::Registry();
  const std::string key = "SOFTWARE\\(Korrin)++\\TARSEL\\ARCHIVES";
  std::vector<std::string> names;
  // A result of 0 means the listing did not run to its end, and 1 that it did, even with nothing
  // to list.
  EXPECT_EQ(reg.EnumValueNames(key, names), 0);  // missing key
  EXPECT_TRUE(names.empty());
  ASSERT_EQ(reg.CreateKey(key), 1);
  EXPECT_EQ(reg.EnumValueNames(key, names), 1);  // no values
  EXPECT_TRUE(names.empty());
  const std::string machine = "HKEY_LOCAL_MACHINE\\" + key;
  platform::Registry::SetString(machine, "AR0001", "/archives/one");
  platform::Registry::SetString(machine, "AR0002", std::string(600, 'p'));
  platform::Registry::SetString(machine, "AR0003", "/archives/three");
  // AR0002 is 600 characters long, so the listing stops there and AR0003 is never reached. The
  // names found before the stop stay in the list, so a result of 0 can come with a list that is
  // not empty.
  EXPECT_EQ(reg.EnumValueNames(key, names), 0);  // a value over 512 bytes ends the listing
  EXPECT_EQ(names, std::vector<std::string>{"AR0001"});
}

TEST_F(QuintraSettings, BadProfilesAndRegistriesGiveDefaults) {
  WriteRasterTab(0);
  std::string random(8192, '\0');
  unsigned seed = 99;
  // A fixed seed gives the same bytes on every run, so a failure can be repeated. Unsigned
  // overflow wraps by definition, and the shift takes the higher bits because the low bits of such
  // a generator repeat quickly.
  for (char& ch : random) ch = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
  const std::string good = "[GuideLines]\nGridSteps=450\nTotalHorzGuideLine=2\nHorzGuideLine0=5\nHorzGuideLine1=6\n";
  // The cuts at half length and three characters before the end stand for a file that was only
  // partly written; the second loses "=6" from its last line while the count still says 2. The
  // last two texts hold numbers too large for their types, a word in place of a number, and a
  // negative colour.
  const std::string cases[] = {"", random, good.substr(0, good.size() / 2), good.substr(0, good.size() - 3),
                               "[GuideLines]\nTotalHorzGuideLine=99999999999999999999\nGridSteps=abc\n",
                               "[COLOR]\nFrame15000=-1\n[PrintOptions]\nCharSize=1e999\n"};
  for (const std::string& text : cases) {
    WriteIni(text);
    std::filesystem::create_directories(home.korrin());
    // The registry file gets as many random bytes as the profile text has, so both stores are bad
    // in the same run.
    std::ofstream(home.korrin() + "registry.ini", std::ios::binary) << random.substr(0, text.size());
    CQuintraApp app;
    app.LoadSettings();
    EXPECT_GE(app.m_horzGuideLines.m_nCount, 0);
    // No case stores a usable count above 2, so a larger one would mean that the overflowing
    // number or the random bytes had been taken as a count.
    EXPECT_LE(app.m_horzGuideLines.m_nCount, 2);
    // The result is not compared; this call and the save after it have to get through a damaged
    // registry and profile without failing.
    app.GetCharListPath();
    app.SaveSettings();
  }
}

}  // namespace
