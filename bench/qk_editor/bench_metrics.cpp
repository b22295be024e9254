// The metrics editor and the Metrics Table. A line of 60 characters drawn at 256 points
// with a feature file of 5,000 pairs and 2,000 class lines: aim under 100 ms a drawing.
// The Metrics Table of a 5,000-character font, from the command to the filled list:
// aim under 1 s.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "metrics_bench_files.h"
#include "velmora_metrics_editor.h"
#include "velmora_metrics_table.h"
#include "raster_dc.h"
#include "velmora_app.h"
#include "velmora_fonts.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
struct Program {
  qitest::TempDir dir;
  std::unique_ptr<CVelmoraApp> app;
  CMainFrame* main = nullptr;
  CVelmoraView* view = nullptr;
  Program(int chars, int first) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    std::filesystem::create_directories(dir / "data");
    platform::SetDataFolder(dir / "data");
    // A layout table of the 60 characters of the line: codes 33 to 92.
    metrics_bench::WriteLineChaTable(dir / "data/quintra.cha", first);
    const std::string font = dir / "bench.qk";
    velmora_fonts::MakeFont(font, 0, chars, first);
    app = std::make_unique<CVelmoraApp>();
    const char* argv[] = {"Velmora"};
    app->InitInstanceWith(1, argv);
    CSplashWnd::ReleaseSplashScreen();
    main = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    app->OpenDocumentFile(font.c_str());
    platform::PumpFor(20);
    view = main ? dynamic_cast<CVelmoraView*>(main->GetActiveView()) : nullptr;
    if (view) view->SetFocus();
  }
  ~Program() {
    app->ExitInstance();
    app.reset();
    platform::SetDataFolder("");
  }
};

void BM_MetricsLineAt256PointsWithAFeatureFile(benchmark::State& state) {
  Program p(60, 101);
  if (!p.view || !p.main->ExecuteCommand(ID_FONT_METRICS)) {
    state.SkipWithError("no metrics window");
    return;
  }
  auto* frame = dynamic_cast<MetricsFrmWnd*>(p.view->m_pMetricsFrame);
  metrics_bench::TimeLineWithFeatureFile(state, frame, p.dir / "kern.fea", 101);
}
BENCHMARK(BM_MetricsLineAt256PointsWithAFeatureFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MetricsTableOf5000Characters(benchmark::State& state) {
  Program p(5000, 101);
  if (!p.view) {
    state.SkipWithError("no font");
    return;
  }
  metrics_bench::TimeMetricsTable(state, [&] { p.main->ExecuteCommand(ID_EDIT_METRICSTABLE); });
}
BENCHMARK(BM_MetricsTableOf5000Characters)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
