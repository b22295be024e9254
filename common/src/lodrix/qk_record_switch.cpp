#include <cstring>
#include <initializer_list>

#include "qk_records.h"
#include "record_file.h"

using qk_records::Coding;

namespace {
// The length of a command or kind without what follows a NUL and without trailing blanks.
int trimmed_length(const char* text, int length) {
  int n = 0;
  while (n < length && text[n] != '\0') ++n;
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}

// Whether the first n letters of text are one of the names (each of exactly n letters).
bool one_of(const char* text, int n, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (std::memcmp(text, name, static_cast<std::size_t>(n)) == 0) return true;
  return false;
}

// The coding named by a two-letter kind (trailing blanks ignored); false for another kind.
bool coding_of(const char* kind, int length, Coding& coding) {
  if (trimmed_length(kind, length) != 2) return false;
  if (one_of(kind, 2, {"QK", "qk"})) {
    coding = Coding::kQK;
  } else if (one_of(kind, 2, {"RO", "ro"})) {
    coding = Coding::kRO;
  } else if (one_of(kind, 2, {"SB", "sb"})) {
    coding = Coding::kSB;
  } else {
    return false;
  }
  return true;
}

// What a command does to the points: read them, delete the entry, write them, or none
// of these (the names as command_is takes them: in capitals or in small letters).
enum class Verb { kReads, kDeletes, kWrites, kOther };
Verb verb_of(const char* command, int length) {
  const int n = trimmed_length(command, length);
  switch (n) {
    case 3:
      if (one_of(command, 3, {"DEL", "del"})) return Verb::kDeletes;
      if (one_of(command, 3, {"NEW", "APP", "new", "app"})) return Verb::kWrites;
      break;
    case 4:
      if (one_of(command, 4, {"READ", "NEXT", "PREV", "read", "next", "prev"})) return Verb::kReads;
      if (one_of(command, 4, {"OVER", "over"})) return Verb::kWrites;
      break;
    case 5:
      if (one_of(command, 5, {"WRITE", "write"})) return Verb::kWrites;
      break;
    default:
      break;
  }
  return Verb::kOther;
}
}  // namespace

void rwbqk_(const char* command, int& unit, int& char_number, char* mode, const char* kind,
            std::int16_t* buffer, int& buffer_length, float* header, std::int16_t* contour_area,
            int& contour_capacity, std::int16_t* point_words, int& point_word_capacity,
            short* kinds, float* x, float* y, int& point_capacity, int& status,
            int command_length, int mode_length, int kind_length) {
  (void)mode_length;
  status = 0;
  Coding coding = Coding::kQK;
  const bool known_kind = coding_of(kind, kind_length, coding);
  const Verb verb = verb_of(command, command_length);
  const bool reads = verb == Verb::kReads;
  const bool deletes = verb == Verb::kDeletes;
  const bool writes = verb == Verb::kWrites;
  if (writes && known_kind) {
    qk_records::code_points(coding, true, point_words, point_word_capacity, header,
                            contour_area, contour_capacity, kinds, x, y, point_capacity, status);
    if (status != 0) return;
  }
  rwb_(command, unit, char_number, mode, buffer, buffer_length, header, contour_area,
       contour_capacity, point_words, point_word_capacity, status, command_length);
  if (status == 0 && reads && !deletes && known_kind)
    qk_records::code_points(coding, false, point_words, point_word_capacity, header,
                            contour_area, contour_capacity, kinds, x, y, point_capacity, status);
}
