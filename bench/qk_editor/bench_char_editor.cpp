// The character editor: SaveUndoState of a 30,000-point glyph (aim: under 1 ms), and a
// full repaint of a 5,000-point character, filled, with point marks, selection and
// grid, into a 1280 x 960 raster (aim: under 20 ms).
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "char_editor.h"
#include "raster_dc.h"
#include "velmora.h"
#include "velmora_fonts.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
// One glyph of `contours` polygon contours of `perContour` points each (the last of a
// contour closing on its first), spread over the em.
qitest::Glyph ManyPoints(int contours, int perContour) {
  qitest::Glyph g;
  g.area.assign(static_cast<size_t>(8 + 6 * contours), 0);
  for (int c = 0; c < contours; ++c) {
    const double cx = 1500 + (c % 10) * 1200, cy = 1500 + (c / 10 % 10) * 1200, r = 500;
    for (int i = 0; i < perContour - 1; ++i) {
      const double a = 6.2831853 * i / (perContour - 1);
      g.Add(i == 0 ? 12 : (i % 3 == 0 ? 13 : 14), static_cast<float>(std::lround(cx + r * std::cos(a))),
            static_cast<float>(std::lround(cy + r * std::sin(a))));
    }
    g.Add(13, g.x[g.x.size() - static_cast<size_t>(perContour - 1)], g.y[g.y.size() - static_cast<size_t>(perContour - 1)]);
  }
  g.Finish(15000, 1000);
  return g;
}

void BM_SaveUndoStateOf30000Points(benchmark::State& state) {
  ViewCharEditor editor;
  velmora_fonts::Fill(editor.m_CharData, ManyPoints(100, 300));
  for (auto _ : state) editor.SaveUndoState();
  state.counters["points"] = editor.m_CharData.PointCount();
}
BENCHMARK(BM_SaveUndoStateOf30000Points)->Unit(benchmark::kMicrosecond);

struct Program {
  qitest::TempDir dir;
  std::unique_ptr<CVelmoraApp> app;
  ViewCharEditor* editor = nullptr;
  Program() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    const std::string font = dir / "one.qk";
    velmora_fonts::MakeFont(font, 0, 1, 65);
    app = std::make_unique<CVelmoraApp>();
    const char* argv[] = {"Velmora"};
    app->InitInstanceWith(1, argv);
    CSplashWnd::ReleaseSplashScreen();
    app->OpenDocumentFile(font.c_str());
    platform::PumpFor(20);
    auto* view = app->m_pActiveFontView;
    if (!view) return;
    editor = velmora::OpenCharacterEditor(view, view->Cell(0));
    if (!editor) return;
    editor->m_CharData.FreeArrays();
    velmora_fonts::Fill(editor->m_CharData, ManyPoints(50, 100));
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
