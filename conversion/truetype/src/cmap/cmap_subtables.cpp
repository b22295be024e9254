// The cmap subtables of formats 0, 4 and 12, the encoding IDs and the cmap table.
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "cmap_pairs.h"
#include "truetype_bytes.h"
#include "truetype_subtables.h"

using cmap_pairs::Pair;

// Builds cmap subtables from the glyph records of a GlyphMap and writes them out as one table.
// Each builder collects code and glyph pairs, may add defaults for codes left unmapped, packs the
// result as format 0, 4 or 12 and hands the record to the registry. A later record for the same
// platform and encoding takes the place of the earlier one, so a pair is held once.
// build_cmap_table then reads the registry without changing it, so the builders have to run first.
// Running out of memory is reported as kTrueTypeNoMemory.
void CmapRegistry::add(CmapEncodingRecord record) {
  for (CmapEncodingRecord& r : records)
    if (r.platform == record.platform && r.encoding == record.encoding) {
      r = std::move(record);
      return;
    }
  records.push_back(std::move(record));
}

// Only the first three characters of the script count, and a null or shorter script is padded with
// zeros, so it matches no name and takes the platform's default: 0 for platform 1, 1 for platform
// 3. Other platforms give -1.
int encoding_for_script(int platform, const char* script) {
  char s[4] = {0, 0, 0, 0};
  for (int i = 0; i < 3 && script && script[i]; ++i) s[i] = script[i];
  auto is = [&](const char* t) { return std::strncmp(s, t, 3) == 0; };
  if (platform == 1) {
    if (is("ARA")) return 4;
    if (is("CHS")) return 25;
    if (is("CHT")) return 2;
    if (is("ELL")) return 6;
    if (is("HEB")) return 5;
    if (is("JPN")) return 1;
    if (is("SYM")) return 0;
    if (is("THA")) return 21;
    return 0;
  }
  if (platform == 3) {
    if (is("CHS")) return 3;
    if (is("CHT")) return 4;
    if (is("JPN")) return 2;
    if (is("SYM")) return 0;
    return 1;
  }
  return -1;
}

namespace cmap_pairs {

bool counts(const GlyphRecord& r, const GlyphMap& map) {
  return r.tag == 0 || r.tag == map.cmap_tag;
}

// A glyph count of 0 or less sets no upper limit of its own; the index must still fit the 16 bits
// of a cmap entry.
bool glyph_exists(const GlyphMap& map, std::int32_t glyph) {
  return glyph >= 0 && (map.glyph_count <= 0 || glyph < map.glyph_count) && glyph <= 0xFFFF;
}

const Pair* find(const std::vector<Pair>& pairs, std::int32_t code) {
  for (const Pair& p : pairs)
    if (p.code == code) return &p;
  return nullptr;
}

// A default never replaces a mapping made by a record, and one whose glyph does not exist is
// dropped silently.
void add_default(std::vector<Pair>& pairs, const GlyphMap& map, std::int32_t code,
                 std::int32_t glyph) {
  if (find(pairs, code) || !glyph_exists(map, glyph)) return;
  pairs.push_back({code, glyph});
}

void add_default_like(std::vector<Pair>& pairs, const GlyphMap& map, std::int32_t code,
                      std::int32_t like) {
  if (const Pair* p = find(pairs, like)) add_default(pairs, map, code, p->glyph);
}

// Sorting by glyph within a code makes the lowest glyph win when a code occurs twice: {65,7} and
// {65,3} leave {65,3}. The segment and group builders rely on the strictly rising codes this
// leaves.
void sort_unique(std::vector<Pair>& pairs) {
  std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
    return a.code != b.code ? a.code < b.code : a.glyph < b.glyph;
  });
  std::vector<Pair> out;
  out.reserve(pairs.size());
  for (const Pair& p : pairs)
    if (out.empty() || p.code > out.back().code) out.push_back(p);
  pairs.swap(out);
}

// The unicode defaults: the space to the glyph after the largest index when the font has
// it, the no-break space to the glyph of the space.
void add_unicode_defaults(std::vector<Pair>& pairs, const GlyphMap& map) {
  // The space must come first, because the no-break space copies whatever glyph code 32 has by
  // then.
  add_default(pairs, map, 32, map.largest_index + 1);
  add_default_like(pairs, map, 160, 32);
}

}  // namespace cmap_pairs

int build_cmap_format0(CmapRegistry& registry, const GlyphMap& map, int platform, int encoding,
                       int language, bool no_defaults) {
  try {
    // Format 0 holds one byte per code, so records with a glyph above 255 are left out. Among
    // records with the same code the last one wins, and 0 means unmapped.
    std::uint8_t g[256] = {};
    for (const GlyphRecord& r : map)
      if (cmap_pairs::counts(r, map) && r.mac_code >= 0 && r.mac_code <= 255 &&
          r.glyph_index >= 0 && r.glyph_index <= 255)
        g[r.mac_code] = static_cast<std::uint8_t>(r.glyph_index);
    if (!no_defaults) {
      // A zero entry counts as free, so a code that a record maps to glyph 0 can still receive a
      // default.
      auto fill = [&](int code, int glyph) {
        if (g[code] == 0 && glyph > 0 && glyph <= 255 && cmap_pairs::glyph_exists(map, glyph))
          g[code] = static_cast<std::uint8_t>(glyph);
      };
      fill(0, 1);
      fill(8, 1);
      fill(29, 1);
      fill(32, 3);
      fill(202, map.blank_glyph);
      fill(13, 2);
      // The tab takes the glyph of the space, so this has to follow the default for 32.
      fill(9, g[32]);
    }
    CmapEncodingRecord rec;
    rec.platform = static_cast<std::uint16_t>(platform);
    rec.encoding = static_cast<std::uint16_t>(encoding);
    rec.format = 0;
    rec.language = static_cast<std::uint32_t>(language);
    rec.body.assign(g, g + 256);
    // The 256 glyph bytes plus the three 16-bit header fields (format, length, language), which
    // build_cmap_table writes.
    rec.length = 256 + 6;
    registry.add(std::move(rec));
    return 0;
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

namespace cmap_pairs {

// Codes are gathered into runs without gaps. A run whose glyph minus code stays constant needs
// only that delta: codes 65 to 67 with glyphs 36 to 38 give -29. Other runs list their glyphs in
// the array at the end.
std::vector<std::uint8_t> format4_body(std::vector<Pair> pairs) {
  sort_unique(pairs);
  struct Segment {
    std::int32_t start, end, delta;
    std::size_t array_start;
    bool uses_array;
  };
  std::vector<Segment> segs;
  std::vector<std::uint16_t> array;
  // Glyphs are appended for each segment while it is still open; once it closes with a constant
  // delta they are cut off again. This must happen before the next segment takes array.size() as
  // its start.
  auto close = [&]() {
    if (!segs.empty() && !segs.back().uses_array) array.resize(segs.back().array_start);
  };
  for (const Pair& p : pairs) {
    if (segs.empty() || p.code > segs.back().end + 1) {
      close();
      segs.push_back({p.code, p.code, p.glyph - p.code, array.size(), false});
    } else {
      segs.back().end = p.code;
      if (p.glyph - p.code != segs.back().delta) segs.back().uses_array = true;
    }
    array.push_back(static_cast<std::uint16_t>(p.glyph));
  }
  close();
  // The format requires a last segment ending at 0xFFFF. Its delta of 1 turns code 0xFFFF into
  // glyph 0 in 16-bit arithmetic. It is left out when a mapped run already ends there.
  if (segs.empty() || segs.back().end != 0xFFFF) segs.push_back({0xFFFF, 0xFFFF, 1, 0, false});
  const std::size_t n = segs.size();
  // The search fields need the largest power of two not above the segment count. Five segments
  // give power 4 and log 2, so the four header words are 10, 8, 2 and 2.
  int power = 1, log = 0;
  while (power * 2 <= int(n)) {
    power *= 2;
    ++log;
  }
  truetype_bytes::Writer w;
  w.u16(static_cast<std::uint16_t>(2 * n));
  w.u16(static_cast<std::uint16_t>(2 * power));
  w.u16(static_cast<std::uint16_t>(log));
  w.u16(static_cast<std::uint16_t>(2 * n - 2 * power));
  for (const Segment& s : segs) w.u16(static_cast<std::uint16_t>(s.end));
  w.u16(0);
  for (const Segment& s : segs) w.u16(static_cast<std::uint16_t>(s.start));
  // A segment that reads the array gets delta 0, so that the glyph found there is used unchanged.
  for (const Segment& s : segs) w.u16(s.uses_array ? 0 : static_cast<std::uint16_t>(s.delta));
  // The offset counts bytes from its own word to the segment's first glyph: n - i words to the end
  // of the offsets, then array_start more. With three segments, the second one starting the array
  // has 2 * (0 + 3 - 1) = 4.
  for (std::size_t i = 0; i < n; ++i)
    w.u16(segs[i].uses_array ? static_cast<std::uint16_t>(2 * (segs[i].array_start + n - i)) : 0);
  for (std::uint16_t g : array) w.u16(g);
  return std::move(w.data());
}

int add_format4(CmapRegistry& registry, std::vector<Pair> pairs, int platform, int encoding,
                int language) {
  try {
    CmapEncodingRecord rec;
    rec.platform = static_cast<std::uint16_t>(platform);
    rec.encoding = static_cast<std::uint16_t>(encoding);
    rec.format = 4;
    rec.language = static_cast<std::uint32_t>(language);
    rec.body = format4_body(std::move(pairs));
    rec.length = static_cast<std::uint32_t>(rec.body.size() + 6);
    registry.add(std::move(rec));
    return 0;
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

// The limit is inclusive. Glyph 0 is accepted, negative codes and glyphs are skipped, and the
// pairs stay in record order, possibly with duplicates, until sort_unique.
std::vector<Pair> unicode_pairs(const GlyphMap& map, std::int32_t limit) {
  std::vector<Pair> pairs;
  for (const GlyphRecord& r : map)
    if (counts(r, map) && r.unicode >= 0 && r.unicode <= limit && r.glyph_index >= 0)
      pairs.push_back({r.unicode, r.glyph_index});
  return pairs;
}

}  // namespace cmap_pairs

int build_cmap_format4_unicode(CmapRegistry& registry, const GlyphMap& map, int platform,
                               int encoding, int language) {
  try {
    std::vector<Pair> pairs = cmap_pairs::unicode_pairs(map, 0xFFFF);
    cmap_pairs::add_unicode_defaults(pairs, map);
    return cmap_pairs::add_format4(registry, std::move(pairs), platform, encoding, language);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

// Takes the same pairs as the unicode subtable but adds no defaults, so only codes present in the
// records are mapped.
int build_cmap_format4_symbol(CmapRegistry& registry, const GlyphMap& map, int platform,
                              int encoding, int language) {
  try {
    return cmap_pairs::add_format4(registry, cmap_pairs::unicode_pairs(map, 0xFFFF), platform,
                                   encoding, language);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

int build_cmap_format4_second_code(CmapRegistry& registry, const GlyphMap& map, int platform,
                                   int encoding, int language) {
  try {
    std::vector<Pair> pairs;
    for (const GlyphRecord& r : map)
      if (cmap_pairs::counts(r, map) && r.second_code >= 0 && r.second_code <= 0xFFFF &&
          r.glyph_index > 0)
        pairs.push_back({r.second_code, r.glyph_index});
    // Records with glyph 0 are left out above, so an unmapped space gets glyph 0 here. Code 202
    // then follows the space, whichever glyph that has, which is why the order matters.
    cmap_pairs::add_default(pairs, map, 32, 0);
    cmap_pairs::add_default_like(pairs, map, 202, 32);
    return cmap_pairs::add_format4(registry, std::move(pairs), platform, encoding, language);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

int build_cmap_format12(CmapRegistry& registry, const GlyphMap& map, int platform,
                        int encoding, int language) {
  bool above = false;
  for (const GlyphRecord& r : map)
    if (r.unicode > 0xFFFF) above = true;
  // Without a code above 0xFFFF no record is added, and this still counts as success.
  if (!above) return 0;
  try {
    std::vector<Pair> pairs = cmap_pairs::unicode_pairs(map, 0x7FFFFFFF);
    // The defaults depend on the encoding as passed in, so this test precedes the line that
    // changes other values to 1.
    if (encoding == 1 || encoding == 10) cmap_pairs::add_unicode_defaults(pairs, map);
    if (encoding > 1 && encoding != 10) encoding = 1;
    cmap_pairs::sort_unique(pairs);
    truetype_bytes::Writer w;
    std::uint32_t groups = 0;
    // A group grows while code and glyph both rise by one. Codes 65, 66, 67 with glyphs 5, 6, 9
    // give two groups: 65 to 66 from glyph 5, and 67 from glyph 9.
    for (std::size_t i = 0; i < pairs.size();) {
      std::size_t j = i + 1;
      while (j < pairs.size() && pairs[j].code == pairs[j - 1].code + 1 &&
             pairs[j].glyph == pairs[j - 1].glyph + 1)
        ++j;
      w.u32(static_cast<std::uint32_t>(pairs[i].code));
      w.u32(static_cast<std::uint32_t>(pairs[j - 1].code));
      w.u32(static_cast<std::uint32_t>(pairs[i].glyph));
      ++groups;
      i = j;
    }
    CmapEncodingRecord rec;
    rec.platform = static_cast<std::uint16_t>(platform);
    rec.encoding = static_cast<std::uint16_t>(encoding);
    rec.format = 12;
    rec.language = static_cast<std::uint32_t>(language);
    rec.groups = groups;
    rec.length = 16 + 12 * groups;
    rec.body = std::move(w.data());
    registry.add(std::move(rec));
    return 0;
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

int build_cmap_table(const CmapRegistry& registry, std::uint8_t*& image, std::uint32_t& length) {
  // Cleared first, so that running out of memory while the table is put together leaves no stale
  // image or length with the caller.
  image = nullptr;
  length = 0;
  try {
    std::vector<const CmapEncodingRecord*> recs;
    for (const CmapEncodingRecord& r : registry.records) recs.push_back(&r);
    // The format wants the encoding records in rising order of platform and then encoding; the
    // registry keeps them in the order they were added.
    std::stable_sort(recs.begin(), recs.end(), [](const auto* a, const auto* b) {
      return a->platform != b->platform ? a->platform < b->platform : a->encoding < b->encoding;
    });
    truetype_bytes::Writer w;
    w.u16(0);
    w.u16(static_cast<std::uint16_t>(recs.size()));
    // The first subtable follows the 4-byte header and the 8-byte encoding records, so two records
    // put it at 20. The sizes added below must equal what the second loop writes, 16 or 6 header
    // bytes plus the body, or later offsets point into the wrong subtable.
    std::uint32_t offset = 4 + 8 * static_cast<std::uint32_t>(recs.size());
    std::size_t extra = 0;
    for (const auto* r : recs) {
      w.u16(r->platform);
      w.u16(r->encoding);
      w.u32(offset);
      offset += static_cast<std::uint32_t>(r->format == 12 ? 16 + r->body.size() : 6 + r->body.size());
    }
    for (const auto* r : recs) {
      if (r->format == 12) {
        w.u16(12);
        w.u16(0);
        w.u32(r->length);
        w.u32(r->language);
        w.u32(r->groups);
        extra += 6;
      } else {
        w.u16(r->format);
        // The length field has 16 bits here, so a larger length is written as 0xFFFF; the offsets
        // are taken from the body size instead.
        w.u16(static_cast<std::uint16_t>(std::min<std::uint32_t>(r->length, 0xFFFF)));
        w.u16(static_cast<std::uint16_t>(r->language));
      }
      w.bytes(r->body.data(), r->body.size());
    }
    return w.release(image, length, extra);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}
