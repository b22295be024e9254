// Contour identification: for every contour of one character, the corresponding contour
// of a second character (the same stroke, bowl or dot in two weights or designs).
//
// Numerical style: every argument by reference, arrays passed by the address of their
// first element and counted from 1. A contour starts at a point of kind 12; points before
// the first kind-12 point are ignored.
#pragma once

// mode 0: equal contour counts, coordinates normalised, position filter and plausibility
// passes; 1, 2: the second character may have fewer contours. partner(i) (1 .. contours1)
// receives the contour of the second character paired with contour i (0: none).
// status 0 identified, 1 incomplete, 2 contour counts do not fit the mode, 3 error;
// message: message_length characters, blank-padded (normally 80).
// Characters of more than 10000 points are refused with status 3 ("af-error 1020: ").
void atmfil_(const int& mode, const short* kinds1, const float* x1, const float* y1,
             const int& points1, const short* kinds2, const float* x2, const float* y2,
             const int& points2, int* partner, int& contours1, int& status, char* message,
             const int& message_length);

// Scales n points into the box xmin .. xmax, ymin .. ymax (mode 1 each axis by itself,
// 2 with the smaller scale for both, 3 from the fixed source box 0 .. 255) and centres
// them on it.
void normalise_to_box_(const int& mode, const int& n, float* x, float* y, const float& xmin,
                       const float& xmax, const float& ymin, const float& ymax);

// Area, centroid, principal angle (phi / 2) and the two principal moments of the closed
// polygon of points 1 .. n (x and y need room for point n + 1). status 1 on a zero area
// (nothing else written); the status is not reset on success.
void polygon_moments_(const int& n, float* x, float* y, float& area, float& cx, float& cy,
                      float& angle, float& larger, float& smaller, int& status);

// sqrt(dx^2 + dy^2 + 0.5).
float segment_length_(const float& x1, const float& y1, const float& x2, const float& y2);

// Direction of P1 -> P2 in whole degrees, 0 <= d < 360, counter-clockwise from the x
// axis; vertical directions (and two equal points) give 90 upward, 270 downward.
int direction_degrees_(const float& x1, const float& y1, const float& x2, const float& y2);
