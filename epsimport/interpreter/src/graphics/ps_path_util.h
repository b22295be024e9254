// Appending to the current path of a graphics state.
#pragma once

#include "ps_gstate.h"

namespace ps_path {

// Appends a new subpath after the current one (its line width the state's) and makes it
// current, without segments yet.
PS_Subpath* Begin_Subpath(PS_Environment* env, PS_GState* g);
// The link after the current segment, where the next segment goes.
PS_Segment** Segment_Link(PS_Environment* env, PS_GState* g);

}  // namespace ps_path

namespace ps_path {

// The parametric form of a line segment from its points.
inline void Set_Line(PS_Segment* s, float x, float y, float x1, float y1) {
    s->x = x;
    s->y = y;
    s->line.x1 = x1;
    s->line.y1 = y1;
    s->line.px = x;
    s->line.dx = static_cast<double>(x1) - static_cast<double>(x);
    s->line.py = y;
    s->line.dy = static_cast<double>(y1) - static_cast<double>(y);
}

inline void Power_Basis(const double* b, double* p) {
    p[0] = b[0];
    p[1] = 3.0 * (b[1] - b[0]);
    p[2] = 3.0 * (b[2] - b[1]) - p[1];
    p[3] = b[3] - b[0] - p[1] - p[2];
}

// The Bezier points and power-basis coefficients of a curve segment from its points.
inline void Set_Curve(PS_Segment* s, float x, float y, float x1, float y1, float x2, float y2,
                      float x3, float y3) {
    s->x = x;
    s->y = y;
    PS_Curve_Fields& c = s->curve;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.x3 = x3;
    c.y3 = y3;
    const float bx[4] = {x, x1, x2, x3};
    const float by[4] = {y, y1, y2, y3};
    for (int i = 0; i < 4; ++i) {
        c.bez_x[i] = bx[i];
        c.bez_y[i] = by[i];
    }
    Power_Basis(c.bez_x, c.poly_x);
    Power_Basis(c.bez_y, c.poly_y);
}

}  // namespace ps_path
