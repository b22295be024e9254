// Stem lists, stem tables and the stem statistics of the engine: the measured widths of
// a run, the width classes of each stem kind, their histogram, and the stem command
// file (".pa") and standard stem file (".st") written from them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine_state.h"

struct AnalysisParameters;
struct EngineParameterView;

// Measured stem widths with the number of the character each was measured in.
struct StemList {
  int capacity = 0;
  int count = 0;
  std::vector<double> value;
  std::vector<std::int32_t> character;
};

// The width classes of one stem kind; value has one spare entry behind the capacity.
struct StemTable {
  int capacity = 0;
  int count = 0;
  std::vector<double> value;
  std::vector<double> tolerance;
  std::vector<std::int32_t> rounded;
};

// Counters of the classification steps of one character analysis.
struct OutlineCounts {
  std::array<std::int32_t, 10> counts{};
};

// The stem-block index list of a QI run.
struct IndexList {
  int capacity = 0;
  int count = 0;
  std::vector<std::int16_t> entries;
};

// Positions of the seven per-run stem lists and tables, in kind order 2, 1, 4, 3, 5, 6, 7
// (xsm, ysm, xcm, ycm, slm, ybm, xbm).
enum StemSlot : int { kSlotXsm, kSlotYsm, kSlotXcm, kSlotYcm, kSlotSlm, kSlotYbm, kSlotXbm };

int push_stem_width(StemList& list, double width, std::int32_t character);
int new_stem_list(StemList& list);
void free_stem_list(StemList& list);
void clear_stem_list(StemList& list);
int new_stem_lists(std::array<StemList, 7>& lists);
int new_stem_table(StemTable& table);
void free_stem_table(StemTable& table);
int new_index_list(IndexList& list);
void free_index_list(IndexList& list);

// Reads the classes of stem kind 1..7 from the engine parameters into the table.
int read_stem_list(StemTable& table, const EngineParameterView& view, int kind);
// The seven tables in slot order (xsm, ysm, xcm, ycm, slm, ybm, xbm).
int read_stem_lists(std::array<StemTable, 7>& tables, const EngineParameterView& view);
int collect_stem_lists(AnalysisParameters& a, std::array<StemTable, 7>& tables,
                       const EngineParameterView& view);
std::pair<double, double> midrange_and_halfrange(const double* values, int n);
int merge_stem_lists(const std::array<StemList, 7>& lists, StemList& x_standard,
                     StemList& y_standard);
// Finds the width classes of the list's widths (direction 'x' or 'y').
int measure_stem_widths(const StemList& list, StemTable& table, const AnalysisParameters& a,
                        char direction);
// The stem command file of the seven tables (in slot order); 0, 1002 or 1005.
int write_stem_command_file(const std::array<StemTable, 7>& tables, const std::string& path);
int write_standard_stems(const StemList& x_standard, const StemList& y_standard,
                         const AnalysisParameters& a, const std::string& target_path,
                         long& x_stem, long& y_stem);
