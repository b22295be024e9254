/*
 * Computes the bounding box of a circular arc from the quadrants its two ends lie in, running
 * counterclockwise from the first to the second; a negative radius is first turned into a positive
 * one with swapped ends.
 */
#include "ps_arc_bounds.h"

#include <algorithm>

void TGF_Arc_Ordered_Float(TGF_Box* result, float x0, float y0, float x1, float y1, float cx,
                           float cy, float r) {
    if (r < 0.0f) {
        TGF_Arc_Bounds_Float(x1, y1, x0, y0, cx, cy, -r, result);
    } else {
        TGF_Arc_Bounds_Float(x0, y0, x1, y1, cx, cy, r, result);
    }
}

TGF_Box* TGF_Arc_Bounds_Float(float x0, float y0, float x1, float y1, float cx, float cy,
                              float r, TGF_Box* result) {
    if (result == nullptr) {
        return nullptr;
    }
    const float L = cx - r, R = cx + r, B = cy - r, T = cy + r;
    const int q0 = TGF_Quadrant(x0, y0, cx, cy);
    const int q1 = TGF_Quadrant(x1, y1, cx, cy);
    float box[4] = {0, 0, 0, 0};  // xmin, xmax, ymin, ymax
    auto set = [&box](float a, float b, float c, float d) {
        box[0] = a;
        box[1] = b;
        box[2] = c;
        box[3] = d;
    };
    // The key is the start quadrant times ten plus the end quadrant. Where the arc crosses an
    // axis, the circle's own extreme is the limit; elsewhere an end point is. With centre (0,0)
    // and r 5, the arc from (4,3) to (-3,-4) has key 13, passes the top and the left, and gives x
    // from -5 to 4 and y from -4 to 5.
    switch (q0 * 10 + q1) {
        case 11: set(x1, x0, y0, y1); break;
        case 12: set(x1, x0, std::min(y0, y1), T); break;
        case 13: set(L, x0, y1, T); break;
        case 14: set(L, std::max(x0, x1), B, T); break;
        case 21: set(L, R, B, std::max(y0, y1)); break;
        case 22: set(x1, x0, y1, y0); break;
        case 23: set(L, std::max(x0, x1), y1, y0); break;
        case 24: set(L, x1, B, y0); break;
        case 31: set(x0, R, B, y1); break;
        case 32: set(std::min(x0, x1), R, B, T); break;
        case 33: set(x0, x1, y1, y0); break;
        case 34: set(x0, x1, B, std::max(y0, y1)); break;
        case 41: set(std::min(x0, x1), R, y0, y1); break;
        case 42: set(x1, R, y0, T); break;
        case 43: set(L, R, std::min(y0, y1), T); break;
        default: set(x0, x1, y0, y1); break;  // 44
    }
    result->xmin = box[0];
    result->xmax = box[1];
    result->ymin = box[2];
    result->ymax = box[3];
    return result;
}
