// I-disconnecter: a straight cut through a QK glyph between two places of its outline.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "char_geometry.h"
#include "corvex_glyph.h"
#include "disconnect_shared.h"
#include "disconnecters.h"
#include "glyph_header.h"
#include "outline_toolbox.h"
#include "section_geometry.h"

namespace {

constexpr short kMark = 113;       // a cut end while the core works
constexpr int kCutResults = 30;    // crossings of the cut line over all contours
constexpr int kTabResults = 10;    // crossings of the tab line
constexpr int kLastCutPoint = 9996;
// Compared with squared distances, so the reach is about 6324 units.
constexpr float kNearLimit = 40000000.0f;

// A point list counted from 1.
struct List {
  std::vector<short> k;
  std::vector<float> x, y;
  int n() const { return static_cast<int>(k.size()); }
  short& K(int i) { return k[i - 1]; }
  float& X(int i) { return x[i - 1]; }
  float& Y(int i) { return y[i - 1]; }
  void push(short kind, float px, float py) {
    k.push_back(kind);
    x.push_back(px);
    y.push_back(py);
  }
  void push_point(List& from, int i, short kind) { push(kind, from.X(i), from.Y(i)); }
  void push_range(List& from, int a, int b) {
    for (int i = a; i <= b; ++i) push(from.K(i), from.X(i), from.Y(i));
  }
  // at counts from 1 and the new point becomes number at + 1; the three vectors must grow together
  // to stay one list.
  void insert_after(int at, short kind, float px, float py) {
    k.insert(k.begin() + at, kind);
    x.insert(x.begin() + at, px);
    y.insert(y.begin() + at, py);
  }
};

struct Range {
  int first, last;
};

// The contours of a list, each from a start point to the point before the next one.
std::vector<Range> contours_of(List& l) {
  std::vector<Range> out;
  // Only a kind 12 after the first point ends a contour, so the first point counts as a start
  // whatever its kind. Kinds 12 13 13 13 12 14 14 give 1 .. 4 and 5 .. 7.
  int first = 1;
  while (first <= l.n()) {
    int last = first;
    while (last < l.n() && l.K(last + 1) != 12) ++last;
    out.push_back({first, last});
    first = last + 1;
  }
  return out;
}

float distance(float x1, float y1, float x2, float y2) {
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

int sign(float v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The nearest point of the active contours to (px, py): its number and contour index
// (counted from 0); false when there is none within the limit.
bool nearest_outline_point_(List& w, const std::vector<Range>& ranges, const int* active,
                            float px, float py, int& point, int& contour) {
  float best = kNearLimit;
  point = 0;
  for (std::size_t j = 0; j < ranges.size(); ++j) {
    if (!active[j]) continue;
    for (int i = ranges[j].first; i <= ranges[j].last; ++i) {
      const float dx = w.X(i) - px, dy = w.Y(i) - py;
      const float d = dx * dx + dy * dy;
      // The strict test lets the lower number win a tie, so a start point is preferred to the
      // closing point lying on it.
      if (d < best) {
        best = d;
        point = i;
        contour = static_cast<int>(j);
      }
    }
  }
  return point != 0;
}

struct Crossing {
  int section;
  float x, y;
};

// Keeps, in order, the crossings inside the box of the line's two end points.
void clip_points_to_box_(std::vector<Crossing>& c, float ax, float ay, float bx, float by) {
  std::vector<Crossing> kept;
  const float x0 = std::fmin(ax, bx), x1 = std::fmax(ax, bx);
  const float y0 = std::fmin(ay, by), y1 = std::fmax(ay, by);
  for (const Crossing& r : c)
    if (r.x >= x0 && r.x <= x1 && r.y >= y0 && r.y <= y1) kept.push_back(r);
  c = kept;
}

// The contour from f to its closing point e cut between a < b: two closed contours.
void split_contour_(List& o, int a, int b, int f, int e) {
  // The first contour runs f .. a, then b .. e; the second runs a .. b and back to a. With f = 1,
  // e = 7, a = 2 and b = 5 the results are 1 2 5 6 7 and 2 3 4 5 2, three points more than before.
  // Each cut end is marked so that overlap_tab_ can find it again.
  List r;
  r.push_range(o, 1, f - 1);
  r.push_range(o, f, a);
  if (a != f) r.K(r.n()) = kMark;
  r.push_point(o, b, kMark);
  r.push_range(o, b + 1, e);
  // A start point must keep kind 12 or the contour would lose its beginning, so the mark for a
  // goes on the closing point at the same place.
  if (a == f) r.K(r.n()) = kMark;
  r.push_point(o, a, 12);
  r.push_range(o, a + 1, b - 1);
  r.push_point(o, b, kMark);
  r.push_point(o, a, kMark);
  r.push_range(o, e + 1, o.n());
  o = r;
}

// Contour A (fa .. ea) and a later contour B (fb .. eb) joined through a and b.
void join_contours_(List& o, int a, int fa, int ea, int b, int fb, int eb) {
  // A closing point is renamed to the start point it repeats, so that each place on the ring has a
  // single number.
  if (a == ea) a = fa;
  if (b == eb) b = fb;
  int inside = 1;
  // The contours are nested when b lies inside A or, failing that, a lies inside B; -1 is the
  // answer for inside.
  point_in_contour_(o.x.data(), o.y.data(), fa, ea, o.X(b), o.Y(b), inside);
  if (inside != -1) point_in_contour_(o.x.data(), o.y.data(), fb, eb, o.X(a), o.Y(a), inside);
  const bool nested = inside == -1;
  float sa = 1, sb = 1;
  int st;
  contour_orientation_(o.k.data(), o.x.data(), o.y.data(), fa, ea, sa, st);
  contour_orientation_(o.k.data(), o.x.data(), o.y.data(), fb, eb, sb, st);
  const bool equal = sa == sb;
  // B is walked forward when the two are apart with equal sense or nested with opposite sense, and
  // backward otherwise, so that the joined outline keeps one consistent direction.
  const int dir = ((!nested && equal) || (nested && !equal)) ? 1 : -1;
  List r;
  r.push_range(o, 1, fa - 1);
  r.push_range(o, fa, a);
  if (a != fa) r.K(r.n()) = kMark;
  r.push_point(o, b, kMark);
  // B's ring (its first point standing with the closing point's kind), all but b.
  auto next = [&](int q) {
    // The ring is fb .. eb - 1, leaving out the closing point, and wraps at both ends. With fb =
    // 8, eb = 12 and b = 10 the forward walk visits 11, 8, 9 and stops on returning to 10.
    q += dir;
    if (q >= eb) return fb;
    if (q < fb) return eb - 1;
    return q;
  };
  // B's start point would begin a new contour in the middle of the joined one if it kept kind 12,
  // hence the closing point's kind.
  for (int q = next(b); q != b; q = next(q)) r.push(q == fb ? o.K(eb) : o.K(q), o.X(q), o.Y(q));
  r.push_point(o, b, kMark);
  r.push_point(o, a, kMark);
  r.push_range(o, a + 1, ea);
  if (a == fa) r.K(r.n()) = kMark;
  r.push_range(o, ea + 1, fb - 1);
  r.push_range(o, eb + 1, o.n());
  o = r;
}

struct Pair {
  int p, q;  // the two marked points in contour order
  int contour;
  int side;
};

// Looks for the next marked pair of the contour from position `from`: 0 found, -1 none,
// 1 a marked point without its partner.
int scan_pair(List& o, const Range& c, int from, Pair& pair) {
  const int f = c.first, e = c.last;
  for (int i = from; i <= e;) {
    // The mark of a start point sits on the closing point, so the kind is read there. The closing
    // point itself is not taken as the beginning of a pair, since it has already been seen as the
    // start.
    const short kind = i == f ? o.K(e) : o.K(i);
    if (kind != kMark || i == e) {
      ++i;
      continue;
    }
    // In a split-off contour such as a .. b a the marks stand on the last two entries. The start
    // then looks marked with no marked neighbour, which would be reported as a lone mark; skipping
    // it lets the loop reach the real pair at e - 1 and e.
    if (i == f && e - 1 > f && o.K(f + 1) != kMark && o.K(e - 1) == kMark) {
      ++i;  // the pair of the point before the closing point and the closing point
      continue;
    }
    if (i + 1 <= e && o.K(i + 1) == kMark) {
      pair.p = i;
      pair.q = i + 1;
      return 0;
    }
    return 1;
  }
  return -1;
}

void unmark(List& o, const Range& c, int i) {
  if (i == c.first)
    o.K(c.last) = 13;
  else
    o.K(i) = 13;
}

// The tab across the cut: codes 1 .. 4 (failures), 5 (no tab, the cut stays), 0 done.
int overlap_tab_(List& o, float ux, float uy, float d, float* pc, float* ps, float* pg,
                 float* pc0, float* ps0, float* pds) {
  // Needs two marked pairs, one on each bank of the cut: after a split they lie in two contours,
  // after a join both lie in one. The pair whose outline arrives from the left of the cut
  // direction gets the tab, which reaches d units to the right, into the other bank's contour.
  if (o.n() < 4) return 0;
  std::vector<Range> cs = contours_of(o);
  std::vector<Pair> pairs;
  for (std::size_t j = 0; j < cs.size() && pairs.size() < 2; ++j) {
    Pair p{};
    const int r = scan_pair(o, cs[j], cs[j].first, p);
    if (r == 1) return 1;
    if (r == 0) {
      p.contour = static_cast<int>(j);
      pairs.push_back(p);
    }
  }
  // After a join the second pair is in the same contour, so the scan goes on behind the first one.
  if (pairs.size() == 1) {
    Pair p{};
    const int r = scan_pair(o, cs[pairs[0].contour], pairs[0].q + 1, p);
    if (r == 1) return 1;
    if (r == 0) {
      p.contour = pairs[0].contour;
      pairs.push_back(p);
    }
  }
  if (pairs.size() != 2) return 2;
  for (Pair& p : pairs) {
    const Range& c = cs[p.contour];
    // The point before a start point is the one ahead of the closing point, because the closing
    // point has the same place and would give a zero-length edge.
    const int prev = p.p == c.first ? c.last - 1 : p.p - 1;
    float len, vx, vy;
    vekto_(o.X(prev), o.Y(prev), o.X(p.p), o.Y(p.p), len, vx, vy);
    // The cross product of the cut direction and the arriving edge tells the bank. For a cut along
    // (1, 0) an edge going up, (0, 1), gives 1: it comes from the right, side 1.
    p.side = (ux * vy - uy * vx) > 0 ? 1 : 0;
  }
  // Both pairs on one side leave no bank to reach across to.
  if (pairs[0].side == pairs[1].side) return 3;
  const Pair pb = pairs[0].side == 0 ? pairs[0] : pairs[1];
  const Pair pa = pairs[0].side == 0 ? pairs[1] : pairs[0];
  // The marks must go before the tangents and crossings are computed, because those steps read the
  // kinds to tell curves from corners.
  for (const Pair& p : pairs) {
    unmark(o, cs[p.contour], p.p);
    unmark(o, cs[p.contour], p.q);
  }
  const float b1x = o.X(pb.p), b1y = o.Y(pb.p), b2x = o.X(pb.q), b2y = o.Y(pb.q);
  // (uy, -ux) points to the right of the cut: for (1, 0) it is (0, -1). The tab's outer line is
  // the cut edge b1 .. b2 moved d units that way.
  const float nx = uy, ny = -ux;
  const float t1x = b1x + d * nx, t1y = b1y + d * ny, t2x = b2x + d * nx, t2y = b2y + d * ny;
  const Range& ca = cs[pa.contour];
  curve_tangents_(ca.first, ca.last, o.k.data(), o.x.data(), o.y.data(), pc, ps, pg, pc0, ps0,
                  pds);
  int sections[kTabResults];
  float xs[kTabResults], ys[kTabResults];
  int count = 0, st = 0;
  const int capacity = kTabResults;
  intersect_line_with_contour_(o.k.data(), o.x.data(), o.y.data(), pc, ps, pg, ca.first,
                               ca.last, t1x, t1y, t2x, t2y, sections, xs, ys, capacity, count,
                               st);
  if (st != 0 || count < 2) return 4;
  auto nearest = [&](float px, float py) {
    int best = 0;
    for (int i = 1; i < count; ++i)
      if (distance(px, py, xs[i], ys[i]) < distance(px, py, xs[best], ys[best])) best = i;
    return best;
  };
  const int i1 = nearest(b1x, b1y), i2 = nearest(b2x, b2y);
  // One crossing nearest to both ends would make a tab of no width, so the list stays as cut, only
  // with its marks removed.
  if (i1 == i2) return 5;
  float r1x = xs[i1], r1y = ys[i1], r2x = xs[i2], r2y = ys[i2];
  // The outer ends must run the same way as b1 to b2 in both x and y, or the sides of the tab
  // would cross.
  if (sign(r2x - r1x) * sign(b2x - b1x) < 0 || sign(r2y - r1y) * sign(b2y - b1y) < 0) {
    std::swap(r1x, r2x);
    std::swap(r1y, r2y);
  }
  // The pair is adjacent, so the outer points go between its ends: k, r1, r2, k + 3. Contour
  // ranges taken before this are out of date from here on, hence the two added to cb.last.
  const int k = pb.p;
  o.insert_after(k, 13, r1x, r1y);
  o.insert_after(k + 1, 13, r2x, r2y);
  const Range cb{cs[pb.contour].first, cs[pb.contour].last + 2};
  // An end of the tab becomes a curve point when its neighbour on the old outline is one, and a
  // corner otherwise. For a start point the kind is written to the closing point, so that the 12
  // stays.
  if (k == cb.first)
    o.K(cb.last) = o.K(cb.last - 1) == 14 ? 14 : 13;
  else
    o.K(k) = o.K(k - 1) == 14 ? 14 : 13;
  const int b2 = k + 3;
  // From a closing point the next point along the outline is the one after the start.
  const int after = b2 == cb.last ? cb.first + 1 : b2 + 1;
  o.K(b2) = o.K(after) == 14 ? 14 : 13;
  return 0;
}

// The later cut result goes in first, then the earlier: each is a new corner after the
// start point of its section unless it lies on that point exactly.
int place_cut(List& w, std::vector<int>& last, const Crossing& r, bool& inserted) {
  const int s = r.section;
  inserted = false;
  if (w.X(s) == r.x && w.Y(s) == r.y) return s;
  w.insert_after(s, 13, r.x, r.y);
  // The contour that holds the section and those after it end one point later; earlier ones have
  // last < s. With s = 4 and ends 7 and 12 the new point is 5 and the ends become 8 and 13.
  for (int& l : last)
    if (l >= s) ++l;
  inserted = true;
  return s + 1;
}

int contour_holding(const std::vector<int>& last, int point) {
  for (std::size_t j = 0; j < last.size(); ++j)
    if (point <= last[j]) return static_cast<int>(j);
  return -1;
}

}  // namespace

void overlap_tab_(int& n, const int& capacity, short* kinds, float* x, float* y,
                  const float& ux, const float& uy, const float& d, float* pc, float* ps,
                  float* pg, float* pc0, float* ps0, float* pds, int& code) {
  List o;
  for (int i = 0; i < n; ++i) o.push(kinds[i], x[i], y[i]);
  // A tab adds two points at most, so room is checked once before the work; on this exit the
  // caller's lists are unchanged.
  if (n + 2 > capacity) {
    code = 4;
    return;
  }
  code = overlap_tab_(o, ux, uy, d, pc, ps, pg, pc0, ps0, pds);
  for (int i = 0; i < o.n(); ++i) {
    kinds[i] = o.k[i];
    x[i] = o.x[i];
    y[i] = o.y[i];
  }
  n = o.n();
}

void point_on_piece_(const float& px, const float& py, const float& qx, const float& qy,
                     const float& cx, const float& cy, int& status) {
  status = 1;
  // A point in the same whole unit as an end counts as on the piece, whatever the tests below
  // would say: (10.9, 5.2) matches (10.1, 5.8).
  const float tx = std::trunc(cx), ty = std::trunc(cy);
  if ((tx == std::trunc(px) && ty == std::trunc(py)) ||
      (tx == std::trunc(qx) && ty == std::trunc(qy))) {
    status = 0;
    return;
  }
  float len, ux, uy;
  vekto_(px, py, qx, qy, len, ux, uy);
  // The point must project between the ends and be no farther from either than they are from each
  // other. This admits the bulge of an arc over its chord but not a distant point: on (0, 0) ..
  // (10, 0), (5, 20) projects well yet lies 20.6 away.
  const float d1 = ux * (cx - px) + uy * (cy - py);
  const float d2 = ux * (qx - cx) + uy * (qy - cy);
  const float pq = distance(px, py, qx, qy);
  if (d1 > 0 && d2 > 0 && distance(px, py, cx, cy) <= pq && distance(cx, cy, qx, qy) <= pq)
    status = 0;
}

void intersect_line_with_contour_(short* kinds, const float* x, const float* y,
                                  const float* pc, const float* ps, const float* pg,
                                  const int& first, const int& last, const float& lx1,
                                  const float& ly1, const float& lx2, const float& ly2,
                                  int* sections, float* xs, float* ys, const int& capacity,
                                  int& count, int& status) {
  status = 0;
  if (last - first < 1) {
    status = 1;
    return;
  }
  offset_settings.parallel_offset = 0.1f;
  offset_settings.parallel_slope = 0.00001f;
  const short first_kind = kinds[first - 1];
  // For the time of the scan the start point shows the closing point's kind, because its own 12
  // does not say whether the first section is curved. The kinds must therefore be writable, and
  // line up with the restore ahead of the status return.
  kinds[first - 1] = kinds[last - 1];
  // count comes in with the results of earlier contours; new crossings are appended and only these
  // are merged below.
  const int start = count;
  auto add = [&](int section, float px, float py) {
    if (count >= capacity) return false;
    sections[count] = section;
    xs[count] = px;
    ys[count] = py;
    ++count;
    return true;
  };
  for (int i = first; i < last && status == 0; ++i) {
    const int j = i + 1;
    const float px = x[i - 1], py = y[i - 1], qx = x[j - 1], qy = y[j - 1];
    bool built = false;
    // A section with a curve point at either end is treated as two arcs meeting at (jx, jy), each
    // tested against its own chord. If no such pair can be built, the straight section is used
    // instead.
    if (kinds[i - 1] == 14 || kinds[j - 1] == 14) {
      float t2x = pc[j - 1], t2y = ps[j - 1];
      if (kinds[j - 1] == 13 && j >= 3) {
        t2x = pg[j - 3];
        t2y = pg[j - 2];
      }
      float jx, jy, r1, c1x, c1y, r2, c2x, c2y;
      int st = 1;
      tangent_pair_intersection_(px, py, pc[i - 1], ps[i - 1], qx, qy, t2x, t2y, jx, jy, r1,
                                 c1x, c1y, r2, c2x, c2y, st);
      if (st == 0) {
        built = true;
        const float arcs[2][7] = {{c1x, c1y, r1, px, py, jx, jy}, {c2x, c2y, r2, jx, jy, qx, qy}};
        for (const auto& arc : arcs) {
          float ax, ay, bx, by;
          int ls = 0;
          line_intersection_(arc[0], arc[1], arc[2], lx1, ly1, lx2, ly2, ax, ay, bx, by, ls);
          if (ls != 1) continue;
          const float cand[2][2] = {{ax, ay}, {bx, by}};
          for (const auto& c : cand) {
            int on = 1;
            point_on_piece_(arc[3], arc[4], arc[5], arc[6], c[0], c[1], on);
            // A full result list ends the scan with status 2 instead of dropping crossings
            // silently.
            if (on == 0 && !add(i, c[0], c[1])) {
              status = 2;
              break;
            }
          }
          if (status != 0) break;
        }
      }
    }
    if (!built && status == 0) {
      float xi = 0, yi = 0;
      int st = 1;
      segment_intersection_(px, py, qx, qy, lx1, ly1, lx2, ly2, xi, yi, st);
      if (st == 0) {
        int on = 1;
        point_on_piece_(px, py, qx, qy, xi, yi, on);
        if (on == 0 && !add(i, xi, yi)) status = 2;
      }
    }
  }
  kinds[first - 1] = first_kind;
  if (status != 0) return;
  // One crossing at a point found on both of its sections counts once.
  int m = start;
  // Hits on neighbouring sections less than one unit apart become one, with the later section
  // number and the first hit's coordinates. Sections 4 and 5 both hit at (100, 50) leave a single
  // crossing on section 5.
  for (int r = start; r < count; ++r) {
    if (m > start && sections[r] == sections[m - 1] + 1 &&
        distance(xs[r], ys[r], xs[m - 1], ys[m - 1]) < 1) {
      sections[m - 1] = sections[r];
      continue;
    }
    sections[m] = sections[r];
    xs[m] = xs[r];
    ys[m] = ys[r];
    ++m;
  }
  count = m;
  // The same double hit can occur at the start point, on the first and the last section, which are
  // not neighbours by number; the last one is dropped.
  if (count - start >= 2 && sections[start] == first && sections[count - 1] == last - 1 &&
      distance(xs[start], ys[start], xs[count - 1], ys[count - 1]) < 1)
    --count;
}

void clip_points_to_box_(int* sections, float* xs, float* ys, const int& from, int& count,
                         const float& x0, const float& y0, const float& x1, const float& y1) {
  // Compacts in place from index `from`, leaving earlier entries alone. The bounds must be given
  // in order, x0 <= x1 and y0 <= y1, unlike the line ends taken by the vector form.
  int m = from;
  for (int r = from; r < count; ++r) {
    if (!(xs[r] >= x0 && xs[r] <= x1 && ys[r] >= y0 && ys[r] <= y1)) continue;
    sections[m] = sections[r];
    xs[m] = xs[r];
    ys[m] = ys[r];
    ++m;
  }
  count = std::max(m, from);
}

void idisconnect_(const int& mode, const float& x1, const float& y1, const float& x2,
                  const float& y2, const int& overlap, int& n, const int& capacity,
                  const short* kinds, const float* x, const float* y, const int& contours,
                  const int* last_points, const int* active, short* out_kinds, float* out_x,
                  float* out_y, float* pc, float* ps, float* pg, float* pc0, float* ps0,
                  float* pds, int& status) {
  // Works on copies throughout: the output lists and n are written only after every check has
  // passed, so a failing status leaves them untouched. Modes 1 and 2 cut where the line crosses
  // the outline, mode 3 at the outline points nearest to the two given places.
  status = 0;
  if (mode < 1 || mode > 3) {
    status = kIDisconnectMode;
    return;
  }
  if (contours < 1 || n < 3) {
    status = kIDisconnectTooFewPoints;
    return;
  }
  if (n >= capacity) {
    status = kIDisconnectBuffer;
    return;
  }
  std::vector<int> last(last_points, last_points + contours);
  // The table must rise strictly and stay within n, since each first point is derived from the
  // entry before it: ends 7 and 12 mean contours 1 .. 7 and 8 .. 12.
  for (int j = 0; j < contours; ++j)
    if (last[j] < (j == 0 ? 1 : last[j - 1] + 1) || last[j] > n) {
      status = kIDisconnectTooFewPoints;  // a contour table that does not fit the points
      return;
    }
  float len, ux, uy;
  vekto_(x1, y1, x2, y2, len, ux, uy);
  float ax = x1, ay = y1, bx = x2, by = y2;
  // Lengthening the line by one unit at each end lets an end placed right on the outline still
  // cross it.
  if (mode == 1) {
    ax -= ux;
    ay -= uy;
    bx += ux;
    by += uy;
  }
  List w;
  for (int i = 0; i < n; ++i) w.push(kinds[i], x[i], y[i]);
  auto ranges = [&]() {
    std::vector<Range> r;
    for (int j = 0; j < contours; ++j) r.push_back({j == 0 ? 1 : last[j - 1] + 1, last[j]});
    return r;
  };
  int a = 0, b = 0;
  if (mode == 3) {
    const std::vector<Range> rs = ranges();
    int pa = 0, pb = 0, ca = 0, cb = 0;
    if (!nearest_outline_point_(w, rs, active, x1, y1, pa, ca) ||
        !nearest_outline_point_(w, rs, active, x2, y2, pb, cb)) {
      status = kIDisconnectNoContour;
      return;
    }
    // The splitting and joining below rely on a < b, and with it on contour A standing before
    // contour B.
    a = std::min(pa, pb);
    b = std::max(pa, pb);
    if (ca == cb) {
      const int f = rs[ca].first, e = rs[ca].last;
      // The start and closing points have different numbers but the same place, so that pair is
      // identical too.
      if (a == b || (a == f && b == e)) {
        status = kIDisconnectIdentical;
        return;
      }
      // With no point between them one of the two halves would have no area. For a contour 1 .. 7
      // the pairs 1, 6 and 2, 7 are neighbours as well, across the closing point.
      if (b == a + 1 || (a == f && b == e - 1) || (a == f + 1 && b == e)) {
        status = kIDisconnectNeighbours;
        return;
      }
    }
  } else {
    std::vector<int> sec(kCutResults);
    std::vector<float> xs(kCutResults), ys(kCutResults);
    int count = 0;
    const std::vector<Range> rs = ranges();
    for (int j = 0; j < contours; ++j) {
      if (!active[j]) continue;
      float x0, xx1, y0, yy1;
      const int cnt = rs[j].last - rs[j].first + 1;
      weite_(w.x.data() + rs[j].first - 1, cnt, x0, xx1);
      weite_(w.y.data() + rs[j].first - 1, cnt, y0, yy1);
      // A contour is passed over when both line ends lie beyond the same side of its box.
      if ((ax < x0 && bx < x0) || (ax > xx1 && bx > xx1) || (ay < y0 && by < y0) ||
          (ay > yy1 && by > yy1))
        continue;
      int st = 0;
      const int cap = kCutResults;
      intersect_line_with_contour_(w.k.data(), w.x.data(), w.y.data(), pc, ps, pg,
                                   rs[j].first, rs[j].last, ax, ay, bx, by, sec.data(),
                                   xs.data(), ys.data(), cap, count, st);
      if (st != 0) {
        status = kIDisconnectIntersection;
        return;
      }
    }
    std::vector<Crossing> cr;
    for (int i = 0; i < count; ++i) cr.push_back({sec[i], xs[i], ys[i]});
    // Crossings beyond the line's ends are dropped before counting, since exactly two are needed:
    // one where the line enters and one where it leaves.
    clip_points_to_box_(cr, ax, ay, bx, by);
    if (cr.size() < 2) {
      status = kIDisconnectTooFewCrossings;
      return;
    }
    if (cr.size() > 2) {
      status = kIDisconnectTooManyCrossings;
      return;
    }
    if (cr[0].section == cr[1].section) {
      status = kIDisconnectSameSection;
      return;
    }
    // Ordered by section so that the later cut can go in first: its insertion does not shift the
    // earlier section number.
    if (cr[0].section > cr[1].section) std::swap(cr[0], cr[1]);
    if (w.n() + 2 >= capacity) {
      status = kIDisconnectBuffer;
      return;
    }
    bool inserted = false;
    b = place_cut(w, last, cr[1], inserted);
    a = place_cut(w, last, cr[0], inserted);
    // The earlier insertion moves the later point up by one. For sections 3 and 8, b is first 9,
    // then a becomes 4 and b becomes 10.
    if (inserted) ++b;
  }
  if (a >= kLastCutPoint || b > kLastCutPoint) {
    status = kIDisconnectBeyondRange;
    return;
  }
  const int ja = contour_holding(last, a), jb = contour_holding(last, b);
  // A split repeats b once and a twice, three points more. A join repeats both once but drops B's
  // closing point, one more.
  const int growth = ja == jb ? 3 : 1;
  if (ja < 0 || jb < 0 || w.n() + growth >= capacity) {
    status = kIDisconnectBuffer;
    return;
  }
  auto first_of = [&](int j) { return j == 0 ? 1 : last[j - 1] + 1; };
  List o = w;
  if (ja == jb)
    split_contour_(o, a, b, first_of(ja), last[ja]);
  else
    join_contours_(o, a, first_of(ja), last[ja], b, first_of(jb), last[jb]);
  if (overlap != 0) {
    if (o.n() + 2 >= capacity) {
      status = kIDisconnectBuffer;
      return;
    }
    const int code = overlap_tab_(o, ux, uy, static_cast<float>(overlap), pc, ps, pg, pc0, ps0, pds);
    // Code 5 passes as success: the cut is kept without a tab. Codes 1 to 4 become statuses 11 to
    // 14.
    if (code >= 1 && code <= 4) {
      status = 10 + code;
      return;
    }
  }
  // Marks that no tab has consumed become plain corners before the clean-up, which works on the
  // kinds.
  for (short& kk : o.k)
    if (kk == kMark) kk = 13;
  int count = o.n();
  int first = 1;
  while (first <= count) {
    int end = first;
    while (end < count && o.K(end + 1) != 12) ++end;
    // Removal can shorten the list, so the next contour is found from end and count as they stand
    // after it. A contour of three entries or fewer is left alone.
    if (end - first + 1 > 3)
      remove_collinear_in_contour_(count, first, end, o.k.data(), o.x.data(), o.y.data());
    move_start_point_(first, end, o.k.data(), o.x.data(), o.y.data());
    first = end + 1;
  }
  for (int i = 0; i < count; ++i) {
    out_kinds[i] = o.k[i];
    out_x[i] = o.x[i];
    out_y[i] = o.y[i];
  }
  n = count;
}

int Corvex_IDisconnecter(QKCharData* glyph, int* mode, float* x1, float* y1, float* x2,
                         float* y2, int* overlap) {
  // Checked before the frame is made, because its constructor reads the glyph at once.
  if (glyph == nullptr || mode == nullptr || x1 == nullptr || y1 == nullptr || x2 == nullptr ||
      y2 == nullptr || overlap == nullptr)
    return kIDisconnectUnreadable;
  // The frame sizes the tangent work arrays for the output lists too: the tab computes
  // tangents over them.
  disconnect_shared::Frame frame(glyph);
  if (!frame.readable()) return kIDisconnectUnreadable;
  const int contours = frame.contours(), capacity = frame.capacity();
  // Every contour takes part. The spare entry keeps the arrays from being empty when the glyph has
  // no contours.
  std::vector<int> last(contours + 1), active(contours + 1, 1);
  for (int j = 0; j < contours; ++j) last[j] = frame.last(j);
  frame.tangents();
  std::vector<short> ok(capacity);
  std::vector<float> ox(capacity), oy(capacity);
  int count = frame.points(), status = 0;
  // Input comes from the locked glyph arrays and output goes to separate lists, so a failed cut
  // does not touch the outline.
  idisconnect_(*mode, *x1, *y1, *x2, *y2, *overlap, count, capacity, frame.kinds(), frame.x(),
               frame.y(), contours, last.data(), active.data(), ok.data(), ox.data(), oy.data(),
               pc, ps, pg, pc0, ps0, pds, status);
  if (status != 0) return status;
  // The new headers are built first: the glyph is replaced only when they fit.
  return frame.finish(ok.data(), ox.data(), oy.data(), count, 6 * (contours + 1) + 8,
                      kIDisconnectBuffer);
}

// Returns null for success, so a caller must test before printing. Numbers outside the table get
// the general text.
const char* Corvex_IDisconnecterMessage(int status) {
  switch (status) {
    case 0:
      return nullptr;
    case 1:
      return "inappropriate mode for idiscon selected";
    case 2:
      return "number of QK-points too small";
    case 3:
      return "buffer length for QK-points too small";
    case 4:
      return "no active contour found";
    case 5:
      return "two identical points selected";
    case 6:
      return "two neighbouring points selected";
    case 7:
      return "too many intersection points for buffer";
    case 8:
      return "not enough intersection points found";
    case 9:
      return "too many intersection points found";
    case 10:
      return "no digitizations between intersection points";
    case 11:
      return "marked points not in pairs";
    case 12:
      return "two pairs of marked points not found";
    case 13:
      return "direction of overlap not determinable";
    case 14:
      return "error from lksnit() in uelapi()";
    default:
      return "unknown error status";
  }
}
