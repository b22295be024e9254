// Switching anchors between smooth and corner.
#include "corvex_point_edits.h"
#include "mirvale_frame.h"
#include "mirvale_moves.h"
#include "mirvale_points.h"

using mirvale::Points;

namespace {
// Turns a smooth anchor into a corner by changing its kind alone, and a corner into a smooth
// anchor through smoothanchor_, which needs a control point beside it. A corner between two
// straight sections has none, so two are first inserted into each section, and smooth_at then
// looks up the contour afresh. Smooth anchors become corners only in mode 1.
bool is_anchor(short kind) { return kind == 13 || kind == 15; }

void smooth_at(QKCharData* glyph, int point, int also) {
  Points p(glyph, false);
  int f = -1, l = -2;
  Mirvale_FindStartEndIndex(glyph, point, &f, &l);
  if (point < f || point > l || l - f < 2 || l >= p.n) return;
  int index = point + 1, first = f + 1, last = l + 1, status = 0;
  smoothanchor_(p.k, p.x, p.y, index, first, last, also, status);
}
}  // namespace

void Mirvale_ToggleAnchorPointLabel(QKCharData* glyph, int point, int mode) {
  int f = -1, l = -2, next = 0, prev = 0, anchor = 0;
  {
    Points p(glyph, false);
    if (point < 0 || point >= p.n) return;
    Mirvale_FindStartEndIndex(glyph, point, &f, &l);
    if (point < f || point > l || l >= p.n) return;
    if (p.k[point] == 15 && mode == 1) {
      p.k[point] = 13;
      return;
    }
    if (point == f && p.k[l] == 15 && mode == 1) {
      p.k[l] = 13;
      return;
    }
    if (l - f < 2) return;
    Mirvale_NextIndex(f, l, 1, point, &next);
    Mirvale_NextIndex(f, l, -1, point, &prev);
    Mirvale_NextIndex(f, l, -1, next, &anchor);
    if (!(p.k[anchor] == 13 && is_anchor(p.k[next]) && is_anchor(p.k[prev]))) {
      // Not a corner between two straight sections: smooth it where it has control points.
      int index = point + 1, first = f + 1, last = l + 1, status = 0, also = mode;
      smoothanchor_(p.k, p.x, p.y, index, first, last, also, status);
      return;
    }
  }
  // A corner between two straight sections: both sections get control points first.
  float ax = 0, ay = 0, px = 0, py = 0, nx = 0, ny = 0;
  short kind = 0;
  Corvex_GetQKPoint(glyph, &ax, &ay, &kind, anchor);
  Corvex_GetQKPoint(glyph, &px, &py, &kind, prev);
  Corvex_GetQKPoint(glyph, &nx, &ny, &kind, next);
  short kinds[2] = {14, 14};
  // With the anchor at 0 and next at 100, the new points fall at 20 and 99. The arriving section
  // gets its points at 1% and 80%, so both handles span a fifth of their section.
  float outx[2] = {ax + 0.2f * (nx - ax), ax + 0.99f * (nx - ax)};
  float outy[2] = {ay + 0.2f * (ny - ay), ay + 0.99f * (ny - ay)};
  float inx[2] = {px + 0.01f * (ax - px), px + 0.8f * (ax - px)};
  float iny[2] = {py + 0.01f * (ay - py), py + 0.8f * (ay - py)};
  const int out_at = (anchor == l ? f : anchor) + 1;
  const int in_at = (prev == l ? f : prev) + 1;
  // The higher position is filled first, so that the lower one is still right for the second
  // insertion.
  if (out_at >= in_at) {
    Corvex_InsertPoints(glyph, kinds, outx, outy, out_at, 2);
    Corvex_InsertPoints(glyph, kinds, inx, iny, in_at, 2);
  } else {
    Corvex_InsertPoints(glyph, kinds, inx, iny, in_at, 2);
    Corvex_InsertPoints(glyph, kinds, outx, outy, out_at, 2);
  }
  if (anchor == l) {
    // The start anchor: smoothanchor_ takes the contour's first point as its last one.
    int f2 = -1, l2 = -2;
    Mirvale_FindStartEndIndex(glyph, f, &f2, &l2);
    smooth_at(glyph, f2, 1);
  } else {
    // The two points put into the arriving section push the anchor up by 2; the other two lie
    // behind it. The last argument is 1 because the anchor is still of kind 13.
    smooth_at(glyph, point + 2, 1);
  }
}
