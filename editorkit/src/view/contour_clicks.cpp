/*
 * Turns a click into a contour selection and paints a list of check marks. ToggleContourAt finds
 * the contour with ContourAt, then changes its selection and redraws its marks together.
 * DrawImproverMarks reads three parallel arrays through locked handles and takes shape and colour
 * from ImproverMarkStyle.
 */
#include "contour_clicks.h"

#include <algorithm>
#include <cstdint>

#include "corvex_find.h"
#include "corvex_selection.h"
#include "editor_geometry.h"
#include "heptal.h"

int editorkit::ContourAt(QKCharData& glyph, float x, float y) {
  if (glyph.PointCount() <= 0) return -1;
  int contour = 0, index = 0;
  Corvex_FindQKPointFromContour(&glyph, x, y, &contour, &index);
  // The finder's contour number counts from 1, so 3 becomes index 2; the starting value 0 gives -1
  // for no contour.
  return contour >= 1 ? contour - 1 : -1;
}

int editorkit::ToggleContourAt(DisplayRoutine& display, CDC* dc, QKCharData& glyph, float x, float y,
                               COLORREF selection) {
  const int c = ContourAt(glyph, x, y);
  if (c < 0) return -1;
  const auto marks = [&] {
    // Without a DC the selection still changes; only the drawing is skipped.
    if (dc) display.DrawSelectedContour(dc, &glyph, c, selection);
  };
  // A partly selected contour is deselected first, so the toggle selects it whole; a
  // wholly selected one is toggled off; an unselected one on.
  const bool any = Corvex_HasSelectedPointInContour(&glyph, c) != 0;
  const bool whole = Corvex_IsContourSelected(&glyph, c) != 0;
  if (any && !whole) {
    marks();
    Corvex_DeSelectContour(&glyph, c);
  } else if (whole) {
    marks();
  }
  Corvex_ToggolSelectPointsOfContour(&glyph, c);
  marks();
  return c;
}

void editorkit::DrawImproverMarks(DisplayRoutine& display, CDC* dc, const CheckMarkList* marks) {
  if (!marks || marks->m_nCount <= 0) return;
  const float size = static_cast<float>(static_cast<int>(display.GetScreenPixelToLog(dc, 6)));
  HandleClass hx(marks->m_hMarkX, 1), hy(marks->m_hMarkY, 1), hc(marks->m_hMarkCode, 1);
  const auto* xs = static_cast<const float*>(hx.Lock());
  const auto* ys = static_cast<const float*>(hy.Lock());
  const auto* codes = static_cast<const std::int32_t*>(hc.Lock());
  // The capacity caps the count: 12 marks with room for 10 draw at most 10.
  const int n = std::min(marks->m_nCount, marks->m_nCapacity);
  for (int i = 0; xs && ys && codes && i < n; ++i) {
    int variant = 0;
    COLORREF color = 0;
    if (ImproverMarkStyle(codes[i], variant, color)) display.ImproverMarks(dc, xs[i], ys[i], variant, 0, size, color);
  }
}
