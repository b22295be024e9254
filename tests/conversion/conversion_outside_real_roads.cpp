// Every export road run for real on real fonts: each font is imported into a QK and a BE
// font at the import body with the standard layout (ConvertToBEQK), then exported to every
// kind with the standard layout as File>Export Font does (ConvertFromBEQK) with the
// installed engines: the QI hinting engine, the TrueType and Type 1 runs, makeotfexe and
// feaLib. check_real_roads.py then checks each output with ots-sanitize, fontTools,
// FreeType, t1lint, Ghostscript and afmLib, and compares it with the source: glyph set,
// character map, advance widths, kerning pairs and outline overlap at 200 ppem. It prints
// one line of figures per kind. One font per road runs by default; KORRIN_FULL_FONTS=1
// runs every font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "conversion_test.h"
#include "engine_entries.h"
#include "format_converter.h"
#include "hot_driver.h"
#include "installed_engines.h"
#include "kfm_info.h"
#include "qk_record_file.h"
#include "roads_test.h"

namespace {
namespace fs = std::filesystem;

struct RoadFont {
  const char* label;
  const char* path;
  int target;  // 0 BE, 1 QK
  bool always; // in the default set
};

// The default set takes each import road once (TrueType, Type 1, OpenType CFF) and each
// target once; the rest joins with KORRIN_FULL_FONTS=1.
const RoadFont kFonts[] = {
    {"LiberationSans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 0, true},
    {"lmr10", "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb", 1, true},
    {"TeXGyreHeros", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf", 0, true},
    {"LiberationSans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 1, false},
    {"LiberationSerif", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", 0, false},
    {"LiberationSerif", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", 1, false},
    {"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, false},
    {"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 1, false},
    {"DejaVuSerif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", 0, false},
    {"DejaVuSerif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", 1, false},
    {"TeXGyreHeros", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf", 1, false},
    {"TeXGyreTermes", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf", 0, false},
    {"TeXGyreTermes", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf", 1, false},
    {"TeXGyrePagella", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrepagella-regular.otf", 0, false},
    {"TeXGyrePagella", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrepagella-regular.otf", 1, false},
    {"lmr10", "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb", 0, false},
    {"LatinModernRoman10", "/usr/share/texmf/fonts/opentype/public/lm/lmroman10-regular.otf", 0, false},
    {"LatinModernRoman10", "/usr/share/texmf/fonts/opentype/public/lm/lmroman10-regular.otf", 1, false},
};

bool FullFonts() {
  const char* v = std::getenv("KORRIN_FULL_FONTS");
  return v && std::string(v) == "1";
}

std::string Python() {
  const char* p = std::getenv("KORRIN_PYTHON");
  return p && *p ? p : "/usr/bin/python3";
}

const char* const kKindDirs[4] = {"truetype", "type1", "cff", "opentype-tt"};

// The roads of one source: the import into a QK or BE font, then the exports, each
// into dir/<kind>/; the listing of the whole road goes to dir/listing.txt.
struct DataFolder {
  DataFolder() { UseDataFolder(); }
};

struct Road {
  DataFolder data;  // before the converter, which takes its layout folder when made
  roads_test::Log log;
  CZVXFormatConverter c;
  std::string dir, font;
  Road(const std::string& folder, const std::string& title, int target)
      : dir(folder), font(folder + "/" + title + (target == 1 ? ".qk" : ".be")) {
    c.SetLogList(&log.log);
    c.SetOverwrite(1);
    fs::create_directories(dir);
  }
  ~Road() { c.SetLogList(nullptr); }
  int Import(const std::string& source, int target) {
    CString cha, key;
    c.EvalChaLayout(cha, key, 0, c.EvalImportType(source.c_str(), target));
    return c.ConvertToBEQK(source.c_str(), cha, 15000, target, font.c_str());
  }
  // The output path of the kind; cha empty: the standard layout of the kind.
  std::string Output(int kind) const {
    CZVXFormatConverter e;
    return e.EvalExportPath(font.c_str(), (dir + "/" + kKindDirs[kind]).c_str(), kind).str();
  }
  int Export(int kind, const std::string& chaPath = "") {
    fs::create_directories(dir + "/" + kKindDirs[kind]);
    CString cha, key;
    c.EvalChaLayout(cha, key, 1, c.EvalExportType(font.c_str(), kind));
    if (!chaPath.empty()) cha = chaPath.c_str();
    const std::string output = Output(kind);
    c.WriteMessage(CString("+ export to \"") + output.c_str() + "\"", 1);
    return c.ConvertFromBEQK(font.c_str(), cha, key, kind, output.c_str());
  }
  // Import, then every kind: the statuses in that order.
  std::vector<int> All(const std::string& source, int target) {
    std::vector<int> status{Import(source, target)};
    for (int kind = 0; kind < 4 && status[0] == 0; ++kind) status.push_back(Export(kind));
    return status;
  }
  std::string Listing() {
    const std::string text = log.Text();
    std::ofstream(dir + "/listing.txt") << text;
    return text;
  }
};

// check_real_roads.py on the outputs of dir: 0 when every check passed; its figures go
// to standard output, its faults to fault.
int Check(const std::string& source, const std::string& dir, const std::string& label, std::string& fault) {
  const std::string cmd = Python() + " " + KORRIN_SOURCE_DIR + "/tests/conversion/check_real_roads.py '" + source +
                          "' '" + dir + "' " + label + " > '" + dir + "/check.out' 2> '" + dir + "/check.err'";
  const int rc = std::system(cmd.c_str());
  std::printf("%s", ReadAll(dir + "/check.out").c_str());
  fault = ReadAll(dir + "/check.err");
  return rc;
}

// The installed engines for the time of a test.
struct RealEngines {
  EngineEntries before = engine_entries();
  RealEngines() { install_qi_truetype_engines(); }
  ~RealEngines() { install_engine_entries(before); }
};

bool HaveKit() { return fs::exists("/usr/libexec/afdko/makeotfexe"); }

void PrintTo(const RoadFont& f, std::ostream* os) { *os << f.label << (f.target ? " to QK" : " to BE"); }

class RealRoads : public testing::TestWithParam<RoadFont> {};

TEST_P(RealRoads, EveryKindIsValidAndKeepsTheSource) {
  const RoadFont& f = GetParam();
  if (!f.always && !FullFonts()) GTEST_SKIP() << "runs with KORRIN_FULL_FONTS=1";
  if (!fs::exists(f.path)) GTEST_SKIP() << f.path << " is not installed";
  if (!HaveKit()) GTEST_SKIP() << "afdko-bin is not installed";
  RealEngines engines;
  ScopedTempDir tmp;
  const std::string label = std::string(f.label) + (f.target ? "-qk" : "-be");
  const char* keep = std::getenv("KORRIN_ROADS_KEEP");
  const std::string dir = keep && *keep ? std::string(keep) + "/" + label : tmp.path();
  Road road(dir, f.label, f.target);
  const std::vector<int> status = road.All(f.path, f.target);
  const std::string listing = road.Listing();
  ASSERT_EQ(status, std::vector<int>(5, 0)) << listing;
  std::string fault;
  EXPECT_EQ(Check(f.path, dir, label, fault), 0) << fault;
}

std::string Name(const testing::TestParamInfo<RoadFont>& p) {
  return std::string(p.param.label) + (p.param.target ? "Qk" : "Be");
}

INSTANTIATE_TEST_SUITE_P(Fonts, RealRoads, testing::ValuesIn(kFonts), Name);

// The faults the real roads showed, each on a small font made from a packaged one (its
// characters with their kerning), through the whole road with the real engines.
class RealRoadMends : public testing::Test {
 protected:
  ScopedTempDir tmp;
  RealEngines engines;
  // A subset of the characters of text (UTF-8) of a packaged font; renames OLD=NEW give
  // glyphs other names. Empty when the font or a tool is missing.
  std::string Subset(const char* font, const std::string& text, const std::string& renames = "") {
    if (!fs::exists(font) || !HaveKit()) return "";
    const std::string ext = fs::path(font).extension().string();
    const std::string out = tmp / ("source" + ext);
    const std::string cmd = Python() + " " + KORRIN_SOURCE_DIR + "/tests/conversion/check_real_roads.py subset '" +
                            font + "' '" + out + "' '" + text + "' " + renames;
    return std::system(cmd.c_str()) == 0 ? out : "";
  }
  // A Type 1 font of the named glyphs (blank-separated) of a packaged one, with
  // make_type1_seeds.py. Empty when the font or a tool is missing.
  std::string Type1Seed(const std::string& font, const std::string& names) {
    if (!fs::exists(font) || !HaveKit() || std::system("t1asm --version > /dev/null 2>&1") != 0) return "";
    const std::string cmd = Python() + " " + KORRIN_SOURCE_DIR + "/tests/conversion/make_type1_seeds.py '" + font +
                            "' '" + tmp.path() + "' " + names + " > '" + (tmp / "seed.out") + "' 2>&1";
    if (std::system(cmd.c_str()) != 0) {
      ADD_FAILURE() << ReadAll(tmp / "seed.out");
      return "";
    }
    std::string joined = names;
    std::replace(joined.begin(), joined.end(), ' ', '-');
    return tmp / (fs::path(font).stem().string() + "-" + joined + ".pfb");
  }
  // The whole road of a source to every kind, then the checks of check_real_roads.py;
  // the listing. The outputs are in tmp/road.
  std::string RoadAndCheck(const std::string& source, const std::string& title, int target) {
    Road road(tmp / "road", title, target);
    EXPECT_EQ(road.All(source, target), std::vector<int>(5, 0)) << road.Listing();
    const std::string listing = road.Listing();
    std::string fault;
    EXPECT_EQ(Check(source, tmp / "road", title + (target ? "-qk" : "-be"), fault), 0) << fault;
    return listing;
  }
};

// Small faces made from packaged fonts through the whole road with the real engines,
// each kind checked against its source (check_real_roads.py: the italic angle of every
// kind and the caret slope, every glyph above the overlap floor, each glyph name once,
// t1lint clean).
struct FaceCase {
  const char* label;
  const char* font;
  int target;          // 0 BE, 1 QK
  const char* glyphs;  // Type 1: glyph names, blank-separated; else the characters (UTF-8)
};

void PrintTo(const FaceCase& f, std::ostream* os) { *os << f.label << (f.target ? " to QK" : " to BE"); }

const char kLm[] = "/usr/share/texmf/fonts/type1/public/lm/";
const FaceCase kFaces[] = {
    // Slanted Type 1, both roads: the angle was lost in TrueType and a tenth of it in Type 1
    // and CFF.
    {"lmro10", "lmro10.pfb", 1, "H o T"},
    {"lmro10", "lmro10.pfb", 0, "H o T"},
    // Slanted CFF: the angle was lost in TrueType.
    {"PagellaItalic", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrepagella-italic.otf", 0, "Ho\u0162"},
    // Latin Modern's cedilla letters went to U+021A's glyphs (the comma forms).
    {"lmr10", "lmr10.pfb", 1, "T t Tcedilla tcedilla Tcommaaccent tcommaaccent"},
    // A slanted TrueType face on the QK road (its U+01E4, outside the standard layout,
    // is checked by AContourOfNoLengthLeavesTheQkRecordWhole).
    {"DejaVuSerifBoldItalic", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf", 1, "G\u01E4"},
    // The cusp inside the nine's bowl was exported as a smooth joint on the BE road.
    {"lmtlco10", "lmtlco10.pfb", 0, "nine six"},
    // A CFF version text "Version 1.959": the CFF export failed at the kit, TrueType said
    // "Version Version 1.959" with revision 1.0.
    {"LatinModernMath", "/usr/share/texmf/fonts/opentype/public/lm-math/latinmodern-math.otf", 1, "AB"},
};

class RealRoadFaces : public RealRoadMends, public testing::WithParamInterface<FaceCase> {};

TEST_P(RealRoadFaces, EveryKindKeepsTheSourceFace) {
  const FaceCase& f = GetParam();
  const std::string source =
      std::strchr(f.font, '/') ? Subset(f.font, f.glyphs) : Type1Seed(std::string(kLm) + f.font, f.glyphs);
  if (source.empty()) GTEST_SKIP() << f.font << ", afdko-bin or t1utils is not installed";
  const std::string listing = RoadAndCheck(source, f.label, f.target);
  EXPECT_EQ(listing.find("damaged"), std::string::npos) << listing;
}

std::string FaceName(const testing::TestParamInfo<FaceCase>& p) {
  return std::string(p.param.label) + (p.param.target ? "Qk" : "Be");
}

INSTANTIATE_TEST_SUITE_P(Faces, RealRoadFaces, testing::ValuesIn(kFaces), FaceName);

// Every font file the set-up installs (TrueType, OpenType CFF, PFB and PFA under
// /usr/share/fonts and /usr/share/texmf/fonts), imported into a QK and a BE font and
// exported to every kind, each output checked against its source by check_real_roads.py:
// it fails on a character or kerning pair lost, an italic angle that differs from the
// source's, or a glyph below the overlap floor. A font the import refuses must say why in
// the listing. With KORRIN_FULL_FONTS=1 every font on both roads, in shards; else shard 0
// takes a sample: a few characters of one font a day (KORRIN_EVERY_FONT names another),
// on one road, the next day the other.
std::vector<std::string> InstalledFonts() {
  std::vector<std::string> fonts;
  for (const char* root : {"/usr/share/fonts", "/usr/share/texmf/fonts"}) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    for (fs::recursive_directory_iterator it(root, ec), end; it != end && !ec; it.increment(ec)) {
      std::string ext = it->path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
      if (it->is_regular_file() && (ext == ".ttf" || ext == ".otf" || ext == ".pfb" || ext == ".pfa"))
        fonts.push_back(it->path().string());
    }
  }
  std::sort(fonts.begin(), fonts.end());
  return fonts;
}

constexpr int kEveryFontShards = 16;

class EveryFont : public RealRoadMends, public testing::WithParamInterface<int> {
 protected:
  // One source on one road: 0 when the outputs passed, or the import refused the font
  // with a line that says why.
  void Road1(const std::string& source, const std::string& label, int target) {
    SCOPED_TRACE(label + (target ? " to QK" : " to BE"));
    const std::string dir = tmp / ("every/" + label + (target ? "-qk" : "-be"));
    Road road(dir, "font", target);
    const std::vector<int> status = road.All(source, target);
    const std::string listing = road.Listing();
    if (status[0] != 0) {
      EXPECT_NE(listing.find("***"), std::string::npos) << "refused without a reason:\n" << listing;
      std::printf("%s: refused (status %d)\n", label.c_str(), status[0]);
      return;
    }
    ASSERT_EQ(status, std::vector<int>(5, 0)) << listing;
    std::string fault;
    EXPECT_EQ(Check(source, dir, label + (target ? "-qk" : "-be"), fault), 0) << fault;
    fs::remove_all(dir);
  }
};

TEST_P(EveryFont, ImportsAndExportsWithoutLoss) {
  const std::vector<std::string> fonts = InstalledFonts();
  if (fonts.empty() || !HaveKit()) GTEST_SKIP() << "no fonts, or afdko-bin is not installed";
  auto label = [](const std::string& path) { return fs::path(path).filename().string(); };
  if (FullFonts()) {
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < fonts.size(); i += kEveryFontShards)
      for (int target : {0, 1}) Road1(fonts[i], label(fonts[i]), target);
    return;
  }
  if (GetParam() != 0) GTEST_SKIP() << "runs with KORRIN_FULL_FONTS=1";
  const long day = static_cast<long>(std::time(nullptr) / 86400);
  const char* chosen = std::getenv("KORRIN_EVERY_FONT");
  const std::string font = chosen && *chosen ? chosen : fonts[static_cast<std::size_t>(day * 37) % fonts.size()];
  const std::string ext = fs::path(font).extension().string();
  const bool type1 = ext == ".pfb" || ext == ".pfa" || ext == ".PFB" || ext == ".PFA";
  const std::string source = type1 ? Type1Seed(font, "A H O a e n o one nine") : Subset(font.c_str(), "AHOaeno19");
  ASSERT_FALSE(source.empty()) << font;
  std::printf("sample: %s\n", font.c_str());
  Road1(source, label(font), static_cast<int>(day % 2));
}

INSTANTIATE_TEST_SUITE_P(Shards, EveryFont, testing::Range(0, kEveryFontShards));

const char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kLiberationSans[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const char kTermes[] = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf";

// DejaVu Sans kerns U+A740, which the standard layout has no place for: the CFF export
// failed at the kit ("Glyph "uniA740" not in font"). Now it succeeds with the pairs of
// the TrueType output, and the listing names the glyph and the pairs left out.
TEST_F(RealRoadMends, CffKerningHoldsOnlyPairsOfExportedGlyphs) {
  const std::string source = Subset(kDejaVuSans, "ACOTUWY-\u201C\u201E\uA740");
  if (source.empty()) GTEST_SKIP() << "fonts-dejavu-core or afdko-bin is not installed";
  const std::string listing = RoadAndCheck(source, "DejaVuPart", 0);
  EXPECT_NE(listing.find("(U+A740)"), std::string::npos) << listing;
  EXPECT_NE(listing.find("kerning pairs of"), std::string::npos) << listing;
  EXPECT_NE(listing.find("UNIa740 A"), std::string::npos) << listing;  // the TFM's name
}

// The TrueType import into BE refused the empty glyphs (status 17): space and no-break
// space were missing from every BE output. They reach every kind with their advances.
TEST_F(RealRoadMends, EmptyCharactersReachEveryOutputOfTheBeRoad) {
  const std::string source = Subset(kLiberationSans, "AV \u00A0");
  if (source.empty()) GTEST_SKIP() << "fonts-liberation2 or afdko-bin is not installed";
  const std::string listing = RoadAndCheck(source, "LiberationPart", 0);
  EXPECT_EQ(listing.find("not written"), std::string::npos) << listing;
  EXPECT_NE(ReadAll(tmp / "road/type1/LiberationPart.afm").find("N space ;"), std::string::npos);
}

// The kit leaves the charset out of a CFF whose glyphs are the first of the predefined set
// (.notdef, space, exclam): fontTools could not open such a font. A BE font of space and
// exclam exported to OpenType CFF: the font names its glyphs in a charset of its own, OTS
// passes it and fontTools reads every table of it.
TEST_F(RealRoadMends, TheCffOfPredefinedGlyphsHasACharset) {
  const std::string source = Subset(kLiberationSans, " !");
  if (source.empty()) GTEST_SKIP() << "fonts-liberation2 or afdko-bin is not installed";
  Road road(tmp / "road", "FirstGlyphs", 0);
  ASSERT_EQ(road.All(source, 0), std::vector<int>(5, 0)) << road.Listing();
  const std::string cff = tmp / "road/cff/FirstGlyphs.otf";
  const std::string cmd = "ots-sanitize '" + cff + "' > '" + (tmp / "ots.out") + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadAll(tmp / "ots.out");
  const std::string read = Python() + " -c \"import sys; from fontTools.ttLib import TTFont; f = TTFont(sys.argv[1]); "
                           "[f[t] for t in f.keys() if t != 'GlyphOrder']; "
                           "print(f['CFF '].cff.topDictIndex[0].rawDict.get('charset', 0) > 2, f.getGlyphOrder())\" '" +
                           cff + "' > '" + (tmp / "read.out") + "' 2>&1";
  EXPECT_EQ(std::system(read.c_str()), 0) << ReadAll(tmp / "read.out");
  EXPECT_EQ(ReadAll(tmp / "read.out"), "True ['.notdef', 'space', 'exclam']\n");
}

// Greek capitals have no code in the Type 1 encoding (C -1): the AFM kept only pairs of
// encoded glyphs. Every pair whose glyphs are in the font is kept, by name.
TEST_F(RealRoadMends, AfmKeepsThePairsOfUnencodedGlyphs) {
  const std::string source = Subset(kLiberationSans, "AVT\u0391\u03A4\u0398");
  if (source.empty()) GTEST_SKIP() << "fonts-liberation2 or afdko-bin is not installed";
  RoadAndCheck(source, "LiberationGreek", 0);
  const std::string afm = ReadAll(tmp / "road/type1/LiberationGreek.afm");
  EXPECT_NE(afm.find("C -1 ; WX"), std::string::npos) << afm;
  EXPECT_NE(afm.find("KPX Alpha Tau "), std::string::npos) << afm;
  EXPECT_NE(afm.find("KPX A V "), std::string::npos) << afm;
}

// A font naming its Greek mu "mu" (as Adobe's glyph list does) and its micro sign
// "uni00B5": the layout table gives the name "mu" to the micro sign, so the micro sign
// took mu's outline and width. Each code keeps its own glyph.
TEST_F(RealRoadMends, TheMicroSignKeepsItsOwnGlyph) {
  const std::string source = Subset(kTermes, "AV\u00B5\u03BC", "mu.greek=mu");
  if (source.empty()) GTEST_SKIP() << "fonts-texgyre or afdko-bin is not installed";
  RoadAndCheck(source, "TermesMu", 1);
}

// TeX Gyre and Latin Modern kern in GPOS only: the import read a kern table and nothing
// else, so no output kerned. The GPOS pairs reach every output (the check compares
// them with the source's).
TEST_F(RealRoadMends, GposKerningOfAnOpenTypeSourceReachesEveryOutput) {
  const std::string source = Subset(kTermes, "AVTWoy.,");
  if (source.empty()) GTEST_SKIP() << "fonts-texgyre or afdko-bin is not installed";
  Road road(tmp / "road", "TermesKern", 0);
  EXPECT_EQ(road.All(source, 0), std::vector<int>(5, 0)) << road.Listing();
  const std::string listing = road.Listing();
  EXPECT_NE(listing.find("kerning pairs read from the GPOS table"), std::string::npos) << listing;
  const std::string cmd = Python() + " " + KORRIN_SOURCE_DIR + "/tests/conversion/check_truetype_import.py gposkern '" +
                          source + "' '" + (tmp / "road/TermesKern.tfm") + "' > '" + (tmp / "gpos.out") + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadAll(tmp / "gpos.out");
  const std::string afm = ReadAll(tmp / "road/type1/TermesKern.afm");
  EXPECT_NE(afm.find("KPX A V "), std::string::npos) << afm;
  std::string fault;
  EXPECT_EQ(Check(source, tmp / "road", "TermesKern-be", fault), 0) << fault;
}

// TeX Gyre Heros maps U+0116 and U+0117 by a cmap segment of delta 0 (their glyph numbers
// are their codes): the import found no code for these glyphs, and their 59 kerning pairs
// were lost. The subset keeps the glyph numbers and so the segment; the check finds every
// source pair in every output.
TEST_F(RealRoadMends, GlyphsOfAnIdentityCmapSegmentKeepTheirKerning) {
  const std::string source = Subset("/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf",
                                    "E\u0117TVWYe.,", "retain-gids");
  if (source.empty()) GTEST_SKIP() << "fonts-texgyre or afdko-bin is not installed";
  RoadAndCheck(source, "HerosPart", 0);
  const std::string tfm = ReadAll(tmp / "road/HerosPart.tfm");
  EXPECT_NE(tfm.find("KPX T edotaccent "), std::string::npos) << tfm;
  EXPECT_NE(ReadAll(tmp / "road/type1/HerosPart.afm").find("KPX T edotaccent "), std::string::npos);
}

// A Type 1 glyph whose name the layout table lacks takes the row of its code point
// (Latin Modern's Tcedilla becomes uni0162): the pairs of the AFM kept the font's name,
// which no exported glyph has, and every road left them out (400 of lmr10's pairs). The
// AFM's fractions (-83.333) were rounded before the scaling to 2048 units: -170, not -171.
TEST_F(RealRoadMends, Type1GlyphsPlacedByCodeKeepTheirKerning) {
  const char* lmr10 = "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb";
  if (!fs::exists(lmr10) || std::system("t1asm --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "lmodern, t1utils";
  const std::string cmd = Python() + " " + KORRIN_SOURCE_DIR + "/tests/conversion/make_type1_seeds.py " + lmr10 +
                          " '" + tmp.path() + "' A T Tcedilla > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string pfb = tmp / "lmr10-A-T-Tcedilla.pfb";
  tmp.Write("lmr10-A-T-Tcedilla.afm",
            "StartFontMetrics 2.0\nFontName LMRoman10-Regular\nStartKernData\nStartKernPairs 3\n"
            "KPX A T -83.333\nKPX A Tcedilla -83.333\nKPX Tcedilla A -83.333\nEndKernPairs\n"
            "EndKernData\nEndFontMetrics\n");
  Road road(tmp / "road", "Seed", 0);
  ASSERT_EQ(road.Import(pfb, 0), 0) << road.Listing();
  EXPECT_EQ(road.Export(0), 0) << road.Listing();
  EXPECT_EQ(road.Export(1), 0) << road.Listing();
  const std::string listing = road.Listing();
  EXPECT_EQ(listing.find("are left out"), std::string::npos) << listing;
  const std::string afm = ReadAll(tmp / "road/type1/Seed.afm");
  for (const char* pair : {"KPX A T -83", "KPX A uni0162 -83", "KPX uni0162 A -83"})
    EXPECT_NE(afm.find(pair), std::string::npos) << pair << "\n" << afm;
  const std::string kern = Python() + " " + KORRIN_SOURCE_DIR + "/tests/conversion/check_real_roads.py kern '" +
                           road.Output(0) + "' > '" + (tmp / "kern.txt") + "' 2>&1";
  ASSERT_EQ(std::system(kern.c_str()), 0) << ReadAll(tmp / "kern.txt");
  EXPECT_EQ(ReadAll(tmp / "kern.txt"), "A T -171\nA uni0162 -171\nuni0162 A -171\n");
}

// lmr10.pfb has no AFM beside it: TeX keeps it in the afm tree of the same texmf root.
TEST_F(RealRoadMends, TheType1ImportFindsTheAfmInTheTexTree) {
  const char* pfb = "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb";
  if (!fs::exists(pfb) || !fs::exists("/usr/share/texmf/fonts/afm/public/lm/lmr10.afm")) GTEST_SKIP() << "lmodern";
  Road road(tmp / "road", "lmr10", 1);
  ASSERT_EQ(road.Import(pfb, 1), 0) << road.Listing();
  EXPECT_EQ(road.Export(1), 0) << road.Listing();
  const std::string listing = road.Listing();
  EXPECT_NE(listing.find("kerning and metrics from \"/usr/share/texmf/fonts/afm/public/lm/lmr10.afm\""),
            std::string::npos)
      << listing;
  EXPECT_EQ(listing.find("unable to copy AFM"), std::string::npos) << listing;
  const std::string afm = ReadAll(tmp / "road/type1/lmr10.afm");
  EXPECT_NE(afm.find("\nKPX A V "), std::string::npos) << afm.substr(0, 2000);
}

// The smallest outline overlap of a kind in check_real_roads.py's figures of dir.
double IouMin(const std::string& dir, const std::string& kind) {
  std::istringstream in(ReadAll(dir + "/check.out"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(f), std::istream_iterator<std::string>()};
    if (w.size() >= 9 && w[1] == kind) return std::stod(w[8]);
  }
  return -1;
}

// The QK road to Type 1 and CFF moved a few outlines sideways with their advance kept:
// Latin Modern's dollar by 9 units and five by 7, whose bowls reach further left than
// their leftmost curve point. Each outline keeps its place.
TEST_F(RealRoadMends, QkOutlinesKeepTheirSideBearingsInType1AndCff) {
  const std::string source = Subset("/usr/share/texmf/fonts/opentype/public/lm/lmroman10-regular.otf", "$5SOI");
  if (source.empty()) GTEST_SKIP() << "lmodern or afdko-bin is not installed";
  Road road(tmp / "road", "LatinModernPart", 1);
  EXPECT_EQ(road.All(source, 1), std::vector<int>(5, 0)) << road.Listing();
  road.Listing();
  std::string fault;
  EXPECT_EQ(Check(source, tmp / "road", "LatinModernPart-qk", fault), 0) << fault;
  // The QK curve points themselves give up about one per cent of these glyphs' area (the
  // TrueType output too); the shift cost 17 to 28 per cent.
  for (const char* kind : {"type1", "cff", "truetype"}) EXPECT_GE(IouMin(tmp / "road", kind), 0.98) << kind;
}

// check_real_roads.py parts: every glyph of names holds the contours of base unmoved in
// the output; the glyphs that do not go to fault.
bool SameParts(const std::string& output, const std::string& base, const std::string& names, std::string& fault) {
  const std::string out = fs::path(output).parent_path() / "parts.out";
  const std::string cmd = Python() + " " + KORRIN_SOURCE_DIR + "/tests/conversion/check_real_roads.py parts '" +
                          output + "' " + base + " " + names + " > '" + out + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  fault = ReadAll(out);
  return rc == 0;
}

// The hinting run fitted stems to the grid of the Type 1 em from the outline's leftmost
// point, whose place in the advance is not on that grid: an accent reaching left of its
// base (Icircumflex, Ibreve of Liberation Sans) moved the base's stem a unit right of the
// plain letter's in the Type 1 and CFF outputs. Every accented I keeps the I's outline.
TEST_F(RealRoadMends, AccentedLettersKeepTheirBaseOutlineInType1AndCff) {
  const std::string source = Subset(kLiberationSans, "I\u00CC\u00CD\u00CE\u00CF\u012CH");
  if (source.empty()) GTEST_SKIP() << "fonts-liberation2 or afdko-bin is not installed";
  RoadAndCheck(source, "LiberationI", 0);
  Road road(tmp / "road", "LiberationI", 0);
  for (int kind : {1, 2, 0}) {
    std::string fault;
    EXPECT_TRUE(SameParts(road.Output(kind), "I", "Igrave Iacute Icircumflex Idieresis Ibreve", fault))
        << kKindDirs[kind] << ": " << fault;
  }
}

// DejaVu Serif's epsilon reaches furthest left with an off-curve point of a bowl: the
// record's side bearing is the place of its leftmost point, which lies right of it, and
// the TrueType glyph put its leftmost point there, a unit right of the source on both
// roads (the hinting run then added a unit more on the BE road, fitting stems from the
// leftmost curve point). Each outline keeps its place in the advance.
TEST_F(RealRoadMends, BowlsReachingLeftOfTheirPointsKeepTheirPlaceInTrueType) {
  const std::string source = Subset("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "\u03B5\u03ADo");
  if (source.empty()) GTEST_SKIP() << "fonts-dejavu-core or afdko-bin is not installed";
  for (int target : {0, 1}) {
    RoadAndCheck(source, "DejaVuEpsilon", target);
    for (const char* kind : {"truetype", "opentype-tt"}) EXPECT_GE(IouMin(tmp / "road", kind), 0.99) << kind << target;
  }
}

// DejaVu Serif Bold Italic's U+01E4 holds, beside its outline, a contour whose points all
// lie on one place: the QK approximation made a lone corner point of it, outside every
// contour, and the record said 85 points where its contours held 3 (an empty glyph in
// every output). The contour is dropped with a line in the listing, and the record holds
// the whole outline.
TEST_F(RealRoadMends, AContourOfNoLengthLeavesTheQkRecordWhole) {
  const std::string source = Subset("/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf", "G\u01E4");
  if (source.empty()) GTEST_SKIP() << "fonts-dejavu-extra or afdko-bin is not installed";
  Road road(tmp / "road", "GStroke", 1);
  ASSERT_EQ(road.Import(source, 1), 0) << road.Listing();
  const std::string listing = road.Listing();
  EXPECT_NE(listing.find(": 1 contours of no length (all points on one place) not kept"), std::string::npos) << listing;
  const std::size_t at = listing.find(" (U+01E4)");
  ASSERT_NE(at, std::string::npos) << listing;
  int number = std::atoi(listing.c_str() + listing.rfind(' ', at - 1) + 1);
  qk_file_test::QKFile f(31);
  ASSERT_EQ(f.open(road.font), 0);
  qk_file_test::QKGlyph g;
  ASSERT_EQ(f.read(number, g), 0);
  int held = 0;
  for (std::size_t c = 0; 8 + 6 * c <= g.area.size() && 6 * c + 8 <= std::size_t(2048 * g.area[0] + g.area[1]); ++c)
    held += g.area[6 * c + 7];
  EXPECT_EQ(held, g.n());
  EXPECT_GT(g.n(), 40);
  ASSERT_FALSE(g.k.empty());
  EXPECT_EQ(g.k[0], 12);
}

// A TrueType glyph drawn the wrong way round is turned by the import, which said
// "corrected sense of rotation, contour # 1" and not of which glyph.
TEST_F(RealRoadMends, AContourTurnedByTheImportIsNamed) {
  const std::string source = Subset(kLiberationSans, "AV");
  if (source.empty()) GTEST_SKIP() << "fonts-liberation2 or afdko-bin is not installed";
  const std::string turned = tmp / "turned.ttf";
  const std::string py = "from fontTools.ttLib import TTFont\n"
                         "from fontTools.pens.ttGlyphPen import TTGlyphPen\n"
                         "from fontTools.pens.reverseContourPen import ReverseContourPen\n"
                         "f = TTFont('" + source + "'); gs = f.getGlyphSet(); pen = TTGlyphPen(gs)\n"
                         "gs['V'].draw(ReverseContourPen(pen)); f['glyf']['V'] = pen.glyph(); f.save('" + turned + "')\n";
  tmp.Write("turn.py", py);
  ASSERT_EQ(std::system((Python() + " '" + (tmp / "turn.py") + "'").c_str()), 0);
  Road road(tmp / "road", "Turned", 0);
  ASSERT_EQ(road.Import(turned, 0), 0) << road.Listing();
  const std::string listing = road.Listing();
  EXPECT_NE(listing.find("): corrected sense of rotation, contour # 1"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("\ncorrected sense of rotation"), std::string::npos) << listing;
}

// A user's layout with rows for characters the standard layout lacks (uni01C4, uni01C6):
// the import's metrics name them after their code point (UNI01c6), and the Type 1 export
// left out their pairs with "their glyphs are not in the exported font" although it
// exported the glyphs. The pairs match by the character.
TEST_F(RealRoadMends, PairsOfAUsersUniRowsAreExported) {
  const std::string source = Subset(kDejaVuSans, "ADV\u01C4\u01C6");
  if (source.empty()) GTEST_SKIP() << "fonts-dejavu-core or afdko-bin is not installed";
  Road road(tmp / "road", "UserRows", 0);
  ASSERT_EQ(road.Import(source, 0), 0) << road.Listing();
  const std::string listing = road.Listing();
  const std::string tfm = ReadAll(tmp / "road/UserRows.tfm");
  ASSERT_NE(tfm.find("KPX A UNI01c6 "), std::string::npos) << tfm;
  // The rows of the made-up numbers the import gave, added to the standard layout.
  std::string rows;
  for (const char* code : {"01C4", "01C6"}) {
    const std::size_t at = listing.find(std::string(" (U+") + code + ")");
    ASSERT_NE(at, std::string::npos) << listing;
    const long number = std::atol(listing.c_str() + listing.rfind(' ', at - 1) + 1);
    rows += std::to_string(number) + ";uni" + code + ";x" + code + ";;;;;;;\n";
  }
  std::string cha = ReadAll(::DataFolder() + "korrinotf.cha");
  cha.insert(cha.find("Endtable;;"), rows);
  const std::string user = tmp.Write("user.cha", cha);
  EXPECT_EQ(road.Export(1, user), 0) << road.Listing();
  const std::string after = road.Listing();
  // (the pair with glyph 0 of the source, whose row no layout has, stays out)
  EXPECT_NE(after.find("  A UNI0000"), std::string::npos) << after;
  EXPECT_EQ(after.find("UNI01c6"), std::string::npos) << after;
  const std::string afm = ReadAll(tmp / "road/type1/UserRows.afm");
  EXPECT_NE(afm.find("KPX A uni01C6 "), std::string::npos) << afm;
  // The metrics file beside the font keeps its names.
  EXPECT_EQ(ReadAll(tmp / "road/UserRows.tfm"), tfm);
}

// Bad input on the road: a clear message, no partial font.
TEST_F(RealRoadMends, ALayoutTableWithAPlaceForNoCharacterExportsNothing) {
  const std::string source = Subset(kLiberationSans, "AV");
  if (source.empty()) GTEST_SKIP() << "fonts-liberation2 or afdko-bin is not installed";
  Road road(tmp / "road", "Nowhere", 0);
  ASSERT_EQ(road.Import(source, 0), 0) << road.Listing();
  const std::string cha = tmp.Write("other.cha", "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;UNINum;ANNum\n"
                                                 "9001;ghost;x2603;1\nEndtable;;\n");
  for (int kind = 0; kind < 4; ++kind) {
    EXPECT_EQ(road.Export(kind, cha), 1) << kind;
    EXPECT_FALSE(fs::exists(road.Output(kind))) << kind;
  }
  const std::string listing = road.Listing();
  EXPECT_NE(listing.find("*** error: the layout table \"" + cha + "\" has a place for none of the 3 characters"),
            std::string::npos)
      << listing;
}

TEST_F(RealRoadMends, KerningPairsOfUnknownNamesAreListedAndLeftOut) {
  const std::string source = Subset(kLiberationSans, "AVT");
  if (source.empty()) GTEST_SKIP() << "fonts-liberation2 or afdko-bin is not installed";
  Road road(tmp / "road", "Unknown", 0);
  ASSERT_EQ(road.Import(source, 0), 0) << road.Listing();
  // The metrics beside the font gain pairs of glyphs the font does not have.
  { std::ofstream(tmp / "road/Unknown.tfm", std::ios::app) << "KPX nosuch A -50\nKPX A ghost -60\n"; }
  for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(road.Export(kind), 0) << kind << road.Listing();
  const std::string listing = road.Listing();
  EXPECT_NE(listing.find("* 2 kerning pairs of"), std::string::npos) << listing;
  EXPECT_NE(listing.find("  nosuch A, A ghost"), std::string::npos) << listing;
  std::string fault;
  EXPECT_EQ(Check(source, tmp / "road", "Unknown-be", fault), 0) << fault;
}

// Exported once while the font's TFM was missing, the parameter file beside the font
// names no kerning source, and every later export left out the TFM put back beside it,
// with no line in the listing. The listing names the file; chosen as the kerning source,
// its pairs are exported.
TEST_F(RealRoadMends, ASpacingFileTheParameterFileLeavesOutIsNamed) {
  const std::string source = Subset(kLiberationSans, "AVT");
  if (source.empty()) GTEST_SKIP() << "fonts-liberation2 or afdko-bin is not installed";
  Road road(tmp / "road", "Later", 0);
  ASSERT_EQ(road.Import(source, 0), 0) << road.Listing();
  const std::string tfm = tmp / "road/Later.tfm", par = tmp / "road/Later.par";
  ASSERT_TRUE(fs::exists(tfm));
  {
    KFMMFCInfo info;  // as the export front end writes it while the TFM is away
    info.ConvParams.SpacingFile.Empty();
    info.WritePARFile(par.c_str());
  }
  EXPECT_EQ(road.Export(1), 0) << road.Listing();
  const std::string listing = road.Listing();
  EXPECT_NE(listing.find("* the spacing file \"" + tfm + "\" beside the font is not read: its parameter file \"" +
                         par + "\" names no kerning source"),
            std::string::npos)
      << listing;
  EXPECT_EQ(ReadAll(tmp / "road/type1/Later.afm").find("KPX "), std::string::npos);
  {
    KFMMFCInfo info;
    info.ConvParams.SpacingFile = tfm.c_str();
    info.WritePARFile(par.c_str());
  }
  EXPECT_EQ(road.Export(1), 0) << road.Listing();
  EXPECT_NE(ReadAll(tmp / "road/type1/Later.afm").find("KPX A V "), std::string::npos);
}

TEST_F(RealRoadMends, AMissingKitFailsTheCffExportWithoutAFont) {
  const std::string source = Subset(kLiberationSans, "AV");
  if (source.empty()) GTEST_SKIP() << "fonts-liberation2 or afdko-bin is not installed";
  Road road(tmp / "road", "NoKit", 0);
  ASSERT_EQ(road.Import(source, 0), 0) << road.Listing();
  set_hot_kit_program(tmp / "bin/makeotfexe");
  const int status = road.Export(2);
  set_hot_kit_program("");
  EXPECT_NE(status, 0);
  EXPECT_FALSE(fs::exists(road.Output(2)));
  const std::string listing = road.Listing();
  EXPECT_NE(listing.find("makeotfexe\" is not installed (Debian package afdko-bin)"), std::string::npos) << listing;
  EXPECT_TRUE(fs::is_empty(tmp / "road/cff"));
}
}  // namespace
