// Entry points of the hidden-line engine: boolean operations on closed QK contours.
//
// Operation codes: 0 intersection, 1 operand 1 minus operand 2, 2 operand 2 minus
// operand 1, 3 union. Arrays are passed by the address of their first element and indexed
// from 1 (point i is a[i - 1]); the character header holds the 17 floats h0 .. h16 of a
// QKCharHeader (h7 the number of points). The routines return 0; results and statuses come
// back through their arguments. The engine keeps one work area for the process: it serves
// one caller at a time.
#pragma once

#include <cstdint>

// stage 1: whole run on the given contours (grouped, combined group after group, rewritten);
// stage 2: stepwise, step 1 loads operand 1, step 2 operand 2, step 3 computes.
// status 0 success, 1 failure (the arrays and h7 are then unchanged).
int lghl_(const int& stage, const int& step, const int& mode, std::int16_t* kinds, float* x,
          float* y, float* w1, float* w2, float* w3, float* header, int& status);

// Combines the selected contours of a glyph (selection per contour non-zero) and appends
// the unselected ones; the contour-header area is rebuilt. The working arrays hold the
// glyph and have room for ten times its point count. status: the header rebuild's, or 1
// when the combination failed (the outline is then unchanged, the selected contours first).
int hidden_line_core_(const int& mode, const std::int16_t* saved_kinds, const float* saved_x,
                      const float* saved_y, std::int16_t* kinds, float* x, float* y, float* s1,
                      float* s2, float* s3, float* header, std::int16_t* area,
                      const int& area_capacity, const int* selection, int& status);

// Combines operand 1 = points 1 .. f-1 with operand 2 = points f .. n (for the overlap
// removal of contouring). status 0, 20 a load failed, 22 the compute step failed.
int hidden_line_pair_(const int& mode, const int& divisor, const int& capacity, int& n,
                      float* ext, std::int16_t* kinds, float* x, float* y, float* t1, float* t2,
                      float* t3, float* s1, float* s2, float* s3, const int& f, int& status);
