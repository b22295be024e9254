#include "qk_records.h"
#include "record_file.h"

using qk_records::Coding;
using qk_records::command_is;

namespace {
// The coding named by a two-letter kind (trailing blanks ignored); false for another kind.
bool coding_of(const char* kind, int length, Coding& coding) {
  if (command_is(kind, length, {"QK", "qk"})) {
    coding = Coding::kQK;
  } else if (command_is(kind, length, {"RO", "ro"})) {
    coding = Coding::kRO;
  } else if (command_is(kind, length, {"SB", "sb"})) {
    coding = Coding::kSB;
  } else {
    return false;
  }
  return true;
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
  const bool reads = command_is(command, command_length,
                                {"READ", "NEXT", "PREV", "read", "next", "prev"});
  // (A command that reads neither deletes nor writes.)
  const bool deletes = !reads && command_is(command, command_length, {"DEL", "del"});
  const bool writes = !reads && command_is(command, command_length,
                                           {"WRITE", "NEW", "APP", "OVER", "write", "new", "app", "over"});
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
