// The BE disconnectors and the tangent-point clean-up of their QK approximation.
#include "be_disconnectors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "back_to_be.h"
#include "be_checks.h"
#include "be_records.h"
#include "be_to_qk.h"
#include "char_geometry.h"
#include "disconnecters.h"
#include "exact_contours.h"
#include "glyph_header.h"
#include "grey_bitmap.h"
#include "heptal.h"
#include "mirvale_frame.h"
#include "ui_services.h"

namespace {

// Cuts a glyph's BE outline at chosen points: the outline is converted to QK points, a cutting
// engine works on those, and the result is converted back with the original BE points as
// reference. Both Mirvale entry points scale small glyphs up first, work on copies, and leave the
// writing to store_result, which scales down again and touches the glyph only after its headers
// are built. The contour headers locate points by position, so they are built anew from the cut
// points before the conversion back. Point and contour numbers start at 1, array indexes at 0.
constexpr int kTextLength = 80;
constexpr int kExtraPoints = 200;
constexpr int kTableContours = 7000;
// At 2 words plus 6 per contour this holds the headers of (100000 - 2) / 6 = 16666 contours, well
// above the 7000 that the contour tables accept before the cut.
constexpr int kTHeaderWords = 100000;

// Fills exactly 80 characters with blanks and writes no terminator, so the buffer must hold 80 and
// a reader must go by length. Longer messages are cut.
void put_text(char* text, const char* message) {
  std::memset(text, ' ', kTextLength);
  std::memcpy(text, message, std::min<std::size_t>(std::strlen(message), kTextLength));
}

// Reads all 80 characters and drops the padding. For an all-blank buffer the search returns npos,
// npos + 1 wraps to 0, and the result is an empty string.
std::string text_of(const char* text) {
  std::string s(text, kTextLength);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The header's leading pair is its length in words: 2 for itself and 6 for each contour, so a
// length of 14 means 2 contours.
int contours_of(const std::int16_t* area) { return (char_geometry::get_pair(area) - 2) / 6; }

// Scale factor of a glyph's extent: 15 below 2000 units in both directions, 5 below 5000.
float scale_factor(const float* x, const float* y, int n) {
  float x0, x1, y0, y1;
  weite_(x, n, x0, x1);
  weite_(y, n, y0, y1);
  const float w = x1 - x0, h = y1 - y0;
  // Both directions must pass the same test: an extent of 1500 by 1800 gets 15, while 1500 by 2500
  // fails here and gets 5.
  if (w < 2000 && h < 2000) return 15.f;
  if (w < 5000 && h < 5000) return 5.f;
  return 1.f;
}

// The call frame both disconnectors share: the edit guard with room for 200 more points,
// the contour headers, the locked points, and a copy of them to put back on failure.
struct Frame {
  // Declared first and therefore destroyed last. The callers create their Points after the frame,
  // so these are released while the guard still stands.
  QKExpandUpdate guard;
  std::vector<std::int16_t> area;
  // Filled by the entry points once the points are locked, not by the constructor.
  std::vector<short> k0;
  std::vector<float> x0, y0;
  int n = 0, contours = 0;
  explicit Frame(QKCharData* g) : guard(g) {
    guard.ExpandSize(kExtraPoints);
    contours = std::max(g->m_nContours, 0);
    area.assign(std::size_t(std::max(g->AreaLength(), 2 + 6 * contours)) + 2, 0);
    Jorrel_CopyContourHeader(g, area.data());
  }
};

// Puts the finished BE points into the glyph: smooth anchors become corners, the
// coordinates are divided by the factor, the headers rebuilt and the smooth anchors
// decided again. False when the headers cannot be built (the glyph then stays).
bool store_result(QKCharData* g, mirvale::Points& p, const short* k, const float* x,
                  const float* y, int count, float factor) {
  // All work is done on copies, so a failing header build returns before anything in the glyph has
  // changed. The caller must have checked that the glyph has room for count points.
  std::vector<short> rk(k, k + count);
  std::vector<float> rx(x, x + count), ry(y, y + count);
  for (int i = 0; i < count; ++i) {
    if (rk[i] == 15) rk[i] = 13;
    rx[i] /= factor;
    ry[i] /= factor;
  }
  const int words = 6 * count + 8;
  std::vector<std::int16_t> area(static_cast<std::size_t>(words), 0);
  int st = 0;
  fkhqk_exact_(rk.data(), rx.data(), ry.data(), count, area.data(), words, st);
  if (st != 0) return false;
  // The order matters: every smooth anchor has been made a corner above, and only then are smooth
  // anchors looked for, in the final unscaled coordinates and with the new header.
  demote_smooth_anchors_(rk.data(), rx.data(), ry.data(), area.data());
  autofindsa_(rk.data(), rx.data(), ry.data(), area.data());
  std::copy(rk.begin(), rk.end(), p.k);
  std::copy(rx.begin(), rx.end(), p.x);
  std::copy(ry.begin(), ry.end(), p.y);
  Jorrel_UpdateContourHeader(g, area.data());
  // The count is kept as 16 bits: 40000 points are stored as the bit pattern that reads as -25536
  // when signed.
  g->m_header[7] = static_cast<std::int16_t>(static_cast<std::uint16_t>(count));
  return true;
}

}  // namespace

// Settles the kind of each 15 point by its two neighbours within one closed contour, whose last
// point repeats its first. Contours of three points or fewer are left alone.
void normalize_tangent_points_(const int& first, const int& last, short* kinds, const float*,
                               const float*) {
  if (last - first <= 2) return;
  // The start point lends itself the kind of the closing point for the time of the loop. Otherwise
  // the second point would see 12 as its neighbour and not the real kind of that anchor.
  kinds[first - 1] = kinds[last - 1];
  // Between two 14 points a 15 becomes 14, with no 14 beside it 13, and with exactly one it stays
  // 15. In 13 15 15 14 the first 15 becomes 13 and the second stays.
  auto fix = [&](int i, int before, int after) {
    if (kinds[i - 1] != 15) return;
    const bool b = kinds[before - 1] == 14, a = kinds[after - 1] == 14;
    if (b && a) kinds[i - 1] = 14;
    else if (!b && !a) kinds[i - 1] = 13;
  };
  // Runs forward in place, so a point is judged by the already settled kind of the point before
  // it.
  for (int i = first + 1; i <= last - 1; ++i) fix(i, i - 1, i + 1);
  // The closing point's next neighbour is first + 1, because first is the same place on the
  // contour.
  fix(last, last - 1, first + 1);
  kinds[first - 1] = 12;
}

// Turns a status of idisconnect_ into blank-padded text without a terminator. The status is the
// index into the table, so the order of the entries is part of the contract: 5 gives "two
// identical points selected".
void idiscon_status_text_(const int& status, char* text, const int& length) {
  static const char* const kTexts[] = {
      "successfull completion",
      "inappropriate mode for idiscon selected",
      "number of QK-points too small",
      "buffer length for QK-points too small",
      "no active contour found",
      "two identical points selected",
      "two neighbouring points selected",
      "too many intersection points for buffer",
      "not enough intersection points found",
      "too many intersection points found",
      "no digitizations between intersection points",
      "marked points not in pairs",
      "two pairs of marked points not found",
      "direction of overlap not determinable",
      "error from lksnit() in uelapi()",
  };
  const char* m = status >= 0 && status <= 14 ? kTexts[status] : "unknown error status";
  if (length <= 0) return;
  std::memset(text, ' ', std::size_t(length));
  std::memcpy(text, m, std::min<std::size_t>(std::strlen(m), std::size_t(length)));
}

// Runs the whole cut on BE arrays that are already scaled. On success n becomes the number of
// result points. On failure text holds 80 characters of explanation, and status is the number of
// whichever step failed, so equal numbers can come from different steps and only the text tells
// them apart.
void idisconnect_be_(const int& mode, const float& x1, const float& y1, const float& x2,
                     const float& y2, const std::int16_t* header, short* kinds, float* x,
                     float* y, int& n, const int& contours, short* result_kinds,
                     float* result_x, float* result_y, const int& result_capacity,
                     const float& tolerance, char* text, const int& overlap, int& status) {
  status = 0;
  try {
    // Ten QK points for each BE point is the limit handed to the conversion and to the cut.
    const int cap = 10 * std::max(n, 1);
    std::vector<short> qk(static_cast<std::size_t>(cap)), ok(qk.size());
    std::vector<float> qx(qk.size()), qy(qk.size()), ox(qk.size()), oy(qk.size());
    // The cut's tangent arrays hold capacity + 10 entries.
    std::vector<float> c1(qk.size() + 16), c2(c1.size()), c3(c1.size()), c4(c1.size()),
        c5(c1.size()), c6(c1.size());
    std::vector<std::int16_t> area(static_cast<std::size_t>(6 * std::max(contours, 1) * 10 + 10), 0);
    std::vector<int> last_points(static_cast<std::size_t>(std::max(contours, 1))),
        active(last_points.size());
    int q = 0, st = 0;
    // The factor stays 1 because the caller has scaled the points already.
    betoqk_corners_(header, 1.0f, kinds, x, y, qk.data(), qx.data(), qy.data(), cap, q, st);
    if (st != 0) {
      put_text(text, "error during calculation, sorry");
      status = st;
      return;
    }
    const int area_words = int(area.size());
    fkhqk_exact_(qk.data(), qx.data(), qy.data(), q, area.data(), area_words, st);
    if (st != 0) { put_text(text, "error during calculation, sorry"); status = st; return; }
    const int qc = contours_of(area.data());
    for (int j = 1; j <= qc; ++j) {
      int sense, level, first, last, s2;
      qk4poi_(area.data(), j, sense, level, first, last, s2);
      // Has to come before the close points are removed, as first and last are taken from the
      // header just built.
      if (s2 == 0) normalize_tangent_points_(first, last, qk.data(), qx.data(), qy.data());
    }
    remove_close_points_(q, qk.data(), qx.data(), qy.data(), 0.1f);
    // Removing points shifts the positions of those behind them, which makes the first header
    // stale.
    fkhqk_exact_(qk.data(), qx.data(), qy.data(), q, area.data(), area_words, st);
    if (st != 0) { put_text(text, "error during calculation, sorry"); status = st; return; }
    const int counted = std::min(qc, int(last_points.size()));
    for (int j = 1; j <= counted; ++j) {
      int sense, level, first, last, s2;
      qk4poi_(area.data(), j, sense, level, first, last, s2);
      // A contour whose header entry cannot be read gets 0 but keeps its slot, so the contours
      // after it keep their numbers.
      last_points[j - 1] = s2 == 0 ? last : 0;
      active[j - 1] = 1;
      if (s2 == 0)
        curve_tangents_(first, last, qk.data(), qx.data(), qy.data(), c1.data(), c2.data(),
                        c3.data(), c4.data(), c5.data(), c6.data());
    }
    // Goes in as the number of QK points and comes back as the number after the cut; q keeps the
    // old count.
    int m = q;
    idisconnect_(mode, x1, y1, x2, y2, overlap, m, cap, qk.data(), qx.data(), qy.data(), counted,
                 last_points.data(), active.data(), ok.data(), ox.data(), oy.data(), c1.data(),
                 c2.data(), c3.data(), c4.data(), c5.data(), c6.data(), st);
    if (st != 0) {
      idiscon_status_text_(st, text, kTextLength);
      status = st;
      return;
    }
    std::vector<std::int16_t> area2(static_cast<std::size_t>(6 * m + 8), 0);
    fkhqk_exact_(ok.data(), ox.data(), oy.data(), m, area2.data(), int(area2.size()), st);
    if (st != 0) { put_text(text, "error during calculation, sorry"); status = st; return; }
    int count = 0;
    // The old header and BE points go in beside the cut QK points. The result goes to separate
    // arrays, so the input is still there for reference during the conversion.
    backtobe_(m, area2.data(), ok.data(), ox.data(), oy.data(), header, kinds, x, y, n,
              result_kinds, result_x, result_y, result_capacity, count, c1.data(), c2.data(),
              c3.data(), c4.data(), c5.data(), c6.data(), tolerance, st);
    if (st != 0) { put_text(text, "error during calculation, sorry"); status = st; return; }
    n = count;
  } catch (...) {
    put_text(text, "cannot allocate enough memory, sorry");
    status = 1;
  }
}

void Mirvale_IDisconnector(QKCharData* ch, int* mode, float* x1, float* y1, float* x2,
                           float* y2, int* overlap) {
  if (!ch || !mode || !x1 || !y1 || !x2 || !y2 || !overlap) return;
  try {
    Frame f(ch);
    mirvale::Points p(ch, false);
    const int n0 = p.n;
    if (n0 <= 0) return;
    f.k0.assign(p.k, p.k + n0);
    f.x0.assign(p.x, p.x + n0);
    f.y0.assign(p.y, p.y + n0);
    const float factor = scale_factor(p.x, p.y, n0);
    std::vector<short> k(f.k0);
    std::vector<float> x(f.x0), y(f.y0);
    for (int i = 0; i < n0; ++i) { x[i] *= factor; y[i] *= factor; }
    // The overlap is a length and needs the same factor as the points: 7 units at factor 15 become
    // 105. The click coordinates below are scaled in the caller's own variables.
    const int ov = int(float(*overlap) * factor);
    *x1 *= factor; *y1 *= factor; *x2 *= factor; *y2 *= factor;
    const int capacity = f.guard.Room();
    std::vector<short> rk(static_cast<std::size_t>(std::max(capacity, 1)));
    std::vector<float> rx(rk.size()), ry(rk.size());
    char text[kTextLength + 1] = {};
    int n = n0, status = 0;
    idisconnect_be_(*mode, *x1, *y1, *x2, *y2, f.area.data(), k.data(), x.data(), y.data(), n,
                    f.contours, rk.data(), rx.data(), ry.data(), capacity, 5.0f, text, ov,
                    status);
    // The count is checked against the room before store_result copies anything into the locked
    // points.
    if (status == 0 && n > 0 && n <= capacity &&
        store_result(ch, p, rk.data(), rx.data(), ry.data(), n, factor))
      return;
    // The glyph keeps its points.
    std::copy(f.k0.begin(), f.k0.end(), p.k);
    std::copy(f.x0.begin(), f.x0.end(), p.x);
    std::copy(f.y0.begin(), f.y0.end(), p.y);
    // Status 0 here means that the cut itself succeeded but its result was empty, too large or
    // without a valid header, so no message has been written yet.
    if (status == 0) put_text(text, "error during calculation, sorry");
    AfxMessageBox(text_of(text), MB_OKCANCEL);
  } catch (...) {
    // No exception leaves the library.
  }
}

// The same route as idisconnect_be_ for the other engine, with the result written back over kinds,
// x and y, which must therefore hold C points. Every failure gives status 1, and the detail goes
// to standard output.
void discosubprepare(const int& C, const std::int16_t* header, short* kinds, float* x, float* y,
                     int& n, const int&, const int& mode, const int& overlap, const int& dig1,
                     const int& dig2, const int& contour1, const int& contour2, int& status) {
  status = 0;
  try {
    const std::size_t cap = static_cast<std::size_t>(std::max(C, 1));
    std::vector<short> qk(cap), ok(cap), bk(cap);
    std::vector<float> qx(cap), qy(cap), ox(cap), oy(cap), bx(cap), by(cap);
    // The engine's tangent arrays hold 2 x capacity + 4 entries.
    std::vector<float> c1(2 * cap + 8), c2(c1.size()), c3(c1.size()), c4(c1.size()),
        c5(c1.size()), c6(c1.size());
    std::vector<int> closing(kTableContours), sense(kTableContours), active(kTableContours);
    std::vector<float> xmin(kTableContours), xmax(kTableContours), ymin(kTableContours),
        ymax(kTableContours);
    std::vector<std::int16_t> area(kTHeaderWords, 0);
    int q = 0, st = 0;
    betoqknostpcor_(header, 1.0f, kinds, x, y, qk.data(), qx.data(), qy.data(), C, q, st);
    if (st != 0) {
      std::printf("discosubprepare: bad status betoqknostpcor_ %d\n", st);
      status = 1;
      return;
    }
    int q1 = 0, q2 = 0;
    // Finds the two chosen BE points again by exact comparison, which works only because the
    // conversion ran with factor 1. If a contour's start and closing point coincide, the later
    // index wins.
    for (int i = 1; i <= q; ++i) {
      if (qx[i - 1] == x[dig1 - 1] && qy[i - 1] == y[dig1 - 1]) q1 = i;
      if (qx[i - 1] == x[dig2 - 1] && qy[i - 1] == y[dig2 - 1]) q2 = i;
    }
    if (q1 == 0 || q2 == 0) {
      std::printf("cannot find digs in qk format !\n");
      status = 1;
      return;
    }
    int contours = 0;
    // A 12 point opens a contour and so closes the one before it. The extra step to q + 1 closes
    // the last: with 12 points and a 12 at points 1 and 8, closing becomes 7 and 12.
    for (int i = 2; i <= q + 1; ++i) {
      if (i <= q && qk[i - 1] != 12) continue;
      if (contours >= kTableContours) {
        std::printf("discosubprepare: more than %d contours\n", kTableContours);
        status = 1;
        return;
      }
      closing[contours++] = i - 1;
    }
    for (int c = 0; c < contours; ++c) {
      const int first = c == 0 ? 1 : closing[c - 1] + 1, last = closing[c];
      float sv = 0;
      int s2 = 0;
      // The engine takes orientation, extents and tangents from these tables, so they must be
      // complete for all contours before the call.
      contour_orientation_(qk.data(), qx.data(), qy.data(), first, last, sv, s2);
      sense[c] = int(sv);
      int cnt = last - first + 1;
      coord_extent_(&qk[first - 1], &qx[first - 1], cnt, xmin[c], xmax[c]);
      coord_extent_(&qk[first - 1], &qy[first - 1], cnt, ymin[c], ymax[c]);
      active[c] = 1;
      curve_tangents_(first, last, qk.data(), qx.data(), qy.data(), c1.data(), c2.data(),
                      c3.data(), c4.data(), c5.data(), c6.data());
    }
    int m = q;
    // q1 and q2 count QK points, while contour1 and contour2 were counted in the BE points. Both
    // must refer to the same contour order.
    t_disconnect(C, closing.data(), sense.data(), active.data(), xmin.data(), xmax.data(),
                 ymin.data(), ymax.data(), qk.data(), ok.data(), qx.data(), ox.data(), qy.data(),
                 oy.data(), c1.data(), c2.data(), c3.data(), c4.data(), c5.data(), c6.data(), m,
                 contours, mode, overlap, q1, q2, contour1, contour2, st);
    if (st != 0) {
      std::printf("discosubprepare: bad status discosub_ %d\n", st);
      status = 1;
      return;
    }
    fkhqk_exact_(ok.data(), ox.data(), oy.data(), m, area.data(), kTHeaderWords, st);
    if (st != 0) {
      std::printf("discosubprepare: bad status fkhqk_ %d\n", st);
      status = 1;
      return;
    }
    int count = 0;
    backtobe_(m, area.data(), ok.data(), ox.data(), oy.data(), header, kinds, x, y, n, bk.data(),
              bx.data(), by.data(), C, count, c1.data(), c2.data(), c3.data(), c4.data(),
              c5.data(), c6.data(), 10.0f, st);
    if (st != 0) {
      std::printf("discosubprepare: bad status backtobe_ %d\n", st);
      status = 1;
      return;
    }
    std::copy(bk.begin(), bk.begin() + count, kinds);
    std::copy(bx.begin(), bx.begin() + count, x);
    std::copy(by.begin(), by.begin() + count, y);
    n = count;
  } catch (...) {
    std::printf("discosubprepare: not enough memory.\n");
    status = 1;
  }
  std::fflush(stdout);
}

void Mirvale_TDisconnector(QKCharData* ch, int* mode, float* x1, float* y1, float* x2,
                           float* y2, int* overlap) {
  (void)mode;
  if (!ch || !x1 || !y1 || !x2 || !y2 || !overlap) return;
  try {
    Frame f(ch);
    int n0 = 0;
    {
      // The lock is held only for the copying. It has to be gone before the guard expands the
      // glyph further down.
      mirvale::Points p(ch, false);
      n0 = p.n;
      f.k0.assign(p.k, p.k + n0);
      f.x0.assign(p.x, p.x + n0);
      f.y0.assign(p.y, p.y + n0);
    }
    if (n0 <= 0) return;
    const float factor = scale_factor(f.x0.data(), f.y0.data(), n0);
    // The preparation's arrays hold C points; the result of the back-conversion can take
    // all of them, so the working copy has that room too.
    const int C = 4 * (n0 + 100);
    std::vector<short> k(static_cast<std::size_t>(C));
    std::vector<float> x(k.size()), y(k.size());
    for (int i = 0; i < n0; ++i) {
      k[i] = f.k0[i];
      x[i] = f.x0[i] * factor;
      y[i] = f.y0[i] * factor;
    }
    const int ov = int(float(*overlap) * factor);
    *x1 *= factor; *y1 *= factor; *x2 *= factor; *y2 *= factor;
    int d1 = 0, d2 = 0, c1 = 0, c2 = 0, contour = 0;
    // The comparison is exact, so clicks must carry the coordinates of existing points; both sides
    // were multiplied by the same factor and stay equal. Each 12 point starts the next contour
    // number.
    for (int i = 1; i <= n0; ++i) {
      if (k[i - 1] == 12) ++contour;
      if (x[i - 1] == *x1 && y[i - 1] == *y1) { d1 = i; c1 = contour; }
      if (x[i - 1] == *x2 && y[i - 1] == *y2) { d2 = i; c2 = contour; }
    }
    if (d1 == 0 || d2 == 0) {
      AfxMessageBox("Cannot find digs for Tdisconnector", MB_OK);
      return;
    }
    int n = n0, status = 0;
    discosubprepare(C, f.area.data(), k.data(), x.data(), y.data(), n, f.contours, 4424, ov, d1,
                    d2, c1, c2, status);
    if (status == 0 && n > 0) {
      // Growth depends on the result: from 50 to 70 points asks for 20 + 200 more. The points are
      // locked again only afterwards, and the room is checked before use.
      f.guard.ExpandSize(std::max(0, n - n0) + kExtraPoints);
      mirvale::Points p(ch, false);
      if (f.guard.Room() >= n) {
        // store_result divides by the factor.
        if (store_result(ch, p, k.data(), x.data(), y.data(), n, factor)) return;
      }
    }
    // Reached when the cut failed, the room was too small or the headers could not be built. Only
    // copies were changed up to here.
    AfxMessageBox("Tdisconnector failed", MB_OK);
  } catch (...) {
    // No exception leaves the library.
  }
}
