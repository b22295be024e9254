// What the QK outline checks share: the session of a call, the arrays of one dispatcher
// call and the curve tangents of an outline.
#pragma once

#include "qk_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "char_geometry.h"
#include "corvex_glyph.h"
#include "glyph_header.h"
#include "offset_settings.h"
#include "outline_toolbox.h"
#include "section_geometry.h"
#include "section_tangent_cache.h"

namespace qk_check {

// A line for the message procedure of the call, if one is set.
void message(const char* format, ...) __attribute__((format(printf, 1, 2)));

constexpr short kStart = 12, kCorner = 13, kCurve = 14, kTangent = 15;

// Whether the first v.size() values at p hold the bits of v.
template <class T>
bool same_bits(const std::vector<T>& v, const T* p) {
  return v.empty() || std::memcmp(v.data(), p, v.size() * sizeof(T)) == 0;
}

// The last rebuild of the contour area: the points and the area it started from, and what
// it made. The contour headers depend on nothing else, so a rebuild from the same points
// and the same area (a check that changed nothing since) takes its result over.
struct LastRebuild {
  std::vector<short> k;
  std::vector<float> x, y;
  std::vector<std::int16_t> before, after;
  int status = 0;
  bool valid = false;
};

// The curve sections that the curve point distribution walked without changing anything,
// by everything the walk reads (the section's points, its neighbours, the tolerances):
// a walk over the same state changes nothing again, as long as the arrays have the room
// the walk asked for.
struct FixedWalks {
  struct Entry {
    std::vector<std::uint32_t> key;
    int need;       // the most points beyond the present count a room test asked for
    bool sentinel;  // the walk wrote the end mark after the last point
  };
  std::unordered_map<std::uint64_t, std::vector<Entry>> entries;
  static std::uint64_t hash(const std::vector<std::uint32_t>& key) {
    std::uint64_t h = 1469598103934665603ull;
    std::size_t i = 0;
    for (; i + 1 < key.size(); i += 2) {  // two words a step
      std::uint64_t two;
      std::memcpy(&two, key.data() + i, sizeof two);
      h ^= two;
      h *= 1099511628211ull;
    }
    if (i < key.size()) {
      h ^= key[i];
      h *= 1099511628211ull;
    }
    return h ^ (h >> 29);
  }
  // (h: the key's hash)
  const Entry* find(const std::vector<std::uint32_t>& key, std::uint64_t h) const {
    const auto it = entries.find(h);
    if (it == entries.end()) return nullptr;
    for (const Entry& e : it->second)
      if (e.key == key) return &e;
    return nullptr;
  }
  void add(const std::vector<std::uint32_t>& key, std::uint64_t h, int need, bool sentinel) {
    std::vector<Entry>& bucket = entries[h];
    for (const Entry& e : bucket)
      if (e.key == key) return;
    bucket.push_back(Entry{key, need, sentinel});
  }
};

// The box of a working copy's section i -> i + 1 (every crossing the section can have lies
// in it).
struct SectionBox {
  double x0, y0, x1, y1;
  int i;
};

// What the checks of one call of Corvex_ImproveBEPoints1 share: the curve tangents of the
// last glyph state they were made for, so that a later check on the same state takes them
// over instead of computing them again, the last rebuild of the contour area (most
// checks end with one, and the next check often begins with one of the same state), and
// the curve sections that the curve point distribution found settled.
struct CheckSession {
  LastRebuild last_rebuild;
  FixedWalks fixed_walks;
  // The contours on which the curve point distribution's passes went round without
  // settling (each by everything its passes read: see curve_point_distribution): such a
  // contour keeps its points, and the same state does so again.
  struct Unsettled {
    int room;
    float t2, t3;
    std::vector<short> k;
    std::vector<float> x, y;
  };
  std::vector<Unsettled> unsettled;
  bool tangents_valid = false;
  std::vector<short> k;
  std::vector<float> x, y;
  std::vector<float> tangents[6];
  // The section tangents of every check of the call (the solves they keep serve them all).
  SectionTangentCache runs;
  // Tangent arrays that a check has finished with, for the next check to fill anew (the
  // storage alone stays from call to call).
  using TangentStorage = std::array<std::vector<float>, 6>;
  static std::vector<TangentStorage>& tangent_pool() {
    thread_local std::vector<TangentStorage> pool;
    return pool;
  }
  std::vector<TangentStorage>& spare_tangents = tangent_pool();
  // The curve point distribution's work storage, kept over the runs of the call.
  std::shared_ptr<void> distribution;
  // The contour headers that a crossing check's working copy built on fresh storage, with
  // the points they were built from (the next check on the same points takes them over).
  struct CopyHeaders {
    std::vector<short> k;
    std::vector<float> x, y;
    std::vector<std::int16_t> area;
    int status = 0;
    bool valid = false;
  } copy_headers;
  // The section boxes and biarcs that a crossing check's working copy made, with the points,
  // headers and margins they were made from (a later copy of the same takes them over).
  struct CopyBoxes {
    std::vector<short> k;
    std::vector<float> x, y;
    std::vector<std::int16_t> area;
    double join_margin = 0, box_margin = 0;
    std::vector<SectionBox> sections;
    std::vector<SectionArc> arcs;
    std::vector<char> arc_made;
    bool valid = false;
    // Every pair of these sections whose boxes meet, in the sweep's order (made by the
    // first check that asks, filtered by each check for the pairs it tries).
    std::vector<std::pair<int, int>> pairs;
    bool pairs_made = false;
  } copy_boxes;
  // Storage of working copies that a check has finished with, for the next copy (from
  // call to call).
  struct CopyStorage {
    std::vector<short> k;
    std::vector<float> x, y;
    std::vector<std::int16_t> area;
    std::vector<SectionBox> sections;
    std::vector<SectionArc> arcs;
    std::vector<char> arc_made;
  };
  static std::vector<CopyStorage>& copy_pool() {
    thread_local std::vector<CopyStorage> pool;
    return pool;
  }
  std::vector<CopyStorage>& spare_copies = copy_pool();
  // Work storage of the crossing checks (every entry read is set first by the check at
  // hand; the storage stays over the call).
  struct CrossingScratch {
    std::vector<float> boxes, cx, cy;
    std::vector<int> first, last, contour_of;
    std::vector<char> valid;
    std::vector<std::pair<int, int>> pairs;
  } crossing;
  // Forgets everything the session knows (its storage stays for the next call).
  void forget() {
    last_rebuild.valid = false;
    // a fresh table (clearing would wipe every bucket the largest call grew it to)
    decltype(fixed_walks.entries)().swap(fixed_walks.entries);
    unsettled.clear();
    tangents_valid = false;
    runs.forget();
    distribution.reset();
    copy_headers.valid = false;
    copy_boxes.valid = false;
    copy_boxes.pairs_made = false;
  }
};

// One dispatcher call: the arrays (from 1), tolerances and marks.
struct Run {
  int& n;
  short* kinds;
  float* xs;
  float* ys;
  int capacity;
  std::int16_t* area;
  int area_capacity;
  std::int16_t* labels;
  float t1, t2, t3, t4, t5;
  float* mx;
  float* my;
  int* mc;
  int mcap;
  int& mcount;
  bool correct;
  bool broken = false;  // the contour area could not be rebuilt: no further check runs
  CheckSession* session = nullptr;  // shared with the other checks of the call, or none

  short& k(int i) const { return kinds[i - 1]; }
  float& x(int i) const { return xs[i - 1]; }
  float& y(int i) const { return ys[i - 1]; }
  int label(int i) const { return labels[i - 1]; }
  int contours() const { return (char_geometry::get_pair(area) - 2) / 6; }
  bool contour(int j, int& f, int& l) const {
    int sense, level, status;
    return contour(j, f, l, sense, level, status);
  }
  bool contour(int j, int& f, int& l, int& sense, int& level, int& status) const {
    qk4poi_(area, j, sense, level, f, l, status);
    return status == 0 && f >= 1 && l >= f && l <= n;
  }
  void mark(float px, float py, int code) { add_error_mark_(mx, my, mc, mcap, mcount, px, py, code); }
  void mark_point(int i, int code) { mark(x(i), y(i), code); }
  LastRebuild last_rebuild = {};  // when there is no session
  void rebuild() {
    int status = 0;
    LastRebuild& c = session ? session->last_rebuild : last_rebuild;
    const std::size_t words = static_cast<std::size_t>(std::max(area_capacity, 0));
    // the points of the last rebuild (compared once for both takeovers)
    // (to the bit: the headers of points that differ only in the sign of a zero are the
    // same, so a rebuild takes over only what it would make itself)
    const bool same_points = c.valid && n >= 0 && c.k.size() == static_cast<std::size_t>(n) &&
                             same_bits(c.k, kinds) && same_bits(c.x, xs) && same_bits(c.y, ys);
    if (same_points && c.before.size() == words &&
        std::equal(c.before.begin(), c.before.end(), area)) {
      std::copy(c.after.begin(), c.after.end(), area);
      if (c.status != 0) broken = true;
      return;
    }
    // The headers depend on the points and on the colours the area holds, which a rebuild
    // keeps: a rebuild of the area it made itself from the same points gives that area.
    if (same_points && c.status == 0 && c.after.size() == words &&
        std::equal(c.after.begin(), c.after.end(), area))
      return;
    c.valid = false;
    if (n >= 0) {
      c.k.assign(kinds, kinds + n);
      c.x.assign(xs, xs + n);
      c.y.assign(ys, ys + n);
      c.before.assign(area, area + words);
    }
    fkhqk_(kinds, xs, ys, n, area, area_capacity, status);
    if (status != 0) broken = true;
    if (n >= 0) {
      c.after.assign(area, area + words);
      c.status = status;
      c.valid = true;
    }
  }
  // Removes the kind-0 points with their labels and rebuilds the area.
  void remove_deleted() {
    compact_points_with_labels_(n, kinds, xs, ys, labels);
    rebuild();
  }
};

// Tangent data for a whole outline, sized to the room of the point arrays.
struct Tangents {
  std::vector<float> tx, ty, g, cx, cy, cl;
  SectionTangentCache runs;
  CheckSession* lender = nullptr;  // takes the arrays back when the check is done
  explicit Tangents(int room)
      : tx(room + 2), ty(room + 2), g(room + 2), cx(room + 2), cy(room + 2), cl(room + 2) {}
  // Fresh (zeroed) arrays in storage a finished check left to the session.
  Tangents(int room, CheckSession* s) : lender(s) {
    std::vector<float>* arrays[6] = {&tx, &ty, &g, &cx, &cy, &cl};
    if (s && !s->spare_tangents.empty()) {
      for (int a = 0; a < 6; ++a) *arrays[a] = std::move(s->spare_tangents.back()[a]);
      s->spare_tangents.pop_back();
    }
    for (std::vector<float>* v : arrays) v->assign(static_cast<std::size_t>(room) + 2, 0.0f);
  }
  ~Tangents() {
    if (!lender) return;
    lender->spare_tangents.push_back({std::move(tx), std::move(ty), std::move(g), std::move(cx),
                                      std::move(cy), std::move(cl)});
  }
  Tangents(const Tangents&) = delete;
  Tangents& operator=(const Tangents&) = delete;
  // The tangents of every curve run of the glyph (made once per glyph state in a session:
  // they depend on the points alone).
  void whole(Run& r) { whole(r.n, r.kinds, r.xs, r.ys, r.session); }
  // The same for the points n, kinds, xs, ys (a working copy's too), on fresh arrays.
  void whole(int n, short* kinds, float* xs, float* ys, CheckSession* s) {
    if (n <= 0) return;
    std::vector<float>* arrays[6] = {&tx, &ty, &g, &cx, &cy, &cl};
    const std::size_t used = std::min(static_cast<std::size_t>(n) + 2, tx.size());
    if (s && s->tangents_valid && s->k.size() == static_cast<std::size_t>(n) &&
        std::equal(s->k.begin(), s->k.end(), kinds) && std::equal(s->x.begin(), s->x.end(), xs) &&
        std::equal(s->y.begin(), s->y.end(), ys) && s->tangents[0].size() == used) {
      for (int a = 0; a < 6; ++a) std::copy(s->tangents[a].begin(), s->tangents[a].end(), arrays[a]->begin());
      return;
    }
    if (!s) {
      process_curve_runs_(n, kinds, xs, ys, tx.data(), ty.data(), g.data(), cx.data(),
                          cy.data(), cl.data());
      return;
    }
    // process_curve_runs_'s walk over the runs, each run's solve kept for the session
    for (int i = 1, start = 1; i <= n;) {
      if (kinds[i - 1] == kStart) start = i;
      if (kinds[i - 1] != kCurve || i < 2) {
        ++i;
        continue;
      }
      const int a = i - 1;
      int j = i;
      while (j + 1 <= n && kinds[j] == kCurve) ++j;
      const int b = (j + 1 <= n && kinds[j] >= kCorner) ? j + 1 : j;
      if (b - a > 1)
        s->runs.solve(a, b, start, n, kinds, xs, ys, tx.data(), ty.data(), g.data(), cx.data(),
                      cy.data(), cl.data());
      i = b + 1;
    }
    s->k.assign(kinds, kinds + n);
    s->x.assign(xs, xs + n);
    s->y.assign(ys, ys + n);
    for (int a = 0; a < 6; ++a) s->tangents[a].assign(arrays[a]->begin(), arrays[a]->begin() + used);
    s->tangents_valid = true;
  }
  // The tangents of curve run a .. b of contour f .. l after an edit of its points: the
  // cache recomputes only as far as the edit reaches (the routine's values exactly).
  void section(Run& r, int a, int b, int f, int l) {
    SectionTangentCache& c = r.session ? r.session->runs : runs;
    c.compute(a, b, f, l, r.kinds, r.xs, r.ys, tx.data(), ty.data(), g.data(), cx.data(),
              cy.data(), cl.data());
  }
  void contour(Run& r, int f, int l) {
    if (!r.session || l <= f) {
      curve_tangents_(f, l, r.kinds, r.xs, r.ys, tx.data(), ty.data(), g.data(), cx.data(),
                      cy.data(), cl.data());
      return;
    }
    // curve_tangents_'s walk over the contour's runs, each run's solve kept for the session
    for (int a = f, i = f + 1; i <= l; ++i) {
      if (r.kinds[i - 1] != kCurve || i == l) {
        if (i - a > 1)
          r.session->runs.solve(a, i, f, l, r.kinds, r.xs, r.ys, tx.data(), ty.data(), g.data(),
                                cx.data(), cy.data(), cl.data());
        a = i;
      }
    }
    section_end_tangent_(f, l, f, l, r.kinds, r.xs, r.ys, cx.data(), cy.data(), cl.data());
  }
  // Tangent at point i (from 1); at a corner point that ends a curve, its arrival tangent.
  void arrival(const Run& r, int i, float& ux, float& uy) const {
    if (r.k(i) == kCorner && i >= 3) {
      ux = g[i - 3];
      uy = g[i - 2];
    } else {
      ux = tx[i - 1];
      uy = ty[i - 1];
    }
  }
};

// The points of one contour, to tell whether a pass changed it.
struct ContourState {
  std::vector<short> k;
  std::vector<float> x, y;
  void take(const Run& r, int f, int l) {
    k.assign(r.kinds + f - 1, r.kinds + l);
    x.assign(r.xs + f - 1, r.xs + l);
    y.assign(r.ys + f - 1, r.ys + l);
  }
  bool same(const Run& r, int f, int l) const {
    return static_cast<std::size_t>(l - f + 1) == k.size() &&
           std::equal(k.begin(), k.end(), r.kinds + f - 1) &&
           std::equal(x.begin(), x.end(), r.xs + f - 1) && std::equal(y.begin(), y.end(), r.ys + f - 1);
  }
};

// The checks of the dispatchers (each over the arrays of one call).
void flat_curves(Run& r);
void single_tangent_points(Run& r);
void extreme_points(Run& r);
void aligned_straight_lines(Run& r);
void narrow_same(Run& r);
void narrow_different(Run& r);
void curve_point_distribution(Run& r);
void single_start_points(Run& r);
void open_contours(Run& r);
void identical_contours(Run& r);
void sequence_of_contours(Run& r);
void sense_of_rotation(Run& r);
void intersecting_contours(Run& r);
void self_overlapping_contours(Run& r);
void tiny_contours(Run& r);
void start_points(Run& r);
void peaks(Run& r);
void empty_contours(Run& r);
void zigzags(Run& r);
void unclosed_contours(Run& r);

// The extreme-point improvement over every contour with tolerance T (percent).
void improve_extrema(Run& r, float T);

}  // namespace qk_check
