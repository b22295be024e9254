// The diagonal-stem step of Ostrel's QI runs: the stem module's curve, curve-to-straight
// and diagonal pairs of each character, stored in its hint table as the kinds 22 to 26.
#include <cstdint>
#include <vector>

#include "engine_analysis.h"
#include "engine_records.h"
#include "ostrel_truetype.h"
#include "stem_character.h"
#include "stem_sections.h"

namespace {
// Appends a pair list to a hint list: each pair as its two start points (the lower
// index first) with their end points as values, which follow their points.
int CopyPairs(const StemPairList& pairs, HintList& list) {
  for (int k = 0; k < pairs.count; ++k) {
    std::int32_t i0 = pairs.a_start[k], i1 = pairs.b_of_start[k], v0 = pairs.a_end[k], v1 = pairs.b_of_end[k];
    if (i1 < i0) {
      std::swap(i0, i1);
      std::swap(v0, v1);
    }
    const std::int16_t entry[4] = {static_cast<std::int16_t>(i0), static_cast<std::int16_t>(i1),
                                   static_cast<std::int16_t>(v0), static_cast<std::int16_t>(v1)};
    if (const int st = grow_hint_list(list, entry); st != 0) return st;
  }
  return 0;
}
}  // namespace

int ostrel::RecognizeDiagonalStems(AnalysisOutline& outline, CharacterRecord& record, void*) {
  const int n = record.points.count;
  if (n <= 0 || !record.hints) return 0;
  std::vector<std::int16_t> levels(static_cast<std::size_t>(outline.contour_count) + 1, 0);
  for (int k = 0; k < outline.contour_count && k < static_cast<int>(outline.nesting.size()); ++k)
    levels[static_cast<std::size_t>(k)] = outline.nesting[static_cast<std::size_t>(k)];
  StemCharacter c;
  int status = load_stem_character(c, n, record.points.kind.data(), record.points.x.data(), record.points.y.data(),
                                   levels.data(), ostrel_stem_thresholds());
  if (status != 0) return status;
  status = analyse_section_stems(c.outline, c.work, c.sections);
  if (status == 0) status = find_diagonal_stems(c.outline, c.work, c.pairs);
  if (status != 0) return status;
  const StemPairList* lists[5] = {&c.pairs.pairs, &c.sections.curve_pairs, &c.sections.horizontal_pairs,
                                  &c.sections.vertical_pairs, &c.sections.slanted_pairs};
  for (int i = 0; i < 5; ++i)
    if ((status = CopyPairs(*lists[i], record.hints->Kind(kDiagonalHintKind + i))) != 0) return status;
  return 0;
}
