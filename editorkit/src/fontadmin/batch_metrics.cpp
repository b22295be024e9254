// Batch>Metrics: the Metrics dialog, the AFM and text metrics reader, the export
// writer and the change, import and export runs of the font administration window.
#include "metrics_files.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "afx_filedlg.h"
#include "afx_input.h"
#include "corvex_transform.h"
#include "font_admin_window.h"
#include "font_document.h"
#include "heptal.h"

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char can hold for non-ASCII letters.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Used for each side bearing that ApplyMetricsChange calculates. For example, -12.7 becomes -12,
// and 70000.9 becomes 70000, whose low 16 bits are 4464.
std::int16_t Cut16(double v) {
  // Toward zero, then into the 16-bit header word (out-of-range values keep their low bits).
  if (!std::isfinite(v)) return 0;
  v = std::trunc(v);
  // Converting a double outside the integer's range is undefined, so the value is limited to 32
  // bits before the cast; the narrowing to 16 bits then just drops the high bits.
  v = std::clamp(v, -2147483648.0, 2147483647.0);
  return static_cast<std::int16_t>(static_cast<std::int32_t>(v));
}

// One line of the text: from p to the first CR or LF (or the end).
std::string_view LineAt(const char* p, const char* end) {
  // A zero byte ends the line as well. The view points into the caller's buffer, and the parser
  // relies on this to find the next line from the view's end.
  const char* e = p;
  while (e < end && *e != '\r' && *e != '\n' && *e != '\0') ++e;
  return {p, static_cast<std::size_t>(e - p)};
}

// A small scanner with the rules of the C library's formatted input on one line: blanks
// in the pattern match any run of blanks (also none), a number skips blanks before it.
struct LineScanner {
  // The scanner only views the line, so the text must outlive it.
  std::string_view s;
  // The position moves past what has been matched. A failed Literal or Word leaves it alone; a
  // failed Number, Real or Text may already have passed leading blanks.
  std::size_t i = 0;
  void Blanks() {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  }
  // Skips no blanks by itself, so callers call Blanks first wherever the format allows them.
  bool Literal(char c) {
    if (i < s.size() && s[i] == c) return ++i, true;
    return false;
  }
  // Near the end of the line substr returns fewer characters than asked for, which compares as
  // unequal, so a cut-off word is refused without reading past the end.
  bool Word(const char* w) {
    const std::size_t n = std::strlen(w);
    if (s.substr(i, n).compare(w) == 0) return i += n, true;
    return false;
  }
  // Reads an optional sign and decimal digits. It fails without setting the output when no digit
  // follows, so a lone "-" is not a number.
  bool Number(long& out) {
    Blanks();
    std::size_t j = i;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t digits = j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
    if (j == digits) return false;
    long v = 0;
    bool over = false;
    for (std::size_t k = digits; k < j; ++k) {
      const int d = s[k] - '0';
      // Tests before multiplying, because signed overflow is undefined. The loop still runs to the
      // last digit, and the result becomes LONG_MAX, or -LONG_MAX with a minus sign.
      if (v > (LONG_MAX - d) / 10) over = true;
      else v = v * 10 + d;
    }
    if (over) v = LONG_MAX;
    // The position has not moved since the blanks were skipped, so this character is still the
    // sign, if there is one.
    out = s[i] == '-' ? -v : v;
    i = j;
    return true;
  }
  // A number that may carry a fraction ("333.33333", as AFM files write widths).
  bool Real(double& out) {
    // Accepts "12", "12." and ".5" but not a lone point, since digits are counted on both sides of
    // it. Exponents are not read: "1e3" gives 1 and stops at the letter.
    Blanks();
    std::size_t j = i;
    bool negative = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) negative = s[j++] == '-';
    double v = 0;
    int digits = 0;
    // The cap of 1e18 keeps a very long run of digits finite; the remaining digits are still
    // passed over.
    for (; j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])); ++j, ++digits)
      v = std::min(v * 10 + (s[j] - '0'), 1e18);
    if (j < s.size() && s[j] == '.') {
      double scale = 0.1;
      for (++j; j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])); ++j, ++digits, scale /= 10)
        v += (s[j] - '0') * scale;
    }
    if (digits == 0) return false;
    out = negative ? -v : v;
    i = j;
    return true;
  }
  // Takes everything up to the next blank but keeps no more than the given number of characters.
  // The position moves past the whole word even when its tail is dropped.
  bool Text(std::string& out, std::size_t keep) {
    Blanks();
    const std::size_t j0 = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i == j0) return false;
    out.assign(s.substr(j0, std::min(i - j0, keep)));
    return true;
  }
};

// Cuts toward zero and stops at the 32-bit limits, where Cut16 wraps: 500.9 gives 500, and 3e9
// gives 2147483647.
std::int32_t Cut32(double v) {
  return static_cast<std::int32_t>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}
// A long may have 64 bits, so values from the text are limited here instead of losing their high
// bits.
std::int32_t Clamp32(long v) { return static_cast<std::int32_t>(std::clamp<long>(v, INT32_MIN, INT32_MAX)); }

// " %ld;%ld;%ld;%ld": the number of values read.
int ScanSeparated(std::string_view line, char sep, int wanted, long* v) {
  LineScanner sc{line};
  sc.Blanks();
  int n = 0;
  for (; n < wanted; ++n) {
    // The separator must follow the number directly, while Number skips blanks after it: "12; 3"
    // gives two values, "12 ;3" only one. Values beyond the returned count are not set.
    if (n > 0 && !sc.Literal(sep)) break;
    if (!sc.Number(v[n])) break;
  }
  return n;
}

// "C code ; WX width ; N name ; B llx lly urx ury": true when the width, the name, llx
// and urx were read. The numbers may carry fractions (cut toward zero where they are
// stored).
bool ScanCharLine(std::string_view line, double& wx, std::string& name, double& llx, double& urx) {
  LineScanner sc{line};
  long code = 0;
  double skip = 0;
  // The line's own code is checked for form and then dropped; the character is identified later by
  // its name.
  if (!sc.Literal('C') || !sc.Number(code)) return false;
  sc.Blanks();
  if (!sc.Literal(';')) return false;
  sc.Blanks();
  if (!sc.Word("WX") || !sc.Real(wx)) return false;
  sc.Blanks();
  if (!sc.Literal(';')) return false;
  sc.Blanks();
  // A name runs to the next blank, so "N A ;" is read, while "N A;" takes "A;" as the name and
  // fails at the missing semicolon.
  if (!sc.Literal('N') || !sc.Text(name, 255)) return false;
  sc.Blanks();
  if (!sc.Literal(';')) return false;
  sc.Blanks();
  if (!sc.Literal('B')) return false;
  // lly has to be present but is not returned. Nothing after urx is looked at, so a line without
  // ury still counts.
  return sc.Real(llx) && sc.Real(skip) && sc.Real(urx);
}

// The column of a layout table by its code.
const ChaColumn* Column(const CHALIST* t, int code) {
  // A missing key arrives as a negative code and gives null here, as does a missing table.
  if (!t || code <= 0) return nullptr;
  for (int k = 0; k < t->sNoOfKeys; ++k)
    if (t->pChaColomn[k].code == code) return &t->pChaColomn[k];
  return nullptr;
}

// The entries sorted by number (the first entry of a number kept) into the table; false
// when there is no memory for them.
bool StoreSorted(std::vector<AFMCharMetrics>& entries, AFMMetricsTable* table) {
  // The sort must be stable: unique keeps the first of equal numbers, which is then the first one
  // in the input. Entries 65 (LSB 10), 66, 65 (LSB 20) become 65 (LSB 10), 66.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const AFMCharMetrics& a, const AFMCharMetrics& b) { return a.number < b.number; });
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const AFMCharMetrics& a, const AFMCharMetrics& b) { return a.number == b.number; }),
                entries.end());
  // No entries is a success and leaves the table as it was; callers pass in an empty one.
  if (entries.empty()) return true;
  // Allocated with malloc because FreeAFMCharMetrics releases it with free. The count is set only
  // after the copy, so a failed allocation leaves no count without data.
  table->entries = static_cast<AFMCharMetrics*>(std::malloc(entries.size() * sizeof(AFMCharMetrics)));
  if (!table->entries) return false;
  std::memcpy(table->entries, entries.data(), entries.size() * sizeof(AFMCharMetrics));
  table->count = static_cast<int>(entries.size());
  return true;
}

}  // namespace

// ------------------------------------------------------------------ reader

const char* NextTextLine(const char* text) {
  if (!text) return nullptr;
  const char* cr = std::strchr(text, '\r');
  const char* p = cr ? cr : std::strchr(text, '\n');
  if (!p) return nullptr;
  while (*p == '\r' || *p == '\n') ++p;
  // The whole run of line ends has been skipped, so blank lines are not returned, and a text that
  // ends in line breaks gives null.
  return *p ? p : nullptr;
}

// The bsearch comparison for the table; it must order entries as StoreSorted does. Comparing
// instead of subtracting avoids overflow for numbers far apart.
int CompareAFMCharMetrics(const void* a, const void* b) {
  const auto* x = static_cast<const AFMCharMetrics*>(a);
  const auto* y = static_cast<const AFMCharMetrics*>(b);
  return x->number < y->number ? -1 : x->number > y->number ? 1 : 0;
}

// Resets the pointer and the count, so a table can be freed twice or filled again.
void FreeAFMCharMetrics(AFMMetricsTable* table) {
  if (!table) return;
  std::free(table->entries);
  table->entries = nullptr;
  table->count = 0;
}

// Binary search, which needs the ascending order that StoreSorted produces. The outputs are zeroed
// first, so a result of 0 leaves zeros rather than old values.
int FindAFMCharMetrics(const AFMMetricsTable* table, int number, int* lsb, int* rsb, int* total) {
  *lsb = *rsb = *total = 0;
  if (!table || table->count <= 0 || !table->entries) return 0;
  const AFMCharMetrics key{number, 0, 0, 0};
  const auto* found = static_cast<const AFMCharMetrics*>(
      std::bsearch(&key, table->entries, static_cast<std::size_t>(table->count), sizeof(AFMCharMetrics),
                   CompareAFMCharMetrics));
  if (!found) return 0;
  *lsb = found->lsb;
  *rsb = found->rsb;
  *total = found->total;
  return 1;
}

// Replaces the table's contents with the entries found in the text. AFM lines name their
// characters, so the layout table translates names into numbers; text lines carry the numbers
// themselves. The status is separate from the data: after a syntax error or lines of three values,
// what was read is still stored.
int ParseAFMCharMetrics(AFMMetricsTable* table, const char* text, std::size_t size, bool afm, const CHALIST* cha) {
  FreeAFMCharMetrics(table);
  const char* end = text + size;
  // Only the bytes before the first zero count (the file was read as a zero-terminated text).
  if (const void* z = std::memchr(text, 0, size)) end = static_cast<const char*>(z);
  // The highest number of entries accepted: the count declared in an AFM file, or one derived from
  // the line ends of a text file.
  long capacity = 0;
  const char* first = text;
  // The keys are views of the layout table's own strings, so that table must stay loaded while the
  // map is in use.
  std::unordered_map<std::string_view, std::pair<int, std::int32_t>> names;  // occurrences, row
  const ChaColumn* numbers = nullptr;
  if (afm) {
    const ChaColumn* ps = Column(cha, CHA_PSName);
    numbers = Column(cha, CHA_KorrinNum);
    if (!ps || !numbers || !ps->values || !numbers->values) return kAFMMetricsNoLayout;
    const auto* texts = static_cast<char* const*>(ps->values);
    // Counts how many rows use each name and remembers the first. A name on two rows cannot be
    // tied to one character, and the reading loop below passes over it.
    for (std::int32_t r = 0; r < cha->lNoOfEntries; ++r) {
      if (!texts[r] || !*texts[r]) continue;
      auto& e = names[std::string_view(texts[r])];
      if (e.first++ == 0) e.second = r;
    }
    const std::string_view all(text, static_cast<std::size_t>(end - text));
    const std::size_t at = all.find("StartCharMetrics");
    if (at == std::string_view::npos) return kAFMMetricsSyntax;
    // 16 is the length of the keyword, so the scan for the declared count starts right behind it.
    LineScanner sc{all.substr(at + 16, 64)};
    long n = 0;
    // A missing or negative count becomes 0, and the first usable character line then ends the
    // reading with a syntax error.
    capacity = sc.Number(n) ? std::max(n, 0L) : 0;
    // Reading starts on the line after the keyword's line.
    const char* p = text + at;
    while (p < end && *p != '\r' && *p != '\n') ++p;
    while (p < end && (*p == '\r' || *p == '\n')) ++p;
    first = p;
  } else {
    // A line gives at most one entry, so line ends plus one is enough. CR LF counts twice, which
    // only makes the limit larger.
    capacity = 1 + std::count_if(text, end, [](char c) { return c == '\r' || c == '\n'; });
  }
  std::vector<AFMCharMetrics> entries;
  int status = kAFMMetricsOk;
  for (const char* p = first; p && p < end;) {
    const std::string_view line = LineAt(p, end);
    bool entry = false;
    AFMCharMetrics m{};
    if (afm) {
      double wx, llx, urx;
      std::string name;
      // Lines of another form, such as EndCharMetrics or kerning data, do not match and are passed
      // over without an error.
      if (ScanCharLine(line, wx, name, llx, urx)) {
        const auto it = names.find(name);
        if (it != names.end() && it->second.first == 1) {
          const std::int32_t row = it->second.second;
          // A layout column holds 16-bit or 32-bit values depending on its code, and reading it
          // with the wrong width would fetch another row's bytes.
          const std::int32_t number = chalist_value_kind(numbers->code) == CHA_SHORT
                                          ? static_cast<const std::int16_t*>(numbers->values)[row]
                                          : static_cast<const std::int32_t*>(numbers->values)[row];
          if (number >= 0) {
            // The box is measured from the glyph's origin, so llx is the left bearing and width
            // minus urx the right one. WX 500 with B 20 0 470 700 gives LSB 20, RSB 30 and total
            // 500.
            m = {number, Cut32(llx), Cut32(wx - urx), Cut32(wx)};
            entry = true;
          }
        }
      }
    } else {
      long v[4] = {};
      int n = ScanSeparated(line, ';', 4, v);
      // Commas are tried only when semicolons did not give three values, and then a fourth value
      // is not read.
      if (n < 3) n = ScanSeparated(line, ',', 3, v);
      if (n >= 3) {
        // A line without a total stores -1, because 0 is a possible width. ApplyMetricsChange
        // leaves the bearings alone when asked to import such a total.
        m = {Clamp32(v[0]), Clamp32(v[1]), Clamp32(v[2]), n >= 4 ? Clamp32(v[3]) : -1};
        if (n == 3) status = kAFMMetricsThreeValues;
        entry = true;
      }
    }
    if (entry) {
      // Checked before the entry is added, so the entries accepted so far stay within the declared
      // count and are still stored after the loop.
      if (static_cast<long>(entries.size()) >= capacity) {
        status = kAFMMetricsSyntax;
        break;
      }
      entries.push_back(m);
    }
    // The next line: past this line's end and the run of line ends after it.
    const char* q = line.data() + line.size();
    // The view's end is a position in the original buffer, which is why the character behind the
    // line can be looked at. The end of the text is tested first.
    if (q >= end || *q == '\0') break;
    while (q < end && (*q == '\r' || *q == '\n')) ++q;
    p = q;
  }
  if (!StoreSorted(entries, table)) return kAFMMetricsNoMemory;
  return status;
}

// Picks the format by the file's ending, reads the whole file into memory and leaves the work to
// ParseAFMCharMetrics. The table is emptied at the start, so a failure does not leave entries from
// an earlier file.
int ReadAFMCharMetrics(AFMMetricsTable* table, const char* path, const char* chaPath) {
  FreeAFMCharMetrics(table);
  const std::string p = path ? path : "";
  // Four characters for the ending and at least one for a name; this also keeps the substr below
  // within the string.
  if (p.size() < 5) return kAFMMetricsUnreadable;
  const std::string ending = Upper(p.substr(p.size() - 4));
  bool afm;
  if (ending == ".AFM") afm = true;
  else if (ending == ".PAR" || ending == ".TXT") afm = false;
  else return kAFMMetricsUnreadable;
  CHALIST cha;
  // Initialised even for text files, because the common exit frees it in both cases.
  chalist_init(&cha);
  if (afm) {
    // Only AFM files need the layout, since their lines identify characters by name. Without both
    // columns no name could become a number, so the metrics file is not opened at all.
    if (!chaPath || chalist_read(chaPath, &cha) != 0 || chalist_find_key(cha, "KorrinNum") < 0 ||
        chalist_find_key(cha, "PSName") < 0) {
      chalist_free(&cha);
      return kAFMMetricsNoLayout;
    }
  }
  // Stays the result unless the file opens, its size can be found and every byte of it is read.
  int status = kAFMMetricsUnreadable;
  if (std::FILE* f = std::fopen(p.c_str(), "rb")) {
    std::vector<char> text;
    if (std::fseek(f, 0, SEEK_END) == 0) {
      const long size = std::ftell(f);
      if (size >= 0 && std::fseek(f, 0, SEEK_SET) == 0) {
        // Caught here so that the file is closed and the layout freed below even when memory runs
        // out.
        try {
          text.resize(static_cast<std::size_t>(size) + 1, '\0');
          if (std::fread(text.data(), 1, static_cast<std::size_t>(size), f) == static_cast<std::size_t>(size))
            status = ParseAFMCharMetrics(table, text.data(), static_cast<std::size_t>(size), afm, &cha);
        } catch (const std::bad_alloc&) {
          status = kAFMMetricsNoMemory;
        }
      }
    }
    std::fclose(f);
  }
  // Can be freed now because the metrics table holds plain numbers and no pointers into the
  // layout.
  chalist_free(&cha);
  return status;
}

// ------------------------------------------------------------------ dates

namespace {
std::tm Now() {
  const std::time_t t = std::time(nullptr);
  std::tm out{};
  // Fills a local structure, where localtime would return a static one shared by the whole
  // process.
  localtime_r(&t, &out);
  return out;
}
}  // namespace
// tm_year counts from 1900 and tm_mon from 0, hence the additions here and in CurrentMonth.
int CurrentYear() { return Now().tm_year + 1900; }
int CurrentMonth() { return Now().tm_mon + 1; }
int CurrentDay() { return Now().tm_mday; }

// ------------------------------------------------------------------ writer

MetricsFileWriter::MetricsFileWriter(editorkit::CFontDocument* doc, const std::string& path) : m_pDoc(doc), m_strPath(path) {
  // Read as unsigned so that a body size above 32767 does not turn negative. Without a document it
  // is 0, and Scaled then leaves values unscaled.
  const int body = doc ? static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize)) : 0;
  m_nBody = body;
  m_fScale = body != 0 ? 1000.0f / static_cast<float>(body) : 1.0f;
  // The export goes to a temporary file beside the target, with the process id in its name so that
  // two processes do not share it. A file already at the target stays untouched until the
  // destructor renames this one.
  m_strTemp = path + ".part" + std::to_string(::getpid());
  // Opening may fail; the pointer is then null, and each write method and the destructor return at
  // once.
  m_file = std::fopen(m_strTemp.c_str(), "wb");
}

// Completes the export: the target appears, or is replaced, when the writer is destroyed. A failed
// write, close or rename removes the temporary file instead.
MetricsFileWriter::~MetricsFileWriter() {
  if (!m_file) return;
  // The error flag belongs to the open stream, so it must be read before fclose. The close has its
  // own test, since it writes out the last buffered bytes.
  const bool failed = std::ferror(m_file) != 0;
  const bool closed = std::fclose(m_file) == 0;
  std::error_code ec;
  if (failed || !closed) {
    std::filesystem::remove(m_strTemp, ec);
    return;
  }
  std::filesystem::rename(m_strTemp, m_strPath, ec);
  if (ec) std::filesystem::remove(m_strTemp, ec);
}

// Converts font units to thousandths of the body size, cut toward zero: 600 in a body of 1200
// gives 500.
long MetricsFileWriter::Scaled(double value) const {
  // Divided by the body size itself rather than multiplied by the rounded float factor, so
  // that a whole em (1200 of a body of 1200) is not cut to one unit less.
  const double v = std::trunc(m_nBody != 0 ? value * 1000.0 / m_nBody : value);
  return static_cast<long>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Fills the box in the order left, bottom, right, top, in font units. A glyph without points gets
// zeros and false, so that callers can keep it out of the font's overall box.
bool MetricsFileWriter::GlyphBox(const QKCharData& g, long box[4]) {
  const auto& h = g.m_header;
  if (g.PointCount() == 0) {
    box[0] = box[1] = box[2] = box[3] = 0;
    return false;
  }
  // AFM measures from the glyph's origin, its left edge at xmin - LSB.
  box[0] = h[9];
  box[1] = h[14];
  // The right edge is the left bearing plus the outline's width: LSB 20 with an outline from 100
  // to 480 gives 400.
  box[2] = static_cast<long>(h[9]) + (h[13] - h[12]);
  box[3] = h[15];
  return true;
}

void MetricsFileWriter::WriteAFMHeader(int minLeft, int maxRight, int minBottom, int maxTop, int count) {
  if (!m_file) return;
  const QKFontHeader& h = m_pDoc->m_header;
  // The words are read as unsigned and widened to double, so that the descender below can be
  // negated without wrapping.
  auto w = [&h](int word) { return static_cast<double>(static_cast<std::uint16_t>(h.Word(word))); };
  // The name field may fill all its bytes without a terminating zero, so its length is limited to
  // the field. Trailing blanks are dropped, and the file's own name stands in for an empty one.
  std::string name(h.m_szFontName, strnlen(h.m_szFontName, sizeof h.m_szFontName));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) name = std::filesystem::path(m_pDoc->GetPathName().str()).stem().string();
  if (name.empty()) name = "Untitled";
  char notice[160];
  std::snprintf(notice, sizeof notice, "Copyright (c) %ld Korrin type-production suite. All rights reserved.",
                static_cast<long>(CurrentYear()));
  std::fprintf(m_file, "StartFontMetrics 3.0\n");
  std::fprintf(m_file, "Comment %s\n", notice);
  std::fprintf(m_file, "Comment Creation Date: %ld/%ld/%ld\n", static_cast<long>(CurrentMonth()),
               static_cast<long>(CurrentDay()), static_cast<long>(CurrentYear()));
  std::fprintf(m_file, "FontName %s\n", name.c_str());
  std::fprintf(m_file, "FullName %s\n", name.c_str());
  // The header keeps the angle in tenths: 125 is written as 12.5.
  std::fprintf(m_file, "ItalicAngle %3.1f\n", h.Word(QKFontHeader::kAngle) / 10.0);
  std::fprintf(m_file, "Version 2.10\n");
  std::fprintf(m_file, "Notice %s\n", notice);
  std::fprintf(m_file, "EncodingScheme FontSpecific\n");
  // AFM wants left, bottom, right, top, which is not the order of this method's parameters.
  std::fprintf(m_file, "FontBBox %ld %ld %ld %ld\n", Scaled(minLeft), Scaled(minBottom), Scaled(maxRight),
               Scaled(maxTop));
  std::fprintf(m_file, "CapHeight %ld\n", Scaled(w(QKFontHeader::kCapHeight)));
  std::fprintf(m_file, "XHeight %ld\n", Scaled(w(QKFontHeader::kXHeight)));
  // The descender lies below the base line.
  std::fprintf(m_file, "Descender %ld\n", Scaled(-w(QKFontHeader::kDistance)));
  // What the body has left above the base line: a body of 1200 with a distance of 300 gives 900,
  // written as 750, beside a descender of -250.
  std::fprintf(m_file, "Ascender %ld\n", Scaled(w(QKFontHeader::kBodySize) - w(QKFontHeader::kDistance)));
  // The count comes before the character lines, so the caller must have settled which ones it will
  // write. ParseAFMCharMetrics refuses more lines than this number.
  std::fprintf(m_file, "StartCharMetrics %d\n", count);
}

void MetricsFileWriter::WriteAFMCharLine(const QKCharData& g, const char* name, long code) {
  if (!m_file) return;
  long box[4];
  // The result is not needed here: a glyph without points still gets its line, with a box of
  // zeros.
  GlyphBox(g, box);
  std::fprintf(m_file, "C %ld ; WX %ld ; N %s ; B %ld %ld %ld %ld ;\n", code,
               Scaled(static_cast<std::uint16_t>(g.m_header[8])), name, Scaled(box[0]), Scaled(box[1]),
               Scaled(box[2]), Scaled(box[3]));
}

// Writes number, LSB, RSB and total width in the font's own units, unscaled. ParseAFMCharMetrics
// reads this same form of four values back.
void MetricsFileWriter::WriteTextLine(const QKCharData& g) {
  if (!m_file) return;
  const auto& h = g.m_header;
  std::fprintf(m_file, " %ld;%ld;%ld;%ld\n", static_cast<long>(static_cast<std::uint16_t>(h[3])),
               static_cast<long>(h[9]), static_cast<long>(h[11]), static_cast<long>(static_cast<std::uint16_t>(h[8])));
}

void MetricsFileWriter::WriteAFMTrailer() {
  if (!m_file) return;
  std::fprintf(m_file, "EndCharMetrics\nEndFontMetrics\n");
}

// ------------------------------------------------------------------ the change

void ApplyMetricsChange(QKCharData& g, const MetricsChange& c, const AFMMetricsTable* table) {
  // Each mode only works out new bearings in lsb and rsb. The end of the function stores them and
  // derives the total width and both edges, which keeps these in step whatever the mode did.
  auto& h = g.m_header;
  int lsb = h[9], rsb = h[11];
  // W is the width of the outline alone and T the total with both bearings; both are unsigned
  // header words.
  const int W = static_cast<std::uint16_t>(h[10]), T = static_cast<std::uint16_t>(h[8]);
  // d spread over both sides, the odd unit to the right.
  auto spread = [&](int d) {
    // For d = 7 the left side gets 3 and the right 4; for d = -7 they get -3 and -4. The two parts
    // add up to d.
    const int half = d / 2;
    lsb += half;
    rsb += half + (d % 2 != 0 ? (d > 0 ? 1 : -1) : 0);
  };
  // D is the wanted sum of both bearings, shared in their present ratio. LSB 20 and RSB 60 with D
  // = 40 give 10 and 30; the right side takes the remainder, so rounding does not change the sum.
  auto proportional = [&](double D, int fallback) {
    const double S = static_cast<double>(static_cast<float>(lsb) + static_cast<float>(rsb));
    // The ratio is used only when both bearings are non-zero and have the same sign. Otherwise the
    // sum could be zero or the factor could throw the sides far apart, so the difference in total
    // width is spread evenly instead.
    if (S != 0.0 && static_cast<double>(lsb) * rsb > 0) {
      const double k = D / S;
      lsb = Cut16(lsb * k);
      rsb = Cut16(D - lsb);
    } else {
      spread(fallback);
    }
  };
  switch (c.mode) {
    case kMetricsAbsolute:
      // This is the one mode that looks at the check boxes: a side that is not ticked keeps its
      // bearing.
      if (c.bLSB) lsb = Cut16(c.fLSB);
      if (c.bRSB) rsb = Cut16(c.fRSB);
      break;
    case kMetricsAdd:
      lsb = Cut16(static_cast<float>(lsb) + c.fLSB);
      rsb = Cut16(static_cast<float>(rsb) + c.fRSB);
      break;
    case kMetricsScale:
      lsb = Cut16(static_cast<float>(lsb) * c.fLSB);
      rsb = Cut16(static_cast<float>(rsb) * c.fRSB);
      break;
    case kMetricsSymmetric:
      spread(Cut16(c.fWidth - static_cast<float>(T)));
      break;
    case kMetricsProportional:
      // The two arguments differ: the bearings must add up to the width minus the outline, while
      // the fallback needs the change from the present total.
      proportional(static_cast<double>(c.fWidth - static_cast<float>(W)), Cut16(c.fWidth - static_cast<float>(T)));
      break;
    case kMetricsShift:
      // Only the vertical part moves the points. The horizontal shift is carried by the bearings:
      // 5 more on the left and 5 less on the right move the glyph by 5 and keep its total width.
      Corvex_ShiftChar(&g, 0.0f, c.fShiftY);
      lsb = Cut16(static_cast<float>(lsb) + c.fShiftX);
      rsb = Cut16(static_cast<float>(rsb) - c.fShiftX);
      break;
    case kMetricsFromAFM:
    case kMetricsFromText:
    case kMetricsFromFont: {
      int l = 0, r = 0, total = 0;
      // A character that the table lacks keeps its bearings, but the total and the edges are still
      // derived again below.
      if (!FindAFMCharMetrics(table, static_cast<std::uint16_t>(h[3]), &l, &r, &total)) break;
      if (c.subMode != 1) {
        // The side bearings are taken; the outline's width stays.
        lsb = Cut16(static_cast<double>(l) * c.factor);
        rsb = Cut16(static_cast<double>(r) * c.factor);
      } else if (total >= 0) {
        // The factor brings the imported width into font units: 500 from an AFM file in a body of
        // 1200 gives 600. An outline of 400 then leaves 200 for the two bearings.
        const double wanted = std::trunc(static_cast<double>(total) * c.factor);
        proportional(wanted - W, static_cast<int>(wanted) - T);
      }
      break;
    }
    default: break;
  }
  h[9] = static_cast<std::int16_t>(lsb);
  h[11] = static_cast<std::int16_t>(rsb);
  // Total width is RSB plus outline plus LSB, so it must be set after both bearings are final.
  h[8] = static_cast<std::int16_t>(rsb + W + lsb);
  // The file takes the side bearings from the edges: left edge x = xmin - LSB, right
  // edge x = RSB + xmax.
  g.m_lLeftEdge = h[12] - h[9];
  g.m_lRightEdge = h[11] + h[13];
}

// ------------------------------------------------------------------ the command

namespace {

// The name and code of each character number of a layout table, as the table's look-up
// finds them (the first row of the number whose name is not empty, the first whose code
// is not negative), gathered in one pass over the rows.
struct LayoutNames {
  // The names point into the layout table's strings, so the table may be freed only after the last
  // look-up result has been used.
  std::unordered_map<std::int32_t, const char*> names;
  std::unordered_map<std::int32_t, long> codes;
  LayoutNames(const CHALIST& t, int korrin, int name, int code) {
    const ChaColumn* k = Column(&t, korrin);
    const ChaColumn* n = Column(&t, name);
    const ChaColumn* c = Column(&t, code);
    // If a column is missing or has no values, both maps stay empty and each look-up reports
    // nothing found.
    if (!k || !n || !c || !k->values || !n->values || !c->values) return;
    auto value = [](const ChaColumn* col, std::int32_t r) -> long {
      return chalist_value_kind(col->code) == CHA_SHORT ? static_cast<const std::int16_t*>(col->values)[r]
                                                        : static_cast<const std::int32_t*>(col->values)[r];
    };
    const auto* texts = static_cast<char* const*>(n->values);
    for (std::int32_t r = 0; r < t.lNoOfEntries; ++r) {
      const std::int32_t number = static_cast<std::int32_t>(value(k, r));
      // emplace leaves an existing entry alone, which is what keeps the first row. Name and code
      // are gathered separately and may come from different rows of the same number.
      if (texts[r] && *texts[r]) names.emplace(number, texts[r]);
      if (const long v = value(c, r); v >= 0) codes.emplace(number, v);
    }
  }
  const char* Name(std::int32_t n) const {
    const auto it = names.find(n);
    return it == names.end() ? nullptr : it->second;
  }
  long Code(std::int32_t n) const {
    const auto it = codes.find(n);
    return it == codes.end() ? -1 : it->second;
  }
};

}  // namespace

namespace editorkit {

// Without a dialog OnBatchMetrics returns before it changes anything.
std::unique_ptr<CMetricsDlg> FontAdminFrm::MakeMetricsDlg() { return nullptr; }

// Runs the dialog, then either exports the metrics of the chosen characters or changes them. The
// change modes first gather any imported values into one table, then read, change and buffer each
// character, and flush the buffer once at the end.
void FontAdminFrm::OnBatchMetrics() {
  if (!m_pDocument || m_bFontLost) return;
  const std::unique_ptr<CMetricsDlg> dialog = MakeMetricsDlg();
  if (!dialog) return;
  CMetricsDlg& dlg = *dialog;
  dlg.m_strLayoutFile = m_strChaFile;
  if (dlg.DoModal() != IDOK) return;
  // The layout path is taken over only after OK, so cancelling keeps the earlier one.
  m_strChaFile = dlg.m_strLayoutFile.str();
  CWaitCursor wait;
  CFontDocument* doc = m_pDocument;
  const FontFileLibrary& library = doc->Library();
  KorrinFileAccessParam& file = doc->m_file;
  // One mark for each possible 16-bit character number, so that the loops can pass over characters
  // the font does not have without trying to read them.
  std::vector<char> present(65536, 0);
  for (int n : doc->Numbers()) present[static_cast<std::uint16_t>(n)] = 1;
  const std::vector<int> run = BatchCharacters();

  if (dlg.m_nMode == kMetricsExport) {
    CFileDialog fd(FALSE, "*", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                   "TXT Files (*.txt)|*.txt|AFM Files (*.afm)|*.afm||", this);
    if (fd.DoModal() != IDOK) return;
    const std::string ext = Upper(fd.GetFileExt().str());
    // The writer lives until this branch returns, and its destructor then puts the finished file
    // in place.
    MetricsFileWriter writer(doc, fd.GetPathName().str());
    if (ext == "TXT") {
      for (int n : run) {
        QKCharData g;
        if (!present[static_cast<std::uint16_t>(n)] || library.Read(&file, n, &g) != 0) continue;
        writer.WriteTextLine(g);
      }
    } else if (ext == "AFM") {
      CHALIST cha;
      chalist_init(&cha);
      if (chalist_read(m_strChaFile.c_str(), &cha) != 0) {
        chalist_free(&cha);
        return;  // no message: the export file stays empty
      }
      const int korrin = chalist_find_key(cha, "KorrinNum"), ps = chalist_find_key(cha, "PSName"),
                an = chalist_find_key(cha, "ANNum");
      const char* missing = korrin < 0 ? "KorrinNum is not in the cha file"
                            : ps < 0   ? "PSName is not in the cha file"
                            : an < 0   ? "ANSNum is not in the cha file"
                                       : nullptr;
      if (missing) {
        chalist_free(&cha);
        AfxMessageBox(missing, MB_OK);
        return;
      }
      // Every character of the font is read once: its header gives the font's box, and the
      // characters of the run are written from what was read.
      std::unordered_map<int, std::unique_ptr<QKCharData>> glyphs;
      // The limits start reversed, so the first box replaces them all. If no glyph has points, the
      // left limit stays above the right one, which the test after the loop recognises.
      long minLeft = INT32_MAX, minBottom = INT32_MAX, maxRight = INT32_MIN, maxTop = INT32_MIN;
      for (int n : doc->Numbers()) {
        auto g = std::make_unique<QKCharData>();
        if (library.Read(&file, n, g.get()) != 0) continue;
        long box[4];
        if (MetricsFileWriter::GlyphBox(*g, box)) {  // a glyph without points has no extent
          minLeft = std::min(minLeft, box[0]);
          minBottom = std::min(minBottom, box[1]);
          maxRight = std::max(maxRight, box[2]);
          maxTop = std::max(maxTop, box[3]);
        }
        // Only the header is kept: the points are not written.
        g->FreeArrays();
        glyphs.emplace(n, std::move(g));
      }
      if (minLeft > maxRight) minLeft = minBottom = maxRight = maxTop = 0;  // nothing with points
      // Holds pointers only: the glyphs belong to the map above and the names to the layout table,
      // so both must last until the lines are written.
      struct Line {
        const QKCharData* glyph;
        const char* name;
        long code;
      };
      std::vector<Line> lines;
      const LayoutNames layout(cha, korrin, ps, an);
      for (int n : run) {
        const long code = layout.Code(n);
        const char* name = layout.Name(n);
        const auto it = glyphs.find(n);
        // A character is left out when the layout gives it no code or no name, or when it could
        // not be read from the font. The header counts the lines that remain.
        if (code < 0 || !name || it == glyphs.end()) continue;
        lines.push_back({it->second.get(), name, code});
      }
      writer.WriteAFMHeader(static_cast<int>(minLeft), static_cast<int>(maxRight), static_cast<int>(minBottom),
                            static_cast<int>(maxTop), static_cast<int>(lines.size()));
      for (const Line& l : lines) writer.WriteAFMCharLine(*l.glyph, l.name, l.code);
      // Freed only now, because the character lines above print names that live in the layout
      // table.
      chalist_free(&cha);
      writer.WriteAFMTrailer();
    }
    return;
  }

  // Tested after the export branch, since exporting only reads the font and is possible for a
  // read-only one too.
  if (doc->m_bReadOnly) {
    AfxMessageBox("The font " + doc->GetPathName().str() + " is open only for reading: nothing is changed.", MB_OK);
    return;
  }
  MetricsChange change;
  change.mode = dlg.m_nMode;
  change.subMode = dlg.m_nSubMode;
  change.bLSB = dlg.m_bLSB;
  change.bRSB = dlg.m_bRSB;
  change.fLSB = dlg.m_fLSB;
  change.fRSB = dlg.m_fRSB;
  change.fShiftX = dlg.m_fShiftX;
  change.fShiftY = dlg.m_fShiftY;
  change.fWidth = dlg.m_fWidth;
  AFMMetricsTable table;
  if (dlg.m_nMode == kMetricsFromAFM || dlg.m_nMode == kMetricsFromText) {
    const int status = ReadAFMCharMetrics(&table, dlg.m_strMetricsFile.GetString(), m_strChaFile.c_str());
    // Any status but 0 ends the command before a character is touched, even if the reader has
    // stored some entries.
    if (status != 0) {
      FreeAFMCharMetrics(&table);
      AfxMessageBox("Syntax error in cha file", MB_OK);
      return;
    }
    // AFM values count in thousandths of the body, so they are multiplied by body / 1000: a body
    // of 1200 gives 1.2.
    if (Upper(dlg.m_strFileExt) == "AFM")
      change.factor =
          static_cast<float>(static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize))) / 1000.0f;
  } else if (dlg.m_nMode == kMetricsFromFont) {
    // The other font on a unit of its own, only read.
    KorrinFileAccessParam other;
    other.m_nContainerKind = m_table.containerKind;
    other.m_nCommandCode = 4;
    other.m_nUnit = 32;
    other.m_nStatus = 0;
    const std::string path = dlg.m_strMetricsFile.str();
    // A path that does not fit the fixed field is refused, as snprintf would cut it and another
    // file might be opened.
    if (path.size() >= sizeof other.m_szFileName) {
      AfxMessageBox("File cannot be opened (the path is longer than 259 characters)", MB_OK);
      return;
    }
    std::snprintf(other.m_szFileName, sizeof other.m_szFileName, "%s", path.c_str());
    other.AllocIOBuffer();
    QKFontHeader header{};
    m_table.openExisting(&other, &header);
    if (other.m_nStatus != 0) {
      AfxMessageBox("File cannot be opened", MB_OK);
      return;
    }
    HGLOBAL index = nullptr;
    m_table.index(&other, &header, &index);
    std::vector<int> numbers;
    if (index) {
      // An index entry takes 6 bytes, three 16-bit words with the character number first. The
      // header's count is limited by the size of the block, so the loop stays inside it even if
      // the two disagree.
      const int count = std::min<int>(static_cast<std::uint16_t>(header.Word(QKFontHeader::kCharCount)),
                                      static_cast<int>(GlobalSize(index) / 6));
      HandleClass lock(index, 1);
      const auto* w = static_cast<const std::uint16_t*>(lock.Lock());
      for (int i = 0; w && i < count; ++i) numbers.push_back(w[3 * i]);
    }
    std::vector<AFMCharMetrics> entries;
    for (int n : numbers) {
      // A new glyph for each character, so that nothing is carried over from the one before.
      // Characters that cannot be read are left out of the table.
      QKCharData g;
      if (library.Read(&other, n, &g) != 0) continue;
      entries.push_back({n, g.m_header[9], g.m_header[11], static_cast<std::uint16_t>(g.m_header[8])});
    }
    m_table.close(&other);
    FreeHandle(&index);
    // Sorted, so that the look-up finds every character whatever the other font's order.
    StoreSorted(entries, &table);
  }
  // Characters are sorted by whether the library accepted the change. Those that are absent or
  // cannot be read enter neither list.
  std::vector<int> written, unwritten;
  int unwrittenStatus = 0;
  for (int n : run) {
    QKCharData g;
    if (!present[static_cast<std::uint16_t>(n)] || library.Read(&file, n, &g) != 0) continue;
    ApplyMetricsChange(g, change, &table);
    // Into the file's buffer; the buffer is written to the file once after the run.
    if (const int status = library.Write(&file, n, &g); status != 0) {
      // The status of the first failure is the one kept for the report.
      if (unwritten.empty()) unwrittenStatus = status;
      unwritten.push_back(n);
    } else {
      written.push_back(n);
    }
  }
  // With nothing accepted there is nothing to flush, and the views are not redrawn.
  if (!written.empty()) {
    if (const int status = library.Flush(&file); status != 0) {
      // Nothing of the run reached the file: the buffer is read again from it.
      unwritten.insert(unwritten.begin(), written.begin(), written.end());
      // A failed flush concerns the whole run, so its status replaces that of a single character.
      unwrittenStatus = status;
      doc->DropBuffer();
    } else {
      doc->UpdateAllViews(nullptr);  // the font's windows show the new metrics
    }
  }
  FreeAFMCharMetrics(&table);
  doc->ReportUnwritten(unwritten, unwrittenStatus);
}

}  // namespace editorkit
