// The run of the font metrics program behind the exported interface: the conversion
// driver, the main routine with its collection mode and the result lines.
#pragma once
#include <cstdint>
#include <string>

struct NameList;

// One conversion: the outputs of the given targets from the source, in the fixed order
// TrueType, metrics (".afm", ".tfm", ".fea"), PFM, PFB. A target the source kind cannot
// give gets its "unknown input/output(...) combination !" line on the error stream and
// the run goes on; the result then names the first such target. Returns the run result.
// truetype_source: the source is a TrueType font whatever its name (a collection's font).
std::int16_t zvsub_convert_(const char* source, const char* extra, const char* ttf_target, const char* pfb_target,
                            const char* pfm_target, const char* kfm_path, const char* metrics_target,
                            const char* sp_target, const char* cha_path, const char* encoding_column,
                            const char* kerning_path, const char* class_path, double point_size, double reference_size,
                            double fraction, int pair_limit, const int* kana,
                            bool truetype_source = false);

// Frees every name, the entry array and the list and sets the pointer to null.
void free_name_list(NameList** list);

// The main routine: the conversion, in collection mode around one font of a TrueType
// collection, and the result line in the message buffer (at most message_capacity
// characters, NUL-terminated, trailing blanks removed).
int zvsub_main_(char* source, char* extra, char* kfm, char* pfb_target, char* pfm_target, char* metrics_target,
                char* ttf_target, char* sp_target, char* cha, char* encoding_column, char* kerning, char* class_path,
                const float* point_size, const float* reference_size, const float* fraction, const int* pair_limit,
                const int* collection_font, char* message, const int* kana, const int capacities[12],
                int message_capacity);

// The result line of a run (without line end), from the paths the line names.
struct ResultPaths {
  const char* source = "";
  const char* kfm = "";
  const char* pfb = "";
  const char* pfm = "";
  const char* metrics = "";
  const char* ttf = "";
  const char* sp = "";
  const char* cha = "";
  const char* kerning = "";
  long collection_font = -1;
};
std::string result_line(int result, const ResultPaths& paths);
// Writes the line into the buffer: cut at the capacity, NUL-terminated, trailing blanks off.
void put_result_message(const std::string& line, char* message, int capacity);
