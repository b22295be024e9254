// Fuzz target: read any bytes as a TrueType collection and, when it reads, write it again
// and read the written file back.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "ttc_file.h"
#include "whole_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 16)) return 0;
  whole_file::set_sync(false);  // the written file never outlives the run
  TrueTypeCollection* ttc = nullptr;
  if (read_ttc_memory(&ttc, data, size, "fuzz") == 0) {
    static const std::string path = "/tmp/korrin-fuzz-ttc-" + std::to_string(getpid()) + ".ttc";
    if (write_ttc_file(ttc, path.c_str()) == 0) {
      TrueTypeCollection* again = nullptr;
      read_ttc_file(&again, path.c_str());
      free_ttc(&again);
    }
    unlink(path.c_str());
  }
  free_ttc(&ttc);
  return 0;
}
