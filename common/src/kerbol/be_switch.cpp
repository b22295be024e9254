// The record switch of BE fonts: encodes before and decodes after the record routine.
#include <string>

#include "be_internal.h"
#include "be_records.h"
#include "record_file.h"

void rwbbe_(const char* command, int& unit, int& char_number, char* mode, const char* /*kind*/,
            int& /*spare*/, std::int16_t* buffer, int& buffer_length, float* header,
            std::int16_t* contour_area, int& contour_capacity, std::int16_t* point_area,
            int& point_capacity, short* kinds, float* x, float* y, int& capacity, int& status,
            int command_length, int /*mode_length*/, int /*kind_length*/) {
  status = 0;
  const std::string c = be_internal::command_word(command, command_length);
  const bool reads = c == "READ" || c == "NEXT" || c == "PREV";
  const bool writes = be_internal::encodes(command, command_length);
  if (writes) {
    rwbbe_pack_(command, point_area, point_capacity, header, contour_area, contour_capacity,
                kinds, x, y, capacity, status, command_length);
    if (status != 0) return;
  }
  rwb_(command, unit, char_number, mode, buffer, buffer_length, header, contour_area,
       contour_capacity, point_area, point_capacity, status, command_length);
  // "del  " (and any command the record routine does not know) converts nothing.
  if (status == 0 && reads)
    rwbbe_pack_(command, point_area, point_capacity, header, contour_area, contour_capacity,
                kinds, x, y, capacity, status, command_length);
}
