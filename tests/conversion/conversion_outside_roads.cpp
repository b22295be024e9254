// The OpenType kit runs and the OpenType export roads on real fonts: makeotfexe on
// Latin Modern's lmr10.pfb with the standard feature file, the features-only compiler
// against DejaVu Sans' glyph order, and the roads with stub engines that put a DejaVu
// Sans subset or lmr10 in place. The fonts are checked with ots-sanitize, fontTools
// (check_roads.py) and FreeType.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "conversion_test.h"
#include "font_file_services.h"
#include "format_converter.h"
#include "hot_driver.h"
#include "kfm_info.h"
#include "roads_test.h"
#include "sfnt_font.h"
#include "truetype_reader.h"

namespace {
// The tests depend on these installed files and skip themselves when one they need is absent, so a
// machine without the packages reports a skip and not a failure.
const char kPfb[] = "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb";
const char kAfm[] = "/usr/share/texmf/fonts/afm/public/lm/lmr10.afm";
const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kKit[] = "/usr/libexec/afdko/makeotfexe";

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs check_roads.py; its standard output, or "FAILED" and the errors.
std::string Check(const ScopedTempDir& tmp, const std::string& args) {
  // Both output files have fixed names in the temporary folder, so each call overwrites the last
  // one's. The text is therefore read into a string before returning, and two results can be held
  // and compared.
  const std::string out = tmp / "check.out";
  const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR + "/tests/conversion/check_roads.py " +
                          args + " > '" + out + "' 2> '" + tmp / "check.err" + "'";
  // The prefix keeps a failed run from equalling an expected text such as "" or "0\n", and the
  // comparison that fails then prints the script's errors.
  if (std::system(cmd.c_str()) != 0) return "FAILED " + ReadAll(tmp / "check.err");
  return ReadAll(out);
}

// Only the exit status counts, since both output streams are discarded. The path stands in single
// quotes, so it must not contain one itself.
bool Sanitized(const std::string& font) {
  const std::string cmd = "ots-sanitize '" + font + "' > /dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// The tables argument goes to the shell unquoted, so that one string such as "-t OS/2 -t head"
// splits into several options.
std::string Ttx(const ScopedTempDir& tmp, const std::string& font, const std::string& tables) {
  const std::string out = tmp / "dump.ttx";
  const std::string cmd = "/usr/bin/python3 -m fontTools.ttx -q " + tables + " -o '" + out + "' '" + font + "'";
  if (std::system(cmd.c_str()) != 0) return "FAILED";
  return ReadAll(out);
}

// The callback's lines of a kit run.
struct Lines {
  // The kit's callback is a plain function pointer without a context argument, so the lines have
  // to live in static storage. They outlast a test, and each run that looks at them must clear
  // them first.
  static std::vector<std::string>& get() {
    static std::vector<std::string> l;
    return l;
  }
  static int proc(int, const char* text) {
    get().push_back(text);
    return 0;
  }
  static std::string all() {
    std::string s;
    // A line gets a newline only where it lacks one: "a\n" stays as it is and "b" becomes "b\n".
    // The empty test comes first because back() on an empty string is undefined.
    for (const std::string& l : get()) s += l + (l.empty() || l.back() != '\n' ? "\n" : "");
    return s;
  }
};

bool HaveKit() { return std::filesystem::exists(kKit) && std::filesystem::exists(kPfb) && std::filesystem::exists(kAfm); }

// The working directory of a CFF run: lmr10.pfb, the standard features with their
// includes from a font information and the kerning of lmr10.afm.
void PrepareCff(const ScopedTempDir& tmp, KFMMFCInfo& info, CZVXFormatConverter& c) {
  // The copy takes the name that the runs pass as their Type 1 input, which is given relative to
  // the working directory.
  std::filesystem::copy_file(kPfb, tmp / "zvxfont.pfb");
  info.FontInfo.FontFamilyName = "Korrin Roads";
  info.ConvParams.SpacingFile = kAfm;
  // The folder is passed with a trailing slash, which tmp.path() does not supply. A failed ASSERT
  // here leaves only this helper, so the calling test carries on after it.
  ASSERT_EQ(c.CopySpacingFile(&info, (tmp.path() + "/").c_str()), 0);
  ASSERT_EQ(c.CreateHOTfiles((tmp.path() + "/").c_str(), &info), 0);
}

TEST(HotConvertOutside, LatinModernWithTheStandardFeatures) {
  if (!HaveKit()) GTEST_SKIP() << "afdko-bin or lmodern is not installed";
  UseDataFolder();
  ScopedTempDir tmp;
  CZVXFormatConverter c;
  KFMMFCInfo info;
  PrepareCff(tmp, info, c);
  Lines::get().clear();
  ASSERT_EQ(run_hot_convert(nullptr, tmp.path().c_str(), "features.txt", nullptr, nullptr, nullptr, nullptr, nullptr,
                            "zvxfont.pfb", "zvxfont.otf", (tmp / "hotlog.txt").c_str(), 0, 0, &Lines::proc),
            0)
      << Lines::all();
  const std::string otf = tmp / "zvxfont.otf";
  EXPECT_TRUE(Sanitized(otf));
  // The whole first line is compared, newline included, so nothing may reach the callback before
  // the start message.
  EXPECT_EQ(Lines::get().front(), "+ Hatch OpenType (HOT) is being started\n");
  EXPECT_TRUE(Has(Lines::all(), "+ begin of HOT messages\n"));
  // Warnings from the kit are passed on to the callback while the run still returns 0.
  EXPECT_TRUE(Has(Lines::all(), "makeotfexe [WARNING]"));
  // the GPOS pairs are the AFM's
  const std::string afm = Check(tmp, std::string("afm ") + kAfm);
  const std::string gpos = Check(tmp, "pairs '" + otf + "'");
  // Two empty or two failed results would also be equal, so the size shows first that the AFM
  // really gave a long list of pairs.
  EXPECT_GT(afm.size(), 1000u);
  EXPECT_EQ(gpos, afm);
  // the tables carry the include files' values
  const std::string ttx = Ttx(tmp, otf, "-t OS/2 -t head -t hhea -t name");
  // These values are searched as the XML text that ttx prints. The font revision is a 16.16 fixed
  // number: 65863 / 65536 gives 1.00499, the last step below 1.005.
  for (const char* want : {"<sTypoAscender value=\"750\"/>", "<usWinAscent value=\"750\"/>",
                           "<sCapHeight value=\"667\"/>", "<ascent value=\"750\"/>", "<descent value=\"-250\"/>",
                           "<fontRevision value=\"1.00499\"/>", "Korrin Roads"})
    EXPECT_TRUE(Has(ttx, want)) << want;
  // With both option numbers 0 the CFF font has no subroutines. This has to be read now, because
  // the next run writes to the same output name.
  EXPECT_EQ(Check(tmp, "subrs '" + otf + "'"), "0\n");
  // subroutinized, bold and italic
  ASSERT_EQ(run_hot_convert(nullptr, tmp.path().c_str(), "features.txt", nullptr, nullptr, nullptr, nullptr, nullptr,
                            "zvxfont.pfb", "zvxfont.otf", (tmp / "hotlog.txt").c_str(), 0x20, 3, nullptr),
            0);
  // The option 0x20 asks for subroutines, so the count must now differ from the 0 of the first
  // run.
  EXPECT_NE(Check(tmp, "subrs '" + otf + "'"), "0\n");
  // The style argument 3 sets bits 0 and 1, which in macStyle are bold and italic, hence the
  // binary ending 11.
  EXPECT_TRUE(Has(Ttx(tmp, otf, "-t head"), "<macStyle value=\"00000000 00000011\"/>"));
}

TEST(HotConvertOutside, ABrokenFeatureFileFailsWithTheKitsLines) {
  if (!HaveKit()) GTEST_SKIP() << "afdko-bin or lmodern is not installed";
  UseDataFolder();
  ScopedTempDir tmp;
  CZVXFormatConverter c;
  KFMMFCInfo info;
  PrepareCff(tmp, info, c);
  // This replaces the kerning include after the standard files have been made. The bad value -x
  // stands on the second line, which is the line number the message has to give.
  tmp.Write("featkern.txt", "feature kern {\npos A V -x;\n} kern;\n");
  Lines::get().clear();
  EXPECT_NE(run_hot_convert("Roads", tmp.path().c_str(), "features.txt", nullptr, nullptr, nullptr, nullptr, nullptr,
                            "zvxfont.pfb", "zvxfont.otf", (tmp / "hotlog.txt").c_str(), 0, 0, &Lines::proc),
            0);
  const std::string all = Lines::all();
  // The first argument of the run names it in the log. Here it is "Roads", while the null of the
  // test above gives "HOT messages".
  EXPECT_TRUE(Has(all, "+ begin of Roads messages\n")) << all;
  EXPECT_TRUE(Has(all, "[FATAL]")) << all;
  EXPECT_TRUE(Has(all, "featkern.txt 2]")) << all;
  EXPECT_TRUE(Has(all, "- end of Roads messages\n"));
  // A failed run must not leave a font behind that a caller could take for a result.
  EXPECT_FALSE(std::filesystem::exists(tmp / "zvxfont.otf"));
}

TEST(HotFeaturesOutside, KernPairsAgainstDejaVuSansGlyphOrder) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  UseDataFolder();
  ScopedTempDir tmp;
  // two names of one glyph and one name of two glyphs
  ASSERT_EQ(Check(tmp, std::string("n2g ") + kDejaVu + " '" + tmp / "font.n2g" + "' Aalias 36"), "");
  std::string n2g = ReadAll(tmp / "font.n2g");
  // The added line gives the name V, already held by glyph 57, to glyph 4000 as well. It must go
  // before the Endtable line to be part of the table. If that word were absent, insert would throw
  // and the test would fail.
  n2g.insert(n2g.find("Endtable"), "4000; V\n");
  tmp.Write("font.n2g", n2g);
  // The feature file holds nothing but the kerning include, so the standard features play no part
  // here.
  tmp.Write("features.txt", "include (featkern.txt);\n");
  tmp.Write("featkern.txt",
            "feature kern {\npos A V -80;\npos Aalias W -40;\npos A nosuch -20;\n@c = [T missing Y];\npos @c o -30;\n"
            "} kern;\n");
  Lines::get().clear();
  ASSERT_EQ(run_hot_features(nullptr, tmp.path().c_str(), "features.txt", nullptr, "font.n2g",
                             (tmp / "hotlog.txt").c_str(), &Lines::proc),
            0)
      << Lines::all();
  const std::string all = Lines::all();
  EXPECT_TRUE(Has(all, "+ Hatch Features (HOT) is being started\n"));
  EXPECT_TRUE(Has(all, "[NOTE] Glyphs \"A\" and \"Aalias\" share the same GID 36\n")) << all;
  EXPECT_TRUE(Has(all, "[NOTE] GIDs 57 and 4000 share the same name \"V\"\n")) << all;
  // Unknown glyph names give notes and not errors, so the run returns 0. The note quotes the full
  // path of the included file, not the name written in the include statement.
  EXPECT_TRUE(Has(all, "HOT [NOTE] Glyph \"nosuch\" not in font [" + tmp / "featkern.txt" + " 4]")) << all;
  EXPECT_TRUE(Has(all, "HOT [NOTE] Glyph \"missing\" not in font [" + tmp / "featkern.txt" + " 5]")) << all;
  EXPECT_TRUE(Has(all, "HOT [NOTE] Wrote new font file 'features.otf'."));
  // The Aalias pair comes back under A, as both names mean glyph 36. The pair with nosuch is gone,
  // and the class keeps T and Y without missing, which gives one pair for each of them.
  EXPECT_EQ(Check(tmp, "pairs '" + tmp / "features.otf" + "' '" + tmp / "font.n2g" + "'"),
            "A V -80\nA W -40\nT o -30\nY o -30\n");
}

// The roads with stub engines that put real fonts in place of the generators' output.
struct RoadExport {
  // The converter is handed the address of this log, so the log is declared before it and outlives
  // it. A copy of the struct would still point to the log of the original.
  roads_test::Log log;
  ScopedTempDir tmp;
  CZVXFormatConverter c;
  KFMMFCInfo info;
  std::string work, out, font, kfm;
  RoadExport() {
    c.SetLogList(&log.log);
    // Both folders end in a slash because file names are appended to them directly, as in x.out +
    // "Roads.ttf".
    work = tmp.path() + "/work/";
    out = tmp.path() + "/out/";
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(out);
    // The source needs no real font data, as the stubs supply what the engines would make from it.
    // It is written before the KFM file, which goes to the same src folder.
    font = tmp.Write("src/font.qk", "font bytes");
    kfm = tmp / "src/font.kfm";
    info.FontInfo.FontFamilyName = "Korrin Roads";
    info.WriteKFMFile(kfm.c_str());
  }
};

TEST(ExportRoadsOutside, OpenTypeWithTrueTypeOutlines) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  UseDataFolder();
  RoadExport x;
  ASSERT_EQ(Check(x.tmp, std::string("subset ") + kDejaVu + " AVTWYao '" + x.tmp / "sub.ttf" + "' '" +
                             x.tmp / "sub.n2g" + "'"),
            "");
  // AFM kerning is in thousandths of the em, and the subset has 2048 units. So -80 becomes
  // -163.84, rounded to -164, and -60 becomes -122.88, rounded to -123. The third pair names a
  // glyph the font lacks.
  x.info.ConvParams.SpacingFile = x.tmp.Write("src/kern.afm", "KPX A V -80\nKPX T o -60\nKPX nosuch a 5\n").c_str();
  roads_test::Stubs s;
  s.hint.files = {{"zvxfont.qi", "typeface"}};
  // The stub's glyph list comes from the same subset as its font, so the names in the kerning
  // resolve to the right glyph numbers.
  s.truetype.files = {{"zvxfont.ttf", ReadAll(x.tmp / "sub.ttf")}, {"zvxfont.n2g", ReadAll(x.tmp / "sub.n2g")}};
  const std::string output = x.out + "Roads.ttf";
  ASSERT_EQ(x.c.ConvertBEQKtoTTF(x.font.c_str(), (DataFolder() + "quintra.cha").c_str(), "UNINum", x.kfm.c_str(), 1,
                                 1, &x.info, output.c_str(), x.work.c_str()),
            0)
      << x.log.Text();
  // The message calls front() on the list, which is undefined for an empty one. It is evaluated
  // only when the check fails, and then the list has an entry.
  EXPECT_TRUE(roads_test::Listing(x.work).empty()) << roads_test::Listing(x.work).front();
  const std::string text = x.log.Text();
  EXPECT_TRUE(Has(text, "+ Hatch Features (HOT) is being started")) << text;
  EXPECT_TRUE(Has(text, "HOT [NOTE] Glyph \"nosuch\" not in font")) << text;
  EXPECT_TRUE(Sanitized(output));
  // kerning on the 2048 grid
  EXPECT_EQ(Check(x.tmp, "pairs '" + output + "'"), "A V -164\nT o -123\n");
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(lib, output.c_str(), 0, &face), 0);
  EXPECT_EQ(face->units_per_EM, 2048);
  // No size has been set on the face, so the glyph is loaded in font units.
  EXPECT_EQ(FT_Load_Char(face, 'A', FT_LOAD_NO_SCALE), 0);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  // the table copy refuses a table the font holds already, and leaves the file as it was
  const std::string before = ReadAll(output);
  // The finished font serves as source and, through this copy, as target, so GPOS is certain to be
  // in both.
  x.tmp.Write("sub2.ttf", before);
  EXPECT_EQ(copy_sfnt_table(sfnt_tag("GPOS"), output.c_str(), (x.tmp / "sub2.ttf").c_str()), 7001);
  EXPECT_EQ(ReadAll(x.tmp / "sub2.ttf"), before);
}

TEST(ExportRoadsOutside, TableCopyKeepsTheDirectorySortedAndSummed) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  ScopedTempDir tmp;
  ASSERT_EQ(Check(tmp, std::string("subset ") + kDejaVu + " AV '" + tmp / "a.ttf" + "' '" + tmp / "a.n2g" + "'"), "");
  // The table copy rewrites its target, so the tests work on copies in the temporary folder and
  // leave the installed font alone.
  std::filesystem::copy_file(kDejaVu, tmp / "full.ttf");
  ASSERT_EQ(Check(tmp, "drop '" + tmp / "full.ttf" + "' GSUB '" + tmp / "nogsub.ttf" + "'"), "");
  const std::string before = ReadAll(tmp / "a.ttf");
  // a source without the table: 0, nothing changes
  EXPECT_EQ(copy_sfnt_table(sfnt_tag("BASE"), (tmp / "full.ttf").c_str(), (tmp / "a.ttf").c_str()), 0);
  EXPECT_EQ(ReadAll(tmp / "a.ttf"), before);
  // The two codes tell the sides apart: 7003 for a source that cannot be read, 7004 for a target
  // that is no font.
  EXPECT_EQ(copy_sfnt_table(sfnt_tag("GSUB"), (tmp / "none.ttf").c_str(), (tmp / "a.ttf").c_str()), 7003);
  tmp.Write("bad.ttf", "not a font at all");
  EXPECT_EQ(copy_sfnt_table(sfnt_tag("GSUB"), (tmp / "full.ttf").c_str(), (tmp / "bad.ttf").c_str()), 7004);
  EXPECT_EQ(ReadAll(tmp / "bad.ttf"), "not a font at all");
  ASSERT_EQ(copy_sfnt_table(sfnt_tag("GSUB"), (tmp / "full.ttf").c_str(), (tmp / "nogsub.ttf").c_str()), 0);
  SfntFont* f = nullptr;
  ASSERT_EQ(read_sfnt_font(&f, (tmp / "nogsub.ttf").c_str()), 0);
  SfntTable* t = nullptr;
  EXPECT_EQ(find_sfnt_table(f, sfnt_tag("GSUB"), &t), 1);
  for (int i = 0; i < f->directory->numTables; ++i) {
    const SfntTable& r = f->directory->tables[i];
    // A strict comparison demands ascending tags and also rules out a table entered twice.
    if (i) { EXPECT_LT(f->directory->tables[i - 1].tag, r.tag); }
    // The checksum of head is formed with its adjustment field taken as zero, so a plain sum over
    // the stored bytes does not give it.
    if (r.tag != sfnt_tag("head")) { EXPECT_EQ(r.checksum, sfnt_table_checksum(r.data, r.length)); }
  }
  free_sfnt_font(&f);
  EXPECT_TRUE(Sanitized(tmp / "nogsub.ttf"));
  // Taking GSUB out and copying it back must restore the length of the original. Only the sizes
  // are compared, as the order of the tables may differ.
  EXPECT_EQ(ReadAll(tmp / "nogsub.ttf").size(), ReadAll(kDejaVu).size());
}

TEST(ExportRoadsOutside, OpenTypeCffAndTypeOneFromLatinModern) {
  if (!HaveKit()) GTEST_SKIP() << "afdko-bin or lmodern is not installed";
  UseDataFolder();
  // One converter method serves both roads: 1 goes on from the Type 1 font to OpenType, 0 stops at
  // the Type 1 files. Each round has its own folders and log.
  for (int openType : {1, 0}) {
    RoadExport x;
    x.info.ConvParams.SpacingFile = kAfm;
    x.info.ConvParams.Subroutinize = 1;
    roads_test::Stubs s;
    s.hint.files = {{"zvxfont.qi", "typeface"}};
    s.type1.files = {{"zvxfont.pfb", ReadAll(kPfb)}, {"zvxfont.afm", ReadAll(kAfm)}, {"zvxfont.pfm", "PFM"}};
    const std::string output = x.out + (openType ? "Roads.otf" : "Roads.pfb");
    ASSERT_EQ(x.c.ConvertBEQKtoPFB(x.font.c_str(), (DataFolder() + "quintra.cha").c_str(), "UNINum", x.kfm.c_str(),
                                   &x.info, 1, openType, output.c_str(), x.work.c_str()),
              0)
        << x.log.Text();
    EXPECT_TRUE(roads_test::Listing(x.work).empty()) << roads_test::Listing(x.work).front();
    if (openType) {
      // The Type 1 files are only a stage on this road, so none of them may reach the output
      // folder.
      EXPECT_EQ(roads_test::Listing(x.out), std::vector<std::string>{"Roads.otf"});
      EXPECT_TRUE(Sanitized(output));
      EXPECT_NE(Check(x.tmp, "subrs '" + output + "'"), "0\n");
      const std::string text = x.log.Text();
      // The search text spans two lines, so the kit's start message must follow the end of the
      // Type 1 stage directly.
      EXPECT_TRUE(Has(text, "- T1 conversion has been finished\n+ Hatch OpenType (HOT) is being started")) << text;
      EXPECT_TRUE(Has(text, "- end of HOT messages")) << text;
    } else {
      // The metrics files land beside the font and take over its base name from the output path.
      EXPECT_EQ(roads_test::Listing(x.out), (std::vector<std::string>{"Roads.afm", "Roads.pfb", "Roads.pfm"}));
      EXPECT_EQ(ReadAll(output), ReadAll(kPfb));
    }
  }
}
}  // namespace
