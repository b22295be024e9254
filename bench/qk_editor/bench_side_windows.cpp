// The side windows: a scroll step of the coordinate list on a 30,000-point glyph (the
// lines the window shows drawn). Aim: under 5 ms. And the rebuild of the cells of a
// 5000-character font after its characters changed. Aim: under 200 ms.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "velmora_coordinate_list.h"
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

void BM_CoordinateListScrollStep(benchmark::State& state) {
  Shared();
  CVelmoraApp app;
  const char* argv[] = {"Velmora"};
  app.InitInstanceWith(1, argv);
  // 30,000 points in contours of 100.
  qitest::Glyph g;
  for (int c = 0; c < 300; ++c)
    for (int i = 0; i < 100; ++i) {
      const double a = 6.283185307179586 * i / 99;
      g.Add(i == 0 ? 12 : 14, static_cast<float>(std::lround(5000 + 4000 * std::cos(a))),
            static_cast<float>(std::lround(5000 + 4000 * std::sin(a))));
    }
  g.Finish(10000, 1000);
  QKCharData glyph;
  velmora_fonts::Fill(glyph, g);
  CEditCoordinateDlg dlg;
  dlg.CreateHidden();
  XYEditWindow* list = dlg.m_pCoordWnd;
  list->m_pCharData = &glyph;
  list->UpdateScrollRange();
  CRect client;
  list->GetClientRect(&client);
  CRasterDC dc(std::max(1, client.Width()), std::max(1, client.Height()));
  int pos = 0;
  for (auto _ : state) {
    list->OnVScroll(SB_LINEDOWN, 0, nullptr);
    list->DrawLines(&dc);
    benchmark::DoNotOptimize(pos += list->GetScrollPos(SB_VERT));
  }
}
BENCHMARK(BM_CoordinateListScrollStep)->Unit(benchmark::kMillisecond);

void BM_RebuildCells(benchmark::State& state) {
  Setup& s = Shared();
  CVelmoraApp app;
  const char* argv[] = {"Velmora"};
  app.InitInstanceWith(1, argv);
  auto* main = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
  app.OpenDocumentFile(s.font.c_str());
  platform::PumpFor(20);
  auto* view = dynamic_cast<CVelmoraView*>(main->GetActiveView());
  CVelmoraDoc* doc = view->GetDocument();
  int n = 6000;
  for (auto _ : state) {
    state.PauseTiming();
    doc->AddEmptyCharacter(n++);  // the index changes: the cells are made anew
    state.ResumeTiming();
    view->Layout();
    benchmark::DoNotOptimize(view->CellCount());
  }
}
BENCHMARK(BM_RebuildCells)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace


