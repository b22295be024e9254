// A font view painted as the screen shows it, for benchmarks: the window's first screen,
// or every screen of the grid from the top to the end, each scrolled to and painted; and
// the timed open of a font to its first painted screen.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

#include "font_view.h"
#include "raster_dc.h"

namespace font_view_paint {

// Paints the screen shown now; the cells drawn.
inline int PaintScreen(editorkit::CFontView* view) {
  CRect client;
  view->GetClientRect(&client);
  CRasterDC dc(std::max<int>(1, client.Width()), std::max<int>(1, client.Height()));
  view->PaintNow(&dc);
  return view->m_cellsDrawn;
}

// Scrolls a screen at a time through the whole grid, painting each; the cells drawn.
inline int PaintEveryScreen(editorkit::CFontView* view) {
  CRect client;
  view->GetClientRect(&client);
  int cells = 0;
  for (int y = 0; y <= view->GetTotalSize().cy; y += std::max<int>(1, client.Height())) {
    view->ScrollToPosition(CPoint(0, y));
    cells += PaintScreen(view);
  }
  return cells;
}

// Each iteration opens the font and paints its first screen (timed), then closes it.
// open gives the document, view its font view after the open (null: not opened).
inline void OpenAndPaintFirstScreen(benchmark::State& state, const std::function<CDocument*()>& open,
                                    const std::function<editorkit::CFontView*()>& view) {
  for (auto _ : state) {
    CDocument* doc = open();
    editorkit::CFontView* v = doc ? view() : nullptr;
    if (!v) {
      state.SkipWithError("the font did not open");
      break;
    }
    benchmark::DoNotOptimize(PaintScreen(v));
    state.PauseTiming();
    doc->OnCloseDocument();
    platform::PumpFor(1);
    state.ResumeTiming();
  }
}

}  // namespace font_view_paint
