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
    std::string error;
    const auto& all = real_glyphs::dejavu_sans(&error);
    ASSERT_FALSE(all.empty()) << error;
    const double scale = 15000.0 / 2048.0;
    for (const auto& g : all) {
      const int n = korrin_number(g.name);
      if (n == 0 || g.n() == 0) continue;
      real_glyphs::Glyph s = g;
      for (float& v : s.x) v = static_cast<float>(std::lround(v * scale));
      for (float& v : s.y) v = static_cast<float>(std::lround(v * scale));
      s.advance = static_cast<int>(std::lround(g.advance * scale));
      glyphs[n] = s;
    }
    ASSERT_EQ(glyphs.size(), 64u);
    KorrinFileAccessParam p;
    std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", (dir / "zvxfont.qk").c_str());
    p.m_nCommandCode = 1;
    p.m_nUnit = 40;
    p.AllocIOBuffer();
    // The header's heights are those of the glyphs: H's top, x's top, p's bottom.
    auto extreme = [&](int n, bool top) {
      const auto& y = glyphs[n].y;
      return static_cast<std::int16_t>(top ? *std::max_element(y.begin(), y.end()) : -*std::min_element(y.begin(), y.end()));
    };
    QKFontHeader h{};
    Lodrix_OpenFont(&p, &h);
    ASSERT_EQ(p.m_nStatus, 0);
    h.Word(QKFontHeader::kBodySize) = 15000;
    h.Word(QKFontHeader::kCapHeight) = extreme(108, true);
    h.Word(QKFontHeader::kXHeight) = extreme(324, true);
    h.Word(QKFontHeader::kDistance) = extreme(316, false);
    {
      HandleClass buf(p.m_hIOBuffer, 1);
      Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
    }
    for (auto& [n, g] : glyphs) {
      QKCharData c;
      real_glyphs::to_char_data(g, c);
      std::memcpy(p.m_szCommand, "write", 5);
      Lodrix_SaveCharKXY(&p, n, &c);
      std::memcpy(p.m_szCommand, "read ", 5);
    }
    Lodrix_SaveFont(&p);
    Lodrix_CloseFont(&p);
    dir.Write("groups.da", "typ ,measure.bf,\nrun\ntyp ,white.bf,\nrun\ntyp ,all.bf,\nrun\ntyp ,keychar.bf,\nrun\nend\n");
    dir.Write("measure.bf", "chi\nchg 101,126\nchg 304,326\nchg 1701,1794\nend\n");
    dir.Write("white.bf", "chi\nchs 313\nend\n");
    dir.Write("all.bf", "chi\ncha\nend\n");
    dir.Write("keychar.bf", "chi\nchs 108,324,316\nend\n");
    dir.Write("prep.bf",
              "hvx\nxsm 1.200,30.000\nysm 1.200,30.000\nxcm 1.200,30.000\nycm 1.200,30.000\n"
              "slm 1.200,30.000\nxbm 150.000,200.000\nybm 150.000,200.000\nend\n");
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
