// The code pages whose bits the OS/2 table's code page ranges carry: the bit and the
// Unicode value of each byte code (0 where the code is not tested).
#pragma once
#include <cstdint>

namespace truetype_tables {
struct CodePageTable {
  int bit;
  std::uint16_t unicode[256];
};
extern const CodePageTable kCodePages[8];
}  // namespace truetype_tables
