// QB character blocks from outside through the counter pass: the first byte chooses the
// file's byte order, the width of its character numbers and its version, the second its
// body size; the rest is the block, unpacked into a record whose stems and counter groups
// are found and stored as its counter stems.
#include <cstdint>
#include <vector>

#include "engine_hint_stems.h"
#include "engine_qi_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 2 || size > 256 * 1024) return 0;
  const int mode = data[0];
  QI_FILE f;
  f.big_endian = (mode & 1) != 0;
  f.key_width = (mode & 2) ? 2 : 4;
  f.block_size = f.key_width + 24;
  f.fdbl[0] = (mode & 4) ? 258 : 259;
  f.fdbl[1] = static_cast<std::uint16_t>(f.key_width);
  f.fdbl[3] = static_cast<std::uint16_t>(f.block_size);
  const int bodies[4] = {15000, 1000, 2048, 0};
  f.metrics.em_size = bodies[data[1] & 3];
  std::vector<std::uint8_t> block(data + 2, data + size);
  CharacterRecord r;
  if (unpack_qi_block(f, block.data(), static_cast<std::uint32_t>(block.size()), r) == 0) {
    r.pair_lists = qi_pair_lists(f);
    static StemCounterStorage storage;
    add_counter_stems_to_record(r, f.metrics, 1, storage);
  }
  return 0;
}
