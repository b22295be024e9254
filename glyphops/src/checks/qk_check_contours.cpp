// The QK checks of contours, curves, straight lines, zigzags and the sequence of contours.
#include "qk_check_session.h"

namespace qk_check {

// --- contour checks ---------------------------------------------------------------

void single_start_points(Run& r) {
  // Points are just given kind 0 in the loop and taken out together at the end; removing them at
  // once would shift the indices of the contours still to come. Mark 12 stands for a corrected
  // contour, 13 for a reported one.
  bool deleted = false;
  for (int j = 1; j <= r.contours(); ++j) {
    int f, l;
    if (!r.contour(j, f, l) || f != l) continue;
    message("single startpoint at dig %d", r.label(f));
    if (r.correct) {
      r.k(f) = 0;
      deleted = true;
      message("corrected by deleting single start point\n");
      r.mark_point(f, 12);
    } else {
      r.mark_point(f, 13);
    }
  }
  if (deleted) r.remove_deleted();
}

void open_contours(Run& r) {
  for (int j = 1; j <= r.contours(); ++j) {
    int f, l;
    if (!r.contour(j, f, l)) continue;
    if (f == l) {
      message("open single start point contour found at dig %d", r.label(f));
      if (r.correct) message("correction possible by single start point option");
    } else if (r.x(l) != r.x(f) || r.y(l) != r.y(f)) {
      message("open contour found at dig %d", r.label(f));
      if (r.correct) {
        // The comparison above is exact, so the smallest gap counts as open. The start point stays
        // and the end point moves, which keeps the line or curve leaving the start unchanged.
        r.x(l) = r.x(f);
        r.y(l) = r.y(f);
        message("corrected by shifting the end point onto the start point\n");
        r.mark_point(f, 14);
      } else {
        r.mark_point(f, 15);
      }
    }
  }
}

void identical_contours(Run& r) {
  bool deleted = false;
  const int m = r.contours();
  // Squared distances are compared, so no root is needed: with t2 = 2 the limit is 4, and an
  // offset of (1, 1) passes with 2 while (2, 1) fails with 5.
  const float limit = r.t2 * r.t2;
  for (int a = 1; a < m; ++a) {
    int fa, la;
    // A contour deleted earlier as a copy has kind 0 and is passed over here; as contour b it
    // fails the comparison of kinds. Three equal contours therefore give two messages with
    // correction, but three without it.
    if (!r.contour(a, fa, la) || r.k(fa) == 0) continue;
    for (int b = a + 1; b <= m; ++b) {
      int fb, lb;
      if (!r.contour(b, fb, lb) || lb - fb != la - fa) continue;
      bool same = true;
      for (int i = 0; i <= la - fa && same; ++i) {
        const float dx = r.x(fa + i) - r.x(fb + i), dy = r.y(fa + i) - r.y(fb + i);
        same = r.k(fa + i) == r.k(fb + i) && dx * dx + dy * dy <= limit;
      }
      if (!same) continue;
      message("identical contours  dig %d thru %d and dig %d thru %d", r.label(fa),
              r.label(la), r.label(fb), r.label(lb));
      if (r.correct) message("double contours corrected by deleting one contour");
      for (int i = fb; i <= lb; ++i) {
        r.mark_point(i, r.correct ? 16 : 17);
        if (r.correct) r.k(i) = 0;
      }
      if (r.correct) deleted = true;
    }
  }
  if (deleted) r.remove_deleted();
}

void unclosed_contours(Run& r) {
  const float limit = r.t2 * r.t2;
  for (int j = 1; j <= r.contours(); ++j) {
    int f, l;
    if (!r.contour(j, f, l)) continue;
    if (r.x(l) == r.x(f) && r.y(l) == r.y(f)) continue;
    // An open contour that comes back to within t2 of its start before its last point has run past
    // the place where it could close. Each such point gives a message and a mark at the start;
    // nothing is corrected.
    for (int k = f + 1; k <= l - 1; ++k) {
      const float dx = r.x(f) - r.x(k), dy = r.y(f) - r.y(k);
      if (dx * dx + dy * dy > limit) continue;
      message("unclosed contour (SNAIL) found at %d", r.label(f) + 1);
      r.mark_point(f, 31);
    }
  }
}

// The area a closed polygon encloses, each loop counted once whatever its turn: where
// two of its edges cross, the polygon splits there into two loops, and the areas of the
// loops that no longer cross add up. (The plain signed sum cancels the two lobes of a
// figure eight.) At most `budget` splits and `tests` edge pairs tried; past them the loops
// are taken as they are.
double enclosed_area(std::vector<double>& px, std::vector<double>& py, int& budget, long& tests) {
  const std::size_t m = px.size();  // points, the first not repeated at the end
  // Twice the signed area, from the cross products of neighbouring points. For the figure eight
  // (0,0), (2,2), (2,0), (0,2) it is 0 - 4 + 4 + 0 = 0; the split at (1,1) gives two triangles of
  // area 1 each, so 2 in all.
  double signed_sum = 0;
  for (std::size_t i = 0; i < m; ++i) {
    const std::size_t k = (i + 1) % m;
    signed_sum += px[i] * py[k] - px[k] * py[i];
  }
  if (m < 4 || budget <= 0) return std::fabs(signed_sum) / 2;
  for (std::size_t i = 0; i + 2 < m; ++i) {
    const double ax = px[i], ay = py[i], bx = px[i + 1], by = py[i + 1];
    for (std::size_t k = i + 2; k < m; ++k) {
      // Both counters are passed by reference, so the limits hold for the whole recursion and not
      // for each loop anew.
      if (--tests < 0) return std::fabs(signed_sum) / 2;
      if (i == 0 && k == m - 1) continue;  // the edge before the first point
      const std::size_t k1 = (k + 1) % m;
      const double cx = px[k], cy = py[k], dx = px[k1], dy = py[k1];
      const double den = (bx - ax) * (dy - cy) - (by - ay) * (dx - cx);
      if (den == 0) continue;
      const double s = ((cx - ax) * (dy - cy) - (cy - ay) * (dx - cx)) / den;
      const double t = ((cx - ax) * (by - ay) - (cy - ay) * (bx - ax)) / den;
      // The crossing must lie strictly inside both edges, so loops that merely touch at a corner
      // are not split. Parallel edges were dropped above, where den is 0 and the division would
      // fail.
      if (!(s > 0 && s < 1 && t > 0 && t < 1)) continue;
      const double qx = ax + s * (bx - ax), qy = ay + s * (by - ay);
      // loop one: the crossing, points i + 1 .. k; loop two: the rest round the crossing
      std::vector<double> lx{qx}, ly{qy}, rx, ry;
      for (std::size_t p = i + 1; p <= k; ++p) {
        lx.push_back(px[p]);
        ly.push_back(py[p]);
      }
      for (std::size_t p = 0; p <= i; ++p) {
        rx.push_back(px[p]);
        ry.push_back(py[p]);
      }
      rx.push_back(qx);
      ry.push_back(qy);
      for (std::size_t p = k + 1; p < m; ++p) {
        rx.push_back(px[p]);
        ry.push_back(py[p]);
      }
      --budget;
      return enclosed_area(lx, ly, budget, tests) + enclosed_area(rx, ry, budget, tests);
    }
  }
  return std::fabs(signed_sum) / 2;
}

void tiny_contours(Run& r) {
  bool deleted = false;
  for (int j = 1; j <= r.contours(); ++j) {
    int f, l;
    if (!r.contour(j, f, l)) continue;
    float a = 0;
    int open = 0;
    contour_area_(r.xs, r.ys, f, l, a, open);
    // A t5 of 1 sets the limit at 10000, a square of 100 by 100; an area equal to the limit isn't
    // tiny. This quick test comes first, and the costly search for crossings runs only on contours
    // below the limit.
    if (!(r.t5 * 10000.0f > a)) continue;
    // A contour that crosses itself (a figure eight) is tiny only when its loops are.
    if (l - f >= 4 && !open) {
      std::vector<double> px, py;
      // The last point repeats the first in a closed contour and is left out, as enclosed_area
      // closes the polygon itself.
      for (int i = f; i < l; ++i) {
        px.push_back(r.x(i));
        py.push_back(r.y(i));
      }
      int budget = 64;
      long tests = 4000000;
      if (!(r.t5 * 10000.0 > enclosed_area(px, py, budget, tests))) continue;
    }
    message("tiny contour at dig %d", f);
    if (r.correct) {
      for (int i = f; i <= l; ++i) r.k(i) = 0;
      deleted = true;
      message("corrected by removing tiny contour");
    }
    r.mark(r.x(f), r.y(f), 29);
  }
  if (deleted) r.remove_deleted();
}

void empty_contours(Run& r) {
  bool deleted = false;
  for (int j = 1; j <= r.contours(); ++j) {
    int f, l;
    if (!r.contour(j, f, l)) continue;
    const int count = l - f;
    // A difference of 1 or 2 means two or three points. If the last lies on the first, at most one
    // other point remains, which is too few for a polygon.
    if (count == 1 || count == 2) {
      message("empty contour with only %d digs found, dig %d thru dig %d",
              r.label(l) - r.label(f) + 1, r.label(f), r.label(l));
      if (r.correct) {
        for (int i = f; i <= l; ++i) r.k(i) = 0;
        deleted = true;
        message("corrected by removing empty contour");
      }
    } else if (count == 0) {
      message("empty single start point contour found at dig %d", r.label(f));
      if (r.correct) message("correction possible by single start point option");
    } else {
      continue;
    }
    r.mark(r.x(f), r.y(f), 29);
  }
  if (deleted) r.remove_deleted();
}

void start_points(Run& r) {
  std::vector<short> k2;
  std::vector<float> x2, y2;
  short* k = r.kinds;
  float* x = r.xs;
  float* y = r.ys;
  // Without correction the search runs on copies, so it can still tell whether the start would
  // move while the contour itself stays as it is.
  if (!r.correct) {
    k2.assign(r.kinds, r.kinds + r.n);
    x2.assign(r.xs, r.xs + r.n);
    y2.assign(r.ys, r.ys + r.n);
    k = k2.data();
    x = x2.data();
    y = y2.data();
  }
  bool moved = false;
  for (int j = 1; j <= r.contours(); ++j) {
    int f, l, sense, level, status;
    if (!r.contour(j, f, l, sense, level, status)) continue;
    const float ox = x[f - 1], oy = y[f - 1];
    // The start point is placed as the contour runs once its sense fits its level, so
    // that correcting the sense afterwards does not call for another start point.
    const bool turned = l - f >= 2 && sense * (level % 2 == 0 ? 1 : -1) == -1;
    auto turn = [&] {
      reverse_point_range_(f, l, k, x, y);
      // Labels are indexed from 0, so this turns those of points f + 1 to l - 1 and leaves the two
      // ends: for points 1 to 5, the labels of 2, 3 and 4.
      if (r.correct) std::reverse(r.labels + f, r.labels + l - 1);
    };
    if (turned) turn();
    move_start_point_(f, l, k, x, y);
    // The second turn gives the old direction back; just the choice of the start was made in the
    // other one. Changing the sense for good is left to sense_of_rotation.
    if (turned) turn();
    if (x[f - 1] == ox && y[f - 1] == oy) continue;
    moved = true;
    if (r.correct) {
      message("corrected startpoint at dig %d", f);
      r.mark(ox, oy, 12);
    } else {
      message("improper startpoint at dig %d", f);
      r.mark(ox, oy, 13);
    }
  }
  if (moved && r.correct) r.rebuild();
}

float peak_angle(const Run& r, const Tangents& t, int p, int f, int l) {
  // Start and closing point are one place, so both use the neighbours l - 1 and f + 1 across the
  // seam.
  if (p == f) p = l;
  const int next = (p > f && p < l) ? p + 1 : f + 1;
  const int prev = (p > f && p < l) ? p - 1 : l - 1;
  float inx, iny, outx, outy;
  if (r.k(prev) == kCurve && p >= 3) {
    inx = t.g[p - 3];
    iny = t.g[p - 2];
  } else {
    inx = t.cx[prev - 1];
    iny = t.cy[prev - 1];
  }
  const int at = p == l ? f : p;
  if (r.k(next) == kCurve) {
    outx = t.tx[at - 1];
    outy = t.ty[at - 1];
  } else {
    outx = t.cx[at - 1];
    outy = t.cy[at - 1];
  }
  // The signed turn from the arriving to the leaving direction: arriving along (1,0) and leaving
  // along (0,1) gives about 90, straight on gives 0, and near 180 the outline doubles back.
  return std::atan2(inx * outy - iny * outx, inx * outx + iny * outy) * 180.0f / 3.1415f;
}

void peaks(Run& r) {
  Tangents t(r.capacity, r.session);
  bool found = false;
  for (int j = 1; j <= r.contours(); ++j) {
    int f, l;
    if (!r.contour(j, f, l) || l - f < 2) continue;
    t.contour(r, f, l);
    for (int p = f; p <= l; ++p) {
      if (r.k(p) != kCorner) continue;
      const float a = peak_angle(r, t, p, f, l);
      // The opening at the tip is 180 minus the turn. With t4 = 20, a turn of 165 is reported as a
      // peak of 15 degrees.
      if (std::fabs(a) > 180.0f - r.t4) {
        message("peak at dig %d angle is %f [degrees]- by intention ?", r.label(p),
                180.0f - std::fabs(a));
        r.mark_point(p, 28);
        found = true;
      }
    }
  }
  if (r.correct && found) message("peak(s) could NOT be corrected automatically");
}

void sense_of_rotation(Run& r) {
  r.rebuild();
  if (r.broken) return;
  bool reversed = false;
  for (int i = 1; i <= r.contours(); ++i) {
    int f, l, sense, level, status;
    if (!r.contour(i, f, l, sense, level, status)) continue;
    // Fewer than three points have no sense. A product of -1 below is the wrong sense and 0 an
    // undefined one: a contour of level 1 wants -1, so sense 1 gives -1 and is reversed.
    if (l - f < 2) sense = 0;
    const int wanted = level % 2 == 0 ? 1 : -1;
    if (sense * wanted == -1) {
      message("improper sense of rotation, contour # %d", i);
      if (r.correct) {
        reverse_point_range_(f, l, r.kinds, r.xs, r.ys);
        // the labels follow their points
        std::reverse(r.labels + f, r.labels + l - 1);
        reversed = true;
        message("corrected sense of rotation, contour # %d", i);
        r.mark_point(f, 20);
      } else {
        r.mark_point(f, 21);
      }
    } else if (sense == 0) {
      if (f == l)
        message("undefined sense of rotation for single start point contour # %d", i);
      else
        message("undefined sense of rotation for possibly open contour # %d", i);
      if (r.correct) message("undefined sense of rotation could NOT be corrected automatically");
      r.mark_point(f, 21);
    }
  }
  if (reversed) r.rebuild();
}

// --- curves and straight lines ------------------------------------------------------

void single_tangent_points(Run& r) {
  for (int j = 1; j <= r.contours(); ++j) {
    int f, l;
    if (!r.contour(j, f, l) || l - f < 2) continue;
    for (int p = f + 1; p <= l; ++p) {
      if (r.k(p) != kTangent) continue;
      // Point f is the same place as l, so it is skipped as a neighbour: in points 1 to 5, the one
      // before 2 is 5 and the one after 5 is 2.
      const int next = p == l ? f + 1 : p + 1;
      const int prev = p == f + 1 ? l : p - 1;
      auto plain = [&](int i) { return r.k(i) != kTangent && r.k(i) != kCorner; };
      // A tangent point joins a straight line to a curve. With neither neighbour a corner or
      // tangent point there is no line for it to join, so correction makes it a corner.
      if (!plain(prev) || !plain(next)) continue;
      message("single tangent point dig %d", r.label(p));
      if (r.correct) {
        r.k(p) = kCorner;
        message("corrected by changing label to corner point\n");
        r.mark_point(p, 8);
      } else {
        r.mark_point(p, 9);
      }
    }
  }
}

void aligned_straight_lines(Run& r) {
  int cs = 1;
  for (int L = 1; L <= r.n - 2; ++L) {
    if (r.k(L) == kStart) cs = L;
    if (r.k(L + 1) == kStart) continue;
    const int M = L + 1;
    // If M closes the contour, the line after it leaves from the contour's start, so N is the
    // point behind the start: for points 1 to 5 and L = 4, M is 5 and N is 2.
    const int N = r.k(L + 2) == kStart ? cs + 1 : L + 2;
    if (N > r.n) continue;
    if (r.k(L) == kCurve || r.k(M) == kCurve || r.k(N) == kCurve) continue;
    float len, u1x, u1y, u2x, u2y;
    vekto_(r.x(L), r.y(L), r.x(M), r.y(M), len, u1x, u1y);
    vekto_(r.x(M), r.y(M), r.x(N), r.y(N), len, u2x, u2y);
    const float angle = std::atan2(u1x * u2y - u1y * u2x, u1x * u2x + u1y * u2y);
    float d, ux, uy;
    int outside;
    point_line_distance_(r.x(M), r.y(M), r.x(L), r.y(L), r.x(N), r.y(N), d, ux, uy, outside);
    // The angle is needed as well as the distance, because a point where the path turns straight
    // back also lies close to the line through L and N. 0.17 radians is about 9.7 degrees.
    if (!(std::fabs(d) <= r.t3 && std::fabs(angle) <= 0.17f)) continue;
    message("aligned straight lines at dig  %d", r.label(L));
    // The closing point isn't deleted, since the contour would then no longer end on its start; it
    // is just reported.
    if (r.correct && r.k(M) != kStart && M < r.n && r.k(M + 1) != kStart) {
      r.k(M) = 0;
      message("aligned straights removed deleting dig %d \n", r.label(M));
      r.mark_point(M, 6);
      r.remove_deleted();
      if (r.broken) return;
      L = cs;  // the walk goes on with L = cs + 1
    } else {
      if (r.correct) message("could NOT be corrected automatically \n");
      r.mark_point(M, 7);
    }
  }
}

void flat_curves(Run& r) {
  Tangents t(r.capacity, r.session);
  t.whole(r);
  const int marks_before = r.mcount;
  auto bend = [&](int a, int b) {
    float t1x, t1y, s0, s1, c0, c1;
    int result = 0;
    t.arrival(r, b, t1x, t1y);
    tangent_side_test_(t.cx[a - 1], t.cy[a - 1], t.tx[a - 1], t.ty[a - 1], t1x, t1y, s0, s1, c0,
                       c1, result);
    return result;
  };
  auto in3 = [](short v) { return v == kCorner || v == kCurve || v == kTangent; };
  for (int i = 2; i <= r.n; ++i) {
    const short k = r.k(i);
    if (k == kStart) continue;
    int prev = i - 1;
    if (r.k(i - 1) == kStart) {
      int p = i;
      while (p < r.n && r.k(p + 1) != kStart) ++p;
      // The start's kind says nothing about how the lines join there; the closing point at the
      // same place does. For points 1 to 5 and i = 2, prev is 5.
      prev = p;
    }
    const short kp = r.k(prev);
    const bool last = i == r.n;
    const short kn = last ? 0 : r.k(i + 1);
    const int s1 = bend(i - 1, i);
    if (!last && k == kCurve && in3(kp) && in3(kn)) {
      const int s2 = bend(i, i + 1);
      if (s1 == 0 && s2 == 0) {
        const bool pm = kp != kCorner, nm = kn != kCorner;
        if (pm) {
          r.mark_point(prev, 0);
          message("flat curve at dig %d", prev);
        }
        r.mark_point(i, 0);
        if (nm) r.mark_point(i + 1, 0);
        if (kp == kCurve && kn == kCurve)
          message("flat curve at digs %d, %d", i, i + 1);
        else if (nm)
          message("flat curve at dig %d, %d", i, i + 1);
        else if (kp == kCorner && kn == kCorner)
          message("flat curve at dig %d", i);
        else if (kp == kTangent && kn == kCorner)
          message("flat curve at dig %d", i);
        else
          message("flat curve at dig %d, %d", i, i + 1);
        if (kp == kCurve && kn == kCorner) r.mark_point(i + 1, 0);
        continue;
      }
    }
    const bool pair = (kp == kCurve && (k == kCurve || k == kTangent || k == kCorner)) ||
                      (kp == kTangent && k == kCurve) || (kp == kCorner && k == kCurve);
    if (pair && s1 == 0) {
      r.mark_point(prev, 0);
      r.mark_point(i, 0);
      message("flat curve at dig %d", prev);
      message("flat curve at dig %d", i);
    }
  }
  if (r.correct && r.mcount > marks_before)
    message("flat curve(s) could NOT be corrected automatically");
}

// --- zigzags ----------------------------------------------------------------------

void zigzags(Run& r) {
  const int marks_before = r.mcount;
  for (int j = 1; j <= r.contours(); ++j) {
    int f, l;
    if (!r.contour(j, f, l) || l - f <= 3) continue;
    // Point f is left out since l repeats it. With f = 1 and l = 6, len is 5, at(4) is point 6 and
    // at(5) is point 2 again, so a zigzag across the seam is found too.
    const int len = l - f;  // points f + 1 .. l, taken round
    auto at = [&](int w) { return f + 1 + (w % len); };
    for (int w = 0; w < len;) {
      const int p0 = at(w), p1 = at(w + 1), p2 = at(w + 2), p3 = at(w + 3);
      const float x0 = r.x(p0), y0 = r.y(p0), x1 = r.x(p1), y1 = r.y(p1);
      const float x2 = r.x(p2), y2 = r.y(p2), x3 = r.x(p3), y3 = r.y(p3);
      // The path must go one way, back, and forward again in x or in y: heights of 0, 5, 3 and 8
      // pass. This cheap test comes before the angles and distances are worked out.
      const bool back_y = (y1 > y0 && y1 > y2 && y3 > y2) || (y1 < y0 && y1 < y2 && y3 < y2);
      const bool back_x = (x1 > x0 && x2 < x1 && x2 < x3) || (x1 < x0 && x2 > x1 && x2 > x3);
      bool zig = back_y || back_x;
      if (zig) {
        float a1, a2;
        angle_at_point_(x0, y0, x1, y1, x2, y2, a1);
        angle_at_point_(x1, y1, x2, y2, x3, y3, a2);
        zig = a1 < 1.5707964f && a2 < 1.5707964f;
      }
      if (zig) {
        float d2, d3, ux, uy;
        int outside;
        point_line_distance_(x2, y2, x0, y0, x1, y1, d2, ux, uy, outside);
        point_line_distance_(x3, y3, x0, y0, x1, y1, d3, ux, uy, outside);
        // The two later points must also stay within t2 of the line through the first two;
        // otherwise two sharp corners of a wider shape would count as a zigzag.
        zig = std::fabs(d2) <= r.t2 && std::fabs(d3) <= r.t2;
      }
      if (zig) {
        r.mark_point(p1, 30);
        r.mark_point(p2, 30);
        message("zigzag at dig %d/%d", r.label(p1), r.label(p2));
        // Go on from the last point of this zigzag, so that its inner points don't start another
        // report.
        w += 3;
      } else {
        ++w;
      }
    }
  }
  if (r.correct && r.mcount > marks_before)
    message("zigzag(s) could NOT be corrected automatically");
}

// --- sequence of contours ---------------------------------------------------------

// New order of the contours (from 1): an outline followed by its holes, islands before
// the outline that holds them. Status 0 the order is unchanged, 4 it differs.
// Working storage of sort_contours (every entry read is set first for the call at hand).
struct SortStorage {
  std::vector<int> f, l, depth;
  std::vector<char> inside, boxed, placed;
  std::vector<float> left, bottom, top;
};

int sort_contours(const Run& r, std::vector<int>& order) {
  const int m = r.contours();
  thread_local SortStorage w;
  std::vector<int>&f = w.f, &l = w.l, &depth = w.depth;
  const std::size_t slots = static_cast<std::size_t>(std::max(m, 0)) + 1;
  f.assign(slots, 0);
  l.assign(slots, 0);
  depth.assign(slots, 0);
  for (int j = 1; j <= m; ++j)
    if (!r.contour(j, f[j], l[j])) return 3;
  std::vector<char>& inside = w.inside;  // inside(a, b): a in b
  inside.assign(slots * slots, 0);
  auto in = [&](int a, int b) -> char& { return inside[static_cast<std::size_t>(a) * (m + 1) + b]; };
  // Each contour's left edge and height range: the ray test finds no crossing for a point
  // above, below or to the left of all of a contour's points (where they are finite).
  std::vector<float>&left = w.left, &bottom = w.bottom, &top = w.top;
  left.assign(slots, 0.0f);
  bottom.assign(slots, 0.0f);
  top.assign(slots, 0.0f);
  std::vector<char>& boxed = w.boxed;
  boxed.assign(slots, 0);
  for (int b = 1; b <= m; ++b) {
    float x0 = r.x(f[b]), y0 = r.y(f[b]), y1 = y0;
    bool finite = true;
    for (int i = f[b]; i <= l[b]; ++i) {
      finite = finite && std::isfinite(r.x(i)) && std::isfinite(r.y(i));
      x0 = std::min(x0, r.x(i));
      y0 = std::min(y0, r.y(i));
      y1 = std::max(y1, r.y(i));
    }
    left[b] = x0;
    bottom[b] = y0;
    top[b] = y1;
    boxed[b] = finite;
  }
  for (int a = 1; a <= m; ++a) {
    const int span = l[a] - f[a];
    const int samples = std::min(span, 5);
    if (samples <= 0) continue;
    for (int b = 1; b <= m; ++b) {
      if (a == b) continue;
      int hits = 0;
      for (int k = 1; k <= samples; ++k) {
        // Up to five points spread over the contour vote, and more than half must lie inside. A
        // span of 10 takes the offsets 0, 2, 4, 6 and 8. With five points, three hits or three
        // misses settle it.
        const int p = f[a] + static_cast<int>(round_half_away(static_cast<float>(k - 1) * span / samples));
        int result = 1;
        const float px = r.x(p), py = r.y(p);
        if (!(boxed[b] && (px < left[b] || py < bottom[b] || py > top[b])))
          point_in_contour_(r.xs, r.ys, f[b], l[b], px, py, result);
        if (result == -1) ++hits;
        if (hits > samples / 2 || hits + (samples - k) <= samples / 2) break;  // decided
      }
      if (hits > samples / 2) {
        in(a, b) = 1;
        // The depth is the number of contours that hold this one: 0 is an outer outline, odd a
        // hole and even an island inside a hole.
        ++depth[a];
      }
    }
  }
  std::vector<char>& placed = w.placed;
  placed.assign(slots, 0);
  order.clear();
  auto place = [&](int c) {
    placed[c] = 1;
    order.push_back(c);
  };
  auto place_with_inner = [&](int c) {
    place(c);
    for (int y = 1; y <= m; ++y)
      if (!placed[y] && in(y, c)) place(y);
  };
  for (int c = 1; c <= m; ++c) {
    if (placed[c] || depth[c] != 0) continue;
    for (;;) {
      int best = 0;
      // The deepest unplaced island goes first, together with what it holds, until just c and its
      // own holes are left. Outline 1 with hole 2 and island 3 in that hole gives 3, 1, 2, which
      // differs from the stored order and so returns 4.
      for (int y = 1; y <= m; ++y)
        if (!placed[y] && depth[y] % 2 == 0 && in(y, c) && (best == 0 || depth[y] > depth[best]))
          best = y;
      if (best == 0) break;
      place_with_inner(best);
    }
    place_with_inner(c);
  }
  // Contours not reached from an outer outline follow in their old order, so each contour appears
  // once and none is lost.
  for (int c = 1; c <= m; ++c)
    if (!placed[c]) place(c);
  for (int i = 0; i < m; ++i)
    if (order[i] != i + 1) return 4;
  return 0;
}

void sequence_of_contours(Run& r) {
  thread_local std::vector<int> order;
  const int status = sort_contours(r, order);
  if (status == 0) return;
  if (status != 4) {
    message("error during sort contours");
    return;
  }
  message("improper sequence of contours !");
  for (std::size_t i = 0; i < order.size(); ++i)
    message("new contour # %d should be old contour # %d\n", static_cast<int>(i) + 1, order[i]);
  if (!r.correct) return;
  // the contours in their new order (storage kept from call to call)
  thread_local std::vector<short> k;
  thread_local std::vector<float> x, y;
  thread_local std::vector<std::int16_t> labels, colours;
  k.clear();
  x.clear();
  y.clear();
  labels.clear();
  colours.clear();
  for (const int c : order) {
    int f, l;
    if (!r.contour(c, f, l)) return;
    // This entry is fetched before the points move and put back after the rebuild in the new
    // order, so each contour keeps its own value.
    colours.push_back(r.area[2 + 6 * (c - 1) + 4]);
    for (int i = f; i <= l; ++i) {
      k.push_back(r.k(i));
      x.push_back(r.x(i));
      y.push_back(r.y(i));
      labels.push_back(r.labels[i - 1]);
    }
  }
  const int total = static_cast<int>(k.size());
  // Points ahead of the first start belong to no contour and stay in place; the sorted ones are
  // copied behind them, after a check that they fit in r.n.
  int before = 0;
  for (int i = 1; i <= r.n; ++i)
    if (r.k(i) == kStart) {
      before = i - 1;
      break;
    }
  if (before + total > r.n) return;
  std::copy(k.begin(), k.end(), r.kinds + before);
  std::copy(x.begin(), x.end(), r.xs + before);
  std::copy(y.begin(), y.end(), r.ys + before);
  std::copy(labels.begin(), labels.end(), r.labels + before);
  r.rebuild();
  if (r.broken) return;
  for (std::size_t c = 0; c < colours.size() && c < static_cast<std::size_t>(r.contours()); ++c)
    r.area[2 + 6 * c + 4] = colours[c];
  message("sequence of contours corrected\n");
}

}  // namespace qk_check
