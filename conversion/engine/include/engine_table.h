// The engine's command and message table: 439 records of 80 columns. Records 1 to 15
// hold the 300 keyword entries (four columns each: the keyword in three columns and its
// argument type letter), records 16 to 439 messages 1 to 424.
#pragma once
#include <string>
#include <vector>

inline constexpr int kEngineTableRecords = 439;
inline constexpr int kKeywordRecords = 15;
inline constexpr int kKeywordCount = 300;
inline constexpr int kEngineColumns = 80;
inline constexpr int kEngineMessageCount = 424;

// The fixed initial image of the table (row 0 is record 1), each row 80 columns.
const std::vector<std::string>& initial_engine_table();
// The command group (1 to 31) of a command number; 0 for any other number.
int engine_command_group(int command);
