// Start junctions of closed point contours: a closed contour starts at a corner point
// when it has one, else at a tangent point, else at its leftmost curve point.
#pragma once

#include <cstdint>

struct TGF_Contour;
struct TGF_Signet;
struct TGF_Point_Triple;

void TGF_Contour_Set_Start_Junction(TGF_Contour* contour);
void TGF_Contour_Tree_Set_Start_Junctions(TGF_Contour* first);
void TGF_Signet_Set_Start_Junctions(TGF_Signet* group);
void TGF_Point_Array_Set_Start(TGF_Point_Triple* array, int32_t count, int32_t k);
void TGF_Point_Array_Rotate(TGF_Point_Triple* array, int32_t count, int32_t k);
