// The parameter block of the outline engine: the offset settings that the contouring
// cores fill at the start of a run and that the contouring routines and the section
// geometry read. Sixty 32-bit words, counted from 1 in the comments below.
#pragma once
#include <cstdint>

struct OffsetSettings {
  float offset_dx;               //  1 x distance of the pass in hand, coordinate units
  float offset_dy;               //  2 y distance of the pass in hand
  float offset_side;             //  3 +1 outward, -1 inward (kont0_ also takes -2)
  std::int32_t corner_mode;      //  4 units digit of the mode
  std::int32_t overlap_mode;     //  5 tens digit of the mode
  std::int32_t fixed_cut;        //  6 1: bevel direction snaps to cut_angle
  float cut_angle;               //  7 fixed bevel angle, radians
  float min_contour_area;        //  8 smaller contours are removed by the clean-up
  float join_margin;             //  9 slack added to a chord when a crossing is tested
                                 //    against an arc piece or element
  float merge_corner_tolerance;  // 10
  float merge_smooth_tolerance;  // 11
  float straight_tolerance;      // 12 distance within which a point lies on its neighbours' line
  float parallel_offset;         // 13 largest offset of two parallel lines that are one line
  float parallel_slope;          // 14 largest slope difference that counts as parallel
  float box_tolerance;           // 15
  float box_margin;              // 16 tolerance of box tests and segment end-position tests
  float pass_table[44];          // 17..60 values of the BE core (zeroed by it)
};
static_assert(sizeof(OffsetSettings) == 60 * 4, "sixty words");

// The one process-wide block (Corvex).
extern OffsetSettings offset_settings;

// Word w (1 .. 60) of the block as raw 32-bit storage.
std::int32_t* offset_settings_word(int w);

// The defaults every contouring run stores at its start: words 4 and 5 from the units
// and tens digit of the mode, words 6 .. 16 the engine's tolerances; words 1 .. 3
// and 17 .. 60 are left as they are.
void reset_offset_settings(int mode);

// Stores the words into the block bit for bit: w1 .. w15 into words 1 .. 15, w16 into
// word 16 and the 44 words of w17to60 into words 17 .. 60. For callers in other
// languages (every argument by reference).
extern "C" void conv_cnpar_for_c(const std::int32_t* w1, const std::int32_t* w2,
                                 const std::int32_t* w3, const std::int32_t* w4,
                                 const std::int32_t* w5, const std::int32_t* w6,
                                 const std::int32_t* w7, const std::int32_t* w8,
                                 const std::int32_t* w9, const std::int32_t* w10,
                                 const std::int32_t* w11, const std::int32_t* w12,
                                 const std::int32_t* w13, const std::int32_t* w14,
                                 const std::int32_t* w15, const float* w16,
                                 const float* w17to60);
