// The metrics and naming an imported TrueType or OpenType font brings with it: the KFM
// file (font-information keywords from the head, OS/2, hhea, name and post tables and
// from measured glyphs), the TFM file (AFM-form character metrics named through a CHA
// table, and the kerning pairs of the kern table), and the block of KFM lines the CFF
// import writes into its own KFM file.
#pragma once
#include <cstdio>
#include <string>

#include "sfnt_font.h"
#include "truetype_tables.h"

using ImportMessageProc = int (*)(int level, const char* text);

namespace truetype_metrics {
constexpr int kLineSlots = 48;
constexpr int kSlotBytes = 256;
}  // namespace truetype_metrics

// Writes the KFM file at the body size (below 1: 15000); an existing path gets "_1"
// appended (and says so). failed is 1 when the file cannot be created.
void ttf2kfm(const SfntFont* font, const char* kfmPath, int bodySize, ImportMessageProc callback,
             int* failed);

// Writes the TFM file (2048 units an em); failed is 1 when the file cannot be created or
// the font has no format-4 cmap subtable.
void ttf2tfm(const SfntFont* font, const char* tfmPath, const char* chaPath,
             ImportMessageProc callback, int* failed);

// The 48 prepared KFM lines of an OpenType font (slots of 256 bytes, zero-filled, one
// line a slot without its line end), or null when the font cannot be read. A table that
// cannot be parsed leaves its slots empty. What could not be read goes to problems (one
// line each, with its line end) when given. The caller frees the block with std::free.
char* otf_kfm_lines(const char* fontPath, int bodySize, std::string* problems = nullptr);

// The keyword, a blank, the name and a line feed for every record of the name ID
// (platform 3, encoding 1, language 1033; characters outside ASCII written as blanks).
void write_name_lines(const NameTable* names, int nameID, const char* keyword, std::FILE* file);

// The last matching record's name into the buffer (256 bytes; empty when none).
void copy_name(const NameTable* names, int nameID, char* buffer);
