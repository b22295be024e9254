/*
 * Does the arithmetic for 3x3 and 4x4 matrices in float and double, held in flat row-major arrays
 * that the caller owns. Templates in the unnamed namespace do the work, and most of the exported
 * functions only fix the element type, the size and, for inversion, the threshold. Vectors are
 * columns multiplied from the right, so translations sit in the last column. The builders
 * overwrite the whole array and return the same pointer, which lets a call be nested in another.
 * Products are summed in double and rounded to the element type on storing, and no state is kept
 * between calls.
 */
#include "mth_matrix.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "tgf_numerics.h"
#include "tgf_records.h"

namespace {


// In a flat N x N array the diagonal entries are the multiples of N + 1: 0, 4, 8 for N = 3 and 0,
// 5, 10, 15 for N = 4.
template <class T, int N>
void identity(T* m) {
    for (int i = 0; i < N * N; ++i) m[i] = (i % (N + 1) == 0) ? T(1) : T(0);
}

// Computes out = m * v, one row of m at a time. out must not overlap v or m: out[0] is stored
// before the second row reads v[0] again.
template <class T, int N>
void apply(const T* m, const T* v, T* out) {
    for (int i = 0; i < N; ++i) {
        out[i] = T(0);
        double sum = 0.0;
        for (int j = 0; j < N; ++j) sum += static_cast<double>(m[i * N + j]) * static_cast<double>(v[j]);
        out[i] = static_cast<T>(sum);
    }
}

// Computes c = a * b. Applying c to a vector has the effect of applying b first and then a, so the
// argument order matters.
template <class T, int N>
void mul(const T* a, const T* b, T* c) {
    // Working from copies lets c be the same array as a or b; without them the first stored
    // entries would spoil the rows and columns still to be read.
    T la[N * N], lb[N * N];
    for (int i = 0; i < N * N; ++i) {
        la[i] = a[i];
        lb[i] = b[i];
    }
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            double sum = 0.0;
            for (int k = 0; k < N; ++k)
                sum += static_cast<double>(la[i * N + k]) * static_cast<double>(lb[k * N + j]);
            c[i * N + j] = static_cast<T>(sum);
        }
    }
}

// Transposes in place and returns m.
template <class T, int N>
T* transpose(T* m) {
    for (int i = 0; i < N; ++i) {
        // j starts above the diagonal so that each pair is swapped once; starting at 0 would swap
        // every pair twice and leave the matrix unchanged.
        for (int j = i + 1; j < N; ++j) {
            T t = m[i * N + j];
            m[i * N + j] = m[j * N + i];
            m[j * N + i] = t;
        }
    }
    return m;
}

// Identity with the first count entries of the last column replaced. For N = 3, the values 5 and 7
// go to m[2] and m[5], so apply turns (x, y, 1) into (x + 5, y + 7, 1). count may be at most N;
// when it equals N, the last value replaces the 1 in the bottom right corner.
template <class T, int N>
T* translation(T* m, const T* t, int count) {
    identity<T, N>(m);
    for (int k = 0; k < count; ++k) m[k * N + (N - 1)] = t[k];
    return m;
}

// Identity with the first count diagonal entries replaced; axes without a value keep the factor 1.
// Two values in a 4x4 matrix set m[0] and m[5] and leave m[10] and m[15] at 1. count may be at
// most N.
template <class T, int N>
T* scaling(T* m, const T* s, int count) {
    identity<T, N>(m);
    for (int k = 0; k < count; ++k) m[k * N + k] = s[k];
    return m;
}

// Rotates in the plane of the first two axes, given the cosine c and sine s. The first row is (c,
// s) and the second (-s, c), so apply gives x' = c*x + s*y and y' = -s*x + c*y. With c = 0 and s =
// 1, the point (1, 0) goes to (0, -1). Swapping the signs of m[1] and m[N] would reverse the
// direction.
template <class T, int N>
T* rotation(T* m, double c, double s) {
    identity<T, N>(m);
    m[0] = static_cast<T>(c);
    m[N + 1] = static_cast<T>(c);
    m[1] = static_cast<T>(s);
    m[N] = static_cast<T>(-s);
    return m;
}

// Takes the slope, not the angle, and puts it in row 0, column 1, so x' = x + t*y and the other
// coordinates stay. With t = 1, the point (0, 2) goes to (2, 2).
template <class T, int N>
T* shear(T* m, double t) {
    identity<T, N>(m);
    m[1] = static_cast<T>(t);
    return m;
}

// Scales every entry, including the last row and column, unlike the scaling builder. Each output
// depends only on the entry at the same index, so out may be m itself.
template <class T, int N>
void scale_by(const T* m, T s, T* out) {
    for (int i = 0; i < N * N; ++i) out[i] = static_cast<T>(static_cast<double>(m[i]) * s);
}

// 3x3 adjugate and determinant in the working precision W, stored as T.
template <class T>
T invert3(const T* m, T* out, double threshold) {
    // The input is copied to double first, which gives the products below more precision for float
    // matrices and allows out to be the same array as m.
    double a[9];
    for (int i = 0; i < 9; ++i) a[i] = m[i];
    T adj[9];
    // The adjugate is the transposed matrix of cofactors: adj[1] belongs to row 0, column 1 but
    // comes from the cofactor of row 1, column 0. That is why its indices look swapped.
    adj[0] = static_cast<T>(a[4] * a[8] - a[5] * a[7]);
    adj[1] = static_cast<T>(a[2] * a[7] - a[1] * a[8]);
    adj[2] = static_cast<T>(a[1] * a[5] - a[2] * a[4]);
    adj[3] = static_cast<T>(a[5] * a[6] - a[3] * a[8]);
    adj[4] = static_cast<T>(a[0] * a[8] - a[2] * a[6]);
    adj[5] = static_cast<T>(a[2] * a[3] - a[0] * a[5]);
    adj[6] = static_cast<T>(a[3] * a[7] - a[4] * a[6]);
    adj[7] = static_cast<T>(a[1] * a[6] - a[0] * a[7]);
    adj[8] = static_cast<T>(a[0] * a[4] - a[1] * a[3]);
    // Expansion along the first row of a, whose cofactors are the first column of the adjugate:
    // entries 0, 3 and 6.
    T det = static_cast<T>(a[0] * adj[0] + a[1] * adj[3] + a[2] * adj[6]);
    // Dividing the adjugate by the determinant gives the inverse. For diag(2, 4, 5) the
    // determinant is 40 and the adjugate diag(20, 10, 8), which gives diag(0.5, 0.25, 0.2). When
    // the determinant is below the threshold in size, or is NaN, the undivided adjugate is stored,
    // so out is filled either way.
    bool divide = std::fabs(static_cast<double>(det)) >= threshold;
    for (int i = 0; i < 9; ++i) {
        out[i] = divide ? static_cast<T>(static_cast<double>(adj[i]) / det) : adj[i];
    }
    return det;
}

// Determinant of a row-major 3x3 matrix by expansion along the first row, kept in double
// throughout; invert4 calls it once for each of its 16 cofactors.
double det3(const double* a) {
    return a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) +
           a[2] * (a[3] * a[7] - a[4] * a[6]);
}

// Same scheme as invert3, with the cofactors computed in loops and no determinant returned. The
// copy in a again allows out to be m.
template <class T>
void invert4(const T* m, T* out, double threshold) {
    double a[16];
    for (int i = 0; i < 16; ++i) a[i] = m[i];
    T adj[16];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Collects the nine entries left after dropping row i and column j, in row-major order
            // as det3 expects.
            double minor[9];
            int k = 0;
            for (int r = 0; r < 4; ++r) {
                if (r == i) continue;
                for (int c = 0; c < 4; ++c) {
                    if (c == j) continue;
                    minor[k++] = a[r * 4 + c];
                }
            }
            // The sign follows a chessboard pattern: plus where i + j is even, minus where it is
            // odd, so row 0, column 1 is negated.
            double cof = det3(minor) * (((i + j) % 2 == 0) ? 1.0 : -1.0);
            // Row and column are exchanged on storing, which makes this the adjugate and not the
            // cofactor matrix.
            adj[j * 4 + i] = static_cast<T>(cof);
        }
    }
    double det = 0.0;
    // The cofactors of row 0 were stored in column 0 of adj, at 0, 4, 8 and 12, so this is the
    // expansion along the first row.
    for (int k = 0; k < 4; ++k) det += a[k] * static_cast<double>(adj[k * 4]);
    T d = static_cast<T>(det);
    // The determinant is rounded to T before the test and the division. As in invert3, a value
    // below the threshold leaves the adjugate undivided.
    bool divide = std::fabs(static_cast<double>(d)) >= threshold;
    for (int i = 0; i < 16; ++i) {
        out[i] = divide ? static_cast<T>(static_cast<double>(adj[i]) / d) : adj[i];
    }
}

// Right-aligns v in at least ten characters with three decimals, so 1.5 prints as five spaces and
// 1.500. Longer numbers widen the column, and snprintf cuts the text at 63 characters.
void print_field(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%10.3f", v);
    std::cout << buffer;
}

// Prints a heading with the size, then one line per row and a blank line at the end.
template <class T, int N>
void print_matrix(const T* m) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer,
                  "********************************* %d x %d Matrix *********************************\n\n",
                  N, N);
    std::cout << buffer;
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) print_field(static_cast<double>(m[i * N + j]));
        std::cout << "\n";
    }
    std::cout << "\n";
}

// Prints the entries side by side on one line, although apply treats v as a column.
template <class T, int N>
void print_vector(const T* v) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer,
                  "********************************* %d Vector *********************************\n\n", N);
    std::cout << buffer;
    for (int i = 0; i < N; ++i) print_field(static_cast<double>(v[i]));
    std::cout << "\n";
}

}  // namespace

// Greatest common divisor by repeated subtraction. For 12 and 18, b becomes 6, then a becomes 6,
// and 6 is returned.
int32_t MTH_Gcd(int32_t a, int32_t b) {
    // One argument 0: the other is the divisor (the subtraction loop would never end).
    if (a == 0 || b == 0) {
        int32_t other = a == 0 ? b : a;
        // Two zeros give 1, so a caller may divide by the result even then. A single nonzero
        // argument is returned as it is, with its sign.
        return other == 0 ? 1 : other;
    }
    // This relies on both values being positive: taking the smaller from the larger then keeps
    // both above 0 and preserves their common divisors, so they must meet.
    while (a != b) {
        if (a > b) {
            a -= b;
        } else {
            b -= a;
        }
    }
    return a == 0 ? 1 : a;
}

void MTH_Mat3_Identity(float* m) { identity<float, 3>(m); }
void MTH_Mat4_Identity(float* m) { identity<float, 4>(m); }
void MTH_Mat3d_Identity(double* m) { identity<double, 3>(m); }
void MTH_Mat4d_Identity(double* m) { identity<double, 4>(m); }

// The last argument is the number of entries compared, 9 or 16; the comparison rule itself belongs
// to the TGF helpers.
bool MTH_Mat3_Equal(const float* a, const float* b) { return TGF_Equal_Floats(a, b, 9); }
bool MTH_Mat4_Equal(const float* a, const float* b) { return TGF_Equal_Floats(a, b, 16); }
bool MTH_Mat3d_Equal(const double* a, const double* b) { return TGF_Equal_Doubles(a, b, 9); }
bool MTH_Mat4d_Equal(const double* a, const double* b) { return TGF_Equal_Doubles(a, b, 16); }

void MTH_Mat3_Print(const float* m) { print_matrix<float, 3>(m); }
void MTH_Mat4_Print(const float* m) { print_matrix<float, 4>(m); }
void MTH_Mat3d_Print(const double* m) { print_matrix<double, 3>(m); }
void MTH_Mat4d_Print(const double* m) { print_matrix<double, 4>(m); }
void MTH_Vec3_Print(const float* v) { print_vector<float, 3>(v); }
void MTH_Vec4_Print(const float* v) { print_vector<float, 4>(v); }
void MTH_Vec3d_Print(const double* v) { print_vector<double, 3>(v); }
void MTH_Vec4d_Print(const double* v) { print_vector<double, 4>(v); }

void MTH_Mat3_Apply(const float* m, const float* v, float* out) { apply<float, 3>(m, v, out); }
void MTH_Mat4_Apply(const float* m, const float* v, float* out) { apply<float, 4>(m, v, out); }
void MTH_Mat3d_Apply(const double* m, const double* v, double* out) { apply<double, 3>(m, v, out); }
void MTH_Mat4d_Apply(const double* m, const double* v, double* out) { apply<double, 4>(m, v, out); }

// The coordinates come in by value and the result is built in a local array, so the output
// pointers may refer to the variables passed as x, y and z. All of the pointers are written and
// must be valid.
void MTH_Mat3_Mul_Vec3(const float* m, float x, float y, float z, float* ox, float* oy, float* oz) {
    const float v[3] = {x, y, z};
    float out[3];
    apply<float, 3>(m, v, out);
    *ox = out[0];
    *oy = out[1];
    *oz = out[2];
}
void MTH_Mat4_Mul_Vec4(const float* m, float x, float y, float z, float w, float* ox, float* oy,
                       float* oz, float* ow) {
    const float v[4] = {x, y, z, w};
    float out[4];
    apply<float, 4>(m, v, out);
    *ox = out[0];
    *oy = out[1];
    *oz = out[2];
    *ow = out[3];
}
void MTH_Mat3d_Mul_Vec3(const double* m, double x, double y, double z, double* ox, double* oy,
                        double* oz) {
    const double v[3] = {x, y, z};
    double out[3];
    apply<double, 3>(m, v, out);
    *ox = out[0];
    *oy = out[1];
    *oz = out[2];
}
void MTH_Mat4d_Mul_Vec4(const double* m, double x, double y, double z, double w, double* ox,
                        double* oy, double* oz, double* ow) {
    const double v[4] = {x, y, z, w};
    double out[4];
    apply<double, 4>(m, v, out);
    *ox = out[0];
    *oy = out[1];
    *oz = out[2];
    *ow = out[3];
}

void MTH_Mat3_Mul(const float* a, const float* b, float* c) { mul<float, 3>(a, b, c); }
void MTH_Mat4_Mul(const float* a, const float* b, float* c) { mul<float, 4>(a, b, c); }
void MTH_Mat3d_Mul(const double* a, const double* b, double* c) { mul<double, 3>(a, b, c); }
void MTH_Mat4d_Mul(const double* a, const double* b, double* c) { mul<double, 4>(a, b, c); }

float* MTH_Mat3_Transpose(float* m) { return transpose<float, 3>(m); }
float* MTH_Mat4_Transpose(float* m) { return transpose<float, 4>(m); }
double* MTH_Mat3d_Transpose(double* m) { return transpose<double, 3>(m); }
double* MTH_Mat4d_Transpose(double* m) { return transpose<double, 4>(m); }

// Declares a local array values with the arguments and its length count, so the count passed on
// cannot disagree with the number of values. It expands to two declarations and therefore fits
// once per scope, before the return that uses them.
#define MTH_LIST(T, ...) \
    const T values[] = {__VA_ARGS__}; \
    const int count = static_cast<int>(sizeof values / sizeof values[0])

float* MTH_Mat3_Translation1(float* m, float t1) { MTH_LIST(float, t1); return translation<float, 3>(m, values, count); }
float* MTH_Mat3_Translation2(float* m, float t1, float t2) { MTH_LIST(float, t1, t2); return translation<float, 3>(m, values, count); }
// With three values in a 3x3 matrix, t3 lands in m[8] and replaces the 1 there; the two-value form
// keeps that 1.
float* MTH_Mat3_Translation3(float* m, float t1, float t2, float t3) { MTH_LIST(float, t1, t2, t3); return translation<float, 3>(m, values, count); }
double* MTH_Mat3d_Translation1(double* m, double t1) { MTH_LIST(double, t1); return translation<double, 3>(m, values, count); }
double* MTH_Mat3d_Translation2(double* m, double t1, double t2) { MTH_LIST(double, t1, t2); return translation<double, 3>(m, values, count); }
double* MTH_Mat3d_Translation3(double* m, double t1, double t2, double t3) { MTH_LIST(double, t1, t2, t3); return translation<double, 3>(m, values, count); }
float* MTH_Mat4_Translation1(float* m, float t1) { MTH_LIST(float, t1); return translation<float, 4>(m, values, count); }
float* MTH_Mat4_Translation2(float* m, float t1, float t2) { MTH_LIST(float, t1, t2); return translation<float, 4>(m, values, count); }
// In a 4x4 matrix three values fill m[3], m[7] and m[11] and leave the corner m[15] at 1; only the
// four-value form changes it.
float* MTH_Mat4_Translation3(float* m, float t1, float t2, float t3) { MTH_LIST(float, t1, t2, t3); return translation<float, 4>(m, values, count); }
float* MTH_Mat4_Translation4(float* m, float t1, float t2, float t3, float t4) { MTH_LIST(float, t1, t2, t3, t4); return translation<float, 4>(m, values, count); }
double* MTH_Mat4d_Translation1(double* m, double t1) { MTH_LIST(double, t1); return translation<double, 4>(m, values, count); }
double* MTH_Mat4d_Translation2(double* m, double t1, double t2) { MTH_LIST(double, t1, t2); return translation<double, 4>(m, values, count); }
double* MTH_Mat4d_Translation3(double* m, double t1, double t2, double t3) { MTH_LIST(double, t1, t2, t3); return translation<double, 4>(m, values, count); }
double* MTH_Mat4d_Translation4(double* m, double t1, double t2, double t3, double t4) { MTH_LIST(double, t1, t2, t3, t4); return translation<double, 4>(m, values, count); }

float* MTH_Mat3_Scaling1(float* m, float s1) { MTH_LIST(float, s1); return scaling<float, 3>(m, values, count); }
float* MTH_Mat3_Scaling2(float* m, float s1, float s2) { MTH_LIST(float, s1, s2); return scaling<float, 3>(m, values, count); }
// Here the third factor sets m[8], the entry that multiplies the third coordinate; the shorter
// forms leave it at 1.
float* MTH_Mat3_Scaling3(float* m, float s1, float s2, float s3) { MTH_LIST(float, s1, s2, s3); return scaling<float, 3>(m, values, count); }
double* MTH_Mat3d_Scaling1(double* m, double s1) { MTH_LIST(double, s1); return scaling<double, 3>(m, values, count); }
double* MTH_Mat3d_Scaling2(double* m, double s1, double s2) { MTH_LIST(double, s1, s2); return scaling<double, 3>(m, values, count); }
double* MTH_Mat3d_Scaling3(double* m, double s1, double s2, double s3) { MTH_LIST(double, s1, s2, s3); return scaling<double, 3>(m, values, count); }
float* MTH_Mat4_Scaling1(float* m, float s1) { MTH_LIST(float, s1); return scaling<float, 4>(m, values, count); }
float* MTH_Mat4_Scaling2(float* m, float s1, float s2) { MTH_LIST(float, s1, s2); return scaling<float, 4>(m, values, count); }
float* MTH_Mat4_Scaling3(float* m, float s1, float s2, float s3) { MTH_LIST(float, s1, s2, s3); return scaling<float, 4>(m, values, count); }
float* MTH_Mat4_Scaling4(float* m, float s1, float s2, float s3, float s4) { MTH_LIST(float, s1, s2, s3, s4); return scaling<float, 4>(m, values, count); }
double* MTH_Mat4d_Scaling1(double* m, double s1) { MTH_LIST(double, s1); return scaling<double, 4>(m, values, count); }
double* MTH_Mat4d_Scaling2(double* m, double s1, double s2) { MTH_LIST(double, s1, s2); return scaling<double, 4>(m, values, count); }
double* MTH_Mat4d_Scaling3(double* m, double s1, double s2, double s3) { MTH_LIST(double, s1, s2, s3); return scaling<double, 4>(m, values, count); }
double* MTH_Mat4d_Scaling4(double* m, double s1, double s2, double s3, double s4) { MTH_LIST(double, s1, s2, s3, s4); return scaling<double, 4>(m, values, count); }

#undef MTH_LIST

// The float versions take sine and cosine from the TGF helpers, while the double versions use the
// standard library and so expect radians.
float* MTH_Mat3_Rotation(float* m, float a) { return rotation<float, 3>(m, TGF_Cos(a), TGF_Sin(a)); }
float* MTH_Mat4_Rotation(float* m, float a) { return rotation<float, 4>(m, TGF_Cos(a), TGF_Sin(a)); }
double* MTH_Mat3d_Rotation(double* m, double a) { return rotation<double, 3>(m, std::cos(a), std::sin(a)); }
double* MTH_Mat4d_Rotation(double* m, double a) { return rotation<double, 4>(m, std::cos(a), std::sin(a)); }

// a is an angle whose tangent becomes the slope. In the double versions it is in radians: an angle
// of pi/4 gives a slope of about 1.
float* MTH_Mat3_Shear(float* m, float a) { return shear<float, 3>(m, TGF_Tan(a)); }
float* MTH_Mat4_Shear(float* m, float a) { return shear<float, 4>(m, TGF_Tan(a)); }
double* MTH_Mat3d_Shear(double* m, double a) { return shear<double, 3>(m, std::tan(a)); }
double* MTH_Mat4d_Shear(double* m, double a) { return shear<double, 4>(m, std::tan(a)); }

void MTH_Mat3_Scale_By(const float* m, float s, float* out) { scale_by<float, 3>(m, s, out); }
void MTH_Mat4_Scale_By(const float* m, float s, float* out) { scale_by<float, 4>(m, s, out); }
void MTH_Mat3d_Scale_By(const double* m, double s, double* out) { scale_by<double, 3>(m, s, out); }
void MTH_Mat4d_Scale_By(const double* m, double s, double* out) { scale_by<double, 4>(m, s, out); }

// The threshold is an absolute limit on the determinant, 1e-7 for float and 1e-15 for double, and
// does not adapt to the size of the entries. A float matrix with 0.001 along its diagonal has
// determinant 1e-9 and so yields its adjugate. These functions do not report which case occurred.
void MTH_Mat3_Invert(const float* m, float* out) { invert3<float>(m, out, 1e-7); }
void MTH_Mat4_Invert(const float* m, float* out) { invert4<float>(m, out, 1e-7); }
void MTH_Mat3d_Invert(const double* m, double* out) { invert3<double>(m, out, 1e-15); }
void MTH_Mat4d_Invert(const double* m, double* out) { invert4<double>(m, out, 1e-15); }

// Runs the whole inversion and keeps only the determinant. The threshold affects just the scratch
// array, so small determinants are returned unchanged.
float MTH_Mat3_Determinant(const float* m) {
    float scratch[9];
    return invert3<float>(m, scratch, 1e-7);
}

// Uses the limit at which MTH_Mat3_Invert stops dividing, so it can be called beforehand to learn
// whether a true inverse will come out. The two limits must be changed together.
bool MTH_Mat3_Is_Singular(const float* m) {
    return TGF_Abs(MTH_Mat3_Determinant(m)) < 1e-7;
}
