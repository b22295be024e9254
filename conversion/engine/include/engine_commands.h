// The command language of the engine: engine start-up, the command reader, the argument
// parser, the command groups, the engine inputs and the command loop of the QK-to-QI
// and BE-to-QB runs.
#pragma once
#include <string>
#include <string_view>

#include "engine_state.h"

// The engine the routines below work on (engine_state unless another was selected).
EngineState& engine();
// Selects the engine state the routines work on (null: engine_state).
void select_engine(EngineState* e);

// Start-up, called before every engine call in this order: units and constants, the
// working command and message table, the list capacities.
void init_engine_units_();
void init_command_table_();
void init_engine_list_limit_();

// Argument types of the keyword table: 0 none, 1 i, 2 r, 3 c, 4 s, 5 t, 6 a, 7 q.
enum CommandType : int {
  kTypeNone = 0, kTypeIntegers, kTypeReals, kTypeNames, kTypeNames2, kTypeTypefaces,
  kTypeArchives, kTypeText
};

// Reads and parses the next command: its number 1 to 300, or -1 when there are no more
// commands (end of input, a read error, or an operator's "end"). The list of the
// command's type in args is filled.
int read_command_(int& command, CommandArguments& args);
// The keyword lookup of a 120-column line: command -1 when not in the table, 5 (type 0)
// for a comment line. Carriage returns in the line become blanks.
void find_keyword_(std::string& line, int& command, int& type);
// Parses the arguments from column first_column (1-based) to length by a pattern of type
// letters ending in "z". error: 0 none, 1 integer, 2 real, 3 character name, 4 typeface
// name, 5 archive number, 6 more arguments than the pattern allows.
void parse_arguments_(const std::string& line, int first_column, int length,
                      std::string_view pattern, CommandArguments& args, int& error);
// The group 1 to 31 of a command number; 0 for any other number.
int command_group_(int command);
// The command loop of a QK-to-QI or BE-to-QB run. In: a status other than 2 for the first
// call of a run, 2 to go on after "run". Out: 2 after "run", -1 after "end", -2 when the
// commands ran out or the reading was ended, -3 when the engine inputs cannot be opened.
void read_qi_commands_(int& status);

// Opens the command file and the second input named in the engine block; status 0, or
// non-zero (message 155 written) when one of them cannot be opened.
void assin4_(int& status);
// Closes the command file and the second input.
void close_engine_inputs_();
// The part of a path behind its first "/" (all of it when it has none).
std::string after_first_backslash(std::string_view text);
