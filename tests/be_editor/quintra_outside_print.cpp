// Quintra's printing through the shipped start-up (the Qt UI services, offscreen), driven
// from its menus on BE fonts of TeX Gyre Heros glyphs: the page of one character and
// the font window's character sheets written to PDF files, read back with pdftotext and
// pdfinfo and measured on Ghostscript's rendering; the shell's print verb; PDF files and
// proof fonts that cannot be used; the proof text of the Printing Options dialog.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>

#include "afx_print.h"
#include "kerbol.h"
#include "pdf_reading.h"
#include "printing_dialogs.h"
#include "quintra_shipped.h"
#include "raster_dc.h"

namespace {
using namespace real_ui;
using namespace quintra_test;

constexpr int kRenderDpi = 150;
constexpr double kPxPerMm = kRenderDpi / 25.4;

// A page rendered by Ghostscript in grey.
QImage Render(const std::string& pdf, const std::string& png, int page = 1) {
  CommandOutput("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r" + std::to_string(kRenderDpi) + " -dFirstPage=" +
        std::to_string(page) + " -dLastPage=" + std::to_string(page) + " -sOutputFile='" + png + "' '" + pdf + "'");
  QImage image(QString::fromStdString(png));
  return image.convertToFormat(QImage::Format_Grayscale8);
}
bool Dark(const QImage& im, int x, int y) { return qGray(im.pixel(x, y)) < 160; }
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

CQuintraView* FontView() {
  return QuintraApp() ? dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView) : nullptr;
}
// The file dialog answered with a whole path typed into its name field (a folder that
// is missing cannot be chosen otherwise).
Driver::Answer TypePath(std::string path) {
  return [path](QWidget* w) {
    auto* d = static_cast<QFileDialog*>(w);
    if (auto* name = d->findChild<QLineEdit*>("fileNameEdit")) name->setText(QString::fromStdString(path));
    static_cast<QDialog*>(d)->accept();
  };
}
CDialog* DialogOf(QWidget* w) { return dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w))); }

// The Heros letters under their codes, scaled from the glyphs' 1000 units to the body.
void WriteLetters(const std::string& path, const std::string& letters, int body, int capHeight = 0,
                  const std::map<char, int>& codes = {}) {
  std::string error;
  const auto& glyphs = be_glyphs::heros(&error);
  ASSERT_FALSE(glyphs.empty()) << error;
  const float k = body / 1000.0f;
  std::map<int, be_fonts::Char> chars;
  for (const be_glyphs::Glyph& g : glyphs) {
    if (g.name.size() != 1 || letters.find(g.name[0]) == std::string::npos) continue;
    const auto code = codes.find(g.name[0]);
    be_fonts::Char& c = chars[code == codes.end() ? static_cast<unsigned char>(g.name[0]) : code->second];
    c.advance = static_cast<int>(g.advance * k), c.kinds = g.kinds;
    for (float v : g.x) c.x.push_back(v * k);
    for (float v : g.y) c.y.push_back(v * k);
  }
  ASSERT_EQ(chars.size(), letters.size());
  ASSERT_TRUE(be_fonts::Make(path, chars,
                             {{QKFontHeader::kBodySize, static_cast<std::int16_t>(body)},
                              {QKFontHeader::kDistance, static_cast<std::int16_t>(210 * k)},
                              {QKFontHeader::kCapHeight, static_cast<std::int16_t>(capHeight)}}));
}

// The longest vertical run of ink between the frames (columns x0..x1, rows y0..y1).
int LongestVerticalRun(const QImage& im, int x0, int x1, int y0, int y1) {
  int longest = 0;
  for (int x = x0; x < x1; ++x) {
    int run = 0;
    for (int y = y0; y < y1; ++y) {
      run = Dark(im, x, y) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

struct QuintraPrint : QuintraStart {
  ScopedTempDir dir;
  // The job's pages as the sheets lay them out now.
  static int LayoutPages(const std::string& probe) {
    CPrinterDC dc(probe, 600);
    CPrintInfo info;
    FontView()->OnBeginPrinting(&dc, &info);
    const int pages = static_cast<int>(info.GetMaxPage());
    FontView()->OnEndPrinting(&dc, &info);
    dc.AbortDoc();
    return pages;
  }
};

// File>Print of a character editor into a PDF file: the texts of the page, the em of
// 150 mm on Ghostscript's rendering, the editor's view untouched by the job and by
// Print Preview; File>Printing Option in its character mode.
TEST_F(QuintraPrint, ThePageOfOneCharacter) {
  const std::string font = dir / "letters.be", pdf = dir / "character.pdf";
  WriteLetters(font, "aH", 15000);
  quintra::ViewCharEditor* editor = nullptr;
  DisplayParams before{};
  CPoint scroll;
  // Zoom, scroll and transform of the editor as before the job.
  auto Unchanged = [&] {
    const DisplayParams& after = editor->m_pDisplay->m_live;
    EXPECT_EQ(after.zoom, before.zoom);
    EXPECT_EQ(after.originX, before.originX);
    EXPECT_EQ(after.originY, before.originY);
    EXPECT_EQ(editor->GetScrollPosition(), scroll);
  };
  Driver d;
  d.Then([&] {
    editor = DoubleClickCell(FontView(), 'a');
    ASSERT_NE(editor, nullptr);
    editor->SetZoom(1700);
    before = editor->m_pDisplay->m_live;
    scroll = editor->GetScrollPosition();
    CQuintraApp* app = QuintraApp();
    app->m_print.CharSize = 150.0f;
    app->m_print.PrintEMSquare = 1;
    app->m_print.PrintLSBRSB = 1;
    EXPECT_TRUE(Choose("&File", "&Print..."));
  });
  d.Answer_(ChooseFile(pdf));
  d.Then([&] {
    Unchanged();
    EXPECT_TRUE(Choose("&File", "Print Pre&view"));
  });
  d.Answer_([](QWidget* w) {
    if (auto* dlg = qobject_cast<QDialog*>(w)) dlg->reject();
  });
  d.Then([&] {
    Unchanged();
    // The options of a single character: the dialog in its character mode.
    EXPECT_TRUE(Choose("&File", "Printing &Option..."));
  });
  d.Answer_([](QWidget* w) {
    CDialog* dlg = DialogOf(w);
    ASSERT_NE(dlg, nullptr);
    dlg->SetDlgItemText(IDC_PO_CHAR_SIZE, "120");
    dlg->CheckDlgButton(IDC_PO_MARKS, 1);
    dlg->OnOK();
  });
  d.Then([&] {
    EXPECT_FLOAT_EQ(QuintraApp()->m_print.CharSize, 120.0f);
    EXPECT_EQ(QuintraApp()->m_print.PrintMarks, 1);
    Quit();
  });
  EXPECT_EQ(RunShipped({font}, d), 0);
  EXPECT_FALSE(d.unexpected);
  ASSERT_GE(d.seen.size(), 3u);
  EXPECT_EQ(d.seen[2].text, "Printing Options");
  ASSERT_TRUE(std::filesystem::exists(pdf));
  std::filesystem::copy_file(pdf, std::string(KORRIN_BINARY_DIR) + "/quintra_print_character.pdf",
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(PdfPages(pdf), 1);
  const std::string text = PdfText(pdf);
  for (const char* want : {"Char Code: 97", "Char Size: 150.00 mm", "em Value: 15000", "LSB: ", "RSB: ",
                           "Total Width: ", "Char Width: ", "Paper Size: "})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  EXPECT_NE(text.find(font), std::string::npos) << text;
  // The date line: the weekday of today's date.
  char weekday[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(weekday, sizeof weekday, "%A, %B", &local);
  EXPECT_NE(text.find(weekday), std::string::npos) << weekday;
  // The em square (CapHeight 0: the body) spans 150 mm: its sides are the longest
  // vertical lines inside the inner frame above the value boxes.
  const QImage im = Render(pdf, dir / "character.png");
  ASSERT_FALSE(im.isNull());
  const int W = im.width(), H = im.height();
  const int run = LongestVerticalRun(im, static_cast<int>(25 * kPxPerMm), W - static_cast<int>(15 * kPxPerMm),
                                     static_cast<int>(22 * kPxPerMm), H - static_cast<int>(32 * kPxPerMm));
  EXPECT_NEAR((run - 1) / kPxPerMm, 150.0, 0.5);
}

// The sheets of a Heros font at 30 mm: the pages of the layout with their footers,
// the print parameters, the numbers in hexadecimal; the proof text from the font and
// from a font of body size 1000 at one em; a proof font open as a document stays open,
// one listed twice is opened and closed once, its unit back in the pool.
TEST_F(QuintraPrint, CharacterSheetsOfTheHerosFont) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const std::string font = dir / "heros.be", small = dir / "small.be", open = dir / "open.be";
  WriteLetters(font, letters, 15000);
  WriteLetters(small, "HO", 1000);
  WriteLetters(open, "HO", 1000);
  const std::string sheets = dir / "sheets.pdf", hex = dir / "hex.pdf", proof = dir / "proof.pdf";
  int pages = 0, unit = -1, openUnit = -1;
  CQuintraDoc* openDoc = nullptr;
  Driver d;
  d.Then([&] {
    CQuintraApp* app = QuintraApp();
    app->m_print.SeveralCharSize = 30.0f;
    pages = LayoutPages(dir / "probe.pdf");
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(Choose("&File", "&Print..."));
  });
  d.Answer_(ChooseFile(sheets));
  d.Then([&] {
    QuintraApp()->m_print.PrintCharNumber = 1;
    QuintraApp()->m_print.PrintInHex = 1;
    EXPECT_TRUE(Choose("&File", "&Print..."));
  });
  d.Answer_(ChooseFile(hex));
  d.Then([&] {
    CQuintraApp* app = QuintraApp();
    app->m_print.PrintCharNumber = 0;
    // A second font open as a document, then the heros font's window again.
    CQuintraView* herosView = FontView();
    openDoc = dynamic_cast<CQuintraDoc*>(app->OpenDocumentFile(open.c_str()));
    ASSERT_NE(openDoc, nullptr);
    openUnit = openDoc->m_nUnit;
    platform::PumpFor(20);
    Main()->MDIActivate(herosView->GetParentFrame());
    herosView->SetFocus();
    platform::PumpFor(20);
    if (FontView() != herosView) herosView->OnSetFocus();
    ASSERT_EQ(FontView(), herosView);
    // "H" in the font itself, in the small font (listed twice) and the open one.
    app->m_bProof = 1;
    app->m_proof.printChoice = 1;
    app->m_proof.entries = {'H'};
    app->m_proof.lineMode = 0;
    app->m_print.PrintLSBRSB = 0;  // no base lines joining the letters
    app->m_proof.fonts = std::make_unique<CStringArray>();
    for (const std::string& f : {small, small, open}) app->m_proof.fonts->Add(f.c_str());
    ASSERT_TRUE(FontView()->OpenTextFonts(app->m_proof.fonts.get()));
    EXPECT_EQ(FontView()->m_nTextFonts, 3);
    ASSERT_EQ(FontView()->m_ownTextFonts.size(), 1u);
    unit = FontView()->m_ownTextFonts[0]->unit;
    EXPECT_EQ(FontView()->m_textFontFiles[0], FontView()->m_textFontFiles[1]);
    EXPECT_EQ(FontView()->m_textFontFiles[2], &openDoc->m_file);
    EXPECT_TRUE(app->m_pUnitPool->InUse(unit));
    FontView()->CloseTextFonts();
    EXPECT_FALSE(app->m_pUnitPool->InUse(unit));
    EXPECT_TRUE(Choose("&File", "&Print..."));
  });
  d.Answer_(ChooseFile(proof));
  d.Then([&] {
    // The fonts of the job are closed, the document's stays open and reads.
    EXPECT_EQ(FontView()->m_nTextFonts, 0);
    EXPECT_TRUE(FontView()->m_ownTextFonts.empty());
    EXPECT_FALSE(QuintraApp()->m_pUnitPool->InUse(unit));
    EXPECT_TRUE(QuintraApp()->m_pUnitPool->InUse(openUnit));
    QKCharData c;
    EXPECT_TRUE(openDoc->ReadCharacter('H', c));
    Quit();
  });
  EXPECT_EQ(RunShipped({font}, d), 0);
  EXPECT_FALSE(d.unexpected);
  // The units of the proof font: none of the open fonts' nor the reserved ones.
  EXPECT_GT(unit, 0);
  EXPECT_NE(unit, openUnit);
  EXPECT_NE(unit, 30);
  EXPECT_NE(unit, 18);
  EXPECT_NE(unit, 15);

  ASSERT_TRUE(std::filesystem::exists(sheets));
  std::filesystem::copy_file(sheets, std::string(KORRIN_BINARY_DIR) + "/quintra_print_sheets.pdf",
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(PdfPages(sheets), pages);
  const std::string text = PdfText(sheets);
  for (const std::string& want : {"Page: 1 / " + std::to_string(pages), std::string("Char Size: 30.00 mm"),
                                  std::string("em Value: 15000"), std::string("Horizontal"), font})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  const std::string numbers = PdfText(hex);
  EXPECT_NE(numbers.find("0x41"), std::string::npos) << numbers;
  EXPECT_EQ((" " + numbers + " ").find(" 65 "), std::string::npos);

  // The proof: four H of one height (the font's, the small font's twice, the open one's).
  ASSERT_TRUE(std::filesystem::exists(proof));
  EXPECT_EQ(PdfPages(proof), 1);
  const QImage im = Render(proof, dir / "proof.png");
  im.save(QString::fromStdString(std::string(KORRIN_BINARY_DIR) + "/quintra_print_proof.png"));
  ASSERT_FALSE(im.isNull());
  const int top = static_cast<int>(21 * kPxPerMm), bottom = im.height() - static_cast<int>(32 * kPxPerMm);
  const int left = static_cast<int>(21 * kPxPerMm), right = im.width() - static_cast<int>(11 * kPxPerMm);
  // Each font's run on a line of its own: the rows of ink fall into four bands.
  struct Band {
    int y0, y1, x0, x1;
  };
  std::vector<Band> blobs;
  bool inside = false;
  for (int y = top; y < bottom; ++y) {
    int x0 = -1, x1 = -1;
    for (int x = left; x < right; ++x)
      if (Dark(im, x, y)) {
        if (x0 < 0) x0 = x;
        x1 = x;
      }
    if (x0 >= 0) {
      if (!inside) blobs.push_back({y, y, x0, x1});
      Band& b = blobs.back();
      b.y1 = y, b.x0 = std::min(b.x0, x0), b.x1 = std::max(b.x1, x1);
    }
    inside = x0 >= 0;
  }
  // Four H of one size: the font's, the small font's twice, the open one's.
  ASSERT_EQ(blobs.size(), 4u);
  for (const Band& b : blobs) {
    EXPECT_NEAR(b.y1 - b.y0, blobs[0].y1 - blobs[0].y0, 2) << b.y0;
    EXPECT_NEAR(b.x1 - b.x0, blobs[0].x1 - blobs[0].x0, 2) << b.y0;
    EXPECT_NEAR(b.x0, blobs[0].x0, 2) << b.y0;
  }
  EXPECT_NEAR((blobs[0].y1 - blobs[0].y0) / kPxPerMm, 30.0 * 0.72, 2.0);
}

// Sheets of accented capitals (their accents rise above the body): the first line's ink
// stays below the head rule, nothing of it in the header band; the footer's date and
// time as "Thursday, December 31, 2026 ,13:56:55".
TEST_F(QuintraPrint, AccentedCapitalsStayBelowTheHeader) {
  const std::string font = dir / "accents.be", sheets = dir / "accents.pdf";
  {
    std::string error;
    const auto& glyphs = be_glyphs::heros(&error);
    ASSERT_FALSE(glyphs.empty()) << error;
    const std::map<std::string, int> codes = {{"Aring", 197}, {"Eacute", 201}, {"Ecircumflex", 202},
                                              {"Odieresis", 214}, {"H", 72}};
    std::map<int, be_fonts::Char> chars;
    for (const be_glyphs::Glyph& g : glyphs) {
      const auto code = codes.find(g.name);
      if (code == codes.end()) continue;
      be_fonts::Char& c = chars[code->second];
      c.advance = g.advance, c.kinds = g.kinds, c.x = g.x, c.y = g.y;
    }
    ASSERT_EQ(chars.size(), codes.size());
    ASSERT_TRUE(be_fonts::Make(font, chars, {{QKFontHeader::kBodySize, 1000}, {QKFontHeader::kDistance, 210}}));
  }
  char day[64];
  auto Today = [&day] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(day, sizeof day, "%A, %B %d, %Y ,", &local);
    return std::string(day);
  };
  const std::string before = Today();
  Driver d;
  d.Then([&] {
    QuintraApp()->m_print.SeveralCharSize = 30.0f;
    EXPECT_TRUE(Choose("&File", "&Print..."));
  });
  d.Answer_(ChooseFile(sheets));
  d.Then([&] { Quit(); });
  EXPECT_EQ(RunShipped({font}, d), 0);
  EXPECT_FALSE(d.unexpected);
  const std::string after = Today();
  ASSERT_TRUE(std::filesystem::exists(sheets));
  const std::string text = PdfText(sheets);
  size_t at = text.find(before);
  if (at == std::string::npos) at = text.find(after);
  ASSERT_NE(at, std::string::npos) << before << "\n" << text;
  const std::string clock = text.substr(at + before.size(), 8);
  ASSERT_EQ(clock.size(), 8u) << text;
  for (int i = 0; i < 8; ++i)
    EXPECT_TRUE(i == 2 || i == 5 ? clock[i] == ':' : std::isdigit(static_cast<unsigned char>(clock[i]))) << clock;
  // The header band below the path (its text is centred in the band) is blank over the
  // whole width; the letters are printed below the rule.
  const QImage im = Render(sheets, dir / "accents.png");
  im.save(QString::fromStdString(std::string(KORRIN_BINARY_DIR) + "/quintra_print_accents.png"));
  ASSERT_FALSE(im.isNull());
  auto InkIn = [&im](double x0, double x1, double y0, double y1) {
    int n = 0;
    for (int y = static_cast<int>(y0 * kPxPerMm); y < static_cast<int>(y1 * kPxPerMm); ++y)
      for (int x = static_cast<int>(x0 * kPxPerMm); x < static_cast<int>(x1 * kPxPerMm); ++x) n += Dark(im, x, y);
    return n;
  };
  EXPECT_EQ(InkIn(21, 199, 17.5, 19.6), 0) << "the first line's accents in the header band";
  EXPECT_GT(InkIn(21, 120, 20.6, 60), 100) << "the first line below the rule";
}

// The shell's print verb: the font's sheets into the port's PDF file with the profile's
// print options, the run ended and the profile as it was; with no printer the user is
// told.
TEST_F(QuintraPrint, TheShellsPrintVerbWritesTheSheets) {
  const std::string font = dir / "font.be", pdf = dir / "shell.pdf";
  WriteLetters(font, "ABC", 1000);
  const std::string profile = home.korrin() + "Quintra.ini";
  const std::string stored = "[PrintOptions]\nSeveralCharSize=20\n";
  std::filesystem::create_directories(home.korrin());
  { std::ofstream(profile, std::ios::binary) << stored; }
  Driver d;
  EXPECT_EQ(RunShipped({"/pt", font, "Printer", "driver", pdf}, d), 1);
  EXPECT_TRUE(d.seen.empty());
  EXPECT_EQ(Bytes(profile), stored);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(PdfPages(pdf), 1);
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Page: 1 / 1"), std::string::npos) << text;
  EXPECT_NE(text.find(font), std::string::npos) << text;
  EXPECT_NE(text.find("Char Size: 20.00 mm"), std::string::npos) << "the profile's print options\n" << text;
}

// A PDF that cannot be written (a missing folder, a read-only file) is reported and
// changes nothing else; a missing or damaged proof font is reported and left out.
TEST_F(QuintraPrint, BadPdfsAndProofFontsAreReported) {
  const std::string font = dir / "font.be", damaged = dir / "damaged.be", missing = dir / "missing.be";
  WriteLetters(font, "HO", 1000);
  { std::ofstream(damaged, std::ios::binary) << "not a font at all"; }
  const std::string noFolder = dir / "no-folder/sheets.pdf", readOnly = dir / "read-only.pdf",
                    proof = dir / "proof.pdf";
  { std::ofstream(readOnly, std::ios::binary) << "old"; }
  ::chmod(readOnly.c_str(), 0444);
  const bool root = ::geteuid() == 0;
  Driver d;
  d.Then([&] { EXPECT_TRUE(Choose("&File", "&Print...")); });
  d.Answer_(TypePath(noFolder));
  d.Answer_(PressKey(Qt::Key_Return));
  if (!root) {
    d.Then([&] { EXPECT_TRUE(Choose("&File", "&Print...")); });
    d.Answer_(ChooseFile(readOnly));
    d.Answer_(Click(QMessageBox::Yes));  // the file dialog's question to replace it
    d.Answer_(PressKey(Qt::Key_Return));
  }
  d.Then([&] {
    EXPECT_FALSE(FontView()->GetDocument()->IsModified());
    EXPECT_EQ(FontView()->m_printLayout.nCount, 0);
    CQuintraApp* app = QuintraApp();
    app->m_bProof = 1;
    app->m_proof.printChoice = 1;
    app->m_proof.entries = {'H', 'O'};
    app->m_proof.fonts = std::make_unique<CStringArray>();
    for (const std::string& f : {missing, damaged}) app->m_proof.fonts->Add(f.c_str());
    EXPECT_TRUE(Choose("&File", "&Print..."));
  });
  d.Answer_(ChooseFile(proof));
  d.Answer_(PressKey(Qt::Key_Return));
  d.Answer_(PressKey(Qt::Key_Return));
  d.Then([&] {
    EXPECT_EQ(FontView()->m_nTextFonts, 0);
    Quit();
  });
  EXPECT_EQ(RunShipped({font}, d), 0);
  EXPECT_FALSE(d.unexpected);
  std::vector<std::string> messages;
  for (const Seen& s : d.seen)
    if (s.kind == "message") messages.push_back(s.text);
  ASSERT_EQ(messages.size(), root ? 3u : 4u);
  EXPECT_NE(messages[0].find(noFolder), std::string::npos) << messages[0];
  EXPECT_FALSE(std::filesystem::exists(dir / "no-folder"));
  if (!root) {
    EXPECT_NE(messages[1].find(readOnly), std::string::npos) << messages[1];
    EXPECT_EQ(Bytes(readOnly), "old");
  }
  const size_t f = root ? 1 : 2;
  EXPECT_NE(messages[f].find(missing), std::string::npos) << messages[f];
  EXPECT_NE(messages[f].find("left out"), std::string::npos) << messages[f];
  EXPECT_NE(messages[f + 1].find(damaged), std::string::npos) << messages[f + 1];
  // The proof text printed from the font itself.
  ASSERT_TRUE(std::filesystem::exists(proof));
  EXPECT_EQ(PdfPages(proof), 1);
  // Nothing was made in the missing font's place.
  EXPECT_FALSE(std::filesystem::exists(missing));
  ::chmod(readOnly.c_str(), 0644);
}

// The proof text of the Printing Options dialog from Quintra's menus: Set Text without a
// text asks for one and opens "Text"; numbers with a line break, a sixth digit and a
// minus refused, letters through quintra.cha; "Add Font..." asks for BE files and is off
// with five fonts; the character editor's dialog ends 10 pixels below "Print 2. Square";
// the proof text printed to PDF shows its glyphs line by line.
TEST_F(QuintraPrint, TheProofTextFromTheDialogs) {
  const std::string font = dir / "proof.be", pdf = dir / "proof.pdf";
  WriteLetters(font, "HOA", 1000, 0, {{'H', 101}, {'O', 102}, {'A', 103}});
  QStringList filters;
  bool addFontOff = false;
  int squareBottom = 0, windowBottom = 0;
  std::vector<std::int32_t> numbers, letters;
  Driver d;
  auto textOptions = [](QWidget* w) {
    if (QPushButton* b = Button(w, "Text Options ...")) b->click();
  };
  auto ok = [](QWidget* w) {
    if (QPushButton* b = Button(w, "OK")) b->click();
  };
  // 1. Set Text without a text, then the numbers; Add Font's question.
  d.Then([&] { EXPECT_TRUE(Choose("&File", "Printing &Option...")); });
  d.Answer_([&](QWidget* w) {
    CDialog* dlg = DialogOf(w);
    ASSERT_NE(dlg, nullptr);
    dlg->CheckDlgButton(IDC_PO_ALL_CHARACTERS, 0);
    dlg->CheckDlgButton(IDC_PO_SET_TEXT, 1);
    ok(w);  // "No text for proof", then the text dialog
    ok(w);
  });
  d.Answer_(PressKey(Qt::Key_Return));
  d.Answer_([&](QWidget* w) {
    CDialog* dlg = DialogOf(w);
    ASSERT_NE(dlg, nullptr);
    if (QPushButton* b = Button(w, "Add Font...")) b->click();
    dlg->CheckRadioButton(IDC_PT_PROPER_TEXT, IDC_PT_KORRIN_NUMBERS, IDC_PT_KORRIN_NUMBERS);
    dlg->CheckRadioButton(IDC_PT_TEXT_FILE, IDC_PT_EDIT_TEXT, IDC_PT_EDIT_TEXT);
    dlg->SetDlgItemText(IDC_PT_TEXT, "101, 102\r\n103");
    ok(w);
  });
  d.Answer_([&](QWidget* w) {
    filters = static_cast<QFileDialog*>(w)->nameFilters();
    static_cast<QDialog*>(w)->reject();
  });
  d.Then([&] {
    numbers = QuintraApp()->m_proof.entries;
    EXPECT_EQ(QuintraApp()->m_bProof, 1);
    QuintraApp()->m_print.PrintLSBRSB = 0;
    EXPECT_TRUE(Choose("&File", "&Print..."));
  });
  d.Answer_(ChooseFile(pdf));
  // 2. Six digits and a minus refused, then letters; five fonts leave no room.
  d.Then([&] { EXPECT_TRUE(Choose("&File", "Printing &Option...")); });
  d.Answer_([&](QWidget* w) {
    textOptions(w);
    ok(w);
  });
  d.Answer_([&](QWidget* w) {
    auto* dlg = dynamic_cast<CTextDlg*>(DialogOf(w));
    ASSERT_NE(dlg, nullptr);
    CStringArray five;
    for (int i = 0; i < 5; ++i) five.Add((dir / ("f" + std::to_string(i) + ".be")).c_str());
    dlg->AddFontsToList(five);
    dlg->UpdateControls();
    addFontOff = !dlg->GetDlgItem(IDC_PT_ADD_FONT)->IsWindowEnabled();
    dlg->m_listFonts.SetSel(-1, TRUE);
    dlg->RemoveSelectedFonts();
    dlg->UpdateControls();
    EXPECT_TRUE(dlg->GetDlgItem(IDC_PT_ADD_FONT)->IsWindowEnabled());
    dlg->SetDlgItemText(IDC_PT_TEXT, "123456");
    ok(w);
    dlg->SetDlgItemText(IDC_PT_TEXT, "101,-102");
    ok(w);
    dlg->CheckRadioButton(IDC_PT_PROPER_TEXT, IDC_PT_KORRIN_NUMBERS, IDC_PT_PROPER_TEXT);
    dlg->SetDlgItemText(IDC_PT_TEXT, "AB");
    ok(w);
  });
  d.Answer_(PressKey(Qt::Key_Return));
  d.Answer_(PressKey(Qt::Key_Return));
  d.Then([&] {
    letters = QuintraApp()->m_proof.entries;
    // 3. The character editor's options end below "Print 2. Square".
    ASSERT_NE(DoubleClickCell(FontView(), 101), nullptr);
    EXPECT_TRUE(Choose("&File", "Printing &Option..."));
  });
  d.Answer_([&](QWidget* w) {
    CDialog* dlg = DialogOf(w);
    ASSERT_NE(dlg, nullptr);
    platform::PumpFor(10);
    CRect window, square;
    dlg->GetWindowRect(&window);
    dlg->GetDlgItem(IDC_PO_SECOND_SQUARE)->GetWindowRect(&square);
    squareBottom = square.bottom, windowBottom = window.bottom;
    dlg->EndDialog(IDCANCEL);
  });
  d.Then([] { Quit(); });
  EXPECT_EQ(RunShipped({font}, d), 0);
  EXPECT_FALSE(d.unexpected);
  std::vector<std::string> messages;
  for (const Seen& s : d.seen)
    if (s.kind == "message") messages.push_back(s.text);
  EXPECT_EQ(messages, (std::vector<std::string>{"No text for proof", "Illegal text input !", "Illegal text input !"}));
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{101, 102, -1, 103}));
  EXPECT_EQ(letters, (std::vector<std::int32_t>{101, 102}));
  ASSERT_FALSE(filters.isEmpty());
  EXPECT_TRUE(filters[0].startsWith("BE Files (*.be")) << filters.join(";").toStdString();
  EXPECT_TRUE(addFontOff);
  // The desktop adds its frame round the window it placed (a pixel each side offscreen).
  EXPECT_NEAR(windowBottom, squareBottom + 10, 2);
  // The printed proof: H and O on the first line, A on the second.
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const QImage im = Render(pdf, dir / "proof.png");
  ASSERT_FALSE(im.isNull());
  const int top = static_cast<int>(21 * kPxPerMm), bottom = im.height() - static_cast<int>(32 * kPxPerMm);
  const int left = static_cast<int>(21 * kPxPerMm), right = im.width() - static_cast<int>(11 * kPxPerMm);
  std::vector<std::pair<int, int>> bands;  // rows of ink: first and last
  bool inside = false;
  for (int y = top; y < bottom; ++y) {
    bool ink = false;
    for (int x = left; x < right && !ink; ++x) ink = Dark(im, x, y);
    if (ink && !inside) bands.push_back({y, y});
    if (ink) bands.back().second = y;
    inside = ink;
  }
  ASSERT_EQ(bands.size(), 2u);
  // Two glyphs on the first line, one on the second: the columns of ink in each band.
  auto glyphs = [&](std::pair<int, int> band) {
    int count = 0;
    bool in = false;
    for (int x = left; x < right; ++x) {
      bool ink = false;
      for (int y = band.first; y <= band.second && !ink; ++y) ink = Dark(im, x, y);
      if (ink && !in) ++count;
      in = ink;
    }
    return count;
  };
  EXPECT_EQ(glyphs(bands[0]), 2);
  EXPECT_EQ(glyphs(bands[1]), 1);
}

}  // namespace
