// The head, hhea, vhea, vmtx, maxp, post and gasp tables of the TrueType run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "kfm_keys.h"
#include "truetype_bytes.h"
#include "truetype_subtables.h"
#include "tt_tables.h"

namespace {

// Derives font-wide metrics and limits from the glyph records and the KFM keys, and adds them to
// the font as big-endian tables. Most builders gather extremes with each_glyph, fill a Writer and
// pass it to add_writer; the post image comes ready from another builder. Order matters: head
// refuses to be built before loca is there, and maxp counts cvt, fpgm and prep only if they were
// added earlier. A successful insertion hands the image to the font, a failed one frees it here,
// and bad_alloc is turned into a status so that no exception leaves the builders that catch it.
int add_writer(SfntFont* font, const char (&tag)[5], truetype_bytes::Writer& w) {
  std::uint8_t* image = nullptr;
  std::uint32_t length = 0;
  if (w.release(image, length)) return kTrueTypeNoMemory;
  SfntTable t{};
  t.data = image;
  t.tag = sfnt_tag(tag);
  t.length = length;
  const int st = add_sfnt_table(font, &t);
  if (st) sfnt_free(image);
  return st;
}

// The notdef record is held apart from the others, so a walk over the map alone would leave it out
// of the limits.
template <class F>
void each_glyph(const GlyphMap& map, F f) {
  if (map.notdef) f(*map.notdef);
  for (const GlyphRecord& r : map) f(r);
}

// A missing table counts as 0, so the caller can add up optional tables without asking for each.
std::uint32_t table_length(const SfntFont* font, const char (&tag)[5]) {
  SfntTable* t = nullptr;
  return find_sfnt_table(font, sfnt_tag(tag), &t) ? t->length : 0;
}

}  // namespace

int build_head_table(QI_FILE* f, int units_per_em, const GlyphMap& map, SfntFont* font, const char* script) {
  SfntTable* loca = nullptr;
  if (!find_sfnt_table(font, sfnt_tag("loca"), &loca)) return 7000;
  try {
    std::int32_t revision = 0x00010000;
    // A key that is missing or does not start with a number leaves the revision alone. So 1.0 is
    // the default, and for JPN key 275 replaces key 26 only when it can be read.
    auto version_of = [&](int id) {
      if (const QI_INFO* k = tt_kfm::key(f, id)) {
        double v = 0;
        // Converts to 16.16 fixed point: 1.5 gives 98304.
        if (std::sscanf(tt_kfm::text(k).c_str(), "%lf", &v) == 1)
          revision = static_cast<std::int32_t>(std::trunc(v * 65536.0));
      }
    };
    version_of(26);
    if (script && std::strncmp(script, "JPN", 3) == 0) version_of(275);
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    bool first = true;
    each_glyph(map, [&](const GlyphRecord& r) {
      // The first glyph sets all four limits. Starting from zeros instead would force the origin
      // into the box.
      if (first) {
        xmin = r.xmin, ymin = r.ymin, xmax = r.xmax, ymax = r.ymax;
        first = false;
        return;
      }
      xmin = std::min<int>(xmin, r.xmin);
      ymin = std::min<int>(ymin, r.ymin);
      xmax = std::max<int>(xmax, r.xmax);
      ymax = std::max<int>(ymax, r.ymax);
    });
    const QI_INFO* mac_style = tt_kfm::key(f, 67);
    const QI_INFO* lowest = tt_kfm::key(f, 283);
    // The count tells the two loca formats apart: with 100 glyphs a long table has 404 bytes and a
    // short one 202. Without a count the short format is reported.
    const std::uint32_t glyphs = font->info ? font->info->numGlyphs : 0;
    // The format the loca builder chose: four bytes an offset in the long format.
    const int loca_format = loca->length >= 4u * (glyphs + 1u) && glyphs > 0 ? 1 : 0;
    const std::uint32_t time = font->info ? font->info->time : 0;
    truetype_bytes::Writer w;
    w.u32(0x00010000);
    w.u32(static_cast<std::uint32_t>(revision));
    // Place of the checksum adjustment, which write_sfnt_font fills once all tables are known.
    w.u32(0);
    w.u32(0x5F0F3CF5);
    w.u16(15);
    w.u16(static_cast<std::uint16_t>(units_per_em));
    // Both dates are 64 bits wide with an upper half of zero; write_sfnt_font sets the second one,
    // the modified date, again.
    w.u32(0), w.u32(time);
    w.u32(0), w.u32(time);
    w.u16(static_cast<std::uint16_t>(xmin));
    w.u16(static_cast<std::uint16_t>(ymin));
    w.u16(static_cast<std::uint16_t>(xmax));
    w.u16(static_cast<std::uint16_t>(ymax));
    w.u16(static_cast<std::uint16_t>(mac_style ? mac_style->number : 0));
    w.u16(static_cast<std::uint16_t>(lowest ? lowest->number : 6));
    w.u16(2);
    w.u16(static_cast<std::uint16_t>(loca_format));
    w.u16(0);
    return add_writer(font, "head", w);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

int build_hhea_table(QI_FILE* f, float scale, const GlyphMap& map, SfntFont* font) {
  try {
    // A missing key gives 0.
    auto scaled_key = [&](int id) {
      const QI_INFO* k = tt_kfm::key(f, id);
      return k ? tt_kfm::scaled(k->number, scale) : 0;
    };
    const int ascender = scaled_key(265), descender = scaled_key(266), gap = scaled_key(267);
    unsigned advance_max = 0;
    int min_lsb = 0, min_rsb = 0, max_extent = 0;
    bool first = true;
    each_glyph(map, [&](const GlyphRecord& r) {
      // The extent reaches from the origin to the right edge of the outline. A left bearing of 50,
      // a width of 500 and an advance of 600 give an extent of 550 and a right bearing of 50.
      const int extent = r.lsb + (r.xmax - r.xmin);
      const int rsb = r.advance - extent;
      // Compared as the unsigned word the table stores, so an advance above 32767 is not taken for
      // a negative one.
      advance_max = std::max<unsigned>(advance_max, static_cast<std::uint16_t>(r.advance));
      if (first) {
        min_lsb = r.lsb, min_rsb = rsb, max_extent = extent;
        first = false;
      } else {
        min_lsb = std::min<int>(min_lsb, r.lsb);
        min_rsb = std::min(min_rsb, rsb);
        max_extent = std::max(max_extent, extent);
      }
    });
    // A rise of 1 with no run is the vertical caret of an upright font.
    int rise = 1, run = 0;
    const int slant = f ? f->metrics.angle : 0;
    if (slant != 0) {
      // The angle is in tenths of a degree, and the division keeps whole degrees only. A slant of
      // 120 becomes -12 degrees, which gives a rise of 2003 and a run of 425.
      const double angle = (slant / -10) * 0.017453292222222222;
      rise = static_cast<int>(std::cos(angle) * 2048.0);
      run = static_cast<int>(std::sin(angle) * -2048.0);
    }
    truetype_bytes::Writer w;
    w.u32(0x00010000);
    w.u16(static_cast<std::uint16_t>(ascender));
    w.u16(static_cast<std::uint16_t>(descender));
    w.u16(static_cast<std::uint16_t>(gap));
    w.u16(static_cast<std::uint16_t>(advance_max));
    w.u16(static_cast<std::uint16_t>(min_lsb));
    w.u16(static_cast<std::uint16_t>(min_rsb));
    w.u16(static_cast<std::uint16_t>(max_extent));
    w.u16(static_cast<std::uint16_t>(rise));
    w.u16(static_cast<std::uint16_t>(run));
    for (int i = 0; i < 5; ++i) w.u16(0);
    w.u16(0);
    w.u16(font->info ? font->info->numberOfHMetrics : 0);
    return add_writer(font, "hhea", w);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

int build_vhea_vmtx_tables(QI_FILE* f, int units_per_em, float scale, const GlyphMap& map, SfntFont* font,
                           const VerticalMetrics* vertical) {
  try {
    // The defaults for an em of 1000 are 950 and 250. Descent is positive in this function, hence
    // the sign change for key 306, so ascent + descent is the full height.
    int ascent = static_cast<int>(units_per_em * 0.95), descent = static_cast<int>(units_per_em * 0.25), gap = 0;
    if (const QI_INFO* k = tt_kfm::key(f, 305)) ascent = tt_kfm::scaled(k->number, scale);
    if (const QI_INFO* k = tt_kfm::key(f, 306)) descent = -tt_kfm::scaled(k->number, scale);
    if (const QI_INFO* k = tt_kfm::key(f, 307)) gap = tt_kfm::scaled(k->number, scale);
    // At least one glyph, so that place 0 exists for notdef.
    const int glyphs = font->info ? std::max<int>(font->info->numGlyphs, 1) : 1;
    std::vector<std::uint16_t> advance(std::size_t(glyphs), 0);
    std::vector<std::int16_t> tsb(std::size_t(glyphs), 0);
    std::vector<char> have(std::size_t(glyphs), 0);
    unsigned advance_max = 0;
    int min_tsb = 0, min_bsb = 0, max_extent = 0;
    bool first = true;
    // Called only for glyphs with a record, so the fill-in advances given to the others further
    // down do not affect the limits.
    auto account = [&](int a, int t, const GlyphRecord& r) {
      const int extent = t + (r.ymax - r.ymin);
      const int bsb = a - extent;
      advance_max = std::max<unsigned>(advance_max, static_cast<std::uint16_t>(a));
      if (first) {
        min_tsb = t, min_bsb = bsb, max_extent = extent;
        first = false;
      } else {
        min_tsb = std::min(min_tsb, t);
        min_bsb = std::min(min_bsb, bsb);
        max_extent = std::max(max_extent, extent);
      }
    };
    const int notdef_height = ascent + descent;
    if (map.notdef) {
      advance[0] = static_cast<std::uint16_t>(notdef_height);
      tsb[0] = static_cast<std::int16_t>(ascent - map.notdef->ymax);
      have[0] = 1;
      account(notdef_height, tsb[0], *map.notdef);
    }
    for (const GlyphRecord& r : map) {
      // Place 0 belongs to notdef. Several records may name the same glyph, and the first one
      // decides; an index outside the arrays is dropped.
      if (r.glyph_index < 1 || r.glyph_index >= glyphs || have[std::size_t(r.glyph_index)]) continue;
      int a = ascent + descent, t = ascent - r.ymax;
      if (vertical) {
        // Looks for the first entry of this character with a positive advance. Without one, the
        // full height and the distance from the ascent to the top of the glyph stay in force.
        for (std::size_t i = 0; i < vertical->numbers.size(); ++i)
          if (vertical->numbers[i] == r.char_number && vertical->advance[i] > 0) {
            a = static_cast<int>(vertical->advance[i] * scale);
            t = static_cast<int>(vertical->tsb[i] * scale);
            break;
          }
      }
      advance[std::size_t(r.glyph_index)] = static_cast<std::uint16_t>(a);
      tsb[std::size_t(r.glyph_index)] = static_cast<std::int16_t>(t);
      have[std::size_t(r.glyph_index)] = 1;
      account(a, t, r);
    }
    for (int g = 0; g < glyphs; ++g) {
      if (have[std::size_t(g)]) continue;
      // Glyphs without a record: glyph 1 gets no advance, the blank glyph its own, and the rest
      // the notdef height. Their top bearings stay 0.
      advance[std::size_t(g)] = static_cast<std::uint16_t>(g == 1 ? 0 : g == map.blank_glyph ? map.blank_advance
                                                                                            : notdef_height);
    }
    truetype_bytes::Writer v;
    v.u32(0x00010000);
    v.u16(static_cast<std::uint16_t>(ascent));
    v.u16(static_cast<std::uint16_t>(descent));
    v.u16(static_cast<std::uint16_t>(gap));
    v.u16(static_cast<std::uint16_t>(advance_max));
    v.u16(static_cast<std::uint16_t>(min_tsb));
    v.u16(static_cast<std::uint16_t>(min_bsb));
    v.u16(static_cast<std::uint16_t>(max_extent));
    // Rise 0 and run 1 describe the level caret of vertical text.
    v.u16(0), v.u16(1), v.u16(0);
    for (int i = 0; i < 4; ++i) v.u16(0);
    v.u16(0);
    v.u16(font->info ? font->info->numberOfHMetrics : 0);
    if (int st = add_writer(font, "vhea", v)) return st;
    truetype_bytes::Writer m;
    for (int g = 0; g < glyphs; ++g) {
      m.u16(advance[std::size_t(g)]);
      m.u16(static_cast<std::uint16_t>(tsb[std::size_t(g)]));
    }
    return add_writer(font, "vmtx", m);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

int build_maxp_table(const GlyphMap& map, SfntFont* font) {
  try {
    unsigned points = 0, contours = 0, cpoints = 0, ccontours = 0, elements = 0, depth = 0, instructions = 0;
    // Starts from the depth recorded in the map; glyphs with instructions can only raise it.
    int stack = map.max_stack;
    each_glyph(map, [&](const GlyphRecord& r) {
      // Simple and composite glyphs have separate limits in maxp, and a component count of 0 marks
      // a simple one.
      if (r.components == 0) {
        points = std::max<unsigned>(points, static_cast<std::uint16_t>(r.points));
        contours = std::max<unsigned>(contours, static_cast<std::uint16_t>(r.contours));
      } else {
        cpoints = std::max<unsigned>(cpoints, static_cast<std::uint16_t>(r.points));
        ccontours = std::max<unsigned>(ccontours, static_cast<std::uint16_t>(r.contours));
      }
      elements = std::max<unsigned>(elements, static_cast<std::uint16_t>(r.components));
      depth = std::max<unsigned>(depth, static_cast<std::uint16_t>(r.composite_depth));
      if (r.instruction_length > 0) {
        instructions = std::max<unsigned>(instructions, static_cast<std::uint16_t>(r.instruction_length));
        stack = std::max<int>(stack, r.instruction_counter);
      }
    });
    const std::uint32_t tables = table_length(font, "cvt ") + table_length(font, "fpgm") + table_length(font, "prep");
    // Grows in steps of 2048 until stack, longest glyph program and the three tables fit together:
    // a sum of 5000 gives 6144. The result is held to 65535 when written.
    long elements_max = 2048;
    while (elements_max < long(stack) + long(instructions) + long(tables)) elements_max += 2048;
    // A zone count of 0 means that none was recorded, and 1 is written instead.
    const bool recorded = map.max_zones != 0;
    truetype_bytes::Writer w;
    w.u32(0x00010000);
    w.u16(font->info ? font->info->numGlyphs : 0);
    w.u16(static_cast<std::uint16_t>(points));
    w.u16(static_cast<std::uint16_t>(contours));
    w.u16(static_cast<std::uint16_t>(cpoints));
    w.u16(static_cast<std::uint16_t>(ccontours));
    w.u16(static_cast<std::uint16_t>(recorded ? map.max_zones : 1));
    w.u16(static_cast<std::uint16_t>(map.max_twilight));
    w.u16(static_cast<std::uint16_t>(map.max_storage));
    w.u16(static_cast<std::uint16_t>(map.max_functions));
    w.u16(static_cast<std::uint16_t>(map.max_instruction_defs));
    w.u16(static_cast<std::uint16_t>(std::min<long>(elements_max, 0xFFFF)));
    w.u16(static_cast<std::uint16_t>(instructions));
    w.u16(static_cast<std::uint16_t>(elements));
    w.u16(static_cast<std::uint16_t>(depth));
    return add_writer(font, "maxp", w);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

namespace panelry {

int build_post_table(QI_FILE* f, float scale, const GlyphMap& map, SfntFont* font, int post_format) {
  PostHeader h;
  h.version = post_format == 3 ? 0x00030000u : 0x00020000u;
  const int slant = f ? f->metrics.angle : 0;
  const int whole = slant / 10, tenths = slant % 10;
  // Turns tenths of a degree into negated 16.16 fixed point: 125 splits into 12 and 5, and
  // -(786432 + 32768) = -819200 is -12.5 degrees.
  h.italic_angle = -(whole * 65536 + tenths * 65536 / 10);
  // With fewer slots the header keeps the values it was created with.
  if (f && f->finf.Slots() > 21) {
    // The KFM gives the middle of the underline stroke (as AFM files and Type 1 fonts do);
    // the `post` table takes its top.
    const QI_INFO* position = tt_kfm::key(f, 24);
    const QI_INFO* thickness = tt_kfm::key(f, 25);
    if (position) {
      // Half the thickness leads from the middle to the top: a middle of -100 and a thickness of
      // 50 give -75 before scaling.
      const double top = position->number + (thickness ? thickness->number / 2.0 : 0.0);
      h.underline_position = static_cast<std::int16_t>(tt_kfm::scaled(top, scale));
    }
    if (thickness) h.underline_thickness = static_cast<std::int16_t>(tt_kfm::scaled(thickness->number, scale));
    if (const QI_INFO* k = tt_kfm::key(f, 22)) h.is_fixed_pitch = tt_kfm::is_true(tt_kfm::text(k)) ? 1 : 0;
  }
  std::uint8_t* image = nullptr;
  std::uint32_t length = 0;
  const int glyphs = font->info ? font->info->numGlyphs : 1;
  // The leading colons pick the global builder of the same name, which makes the image from the
  // header and the map.
  if (int st = ::build_post_table(h, map, glyphs, image, length)) return st;
  SfntTable t{};
  t.data = image;
  t.tag = sfnt_tag("post");
  t.length = length;
  const int st = add_sfnt_table(font, &t);
  if (st) sfnt_free(image);
  return st;
}

}  // namespace panelry

// Writes three size ranges, each with its upper limit and behaviour. Key 282 can replace the
// limits but not the behaviours.
int build_gasp_table(QI_FILE* f, SfntFont* font) {
  try {
    int limits[3] = {8, 16, 65535};
    if (const QI_INFO* k = tt_kfm::key(f, 282)) {
      const std::string text = tt_kfm::text(k);
      const char* p = text.c_str();
      const char* end = p + text.size();
      // Reads up to three numbers and keeps the defaults for those not given: "9 20" gives 9, 20
      // and 65535.
      for (int i = 0; i < 3 && p < end; ++i) {
        char* next = nullptr;
        const long v = std::strtol(p, &next, 10);
        // When strtol finds no number it returns its start, and the loop would make no progress
        // from there.
        if (!next || next == p || next > end) break;
        limits[i] = static_cast<int>(v);
        p = next;
      }
      // A limit of 0 goes back to its default, so "0 12" gives 8, 12 and 65535.
      const int fallback[3] = {8, 16, 65535};
      for (int i = 0; i < 3; ++i)
        if (limits[i] == 0) limits[i] = fallback[i];
    }
    // In gasp, 1 asks for grid-fitting and 2 for smoothing: the smallest sizes are only smoothed,
    // the middle ones only grid-fitted, and the largest get both.
    const int behaviour[3] = {2, 1, 3};
    truetype_bytes::Writer w;
    w.u16(0);
    w.u16(3);
    for (int i = 0; i < 3; ++i) {
      w.u16(static_cast<std::uint16_t>(limits[i]));
      w.u16(static_cast<std::uint16_t>(behaviour[i]));
    }
    return add_writer(font, "gasp", w);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}
