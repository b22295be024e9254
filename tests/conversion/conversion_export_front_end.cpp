// The profile settings of exports and imports: what a read leaves when keys are missing,
// the remembered directory list, a damaged count, and the import defaults.
#include <gtest/gtest.h>

#include <string>

#include "afx_win.h"
#include "conversion_test.h"
#include "dialog_item.h"
#include "export_dialogs.h"
#include "format_converter.h"
#include "panelry_resources.h"

namespace {

struct Profile : ::testing::Test {
  void SetUp() override {
    UseDataFolder();
    PanelryRegisterResources();
  }
  ScopedConfigHome home;
  CWinApp app{"ExportProfile"};
};

TEST_F(Profile, ExportParametersRoundTripAndMissingKeysKeepValues) {
  CZVXFormatConverter c;
  // Nothing stored: every variable keeps its value, the list is replaced by none.
  CString dir = "/start", *paths = new CString[3];
  int kind = 2, count = 0;
  c.ReadFontExportParameters(dir, kind, paths, count);
  EXPECT_EQ(dir, "/start");
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(paths, nullptr);

  CString given[4] = {"/fonts/tt", "/fonts/t1", "/fonts/otf", "/fonts/ttotf"};
  c.WriteFontExportParameters("/out dir", 3, given, 4);
  EXPECT_EQ(app.GetProfileString("FontExportParameters", "ExportDirectory", ""), "/out dir");
  EXPECT_EQ(app.GetProfileInt("FontExportParameters", "ExportFormat", -1), 3u);
  EXPECT_EQ(app.GetProfileInt("FontExportParameters", "FltPathsCount", -1), 4u);
  EXPECT_EQ(app.GetProfileString("FontExportParameters", "ExportPath_4", ""), "/fonts/ttotf");

  dir = "", kind = 0;
  c.ReadFontExportParameters(dir, kind, paths, count);
  EXPECT_EQ(dir, "/out dir");
  EXPECT_EQ(kind, 3);
  ASSERT_EQ(count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(paths[i], given[i]) << i;

  // A shorter list later: the entries above the count stay in the profile, unread.
  c.WriteFontExportParameters("/out dir", 0, given, 1);
  c.ReadFontExportParameters(dir, kind, paths, count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(paths[0], "/fonts/tt");
  EXPECT_EQ(app.GetProfileString("FontExportParameters", "ExportPath_2", ""), "/fonts/t1");
  delete[] paths;
}

TEST_F(Profile, ACountWithoutItsEntriesGivesEmptyOnesAndADamagedCountIsBounded) {
  CZVXFormatConverter c;
  app.WriteProfileString("FontExportParameters", "FltPathsCount", "2");
  app.WriteProfileString("FontExportParameters", "ExportPath_1", "/only/one");
  CString dir, *paths = nullptr;
  int kind = 0, count = 0;
  c.ReadFontExportParameters(dir, kind, paths, count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(paths[0], "/only/one");
  EXPECT_TRUE(paths[1].IsEmpty());

  // A negative or absurd count is no list to allocate.
  for (const char* bad : {"-7", "2000000000"}) {
    app.WriteProfileString("FontExportParameters", "FltPathsCount", bad);
    c.ReadFontExportParameters(dir, kind, paths, count);
    EXPECT_GE(count, 0) << bad;
    EXPECT_LE(count, 256) << bad;
    EXPECT_EQ(paths == nullptr, count == 0) << bad;
  }
  delete[] paths;
}

TEST_F(Profile, ImportParametersStartFromTheSettingsDefaults) {
  CZVXFormatConverter c;
  CString cha = "x", key = "y";
  int standard = 7;
  unsigned body = 1;
  c.ReadFontImportParameters(cha, key, standard, body);
  CString dcha, dkey;
  int dstd = 0;
  unsigned dbody = 0;
  CExpImpConfigPage::GetDefaults(dcha, dkey, dstd, dbody);
  EXPECT_EQ(cha, dcha);
  EXPECT_EQ(cha, DlgUtil::GetExePath("quintra.cha"));
  EXPECT_EQ(key, "ANNumLat1");
  EXPECT_EQ(standard, 1);
  EXPECT_EQ(body, 15000u);

  // What the settings page stored.
  const std::string other = DataFolder() + "korrinotf.cha";
  app.WriteProfileString("FontExpImpConfig", "ComboText", other.c_str());
  app.WriteProfileString("FontExpImpConfig", "EncodingKey", "UNINum");
  app.WriteProfileString("FontExpImpConfig", "StandardLayout", "0");
  app.WriteProfileString("FontExpImpConfig", "BodySize", "2048");
  c.ReadFontImportParameters(cha, key, standard, body);
  EXPECT_EQ(cha, other);
  EXPECT_EQ(key, "UNINum");
  EXPECT_EQ(standard, 0);
  EXPECT_EQ(body, 2048u);
}

}  // namespace
