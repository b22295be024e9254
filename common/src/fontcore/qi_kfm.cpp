// Font-information items of a QI file and their companion KFM text.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "qi_file.h"

namespace {
using namespace qi;

const std::vector<QI_ITEM_NAME> kNames = {
    {"Comment", 17, kText}, {"Copyright", 18, kText}, {"Notice", 23, kText},
    {"Version", 26, kText}, {"FamilyName", 19, kText}, {"FontName", 20, kText},
    {"FullName", 21, kText}, {"UniqueID", 33, kNumber}, {"Weight", 27, kText},
    {"IsFixedPitch", 22, kText}, {"Ascender", 16, kNumber}, {"Descender", 29, kNumber},
    {"UnderlinePosition", 24, kNumber}, {"UnderlineThickness", 25, kNumber},
    {"Bodysize", 71, kNumber}, {"CapHeight", 30, kNumber}, {"FigureSize", 34, kNumber},
    {"XHeight", 31, kNumber}, {"AccentOffset", 28, kNumber}, {"MacFileName", 66, kText},
    {"FondName", 65, kText}, {"FondID", 64, kNumber}, {"MacStyle", 67, kNumber},
    {"FondAscender", 68, kNumber}, {"FondDescender", 70, kNumber}, {"FondLeading", 69, kNumber},
    {"FaceName", 128, kText}, {"PCWeight", 129, kNumber}, {"PitchAndFamily", 130, kText},
    {"Identifier", 32, kText}, {"SubScript", 132, kNumber}, {"SubScriptSize", 134, kNumber},
    {"SubscriptXSize", 263, kNumber}, {"SuperScript", 131, kNumber},
    {"SuperScriptSize", 133, kNumber}, {"SuperscriptXSize", 264, kNumber},
    {"UnderlineOffset", 135, kNumber}, {"UnderlineWidth", 136, kNumber},
    {"DoubleUpperUnderlineOffset", 137, kNumber}, {"DoubleUpperUnderlineWidth", 139, kNumber},
    {"DoubleLowerUnderlineOffset", 138, kNumber}, {"DoubleLowerUnderlineWidth", 140, kNumber},
    {"StrikeOutOffset", 141, kNumber}, {"StrikeOutWidth", 142, kNumber},
    {"InternalLeading", 143, kNumber}, {"ExternalLeading", 144, kNumber}, {"Slant", 145, kNumber},
    {"FontFamilyName", 269, kText}, {"SubfamilyName", 270, kText}, {"TrueTypeID", 268, kText},
    {"WidthClass", 256, kNumber}, {"FamilyClass", 257, kNumber}, {"Panose", 258, kText},
    {"VendID", 259, kText}, {"TypoAscender", 261, kNumber}, {"TypoDescender", 262, kNumber},
    {"TypoLineGap", 260, kNumber}, {"AscenderHHEA", 265, kNumber},
    {"DescenderHHEA", 266, kNumber}, {"LineGapHHEA", 267, kNumber},
    {"JPNCopyright", 271, kText}, {"JPNTrueTypeID", 272, kText},
    {"JPNFontFamilyName", 273, kText}, {"JPNSubfamilyName", 274, kText},
    {"JPNVersion", 275, kText}, {"JPNFontName", 276, kText}, {"LowestRecPpem", 283, kNumber},
    {"FsType", 277, kNumber}, {"WinAscent", 278, kNumber}, {"WinDescent", 279, kNumber},
    {"XavgCharWidth", 280, kNumber}, {"FirstCharIndex", 281, kNumber},
    {"GaspRange", 282, kText}, {"TTBase", 284, kText}, {"TTName", 285, kLines},
};

// The keys after TTName that only some users read: the range keys 286 to 291 (as
// numbers when the options say so), and with them the tracing program's further keys
// 292 to 307 (the PCLT fields, the default and break characters, the largest context and
// the vertical header's metrics).
const QI_ITEM_NAME kRangeNames[] = {
    {"Unicoderange_0", 286, kNumber}, {"Unicoderange_1", 287, kNumber},
    {"Unicoderange_2", 288, kNumber}, {"Unicoderange_3", 289, kNumber},
    {"Codepagerange_0", 290, kNumber}, {"Codepagerange_1", 291, kNumber},
    {"PCLT_Fontnumber", 292, kNumber}, {"PCLT_Style", 293, kNumber},
    {"PCLT_Typefamily", 294, kNumber}, {"PCLT_Typeface", 295, kText},
    {"PCLT_CharComp_0", 296, kNumber}, {"PCLT_CharComp_1", 297, kNumber},
    {"PCLT_Filename", 298, kText}, {"PCLT_Strokeweight", 299, kNumber},
    {"PCLT_Widthtype", 300, kNumber}, {"PCLT_Serifstyle", 301, kNumber},
    {"Default_Char", 302, kNumber}, {"Break_Char", 303, kNumber},
    {"MaxContext", 304, kNumber}, {"AscenderVHEA", 305, kNumber},
    {"DescenderVHEA", 306, kNumber}, {"LineGapVHEA", 307, kNumber},
};
constexpr int kLastRangeKey = 291;

constexpr std::size_t kMaxText = 65528;  // the longest value an item can store

// The names by keyword and by id, the first of a keyword or id winning as in the lists.
using KeywordMap = std::unordered_map<std::string_view, const QI_ITEM_NAME*>;
template <typename Names>
KeywordMap keyword_map(const Names& names) {
  KeywordMap m;
  for (const QI_ITEM_NAME& n : names) m.emplace(n.keyword, &n);
  return m;
}

const QI_ITEM_NAME* by_keyword(std::string_view k, bool range_keys, bool extended_keys = false) {
  static const KeywordMap names = keyword_map(kNames), ranges = keyword_map(kRangeNames);
  if (auto it = names.find(k); it != names.end()) return it->second;
  if (range_keys || extended_keys)
    if (auto it = ranges.find(k); it != ranges.end())
      if (extended_keys || it->second->id <= kLastRangeKey) return it->second;
  return nullptr;
}

const std::vector<const QI_ITEM_NAME*>& names_by_id() {
  static const std::vector<const QI_ITEM_NAME*> table = [] {
    int top = 0;
    for (const QI_ITEM_NAME& n : kNames) top = std::max(top, n.id);
    std::vector<const QI_ITEM_NAME*> t(static_cast<std::size_t>(top) + 1, nullptr);
    for (const QI_ITEM_NAME& n : kNames)
      if (n.id >= 0 && !t[static_cast<std::size_t>(n.id)]) t[static_cast<std::size_t>(n.id)] = &n;
    return t;
  }();
  return table;
}

bool printable(unsigned char c) { return (c > 0x20 && c < 0x7F) || c >= 0x80; }
bool white(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool jpn(int id) { return id >= 271 && id <= 276; }

// One text line without its end (CR, LF or CR LF). Returns 0 at the end of the file,
// 1 for a line, -1 for a last line without line end. The readers own their files: the
// characters are taken without locking the stream for each.
int next_line(std::FILE* fp, std::string& line) {
  line.clear();
  // The characters go to the line a block at a time (one append for a line of up to 256).
  char block[256];
  std::size_t held = 0;
  int c;
  while ((c = getc_unlocked(fp)) != EOF) {
    if (c == '\n' || c == '\r') {
      line.append(block, held);
      if (c == '\r') {
        const int d = getc_unlocked(fp);
        if (d != '\n' && d != EOF) std::ungetc(d, fp);
      }
      return 1;
    }
    block[held++] = static_cast<char>(c);
    if (held == sizeof block) {
      line.append(block, held);
      held = 0;
    }
  }
  line.append(block, held);
  return line.empty() ? 0 : -1;
}

// The line from its first printable character, cut after its last non-white one;
// empty when it has no printable character. A view into the line.
std::string_view trimmed(std::string_view raw) {
  std::size_t b = 0;
  while (b < raw.size() && !printable(static_cast<unsigned char>(raw[b]))) ++b;
  if (b == raw.size()) return {};
  std::size_t e = raw.size();
  while (e > b && white(static_cast<unsigned char>(raw[e - 1]))) --e;
  return raw.substr(b, e - b);
}

// The keyword (the leading printable characters) and the value after the white space
// that follows it, as views into the line.
void split(std::string_view line, std::string_view& key, std::string_view& value) {
  std::size_t k = 0;
  while (k < line.size() && printable(static_cast<unsigned char>(line[k]))) ++k;
  key = line.substr(0, k);
  while (k < line.size() && white(static_cast<unsigned char>(line[k]))) ++k;
  value = line.substr(k);
}

long parse_number(const std::string& v, std::size_t& pos) {
  bool neg = false;
  if (pos < v.size() && (v[pos] == '+' || v[pos] == '-')) neg = v[pos++] == '-';
  long long n = 0;
  while (pos < v.size() && v[pos] >= '0' && v[pos] <= '9') {
    n = std::min<long long>(n * 10 + (v[pos] - '0'), 1ll << 40);
    ++pos;
  }
  return static_cast<long>(neg ? -n : n);
}

std::int32_t wrap32(long long v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// Splits a several-lines value into its line-feed-terminated lines; a rest without
// line feed counts as a last line unless it holds only zero padding.
std::vector<std::string> value_lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t b = 0;
  while (b < text.size()) {
    const std::size_t e = text.find('\n', b);
    if (e == std::string::npos) {
      std::string rest = text.substr(b);
      while (!rest.empty() && rest.back() == '\0') rest.pop_back();
      if (!rest.empty()) out.push_back(rest);
      break;
    }
    out.push_back(text.substr(b, e - b));
    b = e + 1;
  }
  return out;
}

void set_text(QI_INFO& it, std::string text) {
  if (text.size() > kMaxText) text.resize(kMaxText);
  it.text = std::move(text);
  it.length = static_cast<std::uint16_t>(it.text.size());
  it.lines = static_cast<std::uint16_t>(std::count(it.text.begin(), it.text.end(), '\n'));
}

bool exists(const std::string& p) {
  struct stat sb {};
  return stat(p.c_str(), &sb) == 0;
}

bool is_keyword_line(const std::string& raw, const char* word) {
  std::string_view key, value;
  split(trimmed(raw), key, value);
  return key == word;
}
}  // namespace

const std::vector<QI_ITEM_NAME>& qifile_item_names() { return kNames; }

const QI_ITEM_NAME* qifile_item_name(int id) {
  const auto& table = names_by_id();
  return id >= 0 && static_cast<std::size_t>(id) < table.size() ? table[static_cast<std::size_t>(id)]
                                                                 : nullptr;
}

std::int16_t qifile_item_kind(int id) {
  const QI_ITEM_NAME* n = qifile_item_name(id);
  return n ? n->kind : static_cast<std::int16_t>(kOther);
}

const QI_ITEM_NAME* qifile_range_item_name(int id) {
  for (const QI_ITEM_NAME& n : kRangeNames)
    if (n.id == id && id <= kLastRangeKey) return &n;
  return nullptr;
}

const QI_ITEM_NAME* qifile_extended_item_name(int id) {
  for (const QI_ITEM_NAME& n : kRangeNames)
    if (n.id == id) return &n;
  return nullptr;
}

int qifile_read_kfm(const char* path, int replace, QI_FINF& items) {
  return qifile_read_kfm(path, replace, items, QI_OPTIONS{});
}

int qifile_read_kfm(const char* path, int replace, QI_FINF& items, const QI_OPTIONS& options) {
  if (!path || !*path) return kEmptyPath;
  if (!exists(path)) return kMissing;
  if (access(path, R_OK) != 0) return kNotReadable;
  std::FILE* fp = std::fopen(path, "rb");
  if (!fp) return kCannotOpen;
  int status = kOk;
  if (options.extended_keys) items.extended_keys = true;
  bool in_section = false, comment_seen = false;
  std::string raw, value;
  raw.reserve(256);
  try {
    while (true) {
      const int got = next_line(fp, raw);
      if (got == 0) break;
      if (got < 0) {
        status = kReadError;
        break;
      }
      const std::string_view line = trimmed(raw);
      if (line.size() < 5) continue;
      std::string_view key, valueText;
      split(line, key, valueText);
      if (key == "StartFontMetrics") {
        in_section = true;
        continue;
      }
      if (key == "EndFontMetrics" || key == "StartCharMetrics") {
        if (in_section) break;
        continue;
      }
      if (!in_section || valueText.empty()) continue;
      const QI_ITEM_NAME* name = by_keyword(key, options.range_keys_as_numbers, options.extended_keys);
      if (!name) continue;
      value.assign(valueText);
      if (!items.Grow(std::max(name->id, kInfoSlots))) {
        status = kNoMemory;
        break;
      }
      QI_INFO& it = items.items[name->id - 1];
      const bool held = it.length > 0;
      if (name->id == kComment) {
        if (held && !replace && !comment_seen) continue;
        std::string text = comment_seen ? it.text : std::string();
        for (char& ch : value)
          if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
        text += value;
        text += '\n';
        it.kind = kText;
        set_text(it, std::move(text));
        comment_seen = true;
        continue;
      }
      if (name->id == kTTName) {
        if (held && !replace && !it.from_kfm) continue;
        // Lines held from KFM texts are kept and a line already held is not added
        // again, so reading the same text twice leaves the item as it was.
        std::string text = it.from_kfm && held ? it.text : std::string();
        const std::string add = value + '\n';
        bool present = false;
        for (const std::string& l : value_lines(text))
          if (l + '\n' == add) present = true;
        if (!present) text += add;
        it.kind = kLines;
        it.from_kfm = true;
        set_text(it, std::move(text));
        continue;
      }
      if (held && !replace) continue;
      it.from_kfm = false;
      if (name->kind == kNumber) {
        std::size_t pos = 0;
        long long v = parse_number(value, pos);
        if (name->id == kFamilyClass) {
          if (pos < value.size()) ++pos;
          const long second = parse_number(value, pos);
          v = v * 65536 + second;
        }
        it.kind = kNumber;
        it.number = wrap32(v);
        it.length = 4;
        it.text.clear();
      } else {
        if (!jpn(name->id))
          for (char& ch : value)
            if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
        it.kind = kText;
        set_text(it, value);
      }
    }
  } catch (const std::bad_alloc&) {
    status = kNoMemory;
  }
  std::fclose(fp);
  return status;
}

int qifile_print_keys(const QI_FINF& items, std::FILE* stream) {
  for (const QI_ITEM_NAME& n : kNames) {
    const QI_INFO* it = items.Find(n.id);
    if (!it || it->length <= 0) continue;
    int r = 0;
    if (n.kind == kNumber && it->kind == kNumber) {
      if (n.id == kFamilyClass)
        r = std::fprintf(stream, "%s %d %d\n", n.keyword, static_cast<int>((it->number >> 16) & 0xFFF),
                         static_cast<int>(it->number & 0xFFFF));
      else
        r = std::fprintf(stream, "%s %ld\n", n.keyword, static_cast<long>(it->number));
    } else if (n.id == kComment || n.id == kTTName) {
      for (const std::string& l : value_lines(it->text)) {
        if (std::fprintf(stream, "%s %s\n", n.keyword, l.c_str()) < 0) return kWriteError;
      }
    } else {
      std::size_t e = it->text.size();
      while (e > 0 && it->text[e - 1] == '\0') --e;
      if (std::fprintf(stream, "%s ", n.keyword) < 0 || std::fwrite(it->text.data(), 1, e, stream) != e ||
          std::fputc('\n', stream) == EOF)
        return kWriteError;
    }
    if (r < 0) return kWriteError;
  }
  // The keys after TTName of a table read in the tracing program's set follow in their order.
  for (const QI_ITEM_NAME& n : kRangeNames) {
    if (!items.extended_keys) break;
    const QI_INFO* it = items.Find(n.id);
    if (!it || it->length <= 0) continue;
    if (it->kind == kNumber) {
      if (std::fprintf(stream, "%s %ld\n", n.keyword, static_cast<long>(it->number)) < 0) return kWriteError;
    } else {
      std::size_t e = it->text.size();
      while (e > 0 && it->text[e - 1] == '\0') --e;
      if (std::fprintf(stream, "%s ", n.keyword) < 0 || std::fwrite(it->text.data(), 1, e, stream) != e ||
          std::fputc('\n', stream) == EOF)
        return kWriteError;
    }
  }
  return std::ferror(stream) ? kWriteError : kOk;
}

int qifile_write_kfm(const QI_FINF& items, int replace, const char* path) {
  if (!path || !*path) return kEmptyPath;
  const std::string target = path;
  const bool had = exists(target);
  if (had && !replace) return kExists;
  std::FILE* in = nullptr;
  if (had) {
    in = std::fopen(path, "rb");
    if (!in) return kCannotOpen;
  }
  // Written beside the old text and renamed over it in one step, so a failure at any
  // point leaves the old text whole.
  const std::string temp = target + "_REO";
  if (exists(temp) && std::remove(temp.c_str()) != 0) {
    if (in) std::fclose(in);
    return kCannotRemove;
  }
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) {
    if (in) std::fclose(in);
    return kCannotOpen;
  }
  int status = kOk;
  bool keep_rest_as_is = false;
  try {
    std::string raw;
    std::vector<std::string> before, foreign, after;
    if (in) {
      int state = 0;  // 0 before the section, 1 inside, 2 after
      while (true) {
        const int got = next_line(in, raw);
        if (got == 0) break;
        if (state == 0) {
          if (is_keyword_line(raw, "StartFontMetrics")) state = 1;
          else before.push_back(raw);
        } else if (state == 1) {
          if (is_keyword_line(raw, "EndFontMetrics")) {
            state = 2;
          } else if (is_keyword_line(raw, "StartCharMetrics")) {
            // The character metrics belong inside the font metrics: keep their
            // opening line and the text's own closing line.
            state = 2;
            keep_rest_as_is = true;
            after.push_back(raw);
          } else {
            const std::string_view line = trimmed(raw);
            std::string_view key, value;
            split(line, key, value);
            // A line of a key after TTName that the table holds is replaced by it.
            const QI_ITEM_NAME* later = by_keyword(key, false, true);
            const bool replaced = items.extended_keys && later && later->id > 285 && items.Find(later->id) &&
                                  items.Find(later->id)->length > 0;
            if (line.size() >= 5 && !replaced && (!later || later->id > 285)) foreign.push_back(raw);
          }
        } else {
          after.push_back(raw);
        }
        if (got < 0) break;
      }
    }
    for (const std::string& l : before)
      if (std::fprintf(out, "%s\n", l.c_str()) < 0) status = kWriteError;
    if (!status && std::fputs("StartFontMetrics\n", out) == EOF) status = kWriteError;
    if (!status) status = qifile_print_keys(items, out);
    for (const std::string& l : foreign)
      if (!status && std::fprintf(out, "%s\n", l.c_str()) < 0) status = kWriteError;
    if (!status && !keep_rest_as_is && std::fputs("EndFontMetrics\n", out) == EOF) status = kWriteError;
    for (const std::string& l : after)
      if (!status && std::fprintf(out, "%s\n", l.c_str()) < 0) status = kWriteError;
  } catch (const std::bad_alloc&) {
    status = kNoMemory;
  }
  if (in) std::fclose(in);
  if (std::fflush(out) != 0 || std::ferror(out)) status = status ? status : kWriteError;
  if (!status && fsync(fileno(out)) != 0) status = kWriteError;
  if (std::fclose(out) != 0 && !status) status = kWriteError;
  if (status) {
    std::remove(temp.c_str());
    return status;
  }
  if (std::rename(temp.c_str(), path) != 0) {
    std::remove(temp.c_str());
    return kCannotRename;
  }
  return kOk;
}

int qifile_kfm_io(int operation, int replace, QI_FILE* file) {
  if (operation != 3 && operation != 4) return kOk;
  if (!file || file->path.empty()) return kEmptyPath;
  std::string kfm;
  try {
    kfm = file->path.size() >= 2 ? file->path.substr(0, file->path.size() - 2) + "kfm" : "kfm";
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  return operation == 4 ? qifile_read_kfm(kfm.c_str(), replace, file->finf, file->options)
                        : qifile_write_kfm(file->finf, replace, kfm.c_str());
}

int qifile_set_key(QI_FILE* file, int id, long number, const char* text, int replace) {
  if (id == 0 || !file) return kOk;
  if (id < 0 || id > 65535) return kOk;
  if (!file->finf.Grow(std::max(id, kInfoSlots))) return kNoMemory;
  QI_INFO& it = file->finf.items[id - 1];
  if (it.length > 0 && !replace) return kPresent;
  it.id = static_cast<std::int16_t>(id);
  it.from_kfm = false;
  if (qifile_item_kind(id) == kNumber) {
    it.kind = kNumber;
    it.number = static_cast<std::int32_t>(number);
    it.length = 4;
    it.text.clear();
  } else {
    it.kind = qifile_item_kind(id);
    try {
      set_text(it, text ? std::string(text) : std::string());
    } catch (const std::bad_alloc&) {
      return kNoMemory;
    }
  }
  return kOk;
}

int qifile_get_key(const QI_FILE* file, int id, long* length, std::string* text) {
  if (!file) return kNotFound;
  const QI_INFO* it = file->finf.Find(id);
  if (!it || it->length == 0) return kNotFound;
  if (it->kind == kNumber) {
    if (length) *length = it->number;
    return kOk;
  }
  std::size_t n = std::min<std::size_t>(it->length, it->text.size());
  while (n > 0 && it->text[n - 1] == '\0') --n;
  if (n == 0) return kNotFound;
  if (length) *length = static_cast<long>(n);
  if (text) text->assign(it->text, 0, n);
  return kOk;
}
