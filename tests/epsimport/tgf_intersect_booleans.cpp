// Element intersection, tracing and the boolean group operations.
#include <gtest/gtest.h>

#include <cmath>

#include "tgf_biarcs.h"
#include "tgf_booleans.h"
#include "tgf_elements.h"
#include "tgf_geometry_util.h"
#include "tgf_orientation.h"
#include "tgf_rings.h"

namespace {

class TgfIntersect : public Tgf_Balance_Test {
protected:
    void TearDown() override {
        TGF_Cut_List_Free();
        TGF_Work_List_Free();
        Tgf_Balance_Test::TearDown();
    }
};

// A kind-5 contour of line elements through the points (closed: the last repeats the first).
TGF_Contour* ring(const Tgf_Points& p, bool closed = true) {
    TGF_Contour* k0 = Tgf_Point_Contour(p, closed);
    TGF_Contour* r = TGF_Contour_To_Elements(k0, 0);
    TGF_Contour_Free(&k0, 0);
    return r;
}

int cuts_with_both_elements() {
    int n = 0;
    for (TGF_Cut* c = TGF_State.Cut_Head; c; c = c->next) n += c->arrive != nullptr && c->cont != nullptr ? 1 : 0;
    return n;
}

TEST_F(TgfIntersect, TwoOverlappingSquaresCrossTwiceOnBothElements) {
    TGF_Contour* a = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    TGF_Contour* b = ring({{5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}});
    ASSERT_EQ(a->count, 4);
    EXPECT_EQ(a->orientation, TGF_CCW_ORIENTED);
    EXPECT_TRUE(TGF_Contours_Intersect(a, b));
    // Two crossings, each as two records; then four vertex records per square.
    int crossings = TGF_Cut_List_Count() - 8;
    EXPECT_EQ(crossings, 4);
    EXPECT_EQ(a->paint_number, 1);
    EXPECT_EQ(b->paint_number, 1);
    int at_10_5 = 0, at_5_10 = 0;
    for (TGF_Cut* c = TGF_State.Cut_Head; c; c = c->next) {
        if (std::fabs(c->x - 10) < 1e-9 && std::fabs(c->y - 5) < 1e-9) ++at_10_5;
        if (std::fabs(c->x - 5) < 1e-9 && std::fabs(c->y - 10) < 1e-9) ++at_5_10;
    }
    EXPECT_EQ(at_10_5, 2);
    EXPECT_EQ(at_5_10, 2);
    TGF_Cut_List_Free();
    TGF_Contour_Free(&a, 0);
    TGF_Contour_Free(&b, 0);
}

TEST_F(TgfIntersect, NeighboursParallelsAndConcentricCirclesNeverCross) {
    // Neighbours share a vertex: no crossing inside one convex ring.
    TGF_Contour* a = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    TGF_Contour_Intersect_Elements(a);
    EXPECT_EQ(TGF_Cut_List_Count(), 0);
    // Parallel overlapping lines.
    TGF_Contour* b = ring({{2, 0}, {8, 0}, {8, -5}, {2, -5}, {2, 0}});
    auto* ea = static_cast<TGF_LCx*>(a->elements);  // (0,0)-(10,0)
    auto* eb = static_cast<TGF_LCx*>(b->elements);  // (2,0)-(8,0)
    EXPECT_FALSE(TGF_LCx_Intersect(ea, eb));
    EXPECT_EQ(TGF_Cut_List_Count(), 0);
    // Concentric circles.
    TGF_Contour* c1 = Tgf_Circle(0, 0, 10);
    TGF_Contour* c2 = Tgf_Circle(0, 0, 5);
    TGF_Contour* r1 = TGF_Contour_To_Elements(c1, 0);
    TGF_Contour* r2 = TGF_Contour_To_Elements(c2, 0);
    EXPECT_FALSE(TGF_LCx_Intersect(static_cast<TGF_LCx*>(r1->elements), static_cast<TGF_LCx*>(r2->elements)));
    // Two circles crossing: one crossing per circle pair of halves.
    TGF_Contour* c3 = Tgf_Circle(12, 0, 5);
    TGF_Contour* r3 = TGF_Contour_To_Elements(c3, 0);
    TGF_Contours_Intersect(r1, r3);
    EXPECT_EQ(cuts_with_both_elements() - 4, 4);  // two crossings besides the four vertex records
    TGF_Cut_List_Free();
    for (TGF_Contour** c : {&a, &b, &c1, &c2, &c3, &r1, &r2, &r3}) TGF_Contour_Free(c, 0);
}

TEST_F(TgfIntersect, TouchingEndIsNudgedIntoACrossingOrAway) {
    // B's start lies exactly on A's inside: its start is moved back by 1e-5 of its chord.
    TGF_Contour* a = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    TGF_Contour* b = ring({{5, 0}, {5, -10}, {8, -10}, {5, 0}});
    auto* ea = static_cast<TGF_LCx*>(a->elements);
    TGF_LCx* eb = static_cast<TGF_LCx*>(b->elements);
    TGF_LCx_Intersect(ea, eb);
    EXPECT_NE(eb->sy, 0.0);
    EXPECT_DOUBLE_EQ(eb->previous->ey, eb->sy);  // the ring stays connected
    TGF_Cut_List_Free();
    TGF_Contour_Free(&a, 0);
    TGF_Contour_Free(&b, 0);
}

TEST_F(TgfIntersect, DegenerateElementsGoBeforeSelfIntersection) {
    // A zero-length element at the head of the ring and one in the middle.
    TGF_Contour* a = ring({{0, 0}, {0, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}, {0, 0}});
    ASSERT_EQ(a->count, 6);
    TGF_Contour_Drop_Degenerate_Elements(a, 0);
    EXPECT_EQ(a->count, 4);
    auto* first = static_cast<TGF_LCx*>(a->elements);
    ASSERT_NE(first, nullptr);
    int n = 0;
    const TGF_LCx* e = first;
    do {
        EXPECT_EQ(e->next->previous, e);
        EXPECT_DOUBLE_EQ(e->ex, e->next->sx);
        EXPECT_DOUBLE_EQ(e->ey, e->next->sy);
        e = e->next;
        ++n;
    } while (e != first && n < 10);
    EXPECT_EQ(n, 4);
    EXPECT_FLOAT_EQ(a->bounds.xmax, 10);
    // A ring of one degenerate element becomes empty.
    TGF_Contour* dot = ring({{3, 3}, {3, 3}});
    TGF_Contour_Drop_Degenerate_Elements(dot, 0);
    EXPECT_EQ(dot->elements, nullptr);
    TGF_Contour_Free(&dot, 0);
    TGF_Contour_Free(&a, 0);
}

TEST_F(TgfIntersect, CollinearOverlapsInsideOneRingArePushedApart) {
    // A ring that runs back along itself on y = 0.
    TGF_Contour* a = ring({{0, 0}, {10, 0}, {10, 5}, {6, 5}, {6, 0}, {2, 0}, {2, -5}, {0, -5}, {0, 0}});
    TGF_Contour_Separate_Collinear(a);
    auto* e = static_cast<TGF_LCx*>(a->elements);  // (0,0)-(10,0)
    EXPECT_GT(std::fabs(e->sy), 1e-4);
    const TGF_LCx* x = e;
    do {
        EXPECT_DOUBLE_EQ(x->ex, x->next->sx);
        x = x->next;
    } while (x != e);
    TGF_Contour_Free(&a, 0);
}

TEST_F(TgfIntersect, PairingAndTracingTwoSquares) {
    TGF_Contour* a = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    TGF_Contour* b = ring({{5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}});
    TGF_Contours_Intersect(a, b);
    TGF_Cut_List_Pair();
    for (TGF_Cut* c = TGF_State.Cut_Head; c; c = c->next) EXPECT_NE(c->successor, nullptr);
    TGF_Contour* tree = TGF_Cut_Trace_Nodes(nullptr, 0);
    TGF_Cut_List_Free();
    // The union (ccw, 175) and the overlap (25) nested inside it.
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->next, nullptr);
    EXPECT_EQ(tree->orientation, TGF_CCW_ORIENTED);
    EXPECT_NEAR(Tgf_Node_Area(static_cast<TGF_LC_Node*>(tree->elements)), 175, 1e-3);
    ASSERT_NE(tree->first_inner, nullptr);
    EXPECT_NEAR(std::fabs(Tgf_Node_Area(static_cast<TGF_LC_Node*>(tree->first_inner->elements))), 25, 1e-3);
    TGF_Contour_Free_Tree(&tree, 0);
    // The same walk into rings.
    TGF_Contour_Free(&a, 0);
    TGF_Contour_Free(&b, 0);
    a = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    b = ring({{5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}});
    TGF_Contours_Intersect(a, b);
    TGF_Cut_List_Pair();
    TGF_Contour* rings = TGF_Cut_Trace_LCx(nullptr, 0);
    TGF_Cut_List_Free();
    ASSERT_NE(rings, nullptr);
    EXPECT_EQ(rings->kind, TGF_KIND_LCX);
    EXPECT_EQ(rings->closed, 1);
    EXPECT_EQ(rings->count, 8);
    TGF_Contour_Free_Tree(&rings, 0);
    TGF_Contour_Free(&a, 0);
    TGF_Contour_Free(&b, 0);
}

class TgfBooleans : public TgfIntersect {};

TEST_F(TgfBooleans, RemovingOverlapsOfTwoSquaresGivesTheUnion) {
    TGF_Signet* g = Tgf_Group({Tgf_Square(0, 0, 10), Tgf_Square(5, 5, 10)});
    TGF_Signet* out = nullptr;
    TGF_Signet_Remove_Overlaps(g, &out);
    Tgf_Expect_Lists_Empty();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Tgf_Tree_Count(out->root), 1);
    EXPECT_EQ(out->root->kind, TGF_KIND_NODES);
    EXPECT_EQ(out->root->closed, 1);
    EXPECT_NEAR(Tgf_Tree_Area(out->root), 175, 1e-3);
    EXPECT_FLOAT_EQ(out->EE.xmax, 15);
    EXPECT_EQ(LIB_String::Compare(out->name, "G"), 0);
    TGF_Signet_Release(&out);
    TGF_Signet_Release(&g);
}

TEST_F(TgfBooleans, HolesSurviveRemoveOverlapsAndVanishInAllCcw) {
    // Square with a hole (clockwise or not: orientation is set by nesting), crossed by a
    // second square that misses the hole.
    auto group = [] {
        return Tgf_Group({Tgf_Square(0, 0, 10), Tgf_Polygon(3, 3, 1.5f, 8, true), Tgf_Square(8, 8, 5)});
    };
    TGF_Signet* g = group();
    ASSERT_NE(g->root->first_inner, nullptr);
    TGF_Signet* kept = nullptr;
    TGF_Signet_Remove_Overlaps(g, &kept);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(Tgf_Tree_Count(kept->root), 2);
    ASSERT_NE(kept->root->first_inner, nullptr);
    EXPECT_EQ(kept->root->first_inner->orientation, TGF_CW_ORIENTED);
    double hole = 8 * 0.5 * 1.5 * 1.5 * std::sin(2 * M_PI / 8);
    EXPECT_NEAR(Tgf_Tree_Area(kept->root), 100 + 25 - 4 - hole, 1e-3);
    TGF_Signet* gone = nullptr;
    TGF_Signet_Remove_Overlaps_All_CCW(g, &gone);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(Tgf_Tree_Count(gone->root), 1);
    EXPECT_NEAR(Tgf_Tree_Area(gone->root), 121, 1e-3);
    TGF_Signet* pruned = nullptr;
    TGF_Signet_Remove_Overlaps_Prune(g, &pruned);
    EXPECT_EQ(Tgf_Tree_Count(pruned->root), 1);
    Tgf_Expect_Lists_Empty();
    for (TGF_Signet** s : {&kept, &gone, &pruned, &g}) TGF_Signet_Release(s);
    TGF_Signet* none = nullptr;
    TGF_Signet_Remove_Overlaps(nullptr, &none);
    EXPECT_EQ(none, nullptr);
}

TEST_F(TgfBooleans, CombineSelectsByOrientationAndOp) {
    TGF_Signet* a = Tgf_Group({Tgf_Square(0, 0, 10)}, "A");
    TGF_Signet* b = Tgf_Group({Tgf_Square(5, 5, 10)}, "B");
    TGF_Signet* empty = Tgf_Group({}, "E");
    struct Case {
        TGF_Signet* second;
        int op;
        int contours;
        double area;
    } cases[] = {
        {b, 2, 1, 175},     // counter-clockwise kept: the union
        {b, 1, 1, 25},      // the union dropped, the overlap inside it kept: the intersection
        {b, 0, 0, 0},       // only unknown orientations survive
        {empty, 2, 1, 100}, // a copy of A as a line/arc contour
        {empty, 0, 0, 0},
    };
    for (const Case& k : cases) {
        TGF_Signet* out = nullptr;
        TGF_Signet_Combine(a, k.second, k.op, &out);
        Tgf_Expect_Lists_Empty();
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(LIB_String::Compare(out->name, "A"), 0);
        EXPECT_EQ(Tgf_Tree_Count(out->root), k.contours) << "op " << k.op;
        EXPECT_NEAR(Tgf_Tree_Area(out->root), k.area, 1e-3) << "op " << k.op;
        if (out->root) { EXPECT_EQ(out->root->kind, TGF_KIND_NODES); }
        TGF_Signet_Release(&out);
    }
    // Merge keeps every traced loop.
    TGF_Signet* merged = nullptr;
    TGF_Signet_Merge(a, b, &merged);
    EXPECT_EQ(Tgf_Tree_Count(merged->root), 2);
    TGF_Signet_Release(&merged);
    // The tree form of the direct converter.
    TGF_Contour* t = TGF_Contour_Trees_Combine(a->root, b->root, nullptr, 0);
    EXPECT_EQ(Tgf_Tree_Count(t), 1);
    EXPECT_NEAR(Tgf_Tree_Area(t), 175, 1e-3);
    TGF_Contour_Free_Tree(&t, 0);
    Tgf_Expect_Lists_Empty();
    for (TGF_Signet** s : {&a, &b, &empty}) TGF_Signet_Release(s);
}

TEST_F(TgfBooleans, OpenContoursWithoutCrossingsAreLeftOut) {
    TGF_Contour* open = Tgf_Point_Contour({{20, 0}, {30, 0}, {30, 10}}, false);
    TGF_Signet* g = Tgf_Group({Tgf_Square(0, 0, 10), open});
    TGF_Signet* out = nullptr;
    TGF_Signet_Remove_Overlaps(g, &out);
    EXPECT_EQ(Tgf_Tree_Count(out->root), 1);
    TGF_Signet_Release(&out);
    TGF_Signet_Merge(g, nullptr, &out);
    EXPECT_EQ(Tgf_Tree_Count(out->root), 1);
    TGF_Signet_Release(&out);
    TGF_Signet_Release(&g);
    Tgf_Expect_Lists_Empty();
}

TEST_F(TgfBooleans, CirclesUnion) {
    TGF_Signet* g = Tgf_Group({Tgf_Circle(0, 0, 10), Tgf_Circle(12, 0, 10)});
    TGF_Signet* out = nullptr;
    TGF_Signet_Remove_Overlaps(g, &out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Tgf_Tree_Count(out->root), 1);
    // Two discs of radius 10 at distance 12: lens area 2 r^2 acos(d / 2r) - d/2 sqrt(4r^2 - d^2).
    double lens = 2 * 100 * std::acos(0.6) - 6 * std::sqrt(400 - 144);
    EXPECT_NEAR(Tgf_Tree_Area(out->root), 2 * M_PI * 100 - lens, 1e-2);
    TGF_Signet_Release(&out);
    TGF_Signet_Release(&g);
}

}  // namespace
