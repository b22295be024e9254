// Fuzz target: the format detection of the converter (EvalFontFormat with the import and
// export types built on it): the file name's extension and, for an sfnt name, the table
// directory searched for a CFF table. The first byte picks the extension; the rest is the
// file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "format_converter.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const char* const extensions[] = {".be", ".qk", ".qi", ".sc", ".pfa", ".pfb", ".t1",
                                           ".ttf", ".otf", ".OTF", ".TtF", ".txt", "", ".otf.be"};
  static CZVXFormatConverter converter;
  const std::string path = fuzz_support::scratch_path("font") +
                           extensions[data[0] % (sizeof extensions / sizeof extensions[0])];
  if (!fuzz_support::write_file(path, data + 1, size - 1)) return 0;
  const CString name(path.c_str());
  const int format = converter.EvalFontFormat(name);
  if (format < kFormatUnknown || format > kFormatOpenTypeCFF) __builtin_trap();
  converter.EvalImportType(name, (data[0] >> 4) & 1);
  converter.EvalExportType(name, (data[0] >> 5) & 3);
  ::unlink(path.c_str());
  return 0;
}
