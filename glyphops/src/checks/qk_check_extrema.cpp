// The QK check of extreme points.
#include "qk_check_session.h"

namespace qk_check {

// --- extreme points ---------------------------------------------------------------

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

}  // namespace qk_check
