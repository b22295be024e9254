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
