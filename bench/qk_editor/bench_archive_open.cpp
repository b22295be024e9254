// The Open data from archive dialog on an archive folder of 20,000 files: from the
// start of the dialog until its list shows. Aim: under 200 ms.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "archive_dialogs.h"
#include "velmora_app.h"
#include "velmora_fonts.h"

// LeakSanitizer calls this hook by its fixed name; leaks whose stack passes through libfontconfig
// are then not reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
struct Setup {
  qitest::TempDir dir;
  std::string folder;
  Setup() {
    // The 0 keeps a platform that is already set, while the 1 below always replaces the
    // configuration folder. Both must be in place before the application starts.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    folder = dir / "archive";
    std::filesystem::create_directories(folder);
    char name[32];
    for (int i = 0; i < 20000; ++i) {
      // Odd numbers end in qk, even ones in QI, 10,000 of each. The dialog's masks are lower case,
      // so the count also shows whether case matters.
      std::snprintf(name, sizeof name, "/font%05d.%s", i, i % 2 ? "qk" : "QI");
      std::ofstream(folder + name) << "x";
    }
  }
};

void BM_OpenFromArchiveUntilTheListShows(benchmark::State& state) {
  // Static, so the 20,000 files are written once even if the library calls this function again.
  static Setup s;
  CVelmoraApp app;
  const char* argv[] = {"Velmora"};
  app.InitInstanceWith(1, argv);
  CSplashWnd::ReleaseSplashScreen();
  platform::Registry::CreateKey(std::string("HKEY_LOCAL_MACHINE\\") + kArchivesKey);
  platform::Registry::SetString(std::string("HKEY_LOCAL_MACHINE\\") + kArchivesKey, "AR0001", s.folder);
  int listed = 0;
  // The hook reads the list's count and cancels, so DoModal returns without a user.
  auto previous = platform::SetModalDialogHook([&](CDialog& d) {
    listed = static_cast<COpenFromArchiveDlg&>(d).m_listFiles.GetCount();
    d.OnCancel();
  });
  for (auto _ : state) {
    COpenFromArchiveDlg dlg;
    dlg.m_strMask1 = "*.qk";
    dlg.m_strMask2 = "*.qi";
    dlg.DoModal();
  }
  platform::SetModalDialogHook(previous);
  state.counters["files"] = listed;
}
BENCHMARK(BM_OpenFromArchiveUntilTheListShows)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace
