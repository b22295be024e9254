// Boxes of contours and groups, and nesting by containment.
#include <gtest/gtest.h>

#include <vector>

#include "tgf_bounds.h"
#include "tgf_inside.h"
#include "tgf_records.h"
#include "tgf_test_util.h"

namespace {

class TgfBounds : public Tgf_Balance_Test {};

TEST_F(TgfBounds, ArcBoxesByQuadrants) {
    struct { double sx, sy, ex, ey, r; TGF_Box_Double want; } rows[] = {
        {1, 0, 0, 1, 1, {0, 1, 0, 1}},          // quarter: quadrant 4 to 2
        {1, 0, 0, 1, -1, {-1, 1, -1, 1}},       // clockwise: three quarters
        {2, 1, 1, 2, 3, {1, 2, 1, 2}},          // short arc in quadrant 1
        {-1, 2, 1, 2, 3, {-3, 3, -3, 2}},       // 2 to 1: left, bottom, right
        {1, -2, -1, -2, 3, {-3, 3, -2, 3}},     // 4 to 3: right, top, left
        {0.5, 0.5, 0.5, 0.5, 1, {0.5, 0.5, 0.5, 0.5}},  // a full circle: the point
    };
    for (auto& r : rows) {
        TGF_Box_Double b{};
        TGF_Arc_Ordered(&b, r.sx, r.sy, r.ex, r.ey, 0, 0, r.r);
        EXPECT_DOUBLE_EQ(b.xmin, r.want.xmin);
        EXPECT_DOUBLE_EQ(b.xmax, r.want.xmax);
        EXPECT_DOUBLE_EQ(b.ymin, r.want.ymin);
        EXPECT_DOUBLE_EQ(b.ymax, r.want.ymax);
    }
    EXPECT_EQ(TGF_Quadrant_Double(0, 1, 0, 0), 2);
    EXPECT_EQ(TGF_Quadrant_Double(1, 0, 0, 0), 4);
}

TEST_F(TgfBounds, ContourBoxesOfEveryKind) {
    // Kind 1 with an arc bulging above the chord: the top of the circle is in the box.
    TGF_Contour* arc = nullptr;
    TGF_Contour_Create(&arc, TGF_KIND_NODES, 0);
    TGF_Contour_Append_Node(arc, 0, 0, 1, 0, 0);
    TGF_Contour_Append_Node(arc, 0, 1, -1, 0, 1);  // half circle counter-clockwise over the top
    TGF_Contour_Append_Node(arc, 0, 7, 5, 5, 0);   // another type: skipped
    TGF_Contour_Compute_Bounds(arc);
    EXPECT_FLOAT_EQ(arc->bounds.xmin, -1);
    EXPECT_FLOAT_EQ(arc->bounds.xmax, 1);
    EXPECT_FLOAT_EQ(arc->bounds.ymin, 0);
    EXPECT_FLOAT_EQ(arc->bounds.ymax, 1);
    TGF_Contour_Free(&arc, 0);

    // Kind 5: each element gets its own box.
    TGF_Contour* ring = nullptr;
    TGF_Contour_Create(&ring, TGF_KIND_LCX, 0);
    TGF_LCx* line = TGF_LCx_Create(0);
    *line = {nullptr, nullptr, -1, 0, 0, 0, 0, 0, 0, 1.0, -1, 0, 1, 0, TGF_LINE, 2, 0, 0};
    TGF_LCx* half = TGF_LCx_Create(0);
    *half = {nullptr, nullptr, -1, 0, 0, 0, 0, 0, 0, 180, 1, 0, -1, 0, TGF_CIRCLE, 0, 0, 1};
    TGF_Contour_Append_LCx(ring, line);
    TGF_Contour_Append_LCx(ring, half);
    TGF_Contour_Compute_Bounds(ring);
    EXPECT_DOUBLE_EQ(line->xmin, -1);
    EXPECT_DOUBLE_EQ(line->xmax, 1);
    EXPECT_DOUBLE_EQ(half->ymax, 1);
    EXPECT_FLOAT_EQ(ring->bounds.ymax, 1);
    EXPECT_FLOAT_EQ(ring->bounds.ymin, 0);
    TGF_Contour_Free(&ring, 0);

    // Kind 3: a line segment X = t, Y = 2t over [0, 1].
    TGF_Contour* poly = nullptr;
    TGF_Contour_Create(&poly, TGF_KIND_POLY, 0);
    TGF_Poly_Segment* s = nullptr;
    TGF_Poly_Segment_Create(0, &s, 1, 1, -1, -1);
    s->X[1] = 1;
    s->Y[1] = 2;
    poly->elements = s;
    TGF_Contour_Compute_Bounds(poly);
    EXPECT_FLOAT_EQ(poly->bounds.xmax, 1);
    EXPECT_FLOAT_EQ(poly->bounds.ymax, 2);
    TGF_Contour_Free(&poly, 0);

    // Kind 4: a clamped quadratic from (0, 0) over (1, 2) to (2, 0).
    TGF_Contour* spline = nullptr;
    TGF_Contour_Create(&spline, TGF_KIND_BSPLINE, 0);
    TGF_Contour_Create_BSpline_Segment(0, spline, 3, 3);
    auto* b = static_cast<TGF_BSpline_Segment*>(spline->elements);
    const float knots[6] = {0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 6; ++i) b->knots[i] = knots[i];
    b->x[1] = 1;
    b->x[2] = 2;
    b->y[1] = 2;
    b->Ta = 0;
    b->Te = 1;
    float* weights = b->w;
    b->w = nullptr;  // no weights
    TGF_Contour_Compute_Bounds(spline);
    EXPECT_FLOAT_EQ(spline->bounds.xmin, 0);
    EXPECT_FLOAT_EQ(spline->bounds.xmax, 2);
    EXPECT_NEAR(spline->bounds.ymax, 1.0, 0.01);  // the curve's top (half the control height)
    int32_t total, corners, curves, tangents;
    TGF_Contour_Point_Counts(spline, &total, &corners, &curves, &tangents);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(corners, 1);
    b->w = weights;
    TGF_Contour_Free(&spline, 0);
}

TEST_F(TgfBounds, EmptyBoxRules) {
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String("g"));
    TGF_Signet_Update_Bounds(g);
    EXPECT_EQ(g->EE.xmin, 0);
    EXPECT_EQ(g->EE.xmax, 0);
    EXPECT_EQ(g->EE.ymin, 0);
    EXPECT_EQ(g->EE.ymax, 0);
    TGF_Box box{};
    TGF_Signet_List_Bounds(nullptr, &box);
    EXPECT_EQ(box.xmin, 0);
    EXPECT_EQ(box.ymax, 0);
    g->root = Tgf_Square(1, 2, 3);
    TGF_Signet_Update_Bounds(g);
    TGF_Colour_Group_Node node{g, nullptr};
    TGF_Signet_List_Bounds(&node, &box);
    EXPECT_EQ(box.xmin, 1);
    EXPECT_EQ(box.xmax, 4);
    EXPECT_EQ(box.ymin, 2);
    EXPECT_EQ(box.ymax, 5);
    TGF_Font_Table* table = nullptr;
    TGF_Font_Table_Create(&table);
    TGF_Font_Table_Bounds(table);
    EXPECT_EQ(table->bounds.xmin, 0);
    EXPECT_EQ(table->bounds.xmax, 0);
    table->groups[0] = g;
    TGF_Font_Table_Bounds(table);
    EXPECT_EQ(table->bounds.xmax, 4);
    table->groups[0] = nullptr;
    TGF_Font_Table_Free(&table);
    TGF_Signet_Release(&g);
}

// The tree as text: each level in brackets, contours by their box's xmin.
std::string tree_text(const TGF_Contour* c) {
    std::string s;
    for (; c != nullptr; c = c->next) {
        s += std::to_string(static_cast<int>(c->bounds.xmin));
        if (c->first_inner) s += "[" + tree_text(c->first_inner) + "]";
        if (c->next) s += " ";
    }
    return s;
}

TEST_F(TgfBounds, NestingOrderAndOpenContours) {
    // Squares inserted in either order give the same tree.
    TGF_Contour* big = Tgf_Square(0, 0, 10);
    TGF_Contour* small = Tgf_Square(2, 2, 2);
    TGF_Contour* level = TGF_Contour_Insert(nullptr, small);
    level = TGF_Contour_Insert(level, big);
    EXPECT_EQ(tree_text(level), "0[2]");
    TGF_Contour_Free_Tree(&level, 0);
    level = TGF_Contour_Insert(nullptr, Tgf_Square(0, 0, 10));
    level = TGF_Contour_Insert(level, Tgf_Square(2, 2, 2));
    EXPECT_EQ(tree_text(level), "0[2]");
    TGF_Contour_Free_Tree(&level, 0);

    // An open contour contains nothing.
    TGF_Contour* open = Tgf_Point_Contour({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, false);
    TGF_Contour* inside = Tgf_Square(2, 2, 2);
    EXPECT_FALSE(TGF_Contour_Contains(open, inside));
    level = TGF_Contour_Insert(open, inside);
    EXPECT_EQ(tree_text(level), "0 2");
    TGF_Contour_Free_Tree(&level, 0);

    // Disjoint contours stay siblings in insertion order; a container takes them inside
    // and moves to the end of the level.
    level = nullptr;
    for (float x : {30.f, 10.f, 50.f}) level = TGF_Contour_Insert(level, Tgf_Square(x, 0, 5));
    EXPECT_EQ(tree_text(level), "30 10 50");
    level = TGF_Contour_Insert(level, Tgf_Square(70, -1, 3));
    level = TGF_Contour_Insert(level, Tgf_Square(25, -5, 40));  // holds 30 and 50
    EXPECT_EQ(tree_text(level), "10 70 25[50 30]");
    level = TGF_Contour_Insert(level, Tgf_Square(31, 1, 1));  // into 30
    EXPECT_EQ(tree_text(level), "10 70 25[50 30[31]]");
    // Renesting the tree keeps its containment.
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String("g"));
    g->root = level;
    TGF_Signet_Renest(g);
    std::string renested = tree_text(g->root);
    EXPECT_TRUE(renested.find("25[50 30[31]]") != std::string::npos ||
                renested.find("25[30[31] 50]") != std::string::npos) << renested;
    EXPECT_NE(renested.find("10"), std::string::npos);
    int32_t n, inner, outer, points, corners, curves, tangents;
    TGF_Signet_Statistics(g, &n, &inner, &outer, &points, &corners, &curves, &tangents);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(outer, 4);  // 10, 70, 25 and 31
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(points, 30);
    EXPECT_EQ(corners, 30);
    const TGF_Contour* c31 = nullptr;
    for (const TGF_Contour* c = g->root; c; c = c->next) {
        if (c->bounds.xmin != 25) continue;
        for (const TGF_Contour* d = c->first_inner; d; d = d->next) {
            if (d->first_inner) c31 = d->first_inner;
        }
    }
    ASSERT_NE(c31, nullptr);
    EXPECT_EQ(TGF_Signet_Contour_Parity(g, g->root), 1);
    EXPECT_EQ(TGF_Signet_Contour_Parity(g, c31), 1);
    TGF_Signet_Release(&g);
}

TEST_F(TgfBounds, TwentyThousandDotsOfOneColour) {
    // One level of tens of thousands of siblings: the walk along a level is iterative.
    TGF_Contour* level = nullptr;
    for (int i = 0; i < 20000; ++i) {
        level = TGF_Contour_Insert(level, Tgf_Square(static_cast<float>((i % 200) * 3),
                                                     static_cast<float>((i / 200) * 3), 1));
    }
    int count = 0;
    for (TGF_Contour* c = level; c != nullptr; c = c->next) {
        EXPECT_EQ(c->first_inner, nullptr);
        ++count;
    }
    EXPECT_EQ(count, 20000);
    EXPECT_EQ(level->bounds.xmin, 0);  // insertion order kept
    TGF_Contour_Free_Tree(&level, 0);
}

}  // namespace
