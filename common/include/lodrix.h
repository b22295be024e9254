// The QK font-file functions: open a QK font (a QK record file or a QI typeface), list
// its characters, read a character into a QKCharData, write, delete, save and close.
//
// Every function takes the access record first and returns nothing; an open leaves its
// status in the record's status field, Lodrix_SaveCharKXY_New returns its statuses
// through its two out-parameters. The record's container kind selects the file: 0 a
// QK record file, 1 a QI file.
#pragma once
#include <vector>
#include <cstdint>

#include "file_access.h"
#include "global_memory.h"
#include "qi_file.h"
#include "uncleared_allocator.h"

class QKCharData;

// Opens the font with the record's command code (normally 1, open for update). A
// missing record file is created with a new "QK" header; a new header gets CapHeight
// 11250, BodySize 15000, X-Height 6950 and Distance 3750 where the word is 0.
void Lodrix_OpenFont(KorrinFileAccessParam* param, QKFontHeader* header);
// The same without creating anything or applying defaults; the status (also 0) is
// always stored in the record.
void Lodrix_OpenExistingFont(KorrinFileAccessParam* param, QKFontHeader* header);
// (Re)allocates the index (3 words a character of the font header's count) and writes
// the character numbers, ascending, into the first word of each entry.
void Lodrix_GetRecIndex(KorrinFileAccessParam* param, QKFontHeader* header, HGLOBAL* index);
// Reads a character with the record's command text ("read ", or "next"/"prev") into the
// glyph. A character missing from a record file reads as the placeholder drawing; any
// other failure leaves the glyph empty.
void Lodrix_GetCharKXY(KorrinFileAccessParam* param, int number, QKCharData* glyph);
// The same, returning the read status (0, 18 for a character missing from a record
// file, which reads as the placeholder, or the engine's error status).
int Lodrix_GetCharKXYStatus(KorrinFileAccessParam* param, int number, QKCharData* glyph);
// Writes the glyph as the character and saves the file at once (flush, or QI save).
void Lodrix_SaveCharKXY(KorrinFileAccessParam* param, int number, QKCharData* glyph);
// As Lodrix_SaveCharKXY with "new  " when asNew is 1 (status 19 for a present
// character), reporting the write and the flush status.
void Lodrix_SaveCharKXY_New(int asNew, KorrinFileAccessParam* param, int number, QKCharData* glyph,
                            int* writeStatus, int* flushStatus);
// Writes the glyph as the character into the buffer of a QK record file without the
// flush (a run of writes saved once at its end through Lodrix_SaveFontStatus); the
// write's status. A QI typeface is written and saved at once, as Lodrix_SaveCharKXY_New
// does: the status of the write, or of the save after it.
int Lodrix_WriteCharKXYStatus(KorrinFileAccessParam* param, int number, QKCharData* glyph);
void Lodrix_DeleteChar(KorrinFileAccessParam* param, int number, int unused);
// The same, returning the status of the deletion (or of the flush after it): 0 done.
int Lodrix_DeleteCharStatus(KorrinFileAccessParam* param, int number);
void Lodrix_SaveFont(KorrinFileAccessParam* param);
// The same, returning the flush (or QI save) status: 0 written.
int Lodrix_SaveFontStatus(KorrinFileAccessParam* param);
// Saves and closes the font and frees the record's input/output buffer.
void Lodrix_CloseFont(KorrinFileAccessParam* param);
// Every save of an open font goes through a rollback journal beside it ("<font>.jnl");
// where the font's folder cannot hold one, a save is refused with status 25 until the
// user, told so, allows the open font's saves without the journal.
constexpr int kLodrixNoJournal = 25;
void Lodrix_AllowUnprotectedSaves(KorrinFileAccessParam* param);
// Drops what the font's buffer holds beyond its file (a character whose write or save
// failed, which reads would otherwise give until the font is opened again): the buffer
// is read again from the file as it stands on the disk (a QI typeface is opened again
// with the record's command code) and the header filled anew; saves allowed without the
// journal stay allowed. The status of that read (also in the record's status field).
int Lodrix_DropBuffer(KorrinFileAccessParam* param, QKFontHeader* header);

// Fills a font header in the record-file shape from an open QI file.
void qifile_fill_font_header(const QI_FILE* file, QKFontHeader* header);

namespace lodrix {
constexpr int kPlaceholderPoints = 122;
constexpr int kPlaceholderContours = 10;
constexpr int kTempPoints = 30000;
constexpr int kTempPointWords = 500000;
// The work areas of a character read or write (header floats, contour area, point
// words, kinds, x, y), kept between calls and grown to the largest size asked for. Only
// the header floats start cleared: the readers and writers fill what they hand on (and
// every call after the first finds the words of earlier calls there anyway).
struct WorkAreas {
  bool busy = false;
  std::vector<float> header;
  std::vector<std::int16_t, UnclearedAllocator<std::int16_t>> area, point_words;
  std::vector<short, UnclearedAllocator<short>> kinds;
  std::vector<float, UnclearedAllocator<float>> x, y;
  void fit(std::size_t area_words, bool with_point_words);
};
extern WorkAreas work_areas;

// Builds the placeholder character for a body size (0 counts as 15000) into the
// header floats, kinds, x, y (room for 122 points) and the contour area.
void PlaceholderGlyph(int body_size, int number, float* header, short* kinds, float* x, float* y,
                      std::int16_t* area, int area_capacity, int& status);
}  // namespace lodrix
