// Ostrel's whole road on real glyphs: TeX Gyre Termes letters rendered by FreeType into
// 600-dpi scans, through the sheet's Convert into the SC, QK and BE fonts and EPS files;
// Ghostscript draws each EPS file like FreeType draws the glyph, Kerbol reads the BE font,
// epstool takes the TIFF preview out and tiffinfo reads it.
#include <gtest/gtest.h>

#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "ostrel_fonts.h"
#include "ostrel.h"
#include "qk_char_data.h"
#include "command_output.h"
#include "scoped_temp_dir.h"
#include "ostrel_sheet_answers.h"
#include "ui_services.h"

namespace {
namespace fs = std::filesystem;

const std::string kScript = std::string(KORRIN_SOURCE_DIR) + "/tests/tracerapp/termes_glyphs.py";

using ostrel_test::answer;

using ostrel_test::texts;

struct OstrelRoad : ::testing::Test {
  void SetUp() override {
    CommandOutput("/usr/bin/python3 " + kScript + " render " + dir.path() + " a g O R");
    for (const char* c : {"a", "g", "O", "R"}) ASSERT_TRUE(fs::exists(dir / (std::string(c) + ".tif"))) << c;
  }
  // Runs the sheet as the program does; `drive` works the main page once it is up, then
  // Exit closes the sheet.
  void Sheet(const std::function<void(COstrelApp&, ZQPPTiff&)>& drive) {
    COstrelApp app;
    QTimer::singleShot(0, [&] {
      ASSERT_NE(app.m_pSheet, nullptr);
      drive(app, app.m_pSheet->m_pageTiff);
      app.m_pSheet->PressButton(PSBTN_OK);
    });
    EXPECT_FALSE(app.InitInstance());
  }
  static void Check(ZQPPTiff& page, std::initializer_list<const char*> items) {
    for (const char* item : items) {
      const int i = page.m_listOutput.FindStringExact(-1, item);
      ASSERT_GE(i, 0) << item;
      page.m_listOutput.SetSel(i, TRUE);
    }
    page.OnOutputListClick();
  }
  static void Convert(ZQPPTiff& page) {
    page.OnCommand(MAKEWPARAM(static_cast<unsigned>(IDC_CONVERT), BN_CLICKED), 0);
  }
  ScopedConfigHome home;
  ScopedTempDir dir;
};

TEST_F(OstrelRoad, TiffScansBecomeQkEpsAndBeThatDrawTheGlyph) {
  for (const std::string c : {"a", "g", "O", "R"}) {
    ScriptedUi ui;
    ui.fileAnswers.push_back(answer({dir / (c + ".tif")}));
    Sheet([&](COstrelApp&, ZQPPTiff& page) {
      Check(page, {"QK Format", "EPS Format", "BE Format"});
      Convert(page);
    });
    EXPECT_EQ(texts(ui), (std::vector<std::string>{"conversion done successfully"})) << c;
    for (const char* ext : {".sc", ".qk", ".be", ".eps"}) EXPECT_TRUE(fs::exists(dir / (c + ext))) << c << ext;
    const std::string iou = CommandOutput("/usr/bin/python3 " + kScript + " iou " + (dir / (c + ".eps")) + " " +
                                (dir / (c + ".png")) + " " + KORRIN_BINARY_DIR + "/ostrel_iou_" + c + ".png");
    EXPECT_GE(std::atof(iou.c_str()), 0.97) << c << ": " << iou;
    std::printf("%s: IoU %s", c.c_str(), iou.c_str());
    EXPECT_EQ(ostrel_test::be_characters(dir / (c + ".be")), std::vector<int>{101}) << c;
  }
}

TEST_F(OstrelRoad, ThreeScansBecomeCharacters101To103OfOneFont) {
  ScriptedUi ui;
  ui.fileAnswers.push_back(answer({dir / "a.tif", dir / "g.tif", dir / "O.tif"}));
  ui.fileAnswers.push_back(answer({dir / "termes"}));
  Sheet([&](COstrelApp&, ZQPPTiff& page) {
    Check(page, {"QK Format", "BE Format"});
    Convert(page);
  });
  EXPECT_EQ(texts(ui), (std::vector<std::string>{"conversion done successfully"}));
  EXPECT_EQ(ostrel_test::be_characters(dir / "termes.be"), (std::vector<int>{101, 102, 103}));
}

// The same seven scans traced again into their QK font: every character is replaced by
// the same one, so the font takes no new space (it stays byte for byte as the first run
// left it).
TEST_F(OstrelRoad, TracingTheSameScansAgainTakesNoNewSpace) {
  CommandOutput("/usr/bin/python3 " + kScript + " render " + dir.path() + " A B C D E F G");
  std::string first;
  for (int run = 0; run < 3; ++run) {
    ScriptedUi ui;
    std::vector<std::string> files;
    for (const char* c : {"A", "B", "C", "D", "E", "F", "G"}) files.push_back(dir / (std::string(c) + ".tif"));
    ui.fileAnswers.push_back(answer(files));
    ui.fileAnswers.push_back(answer({dir / "seven"}));
    Sheet([&](COstrelApp&, ZQPPTiff& page) {
      Check(page, {"QK Format"});
      Convert(page);
    });
    EXPECT_EQ(texts(ui), (std::vector<std::string>{"conversion done successfully"})) << run;
    const std::string qk = ReadWholeFile(dir / "seven.qk");
    if (run == 0) first = qk;
    EXPECT_EQ(qk.size(), first.size()) << run;
    EXPECT_TRUE(qk == first) << run;
  }
}

TEST_F(OstrelRoad, ThePreviewIsATiffThatTiffinfoReads) {
  ScriptedUi ui;
  ui.fileAnswers.push_back(answer({dir / "R.tif"}));
  Sheet([&](COstrelApp& app, ZQPPTiff& page) {
    app.m_settings.epsPreview = 1.0f;
    app.m_settings.previewDpi = 300.0f;
    app.m_settings.epsCompression = 1.0f;
    Check(page, {"EPS Format"});
    Convert(page);
  });
  EXPECT_EQ(texts(ui), (std::vector<std::string>{"conversion done successfully"}));
  const std::string eps = dir / "R.eps", preview = dir / "preview.tif";
  CommandOutput("epstool --extract-preview " + eps + " " + preview);
  ASSERT_TRUE(fs::exists(preview));
  const std::string info = CommandOutput("tiffinfo " + preview);
  EXPECT_NE(info.find("PackBits"), std::string::npos) << info;
  EXPECT_NE(info.find("300"), std::string::npos) << info;
  // The PostScript inside still draws the letter.
  const std::string iou = CommandOutput("/usr/bin/python3 " + kScript + " iou " + eps + " " + (dir / "R.png"));
  EXPECT_GE(std::atof(iou.c_str()), 0.97) << iou;
}

// The BE font of the road is one the BE model takes: the QK font's body size, named after
// its file, every contour turning the other way than in the QK font (the BE outline's own
// sense: the outer contour and the hole of O both turned).
TEST_F(OstrelRoad, TheBeFontHasTheBodySizeTheNameAndTheTurnOfTheBeModel) {
  ScriptedUi ui;
  ui.fileAnswers.push_back(answer({dir / "O.tif"}));
  Sheet([&](COstrelApp&, ZQPPTiff& page) {
    Check(page, {"BE Format"});
    Convert(page);
  });
  EXPECT_EQ(texts(ui), (std::vector<std::string>{"conversion done successfully"}));
  QKFontHeader qkHeader{}, beHeader{};
  const auto qk = ostrel_test::contour_areas(dir / "O.qk", true, 101, &qkHeader);
  const auto be = ostrel_test::contour_areas(dir / "O.be", false, 101, &beHeader);
  EXPECT_EQ(static_cast<std::uint16_t>(qkHeader.Word(QKFontHeader::kBodySize)), 15000);
  EXPECT_EQ(beHeader.Word(QKFontHeader::kBodySize), qkHeader.Word(QKFontHeader::kBodySize));
  EXPECT_EQ(std::string(beHeader.m_szFileName).rfind("O.", 0), 0u) << beHeader.m_szFileName;
  EXPECT_EQ(std::string(beHeader.m_szFontName).rfind("O ", 0), 0u) << beHeader.m_szFontName;
  ASSERT_EQ(qk.size(), 2u);
  ASSERT_EQ(be.size(), qk.size());
  EXPECT_LT(qk[0] * qk[1], 0) << "the QK hole turns against the outer contour";
  for (size_t c = 0; c < qk.size(); ++c) EXPECT_LT(qk[c] * be[c], 0) << "contour " << c;
  EXPECT_EQ(ostrel_test::be_contours_turned_wrong(dir / "O.be", 101), 0) << "the BE check of the sense of rotation";
}

// A road whose first step makes nothing stops there: no tracing, no empty QK font (a
// truncated scan, and a colour scan made by Pillow from a 600-dpi one).
TEST_F(OstrelRoad, NothingIsTracedWhenNoScanCouldBeRead) {
  const std::string whole = ReadWholeFile(dir / "a.tif");
  std::ofstream(dir / "cut.tif", std::ios::binary) << whole.substr(0, whole.size() / 3);
  CommandOutput("/usr/bin/python3 -c \"import sys; from PIL import Image; Image.open(sys.argv[1]).convert('RGB')"
                ".save(sys.argv[2], dpi=(600, 600))\" " + (dir / "a.tif") + " " + (dir / "colour.tif"));
  ASSERT_TRUE(fs::exists(dir / "colour.tif"));
  for (const std::string name : {"cut", "colour"}) {
    ScriptedUi ui;
    ui.fileAnswers.push_back(answer({dir / (name + ".tif")}));
    Sheet([&](COstrelApp&, ZQPPTiff& page) {
      Check(page, {"QK Format", "BE Format"});
      Convert(page);
    });
    ASSERT_GE(ui.shown.size(), 2u) << name;
    // The converter's own message first (a cut file, or "black and white images ... only").
    EXPECT_NE(ui.shown.front().text.find(name == "cut" ? "TIFF" : "black and white"), std::string::npos)
        << ui.shown.front().text;
    EXPECT_NE(ui.shown.back().text.find("Failed: " + name + ".tif"), std::string::npos) << ui.shown.back().text;
    for (const char* ext : {".sc", ".qk", ".be"}) EXPECT_FALSE(fs::exists(dir / (name + ext))) << name << ext;
  }
}

// A white page traces to an empty character: the EPS export writes no file for it, and the
// box at the end names the EPS files as failed instead of telling of success.
TEST_F(OstrelRoad, AWhitePageEndsWithoutASuccessMessage) {
  CommandOutput("/usr/bin/python3 -c \"import sys; from PIL import Image; Image.new('1', (1200, 1200), 1)"
                ".save(sys.argv[1], dpi=(600, 600), compression='raw')\" " + (dir / "white.tif"));
  ASSERT_TRUE(fs::exists(dir / "white.tif"));
  ScriptedUi ui;
  ui.fileAnswers.push_back(answer({dir / "white.tif"}));
  Sheet([&](COstrelApp&, ZQPPTiff& page) {
    Check(page, {"QK Format", "EPS Format"});
    Convert(page);
  });
  ASSERT_GE(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown.front().text, "QK->EPS: No Data have been converted !");
  EXPECT_EQ(ui.shown.back().text.find("successfully"), std::string::npos) << ui.shown.back().text;
  EXPECT_NE(ui.shown.back().text.find("Failed: EPS files white"), std::string::npos) << ui.shown.back().text;
  EXPECT_FALSE(fs::exists(dir / "white.eps"));
}

// A step that fails is named in the box at the end, never "done successfully".
TEST_F(OstrelRoad, ATruncatedScanOrAnEmptyFontIsNamedAsFailed) {
  {
    const std::string whole = ReadWholeFile(dir / "a.tif");
    std::ofstream(dir / "cut.tif", std::ios::binary) << whole.substr(0, whole.size() / 3);
    ScriptedUi ui;
    ui.fileAnswers.push_back(answer({dir / "cut.tif"}));
    Sheet([&](COstrelApp&, ZQPPTiff& page) {
      Check(page, {"QK Format", "EPS Format"});
      Convert(page);
    });
    ASSERT_GE(ui.shown.size(), 2u);
    EXPECT_NE(ui.shown.front().text.find("TIFF"), std::string::npos) << ui.shown.front().text;
    EXPECT_NE(ui.shown.back().text.find("Failed: cut.tif"), std::string::npos) << ui.shown.back().text;
    EXPECT_EQ(ui.shown.back().text.find("successfully"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "cut.eps"));
  }
  {
    std::ofstream(dir / "empty.sc", std::ios::binary).flush();
    ScriptedUi ui;
    ui.fileAnswers.push_back(answer({dir / "empty.sc"}));
    Sheet([&](COstrelApp&, ZQPPTiff& page) {
      page.CheckRadioButton(IDC_INPUT_SCANNER, IDC_INPUT_QK, IDC_INPUT_SC);
      page.OnCommand(MAKEWPARAM(static_cast<unsigned>(IDC_INPUT_SC), BN_CLICKED), 0);
      Check(page, {"BE Format"});
      Convert(page);
    });
    ASSERT_GE(ui.shown.size(), 2u);
    EXPECT_NE(ui.shown.front().text.find("SC->QK"), std::string::npos) << ui.shown.front().text;
    EXPECT_NE(ui.shown.back().text.find("Made: nothing\nFailed: empty.qk, empty.be"), std::string::npos)
        << ui.shown.back().text;
    EXPECT_FALSE(fs::exists(dir / "empty.qk")) << "a failed tracing leaves no empty QK font";
  }
}
}  // namespace
