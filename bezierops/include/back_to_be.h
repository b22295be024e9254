// Back-conversion of QK contours (cut, joined or combined on a QK approximation of a BE
// glyph) to BE outlines: where a piece of a QK contour still follows a former Bezier
// section the section is taken over with its control points, where it runs over part of
// one former section that section is split, and only new pieces are fitted anew.
//
// Numerical routines: every argument by reference, arrays passed by the address of their
// first element and counted from 1. Curve data: six float arrays indexed by QK point,
// filled per run of curve points by curve_section_tangents_: tangent x, tangent y,
// scratch, chord x, chord y, chord length.
#pragma once
#include <cstdint>

// Status of the back-conversion.
enum BackToBeStatus : int {
  kBackToBeDone = 0,
  kBackToBeNoSense = 1,   // a QK contour with sense word 0
  kBackToBeNoRoom = 17,   // the output would pass its capacity, or a piece of > 512 samples
};

// Converts every QK contour of the area (nqk points) and appends it to the output
// (out_count carries in: 0 for a fresh list). The QK kinds of a lone curve point at the
// end of a contour become 13. Nothing is ever written beyond out_capacity points.
void backtobe_(const int& nqk, const std::int16_t* qk_area, short* qk_kinds, const float* qk_x,
               const float* qk_y, const std::int16_t* be_area, short* be_kinds, float* be_x,
               float* be_y, const int& be_count, short* out_kinds, float* out_x, float* out_y,
               const int& out_capacity, int& out_count, float* c1, float* c2, float* c3,
               float* c4, float* c5, float* c6, const float& tolerance, int& status);

// One QK contour first .. last.
void backtobe_contour_(const int& nqk, const int& first, const int& last, const int& sense,
                       short* qk_kinds, const float* qk_x, const float* qk_y, float* c1,
                       float* c2, float* c3, float* c4, float* c5, float* c6,
                       const std::int16_t* be_area, short* be_kinds, float* be_x, float* be_y,
                       const int& be_count, short* out_kinds, float* out_x, float* out_y,
                       const int& out_capacity, int& out_count, const float& tolerance,
                       int& status);

// A former Bezier section that the QK points from position p on (up to run_end) still
// follow: section = its anchor (BE point number; -1 none), end_position the QK point at
// its other end, backwards 1 when the section is walked against its direction,
// extremum 1 when the anchor near point p is an extreme point of the former outline.
void find_former_section_(const short* qk_kinds, const float* qk_x, const float* qk_y,
                          const float* c1, const float* c2, const float* c3, const int& p,
                          const int& run_end, const int& sense, const std::int16_t* be_area,
                          const int& be_count, const short* be_kinds, const float* be_x,
                          const float* be_y, int& section, int& end_position, int& backwards,
                          int& extremum);

// Part of one former section for the piece from S to E: when found, positions 2 .. 4 of
// the output get two control points and the end anchor (count 4, needs_fit 0); else
// needs_fit 1 and nothing is written.
void recover_partial_section_(const std::int16_t* be_area, const int& be_count, short* be_kinds,
                              float* be_x, float* be_y, const float& sx, const float& sy,
                              const float& ex, const float& ey, short* out_kinds, float* out_x,
                              float* out_y, int& count, int& needs_fit);

// Samples of the QK run f .. l for the section fitter: 2 (l - f) + 1 points with unit
// tangents and the lengths to the next sample (0 for the last).
void sample_qk_run_(const float* qk_x, const float* qk_y, const float* c1, const float* c2,
                    const float* c4, const float* c5, const float* c6, const int& f, const int& l,
                    float* sx, float* sy, float* stx, float* sty, float* slen);

// Splits every Bezier section (anchor, 14, 14, anchor) of the count points at the
// extreme points in x and y that lie inside it, the extreme becoming a smooth anchor
// (15); sections whose extreme lies within max(tolerance, 0.5) of an anchor stay. Each
// split adds three points; none is made that would pass room. status 0, or 17 when a
// split was left out for want of room.
void insert_section_extrema_(int& count, short* kinds, float* x, float* y, const int& room,
                             const float& tolerance, int& status);
