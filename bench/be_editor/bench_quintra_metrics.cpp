// Quintra's metrics editor and Metrics Table on BE fonts. A line of 60 characters drawn
// at 256 points with a feature file of 5,000 pairs and 2,000 class lines: aim under
// 80 ms a drawing. A marker dragged across the line: aim under 2 ms a mouse move with
// the drawing it causes. The Metrics Table of a 5,000-character font, from the command
// to the filled list: aim under 50 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "be_fonts.h"
#include "metrics_bench_files.h"
#include "metrics_table_dlg.h"
#include "metrics_window.h"
#include "quintra_app.h"
#include "quintra_view.h"
#include "raster_dc.h"
#include "scoped_temp_dir.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
struct Program {
  ScopedConfigHome home;
  ScopedTempDir dir;
  std::unique_ptr<CQuintraApp> app;
  CQuintraView* view = nullptr;
  Program(int chars, int first) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::EnsureGuiApplication();
    std::filesystem::create_directories(dir / "data");
    platform::SetDataFolder(dir / "data/");
    metrics_bench::WriteLineChaTable(dir / "data/quintra.cha", first);
    const std::string font = dir / "bench.be";
    std::vector<int> numbers;
    for (int i = 0; i < chars; ++i) numbers.push_back(first + i);
    be_fonts::Make(font, be_fonts::Shapes(numbers), {{QKFontHeader::kBodySize, 1000}});
    app = std::make_unique<CQuintraApp>();
    const char* argv[] = {"Quintra"};
    app->InitInstanceWith(1, argv);
    app->OpenDocumentFile(font.c_str());
    platform::PumpFor(20);
    view = dynamic_cast<CQuintraView*>(app->m_pActiveFontView);
    if (view) view->SetFocus();
  }
  ~Program() {
    app->ExitInstance();
    app.reset();
    platform::SetDataFolder("");
  }
  // Edit>Metrics Editor of the font window, its text the line of 60 characters; null
  // (the benchmark skipped) when no window opened.
  MetricsFrmWnd* OpenMetrics(benchmark::State& state) {
    if (view) view->SendMessage(WM_COMMAND, quintra::ID_EDIT_METRICS_EDITOR, 0);
    platform::PumpFor(20);
    auto* frame = view ? dynamic_cast<MetricsFrmWnd*>(view->m_pMetricsFrame) : nullptr;
    if (!frame) state.SkipWithError("no metrics window");
    else frame->m_strText = metrics_bench::LineText().c_str();
    return frame;
  }
};

void BM_MetricsLineAt256PointsWithAFeatureFile(benchmark::State& state) {
  Program p(60, 101);
  MetricsFrmWnd* frame = p.OpenMetrics(state);
  if (!frame) return;
  metrics_bench::TimeLineWithFeatureFile(state, frame, p.dir / "kern.fea", 101);
}
BENCHMARK(BM_MetricsLineAt256PointsWithAFeatureFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MarkerDragMouseMove(benchmark::State& state) {
  Program p(60, 101);
  MetricsFrmWnd* frame = p.OpenMetrics(state);
  if (!frame) return;
  MetricsMain* display = frame->m_pMetricsView;
  CRasterDC dc(12000, 700);
  const int P = display->GetPixelSize(nullptr);
  const auto line = display->WalkText(P);
  display->OnLButtonDown(MK_LBUTTON, CPoint(line[0].x + line[0].advance / 2, 60));
  display->PaintNow(&dc);
  const POINT apex = display->m_handles[1][0];
  const CPoint start(apex.x, apex.y + 2);
  display->OnLButtonDown(MK_LBUTTON, start);
  int dx = 0;
  // Each move as the window shows it: the step drawn and the window brought up to date.
  for (auto _ : state) {
    dx = (dx + 1) % 40;
    display->OnMouseMove(MK_LBUTTON, CPoint(start.x + dx, start.y));
    platform::PumpFor(0);
  }
  display->OnLButtonUp(0, start);
}
BENCHMARK(BM_MarkerDragMouseMove)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_MetricsTableOf5000Characters(benchmark::State& state) {
  Program p(5000, 101);
  if (!p.view) {
    state.SkipWithError("no font");
    return;
  }
  metrics_bench::TimeMetricsTable(state, [&] { p.view->SendMessage(WM_COMMAND, quintra::ID_EDIT_METRICS_TABLE, 0); });
}
BENCHMARK(BM_MetricsTableOf5000Characters)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
