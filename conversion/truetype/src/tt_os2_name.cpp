// The OS/2 and name tables of the TrueType run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cmap_reader.h"
#include "cmap/code_page_tables.h"
#include "kfm_info.h"
#include "kfm_keys.h"
#include "name_chars.h"
#include "truetype_bytes.h"
#include "truetype_subtables.h"
#include "truetype_tables.h"
#include "tt_tables.h"

// The suite's own four-character vendor identifier.
const char kDefaultVendorId[5] = "KRN ";

namespace {

// Compares only the first three characters, so a longer script text that begins with the code also
// matches. A null script matches nothing, which sends callers to their default branch.
bool script_is(const char* script, const char* code) { return script && std::strncmp(script, code, 3) == 0; }

// Moves the finished bytes out of the writer and hands them to the font under the given tag. If
// add_sfnt_table refuses the table, the image still belongs to this function and is freed here.
// After success it must not be freed here, because the font's table entry points to it.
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

// The Unicode range pairs: bit k covers first .. last.
struct Range {
  int bit, first, last;
};
// The order of the rows matters, since the search takes the first row that holds the code. The
// rows for bits 44 and 45 both start at 9600: code 9610 is caught by bit 44, while 9700 falls
// through to bit 45.
constexpr Range kRanges[] = {
    {0, 0, 127},       {1, 128, 255},     {2, 256, 383},     {3, 384, 511},     {4, 592, 687},
    {5, 688, 767},     {6, 768, 879},     {7, 880, 975},     {8, 976, 1023},    {9, 1024, 1279},
    {10, 1328, 1423},  {11, 1424, 1535},  {13, 1536, 1791},  {15, 2304, 2431},  {16, 2432, 2559},
    {17, 2560, 2687},  {18, 2688, 2815},  {19, 2816, 2943},  {20, 2944, 3071},  {21, 3072, 3199},
    {22, 3200, 3327},  {23, 3328, 3455},  {24, 3584, 3711},  {25, 3712, 3839},  {31, 8192, 8303},
    {32, 8304, 8351},  {33, 8352, 8399},  {34, 8400, 8447},  {35, 8448, 8527},  {36, 8528, 8591},
    {37, 8592, 8703},  {38, 8704, 8959},  {39, 8960, 9215},  {40, 9216, 9279},  {41, 9280, 9311},
    {42, 9312, 9471},  {43, 9472, 9599},  {44, 9600, 9631},  {45, 9600, 9727},  {46, 9728, 9983},
    {47, 9984, 10175}, {48, 12288, 12351}, {49, 12352, 12447}, {50, 12448, 12543}, {51, 12544, 12591},
    {52, 12592, 12687}, {53, 12688, 12799}, {54, 12800, 13055},
};

// Letter frequencies for the average width: the 26 letters and the space add up to 1000. A weight
// of 0 keeps a character out of the average. The caller divides by the weights it has met, not by
// 1000, so a font without some of the letters still gets a sensible mean.
int weight_of(unsigned char c) {
  static const int letters[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20,
                                  56, 56, 17, 4, 49, 56, 71, 31, 10, 18, 3, 18, 2};
  if (c == ' ') return 166;
  if (c >= 'a' && c <= 'z') return letters[c - 'a'];
  return 0;
}

}  // namespace

// Fills the table in three stages: fixed defaults, then values measured from the glyph map, then
// the metrics keys, which override both. The code page test looks glyphs up in the font's cmap
// table, so that table has to be in the font before this call. With a null f the defaults and
// measured values stand.
int build_os2_table(QI_FILE* f, float scale, const GlyphMap& map, SfntFont* font, const char* script,
                    int os2_version) {
  try {
    // Zeroing matters because fields that no later step sets are written as they are; the two X
    // offsets of subscript and superscript have no key below and stay 0.
    Os2Table o{};
    o.version = static_cast<std::uint16_t>(os2_version);
    // Regular weight, medium width and editable embedding stand unless keys 129, 256 or 277 say
    // otherwise.
    o.usWeightClass = 400;
    o.usWidthClass = 5;
    o.fsType = 8;
    std::memcpy(o.achVendID, kDefaultVendorId, 4);
    // These values reach the table only from version 2 on, so they are kept outside the main
    // record until the end.
    std::uint16_t default_char = 0x2022, break_char = 0x20, max_context = 2;
    std::int16_t x_height = 0, cap_height = 0;
    const bool symbol = script_is(script, "SYM");
    long min_code = 0xFFFF, max_code = -1;
    // The limits start crossed: a notdef glyph from 0 to 700 gives a minimum of 700 and a maximum
    // of 0. If no glyph is counted they stay crossed, and the test after the loop then leaves
    // ascent and descent alone.
    int ymin_run = map.notdef ? map.notdef->ymax : 0, ymax_run = map.notdef ? map.notdef->ymin : 0;
    long weighted = 0, weights = 0;
    auto extremes = [&](const GlyphRecord& r) {
      ymin_run = std::min<int>(ymin_run, r.ymin);
      ymax_run = std::max<int>(ymax_run, r.ymax);
    };
    for (const GlyphRecord& r : map) {
      // A glyph without a Unicode value is judged by its second code. Every such code widens the
      // first and last character index, but only codes up to 127 count for the extremes and the
      // average, each with weight 1.
      if (r.unicode < 0) {
        if (r.second_code < 0) continue;
        min_code = std::min<long>(min_code, r.second_code);
        max_code = std::max<long>(max_code, r.second_code);
        if (r.second_code > 127) continue;
        extremes(r);
        weighted += r.advance;
        weights += 1;
        continue;
      }
      const long u = r.unicode;
      if (u > 0xFFFF) {
        // Bit 25 of the second word is bit 57 overall, the mark for characters beyond plane 0.
        // Such codes stay out of min_code and max_code because the index fields hold 16 bits.
        o.ulUnicodeRange2 |= 1u << 25;
      } else {
        min_code = std::min(min_code, u);
        max_code = std::max(max_code, u);
      }
      if (os2_version >= 1 && os2_version <= 3) {
        for (const Range& g : kRanges) {
          // Example: the euro sign, 8364, lies in 8352 to 8399, which is bit 33, so 33 / 32 picks
          // the second word and 33 % 32 sets its bit 1. A code equal to the first of its range
          // sets no bit.
          if (u >= g.first && u <= g.last) {
            if (u > g.first) {
              std::uint32_t* words[4] = {&o.ulUnicodeRange1, &o.ulUnicodeRange2, &o.ulUnicodeRange3,
                                         &o.ulUnicodeRange4};
              *words[g.bit / 32] |= 1u << (g.bit % 32);
            }
            break;
          }
        }
      }
      unsigned char c = 0;
      if (!symbol) {
        // Above 255, an asterisk as the result counts as having no code page 1252 equivalent, and
        // the glyph is left out of extremes and average. The real asterisk is code 42 and passes
        // the test.
        c = unicode_to_cp1252(static_cast<std::uint32_t>(u));
        if (u > 255 && c == '*') continue;
      } else {
        // In symbol fonts only U+F000 to U+F0FF are measured. Giving them all the letter z makes
        // the weights equal, so the result is a plain mean: advances 500 and 700 give (1000 +
        // 1400) / 4 = 600.
        if (u < 0xF000 || u > 0xF0FF) continue;
        c = 'z';
      }
      extremes(r);
      // A glyph of weight 0, such as a capital or a digit, has already counted for the extremes
      // and is only missing from the average.
      const int w = weight_of(c);
      if (w) {
        weighted += long(r.advance) * w;
        weights += w;
      }
    }
    // Example: a space of 250 and an e of 440 give (250 * 166 + 440 * 100) / 266 = 321, with the
    // fraction dropped. The test avoids a division by zero when nothing was weighed.
    if (weights) o.xAvgCharWidth = static_cast<std::int16_t>(weighted / weights);
    // The start values 0xFFFF and -1 fail this test when no code was found. A single code fails it
    // too, and both indexes then remain 0, which also skips the code page search below.
    if (min_code < max_code) {
      o.usFirstCharIndex = static_cast<std::uint16_t>(min_code);
      o.usLastCharIndex = static_cast<std::uint16_t>(max_code);
    }
    // The descent is stored as a positive distance below the baseline, so a lowest point of -210
    // becomes 210.
    if (ymin_run < ymax_run) {
      o.usWinAscent = static_cast<std::uint16_t>(ymax_run);
      o.usWinDescent = static_cast<std::uint16_t>(-ymin_run);
    }
    // The three East Asian scripts claim their code page by name alone, while other fonts are
    // tested against each page's characters. Bit 0 is set at the end whatever was found. Key 290
    // can still replace the whole word later.
    if (os2_version >= 1 && os2_version <= 3) {
      if (script_is(script, "JPN")) o.ulCodePageRange1 |= 1u << 17;
      else if (script_is(script, "CHS")) o.ulCodePageRange1 |= 1u << 18;
      else if (script_is(script, "CHT")) o.ulCodePageRange1 |= 1u << 20;
      else if (o.usLastCharIndex != 0) {
        SfntTable* t = nullptr;
        CmapTable* cmap = nullptr;
        // The table is read only if it was found, so t is not used while null. If either step
        // fails no page is tested, and bit 0 alone remains.
        if (find_sfnt_table(font, sfnt_tag("cmap"), &t) && read_cmap_table(t->data, t->length, &cmap) == 0) {
          for (const auto& page : truetype_tables::kCodePages) {
            // A page is claimed only if the font has a glyph for each of its characters; glyph
            // index 0 means missing, and one gap is enough to drop the page. Zero entries in the
            // page table are skipped.
            bool all = true;
            for (std::uint16_t u : page.unicode)
              if (u && cmap_glyph_index(cmap, u) == 0) {
                all = false;
                break;
              }
            if (all) o.ulCodePageRange1 |= 1u << page.bit;
          }
        }
        free_cmap_table(&cmap);
      }
      if (o.ulCodePageRange1 == 0) o.ulCodePageRange1 = 1;
      o.ulCodePageRange1 |= 1;
    }
    // The metrics keys, in key order.
    bool fixed_pitch = false;
    auto sc = [&](const QI_INFO* k) { return static_cast<std::int16_t>(tt_kfm::scaled(k->number, scale)); };
    if (f) {
      // The keys are visited by rising number, and an absent key leaves the value computed above
      // in place. The smaller of the slot count and 307 bounds the search, so a short key store is
      // not read past its end.
      for (int id = 1; id <= std::min(f->finf.Slots(), 307); ++id) {
        const QI_INFO* k = tt_kfm::key(f, id);
        if (!k) continue;
        switch (id) {
          case 22: fixed_pitch = tt_kfm::is_true(tt_kfm::text(k)); break;
          case 30: cap_height = sc(k); break;
          case 31: x_height = sc(k); break;
          case 67: {
            // Bit 0 of the key turns into the bold flag 32 and bit 1 into the italic flag 1, so 3
            // gives 33. If neither is set, the regular flag 64 is written instead.
            int sel = ((k->number & 1) ? 32 : 0) + ((k->number & 2) ? 1 : 0);
            o.fsSelection = static_cast<std::uint16_t>(sel == 0 ? 64 : sel);
            break;
          }
          // The key counts in hundreds: 7 becomes weight 700.
          case 129: o.usWeightClass = static_cast<std::uint16_t>(k->number * 100); break;
          case 131: o.ySuperscriptYOffset = sc(k); break;
          case 132: o.ySubscriptYOffset = sc(k); break;
          case 133: o.ySuperscriptYSize = sc(k); break;
          case 134: o.ySubscriptYSize = sc(k); break;
          case 141: o.yStrikeoutPosition = sc(k); break;
          case 142: o.yStrikeoutSize = sc(k); break;
          case 256:
            if (k->number) o.usWidthClass = static_cast<std::uint16_t>(k->number);
            break;
          case 257:
            // The class comes from bits 16 to 23 and the subclass from bits 0 to 7. A key of
            // 0x00080002 becomes 0x0802.
            o.sFamilyClass = static_cast<std::int16_t>((((k->number >> 16) & 0xFF) << 8) | (k->number & 0xFF));
            break;
          case 258: {
            const std::string t = tt_kfm::text(k);
            const char* p = t.c_str();
            const char* end = p + t.size();
            // Reads up to ten numbers separated by white space, which strtol skips. Reading stops
            // at the first text that is not a number, so a list of four numbers fills four bytes
            // and leaves the other six at 0.
            for (int i = 0; i < 10 && p < end; ++i) {
              char* next = nullptr;
              const long v = std::strtol(p, &next, 10);
              if (!next || next == p || next > end) break;
              o.panose[i] = static_cast<std::uint8_t>(v);
              p = next;
            }
            break;
          }
          case 259: {
            const std::string t = tt_kfm::text(k);
            // The identifier has exactly four characters: longer text is cut and shorter text is
            // padded, so AB is stored with two spaces after it.
            for (int i = 0; i < 4; ++i) o.achVendID[i] = i < int(t.size()) ? t[std::size_t(i)] : ' ';
            break;
          }
          case 260: o.sTypoLineGap = sc(k); break;
          case 261: o.sTypoAscender = sc(k); break;
          case 262: o.sTypoDescender = sc(k); break;
          case 263: o.ySubscriptXSize = sc(k); break;
          case 264: o.ySuperscriptXSize = sc(k); break;
          case 277: o.fsType = static_cast<std::uint16_t>(k->number); break;
          case 278: o.usWinAscent = static_cast<std::uint16_t>(sc(k)); break;
          // The key is taken with its own sign, unlike the measured descent above, which was
          // negated.
          case 279: o.usWinDescent = static_cast<std::uint16_t>(sc(k)); break;
          case 280: o.xAvgCharWidth = sc(k); break;
          case 281: o.usFirstCharIndex = static_cast<std::uint16_t>(k->number); break;
          case 286: o.ulUnicodeRange1 = static_cast<std::uint32_t>(k->number); break;
          case 287: o.ulUnicodeRange2 = static_cast<std::uint32_t>(k->number); break;
          case 288: o.ulUnicodeRange3 = static_cast<std::uint32_t>(k->number); break;
          case 289: o.ulUnicodeRange4 = static_cast<std::uint32_t>(k->number); break;
          case 290: o.ulCodePageRange1 = static_cast<std::uint32_t>(k->number); break;
          case 291: o.ulCodePageRange2 = static_cast<std::uint32_t>(k->number); break;
          case 302: default_char = static_cast<std::uint16_t>(k->number); break;
          case 303: break_char = static_cast<std::uint16_t>(k->number); break;
          case 304: max_context = static_cast<std::uint16_t>(k->number); break;
          default: break;
        }
      }
    }
    // This waits until all keys are read, because key 258 fills the panose bytes after key 22 has
    // set the flag. Only the open values 0 and 1 are replaced by 9, monospaced; a more definite
    // proportion is kept.
    if (fixed_pitch && o.panose[3] <= 1) o.panose[3] = 9;
    truetype_bytes::Writer w;
    // From here the order of the writes is the layout of the table. Version 0 ends after
    // usWinDescent at 78 bytes, version 1 at 86, and versions 2 and up at 96.
    w.u16(o.version);
    w.u16(static_cast<std::uint16_t>(o.xAvgCharWidth));
    w.u16(o.usWeightClass);
    w.u16(o.usWidthClass);
    w.u16(o.fsType);
    // The list follows the table, not the keys: strikeout size comes before strikeout position.
    // The casts keep the bit patterns of negative values.
    for (std::int16_t v : {o.ySubscriptXSize, o.ySubscriptYSize, o.ySubscriptXOffset, o.ySubscriptYOffset,
                           o.ySuperscriptXSize, o.ySuperscriptYSize, o.ySuperscriptXOffset, o.ySuperscriptYOffset,
                           o.yStrikeoutSize, o.yStrikeoutPosition, o.sFamilyClass})
      w.u16(static_cast<std::uint16_t>(v));
    w.bytes(o.panose, 10);
    w.u32(o.ulUnicodeRange1), w.u32(o.ulUnicodeRange2), w.u32(o.ulUnicodeRange3), w.u32(o.ulUnicodeRange4);
    w.bytes(reinterpret_cast<const std::uint8_t*>(o.achVendID), 4);
    w.u16(o.fsSelection), w.u16(o.usFirstCharIndex), w.u16(o.usLastCharIndex);
    w.u16(static_cast<std::uint16_t>(o.sTypoAscender));
    w.u16(static_cast<std::uint16_t>(o.sTypoDescender));
    w.u16(static_cast<std::uint16_t>(o.sTypoLineGap));
    w.u16(o.usWinAscent), w.u16(o.usWinDescent);
    // The comma joins both writes into one statement, so the condition governs the two together.
    if (os2_version >= 1) w.u32(o.ulCodePageRange1), w.u32(o.ulCodePageRange2);
    if (os2_version >= 2) {
      w.u16(static_cast<std::uint16_t>(x_height));
      w.u16(static_cast<std::uint16_t>(cap_height));
      w.u16(default_char), w.u16(break_char), w.u16(max_context);
    }
    return add_writer(font, "OS/2", w);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

// Gives the language number for a cmap platform: DEU is 2 on platform 1 and 1031 on platform 3. A
// null or unlisted script falls back to English, 0 or 1033. Platform 0 has no language of its own
// and gets 0, and an unknown platform gives 0xFFFF.
int name_language_id(int platform, const char* script) {
  if (platform == 0) return 0;
  if (platform != 1 && platform != 3) return 0xFFFF;
  struct L {
    const char* s;
    int mac, win;
  };
  static const L table[] = {
      {"ARA", 12, 1025}, {"CHS", 33, 2052}, {"CHT", 19, 1028}, {"DAN", 7, 1030}, {"DEU", 2, 1031},
      {"ELL", 14, 1032}, {"ESP", 6, 1034},  {"FIN", 13, 1035}, {"FRA", 1, 1036}, {"HEB", 10, 1037},
      {"ISL", 15, 1039}, {"ITA", 3, 1040},  {"JPN", 11, 1041}, {"NLD", 4, 1043}, {"NOR", 9, 1044},
      {"PTG", 8, 2070},  {"SHL", 18, 1050}, {"SVE", 5, 1053},  {"SYM", 0, 1033}, {"THA", 22, 1054},
      {"TRK", 17, 1055}, {"URD", 20, 1056},
  };
  for (const L& l : table)
    if (script_is(script, l.s)) return platform == 1 ? l.mac : l.win;
  return platform == 1 ? 0 : 1033;
}

namespace {

// The text stays in its source form, escapes included, until encode_name turns it into bytes.
// Platform and language must therefore be final by then, since they decide how it is read.
struct NameEntry {
  int platform, encoding, language, id;
  std::string text;
};

// The bytes of a name record: single bytes, or 16-bit units for platforms 0 and 3.
std::vector<std::uint8_t> encode_name(const NameEntry& e) {
  std::vector<std::uint8_t> out;
  const bool wide = e.platform == 0 || e.platform == 3;
  const int n = static_cast<int>(e.text.size());
  int pos = 0;
  while (pos < n) {
    int value = 0;
    // The parser moves pos forward, and the loop relies on that to end. Kind 0 results go through
    // a code page below; results of other kinds are written as the value they give.
    const int kind = parse_escaped_char(e.text.data(), n, pos, value, wide ? 2 : 1);
    // A zero of kind 1 adds nothing to the name, so no null byte or unit gets into the string.
    if (kind == 1 && value == 0) continue;
    if (!wide) {
      out.push_back(static_cast<std::uint8_t>(value));
      continue;
    }
    int u = value;
    if (kind == 0) {
      if (e.language == 1041) {
        if (value < 0x80) {
          u = value;
        } else if (value >= 0xA0 && value <= 0xDF) {
          // Half-width katakana lie in one run in both codes: 0xB1 becomes 0xFF60 + 0x11 = 0xFF71.
          u = 0xFF60 + (value - 0xA0);
        } else if (pos < n) {
          // A lead byte takes its second byte here, past the parser, because a trail byte can
          // equal an ASCII character and would be misread on its own. Bytes 0x82 0xA0 are looked
          // up as 0x82A0. A lead byte at the very end keeps its own value.
          const int second = static_cast<unsigned char>(e.text[std::size_t(pos++)]);
          u = shift_jis_to_unicode((value << 8) | second);
        }
      } else {
        u = cp1252_to_unicode(value);
      }
    }
    // Units are stored high byte first: 0x20AC becomes 0x20, then 0xAC.
    out.push_back(static_cast<std::uint8_t>(u >> 8));
    out.push_back(static_cast<std::uint8_t>(u));
  }
  return out;
}

}  // namespace

// Makes one record for each name key and each cmap subtable, so the cmap table must already be in
// the font. Full names are then derived, the entries of key 285 replace or extend the list, and
// the sorted records are written with their strings behind them. The result is 7008 without a
// usable cmap and 7015 when no name was found.
int build_name_table(QI_FILE* f, SfntFont* font, const char* script) {
  SfntTable* t = nullptr;
  if (!find_sfnt_table(font, sfnt_tag("cmap"), &t)) return 7008;
  CmapTable* cmap = nullptr;
  int st = read_cmap_table(t->data, t->length, &cmap);
  if (st) {
    free_cmap_table(&cmap);
    return st;
  }
  struct Triple {
    int platform, encoding, language;
  };
  std::vector<Triple> triples;
  // This has its own handler because the cmap must be released before an allocation failure leaves
  // the function. Once the triples are copied, the cmap is no longer needed.
  try {
    for (int i = 0; i < cmap->numTables; ++i)
      triples.push_back({cmap->subtables[i].platformID, cmap->subtables[i].encodingID,
                         name_language_id(cmap->subtables[i].platformID, script)});
  } catch (const std::bad_alloc&) {
    free_cmap_table(&cmap);
    return kTrueTypeNoMemory;
  }
  free_cmap_table(&cmap);
  if (triples.empty()) return 7008;
  // These scripts can carry each name twice: in English from the first six keys below and in their
  // own language from the last six.
  const bool extended = script_is(script, "JPN") || script_is(script, "SYM") || script_is(script, "CHT") ||
                        script_is(script, "CHS");
  try {
    struct Key {
      int id, name_id;
      bool jpn;
      const char* prefix;
    };
    static const Key keys[] = {
        {18, 0, false, ""},  {20, 6, false, ""},  {26, 5, false, "Version "}, {268, 3, false, ""},
        {269, 1, false, ""}, {270, 2, false, ""}, {271, 0, true, ""},          {272, 3, true, ""},
        {273, 1, true, ""},  {274, 2, true, ""},  {275, 5, true, "Version "},  {276, 6, true, ""},
    };
    std::vector<NameEntry> records;
    for (const Key& k : keys) {
      if (k.jpn && !extended) continue;
      const QI_INFO* item = tt_kfm::key(f, k.id);
      const std::string text = tt_kfm::text(item);
      // A key that is absent or empty makes no record; the keys after it still do.
      if (text.empty()) continue;
      for (const Triple& tr : triples) {
        int language = tr.language;
        // The English set must not carry the script's language number. For JPN on platform 3, key
        // 269 is filed under 1033 and key 273 under 1041.
        if (extended && !k.jpn) language = tr.platform == 3 ? 1033 : tr.platform == 1 ? 0 : language;
        records.push_back({tr.platform, tr.encoding, language, k.name_id, k.prefix + text});
      }
    }
    // Full names.
    const std::size_t made = records.size();
    for (std::size_t i = 0; i < made; ++i) {
      if (records[i].id != 1) continue;
      // Copies are used here and for the new entry because push_back may move the records and
      // leave references into them dangling.
      std::string full = records[i].text;
      for (std::size_t j = 0; j < made; ++j) {
        const NameEntry& s = records[j];
        // Family and style are joined only within the same platform, encoding and language. A
        // style of Bold is added after a space, while Regular leaves the family name alone. A
        // family without a matching style also gets a full name.
        if (s.id == 2 && s.platform == records[i].platform && s.encoding == records[i].encoding &&
            s.language == records[i].language) {
          if (s.text != "Regular") full += " " + s.text;
          break;
        }
      }
      NameEntry e = records[i];
      e.id = 4;
      e.text = full;
      records.push_back(e);
    }
    // Additional names of TTName.
    if (const QI_INFO* item = tt_kfm::key(f, 285)) {
      const std::string text = tt_kfm::text(item);
      char* lines[256];
      const int count = split_lines(text.c_str(), static_cast<int>(text.size()), lines, 256);
      for (int i = 0; i < count; ++i) {
        int id = 0, platform = 3, encoding = 1, language = 1033;
        char value[256] = {};
        if (parse_ttname_entry(lines[i], &id, &platform, &encoding, &language, value, nullptr, sizeof value, 0)) {
          // An entry is accepted only if its platform, encoding and language together match one of
          // the cmap triples; otherwise it is dropped without a message.
          bool known = false;
          for (const Triple& tr : triples)
            if (tr.platform == platform && tr.encoding == encoding && tr.language == language) known = true;
          if (!known) continue;
          bool replaced = false;
          // This runs after the full names are made. An entry with id 4 can therefore replace a
          // full name, but one with id 1 does not change the full name already built from the old
          // family.
          for (NameEntry& e : records)
            if (e.id == id && e.platform == platform && e.encoding == encoding && e.language == language) {
              e.text = value;
              replaced = true;
            }
          if (!replaced) records.push_back({platform, encoding, language, id, value});
        }
      }
      free_lines(lines, count);
    }
    if (records.empty()) return 7015;
    // The name table format requires this order, which readers may rely on when they search it.
    // The stable sort keeps records with equal keys in the order they were made.
    std::stable_sort(records.begin(), records.end(), [](const NameEntry& a, const NameEntry& b) {
      if (a.platform != b.platform) return a.platform < b.platform;
      if (a.encoding != b.encoding) return a.encoding < b.encoding;
      if (a.language != b.language) return a.language < b.language;
      return a.id < b.id;
    });
    truetype_bytes::Writer w;
    std::vector<std::uint8_t> storage;
    w.u16(0);
    w.u16(static_cast<std::uint16_t>(records.size()));
    // The strings start after the 6-byte header and 12 bytes for each record: 20 records put them
    // at 246.
    w.u16(static_cast<std::uint16_t>(6 + 12 * records.size()));
    for (const NameEntry& e : records) {
      std::vector<std::uint8_t> bytes = encode_name(e);
      // The length field has 16 bits. The cut is made at an even number so that a 16-bit character
      // is not split.
      if (bytes.size() > 0xFFFF) bytes.resize(0xFFFE);
      w.u16(static_cast<std::uint16_t>(e.platform));
      w.u16(static_cast<std::uint16_t>(e.encoding));
      w.u16(static_cast<std::uint16_t>(e.language));
      w.u16(static_cast<std::uint16_t>(e.id));
      w.u16(static_cast<std::uint16_t>(bytes.size()));
      // The offset is the size of the storage before this string is added, so it must be written
      // ahead of the insert. If the first string has 10 bytes, the second record gets offset 10.
      w.u16(static_cast<std::uint16_t>(storage.size()));
      storage.insert(storage.end(), bytes.begin(), bytes.end());
    }
    w.bytes(storage.data(), storage.size());
    return add_writer(font, "name", w);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}
