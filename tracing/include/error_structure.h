// The error structure: routines of the tracer and of the low-level file layer return a
// short error number (0 for success) and, on the way out, record one entry each in a
// process-wide structure: the innermost routine first, then every caller that passes the
// error on.
//
// Each library that uses the file layer owns its own structure object; its entry points
// make it current for the duration of a call (ErrorStructureScope), and erro_io records
// into the current one. Without a scope the file layer's default object is current.
#pragma once
#include <cstdint>

struct ErrorStructure {
  static constexpr int kMaxDepth = 20;
  static constexpr int kNameLength = 15;
  static constexpr int kExtraLength = 141;
  struct Entry {
    std::int16_t position = 0;                    // "Position"
    char name[kNameLength + 1] = {};              // "Funktionsname"
  };
  std::uint8_t code = 0;                          // last non-zero code byte
  std::int8_t depth = 0;                          // "Tiefe": entries recorded, 0 .. 20
  Entry entries[kMaxDepth];
  std::int16_t system_error = 0;                  // last non-zero C library error number
  std::int16_t text_number = 0;                   // "Textnummer"
  std::int16_t origin_text_number = 0;            // "Textnummer (Urs)"
  std::int16_t action_number = 0;                 // "Aktionsnummer"
  char extra_text[kExtraLength + 1] = {};         // "Zusatztext"

  void clear() { *this = ErrorStructure(); }
};

// The structure erro_io records into.
ErrorStructure& current_error_structure();
// Makes the given structure current (null: the default one); returns the previous one.
ErrorStructure* set_error_structure(ErrorStructure* structure);

// Makes a library's structure current while it lives.
class ErrorStructureScope {
 public:
  explicit ErrorStructureScope(ErrorStructure& s) : m_previous(set_error_structure(&s)) {}
  ~ErrorStructureScope() { set_error_structure(m_previous); }
  ErrorStructureScope(const ErrorStructureScope&) = delete;
  ErrorStructureScope& operator=(const ErrorStructureScope&) = delete;

 private:
  ErrorStructure* m_previous;
};

// Records one entry: position and routine name (cut to 15 characters) in entry [depth];
// the code byte, system error, text, origin text and action numbers only when non-zero;
// the extra text unless it begins with the digit '0' (a longer text is cut to 141
// characters; null counts as empty). Does nothing once 20 entries are recorded.
// Always 0.
short erro_io(short position, const char* routine, short code, short system_error,
              short text_number, short origin_text_number, short action_number,
              const char* extra_text);

// The structure as text, with its German labels ("Fehlerstruktur", "Tiefe", "Ebene",
// "Position", "Funktionsname", ...); the extra text shows its first 60 characters.
void print_error_structure(const ErrorStructure& s, char* out, int size);
