// Deleting BE points.
#include "be_delete.h"

#include <cmath>
#include <vector>

#include "be_fit.h"
#include "be_to_qk.h"
#include "char_geometry.h"
#include "exact_contours.h"
#include "glyph_header.h"
#include "mirvale_frame.h"
#include "mirvale_points.h"
#include "outline_toolbox.h"

namespace {

// These match the kinds in be_checks_run.h; a kind of 0 marks a point that compact_points_ is to
// drop.
constexpr short kStart = 12, kCorner = 13, kControl = 14, kSmooth = 15;

// Start points are left out on purpose: the search for a new start wants inner anchors.
bool is_anchor(short k) { return k == kCorner || k == kSmooth; }

// Unit vector from A towards B, falling back to C and D when B lies on A.
void leg_direction(float ax, float ay, const float* bx, const float* by, int count, float& ux,
                   float& uy) {
  // This direction remains when all the candidates lie on A, so the caller still gets a unit
  // vector.
  ux = 1;
  uy = 0;
  for (int j = 0; j < count; ++j) {
    const float dx = bx[j] - ax, dy = by[j] - ay;
    const float l = std::sqrt(dx * dx + dy * dy);
    if (l > 0) {
      ux = dx / l;
      uy = dy / l;
      return;
    }
  }
}

// Contour first .. last (1-based) of closed copies turned so that it starts on anchor a;
// the old start anchor becomes an inner point, flagged when either of its ends was.
void turn_contour(int first, int last, int a, short* K, float* X, float* Y, int* del) {
  // The number of points is unchanged. With points 1 .. 7 and a = 4 the new order is 4, 5, 6, 7,
  // 2, 3, 4: the old first point drops out because 7 has the same position, and the new start is
  // repeated as closing point. Local copies are needed because source and target overlap.
  const int count = last - first + 1;
  std::vector<short> k(count);
  std::vector<float> x(count), y(count);
  std::vector<int> d(count);
  int j = 0;
  auto put = [&](int i, short kind, int flag) {
    k[j] = kind;
    x[j] = X[i - 1];
    y[j] = Y[i - 1];
    d[j] = flag;
    ++j;
  };
  for (int i = a; i <= last - 1; ++i) put(i, K[i - 1], del[i - 1]);
  put(last, K[last - 1], del[first - 1] || del[last - 1] ? 1 : 0);
  for (int i = first + 1; i <= a - 1; ++i) put(i, K[i - 1], del[i - 1]);
  put(a, K[a - 1], 0);
  k[0] = kStart;
  for (int i = 0; i < count; ++i) {
    K[first - 1 + i] = k[i];
    X[first - 1 + i] = x[i];
    Y[first - 1 + i] = y[i];
    del[first - 1 + i] = d[i];
  }
}

}  // namespace

// Replaces two sections sharing an anchor (seven points) by one. It samples nine points on the old
// curve and fits a single section through them that keeps the directions at both ends. Status 1
// means that the fit failed and the output should not be used.
int refit_merged_sections_(const float* x, const float* y, float* outX, float* outY,
                           int& status) {
  status = 0;
  float t0x, t0y, t1x, t1y;
  leg_direction(x[0], y[0], x + 1, y + 1, 3, t0x, t0y);
  // The end direction points from the last control point towards the end anchor.
  {
    const float bx[3] = {x[5], x[4], x[3]}, by[3] = {y[5], y[4], y[3]};
    float ux, uy;
    leg_direction(x[6], y[6], bx, by, 3, ux, uy);
    t1x = -ux;
    t1y = -uy;
  }
  // The three anchors are taken over exactly; the samples between them lie at t = 0.25, 0.5 and
  // 0.75 of each section.
  float sx[9], sy[9], len[9];
  sx[0] = x[0];
  sy[0] = y[0];
  sx[4] = x[3];
  sy[4] = y[3];
  sx[8] = x[6];
  sy[8] = y[6];
  const int one = 1, four = 4;
  for (int j = 1; j <= 3; ++j) {
    const float t = 0.25f * static_cast<float>(j);
    bezier_point_(x, y, one, t, sx[j], sy[j]);
    bezier_point_(x, y, four, t, sx[4 + j], sy[4 + j]);
  }
  for (int i = 1; i <= 8; ++i)
    len[i - 1] = std::sqrt((sx[i] - sx[i - 1]) * (sx[i] - sx[i - 1]) +
                           (sy[i] - sy[i - 1]) * (sy[i] - sy[i - 1]));
  // Nine samples have eight gaps, so the last entry has no distance to hold.
  len[8] = 0;
  short kinds[4] = {0, 0, 0, 0};
  float err = 0;
  const int m = 9;
  const float scale = 1.0f, tol = 15.0f;
  bezier_fit_section_(m, sx, sy, len, t0x, t0y, t1x, t1y, scale, tol, err, outX, outY, kinds);
  if (err >= kBezierFitFailure) status = 1;
  return 0;
}

// Works in stages: turn contours that lose their start, spread the flags, write the kept points,
// then rebuild the headers and drop lone control points. The input arrays and del are altered on
// the way, so callers pass copies; n becomes the new count.
int delete_be_points_(int& mode, int& n, short* kindsIn, float* xIn, float* yIn,
                      std::int16_t* area, int& areaCapacity, int* del, short* kindsOut,
                      float* xOut, float* yOut) {
  short* K = kindsIn;
  float* X = xIn;
  float* Y = yIn;
  auto k_of = [&](int i) { return K[i - 1]; };
  auto flagged = [&](int i) { return del[i - 1] != 0; };
  int d = 0;
  // Counted before any flag spreads, so it tells later whether the caller chose exactly one point.
  for (int i = 0; i < n; ++i) d += del[i] != 0;

  struct Range {
    int first, last;
    bool turned;
  };
  std::vector<Range> contours;
  for (int j = 1;; ++j) {
    int sense, level, first, last, st;
    qk4poi_(area, j, sense, level, first, last, st);
    if (st != 0) break;
    if (first < 1 || last > n || last < first) break;  // headers that do not fit the points
    contours.push_back({first, last, false});
  }

  // A closed contour whose start anchor goes: start it on its first anchor that stays, so
  // that the old start is deleted (and its sections merged) like any other anchor.
  for (Range& c : contours) {
    const int F = c.first, L = c.last;
    if (L - F < 2 || !(X[F - 1] == X[L - 1] && Y[F - 1] == Y[L - 1])) continue;
    if (!flagged(F) && !flagged(L)) continue;
    int a = 0;
    for (int i = F + 1; i <= L - 1 && a == 0; ++i)
      if (is_anchor(k_of(i)) && !flagged(i)) a = i;
    if (a == 0) {
      for (int i = F; i <= L; ++i) del[i - 1] = 1;  // nothing of the contour stays
      continue;
    }
    turn_contour(F, L, a, K, X, Y, del);
    c.turned = true;
  }

  // Flag propagation.
  bool refit = false;
  float r1x = 0, r1y = 0, r2x = 0, r2y = 0;
  for (const Range& c : contours) {
    const int F = c.first, L = c.last;
    for (int k = F + 1; k <= L; ++k) {
      if (!flagged(k)) continue;
      if (k_of(k) == kControl) {
        // Control points are deleted in pairs, since one alone does not make a section.
        if (k + 1 <= L && k_of(k + 1) == kControl) del[k] = 1;
        if (k - 1 >= F && k_of(k - 1) == kControl) del[k - 2] = 1;
        continue;
      }
      const int next = k == L ? F + 1 : k + 1;
      const int prev = k - 1;
      if (next > L || k_of(prev) != kControl || k_of(next) != kControl) continue;
      // The two handles next to the anchor go with it and the outer two form the merged section:
      // with anchors 1, 4, 7, deleting 4 also removes 3 and 5 and leaves 1, 2, 6, 7. An anchor
      // with a straight line on either side goes alone.
      del[prev - 1] = 1;
      del[next - 1] = 1;
      // The shape is refitted only for a single chosen anchor with a whole section on both sides;
      // the pointer offset k - 4 addresses point k - 3. Otherwise the outer handles stay as they
      // were.
      if (mode == 1 && d == 1 && k != F && k != L && k - 3 >= F && k + 3 <= L) {
        float ox[4] = {0, 0, 0, 0}, oy[4] = {0, 0, 0, 0};
        int status = 1;
        refit_merged_sections_(X + k - 4, Y + k - 4, ox, oy, status);
        if (status == 0) {
          refit = true;
          r1x = ox[1];
          r1y = oy[1];
          r2x = ox[2];
          r2y = oy[2];
        }
      }
      // Steps over the handle just flagged. Visiting it would apply the pair rule to its partner,
      // which the merged section needs.
      if (k != L) k = next;
    }
  }

  // Smooth anchors that lose a tangent become corners.
  for (const Range& c : contours) {
    const int F = c.first, L = c.last;
    for (int k = F; k <= L; ++k) {
      if (flagged(k) || k_of(k) != kSmooth) continue;
      const bool before = k - 1 >= F && k_of(k - 1) == kControl && flagged(k - 1);
      const bool after = k < L && k_of(k + 1) == kControl && flagged(k + 1);
      if (before || after) K[k - 1] = kCorner;
    }
  }

  // Output.
  int m = 1;
  for (const Range& c : contours) {
    const int F = c.first, L = c.last;
    const bool closed = X[F - 1] == X[L - 1] && Y[F - 1] == Y[L - 1];
    int f = 0;
    for (int k = F; k <= L; ++k) {
      if (flagged(k)) continue;
      kindsOut[m - 1] = K[k - 1];
      xOut[m - 1] = X[k - 1];
      yOut[m - 1] = Y[k - 1];
      if (f == 0) f = m;
      // The first kept point after the gap is the second handle of the merged section, and the
      // point written before it is the first. In the example above this happens at point 6 with m
      // = 3, so outputs 2 and 3 take the fitted values.
      if (refit && k > 1 && flagged(k - 1) && m >= 2) {
        xOut[m - 2] = r1x;
        yOut[m - 2] = r1y;
        xOut[m - 1] = r2x;
        yOut[m - 1] = r2y;
      }
      ++m;
    }
    if (f == 0) continue;
    if (kindsOut[f - 1] != kStart) {
      // The closing copy is made before the first point becomes a start point, so it keeps an
      // ordinary anchor kind.
      if (closed && m - 1 < n) {
        kindsOut[m - 1] = kindsOut[f - 1];
        xOut[m - 1] = xOut[f - 1];
        yOut[m - 1] = yOut[f - 1];
        ++m;
      }
      kindsOut[f - 1] = kStart;
      const int l = m - 1;
      move_start_point_be_(f, l, kindsOut, xOut, yOut);
    } else if (c.turned) {
      const int l = m - 1;
      move_start_point_be_(f, l, kindsOut, xOut, yOut);
    }
  }
  n = m - 1;
  int status = 0;
  fkhqk_exact_(kindsOut, xOut, yOut, n, area, areaCapacity, status);

  // Control points left without a partner.
  bool lone = false;
  // Removing a lone control point turns its section into a line, so smooth neighbours become
  // corners. The headers are rebuilt once more, because compacting moves the points.
  for (int k = 2; k <= n - 1; ++k) {
    if (kindsOut[k - 1] != kControl || kindsOut[k - 2] == kControl || kindsOut[k] == kControl)
      continue;
    kindsOut[k - 1] = 0;
    if (kindsOut[k - 2] == kSmooth) kindsOut[k - 2] = kCorner;
    if (kindsOut[k] == kSmooth) kindsOut[k] = kCorner;
    lone = true;
  }
  if (lone) {
    compact_points_(n, kindsOut, xOut, yOut);
    fkhqk_exact_(kindsOut, xOut, yOut, n, area, areaCapacity, status);
  }
  return 0;
}

// Feeds copies of the glyph's points to delete_be_points_, which writes its result straight into
// the glyph's own arrays.
void Mirvale_DeletePoints(QKCharData* glyph, int* mode) {
  if (!glyph || !mode) return;
  QKExpandUpdate guard(glyph);
  guard.ExpandSize(100);
  mirvale::Points p(glyph, true);
  mirvale::Area area(glyph);
  int n = p.n;
  if (n <= 0 || !p.s) return;
  const std::size_t room = static_cast<std::size_t>(n) + 100;
  std::vector<short> k(p.k, p.k + n);
  std::vector<float> x(p.x, p.x + n), y(p.y, p.y + n);
  k.resize(room, 0);
  x.resize(room, 0);
  y.resize(room, 0);
  std::vector<int> del(room, 0);

  // A selected control point whose anchors stay straightens its section in place.
  for (int i = 0; i < n; ++i) {
    int first = 0, last = n - 1;
    Mirvale_FindStartEndIndex(glyph, i, &first, &last);
    if (k[i] == kStart) first = i;
    if (i + 1 < n && k[i + 1] == kStart) last = i;
    int a = -1, c1 = -1, c2 = -1, b = -1;
    if (k[i] == kControl && i + 1 < n && k[i + 1] == kControl) {
      a = i - 1, c1 = i, c2 = i + 1, b = i + 2;
    } else if (k[i] == kControl && i >= 1 && k[i - 1] == kControl) {
      a = i - 2, c1 = i - 1, c2 = i, b = i + 1;
    }
    if (a < 0 || b >= n) continue;
    // Both anchors must be unselected and at least one control point selected. Clearing both
    // selections keeps the pair out of the deletion and stops the second control point from
    // triggering this again.
    if (p.s[a] == 1 || p.s[b] == 1 || !(p.s[c1] == 1 || p.s[c2] == 1)) continue;
    p.s[c1] = 0;
    p.s[c2] = 0;
    x[c1] = x[a];
    y[c1] = y[a];
    // The division is in floating point, so the second handle lands on anchor b up to rounding: a
    // span of 250 gives 2.5 * 100 = 250.
    x[c2] = x[a] + ((x[b] - x[a]) / 100) * 100;
    y[c2] = y[a] + ((y[b] - y[a]) / 100) * 100;
    if (k[a] == kSmooth) k[a] = kCorner;
    if (k[b] == kSmooth) k[b] = kCorner;
    // A start anchor carries the start kind, so whether it is smooth is recorded on the closing
    // point, which has to change with it.
    if (a == first && last >= 0 && last < n && k[last] == kSmooth) k[last] = kCorner;
  }
  // Built after the loop above, so that the selections cleared there are not deleted.
  for (int i = 0; i < n; ++i) del[i] = p.s[i] == 1 ? 1 : 0;

  int capacity = static_cast<int>(2 + 6 * area.contours());
  std::vector<std::int16_t> words(area.get(), area.get() + capacity);
  delete_be_points_(*mode, n, k.data(), x.data(), y.data(), words.data(), capacity,
                    del.data(), p.k, p.x, p.y);
  glyph->m_header[7] = static_cast<std::int16_t>(n);
  int status = 0;
  std::vector<std::int16_t> rebuilt(static_cast<std::size_t>(capacity), 0);
  fkhqk_exact_(p.k, p.x, p.y, n, rebuilt.data(), capacity, status);
  // The glyph's contour header is replaced only if the rebuild from the final points succeeded.
  if (status == 0) Jorrel_UpdateContourHeader(glyph, rebuilt.data());
}
