// The OS/2, head, hhea and name include texts of a default object compile with
// fontTools' feature compiler into a copy of a TeX Gyre font, and the tables then hold
// the values of the texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "conversion_test.h"
#include "kfm_info.h"

namespace {
const char kFont[] = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf";

TEST(FeatureIncludesOutside, CompileWithFeaLib) {
  if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "fonts-texgyre is not installed";
  UseDataFolder();
  ScopedTempDir tmp;
  KFMMFCInfo a;
  // The only value set by hand. The other values looked for at the end come from the object's
  // defaults.
  a.FontInfo.FontFamilyName = "Korrin Test";
  ASSERT_EQ(a.WriteOS2FeatFile((tmp / "os_2_table.txt").c_str()), 0);
  ASSERT_EQ(a.WriteHeadFeatFile((tmp / "head_table.txt").c_str()), 0);
  ASSERT_EQ(a.WriteHheaFeatFile((tmp / "hhea_table.txt").c_str()), 0);
  ASSERT_EQ(a.WriteNameFeatFile((tmp / "name_table.txt").c_str()), 0);
  // The include lines name the four files just written, so the names must agree with those above.
  tmp.Write("features.txt",
            "include(os_2_table.txt);\ninclude(head_table.txt);\ninclude(hhea_table.txt);\ninclude(name_table.txt);\n");
  // The build works on a copy in the temporary folder and saves to out.otf, so the installed font
  // is not touched.
  std::filesystem::copy_file(kFont, tmp / "font.otf");
  const std::string script = tmp.Write("build.py",
                                       "import sys\n"
                                       "from fontTools.ttLib import TTFont\n"
                                       "from fontTools.feaLib.builder import addOpenTypeFeatures\n"
                                       "font = TTFont(sys.argv[1])\n"
                                       "addOpenTypeFeatures(font, sys.argv[2])\n"
                                       "font.save(sys.argv[3])\n");
  // The commands use bare file names, hence the change of folder first; && keeps Python from
  // running if that fails.
  const std::string build = "cd '" + tmp.path() + "' && /usr/bin/python3 build.py font.otf features.txt out.otf";
  ASSERT_EQ(std::system(build.c_str()), 0);
  // Only the four tables under test are dumped, so a match cannot come from another table such as
  // the outlines.
  const std::string dump = "cd '" + tmp.path() + "' && /usr/bin/python3 -m fontTools.ttx -q -t OS/2 -t head -t hhea -t name -o out.ttx out.otf";
  ASSERT_EQ(std::system(dump.c_str()), 0);
  const std::string ttx = ReadAll(tmp / "out.ttx");
  // The values are searched as text, in the way ttx writes them. fsType appears as bits: 00000110
  // is 4 + 2 = 6. "Korrin Test" may stand in any name record.
  for (const char* want : {"<sTypoAscender value=\"750\"/>", "<sTypoDescender value=\"-250\"/>",
                           "<usWinDescent value=\"250\"/>", "<usWinAscent value=\"750\"/>",
                           "<usWeightClass value=\"400\"/>", "<fontRevision value=\"1.005\"/>",
                           "<sxHeight value=\"500\"/>", "<sCapHeight value=\"667\"/>", "<ascent value=\"750\"/>",
                           "<descent value=\"-250\"/>", "Korrin Test", "<fsType value=\"00000000 00000110\"/>"})
    EXPECT_NE(ttx.find(want), std::string::npos) << want;
}
}  // namespace
