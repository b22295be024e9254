// Quintra's font window on a 5000-character BE font: the open to the first painted
// screen of cells (aim: under 300 ms) and a scroll through every cell with each screen
// painted (aim: under 1 s). Save Font As is timed with the document's benchmarks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "be_fonts.h"
#include "font_view_paint.h"
#include "quintra_app.h"
#include "quintra_view.h"
#include "scoped_temp_dir.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
struct Setup {
  ScopedConfigHome home;
  ScopedTempDir dir;
  std::string font;
  Setup() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::EnsureGuiApplication();
    font = dir / "big.be";
    be_fonts::MakeNumbered(font, 5000);
  }
};
Setup& Shared() {
  static Setup s;
  return s;
}

struct Program {
  CQuintraApp app;
  Program() {
    const char* argv[] = {"Quintra"};
    app.InitInstanceWith(1, argv);
  }
  ~Program() { app.ExitInstance(); }
  CQuintraView* View() const { return dynamic_cast<CQuintraView*>(app.m_pActiveFontView); }
};

void BM_OpenAndFirstPaint(benchmark::State& state) {
  Setup& s = Shared();
  Program p;
  font_view_paint::OpenAndPaintFirstScreen(
      state, [&] { return p.app.OpenDocumentFile(s.font.c_str()); },
      [&]() -> editorkit::CFontView* {
        CQuintraView* view = p.View();
        return view && view->CellCount() == 5000 ? view : nullptr;
      });
}
BENCHMARK(BM_OpenAndFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrollThroughAllCells(benchmark::State& state) {
  Setup& s = Shared();
  Program p;
  CDocument* doc = p.app.OpenDocumentFile(s.font.c_str());
  platform::PumpFor(20);
  CQuintraView* view = p.View();
  if (!doc || !view) {
    state.SkipWithError("the font did not open");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(font_view_paint::PaintEveryScreen(view));
}
BENCHMARK(BM_ScrollThroughAllCells)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
