// The Batch menu over 5,000 characters: Batch>Scale (aim: under 2 s), Data Management
// importing 5,000 characters into a font of 5,000 (aim: under 2 s; presence from a set,
// not one index scan a character) and the AFM export of 5,000 characters (aim: under
// 0.5 s). Batch>Improver with every check over DejaVu Sans as a QK font, and Batch>Scale,
// beside Quintra's batch benchmark on the same font (and on a BE font of as many
// characters): "vs_quintra" is the wall time over Quintra's (aims: Improver within 1.5,
// Scale at most 2); "exponent" the growth of Batch>Scale from 2,500 to 5,000 characters.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "velmora_batch_import.h"
#include "velmora_batch_metrics.h"
#include "parameter_dialogs.h"
#include "velmora_font_admin.h"
#include "velmora_app.h"
#include "qk_new_font.h"
#include "real_glyphs.h"
#include "velmora_fonts.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
struct Setup {
  qitest::TempDir dir;
  std::string target, source, half, dejavu;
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
    half = dir / "half.qk";
    velmora_fonts::MakeFont(half, 0, 2500, 1);
    dejavu = dir / "dejavu.qk";
    // Every drawn glyph of DejaVu Sans under the numbers from 1, as Quintra's benchmark
    // makes its BE font of the same glyphs.
    std::deque<QKCharData> glyphs;
    std::vector<std::pair<int, QKCharData*>> chars;
    for (const real_glyphs::Glyph& g : real_glyphs::dejavu_sans()) {
      if (g.n() == 0) continue;
      real_glyphs::to_char_data(g, glyphs.emplace_back());
      chars.push_back({static_cast<int>(chars.size()) + 1, &glyphs.back()});
    }
    qk_new_font::Write(dejavu, 2048, 483, chars);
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

// The wall time in milliseconds of one of Quintra's batch benchmarks (its median of
// three runs), run as a child process; 0 when it does not run.
double Quintra_Ms(const std::string& name) {
  static std::map<std::string, double> kept;
  if (auto found = kept.find(name); found != kept.end()) return found->second;
  const std::string command = std::string(KORRIN_BINARY_DIR) + "/bench/be_editor/bench_quintra_batch --benchmark_filter='^" +
                              name + "/' --benchmark_format=json 2>/dev/null";
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
  }
  const std::size_t at = out.find("\"real_time\":");
  return kept[name] = at == std::string::npos ? 0.0 : std::atof(out.c_str() + at + 12);
}

// Runs a batch command in the loop, timing each run on the wall clock; the median's
// ratio to Quintra's benchmark of the same name, and the growth from the size timed
// before it under the same key.
void Timed_Batch(benchmark::State& state, FontAdminFrm* f, void (FontAdminFrm::*command)(), const std::string& peer,
                 const char* key = nullptr, int size = 0) {
  std::vector<double> runs;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    (f->*command)();
    runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(runs.begin(), runs.end());
  const double median = runs.empty() ? 0 : runs[runs.size() / 2];
  state.counters["characters"] = static_cast<double>(f->BatchCharacters().size());
  if (const double quintra = peer.empty() ? 0 : Quintra_Ms(peer); quintra > 0) {
    state.counters["quintra_ms"] = quintra;
    state.counters["vs_quintra"] = median / quintra;
  }
  static std::map<std::string, std::pair<int, double>> before;
  if (key == nullptr || median <= 0) return;
  if (auto last = before.find(key); last != before.end() && last->second.first < size)
    state.counters["exponent"] = std::log(median / last->second.second) / std::log(double(size) / last->second.first);
  before[key] = {size, median};
}

void Batch_Scale(benchmark::State& state, const std::string& font, int size) {
  Program program;
  FontAdminFrm* f = program.Open(font);
  if (!f) return state.SkipWithError("no window");
  platform::SetModalDialogHook([](CDialog& d) {
    d.SetDlgItemText(1040, "101");
    d.SetDlgItemText(1041, "101");
    d.OnOK();
  });
  Timed_Batch(state, f, &FontAdminFrm::OnBatchScale, size == 5000 ? "BM_BatchScaleOf5000" : "", "scale", size);
}

void BM_BatchScaleOf2500(benchmark::State& state) { Batch_Scale(state, S().half, 2500); }
BENCHMARK(BM_BatchScaleOf2500)->Unit(benchmark::kMillisecond)->Iterations(2);
void BM_BatchScaleOf5000(benchmark::State& state) { Batch_Scale(state, S().target, 5000); }
BENCHMARK(BM_BatchScaleOf5000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_BatchImproverDejaVuAllChecks(benchmark::State& state) {
  Program program;
  FontAdminFrm* f = program.Open(S().dejavu);
  if (!f) return state.SkipWithError("no window");
  platform::SetModalDialogHook([](CDialog& d) {
    for (int id : CImproveFunctionDlg::kCheckIds) d.CheckDlgButton(id, 1);
    d.OnOK();
  });
  Timed_Batch(state, f, &FontAdminFrm::OnBatchImprover, "BM_BatchImproverDejaVuAllChecks");
}
BENCHMARK(BM_BatchImproverDejaVuAllChecks)->Unit(benchmark::kMillisecond)->Iterations(3);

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
