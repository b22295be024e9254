// Quintra's character editor: an undo copy of a 30000-point character (aim: under
// 1 ms) and the filled drawing of a 2000-point character into 1280 x 960 pixels
// (aim: the whole repaint under 8 ms, 120 frames a second), with the raster device's
// erase of the background measured apart.
#include <benchmark/benchmark.h>

#include <cmath>

#include "../support/be_circle_char.h"
#include "heptal.h"
#include "quintra_char_editor.h"
#include "raster_dc.h"

namespace {

void BM_SaveUndoState30000Points(benchmark::State& state) {
  quintra::ViewCharEditor editor;
  bench_chars::MakeCircleCharacter(editor.m_CharData, 30000, 5000, 5000, 4000);
  for (auto _ : state) editor.SaveUndoState();  // past 50 copies the oldest goes each time
  state.counters["copies"] = static_cast<double>(editor.m_lstUndo.size());
}
BENCHMARK(BM_SaveUndoState30000Points)->Unit(benchmark::kMicrosecond);

void BM_RepaintFilled2000Points(benchmark::State& state) {
  quintra::EditorDisplay display;
  QKCharData glyph;
  bench_chars::MakeCircleCharacter(glyph, 2002, 500, 400, 380);
  DisplayParams& t = display.m_live;
  t.originX = 100, t.originY = 100, t.zoom = t.drawZoom = 1000, t.scrollX = 0, t.scrollY = 960;
  t.minZoom = 1, t.maxZoom = 100000;
  display.m_clip = CClipRegion(CRect(-10, 970, 1290, -10));
  CRasterDC dc(1280, 960);
  dc.SetMapMode(MM_TEXT);
  for (auto _ : state) {
    CGdiObject* old = dc.SelectStockObject(NULL_PEN);
    display.DisplayBECharacter(&dc, &glyph, 0, RGB(0, 0, 0));
    dc.SelectObject(old);
    benchmark::DoNotOptimize(dc.GetPixel(640, 480));
  }
}
BENCHMARK(BM_RepaintFilled2000Points)->Unit(benchmark::kMillisecond);

// The white background a repaint starts from, filled by the raster device.
void BM_EraseBackground(benchmark::State& state) {
  CRasterDC dc(1280, 960);
  for (auto _ : state) {
    dc.PatBlt(0, 0, 1280, 960, WHITENESS);
    benchmark::DoNotOptimize(dc.GetPixel(640, 480));
  }
}
BENCHMARK(BM_EraseBackground)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
