// The kern table of the TrueType run and the reading of kerning metrics files.
#include "kern_tables.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "cha_list.h"
#include "cha_values.h"
#include "cmap_reader.h"
#include "truetype_bytes.h"
#include "truetype_reader.h"
#include "truetype_tables.h"
#include "tt_run.h"

namespace {

// Builds a font's kern table from glyph pairs gathered in one of two ways: from an index and pair
// block in memory, or from the KPX lines of a metrics file, whose glyph names become codes through
// a character list and then glyphs through the font's cmap. Both ways scale each value, round
// halves away from zero and drop values within a threshold. They meet in add_kern, which sorts the
// pairs, removes duplicates, writes the table and hands it to the font. With no pair left, no
// table is added.
int round_half_away(double v) {
  const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
  return static_cast<int>(std::clamp(r, -2147483648.0, 2147483647.0));
}

// Keeps a pair whose value lies beyond the threshold.
void keep(std::vector<SfntKernPair>& pairs, int left, int right, int value, int threshold) {
  // Both bounds are strict: with threshold 5 the values -5 to 5 are dropped, while 6 and -6 stay.
  // Threshold 0 drops only zeros.
  if (value > threshold || value < -threshold) {
    // Clamped rather than cast, so that 40000 becomes 32767 and does not wrap to a negative kern.
    const int v = std::clamp(value, -32768, 32767);
    pairs.push_back({static_cast<std::uint16_t>(left), static_cast<std::uint16_t>(right), static_cast<std::int16_t>(v)});
  }
}

// Sorted by left, then right glyph; of equal pairs the first stays.
void order(std::vector<SfntKernPair>& pairs) {
  // The sort has to be stable and come first: std::unique drops only neighbours and keeps the
  // first of them, which is then the pair that was pushed first.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const SfntKernPair& a, const SfntKernPair& b) { return compare_code_pairs(&a, &b) < 0; });
  pairs.erase(std::unique(pairs.begin(), pairs.end(),
                          [](const SfntKernPair& a, const SfntKernPair& b) {
                            return a.left == b.left && a.right == b.right;
                          }),
              pairs.end());
}

int add_kern(int version, std::vector<SfntKernPair>& pairs, SfntFont* font) {
  order(pairs);
  if (pairs.empty()) return 0;
  std::uint8_t* bytes = nullptr;
  std::uint32_t length = 0;
  if (const int st = write_kern_table(version, pairs, bytes, length)) return st;
  SfntTable t{};
  t.data = bytes;
  t.tag = sfnt_tag("kern");
  t.length = length;
  const int st = add_sfnt_table(font, &t);
  // A failed add leaves the block with this function; after a successful one the font's table
  // entry still points to it, so it must not be freed here.
  if (st != 0) sfnt_free(bytes);
  return st;
}

// Takes the next blank-separated word from position at and moves at behind it, so repeated calls
// walk the line. At the end of the line it returns an empty string. Counting \r as a blank keeps
// it out of the last field of CRLF files.
std::string first_token(const std::string& line, std::size_t& at) {
  const char* blanks = " \t\r\n";
  const std::size_t b = line.find_first_not_of(blanks, at);
  if (b == std::string::npos) {
    at = line.size();
    return {};
  }
  std::size_t e = line.find_first_of(blanks, b);
  if (e == std::string::npos) e = line.size();
  at = e;
  return line.substr(b, e - b);
}

// False only when the file ends before any character was read: an empty line still counts as a
// line, and so does a last line without a newline.
bool read_line(std::FILE* f, std::string& line) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  return any;
}

}  // namespace

// The pairs must come in already sorted, since readers may search them by halving. Pairs after the
// first 65535 are left out because the count field has 16 bits. On failure of the version check,
// bytes stays null and length 0.
int write_kern_table(int version, const std::vector<SfntKernPair>& pairs, std::uint8_t*& bytes,
                     std::uint32_t& length) {
  bytes = nullptr;
  length = 0;
  if (version != 0 && version != 1) return 7006;
  try {
    const std::size_t n = std::min<std::size_t>(pairs.size(), 0xFFFF);
    // The loop leaves p as the largest power of two not above n and log as its exponent. For 10
    // pairs p is 8 and log 3, which gives the search fields 48, 3 and 12.
    std::uint32_t p = 1, log = 0;
    while (p * 2 <= n) p *= 2, ++log;
    // Without this an empty list would keep p at 1, and n - p below would wrap around.
    if (n == 0) p = 0;
    truetype_bytes::Writer w;
    if (version == 0) {
      w.u16(0);
      w.u16(1);
      w.u16(0);
      w.u16(static_cast<std::uint16_t>(14 + 6 * n));
      w.u8(0);  // format
      w.u8(1);  // coverage: horizontal
    } else {
      w.u32(0x00010000);
      w.u32(1);
      // The 16 bytes are this version's 8-byte subtable header plus the 8 bytes of count and
      // search fields; 10 pairs give 76.
      w.u32(static_cast<std::uint32_t>(16 + 6 * n));
      w.u16(0x0000);  // horizontal, format 0
      w.u16(0);       // tuple index
    }
    w.u16(static_cast<std::uint16_t>(n));
    w.u16(static_cast<std::uint16_t>(6 * p));
    w.u16(static_cast<std::uint16_t>(log));
    w.u16(static_cast<std::uint16_t>(6 * (n - p)));
    for (std::size_t i = 0; i < n; ++i) {
      w.u16(pairs[i].left);
      w.u16(pairs[i].right);
      w.u16(static_cast<std::uint16_t>(pairs[i].value));
    }
    return w.release(bytes, length);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

int build_kern_table(int version, int threshold, float scale, const GlyphMap& map, SfntFont* font,
                     const KerningBlock& block) {
  try {
    const std::vector<std::int16_t>& w = block.index;
    const std::vector<std::int16_t>& data = block.pairs;
    if (w.size() < 2) return 0;
    // Reading outside the index gives -1, which the checks in the loop below treat as a character
    // without pairs.
    auto word = [&](long i) -> long { return i >= 0 && i < long(w.size()) ? long(w[std::size_t(i)]) : -1; };
    // The first two words hold 3 x characters + 2, in base 2048. With 0 and 302 there are 100
    // characters: words 2 to 201 hold two position words for each, words 202 to 301 the pair
    // counts.
    const long characters = (word(0) * 2048 + word(1) - 2) / 3;
    if (characters <= 0) return 0;
    // The first record of each character number, for the right glyphs.
    std::unordered_map<std::int32_t, std::int32_t> glyph_of;
    for (const GlyphRecord& r : map)
      if (r.glyph_index >= 0) glyph_of.emplace(r.char_number, r.glyph_index);
    std::vector<SfntKernPair> pairs;
    // Each record of a character on the left side gets the pairs, so a character with two glyphs
    // yields two sets, whereas the right side uses one glyph per character.
    for (const GlyphRecord& r : map) {
      const long c = r.char_number;
      if (c < 1 || c > characters || r.glyph_index < 0) continue;
      const long hi = word(2 * c), lo = word(2 * c + 1), n = word(2 * characters + 1 + c);
      if (hi < 0 || lo < 0 || n <= 0) continue;
      // Positions count from 1, in base 2048: hi 1 and lo 5 give pair 2052, which starts at data
      // word 4104. Each pair is a right character number followed by its value.
      const long first = hi * 2048 + lo - 1;
      for (long j = 0; j < n; ++j) {
        const long at = 2 * (first + j);
        if (at < 0 || at + 1 >= long(data.size())) break;
        const auto right = glyph_of.find(data[std::size_t(at)]);
        if (right == glyph_of.end()) continue;
        keep(pairs, r.glyph_index, right->second,
             round_half_away(double(data[std::size_t(at + 1)]) * double(scale)), threshold);
      }
    }
    return add_kern(version, pairs, font);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

// A missing or unreadable cmap, a bad head table or a failed metrics read ends with 0 and no kern
// table; errors from writing or adding the table and lack of memory are returned.
int build_kern_table_from_metrics(int kind, const char* metrics_path, const char* cha_path, int version,
                                  int threshold, SfntFont* font) {
  SfntTable* record = nullptr;
  if (!font || find_sfnt_table(font, sfnt_tag("cmap"), &record) != 1 || !record || !record->data) {
    std::printf("Error: cannot get cmap Table !!!\n");
    return 0;
  }
  CmapTable* cmap = nullptr;
  // Holds a reference to the pointer, not a copy, so that it frees what read_cmap_table stores
  // later, on every way out.
  struct CmapFree {
    CmapTable*& c;
    ~CmapFree() { free_cmap_table(&c); }
  } cmap_free{cmap};
  if (read_cmap_table(record->data, record->length, &cmap) != 0) return 0;
  int units = 2048;
  SfntTable* head = nullptr;
  if (find_sfnt_table(font, sfnt_tag("head"), &head) == 1 && head) {
    HeadTable* h = nullptr;
    const int st = parse_head_table(head->data, head->length, &h);
    if (st != 0 || !h) {
      free_head_table(&h);
      return 0;
    }
    units = h->unitsPerEm;
    free_head_table(&h);
  }
  try {
    constexpr int kCapacity = 65535;
    std::vector<std::int32_t> left(kCapacity), right(kCapacity), values(kCapacity);
    std::vector<double> exact(kCapacity);
    int count = 0, file_units = 1000, status = 0;
    afmtfmgetkern(cha_path, "UNINum", kind, metrics_path, left.data(), right.data(), values.data(), kCapacity, count,
                  file_units, status, exact.data());
    if (status != 0 || file_units <= 0) return 0;
    const double s = double(units) / double(file_units);
    std::vector<SfntKernPair> pairs;
    pairs.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
      // Negative codes must go before the cast to unsigned, which would turn them into huge
      // character codes.
      if (left[std::size_t(i)] < 0 || right[std::size_t(i)] < 0) continue;
      const int a = cmap_format4_glyph_index(cmap, std::uint32_t(left[std::size_t(i)]));
      const int b = cmap_format4_glyph_index(cmap, std::uint32_t(right[std::size_t(i)]));
      // Glyph 0 stands for a character the cmap does not map.
      if (a == 0 || b == 0) continue;
      // Scales the unrounded value to avoid rounding twice: -37.5 from 1000 to 2048 units is
      // -76.8, so -77, while the already rounded -38 would give -78.
      keep(pairs, a, b, round_half_away(exact[std::size_t(i)] * s), threshold);
    }
    return add_kern(version, pairs, font);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

// Skips lines until one starts with KPX. Returns 0 for a pair, 1 at the end of the file, 2 when a
// field is missing and 3 when the value is no usable number; on 2 and 3 left and right are already
// overwritten.
int read_kpx_line(std::FILE* file, std::string& left, std::string& right, int& value, double* exact) {
  std::string line;
  while (read_line(file, line)) {
    std::size_t at = 0;
    if (first_token(line, at) != "KPX") continue;
    left = first_token(line, at);
    right = first_token(line, at);
    const std::string v = first_token(line, at);
    if (left.empty() || right.empty() || v.empty()) return 2;
    // AFM numbers may be real (TeX's AFM files give fractions of a unit): rounded half
    // away from zero.
    errno = 0;
    char* end = nullptr;
    const double n = std::strtod(v.c_str(), &end);
    // Refuses text without a number, trailing characters as in 12abc, and the inf and nan that
    // strtod accepts. The range test keeps the conversion to int defined.
    if (end == v.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(n) || n < INT_MIN || n > INT_MAX)
      return 3;
    value = round_half_away(n);
    if (exact) *exact = n;
    return 0;
  }
  return 1;
}

int tfm_units_from_capheight(std::FILE* file) {
  int units = 2048;
  std::string line;
  // The import's TFM names the units of its pairs (the source font's) in a comment
  // before the heights, which it gives in 2048ths: the comment wins.
  while (read_line(file, line)) {
    std::size_t at = 0;
    const std::string key = first_token(line, at);
    if (key == "Comment" && first_token(line, at) == "UnitsPerEm") {
      char* end = nullptr;
      const std::string v = first_token(line, at);
      const long u = std::strtol(v.c_str(), &end, 10);
      // A number outside 16 to 16384 is passed over and the search goes on, so a later CapHeight
      // can still decide.
      if (end != v.c_str() && *end == '\0' && u >= 16 && u <= 16384) {
        units = static_cast<int>(u);
        break;
      }
      continue;
    }
    if (key != "CapHeight") continue;
    const std::string v = first_token(line, at);
    char* end = nullptr;
    const double cap = std::strtod(v.c_str(), &end);
    if (end == v.c_str() || !std::isfinite(cap)) break;
    // Takes the cap height as about two thirds of the em and picks a power of two, switching
    // midway between neighbours: 700 gives 1050, so 1024; 1400 gives 2100, so 2048.
    const int u = round_half_away(cap * 1.5);
    units = u < 384 ? 256 : u < 768 ? 512 : u < 1536 ? 1024 : u < 3072 ? 2048 : u < 6144 ? 4096 : u < 12288 ? 8192 : u;
    break;
  }
  // The caller reads the KPX lines from the same stream, so it must start over.
  std::rewind(file);
  return units;
}

// The arrays need room for capacity entries; exact may be null. Pairs read before a bad record
// stay counted in count, so callers have to look at status first.
void afmtfmgetkern(const char* cha_path, const char* key_column, int kind, const char* metrics_path,
                   std::int32_t* left, std::int32_t* right, std::int32_t* values, int capacity, int& count,
                   int& units_per_em, int& status, double* exact) {
  count = 0;
  units_per_em = 1000;
  status = 0;
  if (!metrics_path || !*metrics_path) {
    std::fprintf(stderr, "afmtfmgetkern: no afm/tfm file specified !\n");
    status = 4;
    return;
  }
  struct stat info {};
  if (::stat(metrics_path, &info) != 0) {
    std::fprintf(stderr, "afmtfmgetkern: metric file does not exist %s\n", metrics_path);
    status = 3;
    return;
  }
  if (::access(metrics_path, R_OK) != 0) {
    std::fprintf(stderr, "afmtfmgetkern: no read permission for %s\n", metrics_path);
    status = 4;
    return;
  }
  std::FILE* f = S_ISREG(info.st_mode) ? std::fopen(metrics_path, "rb") : nullptr;
  if (!f) {
    std::fprintf(stderr, "afmtfmgetkern: failed top open %s\n", metrics_path);
    status = 4;
    return;
  }
  struct Closer {
    std::FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{f};
  if (kind == 2) units_per_em = tfm_units_from_capheight(f);
  if (!cha_path || !*cha_path) {
    std::fprintf(stderr, "afmtfmgetkern: no cha file specified!\n");
    status = 6;
    return;
  }
  CHALIST table{};
  chalist_init(&table);
  struct ChaFree {
    CHALIST& t;
    ~ChaFree() { chalist_free(&t); }
  } cha_free{table};
  if (chalist_read(cha_path, &table) != 0) {
    std::fprintf(stderr, "afmtfmgetkern: failed to open chafile %s\n", cha_path);
    status = 4;
    return;
  }
  const int names = chalist_find_key(table, "PSName");
  const int key = chalist_find_key(table, key_column ? key_column : "");
  if (names <= 0) {
    std::printf("error: could not find column PSName in cha file\n");
    status = 10;
    return;
  }
  if (key < 0) {
    std::printf("error: could not find column %s in cha file\n", key_column ? key_column : "");
    status = 10;
    return;
  }
  try {
    std::unordered_map<std::string, long> code_of;
    const std::int32_t rows = chalist_entry_count(table);
    for (std::int32_t row = 0; row < rows; ++row) {
      const std::string name = tt_cha::text(table, names, row);
      if (name.empty()) continue;
      // Column 0 as key means the row number itself. For a name that occurs twice, emplace keeps
      // the first row.
      code_of.emplace(name, key == 0 ? row : tt_cha::value(table, key, row));
    }
    std::string a, b;
    int value = 0, st = 0;
    double real = 0;
    while ((st = read_kpx_line(f, a, b, value, &real)) == 0) {
      const auto l = code_of.find(a);
      if (l == code_of.end()) continue;
      const auto r = code_of.find(b);
      // When the arrays are full the reading still goes on, so a bad record further down is still
      // reported.
      if (r == code_of.end() || count >= capacity) continue;
      left[count] = static_cast<std::int32_t>(l->second);
      right[count] = static_cast<std::int32_t>(r->second);
      values[count] = value;
      if (exact) exact[count] = real;
      ++count;
    }
    // 1 is the normal end of the file; 2 and 3 come from a malformed KPX line.
    if (st != 1) {
      std::fprintf(stderr, "afmtfmgetkern: bad record in afm/tfm file %s\n", metrics_path);
      status = 4;
    }
    std::printf("status %d \n", st);
  } catch (const std::bad_alloc&) {
    status = 4;
  }
}
