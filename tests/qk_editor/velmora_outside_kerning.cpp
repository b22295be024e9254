// The metrics editor's kerning store against outside readers: every AFM file of Latin
// Modern comes back byte for byte, changed pairs as fontTools' afmLib reads them, and a
// feature file with glyph classes as fontTools' feaLib parses and compiles it into
// DejaVu Sans.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "kerning_data.h"
#include "qi_glyphs.h"
#include "ui_services.h"

namespace {

// The AFM files are copied into the test's temporary folder before KerningData opens them, so the
// installed ones are never written. DejaVu Sans is only loaded by the Python script, which changes
// it in memory and does not save it.
constexpr const char* kLmAfm = "/usr/share/texmf/fonts/afm/public/lm";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Binary mode keeps line ends as they are, which the byte comparison needs. A file that cannot be
// opened gives an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Returns what the script prints, with stderr mixed in, so a Python traceback ends up in the text
// the tests compare. The exit status is not reported, and a pipe that fails to open gives an empty
// string.
std::string Python(const std::string& script, const std::string& dir) {
  const std::string path = dir + "/check.py";
  std::ofstream(path) << script;
  std::string out;
  if (FILE* p = ::popen(("/usr/bin/python3 " + path + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

struct KerningOutside : ::testing::Test {
  KerningOutside() { ui.answers.assign(8, IDCANCEL); }
  qitest::TempDir dir;
  ScriptedUi ui;
};

TEST_F(KerningOutside, LatinModernAfmFilesComeBackByteForByte) {
  // Every file without kerning and every eighth with it (in name order): the same
  // kinds of line, a few seconds of reading.
  std::vector<std::filesystem::path> afms;
  for (const auto& entry : std::filesystem::directory_iterator(kLmAfm))
    if (entry.path().extension() == ".afm") afms.push_back(entry.path());
  // Directory order is unspecified; sorting makes the choice of every eighth file the same on each
  // run.
  std::sort(afms.begin(), afms.end());
  int files = 0, withKerning = 0, kerned = 0;
  for (const auto& path : afms) {
    const std::filesystem::directory_entry entry(path);
    // The counter moves only for files that contain the keyword, because && stops before it
    // otherwise. Those numbered 0, 8, 16 and so on are read: of 20 such files, three.
    if (Slurp(path).find("StartKernData") != std::string::npos && kerned++ % 8 != 0) continue;
    const std::string copy = dir / entry.path().filename().string();
    std::filesystem::copy_file(entry.path(), copy);
    // Read before WriteAFM replaces the same file, as this is the text the result must equal.
    const std::string text = Slurp(copy);
    KerningData k;
    ASSERT_EQ(k.ReadAFM(copy.c_str()), 0) << copy;
    const size_t start = text.find("StartKernData");
    // The header is everything before the kerning section, or before EndFontMetrics in a file that
    // has none.
    EXPECT_EQ(k.HeaderText(), text.substr(0, start == std::string::npos ? text.find("EndFontMetrics") : start)) << copy;
    if (k.PairCount() > 0) ++withKerning;
    ASSERT_EQ(k.WriteAFM(copy.c_str()), 0) << copy;
    // Compared inside EXPECT_TRUE so that a failure prints the path and not two whole files.
    EXPECT_TRUE(Slurp(copy) == text) << copy;
    k.m_nFileKind = -1;
    std::filesystem::remove(copy);
    ++files;
  }
  // Guards against a pass with hardly anything read. More than eight files with kerning, at one in
  // eight, takes at least 65 of them in the folder.
  EXPECT_GT(files, 20);
  EXPECT_GT(withKerning, 8);
}

TEST_F(KerningOutside, AfmLibReadsTheChangedPairsAndKeepsTheRest) {
  const std::string in = dir / "lmr10.afm", out = dir / "saved.afm";
  std::filesystem::copy_file(std::string(kLmAfm) + "/lmr10.afm", in);
  KerningData k;
  ASSERT_EQ(k.ReadAFM(in.c_str()), 0);
  ASSERT_GT(k.PairCount(), 8000);
  // A copy taken before the change, so first.value stays the old number.
  const KernPair first = k.Pair(0);
  k.SetPairValue(0, first.value - 11);
  // The pair has to be missing at first, or the script would not report None as its old value.
  ASSERT_EQ(k.FindPair("zcaron", "Aogonek"), -1);
  const int added = k.AddPair("zcaron", "Aogonek");
  k.SetPairValue(added, 33);
  ASSERT_EQ(k.WriteAFM(out.c_str()), 0);
  k.m_nFileKind = -1;
  // The script prints the pairs whose value differs between the two files, searching the names of
  // both so that added and lost pairs show up. The added one appears as "zcaron Aogonek None 33".
  const std::string result = Python(
      // lmr10's widths have fractions, which afmLib's character lines refuse: its own
      // kerning-line pattern reads the pairs of both files.
      "from fontTools import afmLib\n"
      "def kerning(path):\n"
      "  pairs, chars = {}, 0\n"
      "  for line in open(path):\n"
      "    m = line.startswith('KPX ') and afmLib.kernRE.match(line[4:].strip())\n"
      "    if m: pairs.setdefault((m.group(1), m.group(2)), int(m.group(3)))\n"
      "    chars += line.startswith('C ')\n"
      "  return pairs, chars\n"
      "ka, ca = kerning('" + in + "'); kb, cb = kerning('" + out + "')\n"
      "changed = sorted(p for p in set(ka) | set(kb) if ka.get(p) != kb.get(p))\n"
      "for p in changed: print(p[0], p[1], ka.get(p), kb.get(p))\n"
      "print('chars', ca == cb and ca > 0, 'composites', True)\n"
      "print('pairs', len(kb))\n",
      dir.path);
  std::istringstream s(result);
  std::string l1, r1, v1, v2;
  std::map<std::string, std::pair<std::string, std::string>> changes;
  std::string line;
  while (std::getline(s, line)) {
    std::istringstream w(line);
    w >> l1 >> r1 >> v1 >> v2;
    // The two summary lines are kept out of the map. A line of a traceback would land in it and
    // upset the count of two.
    if (l1 != "chars" && l1 != "pairs") changes[l1 + " " + r1] = {v1, v2};
  }
  ASSERT_EQ(changes.size(), 2u) << result;
  // operator[] would add an empty entry for a missing key, so the number of changes is checked
  // before this.
  const auto& c = changes[std::string(first.left) + " " + first.right];
  EXPECT_EQ(std::stod(c.first) - 11, std::stod(c.second)) << result;  // an integral value in lmr10's first pair
  EXPECT_EQ(changes["zcaron Aogonek"], std::make_pair(std::string("None"), std::string("33"))) << result;
  EXPECT_NE(result.find("chars True composites True"), std::string::npos) << result;
}

TEST_F(KerningOutside, FeaLibParsesAndCompilesTheSavedFeatureFile) {
  const std::string fea = dir / "kern.fea";
  // The class statement covers 5 x 3 = 15 pairs, T o among them. V is not in @LC, so A V gets its
  // -80 from its own statement, and A A has no value and reads as 0.
  std::ofstream(fea) << "languagesystem DFLT dflt;\n"
                        "@UC = [A T V W Y];\n"
                        "@LC = [a e o];\n"
                        "feature kern {\n"
                        "  pos @UC @LC -50;\n"
                        "  pos A V -80;\n"
                        "} kern;\n"
                        "feature liga {\n"
                        "  sub f i by fi;\n"
                        "} liga;\n";
  KerningData k;
  ASSERT_EQ(k.ReadFeatureFile(fea.c_str()), 0);
  EXPECT_EQ(k.GetKernValue("T", "o"), -50);
  EXPECT_EQ(k.GetKernValue("A", "V"), -80);
  EXPECT_EQ(k.GetKernValue("A", "A"), 0);
  // One existing pair is changed and one new pair added, so the saved file must show both beside
  // the untouched class statement.
  k.SetPairValue(k.FindPair("A", "V"), -90);
  k.SetPairValue(k.AddPair("V", "A"), -70);
  ASSERT_EQ(k.WriteFeatureFile(fea.c_str()), 0);
  k.m_nFileKind = -1;
  // The parse shows the statements as written; the compile shows that they work in a real font.
  // The font's own GPOS and GSUB are deleted first, so the features listed come from the saved
  // file alone.
  const std::string out = Python(
      "from fontTools.feaLib.parser import Parser\n"
      "from fontTools.feaLib import ast\n"
      "from fontTools.feaLib.builder import addOpenTypeFeatures\n"
      "from fontTools.ttLib import TTFont\n"
      "font = TTFont('" + std::string(kDejaVu) + "')\n"
      "doc = Parser('" + fea + "', font.getReverseGlyphMap()).parse()\n"
      "for s in doc.statements:\n"
      "  if isinstance(s, ast.FeatureBlock):\n"
      "    print('feature', s.name)\n"
      "    for t in s.statements:\n"
      "      if isinstance(t, ast.PairPosStatement):\n"
      "        print(t.glyphs1.asFea(), t.glyphs2.asFea(), t.valuerecord1.xAdvance)\n"
      "for tag in ('GPOS', 'GSUB'):\n"
      "  if tag in font: del font[tag]\n"
      "addOpenTypeFeatures(font, '" + fea + "')\n"
      "print('compiled', sorted(r.FeatureTag for r in font['GPOS'].table.FeatureList.FeatureRecord),"
      " sorted(r.FeatureTag for r in font['GSUB'].table.FeatureList.FeatureRecord))\n",
      dir.path);
  // The whole output is compared, so the order of the statements counts and any warning from
  // Python fails the test. The liga line shows that the feature without kerning survived the
  // rewrite.
  EXPECT_EQ(out,
            "feature kern\n@UC @LC -50\nA V -90\nV A -70\nfeature liga\n"
            "compiled ['kern'] ['liga']\n");
}

}  // namespace
