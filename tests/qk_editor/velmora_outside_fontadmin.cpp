// The font administration window against outside tools: the grey cells of DejaVu Sans
// against FreeType's rendering of the same glyphs at the same scale, the bitmap block as
// Pillow reads it, and the printed font table as poppler and Ghostscript see it.
#include <gtest/gtest.h>
#include <ft2build.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include FT_FREETYPE_H

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "afx_clipboard.h"
#include "child_process.h"
#include "pgm_image.h"
#include "velmora_font_admin.h"
#include "real_glyphs.h"
#include "velmora_fixture.h"

extern char** environ;

namespace {
using namespace velmora_test;

// Only the command's standard output is collected, and its exit status is not passed on. A tool
// that fails or cannot be started therefore shows up as empty or incomplete text, which the
// callers' own checks on the text must catch.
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

// The result points into the caller's vector, so it holds only while that vector lives unchanged.
// It is null when no glyph has the name.
const real_glyphs::Glyph* ByName(const std::vector<real_glyphs::Glyph>& glyphs, const std::string& name) {
  for (const auto& g : glyphs)
    if (g.name == name) return &g;
  return nullptr;
}

// DejaVu Sans: em 2048, descender 483.
constexpr int kEm = 2048, kDescender = 483;

// The two renderings are compared by their total ink and the height of the inked rows, not pixel
// by pixel, so a different horizontal placement of the glyph in the cell does not matter.
TEST(FontAdminOutside, GreyCellsAgreeWithFreeType) {
  std::string error;
  const auto& glyphs = real_glyphs::dejavu_sans(&error);
  ASSERT_FALSE(glyphs.empty()) << error;
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  ASSERT_EQ(FT_New_Face(lib, real_glyphs::font_path(), 0, &face), 0);
  // The renderer puts 14999 units on the cell's 30 pixels; the em is scaled to 12000.
  const double ppem = 30.0 * 12000.0 / 14999.0;
  // At 72 dpi one point is one pixel, so the size in 26.6 fixed point is simply ppem * 64. Here
  // ppem is about 24.0016, times 64 gives 1536.1, which rounds to 1536: exactly 24 pixels to the
  // em.
  ASSERT_EQ(FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72), 0);
  int checked = 0;
  // Made once outside the loop, so that from the second glyph on the renderer meets arrays already
  // used for another shape.
  auto work = fontadmin::MakeRenderWork();
  for (const char* name : {"A", "B", "O", "R", "S", "W", "a", "e", "g", "m", "s", "x", "eight", "ampersand"}) {
    const real_glyphs::Glyph* g = ByName(glyphs, name);
    ASSERT_NE(g, nullptr) << name;
    QKCharData c;
    real_glyphs::to_char_data(*g, c);
    const fontadmin::GreyImage image = fontadmin::RenderCellImage(c, kEm, kDescender, 30, 30);
    ASSERT_GT(image.width, 0) << name;
    // Work arrays kept from the glyphs before give the same image.
    const fontadmin::GreyImage again = fontadmin::RenderCellImage(c, kEm, kDescender, 30, 30, work.get());
    EXPECT_EQ(again.pixels, image.pixels) << name;
    double ours = 0;
    // Levels run from 0 to 15 here and from 0 to 255 in FreeType's bitmap. Dividing each by its
    // maximum gives both sums in fully covered pixels.
    for (std::uint8_t v : image.pixels) ours += v / 15.0;
    ASSERT_EQ(FT_Load_Glyph(face, static_cast<FT_UInt>(g->index), FT_LOAD_NO_HINTING | FT_LOAD_RENDER), 0);
    // The bitmap belongs to the face's glyph slot and is replaced by the next FT_Load_Glyph, so it
    // has to be used up within this round.
    const FT_Bitmap& bm = face->glyph->bitmap;
    double theirs = 0;
    for (unsigned r = 0; r < bm.rows; ++r)
      for (unsigned x = 0; x < bm.width; ++x) theirs += bm.buffer[r * static_cast<unsigned>(bm.pitch) + x] / 255.0;
    // The fixed 2 pixels keep the limit fair for glyphs with little ink: a glyph of 100 pixels may
    // differ by 6, one of 50 by 4.
    EXPECT_NEAR(ours, theirs, 0.04 * theirs + 2.0) << name;
    // The image stands on the base line: the ink of the letter's height above it.
    int top = image.height, bottom = -1;
    // A pixel counts as ink from level 8 of 15, about half covered, so faint edge rows do not add
    // to the height. An image without such a pixel leaves top at the image height and bottom at
    // -1, and the height below comes out negative and fails.
    for (int r = 0; r < image.height; ++r)
      for (int x = 0; x < image.width; ++x)
        if (image.pixels[static_cast<size_t>(r * image.width + x)] > 7) top = std::min(top, r), bottom = std::max(bottom, r);
    EXPECT_NEAR(bottom - top + 1, static_cast<int>(bm.rows), 2) << name;
    ++checked;
  }
  EXPECT_EQ(checked, 14);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

TEST(FontAdminOutside, PillowReadsTheBitmapBlock) {
  const auto& glyphs = real_glyphs::dejavu_sans();
  const real_glyphs::Glyph* g = ByName(glyphs, "R");
  ASSERT_NE(g, nullptr);
  QKCharData c;
  real_glyphs::to_char_data(*g, c);
  const fontadmin::GreyImage image = fontadmin::RenderCellImage(c, kEm, kDescender, 30, 30);
  ASSERT_GT(image.width, 0);
  const std::vector<std::uint8_t> block =
      fontadmin::MakeGreyDib(image.pixels.data(), image.width, image.height, image.red, image.green, image.blue);
  qitest::TempDir dir;
  const std::string bmp = dir / "r.bmp";
  std::ofstream(bmp, std::ios::binary).write(reinterpret_cast<const char*>(block.data()), static_cast<long>(block.size()));
  // The script prints one line with format, mode, width and height, then all grey values row by
  // row from the top. The loop below reads them back in that same order.
  const std::string out = Shell("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + bmp +
                              "'); print(im.format, im.mode, im.size[0], im.size[1]); "
                              "print(' '.join(str(v) for v in im.convert('L').getdata()))\"");
  std::istringstream in(out);
  std::string format, mode;
  int w = 0, h = 0;
  in >> format >> mode >> w >> h;
  EXPECT_EQ(format, "BMP");
  // "P" is Pillow's mode for an image with a palette, so the block must hold colour indices and
  // not direct colours.
  EXPECT_EQ(mode, "P");
  ASSERT_EQ(w, image.width);
  ASSERT_EQ(h, image.height);
  CDib dib;
  // The offsets follow the BMP layout: 14 bytes of file header, 40 of info header (up to 54), then
  // 256 palette entries of 4 bytes (up to 1078), then the pixels.
  ASSERT_TRUE(dib.LoadFromMemory(block.data(), block.data() + 14, block.data() + 54, block.data() + 1078,
                                 block.size() - 1078));
  int ink = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // If Pillow's list ends early, v keeps -1, which no red value from 0 to 255 can equal.
      int v = -1;
      in >> v;
      ASSERT_EQ(v, GetRValue(dib.PixelColor(x, y))) << x << "," << y;
      ink += v < 128;
    }
  // Two blank images would agree everywhere, so the comparison only counts if there are dark
  // pixels.
  EXPECT_GT(ink, 20);
}

struct FontAdminPrintTest : VelmoraTest {};

TEST_F(FontAdminPrintTest, TheFontTableOnOnePage) {
  const std::string data = dir / "data";
  std::filesystem::create_directories(data);
  std::filesystem::copy_file(std::string(KORRIN_BINARY_DIR) + "/share/tarsel/quintra.cha", data + "/quintra.cha");
  platform::SetDataFolder(data + "/");
  const std::string font = dir / "table.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 40, 32));  // 32 to 71
  Start();
  ScriptedUi ui;
  ui.fileAnswers.push_back(FileDialogAnswer{{font}, 1});
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_OPEN));
  platform::PumpFor(20);
  CVelmoraView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_FONT_ADMINISTRATION));
  FontAdminFrm* f = view->m_pFontAdminFrm;
  ASSERT_NE(f, nullptr);
  // Cancel prints nothing.
  const std::string pdf = dir / "table.pdf";
  // No print answer has been queued yet, so the dialog is asked for, as the one recorded request
  // shows, but gets no output file.
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PRINT));
  EXPECT_EQ(ui.printRequests.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(pdf));
  // Korrin numbers on page 0.
  PrintDialogAnswer answer;
  answer.outputFile = pdf;
  ui.printAnswers.push_back(answer);
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PRINT));
  ASSERT_TRUE(std::filesystem::exists(pdf));
  std::filesystem::copy_file(pdf, std::string(KORRIN_BINARY_DIR) + "/velmora_fontadmin_table.pdf",
                             std::filesystem::copy_options::overwrite_existing);
  {
    const std::string info = Shell("pdfinfo '" + pdf + "'");
    const size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos);
    // The 6 skips the length of "Pages:"; atoi then passes over the blanks before the number.
    EXPECT_EQ(std::atoi(info.c_str() + at + 6), 1);
  }
  const std::string text = Shell("pdftotext -layout '" + pdf + "' -");
  for (const char* want : {"Korrin-Number", "table.qk", "undef", "65", "255"})
    EXPECT_NE(text.find(want), std::string::npos) << want;
  // The digits 00 to 0F are searched for anywhere in the text, not at a certain place on the page.
  for (int k = 0; k < 16; ++k) {
    char h[4];
    std::snprintf(h, sizeof h, "%02X", k);
    EXPECT_NE(text.find(h), std::string::npos) << h;
  }
  // Ghostscript's rendering at the printing resolution: ink in the image squares of the
  // characters the font holds, none elsewhere.
  const std::string pgm = dir / "table.pgm";
  Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r300 -sOutputFile='" + pgm + "' '" + pdf + "'");
  const PgmImage page = ReadPgm(pgm);
  ASSERT_GT(page.width, 0) << "a P5 page";
  const int W = page.width, H = page.height;
  const std::vector<unsigned char>& px = page.pixels;
  // Pixels per millimetre of an A4 page, 210 by 297 mm. A page 2480 pixels wide gives about 11.81.
  const double ppmX = W / 210.0, ppmY = H / 297.0;
  // The geometry of the page (as the print lays it out).
  CRect frame(int(10 * ppmX), int(10 * ppmY), int(W - 10 * ppmX), int(H - 10 * ppmY));
  // Trimming the remainder makes the width left after the 5 mm margin divide by 16. With 2480
  // pixels the frame is 2243 wide, 2183 without the margin; 2183 % 16 = 7 comes off the right side
  // and each column is 136 wide.
  frame.right -= int(frame.Width() - 5 * ppmX) % 16;
  const int headerLeft = frame.left + 10;
  frame.top += int(10 * ppmY);
  // This has to follow the 10 mm step above, since the remainder is taken from the height that is
  // left. The top moves and the bottom stays.
  frame.top += int(frame.Height() - 5 * ppmY) % 16;
  const int colW = int((frame.Width() - 5 * ppmX) / 16), rowH = int((frame.Height() - 5 * ppmY) / 16);
  int inked = 0;
  for (int i = 0; i < 256; ++i) {
    const int r = i / 16, c = i % 16;
    // Character 65 lies in row 4, column 1. Squares are placed from the bottom of their row and
    // are as high as a column is wide.
    const int left = headerLeft + int(5 * ppmX + c * colW), bottom = frame.top + int((r + 1) * rowH + 1 * ppmY);
    int dark = 0;
    // Inside the square, clear of the grid line that runs 10 units left of its right side.
    for (int y = bottom - colW + 4; y < bottom - 4; ++y)
      for (int x = left + 4; x < left + colW - 16; ++x)
        if (x >= 0 && y >= 0 && x < W && y < H) dark += px[static_cast<size_t>(y) * W + x] < 128;
    // MakeFont was asked for 40 characters from 32, so 71 is the last one.
    const bool present = i >= 32 && i <= 71;
    if (present) EXPECT_GT(dark, 10) << i;
    else EXPECT_EQ(dark, 0) << i;
    inked += dark > 0;
  }
  EXPECT_EQ(inked, 40);
  // HEX numbers of Unicode page 0x30.
  const int unicode = f->m_pCodePageCombo->FindStringExact(-1, "Unicode");
  ASSERT_GE(unicode, 0);
  f->m_pCodePageCombo->UserSelect(unicode);
  // The argument is a position in the list, not the page number. The text 3041 looked for below is
  // page 30 with the low byte 41, the cell of 65.
  f->m_pUnicodeHighCombo->UserSelect(3);
  // The same answer is used again, so this print replaces the first PDF; the first one's text and
  // rendering have been read by now.
  ui.printAnswers.push_back(answer);
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PRINT));
  const std::string hex = Shell("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(hex.find("3041"), std::string::npos);
  EXPECT_NE(hex.find("Unicode"), std::string::npos);
  platform::SetDataFolder("");
}

}  // namespace

// ------------------------------------------------------------------ two program instances

namespace {

using child_process::Spawn;
using child_process::Wait;
using child_process::WaitFor;

// One side of the exchange, run by the test below in a process of its own on the X
// display it started (skipped when run alone).
struct FontAdminRole : VelmoraTest {
  // The role variable only has to be set; its value is not looked at here. The test filter on the
  // command line decides which side runs.
  void SetUp() override {
    const char* role = std::getenv("KORRIN_FONTADMIN_ROLE");
    const char* where = std::getenv("KORRIN_FONTADMIN_DIR");
    if (!role || !where) GTEST_SKIP() << "run by FontAdminTwoInstances";
    folder = where;
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    platform::SetDataFolder(folder + "/data/");
  }
  // Opens the font through the menu command with a scripted file answer and returns its
  // administration window, or null if no view came up.
  FontAdminFrm* Open(const std::string& path) {
    ScriptedUi ui;
    ui.fileAnswers.push_back(FileDialogAnswer{{path}, 1});
    main->ExecuteCommand(ID_FILE_OPEN);
    platform::PumpFor(50);
    CVelmoraView* v = ActiveView();
    if (!v) return nullptr;
    v->OnViewFontAdministration();
    return v->m_pFontAdminFrm;
  }
  std::string folder;
};

TEST_F(FontAdminRole, Copy) {
  Start();
  FontAdminFrm* f = Open(folder + "/a.qk");
  ASSERT_NE(f, nullptr);
  for (int c : {40, 41, 42}) f->m_bSelected[c] = 1;
  f->OnEditCopy();
  platform::PumpFor(100);
  // This file tells the parent test that it may start the pasting side, so it must come after the
  // copy.
  std::ofstream(folder + "/copied") << "1";
  // The data stays on offer while this instance runs.
  for (int i = 0; i < 600 && !std::filesystem::exists(folder + "/pasted"); ++i) platform::PumpFor(50);
  // Under X the owner of the clipboard answers requests itself, so the loop above keeps handling
  // events until the other side reports. It gives up after 600 rounds, and then this check fails.
  EXPECT_TRUE(std::filesystem::exists(folder + "/pasted"));
}

TEST_F(FontAdminRole, Paste) {
  Start();
  FontAdminFrm* f = Open(folder + "/b.qk");
  ASSERT_NE(f, nullptr);
  platform::PumpFor(100);
  EXPECT_TRUE(IsClipboardFormatAvailable(f->m_nClipboardFormat));
  for (int c : {200, 201}) f->m_bSelected[c] = 1;
  f->OnEditPaste();
  // Written even when the format check above failed, so that the copying side can end without
  // using up its rounds.
  std::ofstream(folder + "/pasted") << "1";
}

TEST(FontAdminTwoInstances, CopyInOneInstancePasteInAnother) {
  qitest::TempDir dir;
  std::filesystem::create_directories(dir / "config");
  std::filesystem::create_directories(dir / "data");
  {
    std::ofstream out(dir / "data/quintra.cha");
    out << "Version 002.000;;\nStarttable;;\nKorrinNum;ANNumLat1\n65;65\nEndtable;;\n";
  }
  ASSERT_TRUE(velmora_fonts::MakeFont(dir / "a.qk", 0, 40, 32));
  // The target font starts at 100 and the source at 32, 40 characters each, so 200 and 201 are new
  // in the target.
  ASSERT_TRUE(velmora_fonts::MakeFont(dir / "b.qk", 0, 40, 100));
  // An X server of our own; it tells its display number on a pipe.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // Xvfb picks a free display and writes its number to descriptor 1, which is the pipe here. The
  // parent closes its own write end afterwards; otherwise the read loop would never see the end of
  // the pipe if Xvfb stopped without writing.
  const pid_t xvfb = Spawn({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"}, {}, fds[1]);
  ::close(fds[1]);
  ASSERT_GT(xvfb, 0);
  std::string number;
  char ch = 0;
  while (::read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
  ::close(fds[0]);
  ASSERT_FALSE(number.empty()) << "Xvfb did not start";
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  // readlink does not end the string, hence the byte kept free in the call above.
  self[n] = 0;
  // The desktop platform's own libraries (D-Bus) keep blocks to the end: the two
  // instances run without the leak check.
  const std::vector<std::string> env = {"DISPLAY=:" + number, "QT_QPA_PLATFORM=xcb", "ASAN_OPTIONS=detect_leaks=0",
                                        "KORRIN_FONTADMIN_DIR=" + dir.path};
  // Both sides are this same test program, started again with a filter for one role test.
  const pid_t copier = Spawn({self, "--gtest_filter=FontAdminRole.Copy"}, [&] {
    auto e = env;
    e.push_back("KORRIN_FONTADMIN_ROLE=copy");
    return e;
  }());
  ASSERT_GT(copier, 0);
  const bool copied = WaitFor(dir / "copied", 60);
  int pasteResult = -1;
  if (copied) {
    auto e = env;
    e.push_back("KORRIN_FONTADMIN_ROLE=paste");
    pasteResult = Wait(Spawn({self, "--gtest_filter=FontAdminRole.Paste"}, e));
  }
  // The copier ends only after "pasted" appears, so it is waited for after the pasting side. The
  // checks come after all processes have been collected, because a failed ASSERT would leave the
  // function at once.
  const int copyResult = Wait(copier);
  ::kill(xvfb, SIGTERM);
  Wait(xvfb);
  ASSERT_TRUE(copied);
  EXPECT_EQ(pasteResult, 0);
  EXPECT_EQ(copyResult, 0);
  const auto source = ReadFont(dir / "a.qk", 0), target = ReadFont(dir / "b.qk", 0);
  ASSERT_TRUE(target.count(200));
  ASSERT_TRUE(target.count(201));
  // Three characters were copied but only two targets selected: 40 goes to 200, 41 to 201, and 42
  // must not spill over into 202.
  EXPECT_EQ(target.at(200), source.at(40));
  EXPECT_EQ(target.at(201), source.at(41));
  EXPECT_FALSE(target.count(202));
}

}  // namespace
