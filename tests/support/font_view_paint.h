// A font view painted as the screen shows it, for benchmarks: the window's first screen,
// or every screen of the grid from the top to the end, each scrolled to and painted.
#pragma once
#include <algorithm>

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

}  // namespace font_view_paint
