// Opening font sources: lmr10.pfb (decryption, dictionary, encoding vector), every Latin
// Modern font, and a QI typeface of 20,000 characters with its index.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "font_source.h"
#include "qi_builder.h"
#include "type1_font.h"

namespace {
const char* kLm = "/usr/share/texmf/fonts/type1/public/lm";

// Opens, looks up one code and closes again. Looking up code 65, the letter A, brings the encoding
// vector into the measured work; close_font_source also runs after a failed open.
void OpenType1(const std::string& path) {
  FontSource s;
  if (open_font_source(path.c_str(), 1, &s) == 0) {
    const char* name = nullptr;
    type1_code_name(&s, 65, &name);
    benchmark::DoNotOptimize(name);
  }
  close_font_source(&s);
}

void BM_OpenLmr10(benchmark::State& state) {
  const std::string path = std::string(kLm) + "/lmr10.pfb";
  for (auto _ : state) OpenType1(path);
}
BENCHMARK(BM_OpenLmr10)->Unit(benchmark::kMicrosecond);

void BM_OpenAllLatinModern(benchmark::State& state) {
  // The directory is listed once, outside the timing, so an iteration measures only the opening of
  // the fonts found.
  std::vector<std::string> fonts;
  for (const auto& e : std::filesystem::directory_iterator(kLm))
    if (e.path().extension() == ".pfb") fonts.push_back(e.path().string());
  for (auto _ : state)
    for (const std::string& f : fonts) OpenType1(f);
}
BENCHMARK(BM_OpenAllLatinModern)->Unit(benchmark::kMillisecond);

void BM_OpenQi20000(benchmark::State& state) {
  qitest::File f;
  // Keys run from 1 to 20,000 without gaps, and the records are otherwise alike: one contour entry
  // and three points.
  for (std::uint32_t n = 1; n <= 20000; ++n) {
    qitest::Record r;
    r.key = n;
    r.contours = {{1, 0, 0, 3}};
    r.points = {{1, 2}, {3, 4}, {5, 6}};
    f.records.push_back(r);
  }
  // The process number keeps runs at the same time from sharing a file. It is written before the
  // loop and removed after it.
  const std::string path = std::filesystem::temp_directory_path() / ("bench_qi_" + std::to_string(getpid()) + ".qi");
  qitest::WriteFile(path, f.Build());
  for (auto _ : state) {
    FontSource s;
    benchmark::DoNotOptimize(open_font_source(path.c_str(), 1, &s));
    close_font_source(&s);
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_OpenQi20000)->Unit(benchmark::kMillisecond);
}  // namespace
