// Driver of the hidden-line engine: grouping of input contours, the compute step and the
// entry points lghl_, hidden_line_pair_ and hidden_line_core_.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "char_geometry.h"
#include "hidden_line.h"
#include "hidden_line_engine.h"

namespace corvex_hl {

// The engine's work area: one for the process.
std::unique_ptr<HiddenLineEngine> g_hidden_line_engine;

HiddenLineEngine& hidden_line_engine() {
  if (!g_hidden_line_engine) g_hidden_line_engine = std::make_unique<HiddenLineEngine>();
  return *g_hidden_line_engine;
}

namespace {

void load_extents(const float* header, int& count, float ext[7]) {
  count = int(header[7]);
  ext[1] = header[12];
  ext[2] = header[13];
  ext[3] = header[12] - header[9];
  ext[4] = header[13] + header[11];
  ext[5] = 0.f;
  ext[6] = 0.f;
}

}  // namespace

namespace {
// Ties between enclosing contours of one box size. A glyph combined with a moved copy of
// itself holds two outlines of one size around each counter; the counter belongs to the
// outline it keeps its place in: the one for which another contour lies in another
// outline at the same offset (the same pair, moved). A glyph of several like rings (two
// circles) holds such repeats across its rings too, fewer than of its own pairs: the
// count of repeats decides. boxes: four values a contour (x0, x1, y0, y1), contours
// from 1.
int pair_repeats(const float* boxes, int nc, int c, int p) {
  auto b = [&](int k) { return boxes + 4 * (k - 1); };
  const float* bc = b(c);
  const float* bp = b(p);
  int repeats = 0;
  for (int c2 = 1; c2 <= nc; ++c2) {
    if (c2 == c || c2 == p) continue;
    const float* b2 = b(c2);
    if (b2[1] - b2[0] != bc[1] - bc[0] || b2[3] - b2[2] != bc[3] - bc[2]) continue;
    for (int p2 = 1; p2 <= nc; ++p2) {
      if (p2 == p || p2 == c || p2 == c2) continue;
      const float* q = b(p2);
      bool same = true;
      for (int v = 0; v < 4 && same; ++v) same = b2[v] - q[v] == bc[v] - bp[v];
      if (same) ++repeats;
    }
  }
  return repeats;
}
}  // namespace

int split_input_contours(HiddenLineEngine& E, int& status) {
  status = 0;
  E.in_count = 0;
  std::copy(E.ld_kind.begin(), E.ld_kind.end(), E.bk_kind.begin());
  std::copy(E.ld_x.begin(), E.ld_x.end(), E.bk_x.begin());
  std::copy(E.ld_y.begin(), E.ld_y.end(), E.bk_y.begin());
  E.bk_count = E.ld_count;
  std::copy(E.ld_ext, E.ld_ext + 7, E.bk_ext);
  if (E.ld_count <= 1) return 0;
  int counted = 1, first = 1;
  auto list = [&](int last) -> bool {
    if (counted > 3) {
      if (E.in_count >= kContCap) return false;
      ++E.in_count;
      E.in_first[E.in_count] = first;
      E.in_last[E.in_count] = last;
    }
    return true;
  };
  for (int i = 2; i <= E.ld_count; ++i) {
    int k = E.ld_kind[i];
    if (k == 12) {
      if (!list(i - 1)) { status = 1; return 0; }
      first = i;
      counted = 1;
    } else if (k >= 13 && k <= 15) {
      ++counted;
    }
  }
  if (!list(E.ld_count)) { status = 1; return 0; }
  // The listed contours in nesting order: each contour right after the contour that
  // directly encloses it (fonts may store a counter before its outline, or another
  // contour between them; a counter that starts a block of its own would count as a
  // filled contour and be lost in a union).
  const int nc = E.in_count;
  float* bx = E.ld_w1.data();  // four box values a contour, free at this point
  for (int c = 1; c <= nc; ++c) {
    float* b = bx + 4 * (c - 1);
    b[0] = b[2] = 1e30f;
    b[1] = b[3] = -1e30f;
    for (int i = E.in_first[c]; i <= E.in_last[c]; ++i) {
      b[0] = std::min(b[0], E.ld_x[i]); b[1] = std::max(b[1], E.ld_x[i]);
      b[2] = std::min(b[2], E.ld_y[i]); b[3] = std::max(b[3], E.ld_y[i]);
    }
  }
  // p holds c when no point of c lies outside p farther than two units from p's outline
  // (a counter that touches its outline, or whose tip pokes through it by a unit, still
  // lies in it; a counter of the moved copy that c crosses does not hold it) and some
  // point of c lies inside p. The closing point, a repeat of the first, is left out.
  auto holds = [&](int p, int c) {
    const int f = E.in_first[p], l = E.in_last[p];
    auto near_outline = [&](float px, float py) {
      for (int k = f; k < l; ++k) {
        const float ax = E.ld_x[k], ay = E.ld_y[k], ux = E.ld_x[k + 1] - ax, uy = E.ld_y[k + 1] - ay;
        const float L2 = ux * ux + uy * uy;
        float t = L2 > 0.f ? ((px - ax) * ux + (py - ay) * uy) / L2 : 0.f;
        t = std::clamp(t, 0.f, 1.f);
        const float dx = ax + t * ux - px, dy = ay + t * uy - py;
        if (dx * dx + dy * dy <= 4.f) return true;
      }
      return false;
    };
    // The points of c, then, when none of them reads inside (an inner line whose every
    // corner is a corner of the outer one), the middles of c's sides.
    bool inside = false;
    for (int pass = 0; pass < 2 && !inside; ++pass) {
      for (int i = E.in_first[c]; i < std::max(E.in_last[c], E.in_first[c] + 1); ++i) {
        float tx = E.ld_x[i], ty = E.ld_y[i];
        if (pass == 1) {
          tx = (tx + E.ld_x[i + 1]) / 2;
          ty = (ty + E.ld_y[i + 1]) / 2;
        }
        int r = 1;
        point_in_contour_(&E.ld_x[1], &E.ld_y[1], f, l, tx, ty, r);
        if (r == -1) inside = true;
        else if (!near_outline(tx, ty)) return false;
      }
    }
    return inside;
  };
  int parent[kContCap + 1];
  for (int c = 1; c <= nc; ++c) {
    parent[c] = 0;
    const float* bc = bx + 4 * (c - 1);
    float best = 1e38f;
    for (int p = 1; p <= nc; ++p) {
      if (p == c) continue;
      const float* bp = bx + 4 * (p - 1);
      if (!(bp[0] <= bc[0] && bp[1] >= bc[1] && bp[2] <= bc[2] && bp[3] >= bc[3])) continue;
      if (bp[0] == bc[0] && bp[1] == bc[1] && bp[2] == bc[2] && bp[3] == bc[3]) continue;
      float size = (bp[1] - bp[0]) * (bp[3] - bp[2]);
      if (!holds(p, c)) continue;
      if (size == best && parent[c] > 0) {
        // A tie: the outline whose pair with c repeats more often elsewhere, else the
        // nearer one before c in the list (a counter follows its outline), else the nearer
        // one after it.
        const int mine = pair_repeats(bx, nc, c, p), theirs = pair_repeats(bx, nc, c, parent[c]);
        const int q = parent[c];
        const bool nearer = (p < c) != (q < c) ? p < c : std::abs(p - c) < std::abs(q - c);
        if (mine != theirs ? mine > theirs : nearer) parent[c] = p;
      } else if (size < best) {
        best = size;
        parent[c] = p;
      }
    }
  }
  bool has_child[kContCap + 1] = {};
  for (int c = 1; c <= nc; ++c)
    if (parent[c] > 0) has_child[parent[c]] = true;
  int order[kContCap + 1], stack[kContCap + 1], nord = 0;
  bool placed[kContCap + 1] = {};
  for (int root = 1; root <= nc; ++root) {
    if (parent[root] != 0 && parent[root] != root) continue;
    int sp = 0;
    stack[sp++] = root;
    while (sp > 0) {
      int c = stack[--sp];
      if (placed[c]) continue;
      placed[c] = true;
      order[++nord] = c;
      // Children without children of their own come first: a block then holds the
      // enclosing contour and its plain counters before a counter with islands starts
      // a block of its own.
      for (int pass = 0; pass < 2; ++pass)
        for (int k = nc; k >= 1; --k)
          if (parent[k] == c && !placed[k] && sp < kContCap && has_child[k] == (pass == 0))
            stack[sp++] = k;
    }
  }
  for (int c = 1; c <= nc; ++c)
    if (!placed[c]) order[++nord] = c;  // cycles of equal boxes: keep them
  int nf[kContCap + 1], nl[kContCap + 1];
  for (int i = 1; i <= nc; ++i) { nf[i] = E.in_first[order[i]]; nl[i] = E.in_last[order[i]]; }
  for (int i = 1; i <= nc; ++i) { E.in_first[i] = nf[i]; E.in_last[i] = nl[i]; }
  return 0;
}

// Groups of the listed contours, formed along their nesting tree. A contour's parent is
// the smallest contour that encloses it without touching it; even depths are outlines,
// odd depths their counters. An outline and its counters form a unit that never parts
// (a counter loaded without its outline would count as filled); units go into the first
// group in which none of their contours meets a contour of the group. Within a group a
// unit then lies apart from the others or as an island inside a counter of another, so
// each group holds a region of its own and the groups can be combined one after the
// other. A single group means nothing overlaps: no groups are formed.
int group_input_contours(HiddenLineEngine& E, int& status) {
  status = 0;
  E.grp_count = 0;
  // The listed contours one after the other (in the load area, which the backup keeps).
  int n = 0;
  for (int c = 1; c <= E.in_count; ++c)
    for (int i = E.in_first[c]; i <= E.in_last[c]; ++i) {
      ++n;
      E.ld_kind[n] = E.bk_kind[i];
      E.ld_x[n] = E.bk_x[i];
      E.ld_y[n] = E.bk_y[i];
    }
  int stored = 0, contours = 0, st = 0;
  E.cont_end[0] = 0;
  E.load_contours_spline_(n, &E.ld_kind[1], &E.ld_x[1], &E.ld_y[1], &E.ld_w1[1], &E.ld_w2[1],
                          &E.ld_w3[1], 1, stored, contours, st);
  if (st != 0) { status = 1; return 0; }
  // Contours dropped by the loader would shift the numbering: grouping needs one stored
  // contour per listed contour.
  if (contours != E.in_count) { status = 1; return 0; }
  if (contours <= 1) return 0;
  E.op_last[1] = E.op_last[2] = contours;
  E.op_empty = 2;
  E.contour_boxes_();
  const int nc = contours;
  auto within = [&](int a, int b) {  // a's box within b's widened by 1.0
    return E.cont_xmin[a] >= E.cont_xmin[b] - 1 && E.cont_xmax[a] <= E.cont_xmax[b] + 1 &&
           E.cont_ymin[a] >= E.cont_ymin[b] - 1 && E.cont_ymax[a] <= E.cont_ymax[b] + 1;
  };
  auto overlap = [&](int a, int b) {
    return E.cont_xmin[a] <= E.cont_xmax[b] + 1 && E.cont_xmax[a] >= E.cont_xmin[b] - 1 &&
           E.cont_ymin[a] <= E.cont_ymax[b] + 1 && E.cont_ymax[a] >= E.cont_ymin[b] - 1;
  };
  auto meet = [&](int a, int b) -> std::uint8_t& {
    return E.cont_meet[std::size_t(a) * (kContCap + 1) + b];
  };
  for (int a = 1; a <= nc; ++a) {
    meet(a, a) = 0;
    for (int b = a + 1; b <= nc; ++b) {
      int f = 0;
      if (overlap(a, b)) E.contours_intersect_(a, b, f);
      meet(a, b) = meet(b, a) = f != 0 ? 1 : 0;
    }
  }
  // A contour that meets p lies in it all the same when none of its points lies outside p,
  // one lies inside and it is the smaller (a counter touching its outline, as the inner
  // line of an outlined star touches the outer one at the tips).
  E.contour_areas_();
  // When every point of c lies on p's outline (an inner line whose every corner is a
  // corner of the outer one), the middles of c's stretches decide.
  auto touching_inside = [&](int c, int p) {
    if (std::fabs(E.cont_area[c]) >= std::fabs(E.cont_area[p])) return false;
    bool inside = false;
    for (int i = E.first_point(c); i <= E.last_point(c); ++i) {
      int r = 1;
      E.point_against_contour_(E.seg_x[i], E.seg_y[i], p, r);
      if (r == 1) return false;
      inside = inside || r == -1;
    }
    for (int i = E.first_point(c); i <= E.last_point(c) && !inside; ++i) {
      const int j = E.next_point(i, c);
      float mx, my;
      segment_mid_point_(E.seg_x[i], E.seg_y[i], E.seg_x[j], E.seg_y[j], E.arc_r[i],
                         E.seg_kind[i], mx, my);
      int r = 1;
      E.point_against_contour_(mx, my, p, r);
      if (r == 1) return false;
      inside = r == -1;
    }
    return inside;
  };
  // Nesting tree.
  int parent[kContCap + 1], depth[kContCap + 1], unit[kContCap + 1], group[kContCap + 1];
  for (int c = 1; c <= nc; ++c) {
    parent[c] = 0;
    float best = 1e38f;
    const int l = E.last_point(c);
    for (int p = 1; p <= nc; ++p) {
      if (p == c || !within(c, p)) continue;
      if (meet(p, c) && !touching_inside(c, p)) continue;
      float size = (E.cont_xmax[p] - E.cont_xmin[p]) * (E.cont_ymax[p] - E.cont_ymin[p]);
      // A tie between outlines of one size (up to the rounding of their arcs) goes to the
      // nearest one before c: the list puts every contour right after the one that holds
      // it.
      const bool tie = parent[c] > 0 && std::fabs(size - best) <= 1e-4f * best;
      const bool nearer = (p < c) != (parent[c] < c) ? p < c
                                                       : std::abs(p - c) < std::abs(parent[c] - c);
      if (!(tie ? nearer : size < best)) continue;
      int r = 1;
      if (meet(p, c)) r = -1;  // inside, as tested above
      else E.point_against_contour_(E.seg_x[l], E.seg_y[l], p, r);
      if (r == -1) {
        best = tie ? std::min(best, size) : size;
        parent[c] = p;
      }
    }
  }
  for (int c = 1; c <= nc; ++c) {
    depth[c] = 0;
    for (int p = parent[c]; p > 0; p = parent[p]) {
      // Contours that enclose each other both ways (equal boxes): no tree can be built.
      if (++depth[c] > nc) { status = 1; return 0; }
    }
  }
  for (int c = 1; c <= nc; ++c) unit[c] = depth[c] % 2 == 0 ? c : parent[c];
  // Units in the order of their outlines' depths, then of the list.
  int order[kContCap + 1], no = 0;
  for (int d = 0; d <= nc && no < nc; d += 2)
    for (int c = 1; c <= nc; ++c)
      if (unit[c] == c && depth[c] == d) order[++no] = c;
  // group[c]: the group of contour c's unit (0 while the unit is not placed).
  for (int c = 1; c <= nc; ++c) group[c] = 0;
  int groups = 0;
  for (int k = 1; k <= no; ++k) {
    const int u = order[k];
    int g = 1;
    for (; g <= groups; ++g) {
      bool free = true;
      for (int a = 1; a <= nc && free; ++a) {
        if (unit[a] != u) continue;
        for (int m = 1; m <= nc && free; ++m)
          if (group[m] == g && meet(a, m)) free = false;
      }
      if (free) break;
    }
    if (g > groups) groups = g;
    for (int c = 1; c <= nc; ++c)
      if (unit[c] == u) group[c] = g;
  }
  if (groups <= 1) return 0;
  if (groups > kContCap) { status = 1; return 0; }
  int pos = 0;
  for (int g = 1; g <= groups; ++g) {
    for (int k = 1; k <= no; ++k) {
      const int u = order[k];
      if (group[u] != g) continue;
      for (int c = 1; c <= nc; ++c)
        if (unit[c] == u) E.grp_order[++pos] = c;
    }
    E.grp_end[++E.grp_count] = pos;
  }
  return 0;
}

void load_group(HiddenLineEngine& E, int g) {
  E.ld_count = 0;
  int from = g == 1 ? 1 : E.grp_end[g - 1] + 1;
  for (int j = from; j <= E.grp_end[g]; ++j) {
    int c = E.grp_order[j];
    for (int i = E.in_first[c]; i <= E.in_last[c]; ++i) {
      ++E.ld_count;
      E.ld_kind[E.ld_count] = E.bk_kind[i];
      E.ld_x[E.ld_count] = E.bk_x[i];
      E.ld_y[E.ld_count] = E.bk_y[i];
    }
  }
  std::copy(E.bk_ext, E.bk_ext + 7, E.ld_ext);
}

// Loads the load area as operand op; false on failure.
bool load_area_operand(HiddenLineEngine& E, int op) {
  int st = 0;
  E.load_operand_(op, E.ld_count, &E.ld_ext[1], &E.ld_kind[1], &E.ld_x[1], &E.ld_y[1],
                  &E.ld_w1[1], &E.ld_w2[1], &E.ld_w3[1], &E.ld_s1[1], &E.ld_s2[1], &E.ld_s3[1],
                  st);
  return st == 0;
}

int hidden_line_compute(HiddenLineEngine& E, int level, int capacity, int& count, float* ext,
                        std::int16_t* kinds, float* x, float* y, int& status) {
  status = 0;
  E.hl_mode = std::clamp(E.hl_mode, 0, 3);
  E.op_empty = (E.op_last[1] < 1 ? 1 : 0) + (E.op_last[2] <= E.op_last[1] ? 2 : 0);
  E.contour_boxes_();
  if (E.op_empty == 0) E.contour_areas_();
  int st = 0;
  E.contour_nesting_(st);
  if (st == 0) E.collect_intersections_(st);
  if (st == 0) E.classify_crossings_(st);
  if (st != 0) { status = 1; return 0; }
  if (E.res_count > 0) {
    if (level <= 0) {
      for (int i = 1; i <= E.res_count; ++i) { E.res_order[i] = i; E.res_depth[i] = 0; }
    } else {
      E.result_contour_boxes_();
      E.result_nesting_order_(st);
      if (st != 0) { status = 1; return 0; }
    }
  }
  // ext is indexed from 1 here (ext[1] .. ext[6]).
  switch (E.hl_mode) {
    case 2:
      ext[3] = E.op_left[2]; ext[4] = E.op_right[2];
      ext[5] = E.op_aux[1][2]; ext[6] = E.op_aux[2][2];
      break;
    case 3:
      ext[3] = std::min(E.op_left[1], E.op_left[2]);
      ext[4] = std::max(E.op_right[1], E.op_right[2]);
      ext[5] = E.op_aux[1][1]; ext[6] = E.op_aux[2][1];
      break;
    default:
      ext[3] = E.op_left[1]; ext[4] = E.op_right[1];
      ext[5] = E.op_aux[1][1]; ext[6] = E.op_aux[2][1];
  }
  if (E.res_count < 1) {
    count = 0;
    ext[1] = ext[2] = 0.f;
    if (level >= 2) { ext[1] = 1e20f; ext[2] = -1e20f; }
    return 0;
  }
  E.write_result_contours_(capacity, count, kinds, x, y, st);
  if (st != 0) { status = 1; return 0; }
  if (level >= 1) drop_collinear_points_(count, kinds, x, y);
  if (level == 1) orient_result_by_nesting_(count, kinds, x, y);
  if (level >= 2) {
    ext[1] = 1e20f;
    ext[2] = -1e20f;
    for (int c = 1; c <= E.res_count; ++c) {
      ext[1] = std::min(ext[1], E.res_xmin[c]);
      ext[2] = std::max(ext[2], E.res_xmax[c]);
    }
  }
  return 0;
}

// A whole run on the points of the load area; the result replaces it. capacity limits the
// result (the caller's room).
bool whole_run_steps(HiddenLineEngine& E, int mode, int capacity);

bool whole_run(HiddenLineEngine& E, int mode, int capacity) {
  E.write_fine = true;
  bool ok = false;
  try {
    ok = whole_run_steps(E, mode, capacity);
  } catch (...) {
    E.write_fine = false;
    throw;
  }
  E.write_fine = false;
  return ok;
}

bool whole_run_steps(HiddenLineEngine& E, int mode, int capacity) {
  int st = 0;
  split_input_contours(E, st);
  if (st == 0) group_input_contours(E, st);
  if (st != 0) return false;
  if (E.grp_count <= 1) {
    // Nothing to combine: the load area is given back as it came.
    std::copy(E.bk_kind.begin(), E.bk_kind.end(), E.ld_kind.begin());
    std::copy(E.bk_x.begin(), E.bk_x.end(), E.ld_x.begin());
    std::copy(E.bk_y.begin(), E.bk_y.end(), E.ld_y.begin());
    E.ld_count = E.bk_count;
    return true;
  }
  const int cap = std::min(capacity, int(E.ld_kind.size()) - 1);
  load_group(E, 1);
  for (int g = 2; g <= E.grp_count; ++g) {
    if (!load_area_operand(E, 1)) return false;
    load_group(E, g);
    if (!load_area_operand(E, 2)) return false;
    E.hl_mode = mode;
    int count = 0;
    hidden_line_compute(E, 1, cap, count, E.ld_ext, &E.ld_kind[1], &E.ld_x[1], &E.ld_y[1], st);
    if (st != 0) return false;
    E.ld_count = count;
  }
  if (!load_area_operand(E, 1)) return false;
  int zero = 0;
  (void)zero;
  {
    int st2 = 0;
    E.load_operand_(2, 0, &E.ld_ext[1], &E.ld_kind[1], &E.ld_x[1], &E.ld_y[1], &E.ld_w1[1],
                    &E.ld_w2[1], &E.ld_w3[1], &E.ld_s1[1], &E.ld_s2[1], &E.ld_s3[1], st2);
    if (st2 != 0) return false;
  }
  E.hl_mode = 1;
  int count = 0;
  hidden_line_compute(E, 1, cap, count, E.ld_ext, &E.ld_kind[1], &E.ld_x[1], &E.ld_y[1], st);
  if (st != 0) return false;
  E.ld_count = count;
  return true;
}

// lghl_ with the room of the caller's arrays for the result and a limit of the points a
// call takes (10000 both for the exported routine).
int lghl_with_capacity(int stage, int step, int mode, std::int16_t* kinds, float* x, float* y,
                       float* header, int capacity, int point_limit, int& status) {
  HiddenLineEngine& E = hidden_line_engine();
  status = 0;
  E.ensure_point_room(std::max(capacity, point_limit));
  E.hl_mode = mode;
  E.cont_sense[0] = 1;
  auto fetch = [&](int n) {
    for (int i = 1; i <= n; ++i) {
      E.ld_kind[i] = kinds[i - 1];
      E.ld_x[i] = x[i - 1];
      E.ld_y[i] = y[i - 1];
    }
    E.ld_count = n;
    int cnt;
    load_extents(header, cnt, E.ld_ext);
  };
  auto give_back = [&] {
    if (E.ld_count > capacity) return false;
    for (int i = 1; i <= E.ld_count; ++i) {
      kinds[i - 1] = E.ld_kind[i];
      x[i - 1] = E.ld_x[i];
      y[i - 1] = E.ld_y[i];
    }
    header[7] = float(E.ld_count);
    return true;
  };
  const int n = int(header[7]);
  if (stage == 1) {
    if (n > point_limit || n < 0) { status = 1; return 0; }
    fetch(n);
    if (!whole_run(E, mode, capacity)) { status = 1; return 0; }
    if (!give_back()) status = 1;
    return 0;
  }
  if (stage != 2) return 0;
  if (step == 1 || step == 2) {
    if (n > point_limit || n < 0) { status = 1; return 0; }
    fetch(n);
    if (!load_area_operand(E, step)) status = 1;
    return 0;
  }
  if (step == 3) {
    int count = 0, st = 0;
    hidden_line_compute(E, 1, std::min(capacity, int(E.ld_kind.size()) - 1), count, E.ld_ext,
                        &E.ld_kind[1],
                        &E.ld_x[1], &E.ld_y[1], st);
    if (st != 0) { status = 1; return 0; }
    E.ld_count = count;
    if (!give_back()) status = 1;
  }
  return 0;
}

}  // namespace corvex_hl

using namespace corvex_hl;

int lghl_(const int& stage, const int& step, const int& mode, std::int16_t* kinds, float* x,
          float* y, float*, float*, float*, float* header, int& status) {
  try {
    return lghl_with_capacity(stage, step, mode, kinds, x, y, header, kPointCap, kPointCap,
                              status);
  } catch (...) {
    status = 1;
  }
  return 0;
}

int hidden_line_pair_(const int& mode, const int& divisor, const int& capacity, int& n,
                      float* ext, std::int16_t* kinds, float* x, float* y, float* t1, float* t2,
                      float* t3, float* s1, float* s2, float* s3, const int& f, int& status) {
  HiddenLineEngine& E = hidden_line_engine();
  status = 0;
  E.hl_mode = mode;
  E.cont_sense[0] = divisor;
  int st = 0;
  int n1 = std::max(0, f - 1);
  E.load_operand_(1, n1, ext, kinds, x, y, t1, t2, t3, s1, s2, s3, st);
  if (st != 0) { status = 20; return 0; }
  int n2 = n - f + 1;
  if (n2 > 0) {
    std::memmove(kinds, kinds + (f - 1), sizeof(std::int16_t) * std::size_t(n2));
    std::memmove(x, x + (f - 1), sizeof(float) * std::size_t(n2));
    std::memmove(y, y + (f - 1), sizeof(float) * std::size_t(n2));
  } else {
    n2 = 0;
  }
  E.load_operand_(2, n2, ext, kinds, x, y, t1, t2, t3, s1, s2, s3, st);
  if (st != 0) { status = 20; return 0; }
  float e7[7] = {0, ext[0], ext[1], ext[2], ext[3], ext[4], ext[5]};
  int count = 0;
  hidden_line_compute(E, 2, capacity, count, e7, kinds, x, y, st);
  if (st != 0) { status = 22; return 0; }
  for (int i = 0; i < 6; ++i) ext[i] = e7[i + 1];
  n = count;
  return 0;
}

int hidden_line_core_(const int& mode, const std::int16_t* saved_kinds, const float* saved_x,
                      const float* saved_y, std::int16_t* kinds, float* x, float* y, float*,
                      float*, float*, float* header, std::int16_t* area, const int& area_capacity,
                      const int* selection, int& status) {
  status = 0;
  const int contours = (area[0] * 2048 + area[1] - 2) / 6;
  int total = 0;
  for (int j = 1; j <= contours; ++j) {
    int sense, level, first, last, st;
    qk4poi_(area, j, sense, level, first, last, st);
    if (st == 0) total = std::max(total, last);
  }
  const int room = 10 * total;
  int n = 0;
  for (int j = 1; j <= contours; ++j) {
    if (selection[j - 1] == 0) continue;
    int sense, level, first, last, st;
    qk4poi_(area, j, sense, level, first, last, st);
    if (st != 0) continue;
    for (int i = first; i <= last && n < room; ++i) {
      kinds[n] = saved_kinds[i - 1];
      x[n] = saved_x[i - 1];
      y[n] = saved_y[i - 1];
      ++n;
    }
  }
  header[7] = float(n);
  int st = 0;
  try {
    // The glyph's arrays, not the exported routine's 10000 points, bound what is taken.
    lghl_with_capacity(1, 1, mode, kinds, x, y, header, room, std::max(room, kPointCap), st);
  } catch (...) {
    st = 1;
  }
  n = int(std::lround(header[7]));
  for (int j = 1; j <= contours; ++j) {
    if (selection[j - 1] != 0) continue;
    int sense, level, first, last, st2;
    qk4poi_(area, j, sense, level, first, last, st2);
    if (st2 != 0) continue;
    for (int i = first; i <= last && n < room; ++i) {
      kinds[n] = saved_kinds[i - 1];
      x[n] = saved_x[i - 1];
      y[n] = saved_y[i - 1];
      ++n;
    }
  }
  fkhqk_(kinds, x, y, n, area, area_capacity, status);
  header[7] = float(n);
  // A failed combination is reported (the arrays then hold the selected contours first
  // and the others after them, the outline unchanged).
  if (st != 0 && status == 0) status = 1;
  return 0;
}
