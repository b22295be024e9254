// The character map reader and the release functions of the parsed TrueType tables.
#include "cmap_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "byte_reader.h"
#include "truetype_tables.h"

namespace {

// Parses a cmap table into host-order arrays and answers lookups in both directions, from code to
// glyph and from glyph to code. read_cmap_table cuts every subtable to the bytes really present
// and records how many words it kept; the lookups check their positions against that count. Each
// lookup works on the first subtable of its format, found by cmap_find_subtable, and gives 0 when
// there is no answer. Whole-font variants build their lists in one walk instead of one search per
// glyph. The release functions free what a parsed table owns and clear the caller's handle.
const std::uint16_t* words(const CmapSubtable* s) { return static_cast<const std::uint16_t*>(s->data); }

// Format 4 layout in the words after the header: segCountX2, searchRange, entrySelector,
// rangeShift, endCode[n], reservedPad, startCode[n], idDelta[n], idRangeOffset[n], glyphs.
struct Format4 {
  // With two segments the end codes are words 4 and 5, the pad is word 6, the start codes 7 and 8,
  // the deltas 9 and 10, the range offsets 11 and 12, and the glyph array starts at word 13, which
  // is 5 + 4 * 2. The accessors are valid only while ok is true.
  const std::uint16_t* w = nullptr;
  std::uint32_t count = 0;
  std::uint32_t seg = 0;
  bool ok = false;
  explicit Format4(const CmapSubtable* s) {
    if (!s || !s->data || s->count < 1) return;
    w = words(s);
    count = s->count;
    seg = w[0] / 2;
    ok = 5 + 4ull * seg <= count;
  }
  std::uint16_t end(std::uint32_t i) const { return w[4 + i]; }
  std::uint16_t start(std::uint32_t i) const { return w[5 + seg + i]; }
  std::uint16_t delta(std::uint32_t i) const { return w[5 + 2 * seg + i]; }
  std::uint16_t range(std::uint32_t i) const { return w[5 + 3 * seg + i]; }
  std::uint32_t range_index(std::uint32_t i) const { return 5 + 3 * seg + i; }
  // The glyph of a code of segment i (0 when the glyph index array has none for it).
  std::uint16_t glyph(std::uint32_t i, std::uint32_t code) const {
    if (range(i) == 0) return static_cast<std::uint16_t>(code + delta(i));
    // A range offset counts bytes from its own word. With two segments, the second one's offset
    // word is 12, so an offset of 2 leads to word 13 for the start code and to word 15 for the
    // code two further on.
    const std::uint64_t pos = range_index(i) + range(i) / 2 + (code - start(i));
    if (pos >= count) return 0;
    const std::uint16_t v = w[pos];
    return v == 0 ? 0 : static_cast<std::uint16_t>(v + delta(i));
  }
};
}  // namespace

const CmapSubtable* cmap_find_subtable(const CmapTable* cmap, int format) {
  if (!cmap || !cmap->subtables) return nullptr;
  // Entries that the reader skipped have null data and are passed over, so callers may use data
  // without a check of their own.
  for (std::uint16_t i = 0; i < cmap->numTables; ++i)
    if (cmap->subtables[i].format == format && cmap->subtables[i].data) return cmap->subtables + i;
  return nullptr;
}

int read_cmap_table(const std::uint8_t* bytes, std::uint32_t length, CmapTable** out) {
  *out = nullptr;
  // The zeroed table is handed out before parsing starts. After a failure the caller still holds
  // what was read so far, and free_cmap_table can release it because pointers not yet filled are
  // null.
  auto* cmap = static_cast<CmapTable*>(std::calloc(1, sizeof(CmapTable)));
  if (!cmap) return 7002;
  *out = cmap;
  if (!bytes || length < 4) return 7004;
  cmap->version = byteio::load_u16be(bytes);
  const std::uint16_t n = byteio::load_u16be(bytes + 2);
  if (4ull + 8ull * n > length) return 7004;
  cmap->subtables = static_cast<CmapSubtable*>(std::calloc(n ? n : 1, sizeof(CmapSubtable)));
  if (!cmap->subtables) return 7002;
  // Set only once the array exists, so the count never promises entries that are not there.
  cmap->numTables = n;
  for (std::uint16_t i = 0; i < n; ++i) {
    CmapSubtable& s = cmap->subtables[i];
    const std::uint8_t* rec = bytes + 4 + 8 * i;
    s.platformID = byteio::load_u16be(rec);
    s.encodingID = byteio::load_u16be(rec + 2);
    const std::uint32_t off = byteio::load_u32be(rec + 4);
    // This mark stays on an entry that is skipped below, so no search by format finds it; the real
    // format is written last, when the data is in place.
    s.format = 0xFFFF;
    // The first test keeps the subtraction from wrapping, and the second guarantees the 6 header
    // bytes that room - 6 relies on.
    if (off >= length || length - off < 6) continue;
    const std::uint8_t* p = bytes + off;
    const std::uint32_t room = length - off;
    const std::uint16_t format = byteio::load_u16be(p);
    // Handled apart because its header has 16 bytes with 32-bit fields, where the others have
    // 16-bit length and language words.
    if (format == 12) {
      if (room < 16) continue;
      s.length = byteio::load_u32be(p + 4);
      s.language = byteio::load_u32be(p + 8);
      s.nGroups = byteio::load_u32be(p + 12);
      // a length past the table is cut to what the table holds
      std::uint64_t have = s.length < 16 ? 0 : s.length - 16ull;
      if (have > room - 16) have = room - 16;
      // The group count is the smaller of what fits and what is declared: a length of 40 leaves 24
      // bytes, so a declared count of 5 becomes 2.
      std::uint64_t groups = have / 12;
      if (groups > s.nGroups) groups = s.nGroups;
      // The extra element keeps the request above zero bytes; calloc may return null for an empty
      // one, which would pass for lack of memory.
      auto* g = static_cast<std::uint32_t*>(std::calloc(groups * 3 + 1, 4));
      if (!g) return 7002;
      for (std::uint64_t k = 0; k < groups * 3; ++k) g[k] = byteio::load_u32be(p + 16 + 4 * k);
      s.format = 12;
      s.nGroups = static_cast<std::uint32_t>(groups);
      s.data = g;
      s.count = static_cast<std::uint32_t>(groups * 3);
      continue;
    }
    s.length = byteio::load_u16be(p + 2);
    s.language = byteio::load_u16be(p + 4);
    std::uint32_t body = s.length < 6 ? 0 : s.length - 6;
    // Large format-4 subtables often carry a length cut to 16 bits: take what the table holds.
    if (format == 4 && room - 6 > body && (s.length == 0xFFFF || s.length < 6 + 2 * 4)) body = room - 6;
    // From here on body never reaches past the table, so the copies below need no further bounds.
    if (body > room - 6) body = room - 6;
    if (format == 0) {
      if (body < 256) continue;
      auto* b = static_cast<std::uint8_t*>(std::calloc(256, 1));
      if (!b) return 7002;
      std::memcpy(b, p + 6, 256);
      s.data = b;
      s.count = 256;
    } else if (format == 2 || format == 4 || format == 6) {
      // An odd last byte is dropped. The count is in words and is the limit that the lookups
      // compare their positions with.
      const std::uint32_t nw = body / 2;
      auto* w = static_cast<std::uint16_t*>(std::calloc(nw + 1, 2));
      if (!w) return 7002;
      for (std::uint32_t k = 0; k < nw; ++k) w[k] = byteio::load_u16be(p + 6 + 2 * k);
      s.data = w;
      s.count = nw;
    } else {
      // Other formats keep only a zeroed block and a count of 0: the entry stays listed under its
      // format but offers no content.
      auto* z = static_cast<std::uint8_t*>(std::calloc(body + 1, 1));
      if (!z) return 7002;
      s.data = z;
      s.count = 0;
    }
    s.format = format;
  }
  return 0;
}

std::uint16_t cmap_format0_glyph_index(const CmapTable* cmap, std::uint32_t code) {
  const CmapSubtable* s = cmap_find_subtable(cmap, 0);
  // Code 0 is answered with glyph 0 whatever the array holds.
  if (!s || code == 0 || code > 255) return 0;
  return static_cast<const std::uint8_t*>(s->data)[code];
}

namespace {
// Format 2: subHeaderKeys[256], then subheaders of four words (firstCode, entryCount,
// idDelta, idRangeOffset), then the glyph index array; the words start after the
// 6-byte header, so subheader k lies at word 256 + 4k and its idRangeOffset at 259 + 4k.
bool format2_entry(const CmapSubtable* s, std::uint32_t k, std::uint16_t& first, std::uint16_t& count,
                   std::uint16_t& delta, std::uint32_t& array_word) {
  const std::uint16_t* w = words(s);
  const std::uint64_t base = 256 + 4ull * k;
  // The key that gives k is file data and may point past the subtable, hence the check before the
  // four words are read.
  if (base + 4 > s->count) return false;
  first = w[base];
  count = w[base + 1];
  delta = w[base + 2];
  array_word = static_cast<std::uint32_t>(base + 3 + w[base + 3] / 2);
  return true;
}
}  // namespace

std::uint16_t cmap_format2_glyph_index(const CmapTable* cmap, std::uint32_t code) {
  const CmapSubtable* s = cmap_find_subtable(cmap, 2);
  if (!s || s->count < 256 || code > 0xFFFF) return 0;
  const std::uint16_t* w = words(s);
  const std::uint32_t high = code >> 8, low = code & 0xFF;
  // Keys are byte offsets of 8-byte subheaders. Code 0x8143 with key 8 for 0x81 uses subheader 1;
  // if its first code is 0x40, the glyph is the fourth entry. A code below 256 goes by the key of
  // high byte 0.
  const std::uint32_t k = w[high] / 8;
  std::uint16_t first, count, delta;
  std::uint32_t at;
  if (!format2_entry(s, k, first, count, delta, at)) return 0;
  const std::uint32_t byte = low;
  if (byte < first || byte >= static_cast<std::uint32_t>(first) + count) return 0;
  const std::uint64_t pos = static_cast<std::uint64_t>(at) + (byte - first);
  if (pos >= s->count) return 0;
  const std::uint16_t v = w[pos];
  return v == 0 ? 0 : static_cast<std::uint16_t>(v + delta);
}

std::uint16_t cmap_format4_glyph_index(const CmapTable* cmap, std::uint32_t code) {
  const Format4 f(cmap_find_subtable(cmap, 4));
  if (!f.ok || code > 0xFFFF) return 0;
  // The first segment that contains the code decides, even when its answer is 0. The scan is
  // linear and does not depend on the segments being sorted.
  for (std::uint32_t i = 0; i < f.seg; ++i)
    if (f.start(i) <= code && code <= f.end(i)) return f.glyph(i, code);
  return 0;
}

std::uint16_t cmap_glyph_index(const CmapTable* cmap, std::uint32_t code) {
  // A format-12 subtable replaces format 4 entirely: a code outside its groups gives 0 without a
  // second try. A group 0x20000 to 0x20005 starting at glyph 100 maps 0x20003 to 103.
  const CmapSubtable* s = cmap_find_subtable(cmap, 12);
  if (s) {
    const auto* g = static_cast<const std::uint32_t*>(s->data);
    for (std::uint32_t i = 0; i < s->nGroups; ++i)
      if (g[3 * i] <= code && code <= g[3 * i + 1])
        return static_cast<std::uint16_t>(g[3 * i + 2] + (code - g[3 * i]));
    return 0;
  }
  return code <= 0xFFFF ? cmap_format4_glyph_index(cmap, code) : 0;
}

std::uint32_t cmap_format0_code_for_glyph(const CmapTable* cmap, std::uint16_t glyph) {
  const CmapSubtable* s = cmap_find_subtable(cmap, 0);
  if (!s) return 0;
  const auto* b = static_cast<const std::uint8_t*>(s->data);
  // The lowest code wins. A result of 0 can mean that no code has the glyph or that code 0 has it.
  for (std::uint32_t c = 0; c < 256; ++c)
    if (b[c] == glyph) return c;
  return 0;
}

namespace {
// The codes of the first format-2 subtable in its search order (subheader by subheader,
// each entry in turn), with the glyph each maps to; `visit` returns true to stop.
template <typename Visit>
void walk_format2(const CmapSubtable* s, Visit visit) {
  // Reads all 256 keys unchecked, so the caller must have made sure that the subtable holds at
  // least 256 words.
  const std::uint16_t* w = words(s);
  std::uint32_t largest = 0;
  for (int b = 0; b < 256; ++b) largest = w[b] / 8 > largest ? w[b] / 8 : largest;
  // The first high byte that names each subheader (none for those no byte names).
  std::vector<int> high(largest + 1, -1);
  // Running downwards lets the lowest byte overwrite the others, so a subheader shared by several
  // high bytes is reported under the lowest one only.
  for (int b = 255; b >= 0; --b) high[w[b] / 8] = b;
  for (std::uint32_t k = 0; k <= largest; ++k) {
    std::uint16_t first, count, delta;
    std::uint32_t at;
    // Later subheaders lie further on still, so the first one out of bounds ends the walk.
    if (!format2_entry(s, k, first, count, delta, at)) break;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint64_t pos = static_cast<std::uint64_t>(at) + i;
      if (pos >= s->count) break;
      // High byte 0x81 with first code 0x40 and i = 3 gives 0x8143; a subheader of high byte 0, or
      // of none, yields plain byte values.
      const std::uint32_t code = (high[k] > 0 ? static_cast<std::uint32_t>(high[k]) << 8 : 0) + first + i;
      // An entry of 0 maps to no glyph, whatever the subheader's delta.
      if (code != 0 && w[pos] != 0 && visit(static_cast<std::uint16_t>(w[pos] + delta), code)) return;
    }
  }
}
}  // namespace

std::uint32_t cmap_format2_code_for_glyph(const CmapTable* cmap, std::uint16_t glyph) {
  const CmapSubtable* s = cmap_find_subtable(cmap, 2);
  if (!s || s->count < 256) return 0;
  // The walk never reports code 0, so 0 is free to mean not found.
  std::uint32_t found = 0;
  walk_format2(s, [&](std::uint16_t g, std::uint32_t code) {
    if (g != glyph) return false;
    found = code;
    return true;
  });
  return found;
}

std::vector<std::uint32_t> cmap_format2_codes_for_glyphs(const CmapTable* cmap) {
  std::vector<std::uint32_t> codes(0x10000, 0);
  const CmapSubtable* s = cmap_find_subtable(cmap, 2);
  if (!s || s->count < 256) return codes;
  walk_format2(s, [&](std::uint16_t g, std::uint32_t code) {
    // Keeps the first code met, so each entry equals what cmap_format2_code_for_glyph gives for
    // that glyph. An entry of 0 can serve as the empty mark because code 0 is never visited.
    if (codes[g] == 0) codes[g] = code;
    return false;
  });
  return codes;
}

std::uint32_t cmap_format4_code_for_glyph(const CmapTable* cmap, std::uint16_t glyph) {
  const Format4 f(cmap_find_subtable(cmap, 4));
  if (!f.ok) return 0;
  // First the segments that map by their delta alone (a delta of 0 maps each code to the
  // glyph of the same number), then those that map through the glyph index array, whose
  // values take the segment's delta too.
  for (std::uint32_t i = 0; i < f.seg; ++i) {
    if (f.range(i) != 0) continue;
    // The delta is undone modulo 65536: glyph 3 with delta 0xFFE3 gives 0x20, which counts only if
    // the segment contains it.
    const std::uint16_t c = static_cast<std::uint16_t>(glyph - f.delta(i));
    if (f.start(i) <= c && c <= f.end(i)) return c;
  }
  for (std::uint32_t i = 0; i < f.seg; ++i) {
    if (f.range(i) == 0) continue;
    // The counter must be wider than 16 bits: in a segment ending at 0xFFFF a 16-bit one would
    // wrap to 0 and the loop would not end.
    for (std::uint32_t c = f.start(i); c <= f.end(i); ++c)
      if (f.glyph(i, c) == glyph) return c;
  }
  return 0;
}

std::vector<std::uint32_t> cmap_format4_codes_for_glyphs(const CmapTable* cmap) {
  std::vector<std::uint32_t> codes(0x10000, 0);
  const Format4 f(cmap_find_subtable(cmap, 4));
  if (!f.ok) return codes;
  // The search of cmap_format4_code_for_glyph: a glyph takes the first code found, first
  // in the segments that map by their delta, then in those that map through the array.
  std::vector<bool> found(0x10000, false);
  auto take = [&](std::uint16_t g, std::uint32_t c) {
    if (found[g]) return;
    found[g] = true;
    codes[g] = c;
  };
  for (std::uint32_t i = 0; i < f.seg; ++i)
    if (f.range(i) == 0)
      for (std::uint32_t c = f.start(i); c <= f.end(i); ++c) take(static_cast<std::uint16_t>(c + f.delta(i)), c);
  for (std::uint32_t i = 0; i < f.seg; ++i)
    if (f.range(i) != 0)
      for (std::uint32_t c = f.start(i); c <= f.end(i); ++c) take(f.glyph(i, c), c);
  return codes;
}

std::vector<std::vector<std::uint32_t>> cmap_format4_codes_by_glyph(const CmapTable* cmap, std::uint32_t glyphs) {
  std::vector<std::vector<std::uint32_t>> codes(glyphs);
  const Format4 f(cmap_find_subtable(cmap, 4));
  if (!f.ok) return codes;
  std::vector<bool> seen(0x10000);  // a code that two segments claim is the first one's
  for (std::uint32_t i = 0; i < f.seg; ++i)
    for (std::uint32_t c = f.start(i); c <= f.end(i) && c < 0xFFFF; ++c) {
      if (seen[c]) continue;
      // Marked before the glyph is known: a first segment that maps the code to 0 still claims it,
      // as in cmap_format4_glyph_index.
      seen[c] = true;
      const std::uint16_t g = f.glyph(i, c);
      if (g != 0 && g < glyphs) codes[g].push_back(c);
    }
  // Segments may come in any order and one glyph may draw codes from several, so ascending order
  // is made here.
  for (auto& list : codes) std::sort(list.begin(), list.end());
  return codes;
}

namespace {
// The format-12 code of a glyph given its format-4 one (c4), as cmap_code_for_glyph has it.
std::uint32_t through_format12(const CmapSubtable* s, std::uint16_t glyph, std::uint32_t c4) {
  if (!s) return c4;
  const auto* g = static_cast<const std::uint32_t*>(s->data);
  for (std::uint32_t i = 0; i < s->nGroups; ++i) {
    // The group's code range is carried over to glyphs: codes 0x4E00 to 0x4E0F from glyph 200
    // cover glyphs 200 to 215, and glyph 203 gives 0x4E03. If format 4 gave another nonzero code,
    // the warning is printed and the format-12 code still wins.
    const std::uint32_t first = g[3 * i + 2], last = first + (g[3 * i + 1] - g[3 * i]);
    if (first <= glyph && glyph <= last) {
      const std::uint32_t c12 = g[3 * i] + (glyph - first);
      if (c4 != 0 && c4 != c12)
        std::printf("warning: cmap4/cmap12 mismatch, GlyphIndex %d cmap4: %u cmap12: %u\n", glyph, c4, c12);
      return c12;
    }
  }
  // A glyph that no group covers has no code, even when format 4 offered one.
  return 0;
}
}  // namespace

std::uint32_t cmap_code_for_glyph(const CmapTable* cmap, std::uint16_t glyph) {
  return through_format12(cmap_find_subtable(cmap, 12), glyph, cmap_format4_code_for_glyph(cmap, glyph));
}

std::vector<std::uint32_t> cmap_codes_for_glyphs(const CmapTable* cmap, std::uint32_t glyphs) {
  // Glyph numbers have 16 bits and c4 has 0x10000 entries, so a larger count would read past its
  // end.
  glyphs = std::min<std::uint32_t>(glyphs, 0x10000);
  const std::vector<std::uint32_t> c4 = cmap_format4_codes_for_glyphs(cmap);
  const CmapSubtable* s12 = cmap_find_subtable(cmap, 12);
  std::vector<std::uint32_t> codes(glyphs);
  for (std::uint32_t g = 0; g < glyphs; ++g) codes[g] = through_format12(s12, static_cast<std::uint16_t>(g), c4[g]);
  return codes;
}

void free_cmap_table(CmapTable** cmap) {
  if (!cmap || !*cmap) return;
  if ((*cmap)->subtables) {
    // Contents go first, then the array, then the table, since each is reached through the next.
    // Skipped entries hold null, which free accepts.
    for (std::uint16_t i = 0; i < (*cmap)->numTables; ++i) std::free((*cmap)->subtables[i].data);
    std::free((*cmap)->subtables);
  }
  std::free(*cmap);
  *cmap = nullptr;
}

void free_subtable_list(CmapSubtableList** list) {
  if (!list || !*list) return;
  if ((*list)->subtables) {
    for (std::uint16_t i = 0; i < (*list)->count; ++i) std::free((*list)->subtables[i].data);
    std::free((*list)->subtables);
  }
  std::free(*list);
  *list = nullptr;
}

void free_name_table(NameTable** table) {
  if (!table || !*table) return;
  if ((*table)->records) {
    // Each record owns its string, so the strings must be freed before the array that holds their
    // pointers.
    for (std::uint16_t i = 0; i < (*table)->count; ++i) std::free((*table)->records[i].string);
    std::free((*table)->records);
  }
  std::free(*table);
  *table = nullptr;
}

void free_hmtx_table(HmtxTable** table) {
  if (!table || !*table) return;
  std::free((*table)->metrics);
  std::free(*table);
  *table = nullptr;
}

void free_hhea_table(HheaTable** table) {
  if (!table || !*table) return;
  std::free(*table);
  *table = nullptr;
}

void free_head_table(HeadTable** table) {
  if (!table || !*table) return;
  std::free(*table);
  *table = nullptr;
}

unsigned char unicode_to_cp1252(std::uint32_t value) {
  const std::uint16_t v = static_cast<std::uint16_t>(value);
  // Values below 256 pass unchanged, 0x80 to 0x9F included; the table serves only larger ones. So
  // 0x2019 becomes 0x92, the minus sign 0x2212 becomes the plain hyphen 0x2D, and a value not
  // listed becomes an asterisk.
  if (v < 256) return static_cast<unsigned char>(v);
  static const struct { std::uint16_t u; unsigned char b; } map[] = {
      {0x0152, 0x8C}, {0x0153, 0x9C}, {0x0160, 0x8A}, {0x0161, 0x9A}, {0x0178, 0x9F},
      {0x0192, 0x83}, {0x02C6, 0x88}, {0x02DC, 0x98}, {0x2013, 0x96}, {0x2014, 0x97},
      {0x2018, 0x91}, {0x2019, 0x92}, {0x201A, 0x82}, {0x201C, 0x93}, {0x201D, 0x94},
      {0x201E, 0x84}, {0x2020, 0x86}, {0x2021, 0x87}, {0x2022, 0x95}, {0x2026, 0x85},
      {0x2030, 0x89}, {0x2039, 0x8B}, {0x203A, 0x9B}, {0x2122, 0x99}, {0x2212, 0x2D}};
  for (const auto& m : map)
    if (m.u == v) return m.b;
  return '*';
}
