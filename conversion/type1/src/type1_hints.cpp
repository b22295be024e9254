// Per-character hints of the Type 1 generator: stem pruning, hint groups, stem commands
// and the counter lists of QB characters.
#include <algorithm>
#include <new>

#include "type1_charstrings.h"
#include "type1_hints.h"

namespace {

// A stem's width may be negative, so its position is not always the lower edge. These two helpers
// put the edges in order: position 700 with width -20 gives lower 680 and upper 700. At width 0
// both return the position.
int lower_edge(const HintStem& s) { return s.width > 0 ? s.position : s.position + s.width; }
int upper_edge(const HintStem& s) { return s.width > 0 ? s.position + s.width : s.position; }

// Holds the 1-based number of the hint group valid at a point, one word per direction; 0 means no
// group. Direction 0 is the horizontal stems, 1 the vertical ones.
std::int16_t& group_word(HintPoint& p, int dir) { return dir == 0 ? p.spare[1] : p.spare[2]; }
// Holds the 1-based number of the stem a point refers to in the list of its direction; 0 means
// none. Pruning and grouping both go through this word, so stem numbers must not shift between
// them.
std::int16_t& stem_word(HintPoint& p, int dir) { return dir == 0 ? p.hstem : p.vstem; }

// Charstring operands come before their operator, so the order is position, width, command.
void write_one(const T1GroupStem& s, int op, std::vector<std::uint8_t>& out) {
  encode_charstring_number(s.position, out);
  encode_charstring_number(s.width, out);
  encode_charstring_operator(op, out);
}

void write_group(const T1HintGroup& g, int op, std::vector<std::uint8_t>& out) {
  for (int i = 0; i < g.count; ++i) write_one(g.stems[static_cast<std::size_t>(i)], op, out);
}

// Three stems of which the first and third have one width and whose middles are evenly
// spaced.
bool is_stem3(const T1HintGroup& g) {
  if (g.count != 3) return false;
  const T1GroupStem &a = g.stems[0], &b = g.stems[1], &c = g.stems[2];
  if (a.width != c.width) return false;
  // Twice the middle is compared, which avoids halves when a width is odd. Stems 0/20, 95/30 and
  // 200/20 give 20, 220 and 420, both steps 200, so they qualify although the middle stem is
  // wider.
  const long ma = 2L * a.position + a.width, mb = 2L * b.position + b.width, mc = 2L * c.position + c.width;
  return mb - ma == mc - mb;
}

// The three-stem command takes six operands and one operator in place of three separate commands.
// Groups that fail is_stem3 are written stem by stem.
void write_with_stem3(const T1HintGroup& g, int op, int op3, std::vector<std::uint8_t>& out) {
  if (!is_stem3(g)) return write_group(g, op, out);
  for (int i = 0; i < 3; ++i) {
    encode_charstring_number(g.stems[static_cast<std::size_t>(i)].position, out);
    encode_charstring_number(g.stems[static_cast<std::size_t>(i)].width, out);
  }
  encode_charstring_operator(op3, out);
}

T1HintGroup list_as_group(const T1StemList& l) {
  T1HintGroup g;
  for (int i = 0; i < l.count; ++i)
    if (l.Kept(i)) {
      const HintStem& s = l.stems[static_cast<std::size_t>(i)];
      // The number is the place in the full list, with dropped stems counted, so it agrees with
      // the stem numbers in the points.
      g.stems[static_cast<std::size_t>(g.count++)] = {s.position, s.width, static_cast<std::int16_t>(i + 1)};
    }
  return g;
}

}  // namespace

// The count ends after the last stem that is not 0/0. Empty stems before it stay in place, because
// points refer to stems by number: 0/0, 100/20, 0/0 gives a count of 2. Input beyond kHintStemMax
// is ignored.
void T1StemList::Assign(std::span<const HintStem> found) {
  count = 0;
  dropped.fill(false);
  const int n = std::min<int>(static_cast<int>(found.size()), kHintStemMax);
  for (int i = 0; i < n; ++i) {
    stems[static_cast<std::size_t>(i)] = found[static_cast<std::size_t>(i)];
    if (found[static_cast<std::size_t>(i)].position != 0 || found[static_cast<std::size_t>(i)].width != 0) count = i + 1;
  }
  for (int i = count; i < kHintStemMax; ++i) stems[static_cast<std::size_t>(i)] = {};
}

bool stems_overlap(const HintStem& a, const HintStem& b) {
  const int al = lower_edge(a), au = upper_edge(a), bl = lower_edge(b), bu = upper_edge(b);
  return (al >= bl && al < bu) || (bl >= al && bl < au);
}

// For each direction, sums the straight outline lying on each stem's edges, drops stems with none,
// then settles overlaps in favour of the longer sum. The overlap tests compare only a later stem's
// lower edge with an earlier upper edge, so they rely on a list in ascending order. The result is
// always 0.
int prune_idle_stems(std::span<HintPoint> points, int count, T1StemList& hstems, T1StemList& vstems) {
  const int n = std::clamp(count, 0, static_cast<int>(points.size()));
  for (int dir = 0; dir < 2; ++dir) {
    T1StemList& list = dir == 0 ? hstems : vstems;
    std::vector<long> length(static_cast<std::size_t>(list.count), 0);
    for (int i = 0; i < n; ++i) {
      const HintPoint& r = points[static_cast<std::size_t>(i)];
      if (r.kind == 12) continue;
      const int along = dir == 0 ? r.dy : r.dx;
      // Only movements parallel to the stem count: for horizontal stems dy must be 0, and the
      // length is the amount of dx.
      if (along != 0) continue;
      const int at = dir == 0 ? r.y : r.x;
      const int moved = dir == 0 ? std::abs(static_cast<int>(r.dx)) : std::abs(static_cast<int>(r.dy));
      for (int s = 0; s < list.count; ++s) {
        const HintStem& st = list.stems[static_cast<std::size_t>(s)];
        // Either edge earns the length. A movement of dx -50 at y 700 adds 50 to stem 680/20, and
        // also to any other stem with an edge at 700.
        if (at == st.position || at == st.position + st.width) length[static_cast<std::size_t>(s)] += moved;
      }
    }
    // A dropped stem is flagged, not erased, so the numbers of the others remain valid. Points
    // that referred to it are reset to 0, otherwise they would still name a dead stem.
    auto drop = [&](int s) {
      list.dropped[static_cast<std::size_t>(s)] = true;
      for (int i = 0; i < n; ++i) {
        std::int16_t& w = stem_word(points[static_cast<std::size_t>(i)], dir);
        if (w == s + 1) w = 0;
      }
    };
    // Idle stems go first so that they take no part in the overlap contest below.
    for (int s = 0; s < list.count; ++s)
      if (!list.dropped[static_cast<std::size_t>(s)] && length[static_cast<std::size_t>(s)] == 0) drop(s);
    int last_kept = -1;
    for (int s = 0; s < list.count; ++s) {
      if (list.dropped[static_cast<std::size_t>(s)]) continue;
      const HintStem& st = list.stems[static_cast<std::size_t>(s)];
      // The kept stem was already compared with this one and was at least as long, so no second
      // comparison of lengths is needed.
      if (last_kept >= 0 && lower_edge(st) < upper_edge(list.stems[static_cast<std::size_t>(last_kept)])) {
        drop(s);
        continue;
      }
      bool beaten = false;
      // A stem gives way only to a strictly longer later one; on a tie the earlier stays. With
      // 0..20 at length 100, 10..30 at 300 and 25..45 at 200, the first is beaten, the second is
      // kept and the third is dropped for overlapping it.
      for (int o = s + 1; o < list.count && !beaten; ++o) {
        if (list.dropped[static_cast<std::size_t>(o)]) continue;
        if (lower_edge(list.stems[static_cast<std::size_t>(o)]) < upper_edge(st) &&
            length[static_cast<std::size_t>(o)] > length[static_cast<std::size_t>(s)])
          beaten = true;
      }
      if (beaten) drop(s);
      else last_kept = s;
    }
  }
  return 0;
}

// Walks the points in order and collects their stems in the current group until one overlaps a
// stem already there, which opens a new group. If stems 1 and 3 overlap and stem 2 is clear of
// both, the references 1, 2, 3, 1 give the groups 1, 1, 2, 3: earlier groups are not searched
// again. On an error both counts remain 0, although the vectors may be partly filled.
int build_hint_groups(std::span<HintPoint> points, int count, const T1StemList& hstems, const T1StemList& vstems,
                      std::vector<T1HintGroup>& hgroups, int& hcount, std::vector<T1HintGroup>& vgroups,
                      int& vcount) {
  hcount = vcount = 0;
  const int n = std::clamp(count, 0, static_cast<int>(points.size()));
  try {
    hgroups.clear();
    vgroups.clear();
    for (int dir = 0; dir < 2; ++dir) {
      const T1StemList& list = dir == 0 ? hstems : vstems;
      std::vector<T1HintGroup>& groups = dir == 0 ? hgroups : vgroups;
      for (int i = 0; i < n; ++i) {
        HintPoint& r = points[static_cast<std::size_t>(i)];
        // Cleared before the checks, so a point without a usable stem keeps no group number from
        // an earlier run.
        group_word(r, dir) = 0;
        const int ref = stem_word(r, dir);
        if (ref <= 0 || ref > list.count || list.dropped[static_cast<std::size_t>(ref - 1)]) continue;
        const HintStem& st = list.stems[static_cast<std::size_t>(ref - 1)];
        const T1GroupStem entry{st.position, st.width, static_cast<std::int16_t>(ref)};
        if (groups.empty()) {
          groups.emplace_back();
          groups.back().stems[0] = entry;
          groups.back().count = 1;
        } else {
          // This reference must not be used after the emplace_back below, which may move the
          // groups in memory.
          T1HintGroup& g = groups.back();
          bool present = false, overlapping = false;
          for (int k = 0; k < g.count; ++k) {
            const T1GroupStem& o = g.stems[static_cast<std::size_t>(k)];
            if (o.number == ref) present = true;
            else if (stems_overlap({o.position, o.width}, st)) overlapping = true;
          }
          if (!present && overlapping) {
            if (static_cast<int>(groups.size()) >= kT1HintGroupMax) return kT1TooManyGroups;
            groups.emplace_back();
            groups.back().stems[0] = entry;
            groups.back().count = 1;
          } else if (!present && g.count < kHintStemMax) {
            int at = g.count;
            // Stems are kept in ascending number whatever order the points name them in: adding 3
            // to a group of 1 and 4 gives 1, 3, 4.
            while (at > 0 && g.stems[static_cast<std::size_t>(at - 1)].number > ref) {
              g.stems[static_cast<std::size_t>(at)] = g.stems[static_cast<std::size_t>(at - 1)];
              --at;
            }
            g.stems[static_cast<std::size_t>(at)] = entry;
            ++g.count;
          }
        }
        group_word(r, dir) = static_cast<std::int16_t>(groups.size());
      }
    }
    hcount = static_cast<int>(hgroups.size());
    vcount = static_cast<int>(vgroups.size());
    return 0;
  } catch (const std::bad_alloc&) {
    return kT1NoMemory;
  }
}

void write_hstems(const T1HintGroup& group, std::vector<std::uint8_t>& out) {
  write_with_stem3(group, t1op::hstem, t1op::hstem3, out);
}
void write_vstems(const T1HintGroup& group, std::vector<std::uint8_t>& out) {
  write_with_stem3(group, t1op::vstem, t1op::vstem3, out);
}
// Unlike write_hstems, this does not look for the three-stem form; emit_hint_replacement uses it
// when the character has several groups.
void write_hstem_group(const T1HintGroup& group, std::vector<std::uint8_t>& out) {
  write_group(group, t1op::hstem, out);
}
void write_vstem_group(const T1HintGroup& group, std::vector<std::uint8_t>& out) {
  write_group(group, t1op::vstem, out);
}
void write_hstem_list(const T1StemList& stems, std::vector<std::uint8_t>& out) { write_hstems(list_as_group(stems), out); }
void write_vstem_list(const T1StemList& stems, std::vector<std::uint8_t>& out) { write_vstems(list_as_group(stems), out); }

// Writes the call of subroutine 4 and then the stems of the chosen groups. Group numbers are
// 1-based; 0 or a number beyond the count writes no stems for that direction, but the call is
// written all the same.
void emit_hint_replacement(std::span<const T1HintGroup> hgroups, int hcount, std::span<const T1HintGroup> vgroups,
                           int vcount, int hgroup, int vgroup, std::vector<std::uint8_t>& out) {
  encode_charstring_number(4, out);
  encode_charstring_operator(t1op::callsubr, out);
  // The counts are limited to the spans, so the range checks below also protect the indexing.
  hcount = std::min<int>(hcount, static_cast<int>(hgroups.size()));
  vcount = std::min<int>(vcount, static_cast<int>(vgroups.size()));
  if (hcount > 0 && hgroup >= 1 && hgroup <= hcount) {
    const T1HintGroup& g = hgroups[static_cast<std::size_t>(hgroup - 1)];
    if (hcount == 1) write_hstems(g, out);
    else write_hstem_group(g, out);
  }
  if (vcount > 0 && vgroup >= 1 && vgroup <= vcount) {
    const T1HintGroup& g = vgroups[static_cast<std::size_t>(vgroup - 1)];
    if (vcount == 1) write_vstems(g, out);
    else write_vstem_group(g, out);
  }
}

// Builds one list for the y direction and then one for x, each opening with its number of groups.
// A group is its sorted edges written as a start and differences, with the last pair turned round
// to mark the end. Without hints, or when memory runs out, the result is empty.
void collect_qb_counters(const CharacterRecord& c, std::vector<std::int16_t>& counters, int& count) {
  counters.clear();
  count = 0;
  if (!c.hints) return;
  try {
    const int np = std::min<int>(c.points.count, static_cast<int>(std::min(c.points.x.size(), c.points.y.size())));
    // The x edges are measured from the left side of the character; y edges are taken as they are.
    const int origin = static_cast<int>(c.xmin);
    for (int dir = 0; dir < 2; ++dir) {
      const HintList& l = c.hints->Kind(dir == 0 ? 18 : 19);
      const std::vector<float>& coord = dir == 0 ? c.points.y : c.points.x;
      const int shift = dir == 0 ? 0 : origin;
      std::vector<std::vector<int>> edges(kT1CounterMax);
      int largest = 0;
      // The third word of an entry is read below, so lists with shorter entries are skipped, and
      // the count is limited to what the storage holds.
      const int entries =
          l.Words() >= 3 ? std::min<int>(l.count, static_cast<int>(l.entries.size() / static_cast<std::size_t>(l.Words()))) : 0;
      for (int e = 0; e < entries; ++e) {
        const std::int16_t* w = l.Entry(e);
        const int g = w[2];
        if (g < 1 || g >= kT1CounterMax) continue;
        if (w[0] < 0 || w[1] < 0 || w[0] >= np || w[1] >= np) continue;
        for (int k = 0; k < 2; ++k)
          edges[static_cast<std::size_t>(g)].push_back(static_cast<int>(coord[static_cast<std::size_t>(w[k])]) - shift);
        largest = std::max(largest, g);
      }
      const std::size_t count_at = counters.size();
      // A place for the number of groups, which is known only after empty group numbers have been
      // skipped.
      counters.push_back(0);
      int groups = 0;
      for (int g = 1; g <= largest; ++g) {
        std::vector<int>& e = edges[static_cast<std::size_t>(g)];
        if (e.empty()) continue;
        std::sort(e.begin(), e.end());
        const std::size_t first = counters.size();
        counters.push_back(static_cast<std::int16_t>(e[0]));
        for (std::size_t k = 1; k < e.size(); ++k) counters.push_back(static_cast<std::int16_t>(e[k] - e[k - 1]));
        // The last pair is replaced by the final edge and its distance back, so the negative value
        // ends the group. Edges 100, 120, 200, 220 become 100, 20, 80, 20 and then 100, 20, 100,
        // -20.
        if (counters.size() - first >= 2) {
          const std::size_t a = counters.size() - 2, b = counters.size() - 1;
          const std::int16_t ev = counters[a], d = counters[b];
          counters[a] = static_cast<std::int16_t>(ev + d);
          counters[b] = static_cast<std::int16_t>(-d);
        }
        ++groups;
      }
      counters[count_at] = static_cast<std::int16_t>(groups);
    }
    // Two zero group counts mean no counters at all, which is reported as an empty list.
    if (counters.size() == 2 && counters[0] == 0 && counters[1] == 0) counters.clear();
    count = static_cast<int>(counters.size());
  } catch (const std::bad_alloc&) {
    counters.clear();
    count = 0;
  }
}
