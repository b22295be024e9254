// Stem lists and tables, the width classes found by the histogram of a measurement,
// and the stem command file and standard stem file written from them.
#include "engine_stems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine_analysis.h"

namespace {

// Sorts measured stem widths into classes and writes them as text. Widths enter through
// push_stem_width, merge_stem_lists joins the slots of one direction, and measure_stem_widths
// counts them in a Histogram whose classes fill a StemTable for write_standard_stems. On a second
// path, read_stem_lists fills seven tables from the engine parameters and collect_stem_lists
// derives their averages and, for some functions, their tolerances; write_stem_command_file prints
// such a set of seven. Arrays grow through resize_to, which turns a failed allocation into false,
// and callers report that as 1004.
template <class T>
bool resize_to(std::vector<T>& v, std::size_t n) {
  try {
    v.resize(n);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The stem kind (1..7) of each slot and the engine parameter list that carries it.
constexpr int kSlotKind[7] = {2, 1, 4, 3, 5, 6, 7};

// Together with kSlotKind this leads from a slot to its parameter list: slot 0 has kind 2 and
// reads kStraightXStems. Kind 7 is served by the default branch, which would also take any number
// outside 1 to 7.
int parameter_kind(int kind) {
  switch (kind) {
    case 1: return kStraightYStems;
    case 2: return kStraightXStems;
    case 3: return kCurvedYStems;
    case 4: return kCurvedXStems;
    case 5: return kSerifLengths;
    case 6: return kHairlineYStems;
    default: return kHairlineXStems;
  }
}

// Centre and half are measured in histogram bins. A class over bins 12 and 13 has centre 12.5 and
// half 1.0, so both can end in .5; peak is a bin number.
struct StemClass {
  double centre, half;
  int peak;
};

// The value array is kept one entry longer than the other two. Growth is at least 50 entries: from
// 50, a request for 60 gives 100 and one for 130 gives 130.
int grow_table_to(StemTable& t, int n) {
  if (t.capacity >= n) return 0;
  const int cap = std::max(n, t.capacity + 50);
  if (!resize_to(t.value, static_cast<std::size_t>(cap) + 1) || !resize_to(t.tolerance, static_cast<std::size_t>(cap)) ||
      !resize_to(t.rounded, static_cast<std::size_t>(cap)))
    return 1004;
  // Raised only after all three arrays have grown, so a failure midway leaves a capacity that each
  // array still covers.
  t.capacity = cap;
  return 0;
}

// The peak search of one measurement.
class Histogram {
 public:
  // A window below 1 is taken as 1, which keeps the window arithmetic in Smooth and TakePeak
  // valid.
  Histogram(int bins, int window) : B(bins), W(std::max(window, 1)) {
    raw.assign(static_cast<std::size_t>(B), 0);
    working = raw;
    smoothed = raw;
    owner = raw;
  }
  // Both counts rise together here; later only working is cleared, while raw keeps the full shape
  // for comparing neighbours.
  void Add(int k) {
    if (k >= 1 && k <= 298 && k < B) ++raw[static_cast<std::size_t>(k)], ++working[static_cast<std::size_t>(k)];
  }
  // Each round smooths what is left, takes one peak and clears its bins, so the remaining sum must
  // fall or the loop ends. Counts still left when TakePeak returns false belong to no class.
  std::vector<StemClass> Classes() {
    long total = Sum();
    while (total > 0) {
      Smooth();
      if (!TakePeak()) break;
      const long now = Sum();
      if (now >= total) break;  // nothing taken: the search cannot go on
      total = now;
    }
    return classes;
  }

 private:
  // These three readers return 0 outside the bins, so a window or neighbour test may reach past
  // either end. For O, 0 also means that no class owns the bin.
  int R(int k) const { return k >= 0 && k < B ? raw[static_cast<std::size_t>(k)] : 0; }
  int Wk(int k) const { return k >= 0 && k < B ? working[static_cast<std::size_t>(k)] : 0; }
  int O(int k) const { return k >= 0 && k < B ? owner[static_cast<std::size_t>(k)] : 0; }
  void Take(int k, int cls) {
    if (k < 0 || k >= B) return;
    working[static_cast<std::size_t>(k)] = 0;
    // Class 0 clears the count but keeps whatever owner the bin already has.
    if (cls) owner[static_cast<std::size_t>(k)] = cls;
  }
  long Sum() const {
    long s = 0;
    for (int v : working) s += v;
    return s;
  }
  // The weights fall off from the middle of the window: 1,2,1 for width 3 and 1,2,2,1 for width 4.
  // An even window at i has its middle between i and i + 1, which is why TakePeak uses a + 0.5
  // there. Bins whose window would not fit stay 0.
  void Smooth() {
    std::fill(smoothed.begin(), smoothed.end(), 0);
    const int h = W / 2;
    for (int i = (W + 1) / 2 - 1; i <= B - h - 1; ++i) {
      if (i < 0) continue;
      long s = 0;
      if (W % 2 == 1) {
        s = static_cast<long>(h + 1) * Wk(i);
        for (int j = 1; j <= h; ++j) s += static_cast<long>(j) * (Wk(i - h - 1 + j) + Wk(i + h + 1 - j));
      } else {
        for (int j = 1; j <= h; ++j) s += static_cast<long>(j) * (Wk(i - h + j) + Wk(i + h + 1 - j));
      }
      smoothed[static_cast<std::size_t>(i)] = static_cast<int>(s);
    }
  }
  // The returned class number starts at 1, because 0 marks a free bin; Join subtracts 1 again to
  // index the vector.
  int Append(double centre, double half, int peak) {
    classes.push_back({centre, half, peak});
    return static_cast<int>(classes.size());
  }
  int PeakOf(int from, int to) const {
    int best = from;
    for (int k = from; k <= to; ++k)
      if (R(k) > R(best)) best = k;
    return best;
  }
  // Adding one bin at an edge moves the centre half a bin and widens the half by 0.5. A class over
  // bins 9 and 10 (centre 9.5, half 1) joined by bin 11 becomes centre 10, half 1.5. Without a
  // class on that side the count is just dropped.
  void Join(int k, int cls, double centre_step) {
    if (cls <= 0) {
      Take(k, 0);
      return;
    }
    StemClass& c = classes[static_cast<std::size_t>(cls - 1)];
    c.centre += centre_step;
    c.half += 0.5;
    Take(k, cls);
  }
  bool TakePeak() {
    const int d = (W + 1) / 2;
    int a = -1, best = 0;
    for (int k = 0; k < B; ++k)
      if (smoothed[static_cast<std::size_t>(k)] > best) best = smoothed[static_cast<std::size_t>(k)], a = k;
    if (a < 0) return false;
    // On a flat top of three equal bins the middle one is used, so the window sits evenly over it.
    if (a < B - 2 && smoothed[static_cast<std::size_t>(a + 1)] == best && smoothed[static_cast<std::size_t>(a + 2)] == best)
      ++a;
    // After the loop, i counts the occupied bins of the window, f is the last of them and n counts
    // the bins no class owns yet. These numbers choose the branch below.
    int i = 0, f = a, n = 0;
    for (int k = a - d + 1; k <= a - d + W; ++k) {
      if (Wk(k) >= 1) ++i, f = k;
      if (k >= 0 && k < B && O(k) == 0) ++n;
    }
    // A wholly free window with at least two occupied bins becomes a class as it stands.
    if (n == W && i > 1) {
      const double centre = W % 2 == 1 ? a : a + 0.5;
      int peak = a - d + 1;
      for (int k = a - d + 1; k <= a - d + W; ++k)
        if (k >= 0 && k < B && smoothed[static_cast<std::size_t>(k)] > smoothed[static_cast<std::size_t>(std::max(peak, 0))]) peak = k;
      const int cls = Append(centre, W / 2.0, peak);
      for (int k = a - d + 1; k <= a - d + W; ++k) Take(k, cls);
      return true;
    }
    const double e = n / 2.0;
    const int b = i == 1 ? f : a;
    // With one occupied or one free bin, the neighbouring owners decide. A lone bin joins the left
    // class first, then the right one, and founds its own class if neither exists: with window 3
    // and only bin 12 filled, bins 11 to 13 get centre 12 and half 1.5.
    if (n == 1 || i == 1) {
      const int L = O(b - 1), Rt = O(b + 1);
      const int g = R(b + 1) + R(b + 2);
      const int h = b < 2 ? 0 : R(b - 1) + R(b - 2);
      if (n == 1 && i == 1 && W == 1) {
        Take(b, Append(b, e, b));
      } else if (L != 0 && ((n == 1 && g < h) || i == 1)) {
        Join(b, L, 0.5);
      } else if (Rt == 0 || ((n != 1 || g < h) && i != 1)) {
        const int cls = Append(b, e, b);
        Take(b, cls);
        Take(b + 1, cls);
        StemClass& c = classes.back();
        if (W == 2) {
          c.centre = b + 0.5;
          c.half = 1.0;
        } else {
          c.half = 1.5;
          Take(b - 1, cls);
        }
      } else {
        Join(b, Rt, -0.5);
      }
      Take(b, 0);
      return true;
    }
    if (n == 2) {
      // The free pair is b and b + 1, or b - 1 and b when the bin to the right is owned.
      const int p = O(b + 1) != 0 ? b - 1 : b;
      const int c = O(p - 1), e2 = O(p + 2);
      // The pair stands as its own class only if it rises above a neighbour on at least one side.
      // Raw counts 8, 3, 4, 9 show no rise, so the 3 goes to the class on the left and the 4 to
      // the one on the right.
      bool rise = R(p - 1) < R(p) || R(p + 2) < R(p + 1);
      if (W >= 5) rise = rise || R(p - 2) < R(p) || R(p + 3) < R(p + 1);
      if (rise) {
        const int cls = Append(p + 0.5, e, R(p + 1) > R(p) ? p + 1 : p);
        Take(p, cls);
        Take(p + 1, cls);
      } else {
        Join(p, c, 0.5);
        Join(p + 1, e2, -0.5);
      }
      return true;
    }
    // Reached only for windows of 6 or more. The three-bin class is shifted away from an owned
    // neighbour of b.
    if (n == 3 && n < W - 2) {
      int centre = b - 1;
      if (O(b - 1) == 0 && O(b + 1) == 0) centre = b;
      else if (O(b - 1) != 0) centre = b + 1;
      const int cls = Append(centre, 1.5, PeakOf(centre - 1, centre + 1));
      for (int k = centre - 1; k <= centre + 1; ++k) Take(k, cls);
      return true;
    }
    // Too few free bins remain for a class, and false ends the whole search in Classes.
    if (n < W - 2) return false;
    int first = -1;
    // Finds where the free run begins. With window 5, b = 20 and bin 18 owned, first is 19 and the
    // four bins 19 to 22 get centre 20.5 and half 2. If nothing is owned on the left, the nearest
    // owned bin on the right fixes the end instead.
    for (int k = b; k >= b - n + 1; --k)
      if (O(k) != 0) {
        first = k + 1;
        break;
      }
    if (first < 0) {
      int end = -1;
      for (int k = b + 1; k <= b + n - 1; ++k)
        if (O(k) != 0) {
          end = k - 1;
          break;
        }
      first = end >= 0 ? end - n + 1 : b - 1;
    }
    const int cls = Append(first + (n - 1) / 2.0, n / 2.0, PeakOf(first, first + n - 1));
    for (int k = first; k < first + n; ++k) Take(k, cls);
    return true;
  }

  int B, W;
  std::vector<int> raw, working, smoothed, owner;
  std::vector<StemClass> classes;
};

// Lines start with their newline and end without one, so whatever follows has to bring its own.
// The word is repeated after every ten numbers: 12 values give a line of 10 and a line of 2.
bool write_numbers(std::FILE* f, const char* word, int count, auto&& format_one) {
  bool ok = std::fputs("\n", f) >= 0 && std::fputs(word, f) >= 0;
  for (int k = 0; k < count && ok; ++k) {
    if (k > 0 && k % 10 == 0) ok = std::fputs("\n", f) >= 0 && std::fputs(word, f) >= 0;
    ok = ok && format_one(k);
  }
  return ok;
}

}  // namespace

// Width and character share one index, so both arrays grow before the capacity is raised and the
// pair is stored.
int push_stem_width(StemList& l, double width, std::int32_t character) {
  if (l.count + 1 > l.capacity) {
    const int cap = l.capacity + 50;
    if (!resize_to(l.value, static_cast<std::size_t>(cap)) || !resize_to(l.character, static_cast<std::size_t>(cap)))
      return 1004;
    l.capacity = cap;
  }
  l.value[static_cast<std::size_t>(l.count)] = width;
  l.character[static_cast<std::size_t>(l.count)] = character;
  ++l.count;
  return 0;
}

int new_stem_list(StemList& l) {
  l = StemList{};
  if (!resize_to(l.value, 50) || !resize_to(l.character, 50)) return 1004;
  l.capacity = 50;
  return 0;
}

void free_stem_list(StemList& l) { l = StemList{}; }
// Keeps storage and capacity for refilling, unlike free_stem_list.
void clear_stem_list(StemList& l) { l.count = 0; }

int new_stem_lists(std::array<StemList, 7>& lists) {
  for (StemList& l : lists)
    if (int st = new_stem_list(l)) return st;
  return 0;
}

int new_stem_table(StemTable& t) {
  t = StemTable{};
  if (!resize_to(t.value, 51) || !resize_to(t.tolerance, 50) || !resize_to(t.rounded, 50)) {
    t = StemTable{};
    return 1004;
  }
  t.capacity = 50;
  return 0;
}

void free_stem_table(StemTable& t) { t = StemTable{}; }

int new_index_list(IndexList& l) {
  l = IndexList{};
  if (!resize_to(l.entries, 50)) return 1004;
  l.capacity = 50;
  return 0;
}

void free_index_list(IndexList& l) { l = IndexList{}; }

int read_stem_list(StemTable& t, const EngineParameterView& v, int kind) {
  const StemKindLists& s = v.params->stems[static_cast<std::size_t>(parameter_kind(kind))];
  const int count = s.widths.count;
  const int cap = std::max(100, count);
  t = StemTable{};
  if (!resize_to(t.value, static_cast<std::size_t>(cap) + 1) || !resize_to(t.tolerance, static_cast<std::size_t>(cap)) ||
      !resize_to(t.rounded, static_cast<std::size_t>(cap)))
    return 1004;
  t.capacity = cap;
  t.count = count;
  // Since cap is at least 100, this copies 100 entries whatever the count is; the three parameter
  // arrays must hold that many.
  for (int k = 0; k < cap && k < 100; ++k) {
    t.value[static_cast<std::size_t>(k)] = s.widths.values[static_cast<std::size_t>(k)];
    t.tolerance[static_cast<std::size_t>(k)] = s.tolerances.values[static_cast<std::size_t>(k)];
    t.rounded[static_cast<std::size_t>(k)] = s.units.values[static_cast<std::size_t>(k)];
  }
  t.value[static_cast<std::size_t>(cap)] = 0;
  return 0;
}

int read_stem_lists(std::array<StemTable, 7>& tables, const EngineParameterView& v) {
  for (int s = 0; s < 7; ++s)
    if (int st = read_stem_list(tables[static_cast<std::size_t>(s)], v, kSlotKind[s])) return st;
  return 0;
}

// This is the middle of the extremes and not a mean: 20, 24 and 30 give 25 and 5. With n of 0 or
// less the pointer is not read.
std::pair<double, double> midrange_and_halfrange(const double* values, int n) {
  if (n <= 0) return {0, 0};
  double lo = values[0], hi = values[0];
  for (int k = 1; k < n; ++k) lo = std::min(lo, values[k]), hi = std::max(hi, values[k]);
  return {(hi + lo) / 2, (hi - lo) / 2};
}

int collect_stem_lists(AnalysisParameters& a, std::array<StemTable, 7>& tables, const EngineParameterView& v) {
  if (int st = read_stem_lists(tables, v)) return st;
  for (int s = 0; s < 7; ++s) {
    StemTable& t = tables[static_cast<std::size_t>(s)];
    const auto [centre, half] = midrange_and_halfrange(t.value.data(), t.count);
    const auto [tmid, thalf] = midrange_and_halfrange(t.tolerance.data(), t.count);
    // The sum tmid + thalf is the largest tolerance. Widths from 20 to 30 with tolerances from 1
    // to 3 give 5 + 2 + 1 = 8 around centre 25.
    const double radius = half + tmid + thalf;
    a.stem_averages[static_cast<std::size_t>(s)] = {centre, radius};
    if (a.ProgramFunct & (0x04 | 0x08))
      for (int k = 0; k < t.count; ++k) t.tolerance[static_cast<std::size_t>(k)] = radius;
  }
  return 0;
}

// Appends to whatever xs and ys already hold, so they have to be initialised, and cleared if old
// widths are not wanted. A failure leaves the part appended so far.
int merge_stem_lists(const std::array<StemList, 7>& lists, StemList& xs, StemList& ys) {
  auto append = [](const StemList& from, StemList& to) {
    for (int k = 0; k < from.count; ++k)
      if (int st = push_stem_width(to, from.value[static_cast<std::size_t>(k)], from.character[static_cast<std::size_t>(k)]))
        return st;
    return 0;
  };
  for (int s : {kSlotYcm, kSlotYsm, kSlotYbm})
    if (int st = append(lists[static_cast<std::size_t>(s)], ys)) return st;
  for (int s : {kSlotXcm, kSlotXsm, kSlotXbm})
    if (int st = append(lists[static_cast<std::size_t>(s)], xs)) return st;
  return 0;
}

int measure_stem_widths(const StemList& l, StemTable& t, const AnalysisParameters& a, char direction) {
  const double P = direction == 'x' ? a.PixelSizeX : a.PixelSizeY;
  t.count = 0;
  double M = 0;
  for (int k = 0; k < l.count; ++k) M = std::max(M, l.value[static_cast<std::size_t>(k)]);
  // One bin stands for 25 width units. If the largest width rounds to bin 0, the table stays empty
  // and the call still succeeds.
  const double K = round_half_away(M / 25);
  if (K <= 0) return 0;
  // Bins beyond 298 are never counted; the histogram needs no more of them.
  const int bins = static_cast<int>(std::min(K, 300.0)) + 10;
  Histogram hist(bins, a.StemWindow);
  for (int k = 0; k < l.count; ++k) {
    const double b = round_half_away(l.value[static_cast<std::size_t>(k)] / 25);
    if (b >= 1 && b <= 298) hist.Add(static_cast<int>(b));
  }
  const std::vector<StemClass> classes = hist.Classes();
  if (grow_table_to(t, static_cast<int>(classes.size()))) return 1004;
  for (const StemClass& c : classes) {
    const std::size_t k = static_cast<std::size_t>(t.count++);
    t.value[k] = c.centre * 0.25;
    // The tolerance is 0.01 short of half the class width, so adjoining classes do not touch: half
    // 1.0 gives (25 - 1) / 100 = 0.24 while the bins span 0.25.
    t.tolerance[k] = (round_half_away(c.half * 25) - 1) / 100;
    // The table value is the width divided by 100, and the factor 100 undoes that before dividing
    // by the pixel size: 3.00 at size 25 gives 12. A size of 0 or less counts as 1.
    t.rounded[k] = static_cast<std::int32_t>(round_half_away(t.value[k] * 100 / (P > 0 ? P : 1)));
  }
  return 0;
}

int write_stem_command_file(const std::array<StemTable, 7>& tables, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 1002;
  struct Words {
    int slot;
    const char *value, *tolerance, *pixels;
  };
  // This array fixes the order of the groups in the file, independent of slot numbers; tables
  // without entries are left out.
  const Words order[7] = {{kSlotXsm, "xsm ", "txs ", "xss"}, {kSlotXcm, "xcm ", "txc ", "xcs"},
                          {kSlotYsm, "ysm ", "tys ", "yss"}, {kSlotYcm, "ycm ", "tyc ", "ycs"},
                          {kSlotSlm, "slm ", "pts ", "sls"}, {kSlotXbm, "xbm ", "txb ", "xbs"},
                          {kSlotYbm, "ybm ", "tyb ", "ybs"}};
  bool ok = std::fputs("l\nhvx", f) >= 0;
  for (const Words& w : order) {
    const StemTable& t = tables[static_cast<std::size_t>(w.slot)];
    if (t.count <= 0) continue;
    ok = ok && write_numbers(f, w.value, t.count, [&](int k) {
      return std::fprintf(f, "%6.2f,", t.value[static_cast<std::size_t>(k)]) > 0;
    });
    ok = ok && write_numbers(f, w.tolerance, t.count, [&](int k) {
      return std::fprintf(f, "%6.2f,", t.tolerance[static_cast<std::size_t>(k)]) > 0;
    });
    ok = ok && write_numbers(f, w.pixels, t.count, [&](int k) {
      return std::fprintf(f, "%6ld,", static_cast<long>(t.rounded[static_cast<std::size_t>(k)])) > 0;
    });
  }
  ok = ok && std::fputs("\nend\n", f) >= 0;
  // Closing comes first in the test, so the file is closed even after a failed write, and data
  // lost at closing also gives 1005.
  if (std::fclose(f) != 0 || !ok) return 1005;
  return 0;
}

// Both stems are input and result: they are snapped to a measured class before the file is opened,
// so they can have changed even when 1002 is returned.
int write_standard_stems(const StemList& xs, const StemList& ys, const AnalysisParameters& a,
                         const std::string& target_path, long& x_stem, long& y_stem) {
  StemTable tx, ty;
  if (new_stem_table(tx) || new_stem_table(ty)) return 1004;
  if (int st = measure_stem_widths(xs, tx, a, 'x')) return st;
  if (int st = measure_stem_widths(ys, ty, a, 'y')) return st;
  tx.count = std::min(tx.count, 12);
  ty.count = std::min(ty.count, 12);
  auto snap_to = [](const StemTable& t, long& stem) {
    if (t.count <= 0) return;
    int best = 0;
    for (int k = 0; k < t.count; ++k) {
      // An exact match keeps the stem. Otherwise the nearest class wins and a tie goes to the
      // earlier one: 85 between 80 and 90, in that order, becomes 80. An empty table changes
      // nothing.
      if (t.rounded[static_cast<std::size_t>(k)] == stem) return;
      if (std::labs(t.rounded[static_cast<std::size_t>(k)] - stem) < std::labs(t.rounded[static_cast<std::size_t>(best)] - stem))
        best = k;
    }
    stem = t.rounded[static_cast<std::size_t>(best)];
  };
  snap_to(tx, x_stem);
  snap_to(ty, y_stem);
  std::string path = target_path;
  // Only the last two characters are exchanged, so "font.be" becomes "font.st"; a shorter path is
  // used unchanged.
  if (path.size() >= 2) path.replace(path.size() - 2, 2, "st");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 1002;
  // The y measurements supply stdhw and hstem, the x measurements stdvw and vstem.
  std::fprintf(f, "stdhw%6ld,\n", y_stem);
  std::fprintf(f, "stdvw%6ld,", x_stem);
  write_numbers(f, "hstem", ty.count, [&](int k) {
    return std::fprintf(f, "%6ld,", static_cast<long>(ty.rounded[static_cast<std::size_t>(k)])) > 0;
  });
  write_numbers(f, "vstem", tx.count, [&](int k) {
    return std::fprintf(f, "%6ld,", static_cast<long>(tx.rounded[static_cast<std::size_t>(k)])) > 0;
  });
  std::fputs("\n", f);
  std::fclose(f);
  return 0;
}
