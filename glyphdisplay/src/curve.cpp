// The display form of the QK curve: chord-length cubic spline tangents, the
// correction of unwanted inflections, and every span drawn as two circular arcs.
#include <cmath>
#include <vector>

#include "feylon.h"
#include "feylon_internal.h"
#include "global_memory.h"
#include "heptal.h"

namespace feylon::detail {

namespace {
// A direction as cosine and sine. While a tangent system is being solved the pair is an unscaled
// unknown, so unit length holds only after the scaling steps.
struct Vec {
  float c, s;
};
// T and SetT work on the tangents at the points; U is the chord leaving point i, valid only once
// distance has filled that entry.
inline Vec T(int i) { return {pc[i], ps[i]}; }
inline void SetT(int i, Vec v) { pc[i] = v.c; ps[i] = v.s; }
inline Vec U(int i) { return {pc0[i], ps0[i]}; }

// Unit direction from point i to point j, (1, 0) for an exact zero chord.
Vec UnitChord(int i, int j) {
  const float dx = pfx[j] - pfx[i], dy = pfy[j] - pfy[i];
  const float l = std::sqrt(dx * dx + dy * dy);
  if (l == 0.0f) return {1.0f, 0.0f};
  return {dx / l, dy / l};
}

// Saves the end tangent of a section that ends in a corner point.
void SaveCorner(int b) {
  // The elimination factors in pg are spent by now, so two of them carry the tangent to
  // CreateXYContourCoord, which reads it back after spline4c may have replaced the one at b. With
  // b below 2 the indices would be negative.
  if (b >= 2) {
    pg[b - 2] = pc[b];
    pg[b - 1] = ps[b];
  }
}
}  // namespace

void Append(bool logical, float x, float y, DisplayParameter* dp) {
  if (!logical) {
    DisplayRoutine().lgelinBuffer(x, y, dp);
    return;
  }
  if (!dp || dp->nPoints < 0 || dp->nCapacity < 0) return;
  // A point takes two 32-bit ints, 8 bytes, so 32768 more bytes hold the 4096 points added to
  // nCapacity.
  if (dp->nPoints + 1 >= dp->nCapacity) {
    const SIZE_T bytes = static_cast<SIZE_T>(dp->nCapacity) * 8 + 32768;
    ResizeMemory(&dp->hPoints, bytes);
    dp->nCapacity += 4096;
  }
  // The block's real size decides: without room the point is dropped and neither count moves.
  if (!dp->hPoints || GlobalSize(dp->hPoints) < static_cast<SIZE_T>(dp->nPoints + 1) * 8) return;
  HandleClass lock(dp->hPoints, 1);
  auto* pts = static_cast<std::int32_t*>(lock.Lock());
  pts[2 * dp->nPoints] = static_cast<std::int32_t>(std::trunc(dp->xFactor * x));
  pts[2 * dp->nPoints + 1] = static_cast<std::int32_t>(std::trunc(dp->yFactor * y));
  ++dp->nPoints;
  ++iCountOfPoints;
}

// Entry i takes the chord to j, which need not be i + 1; vekto4c relies on this at the end of a
// contour.
void distance(int i, int j) {
  const float dx = pfx[j] - pfx[i], dy = pfy[j] - pfy[i];
  const float l = std::sqrt(dx * dx + dy * dy);
  pds[i] = l;
  if (l == 0.0f) {
    pc0[i] = 1.0f;
    ps0[i] = 0.0f;
  } else {
    pc0[i] = dx / l;
    ps0[i] = dy / l;
  }
}

void vekto4c(int a, int b, int cs, int ce) {
  // spline4c takes the chord before a as the direction at a tangent point, so that chord is filled
  // too, unless a opens the contour.
  const int s = (pk[a] == kTangentPoint && cs < a) ? a - 1 : a;
  for (int i = s; i < b; ++i) distance(i, i + 1);
  if (pk[b] == kTangentPoint) {
    // At the contour's end the chord goes on to cs + 1, because the closing point stands where the
    // start does.
    if (b != ce && pk[b + 1] >= 13)
      distance(b, b + 1);
    else
      distance(b, cs + 1);
  }
}

// Back substitution from hi down to lo. The copy r is still unscaled when it is taken off the
// entry below; the scaled one would give another solution. Entry lo stays unscaled until kotta4c.
short unter(int hi, int lo) {
  for (int i = hi; i > lo; --i) {
    const Vec r = T(i);
    const float l = std::sqrt(r.c * r.c + r.s * r.s);
    if (l != 0.0f) SetT(i, {r.c / l, r.s / l});
    pc[i - 1] -= pg[i - 1] * r.c;
    ps[i - 1] -= pg[i - 1] * r.s;
  }
  return 0;
}

// For a closed curve b is the same point as a, so the unknowns are a to b - 1. Needs b - a >= 2,
// or the chord at b - 2 would lie before the section.
void spcyclc(int a, int b) {
  auto chord = [](int j, float& q, Vec& u) {
    float x1 = pfx[j], y1 = pfy[j], x2 = pfx[j + 1], y2 = pfy[j + 1], l, c, s;
    Feylon_vektoc(&x1, &y1, &x2, &y2, &l, &c, &s);
    // Feylon_vektoc gives length 0 below 0.1; such a chord weighs as one of length 1 instead of
    // dividing by zero.
    q = l >= 0.1f ? 1.0f / l : 1.0f;
    u = {c, s};
  };
  float qb1, qb2, qa;
  Vec ub1, ub2, ua;
  chord(b - 1, qb1, ub1);
  chord(b - 2, qb2, ub2);
  pg[a] = 0.0f;
  SetT(a, {0.0f, 0.0f});
  // The chord lengths in pds are lost here; spline4c calls vekto4c afterwards to restore them for
  // the arcs.
  pds[a] = 1.0f;  // the fill-in column F
  float lambda = qb1;
  float delta = 2.0f * (qb2 + qb1);
  Vec rho{3.0f * (qb2 * ub2.c + qb1 * ub1.c), 3.0f * (qb2 * ub2.s + qb1 * ub1.s)};
  float qp = qb1;
  Vec up{qb1 * ub1.c, qb1 * ub1.s};
  chord(a, qa, ua);
  {
    const float d = 1.0f / (2.0f * (qa + qp) - pg[a] * qp);
    pg[a] = d * qa;
    pds[a] = -pds[a] * qp * d;
    const Vec t = T(a);
    SetT(a, {(3.0f * (qa * ua.c + up.c) - qp * t.c) * d, (3.0f * (qa * ua.s + up.s) - qp * t.s) * d});
    qp = qa;
    up = {qa * ua.c, qa * ua.s};
  }
  for (int i = a + 1; i <= b - 2; ++i) {
    const int p = i - 1;
    delta -= pds[p] * lambda;
    rho.c -= lambda * pc[p];
    rho.s -= lambda * ps[p];
    lambda = -pg[p] * lambda;
    float qi;
    Vec ui;
    chord(i, qi, ui);
    const float d = 1.0f / (2.0f * (qi + qp) - pg[p] * qp);
    pg[i] = d * qi;
    pds[i] = -pds[p] * qp * d;
    SetT(i, {(3.0f * (qi * ui.c + up.c) - qp * pc[p]) * d, (3.0f * (qi * ui.s + up.s) - qp * ps[p]) * d});
    qp = qi;
    up = {qi * ui.c, qi * ui.s};
  }
  const float mu = qp + lambda;
  const float den = delta - (pds[b - 2] + pg[b - 2]) * mu;
  SetT(b - 1, {(rho.c - mu * pc[b - 2]) / den, (rho.s - mu * ps[b - 2]) / den});
  for (int i = b - 2; i >= a; --i) {
    pc[i] -= pg[i] * pc[i + 1] - pds[i] * pc[b - 1];
    ps[i] -= pg[i] * ps[i + 1] - pds[i] * ps[b - 1];
  }
  // Scaling waits until the substitution is done, because its rows need the unscaled values.
  SetT(b, T(a));
  for (int i = a; i <= b; ++i) {
    const float l = std::sqrt(pc[i] * pc[i] + ps[i] * ps[i]);
    if (l != 0.0f) SetT(i, {pc[i] / l, ps[i] / l});
  }
}

void spline4c(int a, int b, int cs, int ce) {
  if (b <= a) return;
  // Start and end may differ by just under 0.01 on each axis and still count as one point.
  const bool periodic = pk[a] == kStartPoint && pk[b] == kCurvePoint && std::fabs(pfx[b] - pfx[a]) < 0.01f &&
                        std::fabs(pfy[b] - pfy[a]) < 0.01f;
  vekto4c(a, b, cs, ce);
  if (periodic) {
    if (b - a >= 2) {
      spcyclc(a, b);
    } else {
      // One span: no periodic curve; drawn straight.
      for (int i = a; i <= b; ++i) SetT(i, U(a));
    }
  } else {
    int lo;
    if (pk[a] == kTangentPoint) {
      lo = a + 1;
      pg[a] = 0.0f;
      // The curve leaves a tangent point along the chord that arrives there; at the contour's
      // start that is the chord into the closing point.
      SetT(a, a > cs ? U(a - 1) : UnitChord(ce > cs ? ce - 1 : cs, ce));
    } else if (pk[a] == kCurvePoint) {
      lo = a + 1;
      // A factor of 0, with lo past a, keeps the tangent already stored at the curve point as a
      // fixed end value.
      pg[a] = 0.0f;
    } else {
      lo = a;
      // Free end: T(a) + 0.5 T(a+1) = 1.5 U(a). For a lone span with a free far end, b solves to
      // (3 - 1.5) / (2 - 0.5) = 1 chord and a to 1.5 - 0.5 = 1, so it draws straight.
      pg[a] = 0.5f;
      SetT(a, {1.5f * pc0[a], 1.5f * ps0[a]});
    }
    float qp = pds[a] > 0.1f ? 1.0f / pds[a] : 1.0f;
    Vec rp{3.0f * qp * pc0[a], 3.0f * qp * ps0[a]};
    for (int i = a + 1; i <= b - 1; ++i) {
      const int p = i - 1;
      const float qi = pds[i] > 0.1f ? 1.0f / pds[i] : 1.0f;
      const Vec ri{3.0f * qi * pc0[i], 3.0f * qi * ps0[i]};
      // Row i is qp T(i-1) + 2 (qp + qi) T(i) + qi T(i+1) = 3 (qp U(i-1) + qi U(i)), q being the
      // reciprocal chord length, so short spans weigh more. Eliminating T(i-1) leaves pg as the
      // factor of T(i+1).
      const float d = 1.0f / (2.0f * (qi + qp) - pg[p] * qp);
      pg[i] = d * qi;
      SetT(i, {(ri.c + rp.c - qp * pc[p]) * d, (ri.s + rp.s - qp * ps[p]) * d});
      qp = qi;
      rp = ri;
    }
    bool given = false;
    if (b - 1 > a) {
      if (pk[b] == kTangentPoint) {
        SetT(b, U(b));
        given = true;
      } else if (pk[b] == kCurvePoint && b != ce && pk[b + 1] >= 13) {
        // A section that stops at a curve point inside the contour takes the tangent the arrays
        // already hold for b.
        given = true;
      }
    }
    if (given) {
      pc[b - 1] -= pg[b - 1] * pc[b];
      ps[b - 1] -= pg[b - 1] * ps[b];
      unter(b - 1, lo);
    } else {
      const float g = 2.0f - pg[b - 1];
      SetT(b, {(3.0f * pc0[b - 1] - pc[b - 1]) / g, (3.0f * ps0[b - 1] - ps[b - 1]) / g});
      unter(b, lo);
    }
  }
  if (pk[b] == kCornerPoint) SaveCorner(b);
  kotta4c(a, b);
  // lgsau1 needs pds as lengths again, and spcyclc may have overwritten it.
  vekto4c(a, b, cs, ce);
  // A section closing on its own start shows the start's tangent at b; the arriving one was saved
  // by kotta4c just before and is used for the arcs.
  if (pk[b] == kCornerPoint && pfx[b] == pfx[a] && pfy[b] == pfy[a] && (b == ce || pk[b + 1] < 13))
    SetT(b, T(cs));
}

// Returns the sense in which a span bends from tangent t1 to t2 about its chord (c, s): 1
// counterclockwise, -1 clockwise, 0 for an inflection or no usable bend. Chord (1, 0) with
// tangents (0.8, 0.6) and (0.8, -0.6) gives crosses 0.6 and 0.6, dots 0.8 and 0.8, and -1. On 0
// the dots may be unset, so callers initialise them.
short draqk4c(float c, float s, float t1c, float t1s, float t2c, float t2s, float* cross1, float* cross2,
              float* dot1, float* dot2) {
  *cross1 = t1s * c - t1c * s;
  *cross2 = c * t2s - s * t2c;
  if (*cross1 * *cross2 > 0.0f) return 0;
  const short sign = *cross1 > 0.0f ? -1 : 1;
  *cross1 = std::fabs(*cross1);
  *cross2 = std::fabs(*cross2);
  if (*cross1 < 0.0015f || *cross2 < 0.0015f) return 0;
  *dot1 = t1c * c + t1s * s;
  *dot2 = c * t2c + s * t2s;
  if (*dot1 < 0.01f || *dot2 < 0.01f) return 0;
  return sign;
}

// Turns the tangent shared by two spans of equal sense to even out their bends; r is the sine of
// the turn. With sign 1 and crosses 0.5, 0.3 and 0.4, 0.2, A and B are 0.14 and r starts at 0.196,
// then is held to B = 0.14, about 8 degrees. Returns 0 and leaves the tangent alone when the turn
// is too small.
int ausgl4c(int sign, float cross1prev, float cross2prev, float cross1, float cross2, float* tc, float* ts) {
  const float k = 0.7f * static_cast<float>(sign);
  const float A = k * (cross1prev - cross2prev);
  const float B = k * (cross1 - cross2);
  float r = 0.7f * (A + B);
  const float t = k * r;
  if (t >= 0.0f) {
    if (t < 0.01f) return 0;
    if (k * B < t) r = B;
  } else {
    if (t > -0.01f) return 0;
    if (k * A > t) r = A;
  }
  const float r2 = r * r;
  const float cs = r2 < 1.0f ? std::sqrt(1.0f - r2) : 0.0f;
  const float c = *tc, s = *ts;
  *tc = c * cs - s * r;
  *ts = s * cs + c * r;
  return 1;
}

namespace {
// One pass of the correction over tangents n[0..m] with span chords dir[0..m-1].
std::vector<Vec> CorrectionPass(const std::vector<Vec>& n, const std::vector<Vec>& dir) {
  const int m = static_cast<int>(n.size()) - 1;
  std::vector<Vec> w = n;
  if (m < 1) return w;
  float c1p = 0, c2p = 0, d1 = 0, d2 = 0;
  Vec cur = n[1];
  int sigma = draqk4c(dir[0].c, dir[0].s, n[0].c, n[0].s, n[1].c, n[1].s, &c1p, &c2p, &d1, &d2);
  for (int i = 1; i <= m - 1; ++i) {
    Vec next = n[i + 1];
    float c1 = 0, c2 = 0;
    int s = draqk4c(dir[i].c, dir[i].s, cur.c, cur.s, next.c, next.s, &c1, &c2, &d1, &d2);
    if (sigma != 0) {
      // After a bent span, one without a usable bend is laid on its chord; both its tangents
      // change, so the following span starts from the chord direction too.
      if (s == 0) {
        cur = next = dir[i];
        w[i] = w[i + 1] = dir[i];
      } else if ((sigma > 0) == (s > 0) && ausgl4c(sigma, c1p, c2p, c1, c2, &cur.c, &cur.s)) {
        // The turned tangent changes this span's crosses, which the next step compares.
        s = draqk4c(dir[i].c, dir[i].s, cur.c, cur.s, next.c, next.s, &c1, &c2, &d1, &d2);
        w[i] = cur;
      }
    }
    sigma = s;
    c1p = c1;
    c2p = c2;
    cur = next;
  }
  w[m] = cur;
  return w;
}
}  // namespace

// A pass depends on its direction, so the correction runs forward and, with points reversed and
// tangents negated, backward. Subtracting the mirrored backward result adds the two, and scaling
// gives their mean direction.
void kotta4c(int a, int b) {
  const int m = b - a;
  if (m < 1) return;
  std::vector<Vec> n(m + 1), dir(m), r(m + 1), rdir(m);
  for (int i = 0; i <= m; ++i) n[i] = T(a + i);
  for (int i = 0; i < m; ++i) dir[i] = UnitChord(a + i, a + i + 1);
  const std::vector<Vec> w = CorrectionPass(n, dir);
  for (int j = 0; j <= m; ++j) r[j] = {-n[m - j].c, -n[m - j].s};
  for (int j = 0; j < m; ++j) rdir[j] = UnitChord(a + m - j, a + m - j - 1);
  const std::vector<Vec> rb = CorrectionPass(r, rdir);
  for (int i = 0; i <= m; ++i) {
    const float c = w[i].c - rb[m - i].c, s = w[i].s - rb[m - i].s;
    const float l = std::sqrt(c * c + s * s);
    SetT(a + i, l != 0.0f ? Vec{c / l, s / l} : Vec{0.0f, 1.0f});
  }
  if (pk[b] != kCurvePoint) SaveCorner(b);
}

// Appends an arc around (cx, cy), counterclockwise unless sign is negative. The start is not
// appended, as the caller's buffer already ends there. With ixka 1 a quarter turn gives n = 15: 14
// rotated points, then the end.
void lgearc(bool logical, float x0, float y0, float x1, float y1, float cx, float cy, float sign,
            DisplayParameter* dp) {
  const float d0x = x0 - cx, d0y = y0 - cy, d1x = x1 - cx, d1y = y1 - cy;
  float cr = d0x * d1y - d1x * d0y;
  if (sign < 0.0f) cr = -cr;
  float phi = std::atan2(cr, d0x * d1x + d0y * d1y);
  if (phi <= 0.0f) phi += 6.283185f;
  const short n = static_cast<short>(std::trunc(10.0f * static_cast<float>(ixka) * phi));
  if (n <= 0) {
    Append(logical, x1, y1, dp);
    return;
  }
  float delta = phi / static_cast<float>(n + 1);
  if (sign < 0.0f) delta = -delta;
  const float cd = std::cos(delta), sd = std::sin(delta);
  float vx = d0x, vy = d0y;
  for (int k = 1; k <= n - 1; ++k) {
    const float nx = vx * cd - vy * sd;
    vy = vx * sd + vy * cd;
    vx = nx;
    Append(logical, cx + vx, cy + vy, dp);
  }
  // The end is appended as given, so rounding from the repeated rotation does not reach the next
  // span.
  Append(logical, x1, y1, dp);
}

void lgsau1(bool logical, int a, int b, DisplayParameter* dp) {
  for (int i = a; i < b; ++i) {
    float c1 = 0, c2 = 0, d1 = 0, d2 = 0;
    const int sigma = draqk4c(pc0[i], ps0[i], pc[i], ps[i], pc[i + 1], ps[i + 1], &c1, &c2, &d1, &d2);
    if (sigma == 0) {
      Append(logical, pfx[i + 1], pfy[i + 1], dp);
      continue;
    }
    // The two arcs meet where the curve runs parallel to the chord. Equal heights there give r1 =
    // r2 * f, and r1 * c1 + r2 * c2 must equal the chord length. Length 100, crosses 0.6 and dots
    // 0.8 give f = 1 and both radii 83.3.
    const float f = (1.0f - d2) / (1.0f - d1);
    float r2 = pds[i] / (f * c1 + c2);
    // This is the curve's height over the chord; under one unit a straight line is enough. The
    // example above has 0.2 * 83.3 = 16.7.
    if ((1.0f - d2) * r2 < 1.0f) {
      Append(logical, pfx[i + 1], pfy[i + 1], dp);
      continue;
    }
    float r1 = r2 * f;
    if (r1 > -1e-5f && r1 < 1e-5f) {
      Append(logical, pfx[i + 1], pfy[i + 1], dp);
      continue;
    }
    // A negative radius puts the centre to the right of the tangent, for a clockwise bend.
    if (sigma < 0) {
      r1 = -r1;
      r2 = -r2;
    }
    const float c1x = pfx[i] + r1 * -ps[i], c1y = pfy[i] + r1 * pc[i];
    const float c2x = pfx[i + 1] + r2 * -ps[i + 1], c2y = pfy[i + 1] + r2 * pc[i + 1];
    const float mx = c1x + r1 * ps0[i], my = c1y - r1 * pc0[i];
    const float sg = static_cast<float>(sigma);
    lgearc(logical, pfx[i], pfy[i], mx, my, c1x, c1y, sg, dp);
    lgearc(logical, mx, my, pfx[i + 1], pfy[i + 1], c2x, c2y, sg, dp);
  }
}

void CreateXYContourCoord(bool logical, int from, int to, int cs, int ce, DisplayParameter* dp) {
  iCountOfPoints = 0;
  int start = cs;
  Append(logical, pfx[from], pfy[from], dp);
  int i = from + 1;
  while (i <= to) {
    if (pk[i] != kCurvePoint) {
      Append(logical, pfx[i], pfy[i], dp);
      if (pk[i] == kStartPoint) start = i;
      ++i;
      continue;
    }
    // The section begins at the point before the run of curve points, which is already in the
    // buffer.
    const int a = i - 1;
    while (i < to && pk[i] == kCurvePoint) ++i;
    // A run stopped by another kind, such as the next contour's start, ends at its last curve
    // point; the stopping point is then handled by the next round.
    if (pk[i] != kCornerPoint && pk[i] != kCurvePoint && pk[i] != kTangentPoint) --i;
    const int b = i;
    spline4c(a, b, start, ce);
    if (pk[b] == kCornerPoint && b >= 2) {
      // spline4c may have put the contour start's tangent at b; the last arc needs the one
      // arriving at the corner.
      pc[b] = pg[b - 2];
      ps[b] = pg[b - 1];
    }
    lgsau1(logical, a, b, dp);
    i = b + 1;
  }
  if (dp && dp->hCounts && GlobalSize(dp->hCounts) >= static_cast<SIZE_T>(dp->nContours + 1) * 4) {
    HandleClass lock(dp->hCounts, 1);
    static_cast<int*>(lock.Lock())[dp->nContours] = iCountOfPoints;
    ++dp->nContours;
  }
}

}  // namespace feylon::detail

// Splits the contour at the points that are not curve points. A section of one span holds no curve
// point between its ends and is skipped; its chord comes from the closing vekto4c.
void feylon::wankko(int a, int b) {
  using namespace feylon::detail;
  if (b > a) {
    int s = a, i = a;
    while (i + 1 < b) {
      ++i;
      while (i < b && pk[i] == kCurvePoint) ++i;
      if (i - s > 1) spline4c(s, i, a, b);
      s = i;
    }
  }
  vekto4c(a, b, a, b);
}

void Feylon_vektoc(float* x1, float* y1, float* x2, float* y2, float* length, float* cosine, float* sine) {
  const float dx = *x2 - *x1, dy = *y2 - *y1;
  *length = std::sqrt(dx * dx + dy * dy);
  if (*length >= 0.1f) {
    *cosine = dx / *length;
    *sine = dy / *length;
  } else {
    *length = 0.0f;
    *cosine = 1.0f;
    *sine = 0.0f;
  }
}

// Uses no member state, so both builds share the same 0.1 limit.
void Feylon::vektoc(float* x1, float* y1, float* x2, float* y2, float* length, float* cosine, float* sine) {
  Feylon_vektoc(x1, y1, x2, y2, length, cosine, sine);
}
