// Arc boxes from the quadrants of the end points, and the kit's float helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "ps_arc_bounds.h"
#include "tgf_bounds.h"
#include "tgf_numerics.h"
#include "tgf_records.h"

namespace {

// The sides come in the order xmin, xmax, ymin, ymax. EXPECT_FLOAT_EQ allows 4 ULPs and does not
// stop at a failure, so a wrong box reports all its wrong sides.
void expect_box(const TGF_Box& b, float xmin, float xmax, float ymin, float ymax) {
    EXPECT_FLOAT_EQ(b.xmin, xmin);
    EXPECT_FLOAT_EQ(b.xmax, xmax);
    EXPECT_FLOAT_EQ(b.ymin, ymin);
    EXPECT_FLOAT_EQ(b.ymax, ymax);
}

TEST(ArcBounds, SixteenQuadrantBoxes) {
    // Centre (0, 0), radius 3: L = -3, R = 3, B = -3, T = 3.
    const float S[5][2] = {{}, {2, 1}, {-1, 2}, {-2, -1}, {1, -2}};
    // Row 0 is empty so that the quadrant number is the index. The points lie sqrt(5) from the
    // centre, not 3, so a side at 3 or -3 comes from the radius and a side at 1 or 2 from an end
    // point. S precedes E counter-clockwise, which makes 1 to 1 a short arc.
    const float E[5][2] = {{}, {1, 2}, {-2, 1}, {-1, -2}, {2, -1}};
    // Example 1 to 3: the arc runs from (2, 1) over the top and the left to (-1, -2). Top 3 and
    // left -3 come from the radius, right 2 is the start's x and bottom -2 the end's y.
    struct { int q0, q1; float box[4]; } rows[] = {
        {1, 1, {1, 2, 1, 2}},    {1, 2, {-2, 2, 1, 3}},   {1, 3, {-3, 2, -2, 3}},
        {1, 4, {-3, 2, -3, 3}},  {2, 1, {-3, 3, -3, 2}},  {2, 2, {-2, -1, 1, 2}},
        {2, 3, {-3, -1, -2, 2}}, {2, 4, {-3, 2, -3, 2}},  {3, 1, {-2, 3, -3, 2}},
        {3, 2, {-2, 3, -3, 3}},  {3, 3, {-2, -1, -2, -1}}, {3, 4, {-2, 2, -3, -1}},
        {4, 1, {1, 3, -2, 2}},   {4, 2, {-2, 3, -2, 3}},  {4, 3, {-3, 3, -2, 3}},
        {4, 4, {1, 2, -2, -1}},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.q0 << " to " << r.q1);
        ASSERT_EQ(TGF_Quadrant(S[r.q0][0], S[r.q0][1], 0, 0), r.q0);
        ASSERT_EQ(TGF_Quadrant(E[r.q1][0], E[r.q1][1], 0, 0), r.q1);
        TGF_Box box{};
        EXPECT_EQ(TGF_Arc_Bounds_Float(S[r.q0][0], S[r.q0][1], E[r.q1][0], E[r.q1][1], 0, 0, 3,
                                       &box),
                  &box);
        expect_box(box, r.box[0], r.box[1], r.box[2], r.box[3]);
    }
}

TEST(ArcBounds, QuarterCircles) {
    TGF_Box box{};
    TGF_Arc_Ordered_Float(&box, 1, 0, 0, 1, 0, 0, 1);
    expect_box(box, 0, 1, 0, 1);
    TGF_Arc_Ordered_Float(&box, 1, 0, 0, 1, 0, 0, -1);  // clockwise: three quarters
    expect_box(box, -1, 1, -1, 1);
    // A point on the centre's x belongs to quadrant 2 or 3.
    EXPECT_EQ(TGF_Quadrant(0, 1, 0, 0), 2);
    EXPECT_EQ(TGF_Quadrant(0, -1, 0, 0), 3);
    // A point level with the centre counts as below it, so (1, 0) is in 4 and the centre itself in
    // 3.
    EXPECT_EQ(TGF_Quadrant(1, 0, 0, 0), 4);
    EXPECT_EQ(TGF_Quadrant(0, 0, 0, 0), 3);
}

TEST(ArcBounds, BoxesHoldEverySampleOfTheArc) {
    // Arcs on a real circle: the box is the tight box of the sampled arc.
    std::mt19937 random(36);
    std::uniform_real_distribution<double> angle(0.0, 2 * M_PI);
    const double cx = 5, cy = -2, r = 4;
    int checked = 0;
    for (int n = 0; n < 400; ++n) {
        double a0 = angle(random), a1 = angle(random);
        float x0 = static_cast<float>(cx + r * std::cos(a0)), y0 = static_cast<float>(cy + r * std::sin(a0));
        float x1 = static_cast<float>(cx + r * std::cos(a1)), y1 = static_cast<float>(cy + r * std::sin(a1));
        // The difference lies between -2 pi and 2 pi; adding 4 pi keeps fmod from returning a
        // negative sweep. From 3 pi / 2 to pi / 2 the result is pi, counter-clockwise.
        double sweep = std::fmod(a1 - a0 + 4 * M_PI, 2 * M_PI);
        int q0 = TGF_Quadrant(x0, y0, cx, cy), q1 = TGF_Quadrant(x1, y1, cx, cy);
        if (q0 == q1 && sweep > M_PI / 2) {
            continue;  // the long arc within one quadrant gets the short-arc box
        }
        TGF_Box box{};
        TGF_Arc_Bounds_Float(x0, y0, x1, y1, cx, cy, r, &box);
        TGF_Box want{x0, x0, y0, y0};
        for (int i = 0; i <= 2000; ++i) {
            double t = a0 + sweep * i / 2000.0;
            float x = static_cast<float>(cx + r * std::cos(t)), y = static_cast<float>(cy + r * std::sin(t));
            want.xmin = std::min(want.xmin, x);
            want.xmax = std::max(want.xmax, x);
            want.ymin = std::min(want.ymin, y);
            want.ymax = std::max(want.ymax, y);
        }
        // The samples miss an extreme point by at most 4 * (1 - cos(pi / 2000)), about 0.000005,
        // far below the tolerance.
        EXPECT_NEAR(box.xmin, want.xmin, 1e-4);
        EXPECT_NEAR(box.xmax, want.xmax, 1e-4);
        EXPECT_NEAR(box.ymin, want.ymin, 1e-4);
        EXPECT_NEAR(box.ymax, want.ymax, 1e-4);
        ++checked;
    }
    // About one arc in eight is skipped, which leaves some 350; the limit keeps the test from
    // passing with hardly a comparison made.
    EXPECT_GT(checked, 300);
}

TEST(TgfHelpers, NumericWrappers) {
    EXPECT_EQ(TGF_Sign(0.0f), -1.0);
    EXPECT_EQ(TGF_Sign(-0.0f), -1.0);
    EXPECT_EQ(TGF_Sign(1e-30f), 1.0);
    EXPECT_EQ(TGF_Abs(-2.5f), 2.5);
    EXPECT_DOUBLE_EQ(TGF_Sqrt(2.0f), std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(TGF_Atan2(1.0f, -1.0f), 3 * M_PI / 4);
    EXPECT_DOUBLE_EQ(TGF_Cos(0.5f), std::cos(0.5));
    EXPECT_DOUBLE_EQ(TGF_Sin(0.5f), std::sin(0.5));
    EXPECT_DOUBLE_EQ(TGF_Tan(0.5f), std::tan(0.5));
    // Float arguments are widened, not rounded again.
    EXPECT_EQ(TGF_Abs(0.1f), static_cast<double>(0.1f));

    float a[3] = {1, 0.0f, 3};
    float b[3] = {1, -0.0f, 3};
    // The zeros are equal under == but not here, and the NaN below equals itself: what counts is
    // the stored bits, not the numeric value.
    EXPECT_FALSE(TGF_Equal_Floats(a, b, 3));
    EXPECT_TRUE(TGF_Equal_Floats(a, b, 1));
    float nan = std::numeric_limits<float>::quiet_NaN();
    float c[1] = {nan}, d[1] = {nan};
    EXPECT_TRUE(TGF_Equal_Floats(c, d, 1));
    // As floats both second elements would round to 2, so the difference shows that doubles are
    // compared at full width.
    double e[2] = {1, 2}, f[2] = {1, 2.0000001};
    EXPECT_TRUE(TGF_Equal_Doubles(e, f, 1));
    EXPECT_FALSE(TGF_Equal_Doubles(e, f, 2));
}

}  // namespace
