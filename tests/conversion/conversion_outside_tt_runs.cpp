// The TrueType run on a real font: the Latin letters, figures, the dieresis and
// Adieresis of DejaVu Sans as a QK font at body size 15000, through the converter's
// two-pass autohinting file into a QI typeface with a KFM file the QI library writes,
// then through the TrueType command file with the Latin layout table; the font is checked
// with ots-sanitize, fontTools, FreeType and HarfBuzz (check_tt_run.py).
#include <unistd.h>

#include <cmath>
#include <map>

#include "engine_fixture.h"
#include "engine_qi_data.h"
#include "engine_runs.h"
#include "file_access.h"
#include "lodrix.h"
#include "qi_file.h"
#include "dejavu_run_font.h"
#include "real_glyphs.h"
#include "sfnt_font.h"
#include "tt_run.h"

namespace {

int quiet(int, const char*) { return 0; }

std::vector<std::string> g_messages;
int collect(int, const char* text) {
  g_messages.emplace_back(text);
  return 0;
}

long long fixed_clock() { return 1767225600; }  // 2026-01-01

int korrin_number(const std::string& name) {
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return 101 + (name[0] - 'A');
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return 301 + (name[0] - 'a');
  static const char* figures[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  for (int k = 0; k < 10; ++k)
    if (name == figures[k]) return 510 + k;
  if (name == "dieresis") return 751;
  if (name == "Adieresis") return 2005;
  return 0;
}

class TTRunsDejaVu : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    set_sfnt_clock(&fixed_clock);
    ASSERT_EQ(write_dejavu_run_font(dir, &korrin_number, glyphs), "");
    ASSERT_EQ(glyphs.size(), 64u);
    char buf[4096];
    old = ::getcwd(buf, sizeof buf) ? buf : "";
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    // The two-pass autohinting file of the converter.
    const std::string pass = "chs 3\nsgr 2\npgr 1000,1000\npto  10.0\npsh 1.0\nfli 11\nfst 1\npbm   1.0\n";
    state->block.command_file =
        dir.Write("qi.bef", "arc 9999,9999,9999\ntyp zvxfont.qk,groups.da,zvxfont.qi\nppa 13\n" + pass +
                                "fhl 0\nrun\nchi\narc 9999,9999,9999\ntyp zvxfont.qk,groups.da,zvxfont.qi\nppa 25\n" +
                                pass + "run\nend\n");
    std::vector<char> out(4096);
    testing::internal::CaptureStdout();
    qi1(&quiet, out.data());
    testing::internal::GetCapturedStdout();
    ASSERT_FALSE(ProtocolExists()) << Protocol();
    close_protocol_file_();
    // The KFM file beside the typeface, as the QI library writes it.
    QI_FILE info;
    const struct {
      int id;
      const char* text;
      long number;
    } keys[] = {{18, "Copyright (c) 2026 Korrin test fonts", 0}, {19, "DejaVu Test", 0},
                {20, "DejaVuTest-Regular", 0},                  {26, "1.10", 0},
                {269, "DejaVu Test", 0},                        {270, "Regular", 0},
                {67, nullptr, 0},                               {265, nullptr, 13670},
                {266, nullptr, -3479},                          {24, nullptr, -1300},
                {25, nullptr, 645},                             {22, "false", 0}};
    for (const auto& k : keys) ASSERT_EQ(qifile_set_key(&info, k.id, k.number, k.text, 1), 0) << k.id;
    ASSERT_EQ(qifile_write_kfm(info.finf, 1, (dir / "zvxfont.kfm").c_str()), 0);
  }
  void TearDown() override {
    set_sfnt_clock(nullptr);
    if (!old.empty() && ::chdir(old.c_str()) != 0) ADD_FAILURE() << "chdir";
    EngineTest::TearDown();
  }
  // Runs a TrueType command file with the layout table; the standard output.
  std::string RunTT(const std::string& commands, const std::string& cha) {
    SetTitle("TT Processing");
    reset_protocol_paging_();
    state->block.second_input = cha;
    state->block.command_file = dir.Write("tt.bef", commands);
    g_messages.clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(run_qi_to_truetype(&collect), 0);
    return testing::internal::GetCapturedStdout();
  }
  static std::string Commands(const std::string& extra = "") {
    return "arc 9999,9999,9999\ntyp zvxfont.qi,zvxfont,zvxfont\nfli 1\nsgr 2048\ncut QDNum\n" + extra + "run\nend\n";
  }

  std::map<int, real_glyphs::Glyph> glyphs;
  std::string old;
};

TEST_F(TTRunsDejaVu, UnhintedFontPassesTheOutsideTools) {
  const std::string cha = std::string(KORRIN_TEST_DATA) + "/conversion/latin.cha";
  const std::string printed = RunTT(Commands(), cha);
  ASSERT_NE(printed.find("successful completion."), std::string::npos) << printed;
  EXPECT_NE(printed.find("        composite character 2005 converted to TrueType-Format."), std::string::npos)
      << printed;
  EXPECT_FALSE(g_messages.empty());
  ASSERT_TRUE(std::ifstream(dir / "zvxfont.ttf").good());
  // The advances of the QI characters times the scale.
  QI_FILE* f = nullptr;
  int st = 0;
  qifile_command(qi::kOpenReadOnly, f, (dir / "zvxfont.qi").c_str(), 0, st);
  ASSERT_EQ(st, 0);
  std::string expect = "shape Hamburgefonts H|a|m|b|u|r|g|e|f|o|n|t|s\nshape 2026 two|zero|two|six\n"
                       "shape \xC3\x84" "A Adieresis|A\ncomposite Adieresis A dieresis\n";
  const float scale = 2048.0f / 15000.0f;
  for (const auto& [n, g] : glyphs) {
    CharacterRecord r;
    long number = n;
    ASSERT_EQ(qi_character_io(1, f, r, number), 0) << n;
    expect += "advance " + g.name + " " + std::to_string(std::lround(r.advance * scale)) + "\n";
  }
  qifile_command(qi::kClose, f, (dir / "zvxfont.qi").c_str(), 0, st);
  dir.Write("expect.txt", expect);
  const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                          "/tests/conversion/check_tt_run.py " + (dir / "zvxfont.ttf") + " " + (dir / "zvxfont.n2g") +
                          " " + (dir / "expect.txt") + " " + real_glyphs::font_path() + " > " + (dir / "check.log") +
                          " 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << slurp_file(dir / "check.log");
  if (std::getenv("KORRIN_KEEP_TT")) std::system(("cp " + (dir / "zvxfont.ttf") + " " + std::getenv("KORRIN_KEEP_TT")).c_str());
}

TEST_F(TTRunsDejaVu, ACharacterTheSourceLacksIsReportedAndTheRunGoesOn) {
  std::string cha = slurp_file(std::string(KORRIN_TEST_DATA) + "/conversion/latin.cha");
  cha.insert(cha.find("Endtable"), "9999;;;ghost;x2603;\n");
  const std::string printed = RunTT(Commands(), dir.Write("ghost.cha", cha));
  EXPECT_NE(printed.find("!f0018! Typeface ./zvxfont.qi character 9999 not read."), std::string::npos) << printed;
  EXPECT_NE(std::find(g_messages.begin(), g_messages.end(), "!f0018! Typeface ./zvxfont.qi character 9999 not read."),
            g_messages.end());
  EXPECT_NE(printed.find("successful completion."), std::string::npos) << printed;
}

}  // namespace
