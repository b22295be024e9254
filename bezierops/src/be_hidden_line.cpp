// Boolean operations on BE glyphs through the hidden-line engine.
#include "be_hidden_line.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "back_to_be.h"
#include "be_checks.h"
#include "be_disconnectors.h"
#include "be_nesting.h"
#include "be_records.h"
#include "be_to_qk.h"
#include "char_geometry.h"
#include "corvex_selection.h"
#include "exact_contours.h"
#include "glyph_header.h"
#include "grey_bitmap.h"
#include "heptal.h"
#include "hidden_line.h"
#include "mirvale_frame.h"
#include "outline_toolbox.h"

namespace {

// The length pair takes two words and each contour six, so 2 + 6 * 1000 = 6002.
constexpr int kHeaderWords = 6002;  // 1000 contours
constexpr int kEngineRoom = 10000;  // points the engine's whole run may write
// Measured on a body of 15000, because the points are scaled to that before the core sees them; on
// a body of 1000 it is 10 / 15, about 0.67 units.
constexpr float kFitTolerance = 10.0f;

// The length counts its own two words, so 14 gives 2 contours. A length of 0 gives (0 - 2) / 6,
// which truncates to 0.
int contours_of(const std::int16_t* area) { return (char_geometry::get_pair(area) - 2) / 6; }

}  // namespace

// Splits the list in two: contours whose flag is 0 are copied to the second arrays, the others are
// closed up in place. Flags go by header position, so this has to run before anything reorders the
// contours. The second arrays need room for every point the header describes.
void set_aside_unselected_contours_(short* kinds, float* x, float* y, short* kinds2, float* x2,
                                    float* y2, const int* flags, std::int16_t* header,
                                    const int& header_capacity, int& moved, int& left,
                                    int& status) {
  status = 0;
  moved = 0;
  left = 0;
  const int c = contours_of(header);
  for (int j = 1; j <= c; ++j) {
    int sense, level, first, last, st;
    qk4poi_(header, j, sense, level, first, last, st);
    if (st != 0) continue;
    // Set before the flag is tested, so that the compaction starts from the end of the last
    // readable contour even when that contour is moved out.
    left = last;
    if (flags[j - 1] != 0) continue;
    for (int i = first; i <= last; ++i) {
      kinds2[moved] = kinds[i - 1];
      x2[moved] = x[i - 1];
      y2[moved] = y[i - 1];
      ++moved;
      // Kind 0 marks the point for the compaction, which waits until after the loop because the
      // header's ranges index the uncompacted list.
      kinds[i - 1] = 0;
    }
  }
  // With nothing moved, points and header still agree. Otherwise the old ranges are stale and the
  // header is built again.
  if (moved > 0) {
    compact_points_(left, kinds, x, y);
    fkhqk_exact_(kinds, x, y, left, header, header_capacity, status);
  }
}

// Takes BE points to QK, runs the engine and fits the result back to BE, with the original BE
// points handed to backtobe_ beside the engine's contours. n is the input count and becomes the
// output count only on success. status is 17 for a failed conversion, a failed header or too
// little room, 1 for a failed engine run or an impossible count, and otherwise the code from
// backtobe_.
void be_hidden_line_core_(std::int16_t* header1, short* kinds, float* x, float* y, int& n,
                          const int&, short* out_kinds, float* out_x, float* out_y,
                          const int& out_capacity, std::int16_t* header2,
                          const int& header2_capacity, short* qk_kinds, float* qk_x, float* qk_y,
                          const int& qk_capacity, float* pc, float* ps, float* pg, float* pc0,
                          float* ps0, float* pds, const float& tolerance, const int& op,
                          int& status) {
  status = 0;
  int contours = 0, m = 0;
  contour_count_(header1, contours, m);
  m = std::min(m, n);
  // A 15 is kept only directly after a 14: the kinds 14, 15 stay, while 13, 15 become 13, 13.
  // Starting at the second point keeps the look back inside the array.
  for (int i = 2; i <= m; ++i)
    if (kinds[i - 1] == 15 && kinds[i - 2] != 14) kinds[i - 1] = 13;
  int q = 0, st = 0;
  betoqk_corners_(header1, 1.0f, kinds, x, y, qk_kinds, qk_x, qk_y, qk_capacity, q, st);
  if (st != 0) { status = 17; return; }
  // header1 describes the BE points, so the QK list needs ranges of its own before its contours
  // can be walked.
  fkhqk_exact_(qk_kinds, qk_x, qk_y, q, header2, header2_capacity, st);
  if (st != 0) { status = 17; return; }
  for (int j = 1; j <= contours_of(header2); ++j) {
    int sense, level, first, last, s2;
    qk4poi_(header2, j, sense, level, first, last, s2);
    if (s2 == 0) normalize_tangent_points_(first, last, qk_kinds, qk_x, qk_y);
  }
  // The count and extents given to the engine are taken after this step, so that they describe the
  // list as it then stands.
  remove_close_points_(q, qk_kinds, qk_x, qk_y, 1.0f);
  float h[17] = {};
  h[2] = 3;
  h[3] = 1;
  h[5] = 12;
  h[6] = 1;
  // Slot 7 carries the count both ways: input here, result after the call. Slots 12 to 15 receive
  // the smallest and largest x, then the smallest and largest y.
  h[7] = float(q);
  h[16] = 1;
  weite_(qk_x, q, h[12], h[13]);
  weite_(qk_y, q, h[14], h[15]);
  // The engine's whole run writes up to 10000 points into the QK arrays.
  if (qk_capacity < kEngineRoom) { status = 17; return; }
  lghl_(1, 0, op, qk_kinds, qk_x, qk_y, pc0, ps0, pds, h, st);
  if (st != 0) { status = 1; return; }
  // The count comes back as a float, so it is rounded, and its range is tested before it is used
  // to index the arrays.
  q = int(std::lround(h[7]));
  if (q < 0 || q > qk_capacity) { status = 1; return; }
  // header2 still describes the points that went into the engine.
  fkhqk_exact_(qk_kinds, qk_x, qk_y, q, header2, header2_capacity, st);
  if (st != 0) { status = 17; return; }
  int count = 0;
  backtobe_(q, header2, qk_kinds, qk_x, qk_y, header1, kinds, x, y, n, out_kinds, out_x, out_y,
            out_capacity, count, pc, ps, pg, pc0, ps0, pds, tolerance, st);
  if (st != 0) { status = st; return; }
  n = count;
}

// Applies op to the selected contours. The work is done on copies and the points are written back
// only in the last steps, so an early return leaves the outline as it was.
void Mirvale_HiddenLine(QKCharData* glyph, int op, const QKFontHeader* font_header) {
  if (!glyph) return;
  try {
    // Read as unsigned: a size of 40000 sits in the 16-bit word as -25536.
    int body = font_header ? static_cast<std::uint16_t>(font_header->Word(QKFontHeader::kBodySize)) : 0;
    if (body == 0) body = 15000;
    // A body of 1000 gives s = 15, so a coordinate of 100 enters the engine as 1500.
    const float s = 15000.f / float(body);
    const int contours = glyph->m_nContours > 0 ? glyph->m_nContours : 0;
    if (contours == 0) return;
    std::vector<int> flags(static_cast<std::size_t>(contours), 0);
    bool any = false;
    for (int c = 0; c < contours; ++c) {
      flags[c] = Corvex_IsContourSelected(glyph, c);
      any = any || flags[c] != 0;
    }
    // No selection at all means the whole glyph.
    if (!any) std::fill(flags.begin(), flags.end(), 1);

    QKExpandUpdate guard(glyph);
    // The glyph's points and headers, copied out.
    std::vector<short> k0;
    std::vector<float> x0, y0;
    std::vector<std::int16_t> header1(kHeaderWords, 0);
    {
      const int words = std::max(glyph->AreaLength(), 2 + 6 * contours);
      // Tested before the copy, because Jorrel_CopyContourHeader is not told how much room the
      // target has.
      if (words > kHeaderWords) return;  // more than 1000 contours: refused
      mirvale::Points p(glyph, false);
      k0.assign(p.k, p.k + p.n);
      x0.assign(p.x, p.x + p.n);
      y0.assign(p.y, p.y + p.n);
      Jorrel_CopyContourHeader(glyph, header1.data());
    }
    const int n0 = int(k0.size());
    if (n0 <= 0) return;
    int total = 0, cc = 0;
    contour_count_(header1.data(), cc, total);
    if (cc != contours || total > n0) return;  // headers that do not describe the points
    // Working and set-aside copies.
    std::vector<short> wk(k0.begin(), k0.begin() + total), ak(static_cast<std::size_t>(total));
    std::vector<float> wx(x0.begin(), x0.begin() + total), wy(y0.begin(), y0.begin() + total),
        ax(static_cast<std::size_t>(total)), ay(static_cast<std::size_t>(total));
    int moved = 0, n = 0, st = 0;
    set_aside_unselected_contours_(wk.data(), wx.data(), wy.data(), ak.data(), ax.data(),
                                   ay.data(), flags.data(), header1.data(), kHeaderWords, moved,
                                   n, st);
    if (st != 0 || n <= 0) return;
    build_be_contour_headers_(wk.data(), wx.data(), wy.data(), n, header1.data(), kHeaderWords,
                              st);
    if (st != 0) return;
    order_contours_by_nesting_(header1.data(), kHeaderWords, wk.data(), wx.data(), wy.data(), st);
    if (st != 0) return;
    for (int i = 0; i < n; ++i) {
      // The set-aside points are not scaled, so they return with their exact coordinates.
      wx[i] = round_half_away(wx[i] * s);
      wy[i] = round_half_away(wy[i] * s);
    }
    // Rooms sized by the actual counts: ten times the working points for the QK
    // approximation (at least the engine's 10000) and as much for the output.
    const int C = 2 * n0;
    // 600 points give 20 * 600 = 12000; 100 points give 2000, which is raised to 10000, the least
    // the core accepts.
    const int qk_capacity = std::max(10 * C, kEngineRoom);
    std::vector<short> qk(static_cast<std::size_t>(qk_capacity)), ok(static_cast<std::size_t>(qk_capacity));
    std::vector<float> qx(qk.size()), qy(qk.size()), ox(qk.size()), oy(qk.size());
    std::vector<float> c1(qk.size()), c2(qk.size()), c3(qk.size()), c4(qk.size()), c5(qk.size()),
        c6(qk.size());
    std::vector<std::int16_t> header2(kHeaderWords, 0);
    int count = n;
    be_hidden_line_core_(header1.data(), wk.data(), wx.data(), wy.data(), count, contours,
                         ok.data(), ox.data(), oy.data(), qk_capacity, header2.data(),
                         kHeaderWords, qk.data(), qx.data(), qy.data(), qk_capacity, c1.data(),
                         c2.data(), c3.data(), c4.data(), c5.data(), c6.data(), kFitTolerance,
                         op, st);
    if (st != 0 || count <= 0) return;
    const int final_count = count + moved;
    // The glyph keeps its count in one 16-bit word, read as unsigned.
    if (final_count > 65535) return;
    std::vector<short> rk(static_cast<std::size_t>(final_count));
    std::vector<float> rx(rk.size()), ry(rk.size());
    for (int i = 0; i < count; ++i) {
      rk[i] = ok[i];
      // With s = 15 an engine coordinate of 1507 is 100.47 and becomes 100.
      rx[i] = round_half_away(ox[i] / s);
      ry[i] = round_half_away(oy[i] / s);
    }
    for (int i = 0; i < moved; ++i) {
      rk[count + i] = ak[i];
      rx[count + i] = ax[i];
      ry[count + i] = ay[i];
    }
    // The header now covers results and set-aside contours together, so the direction pass below
    // can turn either.
    fkhqk_exact_(rk.data(), rx.data(), ry.data(), final_count, header1.data(), kHeaderWords, st);
    if (st != 0) return;
    // Senses: outlines on even levels counter-clockwise, counters clockwise.
    bool reversed = false;
    for (int j = 1; j <= contours_of(header1.data()); ++j) {
      int sense, level, first, last, s2;
      qk4poi_(header1.data(), j, sense, level, first, last, s2);
      if (s2 != 0 || last > final_count) continue;
      // A contour on level 1 with sense 1 gives 1 * -1 = -1 and is reversed; with sense -1 it
      // gives 1 and stays.
      if (sense * (level % 2 == 0 ? 1 : -1) == -1) {
        reverse_point_range_(first, last, rk.data(), rx.data(), ry.data());
        reversed = true;
      }
    }
    // The recorded senses are stale once a contour has been turned.
    if (reversed) {
      fkhqk_exact_(rk.data(), rx.data(), ry.data(), final_count, header1.data(), kHeaderWords, st);
      if (st != 0) return;
    }
    // Turns each 15 after a contour's first point back into 13, so that autofindsa_ judges the new
    // shape without old marks.
    demote_smooth_anchors_(rk.data(), rx.data(), ry.data(), header1.data());
    autofindsa_(rk.data(), rx.data(), ry.data(), header1.data());
    // The result into the glyph: its arrays grown to the result's count.
    guard.ExpandSize(final_count);
    mirvale::Points p(glyph, false);
    // Checked before the first write, so that a growth that fell short costs the glyph none of its
    // points.
    if (guard.Room() < final_count) return;
    std::copy(rk.begin(), rk.end(), p.k);
    std::copy(rx.begin(), rx.end(), p.x);
    std::copy(ry.begin(), ry.end(), p.y);
    Jorrel_UpdateContourHeader(glyph, header1.data());
    glyph->m_header[7] = static_cast<std::int16_t>(static_cast<std::uint16_t>(final_count));
  } catch (...) {
    // No exception leaves the library; the glyph is left as it was.
  }
}
