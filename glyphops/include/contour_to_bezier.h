// Conversion of contoured QK outlines back into Bezier sections, with the QK tangent
// model that it samples the curves by.
//
// Unlike the rest of the outline engine these routines count their arrays from 0. The
// two conversion entries take every argument by reference; the tangent routines and the
// inner steps take indices and scalars by value.
//
// QK kinds: 12 start, 13 corner, 14 curve, 15 tangent; 10014 a curve point that lay on a
// Bezier anchor and must become an anchor again. BE output kinds: 12 start anchor,
// 15 anchor, 14 control point.
#pragma once

#include <vector>
#include <cmath>
#include <cstdint>

#include "char_geometry.h"

// --- tangents of QK curve runs ----------------------------------------------------
// A run: v the point before its first curve point, u the point after its last one (or
// the contour's last point), inside the contour cf .. cl. tx, ty: unit tangents; w: the
// elimination weights, w[u-2], w[u-1] the end tangent of a run that ends on a corner;
// cx, cy, len: unit chord and length from point i to i+1.

// Unit tangents at v .. u and the stashed end tangent (min_cosine: the side test of the
// smoothing, char_geometry.h).
void curve_run_tangents_(int v, int u, int cf, int cl, const short* kinds, const float* x,
                         const float* y, float* tx, float* ty, float* w, float* cx, float* cy,
                         float* len, float min_cosine = kSideTestCosine);
// Tangents of a contour that is one closed curve (v its start, u its closing point).
void closed_run_tangents_(int v, int u, const float* x, const float* y, float* tx, float* ty,
                          float* w, float* extra);
// Chords of the run (and the chord behind a tangent point at u).
void run_chords_(int v, int u, int cf, int cl, const short* kinds, const float* x,
                 const float* y, float* cx, float* cy, float* len);
// Chord from point i to point j, stored at i ((1, 0) and length 0 when they coincide).
void chord_unit_(int i, int j, const float* x, const float* y, float* cx, float* cy,
                 float* len);
// Back substitution of the eliminated system from `from` down to `down_to`, storing
// normalised tangents.
void tangents_back_substitute_(int from, int down_to, float* tx, float* ty, const float* w);
// Balancing of the tangents at junctions of sections that bend the same way.
void balance_run_tangents_(int v, int u, const short* kinds, const float* x, const float* y,
                           float* tx, float* ty, float* w, float* sx, float* sy, float* len);

// --- conversion -------------------------------------------------------------------

// Converts the n QK points (contours ending at last_index[0 .. contours-1]) into BE
// points. Contours of fewer than 4 points are left out. The output source index is the
// QK point an anchor stands on, -1 for control points and anchors between QK points.
// Returns the status: 0, or 17 (a piece of more than 102 sections, or the output would
// exceed the capacity; what was written stays). Kinds 10014 become 14 in the input.
int convert_section_points_(short* kinds, const float* x, const float* y, const int& n,
                            const int& contours, const int* last_index, float* s1, float* s2,
                            float* s3, float* s4, float* s5, float* s6, const float& scale,
                            const float& tolerance, short* out_kinds, float* out_x,
                            float* out_y, int* out_source, int& out_count,
                            const int& capacity);
// The same with a tolerance of each piece (a curve run cut at inflections, extremes and
// former anchors), read at the QK point the piece begins on (piece_tolerance[0 .. n-1];
// nullptr: tolerance everywhere; 0 keeps the piece as its points joined by straight
// sections); out_piece (nullptr: not wanted) receives for each BE point the QK point its
// piece begins on, -1 for points outside curve runs. A piece's sections depend on its own
// tolerance only, so a piece fitted again more closely leaves every other piece as it was.
int convert_section_points_by_piece_(short* kinds, const float* x, const float* y,
                                     const int& n, const int& contours, const int* last_index,
                                     float* s1, float* s2, float* s3, float* s4, float* s5,
                                     float* s6, const float& scale, const float& tolerance,
                                     const float* piece_tolerance, short* out_kinds,
                                     float* out_x, float* out_y, int* out_source,
                                     int* out_piece, int& out_count, const int& capacity);
// The pieces (as out_piece numbers them; piece[i] is read at the end anchor i of each
// section) of the curve sections among the BE points 0 .. n-1 (a contour begins at kind
// 12, kind 14 marks controls) that cross or touch another section of any contour, or a
// section of their own contour other than where neighbours join, once every point is
// divided by divisor and rounded to whole units; curves are flattened into 32 pieces. A
// touch at a point of both outlines (two anchors on one spot) is left out: no closer fit
// moves it. Sorted, each piece once.
std::vector<int> crossing_curve_pieces_(int n, const short* kinds, const float* x,
                                        const float* y, const int* piece, float divisor);
// Where rounding the BE points 0 .. n-1 to whole units (a contour begins at kind 12, kind
// 14 marks controls, a contour's last point may repeat its first) made a section cross or
// touch another section of any contour, or a section of its own contour other than where
// neighbours join (curves flattened into 32 pieces), single points of the meeting sections
// are moved by a unit at most from where they were rounded to, a few at most, each nudge
// the one that leaves the fewest meetings, parts the sections that met furthest (up to a
// unit) and keeps closest to the point's exact place (exact_x, exact_y; nullptr: the
// rounded one). Sections that meet at their exact places too are left out (no fault of
// the rounding). True when it moved points and nothing else meets any more; otherwise
// the points stay as they are.
bool mend_rounded_meetings_(int n, const short* kinds, float* x, float* y,
                            const float* exact_x, const float* exact_y);
// One contour first .. last; pos: index of the last point written (-1 before the first).
void convert_contour_to_be_(const int& first, const int& last, const float& scale,
                            short* kinds, const float* x, const float* y, short* out_kinds,
                            float* out_x, float* out_y, const int& capacity, int& pos,
                            float* s1, float* s2, float* s3, float* s4, float* s5, float* s6,
                            const float& tolerance, int& status, int* out_source,
                            const float* piece_tolerance = nullptr, int* out_piece = nullptr);

// Bend sense (+1 left, -1 right, 0 straight) of QK section i of a run ending at u.
int section_bend_sense_(int i, int u, const short* kinds, const float* tx, const float* ty,
                        const float* w, const float* cx, const float* cy, const float* len);
// Apex of a piece from (x0, y0) to (x1, y1) with unit tangents t0 at its start and t1 at
// its end: 1 and the crossing of the start tangent's ray with the end tangent's line;
// 0 when a tangent lies within 0.001 of the chord direction (cross product with the unit
// chord), when the tangents are parallel, or when the tangents lie on the same side of
// the chord (the crossing would not lie between them).
int ray_line_intersection_(const float& x0, const float& y0, const float& x1, const float& y1,
                           const float& t0x, const float& t0y, const float& t1x,
                           const float& t1y, float& ix, float& iy);
// Folds an angle into (-3.14159, 3.14159].
void angle_to_pi_range_(float& a);
// x + 0.5 truncated for x >= 0, x - 0.5 truncated otherwise.
float round_half_away_(const float& x);
// Control points from the apex of the tangent lines: P + (4/3) e (X - P) at both ends.
void bezier_controls_from_apex_(float p0x, float p0y, float ax, float ay, float p1x,
                                float p1y, float e, float& c1x, float& c1y, float& c2x,
                                float& c2y);

// The biarc of one QK section (chord direction, length, end tangents): its sense (0 when
// the section is straight), radii and turning angles.
struct Biarc {
  int sense = 0;
  float ra = 0, rb = 0, fa = 0, fb = 0;
};
Biarc section_biarc(float chx, float chy, float L, float t0x, float t0y, float t1x, float t1y,
                    float min_cosine = kSideTestCosine);

// The points of one section at parts - 1 equal steps of its length, its ends left out:
// along the biarc b from (x0, y0), start tangent (t0x, t0y), to (x1, y1), end tangent
// (t1x, t1y); along the chord (direction cx, cy) when b is straight (sense 0).
// put(x, y, tx, ty) gets each point with its tangent.
template <class Put>
void sample_section(const Biarc& b, float x0, float y0, float t0x, float t0y, float x1, float y1,
                    float t1x, float t1y, float cx, float cy, int parts, Put&& put) {
  if (b.sense == 0) {
    for (int o = 1; o < parts; ++o) {
      const float f = float(o) / float(parts);
      put(x0 + f * (x1 - x0), y0 + f * (y1 - y0), cx, cy);
    }
    return;
  }
  const float ra = b.sense < 0 ? -b.ra : b.ra, rb = b.sense < 0 ? -b.rb : b.rb;
  const float la = b.ra * b.fa, lb = b.rb * b.fb, L = la + lb;
  const float a0 = std::atan2(t0y, t0x);
  const float ac = std::atan2(cy, cx);
  const float c1x = x0 + ra * -t0y, c1y = y0 + ra * t0x;
  const float c2x = x1 + rb * -t1y, c2y = y1 + rb * t1x;
  for (int o = 1; o < parts; ++o) {
    const float d = float(o) * L / float(parts);
    const bool first = d <= la && la > 0;
    float a = first ? a0 + float(b.sense) * (d / la) * b.fa
                    : ac + float(b.sense) * (lb > 0 ? (d - la) / lb : 0.f) * b.fb;
    angle_to_pi_range_(a);
    const float sa = std::sin(a), ca = std::cos(a);
    if (first) put(c1x + ra * sa, c1y - ra * ca, ca, sa);
    else put(c2x + rb * sa, c2y - rb * ca, ca, sa);
  }
}
