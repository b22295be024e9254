// Two measures of Bezier sections and lines (every argument by reference, arrays
// counted from 1).
#pragma once

// distance = (py - y1) ux - (px - x1) uy, (ux, uy) the unit direction from point 1 to
// point 2 ((1, 0) when they lie less than 0.1 apart).
void signed_line_distance_(const float& px, const float& py, const float& x1, const float& y1,
                           const float& x2, const float& y2, float& distance, float& ux,
                           float& uy);

// Total signed turning of the tangent along the cubic section of points r .. r + 3,
// radians (0 when a direction at an end does not exist).
void bezier_turning_angle_(const float* x, const float* y, const int& r, float& angle);

// Whether every one of the n points of `from` (pairs x, y) lies within `limit` of the
// polyline of the m points of `to`. The search for each point starts at the segment that
// held the point before it and widens both ways (both lines run along the same curve),
// so that lines that keep together cost little.
bool polyline_within_(const double* from, const int& n, const double* to, const int& m,
                      const double& limit);
