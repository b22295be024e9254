// The Type 1 run on a real font: the DejaVu Sans QI typeface through the Type 1 command
// file with the Latin layout table and an AFM kerning source. The font program and PFB
// are read by t1utils, t1lint, FreeType and Ghostscript, the AFM by fontTools (check_type1_run.py
// renders every glyph with Ghostscript against the source font); Ghostscript's rendering
// of every glyph of the PFB is compared with our grey bitmap of the QK glyph it was made from.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TYPE1_TABLES_H

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "dejavu_qi_fixture.h"
#include "grey_reference.h"
#include "type1_goldens.h"
#include "type1_program.h"
#include "type1_run.h"

namespace {

std::vector<std::string> g_t1_messages;
int collect_t1(int level, const char* text) {
  EXPECT_EQ(level, 0);
  g_t1_messages.emplace_back(text);
  return 0;
}

std::string run_tool(const std::string& command, int& status) {
  std::string out;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  status = ::pclose(p);
  return out;
}

// The AFM's character lines: name -> (code, WX, box).
struct AfmChar {
  int code = 0, wx = 0, box[4] = {};
};
std::map<std::string, AfmChar> afm_chars(const std::string& afm) {
  std::map<std::string, AfmChar> out;
  std::istringstream in(afm);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("C ", 0) != 0) continue;
    AfmChar c;
    char name[64] = {};
    if (std::sscanf(line.c_str(), "C %d ; WX %d ; N %63s ; B %d %d %d %d ;", &c.code, &c.wx, name, &c.box[0],
                    &c.box[1], &c.box[2], &c.box[3]) == 7)
      out[name] = c;
  }
  return out;
}

// --- Ghostscript's rendering beside our grey bitmap ------------------------------------

constexpr int kPerEm = 100;                                    // pixels per em of both
constexpr float kPixel = grey_reference::kEm / float(kPerEm);  // bitmap em units a pixel
constexpr int kMarkColumns = 4;                                // columns of the frame mark

// Our grey bitmap of a QK glyph of the body-15000 typeface at kPerEm pixels per em.
// The bitmap begins at its first column of cells with ink, so a square of 300 units is
// drawn at x = 0 with the glyph moved right by whole pixels: pixel column p covers x from
// p pixels, the glyph's origin lies on the left edge of column `origin` (Ghostscript
// places a glyph's origin on a whole pixel), and the square's columns are cleared again.
// Row r covers y from (r - k) to (r - k + 1) pixels.
struct GreyGlyph {
  int width = 0, height = 0, k = 0, origin = 0;
  std::vector<std::uint8_t> levels;  // 0 .. 15, row after row from the bottom
};

GreyGlyph grey_glyph(grey_reference::Work& work, const real_glyphs::Glyph& g) {
  GreyGlyph o;
  std::vector<float> x, y;
  grey_reference::Scaled(g, 15000, x, y);
  std::vector<short> kinds = g.kinds;
  if (x.empty()) return o;
  const float xmin = *std::min_element(x.begin(), x.end());
  const float ymin = std::min(0.0f, *std::min_element(y.begin(), y.end()));
  const float ymax = std::max(300.0f, *std::max_element(y.begin(), y.end()));
  o.origin = std::max(6, static_cast<int>(std::ceil(6 - xmin / kPixel)));
  for (float& v : x) v += float(o.origin) * kPixel;
  const short mark_kinds[] = {12, 13, 13, 13, 13};
  const float mark_x[] = {0, 300, 300, 0, 0}, mark_y[] = {0, 0, 300, 300, 0};
  for (int i = 0; i < 5; ++i) {
    kinds.push_back(mark_kinds[i]);
    x.push_back(mark_x[i]);
    y.push_back(mark_y[i]);
  }
  o.k = ymin < 0 ? static_cast<int>(std::ceil(-ymin / kPixel)) + 1 : 1;
  grey_reference::Prepare(work, kinds, x, y);
  grey_reference::Render(work, kPerEm, static_cast<int>(std::ceil(ymax / kPixel)) + o.k + 2, 4 * o.k - 1);
  o.width = work.width;
  o.height = work.height;
  o.levels.assign(work.pixels.begin(), work.pixels.begin() + static_cast<std::ptrdiff_t>(o.width) * o.height);
  for (int r = 0; r < o.height; ++r)
    for (int c = 0; c < std::min(kMarkColumns, o.width); ++c) o.levels[static_cast<std::size_t>(r) * o.width + c] = 0;
  return o;
}

// An 8-bit PGM file as ink 0 .. 255, row after row from the bottom; empty when it is
// not one of width x height.
std::vector<std::uint8_t> read_pgm_ink(const std::string& path, int width, int height) {
  const std::string s = slurp_file(path);
  std::size_t at = 0;
  auto field = [&]() {
    std::string word;
    while (at < s.size()) {
      const char c = s[at];
      if (c == '#') {
        while (at < s.size() && s[at] != '\n') ++at;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        if (!word.empty()) break;
        ++at;
      } else {
        word += c;
        ++at;
      }
    }
    return word;
  };
  const std::string magic = field(), w = field(), h = field(), max = field();
  ++at;  // the one blank before the samples
  const std::size_t n = static_cast<std::size_t>(width) * height;
  if (magic != "P5" || w != std::to_string(width) || h != std::to_string(height) || max != "255" ||
      s.size() < at + n)
    return {};
  std::vector<std::uint8_t> ink(n);
  for (int r = 0; r < height; ++r) {
    const std::size_t row = at + static_cast<std::size_t>(height - 1 - r) * width;  // the file runs down
    for (int c = 0; c < width; ++c)
      ink[static_cast<std::size_t>(r) * width + c] =
          static_cast<std::uint8_t>(255 - static_cast<unsigned char>(s[row + c]));
  }
  return ink;
}

// Ghostscript's anti-aliased rendering (8-bit grey as pnggray renders it, written as
// PGM) of glyphs of a PFB at kPerEm pixels per em, one page of width x height pixels
// each, the glyph's origin at the given pixel position from the lower left. Empty on
// failure (the reason in `error`).
std::vector<std::vector<std::uint8_t>> ghostscript_glyphs(const ScopedTempDir& dir, const std::string& pfb,
                                                          const std::string& font,
                                                          const std::vector<std::string>& names,
                                                          const std::vector<std::pair<int, int>>& origins,
                                                          int width, int height, std::string& error) {
  std::ostringstream ps;
  ps << "/F (" << pfb << ") (r) file .loadfont /" << font << " findfont " << kPerEm << " scalefont def\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    ps << "F setfont " << origins[i].first << " " << origins[i].second << " moveto /" << names[i]
       << " glyphshow showpage\n";
  }
  const std::string script = dir.Write("grey.ps", ps.str());
  int st = 0;
  const std::string out = run_tool("gs -q -dNOSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r72 -g" + std::to_string(width) +
                                       "x" + std::to_string(height) +
                                       " -dTextAlphaBits=4 -dGraphicsAlphaBits=4 -sOutputFile=" + (dir / "g%03d.pgm") +
                                       " " + script,
                                   st);
  std::vector<std::vector<std::uint8_t>> pages;
  if (st != 0) {
    error = "gs failed: " + out;
    return pages;
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    char file[32];
    std::snprintf(file, sizeof file, "g%03zu.pgm", i + 1);
    pages.push_back(read_pgm_ink(dir / file, width, height));
    if (pages.back().empty()) {
      error = std::string(file) + " is no " + std::to_string(width) + "x" + std::to_string(height) + " grey image";
      return {};
    }
  }
  return pages;
}

// Intersection over union of the ink of our levels (0 .. 15) and Ghostscript's (0 .. 255),
// each pixel counting with its coverage.
double grey_iou(const GreyGlyph& ours, const std::vector<std::uint8_t>& theirs, int width, int height) {
  double inter = 0, uni = 0;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const double a =
          r < ours.height && c < ours.width ? ours.levels[static_cast<std::size_t>(r) * ours.width + c] / 15.0 : 0.0;
      const double b = theirs[static_cast<std::size_t>(r) * width + c] / 255.0;
      inter += std::min(a, b);
      uni += std::max(a, b);
    }
  return uni > 0 ? inter / uni : 1.0;
}

class T1RunsDejaVu : public DejaVuQiTest {
 protected:
  void SetUp() override {
    t1::settings().clock = &fixed_t1_clock;
    DejaVuQiTest::SetUp();
    dir.Write("zvxkern.af", slurp_file(std::string(KORRIN_TEST_DATA) + "/conversion/kern.afm"));
  }
  void TearDown() override {
    t1::settings().clock = nullptr;
    DejaVuQiTest::TearDown();
  }
  std::string RunT1(const std::string& commands, const std::string& cha) {
    SetTitle("T1 Processing");
    reset_protocol_paging_();
    state->block.second_input = cha;
    state->block.command_file = dir.Write("t1.bef", commands);
    g_t1_messages.clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(convert_qi_to_type1(&collect_t1), 0);
    return testing::internal::GetCapturedStdout();
  }
  bool Said(const std::string& text) const {
    return std::find(g_t1_messages.begin(), g_t1_messages.end(), text) != g_t1_messages.end();
  }
  static std::string Latin() { return std::string(KORRIN_TEST_DATA) + "/conversion/latin.cha"; }
  static std::string Commands(const std::string& extra = "fli 0\n") {
    return "l\narc 9999,9999,9999\ntyp zvxfont.qi,zvxkern.af,zvxfont.t1\ncto  70.0\n" + extra +
           "cin QDNum\nrun\nend\n";
  }
};

TEST_F(T1RunsDejaVu, HintedFontPassesTheOutsideTools) {
  const std::string printed = RunT1(Commands(), Latin());
  ASSERT_TRUE(Said("successful completion\n")) << printed;
  EXPECT_TRUE(Said("character 101 converted to Type1-Format \n"));
  EXPECT_TRUE(Said("composite character Adieresis converted to Type1-Format!\n"));
  close_protocol_file_();
  EXPECT_FALSE(std::ifstream(dir / "T1 Processing").good()) << slurp_file(dir / "T1 Processing");
  for (const char* f : {"zvxfont.t1", "zvxfont.pfb", "zvxfont.pfm", "zvxfont.afm"})
    EXPECT_TRUE(std::ifstream(dir / f).good()) << f;
  const std::string afm = slurp_file(dir / "zvxfont.afm");
  const auto chars = afm_chars(afm);
  EXPECT_EQ(chars.size(), 64u) << afm;
  EXPECT_NE(afm.find("StartKernPairs 3\nKPX A V -80\nKPX L T -120\nKPX V A -80\n"), std::string::npos) << afm;

  // t1utils: the disassembly of the PFB and of the font program agree, and t1asm rebuilds
  // a font of the same disassembly.
  int st = 0;
  const std::string a = run_tool("t1disasm " + (dir / "zvxfont.pfb"), st);
  ASSERT_EQ(st, 0) << a;
  const std::string b = run_tool("t1disasm " + (dir / "zvxfont.t1"), st);
  ASSERT_EQ(st, 0) << b;
  EXPECT_EQ(a, b);
  EXPECT_NE(a.find("/StemSnapH ["), std::string::npos);
  dir.Write("a.raw", a);
  run_tool("t1asm -b " + (dir / "a.raw") + " " + (dir / "re.pfb"), st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(run_tool("t1disasm " + (dir / "re.pfb"), st), a);
  // lcdf-typetools' t1lint has nothing to say about either file.
  for (const char* f : {"zvxfont.pfb", "zvxfont.t1"}) {
    const std::string lint = run_tool("t1lint " + (dir / f), st);
    EXPECT_EQ(st, 0) << lint;
    EXPECT_EQ(lint, "") << f;
  }

  // FreeType: both files open; the Private dict has blues and stems; the advances are the
  // AFM's widths; kerning through the AFM and through the PFM.
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  for (const char* file : {"zvxfont.pfb", "zvxfont.t1"}) {
    SCOPED_TRACE(file);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(lib, (dir / file).c_str(), 0, &face), 0);
    EXPECT_EQ(face->num_glyphs, 65);
    PS_PrivateRec priv;
    ASSERT_EQ(FT_Get_PS_Font_Private(face, &priv), 0);
    EXPECT_GE(priv.num_blue_values, 4);
    EXPECT_EQ(priv.blue_values[0] < 0, true);
    EXPECT_GT(priv.standard_width[0], 0);
    EXPECT_GT(priv.standard_height[0], 0);
    EXPECT_GE(priv.num_snap_widths, 1);
    EXPECT_GE(priv.num_snap_heights, 1);
    for (const auto& [name, c] : chars) {
      const FT_UInt g = FT_Get_Name_Index(face, const_cast<char*>(name.c_str()));
      ASSERT_NE(g, 0u) << name;
      ASSERT_EQ(FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE), 0) << name;
      EXPECT_EQ(face->glyph->advance.x, c.wx) << name;
    }
    for (const char* metrics : {"zvxfont.afm", "zvxfont.pfm"}) {
      SCOPED_TRACE(metrics);
      FT_Face k;
      ASSERT_EQ(FT_New_Face(lib, (dir / file).c_str(), 0, &k), 0);
      ASSERT_EQ(FT_Attach_File(k, (dir / metrics).c_str()), 0);
      FT_Vector v{};
      const FT_UInt A = FT_Get_Name_Index(k, const_cast<char*>("A")), V = FT_Get_Name_Index(k, const_cast<char*>("V"));
      const FT_UInt L = FT_Get_Name_Index(k, const_cast<char*>("L")), T = FT_Get_Name_Index(k, const_cast<char*>("T"));
      ASSERT_EQ(FT_Get_Kerning(k, A, V, FT_KERNING_UNSCALED, &v), 0);
      EXPECT_EQ(v.x, -80);
      ASSERT_EQ(FT_Get_Kerning(k, L, T, FT_KERNING_UNSCALED, &v), 0);
      EXPECT_EQ(v.x, -120);
      FT_Done_Face(k);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);

  // fontTools reads the AFM and draws every charstring; Ghostscript renders every glyph
  // like the source font, with the AFM's widths and boxes.
  const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                          "/tests/conversion/check_type1_run.py " + (dir / "zvxfont.pfb") + " " +
                          (dir / "zvxfont.afm") + " /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const std::string report = run_tool(cmd, st);
  if (const char* keep = std::getenv("KORRIN_KEEP_T1"))
    run_tool("cp " + (dir / "zvxfont.*") + " " + (dir / "*.cha") + " " + keep, st);
  EXPECT_EQ(st, 0) << "[" << report << "]";
}

// Ghostscript draws every glyph of the PFB at 100 pixels per em like our grey bitmap of
// the QK glyph it was made from, on the same pixel grid.
TEST_F(T1RunsDejaVu, GhostscriptDrawsEveryGlyphLikeOurGreyBitmap) {
  RunT1(Commands(), Latin());
  ASSERT_TRUE(Said("successful completion\n"));
  grey_reference::Work work;
  std::vector<GreyGlyph> ours;
  std::vector<std::string> names;
  std::vector<std::pair<int, int>> origins;
  int width = 0, height = 0;
  for (const auto& [number, g] : glyphs) {
    ours.push_back(grey_glyph(work, g));
    ASSERT_GT(ours.back().width, kMarkColumns) << g.name;
    names.push_back(g.name);
    origins.emplace_back(ours.back().origin, ours.back().k);
    width = std::max(width, ours.back().width);
    height = std::max(height, ours.back().height);
  }
  std::string error;
  const auto pages =
      ghostscript_glyphs(dir, dir / "zvxfont.pfb", "DejaVuTest-Regular", names, origins, width, height, error);
  ASSERT_EQ(pages.size(), ours.size()) << error;
  double worst = 1, sum = 0;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    const double iou = grey_iou(ours[i], pages[i], width, height);
    EXPECT_GE(iou, 0.97) << names[i];
    worst = std::min(worst, iou);
    sum += iou;
  }
  std::printf("Ghostscript beside our grey bitmap: worst IoU %.4f, mean %.4f over %zu glyphs\n", worst,
              sum / double(ours.size()), ours.size());
}

// With a fixed clock the four files are those of the goldens (KORRIN_UPDATE_GOLDENS=1
// writes them anew).
TEST_F(T1RunsDejaVu, FixedClockGivesTheGoldens) {
  RunT1(Commands(), Latin());
  ASSERT_TRUE(Said("successful completion\n"));
  expect_type1_goldens(dir, "zvxfont", "conversion/type1");
}

// Without hints: no stems, no OtherSubrs; FreeType and t1utils still read it. Counter
// control adds its Private entries.
TEST_F(T1RunsDejaVu, UnhintedAndCounterControlModes) {
  struct Case {
    const char* mode;
    bool stems;
    const char* entry;
  } cases[] = {{"fli 1\n", false, "/MinFeature {16 16} def\n/Subrs"}, {"fli 3\n", true, "/RndStemUp false def"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    RunT1(Commands(c.mode), Latin());
    ASSERT_TRUE(Said("successful completion\n"));
    int st = 0;
    const std::string raw = run_tool("t1disasm " + (dir / "zvxfont.pfb"), st);
    ASSERT_EQ(st, 0) << raw;
    EXPECT_EQ(raw.find("/StdHW") != std::string::npos, c.stems);
    EXPECT_NE(raw.find(c.entry), std::string::npos) << raw.substr(0, 3000);
    FT_Library lib;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(lib, (dir / "zvxfont.pfb").c_str(), 0, &face), 0);
    for (FT_UInt g = 0; g < static_cast<FT_UInt>(face->num_glyphs); ++g) {
      EXPECT_EQ(FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE), 0) << g;
      ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 40), 0);
      EXPECT_EQ(FT_Load_Glyph(face, g, FT_LOAD_RENDER), 0) << g;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
  }
}

// A typeface without its KFM file: message 4360 and no font.
TEST_F(T1RunsDejaVu, MissingKfmFile) {
  std::remove((dir / "zvxfont.kfm").c_str());
  RunT1(Commands(), Latin());
  EXPECT_TRUE(Said("Korrin KFM-file: ./zvxfont.kfm not found!\n")) << testing::PrintToString(g_t1_messages);
  EXPECT_FALSE(Said("successful completion\n"));
  EXPECT_FALSE(std::ifstream(dir / "zvxfont.t1").good());
}

// Without its statistics file the run computes the stem snaps from the characters.
TEST_F(T1RunsDejaVu, MissingStatisticsFile) {
  std::remove((dir / "zvxfont.st").c_str());
  const std::string printed = RunT1(Commands(), Latin());
  EXPECT_TRUE(Said("Korrin statistic-file: ./zvxfont.st not found!\n")) << testing::PrintToString(g_t1_messages);
  EXPECT_NE(printed.find("StemSnap-array will not be filled!\n"), std::string::npos);
  EXPECT_NE(printed.find("doing statistical evaluations on char 101 \n"), std::string::npos);
  ASSERT_TRUE(Said("successful completion\n"));
  int st = 0;
  const std::string raw = run_tool("t1disasm " + (dir / "zvxfont.t1"), st);
  const std::size_t at = raw.find("/StemSnapH [");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(raw[at + 12], ']') << raw.substr(at, 200);
}

// A PFM that cannot be written is no success: the message and the protocol tell it, and
// the converter counts the step failed.
TEST_F(T1RunsDejaVu, AFailedMetricsFileIsNoSuccess) {
  ASSERT_EQ(::mkdir((dir / "zvxfont.pfm").c_str(), 0755), 0);  // a folder in the file's place
  RunT1(Commands(), Latin());
  EXPECT_FALSE(Said("successful completion\n"));
  EXPECT_TRUE(Said("Type 1 metrics files or PFB of ./zvxfont.t1 not written (status 20)!\n"))
      << testing::PrintToString(g_t1_messages);
  close_protocol_file_();
  EXPECT_NE(slurp_file(dir / "T1 Processing").find("not written (status 20)"), std::string::npos);
}

// KFM extras (Metrics, Metrics2, override lines), layout names that are long or hold
// blanks, a ".notdef" the typeface lacks (an empty one is written): the font still reads
// in t1utils and FreeType, with every glyph.
TEST_F(T1RunsDejaVu, KfmExtrasAndAwkwardNames) {
  std::string kfm = slurp_file(dir / "zvxfont.kfm");
  const std::size_t end = kfm.find("EndFontMetrics");
  ASSERT_NE(end, std::string::npos);
  kfm.insert(end, "Metrics1 5\nMetrics2 1 2 3 4\nBlueScale 0.05\nOtherBlues -3600, -3500\nForceBold 1\n"
                  "Notice A (parenthesised) \\ notice\n");
  dir.Write("zvxfont.kfm", kfm);
  std::string cha = slurp_file(Latin());
  const std::string long_name(200, 'B');  // layout lines hold 255 characters
  cha.replace(cha.find("102;;;B;"), 8, "102;;;" + long_name + ";");
  cha.replace(cha.find("103;;;C;"), 8, "103;;;my C;");
  cha.insert(cha.find("Endtable"), "9999;;;.notdef;\n");  // a character the typeface lacks
  RunT1(Commands(), dir.Write("names.cha", cha));
  ASSERT_TRUE(Said("successful completion\n")) << testing::PrintToString(g_t1_messages);
  int st = 0;
  const std::string raw = run_tool("t1disasm " + (dir / "zvxfont.pfb"), st);
  ASSERT_EQ(st, 0) << raw;
  EXPECT_NE(raw.find("/Metrics 65 dict dup begin\n"), std::string::npos);
  EXPECT_NE(raw.find("/" + long_name + " [1 2 3 4] def\n"), std::string::npos);
  EXPECT_NE(raw.find("/OtherBlues [-240 -233] def\n/BlueScale 0.050000 def\n"), std::string::npos);
  EXPECT_NE(raw.find("/ForceBold true def\n"), std::string::npos);
  EXPECT_NE(raw.find("/.notdef {\n\t0 0 hsbw\n\tendchar\n"), std::string::npos);
  EXPECT_NE(raw.find("/Notice (A \\(parenthesised\\) \\\\ notice) readonly def\n"), std::string::npos);
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(lib, (dir / "zvxfont.pfb").c_str(), 0, &face), 0);
  EXPECT_EQ(face->num_glyphs, 65);
  EXPECT_NE(FT_Get_Name_Index(face, const_cast<char*>("myC")), 0u);
  EXPECT_NE(FT_Get_Name_Index(face, const_cast<char*>(long_name.c_str())), 0u);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  EXPECT_NE(slurp_file(dir / "zvxfont.afm").find("N myC ;"), std::string::npos);
}

}  // namespace
