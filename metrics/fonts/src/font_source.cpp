// The font source object: the whole file in memory, its kind recognised from its first
// bytes, the views of "BS" and "QS" files with their character index, and closing.
#include "font_source.h"

#include "byte_reader.h"
#include "glyph_outline.h"
#include "truetype_glyph.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pfb_file.h"
#include "qi_source.h"
#include "sarnet_state.h"
#include "sfnt_directory.h"
#include "type1_font.h"

namespace {
// Holds a font file in memory from opening to closing. open_font_source reads the image, picks the
// kind from marker bytes and hands over to the opener of that kind. For "BS" and "QS" files,
// open_outline_file checks the header and index against the image length and sorts the index by
// character code. find_bs_glyph and find_qs_glyph search that index by halving, so they depend on
// the sort. close_font_source frees the structures of the kind and then the image.
std::uint16_t host16(const unsigned char* p) {
  std::uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
std::uint32_t host32(const unsigned char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
// The length test comes first, so an image shorter than the text is never compared past its end.
bool starts(const unsigned char* p, long n, const char* text) {
  const long k = static_cast<long>(std::strlen(text));
  return n >= k && std::memcmp(p, text, static_cast<std::size_t>(k)) == 0;
}

// Record size and first record of a kind's index.
bool index_layout(std::int16_t kind, int& record, int& first) {
  // Both layouts start a record with a two-byte code followed by a four-byte glyph offset; they
  // differ in record size and in the bytes before the first record.
  if (kind == kSourceBS) {
    record = 8, first = 4;
    return true;
  }
  if (kind == kSourceQS) {
    record = 10, first = 6;
    return true;
  }
  return false;
}

// The views of a "BS" or "QS" file, each checked against the image.
int open_outline_file(FontSource* s) {
  const unsigned char* img = s->image;
  // The last header word read below is the fourth metric, at bytes 120 and 121, hence 122.
  if (s->length < 122) return 1;
  const std::uint16_t marker = host16(img + 4);
  // 257 is 0x0101 and reads the same in either byte order, as does 0, so this test works before
  // the order is known.
  if (marker != 257 && marker != 0) return 1;
  // A file written in big-endian order is converted in place once.
  if (marker == 0) {
    const int st = s->kind == kSourceBS ? convert_bs_file(s->image, s->length) : convert_qs_file(s->image, s->length);
    if (st) return 1;
  }
  s->outline_kind = s->kind == kSourceBS ? 1 : 4;
  s->header = s->image;
  const std::uint16_t index_offset = host16(img + 6);
  s->char_count = host16(img + 112);
  for (int i = 0; i < 4; ++i) s->metric[i] = host16(img + 114 + 2 * i);
  s->metric[4] = s->metric[5] = s->metric[0];
  int record = 0, first = 0;
  index_layout(s->kind, record, first);
  // For a "QS" index at 200 with 10 characters this gives 200 + 6 + 100 = 306 bytes that the image
  // must hold.
  const long need = static_cast<long>(index_offset) + first + static_cast<long>(record) * s->char_count;
  if (index_offset < 100 || need > s->length) return 1;
  s->index = s->image + index_offset;
  for (std::int32_t i = 0; i < s->char_count; ++i) {
    const unsigned char* r = s->index + first + static_cast<long>(record) * i;
    // marker still holds the value read before the conversion, and that value selects the byte
    // order for "BS" offsets.
    const std::uint32_t off = s->kind == kSourceBS ? byteio::load_u32(r + 2, marker == 257) : host32(r + 2);
    // This proves that the glyph starts inside the image, not that it ends there; the glyph sizing
    // code checks lengths itself.
    if (off >= static_cast<std::uint32_t>(s->length)) return 1;
  }
  return sort_character_index(s->index, s->char_count, s->kind);
}
}  // namespace

// The order of the tests decides the kind when several match: letters at bytes 98 and 99 win over
// a leading "QI", and the TrueType test comes last. An unrecognised file returns 1 with the image
// still held by s, to be freed by close_font_source.
int open_font_source(const char* path, int mode, FontSource* s) {
  (void)mode;
  if (!s) return 1;
  s->serial = ++sarnet::source_serial;
  s->outline_kind = kOutlineKindUnset;
  s->image = nullptr;
  s->length = 0;
  long length = 0;
  if (int st = read_font_file(path, s, &length)) return st;
  const unsigned char* img = s->image;
  const long n = s->length;
  if (starts(img, n, "%!PS-AdobeFont") || starts(img, n, "%!FontType1") || starts(img, n, "%!")) {
    s->kind = kSourceType1;
    return open_type1_font(s);
  }
  if (n >= 100 && (img[98] == 'B' || img[98] == 'b') && (img[99] == 'S' || img[99] == 's')) {
    s->kind = kSourceBS;
    return open_outline_file(s);
  }
  if (n >= 100 && (img[98] == 'Q' || img[98] == 'q') && (img[99] == 'S' || img[99] == 's')) {
    s->kind = kSourceQS;
    return open_outline_file(s);
  }
  if (n >= 2 && (img[0] == 'Q' || img[0] == 'q') && (img[1] == 'I' || img[1] == 'i')) {
    s->kind = kSourceQI;
    return open_qi_source(s);
  }
  if (is_truetype_image(s)) {
    s->kind = kSourceTrueType;
    return open_truetype_source(s);
  }
  return 1;
}

// Recognises the file by the magic number of its head table, which sits 12 bytes in; the table
// must therefore have at least 16 bytes.
bool is_truetype_image(const FontSource* s) {
  if (!s || !s->image) return false;
  std::uint32_t offset = 0, length = 0;
  if (find_sfnt_image_table(s->image, static_cast<std::size_t>(s->length), sfnt_tag("head"), &offset, &length) != 0)
    return false;
  if (length < 16) return false;
  const unsigned char* m = s->image + offset + 12;
  return byteio::load_u32be(m) == 0x5F0F3CF5u;
}

// Sorts the records in place by code and returns 111 for a kind without an index. An index already
// in order is left alone and costs no allocation.
int sort_character_index(unsigned char* index, std::int32_t count, std::int16_t kind) {
  int record = 0, first = 0;
  if (!index_layout(kind, record, first)) return 111;
  if (count <= 1) return 0;
  unsigned char* r = index + first;
  bool ordered = true;
  for (std::int32_t i = 1; i < count && ordered; ++i)
    if (host16(r + static_cast<long>(record) * i) < host16(r + static_cast<long>(record) * (i - 1))) ordered = false;
  if (ordered) return 0;
  // The record size is known only at run time, so the records are copied out as byte vectors,
  // sorted and written back.
  std::vector<std::vector<unsigned char>> recs(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i)
    recs[static_cast<std::size_t>(i)].assign(r + static_cast<long>(record) * i, r + static_cast<long>(record) * (i + 1));
  // The stable sort keeps records with equal codes in their file order.
  std::stable_sort(recs.begin(), recs.end(),
                   [](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
                     return host16(a.data()) < host16(b.data());
                   });
  for (std::int32_t i = 0; i < count; ++i)
    std::memcpy(r + static_cast<long>(record) * i, recs[static_cast<std::size_t>(i)].data(), static_cast<std::size_t>(record));
  return 0;
}

namespace {
// Returns the record number or -1, and needs codes in ascending order. For code 66 in 32, 65, 66,
// 90 it tries record 1, then record 2 and returns 2. Among duplicates it returns whichever it
// meets first.
long search(const unsigned char* records, int record, std::int32_t count, std::uint16_t code) {
  long low = 0, high = static_cast<long>(count) - 1;
  while (low <= high) {
    const long mid = (low + high) / 2;
    const std::uint16_t c = host16(records + record * mid);
    if (c == code) return mid;
    if (c > code) high = mid - 1;
    else low = mid + 1;
  }
  return -1;
}
}  // namespace

int find_bs_glyph(const unsigned char* index, std::int32_t count, std::uint16_t code, std::uint16_t marker,
                  std::uint32_t* offset) {
  if (!index || count <= 0) return 101;
  const long at = search(index + 4, 8, count, code);
  if (at < 0) return 101;
  const unsigned char* r = index + 4 + 8 * at + 2;
  const std::uint32_t v = byteio::load_u32(r, marker != 0);
  if (offset) *offset = v;
  return 0;
}

// Record 3 has its offset at byte 6 + 30 + 2 = 38 of the index. A missing code gives 101 and
// leaves the output unwritten.
int find_qs_glyph(const unsigned char* index, std::int32_t count, std::uint16_t code, std::uint32_t* offset) {
  if (!index || count <= 0) return 101;
  const long at = search(index + 6, 10, count, code);
  if (at < 0) return 101;
  if (offset) *offset = host32(index + 6 + 10 * at + 2);
  return 0;
}

void release_type1_font(FontSource* s) {
  if (!s) return;
  if (s->encoding && s->owns_encoding) std::free(s->encoding);
  s->encoding = nullptr;
  s->owns_encoding = 0;
  s->encoding_status = 0;
  Type1Font* f = s->type1;
  if (!f) return;
  SubrEntry* current = f->subrs;
  std::free(current);
  // The three table pointers may name the same block, so each is compared with those already freed
  // to avoid a double free.
  if (f->second_set.table && f->second_set.table != current) std::free(f->second_set.table);
  if (f->primary_set.table && f->primary_set.table != current && f->primary_set.table != f->second_set.table)
    std::free(f->primary_set.table);
  std::free(f->charstrings);
  // The object lives in memory released with free, so its destructor has to be called by hand,
  // after the last use of its fields.
  f->~Type1Font();
  std::free(f);
  s->type1 = nullptr;
}

void release_qi_structures(FontSource* s);

int close_font_source(FontSource* s) {
  // A source without an image counts as not open and returns 1.
  if (!s || !s->image) return 1;
  if (s->kind == kSourceType1) release_type1_font(s);
  if (s->kind == kSourceQI) release_qi_structures(s);
  std::free(s->image);
  *s = FontSource{};
  return 0;
}
