/*
 * Checks CZVXArchive against its two stores: the application profile, where a value goes under a
 * section and a key, and a CFile, where values follow each other as bare bytes. Mode 0 stores and
 * a non-zero mode loads, so the tests write first and then read back through a second archive or
 * straight from the profile or file. A load leaves a variable alone when its profile entry is
 * missing or not a number, while a file that is too short throws. The last test leaves a profile
 * on disk for an outside check.
 */
#include <cstdlib>
#include <cstring>

#include "file_filter.h"
#include "panelry_host.h"
#include "zvx_archive.h"

// Fontconfig keeps caches that the leak checker cannot see through.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using ArchiveProfile = PanelryFixture;

TEST_F(ArchiveProfile, KeysValuesAndDefaults) {
  {
    CZVXArchive ar(0u);
    EXPECT_TRUE(ar.IsStoring());
    ar << 7;  // no section, no key named: the defaults
    EXPECT_EQ(app.GetProfileInt("ZVXArchiveDefaultSection", "ZVXArchiveDefaultEntry", 0), 7u);
    ar.ChangeSection("LogList");
    // A literal names the key and the item after it is the value, which is why text to be stored
    // is wrapped in CString.
    ar << "Count" << 5 << "Name" << CString("Arial") << "Half" << 0.5f << "Third" << (1.0 / 3.0)
       << "Big" << 0xFFFFFFFFu;
  }
  EXPECT_EQ(app.GetProfileString("LogList", "Count", ""), "5");
  EXPECT_EQ(app.GetProfileString("LogList", "Half", ""), "5.000000e-01");
  EXPECT_EQ(app.GetProfileString("LogList", "Big", ""), "-1");  // passed on as a signed number
  // Written past the archive, to put text under a key that is loaded as a float below.
  app.WriteProfileString("LogList", "Bad", "no number");

  CZVXArchive ar(2u);  // every non-zero mode loads
  EXPECT_FALSE(ar.IsStoring());
  ar.ChangeSection("LogList");
  int count = 0;
  CString name = "x";
  float half = 0, bad = 9.5f, missing = 1.25f;
  double third = 0;
  unsigned big = 0;
  ar >> "Count" >> count >> "Name" >> name >> "Half" >> half >> "Third" >> third >> "Bad" >> bad >> "Big" >> big
     >> "Missing" >> missing;
  EXPECT_EQ(count, 5);
  EXPECT_EQ(name, "Arial");
  EXPECT_EQ(half, 0.5f);
  EXPECT_EQ(app.GetProfileString("LogList", "Third", ""), "3.333333e-01");
  // 1.0 / 3.0 was cut to seven digits on storing and is parsed as a float, so the double read back
  // equals the widened strtof result, not the original.
  EXPECT_EQ(third, static_cast<double>(std::strtof("3.333333e-01", nullptr)));  // single precision
  EXPECT_NE(third, 1.0 / 3.0);
  EXPECT_EQ(bad, 9.5f);       // not a number: unchanged
  EXPECT_EQ(missing, 1.25f);  // missing: unchanged
  EXPECT_EQ(big, 0xFFFFFFFFu);

  ar.ChangeSection("Empty");
  int v = 42;
  CString s = "keep";
  ar >> "A" >> v >> "B" >> s;
  EXPECT_EQ(v, 42);
  EXPECT_EQ(s, "keep");
}

TEST_F(ArchiveProfile, FileModeWritesBareValues) {
  const std::string path = tmp / "values.bin";
  {
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CZVXArchive ar(&f, 0);
    EXPECT_TRUE(ar.IsStoring());
    EXPECT_EQ(ar.Section(), "");
    ar << "Count" << 5;
    ar.Close();
  }
  EXPECT_EQ(ReadWholeFile(path), std::string("\x05\x00\x00\x00", 4));
  EXPECT_TRUE(app.GetProfileString("ZVXArchiveDefaultSection", "Count", "none") == "none");

  // the same sequence as the platform's archive fixture, through the dialog archive
  const std::string fixture = std::string(KORRIN_TEST_DATA) + "/platform/archive_values.bin";
  const std::string out = tmp / "fixture.bin";
  {
    CFile f(out.c_str(), CFile::modeCreate | CFile::modeWrite);
    CZVXArchive ar(&f, 0);
    ar << "a" << 5 << "b" << -7 << "c" << 0xDEADBEEFu << "d" << 0.5f << "e" << -1.25e-3f << "f"
       << 3.141592653589793 << "g" << -2.5e300;
    ar.Close();
  }
  const std::string want = ReadWholeFile(fixture);
  // Five 4-byte values and two doubles make 5 * 4 + 2 * 8 = 36 bytes; the keys "a" to "g" add
  // none.
  EXPECT_EQ(ReadWholeFile(out), want.substr(0, 36));
  {
    CFile f(fixture.c_str(), CFile::modeRead);
    CZVXArchive ar(&f, 1);
    int a, b;
    unsigned c;
    float d, e;
    double g, h;
    // Without keys the order alone assigns the bytes: b, d and e must be read too, or g and h
    // would start at the wrong offset.
    ar >> a >> b >> c >> d >> e >> g >> h;
    EXPECT_EQ(a, 5);
    EXPECT_EQ(c, 0xDEADBEEFu);
    EXPECT_EQ(g, 3.141592653589793);
    EXPECT_EQ(h, -2.5e300);
    ar.Close();
  }
}

TEST_F(ArchiveProfile, FileModeErrorsReachTheCaller) {
  const std::string path = tmp.Write("short.bin", "ab");
  CFile f(path.c_str(), CFile::modeRead);
  CZVXArchive ar(&f, 1);
  int v = 0;
  // The file holds two bytes and an int needs four.
  EXPECT_THROW(ar >> v, CArchiveException);
}

TEST_F(ArchiveProfile, DialogItemClassEndsEachLevel) {
  CString strings[2] = {"*.ttf;FFIL", "*.pfa;*.pfb"};
  CString names[2] = {"TrueType Format", "PostScript Type 1 Format"};
  CFileFltCombo flt(&host, IDC_FLT, 1, 2, strings, names);
  flt.SetFltPath("/fonts/tt", 0);
  const std::string path = tmp / "flt.bin";
  {
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CZVXArchive ar(&f, 0);
    flt.Serialize(ar);
    ar.Close();
  }
  // CDialogItem, index, two paths, CFileFilter, CFileFltCombo
  const std::string bytes = ReadWholeFile(path);
  std::string want;
  // One length byte, then the characters: "/fonts/tt" becomes 0x09 and nine characters, the unset
  // second path a single zero byte.
  auto str = [&](const std::string& s) { want += static_cast<char>(s.size()); want += s; };
  str("CDialogItem");
  want += std::string("\x01\x00\x00\x00", 4);
  str("/fonts/tt");
  str("");
  str("CFileFilter");
  str("CFileFltCombo");
  EXPECT_EQ(bytes, want);
  {
    CZVXArchive ar(0u);
    ar.ChangeSection("Filter");
    flt.Serialize(ar);
  }
  // In the profile the class names of all levels share one key, so the outermost class, written
  // last, is the one that stays.
  EXPECT_EQ(app.GetProfileString("Filter", "DialogItemClass", ""), "CFileFltCombo");
  EXPECT_EQ(app.GetProfileString("Filter", "FilterPath_1", ""), "/fonts/tt");
}

// Writes a profile through the archive for the configparser check (outside test).
TEST(OutsideArtifacts, ProfileForConfigParser) {
  const char* dir = std::getenv("KORRIN_ARTIFACTS");
  if (!dir) GTEST_SKIP() << "run by the outside check";
  ::setenv("XDG_CONFIG_HOME", dir, 1);
  CWinApp app("PanelryProfile");
  CZVXArchive ar(0u);
  ar.ChangeSection("FontExpImpConfig");
  ar << "StandardLayout" << 1 << "BodySize" << 15000u << "Scale" << 0.5f << "Ratio" << 2.25
     << "ChaFile" << CString("/usr/share/tarsel/standard.cha") << "Negative" << -3;
  ar.ChangeSection("LogList");
  ar << "DialogItemClass" << CString("CLogList");
}
