// Run tangents, biarcs, and the conversions between node lists and rings.
#include <gtest/gtest.h>

#include <cmath>

#include "tgf_biarcs.h"
#include "tgf_copies.h"
#include "tgf_geometry_util.h"
#include "tgf_orientation.h"
#include "tgf_rings.h"

namespace {

// The tests follow an outline through its forms: point records get tangents, tangents give pairs
// of arcs, and the arcs are held as a node list or as a linked ring that can be turned back into
// nodes. Point records and tangents are indexed from 1, so tangent arrays carry an unused slot 0.
// In a node list the first node is only the start point, and each later node ends a line (type 0)
// or an arc (type 1), whose radius is negative when it runs clockwise. Each conversion makes a new
// object that the test frees separately from its source.
class TgfBiarcs : public Tgf_Balance_Test {};

// Returns n + 1 records, with the last repeating the first. i % n sends the last index back to
// angle 0, so the two match exactly and not just within rounding. For n = 8, record 9 equals
// record 1.
std::vector<TGF_Point_Triple> circle_points(int n, float r, int kind = TGF_POINT_CURVE) {
    std::vector<TGF_Point_Triple> p;
    for (int i = 0; i <= n; ++i) {
        double a = 2 * M_PI * (i % n) / n;
        p.push_back({kind, r * static_cast<float>(std::cos(a)), r * static_cast<float>(std::sin(a))});
    }
    p[0].kind = TGF_POINT_START;
    return p;
}

TEST_F(TgfBiarcs, RunTangentsAreUnitLengthForEverySolver) {
    // Closed whole-contour run ending in a curve point (periodic), an open free run, and an
    // open run clamped at both ends by tangent points.
    std::vector<TGF_Point_Triple> closed = circle_points(8, 10);
    std::vector<TGF_Point_Triple> open = {{1, 0, 0}, {4, 1, 0}, {3, 2, 1}, {3, 3, 3}, {4, 4, 3}, {2, 5, 3}};
    struct Case {
        std::vector<TGF_Point_Triple>* p;
        int a, b;
    } cases[] = {{&closed, 1, 9}, {&open, 1, 6}, {&open, 2, 5}, {&open, 3, 5}};
    // The run 1 to 9 covers the whole closed contour and 1 to 6 the whole open one. The run 2 to 5
    // has a tangent point at either end, while 3 to 5 starts on a curve point and ends on a
    // tangent point.
    for (const Case& k : cases) {
        int n = static_cast<int>(k.p->size());
        // Records count from 1, so n + 1 entries are needed to reach index n.
        std::vector<double> tx(n + 1, 0), ty(n + 1, 0);
        TGF_Point_Run_Tangents(k.p->data(), k.a, k.b, n, tx.data(), ty.data());
        for (int i = k.a; i <= k.b; ++i) EXPECT_NEAR(std::hypot(tx[i], ty[i]), 1.0, 1e-9) << "record " << i;
    }
    // The periodic tangents of a regular polygon's points are the circle's tangents.
    int n = static_cast<int>(closed.size());
    std::vector<double> tx(n + 1, 0), ty(n + 1, 0);
    TGF_Point_Run_Tangents(closed.data(), 1, n, n, tx.data(), ty.data());
    for (int i = 1; i <= n; ++i) {
        // Record i sits at angle (i - 1) * 45 degrees, and the modulo gives record 9 the same
        // tangent as record 1. (-sin, cos) is the circle's direction when it is followed
        // counter-clockwise.
        double a = 2 * M_PI * ((i - 1) % 8) / 8;
        EXPECT_NEAR(tx[i], -std::sin(a), 1e-6);
        EXPECT_NEAR(ty[i], std::cos(a), 1e-6);
    }
    // Clamped ends take the direction of the adjoining straight segment.
    std::vector<double> ux(7, 0), uy(7, 0);
    // The segment before record 2 runs from (0, 0) to (1, 0) and the one after record 5 from (4,
    // 3) to (5, 3), so both ends must point along (1, 0).
    TGF_Point_Run_Tangents(open.data(), 2, 5, 6, ux.data(), uy.data());
    EXPECT_NEAR(ux[2], 1, 1e-9);
    EXPECT_NEAR(uy[2], 0, 1e-9);
    EXPECT_NEAR(ux[5], 1, 1e-9);
    EXPECT_NEAR(uy[5], 0, 1e-9);
}

TEST_F(TgfBiarcs, ThreePointsOnACircleWithExactTangentsGiveFourArcsOfItsRadius) {
    const float R = 50;
    std::vector<TGF_Point_Triple> p;
    // The zeros fill the unused slot 0, so that the tangents pushed below line up with records 1
    // to 3.
    std::vector<double> tx{0}, ty{0};
    int kinds[] = {TGF_POINT_START, TGF_POINT_CURVE, TGF_POINT_CORNER};
    for (int i = 0; i < 3; ++i) {
        double a = 0.4 * i;
        p.push_back({kinds[i], R * static_cast<float>(std::cos(a)), R * static_cast<float>(std::sin(a))});
        tx.push_back(-std::sin(a));
        ty.push_back(std::cos(a));
    }
    TGF_Node_Builder b{nullptr, 0, nullptr, nullptr};
    // The start point has to be in the builder before the run is processed, because the run adds
    // only the ends of its arcs. Two spans with two arcs each add four nodes, for a count of 5.
    TGF_Node_Builder_Start(&b, p[0].x, p[0].y);
    TGF_Biarc_Process_Run(&b, p.data(), 1, 3, tx.data(), ty.data(), INT32_MIN, INT32_MAX);
    ASSERT_EQ(b.count, 5);
    int arcs = 0;
    for (TGF_LC_Node* n = b.first->next; n; n = n->next) {
        EXPECT_EQ(n->type, 1);
        EXPECT_NEAR(n->radius, R, 1e-3);
        // A node holds the end of its arc, so this also checks that the joints between the given
        // points lie on the circle.
        EXPECT_NEAR(std::hypot(n->x, n->y), R, 1e-3);
        ++arcs;
    }
    EXPECT_EQ(arcs, 4);
    TGF_Free_Node_List(&b.first, 0);
}

TEST_F(TgfBiarcs, CornerOnlyContoursGiveLinesOnly) {
    TGF_Contour* square = Tgf_Square(0, 0, 10);
    TGF_Contour* nodes = TGF_Contour_To_Node_Contour(nullptr, square);
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(nodes->kind, TGF_KIND_NODES);
    // The four sides need five nodes: the start, then one for the end of each side, the last of
    // them back at the start.
    EXPECT_EQ(nodes->count, 5);
    for (auto* n = static_cast<TGF_LC_Node*>(nodes->elements); n; n = n->next) EXPECT_EQ(n->type, 0);
    EXPECT_FLOAT_EQ(nodes->bounds.xmax, 10);
    TGF_Contour_Free(&nodes, 0);
    TGF_Contour_Free(&square, 0);
    Tgf_Expect_Lists_Empty();
}

TEST_F(TgfBiarcs, BiarcJunctionsAreTangentContinuous) {
    // An ellipse of curve points: every junction between consecutive arcs is smooth.
    std::vector<TGF_Point_Triple> p;
    for (int i = 0; i <= 12; ++i) {
        double a = 2 * M_PI * (i % 12) / 12;
        p.push_back({TGF_POINT_CURVE, 80 * static_cast<float>(std::cos(a)), 40 * static_cast<float>(std::sin(a))});
    }
    p[0].kind = TGF_POINT_START;
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_POINTS, 0);
    TGF_Contour_Alloc_Points(nullptr, c, 13);
    std::copy(p.begin(), p.end(), static_cast<TGF_Point_Triple*>(c->elements));
    // The records were copied straight into the contour's storage, so the closed flag has to be
    // set by hand.
    c->closed = 1;
    TGF_Contour* ring = TGF_Contour_To_LCx_Contour(c, 0);
    ASSERT_NE(ring, nullptr);
    auto* first = static_cast<TGF_LCx*>(ring->elements);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->previous != nullptr, true);  // closed ring
    int circles = 0;
    const TGF_LCx* e = first;
    // Testing at the bottom of the loop visits the junction from the last element back to the
    // first as well. The check on next keeps an open chain from being followed into a null
    // pointer.
    do {
        const TGF_LCx* n = e->next;
        ASSERT_NE(n, nullptr);
        double ax, ay, bx, by;
        TGF_LCx_Tangent_At(e, 1, &ax, &ay);
        TGF_LCx_Tangent_At(n, 0, &bx, &by);
        double angle = std::fabs(TGF_Turn_Angle(ax, ay, bx, by));
        EXPECT_LT(angle, 0.5) << "junction at " << e->ex << " " << e->ey;
        EXPECT_NEAR(e->ex, n->sx, 1e-9);
        circles += e->L_C == TGF_CIRCLE;
        e = n;
    } while (e != first);
    // All the points are curve points, so no straight element may appear in the ring.
    EXPECT_EQ(circles, ring->count);
    EXPECT_EQ(TGF_LCx_Ring_Orientation(first), TGF_CCW_ORIENTED);
    TGF_Contour_Free(&ring, 0);
    TGF_Contour_Free(&c, 0);
}

TEST_F(TgfBiarcs, ClassificationAndTangentBalancing) {
    TGF_Biarc_Class k{};
    // C-shaped, turning left: start tangent right of the chord, end tangent left of it.
    TGF_Biarc_Classify(1, 0, std::cos(-0.3), std::sin(-0.3), std::cos(0.3), std::sin(0.3), &k);
    EXPECT_EQ(k.k, 1);
    // S-shaped: both tangents on one side.
    TGF_Biarc_Classify(1, 0, std::cos(0.3), std::sin(0.3), std::cos(0.3), std::sin(0.3), &k);
    EXPECT_EQ(k.k, 0);
    // End tangent parallel to the chord (sine below 0.0015).
    TGF_Biarc_Classify(1, 0, std::cos(-0.3), std::sin(-0.3), 1, 0.001, &k);
    EXPECT_EQ(k.k, 0);
    double tx = 1, ty = 0;
    EXPECT_FALSE(TGF_Biarc_Adjust_Tangent(1, 0.3, 0.3, 0.3, 0.3, &tx, &ty));  // balanced
    // The angles 0.1 and 0.5 are uneven, so the tangent is turned. It must keep unit length, and a
    // nonzero ty shows that it really left its starting direction (1, 0).
    EXPECT_TRUE(TGF_Biarc_Adjust_Tangent(1, 0.1, 0.5, 0.1, 0.5, &tx, &ty));
    EXPECT_NEAR(std::hypot(tx, ty), 1, 1e-12);
    EXPECT_NE(ty, 0);
}

TEST_F(TgfBiarcs, RangeAndRingBuilderEdges) {
    std::vector<TGF_Point_Triple> p = {{1, 0, 0}, {2, 10, 0}, {2, 10, 10}, {2, 0, 10}};
    int32_t n = -1;
    // Ranges include both ends: 2 to 2 gives one node at the second point, and 2 to 4 further down
    // gives three.
    TGF_LC_Node* single = TGF_Point_Array_Range_To_Nodes(nullptr, p.data(), 4, 2, 2, &n);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(single->next, nullptr);
    EXPECT_FLOAT_EQ(single->x, 10);
    TGF_Free_Node_List(&single, 0);
    TGF_LC_Node* part = TGF_Point_Array_Range_To_Nodes(nullptr, p.data(), 4, 2, 4, &n);
    EXPECT_EQ(n, 3);
    TGF_Free_Node_List(&part, 0);
    // Index 0 lies before the first record. n still holds 3 from the call above, so the zero shows
    // that a refused range resets the count.
    EXPECT_EQ(TGF_Point_Array_To_Nodes(nullptr, p.data(), 4, 0, 2, &n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(TGF_Point_Array_To_Nodes(nullptr, nullptr, 4, 1, 2, &n), nullptr);
    // The range ends at 5, past the four records, and is refused as a whole instead of being cut
    // short.
    EXPECT_EQ(TGF_Point_Array_To_Nodes(nullptr, p.data(), 4, 1, 5, &n), nullptr);
    // An open contour's chain keeps empty end links.
    TGF_Contour* c = Tgf_Point_Contour({{0, 0}, {10, 0}, {10, 10}}, false);
    TGF_LCx* chain = TGF_Point_Array_To_LCx_Ring_All(c, static_cast<TGF_Point_Triple*>(c->elements), 3, &n, 0);
    ASSERT_NE(chain, nullptr);
    // Three open points make two elements, since no closing side is added.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(chain->previous, nullptr);
    EXPECT_EQ(chain->next->next, nullptr);
    TGF_LCx_Ring_Free(&chain, 0);
    TGF_Contour_Free(&c, 0);
    Tgf_Expect_Lists_Empty();
}

TEST_F(TgfBiarcs, NodeListsAndRingsConvertBothWays) {
    // Two semicircles: a closed ring of two circles of 180 degrees.
    TGF_Contour* circle = Tgf_Circle(0, 0, 10);
    TGF_Contour* ring = TGF_Contour_Node_To_LCx_Contour(circle, 0);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->closed, 1);
    EXPECT_EQ(ring->count, 2);
    auto* e = static_cast<TGF_LCx*>(ring->elements);
    EXPECT_EQ(e->L_C, TGF_CIRCLE);
    EXPECT_NEAR(e->Te, 180, 1e-6);
    EXPECT_NEAR(e->next->Te, 180, 1e-6);
    EXPECT_EQ(e->next->next, e);
    EXPECT_NEAR(ring->bounds.ymax, 10, 1e-4);
    // Back to nodes: the same points and radii.
    TGF_Contour* back = TGF_Contour_LCx_To_Node_Contour(ring, 0);
    ASSERT_NE(back, nullptr);
    // Two elements give three nodes, because the start point needs a node of its own.
    EXPECT_EQ(back->count, 3);
    const TGF_LC_Node* a = static_cast<TGF_LC_Node*>(circle->elements);
    const TGF_LC_Node* b = static_cast<TGF_LC_Node*>(back->elements);
    for (; a && b; a = a->next, b = b->next) {
        EXPECT_EQ(a->type, b->type);
        EXPECT_FLOAT_EQ(a->x, b->x);
        EXPECT_FLOAT_EQ(a->y, b->y);
        if (a->type == 1) { EXPECT_FLOAT_EQ(a->radius, b->radius); }
    }
    // The loop stops as soon as either list runs out. The pointers are equal only if both are null
    // by then, so this checks that the lengths match.
    EXPECT_EQ(a, b);
    // A copy is closed exactly when its source is, and independent of it.
    TGF_Contour* copy = TGF_Contour_Copy_LCx(ring, 0);
    auto* ce = static_cast<TGF_LCx*>(copy->elements);
    EXPECT_NE(ce, e);
    // In a ring of two elements, the one before and the one after are the same.
    EXPECT_EQ(ce->previous, ce->next);
    TGF_Contour_Free(&copy, 0);
    TGF_Contour_Free(&back, 0);
    TGF_Contour_Free(&ring, 0);
    TGF_Contour_Free(&circle, 0);

    // Lines and arcs up to 180 degrees survive node list -> ring -> node list exactly.
    TGF_Contour* mixed = nullptr;
    TGF_Contour_Create(&mixed, TGF_KIND_NODES, 0);
    TGF_Contour_Append_Node(mixed, 0, 0, 0, 0, 0);
    TGF_Contour_Append_Node(mixed, 0, 0, 30, 0, 0);
    // The chord from (30, 0) to (30, 20) is 20 long, exactly twice the radius. The next arc also
    // has a chord of 20, but with radius 15 it turns by only about 84 degrees, and the minus sign
    // makes it clockwise.
    TGF_Contour_Append_Node(mixed, 0, 1, 30, 20, 10);     // half circle
    TGF_Contour_Append_Node(mixed, 0, 1, 10, 20, -15);    // small clockwise arc
    TGF_Contour_Append_Node(mixed, 0, 0, 10, 20, 0);      // a repeated point
    TGF_Contour_Append_Node(mixed, 0, 0, 0, 0, 0);
    mixed->closed = 1;
    TGF_Contour* r2 = TGF_Contour_Node_To_LCx_Contour(mixed, 0);
    EXPECT_EQ(r2->closed, 1);
    int elements = 0;
    auto* f2 = static_cast<TGF_LCx*>(r2->elements);
    // The walk ends on reaching the first element again or on a null link, so it works for a ring
    // and for an open chain.
    for (const TGF_LCx* x = f2; x; x = x->next == f2 ? nullptr : x->next) ++elements;
    // Of the six nodes, the first is only the start and the repeated point adds nothing, which
    // leaves four.
    EXPECT_EQ(elements, 4);  // no zero-length element for the repeated point
    TGF_LC_Node* again = TGF_LCx_Ring_To_Nodes(f2, 0);
    struct Want {
        int type;
        float x, y, r;
    } want[] = {{0, 0, 0, 0}, {0, 30, 0, 0}, {1, 30, 20, 10}, {1, 10, 20, -15}, {0, 0, 0, 0}};
    size_t i = 0;
    for (const TGF_LC_Node* g = again; g; g = g->next, ++i) {
        // Stops the test before want is read past its end if the list is too long. The count check
        // after the loop catches a list that is too short.
        ASSERT_LT(i, std::size(want));
        EXPECT_EQ(g->type, want[i].type);
        EXPECT_FLOAT_EQ(g->x, want[i].x);
        EXPECT_FLOAT_EQ(g->y, want[i].y);
        if (g->type == 1) { EXPECT_FLOAT_EQ(g->radius, want[i].r); }
    }
    EXPECT_EQ(i, std::size(want));
    TGF_Free_Node_List(&again, 0);
    TGF_Contour_Free(&r2, 0);
    // A list that misses its start stays an open chain.
    static_cast<TGF_LC_Node*>(mixed->elements)->x = 1;
    TGF_Contour* open = TGF_Contour_Node_To_LCx_Contour(mixed, 0);
    EXPECT_EQ(open->closed, 0);
    EXPECT_EQ(static_cast<TGF_LCx*>(open->elements)->previous, nullptr);
    TGF_Contour_Free(&open, 0);
    TGF_Contour_Free(&mixed, 0);
}

}  // namespace
