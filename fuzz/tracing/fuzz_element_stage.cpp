// Fuzz target: a small bitmap traced through the element stage. The input's first two
// bytes give the width and height (at most 64 each), the third the parameter set (the
// editor's estimated tolerances, interpolated ranges or fixed tolerances), the rest the
// pixels, a bit each. Every run must end with a traced character or a status, and a
// traced character's contours must hold their points.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz_support.h"
#include "tracer.h"

namespace {
TraceParams params_for(int which) {
  TraceParams p;
  p.dust_limit = 5;
  p.one_to_one_limit = 10;
  if (which == 1) {
    p.tolerance_mode = 1;
    const double r[8] = {1.0, 2.0, 3.0, 6.0, 40.0, 60.0, 30.0, 40.0};
    for (int i = 0; i < 8; ++i) p.ranges[i] = r[i];
  } else if (which == 2) {
    p.tolerance_mode = 2;
    const double f[4] = {1.0, 4.0, 8.0, 30.0};
    for (int i = 0; i < 4; ++i) p.fixed[i] = f[i];
  } else if (which == 3) {
    p.dust_limit = 0;
    p.one_to_one_limit = 0;
  }
  return p;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The tracer's progress lines are of no use here (libFuzzer reports on stderr).
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int w = data[0] % 64 + 1, h = data[1] % 64 + 1;
  const TraceParams p = params_for(data[2] % 4);
  data += 3;
  size -= 3;
  auto at = [&](int x, int y) {
    const std::size_t bit = static_cast<std::size_t>(y) * w + x;
    return bit / 8 < size && (data[bit / 8] >> (bit % 8) & 1);
  };
  // Scan lines: a column of the bitmap each, runs of black rows as transition pairs.
  std::vector<std::int16_t> runs(static_cast<std::size_t>(w) * (h + 2) + 16);
  // The line index is made once and cleared for each run (two vectors of 15002 words
  // made element by element cost more than many a small trace).
  static fuzz_support::Area<std::int32_t> line_starts(tracer::kLineIndexEntries),
      line_counts(tracer::kLineIndexEntries);
  std::int32_t* starts = line_starts.zeroed();
  std::int32_t* counts = line_counts.zeroed();
  int word = 0;
  for (int x = 0; x < w; ++x) {
    starts[x] = word;
    bool on = false;
    for (int y = 0; y <= h; ++y) {
      const bool v = y < h && at(x, y);
      if (v != on) runs[word++] = static_cast<std::int16_t>(y + 1);
      on = v;
    }
    runs[word++] = 32000;
  }
  SCScanBlock sc;
  sc.number = 65;
  sc.metrics[0] = static_cast<float>(w);
  sc.metrics[5] = static_cast<float>(w);
  sc.metrics[6] = 1;
  sc.metrics[7] = static_cast<float>(h);
  sc.runs = runs.data();
  sc.line_starts = starts;
  sc.line_counts = counts;
  sc.run_words = word;
  sc.lines = w;
  sc.run_capacity = static_cast<int>(runs.size());
  sc.line_capacity = tracer::kLineIndexEntries;
  QKIntChar qk;
  const short r = sctoqk(&p, &sc, 10, 10, &qk);
  if (r == 0) {
    long total = 0;
    for (int c = 0; c < qk.contour_count; ++c) {
      const int n = qk.contours[6 * c + 5];
      if (n < 1) std::abort();
      total += n;
    }
    if (total != qk.point_count) std::abort();
    for (long i = 0; i < total; ++i) {
      const int kind = qk.points[i].kind;
      if (kind < 12 || kind > 15) std::abort();
    }
  }
  clrmemQK(&qk);
  return 0;
}
