// Quintra's character editor under the mouse and the keys: one mouse move of an anchor
// drag in a 2000-point character (aim: under 4 ms), one move of a pen handle drag (aim:
// under 1 ms), a hover over a 5000-point character with its hit test, point tip and
// status read-out (aim: under 1 ms), and an arrow-key nudge of 1000 selected points
// (aim: under 4 ms).
#include <benchmark/benchmark.h>

#include "../support/be_circle_char.h"
#include "../support/quintra_program.h"
#include "afx_input.h"
#include "heptal.h"
#include "quintra_char_editor.h"
#include "quintra_frames.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using bench_quintra::Program;

quintra::ViewCharEditor* Editor(Program& p, int n, int tool) { return bench_quintra::OpenEditor(p, n, tool); }
void Close(quintra::ViewCharEditor* editor) { bench_quintra::CloseEditor(editor); }

float X(QKCharData& c, int i) {
  HandleClass h(c.m_hX, 1);
  return static_cast<const float*>(h.Lock())[i];
}
float Y(QKCharData& c, int i) {
  HandleClass h(c.m_hY, 1);
  return static_cast<const float*>(h.Lock())[i];
}

void BM_DragAnchor2000PointsOneMove(benchmark::State& state) {
  Program p;
  quintra::ViewCharEditor* e = Editor(p, 2002, quintra::ID_TOOL_ARROW);
  if (!e) return state.SkipWithError("no editor");
  const CPoint at = e->GlyphToClient(X(e->m_CharData, 300), Y(e->m_CharData, 300));
  e->OnLButtonDown(MK_LBUTTON, at);
  int step = 0;
  for (auto _ : state) {
    ++step;
    e->OnMouseMove(MK_LBUTTON, CPoint(at.x + (step % 2 ? 12 : 4), at.y + (step % 2 ? 6 : 2)));
  }
  e->OnLButtonUp(0, at);
  Close(e);
}
BENCHMARK(BM_DragAnchor2000PointsOneMove)->Unit(benchmark::kMillisecond);

void BM_PenHandleDragOneMove(benchmark::State& state) {
  Program p;
  quintra::ViewCharEditor* e = Editor(p, 0, quintra::ID_TOOL_PEN);
  if (!e) return state.SkipWithError("no editor");
  e->m_CharData.FreeArrays();
  e->m_CharData.m_header[7] = 0;
  // A start point with its handle, then a press away that the drag turns into a smooth
  // anchor whose handles follow the mouse.
  const CPoint a = e->GlyphToClient(100, 100), h = e->GlyphToClient(200, 100), b = e->GlyphToClient(500, 300);
  e->OnLButtonDown(MK_LBUTTON, a);
  e->OnMouseMove(MK_LBUTTON, h);
  e->OnLButtonUp(0, h);
  e->OnLButtonDown(MK_LBUTTON, b);
  e->OnMouseMove(MK_LBUTTON, CPoint(b.x + 40, b.y + 20));
  int step = 0;
  for (auto _ : state) {
    ++step;
    e->OnMouseMove(MK_LBUTTON, CPoint(b.x + 40 + step % 7, b.y + 20 + step % 5));
  }
  e->OnLButtonUp(0, b);
  state.counters["points"] = e->m_CharData.PointCount();
  Close(e);
}
BENCHMARK(BM_PenHandleDragOneMove)->Unit(benchmark::kMicrosecond);

void BM_Hover5000Points(benchmark::State& state) {
  Program p;
  quintra::ViewCharEditor* e = Editor(p, 5002, quintra::ID_TOOL_ARROW);
  if (!e) return state.SkipWithError("no editor");
  int step = 0;
  for (auto _ : state) {
    ++step;
    e->OnMouseMove(0, CPoint(300 + step % 400, 200 + step % 300));
  }
  Close(e);
}
BENCHMARK(BM_Hover5000Points)->Unit(benchmark::kMicrosecond);

void BM_ArrowKeyNudge1000Selected(benchmark::State& state) {
  Program p;
  quintra::ViewCharEditor* e = Editor(p, 2002, quintra::ID_TOOL_ARROW);
  if (!e) return state.SkipWithError("no editor");
  {
    HandleClass hs(e->m_CharData.m_hSelect, 1);
    auto* sel = static_cast<int*>(hs.Lock());
    for (int i = 1; i < 2001; i += 2) sel[i] = 1;
  }
  int step = 0;
  for (auto _ : state) e->OnKeyDown(++step % 2 ? VK_RIGHT : VK_LEFT, 1, 0);
  Close(e);
}
BENCHMARK(BM_ArrowKeyNudge1000Selected)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
