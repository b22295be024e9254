// The TrueType font object: adding tables and writing the font file.
#include <cstdlib>
#include <cstring>

#include "sfnt_font.h"

namespace {
void put32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24), p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8), p[3] = static_cast<std::uint8_t>(v);
}
void put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8), p[1] = static_cast<std::uint8_t>(v);
}
std::uint32_t padded(std::uint32_t length) { return (length + 3u) & ~3u; }
}  // namespace

int compare_code_pairs(const void* a, const void* b) {
  const auto* x = static_cast<const SfntKernPair*>(a);
  const auto* y = static_cast<const SfntKernPair*>(b);
  if (x->left != y->left) return x->left < y->left ? -1 : 1;
  if (x->right != y->right) return x->right < y->right ? -1 : 1;
  return 0;
}

int add_sfnt_table(SfntFont* font, const SfntTable* table) {
  if (!font || !table) return kSfntNoMemory;
  if (!font->directory) {
    font->directory = static_cast<SfntDirectory*>(std::calloc(1, sizeof(SfntDirectory)));
    if (!font->directory) return kSfntNoMemory;
    font->directory->version = 0x00010000;
  }
  SfntDirectory* d = font->directory;
  SfntTable* at = nullptr;
  if (find_sfnt_table(font, table->tag, &at)) return kSfntTablePresent;
  const std::size_t place = d->tables ? static_cast<std::size_t>(at - d->tables) : 0;
  auto* grown = static_cast<SfntTable*>(std::realloc(d->tables, (d->numTables + 1u) * sizeof(SfntTable)));
  if (!grown) return kSfntNoMemory;
  d->tables = grown;
  std::memmove(grown + place + 1, grown + place, (d->numTables - place) * sizeof(SfntTable));
  grown[place] = SfntTable{table->data, table->tag, table->checksum, 0, table->length};
  ++d->numTables;
  return kSfntOk;
}

int write_sfnt_font(SfntFont* font, const char* path) {
  if (!font || !font->directory || !font->directory->tables || font->directory->numTables == 0 || !path)
    return kSfntWriteFailed;
  SfntDirectory* d = font->directory;
  SfntTable* hhea = nullptr;
  SfntTable* maxp = nullptr;
  SfntTable* head = nullptr;
  if (!find_sfnt_table(font, sfnt_tag("hhea"), &hhea) || hhea->length < 36) return kSfntTableMissing;
  if (!find_sfnt_table(font, sfnt_tag("maxp"), &maxp) || maxp->length < 6) return kSfntTableMissing;
  if (!find_sfnt_table(font, sfnt_tag("head"), &head) || head->length < 36) return kSfntTableMissing;
  if (font->info) {
    put16(hhea->data + 34, font->info->numberOfHMetrics);
    put16(maxp->data + 4, font->info->numGlyphs);
  }
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return kSfntWriteFailed;
  const std::uint32_t n = d->numTables;
  const std::uint32_t dir_size = 12u + 16u * n;
  auto* dir = static_cast<std::uint8_t*>(std::calloc(dir_size, 1));
  if (!dir) {
    std::fclose(f);
    return kSfntNoMemory;
  }
  std::uint32_t p = 1, k = 0;
  while (p <= n) p <<= 1, ++k;
  d->searchRange = static_cast<std::uint16_t>(p * 8u);
  d->entrySelector = static_cast<std::uint16_t>(k - 1u);
  d->rangeShift = static_cast<std::uint16_t>(16u * n - d->searchRange);
  put32(dir, d->version);
  put16(dir + 4, n);
  put16(dir + 6, d->searchRange);
  put16(dir + 8, d->entrySelector);
  put16(dir + 10, d->rangeShift);
  put32(head->data + 8, 0);
  put32(head->data + 28, 0);
  put32(head->data + 32, font->info ? font->info->time : 0);
  std::uint32_t offset = dir_size, total = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    SfntTable& t = d->tables[i];
    t.checksum = sfnt_table_checksum(t.data, t.length);
    t.offset = offset;
    std::uint8_t* e = dir + 12 + 16 * i;
    put32(e, t.tag), put32(e + 4, t.checksum), put32(e + 8, offset), put32(e + 12, t.length);
    offset += padded(t.length);
    total += t.checksum;
  }
  total += sfnt_table_checksum(dir, dir_size);
  put32(head->data + 8, 0xB1B0AFBAu - total);
  int status = std::fwrite(dir, 1, dir_size, f) == dir_size ? kSfntOk : kSfntWriteFailed;
  for (std::uint32_t i = 0; i < n && status == kSfntOk; ++i) {
    const std::uint32_t len = padded(d->tables[i].length);
    if (len && std::fwrite(d->tables[i].data, 1, len, f) != len) status = kSfntWriteFailed;
  }
  if (std::fclose(f) != 0 && status == kSfntOk) status = kSfntWriteFailed;
  std::free(dir);
  return status;
}
