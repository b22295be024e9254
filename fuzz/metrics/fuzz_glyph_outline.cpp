// Fuzz target: open any file as a font source and load every glyph of it ("BS" and "QS"
// codes from the index, Type 1 CharStrings, TrueType glyph indices, QI character numbers)
// into an outline record in a 256000-byte work buffer, then render it at three requests
// (12 px fitted, 1000 by 100 px, a rotated matrix). Only statuses come back: a damaged font
// never crashes a loader or the scaler, nor makes them read or write outside their data
// and buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "font_source.h"
#include "glyph_loaders.h"
#include "glyph_scaler.h"
#include "qi_source.h"
#include "sarnet_state.h"
#include "type1_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string path = "/tmp/fuzz_glyph_outline_" + std::to_string(getpid());
  std::FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return 0;
  if (size) std::fwrite(data, 1, size, fp);
  std::fclose(fp);
  sarnet::reset_state();
  FontSource s;
  if (open_font_source(path.c_str(), 1, &s) == 0) {
    static std::vector<unsigned char> buffer(256000);
    auto* o = reinterpret_cast<GlyphOutline*>(buffer.data());
    std::vector<int> glyphs;
    if (s.kind == kSourceBS || s.kind == kSourceQS) {
      const int record = s.kind == kSourceQS ? 10 : 8, first = s.kind == kSourceQS ? 6 : 4;
      for (int i = 0; i < s.char_count && i < 500; ++i)
        glyphs.push_back(s.index[first + record * i] | s.index[first + record * i + 1] << 8);
    } else if (s.kind == kSourceType1) {
      for (int i = 0; i < s.type1->charstrings_count && i < 500; ++i) glyphs.push_back(i);
    } else if (s.kind == kSourceQI) {
      for (std::uint32_t i = 0; i < s.qi->present_count && i < 500; ++i) glyphs.push_back(static_cast<int>(s.qi->present[i]));
    } else {
      for (int i = 0; i <= s.char_count && i < 500; ++i) glyphs.push_back(i);
    }
    for (int g : glyphs) {
      GlyphLoad load;
      load.glyph = g;
      load.by_index = true;
      load.y_size = 20;
      std::size_t he = 0, total = 0;
      load_outline_of_kind(&s, load, o, buffer.size(), &he, &total);
    }
    s.by_charstring_index = 1;
    static const std::int32_t rotated[6] = {30000, 12000, -12000, 30000, 0, 0};
    for (int g : glyphs) {
      for (int k = 0; k < 3; ++k) {
        GlyphRequest r;
        if (k == 0) r.x_size = r.y_size = 12, r.flags = kFitX | kFitY, r.dropout = 1;
        if (k == 1) r.x_size = 1000, r.y_size = 100, r.flags = kNoCentre;
        if (k == 2) r.x_size = r.y_size = 0, r.matrix = rotated;
        std::uint32_t needed = 0;
        GlyphImage* image = nullptr;
        render_glyph(&s, g, &r, buffer.data(), buffer.size(), &needed, nullptr, 0, &image);
      }
    }
  }
  close_font_source(&s);
  std::remove(path.c_str());
  return 0;
}
