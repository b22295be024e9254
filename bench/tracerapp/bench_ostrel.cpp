// Ostrel's parameter file: 1,000 tracing parameter sets stored and read back (aim: under
// 5 ms for both).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ostrel.h"

namespace {
ostrel::ParameterSets sets(int count) {
  ostrel::ParameterSets out;
  for (int i = 0; i < count; ++i) {
    out.push_back(std::make_unique<MEParameter>());
    MEParameter& p = *out.back();
    p.Name = (i % 10 == 0 ? std::string("Automatic") : "Set " + std::to_string(i));
    p.Mode = i % 3;
    p.AngleBig = 45, p.ElementLengthBig = 2500, p.RadiusBig = 50, p.ToleranceBig = 10;
    p.DustLimit = 2, p.AngleSmall = 35, p.ElementLengthSmall = 100, p.RadiusSmall = 5, p.ToleranceSmall = 3;
  }
  return out;
}

void BM_StoreAndLoadThousandSets(benchmark::State& state) {
  char tmpl[] = "/tmp/korrin-bench-ostrel-XXXXXX";
  const std::string dir = ::mkdtemp(tmpl) ? tmpl : "/tmp";
  const std::string path = dir + "/convert.par";
  const ostrel::ParameterSets stored = sets(1000);
  for (auto _ : state) {
    if (!ostrel::WriteParameterSets(path, stored)) state.SkipWithError("store failed");
    ostrel::ParameterSets read;
    MEParameter current;
    if (!ostrel::ReadParameterSets(path, read, &current) || read.size() != stored.size())
      state.SkipWithError("load failed");
    benchmark::DoNotOptimize(read.data());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreAndLoadThousandSets)->Unit(benchmark::kMillisecond);
}  // namespace
