// The character information table of a metrics run: Type 1, TrueType and QI builders,
// the loca reader, the text copy, and the translation of kern pair identifiers.
#include "char_info.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "byte_reader.h"
#include "cha_values.h"
#include "cmap_reader.h"
#include "font_source.h"
#include "glyph_scaler.h"
#include "kern_pairs.h"
#include "qi_source.h"
#include "truetype_reader.h"
#include "type1_font.h"

namespace {

// Grows the font box to include one glyph's box. The result depends on the starting box: the Type
// 1 builder starts from an inverted one, the QI builder from the box stored in the font, which can
// therefore only get larger.
void widen(FontMetricsInfo* info, const CharInfo& c) {
  if (c.xMin < info->bbox[0]) info->bbox[0] = c.xMin;
  if (c.yMin < info->bbox[1]) info->bbox[1] = c.yMin;
  if (c.xMax > info->bbox[2]) info->bbox[2] = c.xMax;
  if (c.yMax > info->bbox[3]) info->bbox[3] = c.yMax;
}

// The first row whose text column equals the name, or -1.
std::int32_t row_of_name(const CHALIST& cha, int code, const char* name) {
  // A null name matches nothing, and rows without a text are passed over, so strcmp sees two real
  // strings.
  if (!name) return -1;
  for (std::int32_t r = 0; r < cha.lNoOfEntries; ++r) {
    const char* t = cha_text(cha, code, r);
    if (t && std::strcmp(t, name) == 0) return r;
  }
  return -1;
}

std::int16_t copy_type1_text(const Type1Text& t, char** out) {
  *out = nullptr;
  // An absent or empty text counts as success with a null copy. Only a text that is present but
  // could not be copied gives 3, which includes one longer than 32767 characters.
  if (!t.text || t.length <= 0) return 0;
  *out = copy_text(t.text, t.length);
  return *out ? 0 : 3;
}
}  // namespace

// The source needs no terminator, because exactly length bytes are copied and the NUL is added
// here. An empty text gives null just as a failed allocation does, so callers that accept empty
// texts must tell the two apart themselves. The copy comes from malloc and is released with free.
char* copy_text(const char* text, long length) {
  if (!text || length < 1 || length > 32767) return nullptr;
  auto* c = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
  if (!c) return nullptr;
  std::memcpy(c, text, static_cast<std::size_t>(length));
  c[length] = 0;
  return c;
}

bool loca_glyph_offset(const std::uint8_t* loca, std::uint32_t loca_length, int long_offsets, int glyph,
                       std::uint32_t glyf_length, std::uint32_t* start) {
  if (!loca || glyph < 0) return false;
  const std::uint64_t unit = long_offsets ? 4 : 2;
  // Both the glyph's entry and the following one must lie inside the table, hence glyph + 2
  // entries. Glyph 3 with short offsets needs 10 bytes: its entries are at bytes 6 and 8. The
  // 64-bit product cannot wrap for a large glyph index.
  if ((static_cast<std::uint64_t>(glyph) + 2) * unit > loca_length) return false;
  std::uint32_t a, b;
  if (long_offsets) {
    a = byteio::load_u32be(loca + 4 * glyph), b = byteio::load_u32be(loca + 4 * glyph + 4);
  } else {
    // Short entries hold half the byte offset, so a stored 100 means byte 200.
    a = 2u * byteio::load_u16be(loca + 2 * glyph), b = 2u * byteio::load_u16be(loca + 2 * glyph + 2);
  }
  // Equal offsets mark a glyph without an outline. That case, like decreasing offsets or an end
  // past glyf, returns false and leaves *start unset.
  if (b <= a || b > glyf_length) return false;
  *start = a;
  return true;
}

// Fills one record per CharStrings entry, in the same order. On failure the copies and records
// made so far stay in info, and nothing is released here.
std::int16_t build_type1_char_info(FontSource* source, FontMetricsInfo* info, const CHALIST* cha, int korrin_code,
                                   int psname_code, int encoding_code) {
  if (!source || !info || !source->type1) return 0;
  Type1Font* f = source->type1;
  const int n = f->charstrings_count;
  // At least one element is requested, so a null result means that memory ran out even for a font
  // with no glyphs.
  info->records = static_cast<CharInfo*>(std::calloc(n > 0 ? n : 1, sizeof(CharInfo)));
  if (!info->records) return 3;
  info->charCount = n;
  for (int i = 0; i < n; ++i) info->records[i] = CharInfo{};
  // The encoding vector (read on first use).
  const char* first = nullptr;
  // The name of code 0 is not used. The call is made because it loads the encoding into the
  // source, which the search for psNumber below reads.
  if (int st = type1_code_name(source, 0, &first); st == 5000) return 3;
  else if (st) return 2;
  std::int16_t st = 0;
  // The chain stops at the first copy that fails; absent texts give 0 and let it go on.
  if ((st = copy_type1_text(f->Copyright, &info->copyright)) || (st = copy_type1_text(f->FamilyName, &info->familyName)) ||
      (st = copy_type1_text(f->FontName, &info->fontName)) || (st = copy_type1_text(f->FullName, &info->fullName)) ||
      (st = copy_type1_text(f->Notice, &info->notice)) || (st = copy_type1_text(f->version, &info->version)) ||
      (st = copy_type1_text(f->Weight, &info->weight)))
    return st;
  const char* fixed = f->isFixedPitch ? "true" : "false";
  if (!(info->fixedPitch = copy_text(fixed, static_cast<long>(std::strlen(fixed))))) return 3;
  info->italicAngle = static_cast<float>(f->ItalicAngle);
  info->unitsPerEm = 1000;
  info->underlinePosition = static_cast<std::int16_t>(f->UnderlinePosition);
  info->underlineThickness = static_cast<std::int16_t>(f->UnderlineThickness);
  // The inverted box makes the first glyph set all four sides. A font with no glyphs keeps these
  // values.
  info->bbox[0] = info->bbox[1] = 32767;
  info->bbox[2] = info->bbox[3] = -32768;
  std::vector<unsigned char> buffer(256000);
  GlyphRequest request;
  request.x_size = request.y_size = 10;
  // The flag belongs to the shared source, so the return paths out of the loop below put the old
  // value back. A new exit must do the same.
  const int saved = source->by_charstring_index;
  source->by_charstring_index = 1;
  for (int i = 0; i < n; ++i) {
    GlyphImage* im = nullptr;
    std::uint32_t needed = 0;
    int r = render_glyph(source, i, &request, buffer.data(), buffer.size(), &needed, nullptr, 0, &im);
    // A buffer that is too small is enlarged to the reported need and the glyph is tried once
    // more. The larger buffer then serves the remaining glyphs.
    if (r == 5000 && needed > buffer.size()) {
      buffer.resize(needed);
      r = render_glyph(source, i, &request, buffer.data(), buffer.size(), &needed, nullptr, 0, &im);
    }
    if (r || !im) {
      source->by_charstring_index = saved;
      return 18;
    }
    CharInfo& c = info->records[i];
    const char* name = f->charstrings[i].name;
    c.psName = copy_text(name, static_cast<long>(std::strlen(name)));
    // copy_text also returns null for an empty name, so null means failure only when the name has
    // characters.
    if (!c.psName && *name) {
      source->by_charstring_index = saved;
      return 3;
    }
    c.psNumber = -1;
    // The first code carrying the name wins when it is encoded more than once, and -1 remains for
    // a glyph with no code. ".notdef" is left out because it can fill many unused codes.
    if (source->encoding && std::strcmp(name, ".notdef") != 0)
      for (int k = 0; k < 256; ++k)
        if (source->encoding[k] && std::strcmp(source->encoding[k], name) == 0) {
          c.psNumber = static_cast<std::int16_t>(k);
          break;
        }
    if (cha) {
      // A glyph without a table row, or with an empty cell in it, keeps the record's default
      // numbers.
      const std::int32_t row = row_of_name(*cha, psname_code, name);
      std::int32_t v;
      if (row >= 0 && cha_number(*cha, korrin_code, row, &v)) c.korrinNumber = v;
      if (row >= 0 && cha_number(*cha, encoding_code, row, &v)) c.anNumber = static_cast<std::int16_t>(v);
    }
    // Both x bounds are shifted by fu[1], while the y bounds are taken unchanged. With fu[1] = 50,
    // fu[4] = 0 and fu[5] = 400 the record gets 50 and 450.
    c.xMin = static_cast<std::int16_t>(im->fu[4] + im->fu[1]);
    c.xMax = static_cast<std::int16_t>(im->fu[5] + im->fu[1]);
    c.yMin = im->fu[6];
    c.yMax = im->fu[7];
    c.width = im->fu[0];
    widen(info, c);
  }
  source->by_charstring_index = saved;
  return 0;
}

std::int16_t complete_type1_metrics(FontMetricsInfo* info) {
  if (!info) return 0;
  // Searches by glyph name; records whose psName is null are skipped, since strcmp needs a string.
  auto glyph = [&](const char* name) -> const CharInfo* {
    for (int i = 0; i < info->charCount && info->records; ++i)
      if (info->records[i].psName && std::strcmp(info->records[i].psName, name) == 0) return &info->records[i];
    return nullptr;
  };
  struct Height {
    std::int16_t* field;
    const char* name;
    bool top;
  };
  // Zero means not yet known, so heights set earlier are kept. Each missing one is read from the
  // top of "H", "x" or "d" or the bottom of "p", and stays 0 when the font lacks that glyph.
  for (const Height& h : {Height{&info->capHeight, "H", true}, Height{&info->xHeight, "x", true},
                          Height{&info->ascender, "d", true}, Height{&info->descender, "p", false}})
    if (*h.field == 0)
      if (const CharInfo* c = glyph(h.name)) *h.field = h.top ? c->yMax : c->yMin;
  if (!info->faceName && info->familyName) {
    // The face name gets its own copy, so the two fields never share one allocation.
    info->faceName = copy_text(info->familyName, static_cast<long>(std::strlen(info->familyName)));
    if (!info->faceName) return 3;
  }
  return 0;
}

// Indexes the records by glyph number, not by table row: each usable row finds its glyph through
// cmap, and glyphs that no row reaches keep an empty record.
std::int16_t build_truetype_char_info(const SfntFont* font, FontMetricsInfo* info, const CHALIST* cha, int index_code,
                                      int unicode_code, int qd_code, int psname_code, int korrin_code,
                                      int encoding_code) {
  if (!info || !cha) return 0;
  const std::uint8_t *cmap_b, *head_b, *hmtx_b, *loca, *glyf;
  std::uint32_t cmap_n, head_n, hmtx_n, loca_n, glyf_n;
  if (!sfnt_table_data(font, sfnt_tag("cmap"), &cmap_b, &cmap_n) || !sfnt_table_data(font, sfnt_tag("head"), &head_b, &head_n) ||
      !sfnt_table_data(font, sfnt_tag("hmtx"), &hmtx_b, &hmtx_n) || !sfnt_table_data(font, sfnt_tag("loca"), &loca, &loca_n) ||
      !sfnt_table_data(font, sfnt_tag("glyf"), &glyf, &glyf_n))
    return 22;
  CmapTable* cmap = nullptr;
  HeadTable* head = nullptr;
  HmtxTable* hmtx = nullptr;
  const int glyphs = font->info ? font->info->numGlyphs : 0;
  const int hmetrics = font->info ? font->info->numberOfHMetrics : 0;
  // Every return after this point goes through done, which frees all three parsed tables however
  // far reading got; this is why the pointers start as null.
  auto done = [&](std::int16_t s) {
    free_cmap_table(&cmap);
    free_head_table(&head);
    free_hmtx_table(&hmtx);
    return s;
  };
  // Only status 7002 ends the build here, whereas any nonzero status from head or hmtx does.
  if (int r = read_cmap_table(cmap_b, cmap_n, &cmap); r == 7002) return done(7002);
  if (int r = parse_head_table(head_b, head_n, &head); r) return done(r == 7002 ? 7002 : 22);
  if (int r = parse_hmtx_table(hmtx_b, hmtx_n, glyphs, hmetrics, &hmtx); r) return done(r == 7002 ? 7002 : 22);
  info->records = static_cast<CharInfo*>(std::calloc(glyphs > 0 ? glyphs : 1, sizeof(CharInfo)));
  if (!info->records) return done(3);
  info->charCount = glyphs;
  for (int i = 0; i < glyphs; ++i) {
    info->records[i] = CharInfo{};
    info->records[i].anNumber = 0;
    info->records[i].korrinNumber = 0;
  }
  info->unitsPerEm = head->unitsPerEm;
  std::int16_t box[4] = {32767, 32767, -32768, -32768};
  for (std::int32_t r = 0; r < cha->lNoOfEntries; ++r) {
    std::int32_t row = -1, korrin = -1, unicode = -1, qd = -1, enc = -1;
    // A row counts only when its index value equals its own position. With index_code 0,
    // cha_number returns the row itself and every row passes.
    if (!cha_number(*cha, index_code, r, &row) || row != r) continue;
    cha_number(*cha, korrin_code, r, &korrin);
    const char* name = cha_text(*cha, psname_code, r);
    cha_number(*cha, unicode_code, r, &unicode);
    cha_number(*cha, qd_code, r, &qd);
    cha_number(*cha, encoding_code == qd_code ? qd_code : encoding_code, r, &enc);
    int g = 0;
    // The Unicode value is tried first in the format 4 subtable. The format 0 subtable is the
    // fallback, and only for codes 1 to 255.
    if (unicode > 0) g = cmap_format4_glyph_index(cmap, static_cast<std::uint32_t>(unicode));
    if (g == 0 && qd > 0 && qd < 256) g = cmap_format0_glyph_index(cmap, static_cast<std::uint32_t>(qd));
    // Glyph 0 is the missing glyph, so a row that leads to it has no character in this font. The
    // upper bound protects the record index below.
    if (g <= 0 || g >= glyphs) continue;
    std::int16_t gb[4] = {0, 0, 0, 0};  // xMin, yMin, xMax, yMax
    std::uint32_t start = 0;
    // The ten-byte glyph header must fit in glyf: a contour count, then the four box words from
    // byte 2. A glyph without data keeps the zero box.
    if (loca_glyph_offset(loca, loca_n, head->indexToLocFormat, g, glyf_n, &start) && start + 10 <= glyf_n)
      for (int k = 0; k < 4; ++k) gb[k] = static_cast<std::int16_t>(byteio::load_u16be(glyf + start + 2 + 2 * k));
    CharInfo& c = info->records[g];
    // Two rows can lead to the same glyph. The later one wins, and the name copied for the earlier
    // one is released first.
    std::free(c.psName);
    c.psName = nullptr;
    c.psNumber = -1;
    if (name) {
      if (!(c.psName = copy_text(name, static_cast<long>(std::strlen(name))))) return done(3);
      c.psNumber = static_cast<std::int16_t>(standard_encoding_code(name));
    }
    c.anNumber = static_cast<std::int16_t>(enc);
    c.korrinNumber = korrin;
    const HmtxMetric& m = hmtx->metrics[g];
    c.xMin = m.lsb;
    // The box is moved so that its left side lies on the hmtx bearing, with its width kept:
    // bearing 30 and a glyf box from 50 to 450 give 30 to 430.
    c.xMax = static_cast<std::int16_t>(m.lsb + gb[2] - gb[0]);
    c.yMin = gb[1];
    c.yMax = gb[3];
    c.width = static_cast<std::int16_t>(m.advanceWidth);
    // The font box over the glyph boxes.
    if (gb[0] < box[0]) box[0] = gb[0];
    // The font box uses the unmoved glyf coordinates, unlike the records. A glyph without data
    // takes part with its zeros, so the box then includes the origin.
    if (gb[1] < box[1]) box[1] = gb[1];
    if (gb[2] > box[2]) box[2] = gb[2];
    if (gb[3] > box[3]) box[3] = gb[3];
  }
  std::memcpy(info->bbox, box, sizeof box);
  if (!(info->encodingScheme = copy_text("AdobeStandardEncoding", 21))) return done(3);
  return done(0);
}

// Steps to the nearest present character in either direction and returns number itself when there
// is none. The first candidate must already lie in the range: with lowest 33, a start at 32 works,
// but 20 tries 21 and ends at once.
std::int32_t next_qi_character(const FontSource* source, std::int32_t number, int step) {
  if (!source || !source->qi || (step != 1 && step != -1)) return number;
  const QiStructures* q = source->qi;
  // The 64-bit counter can pass either end of the 32-bit range without wrapping.
  for (std::int64_t k = static_cast<std::int64_t>(number) + step;; k += step) {
    if (k < q->lowest || k > q->highest) return number;
    if (qi_character_data(q, static_cast<std::uint32_t>(k))) return static_cast<std::int32_t>(k);
  }
}

std::int16_t build_qi_char_list(FontSource* source, FontMetricsInfo* info, const CHALIST* cha, int index_code,
                                int korrin_code, int psname_code, int encoding_code) {
  (void)index_code;
  if (!source || !source->qi) {
    if (info) info->charCount = 0;
    return 0;
  }
  const QiStructures* q = source->qi;
  const std::int32_t total = source->char_count;
  info->records = static_cast<CharInfo*>(std::calloc(total > 0 ? total : 1, sizeof(CharInfo)));
  // The count stays 0 until the walk ends, so an early return does not announce unfilled records.
  info->charCount = 0;
  if (!info->records) return 3;
  for (std::int32_t i = 0; i < total; ++i) info->records[i] = CharInfo{};
  if (!(info->encodingScheme = copy_text("AdobeStandardEncoding", 21))) return 3;
  info->unitsPerEm = source->metric[0];
  info->bodySize = static_cast<std::int16_t>(source->metric[0]);
  info->capHeight = static_cast<std::int16_t>(source->metric[1]);
  // The stored box: xmin at FOHD byte 112, xmax 116, ymin 120, ymax 124.
  info->bbox[0] = static_cast<std::int16_t>(q->fohd32[4]);
  // The stored order is xmin, xmax, ymin, ymax, but bbox holds both minima first, hence index 6
  // before 5.
  info->bbox[1] = static_cast<std::int16_t>(q->fohd32[6]);
  info->bbox[2] = static_cast<std::int16_t>(q->fohd32[5]);
  info->bbox[3] = static_cast<std::int16_t>(q->fohd32[7]);
  std::int32_t filled = 0;
  // One below the lowest number, so that the first step tests the lowest itself. For lowest 0 this
  // is -1, which needs the signed type.
  std::int64_t before_lowest = static_cast<std::int64_t>(q->lowest) - 1;
  std::int32_t number = static_cast<std::int32_t>(before_lowest);
  std::int16_t st = 0;
  for (std::int32_t round = 0; round < total; ++round) {
    const std::int32_t next = next_qi_character(source, number, 1);
    if (next == number) {
      // Running out in the last round is accepted, but earlier it gives 4. With a total of 5, four
      // characters found end with status 0 and three with 4.
      if (round == total - 1) break;
      // No further character: the walk starts again below the lowest number, whose
      // lookup fails.
      number = static_cast<std::int32_t>(before_lowest);
      st = 4;
      break;
    }
    number = next;
    const unsigned char* data = qi_character_data(q, static_cast<std::uint32_t>(number));
    if (!data) {
      st = 4;
      break;
    }
    CharInfo& c = info->records[filled];
    c = CharInfo{};
    c.korrinNumber = number;
    std::int32_t row = -1;
    for (std::int32_t r = 0; cha && r < cha->lNoOfEntries; ++r) {
      std::int32_t k;
      if (cha_number(*cha, korrin_code, r, &k) && k == number) {
        row = r;
        break;
      }
    }
    // A character without a table row is dropped: filled does not advance, so the next character
    // overwrites this record.
    if (row < 0) continue;
    if (const char* name = cha_text(*cha, psname_code, row)) {
      if (!(c.psName = copy_text(name, static_cast<long>(std::strlen(name))))) {
        st = 3;
        break;
      }
      c.psNumber = static_cast<std::int16_t>(standard_encoding_code(name));
    }
    std::int32_t enc;
    if (cha_number(*cha, encoding_code, row, &enc)) c.anNumber = static_cast<std::int16_t>(enc);
    std::int16_t w[6];
    // The words are copied because the data may not be aligned for 16-bit reads. With a key size
    // of 4 they occupy bytes 14 to 25.
    std::memcpy(w, data + q->key_size + 10, sizeof w);  // advance, lsb, xmin, xmax, ymin, ymax
    c.xMin = static_cast<std::int16_t>(w[1] + w[2]);
    c.xMax = static_cast<std::int16_t>(w[1] + w[3]);
    c.yMin = w[4];
    c.yMax = w[5];
    c.width = w[0];
    widen(info, c);
    ++filled;
  }
  // Set on failure too, so the count covers just the completed records.
  info->charCount = filled;
  return st;
}

// Works in two passes: the first replaces glyph indices by anNumber values and marks those without
// one as -1, the second removes the marked entries. If the table cannot be allocated, the list is
// returned unchanged.
std::int16_t translate_pairs_to_an_number(const FontMetricsInfo* info, KernPairList* list) {
  if (!list) return 0;
  const int n = info ? info->charCount : 0;
  auto* table = static_cast<std::int16_t*>(std::malloc(sizeof(std::int16_t) * (n > 0 ? n : 1)));
  if (!table) return 3;
  for (int i = 0; i < n; ++i) table[i] = info->records[i].anNumber > 0 ? info->records[i].anNumber : -1;
  // An index outside the records maps to -1 as well, so a pair naming an unknown glyph is dropped.
  auto map = [&](int id) { return id >= 0 && id < n ? table[id] : -1; };
  for (int r = 0; r < list->rows; ++r) {
    const int e = map(list->left[r]);
    if (e > 0) {
      list->left[r] = e;
      for (int k = 0; k < list->right_count[r]; ++k) list->right[r][k] = map(list->right[r][k]);
    } else {
      list->left[r] = -1;
    }
  }
  std::free(table);
  for (int r = 0; r < list->rows;) {
    if (list->left[r] >= 0) {
      int kept = 0;
      // Surviving partners move forward in place, each with its kern value. Partners 66, -1, 70
      // become 66, 70 with a count of 2.
      for (int k = 0; k < list->right_count[r]; ++k)
        if (list->right[r][k] >= 0) {
          list->right[r][kept] = list->right[r][k];
          if (list->values) list->values[r][kept] = list->values[r][k];
          ++kept;
        }
      list->right_count[r] = kept;
    }
    // A row goes when its left glyph has no number or no partner is left. Its arrays are freed
    // before the shift overwrites their pointers.
    if (list->left[r] < 0 || list->right_count[r] == 0) {
      std::free(list->right[r]);
      if (list->values) std::free(list->values[r]);
      for (int m = r + 1; m < list->rows; ++m) {
        list->left[m - 1] = list->left[m];
        list->right_count[m - 1] = list->right_count[m];
        list->right[m - 1] = list->right[m];
        if (list->values) list->values[m - 1] = list->values[m];
      }
      // The slot just past the new end still repeats the last row's pointers, so only the first
      // rows entries own memory. The index r is not advanced, because the next row has moved into
      // its place.
      --list->rows;
      continue;
    }
    ++r;
  }
  return 0;
}
