// AFM writers of the metrics run.
#include "afm_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "cha_list.h"
#include "cmap_reader.h"
#include "font_metrics_info.h"
#include "kern_names.h"
#include "kern_pairs.h"
#include "kern_truetype.h"
#include "output_file.h"
#include "sfnt_font.h"

namespace {
// Writes AFM text files from a font record in three variants that share the header, the character
// lines and the kern block. The variants differ in how the two numbers of a kern pair become glyph
// names: as indexes into the records, through a name list that may hold several names for a
// number, or through the cmap and a CHALIST. Each opens a temporary output, writes header and
// character lines, gathers the KPX lines in a string while counting them, and ends in finish,
// which puts the file in place.
void text_line(std::FILE* f, const char* key, const char* text) {
  // A text the record does not hold leaves its line out.
  if (text) std::fprintf(f, "%s %s\n", key, text);
}

// Lines 1 to 9 of the file: the header and the StartCharMetrics count.
void write_header(std::FILE* f, const FontMetricsInfo* info) {
  std::fprintf(f, "StartFontMetrics 3.0\n");
  if (info->unitsPerEm != 1000)
    std::fprintf(f, "Comment The following values apply to\nComment UnitsPerEm %d\n", info->unitsPerEm);
  text_line(f, "Comment", info->copyright);
  // The prefix goes out before the text and after each newline in it, so a text of several lines
  // stays inside AFM comments. A null or empty text, or one ending in a newline, leaves a prefix
  // pending, and the creation date then completes that comment line.
  std::fputs("Comment ", f);
  for (const char* c = info->comment; c && *c; ++c) {
    std::fputc(*c, f);
    if (*c == '\n') std::fputs("Comment ", f);
  }
  const std::time_t now = sarnet::kern_clock();
  std::tm local{};
  localtime_r(&now, &local);
  std::fprintf(f, "Creation Date: %d/%d/%d\n", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  text_line(f, "FontName", info->fontName);
  text_line(f, "FullName", info->fullName);
  text_line(f, "FamilyName", info->familyName);
  text_line(f, "Weight", info->weight);
  std::fprintf(f, "ItalicAngle %1.1f\n", static_cast<double>(info->italicAngle));
  text_line(f, "IsFixedPitch", info->fixedPitch);
  std::fprintf(f, "UnderlinePosition %d\nUnderlineThickness %d\n", info->underlinePosition, info->underlineThickness);
  text_line(f, "Version", info->version);
  text_line(f, "Notice", info->notice);
  text_line(f, "EncodingScheme", info->encodingScheme);
  std::fprintf(f, "FontBBox %d %d %d %d\n", info->bbox[0], info->bbox[1], info->bbox[2], info->bbox[3]);
  std::fprintf(f, "CapHeight %d\nXHeight %d\nDescender %d\nAscender %d\n", info->capHeight, info->xHeight,
               info->descender, info->ascender);
  int named = 0;
  // Counts only the records with a name, because write_char_metrics leaves out the others; the two
  // tests have to stay alike or the count no longer matches the lines.
  for (int i = 0; i < info->charCount; ++i) named += info->records[i].psName != nullptr;
  std::fprintf(f, "StartCharMetrics %d\n", named);
  for (int i = 0; i < info->charCount; ++i)
    if (const CharInfo& c = info->records[i]; c.psName) std::printf("C %d ;  N %s ; \n", c.psNumber, c.psName);
}

// Records with a code first (ascending), then those without; equal codes by name, a
// record with a name before one without.
bool char_before(const CharInfo* a, const CharInfo* b) {
  // -1 marks a record without a code: 65, -1 and 32 sort as 32, 65, -1.
  const bool ca = a->psNumber != -1, cb = b->psNumber != -1;
  if (ca != cb) return ca;
  if (ca && a->psNumber != b->psNumber) return a->psNumber < b->psNumber;
  if ((a->psName != nullptr) != (b->psName != nullptr)) return a->psName != nullptr;
  // Two unnamed records compare as equal in both directions, which the sort's strict ordering
  // needs, and strcmp is not reached with a null name.
  if (!a->psName) return false;
  return std::strcmp(a->psName, b->psName) < 0;
}

// Sorts pointers, so the records stay in place; write_afm_type1 relies on that, since it uses list
// numbers as record indexes afterwards.
void write_char_metrics(std::FILE* f, const FontMetricsInfo* info) {
  std::vector<const CharInfo*> order;
  order.reserve(static_cast<std::size_t>(std::max(0, info->charCount)));
  for (int i = 0; i < info->charCount; ++i) order.push_back(&info->records[i]);
  std::stable_sort(order.begin(), order.end(), char_before);
  for (const CharInfo* c : order)
    if (c->psName)
      std::fprintf(f, "C %d ; WX %d ; N %s ; B %d %d %d %d ;\n", c->psNumber, c->width, c->psName, c->xMin, c->yMin,
                   c->xMax, c->yMax);
  std::fputs("EndCharMetrics\n", f);
}

void add_kpx(std::string& lines, const char* left, const char* right, int value) {
  lines += "KPX ";
  lines += left;
  lines += ' ';
  lines += right;
  lines += ' ';
  lines += std::to_string(value);
  lines += '\n';
}

// The kern block with the count of the pairs it holds.
void write_kern_block(std::FILE* f, const std::string& lines, long count, bool to_stdout) {
  // The count stands before the pairs in the file, which is why callers build the lines first and
  // pass the finished string.
  std::fprintf(f, "StartKernData\nStartKernPairs %ld\n", count);
  if (to_stdout) std::printf("StartKernPairs %ld\n", count);
  std::fwrite(lines.data(), 1, lines.size(), f);
  std::fputs("EndKernPairs\nEndKernData\n", f);
}

std::int16_t finish(OutputFile* out) {
  std::fputs("EndFontMetrics\n", out->file);
  return output_commit(out) ? 0 : 1;
}
}  // namespace

// Counts the entries that have this number and a name; a null list gives 0. The result bounds the
// k that name_list_name takes.
int name_list_count(const NameList* list, int number) {
  int n = 0;
  for (int i = 0; list && i < list->count; ++i) n += list->entries[i].korrin == number && list->entries[i].name;
  return n;
}

// k counts from 0 among the named entries of that number. The decrement comes last in the
// condition, so entries that do not match leave k alone: with k = 1 the second match is returned,
// and a k past the last match gives null.
const char* name_list_name(const NameList* list, int number, int k) {
  for (int i = 0; list && i < list->count; ++i)
    if (list->entries[i].korrin == number && list->entries[i].name && k-- == 0) return list->entries[i].name;
  return nullptr;
}

// Left and right numbers of the list are indexes into info->records here. Pairs with value 0 are
// kept, and a list without usable pairs still gets a kern block with count 0.
std::int16_t write_afm_type1(const char* path, FontMetricsInfo* info, const KernPairList* list) {
  OutputFile out;
  if (!info || !output_open(&out, path)) return 1;
  write_header(out.file, info);
  write_char_metrics(out.file, info);
  if (list) {
    std::string lines;
    long count = 0;
    for (int r = 0; r < list->rows; ++r) {
      const int left = list->left[r];
      if (left < 0 || left >= info->charCount) {
        std::printf("left %d has no char info, skipped\n", left);
        continue;
      }
      const char* left_name = info->records[left].psName;
      if (!left_name) continue;
      for (int k = 0; k < list->right_count[r]; ++k) {
        const int right = list->right[r][k];
        if (right < 0 || right >= info->charCount) {
          std::printf("right %d has no char info, skipped\n", right);
          continue;
        }
        if (const char* right_name = info->records[right].psName) {
          add_kpx(lines, left_name, right_name, list->values[r][k]);
          ++count;
        }
      }
    }
    write_kern_block(out.file, lines, count, true);
  }
  return finish(&out);
}

// Turns a kept pair into one line for every combination of names: 2 left names and 3 right names
// give 6 lines with the same value, and the count rises by 6. Pairs with value 0 or with a number
// above max_glyph are left out.
std::int16_t write_afm_qi(const char* path, FontMetricsInfo* info, const KernPairList* list, const NameList* names,
                          int max_glyph) {
  OutputFile out;
  if (!info || !output_open(&out, path)) return 1;
  write_header(out.file, info);
  write_char_metrics(out.file, info);
  if (list) {
    std::string lines;
    long count = 0;
    for (int r = 0; r < list->rows; ++r) {
      const int left = list->left[r];
      if (left > max_glyph) continue;
      const int left_names = name_list_count(names, left);
      for (int k = 0; k < list->right_count[r]; ++k) {
        const int right = list->right[r][k], value = list->values[r][k];
        if (value == 0 || right > max_glyph) continue;
        const int right_names = name_list_count(names, right);
        for (int a = 0; a < left_names; ++a)
          for (int b = 0; b < right_names; ++b) {
            add_kpx(lines, name_list_name(names, left, a), name_list_name(names, right, b), value);
            ++count;
          }
      }
    }
    // A list without a pair to name gives no kern block at all.
    if (count > 0) write_kern_block(out.file, lines, count, true);
  }
  return finish(&out);
}

// Goes from glyph to character code by the cmap and from code to name by the CHALIST. Null means a
// missing table or list, a glyph outside the 16-bit range, or no code or name found for it.
const char* glyph_name_by_cmap(const CmapTable* cmap, const CHALIST* cha, int unicode_code, int psname_code,
                               int glyph) {
  if (!cmap || !cha || glyph < 0 || glyph > 0xFFFF) return nullptr;
  const std::int32_t code = static_cast<std::int32_t>(cmap_code_for_glyph(cmap, static_cast<std::uint16_t>(glyph)));
  if (code == 0) return nullptr;
  const char* name = nullptr;
  std::int16_t found = 0;
  // The lookup takes the key by address, so its width has to fit the kind of values in the list.
  // In the short form codes above 32767 become negative: 61505 is looked up as -4031.
  if (chalist_value_kind(unicode_code) == CHA_SHORT) {
    const std::int16_t key = static_cast<std::int16_t>(code);
    chalist_lookup(*cha, unicode_code, psname_code, &key, &found, &name, 1);
  } else {
    chalist_lookup(*cha, unicode_code, psname_code, &code, &found, &name, 1);
  }
  return found > 0 ? name : nullptr;
}

// Gives -1 when the cmap is missing or unreadable, 1 when the output cannot be opened or
// committed, and 0 when done.
int write_tfm_truetype(const SfntFont* font, const CHALIST* cha, int unicode_code, int psname_code, const char* path,
                       FontMetricsInfo* info, const KernPairList* list) {
  SfntTable* record = nullptr;
  if (!font || !find_sfnt_table(font, sfnt_tag("cmap"), &record)) {
    std::fputs("Cannot read CMAP table\n", stderr);
    return -1;
  }
  CmapTable* cmap = nullptr;
  if (read_cmap_table(record->data, record->length, &cmap) != 0) {
    free_cmap_table(&cmap);
    std::fputs("Cannot get CMAP table\n", stderr);
    return -1;
  }
  OutputFile out;
  if (!info || !output_open(&out, path)) {
    free_cmap_table(&cmap);
    return 1;
  }
  write_header(out.file, info);
  write_char_metrics(out.file, info);
  if (list) {
    // Each glyph is named once.
    std::vector<const char*> names;
    // A null name is a valid answer, so a separate flag records that a glyph has been looked up;
    // otherwise unnamed glyphs would be searched again for each pair.
    std::vector<char> known;
    auto name_of = [&](int glyph) -> const char* {
      if (glyph < 0 || glyph > 0xFFFF) return nullptr;
      if (static_cast<std::size_t>(glyph) >= names.size()) {
        names.resize(static_cast<std::size_t>(glyph) + 1, nullptr);
        known.resize(static_cast<std::size_t>(glyph) + 1, 0);
      }
      if (!known[glyph]) {
        names[glyph] = glyph_name_by_cmap(cmap, cha, unicode_code, psname_code, glyph);
        known[glyph] = 1;
      }
      return names[glyph];
    };
    std::string lines;
    long count = 0;
    for (int r = 0; r < list->rows; ++r) {
      const char* left = name_of(list->left[r]);
      if (!left) continue;
      for (int k = 0; k < list->right_count[r]; ++k)
        if (const char* right = name_of(list->right[r][k])) {
          add_kpx(lines, left, right, list->values[r][k]);
          ++count;
        }
    }
    write_kern_block(out.file, lines, count, false);
  }
  // name_of reads the cmap, so it can be freed only after the last pair is named.
  free_cmap_table(&cmap);
  return finish(&out);
}
