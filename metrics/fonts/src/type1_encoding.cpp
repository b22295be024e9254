// Type 1 encoding and glyph lookup: the glyph name of each code from the font's Encoding
// (or the built-in StandardEncoding), the encoding scheme, StandardEncoding codes, and the
// CharStrings entry of a glyph by name or number.
#include <cstdlib>
#include <cstring>

#include "font_source.h"
#include "sarnet_state.h"
#include "type1_font.h"
#include "type1_standard_encoding.h"

namespace {
const char* const kNamedEncodings[] = {"StandardEncoding"};

bool white(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == 0; }
bool eol(unsigned char c) { return c == '\n' || c == '\f' || c == '\r'; }
bool delim(unsigned char c) { return white(c) || (c != 0 && std::strchr("/%[{(<>)}]", c) != nullptr); }

// Tokens of the clear text of an image.
struct Tokens {
  unsigned char* img;
  long end;
  long pos = 0;
  // The next token: start and length; false at the end of the text.
  bool next(long& start, long& length) {
    while (pos < end) {
      if (white(img[pos])) {
        ++pos;
      } else if (img[pos] == '%') {
        while (pos < end && !eol(img[pos])) ++pos;
      } else {
        break;
      }
    }
    if (pos >= end) return false;
    start = pos++;
    while (pos < end && !delim(img[pos])) ++pos;
    length = pos - start;
    return true;
  }
  bool is(long start, long length, const char* word) const {
    return length == static_cast<long>(std::strlen(word)) &&
           std::memcmp(img + start, word, static_cast<std::size_t>(length)) == 0;
  }
};

// One "dup <code> /<name> put" entry after its "dup".
int read_entry(Tokens& t, const char** vector) {
  long s, n;
  if (!t.next(s, n) || !(t.img[s] >= '0' && t.img[s] <= '9')) return kType1BadEncoding;
  long code = 0, i = 0;
  for (; i < n && t.img[s + i] >= '0' && t.img[s + i] <= '9'; ++i) {
    code = code * 10 + (t.img[s + i] - '0');
    if (code > 100000) return kType1BadEncoding;
  }
  if (i < n && t.img[s + i] == '#') {
    const long base = code;
    if (base < 2 || base > 36) return kType1BadEncoding;
    code = 0;
    for (++i; i < n; ++i) {
      const unsigned char c = t.img[s + i];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'z' ? c - 'a' + 10 : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : 99;
      if (d >= base) break;
      code = code * base + d;
      if (code > 100000) return kType1BadEncoding;
    }
  }
  if (code < 0 || code > 255) return kType1BadEncoding;
  if (!t.next(s, n) || t.img[s] != '/') return kType1BadEncoding;
  // The name ends at the character after it, which becomes its terminator.
  if (s + n >= t.end) return kType1BadEncoding;
  t.img[s + n] = 0;
  vector[code] = reinterpret_cast<const char*>(t.img + s + 1);
  t.pos = s + n + 1;
  while (true) {
    if (!t.next(s, n)) return kType1BadEncoding;
    if (t.is(s, n, "put")) return 0;
  }
}

int build_encoding(FontSource* src) {
  Tokens t{src->image, src->length};
  long s, n;
  bool found = false;
  while (t.next(s, n))
    if (t.is(s, n, "/Encoding")) {
      found = true;
      break;
    }
  if (!found || !t.next(s, n)) return kType1BadEncoding;
  for (const char* named : kNamedEncodings)
    if (t.is(s, n, named)) {
      src->encoding = const_cast<const char**>(standard_encoding_table());
      src->owns_encoding = 0;
      return 0;
    }
  const char** vector = static_cast<const char**>(std::calloc(256, sizeof(const char*)));
  if (!vector) return kType1NoMemoryEncoding;
  for (int i = 0; i < 256; ++i) vector[i] = ".notdef";
  src->encoding = vector;
  src->owns_encoding = 1;
  t.pos = s;
  found = false;
  while (t.next(s, n))
    if (t.is(s, n, "dup")) {
      found = true;
      break;
    }
  if (!found) return kType1BadEncoding;
  if (int st = read_entry(t, vector)) return st;
  while (true) {
    if (!t.next(s, n)) return kType1BadEncoding;
    if (t.is(s, n, "dup")) {
      if (int st = read_entry(t, vector)) return st;
    } else if (t.is(s, n, "readonly") || t.is(s, n, "def")) {
      return 0;
    } else {
      return kType1BadEncoding;
    }
  }
}

void switch_subrs(Type1Font& f, const SubrSet& set) {
  if (set.table == f.subrs) return;
  f.subrs_count = set.count;
  f.subrs_capacity = set.capacity;
  f.subrs = set.table;
}
}  // namespace

int type1_code_name(FontSource* src, int code, const char** name) {
  if (!src || src->kind != kSourceType1 || !src->image) return kType1NotType1;
  if (code < 0 || code > 255) return kType1BadCode;
  if (!src->encoding) {
    // A damaged Encoding is read once: every code of a font asks for it, and each reading
    // walks the whole clear text (and leaves terminators behind its names).
    if (src->encoding_status) return src->encoding_status;
    if (int st = build_encoding(src)) {
      // A vector read half-way is not answered from: it is freed at once.
      if (src->encoding && src->owns_encoding) std::free(src->encoding);
      src->encoding = nullptr;
      src->owns_encoding = 0;
      if (st == kType1BadEncoding) src->encoding_status = st;  // no memory: a later call may try again
      return st;
    }
  }
  if (name) *name = src->encoding[code];
  return 0;
}

int type1_encoding_scheme(FontSource* src, char** scheme) {
  if (scheme) *scheme = nullptr;
  const char* const* standard = standard_encoding_table();
  bool same = true;
  for (int code = 0; code < 256 && same; ++code) {
    const char* name = nullptr;
    const int st = type1_code_name(src, code, &name);
    if (st) return st == kType1NoMemoryEncoding ? 3 : 2;
    if (std::strcmp(name, standard[code]) != 0) same = false;
  }
  const char* text = same ? "AdobeStandardEncoding" : "FontSpecific";
  char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  if (!copy) return 3;
  std::strcpy(copy, text);
  if (scheme) *scheme = copy;
  else std::free(copy);
  return 0;
}

int standard_encoding_code(const char* name) { return type1::standard_encoding_code(name); }

int find_type1_charstring(Type1Font* font, int glyph_number, const char* name, int* index) {
  if (!font || !font->charstrings) return kType1NoGlyph;
  Type1Font& f = *font;
  int found = -1;
  bool first_match = false;
  if (glyph_number >= 0) {
    if (glyph_number >= f.charstrings_count || f.charstrings[glyph_number].length < 1) return kType1NoGlyph;
    found = glyph_number;
    first_match = true;
  } else {
    if (!name || !*name) return kType1NoGlyph;
    const long len = static_cast<long>(std::strlen(name));
    bool pass_over = f.hires && sarnet::hires_lookup_toggle == 1;
    for (int i = 0; i < f.charstrings_count; ++i) {
      const CharStringEntry& e = f.charstrings[i];
      if (e.name_length != len || std::memcmp(e.name, name, static_cast<std::size_t>(len)) != 0) continue;
      if (pass_over) {
        pass_over = false;
        continue;
      }
      found = i;
      break;
    }
    if (found < 0) return kType1NoGlyph;
    first_match = !(f.hires && sarnet::hires_lookup_toggle == 1);
  }
  if (f.hires && first_match) {
    if (found < f.charstrings_count / 2) {
      switch_subrs(f, f.second_set);
      sarnet::hires_lookup_toggle = 0;
    } else {
      switch_subrs(f, f.primary_set);
      sarnet::hires_lookup_toggle = 1;
    }
  }
  if (index) *index = found;
  return 0;
}
