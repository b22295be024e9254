// The layout table module: reader, queries, export check, translation maps, code
// groups and the shared line reader.
#include "cha_list.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
const char* const kNames[kChaKeyNames] = {
    "INDEX", "KorrinNum", "KorrinComp", "PSNum", "PSName", "QDNum", "ANNum", "HPNum", "IFNum",
    "CGNum", "ISONum", "UNINum", "CharClass", "StatClass", "KernClass", "JISNum", "JEFNum",
    "KUTENNum", "KenjiBangoNum", "GlyInd", "GBNum", "SJISNum", "PixSizeX", "PixSizeY", "GridX",
    "GridY", "YMin", "YMax", "LSB", "RSB", "MSGB", "MSB5", "MacGB", "MacB5", "KorrinVNum",
    "PCSJNum", "CID", "CIDFontNum", "TTFontNum", "KJNum", "KJISNum", "DKUTENNum", "UNINumUp",
    "ANNumLat1", "QDNumLat1", "ANNumLat2", "QDNumLat2", "ANNumGr", "QDNumGr", "ANNumTu",
    "QDNumTu", "ANNumCy", "QDNumCy", "ANNumHe", "QDNumHe", "ANNumBa", "QDNumRo", "ANNumSym",
    "QDNumSym", "ANNumKazahk", "QDNumKazahk", "ANNumUzbek", "QDNumUzbek", "GlyIndMAC",
    "SJISNumMAC", "QDNumMAC", "MACPSName", "UPRESS", "UNKNOWN"};

constexpr int kLineBytes = 256;

char* dup(const std::string& s) {
  char* p = static_cast<char*>(std::malloc(s.size() + 1));
  if (p) std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

bool is_metric(int code) { return code >= CHA_YMin && code <= CHA_RSB; }

bool is_comment(const char* line) { return line[0] == 'c' || line[0] == 'C'; }

// The line without its final line feed.
std::string content(const char* line) {
  std::string s(line);
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

// Fields counted as the first pass counts them: one, and one more for every ';' that is
// followed by further characters.
int count_fields(const std::string& s) {
  int n = 1;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == ';' && i + 1 < s.size()) ++n;
  return n;
}

// The fields of a line, split at ';' (a last empty piece after a final ';' is no field).
std::vector<std::string> split_fields(const std::string& s) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (true) {
    const size_t semi = s.find(';', pos);
    if (semi == std::string::npos) {
      out.push_back(s.substr(pos));
      break;
    }
    out.push_back(s.substr(pos, semi - pos));
    pos = semi + 1;
    if (pos >= s.size()) break;
  }
  return out;
}

std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

const ChaKeyNames kStandardKeys{kNames, kChaKeyNames};

// Matching starts at name 1: a header "INDEX" is an unknown column as well.
int code_of_name(const ChaKeyNames& keys, const std::string& name) {
  for (int c = 1; c <= keys.count - 2; ++c)
    if (keys.names[c] && name == keys.names[c]) return c;
  return keys.count - 1;
}

// A number field: decimal, else hexadecimal after a leading x or X; false when empty.
bool parse_number(const std::string& field, long& value) {
  const char* s = field.c_str();
  while (*s && std::isspace(static_cast<unsigned char>(*s))) ++s;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s, &end, 10);
  if (end == s) {
    if (*s != 'x' && *s != 'X') return false;
    const char* h = s + 1;
    v = std::strtol(h, &end, 16);
    if (end == h) return false;
  }
  value = v;
  return true;
}

std::int32_t clamp32(long v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

std::int32_t empty_long(int code) { return is_metric(code) ? kChaNoMetric : -1; }

// Stores field `field` of a row into column c at row r; false when memory runs out.
bool store_value(ChaColumn& c, std::int32_t r, const std::string* field) {
  const int kind = c.kind;
  if (kind == CHA_STRING) {
    char* t = dup(field ? trim(*field) : std::string());
    if (!t) return false;
    static_cast<char**>(c.values)[r] = t;
    return true;
  }
  long v = 0;
  const bool present = field && parse_number(*field, v);
  if (kind == CHA_SHORT)
    static_cast<std::int16_t*>(c.values)[r] = present ? static_cast<std::int16_t>(v) : std::int16_t{-1};
  else
    static_cast<std::int32_t*>(c.values)[r] = present ? clamp32(v) : empty_long(c.code);
  return true;
}

bool values_equal(const ChaColumn& c, std::int32_t r, const void* key) {
  switch (c.kind) {
    case CHA_SHORT: return static_cast<const std::int16_t*>(c.values)[r] == *static_cast<const std::int16_t*>(key);
    case CHA_STRING: {
      const char* t = static_cast<char* const*>(c.values)[r];
      return t && std::strcmp(t, static_cast<const char*>(key)) == 0;
    }
    default: return static_cast<const std::int32_t*>(c.values)[r] == *static_cast<const std::int32_t*>(key);
  }
}

// Appends value r of column c to the results; true when the capacity is reached.
bool append(const ChaColumn& c, std::int32_t r, std::int16_t* count, void* results, std::int16_t capacity) {
  switch (c.kind) {
    case CHA_SHORT: static_cast<std::int16_t*>(results)[*count] = static_cast<const std::int16_t*>(c.values)[r]; break;
    case CHA_STRING: static_cast<const char**>(results)[*count] = static_cast<char* const*>(c.values)[r]; break;
    default: static_cast<std::int32_t*>(results)[*count] = static_cast<const std::int32_t*>(c.values)[r]; break;
  }
  ++*count;
  return *count >= capacity;
}

void report(ChaMessageProc callback, const char* text) {
  if (!callback) return;
  std::string copy(text);
  callback(0, copy.data());
}
}  // namespace

const char* const* chalist_key_names() { return kNames; }
const ChaKeyNames& chalist_standard_keys() { return kStandardKeys; }

int chalist_value_kind_in(const ChaKeyNames& keys, int code) {
  if (code == keys.count - 1) return CHA_STRING;  // unknown columns keep their texts
  switch (code) {
    case CHA_PSNum: case CHA_QDNum: case CHA_ANNum: return CHA_SHORT;
    case CHA_PSName: case CHA_KernClass: return CHA_STRING;
    default: return CHA_LONG;
  }
}

int chalist_value_kind(int code) { return chalist_value_kind_in(kStandardKeys, code); }

bool chalist_value_present(const ChaColumn& c, std::int32_t r) {
  if (!c.values) return false;
  switch (c.kind) {
    case CHA_SHORT: return static_cast<const std::int16_t*>(c.values)[r] >= 0;
    case CHA_STRING: {
      const char* t = static_cast<char* const*>(c.values)[r];
      return t && *t;
    }
    default: {
      const std::int32_t v = static_cast<const std::int32_t*>(c.values)[r];
      return is_metric(c.code) ? v != kChaNoMetric : v >= 0;
    }
  }
}

CHALIST* chalist_init(CHALIST* t) {
  if (t) *t = CHALIST{nullptr, nullptr, 0, 0, nullptr};
  return t;
}

void chalist_free(CHALIST* t) {
  if (!t) return;
  if (t->pChaColomn) {
    for (int i = 0; i < t->sNoOfKeys; ++i) {
      ChaColumn& c = t->pChaColomn[i];
      if (c.values && c.kind == CHA_STRING) {
        char** texts = static_cast<char**>(c.values);
        for (std::int32_t r = 0; r < t->lNoOfEntries; ++r) std::free(texts[r]);
      }
      std::free(c.values);
      std::free(c.name);
    }
  }
  std::free(t->pChaColomn);
  std::free(t->pchName);
  if (t->file) std::fclose(t->file);
  chalist_init(t);
}

std::int16_t chalist_read(const char* path, CHALIST* t) { return chalist_read_keys(path, t, kStandardKeys); }

std::int16_t chalist_read_keys(const char* path, CHALIST* t, const ChaKeyNames& keys) {
  if (!t || !keys.names || keys.count < 2) return 2;
  if (!path) return 1;
  t->pchName = dup(path);
  if (!t->pchName) return 2;
  t->file = std::fopen(path, "r");
  if (!t->file) return 1;
  char line[kLineBytes];
  // First pass: the markers, the header's field count and the rows.
  long lineNo = 0, headerLine = 0;
  bool version = false, start = false, end = false;
  int fields = 0;
  std::int32_t rows = 0;
  while (cha_read_line(line, kLineBytes, t->file)) {
    ++lineNo;
    if (is_comment(line)) continue;
    if (std::strstr(line, "Version 002.000")) version = true;
    if (!start) {
      if (std::strstr(line, "Starttable")) start = true;
      continue;
    }
    if (!headerLine) {
      if (std::strchr(line, ';')) {
        headerLine = lineNo;
        fields = count_fields(content(line));
      }
      continue;
    }
    if (std::strstr(line, "Endtable")) {
      end = true;
      break;
    }
    if (std::strchr(line, ';') && rows < INT32_MAX) ++rows;
  }
  if (!end) {
    // the version text may stand after the table as well
    while (!version && cha_read_line(line, kLineBytes, t->file))
      if (!is_comment(line) && std::strstr(line, "Version 002.000")) version = true;
  } else if (!version) {
    while (cha_read_line(line, kLineBytes, t->file))
      if (!is_comment(line) && std::strstr(line, "Version 002.000")) {
        version = true;
        break;
      }
  }
  if (!version || !start || !headerLine || !end) {
    std::fclose(t->file);
    t->file = nullptr;
    return 3;
  }
  // Second pass.
  std::rewind(t->file);
  t->pChaColomn = static_cast<ChaColumn*>(std::calloc(static_cast<size_t>(fields), sizeof(ChaColumn)));
  if (!t->pChaColomn) return 2;
  lineNo = 0;
  while (lineNo < headerLine && cha_read_line(line, kLineBytes, t->file)) ++lineNo;
  if (lineNo < headerLine) return 3;  // the file changed between the passes
  {
    const std::vector<std::string> names = split_fields(content(line));
    for (int i = 0; i < fields; ++i) {
      ChaColumn& c = t->pChaColomn[i];
      c.code = code_of_name(keys, i < static_cast<int>(names.size()) ? trim(names[static_cast<size_t>(i)]) : std::string());
      c.kind = chalist_value_kind_in(keys, c.code);
      c.name = dup(keys.names[c.code] ? keys.names[c.code] : "");
      t->sNoOfKeys = static_cast<std::int16_t>(i + 1);
      if (!c.name) return 2;
      const size_t element = c.kind == CHA_SHORT ? 2 : c.kind == CHA_STRING ? sizeof(char*) : 4;
      c.values = std::calloc(rows > 0 ? static_cast<size_t>(rows) : 1, element);
      if (!c.values) return 2;
    }
  }
  while (t->lNoOfEntries < rows && cha_read_line(line, kLineBytes, t->file)) {
    if (is_comment(line)) continue;
    if (std::strstr(line, "Endtable")) break;
    if (!std::strchr(line, ';')) continue;
    const std::vector<std::string> values = split_fields(content(line));
    const std::int32_t r = t->lNoOfEntries;
    for (int i = 0; i < fields; ++i) {
      const std::string* f = i < static_cast<int>(values.size()) ? &values[static_cast<size_t>(i)] : nullptr;
      if (!store_value(t->pChaColomn[i], r, f)) {
        // the texts stored so far in this row are freed with the table
        for (int k = 0; k < fields; ++k) {
          ChaColumn& c = t->pChaColomn[k];
          if (c.kind == CHA_STRING) {
            char** texts = static_cast<char**>(c.values);
            std::free(texts[r]);
            texts[r] = nullptr;
          }
        }
        return 2;
      }
    }
    ++t->lNoOfEntries;
  }
  // Rows the second pass did not find (the file changed) stay empty.
  while (t->lNoOfEntries < rows) {
    for (int i = 0; i < fields; ++i)
      if (!store_value(t->pChaColomn[i], t->lNoOfEntries, nullptr)) return 2;
    ++t->lNoOfEntries;
  }
  std::fclose(t->file);
  t->file = nullptr;
  return 0;
}

std::int32_t chalist_entry_count(const CHALIST& t) { return t.lNoOfEntries; }
std::int16_t chalist_key_count(const CHALIST& t) { return t.sNoOfKeys; }

int chalist_find_key(const CHALIST& t, const char* name) {
  if (!name) return -1;
  if (std::strcmp(name, "INDEX") == 0) return 0;
  for (int i = 0; i < t.sNoOfKeys; ++i)
    if (t.pChaColomn[i].name && std::strcmp(t.pChaColomn[i].name, name) == 0) return t.pChaColomn[i].code;
  return -1;
}

std::int16_t chalist_count_key(const CHALIST& t, int code) {
  if (code == 0) return 1;
  std::int16_t n = 0;
  for (int i = 0; i < t.sNoOfKeys; ++i)
    if (t.pChaColomn[i].code == code) ++n;
  return n;
}

std::int32_t chalist_count_values(const CHALIST& t, int code) {
  if (code == -1) return 0;
  if (code == 0) return t.lNoOfEntries;
  std::int32_t n = 0;
  for (int i = 0; i < t.sNoOfKeys; ++i) {
    const ChaColumn& c = t.pChaColomn[i];
    if (c.code != code) continue;
    for (std::int32_t r = 0; r < t.lNoOfEntries; ++r)
      if (chalist_value_present(c, r)) ++n;
  }
  return n;
}

std::int32_t chalist_max_value(const CHALIST& t, int code) {
  if (code == -1) return -1;
  if (code == 0) return t.lNoOfEntries - 1;
  if (t.lNoOfEntries <= 0) return -1;
  bool first = true;
  std::int32_t best = -1;
  for (int i = 0; i < t.sNoOfKeys; ++i) {
    const ChaColumn& c = t.pChaColomn[i];
    if (c.code != code || !c.values) continue;
    if (c.kind == CHA_STRING) return -1;  // all columns of a code share its kind
    for (std::int32_t r = 0; r < t.lNoOfEntries; ++r) {
      const std::int32_t v = c.kind == CHA_SHORT
                                 ? static_cast<const std::int16_t*>(c.values)[r]
                                 : static_cast<const std::int32_t*>(c.values)[r];
      if (first || v > best) best = v;
      first = false;
    }
  }
  return best;
}

void* chalist_column_data(const CHALIST& t, int code) {
  if (code <= 0) return nullptr;
  for (int i = 0; i < t.sNoOfKeys; ++i)
    if (t.pChaColomn[i].code == code) return t.pChaColomn[i].values;
  return nullptr;
}

std::int16_t chalist_lookup(const CHALIST& t, int keyCode, int resultCode, const void* key,
                            std::int16_t* count, void* results, std::int16_t capacity) {
  std::int16_t dummy = 0;
  if (!count) count = &dummy;
  *count = 0;
  if (keyCode == -1 || resultCode == -1) return 1;
  if (!key || !results || capacity <= 0) return 1;
  if (keyCode == 0) {
    const std::int32_t r = *static_cast<const std::int32_t*>(key);
    if (r < 0 || r >= t.lNoOfEntries) return 0;
    for (int i = 0; i < t.sNoOfKeys; ++i) {
      const ChaColumn& c = t.pChaColomn[i];
      if (c.code != resultCode || !chalist_value_present(c, r)) continue;
      if (append(c, r, count, results, capacity)) return 1;
    }
    return 0;
  }
  for (int i = 0; i < t.sNoOfKeys; ++i) {
    const ChaColumn& k = t.pChaColomn[i];
    if (k.code != keyCode || !k.values) continue;
    for (std::int32_t j = 0; j < t.lNoOfEntries; ++j) {
      if (!values_equal(k, j, key)) continue;
      if (resultCode == 0) {
        static_cast<std::int32_t*>(results)[(*count)++] = j;
        if (*count >= capacity) return 1;
        continue;
      }
      for (int m = 0; m < t.sNoOfKeys; ++m) {
        const ChaColumn& c = t.pChaColomn[m];
        if (c.code != resultCode || !chalist_value_present(c, j)) continue;
        if (append(c, j, count, results, capacity)) return 1;
      }
    }
  }
  return 0;
}

int chalist_dump(const char* path, const char* title, const CHALIST& t) {
  std::FILE* f = path ? std::fopen(path, "w") : nullptr;
  if (!f) return 1;
  if (title) std::fprintf(f, "********  %s  ********\n\n", title);
  std::fprintf(f, "pchName: %s\n", t.pchName ? t.pchName : "");
  std::fprintf(f, "sNoOfKeys: %d\n", t.sNoOfKeys);
  std::fprintf(f, "lNoOfEntries: %ld\n", static_cast<long>(t.lNoOfEntries));
  std::fprintf(f, "pChaColomn: \n");
  if (t.sNoOfKeys > 0 && t.pChaColomn) {
    const int n = t.sNoOfKeys;
    auto sep = [&](int i) { std::fputs(i + 1 < n ? " ; " : "\n", f); };
    for (int i = 0; i < n; ++i) {
      std::fprintf(f, "%ld", static_cast<long>(t.pChaColomn[i].code));
      sep(i);
    }
    for (int i = 0; i < n; ++i) {
      std::fprintf(f, "%s", t.pChaColomn[i].name ? t.pChaColomn[i].name : "");
      sep(i);
    }
    for (std::int32_t r = 0; r < t.lNoOfEntries; ++r)
      for (int i = 0; i < n; ++i) {
        const ChaColumn& c = t.pChaColomn[i];
        switch (c.kind) {
          case CHA_SHORT: std::fprintf(f, "%d", static_cast<const std::int16_t*>(c.values)[r]); break;
          case CHA_STRING: {
            const char* s = static_cast<char* const*>(c.values)[r];
            std::fprintf(f, "%s", s ? s : "");
            break;
          }
          default: std::fprintf(f, "%ld", static_cast<long>(static_cast<const std::int32_t*>(c.values)[r])); break;
        }
        sep(i);
      }
  }
  std::fclose(f);
  return 0;
}

std::int16_t chalist_translation_table(const char* path, const char* fromName, const char* toName,
                                       unsigned char map[256]) {
  for (int i = 0; i < 256; ++i) map[i] = static_cast<unsigned char>(i);
  CHALIST t;
  chalist_init(&t);
  const std::int16_t status = chalist_read(path, &t);
  if (status != 0) {
    chalist_free(&t);
    return status;
  }
  const int from = chalist_find_key(t, fromName), to = chalist_find_key(t, toName);
  std::int16_t result = 0;
  if (from == -1 || to == -1) {
    result = -1;
  } else {
    for (int i = 0; i < 256; ++i) {
      std::int16_t count = 0;
      const std::int16_t k16 = static_cast<std::int16_t>(i);
      const std::int32_t k32 = i;
      const void* key = chalist_value_kind(from) == CHA_SHORT ? static_cast<const void*>(&k16) : &k32;
      if (chalist_value_kind(from) == CHA_STRING) continue;  // a text column maps no byte
      if (chalist_value_kind(to) == CHA_STRING) {
        const char* out[1];
        chalist_lookup(t, from, to, key, &count, out, 1);
        continue;  // texts carry no byte value
      }
      if (chalist_value_kind(to) == CHA_SHORT) {
        std::int16_t out = 0;
        chalist_lookup(t, from, to, key, &count, &out, 1);
        if (count == 1) map[i] = static_cast<unsigned char>(out & 0xFF);
      } else {
        std::int32_t out = 0;
        chalist_lookup(t, from, to, key, &count, &out, 1);
        if (count == 1) map[i] = static_cast<unsigned char>(out & 0xFF);
      }
    }
  }
  chalist_free(&t);
  return result;
}

char* translate_string(char* dst, const char* src, const unsigned char map[256], int dstSize) {
  if (!dst || dstSize <= 0) return dst;
  const size_t len = src ? std::strlen(src) : 0;
  const size_t n = std::min(len, static_cast<size_t>(dstSize - 1));
  for (size_t i = 0; i < n; ++i) dst[i] = static_cast<char>(map[static_cast<unsigned char>(src[i])]);
  dst[n] = '\0';
  return dst;
}

int chalist_check(const char* path, const char* encodingKey, ChaMessageProc callback, int flags) {
  if (flags == 0) return 0;
  CHALIST t;
  chalist_init(&t);
  char text[1024];
  const int status = chalist_read(path, &t);
  if (status != 0) {
    std::snprintf(text, sizeof text, "*** error: character layout file \"%s\" missing or invalid ***", path ? path : "");
    report(callback, text);
    chalist_free(&t);
    return status;
  }
  if (flags == 1) {
    chalist_free(&t);
    return 0;
  }
  const char* key = encodingKey ? encodingKey : "";
  const int code = chalist_find_key(t, key);
  if (code == -1) {
    std::snprintf(text, sizeof text, "*** error: encoding key \"%s\" not in layout file \"%s\" ***", key, path);
    report(callback, text);
    chalist_free(&t);
    return 1002;
  }
  int result = 0;
  if (flags & (4 | 8)) {
    const std::int32_t n = t.lNoOfEntries;
    const size_t cap = n > 0 ? static_cast<size_t>(n) : 1;
    unsigned char* reported = static_cast<unsigned char*>(std::calloc(cap, 1));
    std::int32_t* rows = static_cast<std::int32_t*>(std::malloc(cap * sizeof(std::int32_t)));  // room of a row list
    if (!reported || !rows) {
      std::free(reported);
      std::free(rows);
      report(callback, "*** error: out of memory ***");
      chalist_free(&t);
      return 1001;
    }
    const int kind = chalist_value_kind(code);
    auto first_warning = [&] {
      if (result != 0) return;
      std::snprintf(text, sizeof text,
                    "*** warning: missing or multiple used character codes found in layout file \"%s\" ***", path);
      report(callback, text);
    };
    // Rows by value, so that the duplicate search is one pass instead of one lookup a row.
    std::map<std::string, std::vector<std::int32_t>> byText;
    std::map<std::int32_t, std::vector<std::int32_t>> byNumber;
    const ChaColumn* keyColumns = t.pChaColomn;
    if (code != 0 && (flags & 4)) {
      for (int i = 0; i < t.sNoOfKeys; ++i) {
        const ChaColumn& c = keyColumns[i];
        if (c.code != code) continue;
        for (std::int32_t r = 0; r < n; ++r) {
          if (kind == CHA_STRING) {
            const char* s = static_cast<char* const*>(c.values)[r];
            byText[s ? s : ""].push_back(r);
          } else if (kind == CHA_SHORT) {
            byNumber[static_cast<const std::int16_t*>(c.values)[r]].push_back(r);
          } else {
            byNumber[static_cast<const std::int32_t*>(c.values)[r]].push_back(r);
          }
        }
      }
    }
    for (std::int32_t r = 0; r < n; ++r) {
      if (reported[r]) continue;
      // the row's value of the encoding column (its own number for INDEX)
      bool present = false;
      std::int16_t v16 = -1;
      std::int32_t v32 = -1;
      const char* vs = nullptr;
      if (code == 0) {
        present = true;
        v32 = r;
      } else {
        for (int i = 0; i < t.sNoOfKeys && !present; ++i) {
          const ChaColumn& c = keyColumns[i];
          if (c.code != code || !chalist_value_present(c, r)) continue;
          present = true;
          if (kind == CHA_SHORT) v16 = static_cast<const std::int16_t*>(c.values)[r];
          else if (kind == CHA_STRING) vs = static_cast<char* const*>(c.values)[r];
          else v32 = static_cast<const std::int32_t*>(c.values)[r];
        }
      }
      if (present && (flags & 4) && code != 0) {
        std::vector<std::int32_t> same;
        if (kind == CHA_STRING) same = byText[vs];
        else same = byNumber[kind == CHA_SHORT ? v16 : v32];
        if (same.size() > 1) {
          first_warning();
          const int times = static_cast<int>(std::min<size_t>(same.size(), static_cast<size_t>(n)));
          if (kind == CHA_STRING)
            std::snprintf(text, sizeof text, "*** warning: value \"%s\" is used %d times for key \"%s\" ***", vs, times, key);
          else if (kind == CHA_SHORT)
            std::snprintf(text, sizeof text, "*** warning: value \"%d (0x%04x)\" is used %d times for key \"%s\" ***", v16,
                          static_cast<unsigned>(static_cast<std::uint16_t>(v16)), times, key);
          else
            std::snprintf(text, sizeof text, "*** warning: value \"%d (0x%08x)\" is used %d times for key \"%s\" ***", v32,
                          static_cast<unsigned>(v32), times, key);
          report(callback, text);
          for (std::int32_t s : same) reported[s] = 1;
          result = 1003;
        }
      } else if (!present && (flags & 8)) {
        first_warning();
        std::snprintf(text, sizeof text, "*** warning: empty value found for key \"%s\" in row %ld ***", key,
                      static_cast<long>(r) + 1);
        report(callback, text);
        result = 1003;
      }
    }
    std::free(reported);
    std::free(rows);
  }
  chalist_free(&t);
  return result;
}

char* cha_read_line(char* buffer, int n, std::FILE* stream) {
  if (!buffer || n <= 0 || !stream) return nullptr;
  int stored = 0;
  while (stored < n - 1) {
    const int c = std::fgetc(stream);
    if (c == EOF) {
      if (stored == 0) return nullptr;
      buffer[stored] = '\0';
      return buffer;
    }
    if (c == '\n' || c == '\r') {
      if (c == '\r') {
        const int d = std::fgetc(stream);
        if (d != '\n' && d != EOF && std::ungetc(d, stream) == EOF) return nullptr;
      }
      if (stored + 1 < n) buffer[stored++] = '\n';
      buffer[stored] = '\0';
      return buffer;
    }
    buffer[stored++] = static_cast<char>(c);
  }
  buffer[stored] = '\0';
  return buffer;
}

// ---------------------------------------------------------------------------------------
// Code groups

void chargroups_init(CharGroups* g, std::int32_t a, std::int32_t b) {
  if (!g) return;
  *g = CharGroups{std::min(a, b), std::max(a, b), 0, nullptr, nullptr};
}

void chargroups_free(CharGroups* g) {
  if (!g) return;
  std::free(g->plCodes);
  std::free(g->pbMarks);
  g->plCodes = nullptr;
  g->pbMarks = nullptr;
  g->lCount = 0;
}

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
    if (v > 0xFFFFFFFFLL) return false;
  }
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return true;
}
}  // namespace

int chargroups_parse(CharGroups* g, const char* text, int countOnly) {
  if (!g) return 2;
  chargroups_free(g);
  const std::string s(text ? text : "");
  const size_t colon = s.find(':');
  const std::string list = colon == std::string::npos ? s : s.substr(colon + 1);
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
