// Contoured QK outlines back to Bezier sections: every curve run is cut at inflections,
// x and y extremes and former Bezier anchors; each piece is sampled along its biarcs and
// fitted by as few cubic sections as the tolerance allows.
#include "contour_to_bezier.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "char_geometry.h"
#include "section_measures.h"

// --- tangents of QK curve runs (the tangent model of the character geometry, counted
// from 0) ------------------------------------------------------------------------------

void curve_run_tangents_(int v, int u, int cf, int cl, const short* kinds, const float* x,
                         const float* y, float* tx, float* ty, float* w, float* cx, float* cy,
                         float* len, float min_cosine) {
  // The library behind these wrappers counts points from 1, so each index gains one while the
  // arrays are passed unshifted; point 0 here is point 1 there.
  const int a = v + 1, b = u + 1, f = cf + 1, l = cl + 1;
  curve_section_tangents_(a, b, f, l, kinds, x, y, tx, ty, w, cx, cy, len, min_cosine);
}

void closed_run_tangents_(int v, int u, const float* x, const float* y, float* tx, float* ty,
                          float* w, float* extra) {
  const int a = v + 1, b = u + 1;
  closed_curve_tangents_(a, b, x, y, tx, ty, w, extra);
}

void run_chords_(int v, int u, int cf, int cl, const short* kinds, const float* x,
                 const float* y, float* cx, float* cy, float* len) {
  const int a = v + 1, b = u + 1, f = cf + 1, l = cl + 1;
  section_end_tangent_(a, b, f, l, kinds, x, y, cx, cy, len);
}

// Coincident points get the direction (1, 0) with length 0, so the division is avoided and later
// code still reads a unit vector.
void chord_unit_(int i, int j, const float* x, const float* y, float* cx, float* cy,
                 float* len) {
  const float dx = x[j] - x[i], dy = y[j] - y[i];
  const float l = std::sqrt(dx * dx + dy * dy);
  len[i] = l;
  if (l == 0) {
    cx[i] = 1;
    cy[i] = 0;
  } else {
    cx[i] = dx / l;
    cy[i] = dy / l;
  }
}

// Last step of a tridiagonal solve, run from the highest index down. The raw value sx, sy is kept
// aside because row k-1 has to be reduced by the unnormalised solution: with tx[k] = 2 and w[k-1]
// = 0.5, tx[k-1] drops by 1 even though tx[k] itself is then stored as part of a unit vector.
void tangents_back_substitute_(int from, int down_to, float* tx, float* ty, const float* w) {
  for (int k = from; k >= down_to; --k) {
    const float sx = tx[k], sy = ty[k];
    const float l = std::sqrt(sx * sx + sy * sy);
    if (l > 0) {
      tx[k] = sx / l;
      ty[k] = sy / l;
    }
    if (k - 1 >= down_to) {
      tx[k - 1] -= w[k - 1] * sx;
      ty[k - 1] -= w[k - 1] * sy;
    }
  }
}

void balance_run_tangents_(int v, int u, const short* kinds, const float* x, const float* y,
                           float* tx, float* ty, float* w, float* sx, float* sy, float* len) {
  const int a = v + 1, b = u + 1;
  smooth_curve_tangents_(a, b, kinds, x, y, tx, ty, w, sx, sy, len);
}

// --- small measures --------------------------------------------------------------

void angle_to_pi_range_(float& a) {
  while (a > 3.14159f) a -= 6.28318f;
  while (a <= -3.14159f) a += 6.28318f;
}

// Halves move away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3.
float round_half_away_(const float& x) {
  return x >= 0 ? std::trunc(x + 0.5f) : std::trunc(x - 0.5f);
}

// Both controls lie on the lines from the end points to the apex, at the fraction 4/3 * e. For a
// conic of weight w, e is w / (w + 1): a parabola has e = 0.5 and fraction 2/3, and a quarter
// circle has w = 0.7071, e = 0.4142 and fraction 0.5523.
void bezier_controls_from_apex_(float p0x, float p0y, float ax, float ay, float p1x,
                                float p1y, float e, float& c1x, float& c1y, float& c2x,
                                float& c2y) {
  const float f = 4.0f / 3.0f * e;
  c1x = p0x + f * (ax - p0x);
  c1y = p0y + f * (ay - p0y);
  c2x = p1x + f * (ax - p1x);
  c2y = p1y + f * (ay - p1y);
}

namespace {

constexpr int kSamplesPerSection = 4;
// A longer piece makes the conversion return 17. With four inner samples per section plus the
// ends, k sections give 5k + 1 samples, so 511 at this limit.
constexpr int kMaxSections = 102;

// For unit vectors this is the sine of the angle from a to b; its sign tells the side to which b
// turns.
float cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }


struct Sample {
  float x, y, tx, ty;
  // Index of the input point, or -1 for a sample computed between two input points.
  int source;
};

// The conversion state of one contour.
class ContourConverter {
 public:
  // Keeps the caller's pointers without copying, so all arrays must outlive the converter. pos is
  // held by reference, which lets several contours append to one output.
  ContourConverter(int first, int last, float scale, short* kinds, const short* marks,
                   const float* x, const float* y, short* ok, float* ox, float* oy, int* os,
                   int capacity, int& pos, float* tx, float* ty, float* w, float* len,
                   float* cx, float* cy, float tol, const float* piece_tol, int* op)
      : first_(first), last_(last), scale_(scale), kinds_(kinds), marks_(marks), x_(x), y_(y),
        ok_(ok), ox_(ox), oy_(oy), os_(os), op_(op), capacity_(capacity), pos_(pos), tx_(tx),
        ty_(ty), w_(w), len_(len), cx_(cx), cy_(cy), base_tol_(tol), piece_tol_(piece_tol),
        tol_(tol) {}

  int run() {
    int i = first_;
    while (i <= last_) {
      // Points outside curve runs are written directly; kind 12 is kept and every other kind
      // becomes 15.
      if (kinds_[i] != 14) {
        piece_ = -1;
        if (!emit(kinds_[i] == 12 ? 12 : 15, x_[i], y_[i], i)) return 17;
        ++i;
        continue;
      }
      // A run starts at the point before its first 14, which has already been written, and ends at
      // the first other point or at the contour's last. For kinds 15 14 14 15 15 the run is 0 to
      // 3, and the scan resumes at 4.
      const int v = i - 1;
      int e = i;
      while (e < last_ && kinds_[e] == 14) ++e;
      if (v < first_) {  // a contour that begins with a curve point: cannot happen in QK
        piece_ = -1;
        if (!emit(15, x_[i], y_[i], i)) return 17;
        ++i;
        continue;
      }
      // Has to come before convert_run, which reads the tangents, chords and lengths this leaves
      // in the scratch arrays.
      curve_run_tangents_(v, e, first_, last_, kinds_, x_, y_, tx_, ty_, w_, cx_, cy_, len_);
      const int st = convert_run(v, e, v == first_ && e == last_);
      if (st != 0) return st;
      i = e + 1;
    }
    return 0;
  }

 private:
  bool emit(short kind, float px, float py, int source) {
    // pos_ is the index of the last point written, so the test is on the next slot. On failure
    // nothing is written and pos_ stays as it was.
    if (pos_ + 1 >= capacity_) return false;
    ++pos_;
    ok_[pos_] = kind;
    // Scaling happens on output only; samples, tangents and tolerances all stay in input units.
    ox_[pos_] = px * scale_;
    oy_[pos_] = py * scale_;
    os_[pos_] = source;
    if (op_ != nullptr) op_[pos_] = piece_;
    return true;
  }

  // End tangent of section j of the run ending at u.
  void end_tangent(int j, int u, float& t1x, float& t1y) const {
    // At a smooth joint both sections share the tangent stored at the point. At any other end the
    // arriving tangent is taken from two weight slots, u-2 and u-1; when u is too small for those
    // slots, the chord direction serves instead.
    if (kinds_[j + 1] == 14) {
      t1x = tx_[j + 1];
      t1y = ty_[j + 1];
    } else if (u >= 2) {
      t1x = w_[u - 2];
      t1y = w_[u - 1];
    } else {
      t1x = cx_[j];
      t1y = cy_[j];
    }
  }
  void start_tangent(int j, float& t0x, float& t0y) const {
    // A straight section takes its chord as tangent, so that its samples agree with the line
    // actually drawn.
    if (straight_[j - run_v_]) {
      t0x = cx_[j];
      t0y = cy_[j];
    } else {
      t0x = tx_[j];
      t0y = ty_[j];
    }
  }
  Biarc biarc(int j, int u) const {
    float t0x, t0y, t1x, t1y;
    // Reads tx_ and ty_ directly rather than through start_tangent, because the straight flags
    // that start_tangent needs are themselves derived from this result.
    t0x = tx_[j];
    t0y = ty_[j];
    end_tangent(j, u, t1x, t1y);
    return section_biarc(cx_[j], cy_[j], len_[j], t0x, t0y, t1x, t1y);
  }

  static int sgn(float a) { return (a > 0) - (a < 0); }
  bool opposite(int a, int b) const {
    // Only a strict change of sign in x or y counts; a zero component gives a product of 0 and
    // hides a reversal from this test.
    return sgn(cx_[a]) * sgn(cx_[b]) < 0 || sgn(cy_[a]) * sgn(cy_[b]) < 0;
  }

  int convert_run(int v, int u, bool closed) {
    // Must be set first: senses_ and straight_ are indexed relative to the run's start, and the
    // helpers subtract run_v_ to reach them.
    run_v_ = v;
    senses_.assign(std::size_t(u - v), 0);
    straight_.assign(std::size_t(u - v), 0);
    for (int j = v; j < u; ++j) {
      senses_[std::size_t(j - v)] = biarc(j, u).sense;
      if (senses_[std::size_t(j - v)] == 0) straight_[std::size_t(j - v)] = 1;
    }
    int s = v;
    bool after_extreme = false;
    while (s < u) {
      int first_sense = senses_[std::size_t(s - v)];
      int c = s + 1;
      bool at_extreme = false;
      for (;; ++c) {
        if (c >= u) {
          // The end of a closed run is treated like an extreme, so the tangent there may be
          // snapped just as at the run's start.
          at_extreme = closed;
          break;
        }
        // marks_ still holds the kinds from before 10014 was rewritten to 14, so former anchors
        // can be recognised. Such a cut leaves at_extreme false and the tangent unsnapped.
        if (marks_[c] == 10014) break;
        const int sc = senses_[std::size_t(c - v)];
        // A change of bend sense is an inflection. Straight sections do not cut, and a change in
        // the run's very last section is tolerated, leaving that section in the current piece.
        if (first_sense != 0 && sc != 0 && sc != first_sense && c != u - 1) break;
        bool extreme = opposite(c - 1, c);
        // Looks across an axis-parallel chord. For directions (0.6, 0.8), (1, 0), (0.6, -0.8) no
        // neighbouring pair shows a reversal in y, but the first and third do, so the cut falls at
        // the end of the flat chord.
        if (!extreme && (cx_[c - 1] == 0 || cy_[c - 1] == 0) && c - 2 >= s)
          extreme = opposite(c - 2, c);
        if (extreme) {
          at_extreme = true;
          break;
        }
        // Leading straight sections leave the sense open; the first bent section fixes it for the
        // rest of the piece.
        if (first_sense == 0) first_sense = sc;
      }
      const int k = c - s;
      piece_ = s;
      // Piece tolerances are looked up by the input index of the piece's first point, not by a
      // running piece number.
      tol_ = piece_tol_ != nullptr ? piece_tol_[s] : base_tol_;
      if (tol_ <= 0) {  // the piece as its points, joined by straight sections
        for (int j = s + 1; j <= c; ++j)
          if (!emit(15, x_[j], y_[j], j)) return 17;
        after_extreme = at_extreme;
        s = c;
        continue;
      }
      if (k == 1 && senses_[std::size_t(s - v)] == 0) {
        if (!emit(15, x_[c], y_[c], c)) return 17;
      } else {
        if (k > kMaxSections) return 17;
        std::vector<Sample> smp;
        sample(s, c, u, smp);
        // The extreme that ended the previous piece also begins this one, so both sides are
        // snapped and their tangents still meet smoothly.
        if ((s == v && closed) || after_extreme) snap(smp.front());
        if (at_extreme) snap(smp.back());
        const Sample& a = smp.front();
        const Sample& b = smp.back();
        // The comparison is exact: a piece whose two end tangents are identical is written as one
        // straight section.
        if (a.tx != b.tx || a.ty != b.ty) {
          if (!fit(smp)) return 17;
        } else if (!emit(15, x_[c], y_[c], c)) {
          return 17;
        }
      }
      after_extreme = at_extreme;
      s = c;
    }
    return 0;
  }

  static void snap(Sample& p) {
    // 0.999 is the cosine of about 2.6 degrees. A tangent that close to an axis is made exactly
    // parallel to it, keeping its direction, so the extreme stays exact in the output.
    if (std::fabs(p.tx) > 0.999f) {
      p.tx = p.tx > 0 ? 1.f : -1.f;
      p.ty = 0;
    } else if (std::fabs(p.ty) > 0.999f) {
      p.tx = 0;
      p.ty = p.ty > 0 ? 1.f : -1.f;
    }
  }

  // Samples of sections s .. c-1: 4 inside each, plus both ends.
  void sample(int s, int c, int u, std::vector<Sample>& out) const {
    // Each section adds its start point and inner samples but not its end, which the next section
    // adds as its own start. This avoids duplicates at joints; the final point is added after the
    // loop.
    for (int j = s; j < c; ++j) {
      float t0x, t0y;
      start_tangent(j, t0x, t0y);
      out.push_back({x_[j], y_[j], t0x, t0y, j});
      const Biarc b = straight_[std::size_t(j - run_v_)] ? Biarc{} : biarc(j, u);
      float t1x = 0, t1y = 0;
      if (b.sense != 0) end_tangent(j, u, t1x, t1y);
      sample_section(b, x_[j], y_[j], tx_[j], ty_[j], x_[j + 1], y_[j + 1], t1x, t1y, cx_[j], cy_[j],
                     kSamplesPerSection + 1,
                     [&](float px, float py, float qx, float qy) { out.push_back({px, py, qx, qy, -1}); });
    }
    float tx, ty;
    if (straight_[std::size_t(c - 1 - run_v_)]) {
      tx = cx_[c - 1];
      ty = cy_[c - 1];
    } else {
      end_tangent(c - 1, u, tx, ty);
    }
    out.push_back({x_[c], y_[c], tx, ty, c});
  }

  // Conic through the samples a .. b with the end tangents: weight e and error.
  void conic_fit(const std::vector<Sample>& p, int a, int b, float& e, float& err) const {
    // An e of 0 tells fit_section that no curve is needed, while a large err makes it ask for a
    // shorter stretch.
    e = 0;
    err = 0;
    const float p0x = p[std::size_t(a)].x, p0y = p[std::size_t(a)].y;
    const float dx = p[std::size_t(b)].x - p0x, dy = p[std::size_t(b)].y - p0y;
    const float t0x = p[std::size_t(a)].tx, t0y = p[std::size_t(a)].ty;
    const float t1x = p[std::size_t(b)].tx, t1y = p[std::size_t(b)].ty;
    const float tc = cross(t0x, t0y, t1x, t1y);
    // Nearly parallel tangents have no usable crossing. In the same direction they count as a
    // line; in opposite directions the e of 1 exceeds the 0.75 limit in fit_section and forces a
    // split.
    if (std::fabs(tc) <= 0.001f) {
      if (t0x * t1x + t0y * t1y > 0) {
        e = 0;
      } else {
        e = 1.0f;
        err = 99.0f;
      }
      return;
    }
    // Distance from the first sample along its tangent to the crossing of the two tangents, the
    // apex. ax and ay are relative to the first sample.
    const float sa = cross(dx, dy, t1x, t1y) / tc;
    const float ax = sa * t0x, ay = sa * t0y;
    double S1 = 0, S2 = 0;
    const double k = (double(ay) * dx - double(ax) * dy) / 2;
    for (int i = a + 1; i < b; ++i) {
      const double qx = p[std::size_t(i)].x - p0x, qy = p[std::size_t(i)].y - p0y;
      // aa, bb and k - aa - bb are the areas into which a sample divides the triangle of end
      // points and apex. On a conic bb * bb = 4 * w * w * aa * (k - aa - bb), so the ratio of the
      // sums estimates the squared weight. For a parabola's midpoint the areas are k/4, k/2 and
      // k/4, which gives weight 1 and e = 0.5.
      const double aa = (ay * qx - ax * qy) / 2;
      const double bb = (dx * qy - dy * qx) / 2;
      S1 += bb * bb;
      S2 += 4 * aa * (k - aa - bb);
    }
    // Without inner samples both sums are 0, and e keeps its value of 0.
    if (S1 != 0 && S2 != 0) {
      const double ratio = S1 / S2;
      const float wgt = ratio < 0 ? 1.0f : float(std::sqrt(ratio));
      if (wgt > 0.001f) {
        err = conic_error(p, a, b, ax, ay, wgt);
        e = wgt / (wgt + 1);
        // e = 0.75 corresponds to weight 3 and puts both controls on the apex; beyond it they
        // would overshoot. The error is measured again because the weight has changed.
        if (e > 0.75f) {
          err = conic_error(p, a, b, ax, ay, 3.0f);
          e = 0.75f;
        }
      }
    }
    // The apex must project inside the chord.
    const bool inside = ax * dx + ay * dy >= 0 && (dx - ax) * dx + (dy - ay) * dy >= 0;
    // With fewer than four samples the stretch becomes a line; a longer one gets an error that
    // makes any tolerance below 99 split it.
    if (!inside) {
      if (b - a + 1 < 4) e = 0;
      else err = 99.0f;
    }
  }

  static float conic_error(const std::vector<Sample>& p, int a, int b, float ax, float ay,
                           float wgt) {
    const double p0x = p[std::size_t(a)].x, p0y = p[std::size_t(a)].y;
    const double dx = p[std::size_t(b)].x - p0x, dy = p[std::size_t(b)].y - p0y;
    const double h = 2 * (dx * ay - dy * ax);
    if (h == 0) return 0;
    // Zero for weight 1, where the quadratic part of F becomes a perfect square, as it must for a
    // parabola.
    const double l = (1 - double(wgt) * wgt) / (double(wgt) * wgt);
    const double mx = dx - 2 * ax, my = dy - 2 * ay;
    const double r = -(dx * dy * l + mx * my) / h;
    const double t = (dy * dy * l + my * my) / h;
    const double u = (dx * dx * l + mx * mx) / h;
    double worst = 0;
    for (int i = a; i <= b; ++i) {
      const double qx = p[std::size_t(i)].x - p0x, qy = p[std::size_t(i)].y - p0y;
      // F is the implicit equation of the conic with the first sample as origin, hence no constant
      // term. F divided by the length of its gradient approximates the distance to the curve.
      const double F = 2 * r * qx * qy + u * qy * qy + t * qx * qx + 2 * ax * qy - 2 * ay * qx;
      // This is the gradient turned by a right angle; only its length is used.
      const double gx = 2 * (ax + u * qy + r * qx), gy = 2 * (ay - t * qx - r * qy);
      const double g = std::sqrt(gx * gx + gy * gy);
      if (g > 0) worst = std::max(worst, std::fabs(F) / g);
    }
    return float(worst);
  }

  // Fit of one longer section a .. b: error (-1: no curve) and the control points.
  float fit_section(const std::vector<Sample>& p, int a, int b, float& c1x, float& c1y,
                    float& c2x, float& c2y) const {
    float e = 0, err = 0;
    conic_fit(p, a, b, e, err);
    // The -1 passes the caller's tolerance test, so the stretch is accepted and written as a line.
    // Controls are set only once the error is within tolerance.
    if (e <= 0) return -1;
    if (e > 0.75f) return tol_ + 1;
    if (err > tol_) return err;
    const Sample& P0 = p[std::size_t(a)];
    const Sample& P1 = p[std::size_t(b)];
    const float tc = cross(P0.tx, P0.ty, P1.tx, P1.ty);
    const float sa = cross(P1.x - P0.x, P1.y - P0.y, P1.tx, P1.ty) / tc;
    const float ax = P0.x + sa * P0.tx, ay = P0.y + sa * P0.ty;
    bezier_controls_from_apex_(P0.x, P0.y, ax, ay, P1.x, P1.y, e, c1x, c1y, c2x, c2y);
    // Quality of the section as it will be stored.
    float qx[4] = {round_half_away_(P0.x * scale_), round_half_away_(c1x * scale_),
                   round_half_away_(c2x * scale_), round_half_away_(P1.x * scale_)};
    float qy[4] = {round_half_away_(P0.y * scale_), round_half_away_(c1y * scale_),
                   round_half_away_(c2y * scale_), round_half_away_(P1.y * scale_)};
    float L, ux, uy, d1x, d1y, d2x, d2y;
    vekto_(qx[0], qy[0], qx[1], qy[1], L, d1x, d1y);
    vekto_(qx[0], qy[0], qx[3], qy[3], L, ux, uy);
    vekto_(qx[0], qy[0], qx[2], qy[2], L, d2x, d2y);
    // If rounding puts both controls on the chord, a curve would have no visible effect and the
    // section is reported as straight.
    if (std::fabs(cross(ux, uy, d1x, d1y)) < 0.001f && std::fabs(cross(ux, uy, d2x, d2y)) < 0.001f)
      return -1;
    float turn = 0;
    const int r = 1;
    bezier_turning_angle_(qx, qy, r, turn);
    if (std::fabs(turn) < 0.001f) return -1;
    return err;
  }

  // One sample interval: the controls from the crossing of the tangent lines.
  static bool from_tangents(const Sample& P0, const Sample& P1, float& c1x, float& c1y,
                            float& c2x, float& c2y) {
    float ax, ay;
    // Without a usable crossing there are no controls, and fit writes this interval as a straight
    // section.
    if (!ray_line_intersection_(P0.x, P0.y, P1.x, P1.y, P0.tx, P0.ty, P1.tx, P1.ty, ax, ay))
      return false;
    bezier_controls_from_apex_(P0.x, P0.y, ax, ay, P1.x, P1.y, 1.0f, c1x, c1y, c2x, c2y);
    return true;
  }

  bool fit(const std::vector<Sample>& p) {
    // Greedy search: from each start the whole remainder is tried first, then a half, a third and
    // so on, until a stretch fits. With 20 intervals left the ends tried are 20, 10, 7, 5, 4, 3, 2
    // and 1.
    const int G = int(p.size()) - 1;
    int start = 0;
    while (start < G) {
      int end = G, divisor = 1;
      float c1x = 0, c1y = 0, c2x = 0, c2y = 0;
      bool controls = false;
      for (;;) {
        if (end - start == 1) {
          controls = from_tangents(p[std::size_t(start)], p[std::size_t(end)], c1x, c1y, c2x,
                                   c2y);
          break;
        }
        const float err = fit_section(p, start, end, c1x, c1y, c2x, c2y);
        if (err <= tol_) {
          controls = err >= 0;
          break;
        }
        ++divisor;
        int next = start + int(std::lround(double(G - start) / divisor));
        // Rounding can repeat the previous end, as 20/6 and 20/7 both give 3. These two limits
        // make the end shrink on every pass yet stay beyond start, so the loop terminates at a
        // single interval at the latest.
        if (next >= end) next = end - 1;
        if (next <= start) next = start + 1;
        end = next;
      }
      if (controls) {
        if (!emit(14, c1x, c1y, -1) || !emit(14, c2x, c2y, -1)) return false;
      }
      const Sample& q = p[std::size_t(end)];
      // The start point is not written here, since the previous section or piece has already done
      // so. An end that falls on an inner sample carries source -1.
      if (!emit(15, q.x, q.y, q.source)) return false;
      start = end;
    }
    return true;
  }

  const int first_, last_;
  const float scale_;
  short* kinds_;
  const short* marks_;
  const float* x_;
  const float* y_;
  short* ok_;
  float* ox_;
  float* oy_;
  int* os_;
  int* op_;
  const int capacity_;
  int& pos_;
  float *tx_, *ty_, *w_, *len_, *cx_, *cy_;
  const float base_tol_;
  const float* piece_tol_;
  // Tolerance of the current piece, set by convert_run before fitting.
  float tol_;
  // Input index of the current piece's first point, or -1 for points outside curve runs.
  int piece_ = -1;
  int run_v_ = 0;
  std::vector<int> senses_;
  std::vector<char> straight_;
};

}  // namespace

int ray_line_intersection_(const float& x0, const float& y0, const float& x1, const float& y1,
                           const float& t0x, const float& t0y, const float& t1x,
                           const float& t1y, float& ix, float& iy) {
  float L, ux, uy;
  vekto_(x0, y0, x1, y1, L, ux, uy);
  const float a0 = cross(ux, uy, t0x, t0y), a1 = cross(ux, uy, t1x, t1y);
  if (std::fabs(a0) <= 0.001f || std::fabs(a1) <= 0.001f) return 0;
  const float tc = cross(t0x, t0y, t1x, t1y);
  if (tc == 0) return 0;
  // The tangents must leave the chord on opposite sides, as in a simple arc. For the chord (0,0)
  // to (2,0) with tangents (0.707, 0.707) and (0.707, -0.707), sa is 1.414 and the crossing is (1,
  // 1).
  if (a0 * a1 >= 0) return 0;
  const float sa = cross(x1 - x0, y1 - y0, t1x, t1y) / tc;
  ix = x0 + sa * t0x;
  iy = y0 + sa * t0y;
  return 1;
}

int section_bend_sense_(int i, int u, const short* kinds, const float* tx, const float* ty,
                        const float* w, const float* cx, const float* cy, const float* len) {
  float t1x, t1y;
  // Same choice of end tangent as in the converter, but without the chord fallback: u must be at
  // least 2 when section i ends at a point that is not a 14.
  if (kinds[i + 1] == 14) {
    t1x = tx[i + 1];
    t1y = ty[i + 1];
  } else {
    t1x = w[u - 2];
    t1y = w[u - 1];
  }
  return section_biarc(cx[i], cy[i], len[i], tx[i], ty[i], t1x, t1y).sense;
}

void convert_contour_to_be_(const int& first, const int& last, const float& scale,
                            short* kinds, const float* x, const float* y, short* out_kinds,
                            float* out_x, float* out_y, const int& capacity, int& pos,
                            float* s1, float* s2, float* s3, float* s4, float* s5, float* s6,
                            const float& tolerance, int& status, int* out_source,
                            const float* piece_tolerance, int* out_piece) {
  status = 0;
  std::vector<short> copy;
  const short* marks = kinds;
  try {
    // Copies from index 0 rather than from first, so that marks and kinds share the same indices.
    // It has to precede the rewriting of 10014 below, which changes the caller's array for good.
    copy.assign(kinds, kinds + last + 1);
    marks = copy.data();
  } catch (const std::bad_alloc&) {
    // Conversion continues without the copy; marks then refers to the rewritten kinds, and former
    // anchors cause no cuts.
    std::fputs("malloc failed , not enough memory\n", stdout);
  }
  for (int i = first; i < last; ++i)
    if (kinds[i] == 10014) kinds[i] = 14;
  if (kinds[last] == 10014) kinds[last] = 14;
  // Scratch: tangent x, y, weights (with the stashed end tangent), chord length, x, y.
  ContourConverter conv(first, last, scale, kinds, marks, x, y, out_kinds, out_x, out_y,
                        out_source, capacity, pos, s1, s2, s3, s4, s5, s6, tolerance,
                        piece_tolerance, out_piece);
  status = conv.run();
}

int convert_section_points_(short* kinds, const float* x, const float* y, const int& n,
                            const int& contours, const int* last_index, float* s1, float* s2,
                            float* s3, float* s4, float* s5, float* s6, const float& scale,
                            const float& tolerance, short* out_kinds, float* out_x,
                            float* out_y, int* out_source, int& out_count,
                            const int& capacity) {
  return convert_section_points_by_piece_(kinds, x, y, n, contours, last_index, s1, s2, s3, s4,
                                          s5, s6, scale, tolerance, nullptr, out_kinds, out_x,
                                          out_y, out_source, nullptr, out_count, capacity);
}

int convert_section_points_by_piece_(short* kinds, const float* x, const float* y,
                                     const int& n, const int& contours, const int* last_index,
                                     float* s1, float* s2, float* s3, float* s4, float* s5,
                                     float* s6, const float& scale, const float& tolerance,
                                     const float* piece_tolerance, short* out_kinds,
                                     float* out_x, float* out_y, int* out_source,
                                     int* out_piece, int& out_count, const int& capacity) {
  out_count = 0;
  // Comes first because the special cases below write slot 0 without a further test.
  if (capacity < 1) return 17;
  if (n <= 0) {
    out_kinds[0] = 12;
    out_x[0] = 0;
    out_y[0] = 0;
    out_source[0] = 0;
    if (out_piece != nullptr) out_piece[0] = -1;
    out_count = 1;
    return 0;
  }
  if (n == 1) {
    out_kinds[0] = kinds[0];
    out_x[0] = x[0] * scale;
    out_y[0] = y[0] * scale;
    out_source[0] = 0;
    if (out_piece != nullptr) out_piece[0] = -1;
    out_count = 1;
    return 0;
  }
  // pos starts at -1 so that the first emitted point lands in slot 0.
  int pos = -1, status = 0;
  int first = 0;
  for (int c = 0; c < contours; ++c) {
    const int last = last_index[c];
    // last_index must ascend and stay below n. An entry that breaks this ends the loop, keeping
    // the contours converted so far and the current status.
    if (last >= n || last < first) break;
    // Contours of fewer than four points produce no output. With last_index 5, 8, 14 the middle
    // one, points 6 to 8, is skipped.
    if (last - first + 1 >= 4) {
      convert_contour_to_be_(first, last, scale, kinds, x, y, out_kinds, out_x, out_y, capacity,
                             pos, s1, s2, s3, s4, s5, s6, tolerance, status, out_source,
                             piece_tolerance, out_piece);
      if (status != 0) break;
    }
    first = last + 1;
  }
  // Set on failure too, so the caller can see how many points were written before the stop.
  out_count = pos + 1;
  return status;
}

Biarc section_biarc(float chx, float chy, float L, float t0x, float t0y, float t1x, float t1y,
                    float min_cosine) {
  Biarc b;
  float s0 = 0, s1 = 0, c0 = 0, c1 = 0;
  int bend = 0;
  tangent_side_test_(chx, chy, t0x, t0y, t1x, t1y, s0, s1, c0, c1, bend, min_cosine);
  // The early returns leave sense at its default; callers test sense before using the radii or
  // angles.
  if (bend == 0 || L <= 0) return b;
  const float da = 1 - c0;
  if (da == 0) return b;
  // The two arcs meet in a tangent parallel to the chord. Equal heights there require ra * (1 -
  // c0) = rb * (1 - c1), and together they must span the chord: ra * s0 + rb * s1 = L. With s0 =
  // s1 = 0.6, c0 = c1 = 0.8 and L = 12, m is 1 and both radii are 10.
  const float m = (1 - c1) / da;
  const float den = m * s0 + s1;
  if (den == 0) return b;
  b.rb = L / den;
  b.ra = b.rb * m;
  if (b.ra == 0 || b.rb == 0 || !std::isfinite(b.ra) || !std::isfinite(b.rb)) return b;
  b.sense = bend;
  b.fa = std::atan2(s0, c0);
  b.fb = std::atan2(s1, c1);
  return b;
}
