// Bezier approximation of QK contours: every run of curve points is cut into sections,
// sampled along the QK curve and fitted by as few cubic sections as the tolerance allows.
#include "bezier_approximation.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "contour_to_bezier.h"
#include "qk_section_walk.h"
#include "section_fits.h"
#include "section_measures.h"

using qk_section_walk::Out;

namespace {

// For unit vectors this is the sine of the angle between them.
float cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

}  // namespace

// The tangent intersection (ix, iy) and the end (x3, y3) are relative to the start (x0, y0). For a
// quarter circle from (0, 0) with intersection (1, 0), end (1, 1) and k = 0.4142, h is 0.5523 and
// the controls are (0.5523, 0) and (1, 0.4477).
void arc_to_bezier_controls(const float& x0, const float& y0, const float& ix, const float& iy,
                            const float& k, const float& x3, const float& y3, float& c1x,
                            float& c1y, float& c2x, float& c2y) {
  const float h = 4.0f / 3.0f * k;
  c1x = x0 + h * ix;
  c1y = y0 + h * iy;
  c2x = x0 + x3 + h * (ix - x3);
  c2y = y0 + y3 + h * (iy - y3);
}

// Mode 1 tries least squares before the tangent fit, other results go straight to the tangent fit.
// Mode 2 chooses by whether the section is a closing one.
int bezier_fit_mode(const int& mode, const float& tolerance, const int& closing) {
  if (tolerance == 555.0f) return 0;
  if (mode == 2) return closing ? 0 : 1;
  return mode;
}

// The error tells the caller what to do: negative means take the chord and ignore the controls, up
// to the tolerance means take the controls, above it means try a shorter piece.
void fit_one_bezier(const int& mode, const int& count, const float* sx, const float* sy,
                    const float& t0x, const float& t0y, const float& t1x, const float& t1y,
                    float& c1x, float& c1y, float& c2x, float& c2y, const float& tolerance,
                    const float& scale, float& error) {
  const int n = count;
  float ix = 1, iy = 1, k = 1, err = 0;
  bool found = false;
  if (mode == 1) {
    found = least_squares_bezier_fit_(n, sx, sy, t0x, t0y, t1x, t1y, ix, iy, k, err) == 1 &&
            k > 0 && k <= 0.75f && err <= tolerance;
  }
  if (!found) {
    // Clears what a rejected least-squares try left behind before the tangent fit.
    ix = 1;
    iy = 1;
    k = 1;
    err = 0;
    tangent_bezier_fit_(n, sx, sy, t0x, t0y, t1x, t1y, ix, iy, k, err);
  }
  const float p0x = sx[0], p0y = sy[0], p3x = sx[n - 1], p3y = sy[n - 1];
  // A straight piece only when the samples keep to the chord.
  auto straight = [&]() {
    error = chord_sample_error_(n, sx, sy) <= tolerance ? -1.0f : tolerance + 1;
  };
  if (k <= 0) return straight();
  // Above 0.75, h exceeds 1 and the controls would pass the tangent intersection.
  if (k > 0.75f) {
    error = tolerance + 1 + err;
    return;
  }
  arc_to_bezier_controls(p0x, p0y, ix - p0x, iy - p0y, k, p3x - p0x, p3y - p0y, c1x, c1y, c2x, c2y);
  // The section as it will be stored, scaled and rounded.
  float qx[4] = {round_half_away_(p0x * scale), round_half_away_(c1x * scale),
                 round_half_away_(c2x * scale), round_half_away_(p3x * scale)};
  float qy[4] = {round_half_away_(p0y * scale), round_half_away_(c1y * scale),
                 round_half_away_(c2y * scale), round_half_away_(p3y * scale)};
  float L, ux, uy, d1x, d1y, d2x, d2y;
  chord_length_direction_(qx[0], qy[0], qx[1], qy[1], L, d1x, d1y);
  chord_length_direction_(qx[0], qy[0], qx[3], qy[3], L, ux, uy);
  chord_length_direction_(qx[0], qy[0], qx[2], qy[2], L, d2x, d2y);
  // Rounding can flatten a shallow curve: controls (30, 0.4) and (60, 0.4) over a chord from (0,
  // 0) to (90, 0) round onto the chord, so the piece is judged as a line.
  if (std::fabs(cross(ux, uy, d1x, d1y)) < 0.001f && std::fabs(cross(ux, uy, d2x, d2y)) < 0.001f)
    return straight();
  float turn = 0;
  const int r = 1;
  bezier_turning_angle_(qx, qy, r, turn);
  if (std::fabs(turn) < 0.001f) return straight();
  error = err;
}

// Greedy: each piece first tries to reach the last sample and is shortened until it fits. Pieces
// are appended at out_count, and the start point is not written, only controls and end points.
void fit_bezier_run(const int& count, const float* sx, const float* sy, const float* stx,
                    const float* sty, const int* source, const float& scale,
                    const float& tolerance, short* out_kinds, float* out_x, float* out_y,
                    int* out_source, int& out_count, const int& capacity, int& status,
                    const int& mode, const int& closing, const CurveModel* model) {
  status = 0;
  Out out{out_kinds, out_x, out_y, out_source, out_count, capacity, scale};
  const int fit_mode = bezier_fit_mode(mode, tolerance, closing);
  const int last = count - 1;
  int start = 0;
  while (start < last) {
    int end = last;
    float c1x = 0, c1y = 0, c2x = 0, c2y = 0;
    bool controls = false;
    // Whether the piece from start to end keeps within the tolerance of the model between
    // its samples.
    auto holds = [&]() {
      if (!model) return true;
      float p[8] = {sx[start], sy[start], c1x, c1y, c2x, c2y, sx[end], sy[end]};
      // A line is checked as a cubic with its controls at the thirds of the chord.
      if (!controls) {
        p[2] = (2 * sx[start] + sx[end]) / 3;
        p[3] = (2 * sy[start] + sy[end]) / 3;
        p[4] = (sx[start] + 2 * sx[end]) / 3;
        p[5] = (sy[start] + 2 * sy[end]) / 3;
      }
      const int a = model->at[std::size_t(start)], b = model->at[std::size_t(end)], one = 1;
      return piece_model_error_(*model, a, b, one, p, tolerance) <= tolerance;
    };
    bool refit = false;  // one sample step that strays from its curve
    for (int i = 1;; ) {
      const int n = end - start + 1;
      if (n == 2) {
        controls = two_sample_bezier_fit_(n, sx + start, sy + start, stx[start], sty[start],
                                          stx[end], sty[end], c1x, c1y, c2x, c2y) == 1;
        // A single step cannot be shortened further, so it is refitted if the model has points
        // inside it and the piece strays from them.
        refit = model && model->at[std::size_t(end)] - model->at[std::size_t(start)] >= 2 &&
                !holds();
        break;
      }
      float err = 0;
      fit_one_bezier(fit_mode, n, sx + start, sy + start, stx[start], sty[start], stx[end],
                     sty[end], c1x, c1y, c2x, c2y, tolerance, scale, err);
      // Must be set before holds(), which reads it to choose between curve and chord.
      controls = err >= 0;
      if (err <= tolerance && holds()) break;
      ++i;
      // With 10 steps left the ends tried are 10, 5, 3, 2, 1: 10 / 4 rounds to 3, which is no
      // shorter, so end - 1 is used. The end falls on each pass, so the loop finishes.
      int next = start + int(std::lround(double(last - start) / i));
      if (i - 1 >= end || next >= end) next = end - 1;
      if (next <= start) next = start + 1;
      end = next;
    }
    if (refit) {
      // Fitted to the model's points of that step.
      ModelSamples m;
      model_samples_(*model, start, end, sx, sy, stx, sty, source, m);
      // No model is passed on, so the inner run cannot refit again. It writes the end point of the
      // step itself, hence no put here.
      fit_bezier_run(m.count(), m.x.data(), m.y.data(), m.tx.data(), m.ty.data(),
                     m.source.data(), scale, tolerance, out_kinds, out_x, out_y, out_source,
                     out_count, capacity, status, mode, closing);
      if (status != 0) return;
      start = end;
      continue;
    }
    // Controls are made points and carry source -1. When the output fills up, points already
    // written stay counted.
    if (controls && (!out.put(14, c1x, c1y, -1) || !out.put(14, c2x, c2y, -1))) {
      status = 17;
      return;
    }
    if (!out.put(15, sx[end], sy[end], source ? source[end] : -1)) {
      status = 17;
      return;
    }
    start = end;
  }
}

// Appends to the output, so out_count must hold a valid count on entry. The work arrays are
// indexed by contour point and must reach last.
void approximate_contour_beziers(const int& mode, const int& first, const int& last,
                                 const float& scale, const short* kinds, const float* x,
                                 const float* y, short* out_kinds, float* out_x, float* out_y,
                                 const int& capacity, int& out_count, float* w1, float* w2,
                                 float* w3, float* w4, float* w5, float* w6,
                                 const float& tolerance, int& status, int* out_source) {
  status = 0;
  if (first < 0 || last < first) return;
  Out out{out_kinds, out_x, out_y, out_source, out_count, capacity, scale};
  // Work arrays: tangent x, y, weights, chord x, y, length.
  status = qk_section_walk::convert_sections(
      first, last, kinds, x, y, w1, w2, w3, w4, w5, w6, tolerance, out,
      [&](const qk_section_walk::Section& sec, const qk_section_walk::Samples& p) {
        int st = 0;
        // Closed runs and sections ending at an extremum cut count as closing, which turns mode 2
        // into mode 0.
        const int closing = sec.closed_run || sec.snap_end ? 1 : 0;
        fit_bezier_run(p.count, p.x, p.y, p.tx, p.ty, p.source, scale, tolerance, out_kinds, out_x,
                       out_y, out_source, out_count, capacity, st, mode, closing, &p.model);
        // A non-zero value stops the walk and becomes the status of the whole call.
        return st;
      });
}

void contour_segment_lengths(const int& first, const int& last, const int& cf, const int& cl,
                             const short* kinds, const float* x, const float* y, float* dx,
                             float* dy, float* length) {
  run_chords_(first, last, cf, cl, kinds, x, y, dx, dy, length);
}
