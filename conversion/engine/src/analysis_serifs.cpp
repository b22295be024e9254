// Serifs at guide lines: the search for flat edges on guide lines, the recognition of a
// serif on either end of such an edge, its marks, the fitting of serif lengths to whole
// pixels and the moving of serifs with their stems and guide lines.
#include <algorithm>
#include <cmath>

#include "analysis_steps.h"

using namespace pointbit;

namespace {

double X(const AnalysisOutline& o, int p) { return o.x[static_cast<std::size_t>(p)]; }
double Y(const AnalysisOutline& o, int p) { return o.y[static_cast<std::size_t>(p)]; }
bool has(const AnalysisOutline& o, int p, std::uint32_t bit) { return (point_info(o, p) & bit) != 0; }

// Sets bits on a point; on the contour's first point they go to the last point too.
void set_bits(AnalysisOutline& o, int p, int first, int last, std::uint32_t bits) {
  point_info(o, p) |= bits;
  if (p == first) point_info(o, last) |= bits;
}
void set_link(AnalysisOutline& o, int p, int first, int last, std::int32_t link) {
  o.link[static_cast<std::size_t>(p)] = link;
  if (p == first) o.link[static_cast<std::size_t>(last)] = link;
}

// Heights are measured from the guide line in the direction D, so one set of limits serves both
// ends of a character. With G = 1000 and D = -1, a point at 950 has height 50. A point that is
// already in a serif or on an extremum edge blocks the walk.
struct SerifWalk {
  const AnalysisOutline& o;
  int first, last;
  double G;
  int D;
  double h(int p) const { return (Y(o, p) - G) * D; }
  bool blocked(int p) const { return has(o, p, kInSerif) || has(o, p, kExtremumEdge); }
};

}  // namespace

// The tip's side bit depends on whether the foot lies at or above it, and the foot's link stores
// the tip. The walk from tip to foot then withdraws extremum marks and sets kInSerif, which keeps
// later searches off these points.
void mark_serif(int tip, int foot, AnalysisOutline& o, int first, int last, OutlineCounts& counts, int w) {
  set_bits(o, tip, first, last, kSerifTip | (Y(o, foot) >= Y(o, tip) ? kSideRight : kSideLeft));
  set_bits(o, foot, first, last, kSerifFoot);
  set_link(o, foot, first, last, tip);
  ++counts.counts[kCountSerifs];
  ++counts.counts[kCountSerifs2];
  int p = tip;
  // The step limit ends the walk if foot cannot be reached in direction w. The loop stops on
  // reaching foot without marking it as inside the serif.
  for (int steps = 0; p != foot && steps <= last - first + 1; ++steps) {
    std::uint32_t& info = point_info(o, p);
    if (info & kExtrema) info &= ~(kExtrema | kSides);
    info |= kInSerif;
    // The first and last entries are the same point of the closed contour, so the closing entry
    // gets the same change.
    if (p == first) point_info(o, last) = (point_info(o, last) & ~(kExtrema | kSides)) | kInSerif;
    p += w;
    if (p > last) p = first;
    else if (p < first) p = last;
  }
  refresh_start_point(first, last, o);
}

// Starting at the end P0 of a flat edge, the walk in direction w goes up the outer side, along the
// serif's top and to the stem, then back to find the tip. The first failed test returns 0. Points
// are marked only after the last test, but length and thickness may already have been written on a
// rejection, so they count only when the result is 1.
int recognise_serif(AnalysisOutline& o, int first, int last, int P0, int guide, const AnalysisParameters& a, int w,
                    std::int16_t flags, int D, double& length, double& thickness, int& foot, int& tip,
                    OutlineCounts& counts) {
  const int n = last - first;
  if (n < 3) return 0;
  const SerifWalk sw{o, first, last, a.guides[static_cast<std::size_t>(guide)].first, D};
  const double SH = a.Serifheight, MD = a.MaxDistToGuideli;
  const std::uint16_t pf = a.ProgramFunct;
  // P1 is the other end of the flat edge, against the walking direction. Wrapping goes to first +
  // 1 or last - 1, because stepping between first and last would stay on the same point.
  int P1 = w == -1 ? P0 + 1 : P0 - 1;
  if (P1 > last) P1 = first + 1;
  if (P1 < first) P1 = last - 1;
  const double ex = X(o, P1) - X(o, P0), mid = (Y(o, P0) + Y(o, P1)) / 2;
  // 1. The outer side up to the serif's top.
  int cur = P0, nxt = P0;
  bool found = false;
  for (int steps = 0; steps <= n && !found; ++steps) {
    // Moving to the duplicate entry at the contour's other end keeps cur + w inside the contour.
    if (w == 1 && cur == last) cur = first;
    if (w == -1 && cur == first) cur = last;
    if (sw.blocked(cur)) return 0;
    nxt = cur + w;
    double len, ux, uy;
    segment_unit_vector(X(o, nxt), Y(o, nxt), X(o, cur), Y(o, cur), len, ux, uy);
    const double dxb = len * ux;
    if (dxb != 0) {
      // With SH = 100 the next point may lie at most 100 above the guide line and 20 below it,
      // both taken in the direction D.
      if (sw.h(nxt) > SH || -sw.h(nxt) > SH / 5) return 0;
      // The opposite sign means that the outline has turned back over the edge. With P0 at x = 0
      // and P1 at 200, ex is 200, and a step from 0 to 30 gives dxb = -30. The slope must also be
      // no steeper than 0.7.
      if (std::fabs(uy) <= 0.7 * std::fabs(ux) && dxb * ex < 0) found = true;
    }
    if (!found) cur += w;
  }
  if (!found) return 0;
  // 2.
  if (Y(o, nxt) * D < mid * D) return 0;
  // 3. Along the top to the foot.
  int curves = 0, top_steps = 0, A = -1, B = -1, prev = -1;
  // Step 2 has ensured that this point is not below the edge's mean height in the direction D. The
  // walk along the top has its own limits: 1.2 times SH above the guide line and MD below it.
  cur = nxt;
  found = false;
  for (int steps = 0; steps <= n && !found; ++steps) {
    prev = cur - w;
    if (w == 1 && cur > last) cur = first + 1;
    if (w == -1 && cur == first) cur = last;
    if (prev < first) prev = last - 1;
    if (prev > last) prev = first + 1;
    if (sw.blocked(cur) || sw.h(cur) > 1.2 * SH || -sw.h(cur) > MD) return 0;
    // The count is used again in step 8, where the height limit applies only after as many points
    // have been passed.
    ++top_steps;
    if (!has(o, cur, kCurve)) {
      A = cur;
      B = cur + w;
      if (w == 1 && B > last) B = first + 1;
      if (w == -1 && B == first) B = last;
      if (sw.blocked(B)) return 0;
      if (!has(o, B, kCurve)) {
        double len, ux, uy;
        segment_unit_vector(X(o, A), Y(o, A), X(o, B), Y(o, B), len, ux, uy);
        // The tangent of 89 degrees is about 57.3, so A and B must form an edge within about one
        // degree of vertical. That edge is taken as the stem's side and A becomes the foot. Points
        // less than one unit apart fail, as their direction is reported as horizontal.
        if (std::fabs(uy) > 57.2 * std::fabs(ux)) found = true;
      }
    } else {
      ++curves;
    }
    if (!found) cur += w;
  }
  if (!found) return 0;
  // 4.
  if (Y(o, B) * D < Y(o, A) * D) return 0;
  // 5. The start of the bracket.
  const int bracket_steps = has(o, prev, kCurve) ? std::max(curves, 1) : 1;
  // C goes back from A by the number of curve points met on the top if the point before A is a
  // curve point, and by one point otherwise. With two such points C lies two places before A.
  int C = A;
  for (int k = 0; k < bracket_steps; ++k) {
    C -= w;
    if (w == 1 && C <= first) C = bracket_steps == 1 ? last - 1 : last;
    if (w == -1 && C > last) C = bracket_steps == 1 ? first + 1 : first;
  }
  // 6. The serif's top runs flat into the bracket.
  if (!(pf & runbit::kSlabSerifs)) {
    // Tests the piece just before the bracket: a slope of 0.7 or more is no serif top. Slab serifs
    // skip this test.
    int p = C - w;
    if (p < first) p = last - 1;
    if (p > last) p = first + 1;
    double len, ux, uy;
    segment_unit_vector(X(o, p), Y(o, p), X(o, C), Y(o, C), len, ux, uy);
    if (std::fabs(uy) >= 0.7 * std::fabs(ux)) return 0;
  }
  // 7. The side of the stem the serif lies on.
  double len, ux, uy;
  segment_unit_vector(X(o, A), Y(o, A), X(o, B), Y(o, B), len, ux, uy);
  // Multiplying the signed distance by uy makes the result independent of whether the stem edge
  // runs up or down. With A = (100, 50), B = (100, 400) and C = (60, 40), d is 40 and uy is 1, so
  // S = 1: the serif lies left of the stem. S = 0 means right.
  const double d = ux * (Y(o, C) - Y(o, A)) - uy * (X(o, C) - X(o, A));
  if (d * uy == 0) return 0;
  const int S = d * uy > 0 ? 1 : 0;
  // 8. The tip corner.
  int T = -1;
  double dist = 0;
  cur = C;
  // Walks back from C until an edge runs toward the stem again, within about 27 degrees of
  // horizontal, as the cosine limit 0.89 demands. The point where that edge begins is the tip
  // corner T.
  for (int steps = 0; steps <= n; ++steps) {
    cur -= w;
    if (cur < first) cur = last - 1;
    if (cur > last) cur = first + 1;
    int q = cur + w;
    if (q > last) q = first + 1;
    if (q < first) q = last - 1;
    double vx, vy, l2;
    dist = point_line_distance(X(o, cur), Y(o, cur), X(o, A), Y(o, A), X(o, B), Y(o, B), vx, vy);
    segment_unit_vector(X(o, q), Y(o, q), X(o, cur), Y(o, cur), l2, vx, vy);
    if ((S == 1 && vx >= 0.89 && vx <= 1) || (S == 0 && vx >= -1 && vx <= -0.89)) {
      T = q;
      break;
    }
    if (steps + 1 >= top_steps && (sw.h(cur) > SH || -sw.h(cur) > MD)) return 0;
  }
  if (T < 0) return 0;
  // 9. The tip base: a corner (else a tangent point) near the guide line.
  auto judged = [&](int p) { return p == first ? last : p; };
  int base = -1;
  for (int round = 0; round < 2 && base < 0; ++round) {
    const std::uint32_t want = round == 0 ? kCorner : kTangent;
    int p = T;
    for (int steps = 0; steps <= n; ++steps) {
      // prev still holds the point before A from step 3, so the search ends at the bracket and
      // does not climb the stem.
      if (p == prev) break;
      const int jp = judged(p);
      if (has(o, jp, want) && std::fabs(Y(o, jp) - sw.G) < SH / 5) {
        base = p;
        break;
      }
      p += w;
      if (p > last) p = first;
      if (p < first) p = last;
    }
  }
  // Without a marked point near the guide line the tip corner itself serves as base.
  if (base < 0) base = T;
  // dist is left from the last point walked in step 8. If that point is within ten units of the
  // stem's line, base advances by one point.
  if (std::fabs(dist) <= 10.0) {
    base += w;
    if (w == 1 && base == last) base = first;
    if (w == -1 && base == first) base = last;
    if (base > last) base = first;
    if (base < first) base = last;
  }
  auto step_w = [&](int p) {
    p += w;
    if (p > last) p = first + 1;
    if (p < first) p = last - 1;
    return p;
  };
  // 10. A bracket has curve points.
  if (!(pf & runbit::kSlabSerifs)) {
    bool curve = false;
    int p = base;
    for (int steps = 0; steps <= n; ++steps) {
      if (has(o, judged(p), kCurve)) curve = true;
      if (p == A) break;
      p = step_w(p);
    }
    if (!curve) return 0;
  }
  // 11.
  if (!has(o, judged(T), kCorner)) return 0;
  // 12. The serif's underside is flat unless it is curved.
  {
    // Walks back from base under the serif to the first point level with the foot in x or past it.
    // The line to that point rejects the serif only if its slope is 0.14 or more and the point is
    // a curve point.
    int p = base;
    for (int steps = 0; steps <= n; ++steps) {
      p -= w;
      if (p < first) p = last - 1;
      if (p > last) p = first + 1;
      if ((S == 1 && X(o, A) <= X(o, p)) || (S == 0 && X(o, A) >= X(o, p))) break;
    }
    double l2, vx, vy;
    segment_unit_vector(X(o, base), Y(o, base), X(o, p), Y(o, p), l2, vx, vy);
    if (std::fabs(vy) >= 0.14 * std::fabs(vx) && has(o, p, kCurve)) return 0;
  }
  // 13. Its length.
  double lo = X(o, base), hi = lo;
  {
    int p = base;
    for (int steps = 0; steps <= n; ++steps) {
      lo = std::min(lo, X(o, p));
      hi = std::max(hi, X(o, p));
      // Except for slab serifs, no point between base and foot may lie beyond the foot in the
      // direction D, or the shape is no serif.
      if (!(pf & runbit::kSlabSerifs) && ((D == 1 && Y(o, A) < Y(o, p)) || (D == -1 && Y(o, A) > Y(o, p)))) return 0;
      if (p == A) break;
      p = step_w(p);
    }
  }
  length = hi - lo;
  // 14.
  thickness = std::fabs(Y(o, base) - Y(o, step_w(base)));
  // 15.
  const auto [avg, tol] = a.stem_averages[kSlotSlm];
  // Length and thickness are compared with the same average and tolerance. With 80 and 20, a
  // length from 60 to 100 passes; the thickness is tested only when kStandard is set.
  if ((pf & runbit::kStandard) && std::fabs(thickness - avg) > tol) return 0;
  if (std::fabs(length - avg) > tol) return 0;
  // 16. Orientation.
  const int sigma = (flags & 8) ? 1 : -1;
  if (S == 1 && (X(o, base) >= X(o, A) || w * sigma * D >= 0)) return 0;
  if (S == 0 && (X(o, base) <= X(o, A) || w * sigma * D <= 0)) return 0;
  mark_serif(base, A, o, first, last, counts, w);
  foot = A;
  tip = base;
  return 1;
}

int test_serif_pair(AnalysisOutline& o, const AnalysisParameters& a, StemList& serifs, OutlineCounts& counts, int s,
                    int guide, int first, int last, int D, int contour) {
  const double G = a.guides[static_cast<std::size_t>(guide)].first;
  const double MD = a.MaxDistToGuideli;
  // The edge is dropped only if both ends are too far from the guide line; one near end is enough.
  if (std::fabs(Y(o, s) - G) >= MD && std::fabs(Y(o, s + 1) - G) >= MD) return 0;
  const std::int16_t flags = o.contour_flags[static_cast<std::size_t>(contour)];
  // Each end is walked outward, from s backward and from s + 1 forward. Marks set for the first
  // serif block the second walk from crossing it.
  const int starts[2] = {s, s + 1}, dirs[2] = {-1, 1};
  for (int k = 0; k < 2; ++k) {
    double length = 0, thickness = 0;
    int foot = 0, tip = 0;
    if (!recognise_serif(o, first, last, starts[k], guide, a, dirs[k], flags, D, length, thickness, foot, tip, counts))
      continue;
    if (a.ProgramFunct & runbit::kMeasure)
      if (int st = push_stem_width(serifs, (a.ProgramFunct & runbit::kStandard) ? thickness : length,
                                   static_cast<std::int32_t>(o.number)))
        return st;
    set_bits(o, tip, first, last, kOnGuideLine);
    // The guide line's number is stored counting down from 0xFFFF, so guide 2 becomes 65533.
    // move_serifs_with_stems decodes it with the same subtraction.
    set_link(o, tip, first, last, 0xFFFF - guide);
    refresh_start_point(first, last, o);
  }
  return 0;
}

int find_serifs(AnalysisOutline& o, const AnalysisParameters& a, StemList& serifs, OutlineCounts& counts) {
  counts.counts[kCountSerifs] = counts.counts[kCountSerifs2] = 0;
  const double MD = a.MaxDistToGuideli;
  // A distance of zero or less turns the search off, after the two counters have been reset.
  if (MD <= 0) return 0;
  for (int c = 0; c < o.contour_count; ++c) {
    const int first = contour_first(o, c), last = contour_last(o, c);
    if (last - first < 3) continue;
    double ymin = Y(o, first), ymax = ymin;
    for (int p = first; p <= last; ++p) ymin = std::min(ymin, Y(o, p)), ymax = std::max(ymax, Y(o, p));
    for (int s = first; s < last; ++s) {
      const double dx = std::fabs(X(o, s + 1) - X(o, s)), dy = std::fabs(Y(o, s + 1) - Y(o, s));
      // Only edges that rise at most half their width qualify: with dx = 100, a dy of 51 is
      // skipped.
      if (dy > dx / 2) continue;
      const int lower = find_nearest_guide_line(Y(o, s), a, MD, 2);
      const int upper = find_nearest_guide_line(Y(o, s), a, MD, 1);
      // A lower guide line is tried only if the contour does not reach more than MD below it. With
      // a guide at 0 and MD = 15, a lowest point of -10 passes and -20 does not. The upper case
      // mirrors this with D = -1.
      if (lower != 0xFFFF && a.guides[static_cast<std::size_t>(lower)].first - std::fabs(MD) <= ymin)
        if (int st = test_serif_pair(o, a, serifs, counts, s, lower, first, last, 1, c)) return st;
      if (upper != 0xFFFF && a.guides[static_cast<std::size_t>(upper)].first + std::fabs(MD) >= ymax)
        if (int st = test_serif_pair(o, a, serifs, counts, s, upper, first, last, -1, c)) return st;
    }
  }
  return 0;
}

namespace {

// The serif pairs (foot, tip) of a contour; 2011 for two feet or two tips in a row.
struct SerifPairs {
  int foot = -1, tip = -1;
  int Scan(const AnalysisOutline& o, int first, int last, std::vector<std::pair<int, int>>& out) {
    int from = first + 1, to = last;
    // The scan normally leaves out first, which repeats last. If the foot is at that joint and its
    // serif continues at first + 1, the scan starts at first instead, so that foot and tip are met
    // together.
    if (has(o, last, kSerifFoot) && has(o, first + 1, kInSerif)) from = first, to = last - 1;
    for (int p = from; p <= to; ++p) {
      const bool f = has(o, p, kSerifFoot), t = has(o, p, kSerifTip);
      if (f) {
        if (foot >= 0) return 2011;
        foot = p;
      }
      if (t) {
        if (tip >= 0) return 2011;
        tip = p;
      }
      if (foot >= 0 && tip >= 0) {
        out.emplace_back(foot, tip);
        foot = tip = -1;
      }
    }
    return 0;
  }
};

}  // namespace

void shift_serif_tip(AnalysisOutline& o, int first, int last, int tip, int start, int s, double shift, int foot) {
  // A positive shift means shorter. A tip left of the foot moves right by it, and a tip on the
  // right moves left.
  if (X(o, tip) > X(o, foot)) shift = -shift;
  auto step = [&](int p) {
    p += s;
    if (p > last) p = first + 1;
    if (p <= first) p = last;
    return p;
  };
  // Curve points and one tangent point after the start are passed over, so the bracket keeps its
  // shape and only the points from there to the tip move.
  int r = start;
  for (int k = 0; k <= last - first && has(o, r, kCurve); ++k) r = step(r);
  if (has(o, r, kTangent)) r = step(r);
  int p = r;
  for (int k = 0; k <= last - first; ++k) {
    o.x[static_cast<std::size_t>(p)] += shift;
    if (p == first) o.x[static_cast<std::size_t>(last)] = X(o, first);
    if (p == last) o.x[static_cast<std::size_t>(first)] = X(o, last);
    if (p == tip) break;
    p = step(p);
  }
}

int fit_serif_length(AnalysisOutline& o, int first, int last, const AnalysisParameters& a, int s,
                     const StemTable& table, int tip, int foot, double length, StemList& serifs) {
  // The walk avoids stopping on both copies of the closing point, which would use up a step
  // without moving on.
  auto step = [&](int c) {
    c += s;
    if (s == 1 && c == first) c = last;
    if (s == -1 && c == last) c = first;
    if (c > last) c = first + 1;
    if (c < first) c = last - 1;
    return c;
  };
  int c = step(foot);
  if (has(o, c, kCurve)) c = step(step(c));
  int m = 0;
  stem_pixels(table, length, a.PixelSizeX, m, a.ProgramFunct, 1);
  const double f = a.PixelSizeX * m;
  if (a.ProgramFunct & runbit::kFittedWidths)
    if (int st = push_stem_width(serifs, f, static_cast<std::int32_t>(o.number))) return st;
  // The difference between the measured and the whole-pixel length goes to the tip. A length of
  // 130 fitted to 128 moves the tip 2 units toward the foot.
  shift_serif_tip(o, first, last, tip, c, s, length - f, foot);
  return 0;
}

int fit_serif_lengths(AnalysisOutline& o, const AnalysisParameters& a, StemList& serifs, const StemTable& table) {
  SerifPairs pairs;
  for (int c = 0; c < o.contour_count; ++c) {
    const int first = contour_first(o, c), last = contour_last(o, c);
    if (last - first < 3) continue;
    std::vector<std::pair<int, int>> found;
    if (int st = pairs.Scan(o, first, last, found)) return st;
    for (auto [foot, tip] : found) {
      const int s = tip < foot ? -1 : 1;
      double lo = X(o, foot), hi = lo;
      // Runs through the indices from foot to tip without wrapping; s follows from their order.
      // The extent is taken before the tip is shifted.
      for (int p = foot;; p += s) {
        lo = std::min(lo, X(o, p)), hi = std::max(hi, X(o, p));
        if (p == tip) break;
      }
      if (int st = fit_serif_length(o, first, last, a, s, table, tip, foot, hi - lo, serifs)) return st;
    }
  }
  return 0;
}

// The outline still holds the positions before fitting, and fx and fy the fitted ones. Serif
// points first follow the foot's horizontal movement, then a linked guide line sets their height.
// Each contour is written back to the outline only after its serifs are done, because the
// movements are differences between the two sets.
int move_serifs_with_stems(AnalysisOutline& o, std::vector<double>& fx, std::vector<double>& fy, int first_contour,
                           int last_contour, const AnalysisParameters& a) {
  SerifPairs pairs;
  for (int c = first_contour; c <= last_contour; ++c) {
    const int first = contour_first(o, c), last = contour_last(o, c);
    if (last - first < 3) continue;
    std::vector<std::pair<int, int>> found;
    if (int st = pairs.Scan(o, first, last, found)) return st;
    auto F = [](std::vector<double>& v, int p) -> double& { return v[static_cast<std::size_t>(p)]; };
    auto both = [&](int p) {
      if (p == first) F(fx, last) = F(fx, first), F(fy, last) = F(fy, first);
      if (p == last) F(fx, first) = F(fx, last), F(fy, first) = F(fy, last);
    };
    for (auto [foot, tip] : found) {
      const int b = tip < foot ? -1 : 1;
      // The foot's neighbour away from the tip lies on the stem, so the two give the direction of
      // the stem's edge.
      int cpt = foot - b;
      if (cpt < first) cpt = last - 1;
      if (cpt > last) cpt = first + 1;
      double len, ux, uy;
      segment_unit_vector(X(o, foot), Y(o, foot), X(o, cpt), Y(o, cpt), len, ux, uy);
      const double dx = F(fx, foot) - X(o, foot);
      for (int p = foot + b;; p += b) {
        if (p < first || p > last) break;
        F(fx, p) = X(o, p) + dx;
        both(p);
        if (p == tip) break;
      }
      const std::int32_t link = o.link[static_cast<std::size_t>(tip)];
      const int k = 0xFFFF - link;
      // A serif whose tip has no valid guide line keeps the horizontal movement alone.
      if (!has(o, tip, kOnGuideLine) || k < 0 || k >= a.guide_count) continue;
      const double delta = a.guides[static_cast<std::size_t>(k)].second - a.guides[static_cast<std::size_t>(k)].first;
      // When the guide line moves the foot to another height than the fitted one, the serif slides
      // along the stem's edge. With a height difference of 10 and ux / uy = 0.2 it moves 2 units
      // sideways; on a vertical stem it does not slide.
      const double slide = (delta + Y(o, foot) - F(fy, foot)) * (uy != 0 ? ux / uy : 0);
      for (int p = foot;; p += b) {
        if (p < first || p > last) break;
        F(fy, p) = Y(o, p) + delta;
        F(fx, p) += slide;
        both(p);
        if (p == tip) break;
      }
    }
    for (int p = first; p <= last; ++p) {
      o.x[static_cast<std::size_t>(p)] = F(fx, p);
      o.y[static_cast<std::size_t>(p)] = F(fy, p);
    }
  }
  return 0;
}
