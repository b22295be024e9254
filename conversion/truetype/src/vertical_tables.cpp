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

void search_header(std::uint16_t unit_size, std::uint32_t n, std::uint16_t out[5]) {
  std::uint32_t p = 1, log = 0;
  while (p * 2 <= n) p *= 2, ++log;
  if (n == 0) p = 0;
  out[0] = unit_size;
  out[1] = static_cast<std::uint16_t>(n);
  out[2] = static_cast<std::uint16_t>(unit_size * p);
  out[3] = static_cast<std::uint16_t>(log);
  out[4] = static_cast<std::uint16_t>(unit_size * (n - p));
}

constexpr std::uint32_t tag(const char (&t)[5]) { return sfnt_tag(t); }

}  // namespace

std::vector<std::pair<std::uint16_t, std::uint16_t>> vertical_substitution_pairs(const GlyphMap& map) {
  std::unordered_map<std::int32_t, std::int32_t> glyph_of;
  for (const GlyphRecord& r : map)
    if (r.glyph_index >= 0) glyph_of.emplace(r.char_number, r.glyph_index);
  std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
  for (const GlyphRecord& r : map) {
    if (r.variant == 0 || r.glyph_index < 0) continue;
    const auto v = glyph_of.find(r.variant);
    if (v == glyph_of.end()) continue;
    pairs.emplace_back(static_cast<std::uint16_t>(r.glyph_index), static_cast<std::uint16_t>(v->second));
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  pairs.erase(std::unique(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              pairs.end());
  return pairs;
}

int write_mort_table(const MortChainTable& t, int units, std::uint8_t*& bytes, std::uint32_t& length) {
  bytes = nullptr;
  length = 0;
  try {
    const int u = std::clamp<int>(units, 0, static_cast<int>(t.units.size()));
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

int write_gsub_table(const GsubTable& t, std::uint8_t*& bytes, std::uint32_t& length) {
  bytes = nullptr;
  length = 0;
  try {
    truetype_bytes::Writer w;
    w.u32(0x00010000);
    w.u16(10);  // script list
    w.u16(36);  // feature list
    w.u16(50);  // lookup list
    // Script list: one script whose default language system and one record share it.
    w.u16(1);
    w.u32(t.script);
    w.u16(8);
    w.u16(10);  // default language system
    w.u16(1);
    w.u32(t.language);
    w.u16(10);
    w.u16(0);       // lookup order
    w.u16(0xFFFF);  // no required feature
    w.u16(1);
    w.u16(0);
    // Feature list.
    w.u16(1);
    w.u32(t.feature);
    w.u16(8);
    w.u16(0);
    w.u16(1);
    w.u16(0);
    // Lookup list.
    w.u16(1);
    w.u16(4);
    w.u16(t.lookup_type);
    w.u16(t.lookup_flag);
    w.u16(static_cast<std::uint16_t>(t.subtables.size()));
    std::uint32_t offset = 6 + 2 * std::uint32_t(t.subtables.size());
    std::vector<std::uint32_t> sizes;
    for (const SingleSubstitution& s : t.subtables) {
      const std::uint32_t body = s.format == 1 ? 6 : 6 + 2 * std::uint32_t(s.substitutes.size());
      const std::uint32_t cover = s.coverage.format == 1 ? 4 + 2 * std::uint32_t(s.coverage.glyphs.size())
                                                         : 4 + 2 * std::uint32_t(s.coverage.ranges.size());
      w.u16(static_cast<std::uint16_t>(offset));
      sizes.push_back(body);
      offset += body + cover;
    }
    for (std::size_t k = 0; k < t.subtables.size(); ++k) {
      const SingleSubstitution& s = t.subtables[k];
      w.u16(s.format);
      w.u16(static_cast<std::uint16_t>(sizes[k]));
      if (s.format == 1) {
        w.u16(static_cast<std::uint16_t>(s.delta));
      } else {
        w.u16(static_cast<std::uint16_t>(s.substitutes.size()));
        for (std::uint16_t g : s.substitutes) w.u16(g);
      }
      w.u16(s.coverage.format);
      if (s.coverage.format == 1) {
        w.u16(static_cast<std::uint16_t>(s.coverage.glyphs.size()));
        for (std::uint16_t g : s.coverage.glyphs) w.u16(g);
      } else {
        w.u16(static_cast<std::uint16_t>(s.coverage.ranges.size() / 3));
        for (std::uint16_t g : s.coverage.ranges) w.u16(g);
      }
    }
    return w.release(bytes, length);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

int build_gsub_vert_table(int capacity, const GlyphMap& map, SfntFont* font) {
  (void)capacity;
  GsubTable* t = nullptr;
  try {
    t = new GsubTable;
    t->script = tag("kana");
    t->language = tag("JAN ");
    t->feature = tag("vert");
    t->subtables.emplace_back();
    SingleSubstitution& s = t->subtables.back();
    for (const auto& [g, v] : vertical_substitution_pairs(map)) {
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
    free_gsub_table(&t);
    return kTrueTypeNoMemory;
  }
}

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

void free_gsub_table(GsubTable** table) {
  if (!table || !*table) return;
  for (SingleSubstitution& s : (*table)->subtables) free_single_substitution(s);
  delete *table;
  *table = nullptr;
}
