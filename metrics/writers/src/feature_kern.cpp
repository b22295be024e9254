// The feature kern file writer.
#include "feature_kern.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "class_file.h"
#include "kern_names.h"
#include "kern_pairs.h"
#include "output_file.h"
#include "pair_names.h"
#include "sarnet_state.h"

// Writes the kern feature text, and copies the class file into a feature file. For each pair of
// names, write_kern_feature_file replaces a class by its first member, turns both names into
// numbers through the NameList and looks up the value for them in the KernPairList. Both writers
// build a new file that takes the target's place on commit, so earlier contents survive only where
// they are read and written back.
int name_list_number(const NameList* list, const char* name) {
  if (!list || !name) return -1;
  for (int i = 0; i < list->count; ++i)
    if (list->entries[i].name && std::strcmp(list->entries[i].name, name) == 0) return list->entries[i].korrin;
  return -1;
}

// Gives 0 when the pair is found, and 1 with value 0 when it is not. A left number may fill
// several rows, so the search goes on after a row that lacks the right one.
int find_kern_value(const KernPairList* list, int left, int right, int* value) {
  *value = 0;
  for (int r = 0; list && r < list->rows; ++r) {
    if (list->left[r] != left) continue;
    for (int k = 0; k < list->right_count[r]; ++k)
      if (list->right[r][k] == right) {
        *value = list->values[r][k];
        return 0;
      }
  }
  return 1;
}

// Without class substitutions the target is replaced by an empty file. The result tells the stage
// that failed: 1 opening, 2 the first marker line, 3 the copy, 4 the last marker or the commit.
std::int16_t copy_class_file(const char* class_path, const char* feature_target) {
  if (!class_path || !*class_path) {
    std::fputs("no ClassKerning file specified !\n", stderr);
    return 1;
  }
  if (!feature_target || !*feature_target) {
    std::fputs("no feature file specified !\n", stderr);
    return 1;
  }
  std::FILE* in = std::fopen(class_path, "rb");
  if (!in) {
    std::fprintf(stderr, "could not open ClassKerning file %s: !\n", class_path);
    return 1;
  }
  OutputFile out;
  if (!output_open(&out, feature_target)) {
    std::fclose(in);
    std::fprintf(stderr, "could not open feature file %s: !\n", feature_target);
    return 1;
  }
  std::int16_t st = 0;
  if (sarnet::class_substitution.count > 0) {
    std::fprintf(out.file, "### begin class file \"%s\"\n\n", class_path);
    if (std::ferror(out.file)) st = 2;
    char block[16384];
    std::size_t n;
    while (st == 0 && (n = std::fread(block, 1, sizeof block, in)) > 0)
      if (std::fwrite(block, 1, n, out.file) != n) break;
    if (st == 0 && (std::ferror(out.file) || std::ferror(in))) st = 3;
    if (st == 0) {
      std::fprintf(out.file, "\n### end class file \"%s\"\n\n", class_path);
      // The flush brings out errors of buffered writes while the file can still be discarded.
      if (std::fflush(out.file) != 0 || std::ferror(out.file)) st = 4;
    }
  }
  std::fclose(in);
  if (st != 0) {
    output_discard(&out);
    return st;
  }
  return output_commit(&out) ? 0 : 4;
}

std::int16_t write_kern_feature_file(const char* feature_target, const FontMetricsInfo* info, const KernPairList* list,
                                     const PairNameList* pair_names, const NameList* names, const char* class_path,
                                     bool append) {
  (void)info;
  std::string old;
  // The output is a new file, so appending means reading the old target first and writing it back
  // ahead of the new block. A target that cannot be opened counts as empty.
  if (append && feature_target && *feature_target) {
    if (std::FILE* f = std::fopen(feature_target, "rb")) {
      char block[16384];
      std::size_t n;
      while ((n = std::fread(block, 1, sizeof block, f)) > 0) old.append(block, n);
      const bool failed = std::ferror(f) != 0;
      std::fclose(f);
      if (failed) return 1;
    }
  }
  OutputFile out;
  if (!output_open(&out, feature_target)) {
    kern_subst_free();
    return 1;
  }
  std::fwrite(old.data(), 1, old.size(), out.file);
  if (list && pair_names) {
    std::fputs("feature kern {\n", out.file);
    ClassList classes{0, nullptr};
    if (class_path && *class_path) read_class_file(class_path, &classes);
    for (int i = 0; i < pair_names->pair_count; ++i) {
      const char* first = pair_names->pairs[2 * i];
      const char* second = pair_names->pairs[2 * i + 1];
      if (!first || !second) continue;
      int count = 0;
      const char* left = nullptr;
      const char* right = nullptr;
      // Member 0 stands in for the whole class when the value is looked up, while the pos line
      // keeps the class name: if @A starts with A and the pair A V has -80, the line is "pos @A V
      // -80;".
      const int a = class_lookup(&classes, first, &count, 0, &left);
      const int b = class_lookup(&classes, second, &count, 0, &right);
      if (a == 2 || b == 2) {
        std::printf("bad class definition %s %s\n", first, second);
        continue;
      }
      const int ln = name_list_number(names, left), rn = name_list_number(names, right);
      if (ln < 1) std::printf("No Korrin number for %s\n", left);
      if (rn < 1) std::printf("No Korrin number for %s\n", right);
      int value = 0;
      // A pair absent from the list gets no line; one listed with value 0 does.
      if (ln >= 1 && rn >= 1 && find_kern_value(list, ln, rn, &value) == 0)
        std::fprintf(out.file, "pos %s %s %d;\n", first, second, value);
    }
    std::fputs("} kern;\n", out.file);
    free_class_list(&classes);
  }
  kern_subst_free();
  return output_commit(&out) ? 0 : 1;
}

std::int16_t write_kern_feature(const char* feature_target, const FontMetricsInfo* info, const KernPairList* list,
                                const PairNameList* pair_names, const NameList* names, const char* class_path) {
  return write_kern_feature_file(feature_target, info, list, pair_names, names, class_path, true);
}
