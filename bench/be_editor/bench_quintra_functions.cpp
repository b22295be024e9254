// Quintra's Functions>Improve Points with every check on, correcting, on a 2000-point BE
// character (aim: under 20 ms): the editor's whole command (its dialog answered OK at
// once, the undo copy, the extreme points and the improver) and the same with "Display
// only" (on a working copy).
#include <benchmark/benchmark.h>

#include "../support/be_circle_char.h"
#include "afx_dialog.h"
#include "quintra_function_dialogs.h"
#include "quintra_char_editor.h"
#include "quintra_resources.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

void RunImprovePoints(benchmark::State& state, bool correct) {
  platform::EnsureGuiApplication();
  quintra::RegisterResources();
  const platform::ModalDialogHook previous = platform::SetModalDialogHook([correct](CDialog& d) {
    for (int id : quintra::CImproveFunctionDlg::kBeCheckIds) d.CheckDlgButton(id, 1);
    if (!correct) {
      d.UpdateData(TRUE);
      d.EndDialog(IDC_IMPROVE_DISPLAY_ONLY);
    } else {
      d.OnOK();
    }
  });
  quintra::ViewCharEditor editor;
  QKCharData start;
  bench_chars::MakeCircleCharacter(start, 2002, 7000, 6000, 5000);
  int marks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    editor.m_CharData.FreeArrays();
    editor.m_CharData.CopyFrom(start);
    editor.m_bImproverMarks = 0;
    state.ResumeTiming();
    editor.OnFunctionsImprovePoints();
    marks = editor.m_pImproverMarks ? editor.m_pImproverMarks->m_nCount : 0;
  }
  state.counters["points"] = editor.m_CharData.PointCount();
  state.counters["marks"] = marks;
  platform::SetModalDialogHook(previous);
}

void BM_ImprovePointsCorrecting2000Points(benchmark::State& state) { RunImprovePoints(state, true); }
BENCHMARK(BM_ImprovePointsCorrecting2000Points)->Unit(benchmark::kMillisecond);

void BM_ImprovePointsDisplayOnly2000Points(benchmark::State& state) { RunImprovePoints(state, false); }
BENCHMARK(BM_ImprovePointsDisplayOnly2000Points)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
