// The kern pair name list: the lines of a kerning input file (AFM or KRN syntax) with the
// positions of its kerning sections and the two glyph names of every "KPX " line.
#pragma once
#include <cstdint>

struct PairNameList {
  std::int32_t line_count;
  std::int32_t capacity;  // slots of the line array, in steps of 100
  std::int32_t start_kern_data, start_kern_pairs, end_kern_pairs, end_kern_data, end_font_metrics;
  std::int32_t declared_pairs;  // the number on the "StartKernPairs" line
  std::int32_t pair_count;      // lines beginning with "KPX "
  char** lines;                 // line_count heap copies, without line ends
  char** pairs;                 // 2 x pair_count heap copies: first and second name of each pair
};

// Reads the file. 0 done; 1 the file does not exist; 2 it is not readable; 3 it cannot be
// opened; 4 no memory; 6 a "KPX " line holds fewer than three words. From 4 on the record
// stays with the caller (release it); below 4 *out is null.
std::int32_t read_pair_name_list(const char* path, PairNameList** out);
// The same from a text in memory (fuzzing).
std::int32_t read_pair_name_text(const char* text, std::size_t size, PairNameList** out);
// Frees the lines, the names and the record and sets the pointer to null.
void free_pair_name_list(PairNameList** list);
