// The table generation driver of the TrueType run and its glyph-order, cmap, hmtx, loca
// and glyf steps.
#include "tt_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "hint_source.h"
#include "hint_source_tables.h"
#include "tt_programs.h"
#include "qi_file.h"
#include "truetype_bytes.h"
#include "truetype_subtables.h"

namespace {

// Rounds halves away from zero by working on the mirrored value for negatives: 2.5 gives 3 and
// -2.5 gives -3. The rounded value has to fit in 16 signed bits to come back unchanged.
int round16(double v) {
  const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
  return static_cast<std::int16_t>(static_cast<long>(r));
}

// Adds an image made by a Writer-style builder; frees it when adding fails.
int add_image(SfntFont* font, const char (&tag)[5], std::uint8_t* image, std::uint32_t length) {
  SfntTable t{};
  t.data = image;
  t.tag = sfnt_tag(tag);
  t.length = length;
  const int st = add_sfnt_table(font, &t);
  if (st != 0) sfnt_free(image);
  return st;
}

}  // namespace

// Writes the five header words and then the entries, high byte first, from position on, and moves
// position past them. Any format but 6 leaves out and position as they were. No end marker is
// added, so a caller that needs one passes it as the last entry.
int write_aat_lookup(int format, const std::uint16_t header[5], const AatLookupEntry* entries, int count,
                     std::vector<std::uint8_t>& out, std::size_t& position) {
  if (format != 6) return 0;
  try {
    auto put16 = [&](std::uint32_t v) {
      if (out.size() < position + 2) out.resize(position + 2);
      out[position] = static_cast<std::uint8_t>(v >> 8);
      out[position + 1] = static_cast<std::uint8_t>(v);
      position += 2;
    };
    for (int i = 0; i < 5; ++i) put16(header[i]);
    for (int i = 0; i < count; ++i) {
      put16(entries[i].glyph);
      // header[0] is the size of one unit in bytes. A size of 4 leaves two bytes for the value
      // after the glyph; otherwise the value takes four, high half first.
      if (header[0] == 4) {
        put16(entries[i].value & 0xFFFF);
      } else {
        put16(entries[i].value >> 16);
        put16(entries[i].value & 0xFFFF);
      }
    }
    return 0;
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

// Settles the fallback advances, has the indices assigned, builds .notdef and then renumbers
// components. The return value is the low 16 bits of the glyph count; failure shows only in
// status, so callers have to look at both.
int update_glyph_map(GlyphMap& map, int largest_index, int name_flags, int em_length, int cap_length, int no_cvt,
                     int& status) {
  status = 0;
  int highest = largest_index;
  int space_advance = -1, blank_advance = -1;
  const bool plain = name_flags == 0 && largest_index == 0;
  for (GlyphRecord& r : map) {
    const std::int32_t codes[3] = {r.mac_code, r.unicode, r.second_code};
    for (int k = 0; k < 3; ++k) {
      const std::int32_t c = codes[k];
      if (k != 1 && c <= 0) continue;
      if (c == 32) {
        space_advance = r.advance;
        // A space found through mac_code or second_code is pinned to glyph 3 when neither name
        // flags nor a largest index were given. A match through unicode alone sets just the
        // advance.
        if (plain && k != 1) r.glyph_index = 3;
      }
      if (c == 48) blank_advance = r.advance;
    }
    if (plain && (r.mac_code > 0 || r.second_code > 0)) highest = std::max(highest, 3);
  }
  // The fallbacks chain, so their order matters: without a space the em length is used, and
  // without code 48 the space advance. For an em of 1000 and neither code present, both become
  // 1000.
  if (space_advance < 0) space_advance = em_length;
  if (blank_advance < 0) blank_advance = space_advance;
  map.blank_advance = static_cast<std::int16_t>(blank_advance);
  const int count = assign_glyph_indices(map, name_flags, highest);
  // The font's .notdef glyph, with its glyph program in plain hinting.
  status = build_notdef_glyph(map, space_advance, cap_length, no_cvt != 0);
  if (status == 0) status = renumber_components(map);
  return count & 0xFFFF;
}

namespace panelry {

// Registers subtables for each kind of code that occurs in the map, then turns the registry into
// one image. It can add a blank glyph and raise numGlyphs, so it has to run before
// build_hmtx_loca_glyf_tables, which takes its glyph total from there.
int build_cmap_table(GlyphMap& map, SfntFont* font, const char* script, int second_column_kind) {
  std::int32_t mac = 0, second = 0, uni = 0;
  for (const GlyphRecord& r : map) {
    mac = std::max(mac, r.mac_code);
    second = std::max(second, r.second_code);
    uni = std::max(uni, r.unicode);
  }
  int slots = (mac > 0 ? 1 : 0) + (second > 0 ? 1 : 0) + (uni > 0 ? 3 : 0);
  if (slots == 0) return 7008;
  const bool symbol = script && std::strncmp(script, "SYM", 3) == 0;
  try {
    CmapRegistry reg;
    int st = 0;
    if (mac > 0) {
      // The blank glyph takes the index after largest_index and gets no record in the map. With
      // largest_index 120 it becomes glyph 121 and glyph_count 122. The limit keeps the new index
      // within the one-byte glyph ids of a format 0 subtable.
      if (map.blank_glyph < 0 && map.largest_index < 255) {
        map.blank_glyph = static_cast<std::int16_t>(++map.largest_index);
        map.glyph_count = map.largest_index + 1;
      }
      if (font && font->info) font->info->numGlyphs = static_cast<std::uint16_t>(map.largest_index + 1);
      st = build_cmap_format0(reg, map, 1, encoding_for_script(1, script), 0);
      if (st) return st;
    }
    if (uni > 0) {
      if (symbol) {
        st = build_cmap_format4_symbol(reg, map, 3, 0, 0);
      } else {
        st = build_cmap_format4_unicode(reg, map, 0, 3, 0);
        if (!st) st = build_cmap_format4_unicode(reg, map, 3, 1, 0);
        if (!st) st = build_cmap_format12(reg, map, 3, 10, 0);
      }
      if (st) return st;
    }
    if (second > 0) {
      if (second_column_kind == 35 || second_column_kind == 30 || second_column_kind == 31) {
        st = build_cmap_format2(reg, map, 3, encoding_for_script(3, script), 0);
      } else {
        int enc = encoding_for_script(1, script);
        // If the format 0 subtable above was registered for platform 1 with encoding 0, keeping 0
        // here would name the same slot again, so it becomes 1.
        if (enc == 0) enc = 1;
        st = build_cmap_format4_second_code(reg, map, 1, enc, 0);
      }
      if (st) return st;
    }
    std::uint8_t* image = nullptr;
    std::uint32_t length = 0;
    st = ::build_cmap_table(reg, image, length);
    if (st) return st;
    return add_image(font, "cmap", image, length);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

}  // namespace panelry

// Builds the three tables side by side so that glyph n has entry n in each. The map has to be in
// ascending glyph_index order, since a record whose index lies below the next open slot is
// skipped, as are duplicates and unassigned records.
int build_hmtx_loca_glyf_tables(GlyphMap& map, SfntFont* font) {
  if (!font || !font->info) return kTrueTypeNoMemory;
  const int glyphs = std::max<int>(font->info->numGlyphs, 1);
  try {
    std::size_t total = map.notdef ? map.notdef->data.size() : 0;
    for (const GlyphRecord& r : map) total += r.data.size();
    // Short loca entries hold offset / 2 in 16 bits, which reaches 0xFFFF * 2 = 0x1FFFE. That form
    // also needs glyphs of even length, or halving would lose a byte. The indexToLocFormat field
    // of the head table has to state the same choice.
    const bool long_format = total > 0x1FFFF;
    std::vector<std::uint8_t> glyf;
    glyf.reserve(total);
    std::vector<std::uint32_t> offsets;
    offsets.reserve(std::size_t(glyphs) + 1);
    std::vector<LongMetric> metrics;
    metrics.reserve(std::size_t(glyphs));
    const int notdef_advance = map.notdef ? map.notdef->advance : 0;
    auto empty_metric = [&](int index) {
      LongMetric m;
      m.advance = static_cast<std::uint16_t>(index == 1 ? 0 : index == map.blank_glyph ? map.blank_advance
                                                                                        : notdef_advance);
      m.lsb = 0;
      return m;
    };
    // loca needs one offset more than there are glyphs, because a glyph's length is the next
    // offset minus its own. After this first 0, each metric pushed is matched by one end offset.
    offsets.push_back(0);
    if (map.notdef) {
      glyf.insert(glyf.end(), map.notdef->data.begin(), map.notdef->data.end());
      metrics.push_back({static_cast<std::uint16_t>(map.notdef->advance), map.notdef->lsb});
    } else {
      metrics.push_back({0, 0});
    }
    offsets.push_back(static_cast<std::uint32_t>(glyf.size()));
    int next = 1;
    for (const GlyphRecord& r : map) {
      if (r.glyph_index < next || r.glyph_index >= glyphs) continue;
      // Gaps get a metric and a repeated offset, which marks an empty glyph. With a 40-byte
      // .notdef, a 30-byte glyph 3 and five glyphs in all, the offsets run 0, 40, 40, 40, 70, 70.
      while (next < r.glyph_index) {
        metrics.push_back(empty_metric(next));
        offsets.push_back(static_cast<std::uint32_t>(glyf.size()));
        ++next;
      }
      glyf.insert(glyf.end(), r.data.begin(), r.data.end());
      metrics.push_back({static_cast<std::uint16_t>(r.advance), r.lsb});
      offsets.push_back(static_cast<std::uint32_t>(glyf.size()));
      ++next;
    }
    while (next < glyphs) {
      metrics.push_back(empty_metric(next));
      offsets.push_back(static_cast<std::uint32_t>(glyf.size()));
      ++next;
    }
    std::uint8_t *hmtx = nullptr, *glyf_image = nullptr, *loca = nullptr;
    std::uint32_t hl = 0, gl = 0, ll = 0;
    if (int st = build_hmtx_table(metrics, glyphs, glyphs, hmtx, hl)) return st;
    truetype_bytes::Writer g;
    g.bytes(glyf.data(), glyf.size());
    if (g.release(glyf_image, gl)) {
      // Nothing has been handed to the font yet, so hmtx is still owned here. Further down,
      // add_image frees the image it fails to add, and each exit frees just the ones not yet
      // passed to it.
      sfnt_free(hmtx);
      return kTrueTypeNoMemory;
    }
    truetype_bytes::Writer l;
    for (std::uint32_t o : offsets) {
      if (long_format) l.u32(o);
      else l.u16(static_cast<std::uint16_t>(o / 2));
    }
    if (l.release(loca, ll)) {
      sfnt_free(hmtx);
      sfnt_free(glyf_image);
      return kTrueTypeNoMemory;
    }
    font->info->numberOfHMetrics = static_cast<std::uint16_t>(glyphs);
    int st = add_image(font, "hmtx", hmtx, hl);
    if (st) {
      sfnt_free(glyf_image);
      sfnt_free(loca);
      return st;
    }
    st = add_image(font, "glyf", glyf_image, gl);
    if (st) {
      sfnt_free(loca);
      return st;
    }
    return add_image(font, "loca", loca, ll);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

// Runs the steps in a fixed order and stops at the first failure, returning its code with a
// message in error_text. Tables added before that stay in the font. The glyph map comes first
// because the tables are laid out by the indices assigned there.
int generate_sfnt_tables(QI_FILE* f, ControlValueRecord* cv, int dropout, int scan_type, int& units_per_em,
                         int second_column_kind, const char* script, int no_cvt, int source_mode, int os2_version,
                         int post_format, int largest_index, int name_flags, float& scale, GlyphMap& map,
                         SfntFont* font, std::string& error_text) {
  char buffer[160];
  auto fail = [&](const char* format, int st) {
    std::snprintf(buffer, sizeof buffer, format, st);
    error_text = buffer;
    return st;
  };
  if (!f) return fail("Error %d during update of glyf data.\n", kTrueTypeNoMemory);
  // The sign change is stored back in f, so the later steps that receive f also see a non-negative
  // distance.
  if (f->metrics.distance < 0) f->metrics.distance = -f->metrics.distance;
  const int body = f->metrics.em_size == 0 ? 15000 : f->metrics.em_size;
  // With em_size and cap_height both 0 and a distance of 4000, body is 15000 and cap is 15000 -
  // 4000 = 11000, before scaling.
  const int cap = f->metrics.cap_height == 0 ? body - f->metrics.distance : f->metrics.cap_height;
  const int em = round16(body * static_cast<double>(scale));
  const int cap_length = round16(cap * static_cast<double>(scale));
  int st = 0;
  const int count = update_glyph_map(map, largest_index, name_flags, em, cap_length, no_cvt, st);
  if (font && font->info) font->info->numGlyphs = static_cast<std::uint16_t>(count);
  if (st) return fail("Error %d during update of glyf data.\n", st);
  std::printf("GLYF table succesful generated.\n");
  if ((st = panelry::build_cmap_table(map, font, script, second_column_kind)))
    return fail("Error %d when generating CMAP table.\n", st);
  std::printf("CMAP table succesful generated.\n");
  if ((st = build_hmtx_loca_glyf_tables(map, font)))
    return fail("Error %d when generating HMTX, LOCA and GLYF tables.\n", st);
  std::printf("HMTX table succesful generated.\n");
  if ((st = panelry::build_post_table(f, scale, map, font, post_format)))
    return fail("Error %d when generating POST table.\n", st);
  std::printf("POST table succesful generated.\n");
  ControlValueRecord no_values{};
  ControlValueRecord& values = cv ? *cv : no_values;
  // source_mode takes precedence over no_cvt. When only no_cvt is set, neither builder runs and st
  // still holds the 0 left by the POST step.
  if (source_mode) st = build_vtt_cvt_table(values, font);
  else if (!no_cvt) st = build_cvt_table(values, font);
  if (st) return fail("Error %d when generating CVT table.\n", st);
  std::printf("CVT table succesful generated.\n");
  st = source_mode ? build_vtt_prep_table(map, font) : build_prep_table(values, dropout, scan_type, map, font, !no_cvt);
  if (st) return fail("Error %d when generating PREP table.\n", st);
  std::printf("PREP table succesful generated.\n");
  if (source_mode) st = build_vtt_fpgm_table(map, font);
  else if (!no_cvt) st = build_fpgm_table(values, map, font);
  if (st) return fail("Error %d when generating FPGM table.\n", st);
  std::printf("FPGM table succesful generated.\n");
  if ((st = build_head_table(f, units_per_em, map, font, script)))
    return fail("Error %d when generating HEAD table.\n", st);
  std::printf("HEAD table succesful generated.\n");
  if ((st = build_name_table(f, font, script))) return fail("Error %d when generating NAME table.\n", st);
  std::printf("NAME table succesful generated.\n");
  if ((st = build_os2_table(f, scale, map, font, script, os2_version)))
    return fail("Error %d when generating OS/2 table.\n", st);
  std::printf("OS/2 table succesful generated.\n");
  if ((st = build_hhea_table(f, scale, map, font))) return fail("Error %d when generating HHEA table.\n", st);
  if ((st = build_vhea_vmtx_tables(f, units_per_em, scale, map, font)))
    return fail("Error %d when generating VHEA table.\n", st);
  if ((st = build_maxp_table(map, font))) return fail("Error %d when generating MAXP table.\n", st);
  if ((st = build_gasp_table(f, font))) return fail("Error %d when generating GASP table.\n", st);
  if (!source_mode) return 0;
  if ((st = build_tsi0_tsi1_tables(values, map, font)))
    return fail("Error %d when generating TSI0 and TSI1 table.\n", st);
  if ((st = build_tsi2_tsi3_tables(map, font))) return fail("Error %d when generating TSI2 and TSI3 table.\n", st);
  if ((st = build_tsi5_table(map, font))) return fail("Error %d when generating TSI5 table.\n", st);
  return 0;
}
