// The bitmap class: what it refuses (with its reasons), what it makes of a bitmap and
// how its drawing calls combine it with the surface on the raster device.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "afx_file.h"
#include "dib.h"
#include "qi_glyphs.h"
#include "raster_dc.h"

namespace {

// Writes the low byte first, as BMP fields are stored, whatever the host's byte order. The vector
// must already reach at + 3; nothing grows it.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// A BMP of the given depth: rows from the top, each a list of pixel values (indices at
// 8 bits or fewer, 0xRRGGBB above), a colour table of `colors` grey entries k*16.
std::vector<std::uint8_t> MakeBmp(int bits, const std::vector<std::vector<std::uint32_t>>& rows, int colors = -1) {
  const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  if (colors < 0) colors = bits <= 8 ? 1 << bits : 0;
  // Rows are padded to whole 4-byte units: five pixels of 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 units, 16 bytes.
  const std::size_t stride = (static_cast<std::size_t>(w) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
  // The file header takes 14 bytes and the info header 40; the table follows, with 4 bytes an
  // entry.
  const std::size_t offset = 54 + 4 * static_cast<std::size_t>(colors);
  // Zero filling matters: header fields not set below, compression among them, stay 0, the row
  // padding is 0, and the 1 and 4 bit cases only OR their bits in.
  std::vector<std::uint8_t> b(offset + stride * static_cast<std::size_t>(h), 0);
  b[0] = 'B', b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, static_cast<std::uint32_t>(offset));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(w));
  // A positive height means that the rows are stored from the bottom up, which the row address
  // below follows.
  Put32(b, 22, static_cast<std::uint32_t>(h));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<std::uint16_t>(bits));
  Put32(b, 46, static_cast<std::uint32_t>(bits <= 8 ? colors : 0));
  // The value wraps at a byte, so in a full 8 bit table entry 17 (272 - 256 = 16) is the same grey
  // as entry 1. The fourth byte of an entry stays 0.
  for (int k = 0; k < colors; ++k) b[54 + 4 * k] = b[55 + 4 * k] = b[56 + 4 * k] = static_cast<std::uint8_t>(k * 16);
  for (int y = 0; y < h; ++y) {
    // The top row goes last: with two rows, y = 0 lands one stride after the start of the bits.
    std::uint8_t* row = b.data() + offset + stride * static_cast<std::size_t>(h - 1 - y);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      switch (bits) {
        // The leftmost pixel takes the highest bit of its byte, so x = 0 shifts by 7 and x = 7 by
        // 0.
        case 1: row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | (v & 1) << (7 - x % 8)); break;
        // Even pixels take the high half of the byte, odd ones the low half.
        case 4: row[x / 2] = static_cast<std::uint8_t>(row[x / 2] | (v & 15) << (x % 2 ? 0 : 4)); break;
        case 8: row[x] = static_cast<std::uint8_t>(v); break;
        default:
          // The low byte of 0xRRGGBB is blue, which a BMP stores first at 24 and 32 bits.
          row[x * bits / 8] = static_cast<std::uint8_t>(v);
          row[x * bits / 8 + 1] = static_cast<std::uint8_t>(v >> 8);
          row[x * bits / 8 + 2] = static_cast<std::uint8_t>(v >> 16);
      }
    }
  }
  return b;
}

TEST(Dib, RefusesWhatIsNotAWholeUncompressedBmp) {
  // Three pixels at 8 bits make rows of 4 bytes, so the file has 54 + 1024 + 8 = 1086 bytes and
  // its bits begin at 1078. The cuts and offsets in the cases are chosen against these numbers.
  const std::vector<std::uint8_t> good = MakeBmp(8, {{1, 2, 3}, {4, 5, 6}});
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    // Null where the wording is left open; the test then asks only for some message.
    const char* reason;
  };
  const Case cases[] = {
      {"not BM", [](auto& b) { b[0] = 'P', b[1] = 'K'; }, "Error:Unexpected file type, not a DIB\n"},
      {"empty", [](auto& b) { b.clear(); }, "Error:Unexpected file type, not a DIB\n"},
      {"OS/2 header", [](auto& b) { Put32(b, 14, 12); }, "Error:OS2 PM BMP Format not supported\n"},
      {"version 4 header", [](auto& b) { Put32(b, 14, 108); }, "Error:OS2 PM BMP Format not supported\n"},
      {"version 5 header", [](auto& b) { Put32(b, 14, 124); }, "Error:OS2 PM BMP Format not supported\n"},
      {"cut in the file header", [](auto& b) { b.resize(10); }, nullptr},
      {"cut in the info header", [](auto& b) { b.resize(30); }, nullptr},
      {"cut in the table", [](auto& b) { b.resize(300); }, nullptr},
      {"cut in the rows", [](auto& b) { b.resize(b.size() - 1); }, nullptr},
      {"size field past the end", [](auto& b) { Put32(b, 2, 0x7FFFFFFF); }, nullptr},
      {"bits offset past the size", [](auto& b) { Put32(b, 10, static_cast<std::uint32_t>(b.size() + 4)); }, nullptr},
      {"bits offset in the headers", [](auto& b) { Put32(b, 10, 20); }, nullptr},
      {"bits offset in the table", [](auto& b) { Put32(b, 10, 54 + 100); }, nullptr},
      {"huge width", [](auto& b) { Put32(b, 18, 0x7FFFFFFF); }, nullptr},
      {"huge height", [](auto& b) { Put32(b, 22, 0x40000000); }, nullptr},
      {"rows for more lines", [](auto& b) { Put32(b, 22, 3); }, nullptr},
      {"zero width", [](auto& b) { Put32(b, 18, 0); }, nullptr},
      {"negative width", [](auto& b) { Put32(b, 18, 0xFFFFFFFE); }, nullptr},
      {"top-down rows", [](auto& b) { Put32(b, 22, 0xFFFFFFFE); }, nullptr},
      {"bit count 3", [](auto& b) { Put16(b, 28, 3); }, nullptr},
      {"bit count 0", [](auto& b) { Put16(b, 28, 0); }, nullptr},
      {"bit count 64", [](auto& b) { Put16(b, 28, 64); }, nullptr},
      {"run-length compressed", [](auto& b) { Put32(b, 30, 1); }, nullptr},
      {"more colours than the depth has", [](auto& b) { Put32(b, 46, 257); }, nullptr},
      {"a colour count near 2^32", [](auto& b) { Put32(b, 46, 0xFFFFFFFF); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that the damage of one does not carry over into the next.
    std::vector<std::uint8_t> bytes = good;
    c.spoil(bytes);
    CDib dib;
    ASSERT_TRUE(dib.ReadBytes(good.data(), good.size()));  // a bitmap before: gone after the failure
    EXPECT_FALSE(dib.ReadBytes(bytes.data(), bytes.size()));
    EXPECT_FALSE(dib.IsValid());
    EXPECT_EQ(dib.Width(), 0);
    // The good bitmap has 8 bits and thus a palette, so a null here shows that the failed read
    // dropped it.
    EXPECT_EQ(dib.GetPalette(), nullptr);
    EXPECT_FALSE(dib.LastError().empty());
    if (c.reason) EXPECT_EQ(dib.LastError(), c.reason);
    // Drawing without a bitmap must fail before it reaches the device, and the recorder proves
    // that no call was made.
    CRecordDC dc;
    EXPECT_FALSE(dib.Draw(&dc, 0, 0));
    EXPECT_TRUE(dc.Calls().empty());
  }
}

TEST(Dib, ReadsFromAFileAtItsPositionAndFromAPath) {
  qitest::TempDir dir;
  const std::vector<std::uint8_t> bmp = MakeBmp(24, {{0x112233, 0x445566}, {0x778899, 0xAABBCC}});
  const std::string path = dir / "x.bmp";
  {
    std::ofstream out(path, std::ios::binary);
    // Four bytes ahead of the bitmap: the offsets in its headers then hold only if Read counts
    // them from the current position and not from the start of the file.
    out << "lead";
    out.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  }
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  file.Seek(4, CFile::begin);
  CDib dib;
  ASSERT_TRUE(dib.Read(file)) << dib.LastError();
  EXPECT_EQ(dib.PixelColor(0, 0), RGB(0x11, 0x22, 0x33));
  EXPECT_EQ(dib.PixelColor(1, 1), RGB(0xAA, 0xBB, 0xCC));
  EXPECT_TRUE(dib.IsFromFile());
  // Reading by path starts at byte 0 and meets "le" where the signature should be.
  EXPECT_FALSE(dib.Read((dir / "x.bmp").c_str())) << "the lead bytes are not BM";
  EXPECT_EQ(dib.LastError(), "Error:Unexpected file type, not a DIB\n");
  EXPECT_FALSE(dib.Read((dir / "missing.bmp").c_str()));
}

TEST(Dib, SizesAndColourCountsOfEachDepth) {
  struct Case {
    int bits;
    int colors;
    // rowBytes is padded to 4, bytesFor8 is not: it is the row of the same width at 8 bits, hence
    // 5 for every depth.
    std::size_t rowBytes, bytesFor8;
  };
  // Five pixels wide: rows of 1, 3, 5, 10, 15 and 20 bytes rounded up to 4.
  const Case cases[] = {{1, 2, 4, 5}, {4, 16, 4, 5}, {8, 256, 8, 5}, {16, 0, 12, 5}, {24, 0, 16, 5}, {32, 0, 20, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    const std::vector<std::uint8_t> bmp = MakeBmp(c.bits, {{0, 1, 0, 1, 0}, {1, 1, 1, 1, 1}});
    CDib dib;
    ASSERT_TRUE(dib.ReadBytes(bmp.data(), bmp.size())) << dib.LastError();
    EXPECT_EQ(dib.GetColorCount(), c.colors);
    EXPECT_EQ(dib.AlignedRowBytes(), c.rowBytes);
    EXPECT_EQ(dib.BytesForBits(8), c.bytesFor8);
    // Rounds up to whole bytes only: five pixels of 1 bit need (5 + 7) / 8 = 1 byte, while the
    // aligned row takes 4.
    EXPECT_EQ(dib.BytesForBits(c.bits), (5 * static_cast<std::size_t>(c.bits) + 7) / 8);
    // What we write reads back the same.
    const std::vector<std::uint8_t> again = dib.FileBytes();
    CDib back;
    ASSERT_TRUE(back.ReadBytes(again.data(), again.size())) << back.LastError();
    // Colours are compared instead of bytes, so the depths with a table test their indices and the
    // written table together.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(back.PixelColor(x, y), dib.PixelColor(x, y)) << x << "," << y;
    // Headers, table and two padded rows, with nothing after them; at 8 bits 54 + 1024 + 16 =
    // 1094.
    EXPECT_EQ(again.size(), 54 + 4 * static_cast<std::size_t>(c.colors) + 2 * c.rowBytes);
  }
}

TEST(Dib, FromABitmapAndFromAResource) {
  // Six different colours, listed by rows from the top, so a swapped channel, a flipped row or a
  // mirrored column would show in the pixel loop below.
  const std::vector<COLORREF> px = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12), RGB(13, 14, 15), RGB(16, 17, 18)};
  platform::RegisterBitmap(4242, 3, 2, px);
  CDib dib;
  ASSERT_TRUE(dib.LoadBitmapResource(4242)) << dib.LastError();
  EXPECT_EQ(dib.GetBitCount(), 24);
  // Just the info header: at 24 bits no colour table follows it.
  EXPECT_EQ(dib.InfoBlockSize(), 40u);
  EXPECT_EQ(dib.GetBitsSize(), 2 * 12u);  // 9 bytes a row rounded to 12
  EXPECT_EQ(dib.GetInfo()->bmiHeader.biSizeImage, 24u);
  EXPECT_FALSE(dib.IsFromFile());
  EXPECT_EQ(dib.GetPalette(), nullptr);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(dib.PixelColor(x, y), px[static_cast<size_t>(3 * y + x)]);
  // No bitmap is registered under this number; the failed load also discards the one loaded
  // before.
  EXPECT_FALSE(dib.LoadBitmapResource(4243));
  EXPECT_FALSE(dib.IsValid());
  CBitmap empty;
  CDC desktop;
  EXPECT_FALSE(dib.CreateFromBitmap(&desktop, &empty));
  EXPECT_EQ(dib.LastError(), "Error:the bitmap has no pixels\n");
}

TEST(Dib, FailedWriteKeepsTheOldFile) {
  qitest::TempDir dir;
  const std::string path = dir / "keep.bmp";
  // The temporary stream closes at the end of the statement, so "old" is in the file before Write
  // is tried.
  std::ofstream(path) << "old";
  CDib empty;
  // Opening the path for writing would already empty the file, so the missing bitmap has to be
  // noticed before that.
  EXPECT_FALSE(empty.Write(path.c_str()));
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  const std::vector<std::uint8_t> bmp = MakeBmp(8, {{1}});
  CDib dib;
  ASSERT_TRUE(dib.ReadBytes(bmp.data(), bmp.size()));
  // This bitmap is valid, so the failure comes from the missing folder.
  EXPECT_FALSE(dib.Write((dir / "no/such/folder/x.bmp").c_str()));
}

// The colours of a device row.
std::vector<COLORREF> Row(CRasterDC& dc, int y, int x0, int x1) {
  std::vector<COLORREF> out;
  for (int x = x0; x < x1; ++x) out.push_back(dc.GetPixel(x, y));
  return out;
}

TEST(Dib, DrawingCombinesBySourceCopyOrAnd) {
  // 2 x 2: top row red, green; bottom row blue, white.
  const std::vector<std::uint8_t> bmp = MakeBmp(24, {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}});
  CDib dib;
  ASSERT_TRUE(dib.ReadBytes(bmp.data(), bmp.size()));
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255), white = RGB(255, 255, 255);
  // The three channels differ, so each AND result tells which of them was kept: red leaves 0x80,
  // green 0xF0, blue 0x0F, and white leaves the whole colour.
  const COLORREF under = RGB(0x80, 0xF0, 0x0F);
  const COLORREF andRed = RGB(0x80, 0, 0), andGreen = RGB(0, 0xF0, 0), andBlue = RGB(0, 0, 0x0F);
  struct Case {
    DWORD rop;
    std::vector<COLORREF> top, bottom;
  };
  const Case cases[] = {{SRCCOPY, {red, green}, {blue, white}}, {SRCAND, {andRed, andGreen}, {andBlue, under}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rop);
    {
      // Each drawing gets a new device filled with `under`; a second AND on the same surface would
      // work on the result of the first.
      CRasterDC dc(8, 8);
      CRect all(0, 0, 8, 8);
      dc.FillSolidRect(&all, under);
      ASSERT_TRUE(dib.Draw(&dc, 3, 4, c.rop));
      // One pixel more is read on both sides, so drawing too wide or shifted by a pixel fails as
      // well.
      EXPECT_EQ(Row(dc, 4, 2, 6), (std::vector<COLORREF>{under, c.top[0], c.top[1], under}));
      EXPECT_EQ(Row(dc, 5, 2, 6), (std::vector<COLORREF>{under, c.bottom[0], c.bottom[1], under}));
      EXPECT_EQ(Row(dc, 6, 2, 6), std::vector<COLORREF>(4, under));
    }
    {
      // Stretched to 4 x 4: each pixel a 2 x 2 block.
      CRasterDC dc(8, 8);
      CRect all(0, 0, 8, 8);
      dc.FillSolidRect(&all, under);
      ASSERT_TRUE(dib.Stretch(&dc, 1, 1, 4, 4, c.rop));
      for (int y : {1, 2})
        EXPECT_EQ(Row(dc, y, 0, 6), (std::vector<COLORREF>{under, c.top[0], c.top[0], c.top[1], c.top[1], under}));
      for (int y : {3, 4})
        EXPECT_EQ(Row(dc, y, 0, 6),
                  (std::vector<COLORREF>{under, c.bottom[0], c.bottom[0], c.bottom[1], c.bottom[1], under}));
      EXPECT_EQ(Row(dc, 5, 0, 6), std::vector<COLORREF>(6, under));
    }
    {
      // Paint: the bitmap's bottom-right pixel (top-down source rectangle) to (6, 0).
      CRasterDC dc(8, 8);
      CRect all(0, 0, 8, 8);
      dc.FillSolidRect(&all, under);
      // The result is the number of rows set. Were the source rectangle counted from the bottom,
      // the copy would bring green instead of white.
      EXPECT_EQ(dib.Paint(&dc, CRect(6, 0, 7, 1), CRect(1, 1, 2, 2), c.rop), 1);
      EXPECT_EQ(Row(dc, 0, 5, 8), (std::vector<COLORREF>{under, c.bottom[1], under}));
      EXPECT_EQ(Row(dc, 1, 5, 8), std::vector<COLORREF>(3, under));
    }
  }
}

TEST(Dib, DrawingCallsOnTheRecordingDevice) {
  const std::vector<std::uint8_t> eight = MakeBmp(8, {{1, 2}}), rgb = MakeBmp(24, {{1, 2}});
  CDib paletted, plain;
  ASSERT_TRUE(paletted.ReadBytes(eight.data(), eight.size()));
  ASSERT_TRUE(plain.ReadBytes(rgb.data(), rgb.size()));
  ASSERT_NE(paletted.GetPalette(), nullptr);
  EXPECT_EQ(paletted.GetPalette()->GetEntryCount(), 256);
  CRecordDC dc;
  paletted.Stretch(&dc, 1, 2, 30, 40, SRCAND);
  // The palette must be selected and realized before the pixels go out, and the last call puts
  // another palette back so that the device does not keep the bitmap's. Mode 3 is COLORONCOLOR,
  // 8800c6 is SRCAND.
  EXPECT_EQ(dc.Text(),
            "SelectPalette(256,0)\nRealizePalette()\nSetStretchBltMode(3)\nStretchDIBits(1,2,30,40,0,0,2,1,8800c6)\n"
            "SelectPalette(0,0)\n");
  dc.ClearCalls();
  plain.Draw(&dc, 5, 6);
  // Draw is a stretch at the bitmap's own size, 2 by 1, with SRCCOPY (cc0020) when no operation is
  // given. Without a palette both palette calls are missing.
  EXPECT_EQ(dc.Text(), "SetStretchBltMode(3)\nStretchDIBits(5,6,2,1,0,0,2,1,cc0020)\n");
  dc.ClearCalls();
  plain.Paint(&dc, CRect(1, 1, 3, 2), CRect(0, 0, 2, 1), SRCAND);
  // With equal rectangles Paint sets the pixels directly, so no stretch mode is needed. After the
  // position and size come the source corner 0,0, the first row 0 and the row count 1.
  EXPECT_EQ(dc.Text(), "SetDIBitsToDevice(1,1,2,1,0,0,0,1,8800c6)\n");
}

TEST(DibBlits, UnknownOperationsAndHeadersDrawNothing) {
  const std::vector<std::uint8_t> rgb = MakeBmp(24, {{0xFF0000}});
  CDib dib;
  ASSERT_TRUE(dib.ReadBytes(rgb.data(), rgb.size()));
  CRasterDC dc(4, 4);
  // The result 0 means that no rows were drawn; the pixel check below confirms that the surface
  // kept its white.
  EXPECT_EQ(dc.StretchDIBits(0, 0, 2, 2, 0, 0, 1, 1, dib.GetBits(), dib.GetInfo(), DIB_RGB_COLORS, 0x12345678), 0);
  EXPECT_EQ(dc.SetDIBitsToDevice(0, 0, 1, 1, 0, 0, 0, 1, dib.GetBits(), nullptr, DIB_RGB_COLORS), 0);
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 255, 255));
  // Rows outside the band the bits hold are not drawn.
  EXPECT_EQ(dc.SetDIBitsToDevice(0, 0, 1, 1, 0, 0, 5, 1, dib.GetBits(), dib.GetInfo(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 255, 255));
}

}  // namespace
