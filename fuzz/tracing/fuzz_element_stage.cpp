// Fuzz target: a small bitmap traced through the element stage. The input's first two
// bytes give the width and height (at most 64 each), the third the parameter set (the
// editor's estimated tolerances, interpolated ranges or fixed tolerances), the rest the
// pixels as run lengths: each byte the length of the next run, white and black in turn
// (white first), along the scan lines one after another (a run goes on into the next
// line); the pixels after the last run are white. Every bitmap of that size is an input
// (a run of zero joins its neighbours), and an input changes between white and black at
// most once a byte. Read a bit a pixel, a mutation of a bitmap's bytes scattered specks
// over it, and the fuzzer's bitmaps soon were mostly specks, each traced as a contour of
// its own: such a bitmap took several times as long as a character's shape of its size.
// Every run must end with a traced character or a status, and a traced character's
// contours must hold their points.
#include <algorithm>
#include <cstdint>
#include <cstring>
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
  // The bitmap, x * h + y a pixel, from the runs.
  static fuzz_support::Area<std::uint8_t> pixels(64 * 64);
  std::uint8_t* black = pixels.zeroed();
  const std::size_t total = static_cast<std::size_t>(w) * h;
  std::size_t at_pixel = 0;
  for (std::size_t i = 0; i < size && at_pixel < total; ++i) {
    const std::size_t end = std::min(total, at_pixel + data[i]);
    if (i % 2 == 1) std::memset(black + at_pixel, 1, end - at_pixel);
    at_pixel = end;
  }
  auto at = [&](int x, int y) { return black[static_cast<std::size_t>(x) * h + y] != 0; };
  // Scan lines: a column of the bitmap each, runs of black rows as transition pairs.
  std::vector<std::int16_t> runs(static_cast<std::size_t>(w) * (h + 2) + 16);
  // The line index is made once (two vectors of 15002 words made element by element cost
  // more than many a small trace) and is all zero as each run starts: the tracer writes
  // the entries of the bitmap's lines and of the two lines it adds, and those of the last
  // run are cleared (not the whole index).
  static fuzz_support::Area<std::int32_t> line_starts(tracer::kLineIndexEntries),
      line_counts(tracer::kLineIndexEntries);
  static int written = tracer::kLineIndexEntries;
  std::int32_t* starts = line_starts.data();
  std::int32_t* counts = line_counts.data();
  std::memset(starts, 0, sizeof(std::int32_t) * static_cast<std::size_t>(written));
  std::memset(counts, 0, sizeof(std::int32_t) * static_cast<std::size_t>(written));
  written = w + 2;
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
