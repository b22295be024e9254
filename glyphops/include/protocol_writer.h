// The protocol writer: numbered messages of 80-column records with value fields
// ("@i4@", "@f9.2@@@@", "@5a2@@@@@@"), shown on the screen unit and appended to a paged
// protocol file ("<title>.pro", "tarsel.pro" for a blank title), questions answered
// from the input unit, and record-file statuses turned into numbered messages.
//
// Each user owns its own ProtocolWriter (the hinting engine one, the generators
// theirs); Corvex keeps one that nobody sets up (corvex_protocol), whose lines go to
// unit 0 (the standard error stream) with their headers.
//
// Units: 0 is bound to stderr, 5 to stdin and 6 to stdout unless bound otherwise
// (bind_unit) or unless standard_streams is off (then an unbound unit is no stream: a
// question finds end of input at once and screen lines go nowhere); the protocol unit is
// bound to the protocol file when it is opened.
#pragma once
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ProtocolWriter;
// The page-header routine passed to the line writers (normally
// ProtocolWriter::write_page_header_).
using ProtocolHeaderRoutine = void (*)(ProtocolWriter&);
// Local date and time for the page header: day 1-31, month 1-12, four-digit year.
using ProtocolClock = void (*)(int& day, int& month, int& year, int& hour, int& minute);

class ProtocolWriter {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kCatchAllOffset = 162;  // row line base + 162 holds message 999

  ProtocolWriter();
  ~ProtocolWriter();
  ProtocolWriter(const ProtocolWriter&) = delete;
  ProtocolWriter& operator=(const ProtocolWriter&) = delete;

  // --- state (see the field list of the protocol format) ---------------------------
  int input_unit = 0;
  int screen_unit = 0;
  int protocol_unit = 0;
  int line_base = 0;
  int message_base = 0;
  std::vector<std::string> message_table;  // rows of 80 columns, row 1 first
  int screen_mode = 0;                     // 2: every line also to the screen unit
  int dialog_flag = 0;                     // non-zero: questions are asked
  std::string title = std::string(kColumns, ' ');  // 80 columns
  int page_number = 0;
  int line_counter = 0;
  int lines_per_page = 0;
  int file_state = 0;        // 0 not open yet, 1 open, -1 failed
  std::string directory;     // folder of the protocol file ("" the working folder)
  ProtocolClock clock = nullptr;  // null: the local clock
  bool standard_streams = true;   // units 0, 5 and 6 default to stderr, stdin, stdout

  // Start of a run: line counter 0, page 1, file state 0, lines per page =
  // page length - 2.
  void reset(int page_length);
  // End of a run: closes the protocol file when anything was written.
  void finish();
  // Binds a unit number to a stream (not owned); null unbinds it.
  void bind_unit(int unit, std::FILE* stream);
  // The name the protocol file gets from the current title.
  std::string protocol_file_name() const;
  // Where the last protocol file was opened.
  const std::string& protocol_path() const { return m_path; }

  // --- routines ------------------------------------------------------------------
  // Fills the value fields of one 80-column record in place. Values beyond the spans
  // are 0 and blanks.
  void fill_message_fields_(std::string& line, std::span<const int> ints,
                            std::span<const float> reals, std::string_view text);
  // Line n (row line base + n - 1); mode 1 screen, 2 screen and file, 3 file only.
  int write_protocol_line_(std::span<const int> ints, std::span<const float> reals,
                           std::string_view text, const int& n, const int& mode,
                           ProtocolHeaderRoutine header);
  // Numbered message n (999: the caller's text as it stands) with an optional question
  // (-2: screen and file, no question; -1: screen only, no question).
  int protocol_message_(std::span<const int> ints, std::span<const float> reals,
                        std::string_view text, const int& n, const int& question,
                        ProtocolHeaderRoutine header, int& answer);
  int new_protocol_page_();
  // Makes the protocol file ready for a line: at the first line of a run it is opened
  // (its first record two blanks) and the file state becomes 1. False when the protocol
  // is switched off or failed.
  bool prepare_protocol_file_();
  // Writes one record to the protocol file as it stands, after the page header when
  // one is due (line counter 0 or a full page: page break first); counts one line. A
  // write failure sets the file state to -1.
  bool write_protocol_record_(std::string_view record, ProtocolHeaderRoutine header);
  // Record-file status of a typeface (10 columns), archive code (2) and character.
  int report_record_io_error_(std::string_view name, std::string_view code,
                              const int& character, const int& spare, const int& status);
  static void write_page_header_(ProtocolWriter& w);
  int write_form_feed_(const int& unit);
  // Reads one record of the unit into text (blank-padded to its size); status 0 read,
  // 1 read error, 2 end of file in mode 1 (otherwise end of file gives status 0, length
  // 0 and closes the unit).
  int read_text_line_(const int& unit, const int& spare, const int& mode, std::string& text,
                      int& length, int& status);

 private:
  std::FILE* stream(int unit) const;
  void write_row(int row, std::span<const int> ints, std::span<const float> reals,
                 std::string_view text, int mode, ProtocolHeaderRoutine header);
  std::string row_text(int row) const;
  bool write_record(int unit, std::string_view record);

  std::map<int, std::FILE*> m_units;
  std::FILE* m_file = nullptr;  // the protocol file while open
  std::string m_path;
  std::string m_answer = std::string(120, ' ');  // what the last answer read left
};

// Corvex's own protocol state: never set up, so all its fields stay zero.
extern ProtocolWriter corvex_protocol;

// Hour, minute and second of the local clock.
void current_time_(int& hour, int& minute, int& second);
