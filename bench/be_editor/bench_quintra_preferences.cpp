// Quintra's Settings sheet opened as File>Preferences opens it: the three pages built and
// loaded from the application's blocks, the sheet's window with its first page (or also
// the colour page) shown, then closed (aim: under 50 ms).
#include <benchmark/benchmark.h>

#include "../support/quintra_program.h"
#include "afx_dialog.h"
#include "preferences_sheet.h"
#include "quintra_preferences.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

void BM_OpenSettingsSheet(benchmark::State& state) {
  bench_quintra::Program p;  // a font open, as a user has
  const bool colors = state.range(0) != 0;
  int shown = 0;
  // The sheet is up when the hook runs: it shows the page asked for and cancels.
  const platform::ModalSheetHook previous = platform::SetModalSheetHook([&](CPropertySheet& s) {
    if (colors) s.SetActivePage(1);
    shown += s.GetActivePage() && s.GetActivePage()->m_hWnd ? 1 : 0;
    s.PressButton(PSBTN_CANCEL);
  });
  for (auto _ : state) {
    benchmark::DoNotOptimize(quintra::RunPreferencesSheet(&p.app.m_display, &p.app.m_colors));
  }
  platform::SetModalSheetHook(previous);
  if (shown != static_cast<int>(state.iterations())) state.SkipWithError("the sheet did not show its page");
}
BENCHMARK(BM_OpenSettingsSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
