// The device-independent blits of CDC: the DIB rows are turned into colours here, the
// device puts them on its surface (DevStretchPixels).
#include <algorithm>
#include <cstdint>

#include "afx_gdi.h"

namespace {

// The colour of pixel x of one DIB row; the header was checked by ReadableHeader.
COLORREF RowPixel(const BYTE* row, int x, int bits, const RGBQUAD* table, int tableSize) {
  int index = 0;
  switch (bits) {
    // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 shifted right by 5.
    case 1: index = (row[x / 8] >> (7 - x % 8)) & 1; break;
    case 4: index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F; break;
    case 8: index = row[x]; break;
    case 16: {
      const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
      // Repeats the top three bits below the five, so that the full range is reached: 31 becomes
      // 255, 16 becomes 132.
      auto five = [](unsigned c) { return static_cast<BYTE>((c << 3) | (c >> 2)); };
      return RGB(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31));
    }
    case 24: return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case 32: return RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    default: return 0;
  }
  // An index past the table, possible when biClrUsed is small, gives black instead of a read
  // beyond the table.
  if (index >= tableSize) return 0;
  return RGB(table[index].rgbRed, table[index].rgbGreen, table[index].rgbBlue);
}

// The gate for everything that reads a DIB here: 40-byte header, uncompressed, positive sizes.
// Since a negative height is refused, the other functions may count rows from the bottom.
bool ReadableHeader(const BITMAPINFO* info) {
  if (!info) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize != 40 || h.biWidth <= 0 || h.biHeight <= 0 || h.biCompression != BI_RGB) return false;
  switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: return true;
    default: return false;
  }
}

// Rows are padded to a multiple of four bytes: 10 pixels at 24 bits are 240 bits, which gives 32
// bytes. Widening before the product keeps it from overflowing.
std::size_t RowBytes(const BITMAPINFOHEADER& h) {
  return (static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4;
}

// Zero for depths without a table. A biClrUsed of 0 or out of range means a full table: at 4 bits,
// 5 gives 5, while 0 and 20 give 16.
int TableSize(const BITMAPINFOHEADER& h) {
  if (h.biBitCount > 8) return 0;
  const int full = 1 << h.biBitCount;
  return h.biClrUsed > 0 && h.biClrUsed < static_cast<DWORD>(full) ? static_cast<int>(h.biClrUsed) : full;
}

// The source rectangle (sx, sy from the bottom row, w by h) as colours from its top
// row; rows outside the scan band or the bitmap are marked missing, as are columns
// outside the bitmap (drawn as nothing).
bool Gather(const BITMAPINFO* info, const void* bits, int sx, int sy, int w, int h, long startScan, long scanLines,
            CDC::BlitSource& out) {
  if (!ReadableHeader(info) || !bits || w <= 0 || h <= 0) return false;
  const BITMAPINFOHEADER& hd = info->bmiHeader;
  const std::size_t stride = RowBytes(hd);
  const int tableSize = TableSize(hd);
  out.width = w;
  out.height = h;
  out.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  out.rowPresent.assign(static_cast<std::size_t>(h), 0);
  const auto* base = static_cast<const BYTE*>(bits);
  // With sy = 2 and h = 3, output rows 0, 1, 2 come from bitmap rows 4, 3, 2.
  for (int r = 0; r < h; ++r) {
    // Output row r (from the top of the rectangle) is bitmap row sy + h - 1 - r from the bottom.
    const long bottomRow = static_cast<long>(sy) + h - 1 - r;
    if (bottomRow < 0 || bottomRow >= hd.biHeight || bottomRow < startScan || bottomRow >= startScan + scanLines)
      continue;
    // The buffer starts at row startScan, not at row 0: with startScan 10, bitmap row 12 is the
    // third row in it.
    const BYTE* row = base + static_cast<std::size_t>(bottomRow - startScan) * stride;
    out.rowPresent[static_cast<std::size_t>(r)] = 1;
    for (int c = 0; c < w; ++c) {
      const long x = static_cast<long>(sx) + c;
      if (x < 0 || x >= hd.biWidth) continue;
      out.pixels[static_cast<std::size_t>(r) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c)] =
          RowPixel(row, static_cast<int>(x), hd.biBitCount, info->bmiColors, tableSize);
    }
  }
  return true;
}

bool KnownRop(DWORD rop) {
  COLORREF unused;
  return ApplyBlitROP(rop, 0, 0, &unused);
}

}  // namespace

// y counts from the top, so y = 0 reads the last stored row; the buffer must hold the whole
// bitmap. Bad input gives 0, the same value as a black pixel.
COLORREF GetDIBPixel(const BITMAPINFO* info, const void* bits, int x, int y) {
  if (!ReadableHeader(info) || !bits) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (x < 0 || y < 0 || x >= h.biWidth || y >= h.biHeight) return 0;
  const BYTE* row = static_cast<const BYTE*>(bits) + static_cast<std::size_t>(h.biHeight - 1 - y) * RowBytes(h);
  return RowPixel(row, x, h.biBitCount, info->bmiColors, TableSize(h));
}

BOOL ApplyBlitROP(DWORD rop, COLORREF s, COLORREF d, COLORREF* out) {
  COLORREF r;
  switch (rop) {
    case SRCCOPY: r = s; break;
    case SRCAND: r = s & d; break;
    case SRCPAINT: r = s | d; break;
    case SRCINVERT: r = s ^ d; break;
    case NOTSRCCOPY: r = ~s; break;
    default: return FALSE;
  }
  // The complement in NOTSRCCOPY also sets the high byte, which is no colour: ~0x0000FF is cut to
  // 0xFFFF00.
  if (out) *out = r & 0xFFFFFF;
  return TRUE;
}

BOOL CPalette::CreatePalette(const LOGPALETTE* palette) {
  // The old entries go first, so a refused call leaves the palette empty.
  m_entries.clear();
  if (!palette || palette->palNumEntries == 0) return FALSE;
  const int n = std::min<int>(palette->palNumEntries, 256);
  m_entries.assign(palette->palPalEntry, palette->palPalEntry + n);
  m_created = true;
  return TRUE;
}

int CDC::SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                           UINT scanLines, const void* bits, const BITMAPINFO* info, UINT colorUse, DWORD rop) {
  Note("SetDIBitsToDevice(%d,%d,%lu,%lu,%d,%d,%u,%u,%lx)", x, y, static_cast<unsigned long>(width),
       static_cast<unsigned long>(height), xSrc, ySrc, startScan, scanLines, static_cast<unsigned long>(rop));
  if (colorUse != DIB_RGB_COLORS || !KnownRop(rop) || width == 0 || height == 0 || width > 1u << 16 ||
      height > 1u << 16)
    return 0;
  if (!ReadableHeader(info)) return 0;
  // Columns left or right of the bitmap are not drawn.
  long left = xSrc, right = static_cast<long>(xSrc) + static_cast<long>(width);
  // With xSrc = -3, width = 10 and a bitmap 5 wide, left is 0 and right is 5.
  left = std::max(left, 0L);
  right = std::min<long>(right, info->bmiHeader.biWidth);
  if (right <= left) return 0;
  BlitSource source;
  if (!Gather(info, bits, static_cast<int>(left), ySrc, static_cast<int>(right - left), static_cast<int>(height), startScan,
              scanLines, source))
    return 0;
  const POINT a = ToDevice(x, y);
  // Shifts the target by the columns cut off at the left, 3 in that example, so the rest keep
  // their places. Only the origin is mapped; the size stays one device pixel a source pixel.
  const LONG x0 = a.x + static_cast<LONG>(left - xSrc);
  const RECT to{x0, a.y, x0 + static_cast<LONG>(right - left), a.y + static_cast<LONG>(height)};
  DevStretchPixels(to, source, false, false, rop);
  // Rows that had data, which can be fewer than height when the scan band is partial.
  return static_cast<int>(std::count(source.rowPresent.begin(), source.rowPresent.end(), 1));
}

int CDC::StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                       const void* bits, const BITMAPINFO* info, UINT colorUse, DWORD rop) {
  Note("StretchDIBits(%d,%d,%d,%d,%d,%d,%d,%d,%lx)", x, y, width, height, xSrc, ySrc, srcWidth, srcHeight,
       static_cast<unsigned long>(rop));
  if (colorUse != DIB_RGB_COLORS || !KnownRop(rop) || srcWidth <= 0 || srcHeight <= 0 || srcWidth > 1 << 16 ||
      srcHeight > 1 << 16 || !ReadableHeader(info))
    return 0;
  BlitSource source;
  if (!Gather(info, bits, xSrc, ySrc, srcWidth, srcHeight, 0, info->bmiHeader.biHeight, source)) return 0;
  // Both corners are mapped, so a negative size or a mirrored mapping shows up as swapped corners.
  // The rectangle is then put in order and the swap passed on as two flags.
  const POINT a = ToDevice(x, y), b = ToDevice(x + width, y + height);
  const RECT to{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  // An empty target draws nothing but still counts as success.
  if (to.right > to.left && to.bottom > to.top) DevStretchPixels(to, source, b.x < a.x, b.y < a.y, rop);
  return srcHeight;
}

int CDC::SetStretchBltMode(int mode) {
  Note("SetStretchBltMode(%d)", mode);
  const int old = m_state.stretchMode;
  if (mode >= BLACKONWHITE && mode <= HALFTONE) m_state.stretchMode = mode;
  return old;
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground) {
  Note("SelectPalette(%d,%d)", palette ? palette->GetEntryCount() : 0, forceBackground ? 1 : 0);
  // Only the pointer is kept, so the palette must outlive its selection.
  CPalette* old = m_state.paletteObject;
  m_state.paletteObject = palette;
  return old;
}

UINT CDC::RealizePalette() {
  Note("RealizePalette()");
  return m_state.paletteObject ? static_cast<UINT>(m_state.paletteObject->GetEntryCount()) : 0;
}

// Writes rows from startScan on, bottom row first, into bits and returns their number. With bits
// null it only fills in the header and returns the height, so a caller can size its buffer from
// biSizeImage first.
int GetDIBits(CDC* dc, CBitmap* bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info, UINT usage) {
  (void)dc;
  if (!bitmap || !info || usage != DIB_RGB_COLORS || !bitmap->IsCreated()) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  const int depth = h.biBitCount;
  if (h.biSize != 40 || (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32)) return 0;
  const int width = bitmap->Width(), height = bitmap->Height();
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biCompression = BI_RGB;
  const std::size_t stride = RowBytes(h);
  h.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(height));
  if (!bits) return height;
  const std::vector<COLORREF>& px = bitmap->Pixels();
  // The colour table of the small depths: first distinct colours, then nearest.
  std::vector<COLORREF> table;
  const std::size_t tableMax = depth <= 8 ? std::size_t{1} << depth : 0;
  // Exact match, else a new entry while there is room, else the nearest by squared distance; best
  // is set by then, as a full table is not empty. With just black and white in a full table,
  // RGB(200, 200, 200) goes to white: 9075 against 120000.
  auto index = [&](COLORREF c) {
    long best = -1, bestD = 0;
    for (std::size_t k = 0; k < table.size(); ++k) {
      if (table[k] == c) return static_cast<int>(k);
      const long dr = GetRValue(c) - GetRValue(table[k]), dg = GetGValue(c) - GetGValue(table[k]),
                 db = GetBValue(c) - GetBValue(table[k]);
      const long d = dr * dr + dg * dg + db * db;
      if (best < 0 || d < bestD) best = static_cast<long>(k), bestD = d;
    }
    if (table.size() < tableMax) {
      table.push_back(c);
      return static_cast<int>(table.size() - 1);
    }
    return static_cast<int>(best);
  };
  // Walks the bitmap from its start, whatever band is asked for, so that calls for separate bands
  // get the same table and indexes.
  if (depth <= 8)
    for (COLORREF c : px) {
      if (table.size() >= tableMax) break;
      index(c);
    }
  auto* out = static_cast<BYTE*>(bits);
  int copied = 0;
  for (long r = startScan; r < static_cast<long>(startScan) + static_cast<long>(scanLines) && r < height; ++r) {
    BYTE* row = out + static_cast<std::size_t>(r - static_cast<long>(startScan)) * stride;
    // Needed because the small depths OR their bits in; it also zeroes the padding and the fourth
    // byte at 32 bits.
    std::fill(row, row + stride, BYTE{0});
    const COLORREF* src = px.data() + static_cast<std::size_t>(height - 1 - r) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      const COLORREF c = src[x];
      switch (depth) {
        case 1: row[x / 8] = static_cast<BYTE>(row[x / 8] | (index(c) & 1) << (7 - x % 8)); break;
        case 4: row[x / 2] = static_cast<BYTE>(row[x / 2] | (index(c) & 15) << (x % 2 ? 0 : 4)); break;
        case 8: row[x] = static_cast<BYTE>(index(c)); break;
        default: {
          BYTE* p = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(depth / 8);
          p[0] = static_cast<BYTE>(GetBValue(c)), p[1] = static_cast<BYTE>(GetGValue(c)), p[2] = static_cast<BYTE>(GetRValue(c));
        }
      }
    }
    ++copied;
  }
  // The table is written in full, so info needs room for 2, 16 or 256 entries; unused ones are
  // black.
  if (depth <= 8) {
    h.biClrUsed = 0;
    for (std::size_t k = 0; k < tableMax; ++k) {
      const COLORREF c = k < table.size() ? table[k] : 0;
      info->bmiColors[k] = RGBQUAD{static_cast<BYTE>(GetBValue(c)), static_cast<BYTE>(GetGValue(c)), static_cast<BYTE>(GetRValue(c)), 0};
    }
  }
  return copied;
}
