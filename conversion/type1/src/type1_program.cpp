// The Type 1 font program writer: encoding, clear text, private part, eexec, PFB.
#include "type1_program.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kfm_info.h"
#include "type1_cipher.h"
#include "type1_segments.h"
#include "type1_standard_encoding.h"

namespace t1 {
namespace {

// Lookups scan these rows from the front and compare only the code or the name, so the first
// matching row wins. The leading number is not a unique key: 999 stands on both space and .notdef.
constexpr BuiltinRow kBuiltin[] = {
    {999, 32, "space"}, {614, 33, "exclam"}, {636, 34, "quotedbl"}, {638, 35, "numbersign"},
    {512, 36, "dollar"}, {698, 37, "percent"}, {630, 38, "ampersand"}, {609, 39, "quoteright"},
    {626, 40, "parenleft"}, {627, 41, "parenright"}, {634, 42, "asterisk"}, {640, 43, "plus"},
    {607, 44, "comma"}, {623, 45, "hyphen"}, {601, 46, "period"}, {622, 47, "slash"},
    {510, 48, "zero"}, {501, 49, "one"}, {502, 50, "two"}, {503, 51, "three"},
    {504, 52, "four"}, {505, 53, "five"}, {506, 54, "six"}, {507, 55, "seven"},
    {508, 56, "eight"}, {509, 57, "nine"}, {602, 58, "colon"}, {608, 59, "semicolon"},
    {1111, 60, "less"}, {644, 61, "equal"}, {1112, 62, "greater"}, {616, 63, "question"},
    {637, 64, "at"}, {101, 65, "A"}, {102, 66, "B"}, {103, 67, "C"},
    {104, 68, "D"}, {105, 69, "E"}, {106, 70, "F"}, {107, 71, "G"},
    {108, 72, "H"}, {109, 73, "I"}, {110, 74, "J"}, {111, 75, "K"},
    {112, 76, "L"}, {113, 77, "M"}, {114, 78, "N"}, {115, 79, "O"},
    {116, 80, "P"}, {117, 81, "Q"}, {118, 82, "R"}, {119, 83, "S"},
    {120, 84, "T"}, {121, 85, "U"}, {122, 86, "V"}, {123, 87, "W"},
    {124, 88, "X"}, {125, 89, "Y"}, {126, 90, "Z"}, {628, 91, "bracketleft"},
    {700, 92, "backslash"}, {629, 93, "bracketright"}, {1151, 94, "asciicircum"}, {1154, 95, "underscore"},
    {610, 96, "quoteleft"}, {301, 97, "a"}, {302, 98, "b"}, {303, 99, "c"},
    {304, 100, "d"}, {305, 101, "e"}, {306, 102, "f"}, {307, 103, "g"},
    {308, 104, "h"}, {309, 105, "i"}, {310, 106, "j"}, {311, 107, "k"},
    {312, 108, "l"}, {313, 109, "m"}, {314, 110, "n"}, {315, 111, "o"},
    {316, 112, "p"}, {317, 113, "q"}, {318, 114, "r"}, {319, 115, "s"},
    {320, 116, "t"}, {321, 117, "u"}, {322, 118, "v"}, {323, 119, "w"},
    {324, 120, "x"}, {325, 121, "y"}, {326, 122, "z"}, {655, 123, "braceleft"},
    {1152, 124, "bar"}, {656, 125, "braceright"}, {1337, 126, "asciitilde"}, {202, 209, "Aacute"},
    {204, 229, "Acircumflex"}, {201, 128, "Adieresis"}, {203, 210, "Agrave"}, {208, 129, "Aring"},
    {207, 211, "Atilde"}, {210, 130, "Ccedilla"}, {217, 131, "Eacute"}, {219, 230, "Ecircumflex"},
    {216, 212, "Edieresis"}, {218, 213, "Egrave"}, {227, 214, "Iacute"}, {229, 215, "Icircumflex"},
    {226, 236, "Idieresis"}, {228, 237, "Igrave"}, {236, 132, "Ntilde"}, {238, 238, "Oacute"},
    {240, 239, "Ocircumflex"}, {237, 133, "Odieresis"}, {239, 218, "Ograve"}, {241, 219, "Otilde"},
    {247, 220, "Scaron"}, {252, 242, "Uacute"}, {254, 243, "Ucircumflex"}, {251, 134, "Udieresis"},
    {253, 244, "Ugrave"}, {268, 217, "Ydieresis"}, {259, 221, "Zcaron"}, {795, 160, "copyright"},
    {796, 224, "registered"}, {650, 226, "trademark"}, {402, 135, "aacute"}, {404, 137, "acircumflex"},
    {401, 138, "adieresis"}, {615, 161, "exclamdown"}, {513, 162, "cent"}, {511, 163, "sterling"},
    {677, 164, "fraction"}, {516, 165, "yen"}, {514, 166, "florin"}, {631, 167, "section"},
    {652, 168, "currency"}, {635, 169, "quotesingle"}, {612, 170, "quotedblleft"}, {619, 171, "guillemotleft"},
    {621, 172, "guilsinglleft"}, {620, 173, "guilsinglright"}, {337, 174, "fi"}, {338, 175, "fl"},
    {403, 136, "agrave"}, {624, 177, "endash"}, {632, 178, "dagger"}, {633, 179, "daggerdbl"},
    {645, 180, "periodcentered"}, {408, 140, "aring"}, {651, 182, "paragraph"}, {1016, 183, "bullet"},
    {653, 184, "quotesinglbase"}, {613, 185, "quotedblbase"}, {611, 186, "quotedblright"},
    {618, 187, "guillemotright"}, {606, 188, "ellipsis"}, {699, 189, "perthousand"}, {407, 139, "atilde"},
    {617, 191, "questiondown"}, {413, 141, "ccedilla"}, {755, 193, "grave"}, {754, 194, "acute"},
    {756, 195, "circumflex"}, {759, 196, "tilde"}, {764, 197, "macron"}, {758, 198, "breve"},
    {752, 199, "dotaccent"}, {751, 200, "dieresis"}, {417, 142, "eacute"}, {753, 202, "ring"},
    {761, 203, "cedilla"}, {419, 144, "ecircumflex"}, {760, 205, "hungarumlaut"}, {763, 206, "ogonek"},
    {757, 207, "caron"}, {625, 208, "emdash"}, {416, 145, "edieresis"}, {418, 143, "egrave"},
    {427, 146, "iacute"}, {429, 148, "icircumflex"}, {426, 149, "idieresis"}, {428, 147, "igrave"},
    {435, 150, "ntilde"}, {437, 151, "oacute"}, {439, 153, "ocircumflex"}, {436, 154, "odieresis"},
    {438, 152, "ograve"}, {440, 155, "otilde"}, {446, 222, "scaron"}, {450, 156, "uacute"},
    {452, 158, "ucircumflex"}, {449, 159, "udieresis"}, {127, 225, "AE"}, {451, 157, "ugrave"},
    {657, 227, "ordfeminine"}, {461, 216, "ydieresis"}, {457, 223, "zcaron"}, {1117, 201, "logicalnot"},
    {920, 204, "minus"}, {233, 232, "Lslash"}, {129, 233, "Oslash"}, {128, 234, "OE"},
    {658, 235, "ordmasculine"}, {327, 241, "ae"}, {331, 245, "dotlessi"}, {432, 248, "lslash"},
    {329, 249, "oslash"}, {328, 250, "oe"}, {330, 251, "germandbls"}, {999, 252, ".notdef"},
};
// Adding or dropping a row means changing this count as well.
static_assert(sizeof kBuiltin / sizeof kBuiltin[0] == 211);

// A comment line per line of the text (CR, LF and CR LF break it).
void comment_lines(std::string& out, const std::string& text) {
  std::string line;
  auto flush = [&] {
    out += "% ";
    out += line;
    out += '\n';
    line.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // CR LF counts as one break; without the skip "a\r\nb" would give an empty comment line
      // between the two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      flush();
    } else {
      line += c;
    }
  }
  // Runs even with nothing collected, so an empty text still yields one "% " line, and a text
  // ending in a break yields an empty one after it.
  flush();
}

// One instance for the whole process, handed out by settings() and read by now() and
// default_notice_text(), so a change takes effect from their next call.
Settings g_settings;

// Gives the row's index, not its code; -1 when no row has the code.
int builtin_by_code(int code) {
  for (std::size_t j = 0; j < std::size(kBuiltin); ++j)
    if (kBuiltin[j].code == code) return static_cast<int>(j);
  return -1;
}
int builtin_by_name(const std::string& name) {
  for (std::size_t j = 0; j < std::size(kBuiltin); ++j)
    if (name == kBuiltin[j].name) return static_cast<int>(j);
  return -1;
}

// Entries 0 to 2 are empty procedures. Entry 3 runs startlock or strtlck from internaldict where
// the interpreter has one, and otherwise leaves 3 on the stack.
const char* const kOtherSubrs =
    "/OtherSubrs\n[{}{}{}\n{systemdict /internaldict known not\n{pop 3}\n{1183615869 systemdict /internaldict "
    "get exec\ndup /startlock known\n{/startlock get exec}\n{dup /strtlck known\n{/strtlck get exec}\n{pop "
    "3}\nifelse}\nifelse}\nifelse\n} executeonly\n] noaccess def";
// The same first four entries, then nine empty ones that only hold places, so that the last
// procedure gets index 13. Removing one would shift it.
const char* const kCounterOtherSubrs =
    "    /OtherSubrs\n    [{}{}{}\n      {systemdict /internaldict known not\n        {pop 3}\n        "
    "{1183615869 systemdict /internaldict get exec dup\n          /startlock known\n            {/startlock get "
    "exec}\n            {dup /strtlck known\n            {/strtlck get exec} {pop 3} ifelse}\n          ifelse\n  "
    "      } ifelse\n      } executeonly\n     {} {} {} {} {} {} {} {} {}\n     { 2 { cvi { { pop 0 lt { exit} "
    "if } loop } repeat } repeat } \n    ] noaccess def";

// Leaves the entry open after the array: the caller must append "def". The count must lie within
// the width array, which the callers ensure by clamping it to 0..12.
void stem_snap(std::string& out, const char* key, const StemSnap& s, int count) {
  appendf(out, "/%s [", key);
  for (int i = 0; i < count; ++i) appendf(out, i ? " %d" : "%d", s.widths[i]);
  out += "] ";
  // With more than two widths, PostScript code follows the array. If internaldict is absent, has
  // no StemSnapLength, or gives one below the count, it drops the full array and leaves the two
  // most frequent widths for the caller's "def".
  if (count > 2)
    appendf(out,
            "\n systemdict /internaldict known\n {1183615869 systemdict /internaldict get exec\n /StemSnapLength 2 "
            "copy known { get %d lt } { pop pop true } ifelse }\n { true } ifelse { pop [%d %d] } if ",
            count, s.frequent[0], s.frequent[1]);
}

// An empty list writes nothing, and program_private_text counts its dictionary entries by the same
// test. Values are scaled and rounded one by one: -15 at scale 0.5 becomes -8.
void blue_array(std::string& out, const char* key, const std::vector<int>& values, double scale) {
  if (values.empty()) return;
  appendf(out, "/%s [", key);
  for (std::size_t i = 0; i < values.size(); ++i) appendf(out, i ? " %d" : "%d", round_half(values[i] * scale));
  out += "] def\n";
}

const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Only the first character decides: "true", "T" and "1" hold, while "yes" and an empty text do
// not.
bool is_true_text(const std::string& s) {
  return !s.empty() && (s[0] == 't' || s[0] == 'T' || s[0] == '1');
}

}  // namespace

void appendf(std::string& out, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // A formatting error appends nothing and leaves the text as it was.
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof buffer) {
    out.append(buffer, static_cast<std::size_t>(n));
    return;
  }
  // vsnprintf reports the full length even when the buffer was too small, so the second pass can
  // be sized exactly. The extra byte takes the terminating zero, which the resize below removes
  // again.
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  // The first pass used up the argument list, so it has to be started anew.
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  big.resize(static_cast<std::size_t>(n));
  out += big;
}

std::span<const BuiltinRow> builtin_rows() { return kBuiltin; }

bool standard_encoding_empty(int code) {
  // Codes outside the table, -1 for an uncoded character among them, count as empty; the test must
  // come before the lookup.
  if (code < 0 || code > 255) return true;
  return std::strcmp(type1::standard_encoding_table()[code], ".notdef") == 0;
}

int round_half(double v) {
  // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
  const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
  // Saturates, because converting a double outside the range of int is undefined.
  if (r > 2147483647.0) return 2147483647;
  if (r < -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(r);
}

Settings& settings() { return g_settings; }

std::tm now() {
  // A clock set in the settings replaces the system time, which fixes both the creation date and
  // the year in the default notice.
  if (g_settings.clock) return g_settings.clock();
  const std::time_t t = std::time(nullptr);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

std::string default_notice_text() {
  std::string text = g_settings.default_notice;
  // Only the first "YEAR" followed by a space is replaced. The four letters go and the space
  // stays, so "YEAR Foundry" becomes "2001 Foundry" in 2001.
  const std::size_t at = text.find("YEAR ");
  if (at != std::string::npos) {
    char year[16];
    std::snprintf(year, sizeof year, "%04d", now().tm_year + 1900);
    text.replace(at, 4, year);
  }
  return text;
}

int check_standard_encoding(std::span<const std::string> names, std::span<const int> codes, int count) {
  // The shorter of the two spans bounds the count, so a count that is too large reads nothing past
  // their ends.
  const int n = std::min<int>(count, static_cast<int>(std::min(names.size(), codes.size())));
  for (int i = 0; i < n; ++i) {
    const int code = codes[static_cast<std::size_t>(i)];
    const int j1 = builtin_by_code(code);
    int j2 = builtin_by_name(names[static_cast<std::size_t>(i)]);
    // The test for -1 must come first, as it keeps that index out of the table.
    const bool j2_empty = j2 == -1 || standard_encoding_empty(kBuiltin[j2].code);
    // An uncoded character is accepted when its name has no place in StandardEncoding. Aacute
    // passes, since its row has code 209, which that encoding leaves at .notdef; an uncoded "A"
    // does not.
    if (code == -1 && j2_empty) {
      j2 = j1;
    } else if (standard_encoding_empty(code) || j2_empty) {
      j2 = -j1;
    }
    if (j2 != j1) return 1;
  }
  return 0;
}

void write_encoding_text(std::string& buffer, std::span<const int> codes, std::span<const std::string> names,
                         int count, int own) {
  if (!own) {
    buffer += "/Encoding StandardEncoding def\n";
    return;
  }
  // Fills all 256 places with .notdef before the single entries are put; in the other order the
  // loop would wipe them out.
  buffer += "/Encoding 256 array \n0 1 255 {1 index exch /.notdef put} for \n";
  const int n = std::min<int>(count, static_cast<int>(std::min(names.size(), codes.size())));
  for (int i = 0; i < n; ++i) {
    const int code = codes[static_cast<std::size_t>(i)];
    // The array has places 0 to 255 only, so a put at another index would stop the interpreter.
    // Such characters simply get no encoding entry.
    if (code < 0 || code > 255) continue;
    appendf(buffer, "dup %d /%s put\n", code, ps_name(names[static_cast<std::size_t>(i)]).c_str());
  }
  buffer += "readonly def\n";
}

std::string blue_values_text(const int h[13], bool fixed_blues, int& largest) {
  struct Zone {
    int bottom, top;
    bool kept;
  };
  // Each zone takes its two edges from fixed places in the heights, and those places are not in
  // order. A bottom of 0 or a bottom not below the top drops the zone.
  Zone base{h[0], h[12], true}, xh{h[10], h[3], true}, cap{h[11], h[1], true}, fig{h[5], h[7], true};
  Zone* zones[] = {&base, &xh, &cap, &fig};
  for (Zone* z : zones)
    if (z->bottom == 0 || z->bottom >= z->top) z->kept = false;
  // The baseline zone is cut to 25 units from below, keeping its top: -40..0 becomes -25..0.
  if (base.kept && base.bottom < base.top - 25) base.bottom = base.top - 25;
  // The upper zones keep their bottom edge instead: 700..740 becomes 700..725.
  for (Zone* z : {&xh, &cap, &fig})
    if (z->kept && z->top > z->bottom + 25) z->top = z->bottom + 25;
  // After the two cuts no kept zone is higher than 25, so the value handed back stays at 25.
  largest = 25;
  for (Zone* z : zones)
    if (z->kept) largest = std::max(largest, z->top - z->bottom);
  // The figure zone gives way when it overlaps the capital zone or lies within 3 units of it. With
  // capitals at 662..676, figures starting at 679 are dropped and figures starting at 680 are
  // kept.
  if (fig.kept && cap.kept && fig.top >= cap.bottom - 3 && cap.top + 3 >= fig.bottom) fig.kept = false;
  // The same rule against the zone of the lowercase height.
  if (fig.kept && xh.kept && xh.top + 3 >= fig.bottom && fig.top >= xh.bottom - 3) fig.kept = false;
  // The zones above the baseline in ascending order, as the format wants them.
  std::vector<Zone> others;
  for (Zone* z : {&xh, &cap, &fig})
    if (z->kept) others.push_back(*z);
  std::stable_sort(others.begin(), others.end(), [](const Zone& a, const Zone& b) { return a.bottom < b.bottom; });
  // Comes after the zones are measured, so the caller still gets a usable largest height for the
  // BlueScale. The fixed pairs also stand in when no zone is left, so the array is not empty.
  if (fixed_blues || (!base.kept && others.empty())) return "/BlueValues [-250 -250 1100 1100] def\n";
  std::string out = "/BlueValues [";
  bool first = true;
  if (base.kept) {
    appendf(out, "%d %d", base.bottom, base.top);
    first = false;
  }
  for (const Zone& z : others) {
    appendf(out, first ? "%d %d" : " %d %d", z.bottom, z.top);
    first = false;
  }
  out += "] def\n";
  return out;
}

// Picks a whole number m and turns it into a scale. For 25 units, 240 / 25 + 0.49 = 10.09 gives m
// = 10 and (10 - 0.49) / 240 = 0.039625. Its product with the zone height is about 0.99; the Type
// 1 format wants it below 1.
double blue_scale_of(int largest) {
  if (largest < 1) largest = 1;
  const int m = static_cast<int>(240.0 / largest + 0.49);
  return (m - 0.49) / 240.0;
}

// The result has no enclosing parentheses; callers write them. Bytes from 0x80 up pass unchanged,
// and the unsigned loop variable keeps them from being taken for control characters.
std::string ps_string(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      char oct[8];
      // Three octal digits, so that a digit following in the text is not read as part of the
      // escape: byte 1 before "2" becomes \0012.
      std::snprintf(oct, sizeof oct, "\\%03o", c);
      out += oct;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string ps_name(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    // Unfit characters are dropped, not replaced: "My Font (1)" becomes "MyFont1". The range test
    // comes before strchr, which would also find a zero byte, at the end of its list.
    if (c <= 0x20 || c >= 0x7f || std::strchr("()<>[]{}/%", c)) continue;
    out += static_cast<char>(c);
  }
  return out.empty() ? std::string("Untitled") : out;
}

std::string program_clear_text(const ProgramInput& in) {
  const FontInfo& f = in.info;
  std::string out;
  const std::string font_name = ps_name(f.font_name);
  const std::string version = f.version.empty() ? std::string("001.005") : f.version;
  // Header comments: one line each, whatever the texts hold.
  auto one_line = [](std::string s) {
    for (char& c : s)
      if (c == '\r' || c == '\n') c = ' ';
    return s;
  };
  appendf(out, "%%!%s: %s %s\n", one_line(f.identifier.empty() ? "PS-AdobeFont-1.0" : f.identifier).c_str(),
          font_name.c_str(), one_line(version).c_str());
  const std::tm t = now();
  // The double modulo keeps the indices inside the name tables even if a clock returns odd values:
  // a weekday of -1 gives 6, "Sat".
  appendf(out, "%%%%CreationDate: %s %s %d %d\n", kDays[(t.tm_wday % 7 + 7) % 7], kMonths[(t.tm_mon % 12 + 12) % 12],
          t.tm_mday, t.tm_year + 1900);
  const std::string notice_default = default_notice_text();
  const std::string copyright = f.copyright.empty() ? notice_default : f.copyright;
  const std::string notice = f.notice.empty() ? notice_default : f.notice;
  // A copyright text that begins with the word itself does not get it twice.
  const bool worded = copyright.rfind("Copyright", 0) == 0;
  comment_lines(out, worded ? copyright : "Copyright " + copyright);
  for (const std::string& c : f.comments) comment_lines(out, c);
  comment_lines(out, notice);
  // The 12 covers the fixed entries, the optional UniqueID, Private and CharStrings added in the
  // encrypted part, and the FID that definefont adds. A new entry must raise it, since a Level 1
  // dictionary cannot grow.
  appendf(out, "%d dict begin\n", 12 + (f.cdevproc.empty() ? 0 : 1) + (in.metrics ? 1 : 0) + (in.metrics2 ? 1 : 0));
  // Exactly ten entries follow up to its "end"; another one needs a larger size here.
  out += "/FontInfo 10 dict dup begin\n";
  // The uncleaned font name stands in first. If that is empty too, the lines below use the cleaned
  // name, which is never empty.
  const std::string full = f.full_name.empty() ? f.font_name : f.full_name;
  const std::string family = f.family_name.empty() ? f.font_name : f.family_name;
  const std::string weight = f.weight.empty() ? std::string("Regular") : f.weight;
  appendf(out, "/version (%s) readonly def\n", ps_string(version).c_str());
  appendf(out, "/Notice (%s) readonly def\n", ps_string(notice).c_str());
  if (worded) appendf(out, "/Copyright (%s) readonly def\n", ps_string(copyright).c_str());
  else appendf(out, "/Copyright (Copyright %s) readonly def\n", ps_string(copyright).c_str());
  appendf(out, "/FullName (%s) readonly def\n", ps_string(full.empty() ? font_name : full).c_str());
  appendf(out, "/FamilyName (%s) readonly def\n", ps_string(family.empty() ? font_name : family).c_str());
  appendf(out, "/Weight (%s) readonly def\n", ps_string(weight).c_str());
  // The slant is held in tenths of a degree: 125 is written as 12.5.
  appendf(out, "/ItalicAngle %1.1f def\n", f.slant * 0.1);
  // An override of 1 or 0 wins; any other value leaves the choice to the text in the font
  // information.
  const char* fixed = in.overrides.is_fixed_pitch == 1   ? "true"
                      : in.overrides.is_fixed_pitch == 0 ? "false"
                      : is_true_text(f.is_fixed_pitch)   ? "true"
                                                         : "false";
  appendf(out, "/isFixedPitch %s def\n", fixed);
  appendf(out, "/UnderlinePosition %d def\n", in.heights[9]);
  appendf(out, "/UnderlineThickness %d def\n", in.heights[8]);
  out += "end readonly def\n";
  appendf(out, "/FontName /%s def\n", font_name.c_str());
  out += "/PaintType 0 def\n";
  appendf(out, "/WMode %d def\n", f.wmode);
  // Goes in as it stands, without escaping, so its own braces must balance.
  if (!f.cdevproc.empty()) appendf(out, "/CDevProc {%s} def\n", f.cdevproc.c_str());
  appendf(out, "/FontBBox {%d %d %d %d} readonly def\n", in.bbox[0], in.bbox[1], in.bbox[2], in.bbox[3]);
  out += "/FontType 1 def\n";
  out += "/FontMatrix [0.001 0.0 0.0 0.001 0.0 0.0] readonly def\n";
  out += in.encoding;
  if (in.metrics) {
    appendf(out, "/Metrics %d dict dup begin\n", in.charstrings_count);
    out += *in.metrics;
    out += " end def\n";
  }
  if (in.metrics2) {
    appendf(out, "/Metrics2 %d dict dup begin\n", in.charstrings_count);
    out += *in.metrics2;
    out += " end def\n";
  }
  // An id of 0 means none. program_private_text makes the same test, so both parts carry the id or
  // neither does.
  if (f.unique_id != 0) appendf(out, "/UniqueID %ld def\n", f.unique_id);
  // The font dictionary stays on the operand stack for the encrypted part, which starts right
  // after this single CR. build_pfb_image also passes over one character after "eexec".
  out += "currentdict end\ncurrentfile eexec\r";
  return out;
}

std::string program_private_text(const ProgramInput& in) {
  const FontInfo& f = in.info;
  const Overrides& o = in.overrides;
  // Counter control forces group 1, whatever group the font information names.
  const int language_group = in.counter_control ? 1 : f.language_group;
  // The 15 are the entries of a hinted font, UniqueID included. Without hinting fewer are written
  // and the size is merely generous.
  int entries = 15 - (f.unique_id == 0 ? 1 : 0);
  // Each term mirrors a condition on a line written below; the two must change together, or the
  // dictionary may overflow.
  entries += (o.blue_shift != kNotGiven) + (o.blue_fuzz != kNotGiven) + !o.other_blues.empty() +
             !o.family_blues.empty() + !o.family_other_blues.empty() + (language_group != 0) + in.counter_control +
             (in.len_iv != 4);
  // eexec discards the first four decrypted bytes, hence the four zeros. The "dup" then copies the
  // font dictionary left on the stack by the clear text.
  std::string out = "0000dup ";
  appendf(out,
          "/Private %d dict dup begin\n/RD {string currentfile exch readstring pop} executeonly def\n/ND {noaccess "
          "def} executeonly def\n/NP {noaccess put} executeonly def\n",
          entries);
  if (f.unique_id != 0) appendf(out, "/UniqueID %ld def\n", f.unique_id);
  if (in.len_iv != 4) appendf(out, "/lenIV %d def\n", in.len_iv);
  if (language_group != 0) appendf(out, "/LanguageGroup %d def\n", language_group);
  if (in.counter_control) out += "/RndStemUp false def\n";
  int largest = 25;
  // Must run before the BlueScale is worked out, because it sets the largest zone height.
  out += blue_values_text(in.heights, in.fixed_blues, largest);
  blue_array(out, "OtherBlues", o.other_blues, in.body_scale);
  blue_array(out, "FamilyBlues", o.family_blues, in.body_scale);
  blue_array(out, "FamilyOtherBlues", o.family_other_blues, in.body_scale);
  const double blue_scale = o.blue_scale != kNotGiven ? o.blue_scale : blue_scale_of(largest);
  appendf(out, "/BlueScale %f def\n", blue_scale);
  if (o.blue_shift != kNotGiven) appendf(out, "/BlueShift %d def\n", o.blue_shift);
  if (o.blue_fuzz != kNotGiven) appendf(out, "/BlueFuzz %d def\n", o.blue_fuzz);
  const char* force_bold = o.force_bold == 1 ? "true" : "false";
  if (in.hinting) {
    // A standard width is one of its snap widths, and a face without stems of a direction
    // has no standard width of it. A slanted face snaps its vertical stems to the
    // standard width alone.
    if (in.h.standard > 0) appendf(out, "/StdHW [%d] def\n", in.h.standard);
    // Like StdHW, written only for a width above 0.
    if (in.v.standard > 0) appendf(out, "/StdVW [%d] def\n", in.v.standard);
    // Twelve widths are the most a StemSnap array may hold in the Type 1 format.
    stem_snap(out, "StemSnapH", in.h, std::clamp(in.h.count, 0, 12));
    out += "def\n";
    StemSnap slanted;
    slanted.count = in.v.standard > 0 ? 1 : 0;
    slanted.widths[0] = in.v.standard;
    // A slanted face without a standard width gets an empty array here.
    if (f.slant != 0) stem_snap(out, "StemSnapV", slanted, slanted.count);
    else stem_snap(out, "StemSnapV", in.v, std::clamp(in.v.count, 0, 12));
    // The leading "def" closes the StemSnapV entry that stem_snap left open.
    appendf(out, "def\n/ForceBold %s def\n/password 5839 def\n/MinFeature {16 16} def\n%s\n", force_bold,
            in.counter_control ? kCounterOtherSubrs : kOtherSubrs);
  } else {
    appendf(out, "/ForceBold %s def\n/password 5839 def\n/MinFeature {16 16} def\n", force_bold);
  }
  appendf(out, "/Subrs %d array\n", in.subrs_count);
  // Appended directly and not through appendf, whose %s would end at a zero byte in the charstring
  // data. The "ND" below then defines the finished array.
  out += in.subrs;
  out += "ND\n";
  // The stack holds the font dictionary, /Private and its dictionary on top, so "2 index" fetches
  // the font, which receives CharStrings.
  appendf(out, "2 index /CharStrings %d dict dup begin \n", in.charstrings_count);
  out += in.charstrings;
  out += "end\n";
  // The "end" closes Private. The first put stores CharStrings and the second stores Private in
  // the font, which definefont then registers. The mark is for the trailer's cleartomark.
  out += "end\nreadonly put\nnoaccess put\ndup /FontName get exch definefont pop\nmark currentfile closefile\n";
  return out;
}

std::string program_trailer() {
  std::string out;
  // Eight lines of 64 make the 512 zeros that build_pfb_image counts back from the end to find the
  // start of the trailer.
  for (int i = 0; i < 8; ++i) {
    out.append(64, '0');
    out += '\r';
  }
  out += "cleartomark\n";
  return out;
}

std::string eexec_encrypt(const std::string& plain) {
  std::string out(plain.size(), '\0');
  // Set once for the whole text: in this cipher each byte depends on the ones before it, so the
  // text has to be encrypted in order and in one piece.
  std::uint16_t r = type1_cipher::kEexecKey;
  for (std::size_t i = 0; i < plain.size(); ++i)
    out[i] = static_cast<char>(type1_cipher::encrypt_byte(static_cast<std::uint8_t>(plain[i]), r));
  return out;
}

int write_type1_program(const char* path, const ProgramInput& in) {
  // A missing path and a failed write give the same code.
  if (!path || !*path) return 1002;
  std::string file = program_clear_text(in);
  file += eexec_encrypt(program_private_text(in));
  file += program_trailer();
  return fontinfo::write_text_file(CString(path), file) == 0 ? 0 : 1002;
}

const std::uint8_t* find_bytes(const std::uint8_t* data, const char* text, std::size_t data_length,
                               std::size_t text_length) {
  // The global search takes signed lengths, so larger ones are refused rather than converted.
  if (data_length > static_cast<std::size_t>(LONG_MAX) || text_length > static_cast<std::size_t>(LONG_MAX))
    return nullptr;
  // The leading :: reaches the global function; without it the name would be looked up in this
  // namespace first.
  return ::find_bytes(data, text, static_cast<long>(data_length), static_cast<long>(text_length));
}

int build_pfb_image(const std::uint8_t* data, std::size_t length, std::vector<std::uint8_t>& out) {
  out.clear();
  if (!data) return 2;
  while (length > 0 && data[length - 1] == 0) --length;
  // "currentfile eexec" first, so that a comment or a string of the clear text that holds
  // the word does not cut the font there.
  const std::uint8_t* at = find_bytes(data, "currentfile eexec", length, 17);
  // Twelve characters, "currentfile ", are passed over, so that both searches leave the pointer at
  // "eexec" and the 5 below fits either.
  at = at ? at + 12 : find_bytes(data, "eexec", length, 5);
  if (!at) return 2;
  std::size_t clear_end = static_cast<std::size_t>(at - data) + 5;
  if (clear_end < length) ++clear_end;  // the character after "eexec" (the CR)
  // The trailer: 512 "0" characters counted back from the end, white space passed over.
  int zeros = 0;
  std::size_t trailer = length;
  bool found = false;
  // Stops at the end of the clear text, so zeros in there never count as a trailer.
  for (std::size_t i = length; i-- > clear_end;) {
    const std::uint8_t c = data[i];
    if (c == '0') {
      ++zeros;
      if (zeros == 512) {
        // The first counted "0": the last one reached so far in file order.
        trailer = i;
        found = true;
        break;
      }
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
      // White space leaves the count as it is, since the zeros are spread over several lines.
      continue;
    } else if (zeros > 0) {
      // Any other character starts the count again, so the letters of cleartomark and stray zeros
      // behind them do no harm.
      zeros = 0;
    }
  }
  // Without a full run of 512 zeros there is no boundary for the binary segment, and nothing is
  // written to the image.
  if (!found) return 2;
  // A segment header is 128, the type, and the length in four bytes, lowest first: 300 becomes 44
  // 1 0 0.
  auto segment = [&out](int type, const std::uint8_t* p, std::size_t n) {
    out.push_back(128);
    out.push_back(static_cast<std::uint8_t>(type));
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>((n >> (8 * k)) & 0xFF));
    out.insert(out.end(), p, p + n);
  };
  // Type 1 is text and type 2 binary. The three segments join without a gap and cover the data up
  // to its last nonzero byte.
  segment(1, data, clear_end);
  segment(2, data + clear_end, trailer - clear_end);
  segment(1, data + trailer, length - trailer);
  // The end marker, type 3, carries no length.
  out.push_back(128);
  out.push_back(3);
  return 0;
}

int write_pfb_file(const char* pfb_path, const std::uint8_t* data, std::size_t length) {
  std::vector<std::uint8_t> image;
  // The image is built before the path is looked at, so unsuitable data gives 2 even when the path
  // is missing too.
  if (const int st = build_pfb_image(data, length, image)) return st;
  if (!pfb_path || !*pfb_path) return 1;
  const std::string bytes(image.begin(), image.end());
  return fontinfo::write_text_file(CString(pfb_path), bytes) == 0 ? 0 : 1;
}

int read_whole_file(const char* path, std::vector<std::uint8_t>& data, bool quiet) {
  data.clear();
  // A null path is turned into an empty one, which cannot be opened and ends in code 1.
  const char* name = path ? path : "";
  std::FILE* f = std::fopen(name, "rb");
  if (!f) {
    if (!quiet) std::fprintf(stderr, ">>> ERROR: Cannot open %s\n", name);
    return 1;
  }
  struct stat st{};
  // Asks the open file, not the path, so the size belongs to what is read. Directories and pipes
  // are refused, as their size says nothing about their content.
  if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (!quiet) std::fprintf(stderr, ">>> ERROR: Cannot stat %s\n", name);
    std::fclose(f);
    return 2;
  }
  try {
    data.resize(static_cast<std::size_t>(st.st_size));
  } catch (...) {
    if (!quiet) std::fprintf(stderr, ">>> ERROR: Cannot malloc for %s\n", name);
    std::fclose(f);
    return 3;
  }
  // An empty file skips the read and counts as success with no data.
  const std::size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), f);
  std::fclose(f);
  // A short read drops the partial content, so a caller never sees half a file. It returns 9 and
  // prints nothing, whatever quiet says.
  if (got != data.size()) {
    data.clear();
    return 9;
  }
  return 0;
}

}  // namespace t1
