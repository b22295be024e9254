// Stem hints, ghost stems and counter groups of a character, found on its hint point
// records, and the counter stems that go into its hint table.
#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "engine_hint_stems.h"

namespace {

using Points = std::span<HintPoint>;

// The stems of one direction while they are being found (at most kHintStemMax).
struct StemStore {
  // Stems stay in order of discovery, and a stem's number is its index plus one, so a point mark
  // of 0 means no stem. These numbers hold only until sort_stems renumbers the marks.
  std::vector<HintStem> stems;
  bool Full() const { return stems.size() >= static_cast<std::size_t>(kHintStemMax); }
  int Find(int position, int width) const {
    for (std::size_t i = 0; i < stems.size(); ++i)
      if (stems[i].position == position && stems[i].width == width) return static_cast<int>(i) + 1;
    return 0;
  }
  // The first stem with an edge at v (1-based), 0 none.
  int EdgeAt(int v) const {
    // When several stems share an edge at v, the earliest added one wins, so stems made from hint
    // pairs take precedence over ghosts added after them.
    for (std::size_t i = 0; i < stems.size(); ++i)
      if (stems[i].position == v || stems[i].position + stems[i].width == v) return static_cast<int>(i) + 1;
    return 0;
  }
  // Appends a stem; its number, or 0 when the store is full.
  int Add(int position, int width) {
    // Refusing at the limit keeps the store within the fixed output span that sort_stems fills.
    if (Full()) return 0;
    stems.push_back({static_cast<std::int16_t>(position), static_cast<std::int16_t>(width)});
    return static_cast<int>(stems.size());
  }
};

// Contour start and end record of every record.
struct ContourBounds {
  // Both are indexed by record and inclusive. For kinds 12, 1, -1, 12, -1 the starts are 0, 0, 0,
  // 3, 3 and the ends 2, 2, 2, 4, 4.
  std::vector<int> start, end;
  explicit ContourBounds(Points p) : start(p.size()), end(p.size()) {
    const int n = static_cast<int>(p.size());
    for (int s = 0; s < n;) {
      int e = s;
      while (e < n && p[static_cast<std::size_t>(e)].kind != -1) ++e;
      // A last contour with no kind -1 record ends at the last record, so every record still gets
      // bounds.
      if (e >= n) e = n - 1;
      for (int i = s; i <= e; ++i) start[static_cast<std::size_t>(i)] = s, end[static_cast<std::size_t>(i)] = e;
      s = e + 1;
    }
  }
};

// Gives point i the stem number and spreads it one record to each side where the neighbour lies at
// the same coordinate, so both ends of a straight edge carry the stem. Marks are overwritten
// without a check, so a later hint pair wins over an earlier one. The first and last record of a
// contour are treated as one place, which lets the mark pass over the closing point.
template <class Coord, class Mark>
void mark_with_neighbours(Points p, const ContourBounds& b, int i, int number, Coord coord, Mark mark) {
  const int n = static_cast<int>(p.size());
  auto at = [&](int k) -> HintPoint& { return p[static_cast<std::size_t>(k)]; };
  auto same = [&](int k) { return k >= 0 && k < n && at(k).kind != 14 && coord(at(k)) == coord(at(i)); };
  const int s = b.start[static_cast<std::size_t>(i)], e = b.end[static_cast<std::size_t>(i)];
  mark(at(i)) = static_cast<std::int16_t>(number);
  if (i == s && at(i).kind == 12) {
    if (i + 1 <= e && same(i + 1)) mark(at(i + 1)) = static_cast<std::int16_t>(number);
    // The closing record takes the number without a coordinate test, as it stands for the start
    // point; the record before it is a real neighbour and is tested.
    mark(at(e)) = static_cast<std::int16_t>(number);
    if (e - 1 > s && same(e - 1)) mark(at(e - 1)) = static_cast<std::int16_t>(number);
  } else if (i == e && at(i).kind == -1) {
    if (i - 1 >= s && same(i - 1)) mark(at(i - 1)) = static_cast<std::int16_t>(number);
    mark(at(s)) = static_cast<std::int16_t>(number);
    if (s + 1 < e && same(s + 1)) mark(at(s + 1)) = static_cast<std::int16_t>(number);
  } else {
    if (i - 1 >= s && same(i - 1)) {
      mark(at(i - 1)) = static_cast<std::int16_t>(number);
      // Reaching the start record through a neighbour marks its twin at the end of the contour
      // too, and the mirrored case below does the same for the end record.
      if (i - 1 == s) mark(at(e)) = static_cast<std::int16_t>(number);
    }
    if (i + 1 <= e && same(i + 1)) {
      mark(at(i + 1)) = static_cast<std::int16_t>(number);
      if (i + 1 == e) mark(at(s)) = static_cast<std::int16_t>(number);
    }
  }
}

// Fills in points that no hint pair reached but that lie on a stem edge. Marks already set are
// kept, and a point on no edge stays at 0.
template <class Coord, class Mark>
void mark_edge_points(Points p, const StemStore& s, Coord coord, Mark mark) {
  for (HintPoint& r : p)
    if (r.kind != 14 && mark(r) == 0) mark(r) = static_cast<std::int16_t>(s.EdgeAt(coord(r)));
}

// Sorts the stems by position and width into out and renumbers the points' marks.
template <class Mark>
void sort_stems(Points p, const StemStore& s, std::span<HintStem, kHintStemMax> out, Mark mark) {
  const std::size_t m = s.stems.size();
  std::vector<std::int64_t> keys(m);
  for (std::size_t i = 0; i < m; ++i) {
    const std::int64_t pos = s.stems[i].position, w = s.stems[i].width;
    // Position and width are packed into one number. The width is subtracted for negative
    // positions so that the division below, which truncates toward zero, gives the position back:
    // -200 with width 30 becomes -20000030 and yields -200 again, while adding would give
    // -19999970 and yield -199. As a result, stems at the same negative position sort widest
    // first, the others narrowest first.
    keys[i] = pos < 0 ? pos * 100000 - w : pos * 100000 + w;
  }
  std::vector<int> order(m);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return compare_stem_keys(&keys[static_cast<std::size_t>(a)], &keys[static_cast<std::size_t>(b)]) < 0;
  });
  std::vector<std::int16_t> place(m + 1, 0);
  for (std::size_t k = 0; k < m; ++k) {
    const std::int64_t key = keys[static_cast<std::size_t>(order[k])];
    const std::int64_t pos = key / 100000;
    out[k].position = static_cast<std::int16_t>(pos);
    out[k].width = static_cast<std::int16_t>(std::llabs(key) - std::llabs(pos * 100000));
    // Maps the old number to the new one, both 1-based. If the stem at 500 was found first and the
    // one at 0 second, number 1 becomes 2 and number 2 becomes 1.
    place[static_cast<std::size_t>(order[k]) + 1] = static_cast<std::int16_t>(k + 1);
  }
  // Unused output slots are cleared so that stems of an earlier character cannot remain in them.
  for (std::size_t k = m; k < out.size(); ++k) out[k] = {};
  for (HintPoint& r : p) {
    std::int16_t& v = mark(r);
    if (v > 0 && static_cast<std::size_t>(v) <= m) v = place[static_cast<std::size_t>(v)];
  }
}

// The zone (0..3) of a zone link in its one- or two-byte form, -1 for none.
int zone_of_link(std::uint16_t v) {
  // The two-byte codes are -2, -3, -1 and -4 as unsigned words, and the one-byte codes are their
  // low bytes. In find_hint_stems the zones 0 to 3 stand for the heights z0, z1, base and z3.
  switch (v) {
    case 0xFFFE: case 254: return 0;
    case 0xFFFD: case 253: return 1;
    case 0xFFFF: case 255: return 2;
    case 0xFFFC: case 252: return 3;
    default: return -1;
  }
}

}  // namespace

// Compares instead of subtracting, because the difference of two 64-bit keys need not fit the int
// result.
int compare_stem_keys(const void* a, const void* b) {
  const std::int64_t x = *static_cast<const std::int64_t*>(a), y = *static_cast<const std::int64_t*>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

void sort_ints(std::int32_t* values, int count) {
  if (values && count > 1) std::sort(values, values + count);
}

// Runs the horizontal direction, then the vertical one, each in the same order: stems from hint
// pairs, marks on their points, fill-in of unmarked edge points, and sorting last. The hstem and
// vstem marks should be 0 on entry, since the fill-in steps leave other values alone. On return
// they are 1-based numbers into hstems and vstems.
int find_hint_stems(std::span<HintPoint> all, const HintCharMetrics& m, const HintFontWords& font, int ghosts_off,
                    const HintPairList& horizontal, const HintPairList& vertical, const HintZoneWords& zones,
                    std::span<HintStem, kHintStemMax> hstems, std::span<HintStem, kHintStemMax> vstems,
                    int link_stems) {
  const int n = std::clamp(static_cast<int>(m[1]), 0, static_cast<int>(all.size()));
  Points p = all.first(static_cast<std::size_t>(n));
  const int W = m[4], ymin = m[5], ymax = m[6];
  const int hmax = ymax - ymin;
  const int z0 = font[58], z1 = font[59], z3 = font[60];
  // The ghost width. The integer division comes first, so font[62] values from 1000 to 1999 all
  // give 20, and values from 0 to 999 give 0.
  const int g = (font[62] / 1000) * 20;
  const int base = zones[12];
  int allowance = zones[0];
  const bool ghosts = (ghosts_off & 0xFFFF) == 0;
  const bool link_flag = (link_stems & 0xFFFF) != 0;
  const ContourBounds bounds(p);
  auto ycoord = [](const HintPoint& r) { return static_cast<int>(r.y); };
  auto xcoord = [](const HintPoint& r) { return static_cast<int>(r.x); };
  auto hmark = [](HintPoint& r) -> std::int16_t& { return r.hstem; };
  auto vmark = [](HintPoint& r) -> std::int16_t& { return r.vstem; };
  auto point_at_y = [&](int v) {
    return std::any_of(p.begin(), p.end(), [&](const HintPoint& r) { return r.y == v; });
  };
  auto point_at_x = [&](int v) {
    return std::any_of(p.begin(), p.end(), [&](const HintPoint& r) { return r.x == v; });
  };

  // Horizontal stems.
  StemStore s;
  bool zone0_reached = false, zone1_reached = false;
  for (int k = 0; k < horizontal.count; ++k) {
    const auto& pr = horizontal.pairs[static_cast<std::size_t>(k)];
    int h[2];
    bool ok[2];
    for (int j = 0; j < 2; ++j) {
      const int v = pr[static_cast<std::size_t>(j)];
      ok[j] = false;
      // A value below n is a point index. A value above n is read as a zone link, which counts
      // only if some point really lies at that zone's height. A value equal to n resolves to
      // nothing.
      if (v < n) {
        h[j] = p[static_cast<std::size_t>(v)].y;
        ok[j] = true;
      } else if (v > n) {
        const int zone = zone_of_link(static_cast<std::uint16_t>(v));
        const int heights[4] = {z0, z1, base, z3};
        if (zone >= 0 && point_at_y(heights[zone])) h[j] = heights[zone], ok[j] = true;
      }
    }
    // A pair whose second end did not resolve is completed with the base height when its first
    // point lies on z0 or z1.
    if (ok[0] && !ok[1] && (h[0] == z1 || h[0] == z0)) h[1] = base, ok[1] = true;
    if (!ok[0] || !ok[1] || h[0] == h[1]) continue;
    const int low = std::min(h[0], h[1]), width = std::abs(h[0] - h[1]);
    int number = s.Find(low, width);
    if (number == 0 && width <= hmax) {
      // A pair spanning from the base to z0 or z1 covers the full height and is no stem. It only
      // records that the zone was reached, so that a ghost can be placed there: with base 0, z0
      // 700 and g 20, the pair 0..700 adds no stem but leads to a ghost at 680..700.
      const bool to_zone = low == base && (low + width == z1 || low + width == z0);
      if (!to_zone) number = s.Add(low, width);
      if (low == base && low + width == z1) zone1_reached = true;
      if (low == base && low + width == z0) zone0_reached = true;
    }
    // The pair was rejected for its height, spans base to zone, or met a full store, so its points
    // get no mark from it.
    if (number == 0) continue;
    for (int j = 0; j < 2; ++j)
      if (pr[static_cast<std::size_t>(j)] < n) mark_with_neighbours(p, bounds, pr[static_cast<std::size_t>(j)], number, ycoord, hmark);
  }
  if (ghosts) {
    // Top zones get a ghost hanging below the zone line, and the base and z3 get one standing on
    // it. An existing stem with an edge at that height makes the ghost needless.
    if ((z0 == ymax || zone0_reached) && !s.EdgeAt(z0)) s.Add(z0 - g, g);
    if ((z1 == ymax || zone1_reached) && !s.EdgeAt(z1)) s.Add(z1 - g, g);
    if (!s.EdgeAt(base)) s.Add(base, g);
    if (z3 == ymin && !s.EdgeAt(z3)) s.Add(z3, g);
  }
  // Runs after the zone ghosts so that points on their edges are marked as well, and before the
  // link ghosts, which claim only points still at 0.
  mark_edge_points(p, s, ycoord, hmark);
  if (ghosts && (link_flag || s.stems.empty())) {
    // The number low is the ghost's bottom, and check is the edge that matters: nothing is added
    // if a stem already touches it. With an owner, only that point may be marked; without one,
    // every unmarked point on either edge is.
    auto add_ghost = [&](int low, int check, HintPoint* owner) {
      if (s.EdgeAt(check)) return;
      const int number = s.Add(low, g);
      if (number == 0) return;
      auto on_edges = [&](const HintPoint& r) { return r.y == low || r.y == low + g; };
      if (owner) {
        if (on_edges(*owner) && owner->hstem == 0) owner->hstem = static_cast<std::int16_t>(number);
      } else {
        for (HintPoint& r : p)
          if (r.kind != 14 && r.hstem == 0 && on_edges(r)) r.hstem = static_cast<std::int16_t>(number);
      }
    };
    for (HintPoint& r : p) {
      const int zone = zone_of_link(r.link);
      if (zone == 0 || zone == 1) {
        const int zk = zone == 0 ? z0 : z1;
        // The ghost hangs from the higher of point and zone, so an overshoot is covered: y 712
        // over a zone of 700 with g 20 gives 692..712. A point below the zone, say at 690, leaves
        // the ghost at 680..700 and stays unmarked itself.
        const int low = std::max<int>(r.y, zk) - g;
        add_ghost(low, low + g, &r);
      } else if (zone == 2 || zone == 3) {
        // The mirror case, with the ghost standing on the lower of point and zone: y -12 under a
        // base of 0 with g 20 gives -12..8.
        const int low = std::min<int>(zone == 2 ? base : z3, r.y);
        add_ghost(low, low, &r);
      }
    }
    // The tolerance for overshoot is at least one ghost width. With zones[0] at 0 and g 20 it
    // becomes -20, and u is 20.
    allowance = std::min(allowance, -g);
    const int u = std::abs(allowance);
    if (ymin < base && allowance < ymin) add_ghost(ymin, ymin, nullptr);
    // Handles a character whose top passes the zone by less than u: z0 700 and ymax 710 give a
    // ghost at 690..710. If the z1 test below also holds, add_ghost finds the edge at ymax already
    // present and adds nothing, provided this one was stored.
    if (z0 < ymax && ymax < z0 + u) add_ghost(ymax - g, ymax, nullptr);
    if (z1 < ymax && ymax < z1 + u) add_ghost(ymax - g, ymax, nullptr);
    if (z3 >= ymin && z3 + allowance < ymin) add_ghost(ymin, ymin, nullptr);
  }
  // Must come after every mark is set, because the marks up to here are discovery numbers and all
  // later adding would still use those.
  sort_stems(p, s, hstems, hmark);

  // Vertical stems.
  StemStore v;
  for (int k = 0; k < vertical.count; ++k) {
    const auto& pr = vertical.pairs[static_cast<std::size_t>(k)];
    int h[2];
    bool ok[2];
    for (int j = 0; j < 2; ++j) {
      const int val = pr[static_cast<std::size_t>(j)];
      ok[j] = false;
      // The only value beyond the point indices accepted here is the width W itself, and only if a
      // point lies at that x. Point indices are tested first.
      if (val < n) h[j] = p[static_cast<std::size_t>(val)].x, ok[j] = true;
      else if (val == W && point_at_x(W)) h[j] = W, ok[j] = true;
    }
    if (!ok[0] || !ok[1]) continue;
    const int low = std::min(h[0], h[1]), width = std::abs(h[0] - h[1]);
    int number = v.Find(low, width);
    if (number == 0 && width <= W) number = v.Add(low, width);
    if (number == 0) continue;
    for (int j = 0; j < 2; ++j)
      if (pr[static_cast<std::size_t>(j)] < n) mark_with_neighbours(p, bounds, pr[static_cast<std::size_t>(j)], number, xcoord, vmark);
  }
  mark_edge_points(p, v, xcoord, vmark);
  // A character without vertical stems gets one spanning its whole width. It is added after the
  // marking, so no point refers to it, and find_stem_counters, which derives its stem count from
  // the marks, does not look at it.
  if (v.stems.empty()) v.Add(0, W);
  sort_stems(p, v, vstems, vmark);
  return 0;
}

namespace {

int edge_low(const HintStem& s) { return s.position; }
int edge_high(const HintStem& s) { return s.position + s.width; }

// Free length between the intervals of edge list a and edge list c, counting the points
// strictly inside each overlap (along: the coordinate of the edges; across: between low
// and high).
template <class Along, class Across>
int counter_gap(std::span<const HintPoint> points, int n, const StemEdgeList& a, const StemEdgeList& c, int low,
                int high, Along along, Across across) {
  // Sums the overlaps that no point interrupts. Edges 100..400 and 200..500 overlap over 200..400
  // and give 200 if the box between them holds no point. Points exactly on the box border do not
  // count as interrupting.
  int free = 0;
  bool overlap_seen = false;
  const int np = std::min(n, static_cast<int>(points.size()));
  for (int i = 0; i + 1 < a.count; i += 2)
    for (int j = 0; j + 1 < c.count; j += 2) {
      const int lo = std::max(a.ends[static_cast<std::size_t>(i)], c.ends[static_cast<std::size_t>(j)]);
      const int hi = std::min(a.ends[static_cast<std::size_t>(i + 1)], c.ends[static_cast<std::size_t>(j + 1)]);
      if (!(lo < hi)) continue;
      overlap_seen = true;
      bool held = false;
      for (int k = 0; k < np && !held; ++k) {
        const HintPoint& r = points[static_cast<std::size_t>(k)];
        held = along(r) > lo && along(r) < hi && across(r) > low && across(r) < high;
      }
      if (!held) free += hi - lo;
    }
  if (free > 0) return free;
  // Tells build_chains apart two kinds of failure: -1 means the edges face each other but every
  // overlap is interrupted, 0 means they do not face each other at all.
  return overlap_seen ? -1 : 0;
}

// One chain of stems of a direction: the stems (indices) and whether a counter was seen.
struct Chain {
  // Indices are 0-based here, unlike the point marks, and ascend because the qualifying stems come
  // from a sorted list.
  std::vector<int> stems;
  bool counter = false;
};

// The chains of one direction over the qualifying stems; gap(a, b) measures between stem
// a (lower) and stem b (upper).
template <class Gap>
void build_chains(std::span<const HintStem> stems, const std::vector<int>& qualifying, Gap gap, Chain& first,
                  Chain& second) {
  if (qualifying.empty()) return;
  std::vector<bool> used(stems.size(), false);
  int candidate = -1;
  // Walks upward from the chain's last stem and appends each stem that leaves a counter of more
  // than 5 units. The first walk also remembers the first stem it had to pass over for lack of a
  // gap, and that stem starts the second chain.
  auto run = [&](Chain& chain, std::size_t from, bool is_first) {
    int current = chain.stems.back();
    for (std::size_t q = from; q < qualifying.size(); ++q) {
      const int st = qualifying[q];
      // The second chain may not reuse a stem taken by the first, including stems the first one
      // dropped on a restart.
      if (!is_first && used[static_cast<std::size_t>(st)]) continue;
      const HintStem& cur = stems[static_cast<std::size_t>(current)];
      const HintStem& s = stems[static_cast<std::size_t>(st)];
      if (edge_high(cur) < edge_low(s)) {
        const int gp = gap(current, st);
        if (gp > 5) {
          chain.counter = true;
          used[static_cast<std::size_t>(st)] = true;
          chain.stems.push_back(st);
          current = st;
        } else if (gp == -1) {
          // With an interrupted gap and no counter found yet, the chain restarts at the upper
          // stem. Once a counter exists, the blocked stem is skipped and the chain keeps its last
          // stem.
          if (!chain.counter) {
            used[static_cast<std::size_t>(st)] = true;
            chain.stems.assign(1, st);
            current = st;
          }
        } else if (is_first && candidate < 0) {
          candidate = static_cast<int>(q);
        }
      } else if (is_first && candidate < 0) {
        candidate = static_cast<int>(q);
      }
    }
  };
  first.stems.assign(1, qualifying[0]);
  used[static_cast<std::size_t>(qualifying[0])] = true;
  run(first, 1, true);
  if (candidate >= 0) {
    const int st = qualifying[static_cast<std::size_t>(candidate)];
    second.stems.assign(1, st);
    used[static_cast<std::size_t>(st)] = true;
    run(second, static_cast<std::size_t>(candidate) + 1, false);
  }
}

// Writes the groups of one direction (count word, then each group's words); false when
// the words do not hold them (nothing of this direction's groups is written past the end).
void write_groups(std::span<const HintStem> stems, const Chain* chains[2], std::span<std::int16_t> words,
                  int& at) {
  // The count word is reserved first and filled in at the end, when it is known how many groups
  // fitted.
  const int count_at = at;
  if (at >= static_cast<int>(words.size())) return;
  words[static_cast<std::size_t>(at++)] = 0;
  int groups = 0;
  for (int c = 0; c < 2; ++c) {
    const Chain& ch = *chains[c];
    if (!ch.counter || ch.stems.size() < 2) continue;
    const int need = 2 * static_cast<int>(ch.stems.size());
    if (at + need > static_cast<int>(words.size())) continue;  // a group that does not fit is left out
    int prev_high = 0;
    for (std::size_t k = 0; k < ch.stems.size(); ++k) {
      const HintStem& s = stems[static_cast<std::size_t>(ch.stems[k])];
      const int b = edge_low(s), t = edge_high(s);
      int w0, w1;
      // The first stem is stored as bottom and width, the middle ones as distance from the
      // previous top and width, and the last as distance between the two tops and negated width,
      // which marks the end of the group. Stems 100..150, 250..300 and 400..450 become 100, 50,
      // 100, 50, 150, -50.
      if (k == 0) w0 = b, w1 = t - b;
      else if (k + 1 < ch.stems.size()) w0 = b - prev_high, w1 = t - b;
      else w0 = t - prev_high, w1 = -(t - b);
      words[static_cast<std::size_t>(at++)] = static_cast<std::int16_t>(w0);
      words[static_cast<std::size_t>(at++)] = static_cast<std::int16_t>(w1);
      prev_high = t;
    }
    ++groups;
  }
  words[static_cast<std::size_t>(count_at)] = static_cast<std::int16_t>(groups);
}

}  // namespace

int horizontal_counter_gap(std::span<const HintPoint> points, int n, int upper, int lower,
                           const StemCounterStorage& st, int low, int high) {
  // Out-of-range stem numbers give 0, the same answer as edges that do not face each other.
  // Otherwise the upper stem's bottom edge is compared with the lower stem's top edge, so st must
  // already hold the sorted lists.
  if (upper < 0 || lower < 0 || upper >= kHintStemMax || lower >= kHintStemMax) return 0;
  return counter_gap(points, n, st.h[static_cast<std::size_t>(upper)][0], st.h[static_cast<std::size_t>(lower)][1],
                     low, high, [](const HintPoint& r) { return static_cast<int>(r.x); },
                     [](const HintPoint& r) { return static_cast<int>(r.y); });
}

int vertical_counter_gap(std::span<const HintPoint> points, int n, int left, int right, const StemCounterStorage& st,
                         int low, int high) {
  if (left < 0 || right < 0 || left >= kHintStemMax || right >= kHintStemMax) return 0;
  return counter_gap(points, n, st.v[static_cast<std::size_t>(left)][1], st.v[static_cast<std::size_t>(right)][0],
                     low, high, [](const HintPoint& r) { return static_cast<int>(r.y); },
                     [](const HintPoint& r) { return static_cast<int>(r.x); });
}

// Collects the straight segments lying on each stem edge, picks the stems with enough edge length,
// chains them and writes the result as words for decode_counter_groups. It relies on the marks and
// sorted stems from find_hint_stems and on dx and dy being the step from the previous record.
int find_stem_counters(std::span<const HintPoint> all, int point_count, std::span<const HintStem> hstems,
                       std::span<const HintStem> vstems, std::span<std::int16_t> words, int& word_count,
                       StemCounterStorage& st) {
  const int n = std::clamp(point_count, 0, static_cast<int>(all.size()));
  std::span<const HintPoint> p = all.first(static_cast<std::size_t>(n));
  int hcount = 0, vcount = 0;
  // The highest mark in use gives the stem count, so stems sorted after the last marked one are
  // not examined.
  for (const HintPoint& r : p) hcount = std::max<int>(hcount, r.hstem), vcount = std::max<int>(vcount, r.vstem);
  hcount = std::min({hcount, kHintStemMax, static_cast<int>(hstems.size())});
  vcount = std::min({vcount, kHintStemMax, static_cast<int>(vstems.size())});
  for (auto& e : st.h) e[0] = e[1] = {};
  for (auto& e : st.v) e[0] = e[1] = {};
  auto append = [](StemEdgeList& e, int a, int b) {
    if (e.count + 2 > 2 * kEdgeIntervalMax) return;  // further intervals are not recorded
    e.ends[static_cast<std::size_t>(e.count++)] = std::min(a, b);
    e.ends[static_cast<std::size_t>(e.count++)] = std::max(a, b);
  };
  for (int i = 1; i < n; ++i) {
    const HintPoint& r = p[static_cast<std::size_t>(i)];
    // A contour start has no segment leading to it, so its record is skipped; kind 14 records take
    // no part on either end.
    if (r.kind == 12 || r.kind == 14 || p[static_cast<std::size_t>(i - 1)].kind == 14) continue;
    if (r.dy == 0) {
      for (int k = 0; k < hcount; ++k) {
        const HintStem& s = hstems[static_cast<std::size_t>(k)];
        // List 0 belongs to the edge at position and list 1 to the opposite edge. A segment starts
        // at r.x - r.dx, which is the x of the record before.
        if (s.position == r.y) append(st.h[static_cast<std::size_t>(k)][0], r.x - r.dx, r.x);
        else if (s.position + s.width == r.y) append(st.h[static_cast<std::size_t>(k)][1], r.x - r.dx, r.x);
      }
    }
    if (r.dx == 0) {
      for (int k = 0; k < vcount; ++k) {
        const HintStem& s = vstems[static_cast<std::size_t>(k)];
        if (s.position == r.x) append(st.v[static_cast<std::size_t>(k)][0], r.y - r.dy, r.y);
        else if (s.position + s.width == r.x) append(st.v[static_cast<std::size_t>(k)][1], r.y - r.dy, r.y);
      }
    }
  }
  auto cover = [](StemEdgeList& e) {
    // Sorting puts the intervals in order and keeps disjoint ones paired: 300..400 and 0..100
    // become 0, 100, 300, 400, with 200 covered.
    sort_ints(e.ends.data(), e.count);
    e.covered = 0;
    for (int i = 0; i + 1 < e.count; i += 2)
      e.covered += e.ends[static_cast<std::size_t>(i + 1)] - e.ends[static_cast<std::size_t>(i)];
  };
  for (auto& e : st.h) cover(e[0]), cover(e[1]);
  for (auto& e : st.v) cover(e[0]), cover(e[1]);
  auto qualifying = [&](const std::array<std::array<StemEdgeList, 2>, kHintStemMax>& lists,
                        std::span<const HintStem> stems, int count, bool horizontal) {
    std::vector<int> q;
    for (int k = 0; k < count; ++k) {
      const auto& e = lists[static_cast<std::size_t>(k)];
      // Both edges need at least one segment. A stem of zero width never qualifies, since its
      // segments all go to list 0.
      if (e[0].count == 0 || e[1].count == 0) continue;
      if (e[0].covered < 50 && e[1].covered < 50) continue;
      // Leaves out horizontal stems of the usual ghost width, which is 20 when font[62] is 1000.
      if (horizontal && stems[static_cast<std::size_t>(k)].width == 20) continue;
      q.push_back(k);
    }
    return q;
  };
  Chain h1, h2, v1, v2;
  build_chains(hstems, qualifying(st.h, hstems, hcount, true),
               [&](int lower, int upper) {
                 return horizontal_counter_gap(p, n, upper, lower, st, edge_high(hstems[static_cast<std::size_t>(lower)]),
                                               edge_low(hstems[static_cast<std::size_t>(upper)]));
               },
               h1, h2);
  build_chains(vstems, qualifying(st.v, vstems, vcount, false),
               [&](int left, int right) {
                 return vertical_counter_gap(p, n, left, right, st, edge_high(vstems[static_cast<std::size_t>(left)]),
                                             edge_low(vstems[static_cast<std::size_t>(right)]));
               },
               v1, v2);
  word_count = 0;
  const bool any = h1.counter || h2.counter || v1.counter || v2.counter;
  // Without any counter no words are written at all. Otherwise both directions are written,
  // horizontal first, and a direction without groups still takes its count word of 0, because the
  // decoder expects two counts.
  if (!any) return 0;
  int at = 0;
  const Chain* hc[2] = {&h1, &h2};
  const Chain* vc[2] = {&v1, &v2};
  write_groups(hstems, hc, words, at);
  write_groups(vstems, vc, words, at);
  word_count = at;
  return 0;
}

void decode_counter_groups(std::span<const std::int16_t> words, std::span<std::int16_t> directions,
                           std::span<std::int16_t> groups, std::span<std::int16_t> lows,
                           std::span<std::int16_t> highs, int& stem_count, int& group_count) {
  stem_count = 0;
  group_count = 0;
  // Stems beyond the smallest output are still parsed, which keeps the reading position right, but
  // they are not stored. If the words run out, the stems decoded so far remain.
  const std::size_t cap = std::min({directions.size(), groups.size(), lows.size(), highs.size()});
  std::size_t at = 0;
  auto word = [&](int& v) {
    if (at >= words.size()) return false;
    v = words[at++];
    return true;
  };
  for (int direction = 1; direction <= 2; ++direction) {
    int count = 0;
    if (!word(count)) return;
    for (int g = 0; g < count; ++g) {
      ++group_count;
      int prev_high = 0;
      for (bool first = true;; first = false) {
        int e = 0, w = 0;
        if (!word(e) || !word(w)) return;
        int low, high;
        // A width of zero or less ends the group, but not on its first stem, so a group has at
        // least two.
        const bool last = !first && w <= 0;
        if (first) low = e, high = e + w;
        else if (!last) low = prev_high + e, high = low + w;
        else low = prev_high + e + w, high = low - w;
        if (static_cast<std::size_t>(stem_count) < cap) {
          const std::size_t k = static_cast<std::size_t>(stem_count++);
          directions[k] = static_cast<std::int16_t>(direction);
          groups[k] = static_cast<std::int16_t>(group_count);
          lows[k] = static_cast<std::int16_t>(low);
          highs[k] = static_cast<std::int16_t>(high);
        }
        prev_high = high;
        if (last) break;
      }
    }
  }
}

int store_counter_stems(CharacterRecord& r, int stem_count, std::span<const std::int16_t> directions,
                        std::span<const std::int16_t> groups, std::span<const std::int16_t> lows,
                        std::span<const std::int16_t> highs) {
  if (!r.hints) return 0;
  HintList& h18 = r.hints->Kind(18);
  HintList& h19 = r.hints->Kind(19);
  // Emptying both lists first keeps a repeated run from piling up entries.
  h18.count = h19.count = 0;
  const int np = std::min<int>(r.points.count, static_cast<int>(std::min(r.points.x.size(), r.points.y.size())));
  const int m = std::min({stem_count, static_cast<int>(directions.size()), static_cast<int>(groups.size()),
                          static_cast<int>(lows.size()), static_cast<int>(highs.size())});
  for (int i = 0; i < m; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const bool horizontal = directions[k] == 1;
    const std::vector<float>& c = horizontal ? r.points.y : r.points.x;
    // Each counter stem must be traced back to a pair of points, because the stored entry holds
    // point indices and not coordinates. The kinds are tried in this order and the first match
    // wins; a stem that matches no pair is dropped without an error.
    const int kinds[3] = {horizontal ? 4 : 5, horizontal ? 9 : 10, horizontal ? 11 : 12};
    bool found = false;
    for (int kind : kinds) {
      const HintList& l = r.hints->Kind(kind);
      for (int e = 0; e < l.count && !found; ++e) {
        const int a = l.Entry(e)[0], b = l.Entry(e)[1];
        if (a < 0 || b < 0 || a >= np || b >= np) continue;
        // Coordinates are cut to whole units before comparing, so the record must be in the same
        // 1000-unit scale as lows and highs.
        const int ca = static_cast<int>(c[static_cast<std::size_t>(a)]);
        const int cb = static_cast<int>(c[static_cast<std::size_t>(b)]);
        int lo_pt = -1, hi_pt = -1;
        if (ca == lows[k] && cb == highs[k]) lo_pt = a, hi_pt = b;
        else if (cb == lows[k] && ca == highs[k]) lo_pt = b, hi_pt = a;
        if (lo_pt < 0) continue;
        // The lower point is stored first, whichever way round the hint pair was, followed by the
        // group number.
        const std::int16_t entry[3] = {static_cast<std::int16_t>(lo_pt), static_cast<std::int16_t>(hi_pt),
                                       groups[k]};
        if (grow_hint_list(horizontal ? h18 : h19, entry) != 0) return 17;
        found = true;
      }
      if (found) break;
    }
  }
  return 0;
}
