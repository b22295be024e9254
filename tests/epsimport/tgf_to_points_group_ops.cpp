// Line/arc contours to point contours, simplification and transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "tgf_biarcs.h"
#include "tgf_copies.h"
#include "tgf_geometry_util.h"
#include "tgf_group_ops.h"
#include "tgf_rings.h"
#include "tgf_to_points.h"

namespace {

// The balance check of the base class covers these tests too, so each converted contour needs its
// own release.
class TgfToPoints : public Tgf_Balance_Test {};

// Each entry is type, x, y and radius. Type 1 makes an arc from the node before to this one, and a
// positive radius turns counter-clockwise; type 0 is a straight line.
TGF_Contour* nodes(std::initializer_list<std::tuple<int, float, float, float>> list, bool closed) {
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_NODES, 0);
    for (auto [type, x, y, r] : list) TGF_Contour_Append_Node(c, 0, type, x, y, r);
    c->closed = closed ? 1 : 0;
    TGF_Contour_Compute_Bounds(c);
    return c;
}

std::vector<int> kinds(const TGF_Contour* c) {
    std::vector<int> k;
    auto* p = static_cast<const TGF_Point_Triple*>(c->elements);
    for (int i = 0; i < c->count; ++i) k.push_back(p[i].kind);
    return k;
}

// The counts fit a step of 0.5 radians with rounding: 90 degrees give 1.571 / 0.5 = 3.14, so 3
// steps, and 45 degrees give 1.57, so 2.
TEST_F(TgfToPoints, FixedStepsCountFromTheSizeOfTheSweep) {
    struct Case {
        float ex, ey, r;
        int curve_points;
    } cases[] = {
        {0, 10, 10, 2},    // 90 degrees counter-clockwise: three steps
        {7.0710678f, 7.0710678f, 10, 1},  // 45 degrees: two steps
        {0, -10, -10, 2},  // 90 degrees clockwise: three steps as well
        {0, 10, -10.0f * 1.0f, 2},
    };
    for (const Case& k : cases) {
        // All arcs start at (10, 0). In the last case the negative radius puts the centre at (10,
        // 10) instead of the origin, and the sweep is still 90 degrees.
        TGF_Contour* c = nodes({{0, 10, 0, 0}, {1, k.ex, k.ey, k.r}}, false);
        TGF_Contour* p = TGF_Contour_To_Points(nullptr, c, 0.5f, 0.1f, 'B');
        ASSERT_NE(p, nullptr);
        // Three steps have two points between them, and the start and end make four records.
        EXPECT_EQ(p->count, 2 + k.curve_points) << k.ex << " " << k.ey << " " << k.r;
        auto* r = static_cast<TGF_Point_Triple*>(p->elements);
        EXPECT_EQ(r[0].kind, TGF_POINT_START);
        EXPECT_EQ(r[p->count - 1].kind, TGF_POINT_CORNER);
        for (int i = 1; i + 1 < p->count; ++i) {
            EXPECT_EQ(r[i].kind, TGF_POINT_CURVE);
            float cx = 0, cy = 0;
            // The inner points must lie on the arc itself, so their distance from its centre is
            // compared with the size of the radius, whatever its sign.
            TGF_Circle_Centre_Float(10, 0, k.ex, k.ey, k.r, &cx, &cy);
            EXPECT_NEAR(std::hypot(r[i].x - cx, r[i].y - cy), std::fabs(k.r), 1e-3);
        }
        TGF_Contour_Free(&p, 0);
        TGF_Contour_Free(&c, 0);
    }
}

TEST_F(TgfToPoints, AdaptivePointsStayWithinTheToleranceOfTheArcs) {
    // A closed contour of one line and one half circle (centre (10, 0), radius 10).
    TGF_Contour* c = nodes({{0, 0, 0, 0}, {0, 20, 0, 0}, {1, 0, 0, 10}}, true);
    for (float x : {0.1f, 0.01f}) {
        TGF_Contour* p = TGF_Contour_To_Points(nullptr, c, 0.5f, x, 'A');
        ASSERT_NE(p, nullptr);
        std::vector<int> k = kinds(p);
        // Four records are the least possible: the start, the corner at (20, 0), one curve point
        // and the closing corner. The indices below rely on it.
        ASSERT_GE(k.size(), 4u);
        EXPECT_EQ(k.front(), TGF_POINT_START);
        EXPECT_EQ(k[1], TGF_POINT_CORNER);
        EXPECT_EQ(k.back(), TGF_POINT_CORNER);
        for (size_t i = 2; i + 1 < k.size(); ++i) EXPECT_EQ(k[i], TGF_POINT_CURVE);
        // The biarcs through the points, sampled densely, stay within x of the half circle.
        p->closed = 1;
        // The tolerance applies to the biarcs drawn through the points, not to the points alone,
        // so the contour is turned back into arcs before measuring.
        TGF_Contour* back = TGF_Contour_To_Node_Contour(nullptr, p);
        Tgf_Points samples = Tgf_Sample_Nodes(static_cast<TGF_LC_Node*>(back->elements), 0.5);
        double worst = 0;
        for (auto [sx, sy] : samples) {
            // The half circle lies above the x axis, so samples at y near 0 belong to the line or
            // to the ends of the arc.
            if (sy < 1e-3) continue;  // on the line
            worst = std::max(worst, std::fabs(std::hypot(sx - 10.0, sy) - 10));
        }
        // The extra 2 % leaves room for rounding in the fit and in the samples.
        EXPECT_LE(worst, x * 1.02) << "tolerance " << x << ", " << k.size() << " points";
        TGF_Contour_Free(&back, 0);
        TGF_Contour_Free(&p, 0);
    }
    // A tolerance that no placement meets: the refinement stops after its rounds with the
    // best placement found.
    TGF_Contour* bounded = TGF_Contour_To_Points(nullptr, c, 0.5f, 0.0f, 'A');
    ASSERT_NE(bounded, nullptr);
    EXPECT_GT(bounded->count, 4);
    // The limit grows by two points a round, so an endless refinement can't pass for a good one.
    EXPECT_LT(bounded->count, 4 + 2 * TGF_To_Points_Max_Rounds + 4);
    TGF_Contour_Free(&bounded, 0);
    // An unknown mode letter yields an empty contour that keeps the closed flag, not null.
    TGF_Contour* other = TGF_Contour_To_Points(nullptr, c, 0.5f, 0.1f, 'Z');
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->count, 0);
    EXPECT_EQ(other->closed, 1);
    TGF_Contour_Free(&other, 0);
    TGF_Contour_Free(&c, 0);
    Tgf_Expect_Lists_Empty();
}

TEST_F(TgfToPoints, AStartInsideASmoothArcRunIsNotACorner) {
    // A full circle of two half circles starts inside its only run.
    TGF_Contour* c = Tgf_Circle(0, 0, 10);
    TGF_Contour* p = TGF_Contour_To_Points(nullptr, c, 0.5f, 0.05f, 'A');
    ASSERT_NE(p, nullptr);
    std::vector<int> k = kinds(p);
    ASSERT_GE(k.size(), 4u);
    // The run opens the contour: its first record is the circle's start point.
    EXPECT_EQ(k.front(), TGF_POINT_START);
    // The closing record is a curve point as well: the circle runs smoothly through its start, so
    // no corner may appear there.
    for (size_t i = 1; i < k.size(); ++i) EXPECT_EQ(k[i], TGF_POINT_CURVE) << i;
    const auto* points = static_cast<const TGF_Point_Triple*>(p->elements);
    EXPECT_FLOAT_EQ(points[0].x, 10);
    EXPECT_FLOAT_EQ(points[0].y, 0);
    for (size_t i = 0; i < k.size(); ++i) {
        // The margin is the tolerance 0.05 plus a little for rounding.
        EXPECT_NEAR(std::hypot(points[i].x, points[i].y), 10, 0.06) << i;
    }
    TGF_Contour_Free(&p, 0);
    TGF_Contour_Free(&c, 0);
}

TEST_F(TgfToPoints, AContourThatConvertsToNothingKeepsItsInnerContoursAndSiblings) {
    TGF_Contour* lone = nodes({{0, 0, 0, 0}}, false);  // one node: null
    TGF_Contour* inner = nodes({{0, 1, 1, 0}, {0, 2, 1, 0}, {0, 1, 1, 0}}, true);
    TGF_Contour* sibling = nodes({{0, 5, 5, 0}, {0, 6, 5, 0}, {0, 5, 5, 0}}, true);
    lone->first_inner = inner;
    lone->next = sibling;
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String("G"));
    g->root = lone;
    // Converting the contour alone gives null, while the copy of the group must still bring over
    // the inner contour and the sibling, two in all.
    EXPECT_EQ(TGF_Contour_To_Points(g, lone, 0.5f, 0.1f, 'A'), nullptr);
    TGF_Signet* pts = TGF_Signet_Copy_To_Points(g, 0.5f, 0.1f, 'A');
    ASSERT_NE(pts, nullptr);
    EXPECT_EQ(Tgf_Tree_Count(pts->root), 2);
    EXPECT_EQ(pts->root->kind, TGF_KIND_POINTS);
    TGF_Signet_Release(&pts);
    // The same rule in the element form and the ring copies.
    TGF_Contour* el = nullptr;
    // An XY contour without arrays takes the place of the single node as the one that converts to
    // nothing.
    TGF_Contour_Create(&el, TGF_KIND_XY, 0);
    el->first_inner = inner;
    el->next = sibling;
    g->root = el;
    // The inner contour and the sibling now belong to the new root. The old links are cut before
    // the node is freed, so each contour has one owner when the group is released.
    lone->first_inner = lone->next = nullptr;
    TGF_Contour_Free(&lone, 0);
    TGF_Contour* rings = TGF_Contour_Tree_Nodes_To_LCx(el, 0);
    EXPECT_EQ(Tgf_Tree_Count(rings), 2);
    TGF_Contour_Free_Tree(&rings, 0);
    TGF_Signet_Release(&g);
}

class TgfGroupOps : public Tgf_Balance_Test {};

TEST_F(TgfGroupOps, SimplificationByKind) {
    // Kind 0: a curve point then a corner at the same place become one corner.
    TGF_Contour* p = Tgf_Point_Contour({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 0}});
    // Records 1 and 2 both lie at (10, 0); they are made a curve point and a corner to see which
    // kind survives the merge.
    auto* r = static_cast<TGF_Point_Triple*>(p->elements);
    r[1].kind = TGF_POINT_CURVE;
    r[2].kind = TGF_POINT_CORNER;
    TGF_Contour_Simplify(p, 1e-6f, 0);
    EXPECT_EQ(p->count, 4);
    // The elements are fetched again, as simplifying may have replaced the array.
    EXPECT_EQ(static_cast<TGF_Point_Triple*>(p->elements)[1].kind, TGF_POINT_CORNER);
    TGF_Contour_Free(&p, 0);
    // Kind 1: three collinear line nodes lose the middle one; a node doubling back too.
    TGF_Contour* n = Tgf_Node_Contour({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {10, 5}, {0, 0}});
    TGF_Contour_Simplify(n, 1e-6f, 0);
    // (5, 0) lies between its neighbours. (10, 10) is the tip of a spike: the path goes up from
    // (10, 0) and back to (10, 5), so dropping the tip leaves one straight piece.
    Tgf_Points want{{0, 0}, {10, 0}, {10, 5}, {0, 0}};
    Tgf_Points got;
    for (auto* q = static_cast<TGF_LC_Node*>(n->elements); q; q = q->next) got.push_back({q->x, q->y});
    EXPECT_EQ(got, want);
    EXPECT_EQ(n->count, 4);
    TGF_Contour_Free(&n, 0);
    // Kind 5: a ring whose elements all collapse is removed; its inner contours move up.
    TGF_Contour* k1 = Tgf_Node_Contour({{0, 0}, {100, 0}, {0, 0}});
    // The path runs to (100, 0) and back over itself, so the ring encloses nothing.
    TGF_Contour* flat = TGF_Contour_Node_To_LCx_Contour(k1, 0);
    TGF_Contour_Free(&k1, 0);
    flat->closed = 1;
    // The box is set by hand to cover the inner square, which a path without height couldn't do.
    flat->bounds = {0, 100, -50, 50};
    TGF_Contour* inside = Tgf_Square(10, -5, 10);
    flat->first_inner = inside;
    TGF_Contour* tree = flat;
    // The call takes the address of the root because the root itself may be removed; here the
    // inner square takes its place.
    TGF_Contour_Tree_Simplify(&tree, 1e-6f, 0);
    EXPECT_EQ(tree, inside);
    EXPECT_EQ(Tgf_Tree_Count(tree), 1);
    Tgf_Expect_Lists_Empty();
    TGF_Contour_Free_Tree(&tree, 0);
}

TEST_F(TgfGroupOps, TransformsActOnEveryKindButRings) {
    TGF_Contour* pts = Tgf_Square(0, 0, 10);
    // The two half circles make a full circle around (40, 0), from x = 30 to 50 and y = -10 to 10.
    TGF_Contour* arc = nodes({{0, 30, 0, 0}, {1, 50, 0, 10}, {1, 30, 0, 10}}, true);
    TGF_Contour* xy = nullptr;
    TGF_Contour_Create(&xy, TGF_KIND_XY, 0);
    TGF_Contour_Create_XY_Arrays(xy, 2, 0);
    auto* a = static_cast<TGF_XY_Arrays*>(xy->elements);
    a->x[0] = 1;
    a->y[0] = 2;
    a->x[1] = 3;
    a->y[1] = 4;
    TGF_Contour* k1 = Tgf_Node_Contour({{0, 0}, {5, 0}, {0, 5}, {0, 0}});
    TGF_Contour* ring = TGF_Contour_Node_To_LCx_Contour(k1, 0);
    TGF_Contour_Free(&k1, 0);
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String("G"));
    // The group owns all four contours as siblings, so one release at the end frees them.
    pts->next = arc;
    arc->next = xy;
    xy->next = ring;
    g->root = pts;
    TGF_Signet_Compute_Bounds(g, g->root);
    // The value is kept to show that moving the group leaves LSB alone, though the box does move.
    const float lsb_empty = g->LSB;
    double ring_sx = static_cast<TGF_LCx*>(ring->elements)->sx;
    TGF_Signet_Translate(g, 10, 20);
    auto* r = static_cast<TGF_Point_Triple*>(pts->elements);
    EXPECT_FLOAT_EQ(r[0].x, 10);
    EXPECT_FLOAT_EQ(r[0].y, 20);
    EXPECT_FLOAT_EQ(static_cast<TGF_LC_Node*>(arc->elements)->x, 40);
    // The arrays are changed in place, so the earlier pointer still serves: 3 + 10 = 13 and 4 + 20
    // = 24.
    EXPECT_FLOAT_EQ(a->x[1], 13);
    EXPECT_FLOAT_EQ(a->y[1], 24);
    EXPECT_DOUBLE_EQ(static_cast<TGF_LCx*>(ring->elements)->sx, ring_sx);  // kind 5 unchanged
    EXPECT_FLOAT_EQ(g->EE.ymax, 30);                                      // the square's top: 10 + 20
    EXPECT_FLOAT_EQ(g->LSB, lsb_empty);
    // Mirroring through the middle of the box (0 to 60, the ring included); an arc's radius
    // changes its sign.
    EXPECT_FLOAT_EQ(g->EE.xmin, 0);
    // The ring didn't move and still starts at 0, while the circle now ends at 50 + 10 = 60.
    EXPECT_FLOAT_EQ(g->EE.xmax, 60);
    TGF_Signet_Mirror_X(g);
    // The middle is 30, so x becomes 60 - x: the square's corner goes from 10 to 50 and the first
    // arc node from 40 to 20.
    EXPECT_FLOAT_EQ(r[0].x, 50);
    EXPECT_FLOAT_EQ(static_cast<TGF_LC_Node*>(arc->elements)->x, 20);
    EXPECT_FLOAT_EQ(static_cast<TGF_LC_Node*>(arc->elements)->next->radius, -10);
    // Scaling a radius: |M0 r + M1 r|.
    TGF_Contour_Scale(g, arc, 2, 2);
    // The size doubles and the sign stays, so the mirrored arc keeps its clockwise sense.
    EXPECT_FLOAT_EQ(static_cast<TGF_LC_Node*>(arc->elements)->next->radius, -20);
    TGF_Signet_Release(&g);
}

}  // namespace

namespace {

// The squares are nested one in the other. Without the largest, the second becomes the root with
// the third inside, and the box shrinks to 10 to 60.
TEST_F(TgfGroupOps, OuterLevelRemovalAndFontTables) {
    TGF_Signet* g = Tgf_Group({Tgf_Square(0, 0, 100), Tgf_Square(10, 10, 50), Tgf_Square(20, 20, 10)});
    TGF_Signet_Remove_Outer_Level(g);
    ASSERT_NE(g->root, nullptr);
    EXPECT_FLOAT_EQ(g->root->bounds.xmin, 10);
    EXPECT_EQ(Tgf_Tree_Count(g->root), 2);
    EXPECT_FLOAT_EQ(g->EE.xmax, 60);
    Tgf_Expect_Lists_Empty();

    TGF_Font_Table* table = nullptr;
    TGF_Font_Table_Create(&table);
    // From here the table owns the group and releases it when it is freed, so the test doesn't do
    // so itself.
    table->groups['A' - TGF_Font_Table_First_Code] = g;
    auto* node = static_cast<TGF_Colour_Group_Node*>(VM_Alloc(sizeof(TGF_Colour_Group_Node), 0));
    node->group = Tgf_Group({Tgf_Square(0, 0, 10)}, "X");
    table->extra = node;
    // Each call on the font must reach both places where groups are kept, the slots by code and
    // the extra list.
    TGF_Font_Set_Flag(table, 0);
    EXPECT_EQ(g->copy_on_ref, 0);
    EXPECT_EQ(node->group->copy_on_ref, 0);
    TGF_Font_Set_Closed_Flags(table, 0);
    EXPECT_EQ(g->root->closed, 0);
    // The flags are set again so that the conversion works on closed contours.
    TGF_Font_Set_Closed_Flags(table, 1);
    TGF_Font_To_Node_Contours(table);
    // The conversion may put new groups in place of the old, so the group is read through its node
    // and g isn't used any more; the name must carry over.
    ASSERT_NE(node->group, nullptr);
    EXPECT_EQ(LIB_String::Compare(node->group->name, "X"), 0);
    EXPECT_EQ(node->group->root->kind, TGF_KIND_NODES);
    TGF_Font_Renest_All(table);
    TGF_Font_Table_Free(&table);
}

}  // namespace
