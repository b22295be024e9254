// A batch tool run over 1,000 dropped files with a tool that does nothing but write its
// line, every log line shown in the dialog's log list (goal: under 1 s).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui_tool_dlg.h"
#include "panelry_resources.h"

namespace {
namespace fs = std::filesystem;
enum : int { IDD_BENCH_TOOL = 52300, IDC_B_LOG = 3001, IDC_B_DIR = 3002, IDC_B_FILES = 3003 };

CWinApp& App() {
  static CWinApp app("BenchGuiTool");
  return app;
}

class NullTool : public CGUIToolDlg {
 public:
  NullTool() : CGUIToolDlg(IDD_BENCH_TOOL, nullptr) {
    m_nIDs[kLogListBox - 1] = IDC_B_LOG;
    m_nIDs[kOutDirCombo - 1] = IDC_B_DIR;
    m_nIDs[kOutFileList - 1] = IDC_B_FILES;
    m_fltInput.patterns = {"*.qk;QKFN;QKFO"};
    m_fltInput.names = {"QK Fonts"};
    m_bAcceptDropFiles = 1;
    m_bPrefsInProfile = 0;  // no preference file is read or written by the benchmark
    m_strPrefFile = "";
  }
  // Each output is a new file name in the output folder: no question is asked.
  int InitProcOutFile() override {
    m_strOutput = m_strOutDir + fs::path(m_strInput.str()).filename().string().c_str() + ".out";
    return 0;
  }
};

void BM_GuiToolDroppedFiles(benchmark::State& state) {
  App();
  PanelryRegisterResources();
  ScriptedUi ui;
  platform::RegisterDialogTemplates(
      {{IDD_BENCH_TOOL, "Bench", WS_POPUP | WS_CAPTION, 0, 0, 400, 300,
        {{IDC_B_DIR, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWN, 5, 5, 200, 100},
         {IDC_B_FILES, "SysListView32", "", WS_VISIBLE | LVS_REPORT, 5, 20, 200, 60},
         {IDC_B_LOG, "LISTBOX", "", WS_VISIBLE | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 5, 85, 390, 180},
         {IDOK, "BUTTON", "Start", WS_VISIBLE | BS_DEFPUSHBUTTON, 290, 280, 50, 14},
         {IDCANCEL, "BUTTON", "Close", WS_VISIBLE, 345, 280, 50, 14}}}});
  std::string root = (fs::temp_directory_path() / "korrin-bench-tool-XXXXXX").string();
  if (!::mkdtemp(root.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  fs::create_directories(root + "/in");
  fs::create_directories(root + "/out");
  const int files = static_cast<int>(state.range(0));
  std::vector<std::string> paths;
  for (int i = 0; i < files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/in/f%04d.qk", i);
    paths.push_back(root + name);
    std::ofstream(paths.back()) << "x";
  }
  for (auto _ : state) {
    NullTool tool;
    tool.Create(IDD_BENCH_TOOL);
    tool.ShowWindow(SW_SHOW);
    tool.m_pOutputSelector->SetDirPath((root + "/out").c_str());
    for (int k = 0; k < 5; ++k) AfxPumpMessages();
    tool.OnDropFiles(platform::MakeDrop(paths));
    state.counters["lines"] = tool.m_pLogList->ListBox()->GetCount();
    tool.DestroyWindow();
  }
  state.SetItemsProcessed(state.iterations() * files);
  std::error_code ec;
  fs::remove_all(root, ec);
}
BENCHMARK(BM_GuiToolDroppedFiles)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
