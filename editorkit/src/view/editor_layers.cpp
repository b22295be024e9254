/*
 * Draws the editor's temporary marks over the view: a band, cross lines, the rotate frame and its
 * centre. They combine with the pixels by XOR or its inverse, so drawing the same shape again in
 * the same place erases it; callers must erase at the old position before moving a mark. Each
 * function selects the old pens and brushes back before its local ones are destroyed.
 */
#include "editor_layers.h"

#include <cmath>

namespace editorkit {

void DrawXorBand(DisplayRoutine& display, CDC* dc, const RECT* rect) {
  if (!dc || !rect) return;
  const CRect r(*rect);
  if (r.IsRectNull()) return;
  CPen pen(PS_DOT, 0, RGB(0, 0, 0));
  CBrush hollow;
  hollow.CreateHollowBrush();
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&hollow);
  dc->SetROP2(R2_XORPEN);
  display.DrawClipRect(dc, r);
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  dc->SetROP2(R2_COPYPEN);
}

void DrawCrossLines(CDC* dc, const CRect& client, CPoint at, COLORREF color) {
  if (!dc || at.x == 32000) return;
  const int saved = dc->SaveDC();
  // Pixel mapping with zero origins lets client coordinates be used as they are; RestoreDC brings
  // the caller's mapping back.
  dc->SetMapMode(MM_TEXT);
  dc->SetWindowOrg(0, 0);
  dc->SetViewportOrg(0, 0);
  CPen pen(PS_SOLID, 0, color);
  CPen* old = dc->SelectObject(&pen);
  dc->SetROP2(R2_NOTXORPEN);
  dc->MoveTo(client.left, at.y);
  dc->LineTo(client.right, at.y);
  dc->MoveTo(at.x, client.top);
  dc->LineTo(at.x, client.bottom);
  dc->SelectObject(old);
  dc->RestoreDC(saved);
}

void DrawRotateFrame(DisplayRoutine& display, CDC* dc, float* frame, float cx, float cy, float& angle) {
  if (!dc) return;
  // The minus turns the frame clockwise for a positive angle where y points up: at 90, a corner 10
  // right of the centre goes 10 below it.
  const double t = -angle * 3.1415927 / 180.0;
  if (angle != 0) {
    for (int i = 0; i < 4; ++i) {
      const float x = frame[2 * i], y = frame[2 * i + 1];
      frame[2 * i] = static_cast<float>(cx + (x - cx) * std::cos(t) - (y - cy) * std::sin(t));
      frame[2 * i + 1] = static_cast<float>(cy + (y - cy) * std::cos(t) + (x - cx) * std::sin(t));
    }
  }
  CPen pen(PS_SOLID, 0, RGB(255, 0, 0));
  CPen* old = dc->SelectObject(&pen);
  const int rop = dc->SetROP2(R2_NOTXORPEN);
  // (xmin, ymin) -> (xmin, ymax) -> (xmax, ymax) -> (xmax, ymin) -> back.
  const int order[5] = {0, 3, 2, 1, 0};
  for (int k = 0; k < 4; ++k)
    display.DrawClipLine(dc, frame[2 * order[k]], frame[2 * order[k] + 1], frame[2 * order[k + 1]],
                         frame[2 * order[k + 1] + 1]);
  dc->SetROP2(rop);
  dc->SelectObject(old);
  // The frame now holds the turned corners, so the angle is cleared; a second call then repeats
  // the same lines and erases them.
  angle = 0;
}

void DrawRotateCentre(DisplayRoutine& display, CDC* dc, float cx, float cy) {
  if (!dc) return;
  const float r = display.GetScreenPixelToLog(dc, 10);
  CBrush brush(RGB(200, 170, 250));
  CPen pen(PS_SOLID, 0, dc->GetBkColor());
  CBrush* oldBrush = dc->SelectObject(&brush);
  CPen* oldPen = dc->SelectObject(&pen);
  const int rop = dc->SetROP2(R2_NOTXORPEN);
  display.DrawClipEllipse(dc, cx - r, cy - r, cx + r, cy + r);
  // The caller's pen draws the cross. The background-coloured pen, when white, changes no pixels
  // under R2_NOTXORPEN, so the disc gets no rim.
  dc->SelectObject(oldPen);
  display.DrawClipLine(dc, cx - r, cy, cx + r, cy);
  display.DrawClipLine(dc, cx, cy - r, cx, cy + r);
  dc->SelectObject(oldBrush);
  dc->SetROP2(rop);
}

}  // namespace editorkit
