// The character record of a QI or QB typeface: header values, contour and point arrays
// and the hint table of 26 hint kinds whose stem and zone references index the two pair
// lists of the typeface (the QI file's stem pair list and zone pair list).
#pragma once
#include <cstdint>
#include <vector>

#include "qi_file.h"

// The pair lists of an open QI file.
struct TypefacePairLists;

// A list of pairs of 16-bit values: (stem width, tolerance) in the stem pair list,
// (zone height, 0) in the zone pair list.
using PairList = QI_PAIRS;

struct ContourArrays {
  int count = 0;
  std::vector<std::int32_t> last_point;  // index of the contour's last point
  std::vector<std::int16_t> direction;   // -1, 1 or 0
  std::vector<std::int16_t> nesting;
  std::vector<std::int16_t> colour;
  std::uint32_t capacity = 0;
};

struct PointArrays {
  int count = 0;
  std::vector<std::int16_t> kind;  // 12 start, 13 corner, 14 curve, 15 tangent
  std::vector<float> x;
  std::vector<float> y;
  std::uint32_t capacity = 0;
};

struct HintList {
  std::uint16_t kind = 0;         // 1..26
  std::uint16_t entry_bytes = 0;  // size of one entry
  std::int16_t count = 0;         // entries in use
  std::vector<std::int16_t> entries;  // capacity entries of entry_bytes / 2 words
  std::uint16_t capacity = 0;
  int Words() const { return entry_bytes / 2; }
  const std::int16_t* Entry(int i) const { return entries.data() + static_cast<std::size_t>(i) * Words(); }
};

constexpr int kHintKinds = 26;

struct HintTable {
  HintList lists[kHintKinds];
  HintList& Kind(int k) { return lists[k - 1]; }
  const HintList& Kind(int k) const { return lists[k - 1]; }
};

// The stem pair list (first) and the zone pair list (second) of a typeface (not owned;
// both null when the record has none).
struct TypefacePairLists {
  PairList* stems = nullptr;
  PairList* zones = nullptr;
  explicit operator bool() const { return stems && zones; }
  bool operator==(const TypefacePairLists&) const = default;
};

struct CharacterRecord {
  std::uint32_t number = 0;
  std::int32_t coord_scale = 0;
  std::int32_t header_points = 0;
  float advance = 0, lsb = 0, width = 0, rsb = 0;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  ContourArrays contours;
  PointArrays points;
  HintTable* hints = nullptr;               // owned
  TypefacePairLists pair_lists;
  CharacterRecord() = default;
  ~CharacterRecord();
  CharacterRecord(const CharacterRecord&) = delete;
  CharacterRecord& operator=(const CharacterRecord&) = delete;
};

struct AnalysisOutline;
struct AnalysisParameters;

// A new record with arrays for the given capacities and an empty hint table; null when
// memory runs out (nothing is left allocated then).
CharacterRecord* new_character_record(int contour_capacity, int point_capacity);
void free_character_record(CharacterRecord* record);
// Resets a record to its empty state (the file's own record).
void init_character_record(CharacterRecord& record);
// Frees the arrays, the hint lists and the hint table; the pair lists are not touched.
void free_character_tables(CharacterRecord& record);

int grow_contour_arrays(ContourArrays& contours, std::uint32_t n);
int grow_point_arrays(PointArrays& points, std::uint32_t n);
// Arrays for `contours` contours and `points` points, both counts set to them (the
// entries are not touched); kNoMemory when memory runs out or a count is negative.
int size_character_arrays(CharacterRecord& record, int contours, int points);
HintTable* new_hint_table();
// The size of one entry of a hint kind: 2, 4, 6 or 8 bytes; 1 outside 1..26.
int hint_entry_bytes(int kind);
// Appends one entry (entry_bytes / 2 words); the list grows in steps of 8 entries.
int grow_hint_list(HintList& list, const std::int16_t* entry);
// Empties every list of the table (its entries are kept allocated).
void clear_hint_table(HintTable& table);
// Copies the record's hints into the target table, re-adding every stem and zone
// reference above the four global zones to the target pair lists.
int copy_hint_table_reindexed(const CharacterRecord& record, HintTable& target,
                              const TypefacePairLists& target_pairs);
// Stores a stem width (with its tolerance) in the typeface's stem pair list: the position
// of an equal pair, else the appended one (the list grows by 8 pairs when full).
int add_stem_pair(PairList& stems, int width, int tolerance, int& index,
                  const AnalysisParameters& parameters);

// Filling a record from the analysed outline.
int copy_header_to_character(CharacterRecord& record, const AnalysisOutline& outline);
int copy_contours_to_character(CharacterRecord& record, const AnalysisOutline& outline);
int copy_points_to_character(CharacterRecord& record, const AnalysisOutline& outline);
// QB records: the Bezier control points of the source arrays move with their anchors.
int copy_be_points_to_character(CharacterRecord& record, const AnalysisOutline& outline,
                                std::int16_t* kinds, float* x, float* y, int count);

// Writing the analysed outline back into a QK character (header floats, contour area of
// capacity words, kinds, x, y).
void copy_header_to_qk_character(const AnalysisOutline& outline, float* header);
void copy_contour_headers(const AnalysisOutline& outline, std::int16_t* area, int area_capacity);
void copy_point_kinds(const AnalysisOutline& outline, std::int16_t* kinds, float* x, float* y);
