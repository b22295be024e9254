// TrueType sources and targets of a metrics run: reading, the rebuilt 'kern' table, the
// target writer and the character-map lookups of the kerning run.
#include "kern_truetype.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "byte_reader.h"
#include "kern_pairs.h"

namespace {
// Stores the low 16 bits, high byte first as sfnt tables need it: 0x1234 becomes 0x12, 0x34.
// Higher bits are dropped.
void put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8), p[1] = static_cast<std::uint8_t>(v);
}
std::time_t system_clock() { return std::time(nullptr); }

// A byte source: a file or a block of memory.
struct Input {
  // A set file takes precedence over the bytes. The size must be filled in for both forms, since
  // read_common checks each table's range against it.
  std::FILE* file = nullptr;
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;
  // Reads up to n bytes at the offset; the number read.
  std::size_t read(std::uint64_t offset, std::uint8_t* out, std::size_t n) const {
    if (file) {
      // Offsets above the largest 32-bit signed value are refused, as fseek takes a long, which
      // may have just 32 bits.
      if (offset > 0x7FFFFFFF || std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return 0;
      return std::fread(out, 1, n, file);
    }
    // This test also keeps the subtraction below from wrapping.
    if (offset >= size) return 0;
    const std::size_t k = std::min<std::size_t>(n, size - static_cast<std::size_t>(offset));
    std::memcpy(out, bytes + offset, k);
    return k;
  }
};

// Fills the font step by step and frees nothing on failure; read_with decides from the status
// whether the partly filled font is released or kept.
int read_common(SfntFont** out, const char* name, const Input& in) {
  SfntFont* font = *out;
  std::uint8_t head[12];
  if (in.read(0, head, 12) != 12) return kSfntReadFailed;
  font->directory = static_cast<SfntDirectory*>(std::calloc(1, sizeof(SfntDirectory)));
  font->info = static_cast<SfntInfo*>(std::calloc(1, sizeof(SfntInfo)));
  if (!font->directory || !font->info) return kSfntNoMemory;
  SfntDirectory* d = font->directory;
  d->version = byteio::load_u32be(head);
  const std::uint16_t n = byteio::load_u16be(head + 4);
  d->searchRange = byteio::load_u16be(head + 6), d->entrySelector = byteio::load_u16be(head + 8), d->rangeShift = byteio::load_u16be(head + 10);
  if (n) {
    std::vector<std::uint8_t> records(16u * n);
    if (in.read(12, records.data(), records.size()) != records.size()) return kSfntReadFailed;
    d->tables = static_cast<SfntTable*>(std::calloc(n, sizeof(SfntTable)));
    if (!d->tables) return kSfntNoMemory;
    for (std::uint16_t i = 0; i < n; ++i) {
      const std::uint8_t* r = records.data() + 16u * i;
      SfntTable& t = d->tables[i];
      t.tag = byteio::load_u32be(r), t.checksum = byteio::load_u32be(r + 4), t.offset = byteio::load_u32be(r + 8), t.length = byteio::load_u32be(r + 12);
      // Counted as soon as the record is filled, so that a failure further down leaves a count
      // that matches the entries in use.
      ++d->numTables;
      // A table longer than the whole file cannot be read (and is not allocated).
      if (static_cast<std::uint64_t>(t.offset) + t.length > in.size) return kSfntReadFailed;
      // Rounds up to a multiple of four: 5 becomes 8. The sum is made in 64 bits so that a length
      // near the 32-bit limit does not wrap to a tiny buffer.
      const std::uint64_t rounded = (static_cast<std::uint64_t>(t.length) + 3u) & ~std::uint64_t{3};
      // An empty table still gets 4 bytes, so a null pointer here can only mean that the
      // allocation failed.
      t.data = static_cast<std::uint8_t*>(std::calloc(rounded ? rounded : 4, 1));
      if (!t.data) return kSfntReadFailed;
      // The table itself must be whole; the padding of the last table may be missing.
      const std::size_t got = in.read(t.offset, t.data, static_cast<std::size_t>(rounded));
      if (got < t.length) return kSfntReadFailed;
      // The rounded read may have picked up bytes of whatever follows the table in the file; the
      // padding must be zero.
      std::memset(t.data + t.length, 0, static_cast<std::size_t>(rounded - t.length));
    }
  }
  (void)name;
  SfntTable* t = nullptr;
  // From here on the tables are loaded, and the statuses 7010, 7011 and 7014 say which required
  // table is absent or too short. The 36 bytes reach to the end of the field read below.
  if (!find_sfnt_table(font, sfnt_tag("head"), &t) || t->length < 36) return 7010;
  // The low half of the 64-bit modification time, which starts at byte 28.
  font->info->time = byteio::load_u32be(t->data + 32);
  if (!find_sfnt_table(font, sfnt_tag("hhea"), &t) || t->length < 36) return 7011;
  font->info->numberOfHMetrics = byteio::load_u16be(t->data + 34);
  if (!find_sfnt_table(font, sfnt_tag("maxp"), &t) || t->length < 6) return 7014;
  font->info->numGlyphs = byteio::load_u16be(t->data + 4);
  return kSfntOk;
}

// Shared by the file and memory readers. What *font held before is overwritten without being
// freed, so the caller passes a pointer that owns nothing.
int read_with(SfntFont** font, const char* name, Input in, bool from_file) {
  if (!font) return kSfntNoMemory;
  *font = static_cast<SfntFont*>(std::calloc(1, sizeof(SfntFont)));
  if (!*font) return kSfntNoMemory;
  (*font)->name = strdup(name ? name : "");
  if (!(*font)->name) {
    free_sfnt_font(font);
    return kSfntNoMemory;
  }
  if (from_file) {
    in.file = std::fopen(name ? name : "", "rb");
    if (!in.file) {
      free_sfnt_font(font);
      return kSfntCannotOpen;
    }
    (*font)->file = in.file;
    // If the end cannot be found the size stays 0, and the first table that is not empty then
    // fails the range check.
    if (std::fseek(in.file, 0, SEEK_END) == 0) {
      const long end = std::ftell(in.file);
      in.size = end > 0 ? static_cast<std::size_t>(end) : 0;
    }
  }
  const int st = read_common(font, name, in);
  // Closed whatever the status, and cleared before the font may be freed, so that no closed handle
  // stays in it.
  if ((*font)->file) std::fclose((*font)->file), (*font)->file = nullptr;
  // With a missing or short 'head', 'hhea' or 'maxp' table the caller still receives the font and
  // has to free it; for other failures *font is released here.
  if (st != 0 && st != 7010 && st != 7011 && st != 7014) free_sfnt_font(font);
  return st;
}
}  // namespace

namespace sarnet {
// A replaceable source of the current time in seconds since 1970; write_kerned_truetype stamps the
// font with it.
Clock kern_clock = system_clock;

int read_sfnt_font(SfntFont** font, const char* path) { return read_with(font, path, Input{}, true); }

// The bytes are needed just during the call, since the tables are copied into buffers of the font.
int read_sfnt_font_from_memory(SfntFont** font, const std::uint8_t* bytes, std::size_t size, const char* name) {
  Input in;
  in.bytes = bytes, in.size = size;
  return read_with(font, name, in, false);
}
}  // namespace sarnet

void remove_sfnt_table(SfntFont* font, std::uint32_t tag) {
  SfntTable* t = nullptr;
  if (!find_sfnt_table(font, tag, &t)) return;
  SfntDirectory* d = font->directory;
  // Freed before the move: afterwards t points at the record that took this place.
  std::free(t->data);
  const std::size_t i = static_cast<std::size_t>(t - d->tables);
  // Closes the gap and keeps the order of the others: removing index 2 of 5 moves 2 records down.
  std::memmove(d->tables + i, d->tables + i + 1, (d->numTables - i - 1) * sizeof(SfntTable));
  --d->numTables;
  // Leaves a null array with a count of zero, as reading a font without tables does.
  if (d->numTables == 0) {
    std::free(d->tables);
    d->tables = nullptr;
  }
}

// Builds the table in a new buffer that the caller must free. On failure *out stays null and
// *length zero.
int serialize_kern_table(const KernTableDescription* table, std::uint8_t** out, std::uint32_t* length) {
  *out = nullptr, *length = 0;
  // 4 bytes of table header, then 14 for a subtable header and 6 for each pair: one subtable of 3
  // pairs takes 4 + 14 + 18 = 36 bytes.
  std::uint64_t total = 4;
  for (std::uint16_t i = 0; i < table->subtable_count; ++i) total += 14u + 6u * std::uint64_t{table->subtables[i].pair_count};
  if (total > 0x7FFFFFF0) return kSfntNoMemory;
  // The buffer is padded with zeros to a multiple of four, but the length handed back is the
  // unpadded one.
  const std::uint32_t rounded = static_cast<std::uint32_t>((total + 3) & ~std::uint64_t{3});
  auto* b = static_cast<std::uint8_t*>(std::calloc(rounded, 1));
  if (!b) return kSfntNoMemory;
  put16(b, table->version);
  put16(b + 2, table->subtable_count);
  std::uint8_t* p = b + 4;
  for (std::uint16_t i = 0; i < table->subtable_count; ++i) {
    const KernSubtableDescription& s = table->subtables[i];
    const std::uint32_t n = s.pair_count;
    // Finds the largest power of two not above n, for the binary search fields. With n = 3, e
    // becomes 1, the range 6 << 1 = 12 and the last field 18 - 12 = 6. An empty subtable gets
    // zeros in these fields.
    std::uint32_t e = 0;
    while ((2u << e) <= n) ++e;
    const std::uint32_t range = n ? 6u << e : 0;
    put16(p, s.version);
    put16(p + 2, 14u + 6u * n);
    put16(p + 4, s.coverage);
    put16(p + 6, n);
    put16(p + 8, range);
    put16(p + 10, n ? e : 0);
    put16(p + 12, n ? 6u * n - range : 0);
    p += 14;
    for (std::uint32_t k = 0; k < n; ++k, p += 6) {
      put16(p, s.pairs[k].left);
      put16(p + 2, s.pairs[k].right);
      // A negative value goes out in two's complement: -50 is stored as 0xFFCE.
      put16(p + 4, static_cast<std::uint16_t>(s.pairs[k].value));
    }
  }
  *out = b;
  *length = static_cast<std::uint32_t>(total);
  return 0;
}

namespace {
// Keeps at most the largest kMaxKernTablePairs values, dropping the smallest as the pair
// limit of the kerning run does.
void limit_table_pairs(std::vector<SfntKernPair>& pairs) {
  if (pairs.size() <= kMaxKernTablePairs) return;
  std::vector<int> mags;
  mags.reserve(pairs.size());
  for (const auto& p : pairs) mags.push_back(std::abs(static_cast<int>(p.value)));
  std::sort(mags.begin(), mags.end(), std::greater<int>());
  // The smallest threshold leaving at most the limit: the magnitude at the limit's place.
  const int t = mags[kMaxKernTablePairs];
  const std::size_t before = pairs.size();
  // Pairs equal to the threshold go too, so ties are dropped together and fewer than the limit may
  // remain. With a limit of 3 and magnitudes 90, 80, 50, 50, 20 the threshold is 50 and two pairs
  // are left.
  std::erase_if(pairs, [t](const SfntKernPair& p) { return std::abs(static_cast<int>(p.value)) <= t; });
  std::fprintf(stderr, "kern table: %zu pairs are more than %u, %zu pairs with values up to %d dropped\n", before,
               kMaxKernTablePairs, before - pairs.size(), t);
}
}  // namespace

// Replaces the 'kern' table of the font in memory, stamps the time and writes the file. The font
// stays changed afterwards, even if the writing fails. A null or empty list gives a font without a
// 'kern' table.
int write_kerned_truetype(SfntFont* font, const char* path, const KernPairList* list) {
  if (!font || !path) return 22;
  std::vector<SfntKernPair> pairs;
  if (list) {
    try {
      pairs.reserve(static_cast<std::size_t>(kern_pair_total(list)));
      for (int r = 0; r < list->rows; ++r) {
        // Code 0 marks an entry that takes no part, on the left here and on the right below.
        if (list->left[r] == 0) continue;
        for (int k = 0; k < list->right_count[r]; ++k) {
          if (list->right[r][k] == 0) continue;
          pairs.push_back(SfntKernPair{static_cast<std::uint16_t>(list->left[r]),
                                       static_cast<std::uint16_t>(list->right[r][k]),
                                       static_cast<std::int16_t>(list->values ? list->values[r][k] : 0)});
        }
      }
    } catch (const std::bad_alloc&) {
      return kSfntNoMemory;
    }
    limit_table_pairs(pairs);
    // The subtable's search fields serve a binary search, which works only on sorted pairs.
    std::qsort(pairs.data(), pairs.size(), sizeof(SfntKernPair), compare_code_pairs);
  }
  std::uint8_t* bytes = nullptr;
  std::uint32_t length = 0;
  if (!pairs.empty()) {
    KernSubtableDescription sub;
    sub.pair_count = static_cast<std::uint32_t>(pairs.size());
    sub.pairs = pairs.data();
    KernTableDescription table;
    table.subtable_count = 1;
    table.subtables = &sub;
    // Serialized before the old table is removed, so a lack of memory here leaves the font as it
    // was.
    if (serialize_kern_table(&table, &bytes, &length)) return kSfntNoMemory;
  }
  remove_sfnt_table(font, sfnt_tag("kern"));
  if (bytes) {
    SfntTable t{bytes, sfnt_tag("kern"), 0, 0, length};
    const int st = add_sfnt_table(font, &t);
    if (st) {
      // The buffer passes to the font once it is added; it is freed here just because the adding
      // failed.
      std::free(bytes);
      return st;
    }
  }
  // Font times count from 1904 and the clock from 1970; the constant is the number of seconds
  // between the two.
  if (font->info) font->info->time = static_cast<std::uint32_t>(sarnet::kern_clock() + 2082844800LL);
  // The writer makes the font beside the target and renames it over it once whole.
  const int st = write_sfnt_font(font, path);
  if (st == 0) return 0;
  if (st == kSfntNoMemory) return 3;
  if (st == kSfntCannotOpen || st == kSfntWriteFailed) return 23;
  return 22;
}

namespace {
// The subtable of the first encoding record of the platform whose subtable has the format.
CmapMap find_map(const std::uint8_t* cmap, std::uint32_t length, std::uint16_t platform, std::uint16_t format) {
  CmapMap none;
  // A table that is absent, shorter than its header or of a version other than 0 gives the empty
  // map, for which the glyph lookups return 0.
  if (!cmap || length < 4 || byteio::load_u16be(cmap) != 0) return none;
  const std::uint32_t n = byteio::load_u16be(cmap + 2);
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t r = 4 + 8 * i;
    // Records lie one after another, so once one passes the end of the table the later ones do
    // too.
    if (r + 8 > length) break;
    if (byteio::load_u16be(cmap + r) != platform) continue;
    const std::uint32_t off = byteio::load_u32be(cmap + r + 4);
    // The offset is compared first, so that length - off cannot wrap. A record that does not fit
    // is passed over, and a later one of the same platform may still match.
    if (off > length || length - off < 6 || byteio::load_u16be(cmap + off) != format) continue;
    std::uint32_t end = length;
    const std::uint32_t sub_length = byteio::load_u16be(cmap + off + 2);
    // The subtable's own length is used when it fits in the table; otherwise the map runs to the
    // table's end.
    if (sub_length >= 6 && sub_length <= length - off) end = off + sub_length;
    // A format 0 map needs 256 glyph bytes after its 6 header bytes, so a shorter stated length is
    // stretched to 262 where the table has room.
    if (format == 0 && end - off < 6 + 256) end = std::min<std::uint32_t>(length, off + 6 + 256);
    if (end - off < 6 + (format == 0 ? 256u : 2u)) continue;
    // Points into the caller's table past the format, length and language fields, so the table
    // must outlive the map.
    return CmapMap{cmap + off + 6, end - off - 6};
  }
  return none;
}
}  // namespace

CmapMap find_mac_format0_map(const std::uint8_t* cmap, std::uint32_t length) { return find_map(cmap, length, 1, 0); }

// Returns 0, the missing glyph, for codes outside the map.
int format0_glyph(const CmapMap& map, std::uint32_t code) {
  if (!map.data || code > 255 || code >= map.length) return 0;
  return map.data[code];
}

CmapMap find_windows_format4_map(const std::uint8_t* cmap, std::uint32_t length) {
  return find_map(cmap, length, 3, 4);
}

// Searches the segments in order and takes the first that holds the code. Codes that no segment
// holds, and maps cut short, give glyph 0.
int format4_glyph(const CmapMap& map, std::uint32_t code) {
  if (!map.data || map.length < 2 || code > 0xFFFF) return 0;
  const std::uint32_t segments = byteio::load_u16be(map.data) / 2u;
  // segCountX2, searchRange, entrySelector, rangeShift, endCode[n], pad, startCode[n],
  // idDelta[n], idRangeOffset[n], glyphIdArray.
  const std::uint32_t ends = 8, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                      ranges = deltas + 2 * segments;
  if (ranges + 2 * segments > map.length) return 0;
  for (std::uint32_t s = 0; s < segments; ++s) {
    const std::uint32_t start = byteio::load_u16be(map.data + starts + 2 * s), end = byteio::load_u16be(map.data + ends + 2 * s);
    if (start > code || end < code) continue;
    const std::uint16_t delta = byteio::load_u16be(map.data + deltas + 2 * s);
    const std::uint32_t range = byteio::load_u16be(map.data + ranges + 2 * s);
    // The sum wraps at 65536, which is how a delta lowers a code: 65 + 65506 gives glyph 35.
    if (range == 0) return static_cast<std::uint16_t>(code + delta);
    // The range offset counts from its own place in the array. With ranges at 22, segment 1,
    // offset 4 and a code 2 past the start, the glyph is read at 22 + 2 + 4 + 4 = 32.
    const std::uint64_t at = std::uint64_t{ranges} + 2 * s + range + 2 * (code - start);
    if (at + 2 > map.length) return 0;
    const std::uint16_t g = byteio::load_u16be(map.data + at);
    // A 0 in the glyph array means no glyph and must stay 0, so the delta is not added to it.
    return g ? static_cast<std::uint16_t>(g + delta) : 0;
  }
  return 0;
}
