// Insertion of missing extreme points into BE contours.
#include "be_extrema.h"

#include <cmath>
#include <cstdio>

#include "be_records.h"
#include "char_geometry.h"
#include "corvex_selection.h"
#include "exact_contours.h"
#include "glyph_header.h"
#include "heptal.h"
#include "mirvale_frame.h"
#include "outline_toolbox.h"
#include "section_measures.h"

// Splits Bezier sections at points where the outline turns back in x or y, so that each such
// extreme gets its own anchor. A pass over one contour inserts at most one anchor, rebuilds the
// contour header and starts again, since the insertion moves all later points. Mirvale_SetExtrema
// runs this over the selected contours of a glyph, and the other two entry points serve one
// contour in plain arrays. This pointer receives the messages and may be null.
MirvaleMessageProc mirvale_message_proc = nullptr;

namespace {

// Solves for a zero of the cubic's derivative a*t*t + b*t + c strictly between 0 and 1. For 0, 30,
// -20, 10 the terms are 480, -480 and 90, with roots 0.75 and 0.25; the first is returned. The
// other is found on a later pass, after the split.
bool extreme_of(float z0, float z1, float z2, float z3, float& t) {
  const float a = -3 * z0 + 9 * z1 - 9 * z2 + 3 * z3;
  const float b = 6 * z0 - 12 * z1 + 6 * z2;
  const float c = 3 * z1 - 3 * z0;
  // The derivative is only linear here: 0, 10, 10, 0 gives b = -60, c = 30 and t = 0.5.
  if (a == 0) {
    if (b != 0) {
      const float r = -c / b;
      if (r > 0 && r < 1) {
        t = r;
        return true;
      }
    }
    return false;
  }
  const float d = b * b - 4 * a * c;
  if (d < 0) return false;
  const float s = std::sqrt(d);
  const float t1 = (-b + s) / (2 * a), t2 = (-b - s) / (2 * a);
  if (t1 > 0 && t1 < 1) {
    t = t1;
    return true;
  }
  if (t2 > 0 && t2 < 1) {
    t = t2;
    return true;
  }
  return false;
}

float distance(float ax, float ay, float bx, float by) {
  return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

// One contour; anchorKind 15 (reported and marked) or 13.
void insert_extrema(int& n, short* kinds, float* x, float* y, const int& capacity,
                    const int& contour, std::int16_t* area, const int& areaCapacity,
                    const float& tol, short anchorKind, float* markX, float* markY,
                    int* markCode, int markMax, int* markCount, int& status) {
  for (int guard = 0; guard < 100000; ++guard) {
    int sense, level, first, last;
    qk4poi_(area, contour, sense, level, first, last, status);
    if (status != 0 || first < 1 || last > n) return;
    bool inserted = false;
    // k is the 1-based number of a section's start anchor, so kinds[k] and kinds[k + 1] are its
    // two handles.
    for (int k = first; k <= last - 3 && !inserted; ++k) {
      if (kinds[k] != 14 || kinds[k + 1] != 14) continue;
      int found;
      float t, ex, ey;
      bezier_extreme_param_(x, y, k, found, t, ex, ey);
      if (!found) continue;
      // An extreme this close to an end anchor counts as already covered. This also keeps the
      // repeated passes from cutting ever smaller pieces.
      if (distance(ex, ey, x[k - 1], y[k - 1]) < tol ||
          distance(ex, ey, x[k + 2], y[k + 2]) < tol)
        continue;
      float x5[5], y5[5];
      bezier_split_(&x[k - 1], &y[k - 1], t, x5, y5);
      float d0, d3, ux, uy;
      // The line through the handles on both sides of the new anchor is the tangent there. If
      // either end anchor lies within tol / 2 of it, the bulge is too flat to deserve a point.
      signed_line_distance_(x[k - 1], y[k - 1], x5[1], y5[1], x5[3], y5[3], d0, ux, uy);
      signed_line_distance_(x[k + 2], y[k + 2], x5[1], y5[1], x5[3], y5[3], d3, ux, uy);
      if (std::fabs(d0) < tol / 2 || std::fabs(d3) < tol / 2) continue;
      if (n + 3 > capacity) return;  // no room: the contour stays as it is
      // With n = 20 and k = 5, the 13 points 8 to 20 move to 11 to 23. Source and target overlap,
      // so the kinds are copied from the end.
      const int move = n - (k + 3) + 1;  // points k + 3 .. n
      if (move > 0) {
        const int down = -move;
        move_float_array_(&x[k + 2], down, &x[k + 5]);
        move_float_array_(&y[k + 2], down, &y[k + 5]);
        for (int p = n; p >= k + 3; --p) kinds[p + 2] = kinds[p - 1];
      }
      const short kk[5] = {14, 14, anchorKind, 14, 14};
      // The five split points replace the two old handles, which is why n grows by 3. The new
      // anchor is point k + 3.
      for (int q = 0; q < 5; ++q) {
        kinds[k + q] = kk[q];
        x[k + q] = x5[q];
        y[k + q] = y5[q];
      }
      n += 3;
      fkhqk_exact_(kinds, x, y, n, area, areaCapacity, status);
      if (anchorKind == 15) {
        char text[96];
        std::snprintf(text, sizeof text, "extrem point missing in contour %d at dig %d", contour,
                      k + 3);
        if (mirvale_message_proc) mirvale_message_proc(256, text);
        // A full mark list only stops the marking; the anchor is inserted all the same.
        if (markCount && markX && markY && markCode && *markCount >= 0 && *markCount < markMax) {
          markX[*markCount] = x5[2];
          markY[*markCount] = y5[2];
          markCode[*markCount] = 32;
          ++*markCount;
        }
      }
      inserted = true;
    }
    if (!inserted) return;
  }
}

}  // namespace

// Tries x first and y only when x has no extreme. With found 0, the parameter and the point are
// all 0.
void bezier_extreme_param_(const float* x, const float* y, const int& i, int& found, float& t,
                           float& px, float& py) {
  const float* X = x + i - 1;
  const float* Y = y + i - 1;
  found = 0;
  t = 0;
  px = py = 0;
  if (!extreme_of(X[0], X[1], X[2], X[3], t) && !extreme_of(Y[0], Y[1], Y[2], Y[3], t)) {
    t = 0;
    return;
  }
  found = 1;
  bezier_point_(x, y, i, t, px, py);
}

void setbeextremaneu_(int& n, short* kinds, float* x, float* y, const int& capacity,
                      const int& contour, std::int16_t* area, const int& areaCapacity,
                      const float& tol, float* markX, float* markY, int* markCode,
                      const int& markMax, int& markCount, int& status) {
  insert_extrema(n, kinds, x, y, capacity, contour, area, areaCapacity, tol, 15, markX, markY,
                 markCode, markMax, &markCount, status);
}

// Inserts corners of kind 13, without message or marks.
void setbeextrema_(int& n, short* kinds, float* x, float* y, const int& capacity,
                   const int& contour, std::int16_t* area, const int& areaCapacity,
                   const float& tol, int& status) {
  insert_extrema(n, kinds, x, y, capacity, contour, area, areaCapacity, tol, 13, nullptr,
                 nullptr, nullptr, 0, nullptr, status);
}

void Mirvale_SetExtrema(QKCharData* glyph, float tol, float* markX, float* markY, int* markCode,
                        int* markCount, int /*unused*/, MirvaleMessageProc callback) {
  if (!glyph) return;
  QKExpandUpdate guard(glyph);
  // A cubic turns at most twice in each direction, so a section can take four splits of 3 points.
  // It owns 3 points itself, which makes 4 new points for each old one.
  guard.ExpandSize(4 * glyph->PointCount() + 12);
  GetTempForQK temp(glyph);
  temp.ExpandTemp();
  const int contours = glyph->m_nContours > 0 ? glyph->m_nContours : 0;
  const int words = 2 + 6 * contours;
  const int held = glyph->AreaLength() > words ? glyph->AreaLength() : words;
  GetTempBuffer buffer(static_cast<SIZE_T>(held) * 2);
  auto* area = static_cast<std::int16_t*>(buffer.Lock());
  if (!area) return;
  Jorrel_CopyContourHeader(glyph, area);
  const int selected = Corvex_HasContourSelected(glyph);
  std::vector<char> take(static_cast<std::size_t>(contours), 0);
  // Without any selection all contours are treated.
  for (int c = 0; c < contours; ++c) take[c] = !selected || Corvex_IsContourSelected(glyph, c);
  mirvale::Points p(glyph, false);
  // The callback serves this call only: the value before it comes back on return, so
  // that no pointer to the caller's log stays behind.
  struct Restore {
    MirvaleMessageProc saved;
    ~Restore() { mirvale_message_proc = saved; }
  } restore{mirvale_message_proc};
  mirvale_message_proc = callback;
  int n = p.n;
  const int room = guard.Room() < p.n ? p.n : guard.Room();
  const int capacity = room;
  int dummy = 0;
  for (int c = 0; c < contours; ++c) {
    if (!take[c]) continue;
    int status = 0;
    // Header contours count from 1, the selection from 0. New marks are appended after *markCount,
    // so the caller's mark arrays need 1000 entries.
    const int number = c + 1, markMax = 1000;
    insert_extrema(n, p.k, p.x, p.y, capacity, number, area, held, tol, 15, markX, markY,
                   markCode, markMax, markCount ? markCount : &dummy, status);
  }
  // Kind 15 only served to have the new anchors reported. All anchors go in as 13, and autofindsa_
  // decides which are smooth.
  for (int i = 0; i < n; ++i)
    if (p.k[i] == 15) p.k[i] = 13;
  autofindsa_(p.k, p.x, p.y, area);
  Jorrel_UpdateContourHeader(glyph, area);
  glyph->m_header[7] = static_cast<std::int16_t>(n);
}
