// Fuzz target: read a KFM companion text into the item table, print it and rewrite the
// text over itself.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "qi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 18)) return 0;
  const std::string path = "/tmp/fuzz_qi_kfm_" + std::to_string(getpid()) + ".kfm";
  std::FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return 0;
  if (size) std::fwrite(data, 1, size, fp);
  std::fclose(fp);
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
