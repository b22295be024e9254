// The hint collection: the marks that the analysis left on the points and the stem words
// of every contour group become the hint lists of the character's record.
#include <cmath>
#include <cstdlib>

#include "analysis_steps.h"

using namespace pointbit;

namespace {

// Turns the marks on points and the stem words of contour groups into entries of the hint table.
// One pass walks the stem words group by group, the other first tidies the marks at contour ends
// and then visits each point. Measured widths are matched against stem tables; a match is entered
// in a shared stem pair list, and its index goes into the hint. A status other than 0 ends the
// pass at once and is handed up to the caller.
bool has(const AnalysisOutline& o, int p, std::uint32_t bit) {
  return p >= 0 && p < o.point_count && (point_info(o, p) & bit) != 0;
}
bool valid(const AnalysisOutline& o, int p) { return p >= 0 && p < o.point_count; }

// Takes at most four words, each cut to 16 bits; places not given stay 0. A list that cannot take
// the entry gives status 17.
int add(HintTable& h, int kind, std::initializer_list<int> words) {
  std::int16_t e[4] = {};
  int i = 0;
  for (int w : words) e[i++] = static_cast<std::int16_t>(w);
  return grow_hint_list(h.Kind(kind), e) ? 17 : 0;
}

}  // namespace

// On success w is replaced by the table's width and tolerance is set, with 0 returned. Status 18
// means no match and leaves both unchanged.
int match_stem_width(const StemTable& t, double& w, double& tolerance) {
  const double a = std::fabs(w);
  const std::uint16_t sw = analysis_switches();
  // The strict mode needs at least one of the bits 1 to 4 and is switched off by kNoStrict.
  const bool strict = !(sw & analysisbit::kNoStrict) && (sw & 0x1E);
  // The standard width sits in the slot just behind the count regular entries; a table without
  // that slot has none.
  const double standard = t.count >= 0 && static_cast<std::size_t>(t.count) < t.value.size()
                              ? t.value[static_cast<std::size_t>(t.count)]
                              : 0;
  // Outside strict mode every width up to the standard is raised to it: with a standard of 80, a
  // width of 55 becomes 80.
  if (!strict && standard > 0 && standard >= a) {
    w = standard;
    tolerance = std::fabs(standard);
    return 0;
  }
  for (int i = 0; i < t.count && static_cast<std::size_t>(i) < t.tolerance.size(); ++i) {
    const double v = t.value[static_cast<std::size_t>(i)];
    // The first entry within tolerance wins, not the nearest, so table order matters. For value 90
    // and tolerance 5, a width of 94 matches and 95 does not. Strict mode also wants the value
    // below the measured width, so 88 then fails.
    if (std::fabs(w - v) < t.tolerance[static_cast<std::size_t>(i)] && (!strict || std::fabs(v) < a)) {
      w = v;
      tolerance = t.tolerance[static_cast<std::size_t>(i)];
      return 0;
    }
  }
  return 18;
}

// Only 0, 1 and 2 change places; 3 and all other numbers pass through. Callers recover the number
// as 0xFFFF minus a link, so a link of 0xFFFE gives 1 and then code 0.
int guide_zone_code(int g) {
  switch (g) {
    case 0: return 2;
    case 1: return 0;
    case 2: return 1;
    case 3: return 3;
    default: return g;
  }
}

// The entry must have room for three words, since the third is written here. It stays -1 when no
// table width fits, and the hint is added all the same.
int add_stem_hint(std::int16_t* entry, double distance, PairList& stems, const StemTable& table, int kind,
                  const AnalysisParameters& a, HintTable& hints) {
  entry[2] = -1;
  double w = distance, tol = 0;
  if (match_stem_width(table, w, tol) == 0) {
    int index = 0;
    if (int st = add_stem_pair(stems, round_half_away_int(w), round_half_away_int(tol), index, a)) return st;
    entry[2] = static_cast<std::int16_t>(index);
  }
  return grow_hint_list(hints.Kind(kind), entry) ? 17 : 0;
}

// Up and left are tested first, so a point that also has a down or right mark still gets a single
// hint of kind 20.
int add_point_mark_hint(std::uint32_t info, int point, HintTable& hints) {
  if (info & (kSideUp | kSideLeft)) return add(hints, 20, {point});
  if (info & (kSideDown | kSideRight)) return add(hints, 21, {point});
  return 0;
}

int add_chain_pair_hint(const StemTable& straight, const StemTable& hairline, const AnalysisParameters& a,
                        const AnalysisOutline& o, HintTable& hints, int word, PairList& stems, int c, int d,
                        bool x_chain) {
  const int b = a.guide_count;
  if (!valid(o, d)) return 0;
  const bool d_extremum = has(o, d, kExtrema);
  // In a y chain the top values of c name guide lines, counted down from 0xFFFF. With 4 guides,
  // 65532 to 65535 are guides and 65535 is number 0; lower values are points. An x chain knows
  // only points.
  if (x_chain || c <= 0xFFFF - b) {
    if (!valid(o, c)) return 0;
    const double dist = x_chain ? std::fabs(o.x[static_cast<std::size_t>(c)] - o.x[static_cast<std::size_t>(d)])
                                : std::fabs(o.y[static_cast<std::size_t>(c)] - o.y[static_cast<std::size_t>(d)]);
    int kind;
    const StemTable* table;
    // An extremum at d decides both the kind and the table. Otherwise an extremum at c changes
    // only the table, from straight to hairline.
    if (d_extremum) kind = x_chain ? 10 : 9, table = &hairline;
    else kind = x_chain ? 5 : 4, table = has(o, c, kExtrema) ? &hairline : &straight;
    std::int16_t e[3] = {static_cast<std::int16_t>(d), static_cast<std::int16_t>(c), -1};
    if (int st = add_stem_hint(e, dist, stems, *table, kind, a, hints)) return st;
  } else {
    if (int st = add(hints, d_extremum ? 8 : 3, {d, guide_zone_code(0xFFFF - c)})) return st;
  }
  // Side marks in the word count only for ordinary points; 0x2000 goes before 0x4000 when both are
  // set.
  if (!d_extremum && !has(o, d, kSerifTip)) {
    if (word & 0x2000) return add(hints, 21, {d});
    if (word & 0x4000) return add(hints, 20, {d});
  }
  return 0;
}

int collect_extra_hints(const AnalysisOutline& o, PairList& stems, PairList&, HintTable& hints,
                        const AnalysisParameters& a, const StemTable& hs, const StemTable& vs, const StemTable& hh,
                        const StemTable& vh) {
  // Both positions run on across the groups, because each group's words follow directly after
  // those of the previous one, led by their count. Every word must be consumed or the next group
  // starts in the wrong place.
  std::size_t px = 0, py = 0;
  const auto& X = o.stem_words_x;
  const auto& Y = o.stem_words_y;
  for (int g = 0; g < o.group_count; ++g) {
    if (px >= X.size() || py >= Y.size()) break;
    const int nx = X[px++], ny = Y[py++];
    for (int list = 0; list < 2; ++list) {
      const bool xs = list == 0;
      const auto& W = xs ? X : Y;
      std::size_t& pos = xs ? px : py;
      const int n = xs ? nx : ny;
      for (int k = 0; k < n && pos < W.size(); ++k) {
        const int word = W[pos++];
        // The low 13 bits hold the point number, so 8191 is the highest; the upper three bits are
        // marks.
        const int d = word & 0x1FFF;
        if (word & 0x8000) {
          if (pos >= W.size()) break;
          // The partner takes a word of its own that the count n does not include: n = 2 with one
          // pair and one single covers three words.
          const int c = W[pos++];
          if (int st = add_chain_pair_hint(xs ? vs : hs, xs ? vh : hh, a, o, hints, word, stems, c, d, xs)) return st;
          continue;
        }
        if (has(o, d, kExtrema) || !valid(o, d)) continue;
        if (int st = add(hints, xs ? 2 : 1, {d})) return st;
        // In the y list a serif tip gets its kind 1 hint but no side hint; in the x list it may
        // get both.
        if (!xs && has(o, d, kSerifTip)) continue;
        if (word & 0x2000) {
          if (int st = add(hints, 21, {d})) return st;
        } else if (word & 0x4000) {
          if (int st = add(hints, 20, {d})) return st;
        }
      }
    }
  }
  return 0;
}

int add_serif_hint(PairList& stems, const StemTable& serif, const AnalysisParameters& a, HintTable& hints,
                   const AnalysisOutline& o, int j, int t) {
  if (t == j || !valid(o, t) || !valid(o, j)) return 0;
  // The serif may run either way through the point numbers, so the step follows the position of t
  // relative to j.
  const int step = t < j ? -1 : 1;
  double lo = o.x[static_cast<std::size_t>(j)], hi = lo;
  for (int p = j;; p += step) {
    lo = std::min(lo, o.x[static_cast<std::size_t>(p)]);
    hi = std::max(hi, o.x[static_cast<std::size_t>(p)]);
    if (p == t) break;
  }
  // The width is the x extent of all points passed, not the distance between the ends: x values
  // 100, 90, 130 give 40.
  double w = hi - lo, tol = 0;
  int reference = -1;
  if (match_stem_width(serif, w, tol) == 0) {
    int index = 0;
    if (int st = add_stem_pair(stems, round_half_away_int(w), round_half_away_int(tol), index, a)) return st;
    reference = index;
  }
  int zone = -1;
  // On a guide line the link of t holds 0xFFFF minus the guide number; otherwise the zone stays
  // -1.
  if (has(o, t, kOnGuideLine)) zone = guide_zone_code(0xFFFF - o.link[static_cast<std::size_t>(t)]);
  return add(hints, 15, {t, j, reference, zone});
}

int collect_outline_hints(AnalysisOutline& o, HintTable& hints, PairList& stems, PairList&,
                          const AnalysisParameters& a, const StemTable& hc, const StemTable& vc,
                          const StemTable& serif) {
  const std::uint32_t clear = kBits16To22 | kSides;
  for (int c = 0; c < o.contour_count; ++c) {
    const int f = contour_first(o, c), l = contour_last(o, c);
    if (l <= f) continue;
    std::uint32_t& L = point_info(o, l);
    // The last point gives up its extremum and peak marks, together with its side marks, so the
    // main loop makes no such hint there.
    if (L & kExtrema) L &= ~(kExtrema | clear);
    if (L & kPeaks) L &= ~(kPeaks | clear);
    std::uint32_t& F = point_info(o, f);
    if (F & kSerifFoot) {
      // Only one end keeps the serif foot. If the point after the first lies in the serif, the
      // last point loses the mark; otherwise the first point does.
      std::uint32_t& target = (f + 1 <= l && (point_info(o, f + 1) & kInSerif)) ? L : F;
      target &= ~(kSerifFoot | kSerifTip | clear);
    }
    if (F & kSerifTip) F &= ~(kSerifFoot | kSerifTip | clear);
  }
  for (int j = 0; j < o.point_count; ++j) {
    // This copy must be taken after the loop above, or the marks cleared there would still produce
    // hints.
    const std::uint32_t info = point_info(o, j);
    // The marks decide what p means: a partner's point number, or 0xFFFF minus a guide number
    // under kOnGuideLine.
    const int p = o.link[static_cast<std::size_t>(j)];
    if (int st = add_point_mark_hint(info, j, hints)) return st;
    if (info & kTopBottomPeak) {
      const int zone = (info & kOnGuideLine) ? guide_zone_code(0xFFFF - p) : -1;
      if (int st = add(hints, 14, {j, zone})) return st;
    }
    if (info & kSidePeak)
      if (int st = add(hints, 13, {j})) return st;
    if (info & kSerifFoot)
      if (int st = add_serif_hint(stems, serif, a, hints, o, j, p)) return st;
    if ((info & kXExtrema) && !(info & kNoHint)) {
      // A positioned point with a valid partner becomes a stem of kind 10; without one it is
      // entered alone as kind 7. The y branch is separate, so one point can yield both an x and a
      // y hint.
      if ((info & kPositioned) && valid(o, p)) {
        std::int16_t e[3] = {static_cast<std::int16_t>(j), static_cast<std::int16_t>(p), -1};
        if (int st = add_stem_hint(e, std::fabs(o.x[static_cast<std::size_t>(p)] - o.x[static_cast<std::size_t>(j)]),
                                   stems, vc, 10, a, hints))
          return st;
      } else if (int st = add(hints, 7, {j})) {
        return st;
      }
    }
    if ((info & kYExtrema) && !(info & kNoHint)) {
      if ((info & kPositioned) && valid(o, p)) {
        std::int16_t e[3] = {static_cast<std::int16_t>(j), static_cast<std::int16_t>(p), -1};
        if (int st = add_stem_hint(e, std::fabs(o.y[static_cast<std::size_t>(p)] - o.y[static_cast<std::size_t>(j)]),
                                   stems, hc, 9, a, hints))
          return st;
      } else if (info & kOnGuideLine) {
        if (int st = add(hints, 8, {j, guide_zone_code(0xFFFF - p)})) return st;
      } else if (int st = add(hints, 6, {j})) {
        return st;
      }
    }
    if (info & kCounterStem) {
      const int k = (info & kVerticalCounter) ? 19 : 18;
      if (int st = add(hints, k, {j, o.counter_partner[static_cast<std::size_t>(j)], -1})) return st;
    }
  }
  return 0;
}
