// Fuzz target: the CFF reader on the data of a 'CFF ' table (INDEX and DICT structures,
// charsets, FDSelect and every glyph's Type 2 charstring), through 512-byte refills.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "cff_reader.h"

namespace {
// Read cursor over the input, shared by the seek and refill callbacks; at never passes size, so
// size - at cannot wrap.
struct Source {
  const std::uint8_t* data;
  std::size_t size, at;
};
// Hands out the next chunk in place, without copying, and moves the cursor past it: 1300 bytes go
// out as 512, 512 and 276, after which the count is 0.
const char* give(Source* s, std::size_t* count) {
  *count = std::min<std::size_t>(512, s->size - s->at);
  const char* p = reinterpret_cast<const char*>(s->data + s->at);
  s->at += *count;
  return p;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Source src{data, size, 0};
  CffStdCallbacks cb{};
  cb.ctx = &src;
  cb.seek = [](void* c, long off, std::size_t* count) -> const char* {
    auto* s = static_cast<Source*>(c);
    // An offset equal to size is refused too; a refused seek leaves both the cursor and count as
    // they were.
    if (off < 0 || static_cast<std::size_t>(off) >= s->size) return nullptr;
    s->at = static_cast<std::size_t>(off);
    return give(s, count);
  };
  cb.refill = [](void* c, std::size_t* count) -> const char* { return give(static_cast<Source*>(c), count); };
  CffReader* r = cff_reader_new(&cb, 0);
  if (!r) return 0;
  const CffFontInfo* info = cff_font_info(r);
  CffPathCallbacks path{};
  path.moveto = [](void*, std::int32_t, std::int32_t) {};
  path.curveto = [](void*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {};
  // A null info skips the loop, and the cap of 256 bounds the work when the font claims more
  // glyphs.
  for (int g = 0; info && g < info->numGlyphs && g < 256; ++g) {
    cff_glyph_info(r, g, &path);
    long off, len;
    cff_string(r, cff_glyph_id(r, g), &off, &len);
  }
  if (info) cff_string(r, info->fullName, nullptr, nullptr);
  cff_reader_free(r);
  return 0;
}
