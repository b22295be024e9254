// The Batch menu over 5,000 characters: Batch>Scale (aim: under 2 s), Data Management
// importing 5,000 characters into a font of 5,000 (aim: under 2 s; presence from a set,
// not one index scan a character) and the AFM export of 5,000 characters (aim: under
// 0.5 s).
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "batch_import.h"
#include "batch_metrics.h"
#include "font_admin.h"
#include "velmora.h"
#include "velmora_fonts.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
struct Setup {
  qitest::TempDir dir;
  std::string target, source;
  Setup() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    std::filesystem::create_directories(dir / "data");
    // A layout naming all 10,000 numbers.
    std::ofstream cha(dir / "data/quintra.cha");
    cha << "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;ANNum;ANNumLat1\n";
    for (int n = 1; n <= 10000; ++n) cha << n << ";g" << n << ";" << n % 30000 << ";" << n % 256 << "\n";
    cha << "Endtable;;\n";
    cha.close();
    platform::SetDataFolder(dir / "data/");
    target = dir / "target.qk";
    source = dir / "source.qk";
    velmora_fonts::MakeFont(target, 0, 5000, 1);
    velmora_fonts::MakeFont(source, 0, 5000, 5001);
  }
};
Setup& S() {
  static Setup s;
  return s;
}

struct Program {
  CVelmoraApp app;
  CMainFrame* main = nullptr;
  Program() {
    const char* argv[] = {"Velmora"};
    app.InitInstanceWith(1, argv);
    CSplashWnd::ReleaseSplashScreen();
    main = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
  }
  ~Program() {
    platform::SetModalDialogHook({});
    app.ExitInstance();
  }
  FontAdminFrm* Open(const std::string& path) {
    ScriptedUi ui;
    ui.fileAnswers.push_back(FileDialogAnswer{{path}, 1});
    main->ExecuteCommand(ID_FILE_OPEN);
    auto* view = dynamic_cast<CVelmoraView*>(main->GetActiveView());
    if (!view) return nullptr;
    view->OnViewFontAdministration();
    return view->m_pFontAdminFrm;
  }
};

void BM_BatchScaleOf5000(benchmark::State& state) {
  Program program;
  FontAdminFrm* f = program.Open(S().target);
  if (!f) return state.SkipWithError("no window");
  platform::SetModalDialogHook([](CDialog& d) {
    d.SetDlgItemText(1040, "101");
    d.SetDlgItemText(1041, "101");
    d.OnOK();
  });
  for (auto _ : state) f->OnBatchScale();
}
BENCHMARK(BM_BatchScaleOf5000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Import5000Into5000(benchmark::State& state) {
  const std::string work = S().dir / "work.qk";
  std::filesystem::copy_file(S().target, work, std::filesystem::copy_options::overwrite_existing);
  Program program;
  FontAdminFrm* f = program.Open(work);
  if (!f) return state.SkipWithError("no window");
  const std::string source = S().source;
  platform::SetModalDialogHook([source](CDialog& d) {
    d.SetDlgItemText(IDC_DM_SOURCE, source.c_str());
    d.CheckDlgButton(IDC_DM_SUPERSEDE, 1);
    d.OnOK();
  });
  for (auto _ : state) f->OnBatchImport();
}
BENCHMARK(BM_Import5000Into5000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_AfmExportOf5000(benchmark::State& state) {
  Program program;
  FontAdminFrm* f = program.Open(S().target);
  if (!f) return state.SkipWithError("no window");
  const std::string out = S().dir / "out.afm";
  platform::SetModalDialogHook([](CDialog& d) {
    for (int id = 1104; id <= 1136; ++id) d.CheckDlgButton(id, id == 1136);
    d.OnOK();
  });
  struct Answer : UiServices {
    std::string path;
    int MessageBox(const std::string&, const std::string&, UINT) override { return IDOK; }
    bool FileDialog(const FileDialogRequest&, FileDialogAnswer& a) override {
      a.paths = {path};
      return true;
    }
  } ui;
  ui.path = out;
  UiServices* previous = SetUiServices(&ui);
  for (auto _ : state) f->OnBatchMetrics();
  SetUiServices(previous);
}
BENCHMARK(BM_AfmExportOf5000)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
