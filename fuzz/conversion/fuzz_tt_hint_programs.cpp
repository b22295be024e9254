// Glyph programs and hint source texts from any hint table over fixed outlines: point
// indices inside and outside the outline, any stem and height numbers, any list sizes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "control_values.h"
#include "byte_reader.h"
#include "engine_records.h"
#include "glyph_conversion.h"
#include "hint_source.h"
#include "stem_analysis.h"
#include "tt_instructions.h"

namespace {

HintOutline outline(int which) {
  // 0: a rectangle with a counter; 1: a round contour with off-curve points.
  static const float box[][3] = {{0, 0, 12},     {0, 700, 15},   {500, 700, 15}, {500, 0, 15},
                                 {0, 0, 15},     {100, 100, 12}, {400, 100, 15}, {400, 600, 15},
                                 {100, 600, 15}, {100, 100, 15}};
  static const float round_[][3] = {{0, 350, 12},   {0, 700, 14},   {350, 700, 15},
                                    {700, 700, 14}, {700, 350, 15}, {700, 0, 14},
                                    {350, 0, 15},   {0, 0, 14},     {0, 350, 15}};
  HintOutline o;
  if (which == 0) {
    for (const auto& p : box) {
      o.x.push_back(p[0]);
      o.y.push_back(p[1]);
      o.flags.push_back(std::uint16_t(p[2]));
    }
    o.contour_ends = {4, 9};
  } else {
    for (const auto& p : round_) {
      o.x.push_back(p[0]);
      o.y.push_back(p[1]);
      o.flags.push_back(std::uint16_t(p[2]));
    }
    o.contour_ends = {8};
  }
  o.contour_count = int(o.contour_ends.size());
  o.count = int(o.x.size());
  o.heights = {0, 350, 700};
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  HintOutline o = outline(data[0] & 1);
  const int stems = data[1] % 8, heights = data[2] % 4;
  ControlValueRecord cv;
  cv.heights.count = heights;
  for (int h = 0; h < heights; ++h) {
    cv.heights.first.push_back(std::int16_t(h * 350));
    cv.heights.second.push_back(std::int16_t(h));
  }
  cv.stems.count = stems;
  for (int s = 0; s < stems + 4; ++s) {
    cv.stems.first.push_back(std::int16_t(s < stems ? 80 + 10 * s : (s == stems ? 0 : 64)));
    cv.stems.second.push_back(std::int16_t(s < stems ? s : 0));
  }
  std::unique_ptr<HintTable> table(new_hint_table());
  if (!table) return 0;
  // Records of nine bytes: a kind and four 16-bit words.
  for (std::size_t at = 3; at + 9 <= size; at += 9) {
    const int kind = 1 + data[at] % 26;
    std::int16_t words[4];
    for (int w = 0; w < 4; ++w)
      words[w] = byteio::load_s16be(data + at + 1 + 2 * w);
    // Mostly small numbers, so that the points lie in the outline.
    if (data[at] & 0x80)
      for (auto& w : words) w = std::int16_t(std::uint16_t(w) % 12);
    std::int16_t entry[4] = {words[0], words[1], words[2], words[3]};
    grow_hint_list(table->Kind(kind), entry);
  }
  o.hints = table.get();
  GlyphEntry entry;
  std::vector<std::uint8_t> program;
  build_glyph_program(cv, o, program, entry);
  for (std::uint16_t f : o.flags)
    if (f & 0xFFF0) __builtin_trap();  // the marks are cleared on every exit
  entry.char_group = std::int16_t(1 + data[0] % 4);
  build_glyph_source(cv, o, entry);
  return 0;
}
