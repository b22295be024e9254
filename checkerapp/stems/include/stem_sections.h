// The section pass of the stem module: contours cut into curve and straight sections,
// their measures, curve pairs and curve-to-straight pairs; and the diagonal stems between
// slanted straight sides. Statuses are 16-bit: 0, or the status that ended the pass.
#pragma once
#include "stem_geometry.h"
#include "stem_records.h"

// The section pass: mark_curve_inflections, build_curve_sections, build_straight_sections,
// measure_curve_sections, measure_straight_sections, pair_curve_sections,
// pair_curve_with_straight; stops at the first nonzero status.
int analyse_section_stems(StemOutline& o, TangentWork& w, StemSectionRecord& s);

// Flags 0x4000000 on a curve point inside a run where the turning direction of the run's
// point pairs changes.
int mark_curve_inflections(StemOutline& o, TangentWork& w);
int collect_excluded_points(const StemOutline& o, StemSectionRecord& s);
int build_curve_sections(const StemOutline& o, StemSectionRecord& s);
int build_straight_sections(const StemOutline& o, StemSectionRecord& s);
int measure_curve_sections(const StemOutline& o, TangentWork& w, StemSectionRecord& s);
int measure_straight_sections(const StemOutline& o, StemSectionRecord& s);
// Biarc of the point pair i -> j over the fitted tangents; 0, or 1007 when there is none.
int biarc_between_points(const StemOutline& o, const TangentWork& w, int i, int j, double& jx, double& jy,
                         double& r1, double& c1x, double& c1y, double& c2x, double& c2y, double& r2);
int pair_curve_sections(const StemOutline& o, TangentWork& w, StemSectionRecord& s);
int pair_curve_with_straight(const StemOutline& o, TangentWork& w, StemSectionRecord& s);

// Width and crossings of the stem between section A (a0 -> a1) and the points b0, b1 of the
// other section matched with A's ends (counted from 0). Returns 0, or 1007 when a section is
// too long to be sampled (the pair is then not a stem). The copy is built from the outline
// when it is empty (the pairing passes build it once).
int measure_section_pair(const StemOutline& o, const TangentWork& w, int a0, int a1, int b0, int b1, int& width,
                         int& crossings, StemFloatOutline* copy = nullptr);

// Diagonal stems: build_diagonal_segments, pair_diagonal_segments and
// restore_reversed_indexes (the last also after a failed pairing).
int find_diagonal_stems(StemOutline& o, const TangentWork& w, StemPairWork& p);
void build_diagonal_segments(const StemOutline& o, StemPairWork& p);
int pair_diagonal_segments(StemOutline& o, const TangentWork& w, StemPairWork& p, StemFloatOutline* copy = nullptr);
int measure_diagonal_pair(const StemOutline& o, const TangentWork& w, int a0, int a1, int b0, int b1,
                          int& crossings, StemFloatOutline* copy = nullptr);
void restore_reversed_indexes(const StemOutline& o, StemPairWork& p);

// The tests that curve, curve-to-straight and diagonal pairs share, for sections A
// (a0 -> a1, unit chord u, length a, sign sa) and B (b0 -> b1, v, b, sb).
struct SectionSide {
  double x0, y0, x1, y1;  // end points
  double ux, uy;          // unit chord
  double chord;           // chord length
  double length;          // arc length (the chord for straight sides)
  int contour, sign;
};
// Signed distances of A's ends from B's line and of B's ends from A's line.
void section_distances(const SectionSide& A, const SectionSide& B, double& ha0, double& ha1, double& hb0,
                       double& hb1);
// The chord angle atan2(|u x v|, |u . v|).
double section_pair_angle(const SectionSide& A, const SectionSide& B);
// The direction test; false drops the pair.
bool section_directions_pass(const SectionSide& A, const SectionSide& B);
// The side test on both of B's ends (both_ends) or on B's start only.
bool section_side_pass(const SectionSide& A, const SectionSide& B, double hb0, double hb1, bool both_ends);
// The overlap test: the shorter chord (A when a_onto_b) projected onto the longer's axis.
bool section_overlap_pass(const SectionSide& A, const SectionSide& B, bool a_onto_b, double& overlap_limit);
// Whether A's start goes with B's end (and A's end with B's start).
bool section_ends_crossed(const SectionSide& A, const SectionSide& B);

// The tests that select a facing pair, in order: lengths (not 0, ratio at most twice the
// maximum when it is above 0), chord angle, sides of the lines (one_side_by_length: only
// the shorter section must lie on one side of the longer one's line), distances, direction,
// side (side_both_ends or B's start only) and overlap (A projected onto B when A's chord is
// not the longer).
struct FacingTests {
  double max_length_ratio;
  double max_pair_angle;
  bool one_side_by_length;
  bool side_both_ends;
};
bool facing_sections_pass(const SectionSide& A, const SectionSide& B, const FacingTests& t, double& near_limit,
                          double& overlap_limit);
