// Fuzz target: the whole Type 1 import road (import_type1_font): the font file read and
// unpacked, the private part decrypted and parsed, every charstring interpreted and
// stored as a BE or QK character, and the AFM header. The first byte picks the target
// kind, the body size and the file name's extension; the rest is the font file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "import_fuzz.h"
#include "type1_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::string pfb = fuzz_support::scratch_path("font.pfb"), pfa = fuzz_support::scratch_path("font.pfa"),
                           be = fuzz_support::scratch_path("out.be"), qk = fuzz_support::scratch_path("out.qk"),
                           afm = fuzz_support::scratch_path("out.afm");
  const std::string& font = (data[0] & 4) ? pfa : pfb;
  if (!fuzz_support::write_file(font, data + 1, size - 1)) return 0;
  const bool to_qk = data[0] & 1;
  import_fuzz::remove_files({&be, &qk, &afm});
  char kind[3];
  std::strcpy(kind, to_qk ? "qk" : "be");
  const int body = (data[0] & 2) ? 1000 : 15000;
  import_type1_font_logged(font.c_str(), (to_qk ? qk : be).c_str(), import_fuzz::layout_table().c_str(), afm.c_str(),
                           body, kind, import_fuzz::quiet);
  return 0;
}
