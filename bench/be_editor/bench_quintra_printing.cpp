// Quintra's printing: the character sheets of a BE font of 3,000 characters into a PDF
// file at 30 mm (aim: under 10 s), and the page of one character (aim: under 200 ms).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "quintra_bench_font.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_frames.h"
#include "quintra_view.h"
#include "ui_services.h"

// LeakSanitizer looks this function up by name, hence the C linkage; leaks with libfontconfig in
// their stack are then left out of its report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
QuintraBenchFont& Shared() {
  // Made at the first call and kept until the program ends, so both benchmarks use one font and
  // its making stays out of the timed loops.
  static QuintraBenchFont s(3000);
  return s;
}

void BM_FontSheetsToPdf(benchmark::State& state) {
  QuintraBenchProgram p(Shared().font.c_str());
  if (!p.View() || !p.Main()) {
    state.SkipWithError("no font window");
    return;
  }
  p.app.m_print.SeveralCharSize = 30.0f;
  ScriptedUi ui;
  const std::string pdf = Shared().dir / "sheets.pdf";
  for (auto _ : state) {
    // The answer with the PDF's path must be queued before the command that asks for it, one for
    // each iteration.
    ui.printAnswers.push_back(PrintDialogAnswer{"", pdf});
    p.Main()->ExecuteCommand(ID_FILE_PRINT);
  }
  // file_size throws for a file that does not exist, so without a PDF the counter is left out.
  if (std::filesystem::exists(pdf)) state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(pdf));
}
BENCHMARK(BM_FontSheetsToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CharacterPage(benchmark::State& state) {
  QuintraBenchProgram p(Shared().font.c_str());
  CQuintraView* view = p.View();
  if (!view || !p.Main()) {
    state.SkipWithError("no font window");
    return;
  }
  // The print command below is the same as for the sheets; what differs is that a character editor
  // is now the active one, which the cast checks.
  view->OnLButtonDblClk(0, view->CellClientRect(0).CenterPoint());
  platform::PumpFor(10);
  if (!dynamic_cast<quintra::ViewCharEditor*>(p.app.m_pActiveCharEditor)) {
    state.SkipWithError("no editor");
    return;
  }
  ScriptedUi ui;
  const std::string pdf = Shared().dir / "character.pdf";
  for (auto _ : state) {
    ui.printAnswers.push_back(PrintDialogAnswer{"", pdf});
    p.Main()->ExecuteCommand(ID_FILE_PRINT);
  }
}
BENCHMARK(BM_CharacterPage)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
