// The stem and serif width check of one character: the character in the module's working
// form (QK points in the 15000-unit em, contours ordered by nesting and all turned the same
// way), its stems and serifs recognised and one line written per stem and per serif.
#pragma once
#include <cstdint>
#include <vector>

#include "stem_recognition.h"

// The limits of one check (contours, stems and serifs of a character, entries of each of
// the recognition's result lists), and the status of collect_stems_ for a character of
// more contours than the check takes.
enum StemCheckLimit : int { kStemCheckContours = 1000, kStemCheckStems = 800, kStemCheckSerifs = 1000, kStemListLimit = 500 };
enum : int { kStemTooManyContours = 100 };

// A stem of the check's table: its kind and its four edge points (from 1).
struct CheckedStem {
  int kind = 0;
  int points[4] = {};
};

// A reported stem: kind, position and width in font units.
struct ReportedStem {
  int kind = 0;
  float position = 0, width = 0;
};

// 1 when no entry before n has both the position and the width of entry n, else 0.
int is_new_stem_(const std::vector<ReportedStem>& list, int n);

// Recognises the stems and serifs of the work points (n points; the sense word and the
// nesting level of every contour). Every contour whose sense is not -1 is turned round
// first. status: 0, 100 more contours than the check takes, or the driver's.
void collect_stems_(int n, std::int16_t* kinds, float* x, float* y, std::vector<int>& senses,
                    const std::vector<std::int16_t>& levels, const float* zones, int zone_count, int serif_flag,
                    std::vector<CheckedStem>& stems, std::vector<RecognizedSerif>& serifs, int& status,
                    StemMessageProc callback = nullptr);

// The lines of the serifs (work units, s the working scale) by the serif flag: 1 widths,
// 2 lengths, 3 both; the zone text of the first zone height (font units) the foot lies on.
void report_stem_serifs(const std::vector<RecognizedSerif>& serifs, float s, const float* zones, int zone_count,
                        int flag, float set_width, float set_length, StemMessageProc callback);

// The check of one character: outline model (1 BE, 0 QK), its points, the contour-header
// buffer (bytes and words; BE points only), the body size, the zone heights (baseline,
// cap height, x-height, descender) and their count, the three direction and value pairs
// (-1 switches a measurement off) and the message callback. Always 0.
int check_stem_widths_(int outline_model, int n, const std::int16_t* kinds, const float* x, const float* y,
                       int header_bytes, const std::int16_t* headers, float body_size, const float* zones,
                       int zone_count, int stem_direction, float stem_width, int serif_width_switch,
                       float serif_width, int serif_length_switch, float serif_length, StemMessageProc callback);
