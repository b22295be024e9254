// Ambrix: black-and-white scans (TIFF files, 1-bit bitmaps in memory) converted into
// characters of an SC font.
//
// A character is stored as scan lines that are the image's pixel columns (numbered from 1
// at the left); along a scan line the positions count pixel rows from the bottom,
// starting at 1. A scan line lists the positions at which the colour changes (a black run
// starts at one position and ends just below the next) and ends with 32000.
//
// Statuses (0 success): 113 the TIFF file cannot be opened, 115 read error, 116 bad byte
// order, 118 bad directory offset, 119 fewer than 3 tags, 120 memory, 121 bad field type,
// 122 colour data, 123 halftone data, 125 unsupported compression, 126 bad fill order,
// 127 bad orientation, 128 defective file, 134 coordinate store failed, 135 bad CCITT
// data, 136 bad rational value, 137 wrong version, 138 image too large for an SC
// character (more than 31998 rows, or more than 15000 columns after trimming, or more
// changes of colour than an SC character holds); 1000 .. 1006 the SC font (no memory,
// no access, cannot create, character write, header write, close, other pixel size),
// 32000 SC data error; 52 a failed positioning of the file layer.
#pragma once
#include <cstdint>

#include "zio.h"   // ziodelete, exported by this library too

namespace ambrix {
constexpr short kTooLarge = 138;
constexpr int kMaxRows = 31998;
constexpr int kMaxColumns = 15000;
constexpr int kIndexEntries = 15002;
constexpr int kTransitionEntries = 1000000;
constexpr int kBitmapBufferWords = 1000000;
constexpr int kScUnit = 10;

// Test hooks. The coordinate store's block holds this many pairs (0: the size the piece
// allocator gives), so that small images spill into the work file.
void set_pair_block_for_tests(int pairs);
// Every write into the work file fails while this is on.
void fail_work_file_writes_for_tests(bool on);
// The number of work files created since the start of the process.
long work_files_created();
}  // namespace ambrix

// Converts the image of the TIFF file into character `characterNumber` (its low 16 bits)
// of the SC font (created when missing); number 0 appends the character under the next
// free number. Returns the status.
extern "C" short TiffToScan(const char* tiffPath, const char* scPath, int characterNumber);

// Shows the text of a status in a message box with an OK button.
extern "C" void Display_Tiff_To_Scan_Error_Status(short status);

// The text Display_Tiff_To_Scan_Error_Status shows for a status.
const char* ambrix_status_text(short status);

// Converts a 1-bit bitmap (most significant bit first, each row padded to 32 bits, the
// bottom row first in memory; a 1 bit is background, a 0 bit black) into a character of
// the SC font. `*height` is the bitmap's number of rows + 1: the rows 0 .. *height - 2
// are examined and a run reaching the top row ends at position *height. The caller owns
// the work areas: the header buffer and the work buffer of 1,000,000 words each, the
// scan-line index of 15002 entries and the transition array of 1,000,000 entries.
// Status 0 done, 1 the bitmap is too large (more than 15000 columns or rows, more
// transitions than the array holds) or its resolution is not positive, 1000 a work area
// is missing, 1001 .. 1006 as TiffToScan.
extern "C" void bmptosc(const char* scPath, unsigned short characterNumber,
                        const unsigned char* bits, int* width, int* height,
                        int* xPixelsPerMetre, int* yPixelsPerMetre, int* status,
                        short* headerBuffer, short* workBuffer, int* scanLineIndex,
                        short* transitions);

// Extents of an SC character given as transition array and scan-line index (entry 0 the
// number of entries, entry 1 the number of lines, then the 1-based start of each line):
// the first and last line (1-based) holding more than its end mark, the smallest first
// position of those lines and the largest closing position. Without lines, index entry
// 0, the first line and the lowest position become 0; with lines but no transitions all
// four are 1. Returns 0.
int scminima(const short* transitions, int* scanLineIndex, int* firstLine, int* lastLine,
             int* lowest, int* highest);

struct ErrorStructure;
// The library's error structure (the routines of a failed conversion recorded there).
ErrorStructure& ambrix_error_structure();
