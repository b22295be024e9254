// The command reader of the engine: command lines, keyword lookup, argument parsing, the
// engine inputs and the command loop of the QK-to-QI and BE-to-QB runs.
#include <cfloat>
#include <cstdint>
#include <cstring>

#include "engine_commands.h"
#include "engine_messages.h"
#include "engine_parameters.h"
#include "engine_table.h"
#include "engine_values.h"

namespace {

constexpr int kLineColumns = CommandReaderState::kLineColumns;

// Packs three characters into the low 24 bits, the first one lowest, so a keyword compares as one
// integer: "un " gives 0x206E75. The casts to unsigned char keep a byte above 127 from
// sign-extending into the neighbouring bytes.
std::uint32_t pack_key(const char* k) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(k[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(k[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(k[2])) << 16;
}

// Maps the fourth character of a keyword table entry to the argument type. An unknown letter gives
// kTypeNone, which read_command_ treats as a command without arguments.
int type_of_letter(char c) {
  switch (c) {
    case 'i': return kTypeIntegers;
    case 'r': return kTypeReals;
    case 'c': return kTypeNames;
    case 's': return kTypeNames2;
    case 't': return kTypeTypefaces;
    case 'a': return kTypeArchives;
    case 'q': return kTypeText;
    default: return kTypeNone;
  }
}

// Reads one record (up to a line feed) into a 120-column line, cutting a longer record
// and padding a shorter one. False at end of input (nothing read) or on a read error.
bool read_record(std::FILE* f, std::string& line) {
  if (!f) return false;
  line.assign(kLineColumns, ' ');
  int c;
  std::size_t n = 0;
  // Tells an empty record from the end of input: a lone line feed returns true with a blank line,
  // and a last line without a line feed still counts as a record.
  bool any = false;
  while ((c = getc_unlocked(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    // Characters beyond the last column are read but not stored, so the next call starts at the
    // next record and not in the rest of this one.
    if (n < static_cast<std::size_t>(kLineColumns)) line[n] = static_cast<char>(c);
    ++n;
  }
  if (std::ferror(f)) return false;
  return any;
}

// The position of the last character that is neither a blank nor a carriage return.
int line_length(const std::string& line) {
  int n = static_cast<int>(line.size());
  while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\r')) --n;
  return n;
}

void write_terminal(EngineState& e, std::string_view text, bool newline) {
  // Without a terminal the text is dropped quietly, so a run from a command file needs no output
  // stream.
  if (!e.terminal_out) return;
  std::fwrite(text.data(), 1, text.size(), e.terminal_out);
  if (newline) std::fputc('\n', e.terminal_out);
  // The prompt has no line feed, so it must be flushed to show before the read that follows it.
  std::fflush(e.terminal_out);
}

// The current line on the terminal: a blank and its characters up to its length.
void echo_line(EngineState& e) {
  write_terminal(e, " ", false);
  write_terminal(e, std::string_view(e.reader.line).substr(0, static_cast<std::size_t>(e.reader.length)), true);
}

// A line from the terminal: prompt "?", repeated while the line is blank. False at the end
// of terminal input (or without a terminal).
bool read_terminal_line(EngineState& e) {
  for (;;) {
    write_terminal(e, "?", false);
    if (!read_record(e.terminal_in, e.reader.line)) return false;
    e.reader.length = line_length(e.reader.line);
    // A blank line only repeats the prompt here, whereas a blank line from a command file goes on
    // to find_keyword_ and counts as a comment.
    if (e.reader.length > 0) return true;
  }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One integer argument of columns [b, end): "-" anywhere negates, "+" is ignored, every
// other character must be a digit; the value must fit 32 bits.
bool parse_integer(const std::string& line, int b, int end, int& value) {
  bool negative = false;
  std::int64_t magnitude = 0;
  for (int k = b; k < end; ++k) {
    const char c = line[static_cast<std::size_t>(k)];
    if (c == '-') {
      negative = true;
    } else if (c == '+') {
    } else if (is_digit(c)) {
      magnitude = magnitude * 10 + (c - '0');
      // The test inside the loop keeps a long row of digits from overflowing the 64-bit sum. It
      // lets 2147483648 through because that magnitude is valid with a minus sign; the test after
      // the loop refuses it without one.
      if (magnitude > std::int64_t{1} << 31) return false;
    } else {
      return false;
    }
  }
  if (!negative && magnitude > INT32_MAX) return false;
  // An empty field reaches this point with magnitude 0 and gives 0. The sign may stand anywhere,
  // so "5-" gives -5.
  value = negative ? static_cast<int>(-magnitude) : static_cast<int>(magnitude);
  return true;
}

// One real argument: digits, optionally "." and decimals (up to seven taken); before the
// point "-" anywhere negates and "+" is ignored.
bool parse_real(const std::string& line, int b, int end, float& value) {
  // Digits are gathered as one whole number and scaled once at the end: "1.25" gives 125 with two
  // decimals, and 125 * 0.01 is 1.25. The index is the number of decimals taken, 0 to 7.
  static constexpr double kScale[8] = {1.0, 0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001,
                                       0.0000001};
  bool negative = false, point = false;
  double acc = 0.0;
  int decimals = 0;
  for (int k = b; k < end; ++k) {
    const char c = line[static_cast<std::size_t>(k)];
    if (!point) {
      if (c == '-') {
        negative = true;
      } else if (c == '+') {
      } else if (c == '.') {
        point = true;
      } else if (is_digit(c)) {
        acc = acc * 10.0 + (c - '0');
      } else {
        return false;
      }
    } else {
      if (!is_digit(c)) return false;
      // Further decimals must still be digits, but they are dropped without rounding. The limit
      // also keeps the index within kScale.
      if (decimals < 7) {
        acc = acc * 10.0 + (c - '0');
        ++decimals;
      }
    }
  }
  const double v = acc * kScale[decimals];
  // Tested on the double before the cast, since converting a value outside the range of float is
  // undefined. The negated form would refuse a NaN as well.
  if (!(v <= FLT_MAX)) return false;  // beyond the range of a real parameter
  value = static_cast<float>(negative ? -v : v);
  return true;
}

// One character name into the name list at place p (one or two places).
bool parse_name(const std::string& line, int b, int end, std::array<int, 80>& names, int& p) {
  // The place moves on even when the list is full, so surplus names are dropped without an error
  // and without a write past the end.
  auto put = [&](std::int64_t v) {
    if (p < static_cast<int>(names.size())) names[static_cast<std::size_t>(p)] = static_cast<int>(v);
    ++p;
  };
  // Nothing is stored, so the place keeps what clear_list put there, -1, and later names hold
  // their positions.
  if (b >= end) {  // an empty place
    ++p;
    return true;
  }
  const char first = line[static_cast<std::size_t>(b)];
  // Hexadecimal form: "x1F" gives 31. A lone "x" is an error, and the value must fit a positive
  // 32-bit integer.
  if (first == 'x' || first == 'X') {
    if (b + 1 >= end) return false;
    std::int64_t v = 0;
    for (int k = b + 1; k < end; ++k) {
      const int h = hex_value(line[static_cast<std::size_t>(k)]);
      if (h < 0) return false;
      v = v * 16 + h;
      if (v > INT32_MAX) return false;
    }
    put(v);
    return true;
  }
  std::int64_t n = 0;
  int k = b;
  bool digits = false;
  for (; k < end && is_digit(line[static_cast<std::size_t>(k)]); ++k) {
    n = n * 10 + (line[static_cast<std::size_t>(k)] - '0');
    if (n > INT32_MAX) return false;
    digits = true;
  }
  if (!digits) return false;
  if (k == end) {
    put(n);
    return true;
  }
  // The form "n;m" packs two numbers as n * 65536 + m. With n at most 32767 and m at most 65535
  // the largest result is 2147483647, which still fits an int. A plain number without ";" has only
  // the 32-bit limit.
  if (line[static_cast<std::size_t>(k)] != ';' || n > 32767) return false;
  ++k;
  if (k == end) {
    // A missing second number counts as 1: "12;" gives 12 * 65536 + 1 = 786433.
    put(n * 65536 + 1);
    return true;
  }
  if (line[static_cast<std::size_t>(k)] == '*') {
    if (k + 1 != end) return false;
    // The star fills two places, with second numbers 1 and 65535: "12;*" gives 786433 and 851967.
    // This is why names have their own place counter in parse_arguments_.
    put(n * 65536 + 1);
    put(n * 65536 + 65535);
    return true;
  }
  std::int64_t m = 0;
  for (; k < end; ++k) {
    const char c = line[static_cast<std::size_t>(k)];
    if (!is_digit(c)) return false;
    m = m * 10 + (c - '0');
    if (m > 65535) return false;
  }
  put(n * 65536 + m);
  return true;
}

// Resets only the list of the given type; the other lists keep what earlier commands left in them.
// Names and archives start at -1 because 0 can be typed as a value, while an omitted integer or
// real cannot be told from a typed 0.
void clear_list(CommandArguments& a, int type) {
  switch (type) {
    case kTypeIntegers: a.ints.fill(0); break;
    case kTypeReals: a.reals.fill(0.0f); break;
    case kTypeNames:
    case kTypeNames2: a.names.fill(-1); break;
    case kTypeTypefaces:
      for (auto& t : a.typefaces) t.assign(10, ' ');
      for (auto& x : a.extensions) x.assign(2, ' ');
      break;
    case kTypeArchives: a.archives.fill(-1); break;
    case kTypeText: a.text.assign(80, ' '); break;
    default: break;
  }
}

// One letter stands for one accepted argument, and "z" marks the place where a further argument
// becomes error 6. Text commands do not come here with their text, since read_command_ copies it
// directly.
const char* pattern_of(int type) {
  switch (type) {
    case kTypeIntegers: return "iiiiiiiiiiiiiiiiiiiiz";
    case kTypeReals: return "rrrrrrrrrrrrrrrrrrrrz";
    case kTypeNames: return "ccccccccccccccccccccz";
    case kTypeNames2: return "ssssssssssssssssssssz";
    case kTypeTypefaces: return "tttz";
    case kTypeArchives: return "aaaz";
    default: return "z";
  }
}

// The own error code of a type (parse result) and the message it gives.
int type_error_code(int type) {
  switch (type) {
    case kTypeIntegers: return 1;
    case kTypeReals: return 2;
    case kTypeNames:
    case kTypeNames2: return 3;
    case kTypeTypefaces: return 4;
    case kTypeArchives: return 5;
    default: return 0;
  }
}

// Column of the first argument of a command (1-based).
int first_argument_column(const EngineState& e, int command) {
  // Command numbers start at 1 and table subscripts at 0, so the command must be a found one, not
  // -1. The third letter sits in bits 16 to 23 and the second in bits 8 to 15; a blank there means
  // a shorter keyword.
  const std::uint32_t key = e.keyword_keys[static_cast<std::size_t>(command - 1)];
  if (((key >> 16) & 0xFF) != ' ') return 5;
  if (((key >> 8) & 0xFF) != ' ') return 4;
  return 3;
}

}  // namespace

void init_engine_units_() {
  EngineState& e = engine();
  EngineUnits& u = e.units;
  u.terminal_input = 5;
  u.terminal_output = 6;
  u.test_output = 6;
  u.output_mode = 1;
  u.protocol = 4;
  u.command = 12;
  u.second_input = 14;
  u.typeface_source = 8;
  u.typeface_target = 10;
  u.first_message_record = 16;
  u.message_base = 216;
  u.max_lines_per_page = 60;
  ProtocolWriter& w = e.protocol;
  w.input_unit = u.terminal_input;
  w.screen_unit = u.terminal_output;
  w.protocol_unit = u.protocol;
  // The names cross over: the writer's message_base takes first_message_record, and its line_base
  // takes the unit table's message_base. These are copies, so a later change in the unit table
  // does not reach the writer by itself.
  w.message_base = u.first_message_record;
  w.line_base = u.message_base;
  w.standard_streams = false;  // the terminal is what the caller binds, nothing else
  // With mode 2, read_command_ shows a faulty line on the terminal before its message.
  w.screen_mode = 2;
  // Hands over the streams the engine already holds, so the caller must have set them before this
  // call.
  bind_engine_terminal(e, e.terminal_in, e.terminal_out);
}

// Must run before find_keyword_, which searches the arrays filled here. A table row holds 20
// entries of four characters, three for the keyword and one for the type letter. Entry k = 45 lies
// in row 2 at offset 20 and belongs to command 46.
void init_command_table_() {
  EngineState& e = engine();
  e.protocol.message_table = initial_engine_table();
  for (int k = 0; k < kKeywordCount; ++k) {
    const std::string& row = e.protocol.message_table[static_cast<std::size_t>(k / 20)];
    const char* entry = row.data() + (k % 20) * 4;
    e.keyword_keys[static_cast<std::size_t>(k)] = pack_key(entry);
    e.keyword_types[static_cast<std::size_t>(k)] = entry[3];
  }
}

void init_engine_list_limit_() {
  EngineUnits& u = engine().units;
  u.char_list_capacity = 1600;
  u.stem_list_capacity = 100;
}

// Sets command to the 1-based table position, to 5 for a comment line, or to -1 for an unknown
// keyword. The line itself is changed: its first three columns become lower case and carriage
// returns become blanks.
void find_keyword_(std::string& line, int& command, int& type) {
  type = 0;
  if (line.size() < 4) line.resize(4, ' ');
  // The signed comparison takes in blanks and control characters, and also bytes from 128 up,
  // which are negative as signed char.
  const auto is_comment_char = [](char c) { return static_cast<signed char>(c) <= 32; };
  if (is_comment_char(line[0]) || ((line[0] == 'c' || line[0] == 'C') && is_comment_char(line[1]))) {
    command = 5;
    return;
  }
  // A two-letter keyword at the end of a CR LF line would otherwise have the carriage return as
  // its third character and match nothing.
  for (char& c : line)
    if (c == '\r') c = ' ';
  char key[3];
  for (int k = 0; k < 3; ++k) {
    char c = line[static_cast<std::size_t>(k)];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    line[static_cast<std::size_t>(k)] = c;
    key[k] = c;
  }
  const std::uint32_t packed = pack_key(key);
  const EngineState& e = engine();
  // The first match wins, so of two equal keywords in the table only the earlier one can be
  // reached.
  for (int k = 0; k < kKeywordCount; ++k) {
    if (e.keyword_keys[static_cast<std::size_t>(k)] == packed) {
      command = k + 1;
      type = type_of_letter(e.keyword_types[static_cast<std::size_t>(k)]);
      return;
    }
  }
  command = -1;
}

// Reads arguments from left to right, taking their kinds from the pattern. The caller clears the
// list first, because omitted places are not written. On an error the arguments before it are
// already stored.
void parse_arguments_(const std::string& line, int first_column, int length,
                      std::string_view pattern, CommandArguments& a, int& error) {
  error = 0;
  if (length > static_cast<int>(line.size())) length = static_cast<int>(line.size());
  int pos = first_column - 1;  // 0-based
  std::size_t letter = 0;
  // Subscripted by the kType constants, so those used here must stay below 7.
  int index[7] = {};           // next slot per type
  int name_place = 0;
  for (;;) {
    while (pos < length && line[static_cast<std::size_t>(pos)] == ' ') ++pos;
    // Also reached after a trailing comma, so "5," is one argument and not two.
    if (pos >= length) return;
    const char kind = letter < pattern.size() ? pattern[letter] : 'z';
    ++letter;
    if (kind == 'z') {
      error = 6;
      return;
    }
    if (kind == 't') {
      // Name up to "." or ","; blanks belong to the name.
      int end = pos;
      while (end < length && line[static_cast<std::size_t>(end)] != '.' &&
             line[static_cast<std::size_t>(end)] != ',')
        ++end;
      const int len = end - pos;
      if (len > 10) {
        error = 4;
        return;
      }
      for (int k = pos; k < end; ++k)
        if (is_delimiter_char(line[static_cast<std::size_t>(k)])) {
          error = 4;
          return;
        }
      // An empty name still uses up its slot: a leading comma leaves the first typeface blank and
      // puts the next name in the second slot.
      const int slot = index[kTypeTypefaces]++;
      std::string name = line.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(len));
      std::string ext;
      pos = end;
      if (pos < length && line[static_cast<std::size_t>(pos)] == '.') {
        int xe = pos + 1;
        while (xe < length && line[static_cast<std::size_t>(xe)] != ',') ++xe;
        ext = line.substr(static_cast<std::size_t>(pos + 1), static_cast<std::size_t>(xe - pos - 1));
        for (char c : ext)
          if (is_delimiter_char(c)) {
            error = 4;
            return;
          }
        // A single star is padded to meet the two-character rule. A period with nothing behind it
        // is an error, while a name without a period gets a blank extension.
        if (ext == "*") ext = "* ";
        if (ext.size() != 2) {
          error = 4;
          return;
        }
        pos = xe;
      }
      if (slot < 3) {
        name.resize(10, ' ');
        ext.resize(2, ' ');
        a.typefaces[static_cast<std::size_t>(slot)] = name;
        a.extensions[static_cast<std::size_t>(slot)] = ext;
      }
      if (pos < length) ++pos;  // the comma
      continue;
    }
    // These arguments end at a comma or a blank, and one such character is stepped over
    // afterwards. A comma that follows a blank therefore opens an empty place: "5 , 7" as integers
    // gives 5, 0, 7.
    int end = pos;
    while (end < length && line[static_cast<std::size_t>(end)] != ',' &&
           line[static_cast<std::size_t>(end)] != ' ')
      ++end;
    switch (kind) {
      case 'i': {
        int v = 0;
        if (!parse_integer(line, pos, end, v)) {
          error = 1;
          return;
        }
        const int k = index[kTypeIntegers]++;
        if (k < CommandArguments::kValues) a.ints[static_cast<std::size_t>(k)] = v;
        break;
      }
      case 'r': {
        float v = 0.0f;
        if (!parse_real(line, pos, end, v)) {
          error = 2;
          return;
        }
        const int k = index[kTypeReals]++;
        if (k < CommandArguments::kValues) a.reals[static_cast<std::size_t>(k)] = v;
        break;
      }
      case 'c':
      case 's':
        if (!parse_name(line, pos, end, a.names, name_place)) {
          error = 3;
          return;
        }
        break;
      case 'a': {
        // Four digits at most, so the sum below stays within 9999 and needs no overflow test.
        if (end - pos > 4) {
          error = 5;
          return;
        }
        int v = 0;
        for (int k = pos; k < end; ++k) {
          const char c = line[static_cast<std::size_t>(k)];
          if (!is_digit(c)) {
            error = 5;
            return;
          }
          v = v * 10 + (c - '0');
        }
        const int k = index[kTypeArchives]++;
        // An empty place moves the index on but leaves -1, so "not given" differs from archive 0.
        if (k < 3 && end > pos) a.archives[static_cast<std::size_t>(k)] = v;
        break;
      }
      default:
        error = 6;
        return;
    }
    pos = end < length ? end + 1 : end;
  }
}

int command_group_(int command) { return engine_command_group(command); }

// Reads until a line can be carried out and returns its command, or -1 at the end of input. Faulty
// lines are reported and replaced within this loop, so the caller does not see them.
int read_command_(int& command, CommandArguments& a) {
  EngineState& e = engine();
  CommandReaderState& r = e.reader;
  // Local to one call: after an error in a command file the replacement line may come from the
  // terminal, and the next call goes back to the file because from_file is unchanged.
  bool terminal = !r.from_file;
  for (;;) {
    // 1. A line.
    if (!terminal) {
      if (!read_record(r.command_stream, r.line)) {
        command = -1;
        return command;
      }
      r.length = line_length(r.line);
    } else if (!read_terminal_line(e)) {
      command = -1;
      return command;
    }
    // 2, 3. Echoes.
    if (r.listing_echo) echo_line(e);
    if (r.protocol_echo) protocol_command_line_(&ProtocolWriter::write_page_header_, &write_command_to_protocol_);
    // 4. The keyword.
    int type = 0;
    find_keyword_(r.line, command, type);
    r.length = line_length(r.line);
    // 5. Judge the line.
    int message = 0;
    if (command < 0) {
      message = 1;
    } else if (type == kTypeNone) {
      // A command without arguments may not have anything after column 3. Comments, command 5, are
      // exempt and may have any length.
      if (r.length > 3 && command != 5) message = 1;
      else return command;
    } else if (type == kTypeText) {
      a.text.assign(80, ' ');
      // Text starts at column 5 whatever the length of the keyword, and is cut at 80 characters.
      if (r.length > 4) {
        const std::size_t n = std::min<std::size_t>(80, static_cast<std::size_t>(r.length - 4));
        a.text.replace(0, n, r.line, 4, n);
      }
      return command;
    } else {
      clear_list(a, type);
      // The arguments begin behind the separator after the keyword: column 5 for a
      // three-letter keyword, column 4 for a two-letter one ("un 5").
      const int first = first_argument_column(e, command);
      // A bare keyword is valid: the command goes back with its list at the cleared values.
      if (r.length < first) return command;
      int error = 0;
      parse_arguments_(r.line, first, r.length, pattern_of(type), a, error);
      if (error == 0) return command;
      // Too many arguments give only a message; the command still runs with those that fitted the
      // pattern.
      if (error == 6) {
        engine_message_(83, -2);
        return command;
      }
      // The message depends on the command's type, not on the parser's code: integers give message
      // 2, archives 6. Message 1 is left for an unusable keyword.
      message = type_error_code(type) + 1;
    }
    // 6. The error.
    if (e.protocol.screen_mode == 2) echo_line(e);
    // For a command file the answer to the message decides: 1 goes on with the next line of the
    // file, 2 takes a line from the terminal, and anything else ends the input.
    if (r.from_file) {
      const int answer = engine_message_(message, 1);
      if (answer == 1) {
        terminal = false;
      } else if (answer == 2) {
        terminal = true;
      } else {
        command = -1;
        return command;
      }
    } else {
      engine_message_(message, 1);
      terminal = true;
    }
  }
}

// Cuts at the first "/": "a/b/c" gives "b/c". Text without one comes back whole.
std::string after_first_backslash(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::string(text);
  return std::string(text.substr(slash + 1));
}

namespace {

std::string trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
  while (b < e && s[b] == ' ') ++b;
  // The field also ends at its first NUL, so characters behind a terminator do not become part of
  // a path.
  const std::size_t nul = s.find('\0');
  if (nul != std::string::npos && nul < e) e = nul;
  return b < e ? s.substr(b, e - b) : std::string();
}

// Moves one or two leading digits of a field into the device field; true when there were.
bool take_device(std::string& field, std::string& device) {
  if (field.empty() || !is_digit(field[0])) return false;
  std::size_t n = (field.size() > 1 && is_digit(field[1])) ? 2 : 1;
  device = field.substr(0, n);
  // Blanks replace the digits instead of erasing them, so the field keeps its length: "12abc"
  // gives device "12" and leaves two blanks before "abc".
  field.replace(0, n, n, ' ');
  return true;
}

// Opens a file and reads one line of it as a test, then rewinds it.
std::FILE* open_tested(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  char test[81];
  // An empty file fails this read and is reported like one that cannot be opened. On success the
  // caller owns the stream, rewound to its first line.
  if (!std::fgets(test, sizeof test, f)) {
    std::fclose(f);
    return nullptr;
  }
  std::rewind(f);
  return f;
}

void cannot_open(const std::string& path) {
  std::string text = path;
  // Pads the path to at least 80 characters for the message; a longer path is not cut.
  text.resize(std::max<std::size_t>(text.size(), 80), ' ');
  engine_message_(155, -2, {}, {}, text);
}

}  // namespace

// The pointers are cleared so that a second call closes nothing twice, and from_file goes with
// them because read_command_ reads the command stream whenever that flag is set.
void close_engine_inputs_() {
  CommandReaderState& r = engine().reader;
  if (r.command_stream) std::fclose(r.command_stream);
  if (r.second_stream) std::fclose(r.second_stream);
  if (r.group_stream) std::fclose(r.group_stream);
  r.command_stream = nullptr;
  r.second_stream = nullptr;
  r.group_stream = nullptr;
  r.from_file = false;
}

// Selects the command input and the second input from the block, after closing those of the block
// before. Status is 0, or 1 when a named file cannot be opened.
void assin4_(int& status) {
  EngineState& e = engine();
  CommandReaderState& r = e.reader;
  status = 0;
  close_engine_inputs_();
  r.file_opened = false;
  r.second_is_terminal = false;
  // The command file.
  std::string field = trimmed(e.block.command_file);
  if (field.empty() || field == "t" || field == "T") {
    // A leading digit means a device, so a file whose name starts with a digit is not opened from
    // here; commands then come from the terminal.
    r.from_file = false;
  } else if (take_device(field, e.block.device)) {
    r.from_file = false;
  } else {
    r.command_stream = open_tested(field);
    if (!r.command_stream) {
      r.from_file = false;
      cannot_open(field);
      status = 1;
      return;
    }
    r.from_file = true;
    r.file_opened = true;
    // A new command file: the tolerance commands may choose afresh.
    e.latches = ToleranceLatches{};
  }
  // The second input.
  std::string second = trimmed(e.block.second_input);
  // An empty field leaves the selection as it was, and so does a device below.
  if (second.empty()) return;
  if (second == "t" || second == "T") {
    r.second_is_terminal = true;
    e.selection.mode = 0;
    e.selection.main.clear();
    e.selection.target.clear();
    return;
  }
  if (take_device(second, e.block.device)) return;
  r.second_stream = open_tested(second);
  if (!r.second_stream) {
    // A failed second input also gives up the command file just opened, so no command is read from
    // a half-prepared pair of inputs.
    if (r.command_stream) std::fclose(r.command_stream);
    r.command_stream = nullptr;
    r.from_file = false;
    cannot_open(second);
    status = 1;
    return;
  }
  // The extension is looked for anywhere in the path, in all lower or all upper case only. A match
  // sets mode 3 and keeps the main and target lists; other files set mode 0 and empty them.
  if (second.find(".zup") == std::string::npos && second.find(".ZUP") == std::string::npos) {
    e.selection.mode = 0;
    e.selection.main.clear();
    e.selection.target.clear();
  } else {
    e.selection.mode = 3;
  }
}

namespace {

void write_banner(EngineState& e) {
  write_terminal(e, "", true);
  engine_line_(203, 1);
  engine_line_(204, 1);
  write_terminal(e, "", true);
}

void blank_slots(std::array<TypefaceSlot, 3>& slots) {
  for (TypefaceSlot& s : slots) s = TypefaceSlot{};
}

}  // namespace

// Reads one block of commands. On entry, status 2 continues with the inputs already open, and any
// other value opens them anew and resets the parameters. On return, 2 means a block is complete,
// -1 that group 19 ended the run, -2 that the input ended, and -3 that an input could not be
// opened.
void read_qi_commands_(int& status) {
  EngineState& e = engine();
  CommandReaderState& r = e.reader;
  r.arc_given = false;
  r.typ_given = false;
  bool leave = false;
  if (status != 2) {
    status = 2;
    int s = 0;
    assin4_(s);
    if (s != 0) {
      status = -3;
      // Skips the command loop, but the slots below are still filled from the saved ones.
      leave = true;
    } else {
      reset_engine_parameters_();
      blank_slots(e.saved_slots);
    }
  }
  bool banner = true;
  while (!leave) {
    if (banner && !r.from_file) write_banner(e);
    banner = false;
    int command = 0;
    read_command_(command, e.args);
    if (command == -1) {
      status = -2;
      break;
    }
    const int group = command_group_(command);
    switch (group) {
      case 0: break;
      case 1:
        // Back to the starting state within the same block; the banner appears again if commands
        // come from the terminal.
        reset_engine_parameters_();
        blank_slots(e.saved_slots);
        banner = true;
        break;
      case 19:
        // Closes only the command file; the second and group streams stay open until
        // close_engine_inputs_.
        if (r.command_stream) std::fclose(r.command_stream);
        r.command_stream = nullptr;
        r.from_file = false;
        status = -1;
        leave = true;
        break;
      case 20:
        status = 2;
        leave = true;
        break;
      case 2: cmd_general_(command, e.args); break;
      case 3: cmd_character_list_(command, e.args); break;
      case 4: cmd_archive_functions_(command, e.args); break;
      case 6:
        cmd_typeface_(command, e.args);
        r.typ_given = true;
        break;
      case 7: cmd_font_parameters_(command, e.args); break;
      case 8:
        cmd_archive_(command, e.args);
        r.arc_given = true;
        break;
      case 11: cmd_scale_parameters_(command, e.args); break;
      case 13:
      case 25: cmd_stem_parameters_(command, e.args); break;
      case 18: cmd_u_parameters_(command, e.args); break;
      case 22: cmd_measure_parameters_(command, e.args); break;
      case 23: cmd_serif_groups_(command, e.args); break;
      default: engine_message_(89, 1, {}, {}, {}, false); break;
    }
    // Tested again because a command of -1 after the dispatch ends the block just as the end of
    // input does.
    if (!leave && command == -1) {
      status = -2;
      break;
    }
  }
  // The slots carry into the next block what "arc" and "typ" gave last.
  for (int k = 0; k < 3; ++k) {
    TypefaceSlot& cur = e.slots[static_cast<std::size_t>(k)];
    TypefaceSlot& saved = e.saved_slots[static_cast<std::size_t>(k)];
    // Archives and names are carried over separately: a block with "typ" but no "arc" saves its
    // new names and takes its archives from the saved slots.
    if (r.arc_given) saved.archive = cur.archive;
    else cur.archive = saved.archive;
    if (r.typ_given) {
      saved.name = cur.name;
      saved.extension = cur.extension;
    } else {
      cur.name = saved.name;
      cur.extension = saved.extension;
    }
  }
}
