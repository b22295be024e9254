// The metrics editor on DejaVu Sans made into a QK font: the new AFM file as fontTools'
// afmLib reads it against the font's own advance widths, the line set at 128 points
// with the kerning of Latin Modern's lmr10.afm (a screenshot in the build tree), and a
// handle dragged at an em of a tenth of the body size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "metrics_editor.h"
#include "raster_dc.h"
#include "velmora_dejavu_font.h"
#include "velmora_fixture.h"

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

struct MetricsOutside : VelmoraTest {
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
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    view->SetFocus();
    ASSERT_TRUE(main->ExecuteCommand(ID_FONT_METRICS));
    platform::PumpFor(20);
    frame = dynamic_cast<MetricsFrmWnd*>(view->m_pMetricsFrame);
    ASSERT_NE(frame, nullptr);
    form = frame->m_pInputView;
    display = frame->m_pMetricsView;
    ui.answers.assign(20, IDCANCEL);
  }
  void TearDown() override {
    VelmoraTest::TearDown();
    platform::SetDataFolder("");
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
  CVelmoraView* view = nullptr;
  MetricsFrmWnd* frame = nullptr;
  MetricsInputWnd* form = nullptr;
  MetricsMain* display = nullptr;
  ScriptedUi ui;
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

}  // namespace
