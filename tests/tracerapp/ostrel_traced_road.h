// Ostrel's Convert road on scans of real glyphs, for the tests of its outputs: glyphs of
// TeX Gyre Termes rendered at 600 dpi (termes_glyphs.py) into an SC font, then the sheet
// run as the program runs it, and the TrueType font it makes checked with ots-sanitize.
#pragma once
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "ambrix.h"
#include "command_output.h"
#include "ostrel.h"
#include "ostrel_sheet_answers.h"
#include "scoped_temp_dir.h"
#include "ui_services.h"

namespace ostrel_test {
namespace fs = std::filesystem;

inline const std::string kScript = std::string(KORRIN_SOURCE_DIR) + "/tests/tracerapp/termes_glyphs.py";

struct Glyph {
  std::string name;  // the scan's file name (uXXXX for a character that names no file)
  int number;        // quintra.cha's number
  int code;          // its Unicode value
};

// The working folders of the TrueType step left in a folder.
inline std::vector<std::string> working_folders(const fs::path& p) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(p))
    if (e.path().filename().string().rfind("ostrel-truetype", 0) == 0) out.push_back(e.path().string());
  return out;
}

// The entries of a folder.
inline std::vector<std::string> entries(const fs::path& p) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(p)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

struct TracedRoad : ::testing::Test {
  void SetUp() override {
    // The run's working folders are made here, so that the test sees each one go.
    ::setenv("TMPDIR", work.path().c_str(), 1);
    platform::SetDataFolder(std::string(KORRIN_SOURCE_DIR) + "/conversion/data/");
  }
  void TearDown() override {
    ::unsetenv("TMPDIR");
    platform::SetDataFolder("");
  }
  // Scans the glyphs into font.sc of the folder.
  void Scan(const std::vector<Glyph>& gs) {
    std::string names;
    for (const Glyph& g : gs) names += " " + g.name;
    CommandOutput("/usr/bin/python3 " + kScript + " render " + dir.path() + names);
    for (const Glyph& g : gs) {
      const std::string tif = dir / (g.name + ".tif");
      ASSERT_TRUE(fs::exists(tif)) << g.name;
      ASSERT_EQ(TiffToScan(tif.c_str(), (dir / "font.sc").c_str(), g.number), 0) << g.name;
      fs::remove(tif);
    }
  }
  // The sheet as the program runs it: SC input, the outputs checked, Convert, Exit.
  void Convert(std::initializer_list<const char*> outputs, const std::string& chaFile = "") {
    COstrelApp app;
    QTimer::singleShot(0, [&] {
      ASSERT_NE(app.m_pSheet, nullptr);
      if (!chaFile.empty()) app.m_fontInfo.chaFile = chaFile.c_str();
      ZQPPTiff& page = app.m_pSheet->m_pageTiff;
      page.CheckRadioButton(IDC_INPUT_SCANNER, IDC_INPUT_QK, IDC_INPUT_SC);
      page.OnCommand(MAKEWPARAM(static_cast<unsigned>(IDC_INPUT_SC), BN_CLICKED), 0);
      for (const char* item : outputs) {
        const int i = page.m_listOutput.FindStringExact(-1, item);
        ASSERT_GE(i, 0) << item;
        page.m_listOutput.SetSel(i, TRUE);
      }
      page.OnOutputListClick();
      page.OnCommand(MAKEWPARAM(static_cast<unsigned>(IDC_CONVERT), BN_CLICKED), 0);
      app.m_pSheet->PressButton(PSBTN_OK);
    });
    EXPECT_FALSE(app.InitInstance());
  }
  // The scanned font.sc traced into font.qk and font.ttf: the TrueType font's path, empty
  // when the run failed; the font passes ots-sanitize and no working folder is left.
  std::string TracedTrueType() {
    ScriptedUi ui;
    ui.fileAnswers.push_back(answer({dir / "font.sc"}));
    Convert({"QK Format", "TrueType Format"});
    EXPECT_EQ(texts(ui), (std::vector<std::string>{"conversion done successfully"}));
    EXPECT_TRUE(working_folders(work.path()).empty());
    const std::string ttf = dir / "font.ttf";
    if (!fs::exists(ttf)) return "";
    const std::string ots = CommandOutput("ots-sanitize " + ttf + "; echo status=$?");
    EXPECT_NE(ots.find("status=0"), std::string::npos) << ots;
    return ttf;
  }
  ScopedConfigHome home;
  ScopedTempDir dir, work;
};

}  // namespace ostrel_test
