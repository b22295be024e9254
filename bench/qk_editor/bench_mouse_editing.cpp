// The mouse engine: one move of a drag of 1,000 selected points (ten whole contours)
// of a 5,000-point character, the not-xor erase and redraw of the selected contours
// and the shift included (aim: under 5 ms a move); one tablet packet of the
// Digitization tool with its read-out and cross-hair (aim: under 1 ms).
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "velmora_char_editor.h"
#include "velmora_tablet_digitizer.h"
#include "velmora_app.h"
#include "editor_program.h"
#include "velmora_fonts.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
using editor_bench::ManyPoints;

struct Program : editor_bench::EditorProgram {
  Program() {
    if (!editor) return;
    Fill(ManyPoints(50, 100));
    platform::PumpFor(20);
  }
};

Program& TheProgram() {
  static Program p;
  return p;
}

void BM_DragMoveOf1000SelectedPoints(benchmark::State& state) {
  Program& p = TheProgram();
  ViewCharEditor* ed = p.editor;
  if (!ed) {
    state.SkipWithError("no editor");
    return;
  }
  ed->OnToolCommand(ID_TOOLS_ARROW);
  {
    HandleClass s(ed->m_CharData.m_hSelect, 1);
    auto* sel = static_cast<int*>(s.Lock());
    for (int i = 0; i < 1000; ++i) sel[i] = 1;  // the first ten contours
  }
  float x = 0, y = 0;
  {
    HandleClass hx(ed->m_CharData.m_hX, 1), hy(ed->m_CharData.m_hY, 1);
    x = static_cast<const float*>(hx.Lock())[0];
    y = static_cast<const float*>(hy.Lock())[0];
  }
  const CPoint press = ed->CharToClient(x, y);
  ed->OnLButtonDown(MK_LBUTTON, press);
  int step = 0;
  for (auto _ : state) {
    ++step;
    ed->OnMouseMove(MK_LBUTTON, CPoint(press.x + 1 + step % 20, press.y + step % 7));
  }
  ed->OnLButtonUp(0, CPoint(press.x + 1 + step % 20, press.y + step % 7));
  state.counters["points"] = ed->m_CharData.PointCount();
  state.counters["undo copies"] = static_cast<double>(ed->m_lstUndo.size());
}
BENCHMARK(BM_DragMoveOf1000SelectedPoints)->Unit(benchmark::kMillisecond);

void BM_OneTabletPacket(benchmark::State& state) {
  Program& p = TheProgram();
  ViewCharEditor* ed = p.editor;
  if (!ed) {
    state.SkipWithError("no editor");
    return;
  }
  platform::SetTabletDevices(1);
  ed->OnToolCommand(ID_TOOLS_ARROW);
  ed->OnUpdateToolsArrow(nullptr);
  ed->OnToolCommand(ID_TOOLS_DIGITIZATION);
  if (!ed->m_pDigitizer || !ed->m_pDigitizer->m_hContext) {
    state.SkipWithError("no tablet context");
    return;
  }
  DWORD n = 0;
  for (auto _ : state) {
    ++n;
    platform::PostTabletPacket(ed->m_pDigitizer->m_hContext, PACKET{0, 1000 + n % 500, 2000 + n % 300, n % 1024});
  }
  platform::SetTabletDevices(-1);
}
BENCHMARK(BM_OneTabletPacket)->Unit(benchmark::kMicrosecond);
}  // namespace
