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

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "conversion_test.h"
#include "engine_entries.h"
#include "format_converter.h"
#include "installed_engines.h"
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

// Imports the font and exports it to every kind into dir/<kind>/; the listing of the
// whole road (import and exports) goes to dir/listing.txt. The statuses, by step.
std::vector<int> RunRoad(const RoadFont& f, const std::string& dir) {
  roads_test::Log log;
  CZVXFormatConverter c;
  c.SetLogList(&log.log);
  c.SetOverwrite(1);
  std::vector<int> status;
  const CString source = f.path;
  const std::string font = dir + "/" + f.label + (f.target == 1 ? ".qk" : ".be");
  CString cha, key;
  c.EvalChaLayout(cha, key, 0, c.EvalImportType(source, f.target));
  status.push_back(c.ConvertToBEQK(source, cha, 15000, f.target, font.c_str()));
  for (int kind = 0; kind < 4 && status[0] == 0; ++kind) {
    const std::string out = dir + "/" + kKindDirs[kind];
    fs::create_directories(out);
    c.EvalChaLayout(cha, key, 1, c.EvalExportType(font.c_str(), kind));
    const CString output = c.EvalExportPath(font.c_str(), out.c_str(), kind);
    c.WriteMessage(CString("+ export to \"") + output + "\"", 1);
    status.push_back(c.ConvertFromBEQK(font.c_str(), cha, key, kind, output));
  }
  std::ofstream(dir + "/listing.txt") << log.Text();
  c.SetLogList(nullptr);
  return status;
}

void PrintTo(const RoadFont& f, std::ostream* os) { *os << f.label << (f.target ? " to QK" : " to BE"); }

class RealRoads : public testing::TestWithParam<RoadFont> {};

TEST_P(RealRoads, EveryKindIsValidAndKeepsTheSource) {
  const RoadFont& f = GetParam();
  if (!f.always && !FullFonts()) GTEST_SKIP() << "runs with KORRIN_FULL_FONTS=1";
  if (!fs::exists(f.path)) GTEST_SKIP() << f.path << " is not installed";
  if (!fs::exists("/usr/libexec/afdko/makeotfexe")) GTEST_SKIP() << "afdko-bin is not installed";
  UseDataFolder();
  const EngineEntries before = engine_entries();
  install_qi_truetype_engines();
  ScopedTempDir tmp;
  const char* keep = std::getenv("KORRIN_ROADS_KEEP");
  const std::string dir =
      keep && *keep ? std::string(keep) + "/" + f.label + (f.target ? "-qk" : "-be") : tmp.path();
  fs::create_directories(dir);
  const std::vector<int> status = RunRoad(f, dir);
  install_engine_entries(before);
  const std::string listing = ReadAll(dir + "/listing.txt");
  ASSERT_EQ(status, std::vector<int>(5, 0)) << listing;
  const std::string cmd = Python() + " " + KORRIN_SOURCE_DIR + "/tests/conversion/check_real_roads.py '" + f.path +
                          "' '" + dir + "' " + f.label + (f.target ? "-qk" : "-be") + " > '" + dir +
                          "/check.out' 2> '" + dir + "/check.err'";
  const int rc = std::system(cmd.c_str());
  std::printf("%s", ReadAll(dir + "/check.out").c_str());
  EXPECT_EQ(rc, 0) << ReadAll(dir + "/check.err");
}

std::string Name(const testing::TestParamInfo<RoadFont>& p) {
  return std::string(p.param.label) + (p.param.target ? "Qk" : "Be");
}

INSTANTIATE_TEST_SUITE_P(Fonts, RealRoads, testing::ValuesIn(kFonts), Name);
}  // namespace
