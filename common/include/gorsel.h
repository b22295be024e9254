// SC font files: read access for the editors (SC backgrounds and SC font views).
//
// Order of use: set the access record's command code (the editors use 4, open read-only)
// and unit (the editors use 18) and its file name; AllocIOBuffer(); Gorsel_OpenFont;
// Gorsel_GetRecIndex; Gorsel_GetChar per character (with the command "read "); then
// Gorsel_CloseFont. The functions return nothing; the status of the open is kept in the
// access record.
#pragma once
#include <cstdint>

#include "file_access.h"
#include "global_memory.h"
#include "quellin.h"
#include "sc_char_data.h"
#include "sc_records.h"

// An SC font header: header-record words 0 to 78 (quellin::kFontHeaderWords).
using SCFontHeader = std::int16_t[quellin::kFontHeaderWords];

// Opens the SC file with the access record's command code and hands the header record to
// the SC common library, which fills the font header (word 58: number of characters).
void Gorsel_OpenFont(KorrinFileAccessParam* access, std::int16_t* font_header);
// Rebuilds the character index: three words a character, the first the character number.
void Gorsel_GetRecIndex(KorrinFileAccessParam* access, const std::int16_t* font_header,
                        HGLOBAL* index);
// Reads one character with the access record's command into the holder: new run-data and
// line-table blocks, then the header through the SC common library. After a failed read
// the blocks hold no scan line.
void Gorsel_GetChar(KorrinFileAccessParam* access, int number, SCCharData* character);
// Writes nothing (SC fonts are read-only here).
void Gorsel_SaveChar(KorrinFileAccessParam* access, int number, SCCharData* character);
// Closes the file and frees the input/output buffer.
void Gorsel_CloseFont(KorrinFileAccessParam* access);
