// The BE contouring run: its pass routines and the core.
#include <algorithm>
#include <cmath>
#include <new>
#include <tuple>
#include <vector>

#include "be_contouring.h"
#include "be_to_qk.h"
#include "char_geometry.h"
#include "contour_to_bezier.h"
#include "contouring.h"
#include "corvex_contouring.h"
#include "exact_contours.h"
#include "glyph_header.h"
#include "mirvale_headers.h"
#include "offset_settings.h"
#include "outline_toolbox.h"

namespace {

constexpr int kPoints = 10000;      // points of a QK point set and of the BE result
constexpr int kAreaWords = 35000;   // words of a contour-header area
constexpr int kStartList = 1000;    // contours of a start list
constexpr int kMatrix = 90000;      // entries of the containment matrix
constexpr float kCornerTurn = 0.0873f;  // 5 degrees: a sharper turn makes a corner anchor
constexpr int kMaxPieceSections = 100;  // sections of a run fitted as one (102 at most)
constexpr float kQkTolerance = 1.0f;  // of the QK curves from the Bezier ones, in body units
constexpr float kFitTolerance = 25.0f;  // of the curves fitted back, in body units
// The first run's QK curves stray no farther from their sections than the curves fitted
// back may stray from the offset: the 30 degree points alone leave a long, nearly
// straight side that ends in a sharp turn (the stem of DejaVu Sans Mono's warning sign)
// with one curve along it, 50 units off.
constexpr float kQkCoarseTolerance = kFitTolerance;
constexpr int kRefits = 5;  // closer fits of crossing pieces (down to 1/16 of the
                            // tolerance), then their points joined straight

int area_contours(const std::int16_t* area) {
  return (char_geometry::get_pair(area) - 2) / 6;
}

// The pass of kont0_ (the QK walk).
void run_pass(const int& capacity, int& n, short* kinds, float* x, float* y,
              float* w1, float* w2, float* w3, float* w4, float* w5, float* w6,
              int& contours_out, const int& contours, std::int16_t* area, float* header,
              int& status) {
  OffsetSettings& s = offset_settings;
  const bool minus_two = s.offset_side == -2.0f;
  s.offset_dx = std::fabs(s.offset_dx);
  s.offset_dy = std::fabs(s.offset_dy);
  s.offset_side = s.offset_side >= 0 ? 1.0f : -1.0f;
  if (status == 0) {
    contours_out = contours;
    std::vector<int> lv0(kStartList), fp0(kStartList);
    int c0 = 0;
    offset_contours_qk_(capacity, n, kinds, x, y, w1, w2, w3, w4, w5, w6, area, kStartList,
                        c0, lv0.data(), fp0.data(), status);
    const int n_walked = n;
    if (minus_two) s.offset_side = 1.0f;
    if (status == 0 && s.offset_dx < 10 && s.offset_dy < 10) {
      const float keep = s.min_contour_area;
      s.min_contour_area = 100.0f;
      const int before = n;
      int st = 0;
      drop_small_contours_(kinds, x, y, n, st);
      s.min_contour_area = keep;
      if (n != before) s.overlap_mode = 0;
    }
    if (status == 0 && s.overlap_mode == 1 && n > 0) {
      std::vector<std::int16_t> a2(kAreaWords, 0);
      int st = 0;
      fkhqk_(kinds, x, y, n, a2.data(), kAreaWords, st);
      const int nc = st == 0 ? area_contours(a2.data()) : 0;
      std::vector<int> lv(std::size_t(std::max(nc, 1))), fp(std::size_t(std::max(nc, 1)));
      for (int c = 1; c <= nc; ++c) {
        int sense, level, first, last, s2;
        qk4poi_(a2.data(), c, sense, level, first, last, s2);
        // The nesting before the offset decides what is outer and what a hole: an
        // inward offset can make a hole grow past its shrinking outer contour. A piece
        // turned against the contour it came from is a hole that the growth closed off
        // (or an island of a grown hole): one level further in.
        if (n == n_walked)
          for (int o = c0 - 1; o >= 0; --o)
            if (fp0[std::size_t(o)] <= first) {
              level = lv0[std::size_t(o)];
              int s0, l0, f0, e0, s3 = 0;
              qk4poi_(area, o + 1, s0, l0, f0, e0, s3);
              if (s3 == 0 && s0 != 0 && sense != 0 && (s0 > 0) != (sense > 0)) ++level;
              break;
            }
        lv[std::size_t(c - 1)] = level;
        fp[std::size_t(c - 1)] = first;
      }
      float ext[6] = {0, 0, 0, 0, 0, 0};
      const std::vector<short> keep_k(kinds, kinds + n);
      const std::vector<float> keep_x(x, x + n), keep_y(y, y + n);
      remove_offset_overlaps_(ext, capacity, n, kinds, x, y, w1, w2, w3, w4, w5, w6, nc,
                              lv.data(), fp.data(), status);
      if (status == 20 || status == 22) {
        // The hidden-line engine gave up on these offsets: they are combined by their
        // winding numbers instead, each turned as its nesting asks (outer contours
        // counter-clockwise, holes clockwise), as the QK pass does.
        n = int(keep_k.size());
        std::copy(keep_k.begin(), keep_k.end(), kinds);
        std::copy(keep_x.begin(), keep_x.end(), x);
        std::copy(keep_y.begin(), keep_y.end(), y);
        for (int c = 0; c < nc; ++c) {
          const int f = fp[std::size_t(c)], e = c + 1 < nc ? fp[std::size_t(c) + 1] - 1 : n;
          if (e - f < 3) continue;
          float sense = 1;
          int s2 = 0;
          contour_orientation_(kinds, x, y, f, e, sense, s2);
          const int wanted = lv[std::size_t(c)] % 2 == 0 ? 1 : -1;
          if (s2 == 0 && (sense >= 0 ? 1 : -1) != wanted) reverse_point_range_(f, e, kinds, x, y);
        }
        unite_by_winding_(capacity, n, kinds, x, y, status);
      }
    }
    if (status == 0 && n > 0) {
      std::vector<int> list(kStartList);
      int st = 0;
      finish_contour_result_(n, kinds, x, y, kStartList, list.data(), st);
    }
  }
  if (n <= 0) {
    n = 0;
    if (status == 0) status = 1;
  }
  header[7] = float(n);
}

// Extents of n points.
void extents(const short* kinds, const float* v, int n, float& lo, float& hi) {
  int m = n;
  coord_extent_(kinds, v, m, lo, hi);
}

float round_half(float v) { return round_half_away(v); }

// Sense of rotation by nesting level: outer contours (even level) counter-clockwise,
// holes (odd level) clockwise. Reverses what runs the other way; true when any did.
bool settle_rotation(const std::int16_t* area, short* kinds, float* x, float* y) {
  bool reversed = false;
  const int nc = area_contours(area);
  for (int c = 1; c <= nc; ++c) {
    int sense, level, first, last, st;
    qk4poi_(area, c, sense, level, first, last, st);
    if (st != 0 || sense == 0 || last <= first) continue;
    const int parity = level % 2 == 0 ? 1 : -1;
    if (sense * parity != 1) {
      reverse_point_range_(first, last, kinds, x, y);
      reversed = true;
    }
  }
  return reversed;
}

}  // namespace

void kont0_(const int& capacity, int& n, short* kinds, float* x, float* y, float* ext,
            const int& capacity2, int& gk_count, short* kinds2, float* x2, float* y2,
            float* ext2, float* w1, float* w2, float* w3, float* w4, float* w5, float* w6,
            int& contours_out, const int* levels, const int* unused, float* w7, float* w8,
            float* w9, const int& list_capacity, const int& contours, std::int16_t* area,
            float* header, int* firsts, int* start_list, int& status) {
  (void)ext, (void)capacity2, (void)kinds2, (void)x2, (void)y2, (void)ext2, (void)levels,
      (void)unused, (void)w7, (void)w8, (void)w9, (void)list_capacity, (void)firsts,
      (void)start_list;
  gk_count = 0;
  run_pass(capacity, n, kinds, x, y, w1, w2, w3, w4, w5, w6, contours_out, contours,
           area, header, status);
}

void contour_pass_be_(const int& capacity, int& n, short* kinds, float* x, float* y,
                      float* ext, const int& capacity2, int& gk_count, short* kinds2,
                      float* x2, float* y2, float* ext2, float* w1, float* w2, float* w3,
                      float* w4, float* w5, float* w6, int& contours_out, const int* levels,
                      const int* unused, float* w7, float* w8, float* w9,
                      const int& list_capacity, const int& contours, std::int16_t* area,
                      float* header, int* firsts, int* start_list, int& status) {
  (void)ext, (void)capacity2, (void)kinds2, (void)x2, (void)y2, (void)ext2, (void)levels,
      (void)unused, (void)w7, (void)w8, (void)w9, (void)list_capacity, (void)firsts,
      (void)start_list;
  gk_count = 0;
  // The pass of the QK contouring with the BE pen: the pieces of the offset keep the
  // meaning of their senses, holes go with the outer contour that vanished under them,
  // and the pieces that cancel out are dropped (the nesting before the offset misread
  // a ring that an inward offset breaks into pieces: its counter came back filled).
  header[7] = float(n);
  contours_out = contours;
  contour_pass_be_pen_(kinds, x, y, capacity, w1, w2, w3, w4, w5, w6, area, header, status);
  n = std::max(0, int(std::lround(header[7])));
  if (n <= 0 && status == 0) status = 1;
}

namespace {

bool contours_share_a_point(int n, const short* kinds, const float* x, const float* y);

// The run on copies: the glyph's arrays are written only when it succeeds.
int be_core(float* header, std::int16_t* area, int area_words, short* kinds, float* x,
            float* y, float body_size, float fx, float fy, const float* params, int mode,
            int& keep, bool fine_curves, bool& shared_point) {
  shared_point = false;
  const int nin = std::max(0, int(std::lround(header[7])));
  const float body = body_size == 0 ? 15000.0f : body_size;
  const float f = 15000.0f / body;
  // A factor of 0 would collapse the glyph to a line: it counts as 1.
  if (fx == 0) fx = 1.0f;
  if (fy == 0) fy = 1.0f;

  reset_offset_settings(mode);
  offset_settings.corner_mode = mode % 10;
  offset_settings.overlap_mode = mode / 10;
  std::fill(std::begin(offset_settings.pass_table), std::end(offset_settings.pass_table), 0.0f);
  offset_settings.pass_table[0] = fx;
  offset_settings.pass_table[1] = fy;
  for (int k = 1; k <= 6; ++k) {
    const float ex = params[k - 1], ey = params[k + 5];
    float* t = offset_settings.pass_table + 14 + 3 * (k - 1);
    t[0] = ex == 0 && ey == 0 ? 0.0f : (ex > 0 ? 1.0f : -1.0f);
    t[1] = std::fabs(ex) * f;
    t[2] = std::fabs(ey) * f;
  }
  be_anchor_list.count = 0;

  const float in_total = header[8];
  if (area_contours(area) >= 301) return 1;
  if (nin < 2) {
    header[9] *= fx;
    header[10] *= fx;
    header[11] *= fx;
    header[8] = header[9] + header[10] + header[11];
    header[7] = 0;
    char_geometry::put_pair(area, 2);
    return 0;
  }

  // Scaled, tidied copy of the BE points.
  std::vector<short> bk(kinds, kinds + nin);
  std::vector<float> bx(x, x + nin), by(y, y + nin);
  float h[17];
  std::copy(header, header + 17, h);
  int bn = nin;
  scale_glyph_points_(f, bn, bx.data(), by.data(), h);
  drop_straight_control_pairs_(bn, bk.data(), bx.data(), by.data());
  std::vector<std::int16_t> barea(kAreaWords, 0);
  int cap = kAreaWords, st = 0;
  fkhbegenau_(bk.data(), bx.data(), by.data(), &bn, barea.data(), &cap, &st);
  if (st != 0) return 1;
  move_start_off_control_point_(barea.data(), bk.data(), bx.data(), by.data());

  // QK approximation, of which the offset is taken: sections whose QK curve strays from
  // them by more than kQkCoarseTolerance (fine_curves: kQkTolerance) get points in between.
  std::vector<short> qk(kPoints);
  std::vector<float> qx(kPoints), qy(kPoints);
  int qn = 0;
  st = 0;
  betoqk_refined_(barea.data(), 1.0f, bk.data(), bx.data(), by.data(), qk.data(), qx.data(),
                  qy.data(), kPoints, qn, st, fine_curves ? kQkTolerance : kQkCoarseTolerance,
                  0);
  if (st != 0) return st == 17 || st == 19 ? st : 17;
  if (qn < 2) return 1;

  // Metrics of the approximation.
  float lsb = round_half(h[9]), rsb = round_half(h[11]);
  float xmin, xmax, ymin, ymax;
  extents(qk.data(), qx.data(), qn, xmin, xmax);
  extents(qk.data(), qy.data(), qn, ymin, ymax);
  if (round_half(in_total * f) != lsb + (xmax - xmin) + rsb) {
    lsb += xmin - h[12];
    rsb += h[13] - xmax;
  }
  for (int i = 0; i < qn; ++i) {
    qx[std::size_t(i)] *= fx;
    qy[std::size_t(i)] *= fy;
  }
  const float left_edge = (xmin - lsb) * fx, right_edge = (xmax + rsb) * fx;
  // Where the outline doubles back on a hair's length (a Bezier section of no length
  // followed by a step back of one font unit draws it) the offset would grow a spike of
  // four pen widths, across the opening of a letter, where the outline has none.
  drop_hair_reversals_(qk.data(), qx.data(), qy.data(), qn, 20.0f);

  // Contours grouped by nesting.
  std::vector<std::int16_t> qarea(kAreaWords, 0);
  fkhqkgenau_(qk.data(), qx.data(), qy.data(), qn, qarea.data(), kAreaWords, st);
  if (st > 1) return 1;  // 1: the levels of the polygon are kept
  settle_contour_levels_(qx.data(), qy.data(), qn, qarea.data());
  {
    std::vector<short> sk(kPoints);
    std::vector<float> sx(kPoints), sy(kPoints);
    std::vector<int> starts(kStartList + 1), levels(kStartList + 1);
    int contours = 0, largest = 0;
    group_contours_by_level_(kPoints, qn, qx.data(), qy.data(), qk.data(), kPoints, sx.data(),
                             sy.data(), sk.data(), kStartList, contours, starts.data(), largest,
                             levels.data(), qarea.data(), st);
    if (st != 0) return st;
  }

  // The passes: every active pair, each from the same source.
  mark_anchor_curve_points_(qn, qk.data(), qx.data(), qy.data(), bn, bk.data(), bx.data(),
                            by.data());
  int active = 0;
  for (int k = 0; k < 6; ++k)
    if (offset_settings.pass_table[14 + 3 * k] != 0) ++active;
  if (active == 0) return 11;
  std::vector<short> rk;
  std::vector<float> rx, ry;
  int vanished_passes = 0;
  {
    std::vector<short> pk_(kPoints), k2(kPoints);
    std::vector<float> px_(kPoints), py_(kPoints), x2(kPoints), y2(kPoints);
    std::vector<std::vector<float>> w(9, std::vector<float>(kPoints));
    std::vector<std::int16_t> parea(kAreaWords, 0);
    std::vector<int> levels(kStartList + 1), firsts(kStartList + 1), starts(kStartList + 1);
    for (int k = 0; k < 6; ++k) {
      const float* t = offset_settings.pass_table + 14 + 3 * k;
      if (t[0] == 0) continue;
      std::copy(qk.begin(), qk.begin() + qn, pk_.begin());
      std::copy(qx.begin(), qx.begin() + qn, px_.begin());
      std::copy(qy.begin(), qy.begin() + qn, py_.begin());
      int n = qn;
      fkhqk_(pk_.data(), px_.data(), py_.data(), n, parea.data(), kAreaWords, st);
      if (st != 0) return 1;
      settle_contour_levels_(px_.data(), py_.data(), n, parea.data());
      offset_settings.offset_side = t[0];
      offset_settings.offset_dx = t[1];
      offset_settings.offset_dy = t[2];
      float ext[6] = {0, 0, 0, 0, 0, 0}, ext2[6] = {0, 0, 0, 0, 0, 0};
      float ph[17];
      std::copy(h, h + 17, ph);
      ph[7] = float(n);
      int gk = 0, contours_out = 0, pst = 0;
      const int contours = area_contours(parea.data());
      contour_pass_be_(kPoints, n, pk_.data(), px_.data(), py_.data(), ext, kPoints, gk,
                       k2.data(), x2.data(), y2.data(), ext2, w[0].data(), w[1].data(),
                       w[2].data(), w[3].data(), w[4].data(), w[5].data(), contours_out,
                       levels.data(), nullptr, w[6].data(), w[7].data(), w[8].data(),
                       kStartList, contours, parea.data(), ph, firsts.data(), starts.data(),
                       pst);
      if (pst == 1 && n <= 0) {
        ++vanished_passes;  // nothing of the glyph is left by this pass
        continue;
      }
      if (pst != 0) return pst;
      if (rk.size() + std::size_t(n) > std::size_t(kPoints)) return 17;
      rk.insert(rk.end(), pk_.begin(), pk_.begin() + n);
      rx.insert(rx.end(), px_.begin(), px_.begin() + n);
      ry.insert(ry.end(), py_.begin(), py_.begin() + n);
    }
  }
  int rn = int(rk.size());
  if (rn <= 0 && vanished_passes > 0) {
    // Every offset vanished (an inward distance wider than every stroke): an empty
    // glyph keeping its advance (a glyph kept behind its offsets stays as it was).
    if (keep == 0) {
      const float advance = round_half((header[9] + header[10] + header[11]) * fx);
      header[7] = 0;
      header[8] = advance;
      header[9] = round_half(header[9] * fx);
      header[10] = 0;
      header[11] = advance - header[9];
      std::fill(header + 12, header + 16, 0.0f);
      char_geometry::put_pair(area, 2);
    }
    return kContouringVanished;
  }
  if (rn <= 0) return 1;
  if (active == 1 && offset_settings.overlap_mode == 1) {
    // The one offset outline of overlaps removed must not overlap itself: where the
    // overlap removal left contours running through each other (a horn grown out of its
    // bowl, a ring over its letter, the two strands of an arrow's tip), the crossings of
    // their point polygons are resolved and the ground of positive winding kept, as the
    // QK road does with its result (several offsets may overlap on purpose).
    rk.resize(kPoints);
    rx.resize(kPoints);
    ry.resize(kPoints);
    int cst = 0;
    remove_polygon_crossings_(kPoints, rn, rk.data(), rx.data(), ry.data(), 0, cst);
    rk.resize(std::size_t(std::max(rn, 0)));
    rx.resize(std::size_t(std::max(rn, 0)));
    ry.resize(std::size_t(std::max(rn, 0)));
    if (rn <= 0) return 1;
  }

  // Containment order of the result.
  {
    std::vector<int> starts(kStartList + 1);
    int count = 0;
    list_start_points_(rk.data(), rn, kStartList, count, starts.data(), st);
    if (st == 1) return 1;
    if (count > 0) {
      std::vector<std::int16_t> matrix(kMatrix);
      std::vector<int> depth(static_cast<std::size_t>(count)), order(static_cast<std::size_t>(count));
      contour_nesting_order_(rx.data(), ry.data(), starts.data(), count, rn, kMatrix,
                             matrix.data(), depth.data(), order.data(), st);
      if (st == 4) {
        std::vector<short> sk(static_cast<std::size_t>(rn));
        std::vector<float> sx(static_cast<std::size_t>(rn)), sy(static_cast<std::size_t>(rn));
        reorder_contour_points_(rk.data(), rx.data(), ry.data(), starts.data(), count, rn,
                                order.data(), sx.data(), sy.data(), sk.data());
      }
    }
  }

  // Metrics and sense of rotation of the QK result.
  extents(rk.data(), rx.data(), rn, xmin, xmax);
  lsb = xmin - left_edge;
  rsb = right_edge - xmax;
  std::vector<std::int16_t> rarea(kAreaWords, 0);
  fkhqkgenau_(rk.data(), rx.data(), ry.data(), rn, rarea.data(), kAreaWords, st);
  if (st > 1) return 1;
  const int rc = area_contours(rarea.data());
  for (int c = 1; c <= rc; ++c) {
    int sense, level, first, last, s2;
    qk4poi_(rarea.data(), c, sense, level, first, last, s2);
    if (s2 == 0 && last > first) move_start_point_(first, last, rk.data(), rx.data(), ry.data());
  }
  settle_contour_levels_(rx.data(), ry.data(), rn, rarea.data());
  if (settle_rotation(rarea.data(), rk.data(), rx.data(), ry.data()))
    fkhqkgenau_(rk.data(), rx.data(), ry.data(), rn, rarea.data(), kAreaWords, st);

  // Back to Bezier sections.
  mark_near_listed_points_(rn, rk.data(), rx.data(), ry.data());
  // The offset of a long curve carries points of its own arcs: such a run may hold more
  // sections than one piece of the back conversion fits.
  break_long_curve_runs_(rn, rk.data(), kMaxPieceSections);
  std::vector<int> lasts(std::size_t(std::max(rc, 1)));
  for (int c = 1; c <= rc; ++c) {
    int sense, level, first, last, s2;
    qk4poi_(rarea.data(), c, sense, level, first, last, s2);
    lasts[std::size_t(c - 1)] = last - 1;
  }
  std::vector<std::vector<float>> scratch(6, std::vector<float>(std::size_t(rn) + 4));
  std::vector<short> ok(kPoints + std::size_t(nin));
  std::vector<float> ox(kPoints + std::size_t(nin)), oy(kPoints + std::size_t(nin));
  std::vector<int> src(kPoints), piece(kPoints);
  int on = 0;
  // The curves are fitted within kFitTolerance; a piece whose sections then cross or touch
  // another section (two strokes closer than twice the tolerance, as the bowl and the ball
  // of a thinned c) is fitted again within half its tolerance, a few times at most, every
  // other piece staying as it was; a piece that still crosses keeps its points joined by
  // straight sections. Fitting closer than the bound keeps within it.
  const std::vector<short> marked(rk.begin(), rk.begin() + rn);
  std::vector<float> piece_tol(std::size_t(rn), kFitTolerance);
  auto convert = [&] {
    std::copy(marked.begin(), marked.end(), rk.begin());
    return convert_section_points_by_piece_(
        rk.data(), rx.data(), ry.data(), rn, rc, lasts.data(), scratch[0].data(),
        scratch[1].data(), scratch[2].data(), scratch[3].data(), scratch[4].data(),
        scratch[5].data(), 1.0f, kFitTolerance, piece_tol.data(), ok.data(), ox.data(),
        oy.data(), src.data(), piece.data(), on, kPoints);
  };
  int cst = convert();
  for (int round = 0; cst == 0 && round < kRefits; ++round) {
    const std::vector<int> crossing =
        crossing_curve_pieces_(on, ok.data(), ox.data(), oy.data(), piece.data(), f);
    if (crossing.empty()) break;
    const std::vector<float> before = piece_tol;
    // The last round keeps a piece still crossing as its points: the QK outline crosses
    // nowhere, so its straight sections do not either.
    for (int p : crossing)
      if (p >= 0 && p < rn)
        piece_tol[std::size_t(p)] = round + 1 < kRefits ? piece_tol[std::size_t(p)] * 0.5f : 0;
    cst = convert();
    if (cst != 0) {  // no room for the closer fit: the last result stands
      piece_tol = before;
      cst = convert();
      break;
    }
  }
  if (cst == 1 || cst == 17 || cst == 19) return cst;
  if (cst != 0) return keep != 0 ? 20 : cst;
  derive_anchor_kinds_(on, ok.data(), ox.data(), oy.data(), kCornerTurn);

  // The input contours kept behind the offset ones.
  if (keep != 0) {
    for (int i = 0; i < nin; ++i) {
      ok[std::size_t(on)] = kinds[i];
      ox[std::size_t(on)] = x[i] * f * fx;
      oy[std::size_t(on)] = y[i] * f * fy;
      ++on;
    }
  }

  // BE contour headers, sense of rotation.
  std::vector<std::int16_t> oarea(std::size_t(area_words), 0);
  int ocap = area_words;
  fkhbegenau_(ok.data(), ox.data(), oy.data(), &on, oarea.data(), &ocap, &st);
  if (st != 0) return 1;
  settle_contour_levels_(ox.data(), oy.data(), on, oarea.data());
  if (settle_rotation(oarea.data(), ok.data(), ox.data(), oy.data()))
    fkhbegenau_(ok.data(), ox.data(), oy.data(), &on, oarea.data(), &ocap, &st);

  // Back to the glyph's scale; the advance width is kept (scaled by the x factor).
  const int offset_points = keep != 0 ? on - nin : on;
  std::vector<float> exact_x(std::size_t(std::max(offset_points, 0))), exact_y(exact_x.size());
  for (int i = 0; i < on; ++i) {
    if (i < offset_points) {
      exact_x[std::size_t(i)] = ox[std::size_t(i)] / f;
      exact_y[std::size_t(i)] = oy[std::size_t(i)] / f;
    }
    ox[std::size_t(i)] = round_half(ox[std::size_t(i)] / f);
    oy[std::size_t(i)] = round_half(oy[std::size_t(i)] / f);
  }
  shared_point = contours_share_a_point(on, ok.data(), ox.data(), oy.data());
  // Rounding can carry a point of the one offset outline onto or across a section beside
  // it (a mitred tip within a unit of a straight edge, two strands closer than a unit):
  // such points are nudged back by a unit.
  if (active == 1 && offset_settings.overlap_mode == 1)
    mend_rounded_meetings_(offset_points, ok.data(), ox.data(), oy.data(), exact_x.data(),
                           exact_y.data());
  extents(ok.data(), ox.data(), on, xmin, xmax);
  extents(ok.data(), oy.data(), on, ymin, ymax);
  lsb = round_half(lsb / f);
  rsb = round_half(rsb / f);
  const float width = xmax - xmin;
  float total = lsb + width + rsb;
  const float wanted = round_half(in_total * fx);
  if (total != wanted) {
    rsb += wanted - total;
    total = wanted;
  }

  std::copy(ok.begin(), ok.begin() + on, kinds);
  std::copy(ox.begin(), ox.begin() + on, x);
  std::copy(oy.begin(), oy.begin() + on, y);
  std::copy(oarea.begin(), oarea.end(), area);
  header[7] = float(on);
  header[8] = total;
  header[9] = lsb;
  header[10] = width;
  header[11] = rsb;
  header[12] = xmin;
  header[13] = xmax;
  header[14] = ymin;
  header[15] = ymax;
  return 0;
}

// Whether two contours of the BE points 0 .. n-1 (a contour begins at kind 12) have a
// point on one spot.
bool contours_share_a_point(int n, const short* kinds, const float* x, const float* y) {
  std::vector<std::tuple<float, float, int>> pts;
  int contour = -1;
  for (int i = 0; i < n; ++i) {
    if (kinds[i] == 12 || contour < 0) ++contour;
    if (kinds[i] != 14) pts.emplace_back(x[i], y[i], contour);
  }
  std::sort(pts.begin(), pts.end());
  for (std::size_t i = 1; i < pts.size(); ++i)
    if (std::get<0>(pts[i]) == std::get<0>(pts[i - 1]) &&
        std::get<1>(pts[i]) == std::get<1>(pts[i - 1]) &&
        std::get<2>(pts[i]) != std::get<2>(pts[i - 1]))
      return true;
  return false;
}

int point_count(const float* header) { return std::max(0, int(std::lround(header[7]))); }

// A glyph's header, contour area and points as they stand, to be put back.
struct Snapshot {
  std::vector<float> header;
  std::vector<std::int16_t> area;
  std::vector<short> kinds;
  std::vector<float> x, y;
  Snapshot(const float* h, const std::int16_t* a, int area_words, const short* k,
           const float* px, const float* py)
      : header(h, h + 17), area(a, a + std::max(area_words, 0)), kinds(k, k + point_count(h)),
        x(px, px + point_count(h)), y(py, py + point_count(h)) {}
  void put(float* h, std::int16_t* a, short* k, float* px, float* py) const {
    std::copy(header.begin(), header.end(), h);
    std::copy(area.begin(), area.end(), a);
    std::copy(kinds.begin(), kinds.end(), k);
    std::copy(x.begin(), x.end(), px);
    std::copy(y.begin(), y.end(), py);
  }
};

}  // namespace

void contour_be_core_(float* header, std::int16_t* area, const int& area_words, short* kinds,
                      float* x, float* y, const float& body_size, const float& x_factor,
                      const float& y_factor, const float* params, const int& mode, int& keep,
                      const int& option1, const int& option2, const int& option3,
                      int& status) {
  (void)option1, (void)option2, (void)option3;
  try {
    // Two contours of the result that meet at a point where the exact offset keeps them a
    // few units apart (the inner stroke and the bowl of Liberation Sans's cruzeiro sign
    // thinned by 15/1000 em, 2.8 units apart) come from the QK approximation's curve
    // points, every 30 degrees of a section's turn and within the back fit's tolerance
    // of it: the glyph is contoured again from an approximation within a unit,
    // whose result stands where its contours do not meet. (Whether
    // they met is read before the nudges of points that rounding carried too far.)
    const Snapshot input(header, area, area_words, kinds, x, y);
    const int keep0 = keep;
    bool shared = false, shared2 = false;
    status = be_core(header, area, area_words, kinds, x, y, body_size, x_factor, y_factor,
                     params, mode, keep, false, shared);
    if (status == 0 && shared) {
      const Snapshot first(header, area, area_words, kinds, x, y);
      input.put(header, area, kinds, x, y);
      int keep2 = keep0;
      const int st2 = be_core(header, area, area_words, kinds, x, y, body_size, x_factor,
                              y_factor, params, mode, keep2, true, shared2);
      if (st2 == 0 && !contours_share_a_point(point_count(header), kinds, x, y))
        keep = keep2;
      else  // the first result stands
        first.put(header, area, kinds, x, y);
    }
  } catch (const std::bad_alloc&) {
    status = 1;
  }
}
