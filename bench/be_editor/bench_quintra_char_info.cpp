// Quintra's character-info bar on a 2000-point BE character: the update of its ten
// values with the preview's filled repaint in its em square (the editor calls it on
// every edit; aim: under 1 ms), and the data tip's arming on a mouse move (aim: under
// 5 us).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data_tip.h"
#include "../support/be_circle_char.h"
#include "heptal.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_frames.h"
#include "raster_dc.h"
#include "scoped_temp_dir.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

struct Program {
  ScopedConfigHome home;
  CQuintraApp app;
  Program() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::EnsureGuiApplication();
    const char* argv[] = {"Quintra"};
    app.InitInstanceWith(1, argv);
  }
  ~Program() { app.ExitInstance(); }
  quintra::CMainFrame* Main() const { return dynamic_cast<quintra::CMainFrame*>(app.m_pMainWnd); }
};

void BM_UpdateCharInfoWithPreview2000Points(benchmark::State& state) {
  Program p;
  quintra::CMainFrame* main = p.Main();
  if (!main) {
    state.SkipWithError("no main frame");
    return;
  }
  quintra::ViewCharEditor editor;  // no document: the body size counts as 15000
  bench_chars::MakeCircleCharacter(editor.m_CharData, 2002, 7500, 6000, 5000);
  p.app.m_pActiveCharEditor = &editor;
  p.app.m_charFrameList.push_back(main);  // an editor counts as open
  CCharInfoBar& bar = main->m_wndCharInfoBar;
  CRect client;
  bar.m_wndPreview.GetClientRect(&client);
  CRasterDC dc(std::max(1, client.Width()), std::max(1, client.Height()));
  const int part = static_cast<int>(state.range(0));  // 0 both, 1 the values, 2 the repaint
  for (auto _ : state) {
    if (part != 2) bar.UpdateCharInfo();
    if (part != 1) bar.m_wndPreview.OnPaint(&dc);
    benchmark::DoNotOptimize(dc.GetPixel(client.Width() / 2, client.Height() / 2));
  }
  state.counters["px"] = client.Width();
  state.counters["P"] = std::atof(bar.FieldText(1037).str().c_str());
  p.app.m_charFrameList.clear();
  p.app.m_pActiveCharEditor = nullptr;
}
BENCHMARK(BM_UpdateCharInfoWithPreview2000Points)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_DataTipSetTip(benchmark::State& state) {
  Program p;
  quintra::CMainFrame* main = p.Main();
  TFXDataTip tip;
  if (!main || !tip.Create(main)) {
    state.SkipWithError("no data tip");
    return;
  }
  tip.On(TRUE);
  int i = 0;
  for (auto _ : state) {
    tip.SetTip(CPoint(10 + (i++ & 63), 20), "x 120  y 340");  // a new point every move
  }
  tip.Hide();
}
BENCHMARK(BM_DataTipSetTip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
