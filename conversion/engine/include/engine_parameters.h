// The parameter commands of an engine run: one handler per command group. Each takes the
// command number (set to -1 to end the command reading) and the parsed arguments.
#pragma once
#include "engine_state.h"

void cmd_general_(int& command, const CommandArguments& args);           // group 2
void cmd_character_list_(int& command, const CommandArguments& args);    // group 3
void cmd_archive_functions_(int& command, const CommandArguments& args); // group 4
void cmd_typeface_(int& command, const CommandArguments& args);          // group 6
void cmd_font_parameters_(int& command, const CommandArguments& args);   // group 7
void cmd_archive_(int& command, const CommandArguments& args);           // group 8
void cmd_scale_parameters_(int& command, const CommandArguments& args);  // group 11
void cmd_stem_parameters_(int& command, const CommandArguments& args);   // groups 13, 25
void cmd_u_parameters_(int& command, const CommandArguments& args);      // group 18
void cmd_measure_parameters_(int& command, const CommandArguments& args);  // group 22
void cmd_serif_groups_(int& command, const CommandArguments& args);      // group 23

// Appends r1, r2, ... x 100 up to the first value that is not positive; overflow is set
// (and appending stops) when the list is full before a value is appended.
void add_stem_entries_(const std::array<float, 20>& reals, StemValueList& list, int capacity,
                       bool& overflow);
// The same for whole-unit widths, stored unchanged.
void add_stem_unit_widths_(const std::array<int, 20>& ints, StemUnitList& list, int capacity,
                           bool& overflow);
// Appends every non-zero value among r1 to r20 x 100 (negative ones too).
void add_serif_lines_(const std::array<float, 20>& reals, SerifLineList& list, int capacity,
                      bool& overflow);

// Every parameter takes its start value; the selection becomes none with empty lists; the
// typeface slots are blanked; screen output on; message language "eng".
void reset_engine_parameters_();
