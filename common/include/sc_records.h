// SC characters: scanned characters in the record-file container.
//
// An SC character entry is laid out like a QK entry (17 header words, an empty contour
// area 0, 2) followed by the packed run data: its length in words (the two length words
// included) as a position pair, then a byte stream, two bytes a word, the first byte in
// the high half of each 16-bit word. A value below 128 is one byte, a value from 128 to
// 16383 two bytes: 128 + value div 128, value mod 128. A half-filled last word has 0 in
// its low half.
//
// Stream of one scan line: the differences x1 - 1, x2 - x1, ... of its run positions;
// then, when the next k >= 1 lines are identical to it, the value k; then 0. An empty line
// is k, 0 (k = 0 when the next line is not also empty). The first difference may be 0;
// a 0 in second or later place ends the line.
//
// Run data in memory, both arrays counted from 1:
//   run words R: for each scan line its run positions (1 .. 31999, strictly increasing,
//     an even number of them), then the terminator 32000; an empty line is the terminator
//     alone;
//   line table I: I(1) run words used, I(2) number of lines, I(3) .. I(I(2) + 2) the
//     position in R where each line starts (at most 15000 lines).
//
// Statuses besides those of the record routine: 17 packed capacity exceeded (write), run
// capacity or line table exceeded (read); 21 a metric beyond 32767 or run data the format
// cannot hold (write), a stored scale of 2 or more (read); 3 a packed stream that does not
// describe whole scan lines (read).
#pragma once
#include <cstdint>

namespace sc_records {
constexpr int kTerminator = 32000;
constexpr int kMaxLines = 15000;
constexpr int kLineTableEntries = kMaxLines + 2;   // 15,002
constexpr int kRunWords = 1000000;
constexpr int kPackedWords = 500000;
constexpr int kMaxValue = 16383;                   // largest value of the byte stream
constexpr int kMaxPosition = kTerminator - 1;
}  // namespace sc_records

// Record switch of SC fonts. Commands: "READ", "NEXT", "PREV" (or lower case) read and
// unpack; "WRITE", "NEW", "APP", "OVER" pack and write; "WWRF" packs without repeat counts
// and is then replaced by "write" in the caller's command field; "DEL" deletes.
void rwbsc_(char* command, int& unit, int& char_number, char* mode, std::int16_t* buffer,
            int& buffer_length, float* header, std::int16_t* contour_area,
            const int& contour_capacity, std::int16_t* packed, const int& packed_capacity,
            std::int16_t* runs, const int& run_capacity, std::int32_t* lines, int& status,
            int command_length, int mode_length);

// Run coding: packs for "WRITE", "NEW", "APP", "OVER", "WWRF" (either case), unpacks for
// every other command.
void code_runs_sc_(const char* command, std::int16_t* packed, const int& packed_capacity,
                   float* header, std::int16_t* contour_area, const int& contour_capacity,
                   std::int16_t* runs, const int& run_capacity, std::int32_t* lines, int& status,
                   int command_length);
