// Quintra's font administration Batch menu through the shipped start-up (Qt UI
// services, offscreen) on BE fonts of TeX Gyre Heros glyphs: Scale, Italic, Contouring,
// Hidden Line, Improver and the Mirrors each give the characters of the run exactly what
// the direct outline call gives them, the others stay as Kerbol read them; Shapely's
// union; a read-only font; Metrics' changes and its TXT and AFM files against fontTools;
// Paste by Char Number and the popup's Copy greyed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "batch_dialogs.h"
#include "be_checks.h"
#include "quintra_function_dialogs.h"
#include "be_extrema.h"
#include "be_fonts.h"
#include "be_glyphs.h"
#include "be_hidden_line.h"
#include "be_shapes.h"
#include "corvex_transform.h"
#include "kerbol.h"
#include "mirvale_contouring.h"
#include "mouse_driver.h"
#include "quintra_dialog_answers.h"
#include "quintra_font_admin_helpers.h"
#include "run_command.h"

namespace {
using namespace quintra_test;
using namespace quintra_answers;
using editorkit::FontAdminFrm;
using mouse_driver::GlyphPoints;
using mouse_driver::PointsOf;

constexpr int kA = 65, kH = 72, kO = 79, kD = 68, kN = 78, kE = 69;


// A character as Kerbol reads it from a font file: its points and header words.
struct Glyph {
  GlyphPoints p;
  std::vector<std::int16_t> header;
  bool operator==(const Glyph&) const = default;
};
Glyph Of(QKCharData& g) { return {PointsOf(g), std::vector<std::int16_t>(g.m_header, g.m_header + 17)}; }

// Reads the characters of a font file, each handed to the visitor as a glyph.
void ForEachChar(const std::string& path, const std::function<void(int, QKCharData&, const QKFontHeader&)>& visit) {
  KorrinFileAccessParam a;
  std::snprintf(a.m_szFileName, sizeof a.m_szFileName, "%s", path.c_str());
  a.m_nCommandCode = 4;
  a.m_nUnit = 23;
  a.AllocIOBuffer();
  QKFontHeader h{};
  Kerbol_OpenExistingFont(&a, &h);
  ASSERT_EQ(a.m_nStatus, 0) << path;
  const be_fonts::Font f = be_fonts::Read(path);
  for (int n : f.numbers) {
    QKCharData g;
    ASSERT_EQ(Kerbol_GetCharKXYStatus(&a, n, &g), 0) << n;
    visit(n, g, h);
  }
  Kerbol_CloseFont(&a);
}
std::map<int, Glyph> Glyphs(const std::string& path,
                            const std::function<void(int, QKCharData&, const QKFontHeader&)>& change = {}) {
  std::map<int, Glyph> out;
  ForEachChar(path, [&](int n, QKCharData& g, const QKFontHeader& h) {
    if (change) change(n, g, h);
    out[n] = Of(g);
  });
  return out;
}

be_fonts::Char Heros(const std::string& name) {
  be_fonts::Char c;
  for (const be_glyphs::Glyph& g : be_glyphs::heros())
    if (g.name == name) c.advance = g.advance, c.kinds = g.kinds, c.x = g.x, c.y = g.y;
  return c;
}
// Heros "A", "H" with a double point, "O" turned by 30 degrees (its extremes missing),
// "N", and two overlapping circles as "D"; body 1000 (Heros' own em).
std::map<int, be_fonts::Char> BatchFontChars() {
  std::map<int, be_fonts::Char> chars{
      {kA, Heros("A")}, {kH, Heros("H")}, {kO, Heros("O")}, {kN, Heros("N")}, {kE, Heros("E")}};
  be_fonts::Char& h = chars[kH];
  h.kinds.insert(h.kinds.begin() + 2, 13);
  h.x.insert(h.x.begin() + 2, h.x[2]);
  h.y.insert(h.y.begin() + 2, h.y[2]);
  be_fonts::Char& o = chars[kO];
  const double a = 30.0 * M_PI / 180.0;
  for (size_t i = 0; i < o.x.size(); ++i) {
    const double dx = o.x[i] - 350, dy = o.y[i] - 350;
    o.x[i] = static_cast<float>(std::round(350 + dx * std::cos(a) - dy * std::sin(a)));
    o.y[i] = static_cast<float>(std::round(350 + dx * std::sin(a) + dy * std::cos(a)));
  }
  be_shapes::List l = be_shapes::circle(300, 300, 200);
  be_shapes::append(l, be_shapes::circle(540, 300, 200));
  be_fonts::Char& d = chars[kD];
  for (const be_shapes::Pt& p : l) d.kinds.push_back(p.k), d.x.push_back(p.x), d.y.push_back(p.y);
  d.advance = 900;
  return chars;
}
void WriteBatchFont(const std::string& path) {
  ASSERT_TRUE(be_fonts::Make(path, BatchFontChars(), {{QKFontHeader::kBodySize, 1000}, {QKFontHeader::kDistance, 210}},
                             "BatchTest"));
}
// Selects the cell of a Korrin number alone.
void SelectOnly(FontAdminFrm* f, int number) {
  f->ClearSelection();
  f->OnLButtonDown(MK_LBUTTON, Centre(f, number));
  ASSERT_EQ(f->BatchCharacters(), std::vector<int>{number});
}
void WritePoints(const GlyphPoints& p, const std::string& file) {
  std::ofstream out(file);
  for (size_t i = 0; i < p.k.size(); ++i) out << p.k[i] << ' ' << p.x[i] << ' ' << p.y[i] << '\n';
}

// The improver as the Batch menu's definition has it, called directly: the extremes
// inserted with T1, then the double-point check (block position 5) with the tolerance
// block T2, T1, T3 to T6 (T the font's tolerances, extrema first).
void DirectImprove(QKCharData& g, const float* T) {
  float tol[6] = {T[1], T[0], T[2], T[3], T[4], T[5]};
  int checks[20] = {};
  checks[5] = 1;  // double points
  std::vector<float> mx(30000), my(30000);
  std::vector<int> mc(30000);
  int count = 0;
  Mirvale_SetExtrema(&g, T[0], mx.data(), my.data(), mc.data(), &count, 1, nullptr);
  count = 0;
  Mirvale_ImproveBEPoints1(&g, tol, checks, mx.data(), my.data(), mc.data(), &count, 1, nullptr);
}
// The Improve Function dialog answered with the double points and the inserted extremes.
void AnswerImprover(QWidget* w) {
  CDialog* dlg = DialogOf(w);
  for (int id : quintra::CImproveFunctionDlg::kBeCheckIds) Tick(dlg, id, id == 1015 || id == 1012);
  Press(w, "OK");
}

using QuintraBatch = QuintraStart;

// Each outline member on one selected character: Scale 100/100 and the em-square origin,
// Italic (and its next offer), Contouring, Hidden Line (and Shapely's union), Improver;
// the Mirror without a selection runs the whole font in index order and repaints the
// grid. Every character of a run gets exactly the direct call's result; the others stay.
TEST_F(QuintraBatch, OutlineMembersGiveTheDirectCallsResult) {
  ScopedTempDir dir;
  const std::string font = dir / "batch.be", source = dir / "source.be";
  WriteBatchFont(font);
  WriteBatchFont(source);
  const std::map<int, Glyph> original = Glyphs(source);
  ASSERT_EQ(original.size(), 6u);
  Driver d;
  std::map<std::string, std::map<int, Glyph>> after;  // the font after each step
  float italicOffered = -1;
  std::vector<int> mirrorRun;
  bool repaintAll = false;
  float improveTolerances[6] = {};
  auto snap = [&](const char* step) { after[step] = Glyphs(font); };
  d.Then([&] {
    OpenFont(font);
    FontAdminFrm* f = OpenAdmin();
    ASSERT_NE(f, nullptr);
    ChooseCodePage(f, "Korrin-Number");
    // Scale 100 / 100 on the whole font: nothing changes.
    d.Answer_([](QWidget* w) {
      SetText(DialogOf(w), 1040, "100");
      SetText(DialogOf(w), 1041, "100");
      Press(w, "OK");
    });
    ASSERT_TRUE(Menu("Batch", "Scale"));
    snap("scale100");
    // 200 % about the em square's centre on "A".
    SelectOnly(f, kA);
    d.Answer_([](QWidget* w) {
      CDialog* dlg = DialogOf(w);
      SetText(dlg, 1040, "200");
      SetText(dlg, 1041, "200");
      Tick(dlg, 1057, true);
      Press(w, "OK");
    });
    ASSERT_TRUE(Menu("Batch", "Scale"));
    snap("scale200");
    // Italic 12.7 on "N"; the next Italic offers 12.
    SelectOnly(f, kN);
    d.Answer_([](QWidget* w) {
      SetText(DialogOf(w), 1031, "12.7");
      Press(w, "OK");
    });
    ASSERT_TRUE(Menu("Batch", "Italic"));
    snap("italic");
    d.Answer_([&](QWidget* w) {
      italicOffered = ValueOf(DialogOf(w), 1031);
      Press(w, "Cancel");
    });
    ASSERT_TRUE(Menu("Batch", "Italic"));
    // Contouring by 40 outward, overlaps removed, no cut corners, on "E".
    SelectOnly(f, kE);
    d.Answer_([](QWidget* w) {
      CDialog* dlg = DialogOf(w);
      SetText(dlg, 1181, "40");
      SetText(dlg, 1191, "40");
      Tick(dlg, 1188, false);
      Tick(dlg, 1187, false);
      Tick(dlg, 1094, true);
      Tick(dlg, 1133, false);
      Press(w, "OK");
    });
    CQuintraView* fontView = FontView();
    ASSERT_NE(fontView, nullptr);
    platform::PumpFor(5);
    fontView->m_cellsDrawn = 0;
    ASSERT_TRUE(Menu("Batch", "Contouring"));
    platform::PumpFor(10);
    EXPECT_GT(fontView->m_cellsDrawn, 0) << "the font window draws the characters as the file holds them now";
    snap("contouring");
    // Hidden Line's Union (the dialog's default) on the two circles.
    SelectOnly(f, kD);
    d.Answer_([](QWidget* w) { Press(w, "OK"); });
    ASSERT_TRUE(Menu("Batch", "Hidden Line"));
    snap("hidden");
    Screenshot("quintra_batch_hidden_line.png");
    // Improver with the double points and the inserted extremes on "H" and "O".
    f->ClearSelection();
    f->OnLButtonDown(MK_LBUTTON, Centre(f, kH));
    f->OnLButtonDown(MK_CONTROL, Centre(f, kO));
    ASSERT_EQ(f->BatchCharacters(), (std::vector<int>{kH, kO}));
    d.Answer_(AnswerImprover);
    ASSERT_TRUE(Menu("Batch", "Improver"));
    const auto* doc = dynamic_cast<CQuintraDoc*>(f->Document());
    ASSERT_NE(doc, nullptr);
    std::copy(doc->m_improve.tolerances, doc->m_improve.tolerances + 6, improveTolerances);
    EXPECT_EQ(doc->m_improve.checks[5], 1) << "the confirmed checks go back into the document";
    EXPECT_EQ(doc->m_improve.checks[18], 1);
    snap("improver");
    // The Mirror without a selection: every character in index order, the grid repainted.
    f->ClearSelection();
    mirrorRun = f->BatchCharacters();
    std::fill(std::begin(f->m_bRepaint), std::end(f->m_bRepaint), 0);
    ASSERT_TRUE(Menu("Batch", "Left <-> Right"));
    repaintAll = std::all_of(std::begin(f->m_bRepaint), std::end(f->m_bRepaint), [](int v) { return v == 1; });
    snap("mirror");
    Screenshot("quintra_batch_mirror.png");
    f->OnFileClose();
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(after.size(), 7u);

  EXPECT_EQ(after["scale100"], original) << "Scale 100 / 100 writes every character back as Kerbol reads it";
  EXPECT_EQ(italicOffered, 12.0f) << "Italic keeps the whole degrees";
  EXPECT_EQ(mirrorRun, (std::vector<int>{kA, kD, kE, kH, kN, kO})) << "index order";
  EXPECT_TRUE(repaintAll);

  // The direct calls on the source font's characters, step after step; each step's font
  // is written through Kerbol like the batch's and compared whole.
  const float* T = improveTolerances;
  using Call = std::function<void(QKCharData&, const QKFontHeader&)>;
  struct Step {
    const char* name;
    std::vector<int> run;  // empty: every character
    Call call;
  };
  const std::vector<Step> steps = {
      {"scale200", {kA}, [](QKCharData& g, const QKFontHeader&) { Corvex_ScaleChar(&g, 2.0f, 2.0f, 500.0f, 500.0f, 0); }},
      {"italic", {kN}, [](QKCharData& g, const QKFontHeader&) { Corvex_ItalicCharacter(&g, 12.7f); }},
      {"contouring", {kE},
       [](QKCharData& g, const QKFontHeader&) {
         float block[20] = {};
         block[0] = block[6] = 40.0f;
         block[12] = block[13] = 1.0f;
         block[16] = 1000.0f;
         Mirvale_Contouring(&g, block, 0, 11);
         EXPECT_EQ(block[19], 0.0f) << "the contouring succeeds";
       }},
      {"hidden", {kD}, [](QKCharData& g, const QKFontHeader& h) { Mirvale_HiddenLine(&g, 3, &h); }},
      {"improver", {kH, kO},
       [T](QKCharData& g, const QKFontHeader&) { DirectImprove(g, T); }},
      {"mirror", {}, [](QKCharData& g, const QKFontHeader&) { Corvex_MirrorX(&g); }},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string expectedFont = dir / (std::string("expected_") + steps[i].name + ".be");
    std::map<int, be_fonts::Char> chars;
    QKFontHeader header{};
    ForEachChar(source, [&](int n, QKCharData& g, const QKFontHeader& h) {
      header = h;
      for (size_t k = 0; k <= i; ++k)
        if (steps[k].run.empty() || std::count(steps[k].run.begin(), steps[k].run.end(), n)) steps[k].call(g, h);
      be_fonts::Char c;
      const GlyphPoints p = PointsOf(g);
      c.kinds = p.k, c.x = p.x, c.y = p.y;
      c.advance = static_cast<std::uint16_t>(g.m_header[8]);
      chars[n] = c;
    });
    (void)header;
    ASSERT_TRUE(be_fonts::Make(expectedFont, chars, {{QKFontHeader::kBodySize, 1000}, {QKFontHeader::kDistance, 210}}));
    const std::map<int, Glyph> want = Glyphs(expectedFont), got = after[steps[i].name];
    ASSERT_EQ(got.size(), want.size()) << steps[i].name;
    for (const auto& [n, g] : want) {
      EXPECT_EQ(got.at(n).p, g.p) << steps[i].name << ": character " << n;
      const bool inRun = steps[i].run.empty() || std::count(steps[i].run.begin(), steps[i].run.end(), n);
      if (inRun) EXPECT_NE(got.at(n).p, i == 0 ? original.at(n).p : after[steps[i - 1].name].at(n).p)
          << steps[i].name << " changes " << n;
    }
  }
  // Hidden Line's union against Shapely's.
  const std::string in = dir / "union_in.txt", out = dir / "union_out.txt";
  WritePoints(original.at(kD).p, in);
  WritePoints(after["hidden"].at(kD).p, out);
  std::string printed;
  ASSERT_EQ(run_command(std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                            "/tests/be_editor/check_function_areas.py union " + in + " " + out,
                        &printed),
            0)
      << printed;
  double ref = 0, res = 0;
  std::istringstream(printed) >> ref >> res;
  ASSERT_GT(ref, 0);
  EXPECT_NEAR(res / ref, 1.0, 0.005) << ref << " " << res;
}

}  // namespace

namespace {

// The metrics words of a character: total width, LSB, width, RSB.
struct Metrics {
  int total, lsb, width, rsb;
  bool operator==(const Metrics&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Metrics& m) {
  return o << "{" << m.total << ", " << m.lsb << ", " << m.width << ", " << m.rsb << "}";
}
Metrics MetricsOf(const Glyph& g) {
  return {static_cast<std::uint16_t>(g.header[8]), g.header[9], static_cast<std::uint16_t>(g.header[10]), g.header[11]};
}
std::map<int, Metrics> AllMetrics(const std::string& font) {
  std::map<int, Metrics> out;
  for (const auto& [n, g] : Glyphs(font)) out[n] = MetricsOf(g);
  return out;
}

constexpr int kMA = 101, kMB = 102, kMC = 103, kMD = 104, kMO = 115, kMa = 301, kBox = 65;

// Heros "A" of total width 997, "B" of 1003, "C" moved to x = 0 (its LSB 0), "D", "O",
// "a", and character 65 a box from 40 to 565 in a width of 600; body 1000.
std::map<int, be_fonts::Char> MetricsFontChars(int extra = 0) {
  std::map<int, be_fonts::Char> c{{kMA, Heros("A")}, {kMB, Heros("B")}, {kMC, Heros("C")},
                                  {kMD, Heros("D")}, {kMO, Heros("O")}, {kMa, Heros("a")}};
  c[kMA].advance = 997;
  c[kMB].advance = 1003;
  const float left = *std::min_element(c[kMC].x.begin(), c[kMC].x.end());
  for (float& x : c[kMC].x) x -= left;
  c[kMC].advance -= static_cast<int>(left);
  be_fonts::Char box;
  box.kinds = {12, 13, 13, 13, 13};
  box.x = {40, 565, 565, 40, 40};
  box.y = {0, 0, 700, 700, 0};
  box.advance = 600;
  c[kBox] = box;
  for (auto& [n, ch] : c) ch.advance += extra;
  return c;
}

// Runs Batch>Metrics with the dialog answered by the setter, then OK.
void RunMetrics(Driver& d, const std::function<void(CDialog*, QWidget*)>& set) {
  d.Answer_([set](QWidget* w) {
    set(DialogOf(w), w);
    Press(w, "OK");
  });
  ASSERT_TRUE(Menu("Batch", "Metrics"));
}

std::string Python(const std::string& script, const std::string& dir) {
  const std::string path = dir + "/script.py";
  std::ofstream(path) << script;
  std::string out;
  EXPECT_EQ(run_command("/usr/bin/python3 " + path + " 2>&1", &out), 0) << out;
  return out;
}

// The changing modes on their cases, the TXT and AFM files (fontTools reads the AFM; its
// widths and heights against Heros' own through BoundsPen), the AFM read back in mode 6,
// and mode 8 from another BE font.
TEST_F(QuintraBatch, MetricsChangesFilesAndImports) {
  ScopedTempDir dir;
  const std::string font = dir / "metrics.be", other = dir / "other.be", txt = dir / "out.txt",
                    afm = dir / "out.afm";
  ASSERT_TRUE(be_fonts::Make(font, MetricsFontChars(), {{QKFontHeader::kBodySize, 1000}, {QKFontHeader::kDistance, 210}},
                             "MetricsTest"));
  ASSERT_TRUE(be_fonts::Make(other, MetricsFontChars(100), {{QKFontHeader::kBodySize, 1000}}));
  const std::map<int, Metrics> start = AllMetrics(font), wider = AllMetrics(other);
  ASSERT_EQ(start.at(kMA).total, 997);
  ASSERT_EQ(start.at(kMB).total, 1003);
  ASSERT_EQ(start.at(kMC).lsb, 0);
  ASSERT_EQ(start.at(kBox), (Metrics{600, 40, 525, 35}));
  Driver d;
  std::map<std::string, std::map<int, Metrics>> after;
  std::string txtText;
  d.Then([&] {
    OpenFont(font);
    FontAdminFrm* f = OpenAdmin();
    ASSERT_NE(f, nullptr);
    ChooseCodePage(f, "Korrin-Number");
    // Symmetrical to 1000 on "A" (997) and "B" (1003).
    f->ClearSelection();
    f->OnLButtonDown(MK_LBUTTON, Centre(f, kMA));
    f->OnLButtonDown(MK_CONTROL, Centre(f, kMB));
    RunMetrics(d, [](CDialog* dlg, QWidget*) {
      Tick(dlg, 1107, true);
      SetText(dlg, IDC_METRICS_WIDTH, "1000");
    });
    after["symmetric"] = AllMetrics(font);
    // Proportional to 900 on "C" (LSB 0): the symmetrical split.
    SelectOnly(f, kMC);
    RunMetrics(d, [](CDialog* dlg, QWidget*) {
      Tick(dlg, 1108, true);
      SetText(dlg, IDC_METRICS_WIDTH, "900");
    });
    after["proportional"] = AllMetrics(font);
    // Absolute values with "RSB" alone on "O".
    SelectOnly(f, kMO);
    RunMetrics(d, [](CDialog* dlg, QWidget*) {
      Tick(dlg, 1104, true);
      Tick(dlg, IDC_METRICS_CHECK_LSB, false);
      Tick(dlg, IDC_METRICS_CHECK_RSB, true);
      SetText(dlg, IDC_METRICS_LSB, "7");
      SetText(dlg, IDC_METRICS_RSB, "50");
    });
    after["rsb"] = AllMetrics(font);
    // Shift "D" by 10 right and 20 up.
    SelectOnly(f, kMD);
    RunMetrics(d, [](CDialog* dlg, QWidget*) {
      Tick(dlg, 1110, true);
      SetText(dlg, IDC_METRICS_SHIFT_X, "10");
      SetText(dlg, IDC_METRICS_SHIFT_Y, "20");
    });
    after["shift"] = AllMetrics(font);
    // The TXT and AFM files of the whole font.
    f->ClearSelection();
    // (the save dialog comes after OK: its answer is queued while the dialog is up)
    RunMetrics(d, [&](CDialog* dlg, QWidget*) {
      Tick(dlg, 1136, true);
      d.Answer_(ChooseFile(txt));
    });
    RunMetrics(d, [&](CDialog* dlg, QWidget*) {
      Tick(dlg, 1136, true);
      d.Answer_(ChooseFile(afm));
    });
    after["files"] = AllMetrics(font);
    // The AFM read back (mode 6) over the whole font.
    RunMetrics(d, [&](CDialog* dlg, QWidget* w) {
      Tick(dlg, 1129, true);
      d.Answer_(ChooseFile(afm));
      Press(w, "Browse...");
    });
    after["afm"] = AllMetrics(font);
    // Mode 8 from the wider font, on "A" alone.
    SelectOnly(f, kMA);
    RunMetrics(d, [&](CDialog* dlg, QWidget* w) {
      Tick(dlg, 1131, true);
      d.Answer_(ChooseFile(other));
      Press(w, "Browse...");
    });
    after["copy"] = AllMetrics(font);
    Screenshot("quintra_batch_metrics.png");
    f->OnFileClose();
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  for (const Seen& s : d.seen) EXPECT_NE(s.kind, "message") << s.text;
  ASSERT_EQ(after.size(), 7u);

  auto with = [](Metrics m, int dl, int dr) {
    m.lsb += dl, m.rsb += dr, m.total += dl + dr;
    return m;
  };
  std::map<int, Metrics> want = start;
  want[kMA] = with(start.at(kMA), 1, 2);
  want[kMB] = with(start.at(kMB), -1, -2);
  EXPECT_EQ(after["symmetric"], want) << "997 to 1000 adds 1 and 2, 1003 takes 1 and 2";
  const int d900 = 900 - start.at(kMC).total;
  want[kMC] = with(start.at(kMC), d900 / 2, d900 - d900 / 2);
  EXPECT_EQ(after["proportional"], want) << "L = 0: the symmetrical split";
  want[kMO] = with(start.at(kMO), 0, 50 - start.at(kMO).rsb);
  EXPECT_EQ(after["rsb"], want) << "\"RSB\" alone leaves L";
  want[kMD] = with(start.at(kMD), 10, -10);
  EXPECT_EQ(after["shift"], want);
  EXPECT_EQ(after["files"], want) << "the files change nothing";
  for (const auto& [n, m] : after["afm"]) EXPECT_NEAR(m.total, want.at(n).total, 1) << n << ": the AFM read back";
  EXPECT_EQ(after["copy"].at(kMA).lsb, wider.at(kMA).lsb);
  EXPECT_EQ(after["copy"].at(kMA).rsb, wider.at(kMA).rsb);
  EXPECT_EQ(after["copy"].at(kMA).total, wider.at(kMA).total) << "mode 8 copies the other font's metrics";
  EXPECT_EQ(after["copy"].at(kMB), after["afm"].at(kMB)) << "only the selection";

  // The TXT file: one line a character in index order, unscaled.
  std::ifstream in(txt);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), want.size());
  EXPECT_EQ(lines[0], " 65;40;35;600");
  size_t i = 0;
  for (const auto& [n, m] : want) {
    std::ostringstream expect;
    expect << " " << n << ";" << m.lsb << ";" << m.rsb << ";" << m.total;
    EXPECT_EQ(lines[i++], expect.str());
  }

  // The AFM through fontTools: WX the total widths; the heights of B Heros' own bounds.
  const std::string out = Python(
      "from fontTools import afmLib\n"
      "from fontTools.ttLib import TTFont\n"
      "from fontTools.pens.boundsPen import BoundsPen\n"
      "a = afmLib.AFM('" + afm + "')\n"
      "print(a.FontName, len(a.chars()))\n"
      "f = TTFont('/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf')\n"
      "gs = f.getGlyphSet()\n"
      "upm = f['head'].unitsPerEm\n"
      "for n in a.chars():\n"
      "  c, wx, b = a[n]\n"
      "  if n in gs:\n"
      "    p = BoundsPen(gs)\n"
      "    gs[n].draw(p)\n"
      "    x0, y0, x1, y1 = p.bounds\n"
      "    print(n, c, wx, b[1], b[3], round(y0 * 1000 / upm), round(y1 * 1000 / upm), round(x1 - x0))\n",
      dir.path());
  std::istringstream res(out);
  std::string name;
  int count = 0;
  res >> name >> count;
  EXPECT_EQ(name, "MetricsTest") << out;
  EXPECT_EQ(count, 6) << "the characters the layout names (65 has no name)";
  std::map<std::string, int> numberOf{{"A", kMA}, {"B", kMB}, {"C", kMC}, {"D", kMD}, {"O", kMO}, {"a", kMa}};
  int checked = 0, code, wx, lly, ury, ymin, ymax, xspan;
  while (res >> name >> code >> wx >> lly >> ury >> ymin >> ymax >> xspan) {
    ASSERT_EQ(numberOf.count(name), 1u) << name;
    const Metrics& m = want.at(numberOf[name]);
    EXPECT_EQ(wx, m.total) << name;
    EXPECT_NEAR(m.width, xspan, 1) << name << ": the glyph's width against BoundsPen";
    const int dy = numberOf[name] == kMD ? 20 : 0;  // "D" was shifted up
    EXPECT_NEAR(lly, ymin + dy, 1) << name;
    EXPECT_NEAR(ury, ymax + dy, 1) << name;
    ++checked;
  }
  EXPECT_EQ(checked, 6) << out;
}

}  // namespace

namespace {

// The texts and states of the pop-up menu the right button opens, read while it is up
// and then closed without a choice.
struct PopupItem {
  std::string text;
  bool enabled;
};
std::vector<PopupItem> RightClick(FontAdminFrm* f, int cell) {
  std::vector<PopupItem> items;
  QTimer::singleShot(50, [&items] {
    if (QWidget* w = QApplication::activePopupWidget()) {
      if (auto* m = qobject_cast<QMenu*>(w))
        for (QAction* a : m->actions()) items.push_back({a->text().toStdString(), a->isEnabled()});
      w->close();
    }
  });
  f->OnRButtonDown(MK_RBUTTON, Centre(f, cell));
  platform::PumpFor(10);
  return items;
}

// Edit>Paste by Char Number is grey while the clipboard holds no character description of
// the window's format and pastes under the characters' own numbers once it does; the
// pop-up's Copy is grey without a selection; a batch into a read-only font is refused and
// leaves the file byte for byte.
TEST_F(QuintraBatch, PasteByCharNumberThePopupAndAReadOnlyFont) {
  ScopedTempDir dir;
  const std::string a = dir / "a.be", b = dir / "b.be", ro = dir / "ro.be";
  ASSERT_TRUE(be_fonts::Make(a, be_fonts::Shapes({65, 66, 67}), {{QKFontHeader::kBodySize, 1000}}));
  ASSERT_TRUE(be_fonts::Make(b, be_fonts::Shapes({90}), {{QKFontHeader::kBodySize, 1000}}));
  WriteBatchFont(ro);
  ASSERT_EQ(::chmod(ro.c_str(), 0444), 0);
  const std::string before = Bytes(ro);
  QApplication::clipboard()->clear();
  Driver d;
  bool greyFirst = false, pasted = false, roScale = false, roMirror = false;
  std::vector<PopupItem> none, one;
  d.Then([&] {
    OpenFont(b);
    FontAdminFrm* fb = OpenAdmin();
    ASSERT_NE(fb, nullptr);
    greyFirst = !Menu("Edit", "Paste by Char Number");
    none = RightClick(fb, 90);
    OpenFont(a);
    FontAdminFrm* fa = OpenAdmin();
    ASSERT_NE(fa, nullptr);
    ChooseCodePage(fa, "Korrin-Number");
    fa->OnLButtonDown(MK_LBUTTON, Centre(fa, 66));
    one = RightClick(fa, 66);
    ASSERT_TRUE(Menu("Edit", "Copy"));
    fb->ActivateFrame(-1);
    platform::PumpFor(10);
    pasted = Menu("Edit", "Paste by Char Number");
    platform::PumpFor(10);
    // The read-only font: its window opens, the batch writes nothing.
    OpenFont(ro);
    FontAdminFrm* fr = OpenAdmin();
    ASSERT_NE(fr, nullptr);
    d.Answer_([](QWidget* w) {
      SetText(DialogOf(w), 1040, "200");
      Press(w, "OK");
    });
    d.Answer_(Click(QMessageBox::Ok));
    roScale = Menu("Batch", "Scale");
    d.Answer_(Click(QMessageBox::Ok));
    roMirror = Menu("Batch", "Top <-> Bottom");
    Screenshot("quintra_batch_read_only.png");
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  EXPECT_TRUE(greyFirst) << "Paste by Char Number is grey without the format";
  ASSERT_EQ(none.size(), 2u);
  EXPECT_EQ(none[0].text, "Copy selected char.");
  EXPECT_FALSE(none[0].enabled) << "Copy is grey without a selection";
  EXPECT_EQ(none[1].text, "Paste clipbord");
  EXPECT_FALSE(none[1].enabled);
  ASSERT_EQ(one.size(), 2u);
  EXPECT_TRUE(one[0].enabled);
  EXPECT_TRUE(pasted);
  const be_fonts::Font got = be_fonts::Read(b);
  EXPECT_EQ(got.numbers, (std::vector<int>{66, 90})) << "pasted under its own number";
  EXPECT_TRUE(roScale && roMirror) << "the commands run";
  int refused = 0;
  for (const std::string& m : Messages(d)) refused += m == "The font " + ro + " is open only for reading: nothing is changed.";
  EXPECT_EQ(refused, 2) << "each refusal is told";
  EXPECT_EQ(Bytes(ro), before) << "the read-only font byte for byte";
  ::chmod(ro.c_str(), 0644);
}

}  // namespace

namespace {

// The points of every character of the source font after the call, written through
// Kerbol into a font of their own and read back as the batch's are.
std::map<int, GlyphPoints> DirectResult(const std::string& source, const std::string& scratch,
                                        const std::function<void(int, QKCharData&, const QKFontHeader&)>& call) {
  std::map<int, be_fonts::Char> chars;
  int body = 0;
  ForEachChar(source, [&](int n, QKCharData& g, const QKFontHeader& h) {
    body = static_cast<std::uint16_t>(h.Word(QKFontHeader::kBodySize));
    call(n, g, h);
    const GlyphPoints p = PointsOf(g);
    be_fonts::Char c;
    c.kinds = p.k, c.x = p.x, c.y = p.y;
    c.advance = static_cast<std::uint16_t>(g.m_header[8]);
    chars[n] = c;
  });
  EXPECT_TRUE(be_fonts::Make(scratch, chars, {{QKFontHeader::kBodySize, static_cast<std::int16_t>(body)}}));
  std::map<int, GlyphPoints> out;
  for (const auto& [n, g] : Glyphs(scratch)) out[n] = g.p;
  return out;
}

// Whole imported fonts without a selection: Batch>Improver (double points and the
// inserted extremes) over lmr10 from its Type 1 file; Batch>Hidden Line's Union over the
// selected Latin page of DejaVu Sans (the rest of the font stays); every character as the
// direct Mirvale calls give it.
TEST_F(QuintraBatch, WholeImportedFontsAsTheDirectCallsGiveThem) {
  ScopedTempDir dir;
  const std::string lmr = dir / "lmr10.be", dejavu = dir / "dejavu.be", lmrSource = dir / "lmr10_source.be",
                    dejavuSource = dir / "dejavu_source.be";
  Driver d;
  float T[6] = {};
  size_t lmrRun = 0, dejavuAll = 0;
  std::set<int> dejavuSelected;
  Import(d, "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb", lmr);
  d.Then([&] {
    std::filesystem::copy_file(lmr, lmrSource);
    FontAdminFrm* f = OpenAdmin();
    ASSERT_NE(f, nullptr);
    lmrRun = f->BatchCharacters().size();
    d.Answer_(AnswerImprover);
    ASSERT_TRUE(Menu("Batch", "Improver"));
    const auto* doc = dynamic_cast<CQuintraDoc*>(f->Document());
    ASSERT_NE(doc, nullptr);
    std::copy(doc->m_improve.tolerances, doc->m_improve.tolerances + 6, T);
    Screenshot("quintra_batch_improver_lmr10.png");
    f->OnFileClose();
  });
  Import(d, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dejavu);
  d.Then([&] {
    std::filesystem::copy_file(dejavu, dejavuSource);
    FontAdminFrm* f = OpenAdmin();
    ASSERT_NE(f, nullptr);
    dejavuAll = f->BatchCharacters().size();
    // The Latin page of the Unicode column, every present cell selected.
    ChooseCodePage(f, "Unicode");
    f->OnEditSelectAll();
    const std::vector<int> run = f->BatchCharacters();
    dejavuSelected.insert(run.begin(), run.end());
    d.Answer_([](QWidget* w) { Press(w, "OK"); });  // "Union"
    ASSERT_TRUE(Menu("Batch", "Hidden Line"));
    f->OnFileClose();
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  EXPECT_GT(lmrRun, 300u);
  EXPECT_GT(dejavuAll, 3000u);
  EXPECT_GT(dejavuSelected.size(), 150u);

  const std::map<int, GlyphPoints> improved =
      DirectResult(lmrSource, dir / "lmr_expected.be",
                   [&T](int, QKCharData& g, const QKFontHeader&) { DirectImprove(g, T); });
  std::map<int, Glyph> got = Glyphs(lmr);
  ASSERT_EQ(got.size(), improved.size());
  ASSERT_EQ(got.size(), lmrRun);
  int same = 0, changed = 0;
  const std::map<int, Glyph> lmrBefore = Glyphs(lmrSource);
  for (const auto& [n, p] : improved) {
    same += got.at(n).p == p;
    changed += !(got.at(n).p == lmrBefore.at(n).p);
  }
  EXPECT_EQ(same, static_cast<int>(improved.size())) << "lmr10: every character as the direct calls give it";
  EXPECT_GT(changed, 0) << "the improver changed characters";

  const std::map<int, GlyphPoints> united = DirectResult(
      dejavuSource, dir / "dejavu_expected.be",
      [&](int n, QKCharData& g, const QKFontHeader& h) {
        if (dejavuSelected.count(n)) Mirvale_HiddenLine(&g, 3, &h);
      });
  got = Glyphs(dejavu);
  ASSERT_EQ(got.size(), united.size());
  same = 0;
  for (const auto& [n, p] : united) same += got.at(n).p == p;
  EXPECT_EQ(same, static_cast<int>(united.size())) << "DejaVu: every character as the direct call gives it";
}

}  // namespace
