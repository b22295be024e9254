// Device-independent bitmaps on the devices: GetDIBits at each depth, the blits at the
// small depths, mirrored under a mapping that turns y over, and bands of scan lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "afx_gdi.h"
#include "raster_dc.h"

namespace {

BITMAPINFO Header(int bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biBitCount = static_cast<WORD>(bits);
  return info;
}

TEST(DibBits, GetDIBitsAtEachDepthGivesBackTheBitmap) {
  // 3 x 2 with three colours: every depth holds them.
  const COLORREF a = RGB(200, 10, 10), b = RGB(10, 200, 10), c = RGB(10, 10, 200);
  const std::vector<COLORREF> px = {a, b, c, c, a, a};
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(3, 2, px));
  struct Case {
    int bits;
    std::size_t stride;
  };
  for (const Case& k : {Case{4, 4}, Case{8, 4}, Case{24, 12}, Case{32, 12}}) {
    SCOPED_TRACE(k.bits);
    BITMAPINFO info = Header(k.bits);
    ASSERT_EQ(GetDIBits(nullptr, &bitmap, 0, 2, nullptr, &info, DIB_RGB_COLORS), 2) << "header only";
    EXPECT_EQ(info.bmiHeader.biSizeImage, 2 * k.stride);
    std::vector<std::uint8_t> bits(2 * k.stride);
    ASSERT_EQ(GetDIBits(nullptr, &bitmap, 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(GetDIBPixel(&info, bits.data(), x, y), px[static_cast<size_t>(3 * y + x)]);
  }
  // One bit: two colours kept, the third the nearest of them.
  BITMAPINFO one = Header(1);
  std::vector<std::uint8_t> bits(8);
  ASSERT_EQ(GetDIBits(nullptr, &bitmap, 0, 2, bits.data(), &one, DIB_RGB_COLORS), 2);
  EXPECT_EQ(GetDIBPixel(&one, bits.data(), 0, 0), a);
  EXPECT_EQ(GetDIBPixel(&one, bits.data(), 1, 0), b);
  // A band of one line (the bottom one) and bands past the end.
  BITMAPINFO band = Header(24);
  std::vector<std::uint8_t> row(12);
  EXPECT_EQ(GetDIBits(nullptr, &bitmap, 0, 1, row.data(), &band, DIB_RGB_COLORS), 1);
  EXPECT_EQ(row[2], GetRValue(c));
  EXPECT_EQ(GetDIBits(nullptr, &bitmap, 1, 5, row.data(), &band, DIB_RGB_COLORS), 1);
  EXPECT_EQ(GetDIBits(nullptr, &bitmap, 2, 1, row.data(), &band, DIB_RGB_COLORS), 0);
  // What cannot serve.
  BITMAPINFO odd = Header(7);
  EXPECT_EQ(GetDIBits(nullptr, &bitmap, 0, 2, bits.data(), &odd, DIB_RGB_COLORS), 0);
  CBitmap none;
  BITMAPINFO fine = Header(24);
  EXPECT_EQ(GetDIBits(nullptr, &none, 0, 2, bits.data(), &fine, DIB_RGB_COLORS), 0);
}

TEST(DibBits, BlitsOfSmallDepthsMirroredWhereTheMappingTurns) {
  // 2 x 2 at 4 bits: indices 1 2 over 3 4 (top row first) of a table of greys.
  BITMAPINFO info = Header(4);
  info.bmiHeader.biWidth = 2;
  info.bmiHeader.biHeight = 2;
  for (int k = 0; k < 16; ++k) {
    const BYTE g = static_cast<BYTE>(k * 16);
    info.bmiColors[k] = RGBQUAD{g, g, g, 0};
  }
  const std::uint8_t rows[8] = {0x34, 0, 0, 0, 0x12, 0, 0, 0};  // bottom row first
  const COLORREF g1 = RGB(16, 16, 16), g2 = RGB(32, 32, 32), g3 = RGB(48, 48, 48), g4 = RGB(64, 64, 64);
  struct Case {
    const char* what;
    int viewportY;  // y extent of the mapping: -1 turns y over, logical 0 at device row originY
    int originY;
    std::vector<COLORREF> top, bottom;  // device rows 0 and 1, columns 0 and 1
  };
  const Case cases[] = {{"as is", 1, 0, {g1, g2}, {g3, g4}}, {"y turned over", -1, 2, {g3, g4}, {g1, g2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRasterDC dc(4, 4);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(1, c.viewportY);
    dc.SetViewportOrg(0, c.originY);
    ASSERT_EQ(dc.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, rows, &info, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(dc.GetPixel(0, 0), c.top[0]);
    EXPECT_EQ(dc.GetPixel(1, 0), c.top[1]);
    EXPECT_EQ(dc.GetPixel(0, 1), c.bottom[0]);
    EXPECT_EQ(dc.GetPixel(1, 1), c.bottom[1]);
  }
  // At the device point, unscaled: only the band the bits hold (the top row here).
  CRasterDC dc(4, 4);
  EXPECT_EQ(dc.SetDIBitsToDevice(1, 1, 2, 2, 0, 0, 1, 1, rows + 4, &info, DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(dc.GetPixel(1, 1), g1);
  EXPECT_EQ(dc.GetPixel(2, 1), g2);
  EXPECT_EQ(dc.GetPixel(1, 2), RGB(255, 255, 255));
  // Columns beside the bitmap are left as they were.
  CRasterDC beside(4, 4);
  EXPECT_EQ(beside.SetDIBitsToDevice(0, 0, 4, 1, -1, 1, 0, 2, rows, &info, DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(beside.GetPixel(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(beside.GetPixel(1, 0), g1);
  EXPECT_EQ(beside.GetPixel(2, 0), g2);
  EXPECT_EQ(beside.GetPixel(3, 0), RGB(255, 255, 255));
  // The recording device notes the raster operation.
  CRecordDC record;
  record.StretchDIBits(0, 0, 4, 4, 0, 0, 2, 2, rows, &info, DIB_RGB_COLORS, SRCAND);
  EXPECT_EQ(record.Calls().back(), "StretchDIBits(0,0,4,4,0,0,2,2,8800c6)");
}

}  // namespace
