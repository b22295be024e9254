// Printing: proof sheets of a font of 3,000 characters into a PDF file at 30 mm (about
// 75 pages; aim: under 10 s), and the page of one character (aim: under 200 ms).
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "velmora_char_editor.h"
#include "raster_dc.h"
#include "velmora_app.h"
#include "velmora_fonts.h"

// LeakSanitizer finds this hook by its unmangled name, hence the C linkage; leaks whose stack
// passes through libfontconfig are then left out of its report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
struct Setup {
  qitest::TempDir dir;
  std::string font;
  Setup() {
    // The final 0 keeps a platform already set in the environment, while the 1 in the next call
    // replaces the configuration folder in any case.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    font = dir / "big.qk";
    velmora_fonts::MakeFont(font, 0, 3000, 1);
  }
};
Setup& S() {
  // Built on the first call and kept until the process ends, so both benchmarks read the same
  // 3,000-character font and its cost is paid once.
  static Setup s;
  return s;
}

struct Program {
  CVelmoraApp app;
  CMainFrame* main = nullptr;
  CVelmoraView* view = nullptr;
  Program() {
    const char* argv[] = {"Velmora"};
    app.InitInstanceWith(1, argv);
    CSplashWnd::ReleaseSplashScreen();
    main = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    app.OpenDocumentFile(S().font.c_str());
    platform::PumpFor(10);
    view = dynamic_cast<CVelmoraView*>(main->GetActiveView());
  }
  // Runs before the member app is destroyed, so the application is still whole when it shuts down.
  ~Program() { app.ExitInstance(); }
};

void BM_FontSheetsToPdf(benchmark::State& state) {
  Program p;
  if (!p.view) {
    state.SkipWithError("no font view");
    return;
  }
  ScriptedUi ui;
  const std::string pdf = S().dir / "sheets.pdf";
  for (auto _ : state) {
    // One answer is queued for each print command; the empty first field goes with a PDF path, and
    // each pass writes to the same path.
    ui.printAnswers.push_back(PrintDialogAnswer{"", pdf});
    p.main->ExecuteCommand(ID_FILE_PRINT);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(pdf));
}
// A single pass is fixed here, as one run over the whole font is long enough to time.
BENCHMARK(BM_FontSheetsToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CharacterPage(benchmark::State& state) {
  Program p;
  if (!p.view) {
    state.SkipWithError("no font view");
    return;
  }
  p.view->OnLButtonDblClk(0, p.view->CellClientRect(0).CenterPoint());
  platform::PumpFor(10);
  // The print command below is the same one that gives the proof sheets, so without an open editor
  // the figure would not be that of a character page.
  if (!dynamic_cast<ViewCharEditor*>(p.app.m_pActiveCharEditor)) {
    state.SkipWithError("no editor");
    return;
  }
  ScriptedUi ui;
  const std::string pdf = S().dir / "character.pdf";
  for (auto _ : state) {
    ui.printAnswers.push_back(PrintDialogAnswer{"", pdf});
    p.main->ExecuteCommand(ID_FILE_PRINT);
  }
}
BENCHMARK(BM_CharacterPage)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
