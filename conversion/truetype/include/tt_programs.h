// The control value table and the two programs of a TrueType font: in plain hinting the
// cvt from the run's control value set, a pre-program that sets dropout control and the
// control value cut-in, and a font program of the 15 functions that the glyph programs
// call; in hint-source mode a fixed layout for finishing the font in a hinting tool. Each
// builder records in the glyph map what maxp needs. Statuses: 0, 7002 memory, the push
// encoder's or add_sfnt_table's status.
#pragma once
#include <cstdint>
#include <vector>

#include "control_values.h"
#include "glyph_map.h"
#include "sfnt_font.h"

// Puts a copy of `bytes` into the font as table `tag`: 0, 7002 memory or add_sfnt_table's status.
int add_program_table(SfntFont* font, const char (&tag)[5], const std::vector<std::uint8_t>& bytes);
// Plain mode: the heights, then the stems (their own count), as FWords; no table for a
// set without values.
int build_cvt_table(const ControlValueRecord& cv, SfntFont* font);
// Plain and unhinted modes: dropout control up to the threshold (capped at 255; none
// below 1), the scan type (0 to 2) and the cut-in (the larger edge value, at least 48).
// With glyph programs (plain mode, `hinted`) a minimum distance of half a pixel follows
// for grey and subpixel rendering (grey_minimum_distance).
int build_prep_table(const ControlValueRecord& cv, int dropout, int scan_type, GlyphMap& map, SfntFont* font,
                     bool hinted = false);
// Plain mode: functions 0 to 14; function 14 places twilight point i on control value i
// for every height.
int build_fpgm_table(const ControlValueRecord& cv, GlyphMap& map, SfntFont* font);

// Hint-source mode: the heights cut to 28 (also in the set) in places 0 to 64, the stems
// from place 65, padded to 92 places.
int build_vtt_cvt_table(ControlValueRecord& cv, SfntFont* font);
// The fixed pre-program: instructions off below 8 and above 2047 ppem, dropout control,
// the cut-ins by size, the rasterizer version, the slant vectors, and the control value
// adjustments (heights and overshoots, serif heights, stem inheritance).
int build_vtt_prep_table(GlyphMap& map, SfntFont* font);
// The fixed font program of the functions the pre-program and glyph programs written in
// the hinting tool's conventions call (numbers 0 to 82).
int build_vtt_fpgm_table(GlyphMap& map, SfntFont* font);

// The program bytes themselves (for the builders and the tests).
std::vector<std::uint8_t> plain_prep_program(const ControlValueRecord& cv, int dropout, int scan_type,
                                             int& pushed);
// The end of the pre-program of a hinted font: when the rasterizer asks for grey or
// subpixel rendering (GETINFO 96 gives bit 12 or 13), SMD of half a pixel. The black
// distances of the glyph programs keep their whole-pixel minimum in mono, where a
// hairline must not drop out; in grey a hairline of a quarter pixel widened to a whole
// one pushes the strokes beside it a pixel off their outline (the bows of s, 8 and g
// close up). Two values on the stack at most.
std::vector<std::uint8_t> grey_minimum_distance();
std::vector<std::uint8_t> plain_font_program(int heights);

std::vector<std::uint8_t> vtt_prep_program();
std::vector<std::uint8_t> vtt_font_program();

// What the hint-source programs need of maxp: stack elements, zones, twilight points,
// storage locations, function definitions.
struct VttProgramFigures {
  int stack, zones, twilight, storage, functions;
};
VttProgramFigures vtt_program_figures();
