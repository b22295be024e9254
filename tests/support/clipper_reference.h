// Clipper (libpolyclipping) as a reference for boolean operations on QK point lists: the
// polygons of the points (closing points dropped), scaled by 16 to Clipper's integers.
#pragma once
#ifdef KORRIN_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>

#include "hidden_line_shapes.h"

namespace clipper_ref {

constexpr double kScale = 16.0;

inline ClipperLib::Paths paths_of(const QkPoints& q) {
  ClipperLib::Paths out;
  for (const auto& c : qk_contours(q)) {
    if (c.size() < 3) continue;
    ClipperLib::Path p;
    for (const auto& v : c)
      p.push_back(ClipperLib::IntPoint(ClipperLib::cInt(std::llround(v.first * kScale)),
                                       ClipperLib::cInt(std::llround(v.second * kScale))));
    out.push_back(p);
  }
  return out;
}

// Area of the result of an operation (hidden-line code: 0 intersection, 1 a - b, 2 b - a,
// 3 union); each operand is filled by the even-odd rule. paths receives the result.
inline double area(const QkPoints& a, const QkPoints& b, int mode, ClipperLib::Paths* paths = nullptr) {
  ClipperLib::Clipper c;
  ClipperLib::Paths pa = paths_of(a), pb = paths_of(b);
  ClipperLib::ClipType ct = ClipperLib::ctUnion;
  if (mode == 0) ct = ClipperLib::ctIntersection;
  if (mode == 1 || mode == 2) ct = ClipperLib::ctDifference;
  if (mode == 2) std::swap(pa, pb);
  c.AddPaths(pa, ClipperLib::ptSubject, true);
  c.AddPaths(pb, ClipperLib::ptClip, true);
  ClipperLib::Paths res;
  c.Execute(ct, res, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
  double s = 0;
  for (const auto& p : res) s += ClipperLib::Area(p);
  if (paths) *paths = res;
  return s / (kScale * kScale);
}

// Union of one point list's contours, filled by the non-zero rule (as fonts are).
inline double union_area(const QkPoints& a, ClipperLib::Paths* paths = nullptr) {
  ClipperLib::Clipper c;
  c.AddPaths(paths_of(a), ClipperLib::ptSubject, true);
  ClipperLib::Paths res;
  c.Execute(ClipperLib::ctUnion, res, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  double s = 0;
  for (const auto& p : res) s += ClipperLib::Area(p);
  if (paths) *paths = res;
  return s / (kScale * kScale);
}

}  // namespace clipper_ref
#endif
