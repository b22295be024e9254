// Fuzz target: read a KFM companion text into the item table, print it and rewrite the
// text over itself.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "qi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 18)) return 0;
  static const std::string path = fuzz_support::scratch_path("input.kfm");
  if (!fuzz_support::write_file(path, data, size)) return 0;
  QI_FINF items;
  qifile_read_kfm(path.c_str(), size && (data[0] & 1), items);
  if (std::FILE* null = std::fopen("/dev/null", "w")) {
    qifile_print_keys(items, null);
    std::fclose(null);
  }
  qifile_write_kfm(items, 1, path.c_str());
  qifile_read_kfm(path.c_str(), 1, items);
  std::remove(path.c_str());
  std::remove((path + "_REO").c_str());
  return 0;
}
