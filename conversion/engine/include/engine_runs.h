// The engine runs: the entry points qi1 and beqb, the typeface files of a run (QK and BE
// record files, QI and QB typefaces), the character groups and key characters, and the
// status texts of characters.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine_analysis.h"
#include "engine_be_characters.h"
#include "engine_state.h"
#include "qi_file.h"

// The typefaces and character buffers of the engine (process-wide, reset by each call).
struct EngineTypefaceFiles {
  static constexpr int kBufferWords = 500000;
  std::vector<std::int16_t> source_buffer, target_buffer;  // header record, index, records
  int buffer_length = kBufferWords;
  char source_mode = ' ', target_mode = ' ';
  bool source_open = false, target_open = false;
  QI_FILE* source_qi = nullptr;
  QI_FILE* target_qi = nullptr;
  bool same_file = false;
  long reading_position = 0;
  long current_number = 0;
  QKCharacterBuffers character;            // the current QK character
  BECharacterBuffers be;                   // the current BE character (QB runs)
  bool source_be = false;                  // the source is a BE typeface (QB runs)
  float be_scale = 1.0f;                   // scale of the QK points of a BE character
  std::vector<std::int16_t> point_words;   // coding area of the record switch
  // Groups of the run.
  std::vector<TypefaceSlot> groups;        // the group table (numbered from 1)
  std::vector<int> order;                  // the selected groups in processing order
  int current_group = 0;                   // index into order, 0 before the first
  int key_body_size = 0;                   // the first value of "fmk"
  std::string stem_data_path;

  std::int16_t* SourceHeader() { return source_buffer.data(); }
  std::int16_t* TargetHeader() { return target_buffer.data(); }
  void Ensure();
};
EngineTypefaceFiles& engine_files();

// Message callback of an engine call.
using EngineCallback = int (*)(int level, const char* text);

// The entry points: a QK or QI source typeface to a QI typeface, a BE source to a QB
// typeface. out_path (at least 80 characters) receives the target path of the last run
// that passed its check.
int qi1(EngineCallback callback, char* out_path);
int beqb(EngineCallback callback, char* out_path);
// Start of every call: group limit 40, the parameter view, the engine hook and the
// protocol paging.
void init_engine_run_();

// Typeface files of a run.
void open_qi_source_font_(QI_FILE*& source, int& same_file, int& status);
void open_qk_source_font_(int& status);
void open_qi_target_typeface_(int& status);
void open_qk_target_typeface_(int& status);
void close_qi_typeface_(int slot, int save);
void close_qk_typeface_(int slot, int save);
// The mode of a character read: the next character, or the first key character (a
// read of the number given). After the read, 0 when a character was read.
constexpr int kReadNextCharacter = 0;
constexpr int kReadKeyCharacter = 999;
void read_qi_character_(long& number, int& mode);
void read_qk_character_(long& number, int& mode);
void write_qi_character_(long number, int& status);
void write_qk_character_(long number, int& status);
void copy_font_header_to_qi_file(const std::int16_t* header, QI_FILE& file);

// Character groups and key characters.
void read_group_names_(int& status);
// The mode of a group-file read: the next group's file; the stem data of the current
// group read back; after the read, kNoMoreGroups when no group is left (or its stem
// data are missing). status is kGroupFileMissing when the file was not found or is locked.
constexpr int kReadNextGroup = 0;
constexpr int kNoMoreGroups = 1;
constexpr int kReadBackStemData = 2;
constexpr int kGroupFileMissing = -10;
void read_group_files_(int& status, int& mode, std::string& stem_data_path);
std::string group_stem_data_path_();
void read_qi_key_characters_(int& status);
void read_qk_key_characters_(int& status);
void get_first_key_character_(long& number);

// The text of a failed read or write of a QI character: "arc <code>, typ <name>.qi,
// char <n> : <status text>" (a negative status shows the number as its two halves).
int character_status_text_(int& status, std::string_view code, std::string_view name, long number,
                           std::string& text);
// Rewrites the contours of the current QK character level by level; result 1 (nothing
// changed) for a character of more than 10000 points.
int order_qk_contours_by_nesting_(QKCharacterBuffers& character, int& result);
