// Records of the contour kit and its numeric wrappers.
#pragma once

// Numeric wrappers: float arguments, computed in double precision.
double TGF_Abs(float x);
double TGF_Sqrt(float x);
double TGF_Atan2(float y, float x);
double TGF_Cos(float x);
double TGF_Sin(float x);
// 1 when x > 0, else -1 (also for 0).
double TGF_Sign(float x);
