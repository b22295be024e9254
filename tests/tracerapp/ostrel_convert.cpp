// Ostrel's Convert road on the main page: TIFF scans (one or several) and SC fonts
// through the scan converter and the tracer to the QK font and on to the BE font, with
// the program's real start-up path (the modal sheet) driven as a user would.
#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "ambrix_support.h"
#include "ostrel.h"
#include "qkbe_test.h"
#include "scoped_temp_dir.h"
#include "traced_font.h"
#include "ostrel_sheet_answers.h"
#include "ui_services.h"

// fontconfig keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
using namespace ambrix_test;
namespace fs = std::filesystem;

Image letter(int shift) {
  Image im(31, 27);
  im.rect(4 + shift, 3, 9 + shift, 22);
  im.rect(4 + shift, 3, 20, 8);
  im.rect(4 + shift, 17, 22, 22);
  return im;
}

std::string write_tiff(const ScopedTempDir& dir, const std::string& name, const Image& im) {
  const std::string path = dir / name;
  write_file(path, tiff_bytes(basic_tiff(im)));
  return path;
}

using ostrel_test::answer;

// Presses Convert as the user would.
void press(CWnd& page, int id) { page.OnCommand(MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED), 0); }

using ostrel_test::texts;

struct Sheet {
  COstrelApp app;
  CZQParameterSheet* sheet = nullptr;
  Sheet() {
    ostrel::RegisterResources();
    sheet = new CZQParameterSheet;
    app.m_pSheet = sheet;
    sheet->Create();
  }
  ~Sheet() {
    sheet->DestroyWindow();
    delete sheet;
  }
  ZQPPTiff& page() { return sheet->m_pageTiff; }
  void check_qk() {
    page().m_listOutput.SetSel(0, TRUE);
    page().OnOutputListClick();
  }
};

TEST(OstrelConvert, StartUpPathTracesSeveralTiffScansIntoOneFont) {
  ScopedTempDir dir;
  ScriptedUi ui;
  const std::string a = write_tiff(dir, "a.tif", letter(0)), b = write_tiff(dir, "b.tif", letter(3));
  write_file(dir / "bad.tif", {'I', 'I', 43, 0, 8, 0, 0, 0});
  const std::string bad = dir / "bad.tif";
  ui.fileAnswers.push_back(answer({a, bad, b}));
  ui.fileAnswers.push_back(answer({dir / "scans"}));   // typed without an extension
  COstrelApp app;
  bool convert_was_off = false, convert_on = false;
  QTimer::singleShot(0, [&] {
    ASSERT_NE(app.m_pSheet, nullptr);
    ZQPPTiff& page = app.m_pSheet->m_pageTiff;
    EXPECT_EQ(page.m_nInputKind, 1);
    ASSERT_EQ(page.m_listOutput.GetCount(), 4);
    convert_was_off = !page.GetDlgItem(IDC_CONVERT)->IsWindowEnabled();
    page.m_listOutput.SetSel(0, TRUE);
    page.OnOutputListClick();
    convert_on = page.GetDlgItem(IDC_CONVERT)->IsWindowEnabled();
    // What the user sees (the sheet's window is a toolkit widget).
    const std::string shot = std::string(KORRIN_BINARY_DIR) + "/ostrel_main_page.png";
    EXPECT_TRUE(reinterpret_cast<QWidget*>(app.m_pSheet->m_hWnd)->grab().save(QString::fromStdString(shot)));
    press(page, IDC_CONVERT);
    app.m_pSheet->PressButton(PSBTN_OK);
  });
  EXPECT_FALSE(app.InitInstance());
  EXPECT_TRUE(convert_was_off);
  EXPECT_TRUE(convert_on);
  ASSERT_EQ(ui.fileRequests.size(), 2u);
  EXPECT_TRUE(ui.fileRequests[0].open);
  EXPECT_TRUE(ui.fileRequests[0].flags & OFN_ALLOWMULTISELECT);
  EXPECT_EQ(ui.fileRequests[0].filters[0].first, "TIFF Files (*.tif)");
  EXPECT_FALSE(ui.fileRequests[1].open);
  // The failing second scan shows its status; the third is converted all the same, and the
  // end of the run names what was made and what failed.
  EXPECT_EQ(texts(ui), (std::vector<std::string>{"Wrong version in TIFF file !",
                                                 "Not every step of the conversion succeeded.\n\n"
                                                 "Made: scans.sc, scans.qk\nFailed: bad.tif"}));
  {
    ScFont sc(dir / "scans.sc");
    EXPECT_EQ(sc.numbers(), (std::vector<int>{101, 103}));
    EXPECT_EQ(sc.get(103), expected(letter(3)));
  }
  const TracedFont qk = read_traced_font(dir / "scans.qk");
  ASSERT_EQ(qk.status, 0);
  ASSERT_EQ(qk.glyphs.size(), 2u);
  EXPECT_GT(qk.glyphs.at(101).n(), 4);
  EXPECT_GT(qk.glyphs.at(103).n(), 4);
}

TEST(OstrelConvert, OneTiffFileNamesTheFontsAfterIt) {
  ScopedTempDir dir;
  ScriptedUi ui;
  Sheet s;
  s.check_qk();
  ui.fileAnswers.push_back(answer({write_tiff(dir, "A.TIF", letter(1))}));
  press(s.page(), IDC_CONVERT);
  EXPECT_EQ(texts(ui), (std::vector<std::string>{"conversion done successfully"}));
  EXPECT_TRUE(fs::exists(dir / "A.sc"));
  EXPECT_TRUE(fs::exists(dir / "A.qk"));
  EXPECT_EQ(ostrel::ScPathOfTiff("/scan/a.tif"), "/scan/a.sc");
  EXPECT_EQ(ostrel::ScPathOfTiff("/scan/page"), "/scan/page.sc");
  EXPECT_EQ(ostrel::QkPathOfSc("/scan/a.sc"), "/scan/a.qk");
  // Names by the real extension, whatever its length or case.
  const std::pair<const char*, const char*> names[] = {
      {"/scan/a.tiff", "/scan/a.sc"}, {"/scan/A.TIF", "/scan/A.sc"}, {"/scan.d/page", "/scan.d/page.sc"},
      {"/scan/.tif", "/scan/.tif.sc"}, {"/scan/tif.a.tif", "/scan/tif.a.sc"}};
  for (const auto& [tiff, sc] : names) EXPECT_EQ(ostrel::ScPathOfTiff(tiff), sc) << tiff;
  const std::pair<const char*, const char*> typed[] = {
      {"/f/scans", "/f/scans.sc"}, {"/f/x.SC", "/f/x.SC"}, {"/f/my.scans", "/f/my.scans.sc"}, {"/f/.sc", "/f/.sc.sc"}};
  for (const auto& [name, sc] : typed) EXPECT_EQ(ostrel::ScPathOfName(name), sc) << name;
  EXPECT_EQ(ostrel::BePathOfSc("/f/a.b.sc"), "/f/a.b.be");
  const std::string longPath = "/" + std::string(300, 'd') + "/a.sc";
  EXPECT_EQ(ostrel::QkPathOfSc(longPath), longPath.substr(0, longPath.size() - 3) + ".qk");
  // A failing single file shows the converter's message too, and the end of the run
  // names it; with no scan read, nothing is traced.
  ScriptedUi quiet;
  write_file(dir / "broken.tif", {'M', 'M', 0, 42, 0, 0, 0, 4});
  quiet.fileAnswers.push_back(answer({dir / "broken.tif"}));
  press(s.page(), IDC_CONVERT);
  ASSERT_GE(quiet.shown.size(), 2u);
  EXPECT_NE(quiet.shown.front().text.find("TIFF"), std::string::npos) << quiet.shown.front().text;
  EXPECT_NE(quiet.shown.back().text.find("Made: nothing\nFailed: broken.tif"), std::string::npos)
      << quiet.shown.back().text;
  EXPECT_FALSE(fs::exists(dir / "broken.qk"));
  // Cancel ends the run without a message.
  ScriptedUi cancelled;
  press(s.page(), IDC_CONVERT);
  EXPECT_TRUE(cancelled.shown.empty());
}

TEST(OstrelConvert, AnScFontIsTracedAsItIsAndInputChangesClearTheOutputs) {
  ScopedTempDir dir;
  ASSERT_EQ(TiffToScan(write_tiff(dir, "x.tif", letter(2)).c_str(), (dir / "font.sc").c_str(), 7), 0);
  ScriptedUi ui;
  Sheet s;
  s.page().CheckRadioButton(IDC_INPUT_SCANNER, IDC_INPUT_QK, IDC_INPUT_SC);
  press(s.page(), IDC_INPUT_SC);
  EXPECT_EQ(s.page().m_nInputKind, 2);
  EXPECT_FALSE(s.page().GetDlgItem(IDC_CONVERT)->IsWindowEnabled());
  s.check_qk();
  ui.fileAnswers.push_back(answer({dir / "font.sc"}));
  press(s.page(), IDC_CONVERT);
  const TracedFont qk = read_traced_font(dir / "font.qk");
  ASSERT_EQ(qk.status, 0);
  EXPECT_EQ(qk.glyphs.count(7), 1u);
  // Back to TIFF: nothing checked, Convert disabled.
  s.page().CheckRadioButton(IDC_INPUT_SCANNER, IDC_INPUT_QK, IDC_INPUT_TIFF);
  press(s.page(), IDC_INPUT_TIFF);
  EXPECT_EQ(s.page().m_nInputKind, 1);
  EXPECT_FALSE(s.page().m_listOutput.GetCheck(0));
  EXPECT_FALSE(s.page().GetDlgItem(IDC_CONVERT)->IsWindowEnabled());
}

// Checking only "BE Format" traces the SC font into the QK font first and turns that into
// the BE font beside it: the traced character under its number, its straight sides as
// anchors.
TEST(OstrelConvert, BEFormatTracesAndExportsTheBEFont) {
  ScopedTempDir dir;
  ASSERT_EQ(TiffToScan(write_tiff(dir, "x.tif", letter(2)).c_str(), (dir / "font.sc").c_str(), 7), 0);
  ScriptedUi ui;
  Sheet s;
  s.page().CheckRadioButton(IDC_INPUT_SCANNER, IDC_INPUT_QK, IDC_INPUT_SC);
  press(s.page(), IDC_INPUT_SC);
  ASSERT_EQ(s.page().m_listOutput.GetCount(), 4);
  CString item;
  s.page().m_listOutput.GetText(2, item);
  EXPECT_EQ(std::string(item), "BE Format");
  s.page().m_listOutput.GetText(3, item);
  EXPECT_EQ(std::string(item), "TrueType Format");
  s.page().m_listOutput.SetSel(2, TRUE);
  s.page().OnOutputListClick();
  EXPECT_TRUE(s.page().GetDlgItem(IDC_CONVERT)->IsWindowEnabled());
  ui.fileAnswers.push_back(answer({dir / "font.sc"}));
  press(s.page(), IDC_CONVERT);
  EXPECT_EQ(texts(ui), (std::vector<std::string>{"conversion done successfully"}));
  const TracedFont qk = read_traced_font(dir / "font.qk");
  ASSERT_EQ(qk.status, 0);
  ASSERT_EQ(qk.glyphs.count(7), 1u);
  const auto be = qkbe_test::read_font(dir / "font.be", false);
  ASSERT_EQ(be.status, 0);
  ASSERT_EQ(be.chars.size(), 1u);
  EXPECT_EQ(be.chars[0].number, 7);
  EXPECT_GE(be.chars[0].n(), qk.glyphs.at(7).n());
  EXPECT_EQ(be.chars[0].k[0], 12);
  // The E's outline is straight: every BE point is an anchor on a traced point.
  for (int i = 1; i < be.chars[0].n(); ++i) EXPECT_NE(be.chars[0].k[i], 14) << i;
}

// A scanned sheet of straight-sided shapes traced through Convert comes out as lines
// and corners: a turned square and a triangle, each one start point, a corner point a
// vertex and the closing point, where a polygon of the traced vectors would have dozens.
TEST(OstrelConvert, TracedScanGetsLinesAndCornerPoints) {
  ScopedTempDir dir;
  Image im(420, 300);
  const double pi = 3.14159265358979;
  std::vector<std::vector<std::pair<double, double>>> shapes;
  for (int side : {4, 3}) {
    std::vector<std::pair<double, double>> p;
    const double cx = side == 4 ? 110.3 : 310.2, cy = 150.17;
    for (int k = 0; k < side; ++k) {
      const double t = (side == 4 ? 75.0 : 17.0) * pi / 180 + k * 2 * pi / side;
      p.push_back({cx + 90 * std::cos(t), cy + 90 * std::sin(t)});
    }
    shapes.push_back(p);
  }
  for (int row = 0; row < im.h; ++row)
    for (int x = 0; x < im.w; ++x) {
      const double px = x + 0.5, py = row + 0.5;
      for (const auto& p : shapes) {
        bool in = false;
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
          if ((p[i].second > py) != (p[j].second > py) &&
              px < (p[j].first - p[i].first) * (py - p[i].second) / (p[j].second - p[i].second) + p[i].first)
            in = !in;
        if (in) im.set(x, row);
      }
    }
  write_file(dir / "shapes.tif", tiff_bytes(basic_tiff(im, 600)));
  ScriptedUi ui;
  Sheet s;
  s.check_qk();
  ui.fileAnswers.push_back(answer({dir / "shapes.tif"}));
  press(s.page(), IDC_CONVERT);
  EXPECT_EQ(texts(ui), (std::vector<std::string>{"conversion done successfully"}));
  const TracedFont qk = read_traced_font(dir / "shapes.qk");
  ASSERT_EQ(qk.status, 0);
  ASSERT_EQ(qk.glyphs.size(), 1u);
  const auto& g = qk.glyphs.begin()->second;
  // Contours end where a kind 12 starts the next one.
  std::vector<std::vector<short>> contours;
  for (int i = 0; i < g.n(); ++i) {
    if (g.k[i] == 12 || contours.empty()) contours.emplace_back();
    contours.back().push_back(g.k[i]);
  }
  ASSERT_EQ(contours.size(), 2u);
  std::vector<std::size_t> sizes;
  for (const auto& c : contours) {
    sizes.push_back(c.size());
    EXPECT_EQ(c.front(), 12);
    for (std::size_t i = 1; i < c.size(); ++i) EXPECT_EQ(c[i], 13);
  }
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{4, 5}));
}

// A scanned ring traced through Convert comes out as curves: each of its two contours a
// start point, curve points and a closing curve point on the start, a few points where
// a polygon of the traced vectors would have hundreds.
TEST(OstrelConvert, TracedScanGetsCurvePoints) {
  ScopedTempDir dir;
  Image im(300, 300);
  for (int row = 0; row < im.h; ++row)
    for (int x = 0; x < im.w; ++x) {
      const double d = std::hypot(x + 0.5 - 150.2, row + 0.5 - 149.7);
      if (d < 120 && d > 70) im.set(x, row);
    }
  write_file(dir / "ring.tif", tiff_bytes(basic_tiff(im, 600)));
  ScriptedUi ui;
  Sheet s;
  s.check_qk();
  ui.fileAnswers.push_back(answer({dir / "ring.tif"}));
  press(s.page(), IDC_CONVERT);
  EXPECT_EQ(texts(ui), (std::vector<std::string>{"conversion done successfully"}));
  const TracedFont qk = read_traced_font(dir / "ring.qk");
  ASSERT_EQ(qk.status, 0);
  ASSERT_EQ(qk.glyphs.size(), 1u);
  const auto& g = qk.glyphs.begin()->second;
  std::vector<std::vector<int>> contours;
  for (int i = 0; i < g.n(); ++i) {
    if (g.k[i] == 12 || contours.empty()) contours.emplace_back();
    contours.back().push_back(i);
  }
  ASSERT_EQ(contours.size(), 2u);
  for (const auto& c : contours) {
    ASSERT_GE(c.size(), 5u);
    EXPECT_LE(c.size(), 24u);
    EXPECT_EQ(g.k[c.front()], 12);
    for (std::size_t i = 1; i < c.size(); ++i) EXPECT_EQ(g.k[c[i]], 14) << i;
    EXPECT_EQ(g.x[c.front()], g.x[c.back()]);
    EXPECT_EQ(g.y[c.front()], g.y[c.back()]);
  }
}

}  // namespace
