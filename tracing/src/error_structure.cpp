/*
 * Records a failure as a stack of call levels plus one set of codes shared by the levels. An
 * erro_io call fills the level at depth and raises depth, while a zero code leaves the earlier
 * shared value standing. Writes go to the structure installed by set_error_structure, or to the
 * default one in zio_state while none is installed.
 */
#include "error_structure.h"

#include <cstdio>
#include <cstring>

#include "zio_state.h"

namespace {
ErrorStructure* current_or_default() {
  return zio_state::current_errors ? zio_state::current_errors : &zio_state::default_errors;
}
}  // namespace

ErrorStructure& current_error_structure() { return *current_or_default(); }

// Passing null switches back to the default structure. Only the pointer is kept, so the structure
// must outlive its installation.
ErrorStructure* set_error_structure(ErrorStructure* structure) {
  ErrorStructure* previous = zio_state::current_errors;
  zio_state::current_errors = structure;
  return previous;
}

short erro_io(short position, const char* routine, short code, short system_error,
              short text_number, short origin_text_number, short action_number,
              const char* extra_text) {
  ErrorStructure& s = current_error_structure();
  // With the stack full, the entry and its codes are dropped and the result is still 0.
  if (s.depth < 0 || s.depth >= ErrorStructure::kMaxDepth) return 0;
  ErrorStructure::Entry& e = s.entries[s.depth];
  e.position = position;
  std::memset(e.name, 0, sizeof e.name);
  if (routine) std::strncpy(e.name, routine, ErrorStructure::kNameLength);
  if (code) s.code = static_cast<std::uint8_t>(code);
  if (system_error) s.system_error = system_error;
  if (text_number) s.text_number = text_number;
  if (origin_text_number) s.origin_text_number = origin_text_number;
  if (action_number) s.action_number = action_number;
  const char* text = extra_text ? extra_text : "";
  if (text[0] != '0') {
    std::memset(s.extra_text, 0, sizeof s.extra_text);
    std::strncpy(s.extra_text, text, ErrorStructure::kExtraLength);
  }
  ++s.depth;
  return 0;
}

void print_error_structure(const ErrorStructure& s, char* out, int size) {
  if (!out || size <= 0) return;
  int n = std::snprintf(out, static_cast<std::size_t>(size),
                        "Fehlerstruktur\nAktionsnummer %d\nTextnummer %d\nTextnummer (Urs) %d\n"
                        "Zusatztext %.60s\nTiefe %d\n",
                        s.action_number, s.text_number, s.origin_text_number, s.extra_text,
                        s.depth);
  // snprintf returns the length it wanted to write, so n reaching size means the text was cut, and
  // size - n must not be used after that.
  for (int i = 0; i < s.depth && i < ErrorStructure::kMaxDepth && n >= 0 && n < size; ++i)
    n += std::snprintf(out + n, static_cast<std::size_t>(size - n),
                       "Ebene %d Position %d Funktionsname %s\n", i + 1, s.entries[i].position,
                       s.entries[i].name);
}
