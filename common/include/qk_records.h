// QK character records: the record switch rwbqk_ between a glyph in memory (17 header
// floats, kinds, x, y) and its character entry in a record file, and the point codings.
//
// Entry layout (16-bit words, counted from 1): 1-2 total length (pair), 3 block-1 length
// (3), 4 character number, 5 created, 6 block-2 length (12), 7 changed, 8 point count
// (minus the contour count above 32767 points), 9-16 total width, left side bearing,
// width, right side bearing, xmin (0), xmax, ymin, ymax in stored units, 17 scale s,
// then the contour area (pair, six words a contour) and the point area (pair of 2n + 2,
// then X, Y a point).
//
// KXY point words: |X| = x / s + 1, |Y| = y / s + 1 - stored ymin; the kind in the signs:
// 12 start (-X, +Y), 13 corner (-X, -Y), 14 curve (+X, +Y), 15 tangent (+X, -Y).
// "RO" differs (no clamping, points of negative kind as X = 0 and raw Y); "SB" has no
// contours. All three work on copies of the caller's coordinates: the caller's kinds, x
// and y are never changed by a write. A write leaves the header in stored form (xmin 0,
// xmax reduced by the old xmin, metrics divided by the scale, scale in h16, the entry
// length in h0/h1); a read leaves it in memory form.
//
// Numerical style: scalars by reference, arrays from their first element, texts
// blank-padded with their lengths as trailing arguments. Statuses: 0, 17 (an area or
// the point arrays too small), 3 (an entry whose blocks or counts do not fit together),
// the status of fkhqk_, or the status of rwb_.
#pragma once
#include <cstdint>
#include <initializer_list>

// Record switch. Command texts: "READ", "NEXT", "PREV" decode after reading; "WRITE",
// "NEW", "APP" (and "OVER") code before writing; "DEL" does neither (upper or lower
// case). Kinds "QK", "RO", "SB" (upper or lower case); another kind leaves the words
// as the caller supplied them.
void rwbqk_(const char* command, int& unit, int& char_number, char* mode, const char* kind,
            std::int16_t* buffer, int& buffer_length, float* header, std::int16_t* contour_area,
            int& contour_capacity, std::int16_t* point_words, int& point_word_capacity,
            short* kinds, float* x, float* y, int& point_capacity, int& status,
            int command_length, int mode_length, int kind_length);

// The codings; the direction follows the command (write for "WRITE", "NEW", "APP" and
// their lower-case forms, read otherwise).
void code_points_qk_(const char* command, std::int16_t* point_words,
                     const int& point_word_capacity, float* header, std::int16_t* contour_area,
                     const int& contour_capacity, short* kinds, float* x, float* y,
                     const int& point_capacity, int& status, int command_length);
void code_points_ro_(const char* command, std::int16_t* point_words,
                     const int& point_word_capacity, float* header, std::int16_t* contour_area,
                     const int& contour_capacity, short* kinds, float* x, float* y,
                     const int& point_capacity, int& status, int command_length);
void code_points_sb_(const char* command, std::int16_t* point_words,
                     const int& point_word_capacity, float* header, std::int16_t* contour_area,
                     const int& contour_capacity, short* kinds, float* x, float* y,
                     const int& point_capacity, int& status, int command_length);

namespace qk_records {
enum class Coding { kQK, kRO, kSB };
// One coding in an explicit direction (write true: glyph to words).
void code_points(Coding coding, bool write, std::int16_t* point_words, int point_word_capacity,
                 float* header, std::int16_t* contour_area, int contour_capacity,
                 short* kinds, float* x, float* y, int point_capacity, int& status);
// The command text without trailing blanks equals one of the names.
bool command_is(const char* command, int length, std::initializer_list<const char*> names);
}  // namespace qk_records
