// Fuzz target: the diagnosis of a font file that the record engine refuses (the message
// the editor shows), on a file of arbitrary bytes. The text must name a cause whenever
// the engine refuses the file with a read error.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "record_file.h"

namespace {

const std::string& input_path() {
  static const std::string path = [] {
    char tmpl[] = "/tmp/korrin-fuzz-diagnose-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    static std::string folder = dir ? dir : "";
    std::atexit([] {
      if (folder.empty()) return;
      ::unlink((folder + "/input.qk").c_str());
      ::rmdir(folder.c_str());
    });
    return std::string(dir ? dir : "/tmp") + "/input.qk";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = input_path();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  int bad = -2;
  const std::string why = record_file::diagnose_file(path.c_str(), "QK", &bad);
  if (bad < -1 || bad > 65534) __builtin_trap();
  // The engine's own verdict: a file it cannot read must have a cause named.
  std::vector<std::int16_t> buffer(record_file::kStandardBufferWords);
  int command = record_file::kOpenReadOnly, unit = 7, length = static_cast<int>(buffer.size()), status = 0;
  char mode[2] = {' ', 0};
  rws_(command, unit, path.c_str(), buffer.data(), length, mode, status, static_cast<int>(path.size()));
  if (status == record_file::kReadError && why.empty()) __builtin_trap();
  command = record_file::kClose;
  rws_(command, unit, path.c_str(), buffer.data(), length, mode, status, static_cast<int>(path.size()));
  return 0;
}
