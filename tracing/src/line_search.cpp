// Line search: straight parts of a traced outline (stems, bars, serifs) found in the
// zigzag of the quarter-pixel vertex chain, grown on both sides while the growth stays
// cheap in deviation, and accepted when long and clean enough.
#include <algorithm>
#include <cmath>

#include "tracer_state.h"

using namespace tracer;
namespace ts = tracer_state;

namespace {
const VertexRecord& vx(int i) { return ts::el.vertices[i]; }
double seg(int v) { return v <= 0 ? 0.0 : vx(v).length; }
double tolerance() { return ts::el.tolerance; }
double min_line() { return ts::el.min_line; }
constexpr double kEmpty = 10000.0;

double chord_length(int first, int last) {
  return std::hypot(vx(last).x - vx(first - 1).x, vx(last).y - vx(first - 1).y);
}

double direction_of(double dx, double dy) { return std::atan2(dy, dx); }
}  // namespace

// In a cell [i][j], i counts trial steps at the start and j at the end; [0][0] is the current run.
// Length 0 is what makes gepick skip a cell.
void LineTrialTable::clear() {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      mean[i][j] = kEmpty;
      area[i][j] = kEmpty;
      length[i][j] = 0;
    }
}

namespace {
// The chord of a run, measured once for the distances of its vertices.
struct Chord {
  double sx, sy, kx, ky, c;
  Chord(int first, int last) {
    const VertexRecord &s = vx(first - 1), &k = vx(last);
    sx = s.x;
    sy = s.y;
    kx = k.x - sx;
    ky = k.y - sy;
    c = std::hypot(kx, ky);
  }
  // Signed distance from the chord, the sign telling the side. A vanishing chord yields 0 for
  // every vertex, so getest and getest2 check c before trusting the distances.
  double distance(int p) const {
    if (c < 1e-7) return 0;
    const VertexRecord& q = vx(p);
    return ((q.y - sy) * kx - (q.x - sx) * ky) / c;
  }
};

// Sums the area between chain and chord segment by segment. A segment on one side gives a
// trapezoid whose width follows from its length and the height difference.
double deviation_area(const Chord& chord, int first, int last) {
  double area = 0;
  double h1 = 0;  // the chord's start lies on the chord
  for (int i = first; i <= last; ++i) {
    const double h2 = i == last ? 0.0 : chord.distance(i);
    const double l = seg(i);
    const double a1 = std::fabs(h1), a2 = std::fabs(h2);
    if ((h1 >= 0 && h2 >= 0) || (h1 <= 0 && h2 <= 0)) {
      const double d = a1 - a2;
      area += (a1 + a2) / 2 * std::sqrt(std::max(0.0, l * l - d * d));
    } else {
      // A segment that crosses the chord is split there into two triangles. Heights 3 and -1 with
      // length 5 split into 3.75 and 1.25, with widths 2.25 and 0.75, so the area is 3.375 +
      // 0.375.
      const double l1 = l * a1 / (a1 + a2), l2 = l - l1;
      area += a1 * std::sqrt(std::max(0.0, l1 * l1 - a1 * a1)) / 2;
      area += a2 * std::sqrt(std::max(0.0, l2 * l2 - a2 * a2)) / 2;
    }
    h1 = h2;
  }
  return area;
}
}  // namespace

double chord_distance(int first, int last, int p) { return Chord(first, last).distance(p); }

double deviation_area(int first, int last) { return deviation_area(Chord(first, last), first, last); }

// Tests whether every vertex stays within the limit of the run's chord and, if so, measures the
// area between them. area means something only when straight is 1; a single segment is straight
// with area 0.
short getest(int first, int last, double& area, double& chord, int& straight) {
  // The limit never falls below 4.001, so with a tolerance of 4 a deviation of exactly 4 still
  // passes.
  const double limit = tolerance() <= 4.0 ? 4.001 : tolerance();
  area = 0;
  straight = 0;
  if (first == last) {
    chord = seg(first);
    straight = 1;
    return 0;
  }
  const Chord c(first, last);
  chord = c.c;
  if (chord < 1e-7) return 0;
  // For seven or more segments a vertex near the middle is tried first, since a bow is usually
  // largest there and the full scan can be saved.
  if (last - first >= 6) {
    const int k = last - first + 1;
    const int mid = std::min(last, first + k / 2 + 1);
    if (std::fabs(c.distance(mid)) > limit) return 0;
  }
  for (int v = first; v < last; ++v)
    if (std::fabs(c.distance(v)) > limit) return 0;
  area = deviation_area(c, first, last);
  straight = 1;
  return 0;
}

// Limits the whole band the vertices occupy, not each side separately. Both chord ends have
// distance 0, so lo and hi start there, and the early middle test can reject only runs the full
// scan would reject too.
short getest2(int first, int last, int& straight) {
  const double limit = 1.5 * tolerance();
  straight = 0;
  if (first == last) {
    straight = 1;
    return 0;
  }
  const Chord c(first, last);
  if (c.c < 1e-7) return 0;
  if (last - first >= 6) {
    const int k = last - first + 1;
    const int mid = std::min(last, first + k / 2 + 1);
    if (std::fabs(c.distance(mid)) > limit) return 0;
  }
  double lo = 0, hi = 0;
  for (int v = first; v <= last; ++v) {
    const double h = c.distance(v);
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  straight = hi - lo <= limit ? 1 : 0;
  return 0;
}

// Weighs cleanness against length. With tolerance 4, a mean deviation of 1 gives q = 0.75 and the
// length must exceed min_line; a mean of 2 asks for more than 1.5 times min_line. A min_line of
// practically zero accepts everything.
short gecheck(double mean_deviation, double length, int& accepted) {
  accepted = 0;
  if (min_line() < 1e-7) {
    accepted = 1;
    return 0;
  }
  double q;
  if (tolerance() < 1e-7) q = mean_deviation < 1e-7 ? 1 : 0;
  else q = 1 - mean_deviation / tolerance();
  const double r = length / min_line();
  accepted = q * r > 0.75 ? 1 : 0;
  return 0;
}

// Slides a window of about min_line along the chain and keeps the straight one with the smallest
// mean deviation, the earlier one on a tie. best_mean left at kEmpty tells gesrch that there is
// none; resume is the start of the best window.
short gesrch1(int a, int b, int last_vertex, int& resume, int& window_first, int& window_last,
              double& best_mean, double& best_length) {
  best_mean = kEmpty;
  best_length = 0;
  resume = a;
  window_first = window_last = a;
  const double need = min_line();
  int s = a, e = a;
  // The first window.
  if (seg(s) < need / 2) {
    while (Elen(s, e) < need && e < b) ++e;
    if (Elen(s, e) < need) return 0;
  }
  int best_first = -1, best_last = -1;
  for (int guard = 0; guard < 1000000; ++guard) {
    double area, chord;
    int straight;
    getest(s, e, area, chord, straight);
    if (straight && chord > 0) {
      const double mean = area / chord;
      if (mean < best_mean) {
        best_mean = mean;
        best_length = chord;
        best_first = s;
        best_last = e;
        resume = s;
      }
    }
    // The next window: the first vertex dropped.
    ++s;
    // Once a best window exists, the search ends as soon as the start has passed that window's
    // last vertex.
    if (s > last_vertex || (best_first >= 0 && s > best_last)) break;
    if (e < s) e = s;
    // A segment longer than half of min_line forms a window by itself.
    if (seg(s) > need / 2) {
      e = s;
      continue;
    }
    if (Elen(s, e) > need) {
      // Drops leading vertices while the rest is still long enough, which keeps the window short.
      while (s + 1 <= e && Elen(s + 1, e) > need && s + 1 <= last_vertex &&
             !(best_first >= 0 && s + 1 > best_last))
        ++s;
      continue;
    }
    while (Elen(s, e) < need && e < b) ++e;
    if (Elen(s, e) < need) break;
  }
  if (best_first >= 0) {
    window_first = best_first;
    window_last = best_last;
  }
  return 0;
}

// Estimates how many vertices the run could gain at each end. The far end stays fixed, and a
// candidate fails when its chord is turned so far that the sine times the old chord length reaches
// twice the tolerance. This is only a bound for the step size: gesrch still tests each growth with
// getest.
short gegrop(int a, int b, int s, int e, int& reach_before, int& reach_after) {
  reach_before = reach_after = 0;
  const double c = chord_length(s, e);
  const double alpha = direction_of(vx(e).x - vx(s - 1).x, vx(e).y - vx(s - 1).y);
  const double limit = 2 * tolerance();
  auto fails_before = [&](int p) {
    const double dx = vx(e).x - vx(p - 1).x, dy = vx(e).y - vx(p - 1).y;
    if (dx == 0 && dy == 0) return true;
    return std::fabs(std::sin(angle_difference(direction_of(dx, dy), alpha))) * c >= limit;
  };
  auto fails_after = [&](int p) {
    const double dx = vx(p).x - vx(s - 1).x, dy = vx(p).y - vx(s - 1).y;
    if (dx == 0 && dy == 0) return true;
    return std::fabs(std::sin(angle_difference(direction_of(dx, dy), alpha))) * c >= limit;
  };
  if (s > a) {
    // Searches coarsely, then singly from the last good vertex. With a = 0, s = 100 and the first
    // failure at 84, steps of 5 accept 95, 90 and 85 and fail at 80; single steps then fail at 84,
    // so the reach is 15.
    int step = std::max(1, (s - a) / 20);
    int good = s, final_pos = a;
    bool failed = false;
    for (;;) {
      int p = good - step;
      bool hit = false;
      for (; p >= a; p -= step) {
        // Vertex p - 1 is read by the test, so p must not fall below 1.
        if (p < 1 || fails_before(p)) {
          hit = true;
          break;
        }
        good = p;
      }
      if (!hit) break;
      if (step >= 2) {
        step = 1;
        continue;
      }
      failed = true;
      final_pos = p + 1;
      break;
    }
    if (!failed) final_pos = a;
    reach_before = s - final_pos;
  }
  if (e < b) {
    int step = std::max(1, (b - e) / 20);
    int good = e, final_pos = b;
    bool failed = false;
    for (;;) {
      int p = good + step;
      bool hit = false;
      for (; p <= b; p += step) {
        if (fails_after(p)) {
          hit = true;
          break;
        }
        good = p;
      }
      if (!hit) break;
      if (step >= 2) {
        step = 1;
        continue;
      }
      failed = true;
      final_pos = p - 1;
      break;
    }
    if (!failed) final_pos = b;
    reach_after = final_pos - e;
  }
  return 0;
}

// Chooses one trial that changes only one end. Growing takes the smallest added area per added
// length and needs it below the tolerance; shrinking takes the largest area saved per length lost
// and needs it above. With tolerance 4, gaining 10 length for 20 area costs 2 and is accepted;
// giving up 2 length to save 10 area yields 5 and is accepted too.
short gepick(const LineTrialTable& t, short step, int& ci, int& cj, int& accepted) {
  static const int order[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}, {3, 0}};
  ci = cj = 0;
  accepted = 0;
  bool have = false;
  double best = 0;
  int bi = 0, bj = 0;
  for (const auto& cell : order) {
    const int i = cell[0], j = cell[1];
    if (!(t.length[i][j] > 0)) continue;
    const double dl = t.length[i][j] - t.length[0][0], da = t.area[i][j] - t.area[0][0];
    double g;
    if (step >= 1) {
      // No gain in length makes the ratio meaningless: less area is then taken as the best
      // possible result, otherwise the worst.
      g = dl > 0 ? da / dl : (da < 0 ? -kEmpty : kEmpty);
      if (!have || g < best || (g == best && g < kEmpty && dl > 0)) {
        have = true;
        best = g;
        bi = i;
        bj = j;
      }
    } else {
      if (dl > 0) g = -da / dl;
      else if (dl < 0) g = da / dl;
      else g = da < 0 ? -kEmpty : kEmpty;
      if (g > 0 && (!have || g > best)) {
        have = true;
        best = g;
        bi = i;
        bj = j;
      }
    }
  }
  if (!have) return 0;
  if ((step >= 1 && best < tolerance()) || (step < 1 && best > tolerance())) {
    ci = bi;
    cj = bj;
    accepted = 1;
  }
  return 0;
}

// Finds the first acceptable line in a to b. The best window from gesrch1 is grown at either end
// in steps that get finer, may then be cut back a little, and is finally judged by gecheck; after
// a refusal the search restarts behind the window's start.
short gesrch(int a, int b, int last_vertex, int& line_first, int& line_last, int& found) {
  found = 0;
  line_first = line_last = a;
  int from = a;
  for (int restart = 0; restart < 100000 && from <= b; ++restart) {
    int resume, s, e;
    double best, blen;
    gesrch1(from, b, last_vertex, resume, s, e, best, blen);
    if (best >= kEmpty) return 0;
    LineTrialTable t;
    t.clear();
    t.mean[0][0] = best;
    t.area[0][0] = best * blen;
    t.length[0][0] = blen;
    int nb, na;
    gegrop(from, b, s, e, nb, na);
    // A third of the larger reach, rounded up, so three trials span it: a reach of 15 gives step 5
    // and trials at 5, 10 and 15.
    int step = std::max(1, (std::max(nb, na) + 2) / 3);
    int previous = 0, grown_before = 0, grown_after = 0, q = 3;
    for (int pass = 0; pass < 100000; ++pass) {
      if (step > 0 && s == from && e == b) break;
      int starts[4] = {s, -1, -1, -1}, ends[4] = {e, -1, -1, -1};
      // A negative step shrinks the run, and q limits how many vertices may be given up, at most
      // three.
      const int count = step > 0 ? 3 : std::min(q, 3);
      bool void_start = false, void_end = false;
      for (int k = 1; k <= 3; ++k) {
        if (k > count) {
          void_start = void_end = true;
        }
        const int sk = s - k * step, ek = e + k * step;
        if (!void_start) {
          if (sk < from) {
            // Rounding up can overshoot the border by one: with 17 vertices free and step 6, the
            // third trial needs 18 and is set on the border itself, unless the previous trial
            // already stands there.
            if (sk == from - 1 && starts[k - 1] != from) starts[k] = from;
            else void_start = true;
          } else if (sk > e) {
            void_start = true;
          } else {
            starts[k] = sk;
          }
        }
        if (!void_end) {
          if (ek > b) {
            if (ek == b + 1 && ends[k - 1] != b) ends[k] = b;
            else void_end = true;
          } else if (ek < s) {
            void_end = true;
          } else {
            ends[k] = ek;
          }
        }
        if (void_start) starts[k] = -1;
        if (void_end) ends[k] = -1;
      }
      for (int k = 1; k <= 3; ++k) {
        t.mean[0][k] = t.area[0][k] = t.mean[k][0] = t.area[k][0] = kEmpty;
        t.length[0][k] = t.length[k][0] = 0;
        double area, chord;
        int straight;
        // Only one end moves per trial, and a failed one keeps length 0 and is thus ignored by
        // gepick.
        if (ends[k] >= 0) {
          getest(s, ends[k], area, chord, straight);
          if (straight && chord > 0) {
            t.mean[0][k] = area / chord;
            t.area[0][k] = area;
            t.length[0][k] = chord;
          }
        }
        if (starts[k] >= 0) {
          getest(starts[k], e, area, chord, straight);
          if (straight && chord > 0) {
            t.mean[k][0] = area / chord;
            t.area[k][0] = area;
            t.length[k][0] = chord;
          }
        }
      }
      int ci, cj, accepted;
      gepick(t, static_cast<short>(step), ci, cj, accepted);
      if (accepted) {
        previous = step;
        if (cj > 0) {
          grown_after += ends[cj] - e;
          e = ends[cj];
        }
        if (ci > 0) {
          grown_before += s - starts[ci];
          s = starts[ci];
        }
        // The accepted trial becomes the base that the next pass compares with.
        t.mean[0][0] = t.mean[ci][cj];
        t.area[0][0] = t.area[ci][cj];
        t.length[0][0] = t.length[ci][cj];
        // One successful cut ends the work on this run; growing again could just undo it.
        if (step < 1) break;
        const int remain = std::max(na - grown_after, nb - grown_before);
        if (remain <= 0) break;
        step = std::max(1, (remain + 2) / 3);
        continue;
      }
      if (step >= 2) {
        // A failed step shrinks by a tenth plus one, so 25 becomes 22 and 2 becomes 1.
        step -= step / 10 + 1;
      } else if (step == 1 && previous >= 2) {
        // Finer growth has failed after a coarse step was accepted, so that step may have gone too
        // far; the cut stays smaller than the last accepted step.
        q = previous - 1;
        step = -1;
      } else if (step == 1 && previous == 0 && t.length[0][0] > 0 && e > s) {
        // A run that never grew may still have a bad end vertex, so it is trimmed as well,
        // provided it has more than one segment.
        q = std::min(e - s + 1, 4);
        step = -1;
      } else {
        break;
      }
    }
    int accepted = 0;
    if (s <= last_vertex) gecheck(t.mean[0][0], t.length[0][0], accepted);
    if (accepted) {
      line_first = s;
      line_last = e;
      found = 1;
      return 0;
    }
    // Starting one vertex later guarantees progress; beyond last_vertex the value b + 1 ends the
    // loop with found still 0.
    from = resume + 1 > last_vertex ? b + 1 : resume + 1;
  }
  return 0;
}
