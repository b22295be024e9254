// File>Select Character on a 20,000-character QK font: the chooser filled with every
// number in index order and the first character previewed. Aim: under 100 ms.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "velmora_app.h"
#include "velmora_fonts.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
struct Setup {
  qitest::TempDir dir;
  std::string font;
  Setup() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    font = dir / "huge.qk";
    velmora_fonts::MakeFont(font, 0, 20000, 1);
  }
};

void BM_SelectCharacterFillAndFirstPreview(benchmark::State& state) {
  static Setup s;
  CVelmoraApp app;
  const char* argv[] = {"Velmora"};
  app.InitInstanceWith(1, argv);
  CSplashWnd::ReleaseSplashScreen();
  auto* main = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
  app.OpenDocumentFile(s.font.c_str());
  platform::PumpFor(20);
  for (auto _ : state) {
    main->ExecuteCommand(ID_FILE_SELECT_CHARACTER);
    platform::PumpFor(0);
    benchmark::DoNotOptimize(main->m_dlgSelectCharacter.m_listChars.GetCount());
  }
  state.counters["characters"] = main->m_dlgSelectCharacter.m_listChars.GetCount();
}
BENCHMARK(BM_SelectCharacterFillAndFirstPreview)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace
