// Geometry of QK sections: biarcs of curve sections, points along a section, and the
// crossings of circles, lines, segments and whole sections. Tolerances come from the
// outline engine's parameter block (offset_settings.h): words 9 (join_margin),
// 13 (parallel_offset), 14 (parallel_slope) and 16 (box_margin).
//
// Numerical style: every argument by reference, arrays passed by the address of their
// first element and indexed from 1. Tangent data as curve_tangents_ leaves them:
// unit tangents (tangent_x, tangent_y), the coefficient array (arrival tangent of a
// corner that ends a curve run at positions i - 1, i for the section i -> i + 1) and
// the chord data (chord_x, chord_y, chord_length).
#pragma once

#include "char_geometry.h"
#include "offset_settings.h"

// Biarc of the section P1 -> P2 with unit end tangents T1, T2: junction J, first arc
// centre C1 and signed radius r1, second arc centre C2 and radius r2. Status 0 built,
// 1 degenerate (S-shaped, nearly straight, a zero divisor).
// (Inline: the curve point distribution fits every chord it walks with it.)
inline void tangent_pair_intersection_(const float& x1, const float& y1, const float& t1x,
                                       const float& t1y, const float& x2, const float& y2,
                                       const float& t2x, const float& t2y, float& jx, float& jy,
                                       float& r1, float& c1x, float& c1y, float& r2, float& c2x,
                                       float& c2y, int& status) {
  status = 0;
  float ax = x1, ay = y1, bx = x2, by = y2, len, ux, uy;
  vekto_(ax, ay, bx, by, len, ux, uy);
  float a0x = t1x, a0y = t1y, a1x = t2x, a1y = t2y;
  float s1 = 0, s2 = 0, c1 = 0, c2 = 0;
  int bend = 0;
  tangent_side_test_(ux, uy, a0x, a0y, a1x, a1y, s1, s2, c1, c2, bend);
  if (bend == 0) {
    status = 1;
    return;
  }
  const float g = s1 * (1 - c2) + s2 * (1 - c1);
  if (g == 0) {
    status = 1;
    return;
  }
  const float e = (1 - c1) * s2 * len / g;
  if (e == 0) {
    status = 1;
    return;
  }
  const float b = len - e;
  if (b == 0) {
    status = 1;
    return;
  }
  const float sigma = static_cast<float>(bend);
  r1 = sigma * b / s1;
  r2 = sigma * e / s2;
  c1x = x1 + r1 * -t1y;
  c1y = y1 + r1 * t1x;
  c2x = x2 + r2 * -t2y;
  c2y = y2 + r2 * t2x;
  jx = c1x + r1 * uy;
  jy = c1y + r1 * -ux;
}

// Point and direction at the fraction s of the arc length of section i -> i + 1 of the
// contour first .. last (s < 0 counts as 0; s > 1 extrapolates). The direction comes as
// y, then x.
void point_tangent_directions_(const int& i, const int& first, const int& last,
                               const float& s, const short* kinds, const float* x,
                               const float* y, const float* tangent_x,
                               const float* tangent_y, const float* coefficients,
                               const float* chord_x, const float* chord_y,
                               const float* chord_length, float& px, float& py, float& dir_y,
                               float& dir_x);

// Tangent data of one contour as curve_tangents_ leaves them, each curve run smoothed
// with the display's side test (kDisplaySideTestCosine): the tangents with which the
// display draws the contour.
void display_curve_tangents_(const int& first, const int& last, const short* kinds,
                             const float* x, const float* y, float* tx, float* ty, float* g,
                             float* cx, float* cy, float* cl);

// The same point and direction on the curve as the display draws it: the display's side
// test (kDisplaySideTestCosine), and an arc pair wherever the second arc stands at least
// one unit off the line of its end tangent (else the chord). With the tangents of
// display_curve_tangents_ this is the curve the user sees.
void display_point_tangent_directions_(const int& i, const int& first, const int& last,
                                       const float& s, const short* kinds, const float* x,
                                       const float* y, const float* tangent_x,
                                       const float* tangent_y, const float* coefficients,
                                       const float* chord_x, const float* chord_y,
                                       const float* chord_length, float& px, float& py,
                                       float& dir_y, float& dir_x);

// The display's curve of section i -> i + 1 made ready once for many points along it:
// display_section_point_ gives the same points and directions, bit for bit, as
// display_point_tangent_directions_ with the same arrays.
struct DisplaySection {
  bool arc = false;
  float sigma = 0, alpha = 0, beta = 0, a1 = 0, a2 = 0, r1 = 0, r2 = 0;
  float chord_angle = 0, start_angle = 0;  // of the chord, of the start tangent
  float c1x = 0, c1y = 0, c2x = 0, c2y = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, ux = 0, uy = 0;
};
void display_section_prepare_(const int& i, const int& first, const int& last,
                              const short* kinds, const float* x, const float* y,
                              const float* tangent_x, const float* tangent_y,
                              const float* coefficients, const float* chord_x,
                              const float* chord_y, const float* chord_length,
                              DisplaySection& section);
void display_section_point_(const DisplaySection& section, const float& s, float& px, float& py,
                            float& dir_y, float& dir_x);

// Crossings A, B of the circle (centre C, radius r) with the line through P1 and P2.
// Status -1 radius or line under one unit, 0 apart, 1 two crossings (A with +w along the
// line's main axis), 2 touching (both results the foot point).
void line_intersection_(const float& cx, const float& cy, const float& r, const float& x1,
                        const float& y1, const float& x2, const float& y2, float& ax,
                        float& ay, float& bx, float& by, int& status);

// Crossing of the lines through A1, A2 and B1, B2. Status 0 crossing, -1 A has no
// length, -2 B has none, 1 parallel, 2 one steep line, 3 one flat line.
void segment_intersection_(const float& x1, const float& y1, const float& x2,
                           const float& y2, const float& x3, const float& y3,
                           const float& x4, const float& y4, float& xi, float& yi,
                           int& status);

// Crossing of the segments A1 -> A2 and B1 -> B2 themselves. Code 0 none, 2 a proper
// crossing, 3 / 4 at A's first / second end plus 5 / 7 at B's first / second end
// (3, 4, 5, 7, 8, 9, 10, 11), 6 overlapping on one line (the end of the common part in
// B's direction), 1 parallel, -1 / -2 a segment without length.
void segment_crossing_(const float& x1, const float& y1, const float& x2, const float& y2,
                       const float& x3, const float& y3, const float& x4, const float& y4,
                       float& xi, float& yi, int& code);

// Crossings of two circles (double precision). Status -1 the same circle, 0 apart,
// 1 one inside the other, 2 two crossings, 3 touching from outside, 4 touching from
// inside (the touching point in A), 5 concentric. `order` chooses which crossing comes
// first (0: the sign of r1).
void circle_circle_intersection_(const float& c1x, const float& c1y, const float& r1,
                                 const int& order, const float& c2x, const float& c2y,
                                 const float& r2, float& ax, float& ay, float& bx,
                                 float& by, int& status);

// The first of two candidates lying near both pieces A -> B and C -> D (within the
// piece's length plus join_margin of both its ends). Status 0 found, 1 none.
void pick_intersection_candidate_(const float& ax, const float& ay, const float& bx,
                                  const float& by, const float& cx, const float& cy,
                                  const float& dx, const float& dy, const float& p1x,
                                  const float& p1y, const float& p2x, const float& p2y,
                                  float& x, float& y, int& status);

// Crossing of section i1 -> i2 with section j1 -> j2: curve sections (a curve point at
// either end) as their biarcs, others as straight segments. Status 0 found, 1 none.
void section_crossing_(const short* kinds, const float* x, const float* y,
                       const float* tangent_x, const float* tangent_y,
                       const float* coefficients, const int& i1, const int& i2,
                       const int& j1, const int& j2, float& xc, float& yc, int& status);

// A box (x0, y0) .. (x1, y1) that holds every crossing section_crossing_ can report for
// the section i1 -> i2, whatever the other section: two sections whose boxes lie apart
// do not cross. Test "apart" with < only, so that a box with a coordinate that is not
// finite never counts as apart.
void section_crossing_box_(const short* kinds, const float* x, const float* y,
                           const float* tangent_x, const float* tangent_y,
                           const float* coefficients, const int& i1, const int& i2,
                           double& x0, double& y0, double& x1, double& y1);

// The biarc of section i1 -> i2 as the two routines above build it (curved false: a
// section without a curve end or a degenerate biarc, taken as its segment), for callers
// that meet one section in many crossings and build it once.
struct SectionArc {
  bool curved = false;
  float jx = 0, jy = 0, r1 = 0, c1x = 0, c1y = 0, r2 = 0, c2x = 0, c2y = 0;
};
void section_arc_(const short* kinds, const float* x, const float* y, const float* tangent_x,
                  const float* tangent_y, const float* coefficients, const int& i1,
                  const int& i2, SectionArc& arc);
// section_crossing_ and section_crossing_box_ on biarcs that section_arc_ built.
void section_crossing_of_arcs_(const short* kinds, const float* x, const float* y,
                               const int& i1, const int& i2, const int& j1, const int& j2,
                               const SectionArc& a, const SectionArc& b, float& xc, float& yc,
                               int& status);
void section_crossing_box_of_arc_(const float* x, const float* y, const int& i1, const int& i2,
                                  const SectionArc& a, double& x0, double& y0, double& x1,
                                  double& y1);
