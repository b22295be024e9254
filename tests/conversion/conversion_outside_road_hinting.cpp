// The hinting of the TrueType roads beside ttfautohint, with the real engines: a real font
// imported into a QK and a BE font (ConvertToBEQK) and exported to TrueType with the
// standard layout (ConvertFromBEQK, as File>Export Font does), once hinted and once
// without hints; ttfautohint hints the unhinted export. check_tt_road_hinting.py counts
// the flat letters off their baseline, cap-height, x-height and ascender rows in mono and
// the glyphs that stray more than a pixel from their outline in grey at 9 to 16 ppem
// (the latter at 9 to 24 ppem with KORRIN_FULL_FONTS=1), and ours are at most
// ttfautohint's. Latin Modern Roman in CI; its Type 1 font, DejaVu Sans, Liberation Serif
// and TeX Gyre Termes as well with KORRIN_FULL_FONTS=1.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "afx_win.h"
#include "conversion_test.h"
#include "format_converter.h"
#include "installed_engines.h"
#include "kfm_info.h"
#include "log_list.h"
#include "panelry_resources.h"
#include "ui_services.h"

namespace {

struct Source {
  const char* name;
  const char* path;
};

const Source kSources[] = {
    {"LatinModern", "/usr/share/texmf/fonts/opentype/public/lm/lmroman10-regular.otf"},
    {"LatinModernType1", "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb"},
    {"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"LiberationSerif", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"},
    {"TeXGyreTermes", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf"},
};

bool Full() { return std::getenv("KORRIN_FULL_FONTS") != nullptr; }

struct Road {
  const char* name;
  int target;  // ConvertToBEQK: 1 QK, 0 BE
  const char* extension;
};

const Road kRoads[] = {{"QK", 1, "qk"}, {"BE", 0, "be"}};

class RoadHintingOutside : public ::testing::TestWithParam<std::tuple<int, int>> {
 protected:
  struct DataFolderFirst {
    DataFolderFirst() { UseDataFolder(); }
  } first;
  void SetUp() override {
    PanelryRegisterResources();
    install_qi_truetype_engines();
    converter.SetLogList(&log);
    converter.SetOverwrite(1);
  }
  // The status of a converter call, the log's lines added to the failure text.
  template <class Call>
  int Logged(Call call, std::string& lines) {
    log.Begin();
    const int status = call();
    log.End();
    lines += ReadAll(log.LogFile().str());
    return status;
  }
  // Exports the font to TrueType with the hinting mode (0 on, 1 off) in its PAR file.
  int Export(const std::string& font, int mode, const std::string& output, std::string& lines) {
    const std::string par = std::filesystem::path(font).replace_extension("par");
    KFMMFCInfo info(15000);
    info.UpdateFontData(font.c_str(), cha.c_str());
    info.UpdateSpacingFile(font.c_str());
    info.ReadKFMFile(std::filesystem::path(font).replace_extension("kfm").c_str());
    info.ConvParams.HintingMode = mode;
    if (info.WritePARFile(par.c_str()) != 0) return -1;
    return Logged([&] { return converter.ConvertFromBEQK(font.c_str(), cha.c_str(), key.c_str(), 0, output.c_str()); },
                  lines);
  }
  ScopedConfigHome home;
  ScopedTempDir tmp;
  CWinApp app{"RoadHinting"};
  CLogList log;
  CZVXFormatConverter converter;
  const std::string cha = DataFolder() + "quintra.cha";
  const std::string key = "ANNumLat1";
};

TEST_P(RoadHintingOutside, FlatLettersAlignAndGlyphsKeepTheirOutlines) {
  const Source& source = kSources[std::get<0>(GetParam())];
  const Road& road = kRoads[std::get<1>(GetParam())];
  if (std::get<0>(GetParam()) > 0 && !Full()) GTEST_SKIP() << "with KORRIN_FULL_FONTS=1";
  if (!std::filesystem::exists(source.path)) GTEST_SKIP() << source.path << " is not installed";
  if (std::system("ttfautohint --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "ttfautohint is not installed";
  const std::string font = tmp / (std::string("font.") + road.extension);
  std::string lines;
  ASSERT_EQ(Logged([&] { return converter.ConvertToBEQK(source.path, cha.c_str(), 15000, road.target, font.c_str()); },
                   lines),
            0)
      << lines;
  const std::string plain = tmp / "plain.ttf", hinted = tmp / "hinted.ttf", peer = tmp / "peer.ttf";
  ASSERT_EQ(Export(font, 1, plain, lines), 0) << lines;
  ASSERT_EQ(Export(font, 0, hinted, lines), 0) << lines;
  const std::string tta = "ttfautohint '" + plain + "' '" + peer + "' > '" + tmp / "tta.log" + "' 2>&1";
  ASSERT_EQ(std::system(tta.c_str()), 0) << ReadAll(tmp / "tta.log");
  const std::string out = tmp / "check.log";
  const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                          "/tests/conversion/check_tt_road_hinting.py '" + hinted + "' '" + plain + "' '" + peer +
                          "' 9 " + (Full() ? "24" : "16") + " > '" + out + "' 2>&1";
  const int status = std::system(cmd.c_str());
  std::printf("%s %s road\n%s", source.name, road.name, ReadAll(out).c_str());
  EXPECT_EQ(status, 0) << ReadAll(out);
  if (const char* keep = std::getenv("KORRIN_KEEP_TT"))
    for (const std::string& f : {plain, hinted, peer})
      std::filesystem::copy_file(f, std::string(keep) + "/" + source.name + "-" + road.name + "-" +
                                        std::filesystem::path(f).filename().string(),
                                 std::filesystem::copy_options::overwrite_existing);
}

// Flat letters of faces whose rows were once off at a few sizes (Liberation Mono's l a pixel
// below its baseline at 10 and 13 ppem and above it at 16; Pagella Bold's Z a row below
// H I E T at 11 ppem): in mono each keeps the baseline and its group's top at every size
// from 9 to 24 ppem, on both roads.
struct Letters {
  const char* name;
  const char* path;
  const char* letters;
};

const Letters kLetters[] = {
    {"LiberationMono", "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf", "l"},
    {"PagellaBold", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrepagella-bold.otf", "Z"},
};

class RoadHintingRows : public RoadHintingOutside {};

TEST_P(RoadHintingRows, FlatLettersKeepTheirRowsAtEverySize) {
  const Letters& source = kLetters[std::get<0>(GetParam())];
  const Road& road = kRoads[std::get<1>(GetParam())];
  if (!std::filesystem::exists(source.path)) GTEST_SKIP() << source.path << " is not installed";
  const std::string font = tmp / (std::string("font.") + road.extension);
  std::string lines;
  ASSERT_EQ(Logged([&] { return converter.ConvertToBEQK(source.path, cha.c_str(), 15000, road.target, font.c_str()); },
                   lines),
            0)
      << lines;
  const std::string plain = tmp / "plain.ttf", hinted = tmp / "hinted.ttf";
  ASSERT_EQ(Export(font, 1, plain, lines), 0) << lines;
  ASSERT_EQ(Export(font, 0, hinted, lines), 0) << lines;
  const std::string out = tmp / "check.log";
  const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                          "/tests/conversion/check_tt_road_hinting.py '" + hinted + "' '" + plain + "' '" + plain +
                          "' 9 24 letters=" + source.letters + " > '" + out + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadAll(out);
  if (const char* keep = std::getenv("KORRIN_KEEP_TT"))
    for (const std::string& f : {plain, hinted})
      std::filesystem::copy_file(f, std::string(keep) + "/" + source.name + "-" + road.name + "-" +
                                        std::filesystem::path(f).filename().string(),
                                 std::filesystem::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Fonts, RoadHintingRows,
                         ::testing::Combine(::testing::Range(0, int(std::size(kLetters))), ::testing::Range(0, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& i) {
                           return std::string(kLetters[std::get<0>(i.param)].name) +
                                  kRoads[std::get<1>(i.param)].name;
                         });

INSTANTIATE_TEST_SUITE_P(Fonts, RoadHintingOutside,
                         ::testing::Combine(::testing::Range(0, int(std::size(kSources))), ::testing::Range(0, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& i) {
                           return std::string(kSources[std::get<0>(i.param)].name) +
                                  kRoads[std::get<1>(i.param)].name;
                         });

}  // namespace
