// Sections of a BE outline that rounding to whole units carries onto or across another
// section, and the nudges of single points by one unit that part them again.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "contour_to_bezier.h"
#include "segment_meet.h"

namespace {

constexpr int kSteps = 32;         // straight pieces a curve section is flattened into
constexpr int kMaxNudges = 6;      // points moved for one outline at most
constexpr long kMaxWork = 4000000; // flattened points of all the nudges tried, at most
constexpr double kClearance = 1;   // distance between parted sections beyond which no
                                   // nudge is preferred to another

using Pt = segment_meet::Point;
using segment_meet::orient;
using segment_meet::segments_meet;

double point_segment_distance(const Pt& p, const Pt& a, const Pt& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

double segment_distance(const Pt& a, const Pt& b, const Pt& c, const Pt& d) {
  if (segments_meet(a, b, c, d)) return 0;
  return std::min({point_segment_distance(a, c, d), point_segment_distance(b, c, d),
                   point_segment_distance(c, a, b), point_segment_distance(d, a, b)});
}

struct Section {
  int ring = 0;
  int first = 0, last = 0;  // its segments in the ring (segment k: point k to k + 1)
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The outline flattened: rings of points (each closed: its last point repeats its first,
// no point repeating its predecessor) and the sections over their segments.
struct Flat {
  std::vector<std::vector<Pt>> rings;
  std::vector<Section> sections;
};

// Contour starts of the BE points 0 .. n-1 (a contour begins at kind 12) and the n.
std::vector<int> contour_starts(int n, const short* kinds) {
  std::vector<int> starts;
  for (int i = 0; i < n; ++i)
    if (kinds[i] == 12 || i == 0) starts.push_back(i);
  starts.push_back(n);
  return starts;
}

// Each section's BE points: its anchors and controls.
struct Layout {
  std::vector<int> starts;
  std::vector<std::vector<int>> section_points;
  std::vector<int> twin;  // the other copy of a contour's start point (its closing point)
};

Layout lay_out(int n, const short* kinds, const float* x, const float* y) {
  Layout l;
  l.starts = contour_starts(n, kinds);
  l.twin.assign(std::size_t(n), -1);
  for (std::size_t c = 0; c + 1 < l.starts.size(); ++c) {
    const int f = l.starts[c], e = l.starts[c + 1] - 1;
    if (e > f && x[e] == x[f] && y[e] == y[f]) {
      l.twin[std::size_t(f)] = e;
      l.twin[std::size_t(e)] = f;
    }
  }
  return l;
}

// The outline of the points as its check reads it: a control followed by two more points
// begins a cubic section, every other point ends a straight one; a contour whose last point
// is not its first is closed by a straight section.
Flat flatten(const short* kinds, const std::vector<Pt>& p, Layout& l, bool record) {
  Flat fl;
  if (record) l.section_points.clear();
  for (std::size_t c = 0; c + 1 < l.starts.size(); ++c) {
    const int f = l.starts[c], e = l.starts[c + 1];  // points f .. e-1
    std::vector<Pt> ring{p[std::size_t(f)]};
    auto push = [&](const Pt& q) {
      if (q.x != ring.back().x || q.y != ring.back().y) ring.push_back(q);
    };
    const int ring_no = int(fl.rings.size());
    auto add_section = [&](int first_seg, std::vector<int> pts) {
      Section s;
      s.ring = ring_no;
      s.first = first_seg;
      s.last = int(ring.size()) - 2;  // below first: a section of no length
      fl.sections.push_back(s);
      if (record) l.section_points.push_back(std::move(pts));
    };
    int i = f + 1;
    while (i < e) {
      const int first_seg = int(ring.size()) - 1;
      if (kinds[i] == 14 && i + 2 < e) {
        const Pt p0 = ring.back(), c1 = p[std::size_t(i)], c2 = p[std::size_t(i) + 1],
                 p3 = p[std::size_t(i) + 2];
        for (int k = 1; k <= kSteps; ++k)
          push(segment_meet::cubic_point(p0, c1, c2, p3, double(k) / kSteps));
        add_section(first_seg, {i - 1, i, i + 1, i + 2});
        i += 3;
      } else {
        push(p[std::size_t(i)]);
        add_section(first_seg, {i - 1, i});
        ++i;
      }
    }
    const Pt start = p[std::size_t(f)];
    if (ring.back().x != start.x || ring.back().y != start.y) {
      const int first_seg = int(ring.size()) - 1;
      ring.push_back(start);
      add_section(first_seg, {e - 1, f});
    }
    fl.rings.push_back(std::move(ring));
  }
  for (Section& s : fl.sections)
    segment_meet::span_box(fl.rings[std::size_t(s.ring)].data(), s.first, s.last + 1, s.x0, s.y0,
                           s.x1, s.y1);
  return fl;
}

// Segments k and m of a ring of segs segments join end to end.
bool neighbours(int k, int m, int segs) {
  return m == k + 1 || k == m + 1 ||
         (segs > 2 && ((k == 0 && m == segs - 1) || (m == 0 && k == segs - 1)));
}

// Segments k and m of one ring meet other than where they join: crossing or touching
// each other, or doubling back along each other from the point they share.
bool ring_segments_meet(const std::vector<Pt>& r, int k, int m) {
  const int segs = int(r.size()) - 1;
  const Pt &a = r[std::size_t(k)], &b = r[std::size_t(k) + 1], &c = r[std::size_t(m)],
           &d = r[std::size_t(m) + 1];
  if (!neighbours(k, m, segs)) return segments_meet(a, b, c, d);
  // Joined at one end: the other ends on the joint's line, on the same side of it.
  const bool k_first = m == k + 1 || (k == segs - 1 && m == 0);
  const Pt& joint = k_first ? b : a;
  const Pt& p = k_first ? a : b;
  const Pt& q = k_first ? d : c;
  return orient(p, joint, q) == 0 &&
         (p.x - joint.x) * (q.x - joint.x) + (p.y - joint.y) * (q.y - joint.y) > 0;
}

struct Finding {
  long meetings = 0;                       // meeting segment pairs
  std::vector<std::pair<int, int>> pairs;  // sections meeting, each pair once
};

// The meetings of sections, those of the pairs listed in `left_out` (sorted) left out.
Finding find_meetings(const Flat& fl, const std::vector<std::pair<int, int>>& left_out) {
  Finding out;
  const auto& secs = fl.sections;
  std::vector<int> order(secs.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = int(k);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return secs[std::size_t(a)].x0 < secs[std::size_t(b)].x0 ||
           (secs[std::size_t(a)].x0 == secs[std::size_t(b)].x0 && a < b);
  });
  for (std::size_t oa = 0; oa < order.size(); ++oa) {
    const Section& A = secs[std::size_t(order[oa])];
    const auto& ra = fl.rings[std::size_t(A.ring)];
    for (std::size_t ob = oa; ob < order.size(); ++ob) {
      const Section& B = secs[std::size_t(order[ob])];
      if (B.x0 > A.x1) break;
      if (B.y0 > A.y1 || A.y0 > B.y1) continue;
      const std::pair<int, int> pair(std::min(order[oa], order[ob]),
                                     std::max(order[oa], order[ob]));
      if (std::binary_search(left_out.begin(), left_out.end(), pair)) continue;
      const auto& rb = fl.rings[std::size_t(B.ring)];
      long hits = 0;
      for (int k = A.first; k <= A.last; ++k) {
        // Segments whose boxes lie apart do not meet.
        const Pt &a = ra[std::size_t(k)], &b = ra[std::size_t(k) + 1];
        const double ax0 = std::min(a.x, b.x), ax1 = std::max(a.x, b.x),
                     ay0 = std::min(a.y, b.y), ay1 = std::max(a.y, b.y);
        if (ax1 < B.x0 || ax0 > B.x1 || ay1 < B.y0 || ay0 > B.y1) continue;
        for (int m = (ob == oa ? k + 1 : B.first); m <= B.last; ++m) {
          const Pt &c = rb[std::size_t(m)], &d = rb[std::size_t(m) + 1];
          if (std::max(c.x, d.x) < ax0 || std::min(c.x, d.x) > ax1 ||
              std::max(c.y, d.y) < ay0 || std::min(c.y, d.y) > ay1)
            continue;
          if (A.ring == B.ring ? ring_segments_meet(ra, k, m) : segments_meet(a, b, c, d)) ++hits;
        }
      }
      if (hits > 0) {
        out.meetings += hits;
        out.pairs.push_back(pair);
      }
    }
  }
  std::sort(out.pairs.begin(), out.pairs.end());
  return out;
}

// The least distance between the sections of each pair (segments that join end to end
// left out), at most kClearance.
double clearance(const Flat& fl, const std::vector<std::pair<int, int>>& pairs) {
  double least = kClearance;
  for (const auto& [a, b] : pairs) {
    if (std::size_t(std::max(a, b)) >= fl.sections.size()) continue;
    const Section &A = fl.sections[std::size_t(a)], &B = fl.sections[std::size_t(b)];
    const auto &ra = fl.rings[std::size_t(A.ring)], &rb = fl.rings[std::size_t(B.ring)];
    for (int k = A.first; k <= A.last; ++k)
      for (int m = B.first; m <= B.last; ++m) {
        if (A.ring == B.ring && (k == m || neighbours(k, m, int(ra.size()) - 1))) continue;
        least = std::min(least, segment_distance(ra[std::size_t(k)], ra[std::size_t(k) + 1],
                                                 rb[std::size_t(m)], rb[std::size_t(m) + 1]));
      }
  }
  return least;
}

}  // namespace

bool mend_rounded_meetings_(int n, const short* kinds, float* x, float* y,
                            const float* exact_x, const float* exact_y) {
  if (n < 3 || kinds == nullptr || x == nullptr || y == nullptr) return false;
  Layout l = lay_out(n, kinds, x, y);
  std::vector<Pt> p(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) p[std::size_t(i)] = {double(x[i]), double(y[i])};
  const std::vector<Pt> rounded = p;
  Flat fl = flatten(kinds, p, l, true);
  const std::vector<std::pair<int, int>> none;
  Finding found = find_meetings(fl, none);
  if (found.meetings == 0) return false;
  // Sections that meet at their exact places too (a contour drawn twice, two contours
  // meeting at a point) are no fault of the rounding: they are left as they are.
  std::vector<std::pair<int, int>> exact_pairs;
  if (exact_x != nullptr && exact_y != nullptr) {
    std::vector<Pt> e(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) e[std::size_t(i)] = {double(exact_x[i]), double(exact_y[i])};
    exact_pairs = find_meetings(flatten(kinds, e, l, false), none).pairs;
    if (!exact_pairs.empty()) {
      found = find_meetings(fl, exact_pairs);
      if (found.meetings == 0) return false;
    }
  }
  // The section pairs that met as rounded: a nudge parting them most is taken first.
  const std::vector<std::pair<int, int>> first_pairs = found.pairs;
  auto place = [&](int i, const Pt& q) {
    p[std::size_t(i)] = q;
    if (l.twin[std::size_t(i)] >= 0) p[std::size_t(l.twin[std::size_t(i)])] = q;
  };
  auto off_exact = [&](int i, const Pt& q) {
    return exact_x != nullptr && exact_y != nullptr
               ? std::hypot(q.x - exact_x[i], q.y - exact_y[i])
               : std::hypot(q.x - rounded[std::size_t(i)].x, q.y - rounded[std::size_t(i)].y);
  };
  long size = 0, work = 0;
  for (const auto& r : fl.rings) size += long(r.size());
  for (int nudge = 0; nudge < kMaxNudges && found.meetings > 0; ++nudge) {
    // Points of the sections that meet, each once (a contour's closing point goes with
    // its start).
    std::vector<int> points;
    for (const auto& [a, b] : found.pairs)
      for (int s : {a, b})
        for (int i : l.section_points[std::size_t(s)]) {
          const int t = l.twin[std::size_t(i)];
          points.push_back(t >= 0 ? std::min(i, t) : i);
        }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    long best_meetings = found.meetings;
    double best_clear = -1, best_off = 0;
    int best_point = -1;
    Pt best_place{0, 0};
    for (int i : points) {
      const Pt was = p[std::size_t(i)], base = rounded[std::size_t(i)];
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const Pt q{base.x + dx, base.y + dy};
          if (q.x == was.x && q.y == was.y) continue;
          if ((work += size) > kMaxWork) return false;  // the rounded points stand
          place(i, q);
          const Flat trial = flatten(kinds, p, l, false);
          const long m = find_meetings(trial, exact_pairs).meetings;
          if (m < best_meetings || (m == best_meetings && best_point >= 0)) {
            const double c = clearance(trial, first_pairs), o = off_exact(i, q);
            if (m < best_meetings || c > best_clear || (c == best_clear && o < best_off)) {
              best_meetings = m;
              best_clear = c;
              best_off = o;
              best_point = i;
              best_place = q;
            }
          }
          place(i, was);
        }
    }
    if (best_point < 0) break;  // no nudge of one point lessens the meetings
    place(best_point, best_place);
    fl = flatten(kinds, p, l, false);
    found = find_meetings(fl, exact_pairs);
  }
  if (found.meetings > 0) return false;  // not mended: the rounded points stand
  for (int i = 0; i < n; ++i) {
    x[i] = float(p[std::size_t(i)].x);
    y[i] = float(p[std::size_t(i)].y);
  }
  return true;
}
