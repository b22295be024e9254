// The median wall time of a few runs of a piece of work, for benchmarks that time a peer
// beside their own runs in the same process.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

// The median of runs runs of f, in seconds.
inline double Bench_Median_Seconds(const std::function<void()>& f, int runs) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(t.begin(), t.end());
  return t.empty() ? 0 : t[t.size() / 2];
}
