// The kern pair list of a kerning run and the reader of kern pair files (".krn"): KPX
// lines with glyph names, class names or Unicode numbers, and KPXALL for every pair of
// every glyph. The class pairs met are kept in the process-wide substitution table that
// the feature file writer reads afterwards.
#pragma once
#include <cstdint>

struct KernContext;

// Rows of a left glyph with its right glyphs and their values (font units once the run
// has valued them). Rows appear in the order of the first occurrence of their left glyph.
struct KernPairList {
  int rows = 0;
  int* left = nullptr;         // capacity glyph count + 1
  int* right_count = nullptr;  // the same capacity
  int** right = nullptr;       // per row, capacity glyph count + 1
  int** values = nullptr;      // per row, right_count values
  int capacity = 0;            // rows and right glyphs a row can hold
};

// The class pairs of the kern pair files of one conversion: first and second token as
// written, and the first member of each.
struct ClassSubstitution {
  char** first = nullptr;
  char** second = nullptr;
  char** first_member = nullptr;
  char** second_member = nullptr;
  int count = 0;
};
constexpr int kSubstitutionSlots = 30000;
constexpr int kSubstitutionRecords = 29998;
constexpr int kCheckSlots = 100000;
constexpr int kCheckEntries = 99998;


struct NameList;

// Reads the kern pair file into a new list over the context's glyphs. unicode: per glyph
// index the Unicode value (0 or below: none); names: per glyph index the PostScript name
// (may be null). Returns 0, 4015 (cannot open, stat or read), 4065 (syntax), 5000 (no
// memory). A null path gives 0 and an empty list; on failure *out is null.
int krn_read(KernContext* context, const int* unicode, char** names, const NameList* name_list, const char* path,
             const char* class_path, KernPairList** out);
int krn_kpx_line(const char* line, KernContext* context, char** names, const NameList* name_list, const int* unicode,
                 KernPairList* list);
void krn_kpx_all(KernContext* context, const int* unicode, KernPairList* list);

// A new empty list for glyph indices 0 .. capacity - 1 (null when memory runs out).
KernPairList* kern_pairs_new(int capacity);
// Adds a pair (the row of the left glyph, opened when new). 0 or 5000.
int kern_pairs_add(KernPairList* list, int left, int right);
// Total number of pairs (32-bit).
long kern_pair_total(const KernPairList* list);
void kern_pairs_free(KernPairList* list);

void kern_subst_reset();
void kern_subst_free();

// The index of the first of the n ints equal to the value, or -1.
int find_int(int value, const int* array, int n);

// The duplicate check of the pair check list: one warning per two equal entries i < j
// (in the order of i, then j), given to the callback (level 0) and the error stream.
// Entries are (left, right) name pairs. Returns the number of warnings.
long report_duplicate_pairs(char* const* left, char* const* right, int count);
