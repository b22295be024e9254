// Hinting side of the Type 1 generator: the font-wide stem statistics (StdHW, StdVW,
// StemSnapH, StemSnapV), and per character the pruning of stems, the hint groups for hint
// replacement, the stem commands of the charstrings (with hstem3 and vstem3) and the
// counter lists of QB characters for counter control.
//
// The stems of a character come from the stem finder (find_hint_stems) run on the
// character's hint point records; the records' hint words are hstem / vstem (stem number
// + 1) and, once the groups are built, spare[1] / spare[2] (horizontal / vertical hint
// group number + 1).
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine_hint_stems.h"
#include "engine_records.h"
#include "qi_file.h"

// Statuses of the Type 1 hints.
inline constexpr int kT1NoMemory = 4332;
inline constexpr int kT1StatisticsMissing = 4380;
inline constexpr int kT1TooManyGroups = 4345;

inline constexpr int kT1StemStatisticsMax = 12;  // widths per direction
inline constexpr int kT1HintGroupMax = 100;      // hint groups per direction and character
inline constexpr int kT1CounterMax = 100;        // counter group numbers of a QB character

// Stem statistics of one direction.
struct T1StemStatistics {
  int count = 0;                                       // widths in use, at most 12
  std::array<int, kT1StemStatisticsMax> widths{};      // ascending
  int standard = 0;                                    // StdHW or StdVW
  std::array<int, 2> frequent{};                       // the two most frequent widths, ascending
  int frequent_count = 0;                              // how many of them are known (0..2)
};

// Reads the statistics file ("st" in place of the two characters after the typeface
// path's last "."): two lines of a word and a number (standard horizontal, then vertical
// width), a line beginning with "hstem" whose values each end with a comma, and a
// "vstem" line of the same form. Of the first 12 values of a direction the zeros are
// removed and the rest sorted; the first two non-zero values of a direction (in file
// order, then ascending) stand for its two most frequent widths. 0, 4380 (file missing
// or not a statistics file) or 4332 (no memory). On failure h and v are left empty.
int read_stem_statistics_file(const char* path, T1StemStatistics& h, T1StemStatistics& v);

// The statistics computed from the characters of the list: every character is read
// ("doing statistical evaluations on char %d \n" on standard output) and each stem hint
// entry (kinds 4, 9 horizontal; 5, 10 vertical) counts one use of its stem class; up to
// 12 classes in descending use (ties: lower class first; unused classes not taken) give
// the widths, each the class width times the scale, rounded half away from zero.
void compute_stem_statistics_t1(QI_FILE* typeface, std::span<const long> numbers, int count, float scale,
                                T1StemStatistics& h, T1StemStatistics& v);

// The stems of one direction of a character, numbered from 0; a dropped stem stays in
// its place (the numbers of the others do not change) but is no longer referenced.
struct T1StemList {
  int count = 0;
  std::array<HintStem, kHintStemMax> stems{};
  std::array<bool, kHintStemMax> dropped{};
  // Takes over the stem finder's output: the stems up to the last one that is not (0, 0).
  void Assign(std::span<const HintStem> found);
  bool Kept(int i) const { return i >= 0 && i < count && !dropped[static_cast<std::size_t>(i)]; }
};

// Drops the stems that no horizontal (vertical) move of the outline ends on, and of
// overlapping stems all but the one with the longest such edges; the point references to
// a dropped stem are cleared. Always 0.
int prune_idle_stems(std::span<HintPoint> points, int count, T1StemList& hstems, T1StemList& vstems);

// One stem of a hint group.
struct T1GroupStem {
  std::int16_t position = 0;
  std::int16_t width = 0;
  std::int16_t number = 0;  // stem number + 1
};
// A hint group: stems in ascending stem number.
struct T1HintGroup {
  int count = 0;
  std::array<T1GroupStem, kHintStemMax> stems{};
};

// True when the lower edge of one stem lies in the other's range [lower, upper) or the
// reverse (lower and upper edge: position and position + width, swapped for a width that
// is not positive).
bool stems_overlap(const HintStem& a, const HintStem& b);

// Builds the hint groups of both directions from the records' stem references and sets
// the records' group words (spare[1] horizontal, spare[2] vertical; group number + 1).
// hgroups / vgroups are resized to the groups found. 0, 4345 (a 101st group in a
// direction) or 4332 (no memory).
int build_hint_groups(std::span<HintPoint> points, int count, const T1StemList& hstems,
                      const T1StemList& vstems, std::vector<T1HintGroup>& hgroups, int& hcount,
                      std::vector<T1HintGroup>& vgroups, int& vcount);

// Stem commands appended to a plain charstring: each stem as [position width hstem] or
// [... vstem]. write_hstems / write_vstems, for a direction with a single group, write
// three stems of which the first and third have one width and whose middles are evenly
// spaced as one [p1 w1 p2 w2 p3 w3 hstem3] (vstem3). The group writers never do.
void write_hstems(const T1HintGroup& group, std::vector<std::uint8_t>& out);
void write_vstems(const T1HintGroup& group, std::vector<std::uint8_t>& out);
void write_hstem_group(const T1HintGroup& group, std::vector<std::uint8_t>& out);
void write_vstem_group(const T1HintGroup& group, std::vector<std::uint8_t>& out);
// The same for all kept stems of a stem list (the hints of a character without groups).
void write_hstem_list(const T1StemList& stems, std::vector<std::uint8_t>& out);
void write_vstem_list(const T1StemList& stems, std::vector<std::uint8_t>& out);

// A hint replacement to the group pair (hgroup, vgroup; group number + 1): [4 callsubr],
// then the stems of the horizontal group and of the vertical group, each direction only
// when it has groups (a direction with a single group with stem3 detection).
void emit_hint_replacement(std::span<const T1HintGroup> hgroups, int hcount, std::span<const T1HintGroup> vgroups,
                           int vcount, int hgroup, int vgroup, std::vector<std::uint8_t>& out);

// The counter list of a QB character for counter control, from its counter hint lists
// (kind 18: y of both points, kind 19: x of both points less the outline's xmin; group
// numbers 1 to 99): the horizontal group count, each horizontal group, the vertical
// group count, each vertical group; a group is its edges in ascending order as the first
// edge and the differences, the last two values changed from (e, d) to (e + d, -d).
// count is the list length (0 when the character has no counter hints).
void collect_qb_counters(const CharacterRecord& character, std::vector<std::int16_t>& counters, int& count);
