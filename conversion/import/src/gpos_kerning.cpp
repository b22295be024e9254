// Pair kerning from GPOS: the 'kern' features' lookups of type 2 (and type 9 extensions
// that hold type 2), read into one pair list. Within a lookup the first subtable that
// covers a pair decides it; the values of several lookups add up, as a shaper applies them.
#include "gpos_kerning.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "byte_reader.h"

namespace {
using Bytes = byteio::ByteReader;

// A font has at most 65536 glyphs; a table that claims more is damaged, and the pair
// list stays within what a kerning file can carry.
constexpr std::size_t kMaxCovered = 65536;
// This is 2097152 pairs. It is checked against the sums and the decided set alike, because pairs
// with value 0 enter only the latter.
constexpr std::size_t kMaxPairs = 1u << 21;

// Each set bit in the low byte stands for one 16-bit field, so format 0x0005 takes 4 bytes and
// format 0 takes none.
int value_record_size(std::uint16_t format) { return 2 * __builtin_popcount(format & 0xFF); }

// The XAdvance of a value record (0 when the format has none).
std::int16_t x_advance(const Bytes& b, std::uint64_t record, std::uint16_t format) {
  if (!(format & 0x0004)) return 0;
  // Fields are stored in bit order, so only those of the two lower bits can precede the advance:
  // format 0x0007 puts it at byte 4, format 0x0004 at byte 0.
  const int before = __builtin_popcount(format & 0x0003);
  return static_cast<std::int16_t>(b.u16(record + 2 * before));
}

// The glyphs of a coverage table in coverage order; false when it is damaged.
bool coverage(const Bytes& b, std::uint64_t at, std::vector<std::uint16_t>& out) {
  // Glyphs are appended in table order, since pair_subtable uses a glyph's position in the list to
  // pick its pair set.
  if (!b.has(at, 4)) return false;
  const std::uint16_t format = b.u16(at), count = b.u16(at + 2);
  if (format == 1) {
    if (!b.has(at + 4, 2ull * count)) return false;
    for (std::uint16_t i = 0; i < count; ++i) out.push_back(b.u16(at + 4 + 2ull * i));
    return true;
  }
  if (format == 2) {
    if (!b.has(at + 4, 6ull * count)) return false;
    for (std::uint16_t i = 0; i < count; ++i) {
      const std::uint16_t first = b.u16(at + 4 + 6ull * i), last = b.u16(at + 6 + 6ull * i);
      // The counter is wider than a glyph index; a 16-bit one would wrap at 0xFFFF and never pass
      // a range that ends there.
      for (std::uint32_t g = first; g <= last; ++g) {
        if (out.size() >= kMaxCovered) return false;
        out.push_back(static_cast<std::uint16_t>(g));
      }
    }
    return true;
  }
  return false;
}

// The classes of a class definition (glyphs not listed are class 0); false when damaged.
bool class_def(const Bytes& b, std::uint64_t at, std::map<std::uint16_t, std::uint16_t>& out) {
  if (!b.has(at, 4)) return false;
  const std::uint16_t format = b.u16(at);
  if (format == 1) {
    if (!b.has(at, 6)) return false;
    const std::uint16_t start = b.u16(at + 2), count = b.u16(at + 4);
    if (!b.has(at + 6, 2ull * count)) return false;
    // A run that would go beyond glyph 0xFFFF is cut there instead of wrapping round to glyph 0.
    for (std::uint32_t i = 0; i < count && start + i <= 0xFFFF; ++i)
      out[static_cast<std::uint16_t>(start + i)] = b.u16(at + 6 + 2ull * i);
    return true;
  }
  if (format == 2) {
    const std::uint16_t count = b.u16(at + 2);
    if (!b.has(at + 4, 6ull * count)) return false;
    std::size_t listed = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
      const std::uint64_t r = at + 4 + 6ull * i;
      const std::uint16_t first = b.u16(r), last = b.u16(r + 2), cls = b.u16(r + 4);
      for (std::uint32_t g = first; g <= last; ++g) {
        // Counts every glyph visited, not the distinct map entries, so overlapping ranges cannot
        // keep the loop running far beyond one font's worth of glyphs.
        if (++listed > kMaxCovered) return false;
        out[static_cast<std::uint16_t>(g)] = cls;
      }
    }
    return true;
  }
  return false;
}

// Lives for one lookup, so an earlier subtable blocks later ones of the same lookup but not those
// of the next. The second set stands for all pairs of a first glyph without listing them.
struct LookupState {
  std::set<std::pair<std::uint16_t, std::uint16_t>> decided;  // pairs an earlier subtable matched
  std::set<std::uint16_t> all_decided;                        // first glyphs a class subtable took
};

using PairSums = std::map<std::pair<std::uint16_t, std::uint16_t>, int>;

// Adds the pairs of one type 2 subtable to the sums, with offsets counted from the subtable's
// start. Damage is counted and ends the subtable or skips the broken pair set; pairs taken before
// it stay.
void pair_subtable(const Bytes& b, std::uint64_t at, LookupState& state, PairSums& sums, GposKerning& out) {
  if (!b.has(at, 10)) {
    ++out.damaged;
    return;
  }
  const std::uint16_t format = b.u16(at);
  const std::uint16_t vf1 = b.u16(at + 4), vf2 = b.u16(at + 6);
  const int size1 = value_record_size(vf1), size2 = value_record_size(vf2);
  std::vector<std::uint16_t> firsts;
  if (!coverage(b, at + b.u16(at + 2), firsts)) {
    ++out.damaged;
    return;
  }
  auto take = [&](std::uint16_t l, std::uint16_t r, std::int16_t v) {
    if (sums.size() >= kMaxPairs || state.decided.size() >= kMaxPairs) return;
    // The pair is marked before its value is looked at, so an explicit 0 in an earlier subtable
    // still keeps a later -80 from applying.
    if (state.all_decided.count(l) || !state.decided.insert({l, r}).second) return;
    if (v != 0) sums[{l, r}] += v;
  };
  if (format == 1) {
    const std::uint16_t sets = b.u16(at + 8);
    if (!b.has(at + 10, 2ull * sets)) {
      ++out.damaged;
      return;
    }
    // Covered glyphs without a pair set, and sets without a covered glyph, are left out.
    const std::size_t n = std::min<std::size_t>(firsts.size(), sets);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t set = at + b.u16(at + 10 + 2 * i);
      const std::uint16_t count = b.u16(set);
      // A record is the second glyph and both value records. The second value is not used, but its
      // size is needed to find the next record: formats 4 and 0 give 2 + 2 + 0 = 4 bytes.
      const std::uint64_t record = 2 + size1 + size2;
      if (!b.has(set, 2) || !b.has(set + 2, record * count)) {
        ++out.damaged;
        continue;
      }
      for (std::uint16_t k = 0; k < count; ++k) {
        const std::uint64_t r = set + 2 + record * k;
        take(firsts[i], b.u16(r), x_advance(b, r + 2, vf1));
      }
    }
    return;
  }
  if (format != 2 || !b.has(at, 16)) {
    ++out.damaged;
    return;
  }
  std::map<std::uint16_t, std::uint16_t> classes1, classes2;
  const std::uint16_t count1 = b.u16(at + 12), count2 = b.u16(at + 14);
  // Held in 64 bits because it is multiplied by both class counts below, which can exceed 32 bits.
  const std::uint64_t record = size1 + size2;
  if (!class_def(b, at + b.u16(at + 8), classes1) || !class_def(b, at + b.u16(at + 10), classes2) ||
      !b.has(at + 16, record * count1 * count2)) {
    ++out.damaged;
    return;
  }
  // Turns the class map round, to list the glyphs of each second class. Class 0 is left empty: it
  // means every glyph not named, which the table cannot list, so its nonzero values are only
  // counted.
  std::vector<std::vector<std::uint16_t>> members(count2);
  for (const auto& [g, c] : classes2)
    if (c > 0 && c < count2) members[c].push_back(g);
  for (std::uint16_t l : firsts) {
    // Reaching the pair limit ends the subtable and counts as damage, so the caller can tell that
    // the list was cut.
    if (sums.size() >= kMaxPairs || state.decided.size() >= kMaxPairs) {
      ++out.damaged;
      return;
    }
    if (state.all_decided.count(l)) continue;
    const auto found = classes1.find(l);
    // A covered glyph missing from the class definition belongs to class 0, which is an ordinary
    // row on the first side.
    const std::uint16_t c1 = found == classes1.end() ? 0 : found->second;
    if (c1 >= count1) continue;
    for (std::uint16_t c2 = 0; c2 < count2; ++c2) {
      // The matrix is stored row by row: with 4 second classes, row 2 and column 3 give record 11.
      const std::int16_t v = x_advance(b, at + 16 + record * (1ull * c1 * count2 + c2), vf1);
      if (c2 == 0) {
        if (v != 0) ++out.class_zero;
        continue;
      }
      for (std::uint16_t r : members[c2]) take(l, r, v);
    }
    // every second glyph of this first glyph is decided here, listed or not
    state.all_decided.insert(l);
  }
}
}  // namespace

// Goes from the feature list to the lookup indices and then to the subtables. Null data or a table
// shorter than its 10-byte header gives an empty result with no damage counted. Scripts and
// languages are not consulted, so every 'kern' feature contributes.
GposKerning read_gpos_kerning(const std::uint8_t* data, std::uint32_t length) {
  GposKerning out;
  const Bytes b(data, length);
  if (!data || !b.has(0, 10)) return out;
  const std::uint64_t features = b.u16(6), lookups = b.u16(8);
  // A set, so that a lookup shared by several features is applied once; applied twice, its values
  // would double in the sums.
  std::set<std::uint16_t> wanted;
  if (!b.has(features, 2)) return out;
  const std::uint16_t feature_count = b.u16(features);
  if (!b.has(features + 2, 6ull * feature_count)) {
    ++out.damaged;
    return out;
  }
  for (std::uint16_t i = 0; i < feature_count; ++i) {
    const std::uint64_t r = features + 2 + 6ull * i;
    if (b.u32(r) != 0x6B65726E) continue;  // 'kern'
    const std::uint64_t f = features + b.u16(r + 4);
    if (!b.has(f, 4) || !b.has(f + 4, 2ull * b.u16(f + 2))) {
      ++out.damaged;
      continue;
    }
    for (std::uint16_t k = 0; k < b.u16(f + 2); ++k) wanted.insert(b.u16(f + 4 + 2ull * k));
  }
  if (wanted.empty() || !b.has(lookups, 2)) return out;
  const std::uint16_t lookup_count = b.u16(lookups);
  if (!b.has(lookups + 2, 2ull * lookup_count)) {
    ++out.damaged;
    return out;
  }
  PairSums sums;
  for (std::uint16_t index : wanted) {  // lookups apply in lookup-list order
    if (index >= lookup_count) {
      ++out.damaged;
      continue;
    }
    const std::uint64_t lookup = lookups + b.u16(lookups + 2 + 2ull * index);
    if (!b.has(lookup, 6) || !b.has(lookup + 6, 2ull * b.u16(lookup + 4))) {
      ++out.damaged;
      continue;
    }
    const std::uint16_t type = b.u16(lookup);
    if (type != 2 && type != 9) continue;
    LookupState state;
    for (std::uint16_t s = 0; s < b.u16(lookup + 4); ++s) {
      std::uint64_t sub = lookup + b.u16(lookup + 6 + 2ull * s);
      if (type == 9) {  // extension: format 1, the lookup type, a 32-bit offset
        if (!b.has(sub, 8) || b.u16(sub) != 1) {
          ++out.damaged;
          continue;
        }
        // An extension that wraps another lookup type is passed over without counting as damage.
        if (b.u16(sub + 2) != 2) continue;
        // This offset counts from the extension subtable, not from the lookup.
        sub += b.u32(sub + 4);
      }
      pair_subtable(b, sub, state, sums, out);
    }
  }
  // The map order leaves the pairs sorted by first glyph, then by second.
  out.pairs.reserve(sums.size());
  for (const auto& [pair, v] : sums) {
    // Lookups can cancel out, as -40 and 40 do.
    if (v == 0) continue;
    // Sums are kept as int, so two lookups of -20000 reach -40000 and are stored as -32768 instead
    // of wrapping to a positive value.
    const int clamped = std::clamp(v, -32768, 32767);
    out.pairs.push_back({pair.first, pair.second, static_cast<std::int16_t>(clamped)});
  }
  return out;
}
