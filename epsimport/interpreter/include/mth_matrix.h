// The matrix and vector library of the interpreter: 3x3 and 4x4 matrices and 3- and
// 4-element vectors in single and double precision. Matrices are row-major arrays applied
// to column vectors; every routine works on arrays its caller owns.
#pragma once

#include <cstdint>

using Mat3 = float[9];
using Mat4 = float[16];
using Mat3d = double[9];
using Mat4d = double[16];
using Vec3 = float[3];
using Vec4 = float[4];
using Vec3d = double[3];
using Vec4d = double[4];

// Greatest common divisor of two non-negative values (gcd(0, 0) = 1, gcd(0, n) = n).
int32_t MTH_Gcd(int32_t a, int32_t b);

void MTH_Mat3_Identity(float* m);
void MTH_Mat4_Identity(float* m);
void MTH_Mat3d_Identity(double* m);
void MTH_Mat4d_Identity(double* m);

bool MTH_Mat3_Equal(const float* a, const float* b);
bool MTH_Mat4_Equal(const float* a, const float* b);
bool MTH_Mat3d_Equal(const double* a, const double* b);
bool MTH_Mat4d_Equal(const double* a, const double* b);

void MTH_Mat3_Print(const float* m);
void MTH_Mat4_Print(const float* m);
void MTH_Mat3d_Print(const double* m);
void MTH_Mat4d_Print(const double* m);
void MTH_Vec3_Print(const float* v);
void MTH_Vec4_Print(const float* v);
void MTH_Vec3d_Print(const double* v);
void MTH_Vec4d_Print(const double* v);

// out = m v (out must not be v).
void MTH_Mat3_Apply(const float* m, const float* v, float* out);
void MTH_Mat4_Apply(const float* m, const float* v, float* out);
void MTH_Mat3d_Apply(const double* m, const double* v, double* out);
void MTH_Mat4d_Apply(const double* m, const double* v, double* out);

void MTH_Mat3_Mul_Vec3(const float* m, float x, float y, float z, float* ox, float* oy, float* oz);
void MTH_Mat4_Mul_Vec4(const float* m, float x, float y, float z, float w, float* ox, float* oy,
                       float* oz, float* ow);
void MTH_Mat3d_Mul_Vec3(const double* m, double x, double y, double z, double* ox, double* oy,
                        double* oz);
void MTH_Mat4d_Mul_Vec4(const double* m, double x, double y, double z, double w, double* ox,
                        double* oy, double* oz, double* ow);

// c = a b; c may be a or b.
void MTH_Mat3_Mul(const float* a, const float* b, float* c);
void MTH_Mat4_Mul(const float* a, const float* b, float* c);
void MTH_Mat3d_Mul(const double* a, const double* b, double* c);
void MTH_Mat4d_Mul(const double* a, const double* b, double* c);

float* MTH_Mat3_Transpose(float* m);
float* MTH_Mat4_Transpose(float* m);
double* MTH_Mat3d_Transpose(double* m);
double* MTH_Mat4d_Transpose(double* m);

// Identity with the arguments down the last column.
float* MTH_Mat3_Translation1(float* m, float t1);
float* MTH_Mat3_Translation2(float* m, float t1, float t2);
float* MTH_Mat3_Translation3(float* m, float t1, float t2, float t3);
double* MTH_Mat3d_Translation1(double* m, double t1);
double* MTH_Mat3d_Translation2(double* m, double t1, double t2);
double* MTH_Mat3d_Translation3(double* m, double t1, double t2, double t3);
float* MTH_Mat4_Translation1(float* m, float t1);
float* MTH_Mat4_Translation2(float* m, float t1, float t2);
float* MTH_Mat4_Translation3(float* m, float t1, float t2, float t3);
float* MTH_Mat4_Translation4(float* m, float t1, float t2, float t3, float t4);
double* MTH_Mat4d_Translation1(double* m, double t1);
double* MTH_Mat4d_Translation2(double* m, double t1, double t2);
double* MTH_Mat4d_Translation3(double* m, double t1, double t2, double t3);
double* MTH_Mat4d_Translation4(double* m, double t1, double t2, double t3, double t4);

// Identity with the arguments down the diagonal.
float* MTH_Mat3_Scaling1(float* m, float s1);
float* MTH_Mat3_Scaling2(float* m, float s1, float s2);
float* MTH_Mat3_Scaling3(float* m, float s1, float s2, float s3);
double* MTH_Mat3d_Scaling1(double* m, double s1);
double* MTH_Mat3d_Scaling2(double* m, double s1, double s2);
double* MTH_Mat3d_Scaling3(double* m, double s1, double s2, double s3);
float* MTH_Mat4_Scaling1(float* m, float s1);
float* MTH_Mat4_Scaling2(float* m, float s1, float s2);
float* MTH_Mat4_Scaling3(float* m, float s1, float s2, float s3);
float* MTH_Mat4_Scaling4(float* m, float s1, float s2, float s3, float s4);
double* MTH_Mat4d_Scaling1(double* m, double s1);
double* MTH_Mat4d_Scaling2(double* m, double s1, double s2);
double* MTH_Mat4d_Scaling3(double* m, double s1, double s2, double s3);
double* MTH_Mat4d_Scaling4(double* m, double s1, double s2, double s3, double s4);

// Rotation by a (radians): (0,0) = (1,1) = cos a, (0,1) = sin a, (1,0) = -sin a, which
// turns a point clockwise for a positive a.
float* MTH_Mat3_Rotation(float* m, float a);
float* MTH_Mat4_Rotation(float* m, float a);
double* MTH_Mat3d_Rotation(double* m, double a);
double* MTH_Mat4d_Rotation(double* m, double a);

// Shear: (0,1) = tan a.
float* MTH_Mat3_Shear(float* m, float a);
float* MTH_Mat4_Shear(float* m, float a);
double* MTH_Mat3d_Shear(double* m, double a);
double* MTH_Mat4d_Shear(double* m, double a);

// out = m s; out may be m.
void MTH_Mat3_Scale_By(const float* m, float s, float* out);
void MTH_Mat4_Scale_By(const float* m, float s, float* out);
void MTH_Mat3d_Scale_By(const double* m, double s, double* out);
void MTH_Mat4d_Scale_By(const double* m, double s, double* out);

// Inverse by the adjugate; for a determinant below 1e-7 (1e-15 for the double forms) out
// keeps the undivided adjugate. out may be m.
void MTH_Mat3_Invert(const float* m, float* out);
void MTH_Mat4_Invert(const float* m, float* out);
void MTH_Mat3d_Invert(const double* m, double* out);
void MTH_Mat4d_Invert(const double* m, double* out);

// The determinant of a 3x3 matrix as the inverse computes it (first row against the
// adjugate's first column), and whether the inverse would leave the adjugate undivided.
float MTH_Mat3_Determinant(const float* m);
bool MTH_Mat3_Is_Singular(const float* m);
