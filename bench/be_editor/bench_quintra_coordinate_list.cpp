// Quintra's coordinate list on a 5000-point BE character (aim: a redraw under 2 ms): what
// the list's paint does, the rows the panel shows (from the middle of the character)
// drawn into a device of the list's size.
#include <benchmark/benchmark.h>

#include "../support/be_circle_char.h"
#include "afx_dialog.h"
#include "coordinate_panel.h"
#include "quintra_char_editor.h"
#include "quintra_resources.h"
#include "raster_dc.h"
#include "xy_edit_window.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

struct Panel {
  QKCharData glyph;
  editorkit::CEditCoordinateDlg dlg{quintra::IDD_EDIT_XY_LIST};
  editorkit::XYEditWindow* list = nullptr;
  Panel() {
    platform::EnsureGuiApplication();
    quintra::RegisterResources();
    bench_chars::MakeCircleCharacter(glyph, 5000, 7000, 6000, 5000);
    editorkit::UseCoordinateList(dlg, &quintra::CoordinateListStyle(), &list);
    dlg.CreateHidden();
    dlg.MoveWindow(0, 0, 300, 900);
    dlg.ShowWindow(SW_SHOWNORMAL);
    list->m_pCharData = &glyph;
    list->UpdateScrollRange();
    list->SetScrollPos(SB_VERT, 2500);
  }
};

void BM_CoordinateListRedraw5000Points(benchmark::State& state) {
  Panel p;
  CRect client;
  p.list->GetClientRect(&client);
  CRasterDC dc(std::max(1, client.Width()), std::max(1, client.Height()));
  for (auto _ : state) p.list->DrawLines(&dc);
  state.counters["points"] = p.glyph.PointCount();
  state.counters["height"] = client.Height();
}
BENCHMARK(BM_CoordinateListRedraw5000Points)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
