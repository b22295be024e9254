// The TIFF preview: the palette raster painted contour by contour, the image builder
// that tells the EPS writer the TIFF's exact size in advance, and the TIFF writer.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "error_structure.h"
#include "preview_internal.h"
#include "ustral_state.h"

namespace ustral {
namespace {
// highest is both the largest colour number and the mask for one; empty pixels mean that tp_Init
// has not run.
struct PaletteRaster {
  int rows = 0, width = 0, bytes_per_row = 0, bits = 8, highest = 255;
  std::vector<unsigned char> pixels;
  std::vector<std::uint16_t> red, green, blue;
};
PaletteRaster g_raster;
bool g_palette_mode = false;

// The image prepared by sctiff for the writer.
struct Prepared {
  // Set by sctiff as its last step, so a call that gave up earlier leaves nothing for the writer.
  bool ready = false, palette = false;
  int width = 0, rows = 0, compression = 1;
  std::vector<unsigned char> data;
  std::vector<std::uint16_t> colormap;
  char date[20] = {};
};
Prepared g_tiff;

// Low byte first, to match the "II" byte order mark of the TIFF header.
void put16(std::vector<unsigned char>& b, std::uint16_t v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(std::vector<unsigned char>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void entry(std::vector<unsigned char>& b, std::uint16_t tag, std::uint16_t type,
           std::uint32_t count, std::uint32_t value) {
  put16(b, tag);
  put16(b, type);
  put32(b, count);
  put32(b, value);
}
// The directory must start at an even offset, so 5 data bytes take up 6.
long image_bytes_even(const Prepared& t) { return static_cast<long>((t.data.size() + 1) / 2 * 2); }
int entries(const Prepared& t) { return t.palette ? 16 : 14; }

// Carries on after partial writes and interrupted calls. A write of 0 bytes counts as failure, or
// the loop might never end.
bool write_all(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}
}  // namespace

void SetPreviewPaletteMode(bool on) { g_palette_mode = on; }

// Sizes are checked before the old raster is dropped. Up to 16 colours use 4 bits a pixel, two
// pixels a byte, so a width of 5 takes 3 bytes a row. All colours are black until tp_SetColor sets
// them.
short tp_Init(int colors, int rows, int width, int background) {
  if (rows > 31950 || width >= 31951) return 135;
  if (rows < 0 || width < 0) return 135;
  PaletteRaster& r = g_raster;
  r = PaletteRaster();
  r.rows = rows;
  r.width = width;
  r.bits = colors < 17 ? 4 : 8;
  r.highest = r.bits == 4 ? 15 : 255;
  r.bytes_per_row = r.bits == 4 ? (width + 1) / 2 : width;
  const int bg = background & r.highest;
  const unsigned char fill = static_cast<unsigned char>(r.bits == 4 ? (bg << 4 | bg) : bg);
  // The extra byte keeps pixels non-empty even for a raster without rows, since tp_Paint takes an
  // empty buffer as "not initialised".
  r.pixels.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(r.bytes_per_row) + 1, fill);
  r.red.assign(static_cast<std::size_t>(r.highest + 1), 0);
  r.green = r.red;
  r.blue = r.red;
  return 0;
}

// first and last count from 0 and both are painted. A number above the range is masked, so 17
// becomes 1 in a 4-bit raster.
short tp_Paint(int row, int first, int last, int number) {
  PaletteRaster& r = g_raster;
  if (r.pixels.empty()) return 133;
  if (row < 0 || row >= r.rows || first < 0 || last < first || last >= r.width) return 134;
  unsigned char* line = r.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(r.bytes_per_row);
  const unsigned char v = static_cast<unsigned char>(number & r.highest);
  for (int p = first; p <= last; ++p) {
    if (r.bits == 8) {
      line[p] = v;
    } else {
      unsigned char& b = line[p / 2];
      // The even pixel is the high half of the byte; the other half must survive.
      b = (p % 2 == 0) ? static_cast<unsigned char>((b & 0x0F) | (v << 4))
                       : static_cast<unsigned char>((b & 0xF0) | v);
    }
  }
  return 0;
}

short tp_PaintPicture(const ScanPicture& p, int number) {
  for (int row = 0; row < static_cast<int>(p.lines.size()); ++row) {
    const auto& v = p.lines[static_cast<std::size_t>(row)];
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
      // Positions count from 1 and the second of a pair is the first one no longer painted: the
      // pair 1, 4 means pixels 0 to 2.
      const int a = v[i] - 1, b = std::min<int>(v[i + 1] - 2, g_raster.width - 1);
      if (b < a) continue;
      const short s = tp_Paint(row, std::max(a, 0), b, number);
      if (s != 0) return s;
    }
  }
  return 0;
}

short tp_SetColor(int number, std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
  PaletteRaster& r = g_raster;
  if (r.red.empty()) return 133;
  if (number < 0 || number > r.highest) return 134;
  r.red[static_cast<std::size_t>(number)] = red;
  r.green[static_cast<std::size_t>(number)] = green;
  r.blue[static_cast<std::size_t>(number)] = blue;
  return 0;
}

void tp_End() { g_raster = PaletteRaster(); }

// Sets bits from the high end of each byte, so the pair 1, 4 gives 0xE0. It only adds bits, hence
// the row must be zeroed first, and it has no right limit, so the caller has to clip. The offset
// is added to the caller's line for good.
short PaintBitRow(std::vector<std::int16_t>& line, int offset, unsigned char* row) {
  for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
    line[i] = static_cast<std::int16_t>(line[i] + offset);
    line[i + 1] = static_cast<std::int16_t>(line[i + 1] + offset);
    for (int p = line[i] - 1; p <= line[i + 1] - 2; ++p)
      if (p >= 0) row[p / 8] = static_cast<unsigned char>(row[p / 8] | (0x80 >> (p % 8)));
  }
  return 0;
}

short PackBitsEncode(const unsigned char* d, int n, unsigned char* out, int& out_length) {
  int i = 0, o = 0;
  while (i < n) {
    if (i + 1 < n && d[i] == d[i + 1]) {
      int r = 1;
      while (i + r < n && r < 128 && d[i + r] == d[i]) ++r;
      // A run of r equal bytes is stored as 1 - r and the byte: 5 5 5 becomes 0xFE 0x05. With r at
      // most 128 the header never reaches 0x80, which PackBits reserves.
      out[o++] = static_cast<unsigned char>(1 - r);
      out[o++] = d[i];
      i += r;
      continue;
    }
    int j = i + 1;
    while (j < n && j - i < 128) {
      const bool three = j + 2 < n && d[j] == d[j + 1] && d[j] == d[j + 2];
      const bool pairs = j + 4 < n && d[j] == d[j + 1] && d[j + 3] == d[j + 4];
      if (three || pairs) break;
      ++j;
    }
    // Literal bytes follow their count less one, so 7 8 becomes 0x01 0x07 0x08.
    out[o++] = static_cast<unsigned char>(j - i - 1);
    std::memcpy(out + o, d + i, static_cast<std::size_t>(j - i));
    o += j - i;
    i = j;
  }
  out_length = o;
  return 0;
}

// Builds the image data and date for WriteTIFFPreview and returns the exact file size. In palette
// mode the picture is ignored and the raster is copied uncompressed, so painting must be finished
// by then.
short sctiff(ScanPicture& picture, int xres, int yres, int compression, long& size) {
  (void)xres;
  (void)yres;
  Prepared& t = g_tiff;
  t = Prepared();
  t.palette = g_palette_mode;
  if (t.palette) {
    PaletteRaster& r = g_raster;
    t.width = r.width;
    t.rows = r.rows;
    t.compression = 1;
    t.data.assign(r.pixels.begin(), r.pixels.begin() + static_cast<std::ptrdiff_t>(r.rows) * r.bytes_per_row);
    t.colormap.reserve(static_cast<std::size_t>(3 * (r.highest + 1)));
    // TIFF wants all reds, then all greens, then all blues.
    t.colormap.insert(t.colormap.end(), r.red.begin(), r.red.end());
    t.colormap.insert(t.colormap.end(), r.green.begin(), r.green.end());
    t.colormap.insert(t.colormap.end(), r.blue.begin(), r.blue.end());
  } else {
    t.width = static_cast<int>(picture.width);
    t.rows = static_cast<int>(picture.lines.size());
    if (t.width >= 31951 || t.rows > 31950) return 135;
    // Every value other than 32773, the PackBits code, means uncompressed.
    t.compression = compression == 32773 ? 32773 : 1;
    // A picture of width 0 still gets one byte a row and is reported as 1 wide below.
    const int bpr = (std::max(t.width, 1) + 7) / 8;
    std::vector<unsigned char> row(static_cast<std::size_t>(bpr) + 2);
    // PackBits never grows a row by more than one header byte in 128.
    std::vector<unsigned char> packed(static_cast<std::size_t>(bpr + bpr / 128 + 2));
    for (auto& line : picture.lines) {
      std::fill(row.begin(), row.end(), 0);
      // Pixels beyond the width are no part of the row.
      std::vector<std::int16_t> clipped;
      for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
        // With a width of 10, the pair -3, 20 becomes 1, 11, which is pixels 0 to 9.
        const int a = std::max<int>(line[i], 1), b = std::min<int>(line[i + 1], t.width + 1);
        if (a < b) {
          clipped.push_back(static_cast<std::int16_t>(a));
          clipped.push_back(static_cast<std::int16_t>(b));
        }
      }
      PaintBitRow(clipped, 0, row.data());
      if (t.compression == 32773) {
        int n = 0;
        PackBitsEncode(row.data(), bpr, packed.data(), n);
        t.data.insert(t.data.end(), packed.begin(), packed.begin() + n);
      } else {
        t.data.insert(t.data.end(), row.begin(), row.begin() + bpr);
      }
    }
    if (t.width == 0) t.width = 1;
  }
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // TIFF's DateTime is "YYYY:MM:DD HH:MM:SS" in exactly 20 bytes: every field is held to
  // its width.
  std::snprintf(t.date, sizeof t.date, "%04u:%02u:%02u %02u:%02u:%02u", (tm.tm_year + 1900u) % 10000u,
                (tm.tm_mon + 1u) % 100u, unsigned(tm.tm_mday) % 100u, unsigned(tm.tm_hour) % 100u,
                unsigned(tm.tm_min) % 100u, unsigned(tm.tm_sec) % 100u);
  t.ready = true;
  // Header, data, directory with its count and next offset, two resolutions, software name, date
  // and colour map. This must match what WriteTIFFPreview emits: 10 by 3 uncompressed pixels give
  // 8 + 6 + 168 + 6 + 16 + 8 + 20 = 232.
  size = 8 + image_bytes_even(t) + entries(t) * 12 + 6 + 16 + 8 + 20 +
         static_cast<long>(2 * t.colormap.size());
  return 0;
}

// Needs a successful sctiff before each call, because the prepared image is used up here. Returns
// 4 if there is none and 6 if writing fails.
short WriteTIFFPreview(int fd, int xres, int yres, int /*compression*/) {
  Prepared& t = g_tiff;
  if (!t.ready) {
    tp_End();
    return 4;
  }
  std::vector<unsigned char> b;
  const long data_even = image_bytes_even(t);
  const std::uint32_t dir = static_cast<std::uint32_t>(8 + data_even);
  b.push_back(0x49);
  b.push_back(0x49);
  put16(b, 42);
  put32(b, dir);
  b.insert(b.end(), t.data.begin(), t.data.end());
  if (t.data.size() % 2 != 0) b.push_back(0);
  const int n = entries(t);
  const std::uint32_t after = dir + static_cast<std::uint32_t>(n * 12 + 6);
  // Offsets count from the first TIFF byte, and the values must be appended below in this same
  // order.
  const std::uint32_t xr = after, yr = after + 8, sw = after + 16, dt = after + 24, cm = after + 44;
  put16(b, static_cast<std::uint16_t>(n));
  // TIFF requires ascending tags, and entries() must give the number written here.
  entry(b, 255, 3, 1, 1);
  entry(b, 256, 3, 1, static_cast<std::uint32_t>(t.width));
  entry(b, 257, 3, 1, static_cast<std::uint32_t>(t.rows));
  // Read from the raster itself, so tp_End must not run between sctiff and this call. Without the
  // tag TIFF assumes 1 bit.
  if (t.palette) entry(b, 258, 3, 1, static_cast<std::uint32_t>(g_raster.bits));
  entry(b, 259, 3, 1, static_cast<std::uint32_t>(t.compression));
  // 0 makes a cleared bit white, so the bits set by PaintBitRow show black.
  entry(b, 262, 3, 1, t.palette ? 3 : 0);
  entry(b, 263, 3, 1, 1);
  entry(b, 273, 4, 1, 8);
  entry(b, 274, 3, 1, 1);
  // The whole image is one strip, starting right after the 8-byte header.
  entry(b, 278, 4, 1, static_cast<std::uint32_t>(t.rows));
  // The true length, without the padding byte.
  entry(b, 279, 4, 1, static_cast<std::uint32_t>(t.data.size()));
  entry(b, 282, 5, 1, xr);
  entry(b, 283, 5, 1, yr);
  entry(b, 305, 2, 8, sw);
  entry(b, 306, 2, 20, dt);
  if (t.palette) entry(b, 320, 3, static_cast<std::uint32_t>(t.colormap.size()), cm);
  put32(b, 0);
  put32(b, static_cast<std::uint32_t>(xres));
  put32(b, 1);
  put32(b, static_cast<std::uint32_t>(yres));
  put32(b, 1);
  const char software[8] = "MORAK-W";
  b.insert(b.end(), software, software + 8);
  b.insert(b.end(), t.date, t.date + 20);
  for (auto v : t.colormap) put16(b, v);
  const bool ok = write_all(fd, b.data(), b.size());
  // Both the image and the raster are released even when the write failed.
  t = Prepared();
  tp_End();
  return ok ? 0 : 6;
}

}  // namespace ustral
