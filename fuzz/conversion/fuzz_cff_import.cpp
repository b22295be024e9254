// Fuzz target: the whole OpenType CFF import road (cff_to_qkbe_font): its own scan of the
// sfnt table directory, the CFF reader, every glyph's outline into a BE or QK font, and
// the KFM file. The first byte picks the target kind and the body size; the rest is the
// font file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cff_import.h"
#include "import_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::string font = fuzz_support::scratch_path("font.otf"), be = fuzz_support::scratch_path("out.be"),
                           qk = fuzz_support::scratch_path("out.qk"), kfm = fuzz_support::scratch_path("out.kfm");
  if (!fuzz_support::write_file(font, data + 1, size - 1)) return 0;
  const bool to_qk = data[0] & 1;
  import_fuzz::remove_files({&be, &qk, &kfm});
  const int body = (data[0] & 2) ? 15000 : 1000;
  cff_to_qkbe_font(font.c_str(), import_fuzz::layout_table().c_str(), (to_qk ? qk : be).c_str(), kfm.c_str(),
                   to_qk ? "qk" : "be", body, import_fuzz::quiet);
  return 0;
}
