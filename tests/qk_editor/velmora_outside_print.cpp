// Printing on a real font, checked with poppler and Ghostscript: the letters of DejaVu
// Sans as a QK font printed from the font window (proof sheets) and from the character
// editor (the page of one character) into PDF files; the texts as pdftotext reads them,
// the page count as pdfinfo gives it, and the geometry of Ghostscript's rendering.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "pdf_reading.h"
#include "velmora_char_editor.h"
#include "dejavu_qk_font.h"
#include "real_glyphs.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

// DejaVu Sans: em 2048, descender 483.
constexpr int kEm = 2048, kDescender = 483;
constexpr int kRenderDpi = 100;
constexpr double kPxPerMm = kRenderDpi / 25.4;

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// Page 1 rendered by Ghostscript in grey at kRenderDpi.
QImage Render(const std::string& pdf, const std::string& png) {
  Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r" + std::to_string(kRenderDpi) +
        " -dFirstPage=1 -dLastPage=1 -sOutputFile='" + png + "' '" + pdf + "'");
  QImage image(QString::fromStdString(png));
  return image.convertToFormat(QImage::Format_Grayscale8);
}
bool Dark(const QImage& im, int x, int y) { return qGray(im.pixel(x, y)) < 160; }

// The letters of DejaVu Sans under their codes.
bool MakeLetterFont(const std::string& qk) {
  dejavu_qk::FontSpec spec;
  spec.bodySize = kEm, spec.distance = kDescender, spec.take = dejavu_qk::IsLetter;
  return dejavu_qk::WriteFont(qk, spec) == 52;
}

struct PrintOutsideTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    font = dir / "dejavu-letters.qk";
    ASSERT_TRUE(MakeLetterFont(font));
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
  }
  // File>Print into a PDF file.
  std::string Print(const std::string& name) {
    PrintDialogAnswer a;
    a.outputFile = dir / name;
    ui.printAnswers.push_back(a);
    EXPECT_TRUE(main->ExecuteCommand(ID_FILE_PRINT));
    EXPECT_TRUE(ui.printAnswers.empty());
    return a.outputFile;
  }
  // The pages the layout makes for the font view's job now.
  int LayoutPages() {
    CPrinterDC dc(dir / "probe.pdf", 600);
    CPrintInfo info;
    view->OnBeginPrinting(&dc, &info);
    const int pages = static_cast<int>(info.GetMaxPage());
    view->OnEndPrinting(&dc, &info);
    dc.AbortDoc();
    return pages;
  }
  std::string font;
  CVelmoraView* view = nullptr;
  ScriptedUi ui;
  ScriptedPrintUi print;
};

TEST_F(PrintOutsideTest, ProofSheetsOfTheWholeFont) {
  const int pages = LayoutPages();
  ASSERT_GE(pages, 1);
  const std::string pdf = Print("sheets.pdf");
  std::filesystem::copy_file(pdf, std::string(KORRIN_BINARY_DIR) + "/velmora_print_sheets.pdf",
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(PdfPages(pdf), pages);
  const std::string text = PdfText(pdf);
  const std::string first = "Page: 1 / " + std::to_string(pages);
  for (const std::string& want : {font, first, std::string("Char Size: 30.00 mm"), std::string("Char Spacing: 0.00"),
                                  std::string("Line Spacing: 3.00"), std::string("em Value: 2048"),
                                  std::string("Horizontal"), std::string("Paper Size: 297.0mm (H) x 210.0mm (W)")})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  EXPECT_EQ(text.find("Vertical"), std::string::npos);
  // No numbers unless asked for.
  EXPECT_EQ(text.find(" 65 "), std::string::npos);

  // The vertical setting shows in the box; the whole font still prints in lines.
  app->m_print.UseVerticalSetting = 1;
  const std::string vertical = PdfText(Print("vertical.pdf"));
  EXPECT_NE(vertical.find("Vertical"), std::string::npos);
  EXPECT_EQ(vertical.find("Horizontal"), std::string::npos);
  EXPECT_EQ(LayoutPages(), pages);
  app->m_print.UseVerticalSetting = 0;

  // Larger characters take more pages, each counted in the footer.
  app->m_print.SeveralCharSize = 40;
  const int more = LayoutPages();
  ASSERT_GE(more, 2);
  const std::string larger = Print("larger.pdf");
  EXPECT_EQ(PdfPages(larger), more);
  const std::string last = "Page: " + std::to_string(more) + " / " + std::to_string(more);
  EXPECT_NE(PdfText(larger).find(last), std::string::npos) << last;
  app->m_print.SeveralCharSize = 30;

  // The character numbers, decimal or hexadecimal.
  struct NumberCase {
    int hex;
    const char* shown;
    const char* absent;
  };
  for (const NumberCase& c : {NumberCase{0, " 65 ", "0x41"}, NumberCase{1, "0x41", " 65 "}}) {
    app->m_print.PrintCharNumber = 1;
    app->m_print.PrintInHex = c.hex;
    const std::string numbers = PdfText(Print("numbers.pdf"));
    EXPECT_NE((" " + numbers).find(c.shown), std::string::npos) << c.shown << "\n" << numbers;
    EXPECT_EQ(numbers.find(c.absent), std::string::npos) << c.absent;
  }
}

TEST_F(PrintOutsideTest, FramesAndEmSquaresOnThePage) {
  app->m_print.PrintEMSquare = 1;
  const std::string pdf = Print("squares.pdf");
  const QImage im = Render(pdf, dir / "squares.png");
  ASSERT_FALSE(im.isNull());
  const int W = im.width(), H = im.height();
  ASSERT_NEAR(W, 210 * kPxPerMm, 1.0);
  // The outer frame: 20 mm from the left, 10 mm from the other edges (at a row and a
  // column clear of the marks and texts).
  const int row = static_cast<int>(60 * kPxPerMm), col = static_cast<int>(100 * kPxPerMm);
  int left = 0, right = W - 1, top = 0, bottom = H - 1;
  while (left < W && !Dark(im, left, row)) ++left;
  while (right >= 0 && !Dark(im, right, row)) --right;
  while (top < H && !Dark(im, col, top)) ++top;
  while (bottom >= 0 && !Dark(im, col, bottom)) --bottom;
  EXPECT_NEAR(left + 0.5, 20 * kPxPerMm, 1.0);
  EXPECT_NEAR(W - (right + 0.5), 10 * kPxPerMm, 1.0);
  EXPECT_NEAR(top + 0.5, 10 * kPxPerMm, 1.0);
  EXPECT_NEAR(H - (bottom + 0.5), 10 * kPxPerMm, 1.0);
  // The em squares: the longest vertical line inside the inner frame above the boxes is
  // a side of one, 30 mm long.
  const int x0 = left + 3, x1 = right - 3, y0 = static_cast<int>(20 * kPxPerMm) + 3,
            y1 = H - static_cast<int>(30 * kPxPerMm) - 3;
  int longest = 0, squares = 0;
  for (int x = x0; x < x1; ++x) {
    int run = 0;
    for (int y = y0; y < y1; ++y) {
      run = Dark(im, x, y) ? run + 1 : 0;
      longest = std::max(longest, run);
      if (run == static_cast<int>(28 * kPxPerMm)) ++squares;
    }
  }
  // From the middle of its top edge to the middle of its bottom edge.
  EXPECT_NEAR(longest - 1, 30 * kPxPerMm, 1.0);
  EXPECT_GT(squares, 10);
}

TEST_F(PrintOutsideTest, ThePageOfOneCharacter) {
  const auto& numbers = view->GetDocument()->Numbers();
  const int index = static_cast<int>(std::find(numbers.begin(), numbers.end(), 'A') - numbers.begin());
  view->EnsureVisible(index);
  view->OnLButtonDblClk(0, view->CellClientRect(index).CenterPoint());
  platform::PumpFor(20);
  auto* editor = dynamic_cast<ViewCharEditor*>(app->m_pActiveCharEditor);
  ASSERT_NE(editor, nullptr);
  app->m_print.CharSize = 100.0f;
  app->m_print.PrintEMSquare = 1;
  app->m_print.PrintLSBRSB = 1;
  const std::string pdf = Print("character.pdf");
  std::filesystem::copy_file(pdf, std::string(KORRIN_BINARY_DIR) + "/velmora_print_character.pdf",
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(PdfPages(pdf), 1);
  const std::int16_t* h = editor->m_CharData.m_header;
  const int lsb = h[9], rsb = h[11], width = static_cast<std::uint16_t>(h[10]);
  const std::string text = PdfText(pdf);
  for (const std::string& want :
       {std::string("Char Code: 65"), "LSB: " + std::to_string(lsb), "RSB: " + std::to_string(rsb),
        "Total Width: " + std::to_string(width + lsb + rsb), "Char Width: " + std::to_string(width),
        std::string("em Value: 2048"), std::string("Char Size: 100.00 mm"), font})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  // The em square runs from the Distance below the base line to BodySize - Distance
  // above it; the base line stands where the em box of 100 mm puts it.
  const QImage im = Render(pdf, dir / "character.png");
  ASSERT_FALSE(im.isNull());
  const double s = 100.0 / kEm;  // millimetres a unit
  const double baseline = 10 + (277 - 100) / 2.0 + 75, emTop = baseline - (kEm - kDescender) * s,
               emBottom = baseline + kDescender * s;
  // Rows that hold a long horizontal line (most of the character's cell).
  const int cell = static_cast<int>((width + lsb + rsb) * s * kPxPerMm);
  std::vector<int> rows;
  for (int y = static_cast<int>(25 * kPxPerMm); y < im.height() - static_cast<int>(35 * kPxPerMm); ++y) {
    int run = 0, longest = 0;
    for (int x = 0; x < im.width(); ++x) {
      run = Dark(im, x, y) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest > cell * 9 / 10 && (rows.empty() || y > rows.back() + 2)) rows.push_back(y);
  }
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NEAR(rows[0] + 0.5, emTop * kPxPerMm, 1.5);
  EXPECT_NEAR(rows[1] + 0.5, baseline * kPxPerMm, 1.5);
  EXPECT_NEAR(rows[2] + 0.5, emBottom * kPxPerMm, 1.5);
}

}  // namespace
