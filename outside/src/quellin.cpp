/*
 * Fills the 16-bit header words of fonts and characters from a raw font record and from float
 * values.
 */
#include "quellin.h"

#include <cmath>
#include <cstring>

#include "heptal.h"
#include "sc_char_data.h"

namespace {
// Drops the fraction and keeps the low 16 bits, so 40000.0 becomes -25536. Values that are not
// finite or do not fit 32 bits give 0, which avoids an undefined conversion.
std::int16_t to_word(float v) {
  if (!std::isfinite(v)) return 0;
  const double t = std::trunc(static_cast<double>(v));
  if (t >= 2147483647.0 || t <= -2147483648.0) return 0;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int32_t>(t)));
}
}  // namespace

void Quellin_UpdateFontHeader(std::int16_t* font_header, const std::int16_t* header_record) {
  std::memset(font_header, 0, quellin::kFontHeaderWords * sizeof(std::int16_t));
  // Words 0 to 55, the font block (its length in word 56), the hierarchy and index length
  // words and the end of data.
  const int block = header_record[56];
  // A block length of 19 gives 79 words; any other length counts as 12 and gives 72.
  int words = 56 + (block == 19 ? 19 : 12) + 4;
  if (words > quellin::kFontHeaderWords) words = quellin::kFontHeaderWords;
  std::memcpy(font_header, header_record, static_cast<std::size_t>(words) * sizeof(std::int16_t));
  if (font_header[60] == 0) font_header[60] = 15000;
}

void Quellin_UpdateCharHeader(SCCharData* character, const float* header) {
  for (int i = 0; i < 17; ++i) character->m_header[i] = to_word(header[i]);
  std::int32_t lines = 0;
  // The count is the second 32-bit value, so a smaller block counts as zero lines.
  if (character->m_hLines && GlobalSize(character->m_hLines) >= 2 * sizeof(std::int32_t)) {
    HandleClass view(character->m_hLines, 1);
    lines = static_cast<const std::int32_t*>(view.Lock())[1];
  }
  // Limited to 0 to 32767 so that a large count does not turn negative in the 16-bit word.
  character->m_header[17] = static_cast<std::int16_t>(lines < 0 ? 0 : lines > 32767 ? 32767 : lines);
  character->m_header[18] = 0;
}
