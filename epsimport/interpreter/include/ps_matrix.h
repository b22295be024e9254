// Coordinate systems: PostScript matrix objects and the internal 3x3 matrix, the CTM and
// its inverse, point and distance transforms, the default matrix, the matrix operators.
#pragma once

#include <cstdint>

#include "ps_item.h"

PS_Item* PS_Create_Identity_Matrix_Item(PS_Environment* env);
// Null when the object in the place is a six-element array of numbers (integer elements
// are replaced by reals), else the error object.
PS_Item* PS_Check_Matrix_Operand(PS_Environment* env, PS_Item** place);
void PS_MTH_Matrix_Item_To_Matrix(const PS_Item* matrix, float* m);
void PS_MTH_Matrix_To_Matrix_Item(PS_Environment* env, const float* m, PS_Item** place);
void PS_MTH_Transform_Point(float* x, float* y, const float* m);
void PS_MTH_Transform_Distance(float* dx, float* dy, const float* m);
void PS_MTH_Transform_Point_Items(PS_Environment* env, const PS_Item* x, const PS_Item* y,
                                  const float* m, PS_Item** rx, PS_Item** ry);
void PS_MTH_Transform_Distance_Items(PS_Environment* env, const PS_Item* x, const PS_Item* y,
                                     const float* m, PS_Item** rx, PS_Item** ry);
void PS_Get_Default_Matrix(PS_Environment* env, float* m);
void PS_Set_Default_Matrix(PS_Environment* env, const float* m);
// After a change of the CTM: the inverse anew, the user point from the device point.
void PS_CTM_Changed(PS_Environment* env);

PS_Item* PS_Function_matrix(PS_Environment* env);
PS_Item* PS_Function_initmatrix(PS_Environment* env);
PS_Item* PS_Function_identmatrix(PS_Environment* env);
PS_Item* PS_Function_defaultmatrix(PS_Environment* env);
PS_Item* PS_Function_currentmatrix(PS_Environment* env);
PS_Item* PS_Function_setmatrix(PS_Environment* env);
PS_Item* PS_Function_translate(PS_Environment* env);
PS_Item* PS_Function_scale(PS_Environment* env);
PS_Item* PS_Function_rotate(PS_Environment* env);
PS_Item* PS_Function_concat(PS_Environment* env);
PS_Item* PS_Function_concatmatrix(PS_Environment* env);
PS_Item* PS_Function_transform(PS_Environment* env);
PS_Item* PS_Function_dtransform(PS_Environment* env);
PS_Item* PS_Function_itransform(PS_Environment* env);
PS_Item* PS_Function_idtransform(PS_Environment* env);
PS_Item* PS_Function_invertmatrix(PS_Environment* env);
