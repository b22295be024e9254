// BE checks of the second engine: control points near their anchors, the sequence of
// points, tangent continuity, peaks, empty contours, zigzags and unclosed contours.
#include <cmath>
#include <vector>

#include "be_checks_run.h"
#include "be_records.h"
#include "be_to_qk.h"
#include "char_geometry.h"
#include "mirvale_moves.h"
#include "section_measures.h"

namespace mirvale::checks {

namespace {

// The sign of the turn is dropped, so left and right kinks compare alike: 0 means the outline runs
// straight on, 180 that it doubles back. Dividing by 3.1415 puts a full reversal marginally above
// 180.
float anchor_degrees(const Run& r, int p) {
  float angle = 0;
  bewink_(r.kinds, r.xs, r.ys, p, p, angle);
  return std::fabs(angle) * 180.0f / 3.1415f;
}

bool near(float a, float b, float tol) { return std::fabs(a - b) <= tol; }

// The largest kink (degrees) that putting both handles of an anchor on whole units can
// make: each control point moves by up to half a unit in x and in y.
float grid_kink(float before, float after) {
  // Half a unit in x and in y displaces a point by at most sqrt(0.5) = 0.70711, rounded up here.
  constexpr float kHalfDiagonal = 0.7072f;
  float sum = 0;
  for (const float length : {before, after}) {
    // The shift can also shorten the handle, so the angle is taken at the reduced length: a handle
    // of 10 units gives asin(0.7072 / 9.2928), about 4.4 degrees. Two handles of 6 units add up to
    // about 15.4 degrees, past the 15 degree limit of tangent_continuity, so no kink between them
    // is reported there.
    const float l = length - kHalfDiagonal;
    // Below a length of about 1.414 the quotient would leave the range asin accepts; such a short
    // handle counts as free to turn by 90 degrees.
    sum += l <= kHalfDiagonal ? 90.0f : std::asin(kHalfDiagonal / l) * 180.0f / 3.1415f;
  }
  return sum;
}

}  // namespace

// Compares a control point with the anchor on either side by a box test: both |dx| and |dy| must
// be at most double_tol. A control point exactly on its anchor is a retracted handle and passes.
// The walk ends at n - 1 because p + 1 is read.
void narrow_control_points(Run& r) {
  const float tol = r.double_tol;
  for (int p = 1; p < r.n; ++p) {
    if (!r.control(p)) continue;
    if (p > 1 && r.anchor(p - 1) && (r.x(p) != r.x(p - 1) || r.y(p) != r.y(p - 1)) &&
        near(r.x(p), r.x(p - 1), tol) && near(r.y(p), r.y(p - 1), tol)) {
      message("very narrow control point after dig %d", r.label(p - 1));
      if (r.correct) {
        r.x(p) = r.x(p - 1);
        r.y(p) = r.y(p - 1);
        message("corrected by shifting the control point onto the anchor point");
        // Recorded after the move, so the entry carries the anchor's position; code 24 stands for
        // corrected, 25 for reported.
        r.problem_at(p, 24);
      } else {
        r.problem_at(p, 25);
      }
    }
    // This test sees the position the first one left. It matters for a lone control point between
    // two close anchors, which can be pulled onto p - 1 and then onto p + 1.
    if (r.anchor(p + 1) && (r.x(p) != r.x(p + 1) || r.y(p) != r.y(p + 1)) &&
        near(r.x(p), r.x(p + 1), tol) && near(r.y(p), r.y(p + 1), tol)) {
      message("very narrow control point before dig %d", r.label(p + 1));
      if (r.correct) {
        r.x(p) = r.x(p + 1);
        r.y(p) = r.y(p + 1);
        message("corrected by shifting the control point onto the anchor point");
        r.problem_at(p, 24);
      } else {
        r.problem_at(p, 25);
      }
    }
  }
}

namespace {

// Looks at the first point alone. The contour headers are derived from the kinds, so they have to
// be rebuilt before a later check asks for contours.
void missing_start_point(Run& r) {
  if (r.n <= 0 || r.k(1) == kStart) return;
  message("startpoint missing at dig 1");
  if (!r.correct) {
    r.problem_at(1, 13);
    return;
  }
  r.k(1) = kStart;
  message("correctet by setting label to 12 = startpoint");
  r.problem_at(1, 12);
  r.rebuild();
}

// Lets move_start_point_be_ work on each contour that ends on a control point, then detects a
// change by comparing the start position and the kind of the last point with the values saved
// before the call.
void improper_start_points(Run& r) {
  // A report run works on copies.
  std::vector<short> k;
  std::vector<float> x, y;
  short* kinds = r.kinds;
  float* xs = r.xs;
  float* ys = r.ys;
  if (!r.correct) {
    // When memory for the copies runs out, a report run gives up this check without a message.
    try {
      k.assign(r.kinds, r.kinds + r.n);
      x.assign(r.xs, r.xs + r.n);
      y.assign(r.ys, r.ys + r.n);
    } catch (const std::bad_alloc&) {
      return;
    }
    kinds = k.data();
    xs = x.data();
    ys = y.data();
  }
  bool moved = false;
  const int m = r.contours();
  for (int j = 1; j <= m; ++j) {
    int f, l;
    if (!r.contour(j, f, l)) continue;
    const float sx = xs[f - 1], sy = ys[f - 1];
    const short end = kinds[l - 1];
    if (end != kControl) continue;
    move_start_point_be_(f, l, kinds, xs, ys);
    if (xs[f - 1] == sx && ys[f - 1] == sy && kinds[l - 1] == end) continue;
    if (r.correct) {
      message("corrected startpoint at dig %d", f);
      r.problem(sx, sy, 12);
      moved = true;
    } else {
      message("improper startpoint at dig %d", f);
      r.problem(sx, sy, 13);
    }
  }
  // One rebuild after the loop suffices, since each contour is handled inside its own range first
  // .. last, and the loop itself still reads the old headers.
  if (moved) r.rebuild();
}

// Walks the points with a counter of control points since the last anchor: 0, 1 or 2 is normal,
// and each anchor must find 0 or 2. With A anchor, C control and S smooth, a correcting run turns
// A C C C A into A C C S C C A: S splits the triple, then the control point left alone gets a
// partner.
void control_points_in_twos(Run& r) {
  bool changed = false;
  int run = 0;
  auto overflow = [&](int p) {
    message("odd control point at dig %d", p);
    message("correction not possible because of array overflow");
    r.problem_at(p, 13);
  };
  // One step past the last point closes the last contour too. The bound is read anew each round
  // because insertions raise n.
  for (int p = 1; p <= r.n + 1; ++p) {
    const bool end = p == r.n + 1 || r.k(p) == kStart;
    if (end) {
      if (run == 1) {
        message("odd control point at dig %d", p - 1);
        if (r.correct) {
          r.k(p - 1) = kCorner;
          changed = true;
          message("corrected by setting label to cornerpoint");
          r.problem_at(p - 1, 12);
        }
      } else if (run >= 2) {
        if (!r.correct) {
          message("odd control point at dig %d", p - 1);
        } else {
          const short kind = kCorner;
          const float px = r.x(p - 1), py = r.y(p - 1);
          // The contour stops after a full pair, so a corner on top of the last control point ends
          // the section. A run above 2 remains only where an earlier insertion failed; then no
          // further one is tried.
          if (run == 2 && r.insert(p - 1, 1, &kind, &px, &py)) {
            changed = true;
            message("odd control point at dig %d", p);
            message("corrected by inserting one more cornerpoint");
            r.problem_at(p, 12);
            ++p;  // the point that ended the run moved up by one
          } else {
            overflow(p - 1);
          }
        }
      }
      run = 0;
      continue;
    }
    if (r.control(p)) {
      if (run < 2) {
        ++run;
        continue;
      }
      // A third control point in a row.
      if (r.correct) {
        const short kind = kSmooth;
        // The new anchor lies midway between the second and third control point: (20,10) and
        // (40,10) give (30,10).
        const float px = (r.x(p - 1) + r.x(p)) / 2, py = (r.y(p - 1) + r.y(p)) / 2;
        if (r.insert(p - 1, 1, &kind, &px, &py)) {
          changed = true;
          message("odd control point at dig %d", p);
          message("corrected by inserting one more anchorpoint");
          r.problem_at(p, 12);
          run = 0;  // the control point that followed is examined next
          continue;
        }
        overflow(p);
      } else {
        message("odd control point at dig %d", p);
        r.problem_at(p, 13);
      }
      ++run;
      continue;
    }
    // An anchor.
    if (run == 1) {
      if (r.correct) {
        const short kind = kControl;
        // The missing partner is placed exactly on the anchor, as a retracted handle, so it adds
        // no direction of its own.
        const float px = r.x(p), py = r.y(p);
        if (r.insert(p - 1, 1, &kind, &px, &py)) {
          changed = true;
          message("odd control point at dig %d", p);
          message("corrected by inserting one more controlpoint");
          r.problem(px, py, 12);
          ++p;  // the anchor moved up by one
        } else {
          overflow(p);
        }
      } else {
        message("odd control point at dig %d", p);
        r.problem_at(p, 13);
      }
    }
    run = 0;
  }
  if (changed) r.rebuild();
}

}  // namespace

// The order matters: contours need a start point before they can be walked, and a contour ending
// on control points gets its start moved before the pair check, which would otherwise append a
// corner there. A failed rebuild ends the sequence.
void sequence_of_points(Run& r) {
  missing_start_point(r);
  if (r.broken) return;
  improper_start_points(r);
  if (r.broken) return;
  control_points_in_twos(r);
}

// Tries smoothanchor_ on the real arrays in both modes and judges the kink by how far the handle
// behind the anchor moves. The result is kept in a correcting run when that is at least one unit;
// otherwise the saved kind and handles are put back.
void tangent_continuity(Run& r) {
  const int m = r.contours();
  for (int j = 1; j <= m; ++j) {
    int f, l;
    if (!r.contour(j, f, l)) continue;
    for (int p = f + 1; p <= l - 1; ++p) {
      if (r.k(p) == kStart || !r.anchor(p) || !r.control(p - 1) || !r.control(p + 1)) continue;
      // Both neighbours must be whole sections of this contour.
      if (p - 3 < f || p + 3 > l || !r.control(p - 2) || !r.control(p + 2)) continue;
      const float angle = anchor_degrees(r, p);
      float after = 0, before = 0;
      bezier_turning_angle_(r.xs, r.ys, p, after);
      bezier_turning_angle_(r.xs, r.ys, p - 3, before);
      // Candidates turn by 1 to 15 degrees, with both sections bending the same way and by less
      // than 90 degrees together. Sharper turns and changes of bend are taken as corners.
      if (!(angle > 1.0f && angle < 15.0f) || after * before < 0 ||
          !(std::fabs(after + before) < 1.5707963f))
        continue;
      // A kink that the whole-unit grid of the handles explains is no fault: smoothing it
      // would come undone with the rounding of the glyph, and every run would smooth anew.
      const float in = std::hypot(r.x(p) - r.x(p - 1), r.y(p) - r.y(p - 1));
      const float out = std::hypot(r.x(p + 1) - r.x(p), r.y(p + 1) - r.y(p));
      if (angle <= grid_kink(in, out)) continue;
      const short kind = r.k(p);
      const float bx = r.x(p - 1), by = r.y(p - 1), ax = r.x(p + 1), ay = r.y(p + 1);
      int index = p, first = f, last = l, also_corner = 1, status = 0;
      smoothanchor_(r.kinds, r.xs, r.ys, index, first, last, also_corner, status);
      // An anchor that comes back smooth is stored as a corner, whatever it was before the trial.
      if (r.k(p) == kSmooth) r.k(p) = kCorner;
      const bool moved = std::fabs(r.x(p + 1) - ax) >= 1.0f || std::fabs(r.y(p + 1) - ay) >= 1.0f;
      if (moved) message("bad tangent continuity dig %d angle %f [deg]- intended ?", r.label(p), angle);
      if (moved && r.correct) {
        r.problem_at(p, 27);
        message("bad tangent continuity at dig %d corrected", r.label(p));
        continue;
      }
      r.k(p) = kind;
      r.x(p - 1) = bx;
      r.y(p - 1) = by;
      r.x(p + 1) = ax;
      r.y(p + 1) = ay;
      if (moved) r.problem_at(p, 26);
    }
  }
}

// A turn close to 180 degrees is a sharp tip, and the message gives the angle left at the tip:
// with peak_tol 20, a turn of 165 is reported as 15 degrees. No points are changed in either mode.
void peaks(Run& r) {
  bool found = false;
  const int m = r.contours();
  for (int j = 1; j <= m; ++j) {
    int f, l;
    if (!r.contour(j, f, l)) continue;
    for (int p = f + 1; p <= l - 2; ++p) {
      if (!r.anchor(p)) continue;
      const float angle = anchor_degrees(r, p);
      if (!(angle > 180.0f - r.peak_tol)) continue;
      message("peak at dig %d angle is %f [degrees]- by intention ?", r.label(p), 180.0f - angle);
      r.problem_at(p, 28);
      found = true;
    }
  }
  if (r.correct && found) message("peak(s) could NOT be corrected automatically");
}

// A closed contour repeats its start as its last point, so up to three points can only be a line
// out and back. Single points are reported but left alone. Removed points are merely marked in the
// loop, because compacting there would shift the ranges of the contours still to come.
void empty_contours(Run& r) {
  bool removed = false;
  const int m = r.contours();
  for (int j = 1; j <= m; ++j) {
    int f, l;
    if (!r.contour(j, f, l)) continue;
    const int count = l - f + 1;
    if (count == 1) {
      message("empty single start point contour at dig %d", r.label(f));
      if (r.correct) message("can be corrected by single start point option");
      r.problem_at(f, 29);
    } else if (count <= 3) {
      message("empty contour with only %d digs found, dig %d thru dig %d",
              r.label(l) - r.label(f) + 1, r.label(f), r.label(l));
      r.problem_at(f, 29);
      if (r.correct) {
        for (int p = f; p <= l; ++p) r.k(p) = kRemoved;
        removed = true;
        message("corrected by removing empty contour");
      }
    }
  }
  if (removed) r.compact();
}

// Finds two anchors in a row that both turn back by more than 100 degrees while staying on the
// same line, such as x = 0, 100, 50, 150 at equal y. Each inner point is measured against the line
// of the leg on its far side; both distances must be under double_tol.
void zigzags(Run& r) {
  const float tol = r.double_tol;
  bool found = false;
  const int m = r.contours();
  for (int j = 1; j <= m; ++j) {
    int f, l;
    if (!r.contour(j, f, l)) continue;
    for (int q = f + 1; q <= l - 2; ++q) {
      if (r.control(q) || r.control(q + 1)) continue;
      if (!(anchor_degrees(r, q) > 100.0f && anchor_degrees(r, q + 1) > 100.0f)) continue;
      float d1, d2, ux, uy;
      signed_line_distance_(r.x(q + 1), r.y(q + 1), r.x(q - 1), r.y(q - 1), r.x(q), r.y(q), d1,
                            ux, uy);
      signed_line_distance_(r.x(q), r.y(q), r.x(q + 1), r.y(q + 1), r.x(q + 2), r.y(q + 2), d2,
                            ux, uy);
      if (!(std::fabs(d1) < tol && std::fabs(d2) < tol)) continue;
      message("zigzag at dig %d/%d", r.label(q), r.label(q + 1));
      r.problem_at(q, 30);
      found = true;
    }
  }
  if (r.correct && found) message("zigzag(s) could NOT be corrected automatically");
}

// Looks for a contour that returns to its start and then runs on, so its last point differs from
// the first. The distance is round, not per axis: with double_tol 2 the limit is 4, so an offset
// of (1,1) counts and (2,1) does not. Each inner point found adds an entry at the start point.
void unclosed_contours(Run& r) {
  const float tol2 = r.double_tol * r.double_tol;
  const int m = r.contours();
  for (int j = 1; j <= m; ++j) {
    int f, l;
    if (!r.contour(j, f, l)) continue;
    if (r.x(l) == r.x(f) && r.y(l) == r.y(f)) continue;
    for (int p = f + 1; p <= l - 1; ++p) {
      const float dx = r.x(p) - r.x(f), dy = r.y(p) - r.y(f);
      if (dx * dx + dy * dy > tol2) continue;
      message("unclosed contour (SNAIL) at dig %d", r.label(f));
      r.problem_at(f, 31);
    }
  }
}

}  // namespace mirvale::checks
