// The font view of a 5000-character QK font: open and first paint, and a scroll through
// every cell (each page painted). Aim: first paint under 300 ms. And the program's start
// with a 30000-character font on its command line to the first painted font view. Aim:
// under 300 ms.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "font_view_paint.h"
#include "raster_dc.h"
#include "velmora_app.h"
#include "velmora_fonts.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
struct Setup {
  qitest::TempDir dir;
  std::string font;
  Setup() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    font = dir / "big.qk";
    velmora_fonts::MakeFont(font, 0, 5000, 1);
  }
};
Setup& Shared() {
  static Setup s;
  return s;
}

void BM_OpenAndFirstPaint(benchmark::State& state) {
  Setup& s = Shared();
  CVelmoraApp app;
  const char* argv[] = {"Velmora"};
  app.InitInstanceWith(1, argv);
  auto* main = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
  for (auto _ : state) {
    CDocument* doc = app.OpenDocumentFile(s.font.c_str());
    auto* view = dynamic_cast<CVelmoraView*>(main->GetActiveView());
    CRasterDC dc(1000, 700);
    view->PaintNow(&dc);
    benchmark::DoNotOptimize(view->m_cellsDrawn);
    state.PauseTiming();
    doc->OnCloseDocument();
    platform::PumpFor(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenAndFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrollThroughAllCells(benchmark::State& state) {
  Setup& s = Shared();
  CVelmoraApp app;
  const char* argv[] = {"Velmora"};
  app.InitInstanceWith(1, argv);
  auto* main = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
  app.OpenDocumentFile(s.font.c_str());
  platform::PumpFor(20);
  auto* view = dynamic_cast<CVelmoraView*>(main->GetActiveView());
  for (auto _ : state) benchmark::DoNotOptimize(font_view_paint::PaintEveryScreen(view));
}
BENCHMARK(BM_ScrollThroughAllCells)->Unit(benchmark::kMillisecond)->Iterations(1);

struct Large {
  qitest::TempDir dir;
  std::string font;
  Large() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    font = dir / "large.qi";
    velmora_fonts::MakeQiSquares(font, 30000);
  }
};
Large& SharedLarge() {
  static Large l;
  return l;
}

// From the application object to the first paint of the font view, the font given on
// the command line (the program alone: no dialog is answered on the way).
void BM_StartToFirstPaint30000(benchmark::State& state) {
  Large& l = SharedLarge();
  for (auto _ : state) {
    CVelmoraApp app;
    const char* argv[] = {"Velmora", l.font.c_str()};
    app.InitInstanceWith(2, argv);
    auto* main = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    auto* view = main ? dynamic_cast<CVelmoraView*>(main->GetActiveView()) : nullptr;
    if (!view || view->CellCount() != 30000) {
      state.SkipWithError("the font did not open");
      break;
    }
    CRect client;
    view->GetClientRect(&client);
    CRasterDC dc(std::max<int>(1, client.Width()), std::max<int>(1, client.Height()));
    view->PaintNow(&dc);
    benchmark::DoNotOptimize(view->m_cellsDrawn);
    state.PauseTiming();
    app.ExitInstance();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFirstPaint30000)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace
