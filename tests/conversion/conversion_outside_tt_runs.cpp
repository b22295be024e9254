// The TrueType run on a real font: the Latin letters, figures, the dieresis and
// Adieresis of DejaVu Sans as a QK font at body size 15000, through the converter's
// two-pass autohinting file into a QI typeface with a KFM file the QI library writes,
// then through the TrueType command file with the Latin layout table; the font is checked
// with ots-sanitize, fontTools, FreeType and HarfBuzz (check_tt_run.py).
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <map>

#include "dejavu_qi_fixture.h"
#include "engine_fixture.h"
#include "engine_qi_data.h"
#include "engine_runs.h"
#include "file_access.h"
#include "heptal.h"
#include "lodrix.h"
#include "qi_file.h"
#include "real_glyphs.h"
#include "sfnt_font.h"
#include "tt_run.h"

namespace {


std::vector<std::string> g_messages;
int collect(int, const char* text) {
  g_messages.emplace_back(text);
  return 0;
}

long long fixed_clock() { return 1767225600; }  // 2026-01-01

class TTRunsDejaVu : public DejaVuQiTest {
 protected:
  void SetUp() override {
    set_sfnt_clock(&fixed_clock);
    DejaVuQiTest::SetUp();
  }
  void TearDown() override {
    set_sfnt_clock(nullptr);
    DejaVuQiTest::TearDown();
  }
  // Runs a TrueType command file with the layout table; the standard output.
  std::string RunTT(const std::string& commands, const std::string& cha, const TTRunOptions* options = nullptr) {
    SetTitle("TT Processing");
    reset_protocol_paging_();
    state->block.second_input = cha;
    state->block.command_file = dir.Write("tt.bef", commands);
    g_messages.clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(options ? run_truetype_commands(&collect, *options) : run_qi_to_truetype(&collect), 0);
    return testing::internal::GetCapturedStdout();
  }
  static std::string Commands(const std::string& extra = "") {
    return "arc 9999,9999,9999\ntyp zvxfont.qi,zvxfont,zvxfont\nfli 1\nsgr 2048\ncut QDNum\n" + extra + "run\nend\n";
  }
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

// The Latin layout table with a further column: its header name, a value for each row
// (the row's first field, empty for none).
std::string with_column(const std::string& cha, const std::string& name,
                        const std::function<std::string(const std::string&)>& value) {
  std::istringstream in(cha);
  std::string line, out;
  int place = 0;  // 0 before the table, 1 the header, 2 rows, 3 after
  while (std::getline(in, line)) {
    if (place == 0 && line.rfind("Starttable", 0) == 0) {
      place = 1;
    } else if (line.rfind("Endtable", 0) == 0) {
      place = 3;
    } else if (place == 1) {
      line += ";" + name;
      place = 2;
    } else if (place == 2 && !line.empty()) {
      line += ";" + value(line.substr(0, line.find(';')));
    }
    out += line + "\n";
  }
  return out;
}

std::string latin_cha() { return slurp_file(std::string(KORRIN_TEST_DATA) + "/conversion/latin.cha"); }

std::string check_hinted(const std::string& args, const std::string& log) {
  const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR + "/tests/conversion/check_tt_hinted.py " +
                          args + " > " + log + " 2>&1";
  const int st = std::system(cmd.c_str());
  return st == 0 ? std::string() : "exit " + std::to_string(st) + "\n" + slurp_file(log);
}

TEST_F(TTRunsDejaVu, HintedFontsPassTheOutsideTools) {
  // Every letter counts once in the stem statistics.
  const std::string cha = dir.Write("stat.cha", with_column(latin_cha(), "StatClass", [](const std::string& n) {
    return std::stoi(n) < 510 ? std::string("1") : std::string();
  }));
  const struct {
    int mode;
    const char* lines[3];
  } cases[] = {
      {0, {"Statistical evaluation of Typeface ./zvxfont.qi completed.", "FPGM table succesful generated.",
           "successful completion."}},
      {2, {"Creation of CVT valus for Typeface ./zvxfont.qi completed.", "FPGM table succesful generated.",
           "successful completion."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    std::remove((dir / "zvxfont.ttf").c_str());
    const std::string printed =
        RunTT("arc 9999,9999,9999\ntyp zvxfont.qi,zvxfont,zvxfont\nfli " + std::to_string(c.mode) +
                  "\nsgr 2048\ncut QDNum\nrun\nend\n",
              cha);
    for (const char* l : c.lines) EXPECT_NE(printed.find(l), std::string::npos) << l << "\n" << printed;
    ASSERT_TRUE(std::ifstream(dir / "zvxfont.ttf").good()) << printed;
    EXPECT_EQ(check_hinted("accept " + (dir / "zvxfont.ttf"), dir / "accept.log"), "");
    std::printf("%s", slurp_file(dir / "accept.log").c_str());
  }
}

// Mode 0 at 9 to 16 ppem beside the unhinted font and ttfautohint on the same outlines:
// straight stems and bars, the baseline, x-height and cap-height rows, the tops and
// bottoms of the round letters o e c s and the round stems of o and O (the tables are
// printed; see check_tt_hinted.py).
TEST_F(TTRunsDejaVu, HintingQualityBesideTheUnhintedFontAndTtfautohint) {
  const std::string cha = dir.Write("stat.cha", with_column(latin_cha(), "StatClass", [](const std::string& n) {
    return std::stoi(n) < 510 ? std::string("1") : std::string();
  }));
  const std::string base = "arc 9999,9999,9999\ntyp zvxfont.qi,zvxfont,zvxfont\nsgr 2048\ncut QDNum\n";
  ASSERT_NE(RunTT(base + "fli 1\nrun\nend\n", cha).find("successful completion."), std::string::npos);
  ASSERT_EQ(std::rename((dir / "zvxfont.ttf").c_str(), (dir / "plain.ttf").c_str()), 0);
  ASSERT_NE(RunTT(base + "fli 0\nrun\nend\n", cha).find("successful completion."), std::string::npos);
  const std::string tta = "ttfautohint " + (dir / "plain.ttf") + " " + (dir / "tta.ttf") + " > " + (dir / "tta.log") + " 2>&1";
  ASSERT_EQ(std::system(tta.c_str()), 0) << slurp_file(dir / "tta.log");
  const std::string failures = check_hinted(
      "quality " + (dir / "zvxfont.ttf") + " " + (dir / "plain.ttf") + " " + (dir / "tta.ttf"), dir / "quality.log");
  std::printf("%s", slurp_file(dir / "quality.log").c_str());
  EXPECT_EQ(failures, "");
  if (std::getenv("KORRIN_KEEP_TT"))
    std::system(("cp " + (dir / "zvxfont.ttf") + " " + (dir / "plain.ttf") + " " + (dir / "tta.ttf") + " " +
                 (dir / "zvxfont.qi") + " " + std::getenv("KORRIN_KEEP_TT"))
                    .c_str());
}

TEST_F(TTRunsDejaVu, KerningFromAnAfmFile) {
  const std::string afm = slurp_file(std::string(KORRIN_TEST_DATA) + "/conversion/kern.afm");
  // The kerning file is typeface 2 with the extension "af" and the first letter of
  // typeface 3's.
  const std::string commands = "arc 9999,9999,9999\ntyp zvxfont.qi,zvxkern.af,zvxfont.mt\nfli 1\nsgr 2048\ncut QDNum\n"
                               "run\nend\n";
  const struct {
    const char* name;
    std::string afm;
    bool kern;
  } cases[] = {
      {"the file", afm, true},
      {"no file", "", false},
      {"a damaged file", afm + "KPX A\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove((dir / "zvxfont.ttf").c_str());
    std::remove((dir / "zvxkern.afm").c_str());
    if (!c.afm.empty()) dir.Write("zvxkern.afm", c.afm);
    const std::string printed = RunTT(commands, std::string(KORRIN_TEST_DATA) + "/conversion/latin.cha");
    ASSERT_NE(printed.find("successful completion."), std::string::npos) << printed;
    const std::string font = dir / "zvxfont.ttf";
    if (c.kern) {
      // -80 and -120 of 1000 units at 2048 units per em.
      EXPECT_EQ(check_hinted("kern " + font + " A V -164", dir / "kern.log"), "");
      EXPECT_EQ(check_hinted("kern " + font + " L T -246", dir / "kern.log"), "");
      EXPECT_EQ(check_hinted("kern " + font + " V A -164", dir / "kern.log"), "");
    } else {
      EXPECT_EQ(check_hinted("nokern " + font, dir / "kern.log"), "");
    }
  }
}

TEST_F(TTRunsDejaVu, VerticalVariantsInVerticalText) {
  // A's vertical form is V (a row of the table), B's the figure one (character 511,
  // converted for the variant alone).
  const std::string cha = dir.Write("vert.cha", with_column(latin_cha(), "KorrinVNum", [](const std::string& n) {
    return n == "101" ? std::string("122") : n == "102" ? std::string("511") : std::string();
  }));
  std::string table = slurp_file(cha);
  table.erase(table.find("511;"), table.find('\n', table.find("511;")) - table.find("511;") + 1);
  dir.Write("vert.cha", table);
  const std::string printed = RunTT(Commands(), cha);
  ASSERT_NE(printed.find("successful completion."), std::string::npos) << printed;
  EXPECT_NE(printed.find("character 511 converted"), std::string::npos) << printed;
  const std::string font = dir / "zvxfont.ttf";
  EXPECT_EQ(check_hinted("vert " + font + " A V", dir / "vert.log"), "");
  // The figure has no name of its own: it is glyph 'gid' of its index.
  const std::string log = dir / "vert.log";
  std::system(("/usr/bin/python3 -c \"from fontTools.ttLib import TTFont; f=TTFont('" + font +
               "'); print(f['GSUB'].table.LookupList.Lookup[0].SubTable[0].mapping)\" > " + log + " 2>&1")
                  .c_str());
  EXPECT_NE(slurp_file(log).find("'A': 'V'"), std::string::npos) << slurp_file(log);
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

namespace {
// The tracing program's run makes a PCLT table only from PCLT keys of the KFM file: its
// pitch and heights from the font's own glyphs (checked by fontTools beside ots-sanitize),
// its typeface from the family name unless a key gives one, the character complement
// only from both of its keys.
TEST_F(TTRunsDejaVu, APcltTableOnlyFromPcltKeys) {
  const std::string cha = std::string(KORRIN_TEST_DATA) + "/conversion/latin.cha";
  const std::string kfm = slurp_file(dir / "zvxfont.kfm");
  const std::size_t end = kfm.find("EndFontMetrics");
  ASSERT_NE(end, std::string::npos);
  const std::string commands =
      "arc 9999,9999,9999\ntyp zvxfont.qi,zvxfont,zvxfont\nfli 1\nsgr 2048\ncut UNINum\nrun\nend\n";
  const struct {
    const char* keys;
    const char* fields;  // what check_pclt.py prints
  } cases[] = {
      {"", "no PCLT\n"},
      {"PCLT_Style 1\n",
       "version 0x00010000\nfontNumber 0\nstyle 1\ntypeFamily 0\ntypeface [DejaVu Test_____]\n"
       "characterComplement ffffffff3fffffff\nfileName [______]\nstrokeWeight 0\nwidthType 0\nserifStyle 0\n"},
      {"PCLT_Fontnumber 2147483649\nPCLT_CharComp_0 7\nPCLT_Typeface Dejavu Test Sans Serif\n"
       "PCLT_Filename DJVTST01\nPCLT_Strokeweight 259\nPCLT_Widthtype -2\nPCLT_Serifstyle 64\nPCLT_Typefamily 4148\n",
       "version 0x00010000\nfontNumber 2147483649\nstyle 0\ntypeFamily 4148\ntypeface [Dejavu Test Sans]\n"
       "characterComplement ffffffff3fffffff\nfileName [DJVTST]\nstrokeWeight 3\nwidthType -2\nserifStyle 64\n"},
      {"PCLT_CharComp_0 4294967295\nPCLT_CharComp_1 16\nPCLT_Typeface Short\n",
       "version 0x00010000\nfontNumber 0\nstyle 0\ntypeFamily 0\ntypeface [Short           ]\n"
       "characterComplement ffffffff00000010\nfileName [______]\nstrokeWeight 0\nwidthType 0\nserifStyle 0\n"},
  };
  const TTRunOptions options = tracing_tt_options();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    dir.Write("zvxfont.kfm", kfm.substr(0, end) + c.keys + kfm.substr(end));
    std::remove((dir / "zvxfont.ttf").c_str());
    const std::string printed = RunTT(commands, cha, &options);
    ASSERT_NE(printed.find("successful completion."), std::string::npos) << printed;
    EXPECT_EQ(printed.find("created PCLT Table.") != std::string::npos, *c.keys != 0) << printed;
    const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR + "/tests/conversion/check_pclt.py " +
                            (dir / "zvxfont.ttf") + " > " + (dir / "pclt.log") + " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << slurp_file(dir / "pclt.log");
    EXPECT_EQ(slurp_file(dir / "pclt.log"), c.fields);
  }
}
}  // namespace
