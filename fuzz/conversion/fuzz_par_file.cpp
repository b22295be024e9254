// PAR files from outside: read into the conversion parameters and written back.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "kfm_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string path_path = fuzz_support::temp_base() + "/fuzz-par-XXXXXX";
  char* path = path_path.data();
  const int fd = ::mkstemp(path);
  if (fd < 0) return 0;
  (void)!::write(fd, data, size);
  ::close(fd);
  fontinfo::set_sync_writes(false);
  KFMMFCInfo::SeedUniqueID(1);
  KFMMFCInfo info;
  if (info.ReadPARFile(path) == 0) info.WritePARFile(path);
  std::remove(path);
  return 0;
}
