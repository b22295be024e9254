// Quintra's font administration window through the shipped start-up with the desktop's
// own dialogs: File>Import Font of TeX Gyre Heros and DejaVu Sans into BE fonts, then
// View>Font Administration; the grey cells against FreeType's rendering of the source
// glyphs; the code pages; the selection gestures; Copy, Cut, Paste, Merge and Delete
// between two BE fonts through "clipboard.be"; a read-only font; a font that vanished.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cmath>
#include <fstream>
#include <iterator>

#include "afx_profile.h"
#include "command_output.h"
#include "pgm_image.h"
#include "font_admin_window.h"
#include "kerbol.h"
#include "quintra_font_admin_helpers.h"

namespace {
using namespace quintra_test;
using editorkit::FontAdminFrm;

constexpr const char* kHeros = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBeMime = "application/x-korrin-befontadmin";

std::string Selected(CComboBox* list) {
  CString t;
  if (list && list->GetCurSel() >= 0) list->GetLBText(list->GetCurSel(), t);
  return t.str();
}
void ChoosePage(FontAdminFrm* f, int page) {
  f->m_pUnicodeHighCombo->SetCurSel(page / 16);
  f->m_pUnicodeLowCombo->SetCurSel(page % 16);
  f->OnSelchangeCombo7891();
}
std::vector<int> SelectedCells(FontAdminFrm* f) {
  std::vector<int> out;
  for (int i = 0; i < 256; ++i)
    if (f->m_bSelected[i]) out.push_back(i);
  return out;
}
// The size message of a client area of w by h, as the desktop sends it when the user
// drags the frame's border: the window snaps to whole cells.
void SizeClient(FontAdminFrm* f, int w, int h) {
  f->OnSize(0, w, h);
  platform::PumpFor(30);
}
std::vector<std::uint8_t> ClipboardBytes() {
  const QMimeData* d = QGuiApplication::clipboard()->mimeData();
  if (!d || !d->hasFormat(kBeMime)) return {};
  const QByteArray b = d->data(kBeMime);
  return std::vector<std::uint8_t>(b.begin(), b.end());
}

// The mean relative difference of the present cells' ink against FreeType's rendering
// of the same glyphs at the same scale, over the printable ASCII cells of the Unicode
// page; the count of cells compared.
double CoverageAgainstFreeType(FontAdminFrm* f, const char* fontFile, int& compared) {
  compared = 0;
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, fontFile, 0, &face) != 0) return 1.0;
  editorkit::CFontDocument* doc = f->Document();
  const int B = fontadmin::BodySizeOf(doc->m_header.Word(QKFontHeader::kBodySize));
  const int D = static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kDistance));
  // The renderer puts 14999 units on the cell's 30 pixels of a 12000-unit em.
  const double ppem = 30.0 * 12000.0 / 14999.0;
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72);
  double sum = 0;
  for (int code = 0x21; code < 0x7F; ++code) {
    const int n = f->m_nCharNumber[code];
    if (n == 0 || !f->CharExists(n)) continue;
    QKCharData be, qk;
    Kerbol_GetCharKXY(&doc->m_file, n, &be);
    if (doc->m_file.m_nStatus != 0 || !fontadmin::BezierCellOutline(be, qk)) continue;
    const fontadmin::GreyImage image = fontadmin::RenderCellImage(qk, B, D, 30, 30);
    if (image.width <= 0) continue;
    double ours = 0;
    for (std::uint8_t v : image.pixels) ours += v / 15.0;
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    double theirs = 0;
    for (unsigned r = 0; r < bm.rows; ++r)
      for (unsigned x = 0; x < bm.width; ++x) theirs += bm.buffer[r * static_cast<unsigned>(bm.pitch) + x] / 255.0;
    if (theirs < 10) continue;  // the dots and dashes are a few pixels either way
    sum += std::fabs(ours - theirs) / theirs;
    ++compared;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return compared ? sum / compared : 1.0;
}

using QuintraFontAdmin = QuintraStart;

// Heros and DejaVu imported from the File menu; Ctrl+U's item opens and closes the
// window; its size snaps to whole cells and its scroll range follows; the code pages
// number the cells; the grey cells agree with FreeType.
TEST_F(QuintraFontAdmin, ImportedFontsShowTheirPagesInTheWindow) {
  ScopedTempDir dir;
  const std::string heros = dir / "heros.be", dejavu = dir / "dejavu.be";
  Driver d;
  Import(d, kHeros, heros);
  d.Then([&] {
    FontAdminFrm* f = OpenAdmin();
    ASSERT_NE(f, nullptr) << "View>Font Administration opens the window";
    EXPECT_STREQ(f->GetRuntimeClass()->m_lpszClassName, "FontAdminFrm");
    EXPECT_EQ(f->Document(), FontView()->CView::GetDocument());
    Screenshot("quintra_fontadmin_heros.png");
    // Client widths snap to whole cells: 500 to 480, less than 90 to 90 by 90.
    SizeClient(f, 500, 16 * 45);
    CRect c;
    f->GetClientRect(&c);
    EXPECT_EQ(c.Width(), 480);
    EXPECT_EQ(f->m_nColumns, 16);
    int lo = -1, hi = -1;
    f->m_pClient->GetScrollRange(SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 1) << "16 by 15 rows";
    SizeClient(f, 60, 50);
    f->GetClientRect(&c);
    EXPECT_EQ(c.Width(), 90);
    EXPECT_EQ(c.Height(), 90);
    f->m_pClient->GetScrollRange(SB_VERT, &lo, &hi);
    EXPECT_EQ(f->m_nColumns, 3);
    EXPECT_EQ(hi, 85) << "3 by 1 rows";
    SizeClient(f, 481, 17 * 45);
    // "PC-West" numbers the page; "Unicode" labels it in HEX.
    ChooseCodePage(f, "PC-West");
    EXPECT_EQ(Selected(f->m_pNumberDisplayCombo), "ANSI");
    EXPECT_NE(f->m_nCharNumber[static_cast<unsigned char>('A')], 0);
    ChooseCodePage(f, "Unicode");
    EXPECT_EQ(Selected(f->m_pNumberDisplayCombo), "HEX");
    EXPECT_EQ(f->CellLabel('A', "HEX", 0), "41");
    int compared = 0;
    const double mean = CoverageAgainstFreeType(f, kHeros, compared);
    EXPECT_GT(compared, 80);
    EXPECT_LT(mean, 0.04) << "the cells' ink against FreeType's over " << compared << " cells";
    std::printf("Heros cells against FreeType: mean difference %.2f %% over %d cells\n", 100 * mean, compared);
    // A MAC column switches the display to QUICKDRAW.
    ChooseCodePage(f, "MAC-West");
    EXPECT_EQ(Selected(f->m_pNumberDisplayCombo), "QUICKDRAW");
    Screenshot("quintra_fontadmin_heros_mac.png");
    // The item again closes the window.
    ASSERT_TRUE(Menu("View", "Font Administration"));
    platform::PumpFor(20);
    EXPECT_EQ(AdminOf(FontView()), nullptr);
  });
  Import(d, kDejaVu, dejavu);
  d.Then([&] {
    FontAdminFrm* f = OpenAdmin();
    ASSERT_NE(f, nullptr);
    ChooseCodePage(f, "Unicode");
    ChoosePage(f, 4);
    EXPECT_EQ(f->CurrentPage(), 4);
    EXPECT_EQ(f->CellLabel(0, "HEX", 4), "0400");
    EXPECT_EQ(f->CellLabel(255, "HEX", 4), "04FF");
    int present = 0;
    for (int i = 0; i < 256; ++i) present += f->m_nCharNumber[i] != 0 && f->CharExists(f->m_nCharNumber[i]);
    EXPECT_GT(present, 80) << "DejaVu's Cyrillic";
    EXPECT_TRUE(f->m_nCharNumber[0x10] != 0 && f->CharExists(f->m_nCharNumber[0x10])) << "U+0410";
    Screenshot("quintra_fontadmin_dejavu_cyrillic.png");
    f->OnFileClose();
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
}

// Two BE fonts open with their windows: the selection gestures; Copy of three cells
// writes exactly those characters into clipboard.be; Paste into two selected cells of
// the other font writes the first two; "Never" writes only new targets; Delete with
// "Always"; a fresh open of each file gives the index the views show.
TEST_F(QuintraFontAdmin, CopyPasteAndDeleteBetweenTwoFonts) {
  ScopedTempDir dir;
  const std::string a = dir / "a.be", b = dir / "b.be";
  ASSERT_TRUE(be_fonts::Make(a, be_fonts::Shapes({65, 66, 67, 68}), {{QKFontHeader::kBodySize, 1000}}));
  std::map<int, be_fonts::Char> other = be_fonts::Shapes({90, 91});
  other[66] = other[91];
  other.erase(91);
  ASSERT_TRUE(be_fonts::Make(b, other, {{QKFontHeader::kBodySize, 1000}}));
  Driver d;
  FontAdminFrm *fa = nullptr, *fb = nullptr;
  CQuintraView *va = nullptr, *vb = nullptr;
  d.Then([&] {
    OpenFont(a);
    va = FontView();
    fa = OpenAdmin();
    OpenFont(b);
    vb = FontView();
    fb = OpenAdmin();
    ASSERT_NE(fa, nullptr);
    ASSERT_NE(fb, nullptr);
    ChooseCodePage(fa, "Korrin-Number");
    ChooseCodePage(fb, "Korrin-Number");
    // Gestures: a drag from 65 to 67 selects the three; Ctrl adds 68 and takes it away.
    fa->ActivateFrame(-1);
    platform::PumpFor(10);
    fa->OnLButtonDown(MK_LBUTTON, Centre(fa, 65));
    fa->OnMouseMove(MK_LBUTTON, Centre(fa, 66));
    fa->OnMouseMove(MK_LBUTTON, Centre(fa, 67));
    EXPECT_EQ(SelectedCells(fa), (std::vector<int>{65, 66, 67}));
    fa->OnLButtonDown(MK_CONTROL, Centre(fa, 68));
    EXPECT_EQ(SelectedCells(fa), (std::vector<int>{65, 66, 67, 68}));
    fa->OnLButtonDown(MK_CONTROL, Centre(fa, 68));
    EXPECT_EQ(SelectedCells(fa), (std::vector<int>{65, 66, 67}));
    ASSERT_TRUE(Menu("Edit", "Copy"));
    const be_fonts::Font clip = be_fonts::Read(fontadmin::ClipboardFilePath(quintra::BeFontAdminTable()));
    EXPECT_EQ(clip.status, 0);
    EXPECT_EQ(clip.numbers, (std::vector<int>{65, 66, 67})) << "clipboard.be holds the copied characters";
    const be_fonts::Font source = be_fonts::Read(a);
    for (int n : {65, 66, 67}) {
      ASSERT_EQ(clip.chars.count(n), 1u);
      EXPECT_EQ(clip.chars.at(n).x, source.chars.at(n).x) << n;
      EXPECT_EQ(clip.chars.at(n).kinds, source.chars.at(n).kinds) << n;
    }
    fontadmin::ClipboardBlock block;
    const std::vector<std::uint8_t> bytes = ClipboardBytes();
    ASSERT_TRUE(fontadmin::DecodeClipboardBlock(bytes.data(), bytes.size(), block));
    EXPECT_EQ(block.sourcePath, a);
    EXPECT_EQ(block.numbers, (std::vector<std::int32_t>{65, 66, 67}));
    EXPECT_EQ(bytes, fontadmin::EncodeClipboardBlock(block)) << "the block byte for byte";
    // Paste into two selected cells of b: the first two characters.
    fb->ActivateFrame(-1);
    platform::PumpFor(10);
    fb->OnLButtonDown(MK_LBUTTON, Centre(fb, 100));
    fb->OnLButtonDown(MK_CONTROL, Centre(fb, 101));
    ASSERT_TRUE(Menu("Edit", "Paste"));
    EXPECT_TRUE(fb->CharExists(100) && fb->CharExists(101));
    EXPECT_FALSE(fb->CharExists(102));
    // Into 66 (there) and 103 (new) with "Never": only 103 is written.
    fb->OnLButtonDown(MK_LBUTTON, Centre(fb, 66));
    fb->OnLButtonDown(MK_CONTROL, Centre(fb, 103));
    d.Answer_([](QWidget* w) { Button(w, "Never")->click(); });
    ASSERT_TRUE(Menu("Edit", "Paste"));
    EXPECT_TRUE(fb->CharExists(103));
    // Delete with "Always": 90 and 100 go.
    fb->OnLButtonDown(MK_LBUTTON, Centre(fb, 90));
    fb->OnLButtonDown(MK_CONTROL, Centre(fb, 100));
    d.Answer_([](QWidget* w) { Button(w, "Always")->click(); });
    ASSERT_TRUE(Menu("File", "Delete Character"));
    EXPECT_FALSE(fb->CharExists(90));
    EXPECT_FALSE(fb->CharExists(100));
    Screenshot("quintra_fontadmin_pasted.png");
  });
  d.Then([&] {
    // A fresh open of each file gives the index the views show.
    EXPECT_EQ(be_fonts::Read(b).numbers, vb->GetDocument()->Numbers());
    EXPECT_EQ(be_fonts::Read(a).numbers, va->GetDocument()->Numbers());
    EXPECT_EQ(vb->CellCount(), static_cast<int>(vb->GetDocument()->Numbers().size()));
    const be_fonts::Font fresh = be_fonts::Read(b);
    EXPECT_EQ(fresh.numbers, (std::vector<int>{66, 101, 103}));
    EXPECT_EQ(fresh.chars.at(101).x, be_fonts::Read(a).chars.at(66).x) << "the second copied character";
    EXPECT_NE(fresh.chars.at(66).x, be_fonts::Read(a).chars.at(66).x) << "Never kept the target's 66";
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  const std::vector<std::string> m = MessagesOf(d);
  EXPECT_TRUE(m.empty()) << m.front();
}

// A read-only BE font is shown, but Paste, Delete and creation refuse with a message and
// the file stays byte for byte; a clipboard.be that went missing pastes nothing with a
// message.
TEST_F(QuintraFontAdmin, AReadOnlyFontAndAMissingClipboardFileRefuse) {
  ScopedTempDir dir;
  const std::string a = dir / "a.be", ro = dir / "ro.be";
  ASSERT_TRUE(be_fonts::Make(a, be_fonts::Shapes({65, 66}), {{QKFontHeader::kBodySize, 1000}}));
  ASSERT_TRUE(be_fonts::Make(ro, be_fonts::Shapes({70, 71}), {{QKFontHeader::kBodySize, 1000}}));
  ASSERT_EQ(::chmod(ro.c_str(), 0444), 0);
  const std::string before = FileBytes(ro);
  Driver d;
  FontAdminFrm* fa = nullptr;
  d.Then([&] {
    OpenFont(a);
    fa = OpenAdmin();
    if (!fa) return;
    ChooseCodePage(fa, "Korrin-Number");
    fa->OnLButtonDown(MK_LBUTTON, Centre(fa, 65));
    EXPECT_TRUE(Menu("Edit", "Copy"));
    OpenFont(ro);
  });
  d.Then([&] {
    FontAdminFrm* f = OpenAdmin();
    ASSERT_NE(f, nullptr);
    ChooseCodePage(f, "Korrin-Number");
    EXPECT_TRUE(f->CharExists(70)) << "shown";
    f->OnLButtonDown(MK_LBUTTON, Centre(f, 72));
    d.Answer_(Click(QMessageBox::Ok));
    EXPECT_TRUE(Menu("Edit", "Paste"));
    f->OnLButtonDown(MK_LBUTTON, Centre(f, 70));
    d.Answer_(Click(QMessageBox::Ok));
    EXPECT_TRUE(Menu("File", "Delete Character"));
    f->OnLButtonDown(MK_LBUTTON, Centre(f, 73));
    d.Answer_(Click(QMessageBox::Ok));
    f->OnLButtonDblClk(0, Centre(f, 73));
    EXPECT_FALSE(f->CharExists(73));
    EXPECT_TRUE(f->CharExists(70));
    f->OnFileClose();
  });
  d.Then([&] {
    // The clipboard font went missing: the paste into a's window writes nothing.
    std::remove(fontadmin::ClipboardFilePath(quintra::BeFontAdminTable()).c_str());
    if (fa) {
      fa->ActivateFrame(-1);
      platform::PumpFor(10);
      fa->OnLButtonDown(MK_LBUTTON, Centre(fa, 80));
      d.Answer_(Click(QMessageBox::Ok));
      EXPECT_TRUE(Menu("Edit", "Paste"));
      EXPECT_FALSE(fa->CharExists(80));
      // A block whose count runs past its end: nothing is taken, with a message.
      std::vector<std::uint8_t> bytes = ClipboardBytes();
      ASSERT_FALSE(bytes.empty());
      bytes[0] = 200;
      auto* data = new QMimeData;
      data->setData(kBeMime, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
      QGuiApplication::clipboard()->setMimeData(data);
      d.Answer_(Click(QMessageBox::Ok));
      EXPECT_TRUE(Menu("Edit", "Paste"));
      EXPECT_FALSE(fa->CharExists(80));
    } else {
      ADD_FAILURE() << "no window on a.be";
    }
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  EXPECT_EQ(FileBytes(ro), before) << "the read-only font byte for byte";
  const std::vector<std::string> m = MessagesOf(d);
  auto has = [&m](const std::string& part) {
    return std::any_of(m.begin(), m.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("nothing is pasted")) << "the read-only paste";
  EXPECT_TRUE(has("nothing is deleted"));
  EXPECT_TRUE(has("no character is made"));
  EXPECT_TRUE(has("clipboard.be")) << "the missing clipboard file";
  EXPECT_TRUE(has("damaged: nothing is taken")) << "the block that overruns";
  ::chmod(ro.c_str(), 0644);
}

// The font file vanished under an open window: the next reopen reports it, closes the
// window, makes no empty font in its place and leaves the document without an index.
TEST_F(QuintraFontAdmin, AVanishedFontIsNotMadeAnew) {
  ScopedTempDir dir;
  const std::string a = dir / "a.be";
  ASSERT_TRUE(be_fonts::Make(a, be_fonts::Shapes({65, 66}), {{QKFontHeader::kBodySize, 1000}}));
  Driver d;
  CQuintraView* view = nullptr;
  d.Then([&] {
    OpenFont(a);
    view = FontView();
    FontAdminFrm* f = OpenAdmin();
    ASSERT_NE(f, nullptr);
    std::filesystem::rename(a, a + ".away");
    d.Answer_(Click(QMessageBox::Ok));
    EXPECT_FALSE(f->ReopenFont());
  });
  d.Then([&] {
    EXPECT_EQ(AdminOf(view), nullptr) << "the window closed";
    EXPECT_FALSE(std::filesystem::exists(a)) << "no empty font in the vanished file's place";
    EXPECT_TRUE(view->GetDocument()->Numbers().empty());
    EXPECT_EQ(view->GetDocument()->m_hIndex, nullptr);
    Quit();
  });
  RunShipped({}, d);
  const std::vector<std::string> m = MessagesOf(d);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NE(m[0].find("could not be opened again"), std::string::npos) << m[0];
}

}  // namespace

namespace {

// File>Print of the window onto the PDF device the desktop's print dialog names: one
// page with the code page, the font's name, the column labels and the HEX numbers of a
// Unicode page; Ghostscript finds ink in the rows of present characters only.
TEST_F(QuintraFontAdmin, ThePrintedFontTable) {
  ScopedTempDir dir;
  const std::string font = dir / "table.be", pdf = dir / "table.pdf", pgm = dir / "table.pgm",
                    pagePdf = dir / "page25.pdf";
  std::vector<int> numbers;
  for (int n = 32; n < 48; ++n) numbers.push_back(n);  // the third row of Korrin numbers
  ASSERT_TRUE(be_fonts::Make(font, be_fonts::Shapes(numbers), {{QKFontHeader::kBodySize, 1000}}));
  Driver d;
  std::string text, unicode;
  d.Then([&] {
    OpenFont(font);
    FontAdminFrm* f = OpenAdmin();
    ASSERT_NE(f, nullptr);
    ChooseCodePage(f, "Korrin-Number");
    d.Answer_(ChooseFile(pdf));
    EXPECT_TRUE(Menu("File", "Print..."));
  });
  d.Then([&] {
    text = CommandOutput("pdftotext -layout '" + pdf + "' -");
    CommandOutput("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r100 -sOutputFile='" + pgm + "' '" + pdf + "'");
    FontAdminFrm* f = AdminOf(FontView());
    ASSERT_NE(f, nullptr);
    ChooseCodePage(f, "Unicode");
    ChoosePage(f, 0x25);
    d.Answer_(ChooseFile(pagePdf));
    EXPECT_TRUE(Menu("File", "Print..."));
  });
  d.Then([&] {
    unicode = CommandOutput("pdftotext -layout '" + pagePdf + "' -");
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
  const size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(std::atoi(info.c_str() + at + 6), 1);
  for (const char* want : {"Korrin-Number", "table.be", "00", "0F", "47"}) EXPECT_NE(text.find(want), std::string::npos) << want;
  for (const char* want : {"Unicode", "2500", "25FF"}) EXPECT_NE(unicode.find(want), std::string::npos) << want;
  // The page at 100 dpi: the dark pixels of each sixteenth of the grid's height. Only the
  // band of the third row (Korrin numbers 32 to 47) holds images; the other bands hold
  // labels and lines, the same in each.
  const PgmImage page = ReadPgm(pgm);
  ASSERT_GT(page.width, 0) << "a P5 page";
  const int W = page.width, H = page.height;
  // The grid between 20 mm below the top and 10 mm above the bottom of the A4 page.
  const double top = 20 * H / 297.0, bottom = H - 10 * H / 297.0, band = (bottom - top) / 16;
  std::vector<int> dark(16, 0);
  for (int r = 0; r < 16; ++r)
    for (int y = static_cast<int>(top + r * band); y < static_cast<int>(top + (r + 1) * band); ++y)
      for (int x = 0; x < W; ++x) dark[static_cast<size_t>(r)] += page.At(x, y) < 128;
  const int plain = *std::min_element(dark.begin(), dark.end());
  EXPECT_EQ(std::max_element(dark.begin(), dark.end()) - dark.begin(), 2) << "the images are in the third row";
  EXPECT_GT(dark[2], 2 * plain);
  // The images reach a little into the next band; the other bands hold labels and lines.
  for (int r = 0; r < 16; ++r)
    if (r != 2 && r != 3) EXPECT_LT(dark[static_cast<size_t>(r)], dark[2] * 2 / 3) << "band " << r;
}

}  // namespace

#include "child_process.h"

namespace {

// One side of the exchange between two Quintra processes on one X display, run by the
// test below (skipped when run alone): the copier copies three characters of a.be and
// keeps them on offer until the paster has pasted them into two cells of b.be.
struct QuintraAdminRole : QuintraStart {
  void SetUp() override {
    const char* role = std::getenv("KORRIN_QUINTRA_ADMIN_ROLE");
    const char* where = std::getenv("KORRIN_QUINTRA_ADMIN_DIR");
    if (!role || !where) GTEST_SKIP() << "run by QuintraFontAdminTwoInstances";
    folder = where;
    QuintraStart::SetUp();
    // Both processes share the configuration folder of the clipboard font.
    ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  }
  std::string folder;
};

TEST_F(QuintraAdminRole, Copy) {
  Driver d;
  d.Then([&] {
    OpenFont(folder + "/a.be");
    FontAdminFrm* f = OpenAdmin();
    ASSERT_NE(f, nullptr);
    ChooseCodePage(f, "Korrin-Number");
    f->OnLButtonDown(MK_LBUTTON, Centre(f, 65));
    f->OnMouseMove(MK_LBUTTON, Centre(f, 67));
    EXPECT_TRUE(Menu("Edit", "Copy"));
    platform::PumpFor(100);
    std::ofstream(folder + "/copied") << "1";
    // The data stays on offer while this process runs.
    for (int i = 0; i < 600 && !std::filesystem::exists(folder + "/pasted"); ++i) platform::PumpFor(50);
    EXPECT_TRUE(std::filesystem::exists(folder + "/pasted"));
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
}

TEST_F(QuintraAdminRole, Paste) {
  Driver d;
  d.Then([&] {
    OpenFont(folder + "/b.be");
    FontAdminFrm* f = OpenAdmin();
    ASSERT_NE(f, nullptr);
    ChooseCodePage(f, "Korrin-Number");
    platform::PumpFor(100);
    f->OnLButtonDown(MK_LBUTTON, Centre(f, 200));
    f->OnLButtonDown(MK_CONTROL, Centre(f, 201));
    EXPECT_TRUE(Menu("Edit", "Paste")) << "the other process's characters on offer";
    std::ofstream(folder + "/pasted") << "1";
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
}

TEST(QuintraFontAdminTwoInstances, CopyInOneQuintraPasteInAnother) {
  ScopedTempDir dir;
  std::filesystem::create_directories(dir / "config");
  ASSERT_TRUE(be_fonts::Make(dir / "a.be", be_fonts::Shapes({65, 66, 67}), {{QKFontHeader::kBodySize, 1000}}));
  ASSERT_TRUE(be_fonts::Make(dir / "b.be", be_fonts::Shapes({90}), {{QKFontHeader::kBodySize, 1000}}));
  std::string number;
  const pid_t xvfb = child_process::StartXvfb(number);
  ASSERT_GT(xvfb, 0);
  ASSERT_FALSE(number.empty()) << "Xvfb did not start";
  const std::string self = child_process::SelfPath();
  // The desktop platform's own libraries keep blocks to the end: no leak check there.
  const std::vector<std::string> env = {"DISPLAY=:" + number, "QT_QPA_PLATFORM=xcb", "ASAN_OPTIONS=detect_leaks=0",
                                        "KORRIN_QUINTRA_ADMIN_DIR=" + dir.path()};
  auto with = [&env](const char* role) {
    auto e = env;
    e.push_back(std::string("KORRIN_QUINTRA_ADMIN_ROLE=") + role);
    return e;
  };
  const pid_t copier = child_process::Spawn({self, "--gtest_filter=QuintraAdminRole.Copy"}, with("copy"));
  ASSERT_GT(copier, 0);
  const bool copied = child_process::WaitFor(dir / "copied", 60);
  int pasteResult = -1;
  if (copied) pasteResult = child_process::Wait(child_process::Spawn({self, "--gtest_filter=QuintraAdminRole.Paste"}, with("paste")));
  const int copyResult = child_process::Wait(copier);
  ::kill(xvfb, SIGTERM);
  child_process::Wait(xvfb);
  ASSERT_TRUE(copied);
  EXPECT_EQ(pasteResult, 0);
  EXPECT_EQ(copyResult, 0);
  const be_fonts::Font a = be_fonts::Read(dir / "a.be"), b = be_fonts::Read(dir / "b.be");
  EXPECT_EQ(b.numbers, (std::vector<int>{90, 200, 201}));
  ASSERT_EQ(b.chars.count(200), 1u);
  ASSERT_EQ(b.chars.count(201), 1u);
  EXPECT_EQ(b.chars.at(200).x, a.chars.at(65).x);
  EXPECT_EQ(b.chars.at(201).x, a.chars.at(66).x);
}

}  // namespace

#include <QRadioButton>

namespace {

// Edit>Merge of three copied characters into a missing cell with "Center Width": the
// Merge dialog asks once, and the new character holds the three outlines.
TEST_F(QuintraFontAdmin, MergeOfThreeIntoANewCharacter) {
  ScopedTempDir dir;
  const std::string a = dir / "a.be";
  ASSERT_TRUE(be_fonts::Make(a, be_fonts::Shapes({65, 66, 67}), {{QKFontHeader::kBodySize, 1000}}));
  const be_fonts::Font before = be_fonts::Read(a);
  Driver d;
  d.Then([&] {
    OpenFont(a);
    FontAdminFrm* f = OpenAdmin();
    ASSERT_NE(f, nullptr);
    ChooseCodePage(f, "Korrin-Number");
    QGuiApplication::clipboard()->clear();
    platform::PumpFor(10);
    EXPECT_FALSE(Menu("Edit", "Merge")) << "nothing on the clipboard of this kind yet";
    f->OnLButtonDown(MK_LBUTTON, Centre(f, 65));
    f->OnMouseMove(MK_LBUTTON, Centre(f, 67));
    ASSERT_TRUE(Menu("Edit", "Copy"));
    f->OnLButtonDown(MK_LBUTTON, Centre(f, 90));
    d.Answer_([](QWidget* w) {
      for (QRadioButton* r : w->findChildren<QRadioButton*>())
        if (r->text() == "Center Width") r->click();
      Button(w, "OK")->click();
    });
    ASSERT_TRUE(Menu("Edit", "Merge"));
    EXPECT_TRUE(f->CharExists(90));
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(d.seen.size(), 1u);
  EXPECT_EQ(d.seen[0].text, "Merge");
  const be_fonts::Font after = be_fonts::Read(a);
  ASSERT_EQ(after.chars.count(90), 1u);
  EXPECT_EQ(after.chars.at(90).n(), before.chars.at(65).n() + before.chars.at(66).n() + before.chars.at(67).n());
}

}  // namespace

namespace {

// The Cha File button with a file that is not a layout table: "Sorry, cannot open " and
// its path, and the window stays on the layout file it had.
TEST_F(QuintraFontAdmin, ALayoutFileThatCannotBeReadKeepsThePreviousOne) {
  ScopedTempDir dir;
  const std::string a = dir / "a.be", bad = dir / "bad.cha";
  ASSERT_TRUE(be_fonts::Make(a, be_fonts::Shapes({65}), {{QKFontHeader::kBodySize, 1000}}));
  std::ofstream(bad, std::ios::binary) << std::string(300, '\x01');
  Driver d;
  std::string before, after;
  int numbered = 0;
  d.Then([&] {
    OpenFont(a);
    FontAdminFrm* f = OpenAdmin();
    ASSERT_NE(f, nullptr);
    before = f->m_strChaFile;
    d.Answer_(ChooseFile(bad));
    d.Answer_(Click(QMessageBox::Ok));
    Button(Widget(*f->m_pClient), "Cha File")->click();
    platform::PumpFor(20);
    after = f->m_strChaFile;
    for (int i = 0; i < 256; ++i) numbered += f->m_nCharNumber[i] != 0;
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  const std::vector<std::string> m = MessagesOf(d);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], "Sorry, cannot open " + bad);
  EXPECT_EQ(after, before) << "the previous layout file stays";
  EXPECT_GT(numbered, 200) << "the page of the previous file";
}

}  // namespace

#include "raster_dc.h"

namespace {

// The four states of a cell as painted: no character number (dark grey 102), a number the
// font does not hold (light grey 204), a held character (white behind its grey image) and
// a selected one (red 255, green and blue 153); the held ones show ink.
TEST_F(QuintraFontAdmin, TheColoursOfTheFourCellStates) {
  ScopedTempDir dir;
  const std::string a = dir / "a.be";
  ASSERT_TRUE(be_fonts::Make(a, be_fonts::Shapes({65, 66}), {{QKFontHeader::kBodySize, 1000}}));
  Driver d;
  std::map<int, COLORREF> corner;
  std::map<int, int> ink;
  d.Then([&] {
    OpenFont(a);
    FontAdminFrm* f = OpenAdmin();
    ASSERT_NE(f, nullptr);
    ChooseCodePage(f, "Korrin-Number");
    f->OnLButtonDown(MK_LBUTTON, Centre(f, 65));
    CRasterDC dc(480, 800);
    f->OnPaint(&dc);
    for (int cell : {0, 65, 66, 67}) {
      int l, gb, r, t, bb;
      f->GetCellRect(cell, l, gb, r, t, bb);
      corner[cell] = dc.GetPixel(l + 2, t + 2);
      int dark = 0;
      for (int y = t + 1; y < t + 29; ++y)
        for (int x = l + 1; x < l + 29; ++x) dark += GetGValue(dc.GetPixel(x, y)) < 100;
      ink[cell] = dark;
    }
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  EXPECT_EQ(corner[0], RGB(102, 102, 102)) << "cell 0 has no character number";
  EXPECT_EQ(corner[67], RGB(204, 204, 204)) << "67 is not in the font";
  EXPECT_EQ(corner[66], RGB(255, 255, 255));
  EXPECT_EQ(corner[65], RGB(255, 153, 153)) << "selected";
  EXPECT_GT(ink[65], 10);
  EXPECT_GT(ink[66], 10);
}

}  // namespace
