// 100000 message-callback lines into the log list of a shown "Result Listing" window:
// time, and the number of repaints of its list box. The log list paces its repaints
// (at most one every 40 ms while lines come in, and one at the end), so a run is not
// bound by painting while every line still shows at once. For comparison, the older
// message form repaints after every line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "dialog_item.h"
#include "log_list.h"
#include "panelry_resources.h"

namespace {
CWinApp& App() {
  static CWinApp app("BenchLogList");
  return app;
}

void BM_LogList100k(benchmark::State& state) {
  App();
  PanelryRegisterResources();
  ScriptedUi ui;
  const int lines = static_cast<int>(state.range(0));
  char text[96];
  for (auto _ : state) {
    auto* dlg = new CSimpleLogListDialog(nullptr);
    for (int k = 0; k < 5; ++k) AfxPumpMessages();  // the window is shown and exposed
    CLogList* log = dlg->LogList();
    CWnd* list = dlg->GetDlgItem(11143);
    const int paintsBefore = list->GetPaintCount();
    log->Begin();
    for (int i = 0; i < lines; ++i) {
      std::snprintf(text, sizeof text, "+ step %d of the conversion is being started\n", i);
      CLogList::mproc(1, text);
    }
    log->End();
    state.counters["repaints"] = log->RepaintCount();
    state.counters["paints"] = list->GetPaintCount() - paintsBefore;
    state.counters["overflow"] = log->IsOverflow();
    dlg->DestroyWindow();
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_LogList100k)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same lines through DlgUtil::WriteMessage, which repaints the list box per line.
void BM_RepaintPerLine(benchmark::State& state) {
  App();
  PanelryRegisterResources();
  ScriptedUi ui;
  const int lines = static_cast<int>(state.range(0));
  char text[96];
  for (auto _ : state) {
    auto* dlg = new CSimpleLogListDialog(nullptr);
    for (int k = 0; k < 5; ++k) AfxPumpMessages();
    auto* list = static_cast<CListBox*>(dlg->GetDlgItem(11143));
    const int paintsBefore = list->GetPaintCount();
    int overflow = 0;
    for (int i = 0; i < lines; ++i) {
      std::snprintf(text, sizeof text, "+ step %d of the conversion is being started", i);
      DlgUtil::WriteMessage(text, *list, overflow, nullptr, 1);
    }
    state.counters["paints"] = list->GetPaintCount() - paintsBefore;
    dlg->DestroyWindow();
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_RepaintPerLine)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
