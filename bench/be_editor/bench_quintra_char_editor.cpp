// Quintra's character editor: an undo copy of a 30000-point character (aim: under
// 1 ms), the filled drawing of a 2000-point character into 1280 x 960 pixels and the
// editor's whole repaint of it with marks, selection, grid, guide lines and a BE
// background (aim: under 8 ms, 120 frames a second), with the raster device's erase of
// the background measured apart; a double click on a cell to the first painted editor
// (aim: under 30 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "../support/be_circle_char.h"
#include "../support/quintra_program.h"
#include "be_fonts.h"
#include "heptal.h"
#include "quintra_app.h"
#include "quintra_doc.h"
#include "quintra_view.h"
#include "scoped_temp_dir.h"
#include "quintra_char_editor.h"
#include "raster_dc.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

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

using bench_quintra::Program;

void BM_RepaintEditor2000PointsAllLayers(benchmark::State& state) {
  Program p;
  CQuintraView* view = p.View();
  quintra::ViewCharEditor* editor = view && view->Cell(0) ? quintra::OpenCharacterEditor(view, view->Cell(0)) : nullptr;
  if (!editor) {
    state.SkipWithError("no editor");
    return;
  }
  // The editor's window as large as the raster, the character filling it.
  if (CFrameWnd* frame = editor->GetParentFrame()) frame->MoveWindow(0, 0, 1300, 1000);
  platform::PumpFor(10);
  bench_chars::MakeCircleCharacter(editor->m_CharData, 2002, 500, 400, 380);
  {
    HandleClass hs(editor->m_CharData.m_hSelect, 1);
    auto* sel = static_cast<int*>(hs.Lock());
    for (int i = 0; i < 2002; i += 7) sel[i] = 1;
  }
  quintra::DisplayBlock& s = editor->m_settings;
  s.IsFillDisplaySet = 1, s.IsMarksSet = 1, s.IsGridsSet = 1, s.GridSteps = 100;
  editor->m_nDisplayMode = 0;
  editor->m_bgBE.m_glyph.CopyFrom(editor->m_CharData);
  editor->m_bgBE.m_bShown = 1, editor->m_bgBE.m_nMode = 10;
  for (int y : {100, 500, 700}) editor->AddHorzGuideLine(y);
  for (int x : {0, 250, 500}) editor->AddVertGuideLine(x);
  editor->m_bHorzGuideLines = editor->m_bVertGuideLines = 1;
  CRect client;
  editor->GetClientRect(&client);
  state.counters["width"] = client.Width();
  state.counters["height"] = client.Height();
  CRasterDC dc(1280, 960);
  // The erase before a paint is the device's (BM_EraseBackground).
  for (auto _ : state) {
    editor->OnPrepareDC(&dc);
    editor->OnDraw(&dc);
    benchmark::DoNotOptimize(dc.GetPixel(640, 480));
  }
  editor->m_bModified = 0;
  if (CFrameWnd* frame = editor->GetParentFrame()) frame->OnClose();
  platform::PumpFor(5);
}
BENCHMARK(BM_RepaintEditor2000PointsAllLayers)->Unit(benchmark::kMillisecond);

void BM_DoubleClickToFirstPaintedEditor(benchmark::State& state) {
  Program p;
  CQuintraView* view = p.View();
  if (!view || !view->Cell(0)) {
    state.SkipWithError("no font window");
    return;
  }
  for (auto _ : state) {
    quintra::ViewCharEditor* editor = quintra::OpenCharacterEditor(view, view->Cell(0));
    if (!editor) {
      state.SkipWithError("no editor");
      return;
    }
    editor->UpdateWindow();
    state.PauseTiming();
    editor->m_bModified = 0;
    if (CFrameWnd* frame = editor->GetParentFrame()) frame->OnClose();
    platform::PumpFor(5);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DoubleClickToFirstPaintedEditor)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
