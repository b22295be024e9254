// Bounding box of a circular arc from the quadrants of its end points (32-bit floats).
#pragma once

#include "tgf_bounds.h"

// A negative radius runs clockwise: the counter-clockwise arc from end to start.
void TGF_Arc_Ordered_Float(TGF_Box* result, float x0, float y0, float x1, float y1, float cx,
                           float cy, float r);
// Box of the counter-clockwise arc from (x0, y0) to (x1, y1) about (cx, cy), radius r.
TGF_Box* TGF_Arc_Bounds_Float(float x0, float y0, float x1, float y1, float cx, float cy,
                              float r, TGF_Box* result);
