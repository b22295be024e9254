// The character editor's view tools: one move of a Rotate drag turning picked contours of
// 2,000 points with their not-xor erase and redraw and the frame (aim: under 5 ms a
// move); one zoom click to the repainted view of a 5,000-point character (aim: under
// 30 ms).
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "velmora_char_editor.h"
#include "corvex_selection.h"
#include "raster_dc.h"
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

void BM_RotateMoveOf2000PickedPoints(benchmark::State& state) {
  Program& p = TheProgram();
  ViewCharEditor* ed = p.editor;
  if (!ed) {
    state.SkipWithError("no editor");
    return;
  }
  ed->OnToolCommand(ID_TOOLS_ARROW);
  ed->OnUpdateToolsArrow(nullptr);
  ed->m_CharData.FreeArrays();  // the character as made, whatever earlier runs turned
  velmora_fonts::Fill(ed->m_CharData, ManyPoints(50, 100));
  for (int c = 0; c < 20; ++c) Corvex_ToggolSelectPointsOfContour(&ed->m_CharData, c);  // 2,000 points
  ed->OnToolCommand(ID_TOOLS_ROTATE);
  const CPoint centre = ed->CharToClient(ed->m_fRotateCentreX, ed->m_fRotateCentreY);
  // The press in the middle of the first contour, inside the frame and on no point.
  const CPoint press = ed->CharToClient(1500, 1500);
  const double radius = std::hypot(press.x - centre.x, press.y - centre.y);
  const double start = std::atan2(centre.y - press.y, press.x - centre.x);
  ed->OnLButtonDown(MK_LBUTTON, press);
  if (!ed->m_bRotating) {
    state.SkipWithError("the press did not start a rotation");
    ed->OnLButtonUp(0, press);
    return;
  }
  int step = 0;
  for (auto _ : state) {
    ++step;
    const double a = start + 0.01 * (step % 50);
    ed->OnMouseMove(MK_LBUTTON, CPoint(centre.x + static_cast<int>(radius * std::cos(a)),
                                       centre.y - static_cast<int>(radius * std::sin(a))));
  }
  ed->OnLButtonUp(0, press);
  state.counters["turned contours"] = static_cast<double>(ed->m_nRotateContours.size());

}
BENCHMARK(BM_RotateMoveOf2000PickedPoints)->Unit(benchmark::kMillisecond);

void BM_ZoomClickToTheRepaintedView(benchmark::State& state) {
  Program& p = TheProgram();
  ViewCharEditor* ed = p.editor;
  if (!ed) {
    state.SkipWithError("no editor");
    return;
  }
  ed->OnToolCommand(ID_TOOLS_ZOOM);
  ed->OnUpdateToolsArrow(nullptr);
  CRect client;
  ed->GetClientRect(&client);
  const CPoint at = client.CenterPoint();
  int n = 0;
  for (auto _ : state) {
    // In and out by turns, each click followed by the repaint it asks for.
    ed->OnLButtonDown(MK_LBUTTON | (n % 2 ? MK_SHIFT : 0), at);
    ed->OnLButtonUp(n % 2 ? MK_SHIFT : 0, at);
    CRasterDC dc(client.Width(), client.Height());
    ed->OnPrepareDC(&dc);
    ed->OnDraw(&dc);
    ++n;
  }
  state.counters["points"] = ed->m_CharData.PointCount();
}
BENCHMARK(BM_ZoomClickToTheRepaintedView)->Unit(benchmark::kMillisecond);
}  // namespace
