// Fuzz target: a Type 1 font file (PFA or PFB) through the import's reader: the PFB
// segments, the hexadecimal and encrypted private part, the Subrs and CharStrings lists,
// then every glyph's charstring through the interpreter and its contours to QK points.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "type1_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<unsigned char> buffer(data, data + size);
  buffer.push_back(0);
  std::size_t length = size;
  if (unpack_pfb_segments(buffer.data(), length) != 0) return 0;
  buffer[length] = 0;
  double a, b, c, d, tx, ty;
  read_font_matrix(reinterpret_cast<const char*>(buffer.data()), a, b, c, d, tx, ty);
  type1::ParsedFont font;
  if (parse_type1_font(buffer.data(), length, font, nullptr) != 0) return 0;
  static auto glyph = std::make_unique<type1::Glyph>();
  static QKGlyphRecord record;
  static std::vector<std::int32_t> qk(3 * static_cast<std::size_t>(type1::kQKPoints));
  const int glyphs = static_cast<int>(font.glyphs.size());
  for (int i = 0; i < glyphs && i < 64; ++i) {
    reset_type1_glyph(*glyph);
    if (interpret_charstring(i, *glyph, font, 1) != 0) continue;
    int first = 0, n = 0;
    for (int count : glyph->contourPoints) {
      if (first + count > glyph->count) break;
      if (count >= 2 && bezier_contour_to_qk(glyph->points.data(), first, first + count - 1, qk.data(),
                                             type1::kQKPoints, n) != 0)
        break;
      first += count;
    }
    record.points.assign(qk.begin(), qk.begin() + 3 * n);
    finish_qk_glyph(record, n, static_cast<int>(glyph->contourPoints.size()), 101, 15000, glyph->width * 15.0);
  }
  return 0;
}
