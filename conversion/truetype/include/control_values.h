// The control value set of a TrueType run: the stem widths and the reference heights in
// font units that the glyph hints refer to and that the cvt table is written from.
#pragma once
#include <cstdint>

#include "engine_records.h"

// Two value lists of the pair-list form: value (first) and the number of the engine's
// stem or reference height it holds (second; -1 when none).
//
// The stem list holds `count` stems; its value array holds after them four further
// values: the y single width (count), the x single width (count + 1), the y minimum
// distance (count + 2) and the x minimum distance (count + 3); its number array holds
// after the stems the y and x single-width cut-ins (count, count + 1). In the source-text
// layout the positions 0 to 91 are the standard places and the font's stems follow from
// position 92.
//
// Glyph programs address the reference heights as control values 0 .. H - 1 and the stem
// of index s as control value H + s (H the count of the height list).
struct ControlValueRecord {
  PairList stems;
  PairList heights;
  // Font units: a flat edge this close to a reference height is held to it (0: only an
  // edge exactly on the height).
  float zone_tolerance = 0;
  // The index of the first height measured in the font rather than given by an engine
  // zone (add_ascender_height); the heights before it are the engine's.
  int measured_heights = 0x7FFF;

  // The values behind the stems; a missing value reads as the default (single widths and
  // cut-ins 0, minimum distances 64, that is one pixel).
  int y_single_width() const { return behind(stems.first, 0, 0); }
  int x_single_width() const { return behind(stems.first, 1, 0); }
  int y_min_distance() const { return behind(stems.first, 2, 64); }
  int x_min_distance() const { return behind(stems.first, 3, 64); }
  int y_cut_in() const { return behind(stems.second, 0, 0); }
  int x_cut_in() const { return behind(stems.second, 1, 0); }

 private:
  int behind(const std::vector<std::int16_t>& v, int k, int fallback) const {
    const long at = long(stems.count) + k;
    return stems.count >= 0 && at < long(v.size()) ? v[std::size_t(at)] : fallback;
  }
};

struct QI_FILE;
struct CHALIST;
struct CharacterRecord;

// The character group of a Unicode value: 4 figures ($ and 0 to 9), 2 upper case, 3 lower
// case, 1 every other value.
int unicode_glyph_group(long value);

// The dominant horizontal and vertical stems of the typeface (source units; 0 when none):
// the stems that the hints of the layout table's weighted rows refer to most, each row
// counting with its weight ("StatClass"). Columns by code (-1 absent). 0, or 17.
int compute_stem_statistics(QI_FILE* font, CharacterRecord& work, const CHALIST& table, int index_column,
                            int code_column, int weight_column, int& horizontal, int& vertical);

// The control value set of the hint-source layout: the stem list of 92 standard places
// followed by every stem of the font, the height list of 28 places from the font's
// heights and five measured characters (505, 115, 510, 315, 307). A character that the
// font lacks leaves its places 0. 0, or 17.
int compute_cvt_values(QI_FILE* font, CharacterRecord& work, float scale, int horizontal, int vertical,
                       const CHALIST& table, int index_column, int unicode_column, int code_column,
                       ControlValueRecord& cv);

// The control value set of plain and unhinted output: the font's stems and heights in
// font units, behind the stems the horizontal and vertical single widths (with the edge
// values as their cut-ins) and the two minimum distances. 0, or 17.
int set_cvt_entries(const PairList& stems, const PairList& heights, float scale, int horizontal_stem,
                    int vertical_stem, int horizontal_edge, int vertical_edge, int horizontal_base,
                    int vertical_base, ControlValueRecord& cv);

// The engine's zones have no ascender: the height of the flat tops of b d h k l (the top
// most of them share) is appended to the heights, unless a height lies within the zone
// tolerance of it already, so that these tops keep one row at every size. Sets
// cv.measured_heights. 0, or 17.
int add_ascender_height(QI_FILE* font, CharacterRecord& work, float scale, ControlValueRecord& cv);
