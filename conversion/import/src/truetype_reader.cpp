// The TrueType reader of the imports: the file, the table parsers and the glyph outlines.
#include "truetype_reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "byte_reader.h"
#include "glyf_data.h"
#include "type1_program.h"

namespace {
// A bounded big-endian cursor over one table: reads past the end give 0 and mark it bad.
using Bytes = byteio::ByteReader;

// Asks for at least one element, so a null result means that memory ran out and never that n was
// 0. The memory comes from calloc, so it has to be released with std::free.
template <class T>
T* alloc_zero(std::size_t n = 1) {
  return static_cast<T*>(std::calloc(n ? n : 1, sizeof(T)));
}

// Fills the directory and loads a copy of every table, then takes the counts that other code needs
// from head, hhea and maxp. Status 7004 stands for data that cannot be read or lies outside the
// file, and 7002 for memory that ran out; the last three statuses still leave a complete
// directory.
int read_from(SfntFont* f, const std::uint8_t* file_bytes, std::size_t size, std::FILE* file) {
  // The file either in memory or open: read `count` bytes at `at` into `to`.
  auto read = [&](std::uint64_t at, std::uint32_t count, std::uint8_t* to) -> bool {
    if (file_bytes) {
      // Comparing size - at with count, after at itself has been tested, avoids an addition that
      // could wrap.
      if (at > size || size - at < count) return false;
      std::memcpy(to, file_bytes + at, count);
      return true;
    }
    // fseek takes a long, which may have 32 bits, so offsets above 0x7FFFFFFF are refused rather
    // than turned negative.
    if (at > 0x7FFFFFFFull || std::fseek(file, static_cast<long>(at), SEEK_SET) != 0) return false;
    return std::fread(to, 1, count, file) == count;
  };
  std::uint8_t head[12];
  if (!read(0, 12, head)) return 7004;
  Bytes h(head, 12);
  SfntDirectory* d = f->directory;
  d->version = h.u32(0);
  const std::uint16_t n = h.u16(4);
  d->searchRange = h.u16(6);
  d->entrySelector = h.u16(8);
  d->rangeShift = h.u16(10);
  // A directory entry has 16 bytes: tag, checksum, offset and length, four each.
  std::vector<std::uint8_t> entries(16u * n);
  if (n && !read(12, 16u * n, entries.data())) return 7004;
  d->tables = alloc_zero<SfntTable>(n);
  if (!d->tables) return 7002;
  Bytes e(entries.data(), static_cast<std::uint32_t>(entries.size()));
  // The file size is found before any table is loaded, so a wrong length in the directory is
  // refused before memory of that size is asked for.
  std::uint64_t file_size = size;
  if (!file_bytes) {
    if (std::fseek(file, 0, SEEK_END) != 0) return 7004;
    const long end = std::ftell(file);
    if (end < 0) return 7004;
    file_size = static_cast<std::uint64_t>(end);
  }
  for (std::uint16_t i = 0; i < n; ++i) {
    SfntTable& t = d->tables[i];
    t.tag = e.u32(16u * i);
    t.checksum = e.u32(16u * i + 4);
    t.offset = e.u32(16u * i + 8);
    t.length = e.u32(16u * i + 12);
    // The count follows the loop, so an early return leaves a directory whose numTables covers
    // just the entries filled in so far.
    d->numTables = static_cast<std::uint16_t>(i + 1);
    // The table's own length is read; the buffer is padded to 4 with zeros, so an
    // unpadded last table is read as well.
    if (t.offset > file_size || file_size - t.offset < t.length) return 7004;
    // Rounds up to a multiple of 4: a length of 5 gives 8. The sum is made in 64 bits, because a
    // length near the 32-bit limit would wrap to a tiny buffer. An empty table still gets 4 bytes,
    // so its data is not null.
    const std::uint64_t padded = (static_cast<std::uint64_t>(t.length) + 3) & ~3ull;
    t.data = static_cast<std::uint8_t*>(std::calloc(padded ? padded : 4, 1));
    if (!t.data) return 7002;
    if (t.length && !read(t.offset, t.length, t.data)) return 7004;
  }
  d->numTables = n;
  int status = 0;
  SfntTable* t = nullptr;
  // A table too short for the field counts as missing. The first problem decides the status, so a
  // font lacking both head and maxp gives 7010, but the later tables are still read for their
  // counts.
  if (find_sfnt_table(f, sfnt_tag("head"), &t) && t->length >= 36)
    f->info->time = Bytes(t->data, t->length).u32(32);
  else
    status = 7010;
  if (find_sfnt_table(f, sfnt_tag("hhea"), &t) && t->length >= 36)
    f->info->numberOfHMetrics = Bytes(t->data, t->length).u16(34);
  else if (!status)
    status = 7011;
  if (find_sfnt_table(f, sfnt_tag("maxp"), &t) && t->length >= 6)
    f->info->numGlyphs = Bytes(t->data, t->length).u16(4);
  else if (!status)
    status = 7014;
  return status;
}

// Shared by both readers: bytes that are not null select memory, and otherwise path is opened as a
// file. The font is kept with status 0 and also with 7010, 7011 and 7014, so a caller has to free
// it in those cases too.
int read_common(SfntFont** font, const char* path, const std::uint8_t* bytes, std::size_t size) {
  *font = nullptr;
  auto* f = alloc_zero<SfntFont>();
  if (!f) return 7002;
  *font = f;
  const char* p = path ? path : "";
  f->name = static_cast<char*>(std::malloc(std::strlen(p) + 1));
  f->directory = alloc_zero<SfntDirectory>();
  f->info = alloc_zero<SfntInfo>();
  // One test covers the three allocations; the record was zeroed, so those that failed are null
  // when it is freed.
  if (!f->name || !f->directory || !f->info) {
    free_sfnt_font(font);
    return 7002;
  }
  std::strcpy(f->name, p);
  if (!bytes) {
    f->file = std::fopen(p, "rb");
    if (!f->file) {
      free_sfnt_font(font);
      return 7003;
    }
  }
  const int status = read_from(f, bytes, size, f->file);
  // The file is closed whatever the status, and nulling the pointer leaves no stale handle in the
  // font. Nothing is read from the file after this, since the tables are in memory.
  if (f->file) {
    std::fclose(f->file);
    f->file = nullptr;
  }
  if (status != 0 && status != 7010 && status != 7011 && status != 7014) free_sfnt_font(font);
  return status;
}
}  // namespace

int read_sfnt_font(SfntFont** font, const char* path) { return read_common(font, path, nullptr, 0); }

// Null bytes are swapped for an empty buffer, because read_common would otherwise take name as a
// path and open that file. The size of 0 then gives status 7004.
int read_sfnt_font_from_memory(SfntFont** font, const std::uint8_t* bytes, std::size_t size,
                               const char* name) {
  static const std::uint8_t empty[1] = {0};
  return read_common(font, name, bytes ? bytes : empty, bytes ? size : 0);
}

// Returns 1 and a view into the font's own memory, which is valid as long as the font is; the
// caller must not free it. The length is that of the table without padding. A missing table gives
// 0, with null and a length of 0.
int sfnt_table_data(const SfntFont* font, std::uint32_t tag, const std::uint8_t** data,
                    std::uint32_t* length) {
  SfntTable* t = nullptr;
  if (!find_sfnt_table(font, tag, &t)) {
    *data = nullptr;
    *length = 0;
    return 0;
  }
  *data = t->data;
  *length = t->length;
  return 1;
}

// Like the other parsers here, it allocates the record before it looks at the data, so *out can be
// set even when the status is not 0. The caller has to pass it to the matching free function in
// both cases.
int parse_maxp_table(const std::uint8_t* data, std::uint32_t length, MaxpTable** out) {
  *out = alloc_zero<MaxpTable>();
  if (!*out) return 7002;
  Bytes b(data, length);
  if (!b.has(0, 6)) return 7004;
  MaxpTable& m = **out;
  m.version = b.s32(0);
  // The fields stand in table order, two bytes each from offset 4, so field i lies at 4 + 2 * i:
  // maxZones, the sixth, is at 14. Changing the order of the list would assign the wrong values.
  std::uint16_t* fields[] = {&m.numGlyphs, &m.maxPoints, &m.maxContours, &m.maxCompositePoints,
                             &m.maxCompositeContours, &m.maxZones, &m.maxTwilightPoints,
                             &m.maxStorage, &m.maxFunctionDefs, &m.maxInstructionDefs,
                             &m.maxStackElements, &m.maxSizeOfInstructions,
                             &m.maxComponentElements, &m.maxComponentDepth};
  // version 0.5 (CFF fonts) holds numGlyphs alone
  for (int i = 0; i < 14; ++i)
    if (b.has(4 + 2 * i, 2)) *fields[i] = b.u16(4 + 2 * i);
  return 0;
}

int parse_head_table(const std::uint8_t* data, std::uint32_t length, HeadTable** out) {
  *out = alloc_zero<HeadTable>();
  if (!*out) return 7002;
  Bytes b(data, length);
  // 54 bytes are the full fixed size of head, so the reads below need no test of their own.
  if (!b.has(0, 54)) return 7004;
  HeadTable& h = **out;
  h.version = b.s32(0);
  h.fontRevision = b.s32(4);
  h.checkSumAdjustment = b.u32(8);
  h.magicNumber = b.u32(12);
  h.flags = b.u16(16);
  h.unitsPerEm = b.u16(18);
  // The dates take eight bytes each, at 20 and 28; the low halves at 24 and 32 are kept.
  h.created = b.u32(24);
  h.modified = b.u32(32);
  h.xMin = b.s16(36);
  h.yMin = b.s16(38);
  h.xMax = b.s16(40);
  h.yMax = b.s16(42);
  h.macStyle = b.u16(44);
  h.lowestRecPPEM = b.u16(46);
  h.fontDirectionHint = b.s16(48);
  h.indexToLocFormat = b.s16(50);
  h.glyphDataFormat = b.s16(52);
  return 0;
}

int parse_hhea_table(const std::uint8_t* data, std::uint32_t length, HheaTable** out) {
  *out = alloc_zero<HheaTable>();
  if (!*out) return 7002;
  Bytes b(data, length);
  if (!b.has(0, 36)) return 7004;
  HheaTable& h = **out;
  h.version = b.s32(0);
  h.ascender = b.s16(4);
  h.descender = b.s16(6);
  h.lineGap = b.s16(8);
  h.advanceWidthMax = b.u16(10);
  h.minLeftSideBearing = b.s16(12);
  h.minRightSideBearing = b.s16(14);
  h.xMaxExtent = b.s16(16);
  h.caretSlopeRise = b.s16(18);
  h.caretSlopeRun = b.s16(20);
  // Five words from offset 22 to 31: the caret offset and the four reserved ones after it, all
  // kept in the same array.
  for (int i = 0; i < 5; ++i) h.reserved[i] = b.s16(22 + 2 * i);
  h.metricDataFormat = b.s16(32);
  h.numberOfHMetrics = b.u16(34);
  return 0;
}

int parse_post_table(const std::uint8_t* data, std::uint32_t length, PostTable** out) {
  *out = alloc_zero<PostTable>();
  if (!*out) return 7002;
  Bytes b(data, length);
  // The fixed header of 32 bytes is all that is read; glyph names that follow it in some formats
  // are not kept.
  if (!b.has(0, 32)) return 7004;
  PostTable& p = **out;
  p.format = b.s32(0);
  p.italicAngle = b.s32(4);
  p.underlinePosition = b.s16(8);
  p.underlineThickness = b.s16(10);
  p.isFixedPitch = b.u32(12);
  p.minMemType42 = b.u32(16);
  p.maxMemType42 = b.u32(20);
  p.minMemType1 = b.u32(24);
  p.maxMemType1 = b.u32(28);
  return 0;
}

// Needs the 78 bytes up to usWinDescent, which the shortest accepted layout holds; a shorter table
// gives 7004.
int parse_os2_table(const std::uint8_t* data, std::uint32_t length, Os2Table** out) {
  *out = alloc_zero<Os2Table>();
  if (!*out) return 7002;
  Bytes b(data, length);
  if (!b.has(0, 78)) return 7004;
  Os2Table& o = **out;
  o.version = b.u16(0);
  o.xAvgCharWidth = b.s16(2);
  o.usWeightClass = b.u16(4);
  o.usWidthClass = b.u16(6);
  o.fsType = b.u16(8);
  // Eleven signed words from offset 10 on, in table order: yStrikeoutPosition, the tenth, is at 10
  // + 2 * 9 = 28. The list must keep that order.
  std::int16_t* s[] = {&o.ySubscriptXSize, &o.ySubscriptYSize, &o.ySubscriptXOffset,
                       &o.ySubscriptYOffset, &o.ySuperscriptXSize, &o.ySuperscriptYSize,
                       &o.ySuperscriptXOffset, &o.ySuperscriptYOffset, &o.yStrikeoutSize,
                       &o.yStrikeoutPosition, &o.sFamilyClass};
  for (int i = 0; i < 11; ++i) *s[i] = b.s16(10 + 2 * i);
  for (int i = 0; i < 10; ++i) o.panose[i] = b.u8(32 + i);
  o.ulUnicodeRange1 = b.u32(42);
  o.ulUnicodeRange2 = b.u32(46);
  o.ulUnicodeRange3 = b.u32(50);
  o.ulUnicodeRange4 = b.u32(54);
  // Four raw bytes are copied without a terminating zero, so whoever prints them has to limit the
  // length.
  std::memcpy(o.achVendID, b.data() + 58, 4);
  o.fsSelection = b.u16(62);
  o.usFirstCharIndex = b.u16(64);
  o.usLastCharIndex = b.u16(66);
  o.sTypoAscender = b.s16(68);
  o.sTypoDescender = b.s16(70);
  o.sTypoLineGap = b.s16(72);
  o.usWinAscent = b.u16(74);
  o.usWinDescent = b.u16(76);
  if (o.version == 1 && b.has(78, 8)) {
    o.ulCodePageRange1 = b.u32(78);
    o.ulCodePageRange2 = b.u32(82);
  } else {
    o.ulCodePageRange1 = o.ulCodePageRange2 = 1;
  }
  return 0;
}

// The result has an entry for each of numGlyphs glyphs, although the table stores full entries
// just for the first numberOfHMetrics, so callers can index it by any glyph of the font.
int parse_hmtx_table(const std::uint8_t* data, std::uint32_t length, int numGlyphs,
                     int numberOfHMetrics, HmtxTable** out) {
  *out = alloc_zero<HmtxTable>();
  if (!*out) return 7002;
  // At least one full entry is needed, since the glyphs behind the stored ones repeat the last
  // advance. More entries than glyphs would be written past the array.
  if (numberOfHMetrics <= 0 || numberOfHMetrics > numGlyphs) return 7006;
  HmtxTable& h = **out;
  h.metrics = alloc_zero<HmtxMetric>(static_cast<std::size_t>(numGlyphs));
  if (!h.metrics) return 7002;
  h.numGlyphs = static_cast<std::uint16_t>(numGlyphs);
  h.numberOfHMetrics = static_cast<std::uint16_t>(numberOfHMetrics);
  Bytes b(data, length);
  if (!b.has(0, 4ull * numberOfHMetrics)) return 7004;
  for (int g = 0; g < numGlyphs; ++g) {
    if (g < numberOfHMetrics) {
      h.metrics[g].advanceWidth = b.u16(4ull * g);
      h.metrics[g].lsb = b.s16(4ull * g + 2);
    } else {
      h.metrics[g].advanceWidth = h.metrics[numberOfHMetrics - 1].advanceWidth;
      // The remaining glyphs have just a side bearing, two bytes each, behind the full entries.
      // With 4 glyphs and 2 full entries, glyph 3 is read at 4 * 2 + 2 * 1 = 10.
      const std::uint64_t at = 4ull * numberOfHMetrics + 2ull * (g - numberOfHMetrics);
      h.metrics[g].lsb = b.has(at, 2) ? b.s16(at) : 0;  // a short lsb array reads as 0
    }
  }
  return 0;
}

int parse_name_table(const std::uint8_t* data, std::uint32_t length, NameTable** out) {
  *out = alloc_zero<NameTable>();
  if (!*out) return 7002;
  // A null table is told apart from a short one: it gives 7015, as an unsupported format does.
  if (!data) return 7015;
  Bytes b(data, length);
  if (!b.has(0, 6)) return 7004;
  NameTable& t = **out;
  t.format = b.u16(0);
  if (t.format != 0) return 7015;
  const std::uint16_t count = b.u16(2);
  const std::uint16_t strings = b.u16(4);
  // All the records have to fit before any is read; each takes 12 bytes after the header of 6.
  if (!b.has(6, 12ull * count)) return 7004;
  t.records = alloc_zero<NameRecord>(count);
  if (!t.records) return 7002;
  t.count = count;
  for (std::uint16_t i = 0; i < count; ++i) {
    NameRecord& r = t.records[i];
    const std::uint64_t at = 6 + 12ull * i;
    r.platformID = b.u16(at);
    r.encodingID = b.u16(at + 2);
    r.languageID = b.u16(at + 4);
    r.nameID = b.u16(at + 6);
    std::uint16_t len = b.u16(at + 8);
    // The string's place is counted from the start of the string storage, so both offsets are
    // added, in 64 bits to avoid a wrap.
    const std::uint64_t off = static_cast<std::uint64_t>(strings) + b.u16(at + 10);
    if (!b.has(off, len)) len = 0;  // a string outside the table reads as empty
    // Strings of the Windows platform are UTF-16, two bytes for one character, and are stored here
    // as one cp1252 byte each. Other platforms' bytes are copied as they are. A wide string of 10
    // bytes gives 5 characters, and an odd last byte is dropped.
    const bool wide = r.platformID == 3;
    const std::uint16_t chars = wide ? len / 2 : len;
    r.string = static_cast<char*>(std::malloc(chars + 1u));
    if (!r.string) return 7002;
    for (std::uint16_t c = 0; c < chars; ++c)
      r.string[c] = wide ? static_cast<char>(unicode_to_cp1252(b.u16(off + 2ull * c)))
                         : static_cast<char>(b.data()[off + c]);
    r.string[chars] = 0;
    r.length = chars;
  }
  return 0;
}

int parse_kern_table(const std::uint8_t* data, std::uint32_t length, KernTable** out) {
  *out = alloc_zero<KernTable>();
  if (!*out) return 7002;
  Bytes b(data, length);
  if (!b.has(0, 4)) return 7004;
  KernTable& k = **out;
  // A first word of 0 marks the Windows layout. Anything else is read as the Apple one, which has
  // a 32-bit version and count, a subtable header of 8 bytes instead of 6, and the format in the
  // low byte of the coverage instead of the high one.
  const bool windows = b.u16(0) == 0;
  std::uint64_t at;
  std::uint32_t n;
  if (windows) {
    k.version = 0;
    n = b.u16(2);
    at = 4;
  } else {
    if (!b.has(0, 8)) return 7004;
    k.version = b.u32(0);
    n = b.u32(4);
    at = 8;
  }
  // This also bounds the allocation below by the size of the table, whatever count the header
  // claims.
  if (n > length / 6) return 7004;  // each subtable needs its header
  k.subtables = alloc_zero<KernSubtable>(n);
  if (!k.subtables) return 7002;
  for (std::uint32_t i = 0; i < n; ++i) {
    KernSubtable& s = k.subtables[i];
    std::uint64_t header;
    if (windows) {
      if (!b.has(at, 6)) return 7004;
      s.version = b.u16(at);
      s.length = b.u16(at + 2);
      s.coverage = b.u16(at + 4);
      s.format = s.coverage >> 8;
      header = 6;
    } else {
      if (!b.has(at, 8)) return 7004;
      s.version = 0;
      s.length = b.u32(at);
      s.coverage = b.u16(at + 4);
      s.format = s.coverage & 0xFF;
      s.tupleIndex = b.u16(at + 6);
      header = 8;
    }
    // The count grows with the loop, so after an early return free_kern_table visits just the
    // subtables that were begun, and the break below leaves no unread ones counted.
    k.nTables = i + 1;
    // A Windows length of 16 bits may be too small for a large format-0 subtable: the
    // pair count decides then.
    std::uint64_t body = s.length > header ? s.length - header : 0;
    // For example, 11000 pairs take 8 + 66000 = 66008 bytes, and with the header 66014, more than
    // 16 bits can hold. Stored modulo 65536 the length would read 478, and most pairs would be
    // lost.
    if (s.format == 0 && b.has(at + header, 2)) {
      const std::uint64_t need = 8 + 6ull * b.u16(at + header);
      if (need > body) body = need;
    }
    // The step to the next subtable is fixed before the body is cut to the table, so a subtable
    // that runs over the end also ends the loop.
    const std::uint64_t step = header + body;
    if (!b.has(at + header, body)) body = b.size() > at + header ? b.size() - (at + header) : 0;
    // Subtables of other formats keep a null body and no words; ttf2tfm skips by format before it
    // looks at the body.
    if (s.format == 0 || s.format == 2 || (s.format == 1 && !windows)) {
      s.nWords = static_cast<std::uint32_t>(body / 2);
      s.body = alloc_zero<std::uint16_t>(s.nWords);
      if (!s.body) return 7002;
      // The words are turned into native order here, so users of the body read them as plain
      // numbers.
      for (std::uint32_t w = 0; w < s.nWords; ++w) s.body[w] = b.u16(at + header + 2ull * w);
      if (s.format == 0) {
        // Fewer than four words do not even hold the pair header. Writing body[0] is allowed with
        // no words at all, because alloc_zero gives at least one element.
        if (s.nWords < 4) {
          s.nWords = 0;
          s.body[0] = 0;
        } else if (4ull + 3ull * s.body[0] > s.nWords) {
          s.body[0] = static_cast<std::uint16_t>((s.nWords - 4) / 3);  // the pairs the table holds
        }
      }
    }
    at += step;
    if (at >= b.size()) {
      // later subtables lie outside the table
      break;
    }
  }
  return 0;
}

namespace {
// Reads one lookup table between at and end; the caller has checked that end lies inside the
// table. On failure the record is already in *out, so free_mort_table can release it with the
// rest.
int parse_lookup(Bytes& b, std::uint64_t at, std::uint64_t end, MortLookup** out) {
  *out = alloc_zero<MortLookup>();
  if (!*out) return 7002;
  MortLookup& l = **out;
  if (!b.has(at, 2) || at + 2 > end) return 7004;
  l.format = b.u16(at);
  std::uint64_t from = at + 2;
  // Format 0 is a plain array right after the format word. The other formats have five more header
  // words, so their data starts at 12.
  if (l.format != 0) {
    if (at + 12 > end) return 7004;
    l.unitSize = b.u16(at + 2);
    l.nUnits = b.u16(at + 4);
    l.searchRange = b.u16(at + 6);
    l.entrySelector = b.u16(at + 8);
    l.rangeShift = b.u16(at + 10);
    from = at + 12;
  }
  std::uint64_t bytes = end - from;
  // The data ends at the declared units or at the end of the subtable, whichever comes first, so a
  // unit count that is too large cannot reach into the next subtable.
  if (l.format != 0 && static_cast<std::uint64_t>(l.unitSize) * l.nUnits < bytes)
    bytes = static_cast<std::uint64_t>(l.unitSize) * l.nUnits;
  l.nWords = static_cast<std::uint32_t>(bytes / 2);
  l.words = alloc_zero<std::uint16_t>(l.nWords);
  if (!l.words) return 7002;
  for (std::uint32_t w = 0; w < l.nWords; ++w) l.words[w] = b.u16(from + 2ull * w);
  return 0;
}

// Copies the parts of a contextual state table. The offsets in its header count from at, and each
// part is checked against end before it is copied.
int parse_state(Bytes& b, std::uint64_t at, std::uint64_t end, MortStateTable** out) {
  *out = alloc_zero<MortStateTable>();
  if (!*out) return 7002;
  MortStateTable& s = **out;
  if (at + 10 > end) return 7004;
  s.stateSize = b.u16(at);
  s.classTable = b.u16(at + 2);
  s.stateArray = b.u16(at + 4);
  s.entryTable = b.u16(at + 6);
  const std::uint16_t substitution = b.u16(at + 8);
  if (at + s.classTable + 4 > end) return 7004;
  s.firstGlyph = b.u16(at + s.classTable);
  s.nGlyphs = b.u16(at + s.classTable + 2);
  if (at + s.classTable + 4 + s.nGlyphs > end) return 7004;
  s.classes = alloc_zero<std::uint8_t>(s.nGlyphs);
  if (!s.classes) return 7002;
  std::memcpy(s.classes, b.data() + at + s.classTable + 4, s.nGlyphs);
  // The number of states is not stored; it follows from the gap between the state array and the
  // entry table. With offsets 40 and 88 and 8 classes a row, there are 6 states. A row size of 0
  // or offsets in the wrong order give none.
  s.numStates = s.stateSize && s.entryTable > s.stateArray ? (s.entryTable - s.stateArray) / s.stateSize : 0;
  std::printf("numStates: %d\n", static_cast<int>(s.numStates));
  const std::uint64_t state_bytes = static_cast<std::uint64_t>(s.numStates) * s.stateSize;
  if (at + s.stateArray + state_bytes > end) return 7004;
  s.states = alloc_zero<std::uint8_t>(state_bytes);
  if (!s.states) return 7002;
  std::memcpy(s.states, b.data() + at + s.stateArray, state_bytes);
  const std::uint32_t entry_bytes = substitution > s.entryTable ? substitution - s.entryTable : 0;
  std::printf("TableLength: %d\n", static_cast<int>(entry_bytes));
  if (at + s.entryTable + entry_bytes > end) return 7004;
  // An entry has two words, 4 bytes: that is why the array has twice as many words as nEntries
  // says.
  s.nEntries = entry_bytes / 4;
  s.entries = alloc_zero<std::uint16_t>(2ull * s.nEntries);
  if (!s.entries) return 7002;
  for (std::uint32_t i = 0; i < 2 * s.nEntries; ++i) s.entries[i] = b.u16(at + s.entryTable + 2ull * i);
  // Words that would lie behind the end of the subtable are set to 0 instead of failing the parse.
  for (int i = 0; i < 4; ++i)
    s.substitution[i] = at + substitution + 2ull * i + 2 <= end ? b.u16(at + substitution + 2ull * i) : 0;
  return 0;
}
}  // namespace

// Walks the chains, in each chain the features and then the subtables. Lengths are checked from
// the outside in: a chain has to fit the table and a subtable its chain.
int parse_mort_table(const std::uint8_t* data, std::uint32_t length, MortTable** out) {
  *out = alloc_zero<MortTable>();
  if (!*out) return 7002;
  Bytes b(data, length);
  if (!b.has(0, 8)) return 7004;
  MortTable& m = **out;
  m.version = b.s32(0);
  const std::uint32_t chains = b.u32(4);
  // Each chain has a header of 12 bytes, so a larger count cannot be true; the test keeps the
  // allocation in proportion to the table.
  if (chains > length / 12) return 7004;
  m.chains = alloc_zero<MortChain>(chains);
  if (!m.chains) return 7002;
  std::uint64_t at = 8;
  for (std::uint32_t c = 0; c < chains; ++c) {
    MortChain& ch = m.chains[c];
    // Counted before the chain is checked, so that a failure in the middle of it still lets
    // free_mort_table reach what the chain already owns. nSubtables is handled the same way below.
    m.nChains = c + 1;
    if (!b.has(at, 12)) return 7004;
    ch.defaultFlags = b.u32(at);
    ch.chainLength = b.u32(at + 4);
    const std::uint16_t nf = b.u16(at + 8), ns = b.u16(at + 10);
    const std::uint64_t chain_end = at + ch.chainLength;
    if (ch.chainLength < 12 || chain_end > length) return 7004;
    if (at + 12 + 12ull * nf > chain_end) return 7004;
    ch.features = alloc_zero<MortFeature>(nf);
    ch.subtables = alloc_zero<MortSubtable>(ns);
    if (!ch.features || !ch.subtables) return 7002;
    ch.nFeatureEntries = nf;
    for (std::uint16_t f = 0; f < nf; ++f) {
      const std::uint64_t p = at + 12 + 12ull * f;
      ch.features[f] = {b.u16(p), b.u16(p + 2), b.u32(p + 4), b.u32(p + 8)};
    }
    std::uint64_t s_at = at + 12 + 12ull * nf;
    for (std::uint16_t s = 0; s < ns; ++s) {
      MortSubtable& st = ch.subtables[s];
      ch.nSubtables = static_cast<std::uint16_t>(s + 1);
      if (s_at + 8 > chain_end) return 7004;
      st.length = b.u16(s_at);
      st.coverage = b.u16(s_at + 2);
      st.subFeatureFlags = b.u32(s_at + 4);
      // The low three bits give the kind. Types 1 and 4 are parsed; the other ones keep both
      // pointers null and are passed over by their length.
      st.type = st.coverage & 7;
      const std::uint64_t s_end = s_at + st.length;
      // The minimum of 8 covers the subtable header and makes sure that the loop moves forward.
      if (st.length < 8 || s_end > chain_end) return 7004;
      int status = 0;
      if (st.type == 1) status = parse_state(b, s_at + 8, s_end, &st.contextual);
      else if (st.type == 4) status = parse_lookup(b, s_at + 8, s_end, &st.lookup);
      if (status) return status;
      s_at = s_end;
    }
    // The next chain starts at the declared end, even when the subtables did not fill this one.
    at = chain_end;
  }
  return 0;
}

// The maxp, post and OS/2 records own no other memory, so one free is enough. As in the other free
// functions here, a null argument does nothing, and nulling the pointer makes a second call
// harmless.
void free_maxp_table(MaxpTable** t) {
  if (t && *t) { std::free(*t); *t = nullptr; }
}
void free_post_table(PostTable** t) {
  if (t && *t) { std::free(*t); *t = nullptr; }
}
void free_os2_table(Os2Table** t) {
  if (t && *t) { std::free(*t); *t = nullptr; }
}
// The bodies go first, since their pointers are lost with the array. Subtables without a body hold
// null, which std::free accepts.
void free_kern_table(KernTable** t) {
  if (!t || !*t) return;
  if ((*t)->subtables) {
    for (std::uint32_t i = 0; i < (*t)->nTables; ++i) std::free((*t)->subtables[i].body);
    std::free((*t)->subtables);
  }
  std::free(*t);
  *t = nullptr;
}
void free_mort_table(MortTable** t) {
  if (!t || !*t) return;
  if ((*t)->chains) {
    for (std::uint32_t c = 0; c < (*t)->nChains; ++c) {
      MortChain& ch = (*t)->chains[c];
      // The array can be null when its allocation failed, but then nSubtables is still 0 and the
      // features may still have to be freed.
      if (ch.subtables)
        for (std::uint16_t s = 0; s < ch.nSubtables; ++s) {
          if (MortStateTable* st = ch.subtables[s].contextual) {
            std::free(st->classes);
            std::free(st->states);
            std::free(st->entries);
            std::free(st);
          }
          if (MortLookup* l = ch.subtables[s].lookup) {
            std::free(l->words);
            std::free(l);
          }
        }
      std::free(ch.subtables);
      std::free(ch.features);
    }
    std::free((*t)->chains);
  }
  std::free(*t);
  *t = nullptr;
}

// Gives two arrays of equal length, glyph and replacement, which the caller releases with
// std::free. The result is that of the last usable format-6 lookup, not a sum over all of them.
// Without any, both arrays are null and the count is 0.
void collect_substitution_pairs(const MortTable* mort, std::int32_t** base, std::int32_t** substitute,
                                std::int32_t* count) {
  *base = *substitute = nullptr;
  *count = 0;
  if (!mort) return;
  for (std::uint32_t c = 0; c < mort->nChains; ++c) {
    const MortChain& ch = mort->chains[c];
    for (std::uint16_t s = 0; s < ch.nSubtables; ++s) {
      const MortSubtable& st = ch.subtables[s];
      // A subtable that is not a parsed lookup discards what was gathered so far and ends the
      // search with an empty result.
      if (st.type != 4 || !st.lookup) {
        std::free(*base);
        std::free(*substitute);
        *base = *substitute = nullptr;
        *count = 0;
        return;
      }
      const MortLookup& l = *st.lookup;
      // Format 6 lists single glyphs with their values. A unit needs two bytes of glyph and at
      // least one of value, so smaller units are passed over.
      if (l.format != 6 || l.unitSize < 3) continue;
      std::free(*base);
      std::free(*substitute);
      *count = 0;
      *base = alloc_zero<std::int32_t>(l.nUnits);
      *substitute = alloc_zero<std::int32_t>(l.nUnits);
      if (!*base || !*substitute) {
        std::free(*base);
        std::free(*substitute);
        *base = *substitute = nullptr;
        return;
      }
      const Bytes w(reinterpret_cast<const std::uint8_t*>(l.words), l.nWords * 2);
      for (std::uint16_t u = 0; u < l.nUnits; ++u) {
        const std::uint64_t at = static_cast<std::uint64_t>(u) * l.unitSize;
        // Stops at the first unit that does not lie wholly inside the words that were read, so the
        // count can end below nUnits.
        if (at + l.unitSize > 2ull * l.nWords) break;
        // the words are native: read them through a byte view of the entry
        auto byte = [&](std::uint64_t i) -> std::uint32_t {
          const std::uint16_t word = l.words[i / 2];
          // The words were turned into native order when parsed, so taking the high half first
          // restores the order of the file: 0x1234 gives 0x12 and then 0x34. This is needed
          // because units of odd size do not line up with words.
          return i % 2 == 0 ? (word >> 8) & 0xFF : word & 0xFF;
        };
        const std::int32_t g = static_cast<std::int32_t>((byte(at) << 8) | byte(at + 1));
        std::uint32_t v = 0;
        // The value's width follows from the unit size: one byte for 3, two for 4 and 5, and four
        // from 6 on.
        if (l.unitSize == 3) v = byte(at + 2);
        else if (l.unitSize == 4 || l.unitSize == 5) v = (byte(at + 2) << 8) | byte(at + 3);
        else v = (byte(at + 2) << 24) | (byte(at + 3) << 16) | (byte(at + 4) << 8) | byte(at + 5);
        (*base)[*count] = g;
        (*substitute)[*count] = static_cast<std::int32_t>(v);
        ++*count;
      }
      (void)w;
    }
  }
}

// Gives the byte range of a glyph inside glyf and returns the glyph that the range belongs to, or
// -1; callers go on with the returned number. An equal start and end is a success and means a
// glyph without an outline.
int get_glyph_location(const SfntFont* font, int glyph, int numGlyphs, int indexToLocFormat,
                       std::uint32_t* start, std::uint32_t* end) {
  *start = *end = 0;
  const std::uint8_t *loca, *glyf;
  std::uint32_t loca_len, glyf_len;
  if (!sfnt_table_data(font, sfnt_tag("loca"), &loca, &loca_len) ||
      !sfnt_table_data(font, sfnt_tag("glyf"), &glyf, &glyf_len))
    return -1;
  GlyphSource s;
  s.loca = loca;
  s.loca_length = loca_len;
  s.glyf_length = glyf_len;
  s.indexToLocFormat = indexToLocFormat;
  s.numGlyphs = numGlyphs;
  if (glyph == numGlyphs) {
    std::printf(">>> Last Glyph is empty !\n");
    glyph = numGlyphs - 2;
  }
  if (glyph < 0 || glyph >= numGlyphs) return -1;
  Bytes b(loca, loca_len);
  std::uint64_t a, e;
  // loca holds one offset more than there are glyphs, so a glyph ends where the next one starts.
  // Format 1 stores byte offsets in 32 bits, the short format half of them in 16: entries 100 and
  // 130 mean bytes 200 to 260.
  if (indexToLocFormat == 1) {
    a = b.u32(4ull * glyph);
    e = b.u32(4ull * glyph + 4);
  } else {
    a = 2ull * b.u16(2ull * glyph);
    e = 2ull * b.u16(2ull * glyph + 2);
  }
  // One test after both reads is enough, because the cursor gives 0 and stays marked when a read
  // passed the end of loca.
  if (b.bad() || a > e || e > glyf_len) return -1;
  *start = static_cast<std::uint32_t>(a);
  *end = static_cast<std::uint32_t>(e);
  return glyph;
}

// Gathers what the outline reader needs without copying: loca and glyf point into the font, which
// has to outlive the result. On failure the fields found so far stay set, so the status must be
// checked.
int glyph_source_of(const SfntFont* font, GlyphSource* s) {
  *s = GlyphSource();
  const std::uint8_t* data;
  std::uint32_t len;
  if (!sfnt_table_data(font, sfnt_tag("maxp"), &data, &len) || len < 6) return 7014;
  s->numGlyphs = Bytes(data, len).u16(4);
  if (!sfnt_table_data(font, sfnt_tag("head"), &data, &len) || len < 54) return 7010;
  s->indexToLocFormat = Bytes(data, len).s16(50);
  if (!sfnt_table_data(font, sfnt_tag("loca"), &s->loca, &s->loca_length)) return 7004;
  if (!sfnt_table_data(font, sfnt_tag("glyf"), &s->glyf, &s->glyf_length)) return 7004;
  return 0;
}

namespace {
// The glyph of a code through the format-4 cmap subtable: its box, and with `advances`
// its advance and side bearings from hhea and hmtx (the lookup then also goes on without
// head, with short offsets). The counts of a font still being built stand in its info
// block until it is written.
void glyph_metrics_of(const SfntFont* font, std::uint32_t code, bool advances, GlyphMetrics* m, int* not_found) {
  *m = GlyphMetrics{};
  *not_found = 1;
  const std::uint8_t* data;
  std::uint32_t len;
  MaxpTable* maxp = nullptr;
  HeadTable* head = nullptr;
  HheaTable* hhea = nullptr;
  HmtxTable* hmtx = nullptr;
  CmapTable* cmap = nullptr;
  int status = 0;
  // Used at each exit. The five pointers start as null and the free functions accept that, so it
  // works however far the function has come.
  auto done = [&] {
    free_maxp_table(&maxp);
    free_head_table(&head);
    free_hhea_table(&hhea);
    free_hmtx_table(&hmtx);
    free_cmap_table(&cmap);
  };
  if (!sfnt_table_data(font, sfnt_tag("maxp"), &data, &len)) {
    std::printf("Warning: cannot get MAXP Table !!!\n");
    return done();
  }
  if ((status = parse_maxp_table(data, len, &maxp)) != 0) {
    std::printf(">>> ERROR: during processing ! (%d) \n\n", status);
    return done();
  }
  int glyphs = maxp->numGlyphs;
  // With advances wanted, the counts kept in the font's info block take precedence over those in
  // maxp and hhea, if they are not 0.
  if (advances && font->info && font->info->numGlyphs) glyphs = font->info->numGlyphs;
  const std::uint8_t* hmtx_data = nullptr;
  std::uint32_t hmtx_len = 0;
  if (advances) {
    if (!sfnt_table_data(font, sfnt_tag("hhea"), &data, &len)) {
      std::printf("Warning: cannot get horizontal header Table !!!\n");
      return done();
    }
    if ((status = parse_hhea_table(data, len, &hhea)) != 0) {
      std::printf(">>> ERROR: during processing ! (%d) \n\n", status);
      return done();
    }
    if (!sfnt_table_data(font, sfnt_tag("hmtx"), &hmtx_data, &hmtx_len)) {
      std::printf("Warning: cannot get horizontal metrics  Table !!!\n");
      return done();
    }
  }
  int location_format = 0;
  if (!sfnt_table_data(font, sfnt_tag("head"), &data, &len)) {
    std::printf("Warning: cannot get Font Header Table !!!\n");
    if (!advances) return done();
  } else if ((status = parse_head_table(data, len, &head)) != 0) {
    std::printf(">>> ERROR: during processing ! (%d) \n\n", status);
    return done();
  } else {
    location_format = head->indexToLocFormat;
  }
  const std::uint8_t *glyf, *loca;
  std::uint32_t glyf_len, loca_len;
  if (!sfnt_table_data(font, sfnt_tag("glyf"), &glyf, &glyf_len)) {
    std::printf("Warning: cannot get GLYPH_DATA_TABLE  !!!\n");
    return done();
  }
  if (!sfnt_table_data(font, sfnt_tag("loca"), &loca, &loca_len)) {
    std::printf("Warning: cannot get LOCA Table !!!\n");
    return done();
  }
  if (!sfnt_table_data(font, sfnt_tag("cmap"), &data, &len)) return done();
  if ((status = read_cmap_table(data, len, &cmap)) != 0) {
    std::printf(">>> ERROR: during processing ! (%d) \n\n", status);
    return done();
  }
  if (!cmap_find_subtable(cmap, 4)) return done();
  std::uint32_t a, e;
  // A code that the cmap does not map gives glyph 0. For a plain box that counts as found, which
  // box_of corrects; with advances it is turned down below.
  const int g = get_glyph_location(font, cmap_format4_glyph_index(cmap, code), glyphs, location_format, &a, &e);
  if (g < 0) return done();
  if (advances) {
    // The missing glyph is no glyph of the code.
    if (g == 0) return done();
    int metrics = hhea->numberOfHMetrics;
    if (font->info && font->info->numberOfHMetrics) metrics = font->info->numberOfHMetrics;
    if ((status = parse_hmtx_table(hmtx_data, hmtx_len, glyphs, metrics, &hmtx)) != 0) {
      std::printf(">>> ERROR: during processing ! (%d) \n\n", status);
      return done();
    }
    if (g < 0 || g >= hmtx->numGlyphs) return done();
    m->advance = hmtx->metrics[g].advanceWidth;
    m->lsb = hmtx->metrics[g].lsb;
  }
  *not_found = 0;
  // The flag is cleared before the outline is looked at, so a space counts as found, with a box of
  // zeros and its real advance.
  if (a != e) {
    Bytes b(glyf + a, e - a);
    if (!b.has(0, 10)) return done();
    // Word 0 of the glyph header is the contour count, negative for a composite glyph; its
    // negation is stored, so a composite with -1 gives 1.
    m->other = -b.s16(0);
    m->xMin = b.s16(2);
    m->yMin = b.s16(4);
    m->xMax = b.s16(6);
    m->yMax = b.s16(8);
  }
  // What remains of the advance to the right of the box: with an advance of 1000, xMin 50, xMax
  // 900 and a left bearing of 50 it is 100. Without advances the value has no meaning, and
  // get_char_glyph_box does not pass it on.
  m->rsb = m->advance + m->xMin - m->xMax - m->lsb;
  done();
}
}  // namespace

void get_char_glyph_box(const SfntFont* font, std::uint32_t code, int* xMin, int* xMax, int* yMin,
                        int* yMax, int* not_found) {
  // Runs the shared lookup without advances, so neither hhea nor hmtx is needed. The edges are 0
  // when the character is not found.
  GlyphMetrics m;
  glyph_metrics_of(font, code, false, &m, not_found);
  *xMin = m.xMin;
  *xMax = m.xMax;
  *yMin = m.yMin;
  *yMax = m.yMax;
}

void get_glyph_metrics(const SfntFont* font, std::uint32_t code, GlyphMetrics* metrics, int* missing) {
  glyph_metrics_of(font, code, true, metrics, missing);
}

namespace {
// Four parallel lists with one entry for each point; whoever adds a point has to append to all of
// them. The kinds are 12 for the first point of a contour, 13 for a point on the curve and 14 for
// one off it.
struct Outline {
  std::vector<short> k;
  std::vector<float> x, y;
  std::vector<char> closing;  // 1 for the closing copies (not TrueType points)
  std::size_t size() const { return k.size(); }
};

class OutlineReader {
 public:
  // The source is kept by reference and has to outlive the reader. The capacity is the largest
  // number of entries, closing copies included, that a result may have.
  OutlineReader(const GlyphSource& s, int capacity) : s_(s), capacity_(capacity) {}

  // Appends the points of a glyph to out and returns 0, or 7007 when they exceed the capacity,
  // 7008 for malformed data and 7009 when components nest too deeply or in a circle. Composite
  // glyphs come back here for each component.
  int read(int glyph, Outline& out, int depth) {
    if (depth > truetype_reader::kComponentDepth) return 7009;
    // The stack holds the composites being read right now. One that contains itself, directly or
    // through others, is stopped here, while using the same component twice side by side is
    // allowed, since it is taken off in between.
    for (int g : stack_)
      if (g == glyph) return 7009;
    std::uint64_t a, e;
    if (!locate(glyph, a, e)) return 7008;
    if (a == e) return 0;
    Bytes b(s_.glyf + a, static_cast<std::uint32_t>(e - a));
    if (!b.has(0, 10)) return 7008;
    const std::int16_t contours = b.s16(0);
    if (contours >= 0) return simple(b, contours, out);
    stack_.push_back(glyph);
    const int st = composite(b, out, depth);
    // Taken off before the status is looked at, so the stack is right after a failure too.
    stack_.pop_back();
    return st;
  }

 private:
  // The same range computation as in get_glyph_location, working on the source alone, without
  // messages and without changing the glyph number.
  bool locate(int glyph, std::uint64_t& a, std::uint64_t& e) const {
    if (glyph < 0 || glyph >= s_.numGlyphs) return false;
    Bytes l(s_.loca, s_.loca_length);
    if (s_.indexToLocFormat == 1) {
      a = l.u32(4ull * glyph);
      e = l.u32(4ull * glyph + 4);
    } else {
      a = 2ull * l.u16(2ull * glyph);
      e = 2ull * l.u16(2ull * glyph + 2);
    }
    return !l.bad() && a <= e && e <= s_.glyf_length;
  }

  int simple(Bytes& b, int contours, Outline& out) {
    if (contours == 0) return 0;
    std::vector<int> ends;
    if (!glyf_data::read_contour_ends(b, contours, &ends)) return 7008;
    // The last contour end is the index of the last point, so contours ending at 3 and 7 have 8
    // points. With one closing copy for each contour they need 10 entries, and the capacity is
    // tested before the points are decoded.
    const int n = ends.back() + 1;
    if (static_cast<long long>(out.size()) + n + contours > capacity_) return 7007;
    glyf_data::SimplePoints points;
    if (!glyf_data::read_simple_points(b, ends, glyf_data::RepeatOverrun::kRefuse, &points)) return 7008;
    const std::vector<std::uint8_t>& flags = points.flags;
    int first = 0;
    for (int c = 0; c < contours; ++c) {
      const std::size_t start = out.size();
      for (int i = first; i <= ends[c]; ++i) {
        out.k.push_back((flags[i] & glyf_data::kOnCurvePoint) ? 13 : 14);
        out.x.push_back(static_cast<float>(points.x[i]));
        out.y.push_back(static_cast<float>(points.y[i]));
        out.closing.push_back(0);
      }
      // Repeats the first point so that the contour closes. The copy has to be made before the
      // first point is marked 12 below; that way it carries the real kind, 13 or 14, and just one
      // 12 opens each contour. A triangle of on-curve points gives 12 13 13 13.
      out.k.push_back(out.k[start]);
      out.x.push_back(out.x[start]);
      out.y.push_back(out.y[start]);
      out.closing.push_back(1);
      out.k[start] = 12;
      first = ends[c] + 1;
    }
    return 0;
  }

  // Array position of TrueType point p of an outline (closing copies not counted), -1
  // when there is no such point.
  static long position(const Outline& o, long p, std::size_t from = 0) {
    if (p < 0) return -1;
    for (std::size_t i = from; i < o.size(); ++i) {
      // The copies exist just in this array, while the font's point numbers do not count them.
      // After a first contour of four points with its copy at index 4, TrueType point 4 is found
      // at index 5.
      if (o.closing[i]) continue;
      if (p-- == 0) return static_cast<long>(i);
    }
    return -1;
  }

  // Builds the glyph from its components: each is read in its own coordinates, transformed,
  // shifted and then appended. The records start after the header of 10 bytes, and read_component
  // moves at on to the next one.
  int composite(Bytes& b, Outline& out, int depth) {
    std::uint64_t at = 10;
    bool first = true;
    for (int guard = 0;; ++guard) {
      if (guard > 0xFFFF) return 7008;
      glyf_data::Component c;
      if (!glyf_data::read_component(b, &at, &c)) return 7008;
      const std::uint16_t flags = c.flags;
      const int glyph = c.glyph;
      const long a1 = c.arg1, a2 = c.arg2;
      // Signed fixed numbers with 14 fraction bits: 0x4000 is 1.0 and 0x2000 is 0.5.
      auto f2dot14 = [](std::int16_t v) { return v / 16384.0; };
      const double xx = f2dot14(c.xx), xy = f2dot14(c.xy), yx = f2dot14(c.yx), yy = f2dot14(c.yy);
      Outline part;
      const int st = read(glyph, part, depth + 1);
      if (st) return st;
      // Counts what is already in out as well, since each component was checked just by itself
      // while it was read.
      if (static_cast<long long>(out.size()) + static_cast<long long>(part.size()) > capacity_) return 7007;
      for (std::size_t i = 0; i < part.size(); ++i) {
        const double x = part.x[i], y = part.y[i];
        // Both results need the old coordinates, which is why x and y were copied first. The shift
        // is added later, so it is not scaled by the component's matrix.
        part.x[i] = static_cast<float>(xx * x + yx * y);
        part.y[i] = static_cast<float>(xy * x + yy * y);
      }
      float dx = 0, dy = 0;
      // The arguments are either the shift itself or two point numbers that have to fall together:
      // a point of the outline built so far and one of this component after its transformation.
      // The first component has nothing to match and stays in place.
      if (flags & glyf_data::kArgsAreXY) {
        dx = static_cast<float>(a1);
        dy = static_cast<float>(a2);
      } else if (!first) {
        const long p1 = position(out, a1), p2 = position(part, a2);
        if (p1 < 0 || p2 < 0) return 7008;
        dx = out.x[p1] - part.x[p2];
        dy = out.y[p1] - part.y[p2];
      }
      for (std::size_t i = 0; i < part.size(); ++i) {
        out.k.push_back(part.k[i]);
        out.x.push_back(part.x[i] + dx);
        out.y.push_back(part.y[i] + dy);
        // The flags of the closing copies are carried over, so point numbers can still be counted
        // when this outline is itself a component.
        out.closing.push_back(part.closing[i]);
      }
      first = false;
      if (!(flags & glyf_data::kMoreComponents)) break;
    }
    return 0;
  }

  const GlyphSource& s_;
  int capacity_;
  std::vector<int> stack_;
};
}  // namespace

// Fills the three arrays, which need room for capacity entries, and sets last to the index of the
// last one. An empty glyph gives status 0 with last at -1, and a failure also leaves -1, so the
// returned status tells the two apart. The arrays are not touched on failure.
int read_glyph_outline(const GlyphSource& source, int glyph, int* last, short* kinds, float* x,
                       float* y, int capacity) {
  *last = -1;
  Outline o;
  OutlineReader reader(source, capacity);
  const int st = reader.read(glyph, o, 0);
  if (st) return st;
  if (static_cast<long long>(o.size()) > capacity) return 7007;
  for (std::size_t i = 0; i < o.size(); ++i) {
    kinds[i] = o.k[i];
    x[i] = o.x[i];
    y[i] = o.y[i];
  }
  *last = static_cast<int>(o.size()) - 1;
  return 0;
}

// Bits count from 0 at the low end: bit 2 of the value 5 is set. Numbers outside 0 to 15 are
// reported and answered with false.
bool btest(long value, long bit) {
  if (bit < 0 || bit > 15) {
    std::fprintf(stderr, "btest : Bad bitnumber : %ld\n", bit);
    return false;
  }
  return (value >> bit) & 1;
}

// The high half is signed and the low half is a fraction that is added: 0x00018000 gives 1.5, and
// 0xFFFF8000 gives -1 + 0.5 = -0.5.
double fixed_to_double(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint32_t>(value) >> 16) +
         (static_cast<std::uint32_t>(value) & 0xFFFF) / 65536.0;
}

namespace {

// Makes a tag printable for the messages, first byte first. Bytes outside the printable ASCII
// range appear as two hex digits behind a backslash and an x, so four bytes give 16 characters at
// most.
std::string tag_text(std::uint32_t tag) {
  std::string t;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const unsigned char c = static_cast<unsigned char>(tag >> shift);
    if (c >= 0x20 && c < 0x7F) {
      t += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      t += hex;
    }
  }
  return t;
}

// The table checksum: the sum of its big-endian 32-bit words, the last one padded with
// zeros; head counts its checkSumAdjustment (bytes 8 to 11) as 0.
std::uint32_t table_checksum(const std::uint8_t* data, std::uint32_t length, bool head) {
  // The sum is meant to wrap at 32 bits; the stored checksums are defined that way.
  std::uint32_t sum = 0;
  for (std::uint32_t i = 0; i < length; i += 4) {
    std::uint8_t w[4] = {0, 0, 0, 0};
    // With a length of 5 the second word is byte 4 followed by three zeros, so nothing behind the
    // table is read.
    for (std::uint32_t k = 0; k < 4 && i + k < length; ++k) w[k] = data[i + k];
    if (head && i == 8) continue;
    sum += byteio::load_u32be(w);
  }
  return sum;
}
}  // namespace

// Returns one message for each problem found. An empty list means that none of these tests
// applied, not that the tables can be parsed. The two checks of the directory's size return at
// once, since the entries could not be read after them.
std::vector<std::string> sfnt_damage(const std::uint8_t* bytes, std::size_t size) {
  std::vector<std::string> out;
  char line[256];
  if (!bytes || size < 12) {
    std::snprintf(line, sizeof line, "the file of %zu bytes is too short for an sfnt table directory", size);
    out.push_back(line);
    return out;
  }
  const unsigned n = byteio::load_u16be(bytes + 4);
  // The unsigned 64-bit product keeps the test exact; the message then names how many whole
  // entries the file has room for.
  if (12 + 16ull * n > size) {
    std::snprintf(line, sizeof line,
                  "the table directory declares %u tables, the file of %zu bytes holds room for %zu", n, size,
                  (size - 12) / 16);
    out.push_back(line);
    return out;
  }
  std::uint32_t previous = 0;
  for (unsigned i = 0; i < n; ++i) {
    const std::uint8_t* e = bytes + 12 + 16 * i;
    const std::uint32_t tag = byteio::load_u32be(e), sum = byteio::load_u32be(e + 4), offset = byteio::load_u32be(e + 8), length = byteio::load_u32be(e + 12);
    const std::string name = tag_text(tag);
    bool text = true;
    for (int k = 0; k < 4; ++k) text = text && e[k] >= 0x20 && e[k] < 0x7F;
    if (!text) {
      std::snprintf(line, sizeof line, "table %u of the directory has the tag '%s', which is no text", i + 1,
                    name.c_str());
      out.push_back(line);
    }
    // Equal tags are reported as well, so a duplicate shows up here. Each tag is compared with the
    // one just before it, so a single misplaced entry gives one message rather than one for every
    // later table.
    if (i > 0 && tag <= previous) {
      std::snprintf(line, sizeof line, "the table directory is out of tag order at '%s' (tables behind it are not found)",
                    name.c_str());
      out.push_back(line);
    }
    previous = tag;
    if (offset > size || size - offset < length) {
      std::snprintf(line, sizeof line,
                    "the table '%s' (offset %u, length %u) lies outside the file of %zu bytes", name.c_str(), offset,
                    length, size);
      out.push_back(line);
      // The checksum test would read outside the file for such a table, so it is passed over.
      continue;
    }
    if (table_checksum(bytes + offset, length, tag == sfnt_tag("head")) != sum) {
      std::snprintf(line, sizeof line, "the checksum of the table '%s' does not match its bytes (the table is damaged)",
                    name.c_str());
      out.push_back(line);
    }
  }
  return out;
}

std::vector<std::string> sfnt_damage_of_file(const char* path) {
  std::vector<std::uint8_t> bytes;
  // A file that cannot be read gives the same empty list as one without findings, so the caller
  // cannot tell the two apart here.
  if (t1::read_whole_file(path, bytes, true) != 0) return {};  // the readers say why it cannot be read
  return sfnt_damage(bytes.data(), bytes.size());
}
