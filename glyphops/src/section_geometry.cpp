// Biarcs of QK curve sections and the crossings of circles, lines, segments and
// sections (arrays counted from 1).
#include "section_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry_imports.h"
#include "glyph_header.h"

namespace {
constexpr short kStart = 12, kCorner = 13, kCurve = 14;

using Biarc = SectionArc;

// Both points are rounded before they are compared, so this is a test for the same whole unit and
// not a distance test: 9.6 and 10.4 match because both round to 10, while 10.4 and 10.6 do not.
bool rounds_to(float cx, float cy, float px, float py) {
  return round_half_away(cx) == round_half_away(px) && round_half_away(cy) == round_half_away(py);
}

// The biarc of section a -> b (tangent at a, and at b the stored arrival tangent when b is
// a corner, else b's tangent); false for a section without a curve end or a degenerate one.
[[gnu::flatten]] bool section_biarc(const short* kinds, const float* x, const float* y, const float* tx,
                   const float* ty, const float* coef, int a, int b, Biarc& arc) {
  // Past this test a corner at b means that a is a curve point. That matters for the coefficient
  // pairs read below: the pair of section a sits at a - 2 and a - 1, so pairs of neighbouring
  // sections overlap by one element.
  if (kinds[a - 1] != kCurve && kinds[b - 1] != kCurve) return false;
  float t2x = tx[b - 1], t2y = ty[b - 1];
  // The pair is indexed by a, not by b, so it is also found when b is the first point of the
  // contour. With a = 1 the index would be -1, and the tangent of b is used instead.
  if (kinds[b - 1] == kCorner && a >= 2) {
    t2x = coef[a - 2];
    t2y = coef[a - 1];
  }
  int status;
  tangent_pair_intersection_(x[a - 1], y[a - 1], tx[a - 1], ty[a - 1], x[b - 1], y[b - 1], t2x,
                             t2y, arc.jx, arc.jy, arc.r1, arc.c1x, arc.c1y, arc.r2, arc.c2x,
                             arc.c2y, status);
  // A nonzero status makes the section count as straight for the callers, which look at the flag
  // that section_arc_ sets from this result before they use centres or radii.
  return status == 0;
}
}  // namespace

namespace {
// Whether section i (from point i - 1 to point i) of the contour first .. last is drawn as
// a curve: one of its points is a curve point (or the section leads into the contour).
bool section_curved(const int& i, const int& first, const int& last, const short* kinds) {
  // Must come first: for i < first the kinds below are not those of this section.
  if (i < first) return true;
  // The first point carries the start kind, which says nothing about curves, so the kind of the
  // last point stands in for it. With first = 5 and last = 9, section 5 looks at points 9 and 6,
  // that is kinds[8] and kinds[5].
  const short ki = (i == first) ? kinds[last - 1] : kinds[i - 1];
  return ki == kCurve || kinds[i] == kCurve;
}

// The end tangents of section i: a corner's incoming tangent stands in its coefficients.
void section_end_tangents(const int& i, const short* kinds, const float* tangent_x,
                          const float* tangent_y, const float* coefficients, float& t1x,
                          float& t1y, float& t2x, float& t2y) {
  t1x = tangent_x[i - 1];
  t1y = tangent_y[i - 1];
  t2x = tangent_x[i];
  t2y = tangent_y[i];
  // Same layout as in section_biarc, with i in the place of a: the pair at i - 2 and i - 1
  // replaces the corner's own tangent, which belongs to the section leaving it.
  if (kinds[i] == kCorner && i >= 2) {
    t2x = coefficients[i - 2];
    t2y = coefficients[i - 1];
  }
}
}  // namespace

// Gives the point at fraction s of the section's length and the direction of travel there. A
// negative s is taken as 0; an s above 1 is not limited and runs on along the last arc or the
// chord line. Mind the order of the outputs: dir_y comes before dir_x.
void point_tangent_directions_(const int& i, const int& first, const int& last,
                               const float& s, const short* kinds, const float* x,
                               const float* y, const float* tangent_x,
                               const float* tangent_y, const float* coefficients,
                               const float* chord_x, const float* chord_y,
                               const float* chord_length, float& px, float& py, float& dir_y,
                               float& dir_x) {
  // the engine's curve: an arc pair wherever both radii reach one unit
  const float f = s < 0 ? 0.0f : s;
  const bool curved = section_curved(i, first, last, kinds);
  float ux = chord_x[i - 1], uy = chord_y[i - 1];
  const float len = chord_length[i - 1];
  if (curved) {
    float t1x, t1y, t2x, t2y;
    section_end_tangents(i, kinds, tangent_x, tangent_y, coefficients, t1x, t1y, t2x, t2y);
    float s1 = 0, s2 = 0, c1 = 0, c2 = 0;
    int bend = 0;
    tangent_side_test_(ux, uy, t1x, t1y, t2x, t2y, s1, s2, c1, c2, bend);
    if (bend != 0) {
      // The arcs join where the tangent is parallel to the chord, so both must rise equally above
      // it, r1 * (1 - c1) = r2 * (1 - c2), and their widths must add up to the chord, r1 * s1 + r2
      // * s2 = len. Turns of 90 and 60 degrees over a length of 136.6 give k = 0.5, r2 = 100 and
      // r1 = 50, and both arcs rise 50.
      const float k = (1 - c2) / (1 - c1);
      float r2 = len / (k * s1 + s2);
      float r1 = 0;
      // r1 stays 0 when r2 is below one unit, so the next test fails and the section falls through
      // to the straight line at the end.
      if (r2 >= 1) r1 = k * r2;
      if (r2 >= 1 && r1 >= 1) {
        const float alpha = std::atan2(s1, c1), beta = std::atan2(s2, c2);
        // The arc lengths must be taken before the radii change sign below; otherwise d would run
        // backwards on sections that bend the other way.
        const float a1 = r1 * alpha, a2 = r2 * beta;
        const float sigma = static_cast<float>(bend);
        // A signed radius puts the centre on the proper side: the centres below are the end point
        // plus r times the left normal of the tangent, so a negative r places them on the right.
        if (sigma < 0) {
          r1 = -r1;
          r2 = -r2;
        }
        const float d = f * (a1 + a2);
        float phi, cx, cy, r;
        if (d > a1) {
          const float g = (d - a1) / a2;
          // The second arc starts at the chord's direction, the tangent at the join, and turns by
          // beta in all, so g = 1 ends on the arrival tangent.
          phi = sigma * g * beta + std::atan2(uy, ux);
          cx = x[i] + r2 * -t2y;
          cy = y[i] + r2 * t2x;
          r = r2;
        } else {
          const float g = d / a1;
          // The first arc starts at the departure tangent and turns by alpha towards the chord. At
          // d = a1 this branch gives g = 1, the join itself, so the two branches meet there
          // without a jump.
          phi = sigma * g * alpha + std::atan2(t1y, t1x);
          cx = x[i - 1] + r1 * -t1y;
          cy = y[i - 1] + r1 * t1x;
          r = r1;
        }
        phi = wrap_angle_(phi);
        // The inverse of the centre formula, so it needs the same signed r: at d = 0, sin(phi) is
        // t1y and cos(phi) is t1x, the offsets cancel, and the point is the section's start.
        px = cx + r * std::sin(phi);
        py = cy - r * std::cos(phi);
        dir_x = std::cos(phi);
        dir_y = std::sin(phi);
        return;
      }
    }
  }
  px = x[i - 1] + f * (x[i] - x[i - 1]);
  py = y[i - 1] + f * (y[i] - y[i - 1]);
  dir_x = ux;
  dir_y = uy;
}

void display_curve_tangents_(const int& first, const int& last, const short* kinds,
                             const float* x, const float* y, float* tx, float* ty, float* g,
                             float* cx, float* cy, float* cl) {
  // display_section_prepare_ hands the same cosine to its side test, so tangents and sections for
  // display are judged by one limit. Changing it in one place would let the two disagree about
  // which sections bend.
  curve_tangents_(first, last, kinds, x, y, tx, ty, g, cx, cy, cl, kDisplaySideTestCosine);
}

void display_point_tangent_directions_(const int& i, const int& first, const int& last,
                                       const float& s, const short* kinds, const float* x,
                                       const float* y, const float* tangent_x,
                                       const float* tangent_y, const float* coefficients,
                                       const float* chord_x, const float* chord_y,
                                       const float* chord_length, float& px, float& py,
                                       float& dir_y, float& dir_x) {
  // Prepares the section anew on each call. For several points of one section, call
  // display_section_prepare_ once and display_section_point_ for each fraction.
  DisplaySection section;
  display_section_prepare_(i, first, last, kinds, x, y, tangent_x, tangent_y, coefficients,
                           chord_x, chord_y, chord_length, section);
  display_section_point_(section, s, px, py, dir_y, dir_x);
}

void display_section_prepare_(const int& i, const int& first, const int& last,
                              const short* kinds, const float* x, const float* y,
                              const float* tangent_x, const float* tangent_y,
                              const float* coefficients, const float* chord_x,
                              const float* chord_y, const float* chord_length,
                              DisplaySection& c) {
  // the display's curve: an arc pair wherever the second arc rises at least one unit off
  // its end tangent's line; what does not depend on the fraction
  c = DisplaySection{};
  const bool curved = section_curved(i, first, last, kinds);
  c.ux = chord_x[i - 1];
  c.uy = chord_y[i - 1];
  c.x0 = x[i - 1];
  c.y0 = y[i - 1];
  c.x1 = x[i];
  c.y1 = y[i];
  const float len = chord_length[i - 1];
  // The ends and the chord direction are already stored at this point, and they are all that
  // display_section_point_ needs for a section without arcs.
  if (!curved) return;
  float t1x, t1y, t2x, t2y;
  section_end_tangents(i, kinds, tangent_x, tangent_y, coefficients, t1x, t1y, t2x, t2y);
  float s1 = 0, s2 = 0, c1 = 0, c2 = 0;
  int bend = 0;
  tangent_side_test_(c.ux, c.uy, t1x, t1y, t2x, t2y, s1, s2, c1, c2, bend,
                     kDisplaySideTestCosine);
  if (bend == 0) return;
  const float k = (1 - c2) / (1 - c1);
  float r2 = len / (k * s1 + s2);
  float r1 = k * r2;
  // The limit is on the rise, not on the radii as in point_tangent_directions_: c2 = 0.9999 with
  // r2 = 5000 rises 0.5 and is drawn straight, though its radius is large. The condition is
  // written as a negation so that a NaN from the divisions above also ends up straight.
  if (!((1 - c2) * r2 >= 1 && !(r1 > -1e-5f && r1 < 1e-5f))) return;
  c.arc = true;
  c.alpha = std::atan2(s1, c1);
  c.beta = std::atan2(s2, c2);
  c.a1 = r1 * c.alpha;
  c.a2 = r2 * c.beta;
  c.sigma = static_cast<float>(bend);
  // As in point_tangent_directions_, the lengths a1 and a2 are stored already and keep their sign;
  // the centres below need the changed radii.
  if (c.sigma < 0) {
    r1 = -r1;
    r2 = -r2;
  }
  c.r1 = r1;
  c.r2 = r2;
  c.chord_angle = std::atan2(c.uy, c.ux);
  c.start_angle = std::atan2(t1y, t1x);
  c.c2x = x[i] + r2 * -t2y;
  c.c2y = y[i] + r2 * t2x;
  c.c1x = x[i - 1] + r1 * -t1y;
  c.c1y = y[i - 1] + r1 * t1x;
}

// Reads nothing but the prepared section, so the point arrays may change or go away between the
// calls. The fraction s is treated as in point_tangent_directions_, and dir_y again comes before
// dir_x.
void display_section_point_(const DisplaySection& c, const float& s, float& px, float& py,
                            float& dir_y, float& dir_x) {
  const float f = s < 0 ? 0.0f : s;
  if (!c.arc) {
    px = c.x0 + f * (c.x1 - c.x0);
    py = c.y0 + f * (c.y1 - c.y0);
    dir_x = c.ux;
    dir_y = c.uy;
    return;
  }
  const float d = f * (c.a1 + c.a2);
  float phi, cx, cy, r;
  if (d > c.a1) {
    const float g = (d - c.a1) / c.a2;
    phi = c.sigma * g * c.beta + c.chord_angle;
    cx = c.c2x;
    cy = c.c2y;
    r = c.r2;
  } else {
    const float g = d / c.a1;
    phi = c.sigma * g * c.alpha + c.start_angle;
    cx = c.c1x;
    cy = c.c1y;
    r = c.r1;
  }
  phi = wrap_angle_(phi);
  px = cx + r * std::sin(phi);
  py = cy - r * std::cos(phi);
  dir_x = std::cos(phi);
  dir_y = std::sin(phi);
}

// Meets a circle with the endless line through two points; whether a result lies on the segment is
// left to pick_intersection_candidate_. Status is -1 for a radius below 1 or a line shorter than
// one unit on both axes, 0 for a miss, 1 for two points, 2 for a touch with both outputs equal.
// With -1 and 0 the outputs are not written. The sign of r is ignored.
void line_intersection_(const float& cx, const float& cy, const float& r, const float& x1,
                        const float& y1, const float& x2, const float& y2, float& ax,
                        float& ay, float& bx, float& by, int& status) {
  const double ar = std::fabs(static_cast<double>(r));
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  if (ar < 1 || (std::fabs(dx) < 1 && std::fabs(dy) < 1)) {
    status = -1;
    return;
  }
  // Relative to the centre; the line as v = m u + h along its main axis u.
  const bool flat = std::fabs(dx) >= std::fabs(dy);
  // Dividing by the larger difference keeps m between -1 and 1, and the check above guarantees
  // that the divisor is at least 1, so vertical lines need no case of their own.
  const double m = flat ? dy / dx : dx / dy;
  const double pu = flat ? x1 - static_cast<double>(cx) : y1 - static_cast<double>(cy);
  const double pv = flat ? y1 - static_cast<double>(cy) : x1 - static_cast<double>(cx);
  const double h = pv - m * pu;
  const double k = 1 + m * m;
  // The foot of the perpendicular from the centre, the point of the line nearest to it; q is its
  // squared distance.
  const double fu = -m * h / k, fv = h / k;
  const double q = fu * fu + fv * fv, rr = ar * ar;
  auto put = [&](double u, double v, float& ox, float& oy) {
    ox = static_cast<float>((flat ? u : v) + cx);
    oy = static_cast<float>((flat ? v : u) + cy);
  };
  // The band of 2 * ar around the squared radius is about one unit of distance to either side. For
  // radius 10, q above 120 (distance 10.95) is a miss, q up to 80 (distance 8.94) gives two
  // points, and anything between is a touch. A radius below 2 can never give two points.
  if (q > rr + 2 * ar) {
    status = 0;
    return;
  }
  if (q <= rr - 2 * ar) {
    status = 1;
    const double arg = k * rr - h * h;
    // Half the chord, measured along u. With m = 0, h = 6 and radius 10, w is 8 and the points are
    // (8, 6) and (-8, 6) from the centre. The larger u comes first, and the order counts, because
    // the callers try the first candidate before the second.
    const double w = std::sqrt(arg > 0 ? arg : 0) / k;
    put(fu + w, m * (fu + w) + h, ax, ay);
    put(fu - w, m * (fu - w) + h, bx, by);
    return;
  }
  status = 2;
  put(fu, fv, ax, ay);
  put(fu, fv, bx, by);
}

// Meets the endless lines through both segments; the ends are not checked here. Status 0 is a
// crossing, 1 parallel lines, 2 one common steep line, 3 one common flat line, -1 or -2 a first or
// second segment of no length. xi and yi are written for status 0 alone.
void segment_intersection_(const float& x1, const float& y1, const float& x2,
                           const float& y2, const float& x3, const float& y3,
                           const float& x4, const float& y4, float& xi, float& yi,
                           int& status) {
  status = 0;
  const double ax = static_cast<double>(x2) - x1, ay = static_cast<double>(y2) - y1;
  const double bx = static_cast<double>(x4) - x3, by = static_cast<double>(y4) - y3;
  if (ax == 0 && ay == 0) {
    status = -1;
    return;
  }
  if (bx == 0 && by == 0) {
    status = -2;
    return;
  }
  const double slope_tol = offset_settings.parallel_slope;
  const double offset_tol = offset_settings.parallel_offset;
  // Each line is written along its main axis, so no slope exceeds 1 in size and a vertical line is
  // simply k = 0. A line at exactly 45 degrees counts as flat.
  const bool flat_a = std::fabs(ay) <= std::fabs(ax), flat_b = std::fabs(by) <= std::fabs(bx);
  if (flat_a && flat_b) {
    const double ma = ay / ax, mb = by / bx;
    const double ba = y1 - ma * x1, bb = y3 - mb * x3;
    if (std::fabs(ma - mb) < slope_tol) {
      status = std::fabs(ba - bb) <= offset_tol ? 3 : 1;
      return;
    }
    // For (0,0)-(10,5) and (0,10)-(10,5) the slopes are 0.5 and -0.5 and the offsets 0 and 10, so
    // x = 10 / 1 = 10 and y = 5.
    const double x = (bb - ba) / (ma - mb);
    xi = static_cast<float>(x);
    yi = static_cast<float>(ma * x + ba);
  } else if (!flat_a && !flat_b) {
    const double ka = ax / ay, kb = bx / by;
    const double ca = x1 - ka * y1, cb = x3 - kb * y3;
    if (std::fabs(ka - kb) < slope_tol) {
      status = std::fabs(ca - cb) <= offset_tol ? 2 : 1;
      return;
    }
    const double y = (cb - ca) / (ka - kb);
    yi = static_cast<float>(y);
    xi = static_cast<float>(ka * y + ca);
  } else if (flat_a) {  // A: y = m x + b, B: x = k y + c
    const double ma = ay / ax, ba = y1 - ma * x1;
    const double kb = bx / by, cb = x3 - kb * y3;
    // B's x = kb * y + cb put into A's equation. The divisor cannot be 0, since the flat slope is
    // at most 1 in size and the steep one is below 1. With y = 0.5 x and the vertical x = 4 this
    // gives y = 2.
    const double y = (ma * cb + ba) / (1 - ma * kb);
    yi = static_cast<float>(y);
    xi = static_cast<float>(kb * y + cb);
  } else {  // A steep, B flat
    const double ka = ax / ay, ca = x1 - ka * y1;
    const double mb = by / bx, bb = y3 - mb * x3;
    const double y = (mb * ca + bb) / (1 - mb * ka);
    yi = static_cast<float>(y);
    xi = static_cast<float>(ka * y + ca);
  }
}

// Codes: 0 no meeting, 1 parallel, -1 or -2 a segment of no length, 2 a crossing inside both, 6 a
// common stretch of one line. A crossing at an end adds 3 or 4 for A's first or second end and 5
// or 7 for B's, so 4 + 5 = 9 is A's second end on B's first. The sums never collide with the other
// codes. xi and yi are written for codes of 2 and up.
void segment_crossing_(const float& x1, const float& y1, const float& x2, const float& y2,
                       const float& x3, const float& y3, const float& x4, const float& y4,
                       float& xi, float& yi, int& code) {
  code = 0;
  const float t = offset_settings.box_margin;
  // Besides saving work, these two box tests drop segments on one line with a gap wider than t,
  // which the common-line part at the end would otherwise report as code 6.
  if ((x3 > std::max(x1, x2) + t && x4 > std::max(x1, x2) + t) ||
      (x3 < std::min(x1, x2) - t && x4 < std::min(x1, x2) - t))
    return;
  if ((y3 > std::max(y1, y2) + t && y4 > std::max(y1, y2) + t) ||
      (y3 < std::min(y1, y2) - t && y4 < std::min(y1, y2) - t))
    return;
  int s;
  float cx = 0, cy = 0;
  segment_intersection_(x1, y1, x2, y2, x3, y3, x4, y4, cx, cy, s);
  if (s < 0) {
    code = s;
    return;
  }
  if (s == 1) {
    code = 1;
    return;
  }
  if (s == 0) {
    // Position of the crossing on each segment along its main axis, with a window of t.
    auto place = [&](float ax, float ay, float bx, float by, int at_first, int at_second,
                     int& where) {
      const bool along_x = std::fabs(bx - ax) > std::fabs(by - ay);
      const float c = along_x ? cx : cy, a = along_x ? ax : ay, b = along_x ? bx : by;
      if (c + t < std::min(a, b) || c - t > std::max(a, b)) return false;
      where = 0;
      // The second end is tested first, so on a segment so short that both ends lie within t, the
      // second end is reported.
      if (std::fabs(c - b) <= t) where = at_second;
      else if (std::fabs(c - a) <= t) where = at_first;
      return true;
    };
    int on_a = 0, on_b = 0;
    if (!place(x1, y1, x2, y2, 3, 4, on_a)) return;
    if (!place(x3, y3, x4, y4, 5, 7, on_b)) return;
    xi = cx;
    yi = cy;
    code = (on_a == 0 && on_b == 0) ? 2 : on_a + on_b;
    return;
  }
  // One line (s = 2 steep, measured along y; s = 3 flat, along x): the end of the common
  // part in B's direction of travel.
  code = 6;
  const bool along_y = (s == 2);
  const float a1 = along_y ? y1 : x1, a2 = along_y ? y2 : x2;
  const float b1 = along_y ? y3 : x3, b2 = along_y ? y4 : x4;
  // B ends within A, so B's own end is the last common point.
  if (b2 >= std::min(a1, a2) && b2 <= std::max(a1, a2)) {
    xi = x4;
    yi = y4;
    return;
  }
  // B runs past A, so the answer is A's end farthest along B's direction. With A from 0 to 10 and
  // B from -5 to 20 that is 10; with B from 20 to -5 it is 0.
  const bool forward = b2 > b1;
  const bool first_end = forward ? a1 >= a2 : a1 <= a2;
  xi = first_end ? x1 : x2;
  yi = first_end ? y1 : y2;
}

// Status: 0 apart, 1 one circle inside the other, 2 two points, 3 touching from outside, 4
// touching from inside, 5 about the same centre with different radii, -1 about the same circle.
// Both points are written for status 2; for 3 and 4 only ax and ay are.
void circle_circle_intersection_(const float& c1x, const float& c1y, const float& r1,
                                 const int& order, const float& c2x, const float& c2y,
                                 const float& r2, float& ax, float& ay, float& bx,
                                 float& by, int& status) {
  const double R1 = std::fabs(static_cast<double>(r1)), R2 = std::fabs(static_cast<double>(r2));
  const double dx = static_cast<double>(c2x) - c1x, dy = static_cast<double>(c2y) - c1y;
  const double d2 = dx * dx + dy * dy;
  // Must stay ahead of the divisions by d and d2 below, which need centres that are apart.
  if (d2 <= 2) {
    status = std::fabs(R1 - R2) >= 1 ? 5 : -1;
    return;
  }
  // Again a band of about one unit: radii 30 and 20 give S = 2500 and tS = 100, so the circles are
  // apart beyond a distance of 50.99 and touch from 48.99 on.
  const double S = (R1 + R2) * (R1 + R2), tS = 2 * (R1 + R2);
  if (d2 > S + tS) {
    status = 0;
    return;
  }
  if (d2 >= S - tS) {
    status = 3;
    const double f = R1 / (R1 + R2);
    ax = static_cast<float>(c1x + f * dx);
    ay = static_cast<float>(c1y + f * dy);
    return;
  }
  const double D = (R1 - R2) * (R1 - R2), tD = 2 * std::fabs(R1 - R2);
  if (d2 < D - tD) {
    status = 1;
    return;
  }
  const double d = std::sqrt(d2);
  if (d2 <= D + tD) {
    status = 4;
    // The touching point lies on the smaller circle, on the side turned away from the larger one's
    // centre.
    if (R1 <= R2) {
      ax = static_cast<float>(c1x - R1 * dx / d);
      ay = static_cast<float>(c1y - R1 * dy / d);
    } else {
      ax = static_cast<float>(c2x + R2 * dx / d);
      ay = static_cast<float>(c2y + R2 * dy / d);
    }
    return;
  }
  status = 2;
  // a and h are fractions of the centre distance, which is why they multiply dx and dy directly.
  // Centres (0,0) and (6,0) with both radii 5 give a = 0.5, the middle (3, 0), h = 0.667 and the
  // points (3, -4) and (3, 4).
  const double a = (d2 + R2 * R2 - R1 * R1) / (2 * d2);
  const double mx = c2x - a * dx, my = c2y - a * dy;
  const double arg = R2 * R2 / d2 - a * a;
  const double h = arg > 0 ? std::sqrt(arg) : 0;
  double px = mx + h * dy, py = my - h * dx;
  double qx = mx - h * dy, qy = my + h * dx;
  // With order 0 the sign of r1 decides which point comes first, so the caller must pass the
  // signed radius. In the example above a positive sign puts (3, 4) first and a negative one (3,
  // -4).
  const int o = order != 0 ? order : (r1 >= 0 ? 1 : -1);
  const double a2 = a * a;
  if ((o >= 0 && a2 <= d2) || (o <= 0 && a2 > d2)) {
    std::swap(px, qx);
    std::swap(py, qy);
  }
  ax = static_cast<float>(px);
  ay = static_cast<float>(py);
  bx = static_cast<float>(qx);
  by = static_cast<float>(qy);
}

// Takes the first candidate that lies near both pieces, a-b and c-d; status is 0 then, and 1 with
// x and y untouched if neither does. The candidates must already lie on the lines or circles of
// the pieces, as the test measures only distances to the ends.
void pick_intersection_candidate_(const float& ax, const float& ay, const float& bx,
                                  const float& by, const float& cx, const float& cy,
                                  const float& dx, const float& dy, const float& p1x,
                                  const float& p1y, const float& p2x, const float& p2y,
                                  float& x, float& y, int& status) {
  const double slack = offset_settings.join_margin;
  const double l1 = std::hypot(static_cast<double>(bx) - ax, static_cast<double>(by) - ay) + slack;
  const double L1 = l1 * l1;
  // the second piece's length only where a candidate is near enough to the first
  double L2 = 0;
  bool l2_made = false;
  auto second = [&] {
    if (!l2_made) {
      const double l2 =
          std::hypot(static_cast<double>(dx) - cx, static_cast<double>(dy) - cy) + slack;
      L2 = l2 * l2;
      l2_made = true;
    }
    return L2;
  };
  auto d2 = [](double px, double py, double qx, double qy) {
    return (px - qx) * (px - qx) + (py - qy) * (py - qy);
  };
  auto near = [&](double px, double py) {
    // Being within the length plus slack of both ends rules out points beyond either one: for a
    // piece from 0 to 10 with a slack of 1, a point at 12 is 12 from the first end and fails
    // against 11. The order of the terms keeps second() from running until the first piece has
    // passed.
    return d2(px, py, ax, ay) <= L1 && d2(px, py, bx, by) <= L1 && d2(px, py, cx, cy) <= second() &&
           d2(px, py, dx, dy) <= second();
  };
  status = 1;
  if (near(p1x, p1y)) {
    x = p1x;
    y = p1y;
    status = 0;
  } else if (near(p2x, p2y)) {
    x = p2x;
    y = p2y;
    status = 0;
  }
}

void section_arc_(const short* kinds, const float* x, const float* y, const float* tangent_x,
                  const float* tangent_y, const float* coefficients, const int& i1,
                  const int& i2, SectionArc& arc) {
  arc = SectionArc{};
  // curved is also false when the tangents gave no arc pair, so such a section is treated as its
  // chord from here on.
  arc.curved = section_biarc(kinds, x, y, tangent_x, tangent_y, coefficients, i1, i2, arc);
}

void section_crossing_box_(const short* kinds, const float* x, const float* y,
                           const float* tangent_x, const float* tangent_y,
                           const float* coefficients, const int& i1, const int& i2,
                           double& x0, double& y0, double& x1, double& y1) {
  SectionArc a;
  section_arc_(kinds, x, y, tangent_x, tangent_y, coefficients, i1, i2, a);
  section_crossing_box_of_arc_(x, y, i1, i2, a, x0, y0, x1, y1);
}

void section_crossing_box_of_arc_(const float* x, const float* y, const int& i1, const int& i2,
                                  const SectionArc& a, double& x0, double& y0, double& x1,
                                  double& y1) {
  // A crossing on a piece A -> B (a straight section, or one arc of a biarc) lies within
  // the piece's length plus join_margin of both its ends (pick_intersection_candidate_);
  // a crossing of two straight sections lies on the segment within box_margin. One unit
  // more covers the rounding of the crossing's coordinates.
  const double slack = std::fabs(static_cast<double>(offset_settings.join_margin));
  const double t = std::fabs(static_cast<double>(offset_settings.box_margin));
  bool any = false;
  auto add = [&](float ax, float ay, float bx, float by, double grow) {
    const double dx = static_cast<double>(bx) - ax, dy = static_cast<double>(by) - ay;
    const double l = std::sqrt(dx * dx + dy * dy) + slack + grow + 1.0;
    // The low side is the larger coordinate minus l, because a point must be within l of both
    // ends. For (0,0)-(3,4) with l = 6, x runs from -3 to 6 and y from -2 to 6.
    const double bx0 = std::max<double>(ax, bx) - l, bx1 = std::min<double>(ax, bx) + l;
    const double by0 = std::max<double>(ay, by) - l, by1 = std::min<double>(ay, by) + l;
    if (!any) {
      x0 = bx0, y0 = by0, x1 = bx1, y1 = by1;
      any = true;
      return;
    }
    x0 = std::min(x0, bx0);
    y0 = std::min(y0, by0);
    x1 = std::max(x1, bx1);
    y1 = std::max(y1, by1);
  };
  const float px = x[i1 - 1], py = y[i1 - 1], qx = x[i2 - 1], qy = y[i2 - 1];
  // Kept apart from the box itself because std::min and std::max keep the old value when the new
  // one is NaN: a bad end point q would vanish when the second arc's box is joined to the first.
  bool finite = std::isfinite(px) && std::isfinite(py) && std::isfinite(qx) && std::isfinite(qy);
  if (a.curved) {
    finite = finite && std::isfinite(a.jx) && std::isfinite(a.jy);
    add(px, py, a.jx, a.jy, 0);
    add(a.jx, a.jy, qx, qy, 0);
  } else {
    add(px, py, qx, qy, t);
  }
  if (!finite || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) ||
      !std::isfinite(y1)) {
    // Comparisons with NaN are false, so a test that discards a box when it lies beyond another
    // does not discard this one.
    x0 = y0 = x1 = y1 = std::numeric_limits<double>::quiet_NaN();
  }
}

void section_crossing_(const short* kinds, const float* x, const float* y,
                       const float* tangent_x, const float* tangent_y,
                       const float* coefficients, const int& i1, const int& i2,
                       const int& j1, const int& j2, float& xc, float& yc, int& status) {
  SectionArc a, b;
  section_arc_(kinds, x, y, tangent_x, tangent_y, coefficients, i1, i2, a);
  section_arc_(kinds, x, y, tangent_x, tangent_y, coefficients, j1, j2, b);
  section_crossing_of_arcs_(kinds, x, y, i1, i2, j1, j2, a, b, xc, yc, status);
}

// Status is 0 with the crossing in xc and yc, or 1 without one. The arcs a and b must come from
// section_arc_ for the same point pairs; passing them in saves solving a section again for each
// partner it is tested against.
[[gnu::flatten]] void section_crossing_of_arcs_(const short* kinds, const float* x, const float* y,
                               const int& i1, const int& i2, const int& j1, const int& j2,
                               const SectionArc& a, const SectionArc& b, float& xc, float& yc,
                               int& status) {
  status = 1;
  const float px = x[i1 - 1], py = y[i1 - 1], qx = x[i2 - 1], qy = y[i2 - 1];
  const float rx = x[j1 - 1], ry = y[j1 - 1], sx = x[j2 - 1], sy = y[j2 - 1];
  const bool curved_a = a.curved;
  const bool curved_b = b.curved;
  int st;
  float c1x, c1y, c2x, c2y;

  if (!curved_a && !curved_b) {
    int code;
    segment_crossing_(px, py, qx, qy, rx, ry, sx, sy, xc, yc, code);
    // Touches at ends and common stretches count as crossings here, while parallel lines and
    // segments of no length do not.
    if (code >= 2) status = 0;
    return;
  }
  // Candidate rules around the shared places of the two sections.
  const bool p_start_s_on_p = kinds[i1 - 1] == kStart && sx == px && sy == py;
  const bool b_follows_a = j1 == i2;
  const bool r_start_on_q = kinds[j1 - 1] == kStart && rx == qx && ry == qy;
  // Works on the candidates of the latest intersection call, so it must run after that call and
  // before the pick. If the first candidate is merely the point where the sections join, the
  // second one takes its place, so the join is not reported through the first slot.
  auto rule_p = [&]() {
    if (p_start_s_on_p && rounds_to(c1x, c1y, px, py)) {
      c1x = c2x;
      c1y = c2y;
    }
  };
  auto rule_q = [&]() {
    if ((b_follows_a || r_start_on_q) && rounds_to(c1x, c1y, qx, qy)) {
      c1x = c2x;
      c1y = c2y;
    }
  };
  if (curved_a && !curved_b) {
    line_intersection_(a.c1x, a.c1y, a.r1, rx, ry, sx, sy, c1x, c1y, c2x, c2y, st);
    // Touches (status 2) are passed over, so a line that just grazes an arc is no crossing.
    if (st == 1) {
      rule_p();
      pick_intersection_candidate_(px, py, a.jx, a.jy, rx, ry, sx, sy, c1x, c1y, c2x, c2y, xc,
                                   yc, status);
      if (status == 0) return;
    }
    line_intersection_(a.c2x, a.c2y, a.r2, rx, ry, sx, sy, c1x, c1y, c2x, c2y, st);
    if (st == 1) {
      // The second arc ends at Q, hence the rule for Q here and the rule for P at the first arc,
      // which starts there.
      rule_q();
      pick_intersection_candidate_(a.jx, a.jy, qx, qy, rx, ry, sx, sy, c1x, c1y, c2x, c2y, xc,
                                   yc, status);
    }
    return;
  }
  if (!curved_a && curved_b) {
    line_intersection_(b.c1x, b.c1y, b.r1, px, py, qx, qy, c1x, c1y, c2x, c2y, st);
    if (st == 1) {
      // The rules trade places compared with the case above: B's first arc starts at R, which may
      // coincide with Q, and its second arc ends at S, which may coincide with P.
      rule_q();
      pick_intersection_candidate_(px, py, qx, qy, rx, ry, b.jx, b.jy, c1x, c1y, c2x, c2y, xc,
                                   yc, status);
      if (status == 0) return;
    }
    line_intersection_(b.c2x, b.c2y, b.r2, px, py, qx, qy, c1x, c1y, c2x, c2y, st);
    if (st == 1) {
      rule_p();
      pick_intersection_candidate_(px, py, qx, qy, b.jx, b.jy, sx, sy, c1x, c1y, c2x, c2y, xc,
                                   yc, status);
    }
    return;
  }
  // Both curved: the four pairs of arcs, second arcs first (each arc by its centre, radius
  // and ends).
  for (int k = 0; k < 4; ++k) {
    // k = 0 pairs both second arcs, 1 A's first with B's second, 2 A's second with B's first, and
    // 3 both first arcs. The first pair with a usable point wins, so the order decides which of
    // several crossings is reported.
    const bool first_a = (k & 1) != 0, first_b = k >= 2;
    const float acx = first_a ? a.c1x : a.c2x, acy = first_a ? a.c1y : a.c2y;
    const float ar = first_a ? a.r1 : a.r2;
    const float bcx = first_b ? b.c1x : b.c2x, bcy = first_b ? b.c1y : b.c2y;
    const float br = first_b ? b.r1 : b.r2;
    circle_circle_intersection_(acx, acy, ar, 0, bcx, bcy, br, c1x, c1y, c2x, c2y, st);
    if (st != 2) continue;
    // A first arc runs from the section's start to the join, a second arc from the join to the
    // section's end; the ends given here must match the circles chosen above.
    pick_intersection_candidate_(first_a ? px : a.jx, first_a ? py : a.jy, first_a ? a.jx : qx,
                                 first_a ? a.jy : qy, first_b ? rx : b.jx, first_b ? ry : b.jy,
                                 first_b ? b.jx : sx, first_b ? b.jy : sy, c1x, c1y, c2x, c2y, xc,
                                 yc, status);
    if (status == 0) return;
  }
}
