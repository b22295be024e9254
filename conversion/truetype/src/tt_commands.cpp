// The command loop of the TrueType runs, their group handlers, the resets and the run
// parameters.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine_commands.h"
#include "engine_messages.h"
#include "engine_parameters.h"
#include "engine_typefaces.h"
#include "record_file.h"
#include "tt_run.h"

namespace {

// Turns a stream of commands into stored settings and later derives the parameters of a run from
// them. read_tt_commands_ reads one command at a time and passes it by its group number to a
// handler, which records it in the shared command state or the engine state.
// read_tt_run_parameters then checks the typeface slots, builds the paths, converts the settings
// and, when table numbers were given, loads spacing and kerning. The reset of the defaults leaves
// the stem lists, the table lists and the kerning limit alone, so these outlive a reset command.
TTCommandState g_tt_commands;

// Command numbers (places in the keyword table).
enum : int {
  kIni = 6, kLng = 27, kDou = 36, kSlo = 38, kSbd = 76, kSbo = 80, kPgt = 121, kAng = 126,
  kZp = 152, kZt = 153, kPs = 154, kZr = 155, kCon = 201, kVpm = 206, kKli = 214, kTab = 218,
  kTat = 219, kTai = 220, kDfu = 227, kNcl = 228, kCit = 239, kOlm = 243, kIol = 244,
  kOlp = 245, kFhl = 246, kNoc = 247, kAco = 248, kXyv = 251, kCh3 = 257, kCt4 = 261,
  kEwl = 275, kCin = 296, kCut = 297,
};

// A zero answer becomes command -1, on which the command loop ends with status -2.
void ask_or_end(int& command, int message) {
  if (engine_message_(message, 2) == 0) command = -1;
}

// Keeps only the number, once and in order of first use; the arguments are not stored.
void store(int command) {
  auto& s = g_tt_commands.stored_commands;
  if (std::find(s.begin(), s.end(), command) == s.end()) s.push_back(command);
}

std::string trim_right(std::string s) {
  // Cuts at the first NUL before trimming, so bytes behind a terminator do not count as text.
  const std::size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

bool blank(const std::string& s) { return trim_right(s).find_first_not_of(' ') == std::string::npos; }

// The first value of 0 or less ends the arguments. The list grows over repeated commands up to 20
// entries, and further values are dropped without a message.
void append_positive(std::vector<int>& list, const CommandArguments& a) {
  for (int v : a.ints) {
    if (v <= 0) break;
    if (list.size() < 20) list.push_back(v);
  }
}

// Rounds half away from zero; a value beyond the int range (a damaged command) is held to
// it, and one that is not a number gives 0.
int round_half_away(double v) {
  // Only NaN differs from itself.
  if (!(v == v)) return 0;
  // Negative values are mirrored before the floor, so -2.5 gives -3 just as 2.5 gives 3.
  const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
  // The limits are tested in double because converting an out-of-range double to int is undefined.
  if (r >= 2147483647.0) return 2147483647;
  if (r <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(r);
}

// The single entry of a stem list, or nothing when it does not hold exactly one.
bool single(const StemValueList& l, float& v) {
  if (l.count != 1) return false;
  v = l.values[0];
  return true;
}
bool single(const StemUnitList& l, int& v) {
  if (l.count != 1) return false;
  v = l.values[0];
  return true;
}

}  // namespace

TTCommandState& tt_commands() { return g_tt_commands; }

// Works in place on the first length characters, or on the whole text if it is shorter. The cast
// to unsigned char is needed because toupper is undefined for negative char values.
void upper_case_(std::string& text, int length) {
  int n = std::min<int>(length, static_cast<int>(text.size()));
  while (n > 0 && text[static_cast<std::size_t>(n - 1)] == ' ') --n;
  for (int i = 0; i < n; ++i)
    text[static_cast<std::size_t>(i)] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[static_cast<std::size_t>(i)])));
}

// Empties the straight stems in both directions and leaves the other parameters as they are.
void reset_tt_parameters_() {
  EngineParameters& p = engine().params;
  for (int k : {kStraightXStems, kStraightYStems}) {
    p.stems[static_cast<std::size_t>(k)].widths = StemValueList{};
    p.stems[static_cast<std::size_t>(k)].tolerances = StemValueList{};
    p.stems[static_cast<std::size_t>(k)].units = StemUnitList{};
  }
}

void reset_tt_defaults_() {
  EngineState& e = engine();
  // The stem lists belong to reset_tt_parameters_.
  const auto stems = e.params.stems;
  reset_engine_parameters_();
  // Puts the copy back after the engine-wide reset, so stem values outlive it.
  e.params.stems = stems;
  e.reader.listing_echo = false;
  e.reader.protocol_echo = false;
  e.params.iex = 0;
  e.params.run_function = 2;
  // Below 1, so the run stays hinted unless a command changes it.
  e.params.fli = -1;
  e.params.version = 0;
  e.params.curve_tolerance = 70.0f;
  // A first value of 0 marks the em size as not given, and read_tt_run_parameters then refuses the
  // run.
  e.params.sgr = {0, 0, 0};
  e.protocol.screen_mode = 2;
  TTCommandState& t = g_tt_commands;
  t.dou = 0;
  t.dfu = 0;
  t.fhl = 3;
  t.height_flag = false;
  t.language = "eng";
  // Eighty blanks count as not given; the run then uses its built-in column names.
  t.code_column.assign(80, ' ');
  t.second_column.assign(80, ' ');
  t.date_text.assign(80, ' ');
  t.operation_mode = 0;
  t.overlap.clear();
  t.codes.clear();
  t.ct4 = 0;
  t.stored_commands.clear();
}

// The status carries the state from call to call: 2 goes on with the current command file,
// anything else starts a new one. It comes back as 2 when a group 20 command hands control to the
// caller, -1 after group 19 has closed the command stream, -2 when a command is or becomes -1, and
// -3 when assin4_ fails.
void read_tt_commands_(int& status) {
  EngineState& e = engine();
  CommandReaderState& r = e.reader;
  if (status != 2) {
    status = 2;
    int s = 0;
    assin4_(s);
    if (s != 0) {
      status = -3;
      return;
    }
    // A new command file starts without the table lists and kerning limit of an earlier
    // one, so that one font's spacing tables never reach the next.
    g_tt_commands.tables.clear();
    g_tt_commands.second_tables.clear();
    g_tt_commands.kli = 0;
    reset_tt_defaults_();
  }
  if (!r.from_file && e.terminal_out) std::fprintf(e.terminal_out, " TT Processing\n");
  for (;;) {
    int command = 0;
    read_command_(command, e.args);
    if (command == -1) {
      status = -2;
      return;
    }
    const int group = command_group_(command);
    // A reference to the engine's argument block, which is handed to each read_command_ call; a
    // handler must copy what it wants to keep.
    const CommandArguments& a = e.args;
    switch (group) {
      case 0: break;
      case 1: reset_tt_defaults_(); break;
      case 19:
        if (r.command_stream) std::fclose(r.command_stream);
        r.command_stream = nullptr;
        r.from_file = false;
        status = -1;
        return;
      case 20: status = 2; return;
      case 2: cmd_general_(command, a); break;
      case 3: cmd_character_list_(command, a); break;
      case 4: cmd_archive_functions_(command, a); break;
      case 6: cmd_typeface_(command, a); break;
      case 7: cmd_font_parameters_(command, a); break;
      case 8: cmd_archive_(command, a); break;
      case 11: cmd_scale_parameters_(command, a); break;
      case 13: cmd_stem_parameters_(command, a); break;
      case 18: cmd_u_parameters_(command, a); break;
      case 22: cmd_measure_parameters_(command, a); break;
      case 23: cmd_serif_groups_(command, a); break;
      case 5: cmd_group5_(command, a); break;
      case 9: cmd_group9_(command, a); break;
      case 10: cmd_group10_(command, a); break;
      case 12: cmd_group12_(command, a); break;
      case 14: cmd_group14_(command, a); break;
      case 15: cmd_group15_(command, a); break;
      case 16: cmd_group16_(command, a); break;
      case 17: cmd_group17_(command, a); break;
      case 21: cmd_group21_(command, a); break;
      case 24: cmd_group24_(command, a); break;
      case 25: cmd_group25_(command, a); break;
      case 26: cmd_group26_(command, a); break;
      case 27: cmd_group27_(command, a); break;
      case 28: cmd_group28_(command, a); break;
      case 29: cmd_group29_(command, a); break;
      case 30: cmd_group30_(command, a); break;
      case 31: cmd_group31_(command, a); break;
      default: break;
    }
    // Handlers take the command by reference, so one that refuses its arguments can end the loop
    // from inside.
    if (command == -1) {
      status = -2;
      return;
    }
  }
}

void cmd_group5_(int& command, const CommandArguments& a) {
  TTCommandState& t = g_tt_commands;
  switch (command) {
    case kDou: t.dou = a.ints[0]; return;
    case kZp: case kZt: case kPs: case kZr:
      // The four mode commands exclude one another: the first sets the mode, and a second, even
      // the same one, brings message 31 and changes nothing until the defaults are reset.
      if (t.operation_mode != 0) {
        ask_or_end(command, 31);
        return;
      }
      t.operation_mode = command;
      return;
    case kSlo: {
      const float* r = a.reals.data();
      // Accepts 80 either way for the first value, 45 either way for the next two and 0 to 1 for
      // the fourth, limits included. A NaN fails its comparison and is refused too.
      const bool ok = r[0] >= -80 && r[0] <= 80 && r[1] >= -45 && r[1] <= 45 && r[2] >= -45 && r[2] <= 45 &&
                      r[3] >= 0 && r[3] <= 1;
      if (!ok) {
        ask_or_end(command, 44);
        return;
      }
      store(command);
      return;
    }
    default: store(command); return;
  }
}

void cmd_group9_(int& command, const CommandArguments& a) {
  // Written as "not above zero" so that a NaN is refused as well.
  if (command == kSbd && !(a.reals[0] > 0)) {
    ask_or_end(command, 41);
    return;
  }
  if (command == kSbo && (a.reals[0] < 0 || a.reals[0] > 6)) {
    ask_or_end(command, 42);
    return;
  }
  store(command);
}

// This group and the plain ones below note only that the command occurred.
void cmd_group10_(int& command, const CommandArguments&) { store(command); }
void cmd_group12_(int& command, const CommandArguments&) {
  // "vpm" keeps 0 to 3 (else 0): nothing of it reaches the TrueType run.
  store(command);
}
void cmd_group14_(int& command, const CommandArguments&) { store(command); }
void cmd_group15_(int& command, const CommandArguments&) { store(command); }
void cmd_group16_(int& command, const CommandArguments&) { store(command); }
void cmd_group17_(int& command, const CommandArguments&) { store(command); }
void cmd_group21_(int& command, const CommandArguments&) { store(command); }
void cmd_group28_(int& command, const CommandArguments&) { store(command); }
void cmd_group29_(int& command, const CommandArguments&) { store(command); }
void cmd_group30_(int& command, const CommandArguments&) { store(command); }

void cmd_group24_(int& command, const CommandArguments& a) {
  if (command == kCon) {
    int pairs = 0;
    // Finds the place of the last pair with a nonzero member, so empty pairs before it count: a
    // single entry in the twelfth pair gives 12 and brings the message.
    for (std::size_t i = 0; i + 1 < a.reals.size(); i += 2)
      if (a.reals[i] != 0 || a.reals[i + 1] != 0) pairs = static_cast<int>(i / 2) + 1;
    if (pairs > 11) engine_message_(69, -2);
  } else if (command == kEwl && !(a.reals[0] > 0)) {
    engine_message_(135, -2);
  }
  store(command);
}

void cmd_group25_(int& command, const CommandArguments& a) {
  TTCommandState& t = g_tt_commands;
  switch (command) {
    case kFhl:
      t.fhl = a.ints[0];
      if (a.ints[0] < 0 || a.ints[0] > 3) engine_message_(166, -2, {}, {}, "fhl");
      // Once raised, the flag stays up until the defaults are reset, whatever fhl values follow.
      if (a.ints[0] == 1) t.height_flag = true;
      return;
    case kOlm:
      if (a.ints[0] < 1 || a.ints[0] > 2) engine_message_(166, -2, {}, {}, "olm");
      return;
    case kIol: t.overlap.clear(); return;
    case kOlp: {
      int given = 0;
      // A zero ends the values: 5, 3, 0, 7 adds only 5 and 3.
      for (float v : a.reals) {
        if (v == 0) break;
        ++given;
      }
      for (int i = 0; i < given && i < 20; ++i) {
        // The limit of 49 holds over all commands together; the value that would be the fiftieth
        // brings the message, and the rest of its command is dropped.
        if (t.overlap.size() >= 49) {
          engine_message_(168, -2);
          break;
        }
        t.overlap.push_back(a.reals[static_cast<std::size_t>(i)]);
      }
      return;
    }
    case kNoc:
      if (a.ints[0] <= 0) engine_message_(166, -2, {}, {}, "noc");
      return;
    case kAco:
      if (a.ints[0] < 0 || a.ints[0] > 2) engine_message_(166, -2, {}, {}, "aco");
      return;
    default: store(command); return;
  }
}

void cmd_group26_(int& command, const CommandArguments& a) {
  EngineState& e = engine();
  TTCommandState& t = g_tt_commands;
  if (e.units.output_mode == 2 && e.terminal_out) {
    std::fprintf(e.terminal_out, " zudia: igo =%7d\n", command);
    if (command == kNcl) std::fprintf(e.terminal_out, " zudia: nklas1 = %d\n", a.ints[0]);
  }
  switch (command) {
    case kTab: append_positive(t.tables, a); return;
    case kTat: append_positive(t.second_tables, a); return;
    case kTai:
      t.tables.clear();
      t.second_tables.clear();
      return;
    case kDfu: t.dfu = a.ints[0]; return;
    // Held in hundredths: 12.5 becomes 1250. The run parameters divide by 100 in whole numbers and
    // get 12.
    case kKli: t.kli = round_half_away(static_cast<double>(a.reals[0]) * 100.0); return;
    default: store(command); return;
  }
}

void cmd_group27_(int& command, const CommandArguments& a) {
  TTCommandState& t = g_tt_commands;
  std::string text = a.text;
  // Brings the text to exactly 80 characters, so even a one-letter language fills its three places
  // with blanks.
  text.resize(80, ' ');
  switch (command) {
    case kLng: t.language = text.substr(0, 3); return;
    case kCin: t.code_column = text; return;
    case kCut: t.second_column = text; return;
    case kCit: t.date_text = text; return;
    default: return;
  }
}

void cmd_group31_(int& command, const CommandArguments& a) {
  TTCommandState& t = g_tt_commands;
  if (command == kCt4) {
    // A negative value leaves the earlier setting in force.
    if (a.ints[0] >= 0) t.ct4 = a.ints[0];
    return;
  }
  if (command != kCh3) return;
  const std::string text = trim_right(a.text);
  std::size_t at = 0;
  // The position may equal the text size, which yields one last empty piece; empty pieces are
  // skipped, so "AB1, ,C*" gives AB1 and C*.
  while (at <= text.size()) {
    std::size_t comma = text.find(',', at);
    if (comma == std::string::npos) comma = text.size();
    std::string code = text.substr(at, comma - at);
    while (!code.empty() && code.front() == ' ') code.erase(code.begin());
    while (!code.empty() && code.back() == ' ') code.pop_back();
    at = comma + 1;
    if (code.empty()) continue;
    // At most six letters, digits, underscores or asterisks. Spaces inside a code pass, since only
    // the outer ones were stripped.
    bool ok = code.size() <= 6;
    for (char c : code)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '*' || c == ' ')) ok = false;
    if (!ok) {
      engine_message_(4, -2);
      continue;
    }
    // A full list ends the whole command, while a malformed code above costs only itself.
    if (t.codes.size() >= 1600) {
      engine_message_(7, -2);
      break;
    }
    t.codes.push_back(code);
    // The selection mode changes only once a code has been accepted.
    engine().selection.mode = 1;
  }
}

// Fills the map from slot to entry number, counted from 1, with -1 for a slot no entry names.
// Numbers are spread over two words as high * 2048 + low, and the first pair gives the length. A
// length of 11 with step 3 makes (11 - 2) / 3 = 3 entries; if the first of them holds 6, its slot
// is (6 - 3) / 3 + 1 = 2, so map[1] becomes 1.
void map_spacing_entries_(const std::int16_t* words, int word_count, int step, std::int16_t* map, int size) {
  for (int i = 0; i < size; ++i) map[i] = -1;
  if (!words || word_count < 2 || step <= 0) return;
  const long length = long(words[0]) * 2048 + words[1];
  const long entries = (length - 2) / step;
  for (long i = 0; i < entries; ++i) {
    const long at = 2 + 2 * i;
    // The length comes from the data, so the real size of the buffer has to bound the loop as
    // well.
    if (at + 1 >= word_count) break;
    const long v = long(words[at]) * 2048 + words[at + 1];
    const long slot = (v - 3) / 3 + 1;
    if (slot < 1 || slot > size) continue;
    // The first entry for a slot wins; later duplicates are ignored.
    if (map[slot - 1] == -1) map[slot - 1] = static_cast<std::int16_t>(i + 1);
  }
}

// Triple j belongs to slot j, and the map turns that slot into the place in both outputs. If slot
// 2 maps to entry 1, the second triple starts at values[5], and values[5] and values[7] go to
// first[0] and second[0]; the middle value is not used. A table number that does not end in 7, or
// a null array, leaves the outputs untouched with status 0.
void read_spacing_table_(int table, const float* reals, const std::int16_t* words, int word_count,
                         const std::int16_t* values, int value_count, std::int32_t* first, std::int32_t* second,
                         int& status) {
  status = 0;
  if (table % 10 != 7 || !reals || !first || !second) return;
  std::vector<std::int16_t> map(65535);
  map_spacing_entries_(words, word_count, 3, map.data(), 65535);
  // The count comes from the table itself, so the loop is also held to 65535 and to the end of the
  // values.
  const long triples = static_cast<long>(reals[6]);
  for (long j = 1; j <= triples && j <= 65535; ++j) {
    const long at = 2 + 3 * (j - 1);
    if (at + 2 >= value_count) break;
    const int k = map[static_cast<std::size_t>(j - 1)];
    if (k < 1) continue;
    first[k - 1] = values[at];
    second[k - 1] = values[at + 2];
  }
}

// Clears the parameters and the kerning and spacing of an earlier run first, so nothing of another
// font remains. It returns at the first step that fails with a nonzero status, and the members
// filled up to then keep their values.
void read_tt_run_parameters(TTRunParameters& out) {
  EngineState& e = engine();
  EngineParameters& p = e.params;
  TTCommandState& t = g_tt_commands;
  out = TTRunParameters{};
  const std::string title = trim_right(e.block.title);
  const bool collection = title.size() >= 3 && title.compare(title.size() - 3, 3, "ttc") == 0;
  t.kerning = KerningBlock{};
  if (t.spacing_first) std::fill(t.spacing_first, t.spacing_first + 65535, 0);
  if (t.spacing_second) std::fill(t.spacing_second, t.spacing_second + 65535, 0);
  int finding = 0;
  TypefaceSlot* s = e.slots.data();
  // Each test overwrites the finding before it, so the last failing one is reported: with archive
  // and name both blank the message is 8, not 28.
  if (blank(s[0].archive)) finding = 28;
  if (blank(s[0].name)) finding = 8;
  if (p.sgr[0] == 0) finding = 54;
  if (p.version != 0 && p.version != 1) finding = 135;
  if (finding) {
    engine_message_(finding, -2);
    out.status = 1;
    return;
  }
  if (blank(s[0].extension)) s[0].extension = "qi";
  // Slots 1 and 2 take over the archive and name of slot 0 where their own are blank, which lets
  // one typeface serve for source, kerning and output.
  for (int k = 1; k < 3; ++k) {
    if (blank(s[k].archive)) s[k].archive = s[0].archive;
    if (blank(s[k].name)) s[k].name = s[0].name;
  }
  // The kerning extension is two characters of slot 1 and the first of slot 2: "ab" and "c" give
  // "abc".
  std::string ext2 = s[1].extension;
  ext2.resize(2, ' ');
  ext2 += s[2].extension.empty() ? ' ' : s[2].extension[0];
  if (build_file_path_(s[0].archive, trim_right(s[0].name), trim_right(s[0].extension), out.source_path) ||
      build_file_path_(s[1].archive, trim_right(s[1].name), trim_right(ext2), out.kern_path) ||
      build_file_path_(s[2].archive, trim_right(s[2].name), collection ? "ttc" : "ttf", out.output_path)) {
    out.status = 1;
    return;
  }
  const std::string name1 = trim_right(s[0].name);
  if (name1.size() >= 2 && name1[name1.size() - 2] == '_') {
    const char c = name1.back();
    // The letter after the underscore decides: a name ending in "_s" gives 2, and an unknown
    // letter gives 0.
    out.name_kind = c == 'e' ? 1 : c == 's' ? 2 : c == 'p' ? 3 : 0;
  }
  if (out.name_kind) build_file_path_(s[0].archive, trim_right(s[1].name), "qi", out.eighth_path);
  out.cha_path = trim_right(e.block.second_input);
  if (e.reader.second_stream) std::fclose(e.reader.second_stream);
  e.reader.second_stream = nullptr;
  out.code_column = blank(t.code_column) ? "KorrinNum" : trim_right(t.code_column);
  out.mac_column = blank(t.second_column) ? "UNINum" : trim_right(t.second_column);
  std::string lng = t.language;
  upper_case_(lng, static_cast<int>(lng.size()));
  lng = trim_right(lng);
  out.script = lng.empty() || blank(lng) ? "ENG" : lng;
  out.conversion_parameter = p.curve_tolerance;
  out.units_per_em = out.units_per_em2 = static_cast<std::int16_t>(p.sgr[0]);
  out.kern_limit = static_cast<std::int16_t>(t.kli / 100);
  // A value of 0, the default, gives 36, a negative one gives 0, and a positive one is taken as it
  // stands.
  out.dropout = static_cast<std::int16_t>(t.dou < 0 ? 0 : t.dou == 0 ? 36 : t.dou);
  out.scan_type = static_cast<std::int16_t>(t.dfu >= 0 && t.dfu <= 2 ? t.dfu : 0);
  const auto& x = p.stems[kStraightXStems];
  const auto& y = p.stems[kStraightYStems];
  float v = 0;
  int u = 0;
  // Where a stem list does not hold exactly one value, the parameter keeps its initial value.
  if (single(x.widths, v)) out.xsm = static_cast<std::int16_t>(round_half_away(v));
  if (single(y.widths, v)) out.ysm = static_cast<std::int16_t>(round_half_away(v));
  // Turns percent into sixty-fourths: a tolerance of 50 gives 32.
  if (single(x.tolerances, v)) out.txs = static_cast<std::int16_t>(round_half_away(v / 100.0 * 64.0));
  if (single(y.tolerances, v)) out.tys = static_cast<std::int16_t>(round_half_away(v / 100.0 * 64.0));
  if (single(x.units, u)) out.xss = static_cast<std::int16_t>(u * 64);
  if (single(y.units, u)) out.yss = static_cast<std::int16_t>(u * 64);
  // From 1 up the run is unhinted; mode 2 also sets the source mode and suppresses the height
  // flag.
  const int mode = p.fli;
  out.unhinted = mode >= 1 ? 1 : 0;
  out.source_mode = mode == 2 ? 1 : 0;
  out.height_flag = (t.height_flag && mode != 2) ? 1 : 0;
  out.collection = static_cast<std::int16_t>(collection ? 1 : p.version);

  // Without table numbers no spacing file is opened, and the parameters are complete here.
  if (t.tables.empty()) return;
  std::string sp;
  if (build_typeface_path_(s[0].archive, name1, "sp", sp)) {
    out.status = 1;
    return;
  }
  std::vector<std::int16_t> buffer(500000);
  // Command 4 here and command 5 at the end bracket the table reads on this unit.
  int command = 4, unit = 8, length = static_cast<int>(buffer.size()), st = 0;
  char mode_letter[2] = " ";
  rws_(command, unit, sp.c_str(), buffer.data(), length, mode_letter, st, static_cast<int>(sp.size()));
  if (st != 0) {
    rwserr_(s[0].name, "sp", unit, st);
    out.status = st;
    return;
  }
  std::vector<std::int16_t> words(65536), values(200000);
  // Tables ending in 7 are read before those ending in 8, whatever their order in the list; other
  // numbers are passed over.
  for (int pass = 7; pass <= 8; ++pass) {
    for (int table : t.tables) {
      if (table % 10 != pass) continue;
      float reals[17] = {};
      int number = table, wc = static_cast<int>(words.size()), vc = static_cast<int>(values.size()), rs = 0;
      rwb_("READ", unit, number, mode_letter, buffer.data(), length, reals, words.data(), wc, values.data(), vc,
           rs, 4);
      // A table that cannot be read is skipped without failing the run.
      if (rs != 0) continue;
      if (pass == 7) {
        int ss = 0;
        read_spacing_table_(table, reals, words.data(), static_cast<int>(words.size()), values.data(),
                            static_cast<int>(values.size()), t.spacing_first, t.spacing_second, ss);
      } else {
        out.kern_source = table;
        // The joined length is held between 0 and the buffer size, so a damaged value cannot carry
        // the copy past the words.
        const long used = std::clamp<long>(long(words[0]) * 2048 + words[1], 0, long(words.size()));
        t.kerning.index.assign(words.begin(), words.begin() + used);
        t.kerning.pair_count = reals[6];
        t.kerning.pairs = values;
      }
    }
  }
  command = 5;
  rws_(command, unit, sp.c_str(), buffer.data(), length, mode_letter, st, static_cast<int>(sp.size()));
}
