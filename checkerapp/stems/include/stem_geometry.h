// The stem geometry helpers: the side test of two tangents against a chord, the crossings
// of the lines that join two straight edges, the width of a stem between two curved edges,
// the resampling of two edges by arc length, the contour of a point and the tangent angles
// of a section. They work on a float copy of the outline whose arrays are counted from 1
// (point kinds 12 to 15, x, y, the six tangent work arrays, the first and last point of
// every contour), as the glyph routines they call expect.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "stem_records.h"

struct StemFloatOutline {
  int points = 0;
  int contours = 0;
  std::vector<short> kinds;
  std::vector<float> x, y;
  // Tangent x, tangent y, the corner tangent store, chord x, chord y, chord length.
  std::array<std::vector<float>, 6> work;
  std::vector<int> first, last;  // counted from 1
  // The box of every contour, widened by its longest chord so that its curves lie inside
  // it: x0, y0, x1, y1 a contour.
  std::vector<float> box;
  // The box of every section i -> i + 1 (at entry i - 1), widened by its chord.
  std::vector<float> section_box;
  // Set by callers that only ask whether any crossing is there: the counts stop at the
  // first segment that crosses.
  bool first_crossing_only = false;
  // Crossing scratch.
  std::vector<int> hit_sections;
  std::vector<float> hit_x, hit_y;
};

// The copy of the outline and the tangent work arrays, sized from the outline; 1004 when
// memory runs out.
int fill_stem_float_outline(const StemOutline& o, const TangentWork& w, StemFloatOutline& f);

// Turning code of the chord i -> j against the tangents at both ends (points counted from 1):
// 2021 or 2022 by the sign of the first cross product, 1007 when the cross products have the
// same sign, one is below 0.0015 or a dot product is below 0.1.
int tangent_side_of_chord(const StemFloatOutline& f, const int& i, const int& j);

// The same code for points i and j of the engine's outline (counted from 0).
int classify_point_pair_turn(const StemOutline& o, const TangentWork& w, int i, int j);

// Crossings of the outline with the segment P -> Q inside its box shrunk by 0.1 (along an
// axis where the segment spans less than 0.2 the box reaches 0.1 to either side of it).
int segment_outline_crossings(StemFloatOutline& f, float px, float py, float qx, float qy);

// Crossings of the outline with the lines joining the tenths of two straight edges a -> b
// and c -> d (counted from 1).
void straight_stem_crossings(StemFloatOutline& f, const int& a, const int& b, int c, int d, int& crossings);

struct TangentAngles {
  float start_angle = 0, end_angle = 0, turn = 0, section_angle = 0, scale = 0;
  bool curved = false;
};
// The angles of the section p -> p + 1 (counted from 1); section_angle holds the length of
// a straight section and the arc length of a curved one.
void tangent_angles_at(const StemFloatOutline& f, const int& p, TangentAngles& t);

// Start (first start point at or before q, counted from 1) and end (the point before the
// next start point, or last) of the contour of point q; not_found 1 when there is none.
void find_contour_of_point(const short* kinds, const int& last, const int& q, int& start, int& end,
                           int& not_found);

// u points on each of the edges e1 and e2 (first and last index each) at the fractions
// k / (u + 1) of their lengths, with the end points first and last (u + 2 points an edge);
// lengths1 and lengths2 the section lengths from the lower index. too_long 1 when an edge
// spans more than 100 points.
void resample_edges(const StemFloatOutline& f, const int (&e1)[2], const int (&e2)[2], const int (&c1)[2],
                    const int (&c2)[2], const std::vector<float>& lengths1, const std::vector<float>& lengths2,
                    const int& u, std::vector<float>& x1, std::vector<float>& y1, std::vector<float>& x2,
                    std::vector<float>& y2, int& too_long);

// The width of the stem between the curved edges a -> b and c -> d (counted from 1): the
// mean distance from each of the shorter edge's samples to the nearest of the other's,
// rounded; crossings as for straight edges. Returns 0, or 1007 when an edge is too long to
// resample or a point has no contour.
int curved_stem_width(StemFloatOutline& f, const int& a, const int& b, int c, int d, const int& samples,
                      int& crossings, int& width);

// The names the section pass and the diagonal pairs use.
int measure_stem_between_sections(StemFloatOutline& f, const int& a, const int& b, const int& c, const int& d,
                                  int& crossings, int& width);
int count_band_crossings(StemFloatOutline& f, const int& a, const int& b, const int& c, const int& d,
                         int& crossings);
