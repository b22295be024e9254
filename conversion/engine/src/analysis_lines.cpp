// Straight line stems: the lines of a contour group, their alignment, their pairing into
// stems, the pixel widths of stems and the placing of segments on the pixel grid, with
// the geometric tests that the stem steps share.
#include <algorithm>
#include <cmath>

#include "analysis_steps.h"

using namespace pointbit;

namespace {

double X(const AnalysisOutline& o, int p) { return o.x[static_cast<std::size_t>(p)]; }
double Y(const AnalysisOutline& o, int p) { return o.y[static_cast<std::size_t>(p)]; }
bool has(const AnalysisOutline& o, int p, std::uint32_t bit) { return (point_info(o, p) & bit) != 0; }
double rnd(double v) { return round_half_away(v); }
// Both range tests accept their bounds in either order. This one counts the ends as inside and the
// strict one does not, a difference intersect_polylines relies on.
bool between(double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); }
bool strictly_between(double v, double a, double b) { return v > std::min(a, b) && v < std::max(a, b); }

}  // namespace

// Walks each contour edge by edge and files long, nearly axis-parallel edges as vertical lines in
// vl or horizontal lines in hl. Both lists are emptied first, so earlier segment indices become
// invalid. The first nonzero status from append_segment ends the walk.
int collect_line_segments(AnalysisOutline& o, SegmentList& vl, SegmentList& hl, const AnalysisParameters& a,
                          int first_contour, int last_contour) {
  vl.count = hl.count = 0;
  for (int c = first_contour; c <= last_contour; ++c) {
    const int first = contour_first(o, c), last = contour_last(o, c);
    if (last - first < 2) continue;
    const int s = contour_sense_factor(o.contour_flags[static_cast<std::size_t>(c)]);
    // The entry at contour_first repeats the closing point (align_line_segments writes both
    // together), so the walk starts one later and the last point joins to first + 1. For entries
    // 10 to 14 the edges are 11-12, 12-13, 13-14 and 14-11.
    for (int j = first + 1; j <= last; ++j) {
      const int n = j == last ? first + 1 : j + 1;
      const double dx = X(o, n) - X(o, j), dy = Y(o, n) - Y(o, j);
      const bool serif = has(o, j, kInSerif) || has(o, n, kInSerif);
      int index = 0;
      // A vertical line is refused as soon as either end lies in a serif, while the horizontal
      // branch below still accepts serif points that are serif tips.
      if (has(o, j, kVerticalEdge) && has(o, n, kVerticalEdge) && std::fabs(dx) <= a.AxeParLineTol && !serif &&
          std::fabs(dy) > a.MinStraightLineL) {
        if (int st = append_segment(vl, index)) return st;
        Segment& g = vl[index];
        // The coordinate comes from the start point alone; the two ends may still differ by up to
        // AxeParLineTol until align_line_segments levels them.
        g.coord = X(o, j);
        g.from = j, g.to = n;
        g.from_along = Y(o, j), g.to_along = Y(o, n);
        // The sense factor multiplies the drawing direction, so the sign flag depends on the kind
        // of contour as well as on whether the edge runs up or down.
        g.info = s * dy >= 0 ? segbit::kVerticalPositive : segbit::kVerticalNegative;
      } else if (has(o, j, kHorizontalEdge) && has(o, n, kHorizontalEdge) && std::fabs(dy) <= a.AxeParLineTol &&
                 std::fabs(dx) > a.MinStraightLineL &&
                 !(has(o, j, kInSerif) && !has(o, j, kSerifTip)) && !(has(o, n, kInSerif) && !has(o, n, kSerifTip))) {
        if (int st = append_segment(hl, index)) return st;
        Segment& g = hl[index];
        g.coord = Y(o, j);
        g.from = j, g.to = n;
        g.from_along = X(o, j), g.to_along = X(o, n);
        g.info = s * dx > 0 ? segbit::kHorizontalPositive : segbit::kHorizontalNegative;
      }
    }
  }
  return 0;
}

// Makes both end points of each line share one coordinate, in the outline and in the segment.
// Direction 1 works on x for vertical lines, and other values work on y.
void align_line_segments(const AnalysisParameters& a, AnalysisOutline& o, SegmentList& list, int direction) {
  std::vector<double>& v = direction == 1 ? o.x : o.y;
  for (int i = 0; i < list.count; ++i) {
    Segment& s = list[i];
    double& v1 = v[static_cast<std::size_t>(s.from)];
    double& v2 = v[static_cast<std::size_t>(s.to)];
    // Lines that are already level keep their coordinate as it is, even when it is not a whole
    // number.
    if (v1 == v2) continue;
    // The common value is the rounded mean: ends at 100 and 103 give 101.5 and so 102.
    double value = rnd((v1 + v2) / 2);
    if (direction == 0)
      for (int g = 0; g < a.guide_count; ++g) {
        const double G = a.guides[static_cast<std::size_t>(g)].first;
        // A horizontal line with one end exactly on a guide line moves wholly onto it, because
        // averaging would pull that end off the guide. The first match in table order wins.
        if (v1 == G || v2 == G) {
          value = G;
          break;
        }
      }
    v1 = v2 = value;
    s.coord = value;
    for (int p : {s.from, s.to}) {
      const int c = contour_of_point(o.last_point.data(), o.contour_count, p);
      // The closing point is stored twice, so its copy at the start of the contour must move with
      // it or the contour would no longer close.
      if (c >= 0 && p == contour_last(o, c)) v[static_cast<std::size_t>(contour_first(o, c))] = value;
    }
  }
}

int intersect_lines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                    double& xi, double& yi) {
  const double det = (x2 - x1) * (y4 - y3) - (y2 - y1) * (x4 - x3);
  if (std::fabs(det) < 1e-10) return kNoResult;
  const double t = ((x3 - x1) * (y4 - y3) - (y3 - y1) * (x4 - x3)) / det;
  xi = x1 + t * (x2 - x1);
  yi = y1 + t * (y2 - y1);
  return 0;
}

// Checks whether the outline cuts through the space between two stem lines. It returns 0 when the
// way is free and kNoResult when some edge crosses. Mode 0 serves horizontal stems, another mode
// vertical ones, and adding 10 limits the check to the given diagonal.
int intersect_polylines(double x1, double y1, double x2, double y2, int first_point, int last_point,
                        const AnalysisOutline& o, int mode) {
  const int passes = mode >= 10 ? 1 : 3;
  if (mode >= 10) mode -= 10;
  for (int pass = 0; pass < passes; ++pass) {
    double a1 = x1, b1 = y1, a2 = x2, b2 = y2;
    // After the diagonal, the second and third passes test the two straight sides of the area, at
    // the smaller and the larger position along the stem.
    if (pass > 0) {
      if (mode == 0) {
        a1 = a2 = pass == 1 ? std::min(x1, x2) : std::max(x1, x2);
      } else {
        b1 = b2 = pass == 1 ? std::min(y1, y2) : std::max(y1, y2);
      }
    }
    for (int j = first_point; j < last_point; ++j) {
      // Points of all contours lie in one array, so the step into a start point joins two
      // different contours and is not an edge.
      if (has(o, j + 1, kStart)) continue;
      const double xj = X(o, j), yj = Y(o, j), xk = X(o, j + 1), yk = Y(o, j + 1);
      if (mode == 0) {
        // Cheap rejection: an edge wholly to one side of the test line cannot meet it.
        if ((xj < a1 && xj < a2 && xk < a1 && xk < a2) || (xj > a1 && xj > a2 && xk > a1 && xk > a2)) continue;
      } else {
        if ((yj < b1 && yj < b2 && yk < b1 && yk < b2) || (yj > b1 && yj > b2 && yk > b1 && yk > b2)) continue;
      }
      double xi, yi;
      if (intersect_lines(a1, b1, a2, b2, xj, yj, xk, yk, xi, yi) != 0) continue;
      bool crossing;
      // The test across the stem is strict because the test line ends on the stem lines
      // themselves. Touching those lines must not count as a crossing, or a stem would block
      // itself.
      if (mode == 0)
        crossing = strictly_between(yi, b1, b2) && between(yi, yj, yk) && between(xi, a1, a2) && between(xi, xj, xk);
      else
        crossing = strictly_between(xi, a1, a2) && between(xi, xj, xk) && between(yi, b1, b2) && between(yi, yj, yk);
      if (crossing) return kNoResult;
    }
  }
  return 0;
}

// Decides whether lines ai and bi can be the two sides of one stem. The average pair holds the
// expected width and the allowed deviation. The width is written only on success, so callers must
// not read it after kNoResult.
int test_stem_pair(const SegmentList& list, int ai, int bi, std::pair<double, double> average,
                   const AnalysisParameters& a, double& width, const AnalysisOutline& o, int first_point,
                   int last_point, int d) {
  const Segment& A = list[ai];
  const Segment& B = list[bi];
  if (overlap_class(A.from_along, A.to_along, B.from_along, B.to_along, a) != 0) return kNoResult;
  const double w = std::fabs(B.coord - A.coord);
  // Each line must be at least as long as the stem is wide, or a fifth of that with kFlat. A width
  // of 80 with a line of 60 fails normally but passes with kFlat, where only 16 is required.
  const double r = (a.ProgramFunct & runbit::kFlat) ? 0.2 : 1.0;
  const double la = std::fabs(A.from_along - A.to_along), lb = std::fabs(B.from_along - B.to_along);
  if (w * r > la || w * r > lb) return kNoResult;
  if (d != 0 && (la < a.MinStraightLineL || lb < a.MinStraightLineL)) return kNoResult;
  if (std::fabs(w - average.first) > average.second) return kNoResult;
  double lo, hi;
  if (interval_overlap(A.from_along, A.to_along, B.from_along, B.to_along, lo, hi) != 0) return kNoResult;
  // Both diagonals of the shared stretch are tested, with the arguments swapped between x and y
  // according to the direction. An outline edge in between means the two lines do not bound one
  // solid stem.
  if (d == 0) {
    if (intersect_polylines(hi, A.coord, lo, B.coord, first_point, last_point, o, d) ||
        intersect_polylines(lo, A.coord, hi, B.coord, first_point, last_point, o, d))
      return kNoResult;
  } else {
    if (intersect_polylines(A.coord, lo, B.coord, hi, first_point, last_point, o, d) ||
        intersect_polylines(A.coord, hi, B.coord, lo, first_point, last_point, o, d))
      return kNoResult;
  }
  width = w;
  return 0;
}

// Turns a stem width into whole pixels, from the table of known widths if an entry fits, otherwise
// by rounding w / p. The status only tells which way was taken: pixels is set in both cases, so
// kNoResult is not a failure here.
int stem_pixels(const StemTable& t, double w, double p, int& pixels, std::uint16_t pf, int d) {
  // A pixel size of zero gives zero pixels instead of a division by zero.
  const int computed = p != 0 ? round_half_away_int(w / p) : 0;
  const bool consult = !((pf & runbit::kStandard) && (pf & (runbit::kSerifs | runbit::kQI)));
  if (consult) {
    const std::uint16_t sw = analysis_switches();
    const bool smaller = d != 0 ? (sw & (analysisbit::kSmallerX | analysisbit::kSmallerX2)) != 0
                                : (sw & (analysisbit::kSmallerY | analysisbit::kSmallerY2)) != 0;
    for (int i = 0; i < t.count && i < static_cast<int>(t.tolerance.size()); ++i) {
      if (!(std::fabs(w - t.value[static_cast<std::size_t>(i)]) < t.tolerance[static_cast<std::size_t>(i)])) continue;
      const int r = t.rounded[static_cast<std::size_t>(i)];
      // With a smaller switch set, an entry counts only if it lowers the result. For w 84 and p 20
      // the computed value is 4, so an entry of 4 is passed over and one of 3 is taken.
      if (smaller && std::abs(r) >= std::abs(computed)) continue;
      pixels = r;
      return 0;
    }
  }
  pixels = computed;
  return kNoResult;
}

// Fits a single line without a stem partner. With guide_flag 0 a nearby guide line supplies its
// fitted position; otherwise the coordinate goes to the nearest multiple of the pixel size.
void snap_segment_position(Segment& s, double p, int guide_flag, const AnalysisParameters& a) {
  const int g = guide_flag == 0 ? find_guide_line_at(s, a) : -1;
  if (g >= 0) s.rounded = a.guides[static_cast<std::size_t>(g)].second;
  else s.rounded = p * rnd(s.coord / p);
}

void copy_fitted_position(double& destination, double source) { destination = source; }

// Returns the first usable guide line within one pixel height, in table order and not by distance,
// or -1 if there is none.
int find_guide_line_at(const Segment& s, const AnalysisParameters& a) {
  for (int g = 0; g < a.guide_count; ++g)
    if ((a.guide_flags[static_cast<std::size_t>(g)] & 3) &&
        std::fabs(s.coord - a.guides[static_cast<std::size_t>(g)].first) <= a.PixelSizeY)
      return g;
  return -1;
}

// Places line k exactly n pixels from reference r and records the bond in both directions: r lists
// k as a relation, k names r as partner. The rounded value of r must be set before the call. A
// negative n places k below or left of r.
int link_stem_segment(AnalysisOutline& o, SegmentList& list, int r, int k, int n, double p, bool mark_points) {
  Segment& R = list[r];
  for (int i = 0; i < R.relation_count; ++i) {
    const int rel = R.relation_inds[static_cast<std::size_t>(i)];
    // If r is already tied to a line at the same coordinate, a second bond would add nothing. The
    // call then reports success and leaves k unplaced.
    if (rel >= 0 && rel < list.count && list[rel].coord == list[k].coord) return 0;
  }
  list[k].rounded = R.rounded + n * p;
  R.info |= segbit::kReference | segbit::kRelations | segbit::kInStem;
  list[k].info |= segbit::kInStem | segbit::kPositioned;
  list[k].partner = r;
  if (int st = add_relation(k, r, list)) return st;
  if (mark_points) {
    point_info(o, list[k].from) |= kPositioned;
    o.link[static_cast<std::size_t>(list[k].from)] = list[r].from;
  }
  return 0;
}

// Chooses which of two lines is snapped to the grid; the other follows at k pixels. Lines at 100
// and 180 with border 50, pixel 20 and k 4 make the second line the reference at 180, and the
// first lands at 180 - 80 = 100.
int link_segment_pair(SegmentList& list, AnalysisOutline& o, int ai, int bi, double v, double p, int k) {
  int ref = ai, other = bi;
  // Swapping the roles also flips the sign, since the dependent line now lies on the other side of
  // the reference.
  if (list[ai].coord >= v) ref = bi, other = ai, k = -k;
  list[ref].rounded = p * rnd(list[ref].coord / p);
  return link_stem_segment(o, list, ref, other, k, p, false);
}

// Fits one stem: finds its pixel width, places both lines and, when measuring or writing, records
// the width. The member is expected at the higher coordinate, because n is added to the reference.
int fit_line_stem(const StemTable& table, SegmentList& list, StemList& stems, const AnalysisParameters& a,
                  AnalysisOutline& o, double pixel, double w, double border, int reference, int member,
                  bool use_table, int axis) {
  int n = 0;
  if (use_table) stem_pixels(table, w, pixel, n, a.ProgramFunct, axis);
  else n = round_half_away_int(w / pixel);
  bool placed = false;
  if (axis == 0) {
    const int gr = find_guide_line_at(list[reference], a), gm = find_guide_line_at(list[member], a);
    // With both sides near guide lines nothing is linked and no width is recorded; the lines
    // remain single.
    if (gr >= 0 && gm >= 0) return 0;
    if (gr >= 0) {
      // A side near a guide line becomes the reference at the guide's fitted position, so the
      // pixel rounding of the width falls on the other side.
      list[reference].rounded = a.guides[static_cast<std::size_t>(gr)].second;
      if (int st = link_stem_segment(o, list, reference, member, n, pixel, false)) return st;
      placed = true;
    } else if (gm >= 0) {
      list[member].rounded = a.guides[static_cast<std::size_t>(gm)].second;
      if (int st = link_stem_segment(o, list, member, reference, -n, pixel, false)) return st;
      placed = true;
    }
  }
  if (!placed)
    if (int st = link_segment_pair(list, o, reference, member, border, pixel, n)) return st;
  if (a.ProgramFunct & (runbit::kMeasure | runbit::kWrite))
    return push_stem_width(stems, (a.ProgramFunct & runbit::kFittedWidths) ? n * pixel : w,
                           static_cast<std::int32_t>(o.number));
  return 0;
}

// Ties further lines to lines that are already references, as when one edge faces several shorter
// ones. The search does not stop at the first match, so one reference can gain several relations.
int pair_reference_segments(AnalysisOutline& o, SegmentList& list, StemList& stems, const StemTable& table,
                            const AnalysisParameters& a, int first_point, int last_point, int d, double pixel,
                            std::pair<double, double> average, bool use_table) {
  for (int r = 0; r < list.count; ++r) {
    if (!(list[r].info & segbit::kReference)) continue;
    // An opening line looks for partners at higher indices, any other reference at lower ones.
    const bool after = (list[r].info & segbit::kColourOpen) != 0;
    const int step = after ? 1 : -1;
    for (int s = r + step; s >= 0 && s < list.count; s += step) {
      const Segment& S = list[s];
      if (S.info & segbit::kInStem) continue;
      if (s > r && (S.info & segbit::kColourOpen)) continue;
      if (s < r && (S.info & segbit::kColourClose)) continue;
      double w = 0;
      if (test_stem_pair(list, std::min(r, s), std::max(r, s), average, a, w, o, first_point, last_point, d) != 0)
        continue;
      // Checked here as well as in link_stem_segment, because that function reports success for a
      // duplicate and its width would then be recorded again.
      bool related = false;
      for (int i = 0; i < list[r].relation_count && !related; ++i) {
        const int rel = list[r].relation_inds[static_cast<std::size_t>(i)];
        related = rel >= 0 && rel < list.count && list[rel].coord == S.coord;
      }
      if (related) continue;
      int pixels = 0;
      if (use_table) stem_pixels(table, w, pixel, pixels, a.ProgramFunct, d);
      else pixels = round_half_away_int(w / pixel);
      if (int st = link_stem_segment(o, list, r, s, s < r ? -pixels : pixels, pixel, false)) return st;
      if (a.ProgramFunct & (runbit::kMeasure | runbit::kWrite))
        if (int st = push_stem_width(stems, (a.ProgramFunct & runbit::kFittedWidths) ? pixels * pixel : w,
                                     static_cast<std::int32_t>(o.number)))
          return st;
    }
  }
  return 0;
}

// Pairs the lines of one direction into stems and then lets pair_reference_segments attach what is
// left. The list must be ordered by coordinate, since neighbours are compared for equal
// coordinates and a higher index is taken as the far side.
int pair_line_stems(AnalysisOutline& o, SegmentList& list, StemList& stems, const StemTable& table,
                    const AnalysisParameters& a, int first_point, int last_point, int d) {
  const double pixel = d == 1 ? a.PixelSizeX : a.PixelSizeY;
  const double border = d == 1 ? a.XBorder : a.YBorder;
  const std::pair<double, double> avg = a.stem_averages[d == 1 ? kSlotXsm : kSlotYsm];
  const bool use_table = (a.ProgramFunct & (runbit::kConvert | runbit::kSerifs | 0x80 | runbit::kQI)) != 0;
  const bool whole = (analysis_switches() & analysisbit::kWholeGroup) != 0;
  auto in_stem = [&](int i) { return (list[i].info & segbit::kInStem) != 0; };
  auto test = [&](int b, int e, double& w) {
    std::pair<double, double> pair = avg;
    // Lines of unexpected colour get a window from zero to three times the lower limit: an average
    // of 90 with deviation 20 allows widths up to 210. Only whole group mode gets here, as the
    // loops otherwise skip such lines.
    if ((list[b].info & segbit::kColourClose) || (list[e].info & segbit::kColourOpen))
      pair = {0, 3 * (avg.first - avg.second)};
    return test_stem_pair(list, b, e, pair, a, w, o, first_point, last_point, d) == 0;
  };
  for (int b = 0; b < list.count - 1; ++b) {
    if (whole) {
      if ((b > 0 && list[b - 1].coord == list[b].coord && in_stem(b - 1)) ||
          (b + 1 < list.count && list[b + 1].coord == list[b].coord && in_stem(b + 1)))
        continue;
    } else if (in_stem(b) || (list[b].info & segbit::kColourClose)) {
      continue;
    }
    for (int e = b + 1; e < list.count; ++e) {
      if (in_stem(e) || (!whole && (list[e].info & segbit::kColourOpen))) continue;
      double w = 0;
      if (!test(b, e, w)) continue;
      int closer = -1;
      double wu = 0;
      // Before b and e are joined, the lines between them are searched from e downwards, so that e
      // pairs with the nearest line that fits.
      for (int u = e - 1; u > b; --u) {
        if (whole) {
          if (list[u - 1].coord == list[u].coord && in_stem(u - 1)) continue;
        } else if (in_stem(u) || (list[u].info & segbit::kColourClose)) {
          continue;
        }
        if (test(u, e, wu) && list[u].coord > list[b].coord) {
          closer = u;
          break;
        }
      }
      if (closer >= 0) {
        // Line e goes to the closer line, and b carries on looking for another partner further
        // out. A kNoResult from the fitting does not stop the pairing.
        if (int st = fit_line_stem(table, list, stems, a, o, pixel, wu, border, closer, e, use_table, d);
            st != 0 && st != kNoResult)
          return st;
        continue;
      }
      if (int st = fit_line_stem(table, list, stems, a, o, pixel, w, border, b, e, use_table, d);
          st != 0 && st != kNoResult)
        return st;
      break;
    }
  }
  return pair_reference_segments(o, list, stems, table, a, first_point, last_point, d, pixel, avg, use_table);
}

// Compares two tangents with a chord, all as unit vectors: s1 and s2 are the sines of the angles
// and c1 and c2 the cosines. Chord (1,0) with tangents (0.8,0.6) and (0.8,-0.6) gives sines 0.6,
// cosines 0.8 and result 2021.
int chord_frame_test(double ux, double uy, double t1x, double t1y, double t2x, double t2y, double& s1, double& s2,
                     double& c1, double& c2) {
  const double a1 = ux * t1y - uy * t1x, a2 = ux * t2y - uy * t2x;
  c1 = ux * t1x + uy * t1y;
  c2 = ux * t2x + uy * t2y;
  // Both tangents on the same side of the chord are refused; s1 and s2 are not written in that
  // case.
  if (a1 * a2 > 0) return kNoResult;
  s1 = std::fabs(a1);
  s2 = std::fabs(a2);
  if (s1 < 0.0015 || s2 < 0.0015 || c1 < 0.1 || c2 < 0.1) return kNoResult;
  return a1 > 0 ? 2021 : 2022;
}

// Turns a tangent by an angle whose sine v is blended from two differences of sines. With sign 1
// and differences 0.2 and 0.1, a is 0.14, b is 0.07 and v is 0.147; w is 0.1029, above k * b =
// 0.049, so v falls back to 0.07.
int rotate_tangent(int sign, double s1p, double s2p, double s1c, double s2c, double& tx, double& ty) {
  const double k = 0.7 * sign;
  const double a = k * (s1p - s2p), b = k * (s1c - s2c);
  double v = 0.7 * (a + b);
  const double w = k * v;
  // A tiny correction leaves the tangent untouched and is reported as 2024 instead of 2023.
  if (w > -0.01 && w < 0.01) return 2024;
  if (w < 0 && w < k * a) v = a;
  else if (w >= 0 && w > k * b) v = b;
  // Keeps the square root below from receiving a negative number.
  v = std::clamp(v, -1.0, 1.0);
  const double c = std::sqrt(1 - v * v);
  const double nx = tx * c - ty * v, ny = tx * v + ty * c;
  tx = nx;
  ty = ny;
  return 2023;
}

// Gives the length and unit direction of a segment, computed in float. Below a length of 0.1 it
// reports length 0 and direction (1,0), so nothing is divided by a near-zero length.
void segment_direction_d(double x1, double y1, double x2, double y2, double& length, double& ux, double& uy) {
  const float dx = static_cast<float>(x2) - static_cast<float>(x1);
  const float dy = static_cast<float>(y2) - static_cast<float>(y1);
  const float l = std::sqrt(dx * dx + dy * dy);
  if (l >= 0.1f) {
    length = l;
    ux = dx / l;
    uy = dy / l;
  } else {
    length = 0;
    ux = 1;
    uy = 0;
  }
}

// Recognises a round dot: all points belong to curves, all four extremes exist, and width and
// height are roughly equal. The four indices are set to -1 first and may be partly filled when
// kNoResult is returned.
int round_dot_test(const AnalysisOutline& o, int first_point, int last_point, int& top, int& bottom, int& left,
                   int& right) {
  top = bottom = left = right = -1;
  for (int p = first_point + 1; p <= last_point; ++p) {
    const std::uint32_t info = point_info(o, p);
    if (!(info & kCurve)) return kNoResult;
    if (!(info & kExtrema)) continue;
    if (!(info & kExtremumEdge)) return kNoResult;
    if (info & kTopExtremum) top = p;
    if (info & kBottomExtremum) bottom = p;
    if (info & kLeftExtremum) left = p;
    if (info & kRightExtremum) right = p;
  }
  if (top < 0 || bottom < 0 || left < 0 || right < 0) return kNoResult;
  const double w = std::fabs(X(o, right) - X(o, left)), h = std::fabs(Y(o, top) - Y(o, bottom));
  // Opposite extremes must also lie roughly level with each other, which rules out slanted ovals.
  if (std::fabs(w - h) > 100 || std::fabs(Y(o, right) - Y(o, left)) > 100 || std::fabs(X(o, top) - X(o, bottom)) > 100)
    return kNoResult;
  return 0;
}

// Fits a dot through its two horizontal and two vertical lines; entries 0 and 1 are taken as the
// lower and upper, or left and right, sides.
int fit_round_dot(SegmentList& vl, SegmentList& hl, AnalysisOutline& o, const AnalysisParameters& a, int top,
                  int bottom, int left, int right) {
  if (vl.count < 2 || hl.count < 2) return kNoResult;
  const double c = std::fabs(X(o, right) - X(o, left)), d = std::fabs(Y(o, top) - Y(o, bottom));
  int h, g;
  // A nearly circular dot uses the mean of both diameters so that it stays round. At pixel size
  // 40, 96 by 104 would give 2 by 3 pixels, while the mean of 100 gives 3 by 3.
  if (std::fabs(c - d) >= a.CircleTolerance) {
    h = round_half_away_int(c / a.PixelSizeX);
    g = round_half_away_int(d / a.PixelSizeY);
  } else {
    const double m = (c + d) / 2;
    h = round_half_away_int(m / a.PixelSizeX);
    g = round_half_away_int(m / a.PixelSizeY);
  }
  const int t = round_half_away_int(Y(o, bottom) / a.PixelSizeY), l = round_half_away_int(X(o, left) / a.PixelSizeX);
  int found_at = -1;
  int g_line = find_nearest_guide_line(Y(o, bottom), a, 375.0, 3);
  if (g_line != 0xFFFF) found_at = bottom;
  else if ((g_line = find_nearest_guide_line(Y(o, top), a, 375.0, 3)) != 0xFFFF) found_at = top;
  if (found_at >= 0) {
    point_info(o, found_at) = (point_info(o, found_at) | kOnGuideLine) & ~kPositioned;
    // Guide line g is stored as 0xFFFF - g, which keeps it apart from ordinary point numbers; the
    // bottom is tried before the top.
    o.link[static_cast<std::size_t>(found_at)] = 0xFFFF - g_line;
  }
  // The side near the guide line becomes the reference. Both branches give the same two positions,
  // but the direction of the bond differs.
  if (found_at != top) {
    hl[0].rounded = a.PixelSizeY * t;
    if (int st = link_stem_segment(o, hl, 0, 1, g, a.PixelSizeY, false)) return st;
  } else {
    hl[1].rounded = a.PixelSizeY * (g + t);
    if (int st = link_stem_segment(o, hl, 1, 0, -g, a.PixelSizeY, false)) return st;
  }
  vl[0].rounded = a.PixelSizeX * l;
  return link_stem_segment(o, vl, 0, 1, h, a.PixelSizeX, false);
}

// After n points are added in the contour holding point a, that contour and all later ones end n
// entries further on. A point outside every contour changes nothing.
void shift_contour_ends(int n, int a, std::vector<std::int32_t>& last_point, int contours) {
  const int c = contour_of_point(last_point.data(), contours, a);
  if (c < 0) return;
  for (int k = c; k < contours; ++k) last_point[static_cast<std::size_t>(k)] += n;
}
