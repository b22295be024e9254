// The QK checks of crossing and self-overlapping contours.
#include "qk_check_session.h"

namespace qk_check {

// --- crossings --------------------------------------------------------------------

// Work copy of the outline for the crossing searches: they never change the glyph.
struct WorkCopy {
  CheckSession* lender;  // takes the storage back when the copy is done
  int n;
  std::vector<short> k;
  std::vector<float> x, y;
  std::vector<std::int16_t> area;
  Tangents t;
  bool ok = true;
  WorkCopy(const Run& r, bool without_collinear) : lender(r.session), n(r.n), t(r.n, r.session) {
    if (lender && !lender->spare_copies.empty()) {
      CheckSession::CopyStorage& s = lender->spare_copies.back();
      k = std::move(s.k);
      x = std::move(s.x);
      y = std::move(s.y);
      area = std::move(s.area);
      sections = std::move(s.sections);
      arcs = std::move(s.arcs);
      arc_made = std::move(s.arc_made);
      lender->spare_copies.pop_back();
    }
    k.assign(r.kinds, r.kinds + r.n);
    x.assign(r.xs, r.xs + r.n);
    y.assign(r.ys, r.ys + r.n);
    area.assign(static_cast<std::size_t>(6 * r.contours() + 12), 0);
    int status = 0;
    headers(r.session, status);
    if (status != 0) ok = false;
    if (ok && without_collinear) {
      // from each start point to the point before the next one
      const int before = n;
      for (int i = 1; i <= n; ++i) {
        if (k[i - 1] != kStart) continue;
        int last = i;
        while (last < n && k[last] != kStart) ++last;
        remove_collinear_in_contour_(n, i, last, k.data(), x.data(), y.data());
      }
      // with no point removed a rebuild would give the same headers
      if (n != before)
        fkhqk_(k.data(), x.data(), y.data(), n, area.data(), static_cast<int>(area.size()), status);
      if (status != 0) ok = false;
    }
    // the tangents of the copy's points (shared with the checks when they are the glyph's)
    if (ok && n > 0) t.whole(n, k.data(), x.data(), y.data(), r.session);
  }
  // The copy's contour headers built on its fresh area, or taken over from the session
  // where an earlier copy of the same points built them on an area of the same size.
  void headers(CheckSession* s, int& status) {
    if (s) {
      CheckSession::CopyHeaders& c = s->copy_headers;
      if (c.valid && c.k == k && c.x == x && c.y == y && c.area.size() == area.size()) {
        area = c.area;
        status = c.status;
        return;
      }
    }
    fkhqk_(k.data(), x.data(), y.data(), n, area.data(), static_cast<int>(area.size()), status);
    if (s) {
      CheckSession::CopyHeaders& c = s->copy_headers;
      c.k = k;
      c.x = x;
      c.y = y;
      c.area = area;
      c.status = status;
      c.valid = true;
    }
  }
  int contours() const { return (char_geometry::get_pair(area.data()) - 2) / 6; }
  bool contour(int j, int& f, int& l) const {
    int sense, level, status;
    qk4poi_(area.data(), j, sense, level, f, l, status);
    return status == 0 && f >= 1 && l >= f && l <= n;
  }
  bool cross(int a, int b, float& cx, float& cy) const {
    int status = 1;
    const std::size_t ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b);
    if (ia < arc_made.size() && ib < arc_made.size() && arc_made[ia] && arc_made[ib]) {
      const int a2 = a + 1, b2 = b + 1;
      section_crossing_of_arcs_(k.data(), x.data(), y.data(), a, a2, b, b2, arcs[ia], arcs[ib],
                                cx, cy, status);
    } else {
      section_crossing_(k.data(), x.data(), y.data(), t.tx.data(), t.ty.data(), t.g.data(), a,
                        a + 1, b, b + 1, cx, cy, status);
    }
    return status == 0;
  }
  // Box of a contour's points, widened by its longest chord (no arc strays farther).
  void box(int f, int l, float b[4]) const {
    b[0] = b[2] = 1e30f;
    b[1] = b[3] = -1e30f;
    float longest = 0;
    for (int i = f; i <= l; ++i) {
      b[0] = std::min(b[0], x[i - 1]);
      b[1] = std::max(b[1], x[i - 1]);
      b[2] = std::min(b[2], y[i - 1]);
      b[3] = std::max(b[3], y[i - 1]);
      if (i < l) longest = std::max(longest, t.cl[i - 1]);
    }
    const float m = longest + 1.0f;
    b[0] -= m;
    b[1] += m;
    b[2] -= m;
    b[3] += m;
  }
  // The box of every section i -> i + 1 of every contour (from section_crossing_box_,
  // which holds every crossing the section can have), made once; a box that is not finite
  // is taken as the whole plane. The boxes and biarcs depend on the points, the headers
  // and the margins alone: a copy of what an earlier copy of the call made them from
  // takes them over.
  std::vector<SectionBox> sections;
  // The biarc of each section i -> i + 1 (by i), made with its box.
  std::vector<SectionArc> arcs;
  std::vector<char> arc_made;
  void section_boxes(CheckSession* s) {
    const double join_margin = offset_settings.join_margin, box_margin = offset_settings.box_margin;
    const std::size_t used = static_cast<std::size_t>(std::max(n, 0));
    if (s) {
      const CheckSession::CopyBoxes& c = s->copy_boxes;
      if (c.valid && c.k.size() == used && std::equal(c.k.begin(), c.k.end(), k.begin()) &&
          std::equal(c.x.begin(), c.x.end(), x.begin()) &&
          std::equal(c.y.begin(), c.y.end(), y.begin()) && c.area == area &&
          c.join_margin == join_margin && c.box_margin == box_margin) {
        sections = c.sections;
        arcs = c.arcs;
        arc_made = c.arc_made;
        shared_boxes = &s->copy_boxes;
        return;
      }
    }
    make_section_boxes();
    if (s) {
      CheckSession::CopyBoxes& c = s->copy_boxes;
      c.k.assign(k.begin(), k.begin() + used);
      c.x.assign(x.begin(), x.begin() + used);
      c.y.assign(y.begin(), y.begin() + used);
      c.area = area;
      c.join_margin = join_margin;
      c.box_margin = box_margin;
      c.sections = sections;
      c.arcs = arcs;
      c.arc_made = arc_made;
      c.valid = true;
      c.pairs_made = false;
      shared_boxes = &c;
    }
  }
  // The session's record of this copy's boxes (where section_boxes found or left them
  // there), or none.
  CheckSession::CopyBoxes* shared_boxes = nullptr;
  void make_section_boxes() {
    sections.clear();
    arcs.assign(static_cast<std::size_t>(n) + 1, SectionArc{});
    arc_made.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int j = 1; j <= contours(); ++j) {
      int f, l;
      if (!contour(j, f, l)) continue;
      for (int i = f; i < l; ++i) {
        SectionBox b{0, 0, 0, 0, i};
        const int i2 = i + 1;
        if (k[i - 1] != kCurve && k[i2 - 1] != kCurve) {
          // A straight section meets others on its own line: within the box margin of
          // the segment (another straight section) or within the join margin beyond its
          // ends (an arc); one unit more for the rounding.
          const double m = std::max(std::fabs(double(offset_settings.join_margin)),
                                    std::fabs(double(offset_settings.box_margin))) + 1.0;
          b.x0 = std::min(x[i - 1], x[i2 - 1]) - m;
          b.x1 = std::max(x[i - 1], x[i2 - 1]) + m;
          b.y0 = std::min(y[i - 1], y[i2 - 1]) - m;
          b.y1 = std::max(y[i - 1], y[i2 - 1]) + m;
        } else {
          SectionArc& arc = arcs[static_cast<std::size_t>(i)];
          section_arc_(k.data(), x.data(), y.data(), t.tx.data(), t.ty.data(), t.g.data(), i,
                       i2, arc);
          section_crossing_box_of_arc_(x.data(), y.data(), i, i2, arc, b.x0, b.y0, b.x1, b.y1);
        }
        arc_made[static_cast<std::size_t>(i)] = 1;
        if (!(std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) &&
              std::isfinite(b.y1))) {
          b.x0 = b.y0 = -std::numeric_limits<double>::infinity();
          b.x1 = b.y1 = std::numeric_limits<double>::infinity();
        }
        sections.push_back(b);
      }
    }
  }
  ~WorkCopy() {
    if (!lender) return;
    lender->spare_copies.push_back({std::move(k), std::move(x), std::move(y), std::move(area),
                                    std::move(sections), std::move(arcs), std::move(arc_made)});
  }
  WorkCopy(const WorkCopy&) = delete;
  WorkCopy& operator=(const WorkCopy&) = delete;
  // Every pair of sections (first point a < b) whose boxes meet, for which keep(a, b)
  // holds: a sweep over the boxes sorted by their left edge.
  template <class Keep>
  void meeting_pairs(Keep keep, std::vector<std::pair<int, int>>& pairs) const {
    pairs.clear();
    if (shared_boxes) {
      // the sweep once for the boxes of the call's copies, its pairs filtered here
      CheckSession::CopyBoxes& c = *shared_boxes;
      if (!c.pairs_made) {
        c.pairs = sweep([](int, int) { return true; });
        c.pairs_made = true;
      }
      for (const auto& pq : c.pairs)
        if (keep(pq.first, pq.second)) pairs.push_back(pq);
      return;
    }
    pairs = sweep(keep);
  }
  template <class Keep>
  std::vector<std::pair<int, int>> sweep(Keep keep) const {
    std::vector<const SectionBox*> order;
    order.reserve(sections.size());
    for (const SectionBox& b : sections) order.push_back(&b);
    std::sort(order.begin(), order.end(), [](const SectionBox* a, const SectionBox* b) {
      return a->x0 < b->x0 || (a->x0 == b->x0 && a->i < b->i);
    });
    std::vector<std::pair<int, int>> pairs;
    for (std::size_t s = 0; s < order.size(); ++s) {
      const SectionBox& a = *order[s];
      for (std::size_t u = s + 1; u < order.size() && !(a.x1 < order[u]->x0); ++u) {
        const SectionBox& b = *order[u];
        if (a.y1 < b.y0 || b.y1 < a.y0) continue;
        const int p = std::min(a.i, b.i), q = std::max(a.i, b.i);
        if (keep(p, q)) pairs.emplace_back(p, q);
      }
    }
    return pairs;
  }
};

constexpr int kCrossingCapacity = 1000;

void intersecting_contours(Run& r) {
  reset_offset_settings(11);
  WorkCopy w(r, false);
  if (!w.ok) return;
  const int m = w.contours();
  CheckSession::CrossingScratch own;
  CheckSession::CrossingScratch& scratch = r.session ? r.session->crossing : own;
  std::vector<float>& boxes = scratch.boxes;
  boxes.assign(4 * static_cast<std::size_t>(std::max(m, 0)), 0.0f);
  std::vector<int>&first = scratch.first, &last = scratch.last;
  first.assign(static_cast<std::size_t>(m + 1), 0);
  last.assign(static_cast<std::size_t>(m + 1), 0);
  std::vector<char>& valid = scratch.valid;
  valid.assign(static_cast<std::size_t>(m + 1), 0);
  std::vector<int>& contour_of = scratch.contour_of;
  contour_of.assign(static_cast<std::size_t>(w.n) + 2, 0);
  for (int j = 1; j <= m; ++j) {
    valid[j] = w.contour(j, first[j], last[j]);
    if (!valid[j]) continue;
    w.box(first[j], last[j], &boxes[4 * (j - 1)]);
    for (int i = first[j]; i <= last[j]; ++i) contour_of[i] = j;
  }
  auto boxes_meet = [&](int a, int b) {
    const float* ba = &boxes[4 * (a - 1)];
    const float* bb = &boxes[4 * (b - 1)];
    return !(ba[1] < bb[0] || bb[1] < ba[0] || ba[3] < bb[2] || bb[3] < ba[2]);
  };
  // Sections of two different contours whose boxes meet, in the order of a search over
  // contour pairs (a < b) and their sections: the same crossings, in the same order, as
  // trying every pair.
  w.section_boxes(r.session);
  std::vector<std::pair<int, int>>& pairs = scratch.pairs;
  w.meeting_pairs(
      [&](int i, int k) {
        const int a = contour_of[i], b = contour_of[k];
        return a != b && a > 0 && b > 0 && boxes_meet(a, b);
      },
      pairs);
  std::sort(pairs.begin(), pairs.end(), [&](const auto& p, const auto& q) {
    const int pa = contour_of[p.first], pb = contour_of[p.second];
    const int qa = contour_of[q.first], qb = contour_of[q.second];
    if (pa != qa) return pa < qa;
    if (pb != qb) return pb < qb;
    return p < q;
  });
  int count = 0;
  std::vector<float>&cx = scratch.cx, &cy = scratch.cy;
  cx.clear();
  cy.clear();
  for (const auto& [i, k] : pairs) {
    if (count >= kCrossingCapacity) break;
    float px, py;
    if (!w.cross(i, k, px, py)) continue;
    cx.push_back(px);
    cy.push_back(py);
    ++count;
  }
  for (int i = 0; i < count; ++i) {
    message("two intersecting contours at x %d y %d", static_cast<int>(cx[i]),
            static_cast<int>(cy[i]));
    r.mark(cx[i], cy[i], 23);
  }
  if (r.correct && count > 0) message("intersecting contours could NOT be corrected automatically");
}

void self_overlapping_contours(Run& r) {
  reset_offset_settings(11);
  WorkCopy w(r, true);
  if (!w.ok) return;
  CheckSession::CrossingScratch own;
  CheckSession::CrossingScratch& scratch = r.session ? r.session->crossing : own;
  std::vector<int>& contour_of = scratch.contour_of;
  contour_of.assign(static_cast<std::size_t>(w.n) + 2, 0);
  const int contours = w.contours();
  std::vector<int>&firsts = scratch.first, &lasts = scratch.last;
  firsts.assign(static_cast<std::size_t>(std::max(contours, 0)) + 1, 0);
  lasts.assign(firsts.size(), 0);
  for (int j = 1; j <= contours; ++j) {
    int f, l;
    if (!w.contour(j, f, l)) continue;
    firsts[j] = f;
    lasts[j] = l;
    for (int i = f; i <= l; ++i) contour_of[i] = j;
  }
  // Sections of one contour whose boxes meet, in the order of trying every pair of the
  // contour's sections.
  w.section_boxes(r.session);
  std::vector<std::pair<int, int>>& pairs = scratch.pairs;
  w.meeting_pairs(
      [&](int i, int k) { return contour_of[i] != 0 && contour_of[i] == contour_of[k]; }, pairs);
  std::sort(pairs.begin(), pairs.end());
  std::vector<float>&cx = scratch.cx, &cy = scratch.cy;
  cx.clear();
  cy.clear();
  int contour = 0, found = 0;
  for (const auto& [i, k] : pairs) {
    const int j = contour_of[i];
    if (j != contour) {
      contour = j;
      found = 0;
    }
    const int f = firsts[j], l = lasts[j];  // the contour's range (a pair lies in one)
    float px, py;
    if (!w.cross(i, k, px, py)) continue;
    if (k == i + 1 && std::fabs(px - w.x[k - 1]) < 1.0f && std::fabs(py - w.y[k - 1]) < 1.0f)
      continue;
    if (i == f && k + 1 == l && std::fabs(px - w.x[f - 1]) < 1.0f &&
        std::fabs(py - w.y[f - 1]) < 1.0f)
      continue;
    if (++found > 100 || static_cast<int>(cx.size()) >= kCrossingCapacity) break;
    cx.push_back(px);
    cy.push_back(py);
  }
  for (std::size_t i = 0; i < cx.size(); ++i) {
    message("selfoverlapping contour at x %d y %d", static_cast<int>(cx[i]),
            static_cast<int>(cy[i]));
    r.mark(cx[i], cy[i], 22);
  }
  if (r.correct && !cx.empty()) message("seloverlapping contours could NOT be corrected automatically");
}

}  // namespace qk_check
