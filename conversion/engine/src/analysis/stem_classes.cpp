// Width classes of the stems measured in one character, and the second analysis in font
// units that regularises the outline when its widths fall into neighbouring classes.
#include <algorithm>
#include <cmath>
#include <new>

#include "analysis_curves.h"
#include "analysis_steps.h"

namespace {

std::size_t z(int i) { return static_cast<std::size_t>(i); }
// Returned by build_stem_table in the place of an error status, so callers have to tell it apart
// from kNoMemory and from 0.
constexpr int kWidthClasses = 2010;  // a class spans neighbouring width buckets

// Adds room for 50 classes at a time. The capacity is raised after all three vectors have grown,
// so a failed allocation leaves the old capacity standing and the classes already stored remain
// readable.
int grow_table(StemTable& t) {
  try {
    const int cap = t.capacity + 50;
    t.value.resize(z(cap + 1), 0.0);
    t.tolerance.resize(z(cap), 0.0);
    t.rounded.resize(z(cap), 0);
    t.capacity = cap;
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  return 0;
}

}  // namespace

// Moves position to the last bucket of the equal run it stands on and adds the steps to run, so
// run must come in as 1. It returns 100 at the end of the list and 101 when another bucket
// follows; gap is written in the second case alone. Buckets 3, 3, 4 from position 0 give run 2,
// position 1, gap 1 and 101.
int count_equal_run(int& run, int& position, const std::vector<std::int32_t>& buckets, int n, int& gap) {
  while (position + 1 < n && buckets[z(position + 1)] == buckets[z(position)]) {
    ++run;
    ++position;
  }
  if (position + 1 >= n) return 100;
  gap = buckets[z(position + 1)] - buckets[z(position)];
  return 101;
}

// Expects w at the first width of the class and a sorted widths from there, since the middle and
// half range come from the two outer widths. b and c are the sizes of the first and second bucket
// runs inside the class.
int add_stem_class(int type, int a, StemTable& t, const double* w, int b, int c) {
  if (t.count >= t.capacity || static_cast<int>(t.tolerance.size()) <= t.count)
    if (int st = grow_table(t)) return st;
  auto mid = [&](int from, int n) { return (w[from] + w[from + n - 1]) / 2; };
  auto half = [&](int from, int n) { return (w[from + n - 1] - w[from]) / 2; };
  double value, tolerance, rounded;
  if (type == 0) {
    value = w[0];
    tolerance = 1.0;
    rounded = w[0];
  } else {
    value = mid(0, a);
    tolerance = half(0, a) + 1.0;
    rounded = value;
    // The rounded width follows the larger of the two runs, while value and tolerance cover the
    // whole class. Widths 70, 72, 74, 90 with b 3 and c 1 give value 80, tolerance 11 and rounded
    // 72.
    if ((type == 1 || type == 2) && b != c) rounded = c < b ? mid(0, std::min(b, a)) : mid(b, std::min(c, a - b));
  }
  t.value[z(t.count)] = value;
  t.tolerance[z(t.count)] = tolerance;
  t.rounded[z(t.count)] = round_half_away_int(rounded);
  ++t.count;
  return 0;
}

int build_stem_table(const StemList& list, StemTable& t, const AnalysisParameters&, int first, int) {
  const int n = list.count - first;
  if (n < 1) return 0;
  std::vector<double> w;
  std::vector<std::int32_t> buckets;
  try {
    w.assign(list.value.begin() + first, list.value.begin() + list.count);
    buckets.resize(z(n));
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  // Widths and buckets are sorted separately below, yet index i still means the same stem in both,
  // because rounding w / 25 never reverses the order of two widths.
  for (int i = 0; i < n; ++i) buckets[z(i)] = round_half_away_int(w[z(i)] / 25);
  if (n == 1) return add_stem_class(0, 1, t, w.data(), 1, 1);
  std::sort(w.begin(), w.end());
  std::sort(buckets.begin(), buckets.end());
  t.count = 0;
  int result = 0, last_run = 100;
  for (int i = 0;;) {
    if (i >= n - 1) {
      if (i == n - 1 && last_run == 101)
        if (int st = add_stem_class(0, 1, t, w.data() + i, 1, 1)) return st;
      break;
    }
    const int start = i;
    int q = 1, r = 1, type = 0, gap = 0;
    last_run = count_equal_run(q, i, buckets, n, gap);
    // Runs in directly neighbouring buckets are joined, up to three of them: buckets 3, 4, 5
    // become one class of type 3.
    if (last_run == 101 && gap == 1) {
      type = 1;
      result = kWidthClasses;
      ++i;
      last_run = count_equal_run(r, i, buckets, n, gap);
      if (last_run == 101 && gap == 1) {
        type = 3;
        ++i;
        int third = 1;
        last_run = count_equal_run(third, i, buckets, n, gap);
      }
    } else if (last_run == 101 && gap == 2) {
      // One empty bucket between two runs is bridged as well, such as 3 and 5, but no third run is
      // then looked for.
      type = 2;
      result = kWidthClasses;
      ++i;
      last_run = count_equal_run(r, i, buckets, n, gap);
    } else if (last_run == 101 && q > 1) {
      type = 1;
    }
    if (int st = add_stem_class(type, i - start + 1, t, w.data() + start, q, r)) return st;
    ++i;
  }
  return result;
}

int regularise_stem_widths(OutlineCounts& counts, std::array<StemList, 7>& lists, AnalysisOutline& o,
                           AnalysisParameters& a, const std::array<int, 7>& before) {
  std::array<StemTable, 7> tables;
  for (StemTable& t : tables)
    if (new_stem_table(t)) return kNoMemory;
  // Kinds 1, 3, 6 measured in y, then 2, 4, 7, 5 in x.
  const StemSlot order[7] = {kSlotYsm, kSlotYcm, kSlotYbm, kSlotXsm, kSlotXcm, kSlotXbm, kSlotSlm};
  int status = 0;
  bool classes = false;
  for (int k = 0; k < 7; ++k) {
    const int slot = order[k];
    status = build_stem_table(lists[z(slot)], tables[z(slot)], a, before[z(slot)], k < 3 ? 0 : 1);
    if (status == kNoMemory) return status;
    if (status == kWidthClasses) classes = true;
  }
  if (!classes) return status == kWidthClasses ? 0 : status;
  for (int k = 0; k < 7; ++k) lists[z(k)].count = before[z(k)];
  const std::int32_t em_x = a.TargetEmX, em_y = a.TargetEmY;
  const double pixel_x = a.PixelSizeX, pixel_y = a.PixelSizeY;
  // The second pass works with a pixel of one font unit, so fitted widths become whole units.
  // Until the parameters are put back below, failures are kept in status and not returned, or the
  // caller would be left with these values.
  a.TargetEmX = a.TargetEmY = 15000;
  a.PixelSizeX = a.PixelSizeY = 1.0;
  for (int g = 0; g < a.guide_count; ++g) a.guides[z(g)].second = a.guides[z(g)].first;
  // mark_edge_directions counts these edges again, and the counts set the size of the segment
  // lists, so they restart from zero.
  counts.counts[kCountVerticalEdges] = counts.counts[kCountHorizontalEdges] = 0;
  mark_edge_directions(o, counts, a);
  GroupLists g;
  status = new_analysis_segment_lists(counts, g, a);
  const std::uint16_t pf = a.ProgramFunct;
  // kConvert makes fit_single_vertical_stem take its pixels from the class table, and
  // kFittedWidths makes it store the fitted width and not the measured one.
  a.ProgramFunct = static_cast<std::uint16_t>(pf | runbit::kConvert | runbit::kFittedWidths);
  std::vector<double> fx, fy;
  if (status == 0) {
    try {
      fx.assign(z(o.point_count), 0.0);
      fy.assign(z(o.point_count), 0.0);
    } catch (const std::bad_alloc&) {
      status = kNoMemory;
    }
  }
  if (status == 0) status = fit_serif_lengths(o, a, lists[kSlotSlm], tables[kSlotSlm]);
  o.run_counter = 0;
  for (int k = 0; status == 0 && k < o.group_count; ++k) {
    const int first = k == 0 ? 0 : o.group_last[z(k - 1)] + 1;
    const int last = o.group_last[z(k)];
    if (first > last) continue;
    status = analyse_contour_group(o, a, fx, fy, lists, tables, g, first, last);
    if (status == kNoResult) status = 0;
  }
  a.ProgramFunct = static_cast<std::uint16_t>(a.ProgramFunct & ~(runbit::kConvert | runbit::kFittedWidths));
  a.TargetEmX = em_x;
  a.TargetEmY = em_y;
  a.PixelSizeX = pixel_x;
  a.PixelSizeY = pixel_y;
  // The guides stood at their own heights during the pass and now return to the pixel grid: with a
  // pixel of 10, a guide at 703 goes to 700.
  for (int k = 0; k < a.guide_count; ++k)
    a.guides[z(k)].second = a.PixelSizeY * round_half_away(a.guides[z(k)].first / a.PixelSizeY);
  for (SegmentList* l : {&g.vertical, &g.horizontal, &g.vertical_curves, &g.horizontal_curves}) free_segment_list(*l);
  return status;
}
