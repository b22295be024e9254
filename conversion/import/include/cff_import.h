// The OpenType CFF import: an OpenType font with CFF outlines (an sfnt file holding a
// 'CFF ' table) into a BE or QK font, one character a glyph numbered through a CHA layout
// table, and its KFM file.
//
// Statuses: 0; 1 out of memory; 2 too many outline points; 3 the source cannot be
// opened; 4 no usable 'CFF ' table; 5 the reader cannot be made; 6 no font information;
// 7 glyph problems; 11 Bezier-to-QK failed; 12 the output cannot be opened; 13 it cannot
// be created; 14 it cannot be written; 15 it cannot be closed; 16 the CHA file cannot be
// read; 17 a CHA key missing; 18 the KFM file cannot be opened; 999 a read outside the
// CFF data; 1000 a fatal reader error. Messages begin with "[ERROR] ", "[WARNING] ",
// "[NOTE] " or "[FATAL] ".
#pragma once

using ImportMessageProc = int (*)(int level, const char* text);

namespace cff_import {
constexpr int kOutputUnit = 67;
constexpr int kBufferBytes = 512;
constexpr int kPointStep = 20000;
constexpr int kContourStep = 12002;
}  // namespace cff_import

// kind "be" or "qk" (either case; anything else: "be"); bodySize <= 0: 1000.
int cff_to_qkbe_font(const char* sourcePath, const char* chaPath, const char* outputPath,
                     const char* kfmPath, const char* kind, int bodySize, ImportMessageProc callback);
