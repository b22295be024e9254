// The record switch of SC fonts: packs before and unpacks after the record routine.
#include <cstring>
#include <string>

#include "record_file.h"
#include "sc_internal.h"
#include "sc_records.h"

using sc_internal::command_word;
using sc_internal::packs;

void rwbsc_(char* command, int& unit, int& char_number, char* mode, std::int16_t* buffer,
            int& buffer_length, float* header, std::int16_t* contour_area,
            const int& contour_capacity, std::int16_t* packed, const int& packed_capacity,
            std::int16_t* runs, const int& run_capacity, std::int32_t* lines, int& status,
            int command_length, int /*mode_length*/) {
  status = 0;
  const std::string c = command_word(command, command_length);
  const bool reads = c == "READ" || c == "NEXT" || c == "PREV";
  const bool writes = packs(c);
  if (writes) {
    code_runs_sc_(command, packed, packed_capacity, header, contour_area, contour_capacity, runs,
                  run_capacity, lines, status, command_length);
    if (status != 0) return;
  }
  char word[5] = {};
  const char* record_command = command;
  int record_length = command_length;
  if (c == "WWRF") {
    // Written as an ordinary "write"; the caller's field says so afterwards.
    std::memcpy(word, "write", 5);
    for (int i = 0; i < command_length; ++i) command[i] = i < 5 ? word[i] : ' ';
    record_command = word;
    record_length = 5;
  }
  int ccap = contour_capacity;
  int pcap = packed_capacity;
  rwb_(record_command, unit, char_number, mode, buffer, buffer_length, header, contour_area, ccap,
       packed, pcap, status, record_length);
  // "DEL" (and any command the record routine does not know) converts nothing.
  if (status == 0 && reads)
    code_runs_sc_(command, packed, packed_capacity, header, contour_area, contour_capacity, runs,
                  run_capacity, lines, status, command_length);
}
