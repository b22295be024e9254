// Boolean operations (union, intersection, differences) on the contours of a BE glyph:
// the selected contours go through a QK approximation to the hidden-line engine and come
// back as Bezier outlines that keep the glyph's own sections where the result follows
// them.
#pragma once
#include <cstdint>

#include "file_access.h"
#include "qk_char_data.h"

// Combines the wholly selected contours (all when none is) by op: 3 union, 0
// intersection, 1 "1 - 2", 2 "2 - 1"; the other contours follow the result unchanged.
// font_header: the font header of the BE font document the glyph belongs to; only its
// BodySize is read (0, or no header, counts as 15000). Every result contour comes out in
// the sense its nesting level asks for (even levels counter-clockwise). When any step
// fails (the engine, a room that would be passed, the back-conversion) the glyph is left
// as it was.
void Mirvale_HiddenLine(QKCharData* glyph, int op, const QKFontHeader* font_header);

// Numerical routines (every argument by reference, arrays counted from 1).

// Moves the contours whose flag (one a contour, in header order) is 0 into kinds2/x2/y2
// and compacts the rest; the header is rebuilt when any moved. moved: points moved,
// left: points that stay. status: the header rebuild's.
void set_aside_unselected_contours_(short* kinds, float* x, float* y, short* kinds2, float* x2,
                                    float* y2, const int* flags, std::int16_t* header,
                                    const int& header_capacity, int& moved, int& left,
                                    int& status);

// The QK road: BE points (n, header1) to QK corners, the engine's whole run with op,
// back to BE points in out (n becomes their count). The curve-data arrays and the QK
// arrays hold qk_capacity entries (at least 10000, the engine's room). status 0, or the
// first failure: 1 the engine, 17 a room (QK points, headers, output), else the
// back-conversion's.
void be_hidden_line_core_(std::int16_t* header1, short* kinds, float* x, float* y, int& n,
                          const int& ncont, short* out_kinds, float* out_x, float* out_y,
                          const int& out_capacity, std::int16_t* header2,
                          const int& header2_capacity, short* qk_kinds, float* qk_x, float* qk_y,
                          const int& qk_capacity, float* pc, float* ps, float* pg, float* pc0,
                          float* ps0, float* pds, const float& tolerance, const int& op,
                          int& status);
