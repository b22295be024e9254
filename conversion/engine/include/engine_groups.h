// Character groups of a run: the group file reader and the character selection test.
#pragma once

// Reads commands from the group file named by slot 2: open 1 opens it first, open 0 goes
// on in the open file. status: unchanged after "run", -1 after "end" (the file closed),
// -2 at the end of the file, -10 when it cannot be opened (message 155). keep_switches 0
// switches "l" and "p" off again after each general command of the file.
void read_group_file_(int& status, int open, int keep_switches);
// The selection test of the character readers: verdict 0 take, 1 skip (number may be
// moved to just before the next range), 2 beyond the selection.
void select_character_(long& number, int& verdict);
