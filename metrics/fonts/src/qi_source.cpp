// A QI typeface opened as a font source: its chunk directory, a foreign byte order
// converted in place once, and the character index.
#include "qi_source.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "byte_reader.h"
#include "font_source.h"

namespace {
enum { kFDBL, kFOHD, kFORT, kFOGL, kQKDR, kSCAL, kQKDT, kTags };
const char kTagNames[kTags][5] = {"FDBL", "FOHD", "FORT", "FOGL", "QKDR", "SCAL", "QKDT"};
const std::int16_t kSizeTable[22] = {2, 2, 4, 6, 6, 2, 2, 4, 6, 6, 6, 6, 2, 4, 8, 6, 6, 6, 6, 2, 2, 8};

constexpr bool kHostBig = false;  // the machines the suite runs on are little-endian

struct Order {
  bool big;
  std::uint16_t u16(const unsigned char* p) const { return byteio::load_u16(p, !big); }
  std::uint32_t u32(const unsigned char* p) const { return byteio::load_u32(p, !big); }
};

void swap_words(unsigned char* p, long words) {
  for (long i = 0; i < words; ++i) std::swap(p[2 * i], p[2 * i + 1]);
}

// Swaps the words of one character's data, counting from the end of its key; false when
// a block runs past the record.
bool convert_character(unsigned char* d, std::uint32_t length, const Order& file) {
  // Swaps only the 16-bit fields: the word at 4 and the seven from 10 to 23. The 32-bit values at
  // 0 and 6 stay in file order, and qi_glyph.cpp reads them that way.
  if (length < 24) return false;
  swap_words(d + 4, 1);
  swap_words(d + 10, 7);
  std::uint32_t at = 24;
  for (int b = 0; b < 3; ++b) {
    if (at + 4 > length) return false;
    const std::uint32_t l = file.u32(d + at);
    if (l < (b == 0 ? 8u : 4u) || l > length - at) return false;
    // The first block keeps four more bytes unswapped after its length. A block of 20 bytes then
    // has 10 - 4 = 6 words to swap, while a later one of that size has 8.
    const std::uint32_t from = b == 0 ? 8 : 4;
    swap_words(d + at + from, static_cast<long>(l / 2 - from / 2));
    at += l & ~1u;
  }
  return true;
}

std::int16_t nqi_init(FontSource* s, QiStructures* q) {
  unsigned char* img = s->image;
  if (s->length < 16) return 1;
  // Both accepted values, 0 and 257 (0x0101), read the same in either byte order, so the word can
  // be tested before the order is known. Zero means big-endian.
  const std::uint16_t order = byteio::load_u16be(img + 2);
  if (order != 257 && order != 0) return 1;
  const Order file{order == 0};
  q->order_word = order;
  // The image ends where the header says, but never past the file.
  const std::uint32_t said = file.u32(img + 8);
  if (said < static_cast<std::uint32_t>(s->length)) s->length = said;
  s->outline_kind = 4;
  const std::uint32_t entries = file.u32(img + 12) / 12;
  if (16 + static_cast<std::uint64_t>(entries) * 12 > static_cast<std::uint64_t>(s->length)) return 1;
  bool seen[kTags] = {};
  for (std::uint32_t e = 0; e < entries; ++e) {
    const unsigned char* rec = img + 16 + 12 * e;
    for (int t = 0; t < kTags; ++t) {
      // Chunks with other tags are ignored, and if a tag occurs twice the last entry counts. All
      // seven must be present.
      if (std::memcmp(rec, kTagNames[t], 4) != 0) continue;
      const std::uint32_t off = file.u32(rec + 4), len = file.u32(rec + 8);
      if (static_cast<std::uint64_t>(off) + len > static_cast<std::uint64_t>(s->length)) return 1;
      q->offset[t] = off;
      q->length[t] = len;
      seen[t] = true;
    }
  }
  for (bool b : seen)
    if (!b) return 1;
  // The header minimum covers the 32-bit count at byte 128, the last field read from it, and the
  // SCAL minimum covers the six words swapped from byte 4.
  if (q->length[kFDBL] < 4 || q->length[kFOHD] < 132 || q->length[kSCAL] < 16) return 1;
  q->fdbl = img + q->offset[kFDBL];
  q->fohd = img + q->offset[kFOHD];
  q->fort = img + q->offset[kFORT];
  q->fogl = img + q->offset[kFOGL];
  q->qkdr = img + q->offset[kQKDR];
  q->scal = img + q->offset[kSCAL];
  q->qkdt = img + q->offset[kQKDT];
  const bool foreign = file.big != kHostBig;
  // After this block the 16-bit fields are in host order and are read through host, while the
  // 32-bit ones keep the file's order and are read through file. The swaps therefore have to come
  // before the key size is read.
  if (foreign) {
    swap_words(q->fdbl, q->length[kFDBL] / 2);
    swap_words(q->fort, q->length[kFORT] / 2);
    swap_words(q->fogl, q->length[kFOGL] / 2);
    swap_words(q->fohd + 80, 6);
    swap_words(q->fohd + 108, 2);
    swap_words(q->scal + 4, 6);
  }
  const Order host{kHostBig};
  q->key_size = host.u16(q->fdbl + 2);
  if (q->key_size != 2 && q->key_size != 4) {
    std::printf("+++Error: feature not implemented: \n");
    return 1;
  }
  static const int at32[8] = {92, 96, 100, 104, 112, 116, 120, 124};
  for (int i = 0; i < 8; ++i) q->fohd32[i] = static_cast<std::int32_t>(file.u32(q->fohd + at32[i]));
  q->fohd16[0] = static_cast<std::int16_t>(host.u16(q->fohd + 108));
  q->fohd16[1] = static_cast<std::int16_t>(host.u16(q->fohd + 110));
  // A header word below 92 selects the short layout with a 16-bit character count. That layout is
  // accepted only in host byte order.
  if (host.u16(q->fohd + 84) < 92) {
    if (foreign) return 1;
    q->char_count = host.u16(q->fohd + 128);
  } else {
    q->char_count = file.u32(q->fohd + 128);
  }
  q->scal_words[0] = host.u16(q->scal + 4);
  q->scal_words[1] = host.u16(q->scal + 6);
  std::memcpy(q->size_table, kSizeTable, sizeof kSizeTable);
  s->header = q->fohd;
  s->index = q->qkdt;
  s->char_count = static_cast<std::int32_t>(q->char_count);
  for (int i = 0; i < 4; ++i) s->metric[i] = static_cast<std::uint16_t>(q->fohd32[i]);
  s->metric[4] = s->metric[5] = static_cast<std::uint16_t>(q->fohd32[0]);
  return 0;
}

// Builds the character lookup that qi_character_data uses, converting foreign character data along
// the way. Ascending keys within a span of 2000 get a direct table; a wider span keeps a direct
// table for the first 2000 numbers and lists the rest; unordered keys are all listed. Keys 32 to
// 255 take 224 direct slots.
std::int16_t nqi_cat(FontSource* s, QiStructures* q) {
  const Order file{q->order_word == 0};
  const std::uint32_t entry = static_cast<std::uint32_t>(q->key_size) + 8;
  const std::uint32_t count = q->char_count;
  if (static_cast<std::uint64_t>(count) * entry > q->length[kQKDR]) return 1;
  auto key = [&](std::uint32_t i) {
    const unsigned char* e = q->qkdr + static_cast<std::size_t>(i) * entry;
    return q->key_size == 4 ? file.u32(e) : file.u16(e);
  };
  bool ascending = true;
  std::uint32_t lowest = 0, highest = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t k = key(i);
    if (i == 0 || k < lowest) lowest = k;
    if (i == 0 || k > highest) highest = k;
    if (i > 0 && k < key(i - 1)) ascending = false;
  }
  q->lowest = lowest;
  q->highest = highest;
  std::uint64_t dense = 0;
  bool sparse = false;
  if (count == 0) {
    dense = 0;
  } else if (!ascending) {
    sparse = true;
    // A limit equal to the lowest key makes the direct range empty.
    q->dense_limit = lowest;
  } else if (static_cast<std::uint64_t>(highest) - lowest + 1 <= 2000) {
    dense = static_cast<std::uint64_t>(highest) - lowest + 1;
    q->dense_limit = highest + 1;
  } else {
    dense = 2000;
    // With keys from 100 to 5000 the direct table covers 100 to 2099, and the numbers from 2100 on
    // go to the list.
    q->dense_limit = lowest + 2000;
    sparse = true;
  }
  // One block holds both tables, the pointers first and the list behind them, so
  // release_qi_structures frees them together. The extra list entry is the terminator, and calloc
  // leaves the slots of missing numbers null.
  const std::size_t bytes = static_cast<std::size_t>(dense) * sizeof(const unsigned char*) +
                            (sparse ? (static_cast<std::size_t>(count) + 1) * sizeof(QiSparseEntry) : 0) + 8;
  q->block = std::calloc(bytes, 1);
  q->present = static_cast<std::uint32_t*>(std::calloc(static_cast<std::size_t>(count) + 1, sizeof(std::uint32_t)));
  if (!q->block || !q->present) return 1;
  q->dense = dense ? static_cast<const unsigned char**>(q->block) : nullptr;
  q->sparse = sparse ? reinterpret_cast<QiSparseEntry*>(static_cast<unsigned char*>(q->block) +
                                                        dense * sizeof(const unsigned char*))
                     : nullptr;
  const bool foreign = file.big != kHostBig;
  for (std::uint32_t i = 0; i < count; ++i) {
    const unsigned char* e = q->qkdr + static_cast<std::size_t>(i) * entry;
    const std::uint32_t k = key(i);
    const std::uint32_t off = file.u32(e + q->key_size), len = file.u32(e + q->key_size + 4);
    // Every record lies inside the data chunk.
    if (static_cast<std::uint64_t>(off) + len > q->length[kQKDT]) return 1;
    unsigned char* data = q->qkdt + off;
    // An empty record has nothing to convert. For others the key at the front is left in file
    // order, so conversion starts behind it and the record must be at least that long.
    if (foreign && len > 0) {
      if (len < static_cast<std::uint32_t>(q->key_size)) return 1;
      if (!convert_character(data + q->key_size, len - q->key_size, file)) return 1;
    }
    if (dense && k >= lowest && k - lowest < dense)
      q->dense[k - lowest] = data;
    else if (sparse)
      q->sparse[q->sparse_count++] = QiSparseEntry{k, data};
  }
  if (sparse) q->sparse[q->sparse_count] = QiSparseEntry{0, nullptr};
  // The list of present numbers has the direct ones first, ascending, then the listed ones in
  // directory order.
  for (std::uint64_t i = 0; i < dense; ++i)
    if (q->dense[i]) q->present[q->present_count++] = static_cast<std::uint32_t>(lowest + i);
  for (std::uint32_t i = 0; i < q->sparse_count; ++i) q->present[q->present_count++] = q->sparse[i].number;
  (void)s;
  return 0;
}
}  // namespace

// Returns 0 on success and 1 otherwise. Once the structures are allocated they stay attached to
// s->qi even on failure, with whatever tables were built, and release_qi_structures frees them.
std::int16_t open_qi_source(FontSource* s) {
  if (!s || !s->image) return 1;
  QiStructures* q = static_cast<QiStructures*>(std::calloc(1, sizeof(QiStructures)));
  if (!q) return 1;
  new (q) QiStructures;
  s->qi = q;
  if (std::int16_t st = nqi_init(s, q)) {
    std::printf(" Error after NqiInit =%d\n", st);
    return st;
  }
  if (std::int16_t st = nqi_cat(s, q)) {
    std::printf(" Error after NqiCat =%d\n", st);
    return st;
  }
  return 0;
}

void release_qi_structures(FontSource* s) {
  if (!s || !s->qi) return;
  std::free(s->qi->block);
  std::free(s->qi->present);
  // The object was built by placement new in calloc memory, so it is destroyed by hand and then
  // freed. Clearing s->qi makes a second call do nothing.
  s->qi->~QiStructures();
  std::free(s->qi);
  s->qi = nullptr;
}

const unsigned char* qi_character_data(const QiStructures* q, std::uint32_t number) {
  if (!q) return nullptr;
  // A number inside the direct range is settled here, and a null slot means it is absent; the list
  // never holds such a number. The pointer returned addresses the key in front of the character
  // data.
  if (q->dense && number >= q->lowest && number < q->dense_limit) return q->dense[number - q->lowest];
  for (std::uint32_t i = 0; q->sparse && i < q->sparse_count; ++i)
    if (q->sparse[i].number == number) return q->sparse[i].data;
  return nullptr;
}
