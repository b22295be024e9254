// The kern value of a pair: the optical gap of the two profiles against the gap of the
// reference round letters, kept clear of collisions and blended with the current spacing.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kern_context.h"
#include "kern_pairs.h"
#include "outline_geometry.h"
#include "parse_helpers.h"

namespace {
// The root of g in 16.16 for large g (g x 65536 may not fit 32 bits).
std::int64_t wide_sqrt(std::int64_t g) {
  // Shifting g by 32 bits before taking the whole root scales the result by 65536: g = 1024 gives
  // 32 x 65536 = 2097152. g must not be negative.
  std::uint64_t n = static_cast<std::uint64_t>(g) << 32;
  std::uint64_t root = 0, bit = std::uint64_t{1} << 62;
  while (bit > n) bit >>= 2;
  while (bit) {
    // Each pass settles one binary digit of the root, from the highest down, so no floating-point
    // rounding enters the sum.
    if (n >= root + bit) {
      n -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return static_cast<std::int64_t>(root);
}
}  // namespace

// Averages the signed square roots of the gaps over the levels and squares the mean, so narrow
// levels count for more than in a plain average. Roots of 10 and 20 (gaps 100 and 400) give 15
// squared = 225, not 250. Table entries must be roots in 16.16, the scale of wide_sqrt.
std::int32_t profile_gap_energy(const std::int32_t* table, const std::int32_t* first, const std::int32_t* second,
                                int first_level, int last_level) {
  // An empty range has no gap to measure, and returning here also keeps the divisor below
  // positive.
  if (last_level < first_level) return 0;
  // A gap equal to the limit reads index kSqrtEntries, so the table must hold that entry too.
  const std::int64_t limit = 2 * 5 * kSqrtEntries;
  std::int64_t sum = 0;
  for (int l = first_level; l <= last_level; ++l) {
    // Negative where the two outlines overlap at this level; such levels are subtracted from the
    // sum.
    const std::int64_t g = static_cast<std::int64_t>(first[l]) + second[l];
    if (g > limit)
      sum += wide_sqrt(g);
    else if (g >= 0)
      sum += table[(g + 5) / 10];
    else if (g > -limit)
      sum -= table[(5 - g) / 10];
    else
      sum -= wide_sqrt(-g);
  }
  const std::int64_t m = sum / (static_cast<std::int64_t>(last_level - first_level + 1) * 65536);
  const std::int64_t sq = m * m;
  // Squaring loses the sign, so it is put back: overlapping pairs return a negative energy.
  return static_cast<std::int32_t>(m > 0 ? sq : m < 0 ? -sq : 0);
}

// Returns the new total spacing of the pair, not the kern; pair_value subtracts the current
// spacing afterwards.
std::int32_t pair_value_core(int left_low, int left_high, int right_low, int right_high, std::int32_t current,
                             const std::int32_t* P, const std::int32_t* Q, const KernMetrics* m,
                             const std::int16_t lf[4], const std::int16_t rf[4], const KernZones* z,
                             const std::int32_t* table) {
  int lo = std::max({left_low, right_low, 0});
  int hi = std::min({left_high, right_high, 99});
  if (!(lo <= m->x_third && hi >= m->x_two_thirds)) {
    // The first adjustment may change lo, while the test for hi still needs the old start. With
    // thirds at 40 and 55, a common range of 45 to 50 becomes 40 to 55.
    const int l0 = lo;
    if (!(hi > l0 && l0 <= m->x_third)) lo = std::min(l0, hi) - 5;
    if (!(l0 < hi && hi >= m->x_two_thirds)) hi = std::max(l0, hi) + 5;
    lo = std::max(lo, 0);
    hi = std::min(hi, 99);
  }
  int a = lo, b = std::min(hi, m->cap);
  const bool lower = lf[1] || rf[1];
  // One lowercase glyph is enough to measure the x-height zone only, even beside a capital. The
  // last two clamps keep b at or above the lower third mark and a at or below the upper one.
  if (lower) {
    b = std::min(b, m->x_height);
    a = std::max(a, m->baseline);
    b = std::max(b, m->x_third);
    a = std::min(a, m->x_two_thirds);
  } else if (lf[0] || rf[0]) {
    a = std::max(a, m->baseline);
    b = std::max(b, m->cap_third);
    a = std::min(a, m->cap_two_thirds);
  }
  const std::int32_t e = profile_gap_energy(table, P, Q, a, b);
  std::int32_t reference = z->lower_gap;
  const bool capital = lf[0] || rf[0];
  if (capital && !lower) reference = z->capital_gap;
  // Replaces either earlier choice for a capital next to a lowercase letter: gaps of 800 and 1000
  // give 900.
  if ((lf[0] && rf[1]) || (rf[0] && lf[1])) reference = (z->lower_gap + z->capital_gap) / 2;
  std::int32_t wanted = reference - e;
  if (lf[2] || rf[2]) wanted += z->quarter_space;
  PairGapInput in;
  in.bottom[0] = left_low, in.bottom[1] = right_low;
  in.top[0] = left_high, in.top[1] = right_high;
  in.flag1[0] = lf[0], in.flag1[1] = rf[0];
  in.flag2[0] = lf[1], in.flag2[1] = rf[1];
  in.Z[0] = m->baseline, in.Z[1] = m->x_height, in.Z[2] = m->cap, in.Z[3] = m->low;
  // The widened range goes to pair_gap, not the narrower a to b used for the energy.
  in.lo = lo, in.hi = hi;
  in.g1 = z->min_gap[0], in.g2 = z->min_gap[1];
  const std::int32_t v = pair_gap(in, P, Q, wanted);
  const std::int64_t w = z->weight;
  // With weight 0 neither the current spacing nor the reference bearings enter the result.
  if (w == 0) return v;
  auto bearing = [&](const std::int16_t* f) { return f[1] ? z->lower_bearing : z->capital_bearing; };
  // The weight is 16.16: at 32768, current 200 and v 100 give 100 + 50 = 150, to which half a
  // bearing per side is added.
  return static_cast<std::int32_t>((65536 - w) * current / 65536 + w * v / 65536) + bearing(lf) / 2 + bearing(rf) / 2;
}

std::int32_t pair_value(KernContext* c, int left, int right) {
  if (left < 0 || right < 0 || left >= c->slots || right >= c->slots) return 0;
  const GlyphProfile* L = c->profiles[left];
  const GlyphProfile* R = c->profiles[right];
  // A glyph without a profile, such as one that failed to render, leaves the pair unkerned.
  if (!L || !R) return 0;
  const std::int16_t lf[4] = {L->capital, L->lower, L->symbol, L->symbol2};
  const std::int16_t rf[4] = {R->capital, R->lower, R->symbol, R->symbol2};
  const std::int32_t current = L->rsb + R->lsb;
  return pair_value_core(L->lowest, L->highest, R->lowest, R->highest, current, L->right, R->left, &c->metrics, lf, rf,
                         &c->zones, c->sqrt_table) -
         current;
}

// The reference gaps and bearings must be set before the loop, because pair_value reads them from
// the zones. They are set even when list is null.
int kern_pair_values(KernContext* c, KernPairList* list) {
  KernZones& z = c->zones;
  const KernMetrics& m = c->metrics;
  auto profile = [&](int g) -> const GlyphProfile* { return g >= 0 && g < c->slots ? c->profiles[g] : nullptr; };
  const GlyphProfile* O = profile(z.round_capital);
  const GlyphProfile* o = profile(z.round_lower);
  z.capital_gap = O ? profile_gap_energy(c->sqrt_table, O->right, O->left, std::max(m.baseline, O->lowest),
                                         std::min(m.cap, O->highest))
                    : 1000;
  z.lower_gap = o ? profile_gap_energy(c->sqrt_table, o->right, o->left, std::max(m.baseline, o->lowest),
                                       std::min(m.x_height, o->highest))
                  : 1000;
  z.capital_bearing = O ? static_cast<std::int32_t>(static_cast<std::int64_t>(O->lsb + O->rsb) * z.weight / 65536) : 300;
  z.lower_bearing = o ? static_cast<std::int32_t>(static_cast<std::int64_t>(o->lsb + o->rsb) * z.weight / 65536) : 300;
  if (c->kana) {
    z.capital_bearing = z.lower_bearing = 0;
    // The capital gap is finished first, since the lower gap is then copied from it.
    z.capital_gap = z.capital_gap + 720 + z.tracking[0] + z.tracking[1];
    z.lower_gap = z.capital_gap;
  }
  for (int r = 0; list && r < list->rows; ++r)
    for (int k = 0; k < list->right_count[r]; ++k) {
      const int a = list->left[r], b = list->right[r][k];
      list->values[r][k] = a < 0 || b < 0 ? 0
                                          : static_cast<int>(static_cast<std::int64_t>(pair_value(c, a, b)) *
                                                             c->units_per_em / kProfileUnits);
    }
  return 0;
}
