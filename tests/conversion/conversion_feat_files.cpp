// The font-menu name database and the feature include texts, from the model and from a
// KFM file.
#include <gtest/gtest.h>

#include "conversion_test.h"
#include "kfm_info.h"

namespace {
// UseDataFolder runs before the object is built. The body size sets the scale of the written
// metrics: at 15000 a TypoAscender of 11250 is written as 750, while at 1000 values go out
// unchanged.
KFMMFCInfo Default(int body = 15000) {
  UseDataFolder();
  return KFMMFCInfo(body);
}

// The member pointer lets one helper run every feature writer that takes a path. Each call reuses
// out.txt, so the text is read back before the next writer replaces it. A non-zero result is
// recorded without stopping the test.
std::string Write(int (KFMMFCInfo::*writer)(CString), KFMMFCInfo& a, const ScopedTempDir& tmp) {
  const std::string path = tmp / "out.txt";
  EXPECT_EQ((a.*writer)(path.c_str()), 0);
  return ReadAll(path);
}

TEST(FeatureIncludes, DefaultObjectTexts) {
  ScopedTempDir tmp;
  KFMMFCInfo a = Default();
  // Metrics are converted to 1000 units per body and rounded: CapHeight is 10000 of 15000, which
  // gives 666.67 and is written as 667.
  EXPECT_EQ(Write(&KFMMFCInfo::WriteOS2FeatFile, a, tmp),
            "table OS/2 {\n  FSType 6;\n  Panose 0 0 0 0 0 0 0 0 0 0;\n  TypoAscender 750;\n  TypoDescender -250;\n"
            "  TypoLineGap 0;\n  winAscent 750;\n  winDescent 250;\n  XHeight 500;\n  CapHeight 667;\n"
            "  WeightClass 400;\n  WidthClass 5;\n  Vendor \"ZV\";\n} OS/2;\n");
  EXPECT_EQ(Write(&KFMMFCInfo::WriteHheaFeatFile, a, tmp),
            "table hhea {\n  Ascender 750;\n  Descender -250;\n  LineGap 0;\n} hhea;\n");
  // 001.005 would be read as an octal number followed by garbage
  EXPECT_EQ(Write(&KFMMFCInfo::WriteHeadFeatFile, a, tmp), "table head {\n  FontRevision 1.005;\n} head;\n");
  // Text before and after the number is skipped, and leading zeros go, but one digit always stays
  // before the point: "010" gives 10, "000" gives 0 and "0.5" is unchanged.
  struct Revision {
    const char* version;
    const char* text;
  } revisions[] = {{"2.000", "2.000"}, {"0.5", "0.5"}, {"000", "0"}, {"1.0 beta", "1.0"}, {"010", "10"},
                   {"Version 1.959", "1.959"}};
  // The same object serves all rows, since only Version feeds the head table here.
  for (const Revision& r : revisions) {
    a.FontInfo.Version = r.version;
    EXPECT_EQ(Write(&KFMMFCInfo::WriteHeadFeatFile, a, tmp),
              std::string("table head {\n  FontRevision ") + r.text + ";\n} head;\n")
        << r.version;
  }
  // a text without a number gives no revision (the kit refuses the whole font over it)
  a.FontInfo.Version = "beta";
  EXPECT_EQ(Write(&KFMMFCInfo::WriteHeadFeatFile, a, tmp), "table head {\n} head;\n");
  a.FontInfo.Version = "001.005";
  // the version is a name text of its own (name 5)
  EXPECT_EQ(Write(&KFMMFCInfo::WriteNameFeatFile, a, tmp),
            "table name {\n  nameid 5 3 1 0x409 \"Version 001.005\"; #Windows\n"
            "  nameid 5 1 0 0 \"Version 001.005\"; #Macintosh\n} name;\n");
  // The version was the only name the default object had, so emptying it leaves no names at all.
  // The name writer then puts out a comment line instead of an empty table block, while the head
  // writer keeps its empty block.
  a.FontInfo.Version.Empty();
  EXPECT_EQ(Write(&KFMMFCInfo::WriteHeadFeatFile, a, tmp), "table head {\n} head;\n");
  EXPECT_EQ(Write(&KFMMFCInfo::WriteNameFeatFile, a, tmp), "# no additional name strings available\n");

  KFMMFCInfo b = Default(1000);
  // 801 shows the scale at work: at body size 1000 it is written as is, while at 15000 it would
  // come out as 53.
  b.FontInfo.TypoAscender = 801;
  const std::string os2 = Write(&KFMMFCInfo::WriteOS2FeatFile, b, tmp);
  EXPECT_NE(os2.find("  TypoAscender 801;\n"), std::string::npos);  // unscaled at 1000
}

// Names come from two sources, the FontInfo fields and the TTName lines of KFMFile, and are merged
// in order of name number.
TEST(FeatureIncludes, NameTable) {
  ScopedTempDir tmp;
  KFMMFCInfo a = Default();
  // One byte tests both encodings: the Windows line needs the four-digit Unicode value 00e9, the
  // Macintosh line the Mac Roman code 8e for the same letter.
  a.FontInfo.FontFamilyName = "Caf\xe9";
  a.FontInfo.TrueTypeID = "Id";
  a.FontInfo.LicenseURL = "http://l";
  // Name 16 stands before name 3 to show that file order does not decide the output order. Names 9
  // and 1000 and the line without numbers must not reach the table.
  a.KFMFile = tmp.Write("font.kfm",
                        "StartFontMetrics\n"
                        "TTName 16 3 1 0x409 \"Typographic\"\n"
                        "TTName 3 3 1 0x409 \"From file\"\n"
                        "TTName 9 3 1 0x409 \"Managed\"\n"
                        "TTName 1000 3 1 0x409 \"Too high\"\n"
                        "TTName x \"Broken\"\n"
                        "EndFontMetrics\n")
                  .c_str();
  // Name 3 exists in both sources and neither replaces the other: the line from the file comes
  // first, then the Windows and Macintosh pair made from TrueTypeID.
  EXPECT_EQ(Write(&KFMMFCInfo::WriteNameFeatFile, a, tmp),
            "table name {\n"
            "  nameid 1 3 1 0x409 \"Caf\\00e9\"; #Windows\n"
            "  nameid 1 1 0 0 \"Caf\\8e\"; #Macintosh\n"
            "  nameid 3 3 1 0x409 \"From file\"\n"
            "  nameid 3 3 1 0x409 \"Id\"; #Windows\n"
            "  nameid 3 1 0 0 \"Id\"; #Macintosh\n"
            "  nameid 5 3 1 0x409 \"Version 001.005\"; #Windows\n"
            "  nameid 5 1 0 0 \"Version 001.005\"; #Macintosh\n"
            "  nameid 14 3 1 0x409 \"http://l\"; #Windows\n"
            "  nameid 14 1 0 0 \"http://l\"; #Macintosh\n"
            "  nameid 16 3 1 0x409 \"Typographic\"\n"
            "} name;\n");
}

TEST(FeatureIncludes, FontMenuDatabase) {
  ScopedTempDir tmp;
  KFMMFCInfo a = Default();
  const std::string path = tmp / "fdb.txt";
  // Without a FontName there is no section heading to write, so the call returns 1 and no text is
  // found at the path.
  EXPECT_EQ(a.WriteFDBFile(path.c_str()), 1);
  EXPECT_EQ(ReadAll(path), "");
  a.FontInfo.FontName = "Sans-Bold";
  EXPECT_EQ(a.WriteFDBFile(path.c_str()), 0);
  EXPECT_EQ(ReadAll(path), "[Sans-Bold]\n");
  // The f= and s= lines appear only once the family and subfamily are set; the earlier result had
  // the heading alone.
  a.FontInfo.FontFamilyName = "Sans";
  a.FontInfo.SubfamilyName = "Bold";
  EXPECT_EQ(a.WriteFDBFile(path.c_str()), 0);
  EXPECT_EQ(ReadAll(path), "[Sans-Bold]\n\tf=Sans\n\ts=Bold\n");
  // The folder does not exist, so the file cannot be opened and the writer has to report that.
  EXPECT_NE(a.WriteOS2FeatFile((tmp / "no/folder/os2.txt").c_str()), 0);
}

// kfm2feat reads a KFM file and writes four table texts under fixed names into the target folder,
// so each run here replaces the previous ones. It returns 0 even with a missing-keyword warning, 1
// for a bad TTBase or an unusable target folder, and 2 when the KFM file is missing.
TEST(FeatureIncludes, FromAKfmFile) {
  ScopedTempDir tmp;
  const std::string out = tmp.path() + "/";
  const std::string noBase = tmp.Write("a.kfm",
                                       "StartFontMetrics\nBodysize 15000\nVersion 2.0\nTypoAscender 11250\n"
                                       "TypoDescender -3750\nXHeight 7500\nCapHeight 10000\nPCWeight 7\n"
                                       "WidthClass 5\nPanose 2 0 0 0 0 0 0 0 0 0\nFsType 8\n"
                                       "TTName 1 3 1 0x409 \"Fam\"; #Windows\nTTName 2 1 0 0 \"Sub\"\n"
                                       "EndFontMetrics\n");
  EXPECT_EQ(kfm2feat(noBase.c_str(), tmp.path().c_str()), 0);
  EXPECT_STREQ(kfm2feat_message(), "kfm2feat warning: missing KFM keyword 'TTBase'\n");
  EXPECT_EQ(ReadAll(out + "base_table.txt"), "");
  // The comment after the semicolon is dropped, but the semicolon and the space behind it stay. A
  // line without a semicolon does not get one.
  EXPECT_EQ(ReadAll(out + "name_table.txt"),
            "table name {\n  nameid 1 3 1 0x409 \"Fam\"; \n  nameid 2 1 0 0 \"Sub\"\n} name;\n");
  EXPECT_EQ(ReadAll(out + "head_table.txt"), "table head {\n  FontRevision 2.0;\n} head;\n");
  // Only keywords present in the file produce lines, in another order than WriteOS2FeatFile uses.
  // PCWeight 7 becomes WeightClass 700.
  EXPECT_EQ(ReadAll(out + "os_2_table.txt"),
            "table OS/2 {\n  TypoAscender 750;\n  TypoDescender -250;\n  XHeight 500;\n  CapHeight 667;\n"
            "  WeightClass 700;\n  WidthClass 5;\n  Panose 2 0 0 0 0 0 0 0 0 0;\n  FSType 8;\n} OS/2;\n");

  const std::string base = tmp.Write("b.kfm", "StartFontMetrics\nBodysize 1000\nTTBase 120 -20\nEndFontMetrics\n");
  EXPECT_EQ(kfm2feat(base.c_str(), tmp.path().c_str()), 0);
  // Version and the metrics are missing as well, but the message names Panose alone. Nothing of
  // the first run's message remains.
  EXPECT_STREQ(kfm2feat_message(), "kfm2feat warning: missing KFM keyword 'Panose'\n");
  const std::string b = ReadAll(out + "base_table.txt");
  EXPECT_NE(b.find("  HorizAxis.BaseScriptList hani ideo 120 -20,\n"), std::string::npos);
  // The last line holds the pair swapped and with opposite signs: 120 -20 becomes 20 -120.
  EXPECT_NE(b.find("                           grek romn 20 -120;\n} BASE;\n"), std::string::npos);
  EXPECT_EQ(ReadAll(out + "os_2_table.txt"), "table OS/2 {\n} OS/2;\n");

  const std::string small = tmp.Write("c.kfm", "StartFontMetrics\nTTBase 0.12 -0.02\nEndFontMetrics\n");
  EXPECT_EQ(kfm2feat(small.c_str(), tmp.path().c_str()), 0);
  // Fractions round to whole units, and the small negative one must come out as 0, not -0.
  EXPECT_NE(ReadAll(out + "base_table.txt").find("hani ideo 0 0,"), std::string::npos);

  const std::string bad = tmp.Write("d.kfm", "StartFontMetrics\nTTBase high\nEndFontMetrics\n");
  EXPECT_EQ(kfm2feat(bad.c_str(), tmp.path().c_str()), 1);
  EXPECT_STREQ(kfm2feat_message(), "kfm2feat warning: invalid 'TTBase' entry\n");
  // Coordinates beyond the table's 16 bits (and beyond an int once scaled) are refused too.
  for (const char* value : {"TTBase 40000 0", "TTBase 0 -1e30", "TTBase 1e38 1e38", "TTBase nan 0"}) {
    // Body size 1000 leaves the values unscaled, so 40000 itself exceeds the 16-bit limit of
    // 32767. The nan row matters because every ordering comparison with nan is false, so a plain
    // "greater than the limit" test would let it through.
    const std::string huge = tmp.Write("e.kfm", std::string("StartFontMetrics\nBodysize 1000\n") + value +
                                                    "\nEndFontMetrics\n");
    EXPECT_EQ(kfm2feat(huge.c_str(), tmp.path().c_str()), 1) << value;
    EXPECT_STREQ(kfm2feat_message(), "kfm2feat warning: invalid 'TTBase' entry\n") << value;
  }
  EXPECT_EQ(kfm2feat((tmp / "missing.kfm").c_str(), tmp.path().c_str()), 2);
  // noBase converted with 0 above, so the 1 here can only come from the target folder.
  EXPECT_EQ(kfm2feat(noBase.c_str(), (tmp / "no/folder").c_str()), 1);
}
}  // namespace
