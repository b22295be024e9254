// Type 1 font reading: the eexec sections decrypted in place, the Subrs and CharStrings
// entries decrypted and recorded, and the font dictionary's values.
#include "type1_font.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "font_source.h"
#include "type1_cipher.h"
#include "type1_private_entries.h"
#include "type1_segments.h"

namespace {
using type1_cipher::decrypt_byte;
using type1_cipher::kEexecKey;

// The position of a word is its key number: open_type1_font copies the words in this order,
// find_key returns the index, and the switches compare it with Key. A word added or moved here
// must be added or moved in Key as well, and kType1KeywordCount must match.
const char* const kKeywords[kType1KeywordCount] = {
    "FontType",   "FontMatrix", "BlueFuzz",    "BlueScale",  "BlueShift",  "BlueValues",        "OtherBlues",
    "StdHW",      "StdVW",      "StemSnapH",   "StemSnapV",  "RD",         "-|",                "Subrs",
    "OtherSubrs", "CharStrings", "lenIV",      "UniqueID",   "hires",      "FontName",          "PaintType",
    "FontBBox",   "StrokeWidth", "version",    "Notice",     "FullName",   "FamilyName",        "Weight",
    "isFixedPitch", "ItalicAngle", "UnderlinePosition", "UnderlineThickness", "Copyright"};

enum Key {
  kFontType, kFontMatrix, kBlueFuzz, kBlueScale, kBlueShift, kBlueValues, kOtherBlues, kStdHW, kStdVW,
  kStemSnapH, kStemSnapV, kRD, kDashBar, kSubrs, kOtherSubrs, kCharStrings, kLenIV, kUniqueID, kHires,
  kFontName, kPaintType, kFontBBox, kStrokeWidth, kVersion, kNotice, kFullName, kFamilyName, kWeight,
  kIsFixedPitch, kItalicAngle, kUnderlinePosition, kUnderlineThickness, kCopyright
};

// NUL counts as a break, so the scanning loops stop at the end of the text without a test of their
// own. Blanks are not breaks: parse_type1_dict runs over blanks and plain words alike until it
// meets one of these characters.
bool is_break(char c) { return c == '\0' || std::strchr("/%[{(<>)}]", c) != nullptr; }
bool is_eol(char c) { return c == '\n' || c == '\f' || c == '\r'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool is_delim(char c) { return is_break(c) || is_blank(c); }

// Halves move away from zero: 2.5 gives floor(3.0) = 3 and -2.5 gives ceil(-3.0) = -3.
long round_half_away(double v) { return static_cast<long>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }
// Truncates toward zero and saturates at both ends. The comparisons are negated so that a NaN
// fails the first one and gives INT32_MIN instead of reaching an undefined cast.
std::int32_t to_int(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return static_cast<std::int32_t>(v);
}
// The clamp to two thousand million comes before the rounding so that the value fits a 32-bit
// long. fmin passes over a NaN, which therefore ends as 2000000000.
std::int32_t rounded(double v) { return to_int(static_cast<double>(round_half_away(std::fmax(std::fmin(v, 2e9), -2e9)))); }

// Skips from an opening bracket to its matching closing one (the same pair nests).
const char* skip_group(const char* p) {
  // The caller must stand on an opening bracket. That character raises the depth to 1, so "{a {b}
  // c} d" returns the position just after the second closing brace.
  const char open = *p;
  const char close = open == '(' ? ')' : open == '[' ? ']' : '}';
  int depth = 0;
  for (; *p; ++p) {
    if (*p == open) ++depth;
    else if (*p == close && --depth == 0) return p + 1;
  }
  // An unclosed group ends at the terminator, so a caller that needs the closing bracket has to
  // look at the character before the returned position.
  return p;
}

// The numbers of one dictionary value. A list that breaks off may have a count above zero while
// parsed stays false, so parsed has to be tested before the values are used.
struct ValueList {
  int count = 0;
  double value[20] = {};
  bool integer[20] = {};
  bool parsed = false;
};

// One number, or a list of numbers in square brackets or braces.
const char* read_value_list(const char* p, ValueList& list) {
  while (*p && is_blank(*p)) ++p;
  list = ValueList{};
  // Reads one token and moves the caller's position past it, even when it is no number. An empty
  // token, as at a bracket, clears ok.
  auto token = [&](const char*& q, bool& ok) {
    const char* b = q;
    while (*q && !is_delim(*q)) ++q;
    int kind = 0;
    std::int32_t iv = 0;
    double rv = 0;
    ok = q > b && parse_ps_number(b, static_cast<int>(q - b), &kind, &iv, &rv) == 0;
    // Numbers after the twentieth are still checked but not stored. The count then stays at 20,
    // which is above every limit in store_values, so an overlong list is refused there rather than
    // cut.
    if (ok && list.count < 20) {
      list.integer[list.count] = kind == 1;
      list.value[list.count] = kind == 1 ? iv : rv;
      ++list.count;
    }
  };
  if (*p == '[' || *p == '{') {
    const char close = *p == '[' ? ']' : '}';
    ++p;
    while (true) {
      while (*p && is_blank(*p)) ++p;
      // Only the bracket that pairs with the opening one completes the list; "[1 2}" stops at the
      // brace with parsed still false.
      if (*p == close) {
        list.parsed = true;
        return p + 1;
      }
      if (!*p || is_break(*p)) return p;
      bool ok = false;
      token(p, ok);
      if (!ok) return p;
    }
  }
  // Without a bracket the value is a single number, and parsed tells whether that one token could
  // be read.
  bool ok = false;
  token(p, ok);
  list.parsed = ok;
  return p;
}

// Both kinds of zone share one array so that match_zone can walk them as one run. Blue pairs are
// packed to end at index 6 and the others start at 7: three blue pairs take 4 to 6, and first_blue
// points at 4.
void store_zones(Type1Font& f, const ValueList& v, bool blue) {
  // An odd last number has no partner and is dropped.
  int pairs = v.count / 2;
  if (blue) {
    if (pairs > 7) pairs = 7;
    f.blue_pairs = pairs;
    for (int i = 0; i < pairs; ++i) {
      Type1Zone& z = f.zones[7 - pairs + i];
      // The first blue pair is a bottom zone, flat at its upper bound; the later ones are top
      // zones, flat at their lower bound. For -15 0 700 715 the flat values are 0 and 700.
      z.kind = i == 0 ? 0 : 1;
      z.lower = rounded(v.value[2 * i]);
      z.upper = rounded(v.value[2 * i + 1]);
      z.flat = z.kind == 0 ? z.upper : z.lower;
    }
    f.first_blue = &f.zones[7 - pairs];
  } else {
    if (pairs > 5) pairs = 5;
    f.other_pairs = pairs;
    for (int i = 0; i < pairs; ++i) {
      Type1Zone& z = f.zones[7 + i];
      z.kind = 0;
      z.lower = rounded(v.value[2 * i]);
      z.upper = rounded(v.value[2 * i + 1]);
      z.flat = z.upper;
    }
    f.first_other = &f.zones[7];
  }
  // Computed from both counts on each call, so the two arrays may come in either order.
  f.zone_count = f.blue_pairs + f.other_pairs;
  // With no blue pairs read yet the run starts at the other zones; otherwise match_zone would find
  // a null start and skip them. Blue values read later move the start back.
  if (!f.first_blue) f.first_blue = &f.zones[7];
}

// A value with the wrong number of elements is ignored and the field keeps what it had; no error
// is reported from here.
void store_values(Type1Font& f, int key, const ValueList& v) {
  const int n = v.count;
  switch (key) {
    case kFontType: if (n == 1) f.FontType = rounded(v.value[0]); break;
    case kFontMatrix:
      if (n == 6) {
        static const double standard[6] = {0.001, 0, 0, 0.001, 0, 0};
        for (int i = 0; i < 6; ++i) {
          f.FontMatrix[i] = v.value[i];
          // One differing element is enough, and the mark is not taken back by a later standard
          // matrix.
          if (v.value[i] != standard[i]) f.nonstandard_matrix = 1;
        }
      }
      break;
    case kBlueFuzz: if (n >= 1) f.BlueFuzz = rounded(v.value[0]); break;
    case kBlueShift: if (n >= 1) f.BlueShift = rounded(v.value[0]); break;
    case kLenIV: if (n >= 1) f.lenIV = rounded(v.value[0]); break;
    case kBlueScale: if (n == 1) f.BlueScale = v.value[0]; break;
    case kBlueValues: if (n >= 2 && n <= 15) store_zones(f, v, true); break;
    case kOtherBlues: if (n >= 2 && n <= 15) store_zones(f, v, false); break;
    case kStdHW: if (n == 1) f.StdHW = rounded(v.value[0]); break;
    case kStdVW: if (n == 1) f.StdVW = rounded(v.value[0]); break;
    case kStemSnapH:
    case kStemSnapV:
      if (n >= 1 && n <= 12) {
        std::int32_t* a = key == kStemSnapH ? f.StemSnapH : f.StemSnapV;
        for (int i = 0; i < n; ++i) a[i] = rounded(v.value[i]);
        (key == kStemSnapH ? f.stem_snap_h_count : f.stem_snap_v_count) = n;
        ++f.stem_snap_arrays;
      }
      break;
    case kSubrs:
      // The count sizes the table; once the table is made, a later count cannot grow it.
      if (n == 1 && v.integer[0] && f.subrs_capacity == 256 && !f.subrs) {
        // A capacity other than 256 is taken as settled, so the first differing count wins. The
        // minimum of 258 applies only if the hires key came before this one.
        f.subrs_capacity = static_cast<std::int32_t>(v.value[0]);
        if (f.hires && f.subrs_capacity < 258) f.subrs_capacity = 258;
      }
      break;
    case kCharStrings:
      // A capacity other than 300 is taken as settled. The hires key sets 600, so a count read
      // after it is ignored.
      if (n == 1 && v.integer[0] && f.charstrings_capacity == 300)
        f.charstrings_capacity = static_cast<std::int32_t>(v.value[0]);
      break;
    case kUniqueID:
      if (n >= 1 && v.integer[0]) f.UniqueID = f.private_unique_id = static_cast<std::int32_t>(v.value[0]);
      break;
    case kPaintType: if (n == 1) f.PaintType = to_int(v.value[0]); break;
    case kFontBBox:
      if (n == 4)
        for (int i = 0; i < 4; ++i) f.FontBBox[i] = v.integer[i] ? v.value[i] : std::trunc(v.value[i]);
      break;
    case kStrokeWidth: if (n == 1) f.StrokeWidth = v.value[0]; break;
    case kUnderlinePosition: if (n == 1) f.UnderlinePosition = v.value[0]; break;
    case kUnderlineThickness: if (n == 1) f.UnderlineThickness = v.value[0]; break;
    case kItalicAngle: if (n == 1) f.ItalicAngle = v.integer[0] ? v.value[0] : std::trunc(v.value[0]); break;
    default: break;
  }
}

// The keys here must agree with the text cases of parse_type1_dict, which dereferences the result
// without a null test.
Type1Text* text_field(Type1Font& f, int key) {
  switch (key) {
    case kVersion: return &f.version;
    case kNotice: return &f.Notice;
    case kFullName: return &f.FullName;
    case kFamilyName: return &f.FamilyName;
    case kWeight: return &f.Weight;
    case kCopyright: return &f.Copyright;
    default: return nullptr;
  }
}

// Compares whole words with case. The name need not be terminated, since its length is given; the
// length test comes first and keeps memcmp within the keyword.
int find_key(const Type1Font& f, const char* name, long length) {
  for (int i = 0; i < f.keyword_count; ++i)
    if (f.keywords[i].length == length && std::memcmp(f.keywords[i].text, name, static_cast<std::size_t>(length)) == 0)
      return i;
  return -1;
}

// State shared by the section loop and its reader. The end moves when a hexadecimal section
// shrinks, and dict_parsed keeps the dictionary from being read again in a later section.
struct Walk {
  FontSource* src;
  Type1Font* font;
  unsigned char* img;
  long end;             // end of the current section
  bool dict_parsed = false;
};

// Allocates the CharStrings table at the first entry.
int allocate_charstrings(Walk& w, long line_start) {
  Type1Font& f = *w.font;
  // The CharStrings count that stands before the first entry.
  const long from = line_start > 256 ? line_start - 256 : 0;
  // The dictionary parse stopped at the first RD token, which usually belongs to a subroutine and
  // lies ahead of this count. The search therefore goes backwards at most 256 bytes, and the
  // nearest matching name wins.
  for (long p = line_start - 1; p >= from; --p) {
    if (w.img[p] != '/') continue;
    long e = p + 1;
    while (e < line_start && !is_delim(static_cast<char>(w.img[e]))) ++e;
    if (find_key(f, reinterpret_cast<const char*>(w.img + p + 1), e - p - 1) != kCharStrings) continue;
    // The parser needs terminated text, so the byte at the line start is made NUL for the call and
    // then put back; the entry's own line begins there.
    const unsigned char saved = w.img[line_start];
    w.img[line_start] = 0;
    parse_type1_dict(reinterpret_cast<const char*>(w.img + p), w.src);
    w.img[line_start] = saved;
    break;
  }
  // A negative count would become a huge size in the allocation.
  if (f.charstrings_capacity < 0) f.charstrings_capacity = 0;
  f.charstrings = static_cast<CharStringEntry*>(std::calloc(static_cast<std::size_t>(f.charstrings_capacity) + 1,
                                                            sizeof(CharStringEntry)));
  if (!f.charstrings) return kType1NoTableMemory;
  // The names start as empty strings, not null, in the spare last entry too.
  for (int i = 0; i <= f.charstrings_capacity; ++i) f.charstrings[i].name = "";
  return 0;
}

// The table is zeroed because null data marks a number that has no subroutine; entry and
// subr_bytes both test for it.
SubrEntry* allocate_subrs(int capacity) {
  return static_cast<SubrEntry*>(std::calloc(static_cast<std::size_t>(capacity < 0 ? 0 : capacity) + 1, sizeof(SubrEntry)));
}

// The entries into the font's tables: the CharStrings table made at the first entry, the
// Subrs into the current set (of a hires font the second set first).
class TableReader : public type1_private::EntryReader {
 public:
  explicit TableReader(Walk& w) : w_(w) {}
  int lenIV() const override { return w_.font->lenIV; }
  // The dictionary is read at the first RD token: its text ends at the token's blank.
  int before_entry(long blank) override {
    if (w_.dict_parsed) return 0;
    w_.dict_parsed = true;
    // The terminator keeps the parser out of the bytes after the token. It must be gone again
    // before the reader goes on.
    w_.img[blank] = 0;
    const int parsed = parse_type1_dict(reinterpret_cast<const char*>(w_.img), w_.src);
    w_.img[blank] = ' ';
    return parsed != 0 ? kType1BadDictionary : 0;
  }
  int fault(type1_private::EntryFault) override { return kType1Malformed; }
  int entry(const type1_private::Entry& e) override;

 private:
  Walk& w_;
};

// Files one entry into its table. The name and data pointers are stored without copying, so the
// memory they point to must outlive the font's tables.
int TableReader::entry(const type1_private::Entry& e) {
  Type1Font& f = *w_.font;
  if (e.charstring) {
    if (!f.charstrings)
      if (int st = allocate_charstrings(w_, e.line)) return st;
    // Entries beyond the capacity are dropped without an error; the font keeps the glyphs that
    // fitted.
    if (f.charstrings_count < f.charstrings_capacity) {
      CharStringEntry& c = f.charstrings[f.charstrings_count++];
      c.name = e.name;
      c.name_length = static_cast<std::int32_t>(e.name_length);
      c.length = static_cast<std::int32_t>(e.length);
      c.data = e.data;
    }
    return 0;
  }
  if (!f.subrs) {
    f.subrs = allocate_subrs(f.subrs_capacity);
    if (!f.subrs) return kType1NoTableMemory;
    // A hires font gets two tables of equal capacity and fills the second one first. Other fonts
    // use the primary table alone.
    f.primary_set = SubrSet{0, f.subrs_capacity, f.subrs};
    if (f.hires) {
      SubrEntry* second = allocate_subrs(f.subrs_capacity);
      if (!second) return kType1NoTableMemory;
      f.second_set = SubrSet{0, f.subrs_capacity, second};
      f.subrs = second;
    }
  }
  const long number = e.number;
  // A number that already has data in the second set marks the start of the other set. After 0 to
  // 3, another 0 saves a count of 4, and this same entry is then stored as number 0 of the primary
  // set.
  if (f.hires && f.subrs == f.second_set.table && number >= 0 && number < f.subrs_capacity && f.subrs[number].data) {
    // The second set is complete: the primary set follows.
    f.second_set.count = f.subrs_count;
    f.subrs_count = 0;
    f.subrs = f.primary_set.table;
  }
  if (number >= 0 && number < f.subrs_capacity) {
    f.subrs[number].length = static_cast<std::int32_t>(e.length);
    f.subrs[number].data = e.data;
    // Counts the entries stored, not distinct numbers; a number outside the table is skipped and
    // not counted.
    ++f.subrs_count;
  }
  return 0;
}

bool white_after_eexec(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Handles the encrypted sections one after another in place, each found by its eexec word. The
// reader fills the tables as it walks, and the Subrs sets are settled after the last section.
int decrypt_type1_sections(Walk& w) {
  Type1Font& f = *w.font;
  unsigned char* img = w.img;
  long pos = 0;
  int result = 0;
  while (pos < w.end && result == 0) {
    type1_private::WordMatch eexec{"eexec", 5};
    long found = -1;
    for (; pos < w.end; ++pos)
      if (eexec.feed(img[pos])) {
        found = pos;
        ++pos;
        break;
      }
    if (found < 0) break;
    img[found] = '\n';
    long start = found + 1;
    const bool hex = hex_section_start(img + start, w.end - start);
    long converted = w.end - start;
    if (int st = decode_hex_section(img + start, w.end - start, &converted)) return st;
    if (hex) {
      // The decoded bytes take less room than the digits. Both ends move with them, so that
      // nothing later reads past the decoded text.
      w.end = start + converted;
      w.src->length = w.end;
    } else {
      // A binary section starts after the white space that ends the eexec line (its
      // first byte is never white space).
      while (start < w.end && white_after_eexec(img[start])) {
        if (img[start] == 13) img[start] = 10;
        ++start;
      }
    }
    // The key starts afresh for each section.
    std::uint16_t r = kEexecKey;
    long p = start;
    // The first four plain bytes of a section are random filler. They still go through the cipher,
    // because each byte changes the key for the next, and are blanked so that the dictionary
    // parser does not trip over them.
    for (int k = 0; k < 4 && p < w.end; ++k, ++p) {
      decrypt_byte(img[p], r);
      img[p] = ' ';
    }
    TableReader reader(w);
    const type1_private::Walk walk = type1_private::read_private_entries(img, p, w.end, {&r, false, false}, reader);
    // A bad dictionary is remembered and the Subrs sets are still settled below before it is
    // returned; the other errors leave at once.
    if (walk.status == kType1BadDictionary) result = walk.status;
    else if (walk.status) return walk.status;
    pos = walk.stop;
    // Another section is looked for only after one that was closed.
    if (!walk.closed) break;
  }
  f.subrs_count = f.subrs ? f.subrs_count : 0;
  // A hires font whose one set of Subrs was read into the second table: the primary set
  // shares that table, and the empty primary table is given back.
  SubrEntry* const unused = f.primary_set.table;
  // Records the final count and table. If no number repeated in a hires font, subrs is still the
  // second table, and both sets then name it.
  f.primary_set = SubrSet{f.subrs_count, f.subrs_capacity, f.subrs ? f.subrs : f.primary_set.table};
  // The comparisons keep a table that either set still uses from being freed.
  if (unused && unused != f.primary_set.table && unused != f.second_set.table) std::free(unused);
  // The count of the second set is otherwise stored only at the change to the primary set, which
  // did not happen here.
  if (f.hires && f.subrs == f.second_set.table) f.second_set.count = f.subrs_count;
  return result;
}
}  // namespace

// Attaches the font record before reading, so after an error src->type1 still holds what was read
// so far. A source without an image opens with status 0 and no glyphs.
int open_type1_font(FontSource* src) {
  if (!src) return kType1NoRecord;
  src->outline_kind = 1;
  src->header = src->index = src->image;
  src->char_count = 0;
  const std::uint16_t metric[6] = {1000, 0, 0, 0, 1000, 1000};
  std::memcpy(src->metric, metric, sizeof metric);
  // The memory comes from calloc with the object built in place, so it has to be released with
  // free, not delete.
  void* mem = std::calloc(1, sizeof(Type1Font));
  if (!mem) return kType1NoRecord;
  Type1Font* f = new (mem) Type1Font;
  src->type1 = f;
  for (int i = 0; i < kType1KeywordCount; ++i)
    f->keywords[i] = Type1Keyword{static_cast<std::int32_t>(std::strlen(kKeywords[i])), kKeywords[i]};
  if (!src->image || src->length <= 0) return 0;
  Walk w{src, f, src->image, src->length};
  const int result = decrypt_type1_sections(w);
  src->char_count = f->charstrings_count;
  // Turns round the Type 1 rule BlueScale = (points - 0.49) / 240 and multiplies by four: 0.05
  // gives 12.49 * 4 = 49.96, stored as 49. Zero or a negative scale gives 40.
  f->overshoot_size = f->BlueScale > 0 ? static_cast<std::int32_t>((f->BlueScale * 240 + 0.49) * 4) : 40;
  // Comes last because the dictionary is read from the first byte of the image, which this
  // overwrites.
  if (src->length >= 4) std::memcpy(src->image, &f->UniqueID, 4);
  return result;
}

// Scans for names and stores the values of known keys. The result reflects the last number value
// tried: 0 if it was read, 1 if not, so a later good value clears an earlier failure. A stray
// closing or angle bracket ends the scan with one more than that.
int parse_type1_dict(const char* text, FontSource* src) {
  if (!text || !src || !src->type1) return 0;
  Type1Font& f = *src->type1;
  int last = 0;
  const char* p = text;
  while (true) {
    while (!is_break(*p)) ++p;
    const char c = *p;
    if (c == '\0') return last;
    if (c == '%') {
      while (*p && !is_eol(*p)) ++p;
      continue;
    }
    if (c == '(' || c == '[' || c == '{') {
      // Strings, arrays and procedures are passed over whole, so names inside them are not taken
      // for keys.
      p = skip_group(p);
      continue;
    }
    if (c != '/') return last + 1;
    const char* name = ++p;
    while (!is_delim(*p)) ++p;
    const int key = find_key(f, name, p - name);
    if (key < 0) continue;
    // The value is read ahead with q while p stays just after the key. The main loop then passes
    // over the value itself, and a name given as a value is looked up as a key in its turn.
    const char* q = p;
    switch (key) {
      case kFontName: {
        while (*q && is_blank(*q)) ++q;
        if (*q == '/') {
          const char* b = ++q;
          while (!is_delim(*q)) ++q;
          // The field points into the text and is not terminated; its length must be used.
          if (q > b) f.FontName = Type1Text{static_cast<std::int32_t>(q - b), b};
        }
        break;
      }
      case kVersion: case kNotice: case kFullName: case kFamilyName: case kWeight: case kCopyright: {
        while (*q && is_blank(*q)) ++q;
        if (*q == '(') {
          const char* e = skip_group(q);
          const char* b = q + 1;
          // The closing bracket is left out. An unclosed string runs to the end of the text, and
          // an empty one leaves the field as it was.
          const char* close = (e > b && e[-1] == ')') ? e - 1 : e;
          if (close > b) *text_field(f, key) = Type1Text{static_cast<std::int32_t>(close - b), b};
        }
        break;
      }
      case kIsFixedPitch:
        while (*q && is_blank(*q)) ++q;
        f.isFixedPitch = std::strncmp(q, "true", 4) == 0 ? 1 : 0;
        break;
      // These keys have procedures as values. In the default case they would fail as number lists
      // and set the error result.
      case kRD: case kDashBar: case kOtherSubrs: break;
      case kHires:
        f.hires = 1;
        f.charstrings_capacity = 600;
        break;
      default: {
        ValueList v;
        read_value_list(q, v);
        last = v.parsed ? 0 : 1;
        if (v.parsed) store_values(f, key, v);
        break;
      }
    }
  }
}

// Reads a token as an integer, a real or a based number, and returns 0 on success. Each output may
// be null, and none is written on failure.
int parse_ps_number(const char* token, int length, int* kind, std::int32_t* integer, double* real) {
  if (!token || length <= 0 || length >= 256) return 1;
  char buf[256];
  std::memcpy(buf, token, static_cast<std::size_t>(length));
  buf[length] = 0;
  int others = 0;
  bool is_real = false, radix = false, exponent = false;
  int hash = -1;
  for (int i = 0; i < length; ++i) {
    const char c = buf[i];
    if (c >= '0' && c <= '9') continue;
    // Allows at most ten characters that are not digits, whatever the kind of number.
    if (others >= 10) return 1;
    ++others;
    if (c == '#') {
      radix = true;
      hash = i;
      break;
    }
    if (c == '+' || c == '-') continue;
    if (c == '.') { is_real = true; continue; }
    if (c == 'E' || c == 'e') { is_real = exponent = true; continue; }
    return 1;
  }
  (void)exponent;
  if (radix) {
    char* after = nullptr;
    const long base = std::strtol(buf, &after, 10);
    // The base must be all that stands before the sign, lie from 2 to 36, and have at least one
    // digit after it: 16#FF gives 255.
    if (after != buf + hash || base < 2 || base > 36 || hash + 1 >= length) return 1;
    std::uint64_t value = 0;
    for (int i = hash + 1; i < length; ++i) {
      const char c = buf[i];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'A' && c <= 'Z') d = 10 + (c - 'A');
      else if (c >= 'a' && c <= 'z') d = 10 + (c - 'a');
      else return 1;
      if (d >= base) return 1;
      // Only the low 32 bits are kept, so 16#FFFFFFFF is stored as -1.
      value = (value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d)) & 0xFFFFFFFFull;
    }
    if (kind) *kind = 1;
    if (integer) *integer = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    if (real) *real = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return 0;
  }
  if (is_real) {
    char* after = nullptr;
    const double v = std::strtod(buf, &after);
    if (after == buf) return 1;
    if (kind) *kind = 0;
    if (real) *real = v;
    if (integer) *integer = to_int(v);
    return 0;
  }
  // A plain integer may have one sign; "+-5" is refused.
  if (others > 1) return 1;
  char* after = nullptr;
  const long long v = std::strtoll(buf, &after, 10);
  if (after == buf) return 1;
  if (kind) *kind = 1;
  const std::int32_t iv = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned long long>(v)));
  if (integer) *integer = iv;
  if (real) *real = iv;
  return 0;
}
