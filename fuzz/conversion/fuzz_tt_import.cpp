// Fuzz target: the whole TrueType import road (tt_to_be_font): the sfnt reader and its
// tables, every glyph raised to Bezier points (and for a QK target approximated by QK
// points), the BE or QK font written, the KFM and TFM files. The first byte picks the
// target kind, the body size, whether the characters are numbered through the layout
// table and whether the KFM and TFM files are written; the rest is the font file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "import_fuzz.h"
#include "truetype_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::string font = fuzz_support::scratch_path("font.ttf"), be = fuzz_support::scratch_path("out.be"),
                           qk = fuzz_support::scratch_path("out.qk"), kfm = fuzz_support::scratch_path("out.kfm"),
                           tfm = fuzz_support::scratch_path("out.tfm");
  if (!fuzz_support::write_file(font, data + 1, size - 1)) return 0;
  const bool to_qk = data[0] & 1;
  import_fuzz::remove_files({&be, &qk, &kfm, &tfm});
  char kind[3];
  std::strcpy(kind, to_qk ? "qk" : "be");
  const int body = (data[0] & 2) ? 1000 : 15000;
  const char* cha = (data[0] & 4) ? nullptr : import_fuzz::layout_table().c_str();
  const bool metrics = !(data[0] & 8);
  tt_to_be_font(font.c_str(), (to_qk ? qk : be).c_str(), cha, metrics ? kfm.c_str() : nullptr,
                metrics ? tfm.c_str() : nullptr, body, kind, import_fuzz::quiet);
  return 0;
}
