// Status texts of the engine for the message callback, and the mapping of record-file
// and QI-file statuses to engine statuses.
#pragma once
#include <string>
#include <string_view>

// The engine statuses the runs act on.
enum EngineRunStatus : int {
  kEngineNoMemory = 1004,            // memory ran out: the run stops
  kEngineBadCharacterData = 1012,    // the character's point data are bad: it is dropped
  kEngineCharacterNotConverted = 2018,  // the character could not be converted to the target
};

// Builds the text of an engine status on text (a path, a file name or a message) and
// the character numbers (number, second number), and copies it over text when it is not
// empty. Statuses without a text leave text as it is.
void format_status_message(const long numbers[2], std::string& text, int status);
// The typeface file-name form of a path: of the part behind its first "/", the
// characters before the first ".", blanks up to column 10, then the characters behind
// the "." (13 characters at most, the "." not written).
std::string format_typeface_file_name(const char* text);
// The engine status of a record-file or QI-file status (0 when it has none).
void status_to_message_number(int file_status, int& engine_status);
