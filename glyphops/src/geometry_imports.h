// Character geometry routines this library builds on (Jorrel and Lodrix).
#pragma once
#include "char_geometry.h"

// Folds an angle into -pi .. pi (exact contour data, Lodrix).
float wrap_angle_(const float& angle);
