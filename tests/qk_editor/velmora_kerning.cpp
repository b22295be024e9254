// The metrics editor's name map and kerning store on small layout tables, AFM files
// and feature files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "kerning_data.h"
#include "qi_glyphs.h"
#include "ui_services.h"

namespace {
using namespace std::string_literals;

// Reads in binary so that CR LF pairs and NUL bytes reach the comparisons unchanged. A path that
// cannot be opened yields an empty string, so a missing output file shows up as differing text and
// not as an error of its own.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the code under test opens it. Existing contents are replaced, and a failed open is not
// reported.
void Spit(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// ------------------------------------------------------------------ name map

constexpr const char* kCha =
    "Version 002.000;;\nStarttable;;\n"
    "KorrinNum;PSName;ANNumLat1\n"
    "101;A;65\n"
    "102;B;66\n"
    "103;;67\n"
    "103;Cee;\n"
    "105;Bprime;66\n"
    "Endtable;;\n";

// The map is already loaded with kCha when a test body starts. That table deliberately repeats the
// number 103 and the code 66, so a test can tell which of two matching rows is taken.
struct NameMapTest : ::testing::Test {
  void SetUp() override {
    Spit(dir / "t.cha", kCha);
    ASSERT_EQ(map.LoadChaTable((dir / "t.cha").c_str()), 0);
  }
  qitest::TempDir dir;
  ChaNameMap map;
};

// Whether a row counts depends on the target column as well as on the key. For 103 to PSName the
// row "103;;67" is passed over because its name is empty, and the next row gives Cee. For 103 to
// ANNumLat1 that same first row does count and gives 67.
TEST_F(NameMapTest, TranslatesBetweenColumnsTheFirstCountingRowWinning) {
  struct Case {
    const char *from, *to;
    std::int32_t key;
    int found;
    std::int32_t number;
    // Null marks a case whose result is read as a number. Otherwise the result is a name and the
    // number beside it is not compared.
    const char* name;
  } cases[] = {
      {"KorrinNum", "PSName", 101, 1, 0, "A"},
      {"KorrinNum", "PSName", 103, 1, 0, "Cee"},  // the first row's name is empty
      {"ANNumLat1", "KorrinNum", 66, 1, 102, nullptr},  // rows 102 and 105 have 66
      {"KorrinNum", "ANNumLat1", 103, 1, 67, nullptr},
      {"KorrinNum", "PSName", 999, 0, -7, nullptr},
      {"UNINum", "PSName", 101, 0, -7, nullptr},  // no such column: the output stays
      {"KorrinNum", "UNINum", 101, 0, -7, nullptr},
  };
  // The map is shared by the cases, so its column choice carries over until it is set again. That
  // gives the UNINum cases their point: 101 could be found through the columns of earlier cases,
  // so a result of 0 shows that an unknown name does not leave the former column in force.
  for (const Case& c : cases) {
    map.SetSourceColumn(c.from);
    map.SetTargetColumn(c.to);
    if (c.name) {
      const char* out = nullptr;
      EXPECT_EQ(map.Translate(&c.key, &out), c.found) << c.from << " " << c.key;
      EXPECT_STREQ(out, c.name);
    } else {
      // The value -7 stands nowhere in the table, so an output left untouched can be told from one
      // set to 0 on a failed lookup.
      std::int32_t out = -7;
      EXPECT_EQ(map.Translate(&c.key, &out), c.found) << c.from << " " << c.key;
      EXPECT_EQ(out, c.number) << c.from << " " << c.key;
    }
  }
  // The opposite direction takes the text itself as the key, where a numeric key is passed by
  // address. Bprime shares code 66 with B, but its name is unique, so the result must be 105.
  map.SetSourceColumn("PSName");
  map.SetTargetColumn("KorrinNum");
  std::int32_t number = 0;
  EXPECT_EQ(map.Translate("Bprime", &number), 1);
  EXPECT_EQ(number, 105);
}

// SetUp has loaded a good table into the same map, in which 101 and 65 would both be found. The
// failing lookups therefore show that a failed load drops the former rows. IsLoaded returning 1
// means that a load was tried, not that it succeeded.
TEST_F(NameMapTest, AFailedLoadCountsAsLoadedAndTranslatesNothing) {
  ChaNameMap fresh;
  EXPECT_EQ(fresh.IsLoaded(), 0);
  struct Case {
    std::string text;
    int status;
  } cases[] = {{"", 1}, {"Version 002.000;;\nno table here\n", 3}};
  for (const Case& c : cases) {
    // A case with empty text writes no file, so the path stays at one that does not exist and the
    // status is 1. The other case replaces the path with a file that can be read but holds no
    // table, which gives 3.
    std::string path = dir / "missing.cha";
    if (!c.text.empty()) Spit(path = dir / "bad.cha", c.text);
    EXPECT_EQ(map.LoadChaTable(path.c_str()), c.status);
    EXPECT_EQ(map.IsLoaded(), 1);
    std::string name = "kept";
    EXPECT_FALSE(map.NameOfNumber(101, name));
    EXPECT_EQ(name, "kept");
    std::int32_t number = -1;
    EXPECT_FALSE(map.NumberOfCode(65, number));
    EXPECT_EQ(number, -1);
  }
}

// ------------------------------------------------------------------ kerning store

// Answers every save question with Cancel unless a test says otherwise.
struct KerningTest : ::testing::Test {
  KerningTest() { ui.answers.assign(64, IDCANCEL); }
  // Returns the full path so that a test can create its input and name it in one expression. Using
  // the same name again overwrites the earlier file.
  std::string Path(const std::string& name, const std::string& text) {
    const std::string p = dir / name;
    Spit(p, text);
    return p;
  }
  // Lists the pairs in index order as "left right value". Comparing the whole list thus also
  // checks the order and the number of pairs, on which the indices passed to SetPairValue depend.
  static std::vector<std::string> Pairs(const KerningData& k) {
    std::vector<std::string> out;
    for (int i = 0; i < k.PairCount(); ++i) {
      const KernPair p = k.Pair(i);
      out.push_back(std::string(p.left) + " " + p.right + " " + std::to_string(p.value));
    }
    return out;
  }
  qitest::TempDir dir;
  ScriptedUi ui;
};

const std::string kAfmHead =
    "StartFontMetrics 2.0\nFontName Test\nStartCharMetrics 2\nC 65 ; WX 600 ; N A ; B 0 0 600 700 ;\n"
    "C 86 ; WX 600 ; N V ; B 0 0 600 700 ;\nEndCharMetrics\n";
const std::string kAfmComposites = "StartComposites 1\nCC Aacute 2 ; PCC A 0 0 ; PCC acute 100 200 ;\nEndComposites\n";

// Lines that are not taken up as pairs must still survive the round trip. In "other lines" the
// written count stays 4: two KPX lines become pairs, and the KPY line and the KPX line with the
// long name are counted with them, while the Comment line is not. V A reads as -70 but is written
// as -70.5 again, because an unchanged line keeps its own text.
TEST_F(KerningTest, AfmFilesComeBackAsTheyWereRead) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> pairs;
  } cases[] = {
      {"plain", kAfmHead + "StartKernData\nStartKernPairs 2\nKPX A V -80\nKPX V A -70\nEndKernPairs\nEndKernData\n" +
                    kAfmComposites + "EndFontMetrics\n",
       {"A V -80", "V A -70"}},
      // A count that says more than the lines: the block ends at EndKernPairs all the same.
      {"count too high", kAfmHead + "StartKernData\nStartKernPairs 3\nKPX A V -80\nKPX V A -70\nEndKernPairs\n"
                                    "EndKernData\nEndFontMetrics\n",
       {"A V -80", "V A -70"}},
      // Comments, KPY lines and names too long for a record are carried over as they are.
      {"other lines", kAfmHead + "StartKernData\nStartKernPairs 4\nComment pairs of A\nKPX A V -80\n"
                                 "KPY A V 5\nKPX A Ocircumflexhookabove -27.778\nKPX V A -70.5\nEndKernPairs\n"
                                 "EndKernData\nEndFontMetrics\n",
       {"A V -80", "V A -70"}},
      {"CR LF", "StartFontMetrics 2.0\r\nStartKernData\r\nStartKernPairs 1\r\nKPX A V -80\r\nEndKernPairs\r\n"
                "EndKernData\r\nEndFontMetrics\r\n",
       {"A V -80"}},
  };
  for (const Case& c : cases) {
    KerningData k;
    const std::string in = Path("in.afm", c.text);
    ASSERT_EQ(k.ReadAFM(in.c_str()), 0) << c.what;
    EXPECT_EQ(k.m_nFileKind, 1);
    EXPECT_EQ(k.m_szPath, in);
    EXPECT_EQ(Pairs(k), c.pairs) << c.what;
    // The header is everything before StartKernData with its own line ends, so the CR LF case
    // keeps "\r\n" here although the block itself is written with LF.
    EXPECT_EQ(k.HeaderText(), c.text.substr(0, c.text.find("StartKernData"))) << c.what;
    const std::string out = dir / "out.afm";
    ASSERT_EQ(k.WriteAFM(out.c_str()), 0) << c.what;
    std::string expected = c.text;
    if (std::string(c.what) == "CR LF") {  // the block is written with LF
      expected = "StartFontMetrics 2.0\r\nStartKernData\nStartKernPairs 1\nKPX A V -80\nEndKernPairs\nEndKernData\n"
                 "EndFontMetrics\r\n";
    }
    // The writer counts the lines itself and does not repeat the number it read: the file said 3,
    // two KPX lines follow, so 2 is written. The 7 is the length of "Pairs 3".
    if (std::string(c.what) == "count too high") expected.replace(expected.find("Pairs 3"), 7, "Pairs 2");
    EXPECT_EQ(Slurp(out), expected) << c.what;
    // A kind of -1 means that no file is open. Without this the destructor at the end of the round
    // would put its save question.
    k.m_nFileKind = -1;
  }
}

// Only touched pairs get a new line. A V keeps the text -80.25 although its value reads as -80, V
// A changes from -70 to -65 in its place, and A A follows the existing lines, which raises the
// count from 2 to 3. The composites after the block stay where they were, even though the file is
// written over its own input.
TEST_F(KerningTest, ChangedAndNewPairsAreWrittenInTheBlock) {
  KerningData k;
  const std::string in = Path("in.afm", kAfmHead + "StartKernData\nStartKernPairs 2\nKPX A V -80.25\nKPX V A -70\n"
                                                   "EndKernPairs\nEndKernData\n" + kAfmComposites + "EndFontMetrics\n");
  ASSERT_EQ(k.ReadAFM(in.c_str()), 0);
  EXPECT_EQ(k.GetKernValue("A", "V"), -80);
  k.SetPairValue(1, -65);
  const int added = k.AddPair("A", "A");
  EXPECT_EQ(added, 2);
  k.SetPairValue(added, 12);
  EXPECT_EQ(k.FindPair("A", "A"), 2);
  EXPECT_EQ(k.GetKernValue("A", "A"), 12);
  // The name has 20 letters. The refused pair leaves nothing behind: the count written below is 3,
  // not 4.
  EXPECT_EQ(k.AddPair("A", "Ocircumflexhookabove"), -1);  // longer than a record holds
  ASSERT_EQ(k.WriteAFM(in.c_str()), 0);
  EXPECT_EQ(Slurp(in), kAfmHead + "StartKernData\nStartKernPairs 3\nKPX A V -80.25\nKPX V A -65\nKPX A A 12\n"
                                  "EndKernPairs\nEndKernData\n" + kAfmComposites + "EndFontMetrics\n");
  k.m_nFileKind = -1;
}

// The header ends at EndFontMetrics if that keyword is there and is otherwise the whole text, down
// to an empty file. In either case the written file ends with the keyword, and the kerning block
// stands directly before it.
TEST_F(KerningTest, AfmFilesWithoutKerningGetABlockBeforeTheirEnd) {
  struct Case {
    std::string text, header, written;
  } cases[] = {
      {kAfmHead + "EndFontMetrics\n", kAfmHead,
       kAfmHead + "StartKernData\nStartKernPairs 1\nKPX A V -50\nEndKernPairs\nEndKernData\nEndFontMetrics\n"},
      // Neither keyword: the whole text is kept.
      {"StartFontMetrics 2.0\nFontName X", "StartFontMetrics 2.0\nFontName X",
       "StartFontMetrics 2.0\nFontName X\nStartKernData\nStartKernPairs 1\nKPX A V -50\nEndKernPairs\nEndKernData\n"
       "EndFontMetrics\n"},
      {"", "", "StartKernData\nStartKernPairs 1\nKPX A V -50\nEndKernPairs\nEndKernData\nEndFontMetrics\n"},
  };
  for (const Case& c : cases) {
    KerningData k;
    const std::string in = Path("in.afm", c.text);
    ASSERT_EQ(k.ReadAFM(in.c_str()), 0);
    EXPECT_EQ(k.PairCount(), 0);
    EXPECT_EQ(k.GetKernValue("A", "V"), 0);
    EXPECT_EQ(k.FindPair("A", "V"), -1);
    EXPECT_EQ(k.HeaderText(), c.header);
    // Saved without pairs: the text and the end line.
    ASSERT_EQ(k.WriteAFM((dir / "none.afm").c_str()), 0);
    // A line end is added only when the header has text that lacks one. "FontName X" gets a
    // newline before EndFontMetrics, while the empty header must not produce a blank first line.
    EXPECT_EQ(Slurp(dir / "none.afm"), c.header + (c.header.empty() || c.header.back() == '\n' ? "" : "\n") +
                                           "EndFontMetrics\n");
    // The index returned by AddPair goes straight into SetPairValue, which works here because both
    // names fit a record. A result of -1 would not be a usable index.
    k.SetPairValue(k.AddPair("A", "V"), -50);
    ASSERT_EQ(k.WriteAFM(in.c_str()), 0);
    EXPECT_EQ(Slurp(in), c.written);
    k.m_nFileKind = -1;
  }
}

// A failed read must not clear what is already loaded: kind, path and pairs still belong to
// good.afm after each attempt. A read-only file is refused for reading too, not just for writing.
TEST_F(KerningTest, FilesThatCannotBeOpenedLeaveTheState) {
  KerningData k;
  EXPECT_EQ(k.m_nFileKind, -1);
  EXPECT_EQ(k.GetKernValue("A", "V"), 0);
  EXPECT_EQ(k.FindPair("A", "V"), -1);
  const std::string good = Path("good.afm", kAfmHead + "StartKernData\nStartKernPairs 1\nKPX A V -80\nEndKernPairs\n"
                                                       "EndKernData\nEndFontMetrics\n");
  ASSERT_EQ(k.ReadAFM(good.c_str()), 0);
  const std::string locked = Path("locked.fea", "feature kern {\npos A V 10;\n} kern;\n");
  ::chmod(locked.c_str(), 0444);
  // The three paths fail for different reasons: no write permission, no such file, and a folder in
  // place of a file. Both readers are tried on each, regardless of the file's extension.
  for (const std::string& path : {locked, dir / "missing.afm", dir.path}) {
    EXPECT_EQ(k.ReadAFM(path.c_str()), -1) << path;
    EXPECT_EQ(k.ReadFeatureFile(path.c_str()), -1) << path;
    EXPECT_EQ(k.m_nFileKind, 1);
    EXPECT_EQ(k.m_szPath, good);
    EXPECT_EQ(k.GetKernValue("A", "V"), -80);
  }
  // A file that cannot be written is left as it was.
  EXPECT_EQ(k.WriteAFM(locked.c_str()), -1);
  EXPECT_EQ(Slurp(locked), "feature kern {\npos A V 10;\n} kern;\n");
  EXPECT_EQ(k.WriteAFM((dir / "no/such/folder.afm").c_str()), -1);
  k.m_nFileKind = -1;
}

// The inner blocks fix the moment at which each store is destroyed, because the destructor itself
// may ask and write. The first store is closed beforehand and must stay silent; the second still
// has its file open when its block ends.
TEST_F(KerningTest, SavingAsksAndReportsAFailedWrite) {
  const std::string text = kAfmHead + "EndFontMetrics\n";
  const std::string path = Path("k.afm", text);
  {
    KerningData k;
    ASSERT_EQ(k.ReadAFM(path.c_str()), 0);
    k.AddPair("A", "V");
    // The answers are used in order, so the first call is cancelled and leaves the file alone, and
    // the second one writes. Both calls return 0, which means the return value does not tell
    // whether anything was saved.
    ui.answers = {IDCANCEL, IDOK};
    EXPECT_EQ(k.AskSave(), 0);
    EXPECT_EQ(Slurp(path), text);
    EXPECT_EQ(k.AskSave(), 0);
    EXPECT_NE(Slurp(path).find("KPX A V 0\n"), std::string::npos);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].text, "Save Kerning Data to AFM file " + path + " ?");
    EXPECT_EQ(ui.shown[0].type, MB_OKCANCEL);
    // The file has become read-only: the write fails, is reported and changes nothing.
    const std::string before = Slurp(path);
    ::chmod(path.c_str(), 0444);
    // The pair is changed first so that a successful write would give a different file. Without
    // that, finding the old text again would prove nothing.
    k.SetPairValue(0, -30);
    ui.answers = {IDOK};
    ui.shown.clear();
    k.AskSave();
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_NE(ui.shown[1].text.find("Failed to save " + path), std::string::npos);
    EXPECT_EQ(Slurp(path), before);
    // Closing asks once more and leaves no file open.
    ui.answers = {IDCANCEL};
    ui.shown.clear();
    EXPECT_EQ(k.CloseFile(), 0);
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(k.m_nFileKind, -1);
    EXPECT_EQ(k.PairCount(), 0);
    // Emptied so that whatever is recorded after this point can come only from the destructor.
    ui.shown.clear();
  }
  EXPECT_TRUE(ui.shown.empty());  // no file open: the destructor asks nothing
  const std::string fea = Path("k.fea", "feature kern {\n} kern;\n");
  ui.answers = {IDOK};
  {
    KerningData k;
    ASSERT_EQ(k.ReadFeatureFile(fea.c_str()), 0);
    k.SetPairValue(k.AddPair("A", "V"), -5);
  }  // the destructor asks and writes
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Save Feature File " + fea + " ?");
  EXPECT_EQ(Slurp(fea), "feature kern {\npos A V -5;\n} kern;\n");
}

// Covers a class on one line, a class inside a comment, which must not count, and a class whose
// members run over a line break.
const std::string kFeaHead =
    "languagesystem DFLT dflt;\n"
    "@UC = [A V W];\n"
    "# @Comment = [x];\n"
    "@LC = [a\n  v w];\n";

// The classes are looked up in the header text kept by the store, not in the kern feature. The
// glyph x stands only in the commented class and languagesystem stands outside the brackets, so
// neither has a class.
TEST_F(KerningTest, GlyphClassesComeFromTheHeaderText) {
  KerningData k;
  const std::string path = Path("k.fea", kFeaHead + "feature kern {\n} kern;\n");
  ASSERT_EQ(k.ReadFeatureFile(path.c_str()), 0);
  EXPECT_EQ(k.HeaderText(), kFeaHead);
  struct Case {
    const char *glyph, *cls;
  } cases[] = {{"A", "@UC"}, {"W", "@UC"}, {"v", "@LC"}, {"w", "@LC"}, {"x", ""}, {"languagesystem", ""},
               {"@LC", "@UC"}};
  for (const Case& c : cases) {
    // Zero filled, so a glyph without a class compares as an empty string whether or not the
    // function writes to the buffer.
    char out[20] = {};
    k.FindGlyphClass(c.glyph, out);
    EXPECT_STREQ(out, c.cls) << c.glyph;
  }
  k.m_nFileKind = -1;
}

// The list is searched from the front and a class name matches its members. For A V the pair "@UC
// V" at index 0 is met before the exact pair at index 1, so the value is -80 and not -40. The line
// with the bracketed group "[A W]" gives no pair and takes no index, which is why "v @LC" has
// index 2, but the line is kept in the file.
TEST_F(KerningTest, FeatureFilesKeepTheirOtherFeaturesAndClassPairsListedFirstWin) {
  const std::string kern =
      "feature kern {\n"
      "  # class pairs first\n"
      "  pos @UC V -80;\n"
      "  pos A V -40;\n"
      "  pos [A W] a -3;\n"
      "  pos v @LC -12;\n"
      "} kern;\n";
  const std::string later = "\nfeature liga {\n  sub f i by fi;\n} liga;\n";
  const std::string path = Path("k.fea", kFeaHead + kern + later);
  KerningData k;
  ASSERT_EQ(k.ReadFeatureFile(path.c_str()), 0);
  EXPECT_EQ(Pairs(k), (std::vector<std::string>{"@UC V -80", "A V -40", "v @LC -12"}));
  EXPECT_EQ(k.TrailerText(), later);
  struct Case {
    const char *left, *right;
    int index, value;
  } cases[] = {{"A", "V", 0, -80}, {"W", "V", 0, -80}, {"V", "A", -1, 0}, {"v", "w", 2, -12}, {"v", "A", -1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(k.FindPair(c.left, c.right), c.index) << c.left << c.right;
    EXPECT_EQ(k.GetKernValue(c.left, c.right), c.value) << c.left << c.right;
  }
  // These calls take the class names from the caller beside the glyph names and need no lookup. In
  // the second one x belongs to no class of the header, yet passing @LC for it matches "v @LC" and
  // gives -12.
  EXPECT_EQ(k.FindClassPair("A", "@UC", "V", ""), 0);
  EXPECT_EQ(k.GetClassKernValue("v", "", "x", "@LC"), -12);
  // Written without a change, the file must come back byte for byte, including the comment and the
  // indentation inside the feature.
  ASSERT_EQ(k.WriteFeatureFile(path.c_str()), 0);
  EXPECT_EQ(Slurp(path), kFeaHead + kern + later);
  // Index 1 is "A V", whose line is now built anew and so loses its two leading spaces. The added
  // pair goes directly before the closing "} kern;", and the untouched lines keep their layout.
  k.SetPairValue(1, -45);
  k.SetPairValue(k.AddPair("@UC", "@LC"), -7);
  ASSERT_EQ(k.WriteFeatureFile(path.c_str()), 0);
  EXPECT_EQ(Slurp(path), kFeaHead +
                             "feature kern {\n"
                             "  # class pairs first\n"
                             "  pos @UC V -80;\n"
                             "pos A V -45;\n"
                             "  pos [A W] a -3;\n"
                             "  pos v @LC -12;\n"
                             "pos @UC @LC -7;\n"
                             "} kern;\n" + later);
  k.m_nFileKind = -1;
}

// Here the whole text becomes the header, since there is no kern feature to split it at. The
// feature is written even with no pairs, and the second save replaces it instead of adding another
// one after it.
TEST_F(KerningTest, AFeatureFileWithoutKerningGetsTheFeatureAtItsEnd) {
  const std::string text = kFeaHead + "feature liga {\n  sub f i by fi;\n} liga;\n";
  const std::string path = Path("k.fea", text);
  KerningData k;
  ASSERT_EQ(k.ReadFeatureFile(path.c_str()), 0);
  EXPECT_EQ(k.HeaderText(), text);
  EXPECT_EQ(k.GetKernValue("A", "V"), 0);
  ASSERT_EQ(k.WriteFeatureFile(path.c_str()), 0);
  EXPECT_EQ(Slurp(path), text + "feature kern {\n} kern;\n");
  k.SetPairValue(k.AddPair("A", "V"), -20);
  ASSERT_EQ(k.WriteFeatureFile(path.c_str()), 0);
  EXPECT_EQ(Slurp(path), text + "feature kern {\npos A V -20;\n} kern;\n");
  k.m_nFileKind = -1;
}

TEST_F(KerningTest, TruncatedFilesReadAsFarAsTheyGo) {
  struct Case {
    const char* what;
    // Selects the reader and the writer: 1 for the AFM calls, 2 for the feature file calls.
    int kind;
    // A std::string and not a char pointer, because one case has a NUL byte in its middle. With
    // the s suffix on that literal the text after the NUL is kept, so the reader has to get past
    // the broken line and still find "A V -9".
    std::string text;
    std::vector<std::string> pairs;
  } cases[] = {
      {"afm in a pair", 1, "StartKernData\nStartKernPairs 2\nKPX A V -80\nKPX V", {"A V -80"}},
      {"afm at the count", 1, "StartKernData\nStartKern", {}},
      {"afm at the keyword", 1, "StartKernData", {}},
      {"fea in a pair", 2, "feature kern {\npos A V -8;\npos A", {"A V -8"}},
      {"fea at the keyword", 2, "feature kern ", {}},
      {"nul bytes", 1, "StartKernData\nKPX A\0 V -8\nKPX A V -9\n"s, {"A V -9"}},
  };
  for (const Case& c : cases) {
    KerningData k;
    const std::string path = Path("t", c.text);
    ASSERT_EQ(c.kind == 1 ? k.ReadAFM(path.c_str()) : k.ReadFeatureFile(path.c_str()), 0) << c.what;
    EXPECT_EQ(Pairs(k), c.pairs) << c.what;
    ASSERT_EQ(c.kind == 1 ? k.WriteAFM(path.c_str()) : k.WriteFeatureFile(path.c_str()), 0) << c.what;
    // What was read comes back before anything the writer adds.
    EXPECT_EQ(Slurp(path).compare(0, c.text.size(), c.text), 0) << c.what;
    k.m_nFileKind = -1;
  }
}

}  // namespace
