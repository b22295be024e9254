// The format-2 (high-byte mapping) cmap subtable: one subheader for the single-byte codes
// and one for every high byte of the double-byte codes; the double-byte groups share one
// glyph index array wherever their steps agree.
#include <algorithm>
#include <new>

#include "cmap_pairs.h"
#include "truetype_bytes.h"
#include "truetype_subtables.h"

using cmap_pairs::Pair;

namespace {

// Turns the map's second codes into sorted (code, glyph) pairs, gathers them into one group for
// each high byte, and reduces a group to its first code and glyph plus the differences between
// neighbours. Only differences are compared, so groups that rise alike can occupy the same array
// slots, and the delta in each subheader restores the group's own glyphs. The finished body goes
// to the registry without its 6-byte header.
struct Step {
  std::int32_t code, glyph;
  bool operator==(const Step&) const = default;
};

// A group of n + 1 codes has n steps: codes 0x8140, 0x8141, 0x8143 with glyphs 10, 11, 15 give
// first_glyph 10 and the steps (1, 1), (2, 4).
struct Group {
  int high = 0;
  std::int32_t first_code = 0, last_code = 0, first_glyph = 0;
  std::vector<Step> steps;
  long offset = 0;  // value index of the group's start in the shared sequence
};

// Places every group in the shared sequence of steps.
std::vector<Step> share_steps(std::vector<Group*>& groups) {
  std::vector<Step> seq;
  bool first = true;
  for (Group* gr : groups) {
    const long g = long(gr->steps.size());
    if (first) {
      seq = gr->steps;
      gr->offset = 0;
      first = false;
      continue;
    }
    const long S = long(seq.size());
    // Trial offsets start with the group centred on the sequence and move outwards by turns: d0,
    // d0 + 1, d0 - 1, d0 + 2. At S or -g nothing overlaps any more, so the group is joined to the
    // end or the front.
    const long d0 = (S - g) / 2;
    long o = d0;
    for (long k = 0;; ++k) {
      o = d0 + (k % 2 == 1 ? (k + 1) / 2 : -(k / 2));
      if (o >= S) {
        o = S;
        break;
      }
      if (o <= -g) {
        o = -g;
        break;
      }
      bool match = true;
      // Only the overlap is compared. With seq A, B and steps B, C, offset 0 fails, offset 1 finds
      // B equal to B, and C alone is appended below.
      for (long j = std::max(0L, -o); match && j < std::min(g, S - o); ++j)
        if (!(gr->steps[std::size_t(j)] == seq[std::size_t(o + j)])) match = false;
      if (match) break;
    }
    if (o < 0) {
      // Steps put in front move every position, so the groups placed earlier move along; those
      // after gr have no offset yet.
      seq.insert(seq.begin(), gr->steps.begin(), gr->steps.begin() + (-o));
      for (Group* other : groups) {
        if (other == gr) break;
        other->offset += -o;
      }
      o = 0;
    }
    const long S2 = long(seq.size());
    if (o + g > S2) seq.insert(seq.end(), gr->steps.begin() + (S2 - o), gr->steps.end());
    gr->offset = o;
  }
  return seq;
}

}  // namespace

int build_cmap_format2(CmapRegistry& registry, const GlyphMap& map, int platform, int encoding,
                       int language) {
  try {
    std::vector<Pair> pairs;
    for (const GlyphRecord& r : map)
      if (cmap_pairs::counts(r, map) && r.second_code >= 0 && r.second_code <= 0xFFFF &&
          r.glyph_index > 0)
        pairs.push_back({r.second_code, r.glyph_index});
    // Code 32 goes first because 202 and 9 copy its glyph.
    cmap_pairs::add_default(pairs, map, 32, 3);
    cmap_pairs::add_default_like(pairs, map, 202, 32);
    cmap_pairs::add_default(pairs, map, 0, 1);
    cmap_pairs::add_default(pairs, map, 8, 1);
    cmap_pairs::add_default(pairs, map, 29, 1);
    cmap_pairs::add_default_like(pairs, map, 9, 32);
    cmap_pairs::add_default(pairs, map, 13, 2);
    // Grouping needs ascending codes: each high byte must form one run, and the code steps later
    // become distances in the array.
    cmap_pairs::sort_unique(pairs);

    std::vector<Group> groups;
    for (const Pair& p : pairs) {
      const int high = p.code >> 8;
      if (groups.empty() || groups.back().high != high) {
        Group g;
        g.high = high;
        g.first_code = g.last_code = p.code;
        g.first_glyph = p.glyph;
        groups.push_back(g);
        continue;
      }
      Group& g = groups.back();
      std::int32_t last_glyph = g.first_glyph;
      for (const Step& s : g.steps) last_glyph += s.glyph;
      g.steps.push_back({p.code - g.last_code, p.glyph - last_glyph});
      g.last_code = p.code;
    }
    // These pointers lead into groups, which must not grow from here on.
    Group* single = nullptr;
    std::vector<Group*> doubles;
    for (Group& g : groups) {
      if (g.high == 0) single = &g;
      else doubles.push_back(&g);
    }
    const std::vector<Step> seq = share_steps(doubles);

    // Positions and values of the shared sequence.
    std::vector<long> pos(seq.size() + 1, 0), val(seq.size() + 1, 0);
    for (std::size_t i = 0; i < seq.size(); ++i) {
      pos[i + 1] = pos[i] + seq[i].code;
      val[i + 1] = val[i] + seq[i].glyph;
    }
    // An array value of 0 means no glyph and takes no delta, so the values are raised until the
    // smallest is 1: sums 0, 1, -4 become 5, 6, 1.
    const long lowest = *std::min_element(val.begin(), val.end());
    for (long& v : val) v = v - lowest + 1;

    // Single-byte codes use the first 256 slots, indexed by the code and holding the glyph itself;
    // the shared sequence follows. Slots that no code reaches stay 0.
    const std::size_t base = single ? 256 : 0;
    std::vector<std::uint16_t> array(base + (doubles.empty() ? 0 : std::size_t(pos.back()) + 1), 0);
    if (single) {
      std::int32_t glyph = single->first_glyph, code = single->first_code;
      array[std::size_t(code)] = static_cast<std::uint16_t>(glyph);
      for (const Step& s : single->steps) {
        code += s.code;
        glyph += s.glyph;
        array[std::size_t(code)] = static_cast<std::uint16_t>(glyph);
      }
    }
    if (!doubles.empty())
      for (std::size_t i = 0; i < val.size(); ++i)
        array[base + std::size_t(pos[i])] = static_cast<std::uint16_t>(val[i]);

    const std::size_t subheaders = 1 + doubles.size();
    const std::size_t array_at = 512 + 8 * subheaders;
    truetype_bytes::Writer w;
    std::vector<std::uint16_t> keys(256, 0);
    for (std::size_t k = 0; k < doubles.size(); ++k)
      keys[std::size_t(doubles[k]->high)] = static_cast<std::uint16_t>(8 * (k + 1));
    for (std::uint16_t k : keys) w.u16(k);
    auto subheader = [&](std::size_t number, std::int32_t first_low, std::int32_t count,
                         std::int32_t delta, std::size_t array_index) {
      // The range offset counts bytes from its own field. Both positions leave out the header,
      // which cancels: with one subheader, array index 32 gives 520 + 64 - 518 = 66.
      const std::size_t field = 512 + 8 * number + 6;
      w.u16(static_cast<std::uint16_t>(first_low));
      w.u16(static_cast<std::uint16_t>(count));
      w.u16(static_cast<std::uint16_t>(delta));
      w.u16(static_cast<std::uint16_t>(array_at + 2 * array_index - field));
    };
    if (single)
      subheader(0, single->first_code & 0xFF, single->last_code - single->first_code + 1, 0,
                std::size_t(single->first_code));
    else
      subheader(0, 0, 0, 0, 0);
    for (std::size_t k = 0; k < doubles.size(); ++k) {
      const Group& g = *doubles[k];
      // The delta turns shared values into this group's glyphs: first glyph 500 over a slot value
      // of 7 gives 493.
      const std::size_t at = base + std::size_t(pos[std::size_t(g.offset)]);
      subheader(k + 1, g.first_code & 0xFF, g.last_code - g.first_code + 1,
                g.first_glyph - std::int32_t(val[std::size_t(g.offset)]), at);
    }
    for (std::uint16_t v : array) w.u16(v);

    CmapEncodingRecord rec;
    rec.platform = static_cast<std::uint16_t>(platform);
    rec.encoding = static_cast<std::uint16_t>(encoding);
    rec.format = 2;
    rec.language = static_cast<std::uint32_t>(language);
    rec.body = std::move(w.data());
    // Taken after the move into rec.body; the 6 added bytes are the format, length and language
    // words.
    rec.length = static_cast<std::uint32_t>(rec.body.size() + 6);
    registry.add(std::move(rec));
    return 0;
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}
