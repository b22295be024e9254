// The device-independent bitmap: BMP reading and writing, creation from a bitmap and
// drawing through the device-independent blits.
#include "dib.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

#include "byte_reader.h"
#include "afx_file.h"
#include "whole_file.h"

namespace {

constexpr std::size_t kFileHeader = 14, kInfoHeader = 40, kTableBytes = 1024;
constexpr std::size_t kFileBlock = kInfoHeader + kTableBytes;  // the header block read from a file
// The largest pixel store made (a bitmap beyond it is refused as unallocatable), and the
// largest file read.
constexpr std::uint64_t kMaxRows = std::uint64_t{256} << 20, kMaxFile = std::uint64_t{1} << 30;
// Bounding both sides keeps the 64-bit size products in ReadBytes far from overflow.
constexpr LONG kMaxSide = 1 << 16;

// Least significant byte first, whatever the host order: 1078 (0x436) is stored as 36 04 00 00.
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(v >> (8 * k));
}
void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, and (120 + 31) / 32 * 4
// gives 16 bytes.
std::uint64_t RowBytesFor(std::uint64_t width, std::uint64_t bits) { return (width * bits + 31) / 32 * 4; }

// Loads field by field, so p needs no alignment, but 40 bytes must be readable there. PutInfo
// writes the same layout, and the offsets of the two have to stay in step.
BITMAPINFOHEADER ParseInfo(const std::uint8_t* p) {
  BITMAPINFOHEADER h{};
  h.biSize = byteio::load_u32le(p);
  h.biWidth = static_cast<LONG>(byteio::load_u32le(p + 4));
  h.biHeight = static_cast<LONG>(byteio::load_u32le(p + 8));
  h.biPlanes = byteio::load_u16le(p + 12);
  h.biBitCount = byteio::load_u16le(p + 14);
  h.biCompression = byteio::load_u32le(p + 16);
  h.biSizeImage = byteio::load_u32le(p + 20);
  h.biXPelsPerMeter = static_cast<LONG>(byteio::load_u32le(p + 24));
  h.biYPelsPerMeter = static_cast<LONG>(byteio::load_u32le(p + 28));
  h.biClrUsed = byteio::load_u32le(p + 32);
  h.biClrImportant = byteio::load_u32le(p + 36);
  return h;
}

void PutInfo(std::uint8_t* p, const BITMAPINFOHEADER& h) {
  Put32(p, h.biSize);
  Put32(p + 4, static_cast<std::uint32_t>(h.biWidth));
  Put32(p + 8, static_cast<std::uint32_t>(h.biHeight));
  Put16(p + 12, h.biPlanes);
  Put16(p + 14, h.biBitCount);
  Put32(p + 16, h.biCompression);
  Put32(p + 20, h.biSizeImage);
  Put32(p + 24, static_cast<std::uint32_t>(h.biXPelsPerMeter));
  Put32(p + 28, static_cast<std::uint32_t>(h.biYPelsPerMeter));
  Put32(p + 32, h.biClrUsed);
  Put32(p + 36, h.biClrImportant);
}

bool KnownDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

}  // namespace

// Drops whatever was built so far, so a failed load never leaves half a bitmap. The reason is
// stored after Clear, which itself leaves m_strError alone; returning FALSE lets callers leave in
// one statement.
BOOL CDib::Fail(const char* reason) {
  Clear();
  m_strError = reason;
  return FALSE;
}

void CDib::Clear() {
  m_info.reset();
  m_nInfoBytes = 0;
  m_rows.clear();
  // clear() keeps the capacity; this asks for the memory of a large bitmap to be given back as
  // well.
  m_rows.shrink_to_fit();
  m_palette.reset();
  m_bFromFile = FALSE;
}

int CDib::GetColorCount() const {
  switch (GetBitCount()) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

int CDib::GetPaletteEntries() const {
  if (!m_info) return 0;
  const DWORD used = m_info->bmiHeader.biClrUsed;
  // A stated count wins, capped at the 256 entries of the table. Zero stands for the full range of
  // the depth, so 4 bits give 1 << 4 = 16, and depths above 8 give none.
  if (used != 0) return static_cast<int>(std::min<DWORD>(used, 256));
  return GetBitCount() <= 8 ? 1 << GetBitCount() : 0;
}

// The bytes one row fills without padding, rounded up: 10 pixels at 1 bit need (10 + 7) / 8 = 2,
// where AlignedRowBytes gives 4. A negative width or depth counts as 0.
std::size_t CDib::BytesForBits(int bits) const {
  return static_cast<std::size_t>((static_cast<std::uint64_t>(std::max(Width(), 0)) * static_cast<std::uint64_t>(std::max(bits, 0)) + 7) / 8);
}

std::size_t CDib::AlignedRowBytes() const {
  return static_cast<std::size_t>(RowBytesFor(static_cast<std::uint64_t>(std::max(Width(), 0)), static_cast<std::uint64_t>(GetBitCount())));
}

COLORREF CDib::PixelColor(int x, int y) const {
  return IsValid() ? GetDIBPixel(m_info.get(), m_rows.data(), x, y) : 0;
}

BOOL CDib::MakePalette() {
  m_palette.reset();
  // Above 8 bits the pixels hold their own colours. m_palette then stays null, and the drawing
  // methods take that as a sign to skip palette selection.
  if (!m_info || GetBitCount() > 8) return FALSE;
  auto palette = std::make_unique<LOGPALETTE>();
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(GetPaletteEntries());
  for (int k = 0; k < palette->palNumEntries; ++k) {
    const RGBQUAD& q = m_info->bmiColors[k];
    // RGBQUAD keeps blue first and PALETTEENTRY red first, so the channels are passed by name and
    // not copied as a block.
    palette->palPalEntry[k] = PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
  }
  auto made = std::make_unique<CPalette>();
  if (!made->CreatePalette(palette.get())) return FALSE;
  // Stored only after creation succeeded, so a non-null m_palette can be selected without another
  // test.
  m_palette = std::move(made);
  return TRUE;
}

// ------------------------------------------------------------------ reading

BOOL CDib::ReadBytes(const std::uint8_t* data, std::size_t size) {
  Clear();
  m_strError.clear();
  if (!data || size < 2 || data[0] != 'B' || data[1] != 'M') return Fail("Error:Unexpected file type, not a DIB\n");
  if (size < kFileHeader + 4) return Fail("Error:BMP file ends within its headers\n");
  // Checked as soon as the 18 bytes up to the header's size field are there, before the full 54
  // are asked for: a short file with another header kind is then named as such and not as cut off.
  if (byteio::load_u32le(data + kFileHeader) != kInfoHeader) return Fail("Error:OS2 PM BMP Format not supported\n");
  if (size < kFileHeader + kInfoHeader) return Fail("Error:BMP file ends within its headers\n");
  const std::uint64_t fileSize = byteio::load_u32le(data + 2), offset = byteio::load_u32le(data + 10);
  const BITMAPINFOHEADER h = ParseInfo(data + kFileHeader);
  // Zero and negative sides are refused, so top-down bitmaps, which carry a negative height, are
  // not read. The rest of the class can therefore count rows from the bottom.
  if (h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > kMaxSide || h.biHeight > kMaxSide)
    return Fail("Error:BMP size out of range\n");
  if (!KnownDepth(h.biBitCount)) return Fail("Error:BMP bit count not supported\n");
  if (h.biCompression != BI_RGB) return Fail("Error:Compressed BMP not supported\n");
  std::uint64_t entries = 0;
  if (h.biBitCount <= 8) {
    const std::uint64_t full = std::uint64_t{1} << h.biBitCount;
    if (h.biClrUsed > full) return Fail("Error:BMP colour count out of range\n");
    // Zero means a full table: 16 entries at 4 bits. A smaller stated count lets the bits begin
    // earlier in the file.
    entries = h.biClrUsed ? h.biClrUsed : full;
  }
  // At 8 bits with a full table the bits start at 14 + 40 + 1024 = 1078 or later, at 24 bits at 54
  // or later. This also keeps the subtraction for tableBytes from wrapping below zero.
  if (offset < kFileHeader + kInfoHeader + 4 * entries) return Fail("Error:BMP bits overlap its headers\n");
  // Bytes after the size in the file header are tolerated and ignored; a file shorter than that
  // size is refused, since the copy below runs up to fileSize.
  if (fileSize > size) return Fail("Error:BMP file shorter than its size field\n");
  if (fileSize < offset) return Fail("Error:BMP bits lie beyond its end\n");
  const std::uint64_t need = RowBytesFor(static_cast<std::uint64_t>(h.biWidth), h.biBitCount) * static_cast<std::uint64_t>(h.biHeight);
  // The subtraction cannot wrap because fileSize >= offset was settled above. For 3 x 2 pixels at
  // 24 bits, need is 12 * 2 = 24 bytes.
  if (fileSize - offset < need) return Fail("Error:BMP rows truncated\n");
  try {
    m_info = std::make_unique<BITMAPINFO>();
    m_info->bmiHeader = h;
    // The table: what lies between the header and the bits, at most 256 entries.
    const std::size_t tableBytes = static_cast<std::size_t>(std::min<std::uint64_t>(kTableBytes, offset - kFileHeader - kInfoHeader));
    // Entries the file does not supply stay zero, since make_unique cleared the structure. A
    // 24-bit file with its bits at 54 copies nothing here.
    std::memcpy(m_info->bmiColors, data + kFileHeader + kInfoHeader, tableBytes);
    // Takes all bytes up to fileSize, so m_rows may be longer than the rows need; FileBytes cuts
    // the surplus off again.
    m_rows.assign(data + offset, data + fileSize);
  } catch (const std::bad_alloc&) {
    return Fail("could not allocate data storage\n");
  }
  m_nInfoBytes = kFileBlock;
  // The result is ignored on purpose: FALSE is the normal answer for depths above 8 bits.
  MakePalette();
  m_bFromFile = TRUE;
  return TRUE;
}

BOOL CDib::Read(CFile& file) {
  try {
    const std::uint64_t start = file.GetPosition(), length = file.GetLength();
    // Only what lies after the current position is read, so a bitmap may begin inside a larger
    // file. The position moves on to the end of that file, not to the end of the bitmap. A start
    // at or past the end gives zero bytes, which ReadBytes refuses.
    const std::uint64_t rest = length > start ? length - start : 0;
    if (rest > kMaxFile) return Fail("Error:BMP file too large\n");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(rest));
    std::size_t got = 0;
    while (got < data.size()) {
      // Read may deliver less than asked, so the loop goes on, with at most 1 MiB a call, until
      // the buffer is full or nothing comes. ReadBytes is then given the count that arrived, not
      // the one expected.
      const UINT n = file.Read(data.data() + got, static_cast<UINT>(std::min<std::size_t>(data.size() - got, 1u << 20)));
      if (n == 0) break;
      got += n;
    }
    return ReadBytes(data.data(), got);
  } catch (...) {
    return Fail("Error:BMP file could not be read\n");
  }
}

BOOL CDib::Read(const char* path) {
  CFile file;
  if (!path || !file.Open(path, CFile::modeRead | CFile::typeBinary)) return Fail("Error:BMP file could not be opened\n");
  return Read(file);
}

BOOL CDib::LoadFromMemory(const std::uint8_t* fileHeader, const std::uint8_t* infoHeader,
                          const std::uint8_t* colorTable, const std::uint8_t* bits, std::size_t byteCount) {
  // Besides being non-null, the parts must be whole: 14 and 40 header bytes and 1024 table bytes
  // are copied whatever the depth, so a shorter colour table has to be padded by the caller.
  if (!fileHeader || !infoHeader || !colorTable || !bits) return Fail("Error:Unexpected file type, not a DIB\n");
  // One file of the parts: the rows right after a whole table.
  const std::uint32_t size = byteio::load_u32le(fileHeader + 2), offset = byteio::load_u32le(fileHeader + 10);
  // Both values are unsigned, so without this test size - offset would wrap to a huge count.
  if (size < offset) return Fail("Error:BMP bits lie beyond its end\n");
  // The smaller of what the header claims and what the caller has: a size of 1178 with offset 1078
  // claims 100 bytes, and with a byteCount of 80 only 80 are copied. ReadBytes then decides
  // whether the rows are complete.
  const std::size_t have = std::min<std::size_t>(size - offset, byteCount);
  constexpr std::size_t kBits = kFileHeader + kFileBlock;
  std::vector<std::uint8_t> file(kBits + have);
  std::memcpy(file.data(), fileHeader, kFileHeader);
  std::memcpy(file.data() + kFileHeader, infoHeader, kInfoHeader);
  std::memcpy(file.data() + kFileHeader + kInfoHeader, colorTable, kTableBytes);
  if (have) std::memcpy(file.data() + kBits, bits, have);
  Put32(file.data() + 2, static_cast<std::uint32_t>(file.size()));
  // The parts now lie at new places, so size and offset are rewritten to match: a 4-bit bitmap
  // whose bits began at 118 now has them at 1078.
  Put32(file.data() + 10, static_cast<std::uint32_t>(kBits));
  return ReadBytes(file.data(), file.size());
}

// ------------------------------------------------------------------ from a bitmap

BOOL CDib::CreateFromBitmap(CDC* dc, CBitmap* bitmap) {
  Clear();
  m_strError.clear();
  BITMAP bm{};
  if (!bitmap || !bitmap->GetBitmap(&bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
    return Fail("Error:the bitmap has no pixels\n");
  // Depths up to 8 are kept, and deeper bitmaps are all fetched as 24 bits, which need no colour
  // table.
  const int depth = bm.bmBitsPixel <= 8 ? bm.bmBitsPixel : 24;
  // Up to 8 bits the buffer has room for one byte per pixel, even where the rows are packed
  // tighter: 10 pixels at 1 bit get 12 bytes a row here, while biSizeImage below counts 4.
  const std::uint64_t rowBytes = RowBytesFor(static_cast<std::uint64_t>(bm.bmWidth), bm.bmBitsPixel <= 8 ? 8 : 24);
  const std::uint64_t storage = rowBytes * static_cast<std::uint64_t>(bm.bmHeight);
  try {
    // Thrown by hand so that a bitmap over the limit ends in the same message as a failed
    // allocation.
    if (storage > kMaxRows) throw std::bad_alloc();
    m_rows.assign(static_cast<std::size_t>(storage), 0);
  } catch (const std::bad_alloc&) {
    return Fail("could not allocate data storage\n");
  }
  const int colors = depth == 1 ? 2 : depth == 4 ? 16 : depth == 8 ? 256 : 0;
  m_info.reset(new (std::nothrow) BITMAPINFO());
  if (!m_info) return Fail("could not allocate BITMAPINFO struct\n");
  m_nInfoBytes = kInfoHeader + 4 * static_cast<std::size_t>(colors);
  BITMAPINFOHEADER& h = m_info->bmiHeader;
  h.biSize = kInfoHeader;
  h.biWidth = bm.bmWidth;
  h.biHeight = bm.bmHeight;
  h.biPlanes = bm.bmPlanes;
  h.biBitCount = static_cast<WORD>(depth);
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(RowBytesFor(static_cast<std::uint64_t>(bm.bmWidth), static_cast<std::uint64_t>(depth)) *
                                     static_cast<std::uint64_t>(bm.bmHeight));
  // GetDIBits takes the wanted format from the header, which must be complete by now, and fills in
  // the rows and the colour table. MakePalette reads that table and so has to come after it.
  const int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), m_rows.data(), m_info.get(), DIB_RGB_COLORS);
  if (lines < bm.bmHeight) return Fail("call to GetDIBits did not return full number of requested scan lines\n");
  MakePalette();
  m_bFromFile = FALSE;
  return TRUE;
}

BOOL CDib::LoadBitmapResource(UINT id) {
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(id)) return Fail("Error:no bitmap resource of that number\n");
  CDC desktop;
  return CreateFromBitmap(&desktop, &bitmap);
}

// ------------------------------------------------------------------ writing

std::vector<std::uint8_t> CDib::FileBytes() const {
  // An empty vector is the sign for "no bitmap"; both Write methods turn it into FALSE before they
  // touch the file.
  if (!IsValid()) return {};
  const std::size_t colors = static_cast<std::size_t>(GetColorCount());
  const std::size_t rows = AlignedRowBytes() * static_cast<std::size_t>(Height());
  // The table is written in full for the depth, whatever biClrUsed says: the bits begin at 1078
  // for 8 bits and at 54 for 24 bits.
  const std::size_t offset = kFileHeader + kInfoHeader + 4 * colors;
  std::vector<std::uint8_t> out(offset + rows, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out.data() + 2, static_cast<std::uint32_t>(out.size()));
  Put32(out.data() + 10, static_cast<std::uint32_t>(offset));
  BITMAPINFOHEADER h = m_info->bmiHeader;
  // Zero is allowed for uncompressed bitmaps and avoids passing on a size that came from another
  // file.
  h.biSizeImage = 0;
  PutInfo(out.data() + kFileHeader, h);
  std::memcpy(out.data() + kFileHeader + kInfoHeader, m_info->bmiColors, 4 * colors);
  // The smaller length guards both sides: surplus bytes in m_rows are dropped, and rows that are
  // missing stay zero.
  std::memcpy(out.data() + offset, m_rows.data(), std::min(rows, m_rows.size()));
  return out;
}

BOOL CDib::Write(CFile& file) {
  const std::vector<std::uint8_t> bytes = FileBytes();
  if (bytes.empty()) return FALSE;
  try {
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // Flushed inside the try, so an error that shows up only when buffered data goes out also
    // gives FALSE.
    file.Flush();
  } catch (...) {
    return FALSE;
  }
  return TRUE;
}

BOOL CDib::Write(const char* path) {
  const std::vector<std::uint8_t> bytes = FileBytes();
  if (!path || bytes.empty()) return FALSE;
  return whole_file::write_file(path, bytes.data(), bytes.size()) ? TRUE : FALSE;
}

// ------------------------------------------------------------------ drawing

BOOL CDib::Stretch(CDC* dc, int x, int y, int width, int height, DWORD rop) {
  if (!dc || !IsValid()) return FALSE;
  CPalette* old = nullptr;
  if (m_palette) {
    old = dc->SelectPalette(m_palette.get(), FALSE);
    dc->RealizePalette();
  }
  // Dropped rows and columns are discarded rather than merged, so shrinking mixes no colours. The
  // mode stays set on dc afterwards.
  dc->SetStretchBltMode(COLORONCOLOR);
  const int lines = dc->StretchDIBits(x, y, width, height, 0, 0, Width(), Height(), m_rows.data(), m_info.get(),
                                      DIB_RGB_COLORS, rop);
  // The previous palette goes back in, because m_palette belongs to this object and may be
  // destroyed while dc lives on.
  if (m_palette) dc->SelectPalette(old, FALSE);
  return lines > 0;
}

BOOL CDib::Draw(CDC* dc, int x, int y, DWORD rop) { return Stretch(dc, x, y, Width(), Height(), rop); }

// Copies without scaling: the size comes from source, and of destination only left and top count.
// An empty or reversed source draws nothing and returns 0.
int CDib::Paint(CDC* dc, const RECT& destination, const RECT& source, DWORD rop) {
  if (!dc || !IsValid()) return 0;
  const LONG w = source.right - source.left, h = source.bottom - source.top;
  if (w <= 0 || h <= 0) return 0;
  CPalette* old = nullptr;
  if (m_palette) {
    old = dc->SelectPalette(m_palette.get(), FALSE);
    dc->RealizePalette();
  }
  // The source row is counted from the bottom, as the rows are stored: with a height of 100, top
  // 10 and h 20, it is 100 - 10 - 20 = 70.
  const int lines = dc->SetDIBitsToDevice(destination.left, destination.top, static_cast<DWORD>(w), static_cast<DWORD>(h),
                                          source.left, Height() - source.top - h, 0, static_cast<UINT>(Height()),
                                          m_rows.data(), m_info.get(), DIB_RGB_COLORS, rop);
  if (m_palette) dc->SelectPalette(old, FALSE);
  return lines;
}

namespace fontadmin {
// Builds a complete 8-bit BMP file in memory. pixels holds width * height bytes without padding,
// and each colour array needs at least 16 entries.
std::vector<std::uint8_t> MakeGreyDib(const std::uint8_t* pixels, int width, int height, const std::uint8_t* red,
                                      const std::uint8_t* green, const std::uint8_t* blue) {
  // Rows are padded to 4 bytes: a width of 5 gives a stride of 8, and the 3 spare bytes stay zero.
  const int stride = (width + 3) / 4 * 4;
  const std::uint32_t rows = static_cast<std::uint32_t>(stride) * static_cast<std::uint32_t>(height);
  std::vector<std::uint8_t> out(1078 + rows, 0);
  auto put16 = [&out](size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  auto put32 = [&out](size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + static_cast<size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, rows + 1078);
  put32(10, 1078);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  put16(26, 1);
  put16(28, 8);
  put32(30, 0);
  put32(34, 0);
  put32(38, 23);
  put32(42, 23);
  // All 256 entries are declared, but only the first 16 are filled below; the others stay black,
  // so pixel values are meant to lie in 0 to 15.
  put32(46, 256);
  put32(50, 0);
  for (int k = 0; k < 16; ++k) {
    out[54 + 4 * k] = blue[k];
    out[55 + 4 * k] = green[k];
    out[56 + 4 * k] = red[k];
  }
  // Rows are copied in the order given. With a positive height BMP rows run from the bottom up, so
  // the first row of pixels becomes the lowest line of the picture.
  for (int r = 0; r < height; ++r)
    std::memcpy(out.data() + 1078 + static_cast<size_t>(r) * static_cast<size_t>(stride),
                pixels + static_cast<size_t>(r) * static_cast<size_t>(width), static_cast<size_t>(width));
  return out;
}
}  // namespace fontadmin
