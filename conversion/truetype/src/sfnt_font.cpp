// The TrueType font object: look-up and release.
#include "sfnt_font.h"

#include <cstdlib>

// Keeps look-up and release of a font together: the search relies on records in ascending tag
// order, and the release frees table data before the array that points to it.
int find_sfnt_table(const SfntFont* font, std::uint32_t tag, SfntTable** record) {
  if (record) *record = nullptr;
  if (!font || !font->directory || !font->directory->tables) return 0;
  SfntDirectory* d = font->directory;
  std::uint16_t i = 0;
  while (i < d->numTables && d->tables[i].tag < tag) ++i;
  // On a miss this is the insertion place, possibly one past the last record.
  if (record) *record = d->tables + i;
  return i < d->numTables && d->tables[i].tag == tag ? 1 : 0;
}

void free_sfnt_font(SfntFont** font) {
  if (!font || !*font) return;
  SfntFont* f = *font;
  if (f->directory) {
    if (f->directory->tables) {
      for (std::uint16_t i = 0; i < f->directory->numTables; ++i) std::free(f->directory->tables[i].data);
      std::free(f->directory->tables);
    }
    std::free(f->directory);
  }
  if (f->file) std::fclose(f->file);
  std::free(f->info);
  std::free(f->name);
  std::free(f);
  *font = nullptr;
}
