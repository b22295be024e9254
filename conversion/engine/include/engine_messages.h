// Numbered messages of the engine and its protocol file, on the engine's own protocol
// writer loaded with the engine's message table.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "protocol_writer.h"

// Fills the fields of an 80-column template in place (integers, reals and the text's
// characters each consumed in order).
void fill_message_fields_(std::string& line, std::span<const int> ints,
                          std::span<const float> reals, std::string_view text);
// The text of a record-file or QI-file status, blank-padded to length.
void record_file_status_text_(int status, std::string& text, int length);
// Start of a run: page 1, line count 0, lines per page 58, protocol state 0; the page
// header shows the engine block's title.
void reset_protocol_paging_();
// The engine hook run before the paging reset; it does nothing.
void engine_noop_();
using EngineLineWriter = void (*)();
// Writes the current command line into the protocol file (the echo of "p").
void protocol_command_line_(ProtocolHeaderRoutine header, EngineLineWriter writer);
// The line writer of the echo: a blank followed by the whole 120-column command line.
void write_command_to_protocol_();
// Closes the protocol file when anything was written to it (the file is kept); 0.
int close_protocol_file_();

// Numbered message n (999: the text as it stands, through message 363) with a question:
// 1 or 2 ask the operator in command-file mode; -1 writes at level 1 without a question;
// -2 at level 2 without a question. Returns the answer: 1 continue, 2 corrections from
// the terminal (question 1 only), 0 end. A question answered 0 ends the reading, so the
// message then also goes into the protocol file (the caller judges a run by it), unless
// the caller passes records_end = false.
int engine_message_(int n, int question, std::span<const int> ints = {},
                    std::span<const float> reals = {}, std::string_view text = {},
                    bool records_end = true);
// Line n - 200 of the table (201 and up: dialogue texts, banners) at level 1, 2 or 3.
void engine_line_(int n, int level, std::span<const int> ints = {},
                  std::span<const float> reals = {}, std::string_view text = {});
// A free text through message 363 at level 2 (or level 1).
void engine_free_text_(std::string_view text, int level = 2);
// The full path of the protocol file the engine's writer opened last.
std::string engine_protocol_path();
