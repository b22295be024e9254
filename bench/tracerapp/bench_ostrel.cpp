// Ostrel's parameter file: 1,000 tracing parameter sets stored and read back (aim: under
// 5 ms for both). The Convert road over a 600-dpi TIFF page of 70 TeX Gyre Termes glyphs:
// its tracing beside potrace on the same bitmap (aim: not slower), and the whole road,
// TIFF to SC, tracing, EPS with a PackBits preview and BE (aim: under twice potrace).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ambrix.h"
#include "ambrix_support.h"
#include "brannoc.h"
#include "glyph_page.h"
#include "ostrel.h"
#include "ui_services.h"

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

const char* kTermes = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf";

const sc_scans::Bitmap& termes_page() {
  static const sc_scans::Bitmap page = glyph_page::page_of(sc_scans::render(
      kTermes, 600, std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789&@%?!$#()"), 2));
  return page;
}

// The page as a TIFF scan (rows from the top), in a folder of its own.
struct PageScan {
  PageScan() {
    char tmpl[] = "/tmp/korrin-bench-ostrel-XXXXXX";
    dir = ::mkdtemp(tmpl) ? tmpl : "/tmp";
    const sc_scans::Bitmap& p = termes_page();
    ambrix_test::Image im(p.w, p.h);
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x)
        if (p.at(x, y)) im.set(x, p.h - 1 - y);
    ambrix_test::write_file(dir + "/page.tif", ambrix_test::tiff_bytes(ambrix_test::basic_tiff(im, 600)));
  }
  ~PageScan() { std::filesystem::remove_all(dir); }
  std::string dir;
};

void BM_PotraceOfTheTermesPage(benchmark::State& state) {
  const glyph_page::Potrace potrace(termes_page());
  for (auto _ : state)
    if (!potrace.Trace()) state.SkipWithError("potrace failed");
}
BENCHMARK(BM_PotraceOfTheTermesPage)->Unit(benchmark::kMillisecond);

// The road's steps as the Convert button runs them, on the run's work areas.
void Road(benchmark::State& state, bool whole) {
  const PageScan scan;
  ScriptedUi ui;
  ostrel::RegisterResources();
  ZQPPTiff page;
  const std::string tif = scan.dir + "/page.tif", sc = scan.dir + "/page.sc", qk = scan.dir + "/page.qk";
  if (TiffToScan(tif.c_str(), sc.c_str(), 101) != 0) state.SkipWithError("no SC font");
  const TraceParams block = ostrel::TraceBlockOf(MEParameter());
  const float eps[10] = {100, 100, 300, 0, 1, 1, 0};
  glyph_page::Quiet quiet;
  for (auto _ : state) {
    const heptal::LockedBlocks areas({600000, 120000, 120000, 60000, 2000000, 2000000, 31200});
    if (whole) {
      std::filesystem::remove(sc);
      if (TiffToScan(tif.c_str(), sc.c_str(), 101) != 0) state.SkipWithError("TIFF to SC failed");
    }
    std::filesystem::remove(qk);
    if (page.ConvertSCtoQK(sc, qk, block, 0, 1, 101, 101, areas) != 0) state.SkipWithError("tracing failed");
    if (whole) {
      if (page.ConvertQKtoEPS(qk, scan.dir + "/page", eps, 1, 0, 101, 101, 1, areas) != 0)
        state.SkipWithError("EPS failed");
      if (page.ConvertQKtoBE(qk, scan.dir + "/page.be", areas) != 0) state.SkipWithError("BE failed");
    }
  }
}

void BM_RoadTracingOfTheTermesPage(benchmark::State& state) { Road(state, false); }
BENCHMARK(BM_RoadTracingOfTheTermesPage)->Unit(benchmark::kMillisecond);

void BM_WholeRoadOfTheTermesPage(benchmark::State& state) { Road(state, true); }
BENCHMARK(BM_WholeRoadOfTheTermesPage)->Unit(benchmark::kMillisecond);
}  // namespace
