// The glyph table of a kerning run: the glyph of every layout row, its Unicode value,
// code and name, its classification and the reference glyphs; then the kern pair file.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cha_list.h"
#include "cha_values.h"
#include "font_source.h"
#include "kern_context.h"
#include "kern_names.h"
#include "kern_pairs.h"
#include "kern_truetype.h"
#include "type1_font.h"

namespace {
// Reads a layout file, turns its rows into glyph indices and records each found glyph's code,
// character class and role as a reference glyph in the kerning context. The range tables and
// classify functions turn a Unicode value into flags and class letters, which kern_ref_glyph then
// reads back. kern_glyph_table drives this: the context's per-glyph arrays must already exist, are
// reset first and are then filled row by row. Only after the last row are the collected Unicode
// values and names handed to krn_read for the pair file.
struct Range {
  int lo, hi;
};
// Capitals; capitals that are symbols; symbols; lower case.
constexpr Range kCapital[] = {
    {0x21, 0x21}, {0x24, 0x25}, {0x30, 0x39}, {0x3F, 0x3F}, {0x41, 0x5A}, {0xA1, 0xA1}, {0xA3, 0xA3},
    {0xA5, 0xA5}, {0xA9, 0xA9}, {0xAE, 0xAE}, {0xBC, 0xD6}, {0xD8, 0xDE}, {0x141, 0x141}, {0x14A, 0x14A},
    {0x152, 0x152}, {0x160, 0x160}, {0x166, 0x166}, {0x178, 0x178}, {0x17D, 0x17D}, {0x192, 0x192},
    {0x384, 0x384}, {0x386, 0x386}, {0x388, 0x38A}, {0x38C, 0x38C}, {0x38E, 0x38F}, {0x391, 0x3A1},
    {0x3A3, 0x3AB}, {0x3D2, 0x3D2}, {0x401, 0x40C}, {0x40E, 0x42F}, {0x490, 0x490}, {0x1E80, 0x1E80},
    {0x1E82, 0x1E82}, {0x1EF2, 0x1EF2}, {0x2014, 0x2014}, {0x2030, 0x2030}, {0x2105, 0x2105},
    {0x2116, 0x2116}, {0x2118, 0x2118}, {0x2122, 0x2122}, {0x2126, 0x2126}, {0x2206, 0x2206},
    {0x220F, 0x220F}, {0x2211, 0x2211}, {0x2215, 0x2215}, {0x221A, 0x221A}, {0x2220, 0x2220},
    {0x2229, 0x2229}, {0x222B, 0x222B}, {0x2284, 0x2284}, {0x2297, 0x2297}, {0x2320, 0x2321},
    {0x25A0, 0x25A0}, {0x25B2, 0x25B2}, {0x25BC, 0x25BC}, {0x25CA, 0x25CB}, {0x25D8, 0x25D9},
    {0x2640, 0x2640}, {0x2642, 0x2642}, {0x266A, 0x266A}, {0x266C, 0x266C}, {0xF000, 0xF000}};
// Members of this table get both the capital and the symbol flag, so they are kept out of kCapital
// and kSymbol.
constexpr Range kCapitalSymbol[] = {{0x23, 0x23}, {0x26, 0x26}, {0x28, 0x29}, {0x2F, 0x2F}, {0x40, 0x40},
                                    {0x5B, 0x5D}, {0x7B, 0x7B}, {0x7D, 0x7D}, {0xA7, 0xA7}, {0xB6, 0xB6},
                                    {0x2020, 0x2021}};
constexpr Range kSymbol[] = {{0x2B, 0x2B}, {0x3A, 0x3E}, {0xA4, 0xA4}, {0xB1, 0xB1}, {0xD7, 0xD7},
                             {0xF7, 0xF7}, {0x2022, 0x2022}, {0x2026, 0x2026}, {0x2202, 0x2202},
                             {0x2212, 0x2212}, {0x2219, 0x2219}, {0x2248, 0x2248}, {0x2260, 0x2260},
                             {0x2264, 0x2265}};
constexpr Range kLower[] = {{0x61, 0x7A}, {0xA2, 0xA2}, {0xDF, 0xF6}, {0xF8, 0xFF}, {0x131, 0x131},
                            {0x142, 0x142}, {0x153, 0x153}, {0x161, 0x161}, {0x17E, 0x17E}, {0x385, 0x385},
                            {0x390, 0x390}, {0x3AC, 0x3CE}, {0x3D1, 0x3D1}, {0x3D5, 0x3D5}, {0x430, 0x44F},
                            {0x451, 0x45C}, {0x45E, 0x45F}, {0x491, 0x491}, {0x1E81, 0x1E81},
                            {0x1E83, 0x1E83}, {0x1E85, 0x1E85}, {0x1EF3, 0x1EF3}, {0xEA3E, 0xEA3E},
                            {0xF001, 0xF002}};

// Linear search with both ends of a range included: 0x5A still matches {0x41, 0x5A}, while 0x5B
// does not.
template <std::size_t N>
bool in(const Range (&table)[N], int u) {
  for (const Range& r : table)
    if (u >= r.lo && u <= r.hi) return true;
  return false;
}

// The left letter 'K' is shared by o and O, so only the right letter tells them apart. The other
// references use the left letter alone. 0xA0, the no-break space, is marked 'b'; the ordinary
// space 0x20 gets no mark.
void mark_reference(int u, int glyph, unsigned char* left, unsigned char* right) {
  switch (u) {
    case 0x6F: left[glyph] = 'K', right[glyph] = 'o'; break;
    case 0x4F: left[glyph] = 'K', right[glyph] = 'O'; break;
    case 0x49: left[glyph] = 'I'; break;
    case 0x54: left[glyph] = 'T'; break;
    case 0x70: left[glyph] = 'p'; break;
    case 0xA0: left[glyph] = 'b'; break;
    default: break;
  }
}
}  // namespace

// Flags are only ever set here, never cleared, so the caller must zero the arrays first. '&'
// (0x26) ends with capital and symbol both 1; a value outside all tables changes nothing.
void classify_char(int glyph, int u, std::int16_t* capital, std::int16_t* lower, std::int16_t* symbol,
                   unsigned char* left_class, unsigned char* right_class) {
  if (in(kCapital, u)) capital[glyph] = 1;
  if (in(kCapitalSymbol, u)) capital[glyph] = 1, symbol[glyph] = 1;
  if (in(kSymbol, u)) symbol[glyph] = 1;
  if (in(kLower, u)) lower[glyph] = 1;
  mark_reference(u, glyph, left_class, right_class);
}

void classify_char_kana(int glyph, int u, std::int16_t* capital, std::int16_t* lower, std::int16_t* symbol,
                        unsigned char* left_class, unsigned char* right_class) {
  (void)lower, (void)symbol;
  // In a kana run only U+306E, the hiragana letter no, is classified. Its letters 'K' and 'O' make
  // kern_ref_glyph take it as the round capital.
  if (u != 0x306E) return;
  capital[glyph] = 1;
  left_class[glyph] = 'K', right_class[glyph] = 'O';
}

// Decodes the letters left by mark_reference. A later glyph with the same letters replaces an
// earlier one, so the last layout row wins.
void kern_ref_glyph(KernRefGlyphs* refs, int glyph, const unsigned char* left, const unsigned char* right) {
  switch (left[glyph]) {
    case 'K':
      if (right[glyph] == 'O') refs->round_capital = glyph;
      if (right[glyph] == 'o') refs->round_lower = glyph;
      break;
    case 'I': refs->stem = glyph; break;
    case 'T': refs->flat_top = glyph; break;
    case 'p': refs->descender = glyph; break;
    case 'b': refs->space = glyph; break;
    default: break;
  }
}

// Works for Type 1 sources only and returns 101 for others or a null name; the glyph is set to -1
// before any check.
int glyph_by_name(FontSource* source, const char* name, int* glyph) {
  *glyph = -1;
  if (!source || source->kind != kSourceType1 || !source->type1 || !name) return 101;
  return find_type1_charstring(source->type1, -1, name, glyph);
}

// With a null context the call only checks that the layout can be read, which kern_run uses before
// it allocates anything. Otherwise it returns the first error met, and a name list may be handed
// out even with an error, so the caller frees it in both cases.
int kern_glyph_table(const char* layout_path, const char* krn_path, const char* class_path, NameList** out_names,
                     KernContext* c, KernPairList** out_list) {
  if (out_names) *out_names = nullptr;
  if (out_list) *out_list = nullptr;
  CHALIST cha;
  chalist_init(&cha);
  const int read = chalist_read(layout_path, &cha);
  if (read) {
    chalist_free(&cha);
    return read == 1 ? 4010 : read == 2 ? 5000 : 4060;
  }
  if (!c) {
    chalist_free(&cha);
    return 0;
  }
  int status = 0;
  const int korrin_code = chalist_find_key(cha, "KorrinNum");
  const int psname_code = chalist_find_key(cha, "PSName");
  const int qd_code = chalist_find_key(cha, "QDNum");
  const int uni_code = chalist_find_key(cha, "UNINum");
  FontSource* src = c->source;
  // Every source needs the Korrin and Unicode columns; a Type 1 source also needs names, as its
  // glyphs are found by name.
  if (korrin_code < 0 || uni_code < 0 || (src->kind == kSourceType1 && psname_code < 0)) status = 4060;
  const bool want_pairs = krn_path != nullptr;
  std::int32_t max_korrin = korrin_code >= 0 ? chalist_max_value(cha, korrin_code) : -1;
  // Large enough for an index by glyph slot as well as by the highest Korrin number.
  const int entries = std::max<std::int32_t>(c->slots, max_korrin + 1);
  std::vector<int> unicode;
  std::vector<char*> names;
  NameList* name_list = nullptr;
  if (want_pairs && status == 0) {
    unicode.assign(static_cast<std::size_t>(entries), 0);
    if (psname_code >= 0) {
      names.assign(static_cast<std::size_t>(entries), nullptr);
      name_list = name_list_new(cha.lNoOfEntries);
      if (!name_list) status = 5000;
    }
  }
  for (int g = 0; g < c->slots; ++g) {
    c->capital[g] = c->lower[g] = c->symbol[g] = c->needed[g] = 0;
    c->left_class[g] = c->right_class[g] = 0;
    // 65535 means that the glyph has no code.
    c->codes[g] = 65535;
  }
  CmapMap mac, win;
  if (status == 0 && src->kind == kSourceTrueType) {
    const std::uint32_t off = src->tt.offset[kTTCmap], len = src->tt.length[kTTCmap];
    // The cmap table is used only if it lies wholly inside the loaded font image.
    if (len && static_cast<long>(off) + static_cast<long>(len) <= src->length) {
      mac = find_mac_format0_map(src->image + off, len);
      win = find_windows_format4_map(src->image + off, len);
    }
    if (!mac.data && !win.data) status = 5013;
  }
  // Stays true if the scheme cannot be read, so the codes then come from the QDNum column.
  bool standard = true;
  if (status == 0 && src->kind == kSourceType1) {
    char* scheme = nullptr;
    if (type1_encoding_scheme(src, &scheme) == 0 && scheme) standard = std::strcmp(scheme, "AdobeStandardEncoding") == 0;
    std::free(scheme);
  }
  for (std::int32_t r = 0; status == 0 && r < cha.lNoOfEntries; ++r) {
    std::int32_t k, u = -1, q = -1;
    if (!cha_number(cha, korrin_code, r, &k)) continue;
    cha_number(cha, uni_code, r, &u);
    // The cast to 16 bits turns 65535 into -1, which the tests below treat as no code.
    if (qd_code >= 0 && cha_number(cha, qd_code, r, &q)) q = static_cast<std::int16_t>(q);
    const char* name = psname_code >= 0 ? cha_text(cha, psname_code, r) : nullptr;
    // Added before the glyph is looked up, so rows without a glyph are listed too. The list has
    // room for one entry per layout row and cannot fill up here.
    if (name_list && name_list_add(name_list, k, name)) {
      status = 5000;
      break;
    }
    int g = -1;
    switch (src->kind) {
      case kSourceQI: g = k; break;
      case kSourceType1:
        if (glyph_by_name(src, name, &g)) g = -1;
        break;
      case kSourceTrueType:
        g = 0;
        // Glyph 0 is the missing glyph. The Windows map is tried by Unicode value first, then the
        // Mac map by QDNum; if both give 0, the row is skipped.
        if (win.data && u >= 0) g = format4_glyph(win, static_cast<std::uint32_t>(u));
        if (g == 0 && mac.data && q >= 0) g = format0_glyph(mac, static_cast<std::uint32_t>(q));
        if (g == 0) g = -1;
        break;
      default: g = -1; break;
    }
    if (g < 0 || g >= c->slots) continue;
    if (!names.empty() && g < entries) {
      // Two rows may lead to the same glyph; the later name replaces the earlier one, which must
      // be freed.
      std::free(names[g]);
      names[g] = name ? strdup(name) : nullptr;
    }
    if (src->kind != kSourceQI) {
      // With another encoding the QDNum value does not apply, so the font's 256 codes are searched
      // and the first one carrying this name is taken. Without a match the code stays 65535.
      if (src->kind == kSourceType1 && !standard && name) {
        for (int code = 0; code < 256; ++code) {
          const char* n = nullptr;
          if (type1_code_name(src, code, &n) == 0 && n && std::strcmp(n, name) == 0) {
            c->codes[g] = static_cast<std::uint16_t>(code);
            break;
          }
        }
      } else if (q >= 0 && q < 256) {
        c->codes[g] = static_cast<std::uint16_t>(q);
      }
    }
    if (u >= 0) {
      if (!unicode.empty()) unicode[g] = u;
      if (c->kana)
        classify_char_kana(g, u, c->capital, c->lower, c->symbol, c->left_class, c->right_class);
      else
        classify_char(g, u, c->capital, c->lower, c->symbol, c->left_class, c->right_class);
      kern_ref_glyph(c->refs, g, c->left_class, c->right_class);
    }
  }
  // The names were copied, so the layout can be released before the pair file is read.
  chalist_free(&cha);
  if (out_list && want_pairs) {
    KernPairList* list = nullptr;
    const int st = krn_read(c, unicode.empty() ? nullptr : unicode.data(), names.empty() ? nullptr : names.data(),
                            name_list, krn_path, class_path, &list);
    // An error from the rows takes precedence over that of krn_read, and no list is returned with
    // either.
    if (status == 0) status = st;
    if (status) {
      kern_pairs_free(list);
      list = nullptr;
    }
    *out_list = list;
  }
  for (char* n : names) std::free(n);
  if (out_names) *out_names = name_list;
  else name_list_free(name_list);
  return status;
}
