// The PCLT table, made from the font's glyphs and names (through the TrueType reader's
// table parsers) and the PCLT keys of the KFM file.
#include "pclt_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "cmap_reader.h"
#include "qi_file.h"
#include "truetype_reader.h"

namespace {
// Fills a PCLT record in two passes and adds it to the font as a table. The first pass takes the
// advance of the space, the heights of x and H and a typeface name from the font itself; the
// second lets the PCLT keys of the metrics override or complete these. Only the keys decide
// whether a table is made: without them the font stays as it was. The record is then written field
// by field in big-endian order.
void put16(std::uint8_t*& p, std::uint16_t v) {
  *p++ = static_cast<std::uint8_t>(v >> 8);
  *p++ = static_cast<std::uint8_t>(v);
}
void put32(std::uint8_t*& p, std::uint32_t v) {
  put16(p, static_cast<std::uint16_t>(v >> 16));
  put16(p, static_cast<std::uint16_t>(v));
}

}  // namespace

// Writing each field separately keeps struct padding and host byte order out of the table. The
// fields add up to 54 bytes, which out must have room for.
void serialize_pclt_table(const PcltRecord& r, std::uint8_t out[kPcltLength]) {
  std::uint8_t* p = out;
  put32(p, r.version);
  put32(p, r.fontNumber);
  for (const std::uint16_t v : {r.pitch, r.xHeight, r.style, r.typeFamily, r.capHeight, r.symbolSet}) put16(p, v);
  std::memcpy(p, r.typeface, 16);
  p += 16;
  std::memcpy(p, r.characterComplement, 8);
  p += 8;
  std::memcpy(p, r.fileName, 6);
  p += 6;
  *p++ = static_cast<std::uint8_t>(r.strokeWeight);
  *p++ = static_cast<std::uint8_t>(r.widthType);
  *p++ = r.serifStyle;
  *p++ = r.reserved;
}

// A font without a name table gives 0 with missing set to 1. After a successful parse missing is 0
// even if no matching record was found, so callers must also test for empty strings.
int get_font_names(const SfntFont* font, std::string& family, std::string& subfamily, int& missing) {
  family.clear();
  subfamily.clear();
  missing = 1;
  const std::uint8_t* data = nullptr;
  std::uint32_t length = 0;
  if (!sfnt_table_data(font, sfnt_tag("name"), &data, &length)) {
    std::printf("Warning: cannot get name Table !!!\n");
    return 0;
  }
  NameTable* names = nullptr;
  const int st = parse_name_table(data, length, &names);
  if (st == 0) {
    missing = 0;
    for (std::uint16_t i = 0; i < names->count; ++i) {
      const NameRecord& r = names->records[i];
      // Takes only Windows records (platform 3) for family (1) and subfamily (2); the first
      // non-empty one of each wins.
      if (r.platformID != 3 || (r.nameID != 1 && r.nameID != 2) || !r.string) continue;
      std::string& target = r.nameID == 1 ? family : subfamily;
      if (target.empty()) target = std::string(r.string).substr(0, 80);
    }
  }
  free_name_table(&names);
  return st;
}

int make_pclt_table(SfntFont* font, const QI_FINF& keys) {
  PcltRecord r;
  GlyphMetrics m;
  int missing = 0;
  get_glyph_metrics(font, 32, &m, &missing);
  r.pitch = static_cast<std::uint16_t>(missing ? 0 : m.advance);
  get_glyph_metrics(font, 'x', &m, &missing);
  r.xHeight = static_cast<std::uint16_t>(missing ? 0 : m.yMax);
  get_glyph_metrics(font, 'H', &m, &missing);
  r.capHeight = static_cast<std::uint16_t>(missing ? 0 : m.yMax);
  std::string family, subfamily;
  // A missing name table is no reason to stop: the typeface can still come from a key.
  if (const int st = get_font_names(font, family, subfamily, missing); st != 0 && st != kPcltNoNameTable) return st;
  if (!missing && !family.empty()) {
    // Eleven characters plus the longest suffix, the five of " BdIt", just fill the 16 bytes of
    // the typeface.
    std::string face = family.substr(0, 11);
    if (subfamily == "Bold") face += " Bd";
    else if (subfamily == "Bolditalic") face += " BdIt";
    else if (subfamily == "Italic") face += " It";
    std::memcpy(r.typeface, face.data(), std::min<std::size_t>(face.size(), 16));
  }
  static const std::uint8_t kComplement[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 0xFF, 0xFF, 0xFF};
  std::memcpy(r.characterComplement, kComplement, 8);
  // The PCLT keys the table holds.
  auto key = [&](int id) -> const QI_INFO* {
    // A key of length 0 counts as absent and leaves the value from the font in place.
    const QI_INFO* k = keys.Find(id);
    return k && k->length > 0 ? k : nullptr;
  };
  auto text = [](const QI_INFO* k) {
    std::string t = k->text;
    if (const std::size_t nul = t.find('\0'); nul != std::string::npos) t.resize(nul);
    return t;
  };
  bool taken = false;
  if (const QI_INFO* k = key(292)) r.fontNumber = static_cast<std::uint32_t>(k->number), taken = true;
  if (const QI_INFO* k = key(293)) r.style = static_cast<std::uint16_t>(k->number), taken = true;
  if (const QI_INFO* k = key(294)) r.typeFamily = static_cast<std::uint16_t>(k->number), taken = true;
  if (const QI_INFO* k = key(295)) {
    std::string face = text(k).substr(0, 16);
    // Padded with blanks to the full 16 bytes, so that nothing of a longer name taken from the
    // font remains behind a shorter one.
    face.resize(16, ' ');
    std::memcpy(r.typeface, face.data(), 16);
    taken = true;
  }
  const QI_INFO* c0 = key(296);
  const QI_INFO* c1 = key(297);
  // The two keys are the upper and lower 32 bits of one 64-bit set. One alone is ignored and does
  // not cause a table to be made.
  if (c0 && c1) {
    std::uint8_t* p = r.characterComplement;
    put32(p, static_cast<std::uint32_t>(c0->number));
    put32(p, static_cast<std::uint32_t>(c1->number));
  }
  taken = taken || (c0 && c1);
  if (const QI_INFO* k = key(298)) {
    const std::string name = text(k).substr(0, 6);
    std::memcpy(r.fileName, name.data(), name.size());
    taken = true;
  }
  if (const QI_INFO* k = key(299)) r.strokeWeight = static_cast<std::int8_t>(k->number & 0xFF), taken = true;
  if (const QI_INFO* k = key(300)) r.widthType = static_cast<std::int8_t>(k->number & 0xFF), taken = true;
  if (const QI_INFO* k = key(301)) r.serifStyle = static_cast<std::uint8_t>(k->number & 0xFF), taken = true;
  if (!taken) return 0;
  remove_sfnt_table(font, sfnt_tag("PCLT"), true);
  // Room for the 54 bytes rounded up to a multiple of four, with zeros from calloc as padding.
  auto* data = static_cast<std::uint8_t*>(std::calloc(1, 56));
  if (!data) return kPcltNoMemory;
  serialize_pclt_table(r, data);
  SfntTable t{};
  t.data = data;
  t.tag = sfnt_tag("PCLT");
  t.length = kPcltLength;
  t.checksum = sfnt_table_checksum(data, kPcltLength);
  if (const int st = add_sfnt_table(font, &t)) {
    // Freed only when the add failed; otherwise the font's entry refers to this block.
    std::free(data);
    return st;
  }
  std::printf("\ncreated PCLT Table.\n");
  return 0;
}
