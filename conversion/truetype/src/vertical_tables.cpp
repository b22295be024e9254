// The mort and GSUB tables of the vertical variants.
#include "vertical_tables.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <unordered_map>

#include "truetype_bytes.h"
#include "tt_tables.h"

namespace {

int add_image(SfntFont* font, const char (&tag)[5], std::uint8_t* bytes, std::uint32_t length) {
  SfntTable t{};
  t.data = bytes;
  t.tag = sfnt_tag(tag);
  t.length = length;
  const int st = add_sfnt_table(font, &t);
  if (st != 0) sfnt_free(bytes);
  return st;
}

// Fills the binary search words from p, the largest power of two not above n. For unit_size 4 and
// n 5, p is 4 and log is 2, which gives 4, 5, 16, 2, 4.
void search_header(std::uint16_t unit_size, std::uint32_t n, std::uint16_t out[5]) {
  std::uint32_t p = 1, log = 0;
  while (p * 2 <= n) p *= 2, ++log;
  // The loop leaves p at 1 when n is 0; clearing it makes the range and shift words 0 as well.
  if (n == 0) p = 0;
  out[0] = unit_size;
  out[1] = static_cast<std::uint16_t>(n);
  out[2] = static_cast<std::uint16_t>(unit_size * p);
  out[3] = static_cast<std::uint16_t>(log);
  out[4] = static_cast<std::uint16_t>(unit_size * (n - p));
}

constexpr std::uint32_t tag(const char (&t)[5]) { return sfnt_tag(t); }

}  // namespace

// Pairs each glyph with its vertical variant; variant holds the char_number of the replacing
// record, and 0 means there is none. The result is strictly ascending by glyph, the order on which
// searches in the mort lookup and the GSUB coverage depend.
std::vector<std::pair<std::uint16_t, std::uint16_t>> vertical_substitution_pairs(const GlyphMap& map) {
  std::unordered_map<std::int32_t, std::int32_t> glyph_of;
  // When several records share a char_number the first one wins, as emplace leaves an existing key
  // alone.
  for (const GlyphRecord& r : map)
    if (r.glyph_index >= 0) glyph_of.emplace(r.char_number, r.glyph_index);
  std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
  for (const GlyphRecord& r : map) {
    if (r.variant == 0 || r.glyph_index < 0) continue;
    const auto v = glyph_of.find(r.variant);
    if (v == glyph_of.end()) continue;
    pairs.emplace_back(static_cast<std::uint16_t>(r.glyph_index), static_cast<std::uint16_t>(v->second));
  }
  // Stable sorting keeps map order among equal glyphs, so the erase below retains the earliest
  // pair: (7, 90), (4, 88), (7, 91) becomes (4, 88), (7, 90).
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  pairs.erase(std::unique(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              pairs.end());
  return pairs;
}

// Writes a single chain with its features and one subtable. t.search has to describe the same
// units with a unit size of 4, because the lengths below count four bytes a unit and
// write_aat_lookup picks the value width from that word.
int write_mort_table(const MortChainTable& t, int units, std::uint8_t*& bytes, std::uint32_t& length) {
  bytes = nullptr;
  length = 0;
  try {
    const int u = std::clamp<int>(units, 0, static_cast<int>(t.units.size()));
    // The fixed 20 bytes are 8 of subtable header, 2 of lookup format and 10 of search words. With
    // five units and three features the subtable takes 40 bytes and the chain 12 + 36 + 40 = 88.
    const std::uint32_t subtable = 20 + 4 * std::uint32_t(u);
    const std::uint32_t chain = 12 + 12 * std::uint32_t(t.features.size()) + subtable;
    truetype_bytes::Writer w;
    w.u32(t.version);
    w.u32(1);
    w.u32(t.default_flags);
    w.u32(chain);
    w.u16(static_cast<std::uint16_t>(t.features.size()));
    w.u16(1);
    for (const MortFeatureEntry& f : t.features) {
      w.u16(f.type);
      w.u16(f.setting);
      w.u32(f.enable);
      w.u32(f.disable);
    }
    w.u16(static_cast<std::uint16_t>(subtable));
    w.u16(t.coverage);
    w.u32(t.sub_feature_flags);
    w.u16(t.lookup_format);
    std::vector<AatLookupEntry> entries;
    entries.reserve(std::size_t(u));
    for (int i = 0; i < u; ++i) entries.push_back({t.units[std::size_t(i)].glyph, t.units[std::size_t(i)].substitute});
    std::size_t at = w.size();
    if (const int st = write_aat_lookup(6, t.search, entries.data(), u, w.data(), at)) return st;
    return w.release(bytes, length);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

int build_mort_table(int capacity, const GlyphMap& map, SfntFont* font) {
  (void)capacity;  // the pairs found size the table
  try {
    MortChainTable t;
    for (const auto& [g, s] : vertical_substitution_pairs(map)) t.units.push_back({g, s});
    // The end marker goes after the sorted pairs and is counted in the search words. Without any
    // pairs the table still holds this one unit, and the search words are 4, 1, 4, 0, 0.
    t.units.push_back({0xFFFF, 0xFFFF});
    search_header(4, static_cast<std::uint32_t>(t.units.size()), t.search);
    // Vertical substitution (feature type 4): selector 0 on, 1 off.
    t.features = {{4, 0, 0x00000001u, 0xFFFFFFFFu}, {4, 1, 0x00000000u, 0xFFFFFFFEu}, {8, 0, 0, 0}};
    std::uint8_t* bytes = nullptr;
    std::uint32_t length = 0;
    if (const int st = write_mort_table(t, static_cast<int>(t.units.size()), bytes, length)) return st;
    return add_image(font, "mort", bytes, length);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

namespace {
// A value or offset that does not fit its 16-bit field, or a subtable or coverage of a
// format the writer does not know: the table is refused.
struct Unencodable {};

using Bytes = std::vector<std::uint8_t>;

// Writes high byte first. Throwing on a value that is too large lets the nested builders simply
// return their bytes, while write_gsub_table turns the exception into an error code in one place.
void w16(Bytes& b, std::size_t v) {
  if (v > 0xFFFF) throw Unencodable{};
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}
void w32(Bytes& b, std::uint32_t v) {
  w16(b, v >> 16);
  w16(b, v & 0xFFFF);
}
// Fills in a placeholder reserved earlier by offsets, so at has to point to two bytes already in
// b.
void patch16(Bytes& b, std::size_t at, std::size_t v) {
  if (v > 0xFFFF) throw Unencodable{};
  b[at] = static_cast<std::uint8_t>(v >> 8);
  b[at + 1] = static_cast<std::uint8_t>(v);
}
void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// Room for n offsets; returns where the first goes.
std::size_t offsets(Bytes& b, std::size_t n) {
  const std::size_t at = b.size();
  for (std::size_t k = 0; k < n; ++k) w16(b, 0);
  return at;
}

Bytes coverage_bytes(const CoverageTable& c) {
  if (c.format != 1 && c.format != 2) throw Unencodable{};
  Bytes b;
  w16(b, c.format);
  if (c.format == 2) {
    w16(b, c.ranges.size() / 3);
    // Ranges lie flat in threes: first glyph, last glyph and the coverage index of the first. The
    // count and this loop both ignore an incomplete group at the end, so seven values give two
    // ranges.
    for (std::size_t k = 0; k + 2 < c.ranges.size(); k += 3)
      for (std::size_t j = 0; j < 3; ++j) w16(b, c.ranges[k + j]);
  } else {
    w16(b, c.glyphs.size());
    for (std::uint16_t g : c.glyphs) w16(b, g);
  }
  return b;
}

// Each subtable on its own, its offsets counted from its start; the coverage follows the
// rest of the subtable.
void close_with_coverage(Bytes& b, std::size_t coverage_offset, const CoverageTable& c) {
  patch16(b, coverage_offset, b.size());
  append(b, coverage_bytes(c));
}

Bytes single_bytes(const SingleSubstitution& s) {
  if (s.format != 1 && s.format != 2) throw Unencodable{};
  Bytes b;
  w16(b, s.format);
  const std::size_t coverage = offsets(b, 1);
  if (s.format == 1) {
    // The cast wraps a negative delta into 16 bits, -5 becoming 65531. Without it w16 would
    // receive a huge value and throw.
    w16(b, static_cast<std::uint16_t>(s.delta));
  } else {
    w16(b, s.substitutes.size());
    for (std::uint16_t g : s.substitutes) w16(b, g);
  }
  close_with_coverage(b, coverage, s.coverage);
  return b;
}

// The subtables of one set a covered glyph (format 1 only): format, coverage offset, set
// count and set offsets; returns where the set offsets begin.
template <class Set>
std::size_t sets_head(Bytes& b, std::uint16_t format, const std::vector<Set>& sets, std::size_t& coverage) {
  if (format != 1) throw Unencodable{};
  w16(b, format);
  coverage = offsets(b, 1);
  w16(b, sets.size());
  return offsets(b, sets.size());
}

// b starts empty, so its size is always the offset from the subtable start. With two sets the
// first lies at 6 + 2 * 2 = 10 and, holding three alternates, puts the second at 18.
Bytes alternate_bytes(const AlternateSubstitution& s) {
  Bytes b;
  std::size_t coverage = 0;
  const std::size_t first = sets_head(b, s.format, s.sets, coverage);
  for (std::size_t k = 0; k < s.sets.size(); ++k) {
    patch16(b, first + 2 * k, b.size());
    w16(b, s.sets[k].size());
    for (std::uint16_t g : s.sets[k]) w16(b, g);
  }
  close_with_coverage(b, coverage, s.coverage);
  return b;
}

Bytes ligature_bytes(const LigatureSubstitution& s) {
  Bytes b;
  std::size_t coverage = 0;
  const std::size_t first = sets_head(b, s.format, s.sets, coverage);
  for (std::size_t k = 0; k < s.sets.size(); ++k) {
    const std::size_t set = b.size();
    patch16(b, first + 2 * k, set);
    w16(b, s.sets[k].size());
    const std::size_t ligatures = offsets(b, s.sets[k].size());
    for (std::size_t j = 0; j < s.sets[k].size(); ++j) {
      const Ligature& l = s.sets[k][j];
      // Set offsets count from the subtable start but ligature offsets from their own set, hence
      // the subtraction.
      patch16(b, ligatures + 2 * j, b.size() - set);
      w16(b, l.glyph);
      // The count includes the first glyph, which the coverage supplies, so components holds only
      // the rest: a ligature of three glyphs stores two and writes 3.
      w16(b, l.components.size() + 1);
      for (std::uint16_t g : l.components) w16(b, g);
    }
  }
  close_with_coverage(b, coverage, s.coverage);
  return b;
}

Bytes extended_bytes(const ExtensionSubstitution& e) {
  if (e.format != 1) throw Unencodable{};
  switch (e.type) {
    case 1: return single_bytes(e.single);
    case 3: return alternate_bytes(e.alternate);
    case 4: return ligature_bytes(e.ligature);
    default: throw Unencodable{};  // an extension of an extension or of another type
  }
}

// An unknown type counts as zero subtables. Its lookup is written empty, and the default case in
// lookup_list_bytes is reached only for type 7.
std::size_t subtable_count(const GsubLookup& l) {
  switch (l.type) {
    case 1: return l.single.size();
    case 3: return l.alternate.size();
    case 4: return l.ligature.size();
    case 7: return l.extension.size();
    default: return 0;
  }
}

// The subtables reached through extensions: where their 32-bit offset goes in the lookup
// list, and their bytes, laid out after everything else.
struct Extended {
  // Counted from the start of the lookup list; write_gsub_table adds the place of the list in the
  // whole table.
  std::size_t header;
  Bytes bytes;
};

// Lookup offsets count from the start of the list, subtable offsets from their lookup. An
// extension leaves only an 8-byte stub here and its content goes to extended, which keeps the
// 16-bit offsets small.
Bytes lookup_list_bytes(const GsubTable& t, std::vector<Extended>& extended) {
  Bytes b;
  w16(b, t.lookups.size());
  const std::size_t first = offsets(b, t.lookups.size());
  for (std::size_t k = 0; k < t.lookups.size(); ++k) {
    const GsubLookup& l = t.lookups[k];
    const std::size_t lookup = b.size();
    patch16(b, first + 2 * k, lookup);
    w16(b, l.type);
    w16(b, l.flag);
    const std::size_t n = subtable_count(l);
    w16(b, n);
    const std::size_t subtables = offsets(b, n);
    for (std::size_t j = 0; j < n; ++j) {
      patch16(b, subtables + 2 * j, b.size() - lookup);
      switch (l.type) {
        case 1: append(b, single_bytes(l.single[j])); break;
        case 3: append(b, alternate_bytes(l.alternate[j])); break;
        case 4: append(b, ligature_bytes(l.ligature[j])); break;
        default: {
          const ExtensionSubstitution& e = l.extension[j];
          extended.push_back({b.size(), extended_bytes(e)});
          w16(b, e.format);
          w16(b, e.type);
          // Placeholder at byte 4 of the stub; the distance is known only once the whole table is
          // laid out.
          w32(b, 0);
          break;
        }
      }
    }
  }
  return b;
}
}  // namespace

// Builds the three lists separately because the header needs their sizes, then joins them. One
// feature with one lookup makes 26 bytes of scripts and 14 of features, so the lists start at 10,
// 36 and 50. A value that cannot be encoded is reported as kTrueTypeNoMemory too.
int write_gsub_table(const GsubTable& t, std::uint8_t*& bytes, std::uint32_t& length) {
  bytes = nullptr;
  length = 0;
  try {
    const std::size_t f = t.features.size();
    // Script list: one script whose default language system and one record share it.
    Bytes scripts;
    w16(scripts, 1);
    w32(scripts, t.script);
    // The script table follows the count, the tag and this offset: 2 + 4 + 2 bytes.
    w16(scripts, 8);
    w16(scripts, 10);  // default language system
    w16(scripts, 1);
    w32(scripts, t.language);
    w16(scripts, 10);
    w16(scripts, 0);       // lookup order
    w16(scripts, 0xFFFF);  // no required feature
    w16(scripts, f);
    for (std::size_t k = 0; k < f; ++k) w16(scripts, k);
    // Feature list.
    Bytes features;
    w16(features, f);
    // Feature tables start after the count and the six-byte records. With two features, the first
    // having one lookup, the offsets are 14 and 14 + 4 + 2 = 20.
    std::size_t at = 2 + 6 * f;
    for (const GsubFeature& x : t.features) {
      w32(features, x.tag);
      w16(features, at);
      at += 4 + 2 * x.lookups.size();
    }
    for (const GsubFeature& x : t.features) {
      w16(features, 0);
      w16(features, x.lookups.size());
      for (std::uint16_t l : x.lookups) w16(features, l);
    }
    std::vector<Extended> extended;
    const Bytes lookups = lookup_list_bytes(t, extended);
    Bytes b;
    w32(b, 0x00010000);
    w16(b, 10);
    w16(b, 10 + scripts.size());
    const std::size_t lookup_list = 10 + scripts.size() + features.size();
    w16(b, lookup_list);
    append(b, scripts);
    append(b, features);
    append(b, lookups);
    for (const Extended& e : extended) {
      const std::size_t header = lookup_list + e.header;
      // The distance runs from the start of the stub to the current end of b, where the content is
      // about to go, so it has to be taken before the append.
      const std::uint32_t offset = static_cast<std::uint32_t>(b.size() - header);
      for (int k = 0; k < 4; ++k) b[header + 4 + std::size_t(k)] = static_cast<std::uint8_t>(offset >> (24 - 8 * k));
      append(b, e.bytes);
    }
    if (b.size() > 0xFFFFFFF0u) return kTrueTypeNoMemory;
    truetype_bytes::Writer w;
    w.bytes(b.data(), b.size());
    return w.release(bytes, length);
  } catch (const Unencodable&) {
    return kTrueTypeNoMemory;
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

// Fills a table with one script, one feature and one single-substitution lookup, serialises it,
// and frees the structure before the image goes to the font.
int build_gsub_vert_table(int capacity, const GlyphMap& map, SfntFont* font) {
  (void)capacity;
  GsubTable* t = nullptr;
  try {
    t = new GsubTable;
    t->script = tag("kana");
    t->language = tag("JAN ");
    t->features.push_back({tag("vert"), {0}});
    t->lookups.emplace_back();
    GsubLookup& l = t->lookups.back();
    l.type = 1;
    l.flag = 1;
    l.single.emplace_back();
    SingleSubstitution& s = l.single.back();
    for (const auto& [g, v] : vertical_substitution_pairs(map)) {
      // Both lists grow in step, since entry k of substitutes replaces the glyph at entry k of the
      // coverage.
      s.coverage.glyphs.push_back(g);
      s.substitutes.push_back(v);
    }
    std::uint8_t* bytes = nullptr;
    std::uint32_t length = 0;
    const int st = write_gsub_table(*t, bytes, length);
    free_gsub_table(&t);
    if (st) return st;
    return add_image(font, "GSUB", bytes, length);
  } catch (const std::bad_alloc&) {
    // t is null here if its allocation failed or it was freed above; free_gsub_table accepts that,
    // so nothing is released twice.
    free_gsub_table(&t);
    return kTrueTypeNoMemory;
  }
}

// Swapping with an empty vector gives the memory back, which clear() would not. An unknown format
// is only reported; both vectors are released whatever the format.
void freeCoverageTable(CoverageTable& coverage) {
  if (coverage.format != 1 && coverage.format != 2)
    std::fprintf(stderr, "freeCoverageTable: unknown format %d\n", coverage.format);
  std::vector<std::uint16_t>().swap(coverage.glyphs);
  std::vector<std::uint16_t>().swap(coverage.ranges);
}

void free_single_substitution(SingleSubstitution& subtable) {
  std::vector<std::uint16_t>().swap(subtable.substitutes);
  freeCoverageTable(subtable.coverage);
}

void free_alternate_substitution(AlternateSubstitution& subtable) {
  for (auto& set : subtable.sets) std::vector<std::uint16_t>().swap(set);
  std::vector<std::vector<std::uint16_t>>().swap(subtable.sets);
  freeCoverageTable(subtable.coverage);
}

void free_ligature_substitution(LigatureSubstitution& subtable) {
  freeCoverageTable(subtable.coverage);
  for (auto& set : subtable.sets) {
    for (Ligature& l : set) std::vector<std::uint16_t>().swap(l.components);
    std::vector<Ligature>().swap(set);
  }
  std::vector<std::vector<Ligature>>().swap(subtable.sets);
}

// Releases just the member that type selects, the same one extended_bytes would write.
void free_extension_substitution(ExtensionSubstitution& subtable) {
  switch (subtable.type) {
    case 1: free_single_substitution(subtable.single); break;
    case 3: free_alternate_substitution(subtable.alternate); break;
    case 4: free_ligature_substitution(subtable.ligature); break;
    default: break;
  }
}

// Empties the subtables that belong to the lookup's type first, then drops all four vectors
// whatever the type is.
void free_gsub_lookup(GsubLookup& lookup) {
  switch (lookup.type) {
    case 1: for (auto& s : lookup.single) free_single_substitution(s); break;
    case 3: for (auto& s : lookup.alternate) free_alternate_substitution(s); break;
    case 4: for (auto& s : lookup.ligature) free_ligature_substitution(s); break;
    case 7: for (auto& s : lookup.extension) free_extension_substitution(s); break;
    default: break;
  }
  std::vector<SingleSubstitution>().swap(lookup.single);
  std::vector<AlternateSubstitution>().swap(lookup.alternate);
  std::vector<LigatureSubstitution>().swap(lookup.ligature);
  std::vector<ExtensionSubstitution>().swap(lookup.extension);
}

// Takes the address of the caller's pointer so it can be set to null after the delete, which makes
// a second call do nothing. The table must have been created with new.
void free_gsub_table(GsubTable** table) {
  if (!table || !*table) return;
  for (GsubFeature& f : (*table)->features) std::vector<std::uint16_t>().swap(f.lookups);
  for (GsubLookup& l : (*table)->lookups) free_gsub_lookup(l);
  delete *table;
  *table = nullptr;
}
