// Spline, polynomial and circle numerics of the kit.
#include <gtest/gtest.h>

#include <cmath>

#include "tgf_circles.h"
#include "tgf_numerics.h"
#include "tgf_test_util.h"

namespace {

// Buffers that the kit allocates here are freed by the test itself, with byte counts that follow
// from the number of pieces and the order.
class TgfNumerics : public Tgf_Balance_Test {};

TEST_F(TgfNumerics, ClampedCubic) {
    // Fourfold knots at both ends and none between make this one Bernstein cubic on [0, 1], so the
    // curve starts at c[0] = 1 and ends at c[3] = 3.
    const double t[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    const double c[4] = {1, 2, -1, 3};
    EXPECT_DOUBLE_EQ(TGF_BSpline_Evaluate_Double(t, c, 4, 4, 1.0, 0), 3);
    // Arguments outside the knots are clamped, not extrapolated: 2.0 gives the end value 3 and
    // -1.0 the start value 1.
    EXPECT_DOUBLE_EQ(TGF_BSpline_Evaluate_Double(t, c, 4, 4, 2.0, 0), 3);
    EXPECT_DOUBLE_EQ(TGF_BSpline_Evaluate_Double(t, c, 4, 4, -1.0, 0), 1);
    EXPECT_DOUBLE_EQ(TGF_BSpline_Evaluate_Double(t, c, 4, 4, 0.0, 0), 1);
    // Bernstein form at 0.5: (1 + 3*2 + 3*(-1) + 3) / 8.
    EXPECT_DOUBLE_EQ(TGF_BSpline_Evaluate_Double(t, c, 4, 4, 0.5, 0), 7.0 / 8.0);
    EXPECT_DOUBLE_EQ(TGF_BSpline_Evaluate_Double(t, c, 4, 4, 0.5, 4), 0);  // jderiv >= k
    // Its pp form: one piece, the value and three derivatives at 0.
    double* brk = nullptr;
    double* coef = nullptr;
    int32_t l = 0;
    // The call allocates brk and coef and sets l. The coefficients are derivatives at the left
    // break, not powers, so evaluation divides by factorials: at 0.5 it is 1 + 3/2 - 24/8 +
    // (66/6)/8 = 7/8.
    TGF_BSpline_To_PP_Double(t, c, 4, 4, &brk, &coef, &l, 0);
    ASSERT_EQ(l, 1);
    EXPECT_DOUBLE_EQ(brk[0], 0);
    EXPECT_DOUBLE_EQ(brk[1], 1);
    EXPECT_DOUBLE_EQ(coef[0], 1);                 // value
    EXPECT_DOUBLE_EQ(coef[1], 3 * (2 - 1));       // first derivative
    EXPECT_DOUBLE_EQ(coef[2], 6 * (-1 - 4 + 1));  // second
    EXPECT_DOUBLE_EQ(coef[3], 6 * (3 - 3 * (-1) + 3 * 2 - 1));  // third
    for (double x : {0.0, 0.25, 0.5, 0.9, 1.0}) {
        EXPECT_NEAR(TGF_PP_Evaluate_Double(brk, coef, l, 4, x, 0),
                    TGF_BSpline_Evaluate_Double(t, c, 4, 4, x, 0), 1e-12);
        if (x < 1) {  // at the right end BVALUE gives the last coefficient
            EXPECT_NEAR(TGF_PP_Evaluate_Double(brk, coef, l, 4, x, 1),
                        TGF_BSpline_Evaluate_Double(t, c, 4, 4, x, 1), 1e-12);
        }
    }
    // One piece of order 4 has l + 1 = 2 breaks and 4 coefficients; a spline with more pieces
    // would need larger sizes here.
    VM_Free(2 * sizeof(double), brk, 0);
    VM_Free(4 * sizeof(double), coef, 0);
    // The float forms agree.
    const float tf[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    const float cf[4] = {1, 2, -1, 3};
    EXPECT_FLOAT_EQ(TGF_BSpline_Evaluate(tf, cf, 4, 4, 0.5f, 0), 7.0f / 8.0f);
    float* bx = nullptr;
    float* cx = nullptr;
    float* cy = nullptr;
    // The same coefficients go in for x and y, so both outputs must evaluate alike over the one
    // shared break array.
    TGF_BSpline_To_PP_XY(tf, cf, cf, 4, 4, &bx, &cx, &cy, &l, 0);
    EXPECT_FLOAT_EQ(TGF_PP_Evaluate(bx, cx, l, 4, 0.5f, 0), 7.0f / 8.0f);
    EXPECT_FLOAT_EQ(TGF_PP_Evaluate(bx, cy, l, 4, 0.5f, 0), 7.0f / 8.0f);
    VM_Free(2 * sizeof(float), bx, 0);
    VM_Free(4 * sizeof(float), cx, 0);
    VM_Free(4 * sizeof(float), cy, 0);
}

TEST_F(TgfNumerics, IntervalsAndBreaks) {
    const double xt[5] = {0, 1, 2, 3, 4};
    // Inside the range, left is the zero-based index with xt[left] <= x < xt[left + 1]. Below it
    // left is 1, the same as for x = 1, so only the flag tells the two apart. The last knot
    // already counts as past the end: flag 1, left 3.
    struct { double x; int32_t left, flag; } rows[] = {
        {-1, 1, -1}, {0, 0, 0}, {0.5, 0, 0}, {1, 1, 0}, {2.5, 2, 0}, {3.99, 3, 0}, {4, 3, 1}, {9, 3, 1}};
    for (auto& r : rows) {
        // -9 is no expected result, so an output that is left unwritten fails the comparison.
        int32_t left = -9, flag = -9;
        TGF_Knot_Interval_Double(xt, 4, r.x, &left, &flag);
        EXPECT_EQ(left, r.left) << r.x;
        EXPECT_EQ(flag, r.flag) << r.x;
    }
    // With all knots equal no interval has any length; x = 2 is treated as the right end, which
    // gives the last interval, 2.
    const double same[4] = {2, 2, 2, 2};
    int32_t left = 0, flag = 0;
    TGF_Knot_Interval_Double(same, 3, 2.0, &left, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(left, 2);
    // Of the two equal breaks the later one is chosen: index 2, whose interval [1, 3) is not
    // empty. Past the end the index is 3, the last entry itself, where the knot search stops one
    // earlier.
    const float values[4] = {0, 1, 1, 3};
    int32_t index = 0;
    TGF_Locate_Break(values, 4, 1.0f, &index, &flag);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(flag, 0);
    TGF_Locate_Break(values, 4, -1.0f, &index, &flag);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(flag, -1);
    TGF_Locate_Break(values, 4, 5.0f, &index, &flag);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(flag, 1);
    // PPVALU at a break uses the piece that starts there: two linear pieces.
    const double brk[3] = {0, 1, 2};
    const double coef[4] = {0, 10, 1, -1};  // values 0 and 10, slopes 1 and -1
    EXPECT_DOUBLE_EQ(TGF_PP_Evaluate_Double(brk, coef, 2, 2, 1.0, 0), 10);
    EXPECT_DOUBLE_EQ(TGF_PP_Evaluate_Double(brk, coef, 2, 2, 0.5, 0), 0.5);
    // Past the last break the last piece is extended, unlike the clamped spline: 10 - (3 - 1) = 8.
    EXPECT_DOUBLE_EQ(TGF_PP_Evaluate_Double(brk, coef, 2, 2, 3.0, 0), 8);
    // Basis values sum to one.
    const double knots[8] = {0, 0, 0, 0, 1, 2, 2, 2};
    double biatx[4] = {};
    // The index 3 must fit x = 0.5, since knots[3] = 0 <= 0.5 < knots[4] = 1; the four values are
    // the cubics that are nonzero there.
    TGF_BSpline_Basis_Double(knots, 4, 0.5, 3, biatx);
    EXPECT_NEAR(biatx[0] + biatx[1] + biatx[2] + biatx[3], 1.0, 1e-12);
}

TEST_F(TgfNumerics, Polynomials) {
    // Coefficients run from the constant term up, and the sizes passed are degrees, so a product
    // of degree 2 + 2 needs five slots.
    double pa[3] = {1, 2, 3}, qa[3] = {0, 1, 1}, ra[5] = {};
    // The functions take the address of a pointer, which an array name cannot supply, hence these
    // pointer variables.
    double *p = pa, *q = qa, *r = ra;
    TGF_Polynomial_Multiply_Double(&p, 2, &q, 2, &r);
    const double product[5] = {0, 1, 3, 5, 3};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(ra[i], product[i]);
    float pf[3] = {1, 2, 3}, qf[3] = {0, 1, 1}, rf[5] = {};
    float *pp = pf, *qq = qf, *rr = rf;
    TGF_Polynomial_Multiply(&pp, 2, &qq, 2, &rr);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(rf[i], static_cast<float>(product[i]));
    // 1 + 2*2 + 3*4 = 17, and the derivative is 2 + 6*2 = 14.
    EXPECT_DOUBLE_EQ(TGF_Polynomial_Eval_Double(&p, 2, 2.0), 17);
    EXPECT_DOUBLE_EQ(TGF_Polynomial_Derivative_Eval_Double(&p, 2, 2.0), 14);
    double* none = nullptr;
    // Null coefficients evaluate to 0 instead of being read.
    EXPECT_EQ(TGF_Polynomial_Eval_Double(&none, 2, 1.0), 0);
    double sum[3] = {};
    double* s = sum;
    // The degrees may differ: the missing x^2 term counts as zero, so sum[2] stays 3 while sum[0]
    // is 1 + 5.
    double short_q[2] = {5, 5};
    double* sq = short_q;
    TGF_Polynomial_Add_Double(&p, 2, &sq, 1, &s);
    EXPECT_DOUBLE_EQ(sum[0], 6);
    EXPECT_DOUBLE_EQ(sum[2], 3);
    // p(q(x)) with p = 1 + 2x + 3x^2 and q = x + x^2.
    double composed[5] = {};
    double* cmp = composed;
    TGF_Polynomial_Compose_Double(&p, 2, &q, 2, &cmp);
    for (double x : {-1.0, 0.5, 2.0}) {
        double qx = x + x * x;
        EXPECT_NEAR(TGF_Polynomial_Eval_Double(&cmp, 4, x), 1 + 2 * qx + 3 * qx * qx, 1e-12);
    }
    // Scaling works in place and changes pa, so it has to follow the checks that use the original
    // p.
    TGF_Polynomial_Scale_Double(&p, 2, 2);
    EXPECT_DOUBLE_EQ(pa[2], 6);
}

TEST_F(TgfNumerics, CircleCentres) {
    float cx = 0, cy = 0;
    double dx = 0, dy = 0;
    // A radius of half the chord: the midpoint, in every variant.
    EXPECT_TRUE(TGF_Circle_Centre_Float(0, 0, 2, 0, 1, &cx, &cy));
    EXPECT_FLOAT_EQ(cx, 1);
    EXPECT_FLOAT_EQ(cy, 0);
    // The centre lies on the chord when the radius is half of it, so the sign of the radius has no
    // side to choose.
    EXPECT_TRUE(TGF_Circle_Centre_Double(0, 0, 2, 0, -1, &dx, &dy));
    EXPECT_DOUBLE_EQ(dx, 1);
    // Positive radius: the centre on the left of the chord.
    EXPECT_TRUE(TGF_Circle_Centre_Float(0, 0, 2, 0, std::sqrt(2.0f), &cx, &cy));
    EXPECT_NEAR(cy, 1, 1e-6);
    EXPECT_TRUE(TGF_Circle_Centre_Float(0, 0, 2, 0, -0.0f, &cx, &cy));  // -0 counts as left
    EXPECT_GT(cy, 0);
    // Below half the chord: the float forms keep the side, the double forms flip it.
    EXPECT_TRUE(TGF_Circle_Centre_Float(0, 0, 4, 0, 1, &cx, &cy));
    // Half the chord is 2 and the radius 1, so the offset from the midpoint is the root of |1 - 4|
    // = 3; only its sign differs between the forms.
    EXPECT_NEAR(cy, std::sqrt(3.0), 1e-6);
    EXPECT_TRUE(TGF_Circle_Centre_Double(0, 0, 4, 0, 1, &dx, &dy));
    EXPECT_NEAR(dy, -std::sqrt(3.0), 1e-12);
    double sag = 0;
    EXPECT_TRUE(TGF_Circle_Centre_Sagitta(0, 0, 2, 0, std::sqrt(2.0), &dx, &dy, &sag));
    // The sagitta is the radius less the centre's distance from the chord, here 1.
    EXPECT_NEAR(sag, std::sqrt(2.0) - 1, 1e-12);
    // Equal end points give no chord direction, so there is no centre and the call returns false.
    EXPECT_FALSE(TGF_Circle_Centre_Float(1, 1, 1, 1, 1, &cx, &cy));
    EXPECT_FALSE(TGF_Circle_Centre_Tol(0, 0, 0.5f, 0, 1, 1, &cx, &cy));  // chord below t
    EXPECT_TRUE(TGF_Circle_Centre_Tol(0, 0, 2, 0, 1, 1, &cx, &cy));
    // Equal directions give 0, not 360, so a full circle cannot be told from an empty arc by this
    // angle. The last argument's sign picks the way round: 90 one way, 270 the other.
    EXPECT_DOUBLE_EQ(TGF_Sweep_Angle(1, 0, 1, 0, 1), 0);
    EXPECT_NEAR(TGF_Sweep_Angle(1, 0, 0, 1, 1), 90, 1e-6);
    EXPECT_NEAR(TGF_Sweep_Angle(1, 0, 0, 1, -1), 270, 1e-6);
    EXPECT_NEAR(TGF_Turn_Angle(1, 0, 0, -1), -90, 1e-6);
    EXPECT_EQ(TGF_Turn_Angle(0, 0, 1, 0), 0);
}

TEST_F(TgfNumerics, PointsAndTangentsOnElements) {
    TGF_LCx line{};
    line.L_C = TGF_LINE;
    line.sx = 1;
    line.sy = 1;
    line.a = 4;
    // The end point stays zero: the point comes from the start plus t times (a, b), here (1 +
    // 0.25*4, 1 - 0.25*2).
    line.b = -2;
    double x = 0, y = 0, tx = 0, ty = 0;
    TGF_LCx_Point_At(&line, 0.25, &x, &y);
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 0.5);
    TGF_LCx_Tangent_At(&line, 0.5, &tx, &ty);
    EXPECT_DOUBLE_EQ(tx, 4);  // not normalised
    EXPECT_DOUBLE_EQ(ty, -2);
    // A quarter circle about (0, 0) from (2, 0), counter-clockwise, and clockwise.
    TGF_LCx arc{};
    // The fields not set here stay zero, which puts the centre at the origin.
    arc.L_C = TGF_CIRCLE;
    arc.sx = 2;
    arc.Te = 90;
    arc.radius = 2;
    TGF_LCx_Point_At(&arc, 1, &x, &y);
    EXPECT_NEAR(x, 0, 1e-8);
    EXPECT_NEAR(y, 2, 1e-8);
    TGF_LCx_Tangent_At(&arc, 0, &tx, &ty);
    EXPECT_NEAR(tx, 0, 1e-12);
    EXPECT_NEAR(ty, 1, 1e-12);  // the unit tangent in the direction of travel
    // Te stays 90; the sign of the radius alone reverses the direction of travel.
    arc.radius = -2;
    TGF_LCx_Point_At(&arc, 1, &x, &y);
    EXPECT_NEAR(y, -2, 1e-8);
    TGF_LCx_Tangent_At(&arc, 0, &tx, &ty);
    EXPECT_NEAR(ty, -1, 1e-12);
    TGF_LCx other{};
    other.L_C = 7;
    // For an unknown L_C the tangent call prints its message and leaves the outputs untouched,
    // which the 5 makes visible.
    tx = ty = 5;
    Tgf_Cout_Capture capture;
    TGF_LCx_Tangent_At(&other, 0, &tx, &ty);
    EXPECT_EQ(tx, 5);
    EXPECT_EQ(capture.Text(), "LCx^.L_C : CIRCLE\n");
}

TEST_F(TgfNumerics, JunctionAndTurnAngles) {
    // The chain runs straight on at (1, 0) and doubles back at (2, 0), giving 0 and 180. Its two
    // ends lack a neighbour on one side and yield 90.
    TGF_Contour* open = Tgf_Node_Contour({{0, 0}, {1, 0}, {2, 0}, {1, 0}}, false);
    auto* first = static_cast<TGF_LC_Node*>(open->elements);
    int flag = 0;
    float cx = 0, cy = 0;
    EXPECT_FLOAT_EQ(TGF_Node_Junction_Angle(first, first->next, &flag, &cx, &cy, 0), 0);
    EXPECT_FLOAT_EQ(TGF_Node_Junction_Angle(first, first->next->next, &flag, &cx, &cy, 0), 180);
    EXPECT_FLOAT_EQ(TGF_Node_Junction_Angle(first, first->next->next->next, &flag, &cx, &cy, 0), 90);
    EXPECT_FLOAT_EQ(TGF_Node_Junction_Angle(first, first, &flag, &cx, &cy, 0), 90);
    TGF_Contour_Free(&open, 0);
    // A closed square, counter-clockwise: every turn is +90, at the last node through the
    // element after the first; the first node has none.
    TGF_Contour* sq = Tgf_Node_Contour({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    first = static_cast<TGF_LC_Node*>(sq->elements);
    EXPECT_EQ(TGF_Node_Turn_Angle(first, first), 0);
    EXPECT_NEAR(TGF_Node_Turn_Angle(first, first->next), 90, 1e-4);
    // This node list ends in null although the contour is closed, so the walk stops at the node
    // that repeats the first point.
    TGF_LC_Node* last = first;
    while (last->next) last = last->next;
    EXPECT_NEAR(TGF_Node_Turn_Angle(first, last), 90, 1e-4);
    TGF_Contour_Free(&sq, 0);
}

}  // namespace
