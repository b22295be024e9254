// Batch>Merge Composites from a 500-line composites file on a 2,000-character font and
// Batch>Replace Base Characters of those 500 composites (aim: under 1 s each).
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "velmora_batch_composites.h"
#include "velmora_font_admin.h"
#include "parameter_dialogs.h"
#include "velmora_app.h"
#include "velmora_fonts.h"

// Drives the whole program without a user: a shared Setup writes the font and the composites file
// once, and a benchmark copies the font, starts a Program on the copy and opens its administration
// window. Modal dialogs are answered by a hook that has to be installed before the command that
// opens them. The copies keep the shared font free of composites, so neither benchmark depends on
// the other having run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
struct Setup {
  qitest::TempDir dir;
  std::string font, composites;
  Setup() {
    // The environment and data folder have to be set before an application starts, which holds
    // because the benchmarks call S() before they construct Program. A platform already chosen is
    // kept; the config folder is replaced.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data/quintra.cha")
        << "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;ANNum;ANNumLat1\n1;g1;1;1\nEndtable;;\n";
    platform::SetDataFolder(dir / "data/");
    font = dir / "font.qk";
    velmora_fonts::MakeFont(font, 0, 2000, 1);
    // Composites 3001 .. 3500: base n with the accents n + 1000 and n + 1500.
    composites = dir / "composites.txt";
    std::ofstream out(composites);
    out << "/ composites\r\n";
    // The last line is 3500;500;1500;2000, so the accents end exactly at the font's 2,000
    // characters.
    for (int n = 1; n <= 500; ++n) out << 3000 + n << ";" << n << ";" << 1000 + n << ";" << 1500 + n << "\r\n";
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
    // The hook is global and would otherwise answer dialogs of the next Program.
    platform::SetModalDialogHook({});
    app.ExitInstance();
  }
  FontAdminFrm* Open(const std::string& path) {
    ScriptedUi ui;
    // Queued first, because the command asks for its file while it runs.
    ui.fileAnswers.push_back(FileDialogAnswer{{path}, 1});
    main->ExecuteCommand(ID_FILE_OPEN);
    auto* view = dynamic_cast<CVelmoraView*>(main->GetActiveView());
    if (!view) return nullptr;
    view->OnViewFontAdministration();
    return view->m_pFontAdminFrm;
  }
};

// Later runs overwrite the composites of the first: "Always" once a run.
void AnswerMerge(const std::string& file) {
  // The hook outlives this call, so it holds its own copy of the path.
  platform::SetModalDialogHook([file](CDialog& d) {
    if (d.GetTemplateId() == IDD_FONT_MANAGEMENT_CONFIRM) return d.EndDialog(IDC_CONFIRM_ALWAYS);
    d.CheckDlgButton(IDC_MCOMP_FROM_FILE, 1);
    d.SetDlgItemText(IDC_MCOMP_FILE, file.c_str());
    d.OnOK();
  });
}

void BM_MergeComposites500(benchmark::State& state) {
  const std::string work = S().dir / "merge.qk";
  std::filesystem::copy_file(S().font, work, std::filesystem::copy_options::overwrite_existing);
  Program program;
  FontAdminFrm* f = program.Open(work);
  if (!f) return state.SkipWithError("no window");
  AnswerMerge(S().composites);
  // The first pass adds the composites and the second overwrites them; the reported time averages
  // both.
  for (auto _ : state) f->OnBatchMergeComposites();
}
BENCHMARK(BM_MergeComposites500)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReplaceBaseCharacters500(benchmark::State& state) {
  const std::string work = S().dir / "replace.qk";
  std::filesystem::copy_file(S().font, work, std::filesystem::copy_options::overwrite_existing);
  Program program;
  FontAdminFrm* f = program.Open(work);
  if (!f) return state.SkipWithError("no window");
  AnswerMerge(S().composites);
  // Untimed: the composites must exist before their bases can be replaced.
  f->OnBatchMergeComposites();
  const std::string file = S().composites;
  platform::SetModalDialogHook([file](CDialog& d) {
    auto& r = static_cast<CReplaceCompositeDlg&>(d);
    r.LoadCompositesFile(file.c_str());
    r.CheckDlgButton(IDC_RC_CHECK_ALL, 1);
    // CheckDlgButton only sets the box and sends no click, so the handler is called by hand.
    r.OnCheckAllComposites();
    r.OnOK();
  });
  for (auto _ : state) f->OnBatchReplaceBaseCharacters();
}
BENCHMARK(BM_ReplaceBaseCharacters500)->Unit(benchmark::kMillisecond)->Iterations(2);
}  // namespace
