// The protocol writer: value fields, paged protocol files, questions and record-file
// statuses.
#include "protocol_writer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>

#include "fortran_format.h"
#include "record_file.h"

// Writes message rows to the screen and to a paged protocol file. Callers enter through
// protocol_message_ or write_protocol_line_, which pick a row of the message table; write_row
// fills its @ fields and passes the line on by mode. The protocol side opens its file at the first
// record and starts a new page with a header when one is full. It keeps its place in page_number,
// line_counter and file_state, which reset puts back to their start values before a new protocol.
// Questions are read back from the input unit, and record-file errors are turned into messages on
// the same path.
void current_time_(int& hour, int& minute, int& second) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  hour = local.tm_hour;
  minute = local.tm_min;
  second = local.tm_sec;
}

namespace {

constexpr int kCols = ProtocolWriter::kColumns;

std::string pad80(std::string_view s) {
  std::string out(s.substr(0, kCols));
  out.resize(kCols, ' ');
  return out;
}

// Column of the last character that is not a blank (0 for a blank record).
int last_non_blank(std::string_view s) {
  int n = static_cast<int>(s.size());
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}

void local_clock(int& day, int& month, int& year, int& hour, int& minute) {
  current_date_(day, month, year);
  month += 1;  // current_date_ counts months from 0; the header shows 1-12
  int second = 0;
  current_time_(hour, minute, second);
}

// Writes `s` over columns c.. (1-based) of the record, growing it as needed.
void put_at(std::string& record, int column, std::string_view s) {
  const std::size_t need = static_cast<std::size_t>(column - 1) + s.size();
  if (record.size() < need) record.resize(need, ' ');
  record.replace(static_cast<std::size_t>(column - 1), s.size(), s);
}

std::string fmt_int(std::string_view format, int value, int width) {
  std::string out;
  fortran_format::write_integer(format, value, width, out);
  return out;
}

}  // namespace

ProtocolWriter::ProtocolWriter() = default;

ProtocolWriter::~ProtocolWriter() {
  if (m_file) std::fclose(m_file);
}

// The sum page_number + line_counter is 1 as long as no line has been counted; finish,
// prepare_protocol_file_ and new_protocol_page_ use it to tell an unused protocol. A page length
// of 66 gives 64 lines_per_page.
void ProtocolWriter::reset(int page_length) {
  line_counter = 0;
  page_number = 1;
  file_state = 0;
  lines_per_page = page_length - 2;
}

void ProtocolWriter::finish() {
  if (page_number + line_counter != 1 && m_file) {
    std::fclose(m_file);
    m_file = nullptr;
    m_units.erase(protocol_unit);
  }
}

void ProtocolWriter::bind_unit(int unit, std::FILE* s) {
  if (s)
    m_units[unit] = s;
  else
    m_units.erase(unit);
}

// A bound unit comes first, so binding unit 6 redirects it away from stdout. Units 0, 5 and 6 fall
// back to the standard streams if standard_streams allows it; null means there is no stream for
// the unit.
std::FILE* ProtocolWriter::stream(int unit) const {
  const auto it = m_units.find(unit);
  if (it != m_units.end()) return it->second;
  if (!standard_streams) return nullptr;
  if (unit == 0) return stderr;
  if (unit == 5) return stdin;
  if (unit == 6) return stdout;
  return nullptr;
}

bool ProtocolWriter::write_record(int unit, std::string_view record) {
  std::FILE* s = stream(unit);
  if (!s) return false;
  if (!record.empty() && std::fwrite(record.data(), 1, record.size(), s) != record.size())
    return false;
  if (std::fputc('\n', s) == EOF) return false;
  return std::fflush(s) == 0 && !std::ferror(s);
}

std::string ProtocolWriter::protocol_file_name() const {
  const std::string t = pad80(title);
  const int last = last_non_blank(t);  // a NUL byte counts as a character
  if (last == 0) return "tarsel.pro";
  std::string name = t.substr(0, static_cast<std::size_t>(last));
  const std::size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  // The length tested is that of the whole title, path included: up to 76 characters leave room
  // for the four of the extension. The title out/font gives font.pro; a blank one has already
  // returned the fixed name.
  if (last <= 76) name += ".pro";
  // The file bears the name as far as its first NUL byte or its trailing blanks.
  const std::size_t nul = name.find('\0');
  if (nul != std::string::npos) name.resize(nul);
  name.resize(static_cast<std::size_t>(last_non_blank(name)));
  return name;
}

std::string ProtocolWriter::row_text(int row) const {
  if (row < 1 || row > static_cast<int>(message_table.size())) return std::string(kCols, ' ');
  return pad80(message_table[static_cast<std::size_t>(row - 1)]);
}

// A field starts at @ and runs through the last of its closing @ signs. In @I3@ the format is (I3)
// and the width 4, so 7 becomes two blanks, 7 and a blank. Numbers and text are used up in the
// order of the fields; when they run out, zeros or blanks fill in. A field that isn't well formed
// stays as it is.
void ProtocolWriter::fill_message_fields_(std::string& line, std::span<const int> ints,
                                          std::span<const float> reals,
                                          std::string_view text) {
  line = pad80(line);
  std::size_t next_int = 0, next_real = 0, next_char = 0;
  auto col = [&](int c) -> char& { return line[static_cast<std::size_t>(c - 1)]; };
  int s = 1;
  while (s < kCols) {
    if (col(s) != '@') {
      ++s;
      continue;
    }
    const char kind = col(s + 1);
    if (kind == 'I' || kind == 'i' || kind == 'F' || kind == 'f') {
      int c = 0;
      for (int k = s + 3; k <= kCols; ++k)
        if (col(k) == '@') {
          c = k;
          break;
        }
      if (c == 0 || c - 1 - s > 8) {
        ++s;
        continue;
      }
      std::string format(1, '(');
      format.append(line, static_cast<std::size_t>(s), static_cast<std::size_t>(c - 1 - s));
      format.push_back(')');
      int e = c;
      while (e < kCols && col(e + 1) == '@') ++e;
      if (e == kCols) {
        ++s;
        continue;
      }
      const int width = e - s + 1;
      std::string out;
      if (kind == 'I' || kind == 'i') {
        const int v = next_int < ints.size() ? ints[next_int] : 0;
        ++next_int;
        fortran_format::write_integer(format, v, width, out);
      } else {
        const float v = next_real < reals.size() ? reals[next_real] : 0.0f;
        ++next_real;
        fortran_format::write_real(format, v, width, out);
      }
      line.replace(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(width), out);
      s = e + 1;
    } else if (kind == 'A' || kind == 'a' || std::isdigit(static_cast<unsigned char>(kind))) {
      int c = 0;
      for (int k = s + 2; k <= kCols; ++k)
        if (col(k) == '@') {
          c = k;
          break;
        }
      if (c == 0 || c == kCols) {
        ++s;
        continue;
      }
      int e = c;
      while (e < kCols && col(e + 1) == '@') ++e;
      // Kinds A, 1 and 2 leave the last two columns of the field blank: @A@@@@ covers six columns
      // and shows four characters, while @3@@@@ shows six.
      const int keep = (kind == 'A' || kind == 'a' || kind == '1' || kind == '2') ? 2 : 0;
      for (int k = s; k <= e; ++k) col(k) = ' ';
      for (int k = s; k <= e - keep; ++k) {
        col(k) = next_char < text.size() ? text[next_char] : ' ';
        ++next_char;
      }
      s = e + 1;
    } else {
      ++s;
    }
  }
}

// Mode 1 goes to the screen, 2 to screen and protocol, 3 to the protocol alone; the screen also
// needs screen_mode 2. The protocol record gets a leading blank and loses its trailing ones.
void ProtocolWriter::write_row(int row, std::span<const int> ints, std::span<const float> reals,
                               std::string_view text, int mode, ProtocolHeaderRoutine header) {
  if (mode < 1) mode = 1;
  std::string line = row_text(row);
  fill_message_fields_(line, ints, reals, text);
  if (screen_mode == 2 && mode != 3) write_record(screen_unit, line);
  if (mode < 2) return;
  std::string record(1, ' ');
  record.append(line, 0, static_cast<std::size_t>(last_non_blank(line)));
  write_protocol_record_(record, header);
}

// file_state is 0 before the file is opened, 1 when it is ready and -1 after a failure. A failure
// is kept until reset, so later records are dropped without another try at opening. The first
// record of two blanks also shows whether the file takes writes.
bool ProtocolWriter::prepare_protocol_file_() {
  if (file_state == 0) {
    if (page_number + line_counter == 1) {
      const std::string name = protocol_file_name();
      m_path = directory.empty() ? name : directory + "/" + name;
      if (m_file) std::fclose(m_file);
      m_file = std::fopen(m_path.c_str(), "w");
      if (!m_file) {
        file_state = -1;
        return false;
      }
      m_units[protocol_unit] = m_file;
      if (!write_record(protocol_unit, "  ")) {
        std::fclose(m_file);
        m_file = nullptr;
        m_units.erase(protocol_unit);
        file_state = -1;
        return false;
      }
    }
    file_state = 1;
  }
  return file_state == 1;
}

bool ProtocolWriter::write_protocol_record_(std::string_view record,
                                            ProtocolHeaderRoutine header) {
  if (!prepare_protocol_file_()) return false;
  // The header comes first on a page and sets line_counter itself. With 64 lines_per_page and
  // write_page_header_, which leaves 4, 60 records fit; the next one finds 64 and starts a new
  // page.
  if (line_counter == 0) {
    if (header) header(*this);
  } else if (line_counter == lines_per_page) {
    new_protocol_page_();
    if (header) header(*this);
  }
  if (!write_record(protocol_unit, record)) {
    file_state = -1;
    return false;
  }
  ++line_counter;
  return true;
}

int ProtocolWriter::write_protocol_line_(std::span<const int> ints, std::span<const float> reals,
                                         std::string_view text, const int& n, const int& mode,
                                         ProtocolHeaderRoutine header) {
  write_row(line_base + n - 1, ints, reals, text, mode, header);
  return 0;
}

// Question -2 just reports: the row goes out in mode 2 and answer stays untouched. Otherwise the
// row goes to the screen and answer is 1 by default; question -1 or dialog_flag 0 stops there.
// With a real question, a reply starting with 1 or 2 gives that number, and anything else, end of
// input included, gives 0.
int ProtocolWriter::protocol_message_(std::span<const int> ints, std::span<const float> reals,
                                      std::string_view text, const int& n, const int& question,
                                      ProtocolHeaderRoutine header, int& answer) {
  const int row = n == 999 ? line_base + kCatchAllOffset : message_base + n - 1;
  if (question == -2) {
    write_row(row, ints, reals, text, 2, header);
    return 0;
  }
  answer = 1;
  write_row(row, ints, reals, text, 1, header);
  if (dialog_flag == 0 || question == -1) return 0;
  const int zeros_i[kCols] = {};
  const float zeros_r[kCols] = {};
  write_row(line_base + question - 1, zeros_i, zeros_r, text, 1, header);
  if (std::FILE* s = stream(screen_unit)) {
    std::fputc('?', s);
    std::fflush(s);
  }
  int length = 0, status = 0;
  read_text_line_(input_unit, 0, 1, m_answer, length, status);
  // No line (end of input, or no input at all) is the answer "end".
  if (status != 0) m_answer.assign(m_answer.size(), ' ');
  const char first = m_answer.empty() ? ' ' : m_answer[0];
  answer = (first == '1' || first == '2') ? first - '0' : 0;
  return 0;
}

int ProtocolWriter::new_protocol_page_() {
  if (page_number + line_counter == 1 || file_state < 0) return 0;
  write_form_feed_(protocol_unit);
  line_counter = 0;
  ++page_number;
  return 0;
}

void ProtocolWriter::write_page_header_(ProtocolWriter& w) {
  int day = 0, month = 0, year = 0, hour = 0, minute = 0;
  (w.clock ? w.clock : local_clock)(day, month, year, hour, minute);
  std::string record(1, ' ');
  std::string title = pad80(w.title);
  // A NUL-terminated title shows its text only.
  const std::size_t nul = title.find('\0');
  if (nul != std::string::npos) title.replace(nul, std::string::npos, kCols - nul, ' ');
  record.append(title);
  // The record starts with a blank, so the title begins in column 2. Date, time and page number
  // overwrite columns 50 to 59, 65 to 69 and 72 to 78 of a long title.
  put_at(record, 50, fmt_int("(i2)", day, 2) + "." + fmt_int("(i2)", month, 2) + "." +
                         fmt_int("(i4)", year, 4));
  put_at(record, 65, fmt_int("(i2.2)", hour, 2) + ":" + fmt_int("(i2.2)", minute, 2));
  std::string page("page");
  page.append(fmt_int("(i3)", w.page_number, 3));
  put_at(record, 72, page);
  if (!w.write_record(w.protocol_unit, "")) return;
  if (!w.write_record(w.protocol_unit, record)) return;
  if (!w.write_record(w.protocol_unit, "")) return;
  w.line_counter = 4;
}

int ProtocolWriter::write_form_feed_(const int& unit) {
  write_record(unit, " \f");
  return 0;
}

// The text keeps its size: a longer line is cut, a shorter one filled with blanks. Status 1 means
// no stream or a read error. At end of input, mode 1 gives status 2; other modes close the stream
// unless it is a standard one, drop the unit and return length 0 with status 0.
int ProtocolWriter::read_text_line_(const int& unit, const int& /*spare*/, const int& mode,
                                    std::string& text, int& length, int& status) {
  status = 0;
  std::FILE* s = stream(unit);
  if (!s) {
    status = 1;
    return 0;
  }
  std::string record;
  int c;
  bool any = false;
  while ((c = std::fgetc(s)) != EOF) {
    any = true;
    if (c == '\n') break;
    record.push_back(static_cast<char>(c));
  }
  if (!any) {
    if (std::ferror(s)) {
      status = 1;
      return 0;
    }
    if (mode == 1) {
      status = 2;
      return 0;
    }
    length = 0;
    if (s != stdin && s != stdout && s != stderr) std::fclose(s);
    m_units.erase(unit);
    // The file is closed by now, so the pointer must go, or finish or the destructor would close
    // it a second time.
    if (s == m_file) m_file = nullptr;
    return 0;
  }
  if (!record.empty() && record.back() == '\r') record.pop_back();
  const std::size_t size = text.size();
  text = record.substr(0, size);
  text.resize(size, ' ');
  length = last_non_blank(text);
  return 0;
}

int ProtocolWriter::report_record_io_error_(std::string_view name, std::string_view code,
                                            const int& character, const int& /*spare*/,
                                            const int& status) {
  // The text is laid out by column: name in 1 to 10, code in 11 and 12, character in 13 to 18.
  // Status 4 also puts the number over the first six columns of the name; an unlisted status goes
  // out as message 999 with these 18 columns inside its text.
  std::string text(kCols, ' ');
  put_at(text, 1, std::string(name.substr(0, 10)) + std::string(10 - std::min<std::size_t>(10, name.size()), ' '));
  put_at(text, 11, std::string(code.substr(0, 2)) + std::string(2 - std::min<std::size_t>(2, code.size()), ' '));
  put_at(text, 13, fmt_int("(i6)", character, 6));
  int n = 999;
  int value = 0;
  switch (status) {
    case 18: n = 87; break;
    case 3:
      n = 140;
      value = status;  // the message shows the status it reports
      break;
    case 4:
      n = 121;
      put_at(text, 1, fmt_int("(i6)", character, 6));
      break;
    case 17: n = 156; break;
    case 19: n = 118; break;
    default:
      text = pad80("!f999! " + text.substr(0, 18) + " rwberr : unknown error");
      break;
  }
  const int ints[1] = {value};
  int answer = 0;
  protocol_message_(ints, {}, text, n, -2, &ProtocolWriter::write_page_header_, answer);
  return 0;
}
