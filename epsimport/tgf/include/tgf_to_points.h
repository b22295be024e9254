// Line/arc contours (kind 1) to point contours (kind 0): adaptive placement of curve
// points with error control (mode 'A') or fixed angular steps (mode 'B').
#pragma once

#include <cstdint>

struct TGF_Contour;
struct TGF_Signet;

// Largest number of placement rounds of mode 'A'; after it the best placement found stays.
constexpr int TGF_To_Points_Max_Rounds = 40;
// Largest number of deviation samples of one round of mode 'A'.
constexpr int TGF_To_Points_Max_Samples = 4000;

TGF_Contour* TGF_Contour_To_Points(const TGF_Signet* group, const TGF_Contour* contour, float step,
                                   float tolerance, char mode);
TGF_Contour* TGF_Contour_Tree_Copy_Into(const TGF_Signet* group, const TGF_Contour* first, float step,
                                        float tolerance, char mode);
TGF_Signet* TGF_Signet_Copy_To_Points(const TGF_Signet* group, float step, float tolerance, char mode);
