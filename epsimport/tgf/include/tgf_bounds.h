// Boxes of the contour kit and the quadrant of a point about a centre.
#pragma once

// xmin, xmax, ymin, ymax; empty while xmin > xmax (reset: 1e35 and -1e35).
struct TGF_Box {
    float xmin, xmax, ymin, ymax;
};
struct TGF_Box_Double {
    double xmin, xmax, ymin, ymax;
};

// 1 when x > cx and y > cy, 2 when x <= cx and y > cy, 3 when x <= cx and y <= cy,
// 4 when x > cx and y <= cy.
int TGF_Quadrant(float x, float y, float cx, float cy);
