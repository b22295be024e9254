// Character geometry routines this library builds on (Jorrel and Lodrix).
#pragma once
#include "char_geometry.h"
#include "exact_contours.h"



