// The section kernels of the nesting levels: the sections described as the sampling samples
// them, their bounds and strips, their samples and the tests of points and boxes against them.
#include "exact_contours.h"

#include "exact_contour_sections.h"



namespace contour_sampling {

int samples_below(double length, double step, int most, bool or_equal) {
  auto in = [&](int k) { return or_equal ? k * step <= length : k * step < length; };
  if (most <= 0 || !in(1)) return 0;
  const double q = length / step;
  int n = q >= most ? most : std::max(static_cast<int>(q), 1);
  while (n < most && in(n + 1)) ++n;
  while (n > 1 && !in(n)) --n;
  return n;
}

// Whether two rectangles meet: they are apart when their projections part on one of their
// four axes. (The rectangles are widened by their margins well beyond the rounding of
// these sums.)
bool strips_meet(const Strip& a, const Strip& b) {
  if (!a.known || !b.known) return true;
  const double dx = b.cx - a.cx, dy = b.cy - a.cy;
  const double ac = std::fabs(a.ux * b.ux + a.uy * b.uy);
  const double as = std::fabs(a.ux * b.uy - a.uy * b.ux);
  // Along a's chord and across it.
  if (std::fabs(dx * a.ux + dy * a.uy) > a.hu + b.hu * ac + b.hn * as) return false;
  if (std::fabs(dy * a.ux - dx * a.uy) > a.hn + b.hu * as + b.hn * ac) return false;
  // Along b's chord and across it.
  if (std::fabs(dx * b.ux + dy * b.uy) > b.hu + a.hu * ac + a.hn * as) return false;
  if (std::fabs(dy * b.ux - dx * b.uy) > b.hn + a.hu * as + a.hn * ac) return false;
  return true;
}

// The frame of the chord from (x0, y0) to (x1, y1): unit chord (1, 0 for no length).
void chord_frame(float x0, float y0, float x1, float y1, double& ux, double& uy, double& length) {
  const double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(y1) - y0;
  length = std::sqrt(dx * dx + dy * dy);
  ux = length > 0 ? dx / length : 1.0;
  uy = length > 0 ? dy / length : 0.0;
}

// The rectangle of the range u0 .. u1 along the unit chord (ux, uy) from (ox, oy) and
// n0 .. n1 across it (to its left).
Strip strip_of(double ox, double oy, double ux, double uy, double u0, double u1, double n0,
               double n1) {
  Strip st;
  const double um = 0.5 * (u0 + u1), nm = 0.5 * (n0 + n1);
  st.cx = ox + um * ux - nm * uy;
  st.cy = oy + um * uy + nm * ux;
  st.ux = ux, st.uy = uy;
  st.hu = 0.5 * (u1 - u0), st.hn = 0.5 * (n1 - n0);
  st.known = std::isfinite(st.cx) && std::isfinite(st.cy) && std::isfinite(st.hu) &&
             std::isfinite(st.hn);
  return st;
}


std::vector<float> g_section_samples;

// The section's vertices 0 .. samples + 1 (its first point, its samples, the next point).
const float* section_vertices(Section& s) {
  if (s.cached < 0) {
    s.arcs();
    s.cached = static_cast<int>(g_section_samples.size());
    g_section_samples.resize(g_section_samples.size() + 2 * static_cast<std::size_t>(s.samples + 2));
    float* v = g_section_samples.data() + s.cached;
    v[0] = s.x0, v[1] = s.y0;
    for (int j = 1; j <= s.samples; ++j) s.sample(j, v[2 * j], v[2 * j + 1]);
    v[2 * s.samples + 2] = s.x1, v[2 * s.samples + 3] = s.y1;
  }
  return g_section_samples.data() + s.cached;
}





// The rectangle of segment i (from 1; see settle_without_tangents), worked out when first
// asked for: the region of its loose box as a rectangle along the chord, each side moved
// out by 1.5 times the margin (which holds a square of the margin about any point within it).
const Strip& loose_strip(LevelWork& w, const short* k, const float* x, const float* y, int i) {
  Strip& st = w.strips[i - 1];
  if (!w.strip_made[i - 1]) {
    w.strip_made[i - 1] = 1;
    const float ax = x[i - 1], ay = y[i - 1], bx = x[i], by = y[i];
    const double dx = static_cast<double>(bx) - ax, dy = static_cast<double>(by) - ay;
    const double chord = std::sqrt(dx * dx + dy * dy);
    const bool curve = k[i - 1] == kCurve || k[i] == kCurve;
    const double margin = loose_margin(ax, ay, bx, by, curve, chord);
    // (The rectangle about the chord's middle, as strip_of makes it from its first point.)
    st.cx = 0.5 * (static_cast<double>(ax) + bx), st.cy = 0.5 * (static_cast<double>(ay) + by);
    st.ux = chord > 0 ? dx / chord : 1.0, st.uy = chord > 0 ? dy / chord : 0.0;
    st.hu = 0.5 * chord + 1.5 * margin;
    st.hn = (curve ? 0.5 * chord : 0) + 1.5 * margin;
    st.known = std::isfinite(st.cx + st.cy + st.hu);
  }
  return st;
}

// (A value less itself is 0 when finite, else not a number, so one test covers all four.)
bool finite_box(float a, float b, float c, float d) {
  return std::isfinite((a - a) + (b - b) + (c - c) + (d - d));
}

void grow(Section& s, double lo_x, double hi_x, double lo_y, double hi_y) {
  s.xlo = std::min(s.xlo, static_cast<float>(lo_x));
  s.xhi = std::max(s.xhi, static_cast<float>(hi_x));
  s.ylo = std::min(s.ylo, static_cast<float>(lo_y));
  s.yhi = std::max(s.yhi, static_cast<float>(hi_y));
}

// A section's points and their box (s as it is made).
void set_chord(Section& s, float x0, float y0, float x1, float y1) {
  s.x0 = x0, s.y0 = y0, s.x1 = x1, s.y1 = y1;
  s.xlo = std::min(x0, x1), s.xhi = std::max(x0, x1);
  s.ylo = std::min(y0, y1), s.yhi = std::max(y0, y1);
}

// The rectangle of a section sampled along its chord (the samples lie on it to within
// their rounding), worked out when first asked for.
void chord_strip(Section& s) { s.strip_work = Section::kChordStrip; }

// The section's rectangle (see Section::strip).
const Strip& section_strip(const Section& s) {
  if (s.strip_work == Section::kChordStrip) {
    const double m = 1e-3 + 1e-5 * (std::fabs(s.x0) + std::fabs(s.y0) + std::fabs(s.x1) +
                                    std::fabs(s.y1));
    double ux, uy, length;
    chord_frame(s.x0, s.y0, s.x1, s.y1, ux, uy, length);
    s.strip = strip_of(s.x0, s.y0, ux, uy, -m, length + m, -m, m);
  } else if (s.strip_work == Section::kArcStrip) {
    // Both points, and each arc within its sagitta of its own chord (the rounding, bounded
    // for each coordinate, taken 1.5 times across the turned axes: the reach kept in
    // turned0 and turned1).
    double fux, fuy, flength;
    chord_frame(s.x0, s.y0, s.x1, s.y1, fux, fuy, flength);
    double u_lo = 0, u_hi = flength, n_lo = 0, n_hi = 0;
    auto along = [&](double ax, double ay, double bx, double by, double turned) {
      const double ax0 = ax - s.x0, ay0 = ay - s.y0, bx0 = bx - s.x0, by0 = by - s.y0;
      const double ua = ax0 * fux + ay0 * fuy, ub = bx0 * fux + by0 * fuy;
      const double na = ay0 * fux - ax0 * fuy, nb = by0 * fux - bx0 * fuy;
      u_lo = std::min(u_lo, std::min(ua, ub) - turned);
      u_hi = std::max(u_hi, std::max(ua, ub) + turned);
      n_lo = std::min(n_lo, std::min(na, nb) - turned);
      n_hi = std::max(n_hi, std::max(na, nb) + turned);
    };
    along(s.x0, s.y0, s.j0x, s.j0y, s.turned0);
    along(s.j1x, s.j1y, s.x1, s.y1, s.turned1);
    s.strip = strip_of(s.x0, s.y0, fux, fuy, u_lo, u_hi, n_lo, n_hi);
  } else if (s.strip_work == Section::kLiftStrip) {
    s.strip = strip_of(s.x0, s.y0, s.chx, s.chy, -s.rim, s.chord + s.rim, s.lift_lo, s.lift_hi);
  }
  s.strip_work = Section::kStripKnown;
  return s.strip;
}

// What every biarc section keeps of its side test and radii (centred: its arcs' centres
// are known).
[[gnu::always_inline]] inline void set_biarc(Section& s, int bend, float step, int capacity,
                                             float s0, float s1, float c0, float c1, double r0,
                                             double r1, bool centred) {
  s.kind = Section::kBiarc;
  s.bend = bend;
  s.step = static_cast<double>(step);
  s.capacity = capacity;
  s.s0 = s0, s.s1 = s1, s.c0 = c0, s.c1 = c1;
  s.u0 = r0, s.u1 = r1;
  s.counted = false;
  s.centred = centred;
}

// The biarc section from point i to i + 1 as sample_biarc_section_ samples it.
[[gnu::noinline]] void biarc_section(Section& s, int i, const float* x, const float* y, const float* tx,
                   const float* ty, const float* cx, const float* cy, const float* cl, float step,
                   int capacity) {
  set_chord(s, x[i - 1], y[i - 1], x[i], y[i]);
  float s0 = 0, s1 = 0, c0 = 0, c1 = 0;
  int bend = 0;
  tangent_side_test_(cx[i - 1], cy[i - 1], tx[i - 1], ty[i - 1], tx[i], ty[i], s0, s1, c0, c1,
                     bend);
  const float length = cl[i - 1];
  double r0 = 0, r1 = 0;
  if (bend != 0) {
    biarc_radii(s0, s1, c0, c1, length, r0, r1);
    if (!std::isfinite(r0) || !std::isfinite(r1)) r0 = r1 = 0;
  }
  if (bend == 0 || r0 == 0 || r1 == 0) {
    s.kind = Section::kChordInArc;
    s.k = sample_count(length, step, capacity);
    s.samples = std::max(s.k - 1, 0);
    chord_strip(s);
    return;
  }
  set_biarc(s, bend, step, capacity, s0, s1, c0, c1, r0, r1, true);
  if (bend < 0) {
    r0 = -r0;
    r1 = -r1;
  }
  s.r0 = r0, s.r1 = r1;
  s.c0x = x[i - 1] + r0 * -ty[i - 1], s.c0y = y[i - 1] + r0 * tx[i - 1];
  s.c1x = x[i] + r1 * -ty[i], s.c1y = y[i] + r1 * tx[i];
  s.t0x = tx[i - 1], s.t0y = ty[i - 1], s.chx = cx[i - 1], s.chy = cy[i - 1];
  // Each arc turns by less than a right angle, so it stays within the box of its chord
  // widened by its sagitta. Both arcs end (begin) at the angle of the chord about their
  // centres. Every sample lies on an arc to within the rounding of its angle (an angle of
  // at most pi + pi / 2), taken twice over. Both arcs count, whether samples fall on them
  // or not.
  const double j0x = s.c0x + s.r0 * static_cast<double>(s.chy);
  const double j0y = s.c0y - s.r0 * static_cast<double>(s.chx);
  const double j1x = s.c1x + s.r1 * static_cast<double>(s.chy);
  const double j1y = s.c1y - s.r1 * static_cast<double>(s.chx);
  float lo_x = std::min(s.x0, s.x1), hi_x = std::max(s.x0, s.x1);
  float lo_y = std::min(s.y0, s.y1), hi_y = std::max(s.y0, s.y1);
  // The same along the section's chord follows from each arc's reach across its own chord
  // (section_strip).
  auto chord_arc = [&](double ax, double ay, double bx, double by, double r, double phi) {
    const double dx = bx - ax, dy = by - ay, half2 = (dx * dx + dy * dy) / 4;
    const double big = std::fabs(r);
    const double sagitta = half2 >= big * big ? big : half2 / (big + std::sqrt(big * big - half2));
    const double rounding = 2 * (big * 1e-5 * (1 + std::fabs(phi)) +
                                 1e-5 * (std::fabs(ax) + std::fabs(ay) + std::fabs(bx) +
                                         std::fabs(by)) +
                                 1e-3);
    const double reach = sagitta + rounding;
    lo_x = std::min(lo_x, static_cast<float>(std::min(ax, bx) - reach));
    hi_x = std::max(hi_x, static_cast<float>(std::max(ax, bx) + reach));
    lo_y = std::min(lo_y, static_cast<float>(std::min(ay, by) - reach));
    hi_y = std::max(hi_y, static_cast<float>(std::max(ay, by) + reach));
    return sagitta + 1.5 * rounding;
  };
  constexpr double kPi = 3.14159265358979;
  constexpr double kMostAngle = kPi + kPi / 2;
  const double turned0 = chord_arc(s.x0, s.y0, j0x, j0y, s.r0, kMostAngle);
  const double turned1 = chord_arc(j1x, j1y, s.x1, s.y1, s.r1, kMostAngle);
  if (std::isfinite(j0x + j0y + j1x + j1y) && finite_box(lo_x, hi_x, lo_y, hi_y)) {
    s.xlo = lo_x, s.xhi = hi_x, s.ylo = lo_y, s.yhi = hi_y;
    s.j0x = j0x, s.j0y = j0y, s.j1x = j1x, s.j1y = j1y;
    s.turned0 = turned0, s.turned1 = turned1;
    s.strip_work = Section::kArcStrip;
    return;
  }
  // Else every sample lies on one of the two arcs, to within the rounding of its angle (an
  // angle of at most pi + alpha), and an arc runs no farther from its end than its length.
  s.arcs();
  const int n = s.samples;
  const bool on_second = n > 0 && n * static_cast<double>(step) > s.arc0;
  auto arc = [&](double px, double py, double r, double phi, double length) {
    const double reach = std::fabs(length) + std::fabs(r) * 1e-5 * (1 + std::fabs(phi)) +
                         1e-5 * (std::fabs(px) + std::fabs(py)) + 1e-3;
    grow(s, px - reach, px + reach, py - reach, py + reach);
  };
  if (n > 0) arc(s.x0, s.y0, s.r0, kPi + std::fabs(s.alpha0), s.arc0);
  if (on_second) arc(s.x1, s.y1, s.r1, kPi + std::fabs(s.alpha1), s.arc1);
}

// The biarc section from point i to i + 1 as biarc_section describes it, but for the arcs'
// centres (left to Section::centre) and with bounds that need neither: the side test's
// radii and sines and cosines, the tangents, and a rectangle along the chord that holds
// every sample.
//
// The two arcs meet where the tangent is parallel to the chord, so the first one rises
// from the chord to r0 (1 - c0) across it and the second falls back from r1 (1 - c1); each
// turns by less than a right angle (both cosines are at least the side test's), so along
// the chord the section runs forward from its first point to the next. It lies within
// the chord's length along the chord and between the chord and the higher of the two
// heights across it, on the side the first tangent leaves it to (the bend's sign gives
// that side: negative to the left of the chord). Every sample lies on an arc to within
// the rounding of its angle (an angle of at most pi + pi / 2) and of the arithmetic that
// gives the heights from the side test's sines and cosines (which are a unit pair only to
// within float rounding), both well within twice the rounding margin of biarc_section.
[[gnu::always_inline]] inline void bound_biarc_section(Section& s, int i, const float* x,
                                                      const float* y, const float* tx,
                                                      const float* ty, const float* cx,
                                                      const float* cy, const float* cl,
                                                      float step, int capacity) {
  float s0 = 0, s1 = 0, c0 = 0, c1 = 0;
  int bend = 0;
  const float chx = cx[i - 1], chy = cy[i - 1];
  tangent_side_test_(chx, chy, tx[i - 1], ty[i - 1], tx[i], ty[i], s0, s1, c0, c1, bend);
  if (bend == 0) return biarc_section(s, i, x, y, tx, ty, cx, cy, cl, step, capacity);
  const float length = cl[i - 1];
  double r0 = 0, r1 = 0;
  biarc_radii(s0, s1, c0, c1, length, r0, r1);
  // (Radii this small keep the centres finite for finite points and tangents; a value that
  // is not finite anywhere in the section makes one of them so. Both radii are positive
  // where the side test lets a section through: its cosines are below 1.)
  if (!(r0 > 0 && r1 > 0 && r0 < 1e30 && r1 < 1e30))
    return biarc_section(s, i, x, y, tx, ty, cx, cy, cl, step, capacity);
  const float px = x[i - 1], py = y[i - 1], qx = x[i], qy = y[i];
  const double height = std::max(r0 * (1.0 - c0), r1 * (1.0 - c1));
  constexpr double kMostAngle = 3.14159265358979 * 1.5;
  // (The chord of the tangent data is the unit chord and the length of the segment to
  // within float rounding, far inside this margin.)
  const double rounding =
      4 * (std::max(r0, r1) * 1e-5 * (1 + kMostAngle) +
           1e-5 * (std::fabs(px) + std::fabs(py) + std::fabs(qx) + std::fabs(qy) + 2 * height) +
           1e-3);
  const bool left = bend < 0;
  const double lift_lo = (left ? 0.0 : -height) - rounding;
  const double lift_hi = (left ? height : 0.0) + rounding;
  // The rectangle's box: its corners about the first point.
  const double ux = chx, uy = chy;
  const double au = -rounding, bu = length + rounding;
  const double ax = au * ux, ay = au * uy, bx = bu * ux, by = bu * uy;
  const double lx = -lift_lo * uy, ly = lift_lo * ux, hx = -lift_hi * uy, hy = lift_hi * ux;
  const float bx0 = static_cast<float>(px + (std::min(ax, bx) + std::min(lx, hx)));
  const float bx1 = static_cast<float>(px + (std::max(ax, bx) + std::max(lx, hx)));
  const float by0 = static_cast<float>(py + (std::min(ay, by) + std::min(ly, hy)));
  const float by1 = static_cast<float>(py + (std::max(ay, by) + std::max(ly, hy)));
  if (!finite_box(bx0, bx1, by0, by1))
    return biarc_section(s, i, x, y, tx, ty, cx, cy, cl, step, capacity);
  s.x0 = px, s.y0 = py, s.x1 = qx, s.y1 = qy;
  // (The rectangle holds both points; the box of the points is kept within it all the same.)
  s.xlo = std::min(std::min(px, qx), bx0), s.xhi = std::max(std::max(px, qx), bx1);
  s.ylo = std::min(std::min(py, qy), by0), s.yhi = std::max(std::max(py, qy), by1);
  set_biarc(s, bend, step, capacity, s0, s1, c0, c1, r0, r1, false);
  s.t0x = tx[i - 1], s.t0y = ty[i - 1], s.chx = chx, s.chy = chy;
  s.t1x = tx[i], s.t1y = ty[i];
  s.chord = length;
  s.lift_lo = lift_lo, s.lift_hi = lift_hi, s.rim = rounding;
  s.strip_work = Section::kLiftStrip;
}

// The sections of contour first .. last as exact_contour_points_ goes through them
// (tangents and kinds change as they do there). False when a value is not finite.
bool describe_contour(short* kinds, const float* x, const float* y, float* tx, float* ty, float* g,
                      float* cx, float* cy, float* cl, int first, int last, float step,
                      int capacity, LevelWork& out) {
  if (last <= first) return true;
  int i = first + 1;
  for (;;) {
    bool sampled = false;
    if (kinds[i - 1] == kCurve) {
      int s = i - 1;
      while (i < last && kinds[i - 1] == kCurve) ++i;
      if (i == s + 1) {
        kinds[i - 1] = 13;
      } else {
        curve_section_tangents_(s, i, first, last, kinds, x, y, tx, ty, g, cx, cy, cl);
        for (int j = s; j <= i - 1; ++j)
          biarc_section(out.add_section(), j, x, y, tx, ty, cx, cy, cl, step, capacity);
        sampled = true;
      }
    }
    if (!sampled) {
      Section& sec = out.add_section();
      set_chord(sec, x[i - 2], y[i - 2], x[i - 1], y[i - 1]);
      chord_strip(sec);
      float length = 0, ux = 0, uy = 0;
      vekto_(x[i - 2], y[i - 2], x[i - 1], y[i - 1], length, ux, uy);
      sec.k = sample_count(length, step, capacity);
      sec.samples = samples_below(length, static_cast<double>(step), sec.k);
    }
    ++i;
    if (i > last) return true;
  }
}

// Whether every value the tests take from a described section is finite.
bool section_finite(const Section& s) {
  if (!finite_box(s.xlo, s.xhi, s.ylo, s.yhi) || !finite_box(s.x0, s.y0, s.x1, s.y1)) return false;
  // (The arcs' angles and lengths are then finite too: atan2 of finite values, times
  // finite radii.)
  if (s.kind != Section::kBiarc) return true;
  if (!s.centred)  // (finite centres follow: bound_biarc_section keeps the radii small)
    return std::isfinite(s.u0) && std::isfinite(s.u1) && finite_box(s.t0x, s.t0y, s.chx, s.chy) &&
           finite_box(s.t1x, s.t1y, s.t1x, s.t1y);
  return std::isfinite(s.c0x) && std::isfinite(s.c0y) && std::isfinite(s.c1x) &&
         std::isfinite(s.c1y) && std::isfinite(s.u0) && std::isfinite(s.u1) &&
         finite_box(s.t0x, s.t0y, s.chx, s.chy);
}

// A section just described: its values checked, its heights kept for the ray tests.
void note_described(LevelWork& w, int idx) {
  Section& s = w.sections[idx];
  s.described = true;
  // (A section described for its bounds only is finite throughout: bound_biarc_section.)
  if (s.centred && !section_finite(s)) w.fall_back = true;
  if (w.heights_ready) {
    w.heights[2 * idx] = s.ylo;
    w.heights[2 * idx + 1] = s.yhi;
  }
}

// Describes the section at list position idx as describe_contour does, with the other
// sections of its curve run.
void describe_slot(LevelWork& w, int idx) {
  Section& s = w.sections[idx];
  if (s.described) return;
  const int i = s.point + 1;  // the segment from point i - 1 to point i
  if (s.run_b == 0) {
    if (s.lone) w.k[s.last - 1] = 13;
    set_chord(s, w.x[i - 2], w.y[i - 2], w.x[i - 1], w.y[i - 1]);
    chord_strip(s);
    float length = 0, ux = 0, uy = 0;
    vekto_(w.x[i - 2], w.y[i - 2], w.x[i - 1], w.y[i - 1], length, ux, uy);
    s.k = sample_count(length, w.step, w.capacity);
    s.samples = samples_below(length, static_cast<double>(w.step), s.k);
    note_described(w, idx);
    return;
  }
  // The whole run, whose tangents are worked out together. A run's tangents take nothing
  // from the other runs of the contour but, where the run ends in a corner that closes
  // the contour, the tangent at the contour's first point: the run starting there is
  // described first then, as describe_contour goes through the runs in order.
  const int a = s.run_a, b = s.run_b, first = s.first, last = s.last, slot0 = s.first_slot;
  if (w.k[b - 1] == 13 && (b >= last || w.k[b] < 13) && a != first) {
    const Section& head = w.sections[slot0];
    if (!head.described && head.run_b != 0 && head.run_a == first) describe_slot(w, slot0);
  }
  curve_section_tangents_(a, b, first, last, w.k, w.x, w.y, w.tx, w.ty, w.g, w.cx, w.cy, w.cl);
  for (int j = a; j <= b - 1; ++j) {
    const int at = slot0 + (j - first);
    bound_biarc_section(w.sections[at], j, w.x, w.y, w.tx, w.ty, w.cx, w.cy, w.cl, w.step,
                        w.capacity);
    note_described(w, at);
  }
}

// The rectangle that holds a section's samples: its own once described, else its
// segment's loose one.
const Strip& slot_strip(LevelWork& w, const Section& s) {
  return s.described ? section_strip(s) : loose_strip(w, w.k, w.x, w.y, s.point);
}

// Crossings of the ray from (tx, ty) with the sampled contour, by the rules of
// point_in_contour_; -1 inside, 1 outside.
int sampled_point_in_contour(LevelWork& w, const SampledContour& c, float px, float py) {
  if (!c.closed || c.sections == 0) return 1;
  if (py < c.ylo || py > c.yhi) return 1;
  // Beside the contour the ray meets it an even number of times (every section settles
  // as below, and around a closed contour the sides of its ends change evenly often).
  const float beside = 1e-6f * (1 + std::fabs(px) + std::fabs(c.xlo) + std::fabs(c.xhi));
  if (px > c.xhi + beside || px < c.xlo - beside) return 1;
  Section* secs = w.sections.data() + c.first_section;
  const float* heights = w.heights.data() + 2 * c.first_section;
  int crossings = 0;
  for (int j = 0; j < c.sections; ++j) {
    if (py < heights[2 * j] || py > heights[2 * j + 1]) continue;
    Section& s = secs[j];
    // A section wholly to one side of the point is settled without its samples. To the
    // right, no segment counts: none lies left of the point, and the side test of a
    // segment that passes the point's height puts the point left of it (the margin
    // keeps that sign clear of rounding). To the left, every segment that passes the
    // height counts and so does a vertex at the height between vertices on opposite
    // sides; with both ends of the section off the height that makes an odd number
    // exactly when its ends lie on opposite sides of it.
    const float margin = 1e-6f * (1 + std::fabs(px) + std::fabs(s.xlo) + std::fabs(s.xhi));
    if (s.xlo > px + margin) continue;
    if (s.xhi < px - margin && s.y0 != py && s.y1 != py) {
      if ((s.y0 < py) != (s.y1 < py)) ++crossings;
      continue;
    }
    if (!s.described) {
      // The same tests again with the section's own bounds.
      describe_slot(w, c.first_section + j);
      if (w.fall_back) return 1;
      --j;
      continue;
    }
    // The vertex before the section's first point, needed only when that point lies at
    // the point's height: the last but one of the previous section (of the last
    // section for the first).
    float qy = 0;
    if (s.y0 == py) {
      const int before = j > 0 ? j - 1 : c.sections - 1;
      describe_slot(w, c.first_section + before);
      if (w.fall_back) return 1;
      const Section& p = secs[before];
      p.arcs();
      if (p.samples == 0) {
        qy = p.y0;
      } else {
        float qx;
        p.sample(p.samples, qx, qy);
      }
    }
    const float* v = section_vertices(s);
    for (int i = 0; i <= s.samples; ++i) {
      const float x0 = v[2 * i], y0 = v[2 * i + 1], x1 = v[2 * i + 2], y1 = v[2 * i + 3];
      if ((y0 < py && y1 > py) || (y0 > py && y1 < py)) {
        if (x0 < px && x1 < px) {
          ++crossings;
        } else {
          const double l = (static_cast<double>(y1) - y0) * (static_cast<double>(px) - x0) -
                           (static_cast<double>(x1) - x0) * (static_cast<double>(py) - y0);
          if (y1 > y0 ? l > 0 : l < 0) ++crossings;
        }
      }
      if (y0 == py && x0 < px && (qy < py) != (y1 < py)) ++crossings;
      qy = y0;
    }
  }
  return (crossings & 1) ? -1 : 1;
}

// The points of a sampled contour, its sections' list positions set on the way.
int count_of(LevelWork& w, SampledContour& c) {
  if (c.count >= 0) return c.count;
  for (int i = c.first_section; i < c.first_section + c.sections; ++i) describe_slot(w, i);
  if (w.fall_back) return 1;
  int count = 1;
  for (int i = c.first_section; i < c.first_section + c.sections; ++i) {
    Section& s = w.sections[i];
    s.arcs();
    s.base = count - 1;
    count += 1 + s.samples;
  }
  return c.count = count;
}

// Point j (from 0) of a sampled contour.
void sampled_point(LevelWork& w, SampledContour& c, int j, float& px, float& py) {
  if (j == 0 && c.sections > 0) {
    px = w.sections[c.first_section].x0;
    py = w.sections[c.first_section].y0;
    return;
  }
  if (j >= count_of(w, c) - 1 || c.sections == 0) {
    px = c.last_x;
    py = c.last_y;
    return;
  }
  const Section* secs = w.sections.data() + c.first_section;
  int lo = 0, hi = c.sections - 1;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (secs[mid].base <= j) lo = mid;
    else hi = mid - 1;
  }
  secs[lo].vertex(j - secs[lo].base, px, py);
}


// No section box of contour a meets one of contour b: the sampled polygons, which lie in
// their sections' boxes, are apart.
// (A section not yet described is taken by its segment's loose bounds, which hold its
// samples too; where those meet the other's, it is described and tried again.)
bool apart(LevelWork& w, const SampledContour& a, const SampledContour& b) {
  // Only the sections of each that meet both contours' boxes can meet one of the other's.
  // (Each stretch of either polygon lies in its section's box and in its contour's box, so
  // where two stretches meet, both boxes of each hold the place: it lies where the contour
  // boxes overlap.) The boxes of b's sections are kept as they are now, four side by side:
  // a section described later holds its samples in both its boxes, so a box of p that
  // meets none of the kept ones meets none of the new ones either.
  float both[4];
  box_overlap(&a.xlo, &b.xlo, both);
  NearBoxes& near = w.near;
  near.fit(static_cast<std::size_t>(b.sections));
  near.n = 0;
  for (int j = b.first_section; j < b.first_section + b.sections; ++j) {
    const float* box = &w.sections[j].xlo;
    near.add_if(meets4(box, both), box, j);
  }
  near.close();
  if (near.n == 0) return true;
  for (int i = a.first_section; i < a.first_section + a.sections; ++i) {
    Section& p = w.sections[i];
    if (!meets4(&p.xlo, both)) continue;
    bool gone = false;  // p's own bounds keep it off the other contour
    for (int at = 0; at < near.n && !gone; at += 4)
      for (int bits = near.meets(at, &p.xlo); bits != 0 && !gone; bits &= bits - 1) {
        const int qi = near.id[at + __builtin_ctz(static_cast<unsigned>(bits))];
        Section& q = w.sections[qi];
        // The pair again with the bounds of each description.
        while (meets4(&q.xlo, &p.xlo) && strips_meet(slot_strip(w, p), slot_strip(w, q))) {
          if (p.described && q.described) return false;
          describe_slot(w, i);
          describe_slot(w, qi);
          if (w.fall_back) return true;
          if (!meets4(&p.xlo, both)) {
            gone = true;
            break;
          }
        }
      }
  }
  return true;
}

}  // namespace contour_sampling

using namespace contour_sampling;

namespace exact_contours {

SectionBoundCheck check_section_bound(float x0, float y0, float x1, float y1, float t0x,
                                      float t0y, float t1x, float t1y, float step) {
  const float x[2] = {x0, x1}, y[2] = {y0, y1}, tx[2] = {t0x, t1x}, ty[2] = {t0y, t1y};
  // The chord as the tangent data hold it (section_end_tangent_).
  float cx[2] = {1, 1}, cy[2] = {0, 0}, cl[2] = {0, 0};
  const double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(y1) - y0;
  const double l = std::sqrt(dx * dx + dy * dy);
  cl[0] = static_cast<float>(l);
  if (l != 0) cx[0] = static_cast<float>(dx / l), cy[0] = static_cast<float>(dy / l);
  const int capacity = 1 << 20;
  Section full, bounds;
  biarc_section(full, 1, x, y, tx, ty, cx, cy, cl, step, capacity);
  bound_biarc_section(bounds, 1, x, y, tx, ty, cx, cy, cl, step, capacity);
  SectionBoundCheck out;
  out.biarc = full.kind == Section::kBiarc;
  full.arcs();
  bounds.arcs();
  if (full.samples != bounds.samples || full.kind != bounds.kind) ++out.differ;
  const Strip& strip = section_strip(bounds);
  auto check = [&](float px, float py) {
    ++out.samples;
    const double ox = px - strip.cx, oy = py - strip.cy;
    const bool in_strip = std::fabs(ox * strip.ux + oy * strip.uy) <= strip.hu &&
                          std::fabs(oy * strip.ux - ox * strip.uy) <= strip.hn;
    const bool in_box =
        px >= bounds.xlo && px <= bounds.xhi && py >= bounds.ylo && py <= bounds.yhi;
    if (!strip.known || !in_strip || !in_box) ++out.outside;
  };
  check(x0, y0);
  check(x1, y1);
  for (int j = 1; j <= full.samples; ++j) {
    float px, py, qx, qy;
    full.sample(j, px, py);
    check(px, py);
    if (j <= bounds.samples) {
      bounds.sample(j, qx, qy);
      if (!(px == qx && py == qy)) ++out.differ;
    }
  }
  return out;
}
}  // namespace exact_contours
