// Tolvane's options dialog and its Delete button on their dialog:
//  - "Options ..." with 125 fonts selected (each font's header read once for the em
//    square, the dialog built, filled and confirmed, the set copied back and the summary
//    rebuilt): aim under 100 ms;
//  - Delete of 500 selected target fonts with their ".kfm" and ".par" files (one
//    question, 1,500 listing lines, the lists read again): aim under 1 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "afx_frame.h"
#include "be_fonts.h"
#include "tolvane.h"
#include "ui_services.h"

namespace {
namespace fs = std::filesystem;

// Answers every box with OK.
struct AlwaysOK : UiServices {
  AlwaysOK() : previous(SetUiServices(this)) {}
  ~AlwaysOK() override { SetUiServices(previous); }
  int MessageBox(const std::string&, const std::string&, UINT) override { return IDOK; }
  UiServices* previous;
};

std::string Folder(const char* name) {
  const std::string dir = (fs::temp_directory_path() / "korrin-bench-tolvane-dialogs" / name).string();
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The main dialog on its window, the source and target folders set and every source
// font selected.
struct MainDialog {
  explicit MainDialog(const std::string& source, const std::string& target) {
    platform::EnsureGuiApplication();
    tolvane::RegisterResources();
    dlg.Create(tolvane::IDD_TOLVANE);
    dlg.m_pInput->SetDirPath(source.c_str());
    dlg.m_pInput->Update(1);
    dlg.m_pOutputSelector->SetDirPath(target.c_str());
    dlg.m_pOutputSelector->Update(1);
    Select(dlg.m_listSource, tolvane::IDC_SOURCE_LIST);
  }
  void Select(CListCtrl& list, int id) {
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    dlg.SendNotifyFrom(id, NM_CLICK, list.m_hWnd);
  }
  CWinApp app{"TolvaneBench"};
  CTolvaneDlg dlg;
};

void OptionsDialog(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string source = Folder("source"), target = Folder("target");
  for (int i = 0; i < n; ++i)
    if (!be_fonts::Make(source + "/font" + std::to_string(i) + ".be", be_fonts::Shapes({108, 324}),
                        {{QKFontHeader::kBodySize, 1000}})) {
      state.SkipWithError("the fonts cannot be written");
      return;
    }
  MainDialog main(source, target);
  if (main.dlg.m_pInput->LoopCount() != n) {
    state.SkipWithError("not every font is selected");
    return;
  }
  std::string em;
  const auto previous = platform::SetModalDialogHook([&](CDialog& d) {
    CString text;
    d.GetDlgItem(1081)->GetWindowText(text);
    em = text.str();
    d.OnOK();
  });
  for (auto _ : state) main.dlg.OnOptions();
  platform::SetModalDialogHook(previous);
  if (em != "1000") state.SkipWithError("the em square of the selection is not shown");
  state.counters["fonts"] = n;
}
BENCHMARK(OptionsDialog)->Arg(125)->Unit(benchmark::kMillisecond);

void DeleteTargets(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string source = Folder("source"), target = Folder("target");
  for (const char* s : {"a.be", "b.be"})
    be_fonts::Make(source + "/" + s, be_fonts::Shapes({108}), {{QKFontHeader::kBodySize, 1000}});
  MainDialog main(source, target);
  AlwaysOK ok;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < n; ++i) {
      const std::string base = target + "/font" + std::to_string(i);
      for (const char* ext : {".be", ".kfm", ".par"}) std::ofstream(base + ext) << "x";
    }
    main.dlg.m_pOutputSelector->Update(0);
    main.Select(main.dlg.m_listTarget, tolvane::IDC_TARGET_LIST);
    if (main.dlg.m_pOutputSelector->LoopCount() != n) {
      state.SkipWithError("not every target is selected");
      break;
    }
    state.ResumeTiming();
    main.dlg.DeleteFonts();
  }
  if (!fs::is_empty(target)) state.SkipWithError("targets left behind");
  state.counters["files"] = 3 * n;
}
BENCHMARK(DeleteTargets)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
