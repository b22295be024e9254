// The TrueType font object: creation, table insertion and the file writer.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "sfnt_font.h"
#include "whole_file.h"

namespace {

// Creates a font in memory, keeps its table directory sorted by tag and writes the whole as one
// file. A new font has an empty directory and an info block; add_sfnt_table then puts each record
// where find_sfnt_table says its tag belongs. The writer patches counts, time and checksums into
// the hhea, maxp and head data before it writes any byte, so those three must have been added
// first. The clock set here is asked when a font is created, and the system time serves when it is
// null.
SfntClock g_clock = nullptr;

void put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}
void put32(std::uint8_t* p, std::uint32_t v) {
  put16(p, v >> 16);
  put16(p + 2, v & 0xFFFF);
}
// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
std::uint32_t padded(std::uint32_t length) { return (length + 3u) & ~3u; }

}  // namespace

void set_sfnt_clock(SfntClock clock) { g_clock = clock; }

// Orders by left and then by right code in the form qsort expects; comparing instead of
// subtracting cannot overflow.
int compare_code_pairs(const void* a, const void* b) {
  const auto* x = static_cast<const SfntKernPair*>(a);
  const auto* y = static_cast<const SfntKernPair*>(b);
  if (x->left != y->left) return x->left < y->left ? -1 : 1;
  if (x->right != y->right) return x->right < y->right ? -1 : 1;
  return 0;
}

int new_sfnt_font(SfntFont** font, const char* name) {
  if (!font) return kSfntNoMemory;
  *font = nullptr;
  auto* f = static_cast<SfntFont*>(std::calloc(1, sizeof(SfntFont)));
  if (!f) return kSfntNoMemory;
  const char* n = name ? name : "";
  f->name = static_cast<char*>(std::malloc(std::strlen(n) + 1));
  f->directory = static_cast<SfntDirectory*>(std::calloc(1, sizeof(SfntDirectory)));
  f->info = static_cast<SfntInfo*>(std::calloc(1, sizeof(SfntInfo)));
  // The font came zeroed from calloc, so free_sfnt_font can release whichever of the three
  // allocations succeeded.
  if (!f->name || !f->directory || !f->info) {
    free_sfnt_font(&f);
    return kSfntNoMemory;
  }
  std::strcpy(f->name, n);
  f->directory->version = 0x00010000;
  const long long now = g_clock ? g_clock() : static_cast<long long>(std::time(nullptr));
  // TrueType counts seconds from 1904, which is 2082844800 seconds before the Unix epoch.
  f->info->time = static_cast<std::uint32_t>(now + 2082844800LL);
  *font = f;
  return kSfntOk;
}

// Takes over the data pointer without copying the bytes: on success the font frees them, on any
// other status they still belong to the caller.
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
  if (d->numTables == 0xFFFF) return kSfntNoMemory;
  // Kept as an index because realloc may move the array and leave the pointer dangling.
  const std::size_t place = d->tables ? static_cast<std::size_t>(at - d->tables) : 0;
  auto* grown = static_cast<SfntTable*>(std::realloc(d->tables, (d->numTables + 1u) * sizeof(SfntTable)));
  if (!grown) return kSfntNoMemory;
  d->tables = grown;
  std::memmove(d->tables + place + 1, d->tables + place, (d->numTables - place) * sizeof(SfntTable));
  SfntTable& r = d->tables[place];
  r = SfntTable{};
  r.data = table->data;
  r.tag = table->tag;
  r.checksum = table->checksum;
  r.length = table->length;
  ++d->numTables;
  return kSfntOk;
}

// With free_data false the data block lives on, so the caller must already hold its pointer: the
// record is gone afterwards.
int remove_sfnt_table(SfntFont* font, std::uint32_t tag, bool free_data) {
  SfntTable* at = nullptr;
  if (!font || !font->directory || !find_sfnt_table(font, tag, &at)) return 0;
  SfntDirectory* d = font->directory;
  if (free_data) std::free(at->data);
  const std::size_t place = static_cast<std::size_t>(at - d->tables);
  std::memmove(d->tables + place, d->tables + place + 1, (d->numTables - place - 1) * sizeof(SfntTable));
  --d->numTables;
  return 1;
}

int write_file_bytes(std::FILE* file, const void* bytes, std::size_t length) {
  if (length == 0) return 0;
  if (!file || !bytes) return 1;
  return std::fwrite(bytes, 1, length, file) == length ? 0 : 1;
}

int write_sfnt_font(SfntFont* font, const char* path) {
  if (!font || !font->directory || !font->directory->tables || font->directory->numTables == 0)
    return kSfntWriteFailed;
  if (!path || !*path) return kSfntWriteFailed;
  SfntDirectory* d = font->directory;
  SfntTable* hhea = nullptr;
  SfntTable* maxp = nullptr;
  SfntTable* head = nullptr;
  // Every table the writer touches is checked before a file is made.
  if (!find_sfnt_table(font, sfnt_tag("hhea"), &hhea) || !find_sfnt_table(font, sfnt_tag("maxp"), &maxp) ||
      !find_sfnt_table(font, sfnt_tag("head"), &head))
    return kSfntTableMissing;
  // These lengths cover the last bytes patched below: 35 in hhea, 5 in maxp and 35 in head.
  if (hhea->length < 36 || maxp->length < 6 || head->length < 36) return kSfntTableMissing;
  // A font read from a file has no info block: its counts stay as they are.
  if (font->info) {
    put16(hhea->data + 34, font->info->numberOfHMetrics);
    put16(maxp->data + 4, font->info->numGlyphs);
  }

  const std::uint32_t n = d->numTables;
  const std::size_t dir_size = 12 + 16 * static_cast<std::size_t>(n);
  auto* image = static_cast<std::uint8_t*>(std::calloc(dir_size, 1));
  if (!image) return kSfntNoMemory;
  // Leaves p as the smallest power of two above n and k as its exponent. Ten tables give p = 16
  // and k = 4, hence a search range of 128, a selector of 3 and a range shift of 32.
  std::uint32_t p = 1, k = 0;
  while (p <= n) {
    p *= 2;
    ++k;
  }
  d->searchRange = static_cast<std::uint16_t>(p * 8);
  d->entrySelector = static_cast<std::uint16_t>(k - 1);
  d->rangeShift = static_cast<std::uint16_t>(16 * n - p * 8);
  put32(image, d->version);
  put16(image + 4, n);
  put16(image + 6, d->searchRange);
  put16(image + 8, d->entrySelector);
  put16(image + 10, d->rangeShift);

  // The checksum adjustment must be zero while the sums are taken, and the modified date must
  // already be final, since head is summed in the loop below.
  put32(head->data + 8, 0);
  put32(head->data + 28, 0);
  put32(head->data + 32, font->info ? font->info->time : 0);
  std::uint32_t offset = static_cast<std::uint32_t>(dir_size);
  std::uint32_t total = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    SfntTable& t = d->tables[i];
    t.checksum = sfnt_table_checksum(t.data, t.length);
    std::uint8_t* e = image + 12 + 16 * i;
    put32(e, t.tag);
    put32(e + 4, t.checksum);
    put32(e + 8, offset);
    put32(e + 12, t.length);
    total += t.checksum;
    offset += padded(t.length);
  }
  total += sfnt_table_checksum(image, static_cast<std::uint32_t>(dir_size));
  // Makes the sum over the whole file come out at the constant. The checksum in head's directory
  // entry stays the one taken with a zero adjustment.
  put32(head->data + 8, 0xB1B0AFBAu - total);

  // Beside the target, renamed over it once complete.
  whole_file::Replacement file(path);
  int status = kSfntOk;
  font->file = file.stream();
  if (!font->file) {
    status = kSfntWriteFailed;
  } else {
    if (write_file_bytes(font->file, image, dir_size)) status = kSfntWriteFailed;
    for (std::uint32_t i = 0; i < n && status == kSfntOk; ++i) {
      const SfntTable& t = d->tables[i];
      // The padding is read from the table's own block, so that block must reach to the next
      // multiple of 4, as Writer::release arranges.
      if (write_file_bytes(font->file, t.data, padded(t.length))) status = kSfntWriteFailed;
    }
    // The stream was lent by the replacement object; with the pointer cleared, free_sfnt_font does
    // not close it as well.
    font->file = nullptr;
    if (status == kSfntOk && !file.commit()) status = kSfntWriteFailed;
  }
  std::free(image);
  return status;
}

void print_sfnt_file_error(int status, const char* path) {
  const char* p = path ? path : "";
  switch (status) {
    case 1: case 2: case 5: std::printf("Unable to open file %s\n", p); break;
    case 3: std::printf("Unable to read from file %s\n", p); break;
    case 4: std::printf("Unable to write to file %s\n", p); break;
    case 15: std::printf("Cannot read %s because the byte order is wrong\n", p); break;
    case 16: case 17: std::printf("Not enough memory during processing file %s\n", p); break;
    default: std::printf("Internal error in file %s\n", p); break;
  }
}
