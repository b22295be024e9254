// OpenType feature files with the kern feature: the kerning class definitions copied
// between two comment lines, then one "pos" rule a pair of the kern pair file, named as
// the file names it (glyph or class names), valued by the kerning run.
#pragma once
#include <cstdint>

struct NameList;
struct FontMetricsInfo;
struct KernPairList;
struct PairNameList;

// The Korrin number of the first entry whose name equals the given one, or -1 (also for
// a null list).
int name_list_number(const NameList* list, const char* name);

// Writes the target anew: when the run met class pairs, the class file between its begin
// and end comment lines, else nothing. The class file is only read. 0; 1 a path missing
// or a file that cannot be opened; 2, 3, 4 the target failed after the begin line, the
// copy, the end lines.
std::int16_t copy_class_file(const char* class_path, const char* feature_target);

// Adds the kern feature block to what the target holds (append) or writes it alone. The
// old file is replaced only when the new one is whole. 0, or 1 when the target cannot be
// read or written. The class substitution table of the run is released.
std::int16_t write_kern_feature(const char* feature_target, const FontMetricsInfo* info, const KernPairList* list,
                                const PairNameList* pair_names, const NameList* names, const char* class_path);
std::int16_t write_kern_feature_file(const char* feature_target, const FontMetricsInfo* info, const KernPairList* list,
                                     const PairNameList* pair_names, const NameList* names, const char* class_path,
                                     bool append);

// 0 and the value when the list holds the pair; else 1 and 0 (also for a null list).
int find_kern_value(const KernPairList* list, int left, int right, int* value);
