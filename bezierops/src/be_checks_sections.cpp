// BE checks of Bezier sections and anchors: inflections, straight sections, extreme
// points, aligned lines, short sections and double points.
#include <cmath>

#include "be_checks_run.h"
#include "char_geometry.h"
#include "outline_toolbox.h"
#include "section_measures.h"

namespace mirvale::checks {

namespace {

// Both control points of the section at i lie within tol of its chord.
bool controls_near_chord(const Run& r, int i, float tol) {
  for (int c = i + 1; c <= i + 2; ++c) {
    float line, segment;
    // The distance to the segment is used, not to the endless line: for a chord from (0,0) to
    // (100,0), a control point at (120,0) is on the line but 20 units away from the chord.
    segment_distance(r.x(c), r.y(c), r.x(i), r.y(i), r.x(i + 3), r.y(i + 3), line, segment);
    if (segment > tol) return false;
  }
  return true;
}

bool has_inflection(const Run& r, int i, float& t) {
  int found = 0;
  // The value of t is meaningful only when the result is true.
  t = 0;
  bezier_inflection_(r.xs, r.ys, i, found, t);
  return found != 0;
}

float turn_of(const Run& r, int i) {
  float turn = 0;
  bezier_turning_angle_(r.xs, r.ys, i, turn);
  return turn;
}

void delete_controls(Run& r, int i, int removed_code) {
  // The entries must be taken first, since compacting shifts later points down. Afterwards
  // position i + 1 holds the section's old end anchor, so a caller can simply go on with its walk.
  r.problem_at(i + 1, removed_code);
  r.problem_at(i + 2, removed_code);
  r.k(i + 1) = kRemoved;
  r.k(i + 2) = kRemoved;
  r.compact();
}

}  // namespace

// A correcting run flattens a section whose control points hug the chord and splits any other at
// the inflection parameter t. Both change n and the positions, so the bound is read again each
// round.
void inflection_points(Run& r) {
  // Every split adds an anchor; the guard only stops a run that could not end.
  long long steps = 0;
  const long long step_limit = 64LL * (r.room + 16) * (r.room + 16);
  for (int i = 1; i <= r.n - 1 && !r.broken && ++steps < step_limit; ++i) {
    if (!r.section(i)) continue;
    float t;
    if (!has_inflection(r, i, t)) continue;
    const float turn = turn_of(r, i);
    // Truncated to whole units for the message; the geometry below uses the exact values.
    const int dx = static_cast<int>(r.x(i + 3) - r.x(i));
    const int dy = static_cast<int>(r.y(i + 3) - r.y(i));
    message("inflection after dig %d, dphi %f [deg] dx %d dy %d", r.label(i), degrees(turn), dx,
            dy);
    if (!r.correct) {
      r.problem_at(i + 1, 1);
      r.problem_at(i + 2, 1);
      continue;
    }
    if (controls_near_chord(r, i, r.inflect_tol)) {
      message("inflection removed by deleting points %d and %d", r.label(i) + 1, r.label(i) + 2);
      delete_controls(r, i, 0);
      continue;
    }
    float x5[5], y5[5];
    bezier_split_(&r.x(i), &r.y(i), t, x5, y5);
    float d0, d3, ux, uy;
    // The line from x5[1] to x5[3] is the tangent at the split point. If either end anchor lies
    // closer to it than half of inflect_tol, a split would produce a nearly flat piece, so the
    // section stays as it is.
    signed_line_distance_(r.x(i), r.y(i), x5[1], y5[1], x5[3], y5[3], d0, ux, uy);
    signed_line_distance_(r.x(i + 3), r.y(i + 3), x5[1], y5[1], x5[3], y5[3], d3, ux, uy);
    const float half = r.inflect_tol / 2;
    if (std::fabs(d0) < half || std::fabs(d3) < half) {
      message("    inflection not removed because of too narrow points\n");
      continue;
    }
    // Control, control, corner anchor, control, control in place of the two controls.
    const short k3[3] = {kCorner, kControl, kControl};
    // The insertion comes before the two old control points are overwritten, because it changes
    // nothing when room is short and the section then keeps its shape. On success i + 3 is the new
    // corner and the old end anchor sits at i + 6.
    if (!r.insert(i + 2, 3, k3, &x5[2], &y5[2])) {
      message("    inflection not removed: correction not possible because of array overflow\n");
      continue;
    }
    r.x(i + 1) = x5[0];
    r.y(i + 1) = y5[0];
    r.x(i + 2) = x5[1];
    r.y(i + 2) = y5[1];
    r.rebuild();
    message("    inflection removed by deviding the bezier section\n");
    i = 0;  // the walk starts again at the first point
  }
}

// Sections with an inflection are left out because an S shape can have nearly parallel ends
// without being straight. The limit of 0.1 radians is about 5.7 degrees. Deleting the control
// points also requires them near the chord, within curve_tol; failing that, both are reported with
// code 3.
void straight_sections(Run& r) {
  for (int i = 1; i <= r.n - 1 && !r.broken; ++i) {
    if (!r.section(i)) continue;
    float t;
    if (has_inflection(r, i, t)) continue;
    const float turn = turn_of(r, i);
    if (!(std::fabs(turn) < 0.1f)) continue;
    message("straight section after dig %d, dphi %f [deg]", r.label(i), degrees(turn));
    if (!r.correct) {
      r.problem_at(i + 1, 3);
      r.problem_at(i + 2, 3);
      continue;
    }
    if (controls_near_chord(r, i, r.curve_tol)) {
      message("straight section removed by deleting points %d and %d", r.label(i) + 1,
              r.label(i) + 2);
      delete_controls(r, i, 2);
      continue;
    }
    message("straight section could NOT be removed automatically");
    r.problem_at(i + 1, 3);
    r.problem_at(i + 2, 3);
  }
}

// A section turning by more than 90 and less than 180 degrees has an extreme point inside it. The
// correction makes slightly leaning handles exactly horizontal or vertical. It moves control
// points without adding or removing any, so headers and labels stay valid.
void extreme_points(Run& r) {
  const float tol = r.extrem_tol;
  for (int i = 1; i <= r.n - 1; ++i) {
    if (!r.section(i)) continue;
    float t;
    if (has_inflection(r, i, t)) continue;
    const float turn = turn_of(r, i);
    const float a = std::fabs(turn);
    if (!(a > 1.5708f && a < 3.141592f)) continue;
    const float adx1 = std::fabs(r.x(i + 1) - r.x(i)), ady1 = std::fabs(r.y(i + 1) - r.y(i));
    const float adx2 = std::fabs(r.x(i + 3) - r.x(i + 2)), ady2 = std::fabs(r.y(i + 3) - r.y(i + 2));
    const float deg = a * 180.0f / 3.1415f;
    // Up to one degree above a quarter turn is accepted when one handle is exactly vertical and
    // the other exactly horizontal, as the extremes then already lie on the anchors.
    if (deg > 90.0f && deg < 91.0f &&
        ((adx1 == 0 && ady2 == 0) || (ady1 == 0 && adx2 == 0)))
      continue;
    message("extrem point violation at dig %d, dphi %f [deg]", r.label(i), degrees(turn));
    if (!r.correct) {
      r.problem_at(i, 5);
      continue;
    }
    bool adjusted = false;
    // The handle must be nearly axis-parallel and clearly long: with a tolerance of 3, an offset
    // of (2,40) becomes (0,40), while (2,2) has no evident axis and is left alone.
    if (adx1 > 0 && adx1 <= tol && tol < ady1) {
      r.x(i + 1) = r.x(i);
      adjusted = true;
    } else if (ady1 > 0 && ady1 <= tol && tol < adx1) {
      r.y(i + 1) = r.y(i);
      adjusted = true;
    }
    if (adjusted) {
      message("control point adjusted, dig %d", r.label(i) + 1);
      r.problem_at(i + 1, 4);
    }
    bool second = false;
    if (adx2 > 0 && adx2 <= tol && tol < ady2) {
      r.x(i + 2) = r.x(i + 3);
      second = true;
    } else if (ady2 > 0 && ady2 <= tol && tol < adx2) {
      r.y(i + 2) = r.y(i + 3);
      second = true;
    }
    if (second) {
      message("control point adjusted, dig %d", r.label(i) + 2);
      r.problem_at(i + 2, 4);
    }
    if (!adjusted && !second) {
      message("could NOT be corrected automatically");
      r.problem_at(i, 5);
    }
  }
}

// Checks three neighbouring points i, j and k, dropping j when it adds nothing to the line from i
// to k. The variable s holds the start of the current contour and stays valid after a removal,
// because j lies behind it.
void aligned_lines(Run& r) {
  int s = 1;
  for (int i = 1; i <= r.n - 2 && !r.broken; ++i) {
    if (r.k(i) == kStart) s = i;
    const int j = i + 1;
    int k = i + 2;
    if (r.k(j) == kStart) continue;
    // Here j closes its contour and repeats the start, so the line continues at the point after
    // the start.
    if (r.k(k) == kStart) k = s + 1;
    if (k > r.n || r.control(i) || r.control(j) || r.control(k)) continue;
    float line, segment;
    segment_distance(r.x(j), r.y(j), r.x(i), r.y(i), r.x(k), r.y(k), line, segment);
    if (segment > r.inflect_tol) continue;
    float l1, u1x, u1y, l2, u2x, u2y;
    vekto_(r.x(i), r.y(i), r.x(j), r.y(j), l1, u1x, u1y);
    vekto_(r.x(j), r.y(j), r.x(k), r.y(k), l2, u2x, u2y);
    double c = static_cast<double>(u1x) * u2x + static_cast<double>(u1y) * u2y;
    // Rounding can push the product of two unit vectors just past 1, where acos would yield NaN.
    c = c > 1 ? 1 : (c < -1 ? -1 : c);
    // Closeness alone is not enough for tiny steps: (0,0), (1,0), (1,1) puts the middle point only
    // 0.71 from the chord, yet it is a right angle. The limit of 0.17 radians is about 9.7
    // degrees.
    if (std::acos(c) > 0.17) continue;
    message("aligned straight lines at dig  %d", r.label(i));
    // The closing point must stay, or the contour would no longer end where it starts.
    const bool last_of_contour = j >= r.n || r.k(j + 1) == kStart;
    if (r.correct && !last_of_contour) {
      message("aligned straights removed deleting dig %d", r.label(j));
      r.problem_at(j, 6);
      r.k(j) = kRemoved;
      r.compact();
      i = s;  // the walk resumes at s + 1
      continue;
    }
    if (r.correct) message("could NOT be corrected automatically");
    r.problem_at(j, 7);
  }
}

// Removes a section whose two anchors nearly coincide, normally both control points and the end
// anchor. At the end of a contour the start anchor of the section goes instead.
void short_sections(Run& r) {
  const float tol = r.double_tol;
  for (int j = 1; j <= r.contours() && !r.broken; ++j) {
    int f, l;
    if (!r.contour(j, f, l)) continue;
    for (int p = f + 1; p <= l - 2 && !r.broken; ++p) {
      if (!r.control(p) || !r.control(p + 1)) continue;
      if (!(std::fabs(r.x(p + 2) - r.x(p - 1)) <= tol && std::fabs(r.y(p + 2) - r.y(p - 1)) <= tol))
        continue;
      message("two narrow anchor points from one bezier section after dig %d", r.label(p - 1));
      int a = p;  // the first of the three points the correction removes
      if (p + 2 == l) {
        if (p - 1 == f) continue;  // a contour of one section
        a = p - 1;                 // the closing point stays
      }
      for (int q = a; q <= a + 2; ++q) r.problem_at(q, 8);
      if (!r.correct) continue;
      for (int q = a; q <= a + 2; ++q) r.k(q) = kRemoved;
      message("corrected by deleting the bezier section");
      r.compact();
      // The local end follows the three removed points, as the range is not read again from the
      // rebuilt headers.
      l -= 3;
      p = a - 1;  // the section that now follows the anchor before the removed points
    }
  }
}

// Deletes the second of two neighbouring anchors within double_tol, so a start point survives. The
// bound l - 3 keeps the closing point from being deleted as well.
void double_points(Run& r) {
  const float tol = r.double_tol;
  for (int j = 1; j <= r.contours() && !r.broken; ++j) {
    int f, l;
    if (!r.contour(j, f, l)) continue;
    bool deleted = false;
    for (int p = f; p <= l - 3; ++p) {
      if (r.control(p) || r.control(p + 1) || r.k(p) == kRemoved || r.k(p + 1) == kRemoved)
        continue;
      if (!(std::fabs(r.x(p) - r.x(p + 1)) <= tol && std::fabs(r.y(p) - r.y(p + 1)) <= tol))
        continue;
      message("double points after dig %d", r.label(p));
      if (!r.correct) {
        r.problem_at(p + 1, 11);
        continue;
      }
      r.k(p + 1) = kRemoved;
      deleted = true;
      message("corrected by deleting one anchor point");
      r.problem_at(p + 1, 10);
    }
    if (deleted) {
      r.compact();
      // Pairs with a marked point are skipped, so of three equal anchors 5, 6, 7 one pass deletes
      // 6 and the repeat deletes the old 7. Each repeat follows at least one removal, so it ends.
      --j;  // the same contour once more
    }
  }
}

}  // namespace mirvale::checks
