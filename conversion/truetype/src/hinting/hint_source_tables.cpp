// TSI0, TSI1, TSI2, TSI3 and TSI5.
#include "hint_source_tables.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "truetype_bytes.h"

namespace {

// Stores hint source in an SFNT font: the control value text in TSI1 with its index in TSI0, the
// glyph texts in TSI3 with their index in TSI2, and the glyph groups in TSI5. A builder composes
// its data, encodes it to a byte buffer and hands that to the font. Glyph slots follow the font's
// glyph count, slot 0 belongs to .notdef, and slots without text still get an index entry, so
// position and glyph number agree. The table builders turn an allocation failure into a status
// code.
int add_image(SfntFont* font, const char (&tag)[5], std::uint8_t* bytes, std::uint32_t length) {
  SfntTable t{};
  t.data = bytes;
  t.tag = sfnt_tag(tag);
  t.length = length;
  const int st = add_sfnt_table(font, &t);
  // A table that could not be added leaves the buffer without an owner, so it is freed here and
  // callers must not use it after this call.
  if (st != 0) sfnt_free(bytes);
  return st;
}

int add_text(SfntFont* font, const char (&tag)[5], const std::string& text) {
  truetype_bytes::Writer w;
  w.bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  std::uint8_t* bytes = nullptr;
  std::uint32_t length = 0;
  if (w.release(bytes, length)) return kTrueTypeNoMemory;
  return add_image(font, tag, bytes, length);
}

int add_index(SfntFont* font, const char (&tag)[5], const std::vector<TsiIndexEntry>& entries) {
  std::uint8_t* bytes = nullptr;
  std::uint32_t length = 0;
  if (const int st = encode_tsi_index(entries, bytes, length)) return st;
  return add_image(font, tag, bytes, length);
}

int glyph_count(const GlyphMap& map, const SfntFont* font) {
  // The font's own count wins when it is known and not zero. Otherwise the map's count is raised
  // to at least 1, because the builders fill slot 0 without a check.
  if (font && font->info && font->info->numGlyphs) return font->info->numGlyphs;
  return std::max<int>(map.glyph_count, 1);
}

// The records with their glyph indices ascending (map order among equal indices).
std::vector<const GlyphRecord*> by_index(const GlyphMap& map) {
  std::vector<const GlyphRecord*> r;
  // The result points into the map, which must stay unchanged while it is used.
  for (const GlyphRecord& g : map) r.push_back(&g);
  std::stable_sort(r.begin(), r.end(), [](const GlyphRecord* a, const GlyphRecord* b) {
    return a->glyph_index < b->glyph_index;
  });
  return r;
}

// Caps the value for the 16-bit length field: 0x7FFF stays, while 40000 becomes 0x8000. Applying
// it twice changes nothing, as happens to entry 0xFFFB.
std::uint32_t stored_length(std::size_t n) { return n >= 0x8000 ? 0x8000 : static_cast<std::uint32_t>(n); }

struct Named {
  std::string name;
  int attribute;  // 0: none
};

// The stem places 65 to 156: names and attribute codes.
std::vector<Named> stem_places() {
  // Yields 89 places, for control values 65 to 153; control_value_source_text writes the last
  // three itself. The order must match compute_cvt_values: after three general places the groups
  // begin at 3, 16, 32 and 45.
  std::vector<Named> p;
  p.push_back({"INHERITANCE FONT", 0});
  p.push_back({"INHERITANCE X", 0});
  p.push_back({"INHERITANCE Y", 0});
  struct Group {
    const char* name;
    int high;
    int serif;
  };
  // The first eight follow the pairs that compute_cvt_values fills: x straight, x round, y
  // straight, y round, each with its alternate. UC Y STRAIGHT is 3 + 4 = place 7, control value
  // 72.
  static const char* const kinds[] = {"X STRAIGHT",         "X STRAIGHT_ALTERNATE", "X ROUND",
                                      "X ROUND_ALTERNATE",  "Y STRAIGHT",           "Y STRAIGHT_ALTERNATE",
                                      "Y ROUND",            "Y ROUND_ALTERNATE",    "DIAG DIAGONAL",
                                      "DIAG DIAGONAL_ALTERNATE", "X SERIF_SHORT",   "X SERIF_LONG",
                                      "Y SERIF_HEIGHT"};
  auto name = [](const std::string& s) { return s; };
  const Group groups[] = {{"UC", 0xA, 0xC49}, {"LC", 0x12, 0x1449}, {"FIG", 0x1A, 0x1C49}};
  for (const Group& g : groups) {
    // The group number fills the high byte: 0xA for UC gives 0xA41 with the low byte 0x41. Serif
    // codes use another high byte and are stored whole.
    const int h = g.high << 8;
    const int codes[] = {h | 0x41, h | 0x41, h | 0x42, h | 0x42, h | 0x81, h | 0x81, h | 0x82,
                         h | 0x82, h | 0xC1, h | 0xC1, g.serif, g.serif, h | 0x88};
    for (int k = 0; k < 13; ++k) p.push_back({name(std::string(g.name) + " " + kinds[k]), codes[k]});
    // Three extra places make LC 16 long instead of 13, which is what puts FIG at 32.
    if (g.high == 0x12) {
      p.push_back({"LC X I,J DOT_DISTANCE", 0x1243});
      p.push_back({"LC Y I,J DOT_DISTANCE", 0x1283});
      p.push_back({"LC Y I,J DOT_WHITE_SPACE", 0x1483});
    }
  }
  const int other[] = {0x2241, 0x2241, 0x2242, 0x2242, 0x2281, 0x2281, 0x2282,
                       0x2282, 0x2281, 0x2281, 0x2243, 0x2243, 0x2283};
  for (int k = 0; k < 13; ++k) p.push_back({name(std::string("OTHER ") + kinds[k]), other[k]});
  // These 31 names take places 58 to 88. compute_cvt_values leaves those places at 0, but dropping
  // a name would shift the numbers of the names after it.
  const Named rest[] = {{"X PERIOD_COLON_DISTANCE", 0x2243}, {"Y PERIOD_COLON_DISTANCE", 0x2283},
                        {"X PARENS_DISTANCE", 0x2243},       {"Y PARENS_DISTANCE", 0x2283},
                        {"X BRACKETS_DISTANCE", 0x2243},     {"Y BRACKETS_DISTANCE", 0x2283},
                        {"X BRACES_DISTANCE", 0x2243},       {"Y BRACES_DISTANCE", 0x2283},
                        {"Y EN/EM DASH", 0x2283},            {"X DAGGER_DISTANCE", 0x2243},
                        {"X DAGGER_CROSSBAR", 0x2243},       {"Y DAGGER_CROSSBAR", 0x2283},
                        {"SUPERIOR X STRAIGHT", 0x2241},     {"SUPERIOR X ROUND", 0x2242},
                        {"SUPERIOR Y STRAIGHT", 0x2281},     {"SUPERIOR Y ROUND", 0x2282},
                        {"X PERCENT_COUNTER", 0x2043},       {"Y PERCENT_COUNTER", 0x2083},
                        {"X PLUS_STROKE", 0x2243},           {"X PLUS_DISTANCE", 0x2243},
                        {"Y PLUS_STROKE", 0},                {"Y PLUS_DISTANCE", 0x2283},
                        {"X MINUS_DISTANCE", 0x2243},        {"Y MINUS_DISTANCE", 0x2283},
                        {"ACCENT STROKE", 0},                {"ACCENT X STRAIGHT_DISTANCE", 0x2243},
                        {"ACCENT X ROUND", 0x2242},          {"ACCENT Y STRAIGHT", 0x2281},
                        {"ACCENT Y ROUND", 0x2282},          {"ACCENT Y DISTANCE", 0x2283},
                        {"ACCENT X DISTANCE", 0x2243}};
  for (const Named& n : rest) p.push_back(n);
  return p;
}

}  // namespace

// Lists the control values as numbered lines, each ended by a carriage return. Positions beyond
// the record's count print as 0, so a short record still yields the full fixed list.
std::string control_value_source_text(const ControlValueRecord& cv) {
  std::string t;
  t.reserve(80 * std::size_t(std::max(cv.stems.count, 0)) + 5200);
  char line[160];
  auto put = [&](const char* s) {
    t += s;
    t += '\r';
  };
  auto height = [&](int i) {
    return i < cv.heights.count && i < static_cast<int>(cv.heights.first.size()) ? int(cv.heights.first[std::size_t(i)])
                                                                                   : 0;
  };
  auto stem = [&](int i) {
    return i < cv.stems.count && i < static_cast<int>(cv.stems.first.size()) ? int(cv.stems.first[std::size_t(i)]) : 0;
  };
  struct Pair {
    const char* name;
    int a, b;
  };
  const Pair pairs[] = {{"ASCENDER_HEIGHT", 0x1093, 0x1094}, {"CAP_HEIGHT", 0x893, 0x894},
                        {"FIGURE_HEIGHT", 0x1893, 0x1894},   {"X_HEIGHT", 0x1093, 0x1094},
                        {"UC_BASE_HEIGHT", 0x893, 0x894},    {"LC_BASE_HEIGHT", 0x1093, 0x1094},
                        {"FIGURE_BASE_HEIGHT", 0x1893, 0x1894}, {"DESCENDER_HEIGHT", 0x1093, 0x1094},
                        {"PARENTHESES_TOP", 0x2093, 0x2094}, {"PARENTHESES_BOTTOM", 0x2093, 0x2094},
                        {"SUP_ao_BOTTOM", 0x2093, 0x2094},   {"SUP_ao_TOP", 0x2093, 0x2094},
                        {"SUP_12_BOTTOM", 0x2093, 0x2094},   {"SUP_12_TOP", 0x2093, 0x2094}};
  // A pair is a height and its offset: k = 1 prints entries 2 and 3, and a height of 1450 at place
  // 2 reads 2: 1450 0x893.
  for (int k = 0; k < 14; ++k) {
    std::snprintf(line, sizeof line, "/* %s */", pairs[k].name);
    put(line);
    std::snprintf(line, sizeof line, "%d: %d 0x%X", 2 * k, height(2 * k), unsigned(pairs[k].a));
    put(line);
    std::snprintf(line, sizeof line, "%d: %d 0x%X", 2 * k + 1, height(2 * k + 1), unsigned(pairs[k].b));
    put(line);
  }
  const char* serifs[] = {"ASCENDER_SERIF_HEIGHT",  "CAP_SERIF_HEIGHT",        "FIGURE_SERIF_HEIGHT",
                          "X_SERIF_HEIGHT",         "UC_BASE_SERIF_HEIGHT",    "LC_BASE_SERIF_HEIGHT",
                          "FIGURE_BASE_SERIF_HEIGHT", "DESCENDER_SERIF_HEIGHT", "ITALIC_RUN"};
  for (int k = 0; k < 9; ++k) {
    std::snprintf(line, sizeof line, "/* %s */", serifs[k]);
    put(line);
    std::snprintf(line, sizeof line, "%d: 0", 28 + k);
    put(line);
  }
  put("/* CVT# 40..64 USED BY THE VTT COMPILER DO NOT USE or REMOVE */");
  // These 25 numbers are written with 0 so that the stems can start at 65.
  for (int e = 40; e <= 64; ++e) {
    const char* note = e == 43 ? " /* LSB TEMP */" : e == 44 ? " /* RSB TEMP */" : e == 51 ? " /* LSB DELTA */"
                                                               : e == 52 ? " /* RSB DELTA */" : "";
    std::snprintf(line, sizeof line, "%d: 0%s", e, note);
    put(line);
  }
  put("/* FIRST STEM CONTROL INDEX IS 65 */");
  const std::vector<Named> places = stem_places();
  for (std::size_t k = 0; k < places.size() && k < 92; ++k) {
    // The same shift of 65 is applied by link_value, so a change here would make glyph texts name
    // the wrong control value.
    const int entry = 65 + static_cast<int>(k);
    if (places[k].attribute)
      std::snprintf(line, sizeof line, "      %3d: %4d  0x%X /* %s */", entry, stem(int(k)), unsigned(places[k].attribute),
                    places[k].name.c_str());
    else
      std::snprintf(line, sizeof line, "      %3d: %4d /* %s */", entry, stem(int(k)), places[k].name.c_str());
    put(line);
  }
  // 154 to 156: the bullet's distances and counter ("BOLL" and a u with diaeresis).
  std::snprintf(line, sizeof line, "      154: %4d  0x2303 /* BOLL\xC3\xBC X DISTANCE */", stem(89));
  put(line);
  // A hex escape runs on through any hex digits behind it, so the space after BC is needed to end
  // it; the D of DISTANCE placed directly there would be read as part of the number.
  std::snprintf(line, sizeof line, "      155: %4d  0x2283 /* BOLL\xC3\xBC Y DISTANCE */", stem(90));
  put(line);
  std::snprintf(line, sizeof line, "      156: %4d  0X2083 /* BOLL\xC3\xBC COUNTER */", stem(91));
  put(line);
  put("/* FIRST AVAILABLE INDEX IS 157 */");
  // The typeface's own stems follow, position 92 becoming 157. The loop ends at count, so places
  // stored behind the list are not printed.
  for (int i = 92; i < cv.stems.count && i < static_cast<int>(cv.stems.first.size()); ++i) {
    std::snprintf(line, sizeof line, "      %4d: %4d  0x2303 /* other */", 65 + i, stem(i));
    put(line);
  }
  // The padding has to be part of the text before the caller takes its size for the index.
  if (t.size() % 2) t += '\r';
  return t;
}

std::vector<TsiIndexEntry> tsi_special_entries(std::uint32_t running, std::uint32_t cvt_length) {
  // With running 0 and a text of 40000 bytes, 0xFFFB starts at 0 with length 0x8000, while 0xFFFC
  // starts at the full 40000: the cap affects the length field but not the next offset.
  return {{0xFFFE, 0, 0xABFC1F34u},
          {0xFFFA, 0, running},
          {0xFFFD, 0, running},
          {0xFFFB, stored_length(cvt_length), running},
          {0xFFFC, 0, running + cvt_length}};
}

int encode_tsi_index(const std::vector<TsiIndexEntry>& entries, std::uint8_t*& bytes, std::uint32_t& length) {
  try {
    truetype_bytes::Writer w;
    for (const TsiIndexEntry& e : entries) {
      w.u16(e.glyph);
      w.u16(static_cast<std::uint16_t>(stored_length(e.length)));
      w.u32(e.offset);
    }
    return w.release(bytes, length);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

int encode_tsi5_table(const std::vector<std::uint16_t>& groups, std::uint8_t*& bytes, std::uint32_t& length) {
  try {
    truetype_bytes::Writer w;
    // Groups are written with no header or glyph number, so a glyph is identified by its position
    // alone.
    for (std::uint16_t g : groups) w.u16(g);
    return w.release(bytes, length);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

int build_tsi0_tsi1_tables(const ControlValueRecord& cv, const GlyphMap& map, SfntFont* font) {
  try {
    const std::string text = control_value_source_text(cv);
    const int glyphs = glyph_count(map, font);
    std::vector<TsiIndexEntry> entries;
    entries.reserve(std::size_t(glyphs) + 5);
    // Glyph entries are empty because this index serves just the control value text, which the
    // special entries behind them locate.
    for (int g = 0; g < glyphs; ++g) entries.push_back({static_cast<std::uint16_t>(g), 0, 0});
    for (const TsiIndexEntry& e : tsi_special_entries(0, static_cast<std::uint32_t>(text.size()))) entries.push_back(e);
    if (const int st = add_index(font, "TSI0", entries)) return st;
    return add_text(font, "TSI1", text);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

int build_tsi2_tsi3_tables(const GlyphMap& map, SfntFont* font) {
  try {
    const int glyphs = glyph_count(map, font);
    std::string texts;
    std::vector<TsiIndexEntry> entries;
    entries.reserve(std::size_t(glyphs) + 5);
    auto entry = [&](int g, const std::string& text) {
      // The offset is the size of the texts so far, so it must be taken before appending: texts of
      // 10 and 6 bytes get offsets 0 and 10.
      entries.push_back({static_cast<std::uint16_t>(g), static_cast<std::uint32_t>(text.size()),
                         static_cast<std::uint32_t>(texts.size())});
      texts += text;
    };
    // Slot 0 comes from map.notdef, or is empty without one; records with index 0 are passed over
    // because next starts at 1.
    entry(0, map.notdef ? map.notdef->hint_text : std::string());
    int next = 1;
    for (const GlyphRecord* r : by_index(map)) {
      // Drops duplicates and indices outside the font. With records 2, 4 and 4 among 6 glyphs,
      // slots 1, 3 and 5 get empty entries, and the second record 4 meets next = 5 and is skipped.
      if (r->glyph_index < next || r->glyph_index >= glyphs) continue;
      while (next < r->glyph_index) entry(next++, std::string());
      entry(next++, r->hint_text);
    }
    while (next < glyphs) entry(next++, std::string());
    // Taken after the last glyph text, so the special entries that carry a running offset point to
    // the end of the texts.
    const std::uint32_t end = static_cast<std::uint32_t>(texts.size());
    for (TsiIndexEntry e : tsi_special_entries(end, 0)) {
      e.length = 0;
      entries.push_back(e);
    }
    if (const int st = add_index(font, "TSI2", entries)) return st;
    return add_text(font, "TSI3", texts);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

int build_tsi5_table(const GlyphMap& map, SfntFont* font) {
  try {
    const int glyphs = glyph_count(map, font);
    // Glyphs without a record stay in group 1, which unicode_glyph_group gives to characters
    // outside its tables.
    std::vector<std::uint16_t> groups(std::size_t(glyphs), 1);
    if (map.notdef) groups[0] = static_cast<std::uint16_t>(map.notdef->char_group);
    int next = 1;
    for (const GlyphRecord* r : by_index(map)) {
      // The same filter as for the glyph texts, so for a duplicate index both tables use the first
      // record in map order.
      if (r->glyph_index < next || r->glyph_index >= glyphs) continue;
      groups[std::size_t(r->glyph_index)] = static_cast<std::uint16_t>(r->char_group);
      next = r->glyph_index + 1;
    }
    std::uint8_t* bytes = nullptr;
    std::uint32_t length = 0;
    if (const int st = encode_tsi5_table(groups, bytes, length)) return st;
    return add_image(font, "TSI5", bytes, length);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}
