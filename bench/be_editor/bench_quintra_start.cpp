// Quintra's start to its first painted main frame on the offscreen platform: the
// resources, the main frame with its bars, the clock and the palette, the window shown
// maximised and painted once; then the exit. Aim: under 200 ms a start.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "quintra_app.h"
#include "quintra_frames.h"
#include "scoped_temp_dir.h"

namespace {

void BM_StartToFirstPaintedMainFrame(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ScopedConfigHome home;
  platform::EnsureGuiApplication();
  for (auto _ : state) {
    auto app = std::make_unique<CQuintraApp>();
    const char* argv[] = {"Quintra", "/Embedding"};
    if (!app->InitInstanceWith(2, argv)) {
      state.SkipWithError("the start-up failed");
      break;
    }
    // The first paint: the frame as it shows on the screen now.
    const COLORREF pixel = platform::GetWindowPixel(app->m_pMainWnd->m_hWnd, 10, 10);
    benchmark::DoNotOptimize(pixel);
    state.PauseTiming();
    app->ExitInstance();
    app.reset();
    platform::PumpFor(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFirstPaintedMainFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
