// The metrics editor on DejaVu Sans made into a QK font: the new AFM file as fontTools'
// afmLib reads it against the font's own advance widths, the line set at 128 points
// with the kerning of Latin Modern's lmr10.afm (a screenshot in the build tree), and a
// handle dragged at an em of a tenth of the body size. On TeX Gyre Heros and DejaVu Sans
// imported through File>Import Font, the typed line's glyphs against FreeType's rendering
// of the same line at the same size and baseline.
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <QImage>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "velmora_font_admin.h"
#include "velmora_metrics_editor.h"
#include "raster_dc.h"
#include "velmora_dejavu_font.h"
#include "velmora_fixture.h"
#include "velmora_metrics_window.h"

namespace {
using namespace velmora_test;

std::string Python(const std::string& script, const std::string& dir) {
  const std::string path = dir + "/check.py";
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

// The metrics window of the active font window, opened with Edit>Metrics Editor.
struct MetricsWindowTest : VelmoraTest, MetricsWindowParts {
  void TearDown() override {
    VelmoraTest::TearDown();
    platform::SetDataFolder("");
  }
  void OpenMetricsWindow() {
    view = ActiveView();
    OpenFrom(main, view, 20);
  }
  CVelmoraView* view = nullptr;
  ScriptedUi ui;
};

struct MetricsOutside : MetricsWindowTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    data = (dir / "data") + "/";
    std::filesystem::create_directories(data);
    platform::SetDataFolder(data);
    std::filesystem::copy_file(KORRIN_SOURCE_DIR "/conversion/data/quintra.cha", data + "quintra.cha");
    font = dir / "dejavu.qk";
    glyphs = MakeDejaVuFont(font, 2048, 120);
    ASSERT_GE(glyphs.size(), 100u);
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    OpenMetricsWindow();
    ui.answers.assign(20, IDCANCEL);
  }
  void SetText(const std::string& text) {
    form->m_strEditText = text.c_str();
    form->UpdateData(FALSE);
    form->OnChangeEdit1075();
  }
  int Number(const std::string& name) {
    for (const auto& [n, g] : glyphs)
      if (g->name == name) return n;
    return -1;
  }
  std::string data, font;
  std::map<int, const real_glyphs::Glyph*> glyphs;
};

TEST_F(MetricsOutside, TheNewAfmFileHasTheFontsAdvanceWidths) {
  const std::string afm = dir / "dejavu.afm";
  ASSERT_EQ(display->CreateNewAFM(afm), 0);
  const std::string out = Python(
      "from fontTools import afmLib\n"
      "from fontTools.ttLib import TTFont\n"
      "a = afmLib.AFM('" + afm + "')\n"
      "hmtx = TTFont('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf')['hmtx']\n"
      "names = a.chars()\n"
      "bad = [n for n in names if a[n][1] != int(hmtx[n][0] * 1000 / 2048)]\n"
      "box = a.FontBBox\n"
      "outside = [n for n in names if a[n][2][2] > box[2] or a[n][2][3] > box[3] or a[n][2][0] < box[0]]\n"
      "text = open('" + afm + "').read()\n"
      "count = int(text.split('StartCharMetrics ')[1].split()[0])\n"
      "print(len(names), count, text.count('\\nC '), bad, outside, a.Descender, a.Ascender)\n",
      dir.path);
  std::istringstream in(out);
  size_t names = 0, count = 0, lines = 0;
  in >> names >> count >> lines;
  EXPECT_GE(names, 100u) << out;
  EXPECT_EQ(count, names) << out;
  EXPECT_EQ(lines, names) << out;
  EXPECT_NE(out.find(" [] [] -235 764"), std::string::npos) << out;
}

TEST_F(MetricsOutside, TheLineAt128PointsWithLatinModernKerning) {
  const std::string afm = dir / "lmr10.afm";
  std::filesystem::copy_file("/usr/share/texmf/fonts/afm/public/lm/lmr10.afm", afm);
  ui.fileAnswers.push_back(FileDialogAnswer{{afm}, 1});
  form->OnAFM();
  ASSERT_EQ(form->m_bAFMOpen, 1);
  SetText("AVAT");
  const int P = display->GetPixelSize(nullptr);
  ASSERT_EQ(P, 170);
  const auto line = display->WalkText(P);
  ASSERT_EQ(line.size(), 4u);
  // lmr10: A V -111.111, V A -111.111, A T -83.333.
  const int kerning[4] = {0, -111, -111, -83};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(line[i].kerning, kerning[i]) << i;
    EXPECT_EQ(line[i].offset, kerning[i] * P / 1024) << i;
    EXPECT_EQ(line[i].advance, line[i].tw * P / 2048) << i;
  }
  // Every column has ink in the em and the table below it.
  frame->MoveWindow(0, 0, 1000, 600);
  platform::PumpFor(20);
  CRasterDC dc(1000, 500);
  display->PaintNow(&dc);
  for (const auto& c : line) {
    int ink = 0;
    for (int x = c.x + c.offset; x < c.x + c.offset + c.advance; ++x)
      for (int y = 50; y < 50 + P; y += 2)
        if (GetRValue(dc.GetPixel(x, y)) < 100) ++ink;
    EXPECT_GT(ink, 200) << c.name;
  }
  Screenshot("metrics_window_128pt.png");
}

TEST_F(MetricsOutside, TheLeftHandleDraggedTenPixelsAtATenthOfTheBody) {
  form->m_cbSize.SetWindowText("153");
  form->m_cbSize.Commit();
  const int P = display->GetPixelSize(nullptr);
  ASSERT_EQ(P, 204);  // 2048 / 10
  SetText("H");
  const int number = Number("H");
  ASSERT_GT(number, 0);
  QKCharData before;
  ASSERT_TRUE(view->GetDocument()->ReadCharacter(number, before));
  const auto line = display->WalkText(P);
  ASSERT_EQ(line.size(), 1u);
  display->OnLButtonDown(MK_LBUTTON, CPoint(line[0].x + line[0].advance / 2, 80));
  CRecordDC dc(2000, 600);
  display->PaintNow(&dc);
  const POINT h = display->m_handles[0][0];
  display->OnLButtonDown(MK_LBUTTON, CPoint(h.x, h.y + 2));
  display->OnMouseMove(MK_LBUTTON, CPoint(h.x + 10, h.y + 2));
  display->OnLButtonUp(0, CPoint(h.x + 10, h.y + 2));
  QKCharData after;
  ASSERT_TRUE(view->GetDocument()->ReadCharacter(number, after));
  EXPECT_EQ(after.m_header[9], before.m_header[9] - 100);
  EXPECT_EQ(static_cast<std::uint16_t>(after.m_header[8]), static_cast<std::uint16_t>(before.m_header[8]) - 100);
  EXPECT_EQ(after.m_header[11], before.m_header[11]);
  EXPECT_EQ(after.m_header[10], before.m_header[10]);
}

// A real font imported through File>Import Font, its metrics window opened with
// Edit>Metrics Editor and a line typed into the text field.
struct MetricsImported : MetricsWindowTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    platform::SetDataFolder(KORRIN_SOURCE_DIR "/conversion/data/");
    ui.answers.assign(20, IDCANCEL);
  }
  void Import(const std::string& source, const std::string& qk) {
    if (!app) Start();
    ui.fileAnswers.push_back(FileDialogAnswer{{source}, 1});
    ui.fileAnswers.push_back(FileDialogAnswer{{dir / qk}, 1});
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_IMPORT_FONT));
    platform::PumpFor(30);
    OpenMetricsWindow();
    if (HasFatalFailure()) return;
    frame->MoveWindow(0, 0, 1500, 560);
  }
  // Types the line into the text field, key by key.
  void Type(const std::string& text) {
    CWnd* edit = form->GetDlgItem(1075);
    ASSERT_NE(edit, nullptr);
    // A click into the field: the window active, the field with the focus (the click also
    // ends the start-up's splash window, which takes the first key or click it sees).
    QWidget* window = reinterpret_cast<QWidget*>(main->m_hWnd);
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window, 500);
    QTest::mouseClick(reinterpret_cast<QWidget*>(edit->m_hWnd), Qt::LeftButton);
    platform::PumpFor(5);
    edit->SetFocus();
    platform::PumpFor(5);
    QTest::keyClicks(reinterpret_cast<QWidget*>(edit->m_hWnd), QString::fromStdString(text));
    platform::PumpFor(5);
    // Every key reaches the field, capitals too: the main window's shortcuts rest meanwhile.
    ASSERT_EQ(frame->m_strText.str(), text);
  }
};

// The dark pixels (coverage of at least a half) of a grey image, row by row from the top.
struct Ink {
  int width = 0, height = 0;
  std::vector<std::uint8_t> dark;
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && dark[static_cast<size_t>(y * width + x)];
  }
};

struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // inclusive
  void add(int x, int y) {
    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  }
  bool empty() const { return right < 0; }
};

// FreeType's rendering of the line: each glyph at the display's own pen position, on the
// display's baseline, at the display's em of P pixels.
struct FreeTypeLine {
  Ink ink;
  std::vector<Box> boxes;  // the glyphs' ink boxes, one a drawn character
  std::vector<int> advances;  // FreeType's advance of each glyph, in 1/64 pixel
};

FreeTypeLine RenderWithFreeType(const std::string& path, const std::string& text, int P, int baseline,
                                const std::vector<int>& pens, int width, int height, bool spaces) {
  FreeTypeLine out;
  out.ink.width = width;
  out.ink.height = height;
  out.ink.dark.assign(static_cast<size_t>(width * height), 0);
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return out;
  if (FT_New_Face(lib, path.c_str(), 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(P)) == 0) {
    size_t drawn = 0;
    for (unsigned char c : text) {
      if (c == ' ' && !spaces) continue;
      if (FT_Load_Char(face, c, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0 || drawn >= pens.size()) break;
      const FT_GlyphSlot g = face->glyph;
      const FT_Bitmap& bm = g->bitmap;
      Box box;
      for (unsigned r = 0; r < bm.rows; ++r)
        for (unsigned k = 0; k < bm.width; ++k) {
          if (bm.buffer[r * static_cast<unsigned>(bm.pitch) + k] < 128) continue;
          const int x = pens[drawn] + g->bitmap_left + static_cast<int>(k);
          const int y = baseline - g->bitmap_top + static_cast<int>(r);
          box.add(x, y);
          if (x >= 0 && y >= 0 && x < width && y < height) out.ink.dark[static_cast<size_t>(y * width + x)] = 1;
        }
      out.boxes.push_back(box);
      out.advances.push_back(static_cast<int>(g->advance.x));
      ++drawn;
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  return out;
}

// The line as the metrics window draws it: its dark pixels above the table.
Ink Drawn(CRasterDC& dc, int width, int height) {
  Ink ink;
  ink.width = width;
  ink.height = height;
  ink.dark.assign(static_cast<size_t>(width * height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) ink.dark[static_cast<size_t>(y * width + x)] = GetRValue(dc.GetPixel(x, y)) < 128;
  return ink;
}

// Both renderings in one picture: the window's ink in blue, FreeType's in red, both purple.
void SaveComparison(const Ink& ours, const Ink& theirs, const std::string& name) {
  QImage im(ours.width, ours.height, QImage::Format_RGB32);
  for (int y = 0; y < ours.height; ++y)
    for (int x = 0; x < ours.width; ++x) {
      const bool a = ours.at(x, y), b = theirs.at(x, y);
      im.setPixel(x, y, a && b ? qRgb(110, 0, 140) : a ? qRgb(40, 90, 255) : b ? qRgb(255, 60, 60) : qRgb(255, 255, 255));
    }
  EXPECT_TRUE(im.save(QString::fromStdString(std::string(KORRIN_BINARY_DIR) + "/" + name)));
}

struct LineCase {
  const char* font;
  const char* qk;
  const char* text;
  const char* shot;
};

TEST_F(MetricsImported, EveryGlyphOfTheLineStandsOnTheBaselineAsFreeTypeSetsIt) {
  const LineCase cases[] = {
      {"/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf", "heros.qk", "Hogyaxp Toyota",
       "metrics_line_heros"},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "dejavu.qk", "AVATAR Toyota", "metrics_line_dejavu"},
  };
  for (const LineCase& lc : cases) {
    SCOPED_TRACE(lc.font);
    Import(lc.font, lc.qk);
    if (HasFatalFailure()) return;
    Type(lc.text);
    if (HasFatalFailure()) return;
    CRasterDC dc(1500, 480);
    const int P = display->GetPixelSize(&dc);
    ASSERT_EQ(P, 170);
    const auto line = display->WalkText(P);
    std::string letters;
    for (char ch : std::string(lc.text))
      if (ch != ' ') letters += ch;
    // A space shows where the font gives it points (the TrueType import does).
    const bool spaces = line.size() == std::string(lc.text).size();
    if (spaces) letters = lc.text;
    ASSERT_EQ(line.size(), letters.size());
    display->PaintNow(&dc);
    CVelmoraDoc* doc = view->GetDocument();
    const int B = fontadmin::BodySizeOf(doc->m_header.Word(QKFontHeader::kBodySize));
    const int D = static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kDistance));
    const int baseline = 50 + (B - D) * P / B;  // the guide line's row: the glyphs' y = 0 lies on it
    std::vector<int> pens;
    for (const auto& g : line) pens.push_back(g.x + g.offset);
    const int height = 50 + P;  // the glyph area above the table
    const FreeTypeLine ft = RenderWithFreeType(lc.font, lc.text, P, baseline, pens, 1500, height, spaces);
    ASSERT_EQ(ft.boxes.size(), line.size());
    const Ink ours = Drawn(dc, 1500, height);
    SaveComparison(ours, ft.ink, std::string(lc.shot) + "_vs_freetype.png");
    platform::PumpFor(30);
    EXPECT_TRUE(platform::SaveWindowImage(frame->m_hWnd, (std::string(KORRIN_BINARY_DIR) + "/" + lc.shot + ".png").c_str()));
    // Each glyph at its advance: the pens lie where FreeType's advances put them.
    long long pen = 64LL * 50;
    for (size_t i = 0; i < line.size(); ++i) {
      EXPECT_NEAR(pens[i], pen / 64.0, 1.0 + static_cast<double>(i)) << letters[i];
      pen += ft.advances[i];
    }
    // Each glyph's ink where FreeType's is: its box within a pixel (two at the ends of
    // the curves, where the renderers' coverage rules differ), and the two inks overlap.
    for (size_t i = 0; i < line.size(); ++i) {
      const Box& want = ft.boxes[i];
      if (want.empty()) continue;  // a space
      Box got;
      int both = 0, either = 0;
      for (int y = want.top - P / 4; y <= want.bottom + P / 4; ++y)
        for (int x = want.left; x <= want.right; ++x) {
          if (ours.at(x, y)) got.add(x, y);
          both += ours.at(x, y) && ft.ink.at(x, y);
          either += ours.at(x, y) || ft.ink.at(x, y);
        }
      ASSERT_FALSE(got.empty()) << letters[i];
      EXPECT_NEAR(got.bottom, want.bottom, 2) << letters[i] << " bottom";
      EXPECT_NEAR(got.top, want.top, 2) << letters[i] << " top";
      EXPECT_GE(both, either * 85 / 100) << letters[i];
    }
  }
}

}  // namespace
