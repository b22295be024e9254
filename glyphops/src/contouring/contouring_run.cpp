// The contouring run of QK glyphs: the core, its passes, the per-contour offsetting and
// the overlap removal after offsetting.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "char_geometry.h"
#include "contouring.h"
#include "exact_contours.h"
#include "hidden_line.h"
#include "offset_settings.h"
#include "outline_toolbox.h"

namespace {

int area_contours(const std::int16_t* area) {
  return (char_geometry::get_pair(area) - 2) / 6;
}

// Turns the contours to the senses of their nesting (levels of the point polygons, as the
// checks of QK glyphs see them); true when one was turned.
bool orient_by_level(short* kinds, float* x, float* y, int n, std::int16_t* area,
                     int area_words) {
  int st = 0;
  fkhqk_(kinds, x, y, n, area, area_words, st);
  if (st != 0) return false;
  const int rc = area_contours(area);
  std::vector<std::array<int, 2>> flip;
  for (int c = 1; c <= rc; ++c) {
    int sense, level, first, last, s2;
    qk4poi_(area, c, sense, level, first, last, s2);
    if (s2 != 0 || sense == 0) continue;
    if (sense * (level % 2 == 0 ? 1 : -1) != 1) flip.push_back({first, last});
  }
  for (const auto& f : flip) reverse_point_range_(f[0], f[1], kinds, x, y);
  return !flip.empty();
}
}  // namespace

ContouringRoom& contouring_room_() {
  thread_local ContouringRoom room;
  return room;
}
void contouring_room_clear_() { contouring_room_() = ContouringRoom{}; }
void contouring_room_short_(int needed, int held) {
  ContouringRoom& room = contouring_room_();
  if (needed > room.needed) room = {needed, held};
}

void close_open_contour_(const int& first, int& last, int& last_all, short* kinds, float* x,
                         float* y, const int& capacity, int& status) {
  status = 0;
  const int s = first, e = last, m = e - s + 1;
  if (last_all + m + 1 > capacity) {
    contouring_room_short_(last_all + m + 1, capacity);
    status = 1;
    return;
  }
  if (x[e - 1] == x[s - 1] && y[e - 1] == y[s - 1]) return;
  kinds[e - 1] = 13;
  for (int i = last_all; i > e; --i) {
    kinds[i - 1 + m + 1] = kinds[i - 1];
    x[i - 1 + m + 1] = x[i - 1];
    y[i - 1 + m + 1] = y[i - 1];
  }
  for (int j = 0; j < m; ++j) {
    kinds[e + j] = j == 0 ? short(13) : kinds[e - 1 - j];
    x[e + j] = x[e - 1 - j];
    y[e + j] = y[e - 1 - j];
    if (kinds[e + j] == 12) kinds[e + j] = 13;
  }
  kinds[e + m - 1] = 13;
  kinds[e + m] = 13;
  x[e + m] = x[s - 1];
  y[e + m] = y[s - 1];
  float L, ux, uy;
  if (m >= 2) {
    vekto_(x[e - 2], y[e - 2], x[e - 1], y[e - 1], L, ux, uy);
    x[e] += -2 * uy;
    y[e] += 2 * ux;
    vekto_(x[s - 1], y[s - 1], x[s], y[s], L, ux, uy);
    x[e + m - 1] += -2 * uy;
    y[e + m - 1] += 2 * ux;
  }
  last += m + 1;
  last_all += m + 1;
}

void settle_contour_levels_(const float* x, const float* y, const int& n, std::int16_t* area) {
  const int rc = area_contours(area);
  struct Range { int first, last; float x0, x1, y0, y1; };
  std::vector<Range> r;
  for (int c = 1; c <= rc; ++c) {
    int sense, level, first, last, st;
    qk4poi_(area, c, sense, level, first, last, st);
    Range g{first, last, 0, 0, 0, 0};
    if (st != 0 || last > n || last - first < 3 || x[first - 1] != x[last - 1] ||
        y[first - 1] != y[last - 1]) {
      g.last = g.first - 1;
    } else {
      weite_(x + first - 1, last - first + 1, g.x0, g.x1);
      weite_(y + first - 1, last - first + 1, g.y0, g.y1);
    }
    r.push_back(g);
  }
  auto on_outline = [&](const Range& o, float px, float py) {
    for (int i = o.first; i < o.last; ++i) {
      const double ax = x[i - 1], ay = y[i - 1], bx = x[i], by = y[i];
      const double ux = bx - ax, uy = by - ay, l2 = ux * ux + uy * uy;
      double t = l2 > 0 ? ((px - ax) * ux + (py - ay) * uy) / l2 : 0.0;
      t = std::clamp(t, 0.0, 1.0);
      if (std::hypot(ax + t * ux - px, ay + t * uy - py) < 0.5) return true;
    }
    return false;
  };
  for (int c = 0; c < rc; ++c) {
    const Range& g = r[std::size_t(c)];
    if (g.last < g.first) continue;
    const int sections = g.last - g.first;
    const int step = std::max(1, sections / 24);
    int level = 0;
    for (int o = 0; o < rc; ++o) {
      const Range& h = r[std::size_t(o)];
      if (o == c || h.last < h.first || g.x0 < h.x0 || g.x1 > h.x1 || g.y0 < h.y0 ||
          g.y1 > h.y1)
        continue;
      int in = 0, out = 0;
      for (int i = g.first; i < g.last; i += step) {
        const float mx = 0.5f * (x[i - 1] + x[i]), my = 0.5f * (y[i - 1] + y[i]);
        if (on_outline(h, mx, my)) continue;
        int inside = 1;
        point_in_contour_(x, y, h.first, h.last, mx, my, inside);
        ++(inside == -1 ? in : out);
      }
      if (in > out) ++level;
    }
    area[2 + 6 * c + 3] = std::int16_t(level);
  }
}

namespace {
// Contour c of the work area ends before the first point of the next (a contour of 0
// points starts where the next one does); the last ends at n.
int contour_end(int c, int contours, const int* firsts, int n) {
  return c + 1 < contours ? firsts[c + 1] - 1 : n;
}
}  // namespace

void unite_outer_offsets_(const int& capacity, int& n, short* kinds, float* x, float* y,
                          float* w1, float* w2, float* w3, float* w4, float* w5, float* w6,
                          const int& contours, const int* levels, const int* firsts,
                          int& status) {
  status = 0;
  float zero[6] = {0, 0, 0, 0, 0, 0};
  int prev = -1;
  for (int c = contours - 1; c >= 0; --c) {
    if (levels[c] % 2 != 0 || contour_end(c, contours, firsts, n) < firsts[c]) continue;
    if (prev < 0) { prev = firsts[c]; continue; }
    const int sj = firsts[c];
    int cap = capacity - (sj - 1), cnt = n - (sj - 1);
    const int f = prev - sj + 1;
    int st = 0;
    hidden_line_pair_(3, 1, cap, cnt, zero, kinds + sj - 1, x + sj - 1, y + sj - 1, w1, w2,
                      w3, w4, w5, w6, f, st);
    if (st != 0) { status = st; return; }
    n = sj - 1 + cnt;
    prev = sj;
  }
}

void merge_holes_into_outer_(float* ext, const int& capacity, int& n, short* kinds, float* x,
                             float* y, float* w1, float* w2, float* w3, float* w4, float* w5,
                             float* w6, const int& contours, const int* levels,
                             const int* firsts, int& status) {
  status = 0;
  auto end_of = [&](int c) { return contour_end(c, contours, firsts, n); };
  // Groups are handled from the last; each group is self-contained so the earlier ranges
  // stay valid.
  int c = contours - 1;
  while (c >= 0) {
    if (levels[c] % 2 != 0) { --c; continue; }
    // Outer contour c; its holes follow it directly.
    int h = c + 1;
    while (h < contours && levels[h] % 2 != 0) ++h;
    const int g_first = firsts[c];
    const int g_end = end_of(h - 1);
    std::vector<int> holes;
    for (int k = c + 1; k < h; ++k)
      if (end_of(k) >= firsts[k]) holes.push_back(k);
    if (!holes.empty() && end_of(c) >= firsts[c]) {
      // Move the group to the end of the work area.
      std::vector<short> gk(kinds + g_first - 1, kinds + g_end);
      std::vector<float> gx(x + g_first - 1, x + g_end), gy(y + g_first - 1, y + g_end);
      const int v = n - g_end;
      for (int i = 0; i < v; ++i) {
        kinds[g_first - 1 + i] = kinds[g_end + i];
        x[g_first - 1 + i] = x[g_end + i];
        y[g_first - 1 + i] = y[g_end + i];
      }
      std::copy(gk.begin(), gk.end(), kinds + g_first - 1 + v);
      std::copy(gx.begin(), gx.end(), x + g_first - 1 + v);
      std::copy(gy.begin(), gy.end(), y + g_first - 1 + v);
      auto moved = [&](int k) { return firsts[k] + v; };
      int end = n;
      // Unite the holes from the last to the second, each with the union behind it.
      for (int q = int(holes.size()) - 2; q >= 0; --q) {
        const int s0 = moved(holes[std::size_t(q)]);
        int cap = capacity - (s0 - 1), cnt = end - (s0 - 1);
        const int f = moved(holes[std::size_t(q) + 1]) - s0 + 1;
        int st = 0;
        hidden_line_pair_(3, 1, cap, cnt, ext, kinds + s0 - 1, x + s0 - 1, y + s0 - 1, w1, w2,
                          w3, w4, w5, w6, f, st);
        if (st != 0) { status = st; n = end; return; }
        end = s0 - 1 + cnt;
      }
      n = end;
      // Subtract the united holes from the outer contour.
      const int s0 = moved(c);
      int cap = capacity - (s0 - 1), cnt = n - (s0 - 1);
      const int f = moved(holes.front()) - s0 + 1;
      int st = 0;
      hidden_line_pair_(1, 1, cap, cnt, ext, kinds + s0 - 1, x + s0 - 1, y + s0 - 1, w1, w2,
                        w3, w4, w5, w6, f, st);
      if (st != 0) { status = st; return; }
      n = s0 - 1 + cnt;
    }
    c = c - 1;
  }
}

void remove_offset_overlaps_(float* ext, const int& capacity, int& n, short* kinds, float* x,
                             float* y, float* w1, float* w2, float* w3, float* w4, float* w5,
                             float* w6, const int& contours, const int* levels,
                             const int* firsts, int& status) {
  if (offset_settings.offset_side > 0) {
    unite_outer_offsets_(capacity, n, kinds, x, y, w1, w2, w3, w4, w5, w6, contours, levels,
                         firsts, status);
  } else {
    merge_holes_into_outer_(ext, capacity, n, kinds, x, y, w1, w2, w3, w4, w5, w6, contours,
                            levels, firsts, status);
  }
}

namespace {

// Puts every hole directly behind the outer contour that holds it (the overlap removal
// takes the odd-level contours that follow an outer contour as its holes); levels and
// first points follow the new order.
// A hole made from a hole of the input goes only to a piece made from the contour that held
// that hole in the input (source: the input contour of each piece; holder: the holder of
// each input hole, -1 for none): a hole whose own outer contour vanished is an orphan,
// however large an outer piece of another contour lies around it.
void group_holes_after_outers(int n, short* kinds, float* x, float* y, std::vector<int>& lv,
                              std::vector<int>& fp, std::vector<char>& orphan,
                              std::vector<int>& source, const std::vector<int>& holder) {
  const int nc = int(fp.size());
  orphan.assign(std::size_t(nc), 0);
  if (nc < 1) return;
  auto end_of = [&](int c) { return c + 1 < nc ? fp[std::size_t(c) + 1] - 1 : n; };
  std::vector<int> parent(std::size_t(nc), -1);
  const std::size_t count = static_cast<std::size_t>(nc);
  std::vector<float> size(count, 0.f), x0(count, 0.f), x1(count, 0.f), y0(count, 0.f),
      y1(count, 0.f);
  for (int c = 0; c < nc; ++c) {
    int open = 0;
    const int f = fp[std::size_t(c)], e = end_of(c);
    if (e >= f) {
      contour_area_(x, y, f, e, size[std::size_t(c)], open);
      weite_(x + f - 1, e - f + 1, x0[std::size_t(c)], x1[std::size_t(c)]);
      weite_(y + f - 1, e - f + 1, y0[std::size_t(c)], y1[std::size_t(c)]);
    }
  }
  bool ordered = true;
  for (int h = 0; h < nc; ++h) {
    if (lv[std::size_t(h)] % 2 == 0 || end_of(h) - fp[std::size_t(h)] < 1) continue;
    // The holder: the smallest outer contour larger than the hole that lies around more
    // than half of the hole's points (growing: all of them) or (shrinking; growing only
    // when none does) around
    // its centre of area (an outer contour around another one holds that one's holes
    // too, and a hole grown past the ends of its outer contour keeps its centre there),
    // else the one around most of its points
    // (the smaller one on a tie), else (a hole grown past its outer contour) the outer
    // contour whose box overlaps the hole's box most.
    const int f = fp[std::size_t(h)], e = end_of(h);
    const int step = std::max(1, (e - f) / 16);
    const int samples = (e - f + step - 1) / step;
    double cx = 0, cy = 0, a2 = 0;
    for (int i = f; i < e; ++i) {
      const double w = double(x[i - 1]) * y[i] - double(x[i]) * y[i - 1];
      a2 += w;
      cx += (double(x[i - 1]) + x[i]) * w;
      cy += (double(y[i - 1]) + y[i]) * w;
    }
    const bool centred = std::fabs(a2) > 0;
    const float hx = centred ? float(cx / (3 * a2)) : 0.f;
    const float hy = centred ? float(cy / (3 * a2)) : 0.f;
    int most = 0, smallest = -1, centred_only = -1;
    const bool points_first = offset_settings.offset_side > 0;
    // The input contour that held this hole's own input contour (-1: any outer piece).
    const int from = source[std::size_t(h)];
    const int own_holder =
        from >= 0 && std::size_t(from) < holder.size() ? holder[std::size_t(from)] : -1;
    auto may_hold = [&](int c) {
      return own_holder < 0 || source[std::size_t(c)] == own_holder;
    };
    for (int c = 0; c < nc; ++c) {
      if (lv[std::size_t(c)] % 2 != 0 || end_of(c) - fp[std::size_t(c)] < 2) continue;
      if (!may_hold(c)) continue;
      int held = 0;
      for (int i = f; i < e; i += step) {
        int inside = 1;
        point_in_contour_(x, y, fp[std::size_t(c)], end_of(c), x[i - 1], y[i - 1], inside);
        if (inside == -1) ++held;
      }
      const int p = parent[std::size_t(h)];
      if (held > most || (held == most && held > 0 && size[std::size_t(c)] < size[std::size_t(p)])) {
        most = held;
        parent[std::size_t(h)] = c;
      }
      if (std::fabs(size[std::size_t(c)]) <= std::fabs(size[std::size_t(h)])) continue;
      int around = 1;
      if (centred && 2 * held <= samples)
        point_in_contour_(x, y, fp[std::size_t(c)], end_of(c), hx, hy, around);
      // Growing, around most of its points first: the holes shrink, and a grown island
      // that covers a hole's centre (the dot of a dotted zero, the cross of a circled
      // plus) does not hold the hole that the outer contour holds. Shrinking, a hole
      // grown past the ends of an island keeps its centre there.
      auto smaller = [&](int than) {
        return than < 0 || std::fabs(size[std::size_t(c)]) < std::fabs(size[std::size_t(than)]);
      };
      const bool centre_counts = !points_first && around == -1;
      const bool most_points = points_first ? held == samples : 2 * held > samples;
      if ((most_points || centre_counts) && smaller(smallest)) smallest = c;
      if (2 * held <= samples && around == -1 && smaller(centred_only)) centred_only = c;
    }
    if (smallest < 0) smallest = centred_only;
    if (smallest >= 0) parent[std::size_t(h)] = smallest;
    if (parent[std::size_t(h)] < 0) {
      float overlap = 0;
      for (int c = 0; c < nc; ++c) {
        if (lv[std::size_t(c)] % 2 != 0 || end_of(c) - fp[std::size_t(c)] < 2) continue;
        if (!may_hold(c)) continue;
        const float w = std::min(x1[std::size_t(c)], x1[std::size_t(h)]) -
                        std::max(x0[std::size_t(c)], x0[std::size_t(h)]);
        const float t = std::min(y1[std::size_t(c)], y1[std::size_t(h)]) -
                        std::max(y0[std::size_t(c)], y0[std::size_t(h)]);
        if (w > 0 && t > 0 && w * t > overlap) {
          overlap = w * t;
          parent[std::size_t(h)] = c;
        }
      }
    }
    // In order when the contours between the holder and the hole are holes too.
    const int p = parent[std::size_t(h)];
    if (p < 0) {
      orphan[std::size_t(h)] = 1;
      continue;
    }
    if (p > h) {
      ordered = false;
      continue;
    }
    for (int c = p + 1; c < h; ++c)
      if (lv[std::size_t(c)] % 2 == 0) ordered = false;
  }
  if (ordered) return;
  const std::vector<char> orphan_before = orphan;
  std::vector<int> order;
  std::vector<char> placed(std::size_t(nc), 0);
  for (int c = 0; c < nc; ++c) {
    if (lv[std::size_t(c)] % 2 != 0 && parent[std::size_t(c)] >= 0) continue;
    order.push_back(c);
    placed[std::size_t(c)] = 1;
    if (lv[std::size_t(c)] % 2 != 0) continue;
    for (int h = 0; h < nc; ++h)
      if (parent[std::size_t(h)] == c) {
        order.push_back(h);
        placed[std::size_t(h)] = 1;
      }
  }
  for (int c = 0; c < nc; ++c)
    if (!placed[std::size_t(c)]) order.push_back(c);
  const int s0 = fp[0] - 1;  // points before the first contour stay
  std::vector<short> k(kinds + s0, kinds + n);
  std::vector<float> px(x + s0, x + n), py(y + s0, y + n);
  std::vector<int> nlv, nfp;
  int at = s0;
  for (int c : order) {
    const int f = fp[std::size_t(c)], e = end_of(c);
    nlv.push_back(lv[std::size_t(c)]);
    nfp.push_back(at + 1);
    for (int i = f; i <= e; ++i, ++at) {
      kinds[at] = k[std::size_t(i - 1 - s0)];
      x[at] = px[std::size_t(i - 1 - s0)];
      y[at] = py[std::size_t(i - 1 - s0)];
    }
  }
  lv.swap(nlv);
  fp.swap(nfp);
  const std::vector<int> source_before = source;
  for (std::size_t i = 0; i < order.size(); ++i) {
    orphan[i] = orphan_before[std::size_t(order[i])];
    source[i] = source_before[std::size_t(order[i])];
  }
}

// After an inward offset a piece can lie where the others leave nothing: an outer piece
// inside a hole that grew over it, a hole in a stroke that vanished. The winding number
// of the others (outer pieces +1, holes -1) along a piece tells: an outer piece where the
// others sum to -1 or less, a hole where they sum to 0 or less, along (almost) its whole
// length, adds nothing to the outline and is marked. (A piece only partly in such a
// place is left to the overlap removal.)
bool near_outline(const float* x, const float* y, int f, int e, float px, float py,
                  double tolerance) {
  for (int i = f; i < e; ++i) {
    const double ax = x[i - 1], ay = y[i - 1], ux = double(x[i]) - ax, uy = double(y[i]) - ay;
    const double l2 = ux * ux + uy * uy;
    const double t = l2 > 0 ? std::clamp(((px - ax) * ux + (py - ay) * uy) / l2, 0.0, 1.0) : 0.0;
    if (std::hypot(ax + t * ux - px, ay + t * uy - py) < tolerance) return true;
  }
  return false;
}

// Pieces are marked one at a time, each against the pieces not marked yet, and the walk
// repeats while it marks any: once the outer pieces that a grown hole covers are gone,
// that hole may lie where nothing is left either (the counters of a figure eight whose
// strokes are narrower than twice the distance).
void mark_cancelled_contours(int n, const float* x, const float* y, const std::vector<int>& lv,
                             const std::vector<int>& fp, std::vector<char>& cancelled) {
  const int nc = int(fp.size());
  cancelled.assign(std::size_t(nc), 0);
  if (nc < 2) return;
  auto end_of = [&](int c) { return c + 1 < nc ? fp[std::size_t(c) + 1] - 1 : n; };
  auto counts = [&](int o, int c) {
    return o != c && !cancelled[std::size_t(o)] && end_of(o) - fp[std::size_t(o)] >= 3;
  };
  // The winding number of the pieces other than c at a point.
  auto winding_of_others = [&](int c, float px, float py) {
    int winding = 0;
    for (int o = 0; o < nc; ++o) {
      if (!counts(o, c)) continue;
      int inside = 1;
      point_in_contour_(x, y, fp[std::size_t(o)], end_of(o), px, py, inside);
      if (inside == -1) winding += lv[std::size_t(o)] % 2 == 0 ? 1 : -1;
    }
    return winding;
  };
  // A section is split where the other contours cross it, and each of its stretches
  // votes with its own length (the midpoint of a whole section misreads a section half
  // inside a grown hole: the arms of an outlined star).
  std::vector<double> cuts;
  auto cancels = [&](int c) {
    const int f = fp[std::size_t(c)], e = end_of(c);
    if (e - f < 3) return false;
    const int own = lv[std::size_t(c)] % 2 == 0 ? 1 : -1;
    // The others leave nothing here: at most -1 for an outer piece, 0 for a hole.
    const int most = own > 0 ? -1 : 0;
    const int step = std::max(1, (e - f) / 64);
    double voting = 0, total = 0;
    for (int i = f; i < e; i += step) {
      const int j = std::min(i + step, e);
      double chunk = 0;
      for (int k = i; k < j; ++k)
        chunk += std::hypot(double(x[k]) - x[k - 1], double(y[k]) - y[k - 1]);
      const double ax = x[i - 1], ay = y[i - 1], ux = double(x[i]) - ax, uy = double(y[i]) - ay;
      const double len = std::hypot(ux, uy);
      if (len <= 0 || chunk <= 0) continue;
      cuts.assign({0.0, 1.0});
      for (int o = 0; o < nc; ++o) {
        if (!counts(o, c)) continue;
        for (int k = fp[std::size_t(o)]; k < end_of(o); ++k) {
          const double bx = x[k - 1], by = y[k - 1], vx = double(x[k]) - bx,
                       vy = double(y[k]) - by;
          const double den = ux * vy - uy * vx;
          if (den == 0) continue;
          const double t = ((bx - ax) * vy - (by - ay) * vx) / den;
          const double u = ((bx - ax) * uy - (by - ay) * ux) / den;
          if (t > 0 && t < 1 && u >= 0 && u <= 1) cuts.push_back(t);
        }
      }
      std::sort(cuts.begin(), cuts.end());
      for (std::size_t q = 0; q + 1 < cuts.size(); ++q) {
        const double share = cuts[q + 1] - cuts[q];
        if (share <= 0) continue;
        const double tm = 0.5 * (cuts[q] + cuts[q + 1]);
        const float mx = float(ax + tm * ux), my = float(ay + tm * uy);
        total += share * chunk;
        if (winding_of_others(c, mx, my) <= most) voting += share * chunk;
      }
    }
    if (total <= 0 || voting < 0.98 * total) return false;
    // The vote reads the ground along the piece; where other pieces reach in, the ground
    // inside is read beside each of their sections there (a grown hole whose rim lies in
    // the grown holes around it still takes out the ground between them, and an outer
    // piece inside the piece may leave ink there).
    float cx0, cx1, cy0, cy1;
    weite_(x + f - 1, e - f + 1, cx0, cx1);
    weite_(y + f - 1, e - f + 1, cy0, cy1);
    constexpr double kBeside = 0.25;
    for (int o = 0; o < nc; ++o) {
      if (!counts(o, c)) continue;
      for (int k = fp[std::size_t(o)]; k < end_of(o); ++k) {
        const double bx = x[k - 1], by = y[k - 1], vx = double(x[k]) - bx,
                     vy = double(y[k]) - by;
        const double len = std::hypot(vx, vy);
        if (len <= 0) continue;
        const float mx = float(bx + 0.5 * vx), my = float(by + 0.5 * vy);
        if (mx <= cx0 || mx >= cx1 || my <= cy0 || my >= cy1) continue;
        int inside = 1;
        point_in_contour_(x, y, f, e, mx, my, inside);
        if (inside != -1 || near_outline(x, y, f, e, mx, my, 1.0)) continue;
        for (const double side : {-1.0, 1.0}) {
          const float px = float(mx - side * kBeside * vy / len);
          const float py = float(my + side * kBeside * vx / len);
          if (winding_of_others(c, px, py) > most) return false;
        }
      }
    }
    // A face of the others' arrangement that lies wholly inside the piece, away from its
    // rim and from the middles of the others' sections, shows at its corners: where two
    // sections of other pieces cross inside the piece, the ground is read in each of the
    // four angles between them (the ink left between four grown holes that overlap in a
    // ring, as between the teeth of a skull, lies behind no section's middle).
    struct Section {
      double ax, ay, bx, by, lo, hi;
    };
    std::vector<Section> inside_box;
    for (int o = 0; o < nc; ++o) {
      if (!counts(o, c)) continue;
      for (int k = fp[std::size_t(o)]; k < end_of(o); ++k) {
        const double ax = x[k - 1], ay = y[k - 1], bx = x[k], by = y[k];
        if (std::max(ax, bx) <= cx0 || std::min(ax, bx) >= cx1 || std::max(ay, by) <= cy0 ||
            std::min(ay, by) >= cy1 || (ax == bx && ay == by))
          continue;
        inside_box.push_back({ax, ay, bx, by, std::min(ax, bx), std::max(ax, bx)});
      }
    }
    std::sort(inside_box.begin(), inside_box.end(),
              [](const Section& a, const Section& b) { return a.lo < b.lo; });
    for (std::size_t i = 0; i < inside_box.size(); ++i) {
      const Section& s = inside_box[i];
      const double ux = s.bx - s.ax, uy = s.by - s.ay, lu = std::hypot(ux, uy);
      for (std::size_t j = i + 1; j < inside_box.size() && inside_box[j].lo <= s.hi; ++j) {
        const Section& q = inside_box[j];
        if (std::max(q.ay, q.by) < std::min(s.ay, s.by) ||
            std::min(q.ay, q.by) > std::max(s.ay, s.by))
          continue;
        const double vx = q.bx - q.ax, vy = q.by - q.ay;
        const double den = ux * vy - uy * vx;
        if (den == 0) continue;
        const double t = ((q.ax - s.ax) * vy - (q.ay - s.ay) * vx) / den;
        const double u = ((q.ax - s.ax) * uy - (q.ay - s.ay) * ux) / den;
        if (t <= 0 || t >= 1 || u <= 0 || u >= 1) continue;
        const double px = s.ax + t * ux, py = s.ay + t * uy, lv2 = std::hypot(vx, vy);
        int inside = 1;
        point_in_contour_(x, y, f, e, float(px), float(py), inside);
        if (inside != -1 || near_outline(x, y, f, e, float(px), float(py), 1.0)) continue;
        for (const double su : {-1.0, 1.0}) {
          for (const double sv : {-1.0, 1.0}) {
            const float qx = float(px + kBeside * (su * ux / lu + sv * vx / lv2));
            const float qy = float(py + kBeside * (su * uy / lu + sv * vy / lv2));
            if (winding_of_others(c, qx, qy) > most) return false;
          }
        }
      }
    }
    return true;
  };
  for (int round = 0; round < 8; ++round) {
    bool marked = false;
    for (int c = 0; c < nc; ++c) {
      if (cancelled[std::size_t(c)] || !cancels(c)) continue;
      cancelled[std::size_t(c)] = 1;
      marked = true;
    }
    if (!marked) break;
  }
}

// The input of a pass (its contours turned to the senses of their nesting), kept to judge
// the pieces of an outward offset.
struct PassInput {
  std::vector<short> k;
  std::vector<float> x, y;
  std::vector<int> first, last, sign;  // one entry a contour; sign +1 outer, -1 hole
};

// A loop that an outward offset of an outer contour makes over itself reads as a hole by
// its sense, but only some such loops are counters that the growing outline closed off:
// those lie on the grown outline, where the input leaves the distance free, while the
// loops of a contour with many deep inner corners grown far (the arms of a snowflake) run
// over the input's ink, and those between serifs grown into each other run inside the
// mitre of a serif's corner. A point is covered when it lies in the ink, nearer than half
// the distance to the outline (curves are read along their points' polygon, which may
// stray from them), inside the band of a straight section (a tenth of the distance off
// its edge) or inside the mitre of a corner between two straight sections (a tenth of the
// distance inside its two outer sides). A hole piece made from an outer contour that is
// covered along three quarters of its length adds nothing and is marked.
void mark_loops_over_ink(int n, const float* x, const float* y, const std::vector<int>& lv,
                         const std::vector<int>& fp, const std::vector<int>& source,
                         const std::vector<int>& levels, const PassInput& in, float distance,
                         std::vector<char>& marked) {
  const int nc = int(fp.size());
  marked.assign(std::size_t(nc), 0);
  if (!(distance > 0) || in.first.empty()) return;
  const double D = distance, near = 0.5 * D, margin = 0.1 * D;
  // A section is straight unless one of its ends is a curve point: between corners and
  // tangent points (the straight sides of a bar with round ends).
  auto straight = [&](int i) {
    const short k = in.k[std::size_t(i - 1)];
    return k == 12 || k == 13 || k == 15;
  };
  auto inside_mitre_or_band = [&](std::size_t c, double px, double py) {
    const int f = in.first[c], l = in.last[c];  // l repeats f
    const int m = l - f;
    if (m < 3) return false;
    auto at = [&](int q) { return f + ((q - f) % m + m) % m; };
    for (int i = f; i < l; ++i) {
      const int nx = at(i + 1);
      if (!straight(i) || !straight(nx)) continue;
      const double ax = in.x[std::size_t(i - 1)], ay = in.y[std::size_t(i - 1)];
      const double ux0 = double(in.x[std::size_t(nx - 1)]) - ax, uy0 = double(in.y[std::size_t(nx - 1)]) - ay;
      const double len = std::hypot(ux0, uy0);
      if (len <= 0) continue;
      const double ux = ux0 / len, uy = uy0 / len;
      // The ink lies left of the way: the offset goes right.
      const double qx = px - ax, qy = py - ay;
      const double along = qx * ux + qy * uy, off = qx * uy - qy * ux;
      if (along > 0 && along < len && off > 0 && off < D - margin) return true;
      // The corner at i between the straight sections pv -> i and i -> nx.
      const int pv = at(i - 1);
      if (!straight(pv)) continue;
      const double bx = double(in.x[std::size_t(pv - 1)]), by = double(in.y[std::size_t(pv - 1)]);
      const double wl = std::hypot(ax - bx, ay - by);
      if (wl <= 0) continue;
      const double wx = (ax - bx) / wl, wy = (ay - by) / wl;  // incoming
      const double turn = wx * uy - wy * ux;
      const double dot = wx * ux + wy * uy;
      if (turn <= 0 || 1 + dot < 0.02) continue;  // not convex, or past the mitre limit
      if (qx * wx + qy * wy < 0 || qx * ux + qy * uy > 0) continue;
      if (qx * wy - qy * wx < D - margin && off < D - margin) return true;
    }
    return false;
  };
  auto covered = [&](float px, float py) {
    int winding = 0;
    for (std::size_t c = 0; c < in.first.size(); ++c) {
      if (in.last[c] - in.first[c] < 3) continue;
      int inside = 1;
      point_in_contour_(in.x.data(), in.y.data(), in.first[c], in.last[c], px, py, inside);
      if (inside == -1) winding += in.sign[c];
    }
    if (winding > 0) return true;
    for (std::size_t c = 0; c < in.first.size(); ++c) {
      if (in.last[c] - in.first[c] < 1) continue;
      if (near_outline(in.x.data(), in.y.data(), in.first[c], in.last[c], px, py, near))
        return true;
      if (inside_mitre_or_band(c, px, py)) return true;
    }
    return false;
  };
  for (int c = 0; c < nc; ++c) {
    const int from = source[std::size_t(c)];
    if (lv[std::size_t(c)] % 2 == 0 || from < 0 || from >= int(levels.size()) ||
        levels[std::size_t(from)] % 2 != 0)
      continue;
    const int f = fp[std::size_t(c)], e = c + 1 < nc ? fp[std::size_t(c) + 1] - 1 : n;
    if (e - f < 3) continue;
    double total = 0, over = 0;
    for (int i = f; i < e; ++i) {
      const double ax = x[i - 1], ay = y[i - 1], ux = double(x[i]) - ax, uy = double(y[i]) - ay;
      const double len = std::hypot(ux, uy);
      if (len <= 0) continue;
      for (const double t : {0.25, 0.5, 0.75}) {
        total += len;
        if (covered(float(ax + t * ux), float(ay + t * uy))) over += len;
      }
    }
    if (total > 0 && over >= 0.75 * total) marked[std::size_t(c)] = 1;
  }
}

// Deletes the holes that no outer contour holds (their outer contour vanished in an
// inward offset): a hole alone would read as a filled shape. Levels and first points
// follow.
void drop_orphan_holes(int& n, short* kinds, float* x, float* y, std::vector<int>& lv,
                       std::vector<int>& fp, const std::vector<char>& orphan,
                       std::vector<int>& source) {
  const int nc = int(fp.size());
  if (std::find(orphan.begin(), orphan.end(), 1) == orphan.end()) return;
  std::vector<int> nlv, nfp, nsource;
  int at = fp.empty() ? 0 : fp[0] - 1;
  for (int c = 0; c < nc; ++c) {
    const int f = fp[std::size_t(c)], e = c + 1 < nc ? fp[std::size_t(c) + 1] - 1 : n;
    if (orphan[std::size_t(c)]) continue;
    nlv.push_back(lv[std::size_t(c)]);
    nfp.push_back(at + 1);
    nsource.push_back(source[std::size_t(c)]);
    for (int i = f; i <= e; ++i, ++at) {
      kinds[at] = kinds[i - 1];
      x[at] = x[i - 1];
      y[at] = y[i - 1];
    }
  }
  n = at;
  lv.swap(nlv);
  fp.swap(nfp);
  source.swap(nsource);
}

// Deletes the pieces smaller than min_area (as drop_small_contours_ does) and keeps the
// input contour of every other one (source, one entry a piece in order).
void drop_small_pieces(short* kinds, float* x, float* y, int& n, float min_area,
                       std::vector<int>& source) {
  std::vector<int> kept;
  int after = 0;
  std::size_t piece = 0;
  while (after < n) {
    int f, e;
    next_contour_range_(after, n, kinds, f, e);
    if (f > n) break;
    const int from = piece < source.size() ? source[piece] : -1;
    ++piece;
    float area = 0;
    int open = 0;
    contour_area_(x, y, f, e, area, open);
    if (open == 0 && area < min_area) {
      delete_point_run_(f - 1, e - f + 1, x, y, kinds, n);
      after = f - 1;
      continue;
    }
    kept.push_back(from);
    after = e;
  }
  source.swap(kept);
}

}  // namespace

void drop_vanishing_contour_(int& n, short* kinds, float* x, float* y, float* a, float* b,
                             float* c, const int& first, int& last, const int& /*contour*/) {
  if (first < 1 || last < first || last > n) return;
  float xmin, xmax, ymin, ymax;
  weite_(x + first - 1, last - first + 1, xmin, xmax);
  weite_(y + first - 1, last - first + 1, ymin, ymax);
  const float Dx = offset_settings.offset_dx, Dy = offset_settings.offset_dy;
  if (2 * Dx >= xmax - xmin || ymax - ymin <= 2 * Dy) {
    delete_point_run_wide_(first - 1, last - first + 1, x, y, a, b, c, kinds, n);
    last = first - 1;
  }
}

void offset_contour_(const int& capacity, int& n, short* kinds, float* x, float* y, float* w1,
                     float* w2, float* w3, float* w4, float* w5, float* w6,
                     const int& orientation, const int& level, const int& first, int& last,
                     int& status) {
  status = 0;
  if (offset_settings.overlap_mode == 0 || first >= last) return;
  cut_kink_loops_(capacity, n, kinds, x, y, orientation, level, first, last, status);
  if (status != 0) return;
  // The curve points next to short end sections stay where the offset put them:
  // re-placing them along their sections (replace_short_end_points_) takes them off
  // the offset outline (straight edges bent into curves, round corners bulging).
  merge_close_points_(first, last, n, x, y, kinds, 1.0f, 1.0f);
  const int om = offset_settings.overlap_mode;
  if ((om == 1 || om > 2) && first < last) {
    int made = 0;
    refine_offset_contour_(capacity, n, kinds, x, y, w1, w2, w3, w4, w5, w6, first, last,
                           orientation, level, made, status);
  }
}

namespace {

// Offsets every contour of the work area; levels come from the area at the start.
void offset_contours(int capacity, int& n, short* kinds, float* x, float* y, float* w1,
                     float* w2, float* w3, float* w4, float* w5, float* w6,
                     std::int16_t* area, std::vector<int>& levels, std::vector<int>& firsts,
                     int& status, bool be_variant = false,
                     std::vector<int>* holders = nullptr) {
  status = 0;
  const int contours = area_contours(area);
  std::vector<int> f0(static_cast<std::size_t>(contours)), l0(static_cast<std::size_t>(contours));
  levels.assign(std::size_t(contours), 0);
  for (int c = 1; c <= contours; ++c) {
    int sense, level, first, last, st;
    qk4poi_(area, c, sense, level, first, last, st);
    if (st != 0) { first = 1; last = 0; }
    f0[c - 1] = first;
    l0[c - 1] = last;
    levels[c - 1] = level;
  }
  firsts.assign(std::size_t(contours), 0);
  // The holder of each hole: the smallest contour one level up around its first point
  // (input positions, before anything moves; it may come before or after the hole). A
  // hole whose holder has vanished goes with it; alone it would read as a filled shape.
  std::vector<int> holder(std::size_t(contours), -1);
  std::vector<char> vanished(std::size_t(contours), 0);
  for (int h = 0; h < contours; ++h) {
    if (levels[h] % 2 == 0 || l0[h] < f0[h]) continue;
    float best = 0;
    for (int c = 0; c < contours; ++c) {
      if (c == h || levels[c] != levels[h] - 1 || l0[c] - f0[c] < 3) continue;
      int inside = 1;
      point_in_contour_(x, y, f0[c], l0[c], x[f0[h] - 1], y[f0[h] - 1], inside);
      if (inside != -1) continue;
      float size = 0;
      int open = 0;
      contour_area_(x, y, f0[c], l0[c], size, open);
      if (holder[h] < 0 || size < best) {
        holder[h] = c;
        best = size;
      }
    }
  }
  if (holders) *holders = holder;
  int shift = 0;  // points gained by the contours already treated
  const float Dx = offset_settings.offset_dx, Dy = offset_settings.offset_dy;
  for (int c = 0; c < contours; ++c) {
    int first = f0[c] + shift, last = l0[c] + shift;
    const int old_len = last - first + 1;
    firsts[c] = first;
    if (last - first <= 2 || x[first - 1] != x[last - 1] || y[first - 1] != y[last - 1]) {
      continue;
    }
    if (holder[c] >= 0 && vanished[std::size_t(holder[c])]) {
      delete_point_run_wide_(first - 1, old_len, x, y, w1, w2, w3, kinds, n);
      vanished[c] = 1;
      shift -= old_len;
      continue;
    }
    const int parity = levels[c] % 2 == 0 ? 1 : -1;
    if (offset_settings.offset_side * float(parity) < 0) {
      // The tangent arrays stay in step with the points.
      drop_vanishing_contour_(n, kinds, x, y, w1, w2, w3, first, last, c + 1);
      if (last < first) {
        vanished[c] = 1;
        shift -= old_len;
        continue;
      }
    }
    float sense = 1;
    int st = 0;
    contour_orientation_(kinds, x, y, first, last, sense, st);
    const int orientation = sense >= 0 ? 1 : -1;
    if (Dx != 0 || Dy != 0) {
      if (be_variant) {
        offset_points_be_(capacity, n, kinds, x, y, w1, w2, w3, w4, w5, w6, first, last,
                          orientation, parity, status);
      } else {
        offset_points_qk_(capacity, n, kinds, x, y, w1, w2, w3, w4, w5, w6, first, last,
                          orientation, parity, status);
      }
      if (status != 0) return;
      if (be_variant) record_anchor_marks_(first, last, kinds, x, y);
      merge_close_points_(first, last, n, x, y, kinds, offset_settings.merge_corner_tolerance,
                          offset_settings.merge_smooth_tolerance);
    }
    offset_contour_(capacity, n, kinds, x, y, w1, w2, w3, w4, w5, w6, orientation, levels[c],
                    first, last, status);
    if (status != 0) return;
    if (last < first) vanished[c] = 1;
    shift += (last - first + 1) - old_len;
  }
}

}  // namespace

void offset_contours_qk_(const int& capacity, int& n, short* kinds, float* x, float* y,
                         float* w1, float* w2, float* w3, float* w4, float* w5, float* w6,
                         std::int16_t* area, const int& list_capacity, int& contours,
                         int* levels_out, int* firsts_out, int& status) {
  std::vector<int> levels, firsts;
  offset_contours(capacity, n, kinds, x, y, w1, w2, w3, w4, w5, w6, area, levels, firsts,
                  status, false);
  contours = std::min(int(levels.size()), list_capacity);
  std::copy(levels.begin(), levels.begin() + contours, levels_out);
  std::copy(firsts.begin(), firsts.begin() + contours, firsts_out);
}

namespace {

void contour_pass(short* kinds, float* x, float* y, const int& free_capacity, float* w1,
                  float* w2, float* w3, float* w4, float* w5, float* w6, std::int16_t* area,
                  float* header, int& status, bool be_pen) {
  status = 0;
  int n = int(std::lround(header[7]));
  const int w = std::min(free_capacity / 2, 10000);
  if (w < n) {
    contouring_room_short_(n, w);
    status = 1;
    return;
  }
  // Every contour runs as its nesting asks (outer counter-clockwise, holes clockwise), so
  // that the pieces of the offset keep the meaning of their senses.
  settle_contour_levels_(x, y, n, area);
  for (int c = 1; c <= area_contours(area); ++c) {
    int sense, level, first, last, s2;
    qk4poi_(area, c, sense, level, first, last, s2);
    if (s2 != 0 || sense == 0 || last > n) continue;
    if (sense * (level % 2 == 0 ? 1 : -1) != 1) {
      reverse_point_range_(first, last, kinds, x, y);
      area[2 + 6 * (c - 1) + 2] = std::int16_t(-sense);
    }
  }
  PassInput input;
  if (offset_settings.offset_side > 0) {
    input.k.assign(kinds, kinds + n);
    input.x.assign(x, x + n);
    input.y.assign(y, y + n);
    for (int c = 1; c <= area_contours(area); ++c) {
      int sense, level, first, last, s2;
      qk4poi_(area, c, sense, level, first, last, s2);
      if (s2 != 0 || last > n || last < first) continue;
      input.first.push_back(first);
      input.last.push_back(last);
      input.sign.push_back(level % 2 == 0 ? 1 : -1);
    }
  }
  std::vector<int> levels, firsts, holder;
  offset_contours(w, n, kinds, x, y, w1, w2, w3, w4, w5, w6, area, levels, firsts, status,
                  be_pen, &holder);
  if (status != 0) { header[7] = float(n); return; }
  // The input contour of each piece: the offset of contour c fills the point range from
  // firsts[c] to the next contour's first point (a vanished contour's range is empty).
  std::vector<int> source;
  for (int i = 1; i <= n; ++i) {
    if (kinds[i - 1] != 12) continue;
    int from = -1;
    for (int c = 0; c < int(firsts.size()); ++c)
      if (firsts[std::size_t(c)] <= i) from = c;
    source.push_back(from);
  }
  if (offset_settings.offset_dx < 10 && offset_settings.offset_dy < 10) {
    // Contours may go: the first points are taken anew from the kinds below.
    drop_small_pieces(kinds, x, y, n, 100.0f, source);
  }
  const int om = offset_settings.overlap_mode;
  // An outward offset of an outline with ground of its own never vanishes: should the
  // overlap removal below leave nothing of it, the offset contours themselves are the
  // result (they may overlap one another; filled by their winding they cover the grown
  // ground).
  const bool grows = offset_settings.offset_side > 0 &&
                     std::find(input.sign.begin(), input.sign.end(), 1) != input.sign.end();
  const std::vector<short> offset_k(grows ? kinds : kinds + n, kinds + n);
  const std::vector<float> offset_x(grows ? x : x + n, x + n), offset_y(grows ? y : y + n, y + n);
  auto keep_offsets = [&]() {
    if (!grows || offset_k.empty()) return false;
    n = int(offset_k.size());
    std::copy(offset_k.begin(), offset_k.end(), kinds);
    std::copy(offset_x.begin(), offset_x.end(), x);
    std::copy(offset_y.begin(), offset_y.end(), y);
    status = 0;
    header[7] = float(n);
    return true;
  };
  if (n > 0 && (om == 1 || om >= 4)) {
    // First points of the offset contours, taken from the result (contours vanish, split,
    // or go in the small-contour removal). Their parity comes from their senses: the pass
    // turned its input to the senses of the nesting, and every piece of an offset keeps
    // the sense of its role (a piece of the other sense is a hole that a growing outline
    // closed off, or an island of a growing hole). Nesting tests would be misled where
    // offsets of neighbouring contours run through each other.
    std::vector<int> lv, fp;
    int st = 0;
    for (int i = 1; i <= n; ++i) {
      if (kinds[i - 1] != 12) continue;
      int e = i + 1;
      while (e <= n && kinds[e - 1] != 12) ++e;
      float sense = 1;
      int s2 = 0;
      contour_orientation_(kinds, x, y, i, e - 1, sense, s2);
      fp.push_back(i);
      lv.push_back(sense >= 0 ? 0 : 1);
    }
    source.resize(fp.size(), -1);
    std::vector<char> orphan;
    if (offset_settings.offset_side < 0) {
      mark_cancelled_contours(n, x, y, lv, fp, orphan);
    } else {
      mark_loops_over_ink(n, x, y, lv, fp, source, levels, input,
                          std::min(offset_settings.offset_dx, offset_settings.offset_dy),
                          orphan);
    }
    drop_orphan_holes(n, kinds, x, y, lv, fp, orphan, source);
    group_holes_after_outers(n, kinds, x, y, lv, fp, orphan, source, holder);
    drop_orphan_holes(n, kinds, x, y, lv, fp, orphan, source);
    const int nc = int(fp.size());
    if (n <= 0 && keep_offsets()) return;
    if (n <= 0) { header[7] = 0; status = 1; return; }
    float ext[6] = {0, 0, 0, 0, 0, 0};
    const std::vector<short> keep_k(kinds, kinds + n);
    const std::vector<float> keep_x(x, x + n), keep_y(y, y + n);
    remove_offset_overlaps_(ext, w, n, kinds, x, y, w1, w2, w3, w4, w5, w6, nc, lv.data(),
                            fp.data(), status);
    if (status == 20 || status == 22) {
      // The hidden-line engine gave up: the offsets are combined by their winding numbers.
      n = int(keep_k.size());
      std::copy(keep_k.begin(), keep_k.end(), kinds);
      std::copy(keep_x.begin(), keep_x.end(), x);
      std::copy(keep_y.begin(), keep_y.end(), y);
      unite_by_winding_(w, n, kinds, x, y, status);
      if (status == 0 && n > 0) resolve_outline_overlaps_(w, n, kinds, x, y, st);
    } else if (status == 0 && n > 0) {
      // The engine's outline is free of overlaps: its nesting gives the senses again.
      // Where it runs along itself (its own strands on one line), it is then rebuilt from
      // its ground.
      std::vector<std::int16_t> a2(std::size_t(2 + 6 * (n + 1)), 0);
      orient_by_level(kinds, x, y, n, a2.data(), int(a2.size()));
      const int before = n;
      resolve_outline_overlaps_(w, n, kinds, x, y, st);
      if (n != before || st != 0) {
        a2.assign(std::size_t(2 + 6 * (n + 1)), 0);
        orient_by_level(kinds, x, y, n, a2.data(), int(a2.size()));
      }
    }
    if (n <= 0 && keep_offsets()) return;
    if (status != 0 || n <= 0) { header[7] = float(std::max(n, 0)); if (n <= 0) status = 1; return; }
    std::vector<int> list(1000);
    finish_contour_result_(n, kinds, x, y, 1000, list.data(), st);
  }
  if (n <= 0 && keep_offsets()) return;
  if (n <= 0) status = 1;
  header[7] = float(std::max(n, 0));
}

}  // namespace

void contour_pass_qk_(short* kinds, float* x, float* y, const int& free_capacity, float* w1,
                      float* w2, float* w3, float* w4, float* w5, float* w6,
                      std::int16_t* area, float* header, int& status) {
  contour_pass(kinds, x, y, free_capacity, w1, w2, w3, w4, w5, w6, area, header, status, false);
}

void contour_pass_be_pen_(short* kinds, float* x, float* y, const int& free_capacity,
                          float* w1, float* w2, float* w3, float* w4, float* w5, float* w6,
                          std::int16_t* area, float* header, int& status) {
  contour_pass(kinds, x, y, free_capacity, w1, w2, w3, w4, w5, w6, area, header, status, true);
}

void contour_qk_core_(const short* in_kinds, const float* in_x, const float* in_y,
                      short* kinds, float* x, float* y, float* w1, float* w2, float* w3,
                      float* w4, float* w5, float* w6, const int& capacity, float* header,
                      std::int16_t* area, std::int16_t* scratch_area, const int& area_words,
                      const float* params, const int& keep, const int& mode, int& status,
                      const int* selection) {
  status = 0;
  reset_offset_settings(mode);
  offset_settings.corner_mode = mode % 10;
  offset_settings.overlap_mode = mode / 10;
  const int nc = area_contours(area);
  int p = 1, L = 0;
  auto copy_contour = [&](int c, bool close) -> bool {
    int sense, level, first, last, st;
    qk4poi_(area, c, sense, level, first, last, st);
    if (st != 0) { status = st; return false; }
    if (last < first) return true;
    const int m = last - first + 1;
    if (p - 1 + m > capacity) {
      contouring_room_short_(p - 1 + m, capacity);
      status = 1;
      return false;
    }
    for (int i = 0; i < m; ++i) {
      kinds[p - 1 + i] = in_kinds[first - 1 + i];
      x[p - 1 + i] = in_x[first - 1 + i] * params[12];
      y[p - 1 + i] = in_y[first - 1 + i] * params[13];
    }
    int e = p + m - 1, all = e;
    if (close && m >= 2) {
      int s2 = 0;
      close_open_contour_(p, e, all, kinds, x, y, capacity, s2);
      if (s2 != 0) { status = 1; return false; }
    }
    p = e + 1;
    return true;
  };
  int passes_run = 0, passes_kept = 0;
  for (int pass = 1; pass <= 6; ++pass) {
    const float ex = params[pass - 1], ey = params[pass + 5];
    offset_settings.offset_dx = 100.0f * std::fabs(ex);
    offset_settings.offset_dy = 100.0f * std::fabs(ey);
    offset_settings.offset_side = ex >= 0 ? 1.0f : -1.0f;
    if (ex == 0 && ey == 0) continue;
    for (int c = 1; c <= nc; ++c) {
      if (selection[c - 1] == 0) continue;
      if (!copy_contour(c, true)) { header[7] = float(L); return; }
    }
    const int count = p - 1 - L;
    header[7] = float(count);
    if (count <= 0) continue;
    ++passes_run;
    int st = 0;
    fkhqk_(kinds + L, x + L, y + L, count, scratch_area, area_words, st);
    contour_pass_qk_(kinds + L, x + L, y + L, capacity - L, w1, w2, w3, w4, w5, w6,
                     scratch_area, header, st);
    const int r = int(std::lround(header[7]));
    if (st != 0 && r > 0) {
      // A pass that stopped half way: the run fails (the caller keeps the glyph).
      status = st;
      header[7] = float(L);
      return;
    }
    int r2 = r;
    const int om = mode / 10;
    if (r > 0 && (om == 1 || om >= 4)) {
      // Last guard of the pass (its contours keep the senses of their nesting).
      int s2 = 0;
      remove_polygon_crossings_(capacity - L, r2, kinds + L, x + L, y + L, 0, s2);
      if (s2 != 0) r2 = r;
    }
    if (r2 > 0) ++passes_kept;
    L += r2;
    p = L + 1;
  }
  for (int c = 1; c <= nc; ++c) {
    if (selection[c - 1] != 0 && keep == 0) continue;
    if (!copy_contour(c, false)) { header[7] = float(L); return; }
  }
  L = p - 1;
  header[7] = float(L);
  // Every offset vanished (an inward offset wider than every stroke): that is the result,
  // and the caller is told so.
  if (passes_run > 0 && passes_kept == 0) status = 3;
  if (L <= 0) {
    char_geometry::put_pair(area, 2);
    return;
  }
  orient_contours_by_level_(kinds, x, y, L, area, area_words);
}


void orient_contours_by_level_(short* kinds, float* x, float* y, const int& n,
                               std::int16_t* area, const int& area_words) {
  orient_by_level(kinds, x, y, n, area, area_words);
  int st = 0;
  fkhqkgenau_(kinds, x, y, n, area, area_words, st);
}
