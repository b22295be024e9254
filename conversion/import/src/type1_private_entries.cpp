// The entries of a Type 1 font's private section: the RD lines found, read, checked and
// their charstrings decrypted in place.
#include "type1_private_entries.h"

#include <cstdlib>
#include <cstring>

#include "type1_cipher.h"

namespace type1_private {
namespace {
using type1_cipher::decrypt_byte;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool rd_first(unsigned char c) { return c == 'R' || c == '-' || c == 'V'; }

// The RD token whose second byte stands at at (a blank before it checked already).
bool rd_token(const unsigned char* text, long at, long end, SectionForm form) {
  const unsigned char c = text[at], first = text[at - 1];
  if (!form.exact_token) return (c == 'D' || c == '|') && rd_first(first);
  if (!((first == 'R' && c == 'D') || (first == '-' && c == '|') || (first == 'V' && c == 'D')) || at + 1 >= end)
    return false;
  std::uint16_t key = form.eexec ? *form.eexec : 0;
  return (form.eexec ? decrypt_byte(text[at + 1], key) : text[at + 1]) == ' ';
}

// The number or name and the length of the entry line [line_start, blank): the last "/"
// within its first 1001 bytes begins a CharStrings name, else its last "d" must begin
// "dup". False when the line is of neither form or lacks its length (fault says which).
bool read_entry_line(unsigned char* text, long line_start, long blank, Entry& e, long& length, EntryFault& fault) {
  text[blank] = 0;
  const long line_len = blank - line_start;
  const long limit = line_len < 1001 ? line_len : 1001;
  long slash = -1, dee = -1;
  for (long i = 0; i < limit; ++i) {
    if (text[line_start + i] == '/') slash = i;
    if (text[line_start + i] == 'd') dee = i;
  }
  bool two = false, form = false;
  char* line = reinterpret_cast<char*>(text + line_start);
  if (slash >= 0) {
    e.charstring = form = true;
    char* p = line + slash + 1;
    const char* b = p;
    while (*p && !is_blank(*p)) ++p;
    e.name = b;
    e.name_length = p - b;
    if (e.name_length > 0 && *p) {
      char* after = nullptr;
      length = std::strtol(p, &after, 10);
      if (after != p) {
        two = true;
        // The name ends at the first blank after the slash.
        if (p - line < 1001) p[0] = 0;
      }
    }
  } else if (dee >= 0) {
    const char* p = line + dee;
    if (std::strncmp(p, "dup", 3) == 0) {
      form = true;
      p += 3;
      char* after = nullptr;
      e.number = std::strtol(p, &after, 10);
      if (after != p) {
        p = after;
        length = std::strtol(p, &after, 10);
        two = after != p;
      }
    }
  }
  text[blank] = ' ';
  fault = form ? kEntryWithoutLength : kEntryOfNoForm;
  return two;
}

// The entry whose RD token ends at token_end; next receives the position behind its data.
int read_entry(unsigned char* text, long line_start, long token_end, long end, SectionForm form,
               EntryReader& reader, long& next) {
  Entry e;
  e.line = line_start;
  long length = 0;
  EntryFault fault = kEntryOfNoForm;
  // A fault the reader takes with 0 leaves next where it is: the line is passed over.
  if (!read_entry_line(text, line_start, token_end - 2, e, length, fault)) return reader.fault(fault);
  const int lenIV = reader.lenIV();
  const long prefix = lenIV > 0 ? lenIV : 0;
  const long data = token_end + 2;
  if (length < 0 || data > end || length > end - data) return reader.fault(kEntryPastSection);
  if (length < prefix + (form.empty_charstrings ? 0 : 1)) return reader.fault(kEntryShort);
  if (form.eexec) text[token_end + 1] = decrypt_byte(text[token_end + 1], *form.eexec);
  e.data = text + data + prefix;
  e.length = length - prefix;
  if (const int st = reader.entry(e)) return st;
  std::uint16_t cr = type1_cipher::kCharstringKey;
  for (long i = 0; i < length; ++i) {
    const unsigned char plain = form.eexec ? decrypt_byte(text[data + i], *form.eexec) : text[data + i];
    text[data + i] = lenIV >= 0 ? decrypt_byte(plain, cr) : plain;
  }
  next = data + length;
  return 0;
}
}  // namespace

Walk read_private_entries(unsigned char* text, long begin, long end, SectionForm form, EntryReader& reader) {
  Walk walk;
  long p = begin;
  long line_start = p;
  WordMatch closefile{"closefile", 9};
  while (p < end) {
    unsigned char c = form.eexec ? decrypt_byte(text[p], *form.eexec) : text[p];
    if (c == 13) c = 10;
    text[p] = c;
    const long at = p++;
    if (c == 10) line_start = p;
    if (at >= 2 && text[at - 2] == ' ' && rd_token(text, at, end, form)) {
      if (const int st = reader.before_entry(at - 2)) {
        walk.status = st;
        break;
      }
      if (line_start > at - 2) line_start = at - 2;
      long next = p;
      if (const int st = read_entry(text, line_start, at, end, form, reader, next)) {
        walk.status = st;
        walk.stop = p;
        return walk;
      }
      p = next;
      line_start = p;
      closefile.matched = 0;
      continue;
    }
    if (closefile.feed(c) && end - at <= 600) {
      if (p < end) {
        const unsigned char extra = form.eexec ? decrypt_byte(text[p], *form.eexec) : text[p];
        if (extra == 10) ++p;
      }
      walk.closed = true;
      break;
    }
  }
  walk.stop = p;
  return walk;
}

}  // namespace type1_private
