// Fuzz target: the name-to-glyph-index table from the text of a .n2g file, then lookups
// of names and indexes taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "hot_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  set_name_to_gid_note_stream(sink);
  const char* text = reinterpret_cast<const char*>(data);
  if (load_name_to_gid_text(text, size) != 0) return 0;
  std::string word;
  for (std::size_t i = 0; i < size && i < 4096; ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\n' || c == ';') {
      if (!word.empty()) {
        const std::uint16_t gid = gid_for_glyph_name(word.c_str());
        if (gid != 0xFFFF && glyph_name_for_gid(gid)[0] == '\0') __builtin_trap();
      }
      word.clear();
    } else {
      word += c;
    }
  }
  for (unsigned g = 0; g < 64; ++g) glyph_name_for_gid(static_cast<std::uint16_t>(g * 1021));
  free_name_to_gid_table();
  return 0;
}
