// Metrics rescaling and encoding lookup.
#include "rescale_metrics.h"

#include <cstring>
#include <initializer_list>

#include "font_metrics_info.h"
#include "font_source.h"
#include "kern_pairs.h"

namespace {
// value x factor, rounded half away from zero; 0 stays 0.
template <typename T>
void scale(T& v, float f) {
  if (v == 0) return;
  const float p = static_cast<float>(v) * f;
  // The half is added on the side of the sign and the cast then cuts toward zero: 700 x 2.048 =
  // 1433.6 gives 1434, and -201 x 0.5 = -100.5 gives -101.
  v = static_cast<T>(p >= 0 ? p + 0.5f : p - 0.5f);
}
}  // namespace

// A null info or a target of 0 changes nothing; the pair list may be null, and then just the
// metrics are rescaled.
void rescale_metrics(FontMetricsInfo* info, KernPairList* list, std::int16_t target) {
  if (!info || target == 0) return;
  if (info->bodySize == 0) info->bodySize = 15000;
  if (info->bodySize == target) return;
  // Taken before the loop, since bodySize is itself among the fields scaled below. It ends up at
  // the target, so a second call with the same target returns early.
  const float f = static_cast<float>(target) / static_cast<float>(info->bodySize);
  info->unitsPerEm = static_cast<std::uint16_t>(target);
  for (std::int16_t* v : {&info->underlinePosition, &info->underlineThickness, &info->bbox[0], &info->bbox[1],
                          &info->bbox[2], &info->bbox[3], &info->ascender, &info->bodySize, &info->capHeight,
                          &info->descender, &info->doubleLowerUnderlineOffset, &info->doubleLowerUnderlineWidth,
                          &info->doubleUpperUnderlineOffset, &info->doubleUpperUnderlineWidth, &info->externalLeading,
                          &info->internalLeading, &info->strikeoutOffset, &info->strikeoutWidth, &info->subscript,
                          &info->subscriptSize, &info->superscript, &info->superscriptSize, &info->underlineOffset,
                          &info->underlineWidth, &info->xHeight})
    scale(*v, f);
  for (int i = 0; info->records && i < info->charCount; ++i) {
    CharInfo& c = info->records[i];
    scale(c.width, f), scale(c.xMin, f), scale(c.xMax, f), scale(c.yMin, f), scale(c.yMax, f);
  }
  // Rows differ in length, so right_count bounds the inner loop; the values are scaled in place.
  for (int r = 0; list && list->values && r < list->rows; ++r)
    for (int k = 0; k < list->right_count[r]; ++k) scale(list->values[r][k], f);
}

// The lowest code wins when a name fills several slots; .notdef gives -1 even if the encoding
// lists it.
std::int16_t encoding_code_of_name(const FontSource* source, const char* name) {
  if (!name || std::strcmp(name, ".notdef") == 0 || !source || !source->encoding) return -1;
  for (int i = 0; i < 256; ++i)
    if (source->encoding[i] && std::strcmp(source->encoding[i], name) == 0) return static_cast<std::int16_t>(i);
  return -1;
}
