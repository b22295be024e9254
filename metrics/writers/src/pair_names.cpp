// The kern pair name list reader.
#include "pair_names.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "parse_helpers.h"

namespace {
// Turns kerning text into a PairNameList. read_text splits it into lines, add_line stores each one
// and notes the keyword positions, and a second pass takes two names from each KPX line. Both
// public readers start from a zeroed record and, once it exists, leave it to the caller even on
// failure, so free_pair_name_list has to cope with half-filled ones.
bool starts(const char* line, const char* key) { return std::strncmp(line, key, std::strlen(key)) == 0; }
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The whole line is kept, whatever its length; only its line end is taken off.
std::int32_t add_line(PairNameList* l, const char* text, std::size_t n) {
  // line_count and capacity start at 0, so the first line allocates; realloc of null acts as
  // malloc. The old array stays in the record if growing fails.
  if (l->line_count == l->capacity) {
    const std::int32_t grown = l->capacity + 100;
    auto* lines = static_cast<char**>(std::realloc(l->lines, static_cast<std::size_t>(grown) * sizeof(char*)));
    if (!lines) return 4;
    for (std::int32_t i = l->capacity; i < grown; ++i) lines[i] = nullptr;
    l->lines = lines;
    l->capacity = grown;
  }
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (!copy) return 4;
  std::memcpy(copy, text, n);
  copy[n] = 0;
  const std::int32_t index = l->line_count;
  l->lines[l->line_count++] = copy;
  // Positions count from 0, and a later line with the same keyword overrides an earlier one.
  if (starts(copy, "StartKernData")) l->start_kern_data = index;
  if (starts(copy, "StartKernPairs")) {
    l->start_kern_pairs = index;
    // The keyword has 14 characters: "StartKernPairs 120" gives 120, and a line without a number
    // gives 0.
    l->declared_pairs = static_cast<std::int32_t>(std::strtol(copy + 14, nullptr, 10));
  }
  if (starts(copy, "EndKernPairs")) l->end_kern_pairs = index;
  if (starts(copy, "EndKernData")) l->end_kern_data = index;
  if (starts(copy, "EndFontMetrics")) l->end_font_metrics = index;
  if (starts(copy, "KPX ")) ++l->pair_count;
  return 0;
}

// Advances the caller's pointer past the word, so a second call gives the next one. At the end of
// the line the result is null.
char* word_copy(const char*& p) {
  while (*p && blank(*p)) ++p;
  const char* begin = p;
  while (*p && !blank(*p)) ++p;
  if (p == begin) return nullptr;
  return strndup(begin, static_cast<std::size_t>(p - begin));
}

std::int32_t read_text(const char* text, std::size_t size, PairNameList* l) {
  std::size_t pos = 0;
  while (pos < size) {
    std::size_t end = pos;
    while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
    if (std::int32_t st = add_line(l, text + pos, end - pos)) return st;
    // CR LF counts as one line end; otherwise each such line would be followed by an empty one and
    // the stored positions would shift.
    if (end < size && text[end] == '\r' && end + 1 < size && text[end + 1] == '\n') ++end;
    pos = end + 1;
  }
  if (l->pair_count != l->declared_pairs)
    std::printf("Warning krnfile says StartKernPairs %d, but has %d KPX entries, using number of KPX entries found.\n",
                l->declared_pairs, l->pair_count);
  // The extra slot keeps the request above zero when there are no pairs, and zeroed slots let a
  // partly filled array be freed.
  l->pairs = static_cast<char**>(std::calloc(static_cast<std::size_t>(l->pair_count) * 2 + 1, sizeof(char*)));
  if (!l->pairs) return 4;
  std::int32_t k = 0;
  for (std::int32_t i = 0; i < l->line_count && k < l->pair_count; ++i) {
    const char* p = l->lines[i];
    if (!starts(p, "KPX ")) continue;
    p += 3;
    l->pairs[2 * k] = word_copy(p);
    l->pairs[2 * k + 1] = l->pairs[2 * k] ? word_copy(p) : nullptr;
    if (!l->pairs[2 * k + 1]) return 6;
    ++k;
  }
  return 0;
}

std::int32_t new_list(PairNameList** out) {
  *out = static_cast<PairNameList*>(std::calloc(1, sizeof(PairNameList)));
  return *out ? 0 : 4;
}
}  // namespace

// Overwrites the pointer in out without releasing what it held.
std::int32_t read_pair_name_text(const char* text, std::size_t size, PairNameList** out) {
  if (!out) return 4;
  if (std::int32_t st = new_list(out)) return st;
  return read_text(text ? text : "", text ? size : 0, *out);
}

std::int32_t read_pair_name_list(const char* path, PairNameList** out) {
  if (!out) return 4;
  *out = nullptr;
  int exists = 0, readable = 0, writable = 0;
  file_access_flags(path ? path : "", &exists, &readable, &writable);
  if (!exists) return 1;
  if (!readable) return 2;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return 3;
  std::string text;
  char block[16384];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return 3;
  // The record is made only after the whole file has been read, so a read failure leaves the
  // pointer null.
  if (std::int32_t st = new_list(out)) return st;
  return read_text(text.data(), text.size(), *out);
}

void free_pair_name_list(PairNameList** list) {
  if (!list || !*list) return;
  PairNameList* l = *list;
  for (std::int32_t i = 0; i < l->line_count; ++i) std::free(l->lines[i]);
  std::free(l->lines);
  for (std::int32_t i = 0; l->pairs && i < 2 * l->pair_count; ++i) std::free(l->pairs[i]);
  std::free(l->pairs);
  std::free(l);
  *list = nullptr;
}
