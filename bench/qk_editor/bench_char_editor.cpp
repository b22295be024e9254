// The character editor: SaveUndoState of a 30,000-point glyph (aim: under 1 ms), and a
// full repaint of a 5,000-point character, filled, with point marks, selection and
// grid, into a 1280 x 960 raster (aim: under 20 ms).
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "velmora_char_editor.h"
#include "raster_dc.h"
#include "velmora_app.h"
#include "editor_program.h"
#include "velmora_fonts.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
using editor_bench::ManyPoints;

void BM_SaveUndoStateOf30000Points(benchmark::State& state) {
  ViewCharEditor editor;
  velmora_fonts::Fill(editor.m_CharData, ManyPoints(100, 300));
  for (auto _ : state) editor.SaveUndoState();
  state.counters["points"] = editor.m_CharData.PointCount();
}
BENCHMARK(BM_SaveUndoStateOf30000Points)->Unit(benchmark::kMicrosecond);

struct Program : editor_bench::EditorProgram {
  Program() {
    if (!editor) return;
    Fill(ManyPoints(50, 100));
    HandleClass s(editor->m_CharData.m_hSelect, 1);
    auto* sel = static_cast<int*>(s.Lock());
    for (int i = 0; i < editor->m_CharData.PointCount(); i += 7) sel[i] = 1;
    editor->m_IsFillDisplaySet = 1;
    editor->m_DisplayMode = kDisplayFilled;
    editor->m_IsMarksSet = 1;
    editor->m_IsGridsSet = 1;
    editor->m_GridSteps = 500;
  }
};

void BM_RepaintOf5000PointCharacter(benchmark::State& state) {
  static Program p;
  if (!p.editor) {
    state.SkipWithError("no editor");
    return;
  }
  CRasterDC dc(1280, 960);
  for (auto _ : state) {
    dc.FillSolidRect(CRect(0, 0, 1280, 960), RGB(255, 255, 255));
    p.editor->PaintNow(&dc);
  }
  state.counters["points"] = p.editor->m_CharData.PointCount();
}
BENCHMARK(BM_RepaintOf5000PointCharacter)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
