// Numbered messages, record-file status texts and the protocol file of the engine.
#include "engine_messages.h"

#include <array>

#include "engine_commands.h"
#include "engine_state.h"

void fill_message_fields_(std::string& line, std::span<const int> ints,
                          std::span<const float> reals, std::string_view text) {
  engine().protocol.fill_message_fields_(line, ints, reals, text);
}

namespace {

struct StatusText {
  int status;
  const char* text;
};

constexpr StatusText kStatusTexts[] = {
    {0, "is OK"},
    {1, "file is locked"},
    {2, "file not found"},
    {3, "error during read"},
    {4, "error during write"},
    {5, "cannot be opened"},
    {6, "file already exists"},
    {7, "no write permission"},
    {8, "no read permission"},
    {9, "error during remove"},
    {10, "error during rename"},
    {15, "wrong byte order"},
    {16, "out of memory"},
    {17, "allocation failure"},
    {18, "character not found"},
    {19, "existing data not superseded"},
    {20, "sections cannot be sorted"},
    {21, "no file name specified"},
    {22, "file opened in READONLY mode"},
    {23, "error during seek"},
    {24, "error in file address block"},
    {25, "incompatible version"},
    {26, "wrong name of format"},
    {27, "checksum is incorrect"},
    {30, "FORTRAN array too small"},
    {50, "font has no characters"},
    {60, "length of character name not allowed"},
    {61, "different character lengths"},
    {62, "overflow character name number"},
    {101, "contour not closed"},
};

}  // namespace

void record_file_status_text_(int status, std::string& text, int length) {
  std::string t;
  for (const StatusText& s : kStatusTexts)
    if (s.status == status) t = s.text;
  if (t.empty()) t = "unknown error " + std::to_string(status);
  if (length < 0) length = 0;
  t.resize(static_cast<std::size_t>(length), ' ');
  text = t;
}

void engine_noop_() {}

void reset_protocol_paging_() {
  EngineState& e = engine();
  e.protocol.title = e.block.title;
  const int page_length = e.units.max_lines_per_page > 0 ? e.units.max_lines_per_page : 60;
  e.protocol.reset(page_length);
}

void write_command_to_protocol_() {
  EngineState& e = engine();
  std::string record(1, ' ');
  std::string line = e.reader.line;
  line.resize(CommandReaderState::kLineColumns, ' ');
  record += line;
  e.protocol.write_protocol_record_(record, &ProtocolWriter::write_page_header_);
}

void protocol_command_line_(ProtocolHeaderRoutine header, EngineLineWriter writer) {
  ProtocolWriter& w = engine().protocol;
  if (w.file_state < 0) return;
  if (!w.prepare_protocol_file_()) return;
  if (w.line_counter == 0) {
    if (header) header(w);
  } else if (w.line_counter == w.lines_per_page) {
    w.new_protocol_page_();
    if (header) header(w);
  }
  if (writer) writer();
}

int close_protocol_file_() {
  engine().protocol.finish();
  return 0;
}

int engine_message_(int n, int question, std::span<const int> ints,
                    std::span<const float> reals, std::string_view text, bool records_end) {
  EngineState& e = engine();
  ProtocolWriter& w = e.protocol;
  w.dialog_flag = e.reader.from_file ? 1 : 0;
  int answer = 1;
  w.protocol_message_(ints, reals, text, n, question, &ProtocolWriter::write_page_header_,
                      answer);
  if (question == -2) return 1;
  if ((question == 1 || question == 2) && w.dialog_flag != 0 && answer == 0 && records_end) {
    // The reading ends here: the protocol file has to show why.
    const int line = n == 999 ? ProtocolWriter::kCatchAllOffset + 1 : n - 200;
    w.write_protocol_line_(ints, reals, text, line, 3, &ProtocolWriter::write_page_header_);
  }
  return answer;
}

void engine_line_(int n, int level, std::span<const int> ints, std::span<const float> reals,
                  std::string_view text) {
  const int line = n - 200;
  engine().protocol.write_protocol_line_(ints, reals, text, line, level,
                                         &ProtocolWriter::write_page_header_);
}

void engine_free_text_(std::string_view text, int level) {
  std::string t(text.substr(0, 80));
  t.resize(80, ' ');
  engine_message_(999, level >= 2 ? -2 : -1, {}, {}, t);
}

std::string engine_protocol_path() { return engine().protocol.protocol_path(); }
