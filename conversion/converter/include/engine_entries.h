// The engine table: the entries of the QI hinting engine and of the TrueType and Type 1
// generators through which the format converter's engine steps run them. The engines
// fill it when they are linked into a program (each installs its own entries); an entry
// left empty makes its step fail as when the engine wrote no output. Tests install stub
// engines that write, or leave out, the outputs and protocol files of a run.
//
// Every entry runs in the calling thread, in the process's current directory, and reads
// its command file and second input from the engine block (engine_state.block) that the
// step fills before the call.
#pragma once

// The message callback of every engine run (CLogList::mproc in the converter).
using EngineEntryCallback = int (*)(int level, const char* text);

// The typeface path buffer of the hinting runs: the engine copies the path of the
// typeface it wrote into it (NUL-terminated); the generator step reads it back.
inline constexpr int kEngineTypefacePathSize = 4096;

struct EngineEntries {
  // The initialisers of a QI or QB run, called in this order before qi1 and beqb: the
  // run constants (units and limits), the working copy of the command table, the list
  // capacity.
  void (*init_engine_units)() = nullptr;
  void (*init_command_table)() = nullptr;
  void (*init_engine_list_limit)() = nullptr;
  // QK font to QI typeface, BE font to QB typeface; the second argument is the typeface
  // path buffer (kEngineTypefacePathSize bytes). The result is not used.
  int (*qi1)(EngineEntryCallback callback, char* typeface) = nullptr;
  int (*beqb)(EngineEntryCallback callback, char* typeface) = nullptr;
  // QI or QB typeface to a TrueType font and its name-to-glyph-index file (".n2g");
  // the result is not used.
  int (*run_qi_to_truetype)(EngineEntryCallback callback) = nullptr;
  int (*run_qb_to_truetype)(EngineEntryCallback callback) = nullptr;
  // QI or QB typeface to a Type 1 font (PFB) with its AFM and PFM files.
  int (*convert_qi_to_type1)(EngineEntryCallback callback) = nullptr;
};

// The one table of the process (empty until an engine installs its entries). An engine
// fills the entries it provides in place: engine_entries().run_qi_to_truetype = ...
EngineEntries& engine_entries();
// Replaces the whole table and returns the previous one (tests restore it afterwards).
EngineEntries install_engine_entries(const EngineEntries& entries);
