// Colour and raster table files from outside: read as both kinds; what reads is written
// back and reads again the same.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "velmora_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  // mkstemp writes the unique name into this buffer and path points into it, so the string must
  // stay alive and unresized until the files are removed.
  std::string path_path = fuzz_support::temp_base() + "/fuzz-tab-XXXXXX";
  char* path = path_path.data();
  const int fd = ::mkstemp(path);
  if (fd < 0) return 0;
  (void)!::write(fd, data, size);
  ::close(fd);
  const std::string copy = std::string(path) + ".out";
  std::vector<COLORREF> colors, again;
  // A file that is refused or cannot be written back ends the check quietly; only a copy that was
  // written must read again with equal colours.
  if (heptal::ReadColorTable(path, colors) && heptal::WriteColorTable(copy, colors)) {
    if (!heptal::ReadColorTable(copy, again) || again != colors) std::abort();
  }
  std::vector<BYTE> fixed, extra, fixed2, extra2;
  int count = 0, count2 = 0;
  if (heptal::ReadRasterTable(path, fixed, extra, count) && heptal::WriteRasterTable(copy, fixed, extra, count)) {
    if (!heptal::ReadRasterTable(copy, fixed2, extra2, count2) || fixed2 != fixed || extra2 != extra) std::abort();
  }
  // An abort above leaves both files behind.
  std::remove(copy.c_str());
  std::remove(path);
  return 0;
}
