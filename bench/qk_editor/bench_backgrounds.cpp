// The character editor's repaint over its backgrounds: a 2,000-point character at zoom 8
// over an SC background whose run block is full (2 MB of runs) and a QK background of
// the same size (aim: under 30 ms a repaint).
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "velmora_char_editor.h"
#include "heptal.h"
#include "raster_dc.h"
#include "sc_records.h"
#include "velmora_app.h"
#include "editor_program.h"
#include "velmora_fonts.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
// `contours` polygon contours of `perContour` points (the last closing on the first).
qitest::Glyph ManyPoints(int contours, int perContour, double dx) {
  qitest::Glyph g;
  g.area.assign(static_cast<size_t>(8 + 6 * contours), 0);
  for (int c = 0; c < contours; ++c) {
    const double cx = dx + 1500 + (c % 5) * 2400, cy = 1500 + (c / 5) * 2400, r = 1000;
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

// A scan of 7,000 pixel columns of 70 runs each: the run block full (about 10^6 words).
void FullScan(SCCharData& c) {
  constexpr int kLines = 7000, kRuns = 70;
  GetMemory(&c.m_hRuns, SCCharData::kRunBytes);
  GetMemory(&c.m_hLines, SCCharData::kLineBytes);
  HandleClass hr(c.m_hRuns, 1), hl(c.m_hLines, 1);
  auto* R = static_cast<std::int16_t*>(hr.Lock());
  auto* I = static_cast<std::int32_t*>(hl.Lock());
  int w = 0;
  for (int l = 0; l < kLines; ++l) {
    I[2 + l] = w + 1;
    for (int k = 0; k < kRuns; ++k) {
      R[w++] = static_cast<std::int16_t>(k * 100 + (l % 50));
      R[w++] = static_cast<std::int16_t>(k * 100 + 60);
    }
    R[w++] = sc_records::kTerminator;
  }
  I[0] = w;
  I[1] = kLines;
  c.m_lRunWords = w, c.m_lLines = kLines;
  c.m_header[3] = 65;
  c.m_header[12] = 1, c.m_header[13] = kLines, c.m_header[14] = 1, c.m_header[15] = 7000;
}

struct Program : editor_bench::EditorProgram {
  Program() {
    if (!editor) return;
    Fill(ManyPoints(20, 100, 0));
    velmora_fonts::Fill(editor->m_bgQK.m_glyph, ManyPoints(20, 100, 300));
    editor->m_bgQK.m_bShown = 1;
    editor->m_bgQK.m_bMarks = 1;
    FullScan(editor->m_bgSC.m_glyph);
    editor->m_bgSC.m_header[60] = 7000;
    editor->m_bgSC.m_bShown = 1;
    editor->m_IsMarksSet = 1;
    editor->SetZoom(8000);
    editor->ScrollToScaled(5000, 5000, 1.0f);
    platform::PumpFor(20);
  }
};

void BM_RepaintAtZoom8OverScanAndQKBackgrounds(benchmark::State& state) {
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
  state.counters["zoom"] = p.editor->m_pDisplay->m_live.zoom;
}
BENCHMARK(BM_RepaintAtZoom8OverScanAndQKBackgrounds)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
