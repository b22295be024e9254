// The table directory of an sfnt image: lookup by tag with the table's checksum.
#include "sfnt_directory.h"

#include "byte_reader.h"


std::uint32_t sfnt_table_checksum(const unsigned char* data, std::uint32_t length) {
  std::uint32_t sum = 0;
  std::uint32_t i = 0;
  for (; i + 4 <= length; i += 4) sum += byteio::load_u32be(data + i);
  if (i < length) {
    // The last 1 to 3 bytes count as a word filled up with zeros: a tail of 12 34 adds 0x12340000.
    unsigned char last[4] = {0, 0, 0, 0};
    for (std::uint32_t k = 0; i + k < length; ++k) last[k] = data[i + k];
    sum += byteio::load_u32be(last);
  }
  return sum;
}

// The first record with the tag decides, and the outputs are written only on kSfntFound.
int find_sfnt_image_table(const unsigned char* image, std::size_t length, std::uint32_t tag,
                          std::uint32_t* offset, std::uint32_t* table_length) {
  if (!image || length < 12) return kSfntOutside;
  const std::size_t tables = std::size_t{image[4]} << 8 | image[5];
  if (12 + 16 * tables > length) return kSfntOutside;
  for (std::size_t t = 0; t < tables; ++t) {
    const unsigned char* rec = image + 12 + 16 * t;
    if (byteio::load_u32be(rec) != tag) continue;
    const std::uint32_t checksum = byteio::load_u32be(rec + 4), at = byteio::load_u32be(rec + 8), len = byteio::load_u32be(rec + 12);
    // Added in 64 bits, since two large 32-bit values could wrap and pass the check.
    if (static_cast<std::uint64_t>(at) + len > length) return kSfntOutside;
    std::uint32_t sum = sfnt_table_checksum(image + at, len);
    if (tag == sfnt_tag("head")) {
      // The word at offset 8 of "head" depends on the whole font's checksum, so the table's own is
      // taken as if it were zero. Reading it needs 12 bytes.
      if (len < 12) return kSfntBadChecksum;
      sum -= byteio::load_u32be(image + at + 8);
    }
    if (sum != checksum) return kSfntBadChecksum;
    if (offset) *offset = at;
    if (table_length) *table_length = len;
    return kSfntFound;
  }
  return kSfntNoTable;
}
