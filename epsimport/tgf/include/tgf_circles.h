// Circle centres, points and tangents on elements, and the angles at the junctions of
// line/arc outlines. Angles are in degrees (pi taken as 3.141592654).
#pragma once

#include "tgf_records.h"

// Declares stateless geometry helpers, in float and double variants, for bare coordinates, list
// nodes and ring elements; most results come back through pointers.
constexpr double TGF_Pi = 3.141592654;
// The rounded pi puts a true half turn in radians at about 179.99999998 degrees, so exact
// comparison with 180 fails.
constexpr double TGF_Degrees = 180.0 / TGF_Pi;

// Zero counts as positive here, whereas TGF_Sign gives -1 for it, so the two are not
// interchangeable.
double TGF_Sign_Float(float value);    // +1 for value >= 0, else -1
double TGF_Sign_Double(double value);

// No circle of radius 1 passes through (0,0) and (4,0), which lie more than 2r apart, so check the
// result before using the centre.
bool TGF_Circle_Centre_Float(float x1, float y1, float x2, float y2, float r, float* cx, float* cy);
bool TGF_Circle_Centre_Tol(float x1, float y1, float x2, float y2, float r, float t, float* cx,
                           float* cy);
bool TGF_Circle_Centre_Double(double x1, double y1, double x2, double y2, double r, double* cx,
                              double* cy);
bool TGF_Circle_Centre_Sagitta(double x1, double y1, double x2, double y2, double r, double* cx,
                               double* cy, double* sagitta);

void TGF_Node_Point(const TGF_LC_Node* node, float* x, float* y, float* radius);
// A node holds only its end point and a next link, so q's start must be found from first.
float TGF_Node_Junction_Angle(const TGF_LC_Node* first, const TGF_LC_Node* q, int* flag, float* cx,
                              float* cy, float t);
float TGF_Node_Turn_Angle(const TGF_LC_Node* first, const TGF_LC_Node* q);

void TGF_LCx_Point_At(const TGF_LCx* element, double s, double* x, double* y);
void TGF_LCx_Tangent_At(const TGF_LCx* element, double s, double* tx, double* ty);

double TGF_Sweep_Angle(double ux, double uy, double vx, double vy, double sense);
double TGF_Turn_Angle(double ux, double uy, double vx, double vy);
double TGF_Acos(float value);
