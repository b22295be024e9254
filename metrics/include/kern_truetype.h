// TrueType sources and targets of a metrics run: the font read into the TrueType font
// object, its 'kern' table replaced by one built from the run's kern pairs, and the small
// character-map lookups of the kerning run on the raw bytes of a 'cmap' table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>

#include "sfnt_font.h"

struct KernPairList;

// A kern table of version 0: its format-0 subtables, each with its coverage and pairs.
struct KernSubtableDescription {
  std::uint16_t version = 0;
  std::uint16_t coverage = 0x0001;
  std::uint32_t pair_count = 0;
  const SfntKernPair* pairs = nullptr;
};
struct KernTableDescription {
  std::uint16_t version = 0;
  std::uint16_t subtable_count = 0;
  const KernSubtableDescription* subtables = nullptr;
};

// The most pairs one format-0 subtable can describe (its 16-bit length field).
constexpr std::uint32_t kMaxKernTablePairs = 10920;

namespace sarnet {
// Reads the font into a new object. 0; 7002 no memory; 7003 cannot open; 7004 cannot read
// (a table outside the file, a short table, a bad directory); 7010, 7011, 7014 no head,
// hhea, maxp (the object then stays with the caller); on other failures *font is null.
int read_sfnt_font(SfntFont** font, const char* path);
// The same from bytes in memory (fuzzing, tests).
int read_sfnt_font_from_memory(SfntFont** font, const std::uint8_t* bytes, std::size_t size, const char* name);

// The clock of write_kerned_truetype (seconds since 1970); tests set their own.
using Clock = std::time_t (*)();
extern Clock kern_clock;
}  // namespace sarnet

// Removes the table of the tag, if any.
void remove_sfnt_table(SfntFont* font, std::uint32_t tag);

// The table's bytes (malloc'ed, length rounded up to 4 and zero-padded) and its length.
// 0, or 7002 no memory.
int serialize_kern_table(const KernTableDescription* table, std::uint8_t** out, std::uint32_t* length);

// Writes the font with a 'kern' table of the list's pairs (without one for no list or no
// pair) to the path, through a temporary file renamed over the target once whole. A
// result of the run (3 no memory, 22, 23 the target cannot be written) or a table status
// (7001, 7002).
int write_kerned_truetype(SfntFont* font, const char* path, const KernPairList* list);

// Character maps: null when the cmap holds none. The format-0 map is its 256-byte glyph
// array, the format-4 map the subtable from its segment-count word on.
struct CmapMap {
  const std::uint8_t* data = nullptr;
  std::uint32_t length = 0;  // bytes from data to the end of the subtable (or the table)
};
CmapMap find_mac_format0_map(const std::uint8_t* cmap, std::uint32_t length);
int format0_glyph(const CmapMap& map, std::uint32_t code);
CmapMap find_windows_format4_map(const std::uint8_t* cmap, std::uint32_t length);
int format4_glyph(const CmapMap& map, std::uint32_t code);
