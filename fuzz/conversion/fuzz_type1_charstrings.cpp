// Character byte streams from outside through the Type 1 charstring writer: the first
// byte chooses hinting, pruning, counter control and a composite, the next two give the
// point count, the fourth the number of hint pairs (four bytes each) that follow; the
// rest is the byte stream (and, for a composite, also the streams of both parts).
#include <cstdint>
#include <vector>

#include "type1_charstrings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 4 || size > 64 * 1024) return 0;
  const int mode = data[0];
  const int points = data[1] | (data[2] << 8);
  const int pairs = data[3] & 31;
  std::size_t at = 4;
  HintPairList h, v;
  for (int k = 0; k < pairs && at + 4 <= size; ++k, at += 4) {
    const std::uint16_t a = static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
    const std::uint16_t b = static_cast<std::uint16_t>(data[at + 2] | (data[at + 3] << 8));
    (k & 1 ? v : h).Add(a, b);
  }
  const std::vector<std::uint8_t> bytes(data + at, data + size);
  T1OutlinePart part;
  part.bytes = bytes;
  part.header = {0, static_cast<std::int16_t>(points & 0x7fff), 500, 20, 400, -10, 700};
  part.number = 1;
  part.horizontal = &h;
  part.vertical = &v;
  T1OutlinePart accent = part;
  accent.number = 2;
  T1EngineWords engine;
  engine.font[58] = 700;
  engine.font[59] = 500;
  engine.font[60] = -200;
  engine.font[62] = 1000;
  T1HintSettings settings{(mode & 1) != 0, (mode & 2) != 0, (mode & 4) != 0};
  T1EntryText cs(kT1CharStringsTextMax), subrs(kT1SubrsTextMax);
  T1CharstringState state;
  std::vector<std::int16_t> counters;
  for (int i = 0; i < ((mode >> 4) & 15) * 3; ++i) counters.push_back(static_cast<std::int16_t>(i * 7 - 20));
  const bool composite = (mode & 8) != 0;
  convert_qb_character_t1(part, part, accent, engine, cs, subrs, "a", composite, settings, counters, state, 4);
  convert_character_t1(part, part, accent, engine, cs, subrs, "b", false, settings, counters, state, 4);
  return 0;
}
