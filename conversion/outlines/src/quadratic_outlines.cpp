// Quadratic TrueType outlines: QK runs are cut and sampled as for the Bezier
// approximation, BE sections are sampled along their cubics, and every sampled section
// is approximated by quadratic pieces with the conic strategy.
#include "quadratic_outlines.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "contour_to_bezier.h"
#include "outline_toolbox.h"
#include "qk_section_walk.h"
#include "section_fits.h"

using qk_section_walk::Out;

namespace {

// Largest |F| / |grad F| of the conic form with coefficients r, o, t over the samples
// (relative to (ox, oy)).
double form_error(int n, const float* sx, const float* sy, double ox, double oy, double cx,
                  double cy, double r, double o, double t) {
  double worst = 0;
  for (int i = 0; i < n; ++i) {
    const double X = sx[i] - ox, Y = sy[i] - oy;
    const double F = r * X * X + 2 * o * X * Y + t * Y * Y + 2 * cx * Y - 2 * cy * X;
    const double gx = 2 * (r * X + o * Y - cy), gy = 2 * (o * X + t * Y + cx);
    const double g = std::sqrt(gx * gx + gy * gy);
    if (g > 0) worst = std::max(worst, std::fabs(F) / g);
  }
  return worst;
}

double parabola_error_at(int n, const float* sx, const float* sy, double ox, double oy,
                         double cx, double cy, double dx, double dy) {
  const double L = 2 * (dx * cy - cx * dy);
  if (L == 0) return 0;
  const double e = dx - 2 * cx, h = dy - 2 * cy;
  return form_error(n, sx, sy, ox, oy, cx, cy, h * h / L, -e * h / L, e * e / L);
}

// The result of the conic strategy for one piece.
struct Conic {
  enum { kFail, kStraight, kOne, kTwo } result = kFail;
  double off_x[2] = {0, 0}, off_y[2] = {0, 0};
  double mid_x = 0, mid_y = 0;  // the on-curve point between two off-curve points
  int split = 0;                // the first sample of the second half
};

Conic conic_strategy(int n, const float* sx, const float* sy, float t0x, float t0y, float t1x,
                     float t1y, double tol) {
  Conic out;
  const double p0x = sx[0], p0y = sy[0];
  const double dx = sx[n - 1] - p0x, dy = sy[n - 1] - p0y;
  const double cr = double(t0x) * t1y - double(t0y) * t1x;
  double g = 0, err = 0, cx = 0, cy = 0;
  if (std::fabs(cr) <= 0.001) {
    if (double(t0x) * t1x + double(t0y) * t1y >= 0) {
      out.result = Conic::kStraight;
    }
    return out;  // opposite tangents: error 99
  }
  const double s = (t1y * dx - t1x * dy) / cr;
  cx = t0x * s;
  cy = t0y * s;
  const double V = (cy * dx - cx * dy) / 2;
  double S1 = 0, S2 = 0;
  for (int i = 1; i + 1 < n; ++i) {
    const double X = sx[i] - p0x, Y = sy[i] - p0y;
    const double A = (cy * X - cx * Y) / 2, B = (dx * Y - dy * X) / 2;
    S1 += B * B;
    S2 += 4 * A * (V - A - B);
  }
  if (S1 > 0 && S2 > 0) {
    const double w = std::sqrt(S1 / S2);
    if (w > 0.001) {
      err = conic_error(n, sx, sy, cx, cy, dx, dy, w);
      g = w / (w + 1);
      if (g > 0.75) {
        err = conic_error(n, sx, sy, cx, cy, dx, dy, 3.0);
        g = 0.75;
      }
    }
  }
  if (cx * dx + cy * dy < 0 || (dx - cx) * dx + (dy - cy) * dy < 0) {
    if (n >= 4) return out;  // error 99
    g = 0;
  }
  if (g == 0) {
    out.result = Conic::kStraight;
    return out;
  }
  if (err > tol) return out;
  if (2 * (dx * cy - cx * dy) == 0) {
    out.result = Conic::kStraight;
    return out;
  }
  if (parabola_error_at(n, sx, sy, p0x, p0y, cx, cy, dx, dy) <= tol) {
    out.result = Conic::kOne;
    out.off_x[0] = p0x + cx;
    out.off_y[0] = p0y + cy;
    return out;
  }
  // Split at the shoulder point M into two parabolas through P0, Q1, M and M, Q2, Pn.
  const double w = g / (1 - g);
  const double mx = (w * cx + dx / 2) / (w + 1), my = (w * cy + dy / 2) / (w + 1);
  const double q1x = w * cx / (1 + w), q1y = w * cy / (1 + w);
  const double q2x = (w * cx + dx) / (1 + w), q2y = (w * cy + dy) / (1 + w);
  const double reach = mx * mx + my * my;
  int m = 1;
  while (m < n - 1) {
    const double X = sx[m] - p0x, Y = sy[m] - p0y;
    if (X * X + Y * Y >= reach) break;
    ++m;
  }
  const double e1 = parabola_error_at(m, sx, sy, p0x, p0y, q1x, q1y, mx, my);
  const double e2 = parabola_error_at(n - m, sx + m, sy + m, p0x + mx, p0y + my, q2x - mx,
                                      q2y - my, dx - mx, dy - my);
  if (e1 <= tol && e2 <= tol) {
    out.result = Conic::kTwo;
    out.off_x[0] = p0x + q1x;
    out.off_y[0] = p0y + q1y;
    out.off_x[1] = p0x + q2x;
    out.off_y[1] = p0y + q2y;
    out.mid_x = p0x + mx;
    out.mid_y = p0y + my;
    out.split = m;
  }
  return out;
}

// Where a piece that is not straight after all is cut: at its inflection (where the
// turning of the sample tangents changes sign), else at its middle sample.
int cut_sample(int s, int e, const float* tx, const float* ty) {
  auto turn = [&](int i) {
    const double c = double(tx[i]) * ty[i + 1] - double(ty[i]) * tx[i + 1];
    return std::fabs(c) < 1e-7 ? 0 : (c > 0 ? 1 : -1);
  };
  int last = 0;
  for (int i = s; i < e; ++i) {
    const int t = turn(i);
    if (t == 0) continue;
    if (last != 0 && t != last && i > s) return i;
    last = t;
  }
  return (s + e) / 2;
}

}  // namespace

double parabola_error(const int& n, const float* sx, const float* sy, const double& cx,
                      const double& cy, const double& dx, const double& dy) {
  if (n < 1) return 0;
  return parabola_error_at(n, sx, sy, sx[0], sy[0], cx, cy, dx, dy);
}

double conic_error(const int& n, const float* sx, const float* sy, const double& cx,
                   const double& cy, const double& dx, const double& dy, const double& w) {
  if (n < 1) return 0;
  const double L = 2 * (dx * cy - cx * dy);
  if (L == 0 || w == 0) return 0;
  const double e = dx - 2 * cx, h = dy - 2 * cy, l = (1 - w * w) / (w * w);
  return form_error(n, sx, sy, sx[0], sy[0], cx, cy, (dy * dy * l + h * h) / L,
                    -(dx * dy * l + e * h) / L, (dx * dx * l + e * e) / L);
}

namespace {

// The quadratic p0, c, p2 as a cubic section (eight floats).
void quadratic_as_cubic(double p0x, double p0y, double cx, double cy, double p2x, double p2y,
                        float* p) {
  p[0] = float(p0x);
  p[1] = float(p0y);
  p[2] = float(p0x + 2.0 / 3 * (cx - p0x));
  p[3] = float(p0y + 2.0 / 3 * (cy - p0y));
  p[4] = float(p2x + 2.0 / 3 * (cx - p2x));
  p[5] = float(p2y + 2.0 / 3 * (cy - p2y));
  p[6] = float(p2x);
  p[7] = float(p2y);
}

}  // namespace

int fit_quadratic_pieces(const int& count, const float& scale, const float& tolerance,
                         const float* sx, const float* sy, const float* stx, const float* sty,
                         const int* source, short* out_kinds, float* out_x, float* out_y,
                         int* out_source, int& out_count, const int& capacity,
                         const CurveModel* model, bool keep_turns) {
  Out out{out_kinds, out_x, out_y, out_source, out_count, capacity, scale};
  const int N = count - 1;
  // A source point that lies further out in x or in y than the source points on either side
  // of it (the lowest point of a rounded v, the leftmost of a bowl) ends a piece: it stays
  // an on-curve point of its own, which the hints of the glyph hold on its zone or stem; a
  // piece across it would leave the hint without its point.
  auto kept = [&](int i) {
    if (!keep_turns || !source || source[i] < 0 || i <= 0 || i >= N) return false;
    int before = i - 1, after = i + 1;
    while (before > 0 && source[before] < 0) --before;
    while (after < N && source[after] < 0) ++after;
    auto turns = [&](const float* v) {
      const float d0 = v[i] - v[before], d1 = v[after] - v[i];
      return (d0 > 0 && d1 < 0) || (d0 < 0 && d1 > 0);
    };
    return turns(sx) || turns(sy);
  };
  auto limit = [&](int from) {
    int i = from + 1;
    while (i < N && !kept(i)) ++i;
    return i;
  };
  int s = 0, L = limit(0), e = L, k = 1;
  auto end_piece = [&](int n_off, const double* ox, const double* oy) {
    for (int i = 0; i < n_off; ++i)
      if (!out.put(14, ox[i], oy[i], -1)) return false;
    if (!out.put(15, sx[e], sy[e], source ? source[e] : -1)) return false;
    s = e;
    e = L = limit(s);
    k = 1;
    return true;
  };
  // Whether the piece from s to e (n_off off-curve points; with two, mid is the on-curve
  // point between them) keeps within the tolerance of the model between its samples.
  auto holds = [&](int n_off, const double* ox, const double* oy, double mid_x, double mid_y) {
    if (!model) return true;
    float p[16];
    int cubics = 1;
    if (n_off == 0) {
      quadratic_as_cubic(sx[s], sy[s], (double(sx[s]) + sx[e]) / 2, (double(sy[s]) + sy[e]) / 2,
                         sx[e], sy[e], p);
    } else if (n_off == 1) {
      quadratic_as_cubic(sx[s], sy[s], ox[0], oy[0], sx[e], sy[e], p);
    } else {
      quadratic_as_cubic(sx[s], sy[s], ox[0], oy[0], mid_x, mid_y, p);
      quadratic_as_cubic(mid_x, mid_y, ox[1], oy[1], sx[e], sy[e], p + 8);
      cubics = 2;
    }
    const int a = model->at[std::size_t(s)], b = model->at[std::size_t(e)];
    return piece_model_error_(*model, a, b, cubics, p, tolerance) <= tolerance;
  };
  auto shorten = [&]() {
    ++k;
    int next = s + int(std::lround(double(L - s) / k));
    if (k - 1 >= e || next >= e) next = e - 1;
    if (next <= s) next = s + 1;
    e = next;
  };
  while (s < N) {
    if (e - s == 1) {
      float ix, iy;
      double ox[1], oy[1];
      int n_off = 0;
      if (ray_line_intersection_(sx[s], sy[s], sx[e], sy[e], stx[s], sty[s], stx[e], sty[e], ix, iy)) {
        ox[0] = ix;
        oy[0] = iy;
        n_off = 1;
      }
      const int a = model ? model->at[std::size_t(s)] : 0, b = model ? model->at[std::size_t(e)] : 0;
      if (b - a >= 2 && !holds(n_off, ox, oy, 0, 0)) {
        // One sample step that strays from its curve: fitted to the model's points of it.
        ModelSamples m;
        model_samples_(*model, s, e, sx, sy, stx, sty, source, m);
        if (fit_quadratic_pieces(m.count(), scale, tolerance, m.x.data(), m.y.data(),
                                 m.tx.data(), m.ty.data(), m.source.data(), out_kinds, out_x,
                                 out_y, out_source, out_count, capacity) != 0)
          return 17;
        s = e;
        e = L = limit(s);
        k = 1;
        continue;
      }
      if (!end_piece(n_off, ox, oy)) return 17;
      continue;
    }
    const int n = e - s + 1;
    const Conic c = conic_strategy(n, sx + s, sy + s, stx[s], sty[s], stx[e], sty[e], tolerance);
    if (c.result == Conic::kStraight) {
      if (chord_sample_error_(n, sx + s, sy + s) <= tolerance && holds(0, nullptr, nullptr, 0, 0)) {
        if (!end_piece(0, nullptr, nullptr)) return 17;
      } else {
        e = cut_sample(s, e, stx, sty);  // not straight after all: fit both halves
      }
      continue;
    }
    if (c.result == Conic::kFail) {
      shorten();
      continue;
    }
    // The error measures of the conic strategy approximate the distance; the piece is
    // kept only when its samples lie within the tolerance of it.
    double err;
    if (c.result == Conic::kOne) {
      err = quadratic_sample_error_(n, sx + s, sy + s, sx[s], sy[s], float(c.off_x[0]),
                                    float(c.off_y[0]), sx[e], sy[e]);
    } else {
      const int m = c.split;
      err = std::max(quadratic_sample_error_(m, sx + s, sy + s, sx[s], sy[s], float(c.off_x[0]),
                                             float(c.off_y[0]), float(c.mid_x), float(c.mid_y)),
                     quadratic_sample_error_(n - m, sx + s + m, sy + s + m, float(c.mid_x),
                                             float(c.mid_y), float(c.off_x[1]),
                                             float(c.off_y[1]), sx[e], sy[e]));
    }
    if (err > tolerance || !holds(c.result == Conic::kOne ? 1 : 2, c.off_x, c.off_y, c.mid_x, c.mid_y)) {
      shorten();
      continue;
    }
    if (!end_piece(c.result == Conic::kOne ? 1 : 2, c.off_x, c.off_y)) return 17;
  }
  return 0;
}

void convert_qk_contour(const int& first, const int& last, const float& scale,
                        const short* kinds, const float* x, const float* y, float* w1,
                        float* w2, float* w3, float* w4, float* w5, float* w6,
                        const float& tolerance, short* out_kinds, float* out_x, float* out_y,
                        int* out_source, int& out_count, const int& capacity, int& status) {
  status = 0;
  if (first < 0 || last < first) return;
  Out out{out_kinds, out_x, out_y, out_source, out_count, capacity, scale};
  status = qk_section_walk::convert_sections(
      first, last, kinds, x, y, w1, w2, w3, w4, w5, w6, tolerance, out,
      [&](const qk_section_walk::Section&, const qk_section_walk::Samples& p) {
        return fit_quadratic_pieces(p.count, scale, tolerance, p.x, p.y, p.tx, p.ty, p.source,
                                    out_kinds, out_x, out_y, out_source, out_count, capacity,
                                    &p.model, true);
      });
}

void convert_be_outline(const short* kinds, const float* x, const float* y, const int& n,
                        const int& contours, const int* contour_ends, const float& scale,
                        const float& tolerance, short* out_kinds, float* out_x, float* out_y,
                        int* out_source, int& out_count, const int& capacity, int& status) {
  status = 0;
  Out out{out_kinds, out_x, out_y, out_source, out_count, capacity, scale};
  if (n <= 0) {
    if (!out.put(12, 0, 0, 0)) status = 17;
    return;
  }
  if (n == 1) {
    if (!out.put(kinds[0], x[0], y[0], 0)) status = 17;
    return;
  }
  constexpr int kSteps = 15;
  float sx[kSteps + 1], sy[kSteps + 1], stx[kSteps + 1], sty[kSteps + 1];
  int src[kSteps + 1];
  int first = 0;
  for (int c = 0; c < contours; ++c) {
    const int last = contour_ends[c];
    if (last >= n || last < first) break;
    if (last - first > 2) {
      for (int i = first; i <= last;) {
        const short kind = kinds[i];
        if (kind == 12 || kind == 13 || kind == 15) {
          if (!out.put(kind == 12 ? 12 : 15, x[i], y[i], i)) {
            status = 17;
            return;
          }
          ++i;
          continue;
        }
        if (kind != 14 || i == first || i + 2 > last || kinds[i + 1] != 14) {
          ++i;  // passed over
          continue;
        }
        const int a = i - 1, b = i + 2;
        const int one_based = a + 1;
        for (int k = 0; k <= kSteps; ++k) {
          const float t = float(k) / kSteps;
          float angle = 0;
          bezier_point_(x, y, one_based, t, sx[k], sy[k]);
          bezier_tangent_angle_(x, y, one_based, t, angle);
          stx[k] = std::cos(angle);
          sty[k] = std::sin(angle);
          src[k] = k == 0 ? a : (k == kSteps ? b : -1);
        }
        sx[0] = x[a];
        sy[0] = y[a];
        sx[kSteps] = x[b];
        sy[kSteps] = y[b];
        const bool same = stx[0] == stx[kSteps] && sty[0] == sty[kSteps];
        if (same && chord_sample_error_(kSteps + 1, sx, sy) <= tolerance) {
          if (!out.put(15, x[b], y[b], b)) {
            status = 17;
            return;
          }
        } else if (fit_quadratic_pieces(kSteps + 1, scale, tolerance, sx, sy, stx, sty, src,
                                        out_kinds, out_x, out_y, out_source, out_count,
                                        capacity) != 0) {
          status = 17;
          return;
        }
        i = b + 1;
      }
    }
    first = last + 1;
  }
}
