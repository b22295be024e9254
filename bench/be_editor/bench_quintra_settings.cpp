// Quintra's settings: reading and writing a profile with 1000 guide lines in each list
// (aim: under 5 ms each way). A write is one file written beside the profile, synced and
// renamed over it.
#include <benchmark/benchmark.h>

#include "afx_profile.h"
#include "heptal.h"
#include "quintra_app.h"
#include "scoped_temp_dir.h"
#include "ui_services.h"
#include "whole_file.h"

namespace {

constexpr int kLines = 1000;

struct Setup {
  ScopedConfigHome home;
  ScopedTempDir data;
  ScriptedUi ui;  // the missing raster table's message is answered
  Setup() {
    platform::SetDataFolder(data.path());
    CQuintraApp app;
    app.LoadSettings();
    for (auto* list : {&app.m_horzGuideLines, &app.m_vertGuideLines}) {
      GetMemory(&list->m_hLines, kLines * 4);
      list->m_nCount = kLines;
      HandleClass lock(list->m_hLines, 1);
      auto* p = static_cast<std::int32_t*>(lock.Lock());
      for (int i = 0; i < kLines; ++i) p[i] = i * 15 - 7000;
    }
    app.SaveSettings();
  }
  ~Setup() { platform::SetDataFolder(""); }
};

void BM_ReadProfile(benchmark::State& state) {
  Setup setup;
  CQuintraApp app;
  for (auto _ : state) {
    app.LoadSettings();
    benchmark::DoNotOptimize(app.m_horzGuideLines.m_nCount);
  }
  if (app.m_horzGuideLines.m_nCount != kLines) state.SkipWithError("the guide lines were not read");
}
BENCHMARK(BM_ReadProfile)->Unit(benchmark::kMillisecond);

void BM_WriteProfile(benchmark::State& state) {
  Setup setup;
  CQuintraApp app;
  app.LoadSettings();
  for (auto _ : state) {
    app.m_display.GridSteps += 1;  // a changed value, so every write is a real one
    app.SaveSettings();
  }
}
BENCHMARK(BM_WriteProfile)->Unit(benchmark::kMillisecond);

// The same without syncing the file and its folder to the disk: what the writing itself
// costs (the synced figure above depends on the disk).
void BM_WriteProfileUnsynced(benchmark::State& state) {
  whole_file::set_sync(false);
  BM_WriteProfile(state);
  whole_file::set_sync(true);
}
BENCHMARK(BM_WriteProfileUnsynced)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
