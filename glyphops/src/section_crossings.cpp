// Crossings of BE outlines: the curve sections that run through another section of any
// contour, or touch it, once the points are rounded to whole units.
#include <algorithm>
#include <cmath>
#include <vector>

#include "contour_to_bezier.h"
#include "segment_meet.h"

namespace {

constexpr int kSteps = 32;  // straight pieces a curve section is flattened into

struct Section {
  int contour = 0;
  int first = 0, last = 0;  // its segments in the flattened list
  int piece = -1;           // -1: a straight section or a curve outside any piece
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

using Point = segment_meet::Point;

bool same(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

// Segments a-b and c-d meet (crossing, touching, or overlapping) other than at a point of
// both.
bool meet(const Point& a, const Point& b, const Point& c, const Point& d) {
  if (same(a, c) || same(a, d) || same(b, c) || same(b, d)) return false;
  return segment_meet::segments_meet(a, b, c, d);
}

}  // namespace

std::vector<int> crossing_curve_pieces_(int n, const short* kinds, const float* x,
                                        const float* y, const int* piece, float divisor) {
  std::vector<int> found;
  if (n < 2 || divisor == 0) return found;
  auto rounded = [&](int i) {
    return Point{round_half_away_(x[i] / divisor), round_half_away_(y[i] / divisor)};
  };
  // Flattened segments (point k to k+1 of pts, within one contour), and the sections.
  // Segment k runs from pts[k] to pts[k + 1]; points repeating their predecessor are left
  // out, so that neighbouring segments share their end point only.
  std::vector<Point> pts;
  auto push = [&](const Point& p) {
    if (p.x != pts.back().x || p.y != pts.back().y) pts.push_back(p);
  };
  std::vector<int> ring_first, ring_last;  // segment range of each contour
  std::vector<Section> sections;
  int i = 0;
  while (i < n) {
    int e = i + 1;
    while (e < n && kinds[e] != 12) ++e;
    // Contour i .. e-1.
    const int contour = int(ring_first.size());
    const int start_seg = int(pts.size());
    pts.push_back(rounded(i));
    int a = i;
    while (a < e - 1) {
      Section s;
      s.contour = contour;
      s.first = int(pts.size()) - 1;
      const Point p0 = pts.back();
      int b;
      if (a + 3 < e && kinds[a + 1] == 14 && kinds[a + 2] == 14) {
        b = a + 3;
        const Point c1 = rounded(a + 1), c2 = rounded(a + 2), p3 = rounded(b);
        for (int k = 1; k <= kSteps; ++k)
          push(segment_meet::cubic_point(p0, c1, c2, p3, double(k) / kSteps));
        s.piece = piece != nullptr ? piece[b] : -1;
      } else {
        b = a + 1;
        while (b < e - 1 && kinds[b] == 14) ++b;  // stray controls: a straight stretch
        push(rounded(b));
      }
      s.last = int(pts.size()) - 2;
      if (s.last >= s.first) sections.push_back(s);
      a = b;
    }
    const Point first = pts[std::size_t(start_seg)];
    if (pts.back().x != first.x || pts.back().y != first.y) {
      Section s;
      s.contour = contour;
      s.first = s.last = int(pts.size()) - 1;
      pts.push_back(first);
      sections.push_back(s);
    }
    ring_first.push_back(start_seg);
    ring_last.push_back(int(pts.size()) - 2);
    // The segment from a contour's last point to the next contour's first belongs to no
    // section.
    i = e;
  }
  for (Section& s : sections)
    segment_meet::span_box(pts.data(), s.first, s.last + 1, s.x0, s.y0, s.x1, s.y1);
  // Neighbouring segments of one contour share their end point only.
  auto neighbours = [&](int k, int m, int contour) {
    if (m == k + 1 || k == m + 1) return true;
    const int f = ring_first[std::size_t(contour)], l = ring_last[std::size_t(contour)];
    return (k == f && m == l) || (m == f && k == l);
  };
  std::vector<int> order(sections.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = int(k);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return sections[std::size_t(a)].x0 < sections[std::size_t(b)].x0; });
  std::vector<char> flagged(sections.size(), 0);
  for (std::size_t oa = 0; oa < order.size(); ++oa) {
    const Section& A = sections[std::size_t(order[oa])];
    for (std::size_t ob = oa; ob < order.size(); ++ob) {
      const Section& B = sections[std::size_t(order[ob])];
      if (B.x0 > A.x1) break;
      if (B.y0 > A.y1 || A.y0 > B.y1) continue;
      if (A.piece < 0 && B.piece < 0) continue;
      if (flagged[std::size_t(order[oa])] && flagged[std::size_t(order[ob])]) continue;
      bool hit = false;
      for (int k = A.first; k <= A.last && !hit; ++k) {
        for (int m = (ob == oa ? k + 1 : B.first); m <= B.last && !hit; ++m) {
          if ((A.contour == B.contour && neighbours(k, m, A.contour))) continue;
          hit = meet(pts[std::size_t(k)], pts[std::size_t(k) + 1], pts[std::size_t(m)],
                     pts[std::size_t(m) + 1]);
        }
      }
      if (hit) {
        flagged[std::size_t(order[oa])] = 1;
        flagged[std::size_t(order[ob])] = 1;
      }
    }
  }
  for (std::size_t k = 0; k < sections.size(); ++k)
    if (flagged[k] && sections[k].piece >= 0) found.push_back(sections[k].piece);
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}
