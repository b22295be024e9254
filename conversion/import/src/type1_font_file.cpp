// The font file of the Type 1 import: reading, PFB joining, the hexadecimal and encrypted
// private section, the lists of subroutines and charstrings, the font matrix and the
// AFM header of the clear-text entries.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <ctime>
#include <new>
#include <string>

#include "font_file_image.h"
#include "type1_cipher.h"
#include "type1_import.h"
#include "type1_private_entries.h"
#include "type1_segments.h"
#include "type1_standard_encoding.h"
#include "whole_file.h"

namespace {
// A font file is read whole: a regular file of up to 256 MiB.
constexpr font_file_image::Form kFontFile{true, 6, 256L << 20};
// The import takes PFA files with spaces in the hexadecimal part; the length it decrypts
// ends where the trailer's zeros begin.
constexpr HexSectionForm kLenientHex{true, true};

// The first occurrence of s in [from, to) of text, or npos.
std::size_t find(const unsigned char* text, std::size_t from, std::size_t to, const char* s) {
  // Both offsets are unsigned, so a start past the end would make to - from wrap to a huge length;
  // it counts as not found instead.
  if (from > to) return std::string::npos;
  const unsigned char* hit =
      find_bytes(text + from, s, static_cast<long>(to - from), static_cast<long>(std::strlen(s)));
  // The result counts from the start of text, not from `from`, so a caller adds the key's length
  // to it to reach what follows the key.
  return hit ? static_cast<std::size_t>(hit - text) : std::string::npos;
}

// The last occurrence of s that ends before `before`.
std::size_t rfind(const unsigned char* text, std::size_t before, const char* s) {
  const std::size_t m = std::strlen(s);
  // A string longer than the searched part would make before - m wrap below zero.
  if (m == 0 || before < m) return std::string::npos;
  // The test decrements i before the body runs, which lets an unsigned index reach 0 and stop
  // there. With before = 10 and m = 7 the first place tried is 3, where the match would end on
  // byte 9.
  for (std::size_t i = before - m + 1; i-- > 0;)
    if (std::memcmp(text + i, s, m) == 0) return i;
  return std::string::npos;
}

// A decimal integer at text[at] (blanks skipped) within [at, to): false when none.
bool read_int(const unsigned char* text, std::size_t at, std::size_t to, long& value) {
  while (at < to && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < to && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  // A sign without a digit after it is no number either. `value` is left as it was, so callers can
  // preset a default.
  if (at >= to || text[at] < '0' || text[at] > '9') return false;
  long v = 0;
  while (at < to && text[at] >= '0' && text[at] <= '9') {
    // Digits beyond the ninth are consumed but not added, which keeps v at 999999999 or less and
    // inside a 32-bit long: 1234567890 is read as 123456789.
    if (v < 100000000) v = v * 10 + (text[at] - '0');
    ++at;
  }
  value = negative ? -v : v;
  return true;
}

// Without a callback the text is dropped; the caller still learns of the failure from the status
// returned next to each message.
void say(ImportMessageProc out, const char* text) {
  if (out) out(1, text);
}
}  // namespace

namespace type1 {
namespace {
// The position in the table is the character code, so entries must not be moved or left out: index
// 65 holds "A". Codes without a character hold ".notdef", never a null pointer, which lets the
// search below compare every entry it visits.
const char* const kStandardEncoding[256] = {
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quoteright",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",
    "zero", "one", "two", "three", "four", "five", "six", "seven",
    "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question",
    "at", "A", "B", "C", "D", "E", "F", "G",
    "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum", "underscore",
    "quoteleft", "a", "b", "c", "d", "e", "f", "g",
    "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w",
    "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde", ".notdef",
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",
    ".notdef", "exclamdown", "cent", "sterling", "fraction", "yen", "florin", "section",
    "currency", "quotesingle", "quotedblleft", "guillemotleft", "guilsinglleft", "guilsinglright", "fi", "fl",
    ".notdef", "endash", "dagger", "daggerdbl", "periodcentered", ".notdef", "paragraph", "bullet",
    "quotesinglbase", "quotedblbase", "quotedblright", "guillemotright", "ellipsis", "perthousand", ".notdef", "questiondown",
    ".notdef", "grave", "acute", "circumflex", "tilde", "macron", "breve", "dotaccent",
    "dieresis", ".notdef", "ring", "cedilla", ".notdef", "hungarumlaut", "ogonek", "caron",
    "emdash", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",
    ".notdef", "AE", ".notdef", "ordfeminine", ".notdef", ".notdef", ".notdef", ".notdef",
    "Lslash", "Oslash", "OE", "ordmasculine", ".notdef", ".notdef", ".notdef", ".notdef",
    ".notdef", "ae", ".notdef", ".notdef", ".notdef", "dotlessi", ".notdef", ".notdef",
    "lslash", "oslash", "oe", "germandbls", ".notdef", ".notdef", ".notdef", ".notdef",
};
}  // namespace

// The table has static storage: callers may keep the pointer, must not free it and may index it
// from 0 to 255.
const char* const* standard_encoding_table() { return kStandardEncoding; }

// Gives the code of a glyph name, or -1 for a name outside the encoding. ".notdef" has to be
// turned away first, because the search would otherwise match the filler at 127 and report that as
// its code.
int standard_encoding_code(const char* name) {
  if (!name || !*name || std::strcmp(name, ".notdef") == 0) return -1;
  // The first 32 entries are all ".notdef", so the search starts at the space.
  for (int c = 32; c < 256; ++c)
    if (std::strcmp(kStandardEncoding[c], name) == 0) return c;
  return -1;
}
}  // namespace type1

// The file's bytes land in `buffer` and are joined in place, so `length` may end up smaller than
// the vector's size; callers must go by `length`. Read failures pass through with their own
// status, while damaged PFB segments give 1.
int read_font_file(const char* path, std::vector<unsigned char>& buffer, std::size_t& length) {
  length = 0;
  // The reader asks for its memory through this callback, which has no captures and gets the
  // vector as its context. Running out of memory is answered with a null pointer, so no exception
  // passes through the reader.
  const auto allocate = [](void* context, long bytes) -> unsigned char* {
    auto& block = *static_cast<std::vector<unsigned char>*>(context);
    try {
      block.assign(static_cast<std::size_t>(bytes), 0);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    return block.data();
  };
  long size = 0;
  if (const int st = font_file_image::read(path, kFontFile, allocate, &buffer, &size)) return st;
  length = static_cast<std::size_t>(size);
  if (unpack_pfb_segments(buffer.data(), length) != 0) return 1;
  // Joining moves the end of the data forward, so the terminator belongs at the joined length.
  // String searches such as the one in read_font_matrix need it to stop.
  buffer[length] = 0;
  return 0;
}

// Adapts the four-argument function of the same name, which counts in long. `length` changes only
// on success, so after a failure it still describes the buffer as it was passed in.
int unpack_pfb_segments(unsigned char* buffer, std::size_t& length) {
  long joined = static_cast<long>(length);
  const int result = ::unpack_pfb_segments(buffer, static_cast<long>(length), &joined, true);
  if (result == 0) length = static_cast<std::size_t>(joined);
  return result;
}

// Decodes in place. The decoder reports two lengths and the caller gets `binary`, the one to
// decrypt; `newLength` is untouched on failure.
int decode_hex_section(unsigned char* text, std::size_t length, std::size_t& newLength) {
  long converted = 0, binary = 0;
  const int result = decode_hex_digits(text, static_cast<long>(length), &converted, &binary, kLenientHex);
  if (result == 0) newLength = static_cast<std::size_t>(binary);
  return result;
}

namespace {
// The entries into the import's lists: the Subrs and the CharStrings (without the "."
// names) up to the counts their keys declare, the first set of a hires font passed over.
class EntryLists : public type1_private::EntryReader {
 public:
  // The numbers of each list are, in order, the statuses for a count that is no number, one out of
  // range and no memory. The text and the font are held by pointer and reference and must outlive
  // this object.
  EntryLists(const unsigned char* text, type1::ParsedFont& font, ImportMessageProc out, long skipSubrs, long skipGlyphs)
      : text_(text),
        font_(font),
        out_(out),
        subrs_{"/Subrs ", "Subrs", 2004, 2005, 3001, skipSubrs},
        glyphs_{"/CharStrings ", "CharStrings", 2006, 2007, 3002, skipGlyphs} {}
  int lenIV() const override { return font_.lenIV; }
  int fault(type1_private::EntryFault fault) override {
    switch (fault) {
      case type1_private::kEntryOfNoForm:
        return 0;  // an RD line of neither entry form is passed over
      case type1_private::kEntryWithoutLength:
        say(out_, "*** error: a charstring without its length ***");
        return 2002;
      case type1_private::kEntryPastSection:
        say(out_, "*** error: a charstring runs past the end of the font's private part ***");
        return 2003;
      case type1_private::kEntryShort:
        break;
    }
    // Only kEntryShort reaches this point. It shares its status with kEntryPastSection, so the
    // message is what tells the two apart.
    say(out_, "*** error: a charstring shorter than its leading bytes ***");
    return 2003;
  }
  int entry(const type1_private::Entry& e) override { return e.charstring ? glyph(e) : subr(e); }
  // The declared count includes the "." names that glyph() leaves out, so they are taken off: 229
  // declared with one ".notdef" passed over gives 228. It is 0 if no CharStrings entry was opened,
  // and is complete only after the walk.
  int declared() const { return glyphs_.count > 0 ? static_cast<int>(glyphs_.count - skippedNames_) : 0; }

 private:
  // One list: its key, the statuses of a count that is not a number, one out of range and
  // no memory for it, the entries passed over first, and the count (-1 until the first entry).
  struct List {
    // The trailing space is part of the key; the count is read right after the key's full length.
    const char* key;
    const char* what;
    int notNumber, outOfRange, noMemory;
    long skip;
    // Doubles as the mark of an unopened list: open() looks for the key only while this is
    // negative.
    long count = -1;
  };
  // Differs from 0 and from the positive statuses. subr() and glyph() turn it into 0, so it does
  // not leave this class as an error.
  static constexpr int kPassOver = -1;

  // At each entry of the list: kPassOver while entries are passed over; at its first entry
  // the count of the key that stands last before the entry's line, and the list's room.
  template <class Entries>
  int open(const type1_private::Entry& e, List& list, Entries& entries, long least) {
    // Skipping comes before the count is looked up. The first entry kept therefore lies in the
    // second set, and the backward search from it meets that set's key rather than the first
    // one's.
    if (list.skip > 0) {
      --list.skip;
      return kPassOver;
    }
    if (list.count >= 0) return 0;
    const std::size_t line = static_cast<std::size_t>(e.line);
    const std::size_t s = rfind(text_, line, list.key);
    long v = 0;
    // The number has to lie before the entry's own line, so the digits of an entry are never taken
    // for the count.
    if (s == std::string::npos || !read_int(text_, s + std::strlen(list.key), line, v)) {
      say(out_, ("*** error: the " + std::string(list.what) + " count is not a number ***").c_str());
      return list.notNumber;
    }
    if (v < 1 || v > type1::kMaxEntries) {
      say(out_, ("*** error: the " + std::string(list.what) + " count is 0 or above 20000 ***").c_str());
      return list.outOfRange;
    }
    list.count = v;
    try {
      // The room is reserved once, here. Since subr() and glyph() stop adding at `count`, their
      // push_back never has to grow the vector, and this is the one place that must catch a lack
      // of memory.
      entries.reserve(static_cast<std::size_t>(std::max(v, least)));
    } catch (const std::bad_alloc&) {
      return list.noMemory;
    }
    return 0;
  }
  int subr(const type1_private::Entry& e) {
    if (const int st = open(e, subrs_, font_.subrs, 3)) return st == kPassOver ? 0 : st;
    // Entries beyond the declared count are dropped without an error. Only the pointer to the data
    // is stored, not the bytes, so the memory behind it must live as long as the parsed font is
    // used.
    if (static_cast<long>(font_.subrs.size()) < subrs_.count)
      font_.subrs.push_back({e.data, static_cast<int>(e.number), static_cast<int>(e.length)});
    return 0;
  }
  int glyph(const type1_private::Entry& e) {
    if (const int st = open(e, glyphs_, font_.glyphs, 0)) return st == kPassOver ? 0 : st;
    // These names take no place in the list but are counted, so that declared() can be compared
    // with the number of glyphs kept.
    if (e.name[0] == '.') {
      ++skippedNames_;
    } else if (static_cast<long>(font_.glyphs.size()) < glyphs_.count) {
      type1::CharString cs;
      // A longer name is cut to fit the array with its terminator.
      const std::size_t m = std::min(static_cast<std::size_t>(e.name_length), sizeof cs.name - 1);
      std::memcpy(cs.name, e.name, m);
      cs.name[m] = 0;
      cs.data = e.data;
      cs.length = static_cast<int>(e.length);
      // The seac lookup finds a composite's parts by this code. It is -1 for names outside the
      // standard encoding, and such glyphs cannot be reached that way.
      cs.code = type1::standard_encoding_code(cs.name);
      font_.glyphs.push_back(cs);
    }
    return 0;
  }

  const unsigned char* text_;
  type1::ParsedFont& font_;
  ImportMessageProc out_;
  List subrs_, glyphs_;
  long skippedNames_ = 0;
};
}  // namespace

// Works in place: hexadecimal digits are turned into bytes and the private part is decrypted
// inside `buffer`, so the same buffer cannot be parsed a second time. `font` is reset first, and
// after an error it may hold part of the lists.
int parse_type1_font(unsigned char* buffer, std::size_t length, type1::ParsedFont& font, ImportMessageProc out) {
  font = type1::ParsedFont{};
  std::size_t at = find(buffer, 0, length, "eexec");
  if (at == std::string::npos) {
    // A font program that takes its glyphs from another font (groff's symbolsl.pfa:
    // "/Symbol findfont ... makefont"): it holds no outlines of its own.
    const std::string text(reinterpret_cast<const char*>(buffer), length);
    const std::size_t found = text.find("findfont");
    std::size_t name = found == std::string::npos ? std::string::npos : text.rfind('/', found);
    if (name != std::string::npos) {
      std::size_t end = name + 1;
      while (end < found && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '/') ++end;
      // The name counts only if nothing but blanks separates it from findfont. In "/Symbol
      // findfont" the name ends at 7 and the next non-blank is at 8, where findfont starts.
      // Otherwise the general message below is given, with the same status.
      if (end > name + 1 && text.find_first_not_of(" \t\r\n", end) == found) {
        say(out, ("*** error: not a self-contained Type 1 font: it derives from " + text.substr(name, end - name) +
                  " ***")
                     .c_str());
        return 2008;
      }
    }
    say(out, "*** error: the font has no encrypted part ***");
    return 2008;
  }
  at += 5;
  // At most one line-end byte is skipped, because in a binary section the byte after it may
  // already be encrypted data.
  if (at < length && (buffer[at] == '\r' || buffer[at] == '\n')) ++at;
  unsigned char* section = buffer + at;
  std::size_t n = length - at;
  // a hexadecimal section (PFA): four hexadecimal digits first
  if (hex_section_start(section, static_cast<long>(n), kLenientHex)) {
    std::size_t m = 0;
    if (const int s = decode_hex_section(section, n, m)) {
      say(out, "*** error: the hexadecimal part of the font is damaged or lacks its trailer of zeros ***");
      return s;
    }
    // The bytes were written over the digits, so only the length shrinks; `section` stays where it
    // is.
    n = m;
  }
  // The four leading bytes are dropped after decryption, and a shorter section would make n - 4
  // wrap.
  if (n < 4) return 2008;
  type1_cipher::decrypt(section, n, type1_cipher::kEexecKey);
  // The encryption puts four filler bytes before the text; they had to be decrypted because each
  // byte's key depends on the encrypted bytes before it.
  unsigned char* text = section + 4;
  n -= 4;

  // This must be known before the walk, which asks EntryLists for it. Without a readable number
  // the default of ParsedFont stays; any negative value becomes -1, and large ones stop at 1000.
  if (const std::size_t l = find(text, 0, n, "/lenIV"); l != std::string::npos) {
    long v = 4;
    if (read_int(text, l + 6, n, v)) font.lenIV = v < 0 ? -1 : static_cast<int>(std::min(v, 1000L));
  }
  const bool hires = find(text, 0, n, "hires") != std::string::npos;
  long skipSubrs = 0, skipGlyphs = 0;
  if (hires) {
    const std::size_t s = find(text, 0, n, "/Subrs ");
    if (s != std::string::npos) {
      // The result may be ignored: if no number follows, skipSubrs stays 0 and no subroutine is
      // passed over.
      read_int(text, s + 7, n, skipSubrs);
      const std::size_t d = find(text, s, n, "dict");
      if (d != std::string::npos && d >= 4) {
        long v = 0;
        std::size_t k = d - 4;
        while (k < d && !(text[k] >= '0' && text[k] <= '9')) ++k;
        if (k < d && read_int(text, k, d, v)) skipGlyphs = v;
      }
    }
  }
  EntryLists lists(text, font, out, skipSubrs, skipGlyphs);
  const type1_private::Walk walk =
      type1_private::read_private_entries(text, 0, static_cast<long>(n), {nullptr, true, true}, lists);
  if (walk.status) return walk.status;
  // Set after the walk, since both the count and the number of names left out come from the
  // entries themselves.
  font.declared = lists.declared();
  return 0;
}

// `text` must end in a zero. The six results are written only when all of them are good, so a
// caller's defaults survive a failure; 2015 means no key, 2016 no bracket near it and 2017
// unusable numbers.
int read_font_matrix(const char* text, double& a, double& b, double& c, double& d, double& tx, double& ty) {
  const char* m = text ? std::strstr(text, "/FontMatrix") : nullptr;
  if (!m) return 2015;
  m += 11;
  const char* open = nullptr;
  // The bracket must stand within 20 characters of the key, so that the bracket of some later
  // array is not taken for the matrix.
  for (int i = 0; i < 20 && m[i]; ++i)
    if (m[i] == '[') {
      open = m + i + 1;
      break;
    }
  if (!open) return 2016;
  double v[6];
  if (std::sscanf(open, "%lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6) return 2017;
  // sscanf also accepts "inf" and "nan", which must not reach the callers' arithmetic.
  for (double x : v)
    if (!std::isfinite(x) || std::fabs(x) > 1.0e6) return 2017;
  a = v[0];
  b = v[1];
  c = v[2];
  d = v[3];
  tx = v[4];
  ty = v[5];
  return 0;
}

// Copies the value after a key without its delimiters. With a positive size `buffer` ends up
// terminated, and empty if there is no text.
void entry_value(const char* text, char* buffer, int size) {
  if (size <= 0) return;
  buffer[0] = 0;
  if (!text) return;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  std::string v;
  if (*p == '(') {
    // a string: up to its closing parenthesis (nested ones and escapes kept)
    int depth = 0;
    for (const char* q = p; *q; ++q) {
      // An escape is copied as a pair, backslash included, so an escaped parenthesis does not
      // change the depth.
      if (*q == '\\' && q[1]) {
        v += *q++;
        v += *q;
        continue;
      }
      if (*q == '(') ++depth;
      // Only the parenthesis that brings the depth back to 0 ends the value: "(A (B) C)" passes
      // through 1, 2, 1 and 0. An unclosed string runs to the end of the text.
      if (*q == ')' && --depth == 0) {
        v += ')';
        break;
      }
      v += *q;
    }
  } else {
    const char* def = std::strstr(p, "def");
    const char* ro = std::strstr(p, "readonly def");
    const char* e = def;
    // "def" is also found inside "readonly def", nine characters later. Taking the earlier of the
    // two hits reads "false readonly def" as "false"; with neither present, the rest of the text
    // is the value.
    if (ro && (!e || ro < e)) e = ro;
    v = e ? std::string(p, static_cast<std::size_t>(e - p)) : std::string(p);
  }
  // Line ends become spaces before the trimming, so those at either end go too and the value fits
  // on one line of the AFM file.
  for (char& ch : v)
    if (ch == '\n' || ch == '\r' || ch == '\t') ch = ' ';
  while (!v.empty() && v.back() == ' ') v.pop_back();
  std::size_t s = 0;
  while (s < v.size() && v[s] == ' ') ++s;
  v = v.substr(s);
  // One delimiter goes from each end, no more: "/Foo" becomes "Foo", and "(A (B))" becomes "A (B)"
  // with its inner pair intact.
  if (!v.empty() && (v.front() == '(' || v.front() == ')' || v.front() == '/')) v.erase(0, 1);
  if (!v.empty() && (v.back() == '(' || v.back() == ')' || v.back() == '/')) v.pop_back();
  // However large the buffer, a value is cut at 254 characters plus its terminator.
  const std::size_t most = std::min<std::size_t>(static_cast<std::size_t>(size) - 1, 254);
  if (v.size() > most) v.resize(most);
  std::memcpy(buffer, v.c_str(), v.size() + 1);
}

// Returns 1 when the value starts with a number, otherwise 0 with `value` unchanged. Fractions are
// cut off, not rounded: 12.7 gives 12.
int entry_int_value(const char* text, int& value) {
  char b[256];
  entry_value(text, b, sizeof b);
  char* e = nullptr;
  const double v = std::strtod(b, &e);
  if (e == b || !std::isfinite(v)) return 0;
  // Converting a double outside the range of int is undefined, hence the limits first.
  value = static_cast<int>(std::clamp(v, -2.0e9, 2.0e9));
  return 1;
}

// Returns the length of the string found, so position plus result is the first character after it.
// An empty string is refused because its length could not be told from the 0 for not found.
int find_in_buffer(const char* text, const char* string, std::size_t& position) {
  if (!text || !string || !*string) return 0;
  const char* p = std::strstr(text, string);
  if (!p) return 0;
  position = static_cast<std::size_t>(p - text);
  return static_cast<int>(std::strlen(string));
}

std::string date_text(char separator) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char b[32];
  // tm_mon counts from 0 and tm_year from 1900, so a tm_mon of 2 prints as 03. The order is day,
  // month, year in local time.
  std::snprintf(b, sizeof b, "%2.2d%c%2.2d%c%4d", t.tm_mday, separator, t.tm_mon + 1, separator, t.tm_year + 1900);
  return b;
}

// `out` must have room for 255 bytes; it is not touched when the key is missing.
bool clear_text_entry(const std::string& clear, const char* key, char* out) {
  std::size_t at = 0;
  while ((at = clear.find(key, at)) != std::string::npos) {
    const char next = at + std::strlen(key) < clear.size() ? clear[at + std::strlen(key)] : 0;
    // A letter or digit after the key means a longer name, so the search goes on: "/Weight" must
    // not match "/WeightVector". A key at the very end of the text is accepted, with an empty
    // value.
    if (!std::isalnum(static_cast<unsigned char>(next))) break;
    ++at;
  }
  if (at == std::string::npos) return false;
  entry_value(clear.c_str() + at + std::strlen(key), out, 255);
  return true;
}

// Reduces a version text to its number: "Version 001.007 beta" gives "001.007". A null text gives
// an empty string.
std::string version_number(const char* text) {
  const std::string v = text ? text : "";
  std::size_t i = 0;
  if (v.size() >= 7 && strncasecmp(v.c_str(), "version", 7) == 0) i = 7;
  while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
  std::size_t j = i;
  while (j < v.size() && std::isdigit(static_cast<unsigned char>(v[j]))) ++j;
  // With no digit at this point the text is returned whole, including a leading "version".
  if (j == i) return v;
  // The point is kept only with a digit behind it, so "2." gives "2" and "2.5.1" gives "2.5".
  if (j + 1 < v.size() && v[j] == '.' && std::isdigit(static_cast<unsigned char>(v[j + 1]))) {
    ++j;
    while (j < v.size() && std::isdigit(static_cast<unsigned char>(v[j]))) ++j;
  }
  return v.substr(i, j - i);
}

int italic_angle_tenths(const std::string& clear) {
  char v[256];
  if (!clear_text_entry(clear, "/ItalicAngle", v)) return 0;
  const double a = std::strtod(v, nullptr) * 10;
  if (!std::isfinite(a)) return 0;
  // Halves are rounded away from zero, alike for both signs: -12.25 degrees is -122.5 and becomes
  // -123, where a plain floor(a + 0.5) would give -122. The result stays within 90 degrees either
  // way.
  return static_cast<int>(std::clamp(a >= 0 ? std::floor(a + 0.5) : -std::floor(-a + 0.5), -900.0, 900.0));
}

int write_afm_header(const char* afmPath, const char* text, std::size_t length, int bodySize) {
  // the clear-text part only: the private part may be decrypted in the same buffer
  std::string clear(text ? text : "", text ? std::min(length, std::strlen(text)) : 0);
  if (const std::size_t e = clear.find("eexec"); e != std::string::npos) clear.resize(e);
  double a, b, c, d, tx, ty;
  double units = 1000;
  // The matrix values are set only when the call returns 0, so d is tested after it. A d of 0.001
  // gives 1000 units, and the default covers a missing matrix or a d that is not positive.
  if (read_font_matrix(clear.c_str(), a, b, c, d, tx, ty) == 0 && d > 0) units = std::max(1.0, std::round(1 / d));
  const double scale = bodySize / units;
  // No path means that no header is wanted, which counts as success.
  if (!afmPath || !*afmPath) return 0;
  whole_file::Replacement file(afmPath);
  std::FILE* f = file.stream();
  if (!f) return 1;
  auto value = [&](const char* key, char* out) { return clear_text_entry(clear, key, out); };
  char v[256];
  std::fprintf(f, "StartFontMetrics\n");
  const struct {
    const char* key;
    const char* line;
  } texts[] = {{"/FontName", "FontName %s\n"},     {"/FamilyName", "FamilyName %s\n"}, {"/FullName", "FullName %s\n"},
               {"/Weight", "Weight %s\n"},         {"/Copyright", "Copyright %s\n"},   {"/Notice", "Notice %s\n"},
               {"/version", "Version %s\n"},       {"/isFixedPitch", "IsFixedPitch %s\n"}};
  // A key missing from the font writes no line. The table's order is the order in the file, and
  // each format takes exactly one string.
  for (const auto& t : texts)
    if (value(t.key, v)) std::fprintf(f, t.line, std::strcmp(t.key, "/version") ? v : version_number(v).c_str());
  // The KFM holds the slant in tenths of a degree (-9.4626 degrees: Slant -95).
  if (value("/ItalicAngle", v)) std::fprintf(f, "Slant %d\n", italic_angle_tenths(clear));
  std::fprintf(f, "Bodysize %d\n", bodySize);
  for (const char* key : {"/UnderlinePosition", "/UnderlineThickness"}) {
    if (!value(key, v)) continue;
    const double x = std::strtod(v, nullptr);
    // strtod also gives 0 for text that is no number, so such a value is written as it stands
    // rather than scaled.
    if (x == 0 || !std::isfinite(x)) {
      std::fprintf(f, "%s %s\n", key + 1, v);
      continue;
    }
    const double s = units == bodySize ? x : x * scale;
    // Same rounding as for the slant. With 1000 units and a body size of 12, a position of -100
    // becomes -1.2 and is written as -1; a thickness of 50 becomes 0.6 and is written as 1.
    const double r = s >= 0 ? std::floor(s + 0.5) : -std::floor(-s + 0.5);
    std::fprintf(f, "%s %ld\n", key + 1, static_cast<long>(std::clamp(r, -2.0e9, 2.0e9)));
  }
  if (value("/UniqueID", v)) std::fprintf(f, "UniqueID %s\n", v);
  std::fprintf(f, "EndFontMetrics\n");
  // 1 stands both for a file that could not be opened and for a commit that failed.
  return file.commit() ? 0 : 1;
}
