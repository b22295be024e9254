// The Type 1 generation run: command loop, settings, KFM information, character list,
// reference heights, the three passes over the characters and the output files.
#include "type1_run.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "cha_list.h"
#include "cha_values.h"
#include "engine_commands.h"
#include "engine_hint_stems.h"
#include "engine_messages.h"
#include "engine_qi_data.h"
#include "engine_records.h"
#include "engine_state.h"
#include "engine_typefaces.h"
#include "qi_file.h"
#include "tt_run.h"
#include "type1_charstrings.h"
#include "type1_hints.h"
#include "type1_metrics.h"
#include "type1_program.h"

namespace t1 {
namespace {

// Largest list either reader accepts: a list of exactly 10000 rows passes, and one more row makes
// the read return 4332.
constexpr int kMaxRows = 10000;
// Treat stops the conversion before the Metrics text would pass this size less a reserve of 25
// bytes; the Metrics2 text below has its own limit and a reserve of 50.
constexpr std::size_t kMetricsTextMax = 60000;
constexpr std::size_t kMetrics2TextMax = 600000;

// NUL bytes count as blanks at both ends, so a name from a padded fixed-length field comes out
// clean. Line ends are stripped at the tail only.
std::string trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\0')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\0' || s[b - 1] == '\r' || s[b - 1] == '\n'))
    --b;
  return s.substr(a, b - a);
}
bool blank(const std::string& s) { return trim(s).empty(); }

// A prefix test, so a keyword with extra characters after it, such as "WMode:", still matches. A
// word shorter than the key does not match.
bool starts_with(const std::string& word, const char* key) { return word.compare(0, std::strlen(key), key) == 0; }

// The integer of a field: a run of digits, optionally led by "-", ended by a blank or a
// comma; pos moves past it and its separators.
bool parse_number_field(const std::string& s, std::size_t& pos, int& value) {
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == ',' || s[pos] == '\t')) ++pos;
  // The scan runs on a copy of the position: on failure pos stands after the leading separators
  // and value keeps what the caller put there.
  std::size_t p = pos;
  bool negative = false;
  if (p < s.size() && s[p] == '-') {
    negative = true;
    ++p;
  }
  if (p >= s.size() || !std::isdigit(static_cast<unsigned char>(s[p]))) return false;
  long v = 0;
  while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) {
    // Capping at each digit keeps a very long run of digits inside the range of int; the remaining
    // digits are still consumed. "12.5" gives 12 and leaves pos at the point, so a further read
    // from there fails.
    v = std::min<long>(v * 10 + (s[p] - '0'), 1000000000L);
    ++p;
  }
  pos = p;
  value = static_cast<int>(negative ? -v : v);
  return true;
}

// Reads one blank-delimited real number. Unlike the integer reader it does not skip commas, and
// pos moves to the end of the whole field even when strtod used just its leading part. On failure
// value is unchanged.
bool parse_real_field(const std::string& s, std::size_t& pos, double& value) {
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
  if (pos >= s.size()) return false;
  const char c = s[pos];
  // Testing the first character keeps out words that strtod would accept, such as "inf" and "nan".
  // A number too large for a double becomes infinite and is refused by the isfinite test below.
  if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.')) return false;
  std::size_t end = pos;
  while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
  const std::string field = s.substr(pos, end - pos);
  char* stop = nullptr;
  const double v = std::strtod(field.c_str(), &stop);
  if (stop == field.c_str() || !std::isfinite(v)) return false;
  value = v;
  pos = end;
  return true;
}

}  // namespace

// ---- KFM information

int parse_kfm_font_info(const std::string& text, FontInfo& info, KfmNumbers& numbers,
                        std::vector<std::string>& overrides) {
  // The outputs are cleared first, so a key absent from this text ends with its default and not
  // with a value from an earlier typeface. Lines are then read one at a time and matched against
  // three key tables; the result is 0 in all cases.
  info = FontInfo{};
  numbers = KfmNumbers{};
  overrides.clear();
  std::size_t at = 0;
  // Case matters in these keys: "isFixedPitch" is collected as an override, while "IsFixedPitch"
  // is a text field of the font information further down.
  static const char* const kOverrideKeys[] = {"isFixedPitch", "BlueScale",        "BlueShift",  "BlueFuzz",
                                              "OtherBlues",   "FamilyOtherBlues", "FamilyBlues", "ForceBold"};
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end;
    // Taking an optional CR and then an optional LF makes CR, LF and CR LF each count as one line
    // end.
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
    std::size_t p = 0;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    std::size_t w = p;
    while (w < line.size() && line[w] != ' ' && line[w] != '\t') ++w;
    const std::string word = line.substr(p, w - p);
    if (word.empty()) continue;
    // The general section ends here. Keys after the start of the character metrics are not looked
    // at, so a per-character line cannot overwrite a font-wide value.
    if (starts_with(word, "StartCharMetrics") || starts_with(word, "EndFontMetrics")) break;
    std::size_t r = w;
    while (r < line.size() && (line[r] == ' ' || line[r] == '\t')) ++r;
    std::string rest = line.substr(r);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
    // Override lines are kept as text, from the keyword on and cut to 80 characters, for
    // parse_overrides to interpret later. Lines beyond the hundredth are dropped.
    for (const char* key : kOverrideKeys)
      if (starts_with(word, key) && overrides.size() < 100) {
        overrides.push_back(line.substr(p, 80));
        break;
      }
    // Stores the first integer after the keyword. If there is none, the target keeps its current
    // value.
    auto number = [&](int& out) {
      std::size_t q = 0;
      int v = 0;
      if (parse_number_field(rest, q, v)) out = v;
    };
    struct NumberKey {
      const char* key;
      int* out;
    };
    // UniqueID is read into this local and then copied, because the table holds pointers to int. A
    // UniqueID line without a number stores 0.
    int unique_id = 0;
    // The first key that is a prefix of the word wins, and the search stops there. Metrics2 is
    // absent because it carries several numbers and is handled on its own below.
    const NumberKey number_keys[] = {{"Slant", &info.slant},
                                     {"UniqueID", &unique_id},
                                     {"CapHeight", &numbers.cap_height},
                                     {"XHeight", &numbers.x_height},
                                     {"FigureSize", &numbers.figure_size},
                                     {"Bodysize", &numbers.bodysize},
                                     {"UnderlineThickness", &numbers.underline_thickness},
                                     {"UnderlinePosition", &numbers.underline_position},
                                     {"LanguageGroup", &info.language_group},
                                     {"WMode", &info.wmode},
                                     {"Metrics1", &numbers.metrics1}};
    bool done = false;
    for (const NumberKey& k : number_keys) {
      if (!starts_with(word, k.key)) continue;
      number(*k.out);
      if (k.out == &unique_id) info.unique_id = unique_id;
      // The has_ flags record that the key occurred, even if its number could not be read. Run
      // uses them to tell a given value from a default.
      if (k.out == &numbers.metrics1) numbers.has_metrics1 = true;
      if (k.out == &numbers.cap_height) numbers.has_cap_height = true;
      if (k.out == &numbers.bodysize) numbers.has_bodysize = true;
      done = true;
      break;
    }
    if (done) continue;
    if (starts_with(word, "Metrics2")) {
      std::size_t q = 0;
      // Reads as many numbers as the line offers and stops at the first field that is not one; the
      // later elements keep their earlier values.
      for (int& v : numbers.metrics2)
        if (!parse_number_field(rest, q, v)) break;
      numbers.has_metrics2 = true;
      continue;
    }
    struct TextKey {
      const char* key;
      std::string* out;
    };
    // The text fields take the rest of the line unparsed, with inner blanks kept and outer blanks
    // removed. If a key occurs twice, the later line replaces the earlier.
    const TextKey text_keys[] = {{"FullName", &info.full_name},   {"FamilyName", &info.family_name},
                                 {"FontName", &info.font_name},   {"Weight", &info.weight},
                                 {"IsFixedPitch", &info.is_fixed_pitch}, {"Copyright", &info.copyright},
                                 {"Notice", &info.notice},        {"Version", &info.version},
                                 {"Identifier", &info.identifier}, {"CDevProc", &info.cdevproc}};
    for (const TextKey& k : text_keys)
      if (starts_with(word, k.key)) {
        *k.out = rest;
        done = true;
        break;
      }
    // A comment counts when no other key matched, and the first twenty are kept.
    if (!done && starts_with(word, "Comment") && info.comments.size() < 20) info.comments.push_back(rest);
  }
  return 0;
}

// A null path is treated as an empty one. When the file does not open, 4360 is returned before the
// outputs are touched; otherwise the whole file is read in binary mode, so the parser sees the
// line ends as they are stored.
int read_kfm_font_info(const char* path, FontInfo& info, KfmNumbers& numbers, std::vector<std::string>& overrides) {
  std::ifstream in(path ? path : "", std::ios::binary);
  if (!in) return 4360;
  std::ostringstream text;
  text << in.rdbuf();
  return parse_kfm_font_info(text.str(), info, numbers, overrides);
}

// ---- overrides

void parse_overrides(const std::vector<std::string>& lines, Overrides& o) {
  // Values not mentioned in the lines keep the defaults of Overrides, which check_overrides and
  // later steps can tell from given ones by kNotGiven. If a key is repeated, its last readable
  // value stands.
  o = Overrides{};
  // The same limits as in the collecting step, 100 lines of 80 characters, are applied again
  // because the lines may come from another caller.
  const std::size_t n = std::min<std::size_t>(lines.size(), 100);
  for (std::size_t i = 0; i < n; ++i) {
    const std::string line = lines[i].substr(0, 80);
    auto after = [&](const char* key) -> std::optional<std::string> {
      if (!starts_with(line, key)) return std::nullopt;
      return line.substr(std::strlen(key));
    };
    auto one = [](const std::string& rest, int& out) {
      std::size_t p = 0;
      int v = 0;
      if (parse_number_field(rest, p, v)) out = v;
    };
    // Reads a comma-separated array of zone edges. The commas fix how many numbers are expected:
    // "-250,-240,10" has two, so three values are counted, reduced to two, and -250 and -240 are
    // stored. Values separated by blanks alone count as one and give an empty array.
    auto array = [](const std::string& rest, std::vector<int>& out, int cap) {
      out.clear();
      int count = 1 + static_cast<int>(std::count(rest.begin(), rest.end(), ','));
      // The caps of 10 and 14 passed below are the Type 1 limits of five and seven zones, each
      // zone taking a bottom and a top.
      count = std::min(count, cap);
      if (count % 2) --count;
      std::size_t p = 0;
      for (int k = 0; k < count; ++k) {
        int v = 0;
        if (!parse_number_field(rest, p, v)) break;
        out.push_back(v);
      }
      // If reading stopped early at a field that is not a number, a bottom edge may be left
      // without its top; dropping it keeps the array in whole pairs.
      if (out.size() % 2) out.pop_back();
    };
    if (auto r = after("isFixedPitch")) one(*r, o.is_fixed_pitch);
    else if (auto r2 = after("BlueScale")) {
      std::size_t p = 0;
      double v = 0;
      if (parse_real_field(*r2, p, v)) o.blue_scale = v;
    } else if (auto r3 = after("BlueShift")) one(*r3, o.blue_shift);
    else if (auto r4 = after("BlueFuzz")) one(*r4, o.blue_fuzz);
    else if (auto r5 = after("OtherBlues")) array(*r5, o.other_blues, 10);
    else if (auto r6 = after("FamilyOtherBlues")) array(*r6, o.family_other_blues, 10);
    else if (auto r7 = after("FamilyBlues")) array(*r7, o.family_blues, 14);
    else if (auto r8 = after("ForceBold")) one(*r8, o.force_bold);
  }
}

// Replaces out-of-range values and reports each one on standard output, and also in listing when
// the caller supplies it. Values that were not given pass without a report.
void check_overrides(Overrides& o, std::vector<std::string>* listing) {
  auto line = [&](const std::string& text) {
    std::printf(" %s\n", text.c_str());
    if (listing) listing->push_back(text);
  };
  // Accepts 0 and 1. The caller chooses the replacement: a bad isFixedPitch becomes not given,
  // while a bad ForceBold becomes an explicit 0.
  auto flag = [&](int& v, const char* name, int reset) {
    if (v == kNotGiven || v == 0 || v == 1) return;
    line(std::string("Incorrect ") + name + "-value " + std::to_string(v) + " ignored !");
    v = reset;
  };
  auto range = [&](int& v, const char* name) {
    if (v == kNotGiven || (v >= 0 && v <= 15000)) return;
    line(std::string("Incorrect ") + name + "-value " + std::to_string(v) + " ignored !");
    v = kNotGiven;
  };
  flag(o.is_fixed_pitch, "isFixedPitch", kNotGiven);
  // BlueScale is a real number, so it needs its own test and is printed with "%g". Writing the
  // range test as a negation would also refuse a value that is not a number.
  if (o.blue_scale != kNotGiven && !(o.blue_scale >= 0 && o.blue_scale <= 15000)) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", o.blue_scale);
    line(std::string("Incorrect BlueScale-value ") + buffer + " ignored !");
    o.blue_scale = kNotGiven;
  }
  range(o.blue_shift, "BlueShift");
  range(o.blue_fuzz, "BlueFuzz");
  flag(o.force_bold, "ForceBold", 0);
  // One value outside -15000 to 15000 discards the whole array, since removing just that value
  // would shift the pairing of the rest. Otherwise the two edges of each pair are put in ascending
  // order, so -240, -250 becomes -250, -240; the pairs keep their order among themselves.
  auto arr = [&](std::vector<int>& a, const char* name) {
    for (int v : a)
      if (v < -15000 || v > 15000) {
        line(std::string("Incorrect ") + name + "-Array ignored !");
        a.clear();
        break;
      }
    for (std::size_t k = 0; k + 1 < a.size(); k += 2)
      if (a[k] > a[k + 1]) std::swap(a[k], a[k + 1]);
  };
  arr(o.other_blues, "OtherBlues");
  arr(o.family_blues, "FamilyBlues");
  arr(o.family_other_blues, "FamilyOtherBlues");
}

// ---- character list

void place_notdef_last(CharacterList& l) {
  // Finds the first ".notdef" row; it is moved to the end together with its number, parts and
  // code.
  int at = -1;
  for (int i = 0; i < l.Size(); ++i)
    if (l.name[std::size_t(i)] == ".notdef") {
      at = i;
      break;
    }
  if (at >= 0) {
    // The five vectors are parallel, so the same row has to be moved in each. The value is copied
    // out first because erase overwrites its place.
    auto move_last = [at](auto& v) {
      auto value = v[std::size_t(at)];
      v.erase(v.begin() + at);
      v.push_back(value);
    };
    move_last(l.number);
    move_last(l.comp1);
    move_last(l.comp2);
    move_last(l.code);
    move_last(l.name);
    return;
  }
  // Without a ".notdef" row one is added that borrows a character number: that of the first row
  // with code 32, the space, else that of the first row, else 0. It has no parts, and its code of
  // -1 means not encoded.
  int number = l.Size() > 0 ? l.number[0] : 0;
  for (int i = 0; i < l.Size(); ++i)
    if (l.code[std::size_t(i)] == 32) {
      number = l.number[std::size_t(i)];
      break;
    }
  l.number.push_back(number);
  l.comp1.push_back(0);
  l.comp2.push_back(0);
  l.code.push_back(-1);
  l.name.push_back(".notdef");
}

namespace {

// Appends one row to the five vectors, which keeps them the same length. Numbers and parts that
// are zero or negative become 0, the value tested elsewhere as "no part"; negative codes become
// -1, and large values are capped at the int maximum.
void add_row(CharacterList& l, long number, long c1, long c2, long code, const std::string& name) {
  auto positive = [](long v) { return v > 0 ? static_cast<int>(std::min<long>(v, 2147483647L)) : 0; };
  l.number.push_back(positive(number));
  l.comp1.push_back(positive(c1));
  l.comp2.push_back(positive(c2));
  l.code.push_back(code < 0 ? -1 : static_cast<int>(std::min<long>(code, 2147483647L)));
  l.name.push_back(name);
}

// 0 read; 1 the file does not open; 2 not a layout table with the columns; 4332 rows.
int read_cha_character_list(const char* path, const char* code_column, CharacterList& l) {
  CHALIST t{};
  chalist_init(&t);
  // Frees the table on each return below, including those after a failed read; this is why
  // chalist_init comes first.
  struct Free {
    CHALIST& t;
    ~Free() { chalist_free(&t); }
  } release{t};
  const int st = chalist_read(path, &t);
  if (st == 1) return 1;
  if (st != 0) return 2;
  const int number_col = chalist_find_key(t, "KorrinNum");
  const int name_col = chalist_find_key(t, "PSName");
  const int code_col = chalist_find_key(t, code_column);
  // The number and name columns are required, and an index of 0 or less is refused. The code
  // column may be missing, in which case each row gets code -1.
  if (number_col <= 0 || name_col <= 0) return 2;
  // The parts of a composite come from up to two columns found under this key. A part without a
  // column is 0, so the row is treated as a plain character.
  const auto comps = tt_cha::columns(t, chalist_find_key(t, "KorrinComp"));
  const std::int32_t rows = chalist_entry_count(t);
  // Checked before a row is added, so a list that is too long leaves l unchanged.
  if (rows > kMaxRows) return 4332;
  for (std::int32_t row = 0; row < rows; ++row) {
    const long c1 = comps.size() > 0 ? tt_cha::value(comps[0], row) : 0;
    const long c2 = comps.size() > 1 ? tt_cha::value(comps[1], row) : 0;
    const long code = code_col >= 0 ? tt_cha::value(t, code_col, row) : -1;
    add_row(l, tt_cha::value(t, number_col, row), c1, c2, code, tt_cha::text(t, name_col, row));
  }
  return 0;
}

int read_text_character_list(const char* path, CharacterList& l) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return 1;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string f[5];
    int n = 0;
    while (n < 5 && fields >> f[n]) ++n;
    // Lines with fewer than four fields, such as blank ones, are skipped, and fields after the
    // fifth are ignored. "115 0 0 65 A" gives number 115, no parts, code 65 and name A; "115 0 0
    // A" gives the same row with code -1.
    if (n < 4) continue;
    if (n == 4) {  // no code: the name is the fourth field
      f[4] = f[3];
      f[3].clear();
    }
    // Tested before the row is added, so lines that were skipped do not count towards the limit.
    if (l.Size() >= kMaxRows) return 4332;
    // An empty field gives -1, and a field that does not start with a number gives 0, which
    // add_row keeps as 0.
    auto num = [](const std::string& s) { return s.empty() ? -1L : std::strtol(s.c_str(), nullptr, 10); };
    add_row(l, num(f[0]), num(f[1]), num(f[2]), f[3].empty() ? -1 : num(f[3]), f[4]);
  }
  return 0;
}

}  // namespace

// Tries three sources in turn: a layout table, then the same file as plain text if it is not such
// a table, then the built-in rows if the file does not open. In the last case the list is complete
// and usable although 4370 is returned; after 4332 it must not be used.
int read_t1_character_list(const char* path, const char* code_column, CharacterList& list) {
  list = CharacterList{};
  int st = read_cha_character_list(path ? path : "", code_column && *code_column ? code_column : "PSNum", list);
  if (st == 2) {
    list = CharacterList{};
    st = read_text_character_list(path ? path : "", list);
  }
  if (st == 4332) return 4332;
  if (st == 1) {
    list = CharacterList{};
    for (const BuiltinRow& r : builtin_rows()) {
      // Left out here because place_notdef_last adds a ".notdef" row at the end, borrowing the
      // character of the space.
      if (std::strcmp(r.name, ".notdef") == 0) continue;
      add_row(list, r.number, 0, 0, r.code, r.name);
    }
  }
  place_notdef_last(list);
  return st == 1 ? 4370 : 0;
}

// ---- the run

namespace {

// Owns the open typeface and closes it in the destructor. As a member of Conversion it covers each
// early return of Run. An object with an open file must not be copied, or both copies would close
// it.
struct QiFont {
  QI_FILE* file = nullptr;
  std::string path;
  ~QiFont() {
    if (file) {
      int st = 0;
      qifile_command(qi::kClose, file, path.c_str(), 0, st);
    }
  }
};

// What one command asks for, worked out by read_settings and then moved into the Conversion, which
// reads nothing more from the command slots. kern_kind 0 means that no kern file is handed on.
struct RunSettings {
  std::string source, kern, output, cha;
  bool qb = false;
  int kern_kind = 0;
  std::string kfm;
  float tolerance = 70.0f;
  int mode = 0;
  bool hinting = true, pruning = false, counter_control = false, fixed_blues = false;
  std::string key_column = "ANNum", code_column = "PSNum";
  int serif_line = 0;
};

// The settings of the run; false when refused (the engine's message written).
bool read_settings(RunSettings& s) {
  EngineState& e = engine();
  EngineParameters& p = e.params;
  TypefaceSlot* slot = e.slots.data();
  int finding = 0;
  std::string ext = trim(slot[0].extension);
  if (ext.empty()) ext = "qi";
  // An entry of 0 stands for 1000. The test below accepts multiples of 1000 such as 2000 and
  // refuses 1500 or a negative value.
  const int units = p.sgr[0] == 0 ? 1000 : p.sgr[0];
  // The checks form one chain, so the first failure alone is reported and the command is then
  // refused.
  if (blank(slot[0].name)) finding = 8;
  else if (blank(slot[0].archive)) finding = 28;
  else if (ext != "qi" && ext != "QI" && ext != "qb" && ext != "QB" && ext != "qs" && ext != "QS") finding = 5;
  else if (units < 0 || units % 1000 != 0) finding = 47;
  if (finding) {
    engine_message_(finding, -2);
    return false;
  }
  slot[0].extension = ext;
  // The kern and output slots inherit archive and name from the source, so a command that names
  // just the source reads and writes beside it. The values are stored back in the engine's slots.
  for (int k = 1; k < 3; ++k) {
    if (blank(slot[k].archive)) slot[k].archive = slot[0].archive;
    if (blank(slot[k].name)) slot[k].name = slot[0].name;
  }
  const std::string ext2 = blank(slot[1].extension) ? "kf" : trim(slot[1].extension);
  const std::string ext3 = blank(slot[2].extension) ? "t1" : trim(slot[2].extension);
  // A nonzero result from any of the three calls refuses the command, and the later paths are then
  // not built.
  if (build_file_path_(slot[0].archive, trim(slot[0].name), ext, s.source) ||
      build_file_path_(slot[1].archive, trim(slot[1].name), ext2, s.kern) ||
      build_file_path_(slot[2].archive, trim(slot[2].name), ext3, s.output))
    return false;
  // The last letter of the source path selects the outline format: "qb" outlines take their own
  // preparation, counter and charstring routines.
  s.qb = !s.source.empty() && (s.source.back() == 'b' || s.source.back() == 'B');
  // The first letter of the kern extension decides the kind: a gives 1, t gives 2, and anything
  // else, including the default "kf", gives 0.
  s.kern_kind = (ext2[0] == 'a' || ext2[0] == 'A') ? 1 : (ext2[0] == 't' || ext2[0] == 'T') ? 2 : 0;
  {
    // A dot counts as the start of an extension only after the last slash: "lib.d/font" becomes
    // "lib.d/font.kfm", and "lib/font.qi" becomes "lib/font.kfm".
    const std::size_t dot = s.source.find_last_of('.');
    const std::size_t slash = s.source.find_last_of('/');
    s.kfm = (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? s.source.substr(0, dot)
                                                                                       : s.source) +
            ".kfm";
  }
  const std::string second = trim(e.block.second_input);
  // A stream still open on the second input is closed and its pointer cleared, so it cannot be
  // closed twice. From here on the list is opened by name.
  if (e.reader.second_stream) std::fclose(e.reader.second_stream);
  e.reader.second_stream = nullptr;
  // A blank second input, or the single letter t, selects the default list name.
  s.cha = (second.empty() || second == "t" || second == "T") ? std::string("t1.cha") : second;
  // Mode 0, also used for negative values, is plain hinting. Mode 1 turns hinting off and pruning
  // on, mode 2 has both and a fixed curve tolerance, and mode 3 adds counter control to hinting.
  s.mode = p.fli < 0 ? 0 : p.fli;
  s.tolerance = s.mode == 2 ? 555.0f : p.curve_tolerance;
  s.hinting = s.mode != 1;
  s.pruning = s.mode == 1 || s.mode == 2;
  s.counter_control = s.mode == 3;
  s.fixed_blues = tt_commands().fhl == 1;
  const std::string cin = trim(tt_commands().code_column);
  // One column name from the command replaces both defaults: the column for the codes of the
  // character list and the key column given to the companion files.
  if (!cin.empty()) s.key_column = s.code_column = cin;
  const SerifLineList& bsl = p.lower_serif_lines;
  // Used when exactly one value is given; none or several give 0. The value is in hundredths of a
  // typeface unit, so 12345 becomes 123, and Run scales it to the 1000 unit em later.
  s.serif_line = bsl.count == 1 ? round_half(bsl.values[0] / 100.0) : 0;
  return true;
}

// Turns the source name into that of the stem file by overwriting the first two letters of the
// extension: "lib/font.qi" becomes "lib/font.st".
std::string stem_path(const std::string& source) {
  std::string path = source;
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos) return path + ".st";
  // Cuts the extension to two letters but does not lengthen the name, which is why the second
  // letter is tested before it is written.
  path.resize(std::min(path.size(), dot + 3), ' ');
  path[dot + 1] = 's';
  if (dot + 2 < path.size()) path[dot + 2] = 't';
  return path;
}

// Copies the statistics into the form the program writer takes. The count is clamped to 0 to 12
// because it bounds the copy loop; 12 is also the number of entries a Type 1 StemSnap array may
// hold.
StemSnap to_snap(const T1StemStatistics& s) {
  StemSnap out;
  out.count = std::clamp(s.count, 0, 12);
  for (int i = 0; i < out.count; ++i) out.widths[i] = s.widths[std::size_t(i)];
  out.standard = s.standard;
  out.frequent[0] = s.frequent[0];
  out.frequent[1] = s.frequent[1];
  return out;
}

// File name without folder and last extension: "out/My.Font.t1" gives "My.Font". It serves as the
// font name when the KFM gives none.
std::string file_title(const std::string& path) {
  std::string t = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  const std::size_t dot = t.find_last_of('.');
  if (dot != std::string::npos) t.resize(dot);
  return t;
}

// The box of an outline of lines and cubic Bezier sections (kinds 12 start, 13 corner,
// 14 control point, 15 on-curve point), over the curves rather than their control
// points; false for no points.
bool outline_box(const CharacterRecord& r, double box[4]) {
  const int n = r.points.count;
  if (n <= 0) return false;
  const auto& k = r.points.kind;
  const auto& px = r.points.x;
  const auto& py = r.points.y;
  // The box starts inside out so that the first point sets all four sides. If each point is a
  // control point nothing is added and it stays inverted, which the caller detects by comparing
  // left with right.
  box[0] = box[1] = 1e30;
  box[2] = box[3] = -1e30;
  auto add = [&](double x, double y) {
    box[0] = std::min(box[0], x), box[2] = std::max(box[2], x);
    box[1] = std::min(box[1], y), box[3] = std::max(box[3], y);
  };
  // The extrema of one coordinate of a cubic section.
  auto extrema = [](double a, double b, double c, double d, double out[2]) {
    // B'(t)/3 = (b - a)(1-t)^2 + 2(c - b)t(1-t) + (d - c)t^2
    const double qa = (b - a) - 2 * (c - b) + (d - c), qb = 2 * ((c - b) - (b - a)), qc = b - a;
    int m = 0;
    // With a zero quadratic term the slope is a straight line with one root. For values 0, 100,
    // 100, 0 the terms are qa 0, qb -200 and qc 100, so t is 0.5 and the curve reaches 75, not the
    // 100 of its control points.
    if (std::fabs(qa) < 1e-12) {
      if (std::fabs(qb) > 1e-12) out[m++] = -qc / qb;
    } else {
      const double disc = qb * qb - 4 * qa * qc;
      // A negative discriminant means the coordinate runs one way through the section, so its ends
      // are its extremes. A zero one gives the same root twice, which does no harm to a box.
      if (disc >= 0) {
        const double sq = std::sqrt(disc);
        out[m++] = (-qb + sq) / (2 * qa);
        out[m++] = (-qb - sq) / (2 * qa);
      }
    }
    return m;
  };
  int first = 0;
  for (int i = 0; i <= n; ++i) {
    // A contour ends before the next start point or after the last point. Letting i reach n closes
    // the final contour without a separate block after the loop.
    if (i < n && !(i > first && k[std::size_t(i)] == 12)) continue;
    // Contour first .. i - 1.
    const int last = i - 1;
    // Wraps an index within the contour, so that a closing curve can end at the first point. For a
    // contour 10 to 15, index 16 becomes 10.
    auto at = [&](int j) { return first + (j - first) % (last - first + 1); };
    for (int j = first; j <= last; ++j) {
      if (k[std::size_t(j)] == 14) continue;
      add(px[std::size_t(j)], py[std::size_t(j)]);
      // A curve is an on-curve point followed by two control points and an end point. The end is
      // not added here, because it has its own turn in the loop.
      const int c1 = at(j + 1), c2 = at(j + 2), e = at(j + 3);
      if (last - first < 3 || k[std::size_t(c1)] != 14 || k[std::size_t(c2)] != 14) continue;
      const double X[4] = {px[std::size_t(j)], px[std::size_t(c1)], px[std::size_t(c2)], px[std::size_t(e)]};
      const double Y[4] = {py[std::size_t(j)], py[std::size_t(c1)], py[std::size_t(c2)], py[std::size_t(e)]};
      for (const double* v : {X, Y}) {
        double t[2];
        const int m = extrema(v[0], v[1], v[2], v[3], t);
        for (int q = 0; q < m; ++q) {
          // Roots at or beyond the ends are left out: t of 0 and 1 are the end points, and outside
          // that range the formula describes no part of the section.
          if (!(t[q] > 0 && t[q] < 1)) continue;
          const double u = 1 - t[q];
          auto bez = [&](const double* w) {
            return u * u * u * w[0] + 3 * u * u * t[q] * w[1] + 3 * u * t[q] * t[q] * w[2] + t[q] * t[q] * t[q] * w[3];
          };
          // Both coordinates are taken at the same t, so the point added lies on the curve. It can
          // widen the box in the direction of the extremum without overstating the other.
          add(bez(X), bez(Y));
        }
      }
    }
    first = i;
  }
  return true;
}

// One character prepared for the charstring writer: its outline and byte stream.
struct PreparedCharacter {
  // After Prepare, part holds the addresses of h and v in this same object, so a filled
  // PreparedCharacter must stay where it is until the charstring has been written.
  std::unique_ptr<CharacterRecord, void (*)(CharacterRecord*)> prepared{nullptr, free_character_record};
  std::vector<std::uint8_t> bytes;
  HintPairList h, v;
  T1OutlinePart part;
  bool ok = false;
};

// Carries one command from settings to files. An object is for a single Run, since its texts, font
// box and subroutine state build up from row to row; SetReferences has to come before Run to have
// an effect.
class Conversion {
 public:
  Conversion(RunSettings s, T1Callback callback) : s_(std::move(s)), callback_(callback) {}
  void Run();
  // The reference characters from an eleven-entry list (entries 1, 8, 4, 9, 10, 11).
  void SetReferences(const int refs[11]) {
    const int at[6] = {0, 7, 3, 8, 9, 10};
    for (int k = 0; k < 6; ++k) reference_[k] = refs[at[k]];
  }

 private:
  // kNext goes on with the following row, kEndPass abandons the rest of the current pass but lets
  // the next one run, and kEndConversion stops before any output file is written.
  enum Outcome { kNext, kEndPass, kEndConversion };
  // Reads and prepares one character: 0, 18 when the typeface lacks it, another status.
  int Prepare(long number, PreparedCharacter& out);
  void Message(int code, int context, const std::string& text) { report_t1_message(code, context, text.c_str()); }
  Outcome Treat(int row);
  int reference_[6] = {115, 115, 315, 505, 510, 1154};

  RunSettings s_;
  T1Callback callback_;
  QiFont font_;
  CharacterList list_;
  FontInfo info_;
  KfmNumbers numbers_;
  Overrides overrides_;
  float scale_ = 1000.0f / 15000.0f;
  T1EngineWords words_;
  T1HintSettings hint_settings_;
  T1CharstringState state_;
  T1EntryText charstrings_{kT1CharStringsTextMax - 999};
  T1EntryText subrs_{kT1SubrsTextMax - 999};
  std::unique_ptr<std::string> metrics_, metrics2_;
  // Shared input buffer that each Prepare call overwrites. What has to survive, such as a base and
  // an accent held together, lives in the PreparedCharacter.
  std::unique_ptr<CharacterRecord, void (*)(CharacterRecord*)> input_{nullptr, free_character_record};
  int bbox_[4] = {};
  bool bbox_set_ = false;
  // Widths and boxes in 1000 unit coordinates, keyed by character number and not by row. Rows that
  // share a number share one entry. The companion files receive this map.
  std::unordered_map<long, CharMetric> measured_;
  bool notdef_written_ = false;
  bool ended_ = false;
  std::vector<std::int32_t> rx_, ry_;
};

// Reads the character, scales its outline into a fresh record, derives hint pairs and the byte
// stream from it, and fills the part the charstring writers take. It adds nothing to the font
// texts, so the reference pass and the composite parts can use it freely. ok becomes true at the
// very end.
int Conversion::Prepare(long number, PreparedCharacter& out) {
  out.ok = false;
  long n = number;
  const int st = qi_character_io(1, font_.file, *input_, n);
  if (st != 0) return st;
  // Each character gets its own record because Treat compares the outlines of a composite, its
  // base and its accent side by side.
  out.prepared.reset(new_character_record(1000, 10000));
  if (!out.prepared) return 17;
  const int ps = s_.qb ? prepare_qb_outline(*input_, scale_, *out.prepared)
                       : prepare_qi_outline(*input_, s_.tolerance, scale_, *out.prepared);
  if (ps != 0) return ps;
  CharacterRecord& r = *out.prepared;
  const int count = r.points.count;
  // At least one element is allocated, so the arrays are not empty for a character without points,
  // such as a space. Such a character skips the conversion and still succeeds, with its metrics
  // and no bytes.
  const std::size_t un = static_cast<std::size_t>(std::max(count, 1));
  std::vector<std::int16_t> kinds(un);
  std::vector<float> x(un), y(un);
  std::vector<std::uint16_t> flags(un);
  std::vector<std::int32_t> links(un);
  rx_.assign(un, 0);
  ry_.assign(un, 0);
  out.h = HintPairList{};
  out.v = HintPairList{};
  out.bytes.clear();
  if (count > 0) {
    // This step has to come first: it fills the point arrays and the hint pairs, and the next call
    // encodes those arrays into bytes.
    convert_fogl_zones(r, kinds, x, y, flags, links, s_.hinting ? 1 : 0, out.h, out.v);
    const int es = intbs2extbs(x, y, flags, links, count, out.bytes, -4, count > 251 ? 1 : 0, rx_, ry_);
    // A failed encoding leaves an empty byte stream and not half of one. Prepare itself still
    // returns 0, so the metrics stay available.
    if (es != 0) out.bytes.clear();
  }
  out.part = T1OutlinePart{};
  out.part.bytes = out.bytes;
  // The header holds 16-bit words, and converting a float outside that range would be undefined,
  // hence the clamping. Fractions are cut off, so an advance of 500.7 becomes 500.
  out.part.header = {0,
                     static_cast<std::int16_t>(count),
                     static_cast<std::int16_t>(std::clamp<float>(r.advance, -32768, 32767)),
                     static_cast<std::int16_t>(std::clamp<float>(r.lsb, -32768, 32767)),
                     static_cast<std::int16_t>(std::clamp<float>(r.width, -32768, 32767)),
                     static_cast<std::int16_t>(std::clamp<float>(r.ymin, -32768, 32767)),
                     static_cast<std::int16_t>(std::clamp<float>(r.ymax, -32768, 32767))};
  out.part.xmin = static_cast<int>(r.xmin);
  out.part.number = number;
  out.part.horizontal = &out.h;
  out.part.vertical = &out.v;
  out.ok = true;
  return 0;
}

// One row of the list.
Conversion::Outcome Conversion::Treat(int row) {
  const std::size_t i = static_cast<std::size_t>(row);
  const long number = list_.number[i];
  const std::string& name = list_.name[i];
  PreparedCharacter c;
  const int st = Prepare(number, c);
  // A character the typeface does not have is passed over without a message, so a general list can
  // be used with a small typeface.
  if (st == 18) return kNext;
  // Status 17 means that no memory was available for the record. Other failures below end this
  // pass without a message from here.
  if (st == 17) {
    Message(4332, 0, "");
    return kEndConversion;
  }
  if (st != 0) return kEndPass;
  bool composite = false;
  PreparedCharacter base, accent;
  // A row with two parts is written as a composite only if both parts can be read and both are
  // found in its outline. If any step fails, the row is written from its own full outline, so no
  // character is lost.
  if (list_.comp1[i] > 0 && list_.comp2[i] > 0) {
    if (Prepare(list_.comp1[i], base) == 0 && Prepare(list_.comp2[i], accent) == 0) {
      int bx = 0, by = 0, ax = 0, ay = 0;
      if (match_component_contours(*c.prepared, *accent.prepared, ax, ay) == 0 &&
          match_component_contours(*c.prepared, *base.prepared, bx, by) == 0 && bx >= 0) {
        composite = true;
        base.part.x_offset = bx;
        base.part.y_offset = by;
        accent.part.x_offset = ax;
        accent.part.y_offset = ay;
      }
    }
  }
  const CharacterRecord& r = *c.prepared;
  // The width is recorded even for a character without points; its box then keeps the values it
  // had, and the font box does not change.
  CharMetric& measured = measured_[number];
  measured.width = round_half(r.advance);
  double ob[4];
  if (outline_box(r, ob) && ob[0] <= ob[2]) {
    // Charstring x is the left side bearing plus x - xmin.
    const int x0 = round_half(r.lsb + ob[0] - r.xmin);
    // With a left side bearing of 50 and xmin 20, a curve edge at 20 lands at 50 and one at 420
    // lands at 450.
    const int x1 = round_half(r.lsb + ob[2] - r.xmin);
    const int y0 = round_half(ob[1]), y1 = round_half(ob[3]);
    measured.box[0] = x0, measured.box[1] = y0, measured.box[2] = x1, measured.box[3] = y1;
    // The first box is copied and not merged, because merging with the initial zeros would pull
    // the origin into the font box.
    if (!bbox_set_) {
      bbox_[0] = x0, bbox_[1] = y0, bbox_[2] = x1, bbox_[3] = y1;
      bbox_set_ = true;
    } else {
      bbox_[0] = std::min(bbox_[0], x0), bbox_[1] = std::min(bbox_[1], y0);
      bbox_[2] = std::max(bbox_[2], x1), bbox_[3] = std::max(bbox_[3], y1);
    }
  }
  std::vector<std::int16_t> counters;
  // Counters are collected for qb outlines in mode 3. In other cases the vector stays empty and is
  // passed on as such.
  if (s_.qb && s_.counter_control) {
    // The vector is opened to its working size for the collector to fill and then cut to the
    // reported count, clamped so that the cut cannot enlarge it.
    counters.resize(4 * kT1CounterMax + 8);
    int count = 0;
    collect_qb_counters(*c.prepared, counters, count);
    counters.resize(static_cast<std::size_t>(std::clamp<int>(count, 0, static_cast<int>(counters.size()))));
  }
  // The name as the PostScript name the encoding and the AFM give it.
  const std::string key = ps_name(name);
  // state_ and the two texts are carried from one character to the next, so the order of the calls
  // affects subroutine numbers and the position of each entry.
  const int cs = s_.qb ? convert_qb_character_t1(c.part, base.part, accent.part, words_, charstrings_, subrs_, key,
                                                 composite, hint_settings_, counters, state_, 4)
                       : convert_character_t1(c.part, base.part, accent.part, words_, charstrings_, subrs_, key,
                                              composite, hint_settings_, counters, state_, 4);
  // The full flags are tested before the status, since a text without room makes the whole font
  // unusable whatever became of this character.
  if (charstrings_.full) {
    Message(4332, 241, "");
    return kEndConversion;
  }
  if (subrs_.full) {
    Message(4332, 242, "");
    return kEndConversion;
  }
  if (cs == kT1ByteStreamRefused) {
    Message(4343, 0, name);
    return kNext;
  }
  // Any other status drops the character without a message; it then gets no metrics entry either.
  if (cs != 0) return kNext;
  if (key == ".notdef") notdef_written_ = true;
  if (metrics_) {
    // Each written character gets the same Metrics value, the one from the KFM: with 1000 the
    // entry for A reads "/A 1000 def". It is built whole and measured before it is appended, so
    // the text cannot end in half an entry.
    const std::string entry = "/" + ps_name(name) + " " + std::to_string(numbers_.metrics1) + " def\n";
    if (metrics_->size() + entry.size() > kMetricsTextMax - 25) {
      Message(4332, 243, "");
      return kEndConversion;
    }
    *metrics_ += entry;
  }
  if (metrics2_) {
    // Builds an array entry with the four KFM numbers, in the form "/A [0 -1000 500 880] def".
    std::string entry = "/" + ps_name(name) + " [";
    for (int k = 0; k < 4; ++k) entry += (k ? " " : "") + std::to_string(numbers_.metrics2[k]);
    entry += "] def\n";
    if (metrics2_->size() + entry.size() > kMetrics2TextMax - 50) {
      Message(4332, 244, "");
      return kEndConversion;
    }
    *metrics2_ += entry;
  }
  if (composite) Message(4421, 0, name);
  else Message(4420, 0, std::to_string(number));
  return kNext;
}

void Conversion::Run() {
  input_.reset(new_character_record(1000, 10000));
  if (!input_) {
    Message(4332, 0, "");
    return;
  }
  // 4. The typeface, the character list, the encoding, the KFM.
  font_.path = s_.source;
  {
    int st = 0;
    qifile_command(qi::kOpenReadOnly, font_.file, s_.source.c_str(), 60000, st);
    if (st != 0 || !font_.file) {
      // Cleared so that the destructor of font_ does not try to close a file that was not opened.
      font_.file = nullptr;
      if (callback_) callback_(0, st == 17 ? "alloc failed !\n" : "open qi font failed!\n");
      return;
    }
  }
  const QI_METRICS& qm = font_.file->metrics;
  const int qi_body = qm.em_size == 0 ? 15000 : qm.em_size;
  {
    const int st = read_t1_character_list(s_.cha.c_str(), s_.code_column.c_str(), list_);
    // 4370 is reported and the run goes on with the built-in list. Just 4332 ends it here.
    if (st != 0) Message(st, 206, s_.cha);
    if (st == 4332) return;
  }
  // The answer is used both for the encoding text of the program and for the companion files, so
  // the two describe the same encoding.
  const int own = check_standard_encoding(list_.name, list_.code, list_.Size());
  ProgramInput program;
  write_encoding_text(program.encoding, list_.code, list_.name, list_.Size(), own);
  std::vector<std::string> override_lines;
  // The KFM is required: without it the run ends before anything is written.
  if (const int st = read_kfm_font_info(s_.kfm.c_str(), info_, numbers_, override_lines)) {
    Message(st, 210, s_.kfm);
    return;
  }
  parse_overrides(override_lines, overrides_);
  check_overrides(overrides_);
  // 5. Scales: everything in 1000 units per em.
  const int body = numbers_.has_bodysize && numbers_.bodysize > 0 ? numbers_.bodysize : 15000;
  (void)qi_body;
  // With a body of 15000 the factor is 1/15, so 10500 typeface units become 700. Outlines and
  // metrics use this same factor, which keeps them in step.
  scale_ = 1000.0f / static_cast<float>(body);
  const double f = 1000.0 / body;
  const int cap = round_half((numbers_.has_cap_height ? numbers_.cap_height : 10000) * f);
  (void)cap;
  const int figure = round_half(numbers_.figure_size * f);
  const int underline_thickness = round_half(numbers_.underline_thickness * f);
  const int underline_position = round_half(numbers_.underline_position * f);
  // Whether these strings exist is the signal for the rest of the run: Treat adds entries, and the
  // program receives a text, only where the KFM had the key.
  if (numbers_.has_metrics1) metrics_ = std::make_unique<std::string>();
  if (numbers_.has_metrics2) metrics2_ = std::make_unique<std::string>();
  // The engine words of the stem finder.
  words_.font[58] = static_cast<std::int16_t>(round_half(qm.cap_height * scale_));
  words_.font[59] = static_cast<std::int16_t>(round_half(qm.x_height * scale_));
  words_.font[60] = static_cast<std::int16_t>(round_half(-qm.distance * scale_));
  words_.font[62] = 1000;
  hint_settings_.hinting = s_.hinting;
  hint_settings_.pruning = s_.pruning;
  hint_settings_.counter_control = s_.counter_control;
  // 6. Stem statistics.
  T1StemStatistics hs, vs;
  // The stem file is preferred. If it cannot be read this is reported, and the statistics are
  // computed from the characters of the list instead. Without hinting both sets keep their
  // defaults.
  if (s_.hinting) {
    const std::string st_path = stem_path(s_.source);
    const int st = read_stem_statistics_file(st_path.c_str(), hs, vs);
    if (st != 0) {
      Message(st, 211, st_path);
      std::vector<long> numbers(list_.number.begin(), list_.number.end());
      compute_stem_statistics_t1(font_.file, numbers, static_cast<int>(numbers.size()), scale_, hs, vs);
    }
  }
  // 7. Pass 1: the reference characters.
  int heights[13] = {};
  {
    const int* refs = reference_;
    // Gives the lowest and highest outline values of a character, rounded to whole units. A number
    // of 0 or less, a character that cannot be read or one without points gives 0 and 0, so a
    // missing reference does not stop the run.
    auto extremes = [&](long number, int& low, int& high) {
      low = high = 0;
      if (number <= 0) return;
      PreparedCharacter c;
      if (Prepare(number, c) != 0 || c.prepared->points.count == 0) return;
      low = static_cast<int>(std::lround(c.prepared->ymin));
      high = static_cast<int>(std::lround(c.prepared->ymax));
    };
    int lo = 0, hi = 0;
    extremes(refs[0], lo, hi);
    heights[0] = lo;
    extremes(refs[1], lo, hi);
    heights[1] = hi;
    extremes(refs[2], heights[2], heights[3]);
    extremes(refs[3], heights[4], heights[5]);
    extremes(refs[4], heights[6], heights[7]);
    extremes(refs[5], lo, hi);
    // The last reference supplies a height and a middle line: with extremes -120 and -70 the
    // values are 50 and -95. They stand in for the underline unless the KFM gives its own.
    heights[8] = hi - lo;
    heights[9] = (lo + hi) / 2;
  }
  // Passes 2 and 3: composites first, then the others.
  state_.first_character = true;
  // Each row is treated in exactly one of the two passes: one with both parts given in pass 2, any
  // other in pass 3.
  for (int pass = 2; pass <= 3 && !ended_; ++pass)
    for (int row = 0; row < list_.Size(); ++row) {
      const bool comp = list_.comp1[std::size_t(row)] > 0 && list_.comp2[std::size_t(row)] > 0;
      if ((pass == 2) != comp) continue;
      const Outcome o = Treat(row);
      // Leaves the row loop alone, so the plain characters are still treated after an early end of
      // the composites.
      if (o == kEndPass) break;
      if (o == kEndConversion) {
        ended_ = true;
        break;
      }
    }
  if (ended_) return;
  // A font always has its standard subroutines and a ".notdef" (an empty one when the
  // typeface lacks the character of its row).
  if (state_.first_character) {
    write_standard_subrs(subrs_, 4);
    state_.first_character = false;
    // 4 is the highest subroutine number in use once the standard ones, 0 to 4, are written.
    state_.subrs_counter = 4;
  }
  if (!notdef_written_) {
    T1EncodedOutline empty;
    int counter = state_.subrs_counter, number = 0;
    encode_outline_charstring(empty, HintCharMetrics{}, false, hint_settings_, ".notdef", charstrings_, subrs_,
                              counter, number, 4);
  }
  // 8. Finish.
  if (figure != 0) heights[5] = figure;
  // KFM values replace those measured on the reference character. The thickness decides for both,
  // so a position without a thickness has no effect.
  if (underline_thickness != 0) {
    heights[8] = underline_thickness;
    heights[9] = underline_position;
  }
  heights[10] = round_half(qm.x_height * scale_);
  heights[11] = round_half(qm.cap_height * scale_);
  heights[12] = round_half(s_.serif_line * scale_);
  program.info = info_;
  if (program.info.font_name.empty()) program.info.font_name = file_title(s_.output);
  std::copy(bbox_, bbox_ + 4, program.bbox);
  std::copy(heights, heights + 13, program.heights);
  program.overrides = overrides_;
  program.body_scale = f;
  program.h = to_snap(hs);
  program.v = to_snap(vs);
  program.hinting = s_.hinting;
  program.counter_control = s_.counter_control;
  program.fixed_blues = s_.fixed_blues;
  program.metrics = metrics_.get();
  program.metrics2 = metrics2_.get();
  program.subrs = subrs_.bytes;
  // The counter holds the highest number in use and numbering starts at 0, so a counter of 4 means
  // five subroutines.
  program.subrs_count = state_.subrs_counter + 1;
  program.charstrings = charstrings_.bytes;
  program.charstrings_count = charstrings_.entries;
  // The program is written first, and a failure ends the run before the companion files, which are
  // given its path, are attempted.
  if (write_type1_program(s_.output.c_str(), program) != 0) {
    Message(1002, 0, s_.output);
    return;
  }
  auto replaced = [&](const char* ext) {
    // The extension ".t1" (a folder whose name holds ".t1" is not touched).
    std::string p = s_.output;
    const std::size_t slash = p.find_last_of('/');
    // The search starts at the last slash: "a.t1/F.t1" becomes "a.t1/F.pfb". A name without ".t1"
    // gets the new extension added, so "out/F" becomes "out/F.pfb".
    const std::size_t at = p.find(".t1", slash == std::string::npos ? 0 : slash);
    if (at != std::string::npos) p.replace(at, 3, ext);
    else p += ext;
    return p;
  };
  // These strings need names of their own because the input structure below holds plain pointers
  // into them until the writer returns.
  const std::string pfb = replaced(".pfb"), pfm = replaced(".pfm"), afm = replaced(".afm");
  CompanionInput in;
  in.program_path = s_.output.c_str();
  in.pfb_path = pfb.c_str();
  in.pfm_path = pfm.c_str();
  in.afm_path = afm.c_str();
  in.kern_path = s_.kern_kind ? s_.kern.c_str() : nullptr;
  in.kern_kind = s_.kern_kind;
  in.own_encoding = own;
  in.kfm_path = s_.kfm.c_str();
  in.cha_path = s_.cha.c_str();
  in.numbers = &list_.number;
  in.names = &list_.name;
  in.typeface = font_.file;
  in.scale = scale_;
  std::copy(bbox_, bbox_ + 4, in.bbox);
  in.key_column = s_.key_column.c_str();
  in.fallback_font_name = program.info.font_name;
  in.measured = &measured_;
  const int cs = write_t1_companion_files(in);
  if (cs != 0) {
    // The metrics files or the PFB are missing: the step has failed.
    char text[160];
    std::snprintf(text, sizeof text, "Type 1 metrics files or PFB of %s not written (status %d)!\n",
                  s_.output.c_str(), cs);
    if (callback_) callback_(0, text);
    // The callback gets the text with its line end, and the engine's text output gets it without
    // the last character. A long path is cut by snprintf to fit the buffer.
    text[std::strlen(text) - 1] = '\0';
    engine_free_text_(text, 2);
    return;
  }
  // Reached when the program and the companion files have both been written, so this message marks
  // success.
  Message(0, 0, "");
}

}  // namespace

}  // namespace t1

// Runs one conversion per command until the reader gives a negative status. The result is 0 even
// when a command failed; failures reach the caller through the messages, and a refused command
// does not stop the ones after it.
int convert_qi_to_type1(T1Callback callback) {
  set_t1_message_callback(callback);
  engine_noop_();
  reset_protocol_paging_();
  reset_tt_parameters_();
  EngineState& e = engine();
  int status = 1;
  while (true) {
    read_tt_commands_(status);
    if (status < 0) break;
    // Default reference characters. Six of the eleven entries are used by SetReferences, and the
    // ones set to -1 are not among them.
    int refs[11] = {115, -1, -1, 315, -1, -1, -1, 115, 505, 510, 1154};
    // A selection in mode 1 replaces references by position, and entries of 0 or less keep the
    // default: 0, 0, 0, 320 changes just the fourth. It is then cleared so that it does not carry
    // over to the next command.
    if (e.selection.mode == 1 && !e.selection.main.empty()) {
      for (std::size_t k = 0; k < 11 && k < e.selection.main.size(); ++k)
        if (e.selection.main[k] > 0) refs[k] = e.selection.main[k];
      e.selection.main.clear();
      e.selection.mode = -1;
    }
    t1::RunSettings s;
    if (!t1::read_settings(s)) continue;
    // Built anew for each command, so no text, box or state carries over. Its destructor closes
    // the typeface before the next command is read.
    t1::Conversion c(std::move(s), callback);
    c.SetReferences(refs);
    c.Run();
  }
  // The command stream is closed and its pointer reset together with from_file, so that a later
  // call does not start with a stream that is gone.
  if (e.reader.command_stream) std::fclose(e.reader.command_stream);
  e.reader.command_stream = nullptr;
  e.reader.from_file = false;
  close_protocol_file_();
  // The callback is withdrawn at the very end, so messages during the closing steps can still use
  // it while later ones cannot reach a caller that has finished.
  set_t1_message_callback(nullptr);
  return 0;
}
