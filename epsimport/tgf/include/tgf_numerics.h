// Spline and polynomial numerics of the contour kit (de Boor's BVALUE, BSPLVB, BSPLPP,
// PPVALU and INTERV, arrays counted from 0), with its small array helpers. Every routine
// has a single- and a double-precision form.
#pragma once

#include <cstdint>

#include "vm_memory.h"

float TGF_BSpline_Evaluate(const float* t, const float* bcoef, int32_t n, int32_t k, float x,
                           int32_t jderiv);
double TGF_BSpline_Evaluate_Double(const double* t, const double* bcoef, int32_t n, int32_t k,
                                   double x, int32_t jderiv);
void TGF_BSpline_Basis(const float* t, int32_t jhigh, float x, int32_t left, float* biatx);
void TGF_BSpline_Basis_Double(const double* t, int32_t jhigh, double x, int32_t left,
                              double* biatx);
// The pp form: break (l + 1 values) and coef (k * l values, coef[m * l + i] the m-th
// derivative of piece i at break[i]) from the named zone; the caller frees them.
void TGF_BSpline_To_PP(const float* t, const float* bcoef, int32_t n, int32_t k, float** brk,
                       float** coef, int32_t* l, VM_Zone zone);
void TGF_BSpline_To_PP_Double(const double* t, const double* bcoef, int32_t n, int32_t k,
                              double** brk, double** coef, int32_t* l, VM_Zone zone);
void TGF_BSpline_To_PP_XY(const float* t, const float* bcoef_x, const float* bcoef_y, int32_t n,
                          int32_t k, float** brk, float** coef_x, float** coef_y, int32_t* l,
                          VM_Zone zone);
float TGF_PP_Evaluate(const float* brk, const float* coef, int32_t l, int32_t k, float x,
                      int32_t jderiv);
double TGF_PP_Evaluate_Double(const double* brk, const double* coef, int32_t l, int32_t k,
                              double x, int32_t jderiv);
void TGF_Knot_Interval(const float* xt, int32_t last, float x, int32_t* left, int32_t* flag);
void TGF_Knot_Interval_Double(const double* xt, int32_t last, double x, int32_t* left,
                              int32_t* flag);
int32_t TGF_Knot_Interval_Bisect(const float* xt, int32_t lo, int32_t hi, float x);
int32_t TGF_Knot_Interval_Bisect_Double(const double* xt, int32_t lo, int32_t hi, double x);
void TGF_Locate_Break(const float* values, int32_t count, float x, int32_t* index, int32_t* flag);
void TGF_Locate_Break_Double(const double* values, int32_t count, double x, int32_t* index,
                             int32_t* flag);

float TGF_Polynomial_Eval(float* const* q, int32_t d, float x);
double TGF_Polynomial_Eval_Double(double* const* q, int32_t d, double x);
float TGF_Polynomial_Derivative_Eval(float* const* q, int32_t d, float x);
double TGF_Polynomial_Derivative_Eval_Double(double* const* q, int32_t d, double x);
void TGF_Polynomial_Scale(float* const* q, int32_t d, float factor);
void TGF_Polynomial_Scale_Double(double* const* q, int32_t d, double factor);
void TGF_Polynomial_Add(float* const* p, int32_t dp, float* const* q, int32_t dq, float* const* r);
void TGF_Polynomial_Add_Double(double* const* p, int32_t dp, double* const* q, int32_t dq,
                               double* const* r);
void TGF_Polynomial_Multiply(float* const* p, int32_t dp, float* const* q, int32_t dq,
                             float* const* r);
void TGF_Polynomial_Multiply_Double(double* const* p, int32_t dp, double* const* q, int32_t dq,
                                    double* const* r);
void TGF_Polynomial_Compose(float* const* p, int32_t dp, float* const* q, int32_t dq,
                            float* const* r);
void TGF_Polynomial_Compose_Double(double* const* p, int32_t dp, double* const* q, int32_t dq,
                                   double* const* r);

// True when the first n values of a and b are equal byte for byte (0.0 and -0.0 differ,
// NaNs with equal bits are equal).
bool TGF_Equal_Floats(const float* a, const float* b, int32_t n);
bool TGF_Equal_Doubles(const double* a, const double* b, int32_t n);
// Tangent of an angle in radians, computed in double precision.
double TGF_Tan(float angle);
double TGF_Tan_Float(float angle);
