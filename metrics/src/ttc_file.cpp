// TrueType collection files.
#include "ttc_file.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "output_file.h"
#include "sfnt_font.h"

namespace {
// Stores the high byte first, as sfnt files want it, whatever the machine's byte order: 0x00010000
// becomes 00 01 00 00.
void put32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24), p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8), p[3] = static_cast<std::uint8_t>(v);
}
// Keeps the low 16 bits; anything above them is dropped.
void put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8), p[1] = static_cast<std::uint8_t>(v);
}
// Next multiple of 4: 5 gives 8, and 8 stays 8.
std::uint32_t padded(std::uint32_t n) { return (n + 3u) & ~3u; }

// Frees a font whose shared tables are owned elsewhere: their data pointers are cleared.
void free_font_keeping(SfntFont** font, const std::set<const std::uint8_t*>& keep) {
  if (!*font) return;
  if ((*font)->directory)
    for (std::uint16_t i = 0; i < (*font)->directory->numTables; ++i)
      if (keep.count((*font)->directory->tables[i].data)) (*font)->directory->tables[i].data = nullptr;
  free_sfnt_font(font);
}
}  // namespace

// Reads font number index of the collection. The fonts before it must already be in ttc->fonts,
// since tables are shared with them. Returns 0, 7002 for lack of memory, 7004 for data outside the
// file, or 7010, 7011 and 7014 for a missing or short head, hhea or maxp.
int read_ttc_member(TrueTypeCollection* ttc, std::uint32_t index, SfntFont** out, const std::uint8_t* bytes,
                    std::size_t size) {
  *out = nullptr;
  // Data blocks borrowed from earlier fonts. On failure fail() clears them before the font is
  // freed; otherwise the earlier fonts would be left with dangling pointers.
  std::set<const std::uint8_t*> shared;
  auto fail = [&](int st) {
    free_font_keeping(out, shared);
    return st;
  };
  // Held in 64 bits so that the bounds checks below cannot wrap for an offset near 4 GB.
  const std::uint64_t at = ttc->offsets[index];
  auto* font = static_cast<SfntFont*>(std::calloc(1, sizeof(SfntFont)));
  if (!font) return 7002;
  *out = font;
  font->name = strdup(ttc->path ? ttc->path : "");
  font->directory = static_cast<SfntDirectory*>(std::calloc(1, sizeof(SfntDirectory)));
  font->info = static_cast<SfntInfo*>(std::calloc(1, sizeof(SfntInfo)));
  if (!font->name || !font->directory || !font->info) return fail(7002);
  if (at + 12 > size) return fail(7004);
  const std::uint8_t* p = bytes + at;
  SfntDirectory* d = font->directory;
  d->version = byteio::load_u32be(p);
  const std::uint16_t n = byteio::load_u16be(p + 4);
  d->searchRange = byteio::load_u16be(p + 6), d->entrySelector = byteio::load_u16be(p + 8), d->rangeShift = byteio::load_u16be(p + 10);
  // The directory takes 12 bytes and then 16 a table: 10 tables need 172 bytes from the font's
  // offset.
  if (at + 12 + 16ull * n > size) return fail(7004);
  if (n) {
    d->tables = static_cast<SfntTable*>(std::calloc(n, sizeof(SfntTable)));
    if (!d->tables) return fail(7002);
  }
  for (std::uint16_t i = 0; i < n; ++i) {
    const std::uint8_t* r = p + 12 + 16u * i;
    SfntTable& t = d->tables[i];
    t.tag = byteio::load_u32be(r), t.checksum = byteio::load_u32be(r + 4), t.offset = byteio::load_u32be(r + 8), t.length = byteio::load_u32be(r + 12);
    // Raised entry by entry, so that a failure halfway cleans up just the entries reached.
    ++d->numTables;
    // A table an earlier font has at the same position shares that font's data.
    for (std::uint32_t f = 0; f < index && !t.data; ++f) {
      const SfntFont* other = ttc->fonts[f];
      if (!other || !other->directory) continue;
      for (std::uint16_t k = 0; k < other->directory->numTables; ++k) {
        const SfntTable& o = other->directory->tables[k];
        // Tag, offset and length must all agree; an entry that differs in one of them gets its own
        // copy.
        if (o.tag == t.tag && o.offset == t.offset && o.length == t.length && o.data) {
          t.data = o.data;
          shared.insert(o.data);
          break;
        }
      }
    }
    if (t.data) continue;
    if (static_cast<std::uint64_t>(t.offset) + t.length > size) return fail(7004);
    // The zero padding up to a multiple of 4 belongs to the block. An empty table gets 4 bytes, so
    // its data pointer is not null.
    t.data = static_cast<std::uint8_t*>(std::calloc(padded(t.length) ? padded(t.length) : 4, 1));
    if (!t.data) return fail(7002);
    std::memcpy(t.data, bytes + t.offset, t.length);
  }
  SfntTable* t = nullptr;
  // The lengths asked for here and below cover the last byte read: bytes 32 to 35 of head are the
  // low half of the modification time, bytes 34 and 35 of hhea the metrics count, bytes 4 and 5 of
  // maxp the glyph count.
  if (!find_sfnt_table(font, sfnt_tag("head"), &t) || t->length < 36) return fail(7010);
  font->info->time = byteio::load_u32be(t->data + 32);
  if (!find_sfnt_table(font, sfnt_tag("hhea"), &t) || t->length < 36) return fail(7011);
  font->info->numberOfHMetrics = byteio::load_u16be(t->data + 34);
  if (!find_sfnt_table(font, sfnt_tag("maxp"), &t) || t->length < 6) return fail(7014);
  font->info->numGlyphs = byteio::load_u16be(t->data + 4);
  return 0;
}

// Builds the collection from a complete file image. On failure free_ttc releases what was built
// and sets *out to null, so the caller gets a whole collection or none.
int read_ttc_memory(TrueTypeCollection** out, const std::uint8_t* bytes, std::size_t size, const char* name) {
  *out = static_cast<TrueTypeCollection*>(std::calloc(1, sizeof(TrueTypeCollection)));
  if (!*out) return 7002;
  TrueTypeCollection* c = *out;
  c->path = strdup(name ? name : "");
  if (!c->path) return free_ttc(out), 7002;
  if (size < 12) return free_ttc(out), 7004;
  c->tag = byteio::load_u32be(bytes), c->version = byteio::load_u32be(bytes + 4);
  if (c->tag != sfnt_tag("ttcf")) return free_ttc(out), 7006;
  const std::uint32_t count = byteio::load_u32be(bytes + 8);
  // Checked before allocating, so a damaged count cannot ask for more entries than the file has
  // room for.
  if (12 + 4ull * count > size) return free_ttc(out), 7004;
  // At least one entry is requested, because calloc may return null for a size of 0, which would
  // pass for lack of memory.
  c->offsets = static_cast<std::uint32_t*>(std::calloc(count ? count : 1, sizeof(std::uint32_t)));
  c->fonts = static_cast<SfntFont**>(std::calloc(count ? count : 1, sizeof(SfntFont*)));
  if (!c->offsets || !c->fonts) return free_ttc(out), 7002;
  for (std::uint32_t i = 0; i < count; ++i) c->offsets[i] = byteio::load_u32be(bytes + 12 + 4 * i);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Raised before the read, so that free_ttc covers this slot too if the font fails.
    ++c->font_count;
    if (int st = read_ttc_member(c, i, &c->fonts[i], bytes, size)) return free_ttc(out), st;
  }
  return 0;
}

// Loads the whole file and hands it to read_ttc_memory. Returns 7003 if it cannot be opened, 7004
// on a read error, else the status of the parse.
int read_ttc_file(TrueTypeCollection** out, const char* path) {
  *out = nullptr;
  std::FILE* f = std::fopen(path ? path : "", "rb");
  if (!f) return 7003;
  std::vector<std::uint8_t> bytes;
  std::uint8_t block[65536];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes.insert(bytes.end(), block, block + n);
  // A short read looks the same at the end of the file and on an error, so the error flag is taken
  // before the file is closed.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return 7004;
  return read_ttc_memory(out, bytes.data(), bytes.size(), path);
}

// Returns 0 and the offset when a font before index holds the same table, else 1. Sharing is
// judged by the data pointer, not by comparing bytes, so equal tables in separate blocks are
// written separately.
int find_shared_table_offset(const TrueTypeCollection* ttc, std::uint32_t index, const SfntTable* table,
                             std::uint32_t* offset) {
  for (std::uint32_t f = 0; f < index && f < ttc->font_count; ++f) {
    const SfntFont* other = ttc->fonts[f];
    if (!other || !other->directory) continue;
    for (std::uint16_t k = 0; k < other->directory->numTables; ++k) {
      const SfntTable& o = other->directory->tables[k];
      if (o.tag == table->tag && o.data == table->data && o.length == table->length) {
        *offset = o.offset;
        return 0;
      }
    }
  }
  return 1;
}

// Lays out the file and writes the header with the font directories. It also updates offsets,
// checksums and the head tables in memory, so it must run before write_ttc_table_data, which
// relies on those values.
int write_ttc_header(TrueTypeCollection* ttc, std::FILE* file) {
  // Two fonts of 10 tables each give 12 + 8 + 2 x 172 = 364 bytes, and table data starts right
  // behind.
  std::uint64_t header = 12 + 4ull * ttc->font_count;
  for (std::uint32_t i = 0; i < ttc->font_count; ++i) {
    const SfntFont* f = ttc->fonts[i];
    if (!f || !f->directory || f->directory->numTables == 0) return 7005;
    header += 12 + 16ull * f->directory->numTables;
  }
  if (header > 0x7FFFFFFF) return 7005;
  std::vector<std::uint8_t> h;
  try {
    h.assign(static_cast<std::size_t>(header), 0);
  } catch (...) {
    return 7002;
  }
  // A version 1.0 header: the fonts hold no signature fields.
  put32(h.data(), sfnt_tag("ttcf"));
  put32(h.data() + 4, 0x00010000);
  put32(h.data() + 8, ttc->font_count);
  // next is the file offset for the next new table, at that of the next font directory. Both stay
  // multiples of 4, because the header parts and the padded lengths are.
  std::uint64_t next = header;
  std::uint32_t at = 12 + 4 * ttc->font_count;
  for (std::uint32_t i = 0; i < ttc->font_count; ++i) {
    SfntFont* f = ttc->fonts[i];
    SfntDirectory* d = f->directory;
    put32(h.data() + 12 + 4 * i, at);
    ttc->offsets[i] = at;
    // Finds the largest power of two not above the table count: 10 tables give e = 3, a search
    // range of 16 x 8 = 128 and a range shift of 160 - 128 = 32.
    std::uint16_t e = 0;
    while ((2u << e) <= d->numTables) ++e;
    d->entrySelector = e;
    d->searchRange = static_cast<std::uint16_t>(16u << e);
    d->rangeShift = static_cast<std::uint16_t>(16u * d->numTables - d->searchRange);
    std::uint8_t* o = h.data() + at;
    put32(o, d->version);
    put16(o + 4, d->numTables), put16(o + 6, d->searchRange), put16(o + 8, d->entrySelector),
        put16(o + 10, d->rangeShift);
    SfntTable* head = nullptr;
    if (!find_sfnt_table(f, sfnt_tag("head"), &head) || head->length < 36) return 7006;
    // The adjustment must be 0 while the checksums are formed; its real value is stored after the
    // loop.
    put32(head->data + 8, 0);
    put32(head->data + 28, 0);
    put32(head->data + 32, f->info ? f->info->time : byteio::load_u32be(head->data + 32));
    std::uint32_t sum = 0;
    for (std::uint16_t k = 0; k < d->numTables; ++k) {
      SfntTable& t = d->tables[k];
      std::uint32_t offset = 0;
      // New data gets its offset in font and table order, the order in which write_ttc_table_data
      // writes it. The two loops must stay in step, or the offsets point to the wrong bytes.
      if (find_shared_table_offset(ttc, i, &t, &offset) != 0) {
        offset = static_cast<std::uint32_t>(next);
        next += padded(t.length);
        if (next > 0xFFFFFFFFull) return 7005;
      }
      t.checksum = sfnt_table_checksum(t.data, t.length);
      t.offset = offset;
      std::uint8_t* r = o + 12 + 16u * k;
      put32(r, t.tag), put32(r + 4, t.checksum), put32(r + 8, t.offset), put32(r + 12, t.length);
      sum += t.checksum;
    }
    // The directory counts toward the font's sum as well, and its records must be filled in by
    // now. The sums wrap modulo 2^32.
    sum += sfnt_table_checksum(o, 12 + 16u * d->numTables);
    put32(head->data + 8, 0xB1B0AFBAu - sum);
    // The head checksum stands as computed with an adjustment of 0.
    at += 12 + 16u * d->numTables;
  }
  return std::fwrite(h.data(), 1, h.size(), file) == h.size() ? 0 : 7005;
}

// Call with index rising from 0 after write_ttc_header: the data carries no position of its own
// and lands where the file stands.
int write_ttc_table_data(TrueTypeCollection* ttc, std::uint32_t index, SfntFont* font, std::FILE* file) {
  static const std::uint8_t zeros[4] = {0, 0, 0, 0};
  for (std::uint16_t k = 0; k < font->directory->numTables; ++k) {
    const SfntTable& t = font->directory->tables[k];
    std::uint32_t offset = 0;
    // An earlier font has already written this block.
    if (find_shared_table_offset(ttc, index, &t, &offset) == 0) continue;
    if (std::fwrite(t.data, 1, t.length, file) != t.length) return 7005;
    // Fills up to the next offset the header assumed: a table of 10 bytes is followed by 2 zeros.
    const std::uint32_t pad = padded(t.length) - t.length;
    if (pad && std::fwrite(zeros, 1, pad, file) != pad) return 7005;
  }
  return 0;
}

// Returns 0, or the status of the first failure; the target is committed only after the header and
// the data of all fonts were written.
int write_ttc_file(TrueTypeCollection* ttc, const char* path) {
  if (!ttc) return 7005;
  // Checked before anything is created.
  for (std::uint32_t i = 0; i < ttc->font_count; ++i) {
    SfntTable* head = nullptr;
    if (!ttc->fonts[i] || !ttc->fonts[i]->directory || ttc->fonts[i]->directory->numTables == 0) return 7005;
    if (!find_sfnt_table(ttc->fonts[i], sfnt_tag("head"), &head) || head->length < 36) return 7006;
  }
  OutputFile out;
  if (!output_open(&out, path)) return 7005;
  int st = write_ttc_header(ttc, out.file);
  for (std::uint32_t i = 0; st == 0 && i < ttc->font_count; ++i)
    st = write_ttc_table_data(ttc, i, ttc->fonts[i], out.file);
  if (st != 0) {
    // Ends the output without a commit, so an incomplete collection is not passed off as the
    // result.
    output_discard(&out);
    return st;
  }
  return output_commit(&out) ? 0 : 7005;
}

// Also takes a partly read collection: the arrays, a font or its directory may still be null.
void free_ttc(TrueTypeCollection** ttc) {
  if (!ttc || !*ttc) return;
  TrueTypeCollection* c = *ttc;
  // Each table's data once, whichever fonts share it.
  std::set<const std::uint8_t*> freed;
  for (std::uint32_t i = 0; c->fonts && i < c->font_count; ++i) {
    SfntFont* f = c->fonts[i];
    if (!f || !f->directory) continue;
    for (std::uint16_t k = 0; k < f->directory->numTables; ++k) {
      std::uint8_t*& data = f->directory->tables[k].data;
      // The first entry holding a block keeps it and later ones are cleared. This pass must finish
      // before the fonts are freed below, or a shared block would be freed twice.
      if (data && !freed.insert(data).second) data = nullptr;
    }
  }
  for (std::uint32_t i = 0; c->fonts && i < c->font_count; ++i) free_sfnt_font(&c->fonts[i]);
  std::free(c->fonts);
  std::free(c->offsets);
  std::free(c->path);
  if (c->file) std::fclose(c->file);
  std::free(c);
  *ttc = nullptr;
}
