// The SC common library (Quellin): header fields of SC fonts and SC characters.
#pragma once
#include <cstdint>

class SCCharData;

namespace quellin {
// Words of an SC font header: an image of header-record words 0 to 78 (a 19-word
// font-information block); word 58 is the number of characters, word 60 the body size.
constexpr int kFontHeaderWords = 79;
}  // namespace quellin

// Fills an SC font header (79 words) from a header record in the file's layout. Words
// beyond the record's fixed header (a 12-word font block ends at word 71) are 0; a body
// size of 0 is given as 15000.
void Quellin_UpdateFontHeader(std::int16_t* font_header, const std::int16_t* header_record);

// Fills the character's 19 header words from the 17 header floats of a read (truncated
// toward zero, words 0 to 16), word 17 with the number of scan lines of its line table and
// word 18 with 0.
void Quellin_UpdateCharHeader(SCCharData* character, const float* header);
