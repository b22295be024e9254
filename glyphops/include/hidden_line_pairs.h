// Meeting points of two segments of the hidden-line engine (straight segments and
// circular arcs), with a tolerance band of half-width 0.1 around every segment.
#pragma once

namespace corvex_hl {

// Pair result record: up to six points, indexed from 1; column k = 1 describes the
// first segment given, k = 2 the second.
struct PairRecord {
  int npt = 0;
  float xpt[7][3] = {};
  float ypt[7][3] = {};
  float tpt[7][3] = {};
  int ptype[7] = {};
  int pcode[7][3] = {};
  int pgroup[7] = {};
};

// Two straight segments (x1,y1)-(x2,y2) and (x3,y3)-(x4,y4).
int intersect_line_line_(const float& x1, const float& y1, const float& x2, const float& y2,
                         const float& x3, const float& y3, const float& x4, const float& y4,
                         PairRecord& rec);

// A straight segment (x1,y1)-(x2,y2) and an arc (x3,y3)-(x4,y4) about (cx,cy), signed
// radius r (> 0 counter-clockwise).
int intersect_line_arc_(const float& x1, const float& y1, const float& x2, const float& y2,
                        const float& x3, const float& y3, const float& x4, const float& y4,
                        const float& cx, const float& cy, const float& r, PairRecord& rec);

// Two arcs, each from its start to its end about its centre with a signed radius.
int intersect_arc_arc_(const float& x1, const float& y1, const float& x2, const float& y2,
                       const float& cx1, const float& cy1, const float& r1,
                       const float& x3, const float& y3, const float& x4, const float& y4,
                       const float& cx2, const float& cy2, const float& r2, PairRecord& rec);

}  // namespace corvex_hl
