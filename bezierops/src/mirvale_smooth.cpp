// Smooth moves of BE anchors and smooth-anchor repair.
#include <cmath>

#include "be_records.h"
#include "glyph_header.h"
#include "mirvale_frame.h"
#include "mirvale_moves.h"
#include "mirvale_points.h"

using mirvale::Points;

// Moves an anchor by stretching the curve run on either side of it, then turns control points so
// that smooth anchors stay smooth. The two public moves lock a flag buffer and call smooth_move,
// which runs stretch_curve_run_ and then smoothanchor_ around the points flagged as moved. The
// helpers that take first and last count points from 1, while smooth_move and its callers count
// from 0. A contour holds its start anchor twice, at first and at last, and the walk lands on last
// only.
int next_point_index_(int& first, int& last, int& direction, int& index, int& next) {
  const bool inner = first < index && index < last;
  // With first 1 and last 7, going forward leads from 6 to 7 and from 7 to 2; going back leads
  // from 2 to 7 and from 7 to 6. Any other direction leaves next unchanged.
  if (direction == 1) {
    next = inner ? index + 1 : first + 1;
  } else if (direction == -1) {
    if (inner)
      next = index - 1 == first ? last : index - 1;
    else
      next = last - 1;
  }
  return 0;
}

namespace {
constexpr float kJointTolerance = 0.1745329f;  // 10 degrees
}  // namespace

int stretch_curve_run_(short* kinds, float* x, float* y, int& first, int& last,
                       float& targetX, float& targetY, int& index, int* movedFlags) {
  auto K = [&](int p) { return kinds[p - 1]; };
  auto X = [&](int p) -> float& { return x[p - 1]; };
  auto Y = [&](int p) -> float& { return y[p - 1]; };
  for (int j = first; j <= last; ++j) movedFlags[j - 1] = 0;
  movedFlags[index - 1] = 1;
  const int span = last - first + 1;  // no walk goes round the contour more than once
  for (int direction : {-1, 1}) {
    auto next = [&](int p) {
      int q = p;
      next_point_index_(first, last, direction, p, q);
      return q;
    };
    int n = next(index);
    if (K(n) == 12) n = last;
    if (K(n) != 14) continue;
    int c = n, guard = 0;
    while (K(c) == 14 && guard++ < span) c = next(c);
    if (K(c) == 14) continue;  // a contour of control points only
    const float d0x = X(c) - X(index), d0y = Y(c) - Y(index);
    int a = index, e = index;
    for (int sections = 0; sections < span; ++sections) {
      guard = 0;
      do a = next(a);
      while (K(a) == 14 && guard++ < span);
      int b = a, steps = 0;
      guard = 0;
      do {
        b = next(b);
        ++steps;
      } while (K(b) == 14 && guard++ < span);
      e = a;
      if (a == index || b == index) break;  // round the contour: the run ends here
      const float d1x = X(b) - X(a), d1y = Y(b) - Y(a);
      // A single step from a to b is a straight section, which is not stretched, so the run ends
      // at a.
      if (steps == 1) break;
      // The next section must advance in the same sense as the first on both axes; a chord without
      // extent on one axis gives 0 and ends the run too.
      if (d0x * d1x <= 0 || d0y * d1y <= 0) break;
      e = b;
      if (K(next(b)) != 14) break;
      float angle = 0;
      int p = b, q = b == last ? first : b;
      bewink_(kinds, x, y, p, q, angle);
      if (angle > kJointTolerance) break;
    }
    const float ex = X(e) - X(index), ey = Y(e) - Y(index);
    const float fx = X(e) - targetX, fy = Y(e) - targetY;
    // The scaling below divides by both extents, so a run without width or height is left
    // unstretched.
    if (ex == 0 || ey == 0) continue;
    for (int j = next(index), guard2 = 0; j != e && guard2 < span; j = next(j), ++guard2) {
      // Point e stays fixed and each axis scales by itself: with index at 0, e at 100 and the
      // target at 10, a point at 50 goes to 100 - 50 * 90 / 100 = 55.
      X(j) = X(e) + (X(j) - X(e)) * fx / ex;
      Y(j) = Y(e) + (Y(j) - Y(e)) * fy / ey;
      movedFlags[j - 1] = 1;
      if (j == last) {
        X(first) = X(j);
        Y(first) = Y(j);
        movedFlags[first - 1] = 1;
      }
    }
  }
  // Written only after both directions, because each takes its scale from the old position of
  // index.
  X(index) = targetX;
  Y(index) = targetY;
  if (index == first || index == last) {
    X(first) = X(last) = targetX;
    Y(first) = Y(last) = targetY;
  }
  return 0;
}

void smoothanchor_(short* kinds, float* x, float* y, int& index, int& first, int& last,
                   int& alsoCorner, int& status) {
  auto K = [&](int p) { return kinds[p - 1]; };
  auto X = [&](int p) -> float& { return x[p - 1]; };
  auto Y = [&](int p) -> float& { return y[p - 1]; };
  status = 0;
  int a = index, prev = index - 1, next = index + 1;
  if (index == first) a = last;
  if (a == last) {
    next = first + 1;
    prev = last - 1;
  }
  const bool pc = K(prev) == 14, nc = K(next) == 14;
  // Status 1 reports a point that does not qualify; a neighbour closer than 1 unit also changes
  // nothing, but leaves status at 0.
  if (!((K(a) == 15 || (K(a) == 13 && alsoCorner != 0)) && (pc || nc))) {
    status = 1;
    return;
  }
  const float inx = X(a) - X(prev), iny = Y(a) - Y(prev);
  const float l1 = std::sqrt(inx * inx + iny * iny);
  if (l1 < 1.0f) return;
  const float t1 = std::atan2(iny, inx);
  const float outx = X(next) - X(a), outy = Y(next) - Y(a);
  const float l2 = std::sqrt(outx * outx + outy * outy);
  if (l2 < 1.0f) return;
  const float t2 = std::atan2(outy, outx);
  float ux, uy;
  if (pc && nc) {
    // The sum of the two unit vectors bisects them: directions of 0 and 90 degrees give 45.
    // Opposite directions cancel out, and the fixed direction (0, 1) stands in.
    const float sx = std::cos(t1) + std::cos(t2), sy = std::sin(t1) + std::sin(t2);
    const float ls = std::sqrt(sx * sx + sy * sy);
    if (ls >= 0.001f) {
      ux = sx / ls;
      uy = sy / ls;
    } else {
      ux = 0;
      uy = 1;
    }
  } else if (pc) {
    // With an anchor as next, the handle follows the straight section that leaves a; the last
    // branch uses the arriving one.
    ux = std::cos(t2);
    uy = std::sin(t2);
  } else {
    ux = std::cos(t1);
    uy = std::sin(t1);
  }
  kinds[a - 1] = 15;
  if (pc) {
    X(prev) = X(a) - l1 * ux;
    Y(prev) = Y(a) - l1 * uy;
  }
  if (nc) {
    X(next) = X(a) + l2 * ux;
    Y(next) = Y(a) + l2 * uy;
  }
}

namespace {

// Step 2 of the smooth moves for point i: stretch, then realign the smooth anchors whose
// points were moved.
void smooth_move(QKCharData* glyph, const Points& p, int* flags, int i, int dx, int dy) {
  int f = -1, l = -2;
  Mirvale_FindStartEndIndex(glyph, i, &f, &l);
  if (i < f || i > l || l - f < 2 || l >= p.n) return;
  int first = f + 1, last = l + 1, index = i + 1;
  float tx = p.x[i] + static_cast<float>(dx), ty = p.y[i] + static_cast<float>(dy);
  stretch_curve_run_(p.k, p.x, p.y, first, last, tx, ty, index, flags);
  for (int j = f; j <= l; ++j) {
    // The 1-based helper writes movedFlags[j - 1], so flags has the same 0-based index as p.k
    // here.
    if (!flags[j]) continue;
    const int next = j == l ? f + 1 : j + 1;
    const int prev = j == f ? l - 1 : j - 1;
    int also = 0, status = 0;
    if (p.k[j] == 15) {
      int a = j + 1;
      smoothanchor_(p.k, p.x, p.y, a, first, last, also, status);
    }
    if (p.k[j] == 14 && p.k[next] == 15) {
      int a = next + 1;
      smoothanchor_(p.k, p.x, p.y, a, first, last, also, status);
    }
    if (p.k[j] == 14 && p.k[prev] == 15) {
      int a = prev + 1;
      smoothanchor_(p.k, p.x, p.y, a, first, last, also, status);
    }
    // A moved anchor turns the straight sections it ends; a smooth anchor at the far end
    // of such a section keeps its handle on the section's new line.
    const short kj = j == f ? p.k[l] : p.k[j];
    if (kj == 13 || kj == 15) {
      const short kn = p.k[next], kp = prev == f ? p.k[l] : p.k[prev];
      if (kn == 15 && !flags[next]) {
        int a = next + 1;
        smoothanchor_(p.k, p.x, p.y, a, first, last, also, status);
      }
      if (kp == 15 && !flags[prev]) {
        int a = (prev == f ? l : prev) + 1;
        smoothanchor_(p.k, p.x, p.y, a, first, last, also, status);
      }
    }
  }
}

}  // namespace

void Mirvale_ShiftSelectedPointsSmooth(QKCharData* glyph, int dx, int dy) {
  QKUpdateClass guard(glyph);
  Points p(glyph, true);
  if (p.n > kMirvaleMaxSmoothPoints) return;  // beyond the flag array
  GetTempBuffer buffer(static_cast<SIZE_T>(kMirvaleMaxSmoothPoints) * 4);
  int* flags = static_cast<int*>(buffer.Lock());
  for (int i = 0; i < p.n; ++i) {
    // Kind 12 is skipped because a move of the closing point already writes both ends; moving each
    // of them would add the offset twice.
    if (p.s[i] != 1 || p.k[i] == 14 || p.k[i] == 12) continue;
    smooth_move(glyph, p, flags, i, dx, dy);
  }
}

void Mirvale_ShiftSelectedSmooth(QKCharData* glyph, int dx, int dy, int index) {
  QKUpdateClass guard(glyph);
  Points p(glyph, false);
  if (p.n > kMirvaleMaxSmoothPoints || index < 0 || index >= p.n) return;
  GetTempBuffer buffer(static_cast<SIZE_T>(kMirvaleMaxSmoothPoints) * 4);
  int* flags = static_cast<int*>(buffer.Lock());
  smooth_move(glyph, p, flags, index, dx, dy);
}
