// Ostrel's Convert road on scans made from a real font: DejaVu Sans capitals rendered by
// FreeType (through Pillow) into 600-dpi TIFF files, each with its baseline on the
// image's bottom edge and as wide as the glyph's advance, traced into a QK font. A scan
// holds its em as 15 cm of paper (the resolution the scan converter records in the SC
// font), and that em becomes the QK font's body: capitals drawn on a 15 cm em come out as
// tall and as wide as DejaVu's own at the same body, capitals drawn on a smaller em
// (1000 pixels) in proportion; traced into a font of another body, the font keeps its
// body and the characters are set on it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ostrel.h"
#include "qk_record_file.h"
#include "command_output.h"
#include "scoped_temp_dir.h"
#include "traced_font.h"
#include "ostrel_sheet_answers.h"
#include "ui_services.h"

// fontconfig keeps its caches for the life of the process; SANE's test scanner drops its
// picture buffer when a scan is cancelled before its reader has finished (this program's
// scanner tests cancel scans).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libsane\n"; }

namespace {
namespace fs = std::filesystem;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// What the source font says of a glyph, in its own units.
struct SourceGlyph {
  double top = 0, advance = 0, units = 0;
};

// Renders each letter at an em of `em` pixels into "<letter>.tif" (one bit a pixel, the
// given resolution); returns the font's values of the letters, read with fontTools.
std::map<char, SourceGlyph> render_scans(const fs::path& dir, const std::string& letters, int em, int dpi) {
  const fs::path script = dir / "scans.py";
  std::ofstream(script) << "import sys\n"
                           "from PIL import Image, ImageDraw, ImageFont\n"
                           "from fontTools.ttLib import TTFont\n"
                           "path, out, letters, em, dpi = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])\n"
                           "tt = TTFont(path)\n"
                           "upem = tt['head'].unitsPerEm\n"
                           "glyf, hmtx, cmap = tt['glyf'], tt['hmtx'], tt.getBestCmap()\n"
                           "font = ImageFont.truetype(path, size=em)\n"
                           "for c in letters:\n"
                           "    name = cmap[ord(c)]\n"
                           "    g = glyf[name]\n"
                           "    adv = hmtx[name][0]\n"
                           "    w, h = round(adv * em / upem), int(g.yMax * em / upem) + 8\n"
                           "    im = Image.new('L', (w, h), 255)\n"
                           "    ImageDraw.Draw(im).text((0, h), c, font=font, fill=0, anchor='ls')\n"
                           "    im.point(lambda v: 255 if v >= 128 else 0).convert('1').save(\n"
                           "        '%s/%s.tif' % (out, c), compression='packbits', dpi=(dpi, dpi))\n"
                           "    print(c, g.yMax, adv, upem)\n";
  const std::string out = CommandOutput("/usr/bin/python3 " + script.string() + " " + kDejaVu + " " + dir.string() + " " +
                              letters + " " + std::to_string(em) + " " + std::to_string(dpi));
  std::map<char, SourceGlyph> glyphs;
  std::istringstream in(out);
  char c;
  SourceGlyph g;
  while (in >> c >> g.top >> g.advance >> g.units) glyphs[c] = g;
  EXPECT_EQ(glyphs.size(), letters.size()) << out;
  return glyphs;
}

using ostrel_test::answer;

// The scans of the letters traced through the main page: TIFF input, "QK Format"
// checked, the files chosen in one dialog and the SC font named in the next.
void convert(const fs::path& dir, const std::string& letters, const std::string& font) {
  ScriptedUi ui;
  std::vector<std::string> scans;
  for (char c : letters) scans.push_back((dir / (std::string(1, c) + ".tif")).string());
  ui.fileAnswers.push_back(answer(scans));
  ui.fileAnswers.push_back(answer({(dir / font).string()}));
  ostrel::RegisterResources();
  COstrelApp app;
  auto* sheet = new CZQParameterSheet;
  app.m_pSheet = sheet;
  sheet->Create();
  ZQPPTiff& page = sheet->m_pageTiff;
  page.m_listOutput.SetSel(0, TRUE);
  page.OnOutputListClick();
  page.OnCommand(MAKEWPARAM(static_cast<unsigned>(IDC_CONVERT), BN_CLICKED), 0);
  sheet->DestroyWindow();
  delete sheet;
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.back().text, "conversion done successfully");
}

struct Traced {
  double bottom, top, width;  // ymin, ymax and total width in the QK font's units
};

Traced traced(const TracedFont& qk, int number) {
  const auto& g = qk.glyphs.at(number);
  return {g.h[14], g.h[15], g.h[8]};
}

// The capitals of a 600-dpi scan on an em of 15 cm (3543 pixels) and on an em of 1000
// pixels: each as tall and as wide as the source's at the same body, in proportion to
// the drawn em.
TEST(OstrelScale, TracedCapitalsHaveTheirDrawnSizeOnTheFontsBody) {
  const int dpi = 600, paperEm = static_cast<int>(std::lround(dpi / 2.54 * 15));
  for (int em : {paperEm, 1000}) {
    SCOPED_TRACE("em of " + std::to_string(em) + " pixels");
    ScopedTempDir dir;
    const auto source = render_scans(fs::path(dir.path()), "HE", em, dpi);
    ASSERT_EQ(source.size(), 2u);
    convert(fs::path(dir.path()), "HE", "caps");
    const TracedFont qk = read_traced_font(dir / "caps.qk");
    ASSERT_EQ(qk.status, 0);
    const int body = static_cast<std::uint16_t>(qk.header[60]);
    EXPECT_EQ(body, 15000);
    // The drawn em against the scan's em of 15 cm.
    const double drawn = static_cast<double>(em) / paperEm * body;
    int number = 101;
    for (char c : std::string("HE")) {
      SCOPED_TRACE(std::string(1, c));
      const SourceGlyph& s = source.at(c);
      const Traced t = traced(qk, number++);
      const double pixel = static_cast<double>(body) / paperEm;  // one pixel of the scan
      EXPECT_NEAR(t.bottom, 0, 1.5 * pixel);
      EXPECT_NEAR(t.top - t.bottom, s.top / s.units * drawn, 2 * pixel);
      EXPECT_NEAR(t.width, s.advance / s.units * drawn, 1.5 * pixel);
    }
    std::printf("em %d px: H %.0f units high (DejaVu's at body %d: %.0f)\n", em, traced(qk, 101).top, body,
                source.at('H').top / source.at('H').units * body);
  }
}

// A QK font of 2048 units to the em (as a TrueType font's) with a character of its own:
// the scans traced into it leave its body and its character as they were and stand on
// that body, as tall as DejaVu's capitals on it.
TEST(OstrelScale, AFontOfAnotherBodyKeepsItAndTheScansAreSetOnIt) {
  const int dpi = 600, paperEm = static_cast<int>(std::lround(dpi / 2.54 * 15)), body = 2048;
  ScopedTempDir dir;
  qk_file_test::QKGlyph bar;
  for (auto [x, y] : {std::pair{100, 0}, {300, 0}, {300, 1400}, {100, 1400}, {100, 0}}) {
    bar.k.push_back(bar.k.empty() ? 12 : 13);
    bar.x.push_back(static_cast<float>(x));
    bar.y.push_back(static_cast<float>(y));
  }
  qk_file_test::make_header(bar, 50, 100, 100);
  {
    qk_file_test::QKFile f(42);
    ASSERT_EQ(f.create(dir / "caps.qk"), 0);
    f.buffer()[59] = 1493;
    f.buffer()[60] = body;
    f.buffer()[62] = 483;
    ASSERT_EQ(f.write(bar, 50, "NEW"), 0);
    ASSERT_EQ(f.flush(), 0);
  }
  const TracedFont before = read_traced_font(dir / "caps.qk");
  ASSERT_EQ(before.status, 0);
  const auto source = render_scans(fs::path(dir.path()), "HE", paperEm, dpi);
  ASSERT_EQ(source.size(), 2u);
  convert(fs::path(dir.path()), "HE", "caps");
  const TracedFont qk = read_traced_font(dir / "caps.qk");
  ASSERT_EQ(qk.status, 0);
  EXPECT_EQ(qk.header[60], body);
  EXPECT_EQ(qk.header[59], 1493);
  EXPECT_EQ(qk.header[62], 483);
  ASSERT_EQ(qk.glyphs.size(), 3u);
  const auto &was = before.glyphs.at(50), &is = qk.glyphs.at(50);
  EXPECT_EQ(is.x, was.x);
  EXPECT_EQ(is.y, was.y);
  EXPECT_TRUE(std::equal(is.h, is.h + 17, was.h));
  const double pixel = static_cast<double>(body) / paperEm;
  int number = 101;
  for (char c : std::string("HE")) {
    SCOPED_TRACE(std::string(1, c));
    const SourceGlyph& s = source.at(c);
    const Traced t = traced(qk, number++);
    EXPECT_NEAR(t.bottom, 0, 1.5 * pixel + 0.5);
    EXPECT_NEAR(t.top - t.bottom, s.top / s.units * body, 2 * pixel + 1);
    EXPECT_NEAR(t.width, s.advance / s.units * body, 1.5 * pixel + 0.5);
  }
}

}  // namespace
