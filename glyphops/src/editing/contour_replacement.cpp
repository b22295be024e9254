// Contour replacement.
#include "contour_replacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "char_geometry.h"
#include "contour_identification.h"
#include "corvex_glyph.h"
#include "glyph_header.h"
#include "outline_toolbox.h"

namespace {

// Largest point count per character that core accepts; a longer list ends it with status 1.
constexpr int kWorkPoints = 10000;

// One character's point lists and contour-header area, as the core works on them.
struct Character {
  // The three arrays are borrowed from the caller and rewritten in place. They are indexed from 0,
  // while the contour headers number points from 1.
  short* k;
  float* x;
  float* y;
  // Points in use, not the room of the arrays.
  int n;
  // Owned by the struct. The headers in it go stale as soon as points move, so each rewrite ends
  // with a rebuild.
  std::vector<std::int16_t> area;
};

// first and last are 1-based point numbers, both inclusive.
struct Contour {
  int first, last, level;
};

// Reads the headers in their stored order and drops those that fail to read or whose range does
// not fit 1..n. After a drop, positions in the result no longer equal header numbers.
std::vector<Contour> contours_of(const Character& c) {
  std::vector<Contour> out;
  // The leading length counts 2 words plus 6 per contour: 14 gives (14 - 2) / 6 = 2 contours,
  // while 2 or less gives none.
  const int count = (char_geometry::get_pair(c.area.data()) - 2) / 6;
  for (int j = 1; j <= count; ++j) {
    int sense, level, first, last, st;
    qk4poi_(c.area.data(), j, sense, level, first, last, st);
    if (st != 0 || first < 1 || last > c.n || last < first) continue;
    out.push_back({first, last, level});
  }
  return out;
}

int rebuild(Character& c) {
  int status = 0;
  fkhqk_(c.k, c.x, c.y, c.n, c.area.data(), static_cast<int>(c.area.size()), status);
  return status;
}

// Rewrites the contours in the given order (the points before the first contour stay).
int rewrite(Character& c, const std::vector<Contour>& all, const std::vector<int>& order) {
  // The new order is collected in separate lists because writing straight into the arrays would
  // overwrite points still to be read.
  std::vector<short> k;
  std::vector<float> x, y;
  // If the first contour starts at point 3, points 1 and 2 are the prefix. Without contours the
  // whole list is kept.
  const int prefix = all.empty() ? c.n : all.front().first - 1;
  for (int i = 0; i < prefix; ++i) {
    k.push_back(c.k[i]);
    x.push_back(c.x[i]);
    y.push_back(c.y[i]);
  }
  // Entries of order are 0-based indexes into all. Each contour must appear exactly once, since
  // c.n does not change: a missing one would leave old points at the tail.
  for (int j : order)
    for (int p = all[j].first; p <= all[j].last; ++p) {
      k.push_back(c.k[p - 1]);
      x.push_back(c.x[p - 1]);
      y.push_back(c.y[p - 1]);
    }
  for (std::size_t i = 0; i < k.size() && static_cast<int>(i) < c.n; ++i) {
    c.k[i] = k[i];
    c.x[i] = x[i];
    c.y[i] = y[i];
  }
  return rebuild(c);
}

}  // namespace

// Decides by majority over at most five sample points of the second contour, each tested against
// the first; a result of -1 counts as inside.
void contour_inside_(const int& first1, const int& last1, const int& first2, const int& last2,
                     const short* /*kinds*/, const float* x, const float* y, int& inside) {
  inside = 0;
  // Keeps a contour from being reported as lying inside itself.
  if (first2 == first1 || last2 == last1) return;
  const int d = last2 - first2;
  const int m = std::min(d, 5);
  // A single-point contour has d = 0; leaving here also avoids the division by m = 0 below.
  if (m < 1) return;
  int count = 0;
  for (int j = 1; j <= m; ++j) {
    // Spreads the samples evenly and stops short of the last point: with d = 10 and m = 5 the
    // offsets are 0, 2, 4, 6 and 8.
    const int p = first2 + static_cast<int>(std::lround(static_cast<double>(j - 1) * d / m));
    int result = 1;
    point_in_contour_(x, y, first1, last1, x[p - 1], y[p - 1], result);
    if (result == -1) ++count;
  }
  // Integer division makes this a strict majority: 3 of 5, or both of 2.
  if (count > m / 2) inside = 1;
}

namespace {

// Reorders by nesting level L (see the interface comment of the core); returns the
// contours and points of the first pass. A contour that neither pass takes (one of
// level L + 1 inside no contour of level L) is appended at the end, and none is taken
// twice, so that no contour is ever lost or doubled.
int gather(Character& c, int level, int& gathered_points) {
  const std::vector<Contour> all = contours_of(c);
  std::vector<int> order;
  std::vector<bool> taken(all.size(), false);
  auto take = [&](std::size_t j) {
    if (!taken[j]) {
      taken[j] = true;
      order.push_back(static_cast<int>(j));
    }
  };
  for (std::size_t j = 0; j < all.size(); ++j) {
    // With level -1 the pass takes just the contours of level 0 and no children, which core uses
    // to bring the outer contours to the front.
    const bool in = level < 0 ? all[j].level == 0 : all[j].level <= level;
    if (!in) continue;
    take(j);
    if (all[j].level == level)
      for (std::size_t d = 0; d < all.size(); ++d) {
        // A child goes directly behind the first parent that holds it. With outer contours A and B
        // and a hole h in A, level 0 gives A, h, B.
        if (all[d].level != level + 1 || taken[d]) continue;
        int inside = 0;
        contour_inside_(all[j].first, all[j].last, all[d].first, all[d].last, c.k, c.x, c.y, inside);
        if (inside) take(d);
      }
  }
  // Counted before the leftovers are appended, so both totals describe the first pass alone.
  const int gathered = static_cast<int>(order.size());
  gathered_points = 0;
  for (int j : order) gathered_points += all[j].last - all[j].first + 1;
  for (std::size_t j = 0; j < all.size(); ++j)
    if (all[j].level > level + 1) take(j);
  for (std::size_t j = 0; j < all.size(); ++j) take(j);
  rewrite(c, all, order);
  return gathered;
}

}  // namespace

void gather_contours_by_level_(const int& level, std::int16_t* area, const int& area_capacity,
                               short* kinds, float* x, float* y, const int& points,
                               int& placed_contours, int& placed_points) {
  // The points are reordered in the caller's arrays, but the headers are rebuilt in a copy, which
  // is written back below at its unchanged size.
  Character c{kinds, x, y, points, std::vector<std::int16_t>(area, area + std::max(area_capacity, 0))};
  placed_points = 0;
  placed_contours = gather(c, level, placed_points);
  std::copy(c.area.begin(), c.area.end(), area);
}

namespace {

// k (0: nothing to replace) and status 0 when the replacement can go ahead.
void core(Character& t, Character& s, int& k, int& status) {
  k = 0;
  status = 0;
  if (contours_of(t).empty() || contours_of(s).empty()) {
    status = 1;
    return;
  }
  if (t.n > kWorkPoints || s.n > kWorkPoints) {
    status = 1;
    return;
  }
  int p1 = 0, p2 = 0;
  const int o1 = gather(t, -1, p1);
  const int o2 = gather(s, -1, p2);
  // The target must have more outer contours than the source, and no more than the 64 entries of
  // partner.
  if (o2 >= o1 || o1 > 64) {
    status = 1;
    return;
  }
  const int prefix1 = contours_of(t).front().first - 1;
  const int prefix2 = contours_of(s).front().first - 1;
  if (o2 > 1) {
    const std::vector<Contour> all = contours_of(t);
    std::vector<float> keys;
    std::vector<int> order;
    for (int j = 0; j < o1; ++j) {
      float a = 0;
      int open = 0;
      contour_area_(t.x, t.y, all[j].first, all[j].last, a, open);
      keys.push_back(std::fabs(a));
      order.push_back(j);
    }
    // Sorts the outer contours by absolute area, smallest first, so orientation does not matter;
    // equal areas keep their order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    for (std::size_t j = o1; j < all.size(); ++j) order.push_back(static_cast<int>(j));
    if ((status = rewrite(t, all, order)) != 0) return;
  }
  std::vector<int> partner(64, 0);
  int contours1 = 0;
  char message[80];
  const int length = 80, mode = 1;
  // Prefix plus outer points only, so the pairing does not see the inner contours behind them.
  const int n1 = prefix1 + p1, n2 = prefix2 + p2;
  atmfil_(mode, t.k, t.x, t.y, n1, s.k, s.x, s.y, n2, partner.data(), contours1, status,
          message, length);
  if (status == 2 || status == 3) return;
  int paired = 0;
  for (int i = 0; i < o1; ++i)
    if (partner[i] != 0) ++paired;
  // Unless each outer contour of the source found a partner, k stays 0 and nothing is replaced.
  if (paired != o2) return;
  {
    const std::vector<Contour> all = contours_of(t);
    std::vector<int> order;
    // want = 0 puts the unpaired contours first, then the partners in source order. With o1 = 3,
    // o2 = 1 and partners 0, 1, 0 the order becomes 0, 2, 1.
    for (int want = 0; want <= o2; ++want)
      for (int j = 0; j < o1; ++j)
        if (partner[j] == want) order.push_back(j);
    for (std::size_t j = o1; j < all.size(); ++j) order.push_back(static_cast<int>(j));
    if (int st = rewrite(t, all, order); st != 0) {
      status = st;
      return;
    }
  }
  const int total = static_cast<int>(contours_of(t).size());
  // Puts inner contours back behind their parents, one level per pass. A pass at level L already
  // places level L + 1, so another is needed only while level L + 2 waits behind the gathered
  // ones.
  for (int level = 0; level < 64; ++level) {
    int points = 0;
    const int gathered = gather(t, level, points);
    if (gathered >= total) break;
    const std::vector<Contour> all = contours_of(t);
    bool deeper = false;
    for (std::size_t j = gathered; j < all.size(); ++j)
      if (all[j].level == level + 2) deeper = true;
    if (!deeper) break;
  }
  const std::vector<Contour> all = contours_of(t);
  const int unpaired = o1 - o2;
  int seen = 0;
  for (std::size_t j = 0; j < all.size(); ++j)
    if (all[j].level == 0 && seen++ == unpaired) {
      k = static_cast<int>(j) + 1;
      break;
    }
}

}  // namespace

void Corvex_ReplaceContours(QKCharData* target, QKCharData* source) {
  if (target == nullptr || source == nullptr || target == source) return;
  const int nt = target->PointCount(), ns = source->PointCount();
  // Growing comes before locking, so the pointers taken below belong to the enlarged arrays. The
  // guards are declared first and are therefore destroyed after the locks.
  QKExpandUpdate guard_t(target), guard_s(source);
  guard_t.ExpandSize(ns);
  guard_s.ExpandSize(nt);
  corvex::Locked<float> tx(target->m_hX), ty(target->m_hY), sx(source->m_hX), sy(source->m_hY);
  corvex::Locked<short> tk(target->m_hKinds), sk(source->m_hKinds);
  // The target may end up with nearly nt + ns points; the source keeps its count.
  if (tx.room() < nt + ns || ty.room() < nt + ns || tk.room() < nt + ns || sx.room() < ns ||
      sy.room() < ns || sk.room() < ns)
    return;
  float ht[17] = {}, hs[17] = {};
  Jorrel_CopyCharHeader(target, ht);
  Jorrel_CopyCharHeader(source, hs);
  // Six words per point leave room even if every point were a contour of its own.
  Character t{tk.get(), tx.get(), ty.get(), nt, std::vector<std::int16_t>(target->AreaLength() + 100 + 6 * nt, 0)};
  Character s{sk.get(), sx.get(), sy.get(), ns, std::vector<std::int16_t>(source->AreaLength() + 100 + 6 * ns, 0)};
  if (rebuild(t) != 0 || rebuild(s) != 0) return;  // headers that cannot be built: no change
  int k = 0, status = 0;
  core(t, s, k, status);
  // Lines the source up with the target on entry 9: with 80 in the source and 50 in the target,
  // each source x grows by 30.
  const float shift = hs[9] - ht[9];
  for (int i = 0; i < ns; ++i) s.x[i] += shift;
  if (status == 0 && k > 0) {
    // The new outline is built aside and only taken when its headers can be built.
    int start = 0, seen = 0;
    // Finds the k-th point of kind 12, the 1-based start of the part to be replaced.
    for (int i = 1; i <= nt; ++i)
      if (t.k[i - 1] == 12 && ++seen == k) {
        start = i;
        break;
      }
    if (start > 0) {
      // Points before start plus the whole source: start = 61 and ns = 25 give 85.
      const int n = ns + start - 1;
      std::vector<short> k2(t.k, t.k + start - 1);
      std::vector<float> x2(t.x, t.x + start - 1), y2(t.y, t.y + start - 1);
      for (int m = 0; m < ns; ++m) {
        k2.push_back(s.k[m]);
        x2.push_back(std::round(s.x[m]));
        y2.push_back(std::round(s.y[m]));
      }
      std::vector<std::int16_t> area(6 * n + 8, 0);
      int st = 0;
      fkhqk_(k2.data(), x2.data(), y2.data(), n, area.data(), static_cast<int>(area.size()), st);
      if (st == 0) {
        // Must be read before weite_ overwrites entry 12.
        const float old_min = ht[12];
        std::copy(k2.begin(), k2.end(), t.k);
        std::copy(x2.begin(), x2.end(), t.x);
        std::copy(y2.begin(), y2.end(), t.y);
        t.n = n;
        ht[7] = static_cast<float>(n);
        weite_(t.x, n, ht[12], ht[13]);
        weite_(t.y, n, ht[14], ht[15]);
        // Entry 9 follows the shift of the left extreme and entry 11 takes the remainder, so entry
        // 8 stays the sum of 9, 10 and 11. With entry 8 = 1000, entry 9 = 50 and x from 100..700
        // to 120..700, they become 70, 580 and 350.
        ht[9] = ht[9] + ht[12] - old_min;
        ht[10] = ht[13] - ht[12];
        ht[11] = ht[8] - ht[9] - ht[10];
        // Without this the update below would write the headers of the replaced outline.
        t.area = area;
      }
    }
  }
  Jorrel_UpdateCharHeader(target, ht);
  Jorrel_UpdateContourHeader(target, t.area.data());
  Jorrel_UpdateCharHeader(source, hs);
  Jorrel_UpdateContourHeader(source, s.area.data());
}
