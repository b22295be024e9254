// The font-level record of a metrics run and its per-glyph records, read by every writer;
// and the companion KFM metrics of a QI typeface.
#pragma once
#include <cstdint>

struct CharInfo {
  char* psName = nullptr;      // heap copy; null when no name is known
  std::int16_t psNumber = -1;  // code in the source's encoding, -1 for none
  std::int16_t anNumber = -1;  // value of the chosen encoding column of the layout
  std::int32_t korrinNumber = -1;
  std::int16_t xMin = 0, xMax = 0, yMin = 0, yMax = 0, width = 0;
};

struct FontMetricsInfo {
  char* copyright = nullptr;
  char* familyName = nullptr;
  char* fontName = nullptr;
  char* fullName = nullptr;
  char* fixedPitch = nullptr;  // "true" or "false"
  float italicAngle = 0;
  char* notice = nullptr;
  std::uint16_t unitsPerEm = 0;
  std::int16_t underlinePosition = 0;
  std::int16_t underlineThickness = 0;
  char* version = nullptr;
  char* weight = nullptr;
  char* encodingScheme = nullptr;
  std::int16_t bbox[4] = {0, 0, 0, 0};
  std::int32_t charCount = 0;  // 32-bit: fonts may hold more than 32767 glyphs
  CharInfo* records = nullptr;
  // The metrics of a QI typeface (from its KFM text).
  std::int16_t ascender = 0;
  std::int16_t bodySize = 0;
  std::int16_t capHeight = 0;
  char* comment = nullptr;
  std::int16_t descender = 0;
  std::int16_t doubleLowerUnderlineOffset = 0;
  std::int16_t doubleLowerUnderlineWidth = 0;
  std::int16_t doubleUpperUnderlineOffset = 0;
  std::int16_t doubleUpperUnderlineWidth = 0;
  std::int16_t externalLeading = 0;
  char* faceName = nullptr;
  std::int16_t internalLeading = 0;
  std::int16_t weightClass = 0;
  char* pitchAndFamily = nullptr;
  std::int16_t style = 0;
  std::int16_t strikeoutOffset = 0;
  std::int16_t strikeoutWidth = 0;
  std::int16_t subscript = 0;
  std::int16_t subscriptSize = 0;
  std::int16_t superscript = 0;
  std::int16_t superscriptSize = 0;
  std::int16_t underlineOffset = 0;
  std::int16_t underlineWidth = 0;
  std::int16_t xHeight = 0;
};

// Frees the record's texts, the names of its CharInfo records and the record array, and
// clears the record.
void free_font_metrics_info(FontMetricsInfo* info);
// Clears a record (all fields zero) before a run fills it.
void clear_font_metrics_info(FontMetricsInfo* info);

// Reads the KFM metrics of a QI typeface into the record. Returns 0, 3 no memory, 19 any
// other failure of the KFM reader (file missing, unreadable, empty path).
std::int16_t read_qi_kfm_metrics(const char* kfm_path, FontMetricsInfo* info);
