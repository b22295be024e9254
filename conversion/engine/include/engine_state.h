// The QI hinting engine's state: every block that an engine call shares across its
// routines (engine block, working command and message table, units, reader state,
// parameters and lists, character selection, typeface slots, protocol state) lives in
// one object. The engine of Panelry uses `engine_state`; a program with its own build of
// the engine owns another EngineState.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "protocol_writer.h"

// The message callback of an engine call: a level and a NUL-terminated text.
using EngineMessageProc = int (*)(int level, const char* text);

// Engine block, filled by the caller before the call. The title names the protocol file
// and heads its pages (80 columns, blank-padded or NUL-terminated); the other fields hold
// a path of any length (blank, "t"/"T" or a device number as the engine expects them).
struct EngineBlock {
  std::string title = std::string(80, ' ');
  std::string second_input;
  std::string command_file;
  std::string device = " ";
};

// Unit numbers and limits set at engine start.
struct EngineUnits {
  int terminal_input = 0;
  int terminal_output = 0;
  int test_output = 0;
  int output_mode = 0;        // 2 after "tes"
  int protocol = 0;
  int command = 0;
  int second_input = 0;
  int typeface_source = 0;
  int typeface_target = 0;
  int first_message_record = 0;
  int message_base = 0;
  int max_lines_per_page = 0;
  int char_list_capacity = 0;
  int stem_list_capacity = 0;
};

// Arguments of one command as the reader parsed them; each list is cleared before a
// command of its type is parsed.
struct CommandArguments {
  static constexpr int kValues = 20;
  static constexpr int kNames = 80;
  std::array<int, kValues> ints{};
  std::array<float, kValues> reals{};
  std::array<int, kNames> names{};                 // character names, -1 empty
  std::array<std::string, 3> typefaces{};          // 10 columns each
  std::array<std::string, 3> extensions{};         // 2 columns each
  std::array<int, 3> archives{};                   // -1 empty
  std::string text = std::string(80, ' ');         // rest of the line (type q)
};

// The command reader: where commands come from and what it echoes.
struct CommandReaderState {
  static constexpr int kLineColumns = 120;
  bool from_file = false;       // command-file mode (else terminal mode)
  bool file_opened = false;     // a command file was opened (for "rcf")
  bool listing_echo = false;    // "l"
  bool protocol_echo = false;   // "p"
  std::FILE* command_stream = nullptr;  // unit 12 while open (owned)
  std::FILE* second_stream = nullptr;   // unit 14 while open (owned)
  bool second_is_terminal = false;
  std::string line = std::string(kLineColumns, ' ');
  int length = 0;
  std::FILE* group_stream = nullptr;    // unit 29: the group file being read (owned)
  bool arc_given = false;       // "arc" handled during this call of the command loop
  bool typ_given = false;       // "typ" handled during this call
};

// The lists of one stem kind (widths and tolerances as reals x 100, whole-unit widths).
struct StemValueList {
  std::array<float, 100> values{};
  int count = 0;
};
struct StemUnitList {
  std::array<int, 100> values{};
  int count = 0;
};
struct StemKindLists {
  StemValueList widths;
  StemValueList tolerances;
  StemUnitList units;
};
enum StemKind : int {
  kStraightXStems = 0,  // xsm, txs, xss
  kStraightYStems,      // ysm, tys, yss
  kCurvedXStems,        // xcm, txc, xcs
  kCurvedYStems,        // ycm, tyc, ycs
  kSerifLengths,        // slm, pts, sls
  kHairlineXStems,      // xbm, txb, xbs
  kHairlineYStems,      // ybm, tyb, ybs
  kStemKinds
};

struct SerifLineList {
  std::array<float, 20> values{};  // heights x 100
  int count = 0;
};

struct PushedTypeface {
  std::string name, archive, extension;
};

// The parameters set by the commands of an engine run (their start values are set by
// reset_engine_parameters_). Reals that are lengths are kept x 100.
struct EngineParameters {
  // general
  int iex = 0;
  int version = 1;
  std::vector<PushedTypeface> pushed;
  std::string language = "eng";
  // archive functions (stored only)
  int archive_function = 0;
  int archive_option = 0;
  std::string date_text = std::string(80, ' ');
  int check_only = 0;
  int check_only_second = 0;
  int hex = 0;
  int acw = 0;
  // font parameters
  float curve_tolerance = 70.0f;  // cto
  int fdv = 0, cww = 0, cau = 0, nba = 0, nbc = 0, dcu = 0;
  std::array<float, 20> dba{}, dbc{};
  int dba_last = 0, dbc_last = 0;
  float ulr = 0, llr = 0, ian = 0, ttp = 0, tpd = 0, ten = 0;
  // scale
  int fli = -1;
  float fli_factor = 0;
  int fli_flag = 0;
  float scale_value = 0;  // usc / sbl
  // stems and serifs
  int target_em_x = 1000, target_em_y = 1000;  // pgr
  float body_size = 0;                          // bos x 100
  float cap_height = 0, x_height = 0, descender = 0;  // pba x 100
  float min_straight_line = 100.0f;             // pbm x 100
  float serif_height = 1700.0f;                 // psh x 100
  int psa = 0;
  float axis_line_tolerance = 0;                // pto / uto
  int run_function = 0;                         // ppa
  int contour_grouping = 0;                     // cgr
  float ptb = 0;
  int fhl = 0;
  std::array<StemKindLists, kStemKinds> stems{};
  SerifLineList upper_serif_lines, lower_serif_lines;  // tsl, bsl
  std::array<int, 5> outline_options{};         // olm, iol, olp, noc, aco (stored only)
  // u-parameters
  int uac = 0;
  float uto = 0;  // the recorded uto value
  int un = 0;
  float upz = 0, uad = 0, ush = 0, uma = 0, umi = 0, ubm = 0;
  std::array<float, 3> uba{};
  int ure = 0, uhs = 0;
  float fac = 0, uni = 0;
  std::array<int, 2> uco{};
  // measure parameters
  int fsk = -1;
  int fst = -1;
  std::array<float, 3> mba{};
  float msh = 0, mma = 0, mmi = 0, mbm = 0, vsc = 0, hsc = 0, vse = 0, ssb = 0;
  int mse = -1;
  // serif groups
  std::array<int, 3> sgr{4, 0, 0};
  float sbs = 0;
  int slw = 0;
  std::array<int, 8> serif_table{20, 30, 2000, 40, 45, 40, 30, 0};
};

// The two latches of the tolerance commands ("ptw" against "txs" ... "tyb"): set by the
// first of the two kinds within a command file, cleared when a command file is opened.
struct ToleranceLatches {
  bool ptw = false;
  bool tolerance_lists = false;
};

// The character selection: mode -1 none given, 0 all, 1 the main list, 2 all but the
// main list, 3 set by a ".zup" second input, 4 the ranges of the main list (pairs from,
// to, sorted by from).
struct CharacterSelection {
  int mode = -1;
  std::vector<int> main;
  std::vector<int> target;     // cts, sts, or the start of the target numbering (chg)
  std::vector<int> reference;  // chr
};

// One typeface slot: archive code (4 columns), name (10) and extension (2).
struct TypefaceSlot {
  std::string archive = std::string(4, ' ');
  std::string name = std::string(10, ' ');
  std::string extension = std::string(2, ' ');
};

// The run record of the engine: the source and target typeface paths of a run.
struct EngineRunRecord {
  std::string source_path;
  std::string target_path;
  const std::string* source = nullptr;
  const std::string* target = nullptr;
};

struct AnalysisOutline;
struct CharacterRecord;
// A step of a program's own over each hinted character of a QI run: after the character's
// hints were collected and before it is written. A status other than 0 keeps the character
// out of the typeface and ends the run block.
using EngineCharacterHook = int (*)(AnalysisOutline& outline, CharacterRecord& record, void* context);

struct EngineState {
  EngineBlock block;
  EngineCharacterHook character_hook = nullptr;  // none: the engine's own steps only
  void* character_hook_context = nullptr;
  // A run call that met a fatal error ends there (the protocol file closed, the rest of
  // the command file unread); else it reads the rest of the commands without running.
  bool end_after_fatal_error = false;
  EngineUnits units;
  CommandReaderState reader;
  CommandArguments args;
  EngineParameters params;
  ToleranceLatches latches;
  CharacterSelection selection;
  std::array<TypefaceSlot, 3> slots;        // current slots (1 source, 2 groups, 3 target)
  std::array<TypefaceSlot, 3> saved_slots;  // the slots carried from block to block
  EngineRunRecord run;
  int group_limit = 40;                     // character groups a run may select
  ProtocolWriter protocol;                  // the engine's message table and protocol file
  // Terminal streams that the caller binds (not owned): questions are read from the
  // input, prompts, echoes and screen copies written to the output. Unbound, a question
  // reads end of input at once and screen output goes nowhere.
  std::FILE* terminal_in = nullptr;
  std::FILE* terminal_out = nullptr;
  // Keyword entries of the working table packed for the lookup (three bytes each).
  std::array<std::uint32_t, 300> keyword_keys{};
  std::array<char, 300> keyword_types{};
};

// The engine of this library.
extern EngineState engine_state;

// Binds the terminal streams (null unbinds).
void bind_engine_terminal(EngineState& e, std::FILE* in, std::FILE* out);
