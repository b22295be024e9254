// BE font files: the plain functions on one open file (its KorrinFileAccessParam first)
// and the class Kerbol, the BE subclass of FileIORoutine.
//
// Calling order: set the access record's command code (1 open for update, 4 open
// read-only) and file name; AllocIOBuffer(); Kerbol_OpenFont (or Kerbol_OpenExistingFont);
// Kerbol_GetRecIndex; set the command to "read " (or "next ", "prev "); Kerbol_GetCharKXY
// per character; Kerbol_SaveCharKXY, Kerbol_SaveCharKXY_New, Kerbol_DeleteChar as the
// user edits; Kerbol_SaveFont; Kerbol_CloseFont. The writing and deleting functions set
// the command back to "read " before they return, and flush the file after every change.
//
// A glyph read from a BE file holds BE points (12 start, 13 corner anchor, 14 control
// point, 15 smooth anchor) with its leftmost point at x 0; its side bearings are those
// stored. A character the file does not hold reads as the placeholder drawing.
#pragma once
#include <cstdio>

#include "be_records.h"
#include "file_access.h"
#include "global_memory.h"

class QKCharData;

namespace kerbol {
// Work buffers of one call.
constexpr int kPointAreaWords = 500000;
constexpr int kHeaderFloats = 100;
constexpr int kReadPoints = 30000;  // a character of more points cannot be read (17)
}  // namespace kerbol

// Opens the BE file named in the access record with its command code, creating it with a
// new "BE" header when it is missing; fills the font header from the header record
// (whatever the status; the caller tests the status, which is stored in the record).
void Kerbol_OpenFont(KorrinFileAccessParam* access, QKFontHeader* font_header);
// Opens an existing BE file, never creates; the status (0 included) goes into the record;
// the font header is filled only after a successful open.
void Kerbol_OpenExistingFont(KorrinFileAccessParam* access, QKFontHeader* font_header);
// Rebuilds the character index: three words a character, the first the character number.
void Kerbol_GetRecIndex(KorrinFileAccessParam* access, QKFontHeader* font_header, HGLOBAL* index);
// Reads one character with the command held in the access record. After a failed read
// (other than a missing character) the glyph is left as it was.
void Kerbol_GetCharKXY(KorrinFileAccessParam* access, int number, QKCharData* glyph);
// Writes the glyph as the character ("write") and flushes.
void Kerbol_SaveCharKXY(KorrinFileAccessParam* access, int number, QKCharData* glyph);
// Writes with "new  " when new_flag is 1 (19 when the character exists), else "write",
// and flushes; the statuses of the write and of the flush come back separately.
void Kerbol_SaveCharKXY_New(int new_flag, KorrinFileAccessParam* access, int number,
                            QKCharData* glyph, int* write_status, int* flush_status);
// Flushes the file.
void Kerbol_SaveFont(KorrinFileAccessParam* access);
// Flushes and closes the file and frees the input/output buffer.
void Kerbol_CloseFont(KorrinFileAccessParam* access);
// Deletes the character ("del  ") and flushes.
void Kerbol_DeleteChar(KorrinFileAccessParam* access, int number, QKCharData* glyph);

// The same four steps with their status: 0 done, else the record engine's status (of
// the write, or of the flush after it). A missing character reads as the placeholder
// with status 0.
int Kerbol_GetCharKXYStatus(KorrinFileAccessParam* access, int number, QKCharData* glyph);
// As Kerbol_GetCharKXYStatus, but a character the file does not hold is status 18 (as
// Lodrix_GetCharKXYStatus gives it) and leaves the glyph as it was: a check of a whole
// font tells a missing or unreadable character from a read one.
int Kerbol_GetCharKXYExact(KorrinFileAccessParam* access, int number, QKCharData* glyph);
int Kerbol_SaveCharKXYStatus(KorrinFileAccessParam* access, int number, QKCharData* glyph);
int Kerbol_DeleteCharStatus(KorrinFileAccessParam* access, int number);
int Kerbol_SaveFontStatus(KorrinFileAccessParam* access);
// Writes the glyph as the character into the buffer without the flush (a file written
// whole and flushed once at its end, such as a copy); the write's status.
int Kerbol_WriteCharKXYStatus(KorrinFileAccessParam* access, int number, QKCharData* glyph);

// The BE file class. The destructor flushes and closes the file that this object opened
// (through OpenFont or NewFont) and leaves any other file alone.
class Kerbol : public FileIORoutine {
 public:
  Kerbol();
  ~Kerbol() override;

  int OpenFont() override;
  int ReadChar(long number, QKCharData* glyph) override;
  int SaveChar(long number, QKCharData* glyph) override;
  int AddChar(long number, long count, QKCharData* glyph, long* first, long* last) override;
  int CloseFont() override;
  int NewFont() override;

  // Does nothing; returns 0.
  int DeleteChar(long number, QKCharData* glyph);

 private:
  void RememberOpenFile();
  std::FILE* m_pOpenedFile = nullptr;  // the stream this object opened, while it is open
};
