// KFM texts from outside: read into the font information, rewritten with the old text
// in place, and turned into feature include texts.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "kfm_info.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string folder = fuzz_support::temp_base() + "/fuzz-kfm-XXXXXX";
  char* dir = folder.data();
  if (!::mkdtemp(dir)) return 0;
  const std::string path = std::string(dir) + "/font.kfm";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  fontinfo::set_sync_writes(false);
  KFMMFCInfo::SeedUniqueID(1);
  KFMMFCInfo info(1000);
  info.ReadKFMFile(path.c_str());
  info.KFMFile = path.c_str();
  info.WriteNameFeatFile((std::string(dir) + "/name.txt").c_str());
  info.WriteKFMFile(path.c_str());
  KFMMFCInfo again;
  again.ReadKFMFile(path.c_str());
  kfm2feat(path.c_str(), dir);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
