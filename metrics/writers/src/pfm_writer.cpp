// The PFM writer.
#include "pfm_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "font_metrics_info.h"
#include "kern_pairs.h"
#include "output_file.h"

namespace {
// Turns font metrics and a kerning list into a little-endian PFM file. write_pfm settles the
// widths and the character range, has make_pfm_kern_pairs pack the kerning, and then computes the
// offsets and the total size. write_pfm_file serialises those structures through the byte buffer
// below and writes the buffer out in one go. The offsets are worked out before any byte is
// emitted, so the size arithmetic in write_pfm and the emission order in write_pfm_file must
// change together.
struct Bytes {
  std::vector<unsigned char> b;
  void u8(unsigned v) { b.push_back(static_cast<unsigned char>(v)); }
  // Low byte first: 0x0100 goes out as 00 01. u32 builds on this, low half first.
  void u16(unsigned v) { u8(v & 0xFF), u8((v >> 8) & 0xFF); }
  void u32(std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
  // A null string still emits its terminating zero, so it takes one byte.
  void text(const char* s) {
    for (; s && *s; ++s) u8(static_cast<unsigned char>(*s));
    u8(0);
  }
};

// These follow from the emission order in write_pfm_file: the header takes 117 bytes and the
// extension 30, which puts the metrics at 147. Their 26 words take 52 bytes, so the device name
// starts at 199, and "PostScript" with its zero takes 11, so the face name starts at 210. Another
// device name or an added field shifts them.
constexpr std::uint32_t kDeviceOffset = 199, kFaceOffset = 210, kExtMetricsOffset = 147;

std::int16_t abs16(std::int16_t v) { return static_cast<std::int16_t>(v < 0 ? -v : v); }

std::uint8_t pitch_and_family(const FontMetricsInfo* info) {
  static const struct {
    const char* name;
    int value;
  } kFamilies[] = {{"Dontcare", 0x01}, {"Roman", 0x11}, {"Swiss", 0x21},
                   {"Modern", 0x31},   {"Script", 0x41}, {"Decorative", 0x51}};
  // A missing or unknown family name keeps 1, the same value as "Dontcare".
  int value = 1;
  if (info->pitchAndFamily)
    for (const auto& f : kFamilies)
      if (std::strcmp(info->pitchAndFamily, f.name) == 0) {
        value = f.value;
        break;
      }
  // Every value here is odd, so subtracting 1 just clears the low bit, which marks variable pitch:
  // Roman 0x11 becomes 0x10.
  if (info->fixedPitch && std::strcmp(info->fixedPitch, "true") == 0) value -= 1;
  return static_cast<std::uint8_t>(value);
}
}  // namespace

// Returns 0 on success, even when no pair is left (null array, count 0), and 3 when allocation
// fails. The caller owns the array and releases it with std::free.
int make_pfm_kern_pairs(const KernPairList* list, PfmKernPair** pairs, int* count) {
  *pairs = nullptr;
  *count = 0;
  // The total only sizes the buffer; skipped pairs leave n below it.
  const long total = kern_pair_total(list);
  if (total <= 0) return 0;
  auto* out = static_cast<PfmKernPair*>(std::calloc(static_cast<std::size_t>(total), sizeof(PfmKernPair)));
  if (!out) return 3;
  int n = 0;
  for (int r = 0; r < list->rows; ++r) {
    const int left = list->left[r];
    for (int k = 0; k < list->right_count[r]; ++k) {
      const int right = list->right[r][k];
      // A key holds two byte codes; a code outside them cannot be written.
      if (left < 0 || left > 255 || right < 0 || right > 255 || n >= 0xFFFF) continue;
      // The left code sits in the low byte and so comes first in the file: left 65 and right 86
      // give 86 * 256 + 65 = 22081, written as 41 56 hex.
      out[n++] = PfmKernPair{static_cast<std::uint16_t>(right * 256 + left), static_cast<std::int16_t>(list->values[r][k])};
    }
  }
  // Orders by right code, then by left code; pairs with equal keys keep their list order.
  std::stable_sort(out, out + n, [](const PfmKernPair& a, const PfmKernPair& b) { return a.key < b.key; });
  if (n == 0) {
    std::free(out);
    out = nullptr;
  }
  *pairs = out;
  *count = n;
  return 0;
}

int write_pfm_file(const char* path, const PfmHeader* h, const PfmExtension* e, const PfmExtTextMetrics* m,
                   const char* device, const char* face, const char* driver_info, const std::uint16_t* widths,
                   int first, int last, const PfmKernPair* pairs, int pair_count) {
  Bytes out;
  out.u16(h->dfVersion);
  out.u32(h->dfSize);
  // The whole fixed-size field is written, zeros included, because later offsets depend on its
  // length.
  for (char c : h->dfCopyright) out.u8(static_cast<unsigned char>(c));
  for (unsigned v : {h->dfType, h->dfPoints, h->dfVertRes, h->dfHorizRes, h->dfAscent, h->dfInternalLeading,
                     h->dfExternalLeading})
    out.u16(v);
  out.u8(h->dfItalic), out.u8(h->dfUnderline), out.u8(h->dfStrikeOut);
  out.u16(h->dfWeight);
  out.u8(h->dfCharSet);
  out.u16(h->dfPixWidth), out.u16(h->dfPixHeight);
  out.u8(h->dfPitchAndFamily);
  out.u16(h->dfAvgWidth), out.u16(h->dfMaxWidth);
  out.u8(h->dfFirstChar), out.u8(h->dfLastChar), out.u8(h->dfDefaultChar), out.u8(h->dfBreakChar);
  out.u16(h->dfWidthBytes);
  out.u32(h->dfDevice), out.u32(h->dfFace), out.u32(h->dfBitsPointer), out.u32(h->dfBitsOffset);
  out.u16(e->dfSizeFields);
  for (std::uint32_t v : {e->dfExtMetricsOffset, e->dfExtentTable, e->dfOriginTable, e->dfPairKernTable,
                          e->dfTrackKernTable, e->dfDriverInfo, e->dfReserved})
    out.u32(v);
  for (std::int16_t w : m->words) out.u16(static_cast<std::uint16_t>(w));
  out.text(device);
  out.text(face);
  out.text(driver_info);
  // widths is indexed by character code, not relative to first, and last is included, giving last
  // - first + 1 entries.
  for (int c = first; c <= last; ++c) out.u16(widths[c]);
  // Without pairs not even a zero count is written; write_pfm then leaves dfPairKernTable at 0.
  if (pair_count != 0) {
    out.u16(static_cast<unsigned>(pair_count));
    for (int i = 0; i < pair_count; ++i) out.u16(pairs[i].key), out.u16(static_cast<std::uint16_t>(pairs[i].amount));
  }
  OutputFile file;
  if (!output_open(&file, path)) return 1;
  if (std::fwrite(out.b.data(), 1, out.b.size(), file.file) != out.b.size()) {
    output_discard(&file);
    return 1;
  }
  return output_commit(&file) ? 0 : 1;
}

// Returns 0 when the file is written, 1 for missing info, no usable name or a failed write, and 3
// when the kerning array cannot be allocated.
std::int16_t write_pfm(const char* path, const FontMetricsInfo* info, const KernPairList* list) {
  if (!info) return 1;
  // Widths and character range.
  std::uint16_t widths[256] = {};
  // Starting first at 32 means it can only go down, so 32 - first below is never negative. last =
  // -1 marks that no coded character has been seen.
  int first = 32, last = -1, default_code = 32, max_width = 0, min_y = 1000, max_y = 0;
  long sum = 0, count = 0;
  for (int i = 0; i < info->charCount; ++i) {
    const CharInfo& c = info->records[i];
    if (c.anNumber < 0 || c.anNumber > 255) continue;
    const int code = c.anNumber;
    first = std::min(first, code);
    last = std::max(last, code);
    // When two records share a code the later width wins, though both count towards the first
    // average.
    widths[code] = static_cast<std::uint16_t>(c.width);
    min_y = std::min<int>(min_y, c.yMin);
    max_y = std::max<int>(max_y, c.yMax);
    if (code == 149) default_code = 149;
    max_width = std::max<int>(max_width, static_cast<std::int16_t>(widths[code]));
    sum += static_cast<std::int16_t>(widths[code]);
    ++count;
  }
  // Reached only when no record has a code from 0 to 255; setting count to 1 avoids dividing by
  // zero on the next line.
  if (last < first) first = last = 32, count = 1;
  if (widths[default_code] == 0) widths[default_code] = static_cast<std::uint16_t>(sum / count);
  // The average counts every code of the range once.
  sum = 0, count = 0;
  for (int c = first; c <= last; ++c) {
    // A zero width counts as missing. With only codes 65 (width 700) and 67 (500), the default
    // code 32 first gets 1200 / 2 = 600, then every other gap from 33 to 66 gets 600 as well.
    if (widths[c] == 0) widths[c] = widths[default_code];
    sum += static_cast<std::int16_t>(widths[c]);
    ++count;
  }

  // Names: the family name stands in for a missing face name.
  if (!info->faceName) std::fputs("Error: faceName is undefined\n", stderr);
  if (!info->fontName) std::fputs("Error: fontName is undefined\n", stderr);
  const char* face = info->faceName ? info->faceName : info->familyName ? info->familyName : info->fontName;
  const char* font = info->fontName ? info->fontName : face;
  // Leaves before the kerning array exists, so there is nothing to free.
  if (!face) return 1;

  PfmKernPair* pairs = nullptr;
  int pair_count = 0;
  if (list && make_pfm_kern_pairs(list, &pairs, &pair_count) != 0) return 3;

  PfmHeader h{};
  h.dfVersion = 0x0100;
  // The copyright field holds 60 bytes, without a terminating zero when the text fills it.
  if (info->copyright)
    std::memcpy(h.dfCopyright, info->copyright, std::min(std::strlen(info->copyright), sizeof h.dfCopyright));
  h.dfType = 0x0081;
  h.dfPoints = 12;
  h.dfVertRes = h.dfHorizRes = 300;
  h.dfAscent = static_cast<std::uint16_t>(info->internalLeading + info->capHeight);
  h.dfInternalLeading = static_cast<std::uint16_t>(info->internalLeading);
  int external = info->externalLeading;
  // A negative value asks for a derived one: glyphs spanning -250 to 900 give 1150 - 1000 = 150.
  // Spans under 1000 end up as 0.
  if (external < 0) external = (max_y - min_y) - 1000;
  if (external < 0) external = 0;
  h.dfExternalLeading = static_cast<std::uint16_t>(external);
  h.dfItalic = info->style != 0 ? 1 : 0;
  h.dfWeight = static_cast<std::uint16_t>(info->weightClass >= 1 && info->weightClass <= 999 ? info->weightClass : 400);
  h.dfPixWidth = h.dfPixHeight = 1000;
  h.dfPitchAndFamily = pitch_and_family(info);
  h.dfAvgWidth = static_cast<std::uint16_t>(sum / count);
  h.dfMaxWidth = static_cast<std::uint16_t>(max_width);
  h.dfFirstChar = static_cast<std::uint8_t>(first);
  h.dfLastChar = static_cast<std::uint8_t>(last);
  // Stored relative to first, like the break character: code 149 with first 32 is written as 117.
  h.dfDefaultChar = static_cast<std::uint8_t>(default_code - first);
  h.dfBreakChar = static_cast<std::uint8_t>(32 - first);
  h.dfDevice = kDeviceOffset;
  h.dfFace = kFaceOffset;

  PfmExtension e{};
  e.dfSizeFields = 30;
  e.dfExtMetricsOffset = kExtMetricsOffset;
  // Each offset is the previous one plus a string and its zero. Face "Times" and font
  // "Times-Roman" give 210 + 6 = 216 here and 216 + 12 = 228 for the width table; codes 32 to 255
  // add 448 bytes, for a size of 676.
  e.dfDriverInfo = kFaceOffset + static_cast<std::uint32_t>(std::strlen(face)) + 1;
  e.dfExtentTable = e.dfDriverInfo + static_cast<std::uint32_t>(std::strlen(font)) + 1;
  h.dfSize = e.dfExtentTable + 2u * static_cast<std::uint32_t>(last - first) + 2u;
  if (pair_count) {
    // Must be taken before dfSize grows, since the table starts where the file would otherwise
    // end. Ten pairs then add 4 * 10 + 2 = 42 bytes.
    e.dfPairKernTable = h.dfSize;
    h.dfSize += 4u * static_cast<std::uint32_t>(pair_count) + 2u;
  }

  PfmExtTextMetrics m{};
  // The order here is the order in the file. The italic angle is stored in tenths of a degree with
  // its sign flipped, so -12.5 becomes 125.
  const std::int16_t w[26] = {52,
                              240,
                              0,
                              300,
                              3,
                              1000,
                              1000,
                              info->capHeight,
                              info->xHeight,
                              info->ascender,
                              abs16(info->descender),
                              static_cast<std::int16_t>(std::trunc(info->italicAngle * -10.0f)),
                              info->superscript,
                              info->subscript,
                              info->superscriptSize,
                              info->subscriptSize,
                              abs16(info->underlineOffset),
                              info->underlineWidth,
                              abs16(info->doubleUpperUnderlineOffset),
                              abs16(info->doubleLowerUnderlineOffset),
                              info->doubleUpperUnderlineWidth,
                              info->doubleLowerUnderlineWidth,
                              static_cast<std::int16_t>(info->strikeoutWidth + info->strikeoutOffset),
                              info->strikeoutWidth,
                              static_cast<std::int16_t>(pair_count),
                              0};
  std::memcpy(m.words, w, sizeof w);
  const int st = write_pfm_file(path, &h, &e, &m, "PostScript", face, font, widths, first, last, pairs, pair_count);
  // The pairs are needed until the write returns; they are freed whether or not it succeeded.
  std::free(pairs);
  return static_cast<std::int16_t>(st);
}
