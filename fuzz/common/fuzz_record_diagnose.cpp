// Fuzz target: the diagnosis of a font file that the record engine refuses (the message
// the editor shows), on a file of arbitrary bytes. The text must name a cause whenever
// the engine refuses the file with a read error.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "record_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "fuzz-input.qk";  // held in memory (see record_file.h)
  record_file::put_memory_file(path, data, size);
  int bad = -2;
  const std::string why = record_file::diagnose_file(path.c_str(), "QK", &bad);
  if (bad < -1 || bad > 65534) __builtin_trap();
  // The engine's own verdict: a file it cannot read must have a cause named.
  static fuzz_support::Area<std::int16_t> area(record_file::kStandardBufferWords);
  std::int16_t* buffer = area.zeroed();
  int command = record_file::kOpenReadOnly, unit = 7, length = area.isize(), status = 0;
  char mode[2] = {' ', 0};
  rws_(command, unit, path.c_str(), buffer, length, mode, status, static_cast<int>(path.size()));
  if (status == record_file::kReadError && why.empty()) __builtin_trap();
  command = record_file::kClose;
  rws_(command, unit, path.c_str(), buffer, length, mode, status, static_cast<int>(path.size()));
  return 0;
}
