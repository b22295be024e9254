/*
 * Reads the column headings of a character table file and turns written lists of character codes
 * into sorted arrays. The two halves share no state, and both hand out malloc memory that the
 * matching free function gives back. A CHALIST must pass through chalist_init before its first
 * chalist_read, because the read starts by freeing what the table holds. In the same way
 * chargroups_parse needs a CharGroups prepared by chargroups_init, which also sets the limits the
 * codes are checked against.
 */
#include "cha_list.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
// Uses malloc, so the copies are released with std::free; null when memory runs out.
char* dup(const std::string& s) {
  char* p = static_cast<char*>(std::malloc(s.size() + 1));
  if (p) std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// Lines of at most 255 characters (the rest of a longer line is the next line); CR and
// LF end a line.
bool read_line(std::FILE* f, std::string& line) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') return true;
    // CR is dropped wherever it stands; only LF ends the line here.
    if (c == '\r') continue;
    line += static_cast<char>(c);
    // Returns before the line end is read, so a line of exactly 255 characters is followed by an
    // empty one.
    if (line.size() == 255) return true;
  }
  return any;
}
}  // namespace

CHALIST* chalist_init(CHALIST* t) {
  if (t) *t = CHALIST{nullptr, 0, nullptr};
  return t;
}

// Returns 0 when read, 1 when the file cannot be opened, 2 for no table or no memory, 3 for a
// malformed file. After a failure the table is empty.
std::int16_t chalist_read(const char* path, CHALIST* t) {
  if (!t) return 2;
  // Comes before path is used, so path must not be the table's own pszFile.
  chalist_free(t);
  std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return 1;
  bool version = false, start = false, end = false;
  std::vector<std::string> header;
  bool haveHeader = false;
  std::string line;
  while (read_line(f, line)) {
    if (!line.empty() && (line[0] == 'c' || line[0] == 'C')) continue;  // comment
    if (line.find("Version 002.000") != std::string::npos) version = true;
    if (!start) {
      if (line.find("Starttable") != std::string::npos) start = true;
      continue;
    }
    if (!haveHeader) {
      // The first line with a semicolon is the header row. "INDEX;ANNum;;PSNum;" gives four
      // fields: the blank one in the middle keeps later columns in position, the blank one at the
      // end is left out.
      if (line.find(';') == std::string::npos) continue;
      haveHeader = true;
      size_t pos = 0;
      while (true) {
        const size_t semi = line.find(';', pos);
        const std::string field = trim(line.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos));
        if (semi == std::string::npos) {
          if (!field.empty()) header.push_back(field);
          break;
        }
        header.push_back(field);
        pos = semi + 1;
      }
      continue;
    }
    if (line.find("Endtable") != std::string::npos) {
      end = true;
      break;
    }
  }
  std::fclose(f);
  // The last limit is the largest value sNoOfKeys can hold.
  if (!version || !start || !haveHeader || !end || header.empty() || header.size() > 32767) return 3;
  t->pChaColomn = static_cast<ChaColumn*>(std::calloc(header.size(), sizeof(ChaColumn)));
  t->pszFile = dup(path);
  if (!t->pChaColomn || !t->pszFile) {
    chalist_free(t);
    return 2;
  }
  for (size_t i = 0; i < header.size(); ++i) {
    // The code is the column's position counted from 1, except for INDEX: "INDEX;ANNum" gives 0
    // and 2.
    t->pChaColomn[i].code = header[i] == "INDEX" ? 0 : static_cast<int>(i) + 1;
    t->pChaColomn[i].name = dup(header[i]);
    // Raised before the name is checked, so that chalist_free reaches every name copied so far.
    t->sNoOfKeys = static_cast<std::int16_t>(i + 1);
    if (!t->pChaColomn[i].name) {
      chalist_free(t);
      return 2;
    }
  }
  return 0;
}

void chalist_free(CHALIST* t) {
  if (!t) return;
  if (t->pChaColomn)
    for (int i = 0; i < t->sNoOfKeys; ++i) std::free(t->pChaColomn[i].name);
  std::free(t->pChaColomn);
  std::free(t->pszFile);
  chalist_init(t);
}

std::int16_t chalist_key_count(const CHALIST& t) { return t.sNoOfKeys; }

// Case matters. INDEX gives 0 even when the table has no such column; -1 means unknown.
int chalist_find_key(const CHALIST& t, const char* name) {
  if (!name) return -1;
  if (std::strcmp(name, "INDEX") == 0) return 0;
  for (int i = 0; i < t.sNoOfKeys; ++i)
    if (t.pChaColomn[i].name && std::strcmp(t.pChaColomn[i].name, name) == 0) return t.pChaColomn[i].code;
  return -1;
}

// ---------------------------------------------------------------------------------------

void chargroups_init(CharGroups* g, std::int32_t minCode, std::int32_t maxCode) {
  if (!g) return;
  *g = CharGroups{minCode, maxCode, 0, nullptr, nullptr};
}

// Leaves lMin and lMax alone, since chargroups_parse calls this first and then checks against
// them.
void chargroups_free(CharGroups* g) {
  if (!g) return;
  std::free(g->plCodes);
  std::free(g->pbMarks);
  g->plCodes = nullptr;
  g->pbMarks = nullptr;
  g->lCount = 0;
}

// Tidies the text without checking the codes: " Latin  A : 65 ,, 70 - 80," becomes "Latin A: 65,
// 70-80". The caller frees the result.
char* chargroups_normalize(const char* text) {
  const std::string s(text ? text : "");
  const size_t colon = s.find(':');
  std::string out;
  std::string list = s;
  if (colon != std::string::npos) {
    std::string name;
    bool blank = false;
    for (size_t i = 0; i < colon; ++i) {
      const char c = s[i];
      if (std::isspace(static_cast<unsigned char>(c))) {
        if (!name.empty() && !blank) name += c;  // the first character of a run
        blank = true;
      } else {
        name += c;
        blank = false;
      }
    }
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    out = name + ": ";
    list = s.substr(colon + 1);
  }
  std::string codes;
  char last = ',';  // a comma at the start of the list is dropped
  for (const char c : list) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (c == ',') {
      if (last != ',') codes += ", ";
    } else {
      codes += c;
    }
    last = c;
  }
  while (!codes.empty() && (codes.back() == ' ' || codes.back() == ',')) codes.pop_back();
  out += codes;
  return dup(out);
}

namespace {
bool parse_number(const std::string& s, size_t& i, std::int64_t& v) {
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  v = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    v = v * 10 + (s[i++] - '0');
    // Tested after each digit, so v cannot overflow however long the number is.
    if (v > 0xFFFFFFFFLL) return false;
  }
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return true;
}
}  // namespace

// Returns 0 for a good list, 1 for no memory, 2 for a bad one. With countOnly the text is only
// checked, yet the old codes are still freed.
int chargroups_parse(CharGroups* g, const char* text, int countOnly) {
  if (!g) return 2;
  chargroups_free(g);
  const std::string s(text ? text : "");
  const size_t colon = s.find(':');
  const std::string list = colon == std::string::npos ? s : s.substr(colon + 1);
  // The map sorts the codes and merges repeats, the later mark winning: "70,65-66,65" gives 65
  // with mark 1, 66 with 2 and 70 with 1.
  std::map<std::int32_t, unsigned char> codes;
  size_t pos = 0;
  while (pos <= list.size()) {
    const size_t comma = list.find(',', pos);
    const std::string item = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    pos = comma == std::string::npos ? list.size() + 1 : comma + 1;
    bool blank = true;
    for (const char c : item)
      if (!std::isspace(static_cast<unsigned char>(c))) blank = false;
    if (blank) continue;
    size_t i = 0;
    std::int64_t a = 0, b = 0;
    if (!parse_number(item, i, a)) return 2;
    bool range = false;
    if (i < item.size() && item[i] == '-') {
      ++i;
      if (!parse_number(item, i, b)) return 2;
      range = true;
    } else {
      b = a;
    }
    if (i != item.size() || a < g->lMin || b > g->lMax || b < a) return 2;
    if (!countOnly)
      for (std::int64_t c = a; c <= b; ++c) codes[static_cast<std::int32_t>(c)] = range ? 2 : 1;
  }
  if (countOnly || codes.empty()) return 0;
  g->plCodes = static_cast<std::int32_t*>(std::malloc(codes.size() * sizeof(std::int32_t)));
  g->pbMarks = static_cast<unsigned char*>(std::malloc(codes.size()));
  if (!g->plCodes || !g->pbMarks) {
    chargroups_free(g);
    return 1;
  }
  for (const auto& [code, mark] : codes) {
    g->plCodes[g->lCount] = code;
    g->pbMarks[g->lCount] = mark;
    ++g->lCount;
  }
  return 0;
}
