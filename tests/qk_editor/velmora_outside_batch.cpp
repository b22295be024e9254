// The Batch menu on DejaVu Sans made into a QK font (its glyphs under the numbers that
// "quintra.cha" gives their names): transforms that come back, the hidden-line union
// against Shapely, the AFM export as fontTools' afmLib reads it, lmr10.afm imported, and
// Data Management between body sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "cha_list.h"
#include "corvex_transform.h"
#include "real_glyphs.h"
#include "velmora_batch_fixture.h"
#include "velmora_dejavu_font.h"

namespace {
using namespace velmora_test;

// Lmr10IntoABodySize15000Font hands this same path to the file dialog and to the Python script, so
// the expected numbers come from the very file that is imported.
constexpr const char* kLmr10 = "/usr/share/texmf/fonts/afm/public/lm/lmr10.afm";

// Writes the script to check.py in dir, runs it and returns what it printed. Because of 2>&1 a
// Python traceback lands in the same string, so callers stream the result into their assertions.
// If popen fails the result is empty, and the exit status is not passed on, so callers have to
// judge by the text.
std::string Python(const std::string& script, const std::string& dir) {
  const std::string path = dir + "/check.py";
  // The stream is a temporary that closes at the end of this statement, so the script is fully
  // written before python3 opens it.
  std::ofstream(path) << script;
  std::string out;
  if (FILE* p = ::popen(("/usr/bin/python3 " + path + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

::testing::AssertionResult Near(const Points& a, const Points& b, float tolerance) {
  // Kinds must match exactly; the tolerance is for coordinates alone. Equal kinds also stand for
  // equal point counts, which the loop below relies on when it indexes b by the size of a.
  if (a.k != b.k) return ::testing::AssertionFailure() << "kinds differ (" << a.k.size() << " / " << b.k.size() << ")";
  for (size_t i = 0; i < a.x.size(); ++i)
    if (std::fabs(a.x[i] - b.x[i]) > tolerance || std::fabs(a.y[i] - b.y[i]) > tolerance)
      return ::testing::AssertionFailure() << "point " << i << ": (" << a.x[i] << ", " << a.y[i] << ") against ("
                                           << b.x[i] << ", " << b.y[i] << ")";
  return ::testing::AssertionSuccess();
}

// Gives every test a newly made dejavu.qk that is open with no cell selected. The helpers queue
// what the dialog is to do first and run the menu command afterwards, since the command does not
// return until its dialog has been answered.
struct BatchOutsideTest : BatchTest {
  void SetUp() override {
    BatchTest::SetUp();
    // Called without options, copy_file throws if the target exists, so the base SetUp must leave
    // the data folder without this file.
    std::filesystem::copy_file(KORRIN_SOURCE_DIR "/conversion/data/quintra.cha", data + "quintra.cha");
    font = dir / "dejavu.qk";
    glyphs = MakeDejaVuFont(font, 2048, 48);
    // A font with few or no characters would let the loops over glyphs pass with little or nothing
    // compared.
    ASSERT_GE(glyphs.size(), 40u);
    ASSERT_NE(Open(font), nullptr);
    // With nothing selected, a batch command works on the whole font. Tests that want certain
    // cells call Select afterwards.
    std::fill(std::begin(frame->m_bSelected), std::end(frame->m_bSelected), 0);
  }
  // The lambda keeps the pointer, not the text, so value has to live until the dialog has run; the
  // callers pass string literals.
  void Angle(UINT command, int id, const char* value) {
    dialogs.answers.push_back([id, value](CDialog& d) {
      SetText(d, id, value);
      d.OnOK();
    });
    ASSERT_TRUE(main->ExecuteCommand(command));
  }
  // Puts the same percentage in both scale fields, so shapes keep their proportions. The tests use
  // origin 1056 for the coordinate origin and 1057 for the middle of the em square.
  void Scale(const char* percent, int originId) {
    dialogs.answers.push_back([percent, originId](CDialog& d) {
      SetText(d, 1040, percent);
      SetText(d, 1041, percent);
      SetRadio(d, 1055, 1057, originId);
      d.OnOK();
    });
    ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_SCALE));
  }
  void TearDown() override {
    // These globals outlive the fixture. Setting them back keeps a value such as 150 % or 90
    // degrees from leaking into the next test in the same process.
    g_fBatchScaleX = g_fBatchScaleY = 100, g_nBatchScaleOrigin = 1, g_nBatchItalicAngle = g_nBatchRotateAngle = 0;
    BatchTest::TearDown();
  }
  std::string font;
  // Character number in the QK font to its source glyph. The map is ordered, so begin() is the
  // lowest number; the glyphs themselves are not owned here.
  std::map<int, const real_glyphs::Glyph*> glyphs;
  ScriptedDialogs dialogs;
};

// The stages run on one font and each starts from what the stage before left behind, so a snapshot
// is taken again before each comparison.
TEST_F(BatchOutsideTest, TransformsComeBack) {
  const auto start = ReadFont(font, 0);
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_MIRROR_LEFT_RIGHT));
  // Without this check a mirror command that did nothing would pass the equality after the second
  // run.
  EXPECT_NE(ReadFont(font, 0), start);
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_MIRROR_LEFT_RIGHT));
  EXPECT_EQ(ReadFont(font, 0), start);
  // Four quarter turns give every shape back exactly; the turns are about the box's
  // middle in whole units, so a character whose box has an odd side comes back moved by
  // at most one unit a turn (x is kept from the box's left, as the file stores it).
  for (int i = 0; i < 4; ++i) Angle(ID_BATCH_ROTATE, 1033, "90");
  auto now = ReadFont(font, 0);
  for (const auto& [n, p] : start) {
    const Points& q = now.at(n);
    ASSERT_EQ(q.k, p.k) << n;
    // The first point measures how far the whole character has moved. That shift is then taken off
    // every y, so the final comparison demands an exactly equal shape while the position may drift
    // by four units, one for each turn.
    const float dx = q.x[0] - p.x[0], dy = q.y[0] - p.y[0];
    EXPECT_EQ(dx, 0.0f) << n;
    EXPECT_LE(std::fabs(dy), 4.0f) << n;
    Points back = q;
    for (auto& v : back.y) v -= dy;
    EXPECT_EQ(back, p) << n;
  }
  // 200 % and then 50 % about the coordinate origin: back within one unit.
  const auto turned = ReadFont(font, 0);
  // Doubling before halving keeps whole coordinates whole: 101 goes to 202 and back to 101,
  // whereas halving first would pass through 50.5.
  Scale("200", 1056);
  Scale("50", 1056);
  now = ReadFont(font, 0);
  for (const auto& [n, p] : turned) EXPECT_TRUE(Near(now.at(n), p, 1.0f)) << n;
  // 100 / 100 rewrites every character unchanged.
  const auto before = ReadFont(font, 0);
  Scale("100", 1056);
  EXPECT_EQ(ReadFont(font, 0), before);
}

// Expected outlines come from calling the transform functions directly on each character, and are
// compared with what the menu command leaves in the font. The stages build on each other: the
// scaling starts from the rotated font and the slant from the scaled one.
TEST_F(BatchOutsideTest, EveryCharacterOnceOrACharacterTwice) {
  KorrinFileAccessParam& f = frame->m_pFontDoc->m_file;
  // Applies op to a copy of every character and returns the outlines as they read back from a
  // file. It reads the font that is open now, so it must run before the command it predicts;
  // called after a 90 degree turn, it would expect 180.
  auto expect = [&](const std::function<void(QKCharData&)>& op) {
    std::map<int, Points> out;
    for (int n : frame->m_pFontDoc->Numbers()) {
      QKCharData g;
      Lodrix_GetCharKXY(&f, n, &g);
      op(g);
      KorrinFileAccessParam scratch;
      const std::string tmp = dir / "one.qk";
      // Removing the file first means each character is stored in a new font, with nothing left
      // over from the one before. Going through a file gives the expected points the same storage
      // rounding as the batch result.
      std::filesystem::remove(tmp);
      std::snprintf(scratch.m_szFileName, sizeof scratch.m_szFileName, "%s", tmp.c_str());
      scratch.m_nCommandCode = 1, scratch.m_nUnit = 25;
      scratch.AllocIOBuffer();
      QKFontHeader h{};
      Lodrix_OpenFont(&scratch, &h);
      Lodrix_SaveCharKXY(&scratch, n, &g);  // stored as the batch stores it
      out[n] = Read(scratch, n);
      Lodrix_CloseFont(&scratch);
    }
    return out;
  };
  // No cell selected: every character once, in index order.
  EXPECT_EQ(frame->BatchCharacters(), frame->m_pFontDoc->Numbers());
  auto rotated = expect([](QKCharData& g) { Corvex_RotateChar(&g, 90); });
  Angle(ID_BATCH_ROTATE, 1033, "90");
  EXPECT_EQ(ReadFont(font, 0), rotated);
  // The em-square origin: about BodySize / 2.
  auto scaled = expect([](QKCharData& g) { Corvex_ScaleChar(&g, 1.5f, 1.5f, 1024.0f, 1024.0f, 0); });
  // The middle is 2048 / 2 = 1024, so a point at x = 1224 lies 200 to its right and moves to 1024
  // + 200 * 1.5 = 1324.
  Scale("150", 1057);
  EXPECT_EQ(ReadFont(font, 0), scaled);
  // Two cells of one character: slanted twice.
  const int n = glyphs.begin()->first;
  // Despite its name this holds the outline slanted twice and stored once, after the second slant.
  // The lambda is called on the spot, so the value is fixed before the command changes the font.
  const Points once = [&] {
    auto twice = expect([](QKCharData& g) {
      Corvex_ItalicCharacter(&g, 10);
      Corvex_ItalicCharacter(&g, 10);
    });
    return twice.at(n);
  }();
  Select(frame, {n, n});
  Angle(ID_BATCH_ITALIC, 1031, "10");
  EXPECT_EQ(ReadFont(font, 0).at(n), once);
}

TEST_F(BatchOutsideTest, HiddenLineUnionHasShapelysArea) {
  // One character of two overlapping polygons (corner points only).
  const int n = 2000;
  {
    QKCharData g;
    const std::vector<std::vector<std::pair<float, float>>> polys = {
        {{100, 100}, {900, 100}, {900, 700}, {100, 700}},
        {{500, 300}, {1300, 400}, {1100, 1200}, {600, 1000}}};
    std::vector<short> k;
    std::vector<float> x, y;
    for (const auto& poly : polys) {
      // The loop runs one step past the last corner and the modulo brings it back to the first, so
      // a polygon of four corners becomes five points of kinds 12, 13, 13, 13, 13 and is closed
      // explicitly.
      for (size_t i = 0; i <= poly.size(); ++i) {
        k.push_back(i == 0 ? 12 : 13);
        x.push_back(poly[i % poly.size()].first);
        y.push_back(poly[i % poly.size()].second);
      }
    }
    real_glyphs::Glyph src;
    src.name = "two";
    src.advance = 1400;
    src.kinds = k, src.x = x, src.y = y;
    real_glyphs::to_char_data(src, g);
    // The character is saved straight into the document's file, behind the window's back, so the
    // font is reopened before the character is selected.
    Lodrix_SaveCharKXY(&frame->m_pFontDoc->m_file, n, &g);
    frame->ReopenFont();
  }
  Select(frame, {n});
  dialogs.answers.push_back([](CDialog& d) {
    SetRadio(d, 1175, 1178, 1175);  // "Union"
    d.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_HIDDEN_LINE));
  const Points p = Get(n).p;
  ASSERT_GT(p.k.size(), 4u);
  // The shoelace area of every contour of the result (all corner points).
  double area = 0, contour = 0;
  // Kind 12 starts a contour, so the running sum is closed there and no edge is drawn across the
  // gap. No edge from the last point to the first is added either: the sum counts on contours that
  // end on their starting point. Taking the absolute value per contour makes direction irrelevant
  // but would add a hole instead of subtracting it; two overlapping convex polygons leave none.
  for (size_t i = 0; i < p.k.size(); ++i) {
    if (p.k[i] == 12 && i > 0) area += std::fabs(contour) / 2, contour = 0;
    if (i + 1 < p.k.size() && p.k[i + 1] != 12) contour += double(p.x[i]) * p.y[i + 1] - double(p.x[i + 1]) * p.y[i];
  }
  area += std::fabs(contour) / 2;
  const std::string out = Python(
      "from shapely.geometry import Polygon\n"
      "a = Polygon([(100,100),(900,100),(900,700),(100,700)])\n"
      "b = Polygon([(500,300),(1300,400),(1100,1200),(600,1000)])\n"
      "print(a.union(b).area)\n",
      dir.path);
  // atof returns 0 for text that is not a number, such as a traceback, and the assertion after it
  // then shows that text.
  const double theirs = std::atof(out.c_str());
  ASSERT_GT(theirs, 0) << out;
  // The 0.2 % leaves room for rounded crossings: the second polygon's left edge cuts y = 700 at x
  // = 557.14.
  EXPECT_NEAR(area, theirs, 0.002 * theirs);
}

TEST_F(BatchOutsideTest, AfmExportReadsInAfmLib) {
  const std::string afm = dir / "out.afm";
  ScriptedUi ui;
  ui.fileAnswers.push_back(FileDialogAnswer{{afm}, 2});
  dialogs.answers.push_back([](CDialog& d) {
    SetMetricsMode(d, 1136);
    d.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_METRICS));
  // Prints three header fields, then five fields per character, all parted by blanks, in the order
  // the stream extractions below read them.
  const std::string out = Python(
      "from fontTools import afmLib\n"
      "f = afmLib.AFM('" + afm + "')\n"
      "print(f.FontName, f.Descender, len(f.chars()))\n"
      "for n in f.chars():\n"
      "  c, wx, b = f[n]\n"
      "  print(n, c, wx, b[0], b[2])\n",
      dir.path);
  std::istringstream in(out);
  std::string fontName;
  int descender = 0, count = 0;
  in >> fontName >> descender >> count;
  EXPECT_EQ(fontName, "DejaVuSans") << out;
  // 483 * 1000 / 2048 is 235.84, so the export is expected to cut the fraction off, not to round
  // to -236.
  EXPECT_EQ(descender, -235);  // 483 of 2048 below the base line
  EXPECT_EQ(count, static_cast<int>(glyphs.size())) << out;
  std::map<std::string, int> advance;
  for (const auto& [n, g] : glyphs) advance[g->name] = g->advance;
  std::string name;
  int code, wx, llx, urx, checked = 0;
  while (in >> name >> code >> wx >> llx >> urx) {
    ASSERT_EQ(advance.count(name), 1u) << name;
    // Integer division cuts the fraction here too: an advance of 1251 gives 610.84 and must be
    // written as 610.
    EXPECT_EQ(wx, advance[name] * 1000 / 2048) << name;
    ++checked;
  }
  // The loop stops quietly at the first field it cannot read; this makes sure that it got through
  // all the characters.
  EXPECT_EQ(checked, count);
}

TEST_F(BatchOutsideTest, Lmr10IntoABodySize15000Font) {
  // The same glyphs at body size 15000.
  const std::string big = dir / "big.qk";
  const auto numbers = MakeDejaVuFont(big, 15000, 400);
  ASSERT_FALSE(numbers.empty());
  ASSERT_NE(Open(big), nullptr);
  // Opening another font comes after the clearing in SetUp, so the selection is cleared again for
  // the whole font to be imported into.
  std::fill(std::begin(frame->m_bSelected), std::end(frame->m_bSelected), 0);
  // Left side bearings before the import, needed to show that characters absent from the AFM file
  // keep theirs.
  const auto before = [&] {
    std::map<int, int> out;
    for (const auto& [n, g] : numbers) out[n] = Get(n).h[9];
    return out;
  }();
  ScriptedUi ui;
  ui.fileAnswers.push_back(FileDialogAnswer{{kLmr10}, 1});
  dialogs.answers.push_back([](CDialog& d) {
    SetMetricsMode(d, 1129);
    // Browse has to come before OK, as it opens the file dialog that takes the queued lmr10 path.
    static_cast<CMetricsDlg&>(d).OnBrowse();
    d.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_METRICS));
  // afmLib takes whole widths only, and lmr10 has fractions: its lines read by pattern.
  const std::string out = Python(
      "import re\n"
      "for line in open('" + std::string(kLmr10) + "'):\n"
      "  m = re.match(r'C\\s+-?\\d+\\s*;\\s*WX\\s+[-\\d.]+\\s*;\\s*N\\s+(\\S+)\\s*;\\s*B\\s+(-?\\d+)', line)\n"
      "  if m: print(m.group(1), m.group(2))\n",
      dir.path);
  std::istringstream in(out);
  std::map<std::string, int> llx;
  std::string name;
  int v;
  while (in >> name >> v) llx[name] = v;
  // Guards against a failed script or a pattern that matches nothing, either of which would leave
  // llx nearly empty.
  ASSERT_GT(llx.size(), 100u) << out;
  int imported = 0;
  for (const auto& [n, g] : numbers) {
    const auto it = llx.find(g->name);
    if (it == llx.end()) {
      EXPECT_EQ(Get(n).h[9], before.at(n)) << g->name;
      continue;
    }
    // One AFM unit is 15000 / 1000 = 15 font units, so a left edge of 27 becomes a bearing of 405.
    // The expected value is cut to 16 bits because the product can leave that range: 2185 * 15 is
    // 32775.
    const Stored st = Get(n);
    // A character whose bearings make its total width negative is kept by the font file
    // within one unit.
    if (static_cast<std::int16_t>(st.h[8]) < 0) EXPECT_NEAR(st.h[9], it->second * 15, 1) << g->name;
    else EXPECT_EQ(st.h[9], static_cast<std::int16_t>(it->second * 15)) << g->name;
    ++imported;
  }
  EXPECT_GT(imported, 40);
}

TEST_F(BatchOutsideTest, DataManagementBetweenBodySizes) {
  // A target at body size 1000 with one character of its own.
  const std::string small = dir / "small.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(small, 0, 1, 9000));
  {
    // Gives the target its body size of 1000. The change to h is only in memory until it is copied
    // into the I/O buffer and saved, and the font is closed before Open reads the file.
    KorrinFileAccessParam p;
    std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", small.c_str());
    p.m_nCommandCode = 1, p.m_nUnit = 26;
    p.AllocIOBuffer();
    QKFontHeader h{};
    Lodrix_OpenFont(&p, &h);
    h.Word(QKFontHeader::kBodySize) = 1000;
    HandleClass buf(p.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
    buf.Unlock();
    Lodrix_SaveFont(&p);
    Lodrix_CloseFont(&p);
  }
  ASSERT_NE(Open(small), nullptr);
  const auto src = ReadFont(font, 0);
  // Two different characters, so the scaled import of a and the unscaled import of b cannot hide
  // each other.
  const int a = glyphs.begin()->first, b = std::next(glyphs.begin())->first;
  // The window now shows the target, so the source is opened separately to read the header values
  // of a for the bearing checks.
  KorrinFileAccessParam s;
  std::snprintf(s.m_szFileName, sizeof s.m_szFileName, "%s", font.c_str());
  s.m_nCommandCode = 4, s.m_nUnit = 27;
  s.AllocIOBuffer();
  QKFontHeader sh{};
  Lodrix_OpenFont(&s, &sh);
  const Stored original = ReadStored(s, a);
  Lodrix_CloseFont(&s);
  // The dialog asks; Yes scales points and side bearings by 1000 / 2048.
  {
    ScriptedUi ui;
    ui.answers = {IDYES};
    dialogs.answers.push_back([&](CDialog& d) {
      SetText(d, IDC_DM_SOURCE, font);
      SetRadio(d, 1057, 1058, 1058);
      SetText(d, IDC_DM_INPUT_GROUPS, std::to_string(a));
      d.OnOK();
    });
    ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_IMPORT));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "This font has a different body size, scale the characters ?");
  }
  const float r = 1000.0f / 2048.0f;
  // The factor is 0.48828125, so x = 1024 should arrive as 500. Stored values may differ by one
  // unit from the unrounded product.
  const Stored got = Get(a);
  Points want = src.at(a);
  for (auto& v : want.x) v *= r;
  for (auto& v : want.y) v *= r;
  EXPECT_TRUE(Near(got.p, want, 1.0f));
  EXPECT_NEAR(got.h[9], original.h[9] * r, 1.0);
  EXPECT_NEAR(got.h[11], original.h[11] * r, 1.0);
  // A run with fbs 0 keeps the size; the view shows the new characters from the top.
  const std::string run = dir / "run.txt";
  std::ofstream(run) << "c keep the size\ninput " << font << "\nchg " << b << "\nfbs 0\nrun\n";
  {
    // No answer is queued here. A question about the body size would show up as a second message
    // and fail the count below.
    ScriptedUi ui;
    dialogs.answers.push_back([&](CDialog& d) {
      SetText(d, IDC_DM_BATCH_FILE, run);
      d.OnOK();
    });
    ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_IMPORT));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Batch job is done.");
    // 0xF0 masks out the icon bits of the message box type, so its buttons do not matter to the
    // comparison.
    EXPECT_EQ(ui.shown[0].type & 0xF0, static_cast<UINT>(MB_ICONINFORMATION)) << "news, not a warning";
  }
  // Exact equality, without tolerance: unscaled points must arrive untouched even though the body
  // sizes differ.
  EXPECT_EQ(ReadFont(small, 0).at(b), src.at(b));
  // The target's own character plus a and b.
  EXPECT_EQ(frame->m_pFontView->CellCount(), 3);
  EXPECT_EQ(frame->m_pFontView->GetScrollPosition().x, 0);
  EXPECT_EQ(frame->m_pFontView->GetScrollPosition().y, 0);
}

}  // namespace
