// The QK/BE font converter: a whole QK or BE font copied character by character into a
// new QK or BE font at a new body size, and the BE record switch with its two point
// codings.
//
// Statuses of convert_qkbe_font: 0, or one of
//   1001 not enough memory          1002 the source cannot be opened
//   1003 the output cannot be opened 1004 the output cannot be created
//   1005 a character cannot be read (the loop ends)
//   1006 .. 1008 a character could not be converted (it is skipped; its message is
//        sent, the font's status stays 0)
//   1009 a character cannot be written (the loop ends)
//   1010 .. 1012 closing the source, writing or closing the output failed.
#pragma once
#include <cstdint>

using QKBEMessageProc = int (*)(int level, const char* text);

namespace qkbe_converter {
constexpr int kSourceUnit = 10;
constexpr int kOutputUnit = 11;
constexpr int kBufferWords = 500000;
constexpr int kAreaWords = 10000;
constexpr int kPoints = 30000;
constexpr int kWorkingBody = 15000;
}  // namespace qkbe_converter

// source and output paths; kinds "qk" or "be" (the first letter decides); bodySize the
// target body (0 keeps the source's; a negative value is its absolute value and selects
// the fast Bezier-to-QK approximation); writeMode 0 stores with "new" (an existing
// character is kept), else with "write"; callback may be null.
void convert_qkbe_font(const char* source, const char* output, const char* sourceKind,
                       const char* targetKind, int bodySize, int writeMode, int& status,
                       QKBEMessageProc callback);

// The font data of the source header copied into the new header and brought from the
// source to the target body (words 10 to 48 the name, 59 to 67 the font parameters).
void copy_font_header_scaled_(const std::int16_t* source, std::int16_t* target,
                              const int& sourceBody, const int& targetBody);

// One BE character record read ("READ", "NEXT", any case) or written ("WRITE", "NEW",
// any case) through rwb_, its points unpacked or packed by the coding: "cn" (any case) the
// ratio coding, anything else the BE point coding. bodySize: the font's body (the ratio
// coding stores ratios in its units). Status 0, a record-file status, 3 for a record
// whose areas do not describe its points, 17 when the arrays are too small.
void be_char_record_switch_(const char* command, int& unit, int& charNumber, char* mode,
                            const char* coding, const int& bodySize, std::int16_t* buffer,
                            int& bufferLength, float* header, std::int16_t* contourArea,
                            int& contourCapacity, short* kinds, float* x, float* y,
                            int& pointCapacity, int& status, int commandLength,
                            int modeLength, int codingLength);

// The packing of be_char_record_switch_ on its own (write true: points to words).
// point_area: 2 + 2 p words of room.
void be_char_record_code_(bool write, const char* coding, int codingLength, int bodySize,
                          float* header, std::int16_t* contourArea, int contourCapacity,
                          std::int16_t* pointArea, int pointAreaCapacity, short* kinds, float* x,
                          float* y, int pointCapacity, int& status);
