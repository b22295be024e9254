// The TrueType runs: the command loop and parameters of a TrueType command file, and the
// run that turns a QI (or QB) typeface with its KFM metrics and a CHA layout table into a
// TrueType font and its name-to-glyph-index file (".n2g").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine_state.h"

struct QI_FILE;
struct QI_OPTIONS;

// The parameters of one run, as read_tt_run_parameters gives them.
struct TTRunParameters {
  std::string source_path;   // typeface 1 (extension "qi" by default)
  std::string kern_path;     // typeface 2
  std::string output_path;   // typeface 3, ".ttf" (".ttc" for a collection)
  std::string cha_path;      // the engine block's second input
  std::string code_column;   // "cin", default "KorrinNum"
  std::string mac_column;    // "cut", default "UNINum"
  std::string script;        // "lng" in upper case, default "ENG"
  std::string eighth_path;   // made for the name kinds only
  float conversion_parameter = 70.0f;  // "cto"
  std::int16_t units_per_em = 0, units_per_em2 = 0;  // "sgr"
  std::int32_t kern_source = 0;
  std::int16_t kern_limit = 0;   // "kli", whole units
  std::int16_t dropout = 0;      // "dou"
  std::int16_t scan_type = 0;    // "dfu"
  std::int16_t name_kind = 0;    // 1, 2, 3 for names ending "_e", "_s", "_p"
  std::int16_t xsm = 0, ysm = 0, txs = 0, tys = 0, xss = 0, yss = 0;
  std::int16_t height_flag = 0;
  std::int16_t unhinted = 0;     // hinting mode 1 or 2
  std::int16_t source_mode = 0;  // hinting mode 2
  std::int16_t collection = 0;
  std::int32_t status = 0;       // 0, or 1 refused or failed
};

// The kerning block of a run's kern source (a spacing-file record whose number ends in
// 8): its word index (count pair, then the first-pair positions and the pair counts of
// the characters), the pair count K, and the pair words (right character, value).
struct KerningBlock {
  std::vector<std::int16_t> index;
  float pair_count = 0;
  std::vector<std::int16_t> pairs;
};

// The state of the TrueType commands (process-wide, beside the engine's parameters).
struct TTCommandState {
  KerningBlock kerning;            // of the last kern source read
  std::vector<int> tables;         // "tab", at most 20
  std::vector<int> second_tables;  // "tat", stored only
  int kli = 0;                     // kerning limit x 100
  int dou = 0, dfu = 0, fhl = 3;
  bool height_flag = false;
  std::string language = "eng";
  std::string code_column = std::string(80, ' ');
  std::string second_column = std::string(80, ' ');
  std::string date_text = std::string(80, ' ');
  int operation_mode = 0;          // "zp", "zt", "ps", "zr" (stored only)
  std::vector<float> overlap;      // "olp" (stored only)
  std::vector<std::string> codes;  // "ch3"
  int ct4 = 0;
  std::vector<int> stored_commands;  // the other stored-only commands, by number
  // The spacing arrays of the caller (65,535 entries each; null: none are filled).
  std::int32_t* spacing_first = nullptr;
  std::int32_t* spacing_second = nullptr;
};
TTCommandState& tt_commands();

// The command loop of the TrueType (and Type 1) runs. In: a status other than 2 for a new
// command file, 2 to go on after "run". Out: 2 after "run", -1 after "end", -2 when the
// commands ran out or the reading was ended, -3 when the inputs cannot be opened. A new
// command file starts with empty table lists and no kerning limit.
void read_tt_commands_(int& status);
// Empties the six stem lists the run reads (xsm, ysm, xss, yss, txs, tys).
void reset_tt_parameters_();
// The start values of the TrueType commands ("ini" and every new command file).
void reset_tt_defaults_();
// The run parameters from the commands and the engine block (messages 28, 8, 54, 135
// refuse the run with status 1).
void read_tt_run_parameters(TTRunParameters& p);
// Folds a to z to upper case up to the last non-blank character.
void upper_case_(std::string& text, int length);
// One spacing table of the spacing file: the record's header reals (the seventh gives the
// number of value triples), its word index and value words, into the two arrays.
void read_spacing_table_(int table, const float* reals, const std::int16_t* words, int word_count,
                         const std::int16_t* values, int value_count, std::int32_t* first,
                         std::int32_t* second, int& status);
void map_spacing_entries_(const std::int16_t* words, int word_count, int step, std::int16_t* map,
                          int size);

// Group handlers of the TrueType runs (the others are the engine's).
void cmd_group5_(int& command, const CommandArguments& args);
void cmd_group9_(int& command, const CommandArguments& args);
void cmd_group10_(int& command, const CommandArguments& args);
void cmd_group12_(int& command, const CommandArguments& args);
void cmd_group14_(int& command, const CommandArguments& args);
void cmd_group15_(int& command, const CommandArguments& args);
void cmd_group16_(int& command, const CommandArguments& args);
void cmd_group17_(int& command, const CommandArguments& args);
void cmd_group21_(int& command, const CommandArguments& args);
void cmd_group24_(int& command, const CommandArguments& args);
void cmd_group25_(int& command, const CommandArguments& args);
void cmd_group26_(int& command, const CommandArguments& args);
void cmd_group27_(int& command, const CommandArguments& args);
void cmd_group28_(int& command, const CommandArguments& args);
void cmd_group29_(int& command, const CommandArguments& args);
void cmd_group30_(int& command, const CommandArguments& args);
void cmd_group31_(int& command, const CommandArguments& args);

// The message callback of a run (level, text); may be null.
using TTCallback = int (*)(int level, const char* text);

// How a run differs from the plain QI run (tt1): the tracing program's run takes a QB
// typeface by its extension, reads its KFM file as typeface 2 with the extension "kfm"
// (in the extended key set), finds its codes in the QDNum and UNINum columns beside the
// second code column, makes kerning only from the spacing tables, and adds a PCLT table
// when the KFM file holds PCLT keys.
struct TTRunOptions {
  bool qb_input = false;              // every glyph through the QB converter
  bool qb_by_extension = false;       // QB when typeface 1 ends in ".qb" (any case)
  bool metrics_from_typeface2 = false;
  bool code_columns_with_qdnum = false;
  bool kerning_from_spacing_only = false;
  bool pclt_table = false;
};
// The options of the tracing program's run.
TTRunOptions tracing_tt_options();

// Reads the TrueType command file of the engine block and runs tt1 (qbtt) on "run".
int run_qi_to_truetype(TTCallback callback);
int run_qb_to_truetype(TTCallback callback);
// The command file of the engine block run with the options given.
int run_truetype_commands(TTCallback callback, const TTRunOptions& options);
// The generation itself; its outcome is the output font and the ".n2g" file.
void tt1(TTCallback callback, void* unused);
void qbtt(TTCallback callback, void* unused);
void tt(TTCallback callback, const TTRunOptions& options);

// A path into its folder (up to and including the last separator), name and extension
// (from the last '.' after the folder, with the dot); separators: 0 '/', 1 '\\', 2 ':'.
// "." and ".." go whole into the folder.
void split_path(int separator_kind, const std::string& path, std::string& folder, std::string& name,
                std::string& extension);

// Opens the source typeface read-only with its KFM metrics: 0, the QI file status, or 17.
// A missing or unreadable metrics file gives 0 (the run goes on without metrics).
int open_qi_font_with_metrics(const char* source_path, const char* metrics_path, QI_FILE** font);
// The same, the KFM file read with the options' key set.
int open_qi_font_with_metrics(const char* source_path, const char* metrics_path, QI_FILE** font,
                              const QI_OPTIONS& kfm_options);
