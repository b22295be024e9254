// Nadrel: Bezier (BE) fonts to and from the customer's glyph files (".256", ".back").
//
// A customer glyph file holds 32-bit big-endian numbers: a 536-byte header (height and
// width 8192, version 1, revision 1, maker 100, coding 3, typeface and maker name in 256
// bytes each), an index of 32,768 file offsets (0 for an absent character) and the path
// data of the characters in increasing offset order. Character n = row * 100 + cell (cell
// 1 to 99) has index entry (n / 100) * 128 + n % 100 - 1.
//
// Path data: words with bit 31 set are commands (bit 0 first command of a character,
// bit 1 / bit 2 a contour of sense -1 / +1 begins, bit 3 straight segments, bit 4
// circular arcs, bit 5 Bezier segments); any other word is a point, X in bits 16 to 30
// and Y in bits 0 to 14, the em from X 12,288 to 20,480 and Y 20,479 (base line) up to
// 12,287.
//
// Each conversion keeps its data in library-wide records (one conversion at a time),
// prints its progress lines on the standard output and standard error, and keeps them in
// the outcome record, which the dialog shows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CWnd;

namespace nadrel {
constexpr int kHeaderBytes = 536;
constexpr int kIndexEntries = 32768;
constexpr int kDataOffset = kHeaderBytes + 4 * kIndexEntries;  // 131,608
constexpr std::size_t kDataBlockBytes = 40000000;
constexpr int kPointCapacity = 30000;

// Statuses of the codecs and the two conversions.
enum Status : int {
  kOk = 0,
  kEndOfData = 1,       // decoder: the data ended inside a character (the last one)
  kNoMemory = 2,        // decoder
  kArcs = 3,            // decoder: circular arcs are not supported
  kBadSense = 11,       // encoder: a contour's sense of rotation is neither -1 nor +1
  kBadBezier = 12,      // encoder: a Bezier segment is not (14, 14, 15)
  kBadKind = 13,        // encoder: an unknown point kind
  kSkipped = 14,        // one character left out (the others are converted)
};
// Statuses of ReadMarbecFile: 1 file missing, 2 not readable, 3 not opened, 4 size not
// found, 5 no memory, 6 read error, 7 BE font not opened or created, 8 BE font not
// written, 9 file shorter than its header and index; 3 also circular arcs met.
// Statuses of WriteMarbecFile: 7 BE font not opened, 6 a character not read, 11 to 13 an
// encoding error, 10 the customer file not written.

// Index entry of character number n, or -1 when the number has none (cell 0, a
// negative number, or an entry past 32,767).
int IndexEntryOf(int number);
// Character number of index entry i (0 .. 32,767).
int CharacterOfEntry(int entry);

// What the last conversion printed: every line, the first line that reports a problem,
// and the number of characters converted.
struct Outcome {
  std::vector<std::string> lines;
  std::string first_error;
  int converted = 0;
  int status = 0;
  // The text the dialog shows: the first problem, or the number of characters converted.
  std::string Summary() const;
};
const Outcome& LastOutcome();

}  // namespace nadrel

// The converter dialog "BE<->Marbec Bezier" (modal, over the parent window).
void MarbecConvertion(CWnd* parent);

// BE font to customer file (written to a temporary file beside it, renamed when
// complete; an existing file stays when the conversion fails). Returns 0 or a status.
int WriteMarbecFile(const char* be_path, const char* customer_path, const char* typeface_name,
                    const char* maker_name);

// Customer file to BE font: its characters replace those of the same numbers in the BE
// font (created when missing); the others stay. The customer file is read and checked
// before the BE font is touched, and the font is updated in a copy that replaces it only
// when every write succeeded.
void ReadMarbecFile(int* status, const char* customer_path, const char* be_path);

// Stores one decoded character (kinds 12, 13, 14 with X and Y of the file) in the BE font
// being written: rounds the coordinates, closes every contour on its start point
// (point_count grows; the arrays need room for one point a contour more), converts to a
// 15,000-unit em and writes it with its header. Status 0, 14 (no room), or the write's.
void WriteBEFromMarbec(int number, int* point_count, short* kinds, float* x, float* y,
                       int capacity, int* status);

// Appends one BE character (kinds 12, 14, 15; contour area with its length pair; 17
// header floats) to the data block of the file being written and enters its offset in
// the index. Status 0, 11 to 13 (the run stops), or 14 (this character left out).
void EncodeMarbecChar(const std::int16_t* contour_area, const float* header, const short* kinds,
                      const float* x, const float* y, int* status);

// Decodes the character whose path data begins at `start` (the data ending at `end`)
// and stores it through WriteBEFromMarbec. Status 0, 1, 2, 3, 14 or the writer's.
void DecodeMarbecChar(const std::uint8_t* start, const std::uint8_t* end, int number,
                      int* status);
