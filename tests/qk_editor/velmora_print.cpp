// Printing from Velmora's menus, seen through the preview's pages: the proof text's
// fonts (each opened once, on units of the unit table, a font open as a document used
// as it is), fonts of another body size printed at the same em size, a job that cannot
// be written, and the page of one character with its squares, lines and footer.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>

#include "velmora_char_editor.h"
#include "corvex_transform.h"
#include "qk_new_font.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

// A font of the numbered test glyphs at a body size, the glyphs scaled to it (the
// glyphs are drawn for body 15000).
bool MakeBodyFont(const std::string& path, int body, int count, int first) {
  const float f = body / 15000.0f;
  std::vector<QKCharData> glyphs(static_cast<size_t>(count));
  std::vector<std::pair<int, QKCharData*>> chars;
  for (int i = 0; i < count; ++i) {
    qitest::Glyph g = qitest::NumberedGlyph(first + i);
    for (float& v : g.x) v = std::round(v * f);
    for (float& v : g.y) v = std::round(v * f);
    g.Finish(std::round(11000 * f), std::round(1000 * f));
    velmora_fonts::Fill(glyphs[static_cast<size_t>(i)], g);
    chars.emplace_back(first + i, &glyphs[static_cast<size_t>(i)]);
  }
  return qk_new_font::Write(path, body, body / 4, chars);
}

// The vertical extents (top, bottom) of the bands of ink inside the page's frame,
// above the value boxes.
std::vector<std::pair<int, int>> InkBands(const QImage& im, int dpi) {
  const double mm = dpi / 25.4;
  const int x0 = static_cast<int>(22 * mm), x1 = im.width() - static_cast<int>(12 * mm);
  const int y0 = static_cast<int>(22 * mm), y1 = im.height() - static_cast<int>(32 * mm);
  std::vector<std::pair<int, int>> bands;
  bool in = false;
  for (int y = y0; y < y1; ++y) {
    bool ink = false;
    for (int x = x0; x < x1 && !ink; ++x) ink = qGray(im.pixel(x, y)) < 128;
    if (ink && !in) bands.push_back({y, y});
    if (ink) bands.back().second = y;
    in = ink;
  }
  return bands;
}

// The preview's page drawn into an image (recording the calls when asked).
struct PreviewPage {
  QImage image;
  std::vector<std::string> calls;
};
PreviewPage DrawPreviewPage(const PrintPreviewRequest& r, UINT page, bool record) {
  PreviewPage out;
  out.image = QImage(r.widthPx, r.heightPx, QImage::Format_RGB32);
  out.image.fill(Qt::white);
  CRasterDC dc(&out.image, r.dpi, true);
  dc.SetRecording(record);
  EXPECT_TRUE(r.render(page, dc));
  out.calls = dc.Calls();
  return out;
}
int Count(const std::vector<std::string>& calls, const std::string& needle) {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                        [&](const std::string& c) { return c.find(needle) != std::string::npos; }));
}

struct VelmoraPrintTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    font = dir / "proof.qk";
    ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 12, 60));  // 60 to 71
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    ui.shown.clear();  // the messages of the start
  }
  std::string font;
  CVelmoraView* view = nullptr;
  ScriptedUi ui;
  ScriptedPrintUi print;
};

TEST_F(VelmoraPrintTest, ProofTextFontsOpenOnceAndPrintAtTheEmSize) {
  const std::string half = dir / "half.qk", other = dir / "other.qk";
  ASSERT_TRUE(MakeBodyFont(half, 7500, 12, 60));
  ASSERT_TRUE(velmora_fonts::MakeFont(other, 0, 12, 60));
  CVelmoraDoc* otherDoc = dynamic_cast<CVelmoraDoc*>(app->OpenDocumentFile(other.c_str()));
  ASSERT_NE(otherDoc, nullptr);
  platform::PumpFor(20);
  // The first font's window prints again.
  CVelmoraDoc* doc = view->GetDocument();
  main->MDIActivate(view->GetParentFrame());
  platform::PumpFor(5);
  ASSERT_EQ(ActiveView(), view);
  // The proof text: character 65 in the half-size font (listed twice) and in the font
  // that is open as a document.
  app->m_print.PrintLSBRSB = 0;
  app->m_proof.printChoice = 1;
  app->m_proof.entries = {65};
  app->m_proof.fonts = std::make_unique<CStringArray>();
  for (const std::string& f : {half, half, other}) app->m_proof.fonts->Add(f.c_str());
  int unit = -1;
  std::vector<std::pair<int, int>> bands;
  print.previewHandler = [&](const PrintPreviewRequest& r) {
    EXPECT_EQ(view->m_nTextFonts, 3);
    EXPECT_EQ(view->m_ownTextFonts.size(), 1u);
    if (view->m_nTextFonts == 3) {
      EXPECT_EQ(view->m_textFontFiles[0], view->m_textFontFiles[1]);
      EXPECT_EQ(view->m_textFontFiles[2], &otherDoc->m_file);
    }
    if (!view->m_ownTextFonts.empty()) unit = view->m_ownTextFonts[0]->unit;
    const PreviewPage page = DrawPreviewPage(r, 1, false);
    page.image.save(QString::fromStdString(std::string(KORRIN_BINARY_DIR) + "/velmora_proof_preview.png"));
    bands = InkBands(page.image, r.dpi);
    return PREVIEW_CLOSED;
  };
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PRINT_PREVIEW));
  ASSERT_EQ(print.previews.size(), 1u);
  EXPECT_EQ(print.previews[0].maxPage, 1u);
  // The unit came from the unit table, apart from the open fonts', and went back.
  EXPECT_GT(unit, 0);
  EXPECT_NE(unit, doc->m_nUnit);
  EXPECT_NE(unit, otherDoc->m_nUnit);
  EXPECT_FALSE(UnitTable().InUse(unit));
  EXPECT_EQ(view->m_nTextFonts, 0);
  EXPECT_TRUE(view->m_ownTextFonts.empty());
  // The character once in each run: the document's font, the half-size font twice, the
  // other font; every one the same height on paper.
  ASSERT_EQ(bands.size(), 4u);
  for (const auto& b : bands) EXPECT_NEAR(b.second - b.first, bands[0].second - bands[0].first, 2) << b.first;
  EXPECT_GT(bands[0].second - bands[0].first, 40);
  // The font open as a document is still open and reads.
  QKCharData c;
  EXPECT_TRUE(otherDoc->ReadCharacter(65, c));
}

TEST_F(VelmoraPrintTest, AProofFontThatCannotBeOpenedStopsTheJob) {
  app->m_proof.printChoice = 1;
  app->m_proof.entries = {65};
  app->m_proof.fonts = std::make_unique<CStringArray>();
  const std::string missing = dir / "missing.qk";
  app->m_proof.fonts->Add(missing.c_str());
  ui.printAnswers.push_back(PrintDialogAnswer{"", dir / "never.pdf"});
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PRINT));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].text.find(missing), std::string::npos) << ui.shown[0].text;
  EXPECT_FALSE(std::filesystem::exists(missing));  // never made anew
  EXPECT_FALSE(std::filesystem::exists(dir / "never.pdf"));
  EXPECT_EQ(view->m_nTextFonts, 0);
}

TEST_F(VelmoraPrintTest, APdfThatCannotBeWrittenIsReported) {
  const std::string pdf = dir / "no-folder/sheets.pdf";
  ui.printAnswers.push_back(PrintDialogAnswer{"", pdf});
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PRINT));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].text.find(pdf), std::string::npos) << ui.shown[0].text;
  EXPECT_FALSE(std::filesystem::exists(dir / "no-folder"));
  EXPECT_FALSE(view->GetDocument()->IsModified());
  EXPECT_EQ(view->m_printLayout.nCount, 0);
}

TEST_F(VelmoraPrintTest, ThePageOfOneCharacter) {
  CVelmoraDoc* doc = view->GetDocument();
  const auto& numbers = doc->Numbers();
  const int index = static_cast<int>(std::find(numbers.begin(), numbers.end(), 65) - numbers.begin());
  view->EnsureVisible(index);
  view->OnLButtonDblClk(0, view->CellClientRect(index).CenterPoint());
  platform::PumpFor(20);
  auto* editor = dynamic_cast<ViewCharEditor*>(app->m_pActiveCharEditor);
  ASSERT_NE(editor, nullptr);
  editor->m_colSideBearing = RGB(1, 2, 3);
  editor->m_colBaseLine = RGB(4, 5, 6);
  editor->m_colFrame15000 = RGB(7, 8, 9);
  editor->SetZoom(3000);
  editor->ScrollToPosition(CPoint(200, -300));
  const int zoom = editor->m_pDisplay->m_live.zoom;
  const CPoint scroll = editor->GetScrollPosition();
  app->m_print.CharSize = 100.0f;
  struct Case {
    const char* name;
    int em, lines, second;
    float percent;
    int sideBearings, baseLines, squares, dotted;
  };
  const Case cases[] = {
      {"side bearings and base line", 0, 1, 0, 90, 1, 1, 0, 0},
      {"em square: the base line only", 1, 1, 0, 90, 0, 1, 1, 0},
      {"second square of 0 %: none", 1, 0, 1, 0, 0, 0, 1, 0},
      {"second square of 50 %", 1, 0, 1, 50, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app->m_print.PrintEMSquare = c.em;
    app->m_print.PrintLSBRSB = c.lines;
    app->m_print.SecondRectangle = c.second;
    app->m_print.SecondRectPercent = c.percent;
    PreviewPage page;
    print.previewHandler = [&](const PrintPreviewRequest& r) {
      EXPECT_EQ(r.maxPage, 0xFFFFu);  // one page: the length is never given
      page = DrawPreviewPage(r, 1, true);
      return PREVIEW_CLOSED;
    };
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(Count(page.calls, "pen 0 0 rgb(1,2,3)"), c.sideBearings);
    EXPECT_EQ(Count(page.calls, "rgb(4,5,6)"), c.baseLines);
    EXPECT_EQ(Count(page.calls, "pen 0 0 rgb(7,8,9)"), c.squares);
    EXPECT_EQ(Count(page.calls, "pen 2 0 rgb(7,8,9)"), c.dotted);
    // Without printer defaults the footer gives the device's page.
    EXPECT_EQ(Count(page.calls, "Paper Size: 297.0mm (H) x 210.0mm (W)"), 1);
    EXPECT_EQ(Count(page.calls, "Char Code: 65\""), 1);
    if (c.em && c.lines) page.image.save(QString::fromStdString(std::string(KORRIN_BINARY_DIR) + "/velmora_char_print_preview.png"));
  }
  // A QK background beside the character (its copy moved right by half the body) is
  // drawn at the character's scale in its colour, within the page.
  editor->m_colBackgroundQK = RGB(255, 0, 0);
  editor->m_bgQK.m_glyph.CopyFrom(editor->m_CharData);
  Corvex_ShiftChar(&editor->m_bgQK.m_glyph, 7500, 0);
  editor->m_bgQK.m_nMode = 10;  // aligned already
  editor->m_bgQK.m_bShown = 1;
  app->m_print.PrintEMSquare = app->m_print.PrintLSBRSB = app->m_print.SecondRectangle = 0;
  editor->m_colOutline = RGB(0, 0, 0);
  {
    PreviewPage shown;
    print.previewHandler = [&](const PrintPreviewRequest& r) {
      shown = DrawPreviewPage(r, 1, false);
      return PREVIEW_CLOSED;
    };
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    // The red outline lies right of the black one, by half the em of 100 mm.
    int redLeft = shown.image.width(), blackLeft = shown.image.width();
    const double mm = shown.image.width() / 210.0;
    for (int y = static_cast<int>(25 * mm); y < shown.image.height() - static_cast<int>(35 * mm); ++y)
      for (int x = static_cast<int>(25 * mm); x < shown.image.width() - static_cast<int>(15 * mm); ++x) {
        const QRgb c = shown.image.pixel(x, y);
        if (qRed(c) > 200 && qGreen(c) < 80) redLeft = std::min(redLeft, x);
        if (qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80) blackLeft = std::min(blackLeft, x);
      }
    ASSERT_LT(redLeft, shown.image.width());
    EXPECT_NEAR((redLeft - blackLeft) / mm, 50.0, 2.0);
  }
  editor->m_bgQK.m_bShown = 0;
  // With them, their paper.
  platform::SetPrinterDefaults(PrinterDefaults{"", 2100, 1480});
  PreviewPage page;
  print.previewHandler = [&](const PrintPreviewRequest& r) {
    page = DrawPreviewPage(r, 1, true);
    return PREVIEW_CLOSED;
  };
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PRINT_PREVIEW));
  EXPECT_EQ(Count(page.calls, "Paper Size: 148.0mm (H) x 210.0mm (W)"), 1);
  // Printing left the editor's zoom and scroll as they were, and the character.
  EXPECT_EQ(editor->m_pDisplay->m_live.zoom, zoom);
  EXPECT_EQ(editor->GetScrollPosition(), scroll);
  EXPECT_FALSE(editor->m_bModified);
}

}  // namespace

namespace {
using namespace velmora_test;
struct ShellPrintTest : VelmoraTest {};

// The shell's print command prints the font without a dialog on the printer of Print
// Setup (or the system's default); a machine without a printer says so.
TEST_F(ShellPrintTest, ThePrintCommandReachesThePrinter) {
  const std::string font = dir / "shell.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 4, 60));
  ScriptedUi ui;
  ScriptedPrintUi print;
  // A printer that no machine has: nothing reaches paper, whatever printers exist here.
  platform::SetPrinterDefaults(PrinterDefaults{"korrin-no-such-printer", 2100, 2970});
  app = std::make_unique<CVelmoraApp>();
  const char* argv[] = {"Velmora", "-p", font.c_str()};
  EXPECT_FALSE(app->InitInstanceWith(3, argv));
  EXPECT_TRUE(ui.printRequests.empty());
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].text.find("printer"), std::string::npos) << ui.shown[0].text;
  Stop();
  EXPECT_FALSE(platform::GetPrinterDefaults(*std::make_unique<PrinterDefaults>())) << "gone with the program";
}
}  // namespace
