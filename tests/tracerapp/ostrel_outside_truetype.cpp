// Ostrel's TrueType output on real glyphs: 70 TeX Gyre Termes glyphs scanned at 600 dpi
// into an SC font under quintra.cha's numbers, traced and turned into a TrueType font
// through the sheet's Convert. ots-sanitize takes the font, FreeType draws every glyph
// like Termes's own, fontTools reads its character map and names; nothing of the run is
// left behind, also when a step fails.
#include <gtest/gtest.h>

// The engine's headers before Qt's, whose "slots" would hide a member of the engine state.
#include "engine_command_files.h"
#include "engine_commands.h"
#include "engine_qi_data.h"
#include "engine_records.h"
#include "engine_state.h"
#include "ostrel_truetype.h"
#include "qi_file.h"

#include <map>

#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "ambrix.h"
#include "lodrix.h"
#include "qk_char_data.h"
#include "command_output.h"
#include "ostrel.h"
#include "scoped_temp_dir.h"
#include "ostrel_sheet_answers.h"
#include "ostrel_traced_road.h"
#include "ui_services.h"

namespace {
namespace fs = std::filesystem;

using ostrel_test::answer;
using ostrel_test::entries;
using ostrel_test::Glyph;
using ostrel_test::kScript;
using ostrel_test::texts;
using ostrel_test::working_folders;

std::vector<Glyph> glyphs() {
  std::vector<Glyph> g;
  for (int i = 0; i < 26; ++i) g.push_back({std::string(1, char('A' + i)), 101 + i, 'A' + i});
  for (int i = 0; i < 26; ++i) g.push_back({std::string(1, char('a' + i)), 301 + i, 'a' + i});
  for (int i = 0; i < 10; ++i) g.push_back({std::string(1, char('0' + i)), 510 + i, '0' + i});
  for (const Glyph& x : std::vector<Glyph>{{"u0023", 1104, 0x23}, {"u0024", 1105, 0x24}, {"u0025", 1106, 0x25},
                                           {"u0026", 1107, 0x26}, {"u002B", 1112, 0x2B}, {"u003D", 1120, 0x3D},
                                           {"u003F", 1122, 0x3F}, {"u0040", 1123, 0x40}})
    g.push_back(x);
  return g;
}

struct OstrelTrueType : ostrel_test::TracedRoad {};

TEST_F(OstrelTrueType, TracedTermesBecomesATrueTypeFontThatDrawsLikeTermes) {
  const std::vector<Glyph> gs = glyphs();
  ASSERT_EQ(gs.size(), 70u);
  Scan(gs);
  const std::string ttf = TracedTrueType();
  ASSERT_FALSE(ttf.empty());
  // Nothing of the run beside the font or in the working folders.
  for (const std::string& e : entries(dir.path())) {
    const std::string ext = fs::path(e).extension().string();
    EXPECT_TRUE(ext == ".png" || ext == ".sc" || ext == ".qk" || ext == ".ttf") << e;
  }
  // Every glyph drawn by FreeType as Termes draws it.
  std::string items;
  for (const Glyph& g : gs) items += " " + g.name + "=" + std::to_string(g.code);
  std::istringstream out(CommandOutput("/usr/bin/python3 " + kScript + " ttf " + ttf + " " + dir.path() + items));
  int seen = 0;
  double lowest = 1.0;
  for (std::string name, value; out >> name >> value; ++seen) {
    EXPECT_GE(std::atof(value.c_str()), 0.95) << name << " " << value;
    lowest = std::min(lowest, std::atof(value.c_str()));
  }
  EXPECT_EQ(seen, 70);
  std::printf("lowest IoU of the 70 glyphs: %.4f\n", lowest);
  // The character map holds quintra.cha's codes, the names follow the file name, and a
  // KFM file without PCLT keys makes no PCLT table.
  const std::string py =
      "from fontTools.ttLib import TTFont; f = TTFont('" + ttf +
      "'); cmap = f.getBestCmap(); print(' '.join(str(c) for c in sorted(cmap))); "
      "n = f['name']; print(n.getDebugName(1)); print(n.getDebugName(2)); print('PCLT' in f)";
  std::istringstream info(CommandOutput("/usr/bin/python3 -c \"" + py + "\""));
  std::string codes, family, subfamily, pclt;
  std::getline(info, codes);
  std::getline(info, family);
  std::getline(info, subfamily);
  std::getline(info, pclt);
  std::set<int> mapped;
  std::istringstream cs(codes);
  for (int c; cs >> c;) mapped.insert(c);
  for (const Glyph& g : gs) EXPECT_EQ(mapped.count(g.code), 1u) << g.name << ": " << codes;
  EXPECT_EQ(family, "font");
  EXPECT_EQ(subfamily, "Regular");
  EXPECT_EQ(pclt, "False");
}

// Seven traced characters give a font of those seven glyphs and the few a TrueType font
// needs before them, each named once in post (fontTools reads the glyph order, the
// contours of every glyph, the post names and the character map).
TEST_F(OstrelTrueType, SevenTracedCharactersGiveSevenGlyphsAndTheNeededOnes) {
  std::vector<Glyph> gs;
  for (int i = 0; i < 7; ++i) gs.push_back({std::string(1, char('A' + i)), 101 + i, 'A' + i});
  Scan(gs);
  const std::string ttf = TracedTrueType();
  ASSERT_FALSE(ttf.empty());
  const std::string py =
      "from fontTools.ttLib import TTFont; f = TTFont('" + ttf +
      "'); g = f['glyf']; order = f.getGlyphOrder(); names = f['post'].extraNames; "
      "print(len(order)); print(' '.join(order)); "
      "print(' '.join(n for n in order if g[n].numberOfContours != 0)); "
      "print(len(set(order)) == len(order)); print(f['post'].formatType); "
      "cmap = f.getBestCmap(); print(' '.join(cmap[c] for c in range(65, 72) if c in cmap))";
  std::istringstream info(CommandOutput("/usr/bin/python3 -c \"" + py + "\""));
  std::string count, order, drawn, unique, format, mapped;
  for (std::string* line : {&count, &order, &drawn, &unique, &format, &mapped}) std::getline(info, *line);
  std::istringstream names(order);
  std::vector<std::string> glyphNames;
  for (std::string n; names >> n;) glyphNames.push_back(n);
  ASSERT_GE(glyphNames.size(), 8u) << order;
  EXPECT_EQ(glyphNames.front(), ".notdef") << order;
  // Beside the seven, only the glyphs every TrueType font carries.
  const std::set<std::string> needed = {".notdef", ".null", "nonmarkingreturn", "space"};
  int traced = 0;
  for (const std::string& n : glyphNames) {
    if (n.size() == 1 && n[0] >= 'A' && n[0] <= 'G') ++traced;
    else EXPECT_EQ(needed.count(n), 1u) << n << " in " << order;
  }
  EXPECT_EQ(traced, 7) << order;
  EXPECT_EQ(drawn, ".notdef A B C D E F G") << order;
  // fontTools gives a name that post holds twice a "#1" of its own: the needed set has none.
  EXPECT_EQ(unique, "True") << order;
  EXPECT_EQ(format, "2.0");
  EXPECT_EQ(mapped, "A B C D E F G");
}

// A QK font without characters, as the record engine makes a new one.
void write_empty_qk(const std::string& path) {
  KorrinFileAccessParam out;
  out.m_nContainerKind = 0;
  out.m_nCommandCode = 1;
  out.m_nUnit = 30;
  out.m_nStatus = 0;
  std::snprintf(out.m_szFileName, sizeof out.m_szFileName, "%s", path.c_str());
  out.AllocIOBuffer();
  QKFontHeader header{};
  Lodrix_OpenFont(&out, &header);
  ASSERT_EQ(out.m_nStatus, 0);
  Lodrix_SaveFont(&out);
  Lodrix_CloseFont(&out);
}

// Bad input: the step that failed is named, no TrueType font is made and no file of the
// run is left.
TEST_F(OstrelTrueType, BadInputNamesTheStepAndLeavesNothing) {
  struct Case {
    const char* what;
    std::function<void(OstrelTrueType&)> prepare;
    std::function<void(COstrelApp&)> settings;
    const char* message;  // the start of the step's message
  };
  const auto none = [](COstrelApp&) {};
  const Case cases[] = {
      {"a damaged QK font",
       [](OstrelTrueType& t) { std::ofstream(t.dir / "font.qk", std::ios::binary) << std::string(3000, 'x'); }, none,
       "TrueType output of font.qk: the hinting engine made no QI font."},
      {"no characters", [](OstrelTrueType& t) { write_empty_qk(t.dir / "font.qk"); }, none,
       "TrueType output of font.qk: the hinting engine made no QI font."},
  };
  for (const Case& c : cases) {
    for (const std::string& e : entries(dir.path())) fs::remove_all(dir / e);
    c.prepare(*this);
    ScriptedUi ui;
    ui.fileAnswers.push_back(answer({dir / "font.qk"}));
    COstrelApp app;
    QTimer::singleShot(0, [&] {
      c.settings(app);
      ZQPPTiff& page = app.m_pSheet->m_pageTiff;
      page.CheckRadioButton(IDC_INPUT_SCANNER, IDC_INPUT_QK, IDC_INPUT_QK);
      page.OnCommand(MAKEWPARAM(static_cast<unsigned>(IDC_INPUT_QK), BN_CLICKED), 0);
      const int i = page.m_listOutput.FindStringExact(-1, "TrueType Format");
      ASSERT_GE(i, 0);
      page.m_listOutput.SetSel(i, TRUE);
      page.OnOutputListClick();
      page.OnCommand(MAKEWPARAM(static_cast<unsigned>(IDC_CONVERT), BN_CLICKED), 0);
      app.m_pSheet->PressButton(PSBTN_OK);
    });
    EXPECT_FALSE(app.InitInstance());
    const auto shown = texts(ui);
    ASSERT_EQ(shown.size(), 2u) << c.what;
    EXPECT_EQ(shown[0].rfind(c.message, 0), 0u) << c.what << ": " << shown[0];
    EXPECT_NE(shown[1].find("Failed: font.ttf"), std::string::npos) << c.what << ": " << shown[1];
    EXPECT_FALSE(fs::exists(dir / "font.ttf")) << c.what;
    EXPECT_TRUE(working_folders(work.path()).empty()) << c.what;
    // No command, KFM or QI file of the run beside the QK font either.
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"font.qk"})) << c.what;
  }
}

// A font of one character is made; a TrueType font that cannot be written beside the QK
// font is reported (the old one, here a folder of that name, stays); a layout table that
// is not there is reported.
TEST_F(OstrelTrueType, OneCharacterATargetThatCannotBeWrittenAndNoLayoutTable) {
  Scan({{"A", 101, 'A'}});
  for (const int stage : {0, 1, 2}) {
    const bool blocked = stage == 1;
    if (blocked) fs::create_directory(dir / "font.ttf");
    if (stage == 2) fs::remove(dir / "font.ttf");
    ScriptedUi ui;
    ui.fileAnswers.push_back(answer({dir / "font.sc"}));
    Convert({"QK Format", "TrueType Format"}, stage == 2 ? "/nonexistent/winuni.cha" : "");
    const auto shown = texts(ui);
    if (stage == 2) {
      ASSERT_EQ(shown.size(), 2u);
      EXPECT_EQ(shown[0], "TrueType output of font.qk: the character layout file /nonexistent/winuni.cha cannot be read.");
      EXPECT_FALSE(fs::exists(dir / "font.ttf"));
    } else if (!blocked) {
      EXPECT_EQ(shown, (std::vector<std::string>{"conversion done successfully"}));
      const std::string ots = CommandOutput("ots-sanitize " + (dir / "font.ttf") + "; echo status=$?");
      EXPECT_NE(ots.find("status=0"), std::string::npos) << ots;
      fs::remove(dir / "font.ttf");
    } else {
      ASSERT_EQ(shown.size(), 2u);
      EXPECT_EQ(shown[0].rfind("TrueType output of font.qk: the font cannot be written to ", 0), 0u) << shown[0];
      EXPECT_TRUE(fs::is_directory(dir / "font.ttf"));
    }
    EXPECT_TRUE(working_folders(work.path()).empty());
    for (const std::string& e : entries(dir.path())) EXPECT_EQ(e.find(".part"), std::string::npos) << e;
  }
}

// A KFM file of the user's beside the QK font with PCLT keys: the font gets a PCLT table
// of those values, and the user's file stays as it was.
TEST_F(OstrelTrueType, PcltKeysOfTheUsersKfmFileMakeAPcltTable) {
  Scan({{"A", 101, 'A'}});
  const std::string kfm = "StartFontMetrics\nPCLT_Fontnumber 1234\nPCLT_Typefamily 4101\nPCLT_Strokeweight 1\n"
                          "PCLT_Typeface Road\nEndFontMetrics\n";
  std::ofstream(dir / "font.kfm", std::ios::binary) << kfm;
  const std::string ttf = TracedTrueType();
  ASSERT_FALSE(ttf.empty());
  // fontTools keeps the table's bytes: font number, type family, stroke weight, typeface.
  const std::string py = "import struct; from fontTools.ttLib import TTFont; d = TTFont('" + ttf +
                         "').getTableData('PCLT'); print(len(d), struct.unpack('>I', d[4:8])[0], "
                         "struct.unpack('>H', d[14:16])[0], struct.unpack('b', d[50:51])[0], d[20:36].replace(bytes(1), bytes(0)).rstrip())";
  std::string shown = CommandOutput("/usr/bin/python3 -c \"" + py + "\"");
  while (!shown.empty() && (shown.back() == '\n' || shown.back() == ' ')) shown.pop_back();
  EXPECT_EQ(shown, "54 1234 4101 1 b'Road'");
  std::ifstream in(dir / "font.kfm", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kfm);
}
}  // namespace

// The QI run of the step with its diagonal-stem step: V, W and A carry hints of kind 22,
// each pairing two slanted sides of the letter (both sides run from a point to its end
// point across x and y).

namespace {
int quiet(int, const char*) { return 0; }

TEST_F(OstrelTrueType, DiagonalSidesOfVWAndAArePairedInTheQiFont) {
  const std::vector<Glyph> gs = {{"V", 122, 'V'}, {"W", 123, 'W'}, {"A", 101, 'A'}, {"H", 108, 'H'}};
  Scan(gs);
  ScriptedUi ui;
  ui.fileAnswers.push_back(answer({dir / "font.sc"}));
  Convert({"QK Format"});
  ASSERT_TRUE(fs::exists(dir / "font.qk"));
  ostrel::FontInfoDefaults info;
  ostrel::SetFontInfoDefaults(info);
  std::map<int, int> diagonal;
  {
    CEngineCommandFiles files("ostrel-truetype", &ostrel::TrueTypeGroupFiles());
    ASSERT_TRUE(files.Ok());
    fs::copy_file(dir / "font.qk", files.Path("font.qk"));
    const std::string bef = ostrel::WriteQkToQiCommandFile(files.Path("font.qk"), info);
    ASSERT_TRUE(files.Enter());
    EngineState state;
    std::string qi;
    ASSERT_TRUE(ostrel::RunQkToQi(files, state, bef, &quiet, qi)) << files.Read("QI Processing");
    select_engine(nullptr);
    files.Leave();
    EXPECT_EQ(qi, files.Path("font.qi"));
    QI_FILE* f = nullptr;
    int st = 0;
    qifile_command(qi::kOpenReadOnly, f, qi.c_str(), 0, st);
    ASSERT_EQ(st, 0);
    for (const Glyph& g : gs) {
      CharacterRecord r;
      long k = g.number;
      ASSERT_EQ(qi_character_io(1, f, r, k), 0) << g.name;
      ASSERT_NE(r.hints, nullptr);
      const HintList& l = r.hints->Kind(ostrel::kDiagonalHintKind);
      for (int e = 0; e < l.count; ++e) {
        const std::int16_t* w = l.Entry(e);
        ASSERT_LT(w[0], w[1]) << g.name;
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(w[i] >= 0 && w[i] < r.points.count) << g.name;
        auto slanted = [&](int a, int b) {
          return std::abs(r.points.x[a] - r.points.x[b]) > 1 && std::abs(r.points.y[a] - r.points.y[b]) > 1;
        };
        EXPECT_TRUE(slanted(w[0], w[2]) && slanted(w[1], w[3])) << g.name << " pair " << e;
      }
      diagonal[g.number] = l.count;
    }
    qifile_command(qi::kClose, f, "", 0, st);
  }
  for (int number : {122, 123, 101}) EXPECT_GT(diagonal[number], 0) << number;
  EXPECT_EQ(diagonal[108], 0);  // H has no slanted sides
}
}  // namespace

// Escape typed while the engine runs cancels the step: the box says so, no font is made
// and the working folder goes.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {
TEST_F(OstrelTrueType, EscapeCancelsTheStep) {
  Scan({{"A", 101, 'A'}});
  ScriptedUi ui;
  ui.fileAnswers.push_back(answer({dir / "font.sc"}));
  COstrelApp app;
  QTimer::singleShot(0, [&] {
    ZQPPTiff& page = app.m_pSheet->m_pageTiff;
    page.CheckRadioButton(IDC_INPUT_SCANNER, IDC_INPUT_QK, IDC_INPUT_SC);
    page.OnCommand(MAKEWPARAM(static_cast<unsigned>(IDC_INPUT_SC), BN_CLICKED), 0);
    for (const char* item : {"QK Format", "TrueType Format"})
      page.m_listOutput.SetSel(page.m_listOutput.FindStringExact(-1, item), TRUE);
    page.OnOutputListClick();
    // The key waits until the engine's first message pumps the events.
    QCoreApplication::postEvent(reinterpret_cast<QWidget*>(page.m_hWnd),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    page.OnCommand(MAKEWPARAM(static_cast<unsigned>(IDC_CONVERT), BN_CLICKED), 0);
    app.m_pSheet->PressButton(PSBTN_OK);
  });
  EXPECT_FALSE(app.InitInstance());
  const auto shown = texts(ui);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "TrueType output of font.qk: cancelled.");
  EXPECT_NE(shown[1].find("Failed: font.ttf"), std::string::npos) << shown[1];
  EXPECT_FALSE(fs::exists(dir / "font.ttf"));
  EXPECT_TRUE(fs::exists(dir / "font.qk"));
  EXPECT_TRUE(working_folders(work.path()).empty());
}
}  // namespace
