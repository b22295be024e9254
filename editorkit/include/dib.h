// A device-independent bitmap: the 40-byte information header with its colour table,
// the pixel rows (bottom row first, each padded to 4 bytes) and, at 8 bits or fewer, a
// logical palette made from the table. It reads and writes BMP files, builds itself
// from a bitmap or a bitmap resource and draws itself through the device-independent
// blits, combined with the surface by the caller's raster operation.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "afx_gdi.h"

class CFile;

class CDib {
 public:
  CDib() = default;
  virtual ~CDib() = default;
  CDib(const CDib&) = delete;
  CDib& operator=(const CDib&) = delete;

  // Copies the source rectangle of the bitmap (top-down coordinates) to the destination
  // rectangle without scaling; the rows drawn.
  virtual int Paint(CDC* dc, const RECT& destination, const RECT& source, DWORD rop = SRCCOPY);
  // The whole bitmap scaled into (x, y, width, height).
  virtual BOOL Stretch(CDC* dc, int x, int y, int width, int height, DWORD rop = SRCCOPY);
  // The whole bitmap at its own size.
  virtual BOOL Draw(CDC* dc, int x, int y, DWORD rop = SRCCOPY);
  // A BMP file: "BM", the 40-byte header, its colour table and rows of 1, 4, 8, 16, 24
  // or 32 bits without compression, every size and offset within the file. FALSE (with
  // the reason in LastError) for anything else; the bitmap is then empty.
  virtual BOOL Read(const char* path);
  virtual BOOL Read(CFile& file);
  // Writes the bitmap as a BMP file: through a temporary file, so a failed write leaves
  // an earlier file of the name as it was.
  virtual BOOL Write(const char* path);
  virtual BOOL Write(CFile& file);

  // The rows of a bitmap: 8 bits with the bitmap's colours at 8 bits or fewer, else 24.
  BOOL CreateFromBitmap(CDC* dc, CBitmap* bitmap);
  // The bitmap resource of the number (FALSE when the program has none).
  BOOL LoadBitmapResource(UINT id);
  // Takes a copy of a BMP held in memory as its parts: the 14-byte file header, the
  // information header, the colour table (1024 bytes) and byteCount bytes of rows.
  BOOL LoadFromMemory(const std::uint8_t* fileHeader, const std::uint8_t* infoHeader, const std::uint8_t* colorTable,
                      const std::uint8_t* bits, std::size_t byteCount);
  // The whole BMP file in memory (as Read takes it).
  BOOL ReadBytes(const std::uint8_t* data, std::size_t size);

  // Rebuilds the palette from the colour table; TRUE when there is one (8 bits or fewer).
  BOOL MakePalette();
  CPalette* GetPalette() { return m_palette.get(); }

  BOOL IsValid() const { return !m_rows.empty(); }
  int Width() const { return m_info ? m_info->bmiHeader.biWidth : 0; }
  int Height() const { return m_info ? m_info->bmiHeader.biHeight : 0; }
  int GetWidth() const { return Width(); }
  int GetHeight() const { return Height(); }
  int GetBitCount() const { return m_info ? m_info->bmiHeader.biBitCount : 0; }
  // 2, 16 or 256 for 1, 4 or 8 bits, else 0.
  int GetColorCount() const;
  // The entries of the palette: the header's colours-used field, or 2 to the bit count.
  int GetPaletteEntries() const;
  const RGBQUAD* GetColorTable() const { return m_info ? m_info->bmiColors : nullptr; }
  const BITMAPINFO* GetInfo() const { return m_info.get(); }
  // The bytes of the header block (1064 from a file, 40 + 4 per colour from a bitmap).
  std::size_t InfoBlockSize() const { return m_nInfoBytes; }
  const std::uint8_t* GetBits() const { return m_rows.data(); }
  std::size_t GetBitsSize() const { return m_rows.size(); }
  BOOL IsFromFile() const { return m_bFromFile; }
  // Whole bytes for width x bits, and a row rounded up to 32 bits.
  std::size_t BytesForBits(int bits) const;
  std::size_t AlignedRowBytes() const;
  // The colour of pixel (x, y) counted from the top left; 0 outside.
  COLORREF PixelColor(int x, int y) const;
  // Why the last creation or read failed (empty after success).
  const std::string& LastError() const { return m_strError; }
  // The BMP file the bitmap makes.
  std::vector<std::uint8_t> FileBytes() const;

 private:
  BOOL Fail(const char* reason);
  void Clear();

  std::unique_ptr<BITMAPINFO> m_info;
  std::size_t m_nInfoBytes = 0;
  std::vector<std::uint8_t> m_rows;
  std::unique_ptr<CPalette> m_palette;
  BOOL m_bFromFile = FALSE;
  std::string m_strError;
};

namespace fontadmin {
// The 8-bit device-independent bitmap of a grey image as a BMP file image: file header
// ("BM", size, offset 1078), a 40-byte information header (23 pixels a metre, 256
// colours), a 1024-byte colour table whose first 16 entries are the grey levels, then
// the rows (bottom row first) padded to 4 bytes. pixels holds width x height levels,
// row by row as the renderer gives them.
std::vector<std::uint8_t> MakeGreyDib(const std::uint8_t* pixels, int width, int height, const std::uint8_t* red,
                                      const std::uint8_t* green, const std::uint8_t* blue);
}  // namespace fontadmin
