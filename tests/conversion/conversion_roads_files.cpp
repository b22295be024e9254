// The engine command files, the auxiliary files of the autohinting run, the spacing file
// copy, the OpenType feature files with the kerning feature of an AFM, and the
// name-to-glyph-index table.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "conversion_test.h"
#include "format_converter.h"
#include "hot_driver.h"
#include "kfm_info.h"
#include "roads_test.h"

namespace {
using roads_test::Log;

// Path of the character layout table that supplies the glyph numbers in these tests. A function,
// not a constant, so DataFolder() is asked at each use.
std::string Quintra() { return DataFolder() + "quintra.cha"; }

// Pins the full text of the six files with a default KFMMFCInfo, then checks that
// DeleteTempBefFile leaves the folder empty. An extra file left behind by either call fails the
// listing check.
TEST(EngineCommandFiles, AuxiliaryFilesOfTheDefaultInformation) {
  UseDataFolder();
  Log log;
  ScopedTempDir tmp;
  CZVXFormatConverter c;
  c.SetLogList(&log.log);
  KFMMFCInfo info;
  CString cha = Quintra().c_str();
  // The folder is handed over with its trailing slash. ASSERT stops here on failure, since the
  // comparisons below would otherwise run on files that may not exist.
  ASSERT_EQ(c.CreateTempBefFile((tmp.path() + "/").c_str(), &info, cha), 0);
  const struct {
    const char* name;
    const char* text;
  } files[] = {
      {"groups.da", "typ ,measure.bf,\nrun\ntyp ,white.bf,\nrun\ntyp ,all.bf,\nrun\ntyp ,keychar.bf,\nrun\nend\n"},
      {"measure.bf", "chi\nchg 101,126\nchg 304,326\nchg 1701,1794\nend\n"},
      {"white.bf", "chi\nchs 313\nend\n"},
      {"all.bf", "chi\ncha\nend\n"},
      // H, x and p of the standard layout
      {"keychar.bf", "chi\nchs 108,324,316\nend\n"},
      {"prep.bf",
       "hvx\nxsm 1.200,30.000\nysm 1.200,30.000\nxcm 1.200,30.000\nycm 1.200,30.000\nslm 1.200,30.000\n"
       "xbm 150.000,200.000\nybm 150.000,200.000\nend\n"},
  };
  for (const auto& f : files) EXPECT_EQ(ReadAll(tmp / f.name), f.text) << f.name;
  EXPECT_EQ(c.DeleteTempBefFile((tmp.path() + "/").c_str()), 0);
  EXPECT_TRUE(roads_test::Listing(tmp.path()).empty());
}

// A failed lookup does not stop the run: the return value is 1, but keychar.bf and prep.bf are
// still written and the name goes to the log.
TEST(EngineCommandFiles, PrepValuesFollowTheBodySizeAndABadKeyCharacterIsReported) {
  UseDataFolder();
  Log log;
  ScopedTempDir tmp;
  CZVXFormatConverter c;
  c.SetLogList(&log.log);
  // With 1000 each checked value is one fifteenth of the default one: 1.200,30.000 becomes
  // 0.080,2.000 and 150.000,200.000 becomes 10.000,13.333, rounded to three decimals.
  KFMMFCInfo info(1000);
  info.ConvParams.CapHeightChar = "nosuchglyph";
  CString cha = Quintra().c_str();
  EXPECT_EQ(c.CreateTempBefFile((tmp.path() + "/").c_str(), &info, cha), 1);
  // The unknown name takes the first place, where the default run has 108 for H, and becomes 0.
  // The other two numbers keep their places, so the line still holds three entries.
  EXPECT_EQ(ReadAll(tmp / "keychar.bf"), "chi\nchs 0,324,316\nend\n");
  const std::string prep = ReadAll(tmp / "prep.bf");
  EXPECT_NE(prep.find("xsm 0.080,2.000\n"), std::string::npos) << prep;
  EXPECT_NE(prep.find("ybm 10.000,13.333\n"), std::string::npos) << prep;
  EXPECT_NE(log.Text().find("nosuchglyph"), std::string::npos);
}

// Each expected text holds two passes: the first ends with run and chi, the second with run and
// end. The two rows change the source, both flags and IgnoreBaselines together, so a failing row
// alone does not tell which input caused it.
TEST(EngineCommandFiles, AutohintingCommandFiles) {
  UseDataFolder();
  ScopedTempDir tmp;
  CZVXFormatConverter c;
  const struct {
    const char* source;
    int qk, trueType, ignoreBaselines;
    const char* text;
  } cases[] = {
      {"./zvxfont.qk", 1, 1, 0,
       "arc 9999,9999,9999\ntyp zvxfont.qk,groups.da,zvxfont.qi\nchs 3\nppa 13\nsgr 2\npgr 2048,2048\npto  10.0\n"
       "psh 1.0\nfli 11\nfst 1\npbm   5.0\nfhl 0\nrun\nchi\n"
       "arc 9999,9999,9999\ntyp zvxfont.qk,groups.da,zvxfont.qi\nppa 25\nchs 3\nsgr 2\npgr 2048,2048\npto  10.0\n"
       "psh 1.0\nfli 11\nfst 1\npbm   5.0\nrun\nend\n"},
      // a BE source for a Type 1 target: ".qb" twice, grid 1000, fhl in both passes
      {"./zvxfont.be", 0, 0, 1,
       "arc 9999,9999,9999\ntyp zvxfont.be,groups.da,zvxfont.qb\nchs 3\nppa 13\nsgr 2\npgr 1000,1000\npto  10.0\n"
       "psh 1.0\nfli 11\nfst 1\npbm   5.0\nfhl 1\nrun\nchi\n"
       "arc 9999,9999,9999\ntyp zvxfont.be,groups.da,zvxfont.qb\nppa 25\nchs 3\nsgr 2\npgr 1000,1000\npto  10.0\n"
       "psh 1.0\nfli 11\nfst 1\npbm   5.0\nfhl 1\nrun\nend\n"},
  };
  for (const auto& k : cases) {
    KFMMFCInfo info;
    // The value comes back as the number after fhl: 0 in the first row, 1 in the second. In the
    // first row only the first pass has the fhl line.
    info.ConvParams.IgnoreBaselines = k.ignoreBaselines;
    // Both rows write to the same path, so the exact comparison also fails if a call appends to
    // the text of the row before.
    const std::string path = tmp / "zvxfont.bef";
    EXPECT_EQ(c.CreateBEQKQIQBBatch(k.source, &info, path.c_str(), k.qk, k.trueType), 0);
    EXPECT_EQ(ReadAll(path), k.text) << k.source;
  }
}

// The second field of the typ line is the spacing place. An AFM fills it with zvxfont.af and a TFM
// with zvxfont.tf, while a feature file or no spacing file leaves it empty but keeps the comma.
TEST(EngineCommandFiles, GeneratorCommandFilesAndTheirSpacingPlace) {
  UseDataFolder();
  Log log;
  ScopedTempDir tmp;
  CZVXFormatConverter c;
  c.SetLogList(&log.log);
  // Shared by the three TrueType rows, whose texts differ only in the typ line. The Type 1 rows
  // have a different layout, starting with a line that holds just l, and are written out in full.
  const std::string tt_tail =
      "fli 0\nsgr 2048,2048\ntab 0\ncto  25.0\nkli   0.0\ndou 36\nxsm   0.0\nysm   0.0\ntxs  0.75\ntys  0.75\n"
      "xss 1\nyss 1\ncut UNINum\nlng ENG\nver 1\nrun\nend\n";
  const struct {
    const char* spacing;
    bool qb, type1;
    std::string text;
  } cases[] = {
      {"/fonts/Kern.AFM", false, false, "arc 9999,9999,9999\ntyp zvxfont.qi,zvxfont.af,\n" + tt_tail},
      {"/fonts/kern.fea", true, false, "arc 9999,9999,9999\ntyp zvxfont.qb,,\n" + tt_tail},
      {"", false, false, "arc 9999,9999,9999\ntyp zvxfont.qi,,\n" + tt_tail},
      {"/fonts/a.tfm", false, true,
       "l\narc 9999,9999,9999\ntyp zvxfont.qi,zvxfont.tf,zvxfont.t1\ncto  25.0\nfli 0\ncin UNINum\n"
       "chs 115, 0, 324, 315, 0, 0, 108, 115, 515, 510, 1154\nrun\nend\n"},
      {"/fonts/kern.fea", true, true,
       "l\narc 9999,9999,9999\ntyp zvxfont.qb,,zvxfont.t1\ncto  25.0\nfli 0\ncin UNINum\n"
       "chs 115, 0, 324, 315, 0, 0, 108, 115, 515, 510, 1154\nrun\nend\n"},
  };
  for (const auto& k : cases) {
    KFMMFCInfo info;
    // The /fonts paths are never created by this test. The status is still expected to be 0,
    // because only the name decides what goes into the command file.
    info.ConvParams.SpacingFile = k.spacing;
    const std::string path = tmp / "cmd.bef";
    // The leading ./ does not reach the command file: ./zvxfont.qb appears there as zvxfont.qb.
    const CString typeface = k.qb ? "./zvxfont.qb" : "./zvxfont.qi";
    // Starts at a value that is not success, so the check below passes only if the chosen call
    // returned 0.
    int status = -1;
    if (k.type1)
      status = k.qb ? c.CreateQBT1Batch(typeface, Quintra().c_str(), "UNINum", &info, path.c_str())
                    : c.CreateQIT1Batch(typeface, Quintra().c_str(), "UNINum", &info, path.c_str());
    else
      status = k.qb ? c.CreateQBTTBatch(typeface, Quintra().c_str(), "UNINum", &info, path.c_str())
                    : c.CreateQITTBatch(typeface, Quintra().c_str(), "UNINum", &info, path.c_str());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadAll(path), k.text) << k.spacing;
  }
}

// GetCHS gives its result in two ways: the line as return value and success or failure through the
// status pointer. The line has eleven places, although twelve key characters are emptied below,
// because the descender has none.
TEST(EngineCommandFiles, KeyCharacterLine) {
  UseDataFolder();
  Log log;
  CZVXFormatConverter c;
  c.SetLogList(&log.log);
  KFMMFCInfo none;
  // Goes through pointers to the members so that every key character loses its default. One left
  // out here would show up as a nonzero number in the expected line.
  for (CString* key : {&none.ConvParams.BaselineChar, &none.ConvParams.BaselineOvershootChar,
                       &none.ConvParams.XHeightChar, &none.ConvParams.XHeightOvershootChar,
                       &none.ConvParams.AscenderChar, &none.ConvParams.AscenderOvershootChar,
                       &none.ConvParams.CapHeightChar, &none.ConvParams.CapHeightOvershootChar,
                       &none.ConvParams.DescenderChar, &none.ConvParams.FigureHeightChar,
                       &none.ConvParams.FigureHeightOvershootChar, &none.ConvParams.UnderlineChar})
    key->Empty();
  int status = -1;
  // An empty key character is written as 0 and is not an error, unlike a name that cannot be
  // found.
  EXPECT_EQ(c.GetCHS(Quintra().c_str(), &none, &status), "chs 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
  EXPECT_EQ(status, 0);
  // the descender is no part of the line; numbers are taken as they are
  KFMMFCInfo numbers;
  // The 7 turns up unchanged in the second place of the line, where the default is 0. No glyph
  // lookup is applied to a number.
  numbers.ConvParams.BaselineChar = "7";
  numbers.ConvParams.DescenderChar = "999";
  EXPECT_EQ(c.GetCHS(Quintra().c_str(), &numbers, &status), "chs 115, 7, 324, 315, 0, 0, 108, 115, 515, 510, 1154");
  EXPECT_EQ(status, 0);
  // Without the table the line is still built, with 0 in the first place where 115 stood before.
  // Only the first six characters are compared, so the rest of the line is left open.
  EXPECT_EQ(c.GetCHS((DataFolder() + "missing.cha").c_str(), &numbers, &status).Left(6), "chs 0,");
  EXPECT_EQ(status, 1);
  ScopedTempDir tmp;
  EXPECT_EQ(c.CreateQIT1Batch("./zvxfont.qi", (DataFolder() + "missing.cha").c_str(), "UNINum", &numbers,
                              (tmp / "a.bef").c_str()),
            1);
  // The failed lookup is reported through the return value 1, but the command file is created all
  // the same. Callers must look at the return value, not at the presence of the file.
  EXPECT_TRUE(std::filesystem::exists(tmp / "a.bef"));
}

// First the mapping from the source name to the fixed working name, then the copy itself. The
// extension is compared without regard to case, and anything other than AFM or TFM, including a
// name with no extension, becomes featkern.txt.
TEST(EngineCommandFiles, SpacingFileNameAndCopy) {
  UseDataFolder();
  Log log;
  ScopedTempDir tmp;
  CZVXFormatConverter c;
  c.SetLogList(&log.log);
  const struct {
    const char* spacing;
    const char* name;
  } names[] = {{"", ""},
               {"/a/Kern.AFM", "zvxfont.af"},
               {"/a/k.afm", "zvxfont.af"},
               {"/a/k.TFM", "zvxfont.tf"},
               {"/a/kern.fea", "featkern.txt"},
               {"/a/kern.txt", "featkern.txt"},
               {"/a.b/kern", "featkern.txt"}};
  for (const auto& n : names) {
    KFMMFCInfo info;
    info.ConvParams.SpacingFile = n.spacing;
    EXPECT_EQ(c.GetSpacingFileName(&info), n.name) << n.spacing;
  }
  // The copies go to a folder of their own, so the listing is not disturbed by the source files
  // that the test writes into tmp.
  const std::string work = tmp.path() + "/work/";
  std::filesystem::create_directory(work);
  KFMMFCInfo info;
  EXPECT_EQ(c.CopySpacingFile(&info, work.c_str()), 0);  // nothing to copy
  EXPECT_TRUE(roads_test::Listing(work).empty());
  // a read-only AFM gives a writable copy with its lines
  const std::string afm = tmp.Write("Kern.AFM", "StartKernPairs 1\r\nKPX A V -80\r\nEndKernPairs");
  ::chmod(afm.c_str(), 0444);
  info.ConvParams.SpacingFile = afm.c_str();
  EXPECT_EQ(c.CopySpacingFile(&info, work.c_str()), 0);
  // AFM text is copied by lines: each CR LF becomes LF, and the last line gains the line end that
  // the source lacks.
  EXPECT_EQ(ReadAll(work + "zvxfont.af"), "StartKernPairs 1\nKPX A V -80\nEndKernPairs\n");
  struct stat st {};
  ASSERT_EQ(::stat((work + "zvxfont.af").c_str(), &st), 0);
  // The source mode 0444 must not carry over to the copy, so the owner's write bit is checked.
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);
  // a TFM file is binary and comes across byte for byte
  const std::string tfm_bytes("\x00\x0b\x00\x02\r\n\x00\xff\n\n", 10);
  info.ConvParams.SpacingFile = tmp.Write("font.tfm", tfm_bytes).c_str();
  EXPECT_EQ(c.CopySpacingFile(&info, work.c_str()), 0);
  // The sample holds zero bytes, a CR LF pair and two final line feeds. Line handling as for an
  // AFM would change it, and reading it as a C string would cut it at the first byte.
  EXPECT_EQ(ReadAll(work + "zvxfont.tf"), tfm_bytes);
  // a missing source: 13036 and 1
  info.ConvParams.SpacingFile = (tmp / "none.afm").c_str();
  EXPECT_EQ(c.CopySpacingFile(&info, work.c_str()), 1);
  // The / of ScopedTempDir binds tighter than +, so the full path is formed before the text around
  // it is joined.
  EXPECT_NE(log.Text().find("*** warning: unable to copy Spacing file \"" + tmp / "none.afm" + "\" ***"),
            std::string::npos);
}

// An output that cannot be created is reported by CFileException and not by the return value, so
// callers need a handler besides the status check.
TEST(EngineCommandFiles, AFileThatCannotBeCreatedThrows) {
  UseDataFolder();
  ScopedTempDir tmp;
  CZVXFormatConverter c;
  KFMMFCInfo info;
  EXPECT_THROW(c.CreateBEQKQIQBBatch("./zvxfont.qk", &info, (tmp / "no/such/dir/a.bef").c_str(), 1, 1),
               CFileException);
}

// The kerning feature of an AFM.
TEST(FeatureFiles, KerningFeatureOfAnAFM) {
  ScopedTempDir tmp;
  const struct {
    const char* name;
    const char* afm;  // null: no AFM
    // Target units per em. Values are scaled by target over source units and rounded: with 2048 in
    // the file and 1000 here, -100 gives -48.83 and so -49. An AFM with no usable units line
    // counts as 1000, so -70 on 2048 gives -143. With 0 here the k.fea row keeps its 100 unscaled.
    int units;
    // Whole expected output. A pair with value 0 is kept, while a KPX line with missing fields,
    // nan or an overflowing number such as 1e999 is dropped. The text for no kerning data has no
    // line end.
    const char* feature;
  } cases[] = {
      {"k.afm", "Comment UnitsPerEm 2048\nKPX A V -100\nKPX A W 0\n", 1000,
       "feature kern {\npos A V -49;\npos A W 0;\n} kern;\n"},
      {"k.afm", "StartKernPairs 2\r\nKPX T o -70\r\nKPX T\r\nKPX Y o 30\r\n", 2048,
       "feature kern {\npos T o -143;\npos Y o 61;\n} kern;\n"},
      {"k.afm", "Comment nothing\n", 1000, "# no kerning data available"},
      // a TFM source has no KPX lines
      {"zvxfont.tf", "\x01\x02binary", 2048, "# no kerning data available"},
      // without a units line a TFM-kind name means 2048 units, another kind the target's
      {"k.tf", "KPX a b 2048\n", 1000, "feature kern {\npos a b 1000;\n} kern;\n"},
      {"k.fea", "KPX a b 100\n", 0, "feature kern {\npos a b 100;\n} kern;\n"},
      {"k.afm", "Comment UnitsPerEm 0\nKPX a b 10\n", 2000, "feature kern {\npos a b 20;\n} kern;\n"},
      // AFM values with decimals are rounded, not cut at the point
      {"k.afm", "KPX A V -18.5\nKPX A W 12.4\nKPX A X nan\nKPX A Y 1e999\n", 1000,
       "feature kern {\npos A V -19;\npos A W 12;\n} kern;\n"},
      {"none", nullptr, 1000, "# no kerning data available"},
  };
  for (const auto& k : cases) {
    const std::string afm = k.afm ? tmp.Write(k.name, k.afm) : std::string();
    const std::string out = tmp / "featkern.txt";
    // The result is 0 even when no pair was found or no AFM was given. The rows without pairs
    // differ from the others only in the text of the output.
    EXPECT_EQ(afm_kern_to_feature(k.afm ? afm.c_str() : nullptr, out.c_str(), k.units), 0) << k.afm;
    EXPECT_EQ(ReadAll(out), k.feature) << (k.afm ? k.afm : "none");
  }
  // an AFM that cannot be opened still gives the output; an output that cannot be made is 2
  EXPECT_EQ(afm_kern_to_feature((tmp / "missing.afm").c_str(), (tmp / "f.txt").c_str(), 1000), 1);
  // Although the call returned 1, the output exists with the placeholder text, so a feature file
  // that includes it still finds it.
  EXPECT_EQ(ReadAll(tmp / "f.txt"), "# no kerning data available");
  // No AFM is no error by itself, as the last table row shows, so the 2 here comes from the output
  // path alone.
  EXPECT_EQ(afm_kern_to_feature(nullptr, (tmp / "no/dir/f.txt").c_str(), 1000), 2);
}

// The blocks share one folder and run in order. Each relies on the cleanup of the one before it,
// so they cannot be reordered freely.
TEST(FeatureFiles, CffAndFeaturesOnlyFileSets) {
  UseDataFolder();
  Log log;
  ScopedTempDir tmp;
  CZVXFormatConverter c;
  c.SetLogList(&log.log);
  const std::string dir = tmp.path() + "/";
  const std::string standard = ReadAll(DataFolder() + "features.txt");
  // An empty reference text would make the comparisons with features.txt below meaningless.
  ASSERT_FALSE(standard.empty());
  {
    // the default feature file is the standard one of the data folder
    KFMMFCInfo info;
    info.ConvParams.SpacingFile = tmp.Write("src.afm", "KPX A V -100\n").c_str();
    ASSERT_EQ(c.CopySpacingFile(&info, dir.c_str()), 0);
    EXPECT_EQ(c.CreateHOTfiles(dir.c_str(), &info), 0);
    EXPECT_EQ(ReadAll(dir + "features.txt"), standard);
    // The AFM counts as 1000 units and this file set uses a grid of 1000, so -100 stays as it is.
    EXPECT_EQ(ReadAll(dir + "featkern.txt"), "feature kern {\npos A V -100;\n} kern;\n");
    EXPECT_NE(ReadAll(dir + "featos2.txt").find("table OS/2"), std::string::npos);
    EXPECT_NE(ReadAll(dir + "featname.txt").find("table name"), std::string::npos);
    // the features-only set: dummies, kerning on the TrueType grid
    EXPECT_EQ(c.CreateHFEATfiles(dir.c_str(), &info), 0);
    // The second run replaces featkern.txt of the first: -100 * 2048 / 1000 is -204.8, rounded to
    // -205.
    EXPECT_EQ(ReadAll(dir + "featkern.txt"), "feature kern {\npos A V -205;\n} kern;\n");  // 1000 to 2048
    EXPECT_EQ(ReadAll(dir + "feathead.txt"), "# hatch features dummy head-table include file\n");
    EXPECT_EQ(ReadAll(dir + "feathhea.txt"), "# hatch features dummy hhea-table include file\n");
    // This file and featos2.txt held real tables after CreateHOTfiles. The exact match shows that
    // they were overwritten and not extended.
    EXPECT_EQ(ReadAll(dir + "featname.txt"), "# hatch features dummy name-table include file\n");
    EXPECT_EQ(ReadAll(dir + "featos2.txt"), "# hatch features dummy OS/2-table include file\n");
    EXPECT_EQ(c.DeleteHOTfiles(dir.c_str()), 0);
    // The spacing copy and the test's own source are removed by hand, so the empty listing then
    // shows that DeleteHOTfiles took away the generated files.
    std::remove((dir + "zvxfont.af").c_str());
    std::remove((dir + "src.afm").c_str());
    EXPECT_TRUE(roads_test::Listing(tmp.path()).empty());
  }
  {
    // the empty feature file name writes the standard text; a feature-file spacing
    // source is the kerning feature as it is, in both runs
    KFMMFCInfo info;
    info.ConvParams.FeatureFile.Empty();
    // The source sits in a subfolder, apart from the featkern.txt that is made from it, so that
    // its own text can be checked after both runs.
    const std::string fea = tmp.Write("src/kern.fea", "feature kern { pos A V -5; } kern;\n");
    info.ConvParams.SpacingFile = fea.c_str();
    ASSERT_EQ(c.CopySpacingFile(&info, dir.c_str()), 0);
    EXPECT_EQ(c.CreateHOTfiles(dir.c_str(), &info), 0);
    EXPECT_EQ(ReadAll(dir + "features.txt"), standard);
    EXPECT_EQ(ReadAll(dir + "featkern.txt"), "feature kern { pos A V -5; } kern;\n");
    EXPECT_EQ(c.CreateHFEATfiles(dir.c_str(), &info), 0);
    // A feature file is not rescaled for the 2048 grid. The value stays -5, where an AFM value of
    // -5 would have become -10.
    EXPECT_EQ(ReadAll(dir + "featkern.txt"), "feature kern { pos A V -5; } kern;\n");
    EXPECT_EQ(ReadAll(fea), "feature kern { pos A V -5; } kern;\n");
    // Needed by the next block, which expects featos2.txt to be absent after a failed
    // CreateHOTfiles. A leftover from this block would break that check.
    c.DeleteHOTfiles(dir.c_str());
  }
  {
    // a feature file that cannot be copied: 13039; the CFF run stops, the features run goes on
    KFMMFCInfo info;
    info.ConvParams.FeatureFile = (tmp / "gone.fea").c_str();
    EXPECT_EQ(c.CreateHOTfiles(dir.c_str(), &info), 1);
    // CreateHOTfiles gives up at the feature file, before the table files are written.
    EXPECT_FALSE(std::filesystem::exists(dir + "featos2.txt"));
    EXPECT_EQ(c.CreateHFEATfiles(dir.c_str(), &info), 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "featos2.txt"));
    // No spacing file is set in this block, so the features run writes the placeholder for the
    // kerning.
    EXPECT_EQ(ReadAll(dir + "featkern.txt"), "# no kerning data available");
    EXPECT_NE(log.Text().find("*** error : unable to copy feature file \"" + tmp / "gone.fea" + "\" ***"),
              std::string::npos);
    // a spacing AFM that is gone stops the CFF run with 1
    info.ConvParams.FeatureFile.Empty();
    // With FeatureFile emptied the standard text is used again, so the 1 below comes from the
    // missing AFM and not from the feature file.
    info.ConvParams.SpacingFile = "/nowhere/k.afm";
    EXPECT_EQ(c.CreateHOTfiles(dir.c_str(), &info), 1);
    // The run fails, yet featkern.txt is left with the placeholder text.
    EXPECT_EQ(ReadAll(dir + "featkern.txt"), "# no kerning data available");
  }
}

// The name-to-glyph-index table.
TEST(NameToGidTable, LoadLookUpAndNotes) {
  // The sample mixes header lines, valid entries, duplicates and broken lines. Broken lines are
  // skipped without a note and do not make the load fail. In 12;x y the name ends at the blank, so
  // x gets 12.
  ScopedTempDir tmp;
  const std::string n2g = tmp.Write(
      "a.n2g",
      "C character mapping file ;;\nVersion 002.000;;\nStarttable;;\nGlyInd;PSName\n0; .notdef\n36; A\n37; B\n"
      "40; A\n41; C\n41; Cprime\n70000; big\n-3; neg\nno line\n5;\n12;x y\nEndtable;;\n");
  // Capturing has to start before the load, because the notes about duplicates are written to
  // stderr while the table is built.
  testing::internal::CaptureStderr();
  ASSERT_EQ(load_name_to_gid_table(n2g.c_str()), 0);
  const std::string notes = testing::internal::GetCapturedStderr();
  EXPECT_EQ(notes,
            "[NOTE] GIDs 36 and 40 share the same name \"A\"\n"
            "[NOTE] Glyphs \"C\" and \"Cprime\" share the same GID 41\n");
  const struct {
    const char* name;
    // 0xFFFF is the answer for a name that is not in the table. 70000 does not fit into 16 bits
    // and -3 is negative, so big and neg are not entered. For the repeated A the first index, 36,
    // wins over 40.
    std::uint16_t gid;
  } names[] = {{".notdef", 0}, {"A", 36}, {"B", 37}, {"C", 41}, {"Cprime", 41}, {"x", 12},
               {"big", 0xFFFF}, {"neg", 0xFFFF}, {"D", 0xFFFF}, {"", 0xFFFF}};
  for (const auto& n : names) EXPECT_EQ(gid_for_glyph_name(n.name), n.gid) << n.name;
  EXPECT_STREQ(glyph_name_for_gid(37), "B");
  // Index 41 has two names. Both lead to 41 when looked up by name, but the way back gives the one
  // read first.
  EXPECT_STREQ(glyph_name_for_gid(41), "C");
  // An index without an entry gives a fixed placeholder string and not a null pointer, so callers
  // have to compare the text to detect a miss.
  EXPECT_STREQ(glyph_name_for_gid(38), "name2gid_noname");
  clear_name_to_gid_table();
  EXPECT_EQ(gid_for_glyph_name("A"), 0xFFFF);
  EXPECT_STREQ(glyph_name_for_gid(37), "name2gid_noname");
  EXPECT_EQ(load_name_to_gid_table((tmp / "missing.n2g").c_str()), 1);
  EXPECT_EQ(load_name_to_gid_table(nullptr), 1);
  // After the clear and two failed loads the table is still empty. Even .notdef has no built-in
  // index 0.
  EXPECT_EQ(gid_for_glyph_name(".notdef"), 0xFFFF);
  free_name_to_gid_table();
}

// The first run looks at the messages passed to the callback, the later ones at the log file. Each
// run removes or supplies one input, so that one cause at a time leads to the failure.
TEST(HotDriver, MissingKitIsReportedAndTooLongPathsRefused) {
  ScopedTempDir tmp;
  std::vector<std::string> lines;
  // The lambda captures nothing, so it can serve as a plain callback function, and it reaches the
  // vector through this static pointer. The pointer is set anew on each run because lines ends
  // with the test.
  static std::vector<std::string>* sink;
  sink = &lines;
  auto cb = [](int, const char* text) {
    sink->push_back(text);
    return 0;
  };
  // This setting outlasts the call, so it is put back to the empty string right after the run,
  // before an assertion can leave the test.
  set_hot_kit_program(tmp / "no-kit/makeotfexe");
  tmp.Write("zvxfont.pfb", "x");
  EXPECT_NE(run_hot_convert(nullptr, tmp.path().c_str(), "features.txt", nullptr, nullptr, nullptr, nullptr, nullptr,
                            "zvxfont.pfb", "zvxfont.otf", (tmp / "hotlog.txt").c_str(), 0, 0, cb),
            0);
  set_hot_kit_program("");
  // Guards the fixed indexes below: four opening lines and the closing one are needed.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "+ Hatch OpenType (HOT) is being started\n");
  // The finish line comes before the begin of the messages, since these are replayed from the log
  // only after the run is over.
  EXPECT_EQ(lines[1], "- Hatch OpenType (HOT) has been finished\n");
  EXPECT_EQ(lines[2], "+ begin of HOT messages\n");
  EXPECT_EQ(lines[3], "HOT [FATAL] the OpenType kit \"" + tmp / "no-kit/makeotfexe" +
                          "\" is not installed (Debian package afdko-bin)");
  EXPECT_EQ(lines.back(), "- end of HOT messages\n");
  EXPECT_FALSE(std::filesystem::exists(tmp / "zvxfont.otf"));
  // a path longer than the driver takes: 1, the kit is not started, no callback: no replay
  lines.clear();
  const std::string longName(5000, 'a');
  // The first argument becomes the prefix of the messages: RUN here, and HOT in the runs that pass
  // null. The name of 5000 characters exceeds the limit of 4095, and the refusal is still written
  // to the log file.
  EXPECT_EQ(run_hot_features("RUN", tmp.path().c_str(), longName.c_str(), nullptr, "a.n2g",
                             (tmp / "hotlog.txt").c_str(), nullptr),
            1);
  EXPECT_TRUE(lines.empty());
  EXPECT_NE(ReadAll(tmp / "hotlog.txt").find("RUN [FATAL] the feature file longer than 4095 characters"),
            std::string::npos);
  // a missing .n2g is fatal
  tmp.Write("features.txt", "# nothing\n");
  // features.txt was written just before, so the missing table is the only cause of the failure.
  EXPECT_NE(run_hot_features(nullptr, tmp.path().c_str(), "features.txt", nullptr, "none.n2g",
                             (tmp / "hotlog.txt").c_str(), cb),
            0);
  EXPECT_NE(ReadAll(tmp / "hotlog.txt").find("HOT [FATAL] could not read name to gid info from file \"none.n2g\""),
            std::string::npos);
  // a missing feature file is an error without a fatal one, and no output
  tmp.Write("a.n2g", "0; .notdef\n");
  // Now a.n2g exists and can be loaded, which lets the run get as far as the missing feature file.
  EXPECT_EQ(run_hot_features(nullptr, tmp.path().c_str(), "gone.txt", nullptr, "a.n2g", (tmp / "hotlog.txt").c_str(),
                             cb),
            0);
  EXPECT_NE(ReadAll(tmp / "hotlog.txt").find("HOT [ERROR] Specifed feature file not found: gone.txt "),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(tmp / "features.otf"));
}
}  // namespace
