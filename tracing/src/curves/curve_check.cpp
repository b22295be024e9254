// Curve check: span by span, how far the QK curve through the points (the span arcs)
// strays from the traced contour; curve points are added where it strays too far, until
// every span is good enough. Tangent points at the ends of the curve slide along their
// lines while this goes on.
#include <cmath>

#include "curve_internal.h"

using namespace tracer;
using namespace curves;
namespace ts = tracer_state;

namespace {
// Cap on the split points gathered in one pass; spans beyond it are measured again in the next
// pass, as each pass starts from the first span.
constexpr int kMaxNewPoints = 100;
constexpr int kMaxPasses = 200;

// Feeds deviations to sum_cudist() in contour order and keeps the first and last of them. The
// vertex w ends the sampled segment, so it must be at least 1.
struct Sampler {
  DeviationSum sum;
  bool first = true;
  double last = 0;
  void add(double d, int w, double t) {
    const VertexRecord &a = vertex(w - 1), &b = vertex(w);
    const double g = static_cast<double>(b.x - a.x) * (b.x - a.x) + static_cast<double>(b.y - a.y) * (b.y - a.y);
    sum_cudist(sum, d, w, g, t);
    if (first) sum.first = d;
    first = false;
    last = d;
  }
};

void along(int w, double t, double& x, double& y) {
  const VertexRecord &a = vertex(w - 1), &b = vertex(w);
  x = a.x + t * (b.x - a.x);
  y = a.y + t * (b.y - a.y);
}
}  // namespace

// Adds one sample to the running sums. Samples must come in contour order, since each area is
// taken between this sample and the one before. The areas are kept doubled, and cudist() halves
// them.
short sum_cudist(DeviationSum& s, double d, int w, double g, double t) {
  if (std::fabs(d) > s.largest || !s.any) {
    if (std::fabs(d) > s.largest) {
      s.largest = std::fabs(d);
      // A position is a vertex and the distance back from it: t = 0.7 on a segment of length 10 is
      // stored as 3 before w, while t = 0 is stored as the previous vertex itself.
      s.at = t == 0 ? ContourPos{w - 1, 0} : ContourPos{w, (1 - t) * segment_length(w)};
    }
  }
  // Squared distance from the previous sample. On a new segment that sample is taken to be the
  // segment's start.
  const double piece2 = s.previous_vertex == w ? (t - s.previous_t) * (t - s.previous_t) * g : t * t * g;
  if (piece2 > 1e-7) {
    const double dp = s.any ? s.previous : 0.0;
    if (d * dp >= 0) {
      // The step along the curve follows by Pythagoras: samples 5 apart with deviations 1 and 4
      // give a step of 4 and a doubled area of (1 + 4) * 4 = 20.
      const double h2 = piece2 - (d - dp) * (d - dp);
      if (h2 > 0) {
        const double area = (d + dp) * std::sqrt(h2);
        if (area >= 0) s.positive += area;
        else s.negative += area;
      }
    } else {
      // The contour changes sides here, so each side gets its own triangle. Deviations -1 and 2 at
      // samples 5 apart split the step of 4 into 4/3 and 8/3, adding -4/3 and 16/3.
      const double dd = (d - dp) * (d - dp);
      for (double e : {dp, d}) {
        double a2 = dd > 0 ? e * e * piece2 / dd - e * e : 0;
        if (a2 < 0) a2 = 0;
        const double area = std::sqrt(a2) * e;
        if (area >= 0) s.positive += area;
        else s.negative += area;
      }
    }
  }
  s.previous = d;
  s.previous_vertex = w;
  s.previous_t = t;
  s.any = true;
  return 0;
}

// Walks the contour between the span's two positions and samples its deviation at the ends, at the
// vertices, where the arcs change over and where a segment passes nearest an arc's centre. Unset
// or unordered positions leave the deviations at their defaults, with the start as the place.
short cudist(const short* kinds, const double* points, const ContourPos* positions, int i, int m,
             CurveDeviation& out) {
  out = CurveDeviation();
  const SpanArcs a = span_arcs(kinds, points, i, m);
  out.sense = a.sense;
  out.length = a.length;
  const ContourPos K0 = positions[i], K1 = positions[i + 1];
  Sampler smp;
  if (K0.vertex < 0 || K1.vertex < 0 || !later(K1, K0)) {
    out.at = K0;
    return 0;
  }
  int w = K0.back <= 1e-7 ? K0.vertex + 1 : K0.vertex;
  if (w < 1) w = 1;
  double t0 = 0;
  if (K0.back > 1e-7 && segment_length(w) > 0) t0 = 1 - K0.back / segment_length(w);
  if (t0 < 0) t0 = 0;
  const bool straight = a.sense == 0;
  bool second = false;
  auto deviation = [&](double x, double y) {
    if (straight) return a.ux * (y - a.p0y) - a.uy * (x - a.p0x);
    if (!second) return std::hypot(x - a.c0x, y - a.c0y) - a.sense * a.r0;
    return std::hypot(x - a.c1x, y - a.c1y) - a.sense * a.r1;
  };
  bool first_sample = true;
  for (; w <= K1.vertex; ++w, t0 = 0) {
    double t1 = 1.0;
    if (w == K1.vertex && K1.back > 0 && segment_length(w) > 0) t1 = 1 - K1.back / segment_length(w);
    if (t1 < t0) break;
    const VertexRecord &va = vertex(w - 1), &vb = vertex(w);
    if (first_sample) {
      double x, y;
      along(w, t0, x, y);
      smp.add(deviation(x, y), w, t0);
      first_sample = false;
    }
    if (straight) {
      double x, y;
      along(w, t1, x, y);
      smp.add(deviation(x, y), w, t1);
      continue;
    }
    const double ex = vb.x - va.x, ey = vb.y - va.y, g = ex * ex + ey * ey;
    auto arc_part = [&](double from, double to) {
      const double cx = second ? a.c1x : a.c0x, cy = second ? a.c1y : a.c0y;
      const double r = second ? a.r1 : a.r0;
      if (g > 0) {
        // The deviation can peak inside a segment, at the foot of the perpendicular from the
        // centre. A segment from (-4, 3) to (4, 3) against radius 5 about the origin deviates by 0
        // at both ends but by -2 at tn = 0.5.
        const double tn = ((cx - va.x) * ex + (cy - va.y) * ey) / g;
        if (tn > from && tn < to) {
          const double dist = std::fabs((va.x - cx) * ey - (va.y - cy) * ex) / std::sqrt(g);
          smp.add(dist - a.sense * r, w, tn);
        }
      }
      double x, y;
      along(w, to, x, y);
      smp.add(deviation(x, y), w, to);
    };
    if (!second) {
      // The second arc takes over at the line through the first centre at right angles to the
      // span's direction. A segment running from -2 to 6 along that direction is divided at tc =
      // 0.25; after that the walk stays on the second arc.
      const double db = (vb.x - a.c0x) * a.ux + (vb.y - a.c0y) * a.uy;
      if (db <= 0) {
        arc_part(t0, t1);
        continue;
      }
      const double den = ex * a.ux + ey * a.uy;
      double tc = den != 0 ? -((va.x - a.c0x) * a.ux + (va.y - a.c0y) * a.uy) / den : t0;
      if (tc > t1) {
        arc_part(t0, t1);
        continue;
      }
      if (tc > t0) arc_part(t0, tc);
      second = true;
      const double from = tc > t0 && tc <= 1 ? tc : t0;
      if (t1 > from) arc_part(from, t1);
      continue;
    }
    arc_part(t0, t1);
  }
  const DeviationSum& s = smp.sum;
  out.at = s.any ? s.at : K0;
  out.largest = s.largest;
  out.first = s.first;
  out.last = smp.last;
  // The negative sum is subtracted, so total is the doubled area of both sides. The balance is the
  // larger side's share, from 0.5 for even to 1 for one-sided.
  const double total = s.positive - s.negative;
  out.mean = out.length > 0 ? std::fabs(total / out.length) / 2 : 0;
  const double q = total <= 1e-7 ? 0.5 : std::fabs(s.positive / total);
  out.balance = std::fmax(q, 1 - q);
  return 0;
}

// The count stems from the last pass that found spans to split; it is 0 when the first pass found
// none.
int cucheck_last_pass_splits() { return ts::cu.check_splits; }

bool cucheck_splits(const CurveDeviation& d, double tolerance) {
  // Spans not longer than twice the tolerance are never split.
  if (!(d.length > 2 * tolerance)) return false;
  if (d.largest > tolerance) return true;
  // A deviation bulging to one side in the middle of the span, small at its ends.
  return d.balance > 0.9 && d.mean > tolerance / 3 && std::fabs(d.first) + std::fabs(d.last) < d.mean;
}

short cucheck(Element* e, bool slide_tangent_points) {
  auto& el = ts::el;
  if (!e) return 0;
  int first = e->previous ? e->previous->last + 1 : el.first;
  int last = e->last;
  double L = e->arc;
  short* kinds;
  double* points;
  ContourPos* positions;
  int count;
  qcu_coknot(kinds, points, positions, count);
  int m = count - 1;
  if (m < 1) return 0;
  // An end point can slide only where the list holds points beyond this curve. The contour range
  // and arc length then grow by the neighbouring element, and at a closed tail they run on into
  // the head.
  bool start_t = slide_tangent_points && kinds[0] == 15 && kinds != ts::list.kinds;
  bool end_t = slide_tangent_points && kinds[m] == 15 && kinds + m + 1 < ts::list.kinds + ts::list.count;
  if (start_t) {
    if (Element* p = e->previous) {
      first = p->previous ? p->previous->last + 1 : el.first;
      L += p->arc;
    } else {
      start_t = false;
    }
  }
  if (end_t) {
    if (e == el.tail && el.closed && el.head) {
      last = el.head->last + e->last;
      if (last > el.last + el.repeat) last = el.last + el.repeat;
      L += el.head->arc;
    } else if (e->next) {
      last = e->next->last;
      L += e->next->arc;
    } else {
      end_t = false;
    }
  }
  const bool may_start = start_t, may_end = end_t;
  if (start_t || end_t) tpcheck(e, kinds, points, positions, count, start_t, end_t);
  ts::cu.check_splits = 0;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    tansec(kinds, points, 0, m, 0, kinds[m] == 15 ? m + 1 : m);
    ContourPos fresh[kMaxNewPoints];
    int n = 0;
    for (int i = 0; i < m && n < kMaxNewPoints; ++i) {
      CurveDeviation d;
      cudist(kinds, points, positions, i, m, d);
      if (!cucheck_splits(d, P1())) continue;
      ContourPos at;
      vedevi(positions[i], positions[i + 1], 0, 1.0, at);
      // A split must lie strictly inside its span, otherwise the span is left as it is.
      if (!later(at, positions[i]) || !later(positions[i + 1], at)) continue;
      fresh[n++] = at;
      if (i <= 1 && kinds[0] == 15) start_t = may_start;
      else if (i >= m - 2 && kinds[m] == 15) end_t = may_end;
    }
    if (n == 0) return 0;
    ts::cu.check_splits = n;
    int added = 0;
    for (int k = 0; k < n; ++k) {
      double x, y;
      curfit(first, last, fresh[k], L, x, y);
      const int before = ts::list.count;
      if (const short r = insert_curve_point(x, y, fresh[k])) return r;
      added += ts::list.count - before;
    }
    // When no insertion lengthened the list, another pass would have no new points to work with.
    if (added == 0) return 0;
    // The insertions changed the list, so the pointers and the count must be fetched again before
    // use.
    qcu_coknot(kinds, points, positions, count);
    m = count - 1;
    if (start_t || end_t) tpcheck(e, kinds, points, positions, count, start_t, end_t);
  }
  return 0;
}
