// Every export on glyphs whose contour headers do not fit their point arrays: nothing
// may read or write beyond a block (the test tree runs under AddressSanitizer).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "char_geometry.h"
#include "corvex_find.h"
#include "corvex_glyphs.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "ui_services.h"

using corvex_test::Points;
using corvex_test::TestGlyph;

namespace {

// Runs glyphs with inconsistent headers through the finders, selections and edits one after
// another, ignoring what the calls return: a test passes when nothing crashes and no access
// outside a block is reported. The tests damage one thing at a time (a contour's claimed length,
// the contour count, the point count, the handles) and then hand the glyph to call_everything.
// That helper first goes through point and contour numbers, then makes the calls on the whole
// glyph, and ends with insertion, a new contour and deletion. The calls share one glyph, so later
// ones work on whatever earlier ones left.
void call_everything(QKCharData* g) {
  ScriptedUi ui;
  int c = 0, p = 0, b = 0, e = 0, which = 0, count = 0;
  float tol = 5, x0, x1, y0, y1;
  // The numbers cover a negative one, zero, a few inside small glyphs and some beyond them. Start
  // point, point kind and sense of rotation are changed within the loop, so a later number meets a
  // glyph that was already edited.
  for (int i : {-1, 0, 1, 3, 7, 50, 200}) {
    Corvex_IsStartPoint(g, &c, i);
    Corvex_FindStartPoint(g, i);
    Corvex_FindEndPoint(g, i);
    Corvex_FindContour(g, i, &c);
    Corvex_SelectPoint(g, i);
    Corvex_ToggolSelectPoint(g, i);
    Corvex_DeSelectPoint(g, i);
    Corvex_IsPointSelected(g, i);
    Corvex_SelectContour(g, i);
    Corvex_HasSelectedPointInContour(g, i);
    Corvex_IsContourSelected(g, i);
    Corvex_ToggolSelectPointsOfContour(g, i);
    Corvex_DeSelectContour(g, i);
    Corvex_SelectPoints(g, i, 2);
    Corvex_FindBeginEndOfCurve(g, i, &b, &e);
    Corvex_FindContourXYMinMax(g, i, &x0, &x1, &y0, &y1);
    Corvex_SetStartPoint(g, i);
    Corvex_ToggolPoint(g, i);
    Corvex_ChangeSenseOfRotation(g, i);
    float x = 0, y = 0;
    short k = 13;
    Corvex_GetQKPoint(g, &x, &y, &k, i);
    Corvex_SetQKPoint(g, &x, &y, &k, i);
  }
  Corvex_SelectAllPoints(g);
  Corvex_HasSelectedPoint(g);
  Corvex_HasContourSelected(g);
  Corvex_SelectPointsInRect(g, -100, -100, 100, 100);
  Corvex_FindQKPoint(g, 10, 10, &c, &p);
  Corvex_FindQKPointFromContour(g, 10, 10, &c, &p);
  Corvex_IsClickOnPoint(&tol, g, 10, 10, &c, &p);
  Corvex_IsClickOnPointDP(nullptr, g, 10, 10, &c, &p, 1, 0, 0);
  Corvex_IsClickOnLSBRSB(&tol, 0, 0, g, &which);
  Corvex_FindSelectionXYMinMax(g, &x0, &x1, &y0, &y1);
  // Both handles start as null, so the two FreeHandle calls have a defined value to work on even
  // if the search stores nothing.
  HGLOBAL hx = nullptr, hy = nullptr;
  Corvex_FindSelfOverlappedContour(g, &hx, &hy, 4, &count);
  FreeHandle(&hx);
  FreeHandle(&hy);
  short k[2] = {13, 13};
  float xs[2] = {1, 2}, ys[2] = {1, 2};
  Corvex_InsertPoints(g, k, xs, ys, 1, 2);
  Points sq;
  sq.square(0, 0, 10);
  Corvex_AddContour(g, sq.k.data(), sq.x.data(), sq.y.data(), sq.n());
  Corvex_DeleteQKSelPoints(g);
}

TEST(DamagedGlyphs, HeadersClaimingMorePointsThanTheArraysHold) {
  Points p;
  p.square(0, 0, 100);
  p.square(200, 0, 100);
  TestGlyph t(p);
  {
    // The two squares hold 5 points apiece, closing point included, so a claim of 200 reaches far
    // beyond the 10 points present.
    HandleClass h(t.g.m_hContours, 1);
    auto* w = static_cast<std::int16_t*>(h.Lock());
    w[5] = 200;  // the first contour claims 200 points
  }
  call_everything(&t.g);
}

TEST(DamagedGlyphs, ContourCountBeyondTheHeaderBlock) {
  Points p;
  p.square(0, 0, 100);
  TestGlyph t(p);
  t.g.m_nContours = 40;
  // The length is raised together with the count, 6 * 40 + 2 = 242, so the two agree with each
  // other and only the block behind them is too short.
  char_geometry::put_pair(&t.g.m_wAreaLenHigh, 6 * 40 + 2);  // high and low words in a row
  call_everything(&t.g);
}

TEST(DamagedGlyphs, PointCountBeyondTheArrays) {
  Points p;
  p.square(0, 0, 100);
  TestGlyph t(p);
  t.g.m_header[7] = 300;
  call_everything(&t.g);
}

TEST(DamagedGlyphs, NoHandlesAtAll) {
  QKCharData g;
  g.m_header[7] = 5;
  g.m_nContours = 2;
  // 14 is 6 * 2 + 2, the length that fits two contours, so the fields are consistent while no
  // array exists.
  g.m_wAreaLenLow = 14;
  call_everything(&g);
  g.FreeArrays();
}

}  // namespace
