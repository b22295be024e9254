// Tracing a bitmap through the per-character hub: the traced contours in pixel units
// with their QK point kinds.
#pragma once
#include <cstdint>
#include <vector>

#include "scan_block.h"
#include "tracer.h"

struct TracedPoint {
  double x, y;
  int kind;
};
using TracedOutline = std::vector<std::vector<TracedPoint>>;

// Parameter sets of the callers: the QK editor's (mode 0), interpolated ranges (mode 1)
// and fixed tolerances (mode 2).
inline TraceParams editor_params() {
  TraceParams p;
  p.dust_limit = 5;
  p.one_to_one_limit = 10;
  p.tolerance_mode = 0;
  return p;
}
inline TraceParams range_params() {
  TraceParams p = editor_params();
  p.tolerance_mode = 1;
  const double r[8] = {1.0, 2.0, 3.0, 6.0, 40.0, 60.0, 30.0, 40.0};
  for (int i = 0; i < 8; ++i) p.ranges[i] = r[i];
  return p;
}
inline TraceParams fixed_params() {
  TraceParams p = editor_params();
  p.tolerance_mode = 2;
  const double f[4] = {1.0, 4.0, 8.0, 30.0};
  for (int i = 0; i < 4; ++i) p.fixed[i] = f[i];
  return p;
}

// Traces the bitmap; the status of sctoqk. Pixel (x, y) covers [x, x + 1] x [y, y + 1].
inline short trace_bitmap(const sc_scans::Bitmap& b, const TraceParams& p, TracedOutline& out) {
  out.clear();
  ScanBlock block(b);
  block.block.metrics[0] = static_cast<float>(b.w);
  block.block.metrics[5] = static_cast<float>(b.w);
  block.block.metrics[6] = 1;
  block.block.metrics[7] = static_cast<float>(b.h);
  QKIntChar qk;
  const short r = sctoqk(&p, &block.block, 10, 10, &qk);
  if (r != 0) return r;
  int at = 0;
  for (int c = 0; c < qk.contour_count; ++c) {
    const int n = qk.contours[6 * c + 5];
    std::vector<TracedPoint> contour;
    for (int i = 0; i < n; ++i, ++at)
      contour.push_back({qk.points[at].x, qk.points[at].y, qk.points[at].kind});
    out.push_back(contour);
  }
  clrmemQK(&qk);
  return 0;
}
