// The library's entry points: a TIFF file or a bitmap in memory to one SC character, and
// the texts of the statuses in the library's own string table.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "ambrix.h"
#include "ambrix_internal.h"
#include "error_structure.h"
#include "module_state.h"
#include "ui_services.h"
#include "zio.h"

namespace ambrix {
State state;

namespace {
ErrorStructure errors;

// String table: the text of every status, and the text of all others.
constexpr UINT kUnknownText = 164;
AFX_MODULE_STATE& module_state() {
  static AFX_MODULE_STATE s(
      "Ambrix",
      {{100, "TIFF file successfully converted"},
       {113, "TIFF File could not be opened !"},
       {115, "Read error while reading TIFF file !"},
       {116, "Invalid byte order in TIFF file !"},
       {118, "Wrong offset to directory in TIFF file !"},
       {119, "Not enough tags in TIFF file !"},
       {120, "Cannot get enough memory !"},
       {121, "Wrong field type in TIFF file !"},
       {122, "Cannot convert color data - black and white images supported only !"},
       {123, "Cannot convert halftone data - black and white images supported only !"},
       {125, "Unsupported compression type in TIFF file !"},
       {126, "Bad byte fill order  in TIFF file !"},
       {127, "Bad scan direction in TIFF file !"},
       {128, "Defective TIFF file !"},
       {134, "Coordinate error in TIFF file !"},
       {135, "Error in CCITT Data in TIFF file !"},
       {136, "Error in rational data in TIFF file ! (devide by zero)"},
       {137, "Wrong version in TIFF file !"},
       {138, "TIFF image too large for an SC character !"},
       {kUnknownText, "An unknown error occured while converting TIFF to SC !"},
       {1000, "Cannot get enough memory !"},
       {1001, "TIFF->SC: Access to SC File failed !"},
       {1002, "TIFF->SC: Unable to create new SC file !"},
       {1003, "TIFF->SC: An error occured while writing the SC character to SC file !"},
       {1004, "TIFF->SC: Error: Could not update (write) SC file to disk !"},
       {1005, "TIFF->SC: Close error on SC file !"},
       {1006, "The pixelsize of the TIFF file does not match the pixel size of the existing SC file - choose a different SC file name !"},
       {32000, "TIFF->SC: SC data error"}});
  return s;
}

// The string of a status: 0 has its own entry, unknown statuses the general text.
UINT string_of(short status) {
  if (status == 0) return 100;
  if (status == kUnknownText || status == 100) return kUnknownText;
  const auto& table = module_state().strings;
  return table.count(static_cast<UINT>(static_cast<unsigned short>(status))) ? static_cast<UINT>(static_cast<unsigned short>(status)) : kUnknownText;
}

// Frees everything of one conversion.
void release() {
  if (state.store.file >= 0) clko_cv();
  state.store = CoordinateStore();
  state.params = TiffParameters();
  state.entries = {};
  state.picture = ScanLinePicture();
  state.bytes = State::ByteReader();
  clbu_ccit_cv();
}

// Trims the picture to its non-empty lines and moves the lowest black pixel to position 1.
void trim(ScanLinePicture& p) {
  std::int16_t* e = p.extents;
  const int first = e[4], last = e[5];
  const int lead = first - 1, trail = p.lines - last;
  if (lead > 0) p.line_starts.erase(p.line_starts.begin(), p.line_starts.begin() + lead);
  p.lines = last - first + 1;
  e[1] = static_cast<std::int16_t>(e[1] + lead);
  e[3] = static_cast<std::int16_t>(e[3] + trail);
  e[4] = 1;
  e[5] = static_cast<std::int16_t>(last - lead);
  e[2] = static_cast<std::int16_t>(e[5] - e[4] + 1);
  e[0] = static_cast<std::int16_t>(e[1] + e[2] + e[3]);
  const int shift = e[6] - 1;
  if (shift == 0) return;
  for (int l = 0; l < p.lines; ++l)
    for (std::int32_t w = p.line_starts[static_cast<std::size_t>(l)]; p.transitions[static_cast<std::size_t>(w)] != kEndMark; ++w)
      p.transitions[static_cast<std::size_t>(w)] = static_cast<std::int16_t>(p.transitions[static_cast<std::size_t>(w)] - shift);
}

short convert(const char* tiff_path, const char* sc_path, int number) {
  int file = -1;
  if (!tiff_path || !sc_path || zioopen(tiff_path, 0, 0, file) != 0) return failed("TiffToScan", kOpenFailed);
  short s = kOk;
  int big_endian = 0;
  s = readtifh(file, big_endian);
  if (s == kOk) s = readtifp(file, big_endian);
  const TiffParameters& p = state.params;
  // Rows beyond the 16-bit positions, and rows wider than the store's columns.
  if (s == kOk && (p.length > static_cast<std::uint32_t>(kMaxRows) || p.width > 32767u)) s = failed("TiffToScan", kTooLarge);
  if (s == kOk) {
    int words[4];
    if (!tiff_pixel_words(p, words)) s = failed("TiffToScan", kDefective);
  }
  if (s == kOk) {
    switch (p.compression) {
      case 1: s = t1sc_cv(file); break;
      case 2:
        s = in_ccit_cv();
        if (s == kOk) s = t2sc_cv(file);
        clbu_ccit_cv();
        break;
      case 32773: s = tpsc_cv(file); break;
      default: s = failed("TiffToScan", kBadCompression); break;
    }
  }
  if (s == kOk) s = storepic();
  if (s == kOk) {
    trim(state.picture);
    if (state.picture.lines > kMaxColumns) s = failed("TiffToScan", kTooLarge);
  }
  if (s == kOk) s = write_tiff_character(sc_path, number & 0xFFFF, state.picture, state.params);
  zioclose(file);
  return s;
}
}  // namespace

short failed(const char* routine, short status) {
  erro_io(1, routine, 0, 0, status, 0, 0, "");
  return status;
}

}  // namespace ambrix

using namespace ambrix;

ErrorStructure& ambrix_error_structure() { return errors; }

const char* ambrix_status_text(short status) {
  const auto& table = module_state().strings;
  return table.at(string_of(status)).c_str();
}

extern "C" short TiffToScan(const char* tiffPath, const char* scPath, int characterNumber) {
  ErrorStructureScope scope(errors);
  errors.clear();
  short s = kOk;
  try {
    s = convert(tiffPath, scPath, characterNumber);
  } catch (const std::bad_alloc&) {
    s = kNoMemory;
  }
  release();
  return s;
}

extern "C" void Display_Tiff_To_Scan_Error_Status(short status) {
  AFX_MANAGE_STATE(&module_state());
  AfxMessageBox(string_of(status), MB_OK);
}

namespace {
// Calls f(r, x) for every pixel of columns 0 to w - 1 whose colour differs from the one
// above it (above row 0: white), row by row and from left to right; a pixel is black
// when its bit is 0, the first column in the high bit. The bitmap holds h - 1 rows of
// `stride` bytes. Rows are compared eight bytes at a time, so equal stretches cost little.
template <class F>
void for_each_change(const unsigned char* bits, long stride, int w, int h, F&& f) {
  const long bytes = (static_cast<long>(w) + 7) / 8;
  const std::vector<unsigned char> white(static_cast<std::size_t>(bytes), 0xFF);
  for (int r = 0; r <= h - 2; ++r) {
    const unsigned char* row = bits + r * stride;
    const unsigned char* above = r == 0 ? white.data() : row - stride;
    for (long j = 0; j < bytes;) {
      if (j + 8 <= bytes) {
        std::uint64_t a, b;
        std::memcpy(&a, row + j, 8);
        std::memcpy(&b, above + j, 8);
        if (a == b) {
          j += 8;
          continue;
        }
      }
      const unsigned d = static_cast<unsigned>(row[j] ^ above[j]);
      if (d)
        for (int k = 0; k < 8; ++k)
          if ((d >> (7 - k)) & 1u) {
            const long x = 8 * j + k;
            if (x < w) f(r, static_cast<int>(x));
          }
      ++j;
    }
  }
}
}  // namespace

extern "C" void bmptosc(const char* scPath, unsigned short characterNumber,
                        const unsigned char* bits, int* width, int* height,
                        int* xPixelsPerMetre, int* yPixelsPerMetre, int* status,
                        short* headerBuffer, short* workBuffer, int* scanLineIndex,
                        short* transitions) {
  int local = 0;
  int& out = status ? *status : local;
  out = 0;
  if (!headerBuffer || !workBuffer || !scanLineIndex || !transitions) {
    out = kScNoMemory;
    return;
  }
  if (!scPath || !width || !height || !xPixelsPerMetre || !yPixelsPerMetre) {
    out = 1;
    return;
  }
  const int w = *width, h = *height;
  const int xr = *xPixelsPerMetre, yr = *yPixelsPerMetre;
  // The size limits, and resolutions that give pixel-size words of the font header.
  if (w < 0 || w > kMaxColumns || h < 1 || h - 1 > kMaxColumns || xr < 31 || yr < 31 ||
      xr > 218446 || yr > 218446 || (!bits && w > 0 && h > 1)) {
    out = 1;
    return;
  }
  ErrorStructureScope scope(errors);
  errors.clear();
  const long stride = (static_cast<long>(w) + 31) / 32 * 4;
  // Each column's changes, counted first: every column gets its place in the list (as
  // long as the room holds the longest column it could have), then the changes fill them.
  std::vector<int> changes(static_cast<std::size_t>(w), 0), next(static_cast<std::size_t>(w), 0);
  if (w > 0 && h > 1) for_each_change(bits, stride, w, h, [&](int, int x) { ++changes[x]; });
  long used = 0;
  int placed = 0;
  for (; placed < w; ++placed) {
    if (kTransitionEntries - used < std::max(15000, h + 1)) break;
    next[placed] = static_cast<int>(used);
    used += changes[placed] + changes[placed] % 2 + 1;
  }
  for (int x = 0; x < placed; ++x) scanLineIndex[2 + x] = next[x] + 1;
  if (placed > 0 && h > 1)
    for_each_change(bits, stride, placed, h, [&](int r, int x) { transitions[next[x]++] = static_cast<short>(r + 1); });
  for (int x = 0; x < placed; ++x) {
    if (changes[x] % 2) transitions[next[x]++] = static_cast<short>(h);
    transitions[next[x]++] = static_cast<short>(kEndMark);
  }
  if (placed < w) {
    out = 1;
    return;
  }
  scanLineIndex[0] = static_cast<int>(used);
  scanLineIndex[1] = w;
  out = write_bitmap_character(scPath, characterNumber, w, h, xr, yr, headerBuffer, workBuffer,
                               scanLineIndex, transitions);
}
