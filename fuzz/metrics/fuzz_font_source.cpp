// Fuzz target: open any file as a font source (Type 1 in PFB, PFA or hex form, "BS",
// "QS", QI, TrueType), then ask for the glyph name of every code and the encoding
// scheme, look glyphs up, and write the image as a PFB.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "font_source.h"
#include "pfb_file.h"
#include "sarnet_state.h"
#include "sfnt_directory.h"
#include "type1_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string path = fuzz_support::temp_base() + "/fuzz_font_source_" + std::to_string(getpid());
  std::FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return 0;
  if (size) std::fwrite(data, 1, size, fp);
  std::fclose(fp);
  sarnet::reset_state();
  FontSource s;
  const int st = open_font_source(path.c_str(), 1, &s);
  if (st == 0 && s.kind == kSourceType1) {
    for (int code = 0; code < 256; ++code) {
      const char* name = nullptr;
      type1_code_name(&s, code, &name);
    }
    char* scheme = nullptr;
    type1_encoding_scheme(&s, &scheme);
    std::free(scheme);
    int index = 0;
    find_type1_charstring(s.type1, -1, "A", &index);
    find_type1_charstring(s.type1, 0, nullptr, &index);
  }
  std::uint32_t off = 0, len = 0;
  if (s.image) find_sfnt_image_table(s.image, static_cast<std::size_t>(s.length), sfnt_tag("head"), &off, &len);
  close_font_source(&s);
  // The PFB writer over the file as the reader reads it.
  FontSource raw;
  long length = 0;
  if (read_font_file(path.c_str(), &raw, &length) == 0)
    write_pfb((path + ".pfb").c_str(), raw.image, length);
  std::free(raw.image);
  std::remove((path + ".pfb").c_str());
  std::remove(path.c_str());
  return 0;
}
