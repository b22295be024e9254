// Back-conversion of QK contours to BE outlines, reusing the former Bezier sections.
#include "back_to_be.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "be_extrema.h"
#include "be_fit.h"
#include "be_records.h"
#include "be_sections.h"
#include "char_geometry.h"
#include "exact_contours.h"
#include "outline_toolbox.h"

namespace {

// Rebuilds Bezier outlines from QK contours, taking over former Bezier sections where the QK
// points still run along them and fitting new sections elsewhere. backtobe_ walks the contours;
// backtobe_contour_ copies corners and cuts each run of curve points into stretches that match a
// whole former section and pending pieces that do not. A pending piece is first tried as part of a
// former section split at its free end, and only then sampled, fitted and split at its extremes.
// Output grows through the shared out_count, whose last point is the start of whatever comes next.
// The tangent and chord arrays c1 to c6 must be filled for a run before it is matched or sampled.
constexpr int kMaxSamples = 512;
constexpr float kMatch = 0.4f;       // a QK point on a former anchor (section lookup)
constexpr float kLooseMatch = 1.0f;  // the same for a partial section
// Radians, about 95 degrees: a section turning through a full quarter (90 degrees) can still be
// followed to its end.
constexpr float kMaxTurn = 1.6580628f;
// Largest distance of a piece's free end from a former section for the piece to count as part of
// it.
constexpr float kOnSection = 5.0f;

inline bool is_anchor(int k) { return k == 12 || k == 13 || k == 15; }
// Tests each axis separately and strictly, so with d = 0.4 an offset of (0.39, 0.39) matches
// although the points lie 0.55 apart.
inline bool near(float ax, float ay, float bx, float by, float d) {
  return std::fabs(ax - bx) < d && std::fabs(ay - by) < d;
}

// The sample run of one piece (room for 512 samples).
struct Samples {
  // Parallel arrays: position, unit tangent, and the length from each sample to the next.
  float x[kMaxSamples + 1], y[kMaxSamples + 1], tx[kMaxSamples + 1], ty[kMaxSamples + 1],
      len[kMaxSamples + 1];
};

}  // namespace

// Turns QK points f .. l into 2 (l - f) + 1 samples: the points take the odd positions, and each
// even position holds one point between two neighbours. That point is the joint of two circular
// arcs where such a pair exists, else the middle of the chord. c1/c2 hold the tangents at the
// points, c4/c5 and c6 the direction and length of the chord that leaves each point.
void sample_qk_run_(const float* qk_x, const float* qk_y, const float* c1, const float* c2,
                    const float* c4, const float* c5, const float* c6, const int& f, const int& l,
                    float* sx, float* sy, float* stx, float* sty, float* slen) {
  for (int i = f; i < l; ++i) {
    const int k = 2 * (i - f) + 1;
    const float px = qk_x[i - 1], py = qk_y[i - 1];
    const float t0x = c1[i - 1], t0y = c2[i - 1], t1x = c1[i], t1y = c2[i];
    const float mx = c4[i - 1], my = c5[i - 1], chord = c6[i - 1];
    sx[k - 1] = px;
    sy[k - 1] = py;
    stx[k - 1] = t0x;
    sty[k - 1] = t0y;
    // The joint's tangent is the chord direction, for the arc pair and for the straight case
    // alike.
    stx[k] = mx;
    sty[k] = my;
    float s0 = 0, s1 = 0, co0 = 0, co1 = 0;
    int bend = 0;
    tangent_side_test_(mx, my, t0x, t0y, t1x, t1y, s0, s1, co0, co1, bend);
    bool arc = false;
    if (bend != 0) {
      const float ts = wrap_angle_(std::atan2(s0, co0)), tn = wrap_angle_(std::atan2(s1, co1));
      const float den = 1.f - co0;
      // A start tangent along the chord gives den = 0 and no radius ratio, so the straight case
      // below takes over.
      if (den > 0.f) {
        // Both arcs must reach the same height over the chord, which fixes q = r1 / r2; their
        // widths must add up to the chord, which gives r2. For a quarter circle with chord 141.42
        // both angles are 45 degrees: q = 1, r2 = 141.42 / (0.7071 + 0.7071) = 100, and each arc
        // is 0.7854 * 100 = 78.54 long.
        const float q = (1.f - co1) / den;
        const float r2 = chord / (q * s0 + s1), r1 = q * r2;
        if (r2 >= 1.f && r1 >= 1.f) {
          arc = true;
          slen[k - 1] = std::fabs(ts) * r1;
          slen[k] = std::fabs(tn) * r2;
          const float sr1 = float(bend) * r1;
          // The centre lies r1 to the left of the start tangent for a positive bend, to the right
          // for a negative one. The joint is the point of that circle whose tangent is the chord
          // direction.
          const float cx = px - sr1 * t0y, cy = py + sr1 * t0x;
          sx[k] = cx + sr1 * my;
          sy[k] = cy - sr1 * mx;
        }
      }
    }
    if (!arc) {
      sx[k] = 0.5f * (px + qk_x[i]);
      sy[k] = 0.5f * (py + qk_y[i]);
      slen[k - 1] = slen[k] = 0.5f * chord;
    }
  }
  const int last = 2 * (l - f) + 1;
  sx[last - 1] = qk_x[l - 1];
  sy[last - 1] = qk_y[l - 1];
  stx[last - 1] = c1[l - 1];
  sty[last - 1] = c2[l - 1];
  // The last sample has no successor, so its length is 0.
  slen[last - 1] = 0.f;
}

// Looks for a former anchor at QK point p and checks whether the QK run goes on to the far end of
// a Bezier section adjoining it. section stays -1 when there is none; otherwise end_position is
// the QK point at the far end, and backwards tells that the run goes against the former direction.
// extremum is reported only when no section is found.
void find_former_section_(const short*, const float* qk_x, const float* qk_y, const float* c1,
                          const float* c2, const float*, const int& p, const int& run_end,
                          const int&, const std::int16_t* be_area, const int& be_count,
                          const short* be_kinds, const float* be_x, const float* be_y,
                          int& section, int& end_position, int& backwards, int& extremum) {
  section = end_position = -1;
  backwards = extremum = 0;
  const float qx = qk_x[p - 1], qy = qk_y[p - 1];
  int j = 0, contour = 0, first = 0, last = 0;
  // The area's leading value counts 2 plus 6 for each contour: 14 means two contours.
  const int contours = (char_geometry::get_pair(be_area) - 2) / 6;
  for (int c = 1; c <= contours && j == 0; ++c) {
    int sense, level, st;
    qk4poi_(be_area, c, sense, level, first, last, st);
    if (st != 0) continue;
    for (int i = first; i <= std::min(last, be_count); ++i)
      if (is_anchor(be_kinds[i - 1]) && near(be_x[i - 1], be_y[i - 1], qx, qy, kMatch)) {
        j = i;
        contour = c;
        break;
      }
  }
  if (j == 0) return;
  // Extreme point of the former outline: control points on both sides in line with it.
  {
    // The start label lies on the contour's last point, so the point before the start is last - 1.
    const int before = j == first ? last - 1 : j - 1, after = j + 1;
    if (before >= first && after <= last && be_kinds[before - 1] == 14 &&
        be_kinds[after - 1] == 14) {
      const float dx = std::fabs(be_x[before - 1] - be_x[after - 1]);
      const float dy = std::fabs(be_y[before - 1] - be_y[after - 1]);
      if (dx < kMatch || dy < kMatch) extremum = 1;
    }
  }
  const float a0 = std::atan2(c2[p - 1], c1[p - 1]);
  // Returns the first QK point after p that lies on the given anchor, or -1. The position is
  // tested before the turning, so the far anchor itself may exceed the turn limit, but no point
  // before it may.
  auto follow = [&](int anchor) {
    for (int q = p + 1; q <= run_end; ++q) {
      if (near(qk_x[q - 1], qk_y[q - 1], be_x[anchor - 1], be_y[anchor - 1], kMatch)) return q;
      const float a = std::atan2(c2[q - 1], c1[q - 1]);
      if (std::fabs(angle_diff_(a, a0)) > kMaxTurn) return -1;
    }
    return -1;
  };
  (void)contour;
  // Kinds are indexed from 0 here, so be_kinds[j] is the point after anchor j.
  if (j < be_count && j + 3 <= last && be_kinds[j] == 14) {
    const int q = follow(j + 3);
    if (q > 0) {
      section = j;
      end_position = q;
      extremum = 0;
      return;
    }
  }
  // Going backwards from the start label means going back from the last point, which shares its
  // position.
  int jb = j == first ? last : j;
  if (jb - 3 >= first && be_kinds[jb - 2] == 14) {
    const int q = follow(jb - 3);
    if (q > 0) {
      section = jb;
      end_position = q;
      backwards = 1;
      extremum = 0;
    }
  }
}

// Tries to take the piece from (sx, sy) to (ex, ey) out of one former section. Pass 1 needs a
// former anchor at the piece's start, pass 2 one at its end; the other end must lie near a section
// that adjoins this anchor. Success writes points 2 to 4 and sets needs_fit to 0; point 1 is
// already in the output and is not touched.
void recover_partial_section_(const std::int16_t* be_area, const int& be_count, short* be_kinds,
                              float* be_x, float* be_y, const float& sx, const float& sy,
                              const float& ex, const float& ey, short* out_kinds, float* out_x,
                              float* out_y, int& count, int& needs_fit) {
  needs_fit = 1;
  count = 1;
  const int contours = (char_geometry::get_pair(be_area) - 2) / 6;
  auto put = [&](int at, short k, float x, float y) {
    out_kinds[at - 1] = k;
    out_x[at - 1] = x;
    out_y[at - 1] = y;
  };
  for (int pass = 1; pass <= 2; ++pass) {
    const float ax = pass == 1 ? sx : ex, ay = pass == 1 ? sy : ey;
    float px = pass == 1 ? ex : sx, py = pass == 1 ? ey : sy;
    for (int c = 1; c <= contours; ++c) {
      int sense, level, first, last, st;
      qk4poi_(be_area, c, sense, level, first, last, st);
      if (st != 0) continue;
      for (int i = first; i <= std::min(last, be_count); ++i) {
        if (!is_anchor(be_kinds[i - 1]) ||
            !near(be_x[i - 1], be_y[i - 1], ax, ay, kLooseMatch))
          continue;
        // The section search counts contours and points from 0, hence c - 1 here and section + 1
        // below.
        int contour0 = c - 1, n = be_count, section = -1, sst = 1;
        float t = 0, distance = 1e10f;
        be_nearest_section_(&contour0, &n, be_kinds, be_x, be_y, &px, &py, &t, &section,
                            &distance, &sst);
        if (sst != 0 || section < 0 || !(distance < kOnSection)) continue;
        const int s1 = section + 1;  // counted from 1
        if (s1 + 3 > be_count || be_kinds[s1] != 14 || be_kinds[s1 + 1] != 14) continue;
        // The nearest section may be anywhere in the contour; it counts only if it begins or ends
        // at the matched anchor. The start label also stands for the end of the section that
        // closes the contour.
        const bool at_start = i == s1, at_end = i == s1 + 3 ||
                                               (i == first && s1 + 3 == last);
        if (!at_start && !at_end) continue;
        float h[5], v[5];
        bezier_split_(&be_x[s1 - 1], &be_y[s1 - 1], t, h, v);
        // h, v: Q1, Q2, M, R1, R2 (first half P0 Q1 Q2 M, second half M R1 R2 P3).
        if (pass == 1) {
          if (at_start) {
            put(2, 14, h[0], v[0]); put(3, 14, h[1], v[1]); put(4, 13, h[2], v[2]);
          } else {
            // The piece runs from the section's end back to the split point, so the second half's
            // control points go out in reverse order.
            put(2, 14, h[4], v[4]); put(3, 14, h[3], v[3]); put(4, 13, h[2], v[2]);
          }
        } else {
          if (at_start) {
            put(2, 14, h[1], v[1]); put(3, 14, h[0], v[0]);
            put(4, 13, be_x[s1 - 1], be_y[s1 - 1]);
          } else {
            put(2, 14, h[3], v[3]); put(3, 14, h[4], v[4]); put(4, 13, ex, ey);
          }
        }
        count = 4;
        needs_fit = 0;
        return;
      }
    }
  }
}

// Splits cubic sections at their extremes in x and y, each split adding three points. An extreme
// closer than keep (at least 0.5) to either end is ignored; this also stops the same extreme from
// being split again once it has become an anchor. Without room the section stays whole, status
// becomes 17 and the search goes on.
void insert_section_extrema_(int& count, short* kinds, float* x, float* y, const int& room,
                             const float& tolerance, int& status) {
  status = 0;
  const float keep = std::max(tolerance, 0.5f);
  int i = 1;
  while (i + 3 <= count) {
    if (!(kinds[i] == 14 && kinds[i + 1] == 14)) { ++i; continue; }
    int found = 0;
    float t = 0, px = 0, py = 0;
    bezier_extreme_param_(x, y, i, found, t, px, py);
    if (found == 0 || std::hypot(px - x[i - 1], py - y[i - 1]) < keep ||
        std::hypot(px - x[i + 2], py - y[i + 2]) < keep) {
      // The other axis may still have one: test y alone by swapping the axes.
      found = 0;
      bezier_extreme_param_(y, x, i, found, t, py, px);
      if (found == 0 || std::hypot(px - x[i - 1], py - y[i - 1]) < keep ||
          std::hypot(px - x[i + 2], py - y[i + 2]) < keep) {
        i += 3;
        continue;
      }
    }
    if (count + 3 > room) { status = 17; i += 3; continue; }
    float h[5], v[5];
    bezier_split_(&x[i - 1], &y[i - 1], t, h, v);
    // Copying from the top down keeps points from being overwritten before they move. With 4
    // points and i = 1 only point 4 moves, to 7, and points 2 to 6 are then filled with the split.
    for (int k = count; k >= i + 3; --k) {  // points i + 3 .. count up by three
      kinds[k + 2] = kinds[k - 1];
      x[k + 2] = x[k - 1];
      y[k + 2] = y[k - 1];
    }
    // The new middle anchor is smooth (15) because both halves share its tangent.
    static constexpr short kNew[5] = {14, 14, 15, 14, 14};
    for (int k = 0; k < 5; ++k) {
      kinds[i + k] = kNew[k];
      x[i + k] = h[k];
      y[i + k] = v[k];
    }
    count += 3;
    // The first half is tested again (it may hold the other axis' extreme).
  }
}

// Appends one converted contour behind out_count. first .. last must lie within the nqk points,
// otherwise nothing is written and status is 0. Kinds in qk_kinds may be changed where a curve
// point starts or ends the contour.
void backtobe_contour_(const int& nqk, const int& first, const int& last, const int& sense,
                       short* qk_kinds, const float* qk_x, const float* qk_y, float* c1,
                       float* c2, float* c3, float* c4, float* c5, float* c6,
                       const std::int16_t* be_area, short* be_kinds, float* be_x, float* be_y,
                       const int& be_count, short* out_kinds, float* out_x, float* out_y,
                       const int& out_capacity, int& out_count, const float& tolerance,
                       int& status) {
  status = 0;
  if (first < 1 || last > nqk || last < first) return;
  float start_x = qk_x[first - 1], start_y = qk_y[first - 1];
  auto append = [&](short k, float px, float py) {
    if (out_count >= out_capacity) { status = kBackToBeNoRoom; return false; }
    ++out_count;
    out_kinds[out_count - 1] = k;
    out_x[out_count - 1] = px;
    out_y[out_count - 1] = py;
    return true;
  };
  // One static buffer serves all calls, so its contents last only until the next piece is sampled.
  static Samples samples;
  // Completes the pending piece s .. e (its start is the last point written).
  auto complete = [&](int s, int e) {
    // Samples double the points: a piece of 255 QK steps gives 511 and fits, one of 256 gives 513
    // and fails.
    const int n = 2 * (e - s) + 1;
    if (n > kMaxSamples) { status = kBackToBeNoRoom; return false; }
    const int at = out_count;  // position 1 of the routines' output window
    // Room for the fitter's output (3 n - 2 entries from the window's start).
    if (at - 1 + 3 * n - 2 > out_capacity) {
      // A partial section needs only three more points.
      if (at + 3 > out_capacity) { status = kBackToBeNoRoom; return false; }
    }
    int count = 0, needs_fit = 1;
    if (at + 3 <= out_capacity)
      recover_partial_section_(be_area, be_count, be_kinds, be_x, be_y, qk_x[s - 1], qk_y[s - 1],
                               qk_x[e - 1], qk_y[e - 1], &out_kinds[at - 1], &out_x[at - 1],
                               &out_y[at - 1], count, needs_fit);
    if (needs_fit != 0) {
      if (at - 1 + 3 * n - 2 > out_capacity) { status = kBackToBeNoRoom; return false; }
      sample_qk_run_(qk_x, qk_y, c1, c2, c4, c5, c6, s, e, samples.x, samples.y, samples.tx,
                     samples.ty, samples.len);
      int fst = 0;
      count = 1;
      bezier_fit_run_(n, 1.0f, tolerance, samples.x, samples.y, samples.tx, samples.ty,
                      samples.len, count, &out_kinds[at - 1], &out_x[at - 1], &out_y[at - 1],
                      fst);
      int est = 0;
      insert_section_extrema_(count, &out_kinds[at - 1], &out_x[at - 1], &out_y[at - 1],
                              out_capacity - at + 1, 0.f, est);
    }
    // count includes the piece's start, which out_count already counted.
    out_count = at + count - 1;
    return true;
  };
  int i = first;
  while (i <= last && status == 0) {
    const int k = qk_kinds[i - 1];
    if (k != 14) {
      if (k == 12) { start_x = qk_x[i - 1]; start_y = qk_y[i - 1]; }
      if (!append(k == 12 ? 12 : 13, qk_x[i - 1], qk_y[i - 1])) return;
      ++i;
      continue;
    }
    if (i == last || i == first) {
      // A curve point that ends (or starts) the contour: a corner.
      qk_kinds[i - 1] = i == first ? 12 : 13;
      if (!append(qk_kinds[i - 1], qk_x[i - 1], qk_y[i - 1])) return;
      ++i;
      continue;
    }
    // The run spans from the point before the first curve point, already written, to the next
    // non-curve point or the contour's last point.
    const int a = i - 1;
    int b = i;
    while (qk_kinds[b - 1] == 14 && b < last) ++b;
    curve_section_tangents_(a, b, first, last, qk_kinds, qk_x, qk_y, c1, c2, c3, c4, c5, c6);
    int pending = -1, pend_end = -1;
    int p = a;
    while (p < b && status == 0) {
      int section = -1, end_position = -1, backwards = 0, extremum = 0;
      find_former_section_(qk_kinds, qk_x, qk_y, c1, c2, c3, p, b, sense, be_area, be_count,
                           be_kinds, be_x, be_y, section, end_position, backwards, extremum);
      // A former extreme only ends a piece that is already open. After completing it the loop
      // comes back to the same p with nothing pending; the flag is then dropped and a new piece
      // starts there, so p moves on.
      if (pending < 0) extremum = 0;
      if (section < 0 && extremum == 0) {
        if (pending < 0) pending = p;
        pend_end = p + 1;
        ++p;
        continue;
      }
      if (pending >= 0) {
        if (!complete(pending, pend_end)) return;
        pending = -1;
      }
      if (section >= 0) {
        if (backwards == 0) {
          if (!append(14, be_x[section], be_y[section]) ||
              !append(14, be_x[section + 1], be_y[section + 1]) ||
              !append(13, be_x[section + 2], be_y[section + 2]))
            return;
        } else {
          // Against the former direction the section's points are read downwards from its end
          // anchor: control, control, far anchor.
          if (!append(14, be_x[section - 2], be_y[section - 2]) ||
              !append(14, be_x[section - 3], be_y[section - 3]) ||
              !append(13, be_x[section - 4], be_y[section - 4]))
            return;
        }
        p = end_position;
      }
    }
    if (status != 0) return;
    if (pending >= 0 && !complete(pending, pend_end)) return;
    // Point b was already written as the end of the last section or piece, so copying resumes
    // behind it.
    i = b + 1;
  }
  // Puts the last point exactly on the start, removing any small offset left by reused or split
  // sections.
  if (status == 0 && out_count >= 1) {
    out_x[out_count - 1] = start_x;
    out_y[out_count - 1] = start_y;
  }
}

// Converts the contours in header order and stops at the first failure, leaving the points written
// so far. out_count is not reset here: new points go behind the count passed in. Contours whose
// header cannot be read or that reach beyond nqk are skipped, while a contour with sense 0 ends
// the run with kBackToBeNoSense.
void backtobe_(const int& nqk, const std::int16_t* qk_area, short* qk_kinds, const float* qk_x,
               const float* qk_y, const std::int16_t* be_area, short* be_kinds, float* be_x,
               float* be_y, const int& be_count, short* out_kinds, float* out_x, float* out_y,
               const int& out_capacity, int& out_count, float* c1, float* c2, float* c3,
               float* c4, float* c5, float* c6, const float& tolerance, int& status) {
  status = 0;
  if (nqk <= 1) return;
  const int contours = (char_geometry::get_pair(qk_area) - 2) / 6;
  for (int c = 1; c <= contours; ++c) {
    int sense, level, first, last, st;
    qk4poi_(qk_area, c, sense, level, first, last, st);
    if (st != 0 || last > nqk) continue;
    if (sense == 0) { status = kBackToBeNoSense; return; }
    backtobe_contour_(nqk, first, last, sense, qk_kinds, qk_x, qk_y, c1, c2, c3, c4, c5, c6,
                      be_area, be_kinds, be_x, be_y, be_count, out_kinds, out_x, out_y,
                      out_capacity, out_count, tolerance, status);
    if (status != 0) return;
  }
}
