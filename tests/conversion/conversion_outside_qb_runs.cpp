// QB runs of beqb on BE fonts made from real fonts (TeX Gyre Heros, OpenType CFF, and
// Latin Modern Roman, Type 1 PFB, both read by fontTools) at body 15000: every character
// is stored with its Bezier control points and its hints, and the counter pass adds
// counter stems without moving a point.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "be_glyphs.h"
#include "engine_fixture.h"
#include "engine_hint_stems.h"
#include "engine_qi_data.h"
#include "engine_runs.h"
#include "qi_file.h"
#include "sfnt_font.h"
#include "tt_run.h"
#include "type1_goldens.h"
#include "type1_program.h"
#include "type1_run.h"
#include "file_access.h"
#include "global_memory.h"
#include "kerbol.h"
#include "qk_char_data.h"

namespace {

std::vector<std::string> g_texts;
int collect(int, const char* text) {
  g_texts.emplace_back(text);
  return 0;
}

class ScopedChdir {
 public:
  explicit ScopedChdir(const std::string& to) {
    char buf[4096];
    if (::getcwd(buf, sizeof buf)) old_ = buf;
    if (::chdir(to.c_str()) != 0) ADD_FAILURE() << "chdir " << to;
  }
  ~ScopedChdir() {
    if (!old_.empty() && ::chdir(old_.c_str()) != 0) std::perror("chdir");
  }

 private:
  std::string old_;
};

const std::vector<be_glyphs::Glyph>& latin_modern(std::string* error) {
  static std::string message;
  static const std::vector<be_glyphs::Glyph> glyphs = [] {
    const char* font = "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb";
#ifdef KORRIN_BINARY_DIR
    const std::string path = std::string(KORRIN_BINARY_DIR) + "/be_glyphs/lmr10.beg";
#else
    const std::string path = "be_glyphs/lmr10.beg";
#endif
    if (!be_glyphs::ensure(path, font)) {
      message = path + ": could not be made (python3-fonttools, lmodern?)";
      return std::vector<be_glyphs::Glyph>();
    }
    return be_glyphs::load(path, &message);
  }();
  if (error) *error = message;
  return glyphs;
}

// The number of a glyph in the Latin layout table: letters and figures.
int korrin_number(const std::string& name) {
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return 101 + (name[0] - 'A');
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return 301 + (name[0] - 'a');
  static const char* figures[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  for (int k = 0; k < 10; ++k)
    if (name == figures[k]) return 510 + k;
  return 0;
}

// The letters and figures of a font, numbered as the Latin layout table numbers them;
// with `accents` also the dieresis and Adieresis (the table's composite of A and dieresis).
std::map<int, const be_glyphs::Glyph*> sample(const std::vector<be_glyphs::Glyph>& glyphs, bool accents = false) {
  std::map<int, const be_glyphs::Glyph*> out;
  for (const be_glyphs::Glyph& g : glyphs) {
    int n = korrin_number(g.name);
    if (accents && g.name == "dieresis") n = 751;
    if (accents && g.name == "Adieresis") n = 2005;
    if (n != 0 && g.n() > 0) out.emplace(n, &g);
  }
  return out;
}

int kind_count(const std::vector<std::int16_t>& kinds, int k) {
  int n = 0;
  for (std::size_t i = 0; i < kinds.size(); ++i) n += kinds[i] == k;
  return n;
}

class QBRuns : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetTitle("QB Processing");
    g_texts.clear();
    cd = std::make_unique<ScopedChdir>(dir.path());
    dir.Write("groups.da", "typ ,all.bf,\nrun\ntyp ,keychar.bf,\nrun\nend\n");
    dir.Write("all.bf", "chi\ncha\nend\n");
    dir.Write("keychar.bf", "chi\nchs 108,324,316\nend\n");
    dir.Write("prep.bf",
              "hvx\nxsm 1.200,30.000\nysm 1.200,30.000\nxcm 1.200,30.000\nycm 1.200,30.000\n"
              "slm 1.200,30.000\nxbm 150.000,200.000\nybm 150.000,200.000\nend\n");
  }
  void TearDown() override {
    t1::settings().clock = nullptr;
    cd.reset();
    EngineTest::TearDown();
  }
  // A BE font of the glyphs at body 15000.
  void MakeBE(const std::map<int, const be_glyphs::Glyph*>& glyphs, int cap, int xh, int desc) {
    KorrinFileAccessParam access;
    QKFontHeader header{};
    std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", (dir / "font.be").c_str());
    access.m_nCommandCode = 1;
    access.m_nUnit = 51;
    access.AllocIOBuffer();
    Kerbol_OpenFont(&access, &header);
    ASSERT_EQ(access.m_nStatus, 0);
    for (const auto& [code, src] : glyphs) {
      be_glyphs::Glyph g = *src;
      for (float& v : g.x) v *= 15;
      for (float& v : g.y) v *= 15;
      g.advance *= 15;
      QKCharData c;
      be_glyphs::to_char_data(g, c);
      c.m_header[3] = static_cast<std::int16_t>(code);
      int ws = -1, fs = -1;
      Kerbol_SaveCharKXY_New(1, &access, code, &c, &ws, &fs);
      ASSERT_EQ(ws, 0) << g.name;
      source[code] = g;
    }
    {
      // The font values in the header record.
      HandleClass io(access.m_hIOBuffer, 1);
      auto* words = static_cast<std::int16_t*>(io.Lock());
      words[QKFontHeader::kBodySize] = 15000;
      words[QKFontHeader::kCapHeight] = static_cast<std::int16_t>(cap * 15);
      words[QKFontHeader::kXHeight] = static_cast<std::int16_t>(xh * 15);
      words[QKFontHeader::kDistance] = static_cast<std::int16_t>(desc * 15);
    }
    Kerbol_SaveFont(&access);
    Kerbol_CloseFont(&access);
  }
  void Run() {
    // The stem data of the groups first, then the QB typeface with standard stems.
    auto block = [](int ppa, const std::string& extra) {
      return "arc 9999,9999,9999\ntyp font.be,groups.da,font.qb\nchs 1\nppa " + std::to_string(ppa) +
             "\nsgr 2\npgr 1000,1000\npto 10.0\npsh 1.0\nfli 11\nfst 1\npbm 1.0\n" + extra + "run\n";
    };
    state->block.command_file = dir.Write("run.bef", block(13, "fhl 0\n") + "chi\n" + block(25, "") + "end\n");
    std::string out(4096, '\0');
    EXPECT_EQ(beqb(&collect, out.data()), 0);
    EXPECT_FALSE(ProtocolExists()) << Protocol();
    for (const std::string& t : g_texts)
      if (t.rfind("character ", 0) != 0 || t.find("converted to") == std::string::npos) ADD_FAILURE() << t;
  }
  // Checks every stored character against its source; the number with counter stems.
  int Check() {
    QI_FILE* f = nullptr;
    int st = 0;
    qifile_command(qi::kOpenReadOnly, f, (dir / "font.qb").c_str(), 0, st);
    EXPECT_EQ(st, 0);
    if (st != 0) return 0;
    int with_counters = 0, with_hints = 0, stored = 0;
    CharacterRecord r;
    long n = 0;
    while (qi_character_io(2, f, r, n) == 0) {
      ++stored;
      const auto it = source.find(static_cast<int>(n));
      EXPECT_NE(it, source.end()) << n;
      if (it == source.end()) continue;
      const be_glyphs::Glyph& g = it->second;
      std::vector<std::int16_t> kinds(r.points.kind.begin(), r.points.kind.begin() + r.points.count);
      // The control points of the source are all there (extreme points may add some).
      EXPECT_GE(r.points.count, g.n()) << g.name;
      EXPECT_GE(kind_count(kinds, 14), kind_count(std::vector<std::int16_t>(g.kinds.begin(), g.kinds.end()), 14))
          << g.name;
      int hints = 0;
      for (int k = 1; k <= kHintKinds; ++k) hints += r.hints ? r.hints->Kind(k).count : 0;
      with_hints += hints > 0;
      with_counters += r.hints && (r.hints->Kind(18).count + r.hints->Kind(19).count) > 0;
    }
    qifile_command(qi::kClose, f, (dir / "font.qb").c_str(), 0, st);
    EXPECT_EQ(stored, static_cast<int>(source.size()));
    EXPECT_GT(with_hints, stored / 2);
    return with_counters;
  }

  // The QB typeface of the TeX Gyre Heros letters, figures, dieresis and Adieresis
  // through the Type 1 run with counter control and the kerning pairs of an AFM:
  // "font.t1", .pfb, .pfm and .afm.
  void MakeHerosType1() {
    std::string error;
    const auto& glyphs = be_glyphs::heros(&error);
    ASSERT_FALSE(glyphs.empty()) << error;
    MakeBE(sample(glyphs, true), 718, 523, 207);
    Run();
    QI_FILE info;
    ASSERT_EQ(qifile_set_key(&info, 20, 0, "QBTest-Regular", 1), 0);
    ASSERT_EQ(qifile_write_kfm(info.finf, 1, (dir / "font.kfm").c_str()), 0);
    SetTitle("T1 Processing");
    reset_protocol_paging_();
    state->block.second_input = std::string(KORRIN_TEST_DATA) + "/conversion/latin.cha";
    state->block.command_file =
        dir.Write("t1.bef", "arc 9999,9999,9999\ntyp font.qb,kern.af,font.t1\nfli 3\ncin QDNum\nrun\nend\n");
    dir.Write("kern.af", slurp_file(std::string(KORRIN_TEST_DATA) + "/conversion/kern.afm"));
    g_texts.clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(convert_qi_to_type1(&collect), 0);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(std::find(g_texts.begin(), g_texts.end(), "successful completion\n"), g_texts.end())
        << testing::PrintToString(g_texts);
    EXPECT_NE(std::find(g_texts.begin(), g_texts.end(), "composite character Adieresis converted to Type1-Format!\n"),
              g_texts.end());
    EXPECT_NE(slurp_file(dir / "font.afm").find("StartKernPairs 3\nKPX A V -80\nKPX L T -120\nKPX V A -80\n"),
              std::string::npos);
  }

  // The QB typeface as a TrueType font (qbtt), checked by ots-sanitize, fontTools and
  // FreeType, its 64-ppem rasters against those of the font it was made from.
  // With the tracing program's options the typeface is "font.QB", a QB typeface by its
  // extension alone.
  void ConvertAndCheck(const std::string& family, const std::string& reference, bool by_extension = false) {
    QI_FILE info;
    const struct {
      int id;
      const char* text;
      long number;
    } keys[] = {{18, "Copyright (c) 2026 Korrin test fonts", 0}, {19, "QB Test", 0}, {20, "QBTest-Regular", 0},
                {26, "1.00", 0}, {269, "QB Test", 0}, {270, "Regular", 0}, {67, nullptr, 0},
                {265, nullptr, 13670}, {266, nullptr, -3479}, {24, nullptr, -1300}, {25, nullptr, 645},
                {22, "false", 0}};
    for (const auto& k : keys) ASSERT_EQ(qifile_set_key(&info, k.id, k.number, k.text, 1), 0) << k.id;
    ASSERT_EQ(qifile_write_kfm(info.finf, 1, (dir / "font.kfm").c_str()), 0);
    SetTitle("TT Processing");
    reset_protocol_paging_();
    state->block.second_input = std::string(KORRIN_TEST_DATA) + "/conversion/latin.cha";
    const std::string source = by_extension ? "font.QB" : "font.qb";
    if (by_extension) ASSERT_EQ(std::rename((dir / "font.qb").c_str(), (dir / source).c_str()), 0);
    std::remove((dir / "font.ttf").c_str());
    state->block.command_file = dir.Write(
        "tt.bef", "arc 9999,9999,9999\ntyp " + source + ",font,font\nfli 1\nsgr 1000\ncut QDNum\nrun\nend\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(by_extension ? run_truetype_commands(&collect, tracing_tt_options()) : run_qb_to_truetype(&collect), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_NE(printed.find("successful completion."), std::string::npos) << printed;
    dir.Write("expect.txt", "");
    if (const char* keep = std::getenv("KORRIN_KEEP_TT"))
      std::system(("cp " + (dir / "font.ttf") + " " + (dir / "font.qb") + " " + keep).c_str());
    const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR + "/tests/conversion/check_tt_run.py " +
                            (dir / "font.ttf") + " " + (dir / "font.n2g") + " " + (dir / "expect.txt") + " " +
                            reference + " > " + (dir / "check.log") + " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << family << "\n" << slurp_file(dir / "check.log");
  }

  std::unique_ptr<ScopedChdir> cd;
  std::map<int, be_glyphs::Glyph> source;
};

}  // namespace

TEST_F(QBRuns, HerosBecomesAQBTypefaceWithControlPointsAndHints) {
  std::string error;
  const auto& glyphs = be_glyphs::heros(&error);
  ASSERT_FALSE(glyphs.empty()) << error;
  MakeBE(sample(glyphs), 718, 523, 207);
  Run();
  EXPECT_GT(Check(), 0);
  ConvertAndCheck("TeX Gyre Heros", be_glyphs::font_path());
  EXPECT_EQ(std::count(g_texts.begin(), g_texts.end(), std::string("Unable to process this format")), 0);
  ConvertAndCheck("TeX Gyre Heros", be_glyphs::font_path(), true);
}

// The QB typeface of TeX Gyre Heros as a Type 1 font with counter control: t1utils and
// FreeType read it, and Ghostscript renders every glyph like the font it was made from.
TEST_F(QBRuns, HerosBecomesAType1FontWithCounterControl) {
  ASSERT_NO_FATAL_FAILURE(MakeHerosType1());
  const std::string disasm = dir / "disasm.txt";
  ASSERT_EQ(std::system(("t1disasm " + (dir / "font.pfb") + " > " + disasm).c_str()), 0);
  const std::string raw = slurp_file(disasm);
  EXPECT_NE(raw.find("/LanguageGroup 1 def\n/RndStemUp false def\n"), std::string::npos);
  EXPECT_NE(raw.find("callothersubr"), std::string::npos);
  const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                          "/tests/conversion/check_type1_run.py " + (dir / "font.pfb") + " " + (dir / "font.afm") +
                          " " + be_glyphs::font_path() + " > " + (dir / "check.log") + " 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << slurp_file(dir / "check.log");
}

// With a fixed clock the Heros Type 1 files are those of the goldens.
TEST_F(QBRuns, HerosType1FilesEqualTheGoldens) {
  t1::settings().clock = &fixed_t1_clock;
  ASSERT_NO_FATAL_FAILURE(MakeHerosType1());
  expect_type1_goldens(dir, "font", "conversion/type1/heros");
}

TEST_F(QBRuns, LatinModernRomanBecomesAQBTypefaceWithControlPointsAndHints) {
  std::string error;
  const auto& glyphs = latin_modern(&error);
  ASSERT_FALSE(glyphs.empty()) << error;
  MakeBE(sample(glyphs), 683, 431, 194);
  Run();
  EXPECT_GT(Check(), 0);
  ConvertAndCheck("Latin Modern Roman", "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb");
}
