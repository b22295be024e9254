// The QK outline checks: entry points, dispatchers and the checks of contours, curves,
// straight lines, zigzags and crossings.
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

using corvex::Locked;

void add_error_mark_(float* mark_x, float* mark_y, int* mark_code, const int& capacity,
                     int& count, const float& x, const float& y, const int& code) {
  if (count < 0) count = 0;
  if (count >= capacity) return;
  for (int i = 0; i < count; ++i)
    if (mark_x[i] == x && mark_y[i] == y && mark_code[i] == code) return;
  mark_x[count] = x;
  mark_y[count] = y;
  mark_code[count] = code;
  ++count;
}

void compact_points_with_labels_(int& n, short* kinds, float* x, float* y,
                                 std::int16_t* labels) {
  int w = 0;
  for (int i = 0; i < n; ++i) {
    if (kinds[i] == 0) continue;
    kinds[w] = kinds[i];
    x[w] = x[i];
    y[w] = y[i];
    labels[w] = labels[i];
    ++w;
  }
  n = w;
}

namespace {

// The text of a format whose only conversions are %d, as vsnprintf writes it; false for
// any other conversion or a text that does not fit (the caller formats it then).
bool format_integers(char* out, std::size_t size, const char* format, va_list args) {
  std::size_t n = 0;
  for (const char* p = format;; p += 2) {
    // the text up to the next conversion (or the end) as it stands
    const char* mark = std::strchr(p, '%');
    const std::size_t text = mark ? static_cast<std::size_t>(mark - p) : std::strlen(p);
    if (n + text + 1 > size) return false;
    std::memcpy(out + n, p, text);
    n += text;
    if (!mark) break;
    p = mark;
    if (p[1] != 'd') return false;
    const int v = va_arg(args, int);
    // the digits from the lowest on, of the magnitude (as unsigned: INT_MIN too)
    char digits[12];
    int count = 0;
    unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    do {
      digits[count++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    if (n + static_cast<std::size_t>(count) + (v < 0 ? 1 : 0) + 1 >= size) return false;
    if (v < 0) out[n++] = '-';
    while (count > 0) out[n++] = digits[--count];
  }
  out[n] = '\0';
  return true;
}

void message(const char* format, ...) __attribute__((format(printf, 1, 2)));
void message(const char* format, ...) {
  if (!p_msg_procedure) return;
  char buffer[512];
  va_list args, copy;
  va_start(args, format);
  va_copy(copy, args);
  if (!format_integers(buffer, sizeof buffer, format, copy))
    std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(copy);
  va_end(args);
  p_msg_procedure(256, buffer);
}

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

// The session of a call: the thread's kept one where no call holds it, with nothing known.
class SessionLease {
 public:
  SessionLease() {
    thread_local CheckSession kept;
    thread_local bool held = false;
    if (!held) {
      kept.forget();
      held = true;
      held_ = &held;
      session_ = &kept;
    } else {
      own_ = std::make_unique<CheckSession>();
      session_ = own_.get();
    }
  }
  ~SessionLease() {
    if (held_) *held_ = false;
  }
  SessionLease(const SessionLease&) = delete;
  SessionLease& operator=(const SessionLease&) = delete;
  CheckSession& get() { return *session_; }

 private:
  CheckSession* session_ = nullptr;
  bool* held_ = nullptr;
  std::unique_ptr<CheckSession> own_;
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

// --- contour checks ---------------------------------------------------------------

void single_start_points(Run& r) {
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
  const float limit = r.t2 * r.t2;
  for (int a = 1; a < m; ++a) {
    int fa, la;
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
  double signed_sum = 0;
  for (std::size_t i = 0; i < m; ++i) {
    const std::size_t k = (i + 1) % m;
    signed_sum += px[i] * py[k] - px[k] * py[i];
  }
  if (m < 4 || budget <= 0) return std::fabs(signed_sum) / 2;
  for (std::size_t i = 0; i + 2 < m; ++i) {
    const double ax = px[i], ay = py[i], bx = px[i + 1], by = py[i + 1];
    for (std::size_t k = i + 2; k < m; ++k) {
      if (--tests < 0) return std::fabs(signed_sum) / 2;
      if (i == 0 && k == m - 1) continue;  // the edge before the first point
      const std::size_t k1 = (k + 1) % m;
      const double cx = px[k], cy = py[k], dx = px[k1], dy = py[k1];
      const double den = (bx - ax) * (dy - cy) - (by - ay) * (dx - cx);
      if (den == 0) continue;
      const double s = ((cx - ax) * (dy - cy) - (cy - ay) * (dx - cx)) / den;
      const double t = ((cx - ax) * (by - ay) - (cy - ay) * (bx - ax)) / den;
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
    if (!(r.t5 * 10000.0f > a)) continue;
    // A contour that crosses itself (a figure eight) is tiny only when its loops are.
    if (l - f >= 4 && !open) {
      std::vector<double> px, py;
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
      if (r.correct) std::reverse(r.labels + f, r.labels + l - 1);
    };
    if (turned) turn();
    move_start_point_(f, l, k, x, y);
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
      const int next = p == l ? f + 1 : p + 1;
      const int prev = p == f + 1 ? l : p - 1;
      auto plain = [&](int i) { return r.k(i) != kTangent && r.k(i) != kCorner; };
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
    if (!(std::fabs(d) <= r.t3 && std::fabs(angle) <= 0.17f)) continue;
    message("aligned straight lines at dig  %d", r.label(L));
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
    const int len = l - f;  // points f + 1 .. l, taken round
    auto at = [&](int w) { return f + 1 + (w % len); };
    for (int w = 0; w < len;) {
      const int p0 = at(w), p1 = at(w + 1), p2 = at(w + 2), p3 = at(w + 3);
      const float x0 = r.x(p0), y0 = r.y(p0), x1 = r.x(p1), y1 = r.y(p1);
      const float x2 = r.x(p2), y2 = r.y(p2), x3 = r.x(p3), y3 = r.y(p3);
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
        zig = std::fabs(d2) <= r.t2 && std::fabs(d3) <= r.t2;
      }
      if (zig) {
        r.mark_point(p1, 30);
        r.mark_point(p2, 30);
        message("zigzag at dig %d/%d", r.label(p1), r.label(p2));
        w += 3;
      } else {
        ++w;
      }
    }
  }
  if (r.correct && r.mcount > marks_before)
    message("zigzag(s) could NOT be corrected automatically");
}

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

// --- narrow points ----------------------------------------------------------------

struct NarrowList {
  std::vector<int> entries;  // +m: pair (m - 1, m) of equal kinds, -m: of unequal kinds
  int same = 0, different = 0;
};

// Contours as start positions (from 1) and last points.
void contour_bounds(const Run& r, std::vector<int>& first, std::vector<int>& last) {
  first.clear();
  last.clear();
  for (int i = 1; i <= r.n; ++i)
    if (r.k(i) == kStart) first.push_back(i);
  for (std::size_t c = 0; c < first.size(); ++c)
    last.push_back(c + 1 < first.size() ? first[c + 1] - 1 : r.n);
}

void find_narrow_points(const Run& r, const std::vector<int>& first, const std::vector<int>& last,
                        NarrowList& list) {
  list.entries.clear();
  list.same = list.different = 0;
  const float t = r.t2;
  auto near = [&](int a, int b) {
    return std::fabs(r.x(a) - r.x(b)) <= t && std::fabs(r.y(a) - r.y(b)) <= t;
  };
  auto record = [&](int m, int partner) {
    if (r.k(partner) == r.k(m)) {
      list.entries.push_back(m);
      ++list.same;
      return true;
    }
    list.entries.push_back(-m);
    ++list.different;
    return false;
  };
  for (std::size_t c = 0; c < first.size(); ++c) {
    const int f = first[c], l = last[c];
    int count = l - f + 1;
    if (count <= 4) continue;
    bool closing_same = false;
    if (near(l, f + 1)) {
      --count;
      closing_same = record(f + 1, l);
    }
    int j = closing_same ? f + 2 : f + 1;
    while (count > 4 && j + 1 <= l - 1) {
      if (near(j, j + 1)) {
        --count;
        if (record(j + 1, j)) ++j;  // after a pair of equal kinds skip one more point
      }
      ++j;
    }
    if (!closing_same && count > 4 && j <= l - 1 && near(l - 1, l)) record(l, l - 1);
  }
}

int merge_narrow(Run& r, const std::vector<int>& first, const std::vector<int>& last,
                  const NarrowList& list, bool different_check) {
  Tangents t(r.capacity, r.session);
  if (r.n > 1) t.whole(r);
  std::vector<int> contour_of(static_cast<std::size_t>(r.n) + 2, -1);
  for (std::size_t c = 0; c < first.size(); ++c)
    for (int i = first[c]; i <= last[c]; ++i) contour_of[i] = static_cast<int>(c);
  std::vector<char> moved_start(first.size(), 0);
  int merged = 0;
  for (const int e : list.entries) {
    const int m = std::abs(e);
    const int c = contour_of[m];
    if (c < 0) continue;
    const int f = first[c], l = last[c];
    const bool closing = m == f + 1;  // the pair (f, f + 1) is never searched
    const int k = closing ? l : m - 1;
    if (r.k(k) == 0 || r.k(m) == 0) continue;  // already merged away
    const bool unequal = e < 0;
    if (!different_check && unequal && !(r.x(k) == r.x(m) && r.y(k) == r.y(m))) continue;
    const short kk = r.k(k), km = r.k(m);
    if (kk == kCurve && km == kCurve) {
      float jx, jy, r1, c1x, c1y, r2, c2x, c2y;
      int status = 1;
      tangent_pair_intersection_(r.x(k), r.y(k), t.tx[k - 1], t.ty[k - 1], r.x(m), r.y(m),
                                 t.tx[m - 1], t.ty[m - 1], jx, jy, r1, c1x, c1y, r2, c2x, c2y,
                                 status);
      if (status != 0) {
        jx = (r.x(k) + r.x(m)) / 2;
        jy = (r.y(k) + r.y(m)) / 2;
      }
      r.x(k) = jx;
      r.y(k) = jy;
    } else if (!unequal) {
      r.x(k) = (r.x(k) + r.x(m)) / 2;
      r.y(k) = (r.y(k) + r.y(m)) / 2;
      if (kk == kTangent) r.k(k) = kCurve;
    } else {
      if (different_check) {
        if (kk == kCurve || (kk == kTangent && km == kCorner)) {
          r.x(k) = r.x(m);
          r.y(k) = r.y(m);
        }
      } else {
        r.x(k) = (r.x(k) + r.x(m)) / 2;
        r.y(k) = (r.y(k) + r.y(m)) / 2;
      }
      r.k(k) = kCorner;
    }
    // The edit guard rounds the coordinates at the end: the next pass sees them so.
    r.x(k) = round_half_away(r.x(k));
    r.y(k) = round_half_away(r.y(k));
    if (closing) {
      r.x(f) = r.x(k);
      r.y(f) = r.y(k);
    }
    // remove the second point of the pair
    if (m == l) {
      // the point before becomes the closing point; the start point takes its place
      r.x(f) = r.x(m - 1);
      r.y(f) = r.y(m - 1);
      moved_start[c] = 1;
    }
    r.k(m) = 0;
    ++merged;
  }
  if (merged == 0) return 0;
  // The labels move with their points.
  compact_points_with_labels_(r.n, r.kinds, r.xs, r.ys, r.labels);
  r.rebuild();
  if (r.broken) return merged;
  for (std::size_t c = 0; c < moved_start.size(); ++c) {
    if (!moved_start[c]) continue;
    int f, l;
    if (r.contour(static_cast<int>(c) + 1, f, l)) move_start_point_(f, l, r.kinds, r.xs, r.ys);
  }
  r.rebuild();
  return merged;
}

void narrow_points(Run& r, bool different_check) {
  const int marks_before = r.mcount;
  // working storage, every entry set for the pass at hand
  thread_local std::vector<int> first, last;
  thread_local NarrowList list;
  for (int pass = 0; pass < 100 && !r.broken; ++pass) {
    contour_bounds(r, first, last);
    find_narrow_points(r, first, last, list);
    for (const int e : list.entries) {
      const int m = std::abs(e);
      if (e > 0) {
        r.mark_point(m, 10);
        message("narrow point (same label) at dig %d", m);
      } else if (different_check) {
        r.mark_point(m, 10);
        message("narrow point (different label) at dig %d", m);
      }
    }
    if (!r.correct) break;
    if (list.entries.empty()) break;
    // Repeat while a pass merges anything, so that pairs made by a merge are merged
    // too and a second run finds nothing left to do.
    if (merge_narrow(r, first, last, list, different_check) == 0) break;
  }
  r.rebuild();
  if (!r.correct) return;
  const int added = r.mcount - marks_before;
  if (added <= 0) return;
  if (different_check)
    message(added == 1 ? "narrow point (different label) corrected"
                       : "narrow points (different label) corrected");
  else
    message(added == 1 ? "narrow point (same label) corrected" : "narrow points (same label) corrected");
}

void narrow_same(Run& r) { narrow_points(r, false); }
void narrow_different(Run& r) { narrow_points(r, true); }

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
      for (int y = 1; y <= m; ++y)
        if (!placed[y] && depth[y] % 2 == 0 && in(y, c) && (best == 0 || depth[y] > depth[best]))
          best = y;
      if (best == 0) break;
      place_with_inner(best);
    }
    place_with_inner(c);
  }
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
    colours.push_back(r.area[2 + 6 * (c - 1) + 4]);
    for (int i = f; i <= l; ++i) {
      k.push_back(r.k(i));
      x.push_back(r.x(i));
      y.push_back(r.y(i));
      labels.push_back(r.labels[i - 1]);
    }
  }
  const int total = static_cast<int>(k.size());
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

// --- extreme points ---------------------------------------------------------------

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

struct Extrema {
  Run& r;
  Tangents& t;
  int f, l;
  float tolerance;

  void tangent_at(int i, float& ux, float& uy) const { t.arrival(r, i, ux, uy); }
  void section_tangents(int a, int b) { t.section(r, a, b, f, l); }
  // Extreme point E between j and j + 1: status 1 an x extreme, 2 or 3 a y extreme,
  // 0 none.
  [[gnu::flatten]] int find(int j, float& ex, float& ey) const {
    float t0x = t.tx[j - 1], t0y = t.ty[j - 1], t1x, t1y;
    tangent_at(j + 1, t1x, t1y);
    int status = (t0x * t1x < 0 ? 1 : 0) + (t0y * t1y < 0 ? 2 : 0);
    if (status == 0) return 0;
    float jx, jy, r1, c1x, c1y, r2, c2x, c2y;
    int degenerate = 1;
    tangent_pair_intersection_(r.x(j), r.y(j), t0x, t0y, r.x(j + 1), r.y(j + 1), t1x, t1y, jx, jy,
                               r1, c1x, c1y, r2, c2x, c2y, degenerate);
    if (degenerate != 0) return 0;
    const float cx = t.cx[j - 1], cy = t.cy[j - 1];
    if (status == 1) {
      if (cx * t0x > 0) {
        ex = c2x + (cy < 0 ? -1.0f : 1.0f) * r2;
        ey = c2y;
      } else {
        ex = c1x + (t0y < 0 ? -1.0f : 1.0f) * r1;
        ey = c1y;
      }
    } else if (t0y * cy > 0) {
      ex = c2x;
      ey = c2y - (cx < 0 ? -1.0f : 1.0f) * r2;
    } else {
      ex = c1x;
      ey = c1y - (t0x < 0 ? -1.0f : 1.0f) * r1;
    }
    return std::isfinite(ex) && std::isfinite(ey) ? status : 0;
  }
  // The tangent at curve point i already runs along the axis of the extreme (within the
  // angle that ends the passes, about 2.56 degrees): the point is the extreme point.
  bool settled(int i, int status) const {
    const float along = status == 1 ? t.tx[i - 1] : t.ty[i - 1];
    return std::fabs(along) <= 0.0447f;
  }
  bool insert_after(int j, float ex, float ey, int& b) {
    if (r.n + 1 >= r.capacity) return false;  // the arrays are full: the section stays
    // no point that the narrow-point checks would merge with a neighbour
    auto narrow = [&](int i) { return std::fabs(ex - r.x(i)) <= r.t2 && std::fabs(ey - r.y(i)) <= r.t2; };
    if (narrow(j) || narrow(j + 1)) return false;
    const short kind = kCurve;
    int status = 0;
    insert_point_slots_(j, 1, r.n, r.capacity, &ex, &ey, &kind, r.xs, r.ys, r.kinds, status);
    if (status != 0) return false;
    for (int i = r.n; i > j + 1; --i) r.labels[i - 1] = r.labels[i - 2];
    r.labels[j] = r.labels[j - 1];
    ++b;
    ++l;
    return true;
  }
  // Moves a point to E or inserts one there; true when the outline changed.
  bool apply(int j, float ex, float ey, int status, float T, int& b) {
    const float chx = r.x(j + 1) - r.x(j), chy = r.y(j + 1) - r.y(j);
    const float chord = std::hypot(chx, chy);
    if (chord <= 0) return false;
    const float ejx = ex - r.x(j), ejy = ey - r.y(j);
    const float d = std::fabs(ejx * chx + ejy * chy) / (chord * chord) * 100.0f;
    if (T > 50) T = 100 - T;
    // The edit guard rounds what is stored: work with the rounded position, and leave a
    // point that already stands there alone.
    ex = round_half_away(ex);
    ey = round_half_away(ey);
    if ((ex == r.x(j) && ey == r.y(j)) || (ex == r.x(j + 1) && ey == r.y(j + 1))) return false;
    if (d >= T && d <= 100 - T) {
      if (ex == r.x(j) || ex == r.x(j + 1) || ey == r.y(j) || ey == r.y(j + 1)) return false;
      return insert_after(j, ex, ey, b);
    }
    if (d < T) {
      const short k = r.k(j);
      if (k == kCurve) {
        if (settled(j, status)) return false;
        r.x(j) = ex;
        r.y(j) = ey;
        return true;
      }
      if (k == kStart && r.k(l) == kCurve) {
        if (settled(j, status)) return false;
        r.x(j) = r.x(l) = ex;
        r.y(j) = r.y(l) = ey;
        return true;
      }
      if (k != kStart && d < 5) return false;
      return insert_after(j, ex, ey, b);
    }
    if (r.k(j + 1) == kCurve) {
      if (settled(j + 1, status)) return false;
      r.x(j + 1) = ex;
      r.y(j + 1) = ey;
      if (j + 1 == l) {
        r.x(f) = ex;
        r.y(f) = ey;
      }
      return true;
    }
    if (d > 95) return false;
    return insert_after(j, ex, ey, b);
  }
  bool try_at(int j, float T, int& b) {
    float ex, ey;
    const int status = find(j, ex, ey);
    return status != 0 && apply(j, ex, ey, status, T, b);
  }
  // One section a .. b (b grows with every point inserted); true when anything changed.
  bool section(int a, int& b) {
    if (b == a + 2 && r.x(a) == r.x(b) && r.y(a) == r.y(b)) return false;
    bool changed = false;
    section_tangents(a, b);
    if (a == f && b == l) {
      float e1x, e1y, e2x, e2y;
      const int s1 = find(a, e1x, e1y), s2 = find(b - 1, e2x, e2y);
      if (s1 != 0 && s2 != 0) {
        changed |= apply(b - 1, e2x, e2y, s2, 0, b);
        changed |= apply(a, e1x, e1y, s1, 0, b);
        section_tangents(a, b);
      }
    }
    for (int pass = 0; pass < 10; ++pass) {
      for (int j = a; j <= b - 1; ++j) {
        if (try_at(j, tolerance, b)) {
          changed = true;
          section_tangents(a, b);
        }
      }
      bool due = false;
      for (int j = a + 1; j <= b - 1 && !due; ++j) {
        const bool rev = (r.x(j) - r.x(j - 1)) * (r.x(j + 1) - r.x(j)) < 0 ||
                         (r.y(j) - r.y(j - 1)) * (r.y(j + 1) - r.y(j)) < 0;
        const float ax = std::fabs(t.tx[j - 1]);
        due = rev && ax < 0.999f && ax > 0.0447f;
      }
      if (!due) break;
    }
    return changed;
  }
  bool contour() {
    bool changed = false;
    for (int i = f; i < l;) {
      if (r.k(i + 1) != kCurve) {
        ++i;
        continue;
      }
      int b = i + 1;
      while (b < l && r.k(b) == kCurve) ++b;
      changed |= section(i, b);
      i = b;
    }
    return changed;
  }
};

// The extreme-point improvement over every contour with tolerance T (percent). The
// sweeps over a contour repeat until one changes nothing, so that a second run finds
// nothing left to do.
void improve_extrema(Run& r, float T) {
  Tangents t(r.capacity, r.session);
  t.whole(r);
  thread_local ContourState before;  // (its storage kept from call to call)
  bool rebuilt = false;
  for (int j = 1; j <= r.contours() && !r.broken; ++j) {
    int f, l;
    if (!r.contour(j, f, l) || l - f < 2) continue;
    const int n0 = r.n;
    before.take(r, f, l);
    Extrema e{r, t, f, l, T};
    for (int sweep = 0; sweep < 20 && e.contour(); ++sweep) {
    }
    // the headers anew where the contour changed (see curve_point_distribution)
    if (!rebuilt || r.n != n0 || !before.same(r, f, e.l)) r.rebuild();
    rebuilt = true;
  }
}

void extreme_points(Run& r) {
  if (!r.correct) return;
  improve_extrema(r, r.t1);
  message("improved extreme points if possible");
}

// --- curve point distribution ------------------------------------------------------

constexpr float kPi = 3.1415926f, kTwoPi = 6.28318f;
constexpr int kTargetCapacity = 100;

}  // namespace

void angle_difference_(const float& a, const float& b, float& difference) {
  float u = a, v = b;
  if (std::fabs(u - v) > kPi) {
    if (u < 0) u += kTwoPi;
    if (v < 0) v += kTwoPi;
  }
  float d = u - v;
  if (d > kPi) d -= kTwoPi;
  if (d < -kPi) d += kTwoPi;
  difference = d;
}

void target_angles_(const float& start, const float& end, const int& direction, float* list,
                    int& count, const int& capacity) {
  constexpr float kStep = 0.523599f, kQuarter = 1.5707963f, kFull = 6.2831855f, kNear = 1e-4f;
  count = 0;
  auto put = [&](float v) {
    if (count < capacity) list[count++] = v;
  };
  put(start);
  float a0 = start < 0 ? start + kFull : start;
  float a1 = end < 0 ? end + kFull : end;
  // k evenly spaced angles between a0 and t, then t; k is one less when the gap is a
  // whole number of steps
  auto fill = [&](float t) {
    const float q = std::fabs(t - a0) / kStep;
    int k = static_cast<int>(std::floor(q));
    if (q - static_cast<float>(k) < kNear) --k;
    if (static_cast<float>(k + 1) - q < kNear) k = static_cast<int>(std::lround(q)) - 1;
    for (int i = 1; i <= k; ++i) put(a0 + (t - a0) * static_cast<float>(i) / static_cast<float>(k + 1));
    put(t);
    a0 = t;
  };
  if (direction > 0) {
    if (a1 <= a0) a1 += kFull;
    for (int i = 1; i <= 12; ++i) {
      float t = std::min(kQuarter * static_cast<float>(i), a1);
      if (a1 - t < kNear) t = a1;  // an end within rounding of a quarter is that quarter
      if (t <= a0) continue;
      fill(t);
      if (t >= a1) break;
    }
  } else if (direction < 0) {
    if (a1 >= a0) a0 += kFull;
    for (int i = 1; i <= 12; ++i) {
      float t = std::max(3.0f * kFull - kQuarter * static_cast<float>(i), a1);
      if (t - a1 < kNear) t = a1;
      if (t >= a0) continue;
      fill(t);
      if (t <= a1) break;
    }
  }
  for (int i = 0; i < count; ++i) {
    if (list[i] > kPi) list[i] -= kFull;
    if (list[i] > kPi) list[i] -= kFull;
  }
}

namespace {

float angle_diff(float a, float b) {
  float d;
  angle_difference_(a, b, d);
  return d;
}

// What a chord's biarc fit reads: its two points, the tangents at both ends, its direction.
constexpr std::size_t kChordInputs = 10;

struct ChordData {
  bool biarc = false;
  float c1x = 0, c1y = 0, r1 = 0, c2x = 0, c2y = 0, r2 = 0;
  int s = 0;        // turning direction, 0 no regular bend
  float delta = 0;  // turning angle of the two tangents
  bool arc_made = false;   // the biarc (biarc, centres and radii) is made
  bool turn_made = false;  // the turn (direction and angle) is made
};

// The angles of the tangents met so far, by the bits of their two values (std::atan2 is
// a function of its arguments alone: an angle met again is taken over). Each slot holds
// the last one that fell into it.
class AngleMemo {
 public:
  float operator()(float y, float x) {
    if (keys_.empty()) {
      // the empty slots' key stands for two NaNs: their slots hold their angle
      keys_.assign(kSlots, ~std::uint64_t{0});
      float nan;
      const std::uint32_t all = ~std::uint32_t{0};
      std::memcpy(&nan, &all, sizeof nan);
      values_.assign(kSlots, std::atan2(nan, nan));
    }
    std::uint32_t by, bx;
    std::memcpy(&by, &y, sizeof by);
    std::memcpy(&bx, &x, sizeof bx);
    const std::uint64_t key = std::uint64_t{by} << 32 | bx;
    const std::size_t slot = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> (64 - kSlotBits));
    if (keys_[slot] == key) return values_[slot];
    const float v = std::atan2(y, x);
    keys_[slot] = key;
    values_[slot] = v;
    return v;
  }

 private:
  static constexpr int kSlotBits = 14;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  std::vector<std::uint64_t> keys_;
  std::vector<float> values_;
};

// Work storage of the curve point distribution, kept over its runs and contours.
struct DistributionScratch {
  AngleMemo angle;
  // The biarc fits of the chords (by first point) as the tangents and points now stand:
  // valid where the stamp is the current one. Each fit keeps the values it was made from
  // (the chord's points, its end tangents and its direction), so that a fit whose values
  // came back after an edit elsewhere is taken over instead of made again.
  std::vector<ChordData> chords;
  std::vector<std::array<float, kChordInputs>> inputs;  // compared to the bit
  std::vector<unsigned> stamps;
  unsigned stamp = 1;
  std::size_t stamped = 0;  // the stamps of the present call lie before this one
  // No fit is known any more (storage taken over from an earlier call).
  void forget_fits() {
    std::fill(stamps.begin(), stamps.begin() + static_cast<std::ptrdiff_t>(stamped), 0u);
    stamped = 0;
    stamp = 1;
  }
  std::vector<float> sx, sy, sa, targets, nx, ny, th;
  std::vector<std::pair<int, int>> tried;  // old point, new point of its chord
  std::vector<short> sk;
  std::vector<std::int16_t> sl;
  struct SavedTangents {
    int from = 0;
    std::vector<float> v[6];
  } saved;
  // a section walk's keys before and after, its labels before
  std::vector<std::uint32_t> key, key_after;
  std::vector<std::int16_t> labels_before;
  // the contour as it was, and before each pass
  std::vector<short> k0;
  std::vector<float> x0, y0;
  std::vector<std::int16_t> l0;
  std::vector<ContourState> states = std::vector<ContourState>(16);
};

struct Distribution {
  Run& r;
  Tangents& t;
  int f, l;   // the contour
  int a, b;   // the section
  float T2, T3;
  float settle;  // how far a new point may lie from the old one and still count as it
  DistributionScratch& w;
  FixedWalks& fixed;
  bool keyed;  // the walks read nothing but what walk_key holds
  // The walk over the present section: the point count it began with, the most points
  // beyond that a room test asked for, whether it wrote the end mark.
  int n_start = 0;
  int need = std::numeric_limits<int>::min();
  bool sentinel = false;

  void section_tangents() {
    forget_chords();
    t.section(r, a, b, f, l);
  }
  // The tangents or points changed: the kept chord fits no longer hold.
  void forget_chords() { ++w.stamp; }
  // The section's tangent data (points a - 1 .. b), kept at the start of a run: the
  // section's tangents depend on its points alone, so a run that puts its old points back
  // takes them back too instead of computing them anew.
  using SavedTangents = DistributionScratch::SavedTangents;
  void save_tangents(SavedTangents& s, int to) const {
    s.from = std::max(a - 1, 1);
    const std::vector<float>* arrays[6] = {&t.tx, &t.ty, &t.g, &t.cx, &t.cy, &t.cl};
    for (int k = 0; k < 6; ++k)
      s.v[k].assign(arrays[k]->begin() + (s.from - 1), arrays[k]->begin() + to);
  }
  void restore_tangents(const SavedTangents& s) {
    std::vector<float>* arrays[6] = {&t.tx, &t.ty, &t.g, &t.cx, &t.cy, &t.cl};
    for (int k = 0; k < 6; ++k)
      std::copy(s.v[k].begin(), s.v[k].end(), arrays[k]->begin() + (s.from - 1));
    forget_chords();
  }
  // Arrival tangent at i: at a corner point the curve's own (aux), else the tangent.
  void end_tangent(int i, float& ux, float& uy) const { t.arrival(r, i, ux, uy); }
  float end_angle(int i) const {
    float ux, uy;
    end_tangent(i, ux, uy);
    return w.angle(uy, ux);
  }
  // The chord from point j, fitted anew only when the tangents or points changed since:
  // its turn where `turn` asks for it, its biarc where `arc` does (the section's walk reads
  // the bends and turns alone, the deviation test the arcs alone).
  // (The reference holds until the next call: a later chord may grow the storage.)
  const ChordData& chord(int j, bool arc = true, bool turn = true) {
    const std::size_t at = static_cast<std::size_t>(j);
    if (at >= w.stamps.size()) {
      w.stamps.resize(at + 1, 0);
      w.chords.resize(at + 1);
      w.inputs.resize(at + 1);
    }
    ChordData& c = w.chords[at];
    if (at >= w.stamped) w.stamped = at + 1;
    if (w.stamps[at] != w.stamp) {
      const float t0x = t.tx[j - 1], t0y = t.ty[j - 1];
      float t1x, t1y;
      end_tangent(j + 1, t1x, t1y);
      const float values[kChordInputs] = {r.x(j), r.y(j), r.x(j + 1), r.y(j + 1), t0x, t0y,
                                          t1x,    t1y,    t.cx[j - 1], t.cy[j - 1]};
      float* kept = w.inputs[at].data();
      if (w.stamps[at] == 0 || std::memcmp(values, kept, sizeof values) != 0) {
        c = ChordData{};
        std::memcpy(kept, values, sizeof values);
      }
      w.stamps[at] = w.stamp;
    }
    if (turn && !c.turn_made) fit_turn(w.inputs[at].data(), c, w.angle);
    if (arc && !c.arc_made) fit_arc(w.inputs[at].data(), c);
    return c;
  }
  // The values as chord() gathers them: the chord's points, the end tangents, the chord's
  // direction.
  [[gnu::flatten]] static void fit_turn(const float* v, ChordData& c, AngleMemo& angle) {
    const float t0x = v[4], t0y = v[5], t1x = v[6], t1y = v[7];
    float s0, s1, k0, k1;
    tangent_side_test_(v[8], v[9], t0x, t0y, t1x, t1y, s0, s1, k0, k1, c.s);
    c.delta = angle(t0x * t1y - t0y * t1x, t0x * t1x + t0y * t1y);
    c.turn_made = true;
  }
  [[gnu::flatten]] static void fit_arc(const float* v, ChordData& c) {
    float jx, jy;
    int status = 1;
    tangent_pair_intersection_(v[0], v[1], v[4], v[5], v[2], v[3], v[6], v[7], jx, jy, c.r1,
                               c.c1x, c.c1y, c.r2, c.c2x, c.c2y, status);
    c.biarc = status == 0 && std::isfinite(c.r1) && std::isfinite(c.r2);
    c.arc_made = true;
  }
  // Shifts the points from position `from` to the end by `by` places (both ways).
  void shift_tail(int from, int by) {
    forget_chords();
    sentinel = true;
    const int count = r.n - from + 1;
    if (count > 0 && by != 0) {
      std::memmove(r.kinds + from - 1 + by, r.kinds + from - 1, sizeof(short) * count);
      std::memmove(r.xs + from - 1 + by, r.xs + from - 1, sizeof(float) * count);
      std::memmove(r.ys + from - 1 + by, r.ys + from - 1, sizeof(float) * count);
      std::memmove(r.labels + from - 1 + by, r.labels + from - 1, sizeof(std::int16_t) * count);
    }
    r.n += by;
    l += by;
    b += by;
    if (r.n < r.capacity) r.kinds[r.n] = 0;
  }
  // Run q .. o (o moves with the points), direction dir. Status 0 done or left alone,
  // 1 restored at a limit, 2 no room.
  int run(int q, int& o, int dir) {
    const int n = o - q + 1;
    if (dir == 0 || n > 100 || n < 2) return 0;
    float D = T2 * T2, Dmin = 0.0025f * T2 * T2, Rbig = 5 * T2, Rsmall = 2 * T2;
    if (q == f && o == l) {
      float x0, x1, y0, y1;
      const int count = l - f + 1;
      weite_(r.xs + f - 1, count, x0, x1);
      weite_(r.ys + f - 1, count, y0, y1);
      const float w = std::min(x1 - x0, y1 - y0) / 4;
      if (w < T2) {
        D = w * w;
        Dmin = 0.0025f * w * w;
        Rbig = 5 * w;
        Rsmall = w / 2;
      }
    }
    // the run as it was: positions, kinds, labels and tangent angles (unwrapped)
    std::vector<float>&sx = w.sx, &sy = w.sy, &sa = w.sa;
    std::vector<short>& sk = w.sk;
    std::vector<std::int16_t>& sl = w.sl;
    sx.resize(n);
    sy.resize(n);
    sa.resize(n);
    sk.resize(n);
    sl.resize(n);
    float end_raw = 0;  // the end point's own angle
    for (int i = 0; i < n; ++i) {
      sx[i] = r.x(q + i);
      sy[i] = r.y(q + i);
      sk[i] = r.k(q + i);
      sl[i] = r.labels[q + i - 1];
      const float a = i == n - 1 ? end_raw = end_angle(o)
                                 : w.angle(t.ty[q + i - 1], t.tx[q + i - 1]);
      sa[i] = i == 0 ? a : sa[i - 1] + angle_diff(a, sa[i - 1]);
    }
    const float start = sa[0];
    const float d = angle_diff(start, end_raw);
    if (!((std::fabs(d) >= 0.613f || r.k(o) == kCurve || n > 3) && (std::fabs(d) >= 0.01f || n > 2)))
      return 0;
    float list[kTargetCapacity];
    int count = 0;
    target_angles_(start, end_raw, dir, list, count, kTargetCapacity);
    if (count < 2) return 0;
    // targets unwrapped from the start angle on
    std::vector<float>& targets = w.targets;
    targets.resize(count);
    targets[0] = start;
    for (int i = 1; i < count; ++i) targets[i] = targets[i - 1] + angle_diff(list[i], list[i - 1]);
    // walk the old chords and place a point where the tangent reaches each target
    std::vector<float>&nx = w.nx, &ny = w.ny, &th = w.th;
    nx.assign(1, r.x(q));
    ny.assign(1, r.y(q));
    th.assign(1, start);
    float phi = start;
    std::size_t i = 1;
    const std::size_t last_target = targets.size() - 1;  // the end angle: point o
    for (int j = q; j < o && i < last_target; ++j) {
      const ChordData& c = chord(j);
      if (!c.biarc) return 0;
      phi += c.delta;
      float chord_angle = 0;
      bool chord_angle_made = false;
      while (i < last_target && static_cast<float>(dir) * (phi - targets[i]) >= 0) {
        const float theta = targets[i];
        float px, py;
        bool keep;
        if (std::fabs(phi - theta) < 0.01f) {
          if (j + 1 == o) {  // the end of the run
            i = last_target;
            break;
          }
          px = r.x(j + 1);
          py = r.y(j + 1);
          const bool small = std::fabs(c.r1) <= Rbig || std::fabs(c.r2) <= Rbig;
          const float dx = px - nx.back(), dy = py - ny.back();
          keep = dx * dx + dy * dy > (small ? Dmin : D);
        } else {
          if (!chord_angle_made) {
            chord_angle = w.angle(t.cy[j - 1], t.cx[j - 1]);
            chord_angle_made = true;
          }
          const bool second = static_cast<float>(dir) * angle_diff(chord_angle, theta) < 0;
          const float cx = second ? c.c2x : c.c1x, cy = second ? c.c2y : c.c1y;
          const float R = second ? c.r2 : c.r1;
          if (std::fabs(R) <= Rsmall) {
            ++i;
            continue;
          }
          px = cx + R * std::sin(theta);
          py = cy - R * std::cos(theta);
          const float dx = px - nx.back(), dy = py - ny.back();
          keep = dx * dx + dy * dy > (std::fabs(R) <= Rbig ? Dmin : D);
        }
        // a point the narrow-point checks would merge with the previous one is not kept
        const float rx = round_half_away(px), ry = round_half_away(py);
        keep = keep && !(std::fabs(rx - nx.back()) <= T2 && std::fabs(ry - ny.back()) <= T2);
        if (keep && std::isfinite(px) && std::isfinite(py)) {
          nx.push_back(rx);
          ny.push_back(ry);
          th.push_back(theta);
        }
        ++i;
      }
    }
    if (nx.size() > 1) {
      const float dx = nx.back() - r.x(o), dy = ny.back() - r.y(o);
      if (dx * dx + dy * dy <= Dmin || (std::fabs(dx) <= T2 && std::fabs(dy) <= T2)) {
        nx.pop_back();
        ny.pop_back();
        th.pop_back();
      }
    }
    nx.push_back(r.x(o));
    ny.push_back(r.y(o));
    th.push_back(targets.back());
    int m = static_cast<int>(nx.size());
    need = std::max(need, r.n - (n - m) - n_start);
    if (r.n - (n - m) >= r.capacity) return 2;
    // The tangents as they are at the start (of the section as it is now, points a - 1 ..
    // b), kept before the first new solve: until then they stay as they are.
    SavedTangents& saved = w.saved;
    bool kept = false;
    const int section_end = b;
    // New points that are the old ones (a settled run) leave the tangents as they are.
    bool same_points = m == n;
    for (int p = 1; p < m - 1 && same_points; ++p)
      same_points = r.k(q + p) == kCurve && r.x(q + p) == nx[p] && r.y(q + p) == ny[p];
    // the new points in place of the old inner ones
    shift_tail(o, m - n);
    o = q + m - 1;
    for (int p = 1; p < m - 1; ++p) {
      r.k(q + p) = kCurve;
      r.x(q + p) = nx[p];
      r.y(q + p) = ny[p];
      r.labels[q + p - 1] = sl[0];
    }
    // put old points back where the new outline strays too far from the old one
    std::vector<std::pair<int, int>>& tried = w.tried;
    for (bool first = true;; first = false) {
      // The old points whose deviation counts, each with the new point whose chord it
      // lies on: these follow from the angles alone, not from the tangents.
      tried.clear();
      bool out_of_targets = false;
      const float fd = static_cast<float>(dir);
      for (int k = 1, p = 1; k < n - 1; ++k) {
        // The first target past the old point's angle. The targets before the last one
        // found lie behind the previous old point and so behind this one when the angle
        // went on the run's way: the search goes on from there.
        if (!(k > 1 && fd * sa[k] >= fd * sa[k - 1])) p = 1;
        while (p < m && fd * (sa[k] - th[p]) >= 0) ++p;
        if (p >= m) {
          out_of_targets = true;
          break;
        }
        if (std::fabs(sa[k] - th[p]) < 0.01f || std::fabs(sa[k] - th[p - 1]) < 0.01f) continue;
        tried.emplace_back(k, p);
      }
      // An old point out of the targets ends the refinement with success, as does a run
      // with no deviation to test: no tangent decides it then.
      const bool no_test = out_of_targets || tried.empty();
      // A run whose points already stand where they would go (within the allowed
      // deviation and the rounding) keeps them: the outline settles.
      auto close = [&] {
        bool near = m == n;
        for (int p = 1; p < m - 1 && near; ++p)
          near = std::fabs(r.x(q + p) - sx[p]) <= settle && std::fabs(r.y(q + p) - sy[p]) <= settle;
        return near;
      };
      const bool settles = no_test && close();
      // (a run that settles without a test takes its old tangents back: none are solved)
      if (!(first && same_points) && !settles) {
        if (!kept) save_tangents(saved, section_end);
        kept = true;
        section_tangents();
      }
      float worst = T3;
      int worst_k = -1, worst_p = -1;
      for (std::size_t e = 0; e < (no_test ? 0 : tried.size()); ++e) {
        const auto [k, p] = tried[e];
        const int j = q + p - 1;  // chord from new point p - 1 to new point p
        const ChordData& c = chord(j, true, false);
        float dev;
        if (c.biarc) {
          const float chx = r.x(j + 1) - r.x(j), chy = r.y(j + 1) - r.y(j);
          const bool second = (sx[k] - c.c1x) * chx + (sy[k] - c.c1y) * chy > 0;
          const float cx = second ? c.c2x : c.c1x, cy = second ? c.c2y : c.c1y;
          const float R = second ? c.r2 : c.r1;
          dev = std::hypot(sx[k] - cx, sy[k] - cy) - std::fabs(R);
        } else {
          float dist, ux, uy;
          int outside;
          point_line_distance_(sx[k], sy[k], r.x(j), r.y(j), r.x(j + 1), r.y(j + 1), dist, ux, uy,
                               outside);
          dev = outside ? 0.0f : dist;
        }
        if (std::fabs(dev) > worst) {
          worst = std::fabs(dev);
          worst_k = k;
          worst_p = p;
        }
      }
      if (worst_k < 0) {
        if (settles || close()) {
          forget_chords();
          for (int p = 1; p < n - 1; ++p) {
            r.k(q + p) = sk[p];
            r.x(q + p) = sx[p];
            r.y(q + p) = sy[p];
            r.labels[q + p - 1] = sl[p];
          }
          if (kept) restore_tangents(saved);
        }
        return 0;
      }
      need = std::max(need, r.n + 1 - n_start);
      if (m >= kTargetCapacity || r.n + 1 >= r.capacity) {
        // back to the old run
        shift_tail(o, n - m);
        o = q + n - 1;
        for (int p = 1; p < n - 1; ++p) {
          r.k(q + p) = sk[p];
          r.x(q + p) = sx[p];
          r.y(q + p) = sy[p];
          r.labels[q + p - 1] = sl[p];
        }
        if (kept) restore_tangents(saved);
        return 1;
      }
      shift_tail(q + worst_p, 1);
      ++o;
      r.k(q + worst_p) = kCurve;
      r.x(q + worst_p) = sx[worst_k];
      r.y(q + worst_p) = sy[worst_k];
      r.labels[q + worst_p - 1] = sl[worst_k];
      th.insert(th.begin() + worst_p, sa[worst_k]);
      ++m;
    }
  }
  static std::uint32_t bits(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
  }
  // Everything the walk over section a .. b reads: its points and their neighbours, the
  // contour's second point and last kind where the ends look at them, the tolerances.
  void walk_key(std::vector<std::uint32_t>& k) const {
    const int lo = a > f ? a - 1 : a, hi = b < l ? b + 1 : b;
    const bool last_kind = a == f, second_point = b >= l || r.k(b + 1) < kCorner;
    k.resize(5 + 3 * static_cast<std::size_t>(hi - lo + 1) + (last_kind ? 1 : 0) +
             (second_point ? 3 : 0));
    std::uint32_t* w = k.data();
    *w++ = (a == f ? 1u : 0u) | (b == l ? 2u : 0u) | (a > f ? 4u : 0u);
    *w++ = bits(T2);
    *w++ = bits(T3);
    *w++ = bits(settle);
    *w++ = static_cast<std::uint32_t>(hi - lo);
    for (int i = lo; i <= hi; ++i) {
      *w++ = static_cast<std::uint16_t>(r.k(i));
      *w++ = bits(r.x(i));
      *w++ = bits(r.y(i));
    }
    if (last_kind) *w++ = static_cast<std::uint16_t>(r.k(l));
    if (second_point) {
      *w++ = static_cast<std::uint16_t>(r.k(f + 1));
      *w++ = bits(r.x(f + 1));
      *w++ = bits(r.y(f + 1));
    }
  }
  // Every curve section of the contour; false when a run ended the work on it. A section
  // whose state a walk already left unchanged is left as it is.
  bool contour() {
    std::uint64_t key_hash = 0;  // of the present section's key
    for (int i = f; i < l;) {
      if (r.k(i + 1) != kCurve) {
        ++i;
        continue;
      }
      a = i;
      b = i + 1;
      while (b < l && r.k(b) == kCurve) ++b;
      if (keyed) {
        walk_key(w.key);
        key_hash = FixedWalks::hash(w.key);
        const FixedWalks::Entry* e = fixed.find(w.key, key_hash);
        if (e && r.n + e->need < r.capacity) {
          if (e->sentinel && r.n < r.capacity) r.kinds[r.n] = 0;
          i = b;
          continue;
        }
        w.labels_before.assign(r.labels + a - 1, r.labels + b);
        n_start = r.n;
        need = std::numeric_limits<int>::min();
        sentinel = false;
      }
      const int a0 = a, b0 = b;
      if (!section()) return false;
      if (keyed && a == a0 && b == b0) {
        walk_key(w.key_after);
        if (w.key_after == w.key &&
            std::equal(w.labels_before.begin(), w.labels_before.end(), r.labels + a - 1))
          fixed.add(w.key, key_hash, need, sentinel);
      }
      i = b;
    }
    return true;
  }
  // The runs of section a .. b; false when a run ended the work on the contour.
  bool section() {
    section_tangents();
    int k0 = a;
    ChordData c = chord(k0, false);
    int s = c.s;
    float sum = s != 0 ? c.delta : 0;
    for (int j = a + 1;;) {
      if (j != b) {
        const ChordData& cj = chord(j, false);
        if (s * cj.s > 0) {
          sum += cj.delta;
          if (std::fabs(sum) <= 6.283185f) {
            ++j;
            continue;
          }
        }
      }
      int q = k0, o = j;
      if (r.k(q) == kCorner || (q == f && r.k(l) == kCorner)) ++q;
      if (r.k(o) == kCorner) --o;
      if (o > q) {
        const int before = o;
        if (run(q, o, s) != 0) return false;
        j += o - before;
      }
      if (j >= b) break;
      k0 = j;
      c = chord(j, false);
      s = c.s;
      sum = s != 0 ? c.delta : 0;
      ++j;
    }
    return true;
  }
};


void curve_point_distribution(Run& r) {
  if (!r.correct) return;
  Tangents t(r.capacity, r.session);
  std::shared_ptr<void> own_scratch;
  std::shared_ptr<void>& kept = r.session ? r.session->distribution : own_scratch;
  if (!kept) {
    // The storage of an earlier call, when no call holds it, without its fits.
    thread_local std::shared_ptr<DistributionScratch> last;
    if (last && last.use_count() == 1) {
      last->forget_fits();
      kept = last;
    } else {
      auto fresh = std::make_shared<DistributionScratch>();
      if (!last) last = fresh;
      kept = fresh;
    }
  }
  DistributionScratch& scratch = *static_cast<DistributionScratch*>(kept.get());
  FixedWalks own;
  FixedWalks& fixed = r.session ? r.session->fixed_walks : own;
  // A section's tangent solve reads a tangent it did not make itself (what the arrays hold
  // from earlier work) where a contour starts with a curve point, or where a section
  // inside a contour ends on its own start: in such a glyph every section is walked. The
  // distribution moves inner curve points only, so this holds for the whole call.
  bool keyed = true;
  for (int j = 1; j <= r.contours() && keyed; ++j) {
    int f, l;
    if (!r.contour(j, f, l)) continue;
    if (r.k(f) == kCurve) keyed = false;
    for (int i = f; i < l && keyed;) {
      if (r.k(i + 1) != kCurve) {
        ++i;
        continue;
      }
      int e = i + 1;
      while (e < l && r.k(e) == kCurve) ++e;
      if (!(i == f && e == l) && r.x(e) == r.x(i) && r.y(e) == r.y(i)) keyed = false;
      i = e;
    }
  }
  std::vector<short>& k0 = scratch.k0;
  std::vector<float>&x0 = scratch.x0, &y0 = scratch.y0;
  std::vector<std::int16_t>& l0 = scratch.l0;
  std::vector<ContourState>& states = scratch.states;  // the contour before each pass
  bool rebuilt = false;
  for (int j = 1; j <= r.contours() && !r.broken; ++j) {
    int f, l, sense, level, status;
    if (!r.contour(j, f, l, sense, level, status) || l - f < 2) continue;
    // The passes over a contour repeat until one changes nothing; a contour that does
    // not settle keeps its old points, so that a second run finds nothing to do.
    // The contour as it was (the points after it only move with its point count).
    const int n0 = r.n;
    k0.assign(r.kinds + f - 1, r.kinds + l);
    x0.assign(r.xs + f - 1, r.xs + l);
    y0.assign(r.ys + f - 1, r.ys + l);
    l0.assign(r.labels + f - 1, r.labels + l);
    // the allowed deviation and one unit of rounding
    const float settle = r.t3 + 1.0f;
    Distribution d{r, t, f, l, 0, 0, r.t2, r.t3, settle, scratch, fixed, keyed};
    bool settled = false;
    // A contour whose sense does not fit its level is redistributed as it will run once
    // the sense is corrected, so that the points do not depend on the order of checks.
    const bool turned = sense * (level % 2 == 0 ? 1 : -1) == -1;
    auto turn = [&](int last) {
      reverse_point_range_(f, last, r.kinds, r.xs, r.ys);
      std::reverse(r.labels + f, r.labels + last - 1);
    };
    if (turned) turn(l);
    // Where the walks read nothing but the contour (keyed), its passes depend on its
    // points and kinds as they start, the room left in the arrays and the tolerances
    // alone: a contour that did not settle in this call does not settle again.
    bool known_unsettled = false;
    if (keyed && r.session) {
      known_unsettled = std::any_of(
          r.session->unsettled.begin(), r.session->unsettled.end(),
          [&](const CheckSession::Unsettled& u) {
            return u.room == r.capacity - r.n && u.t2 == r.t2 && u.t3 == r.t3 &&
                   u.k.size() == k0.size() && std::equal(u.k.begin(), u.k.end(), r.kinds + f - 1) &&
                   std::equal(u.x.begin(), u.x.end(), r.xs + f - 1) &&
                   std::equal(u.y.begin(), u.y.end(), r.ys + f - 1);
          });
    }
    // A pass depends on the contour's points alone: a state that comes back goes round a
    // cycle of two or more passes, which never settles.
    for (int pass = 0; pass < 16 && !known_unsettled; ++pass) {
      bool cycle = false;
      for (int p = 0; p < pass - 1 && !cycle; ++p) cycle = states[p].same(r, f, d.l);
      if (cycle) break;
      ContourState& before = states[pass];
      before.take(r, f, d.l);
      const bool ok = d.contour();
      if (!ok) break;
      if (before.same(r, f, d.l)) {
        settled = true;
        break;
      }
    }
    if (!settled) {
      if (keyed && r.session && !known_unsettled)  // as the first pass found it
        r.session->unsettled.push_back({r.capacity - n0, r.t2, r.t3, states[0].k, states[0].x, states[0].y});
      // the points after the contour back to where they were, then the contour's own
      const int tail = r.n - d.l;
      if (d.l != l && tail > 0) {
        std::memmove(r.kinds + l, r.kinds + d.l, sizeof(short) * tail);
        std::memmove(r.xs + l, r.xs + d.l, sizeof(float) * tail);
        std::memmove(r.ys + l, r.ys + d.l, sizeof(float) * tail);
        std::memmove(r.labels + l, r.labels + d.l, sizeof(std::int16_t) * tail);
      }
      std::copy(k0.begin(), k0.end(), r.kinds + f - 1);
      std::copy(x0.begin(), x0.end(), r.xs + f - 1);
      std::copy(y0.begin(), y0.end(), r.ys + f - 1);
      std::copy(l0.begin(), l0.end(), r.labels + f - 1);
      r.n = n0;
      if (r.n < r.capacity) r.kinds[r.n] = 0;
    } else if (turned) {
      turn(d.l);
    }
    // The headers anew where the contour changed (the later contours' places follow
    // from them); one that stayed as it was leaves them as the last rebuild made them.
    const bool same = r.n == n0 && std::equal(k0.begin(), k0.end(), r.kinds + f - 1) &&
                      std::equal(x0.begin(), x0.end(), r.xs + f - 1) &&
                      std::equal(y0.begin(), y0.end(), r.ys + f - 1);
    if (!same || !rebuilt) r.rebuild();
    rebuilt = true;
  }
  message("redistributed curve points if any");
}

// --- dispatch ---------------------------------------------------------------------

struct Check {
  int group, code;
  void (*run)(Run&);
};

const Check kFirst[] = {
    {1, 12, flat_curves},           {1, 13, single_tangent_points},
    {1, 14, extreme_points},               {1, 8, aligned_straight_lines},
    {1, 15, narrow_same},           {1, 6, narrow_different},
    {1, 20, curve_point_distribution},               {1, 2, single_start_points},
    {1, 5, open_contours},          {1, 4, identical_contours},
    {3, 1, sequence_of_contours},                {3, 2, sense_of_rotation},
    {2, 2, intersecting_contours},  {2, 3, self_overlapping_contours},
};
const Check kSecond[] = {
    {2, 8, tiny_contours}, {2, 9, start_points}, {2, 7, peaks},
    {2, 10, empty_contours}, {1, 7, zigzags},     {1, 3, unclosed_contours},
};

// Whether the table holds a check of the group (and code, 0 for every code).
template <std::size_t N>
bool has_check(const Check (&table)[N], int group, int code) {
  for (const Check& c : table)
    if (c.group == group && (code == 0 || c.code == code) && c.run) return true;
  return false;
}

template <std::size_t N>
void dispatch(const Check (&table)[N], Run& r, int group, int code) {
  // The arrays must hold every point the contour area names.
  if (r.n < 0 || r.n > r.capacity || corvex::area_points(r.area) > r.n) return;
  for (const Check& c : table) {
    if (r.broken) return;
    if (c.group != group || (code != 0 && c.code != code) || !c.run) continue;
    c.run(r);
  }
}

}  // namespace

namespace {

// The two dispatchers, with the session of the call (or none).
void run_first(int& n, short* kinds, float* x, float* y, int capacity, std::int16_t* area,
               int area_capacity, std::int16_t* labels, float t1, float t2, float t3,
               float* mark_x, float* mark_y, int* mark_code, int mark_capacity, int& mark_count,
               int group, int code, int report_only, CheckSession* session) {
  if (!has_check(kFirst, group, code)) return;  // (a call for the other dispatcher)
  Run r{n,      kinds,  x,     y,      capacity,  area,      area_capacity, labels,
        t1,     t2,     t3,    0,      0,         mark_x,    mark_y,        mark_code,
        mark_capacity, mark_count, report_only != 1};
  r.session = session;
  dispatch(kFirst, r, group, code);
}

void run_second(int& n, short* kinds, float* x, float* y, int capacity, std::int16_t* area,
                int area_capacity, std::int16_t* labels, float t1, float t2, float t3, float t4,
                float t5, float* mark_x, float* mark_y, int* mark_code, int mark_capacity,
                int& mark_count, int group, int code, int report_only, CheckSession* session) {
  if (!has_check(kSecond, group, code)) return;  // (a call for the other dispatcher)
  Run r{n,      kinds,  x,     y,      capacity,  area,      area_capacity, labels,
        t1,     t2,     t3,    t4,     t5,        mark_x,    mark_y,        mark_code,
        mark_capacity, mark_count, report_only != 1};
  r.session = session;
  dispatch(kSecond, r, group, code);
}

}  // namespace

int imqk1xx_(const int& /*unit*/, int& n, short* kinds, float* x, float* y, const int& capacity,
             std::int16_t* area, const int& area_capacity, std::int16_t* labels,
             const float& t1, const float& /*t0*/, const float& t2, const float& t3,
             float* mark_x, float* mark_y, int* mark_code, const int& mark_capacity,
             int& mark_count, const int& group, const int& code, const int& report_only) {
  run_first(n, kinds, x, y, capacity, area, area_capacity, labels, t1, t2, t3, mark_x, mark_y,
            mark_code, mark_capacity, mark_count, group, code, report_only, nullptr);
  return 0;
}

int imqk2xx_(const int& /*unit*/, int& n, short* kinds, float* x, float* y, const int& capacity,
             std::int16_t* area, const int& area_capacity, std::int16_t* labels,
             const float& t1, const float& /*t0*/, const float& t2, const float& t3,
             const float& t4, const float& t5, float* mark_x, float* mark_y, int* mark_code,
             const int& mark_capacity, int& mark_count, const int& group, const int& code,
             const int& report_only) {
  run_second(n, kinds, x, y, capacity, area, area_capacity, labels, t1, t2, t3, t4, t5, mark_x,
             mark_y, mark_code, mark_capacity, mark_count, group, code, report_only, nullptr);
  return 0;
}

namespace {
constexpr int kFlagGroup[20] = {1, 2, 2, 1, 2, 2, 2, 1, 1, 1, 3, 1, 1, 1, 1, 1, 1, 2, 1, 3};
constexpr int kFlagCode[20] = {12, 10, 8, 4, 2, 3, 7, 7, 3, 20, 1, 5, 14, 2, 8, 15, 6, 9, 13, 2};
}  // namespace

void Corvex_ImproveBEPoints1(QKCharData* glyph, float* tolerances, int* flags, float* mark_x,
                             float* mark_y, int* mark_code, int* mark_count, int correct,
                             CorvexMessageProcedure callback) {
  p_msg_procedure = callback;
  if (!glyph || !tolerances || !flags || !mark_x || !mark_y || !mark_code || !mark_count) return;
  const int n0 = glyph->PointCount();
  if (n0 > kQKCheckPointLimit) {
    message("too many points for the checks: %d (at most %d), character not checked", n0,
            kQKCheckPointLimit);
    return;
  }
  QKExpandUpdate guard(glyph);
  if (correct == 0) guard.m_round = 0;  // report only: the glyph stays byte for byte
  corvex::AreaCopy area(glyph, 6 * std::max(glyph->m_nContours, 0) + 2);
  Locked<short> k(glyph->m_hKinds);
  Locked<float> x(glyph->m_hX), y(glyph->m_hY);
  pk = k.get();
  pfx = x.get();
  pfy = y.get();
  // The real room of the arrays: no check inserts past it.
  const int capacity = std::min({guard.Room(), k.room(), x.room(), y.room()});
  int n = std::min(n0, capacity);
  if (n <= 0 || corvex::area_points(area.get()) > n) return;
  std::vector<std::int16_t> labels(static_cast<std::size_t>(capacity));
  for (int i = 0; i < capacity; ++i) labels[i] = static_cast<std::int16_t>(i + 1);
  const int report_only = correct == 0 ? 1 : 0;
  constexpr int kMarkCapacity = 1000;
  // flat curves, crossings, peaks, zigzags and unclosed contours only report
  constexpr bool kReportsOnly[20] = {true,  false, false, false, true,  true,  true,
                                     true,  true,  false, false, false, false, false,
                                     false, false, false, false, false, false};
  SessionLease lease;
  CheckSession& session = lease.get();
  auto checks = [&](float* mx, float* my, int* mc, int& count, bool correcting_only,
                    int mark_capacity) {
    for (int f = 0; f < 20; ++f) {
      if (!flags[f] || (correcting_only && kReportsOnly[f])) continue;
      const int group = kFlagGroup[f], code = kFlagCode[f];
      run_first(n, pk, pfx, pfy, capacity, area.get(), area.words(), labels.data(),
                tolerances[1], tolerances[2], tolerances[3], mx, my, mc, mark_capacity, count,
                group, code, report_only, &session);
      run_second(n, pk, pfx, pfy, capacity, area.get(), area.words(), labels.data(),
                 tolerances[1], tolerances[2], tolerances[3], tolerances[4], tolerances[5], mx,
                 my, mc, mark_capacity, count, group, code, report_only, &session);
      if (char_geometry::get_pair(area.get()) < 2) return;  // the area could not be rebuilt
    }
  };
  // The glyph's state between runs: points and contour area.
  struct State {
    std::vector<short> k;
    std::vector<float> x, y;
    std::vector<std::int16_t> a;
    bool operator==(const State& o) const { return k == o.k && x == o.x && y == o.y; }
  };
  auto take = [&] {
    State s{std::vector<short>(pk, pk + n), std::vector<float>(pfx, pfx + n),
            std::vector<float>(pfy, pfy + n),
            std::vector<std::int16_t>(area.get(), area.get() + area.words())};
    return s;
  };
  // whether the glyph stands as in s (what take() == s tells, without the copy)
  auto stands_as = [&](const State& s) {
    return s.k.size() == static_cast<std::size_t>(std::max(n, 0)) &&
           std::equal(s.k.begin(), s.k.end(), pk) && std::equal(s.x.begin(), s.x.end(), pfx) &&
           std::equal(s.y.begin(), s.y.end(), pfy);
  };
  auto put = [&](const State& s) {
    n = static_cast<int>(s.k.size());
    std::copy(s.k.begin(), s.k.end(), pk);
    std::copy(s.x.begin(), s.x.end(), pfx);
    std::copy(s.y.begin(), s.y.end(), pfy);
    std::copy(s.a.begin(), s.a.end(), area.get());
  };
  std::vector<State> seen;  // the input, then the rounded state before each further run
  if (correct != 0) seen.push_back(take());
  checks(mark_x, mark_y, mark_code, *mark_count, false, kMarkCapacity);
  if (correct == 0) return;  // report only: the glyph stays as it was
  // What one check corrects can give a check before it new work (a merge, a moved start
  // point, an inserted extreme point). The checks run again, silently and without
  // marks, until a run changes nothing, so that a second call finds nothing to correct.
  // The glyph keeps whole units when the guard ends: each run starts from the rounded
  // points, as the next call would (a correction that lands between units can give new
  // work once rounded). Runs that come back to an earlier state go round a cycle: the
  // glyph takes the first state of the cycle, or stays as it came when it lies on the
  // cycle itself, so that a second call leaves it as the first left it.
  auto round_points = [&] {
    for (int i = 0; i < n; ++i) {
      pfx[i] = round_half_away(pfx[i]);
      pfy[i] = round_half_away(pfy[i]);
    }
  };
  if (!stands_as(seen.front())) {
    // The marks of these runs are not kept: room for none (they only feed messages).
    float mx[1];
    float my[1];
    int mc[1];
    p_msg_procedure = nullptr;
    for (int again = 0; again < 16; ++again) {
      round_points();
      State now = take();
      const auto earlier = std::find(seen.begin(), seen.end(), now);
      if (earlier != seen.end()) {
        if (earlier != seen.end() - 1) put(*earlier);  // a cycle: its first state
        break;
      }
      seen.push_back(std::move(now));
      int count = 0;
      checks(mx, my, mc, count, true, 0);
      if (char_geometry::get_pair(area.get()) < 2) break;
      if (stands_as(seen.back())) break;  // a run that changed nothing
    }
    p_msg_procedure = callback;
  }
  if (char_geometry::get_pair(area.get()) < 2) return;
  Jorrel_UpdateContourHeader(glyph, area.get());
  glyph->m_header[7] = static_cast<std::int16_t>(n);
}

int Corvex_CheckContourRotation(QKCharData* glyph, float* x, float* y, short* kinds,
                                std::int16_t* area, int area_capacity) {
  if (!glyph || !x || !y || !kinds || !area) return 0;
  const int contours = (char_geometry::get_pair(area) - 2) / 6;
  const int n = glyph->PointCount();
  bool reversed = false;
  for (int j = 1; j <= contours; ++j) {
    int s, v, f, l, status;
    qk4poi_(area, j, s, v, f, l, status);
    if (status != 0 || f < 1 || l > n) break;
    const int wanted = v % 2 == 0 ? 1 : -1;
    if (s * wanted == -1) {
      reverse_point_range_(f, l, kinds, x, y);
      reversed = true;
    }
  }
  int status = 0;
  if (reversed) fkhqk_(kinds, x, y, n, area, area_capacity, status);
  return 0;
}

namespace {

// One pass of Corvex_ImproveQKPoints over the locked glyph; false when a step failed (the
// glyph's header and contour headers are then left as they were).
bool improve_qk_points_once(QKCharData* glyph, QKExpandUpdate& guard) {
  corvex::AreaCopy area(glyph, glyph->AreaLength());
  Locked<short> k(glyph->m_hKinds);
  Locked<float> x(glyph->m_hX), y(glyph->m_hY);
  pk = k.get();
  pfx = x.get();
  pfy = y.get();
  const int room = std::min({guard.Room(), k.room(), x.room(), y.room()});
  const int contours = (char_geometry::get_pair(area.get()) - 2) / 6;
  int n = corvex::area_points(area.get());
  if (n <= 0 || n > room || n > glyph->PointCount()) return false;
  for (int j = 1; j <= contours; ++j) {
    int s, v, f, l, status;
    qk4poi_(area.get(), j, s, v, f, l, status);
    if (status != 0 || f < 1 || l > n) return false;
    if (pfx[l - 1] != pfx[f - 1] || pfy[l - 1] != pfy[f - 1]) {
      pfx[l - 1] = pfx[f - 1];
      pfy[l - 1] = pfy[f - 1];
    }
    if (f == l) pk[f - 1] = 0;
  }
  compact_points_(n, pk, pfx, pfy);
  int status = 0;
  fkhqk_(pk, pfx, pfy, n, area.get(), area.words(), status);
  if (status != 0) return false;
  const int after = (char_geometry::get_pair(area.get()) - 2) / 6;
  for (int j = 1; j <= after; ++j) {
    int s, v, f, l;
    qk4poi_(area.get(), j, s, v, f, l, status);
    if (status != 0) return false;
    move_start_point_(f, l, pk, pfx, pfy);
  }
  fkhqk_(pk, pfx, pfy, n, area.get(), area.words(), status);
  if (status != 0) return false;
  // Extreme points with tolerance 30 percent; insertions stop at the room of the arrays.
  {
    std::vector<std::int16_t> labels(static_cast<std::size_t>(room));
    float mx[1], my[1];
    int mc[1], marks = 0;
    Run r{n,  pk, pfx, pfy, room, area.get(), area.words(), labels.data(), 30, 0, 0, 0, 0,
          mx, my, mc, 1, marks, true};
    improve_extrema(r, 30);
    if (r.broken) return false;
  }
  float header[17];
  Jorrel_CopyCharHeader(glyph, header);
  header[7] = static_cast<float>(n);
  Jorrel_UpdateCharHeader(glyph, header);
  Jorrel_UpdateContourHeader(glyph, area.get());
  glyph->m_header[7] = static_cast<std::int16_t>(n);
  return true;
}

}  // namespace

void Corvex_ImproveQKPoints(QKCharData* glyph) {
  if (!glyph || glyph->PointCount() > kQKCheckPointLimit) return;
  QKExpandUpdate guard(glyph);
  // A placed extreme point or a moved start point can give the next pass work (a new
  // start point, an extreme point of the rounded outline): the pass runs again on the
  // rounded points until nothing changes, at most 8 times, so that a second call
  // changes nothing.
  std::vector<short> k0;
  std::vector<float> x0, y0;
  for (int pass = 0; pass < 8; ++pass) {
    const int n = glyph->PointCount();
    {
      Locked<short> k(glyph->m_hKinds);
      Locked<float> x(glyph->m_hX), y(glyph->m_hY);
      if (pass > 0) {
        for (int i = 0; i < n; ++i) {
          x.get()[i] = round_half_away(x.get()[i]);
          y.get()[i] = round_half_away(y.get()[i]);
        }
      }
      k0.assign(k.get(), k.get() + n);
      x0.assign(x.get(), x.get() + n);
      y0.assign(y.get(), y.get() + n);
    }
    if (!improve_qk_points_once(glyph, guard)) return;
    const int m = glyph->PointCount();
    Locked<short> k(glyph->m_hKinds);
    Locked<float> x(glyph->m_hX), y(glyph->m_hY);
    pk = k.get();
    pfx = x.get();
    pfy = y.get();
    auto rounded_equal = [](const std::vector<float>& a, const float* b) {
      for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != round_half_away(b[i])) return false;
      return true;
    };
    if (m == n && std::equal(k0.begin(), k0.end(), pk) && rounded_equal(x0, pfx) &&
        rounded_equal(y0, pfy))
      return;
  }
}
