// The table directory of an sfnt (TrueType or OpenType) image in memory.
#pragma once
#include <cstddef>
#include <cstdint>

// The sum of the big-endian 32-bit words of the data over its length rounded up to a
// multiple of 4 (the missing bytes of the last word count as zeros).
std::uint32_t sfnt_table_checksum(const unsigned char* data, std::uint32_t length);

// Statuses of the lookup.
enum SfntLookupStatus : int {
  kSfntFound = 0,
  kSfntNoTable = 7000,     // the tag is not in the table directory
  kSfntOutside = 7001,     // directory or table outside the image
  kSfntBadChecksum = 7002  // the table's checksum does not match its directory record
};

// Finds the table of the tag (big-endian four characters, e.g. 'head' = 0x68656164) in
// the image's table directory and verifies its checksum (for 'head' without its
// checkSumAdjustment word). Returns 0 with the table's offset and length, or a status above.
int find_sfnt_image_table(const unsigned char* image, std::size_t length, std::uint32_t tag,
                          std::uint32_t* offset, std::uint32_t* table_length);

// The tag of four characters as a big-endian number.
constexpr std::uint32_t sfnt_tag(const char (&t)[5]) {
  return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16 |
         std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint8_t(t[3]);
}
