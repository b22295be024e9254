// The control value set of a TrueType run: the dominant stems of the typeface, the
// hint-source layout of stems and heights, the plain set, and the character groups.
#include "control_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "cha_values.h"
#include "engine_qi_data.h"
#include "qi_file.h"

namespace {

// Builds control value records from a typeface's stem and zone lists, either in the fixed
// hint-source layout or as a plain scaled copy, and sorts code points into four groups. Characters
// are loaded one after another into a shared work record, so its points and hints must be read
// before the next load. The stem statistics yield unscaled dominant widths, and scaling happens
// when a record is filled. Scaled values are rounded half away from zero and held to the 16-bit
// range.
std::int16_t scaled(double value, float scale) {
  const double v = value * static_cast<double>(scale);
  const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
  return static_cast<std::int16_t>(std::clamp(r, -32768.0, 32767.0));
}

// The highest and lowest point of a character of the typeface, scaled; false when the
// typeface lacks it or it has no points.
bool character_extent(QI_FILE* font, CharacterRecord& work, long number, float scale, int& top, int& bottom) {
  // The load overwrites work, and the count test guards points.y[0] below, since a character
  // without points has no first one to start from.
  if (qi_character_io(1, font, work, number) != 0 || work.points.count <= 0) return false;
  float t = work.points.y[0], b = work.points.y[0];
  for (int i = 1; i < work.points.count; ++i) {
    t = std::max(t, work.points.y[std::size_t(i)]);
    b = std::min(b, work.points.y[std::size_t(i)]);
  }
  top = scaled(t, scale);
  bottom = scaled(b, scale);
  return true;
}

// A range of code points, every `step`th value from `first` to `last`.
struct CodeRange {
  // Both ends are inclusive, but a step of 2 takes just the codes at an even distance from first:
  // 0x100 to 0x136 covers 0x102 and leaves 0x101 to the lower case table.
  long first, last, step;
};

constexpr CodeRange kFigures[] = {{0x24, 0x24, 1}, {0x30, 0x39, 1}};

constexpr CodeRange kUpperCase[] = {
    {0x41, 0x5A, 1},     {0xA5, 0xA5, 1},     {0xAE, 0xAF, 1},     {0xC0, 0xD6, 1},     {0xD8, 0xDE, 1},
    {0x100, 0x136, 2},   {0x139, 0x147, 2},   {0x14A, 0x176, 2},   {0x178, 0x179, 1},   {0x17B, 0x17B, 1},
    {0x17D, 0x17D, 1},   {0x1FA, 0x1FA, 1},   {0x1FC, 0x1FC, 1},   {0x1FE, 0x1FE, 1},   {0x386, 0x386, 1},
    {0x388, 0x38A, 1},   {0x38C, 0x38C, 1},   {0x38E, 0x38F, 1},   {0x391, 0x3A1, 1},   {0x3A3, 0x3AB, 1},
    {0x401, 0x40C, 1},   {0x40E, 0x42F, 1},   {0x490, 0x490, 1},   {0x1E80, 0x1E80, 1}, {0x1E82, 0x1E82, 1},
    {0x1E84, 0x1E84, 1}, {0x1EF2, 0x1EF2, 1}, {0x2126, 0x2126, 1}, {0x2211, 0x2211, 1}};

constexpr CodeRange kLowerCase[] = {
    {0x61, 0x7A, 1},     {0xA2, 0xA2, 1},     {0xB5, 0xB5, 1},     {0xDF, 0xF6, 1},     {0xF8, 0xFF, 1},
    {0x101, 0x137, 2},   {0x138, 0x138, 1},   {0x13A, 0x148, 2},   {0x149, 0x149, 1},   {0x14B, 0x177, 2},
    {0x17A, 0x17A, 1},   {0x17C, 0x17C, 1},   {0x17E, 0x17F, 1},   {0x192, 0x192, 1},   {0x1FB, 0x1FB, 1},
    {0x1FD, 0x1FD, 1},   {0x1FF, 0x1FF, 1},   {0x390, 0x390, 1},   {0x3AC, 0x3CE, 1},   {0x430, 0x44F, 1},
    {0x451, 0x45C, 1},   {0x45E, 0x45F, 1},   {0x491, 0x491, 1},   {0x1E81, 0x1E81, 1}, {0x1E83, 0x1E83, 1},
    {0x1E85, 0x1E85, 1}, {0x1EF3, 0x1EF3, 1}, {0x2105, 0x2105, 1}, {0xFB01, 0xFB02, 1}};

template <std::size_t N>
bool listed(const CodeRange (&ranges)[N], long v) {
  for (const CodeRange& r : ranges)
    if (v >= r.first && v <= r.last && (v - r.first) % r.step == 0) return true;
  return false;
}

// The stem referred to by a hint entry of a stem or counter kind: its third word, when it
// names one of the font's stems.
template <class F>
void each_reference(const HintTable* hints, int stem_count, F&& f) {
  if (!hints) return;
  for (int kind : {4, 5, 9, 10, 18, 19}) {
    const HintList& list = hints->Kind(kind);
    if (list.Words() < 3 || list.count <= 0) continue;
    // The count is held to what the storage contains: a count of 10 over 24 stored words, 3 per
    // entry, gives 8 and keeps Entry(i) inside the vector.
    const int n = std::min<int>(list.count, static_cast<int>(list.entries.size() / std::size_t(list.Words())));
    for (int i = 0; i < n; ++i) {
      // Reading the word as unsigned folds negative values into the range test: -1 becomes 65535,
      // which is no index in a list of ordinary size.
      const std::uint16_t s = static_cast<std::uint16_t>(list.Entry(i)[2]);
      if (s < stem_count) f(kind, static_cast<int>(s));
    }
  }
}

// The second list starts at -1, meaning that a place has no source stem or zone; 0 would be a real
// index that a lookup by number could match.
void fill(PairList& list, int count) {
  list.count = count;
  list.capacity = count;
  list.first.assign(std::size_t(count), 0);
  list.second.assign(std::size_t(count), -1);
}

}  // namespace

// Gives 4 for figures, 2 for upper case, 3 for lower case and 1 for the rest. compute_cvt_values
// subtracts 1 to index its counters, so results must stay within 1 to 4.
int unicode_glyph_group(long value) {
  if (value < 0 || value > 0xFFFE) return 1;
  if (listed(kFigures, value)) return 4;
  if (listed(kUpperCase, value)) return 2;
  if (listed(kLowerCase, value)) return 3;
  return 1;
}

// Picks the dominant widths by a weighted vote: a row adds its weight to a stem once per hint
// entry, so a character of weight 60 with two vertical entries on stem 3 gives that stem 120.
// Without a font, a weight column or stems, both results are 0 and the call still succeeds.
int compute_stem_statistics(QI_FILE* font, CharacterRecord& work, const CHALIST& table, int index_column,
                            int code_column, int weight_column, int& horizontal, int& vertical) {
  (void)index_column;
  horizontal = vertical = 0;
  if (!font || weight_column < 0) return 0;
  const PairList& stems = font->fort;
  const int count = std::min<int>(stems.count, static_cast<int>(stems.first.size()));
  if (count <= 0) return 0;
  try {
    std::vector<long> h(std::size_t(count), 0), v(std::size_t(count), 0);
    const std::int32_t rows = chalist_entry_count(table);
    for (std::int32_t row = 0; row < rows; ++row) {
      const long weight = tt_cha::value(table, weight_column, row);
      if (weight <= 0) continue;
      long number = tt_cha::value(table, code_column, row);
      if (number < 0) continue;
      // A character that fails to load is passed over and does not end the count.
      if (qi_character_io(1, font, work, number) != 0) continue;
      each_reference(work.hints, count, [&](int kind, int s) {
        if (kind == 4) h[std::size_t(s)] += weight;
        else if (kind == 5) v[std::size_t(s)] += weight;
      });
    }
    auto leader = [&](const std::vector<long>& w) {
      std::size_t best = 0;
      // The strict comparison keeps the earliest stem on a tie: sums of 5, 9 and 9 select stem 1.
      for (std::size_t i = 1; i < w.size(); ++i)
        if (w[i] > w[best]) best = i;
      // With no votes, best still stands at 0, so the sum is checked to avoid naming stem 0 as
      // dominant.
      return w[best] > 0 ? static_cast<int>(stems.first[best]) : 0;
    };
    horizontal = leader(h);
    vertical = leader(v);
    return 0;
  } catch (const std::bad_alloc&) {
    return 17;
  }
}

// Fills 92 fixed stem places followed by the typeface's own stems, and 28 height places in 14
// pairs. The second lists record the source stem or zone, which SourceWriter searches to turn a
// hint's index into a control value.
int compute_cvt_values(QI_FILE* font, CharacterRecord& work, float scale, int horizontal, int vertical,
                       const CHALIST& table, int index_column, int unicode_column, int code_column,
                       ControlValueRecord& cv) {
  (void)index_column;
  if (!font) return 17;
  try {
    const PairList& stems = font->fort;
    const int s_count = std::max(0, std::min<int>(stems.count, static_cast<int>(stems.first.size())));
    fill(cv.stems, s_count + 92);
    // Four behind-the-list places, as in every control value set.
    cv.stems.first.resize(cv.stems.first.size() + 4, 0);
    // The vectors grow but count stays at s_count + 92, so loops bounded by count do not reach
    // these four places.
    cv.stems.second.resize(cv.stems.second.size() + 4, 0);
    cv.stems.capacity = s_count + 96;
    fill(cv.heights, 28);
    if (s_count > 0) {
      // counts[group][array][stem]: A vertical stems, B vertical others, C horizontal
      // stems, D horizontal others.
      std::vector<std::array<std::array<long, 4>, 4>> counts(static_cast<std::size_t>(s_count));
      for (auto& c : counts)
        for (auto& g : c) g.fill(0);
      const std::int32_t rows = chalist_entry_count(table);
      for (std::int32_t row = 0; row < rows; ++row) {
        const long uni = tt_cha::value(table, unicode_column, row);
        if (uni <= 0) continue;
        long number = tt_cha::value(table, code_column, row);
        if (number < 0) continue;
        if (qi_character_io(1, font, work, number) != 0 || !work.hints) continue;
        const int group = unicode_glyph_group(uni) - 1;
        each_reference(work.hints, s_count, [&](int kind, int s) {
          // Kind 5 goes to A, 10 and 19 to B, 4 to C, and the remaining 9 and 18 to D.
          const int a = kind == 5 ? 0 : (kind == 10 || kind == 19) ? 1 : kind == 4 ? 2 : 3;
          ++counts[std::size_t(s)][std::size_t(group)][std::size_t(a)];
        });
      }
      // Indexed by group minus 1, so 45 belongs to the ungrouped characters, and upper case, lower
      // case and figures start at 3, 16 and 32. places_of holds matching positions and must change
      // together with these.
      constexpr int kStart[4] = {45, 3, 16, 32};
      for (int g = 0; g < 4; ++g) {
        for (int a = 0; a < 4; ++a) {
          int lead = 0, second = 0;
          auto n = [&](int s) { return counts[std::size_t(s)][std::size_t(g)][std::size_t(a)]; };
          for (int s = 1; s < s_count; ++s) {
            if (n(s) > n(lead)) {
              if (n(lead) >= n(second)) second = lead;
              lead = s;
            }
          }
          // A kind takes two neighbouring places: upper case with a = 2 gives 3 + 4 = 7 for the
          // leading stem and 8 for the second.
          const std::size_t slot = std::size_t(kStart[g] + 2 * a);
          if (n(lead) > 0) {
            cv.stems.first[slot] = scaled(stems.first[std::size_t(lead)], scale);
            cv.stems.second[slot] = static_cast<std::int16_t>(lead);
          }
          // Both indices start at 0, so with a single stem they are equal and the place stays
          // empty instead of repeating the leader.
          if (second != lead && n(second) > 0) {
            cv.stems.first[slot + 1] = scaled(stems.first[std::size_t(second)], scale);
            cv.stems.second[slot + 1] = static_cast<std::int16_t>(second);
          }
        }
      }
    }
    cv.stems.first[1] = scaled(vertical, scale);
    cv.stems.first[2] = scaled(horizontal, scale);
    cv.stems.first[0] = std::min(cv.stems.first[1], cv.stems.first[2]);
    for (int s = 0; s < s_count; ++s) {
      // The full list is repeated from 92 on, so a stem that won no group place can still be
      // found; stem 4 lands at 96.
      cv.stems.first[std::size_t(92 + s)] = scaled(stems.first[std::size_t(s)], scale);
      cv.stems.second[std::size_t(92 + s)] = static_cast<std::int16_t>(s);
    }
    // Heights.
    const PairList& zones = font->fogl;
    const int z_count = std::min<int>(zones.count, static_cast<int>(zones.first.size()));
    auto height = [&](std::size_t slot, int zone) {
      if (zone >= z_count) return;
      cv.heights.first[slot] = scaled(zones.first[std::size_t(zone)], scale);
      cv.heights.second[slot] = static_cast<std::int16_t>(zone);
    };
    height(2, 0);
    height(6, 1);
    // Zone 2 fills three places, the bases of upper case, lower case and figures, so each has its
    // own offset in the odd place behind it.
    height(8, 2);
    height(10, 2);
    height(12, 2);
    height(14, 3);
    auto measure = [&](long number, auto&& use) {
      int top = 0, bottom = 0;
      if (character_extent(font, work, number, scale, top, bottom)) use(top, bottom);
    };
    auto& h = cv.heights.first;
    auto set = [&](std::size_t slot, int v) { h[slot] = static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); };
    // Place 4 is measured instead of taken from a zone, and must be set before character 510,
    // whose offset in place 5 is computed from it.
    measure(505, [&](int top, int) { set(4, top); });
    // Odd places hold a distance from the even place before them: a top of 1466 over a height of
    // 1450 stores 16.
    measure(115, [&](int top, int bottom) {
      set(3, top - h[2]);
      set(9, bottom - h[8]);
    });
    measure(510, [&](int top, int bottom) {
      set(5, top - h[4]);
      set(13, bottom - h[12]);
    });
    measure(315, [&](int top, int bottom) {
      set(7, top - h[6]);
      set(11, bottom - h[10]);
    });
    measure(307, [&](int, int bottom) {
      // With the zone at -420, a bottom of -430 stores -10, while -410 would give 10 and stores 0.
      const int v = bottom - h[14];
      set(15, v > 0 ? 0 : v);
    });
    return 0;
  } catch (const std::bad_alloc&) {
    return 17;
  }
}

// Copies stems and heights in their own order. Four extra places sit behind the counted stems:
// with 10 stems they are at 10 to 13 while count stays 10.
int set_cvt_entries(const PairList& stems, const PairList& heights, float scale, int horizontal_stem,
                    int vertical_stem, int horizontal_edge, int vertical_edge, int horizontal_base,
                    int vertical_base, ControlValueRecord& cv) {
  try {
    const int s = std::max(0, std::min<int>(stems.count, static_cast<int>(std::min(stems.first.size(), stems.second.size()))));
    const int z = std::max(0, std::min<int>(heights.count, static_cast<int>(std::min(heights.first.size(), heights.second.size()))));
    cv.stems.count = s;
    cv.stems.capacity = s + 4;
    cv.stems.first.assign(std::size_t(s) + 4, 0);
    cv.stems.second.assign(std::size_t(s) + 4, 0);
    for (int i = 0; i < s; ++i) {
      cv.stems.first[std::size_t(i)] = scaled(stems.first[std::size_t(i)], scale);
      cv.stems.second[std::size_t(i)] = stems.second[std::size_t(i)];
    }
    auto at = [&](int k, int value, int companion) {
      cv.stems.first[std::size_t(s + k)] = static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
      cv.stems.second[std::size_t(s + k)] = static_cast<std::int16_t>(std::clamp(companion, -32768, 32767));
    };
    at(0, scaled(horizontal_stem, scale), horizontal_edge);
    at(1, scaled(vertical_stem, scale), vertical_edge);
    // The bases are clamped but not scaled, unlike the two stem widths above.
    at(2, horizontal_base, 0);
    at(3, vertical_base, 0);
    cv.heights.count = z;
    cv.heights.capacity = z;
    cv.heights.first.assign(std::size_t(z), 0);
    cv.heights.second.assign(std::size_t(z), 0);
    for (int i = 0; i < z; ++i) {
      cv.heights.first[std::size_t(i)] = scaled(heights.first[std::size_t(i)], scale);
      cv.heights.second[std::size_t(i)] = heights.second[std::size_t(i)];
    }
    return 0;
  } catch (const std::bad_alloc&) {
    return 17;
  }
}

// Adds the common top of five characters as a new height unless the set already has one within
// zone_tolerance. The tops are scaled first, so equal tops are equal rounded integers.
int add_ascender_height(QI_FILE* font, CharacterRecord& work, float scale, ControlValueRecord& cv) {
  if (!font) return 0;
  try {
    // b d h k l in the standard layout
    std::vector<int> tops;
    for (long number : {302L, 304L, 308L, 311L, 312L}) {
      int top = 0, bottom = 0;
      if (character_extent(font, work, number, scale, top, bottom)) tops.push_back(top);
    }
    if (tops.empty()) return 0;
    int best = tops[0], most = 0;
    for (int t : tops) {
      const int n = int(std::count(tops.begin(), tops.end(), t));
      // Takes the most frequent top and, on a tie, the lower one: 1502, 1500, 1502, 1500, 1490
      // gives 1500.
      if (n > most || (n == most && t < best)) best = t, most = n;
    }
    const int h = std::clamp<int>(cv.heights.count, 0, int(cv.heights.first.size()));
    for (int i = 0; i < h; ++i)
      if (std::abs(cv.heights.first[std::size_t(i)] - best) <= cv.zone_tolerance) return 0;
    // Trimming both vectors to h makes the new value land at index h, in step with its source
    // entry of -1.
    cv.heights.first.resize(std::size_t(h));
    cv.heights.second.resize(std::size_t(h));
    cv.heights.first.push_back(static_cast<std::int16_t>(best));
    cv.heights.second.push_back(-1);
    cv.heights.count = h + 1;
    cv.heights.capacity = h + 1;
    // Keeps the index of the added height, which equals the count before the addition.
    cv.measured_heights = h;
    return 0;
  } catch (const std::bad_alloc&) {
    return 17;
  }
}
