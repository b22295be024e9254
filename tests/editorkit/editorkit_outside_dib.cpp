// Bitmaps made by PIL read as PIL decodes them, and bitmaps we write read back by PIL
// with the same pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dib.h"
#include "process_runner.h"
#include "qi_glyphs.h"

namespace {

const std::string kScript = std::string(KORRIN_SOURCE_DIR) + "/tests/editorkit/pil_bmp.py";

// Waits for the script to end and then returns the whole output file. A failed run is recorded
// without stopping the test, so the returned text may be empty.
std::string RunPil(const std::vector<std::string>& args, const std::string& output) {
  platform::ProcessRequest request;
  request.argv = {"/usr/bin/python3", kScript};
  request.argv.insert(request.argv.end(), args.begin(), args.end());
  request.output = output;
  std::string error;
  EXPECT_EQ(platform::RunProcess(request, &error), 0) << error;
  std::ifstream in(output);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// "width height" and a colour per pixel from the top row.
struct Dump {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;
};
// Reads from the stream's current position, so a caller whose text starts with a mode word must
// take that word first. An unreadable stream gives a 0 by 0 dump without pixels.
Dump ReadDump(std::istream& in) {
  Dump d;
  in >> d.width >> d.height;
  for (int k = 0; k < d.width * d.height; ++k) {
    int r = -1, g = -1, b = -1;
    in >> r >> g >> b;
    d.pixels.push_back(RGB(r, g, b));
  }
  return d;
}

// The sizes are asserted first because they bound the index y * width + x. A failed ASSERT leaves
// only this function, and the caller goes on.
void ExpectPixels(const CDib& dib, const Dump& d, const std::string& what) {
  ASSERT_EQ(dib.Width(), d.width) << what;
  ASSERT_EQ(dib.Height(), d.height) << what;
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x)
      ASSERT_EQ(dib.PixelColor(x, y), d.pixels[static_cast<size_t>(y * d.width + x)]) << what << " " << x << "," << y;
}

TEST(DibWithPil, ReadsEveryDepthAndPilReadsWhatWeWrite) {
  qitest::TempDir dir;
  // One run makes the .bmp and the .txt of pixel values for all the names in the table below.
  RunPil({"write", dir.path}, dir / "log.txt");
  struct Case {
    const char* name;
    int bits, colors, paletteEntries;
    const char* pilMode;  // of the file we write back
  };
  // Up to 8 bits the pixels are indexes into a palette of 2, 16 or 256 colours. At 24 bits the
  // pixel holds the colour itself, so the count is 0 and GetPalette() is null.
  const Case cases[] = {{"one", 1, 2, 2, "1"}, {"four", 4, 16, 16, "P"}, {"eight", 8, 256, 256, "P"}, {"rgb", 24, 0, 0, "RGB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDib dib;
    ASSERT_TRUE(dib.Read((dir / (std::string(c.name) + ".bmp")).c_str())) << dib.LastError();
    EXPECT_EQ(dib.GetBitCount(), c.bits);
    EXPECT_EQ(dib.GetColorCount(), c.colors);
    EXPECT_EQ(dib.GetPalette() != nullptr, c.bits <= 8);
    if (dib.GetPalette()) EXPECT_EQ(dib.GetPalette()->GetEntryCount(), c.paletteEntries);
    // The block has one size at every depth, so two palette entries take as much room as 256.
    EXPECT_EQ(dib.InfoBlockSize(), 1064u);
    EXPECT_EQ(dib.AlignedRowBytes() % 4, 0u);
    std::ifstream txt(dir / (std::string(c.name) + ".txt"));
    const Dump want = ReadDump(txt);
    ExpectPixels(dib, want, "read");

    const std::string out = dir / (std::string(c.name) + "_ours.bmp");
    ASSERT_TRUE(dib.Write(out.c_str()));
    std::istringstream back(RunPil({"read", out}, dir / (std::string(c.name) + "_ours.txt")));
    std::string mode;
    back >> mode;
    EXPECT_EQ(mode, c.pilMode);
    const Dump got = ReadDump(back);
    // The sizes are compared as well as the pixels, since 2 by 6 and 3 by 4 have equally many.
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.pixels, want.pixels);
  }
}

TEST(DibWithPil, PilReadsABitmapMadeFromABitmapObject) {
  qitest::TempDir dir;
  // At three bytes a pixel, a row of five takes 15 bytes and needs one byte of padding, so a wrong
  // row length would shift the later rows.
  const int w = 5, h = 3;
  std::vector<COLORREF> px;
  // Filled from the top row down, the order ReadDump returns, so the vectors compare directly. The
  // largest parts are 200, 160 and 30, which all fit a byte.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(RGB(50 * x, 80 * y, 7 * x + y));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(w, h, px));
  CDib dib;
  CDC desktop;
  ASSERT_TRUE(dib.CreateFromBitmap(&desktop, &bitmap)) << dib.LastError();
  const std::string out = dir / "made.bmp";
  ASSERT_TRUE(dib.Write(out.c_str()));
  std::istringstream back(RunPil({"read", out}, dir / "made.txt"));
  std::string mode;
  back >> mode;
  EXPECT_EQ(mode, "RGB");
  EXPECT_EQ(ReadDump(back).pixels, px);
}

}  // namespace
