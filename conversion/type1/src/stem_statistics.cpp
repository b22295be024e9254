// Font-wide stem statistics of the Type 1 generator: read from the statistics file beside
// the typeface, or computed from the stem classes that the characters' stem hints use.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine_qi_data.h"
#include "type1_hints.h"

namespace {

// Files larger than this are not statistics files.
constexpr long kStatisticsFileMax = 1L << 20;

int round_away(double v) {
  const double r = std::floor(std::fabs(v) + 0.5);
  return static_cast<int>(v < 0 ? -r : r);
}

// The leading integer of a field (blanks passed over first); false when it has none.
bool leading_integer(const std::string& s, std::size_t from, std::size_t to, long& value) {
  std::size_t i = from;
  while (i < to && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < to && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  // A failed read leaves value untouched, so the callers decide what a missing number means.
  if (i >= to || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  long v = 0;
  while (i < to && std::isdigit(static_cast<unsigned char>(s[i]))) {
    // Digits stop counting once the value has reached a million, which keeps a long digit run from
    // overflowing: 12345678 is read as 1234567. The remaining digits are still passed over.
    if (v < 1000000) v = v * 10 + (s[i] - '0');
    ++i;
  }
  value = negative ? -v : v;
  return true;
}

// Splits the text into lines (LF, CR or CR LF end a line).
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      // Empty lines are kept, since the reader finds the two standard widths by line position.
      lines.push_back(cur);
      cur.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  // A last line without a line end still counts, while a text that ends with one gets no extra
  // empty line.
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// The word and the position after it.
std::size_t first_word(const std::string& line, std::string& word) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  const std::size_t b = i;
  while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ',') ++i;
  word = line.substr(b, i - b);
  // This is the position of the separator itself. For "hstem,80," the first field is therefore
  // empty and gives a zero, which finish_direction drops.
  return i;
}

// Fills a direction from its values in file order.
void finish_direction(const std::vector<long>& values, int standard, T1StemStatistics& s) {
  s = T1StemStatistics{};
  s.standard = standard;
  // The limit applies to the values as read, before zeros are dropped, so a zero uses up one of
  // the places.
  const std::size_t n = std::min<std::size_t>(values.size(), kT1StemStatisticsMax);
  for (std::size_t i = 0; i < n; ++i) {
    const long v = values[i];
    if (v <= 0) continue;  // zeros are removed; a width below zero is no width
    s.widths[static_cast<std::size_t>(s.count++)] = static_cast<int>(v);
    // The first two positive values of the file are taken as the most frequent, so this must
    // happen before the widths are sorted. Values 95, 0, 80, 60 give the frequent pair 80 and 95
    // and the widths 60, 80, 95.
    if (s.frequent_count < 2) s.frequent[static_cast<std::size_t>(s.frequent_count++)] = static_cast<int>(v);
  }
  std::sort(s.widths.begin(), s.widths.begin() + s.count);
  if (s.frequent_count == 2 && s.frequent[0] > s.frequent[1]) std::swap(s.frequent[0], s.frequent[1]);
}

}  // namespace

// Both results are emptied first and filled only after the whole text has been read, so every
// nonzero return leaves them empty. A null or empty path counts as a missing file.
int read_stem_statistics_file(const char* path, T1StemStatistics& h, T1StemStatistics& v) {
  h = T1StemStatistics{};
  v = T1StemStatistics{};
  try {
    if (!path || !*path) return kT1StatisticsMissing;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return kT1StatisticsMissing;
    std::string text;
    char buffer[4096];
    std::size_t got;
    bool too_long = false;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
      text.append(buffer, got);
      // Checked after each block, so an oversized file is given up early. The loop is left by
      // break so that the file is still closed below; a file of exactly the limit is accepted.
      if (static_cast<long>(text.size()) > kStatisticsFileMax) {
        too_long = true;
        break;
      }
    }
    std::fclose(f);
    if (too_long) return kT1StatisticsMissing;
    const std::vector<std::string> lines = split_lines(text);
    if (lines.size() < 2) return kT1StatisticsMissing;
    long standard[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      std::string word;
      const std::size_t at = first_word(lines[static_cast<std::size_t>(k)], word);
      if (word.empty() || !leading_integer(lines[static_cast<std::size_t>(k)], at, lines[static_cast<std::size_t>(k)].size(), standard[k]))
        return kT1StatisticsMissing;
      // A negative width becomes 0 and a large one is held to the 16-bit maximum.
      standard[k] = std::clamp(standard[k], 0L, 32767L);
    }
    std::vector<long> values[2];
    for (std::size_t li = 2; li < lines.size(); ++li) {
      const std::string& line = lines[li];
      std::string word;
      std::size_t at = first_word(line, word);
      int dir = -1;
      // Only the beginning of the word is compared, so a longer word starting with "hstem" matches
      // too. Several lines of one direction add to the same list, and other lines are passed over.
      if (word.rfind("hstem", 0) == 0) dir = 0;
      else if (word.rfind("vstem", 0) == 0) dir = 1;
      if (dir < 0) continue;
      // Each value ends with a comma; text after the last comma is no value.
      std::size_t from = at;
      for (std::size_t i = at; i < line.size(); ++i) {
        if (line[i] != ',') continue;
        long value = 0;
        // An unreadable field becomes a zero, to be dropped later, and does not fail the file:
        // "hstem 80, x, 95, 100" yields 80, 0, 95, and the 100 is lost for want of a comma.
        if (!leading_integer(line, from, i, value)) value = 0;
        values[dir].push_back(value);
        from = i + 1;
      }
    }
    finish_direction(values[0], static_cast<int>(standard[0]), h);
    finish_direction(values[1], static_cast<int>(standard[1]), v);
    return 0;
  } catch (const std::bad_alloc&) {
    h = T1StemStatistics{};
    v = T1StemStatistics{};
    return kT1NoMemory;
  }
}

// Counts how often the stem hints of the listed characters use each stem class, then ranks the
// classes by use and scales their widths. There is no status: a null typeface, a missing record or
// lack of memory shows as empty statistics.
void compute_stem_statistics_t1(QI_FILE* typeface, std::span<const long> numbers, int count, float scale,
                                T1StemStatistics& h, T1StemStatistics& v) {
  h = T1StemStatistics{};
  v = T1StemStatistics{};
  if (!typeface) return;
  try {
    // The smaller of the stated count and the real table size bounds every class index used below.
    const int classes = std::max(0, std::min<int>(typeface->fort.count, static_cast<int>(typeface->fort.first.size())));
    std::vector<long> uses[2] = {std::vector<long>(static_cast<std::size_t>(classes), 0),
                                 std::vector<long>(static_cast<std::size_t>(classes), 0)};
    std::unique_ptr<CharacterRecord, void (*)(CharacterRecord*)> record(new_character_record(1000, 10000),
                                                                        free_character_record);
    if (!record) return;
    const int n = std::clamp(count, 0, static_cast<int>(numbers.size()));
    for (int i = 0; i < n; ++i) {
      long number = numbers[static_cast<std::size_t>(i)];
      if (number <= 0) continue;
      std::printf("doing statistical evaluations on char %ld \n", number);
      record->pair_lists = qi_pair_lists(*typeface);
      // A character that cannot be read or has no hints is left out, and the count goes on with
      // the next one.
      if (qi_character_io(1, typeface, *record, number) != 0 || !record->hints) continue;
      for (int dir = 0; dir < 2; ++dir)
        for (int kind : {dir == 0 ? 4 : 5, dir == 0 ? 9 : 10}) {
          const HintList& l = record->hints->Kind(kind);
          // The class index is the third word of an entry, so shorter entries carry none. The test
          // also keeps the division below from dividing by zero.
          if (l.Words() < 3) continue;
          const int entries = std::min<int>(l.count, static_cast<int>(l.entries.size() / static_cast<std::size_t>(l.Words())));
          for (int e = 0; e < entries; ++e) {
            const int c = l.Entry(e)[2];
            if (c >= 0 && c < classes) ++uses[dir][static_cast<std::size_t>(c)];
          }
        }
    }
    for (int dir = 0; dir < 2; ++dir) {
      T1StemStatistics& s = dir == 0 ? h : v;
      std::vector<int> order;
      for (int c = 0; c < classes; ++c)
        if (uses[dir][static_cast<std::size_t>(c)] > 0) order.push_back(c);
      // The list is filled in ascending class order and the sort is stable, so classes with equal
      // use keep the lower index first. Uses of 3, 9 and 9 give the order 1, 2, 0, and class 1
      // supplies the standard width.
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return uses[dir][static_cast<std::size_t>(a)] > uses[dir][static_cast<std::size_t>(b)];
      });
      // Cutting after the sort by use drops the least used classes; the order by width must wait
      // until the end.
      if (order.size() > kT1StemStatisticsMax) order.resize(kT1StemStatisticsMax);
      for (int c : order) {
        const int w = round_away(static_cast<double>(typeface->fort.first[static_cast<std::size_t>(c)]) * scale);
        // The first class in the order is the most used one, so its width becomes the standard.
        if (s.count == 0) s.standard = w;
        if (s.frequent_count < 2) s.frequent[static_cast<std::size_t>(s.frequent_count++)] = w;
        s.widths[static_cast<std::size_t>(s.count++)] = w;
      }
      std::sort(s.widths.begin(), s.widths.begin() + s.count);
      if (s.frequent_count == 2 && s.frequent[0] > s.frequent[1]) std::swap(s.frequent[0], s.frequent[1]);
    }
  } catch (const std::bad_alloc&) {
    // The first direction may already be complete when memory runs out; both are emptied so that
    // no half result is used.
    h = T1StemStatistics{};
    v = T1StemStatistics{};
  }
}
