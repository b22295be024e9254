/*
 * Fits a square of body units into r at one scale for both axes, with the origin at r's bottom
 * left and y growing upward.
 */
#include "em_square_map.h"

void editorkit::MapEmSquare(CDC* dc, const CRect& r, int body) {
  dc->SetMapMode(MM_ISOTROPIC);
  dc->SetWindowExt(body, body);
  dc->SetViewportExt(r.Width(), -r.Height());
  dc->SetViewportOrg(r.left, r.bottom);
}
