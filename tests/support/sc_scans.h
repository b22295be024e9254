// Scans for the tracer's tests: bitmaps (synthetic shapes, FreeType renderings of real
// fonts, seeded noise) written as SC fonts with the resolution words a scan converter
// gives a new font, and the caller's buffers of the tracing entry points.
//
// A bitmap's columns become the SC scan lines (x across the lines), its rows the pixels
// along them counted from the bottom: pixel (x, y) is pixel y + 2 of scan line x + 1, so
// a black run of rows y0 .. y1 is the pair (y0 + 1, y1 + 2) and no transition is 0.
// With the character's lowest position (header float 14) 1, the tracer then puts pixel
// (x, y) at [x, x + 1] x [y, y + 1] pixels of the QK character.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "brannoc.h"
#include "record_file.h"
#include "sc_records.h"

namespace sc_scans {

struct Bitmap {
  int w = 0, h = 0;
  std::vector<std::uint8_t> p;
  Bitmap() = default;
  Bitmap(int width, int height) : w(width), h(height), p(static_cast<std::size_t>(width) * height, 0) {}
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && p[static_cast<std::size_t>(y) * w + x]; }
  void set(int x, int y, bool on = true) {
    if (x >= 0 && y >= 0 && x < w && y < h) p[static_cast<std::size_t>(y) * w + x] = on ? 1 : 0;
  }
  void rect(int x0, int y0, int x1, int y1, bool on = true) {  // inclusive corners
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) set(x, y, on);
  }
  long black() const {
    long n = 0;
    for (auto v : p) n += v;
    return n;
  }
};

struct Glyph {
  int number = 0;
  Bitmap bitmap;
  int advance = 0, left = 0;
  float lowest = 1;   // header float 14
};

// Scan lines of a bitmap: run words (each line's pairs, then 32000) and the line table
// counted from 1 as the SC record switch takes it.
inline void scan_lines(const Bitmap& b, std::vector<std::int16_t>& runs, std::vector<std::int32_t>& table) {
  runs.clear();
  table.assign(sc_records::kLineTableEntries, 0);
  for (int x = 0; x < b.w; ++x) {
    table[2 + x] = static_cast<std::int32_t>(runs.size()) + 1;
    bool on = false;
    for (int y = 0; y <= b.h; ++y) {
      const bool v = y < b.h && b.at(x, y);
      if (v && !on) runs.push_back(static_cast<std::int16_t>(y + 1));
      if (!v && on) runs.push_back(static_cast<std::int16_t>(y + 1));
      on = v;
    }
    runs.push_back(sc_records::kTerminator);
  }
  table[1] = b.w;
  table[0] = static_cast<std::int32_t>(runs.size());
}

struct FontWords {
  int dpi = 300;          // resolution words of a new font (TIFF variant, inches)
  bool zero_resolution = false;  // words 60, 70 and 71 all 0
};

// Writes the glyphs into a new SC font; false when a record call failed.
inline bool write_sc_font(const std::string& path, const std::vector<Glyph>& glyphs,
                          FontWords words = {}) {
  std::vector<std::int16_t> buffer(2000000);
  int length = static_cast<int>(buffer.size()), unit = 63, status = 0;
  char mode = ' ';
  int command = record_file::kCreate;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status, static_cast<int>(path.size()));
  if (status) return false;
  new_file_header_(buffer.data(), "scan      ", "sc", 10, 2);
  const double r = words.dpi;
  buffer[68] = static_cast<std::int16_t>(25400 / r + 0.5);
  buffer[69] = buffer[68];
  buffer[60] = static_cast<std::int16_t>(r / 2.54 * 15 + 0.5);
  buffer[70] = buffer[60];
  buffer[71] = buffer[60];
  if (words.zero_resolution) buffer[60] = buffer[70] = buffer[71] = 0;
  bool ok = true;
  std::vector<std::int16_t> packed(sc_records::kPackedWords);
  for (const Glyph& g : glyphs) {
    std::vector<std::int16_t> runs;
    std::vector<std::int32_t> table;
    scan_lines(g.bitmap, runs, table);
    runs.resize(runs.size() + 4, 0);
    std::vector<float> h(100, 0.0f);
    h[2] = 3;
    h[3] = static_cast<float>(g.number);
    h[5] = 12;
    h[6] = 1;
    h[7] = static_cast<float>(table[0] - table[1]);
    h[8] = static_cast<float>(g.advance);
    h[9] = static_cast<float>(g.left);
    h[10] = static_cast<float>(g.bitmap.w);
    h[11] = static_cast<float>(g.advance - g.left - g.bitmap.w);
    h[12] = 1;
    h[13] = static_cast<float>(g.bitmap.w);
    h[14] = g.lowest;
    h[15] = static_cast<float>(g.bitmap.h + 1);
    h[16] = 1;
    std::int16_t area[16] = {};
    char write[6] = "write";
    int number = g.number;
    const int run_capacity = static_cast<int>(runs.size());
    rwbsc_(write, unit, number, &mode, buffer.data(), length, h.data(), area, 16, packed.data(),
           sc_records::kPackedWords, runs.data(), run_capacity, table.data(), status, 5, 1);
    if (status) ok = false;
  }
  command = record_file::kFlush;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status, static_cast<int>(path.size()));
  if (status) ok = false;
  command = record_file::kClose;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status, static_cast<int>(path.size()));
  return ok;
}

// The caller's buffers of the tracing entry points.
struct Buffers {
  std::vector<std::int16_t> sc = std::vector<std::int16_t>(brannoc::kScBufferWords);
  std::vector<std::int16_t> record = std::vector<std::int16_t>(brannoc::kRecordBufferWords);
  std::vector<std::int16_t> qk = std::vector<std::int16_t>(brannoc::kQkBufferWords);
  std::vector<float> x = std::vector<float>(brannoc::kPointCapacity);
  std::vector<float> y = std::vector<float>(brannoc::kPointCapacity);
  std::vector<std::int16_t> kinds = std::vector<std::int16_t>(brannoc::kPointCapacity);
  std::vector<std::int16_t> runs = std::vector<std::int16_t>(brannoc::kRunWordCapacity);
  // The 128-byte parameter block of the callers.
  alignas(8) unsigned char block[128] = {};
  TraceParams& params() { return *new (block) TraceParams(); }
};

// Runs convert_sc_to_qk; the status.
inline int convert(Buffers& b, const std::string& sc, const std::string& qk, const TraceParams& p,
                   int mode = 0, int overwrite = 1, int first = 0, int last = 0) {
  int status = -1;
  convert_sc_to_qk(sc.c_str(), qk.c_str(), "Tracer", mode, overwrite, first, last, &p, b.sc.data(),
                   b.record.data(), b.qk.data(), b.x.data(), b.y.data(), b.kinds.data(),
                   b.runs.data(), &status);
  return status;
}

// Glyph bitmaps rendered by FreeType (no hinting, monochrome) at `dpi`, 72 pt, placed at
// (margin + ox, margin + oy) in a bitmap with the given margin around the glyph box.
inline std::vector<Glyph> render(const std::string& font, int dpi, const std::string& text,
                                 int margin = 3, int ox = 0, int oy = 0) {
  std::vector<Glyph> out;
  FT_Library library;
  if (FT_Init_FreeType(&library)) return out;
  FT_Face face;
  if (FT_New_Face(library, font.c_str(), 0, &face) == 0) {
    FT_Set_Char_Size(face, 0, 72 * 64, static_cast<FT_UInt>(dpi), static_cast<FT_UInt>(dpi));
    for (unsigned char ch : text) {
      if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
        continue;
      const FT_Bitmap& fb = face->glyph->bitmap;
      if (fb.width == 0 || fb.rows == 0) continue;
      Glyph g;
      g.number = ch;
      g.bitmap = Bitmap(static_cast<int>(fb.width) + 2 * margin + ox, static_cast<int>(fb.rows) + 2 * margin + oy);
      for (unsigned r = 0; r < fb.rows; ++r) {
        const unsigned char* row = fb.buffer + static_cast<long>(r) * fb.pitch;
        for (unsigned c = 0; c < fb.width; ++c)
          if (row[c / 8] & (0x80 >> (c % 8)))
            g.bitmap.set(static_cast<int>(c) + margin + ox, static_cast<int>(fb.rows - 1 - r) + margin + oy);
      }
      g.advance = static_cast<int>(face->glyph->advance.x >> 6);
      g.left = face->glyph->bitmap_left - margin - ox;
      out.push_back(std::move(g));
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return out;
}

// Seeded noise: single black specks in the white, and flipped pixels on the boundary.
inline void add_noise(Bitmap& b, unsigned seed, int specks, int flips) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> xs(1, b.w - 2), ys(1, b.h - 2);
  for (int placed = 0, tries = 0; placed < specks && tries < 100000; ++tries) {
    const int x = xs(rng), y = ys(rng);
    bool clear = true;
    for (int dy = -2; dy <= 2 && clear; ++dy)
      for (int dx = -2; dx <= 2 && clear; ++dx) clear = !b.at(x + dx, y + dy);
    if (!clear) continue;
    b.set(x, y);
    ++placed;
  }
  for (int placed = 0, tries = 0; placed < flips && tries < 100000; ++tries) {
    const int x = xs(rng), y = ys(rng);
    const bool v = b.at(x, y);
    const bool boundary = b.at(x + 1, y) != v || b.at(x - 1, y) != v || b.at(x, y + 1) != v || b.at(x, y - 1) != v;
    if (!boundary) continue;
    b.set(x, y, !v);
    ++placed;
  }
}

}  // namespace sc_scans
