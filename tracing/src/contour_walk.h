// Walking a straight-line distance along the vertex list: where the contour, followed from
// a position, first crosses a circle about a point. Inline for the walks that take many
// short steps (the tolerance estimate, the corner test); vestep_from is the same walk.
#pragma once
#include <cmath>

#include "circle_crossing.h"
#include "tracer_state.h"

inline const VertexRecord& walk_vertex(int i) { return tracer_state::el.vertices[i]; }

// The point of a contour position.
inline void contour_point(const ContourPos& p, double& x, double& y) {
  const VertexRecord& v = walk_vertex(p.vertex);
  x = v.x;
  y = v.y;
  if (p.vertex <= 0 || p.back <= 0) return;
  const VertexRecord& u = walk_vertex(p.vertex - 1);
  const double len = v.length > 0 ? v.length : 1.0;
  x += (u.x - v.x) * p.back / len;
  y += (u.y - v.y) * p.back / len;
}

inline short walk_to_circle(short mode, ContourPos limit, ContourPos start, double sx, double sy, double d,
                            int from, ContourPos& out, double& ox, double& oy, double& ratio) {
  const double dist = std::fabs(d);
  // The limit's point, worked out when the walk reaches it.
  double lx = 0, ly = 0;
  bool have_limit = false;
  auto limit_point = [&]() {
    if (!have_limit) contour_point(limit, lx, ly);
    have_limit = true;
  };
  auto at_limit = [&]() {
    limit_point();
    out = limit;
    ox = lx;
    oy = ly;
    const double r = std::hypot(lx - sx, ly - sy);
    ratio = dist > 0 ? r / dist : 1.0;
    return 0;
  };
  double ax, ay;
  if (mode == 0) {
    contour_point(start, ax, ay);
  } else {
    ax = sx;
    ay = sy;
  }
  if (d > 0) {
    // Forward: segments ending at vertices start.vertex, start.vertex + 1, ...; the
    // segment ending at the limit's vertex ends at the limit point.
    int v = start.vertex;
    if (mode == 0 && start.back < 1e-7) ++v;
    if (from > v) {
      v = from;
      ax = walk_vertex(v - 1).x;
      ay = walk_vertex(v - 1).y;
    }
    for (; v <= limit.vertex; ++v) {
      if (v < 0) continue;
      const bool last = v == limit.vertex;
      if (last) limit_point();
      const double bx = last ? lx : walk_vertex(v).x, by = last ? ly : walk_vertex(v).y;
      // A segment ending inside the circle is passed (as circle_crossing() finds).
      if ((bx - sx) * (bx - sx) + (by - sy) * (by - sy) < dist * dist) {
        ax = bx;
        ay = by;
        continue;
      }
      const double t = circle_crossing(ax, ay, bx, by, sx, sy, dist);
      if (t >= 0) {
        ox = ax + t * (bx - ax);
        oy = ay + t * (by - ay);
        out.vertex = v;
        const double seg = std::hypot(walk_vertex(v).x - ox, walk_vertex(v).y - oy);
        out.back = seg;
        ratio = 1;
        return 0;
      }
      ax = bx;
      ay = by;
    }
    return at_limit();
  }
  // Backward: from the start position towards vertex start.vertex - 1, then on; the
  // segment of the limit's vertex ends at the limit point.
  int first = start.vertex;
  if (from >= 0 && from < first) {
    first = from;
    ax = walk_vertex(first).x;
    ay = walk_vertex(first).y;
  }
  for (int v = first; v >= 1 && v >= limit.vertex; --v) {
    const bool last = v == limit.vertex;
    if (last && limit.back <= 0) break;
    if (last) limit_point();
    const double bx = last ? lx : walk_vertex(v - 1).x, by = last ? ly : walk_vertex(v - 1).y;
    if ((bx - sx) * (bx - sx) + (by - sy) * (by - sy) < dist * dist) {
      if (last) break;
      ax = bx;
      ay = by;
      continue;
    }
    const double t = circle_crossing(ax, ay, bx, by, sx, sy, dist);
    if (t >= 0) {
      ox = ax + t * (bx - ax);
      oy = ay + t * (by - ay);
      out.vertex = v;
      out.back = std::hypot(walk_vertex(v).x - ox, walk_vertex(v).y - oy);
      ratio = 1;
      return 0;
    }
    if (last) break;
    ax = bx;
    ay = by;
  }
  return at_limit();
}
