// The matrix and vector library: products in place, inverses (regular, singular, 4x4),
// transposes, the builders, byte equality, the gcd and the printers.
#include <gtest/gtest.h>

#include <cmath>

#include "mth_matrix.h"
#include "ps_test_env.h"

namespace {

// Checks the matrix and vector library against hand-computed results, with matrices held as flat
// arrays in row order, so element (row, column) of an N by N matrix sits at row * N + column. The
// tests share no state and run in any order. The helper below compares element by element within a
// tolerance and then insists that the expected list has N * N entries, so a list that is too short
// cannot pass with its tail unchecked. Exact comparisons are kept for results that carry no
// rounding.
template <int N, class T>
void expect_near(const T* actual, std::initializer_list<double> expected, double tolerance = 1e-6) {
    int i = 0;
    for (double e : expected) {
        EXPECT_NEAR(actual[i], e, tolerance) << "element " << i;
        ++i;
    }
    EXPECT_EQ(i, N * N);
}

TEST(MthMatrix, ProductMayOverwriteAnOperand) {
    float a[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const float b[9] = {2, 0, 1, 0, 1, 0, 1, 0, 2};
    // The result must be built apart from the operands: the third element is 1*1 + 2*0 + 3*2 = 7,
    // but with the first element already overwritten by 5 it would come out as 11.
    MTH_Mat3_Mul(a, b, a);
    expect_near<3>(a, {5, 2, 7, 14, 5, 16, 23, 8, 25});
    float s[9] = {1, 1, 0, 0, 1, 0, 0, 0, 1};
    MTH_Mat3_Mul(s, s, s);  // the square
    expect_near<3>(s, {1, 2, 0, 0, 1, 0, 0, 0, 1});
    double d[16];
    MTH_Mat4d_Identity(d);
    // Element 3 is row 0, column 3, so squaring gives 1*5 + 5*1 = 10.
    d[3] = 5;
    MTH_Mat4d_Mul(d, d, d);
    EXPECT_EQ(d[3], 10.0);
}

TEST(MthMatrix, InversesAsTheTableGivesThem) {
    struct Case {
        float m[9];
        std::initializer_list<double> inverse;
    };
    // The fourth matrix has determinant 1*4 - 2*2 = 0, so its cofactors come back without a
    // division. In the last one the translation (10, 20) turns into (-20, 10), the negated offset
    // rotated back.
    const Case cases[] = {
        {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {{2, 0, 0, 0, 4, 0, 0, 0, 1}, {0.5, 0, 0, 0, 0.25, 0, 0, 0, 1}},
        // singular: the adjugate, undivided
        {{0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{1, 2, 0, 2, 4, 0, 0, 0, 1}, {4, -2, 0, -2, 1, 0, 0, 0, 0}},
        // a rotation by 90 degrees with a translation
        {{0, -1, 10, 1, 0, 20, 0, 0, 1}, {0, 1, -20, -1, 0, 10, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        float out[9];
        MTH_Mat3_Invert(c.m, out);
        expect_near<3>(out, c.inverse);
        // The double version runs on the same numbers and must agree with the float one.
        double md[9], outd[9];
        for (int i = 0; i < 9; ++i) md[i] = c.m[i];
        MTH_Mat3d_Invert(md, outd);
        expect_near<3>(outd, c.inverse);
    }
    float in_place[9] = {2, 0, 0, 0, 4, 0, 0, 0, 1};
    MTH_Mat3_Invert(in_place, in_place);
    EXPECT_FLOAT_EQ(in_place[4], 0.25f);
    EXPECT_TRUE(MTH_Mat3_Is_Singular(cases[3].m));
    EXPECT_FALSE(MTH_Mat3_Is_Singular(cases[1].m));
}

TEST(MthMatrix, FourByFourInverseTimesTheMatrixIsTheIdentity) {
    const float m[16] = {2, 1, 0, 3, 0, 1, 4, 0, 1, 0, 1, 2, 0, 0, 0, 1};
    float inverse[16], product[16], identity[16];
    MTH_Mat4_Invert(m, inverse);
    MTH_Mat4_Mul(m, inverse, product);
    MTH_Mat4_Identity(identity);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], identity[i], 1e-5) << i;
    double md[16], id[16], pd[16];
    for (int i = 0; i < 16; ++i) md[i] = m[i];
    MTH_Mat4d_Invert(md, id);
    MTH_Mat4d_Mul(id, md, pd);
    // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, hence the test for multiples of
    // five.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(pd[i], i % 5 == 0 ? 1.0 : 0.0, 1e-12) << i;
    // A singular 4x4 matrix keeps its adjugate: with row 1 all zero, every cofactor
    // outside that row vanishes, so only column 1 of the adjugate is filled.
    float zero_row[16] = {1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 9, 1, 0, 0, 1};
    float adj[16];
    MTH_Mat4_Invert(zero_row, adj);
    bool filled = false;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            if (i != 1) { EXPECT_EQ(adj[j * 4 + i], 0.0f) << j << " " << i; }
            if (i == 1 && adj[j * 4 + i] != 0.0f) filled = true;
        }
    }
    EXPECT_TRUE(filled);
}

TEST(MthMatrix, TransposesSwapAcrossTheDiagonal) {
    float m[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i * 4 + j] = static_cast<float>(4 * i + j);
    // This compares addresses: the transpose works in place and returns the pointer it was given.
    EXPECT_EQ(MTH_Mat4_Transpose(m), m);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(m[i * 4 + j], static_cast<float>(4 * j + i));
    double d[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    MTH_Mat3d_Transpose(d);
    expect_near<3>(d, {1, 4, 7, 2, 5, 8, 3, 6, 9});
}

TEST(MthMatrix, Builders) {
    float m[16];
    MTH_Mat4_Translation2(m, 5, 7);
    expect_near<4>(m, {1, 0, 0, 5, 0, 1, 0, 7, 0, 0, 1, 0, 0, 0, 0, 1});
    MTH_Mat4_Translation4(m, 1, 2, 3, 4);
    EXPECT_EQ(m[15], 4.0f);
    float r[9];
    MTH_Mat3_Rotation(r, static_cast<float>(M_PI / 2));
    expect_near<3>(r, {0, 1, 0, -1, 0, 0, 0, 0, 1});
    float x = 0, y = 0, z = 0;
    MTH_Mat3_Mul_Vec3(r, 1, 0, 1, &x, &y, &z);  // clockwise: (1, 0) to (0, -1)
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, -1, 1e-6);
    float s[9];
    MTH_Mat3_Scaling3(s, 2, 3, 4);
    expect_near<3>(s, {2, 0, 0, 0, 3, 0, 0, 0, 4});
    double sh[9];
    // The shear takes an angle and stores its tangent, and tan(45 degrees) is 1.
    MTH_Mat3d_Shear(sh, M_PI / 4);
    EXPECT_NEAR(sh[1], 1.0, 1e-12);
    float scaled[9];
    MTH_Mat3_Scale_By(s, 0.5f, scaled);
    EXPECT_EQ(scaled[4], 1.5f);
    float v[3] = {1, 2, 3}, out[3];
    MTH_Mat3_Apply(s, v, out);
    EXPECT_EQ(out[2], 12.0f);
}

TEST(MthMatrix, EqualityIsByBytes) {
    float a[9], b[9];
    MTH_Mat3_Identity(a);
    MTH_Mat3_Identity(b);
    EXPECT_TRUE(MTH_Mat3_Equal(a, b));
    // Negative zero equals zero as a number but differs in its sign bit, so the byte comparison
    // must tell the two apart.
    b[1] = -0.0f;
    EXPECT_FALSE(MTH_Mat3_Equal(a, b));
    double c[16], d[16];
    MTH_Mat4d_Identity(c);
    MTH_Mat4d_Identity(d);
    EXPECT_TRUE(MTH_Mat4d_Equal(c, d));
}

TEST(MthMatrix, GreatestCommonDivisor) {
    // Two zeros give 1 and not 0; with a single zero the other number is the answer.
    const int32_t cases[][3] = {{12, 18, 6}, {7, 7, 7}, {0, 0, 1}, {0, 5, 5}, {9, 0, 9}, {1, 99, 1}};
    for (const auto& c : cases) EXPECT_EQ(MTH_Gcd(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST(MthMatrix, Printers) {
    const float v[4] = {1, 2.5f, -3, 4};
    // The capture has to exist before the first print, because the text is read from it at the
    // end.
    Cout_Capture capture;
    MTH_Vec4_Print(v);
    float m[9];
    MTH_Mat3_Identity(m);
    MTH_Mat3_Print(m);
    const std::string stars(33, '*');
    EXPECT_EQ(capture.Text(),
              stars + " 4 Vector " + stars + "\n\n" + "     1.000     2.500    -3.000     4.000\n" +
                  stars + " 3 x 3 Matrix " + stars + "\n\n" +
                  "     1.000     0.000     0.000\n     0.000     1.000     0.000\n"
                  "     0.000     0.000     1.000\n\n");
}

}  // namespace
